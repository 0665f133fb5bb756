/*
 * Turns stored calculation parameters into numbers and readable text. A value first takes its
 * content through SetText, SetInt or SetFloat, which set the text, the numbers and the display
 * flags together; ResolveDisplay then finds the display text from the enumerated texts, the
 * id/name service or the text itself. Fill must run before the lookups, because they read the maps
 * it builds. GetName and GetEnumText share one scratch string for ids and values without a text.
 */
#include "limit-editor/CalcParamNameService.h"

#include "limit-editor/KestrimStrings.h"

#include "databases/VyrDbIdNameTable.h"

#include "Dunmere/QtRecords.h"

#include "platform/core/LibraryStrings.h"

#include <cwchar>
#include <list>

const wchar_t* const kUnknownText = L"-?-";

namespace {

// The position is the parameter id, so the order must not change: PolygonId stands at 10 and
// Polygon2Id at 31, the two ids IsPolygonRef tests for.
const wchar_t* const kKeyNames[CCalcParamNameService::kParameters] = {
    L"CalcMode",    L"Trigger",     L"InterpretationO", L"Definition",       L"BOLocationId",
    L"X0",          L"X1",          L"TrackInstrument", L"TrackParameter",   L"InterpretationA",
    L"PolygonId",   L"AverConst",   L"TrackTransform",  L"TrackTfParam",     L"Offset",
    L"StdDev",      L"RegTime",     L"RegLink",         L"RegLinkSrc",       L"RegTransform",
    L"RegShowMode", L"RegCalcMode", L"RegSrcPId",       L"RegXParam1",       L"RegXParam2",
    L"RegXParam3",  L"RegXParam4",  L"Modus",           L"TrackInstrument2", L"TrackParameter2",
    L"SrcLocation", L"Polygon2Id",  L"Waelzkurve",      L"ExtCalcMode",      L"ShiftEval",
    L"ParamA",      L"ParamB",      L"ParamC",          L"ParamD",           L"ParamE",
    L"Y0",          L"Y1",          L"PolygonMode"};

// The parameters with enumerated values, in the order of their text maps 1 to 5.
constexpr int kEnumerated[5] = {0, 2, 9, 27, 33};

// The name table of the id/name service that names a parameter's values, -1 for none.
int NameTable(int id) {
    switch (id) {
    case 1: return 13;
    case 4:
    case 30: return 3;
    case 7:
    case 28: return 1;
    case 8:
    case 29: return 4;
    case 10:
    case 31: return 14;
    default: return -1;
    }
}

// The text's leading decimal integer, 0 without one (or beyond 32 bits).
int LeadingInt(const CString& text) {
    wchar_t* end = nullptr;
    const long number = std::wcstol(text.GetString(), &end, 10);
    // An unmoved end pointer means that no digits were read. Trailing text is ignored: "12 mm"
    // gives 12.
    return end == text.GetString() || number < INT32_MIN || number > INT32_MAX ? 0 : static_cast<int>(number);
}

// A text of nothing but an optional minus and at most nine decimal digits, its value not a
// negative zero: what the C library would read from it, without its conversions.
bool PlainInt(const CString& text, int& value) {
    const wchar_t* p = text.GetString();
    const bool negative = *p == L'-';
    if (negative)
        ++p;
    const wchar_t* const digits = p;
    int number = 0;
    // Nine digits stay below 2^31, so the sum cannot overflow. A tenth digit stops the loop and is
    // then refused as trailing text.
    for (; *p >= L'0' && *p <= L'9' && p - digits < 9; ++p)
        number = number * 10 + (*p - L'0');
    // "-0" is refused because its float is a negative zero, which an int cannot carry; the caller
    // then uses the library conversions.
    if (p == digits || *p != L'\0' || (negative && number == 0))
        return false;
    value = negative ? -number : number;
    return true;
}

}  // namespace

void CCalcParamValue::SetText(const CString& text) {
    Text = text;
    // The old display text stays in place until ResolveDisplay replaces it.
    DisplayResolved = false;
    FromFloat = false;
    // Below 2^31 the float conversion rounds as the C library's reading of the digits does.
    if (int plain = 0; PlainInt(Text, plain)) {
        IntValue = plain;
        FloatValue = static_cast<float>(plain);
        return;
    }
    // The two readings may differ: "2.75" gives the integer 2 and the float 2.75.
    IntValue = LeadingInt(Text);
    wchar_t* end = nullptr;
    const float real = std::wcstof(Text.GetString(), &end);
    FloatValue = end == Text.GetString() ? 0.0f : real;
}

void CCalcParamValue::SetInt(int value) {
    IntValue = value;
    FloatValue = static_cast<float>(value);
    Text.Format(L"%d", value);
    DisplayText = Text;
    // Left unresolved so that ResolveDisplay can still replace the number with an enumerated text
    // or a name.
    DisplayResolved = false;
    FromFloat = false;
}

void CCalcParamValue::SetFloat(float value) {
    FloatValue = value;
    IntValue = -1;
    Text.Format(L"%g", static_cast<double>(value));
    DisplayText = Text;
    DisplayResolved = true;
    // Makes ResolveDisplay keep the "%g" text even when forced; there is no integer to look up,
    // hence the -1 above.
    FromFloat = true;
}

void CCalcParamValue::Reset() {
    Owner = nullptr;
    Id = -1;
    IntValue = -1;
    FloatValue = 0;
    Text.Empty();
    DisplayText.Empty();
    DisplayResolved = false;
    FromFloat = false;
}

void CCalcParamValue::Assign(const CCalcParamValue& other) {
    Id = other.Id;
    Text = other.Text;
    DisplayText = other.DisplayText;
    IntValue = other.IntValue;
    FloatValue = other.FloatValue;
    DisplayResolved = other.DisplayResolved;
    FromFloat = other.FromFloat;
}

int CCalcParamNameService::EnumMap(int id) {
    for (int map = 0; map < 5; ++map)
        if (kEnumerated[map] == id)
            return map + 1;
    return 0;
}

void CCalcParamNameService::Fill() {
    std::list<CString> texts;
    m_maps[0].clear();
    QVIpCalcParameter::GetCalcParamEnumTexts(texts);
    int index = 0;
    for (const CString& text : texts)
        m_maps[0].emplace(index++, text);
    for (int map = 1; map <= 5; ++map) {
        // Cleared first because emplace does not replace an existing key, so a second Fill would
        // keep the old language. Clearing also ends references handed out by GetName and
        // GetEnumText.
        m_maps[map].clear();
        QVIpCalcParameter::GetCalcParamEnumSubTexts(kEnumerated[map - 1], texts);
        index = 0;
        for (const CString& text : texts)
            m_maps[map].emplace(index++, text);
    }
    // The key names do not depend on the language, so they are entered once.
    if (m_keyNames.empty())
        for (int id = 0; id < kParameters; ++id)
            m_keyNames.emplace(id, kKeyNames[id]);
}

const CString& CCalcParamNameService::GetName(int id) {
    const auto found = m_maps[0].find(id);
    if (found != m_maps[0].end())
        return found->second;
    // The next fallback of GetName or GetEnumText overwrites this string; a caller that needs both
    // texts must copy the first.
    m_scratch.Format(L"\u203C CalcParam \u2116 %d", id);
    return m_scratch;
}

const CString& CCalcParamNameService::GetEnumText(int id, int value) {
    const int map = EnumMap(id);
    if (map == 0) {
        m_scratch = kUnknownText;
        return m_scratch;
    }
    const auto found = m_maps[map].find(value);
    if (found != m_maps[map].end())
        return found->second;
    m_scratch.Format(L"\u203C enum \u2116 %d", value);
    return m_scratch;
}

bool CCalcParamNameService::ResolveDisplay(CCalcParamValue& value, bool force) {
    if (value.DisplayResolved && !force)
        return true;
    if (value.Text.IsEmpty()) {
        value.DisplayText = platform::LoadLibraryString(kestrim::kNotSet);
        value.IntValue = -1;
        return false;
    }
    // A float's display was set by SetFloat and would be lost in the integer lookup below.
    if (value.FromFloat)
        return true;
    value.IntValue = LeadingInt(value.Text);
    CString candidate = value.Text;
    // GetEnumText gives a marker text for an unknown value, so an enumerated parameter counts as
    // resolved even then. A name lookup without a service gives an empty text and ends at "-?-".
    if (EnumMap(value.Id) != 0)
        candidate = GetEnumText(value.Id, value.IntValue);
    else if (NameTable(value.Id) >= 0)
        candidate = m_names ? m_names->GetName(static_cast<unsigned>(NameTable(value.Id)), value.IntValue) : CString();
    if (candidate.IsEmpty()) {
        value.DisplayText = kUnknownText;
    } else {
        value.DisplayText = candidate;
        value.DisplayResolved = true;
    }
    return value.DisplayResolved;
}

// Map 0, which EnumMap gives for other ids, is the map of display names.
const std::map<int, CString>& CCalcParamNameService::GetChoiceMap(int id) const { return m_maps[EnumMap(id)]; }

const CString& CCalcParamNameService::GetKeyName(int id) const {
    // Static, so that the returned reference outlives the call.
    static const CString unknown(kUnknownText);
    const auto found = m_keyNames.find(id);
    return found != m_keyNames.end() ? found->second : unknown;
}

int CCalcParamNameService::FindByKeyName(const CString& name) const {
    // The map is ordered by id, so the lowest matching id wins; before the first Fill it is empty
    // and the answer is -1.
    for (const auto& [id, key] : m_keyNames)
        if (key == name)
            return id;
    return -1;
}
