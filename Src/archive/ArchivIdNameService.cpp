/*
 * Translates element names to ids and back, singly or as whole six-part keys. For each element,
 * m_idName holds one primary name per id, while m_nameId may lead further names to the same id.
 * Parameters, element 4, depend on their instrument and are kept in m_instrParam, with additional
 * ones under a combined text. Quarn records hold complete name sets for a key without its mode.
 * The Init methods rebuild or clear the name lookup, so they come before any added or imported
 * names, which would otherwise be lost.
 */
#include "archive/ArchivIdNameService.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Dunmere/QIdx8Set.h"
#include "Sibrant/ClavisSet.h"

#include <cwchar>
#include <set>

IMPLEMENT_DYNAMIC(CStringClavis, CObject)

CStringClavis::CStringClavis(CStringClavis const& other) : CObject() {
    for (int i = 0; i < 6; ++i)
        m_element[i] = other.m_element[i];
}

CStringClavis& CStringClavis::operator=(CStringClavis const& other) {
    if (this != &other)
        for (int i = 0; i < 6; ++i)
            m_element[i] = other.m_element[i];
    return *this;
}

CStringClavis::~CStringClavis() = default;

void CStringClavis::Assign(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel,
                           wchar_t const* location, wchar_t const* parameter, wchar_t const* sensor) {
    wchar_t const* names[] = {mode, instrument, channel, location, parameter, sensor};
    // A null pointer is stored as an empty name.
    for (int i = 0; i < 6; ++i)
        m_element[i] = names[i] != nullptr ? names[i] : L"";
}

void CStringClavis::clear() {
    for (CString& element : m_element)
        element.Empty();
}

namespace {

// The list keys of the elements, in the order they are saved.
struct SeaList {
    int element;
    wchar_t const* format;
};
// The format takes the base name, so a base "A" saves the modes under "A-Modes". Elements 6 and 7,
// types and benches, have lists of their own although they are not part of the six-part key.
const SeaList kSeaLists[] = {{0, L"%s-Modes"},      {1, L"%s-Instruments"}, {3, L"%s-Locations"}, {2, L"%s-Channels"},
                             {4, L"%s-Parameters"}, {5, L"%s-Sensors"},     {6, L"%s-Types"},     {7, L"%s-Benches"}};

wchar_t const* ListFormat(int element) {
    for (SeaList const& list : kSeaLists)
        if (list.element == element)
            return list.format;
    return nullptr;
}

CString ListKey(wchar_t const* format, CString const& base) {
    CString key;
    key.Format(format, base.GetString());
    // Keys are formatted into a buffer of 200 characters.
    return key.Left(199);
}

}  // namespace

CArchivIdNameService::CArchivIdNameService() { m_quarnRecords.reserve(16); }

CArchivIdNameService::CArchivIdNameService(CArchivIdNameService const& other) { *this = other; }

// The map holds plain pointers into the record pool, so copying it directly would leave this
// object pointing into the other one's pool. Each record is therefore copied into a record of its
// own.
CArchivIdNameService& CArchivIdNameService::operator=(CArchivIdNameService const& other) {
    if (this == &other)
        return *this;
    for (int i = 0; i < kElements; ++i) {
        m_idName[i] = other.m_idName[i];
        m_nameId[i] = other.m_nameId[i];
    }
    m_instrParam = other.m_instrParam;
    ClearQuarn();
    for (auto const& [key, record] : other.m_quarn) {
        CStringClavis* copy = NewQuarnRecord();
        *copy = *record;
        m_quarn[key] = copy;
    }
    return *this;
}

CArchivIdNameService::~CArchivIdNameService() = default;

// Hands out the next unused record and allocates only when all are taken. The pool holds pointers,
// so records keep their address when the vector grows and the entries in m_quarn stay valid. A
// reused record still has its old names and is cleared first.
CStringClavis* CArchivIdNameService::NewQuarnRecord() {
    if (m_quarnUsed == m_quarnRecords.size())
        m_quarnRecords.push_back(std::make_unique<CStringClavis>());
    CStringClavis* record = m_quarnRecords[m_quarnUsed++].get();
    record->clear();
    return record;
}

// Keeps the records allocated for reuse. Map and counter must be reset together, or the map would
// still point at records that are handed out again.
void CArchivIdNameService::ClearQuarn() {
    m_quarn.clear();
    m_quarnUsed = 0;
}

// Drops all additional names of the element, as only primary ones are entered again. If two ids
// share a name, the one visited last wins.
void CArchivIdNameService::RebuildNames(int element) {
    m_nameId[element].clear();
    for (auto const& [id, name] : m_idName[element])
        m_nameId[element][name] = id;
}

void CArchivIdNameService::InitIdNameMap(int element, IdNameMap const& map) {
    m_idName[element] = map;
    RebuildNames(element);
}

void CArchivIdNameService::InitInstParamMap(InstrParamMap const& map) {
    m_instrParam = map;
    // Additional parameter texts were added against the previous table and do not outlive it.
    m_nameId[4].clear();
}

void CArchivIdNameService::Neustart() {
    for (int i = 0; i < kElements; ++i) {
        m_idName[i].clear();
        m_nameId[i].clear();
    }
    m_instrParam.clear();
    ClearQuarn();
}

void CArchivIdNameService::ResetAdditionalNames() {
    for (int i = 0; i < kElements; ++i)
        RebuildNames(i);
    ClearQuarn();
}

void CArchivIdNameService::ResetAdditionalNamesElement(int element) {
    m_nameId[element].clear();
    // The quarn records contain parameter names and are dropped along with the additional
    // parameters.
    if (element == 4) {
        ClearQuarn();
        return;
    }
    // Additional parameter texts begin with an instrument id, so they go when the instruments are
    // reset.
    if (element == 1)
        m_nameId[4].clear();
    RebuildNames(element);
}

// ---- lookups -------------------------------------------------------------------------------

CString CArchivIdNameService::ParameterText(int instrument, CString const& name) {
    // The instrument id goes in front so that equally named parameters of different instruments
    // stay apart: "Spec" of instrument 3 becomes "3", the separator, then "Spec". The import
    // splits the text at the first separator again.
    CString text;
    text.Format(L"%d%c%s", instrument, kParameterSeparator, name.GetString());
    return text;
}

int CArchivIdNameService::GetId(int element, CString const& name) const {
    auto const& names = m_nameId[element];
    const auto found = names.find(name);
    return found != names.end() ? found->second : -1;
}

// The primary table is searched first, then the additional texts. The result is -1 if neither
// knows the pair.
int CArchivIdNameService::GetIpId(CString const& parameter, int instrument) const {
    for (auto const& [id, entry] : m_instrParam)
        if (entry.first == instrument && entry.second == parameter)
            return id;
    return GetId(4, ParameterText(instrument, parameter));
}

// Returns a reference, so the two substitute texts are static: "-" for the unset id -1 and "?" for
// an id without a name.
CString const& CArchivIdNameService::GetName(int element, int id) const {
    static const CString none = L"-";
    static const CString unknown = L"?";
    if (id == -1)
        return none;
    if (element == 4) {
        const auto found = m_instrParam.find(id);
        return found != m_instrParam.end() ? found->second.second : unknown;
    }
    const auto found = m_idName[element].find(id);
    return found != m_idName[element].end() ? found->second : unknown;
}

void CArchivIdNameService::GetClavisNames(CClavis const& key, CStringClavis& names) const {
    for (unsigned i = 0; i < 6; ++i)
        names[i] = GetName(int(i), key[i]);
}

bool CArchivIdNameService::GetClavis(CStringClavis const& names, CClavis& key) const {
    for (unsigned i = 0; i < 6; ++i)
        key[i] = GetId(int(i), names[i]);
    // The loop has looked up the parameter by its bare name, which ignores the instrument. This
    // replaces that result and must follow the loop, since it needs the instrument id found there.
    // The key is filled in even when the method returns false.
    key.Parameter(GetIpId(names[4], key.Instrument()));
    return key.IsValid();
}

bool CArchivIdNameService::GetClavis(CClavis& key, wchar_t const* mode, wchar_t const* instrument,
                                     wchar_t const* channel, wchar_t const* location, wchar_t const* parameter,
                                     wchar_t const* sensor) const {
    CStringClavis names;
    names.Assign(mode, instrument, channel, location, parameter, sensor);
    return GetClavis(names, key);
}

void CArchivIdNameService::FormatClavisNames(CClavis const& key, CString& out, wchar_t const* separator) const {
    out.Empty();
    for (unsigned i = 0; i < 6; ++i) {
        if (i > 0)
            out += separator != nullptr ? separator : L"";
        out += GetName(int(i), key[i]);
    }
}

bool CArchivIdNameService::BuildLocaChanName(std::pair<int, int> const& locationChannel, CString& out) const {
    const auto location = m_idName[3].find(locationChannel.first);
    const auto channel = m_idName[2].find(locationChannel.second);
    if (location == m_idName[3].end() || channel == m_idName[2].end())
        return false;
    out.Format(L"%s (%s)", location->second.GetString(), channel->second.GetString());
    return true;
}

bool CArchivIdNameService::BuildInstrParName(std::pair<int, int> const& instrumentParameter, CString& out) const {
    const auto instrument = m_idName[1].find(instrumentParameter.first);
    const auto parameter = m_idName[4].find(instrumentParameter.second);
    if (instrument == m_idName[1].end() || parameter == m_idName[4].end())
        return false;
    // The parameter name is added only where it tells something apart: an instrument with one
    // parameter is shown by its own name, one with two or more as instrument and parameter.
    int count = 0;
    for (auto const& entry : m_instrParam)
        count += entry.second.first == instrumentParameter.first ? 1 : 0;
    if (count < 2)
        out = instrument->second;
    else
        out.Format(L"%s %s", instrument->second.GetString(), parameter->second.GetString());
    return true;
}

// ---- adding names --------------------------------------------------------------------------

bool CArchivIdNameService::AddName(int element, CString const& name, int id, int instrument) {
    if (id == -1 || element < 0 || element >= kElements)
        return false;
    if (element == 4) {
        if (instrument == -1)
            return false;
        // A parameter in the primary table cannot be given another id; adding it again succeeds
        // only with the id it has.
        for (auto const& [parameter, entry] : m_instrParam)
            if (entry.first == instrument && entry.second == name)
                return parameter == id;
        m_nameId[4][ParameterText(instrument, name)] = id;
        return true;
    }
    auto& names = m_nameId[element];
    const auto found = names.find(name);
    if (found == names.end()) {
        names[name] = id;
        // emplace leaves an existing primary name alone. If id 5 is already "A", adding "B" with 5
        // makes "B" lead to 5, while GetName still answers "A".
        m_idName[element].emplace(id, name);
        return true;
    }
    if (found->second == id)
        return true;
    const auto primary = m_idName[element].find(id);
    if (primary != m_idName[element].end() && primary->second == name)
        return false;
    found->second = id;
    return true;
}

// Compares the five names after the mode with each record in turn, as the map is ordered by key
// and not by names. The mode is resolved separately, an empty mode name giving 0. The key is
// overwritten whatever the result.
bool CArchivIdNameService::GetQuarnClavis(CClavis& key, CStringClavis const& names) const {
    key.clear();
    for (auto const& [stored, record] : m_quarn) {
        bool same = true;
        for (unsigned i = 1; i < 6 && same; ++i)
            same = (*record)[i] == names[i];
        if (same) {
            key = stored;
            break;
        }
    }
    key.Mode(names[0].IsEmpty() ? 0 : GetId(0, names[0]));
    return key.IsValid();
}

bool CArchivIdNameService::AddQuarnClavis(CClavis const& key, CStringClavis const& names) {
    CClavis known;
    if (GetQuarnClavis(known, names))
        return true;
    if (!names[0].IsEmpty() && !AddName(0, names[0], key.Mode(), -1))
        return false;
    CClavis stored = key;
    // The mode is taken out of the stored key, so the same five names under modes 2 and 7 share
    // one record. GetQuarnNames has to do the same before its lookup.
    stored.Mode(-1);
    CStringClavis* record = NewQuarnRecord();
    for (unsigned i = 1; i < 6; ++i)
        (*record)[i] = names[i];
    m_quarn[stored] = record;
    return true;
}

bool CArchivIdNameService::GetQuarnNames(CClavis const& key, CStringClavis& names) const {
    CClavis stored = key;
    stored.Mode(-1);
    const auto found = m_quarn.find(stored);
    if (found == m_quarn.end())
        return false;
    // The record has no mode name, so it comes from the id table and is "?" for an unknown mode.
    names[0] = GetName(0, key.Mode());
    for (unsigned i = 1; i < 6; ++i)
        names[i] = (*found->second)[i];
    return true;
}

// ---- sea -----------------------------------------------------------------------------------

void CArchivIdNameService::ResSeaExport(CResourceSea* sea, CString const& base, int element) const {
    wchar_t const* format = ListFormat(element);
    if (sea == nullptr || format == nullptr)
        return;
    CResourceList lines(sea, ListKey(format, base));
    lines.RemoveAll();
    for (auto const& [name, id] : m_nameId[element]) {
        // Primary names are left out, since they come from the tables given to the Init methods.
        const auto primary = m_idName[element].find(id);
        if (primary != m_idName[element].end() && primary->second == name)
            continue;
        if (CResourceEntry* line = lines.AddLineTail()) {
            line->SetText(name, 0);
            line->SetInt(id, 1);
        }
    }
}

void CArchivIdNameService::ResSeaExport(CResourceSea* sea, CString const& base) const {
    if (sea == nullptr)
        return;
    for (SeaList const& list : kSeaLists)
        ResSeaExport(sea, base, list.element);
    CResourceList lines(sea, ListKey(L"%s-QuarnQuinter", base));
    lines.RemoveAll();
    for (auto const& [key, record] : m_quarn) {
        CResourceEntry* line = lines.AddLineTail();
        if (line == nullptr)
            continue;
        // Names and ids alternate: element 1 uses columns 0 and 1, element 5 columns 8 and 9. The
        // mode is not saved, and the import reads the same layout.
        for (unsigned i = 1; i < 6; ++i) {
            line->SetText((*record)[i], 2 * (i - 1));
            line->SetInt(key[i], 2 * (i - 1) + 1);
        }
    }
}

void CArchivIdNameService::ResSeaImport(CResourceSea* sea, CString const& base, int element) {
    wchar_t const* format = ListFormat(element);
    if (sea == nullptr || format == nullptr)
        return;
    CResourceList lines(sea, ListKey(format, base));
    for (bool more = lines.GotoHead(); more; more = lines.GotoNext()) {
        CResourceEntry* line = lines.GetCurrentLine();
        if (line == nullptr)
            continue;
        const CString name = line->GetString(0);
        const int id = line->GetInt(1);
        if (element != 4) {
            AddName(element, name, id, -1);
            continue;
        }
        const int split = name.Find(kParameterSeparator);
        // Skips texts without a separator or with nothing in front of it. With "3", separator,
        // "Spec" the split is at 1, giving instrument 3 and the name "Spec".
        if (split < 1)
            continue;
        AddName(4, name.Mid(split + 1), id, int(std::wcstol(name.Left(split), nullptr, 10)));
    }
}

void CArchivIdNameService::ResSeaImport(CResourceSea* sea, CString const& base) {
    if (sea == nullptr)
        return;
    for (SeaList const& list : kSeaLists)
        ResSeaImport(sea, base, list.element);
    CResourceList lines(sea, ListKey(L"%s-QuarnQuinter", base));
    for (bool more = lines.GotoHead(); more; more = lines.GotoNext()) {
        CResourceEntry* line = lines.GetCurrentLine();
        if (line == nullptr)
            continue;
        CClavis key;
        CStringClavis names;
        for (unsigned i = 1; i < 6; ++i) {
            names[i] = line->GetString(2 * (i - 1));
            key[i] = line->GetInt(2 * (i - 1) + 1);
        }
        // The mode name is still empty here, so no mode is registered by the import.
        AddQuarnClavis(key, names);
    }
}

// ---- printing ------------------------------------------------------------------------------

void CArchivIdNameService::PrintIds(int element, std::set<int> const& ids, PrWin::Category category) const {
    // The id -1 stands for "all" in a key set, so it is printed that way and not as the "-"
    // GetName would give.
    for (int id : ids)
        PrWin::Output(category, L"%s [%d] ", id == -1 ? Clavis::AllName() : GetName(element, id), id);
}

void CArchivIdNameService::PrintClavisNames(CClavisSet const& keys, PrWin::Category category) const {
    for (int element = 0; element < 6; ++element) {
        PrWin::Output(category, L"%s: ", Clavis::ElementName(Clavis::qOrder(element), 2));
        PrintIds(element, keys.ElementSet(unsigned(element)), category);
        PrWin::Output(L"\n", category, PrWin::StyleLine);
    }
}

void CArchivIdNameService::PrintClavisNames(CQIdx8Set const& keys, PrWin::Category category) const {
    PrWin::Output(category, L"%s: ", Clavis::ElementName(Clavis::qBench, 2));
    PrintIds(7, keys.BenchSet(), category);
    PrWin::Output(category, L"\n%s: ", Clavis::ElementName(Clavis::qType, 2));
    PrintIds(6, keys.TypeSet(), category);
    PrWin::Output(L"\n", category, PrWin::StyleLine);
    // The cast selects the overload for the six key elements. Without it this method would call
    // itself without end.
    PrintClavisNames(static_cast<CClavisSet const&>(keys), category);
}
