#pragma once
// The element forms every ATFX instance shares: one sub-element per attribute, its text a
// wide string, a decimal number, an id or a list of ids.

#include "file-services/XmlNode.h"

#include "platform/core/CString.h"

#include <memory>
#include <vector>

namespace AsamAtf::xml {

inline void AddText(CXmlNode* element, wchar_t const* name, CString const& text) {
    element->NewSubNode(name)->SetValue(text);
}

inline void AddInt(CXmlNode* element, wchar_t const* name, int value) { element->NewSubNode(name)->SetValue(value); }

// The id of a related instance; an absent instance leaves the element empty, since no instance
// has the id 0.
template <typename T>
void AddId(CXmlNode* element, wchar_t const* name, T const* instance) {
    CXmlNode* node = element->NewSubNode(name);
    if (instance != nullptr)
        node->SetValue(instance->id);
    else
        node->SetValue(CString());
}

// Decimal ids in list order, each followed by one blank.
template <typename Pointer>
CString IdList(std::vector<Pointer> const& instances) {
    CString text;
    for (auto const& instance : instances)
        text.AppendFormat(L"%d ", instance->id);
    return text;
}

template <typename Pointer>
void AddIdList(CXmlNode* element, wchar_t const* name, std::vector<Pointer> const& instances) {
    AddText(element, name, IdList(instances));
}

// 18 significant digits in the general format, point as separator.
CString Number(double value);
// Each number in that form, followed by one blank.
CString NumberList(std::vector<double> const& values);

}  // namespace AsamAtf::xml
