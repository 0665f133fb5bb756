/*
 * Shows the decoder's mark parameters in a modeless window built from a template in code, and puts
 * them back on OK. OnInitDialog copies the parameters into the controls once. OnOK reads the
 * corrections, checks them, changes the decoder's own parameter object and has the decoder write
 * it out before closing. Until then edits live only in the controls, so Cancel has nothing to
 * undo.
 */
#include "command-centre/ui/WheelsDecoderDlg.h"

#include "command-centre/PluvetUiTextIds.h"

#include "command-centre/ui/PluvetUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace {

using WD = CWheelsDecoderDlg;
constexpr UINT kWheelsLabel = 0xFFFF;
constexpr DWORD kWheelsControl = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWheelsEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE;

// The order of the items is also the tab order, so a new control belongs next to its neighbours in
// the window.
const DialogTemplate kWheelsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    200,
    140,
    MAKEINTRESOURCEW(41592),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kWheelsLabel, MAKEINTRESOURCEW(41593), BS_GROUPBOX | WS_VISIBLE, 7, 7, 186, 62},
        {WC_BUTTON, WD::IdZDirection, MAKEINTRESOURCEW(41594), BS_AUTOCHECKBOX | kWheelsControl, 13, 19, 170, 10},
        {WC_BUTTON, WD::IdSDirection, MAKEINTRESOURCEW(41595), BS_AUTOCHECKBOX | kWheelsControl, 13, 31, 170, 10},
        {WC_STATIC, kWheelsLabel, MAKEINTRESOURCEW(41596), WS_VISIBLE, 13, 45, 70, 10},
        {WC_EDIT, WD::IdZCorrection, L"", kWheelsEdit, 85, 43, 30, 12},
        {WC_STATIC, kWheelsLabel, MAKEINTRESOURCEW(41597), WS_VISIBLE, 13, 57, 70, 10},
        {WC_EDIT, WD::IdSCorrection, L"", kWheelsEdit, 85, 55, 30, 12},
        {WC_BUTTON, kWheelsLabel, MAKEINTRESOURCEW(41598), BS_GROUPBOX | WS_VISIBLE, 7, 73, 186, 44},
        {WC_STATIC, kWheelsLabel, MAKEINTRESOURCEW(41599), WS_VISIBLE, 13, 85, 80, 10},
        {WC_EDIT, WD::IdRework, L"", kWheelsEdit, 95, 83, 30, 12},
        {WC_STATIC, kWheelsLabel, MAKEINTRESOURCEW(41600), WS_VISIBLE, 13, 99, 80, 10},
        {WC_EDIT, WD::IdNotOk, L"", kWheelsEdit, 95, 97, 30, 12},
        {WC_STATIC, kWheelsLabel, MAKEINTRESOURCEW(41601), WS_VISIBLE, 13, 121, 120, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kWheelsControl, 143, 120, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41524), kWheelsControl, 143, 102, 50, 14},
    }};
// Constructed after the template above and under the id that the constructor passes to its base.
const platform::ui::DialogTemplateRegistration g_wheelsTemplate(CWheelsDecoderDlg::kTemplateId, kWheelsTemplate);

// Text that does not start with a number, or no text, gives 0, and "12abc" gives 12. Without the
// clamp, 4294967297 could turn into 1 in the cast and pass as a valid correction; clamped, it
// becomes 2147483647 and is refused.
int EditNumber(CWnd& window, int id) {
    CString text;
    window.GetDlgItemText(id, text);
    // A number beyond an int holds at the int's limits, so that a range check still sees it.
    long long const value = std::wcstoll(text.GetString(), nullptr, 10);
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

CWheelsDecoderDlg::CWheelsDecoderDlg(CWheelsDecoder& decoder)
    : CPluvetModelessWnd(PluvetUiDLL, kTemplateId), m_decoder(decoder) {}

BOOL CWheelsDecoderDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // Replaces the title from the template with the decoder's own name.
    SetWindowText(m_decoder.UserIfName());
    auto const& marks = m_decoder.Parameters();
    // Any value but 0 shows as checked, and OnOK stores a checked box as 1, so a 5 would come back
    // as 1.
    CheckDlgButton(IdZDirection, marks.zInAnalysisDirection != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IdSDirection, marks.sInAnalysisDirection != 0 ? BST_CHECKED : BST_UNCHECKED);
    // The last argument asks for signed output: -20 passes through UINT and still appears as -20.
    SetDlgItemInt(IdZCorrection, static_cast<UINT>(marks.zCorrection), TRUE);
    SetDlgItemInt(IdSCorrection, static_cast<UINT>(marks.sCorrection), TRUE);
    SetDlgItemInt(IdRework, static_cast<UINT>(marks.reworkLimit), TRUE);
    SetDlgItemInt(IdNotOk, static_cast<UINT>(marks.notOkLimit), TRUE);
    return TRUE;
}

void CWheelsDecoderDlg::OnOK() {
    int const z = EditNumber(*this, IdZCorrection);
    int const s = EditNumber(*this, IdSCorrection);
    // Both ends are allowed: -100 and 100 pass, 101 does not. The check stands before the first
    // assignment, so a refusal leaves every parameter as it was and the window open.
    if (z < -100 || z > 100 || s < -100 || s > 100) {
        AfxMessageBox(platform::LoadLibraryString(pluvetui_text::CorrectionRange), MB_ICONEXCLAMATION);
        return;
    }
    // A reference to the decoder's own parameters, so each assignment below takes effect in the
    // decoder directly.
    auto& marks = m_decoder.Parameters();
    marks.zInAnalysisDirection = IsDlgButtonChecked(IdZDirection) == BST_CHECKED ? 1 : 0;
    marks.sInAnalysisDirection = IsDlgButtonChecked(IdSDirection) == BST_CHECKED ? 1 : 0;
    marks.zCorrection = z;
    marks.sCorrection = s;
    marks.reworkLimit = EditNumber(*this, IdRework);
    marks.notOkLimit = EditNumber(*this, IdNotOk);
    // Must follow the assignments, since it is called to write the parameters just changed.
    m_decoder.LookupMarkParameters(lookup::write);
    Close();
}
