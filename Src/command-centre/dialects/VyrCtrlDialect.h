#pragma once
// CVyrDecoderPluginVyrCtrl passes texts to the four remote-control channels of the result shop's
// library and copies the acquisition box's serial into the test object's serial. Main thread.

#include "command-centre/decoders/VyrDecoderPlugin.h"

class PLUVETENGINE_EXPORT CVyrDecoderPluginVyrCtrl : public CVyrDecoderPlugin {
    DECLARE_DYNCREATE(CVyrDecoderPluginVyrCtrl)
public:
    CVyrDecoderPluginVyrCtrl();
    int DecodeCommand(CString const& command, CString const& arguments) override;
};
