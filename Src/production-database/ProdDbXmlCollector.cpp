#include "production-database/ProdDbXmlCollector.h"

#include "production-database/BlobTables.h"
#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseSettingsModule.h"
#include "production-database/ErrorDataTable.h"
#include "production-database/HolletLibrary.h"
#include "production-database/ProdDbCollectorDialog.h"
#include "production-database/TransactionScope.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "file-services/FileNames.h"
#include "file-services/SafeStdioFile.h"
#include "legacy/NtServiceInfoHub.h"
#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"

#include <sys/stat.h>

#include <vector>

IMPLEMENT_DYNCREATE(CProdDbXmlCollector, CCollectorBase)

namespace {

enum : UINT {
    kTextNoValidXml = 34,
    kTextProcessed = 36,
    kTextInboxTooLong = 78,
    kTextFailedTooOften = 79,
};

CString Number(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

constexpr wchar_t kParseError[] = L"Manual Parse error";
constexpr wchar_t kDatabaseError[] = L"Database-Error";

}  // namespace

CProdDbXmlCollector::CProdDbXmlCollector() = default;

CProdDbXmlCollector::~CProdDbXmlCollector() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CProdDbXmlCollector::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CProdDbXmlCollector::OnSetSpecialMode),
                              UserIfName() + L" (" + ClassName() + L")", nullptr);
}

void CProdDbXmlCollector::OnPopupDialog() { PopupCollectorDialog(); }

void CProdDbXmlCollector::OnUserIfCommand(int n) {
    if (n < 1)
        OnPopupDialog();
}

void CProdDbXmlCollector::OnUpdateUserIfCommand(int n, CCmdUI* ui) { UpdateCollectorDialogCheck(n, ui); }

long CProdDbXmlCollector::OnSetSpecialMode(unsigned long, void const*, wchar_t const* text, void const*) {
    const CString mode(text != nullptr ? text : L"");
    if (mode == mcCreate) {
        CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CProdDbXmlCollector::OnTimerInput),
                                               L"TimerInput", nullptr, false);
        CreateTables();
        LookupParams(1);
        // The connection is tried once at start; the settings module reports a failure.
        try {
            COpenConnection connection = SettingsModule()->GetOpenConnection();
        } catch (CDatabaseAccessorException&) {
        }
    } else if (mode == mcShutdown) {
        LookupParams(2);
    }
    return 0;
}

void CProdDbXmlCollector::CreateTables() {
    CDatabaseConnectionData& settings = PrepareCollector();
    m_errorData = std::make_unique<CErrorDataTable>(settings);
    m_blobs = std::make_unique<CAdoDataBlobTable>(&settings);
    m_blobInfo = std::make_unique<CAdoDataBlobInfoTable>(&settings);
    // The BLOB tables write on the file's connection, inside its transaction.
    m_blobs->UseSharedConnection(true);
    m_blobInfo->UseSharedConnection(true);
}

void CProdDbXmlCollector::LookupParams(int mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    CProdDbCollectorDialog* dialog = Dialog();
    if (sea == nullptr || dialog == nullptr)
        return;
    sea->LookupBool(mode, L"CollectorModule-TestPropsEintragen", m_enterTestProperties);
    // This collector writes no verbose output: the first value is read over and written as 0.
    int verbose = 0;
    LookupCollectorSettings(mode, verbose);
}

// ---- the scan ----

long CProdDbXmlCollector::OnTimerInput(unsigned long, void const*, wchar_t const*, void const*) {
    if (m_scanning)
        return 0;
    m_scanning = true;
    ScanInbox();
    m_scanning = false;
    return 0;
}

int CProdDbXmlCollector::ScanInbox() {
    CString pattern = Inbox();
    FileIO::ensureLimitedPath(pattern);
    pattern += L"*.xml";
    if (pattern.GetLength() + 1 > kMaxPattern) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s\n",
                      HolletFormatString(kTextInboxTooLong, {Name().GetString(), Inbox().GetString(),
                                                             Number(kMaxPattern - 1 - 5).GetString()})
                          .GetString());
        return 0;
    }
    CFileFind find;
    if (!find.FindFile(pattern)) {
        find.Close();
        m_seen.clear();
        return 0;
    }
    const int limit = std::max(Dialog() != nullptr ? Dialog()->m_archivesPerRound : 20, 1);
    int processed = 0;
    m_codesThisRound.clear();
    m_holdConnection = true;
    for (BOOL more = TRUE; more && processed < limit && CNtServiceInfoHub::NormalOperation();) {
        more = find.FindNextFile();
        if (find.IsDirectory() || find.IsDots() || find.IsHidden())
            continue;
        const CString path = find.GetFilePath();
        CurrentFile() = find.GetFileName();
        if (Dialog() != nullptr)
            Dialog()->SetLastProcessedFile(CurrentFile());
        if (!SteadyRegularFile(path))
            continue;
        const int result = ProcessFile(path);
        if (result == Processed)
            ++processed;
        else if (result == DatabaseError)
            break;
    }
    find.Close();
    m_codesThisRound.clear();
    m_holdConnection = false;
    m_roundConnection.reset();
    return processed;
}

bool CProdDbXmlCollector::SteadyRegularFile(const CString& path) {
    struct stat status {};
    if (lstat(platform::NativePath(path.GetString()).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        m_seen.erase(path);
        return false;
    }
    const Seen now{uint64_t(status.st_size),
                   int64_t(status.st_mtim.tv_sec) * 1000000000 + int64_t(status.st_mtim.tv_nsec)};
    const auto known = m_seen.find(path);
    const bool changed =
        known != m_seen.end() && (known->second.size != now.size || known->second.modified != now.modified);
    m_seen[path] = now;
    return !changed;
}

void CProdDbXmlCollector::DisposeFaulty(const CString& path, const CString& reason) {
    const CString text = HolletFormatString(kTextNoValidXml, {path.GetString(), reason.GetString()});
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s\n", text.GetString());
    LogLine(text);
    const bool keep = Dialog() != nullptr && Dialog()->m_keepInGarbage != 0;
    DisposeFile(path, keep ? DisposeGarbage : DisposeDelete, true);
    m_seen.erase(path);
    m_failures.erase(path);
}

int CProdDbXmlCollector::ProcessFile(const CString& path) {
    {
        // A writer that still holds the file keeps it for the next round.
        FileIO::CSafeStdioFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareExclusive))
            return Skipped;
        file.Close();
    }
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"Öffne XML-Datei %s\n", path.GetString());
    if (!ParseResultFile(path)) {
        DisposeFaulty(path, kParseError);
        return Skipped;
    }
    try {
        // A round keeps its connection from its first file to its end, or to a failure.
        if (m_holdConnection && !m_roundConnection)
            m_roundConnection.reset(new COpenConnection(SettingsModule()->GetOpenConnection()));
        COpenConnection connection = SettingsModule()->GetOpenConnection();
        // The main data, the error reports and the BLOB in one transaction: a failure leaves
        // none of them, and the file is entered whole in a later round.
        CTransactionScope scope(*m_errorData);
        const long ident = EnterMainData();
        if (ident < 0)
            throw CDatabaseAccessorException(L"The measurement got no identifier.");
        if (!m_blobs->Exists(ident, int(kBlobType))) {
            CFile file;
            if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
                throw CDatabaseAccessorException(L"The file cannot be opened again for its BLOB.");
            EnterBlob(file, ident);
            file.Close();
        }
        scope.Commit();
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"%s\n",
                      HolletFormatString(kTextProcessed, {path.GetString()}).GetString());
    } catch (CDatabaseAccessorException& e) {
        // The codes entered in the rolled-back transaction are gone again; the next file opens
        // the connection anew.
        m_codesThisRound.clear();
        m_roundConnection.reset();
        CDatabaseAccessor::LogError(e, Name().GetString(), kDatabaseError);
        if (++m_failures[path] < kMaxDatabaseFailures)
            return DatabaseError;
        const CString text = HolletFormatString(
            kTextFailedTooOften, {Name().GetString(), path.GetString(), Number(kMaxDatabaseFailures).GetString()});
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleAlarm, L"%s\n", text.GetString());
        LogLine(text);
        DisposeFile(path, DisposeGarbage, true);
        m_failures.erase(path);
        m_seen.erase(path);
        return Skipped;
    } catch (CFileException* e) {
        e->Delete();
        m_codesThisRound.clear();
        m_roundConnection.reset();
        CDatabaseAccessorException failure(L"The file cannot be read for its BLOB.");
        CDatabaseAccessor::LogError(failure, Name().GetString(), kDatabaseError);
        return DatabaseError;
    }
    m_failures.erase(path);
    m_seen.erase(path);
    const bool keep = Dialog() != nullptr && Dialog()->m_keepInBackup != 0;
    return DisposeFile(path, keep ? DisposeBackup : DisposeDelete, false) ? Processed : Skipped;
}

bool CProdDbXmlCollector::ParseResultFile(const CString& path) {
    CString reason;
    return CXmlResultFile::Read(path, m_candidate, m_result, reason);
}

// ---- the database ----

long CProdDbXmlCollector::EnterMainData() {
    CString bench = m_candidate.bench;
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        CResourceList list(sea, Name() + L"-TestBench");
        if (list.Status() == 1)
            for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
                CResourceEntry* line = list.GetCurrentLine();
                if (line == nullptr || line->NValues() < 2 || line->GetString(0) != m_candidate.bench)
                    continue;
                const CString renamed = line->GetString(1);
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleLine,
                              L"Umwandlung Prüfstandsname: \"%s\" -> \"%s\"\n", bench.GetString(), renamed.GetString());
                bench = renamed;
                break;
            }
    }
    int result = 3;
    if (m_result.present && m_result.resultCode == 1)
        result = 1;
    else if (m_result.present && m_result.resultCode == 0)
        result = 2;
    int flags = 256;
    if (result == 1)
        flags += 32;
    else if (result == 2)
        flags += 64;
    if (m_candidate.productKind != -1)
        flags += int(m_candidate.productKind);
    int kind = int(m_candidate.testKind);

    CMainDataRecord record;
    record.type = m_candidate.type;
    record.bench = bench;
    record.serial = m_candidate.serial;
    record.resultCode = result;
    record.time = m_candidate.time;
    record.kind = m_candidate.testKind != -1 ? &kind : nullptr;
    record.propertyFlags = m_enterTestProperties ? &flags : nullptr;
    WriteMainData(record);
    const long ident = record.result.key;
    EnterErrorReports(ident);
    return ident < 0 ? -2 : ident;
}

void CProdDbXmlCollector::EnterErrorReports(long ident) {
    if (!m_result.present)
        return;
    if (m_result.resultCode == 0)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"Fehlerberichte eintragen...\n");
    if (m_result.positionCode != -1 && ident >= 0) {
        if (!m_errorData->RowExists(ident, m_result.position)) {
            // The code's text stays the one of the error that named the position.
            CString text;
            for (const CXmlError& error : m_result.errors)
                if (error.code == m_result.positionCode)
                    text = error.text;
            m_errorData->AddSimpleError(ident, m_result.position, text.GetString(), m_result.positionCode, L"");
        }
        m_errorData->SetPriority(ident, m_result.position, CXmlError::kAccountingPriority);
    }
    if (ident >= 0)
        m_errorData->DeleteTestStandErrors(ident);
    // The rows go in one batch behind the highest number, the priorities after them.
    struct Row {
        long nr, code, priority;
    };
    std::vector<Row> rows;
    long nr = ident >= 0 ? m_errorData->MaxNr(ident) + 1 : 0;
    for (const CXmlError& error : m_result.errors) {
        RegisterErrorCode(error);
        if (ident >= 0)
            rows.push_back({nr++, error.code, error.priority});
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"Fehlercode: %ld, Text: %s.\n", error.code,
                      error.text.GetString());
    }
    if (rows.empty())
        return;
    {
        CDatabaseTableAccessor::CBatchInserter batch = m_errorData->GetBatchInserter();
        for (const Row& row : rows)
            m_errorData->InsertTestStandError(ident, row.nr, row.code);
        batch.Flush();
    }
    for (const Row& row : rows)
        if (row.priority != CXmlError::kOrdinaryPriority)
            m_errorData->SetPriority(ident, row.nr, row.priority);
}

void CProdDbXmlCollector::RegisterErrorCode(const CXmlError& error) {
    const auto known = m_codesThisRound.find(error.code);
    if (known != m_codesThisRound.end() && known->second == error.text)
        return;
    m_errorData->RegisterErrorCode(error.text.GetString(), error.code);
    m_codesThisRound[error.code] = error.text;
}

void CProdDbXmlCollector::EnterBlob(CFile& file, long ident) {
    const ULONGLONG length = file.GetLength();
    if (length > ULONGLONG(INT32_MAX - 100))
        throw CDatabaseAccessorException(L"The file is too large for a BLOB.");
    std::vector<uint8_t> bytes(size_t(length) + 100);
    UINT read = 0;
    while (read < UINT(length)) {
        const UINT got = file.Read(bytes.data() + read, UINT(length) - read);
        if (got == 0)
            break;
        read += got;
    }
    m_blobs->SetFkIdent(ident);
    m_blobs->SetBlobType(kBlobType);
    m_blobs->SetData(bytes.data(), int(read));
    // A BLOB that is not stored keeps the file: its bytes are the record of the test.
    if (!m_blobs->Write())
        throw CDatabaseAccessorException(L"The file's BLOB was not stored.");
    m_blobInfo->SetFkIdent(ident);
    m_blobInfo->SetBlobType(kBlobType);
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"XML-BLOB eintragen...\n");
    if (!m_blobInfo->NeueZeile())
        throw CDatabaseAccessorException(L"The file's BLOB information was not stored.");
}
