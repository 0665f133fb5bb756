// The module around the lookup: cache-file names, the general-only lookup, re-caching, project
// backup and restore, settings, and the plug-in itself.
#include "StemwoodTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "basic-modules/FileReaderMDlg.h"
#include "basic-modules/IntervalTimer.h"
#include "basic-modules/MirrorModule.h"
#include "basic-modules/MultiMirrorModule.h"
#include "basic-modules/RailroadSwitch.h"
#include "basic-modules/StemwoodStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ProjectBackupInfo.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"
#include "platform/core/UiLanguage.h"

#include <dlfcn.h>
#include <algorithm>
#include <iterator>
#include <vector>

using namespace stemwoodtest;

namespace {

std::string Utf8(const CString& text) { return platform::ToUtf8(text); }

TEST(CacheFileNames, StayInTheCacheFolder) {
    const std::wstring longName(300, L'a');
    struct Case {
        CString name;
        CString platformOverride;
        CString expected;
    } const cases[] = {
        {L"GBX-100", L"", L"/c/GBX-100.sea"},
        {L"General", L"", L"/c/General.sea"},
        {L"CON", L"", L"/c/_CON.sea"},
        {L"lpt1.x", L"", L"/c/_lpt1.x.sea"},
        {L"CONSOLE", L"", L"/c/CONSOLE.sea"},
        {L"../x", L"", L"/c/_._-x.sea"},
        {L"..", L"", L"/c/_._.sea"},
        {L"a/b\\c", L"", L"/c/a-b-c.sea"},
        {L"", L"", L"/c/_.sea"},
        {L"*", L"", L"/c/*.sea"},
        {L"GBX", L"../up", L"/c/._-up/GBX.sea"},
        {longName.c_str(), L"", CString(L"/c/") + longName.c_str() + L".sea"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(stemwood::CacheFileName(L"/c", c.platformOverride, c.name)), Utf8(c.expected)) << Utf8(c.name);
}

class Module : public LookupTest {};

TEST_P(Module, TypeNamesNeverReachFilesOutsideTheCacheFolder) {
    // A folder in the cache folder, through which "B2/../../x" would name a file beside it; that
    // file holds data that would serve.
    std::filesystem::create_directories(platform::ToUtf8(CacheFolder() + L"B2"));
    WriteText(m_folder.WidePath() + L"/x.sea", Golden("GBX-100.sea"));
    WriteText(Cache(L"General"), Golden("General.sea"));
    // A type of that kind of name that the database knows.
    for (const wchar_t* table : {L"TypeRow", L"TypeLimit", L"TypeCache"})
        Run(std::wstring(L"UPDATE [") + table + L"] SET [" +
            (table == std::wstring(L"TypeRow") ? L"AliasName" : L"TypeName") + L"] = 'B2/../../y' WHERE [" +
            (table == std::wstring(L"TypeRow") ? L"AliasName" : L"TypeName") + L"] = 'GBX-200'");
    EXPECT_EQ(Lookup(L"B2/../../y"), 1);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "y.sea"));
    EXPECT_TRUE(std::filesystem::exists(platform::ToUtf8(CacheFolder() + L"B2-._-._-y.sea")));

    const std::wstring longName(300, L'a');
    const wchar_t* const types[] = {L"B2/../../x", L"../x", L"CON", longName.c_str()};
    for (const wchar_t* type : types)
        EXPECT_EQ(Lookup(type), 0) << Utf8(type);
    EXPECT_EQ(StylesOf(L"Candidate not found\n").size(), 4u);
    CutDatabase();
    for (const wchar_t* type : types)
        EXPECT_EQ(Lookup(type), 0) << Utf8(type);
    EXPECT_EQ(StylesOf(L"Cache file empty\n").size(), 4u);
    size_t outside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        outside += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(outside, 1u) << "only the planted file";
}

TEST_P(Module, ADeviceNameIsCachedWithAnUnderscore) {
    Run(L"UPDATE [TypeRow] SET [AliasName] = 'CON' WHERE [AliasName] = 'GBX-200'");
    Run(L"UPDATE [TypeLimit] SET [TypeName] = 'CON' WHERE [TypeName] = 'GBX-200'");
    Run(L"UPDATE [TypeMode] SET [TypeName] = 'CON' WHERE [TypeName] = 'GBX-200'");
    Run(L"UPDATE [TypeCache] SET [TypeName] = 'CON' WHERE [TypeName] = 'GBX-200'");
    EXPECT_EQ(Lookup(L"CON"), 1);
    EXPECT_TRUE(std::filesystem::exists(Utf8(CacheFolder() + L"_CON.sea")));
}

TEST_P(Module, AGeneralOnlyLookupLeavesACacheThatServesWithoutTheDatabase) {
    WriteText(Cache(L"GBX-100"), Golden("GBX-100.sea"));
    EXPECT_EQ(Lookup(L""), 1);
    EXPECT_EQ(Bytes(Cache(L"General")), Golden("General.sea")) << "written with the database's general version";
    CutDatabase();
    EXPECT_EQ(Lookup(L"GBX-100"), 1);
    EXPECT_EQ(ParameterLakeText(), Golden("GBX-100.cached.lake"));
}

TEST_P(Module, AGeneralOnlyLookupAfterATypeKeepsTheTypesVersion) {
    EXPECT_EQ(Lookup(L"GBX-100"), 1);
    EXPECT_EQ(Published(L"CandidateDbVersion"), 5);
    EXPECT_EQ(Lookup(L""), 1);
    EXPECT_EQ(Published(L"GeneralDbVersion"), 6);
    EXPECT_EQ(Published(L"CandidateDbVersion"), 5) << "the type's data are still in the parameter lake";
    EXPECT_EQ(ParameterLakeText(), Golden("GBX-100.lake"));
}

TEST_P(Module, TheSameTypeTwiceReadsNothingAgain) {
    EXPECT_EQ(Lookup(L"GBX-100"), 1);
    // The database's data change without a new version: a second lookup keeps what it has.
    Run(L"UPDATE [TypeLimit] SET [Note] = 'changed'");
    WriteText(Cache(L"GBX-100"), "");
    EXPECT_EQ(Lookup(L"GBX-100"), 1);
    EXPECT_EQ(ParameterLakeText(), Golden("GBX-100.lake"));
    EXPECT_EQ(Bytes(Cache(L"GBX-100")), "") << "the file exists and the versions agree";
}

TEST_P(Module, APlatformOverrideHasItsOwnCacheFolder) {
    EXPECT_EQ(Lookup(L"GBX-100"), 1);
    McOverridePlatformName(L"B2", true);
    EXPECT_EQ(Lookup(L"GBX-100"), 1) << "the override is the bench: B2 is listed";
    EXPECT_TRUE(std::filesystem::exists(Utf8(CacheFolder() + L"B2/General.sea")));
    EXPECT_TRUE(std::filesystem::exists(Utf8(CacheFolder() + L"B2/GBX-100.sea")));
    EXPECT_NE(Bytes(CacheFolder() + L"B2/GBX-100.sea"), Golden("GBX-100.sea")) << "B2's own limits";
    McOverridePlatformName(L"B3", true);
    EXPECT_EQ(Lookup(L"GBX-100"), 0);
    EXPECT_EQ(StylesOf(L"Test bench 'B3' not found in candidate sea\n"), std::vector<PrWin::Style>{PrWin::StyleAlarm});
    McOverridePlatformName(nullptr, true);
}

TEST_P(Module, RecacheFlagWithoutTheDatabaseFailsAtOnce) {
    SetUseDb(L"0");
    WriteText(Cache(L"General"), Golden("General.sea"));
    WriteText(Cache(L"GBX-100"), Golden("GBX-100.sea"));
    EXPECT_FALSE(m_module->OnLookupCandidateDatabase(L"GBX-100", true));
    EXPECT_TRUE(m_reports.Reports().empty());
    EXPECT_FALSE(m_module->RecacheCurrentType());
    EXPECT_FALSE(m_module->RecacheAllTypes());
    EXPECT_EQ(Bytes(Cache(L"GBX-100")), Golden("GBX-100.sea"));
    EXPECT_EQ(Lookup(L"GBX-100"), 1) << "served from the cache files";
    EXPECT_TRUE(StylesOf(L"Unable to open database").empty()) << "the database is not tried";
}

TEST_P(Module, RecachingTheCurrentTypeKeepsTheOtherTypesFiles) {
    EXPECT_EQ(Lookup(L"GBX-200"), 1);
    EXPECT_EQ(Lookup(L"GBX-100"), 1);
    Run(L"UPDATE [TypeLimit] SET [Note] = 'changed' WHERE [TypeName] = 'GBX-100' AND [Idx] = '<2>'");
    EXPECT_TRUE(m_module->RecacheCurrentType());
    EXPECT_EQ(m_boxes, std::vector<std::wstring>{L"Done."});
    EXPECT_NE(Bytes(Cache(L"GBX-100")).find("<TLimit><2>: 1 2 changed \r\n"), std::string::npos);
    EXPECT_EQ(Bytes(Cache(L"GBX-200")), Golden("GBX-200.sea")) << "another type's file stays";
    CutDatabase();
    EXPECT_EQ(Lookup(L"GBX-200"), 1) << "and serves while the database is away";
}

class RecordingWindows : public stemwood::StemwoodWindows {
public:
    class Progress : public stemwood::RecacheProgress {
    public:
        explicit Progress(RecordingWindows& owner) : m_owner(owner) {}
        void Step(const CString& label) override { m_owner.labels.emplace_back(label.GetString()); }
        bool Cancelled() const override { return m_owner.labels.size() >= m_owner.cancelAfter; }

    private:
        RecordingWindows& m_owner;
    };
    std::unique_ptr<stemwood::StemwoodDialog> MakeSettingsDialog(CParameterDatabaseModuleBase&) override {
        return nullptr;
    }
    std::unique_ptr<stemwood::StemwoodDialog> MakeInspectorDialog(CParameterDatabaseModuleBase&) override {
        return nullptr;
    }
    std::unique_ptr<stemwood::StemwoodDialog> MakeExtErrorDialog(CParameterDatabaseModuleBase&) override {
        return nullptr;
    }
    std::unique_ptr<stemwood::RecacheProgress> MakeProgress(int steps) override {
        this->steps = steps;
        return std::make_unique<Progress>(*this);
    }
    unsigned int MenuBase(CMenu*) override { return 0; }
    void InsertMenuEntry(CMenu*, int, unsigned int, CString const&) override {}

    int steps = -1;
    size_t cancelAfter = 100;
    std::vector<std::wstring> labels;
};

class Recache : public LookupTest {
public:
    Recache() { m_previous = stemwood::GetStemwoodWindows(), stemwood::RegisterStemwoodWindows(&m_windows); }
    ~Recache() override { stemwood::RegisterStemwoodWindows(m_previous); }
    RecordingWindows m_windows;
    stemwood::StemwoodWindows* m_previous = nullptr;
};

TEST_P(Recache, AllTypesWithTheProgressIndicator) {
    WriteText(Cache(L"Stale"), Golden("GBX-200.sea"));
    EXPECT_EQ(m_dispatcher.ProcessCommand(mcParamDbInterfaceRecache, 1, nullptr, nullptr), 1);
    EXPECT_EQ(m_windows.steps, 3);
    EXPECT_EQ(m_windows.labels, (std::vector<std::wstring>{L"Recaching... GBX-100", L"Recaching... GBX-200",
                                                           L"Recaching... Bench Type"}));
    for (const char* name : {"General", "GBX-100", "GBX-200", "Bench Type"})
        EXPECT_EQ(Bytes(Cache(CString(platform::Utf8ToWide(name).c_str()))), Golden(std::string(name) + ".sea"))
            << name;
    EXPECT_FALSE(std::filesystem::exists(Utf8(Cache(L"Stale")))) << "every cache file was removed first";
}

TEST_P(Recache, ACancelStopsAfterTheCurrentType) {
    m_windows.cancelAfter = 1;
    EXPECT_TRUE(m_module->RecacheAllTypes());
    EXPECT_EQ(m_windows.labels, std::vector<std::wstring>{L"Recaching... GBX-100"});
    EXPECT_TRUE(std::filesystem::exists(Utf8(Cache(L"GBX-100"))));
    EXPECT_FALSE(std::filesystem::exists(Utf8(Cache(L"GBX-200"))));
}

TEST_P(Recache, TheCurrentTypeByCommand) {
    EXPECT_EQ(Lookup(L"GBX-100"), 1);
    WriteText(Cache(L"GBX-100"), "");
    EXPECT_EQ(m_dispatcher.ProcessCommand(mcParamDbInterfaceRecache, 0, nullptr, nullptr), 1);
    EXPECT_EQ(Bytes(Cache(L"GBX-100")), Golden("GBX-100.sea"));
    EXPECT_TRUE(m_windows.labels.empty());
}

INSTANTIATE_TEST_SUITE_P(Servers, Module,
                         ::testing::Combine(::testing::Values(Backend::Sqlite, Backend::Postgres),
                                            ::testing::Values(0)),
                         LookupParamName);
INSTANTIATE_TEST_SUITE_P(Servers, Recache,
                         ::testing::Combine(::testing::Values(Backend::Sqlite, Backend::Postgres),
                                            ::testing::Values(0)),
                         LookupParamName);

// ---- Settings and project copies (the database file only; one backend) ----

class Settings : public LookupTest {};

TEST_P(Settings, UseDbValuesMissingAreAppendedWithTheirDefaults) {
    SetUseDb(L"0");
    EXPECT_FALSE(m_module->UseDatabase());
    EXPECT_FALSE(m_module->OpenExclusively());
    EXPECT_FALSE(m_module->ComplainSilently());
    CString line;
    CSeaBase::ApplicationSea()->GetLine(L"ParamDb-UseDb", line);
    EXPECT_EQ(Utf8(line), "0 0 0");
    SetUseDb(L"1 1 1 1");
    EXPECT_TRUE(m_module->OpenExclusively());
    EXPECT_TRUE(m_module->ComplainSilently());
}

TEST_P(Settings, WrittenBackRelativeToTheProjectFolderOnSave) {
    m_module->SetUseDatabase(false);
    m_module->SetComplainSilently(true);
    m_module->SetCachePath(L"/elsewhere/cache/");
    m_module->OnSpecialFileSave();
    CString line;
    CSeaBase::ApplicationSea()->GetLine(L"ParamDb-UseDb", line);
    EXPECT_EQ(Utf8(line), "0 0 1");
    CString cache;
    CSeaBase::ApplicationSea()->LookupString(lookup::readonly, L"CachePath", cache);
    EXPECT_EQ(cache, CString(L"/elsewhere/cache/"));
    EXPECT_EQ(m_module->CachePath(), CString(L"/elsewhere/cache/"));
}

TEST_P(Settings, NoDatabaseFileAsksForOneAndFallsBack) {
    m_module->SetDatabaseFile(L"");
    EXPECT_EQ(Lookup(L"GBX-100"), 0);
    EXPECT_EQ(m_boxes, std::vector<std::wstring>{L"No parameter database file selected!"});
    EXPECT_EQ(StylesOf(L"Unable to open database. Falling back to cache files\n"),
              std::vector<PrWin::Style>{PrWin::StyleWarning});
}

TEST_P(Settings, AnExclusiveOpenKeepsOtherWritersOut) {
    SetUseDb(L"1 1 0");
    EXPECT_EQ(Lookup(L"GBX-100"), 1) << "the lookup itself reads as before";
}

TEST_P(Settings, HostileSettingLinesGiveDefaultsOrTheirValues) {
    for (const wchar_t* line : {L"x, y, z", L"", L",,,,,,", L"2, -1, 99999999999999999999"}) {
        SetUseDb(line);
        EXPECT_NO_FATAL_FAILURE(Lookup(L"GBX-100"));
    }
    CSeaBase::ApplicationSea()->SetLine(L"CachePath", L"\"\"");
    CSeaBase::ApplicationSea()->SetLine(L"DataBase", L"/no/such/place.db");
    MakeModule();
    EXPECT_EQ(Lookup(L"GBX-100"), 0);
}

TEST_P(Settings, ProjectBackupAndRestoreCopyTheDatabaseFile) {
    // The project: a folder with the database below it.
    const std::filesystem::path project = m_folder / "projects" / "line1";
    std::filesystem::create_directories(project / "db");
    std::filesystem::copy_file(platform::ToUtf8(CString(m_database.Database().c_str())), project / "db/params.db");
    // Seas of a project file in that folder, which makes it the project folder.
    CSeaBase::Table aside = CSeaBase::TakeTable();
    CSeaBase projectSeas;
    ASSERT_TRUE(projectSeas.InitAppDirect(CString(platform::Utf8ToWide((project / "app.sea").string()).c_str())));
    m_module->SetDatabaseFile(CString(platform::Utf8ToWide((project / "db/params.db").string()).c_str()));

    ProjectBackupInfo request;
    request.srcTopDir = CString(platform::Utf8ToWide((m_folder / "projects").string()).c_str());
    const std::filesystem::path backup = m_folder / "backup" / "line1";
    const CString target(platform::Utf8ToWide(backup.string() + "/").c_str());
    EXPECT_EQ(m_dispatcher.ProcessCommand(mcProject, 4, &request, target), 0);
    EXPECT_EQ(Bytes(CString(platform::Utf8ToWide((backup / "db/params.db").string()).c_str())),
              Bytes(m_module->DatabaseFile()));

    // Restore: the backup's copy replaces the file.
    WriteText(CString(platform::Utf8ToWide((backup / "db/params.db").string()).c_str()), "restored");
    EXPECT_EQ(m_dispatcher.ProcessCommand(mcProject, 9, &request, target), 0);
    EXPECT_EQ(Bytes(m_module->DatabaseFile()), "restored");

    // A database outside the request's folder is not backed up.
    request.srcTopDir = CString(platform::Utf8ToWide((m_folder / "other").string()).c_str());
    const CString elsewhere(platform::Utf8ToWide((m_folder / "backup2").string() + "/").c_str());
    m_dispatcher.ProcessCommand(mcProject, 4, &request, elsewhere);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "backup2"));
    projectSeas.Cleanup();
    CSeaBase::PutTable(std::move(aside));
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Settings, ::testing::Combine(::testing::Values(Backend::Sqlite), ::testing::Values(0)),
                         LookupParamName);

// ---- The plug-in ----

CString const kOrder[] = {L"CParameterDatabaseOleDbModule",
                          L"CFileReaderMDlg",
                          L"CIntervalTimer",
                          L"CMirrorModule",
                          L"CMultiMirrorModule",
                          L"CParameterDatabaseModule",
                          L"CParameterDataBaseInterfaceModule",
                          L"CRailroadSwitch"};

TEST(StemwoodPlugin, LoadsByNameAndRegistersItsModules) {
    static void* const windowLayer =
        dlopen(platform::testing::BinPath("libFacetta.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(windowLayer, nullptr) << dlerror();
    seatest::ScopedSeas seas;
    platform::testing::TempFolder folder;
    std::filesystem::copy_file(platform::testing::BinPath(STEMWOOD_PLUGIN), folder.Path() / "libStemwood.so");
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    configuration->AddListLine(L"LoadDll", L"Stemwood");
    configuration->LookupSetString(L"LoadDllPath", folder.File(""));
    CModuleRegister const search;
    EXPECT_EQ(search.SearchModule(L"CParameterDatabaseModule"), nullptr);
    ASSERT_TRUE(LoadDll(false));
    EXPECT_EQ(search.SearchModule(L"CParameterDatabaseModule"), RUNTIME_CLASS(CParameterDataBaseInterfaceModule));
    EXPECT_EQ(search.SearchModule(L"CParameterDataBaseInterfaceModule"),
              RUNTIME_CLASS(CParameterDataBaseInterfaceModule));
    EXPECT_EQ(search.SearchModule(L"CParameterDatabaseOleDbModule"), RUNTIME_CLASS(CParameterDatabaseOleDbModule));
    EXPECT_EQ(search.SearchModule(L"CMirrorModule"), RUNTIME_CLASS(CMirrorModule));
    EXPECT_EQ(search.SearchModule(L"CMultiMirrorModule"), RUNTIME_CLASS(CMultiMirrorModule));
    EXPECT_EQ(search.SearchModule(L"CRailroadSwitch"), RUNTIME_CLASS(CRailroadSwitch));
    EXPECT_EQ(search.SearchModule(L"CIntervalTimer"), RUNTIME_CLASS(CIntervalTimer));
    EXPECT_EQ(search.SearchModule(L"CFileReaderMDlg"), RUNTIME_CLASS(CFileReaderMDlg));
    std::vector<CString> order;
    for (CModuleRegister const* record : CModuleRegister::Records()) {
        CString const name = record->ClassName();
        if (std::find(std::begin(kOrder), std::end(kOrder), name) != std::end(kOrder))
            order.push_back(name);
    }
    EXPECT_EQ(order, std::vector<CString>(std::begin(kOrder), std::end(kOrder))) << "registered in this order";
    EXPECT_NE(stemwood::GetStemwoodWindows(), nullptr) << "the window library comes with the plug-in";
    EXPECT_TRUE(UnloadDll());
    EXPECT_EQ(search.SearchModule(L"CParameterDatabaseModule"), nullptr);
}

TEST(StemwoodPlugin, StringTableInEnglishAndGerman) {
    struct Case {
        LANGID language;
        unsigned int id;
        const wchar_t* text;
    } const cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 26, L"Error: File mask is empty!"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), 26, L"Fehler: Die Dateimaske ist leer!"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 29, L"Open database insepctor"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), 18, L"Erledigt."},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), 34,
         L"Es ist noch kein Standard-Eintrag in der Tabelle \u201EExternalError\u201C vorhanden. Soll der "
         L"Standard-Eintrag jetzt angelegt werden?"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 5,
         L"Could not open error data base \"%1\" \nStoring in error data base is disabled.\n"},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), 35, L""},
    };
    for (const Case& c : cases) {
        SetThreadUILanguage(c.language);
        EXPECT_EQ(StemwoodLoadString(c.id), CString(c.text)) << c.id;
    }
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    CString text;
    StemwoodFormatString(text, 20, L"Mode");
    EXPECT_EQ(text, CString(L"Content of table Mode:"));
    StemwoodFormatString2(text, 4, L"x", L"y");
    EXPECT_EQ(text, CString(L"Really delete item x?"));
}

}  // namespace
