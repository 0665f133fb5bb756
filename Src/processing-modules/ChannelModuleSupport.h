#pragma once
// What the channel modules share: the check that a module's name fits its settings keys, and the
// dialog line that names a received quantity.

#include "processing-modules/TessilTextIds.h"
#include "platform/core/CString.h"

#include "Sibrant/Clavis.h"

#include "processing-modules/TessilExport.h"

namespace tessil {

// Settings keys are built in a buffer of 80 characters: a name up to `longest` characters fits.
// A longer name is reported once (through `reported`) and its settings are neither read nor
// written.
TESSIL_EXPORT bool SettingsNameFits(CString const& name, int longest, bool& reported);

// "%04u  location [id] / channel [id] / signal [id]" when the ids are shown in dialogs, else
// "%04u  [instrument / ]location / channel / signal" followed by `tail`.
TESSIL_EXPORT CString ReceivedSourceLine(unsigned count, CClavis const& key, bool instrument,
                                         wchar_t const* tail = L"");

}  // namespace tessil
