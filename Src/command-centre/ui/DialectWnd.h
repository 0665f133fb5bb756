#pragma once
// The base of the windows of the bench dialects, the small drivers and the plug-ins, and the
// factory that makes each module's window. Each window is modeless and belongs to its module.
// Main thread.

#include "command-centre/ui/PluvetModelessWnd.h"

#include "command-centre/PluvetUiExport.h"

#include <memory>

class CModule;
class CVyrDecoder;
class CDecoderCommandTester;

// A module's window that shows the module's state anew when asked.
class PLUVETUI_EXPORT CDialectWnd : public CPluvetModelessWnd {
public:
    using CPluvetModelessWnd::CPluvetModelessWnd;
    virtual void Refresh() {}
    // The module's last reply changed.
    virtual void ReplyChanged() { Refresh(); }
};

// The window made for a module, open or not; null when none was made.
PLUVETUI_EXPORT CDialectWnd* DialectWindow(CModule& module);
PLUVETUI_EXPORT CDecoderCommandTester* CommandTesterWindow(CVyrDecoder& decoder);
// Makes the window of the module's class; null for a class without one.
std::unique_ptr<CDialectWnd> MakeDialectWindow(CModule& module);
