#include "Bellcove/ResSeaTableInterface.h"

#include "Bellcove/ResourceEntry.h"

#include <algorithm>
#include <cwchar>

CResSeaTableInterface::CResSeaTableInterface() = default;

CResSeaTableInterface::~CResSeaTableInterface() = default;

namespace {

// Copies text without leading white space, doubling single quotes; grows the buffer by
// doubling until it holds the text's length plus `spare`.
template <class Buffer>
void CopyQuoted(const wchar_t* text, Buffer& buffer, unsigned int spare) {
    text = CResourceEntry::NextNonSpace(text);
    size_t quotes = 0;
    for (const wchar_t* p = text; *p != L'\0'; ++p)
        quotes += *p == L'\'' ? 1 : 0;
    const size_t length = std::wcslen(text);
    size_t wanted = buffer.Capacity();
    while (wanted < length + spare || wanted < length + quotes + 1)
        wanted *= 2;
    buffer.Reserve(wanted);
    wchar_t* out = buffer;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        *out++ = *p;
        if (*p == L'\'')
            *out++ = L'\'';
    }
    *out = L'\0';
}

}  // namespace

bool CResSeaTableInterface::PrepareLineValues(const wchar_t* name, const wchar_t* values) {
    const wchar_t* start = CResourceEntry::NextNonSpace(name != nullptr ? name : L"");
    if (*start == L'\0')
        return false;
    CopyQuoted(start, m_name, 10);
    const wchar_t* valueStart = CResourceEntry::NextNonSpace(values != nullptr ? values : L"");
    CopyQuoted(*valueStart == L'\0' ? L" " : valueStart, m_values, 20);
    if (*valueStart == L'\0')
        std::wcscpy(m_values, L" ");
    return true;
}
