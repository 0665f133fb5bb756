#include "limit-editor/ui/KestrimFrame.h"

#include "limit-editor/ui/KestrimUiStrings.h"

#include "platform/core/LibraryStrings.h"
#include "platform/ui/DropFiles.h"
#include "platform/ui/WinApp.h"

#include <string>
#include <vector>

BEGIN_MESSAGE_MAP(CKestrimFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_MESSAGE(WM_DROPFILES, OnDropFilesMessage)
END_MESSAGE_MAP()

CKestrimFrame::CKestrimFrame(CKestrimApp& app) : m_app(app) {}

CKestrimFrame::~CKestrimFrame() {
    m_app.Document().SetPaneCall(nullptr);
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
    constexpr DWORD kTop = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP | CBRS_FLOAT_MULTI;
    constexpr DWORD kLeft = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT | CBRS_FLOAT_MULTI;
    if (!m_clavis.Create(platform::LoadLibraryString(kestrimui::kClavisCaption), this, CRect(0, 0, 900, 160), TRUE,
                         kClavisPaneId, kTop) ||
        !m_limitTable.Create(L"Limit Table", this, CRect(0, 0, 600, 300), TRUE, kLimitTablePaneId, kLeft))
        return -1;
    m_clavis.EnableDocking(CBRS_ALIGN_ANY);
    m_limitTable.EnableDocking(CBRS_ALIGN_ANY);
    DockPane(&m_clavis);
    DockPane(&m_limitTable);
    m_app.Document().SetPaneCall([this](const wchar_t* call, int argument) { OnPaneCall(call, argument); });
    InstallOutputHandler();
    DragAcceptFiles();
    RecalcLayout();
    return 0;
}

void CKestrimFrame::OnPaneCall(const wchar_t* call, int argument) {
    const std::wstring name = call;
    if (name == L"SyncLimitTable")
        ShowLimitTable(argument != 0, true);
    else if (name == L"RefreshLimitTable")
        ShowLimitTable(false, false);
}

void CKestrimFrame::ShowLimitTable(bool attach, bool mark) {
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

void CKestrimFrame::InstallOutputHandler() {
    PrWin::InstallOutputHandler([this](PrWin::Category category, PrWin::Style style, const wchar_t* text) {
        m_output.PostTextMessage(text, category, style);
    });
    m_handlerInstalled = true;
}

BOOL CKestrimFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr && nID == CLimTablePane::CmdRefresh) {
        m_limitTable.Refresh();
        return TRUE;
    }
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
