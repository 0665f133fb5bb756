#pragma once
// The limit editor's plain frame: a window holding the output pane, into which every report of
// the program goes (from any thread, through the pane's queue). It routes the commands of the
// application and the document to the engine, takes dropped files, and asks the document before
// it closes.

#include "limit-editor/KestrimApp.h"
#include "limit-editor/ui/OutputWnd.h"

#include "platform/ui/FrameWnd.h"

#include "limit-editor/ui/KestrimUiExport.h"

class KESTRIMUI_EXPORT CKestrimFrame : public CFrameWnd {
public:
    static constexpr UINT kOutputPaneId = 150;

    explicit CKestrimFrame(CKestrimApp& app);
    ~CKestrimFrame() override;

    BOOL CreateFrame();
    COutputWnd& OutputWindow() { return m_output; }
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
    void InstallOutputHandler();

    bool m_handlerInstalled = false;
    bool m_closing = false;
};
