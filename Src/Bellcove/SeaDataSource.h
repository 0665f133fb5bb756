#pragma once
// Container data sources: one container of records bound to one list entry of a sea. Reading
// replaces the container by one element per line, writing replaces the lines by one line per
// element; each element converts itself with the wide stream operators of its type. A list is
// written only after it has been read once. Main thread only, like the seas.

#include "Bellcove/DataSourceBase.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <sstream>
#include <string>

namespace DataSource {

template <typename C>
class CStdSeaContainerDataSource : public CDataSourceBase<C> {
public:
    CStdSeaContainerDataSource(CString key, CResourceSea* sea) : m_key(std::move(key)), m_sea(sea) {}
    virtual ~CStdSeaContainerDataSource() = 0;

    // True when the entry existed and the container was replaced; always arms writing.
    bool Read(C& container) override {
        this->m_loaded = true;
        if (!m_sea)
            return false;
        CResourceList list(static_cast<CResourceSea const*>(m_sea), m_key);
        if (list.Status() != 1)
            return false;
        container.clear();
        for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
            CString text;
            if (CResourceEntry* line = list.GetCurrentLine())
                line->GetLineValuePart(text);
            std::wistringstream in{std::wstring(static_cast<wchar_t const*>(text))};
            typename C::value_type element{};
            in >> element;
            container.push_back(element);
        }
        return true;
    }

    void Write(C const& container) override {
        if (!this->m_loaded || !m_sea)
            return;
        CResourceList list(m_sea, m_key);
        list.RemoveAll();
        std::wostringstream out;
        for (auto const& element : container) {
            out.str(std::wstring());
            out.clear();
            out << element;
            if (CResourceEntry* line = list.AddLineTail())
                line->SetSeaLine(out.str().c_str());
        }
    }

    CString m_key;
    CResourceSea* m_sea;
};

template <typename C>
CStdSeaContainerDataSource<C>::~CStdSeaContainerDataSource() = default;

template <typename C>
class CPreferenceSeaContainerDataSource : public CStdSeaContainerDataSource<C> {
public:
    explicit CPreferenceSeaContainerDataSource(CString key = CString())
        : CStdSeaContainerDataSource<C>(std::move(key), CSeaBase::PreferenceSea()) {}
    CPreferenceSeaContainerDataSource(CPreferenceSeaContainerDataSource const&) = default;
    ~CPreferenceSeaContainerDataSource() override = default;
};

template <typename C>
class CApplicationSeaContainerDataSource : public CStdSeaContainerDataSource<C> {
public:
    explicit CApplicationSeaContainerDataSource(CString key = CString())
        : CStdSeaContainerDataSource<C>(std::move(key), CSeaBase::ApplicationSea()) {}
    CApplicationSeaContainerDataSource(CApplicationSeaContainerDataSource const&) = default;
    ~CApplicationSeaContainerDataSource() override = default;
};

}  // namespace DataSource
