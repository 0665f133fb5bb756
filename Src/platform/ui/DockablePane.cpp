// Docking panes with a caption (CDockablePane).

#include "platform/ui/Frame.h"
#include "platform/ui/internal/FramePeers.h"

#include <QLabel>

namespace platform::ui {
namespace {

class PanePeer : public InsetPeer {
public:
    using InsetPeer::InsetPeer;
    QLabel* Caption() const { return m_caption; }

protected:
    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        QWidget* frame = WndPeer::MakeWidget(parent, cs);
        m_caption = new QLabel(frame);
        m_caption->setText(ToQString(cs.lpszName));
        m_caption->setAutoFillBackground(true);
        m_caption->setContentsMargins(4, 2, 4, 2);
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_INACTIVECAPTION)));
        palette.setColor(QPalette::WindowText, ToQColor(GetSysColor(COLOR_INACTIVECAPTIONTEXT)));
        m_caption->setPalette(palette);
        return frame;
    }
    int TopInset() const override { return m_caption ? m_caption->sizeHint().height() : 0; }
    void LayoutChrome(int width) override {
        if (m_caption)
            m_caption->setGeometry(0, 0, width, TopInset());
    }
    void ApplyText(const QString& text) override {
        if (m_caption)
            m_caption->setText(text);
    }
    COLORREF Background() const override { return GetSysColor(COLOR_BTNFACE); }

private:
    QLabel* m_caption = nullptr;
};

const bool g_dockablePaneRegistered = [] {
    RegisterControlClass(kPaneClass, &MakePeer<PanePeer>, nullptr);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CDockablePane, CBasePane)

BEGIN_MESSAGE_MAP(CDockablePane, CBasePane)
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDockablePane::CDockablePane() = default;
CDockablePane::~CDockablePane() = default;

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
                           DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle, CCreateContext*) {
    const CRect area(rect);
    return Create(lpszCaption, pParentWnd, CSize(area.Width(), area.Height()), bHasGripper, nID, dwStyle, dwTabbedStyle,
                  dwControlBarStyle);
}

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, CSize sizeDefault, BOOL, UINT nID, DWORD dwStyle,
                           DWORD, DWORD dwControlBarStyle) {
    if (!pParentWnd)
        return FALSE;
    m_sizeDefault = sizeDefault;
    m_dwControlBarStyle = dwControlBarStyle;
    m_dwStyle = dwStyle & CBRS_ALL;
    if (!(m_dwStyle & CBRS_ALIGN_ANY))
        m_dwStyle |= CBRS_ALIGN_LEFT;
    const DWORD windowStyle = (dwStyle & 0xFFFF0000 & ~CBRS_GRIPPER) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, platform::ui::kPaneClass, lpszCaption, windowStyle,
                        CRect(0, 0, sizeDefault.cx, sizeDefault.cy), pParentWnd, nID))
        return FALSE;
    JoinDockSite();
    return TRUE;
}

void CDockablePane::ShowPane(BOOL bShow, BOOL, BOOL bActivate) {
    ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    if (bShow && bActivate)
        SetFocus();
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
}

BOOL CDockablePane::IsVisible() const { return IsWindowVisible(); }

CSize CDockablePane::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = m_sizeDefault;
    if (bStretch && m_pDockSite) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        if (bHorz)
            size.cx = client.Width();
        else
            size.cy = client.Height();
    }
    return size;
}

int CDockablePane::GetCaptionHeight() const {
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    return window.Height() - client.Height();
}

void CDockablePane::OnSize(UINT, int, int) { AdjustLayout(); }

void CDockablePane::OnContextMenu(CWnd*, CPoint) {}
