// The PLC as a Python script on a pseudo-terminal, behind the serial text port: a whole test run
// from the PLC's table, every reply checked by the script.

#include "CentreRig.h"
#include "PlexoTestSupport.h"

#include "plc-port/serial/SerPortModule.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kSerialPeerPort = 11;

TEST(PluvetSerialPeer, PlcTableThroughTheSerialPort) {
    plexotest::PtyPair pty(kSerialPeerPort);
    CResourceSea* application = CSeaBase::ApplicationSea();
    for (wchar_t const* key : {L"Port%ComSetting", L"Port%ComNewLine", L"Port%ComMonitor"})
        application->Delete(key);
    application->LookupSetString(L"Port%ComSetting", L"9600,N,8,1", 0);
    application->LookupSetInt(L"Port%ComSetting", kSerialPeerPort, 1);
    application->LookupSetInt(L"Port%ComSetting", 0, 2);
    application->LookupSetInt(L"Port%ComNewLine", 1, 0);
    {
        pluvettest::CentreRig rig(true, true, false, true);
        static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
        std::string const table = (std::filesystem::temp_directory_path() /
                                   ("pluvet-plc-" + std::to_string(getpid()) + ".txt"))
                                      .string();
        std::ofstream(table) << "Status\t1\n"
                                "Insert:GBX-200|SN4711|P7|2\t1\n"
                                "Mode:Run1\t1\n"
                                "Measure:On\t1\n"
                                "Measure:Off\t1\n"
                                "Mode:$Nil\t1\n"
                                "Result\t1\n"
                                "EndOfTest\t1\n"
                                "Remove\t1\n"
                                "status\t?\n"
                                "Ping:done\tdone\n";
        auto* serial = static_cast<CSerPortModule*>(rig.root.FindModuleByName(L"Port"));
        ASSERT_NE(serial, nullptr);
        ASSERT_EQ(serial->State(), 2) << "the port is open";
        // The peer inherits the master side.
        plexotest::PythonPeer peer("plc_peer.py", {std::to_string(pty.Master()), table});
        EXPECT_TRUE(platform::testing::PumpUntil([&] { return peer.Output().find("DONE") != std::string::npos; }, 60s))
            << peer.Output();
        EXPECT_NE(peer.Output().find("DONE 11 0"), std::string::npos) << peer.Output();
        std::filesystem::remove(table);
    }
}

}  // namespace
