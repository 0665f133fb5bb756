#pragma once
// Whole files beside their measurements: "BlobData" holds one object per measurement ident and
// blob type (77: an XML result file) with its length, "BlobInfo" a row per object for its
// backup. Each operation of CAdoDataBlobTable opens a connection of its own and closes it, unless
// the tables are told to use the settings' shared connection (then they run inside a transaction
// open there, and open nothing while a caller holds that connection open); the bytes travel as a
// bound parameter and come back in parts of 10 000 bytes. Read and Exists write their query, with
// its values, to the output window. A failure is reported through the key tables' report hook
// (KeyTables.h) as "ADO / SQL error while accessing" and the table's name, and the operation
// answers false; an empty connection string or table name makes Write and Read answer false
// unreported (Exists tries it and reports the failure).
//
// The buffer grows to the largest object handled; Read sizes it by the bytes that arrived, and
// refuses a row whose BlobLen differs from them.
//
// Threads: one thread per object; objects share only the settings they point to.

#include "production-database/KeyTables.h"

#include <cstdint>
#include <memory>
#include "production-database/HolletExport.h"

class HOLLET_EXPORT CAdoDataBlobTable {
public:
    static constexpr long XML_RESULT_FILE = 77;

    explicit CAdoDataBlobTable(const CDatabaseConnectionData* settings);
    virtual ~CAdoDataBlobTable();
    CAdoDataBlobTable(const CAdoDataBlobTable&) = delete;
    CAdoDataBlobTable& operator=(const CAdoDataBlobTable&) = delete;

    void SetFkIdent(long ident) { m_fkIdent = ident; }
    void SetBlobType(long type) { m_blobType = type; }
    // The buffer holds at least n bytes afterwards; a buffer that grows loses its content and
    // starts zeroed.
    void Reserve(int n);
    // Copies the n bytes into the buffer; BlobLen becomes n (0 for no bytes or a negative n).
    void SetData(const uint8_t* data, int n);
    // Inserts a row of the key, BlobLen and the first BlobLen bytes (none for BlobLen 0).
    bool Write();
    // Loads BlobLen and the bytes of the key's row; false for no row, a BlobLen below 1, or a
    // BlobLen that is not the number of bytes stored.
    bool Read();
    bool Exists(long fkIdent, int blobType);
    // Operations run on the settings' shared connection instead of one of their own.
    void UseSharedConnection(bool shared) { m_shared = shared; }
    bool UsesSharedConnection() const { return m_shared; }

    const CString& TableName() const { return m_tableName; }
    long FkIdent() const { return m_fkIdent; }
    long BlobType() const { return m_blobType; }
    long BlobLen() const { return m_blobLen; }
    int Capacity() const { return m_capacity; }
    const uint8_t* Data() const { return m_buffer.get(); }

private:
    bool Usable() const;
    // The message names the table; a row whose length and bytes differ is described after it.
    void ReportError(const CString& mismatch = CString()) const;
    // A connection of its own; false (reported) when it cannot be opened.
    bool Open(CTableConnection& connection) const;

    const CDatabaseConnectionData* m_settings;
    CString m_tableName;
    long m_fkIdent = 0;
    long m_blobType = 0;
    long m_blobLen = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
    int m_capacity = 0;
    bool m_shared = false;
};

class HOLLET_EXPORT CAdoDataBlobInfoTable : public CAdoKeysTable {
public:
    explicit CAdoDataBlobInfoTable(const CDatabaseConnectionData* settings);
    ~CAdoDataBlobInfoTable() override;

    void SetFkIdent(long ident) { m_fkIdent = ident; }
    void SetBlobType(long type) { m_blobType = type; }
    long FkIdent() const { return m_fkIdent; }
    long BlobType() const { return m_blobType; }
    int BackupStatus() const { return m_backupStatus; }
    int BackupMedium() const { return m_backupMedium; }

    void ReadRow() override;
    bool NeueZeile() override;

private:
    long m_fkIdent = 0;
    long m_blobType = 0;
    int m_backupStatus = 0;
    int m_backupMedium = 0;
};
