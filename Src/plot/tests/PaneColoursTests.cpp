// The colour arithmetic of the pane painting.

#include "plot/PaneColours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>

TEST(PaneColours, ArithmeticPerChannel) {
    // Grey is the mean of the three channels: (0x10 + 0x20 + 0x30) / 3 = 0x20.
    EXPECT_EQ(GrauWert(0x102030), 0x202020u);
    EXPECT_EQ(GrauWert(0x0000FF), 0x555555u);
    struct Case {
        uint32_t a, b;
        unsigned alpha;
        uint32_t expected;
    };
    // Alpha weighs the first colour in 256ths and fractions are cut: 255 * 128 / 256 gives 127, or
    // 0x7F. The top byte of a colour is ignored.
    for (Case c : {Case{0xFF0000, 0x0000FF, 128, 0x7F007F}, Case{0x123456, 0x000000, 256, 0x123456},
                   Case{0x123456, 0xFFFFFFFF, 0, 0xFFFFFF}, Case{0x000000, 0xFFFFFFFF, 170, 0x555555}})
        EXPECT_EQ(FarbeMischen(c.a, c.b, c.alpha), c.expected) << std::hex << c.a << " " << c.b << " " << c.alpha;
    EXPECT_EQ(FarbeAbdunkeln(0xC86432, 50), 0x643219u);
    EXPECT_EQ(FarbeAbdunkeln(0xFFFFFF, 100), 0u);
}
