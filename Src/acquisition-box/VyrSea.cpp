// The box configuration document.

#include "acquisition-box/VyrSea.h"
#include "acquisition-box/FenwickStrings.h"

#include <vector>

namespace {

// Builds an XPath by placing the touched attribute's name between the two parts, so the queries
// and ClearTouched use the same name.
_bstr_t Query(wchar_t const* before, wchar_t const* after) {
    return _bstr_t(before) + _bstr_t(fenwick::XmlName(fenwick::XmlTouched)) + _bstr_t(after);
}

}  // namespace

const _bstr_t& CVyrSea::rootname() const {
    static const _bstr_t name(fenwick::XmlName(fenwick::XmlRoot));
    return name;
}

bool CVyrSea::read(const wchar_t* path) {
    if (!xmldoc::read(path))
        return false;
    const xmlnode element = root();
    if (!element) {
        SetReadFailure(L"no root element");
        return false;
    }
    // A well-formed document with another root is refused too, and the failure text gives both
    // names.
    if (element.Name() != rootname()) {
        SetReadFailure(L"the root element is '" + CString(static_cast<const wchar_t*>(element.Name())) + L"', not '" +
                       CString(static_cast<const wchar_t*>(rootname())) + L"'");
        return false;
    }
    return true;
}

// Sorts a copy, so the document in memory keeps its module order; if the stylesheet doesn't parse,
// the copy is written unsorted.
bool CVyrSea::write(const wchar_t* path) const {
    xmldoc copy(*this);
    xmldoc stylesheet;
    if (stylesheet.read_string(fenwick::ModuleSortStylesheet()))
        copy.transform(stylesheet);
    return copy.write(path);
}

xmlnode CVyrSea::ModulesElement() { return root()[fenwick::XmlName(fenwick::XmlModules)]; }

const xmlnode CVyrSea::ModulesElement() const { return root()[fenwick::XmlName(fenwick::XmlModules)]; }

void CVyrSea::ActiveModules(xmlnode& list) {
    list = ModulesElement();
    // XPath compares every Active descendant, at any depth, and one equal to 1 is enough to select
    // the module.
    list.Find(L"./*[.//Active=1]");
}

void CVyrSea::UntouchedModules(xmlnode& list) {
    list = ModulesElement();
    // Tests only that the attribute is absent; a module carrying it with any value, even 0, counts
    // as touched.
    list.Find(Query(L"./*[not(@", L")]"));
}

void CVyrSea::UntouchedActiveModules(xmlnode& list) {
    list = ModulesElement();
    list.Find(Query(L"./*[not(@", L") and .//Active=1]"));
}

void CVyrSea::DeleteNodes(xmlnode& list) {
    list.ResetListIterator();
    // Collects all nodes before the first deletion, so the list is not being stepped through while
    // its nodes leave the tree.
    std::vector<xmlnode> found;
    for (xmlnode node = list++; !!node; node = list++)
        found.push_back(node);
    for (xmlnode& node : found) {
        TRACE(L"'delete' node %s\n", static_cast<wchar_t const*>(node.Name()));
        node.Delete();
    }
}

void CVyrSea::ClearTouched() {
    xmlnode list = ModulesElement();
    if (!list)
        return;
    list.Find(Query(L"./*[@", L"]"));
    for (xmlnode node = list++; !!node; node = list++)
        node.DeleteAttribute(fenwick::XmlName(fenwick::XmlTouched));
}
