// Scripted test runs over a module tree: a scripted train source on a worker thread head sends
// result trains and test-run keys to the measuring station on the main thread head; the
// evaluation sequencer follows the events of the command-centre server.

#include "ScriptedRunFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <tuple>

namespace {

using namespace runtest;

struct RunExpectedError {
    QClavis key;
    int code;
    float value;
    float limit;
    float position;
};

struct RunCase {
    RunObject object;
    std::vector<RunExpectedError> errors;
    QuarnDefs::result_t object_result;
    QuarnDefs::result_t mode_result;
    bool complete;
    std::vector<int> plc;
};

// One object after the other in the same tree, as on a test bench.
TEST_F(ScriptedRun, ObjectsGiveTheirErrorsVerdictsCompletenessAndPlcCodes) {
    RunCase const cases[] = {
        {RunObject::Good, {}, QuarnDefs::result_good, QuarnDefs::result_good, true, {}},
        {RunObject::ScalarAboveBound,
         {{kRunScalar, 12, 150.0f, 100.0f, 1234.0f}},
         QuarnDefs::result_bad,
         QuarnDefs::result_bad,
         true,
         {12}},
        // Learned mean 7 at line 6 plus 10 % and 0.5 is 8.2; the chimney of 1 Hz brings it to line 4.
        {RunObject::Chimney,
         {{kRunSpectrum, 12, 40.0f, 8.2f, 2.0f}},
         QuarnDefs::result_bad,
         QuarnDefs::result_bad,
         true,
         {12}},
        {RunObject::Cancelled, {}, QuarnDefs::result_not_evaluated, QuarnDefs::result_not_evaluated, false, {}},
        {RunObject::MissingSpectrum,
         {{kRunSpectrum, 1, 0.0f, 0.0f, 0.0f}},
         QuarnDefs::result_bad,
         QuarnDefs::result_bad,
         false,
         {1}},
    };
    for (RunCase const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.object));
        Run(c.object);
        auto const& list = Shop().ErrorList();
        ASSERT_EQ(list.size(), c.errors.size());
        auto entry = list.begin();
        for (RunExpectedError const& expected : c.errors) {
            EXPECT_EQ(entry->first, expected.key);
            EXPECT_EQ(entry->second.Code, expected.code);
            EXPECT_FLOAT_EQ(entry->second.Value, expected.value);
            EXPECT_NEAR(entry->second.Limit, expected.limit, 1e-5);
            EXPECT_FLOAT_EQ(entry->second.Position, expected.position);
            ++entry;
        }
        EXPECT_EQ(Shop().ResultRequest(-1), c.object_result);
        EXPECT_EQ(Shop().ResultRequest(kRunMode), c.mode_result);
        EXPECT_EQ(Shop().MeasuringComplete(), c.complete);
        int codes[8] = {};
        unsigned const n = Shop().CopyBrisgocontrolErrcodes(codes, 8);
        EXPECT_EQ(std::vector<int>(codes, codes + n), c.plc);
        EXPECT_FALSE(m_sequencer->CandidatePresent());
        EXPECT_EQ(m_sequencer->CurrentMode(), -1);
    }
}

TEST_F(ScriptedRun, TrackValuesArePublishedWithTheirPositionsInFourSlices) {
    Run(RunObject::Good);
    auto key = [](QClavis const& k, std::array<int, 4> slices) {
        return std::array<int, 10>{k.part[0], k.part[1], k.part[2], k.part[3], k.part[4],
                                   k.part[5], slices[0], slices[1], slices[2], slices[3]};
    };
    std::vector<std::array<int, 10>> const expected = {
        {kRunMode, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // the mode began
        key(kRunTrack, {1, 0, 0, 0}),
        key(kRunTrack, {1, 0, 1, 0}),  // 2^32 + 1
        key(kRunCurveTrack, {5, 0, 0, 0}),
    };
    EXPECT_EQ(m_packets->packets, expected);

    CQEvValueStore& values = m_sequencer->ValueStore();
    auto const scalar = values.SingleValueMap().find(kRunScalar);
    ASSERT_NE(scalar, values.SingleValueMap().end());
    EXPECT_FLOAT_EQ(scalar->second.Position, 1234.0f) << "the one defined set-point slot";
    auto const& tracks = values.TrackScalarStore();
    auto const track = tracks.ValueMap().find(tracks.KeyOfQuinter(kRunTrack));
    ASSERT_NE(track, tracks.ValueMap().end());
    std::vector<int64_t> positions;
    for (auto const& [position, point] : track->second.Points())
        positions.push_back(position);
    EXPECT_EQ(positions, (std::vector<int64_t>{1, kRunFarPosition}));
    auto const& curves = values.TrackCurveStore();
    auto const curve = curves.ValueMap().find(curves.KeyOfQuinter(kRunCurveTrack));
    ASSERT_NE(curve, curves.ValueMap().end());
    EXPECT_EQ(curve->second.Points().begin()->first, 5);
    EXPECT_EQ(curve->second.Points().begin()->second.size(), 4u);
}

TEST_F(ScriptedRun, IncompleteRunsAreReported) {
    verdantest::OutputCapture output;
    Run(RunObject::Cancelled);
    Run(RunObject::MissingSpectrum);
    std::wstring const text = output.text();
    EXPECT_NE(text.find(L"CQEvSequencer::CheckRequestedMeasuredModes: Mode 'Run up' canceled\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"Sequencer (remove candidate): 6 measurements missing (see output window 'parameter data "
                        L"base')\n"),
              std::wstring::npos);
    std::wstring const missing = L"Sequencer: missing measurements:\n" +
                                 std::wstring(m_instance.FormatClavisText(kRunSpectrum, std::bitset<6>(0x3F))) + L"\n" +
                                 L"Sequencer (remove candidate): 1 measurements missing";
    EXPECT_NE(text.find(missing), std::wstring::npos) << platform::ToUtf8(CString(text.c_str()));
    bool categorised = false;
    for (auto const& report : output.reports())
        if (report.text.find(L"(remove candidate)") != std::wstring::npos)
            categorised = report.category == PrWin::CatTestResults;
    EXPECT_TRUE(categorised);
}

TEST_F(ScriptedRun, EventsWithBadPayloadsOrUnknownModesAreReportedAndSkipped) {
    verdantest::OutputCapture output;
    CCommandCenterServer::Server().Message(QEval::se_insert_candidate, _variant_t(0));
    CCommandCenterServer::Server().Message(QEval::se_begin_mode, _variant_t(L"three"));
    EXPECT_EQ(m_sequencer->CurrentMode(), -1) << "the event was skipped";
    auto const reports = output.reports();
    auto const skipped = std::find_if(reports.begin(), reports.end(), [](dunmeretest::Report const& r) {
        return r.text.find(L"CQEvSequencer::OnSequencerEvent(): event 8 skipped, its payload does not convert") == 0;
    });
    ASSERT_NE(skipped, reports.end());
    EXPECT_EQ(skipped->style, PrWin::StyleAlarm);
    EXPECT_EQ(output.text().find(L"CCommandCenterServer"), std::wstring::npos) << "nothing reached the server";

    output.reset();
    CCommandCenterServer::Server().Message(QEval::se_begin_measurement, _variant_t(77));
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_EQ(output.reports()[0].text, L"CQEvSequencer::get_mode_state(): unknown mode 77\n");
    EXPECT_EQ(output.reports()[0].category, PrWin::CatParameterDataBase);

    output.reset();
    Run(RunObject::Good);
    EXPECT_EQ(Shop().ResultRequest(-1), QuarnDefs::result_good) << "the next object runs as ever";
}

TEST_F(ScriptedRun, ErrorEntriesArriveByDispatcherCommand) {
    CCommandCenterServer::Server().Message(QEval::se_insert_candidate, _variant_t(0));
    QVErrorEntry entry;
    entry.Key = kRunScalar2;
    entry.ErrorCode = 12;
    entry.Values[0] = 1.0f;
    entry.Values[1] = 2.0f;
    entry.Values[2] = 3.0f;
    entry.Values[3] = 4.0f;
    EXPECT_EQ(m_sequencer->CommandDispatcher()->ProcessCommand(L"AddErrorEntryToResultShop", 0, &entry, nullptr), 1);
    ASSERT_EQ(Shop().ErrorList().size(), 1u);
    QEvStoreError const& error = Shop().ErrorList().begin()->second;
    EXPECT_EQ(Shop().ErrorList().begin()->first, kRunScalar2);
    EXPECT_EQ(std::make_tuple(error.Code, error.Value, error.Limit, error.Reference, error.Position),
              std::make_tuple(12, 1.0f, 2.0f, 3.0f, 4.0f));
}

TEST_F(ScriptedRun, SequencerRegistersItsStoresAsTheDefaultsUntilItGoes) {
    EXPECT_EQ(CEvStoreServer<CQEvValueStore>::Object().Store(-1), &m_sequencer->ValueStore());
    EXPECT_EQ(CEvStoreServer<CResultShop>::Object().Store(-1), &m_sequencer->ResultShop());
    EXPECT_EQ(CEvStoreServer<CQEvLearnStore>::Object().Store(-1), &m_sequencer->LearnStore());
    m_manager.DeleteModules();
    verdantest::OutputCapture output;
    EXPECT_EQ(CEvStoreServer<CQEvValueStore>::Object().Store(-1), nullptr);
    EXPECT_EQ(CEvStoreServer<CResultShop>::Object().Store(-1), nullptr);
    EXPECT_EQ(CEvStoreServer<CQEvLearnStore>::Object().Store(-1), nullptr);
}

}  // namespace
