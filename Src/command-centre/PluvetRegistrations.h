#pragma once
// The plug-in's module classes by registration name, in the order they are registered: every
// name a module-tree line may give, with the class it yields (five classes have a second name).
// Loading the plug-in registers each name whose class is in the process; adding a class to the
// plug-in means adding its line here.

namespace pluvet {

struct Registration {
    wchar_t const* name;
    char const* className;
};

inline constexpr Registration kRegistrations[] = {
    {L"CAutoModeController", "CAutoModeController"},
    {L"CBarcodeScannerDecoder", "CBarcodeScannerDecoder"},
    {L"CCommandCenter", "CCommandCenter"},
    {L"CCommandCentre", "CCommandCenter"},
    {L"CCommandCenterPluginRetype", "CCommandCenterPluginRetype"},
    {L"CCommandCenterPluginRatio", "CCommandCenterPluginRatio"},
    {L"CCommandCenterPluginSgwEgw", "CCommandCenterPluginSgwEgw"},
    {L"CCommandCenterPluginSgwEgw2", "CCommandCenterPluginSgwEgwModeIds"},
    {L"CCommandCenterPluginSgwEgwModeIds", "CCommandCenterPluginSgwEgwModeIds"},
    {L"CCommandCenterPluginAutoSerial", "CCommandCenterPluginAutoSerial"},
    {L"CCommandCenterPluginTestKindSelector", "CCommandCenterPluginTestKindSelector"},
    {L"CCommandCenterPluginSeverityTestKind", "CCommandCenterPluginSeverityTestKind"},
    {L"CCommandCenterPluginExtErrorJZ", "CCommandCenterPluginExtErrorJZ"},
    {L"CCommandCenterPluginOstigaMot", "CCommandCenterPluginOstigaMot"},
    {L"CCommandCenterPluginAddDate2Serial", "CCommandCenterPluginAddDate2Serial"},
    {L"CControlSequencer", "CControlSequencer"},
    {L"CEnterSerialModDlg", "CEnterSerialModDlg"},
    {L"CExtResultString", "CExtResultString"},
    {L"CManualErrorCode", "CManualErrorCode"},
    {L"CPlaybackDecoder", "CPlaybackDecoder"},
    {L"CSystemStateInjector", "CSystemStateInjector"},
    {L"CVyrDecoder", "CVyrDecoder"},
    {L"CVyrDecoderPluginQuarn", "CVyrDecoderPluginQuarn"},
    {L"CVyrDecoderPluginPhysMode", "CVyrDecoderPluginPhysMode"},
    {L"CVyrDecoderPluginUbersee", "CVyrDecoderPluginUbersee"},
    {L"CVyrDecoderPluginRatio", "CVyrDecoderPluginUbersee"},
    {L"CVyrDecoderPluginSgwEgw", "CVyrDecoderPluginSgwEgw"},
    {L"CVyrDecoderPluginTervan", "CVyrDecoderPluginTervan"},
    {L"CVyrDecoderPluginGetValues", "CVyrDecoderPluginGetValues"},
    {L"CVyrDecoderPluginOmnivar", "CVyrDecoderPluginGetValues"},
    {L"CVyrDecoderPluginSpeicherStrategie", "CVyrDecoderPluginSpeicherStrategie"},
    {L"CVyrDecoderPluginDummyCommands", "CVyrDecoderPluginDummyCommands"},
    {L"CVyrDecoderPluginExtError", "CVyrDecoderPluginExtError"},
    {L"CVyrDecoderPluginRetype", "CVyrDecoderPluginRetype"},
    {L"CVyrDecoderPluginBrisgo", "CVyrDecoderPluginTriggerCtrl"},
    {L"CVyrDecoderPluginTriggerCtrl", "CVyrDecoderPluginTriggerCtrl"},
    {L"CVyrDecoderPluginSensorConfig", "CVyrDecoderPluginSensorConfig"},
    {L"CVyrDecoderPluginQLT", "CVyrDecoderPluginQLT"},
    {L"CVyrDecoderPluginVyrCtrl", "CVyrDecoderPluginVyrCtrl"},
    {L"CVyrDecoderPluginModeTranslate", "CVyrDecoderPluginModeTranslate"},
    {L"CVyrDecoderRemoteControl", "CVyrDecoderRemoteControl"},
    {L"CTypeAbrollDecoderModule", "CTypeAbrollDecoderModule"},
    {L"CTypeDecoderModule", "CTypeDecoderModule"},
    {L"CTypeIdCntDecoderModule", "CTypeIdCntDecoderModule"},
    {L"CTypeIdDecoderKelmar", "CTypeIdDecoderKelmar"},
    {L"CTypeIdDecoderModule", "CTypeIdDecoderModule"},
    {L"CTypeShaftDecoderModule", "CTypeShaftDecoderModule"},
    {L"CTypeAbroll2DecoderModule", "CTypeAbroll2DecoderModule"},
    {L"CWheelsDecoder", "CWheelsDecoder"},
};

}  // namespace pluvet
