#include "can-modules/KorvidWindows.h"

#include "Bellcove/PrWin.h"

#include <atomic>

namespace korvid {

namespace {
std::atomic<KorvidWindows*> g_windows{nullptr};
}

void KorvidWindows::OpenSinkDialog(CCanSink& sink) {
    (void)sink;
    PrWin::Output(L"CCanSink: its dialog is not there yet\n", PrWin::CatInternal, PrWin::StyleWarning);
}

void KorvidWindows::OpenSequencerDialog(CCanObdProbe& source) {
    (void)source;
    PrWin::Output(L"CCanObdProbe: its dialog is not there yet\n", PrWin::CatInternal, PrWin::StyleWarning);
}

void RegisterKorvidWindows(KorvidWindows* windows) { g_windows.store(windows); }

KorvidWindows* GetKorvidWindows() { return g_windows.load(); }

}  // namespace korvid
