// External errors entered by the centre's plug-in: the whole list or nothing, under the keys and
// codes of the external-error table, then one report rebuild.

#include "CentreRig.h"
#include "SeaTestSupport.h"

#include "command-centre/plugins/ExtErrorPlugin.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::CentreRig;

// Counts the "Build Report" commands (code 10).
class ReportCounter : public CCommandDispatcherClient {
public:
    long OnFlow(unsigned long code, void const*, wchar_t const*, void const*) {
        builds += code == 10 ? 1 : 0;
        return 0;
    }
    int builds = 0;
};

struct ExtErrorRig {
    explicit ExtErrorRig(bool withPlugin = true)
        : rig(false, true, false, false, [&](CentreRig& r) {
              if (withPlugin)
                  r.Add<CCommandCenterPluginExtErrorJZ>(*r.centre, L"ExtError", L"ExtError");
              r.dispatcher.AddClient(mcAblaufsteuerKommando, &counter, AsCommandHandler(&ReportCounter::OnFlow),
                                     L"counter", nullptr);
          }) {}

    bool Insert(wchar_t const* type = L"SHIFT") {
        bool const inserted = rig.Flow(1, type) == 1 && rig.Settle();
        rig.shop.DismissErrors();
        counter.builds = 0;
        return inserted;
    }
    // The entries as "mode instrument code value limit reference position".
    std::vector<std::wstring> Entries() const {
        std::vector<std::wstring> entries;
        for (auto const& [key, error] : rig.shop.ErrorList()) {
            CString line;
            line.Format(L"%d %d %d %g %g %g %g", key.part[0], key.part[1], error.Code, error.Value, error.Limit,
                        error.Reference, error.Position);
            entries.emplace_back(line.GetString());
        }
        return entries;
    }

    ReportCounter counter;
    CentreRig rig;
};

TEST(PluvetExtErrors, EnteredUnderTheirTableKeysAtOnce) {
    ExtErrorRig ext;
    ASSERT_TRUE(ext.Insert());
    // 3 and 7 have their own entries; 44 takes entry 0's key with its own number as the code.
    EXPECT_EQ(ext.rig.Flow(25, L" 3 1.5 2.5 3.5, ,7,44 9"), 0);
    EXPECT_EQ(ext.Entries(),
              (std::vector<std::wstring>{L"1 1050 12 1.5 2.5 0 3.5", L"1 1051 17 0 0 0 0", L"1 5000 44 9 0 0 0"}));
    EXPECT_EQ(ext.counter.builds, 1);
    // An empty list: nothing entered, no rebuild, taken with the result unchanged.
    EXPECT_EQ(ext.rig.Flow(25, L""), 0);
    EXPECT_EQ(ext.rig.Flow(25, L" , ,"), 0);
    EXPECT_EQ(ext.counter.builds, 1);
}

TEST(PluvetExtErrors, AFaultyItemLeavesTheWholeListToTheCentre) {
    struct Case {
        wchar_t const* text;
        wchar_t const* message;
        long centreResult;
    } const cases[] = {
        {L"3 1, 0", L"SetExtError: 3 1, 0 --\u00bb ExtError No. 0 not allowed!", 2},
        {L"3, abc", L"SetExtError: 3, abc --\u00bb ExtError No. 0 not allowed!", 2},
        {L"3, -7", L"SetExtError: 3, -7 --\u00bb ExtError No. 0 not allowed!", 1},
    };
    for (Case const& c : cases) {
        ExtErrorRig ext;
        ASSERT_TRUE(ext.Insert());
        seatest::ReportRecorder output;
        EXPECT_EQ(ext.rig.Flow(25, c.text), c.centreResult) << c.text;
        auto const lines = output.Containing(c.message);
        ASSERT_FALSE(lines.empty()) << c.text;
        EXPECT_EQ(lines[0].style, PrWin::StyleWarning);
        if (c.centreResult == 2) {
            // Neither the plug-in nor the centre enters half a list.
            EXPECT_TRUE(ext.Entries().empty()) << c.text;
            EXPECT_EQ(ext.counter.builds, 0) << c.text;
        }
    }
    // Without a default entry an unknown number refuses the list.
    ExtErrorRig ext;
    ASSERT_TRUE(ext.Insert(L"REPORT"));
    seatest::ReportRecorder output;
    EXPECT_EQ(ext.rig.Flow(25, L"3"), 2);
    EXPECT_EQ(output.Containing(L"no default entry in 'ExternalError' table in parameter data base!\n").size(), 2u);
    EXPECT_TRUE(ext.Entries().empty());
}

TEST(PluvetExtErrors, WithoutATestObjectTheCentreAnswers) {
    ExtErrorRig ext;
    EXPECT_EQ(ext.rig.Flow(25, L"3"), 0);
    EXPECT_TRUE(ext.Entries().empty());
    // The centre alone also enters nothing of a list with a faulty item.
    ExtErrorRig centreOnly(false);
    ASSERT_TRUE(centreOnly.Insert());
    EXPECT_EQ(centreOnly.rig.Flow(25, L"3, 7, 0"), 2);
    EXPECT_TRUE(centreOnly.Entries().empty());
    EXPECT_EQ(centreOnly.rig.Flow(25, L"3, 7"), 1);
    EXPECT_EQ(centreOnly.Entries().size(), 2u);
}

}  // namespace
