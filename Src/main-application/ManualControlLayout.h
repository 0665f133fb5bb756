#pragma once
// The arithmetic of the manual control pane: which of five arrangements its nine buttons take
// for a client size, where each stands and how large all are, and the look that follows from the
// button size (captions, image beside or above, font). Float cells and truncated margins, as the
// pane has always computed them.

#include <array>
#include "main-application/SonvaraMainEngineExport.h"

namespace manual_control {

enum class Arrangement {
    None,        // a side under 10 pixels: nothing is moved
    Row,         // ratio > 5
    TwoRows,     // ratio > 3
    Grid,        // ratio > 1
    TwoColumns,  // ratio > 0.35
    Column
};

struct SONVARAMAINENGINE_EXPORT Look {
    bool wide = false;      // image left of the caption (else above)
    bool captions = false;  // long captions shown
    int font = 0;           // 0 small, 1 medium, 2 large
};

struct SONVARAMAINENGINE_EXPORT Layout {
    Arrangement arrangement = Arrangement::None;
    float cellWidth = 0;
    float cellHeight = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    // Top-left corner of each button, by button index.
    std::array<int, 9> x{};
    std::array<int, 9> y{};
    Look look;
};

SONVARAMAINENGINE_EXPORT Layout Compute(int cx, int cy);
SONVARAMAINENGINE_EXPORT Look LookOf(int buttonWidth, int buttonHeight);
SONVARAMAINENGINE_EXPORT const char* Name(Arrangement arrangement);

}  // namespace manual_control
