// The rules of the data-sources list: the source filter, the columns and the rows.

#include "ScopeTestSupport.h"

#include "display-modules/scope/ScopeSources.h"

#include <string>
#include <vector>

namespace {

using namespace panorettest;
using panoret::ScopeSources;

// The question mark exposes a wrong store number: in the rows only the name of store 2 may show
// up, while store 0 gets the fixed text Mean.
CString StoreName(int store) { return store == 2 ? CString(L"Run-in") : CString(L"?"); }

// Mode 1 is the limits and 10 plus n the mean of store n, so 106 is store 96, the last one with a
// filter. At first measured curves and limits are admitted and means are not. Toggle flips one
// filter and returns whether the command was one of the menu's.
TEST(ScopeSources, FilterAdmitsByModeAndTheMenuTogglesIt) {
    ScopeSources sources;
    struct Case {
        int mode;
        bool admitted;
    } const initial[] = {{0, true}, {1, true}, {2, true}, {9, true}, {10, false}, {12, false}, {106, false}};
    for (Case const& c : initial)
        EXPECT_EQ(sources.Admits(c.mode), c.admitted) << c.mode;
    EXPECT_TRUE(sources.Toggle(ScopeSources::kMeasuredCommand));
    EXPECT_TRUE(sources.Toggle(ScopeSources::kMeanCommand + 2));
    EXPECT_TRUE(sources.Toggle(ScopeSources::kMeanCommand + 96));
    EXPECT_FALSE(sources.Toggle(ScopeSources::kMeanCommand + 97)) << "the menu stops at store 96";
    EXPECT_FALSE(sources.Toggle(32783));
    EXPECT_FALSE(sources.Admits(0));
    EXPECT_TRUE(sources.Admits(12));
    EXPECT_TRUE(sources.Admits(106));
    EXPECT_FALSE(sources.Admits(107)) << "no filter beyond store 96, whatever the registry holds";
    EXPECT_FALSE(sources.Admits(10 + 1000));
    EXPECT_TRUE(sources.Toggle(ScopeSources::kMeanCommand + 2));
    EXPECT_FALSE(sources.Admits(12)) << "toggled back";
}

// A column appears only if keys of the registry differ in that part. In the second case channel
// and location differ and bring no column; in the third the parameter differs beside the
// instrument; the last differs in the sensor, 7 against 8.
TEST(ScopeSources, ColumnsOnlyForInstrumentsAndSensorsThatDiffer) {
    CScopeModule::KvEintrag_t const entry;
    struct Case {
        std::vector<CClavis> keys;
        bool sensor, instrument;
    } const cases[] = {
        {{}, false, false},
        {{CClavis(0, 1001, 1, 1, 150, 7), CClavis(0, 1001, 2, 2, 150, 7)}, false, false},
        {{CClavis(0, 1001, 1, 1, 150, 7), CClavis(0, 1002, 1, 1, 160, 7)}, false, true},
        {{CClavis(0, 1001, 1, 1, 150, 7), CClavis(1, 1001, 1, 1, 150, 8)}, true, false},
    };
    for (Case const& c : cases) {
        CScopeModule::Registry registry;
        for (CClavis const& key : c.keys)
            registry.emplace(key, entry);
        auto const columns = ScopeSources::ColumnsOf(registry);
        EXPECT_EQ(columns.sensor, c.sensor) << c.keys.size();
        EXPECT_EQ(columns.instrument, c.instrument);
    }
}

TEST(ScopeSources, RowsInRegistryOrderWithKindsAndDisplayCells) {
    seatest::ScopedSeas seas;
    ScopedNames names;
    CQtParamInstance instance;
    CScopeModule::Registry registry;
    CScopeModule::KvEintrag_t shown;
    shown.colour = 17;
    shown.pane = 3;
    CScopeModule::KvEintrag_t hidden;
    hidden.hidden = true;
    registry.emplace(CClavis(0, 1001, 2, 1, 150, 7), shown);
    registry.emplace(CClavis(1, 1001, 2, 1, 150, 7), shown);
    registry.emplace(CClavis(10, 1001, 2, 1, 150, 7), hidden);
    registry.emplace(CClavis(12, 1001, 2, 1, 150, 7), shown);
    ScopeSources sources;
    // The means are filtered out at first, so without these two calls only the measured curve and
    // the limit would give rows.
    sources.Toggle(ScopeSources::kMeanCommand);
    sources.Toggle(ScopeSources::kMeanCommand + 2);
    auto const rows = sources.Rows(registry, instance, &StoreName);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].location, L"Input");
    EXPECT_EQ(rows[0].channel, L"Time");
    EXPECT_EQ(rows[0].sensor, L"Mic");
    EXPECT_EQ(rows[0].instrument, L"Level");
    EXPECT_EQ(rows[0].parameter, L"RMS");
    EXPECT_EQ(rows[1].parameter, L"RMS \u2022lim");
    EXPECT_EQ(rows[2].parameter, L"RMS \u2022Mean");
    EXPECT_EQ(rows[3].parameter, L"RMS \u2022Run-in");
    EXPECT_TRUE(rows[0].shown);
    // Panes count from 0 and the display cell from 1, so pane 3 shows as 4. A hidden entry shows
    // dashes in the hidden colour instead of its pane.
    EXPECT_EQ(rows[0].display, L"4");
    EXPECT_EQ(rows[0].displayColour, 17);
    EXPECT_FALSE(rows[2].shown);
    EXPECT_EQ(rows[2].display, L"---");
    EXPECT_EQ(rows[2].displayColour, ScopeSources::kHiddenColour);
    // Limits are admitted from the start, so this one call switches them off and takes the row of
    // mode 1 out: 4 - 1 = 3.
    sources.Toggle(ScopeSources::kLimitsCommand);
    EXPECT_EQ(sources.Rows(registry, instance, &StoreName).size(), 3u) << "limits filtered out";
}

}  // namespace
