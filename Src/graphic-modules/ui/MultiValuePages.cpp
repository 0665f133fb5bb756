/*
 * Edits the style and font of a multi-value display on two property pages. Each page works on its
 * own draft, filled from the display by Fill and moved to and from the controls by DoDataExchange;
 * the slider positions of the second page live in the controls alone. OnApply takes a fresh copy
 * of the display's style, overwrites the fields its page edits, and then sets, redraws and writes
 * it. The choice buttons do not switch by themselves, so both OnCommand methods move the check
 * mark through the shared helpers CheckOnly, CheckedOf and IndexOf.
 */
#include "graphic-modules/ui/MultiValuePages.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/ZahlenFormatDlg.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr UINT kMultiLabel = 0xFFFF;
constexpr DWORD kMultiEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kMultiCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// BS_RADIOBUTTON, unlike BS_AUTORADIOBUTTON, leaves the check mark to the page: without the
// CheckOnly calls in OnCommand a click would change nothing. BS_PUSHLIKE makes the button look
// pressed while it is checked.
constexpr DWORD kMultiRadio = BS_RADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE;
// BS_BITMAP shows a picture instead of the text; OnInitDialog supplies it through ShowBitmap.
constexpr DWORD kPictureRadio = kMultiRadio | BS_BITMAP;
constexpr DWORD kMultiButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kMultiSlider = TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP | WS_VISIBLE;
using MP = CGMultiValuePP;
using MP2 = CGMultiValuePP2;

// The scaling buttons are plain BS_RADIOBUTTON as well, so they too depend on OnCommand to move
// the check mark.
const DialogTemplate kDisplayTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    170,
    MAKEINTRESOURCEW(41164),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kMultiLabel, MAKEINTRESOURCEW(41165), BS_GROUPBOX | WS_VISIBLE, 7, 4, 80, 34},
        {WC_BUTTON, MP::IdVertical, MAKEINTRESOURCEW(41166), kPictureRadio, 12, 16, 20, 16},
        {WC_BUTTON, MP::IdFlushLeft, MAKEINTRESOURCEW(41167), kPictureRadio, 36, 16, 20, 16},
        {WC_BUTTON, MP::IdFlushRight, MAKEINTRESOURCEW(41168), kPictureRadio, 60, 16, 20, 16},
        {WC_BUTTON, kMultiLabel, MAKEINTRESOURCEW(41169), BS_GROUPBOX | WS_VISIBLE, 92, 4, 131, 58},
        {WC_BUTTON, MP::IdAutomatic, MAKEINTRESOURCEW(41170), BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE, 98, 15, 60, 10},
        {WC_BUTTON, MP::IdFixed, MAKEINTRESOURCEW(41171), BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE, 98, 29, 40, 10},
        {WC_EDIT, MP::IdFactor, L"", kMultiEdit, 140, 27, 40, 12},
        {WC_BUTTON, MP::IdInterval, MAKEINTRESOURCEW(41172), BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE, 98, 45, 40, 10},
        {WC_EDIT, MP::IdIntervalMin, L"", kMultiEdit, 140, 43, 30, 12},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41173), WS_VISIBLE, 172, 45, 14, 10},
        {WC_EDIT, MP::IdIntervalMax, L"", kMultiEdit, 188, 43, 30, 12},
        {WC_BUTTON, kMultiLabel, MAKEINTRESOURCEW(41174), BS_GROUPBOX | WS_VISIBLE, 7, 66, 216, 58},
        {WC_BUTTON, MP::IdBars, MAKEINTRESOURCEW(41175), kMultiCheck, 12, 78, 60, 10},
        {WC_BUTTON, MP::IdValues, MAKEINTRESOURCEW(41176), kMultiCheck, 12, 92, 60, 10},
        {WC_BUTTON, MP::IdLimits, MAKEINTRESOURCEW(41177), kMultiCheck, 12, 106, 60, 10},
        {WC_BUTTON, MP::IdSeparator, MAKEINTRESOURCEW(41178), kMultiCheck, 80, 78, 60, 10},
        {WC_BUTTON, MP::IdGrid, MAKEINTRESOURCEW(41179), kMultiCheck, 80, 92, 60, 10},
        {WC_BUTTON, MP::IdLabels, MAKEINTRESOURCEW(41180), kMultiCheck, 80, 106, 60, 10},
        {WC_BUTTON, MP::IdFont, MAKEINTRESOURCEW(41181), kMultiButton, 160, 78, 56, 14},
        {WC_BUTTON, MP::IdFormat, MAKEINTRESOURCEW(41182), kMultiButton, 160, 98, 56, 14},
        {WC_BUTTON, kMultiLabel, MAKEINTRESOURCEW(41183), BS_GROUPBOX | WS_VISIBLE, 7, 128, 216, 36},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41184), WS_VISIBLE, 12, 142, 160, 10},
        {WC_EDIT, MP::IdReserved, L"", kMultiEdit | ES_NUMBER, 176, 140, 40, 12},
    }};
const platform::ui::DialogTemplateRegistration g_displayTemplate(MP::kTemplateId, kDisplayTemplate);

// Some control ids here have the same numbers as ids on the display page, for example 1172. That
// works because each id is looked up within its own page window.
const DialogTemplate kAppearanceTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    170,
    MAKEINTRESOURCEW(41185),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kMultiLabel, MAKEINTRESOURCEW(41186), BS_GROUPBOX | WS_VISIBLE, 7, 4, 216, 62},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41187), WS_VISIBLE, 12, 18, 36, 10},
        {TRACKBAR_CLASS, MP2::IdBarArea, L"", kMultiSlider, 50, 14, 130, 18},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41175), WS_VISIBLE, 184, 18, 36, 10},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41176), WS_VISIBLE, 12, 44, 36, 10},
        {TRACKBAR_CLASS, MP2::IdLabelShare, L"", kMultiSlider, 50, 40, 130, 18},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41180), WS_VISIBLE, 184, 44, 36, 10},
        {WC_BUTTON, kMultiLabel, MAKEINTRESOURCEW(41188), BS_GROUPBOX | WS_VISIBLE, 7, 70, 216, 34},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41189), WS_VISIBLE, 12, 84, 36, 10},
        {TRACKBAR_CLASS, MP2::IdBarWidth, L"", kMultiSlider, 50, 80, 130, 18},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41288), WS_VISIBLE, 184, 84, 36, 10},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41292), WS_VISIBLE, 7, 112, 60, 10},
        {WC_BUTTON, MP2::IdLabelAlignment[0], MAKEINTRESOURCEW(41167), kPictureRadio, 7, 124, 20, 16},
        {WC_BUTTON, MP2::IdLabelAlignment[1], MAKEINTRESOURCEW(41190), kPictureRadio, 29, 124, 20, 16},
        {WC_BUTTON, MP2::IdLabelAlignment[2], MAKEINTRESOURCEW(41168), kPictureRadio, 51, 124, 20, 16},
        {WC_BUTTON, MP2::IdLabelAlignment[3], MAKEINTRESOURCEW(41191), kPictureRadio, 73, 124, 20, 16},
        {WC_STATIC, kMultiLabel, MAKEINTRESOURCEW(41291), WS_VISIBLE, 120, 112, 60, 10},
        {WC_BUTTON, MP2::IdValueAlignment[0], MAKEINTRESOURCEW(41167), kPictureRadio, 120, 124, 20, 16},
        {WC_BUTTON, MP2::IdValueAlignment[1], MAKEINTRESOURCEW(41190), kPictureRadio, 142, 124, 20, 16},
        {WC_BUTTON, MP2::IdValueAlignment[2], MAKEINTRESOURCEW(41168), kPictureRadio, 164, 124, 20, 16},
        {WC_BUTTON, MP2::IdValueAlignment[3], MAKEINTRESOURCEW(41191), kPictureRadio, 186, 124, 20, 16},
    }};
const platform::ui::DialogTemplateRegistration g_appearanceTemplate(MP2::kTemplateId, kAppearanceTemplate);

// The position in this array is the orientation value stored in the style, so the order must not
// change. The bitmap array below runs parallel to it.
constexpr int kOrientationIds[] = {MP::IdVertical, MP::IdFlushLeft, MP::IdFlushRight};
constexpr unsigned int kOrientationBitmaps[] = {orbelle_images::Vertical, orbelle_images::FlushLeft,
                                                orbelle_images::FlushRight};
// Parallel to IdLabelAlignment and IdValueAlignment: entry i is the picture for alignment value i
// in both groups.
constexpr unsigned int kAlignmentBitmaps[] = {orbelle_images::FlushLeft, orbelle_images::Centered,
                                              orbelle_images::FlushRight, orbelle_images::AdaptedToOrientation};

// The library's bitmap on the picture button.
void ShowBitmap(CWnd& page, int id, unsigned int bitmap) {
    // The cast is unchecked, so the id must be that of a button. An id that is not found is
    // skipped.
    if (auto* button = static_cast<CButton*>(page.GetDlgItem(id)))
        button->SetBitmap(orbelle_images::Bitmap(bitmap));
}
// The position is the scaling value in the style: 0 automatic, 1 fixed factor, 2 interval.
// EnableScaling compares with these numbers.
constexpr int kScalingIds[] = {MP::IdAutomatic, MP::IdFixed, MP::IdInterval};

// The index of the checked button of the group, or `fallback` with none checked.
template <size_t N>
int CheckedOf(CWnd& page, int const (&ids)[N], int fallback) {
    // With several buttons checked the first one wins.
    for (size_t i = 0; i < N; ++i)
        if (page.IsDlgButtonChecked(ids[i]) != 0)
            return static_cast<int>(i);
    return fallback;
}

// An index outside the group clears all its buttons. CheckedOf then returns its fallback, so a
// stored value of 7, which no button stands for, comes through a transfer unchanged.
template <size_t N>
void CheckOnly(CWnd& page, int const (&ids)[N], int index) {
    for (size_t i = 0; i < N; ++i)
        page.CheckDlgButton(ids[i], static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED);
}

// Turns a clicked control id into the value it stands for: IdInterval in kScalingIds gives 2. An
// id outside the group gives -1, which callers use to tell that the click was not meant for that
// group.
template <size_t N>
int IndexOf(int const (&ids)[N], int id) {
    for (size_t i = 0; i < N; ++i)
        if (ids[i] == id)
            return static_cast<int>(i);
    return -1;
}

// The tip window must exist before tools can be added to it. Entries whose control is not on the
// page are left out.
void AddMultiTips(CWnd& page, CToolTipCtrl& tips, std::initializer_list<std::pair<int, unsigned int>> entries) {
    tips.Create(&page);
    tips.Activate(TRUE);
    for (auto [id, text] : entries)
        if (CWnd* control = page.GetDlgItem(id))
            tips.AddTool(control, OrbelleLoadString(text));
}

}  // namespace

// ---- Display ----

CGMultiValuePP::CGMultiValuePP(CGMultiValueDisplay& display) : CElementPage(kTemplateId), m_display(display) { Fill(); }

// Discards the draft and starts again from the display. The constructor calls this before there is
// a window, so the controls are touched just when one exists.
void CGMultiValuePP::Fill() {
    m_style = m_display.GetStyle();
    m_font = m_display.Font();
    m_factor = PageNumberText(m_style.factor);
    m_intervalMin = PageNumberText(m_style.intervalMin);
    m_intervalMax = PageNumberText(m_style.intervalMax);
    if (GetSafeHwnd() != nullptr) {
        // The transfer comes first, because EnableScaling looks at the checked button and not at
        // m_style.
        UpdateData(FALSE);
        EnableScaling();
    }
}

BOOL CGMultiValuePP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    using namespace orbelle_text;
    AddMultiTips(*this, m_tips, {{IdVertical, Vertical}, {IdFlushLeft, FlushLeft}, {IdFlushRight, FlushRight}});
    for (size_t i = 0; i < std::size(kOrientationIds); ++i)
        ShowBitmap(*this, kOrientationIds[i], kOrientationBitmaps[i]);
    // The scaling buttons must carry their check mark by now, since the edit fields are enabled
    // from it.
    EnableScaling();
    return result;
}

// Leaves usable just the fields that belong to the checked scaling: the factor for 1, both
// interval limits for 2, none for 0. The results of GetDlgItem are used unchecked, so the template
// must contain all three fields.
void CGMultiValuePP::EnableScaling() {
    int const scaling = CheckedOf(*this, kScalingIds, 0);
    GetDlgItem(IdFactor)->EnableWindow(scaling == 1 ? TRUE : FALSE);
    for (int id : {IdIntervalMin, IdIntervalMax})
        GetDlgItem(id)->EnableWindow(scaling == 2 ? TRUE : FALSE);
}

// The check boxes and the reserved bars go straight into m_style, which is the page's draft; the
// display sees nothing of it before OnApply. The factor and the limits travel as text and are
// parsed in OnApply.
void CGMultiValuePP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        // The current value is the fallback, so a group without a checked button keeps what it
        // had.
        m_style.orientation = CheckedOf(*this, kOrientationIds, m_style.orientation);
        m_style.scaling = CheckedOf(*this, kScalingIds, m_style.scaling);
    } else {
        CheckOnly(*this, kOrientationIds, m_style.orientation);
        CheckOnly(*this, kScalingIds, m_style.scaling);
    }
    DDX_Text(pDX, IdFactor, m_factor);
    DDX_Text(pDX, IdIntervalMin, m_intervalMin);
    DDX_Text(pDX, IdIntervalMax, m_intervalMax);
    DDX_Check(pDX, IdBars, m_style.showBars);
    DDX_Check(pDX, IdValues, m_style.showValues);
    DDX_Check(pDX, IdLimits, m_style.showLimits);
    DDX_Check(pDX, IdSeparator, m_style.separator);
    DDX_Check(pDX, IdGrid, m_style.grid);
    DDX_Check(pDX, IdLabels, m_style.showLabels);
    DDX_Text(pDX, IdReserved, m_style.reservedBars);
}

BOOL CGMultiValuePP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        // The click is not finished here: after moving the check mark it still goes on to the base
        // class at the end.
        if (int const orientation = IndexOf(kOrientationIds, id); orientation >= 0)
            CheckOnly(*this, kOrientationIds, orientation);
        if (int const scaling = IndexOf(kScalingIds, id); scaling >= 0) {
            CheckOnly(*this, kScalingIds, scaling);
            // Must follow CheckOnly, or the fields would be enabled for the previously checked
            // button.
            EnableScaling();
        }
        if (id == IdFont) {
            // The dialog gets a copy with the height converted for the screen, so that m_font
            // keeps its own height unit.
            LOGFONTW shown = m_font;
            shown.lfHeight = ScreenHeight(m_font.lfHeight);
            CFontDialog dialog(&shown, CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT);
            if (dialog.DoModal() == IDOK) {
                // Overwrites all of m_font including the height, which is why the height is set
                // again afterwards. A size of 120 gives -12; the integer division drops the rest,
                // so 105 gives -10.
                dialog.GetCurrentFont(&m_font);
                // Tenths of a point become the negative point height.
                m_font.lfHeight = dialog.GetSize() / -10;
                SetModified(TRUE);
            } else {
                m_font = m_display.Font();
            }
            return TRUE;
        }
        if (id == IdFormat) {
            CZahlenFormatDlg dialog(this);
            // The number format dialog works on its own values, so cancelling it leaves the draft
            // as it was.
            dialog.m_percent = m_style.percent;
            dialog.m_decimals = m_style.decimals;
            if (dialog.DoModal() == IDOK) {
                m_style.percent = dialog.m_percent;
                m_style.decimals = dialog.m_decimals;
                SetModified(TRUE);
            }
            return TRUE;
        }
    }
    return CElementPage::OnCommand(wParam, lParam);
}

// Returns FALSE without touching the display when the transfer fails or the numbers are refused.
BOOL CGMultiValuePP::OnApply() {
    // A page whose window was not created has nothing to read and goes on with the values from
    // Fill.
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // Parsed into local variables, so refused input does not alter the draft's numbers.
    float factor = m_style.factor, from = m_style.intervalMin, to = m_style.intervalMax;
    bool const numbers =
        ParsePageNumber(m_factor, factor) && ParsePageNumber(m_intervalMin, from) && ParsePageNumber(m_intervalMax, to);
    // All three numbers are checked whatever scaling is chosen. The limits 0 and 100 pass, while 5
    // and 5 are refused, because the minimum has to be strictly smaller; the negated form also
    // catches NaN.
    if (!numbers || !(from < to)) {
        AfxMessageBox(OrbelleLoadString(orbelle_text::ScalingIntervalInvalid), MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    // Starts from the display's present style and not from m_style, because m_style may be out of
    // date in the fields of the appearance page. Copying it whole would undo bar widths or
    // alignments applied there since the last Fill.
    CGMultiValueDisplay::Style style = m_display.GetStyle();
    style.orientation = m_style.orientation;
    style.scaling = m_style.scaling;
    style.factor = factor;
    style.intervalMin = from;
    style.intervalMax = to;
    style.showBars = m_style.showBars;
    style.showValues = m_style.showValues;
    style.showLimits = m_style.showLimits;
    style.showLabels = m_style.showLabels;
    style.separator = m_style.separator;
    style.grid = m_style.grid;
    style.percent = m_style.percent;
    // Out-of-range input is limited without a message: 25 decimals become 20, and -3 reserved bars
    // become 0.
    style.decimals = std::clamp(m_style.decimals, 0, 20);
    style.reservedBars = std::clamp(m_style.reservedBars, 0, 1000);
    m_display.SetStyle(style);
    m_display.SetFont(m_font);
    m_display.Invalidate(1);
    m_display.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

void CGMultiValuePP::OnReset() {
    Fill();
    CElementPage::OnReset();
}

// ---- Appearance ----

CGMultiValuePP2::CGMultiValuePP2(CGMultiValueDisplay& display) : CElementPage(kTemplateId), m_display(display) {
    Fill();
}

// Reads just the two alignments; the sliders get their positions in OnInitDialog.
void CGMultiValuePP2::Fill() {
    m_labelAlignment = m_display.GetStyle().labelAlignment;
    m_valueAlignment = m_display.GetStyle().valueAlignment;
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CGMultiValuePP2::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    CGMultiValueDisplay::Style const& style = m_display.GetStyle();
    for (auto [id, value] : {std::pair<int, int>{IdBarArea, style.barArea},
                             {IdLabelShare, style.labelShare},
                             {IdBarWidth, style.barWidth}})
        if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(id))) {
            // The range is set before the position, because a trackbar forces the position into
            // the range it has at that moment.
            slider->SetRange(0, 100, TRUE);
            slider->SetPos(value);
        }
    using namespace orbelle_text;
    // Same order as kAlignmentBitmaps, so that the tip and the picture of a button agree.
    unsigned int const tips[4] = {FlushLeft, Centered, FlushRight, AdaptedToOrientation};
    AddMultiTips(*this, m_tips,
                 {{IdLabelAlignment[0], tips[0]},
                  {IdLabelAlignment[1], tips[1]},
                  {IdLabelAlignment[2], tips[2]},
                  {IdLabelAlignment[3], tips[3]},
                  {IdValueAlignment[0], tips[0]},
                  {IdValueAlignment[1], tips[1]},
                  {IdValueAlignment[2], tips[2]},
                  {IdValueAlignment[3], tips[3]}});
    for (size_t i = 0; i < std::size(kAlignmentBitmaps); ++i) {
        ShowBitmap(*this, IdLabelAlignment[i], kAlignmentBitmaps[i]);
        ShowBitmap(*this, IdValueAlignment[i], kAlignmentBitmaps[i]);
    }
    return result;
}

// Both groups are transferred by hand through the helpers, with the draft value as fallback when
// no button is checked.
void CGMultiValuePP2::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) {
        m_labelAlignment = CheckedOf(*this, IdLabelAlignment, m_labelAlignment);
        m_valueAlignment = CheckedOf(*this, IdValueAlignment, m_valueAlignment);
    } else {
        CheckOnly(*this, IdLabelAlignment, m_labelAlignment);
        CheckOnly(*this, IdValueAlignment, m_valueAlignment);
    }
}

// The ids of the two groups are distinct, so a click changes one group and leaves the other alone.
BOOL CGMultiValuePP2::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (int const label = IndexOf(IdLabelAlignment, id); label >= 0)
            CheckOnly(*this, IdLabelAlignment, label);
        if (int const value = IndexOf(IdValueAlignment, id); value >= 0)
            CheckOnly(*this, IdValueAlignment, value);
    }
    return CElementPage::OnCommand(wParam, lParam);
}

// A trackbar reports to its parent with WM_HSCROLL and not with WM_COMMAND, so OnCommand does not
// see it. TB_ENDTRACK also follows a move by keyboard, once the key is released.
LRESULT CGMultiValuePP2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Releasing a slider marks the page.
    if (message == WM_HSCROLL && LOWORD(wParam) == TB_ENDTRACK)
        SetModified(TRUE);
    return CElementPage::WindowProc(message, wParam, lParam);
}

BOOL CGMultiValuePP2::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // As on the display page, a fresh copy keeps the fields this page does not edit, such as the
    // scaling or the number format.
    CGMultiValueDisplay::Style style = m_display.GetStyle();
    // Reads a slider directly, as its position has no member. If the control is not found, the
    // value already in the style stays.
    auto const position = [this](int id, int fallback) {
        auto const* slider = static_cast<CSliderCtrl*>(GetDlgItem(id));
        return slider != nullptr ? std::clamp(slider->GetPos(), 0, 100) : fallback;
    };
    style.barArea = position(IdBarArea, style.barArea);
    style.labelShare = position(IdLabelShare, style.labelShare);
    style.barWidth = position(IdBarWidth, style.barWidth);
    style.labelAlignment = m_labelAlignment;
    style.valueAlignment = m_valueAlignment;
    m_display.SetStyle(style);
    m_display.Invalidate(1);
    m_display.LookupParams(lookup::write);
    return CElementPage::OnApply();
}

// The alignments return to those of the display; drafts that were not applied are lost.
void CGMultiValuePP2::OnReset() {
    Fill();
    CElementPage::OnReset();
}
