#pragma once
// The parameters of one resampling job in one test step as the job window shows them: eleven
// rows of label and text, the first with the icon of the resampling type.

#include "platform/core/CString.h"

#include <vector>
#include "speed-and-resampling/VarnockExport.h"

struct VARNOCK_EXPORT ResampJobRow {
    CString label;
    CString value;
};

// Without a definition of (job, mode): no rows. fs the base sampling rate in Hz, maxRatio the
// filter's largest downsampling ratio; icon gets 2 speed-synchronous, 3 angle-synchronous, 1
// fixed frequency.
VARNOCK_EXPORT std::vector<ResampJobRow> ResampJobRows(int job, int mode, float fs, float maxRatio, bool showIds,
                                                       int& icon);
