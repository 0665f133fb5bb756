#pragma once
// The base of the windows of the command-centre plug-ins, the retype dialect and the manual error
// code. Each shows its module's values when opened and hands them back on "OK" and "Apply". Main
// thread.

#include "command-centre/ui/DialectWnd.h"

#include "command-centre/PluvetUiExport.h"

#include <memory>

class CModule;

// Opened again, the window shows its module's current values.
class PLUVETUI_EXPORT CPluginWnd : public CDialectWnd {
public:
    using CDialectWnd::CDialectWnd;

protected:
    void OnReopen() override { Refresh(); }
};

// The window of the module's class; null for a class without one.
std::unique_ptr<CDialectWnd> MakePluginWindow(CModule& module);
