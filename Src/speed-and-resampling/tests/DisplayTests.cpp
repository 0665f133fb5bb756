// The control-value display module: the value found in the trains, handed on at most every
// 0.07 s of signal time, nothing for trains with a state key or without a source, "no value" at
// the removal of the object, and the settings request of the display commands.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/control-values/FueGroeAnzeiger.h"

#include "module-framework/CommandNames.h"

#include "Runcible/CentralMessageService.h"

#include "platform/testing/Waiting.h"

#include <chrono>

using namespace std::chrono_literals;

namespace varnocktest {
namespace {

class DisplayModule : public CFueGroeAnzeiger {
public:
    void Feed(CTrain const& train) { OnTrainDataProtected(train); }
};

class DisplayTest : public ResampTest {
protected:
    DisplayModule* Make(int source) {
        CSeaBase::ApplicationSea()->LookupSetInt(L"Gauge-Quelle", source, 0);
        auto* module = new DisplayModule;
        module->SetUserIfName(L"Gauge");
        module->Create(L"Gauge", &root);
        root.AddModule(module);
        module->LookupParams(lookup::read);
        return module;
    }
    // One block of `seconds` with a speed list of signal 20 at `rpm`; `raw`: the block's samples
    // as the acquisition's raw cells.
    void Block(DisplayModule& module, float seconds, float rpm, bool key = false, bool raw = false) {
        auto const n = static_cast<unsigned>(seconds * kRate + 0.5f);
        CDescription description = InputDescription(n, kRate);
        CSignalieee32 signal(description);
        signal.reshape_array();
        signal.set_id(static_cast<unsigned>(100 + n));
        CTypedSignal<uint32_t> cells(description);
        cells.reshape_array();
        cells.set_id(static_cast<unsigned>(100 + n));
        CDzPulsListe list;
        list.SetSignalId(20);
        list.AddEntry(n, 60.0f * kRate / rpm);
        list.CompletePulsList(0);
        list.CalcAverPulsF(kRate);
        CTrain train;
        if (raw)
            train.couple(cells);
        else
            train.couple(signal);
        train.couple(list);
        CThreadSynch::Key k(-1, -1);
        if (key)
            train.couple(k);
        module.Feed(train);
    }
    // The updates that reached the main thread so far.
    unsigned Updates(CFueGroeAnzeiger const& module, unsigned expected) {
        platform::testing::PumpUntil([&] { return module.Updates() >= expected; }, 100ms);
        return module.Updates();
    }
    CCentralMessageService service;
};

TEST_F(DisplayTest, ThrottledToSevenHundredthsOfSignalTime) {
    struct Case {
        float seconds;
        std::vector<unsigned> updating;  // blocks (from 0) that send
        bool raw = false;                // the samples as raw cells
    };
    for (Case const& c : {Case{0.1f, {0, 2, 4, 6}}, Case{0.02f, {0, 5, 10}}, Case{0.07f, {0, 2, 4, 6}},
                          Case{0.02f, {0, 5, 10}, true}, Case{0.1f, {0, 2, 4, 6}, true}}) {
        DisplayModule* module = Make(20);
        std::vector<unsigned> updating;
        for (unsigned b = 0; b <= c.updating.back() + 1; ++b) {
            unsigned const before = module->Updates();
            Block(*module, c.seconds, 1500.0f + static_cast<float>(b), false, c.raw);
            if (Updates(*module, before + 1) > before)
                updating.push_back(b);
        }
        EXPECT_EQ(updating, c.updating) << c.seconds << (c.raw ? " raw" : "");
        EXPECT_NEAR(module->ShownValue(), 1500.0f + static_cast<float>(c.updating.back()), 0.1f);
        EXPECT_TRUE(module->ShownValid());
        root.RemoveModule(module);
        delete module;
    }
}

TEST_F(DisplayTest, KeysAndMissingSourcesShowNothing) {
    DisplayModule* none = Make(-1);
    Block(*none, 0.1f, 1000.0f);
    EXPECT_EQ(Updates(*none, 1), 0u);
    DisplayModule* module = Make(20);
    Block(*module, 0.1f, 1000.0f, true);
    EXPECT_EQ(Updates(*module, 1), 0u) << "a train with a state key updates nothing";
    Block(*module, 0.1f, 1000.0f);
    EXPECT_EQ(Updates(*module, 1), 1u);
    // The object leaves: "no value", and the next value waits for the interval.
    dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, L"");
    EXPECT_EQ(Updates(*module, 2), 2u);
    EXPECT_FALSE(module->ShownValid());
    EXPECT_FLOAT_EQ(module->Countdown(), CFueGroeAnzeiger::kUpdateInterval);
    // A source that no list carries shows nothing.
    module->SetSource(33);
    Block(*module, 0.1f, 1000.0f);
    EXPECT_EQ(Updates(*module, 3), 2u);
}

// A module that answers the settings request fills the record; without one it stays as it was.
class DisplayAnswer : public CCommandDispatcherClient {
public:
    long Answer(unsigned long number, void const* data, wchar_t const*, void const*) {
        auto* info = static_cast<FueGroeAnzeigeInfo*>(const_cast<void*>(data));
        numbers.push_back(number);
        info->range1[0] = 0.0f;
        info->range1[1] = 6000.0f;
        info->flags1 = 2;
        return 1;
    }
    std::vector<unsigned long> numbers;
};

TEST_F(DisplayTest, SettingsRequestsGoThroughTheDisplayCommands) {
    CFueGroeAnzeiger* module = Make(20);
    FueGroeAnzeigeInfo info;
    EXPECT_FALSE(module->Request(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, 0, info));
    EXPECT_FLOAT_EQ(info.range1[1], 1.0f);
    DisplayAnswer answer;
    dispatcher.AddClient(FueGroeAnzeigeInfo::Cd_QueryModeSettingsCallback, &answer,
                         AsCommandHandler(&DisplayAnswer::Answer), L"", nullptr);
    dispatcher.AddClient(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, &answer,
                         AsCommandHandler(&DisplayAnswer::Answer), L"", nullptr);
    EXPECT_TRUE(module->Request(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, 0, info));
    EXPECT_FLOAT_EQ(info.range1[1], 6000.0f);
    EXPECT_EQ(info.id, 20);
    dispatcher.ProcessCommand(mcSetNormalMode, 3, nullptr, L"");
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    EXPECT_EQ(answer.numbers, (std::vector<unsigned long>{0, 3, 0}));
    dispatcher.RemoveClient(&answer);
}

}  // namespace
}  // namespace varnocktest
