// Texts of durations, sample times and cue points against the Python version, the gear-shift
// parameter both ways, trimming, metadata copies, the transfer of samples with effects.
#include "SondrelTestSupport.h"

#include "audio/AudioFileHelper.h"

#include "platform/core/ByteOrder.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using AudioFile::CuePointInfo;
using sondrel_test::RunScript;
using sondrel_test::Utf8;

namespace {

// A file of `tenths` tenths of a second: 10 one-byte frames per second.
void HelperRecordLength(CAudioFile& file, CString const& path, unsigned tenths) {
    // One channel, 10 Hz and one byte per sample make each byte a tenth of a second, so long
    // durations need just small files: ten hours take 360000 bytes.
    file.SetWaveFormatInt(1, 10, 1);
    ASSERT_TRUE(file.OpenForRecord(path));
    ASSERT_TRUE(file.WriteFormatHeader());
    std::vector<char> const data(tenths, 0);
    file.Write(data.data(), data.size());
    // The length is taken from the finished file: Close completes it, and OpenGetInfos then reads
    // it back into the same object.
    file.Close(false);
    ASSERT_TRUE(file.OpenGetInfos(path, 0));
}

// A line break at the end of the text adds no empty entry, so the number of lines equals the
// number of answers. Empty lines in between are kept, which preserves the index of each answer.
std::vector<std::string> HelperLines(std::string const& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST(AudioFileHelper, DurationsAgreeWithThePythonVersion) {
    platform::testing::TempFolder folder("sondrel");
    // The values surround the places where the text may change its form: 100 seconds (999, 1000)
    // and one hour (35999, 36000). 109250 tenths are 3 h 2 min 5 s. The script receives
    // milliseconds, hence the factor 100.
    std::vector<unsigned> const tenths = {0, 5, 640, 999, 1000, 1234, 35999, 36000, 109250, 360000};
    std::vector<std::string> arguments = {"duration"};
    for (unsigned t : tenths)
        arguments.push_back(std::to_string(t * 100));
    std::vector<std::string> const expected = HelperLines(RunScript("helper_reference.py", arguments));
    // The lines are matched to the inputs by index, so a script that failed or wrote too little
    // must stop the test here, before expected[i] is read.
    ASSERT_EQ(expected.size(), tenths.size());
    for (size_t i = 0; i < tenths.size(); ++i) {
        CAudioFile file;
        // A file with an empty data chunk does not open, so the length 0 is recorded as one tenth
        // and then skipped. It stays in the list because the script also answers it and the
        // indices must agree.
        HelperRecordLength(file, folder.File("d.wav"), std::max(tenths[i], 1u));
        if (tenths[i] == 0)
            continue;
        CAudioFileHelper helper(&file);
        CString text;
        helper.FormatAudioDauer(text);
        EXPECT_EQ(Utf8(text), expected[i]) << tenths[i];
    }
}

TEST(AudioFileHelper, SampleTimesAgreeWithThePythonVersion) {
    // Limits at 100 seconds, two minutes and one hour are hit from both sides. 7384560 ms are 2 h
    // 3 min 4.56 s, and 90000000 ms are 25 hours, past a full day.
    std::vector<unsigned> const ms = {0,      999,    5678,    99990,   100000,  105000,  119999,
                                      120000, 125500, 3599999, 3600000, 7384560, 90000000};
    std::vector<std::string> arguments = {"sampletime"};
    for (unsigned t : ms)
        arguments.push_back(std::to_string(t));
    std::vector<std::string> const expected = HelperLines(RunScript("helper_reference.py", arguments));
    ASSERT_EQ(expected.size(), ms.size());
    CAudioFile file;
    // At 1000 Hz a sample number is also its time in milliseconds, so the list given to the script
    // can be passed on unchanged. The format alone is enough here, no file is opened.
    file.SetWaveFormatInt(1, 1000, 2);
    CAudioFileHelper helper(&file);
    for (size_t i = 0; i < ms.size(); ++i) {
        CString imprecise, precise;
        helper.FormatSampleTime(ms[i], imprecise, false);
        helper.FormatSampleTime(ms[i], precise, true);
        // The script puts both forms of a time on one line with a bar between them, so one
        // comparison covers the two.
        EXPECT_EQ(Utf8(imprecise) + "|" + Utf8(precise), expected[i]) << ms[i];
    }
}

TEST(AudioFileHelper, GearShiftParameterAgreesWithThePythonVersionBothWays) {
    std::istringstream in(RunScript("helper_reference.py", {"sgw"}));
    int action, startGear, startIp, endGear, endIp, expected;
    int rows = 0;
    // Each row holds the five fields and the number they must pack into. The loop ends at the
    // first text that is no number, so empty output would run no check at all; the row count at
    // the end catches that.
    while (in >> action >> startGear >> startIp >> endGear >> endIp >> expected) {
        int param = 0;
        // The last argument sets the direction: false packs the five fields into param, true
        // unpacks param into them. All arguments are references, so what is input one way is
        // output the other way.
        CAudioFileHelper::DecodeSgwEgwParameter(param, action, startGear, startIp, endGear, endIp, false);
        ASSERT_EQ(param, expected) << rows;
        // The outputs start at -5 so that one the decoder left alone shows up in the comparison.
        // ASSERT stops at the first bad row instead of reporting thousands.
        int a = -5, sg = -5, sip = -5, eg = -5, eip = -5;
        CAudioFileHelper::DecodeSgwEgwParameter(param, a, sg, sip, eg, eip, true);
        ASSERT_EQ(std::vector<int>({a, sg, sip, eg, eip}),
                  std::vector<int>({action, startGear, startIp, endGear, endIp}))
            << rows;
        ++rows;
    }
    EXPECT_EQ(rows, 128 * 15 * 4);
}

TEST(AudioFileHelper, GearShiftFieldKeepsFourteenBitsForAnIpParameterAbove5127) {
    // Gear 3 with IP parameter 5200: (200 << 7) | 3 = 0x6403, of which 14 bits (0x2403) are stored
    // in bits 1 to 14; bit 15 stays clear, so the start gear is still present. No end gear: bit 30.
    int param = 0;
    int action = 0, startGear = 3, startIp = 5200, endGear = -1, endIp = -1;
    CAudioFileHelper::DecodeSgwEgwParameter(param, action, startGear, startIp, endGear, endIp, false);
    // 0x2403 shifted up by one is 0x4806; bit 0 for action 0 makes it 0x4807, and bit 30 for the
    // missing end gear adds 0x40000000.
    EXPECT_EQ(unsigned(param), 0x40004807u);
    int a = -5, sg = -5, sip = -5, eg = -5, eip = -5;
    CAudioFileHelper::DecodeSgwEgwParameter(param, a, sg, sip, eg, eip, true);
    // On the way back 0x2403 splits into gear 3 in its low 7 bits and 72 above them, so 5200
    // returns as 5000 + 72 = 5072: the 128 that did not fit is lost. The round trip holds for IP
    // parameters up to 5127.
    EXPECT_EQ(std::vector<int>({a, sg, sip, eg, eip}), std::vector<int>({0, 3, 5072, -1, -1}));
}

TEST(AudioFileHelper, CueParameterTextsAndLabels) {
    CAudioFile file;
    file.SetWaveFormatInt(1, 1000, 2);
    // Mode 3 has a name and mode 4 has none, so the cases show both the named text and the
    // fall-back to the number.
    file.AddCueModeName(3, L"Zug");
    CAudioFileHelper helper(&file);
    // Each case gives the verbose parameter text, the full label and the brief label. For the gear
    // shifts, (3 << 1) | (2 << 8) | (4 << 16) means start gear 3 with 5000 + 2 and end gear 4 with
    // 5000 + 0; bit 0 is clear, which reads as EGW. In 0x40008001 bit 0 is set for SGW, and bits
    // 15 and 30 mark both gears as missing.
    struct Case {
        CuePointInfo cue;
        wchar_t const* verbose;
        wchar_t const* label;
        wchar_t const* brief;
    } const cases[] = {
        {{0, 1, 3}, L"Zug  (#3)", L"Mode: Zug", L"Zug"},
        {{0, 1, 4}, L"4", L"Mode: 4", L"Mode: 4"},
        {{0, 2, 1}, L"On (1)", L"Measure On", L"On"},
        {{0, 2, 7}, L"7", L"Measure: 7", L"Measure: 7"},
        {{0, 4, int(0x40008001u)}, L"SGW (-N-) -> (-N-)", L"SGW (Nil) -> (Nil)", L"SGW (Nil) -> (Nil)"},
        {{0, 4, (3 << 1) | (2 << 8) | (4 << 16)},
         L"EGW 3 <5002> -> 4 <5000>",
         L"EGW 3 <5002> -> 4 <5000>",
         L"EGW 3 <5002> -> 4 <5000>"},
        {{0, 5, 2500}, L" 2.50s (2500)", L"Cut mark ( 2.50s)", L"\u00B6  2.50s"},
        {{0, 3, 9}, L"9", L"Ratio/Diff: 9", L"Ratio/Diff: 9"},
    };
    for (Case const& c : cases) {
        wchar_t buffer[64];
        helper.FormatParameterText(&c.cue, buffer, 64, true);
        EXPECT_STREQ(buffer, c.verbose);
        CString label;
        // One CString serves both calls, so each must replace the earlier text and not append to
        // it.
        helper.FormatCuePointLabel(c.cue, label, false);
        EXPECT_EQ(Utf8(label), Utf8(c.label));
        helper.FormatCuePointLabel(c.cue, label, true);
        EXPECT_EQ(Utf8(label), Utf8(c.brief));
    }
    wchar_t buffer[64];
    CuePointInfo const mode{0, 1, 3};
    // Without the verbose flag the name stands alone, without the mode number behind it.
    helper.FormatParameterText(&mode, buffer, 64, false);
    EXPECT_STREQ(buffer, L"Zug");
}

TEST(AudioFileHelper, SampleTimePositionsWithSeparators) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile shortFile;
    shortFile.SetWaveFormatInt(1, 1000, 2);
    CAudioFileHelper helper(&shortFile);
    CString text;
    // 1234567 samples at 1000 Hz are 1234.567 s and print as 1234.56: the hundredths are cut, not
    // rounded. The flag adds the sample number in brackets, grouped with the first separator,
    // while the second one is the decimal sign. The bytes E2 80 88 are a narrow blank, U+2008, in
    // front of the unit.
    helper.FormatSampleTimePos(1234567, text, true, L",", L".");
    EXPECT_EQ(Utf8(text), "1234.56\xE2\x80\x88s \t[1,234,567]");
    helper.FormatSampleTimePos(1234, text, true, L",", L".");
    EXPECT_EQ(Utf8(text), "1.23\xE2\x80\x88s \t[1,234]");
    helper.FormatSampleTimePos(12, text, false, L",", L".");
    EXPECT_EQ(Utf8(text), "0.01\xE2\x80\x88s");

    CAudioFile longFile;
    // 40000 tenths make a file of 4000 seconds, more than an hour.
    HelperRecordLength(longFile, folder.File("long.wav"), 40000);
    // The helper now takes rate and length from the long file, and the form of the text changes
    // with it: 123.4 s appear as 2:03,40, although the larger 1234 s above stayed in plain
    // seconds. 37000 samples at 10 Hz are 3700 s, written 1:1:40 with the minutes not padded.
    helper.AttachAudioFile(&longFile);
    helper.FormatSampleTimePos(1234, text, false, L".", L",");
    EXPECT_EQ(Utf8(text), "2:03,40");
    helper.FormatSampleTimePos(37000, text, false, L".", L",");
    EXPECT_EQ(Utf8(text), "1:1:40,00");
}

TEST(AudioFileHelper, ChannelLayoutTexts) {
    // A fresh file already has a format, stereo with 16 bits, so the helper can describe it before
    // anything is set.
    CAudioFile file;
    CAudioFileHelper helper(&file);
    CString text;
    helper.FormatAudioKanaele(text);
    EXPECT_EQ(Utf8(text), "Stereo, 16 Bit short int");
    file.SetWaveFormatFloat(8, 51200);
    helper.FormatAudioKanaele(text);
    EXPECT_EQ(Utf8(text), "8 channel, 32 Bit IEEE Float");
    file.SetWaveFormatInt(1, 8000, 3);
    helper.FormatAudioKanaele(text);
    EXPECT_EQ(Utf8(text), "Mono, 24 Bit");
}

TEST(AudioFileHelper, TrimmingKeepsTheRangeOrEmptiesTheList) {
    CAudioFile file;
    // The cue points go in unsorted and with a double at 30. The limits of the trim are given the
    // wrong way round, 60 before 30, and must work all the same. Both points on the limit 30 stay,
    // and the result is in order of sample.
    for (unsigned sample : {50u, 10u, 30u, 30u, 90u})
        file.AddCuePoint({sample, 1, int(sample)});
    CAudioFileHelper::TrimCuePoints(file, 60, 30);
    std::vector<unsigned> kept;
    for (CuePointInfo const* cue : file.CuePointList())
        kept.push_back(cue->m_sample);
    EXPECT_EQ(kept, (std::vector<unsigned>{30, 30, 50}));
    // No point lies between 100 and 200, so the list ends up empty instead of staying as it was.
    CAudioFileHelper::TrimCuePoints(file, 100, 200);
    EXPECT_FALSE(file.HasCuePoints());
}

TEST(AudioFileHelper, MetadataCopyByFlags) {
    CAudioFile source;
    source.SetMetaBasics(L"Type", L"Serial", L"Bench");
    source.SetMetaComment(L"c");
    source.SetMetaTimestamp(CString(L"2020-01-01.00:00:00"));
    source.SetMetaTimezone(-60);
    source.SetMetaBrenloCopyright();
    source.AddCuePoint({5, 2, 1});
    source.AddCueModeName(2, L"m");
    AudioFile::CAppSigInfo info;
    info.set(4, L"s", 0, 0, 0);
    source.AppSigInfoHinzufuegen(info);
    CAudioFile target;
    // The first copy carries the comment and, by its own flag, the serial. The type name and the
    // time stamp have to stay empty, which proves that the general flag does not bring them along.
    CAudioFileHelper::CopyMetadata(&target, &source, CAudioFileHelper::copyMetadata | CAudioFileHelper::copySerial);
    EXPECT_EQ(target.SerialNr(), CString(L"Serial"));
    EXPECT_TRUE(target.TypeName().IsEmpty());
    EXPECT_EQ(target.Comment(), CString(L"c"));
    EXPECT_TRUE(target.BrenloMetadata());
    EXPECT_TRUE(target.Timestamp().IsEmpty());
    // The second copy goes to the same target and adds what was left out: time stamp and time
    // zone, the cue point with its mode name, and the signal info.
    CAudioFileHelper::CopyMetadata(&target, &source,
                                   CAudioFileHelper::copyMetadata | CAudioFileHelper::copyTimestamp |
                                       CAudioFileHelper::copyChannelProps | CAudioFileHelper::copyCuePoints);
    EXPECT_EQ(target.Timestamp(), source.Timestamp());
    EXPECT_EQ(target.TimezoneInfo(), -60);
    EXPECT_EQ(target.CuePointList().size(), 1u);
    EXPECT_EQ(target.CueModeName(2), CString(L"m"));
    EXPECT_NE(target.AppSigInfoFinden(4), nullptr);
}

TEST(AudioFileHelper, EffectsInTheirOrder) {
    AudioFile::CAudioEffectsInfo effects;
    EXPECT_TRUE(effects.IsNop());
    effects.Set(2.0f, 0.5f, 3.0f, 1.5f, true);
    EXPECT_FALSE(effects.IsNop());
    // Three frames of two channels; the call treats the channel the pointer starts at and steps
    // over the other. Frame 0 gives (0 + 0.5) * 2 = 1, which is under 1.5 and becomes 0; frame 1
    // gives -1 and also becomes 0; frame 2 gives -17, is clipped to -3 and rectified to 3. The 9
    // of the second channel must not change.
    float values[] = {0.0f, 9.0f, -1.0f, 99.0f, -9.0f, 99.0f};
    effects.ApplyEffects(values, 3, 2, 1.0f);
    // (x + 0.5) * 2, clipped to 3, centre-clipped below 1.5, rectified.
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_EQ(values[2], 0.0f);
    EXPECT_EQ(values[4], 3.0f);
    EXPECT_EQ(values[1], 9.0f);
    effects.Reset();
    EXPECT_TRUE(effects.IsNop());
}

TEST(AudioFileHelper, TransferConvertsKeepsAndAddsChannels) {
    platform::testing::TempFolder folder("sondrel");
    CAudioFile source;
    source.SetWaveFormatInt(2, 8000, 2);
    ASSERT_TRUE(source.OpenForRecord(folder.File("in.wav")));
    ASSERT_TRUE(source.WriteFormatHeader());
    std::vector<char> samples;
    // The left channel counts the frames and the right one stays at -32767. The two bytes of a
    // sample are written low byte first, as WAV stores them.
    for (int f = 0; f < 1000; ++f)
        for (int16_t v : {int16_t(f), int16_t(-32767)}) {
            samples.push_back(char(v & 0xFF));
            samples.push_back(char((v >> 8) & 0xFF));
        }
    source.Write(samples.data(), samples.size());
    source.Close(false);
    ASSERT_TRUE(source.OpenForPlayback(folder.File("in.wav"), 0));

    CAudioFile target;
    target.SetWaveFormatInt(2, 8000, 2);
    // The added channel copies source channel 0, then channel 1 is deleted. What remains is
    // channel 0 twice, so the constant -32767 must not turn up in the output.
    target.AddChannel(0);
    target.DeleteChannel(1, true);
    ASSERT_TRUE(target.OpenForRecord(folder.File("out.wav")));
    CAudioFileHelper helper(&target);
    // There is one entry per channel including the deleted one, so the added channel is index 2
    // although it becomes the second channel in the file. Its entry doubles the samples.
    AudioFile::CAudioEffectsInfo effects[3];
    effects[2].Set(2.0f, 0.0f, 0.0f, 0.0f, false);
    // The source holds 4000 bytes and the buffers 1000, so the transfer has to run in several
    // rounds without a break in the samples.
    std::vector<char> in(1000), out(1000);
    ASSERT_TRUE(helper.TransferWaveData(&source, out.data(), in.data(), 1000, effects, nullptr));
    target.Close(false);

    CAudioFile back;
    ASSERT_TRUE(back.OpenForPlayback(folder.File("out.wav"), 0));
    // The target was set to 16-bit integers, but the transfer writes floats. Frame 500 therefore
    // reads as 500 / 32767 in the first channel and twice that in the added one.
    EXPECT_TRUE(back.IsFloatFormat());
    ASSERT_EQ(back.NumChannels(), 2);
    EXPECT_EQ(back.ChannelProps(0).m_dataType, 2);
    std::vector<float> frames(2000);
    ASSERT_EQ(back.ReadSC(frames.data(), 1000), 1000);
    EXPECT_FLOAT_EQ(frames[2 * 500], 500.0f / 32767.0f);
    EXPECT_FLOAT_EQ(frames[2 * 500 + 1], 2.0f * 500.0f / 32767.0f);
    // Buffers of 4 bytes hold less than one target frame of two floats, which takes 8. The call
    // answers false.
    EXPECT_FALSE(helper.TransferWaveData(&source, out.data(), in.data(), 4, effects, nullptr));
}

TEST(AudioFileHelper, ResultNames) {
    CAudioFile file;
    file.SetMetaOrigResult(L"Gut", 1);
    CAudioFileHelper helper(&file);
    std::map<int, CString> names;
    helper.FillResultNameMap(names);
    // Result 1 takes the name stored in the file, the others keep their fixed names. The index
    // operator creates an empty text for a missing key, so a missing entry fails the comparison.
    EXPECT_EQ(names[-1], CString(L"---"));
    EXPECT_EQ(names[0], CString(L"nOK (0)"));
    EXPECT_EQ(names[1], CString(L"Gut (1)"));
    EXPECT_EQ(names[3], CString(L"Sys.Err. (3)"));
    // A filter for the file dialog is a row of text and pattern pairs divided by bars, with two
    // bars at the end.
    EXPECT_EQ(CAudioFileHelper::WaveFileFilePattern(), CString(L"Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||"));
}
