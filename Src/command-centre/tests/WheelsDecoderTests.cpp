// The wheels decoder below a line decoder: tooth marks from the PeakCog value and the tooth
// count, their errors, the mark arithmetic, the marking rotation and the graded wheel results.

#include "CentreRig.h"
#include "DecoderRig.h"

#include "command-centre/decoders/WheelsDecoder.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "module-framework/CommandNames.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/SeaBase.h"
#include "Bellcove/tests/SeaTestSupport.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace {

using Replies = std::vector<std::wstring>;

// Answers Get Result and Get Severity per wheel (the text names the wheel).
class WheelCentre : public CCommandDispatcherClient {
public:
    // A text starting with 2 means the second wheel, anything else, null included, the first. Code
    // 15 asks for the result and code 24 for the severity; other codes get 0.
    long OnFlow(unsigned long code, void const*, wchar_t const* text, void const*) {
        int const wheel = text != nullptr && text[0] == L'2' ? 1 : 0;
        return code == 15 ? results[wheel] : code == 24 ? severities[wheel] : 0;
    }
    int results[2] = {1, 1};
    int severities[2] = {0, 0};
};

// Puts a wheels decoder below the line decoder, with a value store and a centre whose answers each
// test can set.
struct WheelsRig {
    WheelsRig()
        : rig([this](pluvettest::DecoderRig& tree) {
              wheels = tree.Add<CWheelsDecoder>(*tree.decoder, L"Wheels", L"Wheels");
          }) {
        // Placed in front, so results and severities come from this centre and not from the rig's
        // stub. The stub behind it still gets codes 4 and 5, which the marking test looks for.
        rig.dispatcher.AddClientFront(mcAblaufsteuerKommando, &centre, AsCommandHandler(&WheelCentre::OnFlow),
                                      L"wheels", nullptr);
        // The server is given the address of a member, so the destructor releases it before the
        // members are destroyed.
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &values);
    }
    ~WheelsRig() {
        CEvStoreServer<CQEvValueStore>::Object().Release(0);
        for (wchar_t const* key : {L"Wheels", L"Wheels_cmdNPMode", L"Wheels_cmdCDRcv", L"Wheels_cmdCDSend",
                                   L"Wheels_ShaftLocations", L"AbrollMarkPars", L"AbrollSeverities"})
            CSeaBase::ApplicationSea()->Delete(key);
    }
    CQEvValueStore values;
    // Declared before rig, whose constructor runs the callback that sets it. As rig is the last
    // member it is destroyed first, while values and centre still exist.
    CWheelsDecoder* wheels = nullptr;
    WheelCentre centre;
    pluvettest::DecoderRig rig;
};

TEST(WheelsDecoder, MarkArithmetic) {
    struct Case {
        double tooth;
        double teeth;
        bool inAnalysisDirection;
        int correction;
        int position;
    };
    // The correction is a percentage of the tooth count: 10 + 25 % of 40 is 20. Against the
    // analysis direction the tooth is first mirrored, 40 - 10 + 10 = 40. Results wrap into 1 to
    // 40: 39 + 4 = 43 gives 3, 1 - 4 = -3 gives 37, and 40 stays 40 rather than becoming 0.
    Case const cases[] = {{10, 40, true, 25, 20}, {10, 40, false, 25, 40}, {39, 40, true, 10, 3},
                          {1, 40, true, -10, 37}, {0, 40, false, 0, 40},   {12, 13, true, 0, 12}};
    for (Case const& c : cases) {
        bool reversed = false;
        EXPECT_EQ(CWheelsDecoder::MarkPosition(c.tooth, c.teeth, c.inAnalysisDirection, c.correction, reversed),
                  c.position)
            << c.tooth << " " << c.correction;
        EXPECT_EQ(reversed, !c.inAnalysisDirection);
    }
}

TEST(WheelsDecoder, ToothMarkerFromThePeakCogValue) {
    CParameterLake::Lake().clear();
    // The order matters: the lake is emptied, filled from the file, and only then are the
    // parameter tables read from it. They supply the modes and tooth counts.
    ASSERT_TRUE(CParameterLake::Lake().read(CString(pluvettest::TestData("WHEELS.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    WheelsRig w;
    w.wheels->Parameters().sCorrection = 25;
    // Makes Z-Run count against the analysis direction, which is why exactly one report mentions
    // the reverse direction.
    w.wheels->Parameters().zInAnalysisDirection = 0;
    // The first number of the key tells the modes apart, 1 for S-Run and 2 for Z-Run. The value
    // 10.4 counts as tooth 10 of 40, and the correction of 25 moves it to 20.
    w.values.SingleValueMap()[QClavis(1, 1100, 5, 3, -1, -1)].Value = 10.4f;
    w.values.SingleValueMap()[QClavis(2, 1100, 5, 3, -1, -1)].Value = 9.5f;
    seatest::ReportRecorder output;
    EXPECT_EQ(w.rig.Line(L"ToothMarker:S-Run"), (Replies{L"20"}));
    EXPECT_EQ(w.rig.Line(L"ToothMarker:Z-Run"), (Replies{L"30"}));
    EXPECT_EQ(output.Containing(L"(in reverse direction)").size(), 1u);
    // No argument: test step -1, which has no value.
    EXPECT_EQ(w.rig.Line(L"ToothMarker"), (Replies{L"255"}));
    EXPECT_EQ(output.Containing(L"No result entries for PeakCog instrument").size(), 1u);
    // A second value for the same mode leaves the tooth ambiguous, so the answer is 255, the same
    // as for a missing value. The entry is erased again so that it does not disturb the checks
    // below.
    w.values.SingleValueMap()[QClavis(1, 1100, 5, 4, -1, -1)].Value = 3.0f;
    EXPECT_EQ(w.rig.Line(L"ToothMarker:S-Run"), (Replies{L"255"}));
    EXPECT_EQ(output.Containing(L"More than one entries for PeakCog instrument in mode S-Run").size(), 1u);
    w.values.SingleValueMap().erase(QClavis(1, 1100, 5, 4, -1, -1));
    // None of these fits an int, and converting them would be undefined, so they have to be
    // refused before the conversion.
    for (float const value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e20f}) {
        w.values.SingleValueMap()[QClavis(1, 1100, 5, 3, -1, -1)].Value = value;
        EXPECT_EQ(w.rig.Line(L"ToothMarker:S-Run"), (Replies{L"255"})) << value;
    }
    EXPECT_EQ(output.Containing(L"in mode S-Run is no tooth").size(), 3u);
    // Moves the only Z-Run value from 5 to 6 in the third place of the key; the old entry is
    // erased so that the channel is the reason for the refusal and not a second value.
    w.values.SingleValueMap()[QClavis(2, 1100, 6, 3, -1, -1)].Value = 3.0f;
    w.values.SingleValueMap().erase(QClavis(2, 1100, 5, 3, -1, -1));
    EXPECT_EQ(w.rig.dispatcher.ProcessCommand(L"Teeth", 3, nullptr, nullptr), 255);
    EXPECT_EQ(output.Containing(L"Invalid (no Synch) channel").size(), 1u);
    // Other commands pass on to the decoder's own table.
    EXPECT_EQ(w.rig.Line(L"Ping"), (Replies{L"OK"}));
    // The lake is shared by the process, so it is left empty for the tests that follow.
    CParameterLake::Lake().clear();
}

// The numbers the position command received.
class PositionRecorder : public CCommandDispatcherClient {
public:
    // Commands carry an unsigned number; the cast to int brings a -1 back as -1.
    long OnPosition(unsigned long number, void const*, wchar_t const*, void const*) {
        positions.push_back(static_cast<int>(number));
        return 0;
    }
    std::vector<int> positions;
};

// Searches all recorded calls, so the list must be cleared before waiting for a code to come
// again.
bool Sent(pluvettest::StubCentre const& centre, unsigned long code) {
    for (auto const& call : centre.calls)
        if (call.code == code)
            return true;
    return false;
}

TEST(WheelsDecoder, MarkingRotationSendsTheAngleOfTheDentedTooth) {
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(pluvettest::TestData("WHEELS.lake").c_str())));
    ASSERT_TRUE(CQtParamInstance().ReadTablesFromCandidateLake());
    // The names of the command that reports the end of the rotation and the one that sends the
    // position are settings. They are written before the rig is built, and the recorder listens
    // under the second name.
    CSeaBase::ApplicationSea()->LookupSetString(L"Wheels_cmdCDRcv", L"RotationDone", 0);
    CSeaBase::ApplicationSea()->LookupSetString(L"Wheels_cmdCDSend", L"MarkPosition", 0);
    CCentralMessageService service;
    WheelsRig w;
    PositionRecorder recorder;
    w.rig.dispatcher.AddClient(L"MarkPosition", &recorder, AsCommandHandler(&PositionRecorder::OnPosition), L"pos",
                               nullptr);
    // Test step S-Run failed; its dented tooth is tooth 10 of 40.
    w.values.SingleValueMap()[QClavis(1, 1100, 5, 3, -1, -1)].Value = 10.4f;
    CResultShop shop;
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
    shop.AddErrorEntry(QClavis(1, 1001, 5, 3, 150, 11), 12, 1.0f, 1.0f, 0.0f, 0.0f);
    // No marking rotation runs: the report of its end is ignored.
    float none[2] = {0.0f, 0.0f};
    w.rig.dispatcher.ProcessCommand(L"RotationDone", 0, none, nullptr);
    EXPECT_FALSE(Sent(w.rig.centre, 5));
    // 10/40 of 3600000 is 900000, corrected by the zero pulse z - r * 3600000.
    float const nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float r;
        float z;
        // First case: 100000 - 0.25 * 3600000 = -800000, and 900000 + 800000 = 1700000. Third
        // case: 900000 - 1000000 is negative and gets a full turn added, 3500000. A zero pulse
        // that is not finite or far too large gives half a turn, 1800000.
        int position;
    } const cases[] = {{0.25f, 100000.0f, 1700000},
                       {0.5f, 2500000.0f, 200000},
                       {0.0f, 1000000.0f, 3500000},
                       {nan, 0.0f, 1800000},
                       {0.0f, std::numeric_limits<float>::infinity(), 1800000},
                       {1e30f, 0.0f, 1800000}};
    for (Case const& c : cases) {
        // Without this the code 4 of the previous case would end the wait below at once.
        w.rig.centre.calls.clear();
        recorder.positions.clear();
        w.rig.dispatcher.ProcessCommand(mcSetNormalMode, 3, nullptr, L"Mark");
        // Code 4 arrives only while messages are pumped. The end of the rotation may be reported
        // only after it, as a report without a running rotation is ignored.
        ASSERT_TRUE(platform::testing::PumpUntil([&] { return Sent(w.rig.centre, 4); }, std::chrono::seconds(10)));
        float zeroPulse[2] = {c.r, c.z};
        w.rig.dispatcher.ProcessCommand(L"RotationDone", 0, zeroPulse, nullptr);
        EXPECT_TRUE(Sent(w.rig.centre, 5)) << c.position;
        // Two positions are sent for each rotation: first -1, then the angle.
        EXPECT_EQ(recorder.positions, (std::vector<int>{-1, c.position})) << c.r << " " << c.z;
    }
    // The shop is a local variable, so the server has to let go of it before the test returns.
    CEvStoreServer<CResultShop>::Object().Release(0);
    CParameterLake::Lake().clear();
}

TEST(WheelsDecoder, WheelResultsGradedBySeverity) {
    struct Case {
        int result1, severity1, result2, severity2;
        long code;
    };
    // The code is the grade of wheel 1 plus 8 times that of wheel 2. Result 1 gives grade 1,
    // result 2 grade 6 and result 3 grade 0. Result 0 goes by severity: 0 gives 1, 1 and 3 give 2,
    // 5 and 7 give 4, and 8 gives 6.
    Case const cases[] = {
        {1, 0, 0, 5, 1 + 8 * 4}, {0, 3, 1, 0, 2 + 8 * 1}, {0, 0, 2, 0, 1 + 8 * 6},
        {0, 8, 0, 7, 6 + 8 * 4}, {3, 0, 0, 1, 0 + 8 * 2},
    };
    WheelsRig w;
    for (Case const& c : cases) {
        w.centre.results[0] = c.result1;
        w.centre.severities[0] = c.severity1;
        w.centre.results[1] = c.result2;
        w.centre.severities[1] = c.severity2;
        EXPECT_EQ(w.rig.dispatcher.ProcessCommand(L"WheelResult", 0, nullptr, L"two"), c.code) << c.code;
    }
}

// Shaft locations without a result shop to ask: the wheels' results come from the command
// centre as without locations, not from empty figures that would read as passed.
TEST(WheelsDecoder, WheelResultWithoutAResultShopAsksTheCentre) {
    // Fields 0 and 1 hold the locations of the first and second wheel; they are set before the
    // decoder is built.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Wheels_ShaftLocations", 3, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Wheels_ShaftLocations", 4, 1);
    WheelsRig w;
    // The test depends on no shop being registered, so tests that register one have to release it.
    ASSERT_EQ(CEvStoreServer<CResultShop>::Object().Store(-1), nullptr);
    w.centre.results[0] = 1;
    w.centre.results[1] = 0;
    w.centre.severities[1] = 5;
    // Wheel 1 has result 1 and gets grade 1; wheel 2 has result 0 with severity 5 and gets grade
    // 4, which makes 1 + 32 = 33.
    EXPECT_EQ(w.rig.dispatcher.ProcessCommand(L"WheelResult", 0, nullptr, L"two"), 1 + 8 * 4);
    // With a shop the locations decide, whatever the centre says.
    CResultShop shop;
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
    // The centre's answers are unchanged, so a code other than 33 shows that they were not used.
    EXPECT_NE(w.rig.dispatcher.ProcessCommand(L"WheelResult", 0, nullptr, L"two"), 1 + 8 * 4);
    CEvStoreServer<CResultShop>::Object().Release(0);
}

}  // namespace
