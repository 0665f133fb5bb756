/*
 * Edits the settings of a date text box through page members that Eigenschaften carries both ways:
 * with a last argument of 0 it fills them from the box, with 1 it hands them over. The two pickers
 * each hold a complete CTime, of which only the day of one and the time of day of the other are
 * used. Apply joins them into one moment, while OK by itself hands over just the four properties.
 * The check box for the current date decides whether the pickers are enabled and whether their
 * contents count.
 */
#include "graphic-modules/ui/DateTextPage.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr UINT kDateLabel = 0xFFFF;
constexpr DWORD kDateCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kDateRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
constexpr DWORD kDateRightAlign = 0x20;  // DTS_RIGHTALIGN
using DP = CGDateTextPP;

// WS_GROUP on the first radio button and on the label check box marks off the four format buttons.
// DDX_Radio counts within that group, so their order here gives the numbers of the kinds.
const DialogTemplate kDateTemplate{
    WS_CHILD | WS_CAPTION,
    0,
    0,
    0,
    230,
    150,
    MAKEINTRESOURCEW(41035),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kDateLabel, MAKEINTRESOURCEW(41036), BS_GROUPBOX | WS_VISIBLE, 7, 5, 216, 50},
        {WC_BUTTON, DP::IdCurrentDate, MAKEINTRESOURCEW(41037), kDateCheck, 14, 18, 150, 10},
        {DATETIMEPICK_CLASS, DP::IdDate, L"", DTS_SHORTDATEFORMAT | kDateRightAlign | WS_TABSTOP | WS_VISIBLE, 14, 34,
         90, 12},
        {DATETIMEPICK_CLASS, DP::IdTime, L"", DTS_TIMEFORMAT | kDateRightAlign | WS_TABSTOP | WS_VISIBLE, 110, 34, 90,
         12},
        {WC_BUTTON, kDateLabel, MAKEINTRESOURCEW(41038), BS_GROUPBOX | WS_VISIBLE, 7, 60, 216, 62},
        {WC_BUTTON, DP::IdOnlyDate, MAKEINTRESOURCEW(41039), kDateRadio | WS_GROUP | WS_TABSTOP, 14, 72, 150, 10},
        {WC_BUTTON, DP::IdOnlyTime, MAKEINTRESOURCEW(41040), kDateRadio, 14, 84, 150, 10},
        {WC_BUTTON, DP::IdDateAndTime, MAKEINTRESOURCEW(41041), kDateRadio, 14, 96, 150, 10},
        {WC_BUTTON, DP::IdLongDate, MAKEINTRESOURCEW(41042), kDateRadio, 14, 108, 150, 10},
        {WC_BUTTON, DP::IdWithLabel, MAKEINTRESOURCEW(41043), kDateCheck | WS_GROUP, 7, 126, 100, 10},
        {WC_BUTTON, DP::IdTwoLines, MAKEINTRESOURCEW(41044), kDateCheck, 110, 126, 110, 10},
    }};
const platform::ui::DialogTemplateRegistration g_dateTemplate(DP::kTemplateId, kDateTemplate);

}  // namespace

CGDateTextPP::CGDateTextPP(CGDateTextBox& box) : CElementPage(kTemplateId), m_box(box) { Fill(); }

void CGDateTextPP::Fill() {
    m_box.Eigenschaften(m_kind, m_withLabel, m_twoLines, m_currentDate, 0);
    // Both parts start as the same complete moment; they differ only once a picker is changed.
    m_datePart = m_timePart = m_box.Datum();
    if (GetSafeHwnd() != nullptr) {
        UpdateData(FALSE);
        EnablePickers();
    }
}

BOOL CGDateTextPP::OnInitDialog() {
    BOOL const result = CElementPage::OnInitDialog();
    // Has to follow the base call, whose first transfer sets the check box that EnablePickers
    // asks.
    EnablePickers();
    return result;
}

// Asks the check box and not m_currentDate, which lags behind a click until the next transfer.
void CGDateTextPP::EnablePickers() {
    bool const pick = IsDlgButtonChecked(IdCurrentDate) == 0;
    for (int id : {IdDate, IdTime})
        if (CWnd* picker = GetDlgItem(id))
            picker->EnableWindow(pick ? TRUE : FALSE);
}

void CGDateTextPP::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage3d::DoDataExchange(pDX);
    // A kind the radio buttons do not offer (stored as 7, say) is drawn as the long date.
    if (!pDX->m_bSaveAndValidate && (m_kind < 0 || m_kind > 3))
        m_kind = 3;
    // The value is the button's place in the group: "date + time", the third, is 2. The correction
    // above changes m_kind itself, so a stored 7 goes back to the box as 3 on Apply.
    DDX_Radio(pDX, IdOnlyDate, m_kind);
    DDX_Check(pDX, IdWithLabel, m_withLabel);
    DDX_Check(pDX, IdTwoLines, m_twoLines);
    DDX_Check(pDX, IdCurrentDate, m_currentDate);
    // Goes over the pickers as pairs of control id and member, so that reading and showing share
    // one loop.
    for (auto [id, part] : {std::pair<int, CTime*>{IdDate, &m_datePart}, {IdTime, &m_timePart}}) {
        auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id));
        if (picker == nullptr)
            continue;
        if (pDX->m_bSaveAndValidate)
            picker->GetTime(*part);
        else
            picker->SetTime(*part);
    }
}

BOOL CGDateTextPP::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL const handled = CElementPage::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IdCurrentDate && HIWORD(wParam) == BN_CLICKED) {
        if (IsDlgButtonChecked(IdCurrentDate) != 0) {
            // One call supplies both parts, so day and time belong to the same moment even around
            // midnight. Clearing the box again leaves that moment in the pickers as the starting
            // point.
            m_datePart = m_timePart = CTime::GetCurrentTime();
            for (auto [id, part] : {std::pair<int, CTime*>{IdDate, &m_datePart}, {IdTime, &m_timePart}})
                if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(id)))
                    picker->SetTime(*part);
        }
        EnablePickers();
    }
    return handled;
}

BOOL CGDateTextPP::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    int const id = static_cast<int>(wParam);
    // Pickers report changes by WM_NOTIFY, which the OnCommand of CElementPage does not see, so
    // the page is marked as modified here.
    if (header != nullptr && header->code == DTN_DATETIMECHANGE && (id == IdDate || id == IdTime)) {
        SetModified(TRUE);
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    return CElementPage::OnNotify(wParam, lParam, pResult);
}

void CGDateTextPP::TakeProperties() {
    m_box.Eigenschaften(m_kind, m_withLabel, m_twoLines, m_currentDate, 1);
    m_box.Informieren(lookup::write);
    m_box.Invalidate(1);
}

BOOL CGDateTextPP::OnApply() {
    if (GetSafeHwnd() != nullptr && !UpdateData(TRUE))
        return FALSE;
    m_box.Eigenschaften(m_kind, m_withLabel, m_twoLines, m_currentDate, 1);
    // With the 3rd at 08:00 in the date part and the 4th at 14:30 in the time part the box gets
    // the 3rd at 14:30. This comes before TakeProperties, so that the settings are written and the
    // box redrawn with the new moment.
    if (m_currentDate == 0) {
        // The day of the date part at the time of day of the time part; daylight saving as the
        // C library decides.
        m_box.DatumSetzen(CTime(m_datePart.GetYear(), m_datePart.GetMonth(), m_datePart.GetDay(), m_timePart.GetHour(),
                                m_timePart.GetMinute(), m_timePart.GetSecond(), -1));
    }
    TakeProperties();
    return CElementPage::OnApply();
}

// If the transfer fails, the properties are left out but the base class is still called.
void CGDateTextPP::OnOK() {
    if (GetSafeHwnd() != nullptr && UpdateData(TRUE))
        TakeProperties();
    CElementPage::OnOK();
}

void CGDateTextPP::OnReset() {
    Fill();
    CElementPage::OnReset();
}
