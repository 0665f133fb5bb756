/*
 * Moves one binary object between a memory buffer and the row of its ident and blob type, and
 * keeps a second kind of row about the object's backup. The caller sets the key, then either fills
 * the buffer with SetData and calls Write, or calls Read and takes length and bytes from the
 * object. Write, Read and Exists open a connection, run one statement with bound values, and turn
 * a database failure into a report and the answer false. The backup rows go through the inherited
 * key table, which supplies field access and execution.
 */
#include "production-database/BlobTables.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cstring>

namespace {

// The message names the table only; the driver's own error is taken so that it is not left over.
void DropDriverError() { platform::db::TakeLastError(); }

}  // namespace

CAdoDataBlobTable::CAdoDataBlobTable(const CDatabaseConnectionData* settings)
    : m_settings(settings), m_tableName(L"BlobData") {}

CAdoDataBlobTable::~CAdoDataBlobTable() = default;

// The old buffer is released before the new one is allocated, so the two are not held at the same
// time. The buffer never shrinks: after Reserve(100), Reserve(40) returns at once and the capacity
// stays 100.
void CAdoDataBlobTable::Reserve(int n) {
    if (n <= m_capacity)
        return;
    m_buffer.reset();
    m_buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
    m_capacity = n;
}

// `data` must not point into this object's own buffer, which Reserve may release before the copy.
// Without bytes only the length falls to 0; buffer and capacity stay for the next object.
void CAdoDataBlobTable::SetData(const uint8_t* data, int n) {
    if (!data || n <= 0) {
        m_blobLen = 0;
        return;
    }
    Reserve(n);
    std::memcpy(m_buffer.get(), data, static_cast<size_t>(n));
    m_blobLen = n;
}

bool CAdoDataBlobTable::Usable() const {
    return m_settings && !m_settings->ConnectionString().IsEmpty() && !m_tableName.IsEmpty();
}

void CAdoDataBlobTable::ReportError(const CString& mismatch) const {
    DropDriverError();
    CString text;
    text.Format(L"ADO / SQL error while accessing\ntable '%s'.", m_tableName.GetString());
    if (!mismatch.IsEmpty())
        text += L"\n" + mismatch;
    KeyTableReports::Report(text);
}

bool CAdoDataBlobTable::Open(CTableConnection& connection) const {
    try {
        connection.Open(*m_settings, m_shared);
        return true;
    } catch (const CDatabaseAccessorException&) {
        ReportError();
        return false;
    }
}

bool CAdoDataBlobTable::Write() {
    if (!Usable())
        return false;
    CTableConnection table;
    if (!Open(table))
        return false;
    platform::db::Connection& connection = table.Connection();
    const CString sql = L"INSERT INTO [" + m_tableName +
                        L"] ([FkIdent], [BlobType], [BlobLen], [BlobData]) VALUES "
                        L"(?, ?, ?, ?)";
    // Declared after the connection and therefore destroyed before it.
    platform::db::Statement statement;
    std::wstring translated;
    if (!connection.Dialect().Translate(sql.GetString(), translated) || !statement.Prepare(connection, translated)) {
        ReportError();
        return false;
    }
    // With BlobLen 0 the data stays NULL.
    if (m_blobLen > 0)
        statement.BindBytes(3, platform::db::Statement::Bytes(m_buffer.get(), m_buffer.get() + m_blobLen));
    // The fourth value is left empty because the bytes were bound to index 3 above; indexes count
    // from 0 in the column order of the INSERT.
    if (!statement.Execute({static_cast<int64_t>(m_fkIdent), static_cast<int64_t>(m_blobType),
                            static_cast<int64_t>(m_blobLen), platform::db::Value()})) {
        ReportError();
        return false;
    }
    return true;
}

bool CAdoDataBlobTable::Read() {
    if (!Usable())
        return false;
    CTableConnection table;
    if (!Open(table))
        return false;
    platform::db::Connection& connection = table.Connection();
    const CString sql = L"SELECT [BlobLen], [BlobData] FROM [" + m_tableName +
                        L"] WHERE ([FkIdent] = ?) AND "
                        L"([BlobType] = ?)";
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                  L"SELECT * FROM %s WHERE (FkIdent = %d) AND (BlobType = '%d')\n", m_tableName.GetString(),
                  static_cast<int>(m_fkIdent), static_cast<int>(m_blobType));
    platform::db::Statement rows;
    std::wstring translated;
    if (!connection.Dialect().Translate(sql.GetString(), translated) || !rows.Prepare(connection, translated)) {
        ReportError();
        return false;
    }
    // Column 1 is BlobData, counted from 0. The request is made before Execute; CellBytes(1) below
    // picks the bytes up.
    rows.ReadAsBytes(1);
    if (!rows.Execute({static_cast<int64_t>(m_fkIdent), static_cast<int64_t>(m_blobType)})) {
        ReportError();
        return false;
    }
    const platform::db::FetchResult fetched = rows.Fetch();
    if (fetched == platform::db::FetchResult::Error) {
        ReportError();
        return false;
    }
    // A missing row is an ordinary answer and goes unreported, unlike a failed fetch.
    if (fetched != platform::db::FetchResult::Row)
        return false;
    int32_t length = 0;
    if (!rows.Cell(0).ToInt32(length)) {
        ReportError();
        return false;
    }
    m_blobLen = length;
    if (length < 1)
        return false;
    const platform::db::Statement::Bytes* bytes = rows.CellBytes(1);
    // Without bytes the stored size counts as 0, so a row that says 10 but yields none is refused
    // before the buffer is touched.
    const size_t stored = bytes ? bytes->size() : 0;
    if (stored != static_cast<size_t>(length)) {
        CString text;
        text.Format(L"The row of ident %ld and blob type %ld says %d bytes but holds %zu.", m_fkIdent, m_blobType,
                    length, stored);
        ReportError(text);
        return false;
    }
    Reserve(length);
    std::copy(bytes->begin(), bytes->end(), m_buffer.get());
    return true;
}

// The key comes from the arguments; the ident and type set on the object are neither used nor
// changed.
bool CAdoDataBlobTable::Exists(long fkIdent, int blobType) {
    // An empty connection string is tried and reported like any other: "no row" would be no answer.
    if (m_settings == nullptr)
        return false;
    CTableConnection table;
    if (!Open(table))
        return false;
    platform::db::Connection& connection = table.Connection();
    const CString sql = L"SELECT COUNT(*) AS [Count] FROM [" + m_tableName +
                        L"] WHERE ([FkIdent] = ?) AND "
                        L"([BlobType] = ?)";
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                  L"SELECT COUNT(*) FROM %s WHERE (FKident = '%d') AND (BlobType = '%d')\n", m_tableName.GetString(),
                  static_cast<int>(fkIdent), blobType);
    // COUNT(*) yields one row even when nothing matches, so getting no row here is a failure. A
    // count of 0 answers false without a report.
    platform::db::Statement rows;
    if (!connection.QueryBracketed(rows, sql.GetString(),
                                   {static_cast<int64_t>(fkIdent), static_cast<int64_t>(blobType)}) ||
        rows.Fetch() != platform::db::FetchResult::Row) {
        ReportError();
        return false;
    }
    int32_t count = 0;
    return rows.Cell(0).ToInt32(count) && count >= 1;
}

CAdoDataBlobInfoTable::CAdoDataBlobInfoTable(const CDatabaseConnectionData* settings) : CAdoKeysTable(settings) {
    SetTableName(L"BlobInfo");
}

CAdoDataBlobInfoTable::~CAdoDataBlobInfoTable() = default;

void CAdoDataBlobInfoTable::ReadRow() {
    m_fkIdent = LongField(L"FkIdent");
    m_blobType = LongField(L"BlobType");
    m_backupStatus = static_cast<int>(LongField(L"BackupStatus"));
    m_backupMedium = static_cast<int>(LongField(L"BackupMedium"));
}

bool CAdoDataBlobInfoTable::NeueZeile() {
    if (m_tableName.IsEmpty())
        return false;
    // The values follow the order of the columns named in the statement; a further column needs
    // its place in both lists and its own question mark.
    return ExecuteSql(L"INSERT INTO [" + m_tableName +
                          L"] ([FkIdent], [BlobType], [BackupStatus], [BackupMedium]) VALUES (?, ?, ?, ?)",
                      {static_cast<int64_t>(m_fkIdent), static_cast<int64_t>(m_blobType),
                       static_cast<int64_t>(m_backupStatus), static_cast<int64_t>(m_backupMedium)});
}
