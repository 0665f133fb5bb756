/*
 * Runs a modeless editing window over m_record, a working copy of one calibration source. Choosing
 * or naming a source loads that copy, CopyRecordToMembers carries it into the dialog's members and
 * controls, and Apply brings the fields back through a second copy that replaces m_record only
 * after it has passed the checks. Which controls can be used follows from the record, or from the
 * buttons while edits are pending, and the enabled state of the Apply button doubles as the mark
 * for unapplied edits. Open fills the lists before it shows the record, because a selection needs
 * entries to point at.
 */
#include "calibration/ui/CalibSourceEditorDlg.h"

#include "calibration/Calibrator.h"
#include "calibration/MensorStrings.h"
#include "calibration/ui/MensorUiLibrary.h"
#include "calibration/ui/WindowStyles.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ToolTip.h"

#include <cwchar>

namespace {

using E = CCalibSourceEditorDlg;

using namespace mensorui;

// Positions are in dialog units. Style and order carry the radio groups: WS_GROUP on IdEffective
// and IdTime starts a group, and WS_GROUP on the label after each pair ends it. DoDataExchange
// numbers the buttons by that order, so IdPeak and IdFrequency are 1; a button moved or added in
// between would change what the numbers mean.
const DialogTemplate kEditorTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    330,
    250,
    MAKEINTRESOURCEW(2014),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54400), kGroupStyle, 7, 4, 316, 30},
        {WC_COMBOBOX, E::IdSources, L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 14, 15,
         180, 80},
        {WC_BUTTON, E::IdNew, MAKEINTRESOURCEW(54401), kButtonStyle, 204, 14, 50, 14},
        {WC_BUTTON, E::IdDelete, MAKEINTRESOURCEW(54402), kButtonStyle, 264, 14, 50, 14},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54403), kGroupStyle, 7, 38, 316, 186},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54404), kGroupStyle, 14, 48, 150, 84},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54405), kLabelStyle, 20, 60, 40, 10},
        {WC_EDIT, E::IdAmplitude, L"", kEditStyle, 62, 58, 50, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54406), kLabelStyle, 20, 76, 40, 10},
        {WC_COMBOBOX, E::IdPrefix, L"", kDropListStyle, 62, 74, 40, 80},
        {WC_COMBOBOX, E::IdUnit, L"", kDropListStyle, 104, 74, 54, 80},
        {WC_BUTTON, E::IdEffective, MAKEINTRESOURCEW(54407), kRadioStyle | WS_GROUP, 20, 92, 60, 10},
        {WC_BUTTON, E::IdPeak, MAKEINTRESOURCEW(54408), kRadioStyle, 84, 92, 60, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54409), kLabelStyle | WS_GROUP, 20, 110, 70, 10},
        {WC_EDIT, E::IdCalibratorFrequency, L"", kEditStyle, 92, 108, 44, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54410), kLabelStyle, 140, 110, 20, 10},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54411), kGroupStyle, 170, 48, 146, 84},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54412), kGroupStyle, 176, 56, 134, 72},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54413), kLabelStyle, 180, 68, 72, 10},
        {WC_EDIT, E::IdMinimumAmplitude, L"", kEditStyle, 254, 66, 36, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54414), kLabelStyle, 294, 68, 12, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54415), kLabelStyle, 180, 80, 72, 10},
        {WC_EDIT, E::IdMinimumSnr, L"", kEditStyle, 254, 78, 36, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54416), kLabelStyle, 294, 80, 12, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54417), kLabelStyle, 180, 92, 72, 10},
        {WC_EDIT, E::IdMaximumDistortion, L"", kEditStyle, 254, 90, 36, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54414), kLabelStyle, 294, 92, 12, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54418), kLabelStyle, 180, 104, 72, 10},
        {WC_EDIT, E::IdAmplitudeStability, L"", kEditStyle, 254, 102, 36, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54414), kLabelStyle, 294, 104, 12, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54419), kLabelStyle, 180, 116, 72, 10},
        {WC_EDIT, E::IdFrequencyStability, L"", kEditStyle, 254, 114, 36, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54414), kLabelStyle, 294, 116, 12, 10},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54420), kGroupStyle, 14, 136, 302, 82},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54421), kLabelStyle, 20, 150, 50, 10},
        {WC_EDIT, E::IdAveraging, L"", kEditStyle, 72, 148, 36, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54422), kLabelStyle, 112, 150, 30, 10},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54423), kGroupStyle, 20, 164, 120, 26},
        {WC_BUTTON, E::IdTime, MAKEINTRESOURCEW(54424), kRadioStyle | WS_GROUP, 26, 175, 44, 10},
        {WC_BUTTON, E::IdFrequency, MAKEINTRESOURCEW(54425), kRadioStyle, 74, 175, 60, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54426), kLabelStyle | WS_GROUP, 150, 150, 70, 10},
        {WC_EDIT, E::IdLowFrequency, L"", kEditStyle, 222, 148, 44, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54410), kLabelStyle, 270, 150, 20, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54427), kLabelStyle, 150, 168, 70, 18},
        {WC_EDIT, E::IdMaximumDeviation, L"", kEditStyle, 222, 168, 44, 12},
        {WC_EDIT, E::IdDeviationUnit, L"", WS_BORDER | ES_READONLY | WS_VISIBLE, 270, 168, 24, 12},
        {WC_BUTTON, E::IdDcSource, MAKEINTRESOURCEW(54428), kCheckStyle, 20, 198, 60, 10},
        {WC_BUTTON, E::IdApply, MAKEINTRESOURCEW(54429), kButtonStyle, 160, 230, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(54430), kButtonStyle, 216, 230, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(54431), kButtonStyle | BS_DEFPUSHBUTTON, 272, 230, 50, 14},
    }};
// Has to stay below kEditorTemplate: objects of one source file are constructed from top to
// bottom, and this one is handed the template.
const platform::ui::DialogTemplateRegistration g_editorTemplate(E::kTemplateId, kEditorTemplate);

// The shown peak value of an effective one and back.
constexpr float kPeakOfEffective = 1.4142135f;
// Apply stores the effective value even when the peak form is chosen; the field alone shows the
// peak. A record of 1.0 appears as 1.4142135, and a typed 10 is stored as 7.0710677. DC levels are
// not converted.
constexpr float kEffectiveOfPeak = 0.70710677f;

// The three levels of controls: those of a chosen source, of its signal form, and the spectral
// ones.
constexpr int kSourceControls[] = {
    E::IdUnit,      E::IdPrefix,           E::IdAmplitude,          E::IdDelete,  E::IdMinimumAmplitude,
    E::IdAveraging, E::IdMaximumDeviation, E::IdAmplitudeStability, E::IdDcSource};
// Switched off for a DC source, whatever its calculation domain.
constexpr int kSignalFormControls[] = {E::IdTime, E::IdFrequency, E::IdEffective, E::IdPeak};
// The narrowest set: these need an AC source and the frequency domain. A new control has to join
// one of the three arrays, or EnableControls and DisableAll will not switch it.
constexpr int kSpectralControls[] = {E::IdCalibratorFrequency, E::IdFrequencyStability, E::IdMinimumSnr,
                                     E::IdLowFrequency, E::IdMaximumDistortion};

// Fields whose change enables Apply.
constexpr int kValueFields[] = {E::IdCalibratorFrequency, E::IdFrequencyStability, E::IdAmplitude,
                                E::IdAveraging,           E::IdMinimumSnr,         E::IdMinimumAmplitude,
                                E::IdMaximumDeviation,    E::IdMaximumDistortion,  E::IdLowFrequency,
                                E::IdAmplitudeStability};

// N is deduced from the array, so a field added to kValueFields is searched without a change here.
template <size_t N>
bool Contains(int const (&ids)[N], int id) {
    for (int i : ids)
        if (i == id)
            return true;
    return false;
}

}  // namespace

CCalibSourceEditorDlg::CCalibSourceEditorDlg(CCalibrator& calibrator, CWnd* parent)
    : CDialog3d(MensorUiDLL, kTemplateId, parent) {
    // Volt stands until a record is shown, which gives ShowRecord a unit to select while the
    // record has no name.
    m_unit = CMeasuringUnit(CMeasuringUnit::muVolt);
    // m_open is still false here, so Init takes the branch that stores the calibrator.
    Init(calibrator);
}

CCalibSourceEditorDlg::~CCalibSourceEditorDlg() {
    // Destroyed here while the object is still a CCalibSourceEditorDlg; from a base destructor the
    // messages of the destruction would no longer reach its overrides.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

int CCalibSourceEditorDlg::Init(CCalibrator& calibrator) {
    if (IsOpen()) {
        ShowRecord();
        return 1;
    }
    m_calibrator = &calibrator;
    return 1;
}

// Serves an open window too: it comes to the front and is filled again, which overwrites unapplied
// edits of a named record.
int CCalibSourceEditorDlg::Open() {
    int result = 1;
    if (!IsOpen()) {
        result = DisplayDialog();
        // The window itself is tested, not the result. Without one m_open stays false, and the
        // calls below would have no controls to work on.
        if (GetSafeHwnd() == nullptr)
            return result;
        m_open = true;
        EnableToolTips(TRUE);
    } else {
        SetForegroundWindow();
    }
    FillSourceList();
    ShowRecord();
    // Comes last, since writing the edit fields can raise EN_CHANGE, which OnCommand answers by
    // enabling Apply. ChooseSource and New set the button last for the same reason.
    EnableApply(false);
    return result;
}

int CCalibSourceEditorDlg::Close() {
    // Cleared before the window goes, so IsOpen already answers false to calls made during the
    // destruction.
    m_open = false;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    return 1;
}

BOOL CCalibSourceEditorDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    return TRUE;
}

// The order matters when reading the fields: the first one that cannot be converted ends the
// exchange and leaves the members after it unchanged. The range check follows its own field at the
// very end, so when it fails the member already holds the refused number. IdDcSource takes no
// part; Checked reads it and CopyRecordToMembers sets it.
void CCalibSourceEditorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSources, m_sources);
    DDX_Control(pDX, IdUnit, m_unitList);
    DDX_Control(pDX, IdPrefix, m_prefixList);
    DDX_Text(pDX, IdCalibratorFrequency, m_calibratorFrequency);
    DDX_Text(pDX, IdFrequencyStability, m_frequencyStability);
    DDX_Text(pDX, IdAmplitude, m_amplitude);
    DDX_Text(pDX, IdMinimumAmplitude, m_minimumAmplitude);
    DDX_Radio(pDX, IdEffective, m_amplitudeForm);
    DDX_Text(pDX, IdMinimumSnr, m_minimumSnr);
    DDX_Text(pDX, IdAveraging, m_averaging);
    DDX_Radio(pDX, IdTime, m_domain);
    DDX_Text(pDX, IdMaximumDistortion, m_maximumDistortion);
    DDX_Text(pDX, IdMaximumDeviation, m_maximumDeviation);
    DDX_Text(pDX, IdLowFrequency, m_lowFrequency);
    DDX_Text(pDX, IdAmplitudeStability, m_amplitudeStability);
    DDV_MinMaxFloat(pDX, m_amplitudeStability, 0.0f, 100.0f);
}

void CCalibSourceEditorDlg::Enable(int id, bool on) {
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

bool CCalibSourceEditorDlg::Checked(int id) const {
    auto const* box = static_cast<CButton const*>(const_cast<CCalibSourceEditorDlg*>(this)->GetDlgItem(id));
    return box != nullptr && box->GetCheck() == BST_CHECKED;
}

// The conditions are nested: a needs a named record, b also an AC source, c also the spectral
// domain. A DC record with DoSpectralCalibration set gives a true but b and c false, so
// kSourceControls alone stay usable. The state comes from m_record; clicks not yet applied are
// dealt with in OnCommand.
void CCalibSourceEditorDlg::EnableControls() {
    bool const a = !m_record.Name.IsEmpty();
    bool const b = a && !m_record.IsDCSource;
    bool const c = b && m_record.DoSpectralCalibration;
    for (int id : kSourceControls)
        Enable(id, a);
    for (int id : kSignalFormControls)
        Enable(id, b);
    for (int id : kSpectralControls)
        Enable(id, c);
}

// Needed for the blank list entry, where m_record keeps its name and EnableControls would
// therefore switch controls on.
void CCalibSourceEditorDlg::DisableAll() {
    for (int id : kSourceControls)
        Enable(id, false);
    for (int id : kSignalFormControls)
        Enable(id, false);
    for (int id : kSpectralControls)
        Enable(id, false);
}

void CCalibSourceEditorDlg::SelectRecordName() {
    // Entry 0 is the blank one that FillSourceList adds first. It is selected for an unnamed
    // record and also when the name is not in the list, where FindStringExact returns a negative
    // index.
    int const index = m_record.Name.IsEmpty() ? 0 : m_sources.FindStringExact(-1, m_record.Name);
    m_sources.SetCurSel(index >= 0 ? index : 0);
}

void CCalibSourceEditorDlg::FillSourceList() {
    // This clears the typed text as well as the entries, so New is switched off on both paths
    // below until CBN_EDITCHANGE reports typing again.
    m_sources.ResetContent();
    m_sources.AddString(L"");
    for (SCalibrationSpec const& source : m_calibrator->Sources())
        m_sources.AddString(source.Name);
    if (m_record.Name.IsEmpty()) {
        EnableControls();
        Enable(IdNew, false);
    } else {
        Enable(IdNew, false);
        Enable(IdDelete, true);
    }
    SelectRecordName();
    // Both lists are prepared with neutral values; the record's unit and prefix are selected by
    // ShowRecord, which Open therefore calls after this method.
    m_unitList.Prepare(CMeasuringUnit());
    m_prefixList.Prepare(static_cast<short>(0));
}

void CCalibSourceEditorDlg::CopyRecordToMembers() {
    m_amplitude = m_record.Amplitude;
    m_unit = m_record.Unit;
    m_amplitudeForm = m_record.IsPeakAmplitude ? 1 : 0;
    m_minimumAmplitude = m_record.MinimumAmplitude;
    m_minimumSnr = m_record.MinimumSNR;
    m_maximumDeviation = m_record.MaximumDeviation;
    m_maximumDistortion = m_record.MaximumDistortion;
    m_calibratorFrequency = m_record.CalibratorFrequency;
    m_frequencyStability = m_record.FrequencyStability;
    m_lowFrequency = m_record.LowFrequency;
    m_averaging = m_record.Averaging;
    m_domain = m_record.DoSpectralCalibration ? 1 : 0;
    m_amplitudeStability = m_record.AmplitudeStability;
    m_dcSource = m_record.IsDCSource ? 1 : 0;
    // Replaces the plain copy made above for an AC source in peak form. Apply converts back under
    // the same two conditions, so showing and applying a record keeps its level up to float
    // rounding.
    if (m_amplitudeForm == 1 && !m_record.IsDCSource)
        m_amplitude = m_record.Amplitude * kPeakOfEffective;
    if (auto* box = static_cast<CButton*>(GetDlgItem(IdDcSource)))
        box->SetCheck(m_dcSource != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IdDeviationUnit, m_record.IsDCSource ? L"%" : L"dB");
    // Writes the members to the fields, so it has to follow the assignments; text typed but not
    // applied is overwritten.
    UpdateData(FALSE);
}

void CCalibSourceEditorDlg::ShowRecord() {
    if (GetSafeHwnd() == nullptr)
        return;
    // For an unnamed record the fields keep their last contents, and EnableControls below disables
    // them.
    if (!m_record.Name.IsEmpty()) {
        CopyRecordToMembers();
    } else {
        SetDlgItemText(IdDeviationUnit, L"dB");
    }
    m_unitList.SetSelection(m_unit);
    m_prefixList.SetSelection(m_unit.exponent());
    EnableControls();
    SelectRecordName();
}

void CCalibSourceEditorDlg::ChooseSource() {
    // The list entry is read and not the edit text, because at CBN_SELCHANGE the box still shows
    // the earlier text.
    int const index = m_sources.GetCurSel();
    CString name;
    if (index >= 0)
        m_sources.GetLBText(index, name);
    if (name.IsEmpty()) {
        // The empty entry leaves the record as it was and disables the controls.
        DisableAll();
        EnableApply(false);
        return;
    }
    // Read into a local, so a source that cannot be read leaves m_record and the fields as they
    // were.
    SCalibrationSpec read;
    if (read.Read(m_calibrator->Document(), name)) {
        m_record = read;
        CopyRecordToMembers();
    }
    Enable(IdNew, false);
    EnableControls();
    m_unitList.SetSelection(m_unit);
    m_prefixList.SetSelection(m_unit.exponent());
    EnableApply(false);
}

void CCalibSourceEditorDlg::New() {
    CString name;
    m_sources.GetWindowText(name);
    if (name.IsEmpty())
        return;
    int found = -1;
    // Case counts in this comparison: "Ref" does not match an entry "ref" and would be added. The
    // blank entry cannot match, since an empty name has returned already.
    for (int i = 0; i < m_sources.GetCount(); ++i) {
        CString entry;
        m_sources.GetLBText(i, entry);
        if (entry == name) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        // An existing name selects that source; nothing is added.
        m_sources.SetCurSel(found);
        SCalibrationSpec read;
        if (read.Read(m_calibrator->Document(), name))
            m_record = read;
        ShowRecord();
        Enable(IdNew, false);
        EnableApply(false);
        return;
    }
    m_sources.SetCurSel(m_sources.AddString(name));
    // Nothing but the name is replaced, so the new source starts with the values of the record
    // held before. The calibrator is told at once, not at the next Apply, and ShowRecord then
    // writes those values over edits still pending in the fields.
    m_record.Name = name;
    m_calibrator->OnSourceAdded(m_record);
    ShowRecord();
    Enable(IdNew, false);
    // With Apply enabled, OnOK sends the new source through the checks in Apply even if no field
    // is touched.
    EnableApply(true);
}

bool CCalibSourceEditorDlg::Apply() {
    float const kept = m_record.AmplitudeStability;
    if (UpdateData(TRUE) == FALSE) {
        // A refused field (the message has been shown) applies nothing; a refused stability
        // keeps the previous value in its field.
        if (!(m_amplitudeStability >= 0.0f && m_amplitudeStability <= 100.0f)) {
            // The condition is a negation, so NaN lands here too. When an earlier field was
            // refused, the member still has its former value, and if that is in range this step is
            // skipped.
            m_amplitudeStability = kept;
            CString text;
            text.Format(L"%.*g", 6, static_cast<double>(kept));
            SetDlgItemText(IdAmplitudeStability, text);
        }
        return false;
    }
    // Changes go into a copy, so neither m_record nor the calibrator sees them until the copy is
    // found usable. What the dialog does not edit here, such as the name, comes along from
    // m_record.
    SCalibrationSpec record = m_record;
    record.IsDCSource = Checked(IdDcSource);
    record.Amplitude = m_amplitude;
    if (m_amplitudeForm == 1 && !record.IsDCSource)
        record.Amplitude = m_amplitude * kEffectiveOfPeak;
    // The unit comes from one list and its prefix from the other, so both calls are needed before
    // the unit is stored.
    CMeasuringUnit unit = m_unitList.Retrieve();
    m_prefixList.RetrieveExponent(unit);
    record.Unit = unit;
    record.IsPeakAmplitude = m_amplitudeForm == 1;
    record.MinimumAmplitude = m_minimumAmplitude;
    record.MinimumSNR = m_minimumSnr;
    record.CalibratorFrequency = m_calibratorFrequency;
    record.FrequencyStability = m_frequencyStability;
    record.LowFrequency = m_lowFrequency;
    record.Averaging = m_averaging;
    record.MaximumDeviation = m_maximumDeviation;
    record.MaximumDistortion = m_maximumDistortion;
    record.AmplitudeStability = m_amplitudeStability;
    record.DoSpectralCalibration = m_domain == 1;
    // Placed after the fields are taken over, so the DC defaults win over what the disabled AC
    // controls still contain, and before the check, so that Unusable judges the final values.
    if (record.IsDCSource)
        record.ApplyDCDefaults();
    // A value no calibration can work with is refused as a whole, like a field the exchange
    // refused.
    CString const unusable = record.Unusable();
    if (!unusable.IsEmpty()) {
        CString message;
        message.Format(MensorLoadString(mensor_text::SourceUnusable).GetString(), unusable.GetString());
        AfxMessageBox(message);
        return false;
    }
    m_record = record;
    m_unit = unit;
    // An unnamed record stays within the dialog; the calibrator hears of named ones alone.
    if (!m_record.Name.IsEmpty())
        m_calibrator->OnSourceChanged(m_record);
    EnableApply(false);
    return true;
}

void CCalibSourceEditorDlg::Delete() {
    if (AfxMessageBox(MensorLoadString(mensor_text::RemoveSource), MB_YESNO) != IDYES)
        return;
    // The name is copied first: emptying it in m_record is what makes ShowRecord disable the
    // controls, yet the calibrator still needs it. The removal is reported before FillSourceList,
    // which reads the calibrator's sources again. The other values stay in m_record and prefill
    // the next new source.
    CString const name = m_record.Name;
    m_record.Name.Empty();
    ShowRecord();
    m_calibrator->OnSourceRemoved(name);
    FillSourceList();
}

BOOL CCalibSourceEditorDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    // Typing in the box is what makes New available; picking an entry switches it off again.
    if (id == IdSources && code == CBN_EDITCHANGE) {
        Enable(IdNew, true);
        return TRUE;
    }
    if (id == IdSources && code == CBN_SELCHANGE) {
        ChooseSource();
        return TRUE;
    }
    if (code == EN_CHANGE && Contains(kValueFields, id)) {
        EnableApply(true);
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == IdUnit || id == IdPrefix)) {
        EnableApply(true);
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IdApply: Apply(); return TRUE;
        case IdNew: New(); return TRUE;
        case IdDelete: Delete(); return TRUE;
        case IdEffective:
        case IdPeak: EnableApply(true); return TRUE;
        case IdTime:
        case IdFrequency: {
            EnableApply(true);
            // Taken from the button, since m_record still holds the domain applied last.
            bool const spectral = !Checked(IdTime);
            for (int control : kSpectralControls)
                Enable(control, spectral);
            return TRUE;
        }
        case IdDcSource: {
            // The same nesting as in EnableControls, but read from the buttons. With DC ticked
            // both sets go off; unticked, the spectral set comes back only if the time button is
            // not chosen.
            bool const dc = Checked(IdDcSource);
            for (int control : kSignalFormControls)
                Enable(control, !dc);
            for (int control : kSpectralControls)
                Enable(control, !dc && !Checked(IdTime));
            EnableApply(true);
            return TRUE;
        }
        default: break;
        }
    }
    // IDOK and IDCANCEL take this way and come back as OnOK and OnCancel.
    return CDialog3d::OnCommand(wParam, lParam);
}

BOOL CCalibSourceEditorDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && header->code == TTN_NEEDTEXTW) {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(header);
        // idFrom is a window handle when TTF_IDISHWND is set and a control id otherwise; both end
        // up as an id.
        int const control = (request->uFlags & TTF_IDISHWND) != 0
                                ? ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom))
                                : static_cast<int>(header->idFrom);
        // Stays 0 when there is no tip to give here, which passes the request to the base. New has
        // a tip only while it is disabled.
        unsigned text = 0;
        if (control == IdNew) {
            CWnd* button = GetDlgItem(IdNew);
            if (button != nullptr && !button->IsWindowEnabled())
                text = 1061;
        } else if (control == IdCalibratorFrequency) {
            text = 1062;
        } else if (control == IdLowFrequency) {
            text = 1063;
        }
        if (text == 0)
            return CDialog3d::OnNotify(wParam, lParam, pResult);
        // The tips are long: they stay in the window until the next request.
        m_tipText = MensorLoadString(text);
        request->lpszText = const_cast<LPWSTR>(m_tipText.GetString());
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, pResult);
}

// An enabled Apply button means pending edits. If they are refused, the window stays open for
// correction; with nothing pending it closes at once.
void CCalibSourceEditorDlg::OnOK() {
    CWnd* apply = GetDlgItem(IdApply);
    if (apply != nullptr && apply->IsWindowEnabled() && !Apply())
        return;
    Close();
}

// Drops unapplied edits. Sources added or deleted meanwhile stay so, because New and Delete report
// to the calibrator immediately.
void CCalibSourceEditorDlg::OnCancel() { Close(); }
