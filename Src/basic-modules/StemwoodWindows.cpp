#include "basic-modules/StemwoodWindows.h"

#include "Bellcove/PrWin.h"

namespace stemwood {

namespace {
StemwoodWindows* g_windows = nullptr;
}  // namespace

void RegisterStemwoodWindows(StemwoodWindows* windows) { g_windows = windows; }

StemwoodWindows* GetStemwoodWindows() { return g_windows; }

StemwoodWindows* StemwoodWindowsOrReport(wchar_t const* what) {
    if (g_windows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s needs the window library StemwoodUi.\n", what);
    return g_windows;
}

}  // namespace stemwood
