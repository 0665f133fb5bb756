#include "Dunmere/QTableManager.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QParamTable.h"

#include "Bellcove/PrWin.h"

CQTableManager::CQTableManager() { m_tables.reserve(100); }

unsigned CQTableManager::RegisterTable(CQParamSeaTable& table) {
    m_tables.push_back(&table);
    return static_cast<unsigned>(m_tables.size());
}

const CQParamSeaTable* CQTableManager::Table(unsigned position) const {
    return position < m_tables.size() ? m_tables[position] : nullptr;
}

void CQTableManager::Clear() {
    for (CQParamSeaTable* table : m_tables)
        table->Clear();
}

void CQTableManager::PurgeTables() {
    for (CQParamSeaTable* table : m_tables)
        table->Purge();
}

void CQTableManager::DumpTables(int maxEntries) const {
    for (const CQParamSeaTable* table : m_tables)
        table->Dump(static_cast<unsigned>(maxEntries));
}

namespace {

bool VersionSupported(int major, int minor) {
    CString text;
    text.Format(
        L"CQTableManager::ReadTablesFromCandidateLake(): Loading parameter data base failed:\n\tTable version %d.%d ",
        major, minor);
    if (major < CQTableManager::kMajorVersion ||
        (major == CQTableManager::kMajorVersion && minor < CQTableManager::kLeastMinorVersion)) {
        text.AppendFormat(L"is less than least supported version %d.%d\n", CQTableManager::kMajorVersion,
                          CQTableManager::kLeastMinorVersion);
        text += L"\tDelete all cache files and try again.\n\tIf the load still fails, please contact Brenlo.\n";
    } else if (major > CQTableManager::kMajorVersion) {
        text.AppendFormat(L"is greater than highest supported major version %d", CQTableManager::kMajorVersion);
        text += L"\tPlease contact Brenlo for a software update.\n";
    } else
        return true;
    PrWin::Output(text.GetString(), PrWin::CatParameterDataBase, PrWin::StyleAlarm);
    return false;
}

}  // namespace

bool CQTableManager::ReadTablesFromCandidateLake() {
    const CLake& lake = CParameterLake::Lake();
    if (lake.empty())
        return false;
    const int major = static_cast<int>(static_cast<long>(lake[L"<DbDesign.CacheVersion>"]));
    const int minor = static_cast<int>(static_cast<long>(lake[L"<DbDesign.CacheMinorVersion>"]));
    if (!VersionSupported(major, minor))
        return false;
    bool ok = true;
    for (CQParamSeaTable* table : m_tables) {
        // A section the lake lacks leaves an empty table; one it holds must read whole.
        const auto* named = dynamic_cast<const CQParamBaseTable*>(table);
        const bool present = named == nullptr || !lake[named->TableName()].missing();
        ok = (table->ReadTable(lake) || !present) && ok;
    }
    return ok;
}

void CQTableManager::WriteTablesToLocalSeas() {
    for (CQParamSeaTable* table : m_tables)
        table->WriteTable(nullptr);
}
