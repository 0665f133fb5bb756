#include "filters/FilterCollection.h"

#include "filters/XmlChildren.h"

#include "Bellcove/PrWin.h"

#include <memory>

namespace Filter {

const wchar_t* const filtergroupdef_name = L"IIRFilter-FilterGroupDefinitionFile";
const wchar_t* const filterlist_name = L"IIRFilter";

namespace {

const wchar_t* const kUnnamedFile = L"unnamed-filter.xml";

// The family the element's "Family" text names; family_invalid for any other text.
family_t FamilyOf(const xmlnode& item) {
    const xmlnode family = item[L"Family"];
    for (const family_t known : {family_file, family_parametric, family_polynomial})
        if (family == filter_family_names[known])
            return known;
    return family_invalid;
}

std::unique_ptr<CFilter> NewFilter(const xmlnode& item) {
    switch (FamilyOf(item)) {
    case family_file: return std::make_unique<CFileFilter>();
    case family_parametric: return std::make_unique<CParametricFilter>();
    case family_polynomial: return std::make_unique<CPolynomialFilter>();
    default: return nullptr;
    }
}

// The writer replaces every element the reader takes for a filter, whatever the element's name;
// one kept under another name would come back as a second filter on the next read. Handles of
// the changing document are needed for the deletion, and each one ends the walk of the children.
bool DeleteFirstFilterElement(xmlnode& items) {
    items.List();
    for (xmlnode child = items++; !!child; child = items++)
        if (IsElement(child) && FamilyOf(child) != family_invalid)
            return child.Delete();
    return false;
}

void DeleteFilterElements(xmlnode& items) {
    items.List();
    // Each round removes one child, so there are at most as many rounds as children.
    for (long rounds = items.ListLength(); rounds > 0 && DeleteFirstFilterElement(items); --rounds) {
    }
    items.Delete(L"Filter");
}

}  // namespace

bool CFilterCollection::ReCalc() {
    bool all = true;
    for (auto& [key, filter] : m_filters)
        all = filter->calculate() && all;
    return all;
}

bool CFilterCollection::ReadFilters(filters_t& filters) {
    bool good = true;
    ForEachChildElement(m_document[CFilterSea::eItems], [&](const xmlnode& item) {
        std::unique_ptr<CFilter> filter = NewFilter(item);
        if (!filter || !good)
            return;
        if (!filter->read(item)) {
            PrWin::Output(CString(L"CFilterCollection::ReadFilterGroupDefinitionFile: Bad definition of filter '") +
                              NodeText(item[L"Name"]) + L"' in file '" + m_fileName + L"'\n",
                          PrWin::CatInternal, PrWin::StyleAlarm);
            good = false;
            return;
        }
        if (auto* file = dynamic_cast<CFileFilter*>(filter.get()))
            file->basefolder(m_baseFolder);
        const int key = static_cast<int>(filters.size());
        if (filters.insert({key, filter.get()}).second)
            filter.release();
    });
    return good;
}

bool CFilterCollection::ReadFilterGroupDefinitionFile(bool recalc) {
    const CFilterSea previous(m_document);
    filters_t filters;
    if (!m_document.read(m_fileName)) {
        PrWin::Output(CString(L"CFilterCollection::ReadFilterGroupDefinitionFile: Couldn't read filter group "
                              L"definitions from file '") +
                          m_fileName + L"'\n",
                      PrWin::CatInternal, PrWin::StyleAlarm);
        return false;
    }
    if (!ReadFilters(filters)) {
        m_document = previous;
        return false;
    }
    groups_t groups;
    ForEachChildElement(m_document[CFilterSea::eGroups], [&](const xmlnode& node) {
        CFilterGroup group;
        if (group.read(filters, node))
            groups.insert({static_cast<int>(groups.size()), group});
    });

    m_dirty = false;
    m_filters.swap(filters);
    m_groups.swap(groups);
    // A filter that cannot be designed reports itself (a file filter) or is named by the groups
    // that pass it through.
    if (recalc)
        ReCalc();
    return true;
}

bool CFilterCollection::WriteFilterGroupDefinitionFile() {
    if (!m_dirty)
        return true;
    xmlnode items = m_document[CFilterSea::eItems];
    if (!items)
        items = m_document[CFilterSea::eItems] = L"";
    DeleteFilterElements(items);
    for (const auto& [key, filter] : m_filters) {
        xmlnode item = items.Append(L"Filter");
        filter->write(item);
    }
    xmlnode groups = m_document[CFilterSea::eGroups];
    if (!groups)
        groups = m_document[CFilterSea::eGroups] = L"";
    groups.Delete(L"GroupDef");
    for (const auto& [key, group] : m_groups)
        group.write(m_filters, m_document, group.name());

    if (m_fileName.IsEmpty()) {
        m_fileName = kUnnamedFile;
        PrWin::Output(CString(L"CRawFilter::WriteFilterGroupDefinitionFile: No filename given. Saving as '") +
                          kUnnamedFile + L"'",
                      PrWin::CatInternal, PrWin::StyleWarning);
    }
    if (!m_document.write(m_fileName)) {
        PrWin::Output(CString(L"CRawFilter::WriteFilterGroupDefinitionFile: Couldn't write group definitions to "
                              L"file '") +
                          m_fileName + L"'",
                      PrWin::CatInternal, PrWin::StyleAlarm);
        return false;
    }
    m_dirty = false;
    return true;
}

}  // namespace Filter
