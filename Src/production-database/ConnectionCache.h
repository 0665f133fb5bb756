#pragma once
// A process-wide map of one kind kept per connection and table: every accessor of the same
// settings (by their unique identifier, so also copies) and table shares it, and it outlives the
// accessors. A map filled under a lower version of the settings than their current one is
// emptied before it is used. The maps are locked: threads with settings of their own may use
// their caches at once.

#include "production-database/DatabaseConnectionData.h"

#include "platform/core/CString.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

template <class Key, class Value>
class CConnectionCache {
public:
    CConnectionCache(const CDatabaseConnectionData& settings, const CString& table)
        : m_settings(&settings), m_table(table) {}

    // The cached value of the key, copied into `value`; false (and `value` untouched) on a miss.
    bool Find(const Key& key, Value& value) const {
        std::lock_guard lock(Mutex());
        const Map& map = Current();
        const auto found = map.find(key);
        if (found == map.end())
            return false;
        value = found->second;
        return true;
    }

    void Store(const Key& key, const Value& value) const {
        std::lock_guard lock(Mutex());
        Current()[key] = value;
    }

    size_t Size() const {
        std::lock_guard lock(Mutex());
        return Current().size();
    }

private:
    using Map = std::map<Key, Value>;
    struct Entry {
        Map map;
        int version = 0;
    };

    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    // The table as std::wstring: a pair's comparison would take a CString for its pointer.
    static std::map<std::pair<int, std::wstring>, Entry>& Entries() {
        static std::map<std::pair<int, std::wstring>, Entry> entries;
        return entries;
    }

    // Called with the lock held.
    Map& Current() const {
        const int version = m_settings->Version();
        auto [at, made] = Entries().try_emplace({m_settings->UniqueIdentifier(), std::wstring(m_table.GetString())});
        Entry& entry = at->second;
        if (made || entry.version < version) {
            entry.map.clear();
            entry.version = version;
        }
        return entry.map;
    }

    const CDatabaseConnectionData* m_settings;
    CString m_table;
};
