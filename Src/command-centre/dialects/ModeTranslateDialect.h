#pragma once
// CVyrDecoderPluginModeTranslate replaces the PLC's own test-step names by the database's names in
// the arguments of the test-step commands and never takes a line. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

class PLUVETENGINE_EXPORT CVyrDecoderPluginModeTranslate : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginModeTranslate)
public:
    CVyrDecoderPluginModeTranslate();
    // Never takes a line: -1 always.
    int DecodeCommand(CString const& command, CString const& arguments) override;
    int DecodeCommandInPlace(CString& command, CString& arguments) override;
};
