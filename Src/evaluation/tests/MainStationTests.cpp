// The measuring station outside a module tree: its inputs called directly with trains, over a
// value store registered as the default and the parameter database of testdata/learn.lake.

#include "LearnTestSupport.h"

#include "evaluation/MainStation.h"
#include "evaluation/QEvStoreServer.h"

#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"

#include "Runcible/Train.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace {

using namespace learntest;

// A scalar result as a measuring module would send it. The default trigger of -1 marks a result
// without trigger, which work_triggered passes over; a tracked value needs a trigger and a cell.
CMeasuringResultScalar StationScalar(QClavis const& key, float value, int trigger = -1, int64_t cell = 0) {
    CMeasuringResultScalar result;
    result.clavis().Mode(key.part[0]);
    result.clavis().Instrument(key.part[1]);
    result.clavis().Channel(key.part[2]);
    result.clavis().Location(key.part[3]);
    result.clavis().Parameter(key.part[4]);
    result.clavis().Sensor(key.part[5]);
    result.value() = value;
    result.trigger() = trigger;
    result.cell() = cell;
    return result;
}

// A small curve with 4 points along X at a distance of 0.5 and its samples numbered from 0. The
// description is completed before the signal is built from it, and reshape_array runs before the
// samples are written. Two Y dimensions give a signal that the station ignores.
CSignalieee32 StationSignal(QClavis const& key, unsigned yDims, int trigger = -1) {
    CDescription description;
    description.XDims(1);
    description.YDims(yDims);
    description.X(0).size(4);
    description.X(0).delta(0.5f);
    CSignalieee32 signal(description);
    signal.reshape_array();
    for (size_t i = 0; i < signal.samples(); ++i)
        signal.begin()[i] = static_cast<float>(i);
    signal.clavis().Mode(key.part[0]);
    signal.clavis().Instrument(key.part[1]);
    signal.clavis().Channel(key.part[2]);
    signal.clavis().Location(key.part[3]);
    signal.clavis().Parameter(key.part[4]);
    signal.clavis().Sensor(key.part[5]);
    signal.trigger() = trigger;
    return signal;
}

// Connects a station to the fixture's value store through the store server, which is where the
// station finds its store. The inputs can then be called directly, without a module tree around
// them.
class MainStationTest : public LearnFixture {
protected:
    void SetUp() override {
        LearnFixture::SetUp();
        // The base class has created m_values by now; registering earlier would hand the server a
        // null pointer.
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(&m_station, m_values.get());
    }
    void TearDown() override {
        // Comes before the base class destroys the value store, otherwise the server would keep a
        // pointer to a deleted object.
        CEvStoreServer<CQEvValueStore>::Object().Release(&m_station);
        LearnFixture::TearDown();
    }

    // Its address identifies the registration, so the same object has to be passed to
    // RegisterDefault and Release.
    CMainStation m_station;
};

// The 64-bit position is cut into four 16-bit pieces, lowest first, each read as a signed number.
// In 0x7FFF00010000FFFF the lowest piece FFFF becomes -1, followed by 0, 1 and 32767; in (1 << 32)
// + 1 the pieces 0 and 2 are 1.
TEST(MainStation, TrackKeyPacketsSliceThePositionIntoSignExtendedQuarters) {
    struct Case {
        int64_t position;
        std::array<int, 4> slices;
    } const cases[] = {
        {0, {0, 0, 0, 0}},      {(int64_t(1) << 32) + 1, {1, 0, 1, 0}},           {0x8000, {-32768, 0, 0, 0}},
        {-1, {-1, -1, -1, -1}}, {int64_t(0x7FFF00010000FFFF), {-1, 0, 1, 32767}},
    };
    for (Case const& c : cases) {
        CSimpleDataPacket data;
        // Room for ten integers: six parts of the key and four slices of the position.
        CSimpleParameterPacket packet(data, 0, 10, 0);
        CMainStation::FillTrackKeyPacket(packet, QClavis(3, 2001, 1, 2, 152, 7), c.position);
        std::array<int, 10> ints{};
        for (unsigned i = 0; i < 10; ++i)
            ints[i] = packet.IValue(i);
        EXPECT_EQ(ints,
                  (std::array<int, 10>{3, 2001, 1, 2, 152, 7, c.slices[0], c.slices[1], c.slices[2], c.slices[3]}))
            << c.position;
    }
}

// A single set point gives the position whatever its id. With several, the trigger's records are
// tried in their order, so signal 20 wins over signal 22 even from a higher slot. If no record
// matches, the position is 0.
TEST_F(MainStationTest, FinalScalarsTakeTheirPositionFromTheSetPoint) {
    ASSERT_EQ(m_instance.TriggerId(150), 2) << "trigger 2 of mode 3 lists signal 20, then signal 22";
    struct Case {
        std::vector<std::pair<unsigned, int>> slots;  // slot, set-point id; the value is slot + 0.5
        float position;
    } const cases[] = {
        {{}, 0.0f},
        {{{3, 99}}, 3.5f},
        {{{2, 22}, {5, 20}}, 5.5f},  // the first trigger record names the id of slot 5
        {{{2, 22}, {5, 77}}, 2.5f},
        {{{2, 41}, {5, 42}}, 0.0f},
    };
    for (Case const& c : cases) {
        CMeasuringResultScalar result = StationScalar(SingleKey(1), 50.0f);
        for (auto const& [slot, id] : c.slots) {
            result.set_point().def(slot, id);
            // The value names its slot, so the position tells which set point was chosen: 5.5 can
            // only come from slot 5.
            result.set_point()[slot] = static_cast<float>(slot) + 0.5f;
        }
        EXPECT_FLOAT_EQ(m_station.SetPointPosition(result), c.position) << c.slots.size();
    }
}

TEST_F(MainStationTest, ATriggerOfTheLargestIdListsOnlyItsOwnRecords) {
    // The instrument parameter's trigger typed beyond the range of an int is read as the
    // largest int; the trigger table of mode 3 has records of triggers 1 and 2 only.
    std::string lake = ReadBytes(Fixture("learn.lake"));
    // Has to match the lake text exactly, tabs included; the assertion below stops the test if the
    // row has changed, before replace is called with a position that doesn't exist.
    std::string const row = "\t150 1 2\n";
    ASSERT_NE(lake.find(row), std::string::npos);
    // 99999999999 exceeds the largest 32-bit int, 2147483647, which is the id the table reader is
    // expected to deliver.
    lake.replace(lake.find(row), row.size(), "\t150 1 99999999999\n");
    TempFolder folder;
    WriteBytes(folder / "large.lake", lake);
    // Does the work of LoadLake by hand, since that helper reads from the fixture folder and this
    // lake lies in a temporary one.
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(folder.File("large.lake")));
    ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    ASSERT_EQ(m_instance.TriggerId(150), std::numeric_limits<int>::max());

    CMeasuringResultScalar result = StationScalar(SingleKey(1), 50.0f);
    // The same set points give 5.5 under trigger 2. Here no record belongs to the trigger, so the
    // position must be 0. The largest int has no successor, so its records can't be delimited by
    // the id plus one without an overflow.
    for (auto const& [slot, id] : {std::pair<unsigned, int>{2, 22}, {5, 20}}) {
        result.set_point().def(slot, id);
        result.set_point()[slot] = static_cast<float>(slot) + 0.5f;
    }
    EXPECT_FLOAT_EQ(m_station.SetPointPosition(result), 0.0f);
}

// Sends finals and triggered results through both inputs and checks where they end up. Finals go
// to the single values and curves in round 1, triggered results to the two track stores in round
// 0.
TEST_F(MainStationTest, InputsSortResultsIntoTheirStores) {
    CMeasuringResultScalar final = StationScalar(SingleKey(1), 42.0f);
    final.set_point().def(0, 20);
    final.set_point()[0] = 1500.0f;
    CMeasuringResultScalarTarget target;
    // The cast assigns just the scalar part of the result; the target part keeps its default
    // state.
    static_cast<CMeasuringResultScalar&>(target) = StationScalar(SingleKey(2), 43.0f);
    CSignalieee32 spectrum = StationSignal(CurveKey(1), 1);
    CSignalieee32 twoDimensional = StationSignal(CurveKey(2), 2);
    CTrain finals;
    finals.couple(final);
    finals.couple(target);
    finals.couple(spectrum);
    finals.couple(twoDimensional);
    m_station.work_final(finals);
    // The same train again through the other input: the trigger of its members is -1, so the
    // scalar track store has to stay empty.
    m_station.work_triggered(finals);  // nothing here carries a trigger

    auto const& singles = m_values->SingleValueMap();
    ASSERT_EQ(singles.size(), 2u);
    EXPECT_FLOAT_EQ(singles.find(SingleKey(1))->second.Value, 42.0f);
    EXPECT_FLOAT_EQ(singles.find(SingleKey(1))->second.Position, 1500.0f);
    EXPECT_FLOAT_EQ(singles.find(SingleKey(2))->second.Value, 43.0f) << "the scalar part of a result with target";
    auto const& curves = m_values->SigCurveLimitMap();
    ASSERT_EQ(curves.size(), 1u) << "a signal of two Y dimensions is ignored";
    EXPECT_EQ(curves.begin()->first, CurveKey(1));
    EXPECT_EQ(m_values->FinalScalarStore().ToValidateMap().size(), 2u) << "finals wait for validation (round 1)";
    EXPECT_TRUE(m_values->TrackScalarStore().ValueMap().empty());

    // Trigger 1 and cell 250 make this a track point; the cell becomes its position in the stored
    // track.
    CMeasuringResultScalar track = StationScalar(kLearnTrack, 7.0f, 1, 250);
    CSignalieee32 curveTrack = StationSignal(kLearnCurveTrack, 1, 1);
    // StationSignal takes no cell, so it is set here; it becomes the key of the stored point.
    curveTrack.cell() = 300;
    CTrain triggered;
    triggered.couple(track);
    triggered.couple(curveTrack);
    m_station.work_triggered(triggered);
    auto const& tracks = m_values->TrackScalarStore();
    // Tracks are kept under an index and not under the full key, so the key is translated first.
    auto const stored = tracks.ValueMap().find(tracks.KeyOfQuinter(kLearnTrack));
    ASSERT_NE(stored, tracks.ValueMap().end());
    EXPECT_FLOAT_EQ(stored->second.Points().at(250).Value, 7.0f);
    EXPECT_TRUE(tracks.ToValidateMap().empty()) << "tracks wait for promotion (round 0)";
    auto const& curveTracks = m_values->TrackCurveStore();
    auto const storedCurve = curveTracks.ValueMap().find(curveTracks.KeyOfQuinter(kLearnCurveTrack));
    ASSERT_NE(storedCurve, curveTracks.ValueMap().end());
    EXPECT_EQ(storedCurve->second.Points().begin()->first, 300);
    EXPECT_EQ(m_values->SingleValueMap().size(), 2u) << "triggered values are no final values";
}

// The three kinds of values have a switch each, and one switch must not bring up the reports of
// another kind.
TEST_F(MainStationTest, DebugFlagsChooseWhichValuesAreReported) {
    struct Case {
        int command;  // context-menu offset toggled before the trains
        bool spectralReported, otherReported, finalReported;
    } const cases[] = {
        {0, false, false, false},
        {2, true, false, false},
        {3, false, true, false},
        {1, false, false, true},
    };
    for (Case const& c : cases) {
        // A new station for each case, so a flag toggled earlier does not carry over.
        CMainStation station;
        station.ProcessContextMenu(c.command);
        // Starts after the menu command, so the captured text comes from the trains alone.
        OutputCapture output;
        // The three results carry the values 1, 2 and 3, so a text such as "[val: 1.000]" points
        // to exactly one of them.
        CMeasuringResultScalar spectral = StationScalar(QClavis(3, 2001, 1, 2, 152, 7), 1.0f, 1, 1);
        CMeasuringResultScalar other = StationScalar(QClavis(3, 5000, 1, 2, 160, 7), 2.0f, 1, 1);
        CMeasuringResultScalar final = StationScalar(SingleKey(1), 3.0f);
        CTrain triggered;
        triggered.couple(spectral);
        triggered.couple(other);
        station.work_triggered(triggered);
        CTrain finals;
        finals.couple(final);
        station.work_final(finals);
        std::wstring const text = output.text();
        EXPECT_EQ(text.find(L"[val: 1.000]") != std::wstring::npos, c.spectralReported) << c.command;
        EXPECT_EQ(text.find(L"[val: 2.000]") != std::wstring::npos, c.otherReported) << c.command;
        EXPECT_EQ(text.find(L"MainStation::work_final() received") != std::wstring::npos, c.finalReported) << c.command;
    }
}

// Mode -1 is reported without a debug flag having been set, and the report does not stop the value
// from being stored under that very key.
TEST_F(MainStationTest, ModeNilResultsAreReportedAndStillStored) {
    OutputCapture output;
    QClavis const nil(-1, 1001, 1, 5, 150, 1);
    CMeasuringResultScalar result = StationScalar(nil, 5.0f);
    CTrain train;
    train.couple(result);
    m_station.work_final(train);
    EXPECT_NE(output.text().find(L"MainStation::work_final() received Mode-Nil-result: "), std::wstring::npos);
    EXPECT_NE(m_values->SingleValueMap().find(nil), m_values->SingleValueMap().end());
}

TEST_F(MainStationTest, WithoutAValueStoreNothingIsStored) {
    // The station can no longer find a store, although m_values itself lives on and can be
    // inspected below. TearDown releases the same station a second time.
    CEvStoreServer<CQEvValueStore>::Object().Release(&m_station);
    CMeasuringResultScalar result = StationScalar(SingleKey(1), 5.0f);
    CTrain train;
    train.couple(result);
    OutputCapture output;
    m_station.work_final(train);
    EXPECT_TRUE(m_values->SingleValueMap().empty());
}

}  // namespace
