#pragma once
// Texts of this library's string table, whatever module the host has made current.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// The text in the current user-interface language; empty when the id is not in the table. The
// host's resource handle is the same after the call.
CString DunmereLoadString(UINT id);
