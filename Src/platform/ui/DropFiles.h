#pragma once
// Files dropped on a window: a window that accepts files (CWnd::DragAcceptFiles) gets
// WM_DROPFILES with a drop handle as wParam when the desktop drops local files on it; the
// handler reads the paths with DragQueryFile and releases the drop with DragFinish.

#include "platform/core/CString.h"
#include "platform/core/Wnd.h"

#include <vector>

#include "platform/ui/PlatformUiExport.h"

struct HDROP__;
using HDROP = HDROP__*;

// The number of files for iFile 0xFFFFFFFF; else the length of path iFile without its
// terminator (buffer null), or the characters copied (at most cch - 1, terminated). 0 for an
// unknown drop or index.
PLATFORMUI_EXPORT UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch);
inline UINT DragQueryFile(HDROP h, UINT i, LPWSTR f, UINT n) { return DragQueryFileW(h, i, f, n); }
// Where the files were dropped, in client coordinates; TRUE when inside the client area.
PLATFORMUI_EXPORT BOOL DragQueryPoint(HDROP hDrop, POINT* ppt);
// Releases the drop; the handle is invalid afterwards.
PLATFORMUI_EXPORT void DragFinish(HDROP hDrop);

namespace platform::ui {

// Sends WM_DROPFILES with these paths to the window, as a drop from the desktop would. A drop
// the handler did not finish is released afterwards.
PLATFORMUI_EXPORT void DropFilesOn(HWND hwnd, const std::vector<CString>& paths, POINT point = {0, 0});
// Lets the window's widget take file drops from the desktop (or stop taking them).
void AcceptFileDrops(HWND hwnd, bool accept);

}  // namespace platform::ui
