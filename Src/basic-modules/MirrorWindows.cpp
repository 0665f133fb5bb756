#include "basic-modules/MirrorWindows.h"

#include "Bellcove/PrWin.h"

namespace stemwood {

namespace {
MirrorWindows* g_mirrorWindows = nullptr;
}  // namespace

void RegisterMirrorWindows(MirrorWindows* windows) { g_mirrorWindows = windows; }

MirrorWindows* GetMirrorWindows() { return g_mirrorWindows; }

MirrorWindows* MirrorWindowsOrReport(wchar_t const* what) {
    if (g_mirrorWindows == nullptr)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s needs the window library StemwoodUi.\n", what);
    return g_mirrorWindows;
}

}  // namespace stemwood
