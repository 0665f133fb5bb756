// The plug-in's start-up and end, and its module classes, creatable by class name from any
// configuration.

#include "command-centre/centre/CommandCenter.h"
#include "command-centre/decoders/LegacyDialects.h"
#include "command-centre/drivers/BarcodeScannerDecoder.h"
#include "command-centre/drivers/PlaybackDecoder.h"
#include "command-centre/decoders/VyrDecoder.h"
#include "command-centre/decoders/VyrDecoderRemoteControl.h"
#include "command-centre/decoders/WheelsDecoder.h"
#include "command-centre/sequencing/AutoModeController.h"
#include "command-centre/sequencing/ControlSequencer.h"
#include "command-centre/sequencing/SystemStateInjector.h"
#include "command-centre/type-decoders/KelmarDecoder.h"
#include "command-centre/type-decoders/TypeDecoders.h"
#include "command-centre/type-decoders/WheelDecoders.h"
#include "command-centre/ui/PluvetUiDll.h"
#include "command-centre/plugins/ExtErrorPlugin.h"
#include "command-centre/plugins/RatioPlugin.h"
#include "command-centre/plugins/RetypePlugin.h"
#include "command-centre/plugins/SerialPlugins.h"
#include "command-centre/plugins/SgwEgwPlugin.h"
#include "command-centre/plugins/TestKindPlugins.h"
#include "command-centre/dialects/RetypeDialect.h"
#include "command-centre/dialects/ShiftTestDialects.h"
#include "command-centre/ui/ManualErrorCode.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE PluvetDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the plug-in's resources and classes are found.
const platform::ExtensionLibrary g_pluvetLifetime(PluvetDLL, L"PLUVET.DLL Initializing!\n",
                                                  L"PLUVET.DLL Terminating!\n");

// The window library comes with the plug-in: referring to its record keeps it among the
// libraries the plug-in loads, and loading it fills the window hook.
[[gnu::used]] AFX_EXTENSION_MODULE const* const g_pluvetWindowLibrary = &PluvetUiDLL;

CModuleRegister g_commandCenter(RUNTIME_CLASS(CCommandCenter), L"CCommandCenter");
CModuleRegister g_commandCentre(RUNTIME_CLASS(CCommandCenter), L"CCommandCentre");
CModuleRegister g_autoModeController(RUNTIME_CLASS(CAutoModeController), L"CAutoModeController");
CModuleRegister g_barcodeScannerDecoder(RUNTIME_CLASS(CBarcodeScannerDecoder), L"CBarcodeScannerDecoder");
CModuleRegister g_playbackDecoder(RUNTIME_CLASS(CPlaybackDecoder), L"CPlaybackDecoder");
CModuleRegister g_typeDecoder(RUNTIME_CLASS(CTypeDecoderModule), L"CTypeDecoderModule");
CModuleRegister g_typeIdDecoder(RUNTIME_CLASS(CTypeIdDecoderModule), L"CTypeIdDecoderModule");
CModuleRegister g_typeIdCntDecoder(RUNTIME_CLASS(CTypeIdCntDecoderModule), L"CTypeIdCntDecoderModule");
CModuleRegister g_typeAbrollDecoder(RUNTIME_CLASS(CTypeAbrollDecoderModule), L"CTypeAbrollDecoderModule");
CModuleRegister g_typeShaftDecoder(RUNTIME_CLASS(CTypeShaftDecoderModule), L"CTypeShaftDecoderModule");
CModuleRegister g_typeAbroll2Decoder(RUNTIME_CLASS(CTypeAbroll2DecoderModule), L"CTypeAbroll2DecoderModule");
CModuleRegister g_typeIdDecoderKelmar(RUNTIME_CLASS(CTypeIdDecoderKelmar), L"CTypeIdDecoderKelmar");
CModuleRegister g_controlSequencer(RUNTIME_CLASS(CControlSequencer), L"CControlSequencer");
CModuleRegister g_systemStateInjector(RUNTIME_CLASS(CSystemStateInjector), L"CSystemStateInjector");
CModuleRegister g_vyrDecoder(RUNTIME_CLASS(CVyrDecoder), L"CVyrDecoder");
CModuleRegister g_vyrDecoderRemoteControl(RUNTIME_CLASS(CVyrDecoderRemoteControl), L"CVyrDecoderRemoteControl");
CModuleRegister g_wheelsDecoder(RUNTIME_CLASS(CWheelsDecoder), L"CWheelsDecoder");
CModuleRegister g_vyrDecoderPluginQuarn(RUNTIME_CLASS(CVyrDecoderPluginQuarn), L"CVyrDecoderPluginQuarn");
CModuleRegister g_vyrDecoderPluginPhysMode(RUNTIME_CLASS(CVyrDecoderPluginPhysMode), L"CVyrDecoderPluginPhysMode");
CModuleRegister g_cCommandCenterPluginRatio(RUNTIME_CLASS(CCommandCenterPluginRatio), L"CCommandCenterPluginRatio");
CModuleRegister g_cCommandCenterPluginSgwEgw(RUNTIME_CLASS(CCommandCenterPluginSgwEgw), L"CCommandCenterPluginSgwEgw");
CModuleRegister g_cCommandCenterPluginSgwEgwModeIds(RUNTIME_CLASS(CCommandCenterPluginSgwEgwModeIds),
                                                    L"CCommandCenterPluginSgwEgwModeIds");
CModuleRegister g_cCommandCenterPluginSgwEgw2(RUNTIME_CLASS(CCommandCenterPluginSgwEgwModeIds),
                                              L"CCommandCenterPluginSgwEgw2");
CModuleRegister g_cVyrDecoderPluginUbersee(RUNTIME_CLASS(CVyrDecoderPluginUbersee), L"CVyrDecoderPluginUbersee");
CModuleRegister g_cVyrDecoderPluginRatio(RUNTIME_CLASS(CVyrDecoderPluginUbersee), L"CVyrDecoderPluginRatio");
CModuleRegister g_cVyrDecoderPluginSgwEgw(RUNTIME_CLASS(CVyrDecoderPluginSgwEgw), L"CVyrDecoderPluginSgwEgw");
CModuleRegister g_cCommandCenterPluginRetype(RUNTIME_CLASS(CCommandCenterPluginRetype), L"CCommandCenterPluginRetype");
CModuleRegister g_cVyrDecoderPluginRetype(RUNTIME_CLASS(CVyrDecoderPluginRetype), L"CVyrDecoderPluginRetype");
CModuleRegister g_cCommandCenterPluginAutoSerial(RUNTIME_CLASS(CCommandCenterPluginAutoSerial),
                                                 L"CCommandCenterPluginAutoSerial");
CModuleRegister g_cCommandCenterPluginAddDate2Serial(RUNTIME_CLASS(CCommandCenterPluginAddDate2Serial),
                                                     L"CCommandCenterPluginAddDate2Serial");
CModuleRegister g_cCommandCenterPluginOstigaMot(RUNTIME_CLASS(CCommandCenterPluginOstigaMot),
                                                L"CCommandCenterPluginOstigaMot");
CModuleRegister g_cCommandCenterPluginTestKindSelector(RUNTIME_CLASS(CCommandCenterPluginTestKindSelector),
                                                       L"CCommandCenterPluginTestKindSelector");
CModuleRegister g_cCommandCenterPluginSeverityTestKind(RUNTIME_CLASS(CCommandCenterPluginSeverityTestKind),
                                                       L"CCommandCenterPluginSeverityTestKind");
CModuleRegister g_cCommandCenterPluginExtErrorJZ(RUNTIME_CLASS(CCommandCenterPluginExtErrorJZ),
                                                 L"CCommandCenterPluginExtErrorJZ");
CModuleRegister g_manualErrorCode(RUNTIME_CLASS(CManualErrorCode), L"CManualErrorCode");

}  // namespace
