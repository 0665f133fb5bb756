#include "speed-and-resampling/ui/speed-sources/DrehzahlQuelleBerechnetDlg.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using B = CDrehzahlQuelleBerechnetDlg;
constexpr DWORD kBerechnetCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kBerechnetEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;

const DialogTemplate kBerechnetTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    260,
    150,
    MAKEINTRESOURCEW(43168),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, 1064, MAKEINTRESOURCEW(43169), WS_VISIBLE, 7, 9, 90, 10},
        {WC_COMBOBOX, B::IdGenerated, L"", kBerechnetCombo, 100, 7, 153, 100},
        {WC_BUTTON, 1290, MAKEINTRESOURCEW(43170), BS_GROUPBOX | WS_VISIBLE, 7, 25, 246, 56},
        {WC_STATIC, 1291, MAKEINTRESOURCEW(43123), WS_VISIBLE, 14, 40, 60, 10},
        {WC_COMBOBOX, B::IdSource1, L"", kBerechnetCombo, 76, 38, 110, 100},
        {WC_STATIC, 1298, MAKEINTRESOURCEW(43087), WS_VISIBLE, 192, 40, 26, 10},
        {WC_EDIT, B::IdFactor1, L"", kBerechnetEdit, 218, 38, 30, 12},
        {WC_STATIC, 1292, MAKEINTRESOURCEW(43126), WS_VISIBLE, 14, 60, 60, 10},
        {WC_COMBOBOX, B::IdSource2, L"", kBerechnetCombo, 76, 58, 110, 100},
        {WC_STATIC, B::IdFactor2Label, MAKEINTRESOURCEW(43087), WS_VISIBLE, 192, 60, 26, 10},
        {WC_EDIT, B::IdFactor2, L"", kBerechnetEdit, 218, 58, 30, 12},
        {WC_BUTTON, 1293, MAKEINTRESOURCEW(43098), BS_GROUPBOX | WS_VISIBLE, 7, 86, 246, 32},
        {WC_BUTTON, B::IdDifference, MAKEINTRESOURCEW(43171), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 14, 100, 160,
         10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 128, 50, 14},
        {WC_BUTTON, B::IdApply, MAKEINTRESOURCEW(43027), WS_TABSTOP | WS_VISIBLE, 105, 128, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), WS_TABSTOP | WS_VISIBLE, 203, 128, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_berechnetTemplate(B::kTemplateId, kBerechnetTemplate);

}  // namespace

CDrehzahlQuelleBerechnetDlg::CDrehzahlQuelleBerechnetDlg(CDrehzahlQuelleBerechnet& module)
    : CDerivedSourceDlg(module, kTemplateId), m_module(module) {}

void CDrehzahlQuelleBerechnetDlg::TakeModuleValues() {
    m_values = m_module.Settings();
    m_generated = m_module.AppSignal();
    m_difference = m_values.difference ? 1 : 0;
    if (IsShown()) {
        m_generatedCombo.Fill(Clavis::qSensor, m_generated, 0);
        FillInput(m_source1, m_values.source1, m_values.location1);
        FillInput(m_source2, m_values.source2, m_values.location2);
        UpdateData(FALSE);
        InputsChanged();
    }
}

void CDrehzahlQuelleBerechnetDlg::FillInput(CClavisComboBox& combo, int source, int location) {
    combo.Fill(Clavis::qSensor, location == -1 ? source : -2, 0);
    combo.SetItemData(combo.AddString(L"-------"), static_cast<DWORD_PTR>(-1));
    CQtParamInstance params(nullptr);
    bool const ids = CQtParamInstance::ShowIdsInDialogs();
    bool listed = false;
    for (auto const& [key, name] : params.Location()) {
        int const id = key.part[0];
        if ((params.LocationPropertyFlag(id) & 1) == 0)
            continue;
        CString text;
        if (ids)
            text.Format(L"%s  [%d]", name.name, id);
        else
            text = name.name;
        int const index = combo.AddString(text);
        combo.SetItemData(index, static_cast<DWORD_PTR>(kLocationBase + id));
        if (id == location) {
            combo.SetCurSel(index);
            listed = true;
        }
    }
    if (location >= 0 && !listed) {
        CString text;
        text.Format(L"(LocationId %d)", location);
        int const index = combo.AddString(text);
        combo.SetItemData(index, static_cast<DWORD_PTR>(kLocationBase + location));
        combo.SetCurSel(index);
    }
}

void CDrehzahlQuelleBerechnetDlg::Read(CClavisComboBox const& combo, int& source, int& location) {
    int const data = combo.Retrieve();
    if (data >= kLocationBase) {
        location = data - kLocationBase;
        source = -1;
    } else {
        source = data;
        location = -1;
    }
}

BOOL CDrehzahlQuelleBerechnetDlg::OnInitDialog() {
    CDerivedSourceDlg::OnInitDialog();
    m_generatedCombo.Fill(Clavis::qSensor, m_generated, 0);
    FillInput(m_source1, m_values.source1, m_values.location1);
    FillInput(m_source2, m_values.source2, m_values.location2);
    UpdateData(FALSE);
    InputsChanged();
    return TRUE;
}

void CDrehzahlQuelleBerechnetDlg::DoDataExchange(CDataExchange* pDX) {
    CDerivedSourceDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IdGenerated, m_generatedCombo);
    DDX_Control(pDX, IdSource1, m_source1);
    DDX_Control(pDX, IdSource2, m_source2);
    DDX_Text(pDX, IdFactor1, m_values.factor1);
    DDX_Text(pDX, IdFactor2, m_values.factor2);
    DDX_Check(pDX, IdDifference, m_difference);
}

void CDrehzahlQuelleBerechnetDlg::InputsChanged() {
    int source1 = -1, location1 = -1, source2 = -1, location2 = -1;
    Read(m_source1, source1, location1);
    Read(m_source2, source2, location2);
    bool const identical = source1 == source2 && location1 == location2;
    Enable(IdDifference, !identical);
    bool const hidden = identical && m_values.factor2 == 0.0f;
    Show(IdFactor2, !hidden);
    Show(IdFactor2Label, !hidden);
}

bool CDrehzahlQuelleBerechnetDlg::OnNotify(int id, int code) {
    if (code != CBN_SELCHANGE || (id != IdSource1 && id != IdSource2))
        return false;
    InputsChanged();
    return true;
}

bool CDrehzahlQuelleBerechnetDlg::Apply() {
    if (!UpdateData(TRUE) || !Numbers({m_values.factor1, m_values.factor2}))
        return false;
    m_generated = m_generatedCombo.Retrieve();
    Read(m_source1, m_values.source1, m_values.location1);
    Read(m_source2, m_values.source2, m_values.location2);
    m_values.difference = m_difference == 1;
    m_module.ApplySettingsSignal(m_generated);
    m_module.SetSettings(m_values);
    return true;
}
