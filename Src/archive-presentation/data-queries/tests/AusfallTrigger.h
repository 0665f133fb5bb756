#pragma once
// The statements, for the server's own client, of a trigger that fails every insert into a
// table (only those of one measurement when an ident is given) with the text "Ausfall", and of
// its removal; SQLite and PostgreSQL.

#include "platform/db/Dialect.h"

#include <string>

namespace ausfalltest {

inline std::wstring Anlegen(platform::db::Backend backend, std::wstring const& tabelle, long ident) {
    const std::wstring wann = ident > 0 ? L"NEW.\"FkIdent\" = " + std::to_wstring(ident) : L"1 = 1";
    if (backend == platform::db::Backend::Sqlite)
        return L"CREATE TRIGGER \"Ausfall\" BEFORE INSERT ON \"" + tabelle + L"\" WHEN " + wann +
               L" BEGIN SELECT RAISE(ABORT, 'Ausfall'); END;";
    return L"CREATE FUNCTION ausfall() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'Ausfall'; END$$; "
           L"CREATE TRIGGER \"Ausfall\" BEFORE INSERT ON \"" +
           tabelle + L"\" FOR EACH ROW WHEN (" + wann + L") EXECUTE FUNCTION ausfall();";
}

inline std::wstring Entfernen(platform::db::Backend backend, std::wstring const& tabelle) {
    if (backend == platform::db::Backend::Sqlite)
        return L"DROP TRIGGER \"Ausfall\"";
    return L"DROP TRIGGER \"Ausfall\" ON \"" + tabelle + L"\"; DROP FUNCTION ausfall();";
}

}  // namespace ausfalltest
