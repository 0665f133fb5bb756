// Back-up and restore of a project in temporary folders: the copied files, "backup.xml" (checked
// by xmllint and Python's ElementTree), the commands the modules receive, the back-up dialog,
// and what stays of the project and the back-up when a step fails.

#include "main-application/ui/ProjectBackup.h"
#include "main-application/ui/SonvaraStrings.h"

#include "MainTestSupport.h"
#include "SeaTestSupport.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/testing/WriteFaults.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using seatest::ReadBytes;
using seatest::SeaText;
using seatest::WriteBytes;

// Each test runs ProjectBackup or ProjectRestore against a host made of lambdas, so dialogs,
// preference files, and the stopping and starting of the project are answered by the fixture,
// while folders and files on disc are real. A test first sets the switches (names, module.answers,
// preferencesOk, startFailures), then runs a command, then reads the counters, the recorded calls,
// the message boxes and the folders. The commands report failure both by returning false and by a
// message box, so a BoxRecorder stands before most runs. Counters add up over a test, so tests
// that loop over cases reset them or compare with an earlier value.
CString Wide(const fs::path& path) { return platform::FromNativePath(path.string()); }
using maintest::Narrow;
// Added separators may be backslashes; the file system takes both.
std::string Slashes(CString path) {
    // The path is taken by value, so the replacement changes a local copy and the caller's string
    // keeps its separators.
    path.Replace(L'\\', L'/');
    return Narrow(path);
}

// Stands in for the modules: records "SetSpecialMode" and "Project" and answers as told. On a
// restore (flag 8) it copies its own data file back from the back-up, as a learning module does.
class RecordingModule : public CCommandDispatcherClient {
public:
    // One received command, copied in full so that a test can read it after the back-up or restore
    // has returned and its own data are gone.
    struct Call {
        std::string command;
        unsigned long number;
        std::string text;
        ProjectBackupInfo info;
    };

    explicit RecordingModule(CCommandDispatcher& dispatcher) {
        // Both commands lead to the same handler, which therefore has to work out from its
        // arguments which of them it received.
        for (const wchar_t* command : {mcSetSpecialMode, mcProject})
            dispatcher.AddClient(command, this, AsCommandHandler(&RecordingModule::OnCommand), L"recording", nullptr);
    }

    // Records the call before looking up an answer, so a call that is told to fail is still
    // counted. The return value 0 means success; the tests set 1 for a module that fails.
    long OnCommand(unsigned long number, void const* data, wchar_t const* text, void const*) {
        Call call{"", number, text != nullptr ? Narrow(text) : "", {}};
        // The handler is not told the command's name. No data, number 4 and the text "$FileSave"
        // together mean "SetSpecialMode"; anything else is filed as "Project". "Project" 4 has the
        // same number but carries a record, so the two stay apart.
        call.command = data != nullptr || number != 4 || call.text != "$FileSave" ? "Project" : "SetSpecialMode";
        if (data != nullptr)
            call.info = *static_cast<const ProjectBackupInfo*>(data);
        calls.push_back(call);
        // The key is the command followed directly by its number: "Project" with 9 looks up
        // "Project9". An entry that is found returns here, even when it is 0, so the data file
        // below is then not read.
        const auto answer = answers.find(call.command + std::to_string(number));
        if (answer != answers.end())
            return answer->second;
        // The flag is tested as a bit, because a restore sends 9, which is 8 + 1. The 4 of a
        // back-up does not contain it.
        if (call.command == "Project" && (number & 8) != 0) {
            // The text is a folder that already ends in a separator, so the file name can be
            // appended as it is.
            const CString saved = CString(text) + L"learned.dat";
            restoredData = ReadBytes(saved);
        }
        return 0;
    }

    std::vector<Call> calls;
    std::map<std::string, long> answers;  // "Project4" -> result
    // Stays empty until a restore command without a preset answer arrives; it holds what the
    // module read from the back-up folder.
    std::string restoredData;
};

// Builds a small project and an empty repository in a temporary folder for each test. GoogleTest
// makes a new fixture object per test, so hooks and switches changed by one test do not reach the
// next.
class ProjectBackupTest : public ::testing::Test {
protected:
    // The files are written before seas.Init reads the base file. If the ASSERT here fails,
    // GoogleTest skips the test body but still runs TearDown.
    void SetUp() override {
        maintest::StartWindowsAndSeas();
        startFolder = fs::current_path();
        // Keeps the registry data inside the temporary folder; TearDown removes the variable
        // again, as it would otherwise stay set for the later tests of the process.
        setenv("SONVARA_REGISTRY_DIR", (folder.Path() / "registry").string().c_str(), 1);
        CSeaBase().Cleanup();
        Write("Bench/Gearbox/project.bse", {"ApplicationFile: app.sea", "ConfigFile: config.sea"});
        // The value of Gain tells the versions apart: a back-up made from this state holds 1, and
        // tests write 2 or 7 into the project afterwards.
        Write("Bench/Gearbox/app.sea", {"Gain: 1"});
        Write("Bench/Gearbox/config.sea", {"Root.Modules: {", "\tCTimerModule, Timer, Timer, 0", "}"});
        Write("Bench/Gearbox/app.Pref.sea", {"Pos: 1"});
        // No sea refers to this file. It stands for data that a module keeps for itself and must
        // save and bring back on command.
        WriteBytes(Wide(folder.Path() / "Bench/Gearbox/learned.dat"), "learned before");
        fs::create_directories(folder.Path() / "Repository");
        baseFile = Wide(folder.Path() / "Bench/Gearbox/project.bse");
        ASSERT_TRUE(seas.Init(baseFile));
        maintest::FollowSeas();

        host.repository = [this] { return Wide(folder.Path() / "Repository"); };
        // Plays the dialog: each call takes the next name from the queue, and an empty queue
        // counts as Cancel. A command that asks again after an unsuitable name therefore ends
        // instead of looping.
        host.chooseBackup = [this](const CString&, CString& name) {
            ++dialogs;
            if (names.empty())
                return false;
            name = names.front();
            names.pop_front();
            return true;
        };
        host.dispatcher = [this] { return &dispatcher; };
        // Counts the call and writes nothing, so what a test has put into the project's files on
        // disc is what the back-up copies.
        host.saveSeas = [this] {
            ++seaSaves;
            return true;
        };
        // Records the target with plain slashes and copies nothing; preferencesOk decides the
        // result here and in the restore hook below.
        host.backupPreferenceFiles = [this](const CString& target) {
            preferenceBackups.push_back(Slashes(target));
            return preferencesOk;
        };
        host.restorePreferenceFiles = [this](const CString& source) {
            preferenceRestores.push_back(Slashes(source));
            return preferencesOk;
        };
        host.stopProject = [this] {
            ++stops;
            seas.Cleanup();
        };
        // Fails as many times as startFailures says, then really loads the project. With 1, the
        // first start fails and the second one calls seas.Init; with 2, both fail.
        host.startProject = [this] {
            ++starts;
            if (startFailures > 0) {
                --startFailures;
                return false;
            }
            return seas.Init(baseFile);
        };
        host.closeProgram = [this] { ++closes; };
    }
    void TearDown() override {
        // A restore makes the project folder current, as the stop of a project does.
        fs::current_path(startFolder);
        // The seas are released while the temporary folder still exists, as the folder member is
        // destroyed after TearDown has returned.
        seas.Cleanup();
        CSeaBase().InitMemoryOnly();
        maintest::FollowSeas();
        unsetenv("SONVARA_REGISTRY_DIR");
    }

    // Creates the parent folders as needed and replaces a file that is already there, so a test
    // can change a project file by writing it again.
    void Write(const std::string& relative, const std::vector<std::string>& lines) {
        const fs::path path = folder.Path() / relative;
        fs::create_directories(path.parent_path());
        WriteBytes(Wide(path), SeaText(lines));
    }
    std::string Read(const std::string& relative) { return ReadBytes(Wide(folder.Path() / relative)); }
    bool Exists(const std::string& relative) { return fs::exists(folder.Path() / relative); }
    std::string Path(const std::string& relative) { return (folder.Path() / relative).string(); }
    // Back-up "Week 1" made as the command does, with every step succeeding.
    void BackUpWeek1() {
        // An ASSERT in this helper leaves the helper alone, not the calling test, which goes on
        // with its next line.
        names = {L"Week 1"};
        maintest::BoxRecorder boxes;
        ASSERT_TRUE(ProjectBackup(host));
        ASSERT_TRUE(boxes.Texts().empty());
        // Clears the calls and the dialog count, so that a test sees those of its own command.
        // seaSaves and preferenceBackups are not reset and still include this back-up.
        module.calls.clear();
        dialogs = 0;
    }

    // Members are destroyed in reverse order: declared first, the folder outlives the seas, the
    // dispatcher and the module.
    seatest::TempFolder folder;
    fs::path startFolder;
    CSeaBase seas;
    CString baseFile;
    // Must be declared before the module, whose initializer registers itself here.
    CCommandDispatcher dispatcher;
    RecordingModule module{dispatcher};
    ProjectBackupHost host;
    // Names the dialog will give, in order; what is left after a command was not asked for.
    std::deque<CString> names;
    int dialogs = 0;
    int seaSaves = 0;
    int stops = 0;
    int starts = 0;
    int startFailures = 0;
    int closes = 0;
    bool preferencesOk = true;
    std::vector<std::string> preferenceBackups;
    std::vector<std::string> preferenceRestores;
};

TEST_F(ProjectBackupTest, BackupCopiesTheProjectAndWritesTheRecordLast) {
    names = {L"Week 12"};
    maintest::BoxRecorder boxes;
    ASSERT_TRUE(ProjectBackup(host));
    EXPECT_TRUE(boxes.Texts().empty());

    const std::string copy = "Repository/Week 12/Gearbox/";
    EXPECT_EQ(Read(copy + "project.bse"), Read("Bench/Gearbox/project.bse"));
    EXPECT_EQ(Read(copy + "app.sea"), Read("Bench/Gearbox/app.sea"));
    EXPECT_EQ(Read(copy + "config.sea"), Read("Bench/Gearbox/config.sea"));
    EXPECT_EQ(seaSaves, 1);
    // Everything is copied into the back-up being built beside its final folder.
    const std::string building = "Repository/.Week 12.building/";
    EXPECT_EQ(preferenceBackups, std::vector<std::string>{Path(building + "Gearbox/")});

    // "$FileSave" first, then "Project" 4 with the record and the copy's folder.
    ASSERT_EQ(module.calls.size(), 2u);
    EXPECT_EQ(module.calls[0].command, "SetSpecialMode");
    EXPECT_EQ(module.calls[0].number, 4u);
    EXPECT_EQ(module.calls[1].command, "Project");
    EXPECT_EQ(module.calls[1].number, 4u);
    // The recorded text is turned back into a wide string so that Slashes can even out the
    // separators before the comparison.
    EXPECT_EQ(Slashes(CString(platform::Utf8ToWide(module.calls[1].text).c_str())), Path(building + "Gearbox/"));
    const ProjectBackupInfo& buildingInfo = module.calls[1].info;
    // Depth counts the folders between top and base: Bench/Gearbox/ lies one level below Bench/,
    // which gives 1.
    EXPECT_EQ(buildingInfo.depth, 1);
    EXPECT_EQ(Slashes(buildingInfo.srcTopDir), Path("Bench/"));
    EXPECT_EQ(Slashes(buildingInfo.dstTopDir), Path(building));
    EXPECT_EQ(Slashes(buildingInfo.dstBaseDir), Path(building + "Gearbox/"));

    // The record: well-formed, five elements in order, read back by the document.
    const std::string xml = Path("Repository/Week 12/backup.xml");
    // The exit status of xmllint is the result, with --noout suppressing the printed document. The
    // quotes are needed because the path contains the space of "Week 12".
    EXPECT_EQ(std::system(("xmllint --noout '" + xml + "'").c_str()), 0);
    std::string output;
    ASSERT_EQ(maintest::RunPython("backup_xml.py", {xml}, output), 0) << output;
    // Compares the whole output at once, so a missing, additional or reordered element fails as
    // well as a wrong value.
    EXPECT_EQ(output, "Backup\nDepth=1\nSrcBaseDir=" + Path("Bench/Gearbox/") + "\nSrcTopDir=" + Path("Bench/") +
                          "\nDstBaseDir=" + Path(copy) + "\nDstTopDir=" + Path("Repository/Week 12/") + "\n");
    CBackupDoc document;
    ASSERT_TRUE(document.read(Wide(xml)));
    ProjectBackupInfo back;
    document.GetInfo(back);
    // The record names the back-up's final place.
    EXPECT_EQ(back.depth, 1);
    // The source folders equal those the modules were given. The destinations differ, because the
    // modules worked in the building folder and the record names the folder it was renamed to.
    EXPECT_EQ(back.srcTopDir, buildingInfo.srcTopDir);
    EXPECT_EQ(Slashes(back.dstTopDir), Path("Repository/Week 12/"));
    EXPECT_EQ(Slashes(back.dstBaseDir), Path(copy));
    // The listing includes names that begin with a dot, so this also shows that the building
    // folder has gone.
    EXPECT_EQ(platform::testing::FilesIn(Path("Repository")), std::vector<std::string>{"Week 12"});
}

TEST_F(ProjectBackupTest, NamesThatLeaveTheRepositoryAreRefused) {
    // Covers an empty name, the two dot names, both separators, a drive prefix and a control
    // character. "../Escaped", for example, would end up beside the repository.
    for (const wchar_t* name : {L"", L".", L"..", L"../Escaped", L"a/b", L"a\\b", L"C:x", L"tab\there"}) {
        SCOPED_TRACE(Narrow(name));
        names = {name};
        maintest::BoxRecorder boxes;
        EXPECT_FALSE(ProjectBackup(host));
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], SonvaraLoadString(sonvara_text::BadBackupName));
    }
    EXPECT_FALSE(Exists("Escaped"));
    EXPECT_TRUE(fs::is_empty(folder.Path() / "Repository"));
    // This is where the record would lie if "" or "." were accepted, as both denote the repository
    // itself.
    EXPECT_FALSE(Exists("Repository/backup.xml"));
    EXPECT_TRUE(module.calls.empty());
    EXPECT_EQ(seaSaves, 0);
    // No repository: nothing is asked or written.
    host.repository = [] { return CString(); };
    // Both commands have the same signature, so one loop can check that each stops before showing
    // the dialog.
    for (auto command : {&ProjectBackup, &ProjectRestore}) {
        names = {L"Week 12"};
        dialogs = 0;
        maintest::BoxRecorder boxes;
        EXPECT_FALSE(command(host));
        EXPECT_EQ(dialogs, 0);
        EXPECT_EQ(boxes.Texts(), std::vector<CString>{SonvaraLoadString(sonvara_text::BackupFailure)});
    }
    // With an empty repository path the bare name would be a relative path, so the project folder
    // is checked for a stray copy.
    EXPECT_FALSE(Exists("Bench/Gearbox/Week 12"));
    EXPECT_EQ(stops, 0);
    // Dots are refused as a whole name, not as part of one: "..Week" and "a.b" are fine, and so
    // are letters outside ASCII.
    for (const wchar_t* name : {L"Week 12", L"..Week", L"a.b", L"Müller"})
        EXPECT_TRUE(IsValidBackupName(name)) << Narrow(name);
}

// A back-up may not be named as the hidden folder in which another is built: the next back-up of
// that other name would remove it.
TEST_F(ProjectBackupTest, NamesOfFoldersBeingBuiltAreRefused) {
    const LANGID language = platform::GetResourceLanguage();
    // The building folder is "." + name + ".building", so ". .building" belongs to a back-up named
    // with a single space. The capitals in the second row show that the ending is matched without
    // regard to case. A null text leaves out the check of the wording.
    const struct {
        LANGID language;
        const wchar_t* name;
        const wchar_t* text;
    } refused[] = {
        {0x0409, L".Week 1.building",
         L"A name that begins with \".\" and ends with \".building\" is kept for a back-up being built;\n"
         L"please choose another name."},
        {0x0407, L".Week 1.BUILDING",
         L"Ein Name, der mit \".\" beginnt und auf \".building\" endet, ist einer Sicherung im Aufbau "
         L"vorbehalten;\nbitte einen anderen Namen wählen."},
        {0x0409, L". .building", nullptr},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(Narrow(c.name));
        platform::SetResourceLanguage(c.language);
        names = {c.name};
        maintest::BoxRecorder boxes;
        EXPECT_FALSE(ProjectBackup(host));
        EXPECT_EQ(boxes.Texts(), std::vector<CString>{SonvaraLoadString(sonvara_text::BackupNameReserved)});
        if (c.text != nullptr) {
            // The check above compares two loads of the same resource; this one fixes the wording
            // in each language.
            EXPECT_EQ(SonvaraLoadString(sonvara_text::BackupNameReserved), CString(c.text));
        }
    }
    // The language is shared by the whole process and has to be put back. The loop uses EXPECT,
    // which does not return early, so this line is reached after a failed check.
    platform::SetResourceLanguage(language);
    EXPECT_TRUE(fs::is_empty(folder.Path() / "Repository"));
    EXPECT_TRUE(module.calls.empty());
    EXPECT_EQ(seaSaves, 0);
    // Names that no back-up builds in are taken, and "Week 1" leaves them.
    for (const wchar_t* name : {L".building", L".Week 1", L"Week 1.building", L"..building.x"}) {
        SCOPED_TRACE(Narrow(name));
        names = {name};
        maintest::BoxRecorder boxes;
        EXPECT_TRUE(ProjectBackup(host));
        EXPECT_TRUE(boxes.Texts().empty());
    }
    BackUpWeek1();
    // The expected order is by character code: dots come first, and "W" comes before "b".
    EXPECT_EQ(platform::testing::FilesIn(Path("Repository")),
              (std::vector<std::string>{"..building.x", ".Week 1", ".building", "Week 1", "Week 1.building"}));
}

// A typed name may denote a folder that is no back-up, or the running project's own: it stays as it
// is, and nothing is saved or built.
TEST_F(ProjectBackupTest, AFolderThatIsNoBackupOrHoldsTheProjectIsLeftAlone) {
    Write("Repository/Notes/keep.txt", {"notes"});
    // The three rows are a folder without a record, the project's own folder, and the folder that
    // contains the project. The empty repository in the last row makes the temporary folder itself
    // the repository.
    struct Case {
        const char* repository;
        const wchar_t* name;
        const char* kept;
    } const cases[] = {{"Repository", L"Notes", "Repository/Notes/keep.txt"},
                       {"Bench", L"Gearbox", "Bench/Gearbox/learned.dat"},
                       {"", L"Bench", "Bench/Gearbox/app.sea"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        host.repository = [this, c] { return Wide(folder.Path() / c.repository); };
        names = {c.name};
        maintest::BoxRecorder boxes;
        EXPECT_FALSE(ProjectBackup(host));
        EXPECT_EQ(boxes.Texts(), std::vector<CString>{SonvaraLoadString(sonvara_text::BackupTargetTaken)});
        EXPECT_TRUE(Exists(c.kept));
    }
    EXPECT_EQ(Read("Bench/Gearbox/learned.dat"), "learned before");
    // Not even "$FileSave" was sent, so the refusal comes before the first step that changes
    // something.
    EXPECT_TRUE(module.calls.empty());
    EXPECT_EQ(seaSaves, 0);
    // An empty folder of the name, and a back-up of it, are taken.
    fs::create_directories(folder.Path() / "Repository/Empty");
    host.repository = [this] { return Wide(folder.Path() / "Repository"); };
    // The same name twice on purpose: the first run fills the empty folder, the second replaces
    // the back-up that the first one made.
    for (const wchar_t* name : {L"Empty", L"Empty"}) {
        names = {name};
        maintest::BoxRecorder boxes;
        EXPECT_TRUE(ProjectBackup(host));
        EXPECT_TRUE(boxes.Texts().empty());
    }
    EXPECT_TRUE(Exists("Repository/Empty/backup.xml"));
}

TEST_F(ProjectBackupTest, FailedBackupLeavesNoRecord) {
    // One way to fail per row. The last row repeats the module failure with an earlier back-up
    // under the same name, which has to survive.
    struct Case {
        const char* what;
        const char* failingAnswer;  // the module's answer that fails, or none
        bool preferencesFail;
        bool folderExisted;
    };
    const Case cases[] = {
        {"module fails $FileSave", "SetSpecialMode4", false, false},
        {"module fails Project 4", "Project4", false, false},
        {"preference files fail", nullptr, true, false},
        {"module fails Project 4 in an old back-up", "Project4", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the folder, so that its presence afterwards depends on
        // folderExisted alone.
        fs::remove_all(folder.Path() / "Repository/Week 2");
        if (c.folderExisted) {
            Write("Repository/Week 2/Gearbox/old.sea", {"Old: 1"});
            Write("Repository/Week 2/backup.xml", {"<Backup><Depth>1</Depth></Backup>"});
        }
        module.answers.clear();
        if (c.failingAnswer != nullptr)
            module.answers[c.failingAnswer] = 1;
        preferencesOk = !c.preferencesFail;
        // seaSaves runs on over the cases, so each case checks for one more than before.
        const int savesBefore = seaSaves;
        names = {L"Week 2"};
        maintest::BoxRecorder boxes;
        EXPECT_FALSE(ProjectBackup(host));
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], SonvaraLoadString(sonvara_text::BackupFailure));
        EXPECT_EQ(seaSaves, savesBefore + 1) << "the settings are saved whatever the outcome";
        // A new back-up folder never appears; an old one stays as it was, record and all.
        EXPECT_EQ(Exists("Repository/Week 2"), c.folderExisted);
        EXPECT_EQ(Exists("Repository/Week 2/backup.xml"), c.folderExisted);
        EXPECT_EQ(Exists("Repository/Week 2/Gearbox/old.sea"), c.folderExisted);
        EXPECT_FALSE(Exists("Gearbox/app.sea")) << "nothing of the new one is left";
        EXPECT_EQ(platform::testing::FilesIn(Path("Repository")),
                  c.folderExisted ? std::vector<std::string>{"Week 2"} : std::vector<std::string>{});
    }
    // Nothing is offered for a restore.
    names = {L"Week 2"};
    maintest::BoxRecorder boxes;
    // The folder left by the last case has a record but no project.bse. The command therefore asks
    // again, finds the queue empty, which counts as Cancel, and returns false without having
    // stopped the project.
    EXPECT_FALSE(ProjectRestore(host));
    EXPECT_EQ(stops, 0);
}

// A new back-up under a name already used replaces the old one only when complete: a failed
// step, seas that could not be saved or a full disc leave the old one whole and offered.
TEST_F(ProjectBackupTest, AnOldBackupSurvivesAFailedNewOneUnderItsName) {
    BackUpWeek1();
    const std::string oldApp = Read("Repository/Week 1/Gearbox/app.sea");
    const std::string oldRecord = Read("Repository/Week 1/backup.xml");
    // From here the project says 2 and the back-up still says 1, so a partial replacement would
    // show in the comparison.
    Write("Bench/Gearbox/app.sea", {"Gain: 2"});
    // Checks content, record and listing together; the listing also proves that no building folder
    // was left by the failed run.
    const auto expectOldBackup = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Read("Repository/Week 1/Gearbox/app.sea"), oldApp);
        EXPECT_EQ(Read("Repository/Week 1/backup.xml"), oldRecord);
        EXPECT_EQ(platform::testing::FilesIn(Path("Repository")), std::vector<std::string>{"Week 1"});
    };

    module.answers["Project4"] = 1;
    names = {L"Week 1"};
    {
        maintest::BoxRecorder boxes;
        EXPECT_FALSE(ProjectBackup(host));
        EXPECT_EQ(boxes.Texts(), std::vector<CString>{SonvaraLoadString(sonvara_text::BackupFailure)});
    }
    expectOldBackup("a module fails");

    module.answers.clear();
    host.saveSeas = [] { return false; };
    names = {L"Week 1"};
    {
        maintest::BoxRecorder boxes;
        EXPECT_FALSE(ProjectBackup(host));
        EXPECT_EQ(boxes.Texts(), std::vector<CString>{SonvaraLoadString(sonvara_text::BackupFailure)});
    }
    expectOldBackup("the seas could not be saved");

    // The same name now succeeds, which shows that the earlier failures left nothing behind that
    // blocks a later back-up.
    host.saveSeas = [] { return true; };
    names = {L"Week 1"};
    {
        maintest::BoxRecorder boxes;
        EXPECT_TRUE(ProjectBackup(host));
    }
    EXPECT_EQ(Read("Repository/Week 1/Gearbox/app.sea"), Read("Bench/Gearbox/app.sea"));
    EXPECT_EQ(platform::testing::FilesIn(Path("Repository")), std::vector<std::string>{"Week 1"});
}

TEST_F(ProjectBackupTest, AFullDiscFailsTheBackupAndKeepsTheOldOne) {
    // The repository alone lies on the small disc. The project stays in the temporary folder,
    // where there is room to write the large sea.
    platform::testing::SmallDisc disc(64 * 1024);
    const fs::path repository = disc.Folder();
    host.repository = [&] { return Wide(repository); };
    fs::create_directories(repository / "Week 1/Gearbox");
    // The old back-up is written by hand. Its record is what makes the folder count as a back-up
    // that may be replaced.
    WriteBytes(Wide(repository / "Week 1/backup.xml"), "<Backup><Depth>1</Depth></Backup>");
    WriteBytes(Wide(repository / "Week 1/Gearbox/app.sea"), SeaText({"Gain: 1"}));
    std::vector<std::string> lines;
    // 3000 lines of at least 47 characters make more than 140,000 bytes, over twice the 65,536 of
    // the disc, so copying this one file must fail.
    for (int i = 0; i < 3000; ++i)
        lines.push_back("Line" + std::to_string(i) + ": " + std::string(40, 'v'));
    Write("Bench/Gearbox/app.sea", lines);

    names = {L"Week 1"};
    maintest::BoxRecorder boxes;
    EXPECT_FALSE(ProjectBackup(host));
    EXPECT_EQ(boxes.Texts(), std::vector<CString>{SonvaraLoadString(sonvara_text::BackupFailure)});
    EXPECT_EQ(ReadBytes(Wide(repository / "Week 1/Gearbox/app.sea")), SeaText({"Gain: 1"}));
    EXPECT_EQ(ReadBytes(Wide(repository / "Week 1/backup.xml")), "<Backup><Depth>1</Depth></Backup>");
    EXPECT_EQ(platform::testing::FilesIn(repository.string()), std::vector<std::string>{"Week 1"});
}

TEST_F(ProjectBackupTest, DialogListsBackupsAndBuildsTheFolder) {
    // Two of these five entries may be listed. "Copy only" has no record, loose.xml is a file, and
    // ".Beta.building" is a back-up being built although it has a record. Alpha is created after
    // Week 2 but expected first, so the list has to be sorted.
    Write("Repository/Week 2/backup.xml", {"<Backup/>"});
    Write("Repository/Alpha/backup.xml", {"<Backup/>"});
    Write("Repository/Copy only/Gearbox/app.sea", {"A: 1"});
    Write("Repository/loose.xml", {"<Backup/>"});
    Write("Repository/.Beta.building/backup.xml", {"<Backup/>"});
    const CString repository = Wide(folder.Path() / "Repository");
    CBackupDialog dialog(repository, CBackupDoc::FileName);
    ASSERT_NE(dialog.DisplayDialog(), 0);
    EXPECT_EQ(dialog.GetDialogTitle(), SonvaraLoadString(sonvara_text::BackupDialogCaption));
    ASSERT_EQ(dialog.Combo().GetCount(), 2);
    CString first;
    CString second;
    dialog.Combo().GetLBText(0, first);
    dialog.Combo().GetLBText(1, second);
    EXPECT_EQ(first, L"Alpha");
    EXPECT_EQ(second, L"Week 2");
    // A typed name that is not listed becomes the chosen name.
    dialog.Combo().SetWindowText(L"Week 3");
    // UpdateData(TRUE) moves the text from the control into the dialog's members; without it the
    // typed name would not have reached ChosenName.
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.ChosenName(), L"Week 3");
    EXPECT_EQ(Slashes(dialog.GetBackupFolder()), Path("Repository/Week 3"));
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, maintest::PicturePath("backup-dialog.png")));
    dialog.DestroyWindow();

    // A repository that does not exist lists nothing.
    CBackupDialog missing(L"/nonexistent/repository/", CBackupDoc::FileName);
    ASSERT_NE(missing.DisplayDialog(), 0);
    EXPECT_EQ(missing.Combo().GetCount(), 0);
    missing.DestroyWindow();
}

TEST_F(ProjectBackupTest, RestoreBringsTheBackupBackAndRestarts) {
    BackUpWeek1();
    // Placed in the back-up by hand, as the recording module saves nothing during a back-up. The
    // text differs from the project's "learned before", so it is clear which file was read.
    WriteBytes(Wide(folder.Path() / "Repository/Week 1/Gearbox/learned.dat"), "learned in week 1");
    Write("Bench/Gearbox/app.sea", {"Gain: 7"});
    Write("Bench/Gearbox/notes.txt", {"kept"});

    // There is no Week 9, so the first answer leads to a second dialog, and Week 1 is then used.
    names = {L"Week 9", L"Week 1"};
    maintest::BoxRecorder boxes;
    ASSERT_TRUE(ProjectRestore(host));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(dialogs, 2) << "a back-up without the base file asks again";
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(Read("Bench/Gearbox/app.sea"), Read("Repository/Week 1/Gearbox/app.sea"));
    // Looks at the loaded sea as well as at the file: the restart must have read the restored
    // value 1 and not kept the 7.
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"Gain", 0, L""), L"1");
    EXPECT_TRUE(Exists("Bench/Gearbox/notes.txt")) << "files that are not in the back-up stay";
    // These two work folders beside the project hold the copy being brought in and the project
    // being replaced; both must be gone after a success.
    EXPECT_FALSE(Exists("Bench/.Gearbox.restoring"));
    EXPECT_FALSE(Exists("Bench/.Gearbox.previous"));
    EXPECT_EQ(preferenceRestores, std::vector<std::string>{Path("Repository/Week 1/Gearbox/")});

    // "$FileSave" before the stop, "Project" 9 after the restart with the record read back.
    ASSERT_EQ(module.calls.size(), 2u);
    EXPECT_EQ(module.calls[0].command, "SetSpecialMode");
    EXPECT_EQ(module.calls[1].command, "Project");
    EXPECT_EQ(module.calls[1].number, 9u);
    EXPECT_EQ(Slashes(CString(platform::Utf8ToWide(module.calls[1].text).c_str())), Path("Repository/Week 1/Gearbox/"));
    EXPECT_EQ(module.calls[1].info.depth, 1);
    // The record keeps the point of view of the back-up: on a restore, "dst" is where the files
    // come from and "src" is the project they go back to.
    EXPECT_EQ(Slashes(module.calls[1].info.dstTopDir), Path("Repository/Week 1/"));
    EXPECT_EQ(Slashes(module.calls[1].info.srcTopDir), Path("Bench/"));
    EXPECT_EQ(module.restoredData, "learned in week 1") << "a module that tests the restore bit gets the folder";
}

TEST_F(ProjectBackupTest, RestoreThatCannotCompleteKeepsTheProject) {
    BackUpWeek1();
    Write("Bench/Gearbox/app.sea", {"Gain: 7"});
    const std::string current = Read("Bench/Gearbox/app.sea");
    // The counts show how far each restore gets. A missing record is noticed before the project is
    // stopped, so both are 0. A failed copy costs one stop and one start of the unchanged project.
    // If the restored project does not start, the old one is put back and started, giving 2 and 2.
    // If that fails too, a third stop follows and the program closes.
    struct Case {
        const char* what;
        int startFailures;
        bool breakBackup;  // the back-up lacks a sea file its base file names
        bool dropRecord;   // the back-up lacks backup.xml
        int stops;         // project stops
        int starts;        // project starts
        unsigned int box;  // message shown
        int closes;
    };
    const Case cases[] = {
        {"back-up without its record", 0, false, true, 0, 0, sonvara_text::BackupFailure, 0},
        {"copy fails", 0, true, false, 1, 1, sonvara_text::BackupFailure, 0},
        {"restored project does not start", 1, false, false, 2, 2, sonvara_text::BackupFailure, 0},
        {"neither project starts", 2, false, false, 3, 2, sonvara_text::ProjectStartFailure, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder.Path() / "Repository/Week 5");
        // Each case damages its own copy, so Week 1 stays whole for the following rows.
        fs::copy(folder.Path() / "Repository/Week 1", folder.Path() / "Repository/Week 5", fs::copy_options::recursive);
        if (c.breakBackup) {
            fs::remove(folder.Path() / "Repository/Week 5/Gearbox/app.sea");
            // A folder under the name of the file makes the copy fail even if something of that
            // name is looked for beforehand.
            fs::create_directory(folder.Path() / "Repository/Week 5/Gearbox/app.sea");
        }
        if (c.dropRecord)
            fs::remove(folder.Path() / "Repository/Week 5/backup.xml");
        // A case such as the last one leaves no project running. Loading it here keeps the rows
        // independent of their order.
        if (CSeaBase::ApplicationSea() == nullptr) {
            ASSERT_TRUE(seas.Init(baseFile));
        }
        stops = starts = closes = 0;
        startFailures = c.startFailures;
        module.calls.clear();
        names = {L"Week 5"};
        maintest::BoxRecorder boxes;
        EXPECT_FALSE(ProjectRestore(host));
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], SonvaraLoadString(c.box));
        EXPECT_EQ(stops, c.stops);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(Read("Bench/Gearbox/app.sea"), current) << "the project folder is as it was";
        EXPECT_FALSE(Exists("Bench/.Gearbox.restoring"));
        EXPECT_FALSE(Exists("Bench/.Gearbox.previous"));
        // "$FileSave" may have been sent before the failure, so the calls need not be empty; what
        // must be missing is the restore command.
        for (const auto& call : module.calls)
            EXPECT_NE(call.command, "Project") << "no module restores anything";
    }
}

TEST_F(ProjectBackupTest, RestoredProjectRunsOnWhenTheLastStepsFail) {
    BackUpWeek1();
    Write("Bench/Gearbox/app.sea", {"Gain: 7"});
    // Both failures come after the restored project has started. It is then kept rather than
    // rolled back: one stop, one start, and a message that something went wrong.
    struct Case {
        const char* what;
        bool preferencesFail;
        long projectAnswer;
        bool projectSent;
    };
    const Case cases[] = {
        {"preference files fail", true, 0, false},
        {"a module fails Project 9", false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        preferencesOk = !c.preferencesFail;
        // The first row sets 0, which replaces any earlier answer with success; there the failing
        // preference files are the sole cause.
        module.answers["Project9"] = c.projectAnswer;
        module.calls.clear();
        stops = starts = 0;
        names = {L"Week 1"};
        maintest::BoxRecorder boxes;
        EXPECT_FALSE(ProjectRestore(host));
        EXPECT_EQ(boxes.Texts(), std::vector<CString>{SonvaraLoadString(sonvara_text::BackupFailure)});
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(Read("Bench/Gearbox/app.sea"), Read("Repository/Week 1/Gearbox/app.sea"));
        EXPECT_NE(CSeaBase::ApplicationSea(), nullptr) << "the restored project runs";
        // Preference files are restored before "Project" 9 is sent. If they fail, "$FileSave"
        // remains the single call; otherwise there are two.
        EXPECT_EQ(module.calls.size(), c.projectSent ? 2u : 1u);
        // The restore has made the project equal to the back-up. Writing 7 again makes them
        // differ, so the next row's comparison proves that its own restore copied the file.
        Write("Bench/Gearbox/app.sea", {"Gain: 7"});
    }
}

}  // namespace
