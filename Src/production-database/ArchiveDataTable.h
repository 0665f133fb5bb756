#pragma once
// Where the raw data of a measurement lies: table "ArchiveData", one row for the measurement's
// whole archive (store module and quinter 0) and one row for every quinter store of the archive
// that received data, each with the file (an id of "Files") and the byte position in it. Store
// module names are ids of "StoreModules", quinters numbers of "Quinters". Positions are 64-bit:
// target archives grow past 4 GiB.
//
// ArchivVerzeigern files the rows of one archive in one transaction and one batch: with `whole`
// every earlier row of the ident is replaced, without it only the module rows. A row whose
// store module, quinter or file cannot be entered is left out and reported (output and the last
// database error), the others are filed.
//
// Readers: the modes of a measurement, and every archive row of a set of measurements with its
// store module's name and quinter (CMeasurementPartReader).
//
// Threads: one thread per object.

#include "production-database/DatabaseTableAccessor.h"
#include "production-database/IdStringTable.h"
#include "production-database/QuintIndexTable.h"

#include "archive/QuinterMFC.h"

#include "legacy/shared_ptr_vanterholm.h"

#include <cstdint>
#include <list>
#include <utility>
#include "production-database/HolletExport.h"

class CModule;
class CTemporaryTable;

class HOLLET_EXPORT CArchiveDataTable : public CDatabaseTableAccessor {
public:
    // The distinct non-empty modes of one measurement.
    class HOLLET_EXPORT CModeReader_Obj {
    public:
        ~CModeReader_Obj();
        CModeReader_Obj(const CModeReader_Obj&) = delete;
        CModeReader_Obj& operator=(const CModeReader_Obj&) = delete;
        bool Empty() const;
        bool MoveNext();
        long Rows() const;
        CString Mode() const { return m_mode.m_value; }

    private:
        friend class CArchiveDataTable;
        CModeReader_Obj();
        CDatabaseColumnString m_mode{L"Mode"};
        CDatabaseReader m_reader;
    };

    static const CString TABLE;

    explicit CArchiveDataTable(const CDatabaseConnectionData& settings);
    ~CArchiveDataTable() override;

    // Inserts the current column values (batched while an inserter lives).
    void AddNewRow() override;
    // A module row; nothing is written when the store module, quinter or file cannot be entered.
    void AddNewRow(long ident, const CString& storeModule, const CQuinterMFC& quinter, const CString& file,
                   uint64_t offset);
    // The whole-archive row; nothing is written when the file cannot be entered.
    void AddNewRow(long ident, const CString& file, uint64_t offset);
    void DeleteRows(long ident);
    // The id of the store module's name, entered when missing; 0 when it could not be entered.
    long AddStoreModule(const CString& name);
    bool HasStoreModule(const CString& name);
    // Appends the quinters of the measurement's rows; on an unknown quinter number the list is
    // emptied and 0 returned. The size of the list.
    unsigned GetQuinterList(std::list<CQuinterMFC>& out, long ident);
    // File and position of one module of a measurement; false for an unknown module, quinter,
    // measurement or file.
    bool GetArchiveAndOffset(std::pair<CString, uint64_t>& out, long ident, const CQuinterMFC& quinter,
                             const CString& storeModule);
    shared_ptr_vanterholm<CModeReader_Obj> GetModeReader(long ident);
    // Registers the archive that `root` was read from, written into `file` at `archiveOffset`;
    // `mainStart` is where its main chunk stood in the file it was read from.
    void ArchivVerzeigern(CModule* root, const CString& file, long ident, uint64_t archiveOffset, uint64_t mainStart,
                          bool whole);

    const CDatabaseColumnLong& FkIdent() const { return m_ident; }
    const CDatabaseColumnLong& FkStoreModule() const { return m_storeModule; }
    const CDatabaseColumnLong& FkQuinter() const { return m_quinter; }
    const CDatabaseColumnLongLong& Offset() const { return m_offset; }
    const CString& StoreModulesTable() const { return m_storeModules.TableName(); }

private:
    struct CNameIdentOffsets {
        CString file;
        long ident;
        uint64_t archiveOffset;
        uint64_t mainStart;
    };

    void DeleteInnerRows(long ident);
    void ArchivTeilReferenzieren(const CNameIdentOffsets& data, CModule* module);
    void ReportDropped(const CString& what, long ident);

    CDatabaseColumnLong m_ident{L"FkIdent"};
    CDatabaseColumnLong m_storeModule{L"FkStoreModule"};
    CDatabaseColumnLong m_quinter{L"FkQuinter"};
    CDatabaseColumnLong m_file{L"FkFilename"};
    CDatabaseColumnLongLong m_offset{L"Offset"};
    CIdNameTable m_files;
    CIdNameTable m_storeModules;
    CQuintIndexTable m_quinters;
    CDatabaseColumnList m_row{&m_ident, &m_storeModule, &m_quinter, &m_file, &m_offset};
};

// Every archive row of the measurements of a set, in the server's order.
class HOLLET_EXPORT CMeasurementPartReader {
public:
    CMeasurementPartReader(const CTemporaryTable& set, const CArchiveDataTable& table);
    ~CMeasurementPartReader();
    CMeasurementPartReader(const CMeasurementPartReader&) = delete;
    CMeasurementPartReader& operator=(const CMeasurementPartReader&) = delete;

    bool Empty() const;
    bool MoveNext();
    long Rows() const;
    long Ident() const { return m_ident.m_value; }
    uint64_t Offset() const { return static_cast<uint64_t>(m_offset.m_value); }
    // Empty for the whole-archive row and an unknown id.
    CString StoreModule();
    // Empty for an unknown number.
    CQuinterMFC Quinter();

private:
    CDatabaseColumnLong m_ident;
    CDatabaseColumnLongLong m_offset;
    CDatabaseColumnLong m_storeModule;
    CDatabaseColumnLong m_quinter;
    CQuintIndexTable m_quinters;
    CIdNameTable m_storeModules;
    CDatabaseReader m_reader;
};
