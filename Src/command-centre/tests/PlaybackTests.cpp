// The playback decoder against a recording centre under a clock the test moves: a generated file
// in three codings played for three cycles, the operator's wait, "Finish", reload on save (also
// after Browse to another folder), refused and lost inserts, and bad files.

#include "CentreRig.h"
#include "DecoderRig.h"
#include "SeaTestSupport.h"

#include "command-centre/drivers/PlaybackDecoder.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using pluvettest::AddModule;
using Items = std::vector<std::wstring>;
namespace fs = std::filesystem;

// Runs CPlaybackDecoder against a real command dispatcher, with its tick count replaced by a
// number that the tests advance. PlaybackRig builds the module tree and sends the create,
// post-create and shutdown phases around it. Recorder and CannedSink append to one shared list, so
// the order across flow commands, dispatched commands and raw lines is compared as a whole. An
// accepted insert is just noted by Recorder; the rig broadcasts its completion after the decoder's
// step. The reload tests also depend on real time, because they pump messages until a saved file
// has been read again.
class ClockedDecoder : public CPlaybackDecoder {
public:
    // A short poll lets a saved file be noticed well within the 500 ms that SaveUntilReloaded
    // allows for one save.
    ClockedDecoder() { m_watchPollMs = 20; }
    // Every decoder has its own clock. Where two decoders share a wait, the test must set both
    // clocks on the same scale.
    uint32_t now = 1000;

protected:
    uint32_t TickCount() const override { return now; }
};

// The centre and the other receivers of the decoder's commands, in order.
class Recorder : public CCommandDispatcherClient {
public:
    // Code 1 is the insert. Its result tells the decoder whether the insert was taken, and
    // insertToBroadcast notes that Tick still owes the completion. Broadcasting from here would
    // complete the insert while the decoder is still inside the step that sent it.
    long OnFlow(unsigned long code, void const*, wchar_t const* text, void const*) {
        std::wstring const item = pluvettest::FlowItem(L"flow ", code, text);
        items.push_back(item);
        if (code == 1)
            insertToBroadcast = acceptInsert;
        return code == 1 ? (acceptInsert ? 1 : 0) : 1;
    }
    // Null and empty text are recorded alike, without a trailing space, so an expected line has
    // one form for both.
    long OnProbe(unsigned long number, void const*, wchar_t const* text, void const*) {
        std::wstring item = L"dispatch PlaybackProbe " + std::to_wstring(number);
        if (text != nullptr && *text != 0)
            item += L" " + std::wstring(text);
        items.push_back(item);
        return 0;
    }
    Items items;
    bool acceptInsert = true;
    bool insertToBroadcast = false;
};

// The line decoder's side of the raw-line wire.
class CannedSink : public CSpecialModeClient {
public:
    long OnCanned(unsigned long, void const*, wchar_t const* text, void const*) {
        items->push_back(L"canned " + std::wstring(text != nullptr ? text : L""));
        return 0;
    }
    // Points into the rig's recorder. It has to be set before a line arrives, because OnCanned
    // uses it unchecked.
    Items* items = nullptr;
};

class PlaybackRig {
public:
    explicit PlaybackRig(CString const& file = CString(), bool canned = true) {
        // The application sea is shared by all tests of the process, so values left by an earlier
        // one would otherwise decide which file and mode this decoder starts with.
        CSeaBase::ApplicationSea()->Delete(L"PlaybackFile");
        CSeaBase::ApplicationSea()->Delete(L"PlaybackMode");
        if (!file.IsEmpty())
            CSeaBase::ApplicationSea()->LookupSetString(L"PlaybackFile", file, 0);
        // Answers every message box with OK and keeps its text, so a test neither blocks on a box
        // nor misses one.
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.emplace_back(text.GetString());
            return IDOK;
        });
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        // The receivers are registered before the decoder exists, so that no command it sends can
        // go unrecorded.
        dispatcher.AddClient(mcAblaufsteuerKommando, &recorder, AsCommandHandler(&Recorder::OnFlow), L"rec", nullptr);
        dispatcher.AddClient(L"PlaybackProbe", &recorder, AsCommandHandler(&Recorder::OnProbe), L"rec", nullptr);
        decoder = AddModule<ClockedDecoder>(root, L"Playback", L"Playback");
        if (canned) {
            AddModule<CModuleOutputWire>(*decoder, L"CannedSpsCommands", L"Canned");
            sink = AddModule<CannedSink>(root, L"Sink", L"Sink");
            sink->items = &recorder.items;
            AddModule<CModuleInputWire>(*sink, L"Canned", L"Canned");
        }
        // The phases must keep this order: the modules are added first, then creation is
        // announced, then post-creation. The sink's wire is connected last, when both wire ends
        // have been through these phases.
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        root.PostCreate();
        dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
        if (sink != nullptr)
            CModuleInputWire::FindAndConnectInWire(sink, AsCommandHandler(&CannedSink::OnCanned), L"Canned", nullptr,
                                                   false);
    }
    ~PlaybackRig() {
        // Shutdown runs while the message box hook is still in place, and the settings are deleted
        // after it, so nothing stored during shutdown reaches the next test.
        dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
        platform::SetMessageBoxHook(previousBox);
        CSeaBase::ApplicationSea()->Delete(L"PlaybackFile");
        CSeaBase::ApplicationSea()->Delete(L"PlaybackMode");
    }

    // One step; an accepted insert is broadcast after it, as the centre does at its receipt.
    void Tick() {
        // Leaves the clock alone, so repeated calls run the decoder several times at the same
        // instant.
        decoder->Step();
        if (recorder.insertToBroadcast) {
            // Cleared before the broadcast: if the broadcast led to another accepted insert,
            // clearing the flag afterwards would lose it.
            recorder.insertToBroadcast = false;
            dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, nullptr);
        }
    }
    // A step 100 ms after the last; a timed wait that begins is measured in whole milliseconds
    // and recorded in its place.
    void Step() {
        // For "Wait: 1" the step that takes the command starts the wait. The loop below then ticks
        // at 0, 1, 2 ms and so on, and the tick at 1000 passes it, which records "wait 1000".
        decoder->now += CPlaybackDecoder::kStepMs;
        Tick();
        if (decoder->WaitKind() != 1)
            return;
        // The position alone is not enough: in a list of one command it is the same after the wait
        // as before, and just the cycle count changes.
        auto const key = std::make_pair(decoder->Position(), decoder->CompletedCycles());
        // The bound keeps a wait that does not end from hanging the test. In that case no "wait"
        // item is recorded and the comparison of the items fails.
        for (uint32_t waited = 0; waited < 100000; ++waited) {
            // The tick that ends a wait also takes the next command. The wait is therefore
            // inserted at the count from before that tick, ahead of whatever the tick recorded.
            size_t const before = recorder.items.size();
            Tick();
            if (std::make_pair(decoder->Position(), decoder->CompletedCycles()) != key) {
                recorder.items.insert(recorder.items.begin() + static_cast<std::ptrdiff_t>(before),
                                      L"wait " + std::to_wstring(waited));
                // Index of the newest "wait" item; the three-cycle test cuts the list just behind
                // it.
                lastWait = before;
                return;
            }
            decoder->now += 1;
        }
    }

    CCentralMessageService service;
    CCommandDispatcher dispatcher;
    CModule root;
    Recorder recorder;
    ClockedDecoder* decoder = nullptr;
    CannedSink* sink = nullptr;
    Items boxes;
    size_t lastWait = 0;
    platform::MessageBoxHook previousBox;
};

// Splits at line feeds and keeps any carriage return in the item. A file that cannot be opened
// gives an empty list, so callers should check the size.
Items ReadUtf8Lines(fs::path const& path) {
    std::ifstream in(path, std::ios::binary);
    Items lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(platform::Utf8ToWide(line));
    return lines;
}

using platform::testing::WriteBytes;

// The script writes both the coded play files and the expected items, so the decoder is compared
// with an independent reading of the same commands. The parameter given to the script and to
// SetParameter must be the same text.
TEST(PlaybackDecoder, GeneratedFilePlaysThreeCyclesInEveryCoding) {
    platform::testing::TempFolder folder("playback");
    std::string output;
    ASSERT_EQ(platform::testing::RunCommand(
                  "python3 " + platform::testing::ShellQuoted(pluvettest::TestData("playback_gen.py")) + " " +
                      platform::testing::ShellQuoted(folder.Path().string()) + " P-42",
                  output),
              0);
    Items const expected = ReadUtf8Lines(folder / "expected.txt");
    // Guards against a generator that ran but wrote little, since a short list would prove little
    // about the decoder.
    ASSERT_GT(expected.size(), 60u);
    EXPECT_NE(std::find(expected.begin(), expected.end(), L"flow 8 000003"), expected.end());
    for (char const* name : {"play-utf8.txt", "play-utf16.txt", "play-1252.txt"}) {
        PlaybackRig rig(folder.File(name));
        ASSERT_EQ(rig.decoder->Commands().size(), 26u) << name;
        rig.decoder->SetParameter(L"P-42");
        rig.decoder->StartButton(true);
        // The guard ends the loop if the playback stops or stalls; the comparison of the items
        // then fails instead of the test hanging.
        for (int guard = 0; guard < 1000 && rig.decoder->CompletedCycles() < 3; ++guard)
            rig.Step();
        // The first command of the fourth cycle followed the last wait.
        rig.recorder.items.resize(std::min(rig.recorder.items.size(), rig.lastWait + 1));
        EXPECT_EQ(rig.recorder.items, expected) << name;
        // A line that is not understood is marked in the listing directly below its text, and the
        // playback of the others goes on without a message box.
        EXPECT_NE(rig.decoder->Listing().Find(L"Hello there\r\n***** Syntax?\r\n"), -1) << name;
        EXPECT_TRUE(rig.boxes.empty());
    }
}

TEST(PlaybackDecoder, ParsesKeywordsAndArguments) {
    struct Case {
        wchar_t const* line;
        CPlaybackDecoder::Parsed parsed;
        // This field and the three after it are compared for Taken lines alone; in the Ignored and
        // Syntax rows they are just fillers.
        int code;
        int number;
        wchar_t const* text;
        wchar_t const* command;
    };
    using P = CPlaybackDecoder::Parsed;
    // Waits are given in seconds and kept in milliseconds: 2 becomes 2000, a negative value 0, and
    // 1e12 is capped at 86400000, which is one day. A dispatched command's name ends at a space
    // but not at a tab. "Cmd 12abc rest of it" gives Cmd, 12 and "rest of it", the letters behind
    // the digits being dropped; "Cmd\t5 text" gives the name "Cmd\t5", and "text" is used up as a
    // number with value 0. Keywords are case-sensitive, and an insert without a name is ignored
    // rather than a syntax error.
    Case const cases[] = {
        {L"Candidate:\tT1", P::Taken, 1, 0, L"T1", L""},
        {L"Candidate-End", P::Taken, 2, 0, L"", L""},
        {L"C-End trailing words", P::Taken, 2, 0, L"", L""},
        {L"Measure: Onward", P::Taken, 16, 0, L"", L""},
        {L"Measure: 10", P::Taken, 4, 0, L"", L""},
        {L"Measure: Off", P::Taken, 5, 0, L"", L""},
        {L"Wait: 2", P::Taken, 21, 2000, L"", L""},
        {L"Wait: -3", P::Taken, 21, 0, L"", L""},
        {L"Wait: 1e12", P::Taken, 21, 86400000, L"", L""},
        {L"Text! Please check", P::Taken, 12, 1, L"Please check", L""},
        {L"Text:Hello", P::Taken, 12, 0, L"Hello", L""},
        {L"Text!", P::Taken, 12, -1, L"", L""},
        {L"Text! xylophone", P::Taken, 12, -1, L"xylophone", L""},
        {L"Dispatch: Cmd 12abc rest of it", P::Taken, 22, 12, L"rest of it", L"Cmd"},
        {L"Dispatch: Cmd\t5 text", P::Taken, 22, 0, L"", L"Cmd\t5"},
        {L"+Status", P::Ignored, 0, 0, L"", L""},
        {L"Insert:   ", P::Ignored, 0, 0, L"", L""},
        {L"insert: T", P::Syntax, 0, 0, L"", L""},
        {L"  ; Insert: T", P::Ignored, 0, 0, L"", L""},
        {L"Finish now", P::Taken, 11, 0, L"", L""},
    };
    for (Case const& c : cases) {
        CPlaybackDecoder::Command command;
        EXPECT_EQ(CPlaybackDecoder::ParseLine(c.line, false, command), c.parsed) << c.line;
        if (c.parsed != P::Taken)
            continue;
        EXPECT_EQ(command.code, c.code) << c.line;
        EXPECT_EQ(command.number, c.number) << c.line;
        EXPECT_EQ(command.text, c.text) << c.line;
        EXPECT_EQ(command.command, c.command) << c.line;
    }
}

TEST(PlaybackDecoder, ManualModeWaitsForTheOperatorOnlyAtTextBang) {
    platform::testing::TempFolder folder("playback");
    WriteBytes(folder / "p.txt", "Text! Check\nMode: A\nText: plain\nMode: B\n");
    PlaybackRig rig(folder.File("p.txt"));
    rig.decoder->SetMode(0);
    // User command 3 starts the playback, 1 lets it go on after "Text!", and 2 breaks it off.
    rig.decoder->OnUserIfCommand(3);
    EXPECT_TRUE(rig.decoder->Running());
    // Five steps are more than the four commands of the file, so a playback that was not held
    // would have recorded further items.
    for (int i = 0; i < 5; ++i)
        rig.Step();
    EXPECT_EQ(rig.recorder.items, (Items{L"flow 12 Check"}));
    rig.decoder->OnUserIfCommand(1);
    // Exactly the three commands that remain; a fourth step would begin the next cycle and send
    // "Check" again.
    for (int i = 0; i < 3; ++i)
        rig.Step();
    EXPECT_EQ(rig.recorder.items, (Items{L"flow 12 Check", L"flow 3 A", L"flow 12 plain", L"flow 3 B"}));
    // Break stops it; in automatic mode the commands are ignored.
    rig.decoder->OnUserIfCommand(2);
    EXPECT_FALSE(rig.decoder->Running());
    rig.decoder->SetMode(1);
    rig.decoder->OnUserIfCommand(3);
    EXPECT_FALSE(rig.decoder->Running());
}

// A timed wait of one playback holds every playback of the process until it has passed.
TEST(PlaybackDecoder, AWaitOfOnePlaybackHoldsTheOthers) {
    platform::testing::TempFolder folder("playback");
    WriteBytes(folder / "a.txt", "Wait: 1\nMode: A\n");
    WriteBytes(folder / "b.txt", "Mode: B\n");
    PlaybackRig rig(folder.File("a.txt"));
    // Added to the rig's root after the creation phases have been sent, so its file is loaded
    // explicitly.
    ClockedDecoder* second = AddModule<ClockedDecoder>(rig.root, L"Second", L"Second");
    ASSERT_TRUE(second->Load(folder.File("b.txt")));
    second->StartButton(true);
    rig.decoder->StartButton(true);
    // The first decoder takes its "Wait: 1" at this instant, and the wait state is static, so it
    // applies to the second as well.
    rig.Tick();
    EXPECT_EQ(CPlaybackDecoder::WaitKind(), 1);
    // The wait began on the first decoder's clock, so the second's is set relative to it. At 999
    // ms it is still held and its position stays 0; at 1000 ms the same step ends the wait and
    // sends B.
    second->now = rig.decoder->now + 999;
    second->Step();
    EXPECT_EQ(second->Position(), 0);
    EXPECT_TRUE(rig.recorder.items.empty());
    second->now = rig.decoder->now + 1000;
    second->Step();
    EXPECT_EQ(CPlaybackDecoder::WaitKind(), 0);
    EXPECT_EQ(rig.recorder.items, (Items{L"flow 3 B"}));
}

TEST(PlaybackDecoder, FinishStopsAfterOnePass) {
    platform::testing::TempFolder folder("playback");
    WriteBytes(folder / "p.txt", "Mode: A\nFinish\nMode: B\n");
    PlaybackRig rig(folder.File("p.txt"));
    rig.decoder->StartButton(true);
    // Twice as many steps as the file has commands, so a playback that went on or started over
    // would show more items.
    for (int i = 0; i < 6; ++i)
        rig.Step();
    EXPECT_EQ(rig.recorder.items, (Items{L"flow 3 A"}));
    EXPECT_FALSE(rig.decoder->Running());
    // The pass counts as completed although the command behind "Finish" was not sent.
    EXPECT_EQ(rig.decoder->CompletedCycles(), 1);
    EXPECT_EQ(rig.decoder->CurrentText(), L"Finish.");
}

TEST(PlaybackDecoder, EmptyOrMissingFilesAreReported) {
    platform::testing::TempFolder folder("playback");
    // Comments, an empty line and a line of blanks yield no command, so the file loads but leaves
    // nothing to play.
    WriteBytes(folder / "comments.txt", "; only\n\n   \n;comments\n");
    PlaybackRig rig(folder.File("comments.txt"));
    EXPECT_TRUE(rig.decoder->Commands().empty());
    rig.decoder->StartButton(true);
    EXPECT_FALSE(rig.decoder->Running());
    ASSERT_EQ(rig.boxes.size(), 1u);
    EXPECT_EQ(rig.boxes[0], L"Playback command list is empty.\nLoad a playback file.");
    // A missing file keeps the list and the path.
    WriteBytes(folder / "good.txt", "Mode: A\n");
    // Loading a usable file shows no box: the second one counted below comes from the missing
    // file.
    EXPECT_TRUE(rig.decoder->Load(folder.File("good.txt")));
    EXPECT_FALSE(rig.decoder->Load(folder.File("missing.txt")));
    EXPECT_EQ(rig.decoder->Commands().size(), 1u);
    EXPECT_EQ(rig.decoder->Path(), folder.File("good.txt"));
    ASSERT_EQ(rig.boxes.size(), 2u);
    EXPECT_EQ(rig.boxes[1], L"Error in opening file\n" + std::wstring(folder.File("missing.txt").GetString()) + L".");
}

TEST(PlaybackDecoder, AnInsertRefusedOrNotCompletedInTimeStopsThePlayback) {
    platform::testing::TempFolder folder("playback");
    WriteBytes(folder / "p.txt", "Insert: T\nMode: A\n");
    {
        // Refused: no broadcast will come, so the playback stops at once and says why.
        seatest::ReportRecorder reports;
        PlaybackRig rig(folder.File("p.txt"));
        rig.recorder.acceptInsert = false;
        rig.decoder->StartButton(true);
        // The second step would send "Mode: A" if the refusal had not stopped the playback.
        rig.Step();
        rig.Step();
        EXPECT_FALSE(rig.decoder->Running());
        EXPECT_FALSE(rig.decoder->InsertPending());
        EXPECT_EQ(rig.recorder.items, (Items{L"flow 1 T"}));
        auto const said = reports.Containing(L"insert of 'T' refused; playback stopped");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].style, PrWin::StyleWarning);
        // Stopped and started again: the playback begins at the first command.
        rig.recorder.acceptInsert = true;
        rig.decoder->StartButton(false);
        rig.decoder->StartButton(true);
        rig.Step();
        rig.Step();
        // The first item is from the refused attempt. In the second run the rig broadcasts the
        // completion after the first step, so the next step can send A.
        EXPECT_EQ(rig.recorder.items, (Items{L"flow 1 T", L"flow 1 T", L"flow 3 A"}));
    }
    {
        // Accepted, with the broadcast late but within the time-out: held until it arrives, then
        // the next command.
        PlaybackRig rig(folder.File("p.txt"));
        rig.decoder->StartButton(true);
        // The decoder is stepped directly, not through the rig, because Tick would broadcast the
        // completion at once and leave nothing pending.
        rig.decoder->now += 100;
        rig.decoder->Step();
        EXPECT_TRUE(rig.decoder->InsertPending());
        // One millisecond before the limit, counted from the step that sent the insert.
        rig.decoder->now += CPlaybackDecoder::kInsertTimeoutMs - 1;
        rig.decoder->Step();
        EXPECT_TRUE(rig.decoder->Running());
        EXPECT_EQ(rig.recorder.items, (Items{L"flow 1 T"}));
        rig.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, nullptr);
        rig.decoder->now += 100;
        rig.decoder->Step();
        EXPECT_EQ(rig.recorder.items, (Items{L"flow 1 T", L"flow 3 A"}));
    }
    {
        // Accepted, but the broadcast never comes: held, then stopped after the time-out, with a
        // warning, instead of standing still for ever.
        seatest::ReportRecorder reports;
        PlaybackRig rig(folder.File("p.txt"));
        rig.decoder->StartButton(true);
        // Again stepped without the rig, so the completion that the recorder noted is not
        // broadcast.
        rig.decoder->now += 100;
        rig.decoder->Step();
        EXPECT_TRUE(rig.decoder->InsertPending());
        rig.decoder->now += CPlaybackDecoder::kInsertTimeoutMs - 1;
        rig.decoder->Step();
        EXPECT_TRUE(rig.decoder->Running());
        // Now the full time-out has elapsed; reaching it is enough, it need not be exceeded.
        rig.decoder->now += 1;
        rig.decoder->Step();
        EXPECT_FALSE(rig.decoder->Running());
        EXPECT_FALSE(rig.decoder->InsertPending());
        EXPECT_EQ(rig.recorder.items, (Items{L"flow 1 T"}));
        EXPECT_EQ(reports.Containing(L"the insert was not completed; playback stopped").size(), 1u);
    }
}

TEST(PlaybackDecoder, OverlongLinesAndBinaryFilesAreRefusedLineByLine) {
    platform::testing::TempFolder folder("playback");
    std::string const longText(10000, 'a');
    // The 10 000 characters hold keywords at every 999th position: none of them may count.
    std::string crafted = "Text: ";
    // A block is 993 + 6 = 999 characters. After ten blocks the line has 6 + 9990 = 9996
    // characters, so an eleventh brings it to 10995. "Remove" first stands at offset 999, where a
    // reader that cut lines into pieces of 999 characters would take it for a new command.
    while (crafted.size() < 10000)
        crafted += std::string(993, 'b') + "Remove";
    WriteBytes(folder / "long.txt", "Mode: A\nText: " + longText + "\n" + crafted + "\nMode: B\n");
    PlaybackRig rig(folder.File("long.txt"));
    ASSERT_EQ(rig.decoder->Commands().size(), 2u);
    EXPECT_EQ(rig.decoder->Commands()[1].text, L"B");
    // Both long lines are counted and dropped whole, while the commands before and after them
    // stay.
    EXPECT_EQ(rig.decoder->LongLines(), 2);

    std::string binary;
    // 7919 is odd, so any 256 consecutive bytes hold every value once, zero and line feed
    // included.
    for (int i = 0; i < 5000; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    WriteBytes(folder / "binary.txt", binary + "\nMode: C\n");
    rig.decoder->Load(folder.File("binary.txt"));
    ASSERT_FALSE(rig.decoder->Commands().empty());
    // The noise may or may not yield commands, so just the last one is checked: the good line
    // behind it must survive.
    EXPECT_EQ(rig.decoder->Commands().back().text, L"C");
}

// Saves the file until the decoder has reloaded it: the watcher may not be watching yet when
// the first save comes.
bool SaveUntilReloaded(fs::path const& path, std::string const& text, std::function<bool()> const& reloaded) {
    // Gives up after 20 saves of up to 500 ms, about ten seconds.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The attempt number makes each save differ from the one before. It stands in a comment
        // line, so the number of commands that the callers wait for does not change.
        WriteBytes(path, text + "; save " + std::to_string(attempt) + "\n");
        if (platform::testing::PumpUntil(reloaded, std::chrono::milliseconds(500)))
            return true;
    }
    return false;
}

TEST(PlaybackDecoder, SavingTheFileReloadsIt) {
    platform::testing::TempFolder folder("playback");
    WriteBytes(folder / "p.txt", "Mode: A\nWait: 10\n");
    PlaybackRig rig(folder.File("p.txt"));
    // The first tick takes "Mode: A", the second the wait. The rig's clock stands still from here
    // on, so the ten seconds cannot pass and just the reload can get the playback going again.
    rig.decoder->StartButton(true);
    rig.Tick();
    rig.Tick();
    EXPECT_EQ(rig.decoder->WaitKind(), 1);
    // The cycle is counted when its last command is taken, while the wait of that command is still
    // running.
    EXPECT_EQ(rig.decoder->CompletedCycles(), 1);
    // Drops the items of the old list, so that the check after the reload sees those of the new
    // one.
    rig.recorder.items.clear();
    // Saved while it runs: reloaded and started over at the first command (which the 100 ms
    // step may have taken already).
    ASSERT_TRUE(SaveUntilReloaded(folder / "p.txt", "Mode: B\nMode: C\nWait: 10\n",
                                  [&] { return rig.decoder->Commands().size() == 3; }));
    EXPECT_TRUE(rig.decoder->Running());
    EXPECT_EQ(rig.decoder->CompletedCycles(), 0);
    EXPECT_TRUE(rig.decoder->Position() == 0 ||
                (rig.decoder->Position() == 1 && rig.recorder.items == Items{L"flow 3 B"}));
    // Saved while stopped: reloaded, still stopped.
    rig.decoder->StartButton(false);
    ASSERT_TRUE(SaveUntilReloaded(folder / "p.txt", "Mode: D\n", [&] { return rig.decoder->Commands().size() == 1; }));
    EXPECT_FALSE(rig.decoder->Running());

    // After Browse to another folder, that folder is watched.
    platform::testing::TempFolder other("playback-other");
    WriteBytes(other / "q.txt", "Mode: E\n");
    // Takes the place of the file dialog: it checks that the dialog would open in the current
    // file's folder, then picks the file in the other one.
    auto const previous = platform::SetOpenFileHook([&](platform::OpenFileRequest const& request, CString& path) {
        EXPECT_EQ(request.initialFolder, folder.WidePath());
        path = other.File("q.txt");
        return true;
    });
    EXPECT_TRUE(rig.decoder->Browse());
    // Restored before the test goes on, because the hook refers to local variables.
    platform::SetOpenFileHook(previous);
    // Browse has already loaded one command from this file, so a count of two can come just from
    // the watcher of the new folder.
    EXPECT_TRUE(
        SaveUntilReloaded(other / "q.txt", "Mode: E\nMode: F\n", [&] { return rig.decoder->Commands().size() == 2; }));
}

// A watcher that cannot watch the file's folder says so on a line of its own and ends.
TEST(PlaybackDecoder, AWatcherWithoutItsFolderSaysSoOnALine) {
    platform::testing::TempFolder folder("playback");
    // Must exist before the rig, whose decoder starts the watcher that makes the report.
    seatest::ReportRecorder reports;
    // The subfolder is not created, so there is no folder to watch.
    PlaybackRig rig(folder.File("missing/p.txt"));
    wchar_t const* const line = L"CPlaybackDecoder::Thread(): Can't get a playback file handle\n";
    ASSERT_TRUE(
        platform::testing::PumpUntil([&] { return !reports.Containing(line).empty(); }, std::chrono::seconds(10)));
    auto const said = reports.Containing(line);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].category, PrWin::CatInternal);
    EXPECT_EQ(said[0].style, PrWin::StyleLine);
}

TEST(PlaybackDecoder, SettingsKeepPathModeAndEcho) {
    platform::testing::TempFolder folder("playback");
    WriteBytes(folder / "p.txt", "Mode: A\n");
    PlaybackRig rig(folder.File("p.txt"));
    // The rig has deleted the stored settings, so mode 1 and echo on are the defaults.
    EXPECT_EQ(rig.decoder->Mode(), 1);
    EXPECT_TRUE(rig.decoder->Echo());
    rig.decoder->SetMode(0);
    rig.decoder->SetEcho(false);
    // The values are looked up after this call, which stores them in the application sea.
    rig.decoder->CloseWindow(true);
    // One key holds two numbers, the mode at index 0 and the echo at index 1. The fallback of -1
    // tells a missing value from a stored 0.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"PlaybackMode", 0, -1), 0);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetInt(L"PlaybackMode", 1, -1), 0);
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetFilename(L"PlaybackFile", CSeaBase::DefaultPath(), 0, CString()),
              folder.File("p.txt"));
}

}  // namespace
