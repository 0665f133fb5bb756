#include "evaluation/QEvFinalCurveStore.h"
#include "evaluation/QEvFinalScalarStore.h"

#include "VerdanTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <stdexcept>
#include <vector>

using namespace verdantest;

namespace {

const QClavis kA(3, 1001, 1, 2, 150, 7);
const QClavis kB(3, 1001, 1, 3, 150, 7);
const QClavis kMode4(4, 1001, 1, 2, 150, 7);
const QClavis kMode1(1, 1001, 1, 2, 150, 7);

QEvStoreSValue Value(float value, float position = 0.0f, uint64_t context = 22,
                     SignalBase::measuring_expire_t expire = SignalBase::measuring_expire_t(1)) {
    QEvStoreSValue v(value, position, QVInstrumentParam::evalNone, 0.0f, 0.0f);
    v.context(context);
    v.expire(expire);
    return v;
}

std::vector<int> Sequences(CQEvFinalScalarStore const& store, QClavis const& key) {
    std::vector<int> out;
    for (auto [it, last] = store.AncientValues(key); it != last; ++it)
        out.push_back(it->first.part[6]);
    return out;
}

// One test object per value: insert with the tag, copy under the next sequence number, validate.
void Objects(CQEvFinalScalarStore& store, QClavis const& key, std::vector<std::pair<float, float>> const& values,
             unsigned tag = 1) {
    int sequence = 0;
    for (auto [value, position] : values) {
        store.InsertValue(key, Value(value, position), tag);
        store.CopyToHistoryStore(sequence++);
        store.validated();
    }
}

QEvSigCurve Curve(std::vector<float> const& values) {
    QEvSigCurve curve;
    curve.ImportData(values.data(), static_cast<unsigned>(values.size()), 1.0f, CMeasuringUnit(), CMeasuringUnit());
    return curve;
}

}  // namespace

TEST(StoreBase, NewStoresKeepNoHistoryAndAverageOneEntry) {
    CQEvFinalScalarStore store;
    EXPECT_EQ(store.HistoryDepth(), 0u);
    EXPECT_EQ(store.MAHistoryDepth(), 1u);
    EXPECT_STREQ(QEvValueStore::HistoryAverageModeText(QEvValueStore::hamDropPartials), L"Drop partials");
}

TEST(FinalScalarStore, HistoryKeepsTheNewestEntriesOfTheDepth) {
    CQEvFinalScalarStore store;
    store.HistoryDepth(3);
    Objects(store, kA, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    EXPECT_EQ(Sequences(store, kA), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(store.SectionCounterMap().at(kA), std::make_pair(4u, 3u));
    EXPECT_EQ(store.AncientValue(kA, -1).Value, 5.0f);
    EXPECT_EQ(store.AncientValue(kA, 3).Value, 4.0f);
    try {
        store.AncientValue(kB, -1);
        FAIL() << "no history for the key";
    } catch (std::invalid_argument const& e) {
        EXPECT_STREQ(e.what(), "CQEvFinalScalarStore::AncientValue(): Value not found.");
    }
    EXPECT_THROW(store.AncientValue(kA, 1), std::invalid_argument);
}

TEST(FinalScalarStore, TagsDecideValidationAndHistory) {
    CQEvFinalScalarStore store;
    store.HistoryDepth(2);
    store.InsertValue(kA, Value(1.0f), 5);
    store.InsertValue(kA, Value(2.0f), 7);
    store.InsertValue(kB, Value(3.0f), 0);
    ASSERT_EQ(store.ToValidateMap().size(), 1u);
    EXPECT_EQ(store.ToValidateMap().at(kA).tag, 5u);
    EXPECT_EQ(store.ToValidateMap().at(kA).entry->second.Value, 2.0f);
    EXPECT_EQ(store.ValueMap().size(), 2u);
    store.CopyToHistoryStore(0);
    EXPECT_EQ(Sequences(store, kB), std::vector<int>{});
    EXPECT_EQ(Sequences(store, kA), std::vector<int>{0});

    store.validated();
    EXPECT_TRUE(store.ToValidateMap().empty());
    EXPECT_EQ(store.ToEvaluateMap().size(), 1u);
    EXPECT_TRUE(store.evaluation_matches(kA, QEval::seMeasurementEnd));
    EXPECT_FALSE(store.evaluation_matches(kA, QEval::seModeEnd));
    store.evaluated(QEval::seModeEnd);
    EXPECT_EQ(store.ToEvaluateMap().size(), 1u);
    store.evaluated(QEval::seMeasurementEnd);
    EXPECT_TRUE(store.ToEvaluateMap().empty());

    // Not listed: an average over listed keys leaves it alone.
    store.InsertValue(kB, Value(9.0f), 0);
    EXPECT_FALSE(store.AverageHistory(false, QEvValueStore::hamMean));
    EXPECT_EQ(store.ValueMap().at(kB).Value, 9.0f);
}

TEST(FinalScalarStore, DeleteEntriesOfModeByEvent) {
    CQEvFinalScalarStore store;
    store.HistoryDepth(2);
    store.InsertValue(kA, Value(1.0f, 0.0f, 1u << 2), 1);  // mode slice only
    store.InsertValue(kB, Value(2.0f, 0.0f, 1u << 1), 1);  // measurement slice only
    store.InsertValue(kMode4, Value(3.0f), 1);
    store.CopyToHistoryStore(0);
    store.validated();
    store.InsertValue(kA, Value(1.0f, 0.0f, 1u << 2), 2);
    store.DeleteEntriesOfMode(3, QEval::seMeasurementEnd);
    EXPECT_EQ(store.ValueMap().count(kB), 0u);
    EXPECT_EQ(store.ToEvaluateMap().count(kB), 0u);
    EXPECT_EQ(store.ValueMap().count(kA), 1u);
    EXPECT_EQ(store.ToValidateMap().count(kA), 1u);

    store.DeleteEntriesOfMode(3, QEval::seNone);
    EXPECT_TRUE(store.empty(3));
    EXPECT_EQ(store.ToValidateMap().count(kA), 0u);
    EXPECT_EQ(store.ToEvaluateMap().count(kA), 0u);
    EXPECT_FALSE(store.empty(4));
    EXPECT_EQ(store.ToEvaluateMap().count(kMode4), 1u);
    EXPECT_EQ(Sequences(store, kA), std::vector<int>{0}) << "history stays";
}

// Removing a current value takes it out of both lists as well; the history keeps it.
template <class Store, class V>
void RemovesFromTableAndLists(V const& a, V const& b) {
    Store store;
    store.HistoryDepth(2);
    store.InsertValue(kA, a, 1);
    store.InsertValue(kB, b, 1);
    store.InsertValue(kMode4, a, 1);
    store.CopyToHistoryStore(0);
    store.validated();
    store.InsertValue(kA, a, 2);
    ASSERT_EQ(store.ToEvaluateMap().count(kA), 1u);
    ASSERT_EQ(store.ToValidateMap().count(kA), 1u);

    auto const next = store.RemoveValue(store.ValueMap().find(kA));
    ASSERT_NE(next, store.ValueMap().end());
    EXPECT_EQ(next->first, kB);
    EXPECT_EQ(store.ValueMap().count(kA), 0u);
    EXPECT_EQ(store.ToEvaluateMap().count(kA), 0u);
    EXPECT_EQ(store.ToValidateMap().count(kA), 0u);
    EXPECT_EQ(store.ToEvaluateMap().size(), 2u);
    auto const history = store.AncientValues(kA);
    EXPECT_TRUE(history.first != history.second) << "history stays";

    EXPECT_EQ(store.RemoveValue(store.ValueMap().find(kMode4)), store.ValueMap().end());
    store.evaluated(QEval::seMeasurementEnd);
    EXPECT_TRUE(store.ToEvaluateMap().empty());
    ASSERT_EQ(store.ValueMap().size(), 1u);
}

TEST(FinalScalarStore, RemoveValueTakesTheKeyOutOfTheLists) {
    RemovesFromTableAndLists<CQEvFinalScalarStore>(Value(1.0f), Value(2.0f));
}

TEST(FinalCurveStore, RemoveValueTakesTheKeyOutOfTheLists) {
    RemovesFromTableAndLists<CQEvFinalCurveStore>(Curve({1, 2}), Curve({3, 4}));
}

TEST(FinalScalarStore, EmptyPerMode) {
    CQEvFinalScalarStore store;
    EXPECT_TRUE(store.empty(-1));
    store.InsertValue(kMode1, Value(1.0f), 0);
    store.InsertValue(kA, Value(1.0f), 0);
    EXPECT_EQ(store.empty(-1), store.empty());
    EXPECT_FALSE(store.empty(1));
    EXPECT_TRUE(store.empty(2));
    EXPECT_FALSE(store.empty(3));
    // The last mode has no next one to end its range.
    const QClavis last(INT_MAX, 1001, 1, 2, 150, 7);
    store.InsertValue(last, Value(1.0f), 1);
    EXPECT_FALSE(store.empty(INT_MAX));
    store.DeleteEntriesOfMode(INT_MAX, QEval::seNone);
    EXPECT_TRUE(store.empty(INT_MAX));
    EXPECT_TRUE(store.ToValidateMap().empty());
    EXPECT_FALSE(store.empty(3));
    store.PurgeStore();
    EXPECT_TRUE(store.empty());
}

TEST(FinalScalarStore, AveragesMatchNumpy) {
    const auto reference = ReadPatterns("averages.txt");
    const std::vector<std::pair<float, float>> a = {{1.1f, 10}, {2.2f, 20}, {3.3f, 30}, {2.2f, 40}, {0.7f, 50}};
    const std::vector<std::pair<float, float>> b = {{5.0f, 1}, {5.0f, 2}, {1.0f, 3}};
    struct Case {
        QEvValueStore::history_average_mode_t mode;
        const char* suffix;
    } const cases[] = {{QEvValueStore::hamMean, "_mean"},
                       {QEvValueStore::hamDropPartials, "_mean"},
                       {QEvValueStore::hamMovingAverage, "_ma2"},
                       {QEvValueStore::hamMax, "_max"}};
    for (Case const& c : cases) {
        CQEvFinalScalarStore store;
        store.HistoryDepth(10);
        store.MAHistoryDepth(2);
        Objects(store, kA, a);
        Objects(store, kB, b);
        EXPECT_TRUE(store.AverageHistory(true, c.mode)) << c.mode;
        for (auto [key, name] : {std::make_pair(kA, "a"), std::make_pair(kB, "b")}) {
            const QEvStoreSValue& v = store.ValueMap().at(key);
            const auto& expected = reference.at(std::string(name) + c.suffix);
            EXPECT_EQ(Bits(v.Value), expected[0]) << name << c.suffix;
            EXPECT_EQ(v.Position,
                      c.mode == QEvValueStore::hamMax ? *reinterpret_cast<const float*>(&expected[1]) : 0.0f)
                << name << c.suffix;
        }
        EXPECT_TRUE(store.ToValidateMap().empty()) << "averages do not list";
    }
}

TEST(FinalScalarStore, AverageEdgeCases) {
    CQEvFinalScalarStore store;
    Objects(store, kA, {{1, 5}, {2, 6}});
    EXPECT_FALSE(store.AverageHistory(true, QEvValueStore::hamMean)) << "history depth 0";
    store.HistoryDepth(4);
    Objects(store, kA, {{1, 5}, {2, 6}});
    EXPECT_FALSE(store.AverageHistory(true, QEvValueStore::hamNone));
    EXPECT_TRUE(store.MAHistory(true));
    EXPECT_EQ(store.ValueMap().at(kA).Value, 2.0f) << "depth 1: the newest entry";
    EXPECT_EQ(store.ValueMap().at(kA).Position, 0.0f);

    store.InsertValue(kA, Value(7.0f), 1);
    EXPECT_TRUE(store.AverageHistory(false, QEvValueStore::hamMean));
    EXPECT_EQ(store.ValueMap().at(kA).Value, 1.5f);
}

TEST(FinalScalarStore, HistoryFileRoundTripAndCutFiles) {
    TempFolder folder;
    CQEvFinalScalarStore store;
    store.HistoryDepth(3);
    QEvStoreSValue special = Value(2.0f, 10.0f, 6, SignalBase::measuring_expire_t(2));
    special.Extra = 5;
    store.InsertValue(kA, special, 1);
    store.CopyToHistoryStore(7);
    store.validated();
    Objects(store, kMode1, {{-1.0f, 0.0f}, {4.0f, 1.0f}});
    const std::string bytes = WrittenBytes(folder, [&](CFile& f) { EXPECT_TRUE(store.WriteHistory(f)); });

    CQEvFinalScalarStore read;
    ASSERT_TRUE(ReadFrom(folder, bytes, [&](CFile& f) { return read.ReadHistory(f); }));
    EXPECT_EQ(read.SectionCounterMap(), store.SectionCounterMap());
    EXPECT_EQ(read.AncientValue(kA, 7).Extra, 5);
    EXPECT_EQ(read.AncientValue(kA, 7).context(), 22u) << "the item base is not stored";
    EXPECT_EQ(read.AncientValue(kA, 7).expire(), 1);

    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CQEvFinalScalarStore partial;
        EXPECT_FALSE(ReadFrom(folder, bytes.substr(0, cut), [&](CFile& f) { return partial.ReadHistory(f); })) << cut;
        const size_t rows = cut < 28 ? 0 : (cut - 28) / 52;
        EXPECT_EQ(partial.ValueMapSectionHistory().size(), rows) << cut;
        uint32_t counted = 0;
        for (auto const& [key, counter] : partial.SectionCounterMap())
            counted += counter.second;
        EXPECT_EQ(counted, rows) << cut;
    }

    CQEvFinalScalarStore none;
    const std::string empty = WrittenBytes(folder, [&](CFile& f) { none.WriteHistory(f); });
    EXPECT_TRUE(ReadFrom(folder, empty, [&](CFile& f) { return none.ReadHistory(f); }));
    EXPECT_TRUE(none.ValueMapSectionHistory().empty());
}

TEST(FinalCurveStore, CurvesHistoryAndAverages) {
    CQEvFinalCurveStore store;
    store.HistoryDepth(2);
    store.MAHistoryDepth(1);
    const std::vector<std::vector<float>> objects = {{1, 5}, {2, 3}, {6, 1}};
    int sequence = 0;
    for (auto const& values : objects) {
        store.InsertValue(kA, Curve(values), 1);
        store.CopyToHistoryStore(sequence++);
        store.validated();
    }
    auto [first, last] = std::as_const(store).AncientValues(kA);
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->first.part[6], 1);

    store.InsertValue(kA, Curve({9, 9}), 4);
    store.InsertValue(kA, Curve({8, 8}), 1);
    EXPECT_EQ(store.ToValidateMap().at(kA).tag, 4u);
    EXPECT_EQ(store.ValueMap().at(kA).CurveData()[0], 8.0f);

    ASSERT_TRUE(store.AverageHistory(true, QEvValueStore::hamMovingAverage));
    EXPECT_EQ(store.ValueMap().at(kA).CurveData()[0], 6.0f) << "depth 1: a copy of the newest";
    ASSERT_TRUE(store.AverageHistory(true, QEvValueStore::hamMean));
    EXPECT_EQ(store.ValueMap().at(kA).CurveData()[0], 4.0f);
    EXPECT_EQ(store.ValueMap().at(kA).CurveData()[1], 2.0f);
    ASSERT_TRUE(store.AverageHistory(true, QEvValueStore::hamMax));
    EXPECT_EQ(store.ValueMap().at(kA).CurveData()[0], 6.0f);
    EXPECT_EQ(store.ValueMap().at(kA).CurveData()[1], 3.0f);
    // The history itself is untouched by the averages.
    EXPECT_EQ(std::prev(last)->second.CurveData()[0], 6.0f);
    EXPECT_EQ(first->second.CurveData()[1], 3.0f);
}

// A history that a file can bring: negative sequence numbers, and a count that ran ahead of the
// key's entries when one sequence number came twice. Every walk keeps to the key's own entries.
TEST(FinalScalarStore, HistoryWalksKeepToTheirOwnKey) {
    const QClavis before(3, 1001, 1, 2, 150, 6);
    const QClavis after(3, 1001, 1, 2, 150, 8);
    CQEvFinalScalarStore store;
    store.HistoryDepth(5);
    store.MAHistoryDepth(5);
    auto object = [&](int sequence, std::vector<std::pair<QClavis, float>> const& values) {
        for (auto const& [key, value] : values)
            store.InsertValue(key, Value(value), 1);
        store.CopyToHistoryStore(sequence);
        store.validated();
    };
    object(-1, {{before, 100.0f}, {kA, 1.0f}, {after, 50.0f}});
    object(0, {{kA, 2.0f}});
    EXPECT_EQ(Sequences(store, kA), std::vector<int>{0}) << "the next key's negative sequences are not kA's";

    object(0, {{kA, 3.0f}});
    ASSERT_EQ(store.SectionCounterMap().at(kA), std::make_pair(0u, 3u));
    ASSERT_TRUE(store.MAHistory(true));
    EXPECT_EQ(store.ValueMap().at(kA).Value, 2.0f) << "the mean of kA's two entries, not of three";

    store.HistoryDepth(1);
    object(1, {{kA, 4.0f}});
    auto const& history = store.ValueMapSectionHistory();
    EXPECT_EQ(history.size(), 3u);
    EXPECT_EQ(history.count(HistoryKey(before, -1)), 1u);
    EXPECT_EQ(history.count(HistoryKey(kA, 1)), 1u);
    EXPECT_EQ(history.count(HistoryKey(after, -1)), 1u);
    EXPECT_EQ(store.SectionCounterMap().at(kA), std::make_pair(1u, 1u));
}

// Many keys in the history, of which each object lists a changing few: the copy keeps every
// key's own newest entries of the depth (gaps between listed keys longer and shorter than a walk),
// and the mean of each key is that of its own entries.
TEST(FinalScalarStore, SparseObjectsKeepEachKeysOwnHistory) {
    CQEvFinalScalarStore store;
    store.HistoryDepth(3);
    constexpr int kKeys = 120;
    auto key = [](int k) { return QClavis(3, 1001, 1 + k / 40, k % 40, 150, 7); };
    std::map<int, std::vector<std::pair<int, float>>> model;  // key -> (sequence, value), oldest first
    for (int object = 0; object < 12; ++object) {
        store.DismissValues();
        const int stride = 1 + object % 5 * 9;  // 1, 10, 19, 28, 37
        for (int k = object % 3; k < kKeys; k += stride) {
            const float value = static_cast<float>(object * 1000 + k);
            store.InsertValue(key(k), Value(value), 1);
            auto& entries = model[k];
            entries.emplace_back(object, value);
            if (entries.size() > 3)
                entries.erase(entries.begin());
        }
        store.CopyToHistoryStore(object);
        store.validated();
    }
    size_t total = 0;
    for (auto const& [k, entries] : model) {
        std::vector<int> want;
        for (auto [sequence, value] : entries)
            want.push_back(sequence);
        EXPECT_EQ(Sequences(store, key(k)), want) << k;
        EXPECT_EQ(store.SectionCounterMap().at(key(k)), std::make_pair(uint32_t(want.back()), uint32_t(want.size())));
        total += entries.size();
    }
    EXPECT_EQ(store.ValueMapSectionHistory().size(), total);
    store.DismissValues();
    ASSERT_TRUE(store.AverageHistory(true, QEvValueStore::hamMean));
    for (auto const& [k, entries] : model) {
        // The sum runs from the newest entry back, in float, as the store adds.
        float sum = entries.back().second;
        for (auto it = std::next(entries.rbegin()); it != entries.rend(); ++it)
            sum += it->second;
        EXPECT_EQ(store.ValueMap().at(key(k)).Value, sum / static_cast<float>(entries.size())) << k;
    }
}
