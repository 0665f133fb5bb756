#include "configuration-builder/ReplaceList.h"

#include "configuration-builder/ParseException.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Traits = std::char_traits<wchar_t>;

// Where a name occurs in a text, each search going on from a given place. A short name is found
// by the library's search; a long one in time linear in the text (Knuth-Morris-Pratt), since the
// library's search compares the name anew at every place, and a long name that repeats its own
// beginning (a name grown by expansion) would take the product of both lengths.
class NameSearch {
public:
    explicit NameSearch(std::wstring_view name) : m_name(name) {
        if (name.size() <= kShortName)
            return;
        // m_border[i]: the length of the longest proper border of the name's first i + 1 characters.
        m_border.assign(name.size(), 0);
        uint32_t length = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            while (length > 0 && name[i] != name[length])
                length = m_border[length - 1];
            if (name[i] == name[length])
                ++length;
            m_border[i] = length;
        }
    }

    // The first occurrence at or behind from, or npos.
    size_t Find(std::wstring_view text, size_t from) const {
        if (m_border.empty())
            return text.find(m_name, from);
        size_t matched = 0;
        for (size_t i = from; i < text.size(); ++i) {
            while (matched > 0 && text[i] != m_name[matched])
                matched = m_border[matched - 1];
            if (text[i] == m_name[matched] && ++matched == m_name.size())
                return i + 1 - matched;
        }
        return std::wstring_view::npos;
    }

private:
    static constexpr size_t kShortName = 32;

    std::wstring_view m_name;
    std::vector<uint32_t> m_border;
};

}  // namespace

// The text is changed in its own buffer: a long text is neither copied for each entry nor for
// each occurrence, and one that does not hold the name is not touched at all.
int CReplaceItem::Replace(CString& text) const {
    if (m_name.IsEmpty())
        return 0;
    const size_t nameLength = static_cast<size_t>(m_name.GetLength());
    const size_t valueLength = static_cast<size_t>(m_value.GetLength());
    const size_t oldLength = static_cast<size_t>(text.GetLength());
    const NameSearch search(std::wstring_view(m_name.GetString(), nameLength));
    const bool grows = valueLength > nameLength;
    // Where the name occurs, searching on behind each occurrence; kept only where the text grows
    // and is filled from its end.
    std::vector<uint32_t> found;
    size_t count = 0;
    {
        const std::wstring_view source(text.GetString(), oldLength);
        for (size_t at = search.Find(source, 0); at != std::wstring_view::npos;
             at = search.Find(source, at + nameLength)) {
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
    for (size_t at = search.Find(source, 0); at != std::wstring_view::npos; at = search.Find(source, read)) {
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
