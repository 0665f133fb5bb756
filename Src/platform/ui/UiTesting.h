#pragma once
// Helpers for tests of windows and for looking at what a window shows: start the windowed
// layer on the calling thread, run the message loop for a while, drive windows with real input
// events, and render a window to a PNG file.

#include "platform/core/Wnd.h"

#include <initializer_list>
#include <string>
#include <vector>
#include "platform/ui/PlatformUiExport.h"

namespace platform::ui {

// Makes the calling thread the main (GUI) thread and starts the windowed layer on it; with no
// display named, windows live on Qt's offscreen platform. Safe to call again.
PLATFORMUI_EXPORT void StartForTests();
// Runs the calling thread's message loop until WM_QUIT (returns its exit code) or until the
// time runs out (returns -1). Handles Qt's events meanwhile.
PLATFORMUI_EXPORT int RunMessageLoop(DWORD timeoutMs);
// Handles what is pending now (Qt's events and the queue), without waiting.
PLATFORMUI_EXPORT void PumpPending();

// Real input through Qt's event delivery, at client coordinates of the window.
PLATFORMUI_EXPORT void SendClick(HWND hwnd, int x, int y, bool doubleClick = false);
PLATFORMUI_EXPORT void SendRightClick(HWND hwnd, int x, int y);
// A mouse move (no button held) to a client point of the window.
PLATFORMUI_EXPORT void SendMouseMove(HWND hwnd, int x, int y);
// heldKeys: modifier keys held meanwhile (VK_SHIFT, VK_CONTROL, VK_MENU).
PLATFORMUI_EXPORT void SendKey(HWND hwnd, UINT virtualKey, std::initializer_list<UINT> heldKeys = {});
PLATFORMUI_EXPORT void SendText(HWND hwnd, const wchar_t* text);
// A left click with modifier keys held (VK_SHIFT, VK_CONTROL, VK_MENU): the button messages
// carry MK_SHIFT and MK_CONTROL.
PLATFORMUI_EXPORT void SendClickWithKeys(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys);
// A left double click (press, release, double click, release) with modifier keys held.
PLATFORMUI_EXPORT void SendDoubleClickWithKeys(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys);
// The same with the right button.
PLATFORMUI_EXPORT void SendRightClickWithKeys(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys);
// A wheel turn at a client point: delta in wheel units (120 a notch, positive away from the
// user). The input below also carries the keys held by PressKey and those named in heldKeys.
PLATFORMUI_EXPORT void SendWheel(HWND hwnd, int x, int y, int delta, std::initializer_list<UINT> heldKeys = {});
// Left-button drags: the press, moves with the button held, the release (client points).
PLATFORMUI_EXPORT void SendButtonDown(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys = {});
PLATFORMUI_EXPORT void SendDragMove(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys = {});
PLATFORMUI_EXPORT void SendButtonUp(HWND hwnd, int x, int y, std::initializer_list<UINT> heldKeys = {});
// Press at from, steps moves along the line to to, release there.
PLATFORMUI_EXPORT void SendDrag(HWND hwnd, POINT from, POINT to, int steps, std::initializer_list<UINT> heldKeys = {});
// A pointer that presses at grab (a client point of hwnd) and moves by offset on the screen, in
// steps, then releases, while the window may move along under it (a splitter bar).
PLATFORMUI_EXPORT void SendDragBy(HWND hwnd, POINT grab, POINT offset, int steps = 3);
// The window at the inner edge of a docked pane at side (CBRS_ALIGN_LEFT ...): where the pointer
// grabs the pane's edge.
PLATFORMUI_EXPORT HWND WindowAtPaneEdge(HWND pane, DWORD side);
// Where child lies in the client area of window (client coordinates of window).
PLATFORMUI_EXPORT RECT RectInClient(HWND window, HWND child);
// A modifier key (VK_SHIFT, VK_CONTROL, VK_MENU) goes down and stays down for GetKeyState and
// later input until ReleaseKey.
PLATFORMUI_EXPORT void PressKey(HWND hwnd, UINT virtualKey);
PLATFORMUI_EXPORT void ReleaseKey(HWND hwnd, UINT virtualKey);

// Renders the window (with its children) as it would appear to a PNG file; false when the
// window is invalid or the file cannot be written.
PLATFORMUI_EXPORT bool RenderToPng(CWnd& wnd, const wchar_t* path);
PLATFORMUI_EXPORT bool RenderToPng(HWND hwnd, const wchar_t* path);

// The texts of a window's controls that do not show whole where they stand, measured with the
// controls' own fonts and styles: static texts (wrapped ones by the height their lines take),
// push buttons, check boxes, radio buttons, group box titles and the column headings of list
// views, and such a control that overlaps a sibling control other than a group box. One line
// for each, naming the control's id and its text; empty when every text shows whole. Hidden
// controls are passed over.
PLATFORMUI_EXPORT std::vector<std::wstring> CutTexts(HWND window);
PLATFORMUI_EXPORT std::vector<std::wstring> CutTexts(CWnd& window);

// The tool-tip window that shows the tips of windows with EnableToolTips; null until the first
// tool was found.
PLATFORMUI_EXPORT HWND ToolTipWindowForTests();

}  // namespace platform::ui
