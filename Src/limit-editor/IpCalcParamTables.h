#pragma once
// The calculation parameters of the instrument parameters of a parameter database: the
// definitions (which parameter ids an instrument's evaluation uses, InstrCalcParameter), the
// entries of the current layout (IpCalcParameter) or of the older one (five key tables and one
// value table per instrument, read only), the polygons the entries use, and the three edits:
// a definition, the values and name of an entry, a copy of an entry as a new instrument
// parameter. Every edit is one transaction: written whole or not at all; texts are bound.
//
// Records come from pools that keep them for the next load; the lists point into the pools.
//
// Threads: the main thread only.

#include "limit-editor/CalcParamNameService.h"

#include "Dunmere/QIdx8Set.h"

#include "platform/core/CString.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "limit-editor/KestrimEngineExport.h"

class CKestrimDoc;
class CVyrDbRowSet;
class CVyrParamDbConnection;

// A growing array of owned records, kept for reuse: Add hands out the record at the count
// (made when its place is empty) as a new one (ResetPooled, which keeps its buffers), Reset only
// sets the count back; records die with the pool.
class CIpParamEntry;
struct CInstrCalcParamDef;
KESTRIMENGINE_EXPORT void ResetPooled(CCalcParamValue& value);
KESTRIMENGINE_EXPORT void ResetPooled(CIpParamEntry& entry);
KESTRIMENGINE_EXPORT void ResetPooled(CInstrCalcParamDef& definition);

template <class T>
class CPooledPtrArray {
public:
    explicit CPooledPtrArray(size_t capacity) { m_items.reserve(capacity); }
    T* Add() {
        if (m_count == m_items.size())
            m_items.push_back(std::make_unique<T>());
        T* item = m_items[m_count++].get();
        ResetPooled(*item);
        return item;
    }
    // Moves a handed-out record behind the count.
    void GiveBack(T* item) {
        for (size_t i = 0; i < m_count; ++i)
            if (m_items[i].get() == item) {
                std::swap(m_items[i], m_items[m_count - 1]);
                --m_count;
                return;
            }
    }
    void Reset() { m_count = 0; }
    size_t Count() const { return m_count; }
    size_t Made() const { return m_items.size(); }
    // A handed-out record (index below the count).
    T* At(size_t index) const { return m_items[index].get(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
    size_t m_count = 0;
};

class KESTRIMENGINE_EXPORT CIpParamEntry {
public:
    int InstrumentId = -1;
    int IpParamId = -1;
    int KeyRowId = -1;
    int ModeId = -1;
    int TypeId = -1;
    int BenchId = -1;
    std::vector<CCalcParamValue*> Values;
    CPooledPtrArray<CCalcParamValue>* ValuePool = nullptr;

    CCalcParamValue* FindValue(int id) const;
    CCalcParamValue* GetOrAddValue(int id);
    void Clear();
    void Assign(const CIpParamEntry& other);
};

struct KESTRIMENGINE_EXPORT CInstrCalcParamDef {
    int InstrumentId = -1;
    std::set<int> ParamIds;
    CString ValueTableName;
};

// The entry whose values the views are to show (update hint 8).
struct KESTRIMENGINE_EXPORT CIpCalcParamContainer {
    CIpParamEntry* Entry = nullptr;
};

class KESTRIMENGINE_EXPORT CIpCalcParamTables {
public:
    // What the calculation-parameter dialog is given: a copy of a definition or of an entry.
    struct EditRequest {
        CKestrimDoc* document = nullptr;
        bool editable = false;
        CInstrCalcParamDef* definition = nullptr;
        CIpParamEntry* entry = nullptr;
        bool nameEnabled = false;
        CString name;
    };
    struct EditAnswer {
        bool ok = false;
        bool changed = false;
        bool nameChanged = false;
        CString name;
    };
    // The dialog edits the request's copy in place. Installs it and returns the one before.
    using EditDialog = std::function<EditAnswer(EditRequest&)>;
    static EditDialog InstallEditDialog(EditDialog dialog);

    using PairSet = std::set<std::pair<int, int>>;

    explicit CIpCalcParamTables(CKestrimDoc& document);
    ~CIpCalcParamTables();
    CIpCalcParamTables(const CIpCalcParamTables&) = delete;
    CIpCalcParamTables& operator=(const CIpCalcParamTables&) = delete;

    // False only when no session could be started.
    bool Load();
    bool CurrentLayout() const { return m_currentLayout; }
    bool OlderLayoutPresent() const { return m_olderLayout; }
    const std::vector<CIpParamEntry*>& GeneralEntries() const { return m_general; }
    const std::vector<CIpParamEntry*>& SpecificEntries() const { return m_specific; }
    const std::vector<CInstrCalcParamDef*>& Definitions() const { return m_definitions; }
    const std::map<int, int>& InstrumentParamMap() const { return m_ipToInstrument; }
    const std::map<int, PairSet>& PolygonUsers() const { return m_polygonUsers; }
    const std::map<int, PairSet>& PolygonSources() const { return m_polygonSources; }

    CInstrCalcParamDef* FindInstrDef(int instrument) const;
    CIpParamEntry* FindGeneralEntry(int ipParam, int keyRow) const;
    CCalcParamValue* FindGeneralValue(int ipParam, int keyRow, int calcParam) const;
    CIpParamEntry* FindEntryByRow(int keyRow, int instrument) const;
    bool GetPolygonUsage(int polygon, CQIdx8Set& keys) const;
    void BuildPolygonUsage();

    bool EditInstrumentCalcParams(CInstrCalcParamDef& definition, bool allowEditing);
    bool EditGeneralEntry(CIpParamEntry& entry);
    bool DuplicateEntry(CIpParamEntry& entry);

    CVyrParamDbConnection* GetConnection() const;
    // Records the pools have made (for the tests of their reuse).
    size_t EntriesMade() const { return m_entryPool.Made(); }
    size_t ValuesMade() const { return m_valuePool.Made(); }

private:
    void ReadInstrumentTables(CVyrParamDbConnection& connection);
    bool ReadIpCalcParameter(CVyrParamDbConnection& connection);
    void ReadOlderLayout(CVyrParamDbConnection& connection);
    int ReadKeyTable(CVyrParamDbConnection& connection, const wchar_t* name, std::vector<CIpParamEntry*>& list);
    void ReadValueTable(CVyrParamDbConnection& connection, const CString& name, int instrument);
    CIpParamEntry* TakeEntry();
    // Inserts the values of the entry that its instrument's definition names.
    bool InsertValues(CVyrParamDbConnection& connection, const CIpParamEntry& entry, int ipParam,
                      const CInstrCalcParamDef& definition);

    CKestrimDoc& m_document;
    bool m_currentLayout = false;
    std::vector<CIpParamEntry*> m_general;
    CPooledPtrArray<CIpParamEntry> m_entryPool{64};
    CPooledPtrArray<CCalcParamValue> m_valuePool{256};
    std::vector<CInstrCalcParamDef*> m_definitions;
    CPooledPtrArray<CInstrCalcParamDef> m_definitionPool{16};
    bool m_olderLayout = false;
    std::vector<CIpParamEntry*> m_specific;
    std::map<int, int> m_ipToInstrument;
    std::map<int, PairSet> m_polygonUsers;
    std::map<int, PairSet> m_polygonSources;
};
