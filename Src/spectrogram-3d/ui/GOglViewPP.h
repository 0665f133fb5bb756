#pragma once
// CGOglViewPP, the "Ansicht" values of the 3D module: position, rotation, distortion,
// orientation and label positions, applied to the module and stored in its settings after every
// change, also after changes made with the mouse.

#include "spectrogram-3d/TrivoltExport.h"

#include "platform/core/CString.h"

#include <array>

class COglContainer;
class CResourceSea;

class TRIVOLT_EXPORT CGOglViewPP {
public:
    static constexpr unsigned kTemplateId = 140;

    // Takes the module's sea and name, reads the settings (mode 1) and applies them.
    void Attach(COglContainer* owner);
    // Rotations into 0 ... 359, distortions as absolute values, then the orientation.
    void ApplyToModule();
    // The values from the module, into the open page's controls too; the settings written.
    void RefreshFromModule();
    // Rotation (30, 300 or 50, 0), distortion 2, position 0; stored; the module repaints.
    void Reset();
    // Keys P + "_3D-Scaling", "_3D-Viewpoint", "_3D-Rotation", "_3D-Orientation", "_3D-AxisPosition".
    void LookupSettings(int mode);

    static int Degrees(int angle);

    int orientation = 1;
    std::array<float, 3> distortion{1.0F, 1.0F, 1.0F};
    std::array<float, 3> position{0.0F, 0.0F, 0.0F};
    std::array<int, 3> rotation{0, 0, 0};
    std::array<int, 3> labelPosition{0, 0, 0};

private:
    COglContainer* m_owner = nullptr;
    CResourceSea* m_sea = nullptr;
    CString m_prefix;
};
