/*
 * Shows a property page that edits the spectrogram module's section, scale, distance, tick mark
 * and dot spacing settings. The page works on its own copies: Fill takes them from the module,
 * DoDataExchange moves them between members and controls, and OnApply writes them back. Numbers
 * stay text until OnApply parses them, so a half-typed entry disturbs nothing before then. The
 * check boxes decide which distance fields can be edited.
 */
#include "spectrogram-3d/ui/GSpektrogrammPP.h"

#include "platform/core/LibraryStrings.h"

#include "spectrogram-3d/ui/GSpektrogramm.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/ui/ElementPages.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cmath>

namespace {

// No ES_NUMBER here, because the fields must accept signs and decimals such as -0.3.
constexpr DWORD kExtraEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
// An auto check box toggles itself before BN_CLICKED arrives, so OnCommand can already read the
// new state.
constexpr DWORD kExtraCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// Shared by the labels and group boxes, which are never looked up by id.
constexpr UINT kExtraLabel = 0xFFFF;
using ExtraPage = CGSpektrogrammPP;

// Sizes are in dialog units. Each edit field sits two units above its label, for example 16
// against 18, so that their texts line up.
const DialogTemplate kExtraTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    250,
    190,
    MAKEINTRESOURCEW(45072),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kExtraLabel, MAKEINTRESOURCEW(45073), BS_GROUPBOX | WS_VISIBLE, 7, 5, 236, 70},
        {WC_BUTTON, ExtraPage::IdHorizontal, MAKEINTRESOURCEW(45074), kExtraCheck, 14, 18, 90, 10},
        {WC_STATIC, kExtraLabel, MAKEINTRESOURCEW(45075), WS_VISIBLE, 120, 18, 40, 10},
        {WC_EDIT, ExtraPage::IdHorizontalDistance, L"", kExtraEdit, 165, 16, 50, 12},
        {WC_BUTTON, ExtraPage::IdVertical, MAKEINTRESOURCEW(45076), kExtraCheck, 14, 34, 90, 10},
        {WC_STATIC, kExtraLabel, MAKEINTRESOURCEW(45075), WS_VISIBLE, 120, 34, 40, 10},
        {WC_EDIT, ExtraPage::IdVerticalDistance, L"", kExtraEdit, 165, 32, 50, 12},
        {WC_BUTTON, ExtraPage::IdScale, MAKEINTRESOURCEW(45077), kExtraCheck, 14, 50, 90, 10},
        {WC_STATIC, kExtraLabel, MAKEINTRESOURCEW(45075), WS_VISIBLE, 120, 50, 40, 10},
        {WC_EDIT, ExtraPage::IdBarDistance, L"", kExtraEdit, 165, 48, 50, 12},
        {WC_STATIC, kExtraLabel, MAKEINTRESOURCEW(45078), WS_VISIBLE, 14, 63, 220, 10},
        {WC_STATIC, kExtraLabel, MAKEINTRESOURCEW(45079), WS_VISIBLE, 7, 84, 150, 10},
        {WC_EDIT, ExtraPage::IdDotSpacing, L"", kExtraEdit, 165, 82, 50, 12},
        {WC_BUTTON, kExtraLabel, MAKEINTRESOURCEW(45080), BS_GROUPBOX | WS_VISIBLE, 7, 100, 236, 30},
        {WC_STATIC, kExtraLabel, MAKEINTRESOURCEW(45081), WS_VISIBLE, 14, 113, 30, 10},
        {WC_EDIT, ExtraPage::IdTickLength, L"", kExtraEdit, 50, 111, 50, 12},
        {WC_STATIC, kExtraLabel, MAKEINTRESOURCEW(45082), WS_VISIBLE, 120, 113, 30, 10},
        {WC_EDIT, ExtraPage::IdTickThickness, L"", kExtraEdit, 165, 111, 50, 12},
        {WC_STATIC, kExtraLabel, MAKEINTRESOURCEW(45109), WS_VISIBLE, 7, 140, 236, 30},
    }};
// Must stay below kExtraTemplate: objects in one source file are initialised in order of
// definition. The id is the one the constructor hands to the base class.
const platform::ui::DialogTemplateRegistration g_extraTemplate(ExtraPage::kTemplateId, kExtraTemplate);

}  // namespace

// The page works on the module itself, not on a copy, so the module must outlive it.
CGSpektrogrammPP::CGSpektrogrammPP(CGSpektrogramm& module)
    : CPropertyPage3d(TrivoltDLL, kTemplateId, platform::LoadLibraryString(trivolt_text::SpektrogrammPageCaption)),
      m_module(module) {
    // No window exists yet, so this sets only the members.
    Fill();
}

void CGSpektrogrammPP::Fill() {
    float h = 0, v = 0, bar = 0, length = 0, thickness = 0;
    m_module.SkalaAnAus(m_scale, 0);
    m_module.SchnitteAnAus(m_horizontal, m_vertical, 0);
    m_module.Abstaende(h, v, bar, 0);
    m_module.TickMarks(length, thickness, 0);
    m_horizontalDistance = PageNumberText(h);
    m_verticalDistance = PageNumberText(v);
    m_barDistance = PageNumberText(bar);
    m_tickLength = PageNumberText(length);
    m_tickThickness = PageNumberText(thickness);
    m_dots.Format(L"%d", m_module.DotSpacing());
    // Members go to the controls first, then Enable runs on the same values.
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        Enable();
    }
}

BOOL CGSpektrogrammPP::OnInitDialog() {
    BOOL const result = CPropertyPage3d::OnInitDialog();
    // Filled again because the module may have changed since construction, and only now are there
    // controls to update.
    Fill();
    return result;
}

void CGSpektrogrammPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Check(pDX, IdHorizontal, m_horizontal);
    DDX_Check(pDX, IdVertical, m_vertical);
    DDX_Check(pDX, IdScale, m_scale);
    DDX_Text(pDX, IdHorizontalDistance, m_horizontalDistance);
    DDX_Text(pDX, IdVerticalDistance, m_verticalDistance);
    DDX_Text(pDX, IdBarDistance, m_barDistance);
    DDX_Text(pDX, IdTickLength, m_tickLength);
    DDX_Text(pDX, IdTickThickness, m_tickThickness);
    DDX_Text(pDX, IdDotSpacing, m_dots);
}

// Goes by the members, not the controls, so callers exchange data first.
void CGSpektrogrammPP::Enable() {
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IdHorizontalDistance, m_horizontal != 0);
    enable(IdVerticalDistance, m_vertical != 0);
    enable(IdBarDistance, m_scale != 0);
}

BOOL CGSpektrogrammPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const code = HIWORD(wParam);
    if (code == BN_CLICKED || code == EN_CHANGE)
        SetModified(TRUE);
    // Only a click can change which fields are enabled; typing just marks the page as modified.
    if (code == BN_CLICKED && GetSafeHwnd() != nullptr) {
        UpdateData(TRUE);
        Enable();
    }
    return CPropertyPage3d::OnCommand(wParam, lParam);
}

BOOL CGSpektrogrammPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    // The setters take their values in groups, so the distances and tick sizes start from the
    // module's current ones.
    float h = 0, v = 0, bar = 0, length = 0, thickness = 0, dots = 0;
    m_module.Abstaende(h, v, bar, 0);
    m_module.TickMarks(length, thickness, 0);
    // All six fields are parsed before any setter runs, so one bad entry leaves the module
    // unchanged. Fields disabled by a check box are parsed too. The call stands left of && so that
    // a failure does not skip the later fields.
    bool numbers = true;
    for (auto [text, value] :
         {std::pair{&m_horizontalDistance, &h}, std::pair{&m_verticalDistance, &v}, std::pair{&m_barDistance, &bar},
          std::pair{&m_tickLength, &length}, std::pair{&m_tickThickness, &thickness}, std::pair{&m_dots, &dots}})
        numbers = ParsePageNumber(*text, *value) && numbers;
    if (!numbers) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::EnterNumber), MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_module.SkalaAnAus(m_scale, 1);
    m_module.SchnitteAnAus(m_horizontal, m_vertical, 1);
    // The spacing can only be 1 to 2048: a number outside is brought to the nearer end.
    m_module.SetDotSpacing(static_cast<int>(std::clamp(dots, 1.0F, 2048.0F)));
    // The spacing above loses its fraction after clamping: 12.7 gives 12, 0.4 gives 1 and 5000
    // gives 2048.
    m_module.Abstaende(h, v, bar, 1);
    m_module.TickMarks(length, thickness, 1);
    m_module.Informieren(lookup::write);
    m_module.Invalidate(1);
    // Reads the settings back, so the page shows what the module now holds rather than what was
    // typed.
    Fill();
    return CPropertyPage3d::OnApply();
}
