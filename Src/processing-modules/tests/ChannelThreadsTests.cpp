// The channel modules on a thread head's worker while their dialogs apply edits on the main
// thread: every train arrives and nothing races (run under ThreadSanitizer, label tsan).

#include "TessilTestSupport.h"

#include "processing-modules/AddMuxChannels.h"
#include "processing-modules/BlockZerteilerModul.h"
#include "processing-modules/ChannelAverage.h"
#include "processing-modules/ChannelDifference.h"
#include "processing-modules/Geyser.h"
#include "processing-modules/Logarithm.h"
#include "processing-modules/MuxDentist.h"
#include "processing-modules/MuxMittelungsModul.h"
#include "processing-modules/RectifyMuxChannels.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace channelthreads_test {

using namespace tessiltest;

// Every module passes the trains it does not change, so the chain ends in one sink.
std::vector<std::pair<std::wstring, std::wstring>> ThreadTree() {
    // The first lines carry a train from the source over the wire Raw into the thread head, whose
    // Relay output puts it on W0, the start of the module chain.
    std::vector<std::pair<std::wstring, std::wstring>> lines = {
        {L"Root.Modules", L"CTessilSource Source Source"}, {L"Root.Modules", L"CThreadHead Head Head"},
        {L"Source.Modules", L"CtOutputWire Out Raw 21"},   {L"Head.Modules", L"CtBufferWire In Raw 17"},
        {L"Head.Modules", L"CtOutputWire Relay W0 21"},
    };
    wchar_t const* const modules[][2] = {
        {L"CMuxMittelungsModul", L"Avg"}, {L"CBlockZerteilerModul", L"Split"}, {L"CLogarithmModule", L"Log"},
        {L"CGeyser", L"Geyser"},          {L"CMuxDentist", L"Dentist"},        {L"CChannelAverage", L"Mix"},
        {L"CChannelDifference", L"Diff"}, {L"CAddMuxChannels", L"Add"},        {L"CRectifyMuxChannels", L"Rect"},
    };
    // Module number i reads wire Wi and writes W(i+1): Avg reads W0 and writes W1, and Rect, the
    // ninth, reads W8 and writes W9. The counter ends at 9, so the sink below listens on W9; a
    // module added to the table lengthens the chain by itself.
    int wire = 0;
    for (auto const& [cls, name] : modules) {
        std::wstring const module = name;
        lines.push_back({L"Head.Modules", std::wstring(cls) + L" " + module + L" " + module});
        lines.push_back({module + L".Modules", L"CtInputWire Input W" + std::to_wstring(wire) + L" 17"});
        lines.push_back({module + L".Modules", L"CtOutputWire Output W" + std::to_wstring(wire + 1) + L" 21"});
        ++wire;
    }
    lines.push_back({L"Head.Modules", L"CTessilSink Sink Sink"});
    lines.push_back({L"Sink.Modules", L"CtInputWire In W" + std::to_wstring(wire) + L" 17"});
    return lines;
}

// Builds a block with two channels of 64 samples at 48 kHz, with the signal ids 7 and 12. The test
// sets the balance of id 7, so the two places have to agree.
CTypedSignal<uint32_t> ThreadMux(unsigned id) {
    CDescription description;
    description.XDims(1);
    description.YDims(2);
    description.X(0).size(64);
    description.X(0).delta(1.0f / 48000.0f);
    description.Y(0).AppSigId(7);
    description.Y(1).AppSigId(12);
    CTypedSignal<uint32_t> signal(description);
    signal.reshape_array();
    for (size_t i = 0; i < signal.samples(); ++i) {
        // The values cycle from -6 to 6, so the modules meet negative numbers and exact zeros as
        // well as positive ones.
        float const value = static_cast<float>(i % 13) - 6.0f;
        // The array holds 32-bit words that carry float bit patterns. A plain assignment would
        // convert the number instead, and converting a negative float to an unsigned integer is
        // undefined.
        std::memcpy(signal.begin() + i, &value, sizeof value);
    }
    signal.set_id(id);
    return signal;
}

TEST(ChannelThreads, DialogsApplyWhileTrainsRunOnTheWorker) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->SetLine(L"Split-Parameter", L"64 32 0 1 0 1.0 0 0");
    sea->SetLine(L"Mix-Params", L"0 3 0 -1 33");
    sea->SetLine(L"Diff-Settings", L"1 1");
    // The last fields, 7 and 8, are the two sensor numbers between which the float blocks
    // alternate below, so both inputs of the difference receive signals.
    sea->SetLine(L"Diff-InputClavis1", L"-1 -1 -1 -1 -1 7");
    sea->SetLine(L"Diff-InputClavis2", L"-1 -1 -1 -1 -1 8");
    Tree tree;
    tree.Build(ThreadTree());
    // A dynamic_cast gives null both for a name that is not found and for a module of another
    // class; the assertion after the lookups catches either before a pointer is used.
    auto* avg = dynamic_cast<CMuxMittelungsModul*>(tree.Find(L"Avg"));
    auto* split = dynamic_cast<CBlockZerteilerModul*>(tree.Find(L"Split"));
    auto* log = dynamic_cast<CLogarithmModule*>(tree.Find(L"Log"));
    auto* geyser = dynamic_cast<CGeyser*>(tree.Find(L"Geyser"));
    auto* dentist = dynamic_cast<CMuxDentist*>(tree.Find(L"Dentist"));
    auto* mix = dynamic_cast<CChannelAverage*>(tree.Find(L"Mix"));
    auto* diff = dynamic_cast<CChannelDifference*>(tree.Find(L"Diff"));
    auto* add = dynamic_cast<CAddMuxChannels*>(tree.Find(L"Add"));
    auto* rect = dynamic_cast<CRectifyMuxChannels*>(tree.Find(L"Rect"));
    ASSERT_TRUE(avg && split && log && geyser && dentist && mix && diff && add && rect);

    constexpr unsigned kRounds = 60;
    // No round waits for its trains to reach the sink. The main thread goes straight on to the
    // dialogs, which lets settings change while the worker still has blocks in hand.
    for (unsigned round = 0; round < kRounds; ++round) {
        // A float block of sensor 7 or 8 and a multiplexed block per round.
        std::vector<float> samples(64);
        // The samples run from 1 to 17 and shift by one per round, so the float blocks hold no
        // zero or negative value for the logarithm.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>((i + round) % 17) + 1.0f;
        CSignalieee32 signal = MakeSignal(samples, 64, 1.0f / 48000.0f, CMeasuringUnit::muSecond);
        signal.clavis().Sensor(7 + static_cast<int>(round % 2));
        CResampInfo resampling;
        tree.Source().Send(MakeTrain({&signal, &resampling, nullptr}));
        // Integer division keeps the id for 20 rounds: 100 for rounds 0 to 19, then 101, then 102.
        // The modules thus see both a steady id and a change of id during the run.
        CTypedSignal<uint32_t> mux = ThreadMux(100 + round / 20);
        CTrain muxTrain;
        muxTrain.couple(mux);
        // Sent after the float train of the same round; the wait at the end relies on this order.
        tree.Source().Send(muxTrain);

        // The dialogs, on the main thread meanwhile.
        avg->OnPopupDialog();
        // The value cycles through 5, 6 and 7, so an apply hands over something different from the
        // round before. The alternating advance of the splitter and the processing of the mixer
        // below do the same.
        avg->Dialog().values.time_constant = 5 + static_cast<int>(round % 3);
        avg->Dialog().OnApply();
        split->OnPopupDialog();
        split->Dialog().values.block_length = 64;
        split->Dialog().values.advance = round % 2 == 0 ? 16 : 32;
        split->Dialog().values.length = 64;
        split->Dialog().OnApply();
        log->OnPopupDialog();
        for (auto& row : log->Dialog().Rows())
            row.check = static_cast<int>(round % 2);
        log->Dialog().OnApply();
        // This key is set by a direct call without a dialog, which puts a plain setter into the
        // same contest with the worker.
        geyser->SetOverrideKey(CClavis(-1, static_cast<int>(round % 5), -1, -1, -1, -1));
        dentist->OnPopupDialog();
        dentist->Dialog().OnApply();
        dentist->Dialog().OnCancel();
        mix->OnPopupDialog();
        mix->Dialog().values.processing = round % 2 == 0 ? 0 : 3;
        mix->Dialog().OnApply();
        mix->Dialog().OnCancel();
        diff->OnPopupDialog();
        diff->Dialog().relay = true;
        diff->Dialog().OnApply();
        // Steps through 0, 0.1 and 0.2 for signal id 7, the first channel of the multiplexed
        // block.
        add->SetBalance(7, 0.1f * static_cast<float>(round % 3));
        rect->OnPopupDialog();
        rect->Dialog().OnApply();
        rect->Dialog().OnCancel();
        // The lookups run on the main thread too. The dialog texts after them are fetched and
        // thrown away: what counts is the concurrent reading, not the content.
        avg->LookupParams(2);
        split->LookupParams(2);
        (void)diff->Dialog().LogLines();
        (void)avg->Dialog().SourceLines();
        (void)split->Dialog().SourceLines();
    }
    CTessilSink& sink = tree.Sink();
    // Every multiplexed block passes every module, the last one after all float blocks (which the
    // mixer may keep in its groups).
    auto multiplexed = [&] {
        // The list is fetched once into a local, so that begin and end belong to the same
        // container while the worker may still be adding trains.
        auto const trains = sink.Trains();
        return std::count_if(trains.begin(), trains.end(), [](ReceivedTrain const& t) { return t.raw.has_value(); });
    };
    // One multiplexed train per round makes 60. Float trains are left out of the count because
    // their number at the sink depends on what the mixer holds back. The count is printed when the
    // wait fails.
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return multiplexed() >= kRounds; })) << multiplexed();
    tree.Destroy();
    CSeaBase::ApplicationSea()->PurgeDataBase();
}

}  // namespace channelthreads_test
