/*
 * Shows a window of calibrator settings in which a change takes effect at once, with no confirming
 * step. Show copies the settings from the calibrator into members and from there into the
 * controls; OnCommand carries each edit back through the calibrator's setters. m_filling is shared
 * by both directions: while it is set, the notifications caused by filling the controls are not
 * taken for user input. Two of the check boxes also make an existing calibrator window rebuild its
 * rows.
 */
#include "calibration/ui/DisplayOptions.h"

#include "calibration/Calibrator.h"
#include "calibration/MensorStrings.h"
#include "calibration/ui/CalibratorDlg.h"
#include "calibration/ui/MensorUiLibrary.h"
#include "calibration/ui/WindowStyles.h"

#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <algorithm>

namespace {

using mensorui::kCheckStyle;
using mensorui::kEditStyle;
using mensorui::kGroupStyle;
using mensorui::kLabelStyle;

// Items with id 0 are plain labels and group frames; the others need the ids used by the data
// exchange and OnCommand. Groups are stacked 4 units apart: the first ends at 4 + 62 = 66 and the
// next starts at 70. The last ends at 220 of 226, so an added row means shifting what lies below
// and raising the height.
const DialogTemplate kOptionsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    240,
    226,
    MAKEINTRESOURCEW(54432),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54433), kGroupStyle, 7, 4, 226, 62},
        {WC_BUTTON, CDisplayOptions::IdShowAllChannels, MAKEINTRESOURCEW(54434), kCheckStyle, 14, 15, 80, 10},
        {WC_BUTTON, CDisplayOptions::IdHoldLevels, MAKEINTRESOURCEW(54435), kCheckStyle, 14, 27, 120, 10},
        {WC_BUTTON, CDisplayOptions::IdLogScale, MAKEINTRESOURCEW(54436), kCheckStyle, 14, 39, 50, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54437), kLabelStyle, 14, 52, 150, 10},
        {WC_EDIT, CDisplayOptions::IdThreshold, L"", kEditStyle | ES_NUMBER, 170, 50, 50, 12},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54438), kGroupStyle, 7, 70, 226, 28},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54439), kLabelStyle, 14, 82, 80, 10},
        {WC_COMBOBOX, CDisplayOptions::IdSpecView, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 120,
         80, 100, 60},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54440), kGroupStyle, 7, 102, 226, 28},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54441), kLabelStyle, 14, 114, 100, 10},
        {WC_EDIT, CDisplayOptions::IdAnalysisRate, L"", kEditStyle | ES_NUMBER, 170, 112, 50, 12},
        {WC_BUTTON, 0, MAKEINTRESOURCEW(54442), kGroupStyle, 7, 134, 226, 86},
        {WC_BUTTON, CDisplayOptions::IdWarnings, MAKEINTRESOURCEW(54443), kCheckStyle, 14, 145, 120, 10},
        {WC_BUTTON, CDisplayOptions::IdAutoInsertRemove, MAKEINTRESOURCEW(54444), kCheckStyle, 14, 157, 100, 10},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54445), kLabelStyle, 14, 170, 200, 10},
        {WC_EDIT, CDisplayOptions::IdCalibrationFile, L"", kEditStyle, 14, 180, 212, 12},
        {WC_STATIC, 0, MAKEINTRESOURCEW(54446), kLabelStyle, 14, 194, 200, 10},
        {WC_EDIT, CDisplayOptions::IdStyleSheet, L"", kEditStyle, 14, 204, 212, 12},
    }};
// Must stay below the template, since statics in one source file are initialised in order of
// definition.
const platform::ui::DialogTemplateRegistration g_optionsTemplate(CDisplayOptions::kTemplateId, kOptionsTemplate);

// The spectral view's entries, in the order of the display modes 0, 1 and 2.
constexpr unsigned kSpecViewTexts[] = {1070, 1069, 1071};

}  // namespace

// Keeps only a pointer, so the calibrator has to outlive this object. Show brings up the window
// later.
CDisplayOptions::CDisplayOptions(CCalibrator& calibrator, CWnd* parent)
    : CDialog3d(MensorUiDLL, kTemplateId, parent), m_calibrator(&calibrator) {}

// Destroys a window that is still open while the control members attached to it exist; they are
// gone once this body has ended.
CDisplayOptions::~CDisplayOptions() {
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CDisplayOptions::Show() {
    if (IsShown()) {
        SetForegroundWindow();
        return;
    }
    CCalibrator const& calibrator = *m_calibrator;
    // The calibrator holds a fraction and the field shows percent: 0.05 appears as 5.
    m_threshold = calibrator.MinimumAmplitude() * 100.0f;
    m_analysisRate = static_cast<int>(calibrator.AnalysisRate());
    m_showAllChannels = calibrator.ShowAllChannels() ? 1 : 0;
    m_holdLevels = calibrator.HoldLevels() ? 1 : 0;
    m_logScale = calibrator.LogScale() ? 1 : 0;
    m_warnings = calibrator.Warnings() ? 1 : 0;
    m_autoInsertRemove = calibrator.AutoInsertRemove() ? 1 : 0;
    m_calibrationFile = calibrator.CalibrationFile();
    m_styleSheet = calibrator.StyleSheet();
    SetDialogTitle(MensorLoadString(mensor_text::Options));
    // Set before the window appears, because filling the threshold field sends EN_CHANGE, which
    // would otherwise write a half-filled form back to the calibrator.
    m_filling = true;
    DisplayDialog();
    if (GetSafeHwnd() != nullptr) {
        m_specView.ResetContent();
        // The list position is itself the display mode, so the entries must stay in this order and
        // unsorted: picking the second one gives mode 1, with text 1069.
        for (unsigned id : kSpecViewTexts)
            m_specView.AddString(MensorLoadString(id));
        m_specView.SetCurSel(calibrator.SpecView());
        m_calibrationFileEdit.EnableFileBrowseButton(L"xml", L"calibration files|*.xml||");
        m_styleSheetEdit.EnableFileBrowseButton(L"xsl", L"calibration transform|*.xsl||");
        UpdateData(FALSE);
        m_open = true;
    }
    // Cleared even if no window came up, or later edits would be ignored.
    m_filling = false;
}

BOOL CDisplayOptions::OnInitDialog() {
    CDialog3d::OnInitDialog();
    return TRUE;
}

// Runs in both directions over all fields at once. The range check has to follow directly on the
// threshold's DDX_Text, as it reports on the field exchanged last. The spectral view has only its
// control attached here; its selection is handled by Show and OnCommand.
void CDisplayOptions::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSpecView, m_specView);
    DDX_Control(pDX, IdCalibrationFile, m_calibrationFileEdit);
    DDX_Control(pDX, IdStyleSheet, m_styleSheetEdit);
    DDX_Check(pDX, IdShowAllChannels, m_showAllChannels);
    DDX_Check(pDX, IdHoldLevels, m_holdLevels);
    DDX_Check(pDX, IdLogScale, m_logScale);
    DDX_Check(pDX, IdWarnings, m_warnings);
    DDX_Check(pDX, IdAutoInsertRemove, m_autoInsertRemove);
    DDX_Text(pDX, IdThreshold, m_threshold);
    DDV_MinMaxFloat(pDX, m_threshold, 0.0f, 100.0f);
    DDX_Text(pDX, IdAnalysisRate, m_analysisRate);
    DDX_Text(pDX, IdCalibrationFile, m_calibrationFile);
    DDX_Text(pDX, IdStyleSheet, m_styleSheet);
}

// False while filling or when any field is refused, so a threshold of 150 also keeps a new
// analysis rate from being taken.
bool CDisplayOptions::ReadFields() { return !m_filling && UpdateData(TRUE) != FALSE; }

BOOL CDisplayOptions::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    int const code = HIWORD(wParam);
    if (m_filling)
        return CDialog3d::OnCommand(wParam, lParam);
    if (code == EN_CHANGE && id == IdThreshold) {
        OnThresholdChanged();
        return TRUE;
    }
    // These fields are taken when the focus leaves them, not at each keystroke, so a half-typed
    // path or rate is not passed on. The two paths are read straight from their controls and do
    // not depend on the other fields being valid.
    if (code == EN_KILLFOCUS) {
        switch (id) {
        case IdAnalysisRate: OnAnalysisRateLeft(); return TRUE;
        case IdCalibrationFile: {
            CString path;
            m_calibrationFileEdit.GetWindowText(path);
            m_calibrator->SetCalibrationFile(path);
            return TRUE;
        }
        case IdStyleSheet: {
            CString path;
            m_styleSheetEdit.GetWindowText(path);
            m_calibrator->SetStyleSheet(path);
            return TRUE;
        }
        default: break;
        }
    }
    if (code == CBN_SELCHANGE && id == IdSpecView) {
        int const mode = m_specView.GetCurSel();
        // GetCurSel gives -1 when nothing is selected, which is not a mode.
        if (mode >= 0)
            m_calibrator->SetSpecView(mode);
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IdShowAllChannels:
        case IdHoldLevels:
        case IdLogScale:
        case IdWarnings:
        case IdAutoInsertRemove: OnCheckBox(id); return TRUE;
        default: break;
        }
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CDisplayOptions::OnThresholdChanged() {
    // A threshold the data exchange refused keeps the calibrator's value.
    if (!ReadFields()) {
        // Only the member is put back; the field keeps what the user typed so that it can be
        // corrected.
        m_threshold = m_calibrator->MinimumAmplitude() * 100.0f;
        return;
    }
    m_calibrator->SetMinimumAmplitude(m_threshold * 0.01f);
}

void CDisplayOptions::OnAnalysisRateLeft() {
    if (!ReadFields())
        return;
    // Negative numbers become 0 before the cast; -5 would otherwise turn into 4294967291.
    if (!m_calibrator->SetAnalysisRate(static_cast<unsigned>(std::max(m_analysisRate, 0)))) {
        // A refused rate leaves the calibrator's in the field.
        m_analysisRate = static_cast<int>(m_calibrator->AnalysisRate());
        // Only this field is rewritten, and the flag sends any resulting notification straight to
        // the base class.
        m_filling = true;
        CString text;
        text.Format(L"%d", m_analysisRate);
        if (CWnd* field = GetDlgItem(IdAnalysisRate))
            field->SetWindowText(text);
        m_filling = false;
    }
}

// Reads the state from the button itself, so a refused text field does not block a check box. The
// calibrator gets the setting before its window, if there is one, rebuilds its rows.
void CDisplayOptions::OnCheckBox(int id) {
    auto* box = static_cast<CButton*>(GetDlgItem(id));
    bool const on = box != nullptr && box->GetCheck() == BST_CHECKED;
    CCalibratorDlg* dialog = mensorui::DialogOf(m_calibrator);
    switch (id) {
    case IdShowAllChannels:
        m_calibrator->SetShowAllChannels(on);
        if (dialog != nullptr) {
            dialog->UpdateModeHeading();
            dialog->Refill();
        }
        break;
    case IdHoldLevels: m_calibrator->SetHoldLevels(on); break;
    case IdLogScale:
        m_calibrator->SetLogScale(on);
        if (dialog != nullptr) {
            dialog->Refill();
            dialog->UpdateValues(true);
        }
        break;
    case IdWarnings: m_calibrator->SetWarnings(on); break;
    case IdAutoInsertRemove: m_calibrator->SetAutoInsertRemove(on); break;
    default: break;
    }
}

// Destroys the window but not the object, so Show can open it again with fresh values. Settings
// already passed on stay in force.
void CDisplayOptions::OnCancel() {
    m_open = false;
    DestroyWindow();
}
