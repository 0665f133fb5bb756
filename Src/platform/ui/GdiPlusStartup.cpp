// GdiplusStartup and GdiplusShutdown.

#include "platform/ui/GdiPlusStartup.h"
#include "platform/ui/internal/GdiPlusData.h"

#include <atomic>

namespace Gdiplus {

namespace {

// Start-ups not yet matched by a shut-down; atomic because callers may be on different threads.
std::atomic<int> g_startups{0};

}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    if (!token || !input)
        return InvalidParameter;
    if (input->GdiplusVersion != 1 && input->GdiplusVersion != 2)
        return UnsupportedGdiplusVersion;
    // Without the background thread the caller needs the hook functions, so there must be a
    // structure to return them in.
    if (input->SuppressBackgroundThread && !output)
        return InvalidParameter;
    platform::ui::EnsureApplication();
    if (output) {
        // Neither hook does any work; the first hands out the fixed token 1.
        output->NotificationHook = [](ULONG_PTR* t) {
            *t = 1;
            return Ok;
        };
        output->NotificationUnhook = [](ULONG_PTR) {};
    }
    *token = static_cast<ULONG_PTR>(++g_startups);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {
    // The token is ignored, and a surplus call at zero does not push the count negative.
    if (g_startups > 0)
        --g_startups;
}

}  // namespace Gdiplus
