// Channel names of signal descriptions over the type of testdata/inspector.lake (signals 7 Mic,
// 8 Accel, 9 Strain, 20 Speed).
#include "evaluation/SignalNames.h"

#include "VerdanTestSupport.h"
#include "SeaTestSupport.h"

#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtParamServer.h"
#include "Sibrant/Description.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Expected in place of an id without a signal: -1, or one such as 99 that the lake does not
// describe.
std::wstring const kDash = L"\u2014";

// A description of channels given as (coding, application-signal field).
CDescription Channels(std::initializer_list<std::pair<int, int>> channels) {
    CDescription d;
    d.XDims(1);
    // The channel count is set before the slots are filled, and i follows the list, so list
    // position and channel number agree.
    d.YDims(static_cast<unsigned>(channels.size()));
    unsigned i = 0;
    for (auto const& [coding, signal] : channels) {
        d.Y(i).flags(coding);
        d.Y(i).channel().AppSigId(signal);
        ++i;
    }
    return d;
}

std::vector<std::wstring> Names(CSignalNames const& names) {
    std::vector<std::wstring> out;
    for (CString const& n : names.names())
        out.emplace_back(n.GetString());
    return out;
}

std::map<int, std::wstring> Map(CSignalNames const& names) {
    std::map<int, std::wstring> out;
    for (auto const& [i, n] : names.map())
        out.emplace(i, n.GetString());
    return out;
}

class SignalNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lake is shared by the whole process, so it is emptied before the read and again in
        // TearDown; entries of one test must not reach the next.
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(verdantest::Fixture("inspector.lake").wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    }
    void TearDown() override {
        // This switch is static and outlives the fixture: left on, it would add ids such as " (7)"
        // to names that other tests expect without them.
        CQtParamInstance::ShowIdsInDialogs(false);
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }
    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
};

}  // namespace

TEST_F(SignalNamesTest, ChannelsAreNamedByTheirCoding) {
    // Coding 1: two ids, upper half first; a half of 0xFFFF is -1. Coding 8 (also with 1): CAN.
    CSignalNames names(Channels({{0, 7}, {1, (3 << 16) | 0xFFFF}, {1, (20 << 16) | 8}, {9, 7}, {8, 20}, {0, 99}}));
    // The second channel has 3 above and 0xFFFF below: no signal has id 3, and 0xFFFF is -1, so
    // both halves are dashes. Coding 9 is 8 with 1, and 8 wins, so the field 7 is not looked up.
    std::vector<std::wstring> const expected = {L"Mic", kDash + L" | " + kDash, L"Speed | Accel", L"CAN", L"CAN",
                                                kDash};
    EXPECT_EQ(Names(names), expected);
    std::map<int, std::wstring> const map = {{0, expected[0]}, {1, expected[1]}, {2, expected[2]},
                                             {3, expected[3]}, {4, expected[4]}, {5, expected[5]}};
    EXPECT_EQ(Map(names), map);
}

TEST_F(SignalNamesTest, IdsAreShownWhenTheDatabaseAsksForThem) {
    CQtParamInstance::ShowIdsInDialogs(true);
    CSignalNames names(Channels({{0, 7}, {1, (8 << 16) | 0xFFFF}, {9, 7}}));
    // The half 0xFFFF appears as -1, so it is read as a signed 16-bit number. CAN gets no id.
    EXPECT_EQ(Names(names), (std::vector<std::wstring>{L"Mic (7)", L"Accel (8) | " + kDash + L" (-1)", L"CAN"}));
}

TEST_F(SignalNamesTest, TheEntryForNoChannelComesOnlyWithTheNextSet) {
    CDescription const none = Channels({});
    CSignalNames names(none);
    EXPECT_TRUE(names.names().empty());
    EXPECT_TRUE(names.map().empty());
    // The flag alone leaves the map as it is; the entry for -1 appears when set builds the map
    // anew.
    names.add_invalid(true);
    EXPECT_TRUE(names.map().empty());
    names.set(none);
    EXPECT_EQ(Map(names), (std::map<int, std::wstring>{{-1, kDash}}));
    names.set(Channels({{0, 8}}));
    EXPECT_EQ(Map(names), (std::map<int, std::wstring>{{-1, kDash}, {0, L"Accel"}}));
    // The entry for -1 belongs to the map alone, so the list still starts with channel 0.
    EXPECT_EQ(Names(names), std::vector<std::wstring>{L"Accel"});

    CSignalNames copy(names);
    EXPECT_EQ(Map(copy), Map(names));
    CSignalNames assigned;
    assigned = names;
    // The assigned object was never told to add the entry, so finding -1 here shows that
    // assignment carries the flag along with the names.
    assigned.set(none);
    EXPECT_EQ(Map(assigned), (std::map<int, std::wstring>{{-1, kDash}}));
}

TEST_F(SignalNamesTest, AChannelCountBeyondTheSlotsNamesOnlyTheSlots) {
    CDescription d = Channels({{0, 7}});
    // The count is raised after the slots were filled. Reading 4000 channels would run past the
    // fixed slots, so names and map must both stop at the slot count.
    d.YDims(4000);
    CSignalNames names(d);
    EXPECT_EQ(names.names().size(), CDescription::POD::slots);
    EXPECT_EQ(names.map().size(), CDescription::POD::slots);
    EXPECT_EQ(std::wstring(names.names().front().GetString()), L"Mic");
}
