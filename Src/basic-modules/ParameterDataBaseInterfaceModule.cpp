#include "basic-modules/ParameterDataBaseInterfaceModule.h"

#include "basic-modules/ParamQueryTransformer.h"
#include "basic-modules/StemwoodStrings.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ProjectBackupInfo.h"
#include "module-framework/TestRunState.h"

#include "Dunmere/QtParamInstance.h"

#include "file-services/FileNames.h"
#include "file-services/FileOperations.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

IMPLEMENT_DYNAMIC(CParameterDatabaseModuleBase, CSpecialModeClient)
IMPLEMENT_DYNCREATE(CParameterDataBaseInterfaceModule, CParameterDatabaseModuleBase)
IMPLEMENT_DYNCREATE(CParameterDatabaseOleDbModule, CParameterDatabaseModuleBase)

namespace {

constexpr const wchar_t* kLookup = L"CParameterDataBaseInterfaceModule::OnLookupCandidateDatabase(): ";
constexpr const wchar_t* kGeneral = L"General";

void Say(PrWin::Style style, const CString& text) {
    PrWin::Output(CString(kLookup) + text, PrWin::CatParameterDataBase, style);
}

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

CString Absolute(CString path) {
    FileIO::makePathAbsolute(path, CSeaBase::DefaultPath());
    return path;
}

CString Relative(CString path) {
    FileIO::makePathRelative(path, CSeaBase::DefaultPath());
    return path;
}

bool CopyOver(const CString& from, const CString& to) { return ::CopyFileW(from, to, FALSE) != FALSE; }

}  // namespace

namespace stemwood {

CString SafeCacheName(const CString& name) {
    CString safe = name;
    FileIO::sanitizeFileName(safe);
    // ".." as a file name (or inside one) never names a parent folder.
    while (safe.Find(L"..") >= 0)
        safe.Replace(L"..", L"._");
    if (safe.IsEmpty() || safe == L".")
        safe = L"_" + safe;
    return safe;
}

CString CacheFileName(const CString& cachePath, const CString& platformOverride, const CString& name) {
    CString path = cachePath;
    if (!path.IsEmpty() && !IsSeparator(path[path.GetLength() - 1]))
        path += L'/';
    if (!platformOverride.IsEmpty()) {
        path += SafeCacheName(platformOverride) + L"/";
        if (!FileIO::FolderExists(path))
            FileIO::ensureDirectory(path);
    }
    if (name == L"*")
        return path + L"*.sea";
    const CString safe = SafeCacheName(name);
    if (FileIO::isReservedFilename(safe))
        path += L'_';
    return path + safe + L".sea";
}

}  // namespace stemwood

// ---- CParameterDatabaseModuleBase ----

CParameterDatabaseModuleBase::CParameterDatabaseModuleBase() = default;

CParameterDatabaseModuleBase::~CParameterDatabaseModuleBase() { CParameterLake::Lake().clear(); }

void CParameterDatabaseModuleBase::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcProject, this, AsCommandHandler(&CParameterDatabaseModuleBase::OnProjectCommand),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcParamDbLoadCandidateParams, this,
                              AsCommandHandler(&CParameterDatabaseModuleBase::OnLookupCommand), UserIfName(), nullptr);
        dispatcher->AddClient(mcParamDbInterfaceRecache, this,
                              AsCommandHandler(&CParameterDatabaseModuleBase::OnRecacheCommand), UserIfName(), nullptr);
    }
    ReadSettings();
}

bool CParameterDatabaseModuleBase::ReadUseDbValue(unsigned int index, bool fallback) {
    bool value = fallback;
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        sea->LookupBool(lookup::readonly, Name() + L"-UseDb", value, index);
    return value;
}

void CParameterDatabaseModuleBase::ReadSettings() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    m_cachePath = CSeaBase::DefaultLocalsPath();
    if (!m_cachePath.IsEmpty() && !IsSeparator(m_cachePath[m_cachePath.GetLength() - 1]))
        m_cachePath += L'/';
    m_cachePath += L"CacheData/";
    m_databaseFile.Empty();
    if (sea != nullptr) {
        sea->LookupString(lookup::read, L"CachePath", m_cachePath);
        sea->LookupString(lookup::read, L"DataBase", m_databaseFile);
        if (m_databaseFile.IsEmpty())
            sea->LookupString(lookup::readonly, L"JudgementBase%DataBase", m_databaseFile);
    }
    m_cachePath = Absolute(m_cachePath);
    m_databaseFile = Absolute(m_databaseFile);
    m_useDatabase = ReadUseDbValue(0, m_useDatabase);
    m_openExclusively = ReadUseDbValue(1, m_openExclusively);
    m_complainSilently = ReadUseDbValue(2, m_complainSilently);
}

void CParameterDatabaseModuleBase::WriteSettings() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString cache = Relative(m_cachePath);
    CString database = Relative(m_databaseFile);
    sea->LookupString(lookup::write, L"CachePath", cache);
    sea->LookupString(lookup::write, L"DataBase", database);
    bool flags[] = {m_useDatabase, m_openExclusively, m_complainSilently};
    for (unsigned int i = 0; i < 3; ++i)
        sea->LookupBool(lookup::write, Name() + L"-UseDb", flags[i], i);
}

long CParameterDatabaseModuleBase::OnSpecialFileSave() {
    WriteSettings();
    return CSpecialModeClient::OnSpecialFileSave();
}

long CParameterDatabaseModuleBase::OnSpecialShutdown() {
    WriteSettings();
    return CSpecialModeClient::OnSpecialShutdown();
}

void CParameterDatabaseModuleBase::OnPopupDialog() {
    if (!m_settingsDialog)
        if (stemwood::StemwoodWindows* windows = stemwood::StemwoodWindowsOrReport(L"Parameter database settings"))
            m_settingsDialog = windows->MakeSettingsDialog(*this);
    if (m_settingsDialog)
        m_settingsDialog->Show();
}

int CParameterDatabaseModuleBase::BuildContextMenu(CMenu* menu) {
    stemwood::StemwoodWindows* windows = stemwood::StemwoodWindowsOrReport(L"Parameter database menu");
    if (windows == nullptr || menu == nullptr)
        return 0;
    const unsigned int base = windows->MenuBase(menu);
    windows->InsertMenuEntry(menu, 0, base + 1, StemwoodLoadString(stemwood_text::Settings));
    windows->InsertMenuEntry(menu, -1, base + 2, StemwoodLoadString(stemwood_text::OpenInspector));
    windows->InsertMenuEntry(menu, -1, base + 3, StemwoodLoadString(stemwood_text::OpenExtError));
    return 1;
}

void CParameterDatabaseModuleBase::ProcessContextMenu(int command) {
    if (command == 1)
        OnPopupDialog();
    else if (command == 2)
        ShowInspector();
    else if (command == 3)
        ShowExtError();
}

namespace {

CString RawDatabaseSetting() {
    CString value;
    if (CResourceSea* sea = CSeaBase::ApplicationSea())
        sea->LookupString(lookup::readonly, L"DataBase", value);
    return value;
}

}  // namespace

void CParameterDatabaseModuleBase::ShowInspector() {
    if (!m_inspectorDialog) {
        stemwood::StemwoodWindows* windows = stemwood::StemwoodWindowsOrReport(L"Parameter database inspector");
        if (windows == nullptr)
            return;
        m_inspectorDialog = windows->MakeInspectorDialog(*this);
        if (m_inspectorDialog)
            m_inspectorDialog->SetDatabaseFile(RawDatabaseSetting());
    }
    if (m_inspectorDialog)
        m_inspectorDialog->Show();
}

void CParameterDatabaseModuleBase::ShowExtError() {
    if (!m_extErrorDialog)
        if (stemwood::StemwoodWindows* windows = stemwood::StemwoodWindowsOrReport(L"External error settings"))
            m_extErrorDialog = windows->MakeExtErrorDialog(*this);
    if (!m_extErrorDialog)
        return;
    m_extErrorDialog->SetDatabaseFile(RawDatabaseSetting());
    m_extErrorDialog->Show();
}

CString CParameterDatabaseModuleBase::CacheFile(const CString& name) const {
    return stemwood::CacheFileName(m_cachePath, McOverridenPlatformName(), name);
}

bool CParameterDatabaseModuleBase::DatabaseFileSelected() {
    CloseDatabase();
    if (!m_databaseFile.IsEmpty())
        return true;
    AfxMessageBox(L"No parameter database file selected!", MB_ICONINFORMATION);
    OnPopupDialog();
    return false;
}

// ---- Commands ----

long CParameterDatabaseModuleBase::OnLookupCommand(unsigned long, void const*, wchar_t const* text, void const*) {
    return OnLookupCandidateDatabase(CString(text != nullptr ? text : L""), false) ? 1 : 0;
}

long CParameterDatabaseModuleBase::OnRecacheCommand(unsigned long number, void const*, wchar_t const*, void const*) {
    if (number == 1)
        RecacheAllTypes();
    else
        RecacheCurrentType();
    return 1;
}

long CParameterDatabaseModuleBase::OnProjectCommand(unsigned long number, void const* data, wchar_t const* text,
                                                    void const*) {
    if (m_databaseFile.IsEmpty() || text == nullptr)
        return 0;
    // The database file's place below the project folder, taken below the command's folder; a
    // file outside the project folder has no such place and is left alone.
    CString counterpart = m_databaseFile;
    if (!FileIO::makePathRelative(counterpart, CSeaBase::DefaultPath()) || !FileIO::makePathAbsolute(counterpart, text))
        return 0;
    if ((number & 8) != 0) {
        CopyOver(counterpart, m_databaseFile);
    } else if ((number & 4) != 0 && data != nullptr) {
        const auto* request = static_cast<ProjectBackupInfo const*>(data);
        if (FileIO::isContent(request->srcTopDir, m_databaseFile)) {
            FileIO::CreateFolder(FileIO::getFilePath(counterpart));
            CopyOver(m_databaseFile, counterpart);
        }
    }
    return 0;
}

// ---- The lookup ----

bool CParameterDatabaseModuleBase::OnLookupCandidateDatabase(const CString& type, bool recache) {
    const CString bench = McGetPlatformName();
    const bool useDatabase = DatabaseSide() && m_useDatabase;
    if (!useDatabase && recache)
        return false;
    const long lastDatabaseType = m_database.first;
    const long lastCacheType = m_cache.first;
    m_database = {-1, -1};
    m_cache = {-1, -1};

    bool databaseUsed = false;
    if (useDatabase) {
        databaseUsed = OpenDatabase();
        if (!databaseUsed) {
            Say(m_complainSilently ? PrWin::StyleLine : PrWin::StyleWarning,
                L"Unable to open database. Falling back to cache files\n");
        } else if (!type.IsEmpty()) {
            m_database = GetVersions(type);
            if (m_database.first < 0 || m_database.second < 0) {
                Say(PrWin::StyleWarning, L"Candidate not found\n");
                CloseDatabase();
                return false;
            }
        } else {
            // Without a type only the general version can be asked for; the general cache file
            // is then written with it, not with an unknown version.
            m_database.second = GetGeneralVersion();
            // The last type's candidate lake stays merged, and its versions with it.
            m_database.first = lastDatabaseType;
            m_cache.first = lastCacheType;
        }
    }

    const CString platformOverride = McOverridenPlatformName();
    const bool platformChanged = platformOverride != m_lastOverride;
    if (platformChanged) {
        m_lastOverride = platformOverride;
        m_lastType.Empty();
    }

    if (!recache && !(databaseUsed && type.IsEmpty() && !platformChanged))
        ReadCache(type, databaseUsed, platformChanged);

    if (databaseUsed && IsConnected()) {
        const bool success = RefreshCache(type, bench, recache);
        CloseDatabase();
        if (!success)
            return false;
    } else if ((!type.IsEmpty() && m_cache.first < 1) || m_cache.second < 1) {
        Say(PrWin::StyleWarning, L"Cache file empty\n");
        return false;
    }

    m_lastType = type;
    CLake& parameters = CParameterLake::Lake();
    parameters = m_generalLake;
    parameters.merge(m_candidateLake);
    if (!CheckTestBench(bench))
        return false;

    const long general = std::max(m_database.second, m_cache.second);
    const long typeVersion = std::max(m_database.first, m_cache.first);
    if (CResourceSea* messages = CSeaBase::MessagesSea()) {
        long value = general;
        messages->LookupInt(lookup::write, L"GeneralDbVersion", value);
        value = typeVersion;
        messages->LookupInt(lookup::write, L"CandidateDbVersion", value);
    }
    CString line;
    line.Format(L"General version is %ld, Candidate version is %ld\n", general, typeVersion);
    Say(PrWin::StyleLine, line);
    return true;
}

void CParameterDatabaseModuleBase::ReadCache(const CString& type, bool databaseUsed, bool platformChanged) {
    if (type.IsEmpty() || (databaseUsed && type == m_lastType)) {
        m_cache.first = static_cast<long>(m_candidateLake[L"CandidateDbVersion"]);
    } else {
        m_candidateLake.clear();
        m_lastType.Empty();
        const CString path = CacheFile(type);
        // A missing file is an empty cache; only a file that is there and cannot be read is a fault.
        if (FileIO::FileExists(path) && !m_candidateLake.read(path))
            Say(PrWin::StyleAlarm, L"Unable to read cache file '" + path + L"'\n");
        if (m_candidateLake.empty()) {
            Say(PrWin::StyleLine, L"Current candidate cache file '" + path + L"' not found or empty!\n");
        } else {
            Say(PrWin::StyleLine, L"Current candidate cache file '" + path + L"'\n");
            m_cache.first = static_cast<long>(m_candidateLake[L"CandidateDbVersion"]);
        }
    }
    if (!databaseUsed || m_generalLake.empty() || platformChanged) {
        m_generalLake.clear();
        const CString path = CacheFile(kGeneral);
        if (FileIO::FileExists(path) && !m_generalLake.read(path))
            Say(PrWin::StyleAlarm, L"Unable to read cache file '" + path + L"'\n");
        if (m_generalLake.empty()) {
            CString line;
            line.Format(L"General cache file not found or empty!: %s\n", path.GetString());
            Say(PrWin::StyleLine, line);
        }
    }
    m_cache.second = static_cast<long>(m_generalLake[L"GeneralDbVersion"]);
}

bool CParameterDatabaseModuleBase::RefreshCache(const CString& type, const CString& bench, bool recache) {
    bool success = true;
    if (!FileIO::FolderExists(m_cachePath))
        FileIO::CreateFolder(m_cachePath);
    const CString generalPath = CacheFile(kGeneral);
    if (type.IsEmpty() || m_cache.second != m_database.second || recache || !FileIO::FileExists(generalPath)) {
        success = ReadGeneral();
        if (success) {
            m_generalLake[L"GeneralDbVersion"] = static_cast<int>(m_database.second);
            if (m_database.second < 0 || !m_generalLake.write(generalPath))
                Say(PrWin::StyleLine, L"couldn't write general cache file\n");
        } else {
            Say(PrWin::StyleAlarm, L"Error reading database\n");
        }
    }
    const CString typePath = CacheFile(type);
    if (!type.IsEmpty() && (m_cache.first != m_database.first || recache || !FileIO::FileExists(typePath))) {
        const int result = ReadType(type, bench);
        if (result == 1) {
            success = false;
            Say(PrWin::StyleWarning, L"Candidate not found\n");
        } else if (result != 0) {
            success = false;
            Say(PrWin::StyleAlarm, L"Can not decode database\n");
        } else {
            m_candidateLake[L"CandidateDbVersion"] = static_cast<int>(m_database.first);
            if (!m_candidateLake.write(typePath))
                Say(PrWin::StyleLine, L"couldn't write candidate cache file\n");
        }
    }
    return success;
}

bool CParameterDatabaseModuleBase::CheckTestBench(const CString& bench) {
    CString wanted = bench;
    if (wanted.Find(L' ') >= 0)
        wanted = L"\"" + wanted + L"\"";
    if (CParameterLake::Lake()[L"<QTestBenches>"].find_value(wanted.GetString()) >= 0)
        return true;
    Say(PrWin::StyleAlarm, L"Test bench '" + bench + L"' not found in candidate sea\n");
    return false;
}

// ---- Re-caching ----

bool CParameterDatabaseModuleBase::RecacheCurrentType() {
    if (!DatabaseSide() || !m_useDatabase)
        return false;
    // Only the type's own file goes: the files of other types stay for lookups without database.
    if (!m_lastType.IsEmpty())
        FileIO::DeleteFiles(CacheFile(m_lastType));
    const bool done = OnLookupCandidateDatabase(m_lastType, true);
    if (done)
        AfxMessageBox(StemwoodLoadString(stemwood_text::Done), MB_ICONINFORMATION);
    return done;
}

bool CParameterDatabaseModuleBase::RecacheAllTypes() {
    if (!DatabaseSide() || !m_useDatabase)
        return false;
    FileIO::DeleteFiles(CacheFile(L"*"));
    bool success = OnLookupCandidateDatabase(CString(), false);
    CQtParamInstance instance;
    success = instance.ReadTablesFromCandidateLake() && success;
    const auto& types = instance.TypeNames();
    std::unique_ptr<stemwood::RecacheProgress> progress;
    if (stemwood::StemwoodWindows* windows = stemwood::GetStemwoodWindows())
        progress = windows->MakeProgress(static_cast<int>(types.size()));
    for (const auto& entry : types) {
        if (progress && progress->Cancelled())
            break;
        const CString name(entry.second.name);
        if (progress)
            progress->Step(L"Recaching... " + name);
        success = OnLookupCandidateDatabase(name, false) && success;
    }
    return success;
}

// ---- CParameterDataBaseInterfaceModule ----

CParameterDataBaseInterfaceModule::CParameterDataBaseInterfaceModule() = default;

CParameterDataBaseInterfaceModule::~CParameterDataBaseInterfaceModule() = default;

void CParameterDataBaseInterfaceModule::UseConnection(platform::db::Backend backend,
                                                      const std::wstring& connectionString) {
    m_backend = backend;
    m_connectionString = connectionString;
    m_server = true;
}

bool CParameterDataBaseInterfaceModule::OpenDatabase() {
    if (!DatabaseFileSelected())
        return false;
    const PrWin::Style style = ComplainSilently() ? PrWin::StyleLine : PrWin::StyleWarning;
    if (m_server)
        return m_database.OpenConnection(m_backend, m_connectionString, OpenExclusively(), style);
    return m_database.OpenFile(DatabaseFile(), OpenExclusively(), style);
}

CParameterDatabaseModuleBase::Versions CParameterDataBaseInterfaceModule::GetVersions(const CString& type) {
    return stemwood::ReadCachingVersions(m_database, type.GetString());
}

long CParameterDataBaseInterfaceModule::GetGeneralVersion() {
    platform::db::Statement rows;
    int32_t version = -1;
    if (!m_database.HasTable(L"CurrentVersion") ||
        !m_database.Connection().QueryBracketed(rows, L"SELECT [GeneralVersion] FROM [CurrentVersion]") ||
        rows.Fetch() != platform::db::FetchResult::Row || !rows.Cell(0).ToInt32(version))
        return -1;
    return version;
}

bool CParameterDataBaseInterfaceModule::ReadGeneral() { return stemwood::ReadGeneralData(m_database, GeneralLake()); }

int CParameterDataBaseInterfaceModule::ReadType(const CString& type, const CString& bench) {
    return stemwood::ReadTypeData(m_database, CandidateLake(), type.GetString(), bench.GetString());
}

// ---- CParameterDatabaseOleDbModule ----

CParameterDatabaseOleDbModule::CParameterDatabaseOleDbModule() = default;

CParameterDatabaseOleDbModule::~CParameterDatabaseOleDbModule() = default;
