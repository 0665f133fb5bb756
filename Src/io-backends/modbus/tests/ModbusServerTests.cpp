// The cifX card as a Modbus/TCP server against an independent PLC in Python (written from the
// Modbus application protocol): the register mapping of both areas, exceptions for requests
// beyond the areas, malformed frames, the peer list; the board's settings.

#include "IoRig.h"
#include "platform/testing/BuildPaths.h"

#include "io-backends/modbus/ModbusCard.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <sys/time.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using modbuscard::Server;
using modbuscard::Settings;

// Runs servers inside the test process and looks at them from both ends: the card's end through
// Areas, ReadCard and LinkLost, the PLC's end through a Python script or a plain socket. Scripted
// tests run the script to its end and then compare what the card side holds. ConnectTo and Ask
// serve the tests that must keep a connection open, let it fall silent or hold several at once.
// Reports and lost links come with a delay, so tests wait for them with a limit instead of reading
// at once. A failed start gives null here, so callers assert the pointer before using it.
std::unique_ptr<Server> StartServer(Settings const& settings = Settings{}) {
    std::string reason;
    std::unique_ptr<Server> server = Server::Start(settings, &reason);
    EXPECT_NE(server, nullptr) << reason;
    return server;
}

// Runs the Python PLC on the script; its exit code, standard error in `errors`.
int RunPlc(
    iotest::Rig& rig, std::string const& script, std::string* errors, std::function<void()> cycle = [] {}) {
    return rig.RunPlc({"python3", platform::testing::TreePath(MODBUS_PLC)}, script, cycle, errors);
}

// The port is taken from the running server, so the script finds it whichever port the server got.
std::string Connect(Server const& server) { return "connect 127.0.0.1 " + std::to_string(server.Port()) + "\n"; }

// Looks at the input area directly and so tells nothing about the link; CardBytes is the way that
// also gives the lost flag.
std::string InputBytes(Server& server, uint32_t offset, uint32_t length) {
    std::string bytes(length, '\0');
    EXPECT_TRUE(server.Areas().ReadInput(offset, length, reinterpret_cast<uint8_t*>(bytes.data())));
    return bytes;
}

TEST(ModbusServer, HoldingRegistersAreTheInputAreaAndInputRegistersTheOutputAreaHighByteFirst) {
    iotest::Rig rig;
    auto server = StartServer();
    ASSERT_NE(server, nullptr);
    uint8_t const output[] = {0x01, 0x02, 0x00, 0xA1, 0xB2, 0xC3};
    ASSERT_TRUE(server->Areas().WriteOutput(0, sizeof output, output));
    // One byte at 4095 is the low half of the last register, 2047. Writing it alone shows that the
    // card side is not bound to whole registers.
    uint8_t const last[] = {0x7E};
    ASSERT_TRUE(server->Areas().WriteOutput(modbuscard::kAreaBytes - 1, 1, last));
    std::string errors;
    // "set 5 ff10" starts in the low half of register 2 and ends in the high half of register 3.
    // The readback from byte 4 gives 00 FF 10 00, so the other halves of both registers kept their
    // zeros.
    int const code = RunPlc(rig,
                            Connect(*server) + "wait 0 010200a1b2c3 2000\n"
                                               "wait 4095 7e 2000\n"
                                               "set 5 ff10\n"
                                               "readback 4 00ff1000\n"
                                               "set 4094 abcd\n"
                                               "bit 0 7 1\n",
                            &errors);
    ASSERT_EQ(code, 0) << errors;
    // "bit 0 7 1" made byte 0 equal to 80 hex. The length 8 is given because the text holds zero
    // bytes, which would otherwise end it early.
    EXPECT_EQ(InputBytes(*server, 0, 8), std::string("\x80\0\0\0\0\xFF\x10\0", 8));
    EXPECT_EQ(InputBytes(*server, 4094, 2), "\xAB\xCD");
    // The PLC changed byte 0 of the inputs, yet byte 0 of the outputs is still 01: the two areas
    // share no storage.
    uint8_t back[2] = {};
    ASSERT_TRUE(server->Areas().ReadOutputArea(0, 2, back));
    EXPECT_EQ(back[0], 0x01);
    EXPECT_EQ(back[1], 0x02);
}

TEST(ModbusServer, CardSideRefusesStretchesBeyondTheAreas) {
    auto server = StartServer();
    ASSERT_NE(server, nullptr);
    uint8_t data[8] = {};
    struct Case {
        uint32_t offset;
        uint32_t length;
        bool fits;
    };
    // An empty stretch may start right at the end, 4096, but not beyond it. In the last two cases
    // offset plus length wraps to 1 in 32 bits, so a check on the plain sum would take them for
    // fitting.
    for (Case const c : {Case{0, 0, true}, Case{4096, 0, true}, Case{4092, 4, true}, Case{4093, 4, false},
                         Case{4097, 0, false}, Case{0xFFFFFFFFu, 2, false}, Case{2, 0xFFFFFFFFu, false}}) {
        // A fitting stretch is kept within the 8 bytes of `data`. A refused one goes in with its
        // full length, which relies on the refusal coming before any byte is copied.
        uint32_t const length = std::min<uint32_t>(c.length, sizeof data);
        EXPECT_EQ(server->Areas().ReadInput(c.offset, c.fits ? length : c.length, data), c.fits)
            << c.offset << " " << c.length;
        EXPECT_EQ(server->Areas().WriteOutput(c.offset, c.fits ? length : c.length, data), c.fits)
            << c.offset << " " << c.length;
    }
}

TEST(ModbusServer, RequestsBeyondTheAreasGetExceptionsAndWriteNothing) {
    iotest::Rig rig;
    auto server = StartServer();
    ASSERT_NE(server, nullptr);
    std::string errors;
    // Function, data after the function code, exception code (1 bad function, 2 bad address,
    // 3 bad value).
    int const code = RunPlc(rig,
                            Connect(*server) + std::string("exception 3 00000000 3\n") +  // no registers
                                "exception 3 0000007e 3\n"                                // 126 registers
                                "exception 3 08000001 2\n"                                // register 2048
                                "exception 3 07ff0002 2\n"                                // 2047 and 2048
                                "exception 4 07f00020 2\n"                                // output area beyond its end
                                "exception 16 07ff000204aaaabbbb 2\n"                     // a write past the end
                                "exception 16 0000007c020000 3\n"                         // 124 registers
                                "exception 16 0000000203aaaabb 3\n"  // byte count not twice the registers
                                "exception 1 00000001 2\n"           // coils: none
                                "exception 65 \"\" 1\n"              // no such function
                                "readback 0 0000\n",                 // the connection still serves
                            &errors);
    ASSERT_EQ(code, 0) << errors;
    // Register 2047 begins at byte 4094. Had the write across the end been carried out up to the
    // limit, AA AA would stand there.
    EXPECT_EQ(InputBytes(*server, 4090, 6), std::string(6, '\0'));
    // The write with the wrong byte count was aimed at register 0, so a part of it that got
    // through would show here.
    EXPECT_EQ(InputBytes(*server, 0, 8), std::string(8, '\0'));
}

TEST(ModbusServer, MalformedFramesCloseTheConnectionAndTheServerServesOn) {
    iotest::Rig rig;
    auto server = StartServer();
    ASSERT_NE(server, nullptr);
    // Each malformed frame costs the connection, so every line of the script starts with a new
    // one. That the last one can still write and read back shows the server outlived them.
    std::string const again = Connect(*server);
    std::string errors;
    int const code = RunPlc(rig,
                            again + "garbage 00010000000bff10000000ff\n" +      // byte count beyond any frame
                                again + "garbage 0001000000\n" +                // a header cut short
                                again + "garbage 00010000000bff1000\n" +        // a request cut short
                                again + "garbage 000100000009ff0300000001\n" +  // a length the frame has not
                                again + "garbage 000100010006ff0300000001\n" +  // protocol 1, not Modbus
                                again + "garbage 000100000004ff410000\n" +      // an unknown function with data
                                again + "set 0 4142\nreadback 0 4142\n",
                            &errors);
    ASSERT_EQ(code, 0) << errors;
    EXPECT_EQ(InputBytes(*server, 0, 2), "AB");
}

TEST(ModbusServer, PeersOffTheListAreDisconnectedUnanswered) {
    iotest::Rig rig;
    Settings settings;
    // The script connects from the usual loopback address, which this list leaves out.
    settings.peers = {"127.0.0.2"};
    auto server = StartServer(settings);
    ASSERT_NE(server, nullptr);
    std::string errors;
    int code = RunPlc(rig, "refused 127.0.0.1 " + std::to_string(server->Port()) + "\n", &errors);
    ASSERT_EQ(code, 0) << errors;
    EXPECT_EQ(server->RefusedPeers(), 1);
    // Reported once per address: a second knock of the same peer is counted, not reported again.
    code = RunPlc(rig, "refused 127.0.0.1 " + std::to_string(server->Port()) + "\n", &errors);
    ASSERT_EQ(code, 0) << errors;
    // The counter goes up with each refused connection, while the report below is made once for
    // the address.
    EXPECT_EQ(server->RefusedPeers(), 2);
    auto const reported = rig.Messages(L"refused: peer not allowed");
    ASSERT_EQ(reported.size(), 1u);
    // rfind from position 0 is a test for the beginning of the text. The expected part stops at
    // the colon because the system chooses the peer's own port.
    EXPECT_EQ(reported[0].rfind(L"CifxModbus: connection from 127.0.0.1:", 0), 0u) << platform::WideToUtf8(reported[0]);
    EXPECT_NE(reported[0].find(L" to port " + std::to_wstring(server->Port()) + L" refused"), std::wstring::npos);
}

TEST(ModbusServer, ListensOnLoopbackOnlyByDefault) {
    EXPECT_EQ(Settings{}.address, "127.0.0.1");
    EXPECT_EQ(Settings{}.peers, (std::vector<std::string>{"127.0.0.1"}));
    auto server = StartServer();
    ASSERT_NE(server, nullptr);
    // Every other address of this host finds nobody listening on the port.
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    int others = 0;
    // Tries the server's port on each IPv4 address of this host that is not loopback; entries
    // without an address or of another family are passed over.
    for (ifaddrs* at = interfaces; at != nullptr; at = at->ifa_next) {
        if (at->ifa_addr == nullptr || at->ifa_addr->sa_family != AF_INET)
            continue;
        // A copy, so that putting in the port leaves the system's list unchanged.
        sockaddr_in where = *reinterpret_cast<sockaddr_in*>(at->ifa_addr);
        // The whole block whose first byte is 127 is loopback, not just the one usual address.
        if ((ntohl(where.sin_addr.s_addr) >> 24) == 127)
            continue;
        ++others;
        where.sin_port = htons(static_cast<uint16_t>(server->Port()));
        int const probe = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(probe, 0);
        EXPECT_NE(connect(probe, reinterpret_cast<sockaddr*>(&where), sizeof where), 0) << at->ifa_name;
        close(probe);
    }
    freeifaddrs(interfaces);
    // With no other address the loop has proved nothing, so the test shows as skipped and not as
    // passed.
    if (others == 0)
        GTEST_SKIP() << "no address but loopback on this host";
}

TEST(ModbusServer, UnusableSettingsAreRefusedWithAReason) {
    struct Case {
        char const* address;
        int port;
        std::vector<std::string> peers;
        char const* reason;
    };
    // The first four cases fail on the settings themselves. The last address is well formed but
    // reserved for documentation, so no interface should carry it and the failure comes from
    // listening.
    for (Case const& c : {Case{"localhost", 0, {"127.0.0.1"}, "\"localhost\" is no IPv4 address"},
                          Case{"127.0.0.1", 65536, {"127.0.0.1"}, "the port 65536 is not from 0 to 65535"},
                          Case{"127.0.0.1", -1, {"127.0.0.1"}, "the port -1 is not from 0 to 65535"},
                          Case{"127.0.0.1", 0, {"1.2.3"}, "the peer \"1.2.3\" is no IPv4 address"},
                          Case{"192.0.2.1", 0, {"127.0.0.1"}, "cannot listen on 192.0.2.1:0"}}) {
        Settings settings;
        settings.address = c.address;
        settings.port = c.port;
        settings.peers = c.peers;
        std::string reason;
        EXPECT_EQ(Server::Start(settings, &reason), nullptr) << c.address;
        // Only the beginning is compared, which leaves room for details after it, such as the
        // system's own error text.
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    }
}

TEST(ModbusServer, APortInUseIsRefused) {
    // Has to live until the end of the test, since it is what keeps the port taken.
    auto first = StartServer();
    ASSERT_NE(first, nullptr);
    Settings settings;
    settings.port = first->Port();
    std::string reason;
    EXPECT_EQ(Server::Start(settings, &reason), nullptr);
    EXPECT_NE(reason.find("cannot listen on 127.0.0.1:" + std::to_string(first->Port())), std::string::npos) << reason;
}

TEST(ModbusServer, BoardSettingsComeFromTheApplicationSea) {
    struct Case {
        wchar_t const* address;
        wchar_t const* peers;
        bool usable;
        char const* expected;  // address:port/peers, or the reason's start
    };
    // A null value leaves the key unset. An address without a port keeps the default port 1503,
    // and the peers fall back on their own, whatever the address is. The refused cases name the
    // key at fault, so the reason can be traced to a setting.
    for (Case const& c : {
             Case{nullptr, nullptr, true, "127.0.0.1:1503/127.0.0.1"},
             Case{L"0.0.0.0 1700", L"10.0.0.7 10.0.0.8", true, "0.0.0.0:1700/10.0.0.7,10.0.0.8"},
             Case{L"10.1.2.3", nullptr, true, "10.1.2.3:1503/127.0.0.1"},
             Case{L"somewhere 1700", nullptr, false, "the address \"somewhere\" of ModbusCard1_Address"},
             Case{L"127.0.0.1 70000", nullptr, false, "the port \"70000\" of ModbusCard1_Address"},
             Case{L"127.0.0.1 -5", nullptr, false, "the port \"-5\""},
             Case{L"127.0.0.1 15x", nullptr, false, "the port \"15x\""},
             Case{nullptr, L"127.0.0.1 10.0.0.300", false, "the peer \"10.0.0.300\" of ModbusCard1_Peers"},
         }) {
        // A new rig for each case, so that a key set in one case is not still there for the next.
        iotest::Rig rig;
        if (c.address != nullptr)
            rig.Set(L"ModbusCard1_Address", c.address);
        if (c.peers != nullptr)
            rig.Set(L"ModbusCard1_Peers", c.peers);
        Settings settings;
        std::string reason;
        bool const usable = modbuscard::BoardSettings(1, settings, reason);
        EXPECT_EQ(usable, c.usable) << c.expected;
        if (!usable) {
            EXPECT_EQ(reason.rfind(c.expected, 0), 0u) << reason;
            // After a refusal only the reason counts; what the settings then hold is not looked
            // at.
            continue;
        }
        // Joins the peers with commas, so address, port and list can be compared as one text.
        std::string peers;
        for (std::string const& peer : settings.peers)
            peers += (peers.empty() ? "" : ",") + peer;
        EXPECT_EQ(settings.address + ":" + std::to_string(settings.port) + "/" + peers, c.expected);
    }
}

TEST(ModbusServer, TheTimeOutsAreNumbersOfSeconds) {
    struct Case {
        wchar_t const* value;
        double seconds;  // -1: refused
    };
    struct Key {
        wchar_t const* name;
        // A pointer to the member, so the same cases run against both time-outs.
        double Settings::*field;
        double fallback;
    };
    for (Key const& key : {Key{L"ModbusCard0_LostTimeout", &Settings::lostSeconds, 5.0},
                           Key{L"ModbusCard0_RequestTimeout", &Settings::requestSeconds, 2.0}}) {
        // Zero is a valid time-out. "nan" needs its own case because it compares false with every
        // number, so a check for too small or too large alone would let it pass. 1e9 is a proper
        // number but above the limit of 86400.
        for (Case const& c : {Case{nullptr, key.fallback}, Case{L"2.5", 2.5}, Case{L"0", 0.0}, Case{L"nan", -1},
                              Case{L"-1", -1}, Case{L"inf", -1}, Case{L"3s", -1}, Case{L"1e9", -1}}) {
            iotest::Rig rig;
            if (c.value != nullptr)
                rig.Set(key.name, c.value);
            Settings settings;
            std::string reason;
            bool const usable = modbuscard::BoardSettings(0, settings, reason);
            std::string const what =
                platform::WideToUtf8(key.name) + " " + (c.value != nullptr ? platform::WideToUtf8(c.value) : "(none)");
            EXPECT_EQ(usable, c.seconds >= 0) << what;
            if (usable)
                EXPECT_EQ(settings.*key.field, c.seconds) << what;
            else
                EXPECT_EQ(reason, "the time-out \"" + platform::WideToUtf8(c.value) + "\" of " +
                                      platform::WideToUtf8(key.name) + " is not a number of seconds from 0 to 86400");
        }
    }
}

}  // namespace

namespace {

// Gives a connected socket which the caller closes, or -1. The receive limit of 5 s turns a
// missing answer into a failed recv, so a test fails instead of hanging.
int ConnectTo(int port) {
    int const peer = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &where.sin_addr);
    timeval const patience{5, 0};
    setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (connect(peer, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        close(peer);
        return -1;
    }
    return peer;
}

TEST(ModbusServer, APeerThatReadsNoAnswersDoesNotHoldTheOthers) {
    auto server = StartServer();
    ASSERT_NE(server, nullptr);
    int const greedy = ConnectTo(server->Port());
    ASSERT_GE(greedy, 0);
    // Requests of 125 registers each until nothing more fits into the sockets' buffers.
    uint8_t const request[] = {0, 1, 0, 0, 0, 6, 0xFF, 4, 0, 0, 0, 125};
    std::string flood;
    for (int i = 0; i < 1000; ++i)
        flood.append(reinterpret_cast<char const*>(request), sizeof request);
    // A send that would block counts as a stall and is followed by a pause of 20 ms. Twenty
    // stalls, some 400 ms in all, are taken as the sign that the server no longer drains this
    // connection.
    for (int stalls = 0; stalls < 20;) {
        if (send(greedy, flood.data(), flood.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0)
            ++stalls, usleep(20000);
    }
    // While the greedy peer is still served the PLC is refused; it connects again, as a PLC does,
    // until it is served.
    uint8_t const read[] = {0, 7, 0, 0, 0, 6, 0xFF, 3, 0, 0, 0, 1};
    uint8_t answer[11] = {};
    // A refused connection may still be accepted by the system first and closed afterwards, so
    // only a whole answer of 11 bytes counts as served; anything less leads to a new try.
    bool const answered = platform::testing::Eventually(
        [&] {
            int const plc = ConnectTo(server->Port());
            if (plc < 0)
                return false;
            std::size_t got = 0;
            if (send(plc, read, sizeof read, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof read)) {
                while (got < sizeof answer) {
                    ssize_t const part = recv(plc, answer + got, sizeof answer - got, 0);
                    if (part <= 0)
                        break;
                    got += static_cast<std::size_t>(part);
                }
            }
            close(plc);
            if (got == sizeof answer)
                return true;
            usleep(50000);
            return false;
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(answered) << "the PLC was not served within 20 s";
    // The flood used transaction 1 and function 4, so 7 and 3 show that this answer belongs to the
    // PLC's own request.
    EXPECT_EQ(answer[1], 7);
    EXPECT_EQ(answer[7], 3);
    // Left open until here: the PLC had to be served without the greedy peer closing its end.
    close(greedy);
}

}  // namespace

namespace {

// A served PLC that goes: reported at once with its address, port and time; the input area keeps
// what it wrote; past the time-out the link counts as lost, until a peer connects again. A peer
// that was never there is no loss.
std::unique_ptr<Server> StartHolding(double lostSeconds) {
    Settings settings;
    settings.lostSeconds = lostSeconds;
    return StartServer(settings);
}

TEST(ModbusServer, APeerThatGoesIsReportedAtOnceAndTheLinkIsLostAfterTheTimeOut) {
    iotest::Rig rig;
    auto server = StartHolding(0.3);
    ASSERT_NE(server, nullptr);
    EXPECT_FALSE(server->LinkLost());
    std::string errors;
    ASSERT_EQ(RunPlc(rig, Connect(*server) + "set 0 4142\n", &errors), 0) << errors;
    // The script's end closed the connection, but the server notices that a little later, hence
    // the wait.
    ASSERT_TRUE(
        platform::testing::PumpUntil([&] { return !rig.Messages(L" lost at ").empty(); }, std::chrono::seconds(10)));
    auto const lost = rig.Messages(L" lost at ");
    ASSERT_EQ(lost.size(), 1u);
    std::string const line = platform::WideToUtf8(lost[0]);
    EXPECT_EQ(line.rfind("CifxModbus: connection from 127.0.0.1:", 0), 0u) << line;
    // The time itself cannot be known beforehand, so the comparison stops after the first two
    // digits of the year.
    EXPECT_NE(line.find(" to port " + std::to_string(server->Port()) + " lost at 20"), std::string::npos) << line;
    EXPECT_NE(line.find(" UTC (closed by the peer); the inputs hold for 0.3 s, then the link counts as lost"),
              std::string::npos)
        << line;
    EXPECT_EQ(InputBytes(*server, 0, 2), "AB");
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return server->LinkLost(); }, std::chrono::seconds(10)));
    EXPECT_EQ(InputBytes(*server, 0, 2), "AB") << "the inputs hold";

    // Connecting is enough to end the lost state; no request is sent on this connection.
    int const again = ConnectTo(server->Port());
    ASSERT_GE(again, 0);
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return !server->LinkLost(); }, std::chrono::seconds(10)));
    close(again);
}

}  // namespace

namespace {

// Sends one request frame and reads its answer of `expected` bytes (into `into` when given);
// false when the server closed.
bool Ask(int peer, std::vector<uint8_t> const& frame, std::size_t expected, std::vector<uint8_t>* into = nullptr) {
    if (send(peer, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size()))
        return false;
    std::vector<uint8_t> scratch;
    std::vector<uint8_t>& answer = into != nullptr ? *into : scratch;
    // Sized up front because recv writes straight into it. After a false return it may hold a part
    // of the answer and zeros, so callers use it only after true.
    answer.assign(expected, 0);
    std::size_t got = 0;
    while (got < expected) {
        ssize_t const part = recv(peer, answer.data() + got, expected - got, 0);
        if (part <= 0)
            return false;
        got += static_cast<std::size_t>(part);
    }
    return true;
}

// Function 16: register 0 = two bytes.
std::vector<uint8_t> WriteFirstRegister(uint8_t high, uint8_t low) {
    // The length 9 counts what follows it: unit, function, two bytes each of address and register
    // count, the byte count and two data bytes. The answer repeats only address and count, which
    // makes the 12 bytes that callers expect.
    return {0, 1, 0, 0, 0, 9, 0xFF, 16, 0, 0, 0, 1, 2, high, low};
}

// Uses ReadCard, the call behind xChannelIORead. It is not a mere look: a loss that is to be told
// once is used up by this read.
std::string CardBytes(Server& server, uint32_t length, bool& lost) {
    std::string bytes(length, '\0');
    EXPECT_TRUE(server.ReadCard(0, length, reinterpret_cast<uint8_t*>(bytes.data()), lost));
    return bytes;
}

// A PLC that halts (or whose cable is pulled) keeps its connection open and sends nothing: past
// the request time-out it is dropped and reported as gone, and the inputs hold as for a peer that
// closed; while it keeps asking it stays served, longer than the time-out.
TEST(ModbusServer, APeerSilentForTheRequestTimeOutCountsAsGone) {
    iotest::Rig rig;
    Settings settings;
    settings.requestSeconds = 0.4;
    settings.lostSeconds = 0.3;
    auto server = StartServer(settings);
    ASSERT_NE(server, nullptr);
    int const peer = ConnectTo(server->Port());
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(Ask(peer, WriteFirstRegister('A', 'B'), 12));
    // Asks for 1.2 s, three times the request time-out. A server that counted from the
    // connection's start and not from the last request would drop the peer in this time.
    auto const start = std::chrono::steady_clock::now();
    std::vector<uint8_t> const read{0, 2, 0, 0, 0, 6, 0xFF, 4, 0, 0, 0, 1};
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1200)) {
        ASSERT_TRUE(Ask(peer, read, 11)) << "the peer that asks is served on";
        // The condition is never true, so this just pumps for 50 ms. Without pumping, the check
        // below for no report could pass merely because none had been delivered.
        platform::testing::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(rig.Messages(L" lost at ").empty());
    // No request is sent from here on, so the time-out now runs to its end.
    ASSERT_TRUE(
        platform::testing::PumpUntil([&] { return !rig.Messages(L" lost at ").empty(); }, std::chrono::seconds(10)));
    auto const lost = rig.Messages(L" lost at ");
    ASSERT_EQ(lost.size(), 1u);
    std::string const line = platform::WideToUtf8(lost[0]);
    EXPECT_NE(line.find(" UTC (no request for 0.4 s); the inputs hold for 0.3 s"), std::string::npos) << line;
    char byte = 0;
    // 0 means that the server closed the connection; the receive limit running out would give -1.
    EXPECT_EQ(recv(peer, &byte, 1, 0), 0) << "the server closed the silent peer's connection";
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return server->LinkLost(); }, std::chrono::seconds(10)));
    EXPECT_EQ(InputBytes(*server, 0, 2), "AB") << "the inputs hold";
    close(peer);
}

// A PLC that connects while the inputs hold for the one that went does not take over its
// commands: the card's next read gives the held inputs and the lost link, once; then the new
// peer's writes. Reported once, with the port.
TEST(ModbusServer, APeerConnectingWhileTheInputsHoldEndsTheHold) {
    iotest::Rig rig;
    // The hold of 60 s is far longer than the test should take, so a lost link seen here comes
    // from the new peer and not from the time-out.
    auto server = StartHolding(60);
    ASSERT_NE(server, nullptr);
    // Starts as true so that the first check proves ReadCard clears it.
    bool lost = true;
    std::string errors;
    ASSERT_EQ(RunPlc(rig, Connect(*server) + "set 0 4142\n", &errors), 0) << errors;
    EXPECT_EQ(CardBytes(*server, 2, lost), "AB");
    EXPECT_FALSE(lost) << "the inputs hold";
    // The second PLC's write is accepted and its connection ends before the card reads again. The
    // next read still gives "AB" with the loss, and only the one after it gives "CD".
    ASSERT_EQ(RunPlc(rig, Connect(*server) + "set 0 4344\n", &errors), 0) << errors;
    EXPECT_EQ(CardBytes(*server, 2, lost), "AB");
    EXPECT_TRUE(lost) << "the link counts as lost at once";
    EXPECT_EQ(CardBytes(*server, 2, lost), "CD");
    EXPECT_FALSE(lost) << "once";
    auto const back = rig.Messages(L"while the inputs hold");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NE(platform::WideToUtf8(back[0]).find(" to port " + std::to_string(server->Port()) +
                                                 " while the inputs hold: the link counts as lost at once, then the "
                                                 "new peer is served"),
              std::string::npos)
        << platform::WideToUtf8(back[0]);
    // The second PLC has gone as well, but its own hold is still running.
    EXPECT_FALSE(server->LinkLost());
}

// Two PLCs would write one input area: while one is served, another is disconnected unanswered and
// named once, however often it knocks; the one served is served on, its inputs untouched. Once it
// went, the next is served.
TEST(ModbusServer, ASecondPeerIsRefusedWhileOneIsServed) {
    iotest::Rig rig;
    Settings settings;
    // No hold, so once the first PLC has gone the next does not connect into inputs still held for
    // it.
    settings.lostSeconds = 0;
    auto server = StartServer(settings);
    ASSERT_NE(server, nullptr);
    int const first = ConnectTo(server->Port());
    ASSERT_GE(first, 0);
    ASSERT_TRUE(Ask(first, WriteFirstRegister('A', 'B'), 12));
    std::vector<uint8_t> const read{0, 2, 0, 0, 0, 6, 0xFF, 3, 0, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        int const second = ConnectTo(server->Port());
        ASSERT_GE(second, 0);
        // The connection itself may succeed; the refusal shows in the request getting no answer.
        EXPECT_FALSE(Ask(second, WriteFirstRegister('C', 'D'), 12)) << "knock " << i;
        close(second);
        // Asked after each knock, so a server that dropped the first peer in favour of the second
        // would be caught at once.
        ASSERT_TRUE(Ask(first, read, 11)) << "the first is served on after knock " << i;
    }
    EXPECT_EQ(InputBytes(*server, 0, 2), "AB");
    EXPECT_EQ(server->RefusedPeers(), 3);
    sockaddr_in local{};
    socklen_t size = sizeof local;
    // The first peer's own port, chosen by the system at connect. The report names the served PLC
    // by it.
    getsockname(first, reinterpret_cast<sockaddr*>(&local), &size);
    ASSERT_TRUE(
        platform::testing::PumpUntil([&] { return !rig.Messages(L" refused: ").empty(); }, std::chrono::seconds(10)));
    // Waits a little beyond the first report, so that a second one, made for a later knock, would
    // be in the list before it is counted.
    platform::testing::PumpFor(std::chrono::milliseconds(50));
    auto const refused = rig.Messages(L" refused: ");
    ASSERT_EQ(refused.size(), 1u);
    std::string const line = platform::WideToUtf8(refused[0]);
    EXPECT_EQ(line.rfind("CifxModbus: connection from 127.0.0.1:", 0), 0u) << line;
    EXPECT_NE(line.find(" to port " + std::to_string(server->Port()) + " refused: the PLC at 127.0.0.1:" +
                        std::to_string(ntohs(local.sin_port)) + " is served, and one PLC at a time writes the inputs"),
              std::string::npos)
        << line;
    close(first);
    bool served = false;
    auto const end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The server needs a moment to notice that the first peer closed, and until then it may refuse
    // the next one, so this tries again for up to 5 s.
    while (!served && std::chrono::steady_clock::now() < end) {
        int const next = ConnectTo(server->Port());
        served = next >= 0 && Ask(next, WriteFirstRegister('E', 'F'), 12);
        if (next >= 0)
            close(next);
    }
    EXPECT_TRUE(served) << "the next PLC once the first went";
}

// A server that stops answers its PLC once more from the outputs the card wrote last, before the
// connection closes: the PLC is not left with the cycle before.
TEST(ModbusServer, AStoppingServerAnswersItsPeerOnceMoreFromTheLastOutputs) {
    auto server = StartServer();
    ASSERT_NE(server, nullptr);
    int const peer = ConnectTo(server->Port());
    ASSERT_GE(peer, 0);
    uint8_t const on[2] = {0x5A, 0x01};
    ASSERT_TRUE(server->Areas().WriteOutput(0, 2, on));
    std::vector<uint8_t> const read{0, 3, 0, 0, 0, 6, 0xFF, 4, 0, 0, 0, 1};
    std::vector<uint8_t> answer;
    ASSERT_TRUE(Ask(peer, read, 11, &answer));
    // Shows that the outputs reach the PLC before the stop is tried; otherwise zeros at the end
    // would prove nothing.
    EXPECT_EQ(answer[9], 0x5A);
    // -1 lies outside what two bytes can give, so a thread that got no answer at all cannot pass
    // for one that read zeros.
    std::atomic<int> last{-1};
    std::atomic<int> answers{0};
    // Polls like a PLC about every 2 ms and ends by itself when Ask fails, which happens once the
    // server closes the connection.
    std::thread plc([&] {
        std::vector<uint8_t> polled;
        while (Ask(peer, read, 11, &polled)) {
            // High byte first: the outputs 5A 01 give 5A01 hex, so a PLC left with the cycle
            // before would end with that value and not with 0.
            last = polled[9] << 8 | polled[10];
            ++answers;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Two answers make sure that the thread is polling and has seen the old outputs before they
    // change.
    while (answers.load() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    uint8_t const off[2] = {0, 0};
    ASSERT_TRUE(server->Areas().WriteOutput(0, 2, off));
    // Stops right after the write. The PLC may be in its pause between two polls, so only an
    // answer given during the stop is sure to bring it the zeros.
    server.reset();
    // The thread still uses the socket and `last`, so it has to end before the socket is closed
    // and the value compared.
    plc.join();
    close(peer);
    EXPECT_EQ(last.load(), 0) << "the last answer holds the outputs written last";
}

}  // namespace
