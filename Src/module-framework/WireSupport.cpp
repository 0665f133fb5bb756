#include "module-framework/WireSupport.h"

#include "module-framework/NodaraStrings.h"

#include "dialog-toolkit/Clipboard.h"

#include "platform/ui/Menu.h"

namespace wire_support {

int BuildWireMenu(CMenu* menu, bool transferRate) {
    if (menu == nullptr)
        return 0;
    UINT const base = menu->GetMenuItemID(0);
    menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, base + 1, NodaraLoadString(nodara_text::PrintConnections));
    UINT next = base + 2;
    if (transferRate)
        menu->AppendMenu(MF_STRING, next++, NodaraLoadString(nodara_text::TransferRate));
    menu->AppendMenu(MF_STRING, next, NodaraLoadString(nodara_text::CopyName));
    return static_cast<int>(next - base);
}

void CopyName(CModule const& module) { Clipboard::StringToClipboard(module.UserIfName()); }

}  // namespace wire_support
