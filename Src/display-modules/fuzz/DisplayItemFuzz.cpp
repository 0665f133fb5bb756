// The scope's display item filled from any X description over a signal of any length: curves
// and grids take at most the samples the signal holds, whatever the description announces.

#include "display-modules/scope/ScopeModule.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <cstring>
#include <vector>

namespace {

// Takes values off the input in order. A value that does not fit whole reads as zero, and the
// position still moves on: with 4 bytes and position 3, a two-byte read gives 0 and leaves
// position 5, so later reads give zero too.
struct Reader {
    uint8_t const* data;
    size_t size;
    size_t at = 0;
    template <class T>
    T Next() {
        T value{};
        if (at + sizeof(T) <= size)
            std::memcpy(&value, data + at, sizeof(T));
        at += sizeof(T);
        return value;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096)
        return 0;
    // Set up once per process and shared by the inputs that follow.
    static CSeaBase base;
    static bool const ready = (base.InitMemoryOnly(), true);
    (void)ready;
    static CScopeModule scope;
    Reader in{data, size};
    // One byte steers several choices: 0xB1 means unit type 1, two axes, resampling coupled and
    // resampling type 2.
    uint8_t const shape = in.Next<uint8_t>();
    unsigned const held = in.Next<uint16_t>() % 2048;
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(held));
    description.X(0).unit() = CMeasuringUnit(shape & 0x0F, 0, 1, 1.0f, 0);
    CSignalieee32 signal(description);
    signal.reshape_array();
    for (unsigned i = 0; i < held; ++i)
        signal.begin()[i] = static_cast<float>(i);
    // The description changes, the samples stay.
    CDescription& changed = signal.description();
    changed.XDims((shape & 0x10) != 0 ? 2 : 1);
    // Both axes are read even when one is announced, so the resampling fields start at byte 35 for
    // each input.
    for (unsigned axis = 0; axis < 2; ++axis) {
        changed.X(axis).begin(in.Next<int32_t>());
        changed.X(axis).end(in.Next<int32_t>());
        changed.X(axis).origin(in.Next<float>());
        changed.X(axis).delta(in.Next<float>());
    }
    CResampInfo resampling;
    resampling.ResampType(static_cast<SResampInfoPOD::resamp_type>(shape >> 6));
    resampling.Ratio(in.Next<float>());
    resampling.RefRotLocId(in.Next<int8_t>());
    resampling.RefRotRatio(in.Next<float>());
    CTrain train;
    train.couple(signal);
    if ((shape & 0x20) != 0)
        train.couple(resampling);
    // A refusal is a valid outcome. An accepted item must hold at least one sample, so a signal of
    // length 0 has to be refused.
    if (scope.AnzeigeKurveFuellen(signal, train)) {
        if (changed.XDims() == 2)
            FUZZ_CHECK(scope.GridItem().DLen() <= held && scope.GridItem().DLen() > 0);
        else
            FUZZ_CHECK(scope.CurveItem().DLen() <= held && scope.CurveItem().DLen() > 0);
    }
    return 0;
}
