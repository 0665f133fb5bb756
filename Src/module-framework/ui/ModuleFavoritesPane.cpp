#include "module-framework/ui/ModuleFavoritesPane.h"

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/ui/ModuleTreeResources.h"

#include "platform/core/LibraryStrings.h"

// ---- CModuleListCtrl ----

IMPLEMENT_DYNAMIC(CModuleListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CModuleListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnNMDblclk)
END_MESSAGE_MAP()

CModule* CModuleListCtrl::ModuleOfRow(int row) const {
    return row >= 0 ? reinterpret_cast<CModule*>(GetItemData(row)) : nullptr;
}

void CModuleListCtrl::ListeBauen(int userLevel, bool neutralLanguage) {
    DeleteAllItems();
    if (!m_modules)
        return;
    for (POSITION position = m_modules->GetHeadPosition(); position;) {
        CModule* module = m_modules->GetNextModule(position);
        if (module->MinUserLevel() > userLevel)
            continue;
        const CString& text = neutralLanguage ? module->UserIfNameNL() : module->UserIfName();
        const int row = InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, 1000, text, 0, 0, module->BitmapId(),
                                   reinterpret_cast<LPARAM>(module));
        SetItemText(row, 1, module->Name());
        SetItemText(row, 2, module->ClassName());
    }
}

void CModuleListCtrl::SetCurSel(CModule const* module) {
    for (int row = 0; row < GetItemCount(); ++row)
        if (ModuleOfRow(row) == module) {
            SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            return;
        }
}

void CModuleListCtrl::OnNMDblclk(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* activate = reinterpret_cast<const NMITEMACTIVATE*>(header);
    if (activate->iItem < 0)
        return;
    SetItemState(activate->iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    if (CModule* module = ModuleOfRow(activate->iItem))
        module->OnPopupDialog();
}

// ---- CModuleFavoritesPane ----

IMPLEMENT_DYNAMIC(CModuleFavoritesPane, CDockablePane)

BEGIN_MESSAGE_MAP(CModuleFavoritesPane, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_CONTEXTMENU()
ON_COMMAND_RANGE(10000, 10100, OnMenuCommandRange)
ON_COMMAND(nodara_commands::MoveUp, OnMoveUp)
ON_COMMAND(nodara_commands::MoveDown, OnMoveDown)
ON_COMMAND(nodara_commands::RemoveFavorite, OnRemoveFavorite)
ON_COMMAND(nodara_commands::NeutralLang, OnNeutralLang)
END_MESSAGE_MAP()

CModuleFavoritesPane::CModuleFavoritesPane() {
    m_list.SetModuleList(&m_favourites);
    m_icons.Build(nullptr, nodara_resources::ModuleIcons);
}

CModuleFavoritesPane::~CModuleFavoritesPane() = default;

void CModuleFavoritesPane::AttachModuleTree(CModuleTreeManager* manager) {
    if (m_manager)
        LookupFavorites(2);
    m_manager = manager;
    if (!manager) {
        m_favourites.RemoveAll();
        Rebuild();
        return;
    }
    LookupFavorites(3);
    Rebuild();
}

void CModuleFavoritesPane::LookupFavorites(int mode) {
    if (!m_manager)
        return;
    if (mode == 2)
        m_manager->WriteModuleList(m_favourites, kListKey);
    else
        m_manager->ReadModuleList(m_favourites, kListKey);
}

bool CModuleFavoritesPane::IsFavourite(CModule* module) const { return module && m_favourites.Find(module) != nullptr; }

void CModuleFavoritesPane::AddFavourite(CModule* module, bool refresh) {
    if (!module || IsFavourite(module) || m_userLevel == 0)
        return;
    m_favourites.AddModule(module);
    if (refresh)
        Rebuild();
}

void CModuleFavoritesPane::RemoveFavourite(CModule* module) {
    if (m_userLevel == 0 || !IsFavourite(module))
        return;
    m_favourites.RemoveModule(module);
    Rebuild();
}

void CModuleFavoritesPane::RefreshList(int userLevel, bool neutralLanguage) {
    m_userLevel = userLevel;
    m_neutralLanguage = neutralLanguage;
    Rebuild();
}

void CModuleFavoritesPane::AdjustLayout() { nodara::LayoutToolbarAndBody(*this, m_toolbar, m_list); }

int CModuleFavoritesPane::OnCreate(LPCREATESTRUCT lpcs) {
    if (CDockablePane::OnCreate(lpcs) == -1)
        return -1;
    m_font.Attach(::GetStockObject(DEFAULT_GUI_FONT));
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL | LVS_ICON | LVS_SINGLESEL | LVS_NOSORTHEADER;
    if (!m_list.Create(style, CRect(0, 0, 0, 0), this, kListId))
        return -1;
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, platform::LoadLibraryOwnString(1601), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, platform::LoadLibraryOwnString(1602), LVCFMT_LEFT, 80);
    m_list.InsertColumn(2, platform::LoadLibraryOwnString(1603), LVCFMT_LEFT, 80);
    m_list.SetFont(&m_font, TRUE);
    m_list.SetImageList(m_icons.List(), LVSIL_NORMAL);
    m_toolbar.CreateFor(this, nodara_resources::FavouritesToolBar, nodara_resources::FavouritesToolBarImages,
                        nodara_resources::FavouritesToolBarHotImages);
    Rebuild();
    AdjustLayout();
    return 0;
}

void CModuleFavoritesPane::OnSize(UINT type, int cx, int cy) {
    CDockablePane::OnSize(type, cx, cy);
    AdjustLayout();
}

void CModuleFavoritesPane::OnPaint() { nodara::PaintBodyFrame(*this, m_list); }

void CModuleFavoritesPane::OnSetFocus(CWnd* oldWnd) {
    CDockablePane::OnSetFocus(oldWnd);
    if (m_list.m_hWnd)
        m_list.SetFocus();
}

CModule* CModuleFavoritesPane::SelectedModule() const {
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    return m_list.ModuleOfRow(row);
}

void CModuleFavoritesPane::OnContextMenu(CWnd*, CPoint point) {
    if (point.x == -1 && point.y == -1)
        return;
    m_list.SetFocus();
    CPoint client = point;
    m_list.ScreenToClient(&client);
    UINT where = 0;
    const int row = m_list.HitTest(client, &where);
    if (row < 0 || !(where & (LVHT_ONITEMICON | LVHT_ONITEMLABEL)))
        return;
    m_contextModule = SelectedModule();
    if (m_contextModule && m_manager)
        m_manager->CallModulePopupMenu(m_contextModule, point, this, 3);
}

void CModuleFavoritesPane::OnMenuCommandRange(UINT id) {
    if (!m_contextModule)
        return;
    if (id == CModuleTreeCtrl::kFavouriteCommand)
        RemoveFavourite(m_contextModule);
    else if (m_manager)
        m_manager->CallModulePopupCommand(m_contextModule, id - 10000);
    m_contextModule = nullptr;
}

void CModuleFavoritesPane::MoveSelected(bool up) {
    CModule* module = SelectedModule();
    POSITION at = module ? m_favourites.Find(module) : nullptr;
    if (!at || at == (up ? m_favourites.GetHeadPosition() : m_favourites.GetTailPosition()))
        return;
    POSITION neighbour = at;
    if (up)
        m_favourites.GetPrev(neighbour);
    else
        m_favourites.GetNext(neighbour);
    m_favourites.RemoveAt(at);
    if (up)
        m_favourites.InsertBefore(neighbour, module);
    else
        m_favourites.InsertAfter(neighbour, module);
    Rebuild();
    m_list.SetCurSel(module);
}

void CModuleFavoritesPane::OnMoveUp() { MoveSelected(true); }

void CModuleFavoritesPane::OnMoveDown() { MoveSelected(false); }

void CModuleFavoritesPane::OnRemoveFavorite() {
    if (CModule* module = SelectedModule())
        RemoveFavourite(module);
}

void CModuleFavoritesPane::OnNeutralLang() {
    m_neutralLanguage = !m_neutralLanguage;
    CModule* selected = SelectedModule();
    Rebuild();
    if (selected)
        m_list.SetCurSel(selected);
}
