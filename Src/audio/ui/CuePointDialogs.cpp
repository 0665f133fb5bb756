/*
 * Builds the two dialog templates in code, registers them, and runs the dialogs on them. The
 * cue-point dialog works on copies: the position lives in m_sample, which typing and the spin
 * buttons both change, and each change goes through ShowTime to refresh the time text. The chosen
 * source decides through FillParameterControls whether the parameter is a typed number, a list
 * choice or a packed gear value, which the second dialog unpacks on opening and packs again on OK.
 * Results are copied to the public m_result fields in OnOK after its checks, so until then they
 * hold the values of the cue point passed in.
 */
#include "audio/ui/CuePointDialogs.h"

#include "audio/ui/SondrelUiLibrary.h"

#include "audio/SondrelStrings.h"

#include "platform/core/ExtensionModule.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/SpinButtonCtrl.h"

#include <cmath>
#include <initializer_list>

namespace AudioFile {

namespace {

using E = CCuePointEditDialog;
using G = CCuePointParamSgwEgw;
constexpr DWORD kCueEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCueSpin = UDS_ARROWKEYS | WS_VISIBLE;
// The list styles leave out CBS_SORT, so entries stay in the order in which they are added.
constexpr DWORD kCueCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;

// IdParameter and IdParameterList share the place at 80, 25, so just one of them may be visible.
// The list and the IdEditParam button start hidden; FillParameterControls shows what the source
// needs.
const DialogTemplate kCueEditTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    220,
    122,
    MAKEINTRESOURCEW(44030),
    nullptr,
    0,
    {
        {WC_STATIC, 1530, MAKEINTRESOURCEW(44031), WS_VISIBLE, 7, 9, 70, 10},
        {WC_COMBOBOX, E::IdSource, L"", kCueCombo, 80, 7, 133, 100},
        {WC_STATIC, 1531, MAKEINTRESOURCEW(44032), WS_VISIBLE, 7, 27, 70, 10},
        {WC_EDIT, E::IdParameter, L"", kCueEdit, 80, 25, 80, 12},
        {WC_COMBOBOX, E::IdParameterList, L"", kCueCombo & ~WS_VISIBLE, 80, 25, 133, 100},
        {WC_BUTTON, E::IdEditParam, MAKEINTRESOURCEW(44033), BS_PUSHBUTTON | WS_TABSTOP, 163, 24, 50, 14},
        {WC_STATIC, 1532, MAKEINTRESOURCEW(44034), WS_VISIBLE, 7, 45, 70, 10},
        {WC_EDIT, E::IdSample, L"", kCueEdit | ES_NUMBER, 80, 43, 80, 12},
        {WC_STATIC, 1533, MAKEINTRESOURCEW(44035), WS_VISIBLE, 7, 63, 70, 10},
        {UPDOWN_CLASS, E::IdSpinCoarse, L"", kCueSpin, 80, 61, 10, 12},
        {WC_EDIT, E::IdTime, L"", ES_READONLY | WS_BORDER | WS_VISIBLE, 92, 61, 80, 12},
        {UPDOWN_CLASS, E::IdSpinSecond, L"", kCueSpin, 174, 61, 10, 12},
        {UPDOWN_CLASS, E::IdSpinFine, L"", kCueSpin, 186, 61, 10, 12},
        {WC_BUTTON, E::IdDelete, MAKEINTRESOURCEW(44036), BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 82, 120, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 106, 101, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(44018), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 163, 101, 50, 14},
    }};
// Registers under the id that the constructor hands to CDialog3d. It stands below the template
// because objects in one source file are initialised in the order of their definition.
const platform::ui::DialogTemplateRegistration g_cueEditTemplate(E::kTemplateId, kCueEditTemplate);

// WS_GROUP on the first radio button starts the group that DDX_Radio counts through, and WS_GROUP
// on the label after the second one ends it. Without these the index in m_action would not be
// limited to the two buttons.
const DialogTemplate kSgwEgwTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    180,
    100,
    MAKEINTRESOURCEW(44037),
    nullptr,
    0,
    {
        {WC_BUTTON, G::IdSgw, MAKEINTRESOURCEW(44038), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 7, 7,
         70, 10},
        {WC_BUTTON, G::IdEgw, MAKEINTRESOURCEW(44039), BS_AUTORADIOBUTTON | WS_VISIBLE, 90, 7, 70, 10},
        {WC_STATIC, 1540, MAKEINTRESOURCEW(44040), WS_VISIBLE | WS_GROUP, 7, 26, 60, 10},
        {WC_EDIT, G::IdStartGear, L"", kCueEdit, 70, 24, 40, 12},
        {WC_EDIT, G::IdStartIp, L"", kCueEdit, 118, 24, 55, 12},
        {WC_STATIC, 1541, MAKEINTRESOURCEW(44041), WS_VISIBLE, 7, 44, 60, 10},
        {WC_EDIT, G::IdEndGear, L"", kCueEdit, 70, 42, 40, 12},
        {WC_EDIT, G::IdEndIp, L"", kCueEdit, 118, 42, 55, 12},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(44017), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 66, 79, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(44018), BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 123, 79, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_sgwEgwTemplate(G::kTemplateId, kSgwEgwTemplate);

// Accepts gear 0 to 100 with an ip of 0 or 5000 to 5125. For example 3 with 5001 passes, while 3
// with 4999 fails. An unset gear of -1 fails here too, so OnOK tests for it first.
bool GearValid(int gear, int ip) { return gear >= 0 && gear <= 100 && (ip == 0 || (ip >= 5000 && ip <= 5125)); }

}  // namespace

// ---- the gear-shift parameter ----

// The captions are the templates' own, in the language of the string table.
CCuePointParamSgwEgw::CCuePointParamSgwEgw(CWnd* parent) : CDialog3d(SondrelUiDLL, kTemplateId, parent) {}

BOOL CCuePointParamSgwEgw::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The last argument picks the direction: true splits m_param into the action, gears and ips,
    // false in OnOK packs them back. The caller must therefore set m_param before DoModal, and the
    // split has to come before UpdateData(FALSE) so that the controls show the new fields.
    CAudioFileHelper::DecodeSgwEgwParameter(m_param, m_action, m_startGear, m_startIp, m_endGear, m_endIp, true);
    UpdateData(FALSE);
    return TRUE;
}

void CCuePointParamSgwEgw::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    // m_action is the index in the radio group: 0 for IdSgw, 1 for IdEgw.
    DDX_Radio(pDX, IdSgw, m_action);
    DDX_Text(pDX, IdStartGear, m_startGear);
    DDX_Text(pDX, IdStartIp, m_startIp);
    DDX_Text(pDX, IdEndGear, m_endGear);
    DDX_Text(pDX, IdEndIp, m_endIp);
}

// Packs the fields only after every check has passed, so m_param keeps its old value when the
// input is rejected or the dialog is cancelled.
void CCuePointParamSgwEgw::OnOK() {
    if (!UpdateData(TRUE))
        return;
    // A gear of -1 means not given, and its ip is then forced to -1 whatever was typed. Start and
    // end are treated separately, so one may be given without the other.
    if (m_startGear == -1)
        m_startIp = -1;
    if (m_endGear == -1)
        m_endIp = -1;
    bool const valid =
        (m_startGear == -1 || GearValid(m_startGear, m_startIp)) && (m_endGear == -1 || GearValid(m_endGear, m_endIp));
    // The dialog stays open with the typed values so that the user can correct them.
    if (!valid) {
        AfxMessageBox(SondrelLoadString(sondrel_text::GearOutOfRange), MB_ICONERROR);
        return;
    }
    CAudioFileHelper::DecodeSgwEgwParameter(m_param, m_action, m_startGear, m_startIp, m_endGear, m_endIp, false);
    CDialog3d::OnOK();
}

// ---- the cue point ----

CCuePointEditDialog::CCuePointEditDialog(CuePointInfo const& cue, CAudioFile const* file, CWnd* parent)
    : CDialog3d(SondrelUiDLL, kTemplateId, parent), m_resultSample(cue.m_sample), m_resultSource(cue.m_kind),
      m_resultParam(cue.m_param), m_cue(cue), m_file(file), m_helper(file) {}

float CCuePointEditDialog::CoarseStep() const {
    // AudioLength is in milliseconds, as the comparison in StepTime shows. A length of 120000
    // still steps by 10 s, 120001 by 60 s, and a dialog without a file uses 10 s.
    return m_file != nullptr && m_file->AudioLength() >= 120001 ? 60.0f : 10.0f;
}

// Sets visibility and enabling together and does nothing when the control does not exist. The
// enabled argument defaults to true, so a plain hide leaves the control enabled.
void CCuePointEditDialog::Show(int id, bool shown, bool enabled) {
    if (CWnd* control = GetDlgItem(id)) {
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        control->EnableWindow(enabled);
    }
}

BOOL CCuePointEditDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    // The combo boxes are attached here and not in DoDataExchange, so this must come before the
    // first use of m_sources or m_parameters.
    m_sources.SubclassDlgItem(IdSource, this);
    m_parameters.SubclassDlgItem(IdParameterList, this);
    // Each entry carries its source number as item data, and the dash entry carries 0. The code
    // below and OnOK go by this number, not by the position in the list.
    m_sources.SetItemData(m_sources.AddString(L"\u2014\u2014\u2014"), 0);
    for (int source = 1; source <= 5; ++source)
        m_sources.SetItemData(m_sources.AddString(CueSourceText(source)), DWORD_PTR(source));
    // A kind that matches no entry leaves the list without a selection, and OnOK then keeps the
    // original kind.
    for (int k = 0; k < m_sources.GetCount(); ++k)
        if (int(m_sources.GetItemData(k)) == m_cue.m_kind)
            m_sources.SetCurSel(k);
    m_sample = m_cue.m_sample;
    m_positionChanged = false;
    m_currentSource = m_cue.m_kind;
    m_param = m_cue.m_param;
    // Must follow the setting of m_currentSource and m_param, which it reads, and precede
    // UpdateData(FALSE), because it sets m_paramFromList, which decides whether the parameter
    // field is exchanged.
    FillParameterControls();
    ShowTime();
    // m_deletionAllowed is read just here, so the caller has to set it before DoModal.
    GetDlgItem(IdDelete)->EnableWindow(m_deletionAllowed);
    UpdateData(FALSE);
    return TRUE;
}

void CCuePointEditDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Text(pDX, IdSample, m_sample);
    DDX_Text(pDX, IdTime, m_timeText);
    DDX_Check(pDX, IdDelete, m_delete);
    // While the list is in use the typed field is hidden and may hold an unrelated text; reading
    // it would overwrite m_param.
    if (!m_paramFromList)
        DDX_Text(pDX, IdParameter, m_param);
}

// Shows the parameter control that fits m_currentSource and sets m_paramFromList to match. Source
// 4 shows the packed number greyed with the button for the gear dialog, sources 1 to 3 offer a
// list, and other sources use the plain number field.
void CCuePointEditDialog::FillParameterControls() {
    struct Choice {
        wchar_t const* text;
        int id;
    };
    auto fillList = [this](std::initializer_list<Choice> choices) {
        m_parameters.ResetContent();
        for (Choice const& c : choices)
            m_parameters.SetItemData(m_parameters.AddString(c.text), DWORD_PTR(c.id));
    };
    bool list = true;
    switch (m_currentSource) {
    case 4:
        Show(IdEditParam, true);
        Show(IdParameter, true, false);
        Show(IdParameterList, false);
        m_paramFromList = false;
        return;
    case 1:
        if (m_file == nullptr || m_file->CueModeNames().begin() == m_file->CueModeNames().end())
            return;
        m_parameters.ResetContent();
        for (auto it = m_file->CueModeNames().begin(); it != m_file->CueModeNames().end(); ++it)
            m_parameters.SetItemData(m_parameters.AddString(CIdNameDoubleMap::get_name(it)),
                                     DWORD_PTR(CIdNameDoubleMap::get_id(it)));
        break;
    case 2: fillList({{L"On", 1}, {L"Off", 0}, {L"Cancel", 2}}); break;
    case 3:
        fillList({{L"(intermediate)", 0},
                  {L"Start Ratio Test", 1},
                  {L"Start Diff Test", 2},
                  {L"Finished", 3},
                  {L"Cancelled", 4}});
        break;
    default: list = false; break;
    }
    if (!list) {
        Show(IdParameter, true);
        Show(IdEditParam, false);
        Show(IdParameterList, false);
        m_paramFromList = false;
        return;
    }
    Show(IdEditParam, false);
    Show(IdParameter, false);
    Show(IdParameterList, true);
    m_paramFromList = true;
    // Without a matching entry nothing is selected, and OnOK then leaves m_param as it was.
    // Matching uses the item data: for source 2 a parameter of 0 selects "Off", although it is the
    // second entry.
    m_parameters.SetCurSel(-1);
    for (int k = 0; k < m_parameters.GetCount(); ++k)
        if (int(m_parameters.GetItemData(k)) == m_param)
            m_parameters.SetCurSel(k);
}

void CCuePointEditDialog::ShowTime() {
    m_helper.FormatSampleTime(m_sample, m_timeText, true);
    if (IsWindow())
        SetDlgItemText(IdTime, m_timeText);
}

// Moves the position by a signed time and keeps it within the file. Results between the ends are
// rounded to whole hundreds of samples: at a rate of 44100 and t = 1.01 s the sum is 445.41 + 0.5,
// cut to 445, which gives sample 44500.
void CCuePointEditDialog::StepTime(float seconds) {
    if (m_file == nullptr)
        return;
    double const t = double(m_file->SampleTimeSeconds(m_sample)) + seconds;
    // Catches negative times before the conversion to unsigned, which could not represent them.
    if (t <= 0.0)
        m_sample = 0;
    else if (t * 1000.0 >= double(m_file->AudioLength()))
        m_sample = unsigned(m_file->AudioLengthSamples());
    else
        m_sample = unsigned(std::trunc(double(m_file->Abtastrate()) * t * 0.01 + 0.5)) * 100u;
    SetDlgItemInt(IdSample, m_sample, FALSE);
    ShowTime();
}

BOOL CCuePointEditDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto const* header = reinterpret_cast<NMHDR const*>(lParam);
    // The spin buttons have no buddy edit; they serve as plain arrow pairs, and just the sign of
    // the delta is used.
    if (header != nullptr && header->code == UDN_DELTAPOS) {
        float step = 0.0f;
        switch (int(header->idFrom)) {
        case IdSpinCoarse: step = CoarseStep(); break;
        case IdSpinSecond: step = 1.0f; break;
        case IdSpinFine: step = 0.01f; break;
        default: return CDialog3d::OnNotify(wParam, lParam, result);
        }
        auto const* updown = reinterpret_cast<NMUPDOWN const*>(lParam);
        // The upper arrow (a negative delta) moves later.
        if (updown->iDelta != 0)
            StepTime(updown->iDelta < 0 ? step : -step);
        if (result != nullptr)
            *result = 0;
        return TRUE;
    }
    return CDialog3d::OnNotify(wParam, lParam, result);
}

BOOL CCuePointEditDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    // Follows typing without waiting for OK. When the text is empty or no number, ok is FALSE and
    // the last good position and its time stay.
    if (code == EN_CHANGE && id == IdSample) {
        BOOL ok = FALSE;
        unsigned const sample = GetDlgItemInt(IdSample, &ok, FALSE);
        if (ok) {
            m_sample = sample;
            ShowTime();
        }
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IdSource) {
        int const selected = m_sources.GetCurSel();
        int const source = selected >= 0 ? int(m_sources.GetItemData(selected)) : 0;
        // Choosing the dash entry (0) or the same source again leaves the parameter controls and
        // m_currentSource as they are.
        if (source > 0 && source != m_currentSource) {
            m_currentSource = source;
            FillParameterControls();
        }
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdDelete) {
        UpdateData(TRUE);
        bool const on = m_delete == 0;
        // Marking for deletion greys the fields and unmarking restores them, except that the
        // parameter field stays greyed for source 4, whose value is changed through the gear
        // dialog.
        for (int control : {int(IdSource), int(IdSample), int(IdParameter)})
            GetDlgItem(control)->EnableWindow(on && (control != IdParameter || m_currentSource != 4));
        return TRUE;
    }
    if (code == BN_CLICKED && id == IdEditParam) {
        // Fetches the typed entries first, since the UpdateData(FALSE) after the gear dialog
        // writes all fields back and would otherwise undo them.
        UpdateData(TRUE);
        CCuePointParamSgwEgw gear(this);
        gear.m_param = m_param;
        if (gear.DoModal() == IDOK) {
            m_param = gear.m_param;
            UpdateData(FALSE);
        }
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

void CCuePointEditDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    m_positionChanged = m_sample != m_cue.m_sample;
    // The tests run only for a moved cue point; at its old position the search could find the cue
    // point itself. An occupied position is refused, while one beyond the end of the audio is
    // accepted if the user confirms.
    if (m_positionChanged && m_file != nullptr) {
        if (m_file->CuePointAtSample(m_sample) != nullptr) {
            AfxMessageBox(SondrelLoadString(sondrel_text::CueAtPosition), MB_ICONINFORMATION);
            return;
        }
        if (m_sample > m_file->AudioLengthSamples() &&
            AfxMessageBox(SondrelLoadString(sondrel_text::CueBeyondEnd), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    int const selected = m_sources.GetCurSel();
    if (selected >= 0 && int(m_sources.GetItemData(selected)) >= 0)
        m_resultSource = int(m_sources.GetItemData(selected));
    // With no entry selected m_param keeps its earlier value, so a parameter that the list does
    // not know survives an OK.
    if (m_paramFromList && m_parameters.GetCurSel() >= 0)
        m_param = int(m_parameters.GetItemData(m_parameters.GetCurSel()));
    m_resultParam = m_param;
    m_resultSample = m_sample;
    CDialog3d::OnOK();
}

}  // namespace AudioFile
