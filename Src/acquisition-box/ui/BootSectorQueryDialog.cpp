// The choice of the boot sector that a module controller's update overwrites.

#include "acquisition-box/ui/BootSectorQueryDialog.h"

#include "acquisition-box/ui/FenwickUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr DWORD kBootPush = WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kBootSectorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    220,
    96,
    MAKEINTRESOURCEW(49000),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, CBootSectorQueryDialog::IdIntro, MAKEINTRESOURCEW(49034), WS_VISIBLE, 7, 7, 206, 18},
        {WC_STATIC, CBootSectorQueryDialog::IdSectorLabel, MAKEINTRESOURCEW(49001), WS_VISIBLE, 7, 32, 40, 10},
        {WC_COMBOBOX, CBootSectorQueryDialog::IdSector, L"", CBS_DROPDOWNLIST | WS_VSCROLL | kBootPush, 50, 30, 40, 60},
        {WC_STATIC, CBootSectorQueryDialog::IdWarning, MAKEINTRESOURCEW(49035), WS_VISIBLE, 7, 50, 206, 18},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(49002), kBootPush, 7, 75, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(49003), BS_DEFPUSHBUTTON | kBootPush, 163, 75, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_bootSectorTemplate(CBootSectorQueryDialog::kTemplateId,
                                                                    kBootSectorTemplate);

}  // namespace

CBootSectorQueryDialog::CBootSectorQueryDialog(CWnd* parent) : CDialog3d(FenwickUiDLL, kTemplateId, parent) {}

INT_PTR CBootSectorQueryDialog::DoModal() {
    INT_PTR const result = CDialog3d::DoModal();
    if (result != IDOK)
        return result;
    return kChosen | (m_sector + 1);
}

BOOL CBootSectorQueryDialog::OnInitDialog() {
    if (auto* sectors = static_cast<CComboBox*>(GetDlgItem(IdSector))) {
        for (wchar_t const* entry : {L"1", L"2", L"3"})
            sectors->AddString(entry);
    }
    // The base exchanges the data, which selects the sector.
    return CDialog3d::OnInitDialog();
}

void CBootSectorQueryDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IdSector, m_sector);
}
