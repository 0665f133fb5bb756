#pragma once
// The window region: the part of a window that is shown and takes input (SetWindowRgn). The
// window owns a region given to it; null shows the whole window again.

#include "platform/ui/Gdi.h"
#include "platform/ui/PlatformUiExport.h"

// The region is in window coordinates; the window takes it (it must not be used or deleted
// afterwards). Returns nonzero on success.
PLATFORMUI_EXPORT int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
// Copies the window's region into hRgn (an existing region); the region kind, or ERROR when the
// window has none.
PLATFORMUI_EXPORT int GetWindowRgn(HWND hWnd, HRGN hRgn);
