/*
 * Edits an array manager's accept mode, curve count, curve length and axis ranges through a
 * working copy. Fill pulls the values into m_values and the number strings, UpdateData moves them
 * to and from the controls, and Enable greys out what the chosen mode doesn't use. Nothing reaches
 * the manager before OnApply, which parses the strings, hands over the result and fills the page
 * again.
 */
#include "spectrogram-3d/ui/GArraySettingsPP.h"

#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr DWORD kSettingsEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kSettingsCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kSettingsRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
// Shared by the labels and group boxes: no code looks them up, so they need no identifiers of
// their own.
constexpr UINT kSettingsLabel = 0xFFFF;

using SettingsPage = CGArraySettingsPP;

// The radio buttons must stay in this order: DDX_Radio starts at the one with WS_GROUP and counts
// on from there, which makes whole arrays acceptMode 0 and single curves 1.
const DialogTemplate kSettingsTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(45018),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kSettingsLabel, MAKEINTRESOURCEW(45019), BS_GROUPBOX | WS_VISIBLE, 7, 5, 216, 30},
        {WC_BUTTON, SettingsPage::IdWholeArray, MAKEINTRESOURCEW(45020), kSettingsRadio | WS_GROUP, 14, 18, 90, 10},
        {WC_BUTTON, SettingsPage::IdSingleCurve, MAKEINTRESOURCEW(45021), kSettingsRadio, 120, 18, 90, 10},
        {WC_STATIC, kSettingsLabel, MAKEINTRESOURCEW(45022), WS_VISIBLE, 7, 44, 90, 10},
        {WC_EDIT, SettingsPage::IdCount, L"", kSettingsEdit, 100, 42, 50, 12},
        {WC_STATIC, kSettingsLabel, MAKEINTRESOURCEW(45023), WS_VISIBLE, 155, 44, 40, 10},
        {WC_BUTTON, SettingsPage::IdAutoLength, MAKEINTRESOURCEW(45024), kSettingsCheck, 7, 60, 110, 10},
        {WC_EDIT, SettingsPage::IdLength, L"", kSettingsEdit, 120, 58, 50, 12},
        {WC_STATIC, kSettingsLabel, MAKEINTRESOURCEW(45025), WS_VISIBLE, 175, 60, 40, 10},
        {WC_BUTTON, SettingsPage::IdAutoX, MAKEINTRESOURCEW(45026), kSettingsCheck, 7, 76, 160, 10},
        {WC_BUTTON, kSettingsLabel, MAKEINTRESOURCEW(45027), BS_GROUPBOX | WS_VISIBLE, 7, 90, 216, 52},
        {WC_STATIC, kSettingsLabel, MAKEINTRESOURCEW(45028), WS_VISIBLE, 14, 104, 60, 10},
        {WC_EDIT, SettingsPage::IdXMin, L"", kSettingsEdit, 80, 102, 60, 12},
        {WC_EDIT, SettingsPage::IdXMax, L"", kSettingsEdit, 150, 102, 60, 12},
        {WC_STATIC, kSettingsLabel, MAKEINTRESOURCEW(45029), WS_VISIBLE, 14, 122, 60, 10},
        {WC_EDIT, SettingsPage::IdZMin, L"", kSettingsEdit, 80, 120, 60, 12},
        {WC_EDIT, SettingsPage::IdZMax, L"", kSettingsEdit, 150, 120, 60, 12},
    }};
// Has to stand below kSettingsTemplate, since globals of one file are constructed in the order of
// their definition.
const platform::ui::DialogTemplateRegistration g_settingsTemplate(SettingsPage::kTemplateId, kSettingsTemplate);

}  // namespace

CGArraySettingsPP::CGArraySettingsPP(CGArrayManager& manager) : CElementPage(kTemplateId), m_manager(manager) {
    Fill();
}

// Runs in the constructor before a window exists, when only the members are set; with the page
// open it overwrites unsaved edits in the controls.
void CGArraySettingsPP::Fill() {
    m_values = m_manager.LoadArrayParams();
    m_length.Format(L"%u", m_values.curveLength);
    m_count.Format(L"%d", m_values.curveCount);
    m_xMin = PageNumberText(m_values.xMin);
    m_xMax = PageNumberText(m_values.xMax);
    m_zMin = PageNumberText(m_values.zMin);
    m_zMax = PageNumberText(m_values.zMax);
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        Enable();
    }
}

BOOL CGArraySettingsPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    // The manager may have changed since the constructor ran, so its values are read again; with
    // the window there, this also sets the enabled state.
    Fill();
    return result;
}

// Numbers travel as text, so a half-typed entry doesn't fail the exchange that a button click
// starts; OnApply does the parsing.
void CGArraySettingsPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    DDX_Radio(pDX, IdWholeArray, m_values.acceptMode);
    DDX_Text(pDX, IdCount, m_count);
    DDX_Check(pDX, IdAutoLength, m_values.autoCurveLength);
    DDX_Text(pDX, IdLength, m_length);
    DDX_Check(pDX, IdAutoX, m_values.autoXDimensions);
    DDX_Text(pDX, IdXMin, m_xMin);
    DDX_Text(pDX, IdXMax, m_xMax);
    DDX_Text(pDX, IdZMin, m_zMin);
    DDX_Text(pDX, IdZMax, m_zMax);
}

// Goes by m_values, not by the controls, so after a click UpdateData(TRUE) has to come first. The
// length can be typed only with acceptMode 1 and autoCurveLength 0, the four limits only with
// acceptMode 1 and autoXDimensions 0.
void CGArraySettingsPP::Enable() {
    bool const single = m_values.acceptMode == 1;
    auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    for (int id : {IdCount, IdAutoLength, IdAutoX})
        enable(id, single);
    enable(IdLength, single && m_values.autoCurveLength == 0);
    for (int id : {IdXMin, IdXMax, IdZMin, IdZMax})
        enable(id, single && m_values.autoXDimensions == 0);
}

BOOL CGArraySettingsPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == BN_CLICKED && GetSafeHwnd() != nullptr) {
        UpdateData(TRUE);
        Enable();
    }
    return handled;
}

BOOL CGArraySettingsPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    CGArrayManager::ArrayParams page = m_values;
    float length = 0.0F, count = 0.0F;
    bool const countRead = ParsePageNumber(m_count, count) && count >= 0.0F;
    bool const lengthRead = ParsePageNumber(m_length, length) && length >= 0.0F;
    bool ranges = true;
    // The parse stands before && so that each of the four texts is read even after one has failed.
    for (auto [text, value] : {std::pair{&m_xMin, &page.xMin}, std::pair{&m_xMax, &page.xMax},
                               std::pair{&m_zMin, &page.zMin}, std::pair{&m_zMax, &page.zMax}})
        ranges = ParsePageNumber(*text, *value) && ranges;
    // The edits that single curves use must hold numbers (count and length not negative).
    if (GetSafeHwnd() != nullptr && page.acceptMode == 1 &&
        (!countRead || (page.autoCurveLength == 0 && !lengthRead) || (page.autoXDimensions == 0 && !ranges))) {
        AfxMessageBox(platform::LoadLibraryString(trivolt_text::EnterNumber), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A length or count beyond the manager's maximum goes on: the manager refuses it with its report.
    if (lengthRead)
        page.curveLength = static_cast<unsigned>(std::min<double>(length, std::numeric_limits<unsigned>::max()));
    // Clamped before the cast, because converting a floating value beyond the integer's range is
    // undefined: a huge count such as 5000000000 becomes 2147483647. An unreadable count keeps the
    // one loaded by Fill.
    if (countRead)
        page.curveCount = static_cast<int>(std::min<double>(count, std::numeric_limits<int>::max()));
    m_manager.SetArrayParams(page);
    // Reads back what the manager holds now, so a refused value doesn't stay on the page as if it
    // had been taken.
    Fill();
    return CElementPage::OnApply();
}

void CGArraySettingsPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
