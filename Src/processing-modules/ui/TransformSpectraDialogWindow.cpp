#include "processing-modules/ui/TransformSpectraDialogWindow.h"
#include "processing-modules/TessilStrings.h"
#include "processing-modules/ui/TessilUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"

namespace {

enum : UINT {
    IdTransformTargetGroup = 2180,
    IdTransformHighestOrderLabel = 2187,
    IdTransformOrderUnit = 2188,
    IdTransformOrderResolutionLabel = 2200,
    IdTransformOrderResolutionUnit = 2203,
    IdTransformHighestFrequencyLabel = 2192,
    IdTransformFrequencyUnit = 2196,
    IdTransformFrequencyResolutionLabel = 2193,
    IdTransformFrequencyResolutionUnit = 2198,
    IdTransformBandLabel = 2194,
    IdTransformResultLabel = 2127,
    IdTransformReceivedLabel = 2125,
    IdTransformSpeedLabel = 2201,
    IdTransformSpeedHint = 2202,
    IdTransformSpectraGroup = 2205
};

using W = CTransformSpectraDialogWindow;

constexpr DWORD kTransformEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kTransformCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kTransformDialogTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    330,
    277,
    MAKEINTRESOURCEW(56107),
    nullptr,
    0,
    {
        {WC_BUTTON, W::IdActive, MAKEINTRESOURCEW(56108), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 5, 5, 320, 10},
        {WC_BUTTON, IdTransformTargetGroup, MAKEINTRESOURCEW(56109), BS_GROUPBOX | WS_VISIBLE, 5, 18, 138, 52},
        {WC_BUTTON, W::IdOrders, MAKEINTRESOURCEW(56110), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 12,
         30, 125, 10},
        {WC_BUTTON, W::IdFrequencies, MAKEINTRESOURCEW(56111), BS_AUTORADIOBUTTON | WS_VISIBLE, 12, 42, 125, 10},
        {WC_BUTTON, W::IdBands, MAKEINTRESOURCEW(56112), BS_AUTORADIOBUTTON | WS_VISIBLE, 12, 54, 125, 10},
        {WC_STATIC, IdTransformResultLabel, MAKEINTRESOURCEW(56113), WS_GROUP | WS_VISIBLE, 150, 18, 175, 10},
        {WC_LISTVIEW, W::IdResultKey, L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 150, 29,
         175, 41},
        {WC_BUTTON, IdTransformSpectraGroup, MAKEINTRESOURCEW(56114), BS_GROUPBOX | WS_VISIBLE, 5, 74, 320, 94},
        {WC_STATIC, IdTransformHighestOrderLabel, MAKEINTRESOURCEW(56115), WS_VISIBLE, 12, 88, 85, 10},
        {WC_EDIT, W::IdHighestOrder, L"", kTransformEdit, 99, 86, 40, 12},
        {WC_STATIC, IdTransformOrderUnit, MAKEINTRESOURCEW(56116), WS_VISIBLE, 142, 88, 20, 10},
        {WC_STATIC, IdTransformOrderResolutionLabel, MAKEINTRESOURCEW(56069), WS_VISIBLE, 175, 88, 45, 10},
        {WC_EDIT, W::IdOrderResolution, L"", kTransformEdit, 222, 86, 40, 12},
        {WC_STATIC, IdTransformOrderResolutionUnit, MAKEINTRESOURCEW(56116), WS_VISIBLE, 265, 88, 20, 10},
        {WC_STATIC, IdTransformHighestFrequencyLabel, MAKEINTRESOURCEW(56117), WS_VISIBLE, 12, 106, 85, 10},
        {WC_EDIT, W::IdHighestFrequency, L"", kTransformEdit, 99, 104, 40, 12},
        {WC_STATIC, IdTransformFrequencyUnit, MAKEINTRESOURCEW(56118), WS_VISIBLE, 142, 106, 20, 10},
        {WC_STATIC, IdTransformFrequencyResolutionLabel, MAKEINTRESOURCEW(56069), WS_VISIBLE, 175, 106, 45, 10},
        {WC_EDIT, W::IdFrequencyResolution, L"", kTransformEdit, 222, 104, 40, 12},
        {WC_STATIC, IdTransformFrequencyResolutionUnit, MAKEINTRESOURCEW(56118), WS_VISIBLE, 265, 106, 20, 10},
        {WC_STATIC, IdTransformBandLabel, MAKEINTRESOURCEW(56119), WS_VISIBLE, 12, 124, 85, 10},
        {WC_COMBOBOX, W::IdBandWidth, L"", kTransformCombo, 99, 122, 100, 80},
        {WC_STATIC, IdTransformSpeedLabel, MAKEINTRESOURCEW(56120), WS_VISIBLE, 12, 142, 85, 10},
        {WC_COMBOBOX, W::IdReferenceSpeed, L"", kTransformCombo, 99, 140, 120, 120},
        {WC_STATIC, IdTransformSpeedHint, MAKEINTRESOURCEW(56121), WS_VISIBLE, 99, 155, 200, 10},
        {WC_STATIC, IdTransformReceivedLabel, MAKEINTRESOURCEW(56122), WS_VISIBLE, 5, 174, 320, 10},
        {WC_LISTBOX, W::IdReceived, L"", WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_VISIBLE, 5, 185, 320,
         68},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(56006), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 5, 258, 55, 14},
        {WC_BUTTON, W::IdApply, MAKEINTRESOURCEW(56005), WS_TABSTOP | WS_VISIBLE, 137, 258, 55, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(56004), WS_TABSTOP | WS_VISIBLE, 270, 258, 55, 14},
    }};
const platform::ui::DialogTemplateRegistration g_transformDialogTemplate(W::kTemplateId, kTransformDialogTemplate);

}  // namespace

CTransformSpectraDialogWindow::CTransformSpectraDialogWindow(CTransformSpectraDialog& state)
    : StateDialogWindow(kTemplateId, state) {}

void CTransformSpectraDialogWindow::Refresh() {
    UpdateData(FALSE);
    m_resultKey.fill(m_state.values.result_key);
    m_referenceSpeed.Fill(Clavis::qSensor, m_state.values.reference_speed, 2);
    EnableControls();
}

BOOL CTransformSpectraDialogWindow::OnInitDialog() {
    if (auto* bands = static_cast<CComboBox*>(GetDlgItem(IdBandWidth))) {
        std::vector<CString> const items = CTransformSpectraDialog::BandItems();
        for (size_t i = 0; i < items.size(); ++i)
            bands->SetItemData(bands->AddString(items[i]), i);
    }
    CDialog3d::OnInitDialog();
    std::bitset<6> shown;
    shown.set(Clavis::qInstrument);
    shown.set(Clavis::qChannel);
    shown.set(Clavis::qParameter);
    m_resultKey.set_visible_mask(shown);
    m_resultKey.set_readonly_mask(~shown);
    m_resultKey.set_ttnil_text(TessilLoadString(tessil_text::TakeOver));
    m_resultKey.fill(m_state.values.result_key);
    m_referenceSpeed.Fill(Clavis::qSensor, m_state.values.reference_speed, 2);
    if (CWnd* received = GetDlgItem(IdReceived)) {
        m_receivedFont.CreateFont(-10, 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Calibri");
        received->SetFont(&m_receivedFont);
    }
    FillReceived();
    EnableControls();
    D3dLayoutChild(IdResultKey, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdTransformResultLabel, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdTransformSpectraGroup, CEdges::TOP_LEFT_RIGHT());
    D3dLayoutChild(IdReceived, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    CompleteLayoutWithButtonsBelow();
    return TRUE;
}

void CTransformSpectraDialogWindow::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    TransformSpectraSettings& values = m_state.values;
    if (!pDX->m_bSaveAndValidate)
        m_active = values.active ? 1 : 0;
    DDX_Control(pDX, IdResultKey, m_resultKey);
    DDX_Control(pDX, IdReferenceSpeed, m_referenceSpeed);
    DDX_Check(pDX, IdActive, m_active);
    DDX_Radio(pDX, IdOrders, values.target_kind);
    DDX_Text(pDX, IdHighestOrder, values.highest_order);
    DDX_Text(pDX, IdOrderResolution, values.order_resolution);
    DDX_Text(pDX, IdHighestFrequency, values.highest_frequency);
    DDX_Text(pDX, IdFrequencyResolution, values.frequency_resolution);
    auto* bands = static_cast<CComboBox*>(GetDlgItem(IdBandWidth));
    if (pDX->m_bSaveAndValidate) {
        values.active = m_active == 1;
        int const selected = bands != nullptr ? bands->GetCurSel() : CB_ERR;
        if (selected != CB_ERR)
            values.band_kind = static_cast<int>(bands->GetItemData(selected));
    } else if (bands != nullptr) {
        bands->SetCurSel(-1);
        for (int i = 0; i < bands->GetCount(); ++i)
            if (static_cast<int>(bands->GetItemData(i)) == values.band_kind)
                bands->SetCurSel(i);
    }
}

void CTransformSpectraDialogWindow::FillReceived() {
    tessilui::FillListBox(*this, IdReceived, m_state.ReceivedLines());
}

void CTransformSpectraDialogWindow::Enable(int id, bool enable) {
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void CTransformSpectraDialogWindow::EnableControls() {
    bool const active = m_active == 1;
    int const kind = m_state.values.target_kind;
    for (int id : {static_cast<int>(IdOrders), static_cast<int>(IdFrequencies), static_cast<int>(IdBands),
                   static_cast<int>(IdResultKey)})
        Enable(id, active);
    Enable(IdReferenceSpeed, active);
    Enable(IdHighestOrder, active && kind == 0);
    Enable(IdOrderResolution, active && kind == 0);
    Enable(IdHighestFrequency, active && (kind == 1 || kind == 2));
    Enable(IdFrequencyResolution, active && kind == 1);
    Enable(IdBandWidth, active && kind == 2);
}

void CTransformSpectraDialogWindow::OnSwitch() {
    UpdateData(TRUE);
    EnableControls();
}

void CTransformSpectraDialogWindow::ReadControls() {
    UpdateData(TRUE);
    // Without parameter tables the key controls have nothing to choose from: the values stay.
    if (!CQtParamInstance(nullptr).Initialized())
        return;
    CClavis const edited = m_resultKey.retrieve();
    m_state.values.result_key.Instrument(edited.Instrument());
    m_state.values.result_key.Channel(edited.Channel());
    m_state.values.result_key.InstrParam(edited.InstrParam());
    if (m_referenceSpeed.GetCount() > 0)
        m_state.values.reference_speed = m_referenceSpeed.Retrieve();
}

bool CTransformSpectraDialogWindow::OnButton(int id) {
    if (id != IdActive && id != IdOrders && id != IdFrequencies && id != IdBands)
        return false;
    OnSwitch();
    return true;
}
