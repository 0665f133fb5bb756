// The serial text port over a pseudo-terminal with a Python peer as the PLC: line assembly,
// answers with their framing and pace, the port's settings on the line and the command path.

#include "PlexoTestSupport.h"

#include "plc-port/serial/LineAssembler.h"
#include "plc-port/SerCmdTranslator.h"
#include "plc-port/serial/SerPortModule.h"

#include "Bellcove/SeaBase.h"

#include "module-framework/RawDataWires.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <regex>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpUntil;
using plexotest::Hex;

constexpr int kPort = 7;

// Gives each test a fresh pseudo-terminal as port 7 and a sea holding only the basic line
// settings. Further settings must be written before Start, which reads them while it opens the
// port.
class SerialTextPort : public ::testing::Test {
protected:
    SerialTextPort() : pty(kPort) {
        CResourceSea* application = CSeaBase::ApplicationSea();
        // A previous test's shutdown wrote its settings back (binary mode among them).
        std::vector<CString> written;
        // The names are collected first and deleted in a second loop, because deleting an entry
        // during the walk could invalidate the position the walk continues from. Only names that
        // begin with the port's prefix are taken.
        CString name;
        for (POSITION position = application->GetEntriesStartPosition(); position != nullptr;)
            if (application->GetNextEntry(name, position) != nullptr && name.Find(L"Port%") == 0)
                written.push_back(name);
        for (CString const& key : written)
            application->Delete(key);
        // Column 0 is the settings text, column 1 the port number that leads to the
        // pseudo-terminal, and column 2 the flow control, here none.
        application->LookupSetString(L"Port%ComSetting", L"9600,N,8,1", 0);
        application->LookupSetInt(L"Port%ComSetting", kPort, 1);
        application->LookupSetInt(L"Port%ComSetting", 0, 2);
    }
    CSerPortModule* Start() {
        port = tree.AddPortWithDecoder<CSerPortModule>(L"Port");
        tree.Start();
        return port;
    }

    // Runs the peer with its steps while the main thread pumps; the peer's JSON report.
    // `meanwhile` runs once the peer had time to start.
    std::string RunPeer(std::string const& steps, std::function<bool()> until = nullptr,
                        std::function<void()> meanwhile = nullptr) {
        plexotest::PythonPeer peer("serial_peer.py", {std::to_string(pty.Master()), std::to_string(pty.Slave()),
                                                      plexotest::StepsArgument(steps)});
        // Waits for READY but also stops when the peer has ended, so a script that fails at its
        // start does not use up the whole time.
        PumpUntil([&] { return peer.Output().find("READY\n") != std::string::npos || peer.Finished(); }, 20s);
        if (meanwhile)
            meanwhile();
        PumpUntil([&] { return peer.Finished() && (!until || until()); }, 20s);
        std::string const output = peer.Wait();
        // Cuts off the first line, the READY, and leaves the report. Without any line break find
        // returns npos, npos + 1 wraps to 0, and the whole output is returned, which helps to see
        // why a peer failed.
        return output.substr(std::min(output.size(), output.find('\n') + 1));
    }

    // Made first and gone last: the port's reading thread reports until the tree is gone.
    seatest::ReportRecorder reports;
    // Declared before the tree, so it is destroyed after it and the port's line stays valid until
    // the port has shut down.
    plexotest::PtyPair pty;
    plexotest::Tree tree;
    CSerPortModule* port = nullptr;
};

// Builds the peer's JSON steps with an "s" step behind each chunk, which sets the writes apart so
// that they can reach the port as separate reads. The last step has no comma behind it and closes
// the list: the chunk "A" becomes [["w","41"],["s",15],["s",1]].
std::string WriteSteps(std::vector<std::string> const& chunks) {
    std::string steps = "[";
    for (std::string const& chunk : chunks)
        steps += "[\"w\",\"" + Hex(chunk) + "\"],[\"s\",15],";
    steps += "[\"s\",1]]";
    return steps;
}

struct StreamCase {
    char const* name;
    std::vector<std::string> chunks;
    std::vector<std::wstring> lines;
};

// A completed line keeps its end character and gets one LF appended, so an LF end shows as two LFs
// and an ETX end as ETX and LF. A CR right before an LF or another CR counts as one end with it,
// even across two writes, and an end without text before it completes no line.
TEST_F(SerialTextPort, ByteStreamsFromThePeerBecomeLinesAtTheDecoder) {
    std::string const longLine(3000, 'L');
    std::vector<std::string> longChunks;
    for (std::size_t i = 0; i < longLine.size(); i += 100)
        longChunks.push_back(longLine.substr(i, 100));
    longChunks.push_back("\n");
    // The STX literal is split from "AB" because a hex escape takes in all hex digits that follow
    // it. The row with the NUL gives its length of 6, since a string made from the bare literal
    // would stop at the NUL.
    StreamCase const cases[] = {
        {"CR LF in one chunk", {"Insert: 123\r\n"}, {L"Insert: 123\r\n"}},
        {"CR LF split across writes", {"A\r", "\nB\n"}, {L"A\r\n", L"B\n\n"}},
        {"ETX ends, STX dropped",
         {"\x02"
          "AB\x03"},
         {L"AB\x03\n"}},
        {"two CRs make one end", {"X\r\r"}, {L"X\r\n"}},
        {"the third CR completes nothing", {"Y\r\r\r", "Z\r"}, {L"Y\r\n", L"Z\r\n"}},
        {"NUL dropped, rest of the chunk kept", {std::string("A\0B\rC\r", 6)}, {L"AB\r\n", L"C\r\n"}},
        {"a line over many writes", longChunks, {std::wstring(3000, L'L') + L"\n\n"}},
        {"text after the last end waits for the next chunk", {"Sta", "tus\r"}, {L"Status\r\n"}},
    };
    Start();
    // State 2 is the open port; the refusal tests below expect 1.
    ASSERT_EQ(port->State(), 2);
    // Every row ends in a line end, so the rows run one after another through one peer.
    std::vector<std::string> chunks;
    std::vector<std::wstring> all;
    for (StreamCase const& row : cases) {
        chunks.insert(chunks.end(), row.chunks.begin(), row.chunks.end());
        all.insert(all.end(), row.lines.begin(), row.lines.end());
    }
    // The peer may be done before the last line has reached the decoder, so the pump also waits
    // for the full count of lines.
    RunPeer(WriteSteps(chunks), [&] { return tree.decoder->Count() >= all.size(); });
    auto const lines = tree.decoder->Lines();
    // Must be an assertion that ends the test, because the loop below indexes the recorded lines
    // by the expected ones.
    ASSERT_EQ(lines.size(), all.size());
    std::size_t index = 0;
    for (StreamCase const& row : cases)
        for (std::wstring const& line : row.lines)
            EXPECT_EQ(lines[index++], line) << row.name;
    // The length is the number of characters of the line.
    EXPECT_EQ(tree.decoder->Lengths().front(), 13u);
}

TEST_F(SerialTextPort, LongRunsAndNoiseAreBoundedAndLoseNothingThatFits) {
    Start();
    std::string megabyte(1 << 20, 'x');
    std::string noise;
    // Since 7919 is odd, the expression runs through all 256 byte values, 16 times each in 4096
    // steps. The values 10, 13 and 3 would end a line and are replaced by 'n', so the noise is one
    // line up to the CR sent after it.
    for (int i = 0; i < 4096; ++i)
        noise +=
            static_cast<char>((i * 7919 + 13) % 256 == 10 || (i * 7919 + 13) % 256 == 13 || (i * 7919 + 13) % 256 == 3
                                  ? 'n'
                                  : (i * 7919 + 13) % 256);
    RunPeer(WriteSteps({megabyte, "\r", noise, "\r", "Ready\r"}), [&] { return tree.decoder->Count() >= 3; });
    auto const lines = tree.decoder->Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The run of 1048576 characters is cut at the limit and completed with an LF only. The rest of
    // the run and its CR produce no line of their own, which is why exactly three lines are
    // expected.
    EXPECT_EQ(lines[0], std::wstring(plexo::CLineAssembler::kMaxLine, L'x') + L"\n");
    EXPECT_LE(lines[1].size(), static_cast<std::size_t>(plexo::CLineAssembler::kMaxLine) + 1u);
    // An ordinary line after the cut run and the noise arrives whole, so neither leaves anything
    // behind in the assembler.
    EXPECT_EQ(lines[2], L"Ready\r\n");
    EXPECT_GE(reports.Containing(L"cut").size(), 1u);
}

TEST_F(SerialTextPort, AnswersLeaveWithOneCrLfAndTheLineSettingsAreOnTheSlave) {
    // Column 0 of this key switches the appended line end on; column 1, used in a later test,
    // switches the STX and ETX frame on.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Port%ComNewLine", 1, 0);
    Start();
    // The answers are given in `meanwhile`, when the peer is already running, so that it can note
    // the time of each chunk. The four endings CR LF, LF, CR and none must all leave as a single
    // CR LF.
    std::string const report = RunPeer("[[\"t\",0],[\"r\",900]]", nullptr, [&] {
        for (wchar_t const* answer : {L"Ok\r\n", L"Ok\n", L"Ok\r", L"Ok"})
            tree.decoder->Answer(answer);
    });
    EXPECT_NE(report.find("\"text\": \"9600,N,8,1\""), std::string::npos) << report;
    std::string received;
    std::vector<double> times;
    // Matches the pairs of time and hex bytes in the report, such as [12.5, "4f6b0d0a"], which is
    // "Ok" with CR LF. The settings text does not match, as it has no number in front.
    std::regex const chunk(R"(\[([0-9.]+), \"([0-9a-f]*)\"\])");
    for (std::sregex_iterator it(report.begin(), report.end(), chunk), end; it != end; ++it) {
        times.push_back(std::stod((*it)[1]));
        received += plexotest::Unhex((*it)[2]);
    }
    EXPECT_EQ(received, "Ok\r\nOk\r\nOk\r\nOk\r\n");
    // Four chunks for four answers: lines queued together still leave one by one. This also keeps
    // front and back below valid.
    ASSERT_EQ(times.size(), 4u);
    // One line per sender cycle of 50 ms: apart, and three cycles from first to last. The
    // bounds leave room for a late read of the peer on a busy machine.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 10.0) << "one line per sender cycle of 50 ms";
    // Three cycles of 50 ms are nominally 150 ms, so 100 leaves a third of that as room.
    EXPECT_GE(times.back() - times.front(), 100.0);
}

TEST_F(SerialTextPort, FramingAndTheCommandPathFollowTheSettings) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupSetInt(L"Port%ComNewLine", 1, 0);
    // With both settings on, the CR LF belongs inside the frame: STX, text, CR LF, ETX.
    application->LookupSetInt(L"Port%ComNewLine", 1, 1);
    Start();
    tree.decoder->Answer(L"Result: OK");
    EXPECT_EQ(pty.ReadMaster(300), "\x02Result: OK\r\n\x03");

    std::wstring const text = L"Measure";
    // The last argument names the port the command is meant for, and only the port of that name
    // sends the text. The command takes the same path as an answer, so it gets the same line end
    // and frame.
    tree.dispatcher.ProcessCommand(L"SendToSerialPort", 0, text.c_str(), L"Other");
    EXPECT_EQ(pty.ReadMaster(200), "") << "addressed to another port";
    tree.dispatcher.ProcessCommand(L"SendToSerialPort", 0, text.c_str(), L"Port");
    EXPECT_EQ(pty.ReadMaster(300), "\x02Measure\r\n\x03");

    // Both flags are looked at for each answer, so changing them on the open port takes effect
    // with the next one.
    port->m_appendNewline = 0;
    port->m_stxEtx = 0;
    tree.decoder->Answer(L"raw");
    EXPECT_EQ(pty.ReadMaster(300), "raw");
    tree.decoder->Answer(L"");
    EXPECT_EQ(pty.ReadMaster(150), "") << "an empty answer is ignored";
}

TEST_F(SerialTextPort, TestPageAndPseudoReceiveReachTheDecoder) {
    Start();
    port->TestPage().TypeText() = L"Gear 7";
    // Insert puts "Insert: " before the typed text, while Fixed passes its text as it is. Both
    // lines show the two LFs of a line that ended in LF.
    port->TestPage().Insert();
    port->TestPage().Fixed(L"Measure: 1");
    // The lines reach the decoder only while the main thread pumps, so they cannot be checked
    // directly after the calls.
    ASSERT_TRUE(PumpUntil([&] { return tree.decoder->Count() == 2; }));
    EXPECT_EQ(tree.decoder->Lines(), (std::vector<std::wstring>{L"Insert: Gear 7\n\n", L"Measure: 1\n\n"}));
    port->TestPage().Text(0) = L"Status";
    // Out goes the other way, to the PLC. The CR LF appears without a ComNewLine entry, so
    // appending it is the default.
    port->TestPage().Out(0);
    EXPECT_EQ(pty.ReadMaster(300), "Status\r\n");
}

TEST_F(SerialTextPort, SettingsRoundTripThroughTheApplicationSea) {
    Start();
    port->m_settings = L"19200,E,7,2";
    port->m_port = 3;
    port->m_monitor = 1;
    // The page counts its texts from 0 and the sea from 1, so Text(6) is stored as TestText7.
    port->TestPage().Text(6) = L"Seven";
    // The argument 2 makes the call write the settings. The columns come out as settings text,
    // port number and flow control, and texts that were not touched are written with their
    // defaults.
    port->LookupParams(2);
    CResourceSea* application = CSeaBase::ApplicationSea();
    CString line;
    application->GetLine(L"Port%ComSetting", line);
    EXPECT_EQ(std::wstring(line.GetString()), L"19200,E,7,2 3 0");
    EXPECT_EQ(application->LookupGetString(L"Port%TestText7", 0, L""), CString(L"Seven"));
    EXPECT_EQ(application->LookupGetString(L"Port%TestText3", 0, L""), CString(L"Report: Codes"));
}

TEST_F(SerialTextPort, AnUnopenablePortIsReportedAndAnswersAreDropped) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Port%ComSetting", 99, 1);
    // SerialPortDevices maps port numbers to device paths. Port 99 gets a path that does not
    // exist, so the number is known but opening it fails.
    CSeaBase::ApplicationSea()->AddListLine(L"SerialPortDevices", L"99 /nonexistent/tty");
    Start();
    EXPECT_EQ(port->State(), 1);
    EXPECT_FALSE(reports.Containing(L"Illegal comport! Nr. 99").empty());
    EXPECT_FALSE(reports.Containing(L"This comport can not be opened").empty());
}

TEST_F(SerialTextPort, OneAndAHalfStopBitsAreRefusedWithAMessage) {
    // This port's settings text spells the value out as 1.5, where the worker port's test uses 0.
    // The port stays in state 1.
    CSeaBase::ApplicationSea()->LookupSetString(L"Port%ComSetting", L"9600,N,8,1.5", 0);
    Start();
    EXPECT_EQ(port->State(), 1);
    EXPECT_FALSE(reports.Containing(L"1.5 stop bits are not supported").empty());
}

struct AssemblyCase {
    char const* name;
    std::vector<std::wstring> chunks;
    std::vector<std::wstring> lines;
    std::vector<std::wstring> hex;
};

// The hex list mixes two sources in the order they occur: the hex text passed with each completed
// line, and then what Feed returns for the characters left open, empty here because each chunk
// ends in a line end.
TEST(LineAssembler, CompletesLinesAndShowsTheirCharacters) {
    // In "split pair" the first line is complete at its CR, so the LF that arrives with the next
    // chunk is dropped from the text but shown at the start of the next hex line. The characters
    // STX and NUL also show in the hex although the lines lose them.
    AssemblyCase const cases[] = {
        {"insert", {L"Insert: 123\r\n"}, {L"Insert: 123\r\n"}, {L"49 6E 73 65 72 74 3A sp 31 32 33 cr lf ", L""}},
        {"split pair", {L"A\r", L"\nB\n"}, {L"A\r\n", L"B\n\n"}, {L"41 cr ", L"", L"lf 42 lf ", L""}},
        {"stx etx", {std::wstring(L"\x02") + L"AB\x03"}, {L"AB\x03\n"}, {L"STX41 42 ETX", L""}},
        {"nul", {std::wstring(L"A\0B\r", 4)}, {L"AB\r\n"}, {L"41 NUL42 cr ", L""}},
    };
    for (AssemblyCase const& row : cases) {
        std::vector<std::wstring> lines;
        std::vector<std::wstring> hex;
        plexo::CLineAssembler assembler(
            [&](CString const& line, CString const& hexLine) {
                // Taken with its length, so that a zero inside a line would show up as a
                // difference instead of ending the copy.
                lines.emplace_back(line.GetString(), static_cast<std::size_t>(line.GetLength()));
                hex.emplace_back(hexLine.GetString());
            },
            [] {});
        for (std::wstring const& chunk : row.chunks)
            hex.emplace_back(assembler.Feed(chunk.data(), static_cast<int>(chunk.size())).GetString());
        EXPECT_EQ(lines, row.lines) << row.name;
        EXPECT_EQ(hex, row.hex) << row.name;
    }
}

// Each 'A' takes three characters, "41 ", so 600 of them would need 1800. The text stops at 1023,
// which is 341 whole entries. The chunk has no line end, so Feed itself returns the text.
TEST(LineAssembler, HexLineStopsAt1023Characters) {
    plexo::CLineAssembler assembler([](CString const&, CString const&) {}, [] {});
    std::wstring const chunk(600, L'A');
    CString const hex = assembler.Feed(chunk.data(), static_cast<int>(chunk.size()));
    EXPECT_EQ(hex.GetLength(), 1023);
}

}  // namespace

namespace {

TEST_F(SerialTextPort, BinaryTransferSendsBytesAndKeepsWhatArrivesForTheReads) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Port%ComBinary", 1, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Port%ComMonitor", 1, 0);
    Start();
    // The mode was read during Start, so removing the key does not change the running port.
    CSeaBase::ApplicationSea()->Delete(L"Port%ComBinary");
    ASSERT_EQ(port->State(), 2);
    // A port in binary mode has the binary container only; the text container stays null, so code
    // using either must know the mode.
    ASSERT_NE(port->BinaryContainer(), nullptr);
    EXPECT_EQ(port->Container(), nullptr);
    // Put together from pieces because "\x02A" in one literal would be read as the single
    // character 0x2A.
    std::wstring const answer = std::wstring(1, L'\x02') + L"A" + std::wstring(1, L'\x03');
    tree.decoder->Answer(answer.c_str());
    EXPECT_EQ(pty.ReadMaster(200), "\x02"
                                   "A\x03");
    // The monitor counts the bytes and shows control characters as their hex value in brackets.
    EXPECT_EQ(reports.Containing(L"Serial Out: 3 Bytes: ($02)A($03)").size(), 1u);

    CBinSerPortContainer* binary = port->BinaryContainer();
    // Sets how long a read waits for missing bytes, in milliseconds. The check below asks for 90
    // of the 100 to allow for timer tolerance.
    binary->PrepareForGetBytes(100);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(::write(pty.Master(), "\x0a\x01\x02", 3), 3);
    auto const start = std::chrono::steady_clock::now();
    // A read that times out returns 0 and consumes nothing: the three bytes stay, and with the
    // fourth the next read delivers 10, 1, 2, 3.
    EXPECT_EQ(binary->GetBytes(&bytes, 4), 0) << "three bytes of four";
    EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
    ASSERT_EQ(::write(pty.Master(), "\x03", 1), 1);
    EXPECT_EQ(binary->GetBytes(&bytes, 4), 1);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{10, 1, 2, 3}));
    // A read takes the bytes it asks for; the ones behind them stay for the next read.
    ASSERT_EQ(::write(pty.Master(), "\x04\x05\x06\x07\x08", 5), 5);
    EXPECT_EQ(binary->GetBytes(&bytes, 2), 1);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 5}));
    uint8_t byte = 0;
    EXPECT_EQ(binary->GetSingleByte(&byte), 1);
    EXPECT_EQ(byte, 6);
    EXPECT_EQ(binary->GetBytes(&bytes, 2), 1);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 8}));
    // By now the reads of 2, 1 and 2 bytes have emptied the five that were sent, and the attempt
    // reports 0 on an empty buffer.
    EXPECT_EQ(binary->AttemptGetSingleByte(&byte), 0);
    // Received bytes are shown in hex without a leading zero, so the first one, 10, appears as
    // "a".
    EXPECT_FALSE(reports.Containing(L"Recv: a ").empty());
    EXPECT_EQ(tree.decoder->Count(), 0u) << "received bytes are not forwarded";
    CSeaBase::ApplicationSea()->Delete(L"Port%ComMonitor");
}

// The translator's commands reach the PLC byte for byte, the zeros up to the command length
// and the closing zero included, also a command of zeros only.
TEST_F(SerialTextPort, BinaryTransferSendsTheTranslatorsCommandsWhole) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Port%ComBinary", 1, 0);
    plexotest::OpenDictionary({"CmdLen: 4", "DecToSps: {", "\tW2 x002Z 9", "\tQuiet $- 0", "} \t;-- DecToSps"});
    // Adds the port without the fixture's Start, because the translator and its wires must be in
    // the tree before the tree is started.
    port = tree.AddPortWithDecoder<CSerPortModule>(L"Port");
    auto* translator = tree.Add<CSerCmdTranslator>(tree.root, L"Translator", L"Translator");
    tree.Add<CModuleInputWire>(*translator, L"InputSps", L"FromPlc");
    tree.Add<CModuleInputWire>(*translator, L"InputDec", L"FromDecoder");
    // Sharing the display name "Answers" with the port's input wire sends the translator's
    // commands straight to the port.
    tree.Add<CModuleOutputWire>(*translator, L"OutputSps", L"Answers");
    tree.Add<CModuleOutputWire>(*translator, L"OutputDec", L"ToDecoder");
    tree.Start();
    CSeaBase::ApplicationSea()->Delete(L"Port%ComBinary");
    ASSERT_NE(port->BinaryContainer(), nullptr);
    // Called directly, without a wire in front. The length is 0, so the line is taken from the
    // text argument.
    translator->OnInputDec(0, L"W2 1000", nullptr, nullptr);
    // The string is built with its length because it contains zeros. 1000 is 3 * 256 + 232, hence
    // 03 e8 after the command 09, then one zero up to the command length of 4 and the closing
    // zero.
    EXPECT_EQ(Hex(pty.ReadMaster(200)), Hex(std::string("\x09\x03\xe8\x00\x00", 5)));
    translator->OnInputDec(0, L"Quiet", nullptr, nullptr);
    EXPECT_EQ(Hex(pty.ReadMaster(200)), Hex(std::string(5, '\0')));
}

}  // namespace
