#pragma once
// The one base of the data sources (namespace DataSource): data of type T, one value or a whole
// container, taken from a sea when it is needed. Parameter sources answer Get for their current
// key; container sources Read and Write a container bound to a sea entry. The flag says whether
// the source has been read since it was made or emptied.

namespace DataSource {

template <class T>
class CDataSourceBase {
public:
    // Abstract: only the parameter and container sources are made.
    virtual ~CDataSourceBase() = 0;

    // The value of the current key; false when there is none. Nothing in the base.
    virtual bool Get(T&) { return false; }
    // Chooses the current key; nothing in the base.
    virtual void Select(int) {}
    // The whole container; false when the source has none for it. Nothing in the base.
    virtual bool Read(T&) { return false; }
    // Stores the container back; nothing in the base.
    virtual void Write(T const&) {}

    bool WasRead() const { return m_loaded; }

    bool m_loaded = false;
};

template <class T>
CDataSourceBase<T>::~CDataSourceBase() = default;

}  // namespace DataSource
