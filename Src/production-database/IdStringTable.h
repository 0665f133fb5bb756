#pragma once
// Id tables: two-column tables of an integer "ID" and one text (a name or a text). The accessor
// turns ids into texts and back, enters a text that is missing, lists the table as id/name pairs,
// builds the condition of a pattern search and knows the declared length of its text column.
// Translations live in caches that every accessor of the same connection (settings by their
// unique identifier), table and text column shares; they are emptied when the settings' version
// rises (settings changed, a transaction rolled back).
//
// A text is entered once also by several writers at once: the table holds each text once (a
// unique rule), and a writer whose insert meets the row another writer entered meanwhile takes
// that row's id. Texts differing in letter case only are different texts (two rows on SQLite and
// PostgreSQL).
//
// g_newIdCreated: raised by a lookup of a watched table (notify flag) that missed the cache; the
// protocol data reloads its maps of those tables when it finds it set, and resets it.
//
// Threads: the caches and the flag may be used from several threads; each thread has its own
// settings object (copies share the caches) and accessors.

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/IdNamePairs.h"

#include "Fundrel/IdNameDoubleMap.h"

#include <atomic>
#include <memory>
#include <string>
#include "production-database/HolletExport.h"

template <class Key, class Value>
class CConnectionCache;

class HOLLET_EXPORT CIdStringTable : public CIdentityTableAccessor {
public:
    static std::atomic<bool> g_newIdCreated;

    CIdStringTable(const CDatabaseConnectionData& settings, const CString& tableName, const CString& textColumn,
                   bool notify);
    ~CIdStringTable() override;

    // False (text untouched) when no row has the id.
    bool GetName(long id, CString& text);
    // With create a missing text is entered first; false when it is missing (or could not be
    // read back).
    bool GetID(const CString& text, long& id, bool create);
    // GetID of the text cut to the declared length of the text column (the cut reported when
    // the text may be entered), so that writers and readers of a long text meet on one row.
    bool GetCutID(const CString& text, long& id, bool create);
    void AddNewRow() override;
    void AddNewRow(const CString& text);
    bool AddNewRow(int id, const CString& text);
    // Gives a row to an id that has none: the id with the text, cut to the column, or, where
    // another id holds that text already, with " (id)" after it. A row entered meanwhile by
    // another writer stays as it is. The text the id has afterwards.
    CString EnterIfMissing(long id, const CString& text);
    long GetMaxId();
    // Appends the rows the bracketed condition selects (all for an empty one) as pairs of the
    // member; a row with the text "*" is left out.
    void GetIdNamePairs(CIdNamePairList& out, CMember member, bool addWildcard, CString where = CString(),
                        const CSqlValues& values = {});
    void GetIdNameMap(CIdNameDoubleMap& map);
    // The query of the ids whose text matches the pattern, and its values.
    CString SelectIDsForPattern(const CString& pattern, CSqlValues& values) const;
    // The condition of a pattern search: "*" stands for any run of characters, " + " separates
    // alternatives, each matched as a part of the text; "%", "_" and "\" typed by the user stand
    // for themselves. "(1=1)" for an empty pattern. The values of its placeholders are appended.
    static CString CreateVelbrockWhereString(const CDatabaseColumnString& column, const CString& pattern,
                                             CSqlValues& values);
    // The declared length of the text column in characters (-1 when the catalogue has no such
    // column; 0 when it could not be asked, asked again next time).
    int GetMaxStringLength() const;
    // Cuts the text to the declared length, reporting the cut.
    void TruncateIfTooLong(CString& text) const;

    const CDatabaseColumnString& TextColumn() const { return m_text; }
    const CDatabaseColumnLong& IdColumn() const { return m_id; }

private:
    // Tries of an insert whose computed key another writer keeps taking first.
    static constexpr int kInsertAttempts = 10;

    CDatabaseColumnLong m_id{L"ID"};
    CDatabaseColumnString m_text;
    bool m_notify;
    std::unique_ptr<CConnectionCache<long, CString>> m_names;
    std::unique_ptr<CConnectionCache<std::wstring, long>> m_ids;
    std::unique_ptr<CConnectionCache<int, int>> m_length;
};

class HOLLET_EXPORT CIdNameTable : public CIdStringTable {
public:
    CIdNameTable(const CDatabaseConnectionData& settings, const CString& tableName, bool notify)
        : CIdStringTable(settings, tableName, L"Name", notify) {}
    ~CIdNameTable() override;
};

class HOLLET_EXPORT CIdTextTable : public CIdStringTable {
public:
    CIdTextTable(const CDatabaseConnectionData& settings, const CString& tableName, bool notify)
        : CIdStringTable(settings, tableName, L"Text", notify) {}
    ~CIdTextTable() override;
};
