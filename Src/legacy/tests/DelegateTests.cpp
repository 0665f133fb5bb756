/*
 * Checks the delegates by calling them and counting the effect on a small Client object or a
 * global counter. Makers bind a function, a method or a fixed argument. The tests then copy, clone
 * or drop the resulting handles and call what is left, so a target released too early or called
 * twice shows up in the totals. The last two tests cover the process-wide interactive flag, whose
 * answer depends on the order of Set and Get.
 */
#include "legacy/AppIsInteractive.h"
#include "legacy/Delegates.h"
#include "legacy/MemoryPool.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

class AppIsInteractiveSetter {
public:
    static void Set(bool interactive) { AppIsInteractive::Set(interactive); }
};

namespace {

int g_staticCalls = 0;
void CountStatic() { ++g_staticCalls; }

struct Client {
    int calls = 0;
    int sum = 0;
    std::string text;
    void Touch() { ++calls; }
    void Add(int value) { sum += value; }
    void AddPair(std::pair<int, int> value) { sum += value.first * value.second; }
    void Append(const std::string& value) { text += value; }
    void Both(int a, int b) { sum += a - b; }
};

TEST(Delegate, EmptyDelegateDoesNothing) {
    CVoidDelegate empty;
    EXPECT_TRUE(empty.IsNull());
    empty();
    EXPECT_TRUE(empty.Clone().IsNull());
    CArgDelegate<int> emptyArg;
    emptyArg(3);
    EXPECT_TRUE(emptyArg.Clone().IsNull());
}

TEST(Delegate, EveryMakerGivesACallableDelegate) {
    Client client;
    // The counter is global, so it is reset here to keep the count right when the test is repeated
    // in one process.
    g_staticCalls = 0;
    CVoidDelegate byStatic = VoidDelegate::MakeStatic(&CountStatic);
    CVoidDelegate byClient = VoidDelegate::MakeClient(&client, &Client::Touch);
    CArgDelegate<int> byArg = ArgDelegate::MakeClient(&client, &Client::Add);
    CArgArgDelegate<int, int> byTwo = ArgArgDelegate::MakeClient(&client, &Client::Both);
    CVoidDelegate reducer = VoidDelegate::MakeReducer(byArg, 5);
    for (const CVoidDelegate* d : {&byStatic, &byClient, &reducer})
        EXPECT_FALSE(d->IsNull());
    EXPECT_FALSE(byArg.IsNull());
    EXPECT_FALSE(byTwo.IsNull());
    byStatic();
    byClient();
    byArg(2);
    byTwo(10, 3);
    reducer();
    EXPECT_EQ(g_staticCalls, 1);
    EXPECT_EQ(client.calls, 1);
    // byArg(2) adds 2, byTwo(10, 3) adds 10 - 3 = 7, and the reducer passes its stored 5 to Add.
    EXPECT_EQ(client.sum, 2 + 7 + 5);
}

TEST(Delegate, AssignedDelegateOutlivesItsSourceAndSelfAssignmentIsHarmless) {
    Client client;
    CVoidDelegate kept;
    {
        CVoidDelegate source = VoidDelegate::MakeClient(&client, &Client::Touch);
        // From here the target has two holders; the inner one goes at the end of the block.
        kept = source;
    }
    kept();
    CVoidDelegate& alias = kept;
    kept = alias;
    kept();
    EXPECT_EQ(client.calls, 2);
}

TEST(Delegate, ReducerCloneOutlivesEveryCopyOfItsSource) {
    Client client;
    CVoidDelegate clone;
    {
        CArgDelegate<std::pair<int, int>> inner = ArgDelegate::MakeClient(&client, &Client::AddPair);
        CVoidDelegate reducer = VoidDelegate::MakeReducer(inner, std::pair<int, int>(3, 4));
        CVoidDelegate copy = reducer;
        clone = reducer.Clone();
    }
    clone();
    clone.Clone()();
    // Each call adds 3 * 4 = 12, once through the clone and once through a clone of the clone.
    EXPECT_EQ(client.sum, 24);
}

TEST(Delegate, ReducerOnAReferenceCallsWithTheSameObject) {
    Client client;
    std::string value = "a";
    CVoidDelegate reducer =
        VoidDelegate::MakeReducer(ArgDelegate::MakeClient(&client, &Client::Append), std::cref(value).get());
    // Changed after the reducer was made: a stored copy of the text would give "aa". The string
    // must therefore outlive the reducer and its clones.
    value = "b";
    reducer();
    reducer.Clone()();
    EXPECT_EQ(client.text, "bb");
}

TEST(Delegate, DroppingTheLastHandleReturnsTheTargetToThePool) {
    MemoryPool& pool = DelegateMem::DelegatePool();
    CVoidDelegate* handle = new CVoidDelegate(VoidDelegate::MakeStatic(&CountStatic));
    // Taken while the handle and its target both occupy blocks, so each release below shows as one
    // more free block.
    const size_t before = pool.FreeBlocks();
    CVoidDelegate copy = *handle;
    delete handle;
    EXPECT_EQ(pool.FreeBlocks(), before + 1);  // the handle's own block
    copy = CVoidDelegate();
    EXPECT_EQ(pool.FreeBlocks(), before + 2);  // and the target's
}

TEST(AppIsInteractive, AnswersTrueWhenNothingSetIt) { EXPECT_TRUE(AppIsInteractive::Get()); }

TEST(AppIsInteractiveDeathTest, SetAfterGetEndsTheProcess) {
    // The threadsafe style runs the statement in a freshly started process, so its Set never
    // reaches the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AppIsInteractive::Get();
            AppIsInteractiveSetter::Set(false);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
