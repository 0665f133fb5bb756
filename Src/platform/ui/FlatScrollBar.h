#pragma once
// Flat scroll bars of a window: once a window is initialised for them, it keeps their properties
// (bar sizes, background colours, each bar's mode). Qt draws the scroll bars of this platform in
// its own style, so the properties are kept and answered but change no picture. A list view with
// the extended style LVS_EX_FLATSB initialises itself. Any thread.

#include "platform/core/ComSupport.h"
#include "platform/ui/PlatformUiExport.h"
#include "platform/ui/Window.h"

constexpr DWORD LVS_EX_FLATSB = 0x100;

constexpr UINT WSB_PROP_CYVSCROLL = 0x0001;
constexpr UINT WSB_PROP_CXHSCROLL = 0x0002;
constexpr UINT WSB_PROP_CYHSCROLL = 0x0004;
constexpr UINT WSB_PROP_CXVSCROLL = 0x0008;
constexpr UINT WSB_PROP_CXHTHUMB = 0x0010;
constexpr UINT WSB_PROP_CYVTHUMB = 0x0020;
constexpr UINT WSB_PROP_VBKGCOLOR = 0x0040;
constexpr UINT WSB_PROP_HBKGCOLOR = 0x0080;
constexpr UINT WSB_PROP_VSTYLE = 0x0100;
constexpr UINT WSB_PROP_HSTYLE = 0x0200;
constexpr UINT WSB_PROP_WINSTYLE = 0x0400;
constexpr UINT WSB_PROP_PALETTE = 0x0800;
constexpr UINT WSB_PROP_MASK = 0x0FFF;

constexpr int FSB_REGULAR_MODE = 0;
constexpr int FSB_ENCARTA_MODE = 1;
constexpr int FSB_FLAT_MODE = 2;

// Both bars in flat mode, sizes from the system metrics, the scroll-bar colour as background.
// FALSE for a handle that is not a window.
PLATFORMUI_EXPORT BOOL InitializeFlatSB(HWND hwnd);
// S_OK, or E_FAIL when the window was not initialised.
PLATFORMUI_EXPORT HRESULT UninitializeFlatSB(HWND hwnd);
// One property (one WSB_PROP_ bit); FALSE when the window is not initialised or the index is not
// one property. WSB_PROP_WINSTYLE answers the window's WS_HSCROLL/WS_VSCROLL bits.
PLATFORMUI_EXPORT BOOL FlatSB_GetScrollProp(HWND hwnd, UINT index, LPINT pValue);
// Sets each property named in index (WSB_PROP_WINSTYLE is read-only); FALSE when the window is not
// initialised or index names no settable property.
PLATFORMUI_EXPORT BOOL FlatSB_SetScrollProp(HWND hwnd, UINT index, INT_PTR newValue, BOOL fRedraw);
