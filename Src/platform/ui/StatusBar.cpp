// The status bar (CStatusBar): panes of text over a strip of labels.

#include "platform/ui/Frame.h"
#include "platform/ui/internal/FramePeers.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace platform::ui {
namespace {

class StatusBarPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

    void SetPanes(const std::vector<CStatusBar::Pane>& panes) {
        QWidget* widget = Widget();
        if (!widget)
            return;
        while (m_labels.size() > panes.size()) {
            delete m_labels.back().data();
            m_labels.pop_back();
        }
        while (m_labels.size() < panes.size()) {
            auto* label = new QLabel(widget);
            label->setContentsMargins(3, 1, 3, 1);
            label->show();
            m_labels.emplace_back(label);
        }
        m_panes = panes;
        for (size_t i = 0; i < panes.size(); ++i) {
            QLabel* label = m_labels[i].data();
            label->setText(WithoutMnemonics(ToQString(panes[i].text)));
            label->setFrameStyle((panes[i].style & SBPS_NOBORDERS) ? QFrame::NoFrame
                                 : (panes[i].style & SBPS_POPOUT)  ? int(QFrame::Panel | QFrame::Raised)
                                                                   : int(QFrame::Panel | QFrame::Sunken));
            label->setEnabled(!(panes[i].style & SBPS_DISABLED));
        }
        LayoutPanes();
    }
    QRect PaneRect(size_t index) const {
        return index < m_labels.size() && m_labels[index] ? m_labels[index]->geometry() : QRect();
    }
    int TextWidth(const CString& text) const {
        return m_widget ? m_widget->fontMetrics().horizontalAdvance(WithoutMnemonics(ToQString(text))) : 0;
    }
    int Height() const { return m_widget ? m_widget->fontMetrics().height() + 8 : 20; }
    void LayoutFrame() override {
        WndPeer::LayoutFrame();
        LayoutPanes();
    }

protected:
    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW&) override { return new QWidget(parent); }
    bool NativePaint() const override { return true; }
    COLORREF Background() const override { return GetSysColor(COLOR_BTNFACE); }

private:
    // Fixed panes keep their widths from the right; the stretching pane takes what is left.
    void LayoutPanes() {
        QWidget* widget = Widget();
        if (!widget || m_labels.size() != m_panes.size())
            return;
        const int height = widget->height();
        int fixed = 0;
        int stretching = 0;
        for (const CStatusBar::Pane& pane : m_panes) {
            if (pane.style & SBPS_STRETCH)
                ++stretching;
            else
                fixed += pane.width + kGap;
        }
        const int spare = std::max(0, widget->width() - fixed - stretching * kGap);
        int x = 0;
        for (size_t i = 0; i < m_panes.size(); ++i) {
            const bool stretch = (m_panes[i].style & SBPS_STRETCH) != 0;
            const int width = stretch ? spare / std::max(stretching, 1) : m_panes[i].width;
            m_labels[i]->setGeometry(x, 2, width, std::max(0, height - 4));
            x += width + kGap;
        }
    }
    static constexpr int kGap = 2;
    std::vector<QPointer<QLabel>> m_labels;
    std::vector<CStatusBar::Pane> m_panes;
};

const bool g_statusBarRegistered = [] {
    RegisterControlClass(L"msctls_statusbar32", &MakePeer<StatusBarPeer>, nullptr);
    return true;
}();

}  // namespace
}  // namespace platform::ui

using platform::ui::PeerAs;
using platform::ui::ResourceString;
using platform::ui::RunOnGuiThread;

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    return CreateBar(pParentWnd, L"msctls_statusbar32", dwCtrlStyle, dwStyle, nID);
}

void CStatusBar::SyncPanes() {
    auto* peer = PeerAs<platform::ui::StatusBarPeer>(m_hWnd);
    if (peer)
        RunOnGuiThread([&] { peer->SetPanes(m_panes); });
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    auto* peer = PeerAs<platform::ui::StatusBarPeer>(m_hWnd);
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.id = lpIDArray[i];
        if (pane.id != ID_SEPARATOR) {
            pane.text = ResourceString(pane.id);
            if (peer)
                RunOnGuiThread([&] { pane.width = peer->TextWidth(pane.text) + 8; });
        } else if (i == 0) {
            pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        }
        m_panes.push_back(pane);
    }
    SyncPanes();
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind)
            return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetPaneCount() ? m_panes[static_cast<size_t>(nIndex)].id : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    auto* peer = PeerAs<platform::ui::StatusBarPeer>(m_hWnd);
    if (peer && nIndex >= 0)
        RunOnGuiThread([&] { *lpRect = platform::ui::FromQRect(peer->PaneRect(static_cast<size_t>(nIndex))); });
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL) {
    if (nIndex < 0 || nIndex >= GetPaneCount())
        return FALSE;
    // An unchanged text leaves the bar as it is: no layout, no repaint.
    const CString text = lpszNewText ? lpszNewText : L"";
    if (m_panes[static_cast<size_t>(nIndex)].text == text)
        return TRUE;
    m_panes[static_cast<size_t>(nIndex)].text = text;
    SyncPanes();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
    return nIndex >= 0 && nIndex < GetPaneCount() ? m_panes[static_cast<size_t>(nIndex)].text : CString();
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetPaneCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.id = nID;
    pane.style = nStyle;
    pane.width = std::max(cxWidth, 0);
    SyncPanes();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || nIndex >= GetPaneCount()) {
        nID = 0, nStyle = 0, cxWidth = 0;
        return;
    }
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.width;
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetPaneCount() ? m_panes[static_cast<size_t>(nIndex)].style : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetPaneCount())
        return;
    if (m_panes[static_cast<size_t>(nIndex)].style == nStyle)
        return;
    m_panes[static_cast<size_t>(nIndex)].style = nStyle;
    SyncPanes();
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    auto* peer = PeerAs<platform::ui::StatusBarPeer>(m_hWnd);
    int height = 20;
    if (peer)
        RunOnGuiThread([&] { height = peer->Height(); });
    CSize size(0, height);
    if (bStretch && bHorz && m_pDockSite) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        size.cx = client.Width();
    }
    return size;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    // Indicator panes: a handler enables (shows) or disables them; no handler leaves them.
    class PaneCmdUI : public CCmdUI {
    public:
        explicit PaneCmdUI(CStatusBar& bar) : m_bar(bar) {}
        void Enable(BOOL bOn) override {
            m_bEnableChanged = TRUE;
            const UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex));
            m_bar.SetPaneStyle(static_cast<int>(m_nIndex), bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
        }
        void SetCheck(int nCheck) override {
            const UINT style = m_bar.GetPaneStyle(static_cast<int>(m_nIndex));
            m_bar.SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
        }
        void SetText(LPCTSTR text) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), text); }

    private:
        CStatusBar& m_bar;
    };
    PaneCmdUI state(*this);
    state.m_pOther = this;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].id == ID_SEPARATOR)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_panes[i].id;
        state.DoUpdate(pTarget, FALSE);
    }
}
