#include "evaluation-modules/TriggerFilter.h"

#include "evaluation-modules/OstrelWindows.h"

#include "processing-modules/SignalWagons.h"

#include "evaluation/QEvalHelpers.h"

#include "Sibrant/ResampInfo.h"

#include "Bellcove/PrWin.h"

#include <climits>
#include <cmath>
#include <iterator>

IMPLEMENT_DYNCREATE(CTriggerFilter, CProcModuleBase)

namespace {

// What the wagon takes serialised, header included.
size_t WagonLength(CTrain::SWagon const& wagon) {
    return wagon.object != nullptr ? CTrain::headlen + wagon.object->length() : wagon.len;
}

}  // namespace

CTriggerFilterDlg::~CTriggerFilterDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CTriggerFilterDlg::Show() {
    m_open = true;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowTriggerFilterDialog(*this);
}

CTriggerFilter::CTriggerFilter() : CProcModuleBase(input_required | output_required) {
    own_dialog = true;
    m_dialog.SetModule(this);
}

void CTriggerFilter::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetTitle(Name());
}

void CTriggerFilter::Collect(CTrain const& train) {
    m_scalars.clear();
    // The test-run state does not change within a train.
    for (int expire = 1; expire <= 4; ++expire)
        m_matches[expire] = CInstrumentTimesliceAssociator::state_matches(
            static_cast<SignalBase::measuring_expire_t>(expire), scs_client);
    uint32_t const tag = static_cast<uint32_t>(MarshalingYard::ID<CMeasuringResultScalar>::id());
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon)
        if (wagon->id == tag)
            if (CMeasuringResultScalar const* result = CWagonBuffer<CMeasuringResultScalar>::Get(wagon, m_scratch)) {
                int const expire = static_cast<int>(result->expire());
                CClavis const key(result->clavis());
                if (key.Instrument() != m_lastInstrument) {
                    m_lastInstrument = key.Instrument();
                    m_lastIsTrack = param_instance.IsTrackInstrument(m_lastInstrument);
                }
                m_scalars.push_back(
                    {wagon, WagonLength(*wagon), key, expire >= 1 && expire <= 4 && m_matches[expire], m_lastIsTrack});
            }
}

void CTriggerFilter::OnTrainData(CTrain const& train) {
    if (mode_changed && CurrentMode() >= 0)
        Rebuild(CurrentMode());
    Collect(train);
    CTrain out;
    Continuous(train, out);
    Triggered(train, out);
    uint32_t const key = static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id());
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon)
        if (wagon->id == key) {
            out.append(wagon);
            break;
        }
    if (!out.empty())
        SendOutputData(out);
    Advance();
}

void CTriggerFilter::Rebuild(int mode) {
    m_scalar.clear();
    m_continuous.clear();
    m_lastAssignments = nullptr;
    m_states.clear();
    m_counterOverflow.clear();
    std::set<int> reported;
    auto const& table = param_instance.IpParamAndStore();
    auto const& parameters = param_instance.InstrumentParam();
    auto const& triggers = param_instance.TriggerParam();
    for (auto it = table.lower_bound(QClavis(mode, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN));
         it != table.end() && it->first.part[0] == mode; ++it) {
        QClavis const& record = it->first;
        int const b = record.part[1];
        if (!param_instance.IsTrackInstrument(b))
            continue;
        int const c = CQtParamInstance::TrackInstrumentToScalarInstrument(b);
        if (c == -1)
            continue;
        int const d = record.part[4];
        int const e = param_instance.TriggerId(d);
        // Trigger parameters are kept per dimension; the first dimension holds type and range.
        auto const trigger = triggers.find(QIdx3(mode, e, 1));
        if (trigger == triggers.end())
            continue;
        auto const parameter = parameters.find(QIdx1(d));
        if (parameter == parameters.end())
            continue;
        Assignment const value{b, d, static_cast<int>(parameter->second.ResultContext), 0,
                               static_cast<int>(parameter->second.ResultExpire)};
        Key const key{c, record.part[2], record.part[3], record.part[5], e};
        QVTriggerParams const& p = trigger->second;
        if (p.TriggerType != kContinuous) {
            m_scalar.emplace(key, value);
            continue;
        }
        m_continuous.emplace(key, value);
        CMeasuringUnit const unit = param_instance.ApplicationSignalUnit(p.SignalId);
        int const code = static_cast<int>(unit.unit());
        bool const first = reported.insert(e).second;
        if (code != CMeasuringUnit::muCount && code != CMeasuringUnit::muSecond) {
            if (first)
                PrWin::Output((L"CTriggerFilter::OnTrainData(): Unit of command signal triggering trigger '" +
                               CString(param_instance.TriggerName(e)) + L"' of 'continuous' type is '" +
                               unit.baseunit() + L"' but has to be 'N' or 's'\n")
                                  .GetString(),
                              PrWin::CatParameterDataBase, PrWin::StyleWarning);
            continue;
        }
        // A step of 0 s would make every cell of the step infinite.
        bool const range = std::isfinite(p.Start) && std::isfinite(p.Stop) && std::isfinite(p.Step) &&
                           p.Start == 0.0f && p.Start <= p.Stop && p.Step >= 0.0f &&
                           (code != CMeasuringUnit::muSecond || p.Step > 0.0f);
        if (!range) {
            if (first)
                PrWin::Output((L"CTriggerFilter::OnTrainData(): Trigger '" + CString(param_instance.TriggerName(e)) +
                               L"' of 'continuous' type must start at '0', and ascend\n")
                                  .GetString(),
                              PrWin::CatParameterDataBase, PrWin::StyleWarning);
            continue;
        }
        StateKey const place{e, record.part[2], record.part[5]};
        if (m_states.count(place) != 0)
            continue;
        State& state = m_states[place];
        state.info.TriggerId(e);
        state.info.Position(0);
        state.info.State(STriggerInfoPOD::leave);
        state.unit = code;
        state.unitText = unit.prefixunit();
        state.inverse = code == CMeasuringUnit::muSecond ? 1.0f / p.Step : 0.0f;
    }
}

size_t CTriggerFilter::Copy(CTrain const& input, CTrain::SWagon const* wagon, Assignment const& assignment, int trigger,
                            uint64_t cell, std::vector<unsigned char>& buffer, size_t at, CTrain& out) {
    unsigned char* place = buffer.data() + at;
    unsigned const length = input.write(wagon, place);
    // The copy is changed in place, in its serialised record.
    SMeasuringResultBasePOD& head = reinterpret_cast<SMeasuringResultScalarPOD*>(place + CTrain::headlen)->head();
    head.clavis().element(1, assignment.track);
    head.clavis().element(4, assignment.parameter);
    bool const noContext = assignment.context == 0 && assignment.context2 == 0;
    head.u64(SMeasuringResultBasePOD::at_context,
             noContext ? 22u
                       : (static_cast<uint64_t>(static_cast<uint32_t>(assignment.context2)) << 32) |
                             static_cast<uint32_t>(assignment.context));
    head.i32(SMeasuringResultBasePOD::at_expire, assignment.expire == 0 ? 1 : assignment.expire);
    head.i32(SMeasuringResultBasePOD::at_trigger, trigger);
    head.u64(SMeasuringResultBasePOD::at_cell, cell);
    out.append(static_cast<void*>(place));
    return length;
}

void CTriggerFilter::Continuous(CTrain const& train, CTrain& out) {
    for (auto& [key, state] : m_states)
        state.used = false;
    CResampInfo resampling;
    CResampInfo const* info = m_continuous.empty() ? nullptr : FindWagonObject(train, resampling);
    if (info == nullptr)
        return;
    size_t needed = 0;
    m_ranges.clear();
    for (Scalar const& scalar : m_scalars) {
        m_ranges.push_back(scalar.track ? Span{m_continuous.end(), m_continuous.end()} : Lookup(m_continuous, scalar));
        needed += static_cast<size_t>(std::distance(m_ranges.back().first, m_ranges.back().second)) * scalar.length;
    }
    if (needed == 0)
        return;
    m_continuousCopies.resize(needed);
    size_t at = 0;
    for (size_t n = 0; n < m_scalars.size(); ++n) {
        Scalar const& scalar = m_scalars[n];
        if (scalar.track || !scalar.matches)
            continue;
        CClavis const& key = scalar.key;
        for (auto it = m_ranges[n].first; it != m_ranges[n].second; ++it) {
            int const trigger = std::get<4>(it->first);
            auto const found = m_states.find({trigger, key.Channel(), key.Sensor()});
            if (found == m_states.end())
                continue;
            State& state = found->second;
            at += Copy(train, scalar.wagon, it->second, trigger, state.info.Cell(), m_continuousCopies, at, out);
            if (!state.used && !state.setUp)
                SetUp(state, *info, trigger, key.Channel());
            state.used = true;
        }
    }
}

CTriggerFilter::Span CTriggerFilter::Lookup(Assignments const& assignments, Scalar const& scalar) {
    CClavis const& key = scalar.key;
    int const i = key.Instrument(), c = key.Channel(), l = key.Location(), s = key.Sensor();
    // Results of one block mostly share their key: the last look-up is asked first.
    Key const wanted{i, c, l, s, INT_MIN};
    if (m_lastAssignments == &assignments && m_lastKey == wanted)
        return m_lastSpan;
    m_lastAssignments = &assignments;
    m_lastKey = wanted;
    m_lastSpan = {assignments.lower_bound({i, c, l, s, INT_MIN}), assignments.upper_bound({i, c, l, s, INT_MAX})};
    return m_lastSpan;
}

void CTriggerFilter::SetUp(State& state, CResampInfo const& info, int trigger, int channel) {
    state.setUp = true;
    if (state.unit != CMeasuringUnit::muCount && !state.disabled && info.IsSyncResamp()) {
        PrWin::Output((L"CTriggerFilter::process_continuous_results(): Unit of command signal triggering trigger '" +
                       CString(param_instance.TriggerName(trigger)) + L"' of 'continuous' type is '" + state.unitText +
                       L"' but has to be 'N' for syncronuous resampling channel '" +
                       CString(param_instance.ChannelName(channel)) + L"'\n")
                          .GetString(),
                      PrWin::CatParameterDataBase, PrWin::StyleWarning);
        state.disabled = true;
        return;
    }
    if (state.unit != CMeasuringUnit::muSecond)
        return;
    state.perBlock = info.AdvanceSamples() / info.Ratio();
    if (!std::isfinite(state.perBlock) || state.perBlock < 0.0f) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"%s: the resampling of channel %d gives %g s per block: trigger %d no longer counts\n",
                      UserIfName().GetString(), channel, state.perBlock, trigger);
        state.disabled = true;
    }
}

void CTriggerFilter::Triggered(CTrain const& train, CTrain& out) {
    if (m_scalars.empty() || !m_counters.fill(train, CTriggerCounters::std_mask))
        return;
    m_counters.calculate_positions(m_scalars.front().key.Channel());
    m_fired.clear();
    for (auto const& [trigger, counter] : m_counters)
        if (counter.any())
            if (CTriggerInfo const* info = m_counters.info(trigger, CTriggerCounters::middle_leave))
                m_fired.emplace_back(trigger, info);
    size_t needed = 0;
    m_ranges.clear();
    m_firedSpans.assign(m_fired.size(), FiredSpan());
    for (Scalar const& scalar : m_scalars)
        for (size_t f = 0; f < m_fired.size(); ++f) {
            if (scalar.track) {
                m_ranges.push_back({m_scalar.end(), m_scalar.end()});
                continue;
            }
            CClavis const& key = scalar.key;
            Key const wanted{key.Instrument(), key.Channel(), key.Location(), key.Sensor(), m_fired[f].first};
            FiredSpan& last = m_firedSpans[f];
            if (!last.valid || last.key != wanted)
                last = {true, wanted, m_scalar.equal_range(wanted)};
            m_ranges.push_back(last.span);
            needed += static_cast<size_t>(std::distance(last.span.first, last.span.second)) * scalar.length;
        }
    m_triggeredCopies.resize(needed);
    size_t at = 0;
    auto const& table = param_instance.IpParamAndStore();
    for (size_t n = 0; n < m_scalars.size(); ++n) {
        Scalar const& scalar = m_scalars[n];
        if (!scalar.matches)
            continue;
        CClavis const& key = scalar.key;
        if (scalar.track) {
            int const trigger = param_instance.TriggerId(key.Parameter());
            QClavis const record(key.Mode(), key.Instrument(), key.Channel(), key.Location(), key.Parameter(),
                                 key.Sensor());
            if (m_counters.any(trigger) && table.find(record) != table.end()) {
                m_counters.send(out, trigger);
                out.append(scalar.wagon);
            }
            continue;
        }
        for (size_t f = 0; f < m_fired.size(); ++f) {
            Span const& span = m_ranges[n * m_fired.size() + f];
            for (auto it = span.first; it != span.second; ++it)
                if (at + scalar.length <= m_triggeredCopies.size())
                    at += Copy(train, scalar.wagon, it->second, m_fired[f].first, m_fired[f].second->Cell(),
                               m_triggeredCopies, at, out);
        }
    }
}

void CTriggerFilter::Advance() {
    for (auto& [key, state] : m_states) {
        if (!state.used || state.disabled)
            continue;
        if (state.unit == CMeasuringUnit::muCount) {
            state.info.Cell(state.info.Cell() + 1);
            continue;
        }
        state.time += state.perBlock;
        // The counter keeps all its bits: cut to 16 it would wrap after 32 767 steps.
        double const steps = std::trunc(static_cast<double>(state.time) * static_cast<double>(state.inverse));
        if (steps >= 0.0 && steps < 9.0e18)
            state.info.Cell(static_cast<uint64_t>(steps));
        else if (m_counterOverflow.insert(std::get<0>(key)).second)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"%s: the counter of trigger %d is out of range: it keeps its last value\n",
                          UserIfName().GetString(), std::get<0>(key));
    }
}
