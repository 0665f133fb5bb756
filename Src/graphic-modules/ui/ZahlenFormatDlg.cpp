#include "graphic-modules/ui/ZahlenFormatDlg.h"

#include "graphic-modules/OrbelleStrings.h"

#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

const DialogTemplate kNumberFormatTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    160,
    72,
    MAKEINTRESOURCEW(41285),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(41286), WS_VISIBLE, 7, 9, 50, 10},
        {WC_COMBOBOX, CZahlenFormatDlg::IdFormat, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 60, 7, 90, 50},
        {WC_STATIC, 0xFFFF, MAKEINTRESOURCEW(41236), WS_VISIBLE, 7, 29, 50, 10},
        {WC_EDIT, CZahlenFormatDlg::IdDecimals, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_NUMBER, 60, 27, 40, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41015), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 46, 50, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41016), WS_TABSTOP | WS_VISIBLE, 102, 50, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_numberFormatTemplate(CZahlenFormatDlg::kTemplateId,
                                                                      kNumberFormatTemplate);

}  // namespace

CZahlenFormatDlg::CZahlenFormatDlg(CWnd* parent) : CDialog3d(OrbelleUiDLL, kTemplateId, parent) {}

BOOL CZahlenFormatDlg::OnInitDialog() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IdFormat)))
        for (unsigned int item : {orbelle_text::FormatNumber, orbelle_text::NumberFormatPercent})
            combo->AddString(OrbelleLoadString(item));
    return CDialog3d::OnInitDialog();
}

void CZahlenFormatDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdFormat, m_percent);
    DDX_Text(pDX, IdDecimals, m_decimals);
}
