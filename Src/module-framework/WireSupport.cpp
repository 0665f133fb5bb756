/*
 * Hands the wires' context menu and the copying of a module's name to the window library's hook;
 * without the hook the menu call returns 0 and nothing is copied.
 */
#include "module-framework/internal/WireSupport.h"

#include "module-framework/ModuleWindows.h"

namespace wire_support {

int BuildWireMenu(CMenu* menu, bool transferRate) {
    if (menu == nullptr)
        return 0;
    nodara::ModuleWindows* windows = nodara::ModuleWindowsOrReport(L"Wire menu");
    return windows != nullptr ? windows->BuildWireMenu(menu, transferRate) : 0;
}

void CopyName(CModule const& module) {
    if (nodara::ModuleWindows* windows = nodara::ModuleWindowsOrReport(L"Copy name"))
        windows->CopyToClipboard(module.UserIfName());
}

}  // namespace wire_support
