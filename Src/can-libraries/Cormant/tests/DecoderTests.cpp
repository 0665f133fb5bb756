// The DBC decoder: values against canmatrix on a fixture, the extraction rules, refused
// announcements, reloads.

#include "CormantTestSupport.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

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

TEST_F(Decoder, AgreesWithCanmatrixOnRandomFrames) {
    Collecting c;
    ASSERT_TRUE(c.decoder.SetFileName(WideTestData("vehicle.dbc")));
    ASSERT_TRUE(c.decoder.Create());
    std::map<int, std::string> const names = Number(c.decoder);
    ASSERT_EQ(names.size(), 16u);  // the switch is not a signal of its own

    struct Id {
        int id;
        bool extended;
    };
    Id const ids[] = {{0x100, false}, {0x101, false}, {0x102, false}, {0x18FEF1FE, true}, {0x200, false}};
    std::mt19937 random(147);
    platform::testing::TempFolder folder;
    std::string const path = (folder / "frames.txt").string();
    std::ofstream out(path);
    std::vector<std::map<std::string, float>> ours;
    for (int i = 0; i < 2000; ++i) {
        Id const id = ids[i % 5];
        std::vector<uint8_t> bytes(8);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        if (id.id == 0x200)
            bytes[0] = static_cast<uint8_t>((bytes[0] & 0xF0) | (random() % 4));  // switch 0 to 3
        char hex[17];
        for (int k = 0; k < 8; ++k)
            std::snprintf(hex + 2 * k, 3, "%02x", bytes[static_cast<size_t>(k)]);
        out << id.id << ' ' << (id.extended ? 1 : 0) << ' ' << hex << '\n';
        c.values.clear();
        c.decoder.Decode(Frame(id.id, bytes, static_cast<uint32_t>(i)));
        std::map<std::string, float> frame;
        for (Decoded const& d : c.values) {
            EXPECT_EQ(d.time, i);
            frame[names.at(d.appSignalId)] = d.value;
        }
        ours.push_back(frame);
    }
    out.close();
    std::vector<std::string> const lines = platform::testing::CommandOutputLines(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData() + "/canmatrix_decode.py") + " " +
        platform::testing::ShellQuoted(TestData() + "/vehicle.dbc") + " " + platform::testing::ShellQuoted(path) +
        " 2>/dev/null");
    std::vector<std::map<std::string, double>> theirs(ours.size());
    for (std::string const& line : lines) {
        std::istringstream in(line);
        size_t index = 0;
        std::string name;
        double value = 0;
        if (in >> index >> name >> value && index < theirs.size())
            theirs[index][name] = value;
    }
    size_t compared = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].size(), theirs[i].size()) << "frame " << i;
        for (auto const& [name, value] : theirs[i]) {
            ASSERT_EQ(ours[i].count(name), 1u) << name << " in frame " << i;
            EXPECT_EQ(ours[i].at(name), static_cast<float>(value)) << name << " in frame " << i;
            ++compared;
        }
    }
    EXPECT_GT(compared, 5000u);
}

// One signal in message 0x10, decoded from the bytes given.
struct ExtractionCase {
    char const* what;
    int size;
    bool littleEndian;
    bool isSigned;
    uint32_t startByte, nrBytes, mask, shift;
    std::vector<uint8_t> bytes;
    double expected;  // with factor 0.5 and offset 10
};

TEST_F(Decoder, ExtractsSignsAndSpans) {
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
    for (ExtractionCase const& k : cases) {
        SCOPED_TRACE(k.what);
        Collecting c;
        c.decoder.Create();
        ASSERT_TRUE(c.decoder.AddDbcMessage(0x10, L"M", 8, false, 0, 0, true, 0, 0, 0, 0));
        ASSERT_TRUE(c.decoder.AddDbcSignal(0x10, 0, L"S", false, 0, k.size, k.littleEndian, k.isSigned, 0.5, 10, 0, 0,
                                           L"", k.startByte, k.nrBytes, k.mask, k.shift, true, 3, 4));
        std::vector<uint8_t> bytes = k.bytes;
        bytes.resize(8, 0);
        c.decoder.Decode(Frame(0x10, bytes, 77));
        ASSERT_EQ(c.values.size(), 1u);
        EXPECT_EQ(c.values[0].value, static_cast<float>(k.expected));
        EXPECT_EQ(c.values[0].dataId, 3);
        EXPECT_EQ(c.values[0].appSignalId, 4);
        EXPECT_EQ(c.values[0].time, 77);
    }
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
