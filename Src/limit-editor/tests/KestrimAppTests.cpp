// The application's command line, its start file, the exit's restore, and the replay of user
// actions.

#include "KestrimTestSupport.h"

#include "limit-editor/KestrimApp.h"
#include "limit-editor/KestrimReplay.h"
#include "limit-editor/KestrimStrings.h"
#include "limit-editor/ParamDbFiles.h"

#include "Bellcove/RegistryKey.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/BuildPaths.h"

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace kestrimtest {
namespace {

namespace fs = std::filesystem;

using AppTest = KestrimTest;

TEST(KestrimOptions, WordsOfTheCommandLine) {
    const KestrimOptions options =
        ReadKestrimOptions({L"-attachdebug", L"a.mdb", L"-ATTACHDEBUG", L"-replay", L"r.txt", L"b.ksmp"});
    // The option is counted, not just noted, and is recognised in any case: the two spellings give
    // 2.
    EXPECT_EQ(options.attachDebug, 2);
    EXPECT_EQ(options.replay, L"r.txt");
    // Six words, but only two files: the word after -replay belongs to the option and must not be
    // opened as a file.
    ASSERT_EQ(options.files.size(), 2u);
    EXPECT_EQ(options.files[0], L"a.mdb");
    EXPECT_TRUE(options.error.empty());
    EXPECT_TRUE(ReadKestrimOptions({L"--help"}).help);
    EXPECT_EQ(ReadKestrimOptions({L"-x"}).error, "unknown option '-x'");
    // As the last word, -replay has nothing to take, and this must end in an error and not in a
    // read past the list.
    EXPECT_EQ(ReadKestrimOptions({L"-replay"}).error, "-replay needs a file");
}

// The help names every command a replay takes, and every word a replay line may start with.
TEST(KestrimOptions, TheHelpNamesEveryCommandAndWordOfAReplay) {
    const std::string usage = kKestrimUsage;
    unsigned commands = 0;
    // Tries every 16-bit id and lets Parse decide which are commands, so no second list has to be
    // kept here: a command newly accepted by the replay fails this test until the help names it.
    for (unsigned id = 1; id < 65536; ++id) {
        CKestrimReplay replay;
        CString error;
        if (!replay.Parse("command " + std::to_string(id) + "\n", L"r.txt", error))
            continue;
        ++commands;
        // The blanks on both sides keep a number from being found inside a longer one, as 5760
        // would be in 57601.
        EXPECT_NE(usage.find(" " + std::to_string(id) + " "), std::string::npos) << id;
    }
    // A floor under the count; if Parse refused everything, the loop above would check nothing and
    // still pass.
    EXPECT_GE(commands, 11u);
    // One valid line for each form of each action. Parsing it first proves the line is really
    // accepted before its word is looked for in the help.
    for (const char* line :
         {"file a.mdb", "answer ok", "commit keep a comment", "commit discard", "paste ok 0.5", "paste cancel",
          "polygon 3", "tree a/b", "cell 0 1 2.5", "drag 1 2 3 4 cancel", "mark a.txt", "wait a.txt"}) {
        CKestrimReplay replay;
        CString error;
        ASSERT_TRUE(replay.Parse(std::string(line) + "\n", L"r.txt", error)) << line << ": " << Narrow(error);
        const std::string word = std::string(line).substr(0, std::string(line).find(' '));
        // Two blanks in front and one behind match a word at the start of its entry in the help,
        // not the same word inside a sentence.
        EXPECT_NE(usage.find("  " + word + " "), std::string::npos) << word;
    }
    // The demo's replay takes only commands the help names.
    std::ifstream demo(platform::testing::TreePath("Src/limit-editor/demo/raise-order4-limit.txt"));
    // A missing demo file would give no lines at all, so its opening is checked before the loop.
    ASSERT_TRUE(demo.good());
    unsigned demoCommands = 0;
    for (std::string line; std::getline(demo, line);)
        if (line.rfind("command ", 0) == 0) {
            // substr(8) skips "command " with its blank, so the rest of the line is the bare
            // number the help is searched for.
            ++demoCommands;
            EXPECT_NE(usage.find(" " + line.substr(8) + " "), std::string::npos) << line;
        }
    // Keeps the check from passing on a demo that holds no commands.
    EXPECT_GE(demoCommands, 3u);
}

TEST_F(AppTest, EachAttachDebugWordShowsABoxBeforeTheFileOpens) {
    const std::string db = WriteFixture("current");
    CKestrimApp app;
    ASSERT_TRUE(app.Start(ReadKestrimOptions({L"-attachdebug", Wide(db), L"-AttachDebug"})));
    // Two words on the command line, two boxes: the count kept in the options is used as it is,
    // and the file between the words does not matter.
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], L"Jetzt ist die Gelegenheit, einen Debugger anzubinden!");
    EXPECT_EQ(app.Exit(), 0);
}

TEST_F(AppTest, WithoutAFileTheLastUsedDatabaseOpensWhileItExists) {
    const std::string db = WriteFixture("current");
    // No file given and none used so far: there is nothing to fall back on, and the result is
    // empty, not an error.
    EXPECT_TRUE(CKestrimApp::StartFile({}).IsEmpty());
    {
        // The block ends the first application before the next is made, so what the second finds
        // can only come from the stored profile.
        CKestrimApp app;
        ASSERT_TRUE(app.Start(ReadKestrimOptions({Wide(db)})));
        EXPECT_EQ(app.Exit(), 0);
    }
    EXPECT_EQ(Narrow(CKestrimApp::StartFile({})), db);
    CKestrimApp app;
    // The same fallback through a full start: empty options open the database used last.
    ASSERT_TRUE(app.Start({}));
    EXPECT_EQ(Narrow(app.Document().ParamDbPath()), db);
    // The document has to let go of the database before the file is removed below.
    app.Exit();
    fs::remove(db);
    // The entry is still remembered, but a file that no longer exists is not offered.
    EXPECT_TRUE(CKestrimApp::StartFile({}).IsEmpty());
    // No file and no dialog that could answer: the start fails.
    CKestrimApp second;
    EXPECT_FALSE(second.Start({}));
}

TEST_F(AppTest, TheRecentFilesAreKeptInTheProfileAndLoseAFileThatNoLongerOpens) {
    std::vector<CString> dbs;
    for (const char* name : {"A.sqlite", "B.sqlite", "C.sqlite", "D.sqlite", "E.sqlite"})
        dbs.push_back(Wide(WriteFixture("current", name)));
    {
        CKestrimApp app;
        ASSERT_TRUE(app.Start(ReadKestrimOptions({dbs[0]})));
        EXPECT_EQ(app.Exit(), 0);
    }
    {
        CKestrimApp app;
        ASSERT_TRUE(app.Start(ReadKestrimOptions({dbs[1]})));
        // The second run starts with the first run's entry and puts its own file ahead of it:
        // newest first.
        EXPECT_EQ(app.RecentFiles().Names(), (std::vector<CString>{dbs[1], dbs[0]}));
        EXPECT_EQ(app.Exit(), 0);
    }
    CRegistryKey key;
    ASSERT_TRUE(key.Open(L"Software\\Brenlo.Kestrim\\Kestrim\\Recent File List"));
    CString stored;
    // File1 is the head of the list, so the stored numbers follow the order shown and not the
    // order of opening.
    ASSERT_TRUE(key.GetStringValue(stored, L"File1"));
    EXPECT_EQ(stored, dbs[1]);
    ASSERT_TRUE(key.GetStringValue(stored, L"File2"));
    EXPECT_EQ(stored, dbs[0]);

    CKestrimApp app;
    ASSERT_TRUE(app.Start(ReadKestrimOptions({dbs[2]})));
    // An entry chosen is opened and heads the list.
    ASSERT_TRUE(app.OpenRecentFile(2));
    EXPECT_EQ(app.Document().ParamDbPath(), dbs[0]);
    EXPECT_EQ(app.RecentFiles().Names(), (std::vector<CString>{dbs[0], dbs[2], dbs[1]}));
    // A file gone: the document's message, the entry leaves the list and the profile.
    fs::remove(Narrow(dbs[1]));
    // Clears what earlier steps showed, so the box checked after the failed opening can only be
    // its own.
    m_boxes.clear();
    // B is at position 2 now and its file is gone. The opening fails, and the failure is what
    // removes the entry; the two others keep their order.
    EXPECT_FALSE(app.OpenRecentFile(2));
    EXPECT_FALSE(m_boxes.empty());
    EXPECT_EQ(app.RecentFiles().Names(), (std::vector<CString>{dbs[0], dbs[2]}));
    // Passes when the value is missing and also when it is there but empty; only a leftover name
    // would fail.
    EXPECT_FALSE(key.GetStringValue(stored, L"File3") && !stored.IsEmpty());
    // A position past the end of the two entries is refused and changes nothing.
    EXPECT_FALSE(app.OpenRecentFile(5));
    // Four entries at most: the oldest falls off.
    WriteFixture("current", "B.sqlite");
    // Starting from A, C, the drops of D, E and B give D A C, then E D A C, then B E D A: C is the
    // oldest and falls off when the fifth name arrives.
    for (const CString& db : {dbs[3], dbs[4], dbs[1]})
        app.DropFiles({db});
    EXPECT_EQ(app.RecentFiles().Names(), (std::vector<CString>{dbs[1], dbs[4], dbs[3], dbs[0]}));
    app.Exit();
}

// Save As: the copy heads the recent files, in the profile too; a cancelled dialog adds nothing.
TEST_F(AppTest, SaveAsPutsTheCopyAtTheHeadOfTheRecentFiles) {
    const CString db = Wide(WriteFixture("current", "Params.sqlite"));
    const CString copy = Wide((m_folder / "Copy.sqlite").string());
    CString answer;
    // The hook stands in for the dialog and reads answer by reference, so the test changes its
    // reply between the two calls. An empty answer returns false, as a cancelled dialog does.
    auto previous = platform::SetSaveFileHook([&](const platform::SaveFileRequest&, CString& path) {
        path = answer;
        return !answer.IsEmpty();
    });
    CKestrimApp app;
    ASSERT_TRUE(app.Start(ReadKestrimOptions({db})));
    // OnCommand returns true although the dialog was cancelled: the result says that the command
    // was handled, not that a copy was saved.
    ASSERT_TRUE(app.OnCommand(CKestrimApp::CmdSaveAs));
    EXPECT_EQ(app.RecentFiles().Names(), (std::vector<CString>{db}));
    answer = copy;
    ASSERT_TRUE(app.OnCommand(CKestrimApp::CmdSaveAs));
    // The earlier hook goes back as soon as the second dialog is done, since the lambda refers to
    // locals of this test.
    platform::SetSaveFileHook(std::move(previous));
    // After Save As the document works on the copy; the original only remains as the second recent
    // file.
    EXPECT_EQ(app.Document().ParamDbPath(), copy);
    EXPECT_EQ(app.RecentFiles().Names(), (std::vector<CString>{copy, db}));
    CRegistryKey key;
    ASSERT_TRUE(key.Open(L"Software\\Brenlo.Kestrim\\Kestrim\\Recent File List"));
    CString stored;
    ASSERT_TRUE(key.GetStringValue(stored, L"File1"));
    EXPECT_EQ(stored, copy);
    app.Exit();
}

TEST_F(AppTest, TheUiLanguageIsReadFromTheRegistry) {
    // Without a stored value the answer is 1024, the same number that stands for no choice when it
    // is stored.
    EXPECT_EQ(CKestrimApp::UiLanguage(), 1024);
    CRegistryKey key;
    ASSERT_TRUE(key.Create(L"Software\\Brenlo.Kestrim\\Kestrim\\Settings"));
    ASSERT_TRUE(key.SetIntValue(0x0409, L"UiLanguage"));
    EXPECT_EQ(CKestrimApp::UiLanguage(), 0x0409);
}

// A stored language other than 1024 becomes the thread's; 1024 or none leaves the thread's own.
TEST_F(AppTest, AChosenUiLanguageIsAppliedAndNoneLeavesTheThreadsOwn) {
    // The cases build on each other: a value once written stays in the registry for the next turn,
    // so the one without a value has to come first. Stored and thread language differ wherever
    // possible, to show which of the two won.
    struct Case {
        long stored;  // -1: no value yet (the first case only)
        LANGID thread;
        LANGID expected;
    } cases[] = {{-1, 1031, 1031}, {1024, 1031, 1031}, {1024, 1033, 1033}, {1033, 1031, 1033}, {1031, 1033, 1031}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CRegistryKey key;
        if (c.stored >= 0) {
            ASSERT_TRUE(key.Create(L"Software\\Brenlo.Kestrim\\Kestrim\\Settings"));
            ASSERT_TRUE(key.SetIntValue(static_cast<unsigned long>(c.stored), L"UiLanguage"));
        }
        ::SetThreadUILanguage(c.thread);
        // The thread's language was set just before. With 1033 stored and the thread at 1031 the
        // result is 1033; with 1024 stored the thread keeps the 1031 or 1033 it had.
        CKestrimApp::ApplyUiLanguage();
        EXPECT_EQ(::GetThreadUILanguage(), c.expected);
    }
    ::SetThreadUILanguage(1024);
}

// Discarding at exit: the database is put back after the document's connection is closed.
TEST_F(AppTest, DiscardingAtExitRestoresTheDatabaseAfterTheClose) {
    const std::string db = WriteFixture("current");
    CKestrimApp app;
    ASSERT_TRUE(app.Start(ReadKestrimOptions({Wide(db)})));
    // Puts the backup beside the database before anything is changed; the edit below goes into the
    // database itself.
    ASSERT_TRUE(app.Document().EnsureWorkingCopy());
    // Taken from the backup, as this is the content that has to be in the database's place at the
    // end.
    const std::string before = ReadBytes(db + ".kestrim-bak");
    ASSERT_TRUE(app.Document().Connection()->Database().ExecuteBracketed(L"DELETE FROM [Mode]"));
    // The reply the commit dialog will get, here the one that discards. CanClose takes the
    // decision; the file is moved back only in Exit, once the connection is closed.
    m_answers = {CKestrimDoc::CommitAnswer{true, 1, L""}};
    ASSERT_TRUE(app.CanClose());
    EXPECT_EQ(app.Exit(), 0);
    // Compared byte for byte, so the deleted rows are back and nothing else has changed either.
    // The backup is gone because it was moved, not copied.
    EXPECT_EQ(ReadBytes(db), before);
    EXPECT_FALSE(fs::exists(db + ".kestrim-bak"));
}

// A restore that fails at exit is reported and the exit code says so; the backup stays.
TEST_F(AppTest, AFailedRestoreAtExitIsReported) {
    const std::string db = WriteFixture("current");
    CKestrimApp app;
    ASSERT_TRUE(app.Start(ReadKestrimOptions({Wide(db)})));
    ASSERT_TRUE(app.Document().EnsureWorkingCopy());
    // Two questions in a row: Yes to the save question leads to the commit dialog, and its answer
    // then discards.
    m_boxAnswers = {IDYES};
    m_answers = {CKestrimDoc::CommitAnswer{true, 1, L""}};
    ASSERT_TRUE(app.CanClose());
    ASSERT_EQ(m_boxes.size(), 1u) << "the save question";
    // Leaves only what comes after this point, so the one box counted at the end is the failure
    // message.
    m_boxes.clear();
    // Closed by hand so that the database can be taken away before Exit attempts the restore that
    // is still due.
    app.Document().OnCloseDocument();
    // The database's name is taken by a folder: the move cannot replace it.
    fs::remove(db);
    // The folder gets a child, so it cannot be dropped as an empty one either: both replacing and
    // removing it fail.
    fs::create_directories(fs::path(db) / "in-the-way");
    // A failed restore turns the exit code from 0 into 1, so a caller without a view of the box
    // can notice it too.
    EXPECT_EQ(app.Exit(), 1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].Find(Wide(db)), -1);
    // The backup is the only copy of the old content at this point and must outlive the failure.
    EXPECT_TRUE(fs::exists(db + ".kestrim-bak"));
}

TEST(KestrimReplay, LinesThatCannotBeReadNameTheirLine) {
    // Errors read name:line: reason, the name being the second argument of Parse. Blank lines and
    // comments count as lines, so the bare command after them is reported at 3. A number too large
    // for its type counts as no number, a decimal comma and nan are refused, and an argument made
    // of blanks counts as missing.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"command 1\n", "r:1: no such command"},
        {"\n# note\ncommand\n", "r:3: a command needs its number"},
        {"answer maybe\n", "r:1: the answer is none of ok, cancel, yes, no"},
        {"commit discard now\n", "r:1: the commit answer is none of keep COMMENT, discard, cancel"},
        {"file\n", "r:1: a file answer needs a path"},
        {"jump 3\n", "r:1: unknown action"},
        {"command 99999999999\n", "r:1: a command needs its number"},
        {"paste ok\n", "r:1: the paste answer is none of ok OFFSET, cancel"},
        {"paste ok 1,5\n", "r:1: the paste answer is none of ok OFFSET, cancel"},
        {"paste cancel 2\n", "r:1: the paste answer is none of ok OFFSET, cancel"},
        {"polygon x\n", "r:1: a polygon needs its number"},
        {"cell 1\n", "r:1: a cell needs its row, its column (0 or 1) and the text"},
        {"cell 1 2 5\n", "r:1: a cell needs its row, its column (0 or 1) and the text"},
        {"drag 1 2 3\n", "r:1: a drag needs two places (x y x y) and may be cancelled"},
        {"drag 1 2 3 nan\n", "r:1: a drag needs two places (x y x y) and may be cancelled"},
        {"drag 1 2 3 4 later\n", "r:1: a drag needs two places (x y x y) and may be cancelled"},
        {"tree\n", "r:1: a tree double click needs the item's path"},
        {"tree   \n", "r:1: a tree double click needs the item's path"},
        {"mark\n", "r:1: a mark needs its file"},
        {"wait  \n", "r:1: a wait needs its file"},
    };
    for (const Case& c : cases) {
        // A new replay for each text, so neither an action nor an error is left over from the one
        // before.
        CKestrimReplay replay;
        CString error;
        EXPECT_FALSE(replay.Parse(c.text, L"r", error)) << c.text;
        EXPECT_EQ(Narrow(error), c.error) << c.text;
    }
    CKestrimReplay replay;
    CString error;
    // The first line ends in \r\n and the second in \n. The \r must not end up in the comment,
    // which runs to the end of its line with its blanks and brackets.
    ASSERT_TRUE(replay.Parse("commit keep (me): new limits\r\ncommand 57603\n", L"r", error)) << Narrow(error);
    ASSERT_EQ(replay.Actions().size(), 2u);
    EXPECT_EQ(replay.Actions()[0].commit.comment, L"(me): new limits");
    EXPECT_EQ(replay.Actions()[1].command, 57603u);
    // The view actions and the paste answer with what they carry.
    ASSERT_TRUE(replay.Parse("polygon 3\ncell 2 1 ein  Text\ncell 3 0\ndrag 10 1.5 -20 3e2 cancel\npaste ok -2.5\n"
                             "paste cancel\ncommand 32788\n"
                             "tree Polygone/Allgemeine Polygone/für Order spectrum/GBX-FAIL order spectrum \n",
                             L"r", error))
        << Narrow(error);
    const auto& a = replay.Actions();
    // The same object parsed two actions before; 8 and not 10 shows that Parse starts its list
    // anew.
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[7].kind, CKestrimReplay::Action::Tree);
    // The blank at the end of the line is cut, while those inside the path and the umlaut stay, so
    // the path can match an item's text.
    EXPECT_EQ(a[7].text, L"Polygone/Allgemeine Polygone/für Order spectrum/GBX-FAIL order spectrum");
    EXPECT_EQ(a[0].kind, CKestrimReplay::Action::Polygon);
    // A polygon's number is kept in the same field as a command's id, so only the kind tells the
    // two apart.
    EXPECT_EQ(a[0].command, 3u);
    EXPECT_EQ(a[1].kind, CKestrimReplay::Action::Cell);
    EXPECT_EQ(a[1].row, 2u);
    EXPECT_EQ(a[1].column, 1u);
    // Both blanks inside the text are kept: all after the column belongs to the cell as typed.
    EXPECT_EQ(a[1].text, L"ein  Text");
    EXPECT_EQ(a[2].text, L"") << "an empty cell";
    EXPECT_EQ(a[3].kind, CKestrimReplay::Action::Drag);
    // The four numbers are read as x y x y, start before end; signs, fractions and exponents are
    // allowed, so 3e2 arrives as 300.
    EXPECT_FLOAT_EQ(a[3].from[0], 10.0f);
    EXPECT_FLOAT_EQ(a[3].from[1], 1.5f);
    EXPECT_FLOAT_EQ(a[3].to[0], -20.0f);
    EXPECT_FLOAT_EQ(a[3].to[1], 300.0f);
    EXPECT_TRUE(a[3].cancel);
    EXPECT_TRUE(a[4].pasteOk);
    EXPECT_FLOAT_EQ(a[4].offset, -2.5f);
    EXPECT_FALSE(a[5].pasteOk);
    EXPECT_EQ(a[6].command, 32788u);
}

TEST_F(AppTest, AReplayOpensSavesAsProjectAndExits) {
    const std::string db = WriteFixture("current");
    const std::string project = (m_folder / "P.ksmp").string();
    const std::string script = (m_folder / "replay.txt").string();
    // An answer stands ahead of the command whose question takes it: each path comes before the
    // command that asks for a file. The stream is a temporary and closes at the end of the
    // statement, so the script is complete before it is loaded.
    std::ofstream(script) << "file " << db << "\ncommand 57601\nfile " << project
                          << "\ncommand 32812\ncommand 32835\ncommand 57665\n";
    CKestrimApp app;
    CKestrimReplay replay;
    CString error;
    ASSERT_TRUE(replay.Load(Wide(script), error)) << Narrow(error);
    m_boxes.clear();
    // The application was never given a start file; the first command of the script opens the
    // database.
    ASSERT_TRUE(replay.Run(app, error)) << Narrow(error);
    EXPECT_EQ(Narrow(app.Document().ParamDbPath()), db);
    // The last command only asks for the end. Closing down is still up to whoever runs the
    // application, here the Exit below.
    EXPECT_TRUE(app.ExitRequested());
    EXPECT_NE(ReadBytes(project).find("ParamDbFilename"), std::string::npos);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(Narrow(m_boxes[0]).rfind("GeneralVersion = 6", 0), 0u);
    EXPECT_EQ(app.Exit(), 0);
}

TEST_F(AppTest, AReplayStopsAtAnAnswerNoQuestionTookOrALineAfterTheExit) {
    const std::string db = WriteFixture("current");
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"file " + db + "\ncommand 57601\nanswer yes\ncommand 57603\n", "r:3: no question took this answer"},
        {"file " + db + "\ncommand 57601\ncommand 57665\ncommand 32835\n", "r:4: the program has ended"},
        {"commit keep x\n", "r:1: no question took this answer"},
    };
    for (const Case& c : cases) {
        CKestrimApp app;
        CKestrimReplay replay;
        CString error;
        // Each text is well formed, so Parse accepts it; what is wrong shows only when it is run.
        ASSERT_TRUE(replay.Parse(c.text, L"r", error)) << Narrow(error);
        EXPECT_FALSE(replay.Run(app, error));
        EXPECT_EQ(Narrow(error), c.error);
        app.Exit();
    }
}

// "mark" writes its file and the run goes on; "wait" holds the run until another program's file
// comes; a mark that cannot be written stops the run at its line.
TEST_F(AppTest, AReplayMarksAStepAndWaitsForAnotherProgramsFile) {
    const std::string marked = (m_folder / "marked").string();
    const std::string answer = (m_folder / "answer").string();
    const std::string done = (m_folder / "done").string();
    CKestrimApp app;
    CKestrimReplay replay;
    CString error;
    ASSERT_TRUE(replay.Parse("mark " + marked + "\nwait " + answer + "\nmark " + done + "\n", L"r", error))
        << Narrow(error);
    ASSERT_EQ(replay.Actions().size(), 3u);
    EXPECT_EQ(replay.Actions()[0].kind, CKestrimReplay::Action::Mark);
    EXPECT_EQ(replay.Actions()[1].kind, CKestrimReplay::Action::Wait);
    EXPECT_EQ(Narrow(replay.Actions()[1].path), answer);
    // The other program answers the first mark; the second mark comes only after the answer.
    bool doneBeforeAnswer = true;
    // Plays the other program. It looks for the mark every 10 ms for at most 30 s, then writes its
    // answer in either case, so the run is not left waiting if the mark never came.
    std::thread other([&] {
        for (int i = 0; i < 3000 && !fs::exists(marked); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Gives the run time to go past the wait if it wrongly did not hold; the second mark would
        // then exist by the next line.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        doneBeforeAnswer = fs::exists(done);
        std::ofstream(answer) << "";
    });
    // The result is kept and checked only after the join: an ASSERT failing here would leave the
    // test with the thread still joinable, which ends the whole process.
    const bool ran = replay.Run(app, error);
    // Also orders the access to doneBeforeAnswer, which the thread writes and the test reads.
    other.join();
    EXPECT_TRUE(ran) << Narrow(error);
    EXPECT_FALSE(doneBeforeAnswer);
    EXPECT_TRUE(fs::exists(done));
    EXPECT_EQ(ReadBytes(marked), "");
    // The folder "missing" is never made, so the first mark cannot be created. The second mark
    // could be written, and its absence shows that the run stopped.
    ASSERT_TRUE(replay.Parse("mark " + (m_folder / "missing" / "m").string() + "\nmark " + done + "2\n", L"r", error));
    EXPECT_FALSE(replay.Run(app, error));
    EXPECT_EQ(Narrow(error), "r:1: the mark could not be written");
    EXPECT_FALSE(fs::exists(done + "2"));
    app.Exit();
}

// An error box that no answer was given for ends the run at the line of the step it came in, with
// the box's text on one line; answered beforehand, the run goes on.
TEST_F(AppTest, AReplayStopsAtAnUnansweredErrorBoxWithItsText) {
    const std::string db = WriteFixture("current");
    // The folder does not exist, so writing the project has to fail and bring up the error box in
    // both turns.
    const std::string project = (m_folder / "missing" / "P.ksmp").string();
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered);
        CKestrimApp app;
        CKestrimReplay replay;
        CString error;
        ASSERT_TRUE(replay.Parse("file " + db + "\ncommand 57601\nfile " + project + "\n" +
                                     (answered ? "answer ok\n" : "# not answered\n") + "command 32812\ncommand 32835\n",
                                 L"r", error))
            << Narrow(error);
        m_boxes.clear();
        EXPECT_EQ(replay.Run(app, error), answered);
        // The answered box is the replay's; the next step's box comes only when the run goes on.
        ASSERT_EQ(m_boxes.size(), 1u);
        if (answered) {
            EXPECT_EQ(Narrow(m_boxes[0]).rfind("GeneralVersion = 6", 0), 0u);
        } else {
            EXPECT_EQ(Narrow(m_boxes[0]), "The project file could not be written:\n" + project);
            // The box breaks its text after the colon, and the replay's error has a blank there,
            // so the message fits on one line.
            EXPECT_EQ(Narrow(error), "r:5: The project file could not be written: " + project);
        }
        EXPECT_FALSE(std::filesystem::exists(project));
        app.Exit();
    }
}

// The views' actions go to their handler in order; the first it cannot do stops the run with its
// line and the handler's reason, or a general one.
TEST_F(AppTest, AReplayNamesTheLineAndReasonOfAViewActionThatCannotBeDone) {
    const std::string db = WriteFixture("current");
    const std::string text = "tree */GBX-FAIL order spectrum\ncell 2 1 0.6\ndrag 1 2 3 4\ncell 3 1 nan\n"
                             "command 32835\n";
    // An empty refused text means that nothing is refused. done counts the refused action too,
    // since the handler sees it before it can refuse: refusing the tree line gives 1, refusing the
    // fourth line gives 4.
    struct Case {
        const char* refused;  // the text of the action the handler refuses
        const wchar_t* reason;
        const char* error;
        size_t done;  // the actions that reached the handler
    } cases[] = {
        {"", L"", "", 4},
        {"nan", L"the table view takes no such number", "r:4: the table view takes no such number", 4},
        {"*/GBX-FAIL order spectrum", L"", "r:1: no view took this action", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        CKestrimApp app;
        ASSERT_TRUE(app.Start(ReadKestrimOptions({Wide(db)})));
        CKestrimReplay replay;
        std::vector<std::pair<CKestrimReplay::Action::Kind, std::string>> seen;
        replay.SetViewHandler([&](const CKestrimReplay::Action& action, CString& reason) {
            seen.emplace_back(action.kind, Narrow(action.text));
            // The second test is needed for the case that refuses nothing: its empty text could
            // otherwise equal that of an action that carries none.
            if (Narrow(action.text) != c.refused || !*c.refused)
                return true;
            // Left empty in the last case, where the replay has to put its own general reason in
            // its place.
            reason = c.reason;
            return false;
        });
        CString error;
        ASSERT_TRUE(replay.Parse(text, L"r", error)) << Narrow(error);
        m_boxes.clear();
        EXPECT_EQ(replay.Run(app, error), !*c.refused);
        EXPECT_EQ(Narrow(error), c.error);
        // Stops here if the count is off, before seen is indexed below.
        ASSERT_EQ(seen.size(), c.done);
        EXPECT_EQ(seen[0], std::make_pair(CKestrimReplay::Action::Tree, std::string("*/GBX-FAIL order spectrum")));
        if (c.done == 4) {
            EXPECT_EQ(seen[1], std::make_pair(CKestrimReplay::Action::Cell, std::string("0.6")));
            EXPECT_EQ(seen[2].first, CKestrimReplay::Action::Drag);
            EXPECT_EQ(seen[3], std::make_pair(CKestrimReplay::Action::Cell, std::string("nan")));
        }
        // The command after the refused line is not run: no versions box.
        EXPECT_EQ(m_boxes.size(), *c.refused ? 0u : 1u);
        app.Exit();
    }
    // Without a handler no view takes the action.
    CKestrimApp app;
    ASSERT_TRUE(app.Start(ReadKestrimOptions({Wide(db)})));
    CKestrimReplay replay;
    CString error;
    ASSERT_TRUE(replay.Parse("cell 0 0 1\n", L"r", error)) << Narrow(error);
    // An action that no handler can take is a failure and not a step passed over, so a script
    // cannot seem to work where there are no views.
    EXPECT_FALSE(replay.Run(app, error));
    EXPECT_EQ(Narrow(error), "r:1: no view took this action");
    app.Exit();
}

// Through the replay: a change is committed with the comment of the commit answer.
TEST_F(AppTest, AReplayAnswersTheCommitDialog) {
    const std::string db = WriteFixture("current");
    CKestrimApp app;
    ASSERT_TRUE(app.Start(ReadKestrimOptions({Wide(db)})));
    // Opening the working copy is enough to have something to commit; no row is changed here.
    ASSERT_TRUE(app.Document().EnsureWorkingCopy());
    CKestrimReplay replay;
    CString error;
    // The commit answer waits until the next command brings up the dialog, and its comment is all
    // that follows "keep ".
    ASSERT_TRUE(replay.Parse("commit keep (replay): done\ncommand 57603\n", L"r", error));
    ASSERT_TRUE(replay.Run(app, error)) << Narrow(error);
    EXPECT_EQ(One(db, "SELECT Comment FROM Version WHERE Version = 13"), "(replay): done");
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(app.Exit(), 0);
}

// With changes pending, Cancel to the save question stops the exit and the opening of another
// file: the document stays on its database with the changes; No at the next exit discards them.
TEST_F(AppTest, CancellingTheSaveQuestionStopsTheExitAndTheOpening) {
    const std::string db = WriteFixture("current");
    const std::string other = WriteFixture("current", "Other.mdb");
    CKestrimApp app;
    ASSERT_TRUE(app.Start(ReadKestrimOptions({Wide(db)})));
    // Read before the working copy is opened, as the edit below changes this very file.
    const std::string before = ReadBytes(db);
    ASSERT_TRUE(app.Document().EnsureWorkingCopy());
    ASSERT_TRUE(app.Document().Connection()->Database().ExecuteBracketed(L"DELETE FROM [Mode]"));
    CKestrimReplay replay;
    CString error;
    // Each answer is taken by the question of the command after it, or the replay fails.
    ASSERT_TRUE(
        replay.Parse("answer cancel\ncommand 57665\nfile " + other + "\nanswer cancel\ncommand 57601\n", L"r", error));
    // The second opening needs two answers, the file and the cancel, and each goes to its own
    // question whatever their order in the script. Run would return false if one were left over.
    ASSERT_TRUE(replay.Run(app, error)) << Narrow(error);
    EXPECT_FALSE(app.ExitRequested());
    EXPECT_EQ(Narrow(app.Document().ParamDbPath()), db);
    EXPECT_TRUE(app.Document().IsModified());
    EXPECT_TRUE(app.Document().WorkingCopyOpen());
    // The deletion is still in the database, so cancelling has neither restored the old content
    // nor lost the change.
    EXPECT_EQ(One(db, "SELECT count(*) FROM Mode"), "0");
    EXPECT_TRUE(m_questions.empty()) << "no commit dialog";
    // No skips the commit dialog altogether, unlike Yes, which leads to it and can still end in
    // discarding.
    ASSERT_TRUE(replay.Parse("answer no\ncommand 57665\n", L"r", error));
    ASSERT_TRUE(replay.Run(app, error)) << Narrow(error);
    EXPECT_TRUE(app.ExitRequested());
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(app.Exit(), 0);
    // The old content comes back only here, after Exit; the command before had just settled that
    // the changes are dropped.
    EXPECT_EQ(ReadBytes(db), before);
    EXPECT_FALSE(fs::exists(db + ".kestrim-bak"));
}

}  // namespace
}  // namespace kestrimtest

namespace kestrimtest {
namespace {

// Dropped files, in their order: archives go to the measurements pane, one project or database
// opens, two are refused, and an unsupported name stops the handling where it stands.
TEST_F(AppTest, DroppedFiles) {
    const std::string db = WriteFixture("current", "QDb.mdb");
    const CString project = m_folder.File("P.ksmp");
    // The project file only points to the database, so dropping it has to end with QDb.mdb open
    // and not with the project's own name.
    ASSERT_TRUE(CKestrimDoc::WriteProjectFile(project, Wide(db)));
    const CString sqlite = Wide(WriteFixture("current", "Params.sqlite"));
    // An empty opened means that the document has no database afterwards, and a box of 0 that no
    // message is shown.
    struct Case {
        std::vector<CString> names;
        std::vector<std::string> archives;
        bool shown;
        const char* opened;  // the database the document has open afterwards
        unsigned box;
    };
    // Two projects in one drop open neither. With an archive in the drop the database beside it
    // stays closed and the pane is shown. In the fifth case the first archive has already been
    // passed on when b.txt stops the handling, so the second is not and the pane stays hidden. The
    // extension minds case: .KSMP is refused.
    const std::vector<Case> cases = {
        {{project}, {}, false, "QDb.mdb", 0},
        {{sqlite}, {}, false, "Params.sqlite", 0},
        {{project, project}, {}, false, "", kestrim::kDropOneFile},
        {{L"/a/one.mzq", Wide(db)}, {"/a/one.mzq"}, true, "", 0},
        {{L"/a/one.mzq", L"/a/b.txt", L"/a/two.mzq"}, {"/a/one.mzq"}, false, "", kestrim::kDropNotSupported},
        {{m_folder.File("Params.mdb")}, {}, false, "", kestrim::kDropNotSupported},
        {{L"/a/P.KSMP"}, {}, false, "", kestrim::kDropNotSupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.names.front()));
        // A fresh application each time, so a database opened by one case cannot pass for the
        // result of the next.
        CKestrimApp app;
        std::vector<std::string> archives;
        bool shown = false;
        // Two callbacks: the first runs for each archive, the second when the pane is to be shown.
        // Keeping them apart lets the fifth case expect an archive without the pane.
        app.SetArchiveDrop([&archives](const CString& name) { archives.push_back(Narrow(name)); },
                           [&shown] { shown = true; });
        m_boxes.clear();
        app.DropFiles(c.names);
        EXPECT_EQ(archives, c.archives);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Narrow(CParamDbFiles::NameOf(app.Document().ParamDbPath())), c.opened);
        // The stopper searched for below is the first name without .mzq. Each case that expects
        // the unsupported message has such a name, so the iterator can be dereferenced there; for
        // the other message the search is not run.
        if (c.box) {
            ASSERT_EQ(m_boxes.size(), 1u);
            // 627 names the file that stopped the handling, the last one looked at.
            const CString stopper = c.box == kestrim::kDropNotSupported
                                        ? *std::find_if(c.names.begin(), c.names.end(),
                                                        [](const CString& n) { return n.Find(L".mzq") < 0; })
                                        : CString();
            // The expected text is loaded by the same id the application uses, so a reworded
            // message does not break the test. Only the unsupported message has a place for a file
            // name.
            EXPECT_EQ(m_boxes[0], c.box == kestrim::kDropNotSupported ? platform::FormatLibraryString(c.box, {stopper})
                                                                      : platform::LoadLibraryString(c.box));
        } else {
            EXPECT_TRUE(m_boxes.empty());
        }
        app.Exit();
    }
}

}  // namespace
}  // namespace kestrimtest
