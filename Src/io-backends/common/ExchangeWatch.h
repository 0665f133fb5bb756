#pragma once
// Tells the output window when a card's exchange starts failing and when it works again, once
// each: a dead card then stops the PLC link with a message instead of silently, and a card that
// fails every 25 ms does not flood the window. Main thread only.

#include "platform/core/CString.h"
#include "io-backends/common/IoBackendsExport.h"

class IOBACKENDS_EXPORT CExchangeWatch {
public:
    // The outcome of one cycle's exchange; `what` names the failing call and its result.
    void Result(bool ok, CString const& module, CString const& what);
    bool Failing() const { return m_failing; }

private:
    bool m_failing = false;
};
