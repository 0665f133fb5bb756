#pragma once
// The control bars (tool bars, status bars): panes made of one control window.

#include "platform/ui/BasePane.h"
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CControlBar : public CBasePane {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;
    int GetCount() const;
};
