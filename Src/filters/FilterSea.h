#pragma once
// The filter-group definition file as an XML document: root "Filter", a "Version" entry checked
// on reading and stamped on writing, the filter groups under "Groups" and the filters under
// "Items". Elements this library does not know are kept as they were read.

#include "Fundrel/DescriptionTree.h"
#include "filters/QuillonExport.h"

class QUILLON_EXPORT CFilterSea : public xmldoc {
public:
    enum entries {
        eVersion = 0,
        eGroups = 1,
        eItems = 2
    };

    static const _bstr_t xmlrootname;
    static constexpr unsigned version = 1;
    static const wchar_t* const entryNames[3];

    // Loads the file; false when it cannot be parsed, its root is not "Filter" or its version
    // is not 1. A failed read keeps the document that was there before.
    bool read(const wchar_t* file) override;
    // Stamps the version and saves through a temporary file that then replaces the file.
    bool write(const wchar_t* file) const override;

    // The root's child element of that name (created on first write in the modifiable form).
    xmlnode operator[](entries entry);
    const xmlnode operator[](entries entry) const;
    xmlnode operator[](const _bstr_t& name);
    const xmlnode operator[](const _bstr_t& name) const;

    static _bstr_t entryName(entries entry) { return _bstr_t(entryNames[entry]); }
    static unsigned Version() { return version; }

    // Removes the "Groups" entry with everything in it.
    void eraseSignals();

protected:
    const _bstr_t& rootname() const override { return xmlrootname; }
};
