/*
 * Edits a copy of a speed source's settings and gives it back on Apply. TakeModuleValues loads the
 * copy, which the embedded detector window shares by reference, so one transfer carries the edits
 * of both windows. The pulse count is either typed or derived from a chosen order source, and the
 * check box decides which of the two controls is enabled. Two source types, recognised once in the
 * constructor, change what the controls offer.
 */
#include "speed-and-resampling/ui/DrehzahlQuelleStandardDlg.h"

#include "speed-and-resampling/VarnockStrings.h"

#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cerrno>
#include <cwchar>
#include <limits>

namespace {

using S = CDrehzahlQuelleStandardDlg;
constexpr UINT kStandardLabel = 1064;
constexpr UINT kStandardGroup = 1289;
constexpr DWORD kStandardCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kStandardButton = WS_TABSTOP | WS_VISIBLE;

// Coordinates are dialog units. For the two combo boxes the height of 100 includes the
// dropped-down list, not just the closed field.
const DialogTemplate kQuelleStandardTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    290,
    130,
    MAKEINTRESOURCEW(43054),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_STATIC, kStandardLabel, MAKEINTRESOURCEW(43055), WS_VISIBLE, 7, 9, 90, 10},
        {WC_COMBOBOX, S::IdSensor, L"", kStandardCombo, 100, 7, 183, 100},
        {WC_BUTTON, kStandardGroup, MAKEINTRESOURCEW(43044), BS_GROUPBOX | WS_VISIBLE, 7, 25, 276, 78},
        {WC_STATIC, S::IdPulsesLabel, MAKEINTRESOURCEW(43056), WS_VISIBLE, 14, 40, 110, 10},
        {WC_EDIT, S::IdPulses, L"", WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 130, 38, 50, 12},
        {WC_BUTTON, S::IdOrderSource, MAKEINTRESOURCEW(43057), BS_AUTOCHECKBOX | kStandardButton, 14, 56, 112, 10},
        {WC_COMBOBOX, S::IdOrder, L"", kStandardCombo, 130, 54, 146, 100},
        {WC_BUTTON, S::IdDetector, MAKEINTRESOURCEW(43058), kStandardButton, 14, 76, 108, 14},
        {WC_BUTTON, S::IdExport, MAKEINTRESOURCEW(43059), kStandardButton, 128, 76, 148, 14},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | kStandardButton, 7, 110, 50, 14},
        {WC_BUTTON, S::IdApply, MAKEINTRESOURCEW(43027), kStandardButton, 120, 110, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43011), kStandardButton, 233, 110, 50, 14},
    }};
const platform::ui::DialogTemplateRegistration g_quelleStandardTemplate(S::kTemplateId, kQuelleStandardTemplate);

// Formats as unsigned, so a negative count shows as a large number: -1 gives 4294967295, which
// Apply refuses as too large for an int.
CString PulsesText(int pulses) {
    CString text;
    text.Format(L"%u", static_cast<unsigned>(pulses));
    return text;
}

void EnableControl(CWnd& window, int id, bool on) {
    if (CWnd* control = window.GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

// The detector window receives a reference to m_values, so both windows edit one object. The casts
// give null for other source types, and the two flags stay fixed for the life of the window.
CDrehzahlQuelleStandardDlg::CDrehzahlQuelleStandardDlg(CDrehzahlQuelleStandard& owner)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_owner(owner), m_detector(owner, m_values),
      m_gapMode(dynamic_cast<CDrehzahlQuellePulsLuecke*>(&owner) != nullptr),
      m_topDeadCentreMode(dynamic_cast<CDrehzahlQuelleOT*>(&owner) != nullptr) {}

CDrehzahlQuelleStandardDlg::~CDrehzahlQuelleStandardDlg() { Close(); }

void CDrehzahlQuelleStandardDlg::TakeModuleValues() {
    // Must come before m_detector.LoadSettings(), which keeps the signal and pulse count it finds
    // in m_values; the other way round it would keep old ones.
    m_values = m_owner.Settings();
    m_orderCheck = m_owner.OrderSourceOn() ? 1 : 0;
    m_orderReference = m_owner.OrderReference();
    // For a top-dead-centre source the field holds a fixed text instead of a count. It does not
    // start with a digit, so Apply reads 0 from it.
    m_pulsesText = m_topDeadCentreMode ? CString(L"\u00bd  (OT)") : PulsesText(m_values.pulsesPerRev);
    m_detector.LoadSettings();
    if (IsShown())
        UpdateData(FALSE);
}

// Calling it for a window already shown reloads the source's values, discarding edits that were
// not applied, and raises the window instead of creating a second one.
void CDrehzahlQuelleStandardDlg::Display() {
    TakeModuleValues();
    if (IsShown()) {
        BringWindowToTop();
        return;
    }
    m_shown = true;
    DisplayDialog();
}

BOOL CDrehzahlQuelleStandardDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_tips.m_hWnd)
        m_tips.RelayEvent(pMsg);
    return CDialog3d::PreTranslateMessage(pMsg);
}

// The detector window goes first, as it works on this window's m_values. Calling this with nothing
// open is harmless, which the destructor relies on.
void CDrehzahlQuelleStandardDlg::Close() {
    m_detector.CloseWindow();
    m_shown = false;
    if (IsWindow())
        DestroyWindow();
}

BOOL CDrehzahlQuelleStandardDlg::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_sensor.Fill(Clavis::qSensor, m_values.appSignal, 2);
    // In this mode the second list offers sensors instead of locations and is always enabled. The
    // check box serves as a mere caption and is forced to 0, so Apply reports the order source as
    // off.
    if (m_gapMode) {
        m_order.Fill(Clavis::qSensor, m_orderReference, 2);
        EnableControl(*this, IdOrder, true);
        m_orderCheck = 0;
        SetDlgItemText(IdOrderSource, VarnockLoadString(varnock_text::GeneratedZeroDegreeSignal));
        EnableControl(*this, IdOrderSource, false);
    } else {
        m_order.Fill(Clavis::qLocation, m_orderReference, 2);
        EnableControl(*this, IdOrder, m_orderCheck == 1);
        // Typing a count and deriving it exclude each other: the field is enabled exactly when the
        // list is not.
        EnableControl(*this, IdPulses, m_orderCheck == 0);
        PulsesFromOrderSource();
    }
    // The count is fixed for this source type, so the field is read-only and the order source
    // cannot be chosen.
    if (m_topDeadCentreMode && !m_gapMode) {
        if (auto* pulses = static_cast<CEdit*>(GetDlgItem(IdPulses)))
            pulses->SetReadOnly(TRUE);
        EnableControl(*this, IdOrderSource, false);
        EnableControl(*this, IdOrder, false);
    }
    m_tips.Create(this);
    m_tips.Activate(TRUE);
    for (int id : {int(IdPulses), int(IdPulsesLabel)})
        if (CWnd* control = GetDlgItem(id))
            m_tips.AddTool(control, VarnockLoadString(varnock_text::PulsesPerRevolutionTip));
    // Shows the check state and the pulse text that the branches above may have changed after the
    // base class's initialisation.
    UpdateData(FALSE);
    return TRUE;
}

// The count travels as text because it may be the fixed non-numeric one; Apply parses it. The
// lists are just attached here, and their selection is read with Retrieve.
void CDrehzahlQuelleStandardDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdSensor, m_sensor);
    DDX_Control(pDX, IdOrder, m_order);
    DDX_Text(pDX, IdPulses, m_pulsesText);
    DDX_Check(pDX, IdOrderSource, m_orderCheck);
}

// Does nothing while the order source is off or none is chosen (-1). A result of 0 or less keeps
// the present count. The caller has to write the new text to the field.
void CDrehzahlQuelleStandardDlg::PulsesFromOrderSource() {
    if (m_orderCheck != 1 || m_orderReference == -1)
        return;
    if (int const pulses = CDrehzahlQuelleBasis::BaseOrderPulses(m_owner.Mode(), m_orderReference); pulses > 0)
        m_values.pulsesPerRev = pulses;
    m_pulsesText = PulsesText(m_values.pulsesPerRev);
}

void CDrehzahlQuelleStandardDlg::OnOrderSourceClicked() {
    UpdateData(TRUE);
    EnableControl(*this, IdOrder, m_orderCheck == 1);
    if (m_orderCheck == 1) {
        PulsesFromOrderSource();
        EnableControl(*this, IdPulses, false);
    } else {
        EnableControl(*this, IdPulses, true);
        // Switching the order source off returns to the count the source has in force, not to one
        // typed earlier in this window.
        m_values.pulsesPerRev = m_owner.Settings().pulsesPerRev;
        m_pulsesText = PulsesText(m_values.pulsesPerRev);
    }
    UpdateData(FALSE);
}

void CDrehzahlQuelleStandardDlg::OnOrderChanged() {
    // Stored even while the check box is off, so that switching it on later uses the current
    // choice.
    m_orderReference = m_order.Retrieve();
    if (m_orderCheck != 1 || m_orderReference == -1)
        return;
    UpdateData(TRUE);
    PulsesFromOrderSource();
    UpdateData(FALSE);
}

// Returns false, with a message and nothing handed over, when the count does not fit an int. OnOK
// depends on this result.
bool CDrehzahlQuelleStandardDlg::Apply() {
    UpdateData(TRUE);
    // The leading digits; none give 0.
    errno = 0;
    long long const pulses = std::wcstoll(m_pulsesText.GetString(), nullptr, 10);
    // Two limits are tested: ERANGE catches text beyond long long, the comparisons what lies
    // beyond int. "3000000000" passes the first and fails the second, while "60x" gives 60.
    if (errno == ERANGE || pulses > std::numeric_limits<int>::max() || pulses < std::numeric_limits<int>::min()) {
        MessageBox(VarnockLoadString(varnock_text::EnterANumber), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_values.appSignal = m_sensor.Retrieve();
    m_orderReference = m_order.Retrieve();
    m_values.pulsesPerRev = static_cast<int>(pulses);
    m_owner.SetOrderSource(m_orderCheck == 1, m_orderReference);
    // m_values also carries what the detector window last saved from its fields, so those edits go
    // to the source as well.
    m_owner.TransferSettings(m_values);
    return true;
}

BOOL CDrehzahlQuelleStandardDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int const id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (id) {
        case IdApply: Apply(); return TRUE;
        case IdOrderSource: OnOrderSourceClicked(); return TRUE;
        case IdDetector: m_detector.Toggle(); return TRUE;
        case IdExport: m_owner.ToggleExportDialog(); return TRUE;
        default: break;
        }
    }
    if (HIWORD(wParam) == CBN_SELCHANGE && id == IdOrder) {
        OnOrderChanged();
        return TRUE;
    }
    return CDialog3d::OnCommand(wParam, lParam);
}

// The window stays open after a refused count, so the entry can be corrected.
void CDrehzahlQuelleStandardDlg::OnOK() {
    if (Apply())
        Close();
}

void CDrehzahlQuelleStandardDlg::OnCancel() { Close(); }
