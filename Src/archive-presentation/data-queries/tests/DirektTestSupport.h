#pragma once
// The direct queries' test database: the result tables filled with direct_fixture.py's 50
// measurements, defect codes and defects through the server's own client, and a set's idents
// as that client reads them.

#include "production-database/TemporaryTable.h"

#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include "SearchTestSupport.h"

#include <string>

namespace pelliontest {

class DirektAbfrageBasis : public holletest::SearchTest {
protected:
    void Fuellen() {
        HolletTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string script = (m_database.Folder().Path() / "direct.sql").string();
        std::string output;
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " +
                          platform::testing::ShellQuoted(platform::testing::TreePath(PELLION_DIRECT_FIXTURE)) +
                          " make > " + platform::testing::ShellQuoted(script),
                      output),
                  0)
            << output;
        RunScript(script);
    }
    // Sorted, joined by ",".
    std::wstring ClientIdents(const CTemporaryTable& tabelle) const {
        std::wstring idents;
        for (const std::wstring& row : Rows(L"SELECT \"Ident\" FROM \"" +
                                            std::wstring(tabelle.TableName().GetString()) + L"\" ORDER BY \"Ident\""))
            idents += (idents.empty() ? L"" : L",") + row;
        return idents;
    }
};

}  // namespace pelliontest
