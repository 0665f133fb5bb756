// The fade of dialogs and sheets: steps per tick and where a fade ends.

#include "dialog-toolkit/ui/Fade.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs a fade to its end; the alphas after each tick.
std::vector<int> RunToEnd(CFade& fade, int alpha) {
    std::vector<int> alphas;
    for (int next = fade.Tick(alpha); next >= 0 && alphas.size() < 300; next = fade.Tick(alpha)) {
        alpha = next;
        alphas.push_back(alpha);
    }
    return alphas;
}

TEST(Fade, StepIsTheDistanceOverTheTicksTruncatedTowardZero) {
    struct Case {
        int current, target, duration;
        bool started;
        int step;
    };
    const Case cases[] = {
        {255, 0, 200, true, -31},                              // 8 ticks
        {0, 255, 200, true, 31},   {255, 220, 200, true, -4},  // -35 / 8
        {255, 253, 200, true, 0},                              // truncates to 0: fades nothing
        {0, 255, 10, true, 255},                               // shorter than one tick: one tick
        {0, 255, -5, true, 255},   {0, 255, 49, true, 255},    // 49 / 25 = 1 tick
        {0, 255, 50, true, 127},   {0, 300, 200, true, 31},    // target clamped to 255
        {255, -9, 200, true, -31},                             // and to 0
        {255, 300, 200, false, 0},                             // clamped target is the current alpha
        {100, 100, 200, false, 0},
    };
    for (const Case& c : cases) {
        CFade fade;
        EXPECT_EQ(fade.Start(c.current, c.target, c.duration), c.started) << c.current << "->" << c.target;
        EXPECT_EQ(fade.Step(), c.step) << c.current << "->" << c.target << " in " << c.duration;
    }
}

TEST(Fade, TicksStopAtTheTargetAndThenReportNoFade) {
    CFade fade;
    ASSERT_TRUE(fade.Start(255, 0, 200));
    EXPECT_EQ(RunToEnd(fade, 255), (std::vector<int>{224, 193, 162, 131, 100, 69, 38, 7, 0}));
    EXPECT_EQ(fade.Tick(0), -1);

    ASSERT_TRUE(fade.Start(255, 220, 200));
    EXPECT_EQ(RunToEnd(fade, 255), (std::vector<int>{251, 247, 243, 239, 235, 231, 227, 223, 220}));

    ASSERT_TRUE(fade.Start(255, 253, 200));
    EXPECT_EQ(fade.Tick(255), -1) << "a zero step ends at the first tick";

    ASSERT_TRUE(fade.Start(0, 255, 200));
    EXPECT_EQ(fade.Tick(0), 31);
    fade.Stop();
    EXPECT_EQ(fade.Tick(31), -1);
}

}  // namespace
