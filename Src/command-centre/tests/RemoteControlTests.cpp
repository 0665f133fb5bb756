// The remote control decoder behind the serial text port on a pseudo-terminal, against the
// whole command centre: the remote program's command table, one command at a time while the
// centre waits, and the reports of the test run.

#include "CentreRig.h"
#include "PlexoTestSupport.h"

#include "command-centre/decoders/VyrDecoderRemoteControl.h"

#include "plc-port/serial/SerPortModule.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Dunmere/Lake.h"

#include "Bellcove/SeaBase.h"
#include "Bellcove/tests/SeaTestSupport.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

constexpr int kRemotePort = 23;

class RemoteRig {
public:
    RemoteRig()
        : pty(kRemotePort), rig(false, true, false, false, [this](pluvettest::CentreRig& tree) {
              CResourceSea* application = CSeaBase::ApplicationSea();
              for (wchar_t const* key : {L"Remote%ComSetting", L"Remote%ComNewLine", L"Remote%ComMonitor"})
                  application->Delete(key);
              application->LookupSetString(L"Remote%ComSetting", L"9600,N,8,1", 0);
              application->LookupSetInt(L"Remote%ComSetting", kRemotePort, 1);
              application->LookupSetInt(L"Remote%ComSetting", 0, 2);
              application->LookupSetInt(L"Remote%ComNewLine", 1, 0);
              auto* serial = tree.Add<CSerPortModule>(tree.root, L"Remote", L"Remote");
              tree.Add<CModuleOutputWire>(*serial, L"Output", L"RemoteLines");
              tree.Add<CModuleInputWire>(*serial, L"Input", L"RemoteReplies");
              remote = tree.Add<CVyrDecoderRemoteControl>(tree.root, L"RemoteControl", L"RemoteControl");
              tree.Add<CModuleInputWire>(*remote, L"CommandInput", L"RemoteLines");
              tree.Add<CModuleOutputWire>(*remote, L"CommandOutput", L"RemoteReplies");
          }) {}

    // Lines the remote program received so far (CR and LF end a line; empty lines left out).
    Lines Received() {
        char buffer[4096];
        pollfd in{pty.Master(), POLLIN, 0};
        while (::poll(&in, 1, 0) > 0) {
            ssize_t const count = ::read(pty.Master(), buffer, sizeof buffer);
            if (count <= 0)
                break;
            for (ssize_t i = 0; i < count; ++i) {
                char const c = buffer[i];
                if (c == '\r' || c == '\n') {
                    if (!partial.empty())
                        lines.push_back(partial);
                    partial.clear();
                } else {
                    partial += c;
                }
            }
        }
        return lines;
    }
    // Sends the text and pumps until the line `until` came (true) or 10 s passed.
    bool Exchange(std::string const& text, std::string const& until) {
        if (!text.empty() && ::write(pty.Master(), text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return false;
        return platform::testing::PumpUntil(
            [&] {
                Lines const got = Received();
                return std::find(got.begin() + static_cast<std::ptrdiff_t>(mark), got.end(), until) != got.end();
            },
            10s);
    }
    // The lines since the last call.
    Lines Take() {
        Received();
        Lines taken(lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end());
        mark = lines.size();
        return taken;
    }

    plexotest::PtyPair pty;
    CVyrDecoderRemoteControl* remote = nullptr;
    pluvettest::CentreRig rig;
    Lines lines;
    std::string partial;
    size_t mark = 0;
};

TEST(PluvetRemoteControl, DrivesAndFollowsATestRun) {
    CParameterLake::Lake().clear();
    RemoteRig remote;
    auto* serial = static_cast<CSerPortModule*>(remote.rig.root.FindModuleByName(L"Remote"));
    ASSERT_NE(serial, nullptr);
    ASSERT_EQ(serial->State(), 2) << "the port is open";
    ASSERT_TRUE(remote.Exchange("", "Startup: 1"));
    EXPECT_EQ(remote.Take(), (Lines{"Startup: 1"}));
    ASSERT_TRUE(remote.Exchange("Status\r\n", "Status: 1"));
    // The centre answers the insert at once and reports it at its receipt; the status question
    // that came with it waits its turn.
    ASSERT_TRUE(remote.Exchange("Insert:GBX-200\r\nStatus\r\n", "Status: 2"));
    ASSERT_TRUE(remote.Exchange("", "Insert: GBX-200"));
    Lines started = remote.Take();
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (Lines{"Insert: GBX-200", "Status: 1", "Status: 2"}));
    ASSERT_TRUE(remote.Exchange("Mode: Run1\r\n", "Mode: Run1 1"));
    ASSERT_TRUE(remote.Exchange("Measure: On\r\n", "Measure: On"));
    ASSERT_TRUE(remote.Exchange("Measure: Off\r\n", "Measure: Off"));
    ASSERT_TRUE(remote.Exchange("Mode: $Nil\r\n", "Mode: $Nil 4294967295"));
    // Nothing evaluated the object: no result yet.
    ASSERT_TRUE(remote.Exchange("Result\r\n", "Result: 2"));
    ASSERT_TRUE(remote.Exchange("Remove\r\n", "Remove"));
    // The removal ends the test first.
    EXPECT_EQ(remote.Take(), (Lines{"Mode: Run1 1", "Measure: On", "Measure: Off", "Mode: $Nil 4294967295", "Result: 2",
                                    "EndOfTest", "Remove"}));
    ASSERT_TRUE(remote.Exchange(":Reset\r\n", "? (unknown command \":Reset\")"));
    ASSERT_TRUE(remote.Exchange("GetModeList\r\n", "ModeList: -1 $End"));
    EXPECT_EQ(remote.Take(), (Lines{"? (unknown command \":Reset\")", "ModeList: -1 $Start", "ModeList: 1 Run1",
                                    "ModeList: 2 Run2", "ModeList: 3 Idle", "ModeList: -1 $End"}));
    ASSERT_TRUE(remote.Exchange("GetTypeList\r\n", "TypeList: -1 $End"));
    EXPECT_EQ(remote.Take(), (Lines{"TypeList: -1 $Start", "TypeList: 7 GBX-200", "TypeList: -1 $End"}));
    // A test step without a name is reported as the reset of the step.
    remote.rig.dispatcher.ProcessCommand(mcSetNormalMode, 3, nullptr, nullptr);
    ASSERT_TRUE(remote.Exchange("", "Mode: $Nil -1"));
    EXPECT_EQ(remote.Take(), (Lines{"Mode: $Nil -1"}));
    // A long test-step name goes out whole; an insert report holds at most 199 characters.
    std::string const step(195, 'S');
    remote.rig.dispatcher.ProcessCommand(mcSetNormalMode, 3, nullptr, std::wstring(step.begin(), step.end()).c_str());
    ASSERT_TRUE(remote.Exchange("", "Mode: " + step + " 3"));
    std::string const type(250, 'T');
    remote.rig.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, std::wstring(type.begin(), type.end()).c_str());
    ASSERT_TRUE(remote.Exchange("", "Insert: " + type.substr(0, 191)));
    EXPECT_EQ(remote.Take(), (Lines{"Mode: " + step + " 3", "Insert: " + type.substr(0, 191)}));
}

TEST(PluvetRemoteControl, MeasureArgumentsAndBadLines) {
    struct Case {
        wchar_t const* arguments;
        unsigned long code;
    };
    Case const cases[] = {{L"On", 4}, {L"1", 4}, {L"Off", 5}, {L"0", 5}, {L"", 5}, {L"Cancel", 16}, {L"x", 16}};
    pluvettest::CentreRig rig(false);
    pluvettest::StubCentre stub;
    rig.dispatcher.AddClientFront(mcAblaufsteuerKommando, &stub, AsCommandHandler(&pluvettest::StubCentre::OnCommand),
                                  L"stub", nullptr);
    auto* remote = pluvettest::AddModule<CVyrDecoderRemoteControl>(rig.root, L"Rc", L"Rc");
    for (Case const& c : cases) {
        stub.calls.clear();
        std::wstring const line = L"Measure:" + std::wstring(c.arguments);
        remote->OnCommandInput(0, nullptr, line.c_str(), nullptr);
        ASSERT_FALSE(stub.calls.empty()) << c.arguments;
        EXPECT_EQ(stub.calls.front().code, c.code) << c.arguments;
    }
    seatest::ReportRecorder output;
    stub.calls.clear();
    std::wstring const flood(5000, L'S');
    remote->OnCommandInput(0, nullptr, flood.c_str(), nullptr);
    EXPECT_TRUE(stub.calls.empty());
    EXPECT_EQ(output.Containing(L"refused").size(), 1u);
    EXPECT_EQ(remote->Waiting(), 0u);
    // Blanks around an unknown line stay in its reply and a known line's log; line ends do not.
    remote->OnCommandInput(0, nullptr, L"  Nope: x \r\n", nullptr);
    EXPECT_EQ(output.Containing(L"what's this? (unknown command \"  Nope: x \")\n").size(), 1u);
    remote->OnCommandInput(0, nullptr, L" Measure: On \r\n", nullptr);
    EXPECT_EQ(remote->Log().back(), CString(L"\u2192o  Measure: On "));
    // A log line is cut to 511 characters.
    std::wstring const comment = L"Comment:" + std::wstring(700, L'c');
    remote->OnCommandInput(0, nullptr, comment.c_str(), nullptr);
    EXPECT_EQ(remote->Log().back(), CString((L"\u2192o " + comment).substr(0, 511).c_str()));
    // The log drops its oldest line once it holds more than 512.
    for (int i = 0; i < 600; ++i)
        remote->OnCommandInput(0, nullptr, (L"Measure:" + std::to_wstring(i)).c_str(), nullptr);
    ASSERT_EQ(remote->Log().size(), 513u);
    EXPECT_EQ(remote->Log().front(), CString(L"\u2192o Measure:87"));
    EXPECT_EQ(remote->Log().back(), CString(L"\u2192o Measure:599"));
}

// Feeds the remote control more lines while a comment runs, as a port does while the centre
// lets window messages through.
class FloodDuringComment : public CCommandDispatcherClient {
public:
    long OnCommand(unsigned long code, void const*, wchar_t const* text, void const*) {
        if (code == 20 && remote != nullptr) {
            calls.push_back(std::wstring(text != nullptr ? text : L""));
            for (int i = 0; i < lines; ++i)
                remote->OnCommandInput(0, nullptr, L"Status", nullptr);
        }
        return 0;
    }
    CVyrDecoderRemoteControl* remote = nullptr;
    int lines = 0;
    std::vector<std::wstring> calls;
};

TEST(PluvetRemoteControl, OverlongLinesAndAFloodAreAnswered) {
    pluvettest::CentreRig rig(false);
    FloodDuringComment flood;
    rig.dispatcher.AddClientFront(mcAblaufsteuerKommando, &flood, AsCommandHandler(&FloodDuringComment::OnCommand),
                                  L"flood", nullptr);
    auto* remote = pluvettest::AddModule<CVyrDecoderRemoteControl>(rig.root, L"Rc", L"Rc");
    pluvettest::AddModule<CModuleOutputWire>(*remote, L"CommandOutput", L"RcReplies");
    auto* sink = pluvettest::AddModule<pluvettest::ReplySink>(rig.root, L"RcSink", L"RcSink");
    pluvettest::AddModule<CModuleInputWire>(*sink, L"RcReplies", L"RcReplies");
    remote->OnSpecialPostCreate();
    CModuleInputWire::FindAndConnectInWire(sink, AsCommandHandler(&pluvettest::ReplySink::OnReply), L"RcReplies",
                                           nullptr, false);
    struct Case {
        size_t length;
        wchar_t const* reply;
    };
    // "Status:" and blanks up to the length; the longest line taken has 999 characters.
    Case const cases[] = {{999, L"Status: "}, {1000, L"? (line too long)"}, {5000, L"? (line too long)"}};
    for (Case const& c : cases) {
        sink->replies.clear();
        std::wstring const line = L"Status:" + std::wstring(c.length - 7, L' ');
        remote->OnCommandInput(0, nullptr, line.c_str(), nullptr);
        ASSERT_EQ(sink->replies.size(), 1u) << c.length;
        EXPECT_EQ(sink->replies.front().rfind(c.reply, 0), 0u) << c.length << " " << sink->replies.front().c_str();
    }
    // While a command runs, 256 commands wait behind it; the next is refused with one message.
    seatest::ReportRecorder output;
    sink->replies.clear();
    flood.remote = remote;
    flood.lines = 257;
    remote->OnCommandInput(0, nullptr, L"Comment: flood", nullptr);
    flood.remote = nullptr;
    EXPECT_EQ(flood.calls, (std::vector<std::wstring>{L"flood"}));
    EXPECT_EQ(remote->Waiting(), 256u);
    EXPECT_EQ(sink->replies, (std::vector<std::wstring>{L"? (busy)"}));
    EXPECT_EQ(output.Containing(L"256 commands waiting, \"Status\" refused").size(), 1u);
    EXPECT_EQ(remote->Log().back(), CString(L"o\u2192 ? (busy)"));
    // The ticks work them off, one each (the first tick also sends the start-up report).
    sink->replies.clear();
    for (int tick = 0; tick < 256; ++tick)
        remote->OnTick();
    EXPECT_EQ(remote->Waiting(), 0u);
    ASSERT_EQ(sink->replies.size(), 257u);
    EXPECT_EQ(std::count_if(sink->replies.begin(), sink->replies.end(),
                            [](std::wstring const& reply) { return reply.rfind(L"Status: ", 0) == 0; }),
              256);
}

}  // namespace
