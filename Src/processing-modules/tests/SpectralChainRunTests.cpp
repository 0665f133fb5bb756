// End to end: raw channel trains from a scripted source on the worker thread head run through
// the raw filter, the FFT and the band transform to the measuring station, and the evaluation
// sequencer gives the verdict. A 1 kHz tone 3 dB under its band limit is good; the same tone
// 6 dB louder is bad with the limit's error code. A strong 8 kHz tone rides along that only the
// raw filter's low pass keeps under the limit.

#include "ScriptedRunFixture.h"
#include "TessilTestSupport.h"

#include "processing-modules/FilterHub.h"

#include "module-framework/ModuleMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Stands for the resampling library between the raw filter and the FFT: the first channel of a
// raw train becomes the float signal of its quantity (test step 3, channel 1, location 5,
// sensor 1) with fixed-rate resampling information; everything else passes.
class CChainDemux : public CRailwayStation {
    DECLARE_DYNCREATE(CChainDemux)
public:
    CChainDemux() : CRailwayStation(true, [this](CTrain const& train) { OnTrain(train); }) {}

private:
    void OnTrain(CTrain const& train) {
        CTypedSignal<uint32_t> scratch;
        CTrain::SWagon const* cursor = train.begin();
        CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id(), cursor);
        CTypedSignal<uint32_t> const* raw =
            wagon != train.end() ? CWagonBuffer<CTypedSignal<uint32_t>>::Get(wagon, scratch) : nullptr;
        CTrain copy(train);
        if (raw != nullptr) {
            copy.uncouple_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id());
            CDescription description;
            description.XDims(1);
            description.YDims(1);
            description.X(0) = raw->description().X(0);
            description.Y(0).unit() = CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0);
            description.Y(0).AppSigId(raw->description().Y(0).AppSigId());
            m_signal = CSignalieee32(description);
            m_signal.reshape_array();
            unsigned const channels = raw->description().YDims();
            for (size_t i = 0; i < m_signal.samples(); ++i)
                std::memcpy(m_signal.begin() + i, raw->begin() + i * channels, 4);
            m_signal.clavis().Mode(3);
            m_signal.clavis().Channel(1);
            m_signal.clavis().Location(5);
            m_signal.clavis().Sensor(1);
            m_signal.set_id(raw->id());
            copy.couple(m_signal);
            m_resampling.ResampType(SResampInfoPOD::fixed_rate);
            copy.couple(m_resampling);
        }
        if (CtOutputWire* wire = OutWire(0))
            wire->SendData(copy);
    }

    CSignalieee32 m_signal;
    CResampInfo m_resampling;
};
IMPLEMENT_DYNCREATE(CChainDemux, CRailwayStation)

namespace {

using namespace runtest;

CModuleRegister g_chainDemux(RUNTIME_CLASS(CChainDemux), L"CChainDemux");

constexpr unsigned kChainBlock = 1024;
constexpr float kChainRate = 48000.0f;
constexpr int kChainSignal = 7;  // assigned to the filter group "Acoustic" (2 kHz low pass, 50 Hz notch)

std::vector<float> Tone(float amplitude, float frequency, unsigned block) {
    std::vector<float> samples(kChainBlock);
    for (unsigned i = 0; i < kChainBlock; ++i) {
        double const t = (static_cast<double>(block) * kChainBlock + i) / kChainRate;
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * frequency * t));
    }
    return samples;
}

CTypedSignal<uint32_t> RawTrainSignal(std::vector<float> const& samples) {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(samples.size()));
    description.X(0).delta(1.0f / kChainRate);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    description.Y(0).AppSigId(kChainSignal);
    description.Y(0).kind(2);
    CTypedSignal<uint32_t> signal(description);
    signal.reshape_array();
    std::memcpy(signal.begin(), samples.data(), 4 * samples.size());
    signal.set_id(900);
    return signal;
}

// The band levels of the chain (without its filter) for a block, from the numpy references.
std::vector<float> ReferenceBands(std::vector<float> const& block) {
    std::vector<float> const lines = tessiltest::RunReference(
        "fft_reference.py", block, {"2", "1", "1", "0", std::to_string(kChainBlock), "0", "1"});
    return tessiltest::RunReference("transform_reference.py", {lines.begin(), lines.end() - 1},
                                    {"bands", std::to_string(kChainBlock / 2), "46.875", "0", "16000"});
}

class SpectralChainRun : public ScriptedRun {
protected:
    void SetUp() override {
        std::vector<float> const bands = ReferenceBands(Tone(1.0f, 1000.0f, 0));
        m_level = *std::max_element(bands.begin(), bands.end());
        m_limit = m_level * std::sqrt(2.0f);
        // The spectrum of the run's test step gets a fixed upper limit of polygon 9.
        std::ifstream in(tessiltest::TestData() + "/../../evaluation/testdata/sequencer.lake", std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        std::string text = read.str();
        auto replace = [&text](std::string const& from, std::string const& to) {
            size_t const at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        replace("\t3 2500 1 5 170 1 1 -1 -1 0 -1\n", "\t3 2500 1 5 170 1 1 -1 9 0 -1\n");
        replace("}\t; <TIpPolygon>", "\t9 2500 Bands\n}\t; <TIpPolygon>");
        replace("}\t; <TIpPolygonValue>", "\t9 0 " + std::to_string(m_limit) + "\n}\t; <TIpPolygonValue>");
        m_lake = m_folder / "chain.lake";
        verdantest::WriteBytes(m_lake, text);
        std::filesystem::copy_file(tessiltest::TestData() + "/rawfilters.xml", m_folder / "rawfilters.xml");
        // The run keeps its seas in its project folder in place of the program's memory-only ones.
        m_seas.Seas().Cleanup();
        ScriptedRun::SetUp();
    }
    void TearDown() override {
        ScriptedRun::TearDown();
        CFilterHub::Instance().Signals().clear();
    }
    std::filesystem::path LakeFile() const override { return m_lake; }
    void Configure(CResourceSea& sea) override {
        CFilterHub::Instance().Signals().clear();
        sea.LookupSetString(Filter::filtergroupdef_name, m_folder.File("rawfilters.xml"), 0);
        sea.AddListLine(L"IIRFilter", L"Time 1 Acoustic 7");
        sea.SetLine(L"Fft-FftParams", L"2 1 1 0 1");
        sea.SetLine(L"Fft-Clavis", L"2100 170");
        sea.SetLine(L"Band-Active", L"1");
        sea.SetLine(L"Band-Settings", L"2 256 0.25 16000 50 0 -1");
        sea.SetLine(L"Band-Clavis", L"-1 2500 -1 -1 170 -1");
    }
    // The final path runs through the chain on the worker thread head; the triggered path as before.
    std::vector<TreeLine> TreeLines() const override {
        std::vector<TreeLine> lines;
        for (TreeLine const& line : kTreeLines)
            if (std::wstring(line.second).find(L"SourceF") == std::wstring::npos &&
                std::wstring(line.first) != L"SourceF.Modules")
                lines.push_back(line);
        for (TreeLine const& line : std::vector<TreeLine>{
                 {L"Worker.Modules", L"CRawFilter Raw"},
                 {L"Worker.Modules", L"CChainDemux Demux"},
                 {L"Worker.Modules", L"CMuxFftModul Fft"},
                 {L"Worker.Modules", L"CTransformSpectraModule Band"},
                 {L"Raw.Modules", L"CtInputWire Input WorkerF"},
                 {L"Raw.Modules", L"CtOutputWire Output Filtered"},
                 {L"Demux.Modules", L"CtInputWire In Filtered"},
                 {L"Demux.Modules", L"CtOutputWire Out Blocks"},
                 {L"Fft.Modules", L"CtInputWire Input Blocks"},
                 {L"Fft.Modules", L"CtOutputWire Output Spectra"},
                 {L"Band.Modules", L"CtInputWire Input Spectra"},
                 {L"Band.Modules", L"CtOutputWire Output ResultsF"},
             })
            lines.push_back(line);
        return lines;
    }

    // One object of the good script whose spectrum comes from a tone of the amplitude.
    void RunTone(float amplitude) {
        for (RunStep const& step : RunScript(RunObject::Good)) {
            if (step.kind == RunStep::Event) {
                CCommandCenterServer::Server().Message(step.event, _variant_t(static_cast<int>(step.arg)));
            } else if (step.kind == RunStep::Key) {
                SendKey(step.command, step.arg);
            } else {
                std::vector<float> block = Tone(amplitude, 1000.0f, m_block);
                std::vector<float> const high = Tone(10.0f, 8000.0f, m_block);
                for (unsigned i = 0; i < kChainBlock; ++i)
                    block[i] += high[i];
                ++m_block;
                CTypedSignal<uint32_t> raw = RawTrainSignal(block);
                CTrain rawTrain;
                rawTrain.couple(raw);
                Send(rawTrain);
                CMeasuringResultScalar scalar = MakeScalar(kRunScalar, 50.0f);
                CMeasuringResultScalar scalar2 = MakeScalar(kRunScalar2, 60.0f);
                CMeasuringResultScalar scalar4 = MakeScalar(kRunScalar4, 61.0f);
                CTrain finals;
                finals.couple(scalar);
                finals.couple(scalar2);
                finals.couple(scalar4);
                Send(finals);
                CMeasuringResultScalar near = MakeScalar(kRunTrack, 70.0f, 3, 1);
                CSignalieee32 curve = MakeSpectrum(kRunCurveTrack, {1, 1, 2, 2}, 3, 5);
                CTrain tracks;
                tracks.couple(near);
                tracks.couple(curve);
                Send(tracks, true);
            }
        }
    }

    seatest::ScopedSeas m_seas;
    std::filesystem::path m_lake;
    float m_level = 0.0f;
    float m_limit = 0.0f;
    unsigned m_block = 0;
};

TEST_F(SpectralChainRun, ToneUnderItsBandLimitIsGoodAndSixDecibelsAboveIsBadWithItsCode) {
    ASSERT_GT(m_level, 0.1f);
    RunTone(1.0f);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Shop().ResultRequest(-1), QuarnDefs::result_good);
    EXPECT_TRUE(Shop().MeasuringComplete());

    RunTone(2.0f);
    auto const& list = Shop().ErrorList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.begin()->first, kRunSpectrum);
    EXPECT_EQ(list.begin()->second.Code, 12);
    EXPECT_NEAR(list.begin()->second.Value, 2.0f * m_level, 0.05f * m_level) << "the tone's band, filtered";
    EXPECT_NEAR(list.begin()->second.Limit, m_limit, 1e-4f * m_limit);
    EXPECT_EQ(Shop().ResultRequest(-1), QuarnDefs::result_bad);
    EXPECT_EQ(Shop().ResultRequest(kRunMode), QuarnDefs::result_bad);
    int codes[8] = {};
    unsigned const n = Shop().CopyBrisgocontrolErrcodes(codes, 8);
    EXPECT_EQ(std::vector<int>(codes, codes + n), std::vector<int>{12});
}

}  // namespace
