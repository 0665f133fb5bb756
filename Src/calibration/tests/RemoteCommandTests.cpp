// The PLC's calibration commands through the remote controls: the argument reader, staging of
// values, a run of one signal started from outside and applying.

#include "CalibratorTestSupport.h"

#include "calibration/CalibrationCommand.h"
#include "calibration/CalibrationSea.h"

#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtParamServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace mensor_test;

// The reader returns the reason for a refusal, and an empty text means the command is usable.
TEST(CalibrationCommandReader, FieldsAndRefusals) {
    struct Case {
        wchar_t const* text;
        // With true a value must follow the kind. With false the reader stops after the kind, so
        // "Acc Offset 7" is usable and its value stays 0.
        bool withValue;
        bool usable;
        // 0 is Offset and 1 is Factor. In refused rows neither this nor the value is compared.
        int kind;
        float value;
    } const cases[] = {
        {L"Acc Factor 0.05", true, true, 1, 0.05f},
        {L" \tAcc  Offset\t-0.01  ", true, true, 0, -0.01f},  // an offset may be negative
        {L"Acc Offset 0", true, true, 0, 0.0f},
        {L"Acc Factor 1e-3 rest", true, true, 1, 1e-3f},  // later fields are not read
        {L"Acc Factor", false, true, 1, 0.0f},
        {L"Acc Offset 7", false, true, 0, 0.0f},
        {L"Acc factor 0.05", true, false, -1, 0.0f},  // the kind is case-sensitive
        {L"Acc Gain 0.05", true, false, -1, 0.0f},
        {L"Acc", false, false, -1, 0.0f},
        {L"", true, false, -1, 0.0f},
        {L"Acc Factor", true, false, 1, 0.0f},
        {L"Acc Factor abc", true, false, 1, 0.0f},
        {L"Acc Factor nan", true, false, 1, 0.0f},
        {L"Acc Factor inf", true, false, 1, 0.0f},
        {L"Acc Offset -inf", true, false, 0, 0.0f},
        {L"Acc Factor 0", true, false, 1, 0.0f},
        {L"Acc Factor -1", true, false, 1, 0.0f},
        {L"Acc Factor 1e40", true, false, 1, 0.0f},  // beyond a float
        {L"Acc Factor 0x1p3", true, false, 1, 0.0f},
        {L"Acc Factor 0.05x", true, false, 1, 0.0f},
        {L"Acc Factor 1..2", true, false, 1, 0.0f},
    };
    for (Case const& c : cases) {
        SCalibrationCommand command;
        CString const why = ReadCalibrationCommand(c.text, c.withValue, command);
        EXPECT_EQ(why.IsEmpty(), c.usable) << std::wstring(c.text) << ": " << std::wstring(why.GetString());
        if (!c.usable)
            continue;
        EXPECT_EQ(command.signal, CString(L"Acc"));
        EXPECT_EQ(command.kind, c.kind) << std::wstring(c.text);
        EXPECT_FLOAT_EQ(command.value, c.value) << std::wstring(c.text);
    }
    SCalibrationCommand command;
    EXPECT_FALSE(ReadCalibrationCommand(nullptr, false, command).IsEmpty());
    // The longest name accepted has 199 characters; one more is refused.
    EXPECT_TRUE(ReadCalibrationCommand((std::wstring(199, L'n') + L" Offset").c_str(), false, command).IsEmpty());
    EXPECT_FALSE(ReadCalibrationCommand((std::wstring(200, L'n') + L" Offset").c_str(), false, command).IsEmpty());
    // A long name is cut in the message.
    std::wstring const longName(10000, L'x');
    CString const why = ReadCalibrationCommand((longName + L" Gain").c_str(), false, command);
    EXPECT_LT(why.GetLength(), 300);
}

// Sends texts to the remote controls as the PLC would and compares the calibrator's records, the
// parameter tables and the file on disk. gtest makes a new fixture for each test, so values staged
// in one do not reach the next.
class RemoteCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is written before the calibrator is created, so its values are there from the
        // start. The last one, 0.1, is the factor of "Acc" that the tests start from.
        rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
        rig.Create();
    }

    // Returns a copy, so a record taken before a command can be compared with one taken after it.
    // An unknown id throws.
    SSignalInfo Record(int id) { return rig.calibrator->Records().at(id); }
    // Control 1 takes "SetCalib", 2 "CtrlCalib" and 3 "ApplyCalib". The bool is the answer the PLC
    // gets.
    static bool Set(wchar_t const* text) { return CRemoteControl<1>::Object().Message(text); }
    static bool Control(wchar_t const* text) { return CRemoteControl<2>::Object().Message(text); }
    static bool Apply() { return CRemoteControl<3>::Object().Message(L""); }
    // Reads the parameter tables, not the calibrator's record, to show that a staged factor has
    // arrived there too. The id must have an entry.
    static float PropertyFactor(int id) {
        return CQtParamInstance().AppSignalProperty().find(QIdx1(id))->second.CalibrationFactor;
    }

    CalibratorRig rig;
};

// The rows build on each other: a factor is judged against the one staged before it, and an offset
// keeps the factor. 0.25 is beyond because 20 * log10(0.25 / 0.11) is 7.1 dB; the offset rows
// after it are within again although the factor is still 0.25. Changing the order changes the
// expected results.
TEST_F(RemoteCommands, SetCalibStagesWithItsResult) {
    struct Case {
        wchar_t const* text;
        float factor;
        float offset;
        int result;
    } const cases[] = {
        {L"Acc Factor 0.11", 0.11f, 0.0f, crWithin},  // 0.8 dB from 0.1
        {L"Acc Factor 0.25", 0.25f, 0.0f, crBeyond},  // 7.1 dB from 0.11
        {L"Acc Offset 0.01", 0.25f, 0.01f, crWithin},
        {L"Acc Offset 5", 0.25f, 5.0f, crWithin},  // an offset is always within
    };
    // Taken before the loop, so that each accepted command must add exactly one scaling update, no
    // more and no fewer.
    int updates = rig.source.scalingUpdates;
    for (Case const& c : cases) {
        ASSERT_TRUE(Set(c.text)) << std::wstring(c.text);
        SSignalInfo const acc = Record(kAcc);
        EXPECT_EQ(acc.result, c.result) << std::wstring(c.text);
        EXPECT_TRUE(acc.markedForApplying);
        EXPECT_FLOAT_EQ(acc.factor, c.factor);
        EXPECT_FLOAT_EQ(acc.dcOffset, c.offset);
        CQtParamInstance params;
        auto const& property = params.AppSignalProperty().find(QIdx1(kAcc))->second;
        EXPECT_FLOAT_EQ(property.CalibrationFactor, c.factor);
        EXPECT_FLOAT_EQ(property.DcOffset, c.offset);
        EXPECT_EQ(rig.source.scalingUpdates, ++updates);
    }
    // Not yet in the file: "ApplyCalib" writes it.
    CCalibrationSea file;
    // Reads the file afresh from disk: it still holds 0.1 while the tables already have 0.25.
    ASSERT_TRUE(file.read(rig.folder.File("Calibration.xml")));
    SSignalInfo read;
    ASSERT_TRUE(read.ReadCalibration(file, kAcc, L"Acc"));
    EXPECT_FLOAT_EQ(read.factor, 0.1f);
}

TEST_F(RemoteCommands, BadInputAnswersFalseWithOneReportAndStagesNothing) {
    std::wstring const longText = std::wstring(10000, L'A') + L" Factor 0.05";
    // The index of names cuts them: a long text starting with a signal's name is not that signal.
    std::wstring const longAcc = L"Acc" + std::wstring(9997, L'c') + L" Factor 0.05";
    wchar_t const* const texts[] = {
        L"Acc Factor",      L"Acc Factor abc",     L"Acc Factor nan",
        L"Acc Factor inf",  L"Acc Factor 0",       L"Acc Factor -1",
        L"Acc factor 0.05", L"Nobody Factor 0.05", L"",
        longText.c_str(),   longAcc.c_str(),
    };
    SSignalInfo const before = Record(kAcc);
    int const updates = rig.source.scalingUpdates;
    for (wchar_t const* text : texts) {
        // Counted anew for every text, so a refusal without a report and one with two both fail.
        size_t const reports = rig.reports.Containing(L"\"SetCalib\" refused").size();
        EXPECT_FALSE(Set(text)) << std::wstring(text).substr(0, 40);
        EXPECT_EQ(rig.reports.Containing(L"\"SetCalib\" refused").size(), reports + 1)
            << std::wstring(text).substr(0, 40);
        // Looks at the last report, which is the one this text has just caused.
        EXPECT_LT(rig.reports.Reports().back().text.size(), 300u) << "long names are cut";
    }
    SSignalInfo const after = Record(kAcc);
    // Compared exactly, not within a tolerance, because a refused command must leave the values
    // untouched.
    EXPECT_EQ(after.factor, before.factor);
    EXPECT_EQ(after.dcOffset, before.dcOffset);
    EXPECT_EQ(after.result, before.result);
    EXPECT_FALSE(after.markedForApplying);
    EXPECT_EQ(PropertyFactor(kAcc), 0.1f);
    EXPECT_EQ(rig.source.scalingUpdates, updates);
    EXPECT_FALSE(rig.calibrator->HasAcceptedValues());
}

TEST_F(RemoteCommands, SignalWithoutSourceIsRefused) {
    // Signal 5 is of the type but has no entry in the file, so no source.
    CQtParamInstance params;
    CString const name = params.ApplicationSignalName(5);
    ASSERT_EQ(name, CString(L"Mic 5")) << "names with a blank cannot be sent";
    // Fields are split at blanks, so this reads as signal "Mic" with kind "5".
    EXPECT_FALSE(Set(L"Mic 5 Factor 0.05")) << "the name ends at the blank";
    // The fields are well formed here, but no signal is called "Mic", so the lookup of the name
    // refuses it.
    EXPECT_FALSE(Control(L"Mic Factor"));
    // One report from each of the two controls; the search text leaves out the command's name to
    // catch both.
    EXPECT_EQ(rig.reports.Containing(L"refused").size(), 2u);
}

TEST_F(RemoteCommands, CtrlCalibRunsOneSignalAndStagesItsFactor) {
    rig.Generate(400);
    // The start of the generated data is fed before the command, and the run below goes on from 1.
    rig.Feed(0, 1);
    rig.calibrator->OnRegularCallback();
    EXPECT_FALSE(Control(L"Acc factor")) << "the kind is case-sensitive";
    EXPECT_FALSE(Control(L"Acc Gain"));
    ASSERT_TRUE(Control(L"Acc Factor"));
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeDcFactor);
    // Two reports so far, from "factor" and "Gain". The busy answer must leave the count at 2.
    size_t const malformed = rig.reports.Containing(L"\"CtrlCalib\" refused").size();
    EXPECT_FALSE(Control(L"Acc Factor")) << "a run of the PLC is active";
    EXPECT_EQ(rig.reports.Containing(L"\"CtrlCalib\" refused").size(), malformed) << "a busy answer is no report";
    // Read as signal "Mic" with kind "94". It is reported although a run is active, so the text is
    // checked before the busy state; this is the third report.
    EXPECT_FALSE(Control(L"Mic 94 Offset"));
    EXPECT_EQ(rig.reports.Containing(L"\"CtrlCalib\" refused").size(), 3u);
    // A run started from outside selects its one signal and leaves the others unselected.
    auto const records = rig.calibrator->Records();
    for (auto const& [id, record] : records)
        EXPECT_EQ(record.selected, id == kAcc) << id;
    ASSERT_TRUE(rig.RunUntilStopped(1, 399)) << "the run ends by itself";
    SSignalInfo const acc = Record(kAcc);
    // The factor is measured, so 1 % is allowed: 0.099 to 0.101. That is less than 0.1 dB from the
    // stored 0.1, hence the result "within" below.
    EXPECT_NEAR(acc.factor, 0.1f, 0.1f * 0.01f) << "staged at once";
    // Exact, because the table must hold the very value of the record.
    EXPECT_EQ(PropertyFactor(kAcc), acc.factor);
    EXPECT_EQ(acc.result, crWithin);
    EXPECT_TRUE(acc.markedForApplying);
    EXPECT_EQ(Record(kMic94).result, crSource) << "the others are left alone";
    EXPECT_TRUE(Control(L"Acc Offset")) << "a new run may start";
    // Ends the run just started, so that none is active when the rig is torn down.
    rig.calibrator->StopCalibration();
}

// After the end of the test a start is answered with false, the mode stays idle and, as with a
// busy calibrator, no report is written.
TEST_F(RemoteCommands, CtrlCalibNeedsATestObject) {
    rig.calibrator->OnEndOfTest(0, nullptr, nullptr, nullptr);
    EXPECT_FALSE(Control(L"Acc Factor"));
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeIdle);
    EXPECT_TRUE(rig.reports.Containing(L"CtrlCalib").empty());
}

// Applying turns a staged value into the stored one: the result goes back to crSource, the mark is
// cleared, a date is set, and the factor is in the file and in one dated protocol copy.
TEST_F(RemoteCommands, ApplyCalibWritesTheFileAndTheProtocol) {
    ASSERT_TRUE(Set(L"Acc Factor 0.105"));
    ASSERT_TRUE(Apply());
    SSignalInfo const acc = Record(kAcc);
    EXPECT_EQ(acc.result, crSource);
    EXPECT_FALSE(acc.markedForApplying);
    EXPECT_FALSE(acc.date.IsEmpty());
    CCalibrationSea file;
    ASSERT_TRUE(file.read(rig.folder.File("Calibration.xml")));
    SSignalInfo read;
    ASSERT_TRUE(read.ReadCalibration(file, kAcc, L"Acc"));
    EXPECT_FLOAT_EQ(read.factor, 0.105f);
    size_t copies = 0;
    // rfind from position 0 matches at the start of the name alone, so this counts the files that
    // begin with "Calibration_".
    for (auto const& entry : std::filesystem::directory_iterator(rig.folder / "Calibration"))
        copies += entry.path().filename().string().rfind("Calibration_", 0) == 0;
    EXPECT_EQ(copies, 1u);
}

// Without a mark, applying still succeeds and writes the records that came from the file, so all
// three can be read back.
TEST_F(RemoteCommands, ApplyCalibWithNothingMarkedWritesEveryRecord) {
    ASSERT_TRUE(Apply());
    CCalibrationSea file;
    ASSERT_TRUE(file.read(rig.folder.File("Calibration.xml")));
    // The first element names the pair type and the other two take it over.
    for (auto const& [id, name] : {std::pair{kMic94, L"Mic 94"}, {kAcc, L"Acc"}, {kDc, L"Ref DC"}}) {
        SSignalInfo read;
        EXPECT_TRUE(read.ReadCalibration(file, id, name)) << id;
    }
}

TEST_F(RemoteCommands, ApplyCalibBeforeTheTablesAreLoaded) {
    // Staging comes first because it needs the tables that the next line clears.
    ASSERT_TRUE(Set(L"Acc Factor 0.105"));
    CQtParamServer::Object().Clear();
    ASSERT_FALSE(CQtParamInstance().Initialized());
    EXPECT_FALSE(Apply());
    // The mark survives the failed apply, so the staged value is not lost.
    EXPECT_TRUE(Record(kAcc).markedForApplying) << "nothing applied";
    EXPECT_TRUE(rig.reports.Containing(L"ApplyCalib").empty()) << "the answer false is all the PLC gets";
}

// Each control has one receiver, the calibrator created last. When that one ends, the earlier
// calibrator does not get the commands back.
TEST_F(RemoteCommands, ReceiversLiveWithTheirCalibrator) {
    {
        CCalibrator second;
        EXPECT_FALSE(Set(L"Acc Factor 0.11")) << "the later calibrator has the commands; it has no records";
    }
    EXPECT_FALSE(Set(L"Acc Factor 0.11")) << "the second took over; its end leaves the control empty";
    // With the first calibrator gone as well, the controls must answer false instead of calling a
    // destroyed object.
    rig.calibrator.reset();
    EXPECT_FALSE(Set(L"Acc Factor 0.11"));
    EXPECT_FALSE(Control(L"Acc Factor"));
    EXPECT_FALSE(Apply());
}

}  // namespace
