// The recording module of the main program's tests.

#include "FlowRecorder.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/LifeCycleClient.h"

#include "Bellcove/PrWin.h"

namespace flowtest {

// The list is built on the first call, so it is ready whatever the order in which static objects
// of other source files start. It grows until a caller clears it through the reference.
std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

std::map<std::wstring, long>& Answers() {
    static std::map<std::wstring, long> answers;
    return answers;
}

// Returns copies in order of arrival, so later calls do not change a result already taken.
std::vector<Call> CallsOf(const wchar_t* command) {
    std::vector<Call> selected;
    for (const Call& call : Calls())
        if (call.command == command)
            selected.push_back(call);
    return selected;
}

}  // namespace flowtest

class CFlowRecorder : public CSpecialModeClient {
    DECLARE_DYNCREATE(CFlowRecorder)
public:
    // The command's own text is passed as user data, which is how the one handler knows what it
    // was called for. The pointers must stay valid while the client is registered. Without a
    // dispatcher nothing is registered.
    void Create(CString const& name, CModule* parent) override {
        CSpecialModeClient::Create(name, parent);
        static const wchar_t* const kCommands[] = {mcAblaufsteuerKommando,    L"WavPlayerRemoteControl",
                                                   L"ReloadArchiveFile",      L"ExtErrorRemoteControl",
                                                   mcParamDbInterfaceRecache, mcProject,
                                                   mcDisplayLanguageChanged};
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            for (const wchar_t* command : kCommands)
                dispatcher->AddClient(command, this, AsCommandHandler(&CFlowRecorder::OnCommand), L"recorder",
                                      const_cast<wchar_t*>(command));
    }
    // Records codes 4 and 6 alone, with 0 in place of the data, but hands every call on to the
    // base class.
    long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* userData) override {
        if (code == 4 || code == 6)
            flowtest::Calls().push_back({mcSetSpecialMode, code, 0, text ? text : L""});
        if (text && CString(text) == L"$Shutdown")
            PrWin::Output(PrWin::CatInternal, PrWin::StyleStandard, L"Recorder shuts down\n");
        return CSpecialModeClient::OnSpecialMode(code, data, text, userData);
    }
    long OnCommand(unsigned long number, void const* data, wchar_t const* text, void const* userData) {
        const std::wstring command = static_cast<const wchar_t*>(userData);
        flowtest::Calls().push_back({command, number, reinterpret_cast<intptr_t>(data), text ? text : L""});
        // find is used because operator[] would insert a 0 for an unknown command and change later
        // answers from 1 to 0.
        const auto answer = flowtest::Answers().find(command);
        return answer == flowtest::Answers().end() ? 1 : answer->second;
    }
};
IMPLEMENT_DYNCREATE(CFlowRecorder, CSpecialModeClient)

namespace {
CModuleRegister g_flowRecorder(RUNTIME_CLASS(CFlowRecorder), flowtest::kClass);
}  // namespace
