/*
 * Creates a child frame around a single view or a splitter grid and reports its end to a user
 * object. Both creation methods store their mode first and then go through `Starten`, whose
 * `Create` call runs `OnCreateClient` before it returns. `OnDestroy` later tells the user.
 */
#include "result-views/StandaloneFrame.h"

#include "platform/ui/Document.h"

IMPLEMENT_DYNCREATE(CStandaloneFrameWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CStandaloneFrameWnd, CMDIChildWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStandaloneFrameWnd::CStandaloneFrameWnd() = default;

CStandaloneFrameWnd::~CStandaloneFrameWnd() = default;

// The frame keeps a bare pointer, so the user must outlive the frame or be replaced by null here
// first.
void CStandaloneFrameWnd::BitteUmNachricht(CStandaloneFrameUser* user) {
    m_pUser = user;
    if (m_pUser)
        m_pUser->FrameLebtSetzen();
}

bool CStandaloneFrameWnd::Starten(const CString& title, DWORD style, CRuntimeClass* viewClass) {
    m_name = title;
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    if (!Create(nullptr, title, style, rectDefault, nullptr, &context))
        return false;
    // Without a document, the frame itself has to send the views their initial update; TRUE also
    // makes it visible.
    InitialUpdateFrame(nullptr, TRUE);
    if (m_pUser)
        m_pUser->FrameLebtSetzen();
    return true;
}

BOOL CStandaloneFrameWnd::Erzeugen(const CString& title, CRuntimeClass* viewClass, DWORD style) {
    m_split = false;
    return Starten(title, style, viewClass);
}

// The grid has to be stored before `Starten`, because `OnCreateClient` reads it during window
// creation. `classes` must hold rows * columns entries; the pointers are copied, so the caller's
// array may go afterwards.
BOOL CStandaloneFrameWnd::SplitFrameErzeugen(const CString& title, int rows, int columns, CRuntimeClass** classes) {
    m_split = true;
    m_rows = rows;
    m_columns = columns;
    m_classes.assign(classes, classes + rows * columns);
    return Starten(title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, nullptr);
}

BOOL CStandaloneFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    if (!m_split)
        return CMDIChildWnd::OnCreateClient(lpcs, pContext);
    if (!m_wndSplitter.CreateStatic(this, m_rows, m_columns))
        return FALSE;
    // Row by row: in a grid of 2 rows and 3 columns, row 1, column 2 takes entry 1 * 3 + 2 = 5.
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            if (!m_wndSplitter.CreateView(row, column, m_classes[static_cast<size_t>(row * m_columns + column)],
                                          CSize(m_initialPaneWidth, m_initialPaneHeight), pContext))
                return FALSE;
    return TRUE;
}

CView* CStandaloneFrameWnd::GetSplitPane(int row, int column) const {
    if (!m_split || row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    return dynamic_cast<CView*>(m_wndSplitter.GetPane(row, column));
}

void CStandaloneFrameWnd::OnDestroy() {
    // The flag check skips a user whose frame already counts as gone.
    if (m_pUser && m_pUser->FrameLebt())
        m_pUser->BeiFrameAbleben();
    CMDIChildWnd::OnDestroy();
}
