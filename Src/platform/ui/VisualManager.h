#pragma once
// The look of the whole application (the feature pack's visual managers) over Qt's styles and
// palettes: each look picks a style and a palette for every window of the program.

#include "platform/core/CString.h"

#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

enum class VisualLook {
    Windows2000,  // the plain default manager
    OfficeXP,
    WindowsXP,  // the native theme
    Office2003,
    VisualStudio2005,
    VisualStudio2008,
    Office2007,
    Windows7
};

enum class Office2007Style {
    Blue,
    Black,
    Silver,
    Aqua
};

// Applies the look to every window (the style of Office 2007 looks from SetOffice2007Style).
PLATFORMUI_EXPORT void SetVisualLook(VisualLook look);
PLATFORMUI_EXPORT VisualLook CurrentVisualLook();
PLATFORMUI_EXPORT void SetOffice2007Style(Office2007Style style);
PLATFORMUI_EXPORT Office2007Style CurrentOffice2007Style();
// The Qt style the look runs on ("Windows", "Fusion") and the window colour of its palette.
PLATFORMUI_EXPORT CString VisualLookStyleName();
PLATFORMUI_EXPORT COLORREF VisualLookWindowColour();

}  // namespace platform::ui
