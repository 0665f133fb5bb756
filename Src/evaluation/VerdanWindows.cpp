#include "evaluation/VerdanWindows.h"

#include "evaluation/VerdanStrings.h"

#include "Bellcove/PrWin.h"

#include "platform/core/LibraryStrings.h"

#include <atomic>

namespace verdan {

namespace {

std::atomic<VerdanWindows*>& RegisteredVerdanWindows() {
    static std::atomic<VerdanWindows*> windows{nullptr};
    return windows;
}

}  // namespace

VerdanWindows::~VerdanWindows() = default;

SequencerSettings::~SequencerSettings() = default;

void RegisterVerdanWindows(VerdanWindows* windows) { RegisteredVerdanWindows() = windows; }

VerdanWindows* GetVerdanWindows() { return RegisteredVerdanWindows().load(); }

VerdanWindows* VerdanWindowsOrReport(wchar_t const* what) {
    VerdanWindows* windows = GetVerdanWindows();
    if (windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (VerdanUi)\n", what);
    return windows;
}

VerdanWindows* InsertWindowMenuEntries(CMenu* menu, wchar_t const* what, CString const& windowText,
                                       unsigned int* base) {
    VerdanWindows* windows = VerdanWindowsOrReport(what);
    if (windows == nullptr || menu == nullptr)
        return nullptr;
    unsigned int const first = windows->MenuBase(menu);
    windows->InsertMenuEntry(menu, 0, first + 1, windowText, false);
    windows->InsertMenuEntry(menu, -1, first + 2, platform::LoadLibraryString(verdan_text::Options), false);
    if (base != nullptr)
        *base = first;
    return windows;
}

}  // namespace verdan
