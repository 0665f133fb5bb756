#pragma once
// The id/name tables of the parameter database saved next to learned data (the quinter base
// tables: modes, instruments, channels, locations, instrument parameters), and on reading the
// translation of every saved id to the id that the same name has in the current database.
// Sensors have no table and are never translated.
//
// Block: i32 1953, 16, 1, table count; per table i32 12, 1, table index, then i32 12, 1, row
// count and the rows: id (instrument parameters: id, instrument id), n, n UTF-16LE code units
// of the name including its terminating zero (n at most 200).

#include "Dunmere/QtParamInstance.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include "evaluation/VerdanExport.h"

class CFile;

class VERDAN_EXPORT CQuinterTableTranslator {
public:
    using TranslationMap = std::map<int32_t, int32_t>;

    // How a saved id fares: translated, saved without a namesake now, or never saved.
    enum match_t {
        matchFound = 1,
        matchNone = 0,
        matchNotSaved = -1
    };

    CQuinterTableTranslator() = default;
    CQuinterTableTranslator(CQuinterTableTranslator const&) = delete;
    CQuinterTableTranslator& operator=(CQuinterTableTranslator const&) = delete;
    virtual ~CQuinterTableTranslator() = default;

    // False on a short read, a name count outside 1 to 200 or a name without its zero; the
    // translator is then empty.
    virtual bool Read(CFile& file) = 0;
    virtual void Write(CFile& file) = 0;
    virtual void Dump() const {}
    virtual void Clear();

    // Saved id -> current id; 0 for a saved id whose name the database does not have.
    TranslationMap const& Translation() const { return m_translation; }
    match_t Translate(int32_t savedId, int32_t& current) const;

protected:
    static constexpr int32_t kRecordSize = 12;
    static constexpr int32_t kRecordVersion = 1;

    // The table header; false on a short read or a negative row count.
    bool ReadTableHeader(CFile& file);
    void WriteTableHeader(CFile& file);
    // id (and the instrument id when `withInstrument`), n and the name.
    static bool ReadRow(CFile& file, bool withInstrument, int32_t& id, int32_t& instrument, std::wstring& name);
    static void WriteRow(CFile& file, int32_t id, int32_t const* instrument, wchar_t const* name);
    void Enter(int32_t savedId, int32_t const* current);

    int32_t m_recordSize = kRecordSize;
    int32_t m_recordVersion = kRecordVersion;
    int32_t m_rowCount = 0;
    TranslationMap m_translation;
    std::set<int32_t> m_unmatched;
};

// Modes, instruments, channels or locations.
class VERDAN_EXPORT CQuinterIdNameTableTranslator : public CQuinterTableTranslator {
public:
    explicit CQuinterIdNameTableTranslator(CQtParamInstance::IdNameMapType const& table) : m_table(table) {}

    bool Read(CFile& file) override;
    void Write(CFile& file) override;
    // The saved rows to the output window (category 16).
    void Dump() const override;
    void Clear() override;

    std::map<int32_t, std::wstring> const& FileMap() const { return m_fileMap; }

private:
    CQtParamInstance::IdNameMapType const& m_table;
    std::map<std::wstring, int32_t> m_nameMap;
    std::map<int32_t, std::wstring> m_fileMap;
};

// Instrument parameters: a saved parameter translates to the parameter of the same name under
// the instrument that the saved instrument translates to.
class VERDAN_EXPORT CInstrumentParamTableTranslator : public CQuinterTableTranslator {
public:
    CInstrumentParamTableTranslator(CQUniqueTable<QIdx1, QVInstrumentParam> const& table,
                                    CQuinterTableTranslator const& instruments)
        : m_table(table), m_instruments(instruments) {}

    bool Read(CFile& file) override;
    void Write(CFile& file) override;
    void Clear() override;

private:
    CQUniqueTable<QIdx1, QVInstrumentParam> const& m_table;
    // (name, current instrument id) -> current parameter id.
    std::map<std::pair<std::wstring, int32_t>, int32_t> m_paramMap;
    // saved parameter id -> (saved instrument id, name).
    std::map<int32_t, std::pair<int32_t, std::wstring>> m_fileMap;
    CQuinterTableTranslator const& m_instruments;
};

class VERDAN_EXPORT CQuinterTranslator {
public:
    static constexpr unsigned NrQTables = 5;
    static constexpr int32_t kMagic = 1953;
    static constexpr int32_t kHeaderSize = 16;
    static constexpr int32_t kVersion = 1;

    CQuinterTranslator();
    ~CQuinterTranslator();
    CQuinterTranslator(CQuinterTranslator const&) = delete;
    CQuinterTranslator& operator=(CQuinterTranslator const&) = delete;

    void Write(CFile& file);
    // False on a short read, a table index outside 0 to 4 or a bad row; every table is then
    // empty and keys stay untranslated.
    bool Read(CFile& file);

    // True after a successful Read.
    bool HasTables() const { return m_hasTables; }
    CQuinterTableTranslator const& Table(unsigned index) const { return *m_tables[index]; }
    // Translates mode, instrument, channel, location and parameter of the key; an id saved
    // without a namesake now gives false. Ids of -1 and ids that were not saved stay as they
    // are, and so does every key while no tables were read.
    bool TranslateKey(QClavis& key) const;

private:
    CQtParamInstance m_instance;
    std::unique_ptr<CQuinterTableTranslator> m_tables[NrQTables];
    int32_t m_header[4] = {kMagic, kHeaderSize, kVersion, static_cast<int32_t>(NrQTables)};
    bool m_hasTables = false;
};
