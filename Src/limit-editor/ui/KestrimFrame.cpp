/*
 * Builds the main window: a splitter with the table view and the plot view, surrounded by docking
 * panes, menu bar, ribbon and status bar. OnCreate makes the parts and hands the document
 * callbacks that hold this frame, which the destructor takes back. Commands arrive in OnCmdMsg,
 * which passes them to the print preview, the active view, the frame itself, the application or
 * the document. Calls in the other direction come as names through OnPaneCall. The window layout
 * is kept as text when the program closes, restored in CreateFrame and finished once the window is
 * on the screen.
 */
#include "limit-editor/ui/KestrimFrame.h"

#include "result-views/FortschrittAnzeiger.h"

#include "limit-editor/KestrimStrings.h"
#include "limit-editor/ui/AboutDlg.h"
#include "limit-editor/ui/InstrumentsManager.h"
#include "limit-editor/ui/KestrimResources.h"
#include "limit-editor/ui/KestrimUiStrings.h"
#include "limit-editor/ui/KinematikerDialog.h"
#include "limit-editor/ui/ProjectSettingsSheet.h"
#include "limit-editor/ui/SignalsAndChannelsManager.h"

#include "databases/VyrParamDbServices.h"
#include "dialog-toolkit/ui/Clipboard.h"
#include "plot/ui/ScopeWnd9.h"
#include "Bellcove/SeaBase.h"
#include "Sibrant/Clavis.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/UiLanguage.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/Icons.h"
#include "platform/ui/RecentFileMenu.h"
#include "platform/ui/MenuImages.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/VisualManager.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

using namespace kestrimui;

// ---- The frame ----

namespace {

// The frame uses the high-colour images, as its panes do.
constexpr bool kHighColourIcons = true;

// One line of a ribbon language box. The language number is stored as the item's data, and
// ChangeUiLanguage and ChangeDbLanguage read it back from there, so the order of the lines is
// free.
struct LanguageItem {
    const wchar_t* text;
    unsigned short language;
};

// The numbers are Windows language identifiers. 1024 is the neutral language with the default
// sublanguage, which stands for the user's own setting.
constexpr LanguageItem kUiLanguages[] = {{L"(Windows)", 1024}, {L"Deutsch", 1031}, {L"English", 1033}};
constexpr LanguageItem kDbLanguages[] = {{L"Český (Czech)", 1029}, {L"Deutsch", 1031},       {L"English", 1033},
                                         {L"Español", 3082},       {L"Français", 1036},      {L"Italiano", 1040},
                                         {L"Português", 2070},     {L"中文 (Chinese)", 2052}};

// The print commands go to the active view.
bool IsPrintCommand(UINT id) {
    return id == ID_FILE_PRINT || id == ID_FILE_PRINT_DIRECT || id == ID_FILE_PRINT_PREVIEW;
}

// Two closed ranges with a gap: 210 and 215 are looks, 211 to 214 are not. An id inside the ranges
// that ApplyLook has no case for ends in its default branch, the Office 2007 look.
bool IsLook(UINT id) { return (id >= 205 && id <= 210) || (id >= 215 && id <= 219); }

// The frame's own commands besides the looks and the pane toggles.
bool IsFrameOption(UINT id) {
    // This list must match the cases of FrameCommand. OnCmdMsg answers from here whether a command
    // has a handler and UpdateFrameCommand enables from here, but FrameCommand does the work. An
    // id added in one place alone would be greyed out, or enabled without effect.
    return id == ID_VIEW_ALLCLAVISCOLUMNS || id == ID_VIEW_AUTO_REFERENCE_CLAVIS || id == ID_CONTROL_SYNC_LIMITTABLE ||
           id == ID_CONTROL_REFRESH_LIMITTABLE || id == ID_UI_LANGUAGE_COMBO || id == ID_DB_LANGUAGE_COMBO ||
           id == ID_VIEW_ANDOCKFENSTER_MB || id == ID_MEASUREMENTS_LOAD_ARCHIVE || id == IDC_WERKSTATT_INSTRUMENTS ||
           id == ID_PROJECT_SETTINGS || id == IDC_WERKSTATT_POLYGONE_AUFRAUMEN;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SETTINGCHANGE()
ON_MESSAGE(WM_DROPFILES, OnDropFilesMessage)
ON_WM_SHOWWINDOW()
ON_MESSAGE(CMainFrame::kLayoutShownMessage, OnLayoutShown)
END_MESSAGE_MAP()

CMainFrame::CMainFrame(CKestrimApp& app) : m_app(app), m_look(CKestrimApp::StoredApplicationLook(kDefaultLook)) {}

// The handlers cleared here are lambdas that hold this frame. The document belongs to the
// application and would call into a destroyed frame if they stayed. The application must therefore
// outlive the frame.
CMainFrame::~CMainFrame() {
    m_app.Document().SetUpdateHandler(nullptr);
    // The document's preview is the wizard's polygon, which goes with the frame.
    m_wizard.Close();
    m_properties.HideDialog();
    if (m_kinematics)
        m_kinematics->Close();
    // Compared by address, so that a preview curve from another source stays in the document. The
    // wizard's result is a member and dies with the frame, so the document must not go on pointing
    // at it.
    if (m_app.Document().PreviewCurve() == &m_wizard.Result())
        m_app.Document().SetPreviewCurve(nullptr);
    m_app.Document().SetPaneCall(nullptr);
    m_app.Document().SetClavisSelectionCall(nullptr);
    m_app.Document().SetStatusTextCall(nullptr);
    m_app.Document().SetProgressCall(nullptr);
    m_app.Document().SetFrameSettingsCall(nullptr);
    if (m_handlerInstalled)
        PrWin::UninstallOutputHandler();
}

// LoadFrame runs OnCreate and OnCreateClient, so the views and panes exist when it returns. The
// restore comes last because it overrides the work area size set just before, and leaves that size
// alone if no usable layout was kept.
BOOL CMainFrame::CreateFrame() {
    if (!LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW))
        return FALSE;
    // The views' initial update; the table view becomes the active one.
    InitialUpdateFrame(nullptr, FALSE);
    SetWindowText(L"Kestrim");
    // The screen's work area, unless a kept layout says otherwise.
    CRect area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    MoveWindow(area);
    RestoreWindowLayout();
    return TRUE;
}

namespace {

// The names under which StoreWindowLayout writes and RestoreWindowLayout reads. Changing one makes
// layouts kept so far unreadable.
constexpr wchar_t kPlacementName[] = L"WindowPlacement";
constexpr wchar_t kPanesName[] = L"PaneLayout";

}  // namespace

// Writes two texts. The first holds the normal rectangle and the maximised flag: "100 80 1300 880
// 1" is a 1200 by 800 window at 100, 80 that was maximised. The normal rectangle is used because
// it stays the unmaximised one while the window fills the screen. Nothing is written if the
// placement can't be read.
void CMainFrame::StoreWindowLayout() {
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement fails unless the length is set beforehand.
    placement.length = sizeof placement;
    if (!GetWindowPlacement(&placement))
        return;
    const CRect& normal = placement.rcNormalPosition;
    CString text;
    text.Format(L"%ld %ld %ld %ld %d", normal.left, normal.top, normal.right, normal.bottom, IsZoomed() ? 1 : 0);
    CKestrimApp::StoreWorkspaceText(kPlacementName, text);
    CString panes;
    // Each pane gives one entry of control id, docked size and open flag, closed by a semicolon.
    // The id ties an entry to its pane on reading, so panes may be added or reordered here without
    // spoiling older texts.
    for (CDockablePane* pane : std::initializer_list<CDockablePane*>{&m_measurements, &m_navigation, &m_clavis,
                                                                     &m_limitTable, &m_archiveContent, &m_output}) {
        CString entry;
        entry.Format(L"%d %d %d;", pane->GetDlgCtrlID(), GetDockedPaneSize(pane), pane->IsPaneOpen() ? 1 : 0);
        panes += entry;
    }
    CKestrimApp::StoreWorkspaceText(kPanesName, panes);
}

void CMainFrame::RestoreWindowLayout() {
    long left = 0, top = 0, right = 0, bottom = 0;
    int maximized = 0;
    const CString placement = CKestrimApp::StoredWorkspaceText(kPlacementName);
    // All five numbers must be read and the size must reach the minimum. An empty text, as on the
    // first start, yields no numbers and leaves the window as CreateFrame placed it.
    if (std::swscanf(placement.GetString(), L"%ld %ld %ld %ld %d", &left, &top, &right, &bottom, &maximized) == 5 &&
        right - left >= kMinimumWidth && bottom - top >= kMinimumHeight) {
        // On the work area there is now (a smaller screen's too).
        const CRect kept = platform::ui::FitIntoWorkArea(CRect(left, top, right, bottom));
        // Again once shown: only then is the system's frame around the window known.
        m_keptPlace = kept;
        MoveWindow(m_keptPlace);
        m_showMaximized = maximized != 0;
    }
    const CString panes = CKestrimApp::StoredWorkspaceText(kPanesName);
    int at = 0;
    // Tokenize moves the position on and returns an empty text at the end. From "7 200 1;8 300 0;"
    // the loop takes two entries: pane 7 gets size 200 and stays open, pane 8 gets size 300 and is
    // hidden.
    for (CString entry = panes.Tokenize(L";", at); !entry.IsEmpty(); entry = panes.Tokenize(L";", at)) {
        int id = 0, size = 0, open = 1;
        if (std::swscanf(entry.GetString(), L"%d %d %d", &id, &size, &open) != 3)
            continue;
        // An id that no longer exists, or that belongs to a control which is no dockable pane,
        // gives null here, and the entry is skipped.
        auto* pane = dynamic_cast<CDockablePane*>(GetDlgItem(id));
        if (!pane)
            continue;
        SetDockedPaneSize(pane, size);
        // One restored pane is enough to keep OnLayoutShown from calling LeaveTheViewsRoom, which
        // would overwrite a size the user chose.
        m_panesKept = true;
        if (!open)
            pane->ShowPane(FALSE, FALSE, FALSE);
    }
}

// Returning -1 makes the creation of the window fail. The order matters: the base class creates
// the views, the bars and panes must exist before they are docked, and the document's callbacks
// are set after the panes they use.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The ribbon has no window yet, so ApplyLook skips it and its Windows 7 setting is made
    // further down. The look was read from the store by the constructor and need not be written
    // back.
    ApplyLook(m_look, false);
    RegisterContextMenus();
    if (!m_menuBar.Create(this)) {
        AfxTrace(L"Fehler beim Erstellen der Menüleiste.\n");
        return -1;
    }
    m_menuBar.SetPaneStyle(m_menuBar.GetPaneStyle() | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS | CBRS_FLYBY);
    platform::ui::ContextMenuManager().SetForceMenuFocus(FALSE);
    // ChangeUiLanguage repeats this call before it loads the ribbon again. A change to this pair
    // of steps has to be made in both places.
    EnterRibbon();
    if (!m_ribbon.Create(this) || !m_ribbon.LoadFromResource(IDR_RIBBON)) {
        AfxTrace(L"Failed to create the ribbon\n");
        return -1;
    }
    m_ribbon.SetWindows7Look(m_look == ID_VIEW_APPLOOK_WINDOWS_7);
    m_ribbon.SetRecentFileList(&m_app.RecentFiles());
    if (!m_status.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, ID_VIEW_STATUS_BAR)) {
        AfxTrace(L"Failed to create status bar\n");
        return -1;
    }
    // The boxes are elements of the ribbon resource, so they can be found by id only after the
    // ribbon is loaded.
    FillLanguageCombos();
    const UINT panes[] = {ID_STATUSBAR_PANE1, ID_STATUSBAR_PANE2};
    m_status.SetIndicators(panes, 2);
    m_status.SetPaneInfo(0, ID_STATUSBAR_PANE1, SBPS_STRETCH, 300);
    m_status.SetPaneInfo(1, ID_STATUSBAR_PANE2, SBPS_NORMAL, 300);
    // Start texts for the time before a database is open. Later texts come from the document
    // through its status text call.
    m_status.SetPaneText(0, platform::LoadLibraryString(kNoDatabaseLoaded));
    m_status.SetPaneText(1, platform::LoadLibraryString(kestrim::kNoResultDb));
    EnableDocking(CBRS_ALIGN_ANY);
    CDockingManager::SetDockingMode(DT_SMART);
    EnableAutoHidePanes(CBRS_ALIGN_ANY);
    // The menu items of tool bar 179's commands show its images (this platform always has the
    // high-colour ones).
    platform::ui::AddToolBarForImageCollection(IDR_MENU_IMAGES, IDB_MENU_IMAGES_HC);
    if (!CreateDockingWindows()) {
        AfxTrace(L"Failed to create docking windows\n");
        return -1;
    }
    // Installed after the panes are created, so that messages find the output window. Without that
    // window OnOutputMessage shows each one as a message box.
    InstallOutputHandler();
    m_menuBar.EnableDocking(CBRS_ALIGN_TOP);
    DockPane(&m_menuBar);
    m_output.EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_output);
    for (CDockablePane* pane : {static_cast<CDockablePane*>(&m_clavis), static_cast<CDockablePane*>(&m_limitTable),
                                static_cast<CDockablePane*>(&m_archiveContent)})
        pane->EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_limitTable);
    // A pane can join a tab group only next to a pane that is already docked, hence the limit
    // table first. It shares its place with the archive content and the key pane, and the
    // measurements share theirs with the navigation in the same way.
    m_archiveContent.AttachToTabWnd(&m_limitTable, DM_SHOW, TRUE);
    m_clavis.AttachToTabWnd(&m_limitTable, DM_SHOW, TRUE);
    m_navigation.EnableDocking(CBRS_ALIGN_ANY);
    m_measurements.EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_measurements);
    m_navigation.AttachToTabWnd(&m_measurements, DM_SHOW, TRUE);
    m_archiveContent.SetDocument(&m_app.Document());
    m_measurements.AttachDocument(&m_app.Document());
    m_measurements.SetArchiveContentPane(&m_archiveContent);
    m_measurements.RefreshList();
    m_archiveContent.Refill();
    m_app.SetArchiveDrop([this](const CString& path) { m_measurements.AddArchive(path); },
                         [this] { m_measurements.ShowPane(TRUE, FALSE, TRUE); });
    // From here on the document can reach the panes by call name. The lambda holds this frame and
    // is cleared in the destructor.
    m_app.Document().SetPaneCall([this](const wchar_t* call, int argument) { OnPaneCall(call, argument); });
    m_app.Document().SetStatusTextCall([this](int pane, const CString& text) {
        if (pane == CKestrimDoc::StatusParamDb)
            SetParamDbStatusText(text);
        else
            SetResultDbStatusText(text);
    });
    m_app.Document().SetProgressCall([this](int percent, const CString& caption) { OnLoadProgress(percent, caption); });
    // Works in both directions: the document hands in the keys to mark and gets back, in the
    // second set, the keys checked in the pane after the marking.
    m_app.Document().SetClavisSelectionCall([this](const CQIdx8Set& marked, CQIdx8Set& checked) {
        m_clavis.MarkKeys(marked);
        m_clavis.CollectSelection(checked);
    });
    // lookup::write saves the settings; any other mode loads them. Loading also brings the
    // database language box up to date.
    m_app.Document().SetFrameSettingsCall([this](int mode) {
        if (mode == lookup::write)
            SaveFrameSettings(CSeaBase::ApplicationSea());
        else
            LoadFrameSettings(CSeaBase::ApplicationSea(), m_app.Document());
    });
    DragAcceptFiles();
    RecalcLayout();
    return 0;
}

void CMainFrame::RegisterContextMenus() {
    // Once for the program: a later frame finds them registered.
    CContextMenuManager& menus = platform::ui::ContextMenuManager();
    menus.AddMenu(platform::LoadLibraryString(kestrim::kEditMenuName), IDR_EDIT_MENU);
    menus.AddMenu(platform::LoadLibraryString(kestrim::kExplorerMenuName), CNaviPane::ContextMenuId);
    menus.AddMenu(COutputList::ContextMenuName, COutputList::ContextMenuId);
}

// Called while the base class handles OnCreate, before the bars and panes are made. Returning
// FALSE fails the whole frame.
BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (!m_splitter.CreateStatic(this, 1, 2))
        return FALSE;
    // The cells are fixed: the table view in column 0, the plot in column 1. TableView and
    // PlotView look there, so swapping the two makes both casts return null. If the second view
    // fails, destroying the splitter removes the first one too.
    if (!m_splitter.CreateView(0, 0, RUNTIME_CLASS(CPgTableView), CSize(150, 150), pContext) ||
        !m_splitter.CreateView(0, 1, RUNTIME_CLASS(CPgScopeView), CSize(100, 100), pContext)) {
        m_splitter.DestroyWindow();
        return FALSE;
    }
    CKestrimDoc& document = m_app.Document();
    TableView()->SetDocument(&document);
    PlotView()->SetDocument(&document);
    // The views are looked up on each update and not captured, so an update that arrives when a
    // view is gone passes it by.
    document.SetUpdateHandler([this](int hint) {
        if (CPgTableView* table = TableView())
            table->OnDocumentUpdate(hint);
        if (CPgScopeView* plot = PlotView())
            plot->OnDocumentUpdate(hint);
    });
    return TRUE;
}

// Null before the splitter has a window and after it has lost it, and also if the cell holds
// another kind of view.
CPgTableView* CMainFrame::TableView() const {
    return m_splitter.GetSafeHwnd() ? dynamic_cast<CPgTableView*>(m_splitter.GetPane(0, 0)) : nullptr;
}

CPgScopeView* CMainFrame::PlotView() const {
    return m_splitter.GetSafeHwnd() ? dynamic_cast<CPgScopeView*>(m_splitter.GetPane(0, 1)) : nullptr;
}

// Plays one recorded action by sending the views the messages a user's input would cause, so that
// it passes through the same code. False means that it could not be done; the reason is filled in
// for a refused number or a tree path without a single match, and is otherwise left as it was.
bool CMainFrame::ReplayViewAction(const CKestrimReplay::Action& action, CString& reason) {
    if (action.kind == CKestrimReplay::Action::Cell) {
        CPgTableView* table = TableView();
        if (!table || table->Mode() != CPgTableView::ModePoints)
            return false;
        CXListCtrl& list = table->GetListCtrl();
        const int row = static_cast<int>(action.row);
        const int column = static_cast<int>(action.column);
        if (row >= list.GetItemCount())
            return false;
        list.SetItemText(row, column, action.text);
        // The text is put into the list first, because the message names only the row and column.
        // SendMessage returns after the view has dealt with it, so LastEditRefused speaks of this
        // edit.
        table->SendMessage(WM_XLISTCTRL_EDIT_END, static_cast<WPARAM>(row), column);
        if (table->LastEditRefused()) {
            reason = L"the table view takes no such number";
            return false;
        }
        return true;
    }
    if (action.kind == CKestrimReplay::Action::Tree)
        return ReplayTreeDoubleClick(action.text, reason);
    if (action.kind != CKestrimReplay::Action::Drag)
        return false;
    CPgScopeView* plot = PlotView();
    CnScope* scope = plot ? plot->Scope() : nullptr;
    CnScopeWnd9* pane = scope ? scope->PaneWindow(0) : nullptr;
    // A drag needs a plot pane with a window and a polygon being worked on; the handle -1 means
    // there is none.
    if (!pane || !pane->GetSafeHwnd() || plot->WorkingHandle() == -1)
        return false;
    // Turns a place in axis values into the coordinates of a mouse message. The pixels belong to
    // the inner pane but the messages go to the view, hence the way over screen coordinates. It is
    // worked out at each use, so places taken after a rescale follow the new scale.
    const auto at = [&](const float* place) {
        CPoint point(pane->PixelX(place[0]), pane->PixelY(place[1]));
        pane->ClientToScreen(&point);
        plot->ScreenToClient(&point);
        return MAKELPARAM(point.x, point.y);
    };
    // As a user would, the plot is first scaled to show the polygon and both places when one of
    // them lies outside.
    const auto visible = [&](const float* place) {
        CRect client;
        pane->GetClientRect(&client);
        return client.PtInRect(CPoint(pane->PixelX(place[0]), pane->PixelY(place[1]))) != FALSE;
    };
    // One place out of sight is enough to rescale. The range then starts with the two places and
    // is widened by the polygon's points.
    if (!visible(action.from) || !visible(action.to)) {
        const CVisDataPolygon& polygon = plot->WorkingPolygon();
        float range[2][2] = {{std::min(action.from[0], action.to[0]), std::max(action.from[0], action.to[0])},
                             {std::min(action.from[1], action.to[1]), std::max(action.from[1], action.to[1])}};
        for (unsigned i = 0; i < polygon.NPoints(); ++i) {
            const float point[2] = {polygon.Point(i), polygon.Value(i)};
            for (int axis = 0; axis < 2; ++axis) {
                range[axis][0] = std::min(range[axis][0], point[axis]);
                range[axis][1] = std::max(range[axis][1], point[axis]);
            }
        }
        // The margin is a tenth of the range but at least 1. A range from 0 to 50 is shown as -5
        // to 55; a range from 2 to 6 would get 0.4 and is shown as 1 to 7. The lower bound also
        // keeps the scale from having no width when the values are equal.
        for (int axis = 0; axis < 2; ++axis) {
            const float margin = std::max(1.0f, 0.1f * (range[axis][1] - range[axis][0]));
            scope->SkalierungSetzen(axis == 0 ? 1 : 2, range[axis][0] - margin, range[axis][1] + margin);
        }
    }
    // The press has to catch a point of the polygon. If it hits none, the move and the release are
    // not sent and the action counts as failed.
    plot->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(action.from));
    if (!pane->IsDraggingPoint())
        return false;
    plot->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(action.to));
    // A cancelled drag is released with the Ctrl flag in the message, otherwise with no flag.
    plot->SendMessage(WM_LBUTTONUP, action.cancel ? MK_CONTROL : 0, at(action.to));
    // The plot posts the end of the edit to the view.
    MSG message;
    // The filter takes out the edit message alone and leaves other waiting messages in the queue.
    // Dispatching it here finishes the edit before the function returns, so the next action meets
    // the changed polygon.
    while (::PeekMessage(&message, plot->GetSafeHwnd(), CPgScopeView::kCurveEditedMessage,
                         CPgScopeView::kCurveEditedMessage, PM_REMOVE))
        ::DispatchMessage(&message);
    return true;
}

namespace {

// The items below `first` and its siblings along the texts of `parts` from `at` on.
void FindTreePath(const CViewTree& tree, HTREEITEM first, const std::vector<CString>& parts, size_t at, bool anyDepth,
                  std::vector<HTREEITEM>& found) {
    // Collects the items whose texts match the rest of the path. With the parts "A" and "B" and
    // any depth allowed, both A/B and X/A/B are found. Once the first part has matched, the others
    // must follow level by level. The list of parts must not be empty. An item can't be entered
    // twice, since its depth fixes where its path began.
    for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == parts[at]) {
            if (at + 1 == parts.size())
                found.push_back(item);
            else
                FindTreePath(tree, tree.GetChildItem(item), parts, at + 1, false, found);
        }
        // Searched even below an item that matched, because the path may begin again deeper down.
        if (anyDepth)
            FindTreePath(tree, tree.GetChildItem(item), parts, at, true, found);
    }
}

}  // namespace

bool CMainFrame::ReplayTreeDoubleClick(const CString& path, CString& reason) {
    CViewTree& tree = m_navigation.Tree();
    if (!tree.GetSafeHwnd())
        return false;
    // "*/" first: the path may begin at any depth.
    const bool anyDepth = path.Left(2) == L"*/";
    std::vector<CString> parts;
    // Runs while the start is less than or equal to the length, so an empty path still gives one
    // empty part, as FindTreePath needs. A slash at the end adds an empty last part, which matches
    // only an item without text.
    for (int start = anyDepth ? 2 : 0; start <= path.GetLength();) {
        int end = path.Find(L'/', start);
        if (end < 0)
            end = path.GetLength();
        parts.push_back(path.Mid(start, end - start));
        start = end + 1;
    }
    std::vector<HTREEITEM> found;
    FindTreePath(tree, tree.GetRootItem(), parts, 0, anyDepth, found);
    // The path names exactly one item.
    if (found.size() != 1) {
        reason = found.empty() ? L"the navigation tree has no item at this path"
                               : L"the path names more than one item of the navigation tree";
        return false;
    }
    // As the tree tells its pane of a double click on the item.
    tree.SelectItem(found.front());
    m_navigation.SendMessage(WM_XTREECTRL_DBLCLK, 0, reinterpret_cast<LPARAM>(found.front()));
    return true;
}

// Creates the six panes from a table and stops at the first failure, which makes OnCreate fail.
// The panes are only created here; OnCreate docks them.
bool CMainFrame::CreateDockingWindows() {
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_FLOAT_MULTI;
    struct Pane {
        CDockablePane* pane;
        unsigned caption;
        UINT id;
        CSize size;
        DWORD side;
        const wchar_t* failure;
        UINT icon;
    } panes[] = {
        {&m_measurements,
         kMeasurementsCaption,
         kMeasurementsPaneId,
         {200, 200},
         CBRS_LEFT,
         L"Failed to create List View window\n",
         kHighColourIcons ? IDI_MEASUREMENTS_HC : IDI_MEASUREMENTS},
        {&m_navigation,
         kNavigationCaption,
         kNavigationPaneId,
         {200, 200},
         CBRS_LEFT,
         L"Failed to create Navigation View window\n",
         kHighColourIcons ? IDI_NAVIGATION_HC : IDI_NAVIGATION},
        {&m_clavis,
         kClavisCaption,
         kClavisPaneId,
         {200, 300},
         CBRS_BOTTOM,
         L"Failed to create Clavis View window\n",
         IDI_CLAVIS},
        {&m_limitTable,
         kLimitTableCaption,
         kLimitTablePaneId,
         {200, 300},
         CBRS_BOTTOM,
         L"Failed to create Limit Table View window\n",
         IDI_LIMIT_TABLE},
        {&m_archiveContent,
         kArchiveContentCaption,
         kArchiveContentPaneId,
         {200, 300},
         CBRS_BOTTOM,
         L"Failed to create Archive Content View window\n",
         IDI_ARCHIVE_CONTENT},
        {&m_output,
         kOutputCaption,
         kOutputPaneId,
         {100, 100},
         CBRS_BOTTOM,
         L"Failed to create Output window\n",
         kHighColourIcons ? IDI_OUTPUT_HC : IDI_OUTPUT},
    };
    // The icons are this library's resources.
    static const int anchor = 0;
    // The address of a static variable lies inside this library, which gives the library's module
    // handle even if another module started the program.
    const HINSTANCE module = platform::ModuleFromAddress(&anchor);
    const int small = ::GetSystemMetrics(SM_CXSMICON);
    for (const Pane& p : panes) {
        if (!p.pane->Create(platform::LoadLibraryString(p.caption), this, p.size, TRUE, p.id, kStyle | p.side)) {
            AfxTrace(p.failure);
            return false;
        }
        // A missing icon is no error: the pane is created and goes without one.
        if (auto icon = static_cast<HICON>(
                ::LoadImageW(module, MAKEINTRESOURCE(p.icon), IMAGE_ICON, small, ::GetSystemMetrics(SM_CYSMICON), 0)))
            p.pane->SetIcon(icon, FALSE);
    }
    return true;
}

void CMainFrame::FillLanguageCombos() {
    if (auto* ui = dynamic_cast<CMFCRibbonComboBox*>(m_ribbon.FindByID(ID_UI_LANGUAGE_COMBO, FALSE))) {
        ui->RemoveAllItems();
        for (const LanguageItem& item : kUiLanguages)
            ui->AddItem(item.text, item.language);
        // The cast selects the overload that looks for the item data. A plain int would be taken
        // for a position in the list, and 1031 would be far beyond its end.
        ui->SelectItem(static_cast<DWORD_PTR>(CKestrimApp::UiLanguage()));
    }
    if (auto* db = dynamic_cast<CMFCRibbonComboBox*>(m_ribbon.FindByID(ID_DB_LANGUAGE_COMBO, FALSE))) {
        // Read before the list is emptied, since that drops the selection. The database list is
        // constant, so the same position means the same language after refilling.
        const int selected = db->GetCurSel();
        db->RemoveAllItems();
        for (const LanguageItem& item : kDbLanguages)
            db->AddItem(item.text, item.language);
        db->SelectItem(selected);
    }
}

// Hands the three flags to the panes that use them. A changed flag has no effect until this has
// run, so loading the settings and the toggle commands both end here.
void CMainFrame::ApplyViewOptions() {
    m_clavis.SetShowAll(m_showAllClavisColumns);
    m_archiveContent.SetShowAll(m_showAllClavisColumns);
    m_limitTable.SetShowAllColumns(m_showAllClavisColumns);
    m_archiveContent.SetAutoSync(m_autoSyncReference);
    m_clavis.SetAutoSync(m_autoSyncLimitTable);
}

// Without a store the flags keep their values, but the language box is still set when a database
// is open.
void CMainFrame::LoadFrameSettings(CResourceSea* sea, CKestrimDoc& document) {
    if (sea) {
        sea->LookupBool(lookup::readonly, L"Mainframe-ShowAllClavisColumns", m_showAllClavisColumns);
        sea->LookupBool(lookup::readonly, L"Mainframe-AutoSyncReference", m_autoSyncReference);
        sea->LookupBool(lookup::readonly, L"Mainframe-AutoSyncLimitTable", m_autoSyncLimitTable);
        ApplyViewOptions();
    }
    auto* combo = dynamic_cast<CMFCRibbonComboBox*>(m_ribbon.FindByID(ID_DB_LANGUAGE_COMBO, FALSE));
    if (combo && document.Connection()) {
        // A database language that is not in the list leaves the box without a selection, and
        // ChangeDbLanguage then does nothing instead of writing a wrong language.
        if (!combo->SelectItem(static_cast<DWORD_PTR>(CVyrParamDbServices::GetParamDbLanguage(document.Connection()))))
            combo->SelectItem(-1);
        m_ribbon.OnUpdateCmdUI(this, TRUE);
    }
}

// The names must be the same as in LoadFrameSettings; the mode decides whether LookupBool reads or
// writes the flag.
void CMainFrame::SaveFrameSettings(CResourceSea* sea) {
    if (!sea)
        return;
    sea->LookupBool(lookup::write, L"Mainframe-ShowAllClavisColumns", m_showAllClavisColumns);
    sea->LookupBool(lookup::write, L"Mainframe-AutoSyncReference", m_autoSyncReference);
    sea->LookupBool(lookup::write, L"Mainframe-AutoSyncLimitTable", m_autoSyncLimitTable);
}

void CMainFrame::SetParamDbStatusText(const CString& text) {
    const int index = m_status.CommandToIndex(ID_STATUSBAR_PANE1);
    if (index >= 0)
        m_status.SetPaneText(index, text);
}

void CMainFrame::SetResultDbStatusText(const CString& text) {
    const int index = m_status.CommandToIndex(ID_STATUSBAR_PANE2);
    if (index >= 0)
        m_status.SetPaneText(index, text);
}

// Carries out the document's requests, which come as plain names. An unknown name is ignored
// without a message, so a misspelt one shows up only as a missing effect. The argument counts for
// SyncLimitTable, ShowPolygonProperties and RenamePolygonItems; the other calls ignore it.
void CMainFrame::OnPaneCall(const wchar_t* call, int argument) {
    const std::wstring name = call;
    if (name == L"SyncLimitTable") {
        ShowLimitTable(argument != 0, true);
    } else if (name == L"OpenPolygonProperties") {
        m_properties.ShowDialog(this);
    } else if (name == L"ClosePolygonProperties") {
        m_properties.HideDialog();
    } else if (name == L"ShowPolygonProperties") {
        m_properties.SetPolygon(argument);
    } else if (name == L"NotifyNavigation") {
        m_navigation.Refresh(&m_app.Document(), CNaviPane::KindRoot, -1, nullptr);
    } else if (name == L"RenamePolygonItems") {
        m_navigation.RenamePolygonItems(argument);
    } else if (name == L"AttachMeasurements") {
        CKestrimDoc& document = m_app.Document();
        // Without a working connection the pane keeps its earlier connection and query, but is
        // still attached to the document and refreshed.
        if (document.ResultDbConnectionInfo().ConnectionOK()) {
            m_measurements.SetResultDbConnection(document.ResultDbConnectionInfo());
            m_measurements.SetQueryInfo(document.ResultDbQuery());
        }
        m_measurements.AttachDocument(&document);
        m_measurements.RefreshList();
    } else if (name == L"TakeQueryInfo") {
        // The opposite way to AttachMeasurements: here the document takes over the query set in
        // the pane.
        m_app.Document().SetResultDbQuery(m_measurements.QueryInfo());
    } else if (name == L"AttachArchivePane") {
        m_archiveContent.SetDocument(&m_app.Document());
        m_archiveContent.Refill();
    } else if (name == L"RefreshLimitTable") {
        ShowLimitTable(false, false);
    } else if (name == L"CopyToClipboard") {
        Clipboard::StringToClipboard(m_app.Document().CopyPointsText());
    } else if (name == L"ShowPolygonWizard") {
        m_wizard.Show();
    } else if (name == L"CloseWizardPreview") {
        m_wizard.Close();
    } else if (name == L"EditGeneratorSettings") {
        // One window per wizard: a shown wizard gives way to its modal run.
        m_wizard.Close();
        m_wizard.DoModal();
    } else if (name == L"LoadReferenceCurves") {
        // The archive content pane's checked keys go to the document, which loads their curves
        // and reports finding none itself.
        CQIdx8Set checked;
        m_archiveContent.CollectSelection(checked);
        CWaitCursor wait;
        m_app.Document().LoadReferenceCurvesOf(checked);
    } else if (name == L"PasteFromClipboard") {
        CString text;
        if (Clipboard::StringFromClipboard(text))
            m_app.Document().PastePointsText(text);
    }
}

// A run starts with 0, goes on with positive values and ends with a negative one, for example 0,
// 40, 100, -1. Reaching 100 does not close the window; only the negative value does. The caption
// is used at the start alone.
void CMainFrame::OnLoadProgress(int percent, const CString& caption) {
    if (percent < 0) {
        if (m_loadProgress)
            m_loadProgress->Verschwinden();
        m_loadProgress.reset();
        return;
    }
    if (percent == 0) {
        // Assigning replaces a window that is still there, so a second start without an end leaves
        // one progress window.
        m_loadProgress = std::make_unique<CFortschrittAnzeiger2>(false);
        m_loadProgress->BereichIst(100);
        m_loadProgress->Beschriftung(caption);
        m_loadProgress->AufDenSchirm();
        return;
    }
    // Progress without a start before it has no window and is dropped.
    if (m_loadProgress)
        m_loadProgress->Fortschritt(percent);
}

// Shows the limits of the keys checked in the key pane. With attach the pane is first filled anew
// from the document; with mark the document's selected keys are marked in it. With neither, as for
// RefreshLimitTable, the pane's present selection is used. Filling must come before marking, and
// both before collecting.
void CMainFrame::ShowLimitTable(bool attach, bool mark) {
    CKestrimDoc& document = m_app.Document();
    if (attach)
        m_clavis.Fill(&document);
    if (mark)
        m_clavis.MarkKeys(document.SelectedKeys());
    CQIdx8Set keys;
    m_clavis.CollectSelection(keys);
    keys.completeness_check(document.AllLimitKeys());
    m_limitTable.ShowSelection(&document, keys);
}

// Also called again by OnClose when closing is refused. The flag records that the handler is in
// place, so that OnClose and the destructor between them remove it once.
void CMainFrame::InstallOutputHandler() {
    PrWin::InstallOutputHandler([this](PrWin::Category category, PrWin::Style style, const wchar_t* text) {
        OnOutputMessage(category, style, text);
    });
    m_handlerInstalled = true;
}

// With an output window the text goes there, and from StyleAlarm upwards it also appears in a box.
// Without one the box is the only place for it. The comparisons rely on the styles being ordered
// by severity.
void CMainFrame::OnOutputMessage(PrWin::Category category, PrWin::Style style, const wchar_t* text) {
    if (m_output.m_hWnd) {
        m_output.PostTextMessage(text, category, style);
        if (style >= PrWin::StyleAlarm)
            AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return;
    }
    AfxMessageBox(text, MB_OK | (style < PrWin::StyleWarning ? MB_ICONINFORMATION : MB_ICONERROR));
}

// Works both before and after the frame is complete: steps that need a window are skipped while
// there is none. The choice is written to the store only when the user makes it.
void CMainFrame::ApplyLook(int id, bool store) {
    using platform::ui::Office2007Style;
    using platform::ui::VisualLook;
    // Kept before the look is switched, because the menu takes its radio mark from this value.
    m_look = id;
    switch (id) {
    case ID_VIEW_APPLOOK_WIN_2000: platform::ui::SetVisualLook(VisualLook::Windows2000); break;
    case ID_VIEW_APPLOOK_OFF_XP: platform::ui::SetVisualLook(VisualLook::OfficeXP); break;
    case ID_VIEW_APPLOOK_WIN_XP: platform::ui::SetVisualLook(VisualLook::WindowsXP); break;
    case ID_VIEW_APPLOOK_OFF_2003: platform::ui::SetVisualLook(VisualLook::Office2003); break;
    case ID_VIEW_APPLOOK_VS_2005: platform::ui::SetVisualLook(VisualLook::VisualStudio2005); break;
    case ID_VIEW_APPLOOK_VS_2008: platform::ui::SetVisualLook(VisualLook::VisualStudio2008); break;
    case ID_VIEW_APPLOOK_WINDOWS_7: platform::ui::SetVisualLook(VisualLook::Windows7); break;
    default: {
        // The order must follow the command ids, which count up from the blue one: two above it is
        // index 2, Silver. An index outside 0 to 3 takes Blue, so an unknown stored look still
        // gives a valid style.
        const Office2007Style styles[] = {Office2007Style::Blue, Office2007Style::Black, Office2007Style::Silver,
                                          Office2007Style::Aqua};
        const int index = id - static_cast<int>(ID_VIEW_APPLOOK_OFF_2007_BLUE);
        platform::ui::SetOffice2007Style(styles[index >= 0 && index < 4 ? index : 0]);
        platform::ui::SetVisualLook(VisualLook::Office2007);
        break;
    }
    }
    // The looks from Office 2003 on set smart docking again.
    if (id >= static_cast<int>(ID_VIEW_APPLOOK_OFF_2003))
        CDockingManager::SetDockingMode(DT_SMART);
    if (m_ribbon.m_hWnd)
        m_ribbon.SetWindows7Look(id == ID_VIEW_APPLOOK_WINDOWS_7);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ERASE);
    if (store)
        CKestrimApp::StoreApplicationLook(id);
}

// Also serves as the test for pane commands: FrameCommand, UpdateFrameCommand and OnCmdMsg take a
// null result to mean that the id belongs to no pane. A new pane needs its entry here for all
// three.
CBasePane* CMainFrame::PaneOf(UINT command) {
    switch (command) {
    case ID_VIEW_NAVI_PANE: return &m_navigation;
    case ID_VIEW_LIST_PANE: return &m_measurements;
    case ID_VIEW_OUTPUT_WINDOW: return &m_output;
    case ID_VIEW_CLAVIS_PANE: return &m_clavis;
    case ID_VIEW_LIMITTABLE_PANE: return &m_limitTable;
    case ID_VIEW_ARCHIVECONTENT_PANE: return &m_archiveContent;
    case ID_VIEW_MENUBAR: return &m_menuBar;
    default: return nullptr;
    }
}

void CMainFrame::TogglePane(UINT command) {
    CBasePane* pane = PaneOf(command);
    if (!pane || !pane->m_hWnd)
        return;
    const BOOL show = !pane->IsVisible();
    // The casts pick the ShowPane of the actual class. The last argument activates a pane that is
    // being shown and not one that is being hidden.
    if (auto* docking = dynamic_cast<CDockablePane*>(pane))
        docking->ShowPane(show, FALSE, show);
    else if (auto* menu = dynamic_cast<CMFCMenuBar*>(pane))
        menu->ShowPane(show, FALSE, show);
    RecalcLayout();
}

// Loads the texts again after a change of language. A caption is set only on a pane that has a
// window. The captions repeat those given in CreateDockingWindows, so a new pane must be added to
// both tables.
void CMainFrame::ReloadTexts() {
    const std::pair<CWnd*, unsigned> captions[] = {
        {&m_navigation, kNavigationCaption}, {&m_measurements, kMeasurementsCaption},     {&m_clavis, kClavisCaption},
        {&m_limitTable, kLimitTableCaption}, {&m_archiveContent, kArchiveContentCaption}, {&m_output, kOutputCaption}};
    for (const auto& [pane, caption] : captions)
        if (pane->m_hWnd)
            pane->SetWindowText(platform::LoadLibraryString(caption));
    Clavis::ReloadElementNames();
    m_clavis.UpdateColumnTitles();
    m_archiveContent.UpdateColumnTitles();
    m_limitTable.UpdateTexts();
    m_measurements.UpdateColumnTitles();
    m_app.Document().ReloadCalcParamTexts();
    // Without an open database the tree is refreshed with no document.
    m_navigation.Refresh(m_app.Document().Connection() != nullptr ? &m_app.Document() : nullptr, CNaviPane::KindRoot,
                         -1, nullptr);
}

// Choosing the language already in use ends here, without rebuilding the ribbon or showing the
// restart message.
void CMainFrame::ChangeUiLanguage() {
    auto* combo = dynamic_cast<CMFCRibbonComboBox*>(m_ribbon.FindByID(ID_UI_LANGUAGE_COMBO, FALSE));
    if (!combo || combo->GetCurSel() < 0)
        return;
    const auto language = static_cast<unsigned short>(combo->GetItemData(combo->GetCurSel()));
    if (language == CKestrimApp::UiLanguage())
        return;
    // Set ahead of everything that loads texts, so that these come in the new language.
    CKestrimApp::SetUiLanguage(language);
    ReloadTexts();
    // This discards the elements of the ribbon, the box behind combo among them, so the pointer
    // must not be used from here on. The language was read from it above, and FillLanguageCombos
    // looks up the new boxes by id.
    m_ribbon.RemoveAllCategories();
    EnterRibbon();
    m_ribbon.LoadFromResource(IDR_RIBBON);
    FillLanguageCombos();
    m_ribbon.RecalcLayout();
    m_menuBar.ResetAll();
    OnUpdateControlBars();
    AfxMessageBox(platform::LoadLibraryString(kRestartForLanguage), MB_OK | MB_ICONINFORMATION);
}

// The language is a setting of the open database, so without a connection the choice is not
// carried out.
void CMainFrame::ChangeDbLanguage() {
    auto* combo = dynamic_cast<CMFCRibbonComboBox*>(m_ribbon.FindByID(ID_DB_LANGUAGE_COMBO, FALSE));
    CVyrParamDbConnection* connection = m_app.Document().Connection();
    if (!combo || combo->GetCurSel() < 0 || !connection)
        return;
    CVyrParamDbServices::SetParamDbLanguage(static_cast<unsigned short>(combo->GetItemData(combo->GetCurSel())),
                                            connection);
}

// Carries out the frame's own commands and tells whether the id was one of them. OnCmdMsg passes
// an id on when the answer is false.
bool CMainFrame::FrameCommand(UINT id) {
    if (IsLook(id)) {
        ApplyLook(static_cast<int>(id), true);
        return true;
    }
    if (PaneOf(id)) {
        TogglePane(id);
        return true;
    }
    switch (id) {
    case ID_VIEW_ALLCLAVISCOLUMNS:
        m_showAllClavisColumns = !m_showAllClavisColumns;
        ApplyViewOptions();
        return true;
    case ID_VIEW_AUTO_REFERENCE_CLAVIS:
        m_autoSyncReference = !m_autoSyncReference;
        ApplyViewOptions();
        return true;
    case ID_CONTROL_SYNC_LIMITTABLE:
        m_autoSyncLimitTable = !m_autoSyncLimitTable;
        ApplyViewOptions();
        return true;
    case ID_CONTROL_REFRESH_LIMITTABLE: m_limitTable.Refresh(); return true;
    case ID_UI_LANGUAGE_COMBO: ChangeUiLanguage(); return true;
    case ID_DB_LANGUAGE_COMBO: ChangeDbLanguage(); return true;
    // Taken without an action of its own, so that the command counts as handled and stays enabled.
    case ID_VIEW_ANDOCKFENSTER_MB: return true;
    case ID_MEASUREMENTS_LOAD_ARCHIVE: m_measurements.LoadArchives(); return true;
    case IDC_WERKSTATT_INSTRUMENTS:
        // Made on first use and kept; shown modally every time.
        if (!m_instruments)
            m_instruments = std::make_unique<CInstrumentsManager>(&m_app.Document());
        m_instruments->DoModal();
        return true;
    case ID_PROJECT_SETTINGS:
        // Made on first use and kept; the document applies what changed after OK.
        if (!m_settings)
            m_settings = std::make_unique<CProjectSettingsPropSheet>(&m_app.Document());
        m_settings->Run();
        return true;
    case IDC_WERKSTATT_POLYGONE_AUFRAUMEN:
        // Made on first use with its lists, kept with its networks; shown modeless every time.
        if (!m_kinematics) {
            m_kinematics = std::make_unique<KinematikerDialog>(&m_app.Document());
            m_kinematics->LoadLists();
        }
        m_kinematics->Show();
        return true;
    default: return false;
    }
}

// Must list the same ids as the cases of WindowCommand, which reports nothing back: OnCmdMsg
// treats a command as done once this returns true.
bool CMainFrame::IsWindowCommand(UINT id) {
    return id == ID_APP_ABOUT || id == ID_FILE_PRINT_SETUP || id == IDC_WERKSTATT_CLAVISSE_ORDNEN ||
           id == IDC_WERKSTATT_SIGNACHAN;
}

// The command is observed before its window opens, since DoModal returns only after the user has
// closed it. Commands run by FrameCommand are observed afterwards.
void CMainFrame::WindowCommand(UINT id) {
    switch (id) {
    case ID_APP_ABOUT: {
        Observe(id, "application");
        CAboutDlg about(this);
        about.DoModal();
        break;
    }
    case ID_FILE_PRINT_SETUP:
        Observe(id, "application");
        if (CWinApp* application = AfxGetApp())
            application->OnFilePrintSetup();
        break;
    case IDC_WERKSTATT_CLAVISSE_ORDNEN:
        Observe(id, "document");
        m_app.Document().EditArchiveClavisNames();
        break;
    case IDC_WERKSTATT_SIGNACHAN:
        Observe(id, "document");
        // Made on first use and kept; shown modally every time.
        if (!m_signals)
            m_signals = std::make_unique<CSignalsAndChannelsManager>(&m_app.Document());
        m_signals->DoModal();
        break;
    default: break;
    }
}

// Returns true when the id belongs to the frame and its state is set. Looks get a radio mark,
// panes a check mark for being visible, and three of the options a check mark for their flag; the
// other options are just enabled.
bool CMainFrame::UpdateFrameCommand(UINT id, CCmdUI* state) {
    if (IsLook(id)) {
        state->Enable(TRUE);
        state->SetRadio(m_look == static_cast<int>(id));
        return true;
    }
    if (CBasePane* pane = PaneOf(id)) {
        state->Enable(TRUE);
        state->SetCheck(pane->m_hWnd && pane->IsVisible() ? 1 : 0);
        return true;
    }
    if (!IsFrameOption(id))
        return false;
    state->Enable(TRUE);
    if (id == ID_VIEW_ALLCLAVISCOLUMNS)
        state->SetCheck(m_showAllClavisColumns);
    else if (id == ID_VIEW_AUTO_REFERENCE_CLAVIS)
        state->SetCheck(m_autoSyncReference);
    else if (id == ID_CONTROL_SYNC_LIMITTABLE)
        state->SetCheck(m_autoSyncLimitTable);
    return true;
}

// Only a preview of one of this frame's two views counts. The null test has to come first: with no
// preview and no table view, comparing two null pointers would come out true.
bool CMainFrame::PreviewShown() const {
    CView* view = platform::ui::PrintPreviewView();
    return view && (view == TableView() || view == PlotView());
}

// While a preview is shown, this takes the print commands and the preview's own commands ahead of
// all other handling. Otherwise it returns false and the usual route applies.
bool CMainFrame::PreviewCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    const bool previewOwn = id == AFX_ID_PREVIEW_PRINT || id == AFX_ID_PREVIEW_CLOSE;
    if (!(IsPrintCommand(id) || previewOwn) || !PreviewShown())
        return false;
    if (code == CN_UPDATE_COMMAND_UI && extra) {
        auto* state = static_cast<CCmdUI*>(extra);
        state->Enable(TRUE);
        state->SetCheck(id == ID_FILE_PRINT_PREVIEW ? 1 : 0);
        return true;
    }
    if (code != CN_COMMAND)
        return false;
    // With handler information the caller merely asks whether somebody handles the command, so
    // nothing may be carried out.
    if (handlerInfo)
        return true;
    // The preview's own commands go straight to its window. A print command is first translated
    // and posted to the frame, comes back here as one of the preview's own and is then passed on.
    if (previewOwn) {
        ::SendMessage(platform::ui::PrintPreviewWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Observe(id, "preview");
    } else {
        // While the preview is shown, printing prints from it and the preview button closes it.
        PostMessage(WM_COMMAND,
                    MAKEWPARAM(id == ID_FILE_PRINT_PREVIEW ? AFX_ID_PREVIEW_CLOSE : AFX_ID_PREVIEW_PRINT, 0), 0);
        Observe(id, "frame");
    }
    return true;
}

// Decides who gets a command; the order of the branches is the order of precedence. The preview
// comes first, then state queries, then commands to carry out. Whatever is not settled falls
// through to the base class.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    const bool applicationCommand = nID == CKestrimApp::CmdNew || nID == CKestrimApp::CmdOpen ||
                                    nID == CKestrimApp::CmdSave || nID == CKestrimApp::CmdSaveAs ||
                                    nID == CKestrimApp::CmdAppExit || nID == CKestrimApp::CmdSaveAsProject ||
                                    nID == CKestrimApp::CmdVersions;
    const bool documentCommand = nID == CKestrimDoc::CmdStorePolygon || nID == CKestrimDoc::CmdStoreAsNewPolygon ||
                                 nID == CKestrimDoc::CmdRevertPolygon || nID == CKestrimDoc::CmdCopyPoints ||
                                 nID == CKestrimDoc::CmdPastePoints || nID == CKestrimDoc::CmdRefreshCurves ||
                                 nID == CKestrimDoc::CmdRenamePolygon || nID == CKestrimDoc::CmdPolygonWizard;
    if (PreviewCommand(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The range is as long as the list: with three files the ids from CmdRecentFile to
    // CmdRecentFile + 2 count, and with an empty list none does.
    const bool recentFile =
        nID >= CKestrimApp::CmdRecentFile && nID < CKestrimApp::CmdRecentFile + UINT(m_app.RecentFiles().GetSize());
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra) {
        auto* state = static_cast<CCmdUI*>(pExtra);
        if (UpdateFrameCommand(nID, state))
            return TRUE;
        // The first id alone stands for the whole list: its update rebuilds the menu entries for
        // the files there are.
        if (nID == CKestrimApp::CmdRecentFile) {
            platform::ui::UpdateRecentFileMenu(m_app.RecentFiles(), state);
            return TRUE;
        }
        if (documentCommand) {
            state->Enable(m_app.Document().PolygonCommandEnabled(nID));
            return TRUE;
        }
        if (applicationCommand || IsWindowCommand(nID)) {
            state->Enable(TRUE);
            return TRUE;
        }
    }
    if (nCode == CN_COMMAND) {
        // Serves only the question whether a handler exists, answered below without running
        // anything. It has to name the same commands as the branches that follow.
        const bool handled = IsLook(nID) || PaneOf(nID) || IsFrameOption(nID) || applicationCommand ||
                             documentCommand || IsWindowCommand(nID) || nID == CLimTablePane::CmdRefresh || recentFile;
        // The active view gets the first chance to print. If it declines, the command goes on to
        // the base class.
        if (IsPrintCommand(nID) && !pHandlerInfo) {
            CView* view = GetActiveView();
            if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
                Observe(nID, "view");
                return TRUE;
            }
        }
        if (pHandlerInfo)
            return handled ? TRUE : CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        if (nID == CLimTablePane::CmdRefresh) {
            m_limitTable.Refresh();
            Observe(nID, "frame");
            return TRUE;
        }
        if (FrameCommand(nID)) {
            Observe(nID, "frame");
            return TRUE;
        }
        if (IsWindowCommand(nID)) {
            WindowCommand(nID);
            return TRUE;
        }
        if (recentFile) {
            m_app.OpenRecentFile(static_cast<int>(nID - CKestrimApp::CmdRecentFile));
            Observe(nID, "application");
            return TRUE;
        }
        // If the application does not take the command, it falls through to the base class and is
        // not observed.
        if ((applicationCommand || documentCommand) && m_app.OnCommand(nID)) {
            Observe(nID, applicationCommand ? "application" : "document");
            if (m_app.ExitRequested()) {
                // As a close by the title bar: the layout is kept.
                StoreWindowLayout();
                // The layout is stored first because it is read from the live window and panes.
                // Nothing touches the frame after this call.
                DestroyWindow();
            }
            return TRUE;
        }
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// A high word of 1 with no control handle marks a keyboard shortcut. Unlike a menu item, a
// shortcut can be pressed while its command is disabled, so the state is asked for first and a
// disabled command is not run.
BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (lParam == 0 && HIWORD(wParam) == 1 && id != 0) {
        CCmdUI state;
        state.m_nID = id;
        state.DoUpdate(this, TRUE);
        return state.m_bEnabled ? OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) : FALSE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

// This message arrives before the window is visible. The rest is posted, so that it runs once
// showing is done.
void CMainFrame::OnShowWindow(BOOL bShow, UINT nStatus) {
    CFrameWnd::OnShowWindow(bShow, nStatus);
    if (bShow)
        PostMessage(kLayoutShownMessage);
}

// Finishes the restored layout. The kept place, the maximising and the first sizing are each
// cleared as they are used, so a later show just recalculates the layout.
LRESULT CMainFrame::OnLayoutShown(WPARAM, LPARAM) {
    if (!m_keptPlace.IsRectEmpty() && IsWindowVisible()) {
        MoveWindow(m_keptPlace);
        m_keptPlace.SetRectEmpty();
    }
    // Comes after the move to the kept place, so that leaving the maximised state brings the
    // window back there.
    if (m_showMaximized) {
        m_showMaximized = false;
        ShowWindow(SW_SHOWMAXIMIZED);
    }
    if (IsWindowVisible()) {
        RecalcLayout();
        if (!m_panesKept) {
            m_panesKept = true;
            LeaveTheViewsRoom();
        }
    }
    return 0;
}

// Gives the views three fifths of the height they share with the tables and the output, if they
// have less. With views at 300, table 300 and output 100 the shared height is 700; 300 * 5 = 1500
// is below 700 * 3 = 2100, so the table is made smaller.
void CMainFrame::LeaveTheViewsRoom() {
    if (!m_splitter.GetSafeHwnd())
        return;
    CRect views;
    m_splitter.GetWindowRect(&views);
    const int table = m_limitTable.IsPaneOpen() ? GetDockedPaneSize(&m_limitTable) : 0;
    const int output = m_output.IsPaneOpen() ? GetDockedPaneSize(&m_output) : 0;
    const int shared = views.Height() + table + output;
    if (table + output <= 0 || views.Height() * 5 >= shared * 3)
        return;
    // The output keeps its lines; the tables give up what they can.
    if (table <= 0)
        return;
    // In that example two fifths of 700 are 280, less 100 for the output leaves 180 for the table
    // and 420 for the views. The lower limit wins if it is larger, and the views then get less
    // than their share.
    SetDockedPaneSize(&m_limitTable, std::max(kSmallestTablePane, shared * 2 / 5 - output));
    RecalcLayout();
}

// The output handler is removed before the application is asked, so messages during closing do not
// go to the output window. Clearing the flag keeps the destructor from removing the handler a
// second time.
void CMainFrame::OnClose() {
    m_closing = true;
    if (m_handlerInstalled) {
        PrWin::UninstallOutputHandler();
        m_handlerInstalled = false;
    }
    if (!m_app.CanClose()) {
        // The frame stays: its texts go to the output window again, and later commits are not
        // taken for the closing one.
        m_closing = false;
        InstallOutputHandler();
        return;
    }
    // Must come before the base class closes the window, because the placement and the pane sizes
    // are read from live windows.
    StoreWindowLayout();
    CFrameWnd::OnClose();
}

void CMainFrame::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
    CFrameWnd::OnSettingChange(uFlags, lpszSection);
    m_output.UpdateFonts();
}

// Receives the files dropped on the window, which DragAcceptFiles in OnCreate allows. The index
// 0xFFFFFFFF asks for the number of files instead of a name.
LRESULT CMainFrame::OnDropFilesMessage(WPARAM wParam, LPARAM) {
    auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<CString> names;
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length comes back without the closing zero, hence the extra character: a name of 8
        // characters needs a buffer of 9.
        std::vector<wchar_t> name(DragQueryFile(drop, i, nullptr, 0) + 1, L'\0');
        DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size()));
        names.emplace_back(name.data());
    }
    // Frees the system's memory for the drop. The names have been copied by then, and the handle
    // must not be used afterwards.
    DragFinish(drop);
    ActivateFrame();
    m_app.DropFiles(names);
    return 0;
}
