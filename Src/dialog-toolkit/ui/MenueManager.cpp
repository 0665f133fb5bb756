#include "dialog-toolkit/ui/MenueManager.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

CMenu* CMenueManager::ApplicationMenue() {
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetMenu() : nullptr;
}

void CMenueManager::DrawApplicationMenue() {
    if (CWnd* main = AfxGetMainWnd())
        main->DrawMenuBar();
}

int CMenueManager::FindItem(CMenu* menu, const CString& text) {
    if (!menu)
        return -1;
    for (int position = menu->GetMenuItemCount() - 1; position >= 0; --position) {
        CString itemText;
        menu->GetMenuString(static_cast<UINT>(position), itemText, MF_BYPOSITION);
        if (itemText == text)
            return position;
    }
    return -1;
}

int CMenueManager::FindItem(CMenu* menu, unsigned id) {
    if (!menu)
        return -1;
    for (int position = menu->GetMenuItemCount() - 1; position >= 0; --position)
        if (menu->GetMenuItemID(position) == id)
            return position;
    return -1;
}

CMenu* CMenueManager::FindSubMenue(CMenu* menu, const CString& text) {
    const int position = FindItem(menu, text);
    return position < 0 ? nullptr : menu->GetSubMenu(position);
}

unsigned CMenueManager::AppendString(CMenu* menu, const CString& text) {
    const unsigned id = GetNewID();
    if (!menu || !menu->AppendMenu(MF_STRING, id, text))
        return 0;
    return id;
}

bool CMenueManager::AppendSeparator(CMenu* menu) { return menu && menu->AppendMenu(MF_SEPARATOR); }
