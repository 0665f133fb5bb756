// Grid parameters: values, texts, sea and XML persistence; the collection base.

#include "acquisition-box/GridParameter.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Fundrel/DescriptionTree.h"
#include "Fundrel/Formatting.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <sstream>
#include <string>

namespace {

bool Printable(wchar_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

// Leading decimal digits (with a sign); 0 when there are none; beyond int saturated.
long long LeadingInteger(CString const& text) {
    wchar_t const* begin = text.GetString();
    wchar_t* end = nullptr;
    errno = 0;
    long long const value = std::wcstoll(begin, &end, 10);
    return end == begin ? 0 : value;
}

// A decimal number; 0 when the text starts with none or names no finite number.
float LeadingReal(CString const& text) {
    wchar_t const* begin = text.GetString();
    wchar_t* end = nullptr;
    double const value = std::wcstod(begin, &end);
    if (end == begin || std::isnan(value))
        return 0.0f;
    return static_cast<float>(std::clamp(value, -static_cast<double>(std::numeric_limits<float>::max()),
                                         static_cast<double>(std::numeric_limits<float>::max())));
}

int ClampInt(long long value, int minimum, int maximum) {
    return static_cast<int>(std::clamp<long long>(value, minimum, std::max(minimum, maximum)));
}

float ClampReal(float value, float minimum, float maximum) {
    if (!std::isfinite(value))
        return value > 0 ? maximum : minimum;
    return std::min(std::max(value, minimum), maximum);
}

// The first text of the entry as a number by stream extraction; false when it holds none.
template <class T>
bool Extract(CResourceEntry* entry, T& value) {
    wchar_t const* text = entry != nullptr ? entry->EintragText(0) : nullptr;
    if (text == nullptr)
        return false;
    std::wistringstream stream(text);
    T read{};
    if (!(stream >> read))
        return false;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(read))
            return false;
    value = read;
    return true;
}

}  // namespace

namespace fenwick {

CString NodeText(xmlnode const& node) {
    _variant_t const value = node;
    _bstr_t const text(value);
    wchar_t const* chars = static_cast<wchar_t const*>(text);
    return CString(chars != nullptr ? chars : L"");
}

namespace {

XmlRefusal& Refusal() {
    static XmlRefusal refusal;
    return refusal;
}

}  // namespace

void SetXmlRefusal(XmlRefusal refusal) { Refusal() = std::move(refusal); }

bool ParseWholeNumber(CString const& text, long long& value) {
    wchar_t const* begin = text.GetString();
    while (std::iswspace(*begin))
        ++begin;
    if (*begin == 0 || text.GetLength() > 40)
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    long long const parsed = std::wcstoll(begin, &end, 10);
    if (end == begin || errno == ERANGE)
        return false;
    while (std::iswspace(*end))
        ++end;
    if (*end != 0)
        return false;
    value = parsed;
    return true;
}

bool CleanXmlName(CString& name) {
    std::wstring text = name.GetString();
    bool changed = false;
    for (wchar_t& c : text) {
        wchar_t const was = c;
        if (!Printable(c))
            c = L'$';
        else if (std::iswspace(c))
            c = L'-';
        changed = changed || c != was;
    }
    changed = strtr(text.data(), L"\\/:*?'\"<>|", L"---..`\u00B4()!") > 0 || changed;
    name = text.c_str();
    return changed;
}

}  // namespace fenwick

// ---- definition ----

void CGridParameter::Begin(CGridParamCollection* collection, CString const& name, int kind) {
    m_kind = kind;
    m_collection = collection;
    m_name = name;
}

void CGridParameter::DefineList(CGridParamCollection* collection, CString const& name, unsigned count, int const* ids,
                                wchar_t const* const* texts, int* bound) {
    Begin(collection, name, List);
    m_entries.clear();
    m_selected = nullptr;
    m_intValue = -1;
    m_listBound = bound;
    if (ids == nullptr || texts == nullptr)
        count = 0;
    for (unsigned i = 0; i < count; ++i) {
        auto item = std::make_unique<CGridParameterItem>();
        item->id = ids[i];
        item->text = texts[i] != nullptr ? texts[i] : L"";
        m_entries.push_back(std::move(item));
    }
}

void CGridParameter::DefineInteger(CGridParamCollection* collection, CString const& name, int value, int minimum,
                                   int maximum) {
    Begin(collection, name, Integer);
    m_intValue = value;
    m_intMinimum = minimum;
    m_intMaximum = maximum;
}

void CGridParameter::DefineFlag(CGridParamCollection* collection, CString const& name, bool value) {
    Begin(collection, name, Flag);
    m_flag = value;
    m_flagBound = nullptr;
}

void CGridParameter::DefineFlag(CGridParamCollection* collection, CString const& name, bool* bound) {
    Begin(collection, name, Flag);
    m_flag = false;
    m_flagBound = bound;
}

void CGridParameter::DefineText(CGridParamCollection* collection, CString const& name, CString const& text) {
    Begin(collection, name, Text);
    m_text = text;
}

void CGridParameter::DefineReal(CGridParamCollection* collection, CString const& name, float value, float minimum,
                                float maximum) {
    Begin(collection, name, Real);
    m_realValue = value;
    m_realMinimum = minimum;
    m_realMaximum = maximum;
}

// ---- values ----

int CGridParameter::ListValue() const { return m_selected != nullptr ? m_selected->id : m_intValue; }

int CGridParameter::BoundListValue() const {
    if (m_kind != List)
        return -1;
    if (m_listBound != nullptr)
        return *m_listBound;
    return m_selected != nullptr ? m_selected->id : -1;
}

CString CGridParameter::ListText() const {
    if (m_kind != List)
        return ValueText();
    if (m_listBound != nullptr && *m_listBound >= 0) {
        if (m_selected != nullptr && m_selected->id == *m_listBound)
            return m_selected->text;
        for (auto const& entry : m_entries)
            if (entry->id == *m_listBound)
                return entry->text;
        return CString();
    }
    return m_selected != nullptr ? m_selected->text : CString();
}

bool CGridParameter::FlagValue() const { return m_flagBound != nullptr ? *m_flagBound : m_flag; }

CString CGridParameter::ValueText() const {
    CString text;
    switch (m_kind) {
    case List:
        if (m_selected != nullptr)
            return m_selected->text;
        text.Format(L"<%d>", m_intValue);
        return text;
    case Integer: text.Format(L"%d", m_intValue); return text;
    case Flag: return FlagValue() ? L"True" : L"False";
    case Text: return m_text;
    case Real: text.Format(L"%g", static_cast<double>(m_realValue)); return text;
    default: return CString();
    }
}

bool CGridParameter::Changed() { return m_collection != nullptr && m_collection->OnParamChanged(this); }

bool CGridParameter::Select(int id) {
    if (m_kind != List)
        return false;
    for (auto const& entry : m_entries)
        if (entry->id == id) {
            m_selected = entry.get();
            return true;
        }
    return false;
}

bool CGridParameter::SetListValue(int id) {
    if (m_kind != List)
        return false;
    if (!Select(id)) {
        m_intValue = id;
        return false;
    }
    if (m_listBound != nullptr)
        *m_listBound = id;
    return Changed();
}

bool CGridParameter::SetText(CString const& text) {
    switch (m_kind) {
    case List:
        for (auto const& entry : m_entries)
            if (entry->text == text) {
                m_selected = entry.get();
                if (m_listBound != nullptr)
                    *m_listBound = entry->id;
                return Changed();
            }
        if (m_listBound != nullptr)
            *m_listBound = -1;
        return false;
    case Integer: {
        long long const parsed = LeadingInteger(text);
        m_intValue = ClampInt(parsed, m_intMinimum, m_intMaximum);
        return m_intValue != parsed ? true : Changed();
    }
    case Text: m_text = text; return Changed();
    case Real: {
        float const parsed = LeadingReal(text);
        m_realValue = ClampReal(parsed, m_realMinimum, m_realMaximum);
        return m_realValue != parsed ? true : Changed();
    }
    default: return Changed();
    }
}

bool CGridParameter::SetFlag(bool value) {
    if (m_kind != Flag)
        return false;
    m_flag = value;
    return Changed();
}

bool CGridParameter::SyncFromBound() {
    if (m_kind != List || m_listBound == nullptr)
        return false;
    if (m_selected != nullptr && m_selected->id == *m_listBound)
        return false;
    return Select(*m_listBound);
}

CString CGridParameter::XmlName() const {
    CString name = m_name;
    fenwick::CleanXmlName(name);
    return name;
}

// ---- persistence ----

int CGridParameter::ReadSea(CString const& prefix) {
    CResourceSea* sea = m_collection != nullptr ? m_collection->Sea() : nullptr;
    if (sea == nullptr)
        return 1;
    if ((m_kind == List && m_listBound != nullptr) || (m_kind == Flag && m_flagBound != nullptr))
        return 1;
    if (prefix.GetLength() + 1 + m_name.GetLength() > kMaxKeyLength) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CGridParameter::ReadSea(): the key of '%s' is longer than %d characters and is not read.\n",
                      m_name.Left(40).GetString(), kMaxKeyLength);
        return 0;
    }
    CString key;
    key.Format(L"%s-%s", prefix.GetString(), m_name.GetString());
    CResourceEntry* entry = sea->FindEntry(key.GetString());
    switch (m_kind) {
    case List: {
        int value = -1;
        Extract(entry, value);
        SetListValue(value);
        break;
    }
    case Integer: {
        long long value = m_intValue;
        Extract(entry, value);
        m_intValue = ClampInt(value, m_intMinimum, m_intMaximum);
        break;
    }
    case Flag: {
        // As the stream reads a flag: 0 or 1, anything else is no flag.
        bool value = m_flag;
        if (Extract(entry, value))
            m_flag = value;
        break;
    }
    case Text:
        if (entry != nullptr)
            m_text = sea->LookupGetString(key.GetString(), 0, m_text);
        break;
    case Real: {
        float value = m_realValue;
        Extract(entry, value);
        m_realValue = ClampReal(value, m_realMinimum, m_realMaximum);
        break;
    }
    default: return 1;
    }
    return entry != nullptr ? 1 : 0;
}

bool CGridParameter::ReadXml(xmlnode& node) {
    if (m_collection == nullptr)
        return false;
    xmlnode const& constNode = node;
    xmlnode const child = constNode[_bstr_t(XmlName().GetString())];
    if (!child)
        return false;
    // A value that is no finite number is refused: the setting keeps what it holds.
    auto const refuse = [&] {
        if (fenwick::Refusal())
            fenwick::Refusal()(XmlName(), child.Line(), fenwick::NodeText(child), ValueText());
    };
    switch (m_kind) {
    case List:
        if (m_listBound == nullptr) {
            double const value = static_cast<double>(child);
            if (std::isfinite(value))
                SetListValue(ClampInt(static_cast<long long>(std::clamp(value, -3e9, 3e9)),
                                      std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            else
                refuse();
        }
        break;
    case Integer: {
        double const value = static_cast<double>(child);
        if (std::isfinite(value))
            m_intValue = ClampInt(static_cast<long long>(std::clamp(value, -3e9, 3e9)), m_intMinimum, m_intMaximum);
        else
            refuse();
        break;
    }
    case Flag:
        if (m_flagBound == nullptr) {
            try {
                m_flag = static_cast<bool>(child);
            } catch (_com_error const&) {
                refuse();
            }
        }
        break;
    case Text: m_text = fenwick::NodeText(child); break;
    case Real: {
        float const value = static_cast<float>(child);
        if (std::isfinite(value))
            m_realValue = ClampReal(value, m_realMinimum, m_realMaximum);
        else
            refuse();
        break;
    }
    default: break;
    }
    return true;
}

void CGridParameter::WriteXml(xmlnode& node) {
    if (m_collection == nullptr)
        return;
    xmlnode child = node[_bstr_t(XmlName().GetString())];
    switch (m_kind) {
    case List:
        if (m_listBound == nullptr && ListValue() >= 0) {
            child = ListValue();
            child.Attribute(L"text") = ValueText();
        }
        break;
    case Integer: child = m_intValue; break;
    case Flag:
        if (m_flagBound == nullptr)
            child = m_flag;
        break;
    case Text: child = m_text; break;
    case Real: child = m_realValue; break;
    default: break;
    }
}

// ---- the collection ----

CGridParamCollection::CGridParamCollection(CString const& name, CResourceSea* sea, unsigned columns)
    : m_name(name), m_columns(columns), m_columnTitles(columns), m_sea(sea) {
    m_parameters.reserve(columns);
}

CString CGridParamCollection::ParamKeyPrefix() const { return m_name + L"." + m_title; }

int CGridParamCollection::ReadParams() {
    int result = 1;
    CString const prefix = ParamKeyPrefix();
    for (CGridParameter* parameter : m_parameters) {
        int const read = parameter->ReadSea(prefix);
        if (read != 1)
            result = read;
    }
    return result;
}

xmlnode CGridParamCollection::ReadXml(xmlnode node) {
    for (CGridParameter* parameter : m_parameters)
        parameter->ReadXml(node);
    return node;
}

xmlnode CGridParamCollection::WriteXml(xmlnode node) {
    for (CGridParameter* parameter : m_parameters)
        parameter->WriteXml(node);
    return node;
}

bool CGridParamCollection::OnParamChanged(CGridParameter*) { return false; }
