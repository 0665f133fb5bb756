/*
 * Builds the main window with its bars and routes menu, bar and window messages to the engine, the
 * presentation or the output window. Commands go through the message map to small handlers, which
 * fetch the presentation afresh and do nothing, or leave the decision to the engine, when there is
 * none. Reports take another path: they wait in m_queue, a posted kOutputQueued wakes the window's
 * thread, and AusgabenAbholen shows them. Closing has a fixed order: ask about a running rapport,
 * announce the shutdown, drain the queue, uninstall it, and store the position while the window
 * handle is still valid.
 */
#include "presentation/ui/MainFrm.h"

#include "presentation/engine/RevoraraduzoCommands.h"
#include "presentation/engine/RevoraraduzoEngine.h"
#include "presentation/ui/AboutDlg.h"
#include "presentation/ui/SperrenDialog.h"

#include "dialog-toolkit/ui/SprachauswahlDlg.h"
#include "module-framework/CommandDispatcher.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/RecentFileMenu.h"

#include <atomic>
#include <cstdlib>
#include <utility>

namespace {

// "<path>:\npath longer than 260 characters." of the window library's table.
constexpr UINT kPathTooLongText = 48070;

// Atomic because MainWindowHandle may be called from another thread while the window's thread sets
// or clears it.
std::atomic<HWND> g_mainWindow{nullptr};

// Clears the handle only if it is still the given window's, so a frame going away can't erase the
// handle of another one that has registered since.
void ForgetMainWindow(HWND window) {
    HWND expected = window;
    g_mainWindow.compare_exchange_strong(expected, nullptr);
}

}  // namespace

// In the map below, ON_COMMAND_EX handlers return whether the command was dealt with, while
// ON_COMMAND handlers end the routing by running. The range starting at kLetzteDatei spans seven
// ids, offsets 0 to 6. Commands without an update entry get their menu state from the framework,
// which enables an item that has a handler.
IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_MESSAGE(WM_DROPFILES, OnDropFilesMessage)
ON_MESSAGE(CMainFrame::kOutputQueued, OnOutputQueued)
ON_MESSAGE(CMainFrame::kRendern, OnRendern)
ON_COMMAND_EX(revoraraduzo::kNeubeginn, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kNeubeginn, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kArchivOeffnen, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kArchivOeffnen, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kArchivWechseln, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kArchivWechseln, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kOrdnerLaden, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kOrdnerLaden, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kAlleSeitenDrucken, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kAlleSeitenDrucken, OnUpdateKommando)
ON_COMMAND_RANGE(revoraraduzo::kLetzteDatei, revoraraduzo::kLetzteDatei + 6, OnLetzteDatei)
ON_UPDATE_COMMAND_UI(revoraraduzo::kLetzteDatei, OnUpdateLetzteDatei)
ON_COMMAND_EX(revoraraduzo::kSpeichern, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kSpeichern, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kProjektWechseln, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kProjektWechseln, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kFavoriten, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kFavoriten, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kDatenbankAssistent, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kDatenbankAssistent, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kDatenbankVerbindung, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kDatenbankVerbindung, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kSuchpfade, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kSuchpfade, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kInhaltsvergleich, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kInhaltsvergleich, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kGrenzkurvenEditor, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kGrenzkurvenEditor, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kArchivKleber, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kArchivKleber, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kSedimentfilter, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kSedimentfilter, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kDebugModus, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kDebugModus, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kBedienDialog, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kBedienDialog, OnUpdateKommando)
ON_COMMAND(revoraraduzo::kHauptmonitor, OnHauptmonitor)
ON_UPDATE_COMMAND_UI(revoraraduzo::kHauptmonitor, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kArchivstruktur, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kArchivstruktur, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kModulbaum, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kModulbaum, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kDatenbankSeite, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kDatenbankSeite, OnUpdateKommando)
// The project dialogs.
ON_COMMAND_EX(revoraraduzo::kNeuesProjekt, OnKommando)
ON_UPDATE_COMMAND_UI(revoraraduzo::kNeuesProjekt, OnUpdateKommando)
ON_COMMAND_EX(revoraraduzo::kProjektVerzeichnis, OnKommando)
ON_COMMAND_EX(revoraraduzo::kEinstellungen, OnKommando)
ON_COMMAND_EX(revoraraduzo::kDateitypen, OnKommando)
ON_COMMAND(revoraraduzo::kAusgabeFenster, OnAusgabeFenster)
ON_UPDATE_COMMAND_UI(revoraraduzo::kAusgabeFenster, OnUpdateAusgabeFenster)
ON_COMMAND(revoraraduzo::kNotausgang, OnNotausgang)
ON_COMMAND(revoraraduzo::kInfo, OnInfo)
ON_COMMAND(revoraraduzo::kSchreibschutz, OnSchreibschutz)
ON_COMMAND(revoraraduzo::kSprache, OnSprache)
ON_UPDATE_COMMAND_UI(revoraraduzo::kErgebnisdatenbank, OnUpdateErgebnisdatenbank)
ON_BN_CLICKED(CPresentationDialogBar::kOeffnen, OnAlleLayoutsOeffnen)
ON_CBN_SELCHANGE(CPresentationDialogBar::kLayouts, OnLayoutGewaehlt)
ON_BN_CLICKED(CPresentationDialogBar::kWischen, OnSeiteWischen)
ON_BN_CLICKED(CPresentationDialogBar::kAlleWischen, OnAlleSeitenWischen)
ON_BN_CLICKED(CPresentationDialogBar::kAlleSchliessen, OnAlleLayoutsSchliessen)
ON_BN_CLICKED(CPresentationDialogBar::kStarten, OnRapportStarten)
ON_BN_CLICKED(CPresentationDialogBar::kEinstellungen, OnRapportEinstellungen)
ON_BN_CLICKED(CPresentationDialogBar::kGrenzen, OnGrenzenWechseln)
END_MESSAGE_MAP()

CMainFrame::CMainFrame(CRevoraraduzoEngine& engine)
    : m_engine(engine), m_output(nullptr),
      m_windowManager(std::make_unique<CFensterManager>(L"Mainframe", CFensterManager::mainFrame)), m_end(&std::_Exit) {
}

// Create sends WM_CREATE before it returns, so OnCreate has already built the bars when the menu
// is trimmed; a failure there comes back here as FALSE.
BOOL CMainFrame::Erstellen(CString const& title, RECT const& rect) {
    if (!Create(nullptr, title, WS_OVERLAPPEDWINDOW, rect, nullptr, MAKEINTRESOURCE(128)))
        return FALSE;
    // The database tab's item stands in the German menu only.
    if (PRIMARYLANGID(GetThreadUILanguage()) != LANG_GERMAN)
        if (CMenu* menu = GetMenu())
            menu->RemoveMenu(revoraraduzo::kDatenbankSeite, MF_BYCOMMAND);
    LoadAccelTable(MAKEINTRESOURCE(128));
    return TRUE;
}

// The caption is put back only if TitelZeigen replaced it. The queue may already have been
// uninstalled by OnClose, so Uninstall has to bear a second call.
CMainFrame::~CMainFrame() {
    ForgetMainWindow(m_hWnd);
    if (m_nameGemerkt)
        platform::SetMessageBoxCaption(m_ersterName);
    if (m_queue)
        m_queue->Uninstall();
}

// A return of -1 at any step makes the creation of the window fail. The toolbar and the dialog bar
// come before the rebar because it takes them in as bands. The queue and the public handle come
// last, so neither reports nor other threads meet a half-built frame.
int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, 0x50002834, CRect(1, 1, 1, 1), 59392) || !m_toolBar.LoadToolBar(128)) {
        TRACE(L"Failed to create toolbar\n");
        return -1;
    }
    if (!m_bar.Create(this, CPresentationDialogBar::kTemplateId, 0x2000, 59397)) {
        TRACE(L"Failed to create dialogbar\n");
        return -1;
    }
    if (!m_reBar.Create(this, 0x2500, 0x56002800, 59396) || !m_reBar.AddBar(&m_toolBar, nullptr, nullptr, 160) ||
        !m_reBar.AddBar(&m_bar, nullptr, nullptr, 160)) {
        TRACE(L"Failed to create rebar\n");
        return -1;
    }
    // The separator is pane 0; kErgebnisdatenbank is pane 1, whose indicator text is blanked below
    // once the panes exist.
    static UINT const indicators[] = {ID_SEPARATOR, revoraraduzo::kErgebnisdatenbank, 0xE701, 0xE702, 0xE703};
    if (!m_statusBar.CreateEx(this, 0, 0x50008200, 59393) ||
        !m_statusBar.SetIndicators(indicators, static_cast<int>(std::size(indicators)))) {
        TRACE(L"Failed to create status bar\n");
        return -1;
    }
    m_statusBar.SetPaneText(1, L"");
    m_bar.SetBarStyle(m_bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
    // The limits button is not listed: its picture depends on the current mode and is set by
    // GrenzenKnopfAktualisieren. The rapport button gets its starting picture here and
    // RapportKnopfSetzen changes it later.
    static std::pair<UINT, UINT> const icons[] = {
        {CPresentationDialogBar::kOeffnen, CPresentationDialogBar::kSymbolOeffnen},
        {CPresentationDialogBar::kWischen, CPresentationDialogBar::kSymbolWischen},
        {CPresentationDialogBar::kAlleWischen, CPresentationDialogBar::kSymbolAlleWischen},
        {CPresentationDialogBar::kAlleSchliessen, CPresentationDialogBar::kSymbolAlleSchliessen},
        {CPresentationDialogBar::kStarten, CPresentationDialogBar::kSymbolRapport},
        {CPresentationDialogBar::kEinstellungen, CPresentationDialogBar::kSymbolEinstellungen}};
    // A control that is missing from the bar or is no button is passed over.
    for (auto const& [control, icon] : icons)
        if (auto* button = dynamic_cast<CButton*>(m_bar.GetDlgItem(static_cast<int>(control))))
            button->SetIcon(CPresentationDialogBar::Symbol(icon));
    // Reports of any thread wait in the queue; this window's thread shows them.
    m_queue = std::make_unique<CRevoraraduzoOutput>(this, kOutputQueued);
    // From here on reports can arrive, and the queue announces them to this window with
    // kOutputQueued.
    m_queue->Install();
    g_mainWindow = m_hWnd;
    return 0;
}

HWND CMainFrame::MainWindowHandle() { return g_mainWindow; }

// The monitor mode and the preferred rectangle are set before ReadMyPosition, which works on the
// manager they configure. With no stored value the default 1 turns single-monitor mode on; a value
// other than 1 turns it off. Before the window exists only the manager is prepared.
void CMainFrame::PositionLesen() {
    m_windowManager = std::make_unique<CFensterManager>(L"Mainframe", CFensterManager::mainFrame);
    CFensterManager::SetNurEinMonitor(
        CRevoraraduzoEngine::ProfileInt(L"ApplicationSettings", L"UseOnlyMainMontior", 1) == 1);
    m_windowManager->PreferedPosition(100, 100, 700, 500);
    if (m_hWnd != nullptr)
        m_windowManager->ReadMyPosition(this);
}

// Needs a live window to measure, so callers run it before the window is destroyed; with a null
// handle it returns without storing anything.
void CMainFrame::PositionSpeichern() {
    if (!m_windowManager || m_hWnd == nullptr)
        return;
    m_windowManager->SetNowExit(true);
    m_windowManager->CalcMyPosition(this);
    m_windowManager->SaveMyPosition();
}

void CMainFrame::AllePositionenSpeichern() {
    if (m_windowManager)
        m_windowManager->SaveAllPositions();
}

// Both calls use m_hWnd, so they come before the base class destroys the window.
BOOL CMainFrame::DestroyWindow() {
    ForgetMainWindow(m_hWnd);
    PositionSpeichern();
    return CMDIFrameWnd::DestroyWindow();
}

void CMainFrame::TitelZeigen() {
    // The title is the program's name: message boxes carry it as their caption; the name before
    // the first title comes back when the frame goes.
    if (!m_nameGemerkt) {
        // Done on the first call only: a later one would remember the frame's own title as the
        // name to restore.
        m_ersterName = platform::GetMessageBoxCaption();
        m_nameGemerkt = true;
    }
    // The caption is set even before the window exists; the window text has to wait for a handle.
    platform::SetMessageBoxCaption(m_engine.FensterTitel());
    if (m_hWnd != nullptr)
        SetWindowText(m_engine.FensterTitel());
}

// Runs the callback for the queued reports and returns the count from Drain, or 0 before OnCreate
// has made the queue. One report may show the window, close it and add text, in that order; a
// report that adds no text raises no message box either.
int CMainFrame::AusgabenAbholen() {
    if (!m_queue)
        return 0;
    return m_queue->Drain([this](PrWin::Category category, PrWin::Style style, CString const& text) {
        RevoraraduzoOutputAction const action = RevoraraduzoOutputActionOf(style);
        if (action.show)
            m_output.AufDenSchirm();
        if (action.close)
            m_output.FensterSchliessen();
        if (!action.add)
            return;
        // The output window gets the low six bits of the style only, for example 0x45 becomes
        // 0x05. The action was derived from the full style beforehand, so masking doesn't affect
        // it.
        m_output.TextAufnehmen(text, category, static_cast<PrWin::Style>(style & 0x3F));
        // The box runs its own message loop, so a posted kOutputQueued can enter AusgabenAbholen
        // again before this callback returns. The text is already in the output window by then.
        if (action.boxIcon != 0)
            ::AfxMessageBox(text, MB_OK | action.boxIcon);
    });
}

// One message can stand for many reports, as it is posted only when the queue stops being empty;
// hence the handler drains rather than taking a single report.
LRESULT CMainFrame::OnOutputQueued(WPARAM, LPARAM) {
    AusgabenAbholen();
    return 0;
}

LRESULT CMainFrame::OnRendern(WPARAM, LPARAM) {
    // The hook is moved out before it is called, so it runs once, a repeated message finds
    // nothing, and a new hook set from within the call is kept.
    if (m_rendern)
        std::exchange(m_rendern, {})();
    return 0;
}

// An answer of 6 leaves the window open and nothing has been changed yet. Without a presentation
// there is no question and no shutdown command.
void CMainFrame::OnClose() {
    RevoraraduzoPresentation* presentation = m_engine.Presentation();
    if (presentation != nullptr && presentation->RapportLaeuftAbbruchFragen() == 6)
        return;
    if (presentation != nullptr && presentation->Dispatcher() != nullptr)
        presentation->Dispatcher()->ProcessCommand(L"COM_MessageEx", 0, L"$Shutdown", L"");
    // Drained after the shutdown command, so reports queued in reply to it are still taken while
    // the queue is installed. The output window is closed afterwards because a drained report may
    // have opened it.
    AusgabenAbholen();
    m_output.FensterSchliessen();
    if (m_queue)
        m_queue->Uninstall();
    // The frame's close destroys the window without the DestroyWindow above: its place is kept here.
    PositionSpeichern();
    CMDIFrameWnd::OnClose();
}

// Copies the paths out of the drop handle, then hands them to the engine in one call. That call is
// made even if each path was refused, so the engine may get an empty list.
LRESULT CMainFrame::OnDropFilesMessage(WPARAM wParam, LPARAM) {
    auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<CString> paths;
    UINT const count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // With a null buffer the call returns the length without the terminator. A path of 8
        // characters therefore gets a buffer of 9, and the resize below cuts the terminator off
        // again.
        UINT const length = DragQueryFile(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFile(drop, i, path.data(), length + 1);
        path.resize(length);
        // A cut path would name another file: a longer one is refused.
        if (length <= kLongestDroppedPath)
            paths.emplace_back(path.c_str());
        else
            ::AfxMessageBox(platform::FormatLibraryString(kPathTooLongText, {path.c_str()}), MB_OK | MB_ICONERROR);
    }
    // Frees the drop handle, which must not be queried after this; the paths are copies by now.
    DragFinish(drop);
    m_engine.DateienAbgelegt(paths);
    return 0;
}

// TRUE ends the routing of the command; FALSE lets the framework offer it to further handlers.
BOOL CMainFrame::OnKommando(UINT id) { return m_engine.Kommando(id) ? TRUE : FALSE; }

// The engine is asked by command id each time the framework refreshes the item, so no menu state
// is kept in the frame.
void CMainFrame::OnUpdateKommando(CCmdUI* ui) {
    CRevoraraduzoEngine::KommandoZustand const state = m_engine.Zustand(ui->m_nID);
    ui->Enable(state.enabled ? TRUE : FALSE);
    ui->SetCheck(state.checked ? 1 : 0);
}

// Turns the command id into a list index: kLetzteDatei + 2 opens entry 2, counted from 0.
void CMainFrame::OnLetzteDatei(UINT id) {
    m_engine.LetzteDateiOeffnen(static_cast<int>(id - revoraraduzo::kLetzteDatei));
}

// Bound to the first id of the range only, so the helper gets the list together with that one menu
// item.
void CMainFrame::OnUpdateLetzteDatei(CCmdUI* ui) { platform::ui::UpdateRecentFileMenu(m_engine.ZuletztListe(), ui); }

// Toggles by the window's actual state, not a flag of its own, because drained reports also open
// and close the window. The check mark reads the same state.
void CMainFrame::OnAusgabeFenster() {
    if (m_output.IsOpen())
        m_output.FensterSchliessen();
    else
        m_output.AufDenSchirm();
}

void CMainFrame::OnUpdateAusgabeFenster(CCmdUI* ui) { ui->SetCheck(m_output.IsOpen() ? 1 : 0); }

// The window managers take the mode at once; it is stored for the next start.
void CMainFrame::OnHauptmonitor() {
    CFensterManager::SetNurEinMonitor(CRevoraraduzoEngine::NurHauptmonitorUmschalten());
}

// With the default std::_Exit neither destructors nor exit handlers run, so the window position
// isn't stored on this way out. The function pointer can be replaced through SetSofortBeenden.
void CMainFrame::OnNotausgang() {
    if (CRevoraraduzoEngine::NotausgangBestaetigt())
        m_end(0);
}

void CMainFrame::OnInfo() {
    CAboutDlg about(this);
    about.DoModal();
}

void CMainFrame::OnSchreibschutz() {
    CRevoraraduzoEngine::SperrenAnsicht const view = m_engine.SperrenDialogOeffnen();
    // A working copy: the hook edits it in place, the dialog's result overwrites it, and it
    // reaches the engine only after OK.
    CRevoraraduzoEngine::Sperren locks = view.sperren;
    bool ok = false;
    if (m_sperrenZeigen) {
        ok = m_sperrenZeigen(view, locks);
    } else {
        CSperrenDialog dialog(view, this);
        ok = dialog.DoModal() == IDOK;
        locks = dialog.Sperren();
    }
    if (ok)
        m_engine.SperrenDialogOk(locks);
}

// The language chosen is kept for the project; the presentation is told.
void CMainFrame::OnSprache() {
    // The dialog's own change flag decides, not the result of DoModal, so an unchanged choice
    // doesn't reach the engine.
    CSprachauswahlDlg dialog(m_engine.Sprache(), this);
    dialog.DoModal();
    if (dialog.SpracheGeaendert())
        m_engine.SpracheGewaehlt(dialog.SprachId());
}

// Belongs to status bar pane 1. The framework disables a pane without an update handler, and a
// disabled pane doesn't draw its text.
void CMainFrame::OnUpdateErgebnisdatenbank(CCmdUI* ui) { ui->Enable(TRUE); }

// The lambdas capture this, so the engine must not call them once the frame is gone.
void CMainFrame::LeistenHooks(CRevoraraduzoEngine::FrameHooks& hooks) {
    hooks.listenAktualisieren = [this] {
        LayoutListeFuellen();
        RapportListeFuellen();
    };
    hooks.grenzenKnopfAktualisieren = [this] { GrenzenKnopfAktualisieren(); };
    hooks.rapportKnopf = [this](bool running) { RapportKnopfSetzen(running); };
}

namespace {

// A list of the bar filled by the presentation with a code; the first entry chosen.
void BarListeFuellen(RevoraraduzoPresentation* presentation, CPresentationDialogBar& bar, UINT id, unsigned long code) {
    // Yields null if the control is missing or no combo box, and the list is then left alone.
    auto* list = dynamic_cast<CComboBox*>(bar.GetDlgItem(static_cast<int>(id)));
    if (presentation == nullptr || list == nullptr)
        return;
    presentation->ExternesKommando(code, list, L"", 0);
    // On an empty list this selects nothing, and the handlers see CB_ERR. Selecting from code
    // sends no CBN_SELCHANGE, so OnLayoutGewaehlt doesn't run and no page is opened by filling the
    // list.
    list->SetCurSel(0);
}

}  // namespace

void CMainFrame::LayoutListeFuellen() {
    BarListeFuellen(m_engine.Presentation(), m_bar, CPresentationDialogBar::kLayouts,
                    RevoraraduzoPresentation::kFillLayouts);
}

void CMainFrame::RapportListeFuellen() {
    BarListeFuellen(m_engine.Presentation(), m_bar, CPresentationDialogBar::kRapports,
                    RevoraraduzoPresentation::kFillRapports);
}

// Without a presentation the button keeps its last picture.
void CMainFrame::GrenzenKnopfAktualisieren() {
    if (m_engine.Presentation() != nullptr)
        m_bar.GrenzenSymbolSetzen(m_engine.GrenzenModus());
}

void CMainFrame::RapportKnopfSetzen(bool running) { m_bar.RapportSymbolSetzen(running); }

void CMainFrame::OnAlleLayoutsOeffnen() {
    if (RevoraraduzoPresentation* presentation = m_engine.Presentation())
        presentation->AlleLayoutsOeffnen();
}

// Shows the page whose pointer is stored as the item data of the chosen entry. The limits button
// is refreshed afterwards even if nothing was selected or the entry holds no page.
void CMainFrame::OnLayoutGewaehlt() {
    RevoraraduzoPresentation* presentation = m_engine.Presentation();
    auto* list = dynamic_cast<CComboBox*>(m_bar.GetDlgItem(static_cast<int>(CPresentationDialogBar::kLayouts)));
    if (presentation == nullptr || list == nullptr)
        return;
    int const chosen = list->GetCurSel();
    if (chosen != CB_ERR) {
        // GetItemDataPtr reports an error as -1 cast to a pointer, so a null test alone would let
        // that value through as a page.
        if (void* page = list->GetItemDataPtr(chosen); page != nullptr && page != reinterpret_cast<void*>(-1))
            presentation->LayoutSeiteZeigen(page);
    }
    GrenzenKnopfAktualisieren();
}

// Acts on the page chosen in the layout list, with the same tests for null and -1 as in
// OnLayoutGewaehlt, but leaves the limits button as it is.
void CMainFrame::OnSeiteWischen() {
    RevoraraduzoPresentation* presentation = m_engine.Presentation();
    auto* list = dynamic_cast<CComboBox*>(m_bar.GetDlgItem(static_cast<int>(CPresentationDialogBar::kLayouts)));
    if (presentation == nullptr || list == nullptr)
        return;
    int const chosen = list->GetCurSel();
    if (chosen == CB_ERR)
        return;
    if (void* page = list->GetItemDataPtr(chosen); page != nullptr && page != reinterpret_cast<void*>(-1))
        presentation->LayoutSeiteWischen(page);
}

void CMainFrame::OnAlleSeitenWischen() {
    if (RevoraraduzoPresentation* presentation = m_engine.Presentation())
        presentation->AlleSeitenWischen();
}

void CMainFrame::OnAlleLayoutsSchliessen() {
    if (RevoraraduzoPresentation* presentation = m_engine.Presentation())
        presentation->AlleLayoutsSchliessen();
}

void CMainFrame::OnRapportStarten() {
    auto* list = dynamic_cast<CComboBox*>(m_bar.GetDlgItem(static_cast<int>(CPresentationDialogBar::kRapports)));
    if (m_engine.Presentation() == nullptr || list == nullptr)
        return;
    int const chosen = list->GetCurSel();
    // Both stay empty when nothing is selected, which is how the engine learns that no entry was
    // chosen.
    void const* item = nullptr;
    CString name;
    if (chosen != CB_ERR) {
        item = list->GetItemDataPtr(chosen);
        list->GetLBText(chosen, name);
    }
    // The engine asks first whether a rapport runs, and starts nothing without a chosen entry.
    m_engine.RapportStarten(item, name);
}

// The dialog is shown before its rapport page is asked for, and the limits button is brought up to
// date first.
void CMainFrame::OnRapportEinstellungen() {
    RevoraraduzoPresentation* presentation = m_engine.Presentation();
    if (presentation == nullptr)
        return;
    GrenzenKnopfAktualisieren();
    presentation->DialogZeigen();
    presentation->ZeigeRapportSeite();
}

void CMainFrame::OnGrenzenWechseln() {
    if (m_engine.Presentation() == nullptr)
        return;
    // The engine switches the mode and returns the new one, which goes straight to the button
    // without a second query.
    m_bar.GrenzenSymbolSetzen(m_engine.GrenzenWechseln());
}
