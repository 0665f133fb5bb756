#include "evaluation/QEvFinalStore.h"

#include "platform/core/WinTypes.h"

#include <vector>

namespace {

// [first key of the mode, first key of the next mode) of an ordered map keyed by QClavis.
template <class Map>
auto ModeRange(Map& map, int mode) {
    const auto first = map.lower_bound(ModeStartKey(mode));
    const auto last = mode == INT_MAX ? map.end() : map.lower_bound(ModeStartKey(mode + 1));
    return std::make_pair(first, last);
}

// The two history keys belong to one quantity key.
bool SameQuantity(QIdx7 const& a, QIdx7 const& b) {
    for (int i = 0; i < 6; ++i)
        if (a.part[i] != b.part[i])
            return false;
    return true;
}

// Steps a forward walk over an ordered map takes before it searches instead.
constexpr int kFinalStoreWalk = 16;

// Moves `at` forward to the first entry not below `key`.
template <class Map, class Iterator, class Key>
void WalkTo(Map& map, Iterator& at, Key const& key) {
    for (int steps = 0; at != map.end() && at->first < key; ++steps)
        at = steps < kFinalStoreWalk ? std::next(at) : map.lower_bound(key);
}

}  // namespace

template <class V, class H>
V& CQEvFinalStore<V, H>::StoreValue(QClavis const& key, V const& value, unsigned tag) {
    auto [entry, inserted] = m_values.try_emplace(key, value);
    if (!inserted)
        entry->second = value;
    if (tag != 0)
        m_toValidate.try_emplace(key, to_validate_item{tag, entry});
    return entry->second;
}

template <class V, class H>
void CQEvFinalStore<V, H>::DismissValues() {
    m_toValidate.clear();
    m_toEvaluate.clear();
    m_values.clear();
}

template <class V, class H>
typename CQEvFinalStore<V, H>::value_iterator CQEvFinalStore<V, H>::RemoveValue(value_iterator entry) {
    m_toValidate.erase(entry->first);
    m_toEvaluate.erase(entry->first);
    return m_values.erase(entry);
}

template <class V, class H>
void CQEvFinalStore<V, H>::DismissHistory() {
    m_sectionCounters.clear();
    m_history.clear();
}

template <class V, class H>
void CQEvFinalStore<V, H>::DeleteEntriesOfMode(int mode, QEval::sequencer_events_t event) {
    if (event == QEval::seNone) {
        auto values = ModeRange(m_values, mode);
        m_values.erase(values.first, values.second);
        auto validate = ModeRange(m_toValidate, mode);
        m_toValidate.erase(validate.first, validate.second);
        auto evaluate = ModeRange(m_toEvaluate, mode);
        m_toEvaluate.erase(evaluate.first, evaluate.second);
        return;
    }
    auto matches = [event](V const& value) {
        return CInstrumentTimesliceAssociator::context_matches(value.context(), event);
    };
    for (auto [it, last] = ModeRange(m_toEvaluate, mode); it != last;)
        it = matches(it->second->second) ? m_toEvaluate.erase(it) : std::next(it);
    for (auto [it, last] = ModeRange(m_toValidate, mode); it != last;)
        it = matches(it->second.entry->second) ? m_toValidate.erase(it) : std::next(it);
    for (auto [it, last] = ModeRange(m_values, mode); it != last;)
        it = matches(it->second) ? m_values.erase(it) : std::next(it);
}

template <class V, class H>
bool CQEvFinalStore<V, H>::empty(int mode) const {
    if (mode == -1)
        return m_values.empty();
    auto range = ModeRange(m_values, mode);
    return range.first == range.second;
}

template <class V, class H>
bool CQEvFinalStore<V, H>::AverageHistory(bool all, QEvValueStore::history_average_mode_t mode) {
    if (m_historyDepth == 0 || m_history.empty())
        return false;
    switch (mode) {
    case QEvValueStore::hamNone: return false;
    case QEvValueStore::hamMean:
    case QEvValueStore::hamDropPartials: return MeanHistory(all);
    case QEvValueStore::hamMovingAverage: return MAHistory(all);
    case QEvValueStore::hamMax: return MaxHistory(all);
    default: ASSERT(false); return false;
    }
}

template <class V, class H>
auto CQEvFinalStore<V, H>::Range(QClavis const& key) -> std::pair<history_iterator, history_iterator> {
    return {m_history.lower_bound(HistoryKey(key, INT_MIN)), m_history.upper_bound(HistoryKey(key, INT_MAX))};
}

template <class V, class H>
auto CQEvFinalStore<V, H>::AncientValues(QClavis const& key) const
    -> std::pair<history_const_iterator, history_const_iterator> {
    return {m_history.lower_bound(HistoryKey(key, 0)), m_history.upper_bound(HistoryKey(key, INT_MAX))};
}

template <class V, class H>
void CQEvFinalStore<V, H>::CopyToHistoryStore(int sequence) {
    if (m_historyDepth == 0)
        return;
    // The listed keys come in key order, as do the counters and the history's runs of one key:
    // each is walked forward from where the key before left it, with a search only past a gap.
    auto counterAt = m_sectionCounters.begin();
    auto historyAt = m_history.begin();
    for (auto const& [key, item] : m_toValidate) {
        WalkTo(m_sectionCounters, counterAt, key);
        if (counterAt == m_sectionCounters.end() || key < counterAt->first)
            counterAt = m_sectionCounters.try_emplace(counterAt, key);
        auto& counter = counterAt->second;
        const QIdx7 first = HistoryKey(key, INT_MIN);
        WalkTo(m_history, historyAt, first);
        counter.first = static_cast<uint32_t>(sequence);
        counter.second += 1;
        if (counter.second > m_historyDepth) {
            // Only the key's own entries go, even when the count ran ahead of them.
            for (uint32_t drop = counter.second - m_historyDepth;
                 drop > 0 && historyAt != m_history.end() && SameQuantity(historyAt->first, first); --drop)
                historyAt = m_history.erase(historyAt);
            counter.second = m_historyDepth;
        }
        // A search finds the place sooner than a walk over the key's entries.
        historyAt = std::next(m_history.insert_or_assign(HistoryKey(key, sequence), item.entry->second).first);
    }
}

template <class V, class H>
void CQEvFinalStore<V, H>::validated() {
    for (auto const& [key, item] : m_toValidate)
        m_toEvaluate.try_emplace(key, item.entry);
    m_toValidate.clear();
}

template <class V, class H>
void CQEvFinalStore<V, H>::evaluated(QEval::sequencer_events_t event) {
    for (auto it = m_toEvaluate.begin(); it != m_toEvaluate.end();)
        it = CInstrumentTimesliceAssociator::expire_matches(it->second->second.expire(), event) ? m_toEvaluate.erase(it)
                                                                                                : std::next(it);
}

template <class V, class H>
bool CQEvFinalStore<V, H>::evaluation_matches(QClavis const& key, QEval::sequencer_events_t event) const {
    const auto found = m_values.find(key);
    return found != m_values.end() && CInstrumentTimesliceAssociator::expire_matches(found->second.expire(), event);
}

template <class V, class H>
bool CQEvFinalStore<V, H>::MAHistory(bool all) {
    bool written = false;
    for (auto const& [key, counter] : m_sectionCounters) {
        const unsigned n = std::min<unsigned>(counter.second, m_maHistoryDepth);
        if (n == 0 || !Selected(all, key))
            continue;
        auto [first, it] = Range(key);
        if (it == first)
            continue;
        --it;
        V result = FinalAverage<V>::Start(it->second);
        unsigned used = 1;
        while (used < n && it != first) {
            --it;
            FinalAverage<V>::Add(result, it->second);
            ++used;
        }
        FinalAverage<V>::Divide(result, used);
        StoreValue(key, result, 0);
        written = true;
    }
    return written;
}

template <class V, class H>
template <class Combine>
bool CQEvFinalStore<V, H>::AverageGroups(bool all, Combine combine) {
    bool written = false;
    // One forward walk; each run of one key is combined from its newest entry back and stored
    // where a second walk over the values, in the same key order, has got to.
    std::vector<history_iterator> run;
    auto valueAt = m_values.begin();
    for (auto it = m_history.begin(); it != m_history.end();) {
        run.clear();
        const QIdx7& head = it->first;
        do
            run.push_back(it++);
        while (it != m_history.end() && SameQuantity(it->first, head));
        const QClavis key = ClavisOfHistoryKey(head);
        if (Selected(all, key)) {
            WalkTo(m_values, valueAt, key);
            if (valueAt != m_values.end() && !(key < valueAt->first))
                valueAt->second = combine(run);
            else
                valueAt = m_values.emplace_hint(valueAt, key, combine(run));
            written = true;
        }
    }
    return written;
}

template <class V, class H>
bool CQEvFinalStore<V, H>::MeanHistory(bool all) {
    return AverageGroups(all, [](std::vector<history_iterator> const& run) {
        auto it = run.rbegin();
        V result = FinalAverage<V>::Start((*it)->second);
        for (++it; it != run.rend(); ++it)
            FinalAverage<V>::Add(result, (*it)->second);
        FinalAverage<V>::Divide(result, static_cast<unsigned>(run.size()));
        return result;
    });
}

template <class V, class H>
bool CQEvFinalStore<V, H>::MaxHistory(bool all) {
    return AverageGroups(all, [](std::vector<history_iterator> const& run) {
        auto it = run.rbegin();
        V result = FinalAverage<V>::StartMax((*it)->second);
        for (++it; it != run.rend(); ++it)
            FinalAverage<V>::Max(result, (*it)->second);
        return result;
    });
}

template <class V, class H>
void CQEvFinalStore<V, H>::RebuildSectionCounters() {
    for (auto it = m_history.begin(); it != m_history.end();) {
        const QClavis key = ClavisOfHistoryKey(it->first);
        const auto last = Range(key).second;
        uint32_t count = 0;
        int32_t newest = 0;
        for (; it != last; ++it, ++count)
            newest = it->first.part[6];
        const bool added = m_sectionCounters.try_emplace(key, static_cast<uint32_t>(newest), count).second;
        ASSERT(added);
        (void)added;
    }
}

template class CQEvFinalStore<QEvStoreSValue, SValueHistoryTable>;
template class CQEvFinalStore<QEvSigLimitCurve, SigCurveHistoryTable>;
