#include "evaluation/QuinterTranslator.h"

#include "evaluation/QEvFileTable.h"

#include "Bellcove/PrWin.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/File.h"
#include "platform/core/WinTypes.h"

#include <vector>

namespace {

// Longest name in code units, its zero included.
constexpr int32_t kQuinterMaxName = 200;

bool QuinterReadInts(CFile& file, int32_t& a, int32_t& b, int32_t& c) {
    return ev_rows::ReadFields(file, std::tie(a, b, c));
}

void QuinterWriteInts(CFile& file, int32_t a, int32_t b, int32_t c) { ev_rows::WriteFields(file, std::tie(a, b, c)); }

}  // namespace

// ---- CQuinterTableTranslator ----

void CQuinterTableTranslator::Clear() {
    m_rowCount = 0;
    m_translation.clear();
    m_unmatched.clear();
}

CQuinterTableTranslator::match_t CQuinterTableTranslator::Translate(int32_t savedId, int32_t& current) const {
    const auto it = m_translation.find(savedId);
    if (it == m_translation.end())
        return matchNotSaved;
    current = it->second;
    return m_unmatched.count(savedId) != 0 ? matchNone : matchFound;
}

bool CQuinterTableTranslator::ReadTableHeader(CFile& file) {
    if (!QuinterReadInts(file, m_recordSize, m_recordVersion, m_rowCount))
        return false;
    ASSERT(m_recordSize == kRecordSize && m_recordVersion == kRecordVersion);
    return m_rowCount >= 0;
}

void CQuinterTableTranslator::WriteTableHeader(CFile& file) {
    QuinterWriteInts(file, kRecordSize, kRecordVersion, m_rowCount);
}

bool CQuinterTableTranslator::ReadRow(CFile& file, bool withInstrument, int32_t& id, int32_t& instrument,
                                      std::wstring& name) {
    int32_t n = 0;
    if (withInstrument ? !QuinterReadInts(file, id, instrument, n) : !ev_rows::ReadFields(file, std::tie(id, n)))
        return false;
    if (n < 1 || n > kQuinterMaxName)
        return false;
    std::vector<uint8_t> units(static_cast<size_t>(n) * 2);
    if (file.Read(units.data(), static_cast<UINT>(units.size())) != units.size())
        return false;
    if (platform::le::GetU16(units.data() + units.size() - 2) != 0)
        return false;
    platform::le::LeReader reader(units.data(), units.size());
    name = reader.Utf16Fixed(static_cast<size_t>(n));
    return true;
}

void CQuinterTableTranslator::WriteRow(CFile& file, int32_t id, int32_t const* instrument, wchar_t const* name) {
    std::vector<uint8_t> units;
    platform::le::LeWriter writer(units);
    writer.Utf16(name);
    writer.U16(0);
    const auto n = static_cast<int32_t>(units.size() / 2);
    if (instrument != nullptr)
        QuinterWriteInts(file, id, *instrument, n);
    else
        ev_rows::WriteFields(file, std::tie(id, n));
    file.Write(units.data(), static_cast<UINT>(units.size()));
}

void CQuinterTableTranslator::Enter(int32_t savedId, int32_t const* current) {
    m_translation.emplace(savedId, current != nullptr ? *current : 0);
    if (current == nullptr)
        m_unmatched.insert(savedId);
}

// ---- CQuinterIdNameTableTranslator ----

void CQuinterIdNameTableTranslator::Clear() {
    CQuinterTableTranslator::Clear();
    m_nameMap.clear();
    m_fileMap.clear();
}

bool CQuinterIdNameTableTranslator::Read(CFile& file) {
    Clear();
    if (!ReadTableHeader(file))
        return false;
    for (int32_t row = 0; row < m_rowCount; ++row) {
        int32_t id = 0;
        int32_t unused = 0;
        std::wstring name;
        if (!ReadRow(file, false, id, unused, name)) {
            Clear();
            return false;
        }
        m_fileMap.emplace(id, std::move(name));
    }
    for (auto const& [id, name] : m_table)
        m_nameMap.emplace(name.name, id.part[0]);
    for (auto const& [id, name] : m_fileMap) {
        const auto found = m_nameMap.find(name);
        Enter(id, found != m_nameMap.end() ? &found->second : nullptr);
    }
    return true;
}

void CQuinterIdNameTableTranslator::Write(CFile& file) {
    m_rowCount = static_cast<int32_t>(m_table.size());
    WriteTableHeader(file);
    for (auto const& [id, name] : m_table)
        WriteRow(file, id.part[0], nullptr, name.name);
}

void CQuinterIdNameTableTranslator::Dump() const {
    PrWin::Output(L"\n <<------------ Table ------------->>\n", PrWin::CatDebugging, PrWin::StyleLine);
    for (auto const& [id, name] : m_fileMap)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"id: %d, Name: %s\n", id, name.c_str());
    PrWin::Output(L"\n <<------------ End Table ------------->>\n", PrWin::CatDebugging, PrWin::StyleLine);
}

// ---- CInstrumentParamTableTranslator ----

void CInstrumentParamTableTranslator::Clear() {
    CQuinterTableTranslator::Clear();
    m_paramMap.clear();
    m_fileMap.clear();
}

bool CInstrumentParamTableTranslator::Read(CFile& file) {
    Clear();
    if (!ReadTableHeader(file))
        return false;
    for (int32_t row = 0; row < m_rowCount; ++row) {
        int32_t id = 0;
        int32_t instrument = 0;
        std::wstring name;
        if (!ReadRow(file, true, id, instrument, name)) {
            Clear();
            return false;
        }
        m_fileMap.emplace(id, std::make_pair(instrument, std::move(name)));
    }
    for (auto const& [id, record] : m_table)
        m_paramMap.emplace(std::make_pair(std::wstring(record.Name), record.InstrumentId), id.part[0]);
    for (auto const& [id, saved] : m_fileMap) {
        int32_t instrument = saved.first;
        if (m_instruments.Translate(saved.first, instrument) == matchNone) {
            Enter(id, nullptr);
            continue;
        }
        const auto found = m_paramMap.find(std::make_pair(saved.second, instrument));
        Enter(id, found != m_paramMap.end() ? &found->second : nullptr);
    }
    return true;
}

void CInstrumentParamTableTranslator::Write(CFile& file) {
    m_rowCount = static_cast<int32_t>(m_table.size());
    WriteTableHeader(file);
    for (auto const& [id, record] : m_table)
        WriteRow(file, id.part[0], &record.InstrumentId, record.Name);
}

// ---- CQuinterTranslator ----

CQuinterTranslator::CQuinterTranslator() {
    m_tables[0] = std::make_unique<CQuinterIdNameTableTranslator>(m_instance.Mode());
    m_tables[1] = std::make_unique<CQuinterIdNameTableTranslator>(m_instance.Instrument());
    m_tables[2] = std::make_unique<CQuinterIdNameTableTranslator>(m_instance.Channel());
    m_tables[3] = std::make_unique<CQuinterIdNameTableTranslator>(m_instance.Location());
    m_tables[4] = std::make_unique<CInstrumentParamTableTranslator>(m_instance.InstrumentParam(), *m_tables[1]);
}

CQuinterTranslator::~CQuinterTranslator() = default;

void CQuinterTranslator::Write(CFile& file) {
    ev_rows::WriteFields(file, std::tie(m_header[0], m_header[1], m_header[2], m_header[3]));
    for (int32_t index = 0; index < static_cast<int32_t>(NrQTables); ++index) {
        QuinterWriteInts(file, 12, 1, index);
        m_tables[index]->Write(file);
    }
}

bool CQuinterTranslator::Read(CFile& file) {
    m_hasTables = false;
    for (auto const& table : m_tables)
        table->Clear();
    int32_t magic = 0;
    int32_t size = 0;
    int32_t version = 0;
    int32_t count = 0;
    if (!ev_rows::ReadFields(file, std::tie(magic, size, version, count)))
        return false;
    ASSERT(magic == kMagic && size == kHeaderSize && version == kVersion);
    // The parameter table reads after the instrument table whose translation it uses.
    for (int32_t table = 0; table < count; ++table) {
        int32_t recordSize = 0;
        int32_t recordVersion = 0;
        int32_t index = -1;
        if (!QuinterReadInts(file, recordSize, recordVersion, index) || index < 0 ||
            index >= static_cast<int32_t>(NrQTables) || !m_tables[index]->Read(file)) {
            for (auto const& t : m_tables)
                t->Clear();
            return false;
        }
        ASSERT(recordSize == 12 && recordVersion == 1);
    }
    m_hasTables = true;
    return true;
}

bool CQuinterTranslator::TranslateKey(QClavis& key) const {
    if (!m_hasTables)
        return true;
    QClavis translated = key;
    for (unsigned part = 0; part < NrQTables; ++part) {
        if (key.part[part] == -1)
            continue;
        int32_t current = key.part[part];
        const auto match = m_tables[part]->Translate(key.part[part], current);
        if (match == CQuinterTableTranslator::matchNone)
            return false;
        translated.part[part] = current;
    }
    key = translated;
    return true;
}
