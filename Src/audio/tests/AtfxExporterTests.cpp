// The ATFX description of saved wave recordings: files of the landed writer exported through
// CAudioFile::GenerateAtfxFile, checked by xmllint and the independent checker, their samples
// read through the description by a Python reader (wave, struct, numpy) and compared with the
// wave player's values; CAN frame files written and read back with Python struct; bad input.
#include "AtfxTestSupport.h"
#include "SondrelTestSupport.h"

#include "audio/AudioFile.h"
#include "audio/WavPlayer.h"
#include "audio/atfx/AudiofileAtfxExporter.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using atfx_test::AtfxFile;
using atfx_test::AtfxPath;
using atfx_test::ChannelSetup;
using atfx_test::CheckFile;
using atfx_test::Generate;
using atfx_test::Record;
using atfx_test::Value;
using sondrel_test::HasLine;
using sondrel_test::RunScript;
using sondrel_test::Utf8;

namespace {

// Takes the file as raw doubles in the machine's own byte order. A missing file gives an empty
// vector and an incomplete value at the end is dropped, so callers check the count.
std::vector<double> ReadDoubles(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<double> out;
    for (double value = 0; in.read(reinterpret_cast<char*>(&value), sizeof value);)
        out.push_back(value);
    return out;
}

// The factor expected as third generation parameter. The product is formed in single precision
// before the division: scale 2 and calibration 0.5 give 1, scale 0.5 and calibration 0.3 give
// about 6.667. A zero scale or a zero product gives 1 instead of a division by zero.
double ExpectedCalibration(ChannelSetup const& c) {
    float const product = c.scale * c.calibration;
    return c.scale == 0.0f || product == 0.0f ? 1.0 : 1.0 / double(product);
}

std::string Number(double value) {
    char text[40];
    // 17 significant digits are enough for a double to survive the way through text unchanged.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The first count entries of the pool, so count may be at most 7. Scale and calibration differ
// between the entries, and one has scale 0, so that mixed-up channels or factors show in the
// values.
std::vector<ChannelSetup> Channels(unsigned count) {
    static ChannelSetup const kPool[] = {
        {L"Mikrofon", L"Pa", 1.0f, 1.0f, 2}, {L"Spannung", L"V", 2.0f, 0.5f, 0},   {L"Sensor mV", L"mV", 0.5f, 0.3f, 2},
        {L"Tacho", L"rpm", 1.0f, 1.0f, 1},   {L"Beschl", L"m/s^2", 0.0f, 4.0f, 2}, {L"Kraft", L"N", 1.5f, 2.0f, 0},
        {L"Weg", L"m", 3.0f, 0.125f, 2},
    };
    std::vector<ChannelSetup> out(kPool, kPool + count);
    if (count < 4)
        for (auto& c : out)
            c.kind &= ~1;
    return out;
}

}  // namespace

TEST(AtfxExporter, SamplesReadThroughTheDescriptionEqualTheSamplesWritten) {
    struct Case {
        char const* kind;
        unsigned channels;
    };
    // With 7 channels the set includes one whose kind has bit 0 set, which sits between the others
    // in each frame and must not shift them.
    Case const cases[] = {{"int16", 1}, {"int16", 2}, {"int16", 7}, {"int32", 1}, {"int32", 2},
                          {"int32", 7}, {"float", 1}, {"float", 2}, {"float", 7}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.channels);
        platform::testing::TempFolder folder("atfx");
        std::vector<ChannelSetup> const channels = Channels(c.channels);
        unsigned const frames = 1200;
        CString const wav = Record(folder, L"rec.wav", c.kind, channels, frames);
        ASSERT_TRUE(Generate(wav));
        std::string const report = CheckFile(AtfxPath(wav));
        ASSERT_TRUE(HasLine(report, "ok")) << report;

        // The script gets the description, the file for the values it reads, and then one argument
        // per channel in the form name=index:calibration.
        std::vector<std::string> arguments = {Utf8(AtfxPath(wav)), (folder.Path() / "values.f64").string()};
        std::vector<unsigned> normal;
        // Channels with bit 0 set in their kind are left out of the sample comparison. normal
        // keeps the original channel index of the others, which is needed again for the
        // interleaved player values.
        for (unsigned i = 0; i < c.channels; ++i)
            if ((channels[i].kind & 1) == 0) {
                normal.push_back(i);
                arguments.push_back(Utf8(channels[i].name) + "=" + std::to_string(i) + ":" +
                                    Number(ExpectedCalibration(channels[i])));
            }
        int code = 0;
        std::string const read = RunScript("atfx_samples.py", arguments, &code);
        ASSERT_EQ(code, 0) << read;
        for (unsigned i : normal)
            EXPECT_TRUE(HasLine(read, "column " + Utf8(channels[i].name) + " ok " + std::to_string(frames))) << read;

        // The wave player's values of the same file: the same within its own 16-bit factor.
        std::vector<double> const values = ReadDoubles(folder.Path() / "values.f64");
        // Guards the indexing below: the script's file must hold a full column of frames for each
        // compared channel.
        ASSERT_EQ(values.size(), normal.size() * frames);
        CAudioFile file;
        ASSERT_TRUE(file.OpenForPlayback(wav, 0));
        std::vector<char> bytes(size_t(frames) * c.channels * file.BytesPerSample());
        ASSERT_EQ(file.Read(bytes.data(), unsigned(bytes.size())), int(bytes.size()));
        std::vector<uint32_t> converted(size_t(frames) * c.channels);
        CWavPlayerModuleT::ConvertBlock(file, bytes.data(), frames, false, converted.data());
        // The 16-bit player values may differ from the described ones by the ratio of 32768 to
        // 32767, which is a relative 1/32767. For the other formats only single precision rounding
        // is allowed, a few units of 1.2e-7.
        double const relative = std::string(c.kind) == "int16" ? 1.0 / 32767.0 + 1e-6 : 3e-7;
        for (size_t k = 0; k < normal.size(); ++k)
            for (unsigned f = 0; f < frames; ++f) {
                float player = 0.0f;
                // The converted words carry the bits of a float, hence the copy instead of a
                // numeric conversion. They are interleaved by frame: with 7 channels, channel 5 of
                // frame 2 is at 2 * 7 + 5 = 19.
                std::memcpy(&player, &converted[size_t(f) * c.channels + normal[k]], 4);
                // The script's values lie column after column, so the second compared channel
                // begins at index 1200.
                double const ours = values[k * frames + f];
                // The small absolute term keeps the tolerance above zero where the expected value
                // is 0.
                ASSERT_NEAR(double(player), ours, std::abs(ours) * relative + 1e-12)
                    << "channel " << normal[k] << " frame " << f;
            }
    }
}

// Pins the exact texts of one small file whose header length is known, so that each offset and
// stride can be worked out by hand.
TEST(AtfxExporter, StereoInt16DescribesOffsetsAndStrides) {
    platform::testing::TempFolder folder("atfx");
    // A plain 44-byte header, as Python's wave module writes it.
    std::string output;
    // 400 bytes of samples at 2 channels of 2 bytes make 100 frames.
    ASSERT_EQ(platform::testing::RunPythonScript("import sys, wave\n"
                                                 "w = wave.open(sys.argv[1], 'wb')\n"
                                                 "w.setnchannels(2); w.setsampwidth(2); w.setframerate(48000)\n"
                                                 "w.writeframes(bytes(range(200)) * 2)\n"
                                                 "w.close()\n",
                                                 {(folder.Path() / "m1.wav").string()}, output),
              0)
        << output;
    CString const wav = folder.File("m1.wav");
    {
        CAudioFile file;
        ASSERT_TRUE(file.OpenForPlayback(wav, 0));
        // The offsets expected below build on this header length and frame count, so a different
        // file stops the test here.
        ASSERT_EQ(file.DataStartPos(), 44);
        ASSERT_EQ(file.NumSamplesPerChannel(), 100u);
    }
    ASSERT_TRUE(Generate(wav));
    ASSERT_TRUE(std::filesystem::exists(folder.Path() / "m1.atfx"));
    AtfxFile file(folder.File("m1.atfx"));
    EXPECT_EQ(file.Files(), (std::vector<std::pair<CString, CString>>{{L"filename_1", L"m1.wav"}}));
    // Empty bench and subject texts.
    EXPECT_EQ(Value(file.Instances(L"prj")[0], L"iname"), CString(L"Brenlo-Asam"));
    for (wchar_t const* element : {L"tstser", L"mea", L"dts"})
        EXPECT_EQ(Value(file.Instances(element)[0], L"iname"), CString(L"FullRun"));
    EXPECT_EQ(Value(file.Instances(L"dts")[0], L"mime_type"), CString(L"application/x-asam.aomeasurement.streamed"));

    auto const columns = file.Instances(L"lc");
    // One time column and one column per channel, with the time column first; hence left and right
    // are at 1 and 2.
    ASSERT_EQ(columns.size(), 3u);
    CXmlNode* left = columns[1];
    CXmlNode* right = columns[2];
    EXPECT_EQ(Value(atfx_test::Child(atfx_test::Child(left, L"values"), L"component"), L"valoffsets"), CString(L"0"));
    CXmlNode* component = atfx_test::Child(atfx_test::Child(right, L"values"), L"component");
    EXPECT_EQ(Value(component, L"datatype"), CString(L"A_INT16"));
    EXPECT_EQ(Value(component, L"length"), CString(L"100"));
    // Frame f of the right channel lies at 44 + 4 * f + 2. The last one, f = 99, is at 442, the
    // final two bytes of a 444-byte file. Both channels share start and stride and differ only in
    // the value offset.
    EXPECT_EQ(Value(component, L"inioffset"), CString(L"44"));
    EXPECT_EQ(Value(component, L"blocksize"), CString(L"4"));
    EXPECT_EQ(Value(component, L"valperblock"), CString(L"1"));
    EXPECT_EQ(Value(component, L"valoffsets"), CString(L"2"));
    // Offset, factor and calibration: the factor is 1/32768, which brings 16-bit samples to full
    // scale 1. The blank after the last number belongs to the text.
    EXPECT_EQ(Value(right, L"generation_parameters"), CString(L"0 3.0517578125e-05 1 "));
    EXPECT_EQ(Value(right, L"raw_datatype"), CString(L"DT_SHORT"));
    EXPECT_EQ(Value(right, L"sequence_representation"), CString(L"raw_linear_calibrated"));
    EXPECT_EQ(Value(right, L"axistype"), CString(L"Yaxis"));
    // The quantity is a float although its samples are stored as 16-bit integers: the type
    // describes the calibrated values, not the raw ones.
    EXPECT_EQ(Value(file.Instances(L"meq")[2], L"aodt"), CString(L"DT_FLOAT"));

    CXmlNode* time = file.Find(L"lc", L"time");
    ASSERT_NE(time, nullptr);
    // Start and step of the time axis, the step being 1/48000 s written with 18 significant
    // digits.
    EXPECT_EQ(Value(time, L"generation_parameters"), CString(L"0 2.08333333333333326e-05 "));
    EXPECT_EQ(Value(time, L"values"), CString(L"0 2.08333333333333326e-05 "));
    EXPECT_EQ(Value(time, L"independent"), CString(L"1"));
    EXPECT_EQ(Value(time, L"sequence_representation"), CString(L"implicit_linear"));
    auto const matrices = file.Instances(L"sm");
    ASSERT_EQ(matrices.size(), 1u);
    EXPECT_EQ(Value(matrices[0], L"iname"), CString(L"muxstream"));
    EXPECT_EQ(Value(matrices[0], L"number_of_rows"), CString(L"100"));
    EXPECT_EQ(atfx_test::Ids(Value(matrices[0], L"lc_iid")).size(), 3u);
    EXPECT_EQ(file.Instances(L"par").size(), 9u);
    EXPECT_EQ(Value(file.Find(L"par", L"sensor manufacturer"), L"pval"), CString(L"Metra Messtechnik"));
}

// Covers both ways to a factor of 1 by zero, a zero scale and a zero calibration, beside a product
// of exactly 1 and one that single precision rounds.
TEST(AtfxExporter, CalibrationAndMimeTypeFollowTheChannelProperties) {
    platform::testing::TempFolder folder("atfx");
    CString const wav = Record(folder, L"cal.wav", "int16",
                               {{L"scale 0", L"Pa", 0.0f, 3.0f, 2},
                                {L"scale 2 calibration 0.5", L"V", 2.0f, 0.5f, 0},
                                {L"scale 0.5 calibration 0.3", L"V", 0.5f, 0.3f, 0},
                                {L"calibration 0", L"V", 2.0f, 0.0f, 0}},
                               10);
    ASSERT_TRUE(Generate(wav));
    AtfxFile file(AtfxPath(wav));
    struct Case {
        wchar_t const* name;
        double p3;
    };
    // The product in single precision: 0.5f * 0.3f is 0.150000006f.
    Case const cases[] = {{L"scale 0", 1.0},
                          {L"scale 2 calibration 0.5", 1.0},
                          {L"scale 0.5 calibration 0.3", 1.0 / double(0.150000006f)},
                          {L"calibration 0", 1.0}};
    for (Case const& c : cases) {
        std::istringstream parameters(Utf8(Value(file.Find(L"lc", c.name), L"generation_parameters")));
        // The start values differ from the expected ones, so a missing or short parameter list
        // fails instead of passing unread; p3 starts at 0, which no case expects.
        double p1 = -1, p2 = 0, p3 = 0;
        parameters >> p1 >> p2 >> p3;
        EXPECT_EQ(p3, c.p3) << Utf8(c.name);
    }
    CAudioFile source;
    ASSERT_TRUE(source.OpenForPlayback(wav, 0));
    // The header length of a recorded file is not fixed here, so the expected offset is asked from
    // the file itself.
    EXPECT_EQ(
        Value(atfx_test::Child(atfx_test::Child(file.Find(L"lc", L"scale 0"), L"values"), L"component"), L"inioffset"),
        CString(std::to_wstring(source.DataStartPos()).c_str()));
    // The first channel has kind 2 and gets the nondynamic type; the last has kind 0 and gets an
    // empty one.
    EXPECT_EQ(Value(file.Find(L"meq", L"scale 0"), L"mime_type"),
              CString(L"application/x-asam.aomeasurement.streamed.nondynamic"));
    EXPECT_EQ(Value(file.Find(L"meq", L"calibration 0"), L"mime_type"), CString());
}

// Only an empty text is replaced by the default name. A single blank counts as a name and is kept.
TEST(AtfxExporter, ConstructorTextsBecomeTheNames) {
    CAudiofileAtfxExporter const blank(L" ", L"");
    EXPECT_EQ(blank.projectName, CString(L" "));
    EXPECT_EQ(blank.testName, CString(L"FullRun"));
    CAudiofileAtfxExporter const named(L"", L"Zug");
    EXPECT_EQ(named.projectName, CString(L"Brenlo-Asam"));
    EXPECT_EQ(named.testName, CString(L"Zug"));
}

TEST(AtfxExporter, SampleFormatsGiveTheirTypesAndFactors) {
    // Each format has to agree in three places: the raw type of the column, the type of the
    // component in the external file, and the factor.
    struct Case {
        char const* kind;
        wchar_t const* rawType;
        wchar_t const* componentType;
        double factor;
    };
    // 32-bit integers with +2^-31: the audio side's own sign.
    Case const cases[] = {{"int16", L"DT_SHORT", L"A_INT16", 0x1p-15},
                          {"int32", L"DT_LONG", L"A_INT32", 0x1p-31},
                          {"float", L"DT_FLOAT", L"A_FLOAT32", 1.0}};
    for (Case const& c : cases) {
        platform::testing::TempFolder folder("atfx");
        CString const wav = Record(folder, L"f.wav", c.kind, {{L"k", L"V", 1.0f, 1.0f, 0}}, 10);
        ASSERT_TRUE(Generate(wav));
        AtfxFile file(AtfxPath(wav));
        CXmlNode* column = file.Find(L"lc", L"k");
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(Value(column, L"raw_datatype"), CString(c.rawType));
        EXPECT_EQ(Value(atfx_test::Child(atfx_test::Child(column, L"values"), L"component"), L"datatype"),
                  CString(c.componentType));
        std::istringstream parameters(Utf8(Value(column, L"generation_parameters")));
        // p1 starts at -1 because 0 is expected: an unread parameter would otherwise look right.
        double p1 = -1, p2 = 0, p3 = 0;
        parameters >> p1 >> p2 >> p3;
        EXPECT_EQ(p1, 0.0);
        // Exact equality is intended. The factors are powers of two, and 18 digits bring a double
        // back unchanged.
        EXPECT_EQ(p2, c.factor) << c.kind;
        EXPECT_EQ(p3, 1.0);
    }
}

TEST(AtfxExporter, UnitsNameTheirQuantitiesExactly) {
    struct Case {
        wchar_t const* unit;
        wchar_t const* quantity;
    };
    // The lookup compares whole texts: lower-case hz and Hz with a blank behind it are both
    // unknown. Both spellings of the square lead to acceleration, and a prefixed unit such as mV
    // is not found.
    Case const cases[] = {
        {L"m/s^2", L"acceleration"},
        {L"m/s\u00B2", L"acceleration"},
        {L"V", L"voltage"},
        {L"mV", L"unknown"},
        {L"Upm", L"RPM"},
        {L"kg", L"unknown"},
        {L"\u00B0C", L"temperature"},
        {L"Rad", L"angle"},
        {L"hz", L"unknown"},
        {L"Hz ", L"unknown"},
        {L"", L"unknown"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CAudiofileAtfxExporter::QuantityNameForUnit(c.unit), CString(c.quantity)) << Utf8(c.unit);
}

TEST(AtfxExporter, ChannelUnitsLinkTheirQuantityAndOnlyAUnitTheCatalogueHolds) {
    struct Case {
        wchar_t const* unit;
        wchar_t const* quantity;       // empty: no quantity link
        wchar_t const* catalogueUnit;  // empty: no unit link
    };
    // The links of a channel go further than the plain name lookup: mV leads to voltage here,
    // while QuantityNameForUnit answers unknown for it. A prefixed unit still gets no unit link,
    // since mV must not be described as V. Upm is linked to the catalogue's rpm.
    Case const cases[] = {
        {L"Pa", L"pressure", L"Pa"}, {L"m/s^2", L"acceleration", L""}, {L"mV", L"voltage", L""},
        {L"Upm", L"RPM", L"rpm"},    {L"kPa", L"pressure", L""},
    };
    std::vector<ChannelSetup> channels;
    for (Case const& c : cases)
        channels.push_back({c.unit, c.unit, 1.0f, 1.0f, 0});
    platform::testing::TempFolder folder("atfx");
    CString const wav = Record(folder, L"u.wav", "int16", channels, 10);
    ASSERT_TRUE(Generate(wav));
    std::string const report = CheckFile(AtfxPath(wav));
    EXPECT_TRUE(HasLine(report, "ok")) << report;
    AtfxFile file(AtfxPath(wav));
    for (Case const& c : cases) {
        SCOPED_TRACE(Utf8(c.unit));
        CXmlNode* quantity = file.Find(L"meq", c.unit);
        ASSERT_NE(quantity, nullptr);
        // The same element name holds the link in a measured quantity and the own id in a quantity
        // instance, so the two texts are matched to get from the link to the name.
        CString const quantityId = Value(quantity, L"quantity_iid");
        CString quantityName;
        for (CXmlNode* q : file.Instances(L"quantity"))
            if (Value(q, L"quantity_iid") == quantityId)
                quantityName = Value(q, L"iname");
        EXPECT_EQ(quantityName, CString(c.quantity));
        CString const unitId = Value(quantity, L"unt_iid");
        // Stays empty when no unit instance carries the id, which is what the cases with an empty
        // catalogue unit expect.
        CString unitName;
        for (CXmlNode* u : file.Instances(L"unt"))
            if (Value(u, L"unt_iid") == unitId)
                unitName = Value(u, L"iname");
        EXPECT_EQ(unitName, CString(c.catalogueUnit));
    }
}

TEST(AtfxExporter, MeasurementSpansTheWholeSecondsFromTheTimeStamp) {
    platform::testing::TempFolder folder("atfx");
    CString const wav =
        Record(folder, L"span.wav", "int16", {{L"k", L"V", 1.0f, 1.0f, 0}}, 10900, 1000, L" ", L"Zug,Schub");
    ASSERT_TRUE(Generate(wav));
    AtfxFile file(AtfxPath(wav));
    CXmlNode* dataSet = file.Instances(L"dts")[0];
    EXPECT_EQ(Value(dataSet, L"measbegin"), CString(L"20160305120000"));
    EXPECT_EQ(Value(dataSet, L"measend"), CString(L"20160305120010"));
    EXPECT_EQ(Value(dataSet, L"iname"), CString(L"Zug,Schub"));
}

// Exports samples and frames of two buses together, then checks the result three ways: the
// structure by the checker, the frames by reading them back through the description, and the names
// and order by hand.
TEST(AtfxExporter, CanFrameFilesAreDescribedPerBusAndReadBack) {
    platform::testing::TempFolder folder("atfx");
    CString const wav = Record(folder, L"can.wav", "int16", {{L"k", L"V", 1.0f, 1.0f, 0}}, 10, 48000, L"B", L"T");
    int code = 0;
    CCanFrameBlockList const list = atfx_test::CanFrames(folder);
    ASSERT_EQ(list.blocks.size(), 2u);
    CAudioFile source;
    ASSERT_TRUE(source.OpenForPlayback(wav, 0));
    // The exporter is called directly because the frame list has to be handed to Export.
    CAudiofileAtfxExporter exporter(source.Testbench(), source.Subject());
    ASSERT_TRUE(exporter.Export(source, &list));
    std::string const report = CheckFile(AtfxPath(wav));
    EXPECT_TRUE(HasLine(report, "ok")) << report;
    std::string const back = RunScript("atfx_can.py", {"check", Utf8(AtfxPath(wav))}, &code);
    EXPECT_EQ(code, 0) << back;
    // Buses count from 0 in the frame list but from 1 in the description: bus 2 appears as CAN3
    // and as bus channel 3, bus 0 as CAN1.
    EXPECT_TRUE(HasLine(back, "bus 2 frames 5 ok")) << back;
    EXPECT_TRUE(HasLine(back, "bus 0 frames 3 ok")) << back;

    AtfxFile file(AtfxPath(wav));
    auto const dataSets = file.Instances(L"dts");
    // The wave measurement comes first, followed by one data set per bus in the order of the list,
    // not sorted by bus number.
    ASSERT_EQ(dataSets.size(), 3u);
    EXPECT_EQ(Value(dataSets[1], L"iname"), CString(L"T-CAN3"));
    EXPECT_EQ(Value(dataSets[2], L"iname"), CString(L"T-CAN1"));
    EXPECT_EQ(Value(dataSets[1], L"mime_type"), CString(L"application/x-asam.aomeasurement.bus.can"));
    // The bus measurement takes its end from the recording.
    EXPECT_EQ(Value(dataSets[2], L"measend"), Value(dataSets[0], L"measend"));
    std::vector<CString> buses;
    for (CXmlNode* parameter : file.Instances(L"par"))
        if (Value(parameter, L"iname") == L"bus channel")
            buses.push_back(Value(parameter, L"pval"));
    EXPECT_EQ(buses, (std::vector<CString>{L"3", L"1"}));
    // Both buses refer to the same frame file, which is listed once.
    EXPECT_EQ(file.Files(),
              (std::vector<std::pair<CString, CString>>{{L"filename_1", L"can.wav"}, {L"filename_2", L"frames.bin"}}));
    // Index 0 is the submatrix of the wave samples, so 1 is that of the first bus.
    CXmlNode* matrix = file.Instances(L"sm")[1];
    EXPECT_EQ(Value(matrix, L"iname"), CString(L"canblob"));
    EXPECT_EQ(Value(matrix, L"mime_type"), CString(L"application/x-asam.aosubmatrix.bus.can_dataframe"));
    CXmlNode* times = file.Find(L"lc", L"CAN_DataFrame.Time");
    // Frame times are read from the file, not computed from a start and a step, so the element
    // must be absent and not merely empty. The column is still the independent one.
    EXPECT_EQ(atfx_test::Child(times, L"generation_parameters"), nullptr);
    EXPECT_EQ(Value(times, L"independent"), CString(L"1"));
}

// A list without blocks acts like no list: neither a data set nor an entry for the frame file,
// which does not even exist in this folder.
TEST(AtfxExporter, AnEmptyCanListWritesNoCanMeasurement) {
    platform::testing::TempFolder folder("atfx");
    CString const wav = Record(folder, L"e.wav", "int16", {{L"k", L"V", 1.0f, 1.0f, 0}}, 10);
    CAudioFile source;
    ASSERT_TRUE(source.OpenForPlayback(wav, 0));
    CCanFrameBlockList const list(L"frames.bin");
    ASSERT_TRUE(CAudiofileAtfxExporter(L"", L"").Export(source, &list));
    AtfxFile file(AtfxPath(wav));
    EXPECT_EQ(file.Instances(L"dts").size(), 1u);
    EXPECT_EQ(file.Files().size(), 1u);
}

// Each refusal must give exactly one report line, return false and leave the disk as it was.
TEST(AtfxExporter, RefusedFilesGiveOneLineAndNoFile) {
    platform::testing::TempFolder folder("atfx");
    struct Case {
        char const* kind;
        wchar_t const* name;
        wchar_t const* fragment;
    };
    Case const cases[] = {{"int24", L"deep.wav", L"24-bit samples are not described"},
                          {"int16", L"self.atfx", L"own name ends in .atfx"}};
    for (Case const& c : cases) {
        CString const wav =
            Record(folder, c.name, c.kind, {{L"k", L"V", 1.0f, 1.0f, 0}, {L"l", L"V", 1.0f, 1.0f, 0}}, 10);
        // For the recording named .atfx the output would be the recording itself; an unchanged
        // size shows that it was not overwritten.
        std::uintmax_t const size = std::filesystem::file_size(platform::WideToUtf8(wav.GetString()));
        // A new collector in each round, so the count starts at 0 for every case.
        sondrel_test::Reports reports;
        EXPECT_FALSE(Generate(wav));
        ASSERT_EQ(reports.lines.size(), 1u);
        EXPECT_NE(reports.lines[0].find(c.fragment), std::wstring::npos) << Utf8(reports.lines[0].c_str());
        EXPECT_EQ(std::filesystem::file_size(platform::WideToUtf8(wav.GetString())), size);
    }
    // Only deep.atfx is checked: self.atfx exists anyway, as the recording.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "deep.atfx"));

    // One collector serves the rest of the test, so the counts add up: one line for the unnamed
    // file, two for the unopened ones and one for the frame block make the 4 expected at the end.
    sondrel_test::Reports reports;
    CAudioFile unnamed;
    EXPECT_FALSE(unnamed.GenerateAtfxFile());
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find(L"no name"), std::wstring::npos);
    // File objects the reader would not open: no sample rate (no time step), no channels (no
    // samples per channel).
    struct Unopened {
        char const* name;
        unsigned short channels;
        unsigned rate;
        wchar_t const* fragment;
    };
    Unopened const unopened[] = {{"still", 1, 0, L"no sample rate"}, {"empty", 0, 48000, L"no channels"}};
    // The format and name are set by hand, without opening a file, which brings the exporter to
    // its own checks of rate and channel count.
    for (Unopened const& c : unopened) {
        CAudioFile still;
        still.SetWaveFormatInt(c.channels, c.rate, 2);
        still.SetFilename(folder.File((std::string(c.name) + ".wav").c_str()));
        size_t const before = reports.lines.size();
        EXPECT_FALSE(CAudiofileAtfxExporter(L"", L"").Export(still, nullptr));
        ASSERT_EQ(reports.lines.size(), before + 1) << c.name;
        EXPECT_NE(reports.lines.back().find(c.fragment), std::wstring::npos) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / (std::string(c.name) + ".atfx")));
    }
    // A frame block the 32-bit fields cannot hold refuses the whole file, its samples included.
    CString const wav = Record(folder, L"big.wav", "int16", {{L"k", L"V", 1.0f, 1.0f, 0}}, 10);
    CAudioFile source;
    ASSERT_TRUE(source.OpenForPlayback(wav, 0));
    CCanFrameBlockList list(L"frames.bin");
    // 1u << 31 is 2147483648, one more than the largest signed 32-bit value.
    list.blocks.push_back(SCanFrameBlock{0, 1, 0, 8, 12, 1u << 31, 16});
    EXPECT_FALSE(CAudiofileAtfxExporter(L"", L"").Export(source, &list));
    ASSERT_EQ(reports.lines.size(), 4u);
    EXPECT_NE(reports.lines.back().find(L"CAN frame block is too large"), std::wstring::npos);
    // The samples alone could have been described, so the missing file shows that the refusal
    // covers the whole export.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "big.atfx"));
}

TEST(AtfxExporter, AFailedWriteIsReportedAndAnswered) {
    platform::testing::TempFolder folder("atfx");
    CString const wav = Record(folder, L"busy.wav", "int16", {{L"k", L"V", 1.0f, 1.0f, 0}}, 10);
    // A directory under the output's name makes the write fail for any user, the superuser
    // included.
    std::filesystem::create_directory(folder.Path() / "busy.atfx");
    sondrel_test::Reports reports;
    EXPECT_FALSE(Generate(wav));
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find(L"could not be written"), std::wstring::npos) << Utf8(reports.lines[0].c_str());
    // The first line break must also be the last character: the report is one complete line.
    EXPECT_EQ(reports.lines[0].find(L'\n'), reports.lines[0].size() - 1) << Utf8(reports.lines[0].c_str());
    // The failed export must not remove or replace what stood under that name.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "busy.atfx"));
}

TEST(AtfxExporter, AReadOnlyFolderIsReportedAndAnswered) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    platform::testing::TempFolder folder("atfx");
    std::filesystem::create_directory(folder.Path() / "ro");
    // The recording has to be written before the folder loses its write permission. Read and
    // search permission stay, so the recording can still be opened.
    CString const wav = Record(folder, L"ro/r.wav", "int16", {{L"k", L"V", 1.0f, 1.0f, 0}}, 10);
    std::filesystem::permissions(folder.Path() / "ro",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    sondrel_test::Reports reports;
    bool const written = Generate(wav);
    // Restored before the checks, so that the temporary folder can be deleted whatever they find.
    std::filesystem::permissions(folder.Path() / "ro", std::filesystem::perms::owner_all);
    EXPECT_FALSE(written);
    EXPECT_EQ(reports.lines.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "ro" / "r.atfx"));
}

TEST(AtfxExporter, NonAsciiPathsAndMarkupInNamesSurvive) {
    platform::testing::TempFolder folder("atfx");
    // The subfolder must exist before Record writes into it. Its name has a character outside
    // Latin-1, so a narrow one-byte path would not do.
    std::filesystem::create_directory(folder.Path() / u8"Pr\u00FCfstand \u20AC");
    // Holds each character with a meaning of its own in XML: both angle brackets, the ampersand
    // and both kinds of quotes.
    CString const name = L"Kanal <1> & \"2\" '3'";
    CString const wav = Record(folder, L"Pr\u00FCfstand \u20AC/Messung \u00E4.wav", "int16",
                               {{name.GetString(), L"V", 1.0f, 1.0f, 0}}, 10, 48000, L"Bench & <A>", L"\"Zug\"");
    ASSERT_TRUE(Generate(wav));
    CString const atfx = AtfxPath(wav);
    std::string const report = CheckFile(atfx);
    EXPECT_TRUE(HasLine(report, "ok")) << report;
    int code = 0;
    std::string const read =
        RunScript("atfx_samples.py", {Utf8(atfx), (folder.Path() / "v.f64").string(), Utf8(name) + "=0:1"}, &code);
    EXPECT_EQ(code, 0) << read;
    AtfxFile file(atfx);
    EXPECT_EQ(Value(file.Instances(L"lc")[1], L"iname"), name);
    EXPECT_EQ(Value(file.Instances(L"prj")[0], L"iname"), CString(L"Bench & <A>"));
    EXPECT_EQ(Value(file.Instances(L"tstser")[0], L"iname"), CString(L"\"Zug\""));
    // The file entry holds the bare file name without the folder, as the description lies beside
    // the recording.
    EXPECT_EQ(file.Files()[0].second, CString(L"Messung \u00E4.wav"));
}
