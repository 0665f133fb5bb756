// The comedi interfaces on a machine without boards: every opening fails with the vendors'
// failure results, and nothing is called with a handle that was never given.

#include "io-backends/simcard/AddiData.h"
#include "io-backends/simcard/Apci1500.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Lets the tests skip what needs a machine without boards when one of the four device files
// exists.
bool BoardsPresent() {
    for (int board = 0; board < 4; ++board)
        if (std::filesystem::exists("/dev/comedi" + std::to_string(board)))
            return true;
    return false;
}

TEST(ComediAddiData, WithoutABoardOpeningFailsAndOtherBoardsAreRefused) {
    addidata::Handle handle = nullptr;
    // 4 and -1 lie outside the board range, so these openings must fail on every machine and can
    // run before the skip.
    EXPECT_NE(addidata::ADDIDATA_OpenWin32Driver(4, &handle), 0);
    EXPECT_NE(addidata::ADDIDATA_OpenWin32Driver(-1, &handle), 0);
    EXPECT_EQ(handle, nullptr);
    if (BoardsPresent())
        GTEST_SKIP() << "a comedi device is present";
    EXPECT_NE(addidata::ADDIDATA_OpenWin32Driver(0, &handle), 0);
    uint16_t count = 7;
    uint8_t value = 0;
    // Zero is the failure result of these calls, whereas the openings above report failure with a
    // non-zero value.
    EXPECT_EQ(addidata::ADDIDATA_GetNumberOfDigitalInputs(nullptr, &count), 0);
    EXPECT_EQ(addidata::ADDIDATA_Read8DigitalInputs(nullptr, 0, &value), 0);
    EXPECT_EQ(addidata::ADDIDATA_Set8DigitalOutputsOff(nullptr, 0, 0xFF), 0);
    EXPECT_EQ(addidata::ADDIDATA_CloseWin32Driver(nullptr), 0);
}

TEST(ComediApci1500, WithoutABoardTheSlotSearchFindsNoneAndHandlesAreRefused) {
    if (BoardsPresent())
        GTEST_SKIP() << "a comedi device is present";
    EXPECT_EQ(apci1500::APCI1500_InitCompiler(0), 0);
    uint8_t slots[8] = {};
    EXPECT_EQ(apci1500::APCI1500_GetPCISlot(slots), 0);
    uint8_t handle = 0;
    EXPECT_NE(apci1500::APCI1500_SetBoardInformation(0, &handle), 0);
    // Slot 200 is beyond the four entries and is refused before a device is opened; slot 0 fails
    // because its device cannot be opened.
    EXPECT_NE(apci1500::APCI1500_SetBoardInformation(200, &handle), 0);
    uint8_t value = 0;
    // Handle 1 would be slot 0, whose opening has just failed, so these calls must refuse it.
    EXPECT_NE(apci1500::APCI1500_Read8DigitalInput(1, 1, &value), 0);
    EXPECT_NE(apci1500::APCI1500_OutputReset(1, 0xFFFF), 0);
    EXPECT_NE(apci1500::APCI1500_CloseBoardHandle(1), 0);
}

}  // namespace
