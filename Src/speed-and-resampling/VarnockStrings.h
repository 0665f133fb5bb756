#pragma once
// Texts of this library's string table, loaded without switching the process-wide resource
// handle.

#include "speed-and-resampling/VarnockTextIds.h"
#include "platform/core/CString.h"
#include "speed-and-resampling/VarnockExport.h"

VARNOCK_EXPORT CString VarnockLoadString(unsigned id);
// The text with "%1" replaced.
VARNOCK_EXPORT CString VarnockFormatString(unsigned id, wchar_t const* text1);
