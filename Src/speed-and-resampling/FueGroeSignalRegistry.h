#pragma once
// Which control-value module generates which application signal, for the whole process: one
// generating module per signal. Every operation runs as one unit under the registry's lock.

#include <map>
#include <mutex>
#include <utility>
#include "speed-and-resampling/VarnockExport.h"

class CFueGroeBasis;

class VARNOCK_EXPORT CFueGroeSignalRegistry {
public:
    using Entries = std::map<int, CFueGroeBasis*>;

    // The registry, built on the first call.
    static CFueGroeSignalRegistry& Instance();

    CFueGroeSignalRegistry(CFueGroeSignalRegistry const&) = delete;
    CFueGroeSignalRegistry& operator=(CFueGroeSignalRegistry const&) = delete;

    // False for -1, a null module or an id already taken (the first module keeps it).
    bool Register(std::pair<int, CFueGroeBasis*> const& entry);
    // False for -1 and for an id that is not registered.
    bool Unregister(int id);
    // The generating module of an id; null when none.
    CFueGroeBasis* Generator(int id) const;
    // The entries in ascending id order, copied under the lock.
    Entries Snapshot() const;

private:
    CFueGroeSignalRegistry() = default;

    mutable std::mutex m_lock;
    Entries m_entries;
};
