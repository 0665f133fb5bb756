/*
 * Holds one registered window interface in an atomic pointer, through which the back-ends reach
 * their dialogs; with nothing registered the lookups give null.
 */
#include "io-backends/common/IoBackendsWindows.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace iobackends {

namespace {

std::atomic<IoBackendsWindows*>& RegisteredWindows() {
    static std::atomic<IoBackendsWindows*> windows{nullptr};
    return windows;
}

}  // namespace

void RegisterIoBackendsWindows(IoBackendsWindows* windows) { RegisteredWindows() = windows; }

IoBackendsWindows* GetIoBackendsWindows() { return RegisteredWindows().load(); }

IoBackendsWindows* IoBackendsWindowsOrReport(wchar_t const* what) {
    IoBackendsWindows* windows = GetIoBackendsWindows();
    // The warning does not spare the caller its own check for null.
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (IoBackendsUi)\n", what);
    return windows;
}

}  // namespace iobackends
