/*
 * Exercises the value store with its four kinds of entries, then the registry that hands out
 * stores by slot. A store takes values, marks them for validation and evaluation, copies tagged
 * ones into a bounded history, and averages or deletes them; small helpers fill all four kinds
 * alike, so one expected result is checked against each. The history also goes through files,
 * compared byte for byte with a fixture and read from every shorter length. The registries outlive
 * a test, so the registry tests empty them on entry and before their local stores go out of scope.
 */
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "VerdanTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace verdantest;

namespace {

// One key per store kind, by its instrument's result type: 1001 single value, 2100 curve,
// 2001 scalar track, 3500 curve track.
QClavis Key(int mode, int instrument) { return QClavis(mode, instrument, 1, 2, 152, 7); }

// Two samples, `level` and twice `level`, with spacing 1. Levels reads only the first, so a curve
// can be checked against the same number as a scalar.
QEvSigCurve Curve(float level) {
    QEvSigCurve c;
    const std::vector<float> values = {level, 2 * level};
    c.ImportData(values.data(), 2, 1.0f, CMeasuringUnit(), CMeasuringUnit());
    return c;
}

// Inserts one value of every kind under mode `mode` with the tag; the values are `level`.
void InsertAll(CQEvValueStore& store, int mode, unsigned tag, float level) {
    store.InsertSValue(Key(mode, 1001), QEvStoreSValue(level, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f),
                       CMeasuringUnit(CMeasuringUnit::muPascal), tag);
    store.InsertSigCurve(Key(mode, 2100), Curve(level), tag);
    // In both track stores the value goes in at point 1, the point that Levels looks up later.
    store.TrackScalarStore().InsertValue(Key(mode, 2001), 1, level, CMeasuringUnit(), 22,
                                         SignalBase::measuring_expire_t(1), tag);
    store.TrackCurveStore().InsertValue(Key(mode, 3500), 1, Curve(level), tag);
}

// Per store, in store order: values, to-validate, to-evaluate and history entries.
struct Counts {
    size_t values, toValidate, toEvaluate, history;
    bool operator==(Counts const& o) const {
        return values == o.values && toValidate == o.toValidate && toEvaluate == o.toEvaluate && history == o.history;
    }
};

// A template because the four stores differ in type but offer the same four map accessors.
template <class Store>
Counts CountsOf(Store const& s) {
    return {s.ValueMap().size(), s.ToValidateMap().size(), s.ToEvaluateMap().size(), s.ValueMapSectionHistory().size()};
}

std::array<Counts, 4> AllCounts(CQEvValueStore const& store) {
    return {CountsOf(store.FinalScalarStore()), CountsOf(store.FinalCurveStore()), CountsOf(store.TrackScalarStore()),
            CountsOf(store.TrackCurveStore())};
}

// The current value of every store's mode-3 key, in store order.
std::array<float, 4> Levels(CQEvValueStore const& store) {
    // at() throws when the mode-3 key is missing, so call this only while mode 3 has values. The
    // track stores are read through begin(), which relies on mode 3 being alone or first; the case
    // that leaves only mode 4 expects level 0 and takes the empty(3) branch instead.
    return {store.SingleValueMap().at(Key(3, 1001)).Value, store.SigCurveLimitMap().at(Key(3, 2100)).CurveData()[0],
            store.TrackScalarStore().ValueMap().begin()->second.Points().at(1).Value,
            store.TrackCurveStore().ValueMap().begin()->second.Points().at(1).CurveData()[0]};
}

enum Op {
    Insert,
    Insert4,
    Copy,
    Average,
    Validated,
    Evaluated,
    Delete,
    DeleteEvent,
    Dismiss,
    DismissHistory,
    Purge
};

// What `arg` means depends on `op`: the tag for Insert and Insert4, the averaging mode for
// Average, the mode for Delete, and the event for Evaluated and DeleteEvent. The other operations
// ignore it.
struct Step {
    Op op;
    int arg = 0;
};

}  // namespace

TEST(ValueStore, LifeCycleOfTheFourStores) {
    struct Case {
        const char* what;
        unsigned depth, maDepth;
        std::vector<Step> steps;
        // Counts copies, not kept entries: three copies at depth 2 give counter 3 but two history
        // entries.
        int counter;
        Counts each;  // the same in every store
        // The result of AverageHistory. It stays false when the averaging mode or the history
        // depth is 0, and the current value is then left as inserted.
        bool averaged;
        // 0 means that no mode-3 value may be left.
        float level;  // current value after the steps, every store
    } const cases[] = {
        {"insert, copy, validate", 3, 1, {{Insert, 1}, {Copy}, {Validated}}, 1, {1, 0, 1, 1}, false, 1},
        {"tag 0 stays out of history", 3, 1, {{Insert, 0}, {Copy}, {Validated}}, 1, {1, 0, 0, 0}, false, 1},
        {"depth bounds history",
         2,
         1,
         {{Insert, 1}, {Copy}, {Dismiss}, {Insert, 1}, {Copy}, {Dismiss}, {Insert, 1}, {Copy}},
         3,
         {1, 1, 0, 2},
         false,
         3},
        {"mean of 1, 2, 3",
         5,
         1,
         {{Insert, 1}, {Copy}, {Dismiss}, {Insert, 1}, {Copy}, {Dismiss}, {Insert, 1}, {Copy}, {Average, 1}},
         3,
         {1, 1, 0, 3},
         true,
         2},
        {"moving average of 2",
         5,
         2,
         {{Insert, 1}, {Copy}, {Dismiss}, {Insert, 1}, {Copy}, {Dismiss}, {Insert, 1}, {Copy}, {Average, 2}},
         3,
         {1, 1, 0, 3},
         true,
         2.5f},
        {"drop partials",
         5,
         1,
         {{Insert, 1}, {Copy}, {Dismiss}, {Insert, 1}, {Copy}, {Average, 3}},
         2,
         {1, 1, 0, 2},
         true,
         1.5f},
        {"max", 5, 1, {{Insert, 1}, {Copy}, {Dismiss}, {Insert, 1}, {Copy}, {Average, 4}}, 2, {1, 1, 0, 2}, true, 2},
        {"mode 0 averages nothing", 5, 1, {{Insert, 1}, {Copy}, {Average, 0}}, 1, {1, 1, 0, 1}, false, 1},
        {"depth 0 averages nothing", 0, 1, {{Insert, 1}, {Copy}, {Average, 1}}, 1, {1, 1, 0, 0}, false, 1},
        {"evaluated at the end of a measurement",
         3,
         1,
         {{Insert, 1}, {Validated}, {Evaluated, 6}},
         0,
         {1, 0, 0, 0},
         false,
         1},
        {"evaluated at the end of a mode keeps expiry 1",
         3,
         1,
         {{Insert, 1}, {Validated}, {Evaluated, 9}},
         0,
         {1, 0, 1, 0},
         false,
         1},
        {"delete mode 4 keeps mode 3",
         3,
         1,
         {{Insert, 1}, {Insert4, 1}, {Copy}, {Validated}, {Delete, 4}},
         1,
         {1, 0, 1, 2},
         false,
         1},
        {"delete mode 3 by event 6",
         3,
         1,
         {{Insert4, 1}, {Insert, 1}, {Copy}, {DeleteEvent, 6}},
         1,
         {1, 1, 0, 2},
         false,
         0},
        {"dismiss history restarts the counter",
         3,
         1,
         {{Insert, 1}, {Copy}, {DismissHistory}},
         0,
         {1, 1, 0, 0},
         false,
         1},
        {"purge", 3, 1, {{Insert, 1}, {Copy}, {Purge}}, 0, {0, 0, 0, 0}, false, 0},
    };
    for (Case const& c : cases) {
        CQEvValueStore store;
        store.SetHistoryDepth(c.depth);
        store.SetMAHistoryDepth(c.maDepth);
        bool averaged = false;
        float level = 0.0f;
        for (Step const& s : c.steps) {
            switch (s.op) {
            // The increment happens in the argument, so the nth Insert stores n. Three of them
            // store 1, 2 and 3: their mean is 2, and the moving average over the last two is (2 +
            // 3) / 2 = 2.5.
            case Insert: InsertAll(store, 3, static_cast<unsigned>(s.arg), level += 1.0f); break;
            // Mode 4 takes a fixed 1 and does not advance `level`, so expected levels count mode-3
            // inserts only.
            case Insert4: InsertAll(store, 4, static_cast<unsigned>(s.arg), 1.0f); break;
            case Copy: store.CopyToHistoryStore(); break;
            case Average: averaged = store.AverageHistory(true, QEvValueStore::history_average_mode_t(s.arg)); break;
            case Validated: store.validated(); break;
            case Evaluated: store.evaluated(QEval::sequencer_events_t(s.arg)); break;
            case Delete: store.DeleteEntriesFromMode(s.arg, QEval::seNone); break;
            // Fixed to mode 3, so the mode-4 values must survive. Each store then keeps one value,
            // still to validate, and the history entries of both modes.
            case DeleteEvent: store.DeleteEntriesFromMode(3, QEval::sequencer_events_t(s.arg)); break;
            case Dismiss: store.DismissValues(); break;
            case DismissHistory: store.DismissHistory(); break;
            case Purge: store.PurgeStore(); break;
            }
        }
        EXPECT_EQ(store.HistoryCounter(), c.counter) << c.what;
        for (Counts const& counts : AllCounts(store))
            EXPECT_TRUE(counts == c.each) << c.what << ": " << counts.values << " " << counts.toValidate << " "
                                          << counts.toEvaluate << " " << counts.history;
        EXPECT_EQ(averaged, c.averaged) << c.what;
        // Exact comparison of floats works here because the expected levels, such as 1.5 and 2.5,
        // have exact binary forms.
        if (c.level != 0)
            EXPECT_EQ(Levels(store), (std::array<float, 4>{c.level, c.level, c.level, c.level})) << c.what;
        else
            EXPECT_TRUE(store.empty(3)) << c.what;
    }
}

TEST(ValueStore, FindByResultTypeAndUnits) {
    CQEvValueStore store;
    EXPECT_EQ(store.find(Key(3, 1001)), nullptr);
    InsertAll(store, 3, 1, 2.0f);
    for (int instrument : {1001, 2100, 2001, 3500})
        EXPECT_NE(store.find(Key(3, instrument)), nullptr) << instrument;
    EXPECT_EQ(store.find(Key(3, 2600)), nullptr) << "type 4 looks among the curves";
    store.InsertSigCurve(Key(3, 2600), Curve(1.0f), 0);
    EXPECT_NE(store.find(Key(3, 2600)), nullptr);
    // Without a result type there is no store to choose, so find gives null and evaluation_matches
    // gives false.
    EXPECT_EQ(store.find(Key(3, 8000)), nullptr) << "no result type";
    EXPECT_TRUE(store.evaluation_matches(Key(3, 2001), QEval::seMeasurementEnd));
    EXPECT_FALSE(store.evaluation_matches(Key(3, 8000), QEval::seMeasurementEnd));

    // Nothing was inserted under modes 5 and 6. Equal addresses show that unknown keys share one
    // fallback unit instead of getting an object each.
    CMeasuringUnit const& none = store.GetMeasuringUnit(Key(5, 1001));
    EXPECT_EQ(&none, &store.GetMeasuringUnit(Key(6, 1001)));
    EXPECT_EQ(none.unit(), 0u);
    // Differs from Key(3, 1001) only in parts 3 and 4, yet its muVolt replaces the muPascal set by
    // InsertAll: these parts do not count when a unit is looked up.
    QClavis otherLocation = Key(3, 1001);
    otherLocation.part[3] = 9;
    otherLocation.part[4] = 151;
    store.InsertSValue(otherLocation, QEvStoreSValue(), CMeasuringUnit(CMeasuringUnit::muVolt), 0);
    EXPECT_EQ(store.GetMeasuringUnit(Key(3, 1001)).unit(), unsigned(CMeasuringUnit::muVolt)) << "one unit, the last";

    EXPECT_EQ(store.empty(-1), store.empty());
    store.DismissValues();
    EXPECT_TRUE(store.empty());
    EXPECT_EQ(store.GetMeasuringUnit(Key(3, 1001)).unit(), unsigned(CMeasuringUnit::muVolt)) << "units stay";
}

TEST(ValueStore, HistoryCounterAcrossDepthsAndPurges) {
    CQEvValueStore store;
    store.CopyToHistoryStore();
    store.CopyToHistoryStore();
    EXPECT_EQ(store.HistoryCounter(), 2) << "counted without any history depth";
    store.DismissValues();
    EXPECT_EQ(store.HistoryCounter(), 2);
    // An entry is kept only with a depth above 0, so the two copies made before this left nothing
    // but the count.
    store.SetHistoryDepth(2);
    InsertAll(store, 3, 1, 1.0f);
    store.CopyToHistoryStore();
    // A section gets the counter's value from before the copy. Two copies came earlier, so this
    // one is section 2 and moves the counter to 3.
    EXPECT_EQ(store.SingleValueMapSectionHistory().begin()->first.part[6], 2);
    // Clears values and history but, unlike DismissHistory, does not restart the section
    // numbering.
    store.DeleteEntriesFromMode(-1, QEval::seNone);
    EXPECT_TRUE(store.empty());
    EXPECT_TRUE(store.SingleValueMapSectionHistory().empty());
    EXPECT_EQ(store.HistoryCounter(), 3) << "kept by (-1, -1)";
    store.DismissHistory();
    EXPECT_EQ(store.HistoryCounter(), 0);
    EXPECT_FALSE(store.AverageHistory(false, QEvValueStore::hamNone));
}

TEST(ValueStore, HistoryFileMatchesPythonAndReadsBack) {
    TempFolder folder;
    CQEvValueStore store;
    // The fixture holds the history that is built from values further down: key a in sequences 2,
    // 3 and 4, key b in 4. Hence counter 5 but four entries.
    ASSERT_TRUE(ReadFrom(folder, ReadBytes(Fixture("history.bin")), [&](CFile& f) { return store.ReadHistory(f); }));
    EXPECT_EQ(store.HistoryCounter(), 5);
    EXPECT_EQ(store.SingleValueMapSectionHistory().size(), 4u);
    EXPECT_EQ(store.FinalScalarStore().SectionCounterMap().at(QClavis(3, 1001, 1, 2, 150, 7)), std::make_pair(4u, 3u));
    // Offset -1 reaches b's only entry, the one from sequence 4 with limit -8.
    EXPECT_EQ(store.FinalScalarStore().AncientValue(QClavis(1, 1002, 4, 2, 151, 1), -1).Limit, -8.0f);
    EXPECT_EQ(WrittenBytes(folder, [&](CFile& f) { EXPECT_TRUE(store.WriteHistory(f)); }),
              ReadBytes(Fixture("history.bin")));

    // Built from values, the same bytes.
    CQEvValueStore built;
    // Depth 5 covers all five sequences, so no entry drops out before the file is written.
    built.SetHistoryDepth(5);
    const QClavis a(3, 1001, 1, 2, 150, 7);
    const QClavis b(1, 1002, 4, 2, 151, 1);
    // Each pass first clears the values of the last one, so a copy takes only its own. Sequences 0
    // and 1 insert nothing but still advance the counter, which is why a begins in section 2.
    for (int sequence = 0; sequence < 5; ++sequence) {
        built.DismissValues();
        if (sequence == 2)
            built.InsertSValue(a, QEvStoreSValue(1.0f, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f), {}, 1);
        if (sequence == 3)
            built.InsertSValue(a, QEvStoreSValue(2.0f, 10.0f, QVInstrumentParam::evalUpper, 4.0f, 1.5f), {}, 1);
        if (sequence == 4) {
            built.InsertSValue(a, QEvStoreSValue(4.0f, 20.0f, QVInstrumentParam::evalUpper, 4.0f, 1.5f), {}, 1);
            built.InsertSValue(b, QEvStoreSValue(-7.5f, 0.0f, QVInstrumentParam::evalLower, -8.0f, -7.0f), {}, 1);
        }
        built.CopyToHistoryStore();
    }
    EXPECT_EQ(WrittenBytes(folder, [&](CFile& f) { built.WriteHistory(f); }), ReadBytes(Fixture("history.bin")));

    // Any cut: false, no values, and the counter only when its 4 bytes came.
    const std::string bytes = ReadBytes(Fixture("history.bin"));
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CQEvValueStore read;
        // The store is filled beforehand with values, history and a counter of 1, so the checks
        // below show that a failed read wipes the old state instead of keeping it.
        read.SetHistoryDepth(3);
        InsertAll(read, 3, 1, 1.0f);
        read.CopyToHistoryStore();
        EXPECT_FALSE(ReadFrom(folder, bytes.substr(0, cut), [&](CFile& f) { return read.ReadHistory(f); })) << cut;
        EXPECT_TRUE(read.empty()) << cut;
        EXPECT_TRUE(read.SigCurveLimitMapSectionHistory().empty()) << cut;
        // At cut 3 the counter is 0, not the 1 held before. At cut 4 it is already 5 although the
        // read fails, so the counter alone does not prove a complete read.
        EXPECT_EQ(read.HistoryCounter(), cut < 4 ? 0 : 5) << cut;
    }
}

namespace {

// A type of its own gives the test a registry apart from the one for CQEvValueStore, so slot
// numbers do not depend on other registrations.
struct TestStore {
    int id = 0;
};

}  // namespace

// An explicit specialization has to be declared before the first use that would instantiate it, so
// it stands ahead of the tests. The local static is built on the first call, and every call
// returns that same object.
template <>
CEvStoreServer<TestStore>& CEvStoreServer<TestStore>::Object() {
    static CEvStoreServer<TestStore> registry;
    return registry;
}

TEST(StoreRegistry, SlotsAndNames) {
    auto& registry = CEvStoreServer<TestStore>::Object();
    // The registry is static and would keep its slots if the test ran again in the same process;
    // the indices expected below need an empty table.
    registry.Release(-1);
    // Owners serve as identities by address only. Neither pointer leads to a CObject, so they must
    // not be dereferenced.
    CObject const* owner = reinterpret_cast<CObject const*>(&registry);
    CObject const* other = reinterpret_cast<CObject const*>(&owner);
    TestStore a{1}, b{2}, c{3}, d{4};

    {
        // The scope ends this capture before the next one begins. Two requests must give two
        // messages, so the alarm is not limited to the first.
        OutputCapture output;
        EXPECT_EQ(registry.Store(-1), nullptr);
        EXPECT_EQ(registry.Store(-1), nullptr);
        EXPECT_EQ(output.text(), L"CEvStoreServer: Unregistered default store requested\n"
                                 L"CEvStoreServer: Unregistered default store requested\n");
        ASSERT_EQ(output.reports().size(), 2u);
        EXPECT_EQ(output.reports()[0].category, PrWin::CatDebugging);
        EXPECT_EQ(output.reports()[0].style, PrWin::StyleAlarm);
    }
    // Slot 0 is kept for the default, so the first named store gets 1. MaxIndex is one past the
    // last slot, here 2.
    EXPECT_EQ(registry.Register(owner, L"first", &a), 1);
    EXPECT_EQ(registry.MaxIndex(), 2u);
    {
        OutputCapture output;
        // By now slot 0 exists but is empty. Asking for it by index gives null silently, whereas
        // the requests with -1 were reported.
        EXPECT_EQ(registry.Store(0), nullptr);
        EXPECT_TRUE(output.text().empty());
    }
    EXPECT_TRUE(registry.RegisterDefault(owner, &b));
    // False says that a default was already present, not that the call failed: c replaces b.
    EXPECT_FALSE(registry.RegisterDefault(other, &c));
    EXPECT_EQ(registry.Store(-1), &c);
    EXPECT_EQ(registry.StoreName(0), CString(L"Default"));
    EXPECT_EQ(registry.Register(other, L"second", &d), 2);
    EXPECT_EQ(registry.StoreName(2), CString(L"second"));
    // Past the end of the table StoreName returns an empty string, but Store throws, so callers of
    // Store need an index below MaxIndex.
    EXPECT_EQ(registry.StoreName(5), CString());
    EXPECT_THROW(registry.Store(3), std::out_of_range);

    EXPECT_TRUE(registry.Release(2));
    EXPECT_EQ(registry.StoreName(2), CString());
    EXPECT_EQ(registry.Register(other, L"again", &a), 2) << "slot 2 reused";
    EXPECT_TRUE(registry.Release(7)) << "a slot without entry";
    // The address of a was never given as an owner, so nothing matches and the result is false.
    EXPECT_FALSE(registry.Release(reinterpret_cast<CObject const*>(&a)));
    EXPECT_TRUE(registry.Release(other));
    EXPECT_EQ(registry.Store(2), nullptr);
    EXPECT_EQ(registry.Store(0), nullptr) << "the other owner's default went with it";
    EXPECT_EQ(registry.Store(1), &a);
    EXPECT_EQ(registry.MaxIndex(), 3u) << "the table never shrinks";
    // Slot 0 is empty as well, but Register passes over it and takes 2.
    EXPECT_EQ(registry.Register(owner, L"third", &b), 2);

    // The static registry still points to the locals a and b. Releasing -1 drops them and, unlike
    // the releases above, brings the table back to size 0.
    EXPECT_TRUE(registry.Release(-1));
    EXPECT_EQ(registry.MaxIndex(), 0u);
}

TEST(StoreRegistry, TheValueStoreRegistryIsOneForTheProcess) {
    auto& registry = CEvStoreServer<CQEvValueStore>::Object();
    EXPECT_EQ(&registry, &CEvStoreServer<CQEvValueStore>::Object());
    CQEvValueStore store;
    // Removes any default registered earlier in the process, since RegisterDefault returns true
    // only when it finds none.
    registry.Release(-1);
    EXPECT_TRUE(registry.RegisterDefault(nullptr, &store));
    EXPECT_EQ(registry.Store(-1), &store);
    // The local store is about to go, and the registry must not keep a pointer to it.
    registry.Release(-1);
}
