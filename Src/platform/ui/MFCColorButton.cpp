/*
 * Shows a colour field on a button and opens the colour dialog on a click. The face, the dialog's
 * starting colour and the label all depend on m_automatic: while it is set, ShownColor gives the
 * automatic colour, and SetColor with a real colour ends that state. OnColorClicked stores the
 * choice before it lets the notification through, so the parent's handler can read it with
 * GetColor.
 */
#include "platform/ui/MFCColorButton.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMFCColorButton, CMFCButton)

BEGIN_MESSAGE_MAP(CMFCColorButton, CMFCButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnColorClicked)
END_MESSAGE_MAP()

void CMFCColorButton::SetColor(COLORREF color) {
    // The test comes before the mask, because -1 masked to 24 bits would be plain white. m_color
    // keeps its last value while the button is automatic.
    m_automatic = color == static_cast<COLORREF>(-1);
    if (!m_automatic)
        m_color = color & 0xFFFFFF;
    if (m_hWnd)
        Invalidate();
}

// This only sets the look of the automatic state; SetColor(-1) is what puts the button into it.
void CMFCColorButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable) {
    m_automaticLabel = lpszLabel ? lpszLabel : L"";
    m_automaticColor = colorAutomatic & 0xFFFFFF;
    m_automaticEnabled = bEnable != FALSE;
    if (m_hWnd)
        Invalidate();
}

void CMFCColorButton::EnableOtherButton(LPCTSTR lpszLabel, BOOL, BOOL bEnable) {
    m_otherLabel = lpszLabel ? lpszLabel : L"";
    m_otherEnabled = bEnable != FALSE;
}

void CMFCColorButton::SetPalette(CPalette* pPalette) {
    // The colours are copied, so the palette need not outlive the call. A null or empty palette
    // just clears the list.
    m_palette.clear();
    if (!pPalette || !pPalette->GetSafeHandle())
        return;
    const int count = pPalette->GetEntryCount();
    std::vector<PALETTEENTRY> entries(static_cast<size_t>(std::max(0, count)));
    if (count > 0)
        pPalette->GetPaletteEntries(0, static_cast<UINT>(count), entries.data());
    for (const PALETTEENTRY& e : entries)
        m_palette.push_back(RGB(e.peRed, e.peGreen, e.peBlue));
}

BOOL CMFCColorButton::OnColorClicked(UINT) {
    COLORREF custom[16];
    // The dialog takes exactly 16 custom colours: with 20 palette entries the last 4 are not
    // offered, with 5 the other 11 slots are white.
    for (int i = 0; i < 16; ++i)
        custom[i] = i < static_cast<int>(m_palette.size()) ? m_palette[static_cast<size_t>(i)] : RGB(255, 255, 255);
    CColorDialog dialog(ShownColor(), CC_RGBINIT | CC_FULLOPEN, GetParent());
    dialog.m_cc.lpCustColors = custom;
    if (dialog.DoModal() != IDOK)
        return TRUE;  // nothing chosen: the parent hears nothing
    SetColor(dialog.GetColor());
    return FALSE;
}

void CMFCColorButton::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rect(item->rcItem);
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(rect, ::GetSysColor(COLOR_BTNFACE));
    dc->DrawEdge(rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    rect.DeflateRect(4, 4);
    // The colour field, framed; the automatic colour carries its label.
    dc->FillSolidRect(rect, ShownColor());
    dc->FrameRect(rect, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))));
    if (m_automatic && !m_automaticLabel.IsEmpty()) {
        dc->SetBkMode(TRANSPARENT);
        const COLORREF c = m_automaticColor;
        // The weights add up to 1000, so the limit is a brightness of 128. Pure red gives 76245
        // and gets white text; pure green gives 149685 and gets black.
        const bool dark = GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 < 128000;
        dc->SetTextColor(dark ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc->DrawText(m_automaticLabel, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}
