#pragma once
// CMainFrame: the viewer's main window. It carries menu 128, the toolbar and the layout and
// rapport bar in a rebar, the status bar,
// hands the commands to the engine, shows the engine's title, takes the suite's reports through
// a queue drained on its own thread (output window, message boxes), hands dropped files to the
// engine and refuses to close while the user keeps a running rapport.

#include "presentation/engine/RevoraraduzoEngine.h"
#include "presentation/engine/RevoraraduzoOutput.h"

#include "dialog-toolkit/ui/FensterManager.h"

#include "result-views/ui/PrWinOutputDialog.h"

#include "presentation/ui/PresentationDialogBar.h"

#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/ReBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"

#include <functional>
#include <memory>

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    // Posted when the report queue turns from empty to not empty.
    static constexpr unsigned kOutputQueued = WM_APP + 0x157;
    // Posted once the start is done when the program renders a page: runs the rendering hook.
    static constexpr unsigned kRendern = WM_APP + 0x1570;
    // Dropped paths longer than this are refused.
    static constexpr unsigned kLongestDroppedPath = 260;

    explicit CMainFrame(CRevoraraduzoEngine& engine);
    ~CMainFrame() override;
    // The window with menu 128 and accelerator table 128.
    BOOL Erstellen(CString const& title, RECT const& rect = rectDefault);
    CToolBar& Symbolleiste() { return m_toolBar; }
    CStatusBar& Statusleiste() { return m_statusBar; }
    CReBar& Rebar() { return m_reBar; }
    CPresentationDialogBar& Leiste() { return m_bar; }
    // The bar's lists filled by the presentation (codes 49 and 59), the first entry chosen; the
    // limits button from the presentation's mode (code 31 "Get"); the rapport button and list.
    // Nothing without a presentation.
    void LayoutListeFuellen();
    void RapportListeFuellen();
    void GrenzenKnopfAktualisieren();
    void RapportKnopfSetzen(bool running);
    // The engine's hooks for the bar: lists, limits button, rapport button.
    void LeistenHooks(CRevoraraduzoEngine::FrameHooks& hooks);
    // The write-protection dialog is shown through this (modal by default); true after OK with
    // the locks as the user left them.
    using SperrenZeigen =
        std::function<bool(CRevoraraduzoEngine::SperrenAnsicht const&, CRevoraraduzoEngine::Sperren&)>;
    void SetSperrenZeigen(SperrenZeigen show) { m_sperrenZeigen = std::move(show); }
    void SetRendern(std::function<void()> render) { m_rendern = std::move(render); }
    // The emergency exit ends the process through this (std::_Exit by default).
    void SetSofortBeenden(void (*end)(int)) { m_end = end; }

    bool AusgabeFensterOffen() const { return m_output.IsOpen(); }
    CPrWinOutputDialog& AusgabeFenster() { return m_output; }
    // The window text from the engine's title.
    void TitelZeigen();
    // Every queued report to the output window (main thread); the number taken.
    int AusgabenAbholen();
    // The main window's position manager "Mainframe": a new one reads the position from the
    // project's preference sea (single-monitor mode from the registry, preferred 100, 100, 700,
    // 500); the one in place computes and stores it there as the window closes.
    void PositionLesen();
    void PositionSpeichern();
    void AllePositionenSpeichern();
    CFensterManager* FensterManager() const { return m_windowManager.get(); }
    BOOL DestroyWindow() override;
    // The main window of the process while it stands, for any thread (null before and after).
    static HWND MainWindowHandle();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnClose();
    LRESULT OnOutputQueued(WPARAM, LPARAM);
    LRESULT OnRendern(WPARAM, LPARAM);
    LRESULT OnDropFilesMessage(WPARAM wParam, LPARAM);
    // The engine's commands, and their menu state.
    BOOL OnKommando(UINT id);
    void OnUpdateKommando(CCmdUI* ui);
    void OnLetzteDatei(UINT id);
    void OnUpdateLetzteDatei(CCmdUI* ui);
    void OnAusgabeFenster();
    void OnUpdateAusgabeFenster(CCmdUI* ui);
    void OnHauptmonitor();
    void OnNotausgang();
    void OnInfo();
    void OnSchreibschutz();
    void OnSprache();
    void OnUpdateErgebnisdatenbank(CCmdUI* ui);
    // The bar's controls.
    void OnAlleLayoutsOeffnen();
    void OnLayoutGewaehlt();
    void OnSeiteWischen();
    void OnAlleSeitenWischen();
    void OnAlleLayoutsSchliessen();
    void OnRapportStarten();
    void OnRapportEinstellungen();
    void OnGrenzenWechseln();
    DECLARE_MESSAGE_MAP()

private:
    CRevoraraduzoEngine& m_engine;
    CPrWinOutputDialog m_output;
    std::unique_ptr<CRevoraraduzoOutput> m_queue;
    std::unique_ptr<CFensterManager> m_windowManager;
    CString m_ersterName;
    bool m_nameGemerkt = false;
    CToolBar m_toolBar;
    CStatusBar m_statusBar;
    CReBar m_reBar;
    CPresentationDialogBar m_bar;
    void (*m_end)(int);
    SperrenZeigen m_sperrenZeigen;
    std::function<void()> m_rendern;
};
