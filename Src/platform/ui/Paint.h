#pragma once
// The device-context and font handles, and the painting of a window's update area:
// BeginPaint takes the area and hands out a device context on the window's pixels, EndPaint
// shows what was drawn.

#include "platform/core/WinTypes.h"
#include "platform/ui/PlatformUiExport.h"

struct HDC__;
using HDC = HDC__*;
struct HFONT__;
using HFONT = HFONT__*;

// What BeginPaint fills in.
struct PLATFORMUI_EXPORT PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

PLATFORMUI_EXPORT HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
PLATFORMUI_EXPORT BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
