#include "processing-modules/ChannelModuleWindows.h"

namespace {

tessil::ChannelModuleWindows*& ChannelModuleWindowsSlot() {
    static tessil::ChannelModuleWindows* windows = nullptr;
    return windows;
}

}  // namespace

namespace tessil {

void RegisterChannelModuleWindows(ChannelModuleWindows* windows) { ChannelModuleWindowsSlot() = windows; }
ChannelModuleWindows* GetChannelModuleWindows() { return ChannelModuleWindowsSlot(); }

void ForgetChannelModuleDialog(void const* dialog) {
    if (ChannelModuleWindows* windows = ChannelModuleWindowsSlot())
        windows->ForgetDialog(dialog);
}

}  // namespace tessil
