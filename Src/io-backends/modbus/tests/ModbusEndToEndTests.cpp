// FieldorModbus against the Python PLC on 127.0.0.1: the insert handshake of the parallel PLC
// control through the cifX image, a text line and its reply through the port module, and a
// board whose server cannot start.

#include "IoRig.h"
#include "platform/testing/BuildPaths.h"

#include "io-backends/common/FieldbusPortModule.h"
#include "io-backends/modbus/ModbusCard.h"

#include "module-framework/CommandNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Drives the whole path: a PLC process writes registers over TCP, the image or port module picks
// them up in its regular call and passes them on as commands or text, and the outputs go back the
// same way. Each test makes its settings before rig.Start, since the board has to be served once
// that returns. RunPlc then asks the board's server for its port and puts the connect line before
// the script. The `cycle` function makes the regular calls while the script waits, and without
// them no output would change.
int RunPlc(iotest::Rig& rig, int board, std::string const& script, std::function<void()> const& cycle,
           std::string* errors) {
    modbuscard::Server* server = modbuscard::BoardServer(board);
    EXPECT_NE(server, nullptr) << "board " << board << " is not served";
    if (server == nullptr)
        return -1;
    return rig.RunPlc({"python3", platform::testing::TreePath(MODBUS_PLC)},
                      "connect 127.0.0.1 " + std::to_string(server->Port()) + "\n" + script, cycle, errors);
}

TEST(ModbusEndToEnd, InsertHandshakeOfTheParallelControlThroughTheModbusImage) {
    iotest::Rig rig;
    auto* centre = rig.tree.Add<iotest::CAcceptingCentre>(rig.tree.root, L"Centre", L"Centre");
    rig.tree.dispatcher.AddClient(mcAblaufsteuerKommando, centre,
                                  AsCommandHandler(&iotest::CAcceptingCentre::OnFlowControl), L"Centre", nullptr);
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 16, 4, iotest::InsertHandshakeImage());
    rig.Set(L"Image_CifStart", L"8 16");
    // Port 0 lets the system pick a free port, so the test needs no fixed one; RunPlc asks the
    // server which it became.
    rig.Set(L"ModbusCard0_Address", L"127.0.0.1 0");
    rig.Start();
    std::size_t completed = 0;
    std::string errors;
    int const exitCode = RunPlc(
        rig, 0, iotest::InsertHandshakeScript(),
        [&] {
            // The centre's call comes from within RegularCall. `completed` follows the number of
            // calls, so each insert is reported complete once and not again in every later cycle.
            image->RegularCall();
            if (centre->calls.size() > completed) {
                completed = centre->calls.size();
                rig.tree.dispatcher.ProcessCommand(mcInsertCandidateCompleted, 0, nullptr, nullptr);
            }
        },
        &errors);
    EXPECT_EQ(exitCode, 0) << errors;
    // A single entry shows that the start request led to one call, however many cycles ran
    // meanwhile.
    EXPECT_EQ(centre->calls, (std::vector<std::wstring>{L"1 GBX-200"}));
    // Taken out while the tree and its dispatcher still stand; rig.End follows.
    rig.tree.dispatcher.RemoveClient(static_cast<CCommandDispatcherClient const*>(centre));
    rig.End();
    EXPECT_EQ(modbuscard::BoardServer(0), nullptr) << "the server goes with the image";
}

// The exchange runs once a cycle and the insert's flow-control call within it: the busy bit the
// status object sets around the call must reach the PLC while the call lasts, and drop after it.
class CSlowCentre : public iotest::CAcceptingCentre {
public:
    // Sleeps on the calling thread, so RegularCall does not return for 400 ms. That leaves the
    // polling PLC time to see the busy bit; a very short call could begin and end between two
    // polls.
    long OnSlowFlowControl(unsigned long code, void const* data, wchar_t const* text, void const* context) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return OnFlowControl(code, data, text, context);
    }
};

TEST(ModbusEndToEnd, ThePlcSeesTheBusyBitWhileAFlowControlCallLasts) {
    iotest::Rig rig;
    auto* centre = rig.tree.Add<CSlowCentre>(rig.tree.root, L"Centre", L"Centre");
    rig.tree.dispatcher.AddClient(mcAblaufsteuerKommando, centre, AsCommandHandler(&CSlowCentre::OnSlowFlowControl),
                                  L"Centre", nullptr);
    std::vector<std::string> configuration = iotest::InsertHandshakeImage();
    // Adds the status object behind the first line of the image's configuration; the line appended
    // below maps its busy bit.
    configuration.insert(configuration.begin() + 1, "\tCParIoStatus Status Status 0");
    configuration.push_back("Status_Busy: Out_1#5");
    CBufferManager* image = rig.AddImage(L"CBufferManagerCifx", 16, 4, configuration);
    ASSERT_NE(image, nullptr);
    // The inputs start at byte 8 and the outputs at byte 16, so "bit 8 0" in the script is the
    // first input bit and "waitbit 16 5" watches Out_1#5.
    rig.Set(L"Image_CifStart", L"8 16");
    rig.Set(L"ModbusCard0_Address", L"127.0.0.1 0");
    rig.Start();
    std::string errors;
    // The text is written before the start bit, so it is complete when the start is seen. Waiting
    // for a clear busy bit first makes sure that the 1 seen later belongs to this call.
    int const exitCode = RunPlc(
        rig, 0,
        "text 11 8 \"GBX-200\"\n"
        "waitbit 16 5 0 5000\n"
        "bit 8 0 1\n"
        "waitbit 16 5 1 5000\n"   // busy during the call
        "waitbit 16 5 0 5000\n",  // and no more after it
        [&] { image->RegularCall(); }, &errors);
    EXPECT_EQ(exitCode, 0) << errors;
    EXPECT_EQ(centre->calls, (std::vector<std::wstring>{L"1 GBX-200"}));
    rig.tree.dispatcher.RemoveClient(static_cast<CCommandDispatcherClient const*>(centre));
    rig.End();
}

TEST(ModbusEndToEnd, TextLineAndReplyThroughThePortModule) {
    iotest::Rig rig;
    CFieldbusPortModule* port = rig.AddPort(L"CCifxPortModule");
    ASSERT_NE(port, nullptr);
    // These ranges match the script: the PLC writes its line at byte 0 and waits for the reply at
    // byte 100.
    rig.Set(L"Port-InputPars", L"0 80 0");
    rig.Set(L"Port-OutputPars", L"100 80 1");
    rig.Set(L"ModbusCard2_Address", L"127.0.0.1 0");
    rig.Set(L"Port-CifBoardNr", L"2");
    rig.Start();
    bool replied = false;
    std::string errors;
    int const exitCode = RunPlc(
        rig, 2,
        "text 0 80 \"START Caf\xc3\xa9\"\n"
        "waitctext 100 1 \"OK\" 5000\n",
        [&] {
            // The reply is sent once, and only after the line has reached the decoder, so the
            // PLC's wait proves the way in as well as the way out.
            port->RegularCall();
            if (!replied && !rig.tree.decoder->Lines().empty()) {
                replied = true;
                port->OnInputKabel(0, L"OK", nullptr, nullptr);
            }
        },
        &errors);
    EXPECT_EQ(exitCode, 0) << errors;
    // The script carries the accented letter as the two UTF-8 bytes C3 A9; it has to arrive as one
    // wide character.
    EXPECT_EQ(rig.tree.decoder->Lines(), (std::vector<std::wstring>{L"START Caf\u00e9"}));
}

TEST(ModbusEndToEnd, ABoardWhoseServerCannotStartIsReportedAndNotHeld) {
    iotest::Rig rig;
    rig.AddImage(L"CBufferManagerCifx", 16, 4);
    // 99999 is above 65535, so the settings are refused before a server is started.
    rig.Set(L"ModbusCard3_Address", L"127.0.0.1 99999");
    rig.Set(L"Image_CifBoard", L"3");
    rig.Start();
    EXPECT_EQ(modbuscard::BoardServer(3), nullptr);
    // The card names the cause and the image the consequence, each once; the count of 1 would
    // catch a report repeated on a retry.
    EXPECT_EQ(rig.Messages(L"CifxModbus: board 3: the port \"99999\" of ModbusCard3_Address").size(), 1u);
    EXPECT_EQ(rig.Boxes(), (std::vector<std::wstring>{L"CifDrvDigIo: Could not establish connection with Board Nr 3"}));
    EXPECT_EQ(rig.Messages(L"Image: Could not establish connection with Board Nr 3\n").size(), 1u);
}

}  // namespace
