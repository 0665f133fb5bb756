/*
 * Shows one control value in a gauge that fills its window. Values and display settings are stored
 * in members whether or not the window is open, and reach the gauge only while IsShown holds.
 * OnInitDialog replays the stored state, so a window opened late shows the current name, settings
 * and value. In instant-display mode each shown value restarts a timer whose expiry clears the
 * gauge. PreferenceState gives the owner access to the open state, the pane settings and the
 * position.
 */
#include "speed-and-resampling/ui/FueGroeEinfachDialog.h"

#include "speed-and-resampling/ui/VarnockUiLibrary.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/ui/Dialog.h"

namespace {

// The button is only the place for the gauge, which DoDataExchange attaches to it. OnInitDialog
// ties it to all four edges, so it grows with the window.
const DialogTemplate kFueGroeGaugeTemplate{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    0,
    0,
    0,
    150,
    110,
    L"",
    nullptr,
    0,
    {
        {WC_BUTTON, CFueGroeEinfachDialog::IdGauge, L"", BS_OWNERDRAW | WS_VISIBLE, 0, 0, 150, 110},
    }};
const platform::ui::DialogTemplateRegistration g_fueGroeGaugeTemplate(CFueGroeEinfachDialog::kTemplateId,
                                                                      kFueGroeGaugeTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CFueGroeEinfachDialog, CDialog3d)
ON_WM_TIMER()
ON_WM_MOVE()
END_MESSAGE_MAP()

CFueGroeEinfachDialog::CFueGroeEinfachDialog(CFueGroeBasis& module)
    : CFueGroeEinfachDialog(module.Name(), [&module] { module.OpenSettingsDialog(); }) {
    // The settings request captures the module by reference and m_module points to it, so the
    // module must outlive this window.
    m_module = &module;
    m_appSignal = module.AppSignal();
}

CFueGroeEinfachDialog::CFueGroeEinfachDialog(CString const& title, std::function<void()> settingsRequest)
    : CDialog3d(VarnockUiDLL, kTemplateId), m_settingsRequest(std::move(settingsRequest)),
      m_gauge(CAnalogAnzeigePane::digital, true, true, true) {
    SetDialogTitle(title);
    SetGrabAndMove(true);
}

CFueGroeEinfachDialog::~CFueGroeEinfachDialog() { Close(); }

void CFueGroeEinfachDialog::Show() {
    if (IsShown()) {
        BringWindowToTop();
        return;
    }
    // Set before the window is created: OnInitDialog calls ShowValue and ApplyDisplaySettings,
    // which do nothing to the gauge while IsShown is false.
    m_shown = true;
    DisplayDialog();
}

void CFueGroeEinfachDialog::Close() {
    // Cleared first, so IsShown is already false during the teardown and a late ShowValue leaves
    // the gauge alone.
    m_shown = false;
    if (!IsWindow())
        return;
    KillTimer(kNoValueTimer);
    DestroyWindow();
}

BOOL CFueGroeEinfachDialog::OnInitDialog() {
    CDialog3d::OnInitDialog();
    m_gauge.DoubleClickAction = [this] {
        if (m_settingsRequest)
            m_settingsRequest();
    };
    D3dLayoutChild(IdGauge, CEdges::TOP_LEFT_BOTTOM_RIGHT());
    D3dLayoutComplete(CDialogResizer::RESIZE_BOTH);
    ShowName();
    // Settings that came while the window was closed were only stored; they are applied now that
    // the gauge exists.
    if (m_haveInfo)
        ApplyDisplaySettings(m_info);
    ShowValue();
    return TRUE;
}

void CFueGroeEinfachDialog::OnMove(int x, int y) {
    CDialog3d::OnMove(x, y);
    // Windows can send WM_MOVE before the data exchange has attached the gauge to its control.
    if (m_gauge.GetSafeHwnd() != nullptr)
        m_gauge.AfterWindowMove(x, y);
}

void CFueGroeEinfachDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog3d::DoDataExchange(pDX);
    DDX_Control(pDX, IdGauge, m_gauge);
}

void CFueGroeEinfachDialog::SetAppSignal(int id) {
    m_appSignal = id;
    if (IsShown())
        ShowName();
}

void CFueGroeEinfachDialog::ShowName() {
    if (m_appSignal == -1) {
        CString title;
        GetWindowText(title);
        m_gauge.NamenSetzen(title);
        m_gauge.EinheitSetzen(CString(L"-"));
    } else {
        CQtParamInstance params(nullptr);
        wchar_t const* name = params.ApplicationSignalName(m_appSignal);
        m_gauge.NamenSetzen(name != nullptr ? CString(name) : CString());
        m_gauge.EinheitSetzen(params.ApplicationSignalUnit(m_appSignal));
    }
    // The module's own unit and colour scheme come after those of the signal so that they win; a
    // negative number means the module sets none.
    if (m_module != nullptr && m_module->DisplayUnit() >= 0)
        m_gauge.EinheitSetzen(CMeasuringUnit(unsigned(m_module->DisplayUnit()), 0, 1, 1.0f, 0));
    if (m_module != nullptr && m_module->DisplayScheme() >= 0)
        m_gauge.FarbschemaSetzen(m_module->DisplayScheme());
    m_gauge.AnzeigeAktualisieren();
}

void CFueGroeEinfachDialog::NewValue(float v) {
    m_value = v;
    m_range = false;
    m_hasValue = true;
    ShowValue();
}

void CFueGroeEinfachDialog::NewValues(float v, float minimum, float maximum) {
    m_value = v;
    m_minimum = minimum;
    m_maximum = maximum;
    m_range = true;
    m_hasValue = true;
    ShowValue();
}

void CFueGroeEinfachDialog::NoValue() {
    m_hasValue = false;
    ShowValue();
}

void CFueGroeEinfachDialog::ShowValue() {
    if (!IsShown())
        return;
    if (!m_hasValue) {
        m_gauge.KeinWert();
        return;
    }
    if (m_range)
        m_gauge.NeueWerte(m_value, m_minimum, m_maximum);
    else
        m_gauge.NeuerWert(m_value);
    // Setting a running timer again restarts it, so it expires 2.5 s after the last value and not
    // while values keep coming more often.
    if (m_gauge.IsInstantDisplay())
        SetTimer(kNoValueTimer, kNoValueMs, nullptr);
}

void CFueGroeEinfachDialog::TakeModuleValue() {
    if (m_module == nullptr)
        return;
    switch (m_module->ShownKind()) {
    case 1: NewValue(m_module->ShownValue()); break;
    case 2: NewValues(m_module->ShownValue(), m_module->ShownMinimum(), m_module->ShownMaximum()); break;
    default: NoValue(); break;
    }
}

// The first mask tells which fields are filled, the second whether a mark or limit is on. With
// flags1 = 0x0A and flags2 = 0x08 the range is set and the lower mark is set and switched on; with
// flags2 = 0 the lower mark is set but off. Unfilled fields leave the gauge as it is. The signal
// id is kept even while the window is closed, for ShowName at the next opening.
void CFueGroeEinfachDialog::ApplyDisplaySettings(FueGroeAnzeigeInfo const& info) {
    m_info = info;
    m_haveInfo = true;
    if ((info.flags1 & 1u) != 0)
        m_appSignal = info.id;
    if (!IsShown())
        return;
    m_gauge.ExternerEinstellDialog(true);
    if ((info.flags1 & 1u) != 0)
        ShowName();
    if ((info.flags1 & 2u) != 0)
        m_gauge.WertebereichSetzen(info.range1[0], info.range1[1], false);
    auto on = [&info](unsigned bit) { return (info.flags2 & (1u << bit)) != 0; };
    if ((info.flags1 & 8u) != 0)
        m_gauge.MarkeUntenSetzen(info.range2[0], on(3), false);
    if ((info.flags1 & 16u) != 0)
        m_gauge.MarkeSetzen(info.range2[1], on(4), false);
    if ((info.flags1 & 32u) != 0)
        m_gauge.GrenzeUntenSetzen(info.range3[0], on(5), false);
    if ((info.flags1 & 64u) != 0)
        m_gauge.GrenzeSetzen(info.range3[1], on(6), false);
    m_gauge.AnzeigeAktualisieren();
}

void CFueGroeEinfachDialog::OnTimer(UINT_PTR id) {
    if (id != kNoValueTimer)
        return;
    // Made to fire once; the next value shown in instant-display mode starts it again. During a
    // playback the last value therefore stays.
    KillTimer(kNoValueTimer);
    if (m_gauge.IsInstantDisplay() && !m_playback) {
        m_hasValue = false;
        m_gauge.KeinWert();
    }
}

void CFueGroeEinfachDialog::PreferenceState::SavePane(CResourceSea* sea, CString const& key) {
    m_window.m_gauge.EinstellungenSpeichern(sea, key.GetString());
}

void CFueGroeEinfachDialog::PreferenceState::LoadPane(CResourceSea* sea, CString const& key) {
    m_window.m_gauge.EinstellungenLaden(sea, key.GetString());
    if (m_window.IsShown())
        m_window.m_gauge.AnzeigeAktualisieren();
}

// The position exists only with an open window, so saving and loading it is skipped otherwise,
// while the pane settings are exchanged with the gauge in either state.
void CFueGroeEinfachDialog::PreferenceState::SavePosition() {
    if (m_window.IsShown())
        m_window.FensterpositionSpeichern();
}

void CFueGroeEinfachDialog::PreferenceState::LoadPosition() {
    if (m_window.IsShown())
        m_window.FensterpositionLaden();
}
