#include "dialog-toolkit/ui/ColorButton.h"

#include "dialog-toolkit/ui/CursorOver.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"

// ---- Colours ----

CColorControl::CColorControl()
    : m_colors{0x000000,
               0xFFFFFF,
               RGB(255, 0, 0),
               RGB(0, 255, 0),
               RGB(255, 255, 0),
               RGB(0, 0, 255),
               RGB(128, 128, 128),
               RGB(192, 192, 192),
               GetSysColor(COLOR_BTNTEXT),
               GetSysColor(COLOR_GRAYTEXT),
               GetSysColor(COLOR_BTNFACE),
               GetSysColor(COLOR_WINDOW)},
      m_fg(m_colors[buttonText]), m_bg(m_colors[buttonFace]), m_disabledFg(m_colors[grey]),
      m_disabledBg(m_colors[buttonFace]), m_hotFg(m_colors[buttonText]), m_hotBg(m_colors[buttonFace]) {
    MakeHotPen();
}

CColorControl::CColorControl(const CColorControl& other) { *this = other; }

CColorControl& CColorControl::operator=(const CColorControl& other) {
    if (this == &other)
        return *this;
    std::copy(std::begin(other.m_colors), std::end(other.m_colors), std::begin(m_colors));
    m_fg = other.m_fg;
    m_bg = other.m_bg;
    m_disabledFg = other.m_disabledFg;
    m_disabledBg = other.m_disabledBg;
    m_hotFg = other.m_hotFg;
    m_hotBg = other.m_hotBg;
    m_timerId = other.m_timerId;
    m_rolloverDelay = other.m_rolloverDelay;
    m_hot = other.m_hot;
    MakeHotPen();
    return *this;
}

CColorControl::~CColorControl() = default;

void CColorControl::MakeHotPen() {
    auto pen = std::make_unique<CPen>();
    pen->CreatePen(PS_SOLID, 0, m_hotFg);
    m_hotPen = std::move(pen);
}

unsigned long CColorControl::RgbColor(Color_e color) const {
    const int index = static_cast<int>(color);
    return index >= 0 && index < 12 ? m_colors[index] : 0;
}

void CColorControl::SetColors(unsigned long text, unsigned long background, unsigned long hotText,
                              unsigned long hotBackground) {
    m_fg = text;
    m_bg = background;
    SetHotFgColor(hotText);
    SetHotBgColor(hotBackground);
}

void CColorControl::SetColors(Color_e text, Color_e background, Color_e hotText, Color_e hotBackground) {
    SetColors(RgbColor(text), RgbColor(background), RgbColor(hotText), RgbColor(hotBackground));
}

void CColorControl::SetDisabledColors(unsigned long text, unsigned long background) {
    m_disabledFg = text;
    m_disabledBg = background;
}

void CColorControl::SetHotFgColor(unsigned long color) {
    if (color == m_hotFg)
        return;
    m_hotFg = color;
    MakeHotPen();
}

void CColorControl::SetHotBgColor(unsigned long color) {
    if (color != m_hotBg)
        m_hotBg = color;
}

// ---- Button ----

IMPLEMENT_DYNAMIC(CColorButton, CButton)

BEGIN_MESSAGE_MAP(CColorButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
END_MESSAGE_MAP()

void CColorButton::ResetColors() {
    m_fg = m_hotFg = RgbColor(buttonText);
    m_bg = m_hotBg = RgbColor(buttonFace);
    m_disabledFg = RgbColor(grey);
    m_disabledBg = RgbColor(buttonFace);
    MakeHotPen();
}

void CColorButton::SetIcons(HICON normal, HICON disabled, int size) {
    m_icon = normal;
    if (IsWindow())
        SetIcon(normal);
    m_disabledIcon = disabled;
    m_iconSize = size;
}

void CColorButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    if (m_icon)
        SetIcon(m_icon);
}

void CColorButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    if (!dc)
        return;
    CRect rect(drawItem->rcItem);
    const bool pushed = (drawItem->itemState & ODS_SELECTED) != 0;
    const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0;
    if (m_drawFrame)
        dc->DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    if (m_drawHoverFrame && m_hot) {
        CPen* previous = dc->SelectObject(m_hotPen.get());
        dc->Rectangle(&rect);
        dc->SelectObject(previous);
    }
    rect.DeflateRect(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));

    const COLORREF background = disabled ? m_disabledBg : m_hot ? m_hotBg : m_bg;
    if (m_drawFrame || background != GetSysColor(COLOR_BTNFACE))
        dc->FillSolidRect(&rect, background);

    const CPoint centre = rect.CenterPoint();
    if (HICON icon = GetIcon()) {
        const HICON shown = disabled && m_disabledIcon ? m_disabledIcon : icon;
        ::DrawIconEx(drawItem->hDC, centre.x - m_iconSize / 2, centre.y - m_iconSize / 2, shown, m_iconSize, m_iconSize,
                     0, nullptr, DI_NORMAL);
    }

    CString caption;
    GetWindowText(caption);
    if (caption.IsEmpty())
        return;
    const CSize extent = dc->GetTextExtent(caption);
    CPoint origin(centre.x - extent.cx / 2, centre.y - extent.cy / 2);
    if (pushed)
        origin.Offset(1, 1);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF previousColor = dc->GetTextColor();
    if (disabled) {
        dc->SetTextColor(m_disabledFg);
        dc->DrawState(origin, extent, caption, DSS_DISABLED, TRUE, 0, static_cast<CBrush*>(nullptr));
    } else {
        dc->SetTextColor(m_hot ? m_hotFg : m_fg);
        dc->TextOut(origin.x, origin.y, caption);
    }
    dc->SetBkMode(previousMode);
    dc->SetTextColor(previousColor);
}

void CColorButton::OnMouseMove(UINT flags, CPoint point) {
    if (!m_hot) {
        m_hot = true;
        Invalidate();
        SetTimer(m_timerId, m_rolloverDelay, nullptr);
    }
    CButton::OnMouseMove(flags, point);
}

void CColorButton::OnTimer(UINT_PTR id) {
    if (id == m_timerId) {
        if (!CursorOverClient(*this)) {
            m_hot = false;
            KillTimer(m_timerId);
            Invalidate();
        }
    }
    CButton::OnTimer(id);
}
