#pragma once
// Texts of the library's own string table, in the user-interface language; unknown ids give
// an empty text.

#include "platform/core/CString.h"
#include "plc-port/PlexoExport.h"

PLEXO_EXPORT CString PlexoLoadString(unsigned int id);

namespace plexo_text {
constexpr unsigned int NoInterface = 4;
constexpr unsigned int IllegalComport = 10000;
constexpr unsigned int ComportBusy = 10001;
constexpr unsigned int Settings = 10005;
constexpr unsigned int ColumnIn = 10014;
constexpr unsigned int ColumnOut = 10015;
constexpr unsigned int ColumnByte = 10016;
constexpr unsigned int ColumnValue = 10017;
constexpr unsigned int ColumnInfo = 10018;
constexpr unsigned int OpenIoDialog = 200;
constexpr unsigned int OpenIoTree = 201;
constexpr unsigned int RunsInWorkerThread = 202;
}  // namespace plexo_text
