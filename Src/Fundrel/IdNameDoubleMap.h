#pragma once
// A set of names with integer ids, answering both ways, handing out free ids, pruning unused ids,
// and stored in a compact binary form inside a file the caller has open.

#include "platform/core/CString.h"
#include "platform/core/File.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include "Fundrel/FundrelExport.h"

class FUNDREL_EXPORT CIdNameDoubleMap {
public:
    using const_iterator = std::map<int, CString>::const_iterator;

    CIdNameDoubleMap() = default;
    CIdNameDoubleMap(CIdNameDoubleMap const& other);
    CIdNameDoubleMap& operator=(CIdNameDoubleMap const& other);

    // Enters the name under the id, or renames the id (the name leaves any id that had it).
    void insert(int id, CString const& name);
    // The id of a known name; otherwise the name is entered under the smallest free id from 0.
    int insert(CString const& name);
    void erase(int id);
    void reset();

    bool knows_id(int id) const { return m_idName.count(id) != 0; }
    // The empty string for an unknown id.
    CString const& get_name(int id) const;
    // -1 for an unknown name.
    int get_id(CString const& name) const;
    static int get_id(const_iterator entry) { return entry->first; }
    static CString const& get_name(const_iterator entry) { return entry->second; }

    const_iterator begin() const { return m_idName.begin(); }
    const_iterator end() const { return m_idName.end(); }
    bool empty() const { return m_idName.empty(); }
    std::size_t size() const { return m_idName.size(); }
    std::map<int, CString> const& TheIdNameMap() const { return m_idName; }
    std::map<CString, int> const& TheNameIdMap() const { return m_nameId; }
    // A stamp that no other map holds and that changes with every change of the entries: a
    // caller may keep an answer while the stamp stays the same.
    std::uint64_t stamp() const { return m_stamp; }

    // Pruning: every id becomes pending, the user confirms the ids it meets, the rest go.
    void collect_ids();
    void id_in_use(int id);
    void remove_unused_ids();

    // Writes the binary form at the file's position. False when the map does not fit the form
    // (more than 65535 entries, or a name over 255 bytes of UTF-8): what fits is written, names
    // shortened at a character boundary, so the form stays readable.
    bool to_file(CFile& file) const;
    // Reads the binary form and makes the map hold exactly its entries. False, with the map
    // unchanged, when the data ends before the counted entries do.
    bool from_file(CFile& file);

    void DumpString(CString& out, wchar_t const* title) const;
    void DumpTrace(wchar_t const* title) const;

private:
    void erase_name_for_id(int id);
    void erase_id_for_name(CString const& name);
    void CopyContents(CIdNameDoubleMap const& other);
    void Changed();

    std::map<int, CString> m_idName;
    std::map<CString, int> m_nameId;
    std::set<int> m_pending;
    std::uint64_t m_stamp = NextStamp();

    static std::uint64_t NextStamp();

    static CString const m_emptyString;
};
