// The serial port on a worker thread over a pseudo-terminal: settings taken over from the serial
// text port's key, lines assembled on the reading thread, answers with one CR LF, and the
// refused and failing cases.

#include "PlexoTestSupport.h"

#include "plc-port/serial/SerPortMfcModule.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::testing::Eventually;
using platform::testing::PumpUntil;
using plexotest::Hex;

constexpr int kWorkerPort = 3;

// The application sea is shared by the tests of the process, so the constructor removes both keys
// the port may take its settings from, and each test starts with only what it writes itself. The
// pseudo-terminal is declared before the tree and therefore goes after it, so the line still
// exists while the port shuts down.
class WorkerSerialPort : public ::testing::Test {
protected:
    WorkerSerialPort() : pty(kWorkerPort) {
        CResourceSea* application = CSeaBase::ApplicationSea();
        for (wchar_t const* key : {L"Mfc-Params", L"Mfc%ComSetting"})
            application->Delete(key);
    }

    CSerPortMfcModule* Start() {
        port = tree.AddPortWithDecoder<CSerPortMfcModule>(L"Mfc");
        tree.Start();
        return port;
    }

    // Hands both descriptors of the pair to the peer and works in phases: wait for READY, run
    // `meanwhile`, then wait for the peer's end and for `until`. The results of the pumps are not
    // passed on, so a test has to check afterwards that what it waited for really came.
    std::string RunPeer(std::string const& steps, std::function<bool()> until = nullptr,
                        std::function<void()> meanwhile = nullptr) {
        plexotest::PythonPeer peer("serial_peer.py", {std::to_string(pty.Master()), std::to_string(pty.Slave()),
                                                      plexotest::StepsArgument(steps)});
        // The check for a finished peer ends the wait at once when the script stops before it
        // printed READY.
        PumpUntil([&] { return peer.Output().find("READY\n") != std::string::npos || peer.Finished(); }, 20s);
        if (meanwhile)
            meanwhile();
        // The peer's end alone is not enough, since bytes it wrote may still be on their way
        // through the port; `until` covers that stretch.
        PumpUntil([&] { return peer.Finished() && (!until || until()); }, 20s);
        return peer.Wait();
    }

    plexotest::PtyPair pty;
    plexotest::Tree tree;
    CSerPortMfcModule* port = nullptr;
};

TEST_F(WorkerSerialPort, TheTextPortsSettingBecomesTheParamsAndOpensTheLine) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    // The key holds three columns: the settings text, the port number and the flow control. The
    // settings must be in the sea before Start, which reads them and opens the line.
    application->LookupSetString(L"Mfc%ComSetting", L"19200,E,7,2", 0);
    application->LookupSetInt(L"Mfc%ComSetting", kWorkerPort, 1);
    application->LookupSetInt(L"Mfc%ComSetting", 2, 2);
    Start();
    EXPECT_EQ(port->PortNumber(), 3u);
    EXPECT_EQ(port->BaudRate(), 19200u);
    EXPECT_EQ(port->Parity(), 2u);
    EXPECT_EQ(port->ByteSize(), 7u);
    EXPECT_EQ(port->StopBits(), 2u);
    EXPECT_EQ(port->FlowControl(), 2u);
    ASSERT_TRUE(port->Connected());
    std::string const report = RunPeer(R"([["t", 0]])");
    // A pseudo-terminal keeps eight data bits without parity whatever is asked (the kernel's
    // pty driver forces them): the rate and the stop bits show on the line.
    EXPECT_NE(report.find("\"text\": \"19200,N,8,2\""), std::string::npos) << report;

    // Writing stores the settings under the port's own key as plain numbers, the parity E as 2.
    // The 7 in column 4 is the byte size, the same column the line assembly test below fills with
    // 8.
    port->Lookup(lookup::write);
    CString line;
    application->GetLine(L"Mfc-Params", line);
    EXPECT_EQ(std::wstring(line.GetString()), L"3 19200 2 2 7 2");
}

TEST_F(WorkerSerialPort, TheFirstReadCreatesTheTestTextsWithTheirDefaults) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    // The texts are numbered from 1 to 7 in the sea. In the format string "%%" stands for one
    // percent sign, so the first key is "Mfc%TestText1".
    for (int i = 1; i <= 7; ++i) {
        CString key;
        key.Format(L"Mfc%%TestText%d", i);
        application->Delete(key);
    }
    application->Delete(L"Mfc%TestTextTypeMode");
    Start();
    EXPECT_NE(application->FindEntry(L"Mfc%TestText1"), nullptr);
    // The fallback "-" differs from the expected default, so a key that was not created fails
    // here.
    EXPECT_EQ(std::wstring(application->LookupGetString(L"Mfc%TestText3", 0, L"-").GetString()), L"Report: Codes");
    EXPECT_EQ(std::wstring(application->LookupGetString(L"Mfc%TestText5", 0, L"-").GetString()), L"Result:");
    EXPECT_NE(application->FindEntry(L"Mfc%TestText7"), nullptr);
    EXPECT_NE(application->FindEntry(L"Mfc%TestTextTypeMode"), nullptr);
}

// Sets the port's own key column by column instead of the text port's key. The first line is cut
// in two by the peer to show that the port joins the pieces, and the second is 250 characters long
// and ends in a lone CR, which still arrives as CR LF.
TEST_F(WorkerSerialPort, LinesAreAssembledOnTheReadingThread) {
    CSeaBase::ApplicationSea()->LookupSetString(L"Mfc-Params", L"3", 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Mfc-Params", 9600, 1);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Mfc-Params", 0, 2);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Mfc-Params", 1, 3);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Mfc-Params", 8, 4);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Mfc-Params", 1, 5);
    Start();
    ASSERT_TRUE(port->Connected());
    std::string const longLine(250, 'q');
    RunPeer("[[\"w\",\"" + Hex("Inse") + "\"],[\"s\",30],[\"w\",\"" + Hex("rt: 1\r\n") + "\"],[\"w\",\"" +
                Hex(longLine + "\r") + "\"]]",
            [&] { return tree.decoder->Count() >= 2; });
    // RunPeer does not tell whether the lines came in time, and the checks below index the first
    // entry, so the count is asserted here.
    ASSERT_TRUE(Eventually([&] { return tree.decoder->Count() >= 2; }));
    EXPECT_EQ(tree.decoder->Lines(), (std::vector<std::wstring>{L"Insert: 1\r\n", std::wstring(250, L'q') + L"\r\n"}));
    // "Insert: 1" with CR LF is 11 characters, 12 with the zero, at two bytes each.
    EXPECT_EQ(tree.decoder->Lengths()[0], 24u) << "bytes with the terminating zero";
    // The decoder is called on the port's own thread, which is why the recorder guards its lists
    // with a lock and hands out copies.
    EXPECT_NE(tree.decoder->Threads()[0], std::this_thread::get_id());
}

TEST_F(WorkerSerialPort, AnswersGetOneCrLfUnlessTheLineFeedFlagIsOff) {
    CSeaBase::ApplicationSea()->LookupSetString(L"Mfc%ComSetting", L"9600,N,8,1", 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Mfc%ComSetting", kWorkerPort, 1);
    Start();
    ASSERT_TRUE(port->Connected());
    // An answer that already ends in CR LF gets no second one, and "Next" gets the missing one.
    // The flag is read for each answer, so clearing it on the running port leaves "Raw" as it is.
    tree.decoder->Answer(L"Done\r\n");
    tree.decoder->Answer(L"Next");
    port->m_lienfeed = false;
    tree.decoder->Answer(L"Raw");
    EXPECT_EQ(pty.ReadMaster(300), "Done\r\nNext\r\nRaw");
}

TEST_F(WorkerSerialPort, TestPageInFeedsTheDecoderAndAlwaysMonitors) {
    seatest::ReportRecorder reports;
    CSeaBase::ApplicationSea()->LookupSetString(L"Mfc%ComSetting", L"9600,N,8,1", 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Mfc%ComSetting", kWorkerPort, 1);
    Start();
    // The line is at the decoder as soon as Fixed returns, with one LF appended and no pumping
    // needed. The report with the arrow appears although no monitor setting was made.
    port->TestPage().Fixed(L"Reset:");
    EXPECT_EQ(tree.decoder->Lines(), std::vector<std::wstring>{L"Reset:\n"});
    EXPECT_EQ(reports.Containing(L"(\u2192o) Reset:\n").size(), 1u);
}

// In the settings text a stop value of 0 stands for one and a half stop bits. The refusal gives
// two reports, one naming the port and one the reason, and the recorder must exist before Start to
// catch them.
TEST_F(WorkerSerialPort, OneAndAHalfStopBitsAndMissingPortsAreReported) {
    seatest::ReportRecorder reports;
    CSeaBase::ApplicationSea()->LookupSetString(L"Mfc%ComSetting", L"9600,N,8,0", 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Mfc%ComSetting", kWorkerPort, 1);
    Start();
    EXPECT_FALSE(port->Connected());
    EXPECT_EQ(reports.Containing(L"Illegal comport! Nr. 3").size(), 1u);
    EXPECT_EQ(reports.Containing(L"1.5 stop bits are not supported").size(), 1u);
    tree.decoder->Answer(L"lost");
    EXPECT_EQ(pty.ReadMaster(100), "") << "answers are dropped while not connected";
}

TEST(SerPortMfcParams, SettingsTextsConvertBothWays) {
    CString text;
    // The numbers go in as baud, parity, stop bits, size, but the text has the size before the
    // stop bits. A parity without a letter, such as 9, leaves its field empty.
    CSerPortMfcModule::MscommParamsFromMfc(text, 19200, 2, 2, 7);
    EXPECT_EQ(text, CString(L"19200,E,7,2"));
    CSerPortMfcModule::MscommParamsFromMfc(text, 9600, 9, 1, 8);
    EXPECT_EQ(text, CString(L"9600,,8,1"));
    unsigned int baud = 0, parity = 9, stop = 0, size = 0;
    CSerPortMfcModule::MfcParamsFromMscomm(L"4800,S,5,0", baud, parity, stop, size);
    EXPECT_EQ(baud, 4800u);
    EXPECT_EQ(parity, 4u);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(stop, 0u);
    // Parity and size still hold 4 and 5 from the call before, so the zeros show that an unknown
    // letter and a missing field overwrite the old values instead of keeping them.
    CSerPortMfcModule::MfcParamsFromMscomm(L"1200,x", baud, parity, stop, size);
    EXPECT_EQ(parity, 0u);
    EXPECT_EQ(size, 0u);
}

}  // namespace
