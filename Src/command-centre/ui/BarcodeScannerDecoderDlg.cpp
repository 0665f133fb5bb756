#include "command-centre/ui/BarcodeScannerDecoderDlg.h"

#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/ui/DialogControls.h"
#include "command-centre/ui/PluvetUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cstddef>

namespace {

using BW = CBarcodeScannerDecoderDlg;
constexpr UINT kBarcodeLabel = 0xFFFF;
constexpr DWORD kBarcodeTab = WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kBarcodeDropList = CBS_DROPDOWNLIST | WS_VSCROLL | kBarcodeTab;

const DialogTemplate kBarcodeTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    300,
    258,
    MAKEINTRESOURCEW(41515),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, BW::IdDescription, MAKEINTRESOURCEW(41516), WS_VISIBLE, 7, 7, 286, 18},
        {WC_STATIC, BW::IdScannerMode, MAKEINTRESOURCEW(41701), WS_VISIBLE, 7, 26, 286, 36},
        {WC_STATIC, BW::IdActionLabel, MAKEINTRESOURCEW(41517), WS_VISIBLE, 7, 68, 30, 10},
        {WC_COMBOBOX, BW::IdMode, L"", kBarcodeDropList, 40, 66, 200, 100},
        {WC_BUTTON, BW::IdStartGroup, MAKEINTRESOURCEW(41518), BS_GROUPBOX | WS_VISIBLE, 7, 84, 286, 42},
        {WC_STATIC, BW::IdStartLabel, MAKEINTRESOURCEW(41519), WS_VISIBLE, 13, 96, 274, 10},
        {WC_COMBOBOX, BW::IdStartOption, L"", kBarcodeDropList, 13, 108, 200, 80},
        {WC_BUTTON, BW::IdTypeGroup, MAKEINTRESOURCEW(41520), BS_GROUPBOX | WS_VISIBLE, 7, 130, 286, 28},
        {WC_STATIC, BW::IdTypeText, MAKEINTRESOURCEW(41521), WS_VISIBLE, 13, 142, 274, 10},
        {WC_STATIC, kBarcodeLabel, MAKEINTRESOURCEW(41522), WS_VISIBLE, 7, 164, 286, 10},
        {WC_LISTVIEW, BW::IdErrors, L"", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | kBarcodeTab, 7,
         176, 286, 56},
        {WC_BUTTON, BW::IdAdd, MAKEINTRESOURCEW(41523), kBarcodeTab, 7, 237, 50, 14},
        {WC_BUTTON, BW::IdApply, MAKEINTRESOURCEW(41513), kBarcodeTab, 133, 237, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(41514), BS_DEFPUSHBUTTON | kBarcodeTab, 188, 237, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(41524), kBarcodeTab, 243, 237, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_barcodeTemplate(BW::kTemplateId, kBarcodeTemplate);

// Item index = operating mode, resp. start option: the ids of their texts.
constexpr UINT kModes[] = {41751, 41752, 41753, 41754, 41755, 41756};
constexpr UINT kStartOptions[] = {41757, 41758, 41759};

template <std::size_t N>
void FillChoices(CWnd& window, int id, UINT const (&texts)[N], int selection) {
    auto* box = static_cast<CComboBox*>(window.GetDlgItem(id));
    if (box == nullptr)
        return;
    box->ResetContent();
    for (UINT text : texts)
        box->AddString(platform::LoadLibraryOwnString(text));
    box->SetCurSel(selection);
}

int Selection(CWnd& window, int id) {
    auto* box = static_cast<CComboBox*>(window.GetDlgItem(id));
    return box != nullptr ? box->GetCurSel() : -1;
}

}  // namespace

CBarcodeScannerDecoderDlg::CBarcodeScannerDecoderDlg(CBarcodeScannerDecoder& decoder)
    : CPluvetModelessWnd(PluvetUiDLL, kTemplateId), m_decoder(decoder) {}

BOOL CBarcodeScannerDecoderDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetWindowText(m_decoder.Name());
    m_mode = m_decoder.OperatingMode();
    FillChoices(*this, IdMode, kModes, m_mode);
    FillChoices(*this, IdStartOption, kStartOptions, m_decoder.StartOption());
    EnableOptions();
    m_list.SubclassDlgItem(IdErrors, this);
    m_list.SetFullRowSelect();
    m_list.InsertColumn(0, PluvetLoadString(501), LVCFMT_LEFT, 100);
    m_list.InsertColumn(1, PluvetLoadString(502), LVCFMT_LEFT, 160);
    m_list.InsertColumn(2, PluvetLoadString(503), LVCFMT_LEFT, 130);
    m_codes.clear();
    m_codes.emplace(-1, L"---");
    for (auto const& [key, entry] : m_decoder.Instance().ErrorCode())
        m_codes.emplace(key.part[0], CString(entry.ErrorText));
    m_actions.clear();
    for (int action = 0; action < 5; ++action)
        m_actions.emplace(action, PluvetLoadString(static_cast<unsigned int>(605 - action)));
    FillRows();
    return TRUE;
}

void CBarcodeScannerDecoderDlg::OnReopen() {
    m_mode = m_decoder.OperatingMode();
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(IdMode)))
        box->SetCurSel(m_mode);
    EnableOptions();
}

void CBarcodeScannerDecoderDlg::EnableOptions() {
    for (int id : {IdStartGroup, IdStartLabel, IdStartOption})
        pluvetui::Enable(*this, id, m_mode > 2);
    for (int id : {IdTypeGroup, IdTypeText})
        pluvetui::Enable(*this, id, m_mode > 3);
}

// One row per slot up to the first slot without a barcode.
void CBarcodeScannerDecoderDlg::FillRows() {
    m_list.DeleteAllItems();
    for (int slot = 0; slot < CBarcodeScannerDecoder::kSlots; ++slot) {
        CBarcodeScannerDecoder::ErrorSlot const& error = m_decoder.Slot(slot);
        if (error.barcode.IsEmpty())
            break;
        int const row = m_list.InsertItem(slot, error.barcode);
        m_list.SetComboBox(row, 1, &m_codes, error.code, -1);
        m_list.SetComboBox(row, 2, &m_actions, error.action, -1);
    }
}

void CBarcodeScannerDecoderDlg::Apply() {
    if (int const mode = Selection(*this, IdMode); mode >= 0)
        m_decoder.SetOperatingMode(mode);
    if (int const option = Selection(*this, IdStartOption); option >= 0)
        m_decoder.SetStartOption(option);
    for (int slot = 0; slot < CBarcodeScannerDecoder::kSlots; ++slot) {
        bool const shown = slot < m_list.GetItemCount();
        m_decoder.Slot(slot).code = shown ? m_list.GetComboCurSel(slot, 1) : -1;
        m_decoder.Slot(slot).action = shown ? m_list.GetComboCurSel(slot, 2) : -1;
    }
}

BOOL CBarcodeScannerDecoderDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (id == IdMode && HIWORD(wParam) == CBN_SELCHANGE) {
        m_mode = Selection(*this, IdMode);
        EnableOptions();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IdAdd) {
        m_decoder.AddSlot();
        FillRows();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IdApply) {
        Apply();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CBarcodeScannerDecoderDlg::OnOK() {
    Apply();
    Close();
}
