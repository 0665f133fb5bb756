#pragma once
// The limit tables of a parameter database in memory, keyed by the eight-part key (type, bench,
// mode, instrument, channel, location, instrument parameter, sensor): the curve limits of
// LimCValue (polygon references, limit type, fixed-limit reference), which are written back
// by their keys, and the single-value limits of LimSValue, read only.

#include "Dunmere/QIdx8Set.h"
#include "Dunmere/QtKeys.h"
#include "Dunmere/QtRecords.h"

#include <list>
#include <map>
#include "databases/FenmarkExport.h"

class CVyrDbConnection;

class FENMARK_EXPORT CVyrDbLimCValueTable {
public:
    using TableMap = std::map<QIdx8, QVLimCValue>;

    // Reads LimCValue: eleven integer columns (eight key parts, EvalOn, MinBoundIdx,
    // MaxBoundIdx) and, anywhere behind them, LimitType followed by FixLimitIdx. The session use
    // stays counted.
    bool ReadData(CVyrDbConnection* connection);
    // Writes new and changed entries by their keys. A failed statement keeps its mark for the
    // next write and makes the answer false.
    bool WriteData(CVyrDbConnection* connection);

    bool GetValues(const QIdx8& key, QVLimCValue& value) const;
    void SetValues(const QIdx8& key, const QVLimCValue& value);
    // The value of a key as the database holds it (after a write was undone): the key has no
    // change mark afterwards. False for a key the table does not hold.
    bool ResetValues(const QIdx8& key, const QVLimCValue& value);
    // kind: -1 any reference, 1 a bound polygon, 2 the fixed limit.
    bool FindNextPolygonReference(int polygon, TableMap::const_iterator& position, int kind) const;
    unsigned UsageCount(const CQIdx8Set& set, unsigned& otherTypes, unsigned& typeOne) const;
    unsigned CollectKeys(const CQIdx8Set& set, std::list<QIdx8>& keys, int limitType) const;

    const CQIdx8Set& GetIdCollection() const { return m_keys; }
    const TableMap& GetTableMap() const { return m_table; }
    TableMap::const_iterator GetTableMapBegin() const { return m_table.begin(); }
    // Marks of keys changed since the last read or write: 2 new, 1 changed.
    const std::map<QIdx8, int>& ChangeMarks() const { return m_marks; }
    // Ordinal of LimitType in the table's row set, 0 without it.
    int LimitTypeColumn() const { return m_limitTypeColumn; }

private:
    TableMap m_table;
    CQIdx8Set m_keys;
    std::map<QIdx8, int> m_marks;
    int m_limitTypeColumn = 0;
};

class FENMARK_EXPORT CVyrDbLimSValueTable {
public:
    using TableMap = std::map<QIdx8, QVLimSValue>;

    // A NULL cell reads as 0. A bound that is not a finite 32-bit float refuses the table.
    bool ReadData(CVyrDbConnection* connection);
    bool GetValues(const QIdx8& key, QVLimSValue& value) const;
    void SetValues(const QIdx8& key, const QVLimSValue& value);
    const CQIdx8Set& GetIdCollection() const { return m_keys; }
    const TableMap& GetTableMap() const { return m_table; }

private:
    TableMap m_table;
    CQIdx8Set m_keys;
};
