/*
 * Holds the one registered hook, not owned, in an atomic pointer, so any thread may fetch it and
 * gets null before registration.
 */
#include "speed-and-resampling/resampling/ResampWindows.h"

#include <atomic>

namespace {

std::atomic<varnock::ResampWindows*>& ResampWindowsSlot() {
    static std::atomic<varnock::ResampWindows*> windows{nullptr};
    return windows;
}

}  // namespace

namespace varnock {

void RegisterResampWindows(ResampWindows* windows) { ResampWindowsSlot().store(windows); }
ResampWindows* GetResampWindows() { return ResampWindowsSlot().load(); }

}  // namespace varnock
