// The shift-force evaluator's plot window: opening and closing it, its state in the preference
// sea, and the curves of the records with their limits and setpoint polygons (main thread).

#include "evaluation-modules/ShiftForceEvaluator.h"

#include "evaluation-modules/OstrelStrings.h"
#include "evaluation-modules/OstrelWindows.h"
#include "evaluation-modules/ShiftForceDialogs.h"

#include "evaluation/QEvLimitShop.h"
#include "evaluation/QEvStoreServer.h"

#include "module-framework/TestRunState.h"

#include "Sibrant/VisDataHelper.h"

#include "Bellcove/SeaBase.h"

#include "Runcible/CentralMessageService.h"

namespace {

CString DialogOpenKey(CString const& name) { return name + L"-DialogOffen"; }
CString ScopeKey(CString const& name) { return name + L"-ScopeSettings"; }

}  // namespace

bool CSchaltkraftAuswerter::DialogOpenSetting() const {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    return preferences != nullptr && preferences->LookupGetBool(DialogOpenKey(Name()), 0, false);
}

bool CSchaltkraftAuswerter::PlotOpen() const { return m_plot != nullptr && m_plot->IsOpen(); }

void CSchaltkraftAuswerter::OpenPlot() {
    if (PlotOpen()) {
        m_plot->BringToFront();
        return;
    }
    ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows();
    if (windows == nullptr)
        return;
    std::unique_ptr<ostrel::CompositeScopeHost> plot = windows->MakeCompositeScope();
    std::weak_ptr<int> alive = m_alive;
    if (!plot || !plot->Open(UserIfName(), [this, alive](bool programClosing) {
            if (!alive.expired())
                OnPlotClosing(programClosing);
        }))
        return;
    m_plot = std::move(plot);
    m_plot->LoadSettings(ScopeKey(Name()));
    m_plot->SetPrintTexts(UserIfName(), CString(), CString());
    m_plot->SetOwnerMenu(OstrelLoadString(ostrel_text::Settings), [this, alive] {
        if (!alive.expired())
            m_dialog->Show();
    });
    m_plot->PrepareTracks(kPlotBackground);
    m_plotShown.store(true);
}

void CSchaltkraftAuswerter::OnPlotClosing(bool programClosing) {
    m_plotShown.store(false);
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetBool(DialogOpenKey(Name()), programClosing, 0);
    m_plot->SaveSettings(ScopeKey(Name()));
    m_plot->UnregisterAll();
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& record : m_pool)
        record->handles = {-1, -1, -1, -1};
}

void CSchaltkraftAuswerter::ForgetPlotCurves() {
    if (PlotOpen())
        m_plot->UnregisterAll();
    for (auto& record : m_pool)
        record->handles = {-1, -1, -1, -1};
}

void CSchaltkraftAuswerter::SaveWindowState() {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences == nullptr)
        return;
    bool const open = PlotOpen();
    preferences->LookupSetBool(DialogOpenKey(Name()), open, 0);
    if (open) {
        m_plot->SavePosition();
        m_plot->SaveSettings(ScopeKey(Name()));
    }
}

long CSchaltkraftAuswerter::OnPreferencesChanging(unsigned long number, void const*, wchar_t const*, void const*) {
    if (number == 0)
        SaveWindowState();
    else if (number == 1) {
        if (DialogOpenSetting()) {
            if (PlotOpen()) {
                m_plot->LoadPosition();
                m_plot->LoadSettings(ScopeKey(Name()));
            } else
                OpenPlot();
        } else if (PlotOpen())
            m_plot->Close();
    }
    return 0;
}

void CSchaltkraftAuswerter::RefreshPlot() {
    if (!PlotOpen())
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& record : m_pool)
            UpdatePlot(*record);
    }
    m_plot->RedrawCurves();
}

void CSchaltkraftAuswerter::SchedulePlotUpdate(SSchaltkraftKurve* record) {
    if (m_plotShown.load())
        m_toShow.push_back(record);
}

void CSchaltkraftAuswerter::SchedulePlotUpdates() {
    std::weak_ptr<int> alive = m_alive;
    // Records stay where they are for the module's life; the update shows what one holds then.
    for (SSchaltkraftKurve* record : m_toShow)
        CCentralMessageService::ScheduleMessage([this, alive, record] {
            if (alive.expired())
                return;
            std::lock_guard<std::mutex> lock(m_lock);
            UpdatePlot(*record);
        });
    m_toShow.clear();
}

void CSchaltkraftAuswerter::UpdatePlot(SSchaltkraftKurve& r) {
    if (!PlotOpen())
        return;
    for (auto& other : m_pool)
        if (other.get() != &r && other->gear == r.gear && other->in == r.in && other->ip != r.ip)
            for (int& handle : other->handles)
                if (handle >= 0) {
                    m_plot->UnregisterCurve(handle);
                    handle = -1;
                }
    unsigned const pane = static_cast<unsigned>(std::max(0, ostrel::SchemePane(m_scheme, r.gear)));
    int& curve = r.handles[0];
    if (curve >= 0) {
        m_plot->HideCurve(curve, !r.valid);
        if (r.valid)
            m_plot->NewData(curve, r.curve, true);
    } else if (r.valid)
        curve = m_plot->RegisterCurve(r.curve, r.gear == -1 ? kLaneColour : r.in ? kInColour : kOutColour, pane);
    if (!r.valid)
        return;
    int const flags = LimitDisplay(r);
    auto show = [&](int flag, unsigned slot, CVisDataPolygon& polygon, unsigned colour) {
        if ((flags & flag) == 0)
            return;
        int& handle = r.handles[slot];
        if (handle >= 0)
            m_plot->NewData(handle, polygon, false);
        else
            handle = m_plot->RegisterCurve(polygon, colour, pane);
    };
    show(limit_lower, 1, m_lower, kLimitColour);
    show(limit_setpoint, 2, m_setpoint, kLimitColour);
    show(limit_upper, 3, m_upper, kUpperColour);
}

int CSchaltkraftAuswerter::LimitDisplay(SSchaltkraftKurve const& r) {
    CClavis key(m_key);
    CString base;
    bool left = false;
    if (r.gear == -1) {
        base = OstrelLoadString(ostrel_text::Lane);
        key.Location(m_settings.laneLocation);
        key.Parameter(r.ip);
        key.Sensor(m_selectForceId);
    } else {
        ostrel::ShiftParameters const parameters = Parameters();
        key.Location(parameters.ShiftingLocation(r.gear, r.in));
        base = r.curve.Name();
        if (!m_modeIds && key.Parameter() != r.ip)
            key.Parameter(r.ip);
        left = ostrel::SchemeLeft(m_scheme, r.gear);
    }
    key.Mode(r.mode);
    if (base.GetLength() > 79)
        base = base.Left(79);
    QClavis const q(key.Mode(), key.Instrument(), key.Channel(), key.Location(), key.Parameter(), key.Sensor());
    CQEvValueStore* store = CEvStoreServer<CQEvValueStore>::Object().Store(-1);
    CQEvLearnStore* learn = CEvStoreServer<CQEvLearnStore>::Object().Store(-1);
    if (store == nullptr || learn == nullptr) {
        int const flags = ostrel::SetpointPolygon(param_instance, m_limitSources, key, left, r.in, m_setpoint);
        m_setpoint.SetName(base + L" s.r.");
        return flags;
    }
    int flags = 0;
    CQEvLimitShop const shop(*store, *learn);
    int const limits = shop.RetrieveSvTrackLimit(q, m_upper, m_lower, false);
    if ((limits & 2) != 0) {
        flags |= limit_upper;
        store->TrackScalarStore().SetTrackPolygonUnits(q, m_upper);
        if (r.gear != -1 && !r.in)
            CVisDataHelper::MirrorValues(&m_upper);
        if (left)
            CVisDataHelper::MirrorX(&m_upper);
    } else
        flags |= ostrel::LimitRectangle(param_instance, m_limitSources, key, left, r.in, m_upper);
    m_upper.SetName(base + L" lim");
    flags |= ostrel::SetpointPolygon(param_instance, m_limitSources, key, left, r.in, m_setpoint);
    m_setpoint.SetName(base + L" s.r.");
    if ((limits & 1) != 0) {
        flags |= limit_lower;
        store->TrackScalarStore().SetTrackPolygonUnits(q, m_lower);
        m_lower.SetName(base + L" llim");
    }
    return flags;
}
