#pragma once
// The polygon limit curves of a parameter database: CIpPolygonContainer keeps the list of every
// polygon (id, name, instrument, usage) in memory, reads and writes the points of one polygon on
// demand and creates, copies, renames and deletes polygons in the tables IpPolygon,
// IpPolygonProperty and IpPolygonValue. CIpPolygonReferences tells which curve-limit entries
// use a polygon.
//
// Usages: 0 parameter polygon, 1 standard polygon, 2 limit-curve polygon. Every write of one
// operation is one transaction: it is done whole or not at all. Names and values are bound
// parameters, never part of a statement's text.
//
// Threads: the main thread only.

#include "Dunmere/QIdx8Set.h"
#include "Dunmere/QtKeys.h"

#include "platform/core/CString.h"

#include <functional>
#include <map>
#include <set>
#include <vector>
#include "limit-editor/KestrimEngineExport.h"

class CVisDataPolygon;
class CVyrDbConnection;
class CVyrDbLimCValueTable;

struct KESTRIMENGINE_EXPORT CIpPolygonInfo {
    int Id = -1;
    CString Name;
    int InstrumentId = -1;
    int Usage = 1;
};

class KESTRIMENGINE_EXPORT CIpPolygonContainer {
public:
    // The longest polygon name the store keeps.
    static constexpr int kMaxNameChars = 499;

    // The connection of the document the store belongs to; it may be absent.
    using ConnectionSource = std::function<CVyrDbConnection*()>;

    explicit CIpPolygonContainer(ConnectionSource connection);

    bool Load();
    const std::set<int>& Instruments() const { return m_instruments; }
    // Instrument -1: any. Ascending id order.
    int ListPolygons(int usage, int instrument, std::vector<const CIpPolygonInfo*>& list) const;
    CIpPolygonInfo Info(int id) const;
    CString Name(int id) const;
    int InstrumentId(int id) const;
    int Usage(int id) const;
    // Instrument and usage -1: any. The first match in ascending id order, -1 when none.
    int FindPolygon(const CString& name, int instrument = -1, int usage = -1) const;
    CString UsageName(int usage) const;
    CString NamePrefix(int usage) const;
    // "%s_%d-%d": prefix, instrument, id.
    CString DefaultName(int usage, int instrument, int id) const;
    // The id a new polygon of the instrument and usage gets.
    int ChooseId(int instrument, int usage) const;
    bool HasUsageColumn() const { return m_hasUsageColumn; }

    // A null name gives the default name. The new id, or -1.
    int CreatePolygon(int instrument, const wchar_t* name, int usage);
    int CopyPolygon(int source, int instrument = -1, const wchar_t* name = nullptr, int usage = -1);
    bool DeletePolygon(int id);
    // 0 done or unchanged, 1 unknown id, 2 name in use, 3 no session, 4 update failed.
    int RenamePolygon(int id, const CString& name);
    // Points read (0 also without a session), -1 unknown id, -2 query failed.
    int LoadPoints(int id, CVisDataPolygon& polygon);
    bool WritePoints(const CVisDataPolygon& polygon);

private:
    bool CheckName(const CString& name) const;
    bool IdTaken(int id) const;

    ConnectionSource m_connection;
    std::map<int, CIpPolygonInfo> m_polygons;
    // Ids of rows that the list leaves out (no instrument), which a new polygon must not take.
    std::set<int> m_hiddenIds;
    std::set<int> m_instruments;
    bool m_hasUsageColumn = false;
    // Without the table new polygons get no property row (and are standard polygons).
    bool m_hasPropertyTable = false;
    CString m_usageNames[3];
};

class KESTRIMENGINE_EXPORT CIpPolygonReferences {
public:
    void Rebuild(const CVyrDbLimCValueTable& limits);
    void KeysOfPolygon(int id, CQIdx8Set& keys) const;
    // Keys indexed under the id.
    size_t CountOf(int id) const { return m_index.count(id); }

private:
    std::multimap<int, QIdx8> m_index;
};
