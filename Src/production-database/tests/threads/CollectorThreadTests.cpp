// The collector's pacing worker against the main thread (run under ThreadSanitizer): steps handed
// over while the main thread pumps, and a shutdown while the worker waits in a hand-over that
// the main thread never serves.
#include "../CollectorRig.h"

#include "platform/testing/Waiting.h"

#include <thread>

#include <chrono>

using namespace holletest;
using namespace std::chrono_literals;

namespace {

class CollectorThreads : public HolletTest {};

TEST_P(CollectorThreads, StepsArePacedByTheWorkerAndRunOnTheMainThread) {
    CollectorRig rig(m_database, "hollet-pacing");
    rig.Archive("a.mzq", {"A1:1", "A2:1", "A3:1"});
    rig.Archive("b.mzq", {"B1:1"});
    rig.Start();
    ASSERT_TRUE(rig.Round());
    EXPECT_EQ(rig.Count(L"MainData"), 4);
    EXPECT_TRUE(CollectorRig::Files(rig.Inbox()).empty());
}

TEST_P(CollectorThreads, ShutdownWhileTheWorkerWaitsInAHandOverEndsTheWorker) {
    CollectorRig rig(m_database, "hollet-shutdown");
    rig.Archive("a.mzq", {"A1:1", "A2:1"});
    rig.Start();
    // The tick files the first entry and hands the second to the worker, which after its pause
    // waits for the main thread; the main thread does not pump but shuts the tree down.
    rig.Tick();
    ASSERT_TRUE(rig.Collector()->StepPending());
    std::this_thread::sleep_for(200ms);
    const auto started = std::chrono::steady_clock::now();
    rig.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(rig.Count(L"MainData"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, CollectorThreads, ::testing::Values(Backend::Sqlite),
                         platform::db::testing::BackendName);

}  // namespace
