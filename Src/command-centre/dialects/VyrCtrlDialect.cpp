#include "command-centre/dialects/VyrCtrlDialect.h"

#include "evaluation/RemoteControl.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CVyrDecoderPluginVyrCtrl, CVyrDecoderPlugin)

namespace {

struct ChannelCommand {
    wchar_t const* name;
    bool (*action)(wchar_t const* text);
};

ChannelCommand const kChannelCommands[] = {
    {L"SetVyr", [](wchar_t const* text) { return CRemoteControl<0>::Object().Message(text); }},
    {L"SetCalib", [](wchar_t const* text) { return CRemoteControl<1>::Object().Message(text); }},
    {L"CtrlCalib", [](wchar_t const* text) { return CRemoteControl<2>::Object().Message(text); }},
    {L"ApplyCalib", [](wchar_t const* text) { return CRemoteControl<3>::Object().Message(text); }},
    {L"SerialFromVyr",
     [](wchar_t const*) {
         CResourceSea* messages = CSeaBase::MessagesSea();
         CString const serial =
             messages != nullptr ? messages->LookupGetString(mcVyrSystemSerial, 0, CString()) : CString();
         McSetSerial(serial);
         return true;
     }},
};

}  // namespace

CVyrDecoderPluginVyrCtrl::CVyrDecoderPluginVyrCtrl() {
    CString description;
    for (ChannelCommand const& command : kChannelCommands)
        description += CString(command.name) + L"\n";
    SetDescription(description);
}

int CVyrDecoderPluginVyrCtrl::DecodeCommand(CString const& command, CString const& arguments) {
    for (ChannelCommand const& entry : kChannelCommands) {
        if (command != entry.name)
            continue;
        int const result = entry.action(arguments) ? 1 : 0;
        ReplyNumber(result);
        return result;
    }
    return -1;
}
