#pragma once
// The hook through which the window library (IoBackendsUi) opens the text port's settings
// dialog. IoBackendsUi registers its implementation when it loads; without one, a call that
// would open a window reports on the output window and does nothing. Main thread only.

#include "io-backends/common/IoBackendsExport.h"

class CFieldbusPortModule;

namespace iobackends {

class IOBACKENDS_EXPORT IoBackendsWindows {
public:
    virtual ~IoBackendsWindows() = default;

    // Shows the port's settings dialog, or brings it forward; false when it could not be made.
    virtual bool OpenPortDialog(CFieldbusPortModule& module) = 0;
    // Destroys the port's dialog when one was made.
    virtual void ClosePortDialog(CFieldbusPortModule& module) = 0;
};

// Registers the implementation (null removes it).
IOBACKENDS_EXPORT void RegisterIoBackendsWindows(IoBackendsWindows* windows);
IOBACKENDS_EXPORT IoBackendsWindows* GetIoBackendsWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
IOBACKENDS_EXPORT IoBackendsWindows* IoBackendsWindowsOrReport(wchar_t const* what);

}  // namespace iobackends
