// The control-value recorder: files read by scipy (against numpy windows) and by the chunk
// reader of the audio library's tests, the rate, the cue points from the marks, the names and
// the rename when the serial changed, and bad input: no entries, a downsampling of 0, a folder
// that cannot be written, a missing value list.

#include "VarnockTestSupport.h"

#include "speed-and-resampling/control-values/FueGroeRecorder.h"

#include "Sibrant/FueGroeHop.h"
#include "Sibrant/Signalieee32.h"

#include "module-framework/TestRunState.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include "Bellcove/SeaBase.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace varnocktest {
namespace {

// The entries, lists and settings a container would give.
class RecorderTable : public varnock::RecorderSource {
public:
    std::vector<CValueContainer> Entries() const override { return entries; }
    CDzPulsListe const* List(int signal) const override {
        auto const found = lists.find(signal);
        return found != lists.end() ? &found->second : nullptr;
    }
    SRecordSettings Settings() const override { return settings; }
    void CommitSettings(SRecordSettings const& s) override { settings = s; }

    std::vector<CValueContainer> entries;
    std::map<int, CDzPulsListe> lists;
    SRecordSettings settings;
};

CValueContainer RecorderEntry(int signal, int kind, float scale = 0.0f) {
    CValueContainer e;
    e.signal = signal;
    e.kind = kind;
    e.record = true;
    e.scale = scale;
    e.name.Format(L"Value %d", signal);
    return e;
}

std::string RecorderRun(std::string const& script, std::vector<std::string> const& arguments, int* code = nullptr) {
    std::string command = "/usr/bin/python3 " + platform::testing::ShellQuoted(script);
    for (std::string const& a : arguments)
        command += " " + platform::testing::ShellQuoted(a);
    std::string output;
    int const result = platform::testing::RunCommand(command, output);
    if (code != nullptr)
        *code = result;
    return output;
}

// A name as the system's file functions take it (the file machine joins with a backslash).
std::string RecorderUtf8(CString const& text) {
    std::string name = platform::WideToUtf8(text.GetString());
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

class RecorderTest : public ResampTest {
protected:
    RecorderTest() {
        table = new RecorderTable;
        table->settings.active = true;
        table->settings.folder = folder.WidePath();
        table->settings.downsampling = 10;
        table->settings.nameParts = std::bitset<9>(0b100001);
        table->settings.counter = 6;
        table->entries = {RecorderEntry(20, CValueContainer::ValueList), RecorderEntry(12, CValueContainer::Mean),
                          RecorderEntry(12, CValueContainer::Rms), RecorderEntry(12, CValueContainer::Peak, 2.0f)};
        CValueContainer quiet = RecorderEntry(7, CValueContainer::ValueList);
        quiet.record = false;
        table->entries.insert(table->entries.begin() + 2, quiet);
        recorder = std::make_unique<CFueGroeRecorder>(std::unique_ptr<varnock::RecorderSource>(table));
        McSetSerial(L"S-1");
    }
    ~RecorderTest() override { McSetSerial(L""); }

    // `blocks` blocks of `length` samples at 10 kHz: signal 12 a tone with noise, the list of
    // signal 20 three steps per block; the whole input and the list lines are kept for the
    // reference. `cells`: the blocks as the acquisition's raw 32-bit cells.
    void Feed(unsigned blocks, unsigned length, bool expectWritten = true, bool cells = false) {
        CDescription description = InputDescription(length, 10000.0f);
        CSignalieee32 block(description);
        block.reshape_array();
        block.set_id(41);
        CTypedSignal<uint32_t> rawBlock(description);
        rawBlock.reshape_array();
        rawBlock.set_id(41);
        for (unsigned b = 0; b < blocks; ++b, ++fed) {
            for (unsigned i = 0; i < length; ++i) {
                float const t = static_cast<float>(raw.size()) / 10000.0f;
                float const x = std::sin(2.0f * 3.14159265f * 37.0f * t) + 0.1f * std::cos(1234.5f * t * t);
                block.begin()[i] = x;
                raw.push_back(x);
            }
            CFueGroeHopListe hops;
            hops.SetSignalId(20);
            unsigned const parts[3] = {length / 3, length / 2, length - length / 3 - length / 2};
            unsigned start = fed * length;
            for (unsigned k = 0; k < 3; ++k) {
                float const value = static_cast<float>(fed * 10 + k);
                hops.AddEntry(parts[k], value);
                lines << start << ' ' << parts[k] << ' ' << value << '\n';
                start += parts[k];
            }
            table->lists[20].CopyFueGroeHopList(hops);
            if (cells)
                std::memcpy(rawBlock.begin(), block.begin(), static_cast<size_t>(length) * sizeof(float));
            bool const written = cells ? recorder->Process(rawBlock) : recorder->Process(block);
            EXPECT_EQ(written, expectWritten) << "block " << b;
        }
    }
    std::string Check(CString const& file, unsigned ds, unsigned length) {
        std::string const rawPath = (folder / "raw.f32").string();
        std::ofstream(rawPath, std::ios::binary)
            .write(reinterpret_cast<char const*>(raw.data()), static_cast<std::streamsize>(raw.size() * 4));
        std::string const listPath = (folder / "lists.txt").string();
        std::ofstream(listPath) << lines.str();
        return RecorderRun(platform::testing::TreePath(VARNOCK_TESTDATA "/recording_check.py"),
                           {RecorderUtf8(file), rawPath, listPath, std::to_string(ds), std::to_string(length),
                            std::to_string(10000 / ds)});
    }

    platform::testing::TempFolder folder{"varnock"};
    RecorderTable* table = nullptr;
    std::unique_ptr<CFueGroeRecorder> recorder;
    std::vector<float> raw;
    std::ostringstream lines;
    unsigned fed = 0;
};

TEST_F(RecorderTest, RecordsHeldAndReducedValuesWithCuePoints) {
    // The container's order at an insert: the start request, then the state's marks.
    recorder->StartRecording();
    recorder->Event(1, 1, true);
    recorder->Event(2, 3, true);
    recorder->Event(0, 1, true);
    Feed(5, 1000);
    recorder->Event(3, 2, true);
    recorder->Event(5, 1, true);
    recorder->Event(4, 7, true);
    recorder->Event(6, 0, false);
    recorder->Event(0, 1, true);
    Feed(7, 1000);
    ASSERT_TRUE(recorder->IsRecording());
    EXPECT_EQ(recorder->Written(), 1200u);
    CString const first = recorder->FileName();
    EXPECT_EQ(std::filesystem::path(RecorderUtf8(first)).filename(), "ControlValues_007.wav");
    EXPECT_EQ(table->settings.counter, 7u) << "the counter is committed";
    EXPECT_TRUE(recorder->Stop());
    EXPECT_EQ(recorder->FileName(), first) << "no serial in the name: not moved";
    EXPECT_EQ(Check(first, 10, 1000), "ok 1200\n");

    int code = 0;
    std::string const dump =
        RecorderRun(platform::testing::TreePath(SONDREL_TESTDATA "/wav_reader.py"), {RecorderUtf8(first)}, &code);
    ASSERT_EQ(code, 0) << dump;
    for (char const* line :
         {"fmt size=18 tag=3 channels=4 rate=1000 avg=16000 align=16 bits=32 ext=0", "cue 0 sample=0 kind=0 param=1",
          "cue 1 sample=1 kind=1 param=3", "cue 2 sample=500 kind=2 param=2", "cue 3 sample=501 kind=3 param=1",
          "cue 4 sample=502 kind=4 param=7", "cue 5 sample=503 kind=5 param=0", "INFO ISnr=S-1"})
        EXPECT_NE(dump.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << dump;
}

// 1005 samples per block and 10 per output: 101 frames in some blocks, 100 in others, never past
// the buffer; the last window of a block ends at the block's end and takes a whole window of
// samples, overlapping the one before it.
TEST_F(RecorderTest, BlockLengthNotAMultipleOfTheDownsampling) {
    recorder->StartRecording();
    Feed(23, 1005);
    EXPECT_EQ(recorder->Written(), (23u * 1005u + 9u) / 10u);
    CString const file = recorder->FileName();
    EXPECT_TRUE(recorder->Stop());
    EXPECT_EQ(Check(file, 10, 1005), "ok " + std::to_string((23 * 1005 + 9) / 10) + "\n");
}

// The acquisition's raw blocks are recorded as the floats their cells hold.
TEST_F(RecorderTest, RawAcquisitionBlocksAreRecordedAsTheirFloats) {
    recorder->StartRecording();
    Feed(12, 1000, true, true);
    ASSERT_TRUE(recorder->IsRecording());
    EXPECT_EQ(recorder->Written(), 1200u);
    CString const file = recorder->FileName();
    EXPECT_TRUE(recorder->Stop());
    EXPECT_EQ(Check(file, 10, 1000), "ok 1200\n");
}

TEST_F(RecorderTest, SerialChangedAtTheStopRenamesTheFile) {
    table->settings.nameParts = std::bitset<9>(0b1000);
    table->settings.serial = L"S-1";
    recorder->StartRecording();
    Feed(2, 1000);
    CString const first = recorder->FileName();
    EXPECT_EQ(std::filesystem::path(RecorderUtf8(first)).filename(), "S-1.wav");
    McSetSerial(L"../evil/S-2");
    EXPECT_TRUE(recorder->Stop());
    EXPECT_EQ(std::filesystem::path(RecorderUtf8(recorder->FileName())).filename(), "..-evil-S-2.wav");
    EXPECT_TRUE(std::filesystem::exists(RecorderUtf8(recorder->FileName())));
    EXPECT_FALSE(std::filesystem::exists(RecorderUtf8(first)));
    EXPECT_EQ(std::filesystem::path(RecorderUtf8(recorder->FileName())).parent_path(), folder.Path());
    EXPECT_EQ(table->settings.serial, CString(L"../evil/S-2"));
    // No part selected: X.wav.
    table->settings.nameParts.reset();
    recorder->StartRecording();
    Feed(1, 1000);
    EXPECT_EQ(std::filesystem::path(RecorderUtf8(recorder->FileName())).filename(), "X.wav");
    EXPECT_TRUE(recorder->Stop());
}

TEST_F(RecorderTest, BadInputIsToldAndNoFileIsCutOffUnannounced) {
    // Nothing marked for recording: no file.
    std::vector<CValueContainer> const entries = table->entries;
    for (CValueContainer& e : table->entries)
        e.record = false;
    recorder->StartRecording();
    Feed(2, 1000, false);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    table->entries = entries;
    // A downsampling of 0.
    table->settings.downsampling = 0;
    recorder->StartRecording();
    Feed(1, 1000, false);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_EQ(reports.Containing(L"Downsampling 0 is not possible").size(), 1u);
    table->settings.downsampling = 10;
    // A folder that cannot be made (a file stands in its way).
    std::ofstream(folder / "file") << "x";
    table->settings.folder = folder.File("file/sub");
    recorder->StartRecording();
    Feed(1, 1000, false);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_EQ(reports.Containing(L"CFueGroeRecorder::prepare_recording(): Couldn't").size(), 1u);
    // A value list that goes missing ends the recording with a message; the file is complete.
    table->settings.folder = folder.WidePath();
    recorder->StartRecording();
    Feed(3, 1000);
    table->lists.clear();
    CDescription description = InputDescription(1000, 10000.0f);
    CSignalieee32 block(description);
    block.reshape_array();
    block.set_id(41);
    EXPECT_FALSE(recorder->Process(block));
    EXPECT_EQ(reports
                  .Containing(L"CFueGroeRecorder::fill_wavedata_cv_list(): Can't find signal '20'. Recording "
                              L"aborted\n")
                  .size(),
              1u);
    CString const file = recorder->FileName();
    EXPECT_TRUE(recorder->Stop());
    int code = 0;
    std::string const dump =
        RecorderRun(platform::testing::TreePath(SONDREL_TESTDATA "/wav_reader.py"), {RecorderUtf8(file)}, &code);
    EXPECT_EQ(code, 0) << dump;
    EXPECT_NE(dump.find("data offset="), std::string::npos);
    // A block without the channel a statistic is recorded from ends the recording the same way,
    // also one shorter than the recording's blocks.
    table->entries = {RecorderEntry(12, CValueContainer::Rms)};
    for (bool const shortBlock : {false, true}) {
        SCOPED_TRACE(shortBlock);
        recorder->StartRecording();
        Feed(2, 1000);
        CDescription other = InputDescription(shortBlock ? 500 : 1000, 10000.0f);
        if (!shortBlock)
            other.Y(0).AppSigId(13);
        CSignalieee32 foreign(other);
        foreign.reshape_array();
        foreign.set_id(41);
        wchar_t const* const told =
            L"CFueGroeRecorder::fill_wavedata_signal(): Can't find signal '12'. Recording aborted\n";
        size_t const before = reports.Containing(told).size();
        EXPECT_FALSE(recorder->Process(foreign));
        EXPECT_EQ(reports.Containing(told).size(), before + 1);
        CString const second = recorder->FileName();
        EXPECT_TRUE(recorder->Stop());
        std::string const check =
            RecorderRun(platform::testing::TreePath(SONDREL_TESTDATA "/wav_reader.py"), {RecorderUtf8(second)}, &code);
        EXPECT_EQ(code, 0) << check;
    }
}

// A value list that claims more samples than its block would run past the wave buffer: the
// value-list fill tells the overflow and writes nothing of it; the recording ends, the file is
// complete with the frames written before.
TEST_F(RecorderTest, AValueListBeyondItsBlockOverflowsWithAMessage) {
    recorder->StartRecording();
    Feed(3, 1000);
    unsigned const written = recorder->Written();
    for (unsigned const samples : {1000000u, 0x7FFFFFFFu}) {
        SCOPED_TRACE(samples);
        if (!recorder->IsRecording()) {
            recorder->StartRecording();
            Feed(1, 1000);
        }
        CFueGroeHopListe hops;
        hops.SetSignalId(20);
        hops.AddEntry(samples, 5.0f);
        table->lists[20].CopyFueGroeHopList(hops);
        CDescription description = InputDescription(1000, 10000.0f);
        CSignalieee32 block(description);
        block.reshape_array();
        block.set_id(41);
        EXPECT_FALSE(recorder->Process(block));
        CString const file = recorder->FileName();
        EXPECT_TRUE(recorder->Stop());
        int code = 0;
        std::string const dump =
            RecorderRun(platform::testing::TreePath(SONDREL_TESTDATA "/wav_reader.py"), {RecorderUtf8(file)}, &code);
        EXPECT_EQ(code, 0) << dump;
    }
    EXPECT_EQ(written, 300u);
    EXPECT_EQ(
        reports.Containing(L"CFueGroeRecorder::fill_wavedata_cv_item(): Wave buffer overflow. Recording aborted\n")
            .size(),
        2u);
}

// A folder inside the project folder: the file machine names the file relative to it, and the
// file still lands there when the current folder is another one.
TEST_F(RecorderTest, FolderInsideTheProjectFolderWithAnotherCurrentFolder) {
    std::filesystem::path const base(RecorderUtf8(CSeaBase::DefaultPath()));
    std::filesystem::path const inside = base / ("varnock-recording-" + std::to_string(::getpid()));
    table->settings.folder = CString(inside.wstring().c_str());
    std::filesystem::path const previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    recorder->StartRecording();
    Feed(2, 1000);
    EXPECT_TRUE(recorder->Stop());
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(inside / "ControlValues_007.wav"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / inside.filename()));
    std::filesystem::remove_all(inside);
}

}  // namespace
}  // namespace varnocktest
