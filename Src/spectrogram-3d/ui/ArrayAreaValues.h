#pragma once
// The values of the visualiser's "Skalierung" page and what its buttons and Apply do. The page
// shows the display naming: row "x" is the Z axis, row "y" the X axis, row "z" the values, whose
// quantities are shown multiplied by the factor of the chosen prefix.

#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include <array>

class TRIVOLT_EXPORT CArrayAreaValues {
public:
    // Rows of the page.
    enum Row {
        kRowX = 0,
        kRowY = 1,
        kRowZ = 2
    };
    struct Axis {
        float min = 0.0F, max = 0.0F, step = 0.0F;
        float rangeMin = 0.0F, rangeMax = 0.0F;
        CString unit;
        bool windowFixed = false;
        bool stepFixed = false;
    };

    // The module's values, the value quantities multiplied by the prefix's factor.
    void Load(CGArrayVisualizer const& module);
    // The five shown value quantities go from the old prefix to the new one.
    void SwitchPrefix(int index);
    // "Bereich maximieren": every window that is not fixed covers its data range in whole steps.
    void MaximiseAreas();
    // "Auto-Skalenteile setzen": every step that is not fixed is chosen for its data range.
    void AutomaticSteps();
    // Apply: flags, prefix, steps, units, title and title box to the module, then its windows.
    // False (nothing changed, one report naming the row) when a shown value is not finite or a
    // window is empty or reversed.
    bool Apply(CGArrayVisualizer& module) const;

    std::array<Axis, 3> rows;
    int prefix = 2;
    CString title;
    CGraphMod* titleBox = nullptr;

private:
    static float Factor(int prefix);
};
