#pragma once
// Two dialects that change the parameter tables of the type in hand. CVyrDecoderPluginTriggerCtrl:
// "SetTriggerParams" sets start, end, step and signal of a trigger interval of a test step, for
// the triggers "<module>-AllowedTriggers" lists; "ExtCmd:ErrcodeList2" reads or clears the result
// shop's error codes for the PLC. CVyrDecoderPluginSensorConfig: "SetSensorConfiguration" selects
// a sensor configuration, of those "<module>-AllowedConfigurations" lists, which rewrites the
// signal-dispatch table of the next inserted type. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

#include "module-framework/CommandDispatcher.h"

class PLUVETENGINE_EXPORT CVyrDecoderPluginTriggerCtrl : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginTriggerCtrl)
public:
    CVyrDecoderPluginTriggerCtrl();
    int DecodeCommand(CString const& command, CString const& arguments) override;
    CQtParamInstance& Tables() { return ParamInstance(); }

private:
    int SetTriggerParams(CString const& arguments);
    int ExtCmd(CString const& arguments);
};

class PLUVETENGINE_EXPORT CVyrDecoderPluginSensorConfig : public CVyrDecoderPlugin, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CVyrDecoderPluginSensorConfig)
public:
    CVyrDecoderPluginSensorConfig();
    ~CVyrDecoderPluginSensorConfig() override;
    void Create(CString const& name, CModule* parent) override;
    // The table dump on the output window, then the information box.
    void OnPopupDialog() override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    long OnModifyCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnRemoveCandidate(unsigned long, void const*, wchar_t const*, void const*);
    long OnSetSensorConfig(unsigned long, void const*, wchar_t const* text, void const*);

    CString const& Selected() const { return m_selected; }
    CQtParamInstance& Tables() { return ParamInstance(); }

private:
    CString m_selected;
};
