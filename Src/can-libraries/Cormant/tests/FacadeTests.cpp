// The component-side decoder facade: its views after Create and after a settings change, view
// changes in force from the next frame, the frame's direction and length rules, release once.

#include "CormantTestSupport.h"

#include "can-libraries/Cormant/DecoderFacade.h"

#include <gtest/gtest.h>

using namespace cormanttest;

namespace {

class Facade : public Context {};

struct Got {
    int32_t dataId;
    int32_t appSignalId;
    float value;
    int32_t time;
};

Tromvel::CanMessage EngineFrame(uint32_t dir = Tromvel::CanMessage::Input) {
    Tromvel::CanMessage frame;
    frame.canId = 256;
    frame.length = 8;
    frame.time = 42;
    frame.dir = static_cast<Tromvel::CanMessage::eDir>(dir);
    frame.data = {0x10, 0x27, 0x50, 0, 0, 0, 0, 0};  // Speed 10000 * 0.25, Temp 0x50 - 40
    return frame;
}

TEST_F(Facade, ViewsFollowTheDecoderAndTheirTiesActFromTheNextFrame) {
    std::vector<Got> got;
    Cormant::MDbcDecoder facade(L"Facade", [&](int32_t d, int32_t a, float v, int32_t t) {
        got.push_back({d, a, v, t});
    });
    ASSERT_TRUE(facade.Create());
    EXPECT_TRUE(facade.Signals().empty()) << "no description loaded";
    ASSERT_TRUE(facade.DbcDecoder()->SetFileName(WideTestData("vehicle.dbc")));
    ASSERT_TRUE(facade.Create());
    std::vector<std::wstring> names;
    facade.DbcDecoder()->EnumSignals([&](Cormant::CDbcSignal& s) { names.emplace_back(s.name.GetString()); });
    ASSERT_EQ(facade.Signals().size(), names.size());
    for (size_t k = 0; k < names.size(); ++k)
        EXPECT_EQ(facade.Signals()[k].Name(), names[k].c_str());
    Cormant::MDbcSignal speed = facade.Signals().front();
    ASSERT_EQ(speed.Name(), L"Speed");
    EXPECT_EQ(speed.CanId(), 256);
    EXPECT_EQ(speed.Factor(), 0.25);
    EXPECT_EQ(speed.Unit(), L"rpm");
    EXPECT_EQ(speed.Maximum(), 16383.75);

    facade.Decode(EngineFrame());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].appSignalId, -1);
    EXPECT_EQ(got[0].value, 2500.0f);
    EXPECT_EQ(got[0].time, 42);
    size_t const perFrame = got.size();
    got.clear();
    speed.DataId(7);
    speed.AppSignalId(70);
    speed.Active(false);
    EXPECT_EQ(speed.DbcSignal()->appSignalId, 70);
    facade.Decode(EngineFrame(5));  // direction 5 goes as 0 and is decoded
    ASSERT_EQ(got.size(), perFrame) << "Active changes nothing in decoding";
    EXPECT_EQ(got[0].dataId, 7);
    EXPECT_EQ(got[0].appSignalId, 70);
    // Fewer than 8 data bytes: refused.
    got.clear();
    Tromvel::CanMessage shortFrame = EngineFrame();
    shortFrame.data.resize(7);
    facade.Decode(shortFrame);
    EXPECT_TRUE(got.empty());
}

TEST_F(Facade, ASettingsChangeRebuildsTheViewsAndTellsTheHost) {
    Cormant::MDbcDecoder facade(L"Facade", {});
    ASSERT_TRUE(facade.DbcDecoder()->SetFileName(WideTestData("vehicle.dbc")));
    ASSERT_TRUE(facade.Create());
    std::vector<Brenlo::ZorCanLib::DecoderSettings::AppSignal> offered;
    Brenlo::ZorCanLib::DecoderSettings::DbcXmlController::SetDialogHook([&](auto& controller) {
        offered = controller.ApplicationSignals();
        controller.SetTie(L"Speed", {55, 5, true});
        return true;
    });
    int changed = 0;
    facade.RegisterOnDecoderModification([&] { ++changed; });
    facade.ChangeSettings({{55, 2, L"Engine speed", L"rpm"}, {56, 8, L"Oil", L"%"}});
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].Type, 2);
    EXPECT_EQ(offered[1].Name, L"Oil");
    EXPECT_EQ(changed, 1);
    ASSERT_FALSE(facade.Signals().empty());
    EXPECT_EQ(facade.Signals().front().AppSignalId(), 55) << "views of the reloaded tables";
    EXPECT_EQ(facade.Signals().front().DataId(), 5);
    facade.Dispose();
    facade.Dispose();
    EXPECT_EQ(facade.DbcDecoder(), nullptr);
    EXPECT_TRUE(facade.Signals().empty());
    facade.Decode(EngineFrame());
}

}  // namespace
