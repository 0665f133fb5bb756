/*
 * Keeps a sortable list of measurements that store small ids in place of repeated names. A
 * CMessungReferenz resolves its ids through its owner, the CMessungReferenzSammlung, which holds
 * the name tables, the groups and the focus. Entries come from NeueMessung and are filled
 * afterwards; whatever disturbs the order clears m_sorted, and Sortieren then sorts again. The
 * column numbers 0 to 14 are shared by InfoWert, Sortiervergleich and the title table, so a change
 * to one has to be made in the others.
 */
#include "archive/MessungReferenz.h"

#include "archive/CairnelStrings.h"

#include "Bellcove/PrWin.h"
#include "Fundrel/DateTimeFormat.h"
#include "Sibrant/SibrantStrings.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <map>

IMPLEMENT_DYNAMIC(CMessungGruppenInfo, CObject)
IMPLEMENT_DYNAMIC(CMessungReferenz, CObject)

namespace {

// Reduces a result to -1, 0 or 1, so that Sortiervergleich can negate it for descending order
// without overflow.
int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }
template <class T>
int Compare(T a, T b) {
    // Compares and does not subtract, since the difference of two 64-bit times would not fit the
    // int result.
    return a < b ? -1 : b < a ? 1 : 0;
}
// Orders by character code, so upper case comes before lower case: "Z" before "a".
int CompareText(CString const& a, CString const& b) { return Sign(std::wcscmp(a, b)); }

CString const& Unknown() {
    // InfoWert returns references, so the text for an unknown column needs an object that outlives
    // the call.
    static const CString text = L"\u2014?\u2014";
    return text;
}

}  // namespace

CMessungGruppenInfo::~CMessungGruppenInfo() = default;

// ---- CMessungReferenz ------------------------------------------------------------------------

CMessungReferenz::CMessungReferenz(CMessungReferenz const& other) : CObject() { CopyFrom(other); }

CMessungReferenz& CMessungReferenz::operator=(CMessungReferenz const& other) {
    // An assignment to itself would otherwise still reset m_id to -1.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CMessungReferenz::~CMessungReferenz() = default;

void CMessungReferenz::CopyFrom(CMessungReferenz const& other) {
    m_owner = other.m_owner;
    // The id belongs to one entry of the collection. A copy gets -1, so FindeMessungId does not
    // confuse it with the original.
    m_id = -1;
    m_time = other.m_time;
    m_timeText = other.m_timeText;
    // The flag goes along with the text: a copy of an entry whose text is not yet formed forms it
    // at its first ZeitText call.
    m_timeTextGebildet = other.m_timeTextGebildet;
    m_serial = other.m_serial;
    m_type = other.m_type;
    m_baseType = other.m_baseType;
    m_bench = other.m_bench;
    m_line = other.m_line;
    m_result = other.m_result;
    m_kind = other.m_kind;
    m_testProps = other.m_testProps;
    for (int i = 0; i < 3; ++i)
        m_extra[i] = other.m_extra[i];
    m_primaryKey = other.m_primaryKey;
    m_archive = other.m_archive;
    m_start = other.m_start;
    m_focus = other.m_focus;
    m_marked = other.m_marked;
    m_hidden = other.m_hidden;
    m_group = other.m_group;
    m_zone = other.m_zone;
}

// Returns the entry to its defaults by assigning a fresh object, keeping the origin text and the
// two text caches. The owner is set after the assignment, which would overwrite it. m_id ends as
// -1, so NeueMessung gives out the id after this call.
void CMessungReferenz::Reset(CMessungReferenzSammlung* owner) {
    const CString origin = m_origin;
    CString caches[2] = {m_propsCache, m_marksCache};
    *this = CMessungReferenz();
    m_owner = owner;
    m_origin = origin;
    m_propsCache = caches[0];
    m_marksCache = caches[1];
}

// Stores the names as ids from the owner's tables. Without an owner there are no tables, so time
// and serial number alone are taken.
void CMessungReferenz::EigenschaftenSetzen(int64_t time, CString const& serial, CString const& type,
                                           CString const& baseType, CString const& bench, CString const& line) {
    m_time = time;
    ZeitTextBilden();
    m_serial = serial;
    if (m_owner == nullptr)
        return;
    // The -1 asks for no particular id.
    m_type = m_owner->NameEintragenTyp(type, -1);
    m_baseType = m_owner->NameEintragenBasistyp(baseType, -1);
    m_bench = m_owner->NameEintragenPrfstd(bench, -1);
    // An empty line is not entered as a name; m_line keeps its former value.
    if (!line.IsEmpty())
        m_line = m_owner->NameEintragenLinie(line, -1);
}

// A negative argument leaves its field as it is: (1, -1, -1) changes the verdict alone.
void CMessungReferenz::ErgebnisSetzen(int result, int kind, int testProps) {
    if (result >= 0)
        m_result = result;
    if (kind >= 0)
        m_kind = kind;
    if (testProps >= 0)
        m_testProps = uint32_t(testProps);
}

// A primary key from 0 up marks an entry with a key, shown as a number such as "№ 17". A negative
// key marks an entry from an archive file, shown by the archive's name and located by archive id
// and start position.
void CMessungReferenz::HerkunftSetzen(int primaryKey, int archiveId, uint64_t startInFile) {
    m_primaryKey = primaryKey;
    m_archive = archiveId;
    m_start = startInFile;
    if (primaryKey < 0)
        m_origin = m_owner != nullptr ? m_owner->ArchivName(archiveId) : CString();
    else
        m_origin.Format(L"\u2116 %d", primaryKey);
}

// Shifts the displayed time only. m_time stays as it was, so sorting and comparing do not depend
// on the correction.
void CMessungReferenz::ZeitzonenKorrekturSetzen(int minutes) {
    m_zone = minutes;
    ZeitTextBilden();
}

// Forms the text at the first request and keeps it until the flag is cleared, which saves
// formatting entries that are not shown. Without an owner the format with seconds is used.
CString const& CMessungReferenz::ZeitText() const {
    if (!m_timeTextGebildet) {
        const int format = m_owner != nullptr ? int(m_owner->ZeitFormat()) : 0;
        const auto style = format == 0   ? DateTimeFormat_Imp::dtf_date_time_sec
                           : format == 1 ? DateTimeFormat_Imp::dtf_date_time_min
                                         : DateTimeFormat_Imp::dtf_sortable;
        // The correction is in minutes, the time in seconds: -90 moves the text 5400 seconds back.
        // The factor is widened to 64 bits before multiplying.
        m_timeText = DateTimeFormat_Imp::UserDefaultFormat(CTime(m_time + 60 * int64_t(m_zone)), style);
        m_timeTextGebildet = true;
    }
    return m_timeText;
}

// Uses the top bit of the test properties, so the flag also takes part in TestPropsText and in
// sorting by column 8.
void CMessungReferenz::SetzeQmr73Messung(bool on) {
    if (on)
        m_testProps |= 0x80000000u;
    else
        m_testProps &= ~0x80000000u;
}

// This getter and the five below use m_owner without a check, so the entry must belong to a
// collection. Gruppe and ArchivNamenNennen do check.
CString const& CMessungReferenz::TypName() const { return m_owner->TypName(m_type); }
CString const& CMessungReferenz::BasTypName() const { return m_owner->BTypName(m_baseType); }
CString const& CMessungReferenz::PrfstdName() const { return m_owner->PrfstdName(m_bench); }
CString const& CMessungReferenz::LinienName() const { return m_owner->LinienName(m_line); }
CString const& CMessungReferenz::BewertungText() const { return m_owner->BewertungName(m_result); }
CString const& CMessungReferenz::MessArtText() const { return m_owner->MessartName(m_kind); }

// Looks the group up by id at each call and keeps no pointer, so a deleted group gives null and
// not a stale address.
CMessungGruppenInfo* CMessungReferenz::Gruppe() const {
    return m_group < 0 || m_owner == nullptr ? nullptr : m_owner->GruppeZu(m_group);
}

CString const& CMessungReferenz::GruppenName() const {
    CMessungGruppenInfo const* group = Gruppe();
    return group != nullptr ? group->m_name : CMessungReferenzSammlung::Strich();
}

bool CMessungReferenz::ArchivNamenNennen(CString& out) const {
    if (m_archive < 0 || m_owner == nullptr)
        return false;
    // `out` is written only when the result is true.
    out = m_owner->ArchivName(m_archive);
    return true;
}

// One character per set bit, lowest bit first: 0x5 gives those of bits 0 and 2. The reference
// points to a cache in the entry that the next call rebuilds; copy the text to keep it.
CString const& CMessungReferenz::TestPropsText() const {
    m_propsCache.Empty();
    for (unsigned bit = 0; bit < 32; ++bit)
        if (m_testProps & (1u << bit))
            m_propsCache += QuarnStrings::TestPropBitChar(bit);
    return m_propsCache;
}

CString const& CMessungReferenz::InfoTitel(int i) const { return m_owner->InfoTitel(i); }

// Gives the text of a column, where the reference belongs to the entry, to the owner's tables or
// to a static text. Columns 8 and 10 are formed anew in a cache at each call.
CString const& CMessungReferenz::InfoWert(int i) const {
    switch (i) {
    case 0: return ZeitText();
    case 1: return m_serial;
    case 2: return TypName();
    case 3: return BasTypName();
    case 4: return PrfstdName();
    case 5: return LinienName();
    case 6: return BewertungText();
    case 7: return MessArtText();
    case 8: return TestPropsText();
    case 9: return GruppenName();
    // Three fixed places for marked, focus and hidden. A blank stands for an unset flag, so the
    // signs stay in their columns.
    case 10:
        m_marksCache.Format(L"%c%c%c", m_marked ? L'\u00BB' : L' ', m_focus ? L'\u25CF' : L' ',
                            m_hidden ? L'\u00D7' : L' ');
        return m_marksCache;
    case 11: return m_origin;
    case 12:
    case 13:
    case 14: return m_extra[i - 12];
    default: return Unknown();
    }
}

// Compares by the collection's current sort column, but as if ascending: the chosen direction has
// no influence here.
bool CMessungReferenz::operator<(CMessungReferenz const& other) const {
    return m_owner->Sortiervergleich(this, &other, m_owner->SortierInfo(), true) < 0;
}

bool CMessungReferenz::operator>(CMessungReferenz const& other) const {
    return m_owner->Sortiervergleich(this, &other, m_owner->SortierInfo(), true) > 0;
}

// Equality means the same test, whatever the sort column is, so two entries can be equal in
// neither `<` nor `>` and still differ here. Names are compared and not ids, because another
// collection may have given the same name a different id.
bool CMessungReferenz::operator==(CMessungReferenz const& other) const {
    return HatEigenschaften(other.m_time, other.m_serial, other.TypName(), other.PrfstdName(), other.m_kind);
}

bool CMessungReferenz::HatEigenschaften(int64_t time, CString const& serial, CString const& typeName,
                                        CString const& benchName, int kind) const {
    // The two number comparisons come first and settle most cases before a text is looked up.
    // m_time is compared without the time zone correction.
    return m_time == time && m_kind == kind && m_serial == serial && TypName() == typeName && PrfstdName() == benchName;
}

// The buffer must hold 256 characters. A longer line is cut to 255, and wcsncpy fills the rest
// with zeros, so the text is terminated.
wchar_t* CMessungReferenz::ToString(wchar_t* buffer) const {
    CString line;
    line.Format(L"%s %20s %s %s %s %s | %s %s %s | %s %s %s %llu", ZeitText().GetString(), m_serial.GetString(),
                TypName().GetString(), BasTypName().GetString(), PrfstdName().GetString(), LinienName().GetString(),
                BewertungText().GetString(), MessArtText().GetString(), TestPropsText().GetString(),
                InfoWert(9).GetString(), InfoWert(10).GetString(), m_origin.GetString(),
                static_cast<unsigned long long>(m_start));
    wcsncpy(buffer, line.Left(255), 256);
    return buffer;
}

// Same column order as ToString and the same need for 256 characters.
wchar_t* CMessungReferenz::ToStringHeader(wchar_t* buffer) const {
    CString line;
    line.Format(L"%21s %20s %s %s %s %s | %s %s %s | %s %s %s %s", InfoTitel(0).GetString(), InfoTitel(1).GetString(),
                InfoTitel(2).GetString(), InfoTitel(3).GetString(), InfoTitel(4).GetString(), InfoTitel(5).GetString(),
                InfoTitel(6).GetString(), InfoTitel(7).GetString(), InfoTitel(8).GetString(), InfoTitel(9).GetString(),
                InfoTitel(10).GetString(), L"Ident / Archiv", L"File Position");
    wcsncpy(buffer, line.Left(255), 256);
    return buffer;
}

// ---- CMessungReferenzSammlung ----------------------------------------------------------------

CString const& CMessungReferenzSammlung::Strich() {
    static const CString dash = L"\u2014";
    return dash;
}

// The tables of titles and codes are filled here, so the getters have texts before the first
// measurement is entered.
CMessungReferenzSammlung::CMessungReferenzSammlung() {
    m_boxes.MrsAnbinden(this);
    BeiSprachenwechsel();
}

CMessungReferenzSammlung::~CMessungReferenzSammlung() = default;

// The entry stays in the collection's hands; the caller gets a pointer to fill in. Ids count
// upwards and are not given out again until Neustart. The list counts as unsorted at once, as the
// new entry's values are yet to come.
CMessungReferenz* CMessungReferenzSammlung::NeueMessung() {
    CMessungReferenz* measurement = m_measurements.Neu();
    measurement->Reset(this);
    measurement->m_id = m_nextId++;
    m_sorted = false;
    return measurement;
}

void CMessungReferenzSammlung::MessungEntfernen(CMessungReferenz const* measurement) {
    // The boxes are told first, while the entry is still in the list.
    m_boxes.MessungEntfernen(measurement);
    if (m_measurements.Entfernen(measurement))
        m_sorted = false;
}

// Ids start again at 0, so ids noted before no longer name the same entries. Without `alsoNames`
// the names of type, base type, bench and line keep their ids for the next filling.
void CMessungReferenzSammlung::Neustart(bool alsoNames) {
    m_measurements.Neustart();
    m_sorted = false;
    m_nextId = 0;
    m_boxes.Neustart();
    m_groups.Neustart();
    if (alsoNames)
        for (int table : {TabTyp, TabBasistyp, TabPrfstd, TabLinie})
            m_tables[table].reset();
}

// Gives a name its id: the known one if the name is in the table, even when another was wanted;
// else the wanted id if it is free; else the lowest free one.
int IndexNameEintragen(CIdNameDoubleMap& table, CString const& name, int wanted) {
    const int known = table.get_id(name);
    if (known >= 0)
        return known;
    if (wanted < 0 || table.knows_id(wanted)) {
        // The lowest free id from 0, in one walk of the ordered ids; a table that holds exactly
        // 0 to n-1 (the common case while indexing) gives n at once.
        std::map<int, CString> const& ids = table.TheIdNameMap();
        int id = 0;
        // Ids are distinct and ordered, so n of them from 0 to n-1 have no gap: {0, 1, 2} gives 3.
        // With {0, 1, 3} the last id is 3 and not 2, and the walk stops at the gap 2. An empty
        // table passes through the walk and gives 0.
        if (!ids.empty() && ids.begin()->first == 0 && ids.rbegin()->first == int(ids.size()) - 1)
            id = int(ids.size());
        else
            for (auto it = ids.lower_bound(0); it != ids.end() && it->first == id; ++it)
                ++id;
        // Reached for a negative wish and for one whose id is taken by another name.
        wanted = id;
    }
    table.insert(wanted, name);
    return wanted;
}

int CMessungReferenzSammlung::NamenEintragenInfo(CIdNameDoubleMap& table, CString const& name, int wanted) {
    return IndexNameEintragen(table, name, wanted);
}

// The three extra titles sit behind the twelve fixed ones, at 12 to 14, the columns under which
// InfoWert returns m_extra. A larger index gives -1.
int CMessungReferenzSammlung::ExtraLabelTitelSetzen(unsigned i, CString const& title) {
    if (i >= 3)
        return -1;
    m_tables[TabInfo].insert(int(12 + i), title);
    return int(i);
}

// Turns one part of a key into an id and enters the name if it is new; an empty name gives -1 and
// no entry. Each of the six parts remembers its last name, so a run of keys with the same names
// needs no search in the table.
int CMessungReferenzSammlung::ClavisElementId(unsigned i, std::wstring_view name) {
    if (name.empty())
        return -1;
    // An unchanged table gives a name looked up last time the same id.
    CIdNameDoubleMap const& table = m_tables[int(TabClavis0) + int(i)];
    CLetzterName& last = m_lastKeyNames[i];
    // The stamp tells whether the table changed since; without it an id from before a reset could
    // be returned.
    if (last.stamp != table.stamp() || last.name != name) {
        last.id = NamenEintragenClavis(Clavis::qOrder(i), CString(name.data(), int(name.size())), -1);
        last.name = name;
        // Read after the name was entered, so that the entry just made does not count as a later
        // change.
        last.stamp = table.stamp();
    }
    return last.id;
}

void CMessungReferenzSammlung::ClavisBilden(CClavis& key, wchar_t const* mode, wchar_t const* instrument,
                                            wchar_t const* channel, wchar_t const* location, wchar_t const* parameter,
                                            wchar_t const* sensor) {
    // Position in this list is the index of the key part, so the order must stay. A null name is
    // treated like an empty one and gives -1.
    wchar_t const* names[] = {mode, instrument, channel, location, parameter, sensor};
    for (unsigned i = 0; i < 6; ++i)
        key[i] = ClavisElementId(i, names[i] != nullptr ? std::wstring_view(names[i]) : std::wstring_view());
}

void CMessungReferenzSammlung::ClavisBilden(CClavis& key, CStringClavis const& names) {
    for (unsigned i = 0; i < 6; ++i)
        key[i] = ClavisElementId(i, std::wstring_view(names[i].GetString(), size_t(names[i].GetLength())));
}

// Fills the six texts in any case and puts a placeholder where a part is unset (-1) or its name is
// empty. The result is true only if no placeholder was needed, so the texts can be displayed even
// after false.
bool CMessungReferenzSammlung::ClavisNamenBilden(CStringClavis& out, CClavis const& key) const {
    bool all = true;
    for (unsigned i = 0; i < 6; ++i) {
        if (key[i] == -1) {
            out[i] = L"(N\u0131\u2113)";
            all = false;
            continue;
        }
        out[i] = ClavisName(Clavis::qOrder(i), key[i]);
        if (out[i].IsEmpty()) {
            out[i] = L"\u2017";
            all = false;
        }
    }
    return all;
}

// ---- groups ----------------------------------------------------------------------------------

CMessungGruppenInfo* CMessungReferenzSammlung::GruppeAnlegen() {
    // Start values for an empty list: the first group gets id 0 and position 1. With ids 0 and 2
    // present the next is 3; the gap is not filled. Both maxima are taken before the new group
    // joins the list.
    int id = -1, position = 0;
    for (size_t i = 0; i < m_groups.Anzahl(); ++i) {
        id = std::max(id, m_groups[i]->m_id);
        position = std::max(position, m_groups[i]->m_position);
    }
    CMessungGruppenInfo* group = m_groups.Neu();
    group->m_name = L"(Neu)";
    group->m_id = id + 1;
    group->m_position = position + 1;
    return group;
}

// Members are released to "no group" first. GruppeAnlegen may give the id of the deleted group
// again, and the new group would otherwise take over the old members.
bool CMessungReferenzSammlung::GruppeLoeschen(int id) {
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        if (m_measurements[i]->m_group == id)
            m_measurements[i]->m_group = -1;
    CMessungGruppenInfo* group = GruppeZu(id);
    return group != nullptr && m_groups.Entfernen(group);
}

CMessungGruppenInfo* CMessungReferenzSammlung::GruppeZu(int id) const {
    for (size_t i = 0; i < m_groups.Anzahl(); ++i)
        if (m_groups[i]->m_id == id)
            return m_groups[i];
    return nullptr;
}

CString const& CMessungReferenzSammlung::GruppenName(int id) const {
    CMessungGruppenInfo const* group = GruppeZu(id);
    return group != nullptr ? group->m_name : Strich();
}

// Names need not be unique, as new groups are all called "(Neu)"; the first match in the list
// counts.
int CMessungReferenzSammlung::GruppenId(CString const& name) const {
    for (size_t i = 0; i < m_groups.Anzahl(); ++i)
        if (m_groups[i]->m_name == name)
            return m_groups[i]->m_id;
    return -1;
}

// Sets the flag on the group and on its present members. An unknown id changes nothing.
void CMessungReferenzSammlung::GruppeAusblenden(int id, bool hide) {
    CMessungGruppenInfo* group = GruppeZu(id);
    if (group == nullptr)
        return;
    group->m_hidden = hide;
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        if (m_measurements[i]->m_group == id)
            m_measurements[i]->m_hidden = hide;
}

// Derives the answer from the members, since entries carry their own flag: with two of three
// hidden the group counts as shown. A group without members also counts as shown. The result is
// written back to the group.
bool CMessungReferenzSammlung::GruppeIstAusgeblendet(int id) {
    CMessungGruppenInfo* group = GruppeZu(id);
    if (group == nullptr)
        return false;
    bool any = false, all = true;
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        if (m_measurements[i]->m_group == id) {
            any = true;
            all = all && m_measurements[i]->m_hidden;
        }
    group->m_hidden = any && all;
    return group->m_hidden;
}

// Exchanges the group with its nearest neighbour by position. False means there was no neighbour
// to exchange with, the group is unknown, or there are fewer than two.
bool CMessungReferenzSammlung::GruppenOrdnungAendern(int id, bool up) {
    CMessungGruppenInfo* group = GruppeZu(id);
    if (group == nullptr || m_groups.Anzahl() < 2)
        return false;
    CMessungGruppenInfo* other = nullptr;
    for (size_t i = 0; i < m_groups.Anzahl(); ++i) {
        CMessungGruppenInfo* candidate = m_groups[i];
        if (candidate == group)
            continue;
        // Looks for the highest position below the group's own; the mirrored test for moving down
        // takes the lowest one above.
        if (up && candidate->m_position < group->m_position &&
            (other == nullptr || candidate->m_position > other->m_position))
            other = candidate;
        if (!up && candidate->m_position > group->m_position &&
            (other == nullptr || candidate->m_position < other->m_position))
            other = candidate;
    }
    if (up) {
        if (group->m_position == 0)
            return false;
        if (other == nullptr) {
            group->m_position = 0;
            return false;
        }
        // Moving up from 5 past a neighbour at 3 gives the group 3 and the neighbour 4. No other
        // group can lie between, as the neighbour was the nearest, so 4 is free or just left by
        // its neighbour at 5.
        group->m_position = other->m_position;
        other->m_position = group->m_position + 1;
    } else {
        if (other == nullptr)
            return false;
        // The same exchange downwards: from 3 past a neighbour at 5, the neighbour gets 3 and the
        // group 4.
        other->m_position = group->m_position;
        group->m_position = other->m_position + 1;
    }
    // Positions influence the order of the list only under the group column.
    if (m_sortColumn == 9)
        m_sorted = false;
    return true;
}

// ---- focus, visibility, search ---------------------------------------------------------------

void CMessungReferenzSammlung::FokusMessungSetzen(CMessungReferenz* measurement) {
    // The former entry has to lose its flag before the pointer is replaced, or two entries would
    // show the focus.
    if (m_focus != nullptr)
        m_focus->m_focus = false;
    if (measurement != nullptr) {
        measurement->m_focus = true;
        // Only an entry in use in this collection is remembered, since the pointer is followed at
        // the next change of focus.
        m_focus = m_measurements.InUse(measurement) ? measurement : nullptr;
    } else
        m_focus = m_measurements.Anzahl() > 0 ? m_measurements[0] : nullptr;
}

unsigned CMessungReferenzSammlung::AnzahlSichtbare() const {
    unsigned count = 0;
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        count += m_measurements[i]->m_hidden ? 0 : 1;
    return count;
}

// Start value for a walk with NaechsteSichtbareMessung; -1 means that nothing is visible and the
// walk must not begin.
int CMessungReferenzSammlung::ErsterSichtbarerIndex() const {
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        if (!m_measurements[i]->m_hidden)
            return int(i);
    return -1;
}

// Returns the entry at `index` and moves `index` to the next visible one, or to -1 at the end.
// With entry 1 of 0 to 2 hidden, the calls return 0 and 2 and leave 2, then -1. Do not call it
// with -1.
CMessungReferenz* CMessungReferenzSammlung::NaechsteSichtbareMessung(int& index) const {
    CMessungReferenz* measurement = m_measurements[size_t(index)];
    int next = index + 1;
    while (next < int(m_measurements.Anzahl()) && m_measurements[size_t(next)]->m_hidden)
        ++next;
    index = next < int(m_measurements.Anzahl()) ? next : -1;
    return measurement;
}

// The searches go through the list from the front and return the first match in the current order,
// or null.
CMessungReferenz* CMessungReferenzSammlung::FindeMessung(int primaryKey) const {
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        if (m_measurements[i]->m_primaryKey == primaryKey)
            return m_measurements[i];
    return nullptr;
}

CMessungReferenz* CMessungReferenzSammlung::FindeMessung(int archiveId, uint64_t startInFile) const {
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        if (m_measurements[i]->m_archive == archiveId && m_measurements[i]->m_start == startInFile)
            return m_measurements[i];
    return nullptr;
}

// The id stays with an entry when the list is sorted, unlike its index.
CMessungReferenz* CMessungReferenzSammlung::FindeMessungId(int id) const {
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        if (m_measurements[i]->m_id == id)
            return m_measurements[i];
    return nullptr;
}

CMessungReferenz* CMessungReferenzSammlung::FindeMessung(int64_t time, CString const& serial, CString const& typeName,
                                                         CString const& benchName, int kind) const {
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        if (m_measurements[i]->HatEigenschaften(time, serial, typeName, benchName, kind))
            return m_measurements[i];
    return nullptr;
}

// ---- sorting ---------------------------------------------------------------------------------

void CMessungReferenzSammlung::Sortieren(int column, int direction) {
    // Negative arguments keep the present column and direction, so (-1, -1) just renews an order
    // that was disturbed. Direction 1 is ascending; 0 and values above 1 are descending.
    const int newColumn = column < 0 ? m_sortColumn : column;
    const bool ascending = direction < 0 ? m_ascending : direction == 1;
    if (newColumn == m_sortColumn && ascending == m_ascending && m_sorted)
        return;
    m_sortColumn = newColumn;
    m_ascending = ascending;
    m_sorted = true;
    // The sort moves the pointers and not the entries, so addresses held elsewhere, such as
    // m_focus, stay valid while indexes change. Entries that compare equal may end in any order.
    std::unique_ptr<CMessungReferenz>* slots = m_measurements.Slots();
    std::sort(slots, slots + m_measurements.Anzahl(), [this](auto const& a, auto const& b) {
        return Sortiervergleich(a.get(), b.get(), m_sortColumn, m_ascending) < 0;
    });
}

// Compares two entries in one column, with negative meaning a before b. Both entries should belong
// to a collection, as names and groups are found through the owner.
int CMessungReferenzSammlung::Sortiervergleich(CMessungReferenz const* a, CMessungReferenz const* b, int column,
                                               bool ascending) const {
    int result = 0;
    switch (column) {
    case 0: result = Compare(a->m_time, b->m_time); break;
    case 1: result = CompareText(a->m_serial, b->m_serial); break;
    case 2:
    case 3:
    case 4:
    // These columns compare names; the ids merely reflect the order in which names were entered.
    case 5: result = CompareText(a->InfoWert(column), b->InfoWert(column)); break;
    case 6: result = Compare(a->m_result, b->m_result); break;
    case 7: result = Compare(a->m_kind, b->m_kind); break;
    case 8: result = Compare(a->m_testProps, b->m_testProps); break;
    case 9: {
        CMessungGruppenInfo const* ga = a->Gruppe();
        CMessungGruppenInfo const* gb = b->Gruppe();
        // Entries without a group come before grouped ones in ascending order; two without a group
        // are equal. Groups rank by position and not by name.
        if (ga == nullptr || gb == nullptr)
            result = ga == nullptr ? (gb == nullptr ? 0 : -1) : 1;
        else
            result = Compare(ga->m_position, gb->m_position);
        break;
    }
    // Ascending order puts plain entries first, then marked ones, and the focus entry last.
    case 10:
        if (a->m_focus)
            result = 1;
        else if (b->m_focus)
            result = -1;
        else
            result = Compare(int(a->m_marked), int(b->m_marked));
        break;
    // Entries from archive files come before those with a primary key. Within the files the
    // archive id decides, then the start position, which gives the order in the file.
    case 11: {
        const bool ka = a->m_primaryKey >= 0, kb = b->m_primaryKey >= 0;
        if (ka != kb)
            result = ka ? 1 : -1;
        else if (ka)
            result = Compare(a->m_primaryKey, b->m_primaryKey);
        else {
            result = Compare(a->m_archive, b->m_archive);
            if (result == 0)
                result = Compare(a->m_start, b->m_start);
        }
        break;
    }
    case 12:
    case 13:
    case 14: result = CompareText(a->m_extra[column - 12], b->m_extra[column - 12]); break;
    default: result = 0;
    }
    // Turning the sign leaves 0 as 0, so equal entries stay equal in both directions.
    return ascending ? result : -result;
}

// ---- texts -----------------------------------------------------------------------------------

void CMessungReferenzSammlung::ZeitFormatSetzen(ZeitFormat_e format) {
    // Set before the entries are handled, because ZeitText asks the owner for the format.
    m_timeFormat = format;
    for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
        m_measurements[i]->ZeitTextBilden();
}

// Loads the texts again from the string table. Each table is emptied first, so no text of the
// former language remains.
void CMessungReferenzSammlung::BeiSprachenwechsel() {
    m_notSet = CairnelLoadString(314);
    // The place in the list is the column number in InfoWert; reordering it would put titles over
    // the wrong columns.
    static const unsigned titles[] = {1055, 1053, 1136, 308, 309, 310, 311, 1126, 315, 312, 313, 1105};
    m_tables[TabInfo].reset();
    for (int i = 0; i < 12; ++i)
        m_tables[TabInfo].insert(i, CairnelLoadString(titles[i]));
    static const unsigned specials[] = {503, 1106, 501, 502, 1060};
    m_tables[TabSondertext].reset();
    for (int i = 0; i < 5; ++i)
        m_tables[TabSondertext].insert(i, CairnelLoadString(specials[i]));
    // Here the place is the result code that BewertungText looks up.
    static const unsigned results[] = {999, 1099, 1128, 307};
    m_tables[TabBewertung].reset();
    for (int i = 0; i < 4; ++i)
        m_tables[TabBewertung].insert(i, CairnelLoadString(results[i]));
    // Written as pairs because the codes have a gap: 7 is followed by 10.
    static const std::pair<int, unsigned> kinds[] = {{0, 1117}, {1, 1118}, {2, 1119}, {3, 1120}, {4, 1121},
                                                     {5, 1148}, {6, 1149}, {7, 1165}, {10, 1122}};
    m_tables[TabMessart].reset();
    for (auto const& [code, text] : kinds)
        m_tables[TabMessart].insert(code, CairnelLoadString(text));
    // Texts in the sortable format are left as they are; the other two formats get theirs formed
    // anew.
    if (m_timeFormat != ZeitFormatSortierbar)
        for (size_t i = 0; i < m_measurements.Anzahl(); ++i)
            m_measurements[i]->ZeitTextBilden();
}

void CMessungReferenzSammlung::DebugDump(wchar_t const* title, unsigned maxRows) const {
    if (title != nullptr && title[0] != 0)
        PrWin::Output(PrWin::CatDebugging, L"%s\n", title);
    // Has to come before the header line, which is taken from entry 0.
    if (IsEmpty()) {
        PrWin::Output(PrWin::CatDebugging, L"(Liste ist leer)\n");
        return;
    }
    // The size that ToString and ToStringHeader expect. Both return this buffer, so a row must be
    // output before the next one is formed.
    wchar_t buffer[256];
    PrWin::Output(PrWin::CatDebugging, L"%s\n", Messung(0)->ToStringHeader(buffer));
    for (unsigned i = 0; i < Anzahl() && i < maxRows; ++i)
        PrWin::Output(PrWin::CatDebugging, L"%s\n", Messung(i)->ToString(buffer));
    // With 40 entries and a limit of 10, ten rows are followed by "[...]", and the last line still
    // reports 40.
    if (maxRows < Anzahl())
        PrWin::Output(PrWin::CatDebugging, L"[...]\n");
    PrWin::Output(PrWin::CatDebugging, L"----- %d Eintr\u00E4ge -----\n", int(Anzahl()));
}
