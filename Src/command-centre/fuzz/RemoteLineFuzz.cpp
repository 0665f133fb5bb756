// The remote control decoder on any line from its port: unknown names are refused, known ones
// reach the centre one at a time, and nothing is left running.
#include "../tests/DecoderRig.h"

#include "command-centre/decoders/VyrDecoderRemoteControl.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <string>

namespace {

struct RemoteFuzzRig {
    RemoteFuzzRig() {
        static CSeaBase base;
        base.InitMemoryOnly();
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        dispatcher.AddClient(mcAblaufsteuerKommando, &centre, AsCommandHandler(&pluvettest::StubCentre::OnCommand),
                             L"stub", nullptr);
        remote = pluvettest::AddModule<CVyrDecoderRemoteControl>(root, L"Rc", L"Rc");
    }
    CCommandDispatcher dispatcher;
    CModule root;
    pluvettest::StubCentre centre;
    CVyrDecoderRemoteControl* remote = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16 * 1024)
        return 0;
    static RemoteFuzzRig rig;
    std::wstring line;
    for (size_t i = 0; i < size; ++i)
        line += static_cast<wchar_t>(data[i]);
    rig.centre.calls.clear();
    rig.remote->OnCommandInput(0, nullptr, line.c_str(), nullptr);
    FUZZ_CHECK(rig.centre.calls.size() <= 1);
    FUZZ_CHECK(!rig.remote->Busy());
    FUZZ_CHECK(rig.remote->Waiting() == 0);
    for (pluvettest::FlowCall const& call : rig.centre.calls)
        FUZZ_CHECK(call.text.size() <= static_cast<size_t>(CVyrDecoderRemoteControl::kLineLimit));
    return 0;
}
