// The line decoder against a stub centre: names and splitting, replies in plain and Quarn mode,
// deferred replies, bad input.

#include "DecoderRig.h"

#include <gtest/gtest.h>

namespace {

using pluvettest::DecoderRig;
using Replies = std::vector<std::wstring>;

TEST(PluvetDecoder, PingAnswersAtOnce) {
    DecoderRig rig;
    EXPECT_EQ(rig.Line(L"Ping"), Replies{L"OK"});
    EXPECT_EQ(rig.Line(L"Ping: abc "), Replies{L"abc"});
    EXPECT_TRUE(rig.centre.calls.empty());
}

}  // namespace
