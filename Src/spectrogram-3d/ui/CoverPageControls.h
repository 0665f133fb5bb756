#pragma once
// The cover pages' icon buttons and tool tips: the library's icons of the point shapes and the
// point actions, set on a page's buttons, and a tool tip per control.

#include "spectrogram-3d/TrivoltExport.h"

#include "platform/core/CString.h"

#include <initializer_list>

class CToolTipCtrl;
class CWnd;

namespace trivolt {

// Icons of the library: a new, a deleted and a changed point, then the four point shapes.
enum CoverIcon : unsigned {
    IconNewPoint = 151,
    IconDeletePoint = 152,
    IconChangePoint = 153,
    IconCircle = 154,
    IconCross = 155,
    IconSquare = 156,
    IconFilledCircle = 157
};

struct CoverPageControl {
    int id;
    unsigned icon;  // 0: no icon
    CString tip;
};

// Creates the page's tool tips and gives each control its icon and tip.
TRIVOLT_EXPORT void SetUpCoverPageControls(CWnd& page, CToolTipCtrl& tips,
                                           std::initializer_list<CoverPageControl> controls);

}  // namespace trivolt
