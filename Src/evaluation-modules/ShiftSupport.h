#pragma once
// What the modules of the plug-in share: wagons of a train, the geometry of a multiplexed block
// and the lists of one signal id in a train.

#include "Sibrant/Clavis.h"
#include "Sibrant/MeasuringResult.h"
#include "Sibrant/Signal.h"

#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"

#include <cstdint>
#include <string>

namespace ostrel {

inline bool HasWagon(CTrain const& train, unsigned long id) {
    CTrain::SWagon const* cursor = train.begin();
    return train.find_id(id, cursor) != train.end();
}

// A train of the thread-synchronisation keys of `train` alone.
inline CTrain KeyWagons(CTrain const& train) {
    uint32_t const key = static_cast<uint32_t>(MarshalingYard::ID<CThreadSynch::Key>::id());
    CTrain keys;
    for (CTrain::SWagon const* wagon = train.begin(); wagon != train.end(); ++wagon)
        if (wagon->id == key)
            keys.append(wagon);
    return keys;
}

// Samples per channel and channels of a multiplexed block; false when the block has no axis or
// its samples do not fill samples × channels.
template <class T>
bool MuxGeometry(CTypedSignal<T> const& signal, unsigned& n, unsigned& k) {
    CDescription const& description = signal.description();
    if (description.XDims() == 0 || description.YDims() == 0 || description.X(0).size() < 0)
        return false;
    n = static_cast<unsigned>(description.X(0).size());
    k = description.YDims();
    return static_cast<uint64_t>(n) * k <= signal.samples();
}

// The first list of type T in the train whose signal id is `id` (`scratch` views a serialised
// one); null when there is none.
template <class T>
T const* FindList(CTrain const& train, int id, T& scratch) {
    uint32_t const type = static_cast<uint32_t>(MarshalingYard::ID<T>::id());
    CTrain::SWagon const* cursor = train.begin();
    for (CTrain::SWagon const* wagon = train.find_id(type, cursor); wagon != train.end();
         wagon = train.find_id(type, cursor)) {
        T const* list = CWagonBuffer<T>::Get(wagon, scratch);
        if (list != nullptr && list->SignalId() == id)
            return list;
    }
    return nullptr;
}

// The key of a result, all six parts.
inline void SetKey(CMeasuringResultBase& result, CClavis const& key) {
    for (unsigned i = 0; i < CClavis::elements; ++i)
        result.clavis().element(i, key[i]);
}

// Whether a related parameter's name fits a base name: a name with a dot after its first
// character fits a non-empty base found in it after its first character; a name without such a
// dot fits the empty base only.
inline bool NameFits(std::wstring const& name, std::wstring const& base) {
    if (name.find(L'.', 1) == std::wstring::npos)
        return base.empty();
    return !base.empty() && name.find(base, 1) != std::wstring::npos;
}

}  // namespace ostrel
