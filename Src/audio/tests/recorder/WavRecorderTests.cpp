// The wave recorder in a headless module tree: a source on the main thread sends float blocks
// with the keys of the test-run commands into a thread head; the recorder runs on the head's
// worker thread. The command centre is stood in for by the test, which sets the test-run state,
// sends the remove command and records what the recorder publishes.

#include "TessilTestSupport.h"

#include "audio/WavRecorder.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace tessiltest;

constexpr unsigned kRecBlock = 64;

// Block b of the synthetic source: a ramp that tells every frame apart.
float RecSample(unsigned block, unsigned frame) {
    return 0.001f * static_cast<float>(block * kRecBlock + frame) + 0.5f;
}

CSignalieee32 RecSignal(unsigned block) {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(kRecBlock));
    description.X(0).delta(1.0f / 8000.0f);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    description.Y(0).unit() = CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0);
    description.Y(0).AppSigId(-1);
    description.Y(0).kind(2);
    CSignalieee32 signal(description);
    signal.reshape_array();
    for (unsigned i = 0; i < kRecBlock; ++i)
        signal.begin()[i] = RecSample(block, i);
    signal.set_id(500);
    return signal;
}

struct RecordedFile {
    std::vector<std::string> lines;
    std::vector<float> samples;
    unsigned rate = 0;
};

// The file through the independent reader; the samples from the data chunk it locates.
RecordedFile ReadRecorded(std::filesystem::path const& path) {
    RecordedFile file;
    std::string printed;
    int const code = platform::testing::RunCommand("/usr/bin/python3 " +
                                                       platform::testing::TreePath(SONDREL_TESTDATA "/wav_reader.py") +
                                                       " '" + path.string() + "' 2>&1",
                                                   printed);
    EXPECT_EQ(code, 0) << printed;
    std::istringstream in(printed);
    std::string line;
    size_t offset = 0, size = 0;
    while (std::getline(in, line)) {
        file.lines.push_back(line);
        if (std::sscanf(line.c_str(), "data offset=%zu size=%zu", &offset, &size) == 2)
            continue;
        unsigned tag = 0, channels = 0, rate = 0;
        if (std::sscanf(line.c_str(), "fmt size=%*d tag=%u channels=%u rate=%u", &tag, &channels, &rate) == 3)
            file.rate = rate;
    }
    std::ifstream bytes(path, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(bytes)), std::istreambuf_iterator<char>());
    EXPECT_LE(offset + size, raw.size());
    file.samples.resize(size / 4);
    std::memcpy(file.samples.data(), raw.data() + offset, file.samples.size() * 4);
    return file;
}

std::vector<std::string> CueLines(RecordedFile const& file) {
    std::vector<std::string> cues;
    for (std::string const& line : file.lines)
        if (line.rfind("cue ", 0) == 0)
            cues.push_back(line.substr(line.find(' ', 4) + 1));
    return cues;
}

std::set<std::string> FilesIn(std::filesystem::path const& folder) {
    std::set<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class WavRecorderTree : public ::testing::Test {
protected:
    // Settings of the recorder "Rec" before the tree is built.
    void Build(std::wstring const& controlMode, std::wstring const& names, unsigned depth = 15) {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        sea->SetLine(L"Rec-ControlMode", controlMode.c_str());
        sea->SetLine(L"Rec-AudioVerzeichnis", (L"\"" + folder.Path().wstring() + L"/\" 0").c_str());
        sea->SetLine(L"Rec%s-NamensAufbau", names.c_str());
        sea->SetLine(L"Rec-MaxRecTime", (L"0 " + std::to_wstring(depth)).c_str());
        sea->SetLine(L"Rec-MaxDirSize", L"0 0 100000");
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CThreadHead Head Head"},
            {L"Source.Modules", L"CtOutputWire Out Raw 21"},
            {L"Head.Modules", L"CtBufferWire In Raw 17"},
            {L"Head.Modules", L"CtOutputWire Relay Blocks 21"},
            {L"Head.Modules", L"CVyrWavRecorder Rec Rec"},
            {L"Head.Modules", L"CTessilSink Sink Sink"},
            {L"Rec.Modules", L"CtInputWire Input Blocks 17"},
            {L"Sink.Modules", L"CtInputWire In Blocks 17"},
        });
        recorder = dynamic_cast<CVyrWavRecorder*>(tree.Find(L"Rec"));
        ASSERT_NE(recorder, nullptr);
    }
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        CSeaBase::MessagesSea()->PurgeDataBase();
    }

    void Send(unsigned block, wchar_t const* command = nullptr, long arg = 0) {
        CSignalieee32 signal = RecSignal(block);
        SendSignal(signal, command, arg);
    }
    // One train with the signal and, with a command, the key of that command.
    void SendSignal(CSignalieee32& signal, wchar_t const* command, long arg = 0) {
        ++sent;
        if (command == nullptr) {
            tree.Source().Send(MakeTrain({&signal}));
            return;
        }
        CThreadSynch::Key key = states.Command(command, arg);
        states.Enter(key);
        tree.Source().Send(MakeTrain({&signal, nullptr, &key}));
        states.Release(key);
    }
    // Waits until the worker has handed every train to the recorder and the sink behind it.
    void Settle() {
        ASSERT_TRUE(platform::testing::PumpUntil([&] { return tree.Sink().Count() == sent; }));
    }
    // The command centre's remove, as it reaches the main thread.
    void Remove() { tree.Manager().CommandDispatcher()->ProcessCommand(mcRemoveCandidate, 2, nullptr, L""); }
    // One run: insert, a test step, blocks, remove.
    void Run(unsigned blocks) {
        unsigned block = 0;
        Send(block++, L"InsertCandidate");
        Send(block++, L"BeginMode", 3);
        while (block < blocks)
            Send(block++);
        Send(block++, L"RemoveCandidate");
        Settle();
        Remove();
    }

    seatest::ReportRecorder reports;
    platform::testing::TempFolder folder;
    States states;
    Tree tree;
    CVyrWavRecorder* recorder = nullptr;
    size_t sent = 0;
};

TEST_F(WavRecorderTree, MeasuredStretchesWithCuePointsFadesAndCutMark) {
    // Recording on, record only while measuring, no wait for the first step; buffer of 2 blocks.
    Build(L"1 1 0 0 1 0 0 0 0 0 0 0 0", L"1 take", 2);
    McSetGlobalResult(1);
    Send(0, L"InsertCandidate");
    Send(1);
    Send(2);
    Send(3, L"BeginMode", 3);
    Send(4, L"StartAcousticMeasurement");
    Send(5);
    Send(6);
    Send(7, L"StopAcousticMeasurement");
    Send(8);
    Send(9);
    Send(10);
    Send(11, L"StartAcousticMeasurement");
    Send(12, L"RemoveCandidate");
    Settle();
    Remove();

    std::filesystem::path const path = folder.Path() / "take.wav";
    ASSERT_TRUE(std::filesystem::exists(path)) << ::testing::PrintToString(FilesIn(folder.Path()));
    RecordedFile const file = ReadRecorded(path);
    EXPECT_EQ(file.rate, 8000u) << "the rate is not truncated to 7999";

    // Blocks 0 and 1 fell out of the ring before anything was written: no cut mark, but block 2
    // fades in. Block 8 fell out during the measurement pause: a cut mark at 384 + 5 with 64
    // dropped frames, and block 9 fades in.
    std::vector<unsigned> const blocks = {2, 3, 4, 5, 6, 7, 9, 10, 11};
    ASSERT_EQ(file.samples.size(), blocks.size() * kRecBlock);
    for (size_t b = 0; b < blocks.size(); ++b) {
        for (unsigned j = 0; j < kRecBlock; ++j) {
            float factor = 1.0f;
            if (blocks[b] == 2 || blocks[b] == 9)
                factor = std::sqrt((j + 1.0f) / kRecBlock);
            EXPECT_NEAR(file.samples[b * kRecBlock + j], RecSample(blocks[b], j) * factor, 1e-6f)
                << "block " << blocks[b] << " frame " << j;
        }
    }
    // The mode cue point at 129 moves back by one buffered block to 65 when the measurement
    // starts; measurement cue points lie 2 behind the end position.
    std::vector<std::string> const cues = CueLines(file);
    EXPECT_EQ(cues, (std::vector<std::string>{"sample=65 kind=1 param=3", "sample=130 kind=2 param=1",
                                              "sample=322 kind=2 param=0", "sample=389 kind=5 param=64",
                                              "sample=514 kind=2 param=1"}));

    CResourceSea* messages = CSeaBase::MessagesSea();
    EXPECT_EQ(std::wstring(messages->LookupGetString(L"LetzteAufgenommeneWaveDatei", 0, CString()).GetString()),
              path.wstring());
    ASSERT_TRUE(messages->IsListEntry(L"AdditionalArchiveInfos"));
    CResourceList list(messages, L"AdditionalArchiveInfos");
    CResourceEntry* line = list.GetLineByKey(L"WaveFileName");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::wstring(line->GetString(1).GetString()), L"take.wav");
}

// The last mode cue point when a measurement starts after a wait: a test step after `plain`
// blocks, then the measurement; the ring depth decides how far it may move back.
struct ModeCueShift {
    unsigned depth;
    unsigned plain;
    wchar_t const* line;
};

void PrintTo(ModeCueShift const& row, std::ostream* os) {
    *os << "depth " << row.depth << ", " << row.plain << " plain blocks";
}

class WavRecorderModeCueShift : public WavRecorderTree, public ::testing::WithParamInterface<ModeCueShift> {};

TEST_P(WavRecorderModeCueShift, DebugLineTellsWhetherTheModeCuePointMoved) {
    ModeCueShift const& row = GetParam();
    Build(L"1 1 0 0 1 0 0 0 0 0 0 0 0", L"1 take", row.depth);
    recorder->ProcessContextMenu(1);
    McSetGlobalResult(1);
    unsigned block = 0;
    Send(block++, L"InsertCandidate");
    while (block <= row.plain)
        Send(block++);
    Send(block++, L"BeginMode", 3);
    Send(block++, L"StartAcousticMeasurement");
    Send(block++, L"RemoveCandidate");
    Settle();
    Remove();
    auto const lines = reports.Containing(L"Wave Recorder: Last Mode Cue Point");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, row.line);
    EXPECT_EQ(lines[0].category, PrWin::CatDebugging);
    RecordedFile const file = ReadRecorded(folder.Path() / "take.wav");
    std::vector<std::string> const cues = CueLines(file);
    ASSERT_FALSE(cues.empty());
    EXPECT_EQ(cues[0], "sample=65 kind=1 param=3");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WavRecorderModeCueShift,
    ::testing::Values(
        // One buffered block: no block to move back over.
        ModeCueShift{1, 0, L"Wave Recorder: Last Mode Cue Point is not shifted from 65 (no shift necessary).\n"},
        // Back by one block, which is where the cue point already lies.
        ModeCueShift{3, 0, L"Wave Recorder: Last Mode Cue Point is not shifted from 65 (no shift necessary).\n"},
        // The ring dropped a block before the step: back from 129 to 65.
        ModeCueShift{2, 2, L"Wave Recorder: Last Mode Cue Point is shifted from sample 129 to 65 (block 1).\n"}));

TEST_F(WavRecorderTree, ASpeedChannelWithMoreSignalTypeBitsIsScaledButNotFaded) {
    // Recording on, record only while measuring; buffer of 2 blocks, so block 2 follows a pause.
    Build(L"1 1 0 0 1 0 0 0 0 0 0 0 0", L"1 speed", 2);
    // Application signal 31: a speed that is also for analysis (signal type 2 + 16), scaled by 2.
    CQtParamInstance params(nullptr);
    QVAppSignalProperty property;
    property.SensorType = 2 | 16;
    property.CalibrationFactor = 2.0f;
    params.AppSignalProperty().insert({QIdx1(31), property});
    struct Forget {
        CQtParamInstance& params;
        ~Forget() { params.AppSignalProperty().clear(); }
    } const forget{params};
    McSetGlobalResult(1);
    auto send = [&](unsigned block, wchar_t const* command) {
        CSignalieee32 signal = RecSignal(block);
        signal.description().Y(0).AppSigId(31);
        SendSignal(signal, command);
    };
    send(0, L"InsertCandidate");
    send(1, nullptr);
    send(2, nullptr);
    send(3, L"StartAcousticMeasurement");
    send(4, L"RemoveCandidate");
    Settle();
    Remove();

    RecordedFile const file = ReadRecorded(folder.Path() / "speed.wav");
    // Block 0 fell out of the ring; blocks 1 to 3 are written (block 4 came with the remove),
    // every frame times 2, and block 1 after the pause is not faded in.
    ASSERT_EQ(file.samples.size(), 3 * kRecBlock);
    for (unsigned b = 0; b < 3; ++b)
        for (unsigned j = 0; j < kRecBlock; ++j)
            EXPECT_NEAR(file.samples[b * kRecBlock + j], 2.0f * RecSample(b + 1, j), 1e-6f)
                << "block " << b + 1 << " frame " << j;
}

struct KeepRow {
    char const* rule;
    std::wstring controlMode;
    std::wstring typeList;
    std::vector<std::pair<std::wstring, int>> runs;  // type and global result of each run
    std::set<std::string> files;
};

TEST_F(WavRecorderTree, KeepRulesDecideWhichFilesExistAndTheirNames) {
    std::vector<KeepRow> const rows = {
        {"all", L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"", {{L"A", 1}, {L"B", 0}}, {"rec A.wav", "rec B.wav"}},
        {"next n", L"0 0 0 0 1 0 0 0 0 0 0 1 0", L"", {{L"A", 1}, {L"B", 1}}, {"rec A.wav"}},
        {"not OK only",
         L"1 0 0 0 1 0 0 0 0 0 1 0 0",
         L"",
         {{L"A", 1}, {L"B", 0}, {L"C", 3}, {L"D", 2}},
         {"rec B.wav", "rec C.wav"}},
        {"listed types",
         L"1 0 0 0 1 0 0 0 0 0 0 0 0",
         L"1 \"A,B;;C  D\"",
         {{L"A", 1}, {L"E", 1}, {L"D", 1}},
         {"rec A.wav", "rec D.wav"}},
        {"every x-th",
         L"1 0 0 0 1 0 0 0 3 1 0 0 0",
         L"",
         {{L"A", 1}, {L"B", 1}, {L"C", 1}, {L"D", 1}, {L"E", 1}},
         {"rec A.wav", "rec D.wav"}},
        {"same name twice", L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"", {{L"A", 1}, {L"A", 1}}, {"rec A.wav", "rec A (2).wav"}},
    };
    for (KeepRow const& row : rows) {
        SCOPED_TRACE(row.rule);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        if (!row.typeList.empty())
            CSeaBase::ApplicationSea()->SetLine(L"Rec-RecTypeList", row.typeList.c_str());
        sent = 0;
        Build(row.controlMode, L"9 rec");
        if (std::string(row.rule) == "next n") {
            recorder->Sheet().record.recordNextN = 1;
            recorder->ApplyRecordNextN();
        }
        for (auto const& [type, result] : row.runs) {
            McSetType(type.c_str());
            McSetGlobalResult(result);
            Run(4);
        }
        EXPECT_EQ(FilesIn(folder.Path()), row.files);
        if (!row.typeList.empty()) {
            EXPECT_EQ(std::wstring(recorder->Sheet().options.typeText.GetString()), L"A; B; C; D");
        }
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(WavRecorderTree, TheAtfxOptionDescribesEachSavedRecordingBesideIt) {
    Build(L"1 0 1 0 1 0 0 0 0 0 0 0 0", L"9 rec");
    McSetType(L"A");
    McSetGlobalResult(1);
    Run(4);
    // The description is written when the worker's "saved" reaches the main thread.
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return std::filesystem::exists(folder.Path() / "rec A.atfx"); }));
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"rec A.atfx", "rec A.wav"}));
    std::string const atfx = platform::testing::ShellQuoted((folder.Path() / "rec A.atfx").string());
    std::string printed;
    EXPECT_EQ(platform::testing::RunCommand("xmllint --noout " + atfx + " 2>&1", printed), 0) << printed;
    EXPECT_EQ(
        platform::testing::RunCommand(
            "/usr/bin/python3 " + platform::testing::TreePath(SONDREL_TESTDATA "/atfx_check.py") + " " + atfx, printed),
        0)
        << printed;
    EXPECT_NE(printed.find("file filename_1 rec A.wav\n"), std::string::npos) << printed;
}

TEST_F(WavRecorderTree, ASortingFolderThatCannotBeMadeKeepsTheRecordingWhereItIs) {
    // A plain file stands where the not-OK folder would go.
    std::ofstream(folder.Path() / "blocked") << "x";
    Build(L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"9 rec");
    CSeaBase::ApplicationSea()->SetLine(L"Rec-AudioVerzeichnis",
                                        (L"\"" + folder.Path().wstring() + L"/\" 1 \"blocked\" \"\"").c_str());
    recorder->LookupParams(0);
    ASSERT_EQ(std::wstring(recorder->Sheet().files.notOkFolder.GetString()), L"blocked");
    McSetType(L"A");
    McSetGlobalResult(0);
    Run(4);
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"blocked", "rec A.wav"}));
    EXPECT_FALSE(reports.Containing(L"blocked").empty());
    // A later recording of a sound result goes on as before.
    McSetType(L"B");
    McSetGlobalResult(1);
    Run(4);
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"blocked", "rec A.wav", "rec B.wav"}));
}

TEST_F(WavRecorderTree, TheCompressorCopiesWithoutHoldingTheRecorder) {
    Build(L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"9 rec");
    std::filesystem::create_directories(folder.Path() / "small");
    CVyrWavRecCompressor::Settings& s = recorder->Compressor().Config();
    s.active = true;
    s.parallel = 0;
    s.folder = CString((folder.Path() / "small").c_str());
    s.channels = {0};
    McSetType(L"A");
    McSetGlobalResult(1);
    // The copy runs on the main thread; while it reports its result, the worker's side asks for
    // the recorder.
    std::future<void> worker;
    std::future_status during = std::future_status::deferred;
    PrWin::OutputHandler previous =
        PrWin::InstallOutputHandler([&](PrWin::Category category, PrWin::Style style, wchar_t const* text) {
            if (!worker.valid() && std::wcsncmp(text, L"Wave compressor: '", 18) == 0) {
                worker = std::async(std::launch::async, [&] { auto lock = recorder->LockSheet(); });
                during = worker.wait_for(std::chrono::seconds(5));
            }
            if (previous)
                previous(category, style, text);
        });
    // Long enough for the channel converter's filter (three half lengths, 6 660 frames).
    Run(120);
    // The saved file reaches the main thread as a packet.
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return worker.valid(); }));
    PrWin::InstallOutputHandler(previous);
    ASSERT_TRUE(worker.valid()) << "no compressed copy was made";
    worker.wait();
    EXPECT_EQ(during, std::future_status::ready);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "small" / "rec A.wav"));
}

TEST_F(WavRecorderTree, LimitsFollowTheChannelCountAndTheFullFileKeepsItsLastBlocks) {
    // One second at 8000 Hz: the file closes after 8000 frames, with the blocks that fit.
    Build(L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"1 full");
    CSeaBase::ApplicationSea()->SetLine(L"Rec-MaxRecTime", L"1 15");
    recorder->LookupParams(1);
    Send(0, L"InsertCandidate");
    unsigned const blocks = 8000 / kRecBlock + 3;
    for (unsigned b = 1; b < blocks; ++b)
        Send(b);
    Settle();
    EXPECT_EQ(recorder->State(), 0);
    EXPECT_EQ(recorder->MaxSamplesPerFile(), 8000u);
    RecordedFile const file = ReadRecorded(folder.Path() / "full.wav");
    EXPECT_EQ(file.samples.size(), 8000u / kRecBlock * kRecBlock);
    Send(blocks, L"RemoveCandidate");
    Settle();

    // Without a time limit the channel count of the last recording sets it: 8 channels give
    // 0x20000000 / 8 - 1 frames per file.
    CSeaBase::ApplicationSea()->SetLine(L"Rec-MaxRecTime", L"0 15");
    CSeaBase::ApplicationSea()->SetLine(L"Rec-MaxDirSize", L"50 8 100000");
    recorder->LookupParams(1);
    EXPECT_EQ(recorder->MaxSamplesPerFile(), 67108863u);
    EXPECT_EQ(recorder->Sheet().files.maxRecTime, 671u);
}

TEST_F(WavRecorderTree, SeparateFilesForTestStepsEachStartWithTheirModeCuePoint) {
    // Separate files for test steps, no wait for the first step; one name for all files.
    Build(L"1 0 0 1 1 0 0 0 0 0 0 0 0", L"1 step");
    McSetGlobalResult(1);
    Send(0, L"InsertCandidate");
    Send(1, L"BeginMode", 3);
    Send(2);
    Send(3, L"BeginMode", 4);
    Send(4);
    Send(5, L"RemoveCandidate");
    Settle();
    Remove();
    ASSERT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"step.wav", "step (2).wav", "step (3).wav"}))
        << "a name that exists already is never replaced";
    struct StepFile {
        char const* name;
        std::vector<unsigned> blocks;
        std::vector<std::string> cues;
    };
    StepFile const expected[] = {
        {"step.wav", {0}, {"sample=65 kind=1 param=3"}},
        {"step (2).wav", {1, 2}, {"sample=1 kind=1 param=3", "sample=129 kind=1 param=4"}},
        {"step (3).wav", {3, 4}, {"sample=1 kind=1 param=4"}},
    };
    for (StepFile const& step : expected) {
        SCOPED_TRACE(step.name);
        RecordedFile const file = ReadRecorded(folder.Path() / step.name);
        EXPECT_EQ(CueLines(file), step.cues);
        ASSERT_EQ(file.samples.size(), step.blocks.size() * kRecBlock);
        for (size_t b = 0; b < step.blocks.size(); ++b)
            EXPECT_FLOAT_EQ(file.samples[b * kRecBlock + 7], RecSample(step.blocks[b], 7));
    }
    // Three kept recordings in one run publish "(multi)".
    CResourceList list(CSeaBase::MessagesSea(), L"AdditionalArchiveInfos");
    CResourceEntry* line = list.GetLineByKey(L"WaveFileName");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::wstring(line->GetString(1).GetString()), L"(multi)");
}

// A measurement that starts outside any test step counts as a measured step without a name: the
// file name gets the blank before the step names, and they are empty.
TEST_F(WavRecorderTree, AMeasurementOutsideATestStepCountsAsAMeasuredStepWithoutAName) {
    Build(L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"33 mess");
    McSetGlobalResult(1);
    Send(0, L"InsertCandidate");
    Send(1, L"StartAcousticMeasurement");
    Send(2);
    Send(3, L"RemoveCandidate");
    Settle();
    Remove();
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"mess .wav"}));
}

TEST_F(WavRecorderTree, AFlushOverTheTimeLimitWritesTheBlocksThatFitBeforeTheFileCloses) {
    // Record only while measuring; one second at 8000 Hz per file.
    Build(L"1 1 0 0 1 0 0 0 0 0 0 0 0", L"1 limit");
    CSeaBase::ApplicationSea()->SetLine(L"Rec-MaxRecTime", L"1 15");
    recorder->LookupParams(1);
    McSetGlobalResult(1);
    Send(0, L"InsertCandidate");
    Send(1, L"StartAcousticMeasurement");
    for (unsigned b = 2; b < 120; ++b)
        Send(b);
    Send(120, L"StopAcousticMeasurement");
    // 121 blocks (7744 frames) are written; five more wait in the ring, four of them fit.
    for (unsigned b = 121; b < 126; ++b)
        Send(b);
    Send(126, L"StartAcousticMeasurement");
    Settle();
    EXPECT_EQ(recorder->State(), 0);
    RecordedFile const file = ReadRecorded(folder.Path() / "limit.wav");
    ASSERT_EQ(file.samples.size(), 8000u);
    EXPECT_FLOAT_EQ(file.samples.back(), RecSample(124, kRecBlock - 1));
    Send(127, L"RemoveCandidate");
    Settle();
}

// The result part of a file name is the library's text of the result, in the language of the
// library: English or German.
TEST_F(WavRecorderTree, TheResultPartOfTheNameIsTheResultTextOfTheLanguage) {
    struct Row {
        LANGID language;
        int result;
        char const* file;
    };
    Row const rows[] = {
        {LANG_ENGLISH, 1, "rec OK.wav"},       {LANG_ENGLISH, 0, "rec nOK.wav"},   {LANG_ENGLISH, 2, "rec nEv.wav"},
        {LANG_ENGLISH, 3, "rec Sys.Err..wav"}, {LANG_GERMAN, 1, "rec  iO.wav"},    {LANG_GERMAN, 0, "rec niO.wav"},
        {LANG_GERMAN, 2, "rec oBw.wav"},       {LANG_GERMAN, 3, "rec Sys.F..wav"},
    };
    LANGID const previous = platform::GetResourceLanguage();
    for (Row const& row : rows) {
        SCOPED_TRACE(::testing::Message() << "language " << row.language << ", result " << row.result);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        platform::SetResourceLanguage(MAKELANGID(row.language, SUBLANG_DEFAULT));
        sent = 0;
        Build(L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"65 rec");
        platform::SetResourceLanguage(previous);
        McSetGlobalResult(row.result);
        Run(4);
        EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{row.file}));
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
}

TEST_F(WavRecorderTree, AnAbortDeletesTheFileUnlessAllRecordingsAreKeptAndAMilestoneStartsTheNext) {
    Build(L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"9 rec");
    McSetGlobalResult(1);
    McSetType(L"A");
    Send(0, L"InsertCandidate");
    Send(1);
    Send(2, L"AbortCandidate");
    Settle();
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
    EXPECT_EQ(std::wstring(recorder->CurrentPath().GetString()), L"(del)");

    recorder->ProcessContextMenu(2);  // keep ALL recordings
    Send(3, L"InsertCandidate");
    Send(4);
    McSetType(L"B");
    Send(5, L"Milestone");
    Send(6);
    Send(7, L"AbortCandidate");
    Settle();
    // The milestone kept the first file under the type of its stop and opened the next one.
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"rec B.wav", "rec B (2).wav"}));
}

TEST_F(WavRecorderTree, AChannelMarkedNeverRecordIsLeftOutOfTheFile) {
    Build(L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"1 pick");
    // The channels page holds the choices of two signals: the second is never recorded.
    AudioFile::CAudioChannelPropsList& choices = recorder->Sheet().channels;
    choices.Resize(2);
    choices.At(0)->m_signalId = 11;
    choices.At(1)->m_signalId = 12;
    choices.At(1)->m_editorFlags = 4;
    McSetGlobalResult(1);
    auto send = [&](unsigned block, wchar_t const* command) {
        CDescription description;
        description.XDims(1);
        description.YDims(2);
        description.X(0).size(static_cast<int>(kRecBlock));
        description.X(0).delta(1.0f / 8000.0f);
        for (unsigned c = 0; c < 2; ++c) {
            description.Y(c).AppSigId(static_cast<int>(11 + c));
            description.Y(c).kind(2);
        }
        CSignalieee32 signal(description);
        signal.reshape_array();
        for (unsigned i = 0; i < kRecBlock; ++i) {
            signal.begin()[2 * i] = RecSample(block, i);
            signal.begin()[2 * i + 1] = -1.0f;
        }
        signal.set_id(600);
        SendSignal(signal, command);
    };
    send(0, L"InsertCandidate");
    send(1, nullptr);
    send(2, L"RemoveCandidate");
    Settle();
    RecordedFile const file = ReadRecorded(folder.Path() / "pick.wav");
    bool oneChannel = false;
    for (std::string const& line : file.lines)
        oneChannel |= line.find("fmt ") == 0 && line.find(" channels=1 ") != std::string::npos;
    EXPECT_TRUE(oneChannel);
    ASSERT_EQ(file.samples.size(), 2 * kRecBlock);
    for (unsigned b = 0; b < 2; ++b)
        for (unsigned i = 0; i < kRecBlock; i += 9)
            EXPECT_FLOAT_EQ(file.samples[b * kRecBlock + i], RecSample(b, i));
}

TEST_F(WavRecorderTree, CleanUpTouchesOnlyRecordingsOfTheFolder) {
    std::filesystem::path const notes = folder.Path() / "notes.txt";
    std::filesystem::path const small = folder.Path() / "old.wav";
    std::ofstream(notes) << std::string(300000, 'x');
    std::ofstream(small) << "RIFF";
    // A folder limit of about 0.1 MiB: the recordings go, the other file stays.
    CSeaBase::ApplicationSea()->SetLine(L"Rec-MaxDirSize", L"0.0001 0 100000");
    Build(L"1 0 0 0 1 0 0 0 0 0 0 0 0", L"1 take");
    CSeaBase::ApplicationSea()->SetLine(L"Rec-MaxDirSize", L"0.0001 0 100000");
    recorder->LookupParams(1);
    McSetGlobalResult(1);
    Run(4);
    // The clean-up runs 1500 ms after the remove.
    EXPECT_TRUE(std::filesystem::exists(small));
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return !std::filesystem::exists(small); }));
    EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"notes.txt"}));
}

TEST(WaveRecPropSheet, PagesNormaliseTheirSettingsAndShowTheRecorderState) {
    CWaveRecPropSheet sheet;
    sheet.options.typeText = L"A,B;;C  D";
    sheet.options.keepTypes = 1;
    sheet.options.keepEveryXth = 1;
    sheet.options.x = 1;
    sheet.ApplyOptions();
    EXPECT_EQ(std::wstring(sheet.options.typeText.GetString()), L"A; B; C; D");
    EXPECT_TRUE(sheet.HasType(L"C"));
    EXPECT_FALSE(sheet.HasType(L"C  D"));
    EXPECT_EQ(sheet.options.keepEveryXth, 0) << "every x-th needs x of 2 or more";

    sheet.files.nameFlags = 0;
    sheet.ApplyFiles();
    EXPECT_EQ(sheet.files.nameFlags, 2u) << "no part chosen: the time stamp";

    sheet.options.separateSteps = 1;
    sheet.options.onlyWhileMeasuring = 1;
    sheet.options.startWithFirstStep = 0;
    EXPECT_EQ(sheet.OptionFlags(), 3);

    struct StatusRow {
        int code;
        int recordingOn;
        int lastResult;
        float value;
        wchar_t const* text;
    };
    StatusRow const rows[] = {
        {1, 1, 0, 0.0f, L"prepared"},
        {3, 1, 0, 0.0f, L"ready for recording"},
        {4, 0, 0, 0.0f, L""},
        {4, 1, 0, 0.0f, L"pause"},
        {7, 1, 1, 0.0f, L"saved."},
        {7, 1, 2, 0.0f, L"deleted."},
        {7, 1, 0, 0.0f, L"done."},
        {7, 0, 1, 0.0f, L""},
        {8, 1, 0, 2.0f, L"waiting..."},
        {8, 1, 0, 0.0f, L""},
        {9, 0, 0, 0.0f, L"input signal changed -> stop."},
        {10, 0, 0, 0.0f, L"Recording blocked: wave playback"},
        {11, 1, 0, 0.0f, L""},
    };
    for (StatusRow const& row : rows) {
        sheet.record.recordingOn = row.recordingOn;
        sheet.record.lastResult = row.lastResult;
        sheet.ShowStatus(row.code, row.value);
        EXPECT_EQ(std::wstring(sheet.record.status.GetString()), row.text) << "code " << row.code;
    }
}

}  // namespace
