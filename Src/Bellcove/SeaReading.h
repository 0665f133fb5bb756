#pragma once
// Ending the reading of seas early: a program asked to end while its start-up still reads
// files (a huge or broken one) stops reading, so that it can end in order at once.

#include "Bellcove/BellcoveExport.h"

namespace sea_reading {

// From any thread: every sea read from now on, and the one being read, stops at its next line
// and counts as read incompletely (so it is never written back).
BELLCOVE_EXPORT void Abandon();
BELLCOVE_EXPORT bool Abandoned();

}  // namespace sea_reading
