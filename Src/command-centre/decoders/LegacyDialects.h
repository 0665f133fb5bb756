#pragma once
// Two small dialects of the line decoder. CVyrDecoderPluginQuarn understands the older Quarn
// commands: "AskSerial", "<C>Report", the names that begin with "<A>", and a "Serial" line whose
// line end was lost before a following "Mode:". CVyrDecoderPluginPhysMode lets the PLC set the
// physical mode and turns "Mode" commands into physical-mode changes. Both answer the same in
// either reply style. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

class PLUVETENGINE_EXPORT CVyrDecoderPluginQuarn : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginQuarn)
public:
    CVyrDecoderPluginQuarn();
    void Create(CString const& name, CModule* parent) override;
    CString const& InfoText() const override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

private:
    mutable CString m_info;
};

class PLUVETENGINE_EXPORT CVyrDecoderPluginPhysMode : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginPhysMode)
public:
    // The text sent with the physical-mode change is cut to this many characters.
    static constexpr int kTextLimit = 99;

    CVyrDecoderPluginPhysMode();
    void Create(CString const& name, CModule* parent) override;
    CString const& InfoText() const override;
    int DecodeCommand(CString const& command, CString const& arguments) override;

private:
    mutable CString m_info;
};
