#include "usb-interface/IntelHex.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(IntelHex, Placeholder) {
    std::istringstream text(":00000001FF");
    CIntelHex hex;
    EXPECT_TRUE(hex.read(text));
}
