// The wave editor's build of the decoder facade: its own frame, application signals handed over
// without the dialog, the dialog opened on its own.

#include "can-libraries/Cordex/DecoderFacade.h"
#include "platform/testing/BuildPaths.h"

#include "can-libraries/components/ApplicationContext.h"
#include "can-libraries/components/DecoderSettings.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using Brenlo::ZorCanLib::DecoderSettings::DbcXmlController;

// Both the settings dictionary and the dialog hook are shared by the whole process, so each test
// starts by emptying them; otherwise a description or hook from an earlier test would still apply.
class CordexFacade : public ::testing::Test {
protected:
    void SetUp() override {
        Brenlo::Project::ApplicationFile::SeaDict().Replace({});
        DbcXmlController::SetDialogHook({});
    }
    // The hook a test installs captures that test's locals by reference, so it must not stay in
    // place after the test has returned.
    void TearDown() override { DbcXmlController::SetDialogHook({}); }
};

TEST_F(CordexFacade, FramesAreItsOwnAndSignalsGoOverWithoutTheDialog) {
    Cordex::MCanMessage empty;
    EXPECT_EQ(empty.data, std::vector<uint8_t>(8, 0));
    static_assert(std::is_same_v<decltype(empty.dir), Cordex::MCanMessage::eDir>, "the direction is a direction");
    EXPECT_EQ(empty.dir, Cordex::MCanMessage::Unknown);
    EXPECT_EQ(empty.canId, 0u);
    Cordex::MCanMessage taken(std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(taken.data.size(), 3u);

    std::vector<std::pair<int, float>> got;
    Cordex::MDbcDecoder facade(L"Wave", [&](int32_t, int32_t a, float v, int32_t) { got.push_back({a, v}); });
    std::string const path = platform::testing::TreePath(CORMANT_TESTDATA "/vehicle.dbc");
    ASSERT_TRUE(facade.DbcDecoder()->SetFileName(std::wstring(path.begin(), path.end()).c_str()));
    ASSERT_TRUE(facade.Create());
    ASSERT_FALSE(facade.Signals().empty());
    Cordex::MCanMessage frame;
    frame.canId = 256;
    frame.length = 8;
    frame.dir = static_cast<Cordex::MCanMessage::eDir>(5);
    // Read low byte first, 0x10 0x27 is 0x2710 = 10000; the value expected below is a quarter of
    // that, 2500.
    frame.SetData(0x10, 0x27, 0x50, 0, 0, 0, 0, 0);
    facade.Decode(frame);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].second, 2500.0f);
    // Emptied so that the next check speaks for the three-byte frame alone.
    got.clear();
    facade.Decode(taken);
    EXPECT_TRUE(got.empty()) << "fewer than 8 data bytes";

    int opened = 0;
    std::vector<Brenlo::ZorCanLib::DecoderSettings::AppSignal> offered;
    // Stands in for the dialog: it counts the openings, keeps the signals on offer and answers
    // false, which means cancelled.
    DbcXmlController::SetDialogHook([&](DbcXmlController& c) {
        ++opened;
        offered = c.ApplicationSignals();
        return false;
    });
    int changed = 0;
    facade.RegisterOnDecoderModification([&] { ++changed; });
    // Handing over the signals raises the modification callback once by itself; only
    // ChangeSettings reaches the dialog hook.
    facade.SetApplicationSignals({{3, 2, L"Speed", L"rpm"}});
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(changed, 1);
    facade.ChangeSettings();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].Type, 8) << "every record a number";
    EXPECT_EQ(offered[0].Name, L"Speed");
}

}  // namespace
