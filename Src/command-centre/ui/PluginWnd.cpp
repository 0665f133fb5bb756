/*
 * Maps a module to the plug-in window made for its class, by testing the module's dynamic type.
 */
#include "command-centre/ui/PluginWnd.h"

#include "command-centre/centre/ManualErrorCode.h"
#include "command-centre/dialects/RetypeDialect.h"
#include "command-centre/plugins/SerialPlugins.h"
#include "command-centre/plugins/SgwEgwPlugin.h"
#include "command-centre/plugins/TestKindPlugins.h"
#include "command-centre/ui/AutoSerialWnd.h"
#include "command-centre/ui/ManualErrorCodeWnd.h"
#include "command-centre/ui/RetypeWnd.h"
#include "command-centre/ui/SeverityTestKindWnd.h"
#include "command-centre/ui/SgwEgwPluginWnd.h"
#include "command-centre/ui/TestKindWnd.h"

// The tests run in order and the first match decides, so a class derived from another listed one
// would have to be tested before it. The caller owns the window, which refers to the module and
// must go first. A new window class needs a branch here; without one its module yields null.
std::unique_ptr<CDialectWnd> MakePluginWindow(CModule& module) {
    if (auto* manual = dynamic_cast<CManualErrorCode*>(&module))
        return std::make_unique<CManualErrorCodeWnd>(*manual);
    if (auto* shift = dynamic_cast<CCommandCenterPluginSgwEgw*>(&module))
        return std::make_unique<CSgwEgwPluginWnd>(*shift);
    if (auto* serial = dynamic_cast<CCommandCenterPluginAutoSerial*>(&module))
        return std::make_unique<CAutoSerialWnd>(*serial);
    if (auto* retype = dynamic_cast<CVyrDecoderPluginRetype*>(&module))
        return std::make_unique<CRetypeWnd>(*retype);
    if (auto* kinds = dynamic_cast<CCommandCenterPluginTestKindSelector*>(&module))
        return std::make_unique<CTestKindWnd>(*kinds);
    if (auto* severity = dynamic_cast<CCommandCenterPluginSeverityTestKind*>(&module))
        return std::make_unique<CSeverityTestKindWnd>(*severity);
    return nullptr;
}
