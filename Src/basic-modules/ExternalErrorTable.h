#pragma once
// The default key of external errors: the row with Id 0 of the parameter database's table
// ExternalError (integer columns Id, ErrorCode and the six key parts). The table is read (and
// printed to the output window), a default key is proposed from the parameter tables of the
// current type, and the default row is written, by UPDATE when it exists, else by INSERT, with
// the key parts as bound values. The connection is opened and closed around each operation.
//
// A failed UPDATE leaves the row as it was, so the default entry still exists afterwards and the
// next write updates it again; only a failed INSERT leaves it missing.
//
// Threads: main thread only.

#include "databases/VyrDbConnection.h"

#include "Sibrant/Clavis.h"

#include "platform/core/CString.h"
#include "basic-modules/StemwoodEngineExport.h"

class CQtParamInstance;

namespace stemwood {

class STEMWOODENGINE_EXPORT CExternalErrorTable {
public:
    void SetDatabasePath(const CString& path) { m_databasePath = path; }
    const CString& DatabasePath() const { return m_databasePath; }

    // Reads the table (printing every row with the names of the current type's tables when
    // `print`); false, with a warning, when the file or the table cannot be opened.
    bool ReadTable(bool print);
    bool WriteDefaultKey();

    bool DefaultExists() const { return m_defaultExists; }
    const CClavis& DefaultKey() const { return m_defaultKey; }
    void SetDefaultKey(const CClavis& key) { m_defaultKey = key; }

    // From the parameter tables of the current type, each walked in ascending id order.
    static CClavis ProposeDefaultKey(const CQtParamInstance& instance);

private:
    bool Open();

    CString m_databasePath;
    CVyrParamDbConnection m_connection;
    bool m_defaultExists = false;
    CClavis m_defaultKey;
};

}  // namespace stemwood
