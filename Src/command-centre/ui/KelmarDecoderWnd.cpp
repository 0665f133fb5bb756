#include "command-centre/ui/KelmarDecoderWnd.h"

#include "command-centre/ui/DialogControls.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using KW = CKelmarDecoderWnd;
constexpr UINT kKelmarLabel = 0xFFFF;
constexpr DWORD kKelmarTab = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kKelmarEdit = WS_BORDER | ES_AUTOHSCROLL | kKelmarTab;
constexpr DWORD kKelmarGroup = BS_GROUPBOX | WS_VISIBLE;

const DialogTemplate kKelmarTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    250,
    184,
    MAKEINTRESOURCEW(41546),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kKelmarLabel, MAKEINTRESOURCEW(41547), kKelmarGroup, 7, 7, 150, 32},
        {WC_COMBOBOX, KW::IdType, L"", CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | kKelmarTab, 13, 19, 138, 100},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kKelmarTab, 193, 7, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41548), kKelmarTab, 193, 25, 50, 14},
        {WC_BUTTON, kKelmarLabel, MAKEINTRESOURCEW(41549), kKelmarGroup, 7, 43, 116, 30},
        {WC_EDIT, KW::IdOrder, L"", kKelmarEdit, 13, 55, 104, 12},
        {WC_BUTTON, kKelmarLabel, MAKEINTRESOURCEW(41550), kKelmarGroup, 129, 43, 114, 30},
        {WC_EDIT, KW::IdPallet, L"", kKelmarEdit, 135, 55, 102, 12},
        {WC_BUTTON, kKelmarLabel, MAKEINTRESOURCEW(41551), kKelmarGroup, 7, 77, 236, 48},
        {WC_BUTTON, KW::IdEdit, MAKEINTRESOURCEW(41552), BS_AUTOCHECKBOX | kKelmarTab, 13, 89, 40, 10},
        {WC_STATIC, kKelmarLabel, MAKEINTRESOURCEW(41553), WS_VISIBLE, 60, 90, 50, 10},
        {WC_EDIT, KW::IdPartNumber, L"", kKelmarEdit | WS_DISABLED, 112, 88, 125, 12},
        {WC_STATIC, kKelmarLabel, MAKEINTRESOURCEW(41554), WS_VISIBLE, 60, 106, 50, 10},
        {WC_COMBOBOX, KW::IdLaser, L"", CBS_DROPDOWNLIST | WS_VSCROLL | kKelmarTab | WS_DISABLED, 112, 104, 125, 60},
        {WC_BUTTON, kKelmarLabel, MAKEINTRESOURCEW(41555), kKelmarGroup, 7, 129, 236, 30},
        {WC_EDIT, KW::IdIdentification, L"", kKelmarEdit | WS_DISABLED, 13, 141, 224, 12},
        {WC_BUTTON, KW::IdAutoStart, MAKEINTRESOURCEW(41556), BS_AUTOCHECKBOX | kKelmarTab, 7, 165, 80, 10},
        {WC_STATIC, kKelmarLabel, MAKEINTRESOURCEW(41557), WS_VISIBLE, 95, 166, 40, 10},
        {WC_EDIT, KW::IdDayCounter, L"", kKelmarEdit | WS_DISABLED, 137, 164, 50, 12},
        {WC_EDIT, KW::IdRunningNumber, L"", kKelmarEdit | WS_DISABLED, 193, 164, 50, 12},
    }};
const platform::ui::DialogTemplateRegistration g_kelmarTemplate(KW::kTemplateId, kKelmarTemplate);

}  // namespace

CKelmarDecoderWnd::CKelmarDecoderWnd(CTypeIdDecoderKelmar& decoder)
    : CTypeDecoderWnd(decoder, kTemplateId), m_kelmar(decoder) {}

BOOL CKelmarDecoderWnd::OnInitDialog() {
    if (auto* laser = static_cast<CComboBox*>(GetDlgItem(IdLaser)); laser != nullptr && laser->GetCount() == 0) {
        laser->AddString(platform::LoadLibraryOwnString(41761));
        laser->AddString(platform::LoadLibraryOwnString(41613));
    }
    CTypeDecoderWnd::OnInitDialog();
    EnableTypeInfo();
    return TRUE;
}

void CKelmarDecoderWnd::Fill() {
    if (!IsWindow())
        return;
    CTypeDecoderWnd::Fill();
    SetDlgItemText(IdOrder, m_kelmar.Order());
    SetDlgItemText(IdPallet, m_kelmar.Pallet());
    SetDlgItemText(IdPartNumber, m_kelmar.PartNumber());
    if (auto* laser = static_cast<CComboBox*>(GetDlgItem(IdLaser)))
        laser->SetCurSel(m_kelmar.LaserChoice());
    SetDlgItemInt(IdDayCounter, static_cast<UINT>(m_kelmar.DayCounter()), TRUE);
    SetDlgItemInt(IdRunningNumber, static_cast<UINT>(m_kelmar.RunningNumber()), TRUE);
}

void CKelmarDecoderWnd::TakeValues() {
    TakeType();
    m_kelmar.SetOrder(pluvetui::Text(*this, IdOrder));
    m_kelmar.SetPallet(pluvetui::Text(*this, IdPallet));
    m_kelmar.SetPartNumber(pluvetui::Text(*this, IdPartNumber));
    if (auto* laser = static_cast<CComboBox*>(GetDlgItem(IdLaser)); laser != nullptr && laser->GetCurSel() >= 0)
        m_kelmar.SetLaserChoice(laser->GetCurSel());
    m_kelmar.SetAutoStart(pluvetui::Checked(*this, IdAutoStart));
}

void CKelmarDecoderWnd::EnableTypeInfo() {
    bool const editable = pluvetui::Checked(*this, IdEdit);
    pluvetui::Enable(*this, IdPartNumber, editable);
    pluvetui::Enable(*this, IdLaser, editable);
}

BOOL CKelmarDecoderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (id == IdEdit && code == BN_CLICKED) {
        TakeValues();
        EnableTypeInfo();
        return TRUE;
    }
    // A type chosen: its part number and laser choice, where stored.
    if (id == IdType && code == CBN_KILLFOCUS) {
        TakeValues();
        m_kelmar.OnTypeChanged();
        Fill();
        return TRUE;
    }
    return CTypeDecoderWnd::OnCommand(wParam, lParam);
}

void CKelmarDecoderWnd::OnOK() {
    TakeValues();
    m_kelmar.Ok();
    Close();
}
