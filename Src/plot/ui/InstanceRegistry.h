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
    CInstanceRegistryObjectBase() = default;
    CInstanceRegistryObjectBase(CInstanceRegistryObjectBase const&) {}
    CInstanceRegistryObjectBase& operator=(CInstanceRegistryObjectBase const&) { return *this; }
    virtual ~CInstanceRegistryObjectBase() = 0;

protected:
    // The derived class enters its default-made objects at the end of its constructor and takes
    // them out at the start of its destructor: the base cannot name the derived object while that
    // is not yet, or no longer, alive.
    static void EnterRegistry(T* self) { CInstanceRegistry<T>::Object().instances.insert(self); }
    static void LeaveRegistry(T* self) { CInstanceRegistry<T>::Object().instances.erase(self); }
};

template <typename T>
CInstanceRegistryObjectBase<T>::~CInstanceRegistryObjectBase() = default;
