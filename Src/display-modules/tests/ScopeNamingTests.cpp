// The curve names, the scale factor and the display items, on a scope module without a tree.

#include "ScopeTestSupport.h"

#include <cmath>
#include <string>

namespace {

using namespace panorettest;

// Channel 1 is synchronous, channel 2 not (testdata/scope.lake).
TEST(ScopeNaming, NameFollowsTheBitsInTheirOrder) {
    // The bits, as the cases show them: 1 instrument, 2 channel, 4 location, 8 sensor, 16
    // parameter, while 32 leaves out the name of a synchronous channel. A synchronous channel
    // follows the location, another one precedes it, and the sensor comes last although its bit is
    // below the parameter's: 63 on channel 2 gives Level Time Input RMS Mic, 31 on channel 1 gives
    // Level Input Order RMS Mic.
    seatest::ScopedSeas seas;
    ScopedNames names;
    struct Case {
        int bits;
        int channel;
        wchar_t const* suffix;
        wchar_t const* name;
    } const cases[] = {
        {38, 1, nullptr, L"Input"},
        {38, 2, nullptr, L"Time Input"},
        {6, 1, nullptr, L"Input Order"},
        {2, 2, nullptr, L"Time"},
        {34, 1, nullptr, L"Input"},
        {1, 1, nullptr, L"Level"},
        {8, 1, nullptr, L"Mic"},
        {16, 1, nullptr, L"RMS"},
        {63, 2, nullptr, L"Level Time Input RMS Mic"},
        {31, 1, nullptr, L"Level Input Order RMS Mic"},
        {0, 1, nullptr, L"Input"},
        {32, 2, nullptr, L"Input"},
        {4, 1, L" lim", L"Input lim"},
        {0, 2, L" Mean", L"Input Mean"},
    };
    for (Case const& c : cases) {
        CScopeModule scope;
        scope.SetNamingBits(c.bits);
        CClavis const key(2, 1001, c.channel, 1, 150, 7);
        // Bits that yield nothing fall back to the location: 34 on channel 1 asks for the channel
        // but drops it as synchronous, and the name becomes Input, as with 0. The suffix is
        // appended as it stands, so it brings its own space.
        scope.AnzeigeKurveTaufen(key, c.suffix);
        EXPECT_EQ(std::wstring(scope.CurveItem().Name()), c.name) << c.bits << " channel " << c.channel;
        EXPECT_EQ(std::wstring(scope.GridItem().Name()), c.name);
        for (unsigned i = 0; i < CClavis::elements; ++i)
            EXPECT_EQ(scope.CurveItem().ClavisData()[i], key[i]) << "part " << i;
    }
}

TEST(ScopeNaming, UnknownPartsAreLeftOutAndLongNamesAreCut) {
    seatest::ScopedSeas seas;
    ScopedNames names;
    CScopeModule scope;
    scope.SetNamingBits(63);
    scope.AnzeigeKurveTaufen(CClavis(0, 999, 2, 9, 888, 77), nullptr);
    EXPECT_EQ(std::wstring(scope.CurveItem().Name()), L"Time") << "only the channel has a name";
    std::wstring const suffix(300, L'x');
    scope.SetNamingBits(4);
    scope.AnzeigeKurveTaufen(CClavis(0, 1001, 1, 1, 150, 7), suffix.c_str());
    // The name is cut at 199 characters: Input takes 5, so 194 of the 300 suffix characters
    // remain.
    EXPECT_EQ(std::wstring(scope.CurveItem().Name()), L"Input" + std::wstring(199 - 5, L'x'));
}

// Passes addresses, so the caller keeps signal and resampling alive beside the train; a null
// resampling stands for a train without that wagon.
CTrain TrainWith(CSignalieee32& signal, CResampInfo* resampling) {
    return tessiltest::MakeTrain({&signal, resampling, nullptr});
}

// A refRotLocation of -1 means no reference rotor, and refRotRatio then has no effect. The ratio
// is set for the fixed type too: a fixed resampling with ratio 2.5 must still give the factor 1.
CResampInfo Resampling(float ratio, int refRotLocation, float refRotRatio, bool fixed = false) {
    CResampInfo info;
    info.ResampType(SResampInfoPOD::synchronous);
    info.Ratio(ratio);
    info.RefRotLocId(refRotLocation);
    info.RefRotRatio(refRotRatio);
    if (fixed)
        info.ResampType(SResampInfoPOD::fixed_rate);
    return info;
}

// The effective ratio is Ratio, divided by RefRotRatio when there is a reference rotor whose ratio
// is not 0: 2.5 / 0.5 = 5. For orders it is the factor itself; for seconds, revolutions, degrees
// and radians the factor is its reciprocal, so 4 / 2 = 2 gives 0.5 in degrees. A ratio of 0 in
// seconds, a ratio that is not a number, a fixed resampling or no resampling leaves the factor at
// 1.
TEST(ScopeScaleFactor, FactorFromTheResamplingAndTheXUnit) {
    seatest::ScopedSeas seas;
    struct Case {
        bool wagon;
        CResampInfo info;
        unsigned unit;
        float factor;
        char const* what;
    } const cases[] = {
        {false, {}, CMeasuringUnit::muHertz, 1.0f, "no wagon"},
        {true, Resampling(2.5f, -1, 0.5f), CMeasuringUnit::muOrder, 2.5f, "ratio, no reference rotor"},
        {true, Resampling(2.5f, 3, 0.5f), CMeasuringUnit::muOrder, 5.0f, "ratio over the reference rotor's"},
        {true, Resampling(2.5f, 3, 0.0f), CMeasuringUnit::muOrder, 2.5f, "reference-rotor ratio 0"},
        {true, Resampling(2.5f, -1, 0.0f, true), CMeasuringUnit::muOrder, 1.0f, "fixed resampling"},
        {false, {}, CMeasuringUnit::muSecond, 1.0f, "no wagon, seconds"},
        {true, Resampling(2.5f, -1, 0.0f), CMeasuringUnit::muSecond, 0.4f, "seconds: reciprocal"},
        {true, Resampling(4.0f, -1, 0.0f), CMeasuringUnit::muRevolution, 0.25f, "revolutions"},
        {true, Resampling(4.0f, 3, 2.0f), CMeasuringUnit::muDegree, 0.5f, "degrees"},
        {true, Resampling(5.0f, -1, 0.0f), CMeasuringUnit::muRadian, 0.2f, "radians"},
        {true, Resampling(0.0f, -1, 0.0f), CMeasuringUnit::muSecond, 1.0f, "ratio 0 in seconds"},
        {true, Resampling(std::nanf(""), -1, 0.0f), CMeasuringUnit::muOrder, 1.0f, "ratio not a number"},
    };
    for (Case const& c : cases) {
        CScopeModule scope;
        CSignalieee32 signal = KeyedSignal(CClavis(1, 1001, 1, 1, 150, 7), {1, 2, 3, 4}, 0.5f, c.unit);
        CResampInfo info = c.info;
        CTrain const train = TrainWith(signal, c.wagon ? &info : nullptr);
        ASSERT_TRUE(scope.AnzeigeKurveFuellen(signal, train)) << c.what;
        EXPECT_FLOAT_EQ(scope.CurveItem().ScaleFactor(), c.factor) << c.what;
    }
}

TEST(ScopeItems, CurveAndGridTakeTheSignalsData) {
    seatest::ScopedSeas seas;
    CScopeModule scope;
    CSignalieee32 curve = KeyedSignal(CClavis(1, 1001, 1, 1, 150, 7), {1, 2, 3, 4, 5}, 0.25f);
    curve.description().X(0).origin(10.0f);
    CTrain const curveTrain = TrainWith(curve, nullptr);
    ASSERT_TRUE(scope.AnzeigeKurveFuellen(curve, curveTrain));
    EXPECT_EQ(scope.CurrentItem(), static_cast<CVisDataItem const*>(&scope.CurveItem()));
    ASSERT_EQ(scope.CurveItem().DLen(), 5u);
    EXPECT_FLOAT_EQ(scope.CurveItem().XRange().first, 10.0f);
    EXPECT_FLOAT_EQ(scope.CurveItem().XDelta(), 0.25f);
    EXPECT_EQ(scope.CurveItem()[4], 5.0f);

    std::vector<float> cells(12);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = static_cast<float>(i);
    // 12 cells in 3 blocks make 4 points per row, so x ends at 4 * 0.5 = 2, and index 11 is the
    // last point of the third row.
    CSignalieee32 grid = KeyedSignal(CClavis(1, 1002, 1, 1, 160, 7), cells, 0.5f, CMeasuringUnit::muHertz, 3);
    CTrain const gridTrain = TrainWith(grid, nullptr);
    ASSERT_TRUE(scope.AnzeigeKurveFuellen(grid, gridTrain));
    EXPECT_EQ(scope.CurrentItem(), static_cast<CVisDataItem const*>(&scope.GridItem()));
    EXPECT_EQ(scope.GridItem().XLen(), 4u);
    EXPECT_EQ(scope.GridItem().YLen(), 3u);
    EXPECT_FLOAT_EQ(scope.GridItem().XRange().second, 2.0f) << "0 over 4 points of 0.5";
    EXPECT_FLOAT_EQ(scope.GridItem().YRange().second, 3.0f);
    EXPECT_EQ(scope.GridItem().FData()[11], 11.0f);
    EXPECT_EQ(scope.GridItem().ZUnit().unit(), CMeasuringUnit::muPascal);
}

// A description that announces more points than the samples hold never reads past them.
TEST(ScopeItems, OverlongDescriptionsCopyOnlyTheHeldSamples) {
    seatest::ScopedSeas seas;
    // The recorder has to exist before the first fill, since it counts the reports of all three
    // signals together.
    seatest::ReportRecorder reports;
    CScopeModule scope;
    CSignalieee32 curve = KeyedSignal(CClavis(1, 1001, 1, 1, 150, 7), {1, 2, 3, 4}, 0.5f);
    curve.description().X(0).end(1 << 30);
    CTrain const curveTrain = TrainWith(curve, nullptr);
    ASSERT_TRUE(scope.AnzeigeKurveFuellen(curve, curveTrain));
    EXPECT_EQ(scope.CurveItem().DLen(), 4u);

    CSignalieee32 backwards = KeyedSignal(CClavis(1, 1001, 1, 1, 150, 7), {1, 2, 3, 4}, 0.5f);
    backwards.description().X(0).begin(3);
    backwards.description().X(0).end(1);
    CTrain const backwardsTrain = TrainWith(backwards, nullptr);
    EXPECT_FALSE(scope.AnzeigeKurveFuellen(backwards, backwardsTrain)) << "an end below the first index";

    std::vector<float> cells(12, 1.0f);
    CSignalieee32 grid = KeyedSignal(CClavis(1, 1002, 1, 1, 160, 7), cells, 0.5f, CMeasuringUnit::muHertz, 3);
    // 12 samples at 4 per row hold 3 rows, so only those are copied, however many rows the
    // description announces.
    grid.description().X(1).end(1 << 20);
    CTrain const gridTrain = TrainWith(grid, nullptr);
    ASSERT_TRUE(scope.AnzeigeKurveFuellen(grid, gridTrain));
    EXPECT_EQ(scope.GridItem().DLen(), 12u) << "whole rows of the held samples";
    // Curve and grid are both overlong, yet together they give a single report.
    ASSERT_EQ(reports.Reports().size(), 1u) << "reported once";
    EXPECT_NE(reports.Reports()[0].text.find(L"more points than the signal holds"), std::wstring::npos);
}

}  // namespace
