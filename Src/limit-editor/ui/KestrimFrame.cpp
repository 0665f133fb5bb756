#include "limit-editor/ui/KestrimFrame.h"

#include "platform/ui/WinApp.h"

BEGIN_MESSAGE_MAP(CKestrimFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CKestrimFrame::CKestrimFrame(CKestrimApp& app) : m_app(app) {}

CKestrimFrame::~CKestrimFrame() {
    if (m_handlerInstalled)
        PrWin::UninstallOutputHandler();
}

BOOL CKestrimFrame::CreateFrame() { return Create(nullptr, L"Kestrim", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)); }

int CKestrimFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    constexpr DWORD kBottom =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BOTTOM | CBRS_FLOAT_MULTI;
    if (!m_output.Create(L"Output", this, CRect(0, 0, 900, 460), TRUE, kOutputPaneId, kBottom))
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    m_output.EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_output);
    PrWin::InstallOutputHandler([this](PrWin::Category category, PrWin::Style style, const wchar_t* text) {
        m_output.PostTextMessage(text, category, style);
    });
    m_handlerInstalled = true;
    RecalcLayout();
    return 0;
}

BOOL CKestrimFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr && m_app.OnCommand(nID)) {
        if (m_app.ExitRequested())
            DestroyWindow();
        return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CKestrimFrame::OnClose() {
    if (!m_app.CanClose())
        return;
    CFrameWnd::OnClose();
}
