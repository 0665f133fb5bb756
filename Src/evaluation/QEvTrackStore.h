#pragma once
// Tracks of one kind of point (single values with limits, or curves with limit curves): per
// track number the current item of the test object, a bounded history of earlier objects keyed
// by (track, sequence), the to-validate and to-evaluate lists (iterators into the value table,
// erased with their entry) and the averages over the history.
//
// A track position packs one 16-bit index per trigger dimension, dimension d in bits 16 d to
// 16 d + 15; map order is numeric order of the position.

#include "evaluation/QEvTrackPointMap.h"
#include "evaluation/QEvTrackStoreBase.h"
#include "evaluation/QEvalTableDef.h"

#include "Dunmere/QParamTable.h"
#include "Sibrant/MeasuringUnit.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>
#include "evaluation/VerdanExport.h"

// The key by which points are inserted: track number and track position.
class VERDAN_EXPORT S1int1int64 : public QValueBase {
public:
    S1int1int64() = default;
    S1int1int64(int32_t track, int64_t position) : Track(track), Position(position) {}
    int32_t Track = -1;
    int64_t Position = 0;
};

// The arithmetic the averages apply to points of each kind.
template <class P>
struct TrackPointOps;

template <>
struct TrackPointOps<QEvStoreTrackPoint> {
    static void Add(QEvStoreTrackPoint& p, QEvStoreTrackPoint const& o) {
        p.Value += o.Value;
        p.Reference = 0.0f;
    }
    // Of equal values this point's stays.
    static void Max(QEvStoreTrackPoint& p, QEvStoreTrackPoint const& o) {
        if (o.Value > p.Value)
            p.Value = o.Value;
        p.Reference = 0.0f;
    }
    static void Divide(QEvStoreTrackPoint& p, unsigned n) {
        p.Value /= static_cast<float>(n);
        p.Reference = 0.0f;
    }
};

template <>
struct TrackPointOps<QEvSigLimitCurve> {
    static void Add(QEvSigLimitCurve& p, QEvSigLimitCurve const& o) { p += o; }
    static void Max(QEvSigLimitCurve& p, QEvSigLimitCurve const& o) { p.maximize(o); }
    static void Divide(QEvSigLimitCurve& p, unsigned n) { p /= static_cast<float>(n); }
};

// Scalar points live in a sorted array; curves, whose copies are dear to move, in a tree map.
template <class P>
struct TrackPointStorage {
    using type = std::map<int64_t, P>;
    static constexpr bool flat = false;
};

template <>
struct TrackPointStorage<QEvStoreTrackPoint> {
    using type = TrackPointMap<QEvStoreTrackPoint>;
    static constexpr bool flat = true;
};

template <class P>
class QValueStoreTrackItem : public QValueStoreItemBase {
public:
    using PointMap = typename TrackPointStorage<P>::type;
    // Position -> number of entries with a point there, in position order (a flat ordered map).
    using CountMap = std::vector<std::pair<int64_t, unsigned>>;

    QValueStoreTrackItem() = default;
    QValueStoreTrackItem(uint64_t context, SignalBase::measuring_expire_t expire)
        : QValueStoreItemBase(context, expire) {}
    virtual ~QValueStoreTrackItem() = default;
    QValueStoreTrackItem(QValueStoreTrackItem const&) = default;
    QValueStoreTrackItem& operator=(QValueStoreTrackItem const&) = default;

    // Adds the point when the position is new (and counts it).
    std::pair<typename PointMap::iterator, bool> insert(int64_t position, P const& point) {
        auto result = m_points.emplace(position, point);
        if (result.second)
            ++m_insertCount;
        return result;
    }
    typename PointMap::iterator find(int64_t position) { return m_points.find(position); }
    typename PointMap::const_iterator find(int64_t position) const { return m_points.find(position); }
    P& operator[](int64_t position) { return m_points[position]; }
    void clear() {
        m_points.clear();
        m_insertCount = 0;
    }

    PointMap& Points() { return m_points; }
    PointMap const& Points() const { return m_points; }
    int32_t InsertCount() const { return m_insertCount; }
    CMeasuringUnit const& Unit() const { return m_unit; }
    void Unit(CMeasuringUnit const& unit) { m_unit = unit; }

    // Union with addition; true when a point was added to or inserted.
    bool merge_add(QValueStoreTrackItem const& other) { return Merge(other, &TrackPointOps<P>::Add); }
    // Union with the maximum.
    bool merge_max(QValueStoreTrackItem const& other) { return Merge(other, &TrackPointOps<P>::Max); }
    // Keeps the positions both have, summed; true when one was summed.
    bool intersect_add(QValueStoreTrackItem const& other) {
        if constexpr (TrackPointStorage<P>::flat)
            return IntersectFlat(other);
        bool summed = false;
        auto i = m_points.begin();
        auto j = other.m_points.begin();
        while (i != m_points.end()) {
            if (j != other.m_points.end() && j->first < i->first)
                ++j;
            else if (j != other.m_points.end() && j->first == i->first) {
                TrackPointOps<P>::Add(i->second, j->second);
                summed = true;
                ++i;
                ++j;
            } else
                i = m_points.erase(i);
        }
        return summed;
    }
    void divide(unsigned n) {
        for (auto& point : m_points)
            TrackPointOps<P>::Divide(point.second, n);
    }
    // Adds 1 to the count of each of this item's positions; a new position starts at 1.
    void count_positions(CountMap& counts) const {
        // In place while the positions are counted ones already (the usual case: equal
        // positions in every object); from the first new one on, merged into a new array.
        auto c = counts.begin();
        auto p = m_points.begin();
        for (; p != m_points.end(); ++p) {
            while (c != counts.end() && c->first < p->first)
                ++c;
            if (c == counts.end() || c->first != p->first)
                break;
            ++(c++)->second;
        }
        if (p == m_points.end())
            return;
        CountMap merged;
        merged.reserve(counts.size() + static_cast<size_t>(std::distance(p, m_points.end())));
        merged.insert(merged.end(), counts.begin(), c);
        for (; p != m_points.end(); ++p) {
            for (; c != counts.end() && c->first < p->first; ++c)
                merged.push_back(*c);
            if (c != counts.end() && c->first == p->first)
                merged.emplace_back(p->first, (c++)->second + 1);
            else
                merged.emplace_back(p->first, 1u);
        }
        merged.insert(merged.end(), c, counts.end());
        counts.swap(merged);
    }
    // Each point by the count of its position; the two run in step.
    void divide_by_counts(CountMap const& counts) {
        auto c = counts.begin();
        for (auto& [position, point] : m_points) {
            ASSERT(c != counts.end() && c->first == position);
            if (c == counts.end() || c->first != position)
                return;
            TrackPointOps<P>::Divide(point, c->second);
            ++c;
        }
    }

    // Listed as its insert count.
    auto tuple() const { return std::make_tuple(static_cast<uint32_t>(m_insertCount)); }
    auto tuple() { return std::make_tuple(static_cast<uint32_t>(m_insertCount)); }

private:
    // Both arrays walked once into a new one; a track whose positions hold the other's as well
    // (the usual case: equal positions in every object) is combined in place.
    template <class Combine>
    bool MergeFlat(QValueStoreTrackItem const& other, Combine combine) {
        auto& mine = m_points.storage();
        auto const& theirs = other.m_points.storage();
        if (theirs.empty())
            return false;
        if (mine.size() >= theirs.size()) {
            auto i = mine.begin();
            auto j = theirs.begin();
            for (; j != theirs.end(); ++i, ++j) {
                while (i != mine.end() && i->first < j->first)
                    ++i;
                if (i == mine.end() || i->first != j->first)
                    break;
                combine(i->second, j->second);
            }
            if (j == theirs.end())
                return true;
            // Not a subset: undo nothing, merge the rest from where it parted.
            typename PointMap::storage_type merged;
            merged.reserve(mine.size() + static_cast<size_t>(theirs.end() - j));
            merged.insert(merged.end(), mine.begin(), i);
            MergeRuns(merged, i, mine.end(), j, theirs.end(), combine);
            mine.swap(merged);
            return true;
        }
        typename PointMap::storage_type merged;
        merged.reserve(mine.size() + theirs.size());
        MergeRuns(merged, mine.begin(), mine.end(), theirs.begin(), theirs.end(), combine);
        mine.swap(merged);
        return true;
    }
    template <class Out, class I, class J, class Combine>
    static void MergeRuns(Out& out, I i, I iEnd, J j, J jEnd, Combine combine) {
        while (i != iEnd && j != jEnd) {
            if (i->first < j->first)
                out.push_back(*i++);
            else if (j->first < i->first)
                out.push_back(*j++);
            else {
                out.push_back(*i++);
                combine(out.back().second, (j++)->second);
            }
        }
        out.insert(out.end(), i, iEnd);
        out.insert(out.end(), j, jEnd);
    }
    bool IntersectFlat(QValueStoreTrackItem const& other) {
        auto& mine = m_points.storage();
        auto const& theirs = other.m_points.storage();
        bool summed = false;
        auto kept = mine.begin();
        auto j = theirs.begin();
        for (auto i = mine.begin(); i != mine.end(); ++i) {
            while (j != theirs.end() && j->first < i->first)
                ++j;
            if (j == theirs.end() || j->first != i->first)
                continue;
            TrackPointOps<P>::Add(i->second, j->second);
            summed = true;
            if (kept != i)
                *kept = std::move(*i);
            ++kept;
            ++j;
        }
        mine.erase(kept, mine.end());
        return summed;
    }

    bool Merge(QValueStoreTrackItem const& other, void (*combine)(P&, P const&)) {
        if constexpr (TrackPointStorage<P>::flat)
            return MergeFlat(other, combine);
        bool changed = false;
        auto i = m_points.begin();
        for (auto j = other.m_points.begin(); j != other.m_points.end();) {
            if (i == m_points.end()) {
                m_points.insert(j, other.m_points.end());
                return true;
            }
            if (i->first < j->first)
                ++i;
            else if (i->first == j->first) {
                combine(i->second, j->second);
                changed = true;
                ++i;
                ++j;
            } else {
                m_points.emplace_hint(i, j->first, j->second);
                changed = true;
                ++j;
            }
        }
        return changed;
    }

    PointMap m_points;
    int32_t m_insertCount = 0;
    CMeasuringUnit m_unit;
};

template <class P>
class CQEvTrackStore : public CQEvTrackStoreBase {
public:
    using Item = QValueStoreTrackItem<P>;
    using ValueTable = CQParamTypedTable<CUniqueTreeMap<QIdx1, Item>>;
    using HistoryTable = CQParamTypedTable<CUniqueTreeMap<Qiqi, Item>>;
    using value_iterator = typename ValueTable::iterator;
    using history_iterator = typename HistoryTable::iterator;
    using history_const_iterator = typename HistoryTable::const_iterator;
    using history_range = std::pair<typename HistoryTable::reverse_iterator, typename HistoryTable::reverse_iterator>;

    struct to_validate_item {
        unsigned tag;
        value_iterator entry;
    };
    using ToValidateMapType = std::map<QIdx1, to_validate_item>;
    using ToEvaluateMapType = std::map<QIdx1, value_iterator>;

    CQEvTrackStore(wchar_t const* keyTag, wchar_t const* valueTag, wchar_t const* historyTag);
    ~CQEvTrackStore() override;

    void Promote(value_iterator entry, unsigned tag);
    bool Promote(QClavis const& key, unsigned tag);

    void validated();
    void evaluated(QEval::sequencer_events_t event);
    bool evaluation_matches(QIdx1 const& track, QEval::sequencer_events_t event) const;
    // Removes the current track from the value table and both lists; the entry after it.
    value_iterator RemoveTrack(value_iterator entry);
    void DeleteEntriesOfMode(int mode, QEval::sequencer_events_t event) override;

    ValueTable& ValueMap() { return m_values; }
    ValueTable const& ValueMap() const { return m_values; }
    HistoryTable& ValueMapSectionHistory() { return m_history; }
    HistoryTable const& ValueMapSectionHistory() const { return m_history; }
    ToValidateMapType const& ToValidateMap() const { return m_toValidate; }
    ToEvaluateMapType const& ToEvaluateMap() const { return m_toEvaluate; }

    int GetTrackDimension(QClavis const& key) const;
    int GetTrackLength(QClavis const& key) const;
    bool GetTrackUnits(QClavis const& key, CMeasuringUnit& axisUnit, CMeasuringUnit& valueUnit, int dimension) const;

    bool empty() const override { return m_values.empty(); }
    bool empty(int mode) const override;

    // The history entry (track, sequence), the history's end when there is none; a negative
    // sequence is the track's newest.
    history_iterator AncientValue(QIdx1 const& track, int sequence);
    history_const_iterator AncientValue(QIdx1 const& track, int sequence) const;
    // The track's entries other than the `keep` newest; empty when it has no more than those.
    std::pair<history_iterator, history_iterator> HistorcalRange(QIdx1 const& track, unsigned keep);

    void DismissValues() override;
    void DismissHistory() override;
    void DumpTables() const override { m_values.Dump(100000); }
    bool AverageHistory(bool all, QEvValueStore::history_average_mode_t mode) override;
    void CopyToHistoryStore(int sequence) override;

    bool AverageHistoryTrack(history_iterator& position, bool all, QEvValueStore::history_average_mode_t mode);
    bool MeanHistory(history_range range, unsigned window);
    bool MeanDropHistory(history_range range);
    bool MaxHistory(history_range range);

protected:
    // The track's current item, created from the source's context and expiry when absent; a
    // non-zero tag lists it for validation unless it is listed.
    value_iterator FindOrCreateTrack(int32_t track, QValueStoreItemBase const& source, unsigned tag);
    // Removes the track from the value table and both lists.
    void DeleteTrack(QIdx1 const& track);
    // The current item of a key, or the value table's end.
    typename ValueTable::const_iterator CurrentTrack(QClavis const& key) const;

private:
    // The newest entry becomes the track's current item, listed with tag 1.
    Item& StartAverage(history_range range);

    ToValidateMapType m_toValidate;
    ToEvaluateMapType m_toEvaluate;
    ValueTable m_values;
    HistoryTable m_history;
};

extern template class VERDAN_EXPORT CQEvTrackStore<QEvStoreTrackPoint>;
extern template class VERDAN_EXPORT CQEvTrackStore<QEvSigLimitCurve>;
