#include "command-centre/ui/EnterSerialWnd.h"

#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"
#include "command-centre/ui/internal/DialectWindowHelpers.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace pluvetui::template_styles;

using SW = CEnterSerialWnd;
const DialogTemplate kSerialTemplate{
    kDialectFrame,
    0,
    0,
    0,
    90,
    113,
    MAKEINTRESOURCEW(41613),
    L"Microsoft Sans Serif",
    12,
    {
        {WC_BUTTON, kDialectLabel, MAKEINTRESOURCEW(41614), BS_GROUPBOX | WS_VISIBLE, 7, 7, 76, 32},
        {WC_EDIT, SW::IdNumber, L"", kDialectEdit, 13, 20, 64, 13},
        {WC_BUTTON, kDialectLabel, MAKEINTRESOURCEW(41615), BS_GROUPBOX | WS_VISIBLE, 7, 43, 76, 32},
        {WC_EDIT, SW::IdBuildDate, L"", kDialectEdit, 13, 56, 64, 13},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kDialectButton, 20, 88, 50, 16},
    }};
const platform::ui::DialogTemplateRegistration g_serialTemplate(SW::kTemplateId, kSerialTemplate);

using pluvetui::Enable;

}  // namespace

CEnterSerialWnd::CEnterSerialWnd(CEnterSerialModDlg& module)
    : CDialectWnd(PluvetUiDLL, kTemplateId), m_module(module) {}

BOOL CEnterSerialWnd::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetDlgItemText(IdBuildDate, m_module.BuildDate());
    SetDlgItemText(IdNumber, L"");
    ::Enable(*this, IDOK, false);
    return TRUE;
}

BOOL CEnterSerialWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only a change of the running number weighs the entry again.
    if (LOWORD(wParam) == IdNumber && HIWORD(wParam) == EN_CHANGE) {
        CString date;
        CString number;
        GetDlgItemText(IdBuildDate, date);
        GetDlgItemText(IdNumber, number);
        ::Enable(*this, IDOK, CEnterSerialModDlg::EntryComplete(date, number));
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CEnterSerialWnd::OnOK() {
    CString date;
    CString number;
    GetDlgItemText(IdBuildDate, date);
    GetDlgItemText(IdNumber, number);
    if (m_module.Submit(date, number))
        Close();
}
