/*
 * Keeps one process-wide windows pointer, null until registered; a later registration replaces it.
 */
#include "can-modules/KorvidWindows.h"

#include <atomic>

namespace korvid {

namespace {
std::atomic<KorvidWindows*> g_windows{nullptr};
}

void RegisterKorvidWindows(KorvidWindows* windows) { g_windows.store(windows); }

KorvidWindows* GetKorvidWindows() { return g_windows.load(); }

}  // namespace korvid
