#pragma once
// COglAxis, the box of grid lines around the unit cube of the 3D module's surface and the
// visualiser's section planes. Orientation 1 left-right (the default), 0 bottom-top.

#include "spectrogram-3d/TrivoltExport.h"

#include "platform/core/CString.h"

class COglContainer;
class COglGL;

class TRIVOLT_EXPORT COglAxis {
public:
    explicit COglAxis(COglContainer* owner) : m_owner(owner) {}
    void SetOrientation(int orientation) { m_orientation = orientation == 0 ? 0 : 1; }
    int Orientation() const { return m_orientation; }
    void Draw(COglGL& gl);
    void DrawGrid(COglGL& gl);
    // "%4.0f", "%4.1f" when |step| < 1, "%4.2f" when |step| < 0.1.
    static char const* LabelFormat(float step);
    static CString FormatLabel(char const* format, float value);
    void DrawTitle(COglGL& gl);
    void DrawTickLabels(COglGL& gl);
    void DrawAxisNames(COglGL& gl);

private:
    // n + 1 labels from `start` in steps over `length`, turned by the flag.
    void LabelRow(COglGL& gl, float length, int n, float start, float step, int flag);

    COglContainer* m_owner;
    int m_orientation = 1;
};
