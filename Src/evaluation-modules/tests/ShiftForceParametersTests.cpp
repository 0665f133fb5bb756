// The parameter lookups of the shift-force evaluation over the shift lake: shifting locations,
// trigger intervals with their messages, result parameters by base name, and the shifting
// scheme.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ShiftForceParameters.h"

namespace {

using namespace shifttest;
using ostrel::ShiftParameters;

class ParametersTest : public ShiftLakeTest {};

TEST_F(ParametersTest, ShiftingLocations) {
    // With lane 30, location 30 is left out of the search for a gear. With lane -1 it is an
    // ordinary candidate: entering gear 1 then matches 23 and 30, the first is returned and the
    // ambiguity is reported. No match at all gives -1 without a message.
    struct Case {
        bool modeIds;
        int lane;
        int gear;
        bool in;
        int location;
        wchar_t const* told;  // the multiple-match message, or null
    } const cases[] = {
        {false, 30, 1, false, 22, nullptr},
        {false, 30, 1, true, 23, nullptr},
        {false, -1, 1, true, 23, L"(23 and 30) found for PhysMode 1 in"},  // the lane's code when it is not the lane
        {false, 30, 3, true, 27, nullptr},
        {false, 30, 5, false, -1, nullptr},
        {true, 30, 1, false, 23, L"(23 and 27) found for PhysMode 1 out"},  // the last further match is named
        {true, 30, 2, true, 22, L"(22 and 26) found for PhysMode 2 in"},
        {true, -1, 2, true, 22, L"(22 and 30) found for PhysMode 2 in"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.gear * 10 + (c.in ? 1 : 0) + (c.modeIds ? 100 : 0));
        size_t const before = Messages().size();
        ShiftParameters parameters(params, L"M", c.modeIds);
        parameters.laneLocation = c.lane;
        EXPECT_EQ(parameters.ShiftingLocation(c.gear, c.in), c.location);
        // One message at most for each lookup, however many locations match.
        EXPECT_EQ(Messages().size() - before, c.told != nullptr ? 1u : 0u);
        if (c.told != nullptr) {
            EXPECT_NE(Messages().back().find(c.told), std::wstring::npos)
                << platform::ToUtf8(CString(Messages().back().c_str()));
        }
    }
}

TEST_F(ParametersTest, TriggerLookups) {
    // The cache column goes in and comes out. A lookup that succeeds by its own entry leaves
    // trigger 7 in it; a parameter without an entry then falls back on that trigger and says so.
    // With -1 there is nothing to fall back on and the lookup fails. A mode or signal id of -1
    // fails silently.
    struct Case {
        int mode, ip, signal, cache;
        bool found;
        int cacheAfter;
        wchar_t const* told;
        size_t messages;
    } const cases[] = {
        {100, 5001, 31, -1, true, 7, nullptr, 0},
        {100, 5004, 31, 7, true, 7, L"No CalcParam Trigger Entry found for IpParam 5004 'Noise'", 1},
        // Without an entry and with no trigger cached: both messages.
        {100, 5004, 31, -1, false, -1, L"Invalid trigger entry for IpParam 5004 'Noise'", 2},
        {55, 5001, 31, -1, false, -1, L"No entry in Mode '' for Trigger Shift travel (IpParam 5001 'Force')", 1},
        {100, 5001, 33, -1, false, -1, L"signal id mismatch! Reason: Entry 31 (should be 33) in Mode 'Shifting'", 1},
        {-1, 5001, 31, -1, false, -1, nullptr, 0},
        {100, 5001, -1, -1, false, -1, nullptr, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.mode * 100000 + c.ip);
        size_t const before = Messages().size();
        ShiftParameters parameters(params, L"M", false);
        // A copy, because the lookup writes to its argument and the table is const.
        int cache = c.cache;
        ostrel::TriggerInterval interval;
        EXPECT_EQ(parameters.LookupTrigger(c.mode, c.ip, c.signal, cache, interval), c.found);
        EXPECT_EQ(cache, c.cacheAfter);
        if (c.found) {
            // Both successful rows end at the same trigger, so one set of numbers serves the
            // direct lookup and the fallback.
            EXPECT_EQ(interval.start, 1.0f);
            EXPECT_EQ(interval.stop, 10.0f);
            EXPECT_EQ(interval.step, 0.5f);
        }
        EXPECT_EQ(Messages().size() - before, c.messages);
        if (c.told != nullptr) {
            // Counts over the whole test, not from the start of the case, so the order of the rows
            // matters: the third row repeats the second row's message, and checked after it the
            // second would find two.
            EXPECT_EQ(Told(c.told), 1u);
        }
    }
}

TEST_F(ParametersTest, ResultParametersByBaseName) {
    struct Case {
        int ip;
        ostrel::ResultParameters slots;
    } const cases[] = {
        {5001, {1100, 1101, 1102, 1103, 1104}},  // no dot: the results without one; 1104 by its definition
        {5010, {1100, 1101, 1102, 1103, 1104}},
        {5003, {1110, 1111, -1, -1, -1}},  // "Gear3": found after the first character only
        {9999, {1095, -1, -1, -1, -1}},    // no name: the lowest result parameter alone
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.ip);
        ShiftParameters parameters(params, L"M", false);
        // Used only where the parameter has no name: 9999 gets 1095 in slot 0 and -1 elsewhere.
        parameters.lowestResultParameter = 1095;
        EXPECT_EQ(parameters.ResultParametersOf(c.ip), c.slots);
    }
}

TEST_F(ParametersTest, TheSchemeIsCompletedReadAndWritten) {
    // A line holds the gear, 1 for the left side, and the pane counted from 0. Gear 2 is known to
    // the lake, gear 9 is not.
    CSeaBase::ApplicationSea()->AddListLine(L"M-Schaltschema", L"2 1 6");
    CSeaBase::ApplicationSea()->AddListLine(L"M-Schaltschema", L"9 0 8");
    ostrel::ShiftingScheme scheme;
    ostrel::LookupScheme(lookup::read, L"M", scheme);
    ASSERT_EQ(scheme.size(), 2u);
    EXPECT_FALSE(scheme.at(9).present);
    // A gear without an entry gets the pane after the largest present one. Reading alone marks no
    // entry as present, so pane 8 of gear 9 has no say and the answer is 1.
    EXPECT_EQ(ostrel::SchemePane(scheme, 7), 1) << "nothing present yet";
    // Has to follow the read: it adds the gears and the lane that the lines lack and marks gear 2
    // as present, without touching what was read for it.
    ostrel::CompleteScheme(scheme, params);
    EXPECT_EQ(scheme.at(1), (SSchaltschemaEintrag{true, 0, true}));
    EXPECT_EQ(scheme.at(2), (SSchaltschemaEintrag{true, 6, true})) << "a read entry keeps its side and pane";
    EXPECT_EQ(scheme.at(3), (SSchaltschemaEintrag{true, 1, true}));
    EXPECT_EQ(scheme.at(-1), (SSchaltschemaEintrag{true, 4, true}));
    EXPECT_FALSE(scheme.at(9).present);
    EXPECT_EQ(ostrel::SchemePane(scheme, 7), 7) << "one above the largest present pane; gear 9 does not count";
    EXPECT_FALSE(ostrel::SchemeLeft(scheme, 7));
    ostrel::SetSchemeEntry(scheme, 7, true, 2);
    EXPECT_TRUE(ostrel::SchemeLeft(scheme, 7));
    ostrel::LookupScheme(lookup::write, L"M", scheme);
    std::vector<std::wstring> lines = SeaListLines(L"M-Schaltschema");
    // The written lines may be padded in front; only their numbers are compared.
    for (std::wstring& line : lines)
        line.erase(0, line.find_first_not_of(L" \t"));
    // Writing replaces the two old lines with one for each entry, in order of gear with the lane's
    // -1 first. Gear 9 is written although it is not present, so its setting survives a save.
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"-1 1 4", L"1 1 0", L"2 1 6", L"3 1 1", L"7 1 2", L"9 0 8"}));
    ostrel::ShiftingScheme back;
    ostrel::LookupScheme(lookup::read, L"M", back);
    EXPECT_EQ(back.size(), 6u);
    EXPECT_EQ(back.at(7).pane, 2);
}

}  // namespace
