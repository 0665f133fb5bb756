#pragma once
// The SQLite file of a fuzz target that writes tables and reads them back: made in the run's
// scratch folder and opened once through a CVyrDbConnection for the whole run (an ODBC
// connection per input costs more than the input), emptied before each input so that no input
// sees a table or a session of the one before.

#include "databases/VyrDbConnection.h"

#include "platform/core/fuzz/FuzzSupport.h"
#include "platform/db/Connection.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz {

class ScratchDatabase {
public:
    explicit ScratchDatabase(const char* name) {
        const std::filesystem::path path = ScratchFolder() / name;
        // SQLite takes an empty file for an empty database; the connection opens, never makes one.
        std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
        FUZZ_CHECK(m_connection.OpenAccessDb(path.wstring().c_str()));
    }

    // Gives back the session uses left open (the readers of application signals and curve limits
    // leave theirs to the connection's close), drops every table and forgets the last failure:
    // the state of a freshly opened file.
    CVyrDbConnection& Fresh() {
        FUZZ_CHECK(m_connection.Connected());
        while (m_connection.SessionUses() > 0)
            m_connection.EndSession();
        FUZZ_CHECK(!m_connection.SessionOpen());
        platform::db::Connection& db = m_connection.Database();
        FUZZ_CHECK(!db.InTransaction());
        std::vector<std::wstring> tables;
        FUZZ_CHECK(db.Tables(tables));
        for (const std::wstring& table : tables)
            FUZZ_CHECK(db.ExecuteBracketed(L"DROP TABLE [" + table + L"]"));
        FUZZ_CHECK(db.Tables(tables) && tables.empty());
        platform::db::TakeLastError();
        return m_connection;
    }

private:
    CVyrDbConnection m_connection;
};

}  // namespace fuzz
