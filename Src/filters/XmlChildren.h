#pragma once
// Library-internal: iteration over the child elements of a node of the XML wrapper.

#include "Fundrel/DescriptionTree.h"
#include "platform/core/CString.h"

namespace Filter {

// The element's text; empty for a missing element.
inline CString NodeText(const xmlnode& node) {
    if (!node)
        return CString();
    const _bstr_t text(static_cast<_variant_t>(node));
    const wchar_t* p = text;
    return CString(p ? p : L"");
}

// The element's child of that name, created (empty) when missing.
inline xmlnode ChildOrNew(xmlnode& node, const wchar_t* name) {
    xmlnode child = node[name];
    if (!child)
        child = node.Append(name);
    return child;
}

// True for an element; false for text, comments and the other nodes that are no elements.
inline bool IsElement(const xmlnode& node) {
    const CBString name = node.Name();
    const wchar_t* text = name;
    return text && text[0] != L'#' && text[0] != L'\0';
}

// Calls visit(child) for every child element of node, in document order.
template <class Visit>
void ForEachChildElement(const xmlnode& node, Visit visit) {
    node.List();
    for (;;) {
        const xmlnode child = node++;
        if (!child)
            return;
        if (IsElement(child))
            visit(child);
    }
}

}  // namespace Filter
