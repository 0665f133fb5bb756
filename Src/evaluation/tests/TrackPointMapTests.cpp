/*
 * Checks the sorted point container and the set operations of a track item built on it. The first
 * test walks through the map calls by hand. The second draws random pairs of tracks, keeps each as
 * a plain std::map and as an item, and compares sum, maximum, intersection and position counts.
 * Values are small whole numbers, so float sums are exact and can be compared for equality.
 */
#include "evaluation/QEvTrackStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using ScalarItem = QValueStoreTrackItem<QEvStoreTrackPoint>;
using Reference = std::map<int64_t, float>;

// Reference gets the marker 7, so that a later check can tell points taken over unchanged from
// points that were summed.
QEvStoreTrackPoint Point(float value) {
    QEvStoreTrackPoint point;
    point.Value = value;
    point.Reference = 7.0f;
    return point;
}

// Positions drawn from a small field, inserted in random order, values small integers (exact sums).
Reference RandomTrack(std::mt19937& random, int field, int count) {
    // count is an upper bound: a position drawn twice keeps its first value, so 8 draws from a
    // field of 8 usually give fewer points.
    std::uniform_int_distribution<int> position(0, field - 1);
    std::uniform_int_distribution<int> value(-50, 50);
    Reference track;
    for (int i = 0; i < count; ++i)
        track.emplace(position(random), static_cast<float>(value(random)));
    return track;
}

// The map's order is shuffled away first, so the item has to sort the positions itself.
ScalarItem ItemOf(Reference const& track, std::mt19937& random) {
    std::vector<std::pair<int64_t, float>> order(track.begin(), track.end());
    std::shuffle(order.begin(), order.end(), random);
    ScalarItem item;
    for (auto [position, value] : order)
        item.insert(position, Point(value));
    return item;
}

// Besides copying, this checks that positions rise strictly, which rules out both wrong order and
// duplicates.
Reference ValuesOf(ScalarItem const& item) {
    Reference out;
    int64_t previous = INT64_MIN;
    for (auto const& [position, point] : item.Points()) {
        EXPECT_GT(position, previous);
        previous = position;
        out.emplace(position, point.Value);
    }
    return out;
}

}  // namespace

TEST(TrackPointMap, KeepsPositionOrderAndMapCalls) {
    TrackPointMap<QEvStoreTrackPoint> points;
    // 10 comes twice and is added up to 20, so five steps leave four points.
    for (int64_t p : {30, 10, 20, 40, 10})
        points[p].Value += static_cast<float>(p);
    ASSERT_EQ(points.size(), 4u);
    std::vector<int64_t> order;
    for (auto const& [position, point] : points)
        order.push_back(position);
    EXPECT_EQ(order, (std::vector<int64_t>{10, 20, 30, 40}));
    EXPECT_EQ(points.at(10).Value, 20.0f);
    EXPECT_THROW(points.at(15), std::out_of_range);
    // emplace leaves an existing point alone, while insert_or_assign replaces it, even with end()
    // as a hint that does not fit position 20.
    EXPECT_FALSE(points.emplace(20, Point(1.0f)).second);
    EXPECT_EQ(points.at(20).Value, 20.0f);
    points.insert_or_assign(points.end(), 20, Point(1.0f));
    EXPECT_EQ(points.at(20).Value, 1.0f);
    EXPECT_EQ(points.lower_bound(11)->first, 20);
    EXPECT_EQ(points.upper_bound(20)->first, 30);
    EXPECT_EQ(points.find(25), points.end());
    // The cast selects the erase by position. It returns how many points went, so a repeat gives
    // 0.
    EXPECT_EQ(points.erase(int64_t(30)), 1u);
    EXPECT_EQ(points.erase(int64_t(30)), 0u);
    EXPECT_EQ(points.count(30), 0u);
    EXPECT_EQ(points.size(), 3u);
}

// The history averages' set operations against a plain ordered map, over tracks that share all,
// some or none of their positions (the in-place and the merging paths).
TEST(TrackPointMap, ItemSetOperationsMatchAnOrderedMap) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(83);
    struct Shape {
        int field;
        int countA;
        int countB;
    };
    // The small field gives mostly shared positions, the wide one hardly any, and the last two
    // leave one side empty.
    for (Shape shape : {Shape{8, 8, 8}, Shape{40, 30, 5}, Shape{40, 5, 30}, Shape{1000, 50, 50}, Shape{16, 0, 10},
                        Shape{16, 10, 0}}) {
        for (int round = 0; round < 20; ++round) {
            const Reference a = RandomTrack(random, shape.field, shape.countA);
            const Reference b = RandomTrack(random, shape.field, shape.countB);
            Reference sum = a;
            Reference maximum = a;
            Reference both;
            for (auto [position, value] : b) {
                sum[position] += value;
                auto [at, added] = maximum.emplace(position, value);
                if (!added && value > at->second)
                    at->second = value;
                if (a.count(position) != 0)
                    both.emplace(position, a.at(position) + value);
            }
            ScalarItem item = ItemOf(a, random);
            const ScalarItem other = ItemOf(b, random);
            EXPECT_EQ(item.InsertCount(), static_cast<int32_t>(a.size()));

            ScalarItem added = item;
            // The answer is true whenever the other track has points, whether they are new or
            // shared.
            EXPECT_EQ(added.merge_add(other), !b.empty());
            EXPECT_EQ(ValuesOf(added), sum);
            // A summed point loses its reference value; a point found on one side only keeps its
            // 7.
            for (auto const& [position, point] : added.Points())
                EXPECT_EQ(point.Reference, a.count(position) != 0 && b.count(position) != 0 ? 0.0f : 7.0f);

            ScalarItem maxed = item;
            EXPECT_EQ(maxed.merge_max(other), !b.empty());
            EXPECT_EQ(ValuesOf(maxed), maximum);

            ScalarItem intersected = item;
            // Here the answer says whether any point is left.
            EXPECT_EQ(intersected.intersect_add(other), !both.empty());
            EXPECT_EQ(ValuesOf(intersected), both);

            ScalarItem::CountMap counts;
            item.count_positions(counts);
            other.count_positions(counts);
            // Each position counts 1 or 2, depending on whether one or both tracks have it.
            ASSERT_EQ(counts.size(), sum.size());
            for (auto [position, count] : counts)
                EXPECT_EQ(count, unsigned(a.count(position) + b.count(position))) << position;
        }
    }
}
