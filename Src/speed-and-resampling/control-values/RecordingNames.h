#pragma once
// File names of control-value recordings. The type, serial and bench parts come from the PLC:
// every part is cleaned to a plain file name before it is joined, so the file always lies
// directly inside the recording folder.

#include "speed-and-resampling/control-values/FueGroeContainer.h"

#include "platform/core/CString.h"
#include "speed-and-resampling/VarnockExport.h"

namespace varnock {

// One name part: separators, wildcards and control characters replaced; a part made only of
// dots (a folder reference) becomes dashes.
VARNOCK_EXPORT CString RecordingPart(CString part);
// The selected parts in bit order joined by "_", "X" without any, then ".wav"; the counter
// zero-padded to the digits of the maximum file count.
VARNOCK_EXPORT CString RecordingFileName(SRecordSettings const& settings);
// The name placed in the folder; empty when the folder is empty.
VARNOCK_EXPORT CString RecordingFilePath(SRecordSettings const& settings);
// A downsampling of 0 counts as 1; the rate of the recording for an input spacing in seconds.
VARNOCK_EXPORT unsigned RecordingDownsampling(SRecordSettings const& settings);
VARNOCK_EXPORT unsigned RecordingRate(float spacing, unsigned downsampling);

}  // namespace varnock
