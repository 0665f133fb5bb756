#pragma once
// The limit editor's plain frame: a window holding the output pane, into which every report of
// the program goes (from any thread, through the pane's queue), the clavis selection pane and the
// limit table pane, which show what the document asks for. It routes the commands of the
// application and the document to the engine, takes dropped files, and asks the document before
// it closes.

#include "limit-editor/KestrimApp.h"
#include "limit-editor/ui/ClavisPane.h"
#include "limit-editor/ui/LimTablePane.h"
#include "limit-editor/ui/OutputWnd.h"

#include "platform/ui/FrameWnd.h"

#include "limit-editor/ui/KestrimUiExport.h"

class KESTRIMUI_EXPORT CKestrimFrame : public CFrameWnd {
public:
    static constexpr UINT kOutputPaneId = 150;
    static constexpr UINT kClavisPaneId = 151;
    static constexpr UINT kLimitTablePaneId = 152;

    explicit CKestrimFrame(CKestrimApp& app);
    ~CKestrimFrame() override;

    BOOL CreateFrame();
    COutputWnd& OutputWindow() { return m_output; }
    CClavisPane& ClavisPane() { return m_clavis; }
    CLimTablePane& LimitTable() { return m_limitTable; }
    // The document's calls to the panes.
    void OnPaneCall(const wchar_t* call, int argument);
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Set while the frame closes; a refused close clears it again.
    bool Closing() const { return m_closing; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    LRESULT OnDropFilesMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CKestrimApp& m_app;
    COutputWnd m_output;
    CClavisPane m_clavis;
    CLimTablePane m_limitTable;
    void InstallOutputHandler();
    // Fills the clavis pane (attach), marks the document's keys (mark) and shows the checked keys
    // in the limit table.
    void ShowLimitTable(bool attach, bool mark);

    bool m_handlerInstalled = false;
    bool m_closing = false;
};
