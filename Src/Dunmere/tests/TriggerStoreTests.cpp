/*
 * These tests pin down how a trigger's ranges turn into packed cells and back. A cell is one
 * 64-bit value with a 16-bit step index for each of four dimensions. The first tests drive the
 * static conversions of CTriggerStore with hand-made intervals. The later ones run the same
 * conversions through a store built on the fixture's parameter tables, where a step id, a trigger
 * number and a zero-based dimension select the row. Refused calls are checked for their output as
 * well as their return value, since callers may rely on what is left there.
 */
#include "Dunmere/TriggerStore.h"

#include "DerivedLake.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dunmeretest;
using CInterval = CTriggerStore::CInterval;

namespace {

// Dimension 0 sits in the lowest 16 bits. The arguments are not masked, so each must lie within 0
// to 0xFFFF or it spills into the fields above it.
int64_t Cell(int64_t i0, int64_t i1, int64_t i2, int64_t i3) { return i0 | (i1 << 16) | (i2 << 32) | (i3 << 48); }

void ExpectInterval(const CInterval& r, float start, float stop, float step, unsigned len, bool raising) {
    EXPECT_EQ(r.start(), start);
    EXPECT_EQ(r.stop(), stop);
    EXPECT_EQ(r.step(), step);
    EXPECT_EQ(r.len(), len);
    EXPECT_EQ(r.raising(), raising);
}

}  // namespace

// A record running from 3000 to 1000 in steps of 100 is stored as 1000 to 3000 with raising()
// false, and its length is (3000 - 1000) / 100 = 20. An empty interval has step 1, not 0.
TEST(TriggerInterval, FillingKeepsStartBelowStop) {
    QVTriggerParams falling;
    falling.Start = 3000;
    falling.Stop = 1000;
    falling.Step = 100;
    ExpectInterval(CInterval(falling), 1000, 3000, 100, 20, false);
    CInterval r;
    ExpectInterval(r, 0, 0, 1, 0, true);
    // The step is the middle argument here: start, step, stop.
    r.set(3000, 100, 1000);
    ExpectInterval(r, 1000, 3000, 100, 20, false);
    r.clear();
    ExpectInterval(r, 0, 0, 1, 0, false);
    // This constructor takes start, step and length, so the stop is derived: 500 + 50 * 10 = 1000.
    ExpectInterval(CInterval(500, 50, 10, true), 500, 1000, 50, 10, true);
    falling.Step = 0;  // no whole step, and no cell
    const CInterval flat(falling);
    EXPECT_EQ(flat.len(), 0u);
    int64_t cell = 7;
    // Even with clamping on, an interval of length 0 has no cell to clamp to, and the caller's
    // value survives.
    EXPECT_FALSE(CTriggerStore::cell(flat, 0, 1500.0f, cell, true));
    EXPECT_EQ(cell, 7);
}

// For a single dimension the position is an edge of the step, not its centre. Step 5 of a raising
// interval gives the upper edge, 1000 + (5 + 1) * 100 = 1600; for a falling one it gives the lower
// edge, 1000 + 5 * 100 = 1500.
TEST(TriggerInterval, SingleDimensionPositionsAndCells) {
    const CInterval raising(1000, 100, 40, true);
    CInterval falling;
    falling.set(5000, 100, 1000);
    float position = 0;
    ASSERT_TRUE(CTriggerStore::position(raising, Cell(0, 5, 0, 0), 1, position));
    EXPECT_EQ(position, 1600.0f);
    ASSERT_TRUE(CTriggerStore::position(falling, Cell(0, 5, 0, 0), 1, position));
    EXPECT_EQ(position, 1500.0f);
    ASSERT_TRUE(CTriggerStore::position(raising, Cell(0xFFFF, 0, 0, 0), 0, position));
    EXPECT_EQ(position, 1000.0f);  // the field reads back signed: -1 + 1 steps

    // The index is (position - 1000) / 100 truncated toward zero, so 950 gives -0.5 and still
    // lands in step 0, while 850 gives -1.5 and is refused. The upper limit is the 16-bit field
    // and not the interval's 40 steps: 6553450 lies far beyond the stop of 5000 yet yields 65524.
    // Clamping moves infinities to the nearest end of the field, but NaN is refused either way.
    struct Case {
        float position;
        bool clamp;
        bool ok;
        int64_t index;
    } const cases[] = {
        {1599.9f, false, true, 5},       {950.0f, false, true, 0},         {950.0f, true, true, 0},
        {850.0f, false, false, 0},       {850.0f, true, true, 0},          {7001000.0f, false, false, 0},
        {7001000.0f, true, true, 65535}, {6553450.0f, false, true, 65524}, {std::nanf(""), false, false, 0},
        {std::nanf(""), true, false, 0}, {-INFINITY, true, true, 0},       {INFINITY, true, true, 65535},
        {INFINITY, false, false, 0},
    };
    for (const Case& c : cases)
        for (unsigned dimension = 0; dimension < 4; ++dimension) {
            int64_t cell = 0x1234;
            const bool ok = CTriggerStore::cell(raising, dimension, c.position, cell, c.clamp);
            EXPECT_EQ(ok, c.ok) << c.position << " " << dimension;
            // The index is ORed into the cell without clearing the field first: index 5 in
            // dimension 0 turns 0x1234 into 0x1235. Callers who want a plain index must pass a
            // cell whose field is zero.
            const int64_t expected = c.ok ? (0x1234 | (c.index << (16 * dimension))) : 0x1234;
            EXPECT_EQ(cell, expected) << c.position << " " << dimension;
        }
}

// With a zero offset cell, each position is the centre of its step: dimension 0 gives 0 + 1.5 * 10
// = 15 and dimension 3 gives 300 + 4.5 * 10 = 345. Centres map back to the same indices, which
// makes the round trip exact.
TEST(TriggerInterval, FourDimensionsRoundTrip) {
    CTriggerStore::CIntervals intervals;
    for (unsigned d = 0; d < 4; ++d)
        intervals.interval[d] = CInterval(100.0f * d, 10, 1000, true);
    intervals.present = 0xF;
    const int64_t cell = Cell(1, 2, 3, 4);
    EXPECT_EQ(cell, 1 + 2 * (int64_t(1) << 16) + 3 * (int64_t(1) << 32) + 4 * (int64_t(1) << 48));

    CTriggerStore::CDimensions centres;
    ASSERT_TRUE(CTriggerStore::position(intervals, cell, 0, centres));
    EXPECT_EQ(centres.present, 0xFu);
    EXPECT_EQ(centres.position[0], 15.0f);
    EXPECT_EQ(centres.position[3], 345.0f);
    int64_t back = -1;
    ASSERT_TRUE(CTriggerStore::cell(intervals, centres, back, false));
    EXPECT_EQ(back, cell);

    // Only dimensions present on both sides are placed.
    centres.present = 0x3;
    // Unlike the single-dimension overload, this one builds the cell from zero, so the indices 3
    // and 4 left in back from the previous call disappear.
    ASSERT_TRUE(CTriggerStore::cell(intervals, centres, back, false));
    EXPECT_EQ(back, Cell(1, 2, 0, 0));
    intervals.present = 0x2;
    ASSERT_TRUE(CTriggerStore::cell(intervals, centres, back, false));
    EXPECT_EQ(back, Cell(0, 2, 0, 0));

    // A position out of range without clamp leaves the cell.
    centres.present = 0xF;
    intervals.present = 0xF;
    centres.position[2] = 1e9f;
    back = 42;
    // One dimension out of range refuses the whole cell; the three that would fit are not written
    // either. With clamping, just the offending index is changed, to 65535.
    EXPECT_FALSE(CTriggerStore::cell(intervals, centres, back, false));
    EXPECT_EQ(back, 42);
    ASSERT_TRUE(CTriggerStore::cell(intervals, centres, back, true));
    EXPECT_EQ(back, Cell(1, 2, 65535, 4));
}

// The mask has one bit for each dimension that has a row: 3 means dimensions 0 and 1, 5 means 0
// and 2. dimension() gives -1 both when several rows qualify and when the trigger has none, so
// dimensions() is needed to tell these apart.
TEST_F(DerivedLakeTest, TriggerDimensionsFromTheTable) {
    const CTriggerStore store(m_instance);
    unsigned mask = 0;
    EXPECT_EQ(store.dimension(3, 1), 1);  // both ways and rising: the rising dimension
    ASSERT_TRUE(store.dimensions(3, 1, mask));
    EXPECT_EQ(mask, 3u);
    EXPECT_EQ(store.dimension(3, 2), -1);  // two falling dimensions
    ASSERT_TRUE(store.dimensions(3, 2, mask));
    EXPECT_EQ(mask, 5u);
    EXPECT_EQ(store.dimension(3, 9), -1);
    EXPECT_FALSE(store.dimensions(3, 9, mask));
    // A virtual step has no trigger rows under its own id; it is answered with those of its base
    // step 3.
    const int virtualRunUp = CQtParamInstance::VirtModeGenerateId(3, 77);
    EXPECT_EQ(store.dimension(virtualRunUp, 1), 1);
    EXPECT_EQ(CTriggerStore::max_dims(), 4u);
}

TEST_F(DerivedLakeTest, TriggerFieldsFromTheTable) {
    const CTriggerStore store(m_instance);
    CTriggerStore::CIntervals intervals;
    ASSERT_TRUE(store.field(3, 1, intervals));
    EXPECT_EQ(intervals.present, 3u);
    ExpectInterval(intervals.interval[0], 1000, 5000, 100, 40, true);
    ExpectInterval(intervals.interval[1], 1000, 3000, 100, 20, false);
    CInterval one(1, 1, 1, true);
    // Trigger 1 has no row for dimension 2, and the single-interval overload leaves its output as
    // it was.
    EXPECT_FALSE(store.field(3, 1, 2, one));
    ExpectInterval(one, 1, 2, 1, 1, true);
    ASSERT_TRUE(store.field(3, 2, 2, one));
    ExpectInterval(one, 0, 90, 10, 9, true);
    intervals.present = 0xF;
    // The overload for all dimensions differs on failure: it clears the presence mask, so stale
    // intervals do not look valid.
    EXPECT_FALSE(store.field(4, 1, intervals));
    EXPECT_EQ(intervals.present, 0u);
}

TEST_F(DerivedLakeTest, TriggerPositionsAndCellsBothWays) {
    const CTriggerStore store(m_instance);
    CTriggerStore::CDimensions at;
    ASSERT_TRUE(store.position(3, 1, Cell(5, 3, 0, 0), 0, at));
    EXPECT_EQ(at.present, 3u);
    EXPECT_EQ(at.position[0], 1550.0f);
    EXPECT_EQ(at.position[1], 1350.0f);
    // The fourth argument holds a move in steps for each dimension. A moved dimension gives 1000 +
    // (5 + 2) * 100 = 1700, while one with a zero move keeps its centre, 1000 + 3.5 * 100 = 1350.
    ASSERT_TRUE(store.position(3, 1, Cell(5, 3, 0, 0), Cell(2, 0, 0, 0), at));
    EXPECT_EQ(at.position[0], 1700.0f);  // moved by two steps, no half step
    EXPECT_EQ(at.position[1], 1350.0f);

    int64_t cell = -1;
    ASSERT_TRUE(store.cell(3, 1, at, cell, false));
    EXPECT_EQ(cell, Cell(7, 3, 0, 0));
    at.present = 0x1;
    ASSERT_TRUE(store.cell(3, 1, at, cell, false));
    EXPECT_EQ(cell, Cell(7, 0, 0, 0));
    at.present = 0x3;
    at.position[1] = 999.0f;  // below the range, truncated toward zero: still step 0
    ASSERT_TRUE(store.cell(3, 1, at, cell, false));
    EXPECT_EQ(cell, Cell(7, 0, 0, 0));
    at.position[1] = 800.0f;
    cell = 99;
    EXPECT_FALSE(store.cell(3, 1, at, cell, false));
    EXPECT_EQ(cell, 99);
    EXPECT_FALSE(store.cell(3, 7, at, cell, true));

    // Single dimensions: rising gives the upper edge, falling the lower, both ways nothing.
    float edge = -5;
    // The edge follows the direction stored in the row, not the interval's raising(). This row
    // runs from high to low, so raising() is false, yet index 4 gives the upper edge, 1000 + (4 +
    // 1) * 100 = 1500.
    ASSERT_TRUE(store.position(3, 1, Cell(0, 4, 0, 0), 1, edge));
    EXPECT_EQ(edge, 1500.0f);
    ASSERT_TRUE(store.position(3, 2, Cell(0, 0, 4, 0), 2, edge));
    EXPECT_EQ(edge, 40.0f);
    edge = -5;
    EXPECT_FALSE(store.position(3, 1, Cell(4, 0, 0, 0), 0, edge));
    EXPECT_FALSE(store.position(3, 2, 0, 1, edge));
    EXPECT_EQ(edge, -5.0f);

    int64_t single = Cell(1, 0, 0, 0);
    // The index for dimension 1 is added to the cell, and the index already held for dimension 0
    // stays.
    ASSERT_TRUE(store.cell(3, 1, 1, 1599.0f, single, false));
    EXPECT_EQ(single, Cell(1, 5, 0, 0));
    EXPECT_FALSE(store.cell(3, 1, 2, 1599.0f, single, false));
}

// The rows show which direction value does what: 1 is both ways and has no single edge, 2 gives
// the upper edge, 3 the lower, and 0 leaves the choice to start and stop and has no single edge
// either. If the trigger type were used instead, these expectations would fail.
TEST_F(DerivedLakeTest, TriggerKindIsTheDirectionOfARow) {
    // Trigger 5 of test step 3: every row's trigger type differs from its direction.
    auto row = [](uint32_t type, int32_t direction, float start, float stop, float step) {
        QVTriggerParams record;
        record.SignalId = 20;
        record.TriggerType = type;
        record.Direction = direction;
        record.Start = start;
        record.Stop = stop;
        record.Step = step;
        return record;
    };
    auto& table = m_instance.TriggerParam();
    // The third key part counts from 1 while dimensions count from 0, so this row is dimension 0.
    table.insert({QIdx3(3, 5, 1), row(2, 1, 1000, 5000, 100)});
    table.insert({QIdx3(3, 5, 2), row(1, 3, 0, 90, 10)});
    table.insert({QIdx3(3, 5, 3), row(1, 1, 0, 10, 1)});
    table.insert({QIdx3(3, 6, 1), row(3, 2, 1000, 5000, 100)});
    table.insert({QIdx3(3, 6, 2), row(2, 0, 0, 90, 10)});
    const CTriggerStore store(m_instance);
    EXPECT_EQ(store.dimension(3, 5), 1);   // the one row that is not both ways
    EXPECT_EQ(store.dimension(3, 6), -1);  // rising and from start and stop: two of them

    struct Case {
        int trigger;
        unsigned dimension;
        bool ok;
        float position;
    } const cases[] = {
        {5, 0, false, 0}, {5, 1, true, 40}, {5, 2, false, 0}, {6, 0, true, 1500}, {6, 1, false, 0},
    };
    for (const Case& c : cases) {
        float position = -5;
        // Step index 4 is placed in the field of the dimension asked for. Trigger 6 then gives
        // 1000 + 5 * 100 = 1500, and the falling row of trigger 5 gives 0 + 4 * 10 = 40.
        EXPECT_EQ(store.position(3, c.trigger, int64_t(4) << (16 * c.dimension), c.dimension, position), c.ok)
            << c.trigger << " " << c.dimension;
        EXPECT_EQ(position, c.ok ? c.position : -5.0f) << c.trigger << " " << c.dimension;
    }
}

// The store and the static function must agree on a row recorded from high to low: both count
// steps up from the lower end, so 2222 is step 12 and 2999 is step 19. Counting from the recorded
// start would reverse them.
TEST_F(DerivedLakeTest, FallingRecordGivesTheSameCellsAsItsInterval) {
    const CTriggerStore store(m_instance);
    CInterval range;
    ASSERT_TRUE(store.field(3, 1, 1, range));
    for (float x : {1000.0f, 1049.0f, 2222.0f, 2999.0f}) {
        int64_t viaStore = 0;
        int64_t viaInterval = 0;
        ASSERT_TRUE(store.cell(3, 1, 1, x, viaStore, false));
        ASSERT_TRUE(CTriggerStore::cell(range, 1, x, viaInterval, false));
        EXPECT_EQ(viaStore, viaInterval) << x;
    }
}
