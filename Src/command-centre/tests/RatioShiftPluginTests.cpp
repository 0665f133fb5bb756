// Ratio and gear-shift tests: the PLC's lines through the dialects below the decoder, the
// centre's plug-ins, the state machines and back to the PLC as verdicts.

#include "CentreRig.h"
#include "SeaTestSupport.h"

#include "command-centre/dialects/ShiftTestDialects.h"
#include "command-centre/plugins/RatioPlugin.h"
#include "command-centre/plugins/SgwEgwPlugin.h"

#include "evaluation/QEvValueStore.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace {

using pluvettest::CentreRig;

// The centre with the ratio and one gear-shift plug-in below it and both dialects below the
// decoder; the type SHIFT inserted.
struct ShiftRig {
    explicit ShiftRig(bool modeIds = false, int separate = 0)
        : rig(true, true, false, false, [&](CentreRig& r) {
              ratio = r.Add<CCommandCenterPluginRatio>(*r.centre, L"Ratio", L"Ratio");
              if (modeIds)
                  shift = r.Add<CCommandCenterPluginSgwEgwModeIds>(*r.centre, L"Shift", L"Shift");
              else
                  shift = r.Add<CCommandCenterPluginSgwEgw>(*r.centre, L"Shift", L"Shift");
              ratioDialect = r.Add<CVyrDecoderPluginUbersee>(*r.decoder, L"RatioDialect", L"RatioDialect");
              shiftDialect = r.Add<CVyrDecoderPluginSgwEgw>(*r.decoder, L"ShiftDialect", L"ShiftDialect");
          }) {
        shift->SetSeparateResults(separate);
        CSeaBase::MessagesSea()->LookupSetString(L"ShiftingSection", L"", 0);
        CSeaBase::MessagesSea()->LookupSetInt(L"GassenLocId", 0, 0);
        rig.shop.DismissErrors();
    }

    bool Insert() {
        if (rig.Line(L"Insert:SHIFT") != std::vector<std::wstring>{L"1"})
            return false;
        return rig.Settle() && rig.centre->Inserted();
    }
    // The sequencer commands sent since the last call, as "name [argument]".
    std::vector<std::wstring> Sent() {
        std::vector<std::wstring> sent;
        auto const& log = rig.centre->TsoLog();
        for (size_t i = logged; i < log.size(); ++i) {
            CString const& line = log[i];
            int const end = line.Find(L" TSO losgeschickt");
            if (end > 5)
                sent.emplace_back(line.Mid(5, end - 5).GetString());
        }
        logged = log.size();
        return sent;
    }
    std::vector<std::wstring> Finished() {
        std::vector<std::wstring> finished;
        for (auto const& call : rig.broadcasts.Take())
            if (call.rfind(L"MeasureFinishedMode", 0) == 0)
                finished.push_back(call);
        return finished;
    }

    // The plug-ins store their options when the rig shuts them down, so the keys go after it:
    // declared first, destroyed last.
    struct Cleanup {
        ~Cleanup() {
            CSeaBase::ApplicationSea()->Delete(L"Shift-Optionen");
            CSeaBase::MessagesSea()->Delete(L"GassenLocId");
        }
    } cleanup;
    CCommandCenterPluginRatio* ratio = nullptr;
    CCommandCenterPluginSgwEgw* shift = nullptr;
    CVyrDecoderPluginUbersee* ratioDialect = nullptr;
    CVyrDecoderPluginSgwEgw* shiftDialect = nullptr;
    size_t logged = 0;
    CentreRig rig;
};

TEST(PluvetRatioTest, StartAndFinishDriveTheMachineAndTheVerdictAnswersThePlc) {
    ShiftRig shift;
    ASSERT_TRUE(shift.Insert());
    ASSERT_EQ(shift.rig.Line(L"Mode:Run1"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(shift.rig.Settle());
    shift.Sent();
    shift.rig.broadcasts.Take();
    EXPECT_EQ(shift.rig.Line(L"StartRatioTest"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(shift.rig.Settle());
    EXPECT_EQ(shift.Sent(), (std::vector<std::wstring>{L"RatioTestCancelled [4]", L"StartRatioTest [1]"}));
    EXPECT_EQ(shift.rig.Line(L"StartDiffTest"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(shift.rig.Settle());
    EXPECT_EQ(shift.Sent(), (std::vector<std::wstring>{L"RatioTestCancelled [4]", L"StartDifferentialTest [2]"}));
    shift.rig.events.events.clear();

    // The verdict comes with the final receipt: no error of the ratio instruments, "1".
    EXPECT_EQ(shift.rig.Line(L"EndRatioTest"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(shift.rig.Settle());
    EXPECT_EQ(shift.Sent(), (std::vector<std::wstring>{L"RatioTestFinished [3]", L"RatioIntermediate [0]"}));
    EXPECT_EQ(shift.Finished(), std::vector<std::wstring>{L"MeasureFinishedMode 1"});
    EXPECT_EQ(std::count(shift.rig.events.events.begin(), shift.rig.events.events.end(), 3), 1);
    EXPECT_EQ(shift.rig.centre->Report().event, 13);

    // An error of the differential instrument in the step fails it; one in another step does not.
    shift.rig.shop.AddErrorEntry(QClavis(10, 1051, -1, -1, -1, -1), 12, 1, 1, 0, 0);
    EXPECT_EQ(shift.rig.Line(L"EndDiffTest"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(shift.rig.Settle());
    shift.rig.shop.AddErrorEntry(QClavis(1, 1051, -1, -1, -1, -1), 12, 1, 1, 0, 0);
    EXPECT_EQ(shift.rig.Line(L"EndDiffTest"), std::vector<std::wstring>{L"0"});
}

TEST(PluvetRatioTest, OtherTextsAreSwallowedAndOutsideARunTheCentreSpeaks) {
    ShiftRig shift;
    seatest::ReportRecorder output;
    EXPECT_EQ(shift.rig.Flow(13, L"Ratio"), 0);
    EXPECT_EQ(output.Containing(L"Unhandled measure course command 'Ratio/Diff'").size(), 1u);
    ASSERT_TRUE(shift.Insert());
    shift.Sent();
    for (wchar_t const* text : {L"ratio", L"", L"Finished "}) {
        EXPECT_EQ(shift.rig.Flow(13, text), 0) << text;
        EXPECT_TRUE(shift.Sent().empty()) << text;
    }
    EXPECT_EQ(shift.rig.Flow(13, nullptr), 0);
    EXPECT_EQ(output.Containing(L"Unhandled measure course command 'Ratio/Diff'").size(), 1u);
}

TEST(PluvetRatioTest, FinishedEndsTheStepCurrentAtTheFinalReceipt) {
    ShiftRig shift;
    ASSERT_TRUE(shift.Insert());
    shift.rig.worker->holdReceipts = true;
    EXPECT_EQ(shift.rig.Flow(13, L"Finished"), 1);
    // The step begins while the receipt is still out.
    EXPECT_EQ(shift.rig.Flow(3, L"Run1"), 1);
    shift.rig.broadcasts.Take();
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return shift.rig.worker->HeldCount() >= 3; }));
    shift.rig.worker->holdReceipts = false;
    shift.rig.worker->ReleaseHeld();
    ASSERT_TRUE(shift.rig.Settle());
    EXPECT_EQ(shift.Finished(), std::vector<std::wstring>{L"MeasureFinishedMode 1"});
}

TEST(PluvetRatioTest, RatioValuesOfATestStep) {
    CQEvValueStore store;
    CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &store);
    ShiftRig shift;
    ASSERT_TRUE(shift.Insert());
    store.InsertSValue(QClavis(1, 1050, -1, -1, -1, -1), QEvStoreSValue(2.0f, 0, {}, 0, 0), CMeasuringUnit(), 0);
    // A value of another instrument right after the ratio key is not the ratio.
    store.InsertSValue(QClavis(10, 2000, -1, -1, -1, -1), QEvStoreSValue(4.0f, 0, {}, 0, 0), CMeasuringUnit(), 0);
    // Values that are no ratio.
    store.InsertSValue(QClavis(11, 1050, -1, -1, -1, -1),
                       QEvStoreSValue(std::numeric_limits<float>::quiet_NaN(), 0, {}, 0, 0), CMeasuringUnit(), 0);
    store.InsertSValue(QClavis(12, 1050, -1, -1, -1, -1),
                       QEvStoreSValue(std::numeric_limits<float>::infinity(), 0, {}, 0, 0), CMeasuringUnit(), 0);
    struct Case {
        wchar_t const* line;
        std::vector<std::wstring> replies;
    } const cases[] = {
        {L"GetRatioValue:Run1", {L"2.000"}},    {L"GetInvRatioValue:Run1", {L"0.500"}}, {L"GetRatioValue:2-A", {L"0"}},
        {L"GetInvRatioValue:Shifting", {L"0"}}, {L"GetRatioValue:NoSuchStep", {}},      {L"GetRatioValue:3-A", {L"0"}},
        {L"GetInvRatioValue:3-A", {L"0"}},      {L"GetRatioValue:2", {L"0"}},           {L"GetInvRatioValue:2", {L"0"}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(shift.rig.Line(c.line, c.replies.size()), c.replies) << c.line;
    CEvStoreServer<CQEvValueStore>::Object().Release(0);
}

// Unpacks codes with the independent Python version: "SGW|EGW first second" per code.
std::vector<std::string> Unpacked(std::vector<long> const& codes) {
    std::string command = "python3 " + platform::testing::ShellQuoted(pluvettest::TestData("shift_code.py"));
    for (long code : codes)
        command += " " + std::to_string(code);
    std::string output;
    EXPECT_EQ(platform::testing::RunCommand(command, output), 0);
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::vector<long> ShiftCodes(std::vector<std::wstring> const& sent) {
    std::vector<long> codes;
    for (auto const& line : sent) {
        size_t const open = line.find(L'[');
        if (open != std::wstring::npos)
            codes.push_back(std::stol(line.substr(open + 1)));
    }
    return codes;
}

TEST(PluvetGearShift, PhysicalStepsWithKeyParametersJudgedAtTheirShiftLocations) {
    ShiftRig shift;
    ASSERT_TRUE(shift.Insert());
    EXPECT_EQ(shift.shift->CurrentShiftingMode(), 100);
    EXPECT_EQ(shift.shift->KeyInstrument(), 5000);
    EXPECT_EQ(shift.shift->KeyParamBase(), 5000);
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetInt(L"CurrentShiftingModeId", 0, -2), 100);
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetInt(L"SGW-EGW-TSO.KeyParamBase", 0, -2), 5000);
    shift.Sent();
    shift.rig.broadcasts.Take();

    // "2.F2": physical step 2 with parameter 5002 (2 above the base); "3" the first parameter.
    EXPECT_EQ(shift.rig.Line(L"SGW:2.F2 3 ignored"), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(shift.shift->OutValue(), 2 | 2 * 128);
    EXPECT_EQ(shift.shift->InValue(), 3 | 1 * 128);
    EXPECT_EQ(shift.shift->Last().outParameter, CString(L"Force.F2"));
    EXPECT_EQ(shift.shift->Last().inName, CString(L"3"));
    ASSERT_TRUE(shift.rig.Settle());
    // No error at location 5 (out of 2) or 6 (into 3): passed.
    EXPECT_EQ(shift.rig.Line(L"EGW"), std::vector<std::wstring>{L"1"});
    ASSERT_TRUE(shift.rig.Settle());
    auto const codes = ShiftCodes(shift.Sent());
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(Unpacked(codes), (std::vector<std::string>{"SGW 258 131", "EGW 258 131"}));
    // Standard variant: the one shifting step ends, once.
    EXPECT_EQ(shift.Finished(), std::vector<std::wstring>{L"MeasureFinishedMode 100"});

    // An error at the "in" location of the shifting step fails the next shift.
    shift.rig.shop.AddErrorEntry(QClavis(100, 2000, -1, 6, -1, -1), 12, 1, 1, 0, 0);
    EXPECT_EQ(shift.rig.Line(L"SGW:2 3"), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(shift.rig.Line(L"EGW"), std::vector<std::wstring>{L"0"});
    // "RGW" asks one side: "-2" the "out" side of 2 (location 5), "3" the "in" side (location 6).
    EXPECT_EQ(shift.rig.Line(L"RGW:-2"), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(shift.rig.Line(L"RGW:3"), std::vector<std::wstring>{L"0"});
    // A gear without a shift location has no result, whatever the object's errors.
    EXPECT_EQ(shift.rig.Line(L"RGW:12.5"), std::vector<std::wstring>{L"2"});
    EXPECT_EQ(shift.rig.Line(L"RGW:-Gear4"), std::vector<std::wstring>{L"2"});
}

TEST(PluvetGearShift, UnknownSuffixesAndNamesCarryNoValue) {
    ShiftRig shift;
    ASSERT_TRUE(shift.Insert());
    shift.Sent();
    std::wstring const longName(500, L'x');
    EXPECT_EQ(shift.rig.Line(L"SGW:2.Nope " + longName), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(shift.shift->OutValue(), 2);
    EXPECT_EQ(shift.shift->InValue(), -1);
    EXPECT_EQ(shift.shift->Last().outParameter, CString(L"?"));
    EXPECT_EQ(shift.shift->Last().inName, CString(L"?"));
    ASSERT_TRUE(shift.rig.Settle());
    EXPECT_EQ(Unpacked(ShiftCodes(shift.Sent())), std::vector<std::string>{"SGW 2 -1"});
}

TEST(PluvetGearShift, DialectRepliesInBothStyles) {
    struct Case {
        bool quarn;
        wchar_t const* line;
        wchar_t const* reply;
    } const cases[] = {
        {false, L"EGW", L"2"},       {true, L"EGW", L"EGW?"},      {false, L"SGW:2", L"0"},  {true, L"SGW:2", L"SGW?"},
        {false, L"SGW", L"0"},       {true, L"SGW:2 3", L"Ready"}, {false, L"RGW:..", L"0"}, {false, L"RGW", L"0"},
        {false, L"Section:B", L"1"}, {true, L"Section:B", L"OK"},
    };
    ShiftRig shift;
    ASSERT_TRUE(shift.Insert());
    for (Case const& c : cases) {
        shift.rig.decoder->SetQuarnMode(c.quarn);
        shift.Sent();
        EXPECT_EQ(shift.rig.Line(c.line), std::vector<std::wstring>{c.reply}) << c.line;
        ASSERT_TRUE(shift.rig.Settle());
        if (std::wstring(c.reply) != L"Ready") {
            EXPECT_TRUE(shift.Sent().empty()) << c.line;
        }
    }
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetString(L"ShiftingSection", 0, CString()), CString(L"B"));
    // The accepted "SGW" in Quarn mode is judged in Quarn mode.
    EXPECT_EQ(shift.rig.Line(L"EGW"), std::vector<std::wstring>{L"<R>Result: 1"});
}

// What the dialect hands to flow-control code 14, and what the PLC gets.
class FlowCapture : public CCommandDispatcherClient {
public:
    long OnFlow(unsigned long code, void const* data, wchar_t const* text, void const*) {
        auto const* texts = static_cast<CCommandCenterPluginSgwEgw::ShiftTexts const*>(data);
        if (code == 14)
            seen.push_back(std::wstring(text) + L"|" +
                           (texts != nullptr ? std::wstring(texts->out) + L"|" + std::wstring(texts->in) : L"-"));
        return 1;
    }
    std::vector<std::wstring> seen;
};

TEST(PluvetGearShift, RgwSplitsItsArgumentAtTheFirstDot) {
    FlowCapture capture;
    pluvettest::DecoderRig rig([&](pluvettest::DecoderRig& r) {
        r.Add<CVyrDecoderPluginSgwEgw>(*r.decoder, L"ShiftDialect", L"ShiftDialect");
        r.dispatcher.AddClient(mcAblaufsteuerKommando, &capture, AsCommandHandler(&FlowCapture::OnFlow), L"capture",
                               nullptr);
    });
    struct Case {
        wchar_t const* line;
        wchar_t const* sent;  // null: nothing sent
    } const cases[] = {
        {L"RGW:12.5", L"RGW|12|.5"},   {L"RGW:12", L"RGW|12|"},        {L"RGW:.5", L"RGW|5|"}, {L"RGW:..", nullptr},
        {L"RGW:1.2.3", L"RGW|1|.2.3"}, {L"SGW:  a   b c", L"SGW|a|b"}, {L"SGW:a", nullptr},
    };
    for (Case const& c : cases) {
        capture.seen.clear();
        rig.Line(c.line);
        EXPECT_EQ(capture.seen, c.sent != nullptr ? std::vector<std::wstring>{c.sent} : std::vector<std::wstring>{})
            << c.line;
    }
}

TEST(PluvetGearShift, ModeIdVariantEndsBothSidesAndSendsSeparateResults) {
    ShiftRig shift(true, 1);
    ASSERT_TRUE(shift.Insert());
    EXPECT_EQ(shift.shift->CurrentShiftingMode(), -1);
    EXPECT_TRUE(shift.shift->RecodeOption());
    CSeaBase::MessagesSea()->LookupSetString(L"ShiftingSection", L"A", 0);
    shift.Sent();
    shift.rig.broadcasts.Take();
    // "2" and "3" with the section: the steps "2-A" (10) and "3-A" (11).
    EXPECT_EQ(shift.rig.Line(L"SGW:2 3"), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(shift.shift->OutValue(), 10);
    EXPECT_EQ(shift.shift->InValue(), 11);
    // An error of step 11 at an "in" location (even id): the in side fails.
    shift.rig.shop.AddErrorEntry(QClavis(11, 2000, -1, 6, -1, -1), 12, 1, 1, 0, 0);
    EXPECT_EQ(shift.rig.Line(L"EGW"), std::vector<std::wstring>{L"0 1 0"});
    ASSERT_TRUE(shift.rig.Settle());
    EXPECT_EQ(shift.Finished(), (std::vector<std::wstring>{L"MeasureFinishedMode 10", L"MeasureFinishedMode 11"}));
    EXPECT_EQ(Unpacked(ShiftCodes(shift.Sent())), (std::vector<std::string>{"SGW 10 11", "EGW 10 11"}));

    // The same step on both sides ends once.
    CSeaBase::MessagesSea()->LookupSetString(L"ShiftingSection", L"", 0);
    EXPECT_EQ(shift.rig.Line(L"SGW:2 2"), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(shift.rig.Line(L"EGW"), std::vector<std::wstring>{L"1 1 1"});
    ASSERT_TRUE(shift.rig.Settle());
    EXPECT_EQ(shift.Finished(), std::vector<std::wstring>{L"MeasureFinishedMode 12"});

    // A replayed code with a value out of the physical range is recoded to the step of that
    // physical step marked for recoding (14); one in range stays.
    int const outOfRange = CSgwEgwMachine::CodeForSGW(2 | 128, 2 | 128);
    int const inRange = CSgwEgwMachine::CodeForEGW(2, 3);
    EXPECT_EQ(shift.shift->Recode(outOfRange), CSgwEgwMachine::CodeForSGW(14, 14));
    EXPECT_EQ(shift.shift->Recode(inRange), inRange);
    shift.Sent();
    shift.rig.Flow(14, L"Replay SGW/EGW", outOfRange);
    ASSERT_TRUE(shift.rig.Settle());
    EXPECT_EQ(Unpacked(ShiftCodes(shift.Sent())), std::vector<std::string>{"SGW 14 14"});
}

TEST(PluvetGearShift, BeforeAnyInsertSwallowedWithResultZero) {
    ShiftRig shift;
    seatest::ReportRecorder output;
    EXPECT_EQ(shift.rig.Flow(14, L"SGW"), 0);
    EXPECT_TRUE(output.Containing(L"Unhandled").empty());
    EXPECT_TRUE(shift.Sent().empty());
}

TEST(PluvetGearShift, FirstMatchingShiftLocationWinsAndTheMessageNamesBoth) {
    ShiftRig shift;
    ASSERT_TRUE(shift.Insert());
    // Location 7 takes the shift code of location 5 ("out" of 2) in a second lake line.
    auto& properties = const_cast<CQUniqueTable<QIdx1, QVLocationProperty>&>(CQtParamInstance().LocationProperty());
    auto const seven = properties.find(QIdx1(7));
    ASSERT_NE(seven, properties.end());
    seven->second.ShiftCode = 4;
    seatest::ReportRecorder output;
    EXPECT_EQ(shift.shift->ShiftLocation(2, false), 5);
    EXPECT_EQ(output
                  .Containing(L"Shift: Multiple Shifting Locations (5 and 7) found for PhysMode 2 out! Using first "
                              L"one.\n")
                  .size(),
              1u);
    // The lane location never counts.
    CSeaBase::MessagesSea()->LookupSetInt(L"GassenLocId", 5, 0);
    EXPECT_EQ(shift.shift->ShiftLocation(2, false), 7);
}

}  // namespace
