// The application object on projects in temporary folders: the start by command line, title
// and start line, the save rules at the end, saving at each write protection, and switching to
// a project that cannot start.

#include "FlowRecorder.h"
#include "SeaTestSupport.h"

#include "main-application/ui/AboutDlg.h"
#include "main-application/ui/MainFrm.h"
#include "main-application/ProjectTable.h"
#include "main-application/ui/ShellOpen.h"
#include "main-application/ui/Sonvara.h"
#include "main-application/ui/SonvaraStrings.h"

#include "Bellcove/RegistryKey.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/FileBytes.h"
#include "platform/ui/ContextMenuManager.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using platform::testing::ChildProcess;

namespace fs = std::filesystem;

// Message boxes take their default button unless told; texts are kept.
class Boxes {
public:
    // Both hooks keep a pointer to this object, so it must stay in place while they are set. The
    // hooks found here are kept and put back by the destructor; objects that follow or enclose one
    // another therefore restore in the right order.
    Boxes() {
        m_previous = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            texts.push_back(text);
            return answer != 0 ? answer : platform::DefaultMessageBoxAnswer(type);
        });
        m_open = platform::SetOpenFileHook([this](const platform::OpenFileRequest& request, CString& path) {
            // The title is kept before the answer is known, so a cancelled request is recorded
            // too.
            openTitles.push_back(request.title);
            // An empty list acts as Cancel. Otherwise each request uses up the first entry: with
            // {plain, good} the first dialog returns plain, the second good and a third would be
            // cancelled.
            if (chosen.empty())
                return false;
            path = chosen.front();
            chosen.erase(chosen.begin());
            return true;
        });
    }
    ~Boxes() {
        platform::SetMessageBoxHook(m_previous);
        platform::SetOpenFileHook(m_open);
    }
    std::vector<CString> texts;
    std::vector<CString> openTitles;
    std::vector<CString> chosen;
    // 0 takes the default button of each box; another value, such as IDNO, answers every box with
    // it while it is set.
    int answer = 0;

private:
    platform::MessageBoxHook m_previous;
    platform::OpenFileHook m_open;
};

using platform::testing::ReadBytes;

// Writes to the registry folder that OwnRegistry has set, so it may run only after that object
// exists. The tests call it before the start, which derives the write protection from it: status 0
// with auto-save, 1 without. If the key cannot be created, the assertion leaves this function and
// not the calling test.
void SetAutoSave(bool on) {
    CRegistryKey key;
    ASSERT_TRUE(key.Create(L"Software\\Brenlo Sonvara Application\\Sonvara\\ApplicationSettings"));
    key.SetIntValue(on ? 1 : 0, L"AutoSaveAtExit");
}

// A registry of this process alone (tests running beside it change the same settings), removed
// at the end.
struct OwnRegistry {
    // The member folder is built before this body runs, although it is declared below, so its path
    // is ready. Programs started by the tests read their settings there as well, through the
    // environment they inherit.
    OwnRegistry() { setenv("SONVARA_REGISTRY_DIR", folder.Path().c_str(), 1); }
    platform::testing::TempFolder folder{"sonvara-app-tests"};
};

// The project table of the application objects in this process (the program's own is shared by
// all copies on the machine).
CString TestTableName() {
    CString name;
    // The process id keeps test processes that run side by side out of each other's table.
    name.Format(L"Sonvara.AppTest.%d", static_cast<int>(getpid()));
    return name;
}

// The used slots of a project table, read through a mapping of its own.
std::vector<CString> TableSlots(const CString& name) {
    SonvaraIPO reader(name);
    // Held until the function returns, so another process cannot change slots between two reads. A
    // lock that is not had within kTimeout fails the test's expectation.
    ProjectTableLock lock(reader, ProjectTableLock::kTimeout);
    EXPECT_TRUE(lock.Locked());
    std::vector<CString> used;
    // An empty slot is a free one. The result follows the slot order, and the slots themselves may
    // have gaps.
    for (int slot = 0; slot < CSonvaraExchange::kSlots; ++slot)
        if (!reader.Table().Slot(slot).IsEmpty())
            used.push_back(reader.Table().Slot(slot));
    return used;
}

// The table holds paths in this form, so an expected base file has to pass through the same
// function before it is compared with a slot.
CString Normalized(const CString& path) {
    CString normalized;
    EXPECT_TRUE(CSonvaraExchange::NormalizedPath(path, normalized));
    return normalized;
}

// Starts the program with the words after its name; its error output goes to the file, and its
// standard output to the other file when one is named.
std::unique_ptr<ChildProcess> StartProgram(std::vector<std::string> words, const fs::path& errors,
                                           const fs::path& output = {}) {
    // The list is a copy of the caller's, and the program's path goes in front of it: {"-runfor",
    // "4"} becomes the path, "-runfor", "4".
    words.insert(words.begin(), platform::testing::BinPath(SONVARA_PROGRAM));
    ChildProcess::Streams files;
    files.outputFile = output.string();
    files.errorFile = errors.string();
    auto child = std::make_unique<ChildProcess>(words, files);
    // A failed start is only noted here and the child is returned all the same, so callers assert
    // Started() again before they wait for it or signal it.
    EXPECT_TRUE(child->Started());
    return child;
}

// Waits until the program's error output shows the first report of the start.
bool WaitForStart(const fs::path& errors) {
    // Reads the growing file anew at each try and gives up after 20 seconds with false. A signal
    // sent before this report could reach the program before it is ready to end in order.
    return platform::testing::Eventually(
        [&] { return ReadBytes(errors).find("No 'LoadDLL' list") != std::string::npos; }, std::chrono::seconds(20));
}

// Gives each test an application object, a temporary folder and a record of the claimed and
// released project slots. Tests with several cases call TearDown and SetUp between them, so each
// case has a new application object, and the framework's own TearDown ends the last one. The
// folder and the record are not renewed by that pair: cases use project folders of different
// names, and a test clears slots where it compares the whole list.
class SonvaraApp : public ::testing::Test {
protected:
    void SetUp() override {
        // Built at the first SetUp and kept until the process ends. It must come before the
        // application object and the first registry access, which would otherwise reach the user's
        // own settings.
        static OwnRegistry registry;
        platform::ui::StartForTests();
        m_app = std::make_unique<CSonvaraApp>(TestTableName());
        // Takes the place of the real table: both handlers only note the call with the base file
        // current at that moment, and the claim is always granted, so no other running program can
        // refuse a test's project.
        m_app->SetProjectSlotHandlers(
            [this](CSonvaraApp& app) {
                slots.push_back(L"claim " + app.BaseFile());
                return true;
            },
            [this](CSonvaraApp& app) { slots.push_back(L"release " + app.BaseFile()); });
        // The registry folder is shared by the tests of this process, so a value left by an
        // earlier test is overwritten here.
        SetAutoSave(false);
    }
    void TearDown() override {
        // After Quit, or after a failed switch, the window is already gone; only a living one is
        // told to close.
        if (CMainFrame* frame = m_app->Frame(); frame && ::IsWindow(frame->m_hWnd))
            frame->SendMessage(WM_CLOSE);
        // Runs a second time after a test that called Quit, so ExitInstance has to bear being
        // called twice.
        m_app->ExitInstance();
        // Messages still waiting may lead to the application object, so they are handled before it
        // is destroyed.
        platform::ui::PumpPending();
        m_app.reset();
    }

    // A project: base file, application sea (with the user level) and configuration sea.
    CString Project(const char* folder, int level, const std::vector<std::string>& base = {}) {
        const fs::path dir = m_temp.Path() / folder;
        fs::create_directories(dir);
        // The names are relative, so both seas are looked for beside the base file. Further lines
        // of the caller follow these two.
        std::vector<std::string> lines = {"ApplicationFile: app.sea", "ConfigFile: config.sea"};
        lines.insert(lines.end(), base.begin(), base.end());
        seatest::WriteBytes(platform::FromUtf8((dir / "base.bse").string()), seatest::SeaText(lines));
        seatest::WriteBytes(platform::FromUtf8((dir / "app.sea").string()),
                            seatest::SeaText({"CurrentUserLevel: " + std::to_string(level)}));
        // The project's one module is a recorder. What the application tells its modules can then
        // be read from flowtest::Calls and CallsOf.
        seatest::WriteBytes(platform::FromUtf8((dir / "config.sea").string()),
                            seatest::SeaText({"Root.Modules: {", "  CFlowRecorder Recorder", "}"}));
        return platform::FromUtf8((dir / "base.bse").string());
    }
    bool Start(std::vector<CString> arguments) {
        // The list starts with the first word after the program's name, so a base file comes first
        // in it.
        m_app->SetArguments(std::move(arguments));
        return m_app->InitInstance() != FALSE;
    }
    // Quits as the menu command does: the main window closes, then the program ends.
    void Quit() {
        m_app->Frame()->SendMessage(WM_CLOSE);
        // Closing the window may leave messages behind; they are worked off before the program's
        // end, as its message loop would do.
        platform::ui::PumpPending();
        m_app->ExitInstance();
    }

    // Declared before the application object and so destroyed after it: the project folders are
    // still there while the application goes away.
    seatest::TempFolder m_temp;
    std::unique_ptr<CSonvaraApp> m_app;
    std::vector<CString> slots;
};

TEST_F(SonvaraApp, CommandLinesStartOrEndTheProgram) {
    const CString good = Project("good", 2);
    const CString plain = platform::FromUtf8((m_temp.Path() / "plain.bse").string());
    seatest::WriteBytes(plain, seatest::SeaText({"Other: 1"}));
    CString missingText;
    // The expected texts come from the same resources the program uses, so they follow the display
    // language. In 204 the placeholder %1 gives way to the path.
    missingText.LoadString(200);
    CString invalidText;
    invalidText.LoadString(204);
    invalidText.Replace(L"%1", plain);
    CString noneText;
    noneText.LoadString(205);
    const CString debugText = L"Jetzt ist die Gelegenheit, einen Debugger anzubinden!";
    struct Case {
        const char* name;
        std::vector<CString> arguments;
        std::vector<CString> chosen;
        bool started;
        std::vector<CString> boxes;
    };
    // Without a word the user is told so and asked for a file; an invalid choice brings its own
    // box and the question again, until a good file or Cancel. A named file that fails ends the
    // start with one box. After the base file -attachdebug counts each time and in either case of
    // letters; as the first word it is taken for the base file, which is then missing.
    const std::vector<Case> cases = {
        {"none, dialog cancelled", {}, {}, false, {noneText}},
        {"none, an invalid file then a good one", {}, {plain, good}, true, {noneText, invalidText}},
        {"missing file", {L"/no/such/base.bse"}, {}, false, {missingText}},
        {"no ApplicationFile", {plain}, {}, false, {invalidText}},
        {"-attachdebug twice", {good, L"-attachdebug", L"-AttachDebug"}, {}, true, {debugText, debugText}},
        {"-attachdebug first is the base file", {L"-attachdebug", good}, {}, false, {missingText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes boxes;
        boxes.chosen = c.chosen;
        slots.clear();
        EXPECT_EQ(Start(c.arguments), c.started);
        EXPECT_EQ(boxes.texts, c.boxes);
        // The main window is created even when no project starts; it only stays hidden.
        ASSERT_NE(m_app->Frame(), nullptr);
        EXPECT_EQ(m_app->Frame()->IsWindowVisible() != FALSE, c.started) << "no window without a project";
        EXPECT_EQ(m_app->ProjectRuns(), c.started);
        if (c.started) {
            // The slot is claimed once, under the path as it was given.
            EXPECT_EQ(slots, std::vector<CString>{L"claim " + good});
        }
        // Done while boxes still lives, so a message box at the closing would meet the hook and
        // not wait for a user.
        TearDown();
        SetUp();
    }
}

// The debugger prompt exists in German only: every language shows it.
TEST_F(SonvaraApp, TheDebuggerPromptReadsInGermanInEitherLanguage) {
    const CString good = Project("good", 2);
    struct Case {
        LANGID language;
        const wchar_t* prompt;
    } const cases[] = {
        // English first: the program's first start names its context menus in its language, and
        // the other tests look for the English names.
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Jetzt ist die Gelegenheit, einen Debugger anzubinden!"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Jetzt ist die Gelegenheit, einen Debugger anzubinden!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before the start, which loads its texts and names its menus in this language.
        platform::SetResourceLanguage(c.language);
        Boxes boxes;
        EXPECT_TRUE(Start({good, L"-attachdebug"}));
        EXPECT_EQ(boxes.texts, std::vector<CString>{CString(c.prompt)});
        TearDown();
        SetUp();
    }
    // Reached after failed expectations too, since nothing in the loop leaves the test, so later
    // tests do not run in German.
    platform::SetResourceLanguage(0);
}

TEST_F(SonvaraApp, TitleAndStartLine) {
    struct Case {
        const char* name;
        std::vector<std::string> application;
        const wchar_t* title;
    };
    const Case cases[] = {
        {"plain", {}, L"Sonvara"},
        {"platform", {"PlatformName: \"Bench 4\""}, L"Sonvara Bench 4"},
        {"own title", {"ApplicationWindowTitle: \"Line 3\"", "PlatformName: \"Bench 4\""}, L"Line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes boxes;
        const CString base = Project(c.name, 2);
        std::vector<std::string> lines = {"CurrentUserLevel: 2"};
        lines.insert(lines.end(), c.application.begin(), c.application.end());
        // Replaces the whole application sea that Project has written, so the user level has to be
        // among the new lines. It must happen before the start reads the file.
        seatest::WriteBytes(platform::FromUtf8((fs::path(platform::ToUtf8(base)).parent_path() / "app.sea").string()),
                            seatest::SeaText(lines));
        ASSERT_TRUE(Start({base}));
        EXPECT_EQ(m_app->Title(), CString(c.title));
        CString shown;
        m_app->Frame()->GetWindowText(shown);
        EXPECT_EQ(shown, CString(c.title));
        TearDown();
        SetUp();
    }

    const CString version = CSonvaraApp::VersionText(L"1.2.3.4");
    // Position 0 means that the text begins this way; what follows the last hyphen is left open.
    EXPECT_EQ(version.Find(L"Version 1.2.3.4-XP-"), 0) << platform::ToUtf8(version);
    EXPECT_EQ(CSonvaraApp::StartLine(L"/p/", L"V", L""), CString(L" \n***** /p/ started with Sonvara V\n\n"));
    EXPECT_EQ(CSonvaraApp::StartLine(L"/p/", L"V", L"B-7"),
              CString(L" \n***** /p/ started with Sonvara V and VyrBox \u2018B-7\u2019\n\n"));
    // The line has an upper limit of 499 characters. Uncut, this one would have 633: 8 before the
    // path, the 600 of the path and 25 after it, the two line ends included.
    const CString longLine = CSonvaraApp::StartLine(CString(L'x', 600), L"V", L"");
    EXPECT_EQ(longLine.GetLength(), 499);
}

TEST_F(SonvaraApp, TheStartLineAndTheModuleShutdownGoToTheLog) {
    Boxes boxes;
    const CString base = Project("logged", 2);
    ASSERT_TRUE(Start({base}));
    // The start line must not show up in this list of the output window; the log files are
    // searched for it further down.
    COutputList& internal = m_app->Frame()->OutputWindow().List(1);
    for (int i = 0; i < internal.GetCount(); ++i) {
        CString line;
        internal.GetText(i, line);
        EXPECT_EQ(line.Find(L"started with Sonvara"), -1);
    }
    // Joins every .txt file below the project's folder, so the test needs to know neither the name
    // nor the number of the log files.
    const auto logged = [this](const char* folder) {
        std::string text;
        for (const auto& entry : fs::recursive_directory_iterator(m_temp.Path() / folder))
            if (entry.path().extension() == ".txt")
                text += ReadBytes(entry.path());
        return text;
    };
    // A switch stops the project as the end does: the last reports of its modules go to its log.
    ASSERT_TRUE(m_app->SwitchProject(Project("next", 2)));
    // Looked for before Quit, so that the report can only come from the switch.
    EXPECT_NE(logged("logged").find("Recorder shuts down"), std::string::npos) << "at a switch";
    Quit();
    EXPECT_NE(logged("logged").find("started with Sonvara"), std::string::npos);
    EXPECT_NE(logged("next").find("started with Sonvara"), std::string::npos);
    EXPECT_NE(logged("next").find("Recorder shuts down"), std::string::npos) << "at the end";
}

TEST_F(SonvaraApp, QuittingWritesTheSeasByTheSaveRules) {
    struct Case {
        const char* name;
        bool autoSave;
        int level;
        bool readOnlyBase;
        bool applicationWritten;
        bool preferenceWritten;
    };
    // Three conditions meet here. Without auto-save nothing is written, and at level 0 nothing
    // either. A read-only base file holds back the application sea alone: the preference sea is
    // still written, as the last row shows.
    const Case cases[] = {
        {"auto-save off", false, 2, false, false, false},
        {"auto-save on, maintenance", true, 1, false, true, true},
        {"auto-save on, operator", true, 0, false, false, false},
        {"auto-save on, read-only base", true, 2, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes boxes;
        SetAutoSave(c.autoSave);
        const CString base = Project(c.name, c.level);
        const fs::path dir = fs::path(platform::ToUtf8(base)).parent_path();
        ASSERT_TRUE(Start({base}));
        EXPECT_EQ(CSeaBase::GlobalWriteProtectionStatus(), c.autoSave ? 0 : 1);
        // Made read-only while the project runs (as another tool would).
        if (c.readOnlyBase)
            fs::permissions(dir / "base.bse", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        // The markers change the seas in memory only. They reach the files if, and only if, the
        // end of the program saves.
        CSeaBase::ApplicationSea()->LookupSetInt(L"Marker", 41);
        CSeaBase::PreferenceSea()->LookupSetInt(L"PreferenceMarker", 42);
        Quit();
        EXPECT_EQ(ReadBytes(dir / "app.sea").find("Marker") != std::string::npos, c.applicationWritten);
        // Project makes no preference file, so a missing one is the normal sign that nothing was
        // saved and must be asked for before reading.
        const bool preference = fs::exists(dir / "Preference.sea") &&
                                ReadBytes(dir / "Preference.sea").find("PreferenceMarker") != std::string::npos;
        EXPECT_EQ(preference, c.preferenceWritten);
        EXPECT_EQ(slots.back(), L"release " + base) << "the slot is freed after the seas";
        // Has no effect in the cases that left the file writable.
        fs::permissions(dir / "base.bse", fs::perms::owner_write, fs::perm_options::add);
        TearDown();
        SetUp();
    }
}

TEST_F(SonvaraApp, SaveCurrentSettingsAtEachWriteProtection) {
    CString question;
    question.LoadString(214);
    struct Case {
        const char* name;
        int protection;
        bool readOnlyBase;
        int answer;
        bool written;
        std::vector<CString> boxes;
        int protectionAfter;
    };
    // Status 1 saves without a question and stays 1. A read-only base file found at status 0
    // raises it to 2, and the answer then decides about the writing, not about the status. Status
    // 3 writes nothing and shows no box.
    const std::vector<Case> cases = {
        {"status 1 saves without asking", 1, false, 0, true, {}, 1},
        {"read-only base asks, Yes", 0, true, IDYES, true, {question}, 2},
        {"read-only base asks, No", 0, true, IDNO, false, {question}, 2},
        {"status 3 writes nothing", 3, false, 0, false, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString base = Project(c.name, 1);
        const fs::path dir = fs::path(platform::ToUtf8(base)).parent_path();
        {
            // Has a block of its own: boxes of the start stay out of the list compared below, and
            // its hooks are taken back before the next object sets its own.
            Boxes starting;
            ASSERT_TRUE(Start({base}));
        }
        // Set after the start, which chooses a status itself and would overwrite this one.
        CSeaBase::SetGlobalWriteProtectionStatus(c.protection);
        if (c.readOnlyBase)
            fs::permissions(dir / "base.bse", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        CSeaBase::ApplicationSea()->LookupSetInt(L"Marker", 41);
        // Drops the calls made during the start, so that the comparison below sees those of the
        // saving alone.
        flowtest::Calls().clear();
        Boxes boxes;
        boxes.answer = c.answer;
        m_app->Frame()->SendMessage(WM_COMMAND, 57603, 0);
        EXPECT_EQ(boxes.texts, c.boxes);
        EXPECT_EQ(ReadBytes(dir / "app.sea").find("Marker") != std::string::npos, c.written);
        EXPECT_EQ(CSeaBase::GlobalWriteProtectionStatus(), c.protectionAfter);
        // The modules are told exactly once in each case, even where the answer is No or the
        // status lets nothing be written.
        EXPECT_EQ(flowtest::CallsOf(L"SetSpecialMode"),
                  (std::vector<flowtest::Call>{{L"SetSpecialMode", 4, 0, L"$FileSave"}}));
        fs::permissions(dir / "base.bse", fs::perms::owner_write, fs::perm_options::add);
        TearDown();
        SetUp();
    }
}

TEST_F(SonvaraApp, SwitchingFreesTheOldSlotAndAFailingProjectCloses) {
    // The recorded calls go on to the project table.
    m_app->SetProjectSlotHandlers(
        [this](CSonvaraApp& app) {
            slots.push_back(L"claim " + app.BaseFile());
            return app.EnterProject();
        },
        [this](CSonvaraApp& app) {
            slots.push_back(L"release " + app.BaseFile());
            app.LeaveProject();
        });
    Boxes boxes;
    const CString first = Project("first", 2);
    const CString second = Project("second", 2);
    ASSERT_TRUE(Start({first}));
    EXPECT_EQ(TableSlots(TestTableName()), std::vector<CString>{Normalized(first)});
    EXPECT_TRUE(m_app->SwitchProject(second));
    // The old slot is released before the new one is claimed, so the program never holds two.
    EXPECT_EQ(slots, (std::vector<CString>{L"claim " + first, L"release " + first, L"claim " + second}));
    EXPECT_EQ(TableSlots(TestTableName()), std::vector<CString>{Normalized(second)}) << "only the new project";
    EXPECT_EQ(m_app->BaseFile(), second);
    EXPECT_EQ(m_app->Frame()->TestState(), 1);
    EXPECT_EQ(flowtest::CallsOf(L"AblaufSteuerKommando").front().number, 7u) << "the running test is reset first";

    // A name relative to the folder current when the switch is asked names that file, though the
    // stop makes the old project's folder current.
    const CString third = Project("third", 2);
    const fs::path asked = fs::current_path();
    // The current folder belongs to the whole process. It is changed for this one call and put
    // back before the checks, so a failed expectation leaves no trace of it.
    fs::current_path(m_temp.Path());
    slots.clear();
    const bool switched = m_app->SwitchProject(L"third/base.bse");
    fs::current_path(asked);
    EXPECT_TRUE(switched);
    EXPECT_EQ(m_app->BaseFile(), third);
    EXPECT_EQ(slots, (std::vector<CString>{L"release " + second, L"claim " + third}));
    EXPECT_EQ(TableSlots(TestTableName()), std::vector<CString>{Normalized(third)});
    // Returns to the second project, so the failing switch below starts from a known one and its
    // record begins with that release.
    ASSERT_TRUE(m_app->SwitchProject(second));

    const fs::path broken = m_temp.Path() / "broken";
    fs::create_directories(broken);
    const CString brokenBase = platform::FromUtf8((broken / "base.bse").string());
    // $Nil names no application file, so this project cannot start although its base file exists.
    seatest::WriteBytes(brokenBase, seatest::SeaText({"ApplicationFile: $Nil"}));
    slots.clear();
    CString failure;
    failure.LoadString(206);
    EXPECT_FALSE(m_app->SwitchProject(brokenBase));
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_EQ(boxes.texts.back(), failure);
    // The old project is stopped before the new one is tried, so there is none to return to. The
    // broken one had already claimed its slot and gives it back itself.
    EXPECT_EQ(slots, (std::vector<CString>{L"release " + second, L"claim " + brokenBase, L"release " + brokenBase}));
    EXPECT_TRUE(TableSlots(TestTableName()).empty()) << "the failed project's slot is cleared";
    // The handle is taken before the waiting messages are handled, since the window behind Frame()
    // is gone afterwards. IsWindow can still be asked about the bare handle.
    HWND frame = m_app->Frame()->m_hWnd;
    platform::ui::PumpPending();
    EXPECT_FALSE(::IsWindow(frame)) << "the program closes";
}

TEST_F(SonvaraApp, ProjectFolderAboutAndHelpGoToTheDesktop) {
    struct Case {
        const wchar_t* defaultPath;
        const wchar_t* folder;
    };
    // Only a last folder named Application is cut off, with either kind of separator. In
    // L"/srv/Application/x/" it is not the last one, and L"Application\\" has nothing in front
    // that could remain, so both come back as they were.
    const Case cases[] = {{L"C:\\Brenlo\\Measurement\\Application\\", L"C:\\Brenlo\\Measurement\\"},
                          {L"/srv/bench/Application/", L"/srv/bench/"},
                          {L"/srv/Application/x/", L"/srv/Application/x/"},
                          {L"Application\\", L"Application\\"}};
    for (const Case& c : cases)
        EXPECT_EQ(CSonvaraApp::ProjectFolderOf(c.defaultPath), CString(c.folder)) << platform::ToUtf8(c.defaultPath);

    std::vector<CString> opened;
    // Replaces the desktop's opener by a list. It refers to the local opened, so it is taken away
    // again before the results are checked.
    shell_open::SetOpener([&](const CString& target) {
        opened.push_back(target);
        return true;
    });
    Boxes boxes;
    // Called directly, before any start: without a project there is no folder to open.
    m_app->OnProjectFolder();
    EXPECT_TRUE(opened.empty()) << "no project runs";
    ASSERT_TRUE(Start({Project("folder", 2)}));
    m_app->Frame()->SendMessage(WM_COMMAND, 32824, 0);
    // The help file beside the program is not installed with the build: the box says where
    // help is instead, in the display language.
    const size_t boxesBefore = boxes.texts.size();
    m_app->Frame()->SendMessage(WM_COMMAND, 57670, 0);
    shell_open::SetOpener({});
    // One target for two commands: the folder was opened, and the help command opened nothing and
    // showed its box instead.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], CSeaBase::DefaultPath());
    ASSERT_EQ(boxes.texts.size(), boxesBefore + 1);
    const CString& help = boxes.texts.back();
    EXPECT_NE(help.Find(L"No help file is installed here:\n"), -1) << platform::ToUtf8(help);
    EXPECT_NE(help.Find(L"/Sonvara.html\n"), -1) << platform::ToUtf8(help);
    EXPECT_NE(help.Find(L"https://docs.brenlo.example/sonvara/manuals"), -1) << platform::ToUtf8(help);

    // The dialog's text can be read without opening a window.
    const CAboutDlg about(L"2.5.0.1");
    EXPECT_EQ(about.Text().Find(L"Sonvara\nVersion 2.5.0.1-"), 0);
    EXPECT_NE(about.Text().Find(L"(XP)-Build " + CSonvaraApp::BuildDate()), -1);
}

// The start registers the edit menu and the scope's edit menu with the application's context
// menus, under their names; shown for the main window they offer their items.
TEST_F(SonvaraApp, TheStartRegistersTheEditAndExplorerContextMenus) {
    ASSERT_TRUE(Start({Project("menus", 2)}));
    CContextMenuManager& menus = platform::ui::ContextMenuManager();
    const std::vector<CString> names = menus.GetMenuNames();
    for (const wchar_t* name : {L"Edit", L"Explorer"})
        EXPECT_NE(std::find(names.begin(), names.end(), CString(name)), names.end()) << platform::ToUtf8(name);
    struct Item {
        UINT id;
        const wchar_t* text;
    };
    struct Case {
        const wchar_t* name;
        UINT resource;
        std::vector<Item> items;  // id 0: a separator
        UINT offered;             // enabled for the main window without a view (0: not shown)
    };
    const std::vector<Case> cases = {
        {L"Edit", 119, {{57635, L"Cut"}, {57634, L"Copy"}, {57637, L"Paste"}}, 57634},
        {L"Explorer",
         174,
         {{40020, L"Which curve is this?"},
          {0, L""},
          {40021, L"Enter new point here"},
          {40022, L"Delete this point"},
          {40046, L"Edit point position..."},
          {40023, L"Place new point..."}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.name));
        UINT resource = 0;
        // Also hands back the number of the resource the menu came from. The menu is destroyed
        // once its items have been compared.
        HMENU menu = menus.GetMenuByName(c.name, &resource);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(resource, c.resource);
        // A context menu's resource is a menu bar whose first entry holds the items, so the popup
        // is one level down.
        HMENU popup = ::GetSubMenu(menu, 0);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(::GetMenuItemCount(popup), static_cast<int>(c.items.size()));
        for (int i = 0; i < static_cast<int>(c.items.size()); ++i) {
            // A separator answers with id 0, the value the table gives it.
            EXPECT_EQ(::GetMenuItemID(popup, i), c.items[i].id) << i;
            // Filled with zeros, so a separator, which has no text to copy, compares as an empty
            // string.
            wchar_t text[64] = {};
            ::GetMenuStringW(popup, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            EXPECT_EQ(CString(text), CString(c.items[i].text)) << i;
        }
        ::DestroyMenu(menu);
        if (c.offered == 0)
            continue;
        // Shown for the main window: its item is offered, an item of the other menu is not.
        const UINT other = c.resource == 119 ? 40021 : 57637;
        // Both start with the value that fails below. If the menu never opens, the callback does
        // not run and the test does not pass unnoticed.
        bool offered = false;
        bool foreign = true;
        // Has to be set before the menu is shown, because ShowPopupMenu does not return until the
        // menu has closed.
        platform::ui::WhenPopupMenuOpens([&] {
            // The item that must be missing is tried first: choosing the right one closes the
            // menu, and after that nothing could be found in it.
            foreign = platform::ui::ChooseFromOpenPopupMenu(other);
            offered = platform::ui::ChooseFromOpenPopupMenu(c.offered);
            // A menu left open would wait for a choice that never comes.
            for (const Item& item : c.items)
                if (!offered && item.id != 0 && platform::ui::ChooseFromOpenPopupMenu(item.id))
                    break;
        });
        EXPECT_TRUE(menus.ShowPopupMenu(c.resource, 20, 20, m_app->Frame()));
        // Handles the chosen command before the next step, in case it was posted and not sent.
        platform::ui::PumpPending();
        EXPECT_TRUE(offered);
        EXPECT_FALSE(foreign);
    }
}

// The program itself, without a display: it ends after the given time or on SIGTERM, and the
// ordinary shutdown writes the seas and the log.
TEST_F(SonvaraApp, TheProgramRunsHeadlessAndStopsInOrder) {
    // The started program reads this setting from the shared registry folder; without it the end
    // would write no seas and the check for "Software-Version" would fail.
    SetAutoSave(true);
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "-runfor");
        const CString base = Project(bySignal ? "signal" : "timed", 2);
        const fs::path dir = fs::path(platform::ToUtf8(base)).parent_path();
        std::vector<std::string> words = {platform::ToUtf8(base)};
        // Time enough for the start under the sanitizers on a busy machine: a run that ends
        // during the start stops reading and fails the start by design.
        if (!bySignal)
            words.insert(words.end(), {"-runfor", "4"});
        const auto child = StartProgram(words, dir / "stderr.txt");
        ASSERT_TRUE(child->Started());
        if (bySignal) {
            // Waits for the first report of the start (the log is flushed at the end).
            EXPECT_TRUE(WaitForStart(dir / "stderr.txt"));
            child->Signal(SIGTERM);
        }
        ASSERT_EQ(child->Wait(), 0) << ReadBytes(dir / "stderr.txt");
        // Project does not write this entry, so finding it proves that the program itself saved
        // the sea.
        EXPECT_NE(ReadBytes(dir / "app.sea").find("Software-Version"), std::string::npos) << "saved at the end";
        EXPECT_NE(ReadBytes(dir / "stderr.txt").find("No 'LoadDLL' list"), std::string::npos) << "reports on stderr";
        bool logged = false;
        // The error output has the same extension and may hold the start line as well, so it is
        // left out; otherwise it could pass for the log.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".txt" && entry.path().filename() != "stderr.txt" &&
                ReadBytes(entry.path()).find("started with Sonvara") != std::string::npos)
                logged = true;
        EXPECT_TRUE(logged) << "the start line is in the log";
    }
    // If an assertion leaves the test earlier, the next SetUp switches auto-save off.
    SetAutoSave(false);
}

TEST_F(SonvaraApp, SighupEndsTheRunInOrderAsSigtermDoes) {
    SetAutoSave(true);
    const CString base = Project("hangup", 2);
    const fs::path dir = fs::path(platform::ToUtf8(base)).parent_path();
    const auto child = StartProgram({platform::ToUtf8(base)}, dir / "stderr.txt");
    ASSERT_TRUE(child->Started());
    EXPECT_TRUE(WaitForStart(dir / "stderr.txt"));
    // Left to its default, this signal would end the process at once: no exit code 0 and no saved
    // sea.
    child->Signal(SIGHUP);
    EXPECT_EQ(child->Wait(), 0) << ReadBytes(dir / "stderr.txt");
    EXPECT_NE(ReadBytes(dir / "app.sea").find("Software-Version"), std::string::npos) << "saved at the end";
    SetAutoSave(false);
}

TEST_F(SonvaraApp, TheCommandLineGivesUsageAndNamesWhatItRefuses) {
    const CString base = Project("options", 2);
    const fs::path dir = fs::path(platform::ToUtf8(base)).parent_path();
    const std::string usage = "Usage: Sonvara [base file] [-runfor SECONDS]";
    struct Case {
        std::vector<std::string> words;
        // 0 stands for help or a finished run, 1 for a project that was not found and 2 for a
        // command line that cannot be understood.
        int code;
        // The standard output must begin with this text, while the error output need only contain
        // its own. An empty text asks for an empty stream, so usage and complaints cannot end up
        // in the wrong one.
        std::string output;
        std::string errors;
    };
    // Help is given even beside a base file. The word after -runfor is always taken as its value,
    // so "-5" is refused as a number and not as an unknown option. "3.5" in the last row shows
    // that a fraction is accepted.
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h", platform::ToUtf8(base)}, 0, usage, ""},
        {{"-runfor", "0"}, 2, "", "Sonvara: -runfor needs a positive number of seconds, not '0'\n" + usage},
        {{platform::ToUtf8(base), "-runfor", "-5"}, 2, "", "not '-5'"},
        {{"-runfor", "abc", platform::ToUtf8(base)}, 2, "", "not 'abc'"},
        {{"-runfor", "inf"}, 2, "", "not 'inf'"},
        {{"-runfor", "2x"}, 2, "", "not '2x'"},
        // Decimal numbers only: strtod would take these as 16, 1000, 5 and 0.5 seconds.
        {{"-runfor", "0x10"}, 2, "", "not '0x10'"},
        {{"-runfor", "1e3"}, 2, "", "not '1e3'"},
        {{"-runfor", " 5"}, 2, "", "not ' 5'"},
        {{"-runfor", "+.5"}, 2, "", "not '+.5'"},
        {{"-runfor", "."}, 2, "", "not '.'"},
        {{"-runfor", "1.5.2"}, 2, "", "not '1.5.2'"},
        {{platform::ToUtf8(base), "-runfor"}, 2, "", "Sonvara: -runfor needs a number of seconds"},
        {{"--verbose", platform::ToUtf8(base)}, 2, "", "Sonvara: unknown option '--verbose'"},
        {{"/no/such/base.vyrprj"}, 1, "", "Sonvara: project base file not found: /no/such/base.vyrprj"},
        // Long enough for the start: a run time that ends during the start ends the start.
        {{"-runfor", "3.5", platform::ToUtf8(base)}, 0, "", "No 'LoadDLL' list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        const auto child = StartProgram(c.words, dir / "stderr.txt", dir / "stdout.txt");
        ASSERT_TRUE(child->Started());
        EXPECT_EQ(child->Wait(), c.code) << ReadBytes(dir / "stderr.txt");
        if (c.output.empty())
            EXPECT_EQ(ReadBytes(dir / "stdout.txt"), "");
        else
            EXPECT_EQ(ReadBytes(dir / "stdout.txt").find(c.output), 0u) << ReadBytes(dir / "stdout.txt");
        if (c.errors.empty())
            EXPECT_EQ(ReadBytes(dir / "stderr.txt"), "");
        else
            EXPECT_NE(ReadBytes(dir / "stderr.txt").find(c.errors), std::string::npos) << ReadBytes(dir / "stderr.txt");
    }
}

TEST_F(SonvaraApp, AProjectFolderThatCannotBeWrittenStopsTheStart) {
    Boxes boxes;
    // Starts from an ordinary project and replaces two of its files. The default path then leads
    // to /proc, while ApplicationPath still leads to the temporary folder: the seas can be read,
    // and the start fails at the project folder alone.
    const CString base = Project("unwritable", 2);
    const fs::path dir = fs::path(platform::ToUtf8(base)).parent_path();
    // /proc takes no new files, whoever runs the test.
    seatest::WriteBytes(platform::FromUtf8((dir / "base.bse").string()),
                        seatest::SeaText({"DefaultSeaPath: /proc/self/fdinfo", "ApplicationFile: app.sea",
                                          "ApplicationPath: " + dir.string(), "ConfigFile: config.sea"}));
    seatest::WriteBytes(platform::FromUtf8((dir / "app.sea").string()),
                        seatest::SeaText({"CurrentUserLevel: 2", "PreferenceFile: $Nil"}));
    EXPECT_FALSE(Start({base}));
    EXPECT_FALSE(m_app->Frame()->IsWindowVisible()) << "no window without a project";
    ASSERT_EQ(boxes.texts.size(), 1u);
    // The folder is named on a line of its own at the start of the text. The reason in the
    // parentheses is left open, as only its opening is looked for.
    EXPECT_EQ(boxes.texts[0].Find(L"The project folder\n/proc/self/fdinfo"), 0) << platform::ToUtf8(boxes.texts[0]);
    EXPECT_NE(boxes.texts[0].Find(L"cannot be written ("), -1);
    // The slot is claimed before the folder is tried, so the failing start has to release it.
    EXPECT_EQ(slots, (std::vector<CString>{L"claim " + base, L"release " + base}));
}

TEST_F(SonvaraApp, TimerTicksAndCallbacksStartNoIdleProcessing) {
    CWinThread& loop = *m_app;
    // If one of these counted, each would set off another round of idle work, and a running timer
    // would keep the program busy while nothing happens.
    for (const UINT message : {0x0113u, 0x044Du, 0x044Eu, static_cast<UINT>(WM_PAINT)}) {
        MSG msg{};
        msg.message = message;
        EXPECT_FALSE(loop.IsIdleMessage(&msg)) << std::hex << message;
    }
    // The counter-check: an answer of FALSE to everything would pass the loop above.
    MSG click{};
    click.message = WM_LBUTTONDOWN;
    EXPECT_TRUE(loop.IsIdleMessage(&click));
}

// The state the menu gives a command of the application.
bool CommandEnabled(CMainFrame* frame, UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    // Asks along the same route as an opening menu. TRUE disables a command nobody handles, so the
    // result is false both for a missing handler and for one that forbids the command.
    ui.DoUpdate(frame, TRUE);
    return ui.m_bEnabled != FALSE;
}

// The switches and commands of the application whose menu items only show a check mark, or nothing,
// can be chosen: the menu finds their handler.
TEST_F(SonvaraApp, TheApplicationsSwitchesCanBeChosen) {
    Boxes boxes;
    ASSERT_TRUE(Start({Project("switches", 2)}));
    // The project has to run, as some commands are disabled without one.
    for (const UINT id : {32850u, 32890u, 32874u, 32892u, 32770u, 32806u, 32846u, 32896u, 57601u, 32864u, 57664u})
        EXPECT_TRUE(CommandEnabled(m_app->Frame(), id)) << id;
}

// The folder a command's text names, without its closing separator.
fs::path FolderOf(const std::wstring& text) {
    std::string folder = platform::ToUtf8(CString(text.c_str()));
    // The text may use either separator: L"/tmp/a\\b/" becomes "/tmp/a/b".
    std::replace(folder.begin(), folder.end(), '\\', '/');
    // The length check keeps a lone "/" from being shortened to nothing.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // Works on the text alone, so a folder that has been renamed or removed in the meantime can
    // still be compared.
    return fs::path(folder).lexically_normal();
}

TEST_F(SonvaraApp, BackupAndRestoreNeedMaintenanceLevel) {
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        Boxes boxes;
        int asked = 0;
        // Returning false cancels, so nothing is copied or restored; the test only counts how
        // often the user would be asked.
        m_app->SetBackupChooser([&](const CString&, CString&) {
            ++asked;
            return false;
        });
        ASSERT_TRUE(Start({Project(("level" + std::to_string(level)).c_str(), level)}));
        for (const UINT id : {32843u, 32844u}) {
            EXPECT_EQ(CommandEnabled(m_app->Frame(), id), level >= 1) << id;
            // Sent even where the menu shows the command disabled: at level 0 it must not reach
            // the chooser by this way either.
            m_app->Frame()->SendMessage(WM_COMMAND, id, 0);
        }
        // From level 1 on each of the two commands asks once.
        EXPECT_EQ(asked, level >= 1 ? 2 : 0);
        // With the project stopped both commands are disabled, at level 2 as well.
        m_app->StopSystem(false);
        for (const UINT id : {32843u, 32844u})
            EXPECT_FALSE(CommandEnabled(m_app->Frame(), id)) << "no project runs";
        TearDown();
        SetUp();
    }
}

// A back-up through the menu, the project changed on disk, then the restore: the project folder
// is the back-up's again and the project runs anew in this process.
TEST_F(SonvaraApp, BackupThenRestoreThroughTheMenuRestartsTheProject) {
    Boxes boxes;
    const CString base = Project("bench", 1);
    const fs::path dir = fs::path(platform::ToUtf8(base)).parent_path();
    const fs::path repository = m_temp.Path() / "Repository";
    // The repository must exist beforehand; the back-up makes only its own folder inside it.
    fs::create_directories(repository);
    {
        // The block ends the life of the key object before the program looks up the folder.
        CRegistryKey key;
        ASSERT_TRUE(key.Create(CString(CSonvaraApp::kRepositoryKey) + L"Sonvara"));
        key.SetStringValue(platform::FromUtf8(repository.string()), L"Repository");
    }
    std::vector<CString> repositories;
    // Gives the same name at both questions, so the restore takes the very back-up made before it.
    m_app->SetBackupChooser([&](const CString& folder, CString& name) {
        repositories.push_back(folder);
        name = L"Week 12";
        return true;
    });
    ASSERT_TRUE(Start({base}));
    // Sets what the recorder module answers to a Project call; with this answer both the back-up
    // and the restore go through. The answers are shared by the tests of the process, so the entry
    // is erased at the end.
    flowtest::Answers()[L"Project"] = 0;
    flowtest::Calls().clear();
    m_app->Frame()->SendMessage(WM_COMMAND, 32843, 0);
    // A back-up holds the project under its own folder name, beside backup.xml: Repository, then
    // "Week 12", then "bench".
    const fs::path copy = repository / "Week 12" / "bench";
    EXPECT_TRUE(fs::exists(repository / "Week 12" / "backup.xml"));
    EXPECT_EQ(ReadBytes(copy / "app.sea"), ReadBytes(dir / "app.sea"));
    EXPECT_EQ(ReadBytes(copy / "base.bse"), ReadBytes(dir / "base.bse"));

    // Changed behind the program's back (auto-save is off: the stop writes nothing).
    seatest::WriteBytes(platform::FromUtf8((dir / "app.sea").string()),
                        seatest::SeaText({"CurrentUserLevel: 1", "Changed: 1"}));
    // Forgets the claim of the first start, so the list below shows the restart alone.
    slots.clear();
    m_app->Frame()->SendMessage(WM_COMMAND, 32844, 0);
    EXPECT_EQ(ReadBytes(dir / "app.sea"), ReadBytes(copy / "app.sea")) << "the back-up's seas are back";
    ASSERT_TRUE(m_app->ProjectRuns());
    // The file alone would not prove it: the sea in memory must have been read anew after the
    // restore too.
    EXPECT_FALSE(CSeaBase::ApplicationSea()->HasEntry(L"Changed"));
    EXPECT_NE(m_app->Dispatcher(), nullptr);
    EXPECT_EQ(m_app->BaseFile(), base);
    EXPECT_EQ(slots, (std::vector<CString>{L"release " + base, L"claim " + base})) << "restarted in this process";
    EXPECT_EQ(boxes.texts, std::vector<CString>{}) << "no failure reported";
    // Both the back-up and the restore offer the folder set in the registry.
    EXPECT_EQ(repositories,
              (std::vector<CString>{platform::FromUtf8(repository.string()), platform::FromUtf8(repository.string())}));

    const std::vector<flowtest::Call> project = flowtest::CallsOf(L"Project");
    // One call for each command: number 4 with the back-up, number 9 with the restore.
    ASSERT_EQ(project.size(), 2u);
    EXPECT_EQ(project[0].number, 4u);
    EXPECT_NE(project[0].data, 0);
    // The modules copy into the back-up being built, which then takes the name's place.
    EXPECT_EQ(FolderOf(project[0].text), repository / ".Week 12.building" / "bench");
    EXPECT_EQ(project[1].number, 9u);
    EXPECT_NE(project[1].data, 0);
    // For the restore the modules are given the finished back-up, not the folder used while
    // building it.
    EXPECT_EQ(FolderOf(project[1].text), copy);
    const std::vector<flowtest::Call> reset = flowtest::CallsOf(L"AblaufSteuerKommando");
    ASSERT_FALSE(reset.empty());
    EXPECT_EQ(reset.front().number, 7u) << "the restore stops the project as a switch does";
    flowtest::Answers().erase(L"Project");
}

// A second copy of the program: the same project is asked about (headless: the default No ends
// it), any project is refused while multiple copies are not allowed. The first copy keeps its
// slot of the shared table and frees it when it ends.
TEST_F(SonvaraApp, ASecondCopyIsAskedOrRefusedThroughTheSharedTable) {
    const CString running = Project("running", 2);
    const CString other = Project("other", 2);
    const fs::path dir = m_temp.Path();
    // The run time is an upper bound: if the test leaves early, the program still ends by itself
    // and frees its slot.
    const auto first = StartProgram({platform::ToUtf8(running), "-runfor", "120"}, dir / "first.txt");
    ASSERT_TRUE(first->Started());
    ASSERT_TRUE(WaitForStart(dir / "first.txt")) << ReadBytes(dir / "first.txt");
    // This is the table shared by all copies on the machine, so other projects may be in it.
    // Counting one path keeps the test independent of them.
    const auto countOf = [](const CString& base) {
        const std::vector<CString> used = TableSlots(SonvaraIPO::kDefaultName);
        return std::count(used.begin(), used.end(), Normalized(base));
    };
    EXPECT_EQ(countOf(running), 1);

    struct Case {
        const char* name;
        // A reference to one of the two paths above, which live longer than the table of cases.
        const CString& base;
        DWORD multipleInstances;
        unsigned int box;
        int answer;
    };
    // With copies allowed, only the same project is questioned, and No ends the second copy. With
    // 0 even another project is refused, in a box that has nothing but OK to answer.
    const Case cases[] = {
        {"the same project, answered No", running, 1, sonvara_text::ProjectRunning, IDNO},
        {"another project, one copy allowed", other, 0, sonvara_text::SingleInstance, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRegistryKey key;
        ASSERT_TRUE(key.Create(CSonvaraApp::kProductKey));
        key.SetIntValue(c.multipleInstances, L"MultipleInstancesAllowed");
        const fs::path errors = dir / "second.txt";
        const auto second = StartProgram({platform::ToUtf8(c.base), "-runfor", "120"}, errors);
        // Both ways of being turned away end with code 1, well before the run time is over.
        EXPECT_EQ(second->Wait(), 1) << ReadBytes(errors);
        const std::string box = platform::ToUtf8(SonvaraLoadString(c.box));
        // Headless, the box is reported with the answer it took.
        const std::string shown = ReadBytes(errors);
        // The answer is searched for from the box's text onwards, so that of an earlier box cannot
        // be mistaken for it.
        const size_t at = shown.find(box);
        ASSERT_NE(at, std::string::npos) << shown;
        EXPECT_NE(shown.find("answer " + std::to_string(c.answer) + "]", at), std::string::npos) << shown;
        EXPECT_EQ(countOf(running), 1) << "the first copy keeps its slot";
        EXPECT_EQ(countOf(other), 0);
        // Allows several copies again, so the refusal does not reach into later tests that start
        // the program.
        key.SetIntValue(1, L"MultipleInstancesAllowed");
    }
    first->Signal(SIGTERM);
    EXPECT_EQ(first->Wait(), 0) << ReadBytes(dir / "first.txt");
    // Checked after Wait, when the first copy has really ended and had its chance to release the
    // slot.
    EXPECT_EQ(countOf(running), 0) << "the slot is freed at the end";
}

}  // namespace
