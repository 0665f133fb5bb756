#pragma once
// What the tests of the gear-shift modules share: the shift fixture lake read as the inserted
// test object's tables with a default value store, a tree of a scripted source, one module and a
// sink, shifting windows and state changes as synchronisation keys, multiplexed blocks, and a
// recording stand-in for the command centre.

#include "OstrelTestSupport.h"

#include "evaluation/QEvValueStore.h"

#include "module-framework/CommandDispatcher.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace shifttest {

using namespace ostreltest;

// The flow-control commands a module sent: code, data, text and what the probe counted then.
struct Flow {
    unsigned long code;
    int data;
    std::wstring text;
    int at;
};

class FlowRecorder : public CCommandDispatcherClient {
public:
    long OnCommand(unsigned long code, void const* data, wchar_t const* text, void const*) {
        calls.push_back({code, static_cast<int>(reinterpret_cast<intptr_t>(data)), text != nullptr ? text : L"", -1});
        if (probe)
            calls.back().at = probe();
        return 1;
    }
    std::vector<Flow> calls;
    std::function<int()> probe;
};

// The shift lake and a value store of its own; everything restored after each test.
class ShiftLakeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The fixture lake of testdata read as the tables.
    virtual std::string LakeName() const { return "shift.lake"; }
    std::vector<std::wstring> Messages();
    // The number of messages that contain the text.
    size_t Told(std::wstring const& part);

    CQtParamInstance params{nullptr};
    seatest::ReportRecorder reports;
    CQEvValueStore store;
};

// A module of the class under the name "M" between the source and the sink; settings lines are
// entered before the tree is built.
class ShiftTree : public ShiftLakeTest {
protected:
    void TearDown() override;
    // Outputs named in `extra` get the sinks "Sink1", "Sink2", ...
    void Build(std::wstring const& cls, std::vector<std::pair<std::wstring, std::wstring>> const& settings = {},
               bool insert = true, std::vector<std::wstring> const& extra = {});
    // Publishes a test-run command and sends its key alone, or with the given wagons.
    void Command(wchar_t const* command, long arg = 0, CTypedSignal<uint32_t>* block = nullptr);
    void Shift(bool start, int from, int to, CTypedSignal<uint32_t>* block = nullptr);
    void Send(CTypedSignal<uint32_t>& block);
    // A block of 0.05 s with the control values of signals 45 (torque) and 46 (temperature).
    void SendControlValues(float torque, float temperature);
    void Pump();
    CModule* Module() { return tree.Find(L"M"); }

    Tree tree;
    std::unique_ptr<States> states;
    FlowRecorder flows;
};

// Interleaved samples of `k` channels (application-signal ids `ids`), `n` per channel, spaced
// `delta` seconds.
// A number as a reference script's argument, to the last digit.
std::string Arg(double value);

// Normally distributed samples of the standard deviation, the same for the same seed.
std::vector<float> Noise(size_t count, unsigned seed, float amplitude);

CTypedSignal<uint32_t> Block(std::vector<float> const& interleaved, std::vector<int> const& ids, float delta,
                             unsigned id = 700);

}  // namespace shifttest
