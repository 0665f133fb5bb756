// The viewer's start, switch and end: the base file chosen, the registry values, which seas are
// written (by file times and the Python sea reader), write protection and the archive's project.
#include "EngineTestSupport.h"

#include "presentation/engine/RevoraraduzoStrings.h"

#include "Bellcove/RegistryKey.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Runcible/CentralMessageService.h"

#include "platform/core/UiLanguage.h"
#include "platform/secrets/SealedSecret.h"
#include "production-database/DatabaseConnectionData.h"
#include "platform/core/UserFolders.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace {

using namespace revoraraduzotest;
using Start = CRevoraraduzoEngine::Start;
namespace text = revoraraduzo_text;

// Gives UTF-8 because the recorded calls and the values from the Python sea reader are
// std::string; paths are compared with them in that form.
std::string Str(CString const& text) { return platform::ToUtf8(text); }

// Compares whole lines, so an "ArchivLaden" call has to match in its path and in its closing word.
// Says nothing about the order of the calls; tests that need the order compare the full list.
bool Contains(std::vector<std::string> const& calls, std::string const& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// A change in the preference sea, so that it has something to write.
void TouchPreferences() { CSeaBase::PreferenceSea()->LookupSetInt(L"Geaendert", 5); }

// Sets a later write apart from the time stamps noted before it. Without the pause, a file written
// again right after its creation could carry the same modification time and look untouched.
void PassTime() { std::this_thread::sleep_for(std::chrono::milliseconds(15)); }

// The registry and the message sea are looked at while the project runs, the application sea after
// ShutDown, because the file is read from disk and has to be written first.
TEST_F(EngineTest, StartWritesTheRegistryAndTheVersion) {
    CString const base = Project("p1");
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({base}), Start::Running);
    EXPECT_TRUE(engine->ProjektLaeuft());
    EXPECT_EQ(CRevoraraduzoEngine::ProfileString(L"BasisSee", L"BasisSeePfad"), base);
    EXPECT_EQ(CRevoraraduzoEngine::ProfileString(L"BasisSee", L"DefaultProjectLocation"),
              engine->DefaultProjectLocation());
    // The default passed is 1, so the 0 can only come from a value that the start wrote.
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"Settings", L"FirstTime", 1), 0u);
    EXPECT_FALSE(CSeaBase::MessagesSea()->LookupGetBool(L"GlobalerSchreibschutz", 0, true));
    EXPECT_EQ(engine->ZuletztGeoeffnet(), std::vector<CString>{base});
    EXPECT_TRUE(m_boxes.empty());
    engine->ShutDown();
    auto const sea = ReadSea("p1/Application.sea");
    ASSERT_EQ(sea.count("PresentationSoftwareVersion"), 1u);
    // Compares no more than the first four characters, the month's three letters and the blank
    // behind them: the rest of the expected text is taken from the value itself. The day may
    // differ, since this file and the engine's can be compiled on different days.
    EXPECT_EQ(sea.at("PresentationSoftwareVersion"),
              Str(CString(__DATE__).Trim()).substr(0, 4) +
                  sea.at("PresentationSoftwareVersion").substr(4, std::string::npos));
    // ReadSea joins the values of an entry by tabs, so the tab shows that the program's path is a
    // further value of the entry and not part of the date text.
    EXPECT_NE(sea.at("PresentationSoftwareVersion").find("\t/opt/sonvara/bin/Revoraraduzo"), std::string::npos);
    // One presentation is made by the start and deleted by ShutDown. Comparing the whole list also
    // shows that a start with just a base file asks nothing else that is recorded, such as loading
    // an archive.
    EXPECT_EQ(m_recording.calls, (std::vector<std::string>{"made", "deleted"}));
}

// A database password the user types in a project is sealed under the user's key and kept with
// the user, under that project's base; the project's files never hold it, and another project
// does not see it.
TEST_F(EngineTest, ADatabasePasswordStaysWithTheUserUnderItsProject) {
    CString const first = Project("p1");
    CString const second = Project("p2");
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({first}), Start::Running);
    // Writing and reading go through two separate temporary objects, so the password read back
    // must come from where it was stored and not from the object that was given it.
    CDatabaseConnectionData(L"Db").Password(L"Geheim-4711");
    EXPECT_EQ(CDatabaseConnectionData(L"Db").Password(), L"Geheim-4711");
    CRegistryKey key;
    CString stored;
    // The path of the base file is part of the key's name. That keeps entries of the same name,
    // here Db_Password, apart from one project to the next.
    ASSERT_TRUE(key.Open(CString(CRevoraraduzoEngine::kProfileKey) + L"\\Projektwerte\\" + first));
    ASSERT_TRUE(key.GetStringValue(stored, L"Db_Password"));
    std::wstring plain, failure;
    // The registry value has to open as a sealed secret and give back the password typed.
    EXPECT_EQ(platform::secrets::Open(stored.GetString(), plain, failure), platform::secrets::OpenResult::Opened);
    EXPECT_EQ(plain, L"Geheim-4711");
    // Gives the first project's application sea a change of its own, so that the switch has
    // something to write and the file read below is not just the one the test laid down.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Geaendert", 1);
    ASSERT_TRUE(engine->ProjektWechseln(second));
    // The entry name is the same as before, but the project is now the second one, which has no
    // password stored: the lookup falls back to the default instead of finding the first
    // project's.
    EXPECT_EQ(CDatabaseConnectionData(L"Db").Password(), CDatabaseConnectionData::DefaultPassword());
    engine->ShutDown();
    for (std::string const sea : {"p1/Application.sea", "p2/Application.sea"}) {
        // Both files are read after the end: the first project was written by the switch, the
        // second by ShutDown.
        auto const entries = ReadSea(sea);
        EXPECT_EQ(entries.count("Db_Password"), 0u) << sea;
        EXPECT_EQ(entries.count("Db_ConnectionString"), 0u) << sea;
    }
    // The reader's check covers two entry names; searching the bytes of the file also finds a
    // sealed text that was stored under some other name.
    EXPECT_EQ(seatest::ReadBytes(Wide("p1/Application.sea")).find("sealed1:"), std::string::npos);
}

// The main-thread message service runs for each project: a switch ends it with what was
// registered in it and starts it again, the end of the program ends it.
TEST_F(EngineTest, TheMessageServiceRunsWhileAProjectRuns) {
    CString const first = Project("m1");
    CString const second = Project("m2");
    auto engine = Engine();
    // Making the engine is not enough, the service comes with the start of a project.
    EXPECT_FALSE(CCentralMessageService::Available());
    ASSERT_EQ(engine->StartUp({first}), Start::Running);
    EXPECT_TRUE(CCentralMessageService::Available());
    // The number is kept beyond the switch on purpose: that it can no longer be unregistered shows
    // that the service was really ended and started anew, which Available alone could not tell.
    unsigned int const callback = CCentralMessageService::RegisterRegularCallback([] {}, 1000, true);
    ASSERT_TRUE(engine->ProjektWechseln(second));
    EXPECT_TRUE(CCentralMessageService::Available());
    EXPECT_FALSE(CCentralMessageService::UnRegisterRegularCallback(callback));
    engine->ShutDown();
    EXPECT_FALSE(CCentralMessageService::Available());
    // After the end a message is turned down with false.
    EXPECT_FALSE(CCentralMessageService::ScheduleMessage([] {}));
}

// Three settings can each on their own keep the project's path out of the registry: the project's
// StoreProjectInRegistry, the user's RememberProject and the command line's -dontRememberProject.
// The first case has none of them, the other three change one apiece, so a failing case points at
// its setting.
TEST_F(EngineTest, RegistryValuesAfterStartSwitchAndExit) {
    struct Case {
        char const* name;
        std::vector<std::string> application;
        unsigned long remember;
        bool dontRemember;
        bool written;
    } const cases[] = {
        {"remembered", {}, 1, false, true},
        {"store in registry false", {"StoreProjectInRegistry: 0"}, 1, false, false},
        {"remember project 0", {}, 0, false, false},
        {"-dontRememberProject", {}, 1, true, false},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, such as r1/a and r1/b, so that no case meets the seas of the one
        // before.
        std::string const folder = "r" + std::to_string(++n);
        CString const first = Project(folder + "/a", c.application);
        CString const second = Project(folder + "/b", c.application);
        // The registry is shared by the cases. Without emptying the value, the second case would
        // still find r1/b from the first and could not show that nothing was written.
        CRevoraraduzoEngine::WriteProfileString(L"BasisSee", L"BasisSeePfad", L"");
        CRevoraraduzoEngine::WriteProfileInt(L"Settings", L"RememberProject", c.remember);
        auto engine = Engine();
        std::vector<CString> arguments = {first};
        if (c.dontRemember)
            arguments.emplace_back(L"-dontRememberProject");
        ASSERT_EQ(engine->StartUp(arguments), Start::Running);
        EXPECT_EQ(CRevoraraduzoEngine::ProfileString(L"BasisSee", L"BasisSeePfad"), c.written ? first : CString());
        ASSERT_TRUE(engine->ProjektWechseln(second));
        // The value follows the switch at once and is the same after ShutDown: the end neither
        // takes the path back nor writes it where the settings forbid it.
        EXPECT_EQ(CRevoraraduzoEngine::ProfileString(L"BasisSee", L"BasisSeePfad"), c.written ? second : CString());
        engine->ShutDown();
        EXPECT_EQ(CRevoraraduzoEngine::ProfileString(L"BasisSee", L"BasisSeePfad"), c.written ? second : CString());
        // The recent-file list has both on top, newest first, whatever the registry keeps of the
        // project (the list itself is kept from one case to the next).
        std::vector<CString> const& recent = engine->ZuletztGeoeffnet();
        // Stops the test here if the list is too short, because the next line builds a range of
        // two entries from its beginning.
        ASSERT_GE(recent.size(), 2u);
        EXPECT_EQ(std::vector<CString>(recent.begin(), recent.begin() + 2), (std::vector<CString>{second, first}));
    }
}

TEST_F(EngineTest, TheRecentFileListOutlivesTheProgramAndLosesAProjectThatNoLongerOpens) {
    CString const a = Project("a");
    CString const b = Project("b");
    CString const c = Project("c");
    {
        // This engine is gone at the end of the block, so the one made after it can know b and a
        // only from the registry.
        auto engine = Engine();
        ASSERT_EQ(engine->StartUp({a}), Start::Running);
        ASSERT_TRUE(engine->ProjektWechseln(b));
        engine->ShutDown();
    }
    EXPECT_EQ(CRevoraraduzoEngine::ProfileString(L"Recent File List", L"File1"), b);
    EXPECT_EQ(CRevoraraduzoEngine::ProfileString(L"Recent File List", L"File2"), a);
    // An entry that was not written reads as an empty text; the list ends there.
    EXPECT_TRUE(CRevoraraduzoEngine::ProfileString(L"Recent File List", L"File3").IsEmpty());

    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({c}), Start::Running);
    // The start puts c in front of the two entries kept from the first run.
    EXPECT_EQ(engine->ZuletztGeoeffnet(), (std::vector<CString>{c, b, a}));
    // An entry chosen is the project switched to; it moves to the top.
    ASSERT_TRUE(engine->LetzteDateiOeffnen(2));
    EXPECT_EQ(engine->BasePath(), a);
    // Index 2 of c, b, a is a. It is moved and not added a second time, so the list keeps its
    // three entries.
    EXPECT_EQ(engine->ZuletztGeoeffnet(), (std::vector<CString>{a, c, b}));

    // A base file gone: the switch's own message, the project stays, the entry leaves the list.
    std::filesystem::remove(Path("b/Revoraraduzo.bse"));
    m_boxes.clear();
    // After the move index 2 is b, the project whose base file was just removed.
    EXPECT_FALSE(engine->LetzteDateiOeffnen(2));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(text::BasisFehler).GetString()});
    EXPECT_EQ(engine->BasePath(), a);
    EXPECT_EQ(engine->ZuletztGeoeffnet(), (std::vector<CString>{a, c}));
    // The list went from three entries to two, so the registry value of the third has to be
    // emptied as well; otherwise the next start would bring b back.
    EXPECT_TRUE(CRevoraraduzoEngine::ProfileString(L"Recent File List", L"File3").IsEmpty());
    // With two entries left, index 2 is just past the end, and -1 lies before the beginning. Both
    // are turned down.
    EXPECT_FALSE(engine->LetzteDateiOeffnen(2));
    EXPECT_FALSE(engine->LetzteDateiOeffnen(-1));

    // Seven entries at most; the oldest falls off.
    std::vector<CString> projects;
    // With a and c already there, seven more projects make nine: a and c drop out, n7 stands first
    // and n1 last, as File7.
    for (int i = 1; i <= 7; ++i) {
        projects.push_back(Project("n" + std::to_string(i)));
        ASSERT_TRUE(engine->ProjektWechseln(projects.back()));
    }
    // The projects were opened in rising order and the list has the newest first, so the expected
    // list is the reversed one.
    std::vector<CString> const newest(projects.rbegin(), projects.rend());
    EXPECT_EQ(engine->ZuletztGeoeffnet(), newest);
    EXPECT_EQ(CRevoraraduzoEngine::ProfileString(L"Recent File List", L"File7"), projects.front());
    engine->ShutDown();
}

TEST_F(EngineTest, RelativeInvalidBaseAsksAbsoluteInvalidEnds) {
    CString const good = Project("good");
    {
        // Relative and invalid from the working folder: the question (first start: the welcome
        // text), then the file dialog in the default project location.
        m_chosenFiles.push_back(good);
        auto engine = Engine();
        // No answer is queued, so the box gets its default button. For a Yes/No box without
        // another default that is Yes, which leads on to the file dialog and the queued base file.
        ASSERT_EQ(engine->StartUp({L"no/such/Revoraraduzo.bse"}), Start::Running);
        ASSERT_EQ(m_boxes.size(), 1u);
        // The folder to copy a project from is named as this machine's folder, not by its drive.
        CString second = RevoraraduzoString(text::ErsterStart2);
        CString const windowsFolder = L"C:\\Brenlo\\Analysis\\Presentations";
        // Makes sure that the text still names the folder. If it did not, Replace would change
        // nothing and the comparison below would no longer test the replaced folder.
        ASSERT_GE(second.Find(windowsFolder), 0);
        second.Replace(windowsFolder, platform::UserFolderOf(windowsFolder));
        EXPECT_EQ(m_boxes[0].text,
                  (RevoraraduzoString(text::ErsterStart1) + L"\n" + second + L"\n" +
                   RevoraraduzoString(text::ErsterStart3) + L"\n\n" + RevoraraduzoString(text::ErsterStart4))
                      .GetString());
        EXPECT_EQ(m_boxes[0].text.find(L"C:\\"), std::wstring::npos);
        EXPECT_EQ(m_boxes[0].type, unsigned(MB_YESNO | MB_ICONINFORMATION));
        ASSERT_EQ(m_fileRequests.size(), 1u);
        EXPECT_EQ(m_fileRequests[0].title, RevoraraduzoString(text::BasisdateiAuswaehlen));
        EXPECT_EQ(m_fileRequests[0].filter, RevoraraduzoString(text::BasisFilter));
        EXPECT_EQ(m_fileRequests[0].initialFolder, engine->DefaultProjectLocation());
        EXPECT_EQ(engine->BasePath(), good);
        engine->ShutDown();
    }
    // The boxes are collected over the whole test, so those of the first engine have to go before
    // the second one's are counted.
    m_boxes.clear();
    {
        // Absolute and invalid: string 12 and the end, nothing made.
        auto engine = Engine();
        // Wide gives a full path below the test's folder. Unlike the relative path above, it leads
        // to an error box with just an OK button, and the start ends without a file dialog.
        EXPECT_EQ(engine->StartUp({Wide("nowhere/Revoraraduzo.bse")}), Start::Refused);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, RevoraraduzoString(text::BasisFehler).GetString());
        EXPECT_EQ(m_boxes[0].type, unsigned(MB_OK | MB_ICONERROR));
        EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));
    }
}

TEST_F(EngineTest, BlankStartAndMissingLastProjectAsk) {
    CString const good = Project("good");
    // Marks the first start as done. Otherwise the question would be the welcome text and not
    // BasisNichtGefunden.
    CRevoraraduzoEngine::WriteProfileInt(L"Settings", L"FirstTime", 0);
    CRevoraraduzoEngine::WriteProfileString(L"BasisSee", L"BasisSeePfad", good);
    {
        // -blankStart: the last project is not taken; cancelling the dialog ends the program.
        auto engine = Engine();
        // The box gets its default Yes and no file is queued, which stands for the cancelled
        // dialog. The good project in the registry is left aside although its base file exists.
        EXPECT_EQ(engine->StartUp({L"-blankStart"}), Start::Refused);
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(text::BasisNichtGefunden).GetString()});
        // No presentation was made: the start gave up before it came to that.
        EXPECT_EQ(m_recording.calls.size(), 0u);
    }
    m_boxes.clear();
    {
        // Without arguments the last project starts at once.
        auto engine = Engine();
        // The refused start above left the registry value as it was, so the same project is found
        // here.
        EXPECT_EQ(engine->StartUp({}), Start::Running);
        EXPECT_TRUE(m_boxes.empty());
        engine->ShutDown();
    }
    {
        // A last project that is gone: string 45 with its path.
        std::filesystem::remove(Path("good/Revoraraduzo.bse"));
        auto engine = Engine();
        EXPECT_EQ(engine->StartUp({}), Start::Refused);
        // The text carries the path from the registry, so the user learns which project is
        // missing; with -blankStart, where that path is not looked at, the plain text is shown.
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoFormat(text::BasisUngueltig, good).GetString()});
    }
}

TEST_F(EngineTest, FirstStartWelcomeAnsweredNoEnds) {
    // The registry is fresh and has no FirstTime value, so this counts as a first start. No ends
    // it before the file dialog.
    m_answers.push_back(IDNO);
    auto engine = Engine();
    EXPECT_EQ(engine->StartUp({}), Start::Refused);
    EXPECT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_fileRequests.empty());
}

TEST_F(EngineTest, BaseRemovedAfterTheSeasWereRead) {
    CString const base = Project("p");
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({base}), Start::Running);
    engine->ShutDown();
    // The project start on its own: a base that is gone starts nothing.
    std::filesystem::remove(Path("p/Revoraraduzo.bse"));
    // Calls the project start directly, past the checks that StartUp makes on its arguments. It
    // has to look for the base file itself and report the failure by its result, with no project
    // left running.
    EXPECT_FALSE(engine->ProjektStarten(base, false));
    EXPECT_FALSE(engine->ProjektLaeuft());
}

// Which seas a switch and the end write, by file times and contents.
TEST_F(EngineTest, SeasWrittenBySwitchAndExit) {
    // With no SavePreferences entry a switch writes the preference sea and an exit does not. An
    // entry of 0 stops the writing at a switch, an entry of 1 brings it about at an exit. The
    // application sea does not depend on the entry. Write protection, by the option or by the base
    // file, keeps both seas from being written.
    struct Case {
        char const* name;
        std::vector<std::string> application;
        bool option;    // -writeProtected
        bool readOnly;  // the base file without write permission
        // Chooses what ends the first project: ShutDown when true, ProjektWechseln when false.
        bool exitInsteadOfSwitch;
        // What is expected of the first project's two files; the second project is just the target
        // of the switch.
        bool applicationWritten, preferencesWritten;
    } const cases[] = {
        {"switch", {}, false, false, false, true, true},
        {"switch without SavePreferences", {"SavePreferences: 0"}, false, false, false, true, false},
        {"exit", {}, false, false, true, true, false},
        {"exit with SavePreferences", {"SavePreferences: 1"}, false, false, true, true, true},
        {"exit without SavePreferences", {"SavePreferences: 0"}, false, false, true, true, false},
        {"switch, -writeProtected", {}, true, false, false, false, false},
        {"exit, -writeProtected", {}, true, false, true, false, false},
        {"switch, read-only base", {}, false, true, false, false, false},
        {"exit, read-only base", {}, false, true, true, false, false},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const folder = "s" + std::to_string(++n);
        CString const first = Project(folder + "/a", c.application);
        CString const second = Project(folder + "/b");
        // The recording lives as long as the test; without the reset the calls of earlier cases
        // would be part of the list compared at the end.
        m_recording = {};
        if (c.readOnly)
            ::chmod(Path(folder + "/a/Revoraraduzo.bse").c_str(), 0444);
        // Taken before the start, so that a write during the start would be noticed too and not
        // just one at the switch or the end.
        long long const application = Stamp(Path(folder + "/a/Application.sea"));
        long long const preferences = Stamp(Path(folder + "/a/Preferences.sea"));
        auto engine = Engine();
        std::vector<CString> arguments = {first};
        if (c.option)
            arguments.emplace_back(L"-writeProtected");
        ASSERT_EQ(engine->StartUp(arguments), Start::Running);
        // The option and the missing write permission lead to the same state, here and in the
        // message sea that the rest of the program reads.
        EXPECT_EQ(engine->Schreibgeschuetzt(), c.option || c.readOnly);
        EXPECT_EQ(CSeaBase::MessagesSea()->LookupGetBool(L"GlobalerSchreibschutz", 0, false), c.option || c.readOnly);
        // Has to come after StartUp, because the change belongs in the sea of the project that was
        // started.
        TouchPreferences();
        PassTime();
        if (c.exitInsteadOfSwitch)
            engine->ShutDown();
        else
            ASSERT_TRUE(engine->ProjektWechseln(second));
        // A differing stamp counts as written. As Stamp gives -1 for a missing file, a deleted one
        // would differ too; the contents checked below rule that out.
        EXPECT_EQ(Stamp(Path(folder + "/a/Application.sea")) != application, c.applicationWritten);
        EXPECT_EQ(Stamp(Path(folder + "/a/Preferences.sea")) != preferences, c.preferencesWritten);
        // The test's own lines do not hold this entry, so finding it proves that the engine wrote
        // the file, and its absence that the engine left it alone.
        EXPECT_EQ(ReadSea(folder + "/a/Application.sea").count("PresentationSoftwareVersion"),
                  c.applicationWritten ? 1u : 0u);
        EXPECT_EQ(ReadSea(folder + "/a/Preferences.sea").count("Geaendert"), c.preferencesWritten ? 1u : 0u);
        // A switch deletes the old presentation before it makes the new one. The list is compared
        // before the last ShutDown, which would add one more "deleted" in the switch cases.
        std::vector<std::string> const calls = c.exitInsteadOfSwitch
                                                   ? std::vector<std::string>{"made", "deleted"}
                                                   : std::vector<std::string>{"made", "deleted", "made"};
        EXPECT_EQ(m_recording.calls, calls);
        // Ends the second project after a switch. In the exit cases it is a second call in a row,
        // made with no project running.
        engine->ShutDown();
    }
}

TEST_F(EngineTest, SwitchToAnInvalidBaseKeepsTheProject) {
    CString const base = Project("p");
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({base}), Start::Running);
    EXPECT_FALSE(engine->ProjektWechseln(Wide("nowhere.bse")));
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{RevoraraduzoString(text::BasisFehler).GetString()});
    EXPECT_TRUE(engine->ProjektLaeuft());
    // There is no "deleted" in the list: the new base file is checked before the running project
    // is taken down, so a bad path costs the user nothing.
    EXPECT_EQ(m_recording.calls, std::vector<std::string>{"made"});
    EXPECT_EQ(engine->BasePath(), base);
    engine->ShutDown();
}

TEST_F(EngineTest, LanguageOfTheProjectAndItsReset) {
    CString const first = Project("a", {"UserInterfaceLanguageId: 409"});
    CString const second = Project("b");
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({first}), Start::Running);
    // The digits of the entry are read as hexadecimal: 409 gives 0x409, where a decimal reading
    // would give 0x199.
    EXPECT_EQ(engine->Sprache(), 0x409);
    EXPECT_EQ(GetThreadUILanguage(), 0x409);
    ASSERT_TRUE(engine->ProjektWechseln(second));
    // The second project names no language. It gets the neutral default 0x400 and does not inherit
    // the first project's 0x409.
    EXPECT_EQ(engine->Sprache(), 0x400);
    engine->ShutDown();
}

// The title is put together from the project's ApplicationWindowTitle and the label of a
// favourite. One of them alone is the title, both give "title [label]", and with neither the
// project's folder is shown, so that the window has a name in each case.
TEST_F(EngineTest, TitleForms) {
    struct Case {
        std::vector<std::string> application;
        wchar_t const* label;
        bool folder;
        wchar_t const* title;
    } const cases[] = {
        {{}, L"", true, L""},
        {{}, L"Linie 3", false, L"Linie 3"},
        {{"ApplicationWindowTitle: \"Getriebe Prüfung\""}, L"", false, L"Getriebe Prüfung"},
        {{"ApplicationWindowTitle: \"Getriebe Prüfung\""}, L"Linie 3", false, L"Getriebe Prüfung [Linie 3]"},
    };
    int n = 0;
    for (Case const& c : cases) {
        CString const base = Project("t" + std::to_string(++n), c.application);
        auto engine = Engine();
        // The label is the favourite's that names the base file.
        if (*c.label != 0) {
            // Written before the start, which makes up the title. An entry is the label, a bar and
            // the base file's path. The registry is kept between the cases, so the third one still
            // finds the favourite "Linie 3", but that names the base file of t2 and must not give
            // t3 a label.
            CRevoraraduzoEngine::WriteProfileInt(L"Favoriten", L"AnzahlFavoriten", 1);
            CRevoraraduzoEngine::WriteProfileString(L"Favoriten", L"ProjektFavorit0", CString(c.label) + L"|" + base);
        }
        int changes = 0;
        CRevoraraduzoEngine::FrameHooks hooks;
        // The counter is captured by reference and the hooks are set before StartUp, so the one
        // change made during the start is counted.
        hooks.titelGeaendert = [&] { ++changes; };
        engine->SetFrameHooks(hooks);
        ASSERT_EQ(engine->StartUp({base}), Start::Running);
        EXPECT_EQ(engine->FensterTitel(), c.folder ? CSeaBase::DefaultPath() : CString(c.title));
        EXPECT_FALSE(engine->FensterTitel().IsEmpty());
        EXPECT_EQ(changes, 1);
        engine->ShutDown();
    }
}

class ArchiveStartTest : public EngineTest {
protected:
    // Has the Python script build an archive in the test's folder and returns its full path. A
    // pair is "key=value": PresentationPath and Rapport name what the archive asks for, keys in
    // brackets are values for the rapport; without pairs the archive asks for nothing. The name
    // goes into the command unquoted, so it must hold no blanks or shell characters. The exit code
    // is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    CString Archive(std::string const& name, std::vector<std::string> const& pairs) {
        std::string command = std::string(SONVARA_PYTHON) + " " +
                              platform::testing::ShellQuoted(platform::testing::TreePath(MAKE_ARCHIVES)) + " " +
                              platform::testing::ShellQuoted(m_folder.Path().string()) + " " + name;
        for (std::string const& pair : pairs)
            command += " " + platform::testing::ShellQuoted(pair);
        std::string output;
        EXPECT_EQ(platform::testing::RunCommand(command, output), 0) << output;
        return Wide(name);
    }
    // Makes "presentations" below the test's folder the project location, which decides whether an
    // archive's project is accepted. An empty base leaves the archive as the one source of a
    // project.
    std::vector<CString> Arguments(CString const& archive, CString const& base) {
        return {L"-defaultProjectLocation", Wide("presentations"), archive, base};
    }
};

TEST_F(ArchiveStartTest, ProjectAndRapportFromTheArchive) {
    CString const named = Project("presentations/Getriebe");
    CString const other = Project("other");
    CString const archive =
        Archive("a.mzq", {"PresentationPath=" + Str(named), "Rapport=Pruefung", "[a]=1", "[b]=x y"});
    // The Yes has to be queued: the box has No as its default button.
    m_answers.push_back(IDYES);
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp(Arguments(archive, other)), Start::Running);
    // The archive's project goes before the base file given on the command line.
    EXPECT_EQ(engine->BasePath(), named);
    // From an archive: write-protected, not remembered, not in the recent-file list.
    EXPECT_TRUE(engine->ProjektSchreibgeschuetzt());
    EXPECT_TRUE(CSeaBase::MessagesSea()->LookupGetBool(L"GlobalerSchreibschutz", 0, false));
    EXPECT_TRUE(CRevoraraduzoEngine::ProfileString(L"BasisSee", L"BasisSeePfad").IsEmpty());
    EXPECT_TRUE(engine->ZuletztGeoeffnet().empty());
    // The rapport starts once the user said Yes.
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, RevoraraduzoFormat(text::ArchivRapportFrage, L"Pruefung").GetString());
    EXPECT_EQ(m_boxes[0].type, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    // The rapport comes last, after the archive has been loaded and finished, as it works on that
    // data. Its text is the name, a blank and the values joined by commas.
    EXPECT_EQ(m_recording.calls,
              (std::vector<std::string>{"made", "DialogZeigen", "ArchivLaden " + Str(archive) + " add",
                                        "ArchivLadenAbschliessen", "code 51 Pruefung [a]=1,[b]=x y"}));
    EXPECT_EQ(m_reports.Containing(L"InitInstance loads project \u201E").size(), 1u);
    EXPECT_EQ(m_reports.Containing(L"InitInstance starts Rapport \u201EPruefung [a]=1,[b]=x y\u201D").size(), 1u);
    engine->ShutDown();
}

// A rendering run: the archives' project and rapport are not followed, every archive is loaded
// in order without the dialog, nothing asks, nothing is remembered and nothing is saved.
TEST_F(ArchiveStartTest, RenderingLoadsEveryArchiveAndLeavesTheProjectAsItWas) {
    CString const named = Project("presentations/Getriebe");
    CString const base = Project("p1");
    CString const first = Archive("a.mzq", {"PresentationPath=" + Str(named), "Rapport=Pruefung"});
    CString const second = Archive("b.mzq", {});
    auto const application = Stamp(Path("p1/Application.sea"));
    auto engine = Engine();
    // The three arguments after -render belong to it. Archives and the base file may follow in
    // mixed order; here the base file stands between the two archives.
    ASSERT_EQ(engine->StartUp({L"-defaultProjectLocation", Wide("presentations"), L"-render", L"Seite", L"v.png",
                               L"v.pdf", first, base, second}),
              Start::Running);
    EXPECT_TRUE(engine->Rendert());
    EXPECT_EQ(engine->BasePath(), base);
    EXPECT_TRUE(engine->RenderProbleme().IsEmpty());
    // The loading is finished once, after the last archive. Neither DialogZeigen nor code 51
    // appears, although the first archive names a rapport.
    EXPECT_EQ(m_recording.calls,
              (std::vector<std::string>{"made", "ArchivLaden " + Str(first) + " add",
                                        "ArchivLaden " + Str(second) + " add", "ArchivLadenAbschliessen"}));
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(CSeaBase::MessagesSea()->LookupGetBool(L"GlobalerSchreibschutz", 0, false));
    EXPECT_TRUE(CRevoraraduzoEngine::ProfileString(L"BasisSee", L"BasisSeePfad").IsEmpty());
    // The 7 is the default handed in; getting it back shows that the start wrote no FirstTime.
    EXPECT_EQ(CRevoraraduzoEngine::ProfileInt(L"Settings", L"FirstTime", 7), 7u);
    TouchPreferences();
    engine->ShutDown();
    EXPECT_EQ(Stamp(Path("p1/Application.sea")), application);
}

TEST_F(ArchiveStartTest, RenderingNamesWhatItCouldNotStartOrLoad) {
    CString const base = Project("p1");
    CString const archive = Archive("a.mzq", {});
    {
        // No base file given and none remembered: no question, the start is refused.
        auto engine = Engine();
        EXPECT_EQ(engine->StartUp({L"-render", L"Seite", L"v.png", L"v.pdf", archive}), Start::Refused);
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_TRUE(m_fileRequests.empty());
        // There is no path to name, so the message is made with an empty one. The reason is handed
        // over by RenderProbleme instead of a box.
        EXPECT_EQ(engine->RenderProbleme(), RevoraraduzoFormat(text::RenderOhneProjekt, L""));
    }
    {
        // The last project is taken without a question.
        CRevoraraduzoEngine::WriteProfileString(L"BasisSee", L"BasisSeePfad", base);
        auto engine = Engine();
        CString const missing = Wide("none.mzq");
        // A missing archive does not stop the run: it is named among the problems and the next one
        // is still loaded.
        ASSERT_EQ(engine->StartUp({L"-render", L"Seite", L"v.png", L"v.pdf", missing, archive}), Start::Running);
        EXPECT_EQ(engine->BasePath(), base);
        EXPECT_EQ(engine->RenderProbleme(), RevoraraduzoFormat(text::RenderArchivFehlt, missing));
        EXPECT_TRUE(Contains(m_recording.calls, "ArchivLaden " + Str(archive) + " add"));
        EXPECT_FALSE(Contains(m_recording.calls, "ArchivLaden " + Str(missing) + " add"));
        engine->ShutDown();
    }
}

TEST_F(ArchiveStartTest, ARapportThatDoesNotStartIsNamedInABox) {
    CString const named = Project("presentations/Getriebe");
    CString const archive = Archive("a.mzq", {"PresentationPath=" + Str(named), "Rapport=Pruefung"});
    // The answer the recording presentation gives to the rapport command; 0 is taken as not
    // started, the usual 1 as started.
    m_recording.rapportResult = 0;
    m_answers.push_back(IDYES);
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp(Arguments(archive, L"")), Start::Running);
    // The archive has no bracketed values, so the text is the bare name without a blank behind it.
    EXPECT_EQ(m_recording.calls.back(), "code 51 Pruefung");
    // The first box is the question answered with Yes, the second tells of the failure.
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].text, RevoraraduzoFormat(text::RapportGescheitert, L"Pruefung").GetString());
    EXPECT_EQ(m_boxes[1].type, unsigned(MB_OK | MB_ICONERROR));
    engine->ShutDown();
}

// Answered No, or nobody there to answer (the box's default button is No): the rapport does not
// start, the archive page is shown and one line names the rapport, in the user's language.
TEST_F(ArchiveStartTest, ARapportNobodyConfirmsDoesNotStart) {
    CString const named = Project("presentations/Getriebe");
    CString const archive = Archive("a.mzq", {"PresentationPath=" + Str(named), "Rapport=Pruefung", "[a]=1"});
    struct Case {
        char const* name;
        LANGID language;
        // An empty queue leaves the box to its default button, as when nobody is there.
        std::deque<int> answers;
        // Question and line are written out here and not taken from the program's strings, so that
        // a text in the wrong language is noticed.
        wchar_t const* question;
        wchar_t const* line;
    } const cases[] = {
        {"no",
         0x0409,
         {IDNO},
         L"The archive asks to start the rapport 'Pruefung'.\nStart it?",
         L"The archive's rapport 'Pruefung' is not started: nobody confirmed it.\n"},
        {"default answer",
         0x0409,
         {},
         L"The archive asks to start the rapport 'Pruefung'.\nStart it?",
         L"The archive's rapport 'Pruefung' is not started: nobody confirmed it.\n"},
        {"german",
         0x0407,
         {},
         L"Das Archiv m\u00F6chte das Rapport 'Pruefung' starten.\nSoll es gestartet werden?",
         L"Das Rapport 'Pruefung' des Archivs wird nicht gestartet: niemand hat es best\u00E4tigt.\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_recording = {};
        m_boxes.clear();
        m_answers = c.answers;
        SetThreadUILanguage(c.language);
        // The reports are collected over the whole test and the first two cases expect the same
        // line, so what counts is the increase within a case.
        size_t const before = m_reports.Containing(c.line).size();
        auto engine = Engine();
        ASSERT_EQ(engine->StartUp(Arguments(archive, L"")), Start::Running);
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{c.question});
        for (std::string const& call : m_recording.calls)
            EXPECT_EQ(call.find("code 51"), std::string::npos);
        EXPECT_EQ(m_recording.calls.back(), "ZeigeArchivSeite");
        EXPECT_EQ(m_reports.Containing(c.line).size() - before, 1u);
        EXPECT_TRUE(m_reports.Containing(L"InitInstance starts Rapport").empty());
        engine->ShutDown();
    }
    // The language belongs to the thread and would otherwise stay German for the tests that run
    // after this one.
    SetThreadUILanguage(0x0400);
}

TEST_F(ArchiveStartTest, RefusedOrOverriddenArchiveProject) {
    CString const other = Project("other");
    CString const outside = Project("elsewhere");
    // In each case the base file given on the command line wins. The first archive names a project
    // outside the location; the second one's path begins with the location but leaves it again
    // through "..", so comparing the beginning of the path would not be enough. The third is a
    // project within the location, set aside by the user's override, and the fourth archive names
    // none. A report is expected for the first two alone.
    struct Case {
        char const* name;
        std::vector<std::string> pairs;
        unsigned long override;
        char const* report;
    } const cases[] = {
        {"outside the location", {"PresentationPath=" + Str(outside), "Rapport=R"}, 0, "elsewhere"},
        {"with ..",
         {"PresentationPath=" + Str(Wide("presentations/../elsewhere/Revoraraduzo.bse")), "Rapport=R"},
         0,
         ".."},
        {"override", {"PresentationPath=" + Str(Project("presentations/G")), "Rapport=R"}, 1, nullptr},
        {"no block", {}, 0, nullptr},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_recording = {};
        m_boxes.clear();
        CRevoraraduzoEngine::WriteProfileInt(L"Settings", L"NetquillProjectOverride", c.override);
        CString const archive = Archive("x" + std::to_string(++n) + ".mzq", c.pairs);
        // The message made with an empty path and cut to 20 characters leaves its fixed beginning,
        // which is found whatever path the report names.
        CString const refused = RevoraraduzoFormat(text::ArchivProjektAbgelehnt, L"").Left(20);
        size_t const before = m_reports.Containing(refused).size();
        auto engine = Engine();
        ASSERT_EQ(engine->StartUp(Arguments(archive, other)), Start::Running);
        // The base argument counts; the archive is loaded, no rapport, the archive page shown.
        EXPECT_EQ(engine->BasePath(), other);
        // The write protection belongs to a project taken from the archive; with the base file
        // from the command line it is not set.
        EXPECT_FALSE(engine->ProjektSchreibgeschuetzt());
        EXPECT_TRUE(engine->ArchivProjektInfos().empty());
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_EQ(m_recording.calls.back(), "ZeigeArchivSeite");
        EXPECT_TRUE(Contains(m_recording.calls, "ArchivLaden " + Str(archive) + " add"));
        EXPECT_EQ(m_reports.Containing(refused).size() - before, c.report ? 1u : 0u);
        engine->ShutDown();
    }
}

TEST_F(ArchiveStartTest, UnsafeRapportValuesAreNotStarted) {
    CString const named = Project("presentations/Getriebe");
    // The value of [a] is "1,[Los]=9". Joined into the rapport's text it would read like two
    // values, [a]=1 and [Los]=9, so a value of this form is turned down before the question is
    // even asked.
    CString const archive = Archive("a.mzq", {"PresentationPath=" + Str(named), "Rapport=Pruefung", "[a]=1,[Los]=9"});
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp(Arguments(archive, L"")), Start::Running);
    EXPECT_TRUE(m_boxes.empty());
    for (std::string const& call : m_recording.calls)
        EXPECT_EQ(call.find("code 51"), std::string::npos);
    // The report quotes the values, so the user can see why the rapport did not start.
    EXPECT_EQ(m_reports.Containing(L"[a]=1,[Los]=9").size(), 1u);
    engine->ShutDown();
}

TEST_F(EngineTest, OpenedFilesLoadOrSwitch) {
    CString const first = Project("a");
    CString const second = Project("b");
    auto engine = Engine();
    ASSERT_EQ(engine->StartUp({first}), Start::Running);
    // The ending decides: an mzq file goes to the presentation as an archive to add. The file need
    // not exist here, since the recording presentation just notes the call.
    engine->DateiOeffnen(L"/x/y.mzq");
    EXPECT_EQ(m_recording.calls.back(), "ArchivLaden /x/y.mzq add");
    engine->DateiOeffnen(second);
    EXPECT_EQ(engine->BasePath(), second);
    // A file that is neither an archive nor a base file changes nothing, the running project
    // stays.
    engine->DateiOeffnen(L"/x/readme.txt");
    EXPECT_EQ(engine->BasePath(), second);
    engine->ShutDown();
}

}  // namespace
