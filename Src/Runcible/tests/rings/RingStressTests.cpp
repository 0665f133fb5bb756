// Many trains of random sizes and wagon counts from writer threads to a reader thread through
// every kind of ring: each must arrive once, in order, byte for byte.

#include "Runcible/ThreadPaternoster.h"
#include "Runcible/Train.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb3fe1a85ec53ull;
    return x ^ (x >> 33);
}

// The train number `seq` of writer `writer`, rebuilt identically on both sides from its number.
class TrainMaker {
public:
    // Trains of several writers carry at least one wagon, the one that names the writer.
    // With `equalBytes`, every train is one wagon of that size, so blocks meet the reader and
    // the end of the ring exactly.
    TrainMaker(unsigned int minWagons, unsigned int maxWagons, unsigned int maxWagonBytes, unsigned int equalBytes = 0)
        : m_minWagons(minWagons), m_maxWagons(maxWagons), m_maxBytes(maxWagonBytes), m_equalBytes(equalBytes) {}

    CTrain const& Make(uint32_t writer, uint32_t seq) {
        uint64_t state = Mix(static_cast<uint64_t>(writer) << 32 | seq);
        unsigned int const wagons =
            m_equalBytes ? 1 : m_minWagons + static_cast<unsigned int>(state % (m_maxWagons - m_minWagons + 1));
        m_sizes.clear();
        size_t total = 0;
        for (unsigned int i = 0; i < wagons; ++i) {
            state = Mix(state + i);
            // Mostly small wagons, now and then one of the largest size.
            unsigned int size = static_cast<unsigned int>(state % (m_maxBytes + 1));
            if (state % 7 != 0)
                size %= 64;
            if (m_equalBytes)
                size = m_equalBytes;
            m_sizes.push_back(size);
            total += size;
        }
        m_bytes.resize(total + 1);
        for (size_t i = 0; i < total; ++i)
            m_bytes[i] = static_cast<unsigned char>(Mix(state ^ i) >> 17);
        m_train.shipout();
        size_t offset = 0;
        for (unsigned int i = 0; i < wagons; ++i) {
            // The first wagon names the writer, so a shared reader can tell the sequences apart.
            uint32_t const id = i == 0 ? writer : static_cast<uint32_t>(Mix(seq * 31 + i));
            CTrain::SWagon wagon{id, m_sizes[i] + CTrain::headlen, nullptr, m_bytes.data() + offset};
            m_train.append(&wagon);
            offset += m_sizes[i];
        }
        m_serialised.resize(m_train.len());
        m_train.write(m_serialised.data());
        return m_train;
    }

    std::vector<unsigned char> const& Serialised() const { return m_serialised; }

private:
    unsigned int m_minWagons;
    unsigned int m_maxWagons;
    unsigned int m_maxBytes;
    unsigned int m_equalBytes;
    std::vector<unsigned int> m_sizes;
    std::vector<unsigned char> m_bytes;
    std::vector<unsigned char> m_serialised;
    CTrain m_train;
};

struct Outcome {
    uint32_t received = 0;
    uint32_t mismatches = 0;
    uint32_t wraps = 0;
};

// Checks one received train against the next expected one of its writer.
class Checker {
public:
    Checker(unsigned int writers, unsigned int maxWagons, unsigned int maxBytes, unsigned int equalBytes = 0)
        : m_next(writers, 0), m_maker(writers > 1 ? 1 : 0, maxWagons, maxBytes, equalBytes) {}

    void Check(CTrain const& train, void const* address, Outcome& outcome) {
        uint32_t writer = 0;
        if (m_next.size() > 1)
            writer = train.empty() ? 0 : train.begin()->id;
        if (writer >= m_next.size()) {
            ++outcome.mismatches;
            return;
        }
        CTrain const& expected = m_maker.Make(writer, m_next[writer]++);
        std::vector<unsigned char> const& bytes = m_maker.Serialised();
        bool same = train.count() == expected.count() && train.len() == bytes.size() &&
                    std::memcmp(address, bytes.data(), bytes.size()) == 0;
        for (int i = 0; same && i < train.count(); ++i)
            same = train.begin()[i].id == expected.begin()[i].id && train.begin()[i].len == expected.begin()[i].len;
        if (!same)
            ++outcome.mismatches;
        if (address < m_last)
            ++outcome.wraps;
        m_last = address;
        ++outcome.received;
    }

private:
    std::vector<uint32_t> m_next;
    TrainMaker m_maker;
    void const* m_last = nullptr;
};

constexpr DWORD kWaitMs = 20;

struct FixedCase {
    char const* name;
    unsigned int ringSize;
    bool blocking;
    unsigned int writers;
    unsigned int maxWagons;
    unsigned int maxWagonBytes;
    unsigned int equalBytes;
    uint32_t perWriter;
    bool slowReader;
    // Writers that fill their blocks in one turn of the writer lock (write_held): none, all, or
    // every other one beside writers that take it twice.
    enum {
        Plain,
        Held,
        Mixed
    } held = Plain;
};

void PrintTo(FixedCase const& c, std::ostream* out) { *out << c.name; }

class FixedRingStress : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedRingStress, EveryTrainArrivesOnceInOrderAndIntact) {
    FixedCase const c = GetParam();
    uint32_t const perWriter = c.perWriter;
    CThreadPaternoster ring(c.ringSize, c.blocking, c.writers > 1);

    std::vector<std::thread> writers;
    for (uint32_t w = 0; w < c.writers; ++w)
        writers.emplace_back([&, w] {
            TrainMaker maker(c.writers > 1 ? 1 : 0, c.maxWagons, c.maxWagonBytes, c.equalBytes);
            for (uint32_t seq = 0; seq < perWriter; ++seq) {
                CTrain const& train = maker.Make(w, seq);
                bool const held = c.held == FixedCase::Held || (c.held == FixedCase::Mixed && w % 2 == 0);
                void* block;
                while ((block = held ? ring.write_held(train.len()) : ring.write(train.len())) == nullptr)
                    std::this_thread::yield();
                train.write(block);
                if (held)
                    ring.commit_held();
                else
                    ring.commit_write();
            }
        });

    Outcome outcome;
    Checker checker(c.writers, c.maxWagons, c.maxWagonBytes, c.equalBytes);
    CTrain train;
    while (outcome.received < perWriter * c.writers) {
        void* address = train.read(ring);
        if (!address) {
            WaitForSingleObject(ring.ready_to_read(), kWaitMs);
            continue;
        }
        checker.Check(train, address, outcome);
        // A reader that now and then falls behind lets the writers fill the ring.
        if (c.slowReader && outcome.received % 100 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ring.commit_read();
    }
    for (std::thread& t : writers)
        t.join();

    EXPECT_EQ(outcome.received, perWriter * c.writers);
    EXPECT_EQ(outcome.mismatches, 0u);
    EXPECT_GT(outcome.wraps, 10u) << "the trains must cross the end of the ring";
    EXPECT_EQ(ring.to_read(), 0u) << "nothing arrives twice";
}

INSTANTIATE_TEST_SUITE_P(
    Rings, FixedRingStress,
    testing::Values(FixedCase{"NonBlocking", 64 * 1024, false, 1, 12, 12000, 0, 1500, true},
                    FixedCase{"Blocking", 48 * 1024, true, 1, 12, 12000, 0, 1500, true},
                    FixedCase{"ManyWagons", 256 * 1024, false, 1, 300, 400, 0, 1500, true},
                    // Trains of 1,024 bytes in a ring of 16 of them: blocks meet
                    // the reader and the end of the buffer exactly.
                    FixedCase{"EqualBlocks", 16 * 1024, false, 1, 1, 0, 1024 - 16, 1500, true},
                    FixedCase{"LockedTwoWriters", 64 * 1024, false, 2, 10, 8000, 0, 1500, true},
                    FixedCase{"LockedTwoWritersLargeBlocks", 256 * 1024, false, 2, 2, 60000, 0, 1500, true},
                    FixedCase{"HeldThreeWriters", 64 * 1024, false, 3, 10, 8000, 0, 1000, true, FixedCase::Held},
                    FixedCase{"HeldBlockingThreeWriters", 48 * 1024, true, 3, 12, 12000, 0, 1000, true,
                              FixedCase::Held},
                    FixedCase{"HeldBesideTakenTwice", 64 * 1024, true, 4, 10, 8000, 0, 1000, true, FixedCase::Mixed},
                    FixedCase{"HeldOneWriter", 48 * 1024, true, 1, 12, 12000, 0, 1500, true, FixedCase::Held}),
    [](testing::TestParamInfo<FixedCase> const& info) { return info.param.name; });

// The reader keeps close behind the writer, so it often looks at the ring while the writer wraps:
// only sequence numbers are checked, to keep the reader fast.
TEST(FixedRingStress, ReaderCloseBehindAWrappingWriterLosesNothing) {
    uint32_t const count = 400000;
    CThreadPaternoster ring(16 * 1024, true);
    std::thread writer([&] {
        std::vector<unsigned char> payload(1024 - 16, 0x3C);
        CTrain train;
        CTrain::SWagon wagon{1, static_cast<uint32_t>(payload.size() + 8), nullptr, payload.data()};
        train.append(&wagon);
        for (uint32_t seq = 0; seq < count; ++seq) {
            std::memcpy(payload.data(), &seq, sizeof seq);
            train.write(ring.write(train.len()));
            ring.commit_write();
        }
    });
    uint32_t expected = 0;
    uint32_t mismatches = 0;
    CTrain train;
    while (expected < count && mismatches == 0) {
        void* address = train.read(ring);
        if (!address) {
            WaitForSingleObject(ring.ready_to_read(), kWaitMs);
            continue;
        }
        uint32_t seq = ~0u;
        if (train.count() == 1)
            std::memcpy(&seq, train.begin()->data, sizeof seq);
        if (seq != expected)
            ++mismatches;
        ++expected;
        ring.commit_read();
    }
    ring.shutdown();
    writer.join();
    EXPECT_EQ(mismatches, 0u) << "train " << expected - 1;
}

TEST(GrowableRingStress, EveryTrainArrivesOnceInOrderAndIntactWhileTheRingGrows) {
    uint32_t const count = 1500;
    unsigned int const maxWagons = 12;
    unsigned int const maxWagonBytes = 20000;
    CGrowableThreadPaternoster ring(4096, 1024 * 1024);

    std::thread writer([&] {
        TrainMaker maker(0, maxWagons, maxWagonBytes);
        for (uint32_t seq = 0; seq < count; ++seq) {
            CTrain const& train = maker.Make(0, seq);
            void* block = ring.write(train.len(), true);
            ASSERT_NE(block, nullptr) << seq;
            train.write(block);
            ring.commit_write(block);
        }
    });

    Outcome outcome;
    Checker checker(1, maxWagons, maxWagonBytes);
    CTrain train;
    while (outcome.received < count) {
        void* address = train.read(ring);
        if (!address) {
            WaitForSingleObject(ring.ready_to_read(), kWaitMs);
            continue;
        }
        checker.Check(train, address, outcome);
        // A slow reader now and then lets the writer fill its ring and grow.
        if (outcome.received % 200 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ring.commit_read(address);
    }
    writer.join();

    EXPECT_EQ(outcome.received, count);
    EXPECT_EQ(outcome.mismatches, 0u);
    EXPECT_EQ(ring.to_read(), 0u);
}

}  // namespace
