/*
 * Compares the text CandumpLine builds for a stamp in microseconds, an interface name and a frame
 * with complete expected lines, newline included.
 */
#include "platform/can/CanLib.h"
#include "platform/can/Candump.h"

#include <gtest/gtest.h>

using namespace platform::can;

TEST(Candump, LinesHaveTheLogFormat) {
    struct Case {
        uint64_t micros;
        Frame frame;
        char const* line;
    };
    // 1500001 microseconds print as 1 second and 500001 millionths. The flag picks the id width,
    // not the value: extended 0x2000 takes eight digits, standard 0x5 takes three.
    Case const cases[] = {
        {0, {0x123, canMSG_STD, 4, {0xDE, 0xAD, 0xBE, 0xEF}}, "(0000000000.000000) loop0 123#DEADBEEF\n"},
        {1500001, {0x5, 0, 0, {}}, "(0000000001.500001) loop0 005#\n"},
        {12, {0x2000, canMSG_EXT, 1, {0x0A}}, "(0000000000.000012) loop0 00002000#0A\n"},
        {12, {0x80, canMSG_ERROR_FRAME, 0, {}}, "(0000000000.000012) loop0 20000080#\n"},
        {12, {0x7FF, canMSG_RTR, 0, {}}, "(0000000000.000012) loop0 7FF#R\n"},
        {12, {0x7FF, canMSG_RTR | canMSG_EXT, 3, {}}, "(0000000000.000012) loop0 000007FF#R3\n"},
        {12, {0x10, canFDMSG_FDF, 2, {1, 2}}, "(0000000000.000012) loop0 010##00102\n"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CandumpLine(c.micros, "loop0", c.frame), c.line);
}
