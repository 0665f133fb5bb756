// The calibrator on numpy's calibrator signals: factor runs of microphones and an accelerometer,
// zero-offset and DC runs, applying, and hostile blocks.

#include "CalibratorTestSupport.h"
#include "MensorTestSupport.h"

#include "calibration/CalibrationSea.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "filters/FilterCollection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

using namespace mensor_test;

class CalibratorRun : public ::testing::Test {
protected:
    void SetUp() override {
        rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
        figures = rig.Generate(400);
        ASSERT_EQ(figures.size(), 4u);
        rig.Create();
        // The first block sets the layout, the tick fetches the channels from the source.
        rig.Feed(0, 1);
        rig.calibrator->OnRegularCallback();
    }

    SSignalInfo Record(int id) { return rig.calibrator->Records().at(id); }

    CalibratorRig rig;
    std::vector<std::pair<double, double>> figures;
};

TEST_F(CalibratorRun, TheNewFiguresAreTheRecordsAtTheCompletion) {
    ASSERT_TRUE(rig.calibrator->SelectForCalibration(kMic94, CCalibrator::modeFactor));
    rig.calibrator->StartCalibration(CCalibrator::modeFactor);
    SSignalInfo before = Record(kMic94);
    bool completed = false;
    for (unsigned i = 1; i < 399 && !completed; ++i) {
        before = Record(kMic94);
        rig.Feed(i, 1);
        completed = rig.calibrator->Records().at(kMic94).HasNewValue();
        rig.calibrator->OnRegularCallback();
    }
    ASSERT_TRUE(completed);
    SSignalInfo const done = Record(kMic94);
    // The figures the record held when the block completed it, not the channel's averages.
    EXPECT_EQ(done.newValues.amplitude, before.amplitude);
    EXPECT_EQ(done.newValues.narrowBandAmplitude, before.narrowBandAmplitude);
    EXPECT_EQ(done.newValues.noiseAmplitude, before.noiseAmplitude);
    EXPECT_EQ(done.newValues.signalFrequency, before.signalFrequency);
    EXPECT_EQ(done.newValues.distortion, before.distortion);
    EXPECT_EQ(done.newValues.offset, before.dcOffset);
    EXPECT_GT(done.newValues.amplitude, 0.0f);
}

TEST_F(CalibratorRun, RestartAppliesTheFileAndPublishes) {
    CQtParamInstance params;
    EXPECT_FLOAT_EQ(params.AppSignalProperty().find(QIdx1(kMic114))->second.CalibrationFactor, 0.025f);
    CString key;
    key.Format(L"%s%d", mcCalibInfo4WavePlayer, kMic114);
    EXPECT_FLOAT_EQ(CSeaBase::MessagesSea()->LookupGetFloat(key, 0, 0.0f), 0.025f);
    EXPECT_TRUE(CSeaBase::MessagesSea()->LookupGetBool(mcCalibrationOK, 0, false));
    EXPECT_EQ(Record(kMic94).result, crSource);
    EXPECT_EQ(rig.calibrator->Sources().size(), 4u);
}

TEST_F(CalibratorRun, FactorRunGivesTheSensitivities) {
    for (int id : {kMic94, kMic114, kAcc})
        EXPECT_TRUE(rig.calibrator->SelectForCalibration(id, CCalibrator::modeFactor)) << id;
    EXPECT_FALSE(rig.calibrator->SelectForCalibration(kDc, CCalibrator::modeFactor));
    rig.calibrator->StartCalibration(CCalibrator::modeFactor);
    ASSERT_TRUE(rig.RunUntilStopped(1, 399)) << "the run ends by itself";
    SSignalInfo const mic94 = Record(kMic94);
    SSignalInfo const mic114 = Record(kMic114);
    SSignalInfo const acc = Record(kAcc);
    // The downsampling prototype is flat to 0.2 dB in its pass band, which shows in the
    // factors (1 kHz at 5000 samples/s lies at 0.2 of the rate); both levels of one microphone
    // agree far closer.
    EXPECT_NEAR(mic94.newValues.factor, 0.05f, 0.05f * 0.025f);
    EXPECT_NEAR(mic114.newValues.factor, 0.05f, 0.05f * 0.025f);
    EXPECT_NEAR(mic114.newValues.factor, mic94.newValues.factor, 0.05f * 1e-4f);
    EXPECT_NEAR(acc.newValues.factor, 0.1f, 0.1f * 0.01f);
    // Equal to the old factor: within the deviation; twice the old one is 6 dB > 3 dB.
    EXPECT_EQ(mic94.result, crWithin);
    EXPECT_EQ(mic114.result, crBeyond);
    EXPECT_EQ(acc.result, crWithin);
    EXPECT_TRUE(mic94.markedForApplying);
    EXPECT_FALSE(mic114.markedForApplying);
    EXPECT_EQ(Record(kDc).result, crSource);
    // 3 % at 2 kHz, lowered by the prototype's roll-off there and taken at the peak line only.
    EXPECT_GT(mic94.newValues.distortion, 1.5f);
    EXPECT_LT(mic94.newValues.distortion, 3.1f);
    EXPECT_GT(rig.calibrator->FramesAnalysed(), 10u);
}

TEST_F(CalibratorRun, ZeroRunGivesTheMean) {
    for (int id : {kMic94, kMic114, kAcc, kDc})
        EXPECT_TRUE(rig.calibrator->SelectForCalibration(id, CCalibrator::modeZero)) << id;
    rig.calibrator->StartCalibration(CCalibrator::modeZero);
    ASSERT_TRUE(rig.RunUntilStopped(1, 399));
    int const ids[] = {kMic94, kMic114, kAcc, kDc};
    for (unsigned c = 0; c < 4; ++c) {
        SSignalInfo const r = Record(ids[c]);
        // Against an old offset of 0 the change has no finite size: beyond the deviation.
        EXPECT_EQ(r.result, crBeyond) << c;
        // Frames of 159.2 Hz hold no whole number of periods: their means scatter more.
        double const tolerance = ids[c] == kAcc ? 3e-3 : 2e-4;
        EXPECT_NEAR(r.newValues.offset, figures[c].first, tolerance + 1e-4 * std::fabs(figures[c].first)) << c;
    }
}

TEST_F(CalibratorRun, DcFactorRunAndApply) {
    EXPECT_TRUE(rig.calibrator->SelectForCalibration(kDc, CCalibrator::modeDcFactor));
    rig.calibrator->StartCalibration(CCalibrator::modeDcFactor);
    ASSERT_TRUE(rig.RunUntilStopped(1, 399));
    SSignalInfo const dc = Record(kDc);
    EXPECT_NEAR(dc.newValues.factor, figures[3].first / 2.5, 1e-4);
    ASSERT_EQ(dc.result, crWithin);
    EXPECT_TRUE(rig.calibrator->HasAcceptedValues());

    rig.calibrator->ApplyCalibration();
    CQtParamInstance params;
    EXPECT_NEAR(params.AppSignalProperty().find(QIdx1(kDc))->second.CalibrationFactor, figures[3].first / 2.5, 1e-4);
    CString key;
    key.Format(L"%s%d", mcCalibInfo4WavePlayer, kDc);
    EXPECT_NEAR(CSeaBase::MessagesSea()->LookupGetFloat(key, 0, 0.0f), figures[3].first / 2.5, 1e-4);
    EXPECT_EQ(rig.source.scalingUpdates, 1);
    EXPECT_EQ(Record(kDc).result, crSource);
    EXPECT_FALSE(rig.calibrator->HasAcceptedValues());
    // Written at once: a crash after applying keeps the values.
    EXPECT_FALSE(rig.calibrator->FileChanged());
    CCalibrationSea file;
    ASSERT_TRUE(file.read(rig.folder.File("Calibration.xml")));
    SSignalInfo read;
    ASSERT_TRUE(read.ReadCalibration(file, kDc, L"Ref DC"));
    EXPECT_NEAR(read.factor, figures[3].first / 2.5, 1e-4);
    EXPECT_FALSE(read.date.IsEmpty());
    // The protocol copy next to the style sheet.
    size_t copies = 0;
    for (auto const& entry : std::filesystem::directory_iterator(rig.folder / "Calibration"))
        copies += entry.path().filename().string().rfind("Calibration_", 0) == 0;
    EXPECT_EQ(copies, 1u);
}

// A remote factor run with a source of another unit gives no factor, ends, and stages nothing
// (dividing by the missing level would stage an infinite factor).
// The new factor relates the level to the source's amplitude in the unit of the block's channel:
// a microphone channel in mPa gets a thousandth of its factor in Pa.
TEST_F(CalibratorRun, FactorsAreInTheUnitOfTheBlocksChannel) {
    rig.signalUnits[kMic94 - 1] = L"mPa";
    rig.block.reset();
    rig.Feed(1, 1);
    rig.calibrator->OnRegularCallback();
    ASSERT_TRUE(rig.calibrator->SelectForCalibration(kMic94, CCalibrator::modeFactor));
    rig.calibrator->StartCalibration(CCalibrator::modeFactor);
    ASSERT_TRUE(rig.RunUntilStopped(2, 398));
    SSignalInfo const mic94 = Record(kMic94);
    ASSERT_TRUE(mic94.HasNewValue());
    EXPECT_NEAR(mic94.newValues.factor, 0.05e-3f, 0.05e-3f * 0.025f);
}

TEST_F(CalibratorRun, SourceOfAnotherUnitGivesNoFactor) {
    SCalibrationSpec volts;
    volts.Name = L"Shaker";
    volts.Unit.set(L"V");
    volts.Amplitude = 1;
    volts.CalibratorFrequency = 159.2f;
    rig.calibrator->OnSourceChanged(volts);
    ASSERT_TRUE(rig.calibrator->ControlCalibration(kAcc, 1));
    EXPECT_TRUE(rig.RunUntilStopped(1, 399)) << "the run ends";
    SSignalInfo const acc = Record(kAcc);
    EXPECT_FALSE(acc.HasNewValue());
    EXPECT_EQ(acc.factor, 0.1f);
    CQtParamInstance params;
    EXPECT_EQ(params.AppSignalProperty().find(QIdx1(kAcc))->second.CalibrationFactor, 0.1f);
    EXPECT_EQ(rig.reports.Containing(L"gives no level in the unit of signal 'Acc'").size(), 1u);
}

// Scales and coefficients from the box that are no numbers are not taken: the figures stay
// finite and nothing NaN is learned.
// The definition file of the raw-data filtering with a group "Half": one file filter whose analog
// prototype has equal numerator and denominator, so it is flat at a gain of 0.5; the application
// sea names the file.
CResourceSea& UseHalfGainFilters(seatest::TempFolder const& folder) {
    std::ofstream(folder / "half.adt") << "Analog prototype: flat, gain 0.5\n DATA\n1 0.5\n1000 1 1.414 1 1 1.414 1\n";
    std::ofstream(folder / "filters.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Filter><Items><Filter><Name>Half</Name>"
           "<Active>1</Active><Family>File</Family><Type>Lowpass</Type><Sections>1</Sections><OrderSource>-"
           "</OrderSource><Limit>1e-05</Limit><File>half.adt</File></Filter></Items><Groups><GroupDef><Name>Half"
           "</Name><Filters><Filter><Name>Half</Name><Active>1</Active></Filter></Filters></GroupDef></Groups>"
           "<Version>1</Version></Filter>\n";
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    sea.LookupSetString(Filter::filtergroupdef_name, L"filters.xml", 0);
    return sea;
}

// The "IIRFilter" assignments: an enabled line filters its signal's channel with the group, a
// disabled one does not (and gets its id field), a group the definition file lacks disables its
// line. The filtered microphone's factor comes out at half of the same microphone's unfiltered.
TEST(CalibratorFilters, AssignedGroupsFilterTheirChannels) {
    CalibratorRig rig;
    rig.WriteCalibrationFile(0.05f, 0.05f, 0.1f);
    CResourceSea& sea = UseHalfGainFilters(rig.folder);
    sea.AddListLine(Filter::filterlist_name, L"\"Mic 94\" 1 Half 1");
    sea.AddListLine(Filter::filterlist_name, L"\"Mic 114\" 0 Half");
    sea.AddListLine(Filter::filterlist_name, L"Acc 1 Missing -1");
    rig.Generate(400);
    rig.Create();
    rig.Feed(0, 1);
    rig.calibrator->OnRegularCallback();

    EXPECT_EQ(rig.calibrator->Records().at(kMic94).filterGroup, CString(L"Half"));
    EXPECT_TRUE(rig.calibrator->Records().at(kMic114).filterGroup.IsEmpty());
    EXPECT_TRUE(rig.calibrator->Records().at(kAcc).filterGroup.IsEmpty());
    std::vector<std::wstring> lines;
    CResourceList list(&sea, Filter::filterlist_name);
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        lines.push_back(std::wstring(line->GetStringFb(0, L"").GetString()) + L"|" +
                        std::to_wstring(line->GetBoolFb(1, true)) + L"|" + line->GetStringFb(2, L"").GetString() +
                        L"|" + std::to_wstring(line->GetIntFb(3, -2)));
    }
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"Mic 94|1|Half|1", L"Mic 114|0|Half|-1", L"Acc|0|Missing|-1"}));

    for (int id : {kMic94, kMic114})
        EXPECT_TRUE(rig.calibrator->SelectForCalibration(id, CCalibrator::modeFactor)) << id;
    rig.calibrator->StartCalibration(CCalibrator::modeFactor);
    ASSERT_TRUE(rig.RunUntilStopped(1, 399));
    EXPECT_TRUE(rig.calibrator->ChannelFiltered(0));
    EXPECT_FALSE(rig.calibrator->ChannelFiltered(1));
    float const filtered = rig.calibrator->Records().at(kMic94).newValues.factor;
    float const plain = rig.calibrator->Records().at(kMic114).newValues.factor;
    EXPECT_NEAR(filtered, 0.5f * plain, 0.5f * plain * 1e-3f);
}

// A new block layout keeps the scale and the filter of a signal that the box system's table no
// longer lists; a signal it lists takes the table's scale again.
TEST(CalibratorFilters, ANewLayoutKeepsTheConversionOfASignalTheTableLacks) {
    CalibratorRig rig;
    rig.WriteCalibrationFile(0.05f, 0.05f, 0.1f);
    CResourceSea& sea = UseHalfGainFilters(rig.folder);
    sea.AddListLine(Filter::filterlist_name, L"\"Mic 94\" 1 Half 1");
    rig.source.channels.channels[kMic94] = {CString(L"Box channel"), 0.2f, false};
    rig.Generate(40);
    rig.Create();
    rig.calibrator->SetWindowsOpen(true);
    auto feed = [&rig](unsigned from, unsigned to) {
        for (unsigned i = from; i < to; ++i) {
            rig.Feed(i, 1);
            rig.calibrator->OnRegularCallback();
        }
    };
    feed(0, 20);
    ASSERT_TRUE(rig.calibrator->ChannelFiltered(0));
    ASSERT_FLOAT_EQ(rig.calibrator->Records().at(kMic94).scale, 0.2f);
    rig.source.channels.channels.erase(kMic94);
    rig.source.channels.channels[kMic114] = {CString(L"Box channel"), 0.4f, false};
    rig.block.reset();
    feed(20, 40);
    EXPECT_TRUE(rig.calibrator->ChannelFiltered(0));
    EXPECT_FLOAT_EQ(rig.calibrator->Records().at(kMic94).scale, 0.2f);
    EXPECT_FLOAT_EQ(rig.calibrator->Records().at(kMic114).scale, 0.4f);
}

TEST(CalibratorSource, UnusableScalesAreNotTaken) {
    CalibratorRig rig;
    rig.WriteCalibrationFile(0.05f, 0.05f, 0.1f);
    rig.Generate(200);
    float const nan = std::numeric_limits<float>::quiet_NaN();
    rig.source.channels.channels[kMic94] = {CString(L"Box channel"), nan, true};
    rig.source.channels.channels[kMic114] = {CString(L"Box channel"), -0.1f, false};
    rig.source.channels.highPassCoefficient = std::numeric_limits<float>::infinity();
    rig.Create();
    rig.Feed(0, 1);
    rig.calibrator->OnRegularCallback();
    for (int id : {kMic94, kMic114})
        EXPECT_TRUE(rig.calibrator->SelectForCalibration(id, CCalibrator::modeZero));
    rig.calibrator->StartCalibration(CCalibrator::modeZero);
    ASSERT_TRUE(rig.RunUntilStopped(1, 199));
    for (int id : {kMic94, kMic114}) {
        SSignalInfo const r = rig.calibrator->Records().at(id);
        EXPECT_TRUE(std::isfinite(r.newValues.offset)) << id;
        EXPECT_TRUE(std::isfinite(r.offset)) << id;
        EXPECT_TRUE(r.HasNewValue()) << id;
    }
}

TEST_F(CalibratorRun, HostileBlocksGiveOneMessage) {
    rig.calibrator->StartCalibration(CCalibrator::modeZero);
    // No samples.
    rig.samples = 0;
    rig.block.reset();
    rig.Load(0);
    rig.calibrator->OnCalibrationBlock(rig.block.get());
    rig.calibrator->OnCalibrationBlock(rig.block.get());
    EXPECT_EQ(rig.reports.Containing(L"cannot be analysed").size(), 1u);
    // 33 channels: the first 32 are analysed, one message.
    rig.samples = 1024;
    rig.channelCount = 33;
    rig.words.assign(static_cast<size_t>(1024) * 33 * 20, 0x7fffffff);
    rig.block.reset();
    for (unsigned i = 0; i < 20; ++i) {
        rig.Load(i);
        rig.calibrator->OnCalibrationBlock(rig.block.get());
        rig.calibrator->OnRegularCallback();
    }
    EXPECT_EQ(rig.reports.Containing(L"only the first 32").size(), 1u);
    // A changed shape under the same id is a new layout, not a read past the block.
    rig.block->description().YDims(2);
    rig.block->reshape_array();
    rig.calibrator->OnCalibrationBlock(rig.block.get());
    rig.block->description().X(0).size(17);
    rig.block->reshape_array();
    unsigned long long const frames = rig.calibrator->FramesAnalysed();
    rig.calibrator->OnCalibrationBlock(rig.block.get());
    EXPECT_EQ(rig.calibrator->FramesAnalysed(), frames);
    // Each new layout stopped the run.
    rig.calibrator->OnRegularCallback();
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeIdle);
}

}  // namespace

namespace {

using namespace mensor_test;

// The box thread's part from a worker, as the demultiplexer calls it, while the main thread
// ticks and reads the records.
TEST_F(CalibratorRun, BlocksFromAWorkerThread) {
    EXPECT_TRUE(rig.calibrator->SelectForCalibration(kMic94, CCalibrator::modeFactor));
    rig.calibrator->StartCalibration(CCalibrator::modeFactor);
    std::atomic<bool> done{false};
    rig.Load(0);
    // The signal table is filled by the main thread's tick: before the box thread's first block,
    // as on a bench, or a worker that runs ahead finds no channels to measure.
    rig.calibrator->OnRegularCallback();
    std::thread box([&] {
        size_t const size = static_cast<size_t>(rig.samples) * rig.channelCount;
        for (unsigned i = 1; i < 400; ++i) {
            std::memcpy(rig.block->begin(), rig.words.data() + i * size, size * 4);
            rig.calibrator->OnCalibrationBlock(rig.block.get());
        }
        done = true;
    });
    while (!done.load()) {
        rig.calibrator->OnRegularCallback();
        (void)rig.calibrator->Records();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    box.join();
    rig.calibrator->OnRegularCallback();
    EXPECT_EQ(rig.calibrator->Mode(), CCalibrator::modeIdle);
    EXPECT_NEAR(rig.calibrator->Records().at(kMic94).newValues.factor, 0.05f, 0.05f * 0.025f);
}

}  // namespace
