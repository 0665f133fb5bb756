// The CAN sink's scan over lanes of any bytes: the first byte chooses the lanes per frame, the
// rest fills the block; records of any length byte and position are read without reading past
// the block, and the lists cover the block.

#include "can-modules/engine/CanSink.h"
#include "can-modules/engine/CanSource.h"

#include "can-libraries/components/DecoderSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class FuzzSink : public CCanSink {
public:
    void Lists(int source) {
        Record& r = m_records[source];
        r.speeds[1] = std::make_unique<CDzPulsListe>();
        r.values[2] = std::make_unique<CFueGroeHopListe>();
    }
};

struct Rig {
    Rig() : source(nullptr, 0, L"Fuzz", -1, false, 0, 0, 0) {
        Brenlo::ZorCanLib::DecoderSettings::DbcXmlController controller(L"CCanDbcDecoder_1", {});
        controller.SetDbcXmlContent(L"BO_ 291 A: 8 X\n SG_ S : 0|16@1+ (1,0) [0|1] \"\" X\n"
                                    L" SG_ V : 16|8@1- (1,0) [0|1] \"\" X\n");
        controller.SetTie(L"S", {1, 0, true});
        controller.SetTie(L"V", {2, 0, true});
        source.set_channel(1);
        source.id(3u);
        sink.add_src(&source);
        sink.set_decoder(1, RUNTIME_CLASS(CCanDbcDecoder));
        sink.Lists(3);
    }
    CCanSource source;
    FuzzSink sink;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    static Rig rig;
    if (size < 1)
        return 0;
    unsigned const lanes = 1u + data[0] % 8u;
    size_t const words = (size - 1) / 4;
    unsigned const frames = static_cast<unsigned>(words / lanes);
    CDescription d;
    d.XDims(1);
    d.YDims(lanes);
    d.X(0).size(static_cast<int>(frames));
    d.X(0).delta(1.0f / 48000.0f);
    for (unsigned k = 0; k < lanes; ++k)
        d.Y(k).kind(8);
    CTypedSignal<uint32_t> block(d);
    block.reshape_array();
    if (block.samples() != 0)
        std::memcpy(block.begin(), data + 1, static_cast<size_t>(block.samples()) * 4);
    rig.sink.process(block, 3);
    unsigned covered = 0;
    for (CFueGroeHop const& hop : rig.sink.cv_list(3, 2)->entries())
        covered += hop.NrSamples();
    if (!rig.sink.cv_list(3, 2)->empty() && covered < frames)
        std::abort();
    return 0;
}
