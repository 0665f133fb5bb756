/*
 * Looks through a train for the first usable signal wagon, float or raw 32-bit, and copies its id,
 * frame count and period along the X axis into a BlockHeader.
 */
#include "speed-and-resampling/triggers/TrainBlock.h"

#include "Sibrant/Signal.h"
#include "Sibrant/Signalieee32.h"

namespace varnock {

namespace {

template <class T>
bool ReadAs(CTrain::SWagon const& wagon, BlockHeader& out) {
    if (wagon.id != static_cast<uint32_t>(MarshalingYard::ID<T>::id()))
        return false;
    thread_local T scratch;
    T const* signal = CWagonBuffer<T>::Get(&wagon, scratch);
    // A signal without dimensions is passed over, so the search goes on with the next type and
    // wagon.
    if (signal == nullptr || signal->description().XDims() == 0)
        return false;
    out.id = signal->id();
    int const count = signal->description().X(0).count();
    out.frames = count > 0 ? static_cast<unsigned>(count) : 0u;
    out.delta = signal->description().X(0).delta();
    return true;
}

}  // namespace

bool ReadBlockHeader(CTrain const& train, BlockHeader& out) {
    for (CTrain::SWagon const& wagon : train)
        if (ReadAs<CSignalieee32>(wagon, out) || ReadAs<CTypedSignal<uint32_t>>(wagon, out))
            return true;
    return false;
}

}  // namespace varnock
