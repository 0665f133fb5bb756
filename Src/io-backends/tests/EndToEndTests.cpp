// The parallel PLC control through a fieldbus image: a PLC simulator in a second process plays
// the insert handshake on the simulated cifX card, the parallel objects of Pluvar turn it into
// the insert command, and the command centre's completion answers it.

#include "IoRig.h"

#include "module-framework/CommandNames.h"

#include <gtest/gtest.h>

namespace {

TEST(EndToEnd, InsertHandshakeOfTheParallelControlThroughTheCifxImage) {
    iotest::Rig rig;
    rig.Plug(simcard::Family::Cifx, 0, 64, 64);
    auto* centre = rig.tree.Add<iotest::CAcceptingCentre>(rig.tree.root, L"Centre", L"Centre");
    rig.tree.dispatcher.AddClient(mcAblaufsteuerKommando, centre,
                                  AsCommandHandler(&iotest::CAcceptingCentre::OnFlowControl), L"Centre", nullptr);
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 16, 4, iotest::InsertHandshakeImage());
    rig.Set(L"Image_CifStart", L"8 16");
    rig.Start();
    std::size_t completed = 0;
    std::string errors;
    int const exitCode = rig.RunSimPlc(
        "card cifx 0\n" + iotest::InsertHandshakeScript(),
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
