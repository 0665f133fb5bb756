/*
 * Keeps the registered pointer in a function-local static, which starts as null; nothing here
 * deletes the object.
 */
#include "archive/ManagerDialogs.h"

namespace cairnel {
namespace {
ManagerWindows*& ManagerWindowsSlot() {
    static ManagerWindows* windows = nullptr;
    return windows;
}
}  // namespace
void RegisterManagerWindows(ManagerWindows* windows) { ManagerWindowsSlot() = windows; }
ManagerWindows* GetManagerWindows() { return ManagerWindowsSlot(); }
}  // namespace cairnel
