#include "configuration-builder/ReplaceList.h"

#include "configuration-builder/ParseException.h"

namespace {

void RefuseLongText(const std::wstring& text, const CString& name) {
    if (text.size() <= static_cast<size_t>(CReplaceItem::kMaxTextLength))
        return;
    CString message;
    message.Format(L"Replacing '%s' makes a text of more than %d characters", name.GetString(),
                   CReplaceItem::kMaxTextLength);
    throw CParseException(message);
}

}  // namespace

int CReplaceItem::Replace(CString& text) const {
    if (m_name.IsEmpty())
        return 0;
    const std::wstring source(text.GetString(), text.GetLength());
    const std::wstring name(m_name.GetString(), m_name.GetLength());
    std::wstring result;
    size_t scan = 0;
    int count = 0;
    for (size_t at = source.find(name); at != std::wstring::npos; at = source.find(name, scan)) {
        result.append(source, scan, at - scan);
        result.append(m_value.GetString(), m_value.GetLength());
        RefuseLongText(result, m_name);
        scan = at + name.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result.append(source, scan, std::wstring::npos);
    RefuseLongText(result, m_name);
    text = CString(result.data(), static_cast<int>(result.size()));
    return count;
}

void CReplaceList::Add(const CString& name, const CString& value) {
    m_items.push_back(std::make_unique<CReplaceItem>(name, value));
}

bool CReplaceList::IsDefined(const CString& name) const { return Find(name) != nullptr; }

const CReplaceItem* CReplaceList::Find(const CString& name) const {
    for (const auto& item : m_items)
        if (item->Name() == name)
            return item.get();
    return nullptr;
}

void CReplaceList::Expand(CString& text) const {
    for (const CReplaceList* list = this; list; list = list->m_parent)
        for (const auto& item : list->m_items)
            item->Replace(text);
}
