// The dialog bar (CDialogBar): a template's controls in a control bar.

#include "platform/ui/DialogBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Frame.h"
#include "platform/ui/internal/DialogControls.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/QtPeer.h"

#include "platform/ui/internal/FramePeers.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace platform::ui {
namespace {

// Tells the bar when the pointer enters or leaves one of its controls.
class DialogBarPointerWatch : public QObject {
public:
    DialogBarPointerWatch(QObject* parent, HWND bar) : QObject(parent), m_bar(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Enter && type != QEvent::MouseMove && type != QEvent::Leave)
            return false;
        auto* bar = dynamic_cast<CDialogBar*>(CWnd::FromHandlePermanent(m_bar));
        if (!bar)
            return false;
        const UINT id = type == QEvent::Leave ? 0 : watched->property("sonvaraControlId").toUInt();
        if (id != bar->FlyByControl())
            bar->ControlUnderPointer(id);
        return false;
    }

private:
    HWND m_bar;
};

}  // namespace
}  // namespace platform::ui

#include "platform/core/DynamicLibrary.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

CDialogBar::CDialogBar() = default;
CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCEW(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
    if (!pParentWnd || m_hWnd || !IS_INTRESOURCE(lpszTemplateName) || !platform::ui::EnsureApplication())
        return FALSE;
    const DialogTemplate* found =
        platform::ui::FindDialogTemplate(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName)));
    if (!found)
        return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    BOOL created = FALSE;
    platform::ui::RunOnGuiThread([&] {
        QFont font;
        HFONT fontHandle = platform::ui::TemplateFont(*found, &font);
        const SIZE units = platform::ui::BaseUnitsOf(font);
        m_sizeDefault = CSize(MulDiv(found->cx, units.cx, 4), MulDiv(found->cy, units.cy, 8));
        // A bar is a child of its frame; caption, frame and popup bits of the template do not apply.
        const DWORD style = (found->style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_THICKFRAME | WS_SYSMENU)) |
                            WS_CHILD | WS_CLIPSIBLINGS;
        if (!CWnd::CreateEx(0, WC_DIALOG, nullptr, style, 0, 0, m_sizeDefault.cx, m_sizeDefault.cy, pParentWnd->m_hWnd,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
            return;
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(fontHandle), FALSE);
        if (QWidget* widget = platform::ui::WidgetOf(m_hWnd))
            widget->setFont(font);
        if (!platform::ui::CreateTemplateControls(*this, *found, platform::ModuleFromAddress(found), fontHandle, font,
                                                  units)) {
            DestroyWindow();
            return;
        }
        created = TRUE;
    });
    if (!created)
        return FALSE;
    ShowWindow(SW_SHOWNOACTIVATE);
    ApplyControlTips();
    JoinDockSite();
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (!bStretch)
        return m_sizeDefault;
    CRect frame(0, 0, 0, 0);
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&frame);
    return bHorz ? CSize(std::max<int>(frame.Width(), m_sizeDefault.cx), m_sizeDefault.cy)
                 : CSize(m_sizeDefault.cx, std::max<int>(frame.Height(), m_sizeDefault.cy));
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    if (!m_hWnd || !pTarget)
        return;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_nID = static_cast<UINT>(child->GetDlgCtrlID());
        state.m_pOther = child;
        // Only push buttons are disabled for want of a handler; lists, texts and check boxes
        // keep their state unless a handler sets it.
        const bool pushButton = dynamic_cast<CButton*>(child) != nullptr &&
                                ((child->GetStyle() & BS_TYPEMASK) == BS_PUSHBUTTON ||
                                 (child->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) &&
                                !(child->GetStyle() & BS_PUSHLIKE);
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}

LRESULT CDialogBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        CWnd* owner = GetOwner();
        if (!owner)
            owner = GetParentFrame();
        return owner ? owner->SendMessage(message, wParam, lParam) : 0;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

void CDialogBar::SetPaneStyle(DWORD dwNewStyle) {
    CControlBar::SetPaneStyle(dwNewStyle);
    ApplyControlTips();
}

void CDialogBar::ApplyControlTips() {
    if (!m_hWnd)
        return;
    const bool tips = (m_dwStyle & CBRS_TOOLTIPS) != 0;
    platform::ui::RunOnGuiThread([&] {
        QWidget* barWidget = platform::ui::WidgetOf(m_hWnd);
        platform::ui::DialogBarPointerWatch* watch = nullptr;
        if (!m_watching && barWidget) {
            watch = new platform::ui::DialogBarPointerWatch(barWidget, m_hWnd);
            m_watching = true;
        }
        for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
            QWidget* widget = platform::ui::WidgetOf(child->m_hWnd);
            if (!widget)
                continue;
            const UINT id = static_cast<UINT>(child->GetDlgCtrlID());
            if (watch) {
                widget->setProperty("sonvaraControlId", id);
                widget->setMouseTracking(true);
                widget->installEventFilter(watch);
            }
            // Only the strings with a tool-tip part give one; other controls keep their own.
            const CString text = platform::ui::ResourceString(id);
            const int newline = text.Find(L'\n');
            if (newline >= 0)
                widget->setToolTip(tips ? platform::ui::ToQString(text.Mid(newline + 1)) : QString());
        }
    });
}

void CDialogBar::ControlUnderPointer(UINT id) {
    m_flyBy = id;
    if (!(m_dwStyle & CBRS_FLYBY))
        return;
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    const bool hasText = id != 0 && !platform::ui::ResourceString(id).IsEmpty();
    frame->SendMessage(WM_SETMESSAGESTRING, hasText ? id : AFX_IDS_IDLEMESSAGE);
}
