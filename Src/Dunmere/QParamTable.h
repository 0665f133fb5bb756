#pragma once
// The parameter table family. CQParamBaseTableInterface is what the table manager drives
// (clear, purge, dump); CQParamTypedTable<Map> is a named table that is its map; CQParamSeaTable
// adds reading from a lake section or a sea list entry and writing to a sea; the sea typed table
// implements both over any map of keys and records that expose their fields through tuple().
//
// A table line is the key's fields, then the record's fields, separated by blanks; texts with
// blanks in double quotes. Every line starts from a default key and record: a short line leaves
// the missing fields at their defaults and is reported with its row and first missing field. A
// line that fails is reported with its row and field and not inserted, and the read then
// returns false; the other rows stay. A row without its first field fails (an empty line of a
// sea list); blank and comment lines of a lake section are no rows.
//
// Threads: filled on one thread, then only read; nothing locks.

#include "Dunmere/DbMaps.h"
#include "Dunmere/DynTables.h"
#include "Dunmere/FieldText.h"
#include "Dunmere/Lake.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cwchar>
#include <string>
#include <tuple>
#include <type_traits>
#include "Dunmere/DunmereExport.h"

class DUNMERE_EXPORT CQParamBaseTableInterface {
public:
    virtual ~CQParamBaseTableInterface() = default;
    virtual void Clear() = 0;
    virtual void Purge() = 0;
    // At most maxEntries + 1 rows (0: all), then "... more ..." when rows remain.
    virtual void Dump(unsigned maxEntries) const = 0;
};

class DUNMERE_EXPORT CQParamBaseTable {
public:
    explicit CQParamBaseTable(const wchar_t* tableName) : m_tableName(tableName) {}
    virtual ~CQParamBaseTable() = 0;
    const wchar_t* TableName() const { return m_tableName; }

protected:
    // A string literal: kept by pointer for the program's life.
    const wchar_t* m_tableName;
};

inline CQParamBaseTable::~CQParamBaseTable() = default;

namespace qparam_rows {

constexpr const wchar_t* kReadContext = L"CQParamSeaTypedTable< T >::ReadTable()";

// Where the parse of one line got to: the number (from 1) of the field being read and of the
// first field the line did not hold (0: none was missing).
struct DUNMERE_EXPORT FieldProgress {
    unsigned field = 0;
    unsigned firstMissing = 0;
};

template <class Tuple>
bool ReadFields(field_text::LineCursor& cursor, Tuple&& fields, FieldProgress& progress);

// One field; a field made of parts (a quantity key inside a record) counts part by part. The
// six parts of a quantity key are read without conversion reports.
template <class F>
bool ReadField(field_text::LineCursor& cursor, F& field, FieldProgress& progress) {
    if constexpr (requires {
                      field.IsEmpty();
                      field_text::ReadQuantityPart(cursor, field.part[5]);
                  }) {
        for (int32_t& part : field.part) {
            ++progress.field;
            if (progress.firstMissing == 0 && field_text::AtEnd(cursor))
                progress.firstMissing = progress.field;
            cursor.required = progress.field == 1;
            if (!field_text::ReadQuantityPart(cursor, part))
                return false;
        }
        return true;
    } else if constexpr (requires { field.tuple(); })
        return ReadFields(cursor, field.tuple(), progress);
    else {
        ++progress.field;
        if (progress.firstMissing == 0 && field_text::AtEnd(cursor))
            progress.firstMissing = progress.field;
        cursor.required = progress.field == 1;
        return field_text::Read(cursor, field);
    }
}

template <class Tuple>
bool ReadFields(field_text::LineCursor& cursor, Tuple&& fields, FieldProgress& progress) {
    return std::apply([&](auto&... f) { return (ReadField(cursor, f, progress) && ...); }, fields);
}

// Parses a key and a record from the front of `text`; `cursor` tells what was not consumed.
template <class K, class R>
bool Parse(field_text::LineCursor& cursor, K& key, R& record, FieldProgress& progress) {
    return ReadField(cursor, key, progress) && ReadFields(cursor, record.tuple(), progress);
}

template <class K, class R>
bool Parse(field_text::LineCursor& cursor, K& key, R& record) {
    FieldProgress progress;
    return Parse(cursor, key, record, progress);
}

// Names the table, the row (from 1) and the field of a row that failed or lacked fields.
DUNMERE_EXPORT void ReportRow(const wchar_t* table, unsigned row, const FieldProgress& progress, bool parsed);
// A sea entry of the table's name that is a value, not a list: the table is not written there.
DUNMERE_EXPORT void ReportNotAList(const wchar_t* table, const CString& seaName);

// Joins fields with single blanks; texts quoted for write-back or plain for the dump.
class DUNMERE_EXPORT FieldJoiner {
public:
    FieldJoiner(std::wstring& out, bool quoteTexts) : m_out(out), m_quote(quoteTexts) {}
    template <class T>
    void operator()(T&& field) {
        if (!m_first)
            m_out += L' ';
        m_first = false;
        if constexpr (std::is_array_v<std::remove_reference_t<T>>)
            m_quote ? field_text::WriteQuoted(m_out, field) : field_text::WritePlain(m_out, field);
        else
            field_text::Write(m_out, field);
    }

private:
    std::wstring& m_out;
    bool m_quote;
    bool m_first = true;
};

template <class T>
void Join(std::wstring& out, const T& value, bool quoteTexts) {
    FieldJoiner joiner(out, quoteTexts);
    std::apply([&](auto&&... f) { (joiner(f), ...); }, const_cast<T&>(value).tuple());
}

// Lines of a lake section that hold no row: blank lines and comment lines.
inline bool IsRow(const CLake::CNode& line) { return !line.value().empty() || line.is_section(); }

DUNMERE_EXPORT void DumpLine(const std::wstring& text);

}  // namespace qparam_rows

template <class Map>
class CQParamTypedTable : public CQParamBaseTable, public Map, public virtual CQParamBaseTableInterface {
public:
    using map_type = Map;
    using key_type = typename Map::key_type;
    using record_type = typename Map::mapped_type;

    explicit CQParamTypedTable(const wchar_t* tableName) : CQParamBaseTable(tableName) {}
    ~CQParamTypedTable() override { Map::clear(); }

    void Clear() override { Map::clear(); }
    void Purge() override { Map::clear(); }
    void Dump(unsigned maxEntries) const override {
        qparam_rows::DumpLine(std::wstring(L"<-\t") + m_tableName + L"\n");
        unsigned row = 0;
        for (auto it = Map::begin(); it != Map::end(); ++it) {
            ++row;
            wchar_t number[16];
            std::swprintf(number, 16, L"%4u:\t", row);
            std::wstring line = number;
            qparam_rows::Join(line, it->first, false);
            line += L" | ";
            qparam_rows::Join(line, it->second, false);
            line += L"\n";
            qparam_rows::DumpLine(line);
            if (maxEntries != 0 && row > maxEntries) {
                if (std::next(it) != Map::end())
                    qparam_rows::DumpLine(L"... more ...\n");
                break;
            }
        }
        qparam_rows::DumpLine(std::wstring(L"->\t") + m_tableName + L"\n");
    }
};

class DUNMERE_EXPORT CQParamSeaTable : public virtual CQParamBaseTableInterface {
public:
    // From the sea's list entry named after the table (null: the table's own sea).
    virtual bool ReadTable(CResourceSea* sea) = 0;
    // From the lake section named after the table; a lake without it falls back to the sea read.
    virtual bool ReadTable(const CLake& lake) = 0;
    // Into the given sea's list entry (null: the table's own sea); false without a sea.
    virtual bool WriteTable(CResourceSea* sea) = 0;
};

template <class Map>
class CQParamSeaTypedTable : public CQParamTypedTable<Map>, public CQParamSeaTable {
public:
    using Base = CQParamTypedTable<Map>;
    using key_type = typename Base::key_type;
    using record_type = typename Base::record_type;

    CQParamSeaTypedTable(const wchar_t* tableName, CResourceSea* fallbackSea)
        : Base(tableName), m_fallbackSea(fallbackSea) {}
    // Falls back to the application sea of the moment: the seas are made anew when a project
    // starts, so the table never keeps the one there was when it was made.
    struct ApplicationSeaFallback {};
    CQParamSeaTypedTable(const wchar_t* tableName, ApplicationSeaFallback)
        : Base(tableName), m_fallbackSea(nullptr), m_applicationFallback(true) {}

    void Clear() override {
        m_fallbackSea = nullptr;
        m_applicationFallback = false;
        Map::clear();
    }

    bool ReadTable(CResourceSea* sea) override {
        Map::clear();
        if (sea == nullptr || !sea->IsListEntry(this->m_tableName)) {
            CResourceSea* const fallback = FallbackSea();
            if (fallback == nullptr || !fallback->IsListEntry(this->m_tableName))
                return false;
            sea = fallback;
        }
        bool ok = true;
        CResourceList list(static_cast<const CResourceSea*>(sea), this->m_tableName);
        CString text;
        unsigned row = 0;
        for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
            list.GetCurrentLine()->GetLine(text);
            ok = ReadRow(std::wstring(text.GetString()), false, ++row) && ok;
        }
        return ok;
    }

    bool ReadTable(const CLake& lake) override {
        Map::clear();
        const CLake::CNodeProxy proxy = lake[this->m_tableName];
        if (proxy.missing())
            return ReadTable(static_cast<CResourceSea*>(nullptr));
        const CLake::CNode& section = proxy.node();
        if (!section.is_section())
            return false;
        if constexpr (requires(Map & m) { m.reserve(size_t()); })
            Map::reserve(section.unnamed_size());
        bool ok = true;
        unsigned row = 0;
        for (auto it = section.begin_unnamed(); it != section.end_unnamed(); ++it)
            if (qparam_rows::IsRow(**it))
                ok = ReadRow((*it)->value(), true, ++row) && ok;
        return ok;
    }

    bool WriteTable(CResourceSea* sea) override {
        if (sea == nullptr)
            sea = FallbackSea();
        if (sea == nullptr)
            return false;
        if (sea->FindEntry(this->m_tableName) != nullptr && !sea->IsListEntry(this->m_tableName)) {
            qparam_rows::ReportNotAList(this->m_tableName, sea->SeaName());
            return false;
        }
        CResourceList list(sea, this->m_tableName);
        list.RemoveAll();
        for (auto it = Map::begin(); it != Map::end(); ++it)
            list.AddLineTail()->SetSeaLine(RowText(it->first, it->second).c_str());
        return true;
    }

    // The text line of a row as it is written back.
    static std::wstring RowText(const key_type& key, const record_type& record) {
        std::wstring line;
        qparam_rows::Join(line, key, true);
        line += L' ';
        qparam_rows::Join(line, record, true);
        return line;
    }

    CResourceSea* FallbackSea() const { return m_applicationFallback ? CSeaBase::ApplicationSea() : m_fallbackSea; }

protected:
    // Parses one row and inserts it when it parsed; a lake row is quoted whole in the report,
    // a sea row from where the parse stopped. A row that lacks fields is inserted with their
    // defaults and reported.
    bool ReadRow(const std::wstring& text, bool quoteWhole, unsigned row) {
        field_text::LineCursor cursor(text.c_str());
        qparam_rows::FieldProgress progress;
        bool parsed;
        if constexpr (requires(Map & m) { m.append_default(); }) {
            // Parsed in place: rows arrive mostly in key order.
            auto& entry = Map::append_default();
            parsed = qparam_rows::Parse(cursor, entry.first, entry.second, progress);
            parsed ? Map::settle_last() : Map::drop_last();
        } else {
            key_type key;
            record_type record;
            parsed = qparam_rows::Parse(cursor, key, record, progress);
            if (parsed)
                Map::insert(Map::end(), typename Map::value_type(key, record));
        }
        if (!parsed)
            DynTables::log_error(qparam_rows::kReadContext, this->m_tableName,
                                 quoteWhole ? text : std::wstring(cursor.rest));
        if (!parsed || progress.firstMissing != 0)
            qparam_rows::ReportRow(this->m_tableName, row, progress, parsed);
        return parsed;
    }

    CResourceSea* m_fallbackSea;
    bool m_applicationFallback = false;
};
