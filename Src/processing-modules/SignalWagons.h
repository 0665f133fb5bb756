#pragma once
// Helpers of the processing modules for the wagons of a train: the object of the first wagon of
// a type, and a train sent on without its signal wagons.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Signalieee32.h"

#include "Runcible/Train.h"

#include <memory>

// The object the first wagon of T's type carries (or `scratch` viewing its bytes); null when the
// train has none.
template <class T>
T* FindWagonObject(CTrain const& train, T& scratch) {
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<T>::id(), cursor);
    return wagon != train.end() ? CWagonBuffer<T>::Get(wagon, scratch) : nullptr;
}

// The same, with `scratch` made only for a wagon of bytes: a signal's default construction costs
// more than a block of many modules' work (and an empty std::optional of one is zeroed).
template <class T>
T* FindWagonObject(CTrain const& train, std::unique_ptr<T>& scratch) {
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<T>::id(), cursor);
    if (wagon == train.end())
        return nullptr;
    if (wagon->object != nullptr)
        return dynamic_cast<T*>(wagon->object);
    if (!scratch)
        scratch = std::make_unique<T>();
    return CWagonBuffer<T>::Get(wagon, *scratch);
}

// Removes the float signal wagons and sends what is left, if anything, on the module's output.
inline void WithholdSignal(CTrain& train, CProcModuleBase& module) {
    train.uncouple_id(MarshalingYard::ID<CSignalieee32>::id());
    if (!train.empty())
        module.SendOutputData(train);
}
