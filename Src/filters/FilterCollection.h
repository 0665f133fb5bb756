#pragma once
// The filter collection: every filter and filter group of a configuration and the filter-group
// definition file they are kept in. The document is kept between reading and writing, so that
// elements this library does not know survive a rewrite. Changes reach the file only after
// Kick().

#include "filters/Filter.h"
#include "filters/FilterGroup.h"
#include "filters/FilterSea.h"
#include "filters/NamedObjectMap.h"

#include "platform/core/CString.h"
#include "filters/QuillonExport.h"

namespace Filter {

using groups_t = CNamedObjectMap<CFilterGroup>;

// Application-sea key of the definition file's name, and the resource list of filters, for the
// processing-modules library.
extern QUILLON_EXPORT const wchar_t* const filtergroupdef_name;
extern QUILLON_EXPORT const wchar_t* const filterlist_name;

class QUILLON_EXPORT CFilterCollection {
public:
    CFilterCollection() = default;
    CFilterCollection(const CFilterCollection& other) = default;
    CFilterCollection& operator=(const CFilterCollection& other) = default;

    CString& FilterGroupDefinitionFileName() { return m_fileName; }
    const CString& FilterGroupDefinitionFileName() const { return m_fileName; }
    // The folder relative prototype-file names of file filters are taken from (given to every
    // file filter read from the definition file).
    CString& BaseFolder() { return m_baseFolder; }
    const CString& BaseFolder() const { return m_baseFolder; }
    filters_t& Filters() { return m_filters; }
    const filters_t& Filters() const { return m_filters; }
    groups_t& FilterGroups() { return m_groups; }
    const groups_t& FilterGroups() const { return m_groups; }

    // Marks the collection for the next write.
    void Kick() { m_dirty = true; }
    // Designs every filter; true when all succeeded.
    bool ReCalc();
    // Replaces filters and groups by the file's. False, reported, with filters, groups and the
    // kept document unchanged, when the file cannot be read or a filter in it is malformed.
    bool ReadFilterGroupDefinitionFile(bool recalc);
    // Writes filters and groups into the kept document and saves it, when kicked.
    bool WriteFilterGroupDefinitionFile();

private:
    bool ReadFilters(filters_t& filters);

    CString m_fileName;
    CString m_baseFolder;
    filters_t m_filters;
    groups_t m_groups;
    CFilterSea m_document;
    bool m_dirty = false;
};

}  // namespace Filter
