#pragma once
// Candidate-sea parameter sources: one calculation parameter of the candidate, read as one value
// per instrument parameter (optionally of one instrument only) and converted to the value type.
// The cache loads on first use; the owner empties it (cache and loaded flag) whenever the
// parameter tables are read again, since text values point into the table's records.
//
// Threads: main thread only; the lazy load is not guarded.

#include "Bellcove/DataSourceBase.h"

#include <functional>
#include <map>
#include <sstream>
#include <type_traits>
#include "Dunmere/DunmereExport.h"

namespace DataSource {

// Walks the rows of "<TIpCalcParameter>" of the process-wide parameter data with that
// calculation-parameter number, in table order, with the row's instrument parameter, its
// instrument (-1 when the parameter is unknown) and its value text.
DUNMERE_EXPORT void
ForEachCalcParameter(int calcParameter,
                     const std::function<void(int parameter, int instrument, const wchar_t* text)>& visit);

template <class T>
class CCandidateSeaDataSource : public CDataSourceBase<T> {
public:
    using cache_type = std::map<int, T>;

    CCandidateSeaDataSource(int calcParameter, int instrument)
        : m_calcParameter(calcParameter), m_instrument(instrument) {}

    bool Get(T& value) override { return Get(value, m_key); }
    // False when the id is not cached, or when this call loaded the cache and found a row whose
    // instrument parameter has no instrument.
    bool Get(T& value, int id) {
        if (!this->m_loaded && !Load())
            return false;
        const auto it = m_cache.find(id);
        if (it == m_cache.end())
            return false;
        value = it->second;
        return true;
    }
    typename cache_type::const_iterator Begin() {
        if (!this->m_loaded)
            Load();
        return m_cache.begin();
    }
    typename cache_type::const_iterator End() const { return m_cache.end(); }
    void Reset() {
        m_cache.clear();
        this->m_loaded = false;
    }

    int m_calcParameter;
    int m_key = -1;
    int m_instrument;
    cache_type m_cache;

private:
    bool Load() {
        bool consistent = true;
        ForEachCalcParameter(m_calcParameter, [&](int parameter, int instrument, const wchar_t* text) {
            if (instrument == -1)
                consistent = false;
            else if (m_instrument == -1 || m_instrument == instrument)
                m_cache.emplace(parameter, Convert(text));
        });
        this->m_loaded = true;
        return consistent;
    }

    static T Convert(const wchar_t* text) {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, float>) {
            std::wistringstream in(text);
            T value = 0;
            in >> value;
            // An int beyond the range keeps the nearest int the stream gives; no number is 0.
            if constexpr (std::is_same_v<T, int>)
                return value;
            else
                return in.fail() ? T(0) : value;
        } else
            return text;
    }
};

}  // namespace DataSource
