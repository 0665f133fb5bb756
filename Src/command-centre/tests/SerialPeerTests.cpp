// The PLC as a Python script on a pseudo-terminal, behind the serial text port: a whole test run
// from the PLC's table, every reply checked by the script.

#include "CentreRig.h"
#include "DialectPeer.h"
#include "PlexoTestSupport.h"

#include "plc-port/serial/SerPortModule.h"

#include "Dunmere/Lake.h"

#include "evaluation/ReportTexts.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kSerialPeerPort = 11;

using pluvettest::SetUpSerialPeerPort;

TEST(PluvetSerialPeer, PlcTableThroughTheSerialPort) {
    plexotest::PtyPair pty(kSerialPeerPort);
    SetUpSerialPeerPort(kSerialPeerPort);
    {
        pluvettest::CentreRig rig(true, true, false, true);
        static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
        std::string const table =
            (std::filesystem::temp_directory_path() / ("pluvet-plc-" + std::to_string(getpid()) + ".txt")).string();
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
        EXPECT_TRUE(platform::testing::PumpUntil([&] { return !pluvettest::DoneLine(peer.Output()).empty(); }, 60s))
            << peer.Output();
        EXPECT_EQ(pluvettest::DoneLine(peer.Output()), "DONE 11 0") << peer.Output();
        std::filesystem::remove(table);
    }
}

// The PLC's report requests against a result shop with two known error entries and a report
// window's two texts; the replies are worked out by the script from the protocol's rules.
TEST(PluvetSerialPeer, ReportRequestsThroughTheSerialPort) {
    plexotest::PtyPair pty(kSerialPeerPort + 1);
    SetUpSerialPeerPort(kSerialPeerPort + 1);
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(pluvettest::TestData("REPORT.lake").c_str())));
    CQtParamInstance tables;
    ASSERT_TRUE(tables.ReadTablesFromCandidateLake());
    unsigned int const result = report_texts::Create();
    unsigned int const defects = report_texts::Create();
    report_texts::Set(result, L"Result:   n.OK  \r\nSeverity 2\r\n");
    report_texts::Set(defects, L"Defects:\r\n12 Level too high\r\n7 Peak too high\r\n");
    ASSERT_TRUE(report_texts::Publish(result, defects));
    {
        pluvettest::CentreRig rig(true, true, false, true);
        rig.shop.AddErrorEntry(QClavis(1, 1001, 2, 1, -1, 7), 12, 1.5f, 2.25f, 0.5f, 3.125f);
        rig.shop.AddErrorEntry(QClavis(2, 1002, 2, 1, -1, 7), 7, 4.0f, 3.0f, 1.0f, 0.25f);
        ASSERT_EQ(rig.shop.ErrorList().size(), 2u);
        plexotest::PythonPeer peer("report_peer.py", {std::to_string(pty.Master())});
        EXPECT_TRUE(platform::testing::PumpUntil([&] { return !pluvettest::DoneLine(peer.Output()).empty(); }, 90s))
            << peer.Output();
        std::string const done = pluvettest::DoneLine(peer.Output());
        EXPECT_EQ(done.substr(done.rfind(' ') + 1), "0") << peer.Output();
        EXPECT_EQ(peer.Output().find("MISMATCH"), std::string::npos) << peer.Output();
    }
    report_texts::Remove(result);
    report_texts::Remove(defects);
    CSeaBase::MessagesSea()->Delete(L"ReportTextStrings");
    tables.PurgeTables();
    CParameterLake::Lake().clear();
}

}  // namespace
