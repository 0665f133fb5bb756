// The box stream as the demultiplexer gets it: transfers of any words and lengths over a box of
// two 96 kHz converters (four channels, one in the scaling without properties) and a speed
// module. Byte 0 of the input chooses the requested block length, byte 1 the realign and setup
// requests; then each transfer is a length byte (in words) and that many words. Whatever comes,
// the demultiplexer reads nothing past a transfer (the transfers are copied into buffers of
// exactly their size, so the sanitizer sees every overread), its blocks stay within the layout,
// and a layout it took has at most 32 positions.
#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrDataToMux.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSystem.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

CVyrBox& Box() {
    static CVyrBox* box = [] {
        CVyrSystem& system = CVyrSystem::Instance();
        system.Clear();
        CVyrBox* made = system.GetOrCreateBox(0);
        unsigned counter = 0;
        auto add = [&](std::unique_ptr<CVyrModule> module) {
            CVyrModule& added = *module;
            made->AddChild(std::move(module));
            added.Attach(made);
            added.ReadParams();
        };
        add(std::make_unique<CVyrClock>(nullptr));
        add(std::make_unique<CVyrAdc96>(nullptr, 1, 0x40, counter, false));
        add(std::make_unique<CVyrAdc96>(nullptr, 2, 0x41, counter, false));
        add(std::make_unique<CVyrRpmQrt24>(nullptr, 3, 0x80, false));
        dynamic_cast<CVyrClock*>(made->Child(0))->Setting().SetByName(L"ClockFrequency", L"48");
        for (unsigned slot : {1u, 2u})
            for (unsigned n : {0u, 1u}) {
                auto* channel = dynamic_cast<CVyrAdcChannel*>(made->Child(slot)->Child(n));
                channel->SetByName(L"Active", L"true");
                channel->SetByName(L"Coupling", n == 0 ? L"AC" : L"DC");
                channel->ReadParams();
            }
        system.SetMaster(0);
        system.ApplyChanges();
        return made;
    }();
    return *box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    Box();
    static CVyrDataToMux demux;
    demux.SetActive(true);
    demux.SetRequestedBlockLength(static_cast<float>(data[0]) * 8.0f);
    if (data[1] & 1)
        demux.OnDialogNotify(nullptr, 0);
    if (data[1] & 2)
        demux.RequestSetup();
    size_t at = 2;
    while (at < size) {
        size_t const words = data[at++];
        size_t const bytes = std::min(words * 4, size - at);
        std::vector<int32_t> transfer(bytes / 4);
        if (!transfer.empty())
            std::memcpy(transfer.data(), data + at, transfer.size() * 4);
        at += bytes;
        demux.OnStreamData(static_cast<unsigned long>(transfer.size() * 4), transfer.data(), L"", nullptr);
        FUZZ_CHECK(demux.ChannelCount() <= CVyrDataToMux::kPositions);
        FUZZ_CHECK(demux.BlockSignal().samples() % std::max(1u, demux.ChannelCount()) == 0);
    }
    return 0;
}
