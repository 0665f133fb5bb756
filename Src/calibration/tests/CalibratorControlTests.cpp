// The calibrator's main-thread operations: values set from outside, selection for a run, the
// warnings about signals without usable calibration, writing, and restarts.

#include "CalibratorTestSupport.h"

#include "calibration/CalibrationSea.h"
#include "calibration/MensorWindows.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ProjectBackupInfo.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceSea.h"
#include "file-services/FileNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace mensor_test;

// Gives each test a calibrator of its own that has already read a calibration file. The file is
// written first because the calibrator reads it during Create; the other way round, the records
// would start without these sources and factors.
class CalibratorControl : public ::testing::Test {
protected:
    void SetUp() override {
        // These are the old factors against which the tests judge new ones: 0.05 for Mic 94, 0.025
        // for Mic 114 and 0.1 for Acc. The rig adds Ref DC with 1.0; signals 5 to 32 get no entry
        // and so have no source.
        rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
        rig.Create();
    }

    // Hands out a copy, so a record taken before an operation keeps the old values for comparison.
    // An id without a record makes at() throw.
    SSignalInfo Record(int id) { return rig.calibrator->Records().at(id); }

    CalibratorRig rig;
};

// The rows run one after another on the same calibrator, so a rejected row for Mic 94 is compared
// with what the accepted rows before it left behind, not with the file. Accepting a value and
// judging it are separate: 0.05 for Mic 114 is taken and staged although its result is crBeyond.
TEST_F(CalibratorControl, SetCalibrationStagesValues) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    // Kind 0 is the offset and 1 the factor. In rejected rows the result column is a filler that
    // no check reads.
    struct Case {
        int id;
        int kind;
        float value;
        bool accepted;
        int result;
    } const cases[] = {
        {kMic94, 0, 0.25f, true, crWithin},   // an offset is always within
        {kMic94, 1, 0.051f, true, crWithin},  // 0.17 dB from 0.05
        {kMic114, 1, 0.05f, true, crBeyond},  // 6 dB from 0.025
        {kMic94, 2, 1.0f, false, 0},          // no such kind
        {99, 1, 1.0f, false, 0},              // no record
        {kMic94, 1, nan, false, 0},           // never a NaN
        {kMic94, 0, inf, false, 0},           // nor an infinity
        {kMic94, 1, 0.0f, false, 0},          // a factor of 0 divides by 0
        {kMic94, 1, -0.05f, false, 0},        // nor is a negative factor usable
    };
    for (Case const& c : cases) {
        int const before = rig.source.scalingUpdates;
        // Id 99 has no record, so looking it up would throw; an empty one takes its place and is
        // not compared.
        SSignalInfo const old = c.id == 99 ? SSignalInfo() : Record(c.id);
        EXPECT_EQ(rig.calibrator->SetCalibration(c.id, c.kind, c.value), c.accepted) << c.id << " " << c.kind;
        if (!c.accepted) {
            // A refused value must not reach the signal source either, so the count of scaling
            // updates stands still.
            EXPECT_EQ(rig.source.scalingUpdates, before);
            if (c.id != 99) {
                EXPECT_EQ(Record(c.id).factor, old.factor);
                EXPECT_EQ(Record(c.id).result, old.result);
            }
            continue;
        }
        SSignalInfo const r = Record(c.id);
        EXPECT_EQ(r.result, c.result) << c.id << " " << c.kind;
        EXPECT_TRUE(r.markedForApplying);
        // One update for each accepted value, whether it lies within the deviation or beyond it.
        EXPECT_EQ(rig.source.scalingUpdates, before + 1);
        // A new instance sees what the calibrator wrote, because the parameter tables are shared
        // between instances.
        CQtParamInstance params;
        auto const& property = params.AppSignalProperty().find(QIdx1(c.id))->second;
        EXPECT_EQ(c.kind == 0 ? property.DcOffset : property.CalibrationFactor, c.value);
    }
}

// The same edit is made twice and only the source's limit differs. 0.026 against 0.025 is 20
// log10(1.04) = 0.34 dB and passes under the first limit; with NaN as the limit no comparison can
// show that the change is small enough, so the result must be crBeyond.
TEST_F(CalibratorControl, AnEditedFactorNeverPassesAnUnknownDeviation) {
    SSignalInfo const record = Record(kMic114);
    // An index of -1 means no source and would turn into a huge position in the cast below.
    ASSERT_GE(record.sourceIndex, 0);
    // A copy with the name unchanged: the name is what leads OnSourceChanged to the source it
    // replaces.
    SCalibrationSpec source = rig.calibrator->Sources().at(static_cast<size_t>(record.sourceIndex));
    ASSERT_TRUE(rig.calibrator->EditNewValue(kMic114, CCalibrator::modeFactor, 0.026f));
    EXPECT_EQ(Record(kMic114).result, crWithin) << "0.34 dB from 0.025";
    source.MaximumDeviation = std::numeric_limits<float>::quiet_NaN();
    rig.calibrator->OnSourceChanged(source);
    // Repeating the edit has the factor judged again, now under the changed limit.
    ASSERT_TRUE(rig.calibrator->EditNewValue(kMic114, CCalibrator::modeFactor, 0.026f));
    EXPECT_EQ(Record(kMic114).result, crBeyond);
}

// Two answers are told apart here. The return value says whether the signal has a source that fits
// the mode; the selected flag says whether the signal takes part, which also needs the source's
// unit to match the signal's. The return value alone would count Acc with a source in V as
// selected.
TEST_F(CalibratorControl, SelectionFollowsModeSourceAndUnit) {
    EXPECT_FALSE(rig.calibrator->SelectForCalibration(-1, CCalibrator::modeZero));
    EXPECT_FALSE(rig.calibrator->SelectForCalibration(99, CCalibrator::modeZero));
    // Ref DC has a DC source, which fits modeDcFactor but not modeFactor; the refused call must
    // leave the flag clear.
    EXPECT_FALSE(rig.calibrator->SelectForCalibration(kDc, CCalibrator::modeFactor));
    EXPECT_FALSE(Record(kDc).selected);
    EXPECT_TRUE(rig.calibrator->SelectForCalibration(kDc, CCalibrator::modeDcFactor));
    EXPECT_TRUE(Record(kDc).selected);
    EXPECT_FALSE(rig.calibrator->SelectForCalibration(kMic94, CCalibrator::modeDcFactor));
    // A source of another unit fits the mode but leaves the signal out.
    SCalibrationSpec volts;
    // Reusing the name replaces the source that Acc already refers to, so its record now leads to
    // a unit of V while the signal is in m/s².
    volts.Name = L"Shaker";
    volts.Unit.set(L"V");
    rig.calibrator->OnSourceChanged(volts);
    EXPECT_TRUE(rig.calibrator->SelectForCalibration(kAcc, CCalibrator::modeFactor));
    EXPECT_FALSE(Record(kAcc).selected);
    // So does a source of the signal's quantity with another prefix.
    SCalibrationSpec millipascal;
    millipascal.Name = L"Pistonphone 94";
    // Pa and mPa measure the same quantity but differ by a factor of 1000, so the comparison has
    // to include the prefix.
    millipascal.Unit.set(L"mPa");
    rig.calibrator->OnSourceChanged(millipascal);
    EXPECT_TRUE(rig.calibrator->SelectForCalibration(kMic94, CCalibrator::modeFactor));
    EXPECT_FALSE(Record(kMic94).selected);
    // Signals without a source do not take part.
    EXPECT_FALSE(rig.calibrator->SelectForCalibration(5, CCalibrator::modeZero));
}

TEST_F(CalibratorControl, MessagesSeaKeyIsTheNameFollowedByTheId) {
    // The 2 is the id of Mic 114, and position 0 of the entry holds its factor, 0.025 from the
    // file.
    CString key = CString(mcCalibInfo4WavePlayer) + L"2";
    EXPECT_FLOAT_EQ(CSeaBase::MessagesSea()->LookupGetFloat(key, 0, 0.0f), 0.025f);
    // The fallback of -1 differs from the expected 0, so a missing position fails the test instead
    // of passing on the fallback.
    EXPECT_FLOAT_EQ(CSeaBase::MessagesSea()->LookupGetFloat(key, 1, -1.0f), 0.0f);
    // Signals without an entry in the file publish nothing.
    key = CString(mcCalibInfo4WavePlayer) + L"17";
    // Signal 17 is in the parameter tables but has no entry in the file; getting the fallback back
    // shows that nothing stands under its key.
    EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetFloat(key, 0, -1.0f), -1.0f);
}

TEST_F(CalibratorControl, WriteOnlyWhenChanged) {
    std::filesystem::path const file = rig.folder / "Calibration.xml";
    auto const before = std::filesystem::last_write_time(file);
    // With the file gone, its mere existence tells whether Write did anything.
    std::filesystem::remove(file);
    rig.calibrator->Write();
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed: nothing written";
    SCalibrationSpec added;
    added.Name = L"New source";
    rig.calibrator->OnSourceAdded(added);
    // Adding a source marks the data as changed; the save that follows writes the file and clears
    // the mark.
    EXPECT_TRUE(rig.calibrator->FileChanged());
    rig.calibrator->OnSpecialFileSave();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(rig.calibrator->FileChanged());
    // Read back through a document of its own, so the check sees what is on disk and not the
    // calibrator's state in memory.
    CCalibrationSea doc;
    ASSERT_TRUE(doc.read(rig.folder.File("Calibration.xml")));
    SCalibrationSpec read;
    EXPECT_TRUE(read.Read(doc, L"New source"));
    (void)before;
}

TEST_F(CalibratorControl, RemovedSourceResetsItsSignals) {
    // The record falls back to that of a signal without a source: index -1, an empty name and the
    // neutral factor 1 in place of 0.025. Source indices are positions in a list that the removal
    // shortens, so a record's index must still lead to its own source afterwards.
    rig.calibrator->OnSourceRemoved(L"Pistonphone 114");
    SSignalInfo const r = Record(kMic114);
    EXPECT_EQ(r.sourceIndex, -1);
    EXPECT_TRUE(r.sourceName.IsEmpty());
    EXPECT_EQ(r.factor, 1.0f);
    EXPECT_EQ(r.result, crNoSource);
    // The sources after it keep theirs.
    EXPECT_EQ(rig.calibrator->Sources().at(static_cast<size_t>(Record(kAcc).sourceIndex)).Name, CString(L"Shaker"));
    // The entry has to leave the document in memory too; if it stayed, the next write would carry
    // the old factor back into the file.
    SSignalInfo read;
    EXPECT_FALSE(read.ReadCalibration(rig.calibrator->Document(), kMic114, L"Mic 114"));
}

// Signals that the new type lacks keep their records.
TEST_F(CalibratorControl, RestartAfterATypeChangeKeepsOtherRecords) {
    CQtParamInstance params;
    std::vector<std::pair<QIdx1, QVAppSignalProperty>> kept;
    for (auto const& [key, property] : params.AppSignalProperty())
        if (key.part[0] != kAcc)
            kept.emplace_back(key, property);
    // The table is refilled without Acc, which stands for a new type that lacks this signal. The
    // entries to keep were copied out beforehand, since clearing destroys them.
    params.AppSignalProperty().clear();
    for (auto const& entry : kept)
        params.AppSignalProperty().insert(entry);
    // The same call that the rig makes in Create, now on a calibrator that already has records, so
    // it acts as a restart.
    rig.calibrator->OnInsertCandidate(0, nullptr, nullptr, nullptr);
    auto const records = rig.calibrator->Records();
    // The record outlives the restart with the factor 0.1 from the file, and the lack of
    // properties gives one message.
    ASSERT_EQ(records.count(kAcc), 1u);
    EXPECT_EQ(records.at(kAcc).factor, 0.1f);
    EXPECT_EQ(rig.reports.Containing(L"No properties found for signal 'Acc'").size(), 1u);
}

TEST_F(CalibratorControl, CheckSignalsNamesSignalsWithoutCalibration) {
    // Active signals: a layout of all 32 channels, the channel data rebuilt on the next block
    // (analysed while a window shows the figures), and a tick that takes the figures.
    rig.Generate(3);
    // Belongs between Generate and the first Feed: it re-lays the generated words, and the block
    // fed next is then built for 32 channels.
    rig.Widen(32);
    rig.Feed(0, 1);
    rig.calibrator->OnRegularCallback();
    rig.calibrator->SetWindowsOpen(true);
    rig.Feed(1, 1);
    rig.calibrator->OnRegularCallback();
    // Stops the test here if the setup did not make the signals active, before any message is
    // counted.
    ASSERT_TRUE(rig.calibrator->Records().at(5).active);
    rig.calibrator->CheckSignals();
    EXPECT_EQ(rig.reports.Containing(L"No calibration source defined for non-speed signal 'Mic 5'").size(), 1u);
    EXPECT_EQ(rig.reports.Containing(L"lacks calibration").size(), 4u) << "the four sourced signals have no date";
    SCalibrationSpec millipascal;
    millipascal.Name = L"Pistonphone 94";
    millipascal.Unit.set(L"mPa");
    rig.calibrator->OnSourceChanged(millipascal);
    // The recorder keeps the messages of the first check, but this text can come from the second
    // one only: before the change Mic 94 had a source in Pa.
    rig.calibrator->CheckSignals();
    EXPECT_EQ(
        rig.reports.Containing(L"Non-speed signal 'Mic 94' has unit 'Pa', doesn't match 'mPa' from source definition")
            .size(),
        1u);
    // Speed signals (sensor-type flag 2) need no calibration; the signal tag marks nothing.
    size_t const mic5 = rig.reports.Containing(L"signal 'Mic 5'").size();
    size_t const mic6 = rig.reports.Containing(L"signal 'Mic 6'").size();
    // Mic 6 is the control. It was reported before, so one more message for it below shows that
    // the third check ran and that the sensor type is what silenced Mic 5. Messages add up over
    // the calls, hence the counts taken beforehand.
    ASSERT_GT(mic6, 0u);
    CQtParamInstance params;
    params.AppSignalProperty().find(QIdx1(5))->second.SensorType = 2;
    params.AppSignalProperty().find(QIdx1(6))->second.SignalTag = 1;
    rig.calibrator->CheckSignals();
    EXPECT_EQ(rig.reports.Containing(L"signal 'Mic 5'").size(), mic5);
    EXPECT_EQ(rig.reports.Containing(L"signal 'Mic 6'").size(), mic6 + 1);
}

// A window library that only counts how often the dialog's list is refilled.
class CRefillCounter : public mensor::MensorWindows {
public:
    // The registration lasts as long as the object. The tests create it in their body, after the
    // fixture's calibrator, so it is withdrawn before the rig goes and the calibrator cannot call
    // a destroyed window library.
    CRefillCounter() { mensor::RegisterMensorWindows(this); }
    ~CRefillCounter() override { mensor::RegisterMensorWindows(nullptr); }
    // The destructor of a copy would withdraw the registration while the first object still waits
    // for calls.
    CRefillCounter(CRefillCounter const&) = delete;
    CRefillCounter& operator=(CRefillCounter const&) = delete;

    void ShowOptions(CCalibrator&) override {}
    void ShowSourceEditor(CCalibrator&, SCalibrationSpec const&) override {}
    void SourcesRead(CCalibrator&) override {}
    void ShowDialog(CCalibrator&) override {}
    // The dialog counts as closed, yet refills are expected: the calibrator has to call Refill
    // whatever the answer here.
    bool DialogOpen(CCalibrator const&) const override { return false; }
    void Refill(CCalibrator&) override { ++refills; }
    void UpdateValues(CCalibrator&, bool) override {}
    void UpdateRow(CCalibrator&, int) override {}
    void SelectRow(CCalibrator&, int) override {}
    void SetCalibrating(CCalibrator&, bool) override {}
    void ShowMode(CCalibrator&) override {}
    void CalibrateSelection(CCalibrator&) override {}
    void ApplyCheckedValues(CCalibrator&) override {}
    void ShowNodeInfo(CCalibrator&) override {}
    bool NodeInfoOpen(CCalibrator const&) const override { return false; }
    void SetNodeInfoCaption(CCalibrator&, CString const&, CString const&) override {}
    void UpdateNodeInfo(CCalibrator&) override {}
    void SaveNodeInfoSettings(CCalibrator&) override {}
    void InsertOptionsEntry(CMenu*) override {}
    void ForgetCalibrator(CCalibrator const&) override {}

    int refills = 0;
};

TEST_F(CalibratorControl, EverySourceEditRefillsTheDialogList) {
    CRefillCounter windows;
    SCalibrationSpec added;
    added.Name = L"Shaker 2";
    // The counter runs on through the three edits, so each of them has to add exactly one.
    rig.calibrator->OnSourceAdded(added);
    EXPECT_EQ(windows.refills, 1);
    added.Amplitude = 2.0f;
    // The name is the same and the amplitude new, so this changes the source just added instead of
    // adding another.
    rig.calibrator->OnSourceChanged(added);
    EXPECT_EQ(windows.refills, 2);
    rig.calibrator->OnSourceRemoved(L"Shaker 2");
    EXPECT_EQ(windows.refills, 3);
    // Shaker is the beginning of Shaker 2; Acc keeping its source shows that the removal compares
    // whole names.
    EXPECT_EQ(Record(kAcc).sourceName, CString(L"Shaker")) << "the other sources stay";
}

// An open channel-information window that logs its updates (with the signal then selected) and
// the rows the calibrator selects.
class CNodeInfoLog : public CRefillCounter {
public:
    // Reports the window as open, so that the ticks renew it.
    bool NodeInfoOpen(CCalibrator const&) const override { return true; }
    void SelectRow(CCalibrator&, int signal) override { events.push_back("select " + std::to_string(signal)); }
    // Asks for the selection at the moment of the update; a look after the run would show just the
    // signal selected last.
    void UpdateNodeInfo(CCalibrator& calibrator) override {
        events.push_back("update " + std::to_string(calibrator.SelectedSignal()));
    }

    // Ticks, updates and row selections go into one list, because the test is about their order.
    std::vector<std::string> events;
};

// Records when the channel-information window stores its settings, and whether the calibration
// file was still to be written then.
class CSettingsSaveLog : public CRefillCounter {
public:
    // FileChanged stays true until the file is written, so a true entry means that the settings
    // were stored ahead of the write.
    void SaveNodeInfoSettings(CCalibrator& calibrator) override { unwrittenAtSave.push_back(calibrator.FileChanged()); }

    std::vector<bool> unwrittenAtSave;
};

TEST_F(CalibratorControl, SavingTheConfigurationStoresTheWindowSettingsBeforeTheFile) {
    CSettingsSaveLog windows;
    SCalibrationSpec added;
    added.Name = L"New source";
    // Leaves something to write; without a change FileChanged would be false in either order and
    // the test could not tell them apart.
    rig.calibrator->OnSourceAdded(added);
    rig.calibrator->OnSpecialFileSave();
    EXPECT_EQ(windows.unwrittenAtSave, std::vector<bool>{true}) << "the window first, then the file";
    EXPECT_FALSE(rig.calibrator->FileChanged());
    rig.calibrator->OnSpecialShutdown();
    EXPECT_EQ(windows.unwrittenAtSave.size(), 1u) << "the shutdown only writes the file";
}

// The tick renews the window before a run moves the selection on: the window shows the new
// signal from the next tick on.
TEST_F(CalibratorControl, TheWindowIsRenewedBeforeARunSelectsTheNextSignal) {
    CNodeInfoLog windows;
    rig.Generate(200);
    rig.calibrator->SelectSignal(kMic94);
    // Eleven blocks give at least one frame between two ticks, so that every tick has curves.
    unsigned next = 0;
    // Two ticks, with blocks 0 to 21, come before the run. Eleven blocks last 11 * 1024 / 51200 =
    // 0.22 s, which is 1100 samples at an analysis rate of 5000.
    for (; next < 22; next += 11) {
        rig.Feed(next, 11);
        windows.events.push_back("tick");
        rig.calibrator->OnRegularCallback();
    }
    // Mic 94 is shown while Mic 114 is to be measured, so the run has to move the selection from 1
    // to 2.
    ASSERT_TRUE(rig.calibrator->SelectForCalibration(kMic114, CCalibrator::modeFactor));
    rig.calibrator->StartCalibration(CCalibrator::modeFactor);
    // Ends when the selection has moved or when fewer than eleven blocks are left: counting on
    // from 22, the last round can start at block 187.
    for (; next + 11 <= 200 && rig.calibrator->SelectedSignal() != kMic114; next += 11) {
        rig.Feed(next, 11);
        windows.events.push_back("tick");
        rig.calibrator->OnRegularCallback();
    }
    auto const selected = std::find(windows.events.begin(), windows.events.end(), "select 2");
    ASSERT_NE(selected, windows.events.end());
    // A tick was logged before any move to signal 2, so there is an element in front of this one.
    // If the tick moved the selection before renewing the window, that element would be "tick".
    EXPECT_EQ(*(selected - 1), "update 1") << "the tick's update comes first";
    // One more round lets the window catch up: its next update reads signal 2.
    rig.Feed(next, 11);
    rig.calibrator->OnRegularCallback();
    EXPECT_EQ(windows.events.back(), "update 2");
}

TEST_F(CalibratorControl, OnlyTheReadingModesTakeTheConfiguredFileName) {
    CString const configured = rig.calibrator->CalibrationFile();
    // The configured name changes after the calibrator has taken the first one, so each Lookup
    // below has a difference to adopt or to leave alone.
    CSeaBase::ApplicationSea()->LookupSetFilename(L"CalibrationXMLFile", rig.folder.File("Other.xml"),
                                                  rig.folder.WidePath());
    for (int const mode : {0, 4, 7}) {
        rig.calibrator->Lookup(static_cast<lookup::mode>(mode));
        EXPECT_EQ(std::wstring(rig.calibrator->CalibrationFile()), std::wstring(configured)) << mode;
    }
    rig.calibrator->Lookup(lookup::readonly);
    EXPECT_EQ(std::wstring(FileIO::getFileName(rig.calibrator->CalibrationFile())), L"Other.xml");
}

TEST_F(CalibratorControl, StopWithoutARunChangesNothing) {
    // Nothing is running, so the stop must neither change the mode nor leave values waiting to be
    // applied.
    rig.calibrator->StopCalibration();
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeIdle);
    EXPECT_FALSE(rig.calibrator->HasAcceptedValues());
    rig.calibrator->StartCalibration(7);
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeIdle) << "no such mode";
}

}  // namespace

namespace {

using namespace mensor_test;

// "Project" 4 copies the file into the back-up's copy of the project folder when the back-up
// covers it; 9 brings it back, the present one kept as ".bak".
TEST(CalibratorProject, BackupAndRestoreThroughTheCommand) {
    // This test stands outside the fixture, so it writes the file and creates the calibrator
    // itself, in that order.
    CalibratorRig rig;
    rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
    rig.Create();
    seatest::TempFolder backup;
    ProjectBackupInfo info;
    // The x is a made-up file name that getFilePath cuts off again, leaving the project folder in
    // the form that function returns.
    info.srcTopDir = FileIO::getFilePath(rig.folder.WidePath() + L"\\x");
    info.dstBaseDir = backup.WidePath();
    // A back-up of another folder covers nothing.
    ProjectBackupInfo other = info;
    // The top folder is now the back-up folder, which does not hold the calibration file. The
    // command returns 0 here as well as after a copy, so the absence of the file is what tells the
    // two apart.
    other.srcTopDir = backup.WidePath();
    EXPECT_EQ(rig.calibrator->OnProject(4, &other, backup.WidePath(), nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(backup / "Calibration.xml"));
    EXPECT_EQ(rig.calibrator->OnProject(4, &info, backup.WidePath(), nullptr), 0);
    ASSERT_TRUE(std::filesystem::exists(backup / "Calibration.xml"));
    // Keeps the original content under another name, because the file itself is overwritten next.
    std::filesystem::copy_file(rig.folder / "Calibration.xml", rig.folder / "saved.xml");
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the restore.
    std::ofstream(rig.folder / "Calibration.xml", std::ios::trunc) << "changed";
    EXPECT_EQ(rig.calibrator->OnProject(9, &info, backup.WidePath(), nullptr), 0);
    // The overwritten text has moved to the .bak copy, and the file equals the saved original
    // again.
    EXPECT_EQ(seatest::ReadBytes(rig.folder.File("Calibration.xml.bak")), "changed");
    EXPECT_EQ(seatest::ReadBytes(rig.folder.File("Calibration.xml")), seatest::ReadBytes(rig.folder.File("saved.xml")));
}

}  // namespace

namespace {

// Hostile option lines in the application sea: one message each, the default taken, the
// calibrator works on.
TEST(CalibratorSettings, HostileOptionLinesGiveOneMessageAndTheDefault) {
    // The suffix is appended to Calibrator, the name under which the rig creates the calibrator.
    // 4294967295 is the largest 32-bit unsigned value; the amplitude is a fraction, so 5 is
    // refused as well as -1.
    struct Case {
        wchar_t const* suffix;
        wchar_t const* text;
        wchar_t const* message;
    } const cases[] = {
        {L"-SamplingRate", L"0", L"out of range"},  {L"-SamplingRate", L"4294967295", L"out of range"},
        {L"-MinimumAmpliude", L"nan", L"fraction"}, {L"-MinimumAmpliude", L"-1", L"fraction"},
        {L"-MinimumAmpliude", L"5", L"fraction"},   {L"-MinimumAmpliude", L"inf", L"fraction"},
        {L"-SpecView", L"3", L"spectral view"},     {L"-SpecView", L"-7", L"spectral view"},
    };
    for (Case const& c : cases) {
        CalibratorRig rig;
        rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
        // Set before Create, where the options are read, and after the rig exists, because the rig
        // brings the seas of this row. A line set for one row therefore does not act on the next.
        CSeaBase::ApplicationSea()->SetLine(CString(L"Calibrator") + c.suffix, c.text);
        rig.Create();
        EXPECT_EQ(rig.reports.Containing(c.message).size(), 1u) << c.suffix << " " << c.text;
        // The three settings are checked in each row: the bad one takes its default and the other
        // two are not disturbed.
        EXPECT_EQ(rig.calibrator->AnalysisRate(), 5000u) << c.suffix << " " << c.text;
        EXPECT_FLOAT_EQ(rig.calibrator->MinimumAmplitude(), 0.01f) << c.suffix << " " << c.text;
        EXPECT_EQ(rig.calibrator->SpecView(), 0) << c.suffix << " " << c.text;
        EXPECT_EQ(rig.calibrator->Sources().size(), 4u);
    }
}

}  // namespace

namespace {

// A hostile field of a source in the calibration file: one message naming it, the source kept
// for its signals, and no run selects a channel with it.
TEST(CalibratorSettings, HostileSourceFieldsGiveOneMessage) {
    // Each row damages one field. 1e39 lies above the float range of about 3.4e38, and 4000000000
    // above that of a signed 32-bit integer.
    struct Case {
        char const* element;
        char const* text;
    } const cases[] = {{"Amplitude", "nan"},          {"Amplitude", "-3"},
                       {"Amplitude", "1e39"},         {"Amplitude", "0"},
                       {"AmplitudeStability", "inf"}, {"AmplitudeStability", "150"},
                       {"FrequencyStability", "-1"},  {"MinimumAmplitude", "nan"},
                       {"MaximumDistortion", "1000"}, {"CalibratorFrequency", "-5"},
                       {"MaximumDeviation", "nan"},   {"MinimumSNR", "-inf"},
                       {"Averaging", "4000000000"}};
    for (Case const& c : cases) {
        CalibratorRig rig;
        // The file is written whole, then patched as text, and read only by Create further down.
        rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
        std::string const path = (rig.folder / "Calibration.xml").string();
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // The first source is "Pistonphone 94", the source of "Mic 94".
        size_t const start = text.find(std::string("<") + c.element + ">");
        // The brackets belong to the search text, so Amplitude does not match inside
        // AmplitudeStability or MinimumAmplitude. Searching from the opening tag on finds the end
        // of the same element.
        size_t const end = text.find(std::string("</") + c.element + ">", start);
        ASSERT_NE(start, std::string::npos) << c.element;
        // Skips the tag name and its two brackets: for Amplitude that is 9 + 2 = 11 characters.
        size_t const value = start + std::strlen(c.element) + 2;
        text.replace(value, end - value, c.text);
        std::ofstream(path, std::ios::binary) << text;
        rig.Create();
        // Widens the name character by character, which is enough for the ASCII names in the
        // table.
        std::wstring const field(c.element, c.element + std::strlen(c.element));
        EXPECT_EQ(rig.reports.Containing((L"unusable " + field).c_str()).size(), 1u) << c.element << " " << c.text;
        EXPECT_EQ(rig.calibrator->Sources().size(), 4u);
        EXPECT_EQ(rig.calibrator->Records().at(kMic94).sourceName, L"Pistonphone 94") << "kept for its signal";
        // The damaged source is refused for a factor run and for an offset run alike, while Mic
        // 114, whose source was not touched, can still be selected.
        EXPECT_FALSE(rig.calibrator->SelectForCalibration(kMic94, CCalibrator::modeFactor)) << c.element;
        EXPECT_FALSE(rig.calibrator->SelectForCalibration(kMic94, CCalibrator::modeZero)) << c.element;
        EXPECT_TRUE(rig.calibrator->SelectForCalibration(kMic114, CCalibrator::modeFactor)) << c.element;
    }
}

}  // namespace
