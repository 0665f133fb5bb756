#include "evaluation-modules/ShiftingNoise.h"

#include "evaluation-modules/OstrelWindows.h"

#include "processing-modules/SignalWagons.h"

#include "Bellcove/PrWin.h"

#include <cfloat>
#include <cmath>

IMPLEMENT_DYNCREATE(CShiftingNoise, CProcModuleBase)

CShiftingNoiseDlg::~CShiftingNoiseDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CShiftingNoiseDlg::Show() {
    if (!m_open && m_module != nullptr) {
        std::tie(m_lowpass, m_highpass) = m_module->CutOffs();
        m_open = true;
    }
    if (m_open)
        if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
            windows->ShowShiftingNoiseDialog(*this);
}

void CShiftingNoiseDlg::Ok(unsigned lowpass, unsigned highpass) {
    m_lowpass = lowpass;
    m_highpass = highpass;
    if (m_module != nullptr)
        m_module->SetCutOffs(lowpass, highpass);
    m_open = false;
}

CShiftingNoise::CShiftingNoise() : CProcModuleBase(input_required | output_required) {
    own_dialog = true;
    m_dialog.SetModule(this);
    SetupOutput(L"Control", false);
}

void CShiftingNoise::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetTitle(UserIfName());
}

void CShiftingNoise::OnPopupDialog() { m_dialog.Show(); }

void CShiftingNoise::Lookup(lookup::mode mode) {
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        std::lock_guard<std::mutex> lock(m_lock);
        sea->LookupInt(mode, Name() + L"-Parameter", m_lowpass, 0);
        sea->LookupInt(mode, Name() + L"-Parameter", m_highpass, 1);
    }
    CProcModuleBase::Lookup(mode);
}

std::pair<unsigned, unsigned> CShiftingNoise::CutOffs() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return {m_lowpass, m_highpass};
}

void CShiftingNoise::SetCutOffs(unsigned lowpass, unsigned highpass) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lowpass = lowpass;
    m_highpass = highpass;
    m_resetPending = true;
}

// ---- worker thread ----

void CShiftingNoise::ReadTables(int mode) {
    if (param_instance.TimeSignalId() == -1)
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                      L"CShiftingNoise::ReadTables(): Signal id of 'Time' not found in parameter database\n");
    m_entries.clear();
    auto const& table = param_instance.IpParamAndStore();
    auto const& parameters = param_instance.InstrumentParam();
    for (auto it = table.lower_bound(QClavis(mode, 3000, 0, 0, 0, 0));
         it != table.end() && it->first < QClavis(mode, 3001, 0, 0, 0, 0); ++it) {
        QClavis const& key = it->first;
        auto const parameter = parameters.find(QIdx1(key.part[4]));
        if (parameter == parameters.end()) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"%s: instrument parameter %d of instrument 3000 not defined: result skipped\n",
                          UserIfName().GetString(), key.part[4]);
            continue;
        }
        // The first record of a channel, location and signal wins.
        auto [place, fresh] = m_entries.try_emplace(Key(key.part[2], key.part[3], key.part[5]));
        if (!fresh)
            continue;
        Entry& entry = place->second;
        entry.result.value() = -FLT_MAX;
        for (unsigned i = 0; i < 6; ++i)
            entry.result.clavis().element(i, key.part[i]);
        unsigned const expire = parameter->second.ResultExpire;
        unsigned const context = parameter->second.ResultContext;
        entry.result.expire() = static_cast<SignalBase::measuring_expire_t>(expire == 0 ? 2 : expire);
        entry.result.context() = context == 0 ? 4 : context;
    }
}

void CShiftingNoise::ResetEntries() {
    for (auto& [key, entry] : m_entries) {
        entry.y1 = entry.y2 = 0.0f;
        entry.result.value() = -FLT_MAX;
        entry.newMaximum = false;
    }
}

void CShiftingNoise::OnTrainData(CTrain const& train) {
    if (CSignalieee32 const* signal = FindWagonObject(train, m_scratch)) {
        bool reset = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            reset = m_resetPending;
            m_resetPending = false;
        }
        if (reset)
            ResetEntries();
        if (CurrentMode() >= 0) {
            Process(*signal);
            float const t = m_timeIndex >= 0 && static_cast<unsigned>(m_timeIndex) < SSetPointPOD::slots
                                ? signal->set_point()[static_cast<unsigned>(m_timeIndex)]
                                : 0.0f;
            if (t - m_lastReport >= 1.0f) {
                Report();
                m_lastReport = t;
            }
        }
    }
    if (mode_changed) {
        if (CurrentMode() >= 0) {
            m_modeFlags = mode_flags;
        } else if ((m_modeFlags & 1) != 0) {
            for (auto& [key, entry] : m_entries)
                entry.newMaximum = entry.lastId != 0;
            Report();
        }
    }
}

void CShiftingNoise::Process(CSignalieee32 const& signal) {
    CClavis const key(signal.clavis());
    auto const found = m_entries.find(Key(key.Channel(), key.Location(), key.Sensor()));
    if (found == m_entries.end())
        return;
    Entry& entry = found->second;
    CDescription const& description = signal.description();
    float const delta = description.XDims() > 0 ? description.X(0).delta() : 0.0f;
    int const length = description.XDims() > 0 ? description.X(0).size() : 0;
    if (length <= 0 || static_cast<unsigned>(length) > signal.samples() || !std::isfinite(delta) || delta <= 0.0f) {
        if (!entry.badReported)
            PrWin::Output(PrWin::CatInternal,
                          L"%s: a block of %d samples spaced %g s (%u samples held) cannot be filtered: block "
                          L"skipped\n",
                          UserIfName().GetString(), length, delta, signal.samples());
        entry.badReported = true;
        return;
    }
    unsigned const n = static_cast<unsigned>(length);
    if (signal.id() != entry.lastId) {
        m_timeIndex = signal.set_point().id2idx(param_instance.TimeSignalId());
        m_lastReport = m_timeIndex >= 0 ? signal.set_point()[static_cast<unsigned>(m_timeIndex)] : 0.0f;
        entry.result.unit() = description.YDims() > 0 ? description.Y(0).unit() : CMeasuringUnit();
        float const start = std::fabs(signal.MeanMagnitude());
        entry.y1 = entry.y2 = std::isfinite(start) ? start : 0.0f;
        entry.newMaximum = false;
        entry.filtered = signal;
        entry.filtered.clavis().Instrument(3000);
        entry.filtered.touch();
        entry.lastId = signal.id();
    } else if (entry.filtered.samples() != signal.samples() || entry.filtered.description().X(0).size() != length) {
        // The filtered signal takes the shape of a block that differs from the first of its id.
        PrWin::Output(PrWin::CatInternal,
                      L"%s: a block of %d samples where the first of its signal had %d: the filtered signal "
                      L"follows it\n",
                      UserIfName().GetString(), length, entry.filtered.description().X(0).size());
        unsigned const id = entry.filtered.id();
        entry.filtered = signal;
        entry.filtered.clavis().Instrument(3000);
        entry.filtered.set_id(id);
    }
    auto const [lowpass, highpass] = CutOffs();
    float const e1 = std::exp(-delta * static_cast<float>(lowpass));
    float const e2 = std::exp(-delta * static_cast<float>(highpass));
    float y1 = entry.y1;
    float y2 = entry.y2;
    float m = -FLT_MAX;
    float const* x = signal.begin();
    float* out = entry.filtered.begin();
    bool bad = false;
    for (unsigned i = 0; i < n; ++i) {
        // A sample that is not finite would hold the envelopes at NaN for the rest of the step.
        if (std::isfinite(x[i])) {
            y1 = e1 * y1 + (1.0f - e1) * std::fabs(x[i]);
            y2 = e2 * y2 + (1.0f - e2) * y1;
        } else {
            bad = true;
        }
        float const d = y1 - y2;
        m = d > m ? d : m;
        out[i] = d;
    }
    if (bad && !entry.badReported)
        PrWin::Output(PrWin::CatInternal, L"%s: samples that are not finite left out of the envelopes\n",
                      UserIfName().GetString());
    entry.badReported = entry.badReported || bad;
    entry.y1 = y1;
    entry.y2 = y2;
    if (m > entry.result.value()) {
        entry.result.set_point() = signal.set_point();
        entry.result.value() = m;
        entry.newMaximum = true;
    }
    if (OutputExists(1)) {
        m_control.uncouple_all();
        m_control.couple(entry.filtered);
        OutWire(1)->SendData(m_control);
    }
}

void CShiftingNoise::Report() {
    CTrain train;
    for (auto& [key, entry] : m_entries)
        if (entry.newMaximum) {
            train.couple(entry.result);
            entry.newMaximum = false;
        }
    if (!train.empty())
        SendOutputData(train);
}
