/*
 * Shows and edits the settings of two components: the PIDs of an OBDTester as check boxes and the
 * two step lists of a SequencerController as multi-line text. Both dialogs work alike: a template
 * is registered under the dialog's id, OnInitDialog fills the controls from the component, and
 * OnOK calls accept, which reads the controls and sets the values. The tester's boxes need no
 * checking, so its accept cannot refuse, while the sequencer's parses both texts before setting
 * either. LinesOf and StoredForm are the two directions between steps and field text.
 */
#include "can-libraries/components/ui/ObdSequencerDlgs.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/ui/CanComponentsUiLibrary.h"

#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using namespace Brenlo::ZorCanLib;

constexpr DWORD kComponentChild = WS_TABSTOP | WS_VISIBLE;
constexpr UINT kComponentStatic = 0xFFFF;
// ES_WANTRETURN makes Return start a new line in the field; without it the key would press the
// default button, OK.
constexpr DWORD kListEdit = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | kComponentChild;

// The captions of the check boxes are matched to PIDs by position only: box kFirstPid + k stands
// for Pids()[k], so a change of order or number must be made in both places.
const DialogTemplate kTesterTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    170,
    120,
    MAKEINTRESOURCEW(53805),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, kComponentStatic, MAKEINTRESOURCEW(53806), BS_GROUPBOX | WS_VISIBLE, 7, 7, 156, 84},
        {WC_BUTTON, CObdTesterDlg::kFirstPid + 0, MAKEINTRESOURCEW(53807), BS_AUTOCHECKBOX | kComponentChild, 14, 19,
         140, 10},
        {WC_BUTTON, CObdTesterDlg::kFirstPid + 1, MAKEINTRESOURCEW(53808), BS_AUTOCHECKBOX | kComponentChild, 14, 31,
         140, 10},
        {WC_BUTTON, CObdTesterDlg::kFirstPid + 2, MAKEINTRESOURCEW(53809), BS_AUTOCHECKBOX | kComponentChild, 14, 43,
         140, 10},
        {WC_BUTTON, CObdTesterDlg::kFirstPid + 3, MAKEINTRESOURCEW(53810), BS_AUTOCHECKBOX | kComponentChild, 14, 55,
         140, 10},
        {WC_BUTTON, CObdTesterDlg::kFirstPid + 4, MAKEINTRESOURCEW(53811), BS_AUTOCHECKBOX | kComponentChild, 14, 67,
         140, 10},
        {WC_BUTTON, CObdTesterDlg::kFirstPid + 5, MAKEINTRESOURCEW(53812), BS_AUTOCHECKBOX | kComponentChild, 14, 79,
         140, 10},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(53803), kComponentChild, 7, 99, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(53804), BS_DEFPUSHBUTTON | kComponentChild, 113, 99, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_testerTemplate(CObdTesterDlg::kTemplateId, kTesterTemplate);

const DialogTemplate kListsTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    190,
    MAKEINTRESOURCEW(53813),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kComponentStatic, MAKEINTRESOURCEW(53814), WS_VISIBLE, 7, 7, 206, 8},
        {WC_EDIT, CSequenceListsDlg::IdSingle, L"", kListEdit, 7, 17, 206, 64},
        {WC_STATIC, kComponentStatic, MAKEINTRESOURCEW(53815), WS_VISIBLE, 7, 87, 206, 8},
        {WC_EDIT, CSequenceListsDlg::IdRegular, L"", kListEdit, 7, 97, 206, 64},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(53803), kComponentChild, 7, 169, 50, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(53804), BS_DEFPUSHBUTTON | kComponentChild, 163, 169, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_listsTemplate(CSequenceListsDlg::kTemplateId, kListsTemplate);

// The steps of the field's lines (blank lines skipped) in the stored form.
std::wstring StoredForm(CString const& lines) {
    std::wstring text;
    std::wstring line;
    // The loop has no condition because the terminating null must also close a line: a last step
    // without a line break is still taken. "10,1A,1,FF", an empty line and " 20,2B,1,00 " give
    // "10,1A,1,FF;20,2B,1,00"; an empty field gives an empty text.
    for (wchar_t const* c = lines.GetString();; ++c) {
        if (*c == L'\0' || *c == L'\n') {
            // A multi-line edit control ends its lines with \r\n and the split is at \n, so the \r
            // is still at the end of the line here.
            while (!line.empty() && (line.back() == L'\r' || line.back() == L' ' || line.back() == L'\t'))
                line.pop_back();
            size_t const start = line.find_first_not_of(L" \t");
            // The separator goes before every step but the first, so skipped lines leave no empty
            // step between two semicolons.
            if (start != std::wstring::npos)
                text += (text.empty() ? L"" : L";") + line.substr(start);
            line.clear();
            if (*c == L'\0')
                break;
        } else {
            line += *c;
        }
    }
    return text;
}

}  // namespace

// ---- tester ----

std::vector<uint8_t> const& CObdTesterDlg::Pids() {
    static std::vector<uint8_t> const pids = {0x00,
                                              OBD::kEngineLoad,
                                              OBD::kCoolantTemperature,
                                              OBD::kEngineSpeed,
                                              OBD::kVehicleSpeed,
                                              OBD::kThrottlePosition};
    return pids;
}

CObdTesterDlg::CObdTesterDlg(OBD::OBDTester& tester) : CDialog3d(CanComponentsUiDLL, kTemplateId), m_tester(tester) {}

BOOL CObdTesterDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    std::vector<uint8_t> const chosen = m_tester.Pids();
    for (size_t k = 0; k < Pids().size(); ++k) {
        // A PID of the tester that is not in Pids() has no box and is not shown.
        bool const on = std::find(chosen.begin(), chosen.end(), Pids()[k]) != chosen.end();
        SendDlgItemMessage(kFirstPid + static_cast<int>(k), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

void CObdTesterDlg::accept() {
    std::vector<uint8_t> chosen;
    // The list is built anew from the boxes, so it follows the order of Pids() and holds only PIDs
    // that have a box. With no box ticked, an empty list is set.
    for (size_t k = 0; k < Pids().size(); ++k)
        if (SendDlgItemMessage(kFirstPid + static_cast<int>(k), BM_GETCHECK, 0, 0) == BST_CHECKED)
            chosen.push_back(Pids()[k]);
    m_tester.SetPids(chosen);
}

void CObdTesterDlg::OnOK() {
    accept();
    EndDialog(IDOK);
}

// ---- sequence lists ----

CSequenceListsDlg::CSequenceListsDlg(Sequencer::SequencerController& sequencer)
    : CDialog3d(CanComponentsUiDLL, kTemplateId), m_sequencer(sequencer) {}

// StepsText is called with one step at a time so that each gets its own line. The last line ends
// in a break too, which StoredForm skips as a blank line; an empty list gives an empty field.
std::wstring CSequenceListsDlg::LinesOf(std::vector<Sequencer::SequenceStep> const& steps) {
    std::wstring lines;
    for (Sequencer::SequenceStep const& step : steps)
        lines += Sequencer::StepsText({step}) + L"\r\n";
    return lines;
}

BOOL CSequenceListsDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    SetDlgItemText(IdSingle, LinesOf(m_sequencer.Steps(Sequencer::List::Single)).c_str());
    SetDlgItemText(IdRegular, LinesOf(m_sequencer.Steps(Sequencer::List::Regular)).c_str());
    return TRUE;
}

bool CSequenceListsDlg::accept() {
    // The index k ties the three arrays together: 0 is the single list, 1 the regular one.
    std::vector<Sequencer::SequenceStep> lists[2];
    int const ids[2] = {IdSingle, IdRegular};
    UINT const names[2] = {53840, 53841};  // the lists' names in a refusal
    for (int k = 0; k < 2; ++k) {
        CString lines;
        GetDlgItemText(ids[k], lines);
        std::wstring reason;
        // Returning at the first refused list keeps it to one message even when both are wrong;
        // the single list is checked first.
        if (!Sequencer::ParseSteps(StoredForm(lines), lists[k], reason)) {
            Brenlo::Project::UiMessage::Raise(
                m_sequencer.InstanceName() + L": " +
                    platform::LoadLibraryString(CanComponentsUiDLL.hResource, names[k]).GetString() + L": " + reason,
                3);
            return false;
        }
    }
    // Both lists are set only after both were parsed, so an error in the regular list also leaves
    // the single one unchanged.
    m_sequencer.SetSteps(Sequencer::List::Single, lists[0]);
    m_sequencer.SetSteps(Sequencer::List::Regular, lists[1]);
    return true;
}

void CSequenceListsDlg::OnOK() {
    if (accept())
        EndDialog(IDOK);
}
