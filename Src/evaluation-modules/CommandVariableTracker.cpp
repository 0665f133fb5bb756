/*
 * Each train passes through one fixed chain in OnTrainData: TakeLists hands the train's lists to
 * the operating-point builder, Track samples them at the triggers, then Finish and Collect serve
 * the final outputs. ReadTables fills the two maps these steps work on, keyed so that a list's
 * signal id leads straight to the table rows that want it. The builder's slots are the shared
 * state: Track and Collect read the lists back from there, and the slots are emptied before the
 * train is let go. Whether a row takes part depends on its active flag, which changes only on
 * trains with tso_seen set.
 */
#include "evaluation-modules/CommandVariableTracker.h"

#include "evaluation-modules/ShiftSupport.h"

#include "processing-modules/SignalWagons.h"

#include "evaluation/QEvalHelpers.h"

#include "Bellcove/PrWin.h"

#include <cfloat>
#include <cmath>
#include <utility>

IMPLEMENT_DYNCREATE(CCommandVariableTracker, CProcModuleBase)

CCommandVariableTracker::CCommandVariableTracker() : CProcModuleBase(input_required | output_required) {
    // The tracker has no settings and no settings window: no base dialog either.
    own_dialog = true;
}

void CCommandVariableTracker::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    // Output index 1, which OnTrainData tests and Finish sends on.
    SetupOutput(L"FinalOutput", false);
}

// Looks the record up by part 4 of the key. The pointer leads into the parameter table itself, so
// it holds only as long as that table is unchanged. On null the caller skips the row and goes on
// with the next.
QVInstrumentParam const* CCommandVariableTracker::Parameter(QClavis const& key) {
    auto const& parameters = param_instance.InstrumentParam();
    auto const found = parameters.find(QIdx1(key.part[4]));
    if (found == parameters.end()) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: instrument parameter %d of instrument %d not defined: result skipped\n",
                      UserIfName().GetString(), key.part[4], key.part[1]);
        return nullptr;
    }
    // An expiry of 0 passes: ReadTables replaces it by its own default, 2 for trackers and 1 for
    // finals.
    unsigned const expire = found->second.ResultExpire;
    if (expire > 4) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: instrument parameter %d has expiry %u, not 1 to 4: result skipped\n",
                      UserIfName().GetString(), key.part[4], expire);
        return nullptr;
    }
    return &found->second;
}

// The range test comes first, so state_matches is asked only for 1 to 4; for anything else the row
// simply does not match.
bool CCommandVariableTracker::Matches(SignalBase::measuring_expire_t expire, CSCSClient const& client) {
    int const slice = static_cast<int>(expire);
    return slice >= 1 && slice <= 4 && CInstrumentTimesliceAssociator::state_matches(expire, client);
}

// Rebuilds both maps from the table rows of one mode. New entries start inactive and stay so until
// a train with tso_seen brings a matching state.
void CCommandVariableTracker::ReadTables(int mode) {
    auto const& table = param_instance.IpParamAndStore();
    m_trackers.clear();
    // The -1 parts sort before keys with parts from 0 up, so for mode 3 the walk starts at the
    // first key of (3, 21000) and stops before (3, 21001). The finals below use the same pattern
    // with 20000.
    for (auto it = table.lower_bound(QClavis(mode, kTracker, -1, -1, -1, -1));
         it != table.end() && it->first < QClavis(mode, kTracker + 1, -1, -1, -1, -1); ++it) {
        QVInstrumentParam const* parameter = Parameter(it->first);
        if (parameter == nullptr)
            continue;
        Tracker tracker;
        tracker.key = CClavis(it->first.part[0], it->first.part[1], it->first.part[2], it->first.part[3],
                              it->first.part[4], it->first.part[5]);
        tracker.context = parameter->ResultContext == 0 ? 4 : parameter->ResultContext;
        tracker.expire =
            static_cast<SignalBase::measuring_expire_t>(parameter->ResultExpire == 0 ? 2 : parameter->ResultExpire);
        tracker.unit = param_instance.ApplicationSignalUnit(it->first.part[5]);
        // The key is the pair of signal and trigger id, as Track searches it. A multimap, because
        // several rows may ask for the same signal at the same trigger.
        m_trackers.emplace(std::make_pair(it->first.part[5], param_instance.TriggerId(it->first.part[4])),
                           std::move(tracker));
    }
    m_finals.clear();
    for (auto it = table.lower_bound(QClavis(mode, kFinal, -1, -1, -1, -1));
         it != table.end() && it->first < QClavis(mode, kFinal + 1, -1, -1, -1, -1); ++it) {
        QVInstrumentParam const* parameter = Parameter(it->first);
        if (parameter == nullptr)
            continue;
        Final final;
        ostrel::SetKey(final.result, CClavis(it->first.part[0], it->first.part[1], it->first.part[2], it->first.part[3],
                                             it->first.part[4], it->first.part[5]));
        final.result.unit() = param_instance.ApplicationSignalUnit(it->first.part[5]);
        final.result.expire() =
            static_cast<SignalBase::measuring_expire_t>(parameter->ResultExpire == 0 ? 1 : parameter->ResultExpire);
        final.result.context() = parameter->ResultContext == 0 ? 22 : parameter->ResultContext;
        int kind = 0;
        if (!m_kinds.Get(kind, it->first.part[4]))
            kind = 0;
        final.kind = kind;
        // The start value suits the kind: the minimum starts at the largest float and the maximum
        // at the lowest, so the first ordinary value replaces it, while the mean starts its sum at
        // 0. A row of another kind, or with none found, is reported and left out.
        if (kind == 1) {
            final.result.value() = FLT_MAX;
        } else if (kind == 2) {
            final.result.value() = -FLT_MAX;
        } else if (kind == 3) {
            final.result.value() = 0.0f;
        } else {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CCommandVariableTracker::ReadTables(): Instrument parameter '%s' not defined\n",
                          parameter->Name);
            continue;
        }
        m_finals.emplace(it->first.part[5], std::move(final));
    }
}

// The order matters: Track needs the slots filled and the builder initialised, and Finish must run
// before Collect, so that a time that has just ended is sent without this train's values and one
// that has just begun gets them.
void CCommandVariableTracker::OnTrainData(CTrain const& train) {
    // Only noted here; the builder's Init waits for the first train that brings at least one list.
    if (mode_changed && CurrentMode() >= 0)
        m_initPending = true;
    if (candidate_changed && candidate_state == 1) {
        m_builder.Reset();
        m_kinds.Reset();
    }
    if (CTypedSignal<uint32_t> const* signal = FindWagonObject(train, m_signalBuffer)) {
        CDescription const& description = signal->description();
        // The block's length and sample spacing are passed on only when the signal id changes,
        // whereas the builder is advanced for every train with such a signal.
        if (signal->id() != m_lastSignal && description.XDims() > 0) {
            int const length = description.X(0).size();
            m_builder.SetSignalProps(length > 0 ? static_cast<unsigned>(length) : 0u, description.X(0).delta());
            m_lastSignal = signal->id();
        }
        m_builder++;
    }
    unsigned const lists = TakeLists(train);
    if (lists > 0 && m_initPending) {
        m_builder.Init();
        m_initPending = false;
    }
    Track(train);
    if (OutputExists(1)) {
        Finish();
        Collect();
    }
    // The lists point into this train: none of them may outlive it.
    for (unsigned i = 0; i < CBuildSetPoints::kLists; ++i)
        m_builder.SetList(i, nullptr);
    m_used.fill(nullptr);
}

// Fills the slots from 0 upwards, pulse lists first and then control-value lists converted to
// pulse lists, and returns how many were taken, at most kLists. Each message appears once per
// object, not once per train.
unsigned CCommandVariableTracker::TakeLists(CTrain const& train) {
    unsigned n = 0;
    bool tooMany = false;
    auto give = [&](CDzPulsListe const* list) {
        if (n >= kLists) {
            tooMany = true;
            return;
        }
        m_used[n] = list;
        // A refused list still uses up its number, so the next list goes to the next slot.
        if (!m_builder.SetList(n, list) && !m_refusedReported) {
            m_refusedReported = true;
            PrWin::Output(PrWin::CatInternal,
                          L"%s: list %u of signal %d refused by the operating-point builder: no values from it\n",
                          UserIfName().GetString(), n, list->SignalId());
        }
        ++n;
    };
    uint32_t const pulses = static_cast<uint32_t>(MarshalingYard::ID<CDzPulsListe>::id());
    CTrain::SWagon const* cursor = train.begin();
    for (CTrain::SWagon const* wagon = train.find_id(pulses, cursor); wagon != train.end();
         wagon = train.find_id(pulses, cursor)) {
        // Tested before m_lists[n] is used as the buffer, since n = 16 would lie past the array.
        // Every list needs a buffer of its own because the builder keeps pointers to all of them
        // until the train is done.
        if (n >= kLists) {
            tooMany = true;
            break;
        }
        if (CDzPulsListe const* list = CWagonBuffer<CDzPulsListe>::Get(wagon, m_lists[n]))
            give(list);
    }
    uint32_t const hops = static_cast<uint32_t>(MarshalingYard::ID<CFueGroeHopListe>::id());
    int const time = param_instance.TimeSignalId();
    cursor = train.begin();
    for (CTrain::SWagon const* wagon = train.find_id(hops, cursor); wagon != train.end();
         wagon = train.find_id(hops, cursor)) {
        CFueGroeHopListe const* list = CWagonBuffer<CFueGroeHopListe>::Get(wagon, m_hopBuffer);
        // The time signal's own list is no control variable and takes no slot.
        if (list == nullptr || list->SignalId() == time)
            continue;
        if (n >= kLists) {
            tooMany = true;
            break;
        }
        // m_hopBuffer is shared by all wagons of this kind, so its content is copied into the
        // slot's list before the next wagon is read.
        m_lists[n].CopyFueGroeHopList(*list);
        // The copy leaves the positions out: the sample of a value is where its hop lies.
        for (unsigned k = 0; k < list->size(); ++k)
            m_lists[n].entry(k).SetSamplePos(list->entry(k).SamplePos());
        give(&m_lists[n]);
    }
    if (tooMany && !m_tooManyReported)
        PrWin::Output(PrWin::CatInternal, L"%s: more than %u lists in a train: the lists after the %uth left out\n",
                      UserIfName().GetString(), kLists, kLists);
    m_tooManyReported = m_tooManyReported || tooMany;
    return n;
}

// For each trigger left, every list is matched with the trackers of its signal and that trigger,
// and each active one gets a result. Without tso_seen the trackers keep the active flag of an
// earlier train.
void CCommandVariableTracker::Track(CTrain const& train) {
    if (tso_seen)
        for (auto& [key, tracker] : m_trackers)
            tracker.active = Matches(tracker.expire, scs_client);
    for (auto& [key, tracker] : m_trackers)
        tracker.results.clear();
    uint32_t const infos = static_cast<uint32_t>(MarshalingYard::ID<CTriggerInfo>::id());
    CTrain::SWagon const* cursor = train.begin();
    for (CTrain::SWagon const* wagon = train.find_id(infos, cursor); wagon != train.end();
         wagon = train.find_id(infos, cursor)) {
        CTriggerInfo const* info = CWagonBuffer<CTriggerInfo>::Get(wagon, m_triggerBuffer);
        if (info == nullptr || info->State() != STriggerInfoPOD::leave)
            continue;
        int const position = info->Position();
        // A position before the block counts as sample 0; cast directly, -12 would become a huge
        // unsigned number.
        unsigned const sample = position > 0 ? static_cast<unsigned>(position) : 0u;
        for (unsigned i = 0; i < CBuildSetPoints::kLists; ++i) {
            CDzPulsListe const* list = m_builder.List(i);
            if (list == nullptr)
                continue;
            auto const range = m_trackers.equal_range(std::make_pair(list->SignalId(), info->TriggerId()));
            if (range.first == range.second)
                continue;
            bool const real = list->IsRealSpeedList();
            // The pulse covering the trigger's sample gives the value; if the list is empty or no
            // pulse covers it, the list's average stands in. Speeds are multiplied by 60, so 25
            // becomes 1500, the same scaling as in Collect.
            auto const pulse = list->FindPulsForSample(sample, nullptr, nullptr);
            float value = 0.0f;
            if (!list->empty() && pulse != list->entries().end())
                value = real ? list->PulsSpeed(pulse) * 60.0f : pulse->Value();
            else
                value = real ? list->AverSpeed() * 60.0f : list->AverPulsT();
            for (auto it = range.first; it != range.second; ++it) {
                Tracker& tracker = it->second;
                if (!tracker.active)
                    continue;
                CMeasuringResultScalar& result = tracker.results.emplace_back();
                ostrel::SetKey(result, tracker.key);
                result.unit() = tracker.unit;
                result.expire() = tracker.expire;
                result.context() = tracker.context;
                result.set_point() = m_builder.Point(sample);
                result.trigger() = info->TriggerId();
                result.cell() = static_cast<int64_t>(info->Cell());
                result.value() = value;
            }
        }
    }
    // Coupled only after all triggers are through, because a later emplace_back may move the
    // results already in a tracker's vector.
    CTrain out;
    for (auto& [key, tracker] : m_trackers)
        for (CMeasuringResultScalar& result : tracker.results)
            out.couple(result);
    if (!out.empty())
        SendOutputData(out);
}

// Switches the finals on and off with the measuring state. While the state matches, a final is
// just marked active for Collect; the first tso_seen train without a match sends it and clears the
// flag.
void CCommandVariableTracker::Finish() {
    if (!tso_seen)
        return;
    CTrain out;
    for (auto& [signal, final] : m_finals) {
        if (Matches(final.result.expire(), scs_client)) {
            final.active = true;
            continue;
        }
        // No weight means no finite value was collected, and the start value must not go out as a
        // result.
        if (final.active && final.weights != 0) {
            // Until here the value is a sum: 100 samples at 10 and 300 at 20 give 7000, divided by
            // 400 makes 17.5.
            if (final.kind == 3)
                final.result.value() = final.result.value() / static_cast<float>(final.weights);
            out.couple(final.result);
        }
        final.active = false;
    }
    if (!out.empty())
        OutWire(1)->SendData(out);
}

// Adds every entry of every list to the active finals of its signal.
void CCommandVariableTracker::Collect() {
    bool bad = false;
    for (unsigned i = 0; i < CBuildSetPoints::kLists; ++i) {
        CDzPulsListe const* list = m_builder.List(i);
        if (list == nullptr)
            continue;
        auto const range = m_finals.equal_range(list->SignalId());
        bool const real = list->IsRealSpeedList();
        for (auto it = range.first; it != range.second; ++it) {
            Final& final = it->second;
            if (!final.active)
                continue;
            for (unsigned k = 0; k < list->size(); ++k) {
                PulsEntry const& pulse = list->entry(k);
                float const value = real ? list->PulsSpeed(k) * 60.0f : pulse.Value();
                // A value that is not a number would spoil the result for the rest of its time.
                if (!std::isfinite(value)) {
                    bad = true;
                    continue;
                }
                unsigned const weight = pulse.NrSamples();
                // Counted for minimum and maximum too, since Finish reads the weight as the sign
                // that there is something to send.
                final.weights += weight;
                float const current = std::as_const(final.result).value();
                if (final.kind == 3) {
                    final.result.value() = final.result.value() + static_cast<float>(weight) * value;
                    continue;
                }
                float const v = final.kind == 1 ? std::min(current, value) : std::max(current, value);
                // The operating point moves only with a new extreme: for a maximum over 5, 7, 7 it
                // stays that of the first 7.
                if (v != current) {
                    final.result.value() = v;
                    final.result.set_point() = m_builder.Point(list->FindSampleForPuls(k));
                }
            }
        }
    }
    if (bad && !m_badValueReported)
        PrWin::Output(PrWin::CatInternal, L"%s: values that are not finite left out of the final outputs\n",
                      UserIfName().GetString());
    m_badValueReported = m_badValueReported || bad;
}
