/*
 * Loads and purges the name tables of the scope tests, builds signals that carry a key, and sets
 * up a small module tree of source, output wire and scope, in which Send passes a train to the
 * source and then pumps the queue so that the scope can react.
 */
#include "ScopeTestSupport.h"

#include "processing-modules/MultitrackWire.h"

#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <chrono>

namespace panorettest {

ScopedNames::ScopedNames() {
    CParameterLake::Lake().clear();
    EXPECT_TRUE(
        CParameterLake::Lake().read(CString(platform::testing::TreePath(PANORET_TESTDATA "/scope.lake").c_str())));
    EXPECT_TRUE(m_instance.ReadTablesFromCandidateLake());
}

ScopedNames::~ScopedNames() {
    m_instance.PurgeTables();
    CParameterLake::Lake().clear();
}

CSignalieee32 KeyedSignal(CClavis const& key, std::vector<float> const& samples, float delta, unsigned unit,
                          unsigned blocks) {
    // With blocks the samples are split evenly, rounding down: 12 samples in 3 blocks are 4 points
    // each. With 0 blocks all samples form one curve.
    unsigned const n =
        blocks > 0 ? static_cast<unsigned>(samples.size()) / blocks : static_cast<unsigned>(samples.size());
    CSignalieee32 signal = tessiltest::MakeSignal(samples, n, delta, unit, blocks);
    key.Store(signal.clavis().pod());
    return signal;
}

void ScopeTree::SetUp() {
    tree.Build({
        {L"Root.Modules", L"CTessilSource Source Source"},
        {L"Source.Modules", L"CtOutputWire Out Tracks 21"},
    });
    scope = AddScope(L"Scope");
}

// Destroying the tree takes the scope with it, so the pointer is cleared.
void ScopeTree::TearDown() {
    tree.Destroy();
    scope = nullptr;
}

void ScopeTree::Send(CTrain const& train) {
    tree.Source().Send(train);
    Deliver();
}

void ScopeTree::Deliver() {
    using namespace std::chrono_literals;
    platform::testing::PumpFor(20ms);
}

}  // namespace panorettest
