#include "Bellcove/SeaBase.h"
#include "platform/core/MessageBox.h"

#include "Bellcove/RegistryKey.h"
#include "SeaTestSupport.h"
#include "file-services/FileOperations.h"
#include "platform/core/Errors.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using seatest::ReadBytes;
using seatest::SeaLines;
using seatest::SeaText;
using seatest::WriteBytes;

// A sea table for one test, with its own registry store; cleaned up at the end.
class SeaBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SONVARA_REGISTRY_DIR", (folder.Path() / "registry").string().c_str(), 1);
        CSeaBase::SetApplicationRegistryKey(L"Software\\BellcoveTests");
        CSeaBase::SetLocalsRegistryKey(L"");
        CSeaBase::SetSyncLocals(false);
        CSeaBase::SetGlobalWriteProtectionStatus(1);
    }
    void TearDown() override {
        seas.Cleanup();
        CSeaBase::SetLocalsRegistryKey(L"");
        unsetenv("SONVARA_REGISTRY_DIR");
    }

    CString Write(const std::string& relative, const std::vector<std::string>& lines) {
        const std::filesystem::path path = folder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        const CString file = platform::FromNativePath(path.string());
        WriteBytes(file, SeaText(lines));
        return file;
    }
    CString Folder(const std::string& relative) const {
        return platform::FromNativePath((folder.Path() / relative).string()) + L"/";
    }
    // Added separators are backslashes; the file system takes both.
    static CString Slashes(CString path) {
        path.Replace(L'\\', L'/');
        return path;
    }
    static CString Value(CResourceSea* sea, const wchar_t* name, unsigned int index = 0) {
        CResourceEntry* entry = sea != nullptr ? sea->FindEntry(name) : nullptr;
        return entry != nullptr ? entry->GetString(index) : CString(L"<missing>");
    }

    seatest::TempFolder folder;
    seatest::ReportRecorder reports;
    CSeaBase seas;
};

TEST_F(SeaBaseTest, InitBuildsTheStandardSeasFromTheBaseFile) {
    const CString base = Write("Bench/Line3/Seas/project.bse", {"ConfigurationFile: config.sea"});
    Write("Bench/Line3/Seas/Application.sea", {"A: 1", "PreferenceFile: prefs.sea"});
    Write("Bench/Line3/Seas/config.sea", {"LoadDllPath: plugins"});
    ASSERT_TRUE(seas.Init(base));
    EXPECT_EQ(CSeaBase::DefaultPath(), Folder("Bench/Line3/Seas"));
    EXPECT_EQ(CSeaBase::ProjectName(), L"Line3");
    EXPECT_EQ(Value(CSeaBase::ApplicationSea(), L"A"), L"1");
    EXPECT_EQ(CSeaBase::ApplicationSea()->Filename(), Folder("Bench/Line3/Seas") + L"Application.sea");
    EXPECT_EQ(Value(CSeaBase::ConfigurationSea(), L"LoadDllPath"), L"plugins");
    EXPECT_EQ(CSeaBase::PreferenceSea()->Filename(), Folder("Bench/Line3/Seas") + L"prefs.sea");
    EXPECT_FALSE(CSeaBase::MessagesSea()->IsFilebased());
    EXPECT_FALSE(CSeaBase::StatusSea()->IsFilebased());
    EXPECT_EQ(CSeaBase::SeaIndex(L"Preference"), 1);
    EXPECT_EQ(CSeaBase::SeaIndex(L"preference"), CSeaBase::kNoSea);
    EXPECT_STREQ(CSeaBase::SeaName(CSeaBase::SlotStatus), L"Status");
    EXPECT_FALSE(CSeaBase::InMemoryOnly());
    EXPECT_FALSE(seas.Init(base)) << "a second initialisation is refused";

    seas.Cleanup();
    EXPECT_EQ(CSeaBase::ApplicationSea(), nullptr);
    EXPECT_TRUE(CSeaBase::DefaultPath().IsEmpty());
}

TEST_F(SeaBaseTest, SettingsOfTheBaseFileChooseFilesFoldersAndName) {
    const CString base =
        Write("p/project.bse",
              {"DefaultSeaPath: " + folder.Path().string() + "/seas", "ApplicationFile: app.sea",
               "ApplicationPath: " + folder.Path().string() + "/apps", "ProjectName: Named", "ConfigFile: memory.sea"});
    Write("apps/app.sea", {"X: 2"});
    Write("seas/memory.sea", {"M: 3"});
    ASSERT_TRUE(seas.Init(base));
    EXPECT_EQ(Slashes(CSeaBase::DefaultPath()), Folder("seas"));
    EXPECT_EQ(Value(CSeaBase::ApplicationSea(), L"X"), L"2");
    EXPECT_EQ(CSeaBase::ProjectName(), L"Named");
    EXPECT_EQ(Value(CSeaBase::ConfigurationSea(), L"M"), L"3");
    EXPECT_EQ(Slashes(seas.SeaFileName(CSeaBase::SlotApplication)), Folder("apps") + L"app.sea");
}

TEST_F(SeaBaseTest, MissingApplicationOrConfigurationFileStopsTheStartAndIsNamed) {
    struct Case {
        const char* name;
        std::vector<std::string> base;
        const char* missing;
        const wchar_t* report;
    };
    const Case cases[] = {
        {"application",
         {"; bench", "ApplicationFile: Missing.sea", "ConfigurationFile: config.sea"},
         "Missing.sea",
         L"line 2: ApplicationFile \"Missing.sea\": the file "},
        {"configuration cut",
         {"ApplicationFile: app.sea", "", "  ConfigurationFile: DemoConf"},
         "DemoConf",
         L"line 3: ConfigurationFile \"DemoConf\": the file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = std::string(c.name[0] == 'a' ? "a" : "c") + "/";
        const CString base = Write(dir + "project.bse", c.base);
        Write(dir + "app.sea", {"A: 1"});
        Write(dir + "config.sea", {"C: 1"});
        platform::SetMessageBoxHook([](const CString&, const CString&, UINT) { return IDOK; });
        EXPECT_FALSE(seas.Init(base));
        platform::SetMessageBoxHook(nullptr);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / dir / c.missing)) << "not created";
        EXPECT_EQ(CSeaBase::ApplicationSea(), nullptr);
        const auto named = reports.Containing(c.report);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].text.find(base.GetString()), 0u);
        EXPECT_NE(named[0].text.find(L"does not exist"), std::wstring::npos);
    }
}

TEST_F(SeaBaseTest, NilApplicationFileMeansMemoryOnly) {
    ASSERT_TRUE(seas.Init(Write("b/project.bse", {"ApplicationFile: $Nil"})));
    EXPECT_TRUE(CSeaBase::InMemoryOnly());
    EXPECT_FALSE(seas.InitStatusSea(nullptr));
    EXPECT_FALSE(CSeaBase::SetGlobalWriteProtectionStatus(2));
}

TEST_F(SeaBaseTest, MissingBaseFileIsCreatedEmptyAndInitGoesOn) {
    EXPECT_FALSE(CSeaBase::CheckBaseSea(folder.File("none.bse")));
    ASSERT_TRUE(seas.Init(folder.File("none.bse")));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "none.bse"));
    EXPECT_EQ(CSeaBase::BaseFileName(), folder.File("none.bse"));
    ASSERT_NE(CSeaBase::ApplicationSea(), nullptr);
    // The empty base gives every sea its default file beside it.
    EXPECT_EQ(Slashes(CSeaBase::ApplicationSea()->Filename()), Slashes(folder.File("Application.sea")));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "Application.sea"));
    EXPECT_NE(CSeaBase::PreferenceSea(), nullptr);
    EXPECT_EQ(Slashes(CSeaBase::DefaultPath()), Slashes(folder.File("")));
}

TEST_F(SeaBaseTest, BaseFileThatCannotBeReadOrCreatedFailsAndLeavesTheTableEmpty) {
    std::filesystem::create_directories(folder.Path() / "a-folder.bse");
    for (const char* name : {"missing-folder/project.bse", "a-folder.bse"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(seas.Init(folder.File(name)));
        EXPECT_EQ(CSeaBase::ApplicationSea(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing-folder"));
    }
}

TEST_F(SeaBaseTest, CheckBaseSeaWantsAnApplicationFile) {
    EXPECT_FALSE(CSeaBase::CheckBaseSea(Write("plain.bse", {"Other: 1"})));
    EXPECT_TRUE(CSeaBase::CheckBaseSea(Write("good.bse", {"ApplicationFile: a.sea"})));
}

TEST_F(SeaBaseTest, RelativeBaseFileUsesTheCurrentFolder) {
    Write("rel/project.bse", {"ProjectName: R"});
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path() / "rel");
    const bool ok = seas.Init(L"project.bse");
    const CString defaultPath = CSeaBase::DefaultPath();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Slashes(defaultPath),
              platform::FromNativePath(std::filesystem::canonical(folder.Path() / "rel").string()) + L"/");
}

TEST_F(SeaBaseTest, NamedSeasAreCreatedOnceAndFoundByExactName) {
    ASSERT_TRUE(seas.InitMemoryOnly());
    EXPECT_EQ(CSeaBase::ProjectName(), L"Default");
    CResourceSea* first = seas.CreateNewSea(L"Dictionary", nullptr, nullptr, false);
    EXPECT_EQ(seas.CreateNewSea(L"Dictionary", nullptr, nullptr, true), first);
    CResourceSea* other = seas.GetOrCreateSea(L"dictionary", nullptr, nullptr, false);
    EXPECT_NE(other, first);
    EXPECT_EQ(CSeaBase::SeaIndex(L"Dictionary"), 5);

    Write("named/ParIoConf.sea", {"Io: 1"});
    CResourceSea* fromFile = seas.CreateNewSea(L"ParIo", L"ParIoConf.sea", Folder("named"), false);
    EXPECT_EQ(Value(fromFile, L"Io"), L"1");
    try {
        seas.CreateNewSea(L"Broken", L"x.sea", Folder("no/such"), false);
        FAIL() << "no exception";
    } catch (const CResourceSeaException& e) {
        EXPECT_EQ(e.Code(), 0u);
        EXPECT_NE(CString(e.Text()).Find(L"CSeaBase::CreateNewSea() failed for sea 'Broken', file "), -1);
    }
    EXPECT_EQ(CSeaBase::SeaIndex(L"Broken"), CSeaBase::kNoSea);
}

TEST_F(SeaBaseTest, ReadOnlyBaseFileIsWriteProtected) {
    const CString base = Write("ro/project.bse", {"ApplicationFile: app.sea"});
    Write("ro/app.sea", {"A: 1"});
    ASSERT_TRUE(SetFileAttributesW(base, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(seas.Init(base));
    EXPECT_EQ(CSeaBase::GlobalWriteProtectionStatus(), 2);
    EXPECT_TRUE(CSeaBase::CheckBaseSeaWriteProtection());
    EXPECT_TRUE(CSeaBase::SetGlobalWriteProtectionStatus(0));
    EXPECT_FALSE(FileIO::GetFileReadOnly(base));
    EXPECT_FALSE(CSeaBase::CheckBaseSeaWriteProtection());
    EXPECT_TRUE(CSeaBase::SetGlobalWriteProtectionStatus(3));
    EXPECT_TRUE(FileIO::GetFileReadOnly(base));
}

TEST_F(SeaBaseTest, LocalsFromTheRegistryOverrideApplicationSettings) {
    {
        CRegistryKey key;
        ASSERT_TRUE(key.Create(L"Software\\BellcoveTests\\Bench3"));
        ASSERT_TRUE(key.SetStringValue(L"local", L"A"));
        ASSERT_TRUE(key.SetStringValue(L"{\n\tx 1\n\ty 2\n} \t;-- Channels", L"Channels"));
        ASSERT_TRUE(key.SetStringValue(L"$$<<<<<$$", L"Skipped"));
        HKEY raw = nullptr;
        ASSERT_EQ(RegOpenKeyW(HKEY_CURRENT_USER, L"Software\\BellcoveTests\\Bench3", &raw), ERROR_SUCCESS);
        const wchar_t multi[] = L"{\0a\0b c\0}\0";
        ASSERT_EQ(RegSetValueExW(raw, L"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof(multi)),
                  ERROR_SUCCESS);
        RegCloseKey(raw);
    }
    const CString base = Write("loc/project.bse", {"LocalsRegKey: Bench3"});
    Write("loc/Application.sea", {"A: app", "B: app"});
    ASSERT_TRUE(seas.Init(base));
    CResourceSea* app = CSeaBase::ApplicationSea();
    EXPECT_EQ(Value(app, L"A"), L"local");
    EXPECT_EQ(Value(app, L"B"), L"app");
    EXPECT_EQ(app->FindEntry(L"Skipped"), nullptr);
    CResourceList channels(app, L"Channels");
    EXPECT_EQ(channels.NrElements(), 2u);
    EXPECT_EQ(channels.GetLineByIndex(1)->GetString(1), L"2");
    CResourceList multi(app, L"Multi");
    EXPECT_EQ(multi.NrElements(), 2u);
    EXPECT_EQ(multi.GetLineByIndex(1)->GetString(1), L"c");

    // Written back: the application's values of the locals' entries.
    app->FindEntry(L"A")->SetText(L"changed", 0);
    seas.SynchronizeLocals(true);
    CRegistryKey key;
    ASSERT_TRUE(key.Open(L"Software\\BellcoveTests\\Bench3"));
    CString stored;
    ASSERT_TRUE(key.GetStringValue(stored, L"A"));
    EXPECT_EQ(stored, L"changed");
    ASSERT_TRUE(key.GetStringValue(stored, L"Channels"));
    EXPECT_EQ(stored.Left(2), L"{\n");
}

TEST_F(SeaBaseTest, LocalsFileIsMergedAndWrittenBackWhenAsked) {
    const CString base = Write("lf/project.bse", {"LocalsFile: local/Locals.sea 1"});
    Write("lf/Application.sea", {"A: app", "ProjectName: FromApp"});
    const CString localsFile = Write("lf/local/Locals.sea", {"A: local", "ProjectName: FromLocals"});
    ASSERT_TRUE(seas.Init(base));
    EXPECT_EQ(Value(CSeaBase::ApplicationSea(), L"A"), L"local");
    EXPECT_EQ(CSeaBase::DefaultLocalsPath(), Folder("lf/local"));
    EXPECT_TRUE(CSeaBase::GetSyncLocals());
    EXPECT_EQ(CSeaBase::ProjectName(), L"FromLocals");
    CSeaBase::ApplicationSea()->FindEntry(L"A")->SetText(L"new", 0);
    seas.Cleanup();
    EXPECT_EQ(SeaLines(ReadBytes(localsFile))[0], "A:\tnew ");
}

TEST_F(SeaBaseTest, StatusSeaGetsItsFileBesideTheLocals) {
    ASSERT_TRUE(seas.Init(Write("st/project.bse", {})));
    ASSERT_TRUE(seas.InitStatusSea(nullptr));
    EXPECT_EQ(CSeaBase::StatusSea()->Filename(), Folder("st") + L"Status.sea");
    CSeaBase::StatusSea()->LookupSetInt(L"Runs", 4);
    CSeaBase::UpdateStatusSea(lookup::write);
    EXPECT_EQ(SeaLines(ReadBytes(Folder("st") + L"Status.sea")), std::vector<std::string>{"Runs:\t4 "});
}

TEST_F(SeaBaseTest, FileNamesOfTheApplicationSeaAreReadAndWritten) {
    ASSERT_TRUE(seas.Init(Write("fn/project.bse", {})));
    wchar_t buffer[MAX_PATH] = L"C:\\Data\\limits.db";
    EXPECT_TRUE(seas.LookupFilename(lookup::read, L"Limits", nullptr, buffer));
    CResourceSea* app = CSeaBase::ApplicationSea();
    EXPECT_EQ(Value(app, L"LimitsFile"), L"limits.db");
    EXPECT_EQ(Value(app, L"LimitsPath"), L"C:\\Data\\");
    wchar_t read[MAX_PATH] = {};
    EXPECT_TRUE(seas.ReadFilename(L"Limits", nullptr, read));
    EXPECT_STREQ(read, L"C:\\Data\\limits.db");
    EXPECT_FALSE(seas.LookupFilename(lookup::readonly, L"Other", nullptr, read));

    wchar_t plain[MAX_PATH] = L"only.db";
    EXPECT_TRUE(seas.LookupFilename(lookup::write, L"Plain", nullptr, plain));
    EXPECT_EQ(app->FindEntry(L"PlainPath"), nullptr);
    EXPECT_TRUE(seas.ReadFilename(L"Plain", nullptr, read));
    EXPECT_EQ(CString(read), Folder("fn") + L"only.db");
}

TEST_F(SeaBaseTest, ApplicationFileDirectHoldsThePreferenceSection) {
    const CString file = Write("direct/Bench7/app.sea", {"A: 1", "::::: Preference", "P: 2"});
    ASSERT_TRUE(seas.InitAppDirect(file));
    EXPECT_EQ(Value(CSeaBase::ApplicationSea(), L"A"), L"1");
    EXPECT_EQ(CSeaBase::ApplicationSea()->FindEntry(L"P"), nullptr);
    EXPECT_EQ(Value(CSeaBase::PreferenceSea(), L"P"), L"2");
    EXPECT_EQ(CSeaBase::ProjectName(), L"Bench7");

    CSeaBase::PreferenceSea()->FindEntry(L"P")->SetInt(3, 0);
    CSeaBase::ApplicationSea()->FindEntry(L"A")->SetInt(4, 0);
    const CString copy = Folder("direct/Bench7") + L"copy.sea";
    EXPECT_TRUE(seas.SaveApplicationAs(copy, nullptr, false));
    EXPECT_EQ(SeaLines(ReadBytes(copy)), (std::vector<std::string>{"A:\t4 ", "::::: Preference", "P:\t3 "}));
}

// The program's own order at exit: the application sea is saved, the unchanged preference
// section beside it is not; the section stays in the file.
TEST_F(SeaBaseTest, SavingTheApplicationSeaKeepsThePreferenceSection) {
    const CString file = Write("direct/Bench7/app.sea", {"Gain: 1", "::::: Preference", "Pos: 7"});
    ASSERT_TRUE(seas.InitAppDirect(file));
    CSeaBase::ApplicationSea()->FindEntry(L"Gain")->SetInt(2, 0);
    ASSERT_TRUE(CSeaBase::ApplicationSea()->UpdateFile());
    EXPECT_EQ(SeaLines(ReadBytes(file)), (std::vector<std::string>{"Gain:\t2 ", "::::: Preference", "Pos: 7"}));

    CSeaBase::PreferenceSea()->FindEntry(L"Pos")->SetInt(8, 0);
    ASSERT_TRUE(CSeaBase::PreferenceSea()->UpdateFile());
    EXPECT_EQ(SeaLines(ReadBytes(file)), (std::vector<std::string>{"Gain:\t2 ", "::::: Preference", "Pos:\t8 "}));
}

TEST_F(SeaBaseTest, BackupAndRestoreCopyTheSeaFiles) {
    const CString base = Write("orig/project.bse", {"ConfigurationFile: cfg/config.sea"});
    Write("orig/Application.sea", {"A: 1"});
    Write("orig/cfg/config.sea", {"C: 1"});
    ASSERT_TRUE(seas.Init(base));
    const CString backup = Folder("backup");
    ASSERT_TRUE(seas.Backup(backup));
    EXPECT_EQ(SeaLines(ReadBytes(backup + L"cfg/config.sea")), std::vector<std::string>{"C: 1"});
    EXPECT_EQ(SeaLines(ReadBytes(backup + L"Application.sea")), std::vector<std::string>{"A: 1"});

    const CString restored = Folder("restored");
    ASSERT_TRUE(seas.Restore(backup + L"project.bse", restored));
    EXPECT_EQ(CSeaBase::DefaultPath(), restored);
    EXPECT_EQ(Value(CSeaBase::ConfigurationSea(), L"C"), L"1");
    EXPECT_EQ(CSeaBase::ConfigurationSea()->Filename(), restored + L"cfg/config.sea");
}

TEST_F(SeaBaseTest, BackupOverwritesOnlyAReadOnlyBaseFile) {
    const CString base = Write("orig/project.bse", {"ProjectName: Line3"});
    Write("orig/Application.sea", {"A: 1"});
    ASSERT_TRUE(seas.Init(base));
    const CString backup = Folder("backup");
    ASSERT_TRUE(seas.Backup(backup));
    ASSERT_TRUE(SetFileAttributesW(backup + L"project.bse", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesW(backup + L"Application.sea", FILE_ATTRIBUTE_READONLY));
    Write("orig/project.bse", {"ProjectName: Line4"});
    Write("orig/Application.sea", {"A: 2"});

    EXPECT_FALSE(seas.Backup(backup)) << "a read-only sea file in the way stops the backup";
    EXPECT_EQ(SeaLines(ReadBytes(backup + L"project.bse")), std::vector<std::string>{"ProjectName: Line4"});
    EXPECT_EQ(SeaLines(ReadBytes(backup + L"Application.sea")), std::vector<std::string>{"A: 1"});
    EXPECT_TRUE(FileIO::GetFileReadOnly(backup + L"Application.sea"));
}

TEST_F(SeaBaseTest, DumpListsTheSeaContent) {
    ASSERT_TRUE(seas.InitMemoryOnly());
    CSeaBase::MessagesSea()->SetLine(L"Type", L"GB7");
    EXPECT_TRUE(CSeaBase::PrWinDump(CSeaBase::SlotMessages));
    EXPECT_FALSE(CSeaBase::PrWinDump(50));
    const auto header = reports.Containing(L"==================== Content of sea `Messages': ====================\n");
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].style, PrWin::StyleLine);
    EXPECT_EQ(reports.Containing(L"Type:\tGB7").size(), 1u);
}

// ---- Registry key ----

TEST_F(SeaBaseTest, RegistryKeyFallbacksStoreTheCallersValue) {
    CRegistryKey key;
    EXPECT_FALSE(key.Open(L"Software\\BellcoveTests\\Key"));
    CString text(L"default text");
    EXPECT_FALSE(key.GetStringValueFallback(text, L"S")) << "no key open";
    EXPECT_TRUE(key.OpenFallback(L"Software\\BellcoveTests\\Key"));
    EXPECT_TRUE(key.GetStringValueFallback(text, L"S"));
    EXPECT_EQ(text, L"default text");
    EXPECT_TRUE(key.VerifyValue(L"S"));

    unsigned long number = 5;
    EXPECT_TRUE(key.GetIntValueFallback(number, L"N"));
    number = 9;
    EXPECT_TRUE(key.GetIntValueFallback(number, L"N"));
    EXPECT_EQ(number, 5ul);

    EXPECT_TRUE(key.SetStringValue(L"", L"Empty"));
    CString empty(L"x");
    EXPECT_TRUE(key.GetStringValue(empty, L"Empty"));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(key.GetStringValue(empty, L"Absent"));

    CRegistryKey moved(std::move(key));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    moved.Close();
    EXPECT_FALSE(moved.VerifyValue(L"S"));

    CRegistryKey reopened;
    ASSERT_TRUE(reopened.Open(L"Software\\BellcoveTests\\Key"));
    unsigned long stored = 0;
    EXPECT_TRUE(reopened.GetIntValue(stored, L"N"));
    EXPECT_EQ(stored, 5ul);
}

}  // namespace

// A table set aside comes back as it was, seas at their addresses, named seas, project and
// protection with them; what the table held meanwhile is gone.
TEST_F(SeaBaseTest, ATableSetAsideComesBackAsItWas) {
    ASSERT_TRUE(seas.InitMemoryOnly());
    CSeaBase::ApplicationSea()->LookupSetString(L"Outer", L"kept");
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceSea* named = seas.CreateNewSea(L"Dictionary", nullptr, nullptr, false);
    CSeaBase::SetProjectName(L"Outer project");
    CSeaBase::SetGlobalWriteProtectionStatus(2);

    CSeaBase::Table aside = CSeaBase::TakeTable();
    EXPECT_EQ(CSeaBase::ApplicationSea(), nullptr);
    EXPECT_EQ(CSeaBase::SeaIndex(L"Dictionary"), CSeaBase::kNoSea);
    EXPECT_EQ(CSeaBase::GlobalWriteProtectionStatus(), 1);
    EXPECT_TRUE(CSeaBase::ProjectName().IsEmpty());
    ASSERT_TRUE(seas.InitMemoryOnly());
    EXPECT_NE(CSeaBase::ApplicationSea(), application);
    EXPECT_FALSE(CSeaBase::ApplicationSea()->HasEntry(L"Outer"));
    CSeaBase::ApplicationSea()->LookupSetString(L"Inner", L"dropped");
    seas.CreateNewSea(L"Inner", nullptr, nullptr, false);

    CSeaBase::PutTable(std::move(aside));
    EXPECT_EQ(CSeaBase::ApplicationSea(), application);
    EXPECT_EQ(Value(CSeaBase::ApplicationSea(), L"Outer"), L"kept");
    EXPECT_FALSE(CSeaBase::ApplicationSea()->HasEntry(L"Inner"));
    EXPECT_EQ(CSeaBase::SeaIndex(L"Dictionary"), 5);
    EXPECT_EQ(seas.CreateNewSea(L"Dictionary", nullptr, nullptr, false), named);
    EXPECT_EQ(CSeaBase::SeaIndex(L"Inner"), CSeaBase::kNoSea);
    EXPECT_EQ(CSeaBase::ProjectName(), L"Outer project");
    EXPECT_EQ(CSeaBase::GlobalWriteProtectionStatus(), 2);
}

// The guard gives fresh seas in memory even where a program already has seas, and leaves those.
TEST_F(SeaBaseTest, ScopedSeasAreFreshAndLeaveTheProgramsSeas) {
    ASSERT_TRUE(seas.InitMemoryOnly());
    CSeaBase::MessagesSea()->LookupSetString(L"Left", L"by an earlier test");
    CResourceSea* messages = CSeaBase::MessagesSea();
    {
        seatest::ScopedSeas scoped;
        ASSERT_NE(CSeaBase::MessagesSea(), nullptr);
        EXPECT_NE(CSeaBase::MessagesSea(), messages);
        EXPECT_FALSE(CSeaBase::MessagesSea()->HasEntry(L"Left"));
        EXPECT_TRUE(CSeaBase::InMemoryOnly());
        EXPECT_FALSE(scoped.Seas().InitMemoryOnly());
    }
    EXPECT_EQ(CSeaBase::MessagesSea(), messages);
    EXPECT_EQ(Value(CSeaBase::MessagesSea(), L"Left"), L"by an earlier test");
    seas.Cleanup();
    {
        seatest::ScopedSeas scoped;
        EXPECT_NE(CSeaBase::ApplicationSea(), nullptr);
    }
    EXPECT_EQ(CSeaBase::ApplicationSea(), nullptr);
}
