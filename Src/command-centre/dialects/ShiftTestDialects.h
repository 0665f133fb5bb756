#pragma once
// Two dialects that let the PLC drive special tests through the command centre's plug-ins.
// CVyrDecoderPluginUbersee starts and ends ratio and speed-differential tests (flow-control
// code 13) and reads the measured ratio of a test step; the verdict of a finished test comes back
// through "CC-RatioTest-Rückruf". CVyrDecoderPluginSgwEgw announces gear shifts (code 14) and
// the shifting section; the verdict of a shift comes back through "CC-SGW-EGW-Rückruf".
// Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

#include "module-framework/CommandDispatcher.h"

class PLUVETENGINE_EXPORT CVyrDecoderPluginUbersee : public CVyrDecoderPlugin, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CVyrDecoderPluginUbersee)
public:
    static constexpr int kRatioInstrument = 1050;

    CVyrDecoderPluginUbersee();
    void Create(CString const& name, CModule* parent) override;
    CString const& InfoText() const override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    long OnRatioTestDone(unsigned long number, void const* data, wchar_t const* text, void const* userData);

private:
    int ReplyRatio(CString const& mode, bool inverse);
    long FlowControl(unsigned long code, void const* data, wchar_t const* text);

    mutable CString m_info;
};

class PLUVETENGINE_EXPORT CVyrDecoderPluginSgwEgw : public CVyrDecoderPlugin, public CCommandDispatcherClient {
    DECLARE_DYNCREATE(CVyrDecoderPluginSgwEgw)
public:
    CVyrDecoderPluginSgwEgw();
    void Create(CString const& name, CModule* parent) override;
    CString const& InfoText() const override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

    long OnShiftJudged(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    bool ShiftStarted() const { return m_shiftStarted; }

private:
    long FlowControl(unsigned long code, void const* data, wchar_t const* text);
    bool Quarn() const;

    bool m_shiftStarted = false;
    mutable CString m_info;
};
