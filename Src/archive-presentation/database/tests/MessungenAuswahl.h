#pragma once
// A selection table of idents for the tests of the shared measurement list, and the statement
// that asks the server's own client for its rows as the list orders them.

#include "production-database/DatabaseConnectionData.h"
#include "production-database/TemporaryTable.h"

#include <memory>
#include <set>
#include <string>

namespace auswahltest {

inline std::unique_ptr<CTemporaryTable> Auswahl(CDatabaseConnectionData const& settings, std::set<long> const& idents) {
    auto table = std::make_unique<CTemporaryTable>(settings, L"ListTest");
    for (long ident : idents)
        table->AddNewRow(ident);
    return table;
}

// ident|bench|type (and |time when asked) of the idents, ordered by time, then ident.
inline std::wstring ZeilenAbfrage(std::set<long> const& idents, bool withTime) {
    std::wstring liste;
    for (long ident : idents)
        liste += (liste.empty() ? L"" : L",") + std::to_wstring(ident);
    return std::wstring(L"SELECT m.\"PkIdent\", b.\"Name\", t.\"Name\"") + (withTime ? L", m.\"Time\"" : L"") +
           L" FROM \"MainData\" m JOIN \"BenchId\" b ON b.\"ID\" = m.\"TestBench\" JOIN \"TypeId\" t ON t.\"ID\" = "
           L"m.\"Type\" WHERE m.\"PkIdent\" IN (" +
           liste + L") ORDER BY m.\"Time\", m.\"PkIdent\"";
}

}  // namespace auswahltest
