#pragma once
// Helpers of the resampling tests: the parameter tables of the lake fixture, a sender and a
// receiver joined by a wire that copies every block it receives, and speed lists built from
// interval tables.

#include "speed-and-resampling/ResampChannel.h"

#include "Sibrant/DownsamplingFilter.h"
#include "Sibrant/DzPulsListArray.h"
#include "Sibrant/Signalieee32.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"
#include "module-framework/TrainWires.h"

#include "SeaTestSupport.h"
#include "platform/testing/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace varnocktest {

constexpr float kRate = 51200.0f;
constexpr unsigned kBlock = 4096;

// One block as it left the channel.
struct SentBlock {
    std::vector<float> samples;
    float time = 0.0f;
    int speedId = -1;
    float speed = 0.0f;
    uint64_t counter = 0;
    float advance = 0.0f;
    float xDelta = 0.0f;
    int sensor = -1;
    std::vector<CTriggerInfo> triggers;
};

// The lake fixture's tables (sensor group 1: signals 20, 12, 20) and emptied application, message and
// preference seas.
class ResampTest : public ::testing::Test {
protected:
    ResampTest();
    ~ResampTest() override;

    // A speed-synchronous job on sensor group 1 following the speed list of signal 20.
    static SResampJobParams SyncJob(float revolutionsPerBlock, int advance = 0);
    // An input description of one analog channel of signal 12 and `length` samples at `rate`.
    static CDescription InputDescription(unsigned length, float rate);
    // The input description, then the job in mode 3; the channel keeps the job's address.
    static void Configure(CResampChannel& channel, SResampJobParams const& job, unsigned length = kBlock,
                          float rate = kRate);
    // A list of signal 20: entries (samples, revolution in samples), then a filler to `length`.
    static void FillList(CDzPulsListe& list, std::vector<std::pair<unsigned, float>> const& entries, unsigned length,
                         float rate = kRate);
    // Prepare, process and emit one block with its incoming triggers; returns the blocks sent.
    size_t Feed(CResampChannel& channel, float const* block, CDzPulsListArray* lists,
                std::vector<CTriggerInfo> const* triggers = nullptr);

    // A module of class T under `name`, a child of the root.
    template <class T>
    T* Child(wchar_t const* name) {
        auto* module = new T;
        module->SetUserIfName(name);
        module->Create(name, &root);
        root.AddModule(module);
        return module;
    }

    seatest::ReportRecorder reports;
    CQtParamInstance params{nullptr};
    CCommandDispatcher dispatcher;
    CModule root;
    CtOutputWire* wire = nullptr;
    CDownsamplingFilter filter;
    std::vector<SentBlock> sent;
};

using platform::testing::ReadBytes;
// The lake fixture's text with the triggers "T<id>" of `triggers` and the trigger-parameter
// lines `rows`.
std::string TriggerLake(std::vector<int> const& triggers, std::string const& rows);
// Writes the lake text to `path` and reads its tables as the candidate's.
void ReadLakeText(std::string const& lake, std::string const& path);
// A one-channel block of `frames` samples at `rate` with the signal id.
CSignalieee32 FrameBlock(unsigned id, unsigned frames, float rate);
// The body of section `name` of a lake text replaced.
void ReplaceSection(std::string& lake, std::string const& name, std::string const& body);
// Little-endian float32 samples of a file.
std::vector<float> ReadFloats(std::string const& path);
// Per block the speed-list entries (samples, revolution in samples, filler); blocks split by "-".
std::vector<std::vector<std::tuple<unsigned, float, bool>>> ReadLists(std::string const& path);
// Hann-windowed amplitude of bin k of a block (window sum normalised, one-sided).
double HannAmplitude(std::vector<float> const& x, unsigned k);

}  // namespace varnocktest
