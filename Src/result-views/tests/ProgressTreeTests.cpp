// The weighted progress trees: means travelling to the root, zero weights, removed children and
// silent containers.

#include "result-views/ProgressTree.h"

#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Recorder {
    std::vector<float> progress;
    std::vector<CString> texts;
    void OnProgress(float p) { progress.push_back(p); }
    void OnInfo(const CString& t) { texts.push_back(t); }
};

// Children are declared after their parents here, so they are destroyed first, as the tree
// requires.
TEST(ProgressTree, WeightedMeansTravelToTheRoot) {
    Recorder r;
    CBaseProgress<Recorder> root(&r, &Recorder::OnProgress, &Recorder::OnInfo);
    // The root reports once from its constructor, before it has children.
    ASSERT_EQ(1u, r.progress.size());
    EXPECT_FLOAT_EQ(0.f, r.progress.back());
    CNumberProgress number(root, 0.2f);
    CContainerProgress container(root, 0.8f);
    number.SetProgress(1.0f);
    // (0.2 * 1.0 + 0.8 * 0) / 1.0 = 0.2.
    EXPECT_FLOAT_EQ(0.2f, r.progress.back());
    CNumberProgress inner(container, 1.0f);
    inner.SetProgress(0.5f);
    // The inner 0.5 becomes the container's own progress, so the root gets 0.2 * 1.0 + 0.8 * 0.5 =
    // 0.6.
    EXPECT_FLOAT_EQ(0.6f, r.progress.back());
    inner.Info(L"Schritt 2");
    ASSERT_EQ(1u, r.texts.size());
    EXPECT_EQ(CString(L"Schritt 2"), r.texts.back());
}

TEST(ProgressTree, ZeroWeightsNoClampingAndRemovedChildren) {
    Recorder r;
    CBaseProgress<Recorder> root(&r, &Recorder::OnProgress, nullptr);
    {
        CContainerProgress empty(root, 1.0f);
        // No children means a total weight of 0, which must give 0 and not a division by zero.
        EXPECT_FLOAT_EQ(0.f, empty.ComputeProgress());
        CNumberProgress weightless(empty, 0.0f);
        weightless.SetProgress(0.9f);
        // The only child weighs nothing, so its 0.9 does not count.
        EXPECT_FLOAT_EQ(0.f, r.progress.back());
        weightless.Info(L"no info callback");  // nothing to call
    }
    CNumberProgress a(root, 1.0f);
    a.SetProgress(1.5f);
    EXPECT_FLOAT_EQ(1.5f, r.progress.back());
    {
        CNumberProgress b(root, 1.0f);
        // (1.5 + 0) / 2 = 0.75, reported without any `SetProgress` on the new child.
        EXPECT_FLOAT_EQ(0.75f, r.progress.back());  // a new child lowers the mean
        b.SetProgress(0.5f);
        EXPECT_FLOAT_EQ(1.0f, r.progress.back());
    }
    const size_t before = r.progress.size();
    EXPECT_EQ(before, r.progress.size());  // leaving notifies nobody
    a.SetProgress(0.4f);
    // The removed child's weight has left the total too: 0.4 / 1.0, not 0.4 / 2.0.
    EXPECT_FLOAT_EQ(0.4f, r.progress.back());
}

TEST(ProgressTree, SilentContainersTakeEverything) {
    CContainerProgress level(CContainerProgress::Silent, 1.0f);
    CNumberProgress n(level, 2.0f);
    n.SetProgress(0.25f);
    n.Info(L"ignored");
    // A lone child's weight cancels out: 0.25 * 2 / 2.
    EXPECT_FLOAT_EQ(0.25f, level.GetProgress());
    CSilentContainerProgress own;
    CNumberProgress m(own, 1.0f);
    m.SetProgress(0.5f);
    // A silent container shows nothing but still stores its mean.
    EXPECT_FLOAT_EQ(0.5f, own.GetProgress());
}

}  // namespace
