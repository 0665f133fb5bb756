#pragma once
// The four learn machines of a learn store, one per kind of stored value: final single values,
// scalar tracks, final curves and curve tracks. A machine folds the values of the test step
// being learned into its learned table with exponential forgetting, restarts, cleans up, empties,
// saves and loads that table, and writes its statistics into a value store (the mean as value,
// the standard deviation as upper limit).
//
// Track tables: track number -> (track position -> learned item). File form: the table header,
// then per (track, position) in order an i32 track number, an i64 position and the item.

#include "evaluation/QEvFileTable.h"
#include "evaluation/QEvTrackPointMap.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/QEvalTableDef.h"

#include "Dunmere/QParamTable.h"
#include "Dunmere/QtParamInstance.h"

#include <cstdint>
#include <map>
#include "evaluation/VerdanExport.h"

class CFile;
class CQEvLearnStore;
class CVisDataPolygon;

namespace QEvLearnMachine {

template <class Inner>
class TLearnTrack : public CQParamBaseTable, public CQParamFileTable {
public:
    using inner_type = Inner;
    using item_type = typename Inner::mapped_type;
    using map_type = std::map<QIdx1, Inner>;

    explicit TLearnTrack(wchar_t const* name) : CQParamBaseTable(name) {}
    TLearnTrack(TLearnTrack const&) = default;
    TLearnTrack& operator=(TLearnTrack const&) = default;

    void Clear() override { m_map.clear(); }
    void Purge() override { m_map.clear(); }
    void Dump(unsigned) const override {}

    bool WriteToFile(CFile& file) override {
        ev_rows::WriteHeader(file, item_type::s_version, static_cast<unsigned>(Records()));
        for (auto const& [track, positions] : m_map)
            for (auto const& [position, item] : positions) {
                ev_rows::WriteFields(file, std::tie(track.part[0], position));
                ev_rows::WriteValue(file, item);
            }
        return true;
    }

    // Rows are inserted as they arrive (of a repeated track and position the first stays);
    // a failed row ends the read with false and keeps the rows before it.
    bool ReadFromFile(CFile& file) override {
        DynTables::QtTableHeader header;
        if (!ev_rows::ReadHeader(file, header))
            return false;
        m_map.clear();
        for (uint32_t row = 0; row < header.recordCount; ++row) {
            int32_t track = -1;
            int64_t position = 0;
            item_type item;
            if (header.keyLayoutVersion != 1 || !ev_rows::ReadFields(file, std::tie(track, position)) ||
                !ev_rows::ReadValue(file, item, header.valueLayoutVersion))
                return false;
            m_map[QIdx1(track)].emplace(position, item);
        }
        return true;
    }

    // Pairs of track and position over all tracks.
    size_t Records() const {
        size_t n = 0;
        for (auto const& entry : m_map)
            n += entry.second.size();
        return n;
    }

    map_type& Map() { return m_map; }
    map_type const& Map() const { return m_map; }

private:
    map_type m_map;
};

}  // namespace QEvLearnMachine

using QEvLearnSValueTable = CQParamFileTypedTable<CUniqueTreeMap<QClavis, QEvLearnSValue>>;
using QEvLearnCurveTable = CQParamFileTypedTable<CUniqueTreeMap<QClavis, QEvLearnCurve>>;
// A scalar track's learned cells in one sorted array, as its points.
using QEvLearnScalarTrackTable = QEvLearnMachine::TLearnTrack<TrackPointMap<QEvLearnSValue>>;
using QEvLearnCurveTrackTable = QEvLearnMachine::TLearnTrack<std::map<int64_t, QEvLearnCurve>>;

class VERDAN_EXPORT CQEvLearnMachine {
public:
    explicit CQEvLearnMachine(CQEvLearnStore const& store);
    virtual ~CQEvLearnMachine();
    CQEvLearnMachine(CQEvLearnMachine const&) = delete;
    CQEvLearnMachine& operator=(CQEvLearnMachine const&) = delete;

    // Replaces the table with the one in the file; false when it cannot be read whole (the
    // rows before the failing one stay). Keys are translated by the translator when it has
    // tables; an entry whose key has no namesake in the database now is dropped and reported.
    // A track machine that fails keeps its track store's key map and an empty table.
    virtual bool Read(CFile& file) = 0;
    virtual void Write(CFile& file) const = 0;
    virtual void CleanUp() = 0;
    virtual void FillValueStore(CQEvValueStore& store, bool storeWasEmpty) const = 0;
    virtual unsigned int Learn(int mode, QEval::sequencer_events_t event) = 0;
    virtual void LearnNewEverything() = 0;
    virtual void PurgeMachine() = 0;

protected:
    CQEvLearnStore const& m_learnStore;
    CQtParamInstance m_instance;
};

// A machine over a table keyed by the quantity key (final single values, final curves).
template <class TableT, class ValuesT>
class CQEvLearnKeyMachine : public CQEvLearnMachine {
public:
    CQEvLearnKeyMachine(CQEvLearnStore const& store, ValuesT& values, wchar_t const* name)
        : CQEvLearnMachine(store), m_table(name), m_values(values) {}

    bool Read(CFile& file) override;
    void Write(CFile& file) const override;
    void CleanUp() override;
    void LearnNewEverything() override;
    void PurgeMachine() override { m_table.Purge(); }

    TableT& Table() { return m_table; }
    TableT const& Table() const { return m_table; }

protected:
    // The sum of learn(key, stored value) over the values of the mode due at the event.
    template <class Learn>
    unsigned int EachCandidate(int mode, QEval::sequencer_events_t event, Learn&& learn) {
        unsigned int learned = 0;
        for (auto const& [key, entry] : m_values.ToEvaluateMap())
            if (key.part[0] == mode && m_values.evaluation_matches(key, event))
                learned += learn(key, entry->second);
        return learned;
    }

    mutable TableT m_table;
    ValuesT& m_values;
};

// A machine over a track table: track number -> positions, the numbers those of its track store.
template <class TableT, class ValuesT>
class CQEvLearnTrackMachine : public CQEvLearnMachine {
public:
    CQEvLearnTrackMachine(CQEvLearnStore const& store, ValuesT& values, wchar_t const* name)
        : CQEvLearnMachine(store), m_table(name), m_values(values) {}
    CQEvLearnTrackMachine(CQEvLearnTrackMachine const& other)
        : CQEvLearnMachine(other.m_learnStore), m_table(other.m_table), m_values(other.m_values) {}

    bool Read(CFile& file) override;
    void Write(CFile& file) const override;
    void CleanUp() override;
    void LearnNewEverything() override;
    void PurgeMachine() override { m_table.Purge(); }

    QClavis QuinterOfKey(QIdx1 const& track) const { return m_values.QuinterOfKey(track); }
    int KeyOfQuinter(QClavis const& key) const { return m_values.KeyOfQuinter(key).part[0]; }

    TableT& Table() { return m_table; }
    TableT const& Table() const { return m_table; }

protected:
    mutable TableT m_table;
    ValuesT& m_values;
};

extern template class VERDAN_EXPORT CQEvLearnKeyMachine<QEvLearnSValueTable, CQEvFinalScalarStore>;
extern template class VERDAN_EXPORT CQEvLearnKeyMachine<QEvLearnCurveTable, CQEvFinalCurveStore>;
extern template class VERDAN_EXPORT CQEvLearnTrackMachine<QEvLearnScalarTrackTable, CQEvTrackScalarStore>;
extern template class VERDAN_EXPORT CQEvLearnTrackMachine<QEvLearnCurveTrackTable, CQEvTrackCurveStore>;

class VERDAN_EXPORT CQEvLearnSValue : public CQEvLearnKeyMachine<QEvLearnSValueTable, CQEvFinalScalarStore> {
public:
    CQEvLearnSValue(CQEvLearnStore const& store, CQEvFinalScalarStore& values);

    void FillValueStore(CQEvValueStore& store, bool storeWasEmpty) const override;
    unsigned int Learn(int mode, QEval::sequencer_events_t event) override;

private:
    unsigned int UpdateLearn(QEvStoreSValue const& value, QEvLearnSValue& item, QClavis const& key) const;
};

class VERDAN_EXPORT CQEvLearnSigCurve : public CQEvLearnKeyMachine<QEvLearnCurveTable, CQEvFinalCurveStore> {
public:
    CQEvLearnSigCurve(CQEvLearnStore const& store, CQEvFinalCurveStore& values);

    void FillValueStore(CQEvValueStore& store, bool storeWasEmpty) const override;
    unsigned int Learn(int mode, QEval::sequencer_events_t event) override;

private:
    unsigned int UpdateLearn(QEvSigLimitCurve const& value, QEvLearnCurve& item, QClavis const& key) const;
};

class VERDAN_EXPORT CQEvLearnScalarTrack
    : public CQEvLearnTrackMachine<QEvLearnScalarTrackTable, CQEvTrackScalarStore> {
public:
    enum learn_mode_t {
        lmMean = 0,
        lmMinimum = 1,
        lmMaximum = 2
    };

    CQEvLearnScalarTrack(CQEvLearnStore const& store, CQEvTrackScalarStore& values);
    CQEvLearnScalarTrack(CQEvLearnScalarTrack const& other) = default;

    void FillValueStore(CQEvValueStore& store, bool storeWasEmpty) const override;
    unsigned int Learn(int mode, QEval::sequencer_events_t event) override;

    // Statistic 1: the variance, 2: the learned count, else the mean, over the track's trigger
    // axis. False without learned track or trigger dimension.
    bool GeneratePolygon(QClavis const& key, CVisDataPolygon* polygon, int statistic) const;

private:
    unsigned int UpdateLearn(QEvStoreTrackPoint const& point, QEvLearnSValue& item, long timeConstant,
                             learn_mode_t mode) const;
    learn_mode_t LearnMode(QClavis const& key) const;
};

class VERDAN_EXPORT CQEvLearnCurveTrack : public CQEvLearnTrackMachine<QEvLearnCurveTrackTable, CQEvTrackCurveStore> {
public:
    CQEvLearnCurveTrack(CQEvLearnStore const& store, CQEvTrackCurveStore& values);
    CQEvLearnCurveTrack(CQEvLearnCurveTrack const& other) = default;

    void FillValueStore(CQEvValueStore& store, bool storeWasEmpty) const override;
    unsigned int Learn(int mode, QEval::sequencer_events_t event) override;

private:
    unsigned int UpdateLearn(QEvSigLimitCurve const& curve, QEvLearnCurve& item, long timeConstant) const;
};
