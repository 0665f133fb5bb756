#pragma once
// CCommandCenterPluginRatio carries out flow-control code 13 "Ratio/Diff": "Ratio" and "Diff"
// start a ratio or a differential test, "Finished" ends it. Each drives the ratio-test state
// machine with two sequencer commands through the centre; at the final receipt of
// "RatioTestFinished" the test step current at that moment ends, its report is refreshed, and
// "CC-RatioTest-Rückruf" tells the dialect whether the ratio instruments found no error.
// Main thread.

#include "command-centre/centre/CommandCenterPlugin.h"

class PLUVETENGINE_EXPORT CCommandCenterPluginRatio : public CCommandCenterPlugin {
    DECLARE_DYNCREATE(CCommandCenterPluginRatio)
public:
    // The instruments of a ratio test.
    static constexpr int kRatioInstrument = 1050;
    static constexpr int kDiffInstrument = 1051;

    bool OnCommand(int code, void const* data, wchar_t const* text, long* result) override;
    bool OnFinalReceipt(CControlSequencerCommand const& command) override;
    bool OnFirstReceipt(CControlSequencerCommand const& command) override;
};
