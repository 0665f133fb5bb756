#pragma once
// The parameter-database modules: they answer "LookupCandidateDatabase" at every insert by
// bringing the general data and the data of the inserted type into the parameter lake, from the
// parameter database when its data versions differ from those of the cache files (lake files in
// the cache folder), else from the cache files; they check that the test bench is listed and
// publish the data versions in the messages sea. Beside it: re-caching of one or all types, and
// the copy of the database file on a project backup or restore.
//
// CParameterDataBaseInterfaceModule reads the parameter database (CParamDatabase);
// CParameterDatabaseOleDbModule serves every lookup from the cache files alone.
//
// Cache files: "<cache folder>[/<platform override>]/[_]<name>.sea"; the name of a type loses
// every character that a file name cannot hold and every "..", so that no type reaches a file
// outside the cache folder; a device name such as CON gets a leading "_".
//
// Threads: main thread only (commands come through the module's dispatcher).

#include "basic-modules/ParamDatabase.h"
#include "basic-modules/StemwoodWindows.h"

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/Lake.h"

#include "platform/core/CString.h"

#include <memory>
#include <string>
#include <utility>
#include "basic-modules/StemwoodEngineExport.h"

namespace stemwood {

// The cache file of a name ("*" for the mask of every cache file); creates the override's
// folder (one level) when it is missing.
STEMWOODENGINE_EXPORT CString CacheFileName(const CString& cachePath, const CString& platformOverride,
                                            const CString& name);
// A type or override name as a file name: characters a file name cannot hold replaced, every
// ".." broken up, never empty.
STEMWOODENGINE_EXPORT CString SafeCacheName(const CString& name);

}  // namespace stemwood

class STEMWOODENGINE_EXPORT CParameterDatabaseModuleBase : public CSpecialModeClient {
    DECLARE_DYNAMIC(CParameterDatabaseModuleBase)
public:
    // (type version, general version).
    using Versions = std::pair<long, long>;

    CParameterDatabaseModuleBase();
    ~CParameterDatabaseModuleBase() override;

    void Create(CString const& name, CModule* parent) override;
    long OnSpecialFileSave() override;
    long OnSpecialShutdown() override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;

    bool OnLookupCandidateDatabase(const CString& type, bool recache);
    bool RecacheCurrentType();
    bool RecacheAllTypes();

    // Settings, as the settings dialog edits them.
    const CString& DatabaseFile() const { return m_databaseFile; }
    void SetDatabaseFile(const CString& path) { m_databaseFile = path; }
    const CString& CachePath() const { return m_cachePath; }
    void SetCachePath(const CString& path) { m_cachePath = path; }
    bool UseDatabase() const { return m_useDatabase; }
    void SetUseDatabase(bool use) { m_useDatabase = use; }
    bool OpenExclusively() const { return m_openExclusively; }
    void SetOpenExclusively(bool exclusive) { m_openExclusively = exclusive; }
    bool ComplainSilently() const { return m_complainSilently; }
    void SetComplainSilently(bool silently) { m_complainSilently = silently; }

    const CString& LastType() const { return m_lastType; }
    CLake& GeneralLake() { return m_generalLake; }
    CLake& CandidateLake() { return m_candidateLake; }
    CString CacheFile(const CString& name) const;

protected:
    // Whether lookups read the database at all.
    virtual bool DatabaseSide() const { return false; }
    // The database-access operations of a module with a database side.
    virtual bool OpenDatabase() { return false; }
    virtual bool IsConnected() { return false; }
    virtual void CloseDatabase() {}
    virtual Versions GetVersions(const CString&) { return {-1, -1}; }
    // The general version alone, for a lookup without a type; -1 when unknown.
    virtual long GetGeneralVersion() { return -1; }
    virtual bool ReadGeneral() { return false; }
    virtual int ReadType(const CString&, const CString&) { return 2; }

    // The common part of opening: false (after asking for a file) when no file is set.
    bool DatabaseFileSelected();

private:
    long OnLookupCommand(unsigned long number, void const* data, wchar_t const* text, void const* reserved);
    long OnRecacheCommand(unsigned long number, void const* data, wchar_t const* text, void const* reserved);
    long OnProjectCommand(unsigned long number, void const* data, wchar_t const* text, void const* reserved);
    void ReadSettings();
    void WriteSettings();
    bool ReadUseDbValue(unsigned int index, bool fallback);
    void ReadCache(const CString& type, bool databaseUsed, bool platformChanged);
    bool RefreshCache(const CString& type, const CString& bench, bool recache);
    bool CheckTestBench(const CString& bench);
    void ShowInspector();
    void ShowExtError();

    CString m_lastType;
    CString m_lastOverride;
    CString m_databaseFile;
    CString m_cachePath;
    bool m_useDatabase = true;
    bool m_openExclusively = false;
    bool m_complainSilently = false;
    Versions m_database{-1, -1};
    Versions m_cache{-1, -1};
    CLake m_generalLake;
    CLake m_candidateLake;
    std::unique_ptr<stemwood::StemwoodDialog> m_settingsDialog;
    std::unique_ptr<stemwood::StemwoodDialog> m_inspectorDialog;
    std::unique_ptr<stemwood::StemwoodDialog> m_extErrorDialog;
};

// Reads the parameter database through CParamDatabase and its query lists.
class STEMWOODENGINE_EXPORT CParameterDataBaseInterfaceModule : public CParameterDatabaseModuleBase {
    DECLARE_DYNCREATE(CParameterDataBaseInterfaceModule)
public:
    CParameterDataBaseInterfaceModule();
    ~CParameterDataBaseInterfaceModule() override;

    // Tests reach a server database through this: lookups then use it in place of the file.
    void UseConnection(platform::db::Backend backend, const std::wstring& connectionString);

protected:
    bool DatabaseSide() const override { return true; }
    bool OpenDatabase() override;
    bool IsConnected() override { return m_database.IsOpen(); }
    void CloseDatabase() override { m_database.Close(); }
    Versions GetVersions(const CString& type) override;
    long GetGeneralVersion() override;
    bool ReadGeneral() override;
    int ReadType(const CString& type, const CString& bench) override;

private:
    stemwood::CParamDatabase m_database;
    platform::db::Backend m_backend = platform::db::Backend::Sqlite;
    std::wstring m_connectionString;
    bool m_server = false;
};

// Serves every lookup from the cache files (written by the database module or copied in).
class STEMWOODENGINE_EXPORT CParameterDatabaseOleDbModule : public CParameterDatabaseModuleBase {
    DECLARE_DYNCREATE(CParameterDatabaseOleDbModule)
public:
    CParameterDatabaseOleDbModule();
    ~CParameterDatabaseOleDbModule() override;
};
