// The pool shared by the single-value modules: a module that leaves takes only its own claim
// with it, and a rebuild on the main thread never meets a worker inside the instances.

#include "OstrelTestSupport.h"

#include <atomic>
#include <thread>

namespace {

using namespace ostreltest;

class EzakewePoolTest : public LakeTest {
protected:
    void TearDown() override {
        for (CEzakeweModule const* module : {First(), Second()})
            CEzakewePool::Object().Detach(module);
        LakeTest::TearDown();
    }
    // Stand-ins for two modules: the pool only compares the pointers.
    CEzakeweModule const* First() const { return reinterpret_cast<CEzakeweModule const*>(&m_tokens[0]); }
    CEzakeweModule const* Second() const { return reinterpret_cast<CEzakeweModule const*>(&m_tokens[1]); }

private:
    // Two elements of one array have different addresses, which is all that is needed to tell the
    // modules apart. The pointers must not be dereferenced.
    char m_tokens[2] = {};
};

TEST_F(EzakewePoolTest, ALeavingModuleTakesOnlyItsOwnClaim) {
    CEzakewePool& pool = CEzakewePool::Object();
    pool.Attach(First(), params, nullptr);
    pool.Attach(Second(), params, nullptr);
    pool.Rebuild();
    ASSERT_EQ(pool.Size(), 7u);
    // The claim names step 3 only, yet all seven instances are expected to belong to the first
    // module afterwards.
    pool.Claim(CEzakewePool::Key(3, 1, 5, 21), First(), 3);
    pool.Detach(Second());
    EXPECT_EQ(pool.Size(), 7u) << "the other module's instances stay";
    size_t owned = 0;
    pool.Visit([&](CEzakewePool::Key const&, CEzakeweInstanceBase& instance) { owned += instance.Owner() == First(); });
    EXPECT_EQ(owned, 7u) << "claimed in every base test step";
    pool.Detach(First());
    EXPECT_EQ(pool.Size(), 0u) << "the last module empties the pool";
}

TEST_F(EzakewePoolTest, RebuildsAndWorkersDoNotMeet) {
    CEzakewePool& pool = CEzakewePool::Object();
    pool.Attach(First(), params, nullptr);
    pool.Rebuild();
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        // The thread owns its signal, so the pool is the only thing both threads work on besides
        // the stop flag.
        CSignalieee32 signal = MakeSignal(std::vector<float>(512, 0.5f), 512, 1.0f, CMeasuringUnit::muSecond);
        signal.clavis().Channel(1);
        signal.clavis().Sensor(21);
        CEzakewePool::Key const key(3, 1, 5, 21);
        unsigned id = 1;
        while (!stop.load()) {
            bool rejected = false;
            signal.set_id(id++);
            pool.UpdateUnits(key, signal);
            pool.Process(key, signal, rejected);
            std::deque<CMeasuringResultScalar> out;
            pool.CollectTriggered(key, CTriggerInfo(1, CTriggerInfo::state::leave, 0), out);
        }
    });
    for (int i = 0; i < 300; ++i)
        pool.Rebuild();
    // The flag has to be set before join, since the worker loops until it sees it and join would
    // wait forever.
    stop.store(true);
    worker.join();
    EXPECT_EQ(pool.Size(), 7u);
}

}  // namespace
