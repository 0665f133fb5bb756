// The static control (text, frames, icons, owner-drawn) over QLabel and QFrame, and CStatic.

#include "platform/ui/Controls.h"
#include "platform/ui/internal/ControlHelpers.h"
#include "platform/ui/internal/GdiObjects.h"

#include <QFrame>
#include <QLabel>

namespace platform::ui {
namespace {

class StaticPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }
    DWORD Kind() const { return Style() & SS_TYPEMASK; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD kind = static_cast<DWORD>(cs.style) & SS_TYPEMASK;
        if (kind == SS_ETCHEDHORZ || kind == SS_ETCHEDVERT || kind == SS_ETCHEDFRAME ||
            (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME)) {
            auto* frame = new QFrame(parent);
            frame->setFrameShape(kind == SS_ETCHEDHORZ   ? QFrame::HLine
                                 : kind == SS_ETCHEDVERT ? QFrame::VLine
                                                         : QFrame::Box);
            frame->setFrameShadow(kind >= SS_ETCHEDHORZ ? QFrame::Sunken : QFrame::Plain);
            if (kind >= SS_BLACKRECT && kind <= SS_WHITERECT) {
                frame->setFrameShape(QFrame::NoFrame);
                frame->setAutoFillBackground(true);
                QPalette palette = frame->palette();
                palette.setColor(QPalette::Window, ToQColor(GetSysColor(kind == SS_BLACKRECT  ? COLOR_3DDKSHADOW
                                                                        : kind == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                                                              : COLOR_BTNHIGHLIGHT)));
                frame->setPalette(palette);
            }
            return frame;
        }
        m_label = new QLabel(parent);
        ApplyText(ToQString(cs.lpszName));
        return m_label;
    }

    void ApplyStyle(DWORD style) override {
        LetHitsThrough(*this, style);
        if (!m_label)
            return;
        const DWORD kind = style & SS_TYPEMASK;
        Qt::Alignment align = kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        align |= (style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        m_label->setAlignment(align);
        m_label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
        m_label->setFrameShape((style & SS_SUNKEN) ? QFrame::Panel : QFrame::NoFrame);
        m_label->setFrameShadow(QFrame::Sunken);
    }

    void ApplyText(const QString& text) override {
        if (m_label)
            m_label->setText((Style() & SS_NOPREFIX) ? text : WithoutMnemonics(text));
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case WM_PAINT:
            if (Kind() == SS_BITMAP)
                return DrawBitmap();
            return Kind() == SS_OWNERDRAW &&
                   DrawByOwner(*this, ODT_STATIC, m_widget && !m_widget->isEnabled() ? ODS_DISABLED : 0);
        case STM_SETICON:
        case STM_SETIMAGE: {
            *result = m_image;
            m_image = message == STM_SETICON ? static_cast<LPARAM>(wParam) : lParam;
            const bool icon = message == STM_SETICON || wParam == IMAGE_ICON;
            if (m_label && icon)
                m_label->setPixmap(IconOfHandle(reinterpret_cast<HICON>(m_image)).pixmap(m_label->size()));
            if (!icon && Kind() == SS_BITMAP)
                BitmapChanged();
            return true;
        }
        case STM_GETICON:
        case STM_GETIMAGE: *result = m_image; return true;
        case WM_GETDLGCODE: *result = DLGC_STATIC; return true;
        case WM_NCHITTEST: *result = StaticHitTest(Style()); return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            m_defaultReached = true;
            if (Style() & SS_NOTIFY) {
                NotifyParentCommand(m_hwnd, message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
                *result = 0;
                // Handled here: the click must not also reach the parent.
                m_defaultReached = false;
            }
            return true;
        default: return false;
        }
    }

    QImage Bitmap() const {
        const auto bitmap = LookupAs<GdiBitmap>(reinterpret_cast<const void*>(m_image), OBJ_BITMAP);
        return bitmap ? bitmap->image : QImage();
    }

    // As on Windows, a bitmap control takes the bitmap's size unless it centres the bitmap.
    void BitmapChanged() {
        const QImage image = Bitmap();
        if (!image.isNull() && !(Style() & SS_CENTERIMAGE))
            ::SetWindowPos(m_hwnd, nullptr, 0, 0, image.width(), image.height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(m_hwnd, nullptr, TRUE);
    }

    // The background, then the bitmap in its own size: at the top left, or centred.
    bool DrawBitmap() {
        PAINTSTRUCT ps{};
        const HDC dc = ::BeginPaint(m_hwnd, &ps);
        const QImage image = Bitmap();
        if (!image.isNull()) {
            RECT client{};
            ::GetClientRect(m_hwnd, &client);
            const bool centred = (Style() & SS_CENTERIMAGE) != 0;
            const int left = centred ? (client.right - image.width()) / 2 : 0;
            const int top = centred ? (client.bottom - image.height()) / 2 : 0;
            DrawImageOnDc(dc, image, RECT{left, top, left + image.width(), top + image.height()}, false);
        }
        ::EndPaint(m_hwnd, &ps);
        return true;
    }

    QPointer<QLabel> m_label;
    LPARAM m_image = 0;
};

const bool g_staticRegistered = [] {
    RegisterControlClass(WC_STATIC, &MakePeer<StaticPeer>, &MakeAutoDelete<CStatic>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CStatic, CWnd)

using namespace platform::ui::control;

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}
HICON CStatic::SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(SEND(STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SEND(STM_GETICON, 0, 0)); }

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return message == WM_DRAWITEM ? DrawItemOf(*this, lParam, pResult)
                                  : CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
