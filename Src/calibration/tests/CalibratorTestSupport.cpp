/*
 * Surrounds a CCalibrator with what it needs to run in a test: a parameter lake, a calibration
 * file, a signal source and sample blocks. The rig's constructor prepares the lake, the parameter
 * tables and the configured paths; the calibration file is written next, and Create then reads it.
 * Generate fills the words, Load copies one block's share of them into a single reused block, and
 * Feed or RunUntilStopped hands that block to the calibrator. The block takes its shape from
 * samples, channelCount and the units when it is built, so it has to be reset after any of these
 * change.
 */
#include "CalibratorTestSupport.h"

#include "MensorTestSupport.h"

#include "calibration/CalibrationSea.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceSea.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace mensor_test {

FakeSource::~FakeSource() = default;

// Returned by value: a test may change the channels later, and the calibrator sees it when it asks
// again.
CCalibratorSignalSource::Channels FakeSource::CalibrationChannels() const { return channels; }

bool FakeSource::UpdateChannelScaling() {
    ++scalingUpdates;
    return true;
}

namespace {

// The lake of the parameter tests with four signals of their own.
std::string Lake(int signals) {
    std::string text = platform::testing::ReadBytes(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake"));
    // Replaces a table's content up to its closing mark, which stays in the text. The body has to
    // end with a line break of its own, since none is added.
    auto replace = [&text](std::string const& table, std::string const& body) {
        size_t const start = text.find("<" + table + ">: {");
        size_t const end = text.find("}\t; <" + table + ">");
        EXPECT_NE(start, std::string::npos);
        EXPECT_NE(end, std::string::npos);
        text.replace(start, end - start, "<" + table + ">: {\n" + body);
    };
    // The type names no calibration file of its own: the configured one holds.
    size_t const own = text.find("<QCalib><FCalibFileName>");
    // The line is removed together with its line break, hence the + 1.
    if (own != std::string::npos)
        text.erase(own, text.find('\n', own) - own + 1);
    // Signals 5 to 32 are further microphones, for blocks of all 32 channels.
    std::string names = "\t1 \"Mic 94\"\n\t2 \"Mic 114\"\n\t3 Acc\n\t4 \"Ref DC\"\n";
    std::string properties = "\t1 0 Pa 2e-05 -1 0\n\t2 0 Pa 2e-05 -1 0\n\t3 0 m/s² 1e-06 -1 0\n\t4 0 V 1 -1 0\n";
    // Signals 1 to 4 are present whatever the count, so it has to be at least 4 for the table size
    // to match it.
    for (int id = 5; id <= signals; ++id) {
        names += "\t" + std::to_string(id) + " \"Mic " + std::to_string(id) + "\"\n";
        properties += "\t" + std::to_string(id) + " 0 Pa 2e-05 -1 0\n";
    }
    replace("TApplicationSignal", names);
    replace("TAppSignalProperty", properties);
    return text;
}

}  // namespace

CalibratorRig::CalibratorRig(int signals) {
    project = std::make_unique<seatest::ScopedProjectFolder>(folder.WidePath());
    // The temporary stream closes with this statement, so the file is complete when the lake reads
    // it.
    std::ofstream(folder / "type.lake", std::ios::binary) << Lake(signals);
    // The lake is shared by the whole process, and entries of an earlier test must not mix with
    // this type.
    CParameterLake::Lake().clear();
    EXPECT_TRUE(CParameterLake::Lake().read(folder.File("type.lake")));
    CQtParamInstance params;
    EXPECT_TRUE(params.ReadTablesFromCandidateLake());
    EXPECT_EQ(params.AppSignalProperty().size(), static_cast<size_t>(signals));
    CSeaBase::ApplicationSea()->LookupSetFilename(L"CalibrationXMLFile", folder.File("Calibration.xml"),
                                                  folder.WidePath());
    CSeaBase::ApplicationSea()->LookupSetString(L"CalibrationXLSFile", folder.File("Calibration") + L"\\Report.xsl");
    for (int id = 1; id <= signals; ++id)
        source.channels.channels[id] = {CString(L"Box channel"), 0.1f, false};
    source.Create(L"Demux", nullptr);
}

CalibratorRig::~CalibratorRig() {
    // Members are destroyed after this body, so without the reset the calibrator would still exist
    // while the parameter tables and the lake are emptied.
    calibrator.reset();
    CQtParamInstance params;
    params.AppSignalProperty().clear();
    CParameterLake::Lake().clear();
}

void CalibratorRig::WriteCalibrationFile(float mic94Factor, float mic114Factor, float accFactor) {
    CCalibrationSea doc;
    SCalibrationSpec s;
    s.Name = L"Pistonphone 94";
    s.Unit.set(L"Pa");
    s.Amplitude = 1.0024f;
    s.CalibratorFrequency = 1000;
    s.Write(doc);
    // The same spec is written again, and what is not set anew carries over: this source keeps Pa
    // and 1000 Hz. The amplitudes are sound pressures: 20 log10(1.0024 / 2e-5) = 94 dB, and ten
    // times as much gives 114 dB.
    s.Name = L"Pistonphone 114";
    s.Amplitude = 10.024f;
    s.Write(doc);
    s.Name = L"Shaker";
    s.Unit.set(L"m/s²");
    s.Amplitude = 10;
    s.CalibratorFrequency = 159.2f;
    s.Write(doc);
    SCalibrationSpec dc;
    dc.Name = L"DC 2.5";
    dc.IsDCSource = true;
    // Comes before the unit and the amplitude, so that the defaults cannot overwrite them.
    dc.ApplyDCDefaults();
    dc.Unit.set(L"V");
    dc.Amplitude = 2.5f;
    dc.Write(doc);
    auto entry = [&doc](int id, wchar_t const* name, wchar_t const* source, float factor) {
        SSignalInfo r;
        r.id = id;
        r.signalName = name;
        // The index is the same in the four entries; the name on the next line is what tells their
        // sources apart.
        r.sourceIndex = 0;
        r.sourceName = source;
        r.factor = factor;
        r.WriteCalibration(doc);
    };
    entry(kMic94, L"Mic 94", L"Pistonphone 94", mic94Factor);
    entry(kMic114, L"Mic 114", L"Pistonphone 114", mic114Factor);
    entry(kAcc, L"Acc", L"Shaker", accFactor);
    entry(kDc, L"Ref DC", L"DC 2.5", 1.0f);
    ASSERT_TRUE(doc.write(folder.File("Calibration.xml")));
}

void CalibratorRig::Create() {
    calibrator = std::make_unique<CCalibrator>();
    calibrator->Create(L"Calibrator", &source);
    // Reads the calibration file and fills the records; calling it again later acts as a restart.
    calibrator->OnInsertCandidate(0, nullptr, nullptr, nullptr);
}

std::vector<std::pair<double, double>> CalibratorRig::Generate(unsigned blocks, unsigned n) {
    samples = n;
    std::string const out = RunReference("calibrator_signals.py",
                                         {(folder / "blocks.i32").string(), std::to_string(blocks), std::to_string(n)});
    std::istringstream lines(out);
    std::vector<std::pair<double, double>> figures;
    double mean = 0, deviation = 0;
    while (lines >> mean >> deviation)
        figures.emplace_back(mean, deviation);
    std::string const bytes = platform::testing::ReadBytes(folder / "blocks.i32");
    words.resize(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    // Counts with the present channelCount, so Generate belongs before Widen. For example, 400
    // blocks of 1024 samples in 4 channels are 1638400 words.
    EXPECT_EQ(words.size(), static_cast<size_t>(blocks) * n * channelCount);
    return figures;
}

void CalibratorRig::StartWideFactorRun(unsigned blocks) {
    WriteCalibrationFile(0.05f, 0.05f, 0.1f);
    Generate(blocks);
    Widen(32);
    Create();
    // The first block sets the layout and the tick fetches the channels from the source, both
    // before signals are selected.
    Feed(0, 1);
    calibrator->OnRegularCallback();
    for (int id = 1; id <= 32; ++id)
        calibrator->SelectForCalibration(id, CCalibrator::modeFactor);
    calibrator->StartCalibration(CCalibrator::modeFactor);
}

void CalibratorRig::Widen(unsigned channels) {
    // Uses the old channel count, which is replaced only after the copy. Going from 4 to 32
    // channels, channel index 5 repeats column 5 % 4 = 1.
    size_t const rows = words.size() / channelCount;
    std::vector<int32_t> wide(rows * channels);
    for (size_t r = 0; r < rows; ++r)
        for (unsigned c = 0; c < channels; ++c)
            wide[r * channels + c] = words[r * channelCount + c % channelCount];
    words = std::move(wide);
    channelCount = channels;
    block.reset();
}

CTypedSignal<uint32_t> CalibratorRig::MakeBlock() const {
    CDescription description;
    description.XDims(1);
    description.X(0).size(static_cast<int>(samples));
    description.X(0).delta(1.0f / 51200.0f);
    description.X(0).unit().set(timeUnit);
    description.YDims(channelCount);
    // A description has 32 channel slots; a count above that describes only those. Four
    // channels carry the script's four signals; more have signals of their own.
    for (unsigned c = 0; c < std::min(channelCount, 32u); ++c) {
        description.Y(c).kind(2);
        unsigned const signal = channelCount == 4 ? c % 4 : c;
        // Signal ids start at 1, so channel index 0 carries signal 1.
        description.Y(c).AppSigId(static_cast<int>(signal) + 1);
        description.Y(c).unit().set(signal < signalUnits.size() ? signalUnits[signal] : CString(L"Pa"));
    }
    CTypedSignal<uint32_t> made(description);
    made.reshape_array();
    made.touch();
    return made;
}

void CalibratorRig::Load(unsigned index) {
    if (!block)
        block = std::make_unique<CTypedSignal<uint32_t>>(MakeBlock());
    size_t const size = static_cast<size_t>(samples) * channelCount;
    // Beyond the end of the words the block keeps its earlier content. With 4 channels of 1024
    // samples, block 2 starts at word 8192.
    if (size > 0 && words.size() >= (index + 1) * size)
        std::memcpy(block->begin(), words.data() + index * size, size * 4);
}

void CalibratorRig::Feed(unsigned from, unsigned count) {
    for (unsigned i = from; i < from + count; ++i) {
        Load(i);
        calibrator->OnCalibrationBlock(block.get());
    }
}

bool CalibratorRig::RunUntilStopped(unsigned from, unsigned count) {
    size_t const size = static_cast<size_t>(samples) * channelCount;
    // Stops at the last complete block, so that old content is not fed again as if it were new.
    for (unsigned i = from; i < from + count && (i + 1) * size <= words.size(); ++i) {
        Load(i);
        calibrator->OnCalibrationBlock(block.get());
        calibrator->OnRegularCallback();
        // Idle is also the mode when no run was started; the result is then true after the first
        // block.
        if (calibrator->Mode() == CCalibrator::modeIdle)
            return true;
    }
    return false;
}

}  // namespace mensor_test
