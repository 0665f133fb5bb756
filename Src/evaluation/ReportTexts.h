#pragma once
// The report texts that a report window shows, handed to other modules by handle. The window
// makes a handle per text, keeps its text up to date under it and removes it when it goes; it
// names its two handles (result part, defect part) in the messages-sea entry
// "ReportTextStrings" as "%x %x". A reader copies a text by handle; a handle that was removed,
// or never made, reads as absent. Handles are never reused. Any thread.

#include "platform/core/CString.h"

#include "evaluation/VerdanExport.h"

namespace report_texts {

VERDAN_EXPORT unsigned int Create();
VERDAN_EXPORT void Set(unsigned int handle, CString const& text);
// False (text unchanged) when the handle is not in use.
VERDAN_EXPORT bool Get(unsigned int handle, CString& text);
VERDAN_EXPORT void Remove(unsigned int handle);

// Writes "ReportTextStrings" with the two handles; false without a messages sea.
VERDAN_EXPORT bool Publish(unsigned int result, unsigned int defects);
// The two handles from "ReportTextStrings"; false when the entry is missing or not two numbers.
VERDAN_EXPORT bool Published(unsigned int& result, unsigned int& defects);

}  // namespace report_texts
