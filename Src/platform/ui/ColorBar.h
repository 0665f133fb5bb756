#pragma once
// The colour picker's table of colour names (CMFCColorBar::SetColorName): one process-wide table
// from colour to name, which colour pickers show as the colours' tooltips. Main thread only.

#include "platform/core/CString.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CMFCColorBar {
public:
    // A later name of the same colour replaces the earlier one.
    static void SetColorName(COLORREF color, const CString& strName);
    // FALSE (name unchanged) for a colour without a name.
    static BOOL GetColorName(COLORREF color, CString& strName);
    static void ClearColorNames();
};
