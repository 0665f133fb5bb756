// The parallel PLC control through a fieldbus image: a PLC simulator in a second process plays
// the insert handshake on the simulated cifX card, the parallel objects of Pluvar turn it into
// the insert command, and the command centre's completion answers it.

#include "IoRig.h"

#include "module-framework/CommandNames.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the command centre: takes the flow-control commands and accepts them (pending).
class CAcceptingCentre : public CModule, public CCommandDispatcherClient {
public:
    long OnFlowControl(unsigned long code, void const*, wchar_t const* text, void const*) {
        calls.emplace_back(std::to_wstring(code) + L" " + (text != nullptr ? text : L""));
        return 1;
    }
    std::vector<std::wstring> calls;
};

TEST(EndToEnd, InsertHandshakeOfTheParallelControlThroughTheCifxImage) {
    iotest::Rig rig;
    rig.Plug(simcard::Family::Cifx, 0, 64, 64);
    auto* centre = rig.tree.Add<CAcceptingCentre>(rig.tree.root, L"Centre", L"Centre");
    rig.tree.dispatcher.AddClient(mcAblaufsteuerKommando, centre, AsCommandHandler(&CAcceptingCentre::OnFlowControl),
                                  L"Centre", nullptr);
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 16, 4,
                                         {"Image_IoModules: {",
                                          "\tCCmdModule Cmd Cmd 0",
                                          "\tCCandidateControl Cand Cand 0",
                                          "\tCDataString Type Type 0",
                                          "\tCDataInteger Res Res 0",
                                          "} \t;-- Image_IoModules",
                                          "Cmd_Commands: {",
                                          "\tInsert In_1#0 1 1 Ack Out_2#0 1",
                                          "} \t;-- Cmd_Commands",
                                          "Cand_Parameter: {",
                                          "\tTYPE Type",
                                          "\tINSERTRES Res",
                                          "} \t;-- Cand_Parameter",
                                          "Type_Params: Area",
                                          "Res_Params: {",
                                          "\tOut_3#0",
                                          "} \t;-- Res_Params",
                                          "Image_Identifier: {",
                                          "\t4 -8 Area",
                                          "} \t;-- Image_Identifier"});
    rig.Set(L"Image_CifStart", L"8 16");
    rig.Start();
    std::size_t completed = 0;
    std::string errors;
    int const exitCode = rig.RunSimPlc(
        "card cifx 0\n"
        "text 11 8 \"GBX-200\"\n"
        "bit 8 0 1\n"
        "waitbit 17 0 1 5000\n"  // completed: the response bit
        "waitbit 18 0 1 10\n"    // and the insert result
        "bit 8 0 0\n"
        "waitbit 17 0 0 5000\n",  // released: the response bit drops
        [&] {
            image->RegularCall();
            if (centre->calls.size() > completed) {
                completed = centre->calls.size();
                rig.tree.dispatcher.ProcessCommand(mcInsertCandidateCompleted, 0, nullptr, nullptr);
            }
        },
        &errors);
    EXPECT_EQ(exitCode, 0) << errors;
    EXPECT_EQ(centre->calls, (std::vector<std::wstring>{L"1 GBX-200"}));
    rig.tree.dispatcher.RemoveClient(static_cast<CCommandDispatcherClient const*>(centre));
}

}  // namespace
