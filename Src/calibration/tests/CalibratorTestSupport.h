#pragma once
// A calibrator under a fake signal source in fresh seas, over a parameter lake with four
// calibratable signals, fed with blocks of a numpy script.

#include "calibration/Calibrator.h"

#include "module-framework/LifeCycleClient.h"

#include "Sibrant/Signal.h"

#include "SeaTestSupport.h"

#include <memory>
#include <vector>

namespace mensor_test {

// The demultiplexer's side: the channels with their scale 0.1 (full scale 10 V).
class FakeSource : public CSpecialModeClient, public CCalibratorSignalSource {
public:
    ~FakeSource() override;
    Channels CalibrationChannels() const override;
    bool UpdateChannelScaling() override;

    Channels channels;
    int scalingUpdates = 0;
};

constexpr int kMic94 = 1, kMic114 = 2, kAcc = 3, kDc = 4;

class CalibratorRig {
public:
    // Signals 5 and above are further microphones.
    explicit CalibratorRig(int signals = 32);
    ~CalibratorRig();

    // The sources and the signals' old factors in the calibration file.
    void WriteCalibrationFile(float mic94Factor, float mic114Factor, float accFactor);
    void Create();
    // `count` blocks of the script's signals (n samples each) into the calibrator; their means
    // and deviations per channel (numpy).
    std::vector<std::pair<double, double>> Generate(unsigned blocks, unsigned n = 1024);
    // The words re-laid for that many channels, each column repeating one of the script's.
    void Widen(unsigned channels);
    // A calibrator fed with blocks of all 32 channels, every signal in a factor run.
    void StartWideFactorRun(unsigned blocks);
    void Feed(unsigned from, unsigned count);
    // Feeds blocks, ticking between them, until the run stops or the blocks run out.
    bool RunUntilStopped(unsigned from, unsigned count);
    // A block of the script's layout, with an id of its own.
    CTypedSignal<uint32_t> MakeBlock() const;
    void Load(unsigned index);

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    std::unique_ptr<seatest::ScopedProjectFolder> project;
    seatest::ReportRecorder reports;
    FakeSource source;
    std::unique_ptr<CCalibrator> calibrator;
    std::vector<int32_t> words;
    std::unique_ptr<CTypedSignal<uint32_t>> block;
    unsigned samples = 1024;
    unsigned channelCount = 4;
    unsigned layoutId = 0;
    // The blocks' units: the time axis and the first signals' (further signals in Pa).
    CString timeUnit{L"s"};
    std::vector<CString> signalUnits{L"Pa", L"Pa", L"m/s\u00b2", L"V"};
};

}  // namespace mensor_test
