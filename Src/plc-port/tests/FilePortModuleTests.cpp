// The playback port: a fixture file played on simulated ticks against a reference interpreter
// in Python, waits for answers, pauses by answer and by "X", and the bounded line reader.

#include "PlexoTestSupport.h"

#include "plc-port/FilePortModule.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Runs on a clock the test sets.
class ClockedFilePort : public CFilePortModule {
public:
    uint32_t now = 0;

protected:
    uint32_t TickCount() const override { return now; }
};

// The decoder: records each line with the tick it came in and answers some at once.
class AnsweringDecoder : public CModule, public CCommandDispatcherClient {
public:
    // Like the line decoder, it reads the line from the text argument only.
    long OnLine(unsigned long, void const*, wchar_t const* text, void const*) {
        std::wstring const line = text != nullptr ? text : L"(no text)";
        events.push_back(std::to_string(*tick) + " send " + CStringA(line.c_str()).GetString());
        auto const found = answers.find(line.substr(line.empty() ? 0 : 1));
        if (found != answers.end())
            out->SendData(found->second.c_str(), static_cast<unsigned long>(found->second.size()), nullptr);
        return 0;
    }
    std::map<std::wstring, std::wstring> answers;
    std::vector<std::string> events;
    CModuleOutputWire* out = nullptr;
    int const* tick = nullptr;
};

class PlaybackPort : public ::testing::Test {
protected:
    PlaybackPort() {
        previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.emplace_back(text.GetString());
            return IDOK;
        });
    }
    ~PlaybackPort() override {
        platform::SetMessageBoxHook(previous);
        CSeaBase::ApplicationSea()->Delete(L"Player-Einstellungen");
    }

    ClockedFilePort* Build(std::string const& file, wchar_t const* alias, int period) {
        CResourceSea* application = CSeaBase::ApplicationSea();
        application->Delete(L"Player-Einstellungen");
        application->LookupSetString(L"Player-Einstellungen", CString(file.c_str()), 0);
        application->LookupSetString(L"Player-Einstellungen", alias, 1);
        application->LookupSetInt(L"Player-Einstellungen", 0, 2);
        application->LookupSetInt(L"Player-Einstellungen", period, 3);
        player = tree.Add<ClockedFilePort>(tree.root, L"Player", L"Player");
        tree.Add<CModuleOutputWire>(*player, L"Output", L"Commands");
        tree.Add<CModuleInputWire>(*player, L"Input", L"Answers");
        decoder = tree.Add<AnsweringDecoder>(tree.root, L"Decoder", L"Decoder");
        decoder->tick = &tick;
        tree.Add<CModuleInputWire>(*decoder, L"In", L"Commands")
            ->Connect(decoder, AsCommandHandler(&AnsweringDecoder::OnLine), L"lines", nullptr);
        decoder->out = tree.Add<CModuleOutputWire>(*decoder, L"Out", L"Answers");
        tree.Start();
        return player;
    }

    // Steps the player for `ticks` ticks of `period` ms; answers at ticks arrive before the step.
    std::vector<std::string> Run(int ticks, int period, std::map<int, std::wstring> const& atTick) {
        std::vector<std::string> events;
        int passes = 0;
        for (tick = 0; tick < ticks; ++tick) {
            player->now = static_cast<uint32_t>(tick * period);
            if (auto const found = atTick.find(tick); found != atTick.end())
                decoder->out->SendData(found->second.c_str(), static_cast<unsigned long>(found->second.size()),
                                       nullptr);
            player->Step();
            for (std::string const& event : decoder->events)
                events.push_back(event);
            decoder->events.clear();
            if (player->PassCount() != passes) {
                passes = player->PassCount();
                // A pass is counted while the step reads, before the line it sends.
                auto const at = events.size() > 0 && events.back().rfind(std::to_string(tick) + " ", 0) == 0
                                    ? events.end() - 1
                                    : events.end();
                events.insert(at, std::to_string(tick) + " pass " + std::to_string(passes));
            }
        }
        events.push_back("current " + std::string(CStringA(player->CurrentCommand()).GetString()));
        return events;
    }

    plexotest::Tree tree;
    ClockedFilePort* player = nullptr;
    AnsweringDecoder* decoder = nullptr;
    int tick = 0;
    std::vector<std::wstring> boxes;
    platform::MessageBoxHook previous;
};

std::vector<std::string> SplitLines(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(PlaybackPort, TimelineMatchesTheReferenceInterpreter) {
    std::string const file = plexotest::Fixture("playback.txt");
    Build(file, L"P", 100);
    // "Ready" comes late, after a "Busy" that the answer wait ignores.
    decoder->answers = {{L"Insert: 123", L"OK"}, {L"Result:", L"Result: 1"}};
    ASSERT_TRUE(player->Start());
    std::map<int, std::wstring> const atTick = {{5, L"#1"},     {9, L"#0"},  {15, L"Busy"},
                                                {16, L"Ready"}, {40, L"#0"}, {41, L"#"}};
    std::vector<std::string> const events = Run(90, 100, atTick);

    std::string const answers =
        R"({"on_send": {"Insert: 123": "OK", "Result:": "Result: 1"},)"
        R"( "at_tick": {"5": "#1", "9": "#0", "15": "Busy", "16": "Ready", "40": "#0", "41": "#"}})";
    plexotest::PythonPeer reference("playback_reference.py", {file, "90", "100", "P", answers});
    std::vector<std::string> const expected = SplitLines(reference.Wait());
    ASSERT_EQ(reference.ExitCode(), 0);
    EXPECT_EQ(events, expected);
    EXPECT_EQ(player->PassCount(), 1);
    EXPECT_EQ(events.size(), 10u);
}

TEST_F(PlaybackPort, AnswerWaitsNeedTheWholeTextAndPausesFollowRemoteSwitches) {
    seatest::TempFolder folder;
    CString const file = folder.File("run.txt");
    seatest::WriteBytes(file, "A Ready\nS Next\nSStatus\nW\n");
    Build(std::string(CStringA(file).GetString()), L"W", 100);
    ASSERT_TRUE(player->Start());
    player->Step();
    player->Step();
    EXPECT_TRUE(decoder->events.empty()) << "waiting for Ready";
    decoder->out->SendData(L" Ready", 6, nullptr);
    player->Step();
    EXPECT_TRUE(decoder->events.empty()) << "an answer with a blank in front is another text";
    decoder->out->SendData(L"Ready", 5, nullptr);
    player->Step();
    EXPECT_EQ(decoder->events, std::vector<std::string>{"0 send  Next"});
    player->Step();
    EXPECT_EQ(decoder->events.back(), "0 send ") << "SStatus is an S without argument";
    decoder->out->SendData(L"#1", 2, nullptr);
    EXPECT_TRUE(player->Paused());
    decoder->out->SendData(L"#0", 2, nullptr);
    EXPECT_FALSE(player->Paused());
}

// The decoder answers most lines while they are being sent, before the "A" line is read.
TEST_F(PlaybackPort, AnswerWaitsTakeAnAnswerThatCameWithTheSend) {
    seatest::TempFolder folder;
    CString const file = folder.File("early.txt");
    seatest::WriteBytes(file, "S Insert: T\nA 1\nS Mode: M\nA 1\nA 1\nS Next\nS Other\nA 1\nS Last\n");
    Build(std::string(CStringA(file).GetString()), L"W", 100);
    decoder->answers = {{L"Insert: T", L"1"}, {L"Mode: M", L"1"}, {L"Other", L"0"}};
    ASSERT_TRUE(player->Start());
    for (int i = 0; i < 3; ++i)
        player->Step();
    EXPECT_EQ(decoder->events, (std::vector<std::string>{"0 send  Insert: T", "0 send  Mode: M"}))
        << "the answer to Insert came with it";
    player->Step();
    player->Step();
    EXPECT_EQ(decoder->events.size(), 2u) << "one answer ends one wait only";
    decoder->out->SendData(L"1", 1, nullptr);
    player->Step();
    player->Step();
    player->Step();
    EXPECT_EQ(decoder->events.back(), "0 send  Other");
    player->Step();
    player->Step();
    EXPECT_EQ(decoder->events.back(), "0 send  Other") << "an answer of another text does not end the wait";
    decoder->out->SendData(L"1", 1, nullptr);
    player->Step();
    EXPECT_EQ(decoder->events.back(), "0 send  Last");
}

TEST_F(PlaybackPort, LongLinesAreCutAndEmptyFilesStop) {
    seatest::TempFolder folder;
    CString const file = folder.File("long.txt");
    seatest::WriteBytes(file, "S " + std::string(10000, 'x') + "\nS short\n");
    seatest::ReportRecorder reports;
    Build(std::string(CStringA(file).GetString()), L"W", 100);
    ASSERT_TRUE(player->Start());
    player->Step();
    player->Step();
    ASSERT_EQ(decoder->events.size(), 2u);
    EXPECT_EQ(decoder->events[0].size(), std::string("0 send ").size() + 198);
    EXPECT_EQ(decoder->events[1], "0 send  short") << "the rest of the long line is no command";
    EXPECT_EQ(reports.Containing(L"playback line cut at 199").size(), 1u);

    CString const comments = folder.File("comments.txt");
    seatest::WriteBytes(comments, "; only\n\n; comments\n");
    player->Stop();
    player->m_fileName = comments;
    ASSERT_TRUE(player->Start());
    player->Step();
    EXPECT_FALSE(player->Playing());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"position error: >" + std::wstring(comments.GetString()) + L"< !");

    player->m_fileName = L"/nonexistent/playback.txt";
    EXPECT_FALSE(player->Start());
    EXPECT_EQ(boxes.back(), L"Player:\r\nNo file: '/nonexistent/playback.txt' found !");
}

}  // namespace
