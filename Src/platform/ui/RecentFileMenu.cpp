#include "platform/ui/RecentFileMenu.h"

#include "platform/ui/Menu.h"

namespace platform::ui {

void UpdateRecentFileMenu(CRecentFileList& list, CCmdUI* pCmdUI) {
    if (pCmdUI == nullptr)
        return;
    CMenu* menu = pCmdUI->m_pMenu;
    if (menu == nullptr || pCmdUI->m_pSubMenu != nullptr) {
        pCmdUI->Enable(list.GetCount() > 0 ? TRUE : FALSE);
        return;
    }
    if (list.m_strOriginal.IsEmpty())
        menu->GetMenuString(pCmdUI->m_nIndex, list.m_strOriginal, MF_BYPOSITION);
    // The items shown last time (or the placeholder) give way to the list as it is now.
    int removed = 0;
    for (int i = 0; i < list.GetSize(); ++i)
        if (menu->RemoveMenu(list.m_nStart + static_cast<UINT>(i), MF_BYCOMMAND))
            ++removed;
    UINT const at = pCmdUI->m_nIndex;
    int inserted = 0;
    if (list.GetCount() == 0) {
        menu->InsertMenu(at, MF_BYPOSITION | MF_STRING | MF_GRAYED, list.m_nStart, list.m_strOriginal);
        inserted = 1;
    } else {
        for (; inserted < list.GetCount(); ++inserted)
            menu->InsertMenu(at + static_cast<UINT>(inserted), MF_BYPOSITION | MF_STRING,
                             list.m_nStart + static_cast<UINT>(inserted), list.GetMenuText(inserted));
    }
    // The caller's walk over the menu goes on after the last item put in.
    pCmdUI->m_nIndexMax = static_cast<UINT>(static_cast<int>(pCmdUI->m_nIndexMax) + inserted - removed);
    pCmdUI->m_nIndex = at + static_cast<UINT>(inserted - 1);
    pCmdUI->m_bEnableChanged = TRUE;
}

}  // namespace platform::ui
