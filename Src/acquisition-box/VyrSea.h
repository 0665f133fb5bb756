#pragma once
// CVyrSea, the box configuration document: root "VYR", the box modules under "Modules", the
// queries for active, untouched and untouched active module elements, and a save that sorts
// the module elements by "Id" (as text) with the library's fixed stylesheet. Main thread.

#include "Fundrel/DescriptionTree.h"

#include "acquisition-box/FenwickExport.h"

class FENWICK_EXPORT CVyrSea : public xmldoc {
public:
    // True only when the file was read and its root element is named "VYR" exactly.
    bool read(const wchar_t* path) override;
    // A sorted copy is written; the document itself stays as it is.
    bool write(const wchar_t* path) const override;
    const _bstr_t& rootname() const override;

    xmlnode ModulesElement();
    const xmlnode ModulesElement() const;
    // The found elements are listed in `list` (iterate with operator++).
    void ActiveModules(xmlnode& list);
    void UntouchedModules(xmlnode& list);
    void UntouchedActiveModules(xmlnode& list);
    // Deletes every node the list found.
    static void DeleteNodes(xmlnode& list);
    // Removes "touched" from every module element.
    void ClearTouched();
};
