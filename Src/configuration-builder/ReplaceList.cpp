#include "configuration-builder/ReplaceList.h"

#include "configuration-builder/ParseException.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Traits = std::char_traits<wchar_t>;

}  // namespace

// The text is changed in its own buffer: a long text is neither copied for each entry nor for
// each occurrence, and one that does not hold the name is not touched at all.
int CReplaceItem::Replace(CString& text) const {
    if (m_name.IsEmpty())
        return 0;
    const size_t nameLength = static_cast<size_t>(m_name.GetLength());
    const size_t valueLength = static_cast<size_t>(m_value.GetLength());
    const size_t oldLength = static_cast<size_t>(text.GetLength());
    const std::wstring_view name(m_name.GetString(), nameLength);
    const bool grows = valueLength > nameLength;
    // Where the name occurs, searching on behind each occurrence; kept only where the text grows
    // and is filled from its end.
    std::vector<uint32_t> found;
    size_t count = 0;
    {
        const std::wstring_view source(text.GetString(), oldLength);
        for (size_t at = source.find(name); at != std::wstring_view::npos; at = source.find(name, at + nameLength)) {
            ++count;
            if (grows)
                found.push_back(static_cast<uint32_t>(at));
        }
    }
    if (count == 0)
        return 0;
    const size_t newLength = oldLength - count * nameLength + count * valueLength;
    if (newLength > static_cast<size_t>(kMaxTextLength)) {
        CString message;
        message.Format(L"Replacing '%s' makes a text of more than %d characters", m_name.GetString(), kMaxTextLength);
        throw CParseException(message);
    }
    const wchar_t* value = m_value.GetString();
    if (grows) {
        wchar_t* data = text.GetBufferSetLength(static_cast<int>(newLength));
        size_t end = oldLength;
        size_t out = newLength;
        for (auto at = found.rbegin(); at != found.rend(); ++at) {
            const size_t behind = *at + nameLength;
            out -= end - behind;
            Traits::move(data + out, data + behind, end - behind);
            out -= valueLength;
            Traits::copy(data + out, value, valueLength);
            end = *at;
        }
        return static_cast<int>(count);
    }
    wchar_t* data = text.GetBuffer();
    const std::wstring_view source(data, oldLength);
    size_t read = 0;
    size_t out = 0;
    // Only the part before the search position is rewritten; the search reads what follows.
    for (size_t at = source.find(name); at != std::wstring_view::npos; at = source.find(name, read)) {
        Traits::move(data + out, data + read, at - read);
        out += at - read;
        Traits::copy(data + out, value, valueLength);
        out += valueLength;
        read = at + nameLength;
    }
    Traits::move(data + out, data + read, oldLength - read);
    text.Truncate(static_cast<int>(newLength));
    return static_cast<int>(count);
}

void CReplaceList::Add(CString name, CString value) {
    m_items.push_back(std::make_unique<CReplaceItem>(std::move(name), std::move(value)));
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
