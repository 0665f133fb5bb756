#include "limit-editor/ui/KestrimFrame.h"

#include "platform/ui/DropFiles.h"
#include "platform/ui/WinApp.h"

#include <vector>

BEGIN_MESSAGE_MAP(CKestrimFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_MESSAGE(WM_DROPFILES, OnDropFilesMessage)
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
    InstallOutputHandler();
    DragAcceptFiles();
    RecalcLayout();
    return 0;
}

void CKestrimFrame::InstallOutputHandler() {
    PrWin::InstallOutputHandler([this](PrWin::Category category, PrWin::Style style, const wchar_t* text) {
        m_output.PostTextMessage(text, category, style);
    });
    m_handlerInstalled = true;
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
    CFrameWnd::OnClose();
}

LRESULT CKestrimFrame::OnDropFilesMessage(WPARAM wParam, LPARAM) {
    auto drop = reinterpret_cast<HDROP>(wParam);
    std::vector<CString> names;
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::vector<wchar_t> name(DragQueryFile(drop, i, nullptr, 0) + 1, L'\0');
        DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size()));
        names.emplace_back(name.data());
    }
    DragFinish(drop);
    ActivateFrame();
    m_app.DropFiles(names);
    return 0;
}
