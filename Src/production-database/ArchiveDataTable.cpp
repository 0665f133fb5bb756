#include "production-database/ArchiveDataTable.h"

#include "production-database/DatabaseReader.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include "archive/CurveStore.h"

#include "module-framework/Module.h"

#include <vector>

const CString CArchiveDataTable::TABLE = L"ArchiveData";

// ---- Mode reader ----

CArchiveDataTable::CModeReader_Obj::CModeReader_Obj() = default;
CArchiveDataTable::CModeReader_Obj::~CModeReader_Obj() = default;
bool CArchiveDataTable::CModeReader_Obj::Empty() const { return !m_reader || m_reader->Empty(); }
bool CArchiveDataTable::CModeReader_Obj::MoveNext() { return m_reader && m_reader->MoveNext(); }
long CArchiveDataTable::CModeReader_Obj::Rows() const { return m_reader ? m_reader->Rows() : 0; }

// ---- Table ----

CArchiveDataTable::CArchiveDataTable(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, TABLE), m_files(settings, L"Files", false),
      m_storeModules(settings, L"StoreModules", false), m_quinters(settings) {}

CArchiveDataTable::~CArchiveDataTable() = default;

void CArchiveDataTable::AddNewRow() { CDatabaseTableAccessor::AddNewRow(m_row, true); }

void CArchiveDataTable::ReportDropped(const CString& what, long ident) {
    CString text;
    text.Format(L"The archive row of measurement %ld was not filed: %s could not be entered.", ident, what.GetString());
    CDatabaseAccessorException failure(text);
    LogError(failure, L"CArchiveDataTable", L"AddNewRow");
}

void CArchiveDataTable::AddNewRow(long ident, const CString& storeModule, const CQuinterMFC& quinter,
                                  const CString& file, uint64_t offset) {
    COpenConnection token = GetOpenConnection();
    long moduleId = 0, quinterIndex = 0, fileId = 0;
    if (!m_storeModules.GetCutID(storeModule, moduleId, true))
        return ReportDropped(L"the store module '" + storeModule.Left(300) + L"'", ident);
    if (!m_quinters.GetIndex(quinter, quinterIndex, true))
        return ReportDropped(L"the quinter of '" + storeModule.Left(300) + L"'", ident);
    if (!m_files.GetID(file, fileId, true))
        return ReportDropped(L"the file '" + file.Left(300) + L"'", ident);
    m_ident = ident;
    m_storeModule = moduleId;
    m_quinter = quinterIndex;
    m_file = fileId;
    m_offset = static_cast<int64_t>(offset);
    AddNewRow();
}

void CArchiveDataTable::AddNewRow(long ident, const CString& file, uint64_t offset) {
    COpenConnection token = GetOpenConnection();
    long fileId = 0;
    if (!m_files.GetID(file, fileId, true))
        return ReportDropped(L"the file '" + file.Left(300) + L"'", ident);
    m_ident = ident;
    m_storeModule = 0;
    m_quinter = 0;
    m_file = fileId;
    m_offset = static_cast<int64_t>(offset);
    AddNewRow();
}

void CArchiveDataTable::DeleteRows(long ident) {
    m_ident = ident;
    ClearTable(m_ident.WhereExpression(), {m_ident.SqlValue()});
}

void CArchiveDataTable::DeleteInnerRows(long ident) {
    m_ident = ident;
    CDatabaseColumnLong inner(m_storeModule.ColumnName(), L"!=");
    inner = 0;
    const CDatabaseColumnList where{&m_ident, &inner};
    ClearTable(CreateWhereString(where), WhereValues(where));
}

long CArchiveDataTable::AddStoreModule(const CString& name) {
    long id = 0;
    return m_storeModules.GetCutID(name, id, true) ? id : 0;
}

bool CArchiveDataTable::HasStoreModule(const CString& name) {
    long id = 0;
    return m_storeModules.GetCutID(name, id, false);
}

unsigned CArchiveDataTable::GetQuinterList(std::list<CQuinterMFC>& out, long ident) {
    m_ident = ident;
    CDatabaseReader reader = GetTableReader(m_ident.WhereExpression(), {&m_quinter}, {m_ident.SqlValue()});
    for (bool more = !reader->Empty(); more; more = reader->MoveNext()) {
        CQuinterMFC quinter;
        if (!m_quinters.GetQuint(m_quinter.m_value, quinter)) {
            out.clear();
            return 0;
        }
        out.push_back(quinter);
    }
    return static_cast<unsigned>(out.size());
}

bool CArchiveDataTable::GetArchiveAndOffset(std::pair<CString, uint64_t>& out, long ident, const CQuinterMFC& quinter,
                                            const CString& storeModule) {
    COpenConnection token = GetOpenConnection();
    long moduleId = 0, quinterIndex = 0;
    if (!m_storeModules.GetCutID(storeModule, moduleId, false) || !m_quinters.GetIndex(quinter, quinterIndex, false))
        return false;
    m_ident = ident;
    m_storeModule = moduleId;
    m_quinter = quinterIndex;
    const CDatabaseColumnList where{&m_ident, &m_storeModule, &m_quinter};
    CDatabaseReader reader = GetTableReader(CreateWhereString(where), {&m_file, &m_offset}, WhereValues(where));
    if (reader->Empty())
        return false;
    CString name;
    if (!m_files.GetName(m_file.m_value, name))
        return false;
    out = {name, static_cast<uint64_t>(m_offset.m_value)};
    return true;
}

shared_ptr_vanterholm<CArchiveDataTable::CModeReader_Obj> CArchiveDataTable::GetModeReader(long ident) {
    shared_ptr_vanterholm<CModeReader_Obj> result(new CModeReader_Obj);
    m_ident = ident;
    CDatabaseColumnString mode(L"Mode", L"!=");
    mode = L"";
    const CDatabaseColumnList where{&m_ident, &mode};
    result->m_reader =
        GetDatabaseReader(L"SELECT [Mode] AS [Mode] FROM [" + TABLE + L"] INNER JOIN [" + m_quinters.TableName() +
                              L"] ON [" + m_quinter.ColumnName() + L"] = [" + m_quinters.m_id.ColumnName() +
                              L"] WHERE " + CreateWhereString(where) + L" GROUP BY [Mode]",
                          {&result->m_mode}, WhereValues(where));
    return result;
}

void CArchiveDataTable::ArchivVerzeigern(CModule* root, const CString& file, long ident, uint64_t archiveOffset,
                                         uint64_t mainStart, bool whole) {
    // A name the column cannot hold would fail on one server only, and spoil the transaction.
    const int fileLength = m_files.GetMaxStringLength();
    if (fileLength > 0 && file.GetLength() > fileLength) {
        CString text;
        text.Format(L"The archive '%s' cannot be entered in the table 'Files': its name is longer than %d characters.",
                    file.Left(300).GetString(), fileLength);
        throw CDatabaseAccessorException(text);
    }
    CTransactionScope scope(*this);
    {
        CBatchInserter inserter = GetBatchInserter();
        try {
            if (whole) {
                DeleteRows(ident);
                AddNewRow(ident, file, archiveOffset);
            } else {
                DeleteInnerRows(ident);
            }
            const CNameIdentOffsets data{file, ident, archiveOffset, mainStart};
            // Depth first, a module before its sub-modules.
            std::vector<CModule*> pending;
            if (root)
                pending.push_back(root);
            while (!pending.empty()) {
                CModule* module = pending.back();
                pending.pop_back();
                ArchivTeilReferenzieren(data, module);
                const CModuleList& children = module->SubModules();
                std::vector<CModule*> level;
                for (POSITION at = children.GetHeadPosition(); at;)
                    level.push_back(children.GetNextModule(at));
                pending.insert(pending.end(), level.rbegin(), level.rend());
            }
        } catch (...) {
            // The queued rows must not run into the transaction that rolls back.
            DiscardPendingBatch();
            throw;
        }
        inserter.Flush();
    }
    scope.Commit();
}

void CArchiveDataTable::ArchivTeilReferenzieren(const CNameIdentOffsets& data, CModule* module) {
    if (!module->IsKindOf(RUNTIME_CLASS(CQuinterStore)))
        return;
    auto* store = static_cast<CQuinterStore*>(module);
    if (!store->DatenErhaltenIntern() || !store->DatenErhalten())
        return;
    const CQuinterMFC quinter(store->Mode(), store->Chan(), store->Location(), store->Instrument(), store->Parameter(),
                              store->Sensor());
    // The chunk's position in the target file (unsigned arithmetic wraps only for a chunk that
    // stood before the main chunk, which the reader never delivers).
    const uint64_t offset = store->StartImFile() + data.archiveOffset - data.mainStart;
    AddNewRow(data.ident, module->Name(), quinter, data.file, offset);
}

// ---- Part reader ----

CMeasurementPartReader::CMeasurementPartReader(const CTemporaryTable& set, const CArchiveDataTable& table)
    : m_ident(table.FkIdent().ColumnName()), m_offset(table.Offset().ColumnName()),
      m_storeModule(table.FkStoreModule().ColumnName()), m_quinter(table.FkQuinter().ColumnName()),
      m_quinters(table.Settings()), m_storeModules(table.Settings(), table.StoreModulesTable(), false) {
    const CDatabaseColumnList columns{&m_ident, &m_offset, &m_storeModule, &m_quinter};
    m_reader = table.GetDatabaseReader(table.CreateSelectString(CString(), columns) + L" INNER JOIN [" +
                                           set.TableName() + L"] ON [" + set.TableName() + L"].[" +
                                           set.m_ident.ColumnName() + L"]=[" + m_ident.ColumnName() + L"]",
                                       columns);
}

CMeasurementPartReader::~CMeasurementPartReader() = default;
bool CMeasurementPartReader::Empty() const { return !m_reader || m_reader->Empty(); }
bool CMeasurementPartReader::MoveNext() { return m_reader && m_reader->MoveNext(); }
long CMeasurementPartReader::Rows() const { return m_reader ? m_reader->Rows() : 0; }

CString CMeasurementPartReader::StoreModule() {
    CString name;
    if (m_storeModule.m_value != 0)
        m_storeModules.GetName(m_storeModule.m_value, name);
    return name;
}

CQuinterMFC CMeasurementPartReader::Quinter() {
    CQuinterMFC quinter;
    m_quinters.GetQuint(m_quinter.m_value, quinter);
    return quinter;
}
