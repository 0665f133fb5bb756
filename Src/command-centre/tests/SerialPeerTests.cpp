// The PLC as a Python script on a pseudo-terminal, behind the serial text port and behind the
// port read on a thread of its own: a whole test run from the PLC's table, every reply checked
// by the script.

#include "CentreRig.h"
#include "DialectPeer.h"
#include "PlexoTestSupport.h"

#include "plc-port/serial/SerPortMfcModule.h"
#include "plc-port/serial/SerPortModule.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Dunmere/Lake.h"

#include "evaluation/ReportTexts.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Thread.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kSerialPeerPort = 11;

using pluvettest::SetUpSerialPeerPort;

// The PLC's table of a whole test run: each line and the reply it expects.
char const* const kPlcTable = "Status\t1\n"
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

// Runs the table through the peer on the master side while the main thread pumps; its closing line.
std::string RunPlcTable(plexotest::PtyPair const& pty) {
    std::string const table =
        (std::filesystem::temp_directory_path() / ("pluvet-plc-" + std::to_string(getpid()) + ".txt")).string();
    std::ofstream(table) << kPlcTable;
    // The peer inherits the master side.
    plexotest::PythonPeer peer("plc_peer.py", {std::to_string(pty.Master()), table});
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return !pluvettest::DoneLine(peer.Output()).empty(); }, 60s))
        << peer.Output();
    std::filesystem::remove(table);
    std::string const done = pluvettest::DoneLine(peer.Output());
    return done == "DONE 11 0" ? done : peer.Output();
}

TEST(PluvetSerialPeer, PlcTableThroughTheSerialPort) {
    plexotest::PtyPair pty(kSerialPeerPort);
    SetUpSerialPeerPort(kSerialPeerPort);
    {
        pluvettest::CentreRig rig(true, true, false, true);
        static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
        auto* serial = static_cast<CSerPortModule*>(rig.root.FindModuleByName(L"Port"));
        ASSERT_NE(serial, nullptr);
        ASSERT_EQ(serial->State(), 2) << "the port is open";
        EXPECT_EQ(RunPlcTable(pty), "DONE 11 0");
    }
}

// Notes on which thread every flow-control command reaches the centre.
class FlowThreads : public CCommandDispatcherClient {
public:
    long OnFlow(unsigned long, void const*, wchar_t const*, void const*) {
        std::lock_guard<std::mutex> lock(m_lock);
        (platform::IsMainThread() ? main : other) += 1;
        return 0;
    }
    int Main() {
        std::lock_guard<std::mutex> lock(m_lock);
        return main;
    }
    int Other() {
        std::lock_guard<std::mutex> lock(m_lock);
        return other;
    }

private:
    std::mutex m_lock;
    int main = 0;
    int other = 0;
};

// The port that reads on a thread of its own: the centre still runs on the main thread.
TEST(PluvetSerialPeer, PlcTableThroughThePortOnAWorkerThread) {
    constexpr int kWorkerPort = kSerialPeerPort + 2;
    plexotest::PtyPair pty(kWorkerPort);
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"Mfc-Params");
    application->LookupSetString(L"Mfc%ComSetting", L"9600,N,8,1", 0);
    application->LookupSetInt(L"Mfc%ComSetting", kWorkerPort, 1);
    application->LookupSetInt(L"Mfc%ComSetting", 0, 2);
    FlowThreads threads;
    {
        pluvettest::CentreRig rig(true, true, false, false, [&](pluvettest::CentreRig& r) {
            r.dispatcher.AddClient(mcAblaufsteuerKommando, &threads, AsCommandHandler(&FlowThreads::OnFlow), L"threads",
                                   nullptr);
            // The port stub's lines wire leaves the decoder to the worker-thread port alone.
            POSITION position = nullptr;
            r.port->SubModules()
                .FindNextModule(position, L"Out", CModuleOutputWire::GetThisClass())
                ->SetUserIfName(L"Unused");
            auto* serial = r.Add<CSerPortMfcModule>(r.root, L"Mfc", L"Mfc");
            r.Add<CModuleOutputWire>(*serial, L"Output", L"Lines");
            r.Add<CModuleInputWire>(*serial, L"Input", L"Replies");
        });
        static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
        auto* serial = static_cast<CSerPortMfcModule*>(rig.root.FindModuleByName(L"Mfc"));
        ASSERT_NE(serial, nullptr);
        ASSERT_TRUE(serial->Connected());
        EXPECT_EQ(RunPlcTable(pty), "DONE 11 0");
        EXPECT_GE(threads.Main(), 9);
        EXPECT_EQ(threads.Other(), 0) << "flow-control commands on the port's reading thread";
    }
    for (wchar_t const* key : {L"Mfc-Params", L"Mfc%ComSetting"})
        application->Delete(key);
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
