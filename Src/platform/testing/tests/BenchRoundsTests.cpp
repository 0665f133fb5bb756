// The benchmarks' rounds in turns and their refusals (quantiles by nearest rank, worked by hand).

#include "platform/testing/BenchRounds.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::testing::PairedRounds;
using platform::testing::Refusals;
using platform::testing::RoundsProcess;

// What the refusals ask of a benchmark's state: the errors given and the loops entered.
struct FakeState {
    std::vector<std::string> errors;
    int loops = 0;
    // A null begin equal to a null end makes a range-for over the state run its body zero times,
    // while the count still shows that the loop was entered.
    int* begin() {
        ++loops;
        return nullptr;
    }
    int* end() { return nullptr; }
    void SkipWithError(const char* message) { errors.emplace_back(message); }
};

TEST(BenchRounds, QuantilesSpreadAndMedianByNearestRank) {
    const std::vector<double> values{5, 1, 9, 3, 7, 2, 8, 4, 6};
    // Nearest rank takes the value at position ceil(q * n) of the sorted values, here 1 to 9. For
    // 0.25 that is ceil(2.25) = 3, for 0.75 ceil(6.75) = 7 and for the median ceil(4.5) = 5, so
    // the spread, upper over lower quartile, is 7/3.
    EXPECT_EQ(platform::testing::Quantile(values, 0.25), 3.0);
    EXPECT_EQ(platform::testing::Quantile(values, 0.75), 7.0);
    EXPECT_EQ(platform::testing::Median(values), 5.0);
    EXPECT_DOUBLE_EQ(platform::testing::Spread(values), 7.0 / 3.0);
    // Without values there is no quartile to divide by; the answer is 0 and not a NaN.
    EXPECT_EQ(platform::testing::Spread({}), 0.0);
    EXPECT_EQ(platform::testing::Quantile({}, 0.5), 0.0);
}

TEST(BenchRounds, RatioIsTheMedianOfTheRoundsOwnRatios) {
    PairedRounds rounds;
    // A slow stretch doubles both sides of a round: the ratio stays 2.
    rounds.Add(2.0, 1.0);
    rounds.Add(4.0, 2.0);
    rounds.Add(2.0, 1.0);
    rounds.Add(9.0, 1.0);
    rounds.Add(2.2, 1.0);
    // The rounds' own ratios are 2, 2, 2, 9 and 2.2, whose median is 2. Dividing the median of the
    // first figures (2.2) by the median reference (1) would give 2.2, so this tells the two
    // methods apart.
    EXPECT_DOUBLE_EQ(rounds.Ratio(), 2.0);
    EXPECT_EQ(rounds.Count(), 5u);
    EXPECT_DOUBLE_EQ(rounds.MedianReference(), 1.0);
    // The sorted references are 1, 1, 1, 1, 2; ranks 2 and 4 both hold 1, so the one doubled round
    // does not widen the spread.
    EXPECT_DOUBLE_EQ(rounds.ReferenceSpread(), 1.0);
}

TEST(BenchRounds, OneRefusedRepetitionRefusesTheLaterOnesAndEachEntersItsLoop) {
    const Refusals refusals("BenchRoundsTests.Latch");
    FakeState first;
    EXPECT_FALSE(refusals.Earlier(first));
    refusals.Refuse(first, "the rounds disagree");
    EXPECT_EQ(first.errors, std::vector<std::string>{"the rounds disagree"});
    // Refuse leaves entering the loop to its caller, whereas Earlier enters it itself when it
    // refuses (see the count of 1 below).
    EXPECT_EQ(first.loops, 0);

    FakeState later;
    EXPECT_TRUE(refusals.Earlier(later));
    ASSERT_EQ(later.errors.size(), 1u);
    EXPECT_EQ(later.errors[0], "an earlier repetition was refused: the rounds disagree");
    EXPECT_EQ(later.loops, 1);

    // Another benchmark is not refused by it.
    FakeState other;
    EXPECT_FALSE(Refusals("BenchRoundsTests.Other").Earlier(other));
    EXPECT_TRUE(other.errors.empty());
}

TEST(BenchRounds, UnsteadyReferenceIsRefusedOnlyBeyondItsBound) {
    const Refusals refusals("BenchRoundsTests.Unsteady");
    FakeState steady;
    // The bound itself still passes: 1.5 against 1.5 is steady, 1.75 is not.
    EXPECT_FALSE(refusals.RefuseUnsteady(steady, "the reads", 1.5, 1.5));
    EXPECT_TRUE(steady.errors.empty());
    FakeState unsteady;
    EXPECT_TRUE(refusals.RefuseUnsteady(unsteady, "the reads", 1.75, 1.5));
    ASSERT_EQ(unsteady.errors.size(), 1u);
    EXPECT_EQ(unsteady.errors[0],
              "the reads differ too much for a figure: upper over lower quartile 1.750000, beyond 1.500000");

    FakeState before;
    Refusals("BenchRoundsTests.Before").RefuseBeforeRounds(before, "no database");
    // Unlike Refuse, this one enters the loop itself, since it is called before the benchmark has
    // reached its rounds.
    EXPECT_EQ(before.loops, 1);
    EXPECT_EQ(before.errors, std::vector<std::string>{"no database"});
}

TEST(BenchRounds, OneFigureRegistersOneRepetition) {
    struct FakeBenchmark {
        int repetitions = 0;
        // Returns the object, as the registration calls of a benchmark do, so that calls can be
        // chained.
        FakeBenchmark* Repetitions(int n) {
            repetitions = n;
            return this;
        }
    } benchmark;
    platform::testing::OneFigure(&benchmark);
    EXPECT_EQ(benchmark.repetitions, 1);
}

TEST(BenchRounds, ReferenceProcessAnswersEachRoundAndItsFailures) {
    const platform::testing::TempFolder folder("bench-rounds");
    const std::string script = (folder.Path() / "rounds.py").string();
    // Its argument, then a failure, then it ends.
    std::ofstream(script) << "import sys\n"
                             "sys.stdin.readline()\nprint(sys.argv[1], flush=True)\n"
                             "sys.stdin.readline()\nprint('wrong rows 3', flush=True)\n";
    RoundsProcess reference(script, {"0.25"});
    double seconds = 0.0;
    std::string why;
    EXPECT_TRUE(reference.Round(seconds, why)) << why;
    EXPECT_EQ(seconds, 0.25);
    EXPECT_FALSE(reference.Round(seconds, why));
    EXPECT_EQ(why, "the reference failed: wrong rows 3");
    // The script has ended after its second answer, so a third round finds nobody to reply; that
    // has its own message, apart from a failure which the script reports.
    EXPECT_FALSE(reference.Round(seconds, why));
    EXPECT_EQ(why, "the reference (python3) did not answer");
}

}  // namespace
