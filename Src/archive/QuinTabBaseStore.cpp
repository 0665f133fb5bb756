/*
 * Fills, writes, reads and dumps the seven id-to-name tables that go with an archive.
 * CopyBaseTables takes six of them from the parameter database. WriteData puts a version number
 * ahead of the tables and ReadData expects the same layout, both walking m_tables in index order,
 * so the order of the Table enum is part of the file format. A flag records whether there is
 * content and decides what DumpStdout prints.
 */
#include "archive/QuinTabBaseStore.h"

#include "archive/StoreModule.h"

#include "Bellcove/PrWin.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/core/ByteOrder.h"

namespace {

// Each entry takes at least its id and its length byte.
constexpr uint64_t kQuinTabMinEntryBytes = 5;
constexpr uint64_t kQuinTabTableHeader = 6;

// Peeks at a table's count and answers whether its entries can fit in what the file has left.
bool QuinTabCountFits(CFile& file) {
    uint8_t header[kQuinTabTableHeader];
    const uint64_t position = file.GetPosition();
    const UINT got = file.Read(header, UINT(kQuinTabTableHeader));
    // The read position goes back to the start of the table because from_file has to read the same
    // header again.
    file.Seek(LONGLONG(position), CFile::begin);
    if (got < kQuinTabTableHeader)
        return false;
    const uint64_t left = file.GetLength() > position ? file.GetLength() - position : 0;
    // A count of 3 needs at least 6 + 3 * 5 = 21 bytes. The product is formed in 64 bits, so a
    // count of 65535 cannot overflow it.
    return kQuinTabTableHeader + platform::le::GetU16(header + 4) * kQuinTabMinEntryBytes <= left;
}

// Entries keep the database's own ids, taken from key.part[0]. Each inserted id is reported as in
// use between collect_ids and remove_unused_ids, so the three steps have to stay in this order.
void QuinTabCopy(CIdNameDoubleMap& table, CQtParamInstance::IdNameMapType const& source) {
    table.collect_ids();
    for (auto const& [key, name] : source) {
        table.insert(key.part[0], CString(name.name));
        table.id_in_use(key.part[0]);
    }
    table.remove_unused_ids();
}

}  // namespace

void CQuinTabBaseStore::CopyBaseTables(CQtParamInstance* database) {
    CQtParamInstance own;
    CQtParamInstance& db = database ? *database : own;
    QuinTabCopy(m_tables[Modes], db.Mode());
    QuinTabCopy(m_tables[Instruments], db.Instrument());
    QuinTabCopy(m_tables[Channels], db.Channel());
    QuinTabCopy(m_tables[Locations], db.Location());
    // Parameters are inserted by name alone, so their ids come from this table and not from the
    // database. Code that holds a database parameter id has to go through the name, as
    // CReportStore::FillDataContent does.
    CIdNameDoubleMap& parameters = m_tables[Parameters];
    parameters.collect_ids();
    for (auto const& entry : db.InstrumentParam())
        parameters.id_in_use(parameters.insert(CString(entry.second.Name)));
    parameters.remove_unused_ids();
    QuinTabCopy(m_tables[Sensors], db.ApplicationSignal());
    m_containsData = true;
}

int CQuinTabBaseStore::WriteData(CFile& file) {
    m_version = kWrittenVersion;
    uint8_t version[4];
    platform::le::PutU32(version, m_version);
    file.Write(version, 4);
    for (auto const& table : m_tables)
        table.to_file(file);
    return 1;
}

int CQuinTabBaseStore::ReadData(CFile& file) {
    uint8_t version[4];
    if (file.Read(version, 4) < 4)
        return 0;
    m_version = platform::le::GetU32(version);
    if (m_version >= 3) {
        // Raised before any table is touched, though m_version already holds the number read.
        CStorageException error(CStorageException::UnknownVersion, CString(L"QuinTabBaseStore"));
        error.m_message = L"Unbekannte Daten-Version";
        throw error;
    }
    // The count is checked anew before each table, against what the earlier tables have left of
    // the file.
    for (auto& table : m_tables)
        if (!QuinTabCountFits(file) || !table.from_file(file))
            return 0;
    // Content is judged by modes and instruments alone; the other five tables may be empty.
    m_containsData = !m_tables[Modes].empty() && !m_tables[Instruments].empty();
    return 1;
}

void CQuinTabBaseStore::DumpStdout() const {
    PrWin::Output(L"CQuinTabBaseStore Basistabellen: --------------\n", PrWin::CatDebugging, PrWin::StyleLine);
    if (m_containsData) {
        // The titles are picked by table index, so they must follow the order of the Table enum.
        static wchar_t const* const titles[kTables] = {L"Prüfzustände:", L"Instrumente:",      L"Channels:",
                                                       L"Locations:",    L"Instr.-Parameter:", L"Sensoren:",
                                                       L"Einheiten:"};
        for (int i = 0; i < kTables; ++i) {
            CString text;
            m_tables[i].DumpString(text, titles[i]);
            PrWin::Output(text, PrWin::CatDebugging, PrWin::StyleLine);
        }
    } else {
        PrWin::Output(L"Kein Inhalt.\n", PrWin::CatDebugging, PrWin::StyleLine);
    }
    PrWin::Output(L"-----------------------------------------------\n", PrWin::CatDebugging, PrWin::StyleLine);
}
