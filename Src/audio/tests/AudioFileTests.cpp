// The WAV measurement file: recording with every side record, the independent reader over the
// written bytes, scipy over the samples, fixtures of older versions and other writers, winding,
// metadata rules and bad input.
#include "SondrelTestSupport.h"

#include "audio/AudioFile.h"
#include "audio/RiffFile.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

using AudioFile::CAppSigInfo;
using AudioFile::CCanDecoderInfo;
using AudioFile::CuePointInfo;
using sondrel_test::HasLine;
using sondrel_test::RunScript;
using sondrel_test::Utf8;

namespace {

// Opens with the reasons of the reading path.
class ProbeFile : public CAudioFile {
public:
    // The path is set first because OpenForRead takes none. The answer is 0 on success, else the
    // failure code; the reason is handed out just on failure and stays as it was otherwise.
    int Open(CString const& path, CString* reason = nullptr) {
        SetFilename(path);
        int code = 0;
        CString text;
        if (OpenForRead(code, text, false))
            return 0;
        if (reason != nullptr)
            *reason = text;
        return code;
    }
};

// Gives the file one or more entries of each kind of side record. The wave format has to be set
// before the call, because the loop over the channels goes by the number of channel properties the
// file has then.
void FillSideRecords(CAudioFile& file) {
    file.SetMetaBasics(L"Getriebe 7", L"SN-\u00E412", L"Bench A");
    file.SetMetaTimestamp(CString(L"2016-03-05.14:07:09"));
    file.SetMetaTestProc(L"EOL");
    file.SetMetaComment(L"comment");
    file.SetMetaSoftware(L"Sonvara 1");
    file.SetMetaMModes(L"Zug|Schub");
    file.SetMetadata(10, L"03051407");
    file.SetMetadata(11, L"sorted");
    // Setting number 12 also supplies the text of entry 5: the file then carries both ORes=OK and
    // NRes=1.
    file.SetMetadataNumerisch(12, 1);
    file.SetMetaTimezone(-60);
    file.SetMetadata(14, L"Project");
    file.SetMetadataNumerisch(15, 2);
    file.SetMetadataNumerisch(16, 5);
    file.SetMetadata(17, L"P-1");
    file.SetMetadata(18, L"VB-9");
    for (unsigned i = 0; i < file.NumChannelProps(); ++i) {
        auto& props = file.ChannelProps(i);
        CString name;
        name.Format(L"Kanal %u", i + 1);
        // Name and signal id differ per channel, so a mix-up of the channels would be seen:
        // channel 1 is "Kanal 2" with id 101.
        props.SetProps(name.GetString(), int(100 + i), CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0));
        props.m_calibFactor = 2.0f;
        props.m_scaleFactor = 0.5f;
        props.m_logRef = 0.25f;
        props.m_dcOffset = 0.125f;
        // Kind 2 makes the channel analog, which has a result on reading: the range is then filled
        // in with 29.6.
        props.m_kind = 2;
        props.m_pulsesPerRev = 60;
        props.SetVyrChannelName(L"AI1");
    }
    file.SetSrcBlocklen(2048);
    // The points are added out of order on purpose. The list sorts them by sample, and two points
    // on the same sample keep the order in which they were added, so kind 2 stays before kind 1 at
    // 4000.
    file.AddCuePoint({4000, 2, 1});
    file.AddCuePoint({100, 0, 1});
    file.AddCuePoint({4000, 1, 3});
    file.AddCueModeName(3, L"Hochlauf \u00FC");
    CAppSigInfo info;
    info.set(42, L"Drehzahl", 1, 2, 3);
    file.AppSigInfoHinzufuegen(info);
    CCanDecoderInfo decoder;
    decoder.m_id = 7;
    decoder.m_number = 8;
    decoder.m_text1 = L"bus";
    decoder.m_xmlPath = L"/d/can.xml";
    file.AddCanDecoderInfo(&decoder);
}

// Writes a complete recording; format and side records must be set before. Close(false) finishes
// the file, while Close(true) leaves one that is refused on reading. A failed ASSERT ends just
// this helper, and the calling test goes on.
void Record(CAudioFile& file, CString const& path, std::vector<char> const& samples) {
    ASSERT_TRUE(file.OpenForRecord(path));
    ASSERT_TRUE(file.WriteFormatHeader());
    ASSERT_EQ(file.Write(samples.data(), samples.size()), int(samples.size()));
    file.Close(false);
}

using platform::testing::ReadBytes;

}  // namespace

TEST(AudioFile, RecordedFileWalksInOrderWithEveryFieldInTheIndependentReader) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile file;
    // The format comes before the side records because it determines how many channels these are
    // filled for.
    file.SetWaveFormatFloat(2, 48000);
    FillSideRecords(file);
    Record(file, folder.File("full.wav"), sondrel_test::PatternBytes("float", 2, 1000));

    int code = 0;
    std::string const dump = RunScript("wav_reader.py", {Utf8(folder.File("full.wav"))}, &code);
    ASSERT_EQ(code, 0) << dump;
    // The data starts at 46: 12 bytes of RIFF header, 8 + 18 for the format chunk and 8 for the
    // header of the data chunk. 1000 frames of two floats are 8000 bytes. Texts such as "\xC3\xA4"
    // are split before the "12", because a hex escape would otherwise take the digits into itself.
    // The serial appears twice, as INAM and as ISnr.
    for (char const* line : {
             "order fmt |data|LIST/INFO|LIST/Brnl|ZoCP|DcaN|id3 ",
             "fmt size=18 tag=3 channels=2 rate=48000 avg=384000 align=8 bits=32 ext=0",
             "data offset=46 size=8000",
             "INFO INAM=SN-\xC3\xA4"
             "12",
             "INFO ISnr=SN-\xC3\xA4"
             "12",
             "INFO IART=Getriebe 7",
             "INFO ICRD=2016-03-05.14:07:09",
             "INFO IPRD=Bench A",
             "INFO IGNR=EOL",
             "INFO ICOP=Brenlo GmbH",
             "INFO ICMT=comment",
             "INFO ITRK=03051407",
             "INFO ISFT=Sonvara 1",
             "INFO ISBJ=Zug|Schub",
             "INFO SrtF=sorted",
             "INFO ORes=OK",
             "INFO NRes=1",
             "INFO TZon=-60",
             "INFO IPRJ=Project",
             "INFO IPRS=P-1",
             "INFO ITBS=VB-9",
             "INFO NAdM=2",
             "INFO NMFl=5",
             "vInf version=3 blocklen=2048 size=8",
             "cInf 1 version=8 name=Kanal 2 unitsize=16 unit=13,0,1,1.0,0",
             "cInf 1 sig=101 type=1 calib=2.0 logref=0.25 scale=0.5 dtype=2 kind=2 pulses=60 dc=0.125 vyr=AI1",
             "ASIf version=1 count=1",
             "ASIf Drehzahl id=42 attr=1,2,3",
             "ZoCP version=1 count=3",
             "cue 0 sample=100 kind=0 param=1",
             "cue 1 sample=4000 kind=2 param=1",
             "cue 2 sample=4000 kind=1 param=3",
             "mode 3=Hochlauf \xC3\xBC",
             "DcaN 0 rv=0 id=7 number=8 text1=bus path=/d/can.xml reserved=0",
             "id3 TIT2=SN-\xE4"
             "12",
         }) {
        std::string expected = line;
        // The reader prints Windows-1252 text decoded; compare as UTF-8.
        if (expected == "id3 TIT2=SN-\xE4"
                        "12")
            expected = "id3 TIT2=SN-\xC3\xA4"
                       "12";
        // The whole dump goes into the message, so a missing line can be compared with what the
        // reader did find.
        EXPECT_TRUE(HasLine(dump, expected)) << expected << "\n" << dump;
    }
}

TEST(AudioFile, RecordedFileReadsBackEverySideRecord) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile file;
    file.SetWaveFormatFloat(2, 48000);
    FillSideRecords(file);
    std::vector<char> const samples = sondrel_test::PatternBytes("float", 2, 1000);
    Record(file, folder.File("full.wav"), samples);

    CAudioFile back;
    ASSERT_TRUE(back.OpenForPlayback(folder.File("full.wav"), 0));
    // Entries 0 to 18 are compared as texts, including the ones set as numbers, so the conversion
    // of those is checked along the way.
    for (int i = 0; i <= 18; ++i)
        EXPECT_EQ(Utf8(back.Metadata(i)), Utf8(file.Metadata(i))) << i;
    EXPECT_TRUE(back.BrenloMetadata());
    ASSERT_EQ(back.NumChannelProps(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        // The expected record starts as a copy of what was written. Reading changes two fields of
        // it, the range and the channel index, so these are set by hand before the comparison.
        AudioFile::CAudioChannelProps expected = file.ChannelProps(i);
        expected.m_rangeValue = 29.6f;  // analog channel of a record before version 9
        expected.m_waveChannelIdx = i;
        EXPECT_TRUE(back.ChannelProps(i) == expected) << i;
        // The Vyr name is compared separately because operator== passes over it.
        EXPECT_STREQ(back.ChannelProps(i).VyrChannelName(), L"AI1");
    }
    EXPECT_EQ(back.OrigSrcBlocklen(), 2048u);
    std::vector<std::tuple<unsigned, int, int>> cues;
    for (CuePointInfo const* cue : back.CuePointList())
        cues.emplace_back(cue->m_sample, cue->m_kind, cue->m_param);
    // The order within the vector matters as well: at sample 4000 kind 2 was added first and must
    // come first.
    EXPECT_EQ(cues, (std::vector<std::tuple<unsigned, int, int>>{{100, 0, 1}, {4000, 2, 1}, {4000, 1, 3}}));
    EXPECT_EQ(back.CueModeName(3), CString(L"Hochlauf \u00FC"));
    ASSERT_NE(back.AppSigInfoFinden(42), nullptr);
    EXPECT_EQ(back.AppSigInfoFinden(42)->m_name, CString(L"Drehzahl"));
    EXPECT_EQ(back.AppSigInfoFinden(42)->m_attr[2], 3);
    ASSERT_EQ(back.NumCanDecoderInfos(), 1u);
    EXPECT_EQ(back.CanDecoderInfo(0)->m_xmlPath, CString(L"/d/can.xml"));
    std::vector<char> read(samples.size());
    // The file holds floats already, so the samples must come back bit for bit and can be compared
    // as bytes.
    EXPECT_EQ(back.ReadSC(reinterpret_cast<float*>(read.data()), 1000), 1000);
    EXPECT_EQ(read, samples);
    // Reading at the end answers 0 and is no error; -1 is kept for files that cannot be read at
    // all.
    EXPECT_EQ(back.Read(read.data(), 10), 0);
    EXPECT_TRUE(back.AtEndPosition());
}

TEST(AudioFile, ScipyReadsTheSamplesOfEverySampleFormat) {
    platform::testing::TempFolder folder("sondrel");
    // The frame counts include an odd size: 777 frames of three 3-byte samples are 6993 bytes and
    // need a pad byte, while the other cases are even.
    struct Case {
        char const* kind;
        unsigned short bytes;  // 0: float
        unsigned frames;
    } const cases[] = {{"int16", 2, 1001}, {"int24", 3, 777}, {"int32", 4, 500}, {"float", 0, 640}};
    for (Case const& c : cases) {
        CAudioFile file;
        if (c.bytes == 0)
            file.SetWaveFormatFloat(3, 51200);
        else
            file.SetWaveFormatInt(3, 51200, c.bytes);
        CString const path = folder.File((std::string(c.kind) + ".wav").c_str());
        Record(file, path, sondrel_test::PatternBytes(c.kind, 3, c.frames));
        // The script checks the samples against its own version of the pattern, so the file is
        // judged by a reader that shares no code with the writer. The second script then looks at
        // the structure of the chunks.
        std::string const result = RunScript("scipy_check.py", {Utf8(path), c.kind, "3", std::to_string(c.frames)});
        EXPECT_EQ(result, "ok rate=51200\n") << c.kind;
        int code = 0;
        std::string const dump = RunScript("wav_reader.py", {Utf8(path)}, &code);
        EXPECT_EQ(code, 0) << c.kind << dump;
    }
}

TEST(AudioFile, OddDataIsPaddedAndTheFollowingChunksStartEven) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile file;
    file.SetWaveFormatInt(1, 8000, 3);
    // Three samples of 3 bytes make 9 bytes of data, so a pad byte must follow.
    Record(file, folder.File("odd.wav"), std::vector<char>(9, 1));
    int code = 0;
    std::string const dump = RunScript("wav_reader.py", {Utf8(folder.File("odd.wav"))}, &code);
    EXPECT_EQ(code, 0) << dump;
    // The size in the chunk header stays 9: the pad byte is in the file but is not counted.
    // Without the padding the reader would look for the next chunk one byte off.
    EXPECT_TRUE(HasLine(dump, "data offset=46 size=9")) << dump;
    // No metadata was set, so there is no LIST/INFO in the order.
    EXPECT_TRUE(HasLine(dump, "order fmt |data|LIST/Brnl|ZoCP|id3 ")) << dump;
    // The name stays out of the metadata list when name, type and time stamp are empty.
    EXPECT_TRUE(HasLine(dump, "id3 sizebytes=0,0,0,0")) << dump;
}

TEST(AudioFile, FixturesOfEveryChannelRecordVersionRead) {
    platform::testing::TempFolder folder("sondrel");
    // The script writes its whole set of fixtures into the folder. Each cinf file holds one
    // channel with the same values in the record layout of its version.
    RunScript("make_fixtures.py", {folder.Path().string()});
    for (int version = 0; version <= 9; ++version) {
        CAudioFile file;
        CString const path = folder.File(("cinf" + std::to_string(version) + ".wav").c_str());
        ASSERT_TRUE(file.OpenForPlayback(path, 0)) << version;
        ASSERT_EQ(file.NumChannelProps(), 1u);
        auto const& p = file.ChannelProps(0);
        EXPECT_EQ(p.m_name, CString(L"Ch\u00E4")) << version;
        EXPECT_EQ(p.m_unit.unit(), unsigned(CMeasuringUnit::muVolt)) << version;
        EXPECT_EQ(p.m_signalId, 7);
        EXPECT_EQ(p.m_signalType, 2);
        EXPECT_EQ(p.m_calibFactor, 2.0f);
        EXPECT_EQ(p.m_logRef, 0.5f);
        // Later versions have more fields. A field that is not yet in the record must show its
        // default and not something read from the bytes behind it: the scale factor comes with
        // version 1, the data type with 2, the pulses with 5, the offset with 7 and the Vyr name
        // with 8.
        EXPECT_EQ(p.m_scaleFactor, version >= 1 ? 4.0f : 1.0f) << version;
        EXPECT_EQ(p.m_dataType, version >= 2 ? 6 : 2) << version;
        // Version 2 has no kind: a data type of 6 makes it a coded stream.
        EXPECT_EQ(p.m_kind, version == 2 ? 1 : version >= 3 ? 2 : 0) << version;
        EXPECT_EQ(p.m_pulsesPerRev, version >= 5 ? 60 : 1) << version;
        EXPECT_EQ(p.m_dcOffset, version >= 7 ? 0.25f : 0.0f) << version;
        EXPECT_STREQ(p.VyrChannelName(), version >= 8 ? L"Box" : L"") << version;
        // Version 9 stores the range itself, here 1.5. Versions 3 to 8 have kind 2 but no range
        // and get 29.6 filled in. Before version 3 the channel is not analog, so the range stays
        // 0.
        float const range = version >= 9 ? 1.5f : (version >= 3 ? 29.6f : 0.0f);
        EXPECT_EQ(p.m_rangeValue, range) << version;
        EXPECT_EQ(p.m_sourceIdx, -1);
        EXPECT_EQ(file.OrigSrcBlocklen(), 2048u);
    }
}

TEST(AudioFile, OldListsRepairTheCodedSignalIdsFromTheirTable) {
    platform::testing::TempFolder folder("sondrel");
    RunScript("make_fixtures.py", {folder.Path().string()});
    // Both old list versions must lead to the same ids. The main id goes into the high 16 bits and
    // the partner into the low ones, so 5 with 9 is 327689, and 0xFFFF stands for no partner, as
    // AppSigId expects it.
    for (char const* name : {"vinf1.wav", "vinf2.wav"}) {
        CAudioFile file;
        ASSERT_TRUE(file.OpenForPlayback(folder.File(name), 0)) << name;
        // Channel 0: main 5 with its last partner 9; channel 1: main 8 without a partner.
        EXPECT_EQ(file.ChannelAppSigId(0), (5 << 16) | 9) << name;
        EXPECT_EQ(file.ChannelAppSigId(1), (8 << 16) | 0xFFFF) << name;
    }
    CAudioFile v1;
    ASSERT_TRUE(v1.OpenForPlayback(folder.File("vinf1.wav"), 0));
    EXPECT_EQ(v1.OrigSrcBlocklen(), 4096u);
}

TEST(AudioFile, ExtensibleForeignAndTooNewFilesOpen) {
    platform::testing::TempFolder folder("sondrel");
    RunScript("make_fixtures.py", {folder.Path().string()});
    // The object collects message boxes and output lines, so it must exist before the first file
    // is opened.
    sondrel_test::Reports reports;

    CAudioFile ext;
    ASSERT_TRUE(ext.OpenForPlayback(folder.File("extensible.wav"), 0));
    EXPECT_TRUE(ext.IsExtensible());
    EXPECT_TRUE(ext.IsFloatFormat());
    EXPECT_EQ(ext.NumChannels(), 4);
    // Without channel records the names and ids are made up from the position, counted from 1:
    // index 3 becomes "Channel 4" with id 4.
    EXPECT_EQ(ext.ChannelName(3), CString(L"Channel 4"));
    EXPECT_EQ(ext.ChannelAppSigId(3), 4);

    CAudioFile foreign;
    ASSERT_TRUE(foreign.OpenForPlayback(folder.File("foreign.wav"), 0));
    // The names, the unit and the metadata of the other writer end up in the same fields as our
    // own, so the callers need not tell the files apart. The time stamp must also arrive in the
    // form our files use.
    EXPECT_EQ(foreign.ChannelName(0), CString(L"Mic\u00E4"));
    EXPECT_EQ(foreign.ChannelName(1), CString(L"Acc"));
    EXPECT_EQ(foreign.ChannelUnit(0).unit(), unsigned(CMeasuringUnit::muPascal));
    EXPECT_EQ(foreign.Copyright(), CString(L"Br\u00FCel&Kj\u00E6r"));
    EXPECT_EQ(foreign.Timestamp(), CString(L"2020-01-02.03:04:05"));
    EXPECT_EQ(foreign.Software(), CString(L"Pulse (02.10)"));
    EXPECT_EQ(foreign.Comment(), CString(L"A comment"));

    CAudioFile odd;
    ASSERT_TRUE(odd.OpenForPlayback(folder.File("odd.wav"), 0));
    // Three bytes of data are followed by a pad byte. The cue point can just be found if the
    // reader steps over it.
    EXPECT_EQ(odd.DataSize(), 3u);
    ASSERT_EQ(odd.CuePointList().size(), 1u);
    EXPECT_EQ(odd.CuePointList().front()->m_param, 9);

    // The three files before must have opened without a message; the next check counts on starting
    // from none.
    EXPECT_TRUE(reports.boxes.empty());
    CAudioFile tooNew;
    // A channel list of a newer version is no reason to refuse the file. It opens with the default
    // names and id -1, and one box tells the user. That box appears even with flags 0, which
    // silence the reports of a failed opening.
    ASSERT_TRUE(tooNew.OpenForPlayback(folder.File("too_new.wav"), 0));
    ASSERT_EQ(reports.boxes.size(), 1u);
    EXPECT_EQ(reports.boxes[0], L"Error: Brenlo RIFF-Chunk version \ntoo advanced for this software version.");
    EXPECT_EQ(tooNew.ChannelName(0), CString(L"left"));
    EXPECT_EQ(tooNew.ChannelName(1), CString(L"right"));
    EXPECT_EQ(tooNew.ChannelAppSigId(0), -1);
}

TEST(AudioFile, CountsBeyondTheirChunksAreRefusedWithoutReadingPast) {
    platform::testing::TempFolder folder("sondrel");
    RunScript("make_fixtures.py", {folder.Path().string()});
    CAudioFile file;
    ASSERT_TRUE(file.OpenForPlayback(folder.File("counts.wav"), 0));
    // A list whose count does not fit its chunk is dropped whole: nothing of it is kept, not even
    // entries that were complete. The samples remain usable, so the file itself opens.
    EXPECT_FALSE(file.HasCuePoints());
    EXPECT_FALSE(file.HasCanDecoderInfos());
    EXPECT_TRUE(file.AppSigInfoList().empty());
    EXPECT_EQ(file.NumChannelProps(), 0u);
}

TEST(AudioFile, EveryFixtureCutAtEveryLengthOpensOrFailsWithACode) {
    platform::testing::TempFolder folder("sondrel");
    RunScript("make_fixtures.py", {folder.Path().string()});
    sondrel_test::Reports reports;
    CString const cutPath = folder.File("cut.wav");
    // The cut file is written into the folder that is being walked, and it is open whether the
    // iterator then lists it. Skipping it by name keeps the test from cutting its own output.
    for (auto const& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path().filename() == "cut.wav")
            continue;
        std::string const bytes = ReadBytes(entry.path());
        // All proper prefixes are tried, from the empty file to one byte short of the whole, so
        // the cut falls into each header and each field at least once.
        for (size_t length = 0; length < bytes.size(); ++length) {
            // The file is emptied before each write, and the temporary stream closes at the end of
            // the statement, before the probe opens the file.
            std::ofstream(Utf8(cutPath), std::ios::binary | std::ios::trunc).write(bytes.data(), long(length));
            ProbeFile file;
            int const code = file.Open(cutPath);
            EXPECT_TRUE(code >= 0 && code <= 5) << entry.path() << " " << length;
            if (code == 0) {
                // When a cut file still opens, its data must end within the bytes that are there,
                // whatever the chunk header says. Readers rely on DataSize for their limit.
                EXPECT_LE(file.DataStartPos() + long(file.DataSize()), long(length));
                file.Close(false);
            }
        }
    }
}

TEST(AudioFile, FailuresGiveTheirCodesAndReasons) {
    platform::testing::TempFolder folder("sondrel");
    auto write = [&](char const* name, std::string const& bytes) {
        std::ofstream(folder.Path() / name, std::ios::binary).write(bytes.data(), long(bytes.size()));
        return folder.File(name);
    };
    // The length is given because the bytes contain zeros, at which a plain C string would end. It
    // is 8 bytes of header and 18 of content (0x12): format 1, one channel, 8000 Hz, 16000 bytes
    // per second, 2 bytes per frame and 16 bits.
    std::string const fmt16("fmt \x12\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0\0\0", 26);
    // Wraps a body into a valid header. The size counts the body and the 4 bytes of "WAVE", so a
    // failure comes from the body and not from a wrong outer size. The number is copied as it lies
    // in memory, which fits a little-endian machine.
    auto riff = [](std::string const& body) {
        std::string out = "RIFF";
        uint32_t const size = uint32_t(body.size() + 4);
        out += std::string(reinterpret_cast<char const*>(&size), 4) + "WAVE" + body;
        return out;
    };
    // The codes sort the failures: 2 is no wave file, 3 a broken or incomplete one, 4 a format
    // that cannot be decoded, 5 a recording not closed or without data. The last case claims 16
    // bytes of data but has just 2, so it gives 3 and not 5.
    struct Case {
        std::string bytes;
        int code;
        char const* reason;
    } const cases[] = {
        {"not a wave file at all", 2, "%s is not a wave file (no 'WAVE' RIFF chunk)."},
        {std::string("RIFF\0\0\0\0WAVE", 12), 5,
         "%s is not a valid wave file (probably not closed properly during recording)."},
        {riff(""), 3, "%s is not a valid wave file (no WAVE 'fmt_' chunk)."},
        {riff(std::string("fmt \x12\0\0\0\x01\0", 10)), 3, "%s is not a valid wave file ('fmt_' chunk incomplete)."},
        // Empty (no format at all), and whole but without the bits per sample.
        {riff(std::string("fmt \0\0\0\0", 8)), 4, "Cannot decode %s (data format 0)."},
        {riff(std::string("fmt \x0e\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0", 22)), 3,
         "%s is not a valid wave file (sampling rate is zero)."},
        {riff(std::string("fmt \x10\0\0\0\x02\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 24)), 4,
         "Cannot decode %s (data format 2)."},
        {riff(std::string("fmt \x10\0\0\0\x01\0\x01\0\0\0\0\0\x80\x3e\0\0\x02\0\x10\0", 24)), 3,
         "%s is not a valid wave file (sampling rate is zero)."},
        {riff(fmt16), 3, "%s is not a valid wave file ('data' chunk not found or invalid)."},
        {riff(fmt16 + std::string("data\0\0\0\0", 8)), 5, "%s is not a valid wave file (length of 'data' chunk is 0)."},
        {riff(fmt16 + std::string("data\x10\0\0\0\1\0", 10)), 3,
         "%s is not a valid wave file ('data' chunk not found or invalid)."},
    };
    int index = 0;
    for (Case const& c : cases) {
        // Each case gets a file of its own, so no bytes of a longer case can remain behind a
        // shorter one.
        CString const path = write(("case" + std::to_string(index++) + ".wav").c_str(), c.bytes);
        ProbeFile file;
        CString reason;
        EXPECT_EQ(file.Open(path, &reason), c.code) << c.reason;
        CString expected;
        // The reasons hold %s for the path. The table is in narrow text and is widened first,
        // because the format string must be wide.
        expected.Format(CString(c.reason).GetString(), path.GetString());
        EXPECT_EQ(reason, expected);
        // A failed opening must not leave the file open, so the caller has nothing to close.
        EXPECT_FALSE(file.IsOpen());
    }
    ProbeFile missing;
    CString reason;
    // Code 1 stands for a file that cannot be opened at all, apart from the codes about its
    // content.
    EXPECT_EQ(missing.Open(folder.File("none.wav"), &reason), 1);
    EXPECT_EQ(Utf8(reason), "Cannot open / read " + Utf8(folder.File("none.wav")) + ".");
}

TEST(AudioFile, OpenForPlaybackReportsByItsFlags) {
    platform::testing::TempFolder folder("sondrel");
    sondrel_test::Reports reports;
    CAudioFile file;
    // With flags 0 a failure shows just in the return value.
    EXPECT_FALSE(file.OpenForPlayback(folder.File("none.wav"), 0));
    EXPECT_TRUE(reports.boxes.empty());
    EXPECT_TRUE(reports.lines.empty());
    EXPECT_FALSE(file.OpenForPlayback(folder.File("none.wav"), CAudioFile::openReportOutput));
    EXPECT_TRUE(reports.boxes.empty());
    EXPECT_EQ(reports.lines.size(), 1u);

    std::ofstream(folder.Path() / "text.wav") << "not a wave file";
    // The box flag writes the output line too, which raises the count from 1 to 2. The text of the
    // box is for the user and differs from the reason that OpenForRead gives.
    EXPECT_FALSE(file.OpenForPlayback(folder.File("text.wav"), CAudioFile::openReportBox));
    ASSERT_EQ(reports.boxes.size(), 1u);
    EXPECT_EQ(Utf8(CString(reports.boxes[0].c_str())), Utf8(folder.File("text.wav")) + "\nis not a WAVE format file.");
    EXPECT_EQ(reports.lines.size(), 2u);
}

TEST(AudioFile, UnfinishedRecordingFailsWithCodeFive) {
    platform::testing::TempFolder folder("sondrel");
    sondrel_test::Reports reports;
    CAudioFile file;
    // An empty path is refused quietly, without a box.
    EXPECT_FALSE(file.OpenForRecord(CString()));
    EXPECT_TRUE(reports.boxes.empty());
    ASSERT_TRUE(file.OpenForRecord(folder.File("open.wav")));
    ASSERT_TRUE(file.WriteFormatHeader());
    // A file open for recording cannot be read, and the answer is -1 rather than the 0 of an ended
    // file. Writing after Close gives -1 as well.
    EXPECT_EQ(file.Read(nullptr, 4), -1);
    file.Write("abcd", 4);
    // Closing with true leaves the recording as a crash would: the samples are in the file, but it
    // does not count as finished, and reading must say so with code 5.
    file.Close(true);
    EXPECT_EQ(file.Write("abcd", 4), -1);
    ProbeFile probe;
    EXPECT_EQ(probe.Open(folder.File("open.wav")), 5);
}

TEST(AudioFile, WindingClampsAlignsAndReadsFromThePosition) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile file;
    file.SetWaveFormatInt(1, 1000, 2);
    std::vector<char> samples(2 * 10000);
    // Both bytes of sample n hold the low 8 bits of n, so any byte read tells which sample it came
    // from. With 1000 Hz and 10000 samples, positions in samples and in milliseconds are the same
    // numbers.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = char(i / 2);
    Record(file, folder.File("wind.wav"), samples);
    ASSERT_TRUE(file.OpenForPlayback(folder.File("wind.wav"), 0));
    EXPECT_EQ(file.AudioLength(), 10000u);

    // The second argument chooses between an absolute target and an offset from the current
    // position, the third one rounds down to a whole block. Ten back from the start stays at 0.
    EXPECT_TRUE(file.WindToSample(-10, false, false));
    EXPECT_EQ(file.CurrentSamplePos(), 0u);
    // Blocks have 4096 samples, so 5000 is rounded down to 4096.
    EXPECT_TRUE(file.WindToSample(5000, true, true));
    EXPECT_EQ(file.CurrentSamplePos(), 4096u);
    char two[2];
    // Reading moves the position on by one sample to 4097, which is why the step of 10 after it
    // ends at 4107.
    EXPECT_EQ(file.Read(two, 2), 2);
    EXPECT_EQ(two[0], char(4096));
    EXPECT_TRUE(file.WindToSample(10, false, false));
    EXPECT_EQ(file.CurrentSamplePos(), 4107u);
    EXPECT_EQ(file.CurrentPosition(), 4107u);
    // 1000 seconds lie far behind the 10 seconds of the file. The target is moved to the end, and
    // the call still counts as a success.
    EXPECT_TRUE(file.WindToSeconds(1000.0, true, false));
    EXPECT_EQ(file.CurrentBytePos(), file.DataSize());
    EXPECT_TRUE(file.AtEndPosition());
    EXPECT_EQ(file.Read(two, 2), 0);
    // Targets beyond every file end at its ends; a time that is no number moves nothing.
    EXPECT_TRUE(file.WindToSample(0, true, false));
    // The largest and smallest targets must be limited before they are turned into a byte
    // position, where they would overflow.
    EXPECT_TRUE(file.WindToSample(std::numeric_limits<int64_t>::max(), false, false));
    EXPECT_TRUE(file.AtEndPosition());
    EXPECT_TRUE(file.WindToSeconds(-1e300, false, true));
    EXPECT_EQ(file.CurrentBytePos(), 0u);
    // Position 7 is a mark: after the two refused calls it must be unchanged. The finite -1e300
    // above is limited to the start, while NaN and infinity are refused.
    EXPECT_TRUE(file.WindToSample(7, true, false));
    EXPECT_FALSE(file.WindToSeconds(std::nan(""), true, false));
    EXPECT_FALSE(file.WindToSeconds(INFINITY, false, false));
    EXPECT_EQ(file.CurrentSamplePos(), 7u);
    EXPECT_TRUE(file.Rewind());
    EXPECT_EQ(file.CurrentBytePos(), 0u);
    file.Close(false);
    // A closed file cannot be wound. It still knows its name, so it can be reopened without a path
    // and starts again at the first sample.
    EXPECT_FALSE(file.WindToSample(0, true, false));
    EXPECT_TRUE(file.ReopenForPlayback());
    EXPECT_EQ(file.Read(two, 2), 2);
    EXPECT_EQ(two[0], 0);
}

TEST(AudioFile, SizesAndTimes) {
    CAudioFile file;
    // A new object already describes stereo at 44100 Hz with 16 bits, 4 bytes per frame. The
    // numbers below follow from that: 44100 samples are 1000 ms, and half a second is 22050
    // samples.
    EXPECT_EQ(file.NumChannelProps(), 2u);
    EXPECT_EQ(file.ChannelName(0), CString(L"left"));
    EXPECT_EQ(file.SampleTime(44100), 1000u);
    // A negative time is taken as the start.
    EXPECT_EQ(file.TimeToSample(-1.0f, false), 0u);
    EXPECT_EQ(file.TimeToSample(0.5f, false), 22050u);
    EXPECT_EQ(file.TimeToSample(0.5f, true), 0u);
    EXPECT_EQ(file.BytesPerBlock(), 4u * 4096u);
    file.ChangeSampleRate(8000);
    // 8000 frames of 4 bytes: the bytes per second must follow a change of the rate.
    EXPECT_EQ(file.BytesPerSecond(), 32000u);
    // Despite its name this is the time between two samples, the reciprocal of the rate, here
    // 0.000125 s.
    EXPECT_FLOAT_EQ(file.Abtastfrequenz(), 1.0f / 8000.0f);
}

TEST(AudioFile, AudioLengthOfHalfASecond) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile file;
    // 88200 bytes are 22050 frames of the default format, half a second. AudioLength answers in
    // milliseconds, AudioLengthSamples in frames.
    Record(file, folder.File("half.wav"), std::vector<char>(88200, 0));
    ASSERT_TRUE(file.OpenGetInfos(folder.File("half.wav"), 0));
    // OpenGetInfos reads the descriptions and closes the file again, so the object is ready for
    // another opening.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.AudioLength(), 500u);
    EXPECT_EQ(file.AudioLengthSamples(), 22050u);
}

TEST(AudioFile, TimeZoneTexts) {
    // The bias is in minutes and has the opposite sign of the text: UTC = local time + bias, so
    // -120 means two hours ahead. Half hours are written with a fraction sign, as in 330 = 5 * 60
    // + 30. A bias of 1 stands for an unknown zone and gives no text.
    struct Case {
        int bias;
        wchar_t const* text;
    } const cases[] = {{1, L""},        {-120, L"UTC +2h"}, {-330, L"UTC +5\u00BDh"}, {210, L"UTC -3\u00BDh"},
                       {0, L"UTC +0h"}, {60, L"UTC -1h"}};
    for (Case const& c : cases)
        EXPECT_EQ(CAudioFile::TimezoneText(c.bias), CString(c.text)) << c.bias;
}

TEST(AudioFile, MetadataRules) {
    CAudioFile file;
    file.SetMetadata(9, L"Brenlo Test Systems");
    EXPECT_TRUE(file.BrenloMetadata());
    EXPECT_EQ(file.GetMetadataNumerisch(9), 1);
    // An unknown result keeps its number in the text. -1 means that there is no result, so the
    // number reads as empty.
    file.SetMetadataNumerisch(12, 7);
    EXPECT_EQ(file.Metadata(5), CString(L"?? (7)"));
    file.SetMetadataNumerisch(12, -1);
    EXPECT_EQ(file.Metadata(12), CString());
    // A text that is just a digit is taken as the result number and replaced by the name of that
    // result.
    file.SetMetadata(5, L"0");
    EXPECT_EQ(file.Metadata(5), CString(L"nOK (0)"));
    // An index without a name of its own gets one built from the number, so callers always have
    // something to show.
    EXPECT_STREQ(file.MetadataName(25), L"Meta-Info #25");
    EXPECT_STREQ(file.MetadataName(1), L"Serial");
    // The type, bench and modes are named as the key model names them.
    EXPECT_STREQ(file.MetadataName(0), L"Type");
    EXPECT_STREQ(file.MetadataName(2), L"Bench");
    EXPECT_STREQ(file.MetadataName(8), L"Test steps");
    file.SetMetadata(9, L"Other");
    EXPECT_STREQ(file.MetadataName(1), L"Title");
    EXPECT_STREQ(file.MetadataName(2), L"Album");
    EXPECT_STREQ(file.MetadataName(8), L"Subject");
    // A time zone that is no number counts as 0.
    file.SetMetadata(13, L"x");
    EXPECT_EQ(file.TimezoneInfo(), 0);
    EXPECT_EQ(file.Metadata(16), CString());
    // An empty serial is replaced by "-", so the file has a name in any case.
    file.SetMetaBasics(L"T", L"", L"B");
    EXPECT_EQ(file.Name(), CString(L"-"));

    file.SetMetaTimestamp(CString(L"2016-03-05.14:07:09"));
    // The bias 1 marks the zone as unknown, so the time asked for as UTC equals the local one.
    // With -60 it lies 3600 seconds earlier.
    file.SetMetaTimezone(1);
    CTime const local = file.TimestampTime(false);
    EXPECT_EQ(local.GetYear(), 2016);
    EXPECT_EQ(local.GetMinute(), 7);
    EXPECT_EQ(file.TimestampTime(true).GetTime(), local.GetTime());
    file.SetMetaTimezone(-60);
    EXPECT_EQ(file.TimestampTime(true).GetTime(), local.GetTime() - 3600);
    // A date in another notation is not interpreted; the time is then 0, which callers can test
    // for.
    file.SetMetaTimestamp(CString(L"05.03.2016"));
    EXPECT_EQ(file.TimestampTime(false).GetTime(), 0);
}

TEST(AudioFile, StoredCopyrightOtherThanTheMakersReadsWithoutTheFlag) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile file;
    file.SetMetaSerial(L"1");
    file.SetMetadata(9, L"Brenlo Test");
    Record(file, folder.File("c.wav"), std::vector<char>(8, 0));
    CAudioFile back;
    ASSERT_TRUE(back.OpenGetInfos(folder.File("c.wav"), 0));
    EXPECT_EQ(back.Copyright(), CString(L"Brenlo Test"));
    // The text is returned as stored, but the flag must not be derived from a mere similarity with
    // the maker's name.
    EXPECT_FALSE(back.BrenloMetadata());
}

TEST(AudioFile, LongNamesAreCutToTheirFields) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile file;
    // Each text is longer than its field, so the limits show in the lengths read back: 255
    // characters for the channel name, 254 for the mode name. What is cut is the end; the start
    // has to be kept.
    CString const longName(std::wstring(300, L'n').c_str());
    file.SetChannelName(0, longName);
    file.SetMetaSerial(CString(std::wstring(600, L'\u00E4').c_str()));
    file.AddCueModeName(1, std::wstring(300, L'm').c_str());
    Record(file, folder.File("long.wav"), std::vector<char>(8, 0));
    CAudioFile back;
    ASSERT_TRUE(back.OpenGetInfos(folder.File("long.wav"), 0));
    EXPECT_EQ(back.ChannelName(0), longName.Left(255));
    // 499 bytes of UTF-8 hold 249 two-byte characters.
    EXPECT_EQ(back.Name().GetLength(), 249);
    EXPECT_EQ(back.CueModeName(1).GetLength(), 254);
}

TEST(AudioFile, SynchsafeSizeOfThreeHundredBytes) {
    uint8_t bytes[4];
    // A synchsafe number uses 7 bits per byte, highest first, so that no byte has its top bit set:
    // 300 = 2 * 128 + 44.
    CAudioFile::SynchsafeSize(300, bytes);
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{0, 0, 2, 44}));
    // Four characters and the closing zero. The lowest byte of the number, 0x66, is the first
    // character "f".
    char id[5];
    CAudioFile::Int2FourCC(0x20746d66, id);
    EXPECT_STREQ(id, "fmt ");
}

TEST(AudioFile, CuePointListOperations) {
    CAudioFile file;
    // AddCuePoint places a point behind others on the same sample, InsertCuePoint in front of
    // them. So kind 5 comes before kind 2 at sample 50, although it was added later.
    file.AddCuePoint({50, 2, 0});
    file.InsertCuePoint({20, 1, 4});
    file.InsertCuePoint({50, 5, 0});
    std::vector<unsigned> kinds;
    for (CuePointInfo const* cue : file.CuePointList())
        kinds.push_back(unsigned(cue->m_kind));
    EXPECT_EQ(kinds, (std::vector<unsigned>{1, 5, 2}));
    // A removal must match the kind as well as the sample. Kind 0 matches any kind and takes the
    // first point at the sample, which is kind 5 here, so kind 2 remains.
    EXPECT_FALSE(file.RemoveCuePoint({50, 3, 0}));
    EXPECT_TRUE(file.RemoveCuePoint({50, 0, 0}));
    EXPECT_EQ(file.CuePointAtSample(50)->m_kind, 2);
    EXPECT_EQ(file.CuePointAtSample(51), nullptr);
    file.AddCueModeName(1, L"m");
    // Clearing the points also drops the names of the modes.
    file.ClearCuePointList();
    EXPECT_FALSE(file.HasCuePoints());
    EXPECT_TRUE(file.CueModeNames().empty());
}

TEST(AudioFile, ChannelsAddedAndDeleted) {
    CAudioFile file;
    file.SetWaveFormatInt(1, 8000, 2);
    EXPECT_EQ(file.ChannelProps(0).m_dataType, 5);
    // The answer is the new number of channels, so the added one is at index 1. It remembers index
    // 0 as its source and is marked as added.
    EXPECT_EQ(file.AddChannel(0), 2u);
    EXPECT_EQ(file.ChannelProps(1).m_sourceIdx, 0);
    EXPECT_TRUE(file.ChannelProps(1).ToAdd());
    unsigned remaining = 0;
    EXPECT_TRUE(file.ChannelsChanged(&remaining));
    EXPECT_EQ(remaining, 2u);
    // An added channel is not in the file yet, so deleting it removes the entry at once and leaves
    // nothing changed.
    file.DeleteChannel(1, true);
    EXPECT_EQ(file.NumChannelProps(), 1u);
    EXPECT_FALSE(file.ChannelsChanged(&remaining));
    // A channel of the original format counts as a change when it is deleted, and no channel
    // remains. A caller needs the remaining number to see that there would be nothing to write.
    file.DeleteChannel(0, true);
    EXPECT_TRUE(file.ChannelsChanged(&remaining));
    EXPECT_EQ(remaining, 0u);
}

TEST(AudioFile, RenameReplacesAndDeleteRemoves) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile file;
    Record(file, folder.File("a.wav"), std::vector<char>(8, 0));
    EXPECT_TRUE(CAudioFile::Exists(folder.File("a.wav")));
    EXPECT_FALSE(CAudioFile::Exists(CString()));
    // The object takes over the new name after the renaming, so the Delete further down acts on
    // b.wav.
    EXPECT_TRUE(file.Rename(folder.File("b.wav")));
    EXPECT_EQ(file.Filename(), folder.File("b.wav"));
    EXPECT_FALSE(CAudioFile::Exists(folder.File("a.wav")));
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(CAudioFile::Exists(folder.File("b.wav")));
    // An empty path is answered with false by Exists and Delete alike.
    EXPECT_FALSE(CAudioFile::Delete(CString()));
}

TEST(AudioFile, MetadataWithoutNameTypeOrTimeStampIsKept) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile file;
    // The comment is the sole metadata here. It must be enough to have the metadata list written,
    // even though name, type and time stamp are all empty.
    file.SetMetaComment(L"only a comment");
    Record(file, folder.File("comment.wav"), std::vector<char>(8, 0));
    CAudioFile back;
    ASSERT_TRUE(back.OpenGetInfos(folder.File("comment.wav"), 0));
    EXPECT_EQ(back.Comment(), CString(L"only a comment"));
}

TEST(AudioFile, FieldsOverTheirLimitsAreCutWithoutReadingPast) {
    platform::testing::TempFolder folder("sondrel");
    RunScript("make_fixtures.py", {folder.Path().string()});
    CAudioFile file;
    ASSERT_TRUE(file.OpenForPlayback(folder.File("limits.wav"), 0));
    // A "fmt " of 48 bytes: its first 40 count.
    EXPECT_EQ(file.NumChannels(), 1);
    EXPECT_EQ(file.Abtastrate(), 8000u);
    // A unit record of 20 bytes: its first 16 are the unit, the record goes on after all 20.
    ASSERT_EQ(file.NumChannelProps(), 1u);
    EXPECT_EQ(file.ChannelName(0), CString(L"AB"));
    EXPECT_EQ(file.ChannelUnit(0).unit(), 13u);
    EXPECT_EQ(file.ChannelAppSigId(0), 3);
    ASSERT_EQ(file.AppSigInfoList().size(), 1u);
    // The texts in the fixture are longer than their fields and come back cut to 499 and 519
    // characters. The reader must still move on by the stored length, which the attribute behind
    // the name shows: it reads 3 only from the right place.
    EXPECT_EQ(file.AppSigInfoList().front()->m_name.GetLength(), 499);
    EXPECT_EQ(file.AppSigInfoList().front()->m_attr[2], 3);
    ASSERT_EQ(file.NumCanDecoderInfos(), 1u);
    EXPECT_EQ(file.CanDecoderInfo(0)->m_text1.GetLength(), 519);
    EXPECT_EQ(file.CueModeName(2), CString(L"abc"));
}

namespace {

// The write calls the process has made so far, as the kernel counts them.
long WriteCallsSoFar() {
    // Linux lists its counters per process as pairs of name and value; "syscw:" is the number of
    // write calls. The count covers the whole process, so just the difference of two readings
    // means anything. -1 says that the counter was not found.
    std::ifstream in("/proc/self/io");
    for (std::string name; in >> name;) {
        long value = 0;
        in >> value;
        if (name == "syscw:")
            return value;
    }
    return -1;
}

}  // namespace

TEST(RiffFile, SmallChunksArePatchedInTheBufferAndWrittenInFewCalls) {
    platform::testing::TempFolder folder("sondrel");
    CString const path = folder.File("many.riff");
    constexpr int kChunks = 3000;
    // Taken before the file is created, so that all writing of the file falls into the difference.
    long const before = WriteCallsSoFar();
    ASSERT_GE(before, 0);
    {
        AudioFile::CRiffFile riff;
        ASSERT_TRUE(riff.Create(path.GetString()));
        // The list stays open while its children are written; its size is not known until EndChunk
        // fills it in.
        AudioFile::RiffChunk list =
            riff.BeginChunk(AudioFile::MakeFourCC('L', 'I', 'S', 'T'), AudioFile::MakeFourCC('t', 'e', 's', 't'));
        // The bodies go through the lengths 0 to 4, so empty, odd and even chunks alternate.
        for (int i = 0; i < kChunks; ++i)
            ASSERT_TRUE(riff.WriteChunk(AudioFile::MakeFourCC('c', 'h', 'n', 'k'),
                                        std::vector<uint8_t>(size_t(i % 5), uint8_t(i))));
        ASSERT_TRUE(riff.EndChunk(list));
        ASSERT_TRUE(riff.Close());
    }
    // At least one call per chunk would be 3000. The limit of 50 leaves room for a few full
    // buffers and for other output of the process, but not for a seek and a write per size field.
    EXPECT_LT(WriteCallsSoFar() - before, 50);
    // Every size as written, every odd body padded.
    std::ifstream in(folder.Path() / "many.riff", std::ios::binary);
    std::vector<uint8_t> const bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GE(bytes.size(), 12u);
    // The outermost chunk is the list itself. Its size leaves out its own 8 bytes of id and
    // length.
    EXPECT_EQ(platform::le::GetU32(bytes.data() + 4), bytes.size() - 8);
    // The children begin after id, size and list type, 4 bytes each.
    size_t at = 12;
    int count = 0;
    for (; at + 8 <= bytes.size(); ++count) {
        uint32_t const size = platform::le::GetU32(bytes.data() + at + 4);
        EXPECT_EQ(size, uint32_t(count % 5)) << count;
        // 8 bytes of header, the body, and one more byte when the size is odd: a body of 3 takes
        // 12 bytes in all.
        at += 8 + size + (size & 1u);
    }
    EXPECT_EQ(count, kChunks);
    // Five chunks in a row take 8 + 10 + 10 + 12 + 12 = 52 bytes, so 3000 of them and the 12 bytes
    // in front make 31212. Ending exactly there shows that no byte is missing or left over.
    EXPECT_EQ(at, bytes.size());
}
