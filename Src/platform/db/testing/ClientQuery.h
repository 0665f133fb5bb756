#pragma once
// What a test database's own server client (sqlite3 or psql) answers to a query in plain SQL
// (names in double quotes): one text per row, the columns joined by '|'. A client that fails
// adds a test failure with its output and gives no rows.

#include "platform/db/testing/PostgresCluster.h"

#include <string>
#include <vector>

namespace platform::db::testing {

std::vector<std::wstring> ClientRows(const TestDatabase& database, const std::wstring& sql);

}  // namespace platform::db::testing
