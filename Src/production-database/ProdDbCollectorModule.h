#pragma once
// The module that empties an inbox folder of measurement archives (*.mzq) into the production
// database. A timer ticks it on its child input wire "TimerInput"; each tick tests the
// connection, lists the waiting archives (at most the dialog's number per round) and starts a
// round that works through them one file and one measurement entry at a time: a file is claimed
// by renaming it to *.mz$, scanned with the archive reader, each entry is glued into a target
// archive by the glue module ("DieseMessungKleben") and its rows written in one transaction
// (main data, errors, protocol values, additional information, archive locations, test steps),
// and the file is finally deleted or moved into "backup" (success, backup box checked), or,
// when any entry could not be read or its values were refused, moved into "garbage" (garbage
// box checked) or deleted. A fault outside the file (the glue module's store refusing, the
// database unreachable, full, read-only or locked) sends the file back into the inbox under its
// own name and ends the round; the next round takes it again. Registered as "CProdDbCollectorModule" and
// "CProdDbCollectorModule_Service"; it behaves as a service only when the process is one, and
// then leaves the inbox alone while an interactive collector's program runs.
//
// Threads: everything on the main thread; the module's worker only waits the pause between two
// steps and hands the next step back to the main thread. Needs a CDatabaseSettingsModule above it.

#include "production-database/CollectorBase.h"

#include "Runcible/ThreadController.h"
#include "legacy/MainThreadSynch.h"
#include "module-framework/CommandDispatcher.h"

#include <atomic>
#include <deque>
#include <memory>
#include "production-database/HolletExport.h"

class CAdditionalInfoTable;
class CArchiveDataTable;
class CDatabaseTableAccessor;
class CErrorDataTable;
class CGtrExtraktor;
class CModesPerMeasurementTable;
class CProtocolCrossReferenceTable;
class CProtocolTable;

// True when the table has a row whose "FkIdent" is the key.
HOLLET_EXPORT bool HasRowsFor(CDatabaseTableAccessor& table, long id);

class HOLLET_EXPORT CProdDbCollectorModule : public CCollectorBase,
                                             public CCommandDispatcherClient,
                                             public CSelfSynch,
                                             public CThreadController {
    DECLARE_DYNCREATE(CProdDbCollectorModule)
public:
    // Pauses before a step, in milliseconds.
    static constexpr int kStepPause = 50;
    static constexpr int kGlueRetryPause = 1500;
    // Refusals of the glue module after which the file waits in the inbox for the next round.
    static constexpr int kGlueRetries = 3;
    // Results of WriteMeasurement: the database refused the entry's values (DatabaseFailed), or
    // could not take them for a cause of its own (DatabaseUnavailable: no connection, disc full,
    // read-only, locked elsewhere).
    enum WriteResult : int {
        Written = 1,
        GlueRefused = 0,
        DatabaseFailed = -1,
        DatabaseUnavailable = -2,
        DatabaseConflict = -3
    };
    // Another writer on the database (a second collector) stood in the way: the entry is tried
    // again after a pause while less than this time has passed since its first try met the
    // conflict (a lock held elsewhere has then used the whole lock wait, so it is not tried again).
    static constexpr int kConflictRetryPause = 200;
    static constexpr int kConflictWindow = 10000;

    // What became of the files a round took from the inbox.
    struct FileCounts {
        // Every measurement written; the file deleted or moved into "backup".
        int filed = 0;
        // Faulty (unreadable, or a measurement that could not be filed), moved into "garbage".
        int inGarbage = 0;
        // Faulty, deleted: the dialog's garbage box is cleared.
        int deleted = 0;
        // Waits for the next round: held by its writer, refused by the reader, a fault outside the
        // file (the glue module's store, the database), or it could not be disposed of.
        int leftInInbox = 0;
        int Taken() const { return filed + inGarbage + deleted + leftInInbox; }
    };

    CProdDbCollectorModule();
    ~CProdDbCollectorModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int n) override;
    void OnUpdateUserIfCommand(int n, CCmdUI* ui) override;

    virtual long OnSpecialMode(unsigned long number, void const* data, wchar_t const* mode, void const* userData);
    long OnTimerInput(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // 1 reads (missing entries made), 2 writes, 3 reads only existing entries.
    void LoadSettings(int mode);
    bool PrepareDatabase();
    void ScanInbox();
    void ProcessNextFile();
    bool ClaimFile();
    void ProcessNextEntry();
    int WriteMeasurement();
    void FinishFile(bool success);
    void EndRound();

    bool RoundBusy() const { return m_roundBusy != 0; }
    bool DatabaseReady() const { return m_databaseReady; }
    const std::deque<CString>& WorkList() const { return m_workList; }
    bool StepPending() const { return m_pendingStep != nullptr; }
    int StepDelay() const { return m_stepDelay; }
    bool EnterTestProperties() const { return m_enterTestProperties; }
    bool RecycleTemporaryFiles() const { return m_recycle; }
    CErrorDataTable* ErrorData() const { return m_errorData.get(); }
    // The files of the last (or running) round, and of all rounds since the module was made.
    const FileCounts& RoundCounts() const { return m_roundCounts; }
    const FileCounts& TotalCounts() const { return m_totalCounts; }

protected:
    UINT Thread() override;
    long ReceiveDataInApp(void const* data, unsigned long length, wchar_t const* text, void const* extra) override;

private:
    using Step = void (CProdDbCollectorModule::*)();
    long SpecialMode(const wchar_t* mode);
    void ScheduleStep(Step step, int delay);
    // The rows of a measurement, inside the entry's transaction.
    void WriteRows(class CKleberProtokoll& protocol);
    // After a failed entry: the glue module takes its copy back.
    void UndoEntry(class CKleberProtokoll* protocol);
    void EndEntry(POSITION next);
    // The entry could not be read: reported, skipped, the file counts as failed.
    void SkipEntry(const CString& text, POSITION next);
    bool FileSucceeded() const;
    // A fault outside the file (the glue module's store, the database): the file goes back into
    // the inbox under its own name for the next round, and this round ends.
    void LeaveFileInInbox(const CString& cause);
    // Where a failed file goes: "garbage" when the dialog's box says so, else it is deleted.
    int FailureMode() const;
    // Disposes of the failed front file (garbage or delete, reported with the reason) and counts
    // where it went.
    void DisposeFailedFile();
    void Count(int FileCounts::*outcome);
    // The first archive of the inbox a round would take; empty when none waits.
    CString FirstWaitingFile();
    // The lock held elsewhere, named with the database and the time waited since `since`.
    CString LockedText(ULONGLONG since) const;
    void WriteStatus(const wchar_t* name, bool value, bool stamped);
    void WriteStatus(const wchar_t* name, int value, bool stamped);
    void WriteStatus(const wchar_t* name, const CString& value, bool stamped);
    void ReloadStatus();
    void SaveStatus();
    bool ApplicationRunning();

    std::unique_ptr<CGtrExtraktor> m_reader;
    POSITION m_entry = nullptr;
    bool m_enterTestProperties = true;
    bool m_recycle = true;
    int m_roundBusy = 0;
    std::unique_ptr<CProtocolCrossReferenceTable> m_crossReferences;
    std::unique_ptr<CArchiveDataTable> m_archiveData;
    std::unique_ptr<CErrorDataTable> m_errorData;
    std::unique_ptr<CModesPerMeasurementTable> m_modes;
    bool m_databaseReady = false;
    std::deque<CString> m_workList;
    Step m_pendingStep = nullptr;
    // Written on the main thread before the worker is woken; read by the worker.
    std::atomic<int> m_stepDelay{0};
    std::unique_ptr<CAdditionalInfoTable> m_additionalInfo;
    std::unique_ptr<CProtocolTable> m_protocol;
    // The file in work: whether an entry could not be extracted or filed, whether its last entry
    // so far had a faulty section (only the file's last one makes the file fail), how often the
    // glue module refused the entry, and why the database could not take it.
    bool m_fileFailed = false;
    bool m_faultySection = false;
    // The file could not be read as an archive (scan failed, no measurement in it).
    bool m_fileUnreadable = false;
    int m_glueRefusals = 0;
    int m_conflicts = 0;
    ULONGLONG m_conflictStarted = 0;
    CString m_unavailableCause;
    bool m_uniqueConflict = false;
    bool m_lockConflict = false;
    // A lock met by the connection test is reported once until a test succeeds.
    bool m_lockReported = false;
    FileCounts m_roundCounts;
    FileCounts m_totalCounts;
    bool m_launched = false;
};
