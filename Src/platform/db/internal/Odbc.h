#pragma once
// The ODBC headers, for the library's own sources only.

#include <sql.h>
#include <sqlext.h>
