// The limit scope on a scripted evaluation state: a stored limit curve in the default value
// store, learned means in learn stores 0 and 2 (1 absent), trains through the scope's wire.

#include "ScopeTestSupport.h"

#include "display-modules/scope/LimitScopeModule.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "processing-modules/MultitrackWire.h"

#include "module-framework/CommandNames.h"

#include "platform/testing/Waiting.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace panorettest;

// The first component is the mode. On a measured signal it holds the step, here 2; the registry
// uses 1 for the limit and 10 plus the store number for a mean, so the mean of store 2 has mode
// 12.
CClavis const kStep2(2, 1001, 2, 1, 150, 7);

QEvSigCurve CurveOf(std::vector<float> const& values) {
    QEvSigCurve curve;
    curve.ImportData(values.data(), static_cast<unsigned>(values.size()), 0.5f, CMeasuringUnit(CMeasuringUnit::muHertz),
                     CMeasuringUnit(CMeasuringUnit::muPascal));
    return curve;
}

// The store servers are given raw pointers, so the fixture owns the stores and has to keep them
// alive for as long as the module tree can look them up.
class LimitScope : public ScopeTree {
protected:
    void SetUp() override {
        ScopeTree::SetUp();
        limit = AddScopeOf<CLimitScopeModule>(L"Limits");
        values = std::make_unique<CQEvValueStore>();
        learn0 = std::make_unique<CQEvLearnStore>(*values, -1);
        learn1 = std::make_unique<CQEvLearnStore>(*values, -1);
        learn2 = std::make_unique<CQEvLearnStore>(*values, -1);
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, values.get());
        auto& learns = CEvStoreServer<CQEvLearnStore>::Object();
        learns.RegisterDefault(nullptr, learn0.get());
        // The numbers matter: the default store is 0, these two get 1 and 2, and releasing 1
        // leaves a gap. Store 2 keeps its number, so a scope that stopped at the first absent
        // store would miss Run-in.
        ASSERT_EQ(learns.Register(limit, L"Gone", learn1.get()), 1);
        ASSERT_EQ(learns.Register(limit, L"Run-in", learn2.get()), 2);
        learns.Release(1);
        ASSERT_TRUE(limit->KabelAnschliessen(L"Tracks", false));
        // The loop serves as an if with its own variable: the step expression sets wire to null,
        // so the body runs at most once, and not at all without a DynInput wire.
        for (CModule* wire = limit->SubModules().FindModuleByName(L"DynInput"); wire != nullptr; wire = nullptr)
            dynamic_cast<CtMultitrackWire*>(wire)->SetGatingTime(0);
        limit->ViewZeigen();
    }
    // The tree goes first, while the default stores are still registered; the store objects
    // themselves are freed later, with the fixture's members.
    void TearDown() override {
        ScopeTree::TearDown();
        CEvStoreServer<CQEvLearnStore>::Object().Release(-1);
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    }
    // emplace leaves an existing entry alone, so a test that wants other values for the same key
    // clears the map first. The step is part of the key: limits for steps 2 and 3 stand side by
    // side.
    void StoreLimit(CClavis const& key, std::vector<float> const& limitValues) {
        QEvSigLimitCurve stored(CurveOf(limitValues), CurveOf(limitValues));
        stored.LimitState(QVInstrumentParam::evalUpper);
        values->SigCurveLimitMap().emplace(QClavis(key.Base()), stored);
    }
    void StoreMean(CQEvLearnStore& store, CClavis const& key, std::vector<float> const& mean) {
        QEvLearnCurve learned;
        learned.Average() = CurveOf(mean);
        store.LearnedSigCurveMap().emplace(QClavis(key.Base()), learned);
    }
    // Returns only after Send has pumped the queue, so the caller can check registry and view at
    // once; the signal, handed over by address, lives until then.
    void SendSignal(CClavis const& key, std::vector<float> const& samples) {
        CSignalieee32 signal = KeyedSignal(key, samples);
        Send(tessiltest::MakeTrain({&signal, nullptr, nullptr}));
    }
    // The key is taken by value because its mode is replaced for the lookup. The result is a copy,
    // so it has to be read again after each action; a missing entry makes at throw instead of
    // adding one.
    CScopeModule::KvEintrag_t Entry(CClavis key, int mode) const {
        key.Mode(mode);
        return limit->Kurven().at(key);
    }

    CLimitScopeModule* limit = nullptr;
    // Declared before the learn stores, which are constructed with a reference to it: members are
    // destroyed in reverse order, so it outlives them.
    std::unique_ptr<CQEvValueStore> values;
    std::unique_ptr<CQEvLearnStore> learn0, learn1, learn2;
};

TEST_F(LimitScope, LimitAndMeansOfStoresZeroAndTwoBesideTheMeasuredCurve) {
    StoreLimit(kStep2, {7, 7, 7});
    StoreMean(*learn0, kStep2, {2, 2, 2});
    StoreMean(*learn2, kStep2, {3, 3, 3});
    // The means start hidden: shown only once switched on.
    SendSignal(kStep2, {1, 2, 3});
    for (int mode : {10, 12}) {
        CClavis key = kStep2;
        key.Mode(mode);
        limit->KurveAnzeigen(key, true);
    }
    SendSignal(kStep2, {1, 2, 3});
    ASSERT_NE(view.Named(L"Time Input"), nullptr);
    ASSERT_NE(view.Named(L"Time Input lim"), nullptr);
    EXPECT_EQ(view.Named(L"Time Input lim")->values, (std::vector<float>{7, 7, 7}));
    EXPECT_EQ(view.Named(L"Time Input lim")->colour, CScopeModule::kLimitColour);
    ASSERT_NE(view.Named(L"Time Input Mean"), nullptr);
    EXPECT_EQ(view.Named(L"Time Input Mean")->values, (std::vector<float>{2, 2, 2}));
    EXPECT_EQ(view.Named(L"Time Input Mean")->colour, CScopeModule::kMeanColour);
    ASSERT_NE(view.Named(L"Time Input Run-in"), nullptr);
    EXPECT_EQ(view.Named(L"Time Input Run-in")->values, (std::vector<float>{3, 3, 3}));
    CClavis store1 = kStep2;
    store1.Mode(11);
    EXPECT_EQ(limit->Kurven().count(store1), 0u) << "store 1 is absent";
    EXPECT_EQ(Entry(kStep2, 1).resultId, 2u) << "fetched for step 2";
}

// The limit entry goes by mode 1 whatever the step, so steps 2 and 3 share it and kStep2 still
// finds it after the change. A failed fetch leaves kWithdrawn there, and a further signal of the
// same step does not retry; after the step change resultId tells the step fetched for, 3.
TEST_F(LimitScope, MissingLimitIsKeptWithdrawnWithinAStepAndFetchedAgainAtAStepChange) {
    SendSignal(kStep2, {1, 2, 3});
    EXPECT_EQ(Entry(kStep2, 1).curve, CScopeModule::kWithdrawn);
    EXPECT_FALSE(limit->LimitsComplete());
    StoreLimit(kStep2, {7, 7, 7});
    SendSignal(kStep2, {1, 2, 3});
    EXPECT_EQ(Entry(kStep2, 1).curve, CScopeModule::kWithdrawn) << "not fetched again within the step";
    CClavis step3 = kStep2;
    step3.Mode(3);
    StoreLimit(step3, {8, 8});
    SendSignal(step3, {1, 2});
    EXPECT_GE(Entry(kStep2, 1).curve, 0) << "fetched again at the step change";
    EXPECT_EQ(Entry(kStep2, 1).resultId, 3u);
    ASSERT_NE(view.Named(L"Time Input lim"), nullptr);
    EXPECT_EQ(view.Named(L"Time Input lim")->values, (std::vector<float>{8, 8}));
}

// The evaluation stores a step's limit and refreshes the report after the step's last signal:
// the report draws the limit, means untouched.
TEST_F(LimitScope, RefreshReportDrawsTheLimitStoredAfterTheStepsLastSignal) {
    SendSignal(kStep2, {1, 2, 3});
    ASSERT_EQ(Entry(kStep2, 1).curve, CScopeModule::kWithdrawn);
    CClavis mean = kStep2;
    mean.Mode(10);
    // Writes the entry back with its changed flag cleared, through a lambda called on the spot, so
    // that a flag found set at the end can only have been set afterwards, by the report.
    limit->SetzeKurve(mean, [&] {
        auto entry = limit->Kurven().at(mean);
        entry.changed = false;
        return entry;
    }());
    StoreLimit(kStep2, {7, 7, 7});
    int const registered = view.registrations;
    tree.Manager().DoCommand(mcRefreshReport, static_cast<unsigned long>(-1), nullptr, nullptr);
    EXPECT_GE(Entry(kStep2, 1).curve, 0) << "drawn without another signal";
    ASSERT_NE(view.Named(L"Time Input lim"), nullptr);
    EXPECT_EQ(view.Named(L"Time Input lim")->values, (std::vector<float>{7, 7, 7}));
    EXPECT_FALSE(view.curves.at(Entry(kStep2, 1).curve).hidden);
    EXPECT_EQ(view.registrations, registered + 1);
    EXPECT_FALSE(limit->Kurven().at(mean).changed) << "means are not affected";
}

TEST_F(LimitScope, RefreshReportRefetchesADrawnLimitAndLeavesAMissingOneToTheNextSignal) {
    StoreLimit(kStep2, {7, 7, 7});
    SendSignal(kStep2, {1, 2, 3});
    ASSERT_GE(Entry(kStep2, 1).curve, 0);
    values->SigCurveLimitMap().clear();
    StoreLimit(kStep2, {9, 9, 9});
    tree.Manager().DoCommand(mcRefreshReport, 2, nullptr, nullptr);
    EXPECT_EQ(view.Named(L"Time Input lim")->values, (std::vector<float>{9, 9, 9}));
    // Gone at the next report: marked again, tried with the next signal.
    values->SigCurveLimitMap().clear();
    // The missing limit leaves the view, and the entry is marked as changed so that even a signal
    // of the same step fetches again, unlike after the failed first fetch in the test before last.
    tree.Manager().DoCommand(mcRefreshReport, 2, nullptr, nullptr);
    EXPECT_TRUE(Entry(kStep2, 1).changed);
    EXPECT_EQ(view.Named(L"Time Input lim"), nullptr);
    StoreLimit(kStep2, {5, 5, 5});
    SendSignal(kStep2, {1, 2, 3});
    ASSERT_NE(view.Named(L"Time Input lim"), nullptr);
    EXPECT_EQ(view.Named(L"Time Input lim")->values, (std::vector<float>{5, 5, 5}));
}

// Hidden for a new step that has had no signal yet, and after the object's removal, a report
// leaves the earlier step's limit hidden.
TEST_F(LimitScope, RefreshReportBringsBackNoLimitOfAnEarlierStepOrAfterTheRemoval) {
    StoreLimit(kStep2, {7, 7, 7});
    SendSignal(kStep2, {1, 2, 3});
    // Kept by handle because hiding leaves the curve in the view, where it can still be looked up.
    int const curve = Entry(kStep2, 1).curve;
    ASSERT_GE(curve, 0);
    limit->NeuenPruefzustandVorbereiten(3);
    ASSERT_TRUE(view.curves.at(curve).hidden);
    int const drawn = view.newData, registered = view.registrations;
    tree.Manager().DoCommand(mcRefreshReport, static_cast<unsigned long>(-1), nullptr, nullptr);
    EXPECT_EQ(view.newData, drawn);
    EXPECT_EQ(view.registrations, registered);
    EXPECT_TRUE(view.curves.at(curve).hidden);
    // Drawn for step 2 again, then the object leaves before its report.
    SendSignal(kStep2, {1, 2, 3});
    ASSERT_FALSE(view.curves.at(Entry(kStep2, 1).curve).hidden);
    tree.Manager().DoCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    int const removed = view.newData;
    // With the store empty, a report that still fetched would withdraw the curve, as in the test
    // above; that the curve is still there shows that nothing was tried.
    values->SigCurveLimitMap().clear();
    tree.Manager().DoCommand(mcRefreshReport, static_cast<unsigned long>(-1), nullptr, nullptr);
    EXPECT_EQ(view.newData, removed) << "nothing fetched while no object is inserted";
    EXPECT_NE(view.Named(L"Time Input lim"), nullptr) << "nor withdrawn";
}

TEST_F(LimitScope, DrawsOnlyWhileATestObjectIsInserted) {
    StoreLimit(kStep2, {7, 7, 7});
    tree.Manager().DoCommand(mcRemoveCandidate, 0, nullptr, nullptr);
    EXPECT_FALSE(limit->Active());
    SendSignal(kStep2, {1, 2, 3});
    EXPECT_TRUE(limit->Kurven().empty());
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, nullptr);
    SendSignal(kStep2, {1, 2, 3});
    EXPECT_NE(view.Named(L"Time Input lim"), nullptr);
}

TEST_F(LimitScope, StepChangeHidesEverythingAndBringsCachedCurvesBackBeforeData) {
    StoreLimit(kStep2, {7, 7, 7});
    SendSignal(kStep2, {1, 2, 3});
    int const limitCurve = Entry(kStep2, 1).curve;
    ASSERT_GE(limitCurve, 0);
    // Step 3 and back to step 2, without a signal in between.
    limit->NeuenPruefzustandVorbereiten(3);
    EXPECT_TRUE(view.curves.at(limitCurve).hidden);
    int const drawn = view.newData;
    // Pumping for a fixed time is how the absence of a redraw is checked; the wait for the
    // expected redraw below ends as soon as it comes, with 500 ms as the limit.
    Deliver();
    EXPECT_EQ(view.newData, drawn) << "nothing fetched for step 3 yet";
    limit->NeuenPruefzustandVorbereiten(2);
    platform::testing::PumpUntil([&] { return view.newData > drawn; }, std::chrono::milliseconds(500));
    EXPECT_GT(view.newData, drawn) << "the limit of step 2 comes back without data";
    EXPECT_FALSE(view.curves.at(limitCurve).hidden);
}

// A redraw queued for a module that is deleted before it runs must not reach it (a freed module
// is what AddressSanitizer reports); the other scope's redraw still runs.
TEST_F(LimitScope, DelayedRedrawOfAModuleThatWentFindsItGone) {
    StoreLimit(kStep2, {7, 7, 7});
    SendSignal(kStep2, {1, 2, 3});
    limit->NeuenPruefzustandVorbereiten(2);
    CModule* root = tree.Manager().RootModule();
    // RemoveModule takes the module out of its parent before the delete, so that the tree does not
    // destroy it a second time at TearDown.
    root->RemoveModule(limit);
    delete limit;
    limit = AddScopeOf<CLimitScopeModule>(L"Second");
    ASSERT_TRUE(limit->KabelAnschliessen(L"Tracks", false));
    limit->ViewZeigen();
    // The pumping here and in PumpUntil gives the old module's queued redraw its chance to run.
    SendSignal(kStep2, {1, 2, 3});
    int const drawn = view.newData;
    limit->NeuenPruefzustandVorbereiten(2);
    platform::testing::PumpUntil([&] { return view.newData > drawn; }, std::chrono::milliseconds(500));
    EXPECT_GT(view.newData, drawn);
}

}  // namespace
