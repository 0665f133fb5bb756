#include "evaluation/QEvTrackStore.h"

#include <climits>

template <class P>
CQEvTrackStore<P>::CQEvTrackStore(wchar_t const* keyTag, wchar_t const* valueTag, wchar_t const* historyTag)
    : CQEvTrackStoreBase(keyTag), m_values(valueTag), m_history(historyTag) {}

template <class P>
CQEvTrackStore<P>::~CQEvTrackStore() = default;

template <class P>
auto CQEvTrackStore<P>::FindOrCreateTrack(int32_t track, QValueStoreItemBase const& source, unsigned tag)
    -> value_iterator {
    const QIdx1 number(track);
    auto entry = m_values.find(number);
    if (entry == m_values.end())
        entry = m_values.emplace(number, Item(source.context(), source.expire())).first;
    if (tag != 0)
        m_toValidate.try_emplace(number, to_validate_item{tag, entry});
    return entry;
}

template <class P>
auto CQEvTrackStore<P>::CurrentTrack(QClavis const& key) const -> typename ValueTable::const_iterator {
    QIdx1 const& track = KeyOfQuinter(key);
    return track.part[0] == -1 ? m_values.end() : m_values.find(track);
}

template <class P>
void CQEvTrackStore<P>::DeleteTrack(QIdx1 const& track) {
    m_toEvaluate.erase(track);
    m_toValidate.erase(track);
    m_values.erase(track);
}

template <class P>
typename CQEvTrackStore<P>::value_iterator CQEvTrackStore<P>::RemoveTrack(value_iterator entry) {
    m_toEvaluate.erase(entry->first);
    m_toValidate.erase(entry->first);
    return m_values.erase(entry);
}

template <class P>
void CQEvTrackStore<P>::Promote(value_iterator entry, unsigned tag) {
    m_toValidate.insert_or_assign(entry->first, to_validate_item{tag, entry});
}

template <class P>
bool CQEvTrackStore<P>::Promote(QClavis const& key, unsigned tag) {
    QIdx1 const& track = KeyOfQuinter(key);
    const auto entry = m_values.find(track);
    if (track.part[0] == -1 || entry == m_values.end())
        return false;
    Promote(entry, tag);
    return true;
}

template <class P>
void CQEvTrackStore<P>::validated() {
    for (auto const& [track, item] : m_toValidate)
        m_toEvaluate.try_emplace(track, item.entry);
    m_toValidate.clear();
}

template <class P>
void CQEvTrackStore<P>::evaluated(QEval::sequencer_events_t event) {
    for (auto it = m_toEvaluate.begin(); it != m_toEvaluate.end();)
        it = CInstrumentTimesliceAssociator::expire_matches(it->second->second.expire(), event) ? m_toEvaluate.erase(it)
                                                                                                : std::next(it);
}

template <class P>
bool CQEvTrackStore<P>::evaluation_matches(QIdx1 const& track, QEval::sequencer_events_t event) const {
    const auto found = m_values.find(track);
    return found != m_values.end() && CInstrumentTimesliceAssociator::expire_matches(found->second.expire(), event);
}

template <class P>
void CQEvTrackStore<P>::DeleteEntriesOfMode(int mode, QEval::sequencer_events_t event) {
    auto [key, last] = QuinterKeyRange(mode);
    for (; key != last; ++key) {
        QIdx1 const& track = key->second;
        const auto entry = m_values.find(track);
        if (event != QEval::seNone && (entry == m_values.end() || !CInstrumentTimesliceAssociator::context_matches(
                                                                      entry->second.context(), event)))
            continue;
        m_toEvaluate.erase(track);
        m_toValidate.erase(track);
        if (entry != m_values.end())
            m_values.erase(entry);
    }
}

template <class P>
int CQEvTrackStore<P>::GetTrackDimension(QClavis const& key) const {
    const int trigger = m_instance.TriggerId(key.part[4]);
    if (trigger == -1)
        return 0;
    auto const& parameters = m_instance.TriggerParam();
    int n = 1;
    while (parameters.find(QIdx3(key.part[0], trigger, n)) != parameters.end())
        ++n;
    return n - 1;
}

template <class P>
int CQEvTrackStore<P>::GetTrackLength(QClavis const& key) const {
    const auto track = CurrentTrack(key);
    return track == m_values.end() ? -1 : static_cast<int>(track->second.Points().size());
}

template <class P>
bool CQEvTrackStore<P>::GetTrackUnits(QClavis const& key, CMeasuringUnit& axisUnit, CMeasuringUnit& valueUnit,
                                      int dimension) const {
    bool axisFound = false;
    const int trigger = m_instance.TriggerId(key.part[4]);
    const auto parameter = m_instance.TriggerParam().find(QIdx3(key.part[0], trigger, dimension));
    if (parameter != m_instance.TriggerParam().end()) {
        const auto property = m_instance.AppSignalProperty().find(QIdx1(parameter->second.SignalId));
        if (property != m_instance.AppSignalProperty().end()) {
            axisUnit = property->second.Unit();
            axisFound = true;
        }
    }
    const auto track = CurrentTrack(key);
    if (track == m_values.end())
        return false;
    valueUnit = track->second.Unit();
    return axisFound;
}

template <class P>
bool CQEvTrackStore<P>::empty(int mode) const {
    if (mode == -1)
        return m_values.empty();
    for (auto [key, last] = QuinterKeyRange(mode); key != last; ++key)
        if (m_values.count(key->second) != 0)
            return false;
    return true;
}

template <class P>
auto CQEvTrackStore<P>::AncientValue(QIdx1 const& track, int sequence) -> history_iterator {
    if (sequence < 0) {
        const auto newest = m_newest.find(track);
        if (newest == m_newest.end())
            return m_history.end();
        sequence = newest->second;
    }
    return m_history.find(Qiqi(track.part[0], sequence));
}

template <class P>
auto CQEvTrackStore<P>::AncientValue(QIdx1 const& track, int sequence) const -> history_const_iterator {
    return const_cast<CQEvTrackStore*>(this)->AncientValue(track, sequence);
}

template <class P>
auto CQEvTrackStore<P>::HistorcalRange(QIdx1 const& track, unsigned keep)
    -> std::pair<history_iterator, history_iterator> {
    const int32_t number = track.part[0];
    auto position = m_history.upper_bound(Qiqi(number, INT_MAX));
    unsigned steps = 0;
    while (steps < keep && position != m_history.begin() && std::prev(position)->first.Track == number) {
        --position;
        ++steps;
    }
    if (steps < keep)
        return {m_history.end(), m_history.end()};
    return {m_history.lower_bound(Qiqi(number, INT_MIN)), position};
}

template <class P>
void CQEvTrackStore<P>::DismissValues() {
    m_toValidate.clear();
    m_toEvaluate.clear();
    m_values.clear();
}

template <class P>
void CQEvTrackStore<P>::DismissHistory() {
    CQEvTrackStoreBase::DismissHistory();
    m_history.clear();
}

template <class P>
void CQEvTrackStore<P>::CopyToHistoryStore(int sequence) {
    if (m_historyDepth == 0)
        return;
    for (auto const& [track, item] : m_toValidate) {
        auto [first, last] = HistorcalRange(track, m_historyDepth - 1);
        const Qiqi key(track.part[0], sequence);
        // The oldest entry's node takes the copy: its points' nodes are reused.
        if (first != last && m_history.find(key) == m_history.end()) {
            auto node = m_history.extract(first++);
            m_history.erase(first, last);
            node.key() = key;
            node.mapped() = item.entry->second;
            m_history.insert(std::move(node));
        } else {
            m_history.erase(first, last);
            m_history.insert_or_assign(key, item.entry->second);
        }
        m_newest[track] = sequence;
    }
}

template <class P>
bool CQEvTrackStore<P>::AverageHistory(bool all, QEvValueStore::history_average_mode_t mode) {
    if (m_historyDepth == 0 || m_history.empty() || mode == QEvValueStore::hamNone)
        return false;
    // An unknown mode averages nothing and keeps the lists.
    const bool known = mode >= QEvValueStore::hamMean && mode <= QEvValueStore::hamMax;
    ASSERT(known);
    if (!known)
        return false;
    m_toEvaluate.clear();
    bool result = true;
    for (auto position = m_history.begin(); position != m_history.end();)
        result = AverageHistoryTrack(position, all, mode) && result;
    return result;
}

template <class P>
bool CQEvTrackStore<P>::AverageHistoryTrack(history_iterator& position, bool all,
                                            QEvValueStore::history_average_mode_t mode) {
    const int32_t track = position->first.Track;
    const auto first = position;
    const auto last = track == INT_MAX ? m_history.end() : m_history.lower_bound(Qiqi(track + 1, INT_MIN));
    position = last;
    if (!all && m_toValidate.count(QIdx1(track)) == 0)
        return false;
    if (first == last)
        return false;
    const history_range range(std::make_reverse_iterator(last), std::make_reverse_iterator(first));
    switch (mode) {
    case QEvValueStore::hamMean: return MeanHistory(range, 0);
    // A width of 0 walks every entry, like the mean.
    case QEvValueStore::hamMovingAverage: return MeanHistory(range, m_maHistoryDepth);
    case QEvValueStore::hamDropPartials: return MeanDropHistory(range);
    case QEvValueStore::hamMax: return MaxHistory(range);
    default: ASSERT(false); return false;
    }
}

template <class P>
auto CQEvTrackStore<P>::StartAverage(history_range range) -> Item& {
    const QIdx1 track(range.first->first.Track);
    auto entry = m_values.find(track);
    if (entry == m_values.end())
        entry = m_values.emplace(track, range.first->second).first;
    else
        entry->second = range.first->second;
    m_toValidate.try_emplace(track, to_validate_item{1, entry});
    return entry->second;
}

template <class P>
bool CQEvTrackStore<P>::MeanHistory(history_range range, unsigned window) {
    ASSERT(range.first != range.second);
    if (range.first == range.second)
        return false;
    Item& current = StartAverage(range);
    typename Item::CountMap counts;
    current.count_positions(counts);
    for (auto older = std::next(range.first); older != range.second; ++older) {
        // Window 0 walks every entry; window N uses the N newest.
        if (window != 0 && --window == 0)
            break;
        current.merge_add(older->second);
        older->second.count_positions(counts);
    }
    current.divide_by_counts(counts);
    return !counts.empty();
}

template <class P>
bool CQEvTrackStore<P>::MeanDropHistory(history_range range) {
    ASSERT(range.first != range.second);
    if (range.first == range.second)
        return false;
    Item& current = StartAverage(range);
    unsigned n = current.Points().empty() ? 0 : 1;
    for (auto older = std::next(range.first); older != range.second; ++older)
        if (current.intersect_add(older->second))
            ++n;
    if (n != 0)
        current.divide(n);
    return n != 0;
}

template <class P>
bool CQEvTrackStore<P>::MaxHistory(history_range range) {
    ASSERT(range.first != range.second);
    if (range.first == range.second)
        return false;
    Item& current = StartAverage(range);
    const bool any = !current.Points().empty();
    for (auto older = std::next(range.first); older != range.second; ++older)
        current.merge_max(older->second);
    return any;
}

template class CQEvTrackStore<QEvStoreTrackPoint>;
template class CQEvTrackStore<QEvSigLimitCurve>;
