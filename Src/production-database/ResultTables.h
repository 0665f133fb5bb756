#pragma once
// The result tables of the production result database, from the one schema script kept with
// the library (schema/ResultTables.sql), in the dialect of a server. The system expects the
// tables to exist; installations and tests create them with this.

#include "production-database/DatabaseAccessor.h"

#include "platform/db/Dialect.h"

#include <string>
#include <vector>
#include "production-database/HolletExport.h"

namespace ResultTables {

// The script's statements with the dialect's types, names still bracketed.
HOLLET_EXPORT std::vector<std::wstring> Statements(platform::db::Backend backend);
// Creates the tables in one transaction through the accessor's connection; a failure throws
// CDatabaseAccessorException and leaves none of them.
HOLLET_EXPORT void Create(const CDatabaseAccessor& accessor);

}  // namespace ResultTables
