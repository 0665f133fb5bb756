#include "production-database/ProdDbCollectorModule.h"

#include "production-database/AdditionalInfoTable.h"
#include "production-database/ArchiveDataTable.h"
#include "production-database/DatabaseColumn.h"
#include "production-database/DatabaseReader.h"
#include "production-database/DatabaseSettingsModule.h"
#include "production-database/ErrorDataTable.h"
#include "production-database/HolletLibrary.h"
#include "production-database/HolletWindows.h"
#include "production-database/ModesPerMeasurementTable.h"
#include "production-database/ProdDbCollectorDialog.h"
#include "production-database/ProtocolCrossReferenceTable.h"
#include "production-database/ProtocolTable.h"
#include "production-database/TransactionScope.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/DateTimeFormat.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrFiler.h"
#include "archive/GtrInfoStore.h"
#include "archive/GtrProtocolStore.h"
#include "archive/GtrReportStore.h"
#include "archive/MainChunkStore.h"
#include "archive/ReportStore.h"
#include "archive/ValMonStore.h"
#include "file-services/FileErrors.h"
#include "file-services/FileNames.h"
#include "file-services/SafeStdioFile.h"
#include "legacy/NtServiceInfoHub.h"
#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Thread.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <exception>

IMPLEMENT_DYNCREATE(CProdDbCollectorModule, CCollectorBase)

namespace {

enum : UINT {
    kTextEntryFailed = 30,
    kTextCannotOpen = 32,
    kTextLeftInInbox = 61,
    kTextGlueRefused = 62,
    kTextUnreadable = 64,
    kTextEntryNotFiled = 65,
    kTextRoundEnded = 66,
    kTextDatabaseLocked = 67,
    kTextScanFailedBecause = 72,
    kTextScanFailed = 73,
    kTextExtractionFailed = 74,
    kTextFaultySection = 75,
    kTextWriteFailed = 76,
    kTextApplicationGone = 77,
};

constexpr wchar_t kApplicationRunning[] = L"Collector_Applikation_läuft";
constexpr wchar_t kNewSettings[] = L"Collector_neue_Einstellungen";
constexpr wchar_t kConnectionTimeout[] = L"Collector_Module_DbConnectionTimeout";
constexpr wchar_t kConnectionTime[] = L"Collector_Module_DbConnectionTime";
constexpr wchar_t kRecycled[] = L"Collector_Service_mz$-Recycling";
constexpr wchar_t kServiceWorking[] = L"Collector_Service_arbeitet";
constexpr wchar_t kLastArchive[] = L"Collector_Service_letztesArchiv";

constexpr int kStatusReload = 3;
constexpr int kStatusWrite = 2;

CString WithExtension(const CString& path, const wchar_t* extension) {
    return FileIO::stripFileExt(path) + L"." + extension;
}

CString ExceptionText(CFileException* e) {
    wchar_t text[1000] = {};
    e->GetErrorMessage(text, 999);
    return CString(text);
}

CString TimeStamp() {
    return DateTimeFormat_Imp::UserDefaultFormat(CTime::GetCurrentTime(), DateTimeFormat_Imp::dtf_sortable);
}

}  // namespace

bool HasRowsFor(CDatabaseTableAccessor& table, long id) {
    CDatabaseColumnLong ident(L"FkIdent");
    ident = id;
    CDatabaseColumnLong count(L"count");
    CDatabaseReader reader = table.GetDatabaseReader(L"SELECT COUNT(*) AS [count] FROM [" + table.TableName() +
                                                         L"] WHERE " + ident.WhereExpression(),
                                                     {&count}, {ident.SqlValue()});
    return !reader->Empty() && count.m_value >= 1;
}

CProdDbCollectorModule::CProdDbCollectorModule() = default;

CProdDbCollectorModule::~CProdDbCollectorModule() {
    // A tree deleted without "$Shutdown" must not leave the worker waiting in a hand-over.
    if (m_launched) {
        OnShutdown();
        Terminate();
    }
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
    m_protocol.reset();
    m_additionalInfo.reset();
    m_reader.reset();
    m_modes.reset();
    m_errorData.reset();
    m_archiveData.reset();
    m_crossReferences.reset();
}

void CProdDbCollectorModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CProdDbCollectorModule::OnSpecialMode),
                              UserIfName() + L" (" + ClassName() + L")", nullptr);
    m_reader = std::make_unique<CGtrExtraktor>();
    m_reader->Initialisieren(true);
    if (!CNtServiceInfoHub::IsService()) {
        WriteStatus(kApplicationRunning, true, false);
        // The program's process id beside it, so that a service sees through a crashed program.
        if (CResourceSea* status = CSeaBase::StatusSea())
            status->LookupSetInt(kApplicationRunning, int(GetCurrentProcessId()), 1);
        SaveStatus();
    }
}

void CProdDbCollectorModule::OnPopupDialog() { PopupCollectorDialog(); }

void CProdDbCollectorModule::OnUserIfCommand(int n) {
    if (n < 1)
        OnPopupDialog();
}

void CProdDbCollectorModule::OnUpdateUserIfCommand(int n, CCmdUI* ui) { UpdateCollectorDialogCheck(n, ui); }

// ---- life cycle ----

long CProdDbCollectorModule::OnSpecialMode(unsigned long, void const*, wchar_t const* mode, void const*) {
    // One module that fails a life-cycle step must not keep the step from the modules after it.
    try {
        return SpecialMode(mode);
    } catch (CDatabaseAccessorException& e) {
        CDatabaseAccessor::LogError(e, Name().GetString(), mode);
    } catch (const std::exception& e) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm, L"%s: %s: %S\n", Name().GetString(),
                      mode != nullptr ? mode : L"", e.what());
    }
    return 0;
}

long CProdDbCollectorModule::SpecialMode(const wchar_t* mode) {
    const CString text(mode != nullptr ? mode : L"");
    if (text == mcCreate) {
        CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CProdDbCollectorModule::OnTimerInput),
                                               L"TimerInput", nullptr, false);
        PrepareDatabase();
        LoadSettings(1);
        m_launched = Launch(L"ProdDbCollectorModule worker thread");
        return 0;
    }
    if (text != mcFileSave && text != mcShutdown)
        return 0;
    LoadSettings(2);
    if (!CNtServiceInfoHub::IsService()) {
        WriteStatus(kNewSettings, Dialog() != nullptr && Dialog()->SettingsChanged(), false);
        SaveStatus();
    }
    if (text == mcShutdown) {
        OnShutdown();
        Terminate();
        m_launched = false;
        ReloadStatus();
        if (!CNtServiceInfoHub::IsService()) {
            WriteStatus(kApplicationRunning, false, false);
            SaveStatus();
        }
    }
    return 0;
}

void CProdDbCollectorModule::LoadSettings(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CProdDbCollectorDialog* dialog = Dialog();
    if (sea == nullptr || dialog == nullptr)
        return;
    LookupCollectorSettings(mode, dialog->m_verbose);
    sea->LookupBool(mode, L"CollectorModule-TestPropsEintragen", m_enterTestProperties);
    sea->LookupBool(mode, L"CollectorModule-mz$Recycling", m_recycle);
    if (CResourceSea* messages = CSeaBase::MessagesSea())
        messages->LookupSetBool(L"CollectorVerbose", dialog->m_verbose == 1);
}

// ---- status sea ----

void CProdDbCollectorModule::ReloadStatus() { CSeaBase::UpdateStatusSea(kStatusReload); }

void CProdDbCollectorModule::SaveStatus() { CSeaBase::UpdateStatusSea(kStatusWrite); }

void CProdDbCollectorModule::WriteStatus(const wchar_t* name, bool value, bool stamped) {
    if (CResourceSea* status = CSeaBase::StatusSea()) {
        status->LookupSetBool(name, value);
        if (stamped)
            status->LookupSetString(name, TimeStamp(), 1);
    }
}

void CProdDbCollectorModule::WriteStatus(const wchar_t* name, int value, bool stamped) {
    if (CResourceSea* status = CSeaBase::StatusSea()) {
        status->LookupSetInt(name, value);
        if (stamped)
            status->LookupSetString(name, TimeStamp(), 1);
    }
}

void CProdDbCollectorModule::WriteStatus(const wchar_t* name, const CString& value, bool stamped) {
    if (CResourceSea* status = CSeaBase::StatusSea()) {
        status->LookupSetString(name, value);
        if (stamped)
            status->LookupSetString(name, TimeStamp(), 1);
    }
}

bool CProdDbCollectorModule::ApplicationRunning() {
    CResourceSea* status = CSeaBase::StatusSea();
    if (status == nullptr || !status->LookupGetBool(kApplicationRunning, 0, false))
        return false;
    // An entry without a process id is believed; one whose program is gone ended in a crash.
    const long pid = status->LookupGetInt(kApplicationRunning, 1, 0);
    if (!platform::ProcessIsGone(pid))
        return true;
    CString process;
    process.Format(L"%ld", pid);
    PrWin::Output(
        PrWin::CatInternal, PrWin::StyleWarning, L"%s\n",
        HolletFormatString(kTextApplicationGone, {Name().GetString(), kApplicationRunning, process.GetString()})
            .GetString());
    return false;
}

// ---- ticks and rounds ----

long CProdDbCollectorModule::OnTimerInput(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_roundBusy || (Dialog() != nullptr && Dialog()->m_pause) || !CNtServiceInfoHub::NormalOperation())
        return 0;
    if (CNtServiceInfoHub::IsService()) {
        ReloadStatus();
        if (ApplicationRunning())
            return 0;
        CResourceSea* status = CSeaBase::StatusSea();
        if (status != nullptr && status->LookupGetBool(kNewSettings, 0, false)) {
            LoadSettings(3);
            WriteStatus(kNewSettings, false, false);
            SaveStatus();
        }
    }
    const ULONGLONG started = GetTickCount64();
    const bool connected = TestConnection();
    const double seconds = double(GetTickCount64() - started) * 0.001;
    CString text;
    if (!connected) {
        text.Format(L"Timout in Datenbank-Anfrage nach %6.3f Sekunden", seconds);
        WriteStatus(kConnectionTimeout, text, true);
        SaveStatus();
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s\n", text.GetString());
        if (!ConnectionLocked())
            return 0;
        const CString locked = LockedText(started);
        // The round meets the lock at its first file, as a round that meets it while writing:
        // that file stays in the inbox and counts so. With none waiting, the operator learns
        // once which database holds the collector up.
        const CString waiting = FirstWaitingFile();
        if (!waiting.IsEmpty()) {
            m_roundCounts = FileCounts();
            const CString left = HolletFormatString(kTextLeftInInbox, {waiting.GetString(), locked.GetString()});
            PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s\n", left.GetString());
            LogLine(left);
            Count(&FileCounts::leftInInbox);
            EndRound();
        } else if (!m_lockReported) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s\n", locked.GetString());
            LogLine(locked);
        }
        m_lockReported = true;
        return 0;
    }
    m_lockReported = false;
    text.Format(L"Datenbank-Anfrage erfolgreich nach %6.3f Sekunden", seconds);
    WriteStatus(kConnectionTime, text, false);
    if (!m_databaseReady)
        PrepareDatabase();
    if (CNtServiceInfoHub::NormalOperation())
        ScanInbox();
    return 0;
}

bool CProdDbCollectorModule::PrepareDatabase() {
    if (!m_crossReferences) {
        CDatabaseConnectionData& settings = PrepareCollector();
        m_crossReferences = std::make_unique<CProtocolCrossReferenceTable>(settings);
        m_archiveData = std::make_unique<CArchiveDataTable>(settings);
        m_errorData = std::make_unique<CErrorDataTable>(settings);
        m_modes = std::make_unique<CModesPerMeasurementTable>(settings);
        m_additionalInfo = std::make_unique<CAdditionalInfoTable>(settings);
        m_protocol = std::make_unique<CProtocolTable>(settings);
    }
    m_databaseReady = true;
    try {
        COpenConnection connection = SettingsModule()->GetOpenConnection();
        // The optional reject sort: a function of that name on PostgreSQL, never on SQLite.
        bool available = false;
        if (connection.Connection().Kind() == platform::db::Backend::Postgres) {
            CDatabaseColumnLong count(L"count");
            CDatabaseReader reader =
                m_errorData->GetDatabaseReader(L"SELECT COUNT(*) AS [count] FROM pg_proc WHERE lower(proname) = ?",
                                               {&count}, {std::wstring(L"spxmlrejectsort")});
            available = !reader->Empty() && count.m_value > 0;
        }
        m_errorData->m_rejectSortAvailable = available;
    } catch (CDatabaseAccessorException&) {
        m_databaseReady = false;
    }
    return m_databaseReady;
}

CString CProdDbCollectorModule::FirstWaitingFile() {
    CFileFind find;
    CString path;
    for (BOOL more = find.FindFile(Inbox() + L"*.mzq"); more && path.IsEmpty();) {
        more = find.FindNextFile();
        if (!find.IsDirectory() && !find.IsDots() && !find.IsHidden())
            path = find.GetFilePath();
    }
    find.Close();
    return path;
}

void CProdDbCollectorModule::ScanInbox() {
    CProdDbCollectorDialog* dialog = Dialog();
    const bool service = CNtServiceInfoHub::IsService();
    CFileFind find;
    if (!find.FindFile(Inbox() + L"*.mzq")) {
        find.Close();
        if (m_recycle) {
            CFileFind temporary;
            int count = 0;
            for (BOOL more = temporary.FindFile(Inbox() + L"*.mz$"); more;) {
                more = temporary.FindNextFile();
                const CString path = temporary.GetFilePath();
                MoveFileW(path, WithExtension(path, L"mzq"));
                ++count;
            }
            temporary.Close();
            if (count != 0) {
                PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Recycling %d mz$ files...\n", count);
                if (service) {
                    WriteStatus(kRecycled, count, true);
                    SaveStatus();
                }
            }
            return;
        }
        if (service) {
            WriteStatus(kServiceWorking, false, true);
            WriteStatus(kLastArchive, CString(L"-"), false);
            SaveStatus();
        }
        return;
    }
    m_workList.clear();
    const size_t limit = size_t(std::max(dialog != nullptr ? dialog->m_archivesPerRound : 20, 1));
    for (BOOL more = TRUE; more && m_workList.size() < limit && CNtServiceInfoHub::NormalOperation();) {
        more = find.FindNextFile();
        // Regular files that are not hidden stand for "normal or archive".
        if (find.IsDirectory() || find.IsDots() || find.IsHidden())
            continue;
        m_workList.push_back(find.GetFilePath());
    }
    find.Close();
    m_roundBusy = 1;
    m_roundCounts = FileCounts();
    if (dialog != nullptr)
        dialog->SetFileProgressRange(static_cast<unsigned short>(m_workList.size()));
    if (service) {
        WriteStatus(kServiceWorking, true, true);
        SaveStatus();
    }
    ProcessNextFile();
}

void CProdDbCollectorModule::ProcessNextFile() {
    CProdDbCollectorDialog* dialog = Dialog();
    if (m_workList.empty() || (dialog != nullptr && dialog->m_pause) || !CNtServiceInfoHub::NormalOperation()) {
        EndRound();
        return;
    }
    CurrentFile() = FileIO::stripFileName(m_workList.front(), FileIO::PartBase | FileIO::PartExtension);
    if (!ClaimFile()) {
        Count(&FileCounts::leftInInbox);
        if (dialog != nullptr)
            dialog->StepFileProgress();
        ScheduleStep(&CProdDbCollectorModule::ProcessNextFile, kStepPause);
        return;
    }
    m_fileFailed = false;
    m_faultySection = false;
    m_fileUnreadable = false;
    m_glueRefusals = 0;
    m_conflicts = 0;
    bool scanned = false;
    CString fault;
    try {
        scanned = m_reader->ArchivBesichtigen() != 0;
    } catch (CFileException* e) {
        fault = HolletFormatString(kTextScanFailedBecause, {CurrentFile().GetString(), ExceptionText(e).GetString()}) +
                L"\n";
        e->Delete();
    } catch (...) {
        fault = HolletFormatString(kTextScanFailed, {CurrentFile().GetString()}) + L"\n";
    }
    if (!scanned) {
        if (!fault.IsEmpty()) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s", fault.GetString());
            LogLine(fault);
        }
        m_reader->ArchivSchliessen();
        m_fileUnreadable = true;
        DisposeFailedFile();
        ScheduleStep(&CProdDbCollectorModule::ProcessNextFile, kStepPause);
        return;
    }
    if (dialog != nullptr)
        dialog->SetLastProcessedFile(CurrentFile());
    m_entry = m_reader->StartEintraege();
    if (m_entry != nullptr) {
        if (dialog != nullptr)
            dialog->SetEntryProgressRange(static_cast<unsigned short>(m_reader->AnzahlEintraege()));
        ProcessNextEntry();
    } else {
        m_fileUnreadable = true;
        FinishFile(false);
    }
    if (dialog != nullptr)
        dialog->StepFileProgress();
}

bool CProdDbCollectorModule::ClaimFile() {
    const CString path = m_workList.front();
    m_workList.pop_front();
    {
        FileIO::CSafeStdioFile file;
        if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive)) {
            const CString text = HolletFormatString(kTextCannotOpen, {path.GetString(), file.GetErrorMessage()});
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", text.GetString());
            LogLine(text);
            return false;
        }
        file.Close();
    }
    const CString claimed = WithExtension(path, L"mz$");
    if (!MoveFileW(path, claimed)) {
        const CString text = FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::RenameError, path, claimed, true);
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", text.GetString());
        LogLine(text);
        return false;
    }
    if (!m_reader->ArchivOeffnen(claimed, nullptr)) {
        const CString text = HolletFormatString(kTextCannotOpen, {path.GetString(), L"(Extractor)"});
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", text.GetString());
        LogLine(text);
        return false;
    }
    m_workList.push_front(claimed);
    return true;
}

void CProdDbCollectorModule::SkipEntry(const CString& text, POSITION next) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s", text.GetString());
    LogLine(text);
    EndEntry(next);
}

bool CProdDbCollectorModule::FileSucceeded() const { return !m_fileFailed && !m_faultySection; }

void CProdDbCollectorModule::ProcessNextEntry() {
    POSITION next = m_entry;
    CGtrChunkInfo* entry = m_reader->NaechsterEintrag(next);
    if (entry == nullptr) {
        FinishFile(FileSucceeded());
        return;
    }
    bool extracted = false;
    try {
        if (m_reader->MainChunk() != nullptr)
            m_reader->MainChunk()->ResetContent();
        extracted = m_reader->ChunkExtrahieren(entry);
    } catch (CFileException* e) {
        CString position;
        position.Format(L"%d", int(uint32_t(entry->m_startInFile)));
        const CString text =
            HolletFormatString(kTextExtractionFailed, {ExceptionText(e).GetString(), position.GetString()}) + L"\n";
        e->Delete();
        // The entries after it may still be readable: skip this one, the file counts as failed.
        m_fileFailed = true;
        SkipEntry(text, next);
        return;
    } catch (...) {
        // The reader's own faults (a chunk that contradicts itself) end the section alike.
        extracted = false;
    }
    if (!extracted) {
        const CString text = HolletFormatString(kTextFaultySection, {CurrentFile().GetString()}) + L"\n";
        m_faultySection = true;
        SkipEntry(text, next);
        return;
    }
    const ULONGLONG attempt = GetTickCount64();
    const int result = WriteMeasurement();
    if (result == GlueRefused && ++m_glueRefusals < kGlueRetries) {
        ScheduleStep(&CProdDbCollectorModule::ProcessNextEntry, kGlueRetryPause);
        return;
    }
    if (result == GlueRefused) {
        LeaveFileInInbox(HolletLoadString(kTextGlueRefused));
        return;
    }
    if (result == DatabaseConflict) {
        if (m_conflicts++ == 0)
            m_conflictStarted = attempt;
        if (GetTickCount64() - m_conflictStarted + kConflictRetryPause < ULONGLONG(kConflictWindow)) {
            ScheduleStep(&CProdDbCollectorModule::ProcessNextEntry, kConflictRetryPause);
            return;
        }
    }
    // A lock that stays taken is a fault outside the file; a unique key that the entry meets
    // again and again lies in the entry's own values.
    if (result == DatabaseUnavailable || (result == DatabaseConflict && !m_uniqueConflict)) {
        LeaveFileInInbox(result == DatabaseConflict && m_lockConflict ? LockedText(m_conflictStarted)
                                                                      : m_unavailableCause);
        return;
    }
    if (result == DatabaseConflict)
        LogLine(m_unavailableCause);
    m_glueRefusals = 0;
    m_conflicts = 0;
    if (result != Written)
        m_fileFailed = true;
    m_faultySection = false;
    EndEntry(next);
}

void CProdDbCollectorModule::LeaveFileInInbox(const CString& cause) {
    if (CGtrValMonStore* monitor = m_reader->ValMonChunk())
        monitor->ListeLeeren();
    m_reader->ArchivSchliessen();
    m_glueRefusals = 0;
    m_conflicts = 0;
    const CString claimed = m_workList.front();
    const CString waiting = WithExtension(claimed, L"mzq");
    // Failing that, the temporary name stays and the recycling brings the file back.
    const CString name = MoveFileW(claimed, waiting) ? waiting : claimed;
    const CString text = HolletFormatString(kTextLeftInInbox, {name.GetString(), cause.GetString()});
    PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s\n", text.GetString());
    LogLine(text);
    Count(&FileCounts::leftInInbox);
    // The files after it would meet the same fault.
    m_workList.clear();
    EndRound();
}

int CProdDbCollectorModule::FailureMode() const {
    CProdDbCollectorDialog* dialog = Dialog();
    return dialog != nullptr && dialog->m_keepInGarbage ? DisposeGarbage : DisposeDelete;
}

void CProdDbCollectorModule::DisposeFailedFile() {
    const int mode = FailureMode();
    const CString reason = HolletLoadString(m_fileUnreadable ? kTextUnreadable : kTextEntryNotFiled);
    // A file that cannot be disposed of keeps its temporary name; the recycling brings it back.
    if (DisposeFile(m_workList.front(), mode, true, reason))
        Count(mode == DisposeGarbage ? &FileCounts::inGarbage : &FileCounts::deleted);
    else
        Count(&FileCounts::leftInInbox);
    m_workList.pop_front();
}

void CProdDbCollectorModule::Count(int FileCounts::*outcome) {
    ++(m_roundCounts.*outcome);
    ++(m_totalCounts.*outcome);
}

CString CProdDbCollectorModule::LockedText(ULONGLONG since) const {
    CString seconds;
    seconds.Format(L"%.1f", double(GetTickCount64() - since) * 0.001);
    const CString database =
        SettingsModule() != nullptr ? CDatabaseAccessor::DatabaseName(SettingsModule()->GetSettings()) : CString();
    return HolletFormatString(kTextDatabaseLocked, {database.GetString(), seconds.GetString()});
}

void CProdDbCollectorModule::EndEntry(POSITION next) {
    m_entry = next;
    if (m_entry != nullptr)
        ScheduleStep(&CProdDbCollectorModule::ProcessNextEntry, kStepPause);
    else
        FinishFile(FileSucceeded());
    if (Dialog() != nullptr)
        Dialog()->StepEntryProgress();
}

int CProdDbCollectorModule::WriteMeasurement() {
    const hollet::WaitCursor wait;
    std::unique_ptr<COpenConnection> connection;
    try {
        connection.reset(new COpenConnection(SettingsModule()->GetOpenConnection()));
    } catch (CDatabaseAccessorException& e) {
        CDatabaseAccessor::LogError(e, Name().GetString(), HolletLoadString(kTextWriteFailed).GetString());
        m_unavailableCause = e.ErrorMessage();
        return DatabaseUnavailable;
    }
    auto protocol = std::make_unique<CKleberProtokoll>();
    KleberAuftrag order{m_reader.get(), protocol.get(), m_workList.front()};
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher == nullptr || dispatcher->ProcessCommand(L"DieseMessungKleben", 0, &order, nullptr) == 0) {
        PrWin::Output(
            PrWin::CatInternal, PrWin::StyleStandard,
            L"Kleber-Modul konnte die aktuelle Messung nicht verkleben. Messung deshalb nicht verarbeitet.\n");
        return GlueRefused;
    }
    try {
        // One entry, one transaction: a failure leaves none of its rows behind. Other collectors
        // write into the same database: the write lock is taken at the start.
        CTransactionScope scope(*m_errorData, true);
        WriteRows(*protocol);
        scope.Commit();
    } catch (CDatabaseAccessorException& e) {
        CDatabaseAccessor::LogError(e, Name().GetString(), HolletLoadString(kTextWriteFailed).GetString());
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning, L"%s\n",
                      HolletLoadString(kTextEntryFailed).GetString());
        UndoEntry(protocol.get());
        if (e.ConcurrentConflict()) {
            m_unavailableCause = e.ErrorMessage();
            m_uniqueConflict = !e.OutsideTheData();
            m_lockConflict = e.Locked();
            return DatabaseConflict;
        }
        if (e.OutsideTheData()) {
            m_unavailableCause = e.ErrorMessage();
            return DatabaseUnavailable;
        }
        LogLine(e.ErrorMessage());
        return DatabaseFailed;
    }
    if (CGtrValMonStore* monitor = m_reader->ValMonChunk())
        monitor->ListeLeeren();
    return Written;
}

void CProdDbCollectorModule::WriteRows(CKleberProtokoll& protocol) {
    CGtrChunkStore* main = m_reader->MainChunk();
    int kind = int(main->MessungArt());
    int flags = int(main->TestProperties());
    const CString line = main->Prueflinie();
    CMainDataRecord record;
    record.type = main->TeilName();
    record.bench = main->Pruefstand();
    record.serial = main->SerienNr();
    record.resultCode = ResultCodeOfVerdict(main->Bewertung());
    record.time = CTime(main->Zeitpunkt());
    record.baseType = main->Basistyp();
    record.kind = &kind;
    record.propertyFlags = m_enterTestProperties ? &flags : nullptr;
    record.testLine = line.GetString();
    WriteMainData(record);
    const long id = record.result.key;

    bool writeProtocol = true;
    bool writeAdditional = true;
    if (record.result.existed) {
        m_archiveData->DeleteRows(id);
        writeProtocol = !HasRowsFor(*m_protocol, id);
        writeAdditional = !HasRowsFor(*m_additionalInfo, id);
    }
    bool reportStorePresent = false;
    if (auto* report = m_reader->ReportChunkDpm(); report && report->HasData())
        m_errorData->AddErrors(id, report);
    if (auto* store = m_reader->ReportStore(); store && store->HasData()) {
        m_errorData->AddErrors(id, store);
        reportStorePresent = true;
    }
    if (CGtrValMonStore* monitor = m_reader->ValMonChunk())
        monitor->LadeAllesUnbesehen(reportStorePresent);
    if (writeProtocol) {
        if (auto* values = m_reader->ProtokollChunk()) {
            m_crossReferences->EnsureRowsExist(*values);
            m_protocol->AddNewRows(id, values);
        }
        if (auto* values = m_reader->EzakeweChunk()) {
            m_crossReferences->EnsureRowsExist(*values);
            m_protocol->AddNewRows(id, values);
        }
    }
    if (writeAdditional && m_reader->InfoChunk() != nullptr)
        m_additionalInfo->AddNewRows(id, m_reader->InfoChunk());
    m_archiveData->ArchivVerzeigern(main, protocol.ZieldateiRelativ(), id, protocol.Offset(), main->StartImFile(),
                                    true);
    m_modes->FillModes(id);
}

void CProdDbCollectorModule::UndoEntry(CKleberProtokoll* protocol) {
    // The entry's transaction took its rows back; the glue module takes its copy back.
    if (protocol != nullptr)
        if (CCommandDispatcher* dispatcher = CommandDispatcher())
            dispatcher->ProcessCommand(L"KlebevorgangRückgängig", 0, protocol, L"");
    if (CGtrValMonStore* monitor = m_reader->ValMonChunk())
        monitor->ListeLeeren();
}

void CProdDbCollectorModule::FinishFile(bool success) {
    if (CGtrValMonStore* monitor = m_reader->ValMonChunk())
        monitor->ListeLeeren();
    m_reader->ArchivSchliessen();
    CProdDbCollectorDialog* dialog = Dialog();
    if (!m_workList.empty()) {
        if (success) {
            // Its measurements are in the database, also when the file stays under its
            // temporary name (the recycling brings it back, and its rows are found then).
            DisposeFile(m_workList.front(), dialog != nullptr && dialog->m_keepInBackup ? DisposeBackup : DisposeDelete,
                        false);
            Count(&FileCounts::filed);
            m_workList.pop_front();
        } else {
            DisposeFailedFile();
        }
    }
    ScheduleStep(&CProdDbCollectorModule::ProcessNextFile, kStepPause);
}

void CProdDbCollectorModule::EndRound() {
    m_roundBusy = 0;
    const FileCounts& counts = m_roundCounts;
    if (counts.Taken() > 0) {
        const auto number = [](int n) {
            CString text;
            text.Format(L"%d", n);
            return text;
        };
        const CString text = HolletFormatString(
            kTextRoundEnded, {number(counts.filed).GetString(), number(counts.inGarbage).GetString(),
                              number(counts.deleted).GetString(), number(counts.leftInInbox).GetString()});
        // A round that did not file everything it took says so where the operator looks.
        const bool allFiled = counts.filed == counts.Taken();
        PrWin::Output(PrWin::CatInternal, allFiled ? PrWin::StyleLine : PrWin::StyleWarning, L"%s\n", text.GetString());
        if (!allFiled)
            LogLine(text);
    }
    if (Dialog() != nullptr)
        Dialog()->ResetProgress();
    if (CNtServiceInfoHub::IsService()) {
        WriteStatus(kServiceWorking, false, true);
        WriteStatus(kLastArchive, CurrentFile(), false);
        SaveStatus();
    }
}

// ---- pacing ----

void CProdDbCollectorModule::ScheduleStep(Step step, int delay) {
    m_pendingStep = step;
    m_stepDelay = delay;
    m_inputEvent.SetEvent();
}

UINT CProdDbCollectorModule::Thread() {
    try {
        for (;;) {
            WaitForInputData(INFINITE);
            Sleep(DWORD(m_stepDelay.load()));
            SendDataToApp(0, nullptr, nullptr, nullptr);
        }
    } catch (CThreadControllerShutdown&) {
        return 0;
    }
}

long CProdDbCollectorModule::ReceiveDataInApp(void const*, unsigned long, wchar_t const*, void const*) {
    const Step step = m_pendingStep;
    m_pendingStep = nullptr;
    if (step == nullptr)
        return 0;
    try {
        (this->*step)();
    } catch (CDatabaseAccessorException& e) {
        CDatabaseAccessor::LogError(e, Name().GetString(), nullptr);
    } catch (const std::exception& e) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s: %S\n", Name().GetString(), e.what());
    } catch (...) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleAlarm, L"%s: step failed\n", Name().GetString());
    }
    return 0;
}
