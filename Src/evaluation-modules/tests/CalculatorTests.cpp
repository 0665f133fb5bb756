// The four calculators against numpy and scipy, their edge values, and the accumulation settings
// they derive from the parameter tables for each calculation and averaging constant.

#include "OstrelTestSupport.h"

#include "evaluation-modules/EzakeweCalculators.h"

#include <cmath>
#include <random>

namespace {

using namespace ostreltest;

// Looks calculators up by instrument id, hands them a vector as a signal and compares the single
// number that Calculate returns with hand-made values and with a numpy and scipy reference. An
// unknown id yields NaN here, so the comparison fails instead of dereferencing null. The later
// tests take the other path: tables read from a parameter lake go through DbParams, which fills a
// settings record or returns false and leaves a report. Registry and lake outlive a single test,
// so the sources are reset before DbParams is used, and the lake is cleared where a test fills it
// itself.
float Of(int instrument, std::vector<float> const& x) {
    CEzakeweCalculatorBase* calculator = CEzakeweCalculatorBase::Find(instrument);
    EXPECT_NE(calculator, nullptr) << instrument;
    if (calculator == nullptr)
        return NAN;
    CSignalieee32 signal = MakeSignal(x, static_cast<unsigned>(x.size()), 1.0f, CMeasuringUnit::muSecond);
    return calculator->Calculate(signal);
}

TEST(EzakeweCalculators, RegistryHoldsEachCalculatorUnderItsTwoIds) {
    std::vector<int> ids;
    for (auto const& [id, calculator] : CEzakeweCalculatorBase::Registry())
        ids.push_back(id);
    // The comparison depends on order, so the registry has to iterate by ascending id.
    EXPECT_EQ(ids, (std::vector<int>{1002, 1003, 1004, 1005, 2002, 2003, 2004, 2005}));
    // Both ids lead to the same object, so state held in a calculator is shared between its two
    // instruments.
    EXPECT_EQ(CEzakeweCalculatorBase::Find(1003), CEzakeweCalculatorBase::Find(2003));
    EXPECT_EQ(CEzakeweCalculatorBase::Find(1001), nullptr);
}

// Instrument 1003 gives the root of the mean square, for 3 and -4 the root of (9 + 16) / 2 = 12.5.
// Instrument 1004 gives the largest magnitude, so -4 counts as 4. Empty input, silence for 1002
// and a constant for 1005 must give 0, not the NaN of a division of zero by zero.
TEST(EzakeweCalculators, EdgeValues) {
    struct Case {
        int instrument;
        std::vector<float> x;
        float expected;
    } const cases[] = {
        {1002, {1, -1, 1, -1}, 1.0f},
        {1002, {0, 0, 0, 4}, 4.0f},
        {1002, {0, 0, 0, 0}, 0.0f},
        {1005, {1, -1, 1, -1}, 1.0f},
        {1005, {2.5f, 2.5f, 2.5f}, 0.0f},
        {1003, {3, -4}, std::sqrt(12.5f)},
        {1004, {3, -4, 1}, 4.0f},
        {1003, {}, 0.0f},
        {1004, {}, 0.0f},
        {1002, {}, 0.0f},
        {1005, {}, 0.0f},
    };
    for (Case const& c : cases)
        EXPECT_FLOAT_EQ(Of(c.instrument, c.x), c.expected) << c.instrument << " of " << c.x.size() << " samples";
}

TEST(EzakeweCalculators, AgainstNumpyAndScipy) {
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 2.0f);
    // Has to agree with the "1000" handed to the reference script, which cuts the same data into
    // blocks.
    unsigned const block = 1000;
    std::vector<float> x(4 * block);
    for (float& v : x)
        v = noise(random);
    // Every 97th index of the whole vector becomes 30, the first being 1067; the noise between
    // shrinks to a tenth so that the impulses dominate.
    for (size_t i = block; i < 2 * block; ++i)  // a block with impulses
        x[i] = (i % 97 == 0) ? 30.0f : x[i] * 0.1f;
    for (size_t i = 2 * block; i < 3 * block; ++i)  // a sine plus offset
        x[i] = 1.5f + std::sin(static_cast<float>(i) * 0.05f);
    std::vector<float> const expected = RunReference("ezakewe_reference.py", x, {"1000", "characteristics"});
    // Four blocks with four figures each, stored block by block.
    ASSERT_EQ(expected.size(), 16u);
    // The order is that of the reference's figures within a block, since k indexes both;
    // reordering the ids alone would compare different quantities.
    int const ids[4] = {1003, 1004, 1002, 1005};
    for (unsigned b = 0; b < 4; ++b) {
        std::vector<float> const part(x.begin() + b * block, x.begin() + (b + 1) * block);
        // The bound is relative for large values and keeps a floor of 1e-5 for values near zero.
        for (unsigned k = 0; k < 4; ++k)
            EXPECT_NEAR(Of(ids[k], part), expected[4 * b + k], 1e-5f * (1.0f + std::fabs(expected[4 * b + k])))
                << "block " << b << " instrument " << ids[k];
    }
}

TEST(EzakeweCalculators, ResultUnits) {
    CMeasuringUnit const pascal(CMeasuringUnit::muPascal, 0, 1, 2e-5f, 0);
    for (int id : {1003, 1004})
        EXPECT_EQ(CEzakeweCalculatorBase::Find(id)->ResultUnit(pascal).unit(), pascal.unit());
    // These two results carry no dimension, so the logarithmic reference 2e-5 of the input must
    // not survive: it goes back to 1.
    for (int id : {1002, 1005}) {
        CMeasuringUnit const unit = CEzakeweCalculatorBase::Find(id)->ResultUnit(pascal);
        EXPECT_EQ(unit.unit(), static_cast<unsigned>(CMeasuringUnit::muNone)) << id;
        EXPECT_EQ(unit.logref(), 1.0f);
        EXPECT_FALSE(unit.is_log());
    }
}

using DbParamsTest = LakeTest;

TEST_F(DbParamsTest, SettingsByCalculationAndAveragingConstant) {
    struct Case {
        int instrument;
        int parameter;
        bool ok;
        int aggregation, selection;
        unsigned n;
        // Null marks a case that must succeed; otherwise this is the start of the one report
        // expected.
        wchar_t const* message;
    } const cases[] = {
        {1003, 300, true, 1, 1, 0, nullptr},      // final average, N 0: last value
        {1004, 301, true, 5, 3, 10, nullptr},     // final maximum, N 10
        {1002, 302, true, 1, 2, 0, nullptr},      // final minimum, N 0
        {1005, 303, true, 4, 1, 10000, nullptr},  // final average, N 10000: arithmetic mean
        {1003, 309, true, 5, 1, 9999, nullptr},   // final average, N 9999: exponential mean
        {2003, 304, true, 1, 1, 0, nullptr},      // track average, N 0
        {2004, 305, true, 3, 1, 0, nullptr},      // track maximum
        {1003, 306, false, 0, 0, 0, L"Instrument 'RMS' with parameter 'RMS log' requests an unsupported"},
        {1003, 307, false, 0, 0, 0, L"Instrument 'RMS' with parameter 'RMS none' requests an unsupported"},
        {1003, 310, false, 0, 0, 0, L"Instrument 'RMS' with parameter 'RMS seven' requests an unsupported"},
        {1004, 308, false, 0, 0, 0, L"Instrument parameter with ID 308 not found in database\n"},
    };
    CEzakeweCalculatorBase::ResetAllSources();
    for (Case const& c : cases) {
        SEzakeweParams settings;
        bool const ok = CEzakeweCalculatorBase::Find(c.instrument)->DbParams(params, c.parameter, settings);
        EXPECT_EQ(ok, c.ok) << c.parameter;
        if (c.message != nullptr) {
            // Reports pile up over the loop, so each refused case needs a text of its own for the
            // count of one to hold.
            auto const found = reports.Containing(c.message);
            ASSERT_EQ(found.size(), 1u) << c.parameter;
            EXPECT_EQ(found[0].category, PrWin::CatParameterDataBase);
            EXPECT_EQ(found[0].style, PrWin::StyleWarning);
            continue;
        }
        EXPECT_EQ(settings.aggregation, c.aggregation) << c.parameter;
        EXPECT_EQ(settings.selection, c.selection) << c.parameter;
        EXPECT_EQ(settings.averaging, c.n) << c.parameter;
        EXPECT_EQ(settings.context, 22u);
        EXPECT_EQ(settings.expiry, SignalBase::measuring_expire_t(1));
    }
}

TEST(EzakeweCalculators, ParameterTableOfTheSettings) {
    // Calculation and averaging constant to (aggregation, selection) of track and final
    // quantities, without the tables: the same rules applied to an in-memory record.
    struct Case {
        // In these cases a final quantity takes aggregation 1 for N 0, 5 for N from 1 to 9999 and
        // 4 for N 10000, while its selection follows the calculation: 1 gives 2, 2 gives 3, 3
        // gives 1. A track quantity has selection 1 throughout, and for calculations 1 and 2 its
        // aggregation is 2 or 3 whatever N is.
        int calculation;
        unsigned n;
        int track[2], final[2];
    } const cases[] = {
        {1, 0, {2, 1}, {1, 2}}, {1, 5, {2, 1}, {5, 2}},    {2, 0, {3, 1}, {1, 3}},     {2, 1, {3, 1}, {5, 3}},
        {3, 0, {1, 1}, {1, 1}}, {3, 9999, {5, 1}, {5, 1}}, {3, 10000, {4, 1}, {4, 1}},
    };
    for (Case const& c : cases) {
        for (bool track : {true, false}) {
            // Lake and tables are read afresh in each round, so records overwritten for one case
            // cannot leak into the next.
            CParameterLake::Lake().clear();
            CQtParamInstance params(nullptr);
            ASSERT_TRUE(CParameterLake::Lake().read(CString((OstrelData() + "/ezakewe.lake").c_str())));
            ASSERT_TRUE(params.ReadTablesFromCandidateLake());
            // The accessor returns a const reference; the cast lets the test change records of its
            // own local instance.
            auto& calc = const_cast<CQUniqueTable<QIdx2, QVIpCalcParameter>&>(params.IpCalcParameter());
            int const parameter = track ? 304 : 300;
            // Values are kept as text. An unsigned of 32 bits has at most ten digits, which fits
            // the 16 characters with its terminator.
            auto set = [&](int type, unsigned value) {
                QVIpCalcParameter record;
                std::swprintf(record.Val, 16, L"%u", value);
                // A record already in the table is overwritten in place, because inserting under
                // an existing unique key would keep the old one.
                auto const it = calc.find(QIdx2(parameter, type));
                if (it != calc.end())
                    it->second = record;
                else
                    calc.insert({QIdx2(parameter, type), record});
            };
            set(0, static_cast<unsigned>(c.calculation));
            set(11, c.n);
            CEzakeweCalculatorBase::ResetAllSources();
            SEzakeweParams settings;
            ASSERT_TRUE(CEzakeweCalculatorBase::Find(1003)->DbParams(params, parameter, settings));
            int const* expected = track ? c.track : c.final;
            EXPECT_EQ(settings.aggregation, expected[0]) << c.calculation << " N " << c.n << " track " << track;
            EXPECT_EQ(settings.selection, expected[1]) << c.calculation << " N " << c.n << " track " << track;
            params.PurgeTables();
        }
    }
    // The lake is one shared object; leaving it filled would hand these tables to whichever test
    // runs next.
    CParameterLake::Lake().clear();
}

}  // namespace
