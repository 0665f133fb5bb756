// The track scope's packets against an outside writer of the station's layout
// (testdata/track_packets.py), its settings against an outside writer and reader of the sea text
// (testdata/track_sea.py), its entries and its curve names.

#include "display-modules/track/TrackChoice.h"
#include "display-modules/track/TrackScopeModule.h"

#include "ScopeTestSupport.h"

#include "Runcible/SimpleDataPacket.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Two hex digits make one byte, so "0aff" gives 10 and 255. Testing i + 1 against the size drops a
// lone last digit and keeps an empty string from wrapping below zero. std::stoi throws on a pair
// that does not begin with a hex digit, which ends the running test.
std::vector<unsigned char> FromHex(std::string const& hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The lines an outside script of testdata printed; a test fails when the script fails.
std::vector<std::string> Python(std::string const& arguments) {
    std::string output;
    int const code = platform::testing::RunCommand(
        "/usr/bin/python3 " + platform::testing::TreePath(PANORET_TESTDATA "/") + arguments, output);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and don't
    // compile in a function that returns one. After a failed script the caller therefore still
    // gets whatever lines were printed.
    EXPECT_EQ(code, 0) << arguments;
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each line of the script is one case: the packet as hex, then either "-" for a packet that must
// be refused, or six key parts followed by the index, with "-" there for a packet without one.
TEST(TrackPacket, ReadsTheKeyAndTheLowBitsOfTheIndexOnlyWhereThePacketHoldsThem) {
    std::vector<std::string> const lines = Python("track_packets.py");
    // Pins the number of cases, so a script that prints nothing cannot pass by leaving the loop
    // without work.
    ASSERT_EQ(lines.size(), 22u);
    unsigned read = 0;
    for (std::string const& line : lines) {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::string hex, first;
        in >> hex >> first;
        std::vector<unsigned char> const bytes = FromHex(hex);
        CSimpleDataPacket const packet(7, bytes.data(), static_cast<unsigned>(bytes.size()));
        panoret::TrackPacket got;
        bool const ok = panoret::ReadTrackPacket(packet, got);
        if (first == "-") {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        ++read;
        // The first key part was already taken from the stream to test for "-", so it seeds the
        // array and the loop below reads only parts 1 to 5.
        int values[6] = {std::stoi(first)};
        for (unsigned i = 1; i < 6; ++i)
            in >> values[i];
        // Read as text since the column may hold "-"; only a real number goes to std::stoi.
        std::string index;
        in >> index;
        for (unsigned i = 0; i < 6; ++i)
            EXPECT_EQ(got.key[i], values[i]) << "part " << i;
        // A step change is expected exactly when the second key part is 0.
        EXPECT_EQ(got.StepChange(), values[1] == 0);
        EXPECT_EQ(got.hasIndex, index != "-");
        EXPECT_EQ(got.index, index == "-" ? 0 : std::stoi(index));
    }
    // Of the 22 cases 9 must be read, so the other 13 are refusals. This catches a script that
    // marks too many packets with "-".
    EXPECT_EQ(read, 9u) << "six to ten ints, less the buffer cut short";
    panoret::TrackPacket got;
    EXPECT_FALSE(panoret::ReadTrackPacket(CSimpleDataPacket(), got)) << "no buffer";
}

// Members are destroyed in reverse order of declaration: the module goes first, while the seas and
// the folder still exist. Keep m_module last.
class TrackScope : public ::testing::Test {
protected:
    seatest::ScopedSeas seas;
    platform::testing::TempFolder folder;

    // The module is created at the first call, so a test can fill the sea beforehand. Its name
    // must match the "Tracks" given to the script, since the stored keys begin with it.
    CTrackScopeModule& Module() {
        if (!m_module) {
            m_module = std::make_unique<CTrackScopeModule>();
            m_module->SetName(L"Tracks");
        }
        return *m_module;
    }
    std::unique_ptr<CTrackScopeModule> m_module;
};

TEST_F(TrackScope, SettingsOfAnOutsideWriterAreRead) {
    Python("track_sea.py write " + (folder / "in.sea").string() + " Tracks");
    ASSERT_TRUE(CSeaBase::ApplicationSea()->MergeFile(CString((folder / "in.sea").wstring().c_str()), true));
    CTrackScopeModule& module = Module();
    // Informieren works in both directions: lookup::readonly takes the settings and entries from
    // the application sea, lookup::write puts them there.
    module.Informieren(lookup::readonly);
    EXPECT_EQ(module.NameFlags(), 31);
    EXPECT_FALSE(module.AutoXAxis());
    EXPECT_EQ(module.LearnedMeanStore(), 2);
    EXPECT_FALSE(module.ShowMultidimensional());
    // The key's parts are type, instrument, channel, location, parameter and sensor. The same
    // track can thus have several entries that differ only in the first part, as the first three
    // rows do.
    struct Expected {
        CClavis key;
        bool curveTrack;
        int colour;
        int pane;
    } const expected[] = {
        {CClavis(0, 1001, 1, 5, 150, 7), false, 4, 1},
        {CClavis(1, 1001, 1, 5, 150, 7), false, 2, 0},  // colour 0: the limit's default
        {CClavis(10, 1001, 1, 5, 150, 7), false, 6, 2},
        {CClavis(0, 3500, 2, 6, 151, 8), true, 3, 0},
        {CClavis(0, 1002, 1, 5, 152, 7), false, 28, 0},  // brought into the palette and the panes
    };
    // Together with the lookups below, the equal count proves that no entry beyond the expected
    // ones was read.
    ASSERT_EQ(module.AllTracks().size(), std::size(expected));
    for (Expected const& e : expected) {
        STrackKurve entry;
        ASSERT_TRUE(module.FindTrack(e.key, &entry)) << e.key.Instrument() << " type " << e.key.Mode();
        EXPECT_EQ(entry.curveTrack, e.curveTrack);
        EXPECT_EQ(entry.colour, e.colour);
        EXPECT_EQ(entry.pane, e.pane);
        // The stored line carries only key, track flag, colour and pane. The remaining fields must
        // come out of reading with these start values.
        EXPECT_EQ(entry.curve, -1);
        EXPECT_TRUE(entry.reload);
        EXPECT_EQ(entry.xStart, 0.0f);
        EXPECT_EQ(entry.xStep, 1.0f);
        EXPECT_EQ(entry.xStop, 10.0f);
        EXPECT_EQ(entry.name[0], L'\0');
    }
}

TEST_F(TrackScope, WrittenSettingsPutTheCommentAtTheHeadAndLeaveRemovedEntriesOut) {
    CTrackScopeModule& module = Module();
    // All four values differ from the defaults (12, true, 0, true), so reading them back cannot
    // succeed by falling back to defaults.
    module.SetNameFlags(5);
    module.SetAutoXAxis(false);
    module.SetLearnedMeanStore(3);
    module.SetShowMultidimensional(false);
    CClavis const track(0, 1001, 1, 5, 150, 7);
    module.AddTrack(track, false);
    // EntryKey gives the key of another entry type for the same track; the limit's line below
    // differs from the track's in KTyp, 1 instead of 0, and in its colour.
    module.AddTrack(CTrackScopeModule::EntryKey(track, CTrackScopeModule::typeLimit), false);
    module.AddTrack(CTrackScopeModule::EntryKey(track, CTrackScopeModule::typeMean), false);
    module.AddTrack(CClavis(0, 3500, 2, 6, 151, 8), true);
    module.RemoveTrack(CTrackScopeModule::EntryKey(track, CTrackScopeModule::typeMean), false);
    module.Informieren(lookup::write);
    ASSERT_TRUE(CSeaBase::ApplicationSea()->SaveAs(CString((folder / "out.sea").wstring().c_str())));
    // Each line went in at the head: the last key of the map (mode part first) comes first,
    // after the comment.
    std::vector<std::string> const expected = {
        "5",
        "0",
        "3",
        "0",
        "; Instr Chan Loc Param Sens isSpctg KTyp Farbe Pane",
        "1001|1|5|150|7|0|1|2|0",
        "3500|2|6|151|8|1|0|3|0",
        "1001|1|5|150|7|0|0|3|0",
    };
    EXPECT_EQ(Python("track_sea.py read " + (folder / "out.sea").string() + " Tracks"), expected);

    // A second module of the same name reads from the sea in memory, not from out.sea, so this
    // checks the module's own reading against its own writing.
    CTrackScopeModule second;
    second.SetName(L"Tracks");
    second.Informieren(lookup::readonly);
    EXPECT_EQ(second.NameFlags(), 5);
    EXPECT_EQ(second.LearnedMeanStore(), 3);
    // Four entries were added and one removed before writing.
    EXPECT_EQ(second.AllTracks().size(), 3u);
    EXPECT_FALSE(second.FindTrack(CTrackScopeModule::EntryKey(track, CTrackScopeModule::typeMean)));
    STrackKurve curves;
    ASSERT_TRUE(second.FindTrack(CClavis(0, 3500, 2, 6, 151, 8), &curves));
    EXPECT_TRUE(curves.curveTrack);
}

TEST_F(TrackScope, DefaultsWithNothingStoredAndHostileNumbers) {
    CTrackScopeModule& module = Module();
    module.Informieren(lookup::readonly);
    // 12 is 4 + 8, location and parameter.
    EXPECT_EQ(module.NameFlags(), 12);
    EXPECT_TRUE(module.AutoXAxis());
    EXPECT_EQ(module.LearnedMeanStore(), 0);
    EXPECT_TRUE(module.ShowMultidimensional());
    EXPECT_TRUE(module.AllTracks().empty());
    CResourceSea* sea = CSeaBase::ApplicationSea();
    int negative = -5;
    sea->LookupInt(lookup::write, L"Tracks-WelcherMittelwert", negative, 0);
    module.Informieren(lookup::readonly);
    EXPECT_EQ(module.LearnedMeanStore(), 0) << "a negative learn store reads as the default store";
}

// The second argument of RemoveTrack decides what is left: with false the entry stays in AllTracks
// but FindTrack no longer reports it, with true it is erased from the map.
TEST_F(TrackScope, RemovedEntriesKeepTheirColourAndComeBackWithIt) {
    CTrackScopeModule& module = Module();
    CClavis const limit(1, 1001, 1, 5, 150, 7);
    module.AddTrack(limit, false);
    STrackKurve entry;
    ASSERT_TRUE(module.FindTrack(limit, &entry));
    EXPECT_EQ(entry.colour, 2);
    module.RemoveTrack(limit, false);
    EXPECT_FALSE(module.FindTrack(limit));
    EXPECT_EQ(module.AllTracks().at(limit).colour, 2) << "kept until the module ends";
    module.AddTrack(limit, true);
    ASSERT_TRUE(module.FindTrack(limit, &entry));
    EXPECT_TRUE(entry.curveTrack) << "an existing entry takes the flag";
    module.RemoveTrack(limit, true);
    EXPECT_TRUE(module.AllTracks().empty());
    module.AddTrack(CClavis(10, 1001, 1, 5, 150, 7), false);
    module.MarkAllForReload();
    EXPECT_EQ(module.AllTracks().begin()->second.colour, 6);
    EXPECT_TRUE(module.AllTracks().begin()->second.reload);
}

// testdata/scope.lake: instrument 1001 "Level", channel 1 "Order" and 2 "Time", location 1
// "Input", parameter 150 "RMS", signal 7 "Mic". The track scope's bits: 1 instrument, 2 channel,
// 4 location, 8 parameter, 16 sensor, joined as instrument, location, channel, parameter, sensor.
TEST(TrackNaming, NameFollowsTheTrackBitsInTheirOrder) {
    seatest::ScopedSeas seas;
    panorettest::ScopedNames names;
    // Bits select the parts but do not order them: location (4) comes before channel (2), so 31
    // gives "Level Input Order RMS Mic". No bits at all gives the location, as 4 does, and an
    // empty suffix adds no space, just like a null one.
    struct Case {
        int bits;
        int channel;
        wchar_t const* suffix;
        wchar_t const* name;
    } const cases[] = {
        {12, 1, nullptr, L"Input RMS"},
        {31, 1, nullptr, L"Level Input Order RMS Mic"},
        {31, 2, nullptr, L"Level Input Time RMS Mic"},
        {2, 2, nullptr, L"Time"},
        {8, 1, nullptr, L"RMS"},
        {16, 1, nullptr, L"Mic"},
        {1, 1, nullptr, L"Level"},
        {0, 1, nullptr, L"Input"},
        {4, 1, L"lim", L"Input lim"},
        {12, 1, L"llim", L"Input RMS llim"},
        {0, 2, L"mean", L"Input mean"},
        {4, 1, L"", L"Input"},
    };
    for (Case const& c : cases) {
        CTrackScopeModule module;
        module.SetNameFlags(c.bits);
        EXPECT_EQ(std::wstring(module.BuildCurveName(CClavis(0, 1001, c.channel, 1, 150, 7), c.suffix)), c.name)
            << c.bits << " channel " << c.channel;
    }
}

TEST(TrackNaming, UnknownPartsAreLeftOutAndLongNamesAreCutToTheField) {
    seatest::ScopedSeas seas;
    panorettest::ScopedNames names;
    CTrackScopeModule module;
    module.SetNameFlags(31);
    // Only channel 2 of this key has a name, so the other four parts vanish together with their
    // separating spaces.
    EXPECT_EQ(std::wstring(module.BuildCurveName(CClavis(0, 999, 2, 9, 888, 77), nullptr)), L"Time");
    EXPECT_EQ(std::wstring(module.BuildCurveName(CClavis(0, 999, 9, 9, 888, 77), L"mean")), L" mean")
        << "no name at all: the suffix after one space";
    // "Input " takes 6 characters, so of the 300 only 248 fit and the whole name ends at 254.
    std::wstring const suffix(300, L'x');
    module.SetNameFlags(4);
    std::wstring const name(module.BuildCurveName(CClavis(0, 1001, 1, 1, 150, 7), suffix.c_str()));
    EXPECT_EQ(name, L"Input " + std::wstring(254 - 6, L'x'));
}

}  // namespace

// The choice dialog lists first the signals whose property flags (the first field of their
// property record) hold 0x10, whatever the other bits.
TEST(TrackChoice, DefaultSignalsAreThoseWithPropertyFlag0x10) {
    CQtParamInstance instance;
    instance.PurgeTables();
    auto& table = instance.AppSignalProperty();
    struct Case {
        int signal;
        int flags;
        bool listed;
    };
    // 0x1F holds 0x10 beside lower bits and is listed, while 0x0F has all the lower bits but not
    // that one. 0x30 shows that higher bits don't matter, and -1 has every bit set. Signals 3, 5,
    // 9 and 12 remain.
    std::vector<Case> const cases = {{3, 0x10, true}, {4, 0x04, false}, {5, 0x1F, true}, {6, 0x0F, false},
                                     {9, 0x30, true}, {11, 0, false},   {12, -1, true}};
    for (Case const& c : cases) {
        QVAppSignalProperty property;
        property.SensorType = c.flags;
        table.insert({QIdx1(c.signal), property});
    }
    std::set<int> expected;
    for (Case const& c : cases)
        if (c.listed)
            expected.insert(c.signal);
    // Comparing whole sets fails on a missing signal as well as on one too many.
    EXPECT_EQ(panoret::DefaultSignalChoice(instance), expected);
    instance.PurgeTables();
    // The choice follows the table's present content: once it is purged, nothing from the call
    // before may remain.
    EXPECT_TRUE(panoret::DefaultSignalChoice(instance).empty());
}
