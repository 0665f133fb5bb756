// The simulated boxes of a configuration: modules, kind and played WAV channels from the sea,
// the interpreter answering on the command endpoint, the stream carrying the file's samples.

#include "usb-interface/simulator/SimulatedBoxes.h"

#include "LinkwellTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using linkwelltest::ReportTexts;

// A 16-bit PCM WAV file of two channels.
void WriteWav(std::string const& path, std::vector<int16_t> const& left, std::vector<int16_t> const& right) {
    // Shifting writes the low byte first whatever the host's byte order, as RIFF requires: 48000
    // (0xBB80) goes out as 80 BB 00 00.
    auto u32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](std::string& out, uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    std::string data;
    // Samples are interleaved left, right, so 300 frames make 1200 bytes. The loop runs over left
    // and indexes right with the same k, so right must be at least as long.
    for (size_t k = 0; k < left.size(); ++k) {
        u16(data, static_cast<uint16_t>(left[k]));
        u16(data, static_cast<uint16_t>(right[k]));
    }
    std::string out = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk with
    // its header and 8 of the data chunk's header make 36, plus the samples.
    u32(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    // The 16 bytes of the format chunk: PCM, two channels, 48000 frames a second, 192000 bytes a
    // second, 4 bytes a frame, 16 bits a sample. These fields depend on each other, so a change of
    // rate or width has to touch several.
    u32(out, 16);
    u16(out, 1);
    u16(out, 2);
    u32(out, 48000);
    u32(out, 48000 * 4);
    u16(out, 4);
    u16(out, 16);
    out += "data";
    u32(out, static_cast<uint32_t>(data.size()));
    out += data;
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // box reads it. Binary mode keeps sample bytes that look like line ends unchanged.
    std::ofstream(path, std::ios::binary) << out;
}

// Members are initialised in the order they are declared, so the scoped seas must stay ahead of
// the reference that is bound to the application sea. Tests declare their SimulatedBoxes after the
// fixture, so the boxes are destroyed before the bus and sea they were given.
struct Fixture {
    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    boxsim::SimulatedBus bus;
    CResourceSea& sea = *CSeaBase::ApplicationSea();
};

// One OUT transfer of records to the command endpoint.
void Send(boxsim::SimulatedBox& box, std::vector<boxsim::Record> const& records) {
    // A record starts with the number of bytes that follow it, so records can be joined without
    // separators: {3, 0x01, 0x04, 0xD0} and {1, 0xF4} travel as six bytes. The callers check
    // registers straight after Send, so they rely on the records being carried out before Submit
    // returns. A failed assertion here leaves this helper but not the calling test.
    std::vector<uint8_t> bytes;
    for (boxsim::Record const& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    ASSERT_TRUE(box.Submit(0x01, bytes.data(), static_cast<uint32_t>(bytes.size()), [](auto, auto) {}));
}

// Follows one box from its configuration lines to its samples, with a second, bare box beside it
// to show that the settings of A1 do not reach B2.
TEST(SimulatedBoxes, TheConfigurationsBoxesAnswerWithTheirModulesAndStreamTheFilesChannel) {
    Fixture f;
    platform::testing::TempFolder folder{"linkwell-boxes"};
    std::vector<int16_t> left;
    std::vector<int16_t> right;
    // The left ramp runs from -14000 to 15003 and the right one from 20000 down to -19169, so both
    // fit 16 bits and cover both signs. They differ at every k, so a stream taken from the wrong
    // file channel fails at its first frame.
    for (int k = 0; k < 300; ++k) {
        left.push_back(static_cast<int16_t>(k * 97 - 14000));
        right.push_back(static_cast<int16_t>(20000 - k * 131));
    }
    std::string const wav = (folder.Path() / "two.wav").string();
    WriteWav(wav, left, right);
    // The last argument is the position in the list, and Box(n) and Interpreter(n) below count in
    // the same order.
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"A1", 0);
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"B2", 1);
    f.sea.SetLine(L"SimulatedVyrBox-A1-Kind", L"3");
    // A module line holds address, class, type and version. Numbers may be hexadecimal or decimal:
    // 128 in the next line is address 0x80.
    f.sea.AddListLine(L"SimulatedVyrBox-A1-Modules", L"0x41 4 2 12");
    f.sea.AddListLine(L"SimulatedVyrBox-A1-Modules", L"128 1 2 5");
    // Box channel, file, file channel, both channels counted from 0: box channel 1 plays the right
    // samples.
    f.sea.AddListLine(L"SimulatedVyrBox-A1-Wav", (L"1 " + platform::Utf8ToWide(wav) + L" 1").c_str());
    boxsim::SimulatedBoxes boxes(f.bus, f.sea);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(f.bus.Devices().size(), 2u);
    EXPECT_EQ(boxes.Box(0)->Serial(), u"A1");
    EXPECT_EQ(boxes.Box(1)->Serial(), u"B2");
    // The host's firmware record names the kind (hardware code 0xF1 + kind); the master lists
    // the modules, each with its class and type.
    boxsim::BoxCommandInterpreter& a1 = boxes.Interpreter(0);
    EXPECT_EQ(a1.Register(0x00, 0xB0).value().at(3), 0xF1 + 3);
    EXPECT_EQ(a1.Register(0x01, 0xD0), (std::vector<uint8_t>{0x41, 0x80}));
    EXPECT_EQ(a1.Register(0x41, 0x00), (std::vector<uint8_t>{4, 2, 0, 0, 0}));
    EXPECT_EQ(a1.Register(0x80, 0x00), (std::vector<uint8_t>{1, 2, 0, 0, 0}));
    // B2 has no module lines, so its address list is present but empty.
    EXPECT_EQ(boxes.Interpreter(1).Register(0x01, 0xD0), std::vector<uint8_t>{});

    boxsim::SimulatedBox& box = *boxes.Box(0);
    ASSERT_TRUE(box.Open());
    // A read of the master's address list is answered on 0x81.
    Send(box, {{3, 0x01, 0x04, 0xD0}});
    // The request went out before this IN transfer exists, so the reply has to wait in the box
    // until a transfer fetches it. The buffer is larger than the reply and is cut to the reported
    // length before the comparison.
    std::vector<uint8_t> reply(64);
    uint32_t got = 0;
    ASSERT_TRUE(box.Submit(0x81, reply.data(), 64, [&](auto, uint32_t length) { got = length; }));
    reply.resize(got);
    // The reply has the record form too: 6 bytes follow, a 0x00, the three bytes of the request
    // repeated, then the two module addresses.
    EXPECT_EQ(reply, (std::vector<uint8_t>{6, 0x00, 0x01, 0x04, 0xD0, 0x41, 0x80}));
    // Clock 48 kHz, the module's second channel (box channel 1) on, start: the stream carries
    // the file's second channel, left-justified, its stream address (1: bit 3) in bits 3, 4, 5, 7.
    Send(box, {{4, 0x10, 0x03, 10, 48}, {4, 0x41, 0x03, 8, 2}, {1, 0xF4}});
    EXPECT_TRUE(a1.Running());
    std::vector<uint8_t> stream(4 * 400);
    // Atomic because the test reads the count while a completion may be storing it.
    std::atomic<uint32_t> streamed{0};
    ASSERT_TRUE(box.Submit(0x86, stream.data(), 4 * 400, [&](auto, uint32_t length) { streamed = length; }));
    // Paced: the 400 frames come once due (8.3 ms at 48 kHz).
    ASSERT_TRUE(platform::testing::Eventually([&] { return streamed != 0; }));
    ASSERT_EQ(streamed, 4u * 400);
    for (size_t k = 0; k < 400; ++k) {
        uint32_t word = 0;
        std::memcpy(&word, stream.data() + 4 * k, 4);
        // The sample fills the upper 16 bits; the cast through uint16_t keeps a negative sample's
        // sign from spreading. Frame 0 is 20000 (0x4E20), so its word is 0x4E200008. The file has
        // 300 frames and the transfer 400, so k % 300 also checks that playing starts over: frame
        // 300 equals frame 0.
        uint32_t const expected = (static_cast<uint32_t>(static_cast<uint16_t>(right[k % 300])) << 16) | 0x08u;
        ASSERT_EQ(word, expected) << "frame " << k;
    }
    box.Close();
    EXPECT_TRUE(ReportTexts(f.reports, L"BoxSimulator").empty());
}

// A transfer of two seconds of one channel at 48 kHz is not filled at once, and not before its
// last frame is due; the stream words are whole frames in order (the sine of box channel 0,
// whose 48-frame period the transfer holds 2000 times).
TEST(SimulatedBoxes, TheStreamIsPacedByTheBoxsClock) {
    Fixture f;
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"D4", 0);
    f.sea.AddListLine(L"SimulatedVyrBox-D4-Modules", L"0x41 4 2 12");
    boxsim::SimulatedBoxes boxes(f.bus, f.sea);
    boxsim::SimulatedBox& box = *boxes.Box(0);
    ASSERT_TRUE(box.Open());
    // With one channel on, a frame is one word, so 96000 words are two seconds at 48 kHz. Turning
    // on a second channel would halve that time and break the check of the duration below.
    constexpr uint32_t kWords = 96000;
    std::vector<uint8_t> stream(4 * kWords);
    std::atomic<uint32_t> streamed{0};
    Send(box, {{4, 0x10, 0x03, 10, 48}, {4, 0x41, 0x03, 8, 1}, {1, 0xF4}});
    auto const started = std::chrono::steady_clock::now();
    ASSERT_TRUE(box.Submit(0x86, stream.data(), 4 * kWords, [&](auto, uint32_t length) { streamed = length; }));
    // Submit has to return with the transfer still waiting; a box that filled it from memory at
    // once would fail here.
    EXPECT_EQ(streamed, 0u);
    EXPECT_EQ(box.PendingIn(0x86), 1u);
    // The limit must stay well above the two seconds the transfer takes; the rest is room for a
    // slow machine.
    ASSERT_TRUE(platform::testing::Eventually([&] { return streamed != 0; }, std::chrono::seconds(20)));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    ASSERT_EQ(streamed, 4u * kWords);
    EXPECT_EQ(boxes.Interpreter(0).StreamWords(), kWords);
    // The line gives the serial, the words in all, the number of starts, then the words of each
    // start.
    EXPECT_EQ(boxes.StreamText(), "D4 96000 1 96000\n") << "one channel: a word a frame; one start";
    platform::testing::TempFolder folder{"linkwell-streamed"};
    std::string const path = (folder.Path() / "streamed.txt").string();
    ASSERT_TRUE(boxes.WriteStreamed(platform::Utf8ToWide(path)));
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "D4 96000 1 96000\n");
    // Each word is compared with the one 48 earlier, which ties the whole transfer to its first
    // period. A lost or repeated word shifts the phase and shows up at the next comparison across
    // the gap.
    for (uint32_t k = 48; k < kWords; ++k)
        ASSERT_EQ(std::memcmp(stream.data() + 4 * k, stream.data() + 4 * (k - 48), 4), 0) << "word " << k;
    box.Close();
}

// The test run's fixture at 48 kHz (120 s) is played whole; a file beyond the box's memory is
// reported and its first frames played.
TEST(SimulatedBoxes, AWavFileLongerThanTheBoxHoldsIsReportedAndCut) {
    // 120 s at 48 kHz are 5760000 frames; a lower limit that cut the fixture would stop the build
    // here.
    static_assert(boxsim::BoxCommandInterpreter::kMaxWavFrames >= 120 * 48000);
    Fixture f;
    platform::testing::TempFolder folder{"linkwell-boxes"};
    // Three frames over the limit, enough to be cut. The expected report spells out both numbers,
    // 8388611 and 8388608, so a change of the limit has to change that text too.
    unsigned long const frames = boxsim::BoxCommandInterpreter::kMaxWavFrames + 3;
    std::vector<int16_t> left(frames);
    for (unsigned long k = 0; k < frames; ++k)
        left[k] = static_cast<int16_t>(k % 1000);
    std::string const wav = (folder.Path() / "long.wav").string();
    WriteWav(wav, left, left);
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"E5", 0);
    f.sea.AddListLine(L"SimulatedVyrBox-E5-Modules", L"0x41 4 2 12");
    // The file channel at the end of the line may be left out, as here.
    f.sea.AddListLine(L"SimulatedVyrBox-E5-Wav", (L"0 " + platform::Utf8ToWide(wav)).c_str());
    boxsim::SimulatedBoxes boxes(f.bus, f.sea);
    EXPECT_EQ(ReportTexts(f.reports, L"PlayWavFile"),
              std::vector<std::wstring>{L"BoxCommandInterpreter::PlayWavFile(): '" + platform::Utf8ToWide(wav) +
                                        L"' holds 8388611 frames; the first 8388608 are played\n"});
}

// The project folder the seas name while it lives.
class ProjectFolder {
public:
    // The old path is saved before it is overwritten, and the table taken out is put back with
    // just that one value changed. Objects of this class must end in the reverse order of their
    // making, or an outer path is restored too early.
    explicit ProjectFolder(std::wstring const& folder) {
        CSeaBase::Table table = CSeaBase::TakeTable();
        m_previous = table.defaultPath;
        table.defaultPath = folder.c_str();
        CSeaBase::PutTable(std::move(table));
    }
    ~ProjectFolder() {
        // Takes the table afresh instead of keeping one from the constructor, so other changes
        // made to it meanwhile survive.
        CSeaBase::Table table = CSeaBase::TakeTable();
        table.defaultPath = m_previous;
        CSeaBase::PutTable(std::move(table));
    }
    // A copy would restore the path a second time, when its own life ends.
    ProjectFolder(ProjectFolder const&) = delete;
    ProjectFolder& operator=(ProjectFolder const&) = delete;

private:
    CString m_previous;
};

// A relative "-Wav" name is the project folder's file, wherever the program started; an absolute
// one stays as it is.
TEST(SimulatedBoxes, ARelativeWavFileIsReadFromTheProjectFolder) {
    Fixture f;
    platform::testing::TempFolder project{"linkwell-project"};
    platform::testing::TempFolder other{"linkwell-other"};
    WriteWav((project.Path() / "runup.wav").string(), {1, 2, 3}, {4, 5, 6});
    // The trailing slash matters: the expected names below are this string with the file name put
    // straight behind it.
    std::wstring const projectPath = platform::Utf8ToWide(project.Path().string() + "/");
    std::wstring const otherPath = platform::Utf8ToWide(other.Path().string() + "/");
    EXPECT_EQ(boxsim::InProjectFolder(L"/data/runup.wav"), L"/data/runup.wav");
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"F6", 0);
    f.sea.AddListLine(L"SimulatedVyrBox-F6-Modules", L"0x41 4 2 12");
    f.sea.AddListLine(L"SimulatedVyrBox-F6-Wav", L"0 runup.wav 1");
    {
        // The block ends the first boxes and then restores the path, before the other folder is
        // set.
        ProjectFolder folder(projectPath);
        EXPECT_EQ(boxsim::InProjectFolder(L"runup.wav"), projectPath + L"runup.wav");
        boxsim::SimulatedBoxes boxes(f.bus, f.sea);
        EXPECT_TRUE(ReportTexts(f.reports, L"PlayWavFile").empty()) << "the project folder's file is played";
    }
    // Another project folder, without the file, on a bus of its own.
    ProjectFolder folder(otherPath);
    // The sea is shared with the block above, so the same configuration lines are read again and
    // the folder is what differs.
    boxsim::SimulatedBus bus;
    boxsim::SimulatedBoxes boxes(bus, f.sea);
    // The report names the joined path, which shows where the file was looked for. It is the
    // single entry because the first run, in the folder with the file, reported nothing.
    EXPECT_EQ(ReportTexts(f.reports, L"PlayWavFile"),
              std::vector<std::wstring>{L"BoxCommandInterpreter::PlayWavFile(): '" + otherPath +
                                        L"runup.wav' cannot be read as a WAV file\n"});
}

// Each case puts one unreadable line into an otherwise good configuration and expects exactly one
// report, while the box is still plugged and keeps its good module.
TEST(SimulatedBoxes, LinesThatCannotBeReadAreReportedAndLeftOut) {
    struct Case {
        wchar_t const* entry;
        wchar_t const* line;
        wchar_t const* report;
    };
    // The cases sit at the edges of the rules: a missing field, 256 just above a byte, and 0x10,
    // which is a valid byte but below the plug-in range and so gets the other message. -65 must be
    // refused as negative: cut to a byte it would be 191 (0xBF), an address inside the range.
    // Channel 64 is one past the last.
    Case const cases[] = {
        {L"SimulatedVyrBox-C3-Modules", L"0x41 4 2",
         L"BoxSimulator: \"SimulatedVyrBox-C3-Modules\" line 1 has no address, class, type and version from 0 to "
         L"255; the line is left out\n"},
        {L"SimulatedVyrBox-C3-Modules", L"0x41 4 256 1",
         L"BoxSimulator: \"SimulatedVyrBox-C3-Modules\" line 1 has no address, class, type and version from 0 to "
         L"255; the line is left out\n"},
        {L"SimulatedVyrBox-C3-Modules", L"0x10 4 2 1",
         L"BoxSimulator: \"SimulatedVyrBox-C3-Modules\" line 1 has an address outside the plug-in modules' 0x40 to "
         L"0xCF; the line is left out\n"},
        {L"SimulatedVyrBox-C3-Modules", L"-65 4 2 1",
         L"BoxSimulator: \"SimulatedVyrBox-C3-Modules\" line 1 has no address, class, type and version from 0 to "
         L"255; the line is left out\n"},
        {L"SimulatedVyrBox-C3-Wav", L"x runup.wav",
         L"BoxSimulator: \"SimulatedVyrBox-C3-Wav\" line 1 has no channel from 0 to 63, file and file channel; the "
         L"line is left out\n"},
        {L"SimulatedVyrBox-C3-Wav", L"64 runup.wav",
         L"BoxSimulator: \"SimulatedVyrBox-C3-Wav\" line 1 has no channel from 0 to 63, file and file channel; the "
         L"line is left out\n"},
        {L"SimulatedVyrBox-C3-Wav", L"0",
         L"BoxSimulator: \"SimulatedVyrBox-C3-Wav\" line 1 has no channel from 0 to 63, file and file channel; the "
         L"line is left out\n"},
        {L"SimulatedVyrBox-C3-Wav", L"0 /nowhere/runup.wav",
         L"BoxCommandInterpreter::PlayWavFile(): '/nowhere/runup.wav' cannot be read as a WAV file\n"},
        {L"SimulatedVyrBox-C3-Kind", L"5",
         L"BoxSimulator: \"SimulatedVyrBox-C3-Kind\" line 1 is no box kind from 1 to 4; the line is left out\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(std::wstring(c.entry) + L": " + c.line));
        // Made anew for each case, so reports and list lines of one case cannot leak into the
        // next.
        Fixture f;
        f.sea.LookupSetString(L"SimulatedVyrBoxes", L"C3", 0);
        // The kind is a single line and is set; modules and WAV files are lists and are appended
        // to.
        if (std::wstring(c.entry).ends_with(L"Kind"))
            f.sea.SetLine(c.entry, c.line);
        else
            f.sea.AddListLine(c.entry, c.line);
        f.sea.AddListLine(L"SimulatedVyrBox-C3-Modules", L"0x42 4 2 12");
        boxsim::SimulatedBoxes boxes(f.bus, f.sea);
        ASSERT_EQ(boxes.Count(), 1u);
        std::vector<std::wstring> texts = ReportTexts(f.reports, L"BoxSimulator");
        // A WAV line that is well formed but names an unreadable file is reported by PlayWavFile,
        // whose text lacks "BoxSimulator", so it has to be collected separately.
        std::vector<std::wstring> const played = ReportTexts(f.reports, L"PlayWavFile");
        if (!played.empty())
            texts = played;
        EXPECT_EQ(texts, std::vector<std::wstring>{c.report});
        // The rest of the box stands: the good module line, the default kind.
        boxsim::BoxCommandInterpreter& box = boxes.Interpreter(0);
        // The bad module line comes first in its list, so 0x42 at the front shows that it was left
        // out and not merely reported.
        std::vector<uint8_t> const modules = box.Register(0x01, 0xD0).value();
        EXPECT_EQ(modules.front(), 0x42);
        // Kind 2 is the default, giving 0xF3; the refused kind 5 falls back to it as well.
        EXPECT_EQ(box.Register(0x00, 0xB0).value().at(3), 0xF1 + 2);
    }
}

// The register log of two boxes in the order the records came, written safely; an unwritable
// file is reported.
TEST(SimulatedBoxes, TheRegisterLogOfAllBoxesInTheOrderTheRecordsCame) {
    Fixture f;
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"M1", 0);
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"S2", 1);
    for (wchar_t const* entry : {L"SimulatedVyrBox-M1-Modules", L"SimulatedVyrBox-S2-Modules"})
        f.sea.AddListLine(entry, L"0x41 4 2 12");
    boxsim::SimulatedBoxes boxes(f.bus, f.sea);
    boxsim::SimulatedBox& master = *boxes.Box(0);
    boxsim::SimulatedBox& slave = *boxes.Box(1);
    ASSERT_TRUE(master.Open());
    ASSERT_TRUE(slave.Open());
    // Two records in one transfer must give two log lines, and the boxes take turns so that a log
    // grouped by box would not match.
    Send(slave, {{4, 0x41, 0x03, 8, 1}, {1, 0xF4}});
    Send(master, {{4, 0x41, 0x03, 8, 3}});
    Send(master, {{1, 0xF4}});
    Send(slave, {{1, 0xF2}});
    // A log line is the serial and eleven bytes: the record with its length byte, filled up with
    // zeros. {1, 0xF4} becomes 01 F4 and nine times 00.
    std::string const expected = "S2 04 41 03 08 01 00 00 00 00 00 00\n"
                                 "S2 01 F4 00 00 00 00 00 00 00 00 00\n"
                                 "M1 04 41 03 08 03 00 00 00 00 00 00\n"
                                 "M1 01 F4 00 00 00 00 00 00 00 00 00\n"
                                 "S2 01 F2 00 00 00 00 00 00 00 00 00\n";
    EXPECT_EQ(boxes.LogText(), expected);
    platform::testing::TempFolder folder{"linkwell-boxes"};
    std::string const path = (folder.Path() / "registers.txt").string();
    ASSERT_TRUE(boxes.WriteLog(platform::Utf8ToWide(path)));
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected);
    // The folder "absent" is never created, so opening the file fails whatever rights the test
    // runs with.
    std::wstring const nowhere = platform::Utf8ToWide((folder.Path() / "absent" / "registers.txt").string());
    EXPECT_FALSE(boxes.WriteLog(nowhere));
    EXPECT_EQ(ReportTexts(f.reports, L"register log"),
              std::vector<std::wstring>{L"BoxSimulator: the register log '" + nowhere + L"' cannot be written\n"});
    master.Close();
    slave.Close();
}

// Fault lines act on the box they name: a stalled stream lets its transfers wait until it flows
// again; an overflow shows in the host's status until the reset command; an unplugged box leaves
// the bus and, plugged again, is present, not converting, with its power-on registers.
TEST(SimulatedBoxes, FaultLinesStallOverflowUnplugAndPlugTheBoxTheyName) {
    Fixture f;
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"F1", 0);
    f.sea.AddListLine(L"SimulatedVyrBox-F1-Modules", L"0x41 4 2 12");
    boxsim::SimulatedBoxes boxes(f.bus, f.sea);
    // Holding a shared pointer keeps the box usable while it is unplugged and gone from the bus's
    // list.
    std::shared_ptr<boxsim::SimulatedBox> const box = boxes.Box(0);
    boxsim::BoxCommandInterpreter& interpreter = boxes.Interpreter(0);
    ASSERT_TRUE(box->Open());
    Send(*box, {{4, 0x10, 0x03, 10, 48}, {4, 0x41, 0x03, 8, 1}, {1, 0xF4}});
    ASSERT_TRUE(interpreter.Running());

    EXPECT_TRUE(boxes.ApplyFault(L"F1 stall"));
    // 48 frames of one channel are due after 1 ms, so the 50 ms sleep below is ample time for a
    // stream that was not really stalled to complete the transfer.
    std::vector<uint8_t> stream(4 * 48);
    std::atomic<uint32_t> streamed{0};
    ASSERT_TRUE(box->Submit(0x86, stream.data(), 4 * 48, [&](auto, uint32_t length) { streamed = length; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(streamed, 0u);
    EXPECT_EQ(box->PendingIn(0x86), 1u);
    EXPECT_TRUE(boxes.ApplyFault(L"F1 flow"));
    ASSERT_TRUE(platform::testing::Eventually([&] { return streamed != 0; }));
    EXPECT_EQ(streamed, 4u * 48);

    EXPECT_TRUE(boxes.ApplyFault(L"F1 overflow"));
    // The overflow adds the bit 0x80 to the status 0x10, giving 0x90. The reset clears that bit
    // and also stops the conversion.
    EXPECT_EQ(interpreter.Register(0x00, 0xF5), std::vector<uint8_t>{0x90});
    Send(*box, {{1, 0xF5}});
    EXPECT_EQ(interpreter.Register(0x00, 0xF5), std::vector<uint8_t>{0x10});
    EXPECT_FALSE(interpreter.Running());

    // A start clears the overflow too: after a second overflow, 0xF4 alone brings the status back
    // to 0x10.
    EXPECT_TRUE(boxes.ApplyFault(L"F1 overflow"));
    Send(*box, {{1, 0xF4}});
    EXPECT_EQ(interpreter.Register(0x00, 0xF5), std::vector<uint8_t>{0x10});
    EXPECT_TRUE(boxes.ApplyFault(L"F1 unplug"));
    EXPECT_TRUE(f.bus.Devices().empty());
    EXPECT_FALSE(box->Present());
    EXPECT_FALSE(interpreter.Running());
    EXPECT_TRUE(boxes.ApplyFault(L"F1 plug"));
    ASSERT_EQ(f.bus.Devices().size(), 1u);
    EXPECT_TRUE(box->Present());
    EXPECT_FALSE(interpreter.Running());
    // This register was set to 1 before the start, so 0 shows that plugging brought back the
    // power-on value.
    EXPECT_EQ(interpreter.Register(0x41, 8), std::vector<uint8_t>{0});
    EXPECT_EQ(interpreter.Register(0x00, 0xF5), std::vector<uint8_t>{0x10});
    // Faults that are applied are reported as well, once each and in order; the overflow applied
    // twice appears twice.
    EXPECT_EQ(ReportTexts(f.reports, L"box 'F1'"),
              (std::vector<std::wstring>{L"BoxSimulator: box 'F1': stall\n", L"BoxSimulator: box 'F1': flow\n",
                                         L"BoxSimulator: box 'F1': overflow\n", L"BoxSimulator: box 'F1': overflow\n",
                                         L"BoxSimulator: box 'F1': unplug\n", L"BoxSimulator: box 'F1': plug\n"}));

    // Another box, another fault, more than one: reported, nothing changes.
    for (wchar_t const* line : {L"F2 stall", L"F1 explode", L"F1 unplug now", L""})
        EXPECT_FALSE(boxes.ApplyFault(line)) << line;
    // One report for each of the four lines, the empty one included. The box staying on the bus
    // shows that "F1 unplug now" was refused whole and not cut to its first two words.
    EXPECT_EQ(ReportTexts(f.reports, L"fault line").size(), 4u);
    EXPECT_EQ(f.bus.Devices().size(), 1u);
}

// The fault file is read while the boxes run: each whole line once, in order; a line still
// being written waits for its end.
TEST(SimulatedBoxes, TheFaultFileAppliesEachWholeLineOnce) {
    Fixture f;
    platform::testing::TempFolder folder{"linkwell-faults"};
    std::string const path = (folder.Path() / "faults.txt").string();
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"F1", 0);
    f.sea.AddListLine(L"SimulatedVyrBox-F1-Modules", L"0x41 4 2 12");
    boxsim::SimulatedBoxes boxes(f.bus, f.sea);
    // The file holds a line with a carriage return, an empty line and the start of a third line.
    // The return must not spoil the fault's name, and the empty line must be skipped without a
    // report, unlike an empty line given to ApplyFault.
    std::ofstream(path, std::ios::binary) << "F1 overflow\r\n\nF1 unp";
    boxes.WatchFaults(platform::Utf8ToWide(path));
    ASSERT_TRUE(platform::testing::Eventually([&] { return !ReportTexts(f.reports, L"box 'F1'").empty(); }));
    // Gives the watcher time to act wrongly on the unfinished "F1 unp"; the box must still be
    // plugged and no fault line reported.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(f.bus.Devices().size(), 1u);
    // Appending completes the waiting line to "F1 unplug" and adds another. Rewriting the file
    // instead would disturb the part already read.
    std::ofstream(path, std::ios::binary | std::ios::app) << "lug\nF1 plug\n";
    ASSERT_TRUE(platform::testing::Eventually([&] { return ReportTexts(f.reports, L"box 'F1'").size() == 3; }));
    // The third report ends the wait at once, so this pause is what lets a line applied twice show
    // up as a fourth.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ReportTexts(f.reports, L"box 'F1'"),
              (std::vector<std::wstring>{L"BoxSimulator: box 'F1': overflow\n", L"BoxSimulator: box 'F1': unplug\n",
                                         L"BoxSimulator: box 'F1': plug\n"}));
    EXPECT_EQ(f.bus.Devices().size(), 1u);
    EXPECT_TRUE(ReportTexts(f.reports, L"fault line").empty());
}

// What a box streamed counts per start: two channels make a frame of two words.
TEST(SimulatedBoxes, TheStreamCountsTheWordsOfEachStart) {
    Fixture f;
    f.sea.LookupSetString(L"SimulatedVyrBoxes", L"C2", 0);
    f.sea.AddListLine(L"SimulatedVyrBox-C2-Modules", L"0x41 4 2 12");
    boxsim::SimulatedBoxes boxes(f.bus, f.sea);
    boxsim::SimulatedBox& box = *boxes.Box(0);
    ASSERT_TRUE(box.Open());
    EXPECT_EQ(boxes.StreamText(), "C2 0 0\n") << "no channel, no start";
    std::vector<uint8_t> stream(4 * 300);
    std::atomic<uint32_t> done{0};
    // Lengths are added up in words, so one counter serves several transfers. They share one
    // buffer, which is fine here because the samples are not looked at.
    auto const transfer = [&](uint32_t words) {
        ASSERT_TRUE(box.Submit(0x86, stream.data(), 4 * words, [&](auto, uint32_t length) { done += length / 4; }));
    };
    // The value 3 turns on both channels, so the 300 words below are 150 frames.
    Send(box, {{4, 0x10, 0x03, 10, 48}, {4, 0x41, 0x03, 8, 3}, {1, 0xF4}});
    transfer(200);
    transfer(100);
    ASSERT_TRUE(platform::testing::Eventually([&] { return done == 300; }, std::chrono::seconds(10)));
    // The wait above must come first: words still outstanding at the stop would not be counted for
    // the first start. Stop and start in one transfer then open a new count.
    Send(box, {{1, 0xF2}, {1, 0xF4}});
    transfer(50);
    ASSERT_TRUE(platform::testing::Eventually([&] { return done == 350; }, std::chrono::seconds(10)));
    Send(box, {{1, 0xF2}});
    // 350 words in all, two starts, 300 words in the first and 50 in the second.
    EXPECT_EQ(boxes.StreamText(), "C2 350 2 300 50\n");
    box.Close();
}

// The list of serials decides which boxes exist; module lines for a serial that is not in it plug
// nothing.
TEST(SimulatedBoxes, WithoutSerialsNothingIsPlugged) {
    Fixture f;
    f.sea.AddListLine(L"SimulatedVyrBox-A1-Modules", L"0x41 4 2 12");
    boxsim::SimulatedBoxes boxes(f.bus, f.sea);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_TRUE(f.bus.Devices().empty());
}

}  // namespace
