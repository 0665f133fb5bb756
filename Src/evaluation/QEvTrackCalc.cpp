#include "evaluation/QEvTrackCalc.h"

namespace {

struct TrackCalcOperand {
    QInstrumentFrame::Track const* track = nullptr;
    bool changed = false;
};

TrackCalcOperand TrackCalcFind(CQEvTrackScalarStore const& store, QClavis const& key, int pass) {
    TrackCalcOperand operand;
    const QIdx1 track = store.KeyOfQuinter(key);
    if (track.part[0] < 0)
        return operand;
    const auto listed = store.ToValidateMap().find(track);
    if (listed != store.ToValidateMap().end()) {
        operand.track = &listed->second.entry->second;
        operand.changed = listed->second.tag == static_cast<unsigned>(pass);
        return operand;
    }
    const auto found = store.ValueMap().find(track);
    if (found != store.ValueMap().end())
        operand.track = &found->second;
    return operand;
}

}  // namespace

CTrackCalc::CTrackCalc(CQtParamInstance* params, CQEvValueStore* store) : CBinOp(kInstrument, params, store) {}

bool CTrackCalc::process(int pass) {
    bool stored = false;
    CQEvTrackScalarStore const& tracks = m_store->TrackScalarStore();
    for (QClavis const& key : m_keys) {
        if (!FetchParameters(key.part[4]))
            continue;
        const TrackCalcOperand first = TrackCalcFind(tracks, OperandKey(key, m_first), pass);
        const TrackCalcOperand second = TrackCalcFind(tracks, OperandKey(key, m_second), pass);
        if (first.track == nullptr || second.track == nullptr || !(first.changed || second.changed))
            continue;
        const int trigger = m_params->TriggerId(key.part[4]);
        if (m_params->TriggerId(m_first) != trigger || m_params->TriggerId(m_second) != trigger)
            continue;
        CTriggerStore::CInterval interval;
        if (tracks.GetTrackInterval(key, interval) < 0)
            continue;
        stored = CombineTracks(pass, *first.track, *second.track, key) || stored;
    }
    return stored;
}

bool CTrackCalc::CombineTracks(int pass, QInstrumentFrame::Track const& first, QInstrumentFrame::Track const& second,
                               QClavis const& output) {
    if (m_operation < opSum || m_operation > opAbsoluteDifference)
        return false;
    if (first.Points().size() != second.Points().size())
        return false;
    const CMeasuringUnit unit = ResultUnit(first.Unit());
    QInstrumentFrame::TrackWriter writer(*m_store, output, pass);
    // The i-th point of one track goes with the i-th of the other, on the first track's positions.
    auto b = second.Points().begin();
    for (auto const& [position, a] : first.Points()) {
        writer.Put(position, Combine(a.Value, b->second.Value), unit, a);
        ++b;
    }
    return true;
}
