#pragma once
// What the final scalar store and the final curve store share: one current value per key, the
// to-validate and to-evaluate lists (iterators into the value table, erased with their entry),
// the bounded history keyed by (key, sequence) with a section counter per key, deletion by
// mode and event, and the three averages over the history. The value kind supplies the
// arithmetic of an average (see FinalAverage).

#include "evaluation/QEvFileTable.h"
#include "evaluation/QEvValueStoreDefs.h"
#include "evaluation/QEvalTableDef.h"

#include "Dunmere/DbMaps.h"
#include "Dunmere/QParamTable.h"

#include <climits>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "evaluation/VerdanExport.h"

// The history key of a quantity key and a sequence number.
inline QIdx7 HistoryKey(QClavis const& key, int sequence) {
    return QIdx7(key.part[0], key.part[1], key.part[2], key.part[3], key.part[4], key.part[5], sequence);
}

inline QClavis ClavisOfHistoryKey(QIdx7 const& key) { return QClavis(key.part); }

// The first key of a mode: (mode, 0, 0, 0, 0, 0).
inline QClavis ModeStartKey(int mode) { return QClavis(mode, 0, 0, 0, 0, 0); }

// The arithmetic of the averages per value kind.
template <class V>
struct FinalAverage;

template <>
struct FinalAverage<QEvStoreSValue> {
    static QEvStoreSValue Start(QEvStoreSValue const& newest) {
        QEvStoreSValue result = newest;
        result.Position = 0.0f;
        return result;
    }
    static void Add(QEvStoreSValue& sum, QEvStoreSValue const& older) { sum.Value += older.Value; }
    static void Divide(QEvStoreSValue& sum, unsigned n) { sum.Value /= static_cast<float>(n); }
    static QEvStoreSValue StartMax(QEvStoreSValue const& newest) { return newest; }
    // Strictly larger replaces, so of equal values the newer stays.
    static void Max(QEvStoreSValue& best, QEvStoreSValue const& older) {
        if (older.Value > best.Value) {
            best.Value = older.Value;
            best.Position = older.Position;
        }
    }
};

template <>
struct FinalAverage<QEvSigLimitCurve> {
    static QEvSigLimitCurve Start(QEvSigLimitCurve const& newest) { return newest; }
    static void Add(QEvSigLimitCurve& sum, QEvSigLimitCurve const& older) { sum += older; }
    static void Divide(QEvSigLimitCurve& sum, unsigned n) { sum /= static_cast<float>(n); }
    static QEvSigLimitCurve StartMax(QEvSigLimitCurve const& newest) { return newest; }
    static void Max(QEvSigLimitCurve& best, QEvSigLimitCurve const& older) { best.maximize(older); }
};

template <class V, class HistoryTable>
class CQEvFinalStore : public CValueStoreBase {
public:
    using ValueTable = CQParamTypedTable<CUniqueTreeMap<QClavis, V>>;
    using HistoryTableType = HistoryTable;
    using value_iterator = typename ValueTable::iterator;
    using history_iterator = typename HistoryTable::iterator;
    using history_const_iterator = typename HistoryTable::const_iterator;

    struct to_validate_item {
        unsigned tag;
        value_iterator entry;
    };
    using ToValidateMapType = std::map<QClavis, to_validate_item>;
    using ToEvaluateMapType = std::map<QClavis, value_iterator>;
    // Per key: newest history sequence number, number of history entries.
    using SectionCounterMapType = std::map<QClavis, std::pair<uint32_t, uint32_t>>;

    CQEvFinalStore(wchar_t const* valueTag, wchar_t const* historyTag) : m_values(valueTag), m_history(historyTag) {}

    void DismissValues() override;
    void DismissHistory() override;
    void DeleteEntriesOfMode(int mode, QEval::sequencer_events_t event) override;
    void DumpTables() const override { m_values.Dump(100000); }
    bool empty(int mode) const override;
    bool empty() const override { return m_values.empty(); }
    bool AverageHistory(bool all, QEvValueStore::history_average_mode_t mode) override;
    void CopyToHistoryStore(int sequence) override;

    void validated();
    void evaluated(QEval::sequencer_events_t event);
    bool evaluation_matches(QClavis const& key, QEval::sequencer_events_t event) const;
    // Removes the current value from the value table and both lists; the entry after it.
    value_iterator RemoveValue(value_iterator entry);

    std::pair<history_const_iterator, history_const_iterator> AncientValues(QClavis const& key) const;

    bool MeanHistory(bool all);
    bool MAHistory(bool all);
    bool MaxHistory(bool all);

    ValueTable& ValueMap() { return m_values; }
    ValueTable const& ValueMap() const { return m_values; }
    HistoryTable const& ValueMapSectionHistory() const { return m_history; }
    ToValidateMapType& ToValidateMap() { return m_toValidate; }
    ToValidateMapType const& ToValidateMap() const { return m_toValidate; }
    ToEvaluateMapType& ToEvaluateMap() { return m_toEvaluate; }
    ToEvaluateMapType const& ToEvaluateMap() const { return m_toEvaluate; }

protected:
    ~CQEvFinalStore() = default;

    // Stores the value as a whole; a non-zero tag lists a key not listed yet for validation.
    V& StoreValue(QClavis const& key, V const& value, unsigned tag);
    bool Selected(bool all, QClavis const& key) const { return all || m_toValidate.count(key) != 0; }
    // Every history entry of the key (a file may bring negative sequence numbers), oldest first.
    std::pair<history_iterator, history_iterator> Range(QClavis const& key);
    // Walks the history's runs of one key and stores combine(run) of every selected key as its
    // current value (the run's iterators oldest first); true when one was written.
    template <class Combine>
    bool AverageGroups(bool all, Combine combine);
    // The section counters from the history table's runs of one key.
    void RebuildSectionCounters();

    SectionCounterMapType m_sectionCounters;
    ToValidateMapType m_toValidate;
    ToEvaluateMapType m_toEvaluate;
    ValueTable m_values;
    HistoryTable m_history;
};

using SValueHistoryTable = CQParamFileTypedTable<CUniqueTreeMap<QIdx7, QEvStoreSValue>>;
using SigCurveHistoryTable = CQParamTypedTable<CUniqueTreeMap<QIdx7, QEvSigLimitCurve>>;

extern template class VERDAN_EXPORT CQEvFinalStore<QEvStoreSValue, SValueHistoryTable>;
extern template class VERDAN_EXPORT CQEvFinalStore<QEvSigLimitCurve, SigCurveHistoryTable>;
