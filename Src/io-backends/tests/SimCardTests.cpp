// The simulated cards themselves: private segments of the user, handles checked after close,
// names kept inside the namespace, and the simulator's refusal of bad scripts.

#include "IoRig.h"

#include "io-backends/simcard/AddiData.h"
#include "io-backends/simcard/Cifx.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using simcard::Family;

TEST(SimCard, SegmentThatOthersCouldReadIsRefused) {
    iotest::CardNamespace cards;
    std::unique_ptr<simcard::Card> card = simcard::Card::Create(Family::Cifx, 1, 16, 16);
    ASSERT_NE(card, nullptr);
    // The segment opens as it was created, so the refusal below comes from the changed mode alone.
    EXPECT_NE(simcard::Card::Open(Family::Cifx, 1), nullptr);
    int const fd = shm_open(simcard::SegmentName(Family::Cifx, 1).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    // Mode 0644 lets group and others read the segment. That is enough for Open to refuse it, even
    // though the owner is still the same user.
    ASSERT_EQ(fchmod(fd, 0644), 0);
    close(fd);
    std::string reason;
    EXPECT_EQ(simcard::Card::Open(Family::Cifx, 1, &reason), nullptr);
    EXPECT_NE(reason.find("not the user's own"), std::string::npos) << reason;
}

TEST(SimCard, NamesStayPlainAndBoardsOutsideHaveNone) {
    // Slashes, dots and a blank in the variable must not get into the segment name, where they
    // could point outside the namespace.
    setenv("SONVARA_SIMCARD", "../../etc/x y", 1);
    std::string const name = simcard::SegmentName(Family::Cif, 3);
    unsetenv("SONVARA_SIMCARD");
    // The search starts at 1 because the name of a shared memory object begins with a slash of its
    // own.
    EXPECT_EQ(name.find('/', 1), std::string::npos) << name;
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
    // A board number out of range gives an empty name, and Create returns null for it instead of
    // making a segment.
    EXPECT_EQ(simcard::SegmentName(Family::Cif, 4), "");
    EXPECT_EQ(simcard::SegmentName(Family::Cif, -1), "");
    EXPECT_EQ(simcard::Card::Create(Family::Cif, 4, 1, 1), nullptr);
}

TEST(SimCard, CallsWithAClosedHandleAreCountedAndRefused) {
    iotest::Rig rig;
    rig.Plug(Family::AddiData, 0, 8, 8);
    addidata::Handle handle = nullptr;
    ASSERT_EQ(addidata::ADDIDATA_OpenWin32Driver(0, &handle), 0);
    // The variable keeps its old value after the close, so the read below uses a handle that was
    // valid once.
    addidata::ADDIDATA_CloseWin32Driver(handle);
    uint8_t value = 0;
    EXPECT_EQ(addidata::ADDIDATA_Read8DigitalInputs(handle, 0, &value), 0);
    EXPECT_EQ(simcard::BadHandleCalls(), 1);
    // A null handle is counted like a closed one, and both card families add to the same count,
    // which goes from 1 to 2.
    cifx::Handle channel = nullptr;
    EXPECT_EQ(cifx::xChannelIORead(channel, 0, 0, 1, &value, 10), cifx::CIFX_INVALID_HANDLE);
    EXPECT_EQ(simcard::BadHandleCalls(), 2);
    simcard::ClearFailures();
}

// Exit code 2 stands for a script that cannot be run and 1 for a wait that ran out: nothing sets
// byte 0 to 01 within the 20 given. 0 means that the script was played to its end.
TEST(SimCard, SimulatorRefusesScriptsItCannotRun) {
    struct Case {
        char const* script;
        int exitCode;
    } const cases[] = {
        {"set 0 00\n", 2},                        // no card chosen
        {"plug cifx 9 16 16\n", 2},               // no such board
        {"plug cifx 0 16 16\nset 0 0g\n", 2},     // not hex
        {"plug cifx 0 16 16\nbit 0 8 1\n", 2},    // no such bit
        {"plug cifx 0 16 16\nset 5000 00\n", 2},  // outside the area
        {"plug cifx 0 16 16\nfly 1\n", 2},        // no such step
        {"plug cifx 0 16 16\nwait 0 01 20\n", 1},
        {"plug cifx 0 16 16\nset 0 01\nsleep 1\n", 0},
    };
    for (Case const& c : cases) {
        // A fresh rig for each case, so that a card plugged by one script is not there for the
        // next.
        iotest::Rig rig;
        std::string errors;
        EXPECT_EQ(rig.RunSimPlc(
                      c.script, [] {}, &errors),
                  c.exitCode)
            << c.script << errors;
    }
}

}  // namespace
