#include "Bellcove/ResSeaTableInterface.h"

#include "Bellcove/ResourceEntry.h"

#include <algorithm>
#include <cwchar>

CResSeaTableInterface::CResSeaTableInterface()
    : m_name(new wchar_t[512]()), m_nameCapacity(512), m_values(new wchar_t[8192]()), m_valuesCapacity(8192)
{
}

CResSeaTableInterface::CResSeaTableInterface(const CResSeaTableInterface& other)
    : m_name(new wchar_t[other.m_nameCapacity]),
      m_nameCapacity(other.m_nameCapacity),
      m_values(new wchar_t[other.m_valuesCapacity]),
      m_valuesCapacity(other.m_valuesCapacity),
      m_listCounter(other.m_listCounter)
{
    std::wmemcpy(m_name, other.m_name, m_nameCapacity);
    std::wmemcpy(m_values, other.m_values, m_valuesCapacity);
}

CResSeaTableInterface& CResSeaTableInterface::operator=(const CResSeaTableInterface& other)
{
    if (this == &other)
        return *this;
    wchar_t* name = new wchar_t[other.m_nameCapacity];
    wchar_t* values = new wchar_t[other.m_valuesCapacity];
    std::wmemcpy(name, other.m_name, other.m_nameCapacity);
    std::wmemcpy(values, other.m_values, other.m_valuesCapacity);
    delete[] m_name;
    delete[] m_values;
    m_name = name;
    m_values = values;
    m_nameCapacity = other.m_nameCapacity;
    m_valuesCapacity = other.m_valuesCapacity;
    m_listCounter = other.m_listCounter;
    return *this;
}

CResSeaTableInterface::~CResSeaTableInterface()
{
    delete[] m_name;
    delete[] m_values;
}

namespace {

// Copies text without leading white space, doubling single quotes; grows the buffer by
// doubling until it holds the text's length plus `spare`.
void CopyQuoted(const wchar_t* text, wchar_t*& buffer, unsigned int& capacity, unsigned int spare)
{
    text = CResourceEntry::NextNonSpace(text);
    size_t quotes = 0;
    for (const wchar_t* p = text; *p != L'\0'; ++p)
        quotes += *p == L'\'' ? 1 : 0;
    const size_t length = std::wcslen(text);
    unsigned int wanted = capacity;
    while (wanted < length + spare || wanted < length + quotes + 1)
        wanted *= 2;
    if (wanted != capacity) {
        delete[] buffer;
        buffer = new wchar_t[wanted];
        capacity = wanted;
    }
    wchar_t* out = buffer;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        *out++ = *p;
        if (*p == L'\'')
            *out++ = L'\'';
    }
    *out = L'\0';
}

} // namespace

bool CResSeaTableInterface::PrepareLineValues(const wchar_t* name, const wchar_t* values)
{
    const wchar_t* start = CResourceEntry::NextNonSpace(name != nullptr ? name : L"");
    if (*start == L'\0')
        return false;
    CopyQuoted(start, m_name, m_nameCapacity, 10);
    const wchar_t* valueStart = CResourceEntry::NextNonSpace(values != nullptr ? values : L"");
    CopyQuoted(*valueStart == L'\0' ? L" " : valueStart, m_values, m_valuesCapacity, 20);
    if (*valueStart == L'\0')
        std::wcscpy(m_values, L" ");
    return true;
}
