#include "speed-and-resampling/FueGroeSignalRegistry.h"

CFueGroeSignalRegistry& CFueGroeSignalRegistry::Instance() {
    static CFueGroeSignalRegistry registry;
    return registry;
}

bool CFueGroeSignalRegistry::Register(std::pair<int, CFueGroeBasis*> const& entry) {
    if (entry.first == -1 || entry.second == nullptr)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.insert(entry).second;
}

bool CFueGroeSignalRegistry::Unregister(int id) {
    if (id == -1)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries.erase(id) != 0;
}

CFueGroeBasis* CFueGroeSignalRegistry::Generator(int id) const {
    std::lock_guard<std::mutex> guard(m_lock);
    auto const found = m_entries.find(id);
    return found != m_entries.end() ? found->second : nullptr;
}

CFueGroeSignalRegistry::Entries CFueGroeSignalRegistry::Snapshot() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries;
}
