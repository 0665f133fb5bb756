// Parameter dispatch: copies kept equal, empty slots skipped, new sets, listeners.

#include "processing-modules/ParamDispatch.h"

#include "Sibrant/Clavis.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace paramdispatch_test {

class Holder : public CParamDispatch {};

TEST(ParamDispatch, DistributionMakesEveryOtherCopyEqualAndSkipsEmptySlots) {
    Holder holder;
    std::map<CClavis, float> live = {{CClavis(1, 2, 3, 4, 5, 6), 2e-5f}};
    std::map<CClavis, float> dialog;
    std::map<CClavis, float> third = {{CClavis(), 1.0f}};
    CParamDispatch::CParam<std::map<CClavis, float>> liveParam(&live, nullptr);
    CParamDispatch::CParam<std::map<CClavis, float>> dialogParam(&dialog, nullptr);
    CParamDispatch::CParam<std::map<CClavis, float>> thirdParam(&third, nullptr);
    EXPECT_FALSE(liveParam.Notify()) << "not added yet";
    EXPECT_EQ(holder.AddParam(0, 0, liveParam), 0);
    EXPECT_TRUE(liveParam.Notify()) << "a set of one copies nothing";
    EXPECT_EQ(holder.AddParam(1, 0, dialogParam), 0);
    EXPECT_EQ(holder.AddParam(4, 0, thirdParam), 0);
    auto* set = dynamic_cast<CParamDispatch::CParamSet<std::map<CClavis, float>>*>(holder.Set(0));
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->params.size(), 5u);
    EXPECT_EQ(set->params[2], nullptr);
    EXPECT_EQ(thirdParam.index, 4);
    EXPECT_EQ(thirdParam.set, set);

    EXPECT_TRUE(liveParam.Notify());
    EXPECT_EQ(dialog, live);
    EXPECT_EQ(third, live);
    dialog[CClavis()] = 3.0f;
    EXPECT_TRUE(dialogParam.Notify());
    EXPECT_EQ(live.size(), 2u);
    EXPECT_EQ(third, dialog);
    EXPECT_FALSE(set->Distribute(-1));
    EXPECT_FALSE(set->Distribute(2)) << "an empty slot distributes nothing";
}

TEST(ParamDispatch, NewSetsAndTypesOfASet) {
    Holder holder;
    float gain = 1.0f, copy = 0.0f;
    bool flag = true, other = false;
    CParamDispatch::CParam<float> gainParam(&gain, nullptr);
    CParamDispatch::CParam<float> copyParam(&copy, nullptr);
    CParamDispatch::CParam<bool> flagParam(&flag, nullptr);
    CParamDispatch::CParam<bool> otherParam(&other, nullptr);
    EXPECT_EQ(holder.AddParam(0, -1, gainParam), 0);
    EXPECT_EQ(holder.AddParam(0, -1, flagParam), 1) << "a negative set number appends a set";
    EXPECT_EQ(holder.AddParam(1, 0, copyParam), 0);
    EXPECT_EQ(holder.AddParam(1, 3, otherParam), 3);
    EXPECT_EQ(holder.Set(2), nullptr);
    EXPECT_EQ(holder.sets.size(), 4u);
    gain = 0.5f;
    EXPECT_TRUE(gainParam.Notify());
    EXPECT_EQ(copy, 0.5f);
    EXPECT_FALSE(other) << "another set is not touched";
#ifdef NDEBUG
    CParamDispatch::CParam<int> wrong(nullptr, nullptr);
    EXPECT_EQ(holder.AddParam(2, 0, wrong), -1) << "a set of floats takes no int";
    EXPECT_EQ(wrong.set, nullptr);
#endif
}

TEST(ParamDispatch, ListenersHearEveryDistributionButTheirOwn) {
    Holder holder;
    std::vector<int> a, b;
    std::vector<int> live = {1}, dialog;
    CParamDispatch::CParam<std::vector<int>> liveParam(&live, nullptr);
    CParamDispatch::CParam<std::vector<int>> dialogParam(&dialog, nullptr);
    holder.AddParam(0, 2, liveParam);
    holder.AddParam(1, 2, dialogParam);
    std::vector<std::string> heard;
    CParamDispatch::CParamSetBase* set = holder.Set(2);
    int const dialogListener = set->AddListener(
        [&](std::pair<int, int> const& what) { heard.push_back("dialog " + std::to_string(what.second)); }, 1);
    set->AddListener([&](std::pair<int, int> const& what) {
        heard.push_back("module " + std::to_string(what.first) + " " + std::to_string(what.second));
    });
    liveParam.Notify();
    dialogParam.Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"dialog 2", "module 1 2", "module 1 2"}));
    set->RemoveListener(dialogListener);
    heard.clear();
    liveParam.Notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"module 1 2"}));
    EXPECT_EQ(set->AddListener([](std::pair<int, int> const&) {}), dialogListener) << "an empty slot is reused";
}

}  // namespace paramdispatch_test
