#include "dialog-toolkit/ui/SmallControls.h"

#include "dialog-toolkit/ui/FacettaLibrary.h"
#include "dialog-toolkit/ui/FacettaResources.h"
#include "dialog-toolkit/ui/ItemDataBox.h"
#include "dialog-toolkit/ui/internal/TextWidth.h"

#include "platform/ui/ColorLuma.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ToolTip.h"

#include <algorithm>
#include <cwchar>

// ---- CFreeIconButton ----

IMPLEMENT_DYNAMIC(CFreeIconButton, CButton)

CFreeIconButton::CFreeIconButton() : m_icon(::LoadIcon(FacettaInstance(), MAKEINTRESOURCE(IDI_FACETTA_SETTINGS))) {}

void CFreeIconButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    ModifyStyle(0, BS_OWNERDRAW | BS_BITMAP | BS_FLAT);
}

void CFreeIconButton::DrawItem(LPDRAWITEMSTRUCT draw) {
    if (!draw)
        return;
    CDC* dc = CDC::FromHandle(draw->hDC);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawIcon(0, 0, m_icon);
}

// ---- CLevelSliderCtrl ----

IMPLEMENT_DYNAMIC(CLevelSliderCtrl, CSliderCtrl)

BEGIN_MESSAGE_MAP(CLevelSliderCtrl, CSliderCtrl)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr int kRaise = 500;
constexpr int kLower = -333;
constexpr int kChannelInset = 8;
constexpr int kChannelHalf = 2;
constexpr int kThumbHalf = 5;

void SetVertex(TRIVERTEX& vertex, COLORREF colour) {
    vertex.Red = static_cast<COLOR16>(GetRValue(colour) << 8);
    vertex.Green = static_cast<COLOR16>(GetGValue(colour) << 8);
    vertex.Blue = static_cast<COLOR16>(GetBValue(colour) << 8);
    vertex.Alpha = 0;
}

}  // namespace

CLevelSliderCtrl::CLevelSliderCtrl() : m_main(RGB(180, 180, 200)), m_second(::GetSysColor(COLOR_BTNFACE)) {
    InitStandardColors();
}

void CLevelSliderCtrl::InitStandardColors() {
    SetMainColor(m_main);
    SetSecondColor(m_second);
}

void CLevelSliderCtrl::SetMainColor(COLORREF colour) {
    m_main = colour;
    m_mainLight = ColorAdjustLuma(colour, kRaise, TRUE);
    m_mainDark = ColorAdjustLuma(colour, kLower, TRUE);
    m_mainBrush.DeleteObject();
    m_mainBrush.CreateSolidBrush(colour);
    m_mainLightBrush.DeleteObject();
    m_mainLightBrush.CreateSolidBrush(m_mainLight);
    SetVertex(m_vertices[0], m_mainLight);
    SetVertex(m_vertices[1], m_mainDark);
}

void CLevelSliderCtrl::SetSecondColor(COLORREF colour) {
    m_second = colour;
    m_secondLight = ColorAdjustLuma(colour, kRaise, TRUE);
    m_secondDark = ColorAdjustLuma(colour, kLower, TRUE);
    m_secondBrush.DeleteObject();
    m_secondBrush.CreateSolidBrush(colour);
    SetVertex(m_vertices[2], m_secondLight);
    SetVertex(m_vertices[3], m_secondDark);
}

double CLevelSliderCtrl::Fraction() const {
    const int low = GetRangeMin();
    const int high = GetRangeMax();
    return high > low ? static_cast<double>(GetPos() - low) / (high - low) : 0.0;
}

CRect CLevelSliderCtrl::ChannelRect() const {
    CRect client;
    GetClientRect(&client);
    if (Vertical())
        return CRect(client.CenterPoint().x - kChannelHalf, client.top + kChannelInset,
                     client.CenterPoint().x + kChannelHalf, client.bottom - kChannelInset);
    return CRect(client.left + kChannelInset, client.CenterPoint().y - kChannelHalf, client.right - kChannelInset,
                 client.CenterPoint().y + kChannelHalf);
}

CRect CLevelSliderCtrl::ThumbRect() const {
    CRect client;
    GetClientRect(&client);
    const CRect channel = ChannelRect();
    if (Vertical()) {
        const int y = channel.top + static_cast<int>(channel.Height() * Fraction());
        return CRect(client.left + 2, y - kThumbHalf, client.right - 2, y + kThumbHalf);
    }
    const int x = channel.left + static_cast<int>(channel.Width() * Fraction());
    return CRect(x - kThumbHalf, client.top + 2, x + kThumbHalf, client.bottom - 2);
}

void CLevelSliderCtrl::DrawChannel(CDC* dc, const CRect& given) {
    const bool vertical = Vertical();
    CRect channel = given;
    if (vertical)
        channel.InflateRect(given.Width() - 1, 0);
    else
        channel.InflateRect(0, given.Height() - 1);
    const double f = Fraction();
    CRect first = channel;
    CRect second = channel;
    if (vertical) {
        first.top = channel.top + static_cast<int>(channel.Height() * f);
        second.bottom = channel.top + static_cast<int>(channel.Height() * f);
    } else {
        first.right = channel.left + static_cast<int>(channel.Width() * f);
        second.left = channel.left + static_cast<int>(channel.Width() * f);
    }
    const ULONG mode = vertical ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V;
    auto part = [&](const CRect& rect, int firstVertex, COLORREF dark, COLORREF light) {
        if (rect.IsRectEmpty())
            return;
        TRIVERTEX vertices[2] = {m_vertices[firstVertex], m_vertices[firstVertex + 1]};
        vertices[0].x = rect.left;
        vertices[0].y = rect.top;
        vertices[1].x = rect.right;
        vertices[1].y = rect.bottom;
        GRADIENT_RECT mesh{0, 1};
        dc->GradientFill(vertices, 2, &mesh, 1, mode);
        dc->Draw3dRect(&rect, dark, light);
    };
    part(first, 0, m_mainDark, m_mainLight);
    part(second, 2, m_secondDark, m_secondLight);
}

void CLevelSliderCtrl::DrawThumb(CDC* dc, const CRect& given, bool selected) {
    const int saved = dc->SaveDC();
    CRect thumb = given;
    if (Vertical())
        thumb.DeflateRect(1, 0);
    else
        thumb.DeflateRect(0, 1);
    CPen pen(PS_SOLID, 1, m_mainDark);
    dc->SelectObject(&pen);
    dc->SelectObject(selected ? &m_mainLightBrush : &m_mainBrush);
    dc->RoundRect(thumb.left, thumb.top, thumb.right, thumb.bottom, 2, 2);
    dc->RestoreDC(saved);
}

void CLevelSliderCtrl::OnPaint() {
    // The platform's slider offers no custom drawing of its parts: the whole control is drawn
    // here, the channel first, then the thumb.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    DrawChannel(&dc, ChannelRect());
    DrawThumb(&dc, ThumbRect(), m_thumbHot || m_thumbHeld);
}

void CLevelSliderCtrl::SetThumbState(bool hot, bool held) {
    if (hot == m_thumbHot && held == m_thumbHeld)
        return;
    m_thumbHot = hot;
    m_thumbHeld = held;
    Invalidate(FALSE);
}

void CLevelSliderCtrl::OnMouseMove(UINT flags, CPoint point) {
    CSliderCtrl::OnMouseMove(flags, point);
    SetThumbState(ThumbRect().PtInRect(point) != FALSE, m_thumbHeld && (flags & MK_LBUTTON));
}

void CLevelSliderCtrl::OnMouseLeave() {
    CSliderCtrl::OnMouseLeave();
    SetThumbState(false, m_thumbHeld);
}

void CLevelSliderCtrl::OnLButtonDown(UINT flags, CPoint point) {
    const bool onThumb = ThumbRect().PtInRect(point) != FALSE;
    CSliderCtrl::OnLButtonDown(flags, point);
    SetThumbState(m_thumbHot, onThumb);
}

void CLevelSliderCtrl::OnLButtonUp(UINT flags, CPoint point) {
    CSliderCtrl::OnLButtonUp(flags, point);
    SetThumbState(ThumbRect().PtInRect(point) != FALSE, false);
}

// ---- CListBoxX ----

IMPLEMENT_DYNAMIC(CListBoxX, CListBox)

BEGIN_MESSAGE_MAP(CListBoxX, CListBox)
AFX_MSG_ENTRY(WM_NOTIFY, TTN_NEEDTEXTW, 0, 0xFFFFFFFF, AfxInvoke_NotifyRangeEx, BOOL(UINT, NMHDR*, LRESULT*),
              OnToolTipText)
END_MESSAGE_MAP()

int CListBoxX::AddItem(const wchar_t* text, int data) { return facetta::AddItem(*this, text, data); }

void CListBoxX::FillItems(const std::list<CString>& texts, int firstData, bool clear) {
    facetta::FillItems(*this, texts, firstData, clear);
}

void CListBoxX::FillItems(const std::map<int, CString>& items) { facetta::FillItems(*this, items); }

int CListBoxX::FindItemData(int data) const { return facetta::FindItemData(*this, data); }

int CListBoxX::SelectItemData(int data) { return facetta::SelectItemData(*this, data); }

int CListBoxX::GetSelectedItemData(int fallback) const { return facetta::GetSelectedItemData(*this, fallback); }

int CListBoxX::LbxZeileZumPunkt(CPoint point, BOOL& outside) const {
    return static_cast<int>(ItemFromPoint(point, outside));
}

CString CListBoxX::TipText(const CString& text) {
    if (text.GetLength() > 79)
        return L"..." + text.Right(76);
    return text;
}

void CListBoxX::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    EnableToolTips(TRUE);
}

INT_PTR CListBoxX::OnToolHitTest(CPoint point, TTTOOLINFOW* info) const {
    for (int i = std::max(GetTopIndex(), 0); i < GetCount(); ++i) {
        CRect rect;
        if (GetItemRect(i, &rect) == LB_ERR || !rect.PtInRect(point))
            continue;
        CString text;
        GetText(i, text);
        if (rect.Width() - 6 >= facetta::TextWidth(*const_cast<CListBoxX*>(this), text))
            return -1;
        if (info) {
            info->hwnd = m_hWnd;
            info->uId = static_cast<UINT_PTR>(i);
            info->rect = rect;
            info->uFlags |= TTF_CENTERTIP;
            info->lpszText = LPSTR_TEXTCALLBACK;
        }
        return i;
    }
    return -1;
}

BOOL CListBoxX::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    const int index = static_cast<int>(header->idFrom);
    if (index < 0 || index >= GetCount())
        return FALSE;
    CString text;
    GetText(index, text);
    const CString tip = TipText(text);
    std::wcsncpy(info->szText, tip.GetString(), 79);
    info->szText[79] = L'\0';
    info->lpszText = info->szText;
    *result = 0;
    return TRUE;
}
