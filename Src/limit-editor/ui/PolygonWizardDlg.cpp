/*
 * Lets the user set the values for generating a polygon, then previews and applies the result, or
 * in modal mode only passes the values to the document's generator. The values live in the
 * document and DoDataExchange carries them to and from the controls, so they survive the dialog.
 * Show runs it modeless and DoModal modal; m_modal must be set before the window is made, because
 * OnInitDialog, OnOK and OnCancel branch on it. Compute works from the stored values, so
 * UpdateData(TRUE) has to succeed first.
 */
#include "limit-editor/ui/PolygonWizardDlg.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SliderCtrl.h"

#include <initializer_list>

namespace {

using WizardDlg = CPolygonWizardDlg;

constexpr DWORD kWizardLabel = SS_LEFT | WS_VISIBLE;
constexpr DWORD kWizardEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;
constexpr DWORD kWizardRadio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWizardCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kWizardButton = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

const wchar_t* WizardText(UINT id) { return MAKEINTRESOURCEW(id); }

// WS_GROUP on the first radio button of each set separates the rule buttons from the interval
// buttons, and on the maximum field it ends the second set. Without it, checking an interval would
// clear the rule.
const DialogTemplate kWizardTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    0,
    0,
    0,
    270,
    262,
    WizardText(850),
    L"MS Shell Dlg",
    8,
    {
        {WC_BUTTON, WizardDlg::IdRuleGroup, WizardText(851), BS_GROUPBOX | WS_VISIBLE, 7, 4, 256, 46},
        {WC_BUTTON, WizardDlg::IdRuleMean, WizardText(852), kWizardRadio | WS_GROUP, 14, 15, 240, 10},
        {WC_BUTTON, WizardDlg::IdRuleRegression, WizardText(853), kWizardRadio, 14, 26, 240, 10},
        {WC_BUTTON, WizardDlg::IdRuleMaximized, WizardText(854), kWizardRadio, 14, 37, 240, 10},
        // rule 0
        {WC_STATIC, WizardDlg::IdFactorLabel, WizardText(855), kWizardLabel, 14, 58, 110, 10},
        {WC_EDIT, WizardDlg::IdFactor, L"", kWizardEdit, 130, 56, 60, 12},
        {WC_STATIC, WizardDlg::IdOffsetLabel, WizardText(856), kWizardLabel, 14, 74, 110, 10},
        {WC_EDIT, WizardDlg::IdOffset, L"", kWizardEdit, 130, 72, 60, 12},
        // rules 1 and 2
        {WC_STATIC, WizardDlg::IdOverallOffsetLabel, WizardText(860), kWizardLabel, 14, 90, 110, 10},
        {WC_EDIT, WizardDlg::IdOverallOffset, L"", kWizardEdit, 130, 88, 60, 12},
        // rule 1
        {WC_BUTTON, WizardDlg::IdFixedSlope, WizardText(861), kWizardCheck, 14, 106, 110, 10},
        {WC_EDIT, WizardDlg::IdSlope, L"", kWizardEdit, 130, 104, 60, 12},
        {WC_BUTTON, WizardDlg::IdFixedPoint, WizardText(862), kWizardCheck, 14, 122, 70, 10},
        {WC_STATIC, WizardDlg::IdPointYLabel, WizardText(863), kWizardLabel, 86, 122, 24, 10},
        {WC_EDIT, WizardDlg::IdPointY, L"", kWizardEdit, 110, 120, 50, 12},
        {WC_STATIC, WizardDlg::IdPointXLabel, WizardText(864), kWizardLabel, 164, 122, 36, 10},
        {WC_EDIT, WizardDlg::IdPointX, L"", kWizardEdit, 202, 120, 50, 12},
        // rule 2
        {WC_STATIC, WizardDlg::IdAdditionalLabel, WizardText(865), kWizardLabel, 14, 138, 110, 10},
        {WC_EDIT, WizardDlg::IdAdditional, L"", kWizardEdit, 130, 136, 60, 12},
        // rules 0 and 2
        {WC_STATIC, WizardDlg::IdIntervalLabel, WizardText(857), kWizardLabel, 14, 154, 120, 10},
        {WC_BUTTON, WizardDlg::IdIntervalMax, WizardText(858), kWizardRadio | WS_GROUP, 136, 154, 56, 10},
        {WC_BUTTON, WizardDlg::IdIntervalAverage, WizardText(859), kWizardRadio, 196, 154, 56, 10},
        // every rule
        {WC_STATIC, WizardDlg::IdMaximumLabel, WizardText(866), kWizardLabel, 14, 172, 110, 10},
        {WC_EDIT, WizardDlg::IdMaximum, L"", kWizardEdit | WS_GROUP, 130, 170, 60, 12},
        {WC_STATIC, WizardDlg::IdMinimumLabel, WizardText(867), kWizardLabel, 14, 188, 110, 10},
        {WC_EDIT, WizardDlg::IdMinimum, L"", kWizardEdit, 130, 186, 60, 12},
        {WC_BUTTON, WizardDlg::IdGridGroup, WizardText(868), BS_GROUPBOX | WS_VISIBLE, 7, 202, 256, 34},
        {WC_STATIC, WizardDlg::IdGridXLabel, WizardText(869), kWizardLabel, 14, 216, 34, 10},
        {WC_EDIT, WizardDlg::IdGridX, L"", kWizardEdit, 48, 214, 40, 12},
        {WC_STATIC, WizardDlg::IdGridYLabel, WizardText(870), kWizardLabel, 94, 216, 34, 10},
        {WC_EDIT, WizardDlg::IdGridY, L"", kWizardEdit, 128, 214, 40, 12},
        {WC_STATIC, WizardDlg::IdReduceLabel, WizardText(871), kWizardLabel, 174, 208, 84, 10},
        {TRACKBAR_CLASS, WizardDlg::IdReduce, L"", WS_TABSTOP | WS_VISIBLE, 174, 218, 84, 14},
        {WC_BUTTON, WizardDlg::IdPreview, WizardText(872), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 242, 60, 14},
        {WC_BUTTON, IDOK, WizardText(873), kWizardButton, 139, 242, 60, 14},
        {WC_BUTTON, IDCANCEL, WizardText(874), kWizardButton, 203, 242, 60, 14},
    }};
// Registers the template under IDD, the id that the constructor passes to the base class.
const platform::ui::DialogTemplateRegistration g_wizardTemplate(WizardDlg::IDD, kWizardTemplate);

// An id without a control is skipped.
void ShowControls(CWnd& dialog, std::initializer_list<UINT> ids, bool shown) {
    for (UINT id : ids)
        if (CWnd* control = dialog.GetDlgItem(id))
            control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

}  // namespace

// The interval buttons have no handler, since they change no other control; their state is read at
// the next UpdateData(TRUE).
BEGIN_MESSAGE_MAP(CPolygonWizardDlg, CDialog3d)
ON_BN_CLICKED(CPolygonWizardDlg::IdPreview, OnPreview)
ON_BN_CLICKED(CPolygonWizardDlg::IdRuleMean, OnRuleOrFlag)
ON_BN_CLICKED(CPolygonWizardDlg::IdRuleRegression, OnRuleOrFlag)
ON_BN_CLICKED(CPolygonWizardDlg::IdRuleMaximized, OnRuleOrFlag)
ON_BN_CLICKED(CPolygonWizardDlg::IdFixedSlope, OnRuleOrFlag)
ON_BN_CLICKED(CPolygonWizardDlg::IdFixedPoint, OnRuleOrFlag)
END_MESSAGE_MAP()

CPolygonWizardDlg::CPolygonWizardDlg(CKestrimDoc& document) : CDialog3d(NO_DLL, IDD), m_document(document) {}

CPolygonWizardDlg::~CPolygonWizardDlg() {
    // The window goes while this object's members still exist, not later in a base destructor.
    if (IsWindow())
        DestroyWindow();
}

void CPolygonWizardDlg::Show() {
    // Showing an open wizard again drops its preview and restarts the result from the current
    // polygon; the fields keep what was typed.
    if (m_shown && IsWindow()) {
        m_document.SetPreviewCurve(nullptr);
        m_result = m_document.CurrentPolygon();
        BringWindowToTop();
        return;
    }
    m_shown = true;
    m_modal = false;
    DisplayDialog();
    if (IsWindow())
        ShowWindow(SW_SHOW);
    else
        m_shown = false;
}

void CPolygonWizardDlg::Close() {
    // Only Show sets m_shown, so this leaves a dialog run by DoModal alone.
    if (!m_shown)
        return;
    m_shown = false;
    if (IsWindow())
        DestroyWindow();
}

// The instrument for the snap grid comes from m_result as it stands before the call, because
// OnInitDialog copies the current polygon only in modeless mode.
INT_PTR CPolygonWizardDlg::DoModal() {
    m_modal = true;
    const INT_PTR answer = CDialog3d::DoModal();
    m_modal = false;
    return answer;
}

BOOL CPolygonWizardDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    CPolygonWizardValues& values = m_document.WizardValues();
    // Modal mode computes no curve, so there is nothing to preview.
    if (m_modal)
        ShowControls(*this, {IdPreview}, false);
    // The grid steps below 0 are the snap grid of the instrument of the polygon being edited.
    const int instrument = m_modal ? m_result.ClavisData()[1] : m_document.CurrentPolygon().ClavisData()[1];
    const auto [x, y] = m_document.GetSnapGrid(instrument);
    // Has to come before UpdateData(FALSE), which puts the grid steps into their fields.
    values.TakeSnapGrid(x, y);
    // The same range of 1 to 10 is enforced again when the slider is read in DoDataExchange;
    // change both together.
    if (auto* reduce = static_cast<CSliderCtrl*>(GetDlgItem(IdReduce)))
        reduce->SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(1, 10));
    if (!m_modal)
        m_result = m_document.CurrentPolygon();
    UpdateData(FALSE);
    UpdateControls();
    return TRUE;
}

void CPolygonWizardDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    CPolygonWizardValues& values = m_document.WizardValues();
    // Radio buttons, check boxes and the slider are exchanged through int members, which are
    // loaded here before the controls are filled from them.
    if (!pDX->m_bSaveAndValidate) {
        m_rule = values.rule;
        m_intervalMode = values.intervalMode;
        m_fixedSlope = values.fixedSlope ? 1 : 0;
        m_fixedPoint = values.fixedPoint ? 1 : 0;
        m_reduction = values.reduction;
    }
    // Every edit is read into a copy: a text that is no number leaves the values as they were.
    CPolygonWizardValues read = values;
    DDX_Radio(pDX, IdRuleMean, m_rule);
    DDX_Text(pDX, IdFactor, read.deviationFactor);
    DDX_Text(pDX, IdOffset, read.offset);
    DDX_Radio(pDX, IdIntervalMax, m_intervalMode);
    DDX_Text(pDX, IdOverallOffset, read.overallOffset);
    DDX_Check(pDX, IdFixedSlope, m_fixedSlope);
    DDX_Text(pDX, IdSlope, read.slope);
    DDX_Check(pDX, IdFixedPoint, m_fixedPoint);
    DDX_Text(pDX, IdPointY, read.pointY);
    DDX_Text(pDX, IdPointX, read.pointX);
    DDX_Text(pDX, IdAdditional, read.additionalPercent);
    DDX_Text(pDX, IdMaximum, read.globalMaximum);
    DDX_Text(pDX, IdMinimum, read.globalMinimum);
    DDX_Text(pDX, IdGridX, read.gridX);
    DDX_Text(pDX, IdGridY, read.gridY);
    DDX_Slider(pDX, IdReduce, m_reduction);
    if (pDX->m_bSaveAndValidate) {
        // The buttons' ids are not in their order on the dialog: read by id.
        read.rule = IsDlgButtonChecked(IdRuleMaximized) ? 2 : IsDlgButtonChecked(IdRuleRegression) ? 1 : 0;
        // The interval mode is 0 only if the maximum button is checked, and 1 in every other case.
        read.intervalMode = IsDlgButtonChecked(IdIntervalMax) ? 0 : 1;
        read.fixedSlope = m_fixedSlope != 0;
        read.fixedPoint = m_fixedPoint != 0;
        // Keeps the reduction within 1 to 10: 0 becomes 1 and 12 becomes 10.
        read.reduction = m_reduction < 1 ? 1 : m_reduction > 10 ? 10 : m_reduction;
        // Reached only after every field was read, so the document's values change all together or
        // not at all.
        values = read;
    }
}

// Works from the buttons and not from the stored values, so after loading values it must follow
// UpdateData(FALSE). Rule 1, for example, shows the slope, fixed point and overall offset controls
// and hides factor, offset, interval and additional. The limits, grid and reduction stay visible
// under every rule.
void CPolygonWizardDlg::UpdateControls() {
    const int rule = IsDlgButtonChecked(IdRuleMaximized) ? 2 : IsDlgButtonChecked(IdRuleRegression) ? 1 : 0;
    ShowControls(*this, {IdFactorLabel, IdFactor, IdOffsetLabel, IdOffset}, rule == 0);
    ShowControls(*this, {IdFixedSlope, IdSlope, IdFixedPoint, IdPointX, IdPointXLabel, IdPointYLabel, IdPointY},
                 rule == 1);
    ShowControls(*this, {IdOverallOffset, IdOverallOffsetLabel}, rule == 1 || rule == 2);
    ShowControls(*this, {IdIntervalLabel, IdIntervalMax, IdIntervalAverage}, rule == 0 || rule == 2);
    ShowControls(*this, {IdAdditionalLabel, IdAdditional}, rule == 2);
    // Disabling only blocks typing: DoDataExchange still reads the slope and point fields,
    // whatever their check boxes say.
    if (CWnd* slope = GetDlgItem(IdSlope))
        slope->EnableWindow(IsDlgButtonChecked(IdFixedSlope));
    for (UINT id : {IdPointX, IdPointY})
        if (CWnd* point = GetDlgItem(id))
            point->EnableWindow(IsDlgButtonChecked(IdFixedPoint));
}

void CPolygonWizardDlg::OnRuleOrFlag() {
    // The result is not needed: even if a field holds no number and nothing is stored, the
    // controls must follow the button just clicked.
    UpdateData(TRUE);
    UpdateControls();
}

// Always starts from the document's current polygon and not from the last result, so repeated
// previews do not build on each other. False means there is no result to show or apply.
bool CPolygonWizardDlg::Compute() {
    return m_document.WizardValues().Compute(m_document.PolygonGenerator(), m_document.CurrentPolygon(),
                                             m_document.ReferencePolygonCurves(0), m_document.ReferenceVectorCurves(0),
                                             m_result);
}

void CPolygonWizardDlg::OnPreview() {
    if (!UpdateData(TRUE) || !Compute())
        return;
    // Writes the stored values back, so a typed text is replaced by the number it was read as.
    UpdateData(FALSE);
    UpdateControls();
    // The pointer is to a member, which outlasts this call, and not to a local copy.
    m_document.SetPreviewCurve(&m_result);
}

void CPolygonWizardDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // Modal OK hands over the values and leaves the current polygon alone; computing and applying
    // belong to the modeless path below.
    if (m_modal) {
        m_document.WizardValues().Transfer(m_document.PolygonGenerator());
        EndDialog(IDOK);
        return;
    }
    if (!Compute())
        return;
    UpdateData(FALSE);
    UpdateControls();
    m_document.SetPreviewCurve(&m_result);
    // The preview is already set when the question appears, so the user can judge the curve. Any
    // answer but Yes leaves the wizard open with nothing applied.
    if (CPolygonWizardValues::AskBeforeApplying(m_result)) {
        CString count;
        count.Format(L"%u", m_result.NPoints());
        if (AfxMessageBox(platform::FormatLibraryString(kApplyQuestion, {count}), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    m_document.ApplyWizardPolygon(m_result);
    Close();
}

// Modal cancel goes to the base class, which ends the modal loop. The modeless wizard takes its
// preview away first and then destroys its window. Values already stored by an earlier click or
// preview stay in the document either way.
void CPolygonWizardDlg::OnCancel() {
    if (m_modal) {
        CDialog3d::OnCancel();
        return;
    }
    m_document.SetPreviewCurve(nullptr);
    Close();
}
