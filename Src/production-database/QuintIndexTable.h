#pragma once
// The table "Quinters": every quinter key gets one number, its row id, under which the archive
// data names a stored quantity (the channel stored as "channel,sensor" when it has a sensor).
// Both directions are cached for the whole process per connection (CConnectionCache), and
// start again when the settings' version rises.
//
// A key is entered once: the table holds a unique index over its five texts, and when two
// writers enter the same new key at once, the later insert leaves the earlier row as it is and
// finds it.
// Texts are stored with at most 255 characters; a longer key cannot be stored and is refused.
//
// Threads: an object is used by one thread; the caches are locked.

#include "production-database/DatabaseTableAccessor.h"

#include "archive/QuinterMFC.h"

#include <memory>
#include "production-database/HolletExport.h"

template <class Key, class Value>
class CConnectionCache;

class HOLLET_EXPORT CQuintIndexTable : public CDatabaseTableAccessor {
public:
    static constexpr int kMaxTextLength = 255;

    explicit CQuintIndexTable(const CDatabaseConnectionData& settings);
    ~CQuintIndexTable() override;

    // Inserts the current five texts (batched while an inserter lives).
    void AddNewRow() override;
    void AddNewRow(const CQuinterMFC& key);
    // The number of the key; with `insert` a key not yet in the table is entered. False (and
    // `index` untouched) for a key not in the table and not entered. A key with a text longer
    // than 255 characters is never in the table; entering one throws.
    bool GetIndex(const CQuinterMFC& key, long& index, bool insert);
    // The key of the number; false (and `key` untouched) when no row has it.
    bool GetQuint(long index, CQuinterMFC& key);
    CQuinterMFC GetCurrentQuinter() const;
    const CDatabaseColumnList& QuintList() const { return m_quintList; }

    CDatabaseColumnLong m_id{L"Id"};
    CDatabaseColumnString m_mode{L"Mode"}, m_channel{L"Channel"}, m_location{L"Location"}, m_instrument{L"Instrument"},
        m_parameter{L"Parameter"};

private:
    void SetColumns(const CQuinterMFC& key);
    bool Query(const CQuinterMFC& key, long& index);

    CDatabaseColumnList m_quintList{&m_mode, &m_channel, &m_location, &m_instrument, &m_parameter};
    std::unique_ptr<CConnectionCache<long, CQuinterMFC>> m_keys;
    std::unique_ptr<CConnectionCache<CQuinterMFC, long>> m_indexes;
};
