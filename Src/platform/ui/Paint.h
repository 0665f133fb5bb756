#pragma once
// The painting of a window's update area:
// BeginPaint takes the area and hands out a device context on the window's pixels, EndPaint
// shows what was drawn.

#include "platform/core/GdiTypes.h"
#include "platform/ui/PlatformUiExport.h"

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
