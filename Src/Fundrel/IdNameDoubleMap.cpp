/*
 * Keeps two ordered maps, id to name and name to id, and changes them together. Several ids may
 * carry one name, so the maps need not mirror each other. Changes to the entries take a new stamp.
 * Pruning runs collect_ids, id_in_use and remove_unused_ids in that order over m_pending, and
 * from_file uses the same steps to drop ids the file lacks.
 */
#include "Fundrel/IdNameDoubleMap.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

CString const CIdNameDoubleMap::m_emptyString;

// One counter serves all maps, and the atomic increment gives different stamps to threads that ask
// at the same time.
std::uint64_t CIdNameDoubleMap::NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void CIdNameDoubleMap::Changed() { m_stamp = NextStamp(); }

CIdNameDoubleMap::CIdNameDoubleMap(CIdNameDoubleMap const& other) { CopyContents(other); }

CIdNameDoubleMap& CIdNameDoubleMap::operator=(CIdNameDoubleMap const& other) {
    if (this != &other)
        CopyContents(other);
    return *this;
}

// Pending ids are copied too, but the stamp is new, since a stamp must not be held by two maps.
void CIdNameDoubleMap::CopyContents(CIdNameDoubleMap const& other) {
    m_idName = other.m_idName;
    m_nameId = other.m_nameId;
    m_pending = other.m_pending;
    Changed();
}

// Removes the first entry, in name order, that points at the id.
void CIdNameDoubleMap::erase_name_for_id(int id) {
    // The map is sorted by name, so finding an id takes a walk through it. Returning right after
    // the erase avoids using the invalid iterator.
    for (auto it = m_nameId.begin(); it != m_nameId.end(); ++it)
        if (it->second == id) {
            m_nameId.erase(it);
            return;
        }
}

// Removes the first id, in id order, that carries the name.
void CIdNameDoubleMap::erase_id_for_name(CString const& name) {
    for (auto it = m_idName.begin(); it != m_idName.end(); ++it)
        if (it->second == name) {
            m_idName.erase(it);
            return;
        }
}

void CIdNameDoubleMap::insert(int id, CString const& name) {
    // The stamp moves even if the same name is entered again.
    Changed();
    auto known = m_idName.find(id);
    if (known == m_idName.end()) {
        // A name already entered keeps its earlier id in the name-to-id direction.
        m_idName.emplace(id, name);
        m_nameId.emplace(name, id);
        return;
    }
    if (known->second == name)
        return;
    // The name must leave its former id before this id receives it, or the search could remove
    // this id's own entry. With 1 as "A" and 2 as "B", insert(1, "B") drops id 2, then "A", and
    // leaves only 1 as "B".
    erase_id_for_name(name);
    m_idName[id] = name;
    // The old name goes before the new one is entered, as the search by id could otherwise hit the
    // new one.
    erase_name_for_id(id);
    m_nameId[name] = id;
}

int CIdNameDoubleMap::insert(CString const& name) {
    auto known = m_nameId.find(name);
    if (known != m_nameId.end())
        return known->second;
    // The ids come in ascending order, so the walk stops at the first gap: 0, 1, 3 gives 2.
    // Negative ids are passed over, and an empty map gives 0.
    int id = 0;
    for (auto const& entry : m_idName) {
        if (entry.first > id)
            break;
        if (entry.first == id)
            ++id;
    }
    insert(id, name);
    return id;
}

void CIdNameDoubleMap::erase(int id) {
    Changed();
    m_idName.erase(id);
    erase_name_for_id(id);
}

void CIdNameDoubleMap::reset() {
    Changed();
    m_idName.clear();
    m_nameId.clear();
    m_pending.clear();
}

// The reference to a known name holds only until its entry is erased, and a rename changes the
// text behind it.
CString const& CIdNameDoubleMap::get_name(int id) const {
    auto it = m_idName.find(id);
    return it == m_idName.end() ? m_emptyString : it->second;
}

int CIdNameDoubleMap::get_id(CString const& name) const {
    auto it = m_nameId.find(name);
    return it == m_nameId.end() ? -1 : it->second;
}

void CIdNameDoubleMap::collect_ids() {
    m_pending.clear();
    for (auto const& entry : m_idName)
        m_pending.insert(entry.first);
}

void CIdNameDoubleMap::id_in_use(int id) { m_pending.erase(id); }

void CIdNameDoubleMap::remove_unused_ids() {
    // erase does not touch m_pending, so the loop stays valid; the set is emptied afterwards. Ids
    // entered after collect_ids are not pending and stay.
    for (int id : m_pending)
        erase(id);
    m_pending.clear();
}

namespace {

constexpr std::size_t kMaxEntries = 0xFFFF;
constexpr std::size_t kMaxNameBytes = 0xFF;

bool ReadExactly(CFile& file, void* buffer, UINT count) { return count == 0 || file.Read(buffer, count) == count; }

}  // namespace

bool CIdNameDoubleMap::to_file(CFile& file) const {
    bool fits = m_idName.size() <= kMaxEntries;
    std::size_t count = fits ? m_idName.size() : kMaxEntries;
    std::vector<uint8_t> form;
    platform::le::LeWriter out(form);
    // The header has six bytes: four zero bytes, which from_file skips, and the count. Each entry
    // adds a four-byte id, a length byte and the name, so "ab" takes seven bytes.
    out.U32(0);
    out.U16(static_cast<uint16_t>(count));
    std::size_t written = 0;
    for (auto const& [id, name] : m_idName) {
        if (written++ == count)
            break;
        std::string utf8 = platform::ToUtf8(name);
        // The length is tested before the cut, since a cut name would pass, and one failure keeps
        // the result false.
        fits = utf8.size() <= kMaxNameBytes && fits;
        utf8 = platform::CutUtf8(std::move(utf8), kMaxNameBytes);
        out.I32(id);
        out.U8(static_cast<uint8_t>(utf8.size()));
        out.Bytes(utf8.data(), utf8.size());
    }
    file.Write(form.data(), static_cast<UINT>(form.size()));
    return fits;
}

bool CIdNameDoubleMap::from_file(CFile& file) {
    unsigned char header[6];
    if (!ReadExactly(file, header, sizeof header))
        return false;
    uint32_t count = platform::le::GetU16(header + 4);
    // All entries are read before the map is touched, so data that ends early changes nothing.
    std::vector<std::pair<int, CString>> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char head[5];
        if (!ReadExactly(file, head, sizeof head))
            return false;
        // The length is one byte, so at most 255 bytes arrive and the buffer holds them without a
        // terminator.
        char name[kMaxNameBytes];
        if (!ReadExactly(file, name, head[4]))
            return false;
        // A name ends at a NUL byte, as everywhere the map compares names as text.
        entries.emplace_back(static_cast<int32_t>(platform::le::GetU32(head)),
                             platform::FromUtf8(std::string_view(name, strnlen(name, head[4]))));
    }
    // Ids held before become pending and those in the file are confirmed: a map with 1 and 2 and a
    // file with 2 and 3 end as 2 and 3.
    collect_ids();
    for (auto const& [id, name] : entries) {
        insert(id, name);
        id_in_use(id);
    }
    remove_unused_ids();
    return true;
}

void CIdNameDoubleMap::DumpString(CString& out, wchar_t const* title) const {
    constexpr int kMaxLine = 499;
    out = title ? title : L"";
    out += L"\n";
    for (auto const& [id, name] : m_idName) {
        CString line;
        line.Format(L"\t%3d \t%s\n", id, name.GetString());
        if (line.GetLength() > kMaxLine)
            line.Truncate(kMaxLine);
        out += line;
    }
}

void CIdNameDoubleMap::DumpTrace(wchar_t const* title) const {
    CString text;
    DumpString(text, title);
    // The text is passed as an argument, so a percent sign in a name is not read as a conversion.
    TRACE(L"%s", text.GetString());
}
