// The main frame: creation of its bars and panes, the output handler, attaching the module
// tree, the user level, the language and the looks.

#include "main-application/ui/MainFrm.h"

#include "main-application/ui/MainFrmResources.h"
#include "main-application/ui/SonvaraStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleTreeManager.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/SibrantStrings.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageResources.h"
#include "platform/ui/MenuImages.h"
#include "platform/ui/VisualManager.h"
#include "platform/ui/WinApp.h"

#include <atomic>
#include <cstdio>

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

namespace {

CMainFrame* g_mainFrame = nullptr;
std::atomic<bool> g_echoToStdErr{false};
// Set while the output window can take reports; read by the reporting threads.
std::atomic<bool> g_outputWindowReady{false};
std::atomic<HWND> g_mainWindow{nullptr};

constexpr const wchar_t* kSettingsSection = L"ApplicationSettings";
constexpr const wchar_t* kLookEntry = L"ApplicationLook";

// The status bitmaps in the order of their slots.
constexpr std::array<UINT, CMainFrame::kStatusPanes> kStatusBitmapIds{311, 314, 331, 332, 333, 343,
                                                                      344, 342, 345, 341, 352, 353};

CString StringOf(UINT id) {
    const CString text = SonvaraLoadString(id);
    VERIFY(!text.IsEmpty());
    return text;
}

int ProfileInt(const wchar_t* entry, int fallback) {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(kSettingsSection, entry, fallback)) : fallback;
}

void WriteProfileInt(const wchar_t* entry, int value) {
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSettingsSection, entry, value);
}

void Trace(const char* text) { std::fputs(text, stderr); }

// Menu items that some languages' menus leave out: the command and the number of its text, which
// is empty in the languages without the item.
struct LanguageItem {
    UINT command;
    UINT text;
};
constexpr LanguageItem kLanguageItems[] = {{32888, 62035}};

// The entries shortened menus always show.
constexpr UINT kBasicCommands[] = {32824, 57603, 32810, 32850, 57665, 57635, 57637, 57664, 32794, 57602, 32833, 32834,
                                   32821, 32773, 32842, 32806, 59392, 32874, 32864, 32819, 146,   147,   148,   145};

// Removes the items that the menu of the interface language does not offer.
void DropItemsOfOtherLanguages(HMENU menu) {
    for (const LanguageItem& item : kLanguageItems)
        if (SonvaraLoadString(item.text).IsEmpty())
            ::DeleteMenu(menu, item.command, MF_BYCOMMAND);
}

}  // namespace

CMainFrame* MainFrame() { return g_mainFrame; }

void CMainFrame::EchoReportsToStdErr(bool on) { g_echoToStdErr = on; }

HWND CMainFrame::MainWindowHandle() { return g_mainWindow; }

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_COMMAND(CMainFrame::kCustomizeCommand, OnViewCustomize)
ON_MESSAGE(WM_DROPFILES, OnDropFilesMessage)
ON_MESSAGE(SmText, OnStatusText)
ON_MESSAGE(SmProgress, OnStatusProgress)
ON_MESSAGE(SmType, OnStatusType)
ON_MESSAGE(SmSerial, OnStatusSerial)
ON_MESSAGE(SmTestStep, OnStatusTestStep)
ON_MESSAGE(SmMeasurement, OnStatusMeasurement)
ON_MESSAGE(SmSpecial, OnStatusSpecial)
ON_MESSAGE(SmManual, OnStatusManual)
ON_MESSAGE(SmBox, OnStatusBox)
ON_MESSAGE(SmRecording, OnStatusRecording)
ON_MESSAGE(SmLevel, OnStatusLevel)
ON_MESSAGE(SmNewTestRun, OnStatusNewTestRun)
ON_MESSAGE(SmFinishTestRun, OnStatusFinishTestRun)
ON_MESSAGE(SmStepAction, OnStatusStepAction)
ON_MESSAGE(SmSerialRequest, OnStatusSerialRequest)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_preferences(nullptr), m_loadDlg(nullptr) {
    (void)mainframe_resources::kRegistered;
    m_appLook = static_cast<UINT>(ProfileInt(kLookEntry, kDefaultSkin));
    m_selectTestStep = std::make_unique<CSelectTestStepDlg>(nullptr);
    m_userLevelDialog = std::make_unique<CUserLevelDialog>(this, this);
    m_insertCandidate = std::make_unique<CInsertCandidateDialog>(nullptr);
    m_runModal = [](CDialog& dialog) { return dialog.DoModal(); };
    g_mainFrame = this;
}

CMainFrame::~CMainFrame() {
    if (g_mainFrame == this)
        g_mainFrame = nullptr;
    for (HBITMAP& bitmap : m_statusBitmaps)
        if (bitmap) {
            ::DeleteObject(bitmap);
            bitmap = nullptr;
        }
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    if (!CMDIFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    if (CMenu* menu = GetMenu()) {
        DropItemsOfOtherLanguages(menu->GetSafeHmenu());
        ::DrawMenuBar(m_hWnd);
    }
    if (m_hAccelTable) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
    LoadAccelTable(MAKEINTRESOURCE(kFrameResource));
    // The menu comes with the frame: only now can the window menu take the dialog's item.
    EnableWindowsDialog(kWindowsDialogCommand, kWindowsDialogText, TRUE);
    const CString customize = StringOf(kCustomizeText);
    for (int i = 0; i < kMostUserToolBars; ++i)
        if (CMFCToolBar* userToolBar = GetUserToolBarByIndex(i))
            userToolBar->EnableCustomizeButton(TRUE, kCustomizeCommand, customize);
    return TRUE;
}

LRESULT CMainFrame::OnToolbarCreateNew(WPARAM wParam, LPARAM lParam) {
    const LRESULT made = CMDIFrameWnd::OnToolbarCreateNew(wParam, lParam);
    if (auto* userToolBar = reinterpret_cast<CMFCToolBar*>(made))
        userToolBar->EnableCustomizeButton(TRUE, kCustomizeCommand, StringOf(kCustomizeText));
    return made;
}

void CMainFrame::OnViewCustomize() {
    // One dialog at a time: a second request brings the open one forward.
    if (CMFCToolBarsCustomizeDialog* open = CMFCToolBarsCustomizeDialog::OpenFor(this)) {
        open->SetActiveWindow();
        return;
    }
    auto* dialog = new CMFCToolBarsCustomizeDialog(this, TRUE);
    dialog->EnableUserDefinedToolbars();
    dialog->Create();
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    ApplySkin();
    // The menu bar shows the frame's menu (menu 128, loaded with the frame) in a bar of its own.
    if (!m_menuBar.Create(this, AFX_DEFAULT_TOOLBAR_STYLE, kMenuBarId)) {
        Trace("Fehler beim Erstellen der Menüleiste.\n");
        return -1;
    }
    m_menuBar.SetPaneStyle(m_menuBar.GetPaneStyle() | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS | CBRS_FLYBY);
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                CBRS_SIZE_DYNAMIC,
                            CRect(1, 1, 1, 1), kToolBarId) ||
        !m_toolBar.LoadToolBar(m_hiColorIcons ? 129 : 128)) {
        Trace("Fehler beim Erstellen der Symbolleiste.\n");
        return -1;
    }
    m_toolBar.SetWindowText(StringOf(124));
    // The standard toolbar has no customize button.
    m_toolBar.EnableCustomizeButton(TRUE, kCustomizeCommand, StringOf(kCustomizeText));
    m_toolBar.EnableCustomizeButton(FALSE, kCustomizeCommand, CString());
    InitUserToolbars(nullptr, kFirstUserToolBar, kLastUserToolBar);
    if (!CreateStatusBar()) {
        Trace("Fehler beim Erstellen der Statusleiste.\n");
        return -1;
    }
    m_menuBar.EnableDocking(CBRS_ALIGN_ANY);
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_menuBar);
    DockPane(&m_toolBar);
    CDockingManager::SetDockingMode(DT_SMART);
    EnableAutoHidePanes(CBRS_ALIGN_ANY);
    platform::ui::AddToolBarForImageCollection(kMenuImagesResource, m_hiColorIcons ? kMenuImagesHighColour : 0);
    if (!CreatePanes()) {
        Trace("Fehler beim Erstellen der Andockfenster.\n");
        return -1;
    }
    // Tree and favourites share one place on the left, the tree as the second, shown tab.
    m_treePane.EnableDocking(CBRS_ALIGN_ANY);
    m_favouritesPane.EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_favouritesPane);
    CDockablePane* tabbedGroup = nullptr;
    m_treePane.AttachToTabWnd(&m_favouritesPane, DM_SHOW, TRUE, &tabbedGroup);
    for (CDockablePane* pane : std::initializer_list<CDockablePane*>{&m_outputWnd, &m_manualControl}) {
        pane->EnableDocking(CBRS_ALIGN_ANY);
        DockPane(pane);
    }
    EnableWindowsDialog(kWindowsDialogCommand, kWindowsDialogText, TRUE);
    // "Tool windows" lists the toolbar and the panes in place of its placeholder.
    EnablePaneMenu(TRUE, kCustomizeCommand, StringOf(kCustomizeText), kToolBarId);
    CMFCMenuBar::SetBasicCommands(std::vector<UINT>(std::begin(kBasicCommands), std::end(kBasicCommands)));
    RecalcLayout();
    g_mainWindow = m_hWnd;
    return 0;
}

bool CMainFrame::CreateStatusBar() {
    static const UINT kIndicators[kStatusPanes] = {59142, ID_SEPARATOR, 59143, 59144, 59145, 59146,
                                                   59147, 59151,        123,   59148, 59149, 59150};
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
        !m_statusBar.SetIndicators(kIndicators, kStatusPanes))
        return false;
    LoadStatusBitmap(352);
    LoadStatusBitmap(353);
    BITMAP level{};
    ::GetObjectW(StatusBitmap(352), sizeof level, &level);
    struct Pane {
        UINT style;
        int width;
        const wchar_t* text;
    };
    const Pane panes[kStatusPanes] = {{SBPS_NOBORDERS, 5, L""},
                                      {SBPS_STRETCH | SBPS_NOBORDERS, 0, nullptr},
                                      {SBPS_NORMAL, 120, L""},
                                      {SBPS_NORMAL, 120, L"-"},
                                      {SBPS_NORMAL, 120, L""},
                                      {SBPS_NOBORDERS, 60, L""},
                                      {SBPS_NORMAL, 5, L""},
                                      {SBPS_NORMAL, 5, L""},
                                      {SBPS_NORMAL, level.bmWidth, L""},
                                      {SBPS_NORMAL, 60, L""},
                                      {SBPS_NORMAL, 30, L""},
                                      {SBPS_NORMAL, 5, L""}};
    for (int i = 0; i < kStatusPanes; ++i) {
        m_statusBar.SetPaneInfo(i, kIndicators[i], panes[i].style, panes[i].width);
        m_statusBar.SetPaneText(i, panes[i].text ? panes[i].text : L"");
    }
    for (UINT id : kStatusBitmapIds)
        LoadStatusBitmap(id);
    m_statusBar.EnablePaneDoubleClick();
    return true;
}

HBITMAP CMainFrame::LoadStatusBitmap(UINT id) {
    for (size_t i = 0; i < kStatusBitmapIds.size(); ++i)
        if (kStatusBitmapIds[i] == id) {
            if (!m_statusBitmaps[i])
                m_statusBitmaps[i] = ::LoadBitmapW(nullptr, MAKEINTRESOURCE(id));
            return m_statusBitmaps[i];
        }
    return nullptr;
}

HBITMAP CMainFrame::StatusBitmap(UINT id) const {
    for (size_t i = 0; i < kStatusBitmapIds.size(); ++i)
        if (kStatusBitmapIds[i] == id)
            return m_statusBitmaps[i];
    return nullptr;
}

bool CMainFrame::CreatePanes() {
    constexpr DWORD kLeft = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT | CBRS_FLOAT_MULTI;
    constexpr DWORD kBottom =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BOTTOM | CBRS_FLOAT_MULTI;
    if (!m_treePane.Create(StringOf(156), this, CRect(0, 0, 100, 200), TRUE, kTreePaneId, kLeft)) {
        Trace("Fehler beim Erstellen des Systembaumfensters.\n");
        return false;
    }
    if (!m_favouritesPane.Create(StringOf(159), this, CRect(0, 0, 100, 200), TRUE, kFavouritesPaneId, kLeft)) {
        Trace("Fehler beim Erstellen der  Modul-Favoriten.\n");
        return false;
    }
    m_treePane.AttachFavouritesPane(&m_favouritesPane);
    if (!m_outputWnd.Create(StringOf(157), this, CRect(0, 0, 200, 100), TRUE, COutputWnd::kPaneId, kBottom)) {
        Trace("Fehler beim Erstellen des Ausgabefensters.\n");
        return false;
    }
    g_outputWindowReady = true;
    PrWin::InstallOutputHandler([this](PrWin::Category category, PrWin::Style style, const wchar_t* text) {
        OutputHandler(category, style, text);
    });
    if (!m_manualControl.Create(StringOf(160), this, CRect(0, 0, 200, 100), TRUE, CManualControlWnd::kPaneId,
                                kBottom)) {
        Trace("Fehler beim Erstellen des Manuelle-Steuerungs-Fensters.\n");
        return false;
    }
    SetPaneIcons();
    return true;
}

void CMainFrame::SetPaneIcons() {
    struct PaneIcon {
        CDockablePane* pane;
        UINT icon;
    };
    const PaneIcon icons[] = {{&m_favouritesPane, 310},
                              {&m_treePane, m_hiColorIcons ? 164u : 163u},
                              {&m_outputWnd, m_hiColorIcons ? 166u : 165u},
                              {&m_manualControl, 315}};
    // The icons are this library's resources.
    static const int anchor = 0;
    const HINSTANCE module = platform::ModuleFromAddress(&anchor);
    for (const PaneIcon& entry : icons)
        if (HICON icon =
                static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCE(entry.icon), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0)))
            entry.pane->SetIcon(icon, FALSE);
}

void CMainFrame::OutputHandler(PrWin::Category category, PrWin::Style style, const wchar_t* text) {
    if (g_echoToStdErr && text)
        std::fputs(platform::ToUtf8(CString(text)).c_str(), stderr);
    if (g_outputWindowReady) {
        m_outputWnd.PostText(category, style, text);
        return;
    }
    const int level = static_cast<int>(style) & 0x3F;
    if (level < 1)
        return;
    AfxMessageBox(text ? text : L"", MB_OK | (level <= 3 ? MB_ICONINFORMATION : MB_ICONSTOP));
}

void CMainFrame::OnClose() {
    if (m_closing)
        m_closing();
    CMDIFrameWnd::OnClose();
}

BOOL CMainFrame::DestroyWindow() {
    if (m_treeManager) {
        m_treeManager->DoCommand(mcAblaufsteuerKommando, 7, nullptr, nullptr);
        m_treePane.AttachModuleTree(nullptr);
    }
    PrWin::UninstallOutputHandler();
    g_outputWindowReady = false;
    g_mainWindow = nullptr;
    if (m_outputWnd.m_hWnd) {
        m_outputWnd.GetLogfileDialog().CheckNewFile();
        m_outputWnd.SaveTimestampSettings();
    }
    return CMDIFrameWnd::DestroyWindow();
}

void CMainFrame::SetSeaBase(CSeaBase* seaBase) {
    m_seaBase = seaBase;
    m_outputWnd.GetLogfileDialog().SetSeaBase(seaBase);
}

void CMainFrame::AttachModuleTree(CSeaBase* seaBase, CModuleTreeManager* treeManager) {
    m_seaBase = seaBase;
    m_treeManager = treeManager;
    CLogfileDialog& logfile = m_outputWnd.GetLogfileDialog();
    if (logfile.NewFileAtRestart())
        logfile.StartNewFiles();
    m_treePane.AttachModuleTree(treeManager);
    m_preferences.Attach(seaBase, treeManager ? treeManager->CommandDispatcher() : nullptr);
    SetTestState(treeManager ? 1 : 0);
    if (seaBase) {
        UpdateUserLevel();
        m_insertCandidate->Init(treeManager);
        if (CResourceSea* configuration = CSeaBase::ConfigurationSea())
            m_userCommands.Load(*configuration, L"UserCommandMap");
        int useBoxSerial = 0;
        if (CResourceSea* application = CSeaBase::ApplicationSea())
            application->LookupInt(lookup::read, L"LogFile-UseVyrBoxSerial", useBoxSerial);
        if (useBoxSerial != 0 && m_outputWnd.m_hWnd)
            m_outputWnd.ActivateTab(1);
        return;
    }
    if (m_userLevelDialog->IsOpen())
        m_userLevelDialog->CloseDialog();
    m_userCommands.Clear();
}

void CMainFrame::UpdateUserLevel() {
    if (!m_seaBase)
        return;
    const int level = CUserLevelDialog::CurrentLevel(CSeaBase::ApplicationSea());
    if (level == m_userLevel)
        return;
    m_userLevel = level;
    CUserLevelDialog::MarkPasswordsUsed();
    m_favouritesPane.RefreshList(level, false);
    m_treePane.RefreshTree(level);
    if (m_manualControl.m_hWnd)
        m_manualControl.EnableWindow(level >= 1);
}

void CMainFrame::OnLanguageChanged() {
    Clavis::ReloadElementNames();
    QuarnStrings::ReloadElementNames();
    m_treePane.SetWindowText(StringOf(156));
    m_favouritesPane.SetWindowText(StringOf(159));
    m_outputWnd.SetWindowText(StringOf(157));
    m_manualControl.SetWindowText(StringOf(160));
    m_toolBar.SetWindowText(StringOf(124));
    m_outputWnd.UpdateTabNames();
    m_manualControl.SetButtonTexts();
    if (CMenu* menu = GetMenu()) {
        CMenu fresh;
        if (fresh.LoadMenu(kFrameResource)) {
            DropItemsOfOtherLanguages(fresh.GetSafeHmenu());
            ::SetMenu(m_hWnd, fresh.Detach());
            menu->DestroyMenu();
            EnableWindowsDialog(kWindowsDialogCommand, kWindowsDialogText, TRUE);
        }
    }
    RecalcLayout();
}

void CMainFrame::ShowWindowsDialog() {
    CMFCWindowsManagerDialog dialog(this);
    m_runModal(dialog);
}

void CMainFrame::SaveFavourites() {
    m_favouritesPane.LookupFavorites(2);
    m_outputWnd.GetLogfileDialog().CheckNewFile();
}

bool CMainFrame::BackupPreferenceFiles(const wchar_t* folder) { return m_preferences.BackupFiles(folder); }

bool CMainFrame::RestorePreferenceFiles(const wchar_t* folder) { return m_preferences.RestoreFiles(folder); }

void CMainFrame::SelectSkin(UINT id) {
    CWaitCursor wait;
    m_appLook = id;
    ApplySkin();
    RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ERASE);
    WriteProfileInt(kLookEntry, static_cast<int>(id));
}

// Ids outside the ten keep the Office 2007 look in its current colour style.
void CMainFrame::ApplySkin() {
    using platform::ui::Office2007Style;
    using platform::ui::VisualLook;
    switch (m_appLook) {
    case 210: platform::ui::SetVisualLook(VisualLook::Windows2000); return;
    case 211: platform::ui::SetVisualLook(VisualLook::OfficeXP); return;
    case 212: platform::ui::SetVisualLook(VisualLook::WindowsXP); return;
    case 213: platform::ui::SetVisualLook(VisualLook::Office2003); break;
    case 214: platform::ui::SetVisualLook(VisualLook::VisualStudio2005); break;
    case kDefaultSkin: platform::ui::SetVisualLook(VisualLook::VisualStudio2008); break;
    default:
        // Office 2007 in one of its colour styles; any other identifier keeps the current one.
        switch (m_appLook) {
        case 215: platform::ui::SetOffice2007Style(Office2007Style::Blue); break;
        case 216: platform::ui::SetOffice2007Style(Office2007Style::Black); break;
        case 217: platform::ui::SetOffice2007Style(Office2007Style::Silver); break;
        case 218: platform::ui::SetOffice2007Style(Office2007Style::Aqua); break;
        default: break;
        }
        platform::ui::SetVisualLook(VisualLook::Office2007);
        break;
    }
    // The looks from Office 2003 on set smart docking again.
    CDockingManager::SetDockingMode(DT_SMART);
}
