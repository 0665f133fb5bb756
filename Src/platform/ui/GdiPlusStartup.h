/*
 * Declares the start-up and shut-down pair with the structures they exchange. A caller fills a
 * GdiplusStartupInput, passes it to GdiplusStartup and keeps the returned token for
 * GdiplusShutdown. The output structure is optional unless the background thread is suppressed.
 */
#pragma once
// GdiplusStartup and GdiplusShutdown.

#include "platform/ui/GdiPlusTypes.h"

#include "platform/ui/PlatformUiExport.h"

namespace Gdiplus {

using DebugEventProc = void (*)(int level, CHAR* message);
struct PLATFORMUI_EXPORT GdiplusStartupInput {
    // With no arguments the input asks for version 1 and keeps the background thread, which
    // GdiplusStartup accepts without an output structure.
    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr, BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1), DebugEventCallback(debugEventCallback), SuppressBackgroundThread(suppressBackgroundThread),
          SuppressExternalCodecs(suppressExternalCodecs) {}
    uint32_t GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);
// Filled by GdiplusStartup when one is supplied; on a rejected call it is left untouched.
struct PLATFORMUI_EXPORT GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};
// Counts start-ups; the library works between a start-up and its shut-down (versions 1 and 2).
PLATFORMUI_EXPORT Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                        GdiplusStartupOutput* output);
PLATFORMUI_EXPORT void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus
