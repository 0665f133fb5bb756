/*
 * Checks the limits CQEvLimitShop derives for curves and curve tracks against a Python reference
 * script and against hand-worked numbers. A test plants measured curves in m_values and learned
 * averages in m_learn, runs the shop on both stores and reads the limits back from the value store
 * or through the query methods. The two reference tests first collect their cases into one text
 * input, run the script once and look the results up by kind and case name. Messages are part of
 * the result too, so the generating runs happen under an OutputCapture that has to exist before
 * the shop is called.
 */
#include "evaluation/QEvLimitShop.h"

#include "LimitTestSupport.h"

#include "numeric/VectorOps.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace learntest;

namespace {

// Turns blank-separated hex words into floats by their bit patterns, so a value from the reference
// arrives without decimal rounding: 3f800000 becomes 1.0. An empty string gives an empty vector,
// and std::stoul throws on a word that is not a number.
std::vector<float> CurveLimitFloats(std::string const& hex) {
    std::vector<float> out;
    std::istringstream in(hex);
    std::string word;
    while (in >> word) {
        const uint32_t bits = static_cast<uint32_t>(std::stoul(word, nullptr, 16));
        float v;
        // Copies the bits; a cast from uint32_t would convert the number instead and turn 3f800000
        // into about 1.07e9.
        std::memcpy(&v, &bits, 4);
        out.push_back(v);
    }
    return out;
}

// Nine significant digits are enough to bring a float back unchanged from decimal text. Each value
// is preceded by a blank, so the list can follow a keyword such as "limit" directly.
std::string CurveLimitList(std::vector<float> const& values) {
    std::ostringstream out;
    out.precision(9);
    for (float v : values)
        out << ' ' << v;
    return out.str();
}

// The tolerance is 1e-5 for expected values up to 1 and grows with them above that: 0.0003 at 30.
// The loop runs over the expected values, so actual must point to at least as many floats.
void ExpectCurveNear(float const* actual, std::vector<float> const& expected, char const* name) {
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f * std::max(1.0f, std::fabs(expected[i]))) << name << " line " << i;
}

// The protected steps, for the chimney alone.
class CurveLimitProbe : public CQEvLimitShop {
public:
    using CQEvLimitShop::CQEvLimitShop;
    using CQEvLimitShop::SigChimney;
};

class CurveLimitTest : public LearnFixture {
protected:
    void SetUp() override {
        LearnFixture::SetUp();
        LoadLake("limits.lake");
    }
    // Plants a learned curve for the key. The squares are the averages of the squared values, not
    // variances, so a mean of 10 with a spread of 2 is stored as 10 and 104. Both vectors share
    // the line spacing dx.
    void LearnedCurve(QClavis const& key, uint32_t count, std::vector<float> const& mean,
                      std::vector<float> const& squares, float dx) {
        auto& table = m_learn->LearnedSigCurveMap();
        // As in the standard maps, emplace leaves an existing entry alone, so the old curve has to
        // go first for a repeated key to get the new data.
        table.erase(key);
        QEvLearnCurve learned;
        learned.LearnCount = count;
        learned.Average().ImportData(mean.data(), static_cast<unsigned>(mean.size()), dx, Hz(), Pa());
        learned.SqAverage().ImportData(squares.data(), static_cast<unsigned>(squares.size()), dx, Hz(), Pa());
        table.emplace(key, learned);
    }

    TempFolder m_folder;
};

QClavis LowCurveKey() { return QClavis(3, 2100, 1, 5, 171, 1); }

}  // namespace

TEST_F(CurveLimitTest, ChimneysAgainstScipy) {
    struct Case {
        char const* name;
        // The widths are in the unit of dx, so what matters is their ratio to it. The asymmetric
        // case covers 0.5 / 0.5 = 1 line on the left and 2 / 0.5 = 4 on the right, the lower case
        // 3 and 0. The capped case asks for 60 and 90 lines, both beyond 50, and the last one for
        // 0.4 of a line, which is less than one spacing.
        float dx, left, right;
        QVInstrumentParam::eval_mode_t mode;
        std::vector<float> limit;
    } const cases[] = {
        // 2.4 line spacings: two lines on each side.
        {"peak_2_4", 1.0f / 2.4f, 1, 1, QVInstrumentParam::evalUpper, {0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0}},
        {"asymmetric", 0.5f, 0.5f, 2.0f, QVInstrumentParam::evalUpper, {1, 2, 8, 1, 1, 1, 7, 1, 1, 1, 1, 1}},
        {"dip_lower", 0.5f, 1.5f, 0.0f, QVInstrumentParam::evalLower, {5, 5, 5, 5, 5, 5, 1, 5, 5, 5, 5, 5}},
        {"capped_at_50", 0.01f, 0.6f, 0.9f, QVInstrumentParam::evalUpper, std::vector<float>(140, 0.0f)},
        {"no_width", 0.5f, 0.2f, 0.0f, QVInstrumentParam::evalUpper, {1, 3, 2}},
    };
    std::vector<std::vector<float>> limits;
    std::string input;
    for (Case const& c : cases) {
        std::vector<float> limit = c.limit;
        // The single peak among 140 zeros is set here because the initializer only fills. At index
        // 70 it has 70 lines before it and 69 behind it, so a widening by 50 ends inside the curve
        // on both sides.
        if (std::string(c.name) == "capped_at_50")
            limit[70] = 4.0f;
        limits.push_back(limit);
        std::ostringstream line;
        line.precision(9);
        line << "chimney " << c.name << ' ' << c.dx << ' ' << c.left << ' ' << c.right << ' ' << int(c.mode)
             << "\nlimit" << CurveLimitList(limit) << '\n';
        input += line.str();
    }
    const auto reference = limittest::RunLimitReference(m_folder, "curve_limits_reference.py", input);
    CurveLimitProbe shop(*m_values, *m_learn);
    for (size_t k = 0; k < std::size(cases); ++k) {
        Case const& c = cases[k];
        QEvSigLimitCurve curve(limits[k].data(), static_cast<unsigned>(limits[k].size()), c.dx, c.mode);
        // The result is read back from LimitData, so the test pattern is written there before the
        // call.
        std::copy(limits[k].begin(), limits[k].end(), curve.LimitData());
        // An upper limit is widened with the maximum of its neighbours, which broadens peaks, and
        // a lower one with the minimum, which broadens dips. The function passed has to match the
        // mode of the curve.
        shop.SigChimney(curve, {c.left, c.right},
                        c.mode == QVInstrumentParam::evalUpper ? &DVL::MaximizeVectors : &DVL::MinimizeVectors);
        // Exact equality is possible here: a maximum or minimum picks one of the existing values
        // without arithmetic, and the reference delivers bit patterns.
        EXPECT_EQ(std::vector<float>(curve.LimitData(), curve.LimitData() + curve.size()),
                  CurveLimitFloats(reference.at(std::string("chimney ") + c.name)))
            << c.name;
    }
}

TEST_F(CurveLimitTest, FinalCurveLimitsAgainstTheReference) {
    const std::vector<float> mean = {10, 10, 10, 30, 10, 12, 10, 10, 25, 10, 10, 10};
    std::vector<float> squares;
    // A mean square of m * m + 4 means a variance of 4, hence a standard deviation of 2 at each
    // line. With 10 percent, 3 sigma and offset 0.5, a mean of 10 gives 10 + 1 + 6 + 0.5 = 17.5.
    for (float m : mean)
        squares.push_back(m * m + 4.0f);
    const float factor = std::fabs(m_instance.FrequencyRatioToGeneratingRotor(3, 5, 1));
    ASSERT_GT(factor, 0.0f);
    std::ostringstream rotorPolygon;
    rotorPolygon << "poly max " << factor << " 1 1 2 3";
    // The hat of instrument parameter 200 (orders 2 to 4) over the stored single value's limit.
    m_values->InsertSValue(QClavis(3, 1001, 1, 5, 200, 1),
                           QEvStoreSValue(0.0f, 0.0f, QVInstrumentParam::evalUpper, 33.0f, 0.0f), Pa(), 0);
    struct Case {
        char const* name;
        QClavis key;
        uint32_t count;
        // The measured curve inserted below has 12 lines, so the case with 10 learned lines does
        // not match its shape.
        unsigned lines;          // of the learned curve
        char const* parameters;  // tc pct sigma offset mode left right base
        // The polygon is combined by "min" with a learned upper limit and by "max" with a lower
        // one. Where the learned curve does not count, as with count 1 below base 2 or with a
        // differing shape, "set" makes the polygon the limit itself. No steps at all stands for a
        // curve that gets no limit.
        std::string steps;       // poly and hat lines
    } const cases[] = {
        {"learned_upper", CurveKey(1), 5, 12, "0 10 3 0.5 2 1 1 0", "poly min 1 2 10 6 20\nhat 2 4 33\n"},
        {"below_base_count", CurveKey(4), 1, 12, "20 10 3 0.5 2 1 1 2", "poly set 1 2 10 6 20\n"},
        {"shape_differs", CurveKey(5), 5, 10, "37 10 3 0.5 2 1 1 1", "poly set 1 2 10 6 20\n"},
        {"one_point", CurveKey(3), 0, 12, "5 10 3 0.5 2 1 1 0", "poly set 1 0 5\n"},
        {"nothing_written", CurveKey(2), 0, 12, "10000 10 3 0.5 2 1 1 0", ""},
        {"lower_with_rotor_floor", LowCurveKey(), 3, 12, "10000 4 2 1 1 1 1 0", rotorPolygon.str() + "\nhat 2 4 33\n"},
    };
    std::string input;
    for (Case const& c : cases) {
        std::ostringstream line;
        line << "curve " << c.name << " 12 0.5 " << c.count << ' ';
        std::string parameters = c.parameters;
        // The reference takes the spec in its own order: n dx count tc pct sigma offset mode left right base.
        line << parameters << "\nmean" << CurveLimitList(std::vector<float>(mean.begin(), mean.begin() + c.lines))
             << "\nmsq" << CurveLimitList(std::vector<float>(squares.begin(), squares.begin() + c.lines)) << '\n'
             << c.steps;
        input += line.str();
    }
    const auto reference = limittest::RunLimitReference(m_folder, "curve_limits_reference.py", input);
    for (Case const& c : cases) {
        // Removes the curve and limit of the previous case, so that the run below deals with the
        // curve of this case.
        m_values->FinalCurveStore().DismissValues();
        LearnedCurve(c.key, c.count, std::vector<float>(mean.begin(), mean.begin() + c.lines),
                     std::vector<float>(squares.begin(), squares.begin() + c.lines), 0.5f);
        m_values->InsertSigCurve(c.key, MakeCurve(std::vector<float>(12, 1.0f), 0.5f), 1);
        OutputCapture output;
        CQEvLimitShop(*m_values, *m_learn).GenerateSigCurveLimits();
        EXPECT_EQ(output.text(), L"") << c.name;
        QEvSigLimitCurve const& curve = m_values->SigCurveLimitMap().find(c.key)->second;
        const std::string expected = reference.at(std::string("curve ") + c.name);
        // The reference answers with the limit state, followed by the hex values if there are any.
        // Without a blank, find returns npos and substr takes the whole text, so a lone "0" is
        // read correctly.
        const int state = std::stoi(expected.substr(0, expected.find(' ')));
        EXPECT_EQ(curve.LimitState(), state) << c.name;
        if (state != 0)
            ExpectCurveNear(curve.LimitData(), CurveLimitFloats(expected.substr(expected.find(' ') + 1)), c.name);
    }
    // A learned curve that was empty takes the shape of the measured curve.
    EXPECT_EQ(m_learn->LearnedSigCurveMap().find(CurveKey(2))->second.Average().size(), 12u);
}

TEST_F(CurveLimitTest, FinalCurveMessages) {
    const std::wstring summary = L"CQEvLimitShop::GenerateSigCurveLimits(): Some limits couldn't be generated. Please "
                                 L"find details in the output window.\n";
    // Formats the key with the instance's own formatter and all six parts switched on, so the
    // expected messages need no names spelled out from the lake.
    auto text = [&](QClavis const& key) {
        return std::wstring(m_instance.FormatClavisText(key, std::bitset<6>().set()).GetString());
    };
    struct Case {
        char const* name;
        QClavis key;
        std::wstring expected;
    } const cases[] = {
        {"no limit entry", QClavis(3, 2100, 1, 5, 170, 7), L""},
        {"both directions", QClavis(3, 2100, 1, 5, 172, 1),
         L"CQEvLimitShop::SigCurveLimit(): invalid limit type for " + text(QClavis(3, 2100, 1, 5, 172, 1)) +
             L"\nCQEvLimitShop::GenerateSigCurveLimits(): error calculating limits for " +
             text(QClavis(3, 2100, 1, 5, 172, 1)) + L"\n" + summary},
        {"not parametrized", QClavis(3, 2, 1, 5, 40, -1),
         L"CQEvLimitShop::GenerateSigCurveLimits(): not parametrized for " + text(QClavis(3, 2, 1, 5, 40, -1)) + L"\n" +
             summary},
    };
    for (Case const& c : cases) {
        m_values->FinalCurveStore().DismissValues();
        m_values->InsertSigCurve(c.key, MakeCurve(std::vector<float>(12, 1.0f), 0.5f), 1);
        OutputCapture output;
        CQEvLimitShop(*m_values, *m_learn).GenerateSigCurveLimits();
        EXPECT_EQ(output.text(), c.expected) << c.name;
    }
}

TEST_F(CurveLimitTest, FinalCurveQuery) {
    CQEvLimitShop shop(*m_values, *m_learn);
    CVisDataVector limit;
    EXPECT_FALSE(shop.RetrieveCurveLimit(CurveKey(1), limit, false));  // nothing learned
    LearnedCurve(CurveKey(1), 5, std::vector<float>(12, 10.0f), std::vector<float>(12, 104.0f), 0.5f);
    ASSERT_TRUE(shop.RetrieveCurveLimit(CurveKey(1), limit, false));
    ASSERT_EQ(limit.DLen(), 12u);
    // 10 + 1 + 3 * 2 + 0.5, capped by polygon 14 at 10 up to line 4.
    EXPECT_EQ(limit[0], 10.0f);
    EXPECT_EQ(limit[11], 17.5f);
    // Stored: its own limit, or none without a mode.
    m_values->InsertSigCurve(CurveKey(1), MakeCurve(std::vector<float>(12, 1.0f), 0.5f), 1);
    QEvSigLimitCurve& stored = m_values->SigCurveLimitMap().find(CurveKey(1))->second;
    std::fill(stored.LimitData(), stored.LimitData() + 12, 3.0f);
    stored.LimitState(QVInstrumentParam::evalUpper);
    ASSERT_TRUE(shop.RetrieveCurveLimit(CurveKey(1), limit, true));
    EXPECT_EQ(limit[5], 3.0f);
    // The values of 3 are still in the stored curve at this point; the missing mode alone makes
    // the query report no limit.
    stored.LimitState(QVInstrumentParam::evalNone);
    EXPECT_FALSE(shop.RetrieveCurveLimit(CurveKey(1), limit, true));
    // Not learned enough and nothing on its limit side: no limit to show.
    LearnedCurve(CurveKey(2), 0, std::vector<float>(12, 10.0f), std::vector<float>(12, 104.0f), 0.5f);
    EXPECT_FALSE(shop.RetrieveCurveLimit(CurveKey(2), limit, false));
}

TEST_F(CurveLimitTest, CurveTrackLimits) {
    const QClavis upperKey(3, 3500, 1, 5, 180, 2);  // nothing to learn: MaxBound 95
    const QClavis lowerKey(3, 3500, 1, 5, 181, 1);  // base count 2, MinBound -5
    for (int64_t cell : {1, 2, 4}) {
        m_values->TrackCurveStore().InsertValue(upperKey, cell, MakeCurve(std::vector<float>(6, 1.0f)), 1);
        m_values->TrackCurveStore().InsertValue(lowerKey, cell, MakeCurve(std::vector<float>(6, 1.0f)), 1);
    }
    // Tracks are addressed by an index that the track store assigns to the six-part key. The
    // learned tracks use the same index, so it has to be fetched after the points were inserted.
    const QIdx1 lowerTrack = m_values->TrackCurveStore().KeyOfQuinter(lowerKey);
    QEvLearnCurve learned;
    learned.LearnCount = 3;
    const std::vector<float> mean = {20, 20, 20, 5, 20, 20};
    // These are exactly the squared means, so the spread is zero and drops out of the limit. What
    // remains is 20 - (0.8 + 1) = 18.2 and 5 - (0.2 + 1) = 3.8.
    const std::vector<float> squares = {400, 400, 400, 25, 400, 400};
    learned.Average().ImportData(mean.data(), 6, 0.5f, Hz(), Pa());
    learned.SqAverage().ImportData(squares.data(), 6, 0.5f, Hz(), Pa());
    m_learn->LearnedCurveTrack().Map()[lowerTrack][2] = learned;
    // One learned run is below the base count of 2, so cell 4 falls back to MinBound like cell 1,
    // which has no learned curve, while cell 2 with its count of 3 uses the learned one.
    learned.LearnCount = 1;
    m_learn->LearnedCurveTrack().Map()[lowerTrack][4] = learned;

    OutputCapture output;
    CQEvLimitShop(*m_values, *m_learn).GenerateCurveTrackLimits();
    EXPECT_EQ(output.text(), L"");
    // The written return type passes the point map on by reference; a plain auto would copy it for
    // each call.
    auto points = [&](QClavis const& key) -> auto const& {
        return m_values->TrackCurveStore()
            .ValueMap()
            .find(m_values->TrackCurveStore().KeyOfQuinter(key))
            ->second.Points();
    };
    for (auto const& [cell, curve] : points(upperKey)) {
        EXPECT_EQ(curve.LimitState(), QVInstrumentParam::evalUpper);
        EXPECT_EQ(std::vector<float>(curve.LimitData(), curve.LimitData() + 6), std::vector<float>(6, 95.0f)) << cell;
    }
    auto const& lower = points(lowerKey);
    EXPECT_EQ(std::vector<float>(lower.at(1).LimitData(), lower.at(1).LimitData() + 6), std::vector<float>(6, -5.0f));
    EXPECT_EQ(std::vector<float>(lower.at(4).LimitData(), lower.at(4).LimitData() + 6), std::vector<float>(6, -5.0f));
    // Learned: mean - (mean * 0.04 + 1), the dip widened by two lines on each side.
    ExpectCurveNear(lower.at(2).LimitData(), {18.2f, 3.8f, 3.8f, 3.8f, 3.8f, 3.8f}, "learned cell");
    // The cell's empty learned curve took the point's shape.
    EXPECT_EQ(m_learn->LearnedCurveTrack().Map()[lowerTrack][1].Average().size(), 6u);

    // The query fills only the side of the mode, one row per point.
    CVisDataArray upperRows, lowerRows;
    EXPECT_EQ(CQEvLimitShop(*m_values, *m_learn).RetrieveCurveTrackLimit(upperKey, upperRows, lowerRows, true),
              QVInstrumentParam::evalUpper);
    EXPECT_EQ(upperRows.ALen(), 3u);
    EXPECT_EQ(lowerRows.ALen(), 0u);
    EXPECT_EQ(upperRows.Vector(2)[5], 95.0f);
    EXPECT_EQ(upperRows.Position(0), 1200.0f);
    CVisDataArray none;
    // This key has no track in the store, which the query answers with evalNone.
    EXPECT_EQ(CQEvLimitShop(*m_values, *m_learn).RetrieveCurveTrackLimit(CurveKey(1), none, none, true),
              QVInstrumentParam::evalNone);
}
