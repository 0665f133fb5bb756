/*
 * Keeps protocol lines as small fixed-size records whose texts are replaced by ids from a names
 * table with one numbering per dimension. The first m_count entries of m_records are in use and
 * stay sorted and unique by their five key ids, which the binary search relies on; every insertion
 * and chunk read has to restore that. Reading a chunk maps the file's ids to those of the store,
 * and full items of the older layout are condensed on the way in. For callers the records are
 * expanded again into pooled CProtocolItem objects, which can also be sorted into groups by mode
 * and channel. The lists hold plain pointers, while the pool and the group vector own the objects.
 */
#include "archive/GtrProtocolStore.h"

#include "archive/ChunkWindowFile.h"
#include "archive/GtrChunkInfo.h"

#include "Bellcove/PrWin.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

IMPLEMENT_DYNCREATE(CGtrProtocolStore, CStoreModule)

using GtrProtocolStore::SProtItemCondensed;
using GtrProtocolStore::SProtItemNamensTabelle;

namespace {

// The values index the names tables, the ids array of an insertion and the field list in
// ProtocolField, and they give the order of the names tables in the file. The first five form the
// key of a record; unit, label and specification are only data. Reordering them would make
// existing chunks unreadable.
enum ProtocolDimension {
    DimMode,
    DimChannel,
    DimLocation,
    DimInstrument,
    DimParameter,
    DimUnit,
    DimLabel,
    DimSpecification
};

// Counted in bytes after conversion to code page 1252. Writing and reading apply the same limit,
// and it must stay below 256 because the length is stored in one byte.
constexpr size_t kProtocolNameBytes = 199;
constexpr unsigned kProtocolInitialGroups = 16;

// Orders by ids, not by the texts behind them, so records follow the order in which names were
// first entered. Unit, label and specification must stay out of it: two lines differing only there
// are the same line.
bool ProtocolLess(SProtItemCondensed const& a, SProtItemCondensed const& b) {
    if (a.mode != b.mode)
        return a.mode < b.mode;
    if (a.channel != b.channel)
        return a.channel < b.channel;
    if (a.location != b.location)
        return a.location < b.location;
    if (a.instrument != b.instrument)
        return a.instrument < b.instrument;
    return a.parameter < b.parameter;
}

// Uses the sort order itself for equality, so the search and the removal of duplicates cannot
// disagree with the sorting about what a key is.
bool ProtocolSameIds(SProtItemCondensed const& a, SProtItemCondensed const& b) {
    return !ProtocolLess(a, b) && !ProtocolLess(b, a);
}

// The list must follow ProtocolDimension, and dimension must be 0 to 7, as it is not checked. The
// pointer leads into the given record, so writing through it changes that record.
int16_t* ProtocolField(SProtItemCondensed& record, int dimension) {
    int16_t* fields[] = {&record.mode,      &record.channel, &record.location, &record.instrument,
                         &record.parameter, &record.unit,    &record.label,    &record.specification};
    return fields[dimension];
}

// The layout is 5 ids (10 bytes), 2 filler bytes, 3 floats (12), 3 ids (6) and 2 filler bytes, 32
// in all. ProtocolGetRecord must mirror each change made here, and kRecordSize must match the sum.
void ProtocolPutRecord(platform::le::LeWriter& out, SProtItemCondensed const& r) {
    for (int16_t id : {r.mode, r.channel, r.location, r.instrument, r.parameter})
        out.I16(id);
    out.Zeros(2);
    for (float number : {r.value, r.limit, r.position})
        out.F32(number);
    for (int16_t id : {r.unit, r.label, r.specification})
        out.I16(id);
    out.Zeros(2);
}

// Needs kRecordSize readable bytes. The filler in the middle has to be skipped to reach the
// floats; the filler at the end needs no skip, since each record gets a reader of its own.
SProtItemCondensed ProtocolGetRecord(uint8_t const* bytes) {
    platform::le::LeReader in(bytes, CGtrProtocolStore::kRecordSize);
    SProtItemCondensed r;
    r.mode = in.I16();
    r.channel = in.I16();
    r.location = in.I16();
    r.instrument = in.I16();
    r.parameter = in.I16();
    in.Skip(2);
    r.value = in.F32();
    r.limit = in.F32();
    r.position = in.F32();
    r.unit = in.I16();
    r.label = in.I16();
    r.specification = in.I16();
    return r;
}

}  // namespace

// ---- SProtItemNamensTabelle ----

int SProtItemNamensTabelle::Id(int dimension, CString const& name, bool enter) {
    // Id 0 stands for the empty name and never enters the table, so real ids start at 1.
    if (name.IsEmpty())
        return 0;
    auto& map = ids[dimension];
    const auto found = map.find(name);
    if (found != map.end())
        return found->second;
    // The result -1 has two meanings: without enter the name is unknown, with enter the numbering
    // is used up. Callers must check it before narrowing the id to 16 bits.
    if (!enter || int(map.size()) >= kMaxId)
        return -1;
    // Names are never removed singly, so the map size plus one is always a free id. The first name
    // gets id 1 and names grows to 2 entries, with slot 0 left unused.
    const int id = int(map.size()) + 1;
    map.emplace(name, id);
    names[dimension].resize(size_t(id) + 1);
    names[dimension][size_t(id)] = name;
    return id;
}

// Id 0, negative ids and ids beyond the table give the empty text, so a record with an unknown id
// can still be shown. The reference may become invalid when a new name enlarges the table.
CString const& SProtItemNamensTabelle::Name(int dimension, int id) const {
    static const CString none;
    auto const& byId = names[dimension];
    return id > 0 && size_t(id) < byId.size() ? byId[size_t(id)] : none;
}

void SProtItemNamensTabelle::Clear() {
    for (int d = 0; d < kDimensions; ++d) {
        ids[d].clear();
        names[d].clear();
    }
}

// ---- CGtrProtocolGroup ----

CGtrProtocolGroup::~CGtrProtocolGroup() = default;

// Makes a used group ready for a new key. A null text counts as empty. The terminator is set by
// hand because wcsncpy writes none when the source fills the whole length.
void CGtrProtocolGroup::Neubeginn(wchar_t const* mode, wchar_t const* channel) {
    m_items.RemoveAll();
    std::wcsncpy(m_mode, mode ? mode : L"", max_chars - 1);
    m_mode[max_chars - 1] = 0;
    std::wcsncpy(m_channel, channel ? channel : L"", max_chars - 1);
    m_channel[max_chars - 1] = 0;
}

// ---- CGtrProtocolStore ----

CGtrProtocolStore::CGtrProtocolStore() : CStoreModule("GtPS") { m_groups.reserve(kProtocolInitialGroups); }

// Only the pointers are dropped here; the items and groups themselves are freed with the members
// that own them.
CGtrProtocolStore::~CGtrProtocolStore() {
    m_ownList.RemoveAll();
    m_topGroups.RemoveAll();
}

void CGtrProtocolStore::Create(CString const& name, CModule* parent) { CStoreModule::Create(name, parent); }

// The records keep their memory, as m_count alone tells how many are valid. The names table is not
// emptied here, so a following read has to match its ids against names already present.
void CGtrProtocolStore::ResetContent() {
    CStoreModule::ResetContent();
    m_ownList.RemoveAll();
    m_groupsInUse = 0;
    m_topGroups.RemoveAll();
    m_count = 0;
}

// The size of m_records is the room available, not the number of lines. It only grows, and doing
// so invalidates pointers to records, so a record found earlier must be looked up by index again.
void CGtrProtocolStore::MehrKondesProtokolle(int count) {
    if (count <= int(m_records.size()))
        return;
    m_records.resize(size_t(count));
}

// Binary search over the used part only. When nothing matches, the result is null and index is the
// place where the key must be inserted to keep the order, which is m_count if it sorts last.
SProtItemCondensed* CGtrProtocolStore::FindeKondensItem(int mode, int channel, int location, int instrument,
                                                        int parameter, int& index) {
    SProtItemCondensed probe;
    probe.mode = int16_t(mode);
    probe.channel = int16_t(channel);
    probe.location = int16_t(location);
    probe.instrument = int16_t(instrument);
    probe.parameter = int16_t(parameter);
    auto const end = m_records.begin() + m_count;
    auto const at = std::lower_bound(m_records.begin(), end, probe, ProtocolLess);
    index = int(at - m_records.begin());
    return at != end && ProtocolSameIds(*at, probe) ? &*at : nullptr;
}

void CGtrProtocolStore::ProtItemEinsortieren(CProtocolItem const* item) {
    CQuinterMFC const& key = item->Quinter();
    // The order must be that of ProtocolDimension, since the array is indexed by it below. Names
    // are entered before the check for a full table, so a rejected line may still leave new names
    // behind.
    const int ids[] = {
        m_names.Id(DimMode, key.Mode(), true),           m_names.Id(DimChannel, key.Channel(), true),
        m_names.Id(DimLocation, key.Location(), true),   m_names.Id(DimInstrument, key.Instrument(), true),
        m_names.Id(DimParameter, key.Parameter(), true), m_names.Id(DimUnit, item->Unit(), true),
        m_names.Id(DimLabel, item->Label(), true),       m_names.Id(DimSpecification, item->Specification(), true)};
    // A name that no 16-bit id can hold any more: the line cannot be kept.
    if (auto const full = std::find(std::begin(ids), std::end(ids), -1); full != std::end(ids)) {
        static wchar_t const* const kinds[] = {L"mode",      L"channel", L"location", L"instrument",
                                               L"parameter", L"unit",    L"label",    L"specification"};
        CString const names[] = {key.Mode(),      key.Channel(), key.Location(), key.Instrument(),
                                 key.Parameter(), item->Unit(),  item->Label(),  item->Specification()};
        const auto kind = full - std::begin(ids);
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"Single value %s not stored: the protocol holds %d %s names already, no id is left for '%s'\n",
                      item->IdentificationString(), SProtItemNamensTabelle::kMaxId, kinds[kind], names[kind]);
        return;
    }
    int index = 0;
    SProtItemCondensed* record = FindeKondensItem(ids[0], ids[1], ids[2], ids[3], ids[4], index);
    if (record == nullptr) {
        // Room grows from 0 to 50, then 100, 200 and so on. The index found above stays valid over
        // this, which a pointer would not.
        if (m_count >= int(m_records.size()))
            MehrKondesProtokolle(m_count <= 49 ? 50 : m_count * 2);
        // Opens a gap by moving the tail up one place, starting from its end so that nothing is
        // overwritten. With 3 records and index 1, records 1 and 2 move to 2 and 3, and slot 1
        // becomes free.
        std::move_backward(m_records.begin() + index, m_records.begin() + m_count, m_records.begin() + m_count + 1);
        record = &m_records[size_t(index)];
        *record = SProtItemCondensed();
        for (int d = DimMode; d <= DimParameter; ++d)
            *ProtocolField(*record, d) = int16_t(ids[d]);
        ++m_count;
    }
    // Reached for new and existing records alike: a second line with the same key replaces the
    // numbers and data texts of the first, and m_count stays as it is.
    record->value = item->Value();
    record->limit = item->Limit();
    record->position = item->Position();
    record->unit = int16_t(ids[DimUnit]);
    record->label = int16_t(ids[DimLabel]);
    record->specification = int16_t(ids[DimSpecification]);
}

void CGtrProtocolStore::ProtokollEintragEintragen(CQuinterMFC const& key, float value, float limit, float position,
                                                  CString const& unit, CString const& specification) {
    CProtocolItem item;
    item.Quinter(key);
    item.SetValues(value, limit, 0, position, true);
    item.Unit(unit);
    item.Specification(specification);
    ProtokollEintragEintragen(&item);
}

// Entering a line switches the store to the condensed layout, so later searches go by key and
// WriteChunk writes records instead of full items.
void CGtrProtocolStore::ProtokollEintragEintragen(CProtocolItem const* item) {
    m_version = 1;
    ProtItemEinsortieren(item);
    HabeDatenErhalten(true);
}

// In version 0 the entry number decides and the whole item is copied. Otherwise the five key texts
// of the item decide, and only its values and data texts are filled in. The item is unchanged when
// nothing is found.
bool CGtrProtocolStore::FindeProtokollEintrag(CProtocolItem* item) {
    if (m_version == 0) {
        for (POSITION pos = m_ownList.GetHeadPosition(); pos;) {
            auto* own = static_cast<CProtocolItem*>(m_ownList.GetNext(pos));
            if (own->EntryNumber() == item->EntryNumber()) {
                *item = *own;
                return true;
            }
        }
        return false;
    }
    CQuinterMFC const& key = item->Quinter();
    const int mode = m_names.Id(DimMode, key.Mode(), true);
    const int channel = m_names.Id(DimChannel, key.Channel(), true);
    const int location = m_names.Id(DimLocation, key.Location(), true);
    const int instrument = m_names.Id(DimInstrument, key.Instrument(), true);
    const int parameter = m_names.Id(DimParameter, key.Parameter(), true);
    int index = 0;
    SProtItemCondensed const* record = FindeKondensItem(mode, channel, location, instrument, parameter, index);
    if (record == nullptr)
        return false;
    // A record holds neither an average nor the measured flag, so the item gets back its own.
    item->SetValues(record->value, record->limit, item->Average(), record->position, item->IsMeasured());
    item->Unit(m_names.Name(DimUnit, record->unit));
    item->Label(m_names.Name(DimLabel, record->label));
    item->Specification(m_names.Name(DimSpecification, record->specification));
    return true;
}

// Takes a returned item before making a new one. A reused item still carries its former contents,
// and m_madeItems owns it in either case.
CProtocolItem* CGtrProtocolStore::ItemAusPool() {
    if (!m_idle.empty()) {
        CProtocolItem* item = m_idle.back();
        m_idle.pop_back();
        return item;
    }
    m_madeItems.push_back(std::make_unique<CProtocolItem>());
    return m_madeItems.back().get();
}

void CGtrProtocolStore::ItemFuellen(CProtocolItem* item, SProtItemCondensed const& record, CString const& mode,
                                    CString const& channel) const {
    item->Quinter(CQuinterMFC(mode, channel, m_names.Name(DimLocation, record.location),
                              m_names.Name(DimInstrument, record.instrument),
                              m_names.Name(DimParameter, record.parameter), L""));
    item->SetValues(record.value, record.limit, item->Average(), record.position, item->IsMeasured());
    item->Unit(m_names.Name(DimUnit, record.unit));
    item->Specification(m_names.Name(DimSpecification, record.specification));
}

// Appends one item per record, in key order, to the given list or, for null, to the store's own
// list. The target is not emptied first. LeereTempProtListe gives the items back to the pool.
int CGtrProtocolStore::BildeTempProtListe(CObList* list) {
    CObList& target = list ? *list : m_ownList;
    for (int i = 0; i < m_count; ++i) {
        SProtItemCondensed const& record = m_records[size_t(i)];
        CProtocolItem* item = ItemAusPool();
        ItemFuellen(item, record, m_names.Name(DimMode, record.mode), m_names.Name(DimChannel, record.channel));
        target.AddTail(item);
    }
    return m_count;
}

// The names are looked up without entering them, so asking for an unknown mode or channel gives 0
// and leaves the table alone. An empty text is no wildcard here: it has id 0 and matches only
// records without that name.
int CGtrProtocolStore::BildeTempProtListe(CString mode, CString channel, CObList& list) {
    const int modeId = m_names.Id(DimMode, mode, false);
    const int channelId = m_names.Id(DimChannel, channel, false);
    if (modeId < 0 || channelId < 0)
        return 0;
    int added = 0;
    for (int i = 0; i < m_count; ++i) {
        SProtItemCondensed const& record = m_records[size_t(i)];
        if (record.mode != modeId || record.channel != channelId)
            continue;
        CProtocolItem* item = ItemAusPool();
        ItemFuellen(item, record, mode, channel);
        list.AddTail(item);
        ++added;
    }
    return added;
}

// The items are not deleted but become free for the next list, which will overwrite them. No
// pointer to them may be used after this call.
void CGtrProtocolStore::LeereTempProtListe(CObList* list) {
    CObList& source = list ? *list : m_ownList;
    for (POSITION pos = source.GetHeadPosition(); pos;)
        if (auto* item = dynamic_cast<CProtocolItem*>(source.GetNext(pos)))
            m_idle.push_back(item);
    source.RemoveAll();
}

// Lists what the names table knows, so a mode can appear even though no record uses it. The empty
// mode is never listed, as it has no table entry.
int CGtrProtocolStore::NenneAlleModes(CStringList& out) const {
    for (auto const& [name, id] : m_names.ids[DimMode])
        out.AddTail(name);
    return int(m_names.ids[DimMode].size());
}

int CGtrProtocolStore::NenneAlleKanaele(CStringList& out) const {
    for (auto const& [name, id] : m_names.ids[DimChannel])
        out.AddTail(name);
    return int(m_names.ids[DimChannel].size());
}

// Unlike in BildeTempProtListe, an empty text matches every group here, and the first match wins.
// The texts must not be null, and the list must hold groups, since the cast is unchecked.
CGtrProtocolGroup* CGtrProtocolStore::FindeInListe(CObList& list, wchar_t const* mode, wchar_t const* channel) const {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* group = static_cast<CGtrProtocolGroup*>(list.GetNext(pos));
        if ((*mode == 0 || std::wcscmp(group->Mode(), mode) == 0) &&
            (*channel == 0 || std::wcscmp(group->Channel(), channel) == 0))
            return group;
    }
    return nullptr;
}

// The first m_groupsInUse groups are taken, the rest wait for reuse. Enlarging the vector moves
// only the owning pointers, so groups already handed out stay where they are.
CGtrProtocolGroup* CGtrProtocolStore::FreieGruppe(wchar_t const* mode, wchar_t const* channel) {
    if (m_groupsInUse == m_groups.size()) {
        if (m_groups.size() == m_groups.capacity())
            m_groups.reserve(m_groups.capacity() * 2);
        m_groups.push_back(std::make_unique<CGtrProtocolGroup>());
    }
    CGtrProtocolGroup* group = m_groups[m_groupsInUse++].get();
    group->Neubeginn(mode, channel);
    return group;
}

// Builds two levels: a top group holds sub groups, and these hold the items. Two items of one mode
// and channel need two groups, both made for the first item. Former groups are reused at once, so
// older pointers to them lose their meaning; the items are not copied and must outlive the
// grouping.
void CGtrProtocolStore::GruppenSortieren(std::vector<CProtocolItem const*>& items) {
    m_groupsInUse = 0;
    m_topGroups.RemoveAll();
    for (CProtocolItem const* item : items) {
        CString const& mode = item->Quinter().Mode();
        CString const& channel = item->Quinter().Channel();
        CGtrProtocolGroup* top = FindeInListe(m_topGroups, mode, channel);
        if (top == nullptr) {
            top = FreieGruppe(mode, channel);
            m_topGroups.AddTail(top);
        }
        CGtrProtocolGroup* sub = FindeInListe(top->Liste(), mode, channel);
        if (sub == nullptr) {
            sub = FreieGruppe(mode, channel);
            top->Liste().AddTail(sub);
        }
        sub->Liste().AddTail(const_cast<CProtocolItem*>(item));
    }
}

void CGtrProtocolStore::RecordsOrdnen() {
    auto const end = m_records.begin() + m_count;
    // The sort has to be stable, or the last of several equal records could no longer be told from
    // the earlier ones.
    std::stable_sort(m_records.begin(), end, ProtocolLess);
    // Of equal ids the last one stands, as a later line replaces an earlier one.
    int kept = 0;
    // Packs the records in place. For the keys A, A, B the second A overwrites slot 0, B goes to
    // slot 1 and m_count becomes 2; kept never passes i, so no unread record is lost.
    for (int i = 0; i < m_count; ++i) {
        if (kept > 0 && ProtocolSameIds(m_records[size_t(kept - 1)], m_records[size_t(i)]))
            m_records[size_t(kept - 1)] = m_records[size_t(i)];
        else
            m_records[size_t(kept++)] = m_records[size_t(i)];
    }
    m_count = kept;
}

// Expects an array with one list of id and name per dimension, and works on the records just read.
void CGtrProtocolStore::NamenstabelleAbgleichen(std::vector<std::pair<int, CString>> const* fileEntries) {
    bool renumbered = false;
    for (int d = 0; d < SProtItemNamensTabelle::kDimensions; ++d) {
        // The whole translation is built before any record is touched, and each field is
        // translated once. If the file has 1 and 2 where the store has 2 and 1, changing step by
        // step would merge the two names.
        std::map<int, int> translation;
        bool differs = false;
        for (auto const& [fileId, name] : fileEntries[d]) {
            const int storeId = m_names.Id(d, name, true);
            translation[fileId] = storeId;
            differs = differs || storeId != fileId;
        }
        if (!differs)
            continue;
        renumbered = true;
        for (int i = 0; i < m_count; ++i) {
            int16_t* field = ProtocolField(m_records[size_t(i)], d);
            const auto found = translation.find(*field);
            // Ids without an entry in the file's table stay as they are. A name that found no free
            // id becomes 0, the empty name.
            if (found != translation.end())
                *field = int16_t(found->second < 0 ? 0 : found->second);
        }
    }
    // New ids can change the sort order, even for a file that was sorted.
    if (renumbered)
        RecordsOrdnen();
}

// The caller must have checked count against the bytes left, because the buffer is allocated from
// it.
bool CGtrProtocolStore::ReadCondensed(CFile& own, uint32_t count) {
    std::vector<uint8_t> bytes(size_t(count) * kRecordSize);
    if (count && !ReadOwn(own, bytes.data(), uint32_t(bytes.size())))
        return false;
    m_records.resize(std::max<size_t>(m_records.size(), count));
    for (uint32_t i = 0; i < count; ++i)
        m_records[i] = ProtocolGetRecord(bytes.data() + size_t(i) * kRecordSize);
    // Must be set before the names are matched, as the translation runs over m_count records.
    m_count = int(count);
    std::vector<std::pair<int, CString>> fileEntries[SProtItemNamensTabelle::kDimensions];
    for (auto& entries : fileEntries) {
        uint32_t entryCount = 0;
        // Each entry takes at least its id and its length byte.
        if (!ReadU32(own, entryCount) || entryCount > BytesLeft(own) / 5)
            return false;
        for (uint32_t e = 0; e < entryCount; ++e) {
            uint32_t id = 0;
            uint8_t length = 0;
            char name[256];
            // The full length is read even if the name is then cut, so that the next entry starts
            // at the right byte: of 250 bytes 199 are kept. A length of at most 255 always fits
            // the buffer.
            if (!ReadU32(own, id) || !ReadOwn(own, &length, 1) || !ReadOwn(own, name, length))
                return false;
            const size_t kept = std::min<size_t>(length, kProtocolNameBytes);
            entries.emplace_back(int32_t(id), CString(platform::Cp1252ToWide(std::string_view(name, kept)).c_str()));
        }
    }
    // All tables have been read by now, so a chunk that breaks off in one of them has not added
    // names to the store.
    NamenstabelleAbgleichen(fileEntries);
    // Records of a file need not be sorted or unique: the search relies on both.
    RecordsOrdnen();
    return true;
}

bool CGtrProtocolStore::ReadFull(CFile& own, uint32_t count) {
    m_count = 0;
    CProtocolItem work;
    for (uint32_t i = 0; i < count; ++i) {
        if (!work.AusDateiLesen(own, 0))
            return false;
        const float numbers[] = {work.Value(), work.Limit(), work.Position(), work.Average()};
        if (std::any_of(std::begin(numbers), std::end(numbers), [](float n) { return std::isnan(n); })) {
            PrWin::Output(PrWin::CatInternal, L"Single value %s has illegal numbers: %g / %g @ %g ^ %g\n",
                          work.IdentificationString(), double(numbers[0]), double(numbers[1]), double(numbers[2]),
                          double(numbers[3]));
            auto clean = [](float n) { return std::isnan(n) ? 0.0f : n; };
            // SetValues takes the average before the position, while the array above has them the
            // other way round, hence the order 0, 1, 3, 2.
            work.SetValues(clean(numbers[0]), clean(numbers[1]), clean(numbers[3]), clean(numbers[2]),
                           work.IsMeasured());
        }
        ProtItemEinsortieren(&work);
    }
    // The items are condensed now, so the store continues as version 1 and will be written that
    // way. This comes last, so a failed read leaves the version as it was in the file.
    m_version = 1;
    return true;
}

int CGtrProtocolStore::ReadChunk(CFile& file) {
    // Withdrawn first, so that every early return leaves the store marked as having no data.
    HabeDatenErhalten(false);
    if (!ReadChunkInfo(file))
        return 0;
    CChunkWindowFile own(file, OwnDataEnd());
    uint32_t version = 0;
    if (!ReadU32(own, version))
        return OwnDataShort(file);
    if (version >= 2)
        RaiseUnknownVersion();
    m_version = version;
    m_ownList.RemoveAll();
    uint32_t count = 0;
    // A condensed record takes 32 bytes, a full one at least 76.
    if (!ReadU32(own, count) || count > BytesLeft(own) / (version == 1 ? kRecordSize : 76)) {
        m_count = 0;
        return OwnDataShort(file);
    }
    m_count = 0;
    MehrKondesProtokolle(int(count));
    if (count == 0) {
        MoveToEnd(file);
        return 1;
    }
    if (!(version == 1 ? ReadCondensed(own, count) : ReadFull(own, count))) {
        m_count = 0;
        return OwnDataShort(file);
    }
    HabeDatenErhalten(true);
    MoveToEnd(file);
    return 1;
}

int CGtrProtocolStore::WriteChunk(CFile& file, int withSubchunks) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    // The data are gathered in memory first. Two records and a single 3-letter name in one
    // dimension give 8 bytes of version and count, 64 of records, 32 of table counts and 8 for the
    // name, 112 in all.
    std::vector<uint8_t> bytes;
    platform::le::LeWriter out(bytes);
    out.U32(m_version);
    if (m_version != 0) {
        out.U32(uint32_t(m_count));
        for (int i = 0; i < m_count; ++i)
            ProtocolPutRecord(out, m_records[size_t(i)]);
        // In id order, so that a store reading the chunk afresh gives every name its id again.
        for (int d = 0; d < SProtItemNamensTabelle::kDimensions; ++d) {
            out.U32(uint32_t(m_names.ids[d].size()));
            for (int id = 1; id <= int(m_names.ids[d].size()); ++id) {
                std::string raw = platform::WideToCp1252(m_names.Name(d, id).GetString());
                raw.resize(std::min(raw.size(), kProtocolNameBytes));
                out.I32(id);
                out.U8(uint8_t(raw.size()));
                out.Bytes(raw.data(), raw.size());
            }
        }
        file.Write(bytes.data(), UINT(bytes.size()));
    } else if (!HasData() || m_ownList.IsEmpty()) {
        out.U32(0);
        file.Write(bytes.data(), UINT(bytes.size()));
    } else {
        out.U32(uint32_t(m_ownList.GetCount()));
        // The items write themselves straight to the file, so version and count must be written
        // out before them.
        file.Write(bytes.data(), UINT(bytes.size()));
        for (POSITION pos = m_ownList.GetHeadPosition(); pos;)
            static_cast<CProtocolItem*>(m_ownList.GetNext(pos))->InDateiSchreiben(file, 0);
    }
    return withSubchunks ? WriteSubchunks(file) : 1;
}

void CGtrProtocolStore::ChunkInfoSetzen(CGtrDataChunkInfo* info) const {
    info->SetzeTestChunk(StartImFile(), CGtrDataChunkInfo::Protocol, HasData(), Name());
}

void CGtrProtocolStore::OnPopupDialog() {
    CString text;
    if (m_count == 0) {
        text.Format(L"%s Info:\nChunklänge: %ld, Start im File: %ld\n\nKeine Daten in den Speicher geladen.", Name(),
                    long(ChunkLength()), long(StartImFile()));
        AfxMessageBox(text, MB_ICONINFORMATION | MB_OK);
        return;
    }
    text.Format(L"%s Info:\nChunklänge: %ld, Start im File: %ld\n\n%d Einträge geladen.\nIn Stdout ausgeben?", Name(),
                long(ChunkLength()), long(StartImFile()), m_count);
    if (AfxMessageBox(text, MB_ICONINFORMATION | MB_YESNO) != IDYES)
        return;
    PrWin::Output(PrWin::CatInternal, L"%s Inhalt:\n", Name());
    // The list is separate from m_ownList, so showing the contents does not disturb that one.
    CObList items;
    BildeTempProtListe(&items);
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        auto const* item = static_cast<CProtocolItem const*>(items.GetNext(pos));
        CQuinterMFC const& key = item->Quinter();
        PrWin::Output(PrWin::CatInternal, L"%5s %5s %9s %9s %9s \t%5.2f %5.2f\n", key.Mode(), key.Channel(),
                      key.Location(), key.Instrument(), key.Parameter(), double(item->Value()), double(item->Limit()));
    }
    // Without this the items would stay out of the pool, and each further output would create new
    // ones.
    LeereTempProtListe(&items);
    PrWin::Output(PrWin::CatInternal, L"\n");
}
