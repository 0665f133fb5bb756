// Clock synchronisation: unwrapping capsules of several widths, linked capsules, and the time
// machine adjusting slaves to a master with scripted clock readers.

#include "Sibrant/TimeMachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace ZorTimeMachine;

namespace {

using Short14 = CTimeCapsule<unsigned short, 14, -3>;
using Long32 = CTimeCapsule<uint32_t, 32, 0>;
using Long32x8 = CTimeCapsule<uint32_t, 32, 3>;
using Long25 = CTimeCapsule<uint32_t, 25, 0>;

constexpr int64_t k2p32 = int64_t{1} << 32;

}  // namespace

TEST(TimeCapsule, NarrowCounterUnwrapsForwardsAndBack) {
    Short14 capsule(0);
    struct Step {
        unsigned short advance;
        int64_t time;
    } const steps[] = {{1000, 125}, {4000, 625}, {4000, 1125}, {8000, 2125}, {16000, 4125}};
    for (auto const& step : steps) {
        capsule.Advance(step.advance);
        EXPECT_EQ(capsule.GetTime(), step.time) << step.advance;
    }
    EXPECT_EQ(capsule.Raw(), 33000);
    EXPECT_EQ(capsule.GetTime(8000), 7144);
    EXPECT_EQ(capsule.GetTime(), 4125);
    capsule.Set(8000);
    EXPECT_EQ(capsule.GetTime(), 7144);
    EXPECT_EQ(capsule.Shift(), -3);
    EXPECT_EQ(capsule.Bits(), 14);
}

TEST(TimeCapsule, WideCountersWrapAtTheirWidth) {
    Long32 capsule(static_cast<uint32_t>(k2p32 - 16));
    capsule.Set(static_cast<uint32_t>(k2p32 - 16));
    EXPECT_EQ(capsule.GetTime(), k2p32 - 16);
    capsule.Set(16);
    EXPECT_EQ(capsule.GetTime(), k2p32 + 16);
    capsule.Set(static_cast<uint32_t>(k2p32 - 16));
    EXPECT_EQ(capsule.GetTime(), k2p32 - 16);

    // A first value above half the range is a wrap backwards; later values continue from it.
    Long32 fresh(0);
    fresh.Set(0xF0000000u);
    EXPECT_EQ(fresh.GetTime(), int64_t{0xF0000000} - k2p32);
    fresh.Set(0x10u);
    EXPECT_EQ(fresh.GetTime(), 0x10);

    // 25 bits with jitter across the wrap: the time runs on.
    Long25 can(0x1FFFFF0u);
    can.Set(0x1FFFFF0u);
    can.Set(0x10u);
    EXPECT_EQ(can.GetTime(), (int64_t{1} << 25) + 0x10);
    can.Set(0x1FFFFFEu);
    EXPECT_EQ(can.GetTime(), 0x1FFFFFE);

    // Shifted 32-bit counter: eight time units per count, wrapping at 2^35.
    Long32x8 usb(0xFFFFFFFFu);
    usb.Set(0xFFFFFFFFu);
    usb.Set(1u);
    EXPECT_EQ(usb.GetTime(), (int64_t{1} << 35) + 8);
    EXPECT_EQ(usb.GetTime(0xFFFFFFFFu), (int64_t{0xFFFFFFFF} << 3));
}

TEST(TimeCapsule, PollResetAndLinks) {
    Long32 still(5);
    still.Poll();
    EXPECT_EQ(still.GetTime(), 0);
    EXPECT_FALSE(still.IsPollable());

    uint32_t clock = 1000;
    int reads = 0;
    Long32 source(0);
    source.SetClockReader([&] {
        ++reads;
        return clock;
    });
    EXPECT_TRUE(source.IsPollable());
    source.Poll();
    EXPECT_EQ(source.GetTime(), 1000);
    clock = 1500;
    EXPECT_EQ(source.GetTime(), 1000);
    EXPECT_EQ(reads, 1);

    Long32 linked(0);
    int sets = 0;
    linked.SetOnSet([&] { ++sets; });
    linked.SetSource(&source);
    linked.SetOffset(-source.GetTime());
    linked.Adjust(7);
    source.Poll();
    linked.Poll();
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(linked.Raw(), 1500u);
    EXPECT_EQ(linked.GetTime(), 507);

    int resets = 0;
    linked.SetOnReset([&] { ++resets; });
    linked.SetDelay(3);
    linked.Reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(linked.GetTime(), -1000);
    EXPECT_EQ(linked.Raw(), 0u);
    EXPECT_EQ(linked.Delay(), 0);
    EXPECT_EQ(linked.Source(), &source);
}

TEST(TimeMachine, SlotsAndMaster) {
    Long32 a;
    Long32 b;
    Long32 c;
    CTimeMachine machine(0.000125f);
    EXPECT_TRUE(machine.empty());
    EXPECT_EQ(machine.get_time(), -1);
    CTimeMachine::CCapsuleItem first(&a, true);
    CTimeMachine::CCapsuleItem second(&b, false);
    CTimeMachine::CCapsuleItem third(&c, true);
    EXPECT_EQ(machine.add(first), 0);
    EXPECT_EQ(machine.add(second), 1);
    machine.erase(1);
    machine.erase(5);
    machine.erase(-1);
    EXPECT_EQ(machine.size(), 2u);
    EXPECT_EQ(machine.get(1)->capsule, nullptr);
    EXPECT_EQ(machine.add(third), 1);
    EXPECT_FALSE(machine.get(0)->master);
    EXPECT_TRUE(machine.get(1)->master);
    EXPECT_TRUE(first.master);
    EXPECT_EQ(machine.get(2), nullptr);
    EXPECT_EQ(machine.get(-1), nullptr);
    c.Set(42);
    EXPECT_EQ(machine.get_time(), 42);
    EXPECT_FLOAT_EQ(machine.resolution(), 0.000125f);

    CTimeMachine copy(machine);
    EXPECT_EQ(copy.get_time(), 42);
    machine.erase(1);
    EXPECT_EQ(machine.get_time(), -1);
    machine.capsule_set();
    EXPECT_TRUE(machine.sync_requested());
}

TEST(TimeMachine, SynchronisesSlavesToTheMaster) {
    // Master 25-bit clock; a pollable 32-bit slave and a slave linked to the master's counter.
    uint32_t masterClock = 0x1FFFF00u;
    uint32_t slaveClock = 0xFFFFFF00u;
    std::vector<char> order;
    Long25 master(0x1FFFF00u);
    master.Set(0x1FFFF00u);
    master.SetClockReader([&] {
        order.push_back('m');
        return masterClock;
    });
    Long32 slave(0xFFFFFF00u);
    slave.Set(0xFFFFFF00u);
    slave.SetClockReader([&] {
        order.push_back('s');
        return slaveClock;
    });
    Long25 linked(0);
    linked.SetSource(&master);
    linked.SetDelay(100);

    CTimeMachine machine;
    CTimeMachine::CCapsuleItem itemLinked(&linked, false);
    CTimeMachine::CCapsuleItem itemSlave(&slave, false);
    CTimeMachine::CCapsuleItem itemMaster(&master, true);
    machine.add(itemLinked);
    machine.add(itemSlave);
    machine.add(itemMaster);

    machine.poll();
    EXPECT_EQ(order, (std::vector<char>{'s', 'm'}));
    machine.capsule_set();
    EXPECT_FALSE(machine.sync_requested());
    int64_t const t0 = master.GetTime();
    EXPECT_EQ(master.Adjustment(), 0);
    EXPECT_EQ(slave.GetTime(), t0);
    EXPECT_EQ(linked.GetTime(), t0 - 100);

    // Both counters wrap; slave times keep standing on the master's time line.
    masterClock = 0x100u;
    slaveClock = 0x200u;
    machine.poll();
    EXPECT_EQ(master.GetTime(), (int64_t{1} << 25) + 0x100);
    EXPECT_EQ(slave.GetTime(), master.GetTime() + 0x100);
    EXPECT_EQ(slave.GetTime(0x180u), master.GetTime() + 0x80);

    // Without a request nothing is measured again.
    order.clear();
    machine.capsule_set();
    EXPECT_TRUE(order.empty());
    machine.reset_adj();
    EXPECT_TRUE(machine.sync_requested());
    EXPECT_EQ(slave.Adjustment(), 0);
}

TEST(TimeMachine, GlitchingMasterLeavesEverythingPending) {
    uint32_t clock = 0;
    int reads = 0;
    Long32 master(0);
    master.SetClockReader([&] {
        ++reads;
        clock += 3;
        return clock;
    });
    Long32 slave(0);
    slave.Adjust(5);
    CTimeMachine machine;
    CTimeMachine::CCapsuleItem m(&master, true);
    CTimeMachine::CCapsuleItem s(&slave, false);
    machine.add(m);
    machine.add(s);
    machine.capsule_set();
    EXPECT_TRUE(machine.sync_requested());
    EXPECT_EQ(slave.Adjustment(), 5);
    // One reading before the attempts, then two per attempt (machine poll and master poll).
    EXPECT_EQ(reads, 1 + 2 * CTimeMachine::kMaxAttempts);
}
