#pragma once
// The common base module of the collectors that write test results into the production
// database: the inbox folder, the file in work, the collector dialog with its log book, the
// settings module above it, and the tables that turn names into keys when the main-data row of a
// measurement is written. Its services: preparing the collector, a quick connection test on a
// connection of its own, writing or updating the main-data row of one measurement, and disposing
// of a processed or faulty input file (delete, or move into "backup" or "garbage").
//
// Never created by class name; its subclasses are registered. Threads: the main thread.

#include "production-database/DatabaseConnectionData.h"

#include "module-framework/Module.h"
#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <cstdint>
#include <memory>
#include "production-database/HolletExport.h"

class CAdoDataMainTable;
class CDatabaseSettingsModule;
class CIdNameTable;
class CIdTextTable;
class CProdDbCollectorDialog;
class CReferenzGetriebeTabelle;
class CTypeIdTable;

// One measurement's main-data values, and what WriteMainData made of them.
struct HOLLET_EXPORT CMainDataRecord {
    struct Result {
        long key = 0;
        bool existed = false;
    } result;
    CString type;
    CString bench;
    CString serial;
    // 1 OK, 2 not OK, 3 not evaluated, 4 system error, 0 none.
    int resultCode = 0;
    CTime time{0};
    CString baseType;
    const int* kind = nullptr;
    const int* propertyFlags = nullptr;
    const wchar_t* testLine = nullptr;
};

class HOLLET_EXPORT CCollectorBase : public CModule {
    DECLARE_DYNAMIC(CCollectorBase)
public:
    enum DisposeMode {
        DisposeDelete = 0,
        DisposeBackup = 1,
        DisposeGarbage = 2
    };
    // Test-property bit that protects a stored result, and the bits it keeps.
    static constexpr int kProtectedResult = 0x100;

    CCollectorBase();
    ~CCollectorBase() override;

    // Finds the settings module (the program ends without one), makes the dialog and the tables.
    CDatabaseConnectionData& PrepareCollector();
    // True when a fresh connection can be opened and the table "ResultID" read.
    bool TestConnection();
    // Fills the record's result; a failed insert throws CDatabaseAccessorException. Needs
    // PrepareCollector. The result code and the test kind written get their names in "ResultID"
    // and "TestKindID" when they have none (the archive library's names of verdicts and kinds).
    void WriteMainData(CMainDataRecord& record);
    // An archive's verdict as a result code: not OK 2, OK 1, not evaluated 3, system error 4,
    // any other 0.
    static int ResultCodeOfVerdict(uint32_t verdict);
    // The name a result code gets in "ResultID": the archive library's name of the verdict
    // that gives the code, the code in decimal for a code no verdict gives.
    static CString ResultName(int resultCode);
    // Deletes (0) or moves into "backup" (1) or "garbage" (2) beside the file; a file already
    // there under the name is never replaced: the moved file takes the name with "_2", "_3", ...
    // before its extension, always reported. With `logSuccess` the deletion or move is reported
    // and written to the log book, a deletion with the reason when one is given; a move under a
    // free name and every failure go to the log book too. Never throws: every failure is a
    // message and false.
    bool DisposeFile(const CString& path, int mode, bool logSuccess, const CString& reason = CString());
    // Appends the text to the log book as one line (a line break added when it has none).
    void LogLine(const CString& text);
    // How long the collectors' statements wait for a lock another program holds on the database.
    // SQLite's driver waits up to twice for one statement (to prepare it and to run it), so a
    // locked database holds a round up for about ten seconds.
    static constexpr long kLockWaitMilliseconds = 5000;
    // Whether the last TestConnection failed on such a lock.
    bool ConnectionLocked() const { return m_connectionLocked; }

    // Reads (1, 3) or writes (2) the settings every collector keeps in the application sea: the
    // inbox, the log-book folder and the dialog's five numbers under "-Verbose".
    void LookupCollectorSettings(int mode, int& verbose);
    // The collectors' menu entry: a number below 1 shows the dialog, checked while it is shown.
    void PopupCollectorDialog();
    void UpdateCollectorDialogCheck(int n, CCmdUI* ui);

    CString& Inbox() { return m_inbox; }
    CString& CurrentFile() { return m_currentFile; }
    CProdDbCollectorDialog* Dialog() const { return m_dialog.get(); }
    CDatabaseSettingsModule* SettingsModule() const { return m_settingsModule; }

private:
    long TypeKey(const CMainDataRecord& record);
    void UpdateExisting(const CMainDataRecord& record, int key, int storedResult, int storedKind, int storedFlags,
                        int flags);
    void InsertNew(CMainDataRecord& record, long typeKey, long baseTypeKey, int flags);
    // The target of a move into the folder, or of the rename in place when the folder cannot be
    // made.
    CString DisposalTarget(const CString& path, int mode);
    // Moves the file to the target, or to the target's name with "_2", "_3", ... before its
    // extension when that name is taken; `moved` is the name tried last.
    static bool MoveToFreeName(const CString& path, const CString& target, CString& moved);
    static CString NumberedName(const CString& target, int number);
    static constexpr int kMaxNumberedNames = 10000;

    CString m_inbox{L"Inbox\\"};
    bool m_connectionLocked = false;
    CString m_currentFile;
    std::unique_ptr<CProdDbCollectorDialog> m_dialog;
    CDatabaseSettingsModule* m_settingsModule = nullptr;
    std::unique_ptr<CAdoDataMainTable> m_mainTable;
    std::unique_ptr<CTypeIdTable> m_typeTable;
    std::unique_ptr<CReferenzGetriebeTabelle> m_referenceTable;
    std::unique_ptr<CIdNameTable> m_benchTable;
    std::unique_ptr<CIdTextTable> m_factoryTable;
    std::unique_ptr<CIdTextTable> m_testKindTable;
    std::unique_ptr<CIdTextTable> m_resultTable;
};
