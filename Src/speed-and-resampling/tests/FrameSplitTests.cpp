#include "speed-and-resampling/resampling/FrameSplit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

struct SplitCase {
    unsigned channels;
    unsigned count;
};

class FrameSplitTest : public ::testing::TestWithParam<SplitCase> {};

// Every channel's row holds its samples of every frame and nothing past them; every third
// channel has no row and is left out.
TEST_P(FrameSplitTest, EveryChannelGetsItsSamplesOfEveryFrame) {
    SplitCase const c = GetParam();
    std::vector<float> frames(static_cast<size_t>(c.channels) * c.count);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<float>(i) + 0.25f;
    constexpr float kUntouched = -7.0f;
    std::vector<std::vector<float>> rows(c.channels, std::vector<float>(c.count + 3, kUntouched));
    std::vector<float*> targets(c.channels);
    for (unsigned ch = 0; ch < c.channels; ++ch)
        targets[ch] = ch % 3 == 2 ? nullptr : rows[ch].data() + 1;
    varnock::SplitFrames(targets.data(), frames.data(), c.channels, c.count);
    for (unsigned ch = 0; ch < c.channels; ++ch) {
        std::vector<float> expected(c.count + 3, kUntouched);
        if (targets[ch] != nullptr)
            for (unsigned f = 0; f < c.count; ++f)
                expected[f + 1] = static_cast<float>(static_cast<size_t>(f) * c.channels + ch) + 0.25f;
        ASSERT_EQ(rows[ch], expected) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrameSplitTest,
                         ::testing::Values(SplitCase{1, 9}, SplitCase{3, 17}, SplitCase{8, 0}, SplitCase{8, 8},
                                           SplitCase{8, 13}, SplitCase{15, 2048}, SplitCase{16, 2048},
                                           SplitCase{17, 31}, SplitCase{24, 7}));

}  // namespace
