/*
 * Opens a parameter database, loads its tables and settings, and keeps a backup from the first
 * edit until the changes are committed or discarded. OnOpenDocument resolves the path and
 * LoadParamDb opens the connection and reads. EnsureWorkingCopy makes the backup, CommitChanges
 * files it under its version number, and CloseDocument puts it back or removes it. The paths share
 * m_workingCopy, m_backupPath and m_modified, which must change together, since CloseDocument
 * decides by the last two. File databases are backed up as files, server databases as copied
 * tables, and a backup file is moved over the database only after the connection is closed.
 */
#include "limit-editor/KestrimDoc.h"

#include "limit-editor/KestrimStrings.h"
#include "limit-editor/ParamDbFiles.h"
#include "limit-editor/ProjectSettings.h"
#include "limit-editor/ServerBackup.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/RegistryKey.h"
#include "Bellcove/ResourceList.h"
#include "file-services/FileOperations.h"

#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UserFolders.h"

#include <filesystem>
#include <fstream>
#include <string_view>

// LastUsedProject reads the "Project" subkey of this key and CloseDocument writes it.
CString CKestrimDoc::g_registryKey = L"Software\\Brenlo.Kestrim\\Kestrim";

namespace {

// The backup path of a server database's working copy: its copied tables.
constexpr wchar_t kServerBackup[] = L"kestrim_work";

}  // namespace

namespace {

// Made at the first call, so a dialog can be installed at any time during start-up. It is empty
// until then, which CommitChanges takes as a refusal.
CKestrimDoc::CommitDialog& Dialog() {
    static CKestrimDoc::CommitDialog dialog;
    return dialog;
}

void ErrorBox(const CString& text) { AfxMessageBox(text, MB_OK | MB_ICONERROR); }

void Line(const CString& text) { PrWin::Output(text + L"\n", PrWin::CatParameterDataBase, PrWin::StyleLine); }

bool Contains(const CString& path, const wchar_t* part) { return path.Find(part) >= 0; }

// The title without the modified mark: one trailing asterisk, then trailing white space.
CString UnmarkedTitle(CString title) {
    // "Bench.mdb*" gives "Bench.mdb". Only one asterisk goes, matching the single one that
    // MarkModified adds.
    if (title.Right(1) == L"*")
        title = title.Left(title.GetLength() - 1);
    title.TrimRight();
    return title;
}

// A parameter database file: ".mdb" or ".sqlite" anywhere in the path, case counting.
bool IsDatabasePath(const CString& path) { return Contains(path, L".mdb") || Contains(path, L".sqlite"); }

// An Access (Jet or ACE) database: its first page begins with 00 01 00 00 and "Standard Jet DB"
// or "Standard ACE DB".
bool IsAccessFile(const CString& path) {
    std::ifstream in(std::filesystem::path(platform::WideToUtf8(path.GetString())), std::ios::binary);
    // Four signature bytes and the 15 characters of either text make 19. A file that is shorter or
    // cannot be read counts as no Access file, and opening it later gives the reason.
    char head[19] = {};
    if (!in.read(head, sizeof head))
        return false;
    const std::string_view text(head, sizeof head);
    // The length is given because the signature holds zero bytes, at the first of which a plain
    // literal would end.
    return text.substr(0, 4) == std::string_view("\0\1\0\0", 4) &&
           (text.substr(4) == "Standard Jet DB" || text.substr(4) == "Standard ACE DB");
}

// An ODBC connection text names a server database; a file path has no '='.
bool IsConnectionText(const CString& text) { return text.Find(L'=') >= 0 && text.Find(L';') >= 0; }

// The parts of "Key=Value;..." (keys without regard to case).
std::map<CString, CString> ConnectionParts(const CString& text) {
    // "Server=db1; Port=1433;" gives server = db1 and port = 1433: each part is cut at ';', split
    // at its first '=', trimmed, and its key lowered. A repeated key keeps the last value. There
    // is no quoting, so a ';' ends the value wherever it stands.
    std::map<CString, CString> parts;
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L';', start);
        if (end < 0)
            end = text.GetLength();
        const CString part = text.Mid(start, end - start);
        const int equals = part.Find(L'=');
        // Parts without '=' or without a key are skipped. Later '=' signs belong to the value:
        // "pwd=a=b" gives "a=b".
        if (equals > 0) {
            CString key = part.Left(equals);
            key.Trim();
            key.MakeLower();
            CString value = part.Mid(equals + 1);
            value.Trim();
            parts[key] = value;
        }
        start = end + 1;
    }
    return parts;
}

// The order of the keys is the order of preference, and a key that is present wins even with an
// empty value. The keys must be given in lower case, as ConnectionParts stores them.
CString PartOf(const std::map<CString, CString>& parts, std::initializer_list<const wchar_t*> keys) {
    for (const wchar_t* key : keys)
        if (auto found = parts.find(key); found != parts.end())
            return found->second;
    return {};
}

}  // namespace

// The dialog is shared by all documents of the process. The one before is returned, so that a
// caller can put it back.
CKestrimDoc::CommitDialog CKestrimDoc::InstallCommitDialog(CommitDialog dialog) {
    CommitDialog previous = std::move(Dialog());
    Dialog() = std::move(dialog);
    return previous;
}

CKestrimDoc::CKestrimDoc() = default;

// Only closes and cleans up. Putting a backup back and remembering the database are
// CloseDocument's work, so OnCloseDocument has to run before the document is destroyed.
CKestrimDoc::~CKestrimDoc() {
    if (m_connection)
        m_connection->CloseConnection();
    if (m_seaBase)
        m_seaBase->Cleanup();
}

CString CKestrimDoc::LastUsedProject() {
    CRegistryKey key;
    CString path;
    if (key.Open(g_registryKey + L"\\Project"))
        key.GetStringValue(path, L"LastUsedProject");
    return path;
}

void CKestrimDoc::UpdateAllViews(int hint) {
    if (m_updateHandler)
        m_updateHandler(hint);
}

// The mark is added or taken only when the state changes, so repeated calls do not pile up
// asterisks. The flag is more than display: with a backup present, CloseDocument restores it when
// the flag is set and deletes it when it is not.
void CKestrimDoc::MarkModified(bool modified) {
    if (modified && !m_modified) {
        m_title.Format(L"%s*", CString(m_title).GetString());
    } else if (!modified && m_modified) {
        m_title = UnmarkedTitle(m_title);
    }
    m_modified = modified;
}

// Drops the settings store only; the connection is closed elsewhere.
void CKestrimDoc::DeleteContents() {
    if (m_seaBase) {
        m_seaBase->Cleanup();
        m_seaBase.reset();
    }
}

// From the close of the old document on there is no way back: a failure further down returns false
// with the former database already closed.
bool CKestrimDoc::OnOpenDocument(const CString& path) {
    // Another file replaces this one: the closing steps run first, so that the changes that
    // were declined are put back and the backup of this database is not carried over.
    if (m_connection)
        CloseDocument(false);
    // A trial opening that finds a missing or locked file before the document's state changes. For
    // a project it tests the project file; the database named in it is first met by LoadParamDb.
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ErrorBox(platform::FormatLibraryString(kestrim::kFileCannotBeOpened, {path, CParamDbFiles::LastFailure()}));
        return false;
    }
    file.Close();
    DeleteContents();
    MarkModified(false);
    m_title = CParamDbFiles::NameOf(path);
    m_seaBase = std::make_unique<CSeaBase>();
    m_seaBase->InitMemoryOnly();
    // The project ending is looked for first. What the project names replaces m_paramDbPath and
    // may be a file or a connection text.
    if (Contains(path, L".ksmp")) {
        if (!ReadProjectFile(path, m_paramDbPath))
            return false;
    } else if (IsDatabasePath(path)) {
        m_paramDbPath = path;
    } else {
        return false;
    }
    // Tested after the project was read, so an Access file is refused whether it was opened
    // directly or through a project. A connection text names no file and is left out.
    if (!IsConnectionText(m_paramDbPath) && IsAccessFile(m_paramDbPath)) {
        ErrorBox(platform::FormatLibraryString(kestrim::kAccessFileNotRead, {m_paramDbPath}));
        m_paramDbPath.Empty();
        return false;
    }
    if (!LoadParamDb(kestrim::kLoadCaption))
        return false;
    // The polygons belong to the database before, so both the current and the reference one are
    // emptied before the views are told to redraw.
    m_polygonActive = false;
    m_polygonModified = false;
    m_currentPolygon = CVisDataPolygon();
    m_referencePolygon = CVisDataPolygon();
    UpdateAllViews(0);
    // Stays false without a settings store, so no result database is contacted unless the settings
    // ask for it.
    bool autoConnect = false;
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupBool(lookup::readonly, L"AutoConnectToResultDb", autoConnect);
    if (autoConnect)
        m_resultDbInfo.TestConnection(false);
    if (m_statusText)
        m_statusText(StatusResultDb, m_resultDbInfo.ConnectionOK() ? m_resultDbInfo.Database()
                                                                   : platform::LoadLibraryString(kestrim::kNoResultDb));
    if (m_paneCall)
        m_paneCall(L"AttachMeasurements", 0);
    return true;
}

// An existing connection object is closed and used again. On failure it is destroyed, because
// other methods take a non-null m_connection to mean an open database.
bool CKestrimDoc::OpenConnection() {
    if (m_connection)
        m_connection->CloseConnection();
    else
        m_connection = std::make_unique<CVyrParamDbConnection>();
    // Set at each opening, since a connection object made just now has not been given the
    // document's wait yet.
    m_connection->SetFileLockWait(m_lockWaitMs);
    bool opened = false;
    if (IsConnectionText(m_paramDbPath)) {
        // Either of two names is accepted for server, user and password. A port is joined to the
        // server with a colon: "Server=db1;Port=1433" gives "db1:1433".
        const auto parts = ConnectionParts(m_paramDbPath);
        CString server = PartOf(parts, {L"server", L"host"});
        const CString port = PartOf(parts, {L"port"});
        if (!port.IsEmpty())
            server += L":" + port;
        opened = m_connection->OpenSqlServerDb(server, PartOf(parts, {L"database"}), PartOf(parts, {L"uid", L"user"}),
                                               PartOf(parts, {L"pwd", L"password"}));
    } else {
        opened = m_connection->OpenAccessDb(m_paramDbPath);
    }
    if (!opened || !m_connection->StartSession()) {
        CString text;
        text.Format(L"%s:\n%s", platform::LoadLibraryString(kestrim::kOpenFailed).GetString(),
                    m_paramDbPath.GetString());
        // The lock is looked for after the failure, and its message takes the place of the general
        // one.
        if (!ReportLockedFile())
            ErrorBox(text);
        m_connection->CloseConnection();
        m_connection.reset();
        return false;
    }
    return true;
}

// A file database that another writer holds cannot be read; that is said instead of the reason
// the failed read seems to give.
bool CKestrimDoc::ReportLockedFile() {
    // True means that the box was shown; callers show their own message only on false. The
    // holder's name may be unknown, which has its own text.
    CString holder;
    if (IsConnectionText(m_paramDbPath) || !CParamDbFiles::FindWriteLock(m_paramDbPath, holder))
        return false;
    ErrorBox(holder.IsEmpty() ? platform::FormatLibraryString(kestrim::kDbLocked, {m_paramDbPath})
                              : platform::FormatLibraryString(kestrim::kDbLockedBy, {m_paramDbPath, holder}));
    return true;
}

// Opens m_paramDbPath and fills the document's tables from it. Each failure after the opening
// closes and drops the connection. The caption names the progress display, which tells a first
// load from a reload.
bool CKestrimDoc::LoadParamDb(unsigned captionId) {
    if (m_paramDbPath.IsEmpty())
        return false;
    if (!OpenConnection())
        return false;
    bool hasIpParamAndStore = false;
    bool hasIpLearnParams = false;
    if (!CVyrParamDbServices::CheckIsParamDb(m_connection.get(), &hasIpParamAndStore, &hasIpLearnParams)) {
        if (!ReportLockedFile())
            ErrorBox(platform::FormatLibraryString(kestrim::kNoParamDb, {m_paramDbPath}));
        m_connection->CloseConnection();
        m_connection.reset();
        return false;
    }
    // A database that never kept the editor's settings has no table of them yet.
    bool seaTable = false;
    if (m_connection->Database().TableExists(L"KestrimSeaBase", seaTable) && seaTable)
        m_dbServices.LoadSeabaseAs(L"Kestrim", m_connection.get());
    // A version that cannot be read becomes 0 here, so that the database can still be loaded.
    // CommitChanges reads the version again and refuses in that case.
    const long version = m_dbServices.GetDbVersion(m_connection.get());
    m_dbVersion = version < 0 ? 0 : static_cast<unsigned long>(version);
    m_workingCopy = false;
    Progress(0, platform::LoadLibraryString(captionId));
    // The level is set for the class, not for this connection. It is put back before the result is
    // examined, so that a failed read does not leave it raised.
    CVyrDbConnection::SetMessageLevel(PrWin::StyleAlarm);
    const bool read = ReadTables();
    CVyrDbConnection::SetMessageLevel(PrWin::StyleLine);
    if (!read) {
        Progress(-1);
        CString text;
        text.Format(L"%s\n%s", platform::LoadLibraryString(kestrim::kTablesFailed).GetString(),
                    m_paramDbPath.GetString());
        ErrorBox(text);
        m_connection->CloseConnection();
        m_connection.reset();
        return false;
    }
    // Built from the limits just read, hence after ReadTables.
    m_polygonReferences.Rebuild(m_limCValues);
    Progress(85);
    LookupSettings(lookup::readonly);
    LoadExtraNameIdAssociations();
    // emplace leaves an instrument alone that already has a grid, so a stored pair such as 5 and
    // 0.5 survives and only the others get 10 and 1.
    for (const int instrument : m_polygons.Instruments())
        m_snapGrids.emplace(instrument, std::pair<float, float>{10.0f, 1.0f});
    Progress(90);
    if (m_statusText)
        m_statusText(StatusParamDb, m_paramDbPath);
    NotifyNavigation();
    Progress(97);
    m_polygonActive = false;
    m_polygonModified = false;
    // Comes after the polygon flags are cleared and the tables are read, so the limit table is set
    // up without a current polygon.
    SyncLimitTable(true);
    AttachArchivePane();
    Progress(-1);
    return true;
}

// Percentages rise from 0 to 97 during a load; -1 ends the display, after a success as after a
// failure.
void CKestrimDoc::Progress(int percent, const CString& caption) {
    if (m_progress)
        m_progress(percent, caption);
}

void CKestrimDoc::ReloadCalcParamTexts() { m_calcParamNames.Fill(); }

// Every table is read, also after one failed.
bool CKestrimDoc::ReadTables() {
    // This read reports success as 0, the others as true.
    bool read = m_idNames.ReadData(m_connection.get()) == 0;
    // The value tables of the older layout are read by the key names.
    ReloadCalcParamTexts();
    Progress(10);
    // The call stands left of `&& read` on purpose: the other way round, the first failure would
    // keep the following tables from being read.
    read = m_polygons.Load() && read;
    read = m_locationTable.ReadData(m_connection.get()) && read;
    read = m_calcParamTables.Load() && read;
    Progress(20);
    read = m_testSetup.ReadData(m_connection.get()) && read;
    Progress(30);
    // Kept apart from `read`, because the key collection below may be taken only from limits that
    // were read.
    const bool limits = m_limCValues.ReadData(m_connection.get());
    // The table's read leaves its session use counted.
    if (m_connection->SessionUses() > 1)
        m_connection->EndSession();
    if (limits)
        m_allLimitKeys = m_limCValues.GetIdCollection();
    Progress(70);
    return limits && read;
}

// One routine for both directions: `mode` says whether the members are filled from the settings
// store or written to it. A new setting is therefore added once, here, and must keep its name and
// columns in both branches.
void CKestrimDoc::LookupSettings(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (!application)
        return;
    application->LookupInt(mode, L"MaxReferenceMeasurements", m_maxReferenceMeasurements);
    application->LookupBool(mode, L"ShowReferenceLimits", m_showReferenceLimits);
    CResourceList grids(application, L"SnapToGridSettings");
    if (mode == lookup::write) {
        if (grids.Status() < 0)
            application->CreateEntry(L"SnapToGridSettings", CResourceEntry::kListEntry);
        // The list is opened again, as the first object may have been made before the entry
        // existed. It is emptied before it is written, so that no line remains for an instrument
        // that is no longer in the map.
        CResourceList list(application, L"SnapToGridSettings");
        list.RemoveAll();
        for (const auto& [instrument, grid] : m_snapGrids) {
            CResourceEntry* line = list.AddLineTail();
            if (!line)
                break;
            // Column 0 is the instrument, 1 and 2 are the pair's values; the reading branch uses
            // the same columns.
            line->SetInt(instrument, 0);
            line->SetFloat(grid.first, 1);
            line->SetFloat(grid.second, 2);
        }
    } else if (grids.Status() > 0) {
        for (bool more = grids.GotoHead(); more; more = grids.GotoNext()) {
            CResourceEntry* line = grids.GetCurrentLine();
            // A line without an instrument gives -1 and is skipped. Missing values fall back to 10
            // and 1, the pair that GetSnapGrid gives for an unknown instrument.
            const int instrument = line->GetIntFb(0, -1);
            if (instrument == -1)
                continue;
            m_snapGrids[instrument] = {line->GetFloatFb(1, 10.0f), line->GetFloatFb(2, 1.0f)};
        }
    }
    m_resultDbInfo.SeaLookup(application, L"ResultDbConnection", mode);
    m_resultDbQuery.SeaLookup(application, L"ResultDbQuery", mode);
    if (mode == lookup::write && !application->HasEntry(L"ResultDbArchivSuchpfade"))
        application->CreateEntry(L"ResultDbArchivSuchpfade", CResourceEntry::kListEntry);
    CResourceList searchPaths(application, L"ResultDbArchivSuchpfade");
    if (searchPaths.Status() > 0)
        m_archiveFiles.ArchivSuchpfadeLookup(searchPaths, mode);
    // The looked-up values go on to the generator in either mode, so the two stay in step.
    m_wizardValues.Lookup(*application, mode);
    m_wizardValues.Transfer(m_generator);
    m_individualWizard.LookupSettings(*application, mode);
    // The main window's view flags and database language.
    if (m_frameSettings)
        m_frameSettings(mode);
}

// Writes into the open database itself, which is why EnsureWorkingCopy copies a file before it
// calls this. The members are gathered into the settings store first, then that store is saved.
bool CKestrimDoc::StoreSettings() {
    if (!m_connection || !CSeaBase::ApplicationSea())
        return false;
    LookupSettings(lookup::write);
    // Kept in a variable so that a failure here does not prevent the settings from being saved;
    // the result is true only when both were stored.
    const bool names = SaveExtraNameIdAssociations();
    return m_dbServices.SaveSeabaseAs(L"Kestrim", m_connection.get()) && names;
}

// Resets the archive's names to the database's own and lays the stored extra names on top. After a
// failed read it goes on with an empty store, and the result tells the caller of the failure.
bool CKestrimDoc::LoadExtraNameIdAssociations() {
    if (!m_connection)
        return false;
    CResourceSea stored(4001);
    stored.Create();
    // A database that never stored them has no table: nothing to read. Unread, the names are
    // still reset to this database's own, so that none are carried over from the one before.
    bool exists = false;
    const bool read =
        m_connection->Database().TableExists(L"KestrimExtraNameIdAssociations", exists) &&
        (!exists || m_dbServices.LoadResSeaAs(&stored, L"KestrimExtraNameIdAssociations", m_connection.get()));
    if (!read)
        PrWin::Output(platform::FormatLibraryString(kestrim::kExtraNamesNotRead, {m_paramDbPath}) + L"\n",
                      PrWin::CatParameterDataBase, PrWin::StyleWarning);
    // The order matters: restart, then the database's maps, then the import, which adds to a name
    // service already filled for this database.
    m_archiveContents.Neustart(true);
    m_archiveContents.EzakeweEinlesen(false);
    m_archiveContents.AddInfosEinlesen(false);
    CArchivIdNameService& names = m_archiveContents.ReferenzIdNameService();
    for (int kind = 0; kind < 6; ++kind)
        names.InitIdNameMap(kind, m_idNames.GetIdNameMap(static_cast<unsigned>(kind)));
    names.InitInstParamMap(m_idNames.GetIdNamePMap(4));
    names.ResSeaImport(&stored, L"Standard");
    // Kind 4 is left out of the references; it is also the kind whose separate map went to
    // InitInstParamMap above.
    for (int kind = 0; kind < 6; ++kind) {
        if (kind == 4)
            continue;
        // Names and ids are two lists paired by position; the loop stops at the end of the shorter
        // one.
        const auto& all = m_idNames.AllNames(static_cast<unsigned>(kind));
        const auto& ids = m_idNames.AllNameIds(static_cast<unsigned>(kind));
        for (size_t i = 0; i < all.size() && i < ids.size(); ++i)
            m_references.NamenEintragenClavis(static_cast<Clavis::qOrder>(kind), all[i], ids[i]);
    }
    return read;
}

// Exports into a new, empty store, so what is saved is the name service's present state and
// nothing from an earlier save.
bool CKestrimDoc::SaveExtraNameIdAssociations() {
    if (!m_connection)
        return false;
    CResourceSea names(4001);
    names.Create();
    m_archiveContents.ReferenzIdNameService().ResSeaExport(&names, L"Standard");
    return m_dbServices.SaveResSeaAs(&names, L"KestrimExtraNameIdAssociations", m_connection.get());
}

// The names are stored after the dialog however it was left; the result tells of the storing
// alone.
bool CKestrimDoc::EditArchiveClavisNames() {
    m_archiveContents.ReferenzIdNameService().ShowManagerDialog();
    return SaveExtraNameIdAssociations();
}

// Looks up without inserting. Reading through operator[] would add an instrument with zeros, and
// LookupSettings would then store it.
std::pair<float, float> CKestrimDoc::GetSnapGrid(int instrument) const {
    const auto found = m_snapGrids.find(instrument);
    return found == m_snapGrids.end() ? std::pair<float, float>{10.0f, 1.0f} : found->second;
}

// Takes the simple values at once, then the parameter database, then the result database. The
// result speaks of the parameter database only: false when its change was refused or the new one
// did not load.
bool CKestrimDoc::ApplyProjectSettings(const CProjectSettingsValues& values) {
    if (!values.HasChanges())
        return true;
    m_snapGrids = values.snapGrids;
    m_maxReferenceMeasurements = values.maxReferenceMeasurements;
    m_showReferenceLimits = values.showReferenceLimits;
    MarkModified(true);
    bool taken = true;
    if (values.paramPathChanged) {
        // Without a commit the old database keeps its working copy and stays the document's.
        taken = CommitChanges(false);
        if (taken) {
            // Remembered for the way back: when the new database does not load, the old path is
            // set and loaded again, and `taken` stays false.
            const CString before = m_paramDbPath;
            if (m_connection)
                m_connection->CloseConnection();
            m_paramDbPath = values.paramDbPath;
            taken = LoadParamDb(kestrim::kReloadCaption);
            if (!taken) {
                m_paramDbPath = before;
                LoadParamDb(kestrim::kReloadCaption);
            }
        }
    }
    // Done even when the parameter database was not changed over, as the two connections do not
    // depend on each other.
    if (values.resultConnectionChanged) {
        m_resultDbInfo = values.resultDb;
        m_resultDbInfo.TestConnection(false);
        if (m_paneCall)
            m_paneCall(L"AttachMeasurements", 0);
        if (m_statusText)
            m_statusText(StatusResultDb, m_resultDbInfo.ConnectionOK()
                                             ? m_resultDbInfo.Database()
                                             : platform::LoadLibraryString(kestrim::kNoResultDb));
    }
    return taken;
}

// To be called before the first write of an edit; a false result means that the edit must not go
// ahead. Later calls return at once until a commit or a new load clears m_workingCopy, so the
// backup stays the state before the first change.
bool CKestrimDoc::EnsureWorkingCopy() {
    if (m_workingCopy)
        return true;
    if (!m_connection)
        return false;
    CString failure;
    // On a server the settings are stored before the tables are copied, the reverse of the order
    // used for a file.
    if (OnServer()) {
        StoreSettings();
        if (!CServerBackup::Make(*m_connection, failure)) {
            ErrorBox(platform::FormatLibraryString(kestrim::kBackupFailed, {m_paramDbPath, failure}));
            return false;
        }
        // A marker and no file path. It makes m_backupPath non-empty, which CloseDocument tests;
        // there the server's branch empties it before the file branches could move or delete
        // something by that name.
        m_backupPath = kServerBackup;
        MarkModified(true);
        m_workingCopy = true;
        return true;
    }
    const CString backup = CParamDbFiles::BackupPath(m_paramDbPath);
    // Editing without a backup would make a later discard put back a stale copy, or nothing. The
    // backup is the database as it was before anything was written into it, the settings too:
    // a discard gives that file back byte for byte.
    if (!CParamDbFiles::CopyLocked(m_connection.get(), m_paramDbPath, backup, failure)) {
        ErrorBox(platform::FormatLibraryString(kestrim::kBackupFailed, {backup, failure}));
        return false;
    }
    StoreSettings();
    m_backupPath = backup;
    // Goes with the backup path: CloseDocument puts a backup back only when the document is marked
    // as modified.
    MarkModified(true);
    m_workingCopy = true;
    return true;
}

// True means that nothing is left to commit: either there was no working copy or the commit went
// through. False covers a cancel, a chosen discard and each failure, and the working copy then
// stays; m_discardChosen tells the discard from the rest. With version 41 in the database, the
// dialog proposes 42 and the backup is filed under 41.
bool CKestrimDoc::CommitChanges(bool closing) {
    // Cleared before any return, since SaveModified reads it after the call and an earlier answer
    // must not count for this one.
    m_discardChosen = false;
    if (!m_workingCopy)
        return true;
    // A version that cannot be read would name the backup and the dialog with 4294967295.
    const long version = m_dbServices.GetDbVersion(m_connection.get());
    if (version < 0) {
        ErrorBox(platform::LoadLibraryString(kestrim::kVersionUnreadable));
        return false;
    }
    m_dbVersion = static_cast<unsigned long>(version);
    CommitRequest request;
    // While closing, the choice is between commit and discard; otherwise the dialog can also be
    // cancelled, and the second choice is worded as not committing.
    request.cancelAllowed = !closing;
    request.currentVersion = m_dbVersion;
    request.versionText.Format(platform::LoadLibraryString(kestrim::kVersionProposal),
                               static_cast<int>(m_dbVersion + 1));
    request.comment.Format(L"(%s): ", platform::LoginName().GetString());
    request.discardText = platform::LoadLibraryString(closing ? kestrim::kDiscardReverts : kestrim::kDiscardReturns);
    if (!closing)
        request.discardChoice = platform::LoadLibraryString(kestrim::kDoNotCommit);
    CommitAnswer answer;
    if (Dialog()) {
        answer = Dialog()(request);
    } else {
        // Without a dialog nobody can agree, so the proposed version goes to the output window and
        // nothing is committed.
        Line(request.versionText);
        answer.confirmed = false;
    }
    // Choice 0 commits and choice 1 declines. Anything but a confirmed 0 ends here, before a file
    // has been touched.
    m_discardChosen = answer.confirmed && answer.choice == 1;
    if (!answer.confirmed || answer.choice != 0)
        return false;
    // Checked before the backup is moved, so a comment that is too long costs nothing but another
    // try.
    if (answer.comment.GetLength() > kMaxCommentChars) {
        CString limit;
        limit.Format(L"%d", kMaxCommentChars);
        ErrorBox(platform::FormatLibraryString(kestrim::kCommentTooLong, {limit}));
        return false;
    }
    if (OnServer())
        return CommitOnServer(answer.comment) && ConfirmCommit();
    const CString folder = CParamDbFiles::FolderOf(m_paramDbPath);
    const CString backupFolder = folder + L"Backup/";
    const CString numbered = CParamDbFiles::NumberedBackupPath(m_paramDbPath, m_dbVersion);
    CString failure;
    // Another writer's lock would fail the raise after the backup was moved: it is met first,
    // with nothing moved or made.
    if (!CParamDbFiles::CheckWritable(m_connection.get(), failure)) {
        ErrorBox(platform::FormatLibraryString(kestrim::kBackupMoveFailed, {numbered, failure}));
        return false;
    }
    // Must be found out before EnsureFolder runs, after which the folder would exist in any case.
    // The undo steps remove only a folder that this commit made.
    const bool folderMade = !FileIO::FolderExists(backupFolder);
    if (!CParamDbFiles::EnsureFolder(backupFolder, failure) ||
        !CParamDbFiles::MoveDurably(m_backupPath, numbered, failure)) {
        // A folder made for this save goes again (RemoveDirectoryW leaves one that is not empty).
        if (folderMade)
            RemoveDirectoryW(backupFolder);
        ErrorBox(platform::FormatLibraryString(kestrim::kBackupMoveFailed, {numbered, failure}));
        return false;
    }
    // The version is raised after the old state has been filed under its number. A result of 0
    // means failure and leads to the move being undone.
    const unsigned long raised = m_dbServices.IncreaseDbVersion(answer.comment, m_connection.get(), true, {-1});
    if (raised == 0) {
        // The backup is still the state before the first change: it goes back beside the
        // database, so that the working copy stays whole; a folder made for it goes (when empty).
        if (CParamDbFiles::MoveDurably(numbered, m_backupPath, failure) && folderMade)
            RemoveDirectoryW(backupFolder);
        ErrorBox(platform::LoadLibraryString(kestrim::kVersionNotRaised));
        return false;
    }
    // Older backups are thinned out only once the commit stands, so a failed one does not cost any
    // of them.
    CParamDbFiles::PruneBackups(backupFolder, CParamDbFiles::NameOf(m_paramDbPath));
    m_dbVersion = raised;
    // A copy goes to the "Active" folder only where one already exists. If copying fails, that is
    // reported, but the commit remains valid.
    const CString active = folder + L"Active/";
    if (FileIO::FolderExists(active)) {
        const CString copy = active + CParamDbFiles::NameOf(m_paramDbPath);
        if (!CParamDbFiles::CopyLocked(m_connection.get(), m_paramDbPath, copy, failure))
            ErrorBox(platform::FormatLibraryString(kestrim::kActiveCopyFailed, {copy, failure}));
    }
    // The backup now belongs to the numbered ones. With the path empty, CloseDocument neither
    // restores nor deletes it, and the next edit makes a new backup.
    m_backupPath.Empty();
    m_workingCopy = false;
    return ConfirmCommit();
}

// The output window says that the changes went in, and as which version.
bool CKestrimDoc::ConfirmCommit() {
    CString version;
    version.Format(L"%lu", m_dbVersion);
    Line(platform::FormatLibraryString(kestrim::kChangesSaved, {version}));
    return true;
}

// The server keeps the numbered backup beside the tables; no "Active" copy is made of a server.
bool CKestrimDoc::CommitOnServer(const CString& comment) {
    CString failure;
    // As with files, the state before the edits is kept under the old version number before the
    // version is raised.
    if (!CServerBackup::Keep(*m_connection, m_dbVersion, failure)) {
        ErrorBox(platform::FormatLibraryString(kestrim::kBackupMoveFailed, {m_paramDbPath, failure}));
        return false;
    }
    const unsigned long raised = m_dbServices.IncreaseDbVersion(comment, m_connection.get(), true, {-1});
    if (raised == 0) {
        ErrorBox(platform::LoadLibraryString(kestrim::kVersionNotRaised));
        // The kept copy is the state before the first change: it stays the working copy's.
        if (!CServerBackup::Make(*m_connection, failure))
            m_backupPath.Empty();
        return false;
    }
    m_dbVersion = raised;
    m_backupPath.Empty();
    m_workingCopy = false;
    return true;
}

// False without a connection, so CloseDocument has to ask this before it lets the connection go.
bool CKestrimDoc::OnServer() const {
    return m_connection && m_connection->ConnectionKind() == CVyrDbConnection::ServerDatabase;
}

// Moves the document to a copy: the edits go along to the new path, and the old file gets its
// backup back, as if it had not been edited.
bool CKestrimDoc::SaveParamDbAs(const CString& path) {
    if (!m_connection)
        return false;
    CString failure;
    if (OnServer()) {
        ErrorBox(platform::FormatLibraryString(kestrim::kSaveAsFailed,
                                               {path, platform::LoadLibraryString(kestrim::kNoSaveAsOnServer)}));
        return false;
    }
    // Copied while the connection is open, because CopyLocked works through it. On failure the
    // document stays on the old file with its backup untouched.
    if (!CParamDbFiles::CopyLocked(m_connection.get(), m_paramDbPath, path, failure)) {
        ErrorBox(platform::FormatLibraryString(kestrim::kSaveAsFailed, {path, failure}));
        return false;
    }
    // The old file has to be released before the backup can be moved over it.
    m_connection->CloseConnection();
    if (m_workingCopy) {
        const CString backup = CParamDbFiles::BackupPath(m_paramDbPath);
        // A failed move is reported but does not stop the change of file, as the edits are already
        // in the copy.
        if (!CParamDbFiles::MoveDurably(backup, m_paramDbPath, failure))
            ErrorBox(platform::FormatLibraryString(kestrim::kRestoreFailed, {m_paramDbPath, failure}));
        m_backupPath.Empty();
    }
    m_paramDbPath = path;
    // Loading clears m_workingCopy, so the new file gets a backup of its own at its first edit.
    return LoadParamDb(kestrim::kReloadCaption);
}

// Saving under the present path commits a new version; another database path makes a copy.
bool CKestrimDoc::OnSaveDocument(const CString& path, bool closing) {
    // SaveModified has already asked about the polygon when it comes through here; without the
    // flag the user would be asked twice.
    if (!m_polygonQuestionAsked)
        AskSavePolygonChanges();
    Pane(L"TakeQueryInfo");
    StoreSettings();
    bool saved = false;
    // The path is compared as text. A connection text holds neither database ending as a rule, so
    // a server database is normally committed and not copied.
    if (!IsDatabasePath(path) || path == m_paramDbPath)
        saved = CommitChanges(closing);
    else
        saved = SaveParamDbAs(path);
    // Cleared only on success: a failed save that lost the mark would make CloseDocument delete
    // the backup instead of restoring it.
    if (saved)
        MarkModified(false);
    return saved;
}

// True means that the caller may go on and replace or close the document, which includes the
// answer No. It does not say that something was saved.
bool CKestrimDoc::SaveModified(bool closing) {
    // Asked before m_modified is looked at, so that a change made by the answer is still seen.
    AskSavePolygonChanges();
    StoreSettings();
    if (!m_modified)
        return true;
    const CString name = UnmarkedTitle(m_title);
    switch (AfxMessageBox(platform::FormatLibraryString(kestrim::kSaveChangesPrompt, {name}), MB_YESNOCANCEL)) {
    case IDYES: break;
    case IDCANCEL: return false;
    default:
        // No: the closing steps put the backup back (now, or at exit).
        return true;
    }
    // The polygon question was just answered.
    m_polygonQuestionAsked = true;
    const bool saved = OnSaveDocument(m_paramDbPath, closing);
    // Reset after a failure too, so that the next direct save asks about the polygon again.
    m_polygonQuestionAsked = false;
    if (saved)
        return true;
    // While closing, "No, discard changes" closes and puts the backup back; the working copy
    // stays otherwise.
    return closing && m_discardChosen;
}

// At exit the move is left to the application. The receiver must copy both paths during the call,
// since CloseDocument empties m_backupPath right after it.
void CKestrimDoc::RestoreBackup(bool atExit) {
    if (atExit && m_restoreRequest) {
        m_restoreRequest(m_paramDbPath, m_backupPath);
        return;
    }
    CString failure;
    if (!CParamDbFiles::MoveDurably(m_backupPath, m_paramDbPath, failure))
        ErrorBox(platform::FormatLibraryString(kestrim::kRestoreFailed, {m_paramDbPath, failure}));
}

void CKestrimDoc::OnCloseDocument() { CloseDocument(true); }

// A backup that is still there decides the ending: a modified document gets it back, an unmodified
// one has it deleted. After a commit the path is empty and the database stays as it is. `atExit`
// only chooses who moves the file, the application at exit or the document itself when another
// file is opened.
void CKestrimDoc::CloseDocument(bool atExit) {
    if (m_connection) {
        Pane(L"ClosePolygonProperties");
        m_polygonActive = false;
        m_polygonModified = false;
        UpdateAllViews(1);
        // A server's copies go back, or go, while the connection is still open.
        if (OnServer() && !m_backupPath.IsEmpty()) {
            CString failure;
            if (!m_modified)
                CServerBackup::Drop(*m_connection);
            else if (!CServerBackup::Restore(*m_connection, failure))
                ErrorBox(platform::FormatLibraryString(kestrim::kRestoreFailed, {m_paramDbPath, failure}));
            m_backupPath.Empty();
        }
        // Closed before the backup file is moved, as the database file must not be in use when it
        // is replaced.
        m_connection->CloseConnection();
        m_connection.reset();
        if (m_modified && !m_backupPath.IsEmpty()) {
            RestoreBackup(atExit);
            m_backupPath.Empty();
        } else if (!m_backupPath.IsEmpty()) {
            DeleteFileW(m_backupPath);
            m_backupPath.Empty();
        }
        m_workingCopy = false;
        // Must come after the tests above; cleared earlier, the flag would turn each restore into
        // a deletion.
        MarkModified(false);
        CRegistryKey key;
        // Stores the database, not the project file it may have been opened through, so the next
        // start opens the database directly.
        if (key.Create(g_registryKey + L"\\Project"))
            key.SetStringValue(m_paramDbPath, L"LastUsedProject");
    }
    DeleteContents();
}

// A project without the entry still returns true and gives an empty path; LoadParamDb then refuses
// it.
bool CKestrimDoc::ReadProjectFile(const CString& file, CString& database) {
    CResourceSea project(137);
    if (!project.Create(file))
        return false;
    database = project.LookupGetString(L"ParamDbFilename", 0, CString());
    return true;
}

// The entry's name must match the one ReadProjectFile looks up. The result is that of UpdateFile,
// so a failed write is not taken for a saved project.
bool CKestrimDoc::WriteProjectFile(const CString& file, const CString& database) {
    CResourceSea project(137);
    if (!project.Create(file))
        return false;
    project.AppendCommentLine(L"Kestrim Project File");
    project.AppendCommentLine(L" ");
    project.LookupSetString(L"ParamDbFilename", database);
    return project.UpdateFile();
}

// Writes m_paramDbPath as it stands and leaves the modified mark alone, as the database's edits
// are not saved by it.
bool CKestrimDoc::SaveAsProject(const CString& file) {
    if (!WriteProjectFile(file, m_paramDbPath)) {
        ErrorBox(platform::FormatLibraryString(kestrim::kProjectNotWritten, {file}));
        return false;
    }
    return true;
}

// The type is written twice, once for the query and once for the text, and both must be changed
// together. The casts fit the long values to %d.
CString CKestrimDoc::VersionsText() {
    const long general = m_dbServices.GetGeneralDataVersion(m_connection.get());
    const long type = m_dbServices.GetTypeDataVersion(m_connection.get(), L"3601");
    CString text;
    text.Format(L"GeneralVersion = %d, TypeVersion für %s = %d", static_cast<int>(general), L"3601",
                static_cast<int>(type));
    return text;
}

void CKestrimDoc::ShowVersions() { AfxMessageBox(VersionsText(), MB_OK | MB_ICONINFORMATION); }
