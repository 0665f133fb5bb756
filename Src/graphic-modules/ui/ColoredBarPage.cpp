/*
 * Edits a coloured bar through the page's own copies of its range and preset colours, which reach
 * the bar only on Apply, whereas a move of the slider changes the bar's value at once. Fill loads
 * the copies, DoDataExchange carries the range as text, and ReadRange turns that text into m_min
 * and m_max. The slider knows only positions from 0 to 100, so what a position means depends on
 * m_min and m_max, and the range has to be read before a value is derived from it.
 */
#include "graphic-modules/ui/ColoredBarPage.h"

#include "graphic-modules/OrbelleStrings.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

#include <cmath>

namespace {

// The id shared by labels and group boxes, which the page never looks up.
constexpr UINT kBarLabel = 0xFFFF;
constexpr DWORD kBarEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kBarSwatch = BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE;
using BP = CGColoredBarPP;

// The swatches have to keep consecutive ids from IdFirstColour: the page finds a colour's index as
// id minus IdFirstColour.
const DialogTemplate kBarTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41027),
    L"Microsoft Sans Serif",
    8,
    {
        {TRACKBAR_CLASS, BP::IdSlider, L"", TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP | WS_VISIBLE, 7, 8, 216, 20},
        {WC_STATIC, kBarLabel, MAKEINTRESOURCEW(41028), WS_VISIBLE, 7, 38, 24, 10},
        {WC_EDIT, BP::IdMin, L"", kBarEdit, 34, 36, 60, 12},
        {WC_STATIC, kBarLabel, MAKEINTRESOURCEW(41029), WS_VISIBLE, 110, 38, 24, 10},
        {WC_EDIT, BP::IdMax, L"", kBarEdit, 137, 36, 60, 12},
        {WC_BUTTON, kBarLabel, MAKEINTRESOURCEW(41030), BS_GROUPBOX | WS_VISIBLE, 7, 58, 216, 40},
        {WC_BUTTON, BP::IdFirstColour, MAKEINTRESOURCEW(41015), kBarSwatch, 14, 72, 36, 16},
        {WC_BUTTON, BP::IdFirstColour + 1, MAKEINTRESOURCEW(41031), kBarSwatch, 55, 72, 36, 16},
        {WC_BUTTON, BP::IdFirstColour + 2, MAKEINTRESOURCEW(41032), kBarSwatch, 96, 72, 36, 16},
        {WC_BUTTON, BP::IdFirstColour + 3, MAKEINTRESOURCEW(41033), kBarSwatch, 137, 72, 36, 16},
        {WC_BUTTON, BP::IdFirstColour + 4, MAKEINTRESOURCEW(41034), kBarSwatch, 178, 72, 36, 16},
    }};
const platform::ui::DialogTemplateRegistration g_barTemplate(BP::kTemplateId, kBarTemplate);

}  // namespace

CGColoredBarPP::CGColoredBarPP(CGColoredBar& bar) : CElementPage(kTemplateId), m_bar(bar) { Fill(); }

// The constructor calls this before there is a window, so the controls are touched only once a
// handle exists.
void CGColoredBarPP::Fill() {
    m_min = m_bar.Minimum();
    m_max = m_bar.Maximum();
    m_minText = PageNumberText(m_min);
    m_maxText = PageNumberText(m_max);
    for (int i = 0; i < CGColoredBar::kPresetColours; ++i)
        m_colours[i] = m_bar.PresetColor(i);
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        Invalidate();
    }
}

BOOL CGColoredBarPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IdSlider))) {
        slider->SetRange(0, 100, TRUE);
        double const span = m_bar.Maximum() - m_bar.Minimum();
        // A value of 45 in a range from 20 to 70 gives 100 * 25 / 50, the position 50. An empty or
        // reversed range gives 0, and so does a share that is not finite, which could not be
        // converted to int.
        double const share = span > 0.0 ? 100.0 * (m_bar.BarValue() - m_bar.Minimum()) / span : 0.0;
        slider->SetPos(std::isfinite(share) ? static_cast<int>(share) : 0);
    }
    return result;
}

void CGColoredBarPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdMin, m_minText);
    DDX_Text(pDX, IdMax, m_maxText);
}

// Both texts are parsed into locals first, so a failure leaves m_min and m_max as they were, never
// half updated. The order of the two numbers is not checked here but by the callers.
bool CGColoredBarPP::ReadRange() {
    double min = 0.0, max = 0.0;
    if (!ParsePageNumber(m_minText, min) || !ParsePageNumber(m_maxText, max))
        return false;
    m_min = min;
    m_max = max;
    return true;
}

BOOL CGColoredBarPP::OnKillActive() {
    if (!CElementPage::OnKillActive())
        return FALSE;
    // Equal limits are refused too, 5 and 5 for example. Fill reloads everything from the bar, so
    // colours chosen but not yet applied are dropped together with the typed range.
    if (!ReadRange() || !(m_max > m_min)) {
        Fill();
        AfxMessageBox(OrbelleLoadString(orbelle_text::MinBelowMax), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void CGColoredBarPP::ValueFromSlider() {
    auto const* slider = static_cast<CSliderCtrl*>(GetDlgItem(IdSlider));
    if (slider == nullptr)
        return;
    // Position 25 in a range from 20 to 70 gives 25 * 50 / 100 + 20 = 32.5. The range is the one
    // last loaded or parsed, not text still being typed.
    m_bar.SetBarValue(static_cast<double>(slider->GetPos()) * (m_max - m_min) / 100.0 + m_min);
}

BOOL CGColoredBarPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= IdFirstColour && id < IdFirstColour + CGColoredBar::kPresetColours) {
        // A reference into the page's copy: the chosen colour shows in the swatch, but the bar
        // gets it only in OnApply.
        COLORREF& colour = m_colours[id - IdFirstColour];
        CColorDialog dialog(colour, CC_FULLOPEN, this);
        if (dialog.DoModal() == IDOK) {
            colour = dialog.GetColor();
            SetModified(TRUE);
            Invalidate();
        }
        return TRUE;
    }
    return CElementPage::OnCommand(wParam, lParam);
}

LRESULT CGColoredBarPP::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    int const id = static_cast<int>(wParam);
    if (message == WM_DRAWITEM && lParam != 0 && id >= IdFirstColour &&
        id < IdFirstColour + CGColoredBar::kPresetColours) {
        auto const* draw = reinterpret_cast<DRAWITEMSTRUCT const*>(lParam);
        CDC* dc = CDC::FromHandle(draw->hDC);
        CRect rect = draw->rcItem;
        dc->FillSolidRect(&rect, m_colours[id - IdFirstColour]);
        dc->DrawEdge(&rect, (draw->itemState & ODS_SELECTED) != 0 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        return TRUE;
    }
    // For a trackbar lParam is its window handle; it is 0 when the message comes from a window's
    // own scroll bar.
    if (message == WM_HSCROLL && lParam != 0) {
        if (CWnd* slider = GetDlgItem(IdSlider);
            slider != nullptr && slider->m_hWnd == reinterpret_cast<HWND>(lParam)) {
            ValueFromSlider();
            return 0;
        }
    }
    return CElementPage::WindowProc(message, wParam, lParam);
}

BOOL CGColoredBarPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // Without a window the texts loaded by Fill are used. The bar has the last word on the range:
    // 0 from SetRange counts as a refusal, and then no colour is set either.
    if (!ReadRange() || m_bar.SetRange(m_min, m_max) == 0) {
        Fill();
        AfxMessageBox(OrbelleLoadString(orbelle_text::MinBelowMax), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    for (int i = 0; i < CGColoredBar::kPresetColours; ++i)
        m_bar.SetPresetColor(i, m_colours[i]);
    m_bar.Invalidate(1);
    m_bar.LookupParams(lookup::write);
    // The slider has not moved, but its position now stands for another value: at 50 the bar goes
    // from 50 to 100 when the range grows from 0..100 to 0..200.
    ValueFromSlider();
    return CElementPage::OnApply();
}

// Takes back the range and the colours on the page. A value already set with the slider stays in
// the bar.
void CGColoredBarPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
