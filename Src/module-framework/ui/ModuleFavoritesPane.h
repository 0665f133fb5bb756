#pragma once
// The favourites pane beside the module tree pane: an ordered list of modules the operator
// picked from the tree, shown as icons with their names, with the tree's actions (double click
// opens the module's dialog, right click its context menu, whose favourite entry here removes
// it). The favourites are kept per project in the application sea under `ModuleFavourites`.

#include "module-framework/Module.h"
#include "module-framework/ui/ModuleTreeWindow.h"

#include "platform/ui/ListCtrl.h"
#include "module-framework/NodaraUiExport.h"

class NODARAUI_EXPORT CModuleListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CModuleListCtrl)
public:
    void SetModuleList(CModuleList* list) { m_modules = list; }
    void ListeBauen(int userLevel, bool neutralLanguage);
    void SetCurSel(CModule const* module);
    CModule* ModuleOfRow(int row) const;

protected:
    void OnNMDblclk(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CModuleList* m_modules = nullptr;
};

class NODARAUI_EXPORT CModuleFavoritesPane : public CDockablePane {
    DECLARE_DYNAMIC(CModuleFavoritesPane)
public:
    static constexpr UINT kListId = 3;
    static constexpr const wchar_t* kListKey = L"ModuleFavourites";

    CModuleFavoritesPane();
    ~CModuleFavoritesPane() override;

    void AttachModuleTree(CModuleTreeManager* manager);
    // 2 writes the favourites to the application sea; every other mode reads them.
    void LookupFavorites(int mode);
    bool IsFavourite(CModule* module) const;
    void AddFavourite(CModule* module, bool refresh);
    void RemoveFavourite(CModule* module);
    void RefreshList(int userLevel, bool neutralLanguage);
    void AdjustLayout() override;

    CModuleList& Favourites() { return m_favourites; }
    CModuleListCtrl& List() { return m_list; }
    CModuleTreeToolbar& Toolbar() { return m_toolbar; }
    int UserLevel() const { return m_userLevel; }
    bool NeutralLanguage() const { return m_neutralLanguage; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnSetFocus(CWnd* oldWnd);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnMenuCommandRange(UINT id);
    void OnMoveUp();
    void OnMoveDown();
    void OnRemoveFavorite();
    void OnNeutralLang();
    DECLARE_MESSAGE_MAP()

private:
    CModule* SelectedModule() const;
    // Moves the selected favourite one place up or down and keeps it selected.
    void MoveSelected(bool up);
    void Rebuild() { m_list.ListeBauen(m_userLevel, m_neutralLanguage); }

    CFont m_font;
    CModuleListCtrl m_list;
    CModuleTreeToolbar m_toolbar;
    CModuleIconList m_icons;
    CModuleList m_favourites{true};
    CModule* m_contextModule = nullptr;
    CModuleTreeManager* m_manager = nullptr;
    int m_userLevel = 2;
    bool m_neutralLanguage = false;
};
