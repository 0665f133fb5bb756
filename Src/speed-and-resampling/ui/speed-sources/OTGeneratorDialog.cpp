/*
 * Moves the generator's settings between the module, the working copy m_values and the controls.
 * Opening fills lists and fields from that copy; Apply reads them back, checks them and hands the
 * whole copy to the module. The two detector windows edit the detectors inside the same copy and
 * report through OnDetector, so a changed detector also sends the complete settings. Update polls
 * the module for statistics, curves, refill requests and the speed. OK and Cancel both store the
 * gauge's settings before the windows close.
 */
#include "speed-and-resampling/ui/speed-sources/OTGeneratorDialog.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

namespace {

using O = COTGeneratorDialog;
constexpr DWORD kOtCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kOtEdit = WS_BORDER | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL;

// Positions and sizes are dialog units. The controls that DoDataExchange and OnButton address take
// their ids from the class's enum, so an id changed there reaches the template as well; the plain
// numbers belong to captions and frames.
const DialogTemplate kOtTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    0,
    330,
    226,
    MAKEINTRESOURCEW(43206),
    L"Microsoft Sans Serif",
    8,
    {
        {WC_BUTTON, 1290, MAKEINTRESOURCEW(43207), BS_GROUPBOX | WS_VISIBLE, 7, 4, 206, 62},
        {WC_STATIC, 1291, MAKEINTRESOURCEW(43208), WS_VISIBLE, 14, 17, 70, 10},
        {WC_COMBOBOX, O::IdCrank, L"", kOtCombo, 86, 15, 120, 100},
        {WC_STATIC, 1292, MAKEINTRESOURCEW(43209), WS_VISIBLE, 14, 33, 70, 10},
        {WC_COMBOBOX, O::IdCam, L"", kOtCombo, 86, 31, 120, 100},
        {WC_STATIC, 1293, MAKEINTRESOURCEW(43210), WS_VISIBLE, 14, 49, 70, 10},
        {WC_COMBOBOX, O::IdTarget, L"", kOtCombo, 86, 47, 120, 100},
        {WC_BUTTON, O::IdGauge, MAKEINTRESOURCEW(43211), BS_OWNERDRAW | WS_VISIBLE, 219, 7, 104, 59},
        {WC_BUTTON, 1294, MAKEINTRESOURCEW(43212), BS_GROUPBOX | WS_VISIBLE, 7, 70, 154, 48},
        {WC_STATIC, 1295, MAKEINTRESOURCEW(43213), WS_VISIBLE, 14, 79, 104, 18},
        {WC_EDIT, O::IdCrankPulses, L"", kOtEdit, 120, 82, 34, 12},
        {WC_BUTTON, O::IdCrankDetector, MAKEINTRESOURCEW(43214), WS_TABSTOP | WS_VISIBLE, 14, 99, 140, 14},
        {WC_BUTTON, 1296, MAKEINTRESOURCEW(43215), BS_GROUPBOX | WS_VISIBLE, 169, 70, 154, 48},
        {WC_STATIC, 1297, MAKEINTRESOURCEW(43216), WS_VISIBLE, 176, 79, 104, 18},
        {WC_EDIT, O::IdCamPulses, L"", kOtEdit, 282, 82, 34, 12},
        {WC_BUTTON, O::IdCamDetector, MAKEINTRESOURCEW(43214), WS_TABSTOP | WS_VISIBLE, 176, 99, 140, 14},
        {WC_STATIC, 1298, MAKEINTRESOURCEW(43217), WS_VISIBLE, 7, 124, 120, 10},
        {WC_COMBOBOX, O::IdMethod, L"", kOtCombo, 130, 122, 193, 100},
        {WC_BUTTON, 1299, MAKEINTRESOURCEW(43218), BS_GROUPBOX | WS_VISIBLE, 7, 138, 316, 62},
        {WC_STATIC, 1300, MAKEINTRESOURCEW(43219), WS_VISIBLE, 14, 151, 90, 10},
        {WC_EDIT, O::IdLow, L"", kOtEdit, 106, 149, 34, 12},
        {WC_EDIT, O::IdHigh, L"", kOtEdit, 144, 149, 34, 12},
        {WC_STATIC, 1301, MAKEINTRESOURCEW(43220), WS_VISIBLE, 14, 167, 90, 10},
        {WC_EDIT, O::IdWidth, L"", kOtEdit, 106, 165, 34, 12},
        {WC_STATIC, 1302, MAKEINTRESOURCEW(43221), WS_VISIBLE, 14, 183, 90, 10},
        {WC_EDIT, O::IdOffset, L"", kOtEdit, 106, 181, 34, 12},
        {WC_STATIC, 1276, MAKEINTRESOURCEW(43222), WS_VISIBLE, 150, 183, 170, 10},
        {WC_BUTTON, IDOK, MAKEINTRESOURCEW(43010), BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 7, 206, 50, 14},
        {WC_BUTTON, IDCANCEL, MAKEINTRESOURCEW(43157), WS_TABSTOP | WS_VISIBLE, 140, 206, 50, 14},
        {WC_BUTTON, O::IdApply, MAKEINTRESOURCEW(43158), WS_TABSTOP | WS_VISIBLE, 273, 206, 50, 14},
    }};
// Registered during static initialisation under the id that the constructor passes to the base
// class, so the template is known before a window is created.
const platform::ui::DialogTemplateRegistration g_otTemplate(O::kTemplateId, kOtTemplate);

}  // namespace

// The detector windows are bound to the detectors inside m_values, so m_values has to stay
// declared before them. The sample rate given here is the one at construction; OnButton hands over
// the current one.
COTGeneratorDialog::COTGeneratorDialog(COTGenerator& module)
    : CDerivedSourceDlg(module, kTemplateId), m_module(module), m_gauge(CAnalogAnzeigePane::hand, true, true, true),
      m_crankWindow(m_values.crankDetector, module.SampleRate(), [this](int code) { OnDetector(code); }),
      m_camWindow(m_values.camDetector, module.SampleRate(), [this](int code) { OnDetector(code); }) {
    m_gauge.WertFormatSetzen(4, 0);
    m_gauge.WertebereichSetzen(0.0f, 2500.0f, false);
}

void COTGeneratorDialog::TakeModuleValues() {
    m_values = m_module.Settings();
    if (IsShown())
        Refill();
    Refresh();
}

void COTGeneratorDialog::NameGauge() {
    CQtParamInstance params(nullptr);
    // The name can be null, for instance when no signal is assigned; the gauge then gets an empty
    // name.
    wchar_t const* name = params.ApplicationSignalName(m_values.crankSignal);
    m_gauge.NamenSetzen(name != nullptr ? CString(name) : CString());
    m_gauge.EinheitSetzen(params.ApplicationSignalUnit(m_values.crankSignal));
}

void COTGeneratorDialog::Refill() {
    if (!IsShown())
        return;
    // The selections are read before the lists are rebuilt and then passed to Fill, so a choice
    // not yet applied survives. A combo without a selection comes back as "(not assigned)".
    m_values.crankSignal = m_crank.Retrieve();
    m_values.camSignal = m_cam.Retrieve();
    m_values.targetSignal = m_target.Retrieve();
    m_crank.Fill(Clavis::qSensor, m_values.crankSignal, 2);
    m_cam.Fill(Clavis::qSensor, m_values.camSignal, 2);
    m_target.Fill(Clavis::qSensor, m_values.targetSignal, 0);
    NameGauge();
    // The speed shown so far belongs to the earlier state, so the gauge is blanked until Update
    // brings a new one.
    m_gauge.KeinWert();
    m_gauge.AnzeigeAktualisieren();
}

// Compares the module's arrival counters with the last ones seen, so each arrival is passed on
// once. The detector windows are served before the test for this window being shown; the refill
// and the gauge come after it, because they need its controls.
void COTGeneratorDialog::Update() {
    for (int detector : {1, 2}) {
        int const shaft = detector - 1;
        CDrehzahlPulsDetektorDlg& window = DetectorWindow(detector);
        if (unsigned const n = m_module.StatisticsArrivals(detector); n != m_statisticsSeen[shaft]) {
            m_statisticsSeen[shaft] = n;
            // SetStatistics gets a bare pointer without a length, so the count of four is checked
            // first.
            if (m_module.ShownStatistics(detector).size() == 4)
                window.SetStatistics(m_module.ShownStatistics(detector).data());
        }
        if (unsigned const n = m_module.CurveArrivals(detector); n != m_curvesSeen[shaft]) {
            m_curvesSeen[shaft] = n;
            window.ShowPictures(m_module.SignalPicture(detector), m_module.PulsePicture(detector));
        }
    }
    if (!IsShown())
        return;
    // TakeRefill also clears the request. The speed waits for the next call, since Refill has just
    // blanked the gauge.
    if (m_module.TakeRefill()) {
        Refill();
        return;
    }
    float const rpm = m_module.ShownSpeed();
    // A negative speed stands for no valid value and blanks the gauge instead of moving the hand.
    if (rpm < 0.0f)
        m_gauge.KeinWert();
    else
        m_gauge.NeueWerte(rpm, rpm, rpm);
}

BOOL COTGeneratorDialog::OnInitDialog() {
    // The base class comes first: the combos and the gauge must be attached to their controls
    // before they are filled or named.
    CDerivedSourceDlg::OnInitDialog();
    m_crank.Fill(Clavis::qSensor, m_values.crankSignal, 2);
    m_cam.Fill(Clavis::qSensor, m_values.camSignal, 2);
    m_target.Fill(Clavis::qSensor, m_values.targetSignal, 0);
    NameGauge();
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        m_gauge.EinstellungenLaden(preferences, m_module.Name().GetString());
    UpdateData(FALSE);
    return TRUE;
}

// Attaches the controls and exchanges the number fields. The three signals are not exchanged here;
// Apply and Refill fetch them from the combos with Retrieve.
void COTGeneratorDialog::DoDataExchange(CDataExchange* pDX) {
    CDerivedSourceDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IdCrank, m_crank);
    DDX_Control(pDX, IdCam, m_cam);
    DDX_Control(pDX, IdTarget, m_target);
    DDX_Control(pDX, IdGauge, m_gauge);
    DDX_Text(pDX, IdCrankPulses, m_values.crankPulses);
    DDX_Text(pDX, IdCamPulses, m_values.camPulses);
    DDX_Text(pDX, IdLow, m_values.low);
    DDX_Text(pDX, IdHigh, m_values.high);
    DDX_Text(pDX, IdWidth, m_values.width);
    DDX_Text(pDX, IdOffset, m_values.offset);
}

bool COTGeneratorDialog::Apply() {
    // UpdateData refuses text that cannot be read, and Numbers refuses values such as "nan" that
    // do read as a float. Both run before SetSettings, so a refused field leaves the module as it
    // was.
    if (!UpdateData(TRUE) || !Numbers({m_values.low, m_values.high, m_values.width, m_values.offset}))
        return false;
    m_values.crankSignal = m_crank.Retrieve();
    m_values.camSignal = m_cam.Retrieve();
    m_values.targetSignal = m_target.Retrieve();
    m_module.SetSettings(m_values);
    return true;
}

bool COTGeneratorDialog::OnButton(int id) {
    if (id != IdCrankDetector && id != IdCamDetector)
        return false;
    CDrehzahlPulsDetektorDlg& window = DetectorWindow(id == IdCamDetector ? 2 : 1);
    window.SetSampleRate(m_module.SampleRate());
    // The fields are loaded just for a window about to open; a click on the button of an open
    // window does not overwrite what was typed there.
    if (!window.IsOpen())
        window.LoadSettings();
    window.Toggle();
    return true;
}

void COTGeneratorDialog::OnDetector(int code) {
    // The window changed the detector copy among the window's values: the module takes them all,
    // as they were last applied, and restarts.
    if (code == 0)
        m_module.SetSettings(m_values);
    else
        m_module.OnDetectorNotify(code);
}

void COTGeneratorDialog::CloseDetectors() {
    m_crankWindow.CloseWindow();
    m_camWindow.CloseWindow();
}

void COTGeneratorDialog::SaveGauge() {
    // The gauge can be saved only while its control exists, so this has to run before the window
    // is closed.
    if (CResourceSea* preferences = CSeaBase::PreferenceSea(); preferences != nullptr && m_gauge.GetSafeHwnd())
        m_gauge.EinstellungenSpeichern(preferences, m_module.Name().GetString());
}

void COTGeneratorDialog::OnOK() {
    // A refused value keeps this window and the detector windows open.
    if (!Apply())
        return;
    SaveGauge();
    CloseDetectors();
    Close();
}

void COTGeneratorDialog::OnCancel() {
    SaveGauge();
    CloseDetectors();
    CDerivedSourceDlg::OnCancel();
}
