#include "calibration/MensorWindows.h"

namespace {

mensor::MensorWindows*& WindowsSlot() {
    static mensor::MensorWindows* windows = nullptr;
    return windows;
}

}  // namespace

namespace mensor {

void RegisterMensorWindows(MensorWindows* windows) { WindowsSlot() = windows; }
MensorWindows* GetMensorWindows() { return WindowsSlot(); }

}  // namespace mensor
