#pragma once
// A registry of the live objects of one class T: objects of a class derived from
// CInstanceRegistryObjectBase<T> enter it when made and leave it when destroyed, so code that
// holds none of them can reach all of them. Copies are not registered. Main thread only.

#include <set>
#include "plot/TraceonExport.h"

template <typename T>
class TRACEON_EXPORT CInstanceRegistry {
public:
    virtual ~CInstanceRegistry() = default;

    static CInstanceRegistry& Object() {
        static CInstanceRegistry registry;
        return registry;
    }

    // Ordered by address; callers read it to enumerate the objects.
    std::set<T*> instances;

private:
    CInstanceRegistry() = default;
};

template <typename T>
class CInstanceRegistryObjectBase {
public:
    CInstanceRegistryObjectBase() { CInstanceRegistry<T>::Object().instances.insert(Self()); }
    CInstanceRegistryObjectBase(CInstanceRegistryObjectBase const&) {}
    CInstanceRegistryObjectBase& operator=(CInstanceRegistryObjectBase const&) { return *this; }
    virtual ~CInstanceRegistryObjectBase() = 0;

private:
    // The address the registry keeps: that of the derived object (T derives from this base).
    T* Self() { return static_cast<T*>(this); }
};

template <typename T>
CInstanceRegistryObjectBase<T>::~CInstanceRegistryObjectBase() {
    CInstanceRegistry<T>::Object().instances.erase(Self());
}
