#include "evaluation/QEvEvalShop.h"
#include "evaluation/QEvInstrumentShop.h"

#include "LearnTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace learntest;

namespace {

// A test instrument: in pass p it turns its source, when stored for pass p, into its target
// stored for pass p + 1; it notes every call.
class InstrumentShopCopy : public C2ndLevelInstrument {
public:
    InstrumentShopCopy(int instrument, CQtParamInstance& params, CQEvValueStore& store, QClavis source, QClavis target,
                       std::vector<std::pair<int, int>>& calls)
        : C2ndLevelInstrument(instrument, &params, &store), m_source(source), m_target(target), m_calls(calls) {}

    bool process(int pass) override {
        m_calls.emplace_back(m_instrument, pass);
        auto const& waiting = m_store->FinalScalarStore().ToValidateMap();
        const auto found = waiting.find(m_source);
        if (found == waiting.end() || found->second.tag != static_cast<unsigned>(pass))
            return false;
        QEvStoreSValue value = found->second.entry->second;
        value.Value += 1.0f;
        m_store->InsertSValue(m_target, value, Pa(), static_cast<unsigned>(pass + 1));
        return true;
    }

private:
    QClavis m_source;
    QClavis m_target;
    std::vector<std::pair<int, int>>& m_calls;
};

// Always something new.
class InstrumentShopEndless : public C2ndLevelInstrument {
public:
    InstrumentShopEndless(CQtParamInstance& params, CQEvValueStore& store) : C2ndLevelInstrument(99, &params, &store) {}
    bool process(int) override { return true; }
};

// Notes its instrument number when it goes.
class InstrumentShopGone : public C2ndLevelInstrument {
public:
    InstrumentShopGone(int instrument, CQtParamInstance& params, CQEvValueStore& store, std::vector<int>& gone)
        : C2ndLevelInstrument(instrument, &params, &store), m_gone(gone) {}
    ~InstrumentShopGone() override { m_gone.push_back(m_instrument); }
    bool process(int) override { return false; }

private:
    std::vector<int>& m_gone;
};

// CBinOp with nothing to compute.
class InstrumentShopBinOp : public CBinOp {
public:
    using CBinOp::CBinOp;
    bool process(int) override { return false; }
};

QClavis InstrumentShopKey(int sensor) { return QClavis(3, 10201, 1, 5, 230, sensor); }

class InstrumentShopTest : public LearnFixture {
protected:
    void SetUp() override {
        LearnFixture::SetUp();
        LoadLake("limits.lake");
        m_shop = std::make_unique<CQEvInstrumentShop>(*m_values, *m_learn);
    }
    void TearDown() override {
        m_shop.reset();
        LearnFixture::TearDown();
    }
    void AddCopy(int instrument, int from, int to) {
        m_shop->Add(std::make_unique<InstrumentShopCopy>(instrument, m_shop->Params(), *m_values,
                                                         InstrumentShopKey(from), InstrumentShopKey(to), m_calls));
    }

    std::unique_ptr<CQEvInstrumentShop> m_shop;
    std::vector<std::pair<int, int>> m_calls;
};

}  // namespace

TEST_F(InstrumentShopTest, OnePassWhenIdle) {
    for (int k = 0; k < 12; ++k)
        AddCopy(100 + k, 90, 91);
    EXPECT_EQ(m_shop->Calculate(), 1);
    ASSERT_EQ(m_calls.size(), 12u);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(m_calls[size_t(k)], std::make_pair(100 + k, 1));
}

TEST_F(InstrumentShopTest, AChainOfThreeNeedsFourPasses) {
    // Added in reverse so that every link waits for the next pass.
    AddCopy(103, 3, 4);
    AddCopy(102, 2, 3);
    AddCopy(101, 1, 2);
    m_values->InsertSValue(InstrumentShopKey(1), QEvStoreSValue(1.0f, 0, QVInstrumentParam::evalNone, 0, 0), Pa(), 1);
    EXPECT_EQ(m_shop->Calculate(), 4);
    EXPECT_EQ(m_calls.size(), 12u);
    EXPECT_EQ(m_calls.back(), std::make_pair(101, 4));
    EXPECT_EQ(m_values->FinalScalarStore().ValueMap().at(InstrumentShopKey(4)).Value, 4.0f);
    EXPECT_EQ(m_values->FinalScalarStore().ToValidateMap().at(InstrumentShopKey(4)).tag, 4u);
}

TEST_F(InstrumentShopTest, EndlessFeedingStopsAtFiftyPasses) {
    m_shop->Add(std::make_unique<InstrumentShopEndless>(m_shop->Params(), *m_values));
    OutputCapture output;
    EXPECT_EQ(m_shop->Calculate(), CQEvInstrumentShop::kMaxPasses);
    const auto reports = output.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, L"CQEvInstrumentShop::Calculate(): the instruments still computed new values after 50 "
                               L"passes; calculation stopped.\n");
    EXPECT_EQ(reports[0].style, PrWin::StyleAlarm);
}

TEST_F(InstrumentShopTest, InstrumentsGoInReverseOrder) {
    std::vector<int> gone;
    for (int instrument : {101, 102, 103})
        m_shop->Add(std::make_unique<InstrumentShopGone>(instrument, m_shop->Params(), *m_values, gone));
    m_shop.reset();
    EXPECT_EQ(gone, (std::vector<int>{103, 102, 101}));
}

TEST_F(InstrumentShopTest, OutputKeysAndBinaryOperands) {
    InstrumentShopBinOp calc(10201, &m_shop->Params(), m_values.get());
    calc.OnInsertCandidate();
    EXPECT_EQ(calc.OutputKeys(), (std::set<QClavis>{InstrumentShopKey(1), QClavis(3, 10201, 1, 5, 231, 1)}));
    ASSERT_TRUE(calc.FetchParameters(230));
    EXPECT_EQ(calc.Operation(), CBinOp::opProduct);
    EXPECT_EQ(calc.FirstOperand(), 150);
    EXPECT_EQ(calc.SecondOperand(), 151);
    // Product: the unit squared; the quotient has the default unit.
    m_values->InsertSValue(SingleKey(1), QEvStoreSValue(), Pa(), 1);
    CMeasuringUnit squared(Pa());
    squared.power(2);
    EXPECT_TRUE(calc.ResultUnit(SingleKey(1)) == squared);
    // No second operand: false, the two before it fetched.
    EXPECT_FALSE(calc.FetchParameters(231));
    EXPECT_EQ(calc.Operation(), CBinOp::opQuotient);
    EXPECT_EQ(calc.FirstOperand(), 150);
    EXPECT_EQ(calc.SecondOperand(), 151);
    EXPECT_TRUE(calc.ResultUnit(SingleKey(1)) == CMeasuringUnit());
}

TEST_F(InstrumentShopTest, FloatAndIntegerSourcesReadLeadingNumbers) {
    DataSource::CCandidateSeaDataSource<float> offsets(14, 10201);
    DataSource::CCandidateSeaDataSource<int> whole(14, -1);
    float offset = -1.0f;
    int number = -1;
    ASSERT_TRUE(offsets.Get(offset, 230));
    EXPECT_EQ(offset, 12.5f);
    ASSERT_TRUE(whole.Get(number, 230));
    EXPECT_EQ(number, 12);
    ASSERT_TRUE(offsets.Get(offset, 231));
    EXPECT_EQ(offset, 0.0f);
    EXPECT_FALSE(offsets.Get(offset, 150));
}

TEST_F(InstrumentShopTest, EvaluationShopFrameRunsAllPasses) {
    CResultShop results;
    CQEvEvalShop shop(m_instance, *m_values, results, *m_learn);
    EXPECT_EQ(shop.Evaluate(), 0);
    // A violation in the single values and one in a curve track: the sum of all passes.
    m_values->InsertSValue(SingleKey(1), QEvStoreSValue(20.0f, 0, QVInstrumentParam::evalUpper, 10.0f, 0), Pa(), 1);
    QEvSigLimitCurve& curve =
        m_values->TrackCurveStore().InsertValue(QClavis(3, 3500, 1, 5, 180, 2), 0, MakeCurve({20, 0}), 1);
    std::fill(curve.LimitData(), curve.LimitData() + 2, 10.0f);
    curve.LimitState(QVInstrumentParam::evalUpper);
    EXPECT_EQ(shop.Evaluate(), 2);
    EXPECT_EQ(shop.OnInsertCandidate(), 0);
}
