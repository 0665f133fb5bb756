#pragma once
// Icons and cursors: HICON/HCURSOR handles over images, the standard system icons (IDI_*) and
// cursors (IDC_*), icons from a library's image resources, drawing icons, and the current
// cursor (shown over the program's windows through Qt's override cursor).

#include "platform/ui/Controls.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/PlatformUiExport.h"

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_SHIELD MAKEINTRESOURCE(32518)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

struct PLATFORMUI_EXPORT ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
using PICONINFO = ICONINFO*;

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_DEFAULTSIZE = 0x0008;
// Our own flag: draw greyed, as a disabled control shows its icon.
constexpr UINT DI_DISABLED = 0x1000;

// IMAGE_BITMAP and IMAGE_ICON come with the button images (Controls.h).
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr UINT LR_SHARED = 0x8000;

// System icons with a null instance, else the module's icon resource (32 x 32 by default).
PLATFORMUI_EXPORT HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
inline HICON LoadIcon(HINSTANCE h, LPCWSTR n) { return LoadIconW(h, n); }
// Standard cursors with a null instance, else the module's cursor resource.
PLATFORMUI_EXPORT HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
inline HCURSOR LoadCursor(HINSTANCE h, LPCWSTR n) { return LoadCursorW(h, n); }
PLATFORMUI_EXPORT HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
inline HANDLE LoadImage(HINSTANCE h, LPCWSTR n, UINT t, int cx, int cy, UINT f) {
    return LoadImageW(h, n, t, cx, cy, f);
}
// Colour bitmap with a mask (white mask pixels are transparent; without colour bitmap the
// mask's upper half is the AND mask and its lower half the XOR image).
PLATFORMUI_EXPORT HICON CreateIconIndirect(PICONINFO piconinfo);
PLATFORMUI_EXPORT HICON CopyIcon(HICON hIcon);
PLATFORMUI_EXPORT BOOL DestroyIcon(HICON hIcon);
PLATFORMUI_EXPORT BOOL DestroyCursor(HCURSOR hCursor);
// Fills in new bitmaps (the caller deletes them).
PLATFORMUI_EXPORT BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
PLATFORMUI_EXPORT BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
PLATFORMUI_EXPORT BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                                  UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);

// The cursor shown over the program's windows; returns the previous one. Null hides it.
PLATFORMUI_EXPORT HCURSOR SetCursor(HCURSOR hCursor);
PLATFORMUI_EXPORT HCURSOR GetCursor();
// The cursor's display counter: +1 to show, -1 to hide; the cursor shows while the counter is
// 0 or more. Returns the new counter.
PLATFORMUI_EXPORT int ShowCursor(BOOL bShow);

// The wait cursor for the lifetime of the object (CCmdTarget::BeginWaitCursor/EndWaitCursor);
// nested waits keep it until the outermost ends.
class PLATFORMUI_EXPORT CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows the wait cursor again after something (a message box) changed the cursor.
    void Restore();
};
