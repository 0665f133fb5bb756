/*
 * Fills tree controls from a hierarchy of modules and turns clicks, menu commands, toolbar buttons
 * and help requests into calls on the module behind an item. ModuleItem puts the module's pointer
 * into the item's data, ModuleOf reads it back, and the item's text is fetched through
 * TVN_GETDISPINFO, so a change of language needs a repaint and no refill. The docking pane needs a
 * manager attached before its control can list modules; until then a refill shows one placeholder
 * line. The stand-alone view needs its root module set before FillTree. Menu commands act on the
 * selected item, so the menu handlers select the clicked item before the menu opens.
 */
#include "module-framework/ui/ModuleTreeWindow.h"

#include "platform/core/LibraryStrings.h"
#include "module-framework/NodaraLibrary.h"

#include "module-framework/ui/ModuleFavoritesPane.h"
#include "module-framework/ui/ModuleTree.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/ui/ModuleTreeResources.h"
#include "module-framework/Module.h"
#include "module-framework/ui/NodaraUiLibrary.h"
#include "module-framework/NodaraStrings.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ToolTip.h"

#include <cwchar>

namespace {

constexpr UINT kIdContextHelp = 0xE145;
// Has to equal the ground colour "#FF00FF" that IconStripXpm draws; Build passes it as the mask
// colour, and pixels of any other colour stay opaque.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr unsigned int kNotAvailableText = 35;
// Of the window library's own table.
constexpr unsigned int kModuleInfoCaption = 1604;
// The focus state of a tree item (TVIS_FOCUSED).
constexpr UINT kItemFocused = 0x0001;

// The text of an item on demand: the module's name in the control's language, cut to the
// buffer and always terminated.
void CopyItemText(NMHDR* header, const CString& text) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    // Nothing is written when the control did not ask for text or gave no buffer, for example when
    // it only wants an image.
    if (!(info->item.mask & TVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0)
        return;
    // One place is kept for the terminator. With a buffer of 10 and a name of 14 characters, 9 are
    // copied and index 9 gets the zero; a buffer of 1 receives just the terminator.
    const size_t room = static_cast<size_t>(info->item.cchTextMax) - 1;
    const size_t length = std::min(room, static_cast<size_t>(text.GetLength()));
    std::wmemcpy(info->item.pszText, text.GetString(), length);
    info->item.pszText[length] = L'\0';
}

// Describes an item for both tree windows. The text callback makes the control ask for the name
// when it needs it instead of storing a copy. The data is a plain pointer that owns nothing, so an
// item has to be removed before its module is destroyed. The module must not be null, as its
// bitmap id is read here.
TVINSERTSTRUCT ModuleItem(HTREEITEM parent, CModule* module) {
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.iImage = module->BitmapId();
    insert.item.iSelectedImage = module->BitmapId();
    insert.item.lParam = reinterpret_cast<LPARAM>(module);
    return insert;
}

}  // namespace

// ---- Pane layout ----

void nodara::LayoutToolbarAndBody(CWnd& pane, CToolBar& toolbar, CWnd& body) {
    if (!pane.m_hWnd)
        return;
    CRect client;
    pane.GetClientRect(&client);
    // A toolbar without a window counts as height 0, so the body then gets the whole client area.
    const int toolbarHeight = toolbar.m_hWnd ? toolbar.CalcFixedLayout(FALSE, TRUE).cy : 0;
    if (toolbar.m_hWnd)
        toolbar.SetWindowPos(nullptr, client.left, client.top, client.Width(), toolbarHeight,
                             SWP_NOACTIVATE | SWP_NOZORDER);
    // With a client area of 200 x 300 and a toolbar 26 high, the body is placed at (1, 27) with
    // 198 x 272 pixels. That leaves a one-pixel margin all round, which PaintBodyFrame fills.
    if (body.m_hWnd)
        body.SetWindowPos(nullptr, client.left + 1, client.top + toolbarHeight + 1, client.Width() - 2,
                          client.Height() - toolbarHeight - 2, SWP_NOACTIVATE | SWP_NOZORDER);
}

void nodara::PaintBodyFrame(CWnd& pane, CWnd& body) {
    // Constructed before the test for the body, because CPaintDC validates the update region.
    // Returning without it would make Windows send WM_PAINT again and again.
    CPaintDC dc(&pane);
    if (!body.m_hWnd)
        return;
    // The body's rectangle comes in screen coordinates. Converted to the pane and grown by one
    // pixel, it lies exactly on the margin left by LayoutToolbarAndBody.
    CRect frame;
    body.GetWindowRect(&frame);
    pane.ScreenToClient(&frame);
    frame.InflateRect(1, 1);
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    dc.Draw3dRect(&frame, shadow, shadow);
}

// ---- CModuleIconList ----

bool CModuleIconList::Build(HINSTANCE module, UINT firstBitmap) {
    CSwitchResourceDefault resources(module ? module : NodaraUiDLL.hModule);
    // Frees the list and bitmaps of an earlier call, so that Build can run again on the same
    // object.
    m_list.DeleteImageList();
    m_first.DeleteObject();
    m_second.DeleteObject();
    const bool first = m_first.LoadBitmap(firstBitmap) != FALSE;
    const bool second = m_second.LoadBitmap(nodara_resources::MoreModuleIcons) != FALSE;
    // Room for 80 images at first, growing by 10; the two strips hold 96, so the list grows while
    // they are added. ILC_MASK is required for the masked Add calls below.
    m_list.Create(nodara_resources::ModuleIconSize, nodara_resources::ModuleIconSize, ILC_COLOR8 | ILC_MASK, 80, 10);
    m_list.SetBkColor(::GetSysColor(COLOR_WINDOW));
    // The order fixes the image indices: the first strip supplies 0 to 80 and the second goes on
    // at 81. Each Add cuts its bitmap into 25-pixel cells.
    if (first)
        m_list.Add(&m_first, kMagenta);
    if (second)
        m_list.Add(&m_second, kMagenta);
    return first && second;
}

// ---- CModuleTreeToolbar ----

void CModuleTreeToolbar::OnUpdateCmdUI(CFrameWnd*, BOOL disableIfNoHandler) {
    // The state of the buttons is asked of the owner, which CreateFor sets to the pane, and not of
    // the frame that is passed in. Callers may therefore pass null for the frame.
    CWnd* owner = GetOwner();
    if (!owner)
        return;
    for (int i = 0; i < GetButtonCount(); ++i) {
        UINT id = 0;
        UINT style = 0;
        int image = 0;
        GetButtonInfo(i, id, style, image);
        if (style & TBBS_SEPARATOR)
            continue;
        CCmdUI state;
        state.m_nID = id;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(GetButtonCount());
        state.DoUpdate(owner, disableIfNoHandler);
        // Changes just the disabled bit and keeps the button's other style bits. The style is
        // written back only if it differs, so an unchanged button is not touched.
        const UINT updated = state.m_bEnabled ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
        if (updated != style)
            SetButtonStyle(i, updated);
    }
}

BOOL CModuleTreeToolbar::OnUserToolTip(CMFCToolBarButton* button, CString& text) const {
    // The command id doubles as the id of the text in the framework's string table. Without a
    // button the text is empty, and the result is TRUE in either case.
    text = button ? platform::LoadLibraryString(NodaraInstance(), button->m_nID) : CString();
    return TRUE;
}

bool CModuleTreeToolbar::CreateFor(CWnd* pane, UINT toolBarId, UINT images, UINT hotImages) {
    bool loaded = false;
    {
        CSwitchResourceDefault resources(NodaraUiDLL.hModule);
        // toolBarId selects the template, while the window id of the bar is TreeToolBar for
        // whichever pane it is built. The template is loaded only after the window exists.
        loaded = Create(pane, AFX_DEFAULT_TOOLBAR_STYLE, nodara_resources::TreeToolBar) &&
                 LoadToolBar(toolBarId, images, 0, TRUE, 0, 0, hotImages);
    }
    SetPaneStyle((GetPaneStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                 ~(CBRS_GRIPPER | CBRS_SIZE_DYNAMIC | CBRS_BORDER_TOP | CBRS_BORDER_BOTTOM | CBRS_BORDER_LEFT |
                   CBRS_BORDER_RIGHT));
    // Both calls are needed: the owner receives the commands and the state queries of
    // OnUpdateCmdUI, and switching off the routing through the frame makes the clicks reach that
    // owner.
    SetOwner(pane);
    SetRouteCommandsViaFrame(FALSE);
    // The pane lays its toolbar out itself; the frame around the pane must not take it as one of
    // its own bars.
    if (CFrameWnd* frame = GetParentFrame()) {
        frame->RemovePane(this);
        frame->RecalcLayout();
    }
    return loaded;
}

// ---- CModuleTreeCtrl ----

IMPLEMENT_DYNAMIC(CModuleTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CModuleTreeCtrl, CTreeCtrl)
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnTvnGetdispinfo)
ON_COMMAND_RANGE(10000, 10100, OnMenuCommandRange)
END_MESSAGE_MAP()

CModuleTreeCtrl::CModuleTreeCtrl() { m_icons.Build(nullptr, nodara_resources::ModuleIcons); }

CModuleTreeCtrl::~CModuleTreeCtrl() = default;

// Gives null for a null item and also for the placeholder line of BaumAnzeigen, which is inserted
// with text only. Callers have to test the result.
CModule* CModuleTreeCtrl::ModuleOf(HTREEITEM item) const {
    return item ? reinterpret_cast<CModule*>(GetItemData(item)) : nullptr;
}

void CModuleTreeCtrl::BaumAnzeigen(int userLevel, bool neutralLanguage, CModule* select) {
    // Handles from the previous fill are invalid from here on; ZweigAufbauen stores new ones in
    // the modules it inserts. Expansion and selection are lost as well.
    DeleteAllItems();
    if (userLevel >= 0)
        m_userLevel = userLevel;
    m_neutralLanguage = neutralLanguage;
    // Level 0 hides the whole tree. Because the level has been stored by now, a later call with -1
    // ends here again until a positive level is passed.
    if (!m_manager || m_userLevel == 0 || !m_manager->RootModule()) {
        InsertItem(platform::LoadLibraryString(NodaraInstance(), kNotAvailableText), TVI_ROOT, TVI_LAST);
        return;
    }
    SetImageList(m_icons.List(), TVSIL_NORMAL);
    HTREEITEM selected = nullptr;
    // The root itself gets no item; its direct submodules form the top level. They are inserted
    // without a level test, which ZweigAufbauen applies from the next level down.
    CModuleList& top = m_manager->RootModule()->SubModules();
    for (POSITION position = top.GetHeadPosition(); position;)
        ZweigAufbauen(TVI_ROOT, top.GetNextModule(position), select, selected);
    // Stays null when the wanted module is not in the tree, for instance because its level hides
    // it. EnsureVisible also expands the parents of the item.
    if (selected) {
        EnsureVisible(selected);
        SetItemState(selected, TVIS_SELECTED | kItemFocused, TVIS_SELECTED | kItemFocused);
    }
}

// Inserts the module and then, recursively, its visible submodules, so a parent's handle exists
// before its children need it. All levels of the recursion share the one reference `selected`.
void CModuleTreeCtrl::ZweigAufbauen(HTREEITEM parent, CModule* module, CModule* select, HTREEITEM& selected) {
    TVINSERTSTRUCT insert = ModuleItem(parent, module);
    HTREEITEM item = InsertItem(&insert);
    module->SetTreeItem(item);
    if (module == select)
        selected = item;
    CModuleList& subs = module->SubModules();
    for (POSITION position = subs.GetHeadPosition(); position;) {
        CModule* sub = subs.GetNextModule(position);
        // A hidden module takes its whole branch along: at user level 2, a submodule of level 3 is
        // left out together with its own submodules, even those of level 1.
        if (sub->MinUserLevel() <= m_userLevel)
            ZweigAufbauen(item, sub, select, selected);
    }
}

// Only the top-level items are collapsed. Deeper items keep their expanded state and show it again
// when their parent is opened.
void CModuleTreeCtrl::Standardansicht() {
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
        Expand(item, TVE_COLLAPSE);
}

void CModuleTreeCtrl::FavoritHinzunehmen() {
    CModule* module = ModuleOf(GetSelectedItem());
    if (module && m_favourites && !m_favourites->IsFavourite(module))
        m_favourites->AddFavourite(module, true);
}

void CModuleTreeCtrl::CallPopupMenu(HTREEITEM item, CPoint screenPoint) {
    CModule* module = ModuleOf(item);
    if (!module || !m_manager)
        return;
    // 0 means that there is no favourites pane, 1 that the module is not a favourite yet, 2 that
    // it already is one.
    const int mode = !m_favourites ? 0 : m_favourites->IsFavourite(module) ? 2 : 1;
    m_manager->CallModulePopupMenu(module, screenPoint, this, mode);
}

void CModuleTreeCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    UINT where = 0;
    HTREEITEM item = HitTest(point, &where);
    // A double click on the expand button, the indentation or empty space ends here; TVHT_ONITEM
    // covers the icon and the label.
    if (!item || !(where & TVHT_ONITEM))
        return;
    CModule* module = ModuleOf(item);
    // Needed although the tree is filtered, because top-level modules are shown at any level. For
    // a module above the user's level the click falls through to the control's default handling.
    if (module && module->MinUserLevel() <= m_userLevel) {
        module->OnPopupDialog();
        return;
    }
    CTreeCtrl::OnLButtonDblClk(flags, point);
}

void CModuleTreeCtrl::OnTvnGetdispinfo(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    // The placeholder line has no module, and its own text is left as it is.
    if (auto* module = reinterpret_cast<CModule*>(info->item.lParam))
        CopyItemText(header, m_neutralLanguage ? module->UserIfNameNL() : module->UserIfName());
    *result = 0;
}

void CModuleTreeCtrl::OnMenuCommandRange(UINT id) {
    CModule* module = ModuleOf(GetSelectedItem());
    if (!module)
        return;
    // Tested first because 10099 lies inside the range of the module commands. It never reaches
    // the manager, even without a favourites pane.
    if (id == kFavouriteCommand) {
        if (m_favourites)
            m_favourites->AddFavourite(module, true);
    } else if (m_manager) {
        // The manager counts its commands from 0: id 10005 arrives as 5.
        m_manager->CallModulePopupCommand(module, id - 10000);
    }
}

BOOL CModuleTreeCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const BOOL handled = CTreeCtrl::OnNotify(wParam, lParam, pResult);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // A tip above docking windows, not hidden behind them.
    if (header && header->code == TTN_SHOW && header->hwndFrom && ::IsWindow(header->hwndFrom))
        ::SetWindowPos(header->hwndFrom, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return handled;
}

// ---- CModuleTreePane ----

IMPLEMENT_DYNAMIC(CModuleTreePane, CDockablePane)

BEGIN_MESSAGE_MAP(CModuleTreePane, CDockablePane)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_CONTEXTMENU()
ON_COMMAND(nodara_commands::SystreeReset, OnSystreeReset)
ON_COMMAND(nodara_commands::SystreeRebuild, OnSystreeRebuild)
ON_COMMAND(nodara_commands::SystreeAddFavorite, OnSystreeAddFavorite)
ON_COMMAND(nodara_commands::SystreeNeutralLang, OnSystreeNeutralLang)
ON_MESSAGE(CModuleTreeManager::kChangeNotice, OnSystreeRebuildMessage)
END_MESSAGE_MAP()

CModuleTreePane::CModuleTreePane() = default;

CModuleTreePane::~CModuleTreePane() = default;

void CModuleTreePane::AttachFavouritesPane(CModuleFavoritesPane* pane) {
    m_favourites = pane;
    m_tree.AttachFavouritesPane(pane);
}

// The manager must be set in the control before BaumAnzeigen, which reads it; -1 keeps the current
// user level. A null manager leaves the placeholder line. The favourites pane gets the manager
// here too, so it has to be attached beforehand to receive it.
void CModuleTreePane::AttachModuleTree(CModuleTreeManager* manager) {
    if (manager)
        manager->AttachWindow(this);
    m_tree.AttachModuleTree(manager);
    m_tree.BaumAnzeigen(-1, m_neutralLanguage, nullptr);
    if (m_favourites)
        m_favourites->AttachModuleTree(manager);
}

void CModuleTreePane::RefreshTree(int userLevel) { m_tree.BaumAnzeigen(userLevel, m_neutralLanguage, nullptr); }

void CModuleTreePane::AdjustLayout() { nodara::LayoutToolbarAndBody(*this, m_toolbar, m_tree); }

int CModuleTreePane::OnCreate(LPCREATESTRUCT lpcs) {
    if (CDockablePane::OnCreate(lpcs) == -1)
        return -1;
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    // Created with an empty rectangle; the call of AdjustLayout at the end gives it its size.
    // Returning -1 from here makes the creation of the pane fail.
    if (!m_tree.Create(style, CRect(0, 0, 0, 0), this, kTreeId)) {
        TRACE(L"Fehler beim Erstellen des Systembaum-Controls.\n");
        return -1;
    }
    // The result is not a condition for the pane: LayoutToolbarAndBody copes with a toolbar that
    // has no window.
    m_toolbar.CreateFor(this, nodara_resources::TreeToolBar, nodara_resources::TreeToolBarImages,
                        nodara_resources::TreeToolBarHotImages);
    OnChangeVisualStyle();
    AdjustLayout();
    return 0;
}

void CModuleTreePane::OnSize(UINT type, int cx, int cy) {
    CDockablePane::OnSize(type, cx, cy);
    AdjustLayout();
}

void CModuleTreePane::OnPaint() { nodara::PaintBodyFrame(*this, m_tree); }

void CModuleTreePane::OnSetFocus(CWnd* oldWnd) {
    CDockablePane::OnSetFocus(oldWnd);
    if (m_tree.m_hWnd)
        m_tree.SetFocus();
}

void CModuleTreePane::OnContextMenu(CWnd* wnd, CPoint point) {
    // The handles are compared as well, because the same window can arrive wrapped in a different
    // CWnd object.
    if (wnd != &m_tree && !(wnd && wnd->m_hWnd == m_tree.m_hWnd)) {
        CDockablePane::OnContextMenu(wnd, point);
        return;
    }
    // Windows sends (-1, -1) when the menu is requested by keyboard; no menu is opened then.
    if (point.x == -1 && point.y == -1)
        return;
    m_tree.SetFocus();
    CPoint client = point;
    m_tree.ScreenToClient(&client);
    UINT where = 0;
    if (HTREEITEM item = m_tree.HitTest(client, &where)) {
        // Selected before the menu opens, because OnMenuCommandRange applies the chosen command to
        // the selected item. A click beside the label selects the item but brings up no menu.
        m_tree.SelectItem(item);
        if (where & TVHT_ONITEM)
            m_tree.CallPopupMenu(item, point);
    }
    m_toolbar.OnUpdateCmdUI(nullptr, FALSE);
}

void CModuleTreePane::OnSystreeReset() { m_tree.Standardansicht(); }

void CModuleTreePane::OnSystreeRebuild() { m_tree.BaumAnzeigen(-1, m_neutralLanguage, nullptr); }

void CModuleTreePane::OnSystreeAddFavorite() {
    m_tree.FavoritHinzunehmen();
    OnSystreeRebuild();
}

// The flag is held twice: the control uses its copy for the texts, and the pane passes its own to
// every rebuild. Repainting is enough to change the names, so the tree keeps its expansion and
// selection.
void CModuleTreePane::OnSystreeNeutralLang() {
    m_neutralLanguage = !m_neutralLanguage;
    m_tree.ZeigeNeutraleSprache(m_neutralLanguage);
    m_tree.Invalidate();
}

// Answers the manager's change notice. lParam carries the module to select after the rebuild, or
// null for none.
LRESULT CModuleTreePane::OnSystreeRebuildMessage(WPARAM, LPARAM lParam) {
    m_tree.BaumAnzeigen(-1, m_neutralLanguage, reinterpret_cast<CModule*>(lParam));
    return 0;
}

// ---- CModuleTreeView ----

IMPLEMENT_DYNCREATE(CModuleTreeView, CTreeView)

BEGIN_MESSAGE_MAP(CModuleTreeView, CTreeView)
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnTvnGetdispinfo)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
ON_WM_HELPINFO()
ON_COMMAND(kIdContextHelp, OnContextHelp)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_COMMAND_RANGE(10000, 10100, OnMenuCommandRange)
END_MESSAGE_MAP()

CModuleTreeView::CModuleTreeView() = default;

CModuleTreeView::~CModuleTreeView() = default;

BOOL CModuleTreeView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;
    CSwitchResourceDefault resources(NodaraUiDLL.hModule);
    return CTreeView::PreCreateWindow(cs);
}

CModule* CModuleTreeView::ModuleOf(HTREEITEM item) const {
    return item ? reinterpret_cast<CModule*>(GetTreeCtrl().GetItemData(item)) : nullptr;
}

void CModuleTreeView::SetImages(HINSTANCE module, unsigned firstBitmap, int) {
    auto icons = std::make_unique<CModuleIconList>();
    icons->Build(module, firstBitmap);
    // The control gets the new list before the assignment to m_icons destroys the old one, so it
    // never holds a list that is already gone.
    GetTreeCtrl().SetImageList(icons->List(), TVSIL_NORMAL);
    m_icons = std::move(icons);
}

HTREEITEM CModuleTreeView::InsertItemFor(HTREEITEM parent, CModule* module) {
    TVINSERTSTRUCT insert = ModuleItem(parent, module);
    HTREEITEM item = GetTreeCtrl().InsertItem(&insert);
    module->SetTreeItem(item);
    return item;
}

// Adds the module and everything below it, without the user-level filter of the docking pane.
// Submodules that have none of their own are inserted directly, which saves one recursive call.
void CModuleTreeView::InsertBranch(HTREEITEM parent, CModule* module) {
    HTREEITEM item = InsertItemFor(parent, module);
    CModuleList& subs = module->SubModules();
    for (POSITION position = subs.GetHeadPosition(); position;) {
        CModule* sub = subs.GetNextModule(position);
        if (sub->SubModules().IsEmpty())
            InsertItemFor(item, sub);
        else
            InsertBranch(item, sub);
    }
}

void CModuleTreeView::FillTree() {
    if (!m_root)
        return;
    // Falls back to the framework's icons only if SetImages has not been called before.
    if (!m_icons)
        SetImages(NodaraUiDLL.hModule, nodara_resources::ModuleIcons, nodara_resources::ModuleIconSize);
    CTreeCtrl& tree = GetTreeCtrl();
    tree.DeleteAllItems();
    // Unlike in the docking pane, the root is an item itself. InsertBranch stores its handle in
    // the module, which the Expand call below relies on.
    InsertBranch(TVI_ROOT, m_root);
    tree.Expand(m_root->TreeItem(), TVE_EXPAND);
    RedrawWindow();
}

// Adds one item without its submodules, as the last child of the container's item. The new handle
// is returned and not stored in the module, whereas DeleteModuleItem looks for it there.
HTREEITEM CModuleTreeView::InsertModuleItem(CModule* container, CModule* module) {
    if (!container || !module)
        return nullptr;
    TVINSERTSTRUCT insert = ModuleItem(container->TreeItem(), module);
    return GetTreeCtrl().InsertItem(&insert);
}

void CModuleTreeView::DeleteModuleItem(CModule* module) {
    // The control removes the children of the item along with it; the modules themselves are not
    // touched.
    if (module && module->TreeItem())
        GetTreeCtrl().DeleteItem(module->TreeItem());
}

void CModuleTreeView::ShowModuleInfo(CModule* module) {
    if (module)
        MessageBox(module->InfoText(), platform::LoadLibraryString(kModuleInfoCaption), MB_ICONINFORMATION);
}

void CModuleTreeView::OnLButtonDblClk(UINT flags, CPoint point) {
    HTREEITEM item = GetTreeCtrl().HitTest(point);
    if (!item)
        return;
    if (CModule* module = ModuleOf(item)) {
        // With Shift held down the info text appears instead of the module's dialog. GetKeyState
        // is negative while the key is down.
        if (::GetKeyState(VK_SHIFT) < 0 || (flags & MK_SHIFT))
            ShowModuleInfo(module);
        else
            module->OnPopupDialog();
        return;
    }
    Default();
}

void CModuleTreeView::OnTvnGetdispinfo(NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    if (auto* module = reinterpret_cast<CModule*>(info->item.lParam))
        CopyItemText(header, module->UserIfName());
    *result = 0;
}

void CModuleTreeView::OnRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CTreeCtrl& tree = GetTreeCtrl();
    // During a right click the tree control marks the item under the mouse as drop target without
    // selecting it. If there is no such mark, the selected item is used.
    HTREEITEM highlighted = tree.GetDropHilightItem();
    HTREEITEM item = highlighted ? highlighted : tree.GetSelectedItem();
    CModule* module = ModuleOf(item);
    if (!module || !m_tree)
        return;
    // The later menu command goes to the selected item, so the marked one has to be selected
    // first.
    if (highlighted)
        tree.SelectItem(highlighted);
    CRect text;
    tree.GetItemRect(item, &text, TRUE);
    // The menu opens under the middle of the label: for a label from x = 40 to 100 with its bottom
    // at 38, at (70, 38) in client coordinates.
    CPoint point(text.CenterPoint().x, text.bottom);
    tree.ClientToScreen(&point);
    m_tree->CallModulePopupMenu(module, point, this, 0);
}

BOOL CModuleTreeView::OnHelpInfo(HELPINFO*) {
    if (CModule* module = ModuleOf(GetTreeCtrl().GetSelectedItem()))
        module->DisplayHelp();
    return TRUE;
}

void CModuleTreeView::OnContextHelp() {
    if (CModule* module = ModuleOf(GetTreeCtrl().GetSelectedItem()))
        module->DisplayHelp();
}

LRESULT CModuleTreeView::OnHelpHitTest(WPARAM, LPARAM lParam) {
    // The casts to short keep the sign: a coordinate word of 0xFFFF becomes -1 and not 65535.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (CModule* module = ModuleOf(GetTreeCtrl().HitTest(point)))
        module->DisplayHelp();
    // The help has been shown by the module already, so no help context is reported back.
    return 0;
}

void CModuleTreeView::OnMenuCommandRange(UINT id) {
    // Same offset as in the docking pane, but without a special case for favourites, since this
    // view opens its menu with mode 0.
    if (CModule* module = ModuleOf(GetTreeCtrl().GetSelectedItem()); module && m_tree)
        m_tree->CallModulePopupCommand(module, id - 10000);
}
