#pragma once
// CVyrDbTestSetupService: which parameter procedure a type runs on a bench, and which keys each
// procedure evaluates, read from TestSetup and IpParamAndStore (databases with TpIpParam) or
// from TypeProperty and the limit tables (older databases); and the eight-part keys that use an
// instrument parameter. The session use stays counted after reading, as with the other readers.

#include "Dunmere/QIdx8Set.h"
#include "Dunmere/QtKeys.h"

#include "platform/core/CString.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "databases/FenmarkExport.h"

class CVyrDbConnection;

class FENMARK_EXPORT CVyrDbTestSetupService {
public:
    using KeyList = std::vector<QClavis>;

    bool ReadData(CVyrDbConnection* connection);
    bool GetIpParamUsageSet(int instrumentParameter, CQIdx8Set& set) const;

    const std::map<std::pair<int, int>, int>& SetupMap() const { return m_setups; }
    const std::map<int, KeyList*>& ProcedureMap() const { return m_procedures; }

protected:
    bool ReadDataIpps(CVyrDbConnection* connection);
    bool ReadDataLimTables(CVyrDbConnection* connection);

private:
    KeyList* TakeKeyList();
    bool ReadLimitKeys(CVyrDbConnection* connection, const wchar_t* table, bool checkName,
                       const std::map<int, int>& procedureOfType);

    std::map<std::pair<int, int>, int> m_setups;
    std::map<int, KeyList*> m_procedures;
    std::map<int, CString> m_names;
    // The storage of the procedures' lists, reused from one reading to the next.
    std::vector<std::unique_ptr<KeyList>> m_lists;
    size_t m_listsInUse = 0;
};
