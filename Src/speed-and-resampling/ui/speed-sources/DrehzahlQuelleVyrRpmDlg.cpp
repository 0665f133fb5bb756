#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleVyrRpmDlg.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using QrtDlg = CDrehzahlQuelleVyrRpmDlg;
constexpr UINT kRpmLabel = 0xFFFF;
constexpr DWORD kRpmEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kRpmCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

const DialogTemplate kVyrRpmTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    260,
    150,
    MAKEINTRESOURCEW(43200),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 1064, MAKEINTRESOURCEW(43201), WS_VISIBLE, 7, 9, 150, 10},
        {WC_COMBOBOX, QrtDlg::IdSensor, L"", kRpmCombo, 160, 7, 93, 100},
        {WC_STATIC, QrtDlg::IdPulsesLabel, MAKEINTRESOURCEW(43202), WS_VISIBLE, 7, 27, 150, 10},
        {WC_EDIT, QrtDlg::IdPulses, L"", kRpmEdit, 160, 25, 40, 12},
        {WC_BUTTON, QrtDlg::IdOrderSource, MAKEINTRESOURCEW(43057), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 44,
         150, 10},
        {WC_COMBOBOX, QrtDlg::IdOrder, L"", kRpmCombo, 160, 42, 93, 100},
        {WC_STATIC, 1081, MAKEINTRESOURCEW(43203), WS_VISIBLE, 7, 63, 150, 10},
        {WC_EDIT, QrtDlg::IdPulsesPerEntry, L"", kRpmEdit, 160, 61, 40, 12},
        {WC_STATIC, kRpmLabel, MAKEINTRESOURCEW(43204), WS_VISIBLE, 7, 81, 150, 10},
        {WC_EDIT, QrtDlg::IdResolution, L"", kRpmEdit, 160, 79, 40, 12},
        {WC_BUTTON, QrtDlg::IdExport, MAKEINTRESOURCEW(43205), WS_TABSTOP | WS_VISIBLE, 7, 100, 120, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 129, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), WS_TABSTOP | WS_VISIBLE, 105, 129, 50, 14},
        {WC_BUTTON, QrtDlg::IdApply, MAKEINTRESOURCEW(43027), WS_TABSTOP | WS_VISIBLE, 203, 129, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_vyrRpmTemplate(QrtDlg::kTemplateId, kVyrRpmTemplate);

}  // namespace

CDrehzahlQuelleVyrRpmDlg::CDrehzahlQuelleVyrRpmDlg(CDrehzahlQuelleVyrRpm& module)
    : CDerivedSourceDlg(module, kTemplateId), m_module(module) {}

void CDrehzahlQuelleVyrRpmDlg::TakeModuleValues() {
    m_values = m_module.DialogValues();
    m_orderCheck = m_values.orderSource ? 1 : 0;
    if (IsShown()) {
        m_sensor.Fill(Clavis::qSensor, m_values.appSignal, 0);
        m_order.Fill(Clavis::qLocation, m_values.orderReference, 2);
        EnableOrderControls();
    }
    Refresh();
}

BOOL CDrehzahlQuelleVyrRpmDlg::OnInitDialog() {
    CDerivedSourceDlg::OnInitDialog();
    m_sensor.Fill(Clavis::qSensor, m_values.appSignal, 0);
    m_order.Fill(Clavis::qLocation, m_values.orderReference, 2);
    EnableOrderControls();
    PulsesFromOrderSource();
    UpdateData(FALSE);
    return TRUE;
}

void CDrehzahlQuelleVyrRpmDlg::DoDataExchange(CDataExchange* pDX) {
    CDerivedSourceDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IdSensor, m_sensor);
    DDX_Control(pDX, IdOrder, m_order);
    DDX_Text(pDX, IdPulses, m_values.pulsesPerRev);
    DDX_Check(pDX, IdOrderSource, m_orderCheck);
    DDX_Text(pDX, IdPulsesPerEntry, m_values.pulsesPerEntry);
    DDX_Text(pDX, IdResolution, m_values.resolution);
}

void CDrehzahlQuelleVyrRpmDlg::EnableOrderControls() {
    Enable(IdOrder, m_orderCheck == 1);
    Enable(IdPulses, m_orderCheck == 0);
}

void CDrehzahlQuelleVyrRpmDlg::PulsesFromOrderSource() {
    if (m_orderCheck != 1 || m_values.orderReference == -1)
        return;
    if (int const pulses = CDrehzahlQuelleVyrRpm::BaseOrderPulses(m_module.Mode(), m_values.orderReference); pulses > 0)
        m_values.pulsesPerRev = pulses;
}

bool CDrehzahlQuelleVyrRpmDlg::OnButton(int id) {
    if (id == IdExport) {
        m_module.ToggleExportDialog();
        return true;
    }
    if (id != IdOrderSource)
        return false;
    UpdateData(TRUE);
    EnableOrderControls();
    if (m_orderCheck == 1)
        PulsesFromOrderSource();
    else
        m_values.pulsesPerRev = m_module.DialogValues().pulsesPerRev;
    UpdateData(FALSE);
    return true;
}

bool CDrehzahlQuelleVyrRpmDlg::OnNotify(int id, int code) {
    if (id != IdOrder || code != CBN_SELCHANGE)
        return false;
    m_values.orderReference = m_order.Retrieve();
    if (m_orderCheck == 1 && m_values.orderReference != -1) {
        UpdateData(TRUE);
        PulsesFromOrderSource();
        UpdateData(FALSE);
    }
    return true;
}

bool CDrehzahlQuelleVyrRpmDlg::Apply() {
    if (!UpdateData(TRUE))
        return false;
    m_values.appSignal = m_sensor.Retrieve();
    m_values.orderReference = m_order.Retrieve();
    m_values.orderSource = m_orderCheck == 1;
    m_module.TransferDialogData(m_values);
    return true;
}
