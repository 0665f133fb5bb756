// The DBC decoder: values against canmatrix on a fixture, the extraction rules, refused
// announcements, reloads.

#include "CormantTestSupport.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace cormanttest;
using ZorCanDriverKvaser::CanMessage;

namespace {

class Decoder : public Context {};

// Every signal numbered by its enumeration order, so values can be told apart by name.
std::map<int, std::string> Number(Cormant::CDbcDecoder& decoder) {
    std::map<int, std::string> names;
    int n = 0;
    decoder.EnumSignals([&](Cormant::CDbcSignal& s) {
        s.appSignalId = n;
        names[n++] = std::string(s.name.GetString(), s.name.GetString() + s.name.GetLength());
    });
    return names;
}

// What a value canmatrix computes in double precision is as a float: beyond the float range an
// infinity of its sign.
float AsFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

struct Id {
    int id;
    bool extended;
    int switchValues = 0;  // > 0: byte 0's bits outside `keep` hold a switch value below it
    uint8_t keep = 0;
};

struct Fixed {
    Id id;
    std::vector<uint8_t> bytes;
};

struct CanmatrixCase {
    char const* fixture;
    std::vector<Id> ids;
    std::vector<Fixed> fixed;  // frames sent before the random ones
    size_t signals;            // enumerated
    size_t compared;           // values compared at least
};

std::string Hex(std::vector<uint8_t> const& bytes) {
    std::string hex;
    char pair[3];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return hex;
}

// Frames of each fixture decoded by ours and by canmatrix, compared per signal.
TEST_F(Decoder, AgreesWithCanmatrixOnItsFixtures) {
    CanmatrixCase const cases[] = {
        {"vehicle.dbc",
         {{0x100, false}, {0x101, false}, {0x102, false}, {0x18FEF1FE, true}, {0x200, false, 4, 0xF0}},
         {},
         16,  // the switch is not a signal of its own
         5000},
        {"floats.dbc",
         {{400, false},
          {401, false},
          {402, false},
          {403, false},
          {404, false},
          {405, false},
          {400, true},
          {406, false, 3, 0x00}},
         {
             {{400, false}, {0x4e, 0x8f, 0x40, 0xc9, 0xd0, 0x17, 0x90, 0x7d}},  // single -788724.875
             {{400, false}, {0x00, 0x00, 0xc0, 0x7f, 0x00, 0x00, 0x80, 0xff}},  // NaN, -infinity
             {{400, true}, {0x00, 0x00, 0x80, 0x7f, 0, 0, 0, 0}},               // extended: infinity
             {{401, false}, {0, 0, 0, 0, 0, 0, 0xf8, 0x7f}},                    // double NaN
             {{401, false}, {0, 0, 0, 0, 0, 0, 0xf0, 0x47}},                    // 2^128, beyond a float
             {{401, false}, {0, 0, 0, 0, 0, 0, 0xf0, 0xff}},                    // -infinity
             {{405, false}, {0x7f, 0xf0, 0, 0, 0, 0, 0, 0}},                    // Motorola infinity
             {{402, false}, {0xc9, 0x40, 0x8f, 0x4e, 0x12, 0x34, 0, 0}},        // Motorola single
         },
         11,
         2300},
        {"identifiers.dbc", {{0x123, false}, {0x123, true}, {2, false}, {2, true}, {0x18FEF1FE, true}}, {}, 7, 2700},
    };
    for (CanmatrixCase const& k : cases) {
        SCOPED_TRACE(k.fixture);
        Collecting c;
        ASSERT_TRUE(c.decoder.SetFileName(WideTestData(k.fixture)));
        ASSERT_TRUE(c.decoder.Create());
        std::map<int, std::string> const names = Number(c.decoder);
        ASSERT_EQ(names.size(), k.signals);

        std::mt19937 random(147);
        platform::testing::TempFolder folder;
        std::string const path = (folder / "frames.txt").string();
        std::ofstream out(path);
        std::vector<std::map<std::string, float>> ours;
        size_t const count = k.fixed.size() + 2000;
        for (size_t i = 0; i < count; ++i) {
            Id id = i < k.fixed.size() ? k.fixed[i].id : k.ids[i % k.ids.size()];
            std::vector<uint8_t> bytes(8);
            if (i < k.fixed.size()) {
                bytes = k.fixed[i].bytes;
            } else {
                for (uint8_t& b : bytes)
                    b = static_cast<uint8_t>(random());
                if (id.switchValues > 0)
                    bytes[0] = static_cast<uint8_t>(
                        (bytes[0] & id.keep) | static_cast<uint8_t>(random() % static_cast<unsigned>(id.switchValues)));
            }
            out << id.id << ' ' << (id.extended ? 1 : 0) << ' ' << Hex(bytes) << '\n';
            c.values.clear();
            uint32_t const time = static_cast<uint32_t>(i);
            c.decoder.Decode(id.extended ? ExtendedFrame(id.id, bytes, time) : Frame(id.id, bytes, time));
            std::map<std::string, float> frame;
            for (Decoded const& d : c.values) {
                EXPECT_EQ(d.time, static_cast<int>(i));
                frame[names.at(d.appSignalId)] = d.value;
            }
            ours.push_back(frame);
        }
        out.close();
        std::vector<std::string> const lines = platform::testing::CommandOutputLines(
            "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData() + "/canmatrix_decode.py") + " " +
            platform::testing::ShellQuoted(TestData() + "/" + k.fixture) + " " + platform::testing::ShellQuoted(path) +
            " 2>/dev/null");
        std::vector<std::map<std::string, double>> theirs(ours.size());
        for (std::string const& line : lines) {
            std::istringstream in(line);
            size_t index = 0;
            std::string name;
            std::string value;  // Python writes nan, inf and -inf
            if (in >> index >> name >> value && index < theirs.size())
                theirs[index][name] = std::strtod(value.c_str(), nullptr);
        }
        size_t compared = 0;
        size_t special = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            ASSERT_EQ(ours[i].size(), theirs[i].size()) << "frame " << i;
            for (auto const& [name, value] : theirs[i]) {
                ASSERT_EQ(ours[i].count(name), 1u) << name << " in frame " << i;
                float const mine = ours[i].at(name);
                if (std::isnan(value))
                    EXPECT_TRUE(std::isnan(mine)) << name << " in frame " << i << ": " << mine;
                else
                    EXPECT_EQ(mine, AsFloat(value)) << name << " in frame " << i;
                special += std::isfinite(mine) ? 0 : 1;
                ++compared;
            }
        }
        EXPECT_GT(compared, k.compared);
        if (!k.fixed.empty()) {
            EXPECT_GE(special, 7u) << "the NaN and infinite frames were compared";
        }
    }
}

// The example frame of a single float: the value Python's struct reads from the same bytes.
TEST_F(Decoder, DecodesASingleFloatFromItsBits) {
    Collecting c;
    ASSERT_TRUE(c.decoder.SetDbcXmlContent(L"BO_ 400 F: 8 X\n SG_ f32 : 0|32@1- (1,0) [0|0] \"\" X\n"
                                           L"SIG_VALTYPE_ 400 f32 : 1;\n"));
    ASSERT_TRUE(c.decoder.Create());
    c.decoder.Decode(Frame(0x190, {0x4e, 0x8f, 0x40, 0xc9, 0xd0, 0x17, 0x90, 0x7d}));
    ASSERT_EQ(c.values.size(), 1u);
    EXPECT_EQ(c.values[0].value, -788724.875f);  // struct.unpack('<f', bytes.fromhex('4e8f40c9'))
}

// One signal in message 0x10, decoded from the bytes given.
struct ExtractionCase {
    char const* what;
    int size;
    bool littleEndian;
    bool isSigned;
    uint32_t startByte, nrBytes, mask, shift;
    std::vector<uint8_t> bytes;
    double expected;
    int valueType = Cormant::CDbcSignal::kInteger;
    double factor = 0.5;
    double offset = 10;
};

void ExpectDecoded(ExtractionCase const& k) {
    SCOPED_TRACE(k.what);
    Collecting c;
    c.decoder.Create();
    ASSERT_TRUE(c.decoder.AddDbcMessage(0x10, L"M", 8, false, 0, 0, true, 0, 0, 0, 0));
    ASSERT_TRUE(c.decoder.AddDbcSignal(0x10, 0, L"S", false, 0, k.size, k.littleEndian, k.isSigned, k.factor, k.offset,
                                       0, 0, L"", k.startByte, k.nrBytes, k.mask, k.shift, true, 3, 4, k.valueType));
    std::vector<uint8_t> bytes = k.bytes;
    bytes.resize(8, 0);
    c.decoder.Decode(Frame(0x10, bytes, 77));
    ASSERT_EQ(c.values.size(), 1u);
    if (std::isnan(k.expected))
        EXPECT_TRUE(std::isnan(c.values[0].value)) << c.values[0].value;
    else
        EXPECT_EQ(c.values[0].value, static_cast<float>(k.expected));
    EXPECT_EQ(c.values[0].dataId, 3);
    EXPECT_EQ(c.values[0].appSignalId, 4);
    EXPECT_EQ(c.values[0].time, 77);
}

TEST_F(Decoder, ExtractsSignsAndSpans) {
    // With factor 0.5 and offset 10.
    ExtractionCase const cases[] = {
        {"8-bit signed 0xFF", 8, true, true, 0, 1, 0xFF, 0, {0xFF}, -1 * 0.5 + 10},
        {"12-bit signed all set", 12, false, true, 0, 2, 0xFF, 4, {0xFF, 0xF0}, -1 * 0.5 + 10},
        {"12-bit unsigned all set", 12, false, false, 0, 2, 0xFF, 4, {0xFF, 0xF0}, 4095 * 0.5 + 10},
        {"32-bit unsigned top bit", 32, false, false, 0, 4, 0xFF, 0, {0x80, 0, 0, 1}, 2147483649.0 * 0.5 + 10},
        {"Intel 16-bit read downward", 16, true, false, 1, 2, 0xFF, 0, {0x34, 0x12}, 0x1234 * 0.5 + 10},
        {"Intel 32-bit from bit 4",
         32,
         true,
         false,
         4,
         5,
         0x0F,
         4,
         {0x1F, 0x32, 0x54, 0x76, 0xF8},
         0x87654321 * 0.5 + 10},
    };
    for (ExtractionCase const& k : cases)
        ExpectDecoded(k);
}

// Expected values from Python's struct over the same bytes.
TEST_F(Decoder, DecodesFloatsFromTheirBitsInEitherByteOrder) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    int const single = Cormant::CDbcSignal::kSingle;
    int const dbl = Cormant::CDbcSignal::kDouble;
    std::vector<uint8_t> const intel1234 = {0xad, 0xfa, 0x5c, 0x6d, 0x45, 0x4a, 0x93, 0x40};  // 1234.5678
    ExtractionCase const cases[] = {
        {"Intel single", 32, true, true, 3, 4, 0xFF, 0, {0x4e, 0x8f, 0x40, 0xc9}, -788724.875, single, 1, 0},
        {"Motorola single", 32, false, true, 0, 4, 0xFF, 0, {0xc0, 0x10, 0, 0}, -3.5, single, 2, 1},
        {"Intel single from bit 4", 32, true, false, 4, 5, 0x0F, 4, {0, 0, 0, 0xfc, 0x03}, 1.5, single, 1, 0},
        {"Intel double", 64, true, true, 7, 8, 0xFF, 0, intel1234, 2470.135498046875, dbl, 2, 1},
        {"Motorola double",
         64,
         false,
         true,
         0,
         8,
         0xFF,
         0,
         {0xbf, 0xb9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9a},
         -0.1,
         dbl,
         1,
         0},
        {"single NaN", 32, true, true, 3, 4, 0xFF, 0, {0, 0, 0xc0, 0x7f}, nan, single, 2, 1},
        {"single infinity", 32, true, true, 3, 4, 0xFF, 0, {0, 0, 0x80, 0x7f}, inf, single, 2, 1},
        {"infinity times factor 0", 32, true, true, 3, 4, 0xFF, 0, {0, 0, 0x80, 0xff}, nan, single, 0, 1},
        {"double 2^128, beyond a float", 64, true, true, 7, 8, 0xFF, 0, {0, 0, 0, 0, 0, 0, 0xf0, 0x47}, inf, dbl, 1, 0},
        {"double -2^200", 64, false, true, 0, 8, 0xFF, 0, {0xcc, 0x70, 0, 0, 0, 0, 0, 0}, -inf, dbl, 1, 0},
    };
    for (ExtractionCase const& k : cases)
        ExpectDecoded(k);
}

TEST_F(Decoder, RefusesFloatsOfTheWrongSizeAndUnknownValueTypes) {
    struct Bad {
        char const* what;
        int valueType;
        int size;
        uint32_t nrBytes, mask, shift;
    };
    Bad const cases[] = {
        {"16-bit single", 1, 16, 2, 0xFF, 0},  {"single over 3 bytes", 1, 32, 3, 0xFF, 0},
        {"32-bit double", 2, 32, 4, 0xFF, 0},  {"double over 7 bytes", 2, 64, 7, 0xFF, 0},
        {"double shifted", 2, 64, 8, 0xFF, 1}, {"double with a masked first byte", 2, 64, 8, 0x7F, 0},
        {"value type 3", 3, 32, 4, 0xFF, 0},   {"value type -1", -1, 8, 1, 0xFF, 0},
        {"40-bit integer", 0, 40, 5, 0xFF, 0}, {"64-bit integer", 0, 64, 8, 0xFF, 0},
    };
    Collecting c;
    c.decoder.Create();
    ASSERT_TRUE(c.decoder.AddDbcMessage(0x10, L"M", 8, false, 0, 0, true, 0, 0, 0, 0));
    for (Bad const& k : cases)
        EXPECT_FALSE(c.decoder.AddDbcSignal(0x10, 0, L"S", false, 0, k.size, false, false, 1, 0, 0, 0, L"", 0,
                                            k.nrBytes, k.mask, k.shift, true, 0, 0, k.valueType))
            << k.what;
    EXPECT_TRUE(c.decoder.AddDbcSignal(0x10, 0, L"D", false, 0, 64, false, false, 1, 0, 0, 0, L"", 0, 8, 0xFF, 0, true,
                                       0, 0, Cormant::CDbcSignal::kDouble));
}

// Standard and extended messages of one number meet only frames of their own kind; the
// repeated definitions of the fixture decode nothing.
TEST_F(Decoder, KeepsStandardAndExtendedFramesApart) {
    Collecting c;
    ASSERT_TRUE(c.decoder.SetFileName(WideTestData("identifiers.dbc")));
    ASSERT_TRUE(c.decoder.Create());
    std::map<int, std::string> const names = Number(c.decoder);
    std::vector<std::string> order;
    for (auto const& entry : names)
        order.push_back(entry.second);
    EXPECT_EQ(order, (std::vector<std::string>{"Small", "Level", "Pressure", "Tiny", "Speed", "Flag", "Wheel"}))
        << "standard identifiers first, then the extended";
    struct Case {
        char const* what;
        CanMessage frame;
        std::set<std::string> delivered;
    };
    std::vector<uint8_t> const bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    Case const cases[] = {
        {"standard 0x123", Frame(0x123, bytes), {"Level", "Pressure"}},
        {"extended 0x123", ExtendedFrame(0x123, bytes), {"Speed", "Flag"}},
        {"standard 2", Frame(2, bytes), {"Small"}},
        {"extended 2", ExtendedFrame(2, bytes), {"Tiny"}},
        {"0x18FEF1FE without the flag", Frame(0x18FEF1FE, bytes), {"Wheel"}},
        {"extended 0x18FEF1FE", ExtendedFrame(0x18FEF1FE, bytes), {"Wheel"}},
        {"bit 31 in the frame's identifier", Frame(static_cast<int>(0x80000123u), bytes), {"Speed", "Flag"}},
        {"an identifier beyond 29 bits", Frame(0x20000123, bytes), {}},
        {"standard 0x18FEF1FE's low bits", Frame(0x1FE, bytes), {}},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.what);
        c.values.clear();
        c.decoder.Decode(k.frame);
        std::set<std::string> delivered;
        for (Decoded const& d : c.values)
            delivered.insert(names.at(d.appSignalId));
        EXPECT_EQ(delivered, k.delivered);
        EXPECT_EQ(delivered.size(), c.values.size());
    }
    std::vector<std::wstring> const reports = Messages();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find(L"identifiers.dbc:27: message identifier 291 is defined again (first on line 10)"),
              std::wstring::npos)
        << reports[0];
    EXPECT_NE(reports[1].find(L"identifiers.dbc:30: message identifier 2147483939 is defined again (first on line 14)"),
              std::wstring::npos)
        << reports[1];
}

// The first definitions decode; each left-out one is reported once, as a warning, when the
// description is loaded.
TEST_F(Decoder, ReportsEachLeftOutDefinitionOnceAsAWarning) {
    std::vector<std::pair<std::wstring, int>> analysis;
    std::vector<std::wstring> controller;
    std::vector<float> values;
    Cormant::CDbcDecoder decoder(L"DBC Decoder", [&](int, int, float value, int) { values.push_back(value); },
                                 {[&](std::wstring const& text, int) { controller.push_back(text); },
                                  [&](std::wstring const& text, int type) { analysis.emplace_back(text, type); }});
    ASSERT_TRUE(decoder.SetFileName(WideTestData("duplicates.dbc")));
    EXPECT_TRUE(analysis.empty()) << "accepting the file reports nothing yet";
    decoder.Create();
    wchar_t const* const expected[] = {
        L"duplicates.dbc:9: signal name Speed is used again in message Engine (first on line 8): this signal is left "
        L"out",
        L"duplicates.dbc:12: message name Engine is used again (first on line 7): this message is left out with its "
        L"signals",
        L"duplicates.dbc:15: message identifier 256 is defined again (first on line 7): this message is left out with "
        L"its signals",
    };
    ASSERT_EQ(analysis.size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_NE(analysis[k].first.find(expected[k]), std::wstring::npos) << analysis[k].first;
        EXPECT_EQ(analysis[k].second, Brenlo::ZorCanLib::DecoderSettings::kWarningType);
    }
    EXPECT_TRUE(controller.empty());
    EXPECT_TRUE(Messages().empty()) << "the handlers take the reports";

    decoder.Decode(Frame(0x100, {0x34, 0x12, 0xFF, 0xFF, 0xD8, 0x77, 0, 0}));
    EXPECT_EQ(values, (std::vector<float>{4660.0f, -80.0f})) << "the first Speed and Temp; not Extra";
    values.clear();
    decoder.Decode(Frame(0x101, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(values.empty()) << "the message whose name was taken";
    int count = 0;
    decoder.EnumSignals([&](Cormant::CDbcSignal&) { ++count; });
    EXPECT_EQ(count, 2);
}

TEST_F(Decoder, RefusesAnnouncementsOutsideTheFrame) {
    struct Bad {
        char const* what;
        int size;
        bool littleEndian;
        uint32_t startByte, nrBytes, shift;
        double factor;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    Bad const cases[] = {
        {"no bytes", 8, true, 0, 0, 0, 1},
        {"six bytes", 8, true, 7, 6, 0, 1},
        {"start byte 8", 8, false, 8, 1, 0, 1},
        {"Intel below byte 0", 16, true, 1, 3, 0, 1},
        {"Motorola past byte 7", 16, false, 7, 2, 0, 1},
        {"shift 40", 8, false, 0, 5, 40, 1},
        {"shift of the whole byte", 8, false, 0, 1, 8, 1},
        {"33 bits", 33, false, 0, 5, 0, 1},
        {"no bits", 0, false, 0, 1, 0, 1},
        {"NaN factor", 8, false, 0, 1, 0, nan},
        {"infinite factor", 8, false, 0, 1, 0, std::numeric_limits<double>::infinity()},
    };
    Collecting c;
    c.decoder.Create();
    ASSERT_TRUE(c.decoder.AddDbcMessage(0x10, L"M", 8, false, 0, 0, true, 0, 0, 0, 0));
    for (Bad const& k : cases)
        EXPECT_FALSE(c.decoder.AddDbcSignal(0x10, 0, L"S", false, 0, k.size, k.littleEndian, false, k.factor, 0, 0, 0,
                                            L"", k.startByte, k.nrBytes, 0xFF, k.shift, true, 0, 0))
            << k.what;
    EXPECT_FALSE(c.decoder.AddDbcMessage(0x11, L"Mux", 8, true, 0, 4, false, 6, 3, 0xFF, 0)) << "switch past byte 7";
    c.decoder.Decode(Frame(0x10, std::vector<uint8_t>(8, 0xFF)));
    EXPECT_TRUE(c.values.empty());
}

TEST_F(Decoder, IgnoresWhatItDoesNotDescribe) {
    Collecting c;
    ASSERT_TRUE(c.decoder.AddDbcMessage(0x10, L"M", 8, false, 0, 0, true, 0, 0, 0, 0));
    ASSERT_TRUE(
        c.decoder.AddDbcSignal(0x10, 0, L"S", false, 0, 8, true, false, 1, 0, 0, 0, L"", 3, 1, 0xFF, 0, true, 0, 1));
    c.decoder.Decode(Frame(0x10, std::vector<uint8_t>(8, 1)));
    EXPECT_TRUE(c.values.empty()) << "decoded before Create";

    c.decoder.Create();  // an empty description: the hand-made tables are gone
    ASSERT_TRUE(c.decoder.AddDbcMessage(0x10, L"M", 8, false, 0, 0, true, 0, 0, 0, 0));
    EXPECT_FALSE(c.decoder.AddDbcMessage(0x10, L"Again", 4, false, 0, 0, true, 0, 0, 0, 0));
    EXPECT_FALSE(
        c.decoder.AddDbcSignal(0x99, 0, L"Lost", false, 0, 8, true, false, 1, 0, 0, 0, L"", 0, 1, 0xFF, 0, true, 0, 9));
    ASSERT_TRUE(
        c.decoder.AddDbcSignal(0x10, 0, L"S", false, 0, 8, true, false, 1, 0, 0, 0, L"", 3, 1, 0xFF, 0, true, 0, 1));
    c.decoder.Decode(Frame(0x11, std::vector<uint8_t>(8, 1)));
    EXPECT_TRUE(c.values.empty()) << "an identifier not described";
    c.decoder.Decode(Frame(0x10, {1, 2, 3}));
    EXPECT_TRUE(c.values.empty()) << "a frame shorter than the signal's byte";
    c.decoder.Decode(Frame(0x10, {1, 2, 3, 4}));
    ASSERT_EQ(c.values.size(), 1u);
    EXPECT_EQ(c.values[0].value, 4.0f);
    int count = 0;
    c.decoder.EnumSignals([&](Cormant::CDbcSignal& s) {
        ++count;
        EXPECT_EQ(s.name, CString(L"S"));
    });
    EXPECT_EQ(count, 1);
}

TEST_F(Decoder, MultiplexedSignalsFollowTheSwitchInTheOrderAdded) {
    Collecting c;
    c.decoder.Create();
    // The switch: the low nibble of byte 0.
    ASSERT_TRUE(c.decoder.AddDbcMessage(0x20, L"Mux", 8, true, 0, 4, true, 0, 1, 0x0F, 0));
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(c.decoder.AddDbcSignal(0x20, 1, L"One", true, 8, 8, true, false, 1, k, 0, 0, L"",
                                           static_cast<uint32_t>(1 + k), 1, 0xFF, 0, true, 0, 10 + k));
    ASSERT_TRUE(
        c.decoder.AddDbcSignal(0x20, 0, L"Zero", true, 8, 8, true, false, 1, 0, 0, 0, L"", 1, 1, 0xFF, 0, true, 0, 20));
    c.decoder.Decode(Frame(0x20, {0xF1, 5, 6, 7, 0, 0, 0, 0}));
    ASSERT_EQ(c.values.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(c.values[static_cast<size_t>(k)].appSignalId, 10 + k);
        EXPECT_EQ(c.values[static_cast<size_t>(k)].value, static_cast<float>(5 + 2 * k));
    }
    c.values.clear();
    c.decoder.Decode(Frame(0x20, {0x07, 5, 6, 7, 0, 0, 0, 0}));
    EXPECT_TRUE(c.values.empty()) << "switch value 7 selects nothing";
    std::vector<int> order;
    c.decoder.EnumSignals([&](Cormant::CDbcSignal& s) { order.push_back(s.appSignalId); });
    EXPECT_EQ(order, (std::vector<int>{20, 10, 11, 12}));
}

TEST_F(Decoder, FailedReloadKeepsTheTablesAndSaysWhere) {
    Collecting c;
    ASSERT_TRUE(c.decoder.SetFileName(WideTestData("vehicle.dbc")));
    int modified = 0;
    c.decoder.RegisterOnDecoderModification([&] { ++modified; });
    c.decoder.Create();
    EXPECT_EQ(modified, 1);
    size_t const before = Number(c.decoder).size();
    ASSERT_GT(before, 0u);
    EXPECT_FALSE(c.decoder.SetDbcXmlContent(L"BO_ 1 A: 8 X\n SG_ S : 64|8@1+ (1,0) [0|1] \"\" X\n"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find(L"vehicle.dbc:2: the start bit is above 63"), std::wstring::npos) << Messages()[0];
    c.decoder.UpdateFromDbcFile();
    EXPECT_EQ(Number(c.decoder).size(), before) << "the refused text did not replace the description";
    CString name;
    ASSERT_TRUE(c.decoder.GetFileName(name));
    EXPECT_NE(name.Find(L"vehicle.dbc"), -1);
    CString content;
    ASSERT_TRUE(c.decoder.GetDbcXmlContent(content));
    EXPECT_NE(content.Find(L"BO_ 512 Muxed"), -1);
}

TEST_F(Decoder, ConfirmedDialogReloadsAndCancelledDoesNot) {
    Collecting c;
    c.decoder.Create();
    int modified = 0;
    c.decoder.RegisterOnDecoderModification([&] { ++modified; });
    bool confirm = false;
    Cormant::AppSignalList offered;
    offered.AddTail(Cormant::CAppSignal(5, L"Engine speed", L"rpm", 2));
    offered.AddTail(Cormant::CAppSignal());
    std::vector<Brenlo::ZorCanLib::DecoderSettings::AppSignal> seen;
    Brenlo::ZorCanLib::DecoderSettings::DbcXmlController::SetDialogHook(
        [&](Brenlo::ZorCanLib::DecoderSettings::DbcXmlController& controller) {
            seen = controller.ApplicationSignals();
            controller.SetDbcXmlContent(L"BO_ 1 A: 8 X\n SG_ S : 0|8@1+ (1,0) [0|1] \"\" X\n");
            controller.SetTie(L"S", {5, 6, true});
            return confirm;
        });
    c.decoder.SetApplicationSignals(offered);
    c.decoder.CallSettingsDialog();
    EXPECT_EQ(modified, 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Id, 5);
    EXPECT_EQ(seen[0].Type, 2);
    EXPECT_EQ(seen[0].Name, L"Engine speed");
    EXPECT_EQ(seen[1].Id, -1);
    EXPECT_EQ(seen[1].Type, 8);
    confirm = true;
    c.decoder.CallSettingsDialog();
    EXPECT_EQ(modified, 1);
    c.decoder.Decode(Frame(1, {9}));
    ASSERT_EQ(c.values.size(), 1u);
    EXPECT_EQ(c.values[0].appSignalId, 5);
    EXPECT_EQ(c.values[0].dataId, 6);
}

// Frames decoded on a worker while the main thread reloads: no frame meets half-built tables.
TEST_F(Decoder, DecodesOnAWorkerDuringReloads) {
    std::atomic<int> count{0};
    std::atomic<bool> bad{false};
    Cormant::CDbcDecoder decoder(L"DBC Decoder", [&](int, int, float value, int) {
        if (value != 0x34 * 1.0f)
            bad = true;
        ++count;
    });
    ASSERT_TRUE(decoder.SetDbcXmlContent(L"BO_ 7 A: 8 X\n SG_ S : 8|8@1+ (1,0) [0|255] \"\" X\n"));
    decoder.Create();
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        CanMessage const frame = Frame(7, {0x12, 0x34});
        while (!stop.load())
            decoder.Decode(frame);
    });
    while (count.load() == 0)
        std::this_thread::yield();
    for (int k = 0; k < 20; ++k)
        decoder.UpdateFromDbcFile();
    int const after = count.load();
    while (count.load() == after)
        std::this_thread::yield();
    stop = true;
    worker.join();
    EXPECT_FALSE(bad.load());
}

}  // namespace
