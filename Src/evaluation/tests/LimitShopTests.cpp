/*
 * Generates limits for single values and scalar tracks and compares them with what a Python
 * reference computes from the same numbers. The fixture swaps the database of its base class for
 * limits.lake. A test then puts measured values into the value store and learned statistics into
 * the learn store, lets a CQEvLimitShop over both write limits back into the value store, and
 * reads them there. Values have to be inserted with round 1 before the generator runs, because it
 * passes over those not listed for validation. Other tests check the printed messages, the limit
 * queries and the width arithmetic.
 */
#include "evaluation/QEvLimitShop.h"

#include "LimitTestSupport.h"

#include "Sibrant/VisDataPolygon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace learntest;

namespace {

// Hex pattern of a float, as the reference prints it.
std::string LimitShopHex(float v) {
    // Eight hex digits and the terminating null need nine bytes. Comparing bit patterns instead of
    // decimal text makes a difference in the last bit of the float visible.
    char text[16];
    std::snprintf(text, sizeof text, "%08x", Bits(v));
    return text;
}

// Adds limits.lake and shortcuts into both stores to the learn fixture. Learned statistics are
// written straight into the tables, so a test picks count, mean and mean of squares freely instead
// of feeding objects through Learn().
class LimitShopTest : public LearnFixture {
protected:
    // The base class has to run first, since it creates the stores; it also reads learn.lake.
    // LoadLake then clears the lake and reads the tables again, so the tests see the parameters of
    // limits.lake.
    void SetUp() override {
        LearnFixture::SetUp();
        LoadLake("limits.lake");
    }
    // Sets the statistics of a key as if count values had been learned. The spread follows from
    // the two means: 50 and 2600 give a variance of 2600 - 50 * 50 = 100, a standard deviation of
    // 10.
    void Learned(QClavis const& key, uint32_t count, float mean, float meanSquares) {
        auto& table = m_learn->LearnedSingleValue();
        // Several cases reuse one key, and emplace would keep an entry that is already there, so
        // the old one is erased first.
        table.erase(key);
        table.emplace(key, QEvLearnSValue(0, count, 0, mean, meanSquares));
    }
    // The result of find is dereferenced unchecked, so the key must have been inserted since the
    // last DismissValues().
    QEvStoreSValue const& Stored(QClavis const& key) const {
        return m_values->FinalScalarStore().ValueMap().find(key)->second;
    }
    // Turns a full key into the index of its track. The value store and the learn store share this
    // index, so the tests use it to reach the measured points as well as the learned cells.
    QIdx1 Track(QClavis const& key) const { return m_values->TrackScalarStore().KeyOfQuinter(key); }

    // Takes the input file that RunLimitReference writes for the script.
    TempFolder m_folder;
};

// Keys of scalar tracks in mode 3. The parameter selects the limits: 220 upper, 221 lower, 222
// both, 223 with a polygon outside the trigger interval. Sensor 2 with parameter 222 has no learn
// procedure.
QClavis RampKey(int parameter, int sensor = 1) { return QClavis(3, 2001, 1, 2, parameter, sensor); }

}  // namespace

// Expected limits come from the reference script, not from constants. For upper_learned the
// arithmetic is 50 + 10 % of 50 + 3 * 10 + 0.5 = 85.5; for upper_clamped it gives 90 + 9 + 30 +
// 0.5 = 129.5, which lies above the upper bound of 100.
TEST_F(LimitShopTest, SingleValueLimitsAgainstTheReference) {
    // Parameters of limits.lake: time constant (-1 none), percent, sigma factor, offset, bounds,
    // evaluation mode, base count (-1 no learn procedure), EvalOn.
    struct Case {
        // Must not contain a space: RunLimitReference cuts its keys at the second space of an
        // output line, so a name of two words would not be found again.
        char const* name;
        QClavis key;
        uint32_t count;
        float mean, meanSquares;
        // Repeats for the script what limits.lake holds for the key. The two have to agree, or the
        // script computes with other parameters than the shop. Evaluation mode 1 is a lower limit,
        // 2 an upper one, 3 both.
        char const* parameters;
    } const cases[] = {
        {"upper_unlearned", SingleKey(1), 0, 50, 2600, "0 10 3 0.5 10 100 2 0 1"},
        {"upper_learned", SingleKey(1), 5, 50, 2600, "0 10 3 0.5 10 100 2 0 1"},
        {"upper_clamped", SingleKey(1), 5, 90, 8200, "0 10 3 0.5 10 100 2 0 1"},
        {"below_base_count", SingleKey(4), 1, 50, 2600, "20 10 3 0.5 10 100 2 2 1"},
        {"at_base_count", SingleKey(4), 2, 50, 2600, "20 10 3 0.5 10 100 2 2 1"},
        {"corrected_width", SingleKey(4), 3, 50, 2600, "20 10 3 0.5 10 100 2 2 1"},
        {"not_evaluated", SingleKey(2), 4, 20, 425, "10000 10 3 0.5 10 100 2 0 0"},
        {"no_learn_procedure", SingleKey(6), 5, 50, 2600, "-1 10 3 0.5 10 100 2 -1 1"},
        {"lower_learned", kLearnMinimum, 3, 25, 629, "10000 0 2 1 20 30 1 0 1"},
        {"lower_unlearned", kLearnMinimum, 0, 25, 629, "10000 0 2 1 20 30 1 0 1"},
        {"crossed_bounds", kLearnMaximum, 3, 45, 2029, "10000 0 2 1 50 40 2 0 1"},
        {"both_directions", QClavis(3, 1001, 1, 5, 210, 1), 5, 50, 2600, "-1 10 3 0.5 10 100 3 -1 1"},
        {"no_direction", QClavis(3, 1001, 1, 5, 211, 1), 5, 50, 2600, "-1 10 3 0.5 10 100 0 -1 1"},
    };
    std::string input;
    for (Case const& c : cases) {
        std::ostringstream line;
        // A stream prints six significant digits by default, which carries these whole numbers to
        // the script without loss.
        line << "sv " << c.name << ' ' << c.count << ' ' << c.mean << ' ' << c.meanSquares << ' ' << c.parameters
             << '\n';
        input += line.str();
    }
    // One run of the script answers for the whole table; the cases below look up their line by
    // name.
    const auto reference = limittest::RunLimitReference(m_folder, "limits_reference.py", input);
    for (Case const& c : cases) {
        // Removes the value of the previous case, so the generator meets just the one inserted
        // below.
        m_values->DismissValues();
        Learned(c.key, c.count, c.mean, c.meanSquares);
        // Round 1 at the end lists the value for validation. The limit starts at -7, which is none
        // of the expected results, so a limit left unwritten shows up as a mismatch.
        m_values->InsertSValue(c.key, QEvStoreSValue(1.0f, 0.0f, QVInstrumentParam::evalNone, -7.0f, 0.0f), Pa(), 1);
        OutputCapture output;
        CQEvLimitShop(*m_values, *m_learn).GenerateSValueLimits();
        QEvStoreSValue const& value = Stored(c.key);
        // Builds the same text as the script's output after the name: limit in hex, limit state in
        // decimal, reference value in hex.
        EXPECT_EQ(LimitShopHex(value.Limit) + " " + std::to_string(value.LimitState) + " " +
                      LimitShopHex(value.Reference),
                  reference.at(std::string("sv ") + c.name))
            << c.name << " limit " << value.Limit;
        // Generating a limit must not touch the measured value itself.
        EXPECT_EQ(value.Value, 1.0f) << c.name;
    }
}

// A message and a written limit are independent outcomes. A missing learn procedure or an
// unsuitable direction is reported although the limit gets set, while a missing instrument
// parameter or missing widths leave it alone.
TEST_F(LimitShopTest, SingleValueMessages) {
    struct Case {
        char const* name;
        QClavis key;
        std::wstring message;  // "%s" stands for the key's text
        // True if the closing warning is expected too. It follows the detailed messages once per
        // generator call.
        bool summary;
        // Whether the generator replaced the initial limit of -7.
        bool limitSet;
    } const cases[] = {
        {"no bounds: skipped silently", SingleKey(5), L"", false, false},
        {"no instrument parameter", QClavis(3, 1001, 1, 5, 212, 1),
         L"SValue Limit: illegal instrument parameter in %s\n", true, false},
        {"no error code and widths", SingleKey(9), L"SValue Limit not parametrized for %s\n", true, false},
        {"no learn procedure", SingleKey(6),
         L"Found no learn parameters for %s or they specify an undefined procedure\n", true, true},
        {"both directions", QClavis(3, 1001, 1, 5, 210, 1),
         L"Found no learn parameters for %s or they specify an undefined procedure\nTodo: No MinMax for Single "
         L"Values\n",
         true, true},
        {"no direction", QClavis(3, 1001, 1, 5, 211, 1),
         L"Found no learn parameters for %s or they specify an undefined procedure\nNo limit direction in "
         L"SValueLimits\n",
         true, true},
        {"virtual mode of a configured key", QClavis(CQtParamInstance::VirtModeGenerateId(3, 4), 1001, 1, 5, 150, 1),
         L"", false, true},
    };
    const std::wstring summary = L"CQEvLimitShop::GenerateSValueLimits(): Some limits couldn't be generated. Please "
                                 L"find details in the output window.\n";
    for (Case const& c : cases) {
        m_values->DismissValues();
        m_values->InsertSValue(c.key, QEvStoreSValue(1.0f, 0.0f, QVInstrumentParam::evalNone, -7.0f, 0.0f), Pa(), 1);
        OutputCapture output;
        CQEvLimitShop(*m_values, *m_learn).GenerateSValueLimits();
        QClavis base = c.key;
        // Messages name a key by its base mode. The one case with a virtual mode expects no
        // message, so there the text built from this key is not used.
        base.part[0] = CQtParamInstance::VirtMode2BaseMode(base.part[0]);
        std::wstring expected = c.message;
        // The replaced length 2 is that of "%s". Cases without a message have no placeholder and
        // keep their empty text.
        if (const size_t at = expected.find(L"%s"); at != std::wstring::npos)
            expected.replace(at, 2, m_instance.FormatClavisText(base, std::bitset<6>().set()).GetString());
        if (c.summary)
            expected += summary;
        EXPECT_EQ(output.text(), expected) << c.name;
        // The closing summary is printed as a warning, the detailed messages before it as plain
        // lines.
        for (auto const& report : output.reports())
            EXPECT_EQ(report.style, report.text == summary ? PrWin::StyleWarning : PrWin::StyleLine) << c.name;
        EXPECT_EQ(Stored(c.key).Limit != -7.0f, c.limitSet) << c.name;
    }
    // A value not listed for validation keeps its limit.
    m_values->DismissValues();
    // The final argument is round 0 here instead of 1, which is what keeps the value off the
    // validation list.
    m_values->InsertSValue(SingleKey(1), QEvStoreSValue(1.0f, 0.0f, QVInstrumentParam::evalNone, -7.0f, 0.0f), Pa(), 0);
    CQEvLimitShop(*m_values, *m_learn).GenerateSValueLimits();
    EXPECT_EQ(Stored(SingleKey(1)).Limit, -7.0f);
}

// The last argument of RetrieveSValueLimit decides the source: with true a stored value answers
// first, with false the limit is computed from the learned statistics even if a value is stored.
TEST_F(LimitShopTest, SingleValueQuery) {
    CQEvLimitShop shop(*m_values, *m_learn);
    const auto entry = m_instance.LimSValue().find(SingleKey(1));
    ASSERT_NE(entry, m_instance.LimSValue().end());
    float limit = -1.0f;
    // Nothing learned, nothing stored.
    EXPECT_FALSE(shop.RetrieveSValueLimit(entry, limit, true));
    // Mean 50 and standard deviation 10 give 50 + 5 + 30 + 0.5 = 85.5, the same sum as in the
    // upper_learned case.
    Learned(SingleKey(1), 5, 50, 2600);
    EXPECT_TRUE(shop.RetrieveSValueLimit(entry, limit, false));
    EXPECT_EQ(limit, 85.5f);
    // A stored value answers with its own limit, or not at all without a direction.
    m_values->InsertSValue(SingleKey(1), QEvStoreSValue(1.0f, 0.0f, QVInstrumentParam::evalUpper, 33.0f, 0.0f), Pa(),
                           1);
    EXPECT_TRUE(shop.RetrieveSValueLimit(entry, limit, true));
    EXPECT_EQ(limit, 33.0f);
    EXPECT_TRUE(shop.RetrieveSValueLimit(entry, limit, false));
    EXPECT_EQ(limit, 85.5f);
    // Replaces the value stored above under the same key. Its state evalNone makes the query fail
    // although it carries a limit of 33, and the learned statistics are not used as a fallback.
    m_values->InsertSValue(SingleKey(1), QEvStoreSValue(1.0f, 0.0f, QVInstrumentParam::evalNone, 33.0f, 0.0f), Pa(), 1);
    // Reset so that the check below proves a failed query leaves the caller's variable unchanged.
    limit = -1.0f;
    EXPECT_FALSE(shop.RetrieveSValueLimit(entry, limit, true));
    EXPECT_EQ(limit, -1.0f);
    // No error code and widths.
    Learned(SingleKey(9), 5, 50, 2600);
    EXPECT_FALSE(shop.RetrieveSValueLimit(m_instance.LimSValue().find(SingleKey(9)), limit, false));
}

TEST_F(LimitShopTest, ScratchGrowsOnDemand) {
    CQEvLimitShop shop(*m_values, *m_learn);
    float* first = shop.Scratch(16);
    // A request up to the initial size is served from the buffer that already exists, so the
    // pointer stays the same.
    EXPECT_EQ(shop.Scratch(CQEvLimitShop::kInitialScratch), first);
    // One element more than the initial size forces a larger buffer. The old pointer may be
    // invalid from here on and is not used again.
    float* grown = shop.Scratch(CQEvLimitShop::kInitialScratch + 1);
    // Writes the last element of the grown buffer, index kInitialScratch of kInitialScratch + 1
    // elements, to show that the full size is usable.
    grown[CQEvLimitShop::kInitialScratch] = 1.0f;
    // A smaller request later keeps the grown buffer; it does not shrink.
    EXPECT_EQ(shop.Scratch(10), grown);
}

TEST_F(LimitShopTest, CorrectionFactorNeedsATimeConstant) {
    CQEvLimitShop shop(*m_values, *m_learn);
    EXPECT_EQ(shop.GetCorrFactor(5, SingleKey(6)), 0.0f);  // no learn procedure
    // The factor is n / (n - 1), here 4 / 3. A count of 1 would divide by zero, which is why the
    // next line expects 1.
    EXPECT_EQ(shop.GetCorrFactor(4, SingleKey(2)), 4.0f / 3.0f);
    EXPECT_EQ(shop.GetCorrFactor(1, SingleKey(2)), 1.0f);
    // Without a time constant only the percentage and the offset are left.
    QVIpParamAndStore param;
    param.MeanPercent = 10;
    param.StdDevFactor = 3;
    param.LimitOffset = 0.5f;
    // 10 % of the reference 50 plus the offset 0.5 makes 5.5. The sigma share, 3 times the
    // standard deviation 10, drops out because the correction factor of this key is 0.
    EXPECT_EQ(shop.Width(SingleKey(6), QEvLearnSValue(0, 5, 0, 50, 2600), 50, param), 5.5f);
}

namespace {

// One scalar track of limits.lake over trigger 3 (1000 to 2000 in steps of 100, rising).
struct LimitShopTrackCase {
    char const* name;
    // Differs from case to case, so the learned cells of one case, which stay in the learn store,
    // don't mix with those of the next.
    QClavis key;
    char const* parameters;               // time constant, percent, sigma factor, offset, mode, base count
    char const* polygons;                 // "poly" lines in the order the mode applies them
    char const* interval = "1000 100 1";  // start, step, rising
    // Counted from 0. The position packs 16 bits per dimension, so the test shifts the cell number
    // by 16 times this value.
    int dimension = 0;                    // the tracked dimension
};

// Polygons 11 (floor) and 12 (cap) of limits.lake.
char const* const kLimitShopPoly11 = "1000 20 2000 40";
// Pairs of position and limit: 50 at 1000, 55 at 1500 and 45 at 2000.
char const* const kLimitShopPoly12 = "1000 50 1500 55 2000 45";

// A measured value of a track together with the learned statistics of the same cell. For a learned
// cell meanSquares must not be below mean squared: 35 and 1229 leave a variance of 1229 - 1225 =
// 4.
struct LimitShopCell {
    int64_t cell;
    float value;
    uint32_t count;
    float mean, meanSquares;
};

// Listed by ascending cell, because the script gets the points in this order while the test reads
// the results back in the order of the stored track.
const std::vector<LimitShopCell> kLimitShopCells = {
    {0, 30, 5, 35, 1229},   // learned
    {1, 60, 0, 0, 0},       // nothing learned
    {3, 48, 1, 46, 2120},   // below the base count
    {5, 10, 3, 12, 150},    // learned, under the floor
    {7, 70, 4, 62, 3850},   // learned, above the cap
    {9, 52, 2, 50, 2501},   // at the base count
    {10, 47, 3, 44, 1940},  // the end of the polygons on a falling interval
};

}  // namespace

// Feeds the same cells through each evaluation mode and through a falling interval, then compares
// the upper and lower limits of whole tracks with the script.
TEST_F(LimitShopTest, ScalarTrackLimitsAgainstTheReference) {
    const std::string poly11 = kLimitShopPoly11;
    const std::string poly12 = kLimitShopPoly12;
    LimitShopTrackCase const cases[] = {
        {"upper", RampKey(220), "20 4 2 1 2 2", ""},
        {"lower", RampKey(221), "20 4 2 1 1 2", ""},
        {"both", RampKey(222), "20 4 2 1 3 2", ""},
        {"no_learn_procedure", RampKey(222, 2), "-1 4 2 1 3 -1", ""},
        // Trigger 1: dimension 2 from 3000 down to 1000.
        {"falling", kLearnTrack, "20 10 3 0.5 3 2", "", "1000 100 0", 1},
    };
    // Polygons as each mode applies them: upper floor (11) then cap (12); lower cap (12) then
    // floor (11); both: floor of the lower limit (11), cap of the upper limit (12).
    const std::map<std::string, std::string> polygons = {
        {"upper", "poly 1 " + poly11 + "\npoly 0 " + poly12 + "\n"},
        {"lower", "poly 2 " + poly12 + "\npoly 3 " + poly11 + "\n"},
        {"both", "poly 3 " + poly11 + "\npoly 0 " + poly12 + "\n"},
        {"no_learn_procedure", "poly 3 " + poly11 + "\npoly 0 " + poly12 + "\n"},
        {"falling", "poly 3 " + poly11 + "\npoly 0 " + poly12 + "\n"},
    };
    std::string input;
    for (auto const& c : cases) {
        input += std::string("track ") + c.name + " " + c.parameters + " " + c.interval + "\n";
        for (auto const& cell : kLimitShopCells) {
            std::ostringstream line;
            line << "point " << cell.cell << ' ' << cell.value << ' ' << cell.count << ' ' << cell.mean << ' '
                 << cell.meanSquares << '\n';
            input += line.str();
        }
        // Follows the points of its track. The number after "poly" names the role: 0 caps the
        // upper limit, 1 is its floor, 2 caps the lower limit, 3 is its floor.
        input += polygons.at(c.name);
    }
    const auto reference = limittest::RunLimitReference(m_folder, "limits_reference.py", input);

    for (auto const& c : cases) {
        m_values->DismissValues();
        // The falling case tracks the second dimension, so its cell 3 is stored at 3 << 16 =
        // 196608, with the lowest 16 bits left at 0.
        const int shift = 16 * c.dimension;
        for (auto const& cell : kLimitShopCells)
            m_values->TrackScalarStore().InsertValue(c.key, cell.cell << shift, cell.value, Pa(), 22,
                                                     SignalBase::measuring_expire_t(1), 1);
        // The subscript creates the learned track. Its cells have to carry the same shifted
        // positions as the measured points, or the limits would be computed as if nothing had been
        // learned.
        auto& learned = m_learn->LearnedScalarTrack().Map()[Track(c.key)];
        for (auto const& cell : kLimitShopCells)
            learned[cell.cell << shift] = QEvLearnSValue(0, cell.count, 0, cell.mean, cell.meanSquares);
        OutputCapture output;
        CQEvLimitShop(*m_values, *m_learn).GenerateValueTrackLimits();
        auto const& points = m_values->TrackScalarStore().ValueMap().find(Track(c.key))->second.Points();
        std::string upper, lower;
        for (auto const& [cell, point] : points) {
            upper += (upper.empty() ? "" : " ") + LimitShopHex(point.UpperLimit);
            lower += (lower.empty() ? "" : " ") + LimitShopHex(point.LowerLimit);
            // The state of a point repeats the evaluation mode of the instrument parameter, also
            // for cells with nothing learned.
            EXPECT_EQ(point.LimitState, m_instance.InstrumentParam().find(QIdx1(c.key.part[4]))->second.EvalMode)
                << c.name;
        }
        // Both sides are compared in every case, so the side a mode does not evaluate has to match
        // the script as well.
        EXPECT_EQ(upper + " ; " + lower, reference.at(std::string("track ") + c.name)) << c.name;
        // Without a learn procedure the limits are still generated and compared above; the
        // difference is the report.
        const bool procedure = std::string(c.name) != "no_learn_procedure";
        const std::wstring keyText = m_instance.FormatClavisText(c.key, std::bitset<6>().set()).GetString();
        EXPECT_EQ(output.text(),
                  procedure
                      ? L""
                      : L"CQEvLimitShop::GenerateValueTrackLimitOfQuinter(): No learn procedure found for '" + keyText +
                            L"'\nCQEvLimitShop::GenerateValueTrackLimits(): Some limits couldn't be generated. "
                            L"Please find details in the output window.\n")
            << c.name;
    }
}

// Separates failures that are reported, such as a polygon without overlap, from tracks that are
// passed over without a word.
TEST_F(LimitShopTest, ScalarTrackFailures) {
    const std::wstring summary = L"CQEvLimitShop::GenerateValueTrackLimits(): Some limits couldn't be generated. "
                                 L"Please find details in the output window.\n";
    // A polygon wholly beyond the trigger interval.
    m_values->TrackScalarStore().InsertValue(RampKey(223), 2, 30.0f, Pa(), 22, SignalBase::measuring_expire_t(1), 1);
    {
        // The inner block ends this capture before the second one below starts.
        OutputCapture output;
        CQEvLimitShop(*m_values, *m_learn).GenerateValueTrackLimits();
        EXPECT_EQ(output.text(),
                  L"CQEvLimitShop::GenerateValueTrackLimitOfQuinter(): Polygon doesn't overlap with trigger interval "
                  L"for '" +
                      std::wstring(m_instance.FormatClavisText(RampKey(223), std::bitset<6>().set()).GetString()) +
                      L"'\n" + summary);
        // Unlearned: the measured value +/- the offset, the floor beyond the interval leaves it.
        auto const& point = m_values->TrackScalarStore().ValueMap().find(Track(RampKey(223)))->second.Points().at(2);
        // Nothing is learned for this cell, so the measured 30 serves as the reference: 30 + 4 %
        // of 30 + 1 = 32.2.
        EXPECT_EQ(point.UpperLimit, 30.0f + 30.0f * 0.04f + 1.0f);
    }
    // Tracks without limits are left alone; tracks of a mode without trigger fail.
    m_values->DismissValues();
    m_values->TrackScalarStore().InsertValue(kLearnCurveTrack, 2, 30.0f, Pa(), 22, SignalBase::measuring_expire_t(1),
                                             1);
    // Parameter 220 gets limits in mode 3, so what makes this track fail is the mode set in the
    // next line.
    QClavis noTrigger = RampKey(220);
    noTrigger.part[0] = 1;
    m_values->TrackScalarStore().InsertValue(noTrigger, 2, 30.0f, Pa(), 22, SignalBase::measuring_expire_t(1), 1);
    OutputCapture output;
    CQEvLimitShop(*m_values, *m_learn).GenerateValueTrackLimits();
    EXPECT_EQ(output.text(), L"");
}

// The last argument chooses between the limits stored with the track (true) and those computed
// from the learned cells (false). The return value tells which of the two polygons has been
// filled.
TEST_F(LimitShopTest, ScalarTrackQuery) {
    CQEvLimitShop shop(*m_values, *m_learn);
    CVisDataPolygon upper, lower;
    // Unknown track: no limit.
    EXPECT_EQ(shop.RetrieveSvTrackLimit(RampKey(221), upper, lower, true), QVInstrumentParam::evalNone);
    for (auto const& cell : kLimitShopCells)
        m_values->TrackScalarStore().InsertValue(RampKey(221), cell.cell, cell.value, Pa(), 22,
                                                 SignalBase::measuring_expire_t(1), 1);
    auto& learned = m_learn->LearnedScalarTrack().Map()[Track(RampKey(221))];
    for (auto const& cell : kLimitShopCells)
        learned[cell.cell] = QEvLearnSValue(0, cell.count, 0, cell.mean, cell.meanSquares);
    // Kept to show that the query does not add cells to the learned track while it looks them up.
    const size_t learnedCells = learned.size();

    // From the learned cells: a lower limit only, at the cells' positions.
    EXPECT_EQ(shop.RetrieveSvTrackLimit(RampKey(221), upper, lower, false), QVInstrumentParam::evalLower);
    EXPECT_EQ(upper.NPoints(), 0u);
    ASSERT_EQ(lower.NPoints(), kLimitShopCells.size() - 1);  // the cell with nothing learned has no point
    // A point lies at the end of its cell: 1000 + (0 + 1) * 100 = 1100. Point 4 belongs to cell 9,
    // as cell 1 is left out, and lies at 1000 + 10 * 100 = 2000.
    EXPECT_EQ(lower.Point(0), 1100.0f);
    EXPECT_EQ(lower.Point(4), 2000.0f);
    EXPECT_EQ(m_learn->LearnedScalarTrack().Map().at(Track(RampKey(221))).size(), learnedCells);

    // From the stored track after its limits were generated.
    CQEvLimitShop(*m_values, *m_learn).GenerateValueTrackLimits();
    EXPECT_EQ(shop.RetrieveSvTrackLimit(RampKey(221), upper, lower, true), QVInstrumentParam::evalLower);
    // The cell with nothing learned is included now, since the generator gave it a limit from its
    // measured value. Seven points, not thirteen, also show that the polygon was refilled and not
    // extended.
    ASSERT_EQ(lower.NPoints(), kLimitShopCells.size());
    auto const& points = m_values->TrackScalarStore().ValueMap().find(Track(RampKey(221)))->second.Points();
    // Point 1 is cell 1 here because no cell is left out before it; its position is 1000 + 2 * 100
    // = 1200.
    EXPECT_EQ(lower.Value(1), points.at(1).LowerLimit);
    EXPECT_EQ(lower.Point(1), 1200.0f);
}
