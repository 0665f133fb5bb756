#include "processing-modules/ui/MuxFftDialogWindow.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

enum : UINT {
    IdFftParameterGroup = 2124,
    IdFftReceivedGroup = 2125,
    IdFftWindowingLabel = 2320,
    IdFftCalibrationLabel = 2321,
    IdFftResolutionLabel = 2322,
    IdFftKeyLabel = 2323
};

const DialogTemplate kFftDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    198,
    257,
    MAKEINTRESOURCEW(56066),
    nullptr,
    0,
    {
        {WC_BUTTON, IdFftParameterGroup, MAKEINTRESOURCEW(56067), BS_GROUPBOX | WS_VISIBLE, 5, 5, 188, 140},
        {WC_STATIC, IdFftWindowingLabel, MAKEINTRESOURCEW(56057), WS_VISIBLE, 12, 20, 70, 10},
        {WC_COMBOBOX, CMuxFftDialogWindow::IdWindowing, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,
         90, 18, 96, 80},
        {WC_STATIC, IdFftCalibrationLabel, MAKEINTRESOURCEW(56068), WS_VISIBLE, 12, 38, 70, 10},
        {WC_COMBOBOX, CMuxFftDialogWindow::IdCalibration, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,
         90, 36, 96, 60},
        {WC_STATIC, IdFftResolutionLabel, MAKEINTRESOURCEW(56069), WS_VISIBLE, 12, 56, 70, 10},
        {WC_COMBOBOX, CMuxFftDialogWindow::IdResolution, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,
         90, 54, 96, 60},
        {WC_BUTTON, CMuxFftDialogWindow::IdPower, MAKEINTRESOURCEW(56070), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE,
         12, 74, 174, 10},
        {WC_STATIC, IdFftKeyLabel, MAKEINTRESOURCEW(56071), WS_VISIBLE, 12, 92, 174, 10},
        {WC_LISTVIEW, CMuxFftDialogWindow::IdKey, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
         12, 104, 174, 36},
        {WC_BUTTON, IdFftReceivedGroup, MAKEINTRESOURCEW(56063), BS_GROUPBOX | WS_VISIBLE, 5, 150, 188, 82},
        {WC_LISTBOX, CMuxFftDialogWindow::IdReceived, L"",
         WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE, 12, 162, 174, 64},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 238, 55, 14},
        {WC_BUTTON, CMuxFftDialogWindow::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 71, 238, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 138, 238, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_fftDialogTemplate(CMuxFftDialogWindow::kTemplateId,
                                                                   kFftDialogTemplate);

wchar_t const* const kFftWindowItems[] = {L"None", L"Hamming", L"von Hann", L"Blackman", L"Kaiser", L"Bartlett"};
wchar_t const* const kFftCalibrationItems[] = {L"Peak", L"RMS"};
wchar_t const* const kFftResolutionItems[] = {L"1", L"2", L"4", L"8"};

}  // namespace

CMuxFftDialogWindow::CMuxFftDialogWindow(CMuxFftDialog& state) : StateDialogWindow(kTemplateId, state) {}

void CMuxFftDialogWindow::Refresh() {
    UpdateData(FALSE);
    m_key.fill(m_state.key);
}

BOOL CMuxFftDialogWindow::OnInitDialog() {
    // The combo boxes get their items before the exchange selects them.
    auto fill = [this](int id, auto const& items) {
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(id)))
            for (wchar_t const* item : items)
                combo->AddString(item);
    };
    fill(IdWindowing, kFftWindowItems);
    fill(IdCalibration, kFftCalibrationItems);
    fill(IdResolution, kFftResolutionItems);
    CDialog3d::OnInitDialog();
    DurchsichtigkeitBeiInaktiv(220);
    tessilui::ShowInstrumentAndParameter(m_key);
    m_key.fill(m_state.key);
    tessilui::FillListBox(*this, IdReceived, m_state.ReceivedKeyLines());
    D3dLayoutChild(IdFftParameterGroup, CEdges::TOP_LEFT_RIGHT());
    for (int id : {static_cast<int>(IdWindowing), static_cast<int>(IdCalibration), static_cast<int>(IdResolution),
                   static_cast<int>(IdPower), static_cast<int>(IdFftKeyLabel), static_cast<int>(IdKey)})
        D3dLayoutChild(id, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdFftReceivedGroup, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutChild(IdReceived, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CMuxFftDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        m_power = m_state.power_check ? 1 : 0;
    DDX_Control(pDX, IdKey, m_key);
    DDX_CBIndex(pDX, IdWindowing, m_state.window_index);
    DDX_CBIndex(pDX, IdCalibration, m_state.norm_index);
    DDX_CBIndex(pDX, IdResolution, m_state.resolution_index);
    DDX_Check(pDX, IdPower, m_power);
    if (pDX->m_bSaveAndValidate)
        m_state.power_check = m_power == 1;
}

void CMuxFftDialogWindow::ReadControls() {
    UpdateData(TRUE);
    tessilui::TakeInstrumentAndParameter(m_key, m_state.key);
}
