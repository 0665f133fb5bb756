// The mirror module: the pass's rules against a Python reference on temporary folders, the report
// states, the reasons that start a pass, its own thread, the size watch at insert, connect
// commands without a shell, and hostile folders, names and failing copies.
#include "MirrorTestSupport.h"

#include "basic-modules/MirrorModule.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"
#include "Dunmere/QtRecords.h"

#include "Bellcove/SeaBase.h"

#include "Fundrel/Formatting.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Errors.h"

#include "SeaTestSupport.h"

#include <utime.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace {

using namespace mirrortest;
namespace fs = std::filesystem;

// Members are destroyed in reverse order, so the class records go first and the seas, which hold
// the modules' settings, last.
class MirrorTest : public ::testing::Test {
protected:
    // A module outside any tree, with the options set directly.
    std::unique_ptr<CMirrorModule> Loose(fs::path const& source, fs::path const& destination,
                                         stemwood::MirrorSettings settings = {}) {
        // Source, destination and active always come from here, whatever the given settings say.
        // Create is not called, so no pass starts by itself and the test calls MirrorFiles or
        // StartMirroring.
        auto module = std::make_unique<CMirrorModule>();
        settings.source = Folder(source);
        settings.destination = Folder(destination);
        settings.active = 1;
        module->SetSettings(settings);
        return module;
    }
    // Lines of the mirror on the output window.
    std::vector<std::wstring> MirrorLines() {
        // The recorder keeps every report since the test began, so counts of these lines grow from
        // pass to pass.
        std::vector<std::wstring> lines;
        for (auto const& report : m_reports.Containing(L"CMirrorModule: "))
            lines.push_back(report.text);
        return lines;
    }
    // Settings of a mirror named `name` in the application sea.
    void Configure(wchar_t const* name, CString const& source, CString const& destination, bool active = true) {
        // The values of "-Mirror" are told apart by index: 2 is the active flag and 3 the mask.
        // Tests that need more set index 4 for a pass at creation and index 5 for a thread of its
        // own. This has to happen before the module is created, which is when it reads them.
        CResourceSea* sea = CSeaBase::ApplicationSea();
        sea->LookupSetString(CString(name) + L"-Source", source, 0);
        sea->LookupSetString(CString(name) + L"-Dest", destination, 0);
        sea->LookupSetInt(CString(name) + L"-Mirror", 0, 0);
        sea->LookupSetInt(CString(name) + L"-Mirror", 0, 1);
        sea->LookupSetInt(CString(name) + L"-Mirror", active ? 1 : 0, 2);
        sea->LookupSetString(CString(name) + L"-Mirror", L"*.*", 3);
    }

    seatest::ScopedSeas m_seas;
    seatest::TempFolder m_folder{"mirror"};
    seatest::ReportRecorder m_reports;
    Registered m_registered;
};

// ---- The rules against the reference ----

struct RuleCase {
    // Also part of the folder names, so two cases with the same name would mix their files.
    char const* name;
    std::vector<FileSpec> source;
    std::vector<FileSpec> destination;
    char const* mask;
    bool move;
    bool newer;
    bool obsolete;
};

// The table holds no expected results. The same files are planted twice, the module works on one
// copy and the Python script on the other, and the outcomes must agree.
TEST_F(MirrorTest, PassFollowsTheReferenceRules) {
    // The numbers are ages in seconds, so a larger one is an older file and -50 is a newer one. In
    // "newer only" the names describe the destination: same.dat has equal times, later.dat is 10
    // seconds newer than its source, and older.dat is 30 seconds older.
    RuleCase const cases[] = {
        {"copy", {{"a.dat", "A"}, {"b.dat", "B", 5}}, {{"b.dat", "old", 50}}, "*.*", false, false, false},
        {"move", {{"a.dat", "A"}, {"b.txt", "B"}}, {}, "*.*", true, false, false},
        {"newer only",
         {{"same.dat", "new"}, {"later.dat", "new", 10}, {"older.dat", "new"}},
         {{"same.dat", "old"}, {"later.dat", "old"}, {"older.dat", "old", 30}},
         "*.*",
         false,
         true,
         false},
        {"delete obsolete",
         {{"keep.dat", "K"}},
         {{"gone.dat", "G"}, {"stuck.dat", "S", 0, true}, {"other.txt", "T"}},
         "*.dat",
         false,
         false,
         true},
        {"read-only destination",
         {{"a.dat", "new"}, {"b.dat", "B"}},
         {{"a.dat", "old", 5, true}},
         "*.*",
         false,
         false,
         false},
        {"no matching source file", {{"a.txt", "A"}}, {{"old.dat", "O"}}, "*.dat", false, false, true},
        {"move ignores the copy options",
         {{"a.dat", "A"}},
         {{"a.dat", "newer", -50}, {"moved-before.dat", "M"}},
         "*.*",
         true,
         true,
         true},
        {"names that differ in case",
         {{"Log.dat", "upper"}, {"log.dat", "lower"}},
         {{"LOG.DAT", "X"}},
         "*.dat",
         false,
         false,
         true},
        {"mask with a question mark", {{"r1.dat", "1"}, {"r22.dat", "22"}}, {}, "r?.dat", false, false, false},
        {"extension wildcard takes names without extension",
         {{"plain", "P"}, {"x.y", "XY"}},
         {},
         "plain.*",
         false,
         false,
         false},
    };
    for (RuleCase const& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path const ours = m_folder / (std::string(c.name) + "-ours");
        fs::path const theirs = m_folder / (std::string(c.name) + "-ref");
        for (fs::path const& root : {ours, theirs}) {
            Plant(root / "src", c.source);
            Plant(root / "dst", c.destination);
        }
        stemwood::MirrorSettings settings;
        settings.mask = c.mask;
        settings.move = c.move;
        settings.newerOnly = c.newer;
        settings.deleteObsolete = c.obsolete;
        auto module = Loose(ours / "src", ours / "dst", settings);
        // MirrorFiles leaves its message pending, so it can be compared below without going
        // through the output window.
        module->MirrorFiles();
        Reference const reference = RunReference(theirs / "src", theirs / "dst", c.mask, c.move, c.newer, c.obsolete);
        // Without this stop, a script that did not run would look like a mirror that broke the
        // rules.
        ASSERT_TRUE(reference.ran) << "the reference script did not run";
        // The source is compared too, because a move has to remove files there and a copy must
        // not.
        EXPECT_EQ(Contents(ours / "src"), Contents(theirs / "src"));
        EXPECT_EQ(Contents(ours / "dst"), Contents(theirs / "dst"));
        EXPECT_EQ(module->ReportStateNow(), reference.state);
        std::string expected;
        if (!reference.subject.empty()) {
            std::string subject = reference.subject;
            // The script names its own folders, so they are rewritten to the module's, for example
            // "copy-ref" to "copy-ours". A subject of the form "from --> to" holds the path twice,
            // hence the loop. It ends because the replacement does not contain the text searched
            // for.
            for (std::string::size_type at; (at = subject.find(theirs.string())) != std::string::npos;)
                subject.replace(at, theirs.string().size(), ours.string());
            // The module's own formatter words the expected message, so the comparison covers code
            // and subject but not the wording.
            expected = Utf8(CMirrorModule::FormatMirrorMessage(reference.code, platform::FromUtf8(subject)));
        }
        EXPECT_EQ(Utf8(module->PendingMessage()), expected);
    }
}

// ---- Messages and report states ----

TEST_F(MirrorTest, UnreachableDestinationIsReportedOnceThenFree) {
    Plant(m_folder / "src", {{"a.dat", "A"}});
    // The folder "share" does not exist yet, which plays the part of a share that is not
    // reachable.
    auto module = Loose(m_folder / "src", m_folder / "share");
    for (int pass = 0; pass < 3; ++pass)
        module->StartMirroring(CMirrorModule::ReasonUser);
    CString const share = Folder(m_folder / "share");
    // Three passes fail and one line appears: the module remembers that it has reported the
    // destination and stays quiet until that changes.
    ASSERT_EQ(MirrorLines().size(), 1u);
    EXPECT_EQ(MirrorLines()[0], std::wstring(CMirrorModule::FormatMirrorMessage(ERROR_PATH_NOT_FOUND, share)));
    EXPECT_EQ(module->ReportStateNow(), CMirrorModule::ReportedDestination);

    fs::create_directories(m_folder / "share");
    // One pass both announces that the destination is free and copies the file, so no extra pass
    // is needed for recovery.
    module->StartMirroring(CMirrorModule::ReasonUser);
    ASSERT_EQ(MirrorLines().size(), 2u);
    EXPECT_EQ(MirrorLines()[1], L"CMirrorModule: Information: " + std::wstring(share) + L" free\n");
    EXPECT_TRUE(fs::exists(m_folder / "share" / "a.dat"));
}

// Three copies fail in one pass. From the second failure on, a summary takes the place of the full
// message, so a broken destination yields one line instead of one per file.
TEST_F(MirrorTest, SecondFailingCopyIsSummarised) {
    Plant(m_folder / "src", {{"a.dat", "A"}, {"b.dat", "B"}, {"c.dat", "C"}});
    for (char const* name : {"a.dat", "b.dat", "c.dat"})
        fs::create_directories(m_folder / "dst" / name);  // a folder where the copy would go
    auto module = Loose(m_folder / "src", m_folder / "dst");
    module->MirrorFiles();
    EXPECT_EQ(Utf8(module->PendingMessage()),
              Utf8(CMirrorModule::FormatMirrorMessage(ERROR_ACCESS_DENIED, L"and more...")));
    EXPECT_EQ(module->ReportStateNow(), CMirrorModule::ReportedMoreCopies);
    module->ReportInformation();
    // ReportInformation is what turns the pending message into a line on the output window.
    EXPECT_EQ(MirrorLines().size(), 1u);

    // The first failure of a series is given in full.
    fs::remove(m_folder / "dst" / "a.dat");
    fs::remove(m_folder / "dst" / "b.dat");
    // A new module is needed, because the first one still remembers that it has reported several
    // failures. Only c.dat is blocked now, so the pass has a single failure and names both of its
    // paths.
    auto fresh = Loose(m_folder / "src", m_folder / "dst");
    fs::remove(m_folder / "dst" / "a.dat");
    fresh->MirrorFiles();
    CString const src = Folder(m_folder / "src");
    CString const dst = Folder(m_folder / "dst");
    EXPECT_EQ(Utf8(fresh->PendingMessage()),
              Utf8(CMirrorModule::FormatMirrorMessage(ERROR_ACCESS_DENIED, src + L"c.dat --> " + dst + L"c.dat")));
}

// Wrong settings are not treated like an unreachable destination: the error ends the pass before
// any file is copied, and the next pass gives it again.
TEST_F(MirrorTest, ConfigurationErrorsEndThePassEveryTime) {
    Plant(m_folder / "src", {{"a.dat", "A"}});
    fs::create_directories(m_folder / "dst");
    struct Case {
        char const* name;
        CString source;
        CString destination;
        CString mask;
        std::wstring line;
    } const cases[] = {
        {"empty mask", Folder(m_folder / "src"), Folder(m_folder / "dst"), L"",
         L"CMirrorModule: Error: File mask is empty! \n"},
        {"identical folders", Folder(m_folder / "src"), Folder(m_folder / "src"), L"*.*",
         L"CMirrorModule: Error: source and destination are identical: " + std::wstring(Folder(m_folder / "src")) +
             L" --> " + std::wstring(Folder(m_folder / "src")) + L"\n"},
        {"empty source", L"", Folder(m_folder / "dst"), L"*.*",
         L"CMirrorModule: " + std::wstring(FormatWinError(ERROR_BAD_PATHNAME)) + L" \n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Loose is not used here, since its Folder call would turn the empty source into "/".
        auto module = std::make_unique<CMirrorModule>();
        stemwood::MirrorSettings settings;
        settings.source = c.source;
        settings.destination = c.destination;
        settings.mask = c.mask;
        module->SetSettings(settings);
        for (int pass = 0; pass < 2; ++pass) {
            module->StartMirroring(CMirrorModule::ReasonUser);
            // The recorder still holds the lines of the earlier cases, so the latest one is
            // compared.
            EXPECT_EQ(MirrorLines().back(), c.line);
        }
        EXPECT_FALSE(fs::exists(m_folder / "dst" / "a.dat"));
    }
}

// ---- Folders, names and failures ----

TEST_F(MirrorTest, FolderWithoutSeparatorIsMirroredNotItsParentsNames) {
    Plant(m_folder / "outbox", {{"a.dat", "A"}});
    // A decoy in the parent folder. If the mask were appended straight to "outbox", the search
    // would run in the parent and find this file.
    Plant(m_folder.Path(), {{"outbox-old.dat", "stale"}});
    fs::create_directories(m_folder / "inbox");
    auto module = std::make_unique<CMirrorModule>();
    stemwood::MirrorSettings settings;
    // Set directly, because Loose would add the trailing '/' that this test leaves out.
    settings.source = platform::FromUtf8((m_folder / "outbox").string());
    settings.destination = platform::FromUtf8((m_folder / "inbox").string());
    settings.active = 1;
    module->SetSettings(settings);
    module->MirrorFiles();
    EXPECT_EQ(Contents(m_folder / "inbox"), "a.dat|A|" + std::to_string(kBaseTime) + "\n");
    // The two names that plain joining would produce: "inbox" + "outbox-old.dat" and "inbox" +
    // "a.dat", both beside the destination instead of in it.
    EXPECT_FALSE(fs::exists(m_folder / "inboxoutbox-old.dat"));
    EXPECT_FALSE(fs::exists(m_folder / "inboxa.dat"));
}

TEST_F(MirrorTest, EnvironmentVariablesInFolders) {
    Plant(m_folder / "src", {{"a.dat", "A"}});
    fs::create_directories(m_folder / "dst");
    ::setenv("MIRROR_TEST_ROOT", m_folder.Path().c_str(), 1);
    auto module = std::make_unique<CMirrorModule>();
    stemwood::MirrorSettings settings;
    // The variable is written between percent signs and stays set until the pass has returned, so
    // the test does not depend on whether it is expanded with the settings or during the pass.
    settings.source = L"%MIRROR_TEST_ROOT%/src/";
    settings.destination = L"%MIRROR_TEST_ROOT%/dst/";
    settings.active = 1;
    module->SetSettings(settings);
    module->MirrorFiles();
    ::unsetenv("MIRROR_TEST_ROOT");
    EXPECT_TRUE(fs::exists(m_folder / "dst" / "a.dat"));
}

// Checks paths beyond the 260 characters of the classic Windows limit. The folder and file names
// stay below 255 characters each, which common file systems require.
TEST_F(MirrorTest, LongPathsAreMirrored) {
    // Folders that make the paths about 300 characters long.
    fs::path source = m_folder / std::string(200, 's');
    fs::path destination = m_folder / std::string(200, 'd');
    std::string const name = std::string(60, 'n') + ".dat";
    Plant(source, {{name, "long"}});
    fs::create_directories(destination);
    // The two names give 200 + 64 characters, and the rest has to come from the temporary folder's
    // own path. A short one would make the test pass without testing a long path.
    ASSERT_GE((destination / name).string().size(), 300u);
    auto module = Loose(source, destination);
    module->MirrorFiles();
    EXPECT_EQ(Contents(destination), name + "|long|" + std::to_string(kBaseTime) + "\n");
    EXPECT_EQ(Utf8(module->PendingMessage()), "");
}

// Such a name must be refused with a message, while the pass goes on with the other files.
TEST_F(MirrorTest, NamesWithBackslashesNeverLeaveTheDestination) {
    // On this file system a backslash is a plain character of a name; joined with the folder it
    // would be read as a separator.
    Plant(m_folder / "src", {{"..\\..\\escaped.dat", "E"}, {"ok.dat", "O"}});
    // Two levels deep on purpose: two steps up from "dst" end in the temporary folder, where the
    // first check looks, and one step up ends in "share", where the second looks.
    fs::create_directories(m_folder / "share" / "dst");
    auto module = Loose(m_folder / "src", m_folder / "share" / "dst");
    module->MirrorFiles();
    EXPECT_FALSE(fs::exists(m_folder / "escaped.dat"));
    EXPECT_FALSE(fs::exists(m_folder / "share" / "escaped.dat"));
    EXPECT_EQ(Contents(m_folder / "share" / "dst"), "ok.dat|O|" + std::to_string(kBaseTime) + "\n");
    EXPECT_EQ(Utf8(module->PendingMessage()),
              Utf8(CMirrorModule::FormatMirrorMessage(ERROR_INVALID_NAME,
                                                      Folder(m_folder / "src") + L"..\\..\\escaped.dat")));
}

// The hook is a plain function pointer and cannot carry state, so the state lies in globals that
// each test sets before it installs the hook.
std::atomic<int> g_writes{0};
std::atomic<int> g_failAtWrite{0};
fs::path g_vanishing;

// Counts the write steps over all files and fails exactly one of them. A returned errno value
// makes the step fail, 0 lets it go on. The count is 1 at the first write, so a g_failAtWrite of 0
// never fails.
int FailingWrite(platform::AtomicWriteStep step) {
    if (step != platform::AtomicWriteStep::Write)
        return 0;
    return ++g_writes == g_failAtWrite.load() ? ENOSPC : 0;
}

// Clearing the path after the removal makes this act once, at the first write step of a pass.
int VanishingSource(platform::AtomicWriteStep step) {
    if (step == platform::AtomicWriteStep::Write && !g_vanishing.empty()) {
        fs::remove(g_vanishing);
        g_vanishing.clear();
    }
    return 0;
}

// The hook is shared by the whole process. The destructor removes it even when an ASSERT leaves
// the test early. It sets null and not the previous hook, so two guards must not be nested.
struct HookGuard {
    explicit HookGuard(platform::AtomicWriteHook hook) { platform::SetAtomicWriteHook(hook); }
    ~HookGuard() { platform::SetAtomicWriteHook(nullptr); }
};

TEST_F(MirrorTest, CopyFailingHalfWayLeavesNoFileUnderItsName) {
    // 300,000 bytes are four blocks of 65,536 and a rest of 37,856, so a failure at the second
    // block comes when one block has been written and most of the file is still to come.
    Plant(m_folder / "src", {{"big.dat", std::string(300000, 'x')}, {"small.dat", "S"}});
    Plant(m_folder / "dst", {{"small.dat", "older", 100}});
    // The counter may still hold the writes of an earlier test, so it starts again at 0.
    g_writes = 0;
    g_failAtWrite = 2;  // the second 64 KiB block of big.dat
    {
        HookGuard const hook(&FailingWrite);
        auto module = Loose(m_folder / "src", m_folder / "dst");
        module->MirrorFiles();
        CString const src = Folder(m_folder / "src");
        CString const dst = Folder(m_folder / "dst");
        // The ENOSPC from the hook has to arrive as the disk-full code, with both paths named
        // because it is the only failure.
        EXPECT_EQ(Utf8(module->PendingMessage()),
                  Utf8(CMirrorModule::FormatMirrorMessage(ERROR_DISK_FULL, src + L"big.dat --> " + dst + L"big.dat")));
    }
    // The text covers the whole folder, so a leftover under a name nobody expected would show as
    // well. small.dat must have been replaced although the other copy failed.
    EXPECT_EQ(Contents(m_folder / "dst"), "small.dat|S|" + std::to_string(kBaseTime) + "\n")
        << "no part of big.dat, no temporary file";
}

TEST_F(MirrorTest, FileVanishingDuringThePassIsReportedAndThePassGoesOn) {
    Plant(m_folder / "src", {{"a.dat", "A"}, {"b.dat", "B"}, {"c.dat", "C"}});
    fs::create_directories(m_folder / "dst");
    // The file is present when the pass starts and is deleted in the pass's first write step, so
    // the copy has to find it gone when its turn comes.
    g_vanishing = m_folder / "src" / "b.dat";
    // Declared before the module, so the hook is removed only after the module has been destroyed.
    HookGuard const hook(&VanishingSource);
    auto module = Loose(m_folder / "src", m_folder / "dst");
    module->MirrorFiles();
    CString const src = Folder(m_folder / "src");
    CString const dst = Folder(m_folder / "dst");
    EXPECT_EQ(Utf8(module->PendingMessage()),
              Utf8(CMirrorModule::FormatMirrorMessage(ERROR_FILE_NOT_FOUND, src + L"b.dat --> " + dst + L"b.dat")));
    std::string const t = std::to_string(kBaseTime);
    // Files with names before and after the missing one are both there, so the failure did not end
    // the pass.
    EXPECT_EQ(Contents(m_folder / "dst"), "a.dat|A|" + t + "\nc.dat|C|" + t + "\n");
}

// ---- Connect commands ----

TEST_F(MirrorTest, ConnectCommandsRunNoSecondCommand) {
    Plant(m_folder / "src", {{"a.dat", "A"}});
    fs::create_directories(m_folder / "dst");
    std::string const marker = (m_folder / "marker").string();
    // The first five would touch the marker as a second or substituted command. The last is a
    // single command that checks quoting: cut at the blank, it would touch the marker itself.
    std::string const commands[] = {
        "true ; touch " + marker,      "true | touch " + marker,  "echo $(touch " + marker + ")",
        "echo `touch " + marker + "`", "true && touch " + marker,
        "touch " + marker + "\" x\"",  // one argument with a blank: "<marker> x"
    };
    for (std::string const& command : commands) {
        SCOPED_TRACE(command);
        // A new module for each command, so nothing remembered from the last connection can skip
        // this one.
        auto module = Loose(m_folder / "src", m_folder / "dst");
        module->SetConnectCommands(CStringA(command.c_str()), CStringA());
        module->StartMirroring(CMirrorModule::ReasonUser);
        EXPECT_FALSE(fs::exists(marker));
    }
    EXPECT_TRUE(fs::exists(marker + " x")) << "the quoted part is one argument";
    // None of the odd commands may keep the files from being mirrored.
    EXPECT_TRUE(fs::exists(m_folder / "dst" / "a.dat"));
}

// The first command creates the file to be mirrored and the second the destination folder. The
// copy can exist only if both had finished before the pass looked at the folders.
TEST_F(MirrorTest, ConnectCommandsRunBeforeThePass) {
    fs::create_directories(m_folder / "src");
    std::string const late = (m_folder / "src" / "late.dat").string();
    auto module = Loose(m_folder / "src", m_folder / "dst");
    module->SetConnectCommands(CStringA(("touch " + late).c_str()),
                               CStringA(("mkdir " + (m_folder / "dst").string()).c_str()));
    module->StartMirroring(CMirrorModule::ReasonUser);
    EXPECT_TRUE(fs::exists(m_folder / "dst" / "late.dat"));
}

// ---- Reasons and threads ----

TEST_F(MirrorTest, PassForEachReason) {
    Plant(m_folder / "src", {{"a.dat", "A"}});
    CString const source = Folder(m_folder / "src");
    // The five mirrors share one source but have a destination each, so where a.dat turns up tells
    // which of them has run.
    auto const destination = [&](char const* name) { return m_folder / name; };
    for (char const* name : {"created", "step2", "wire", "user", "shutdown"})
        fs::create_directories(destination(name));
    CResourceSea* sea = CSeaBase::ApplicationSea();
    Configure(L"AtStart", source, Folder(destination("created")));
    // Index 4 asks for a pass while the module is being created.
    sea->LookupSetInt(L"AtStart-Mirror", 1, 4);
    Configure(L"OnStep", source, Folder(destination("step2")));
    // The module translates this command name into a step number, checked below as commandStep 2.
    sea->LookupSetString(L"OnStep-Command", L"DiesesArchivKleben", 0);
    Configure(L"OnWire", source, Folder(destination("wire")));
    // Inactive, to separate requests that respect the flag from the user's own request.
    Configure(L"OnUser", source, Folder(destination("user")), false);
    Configure(L"OnShutdown", source, Folder(destination("shutdown")));
    sea->LookupSetInt(L"OnShutdown-CopyOnShutdown", 1, 0);

    Tree tree;
    tree.Line(L"Root.Modules", L"CMirrorModule AtStart AtStart");
    tree.Line(L"Root.Modules", L"CMirrorModule OnStep OnStep");
    tree.Line(L"Root.Modules", L"CMirrorModule OnWire OnWire");
    // The input wire belongs to OnWire and names the signal "Tick". The output wire with that name
    // stands further down, so the connection must not depend on the order of the lines.
    tree.Line(L"OnWire.Modules", L"CModuleInputWire Input Tick");
    tree.Line(L"Root.Modules", L"CMirrorModule OnUser OnUser");
    tree.Line(L"Root.Modules", L"CMirrorModule OnShutdown OnShutdown");
    tree.Line(L"Root.Modules", L"CModuleOutputWire Ticker Tick");
    ASSERT_TRUE(tree.Build());
    EXPECT_TRUE(fs::exists(destination("created") / "a.dat")) << "at creation";

    auto* step = static_cast<CMirrorModule*>(tree.Find(L"OnStep"));
    EXPECT_EQ(step->Settings().commandStep, 2u);
    // A check before the event as well as after it shows that the event caused the pass and not
    // the creation of the tree. The wire and shutdown parts do the same.
    EXPECT_FALSE(fs::exists(destination("step2") / "a.dat"));
    tree.Dispatcher()->ProcessCommand(L"DiesesArchivKleben", 0, nullptr, L"archive.gtr");
    EXPECT_TRUE(fs::exists(destination("step2") / "a.dat")) << "on the post-processing step";

    auto* wired = static_cast<CMirrorModule*>(tree.Find(L"OnWire"));
    EXPECT_EQ(std::wstring(wired->TriggerSource()), L"Tick");
    auto* ticker = static_cast<CModuleOutputWire*>(tree.Find(L"Ticker"));
    EXPECT_FALSE(fs::exists(destination("wire") / "a.dat"));
    // The packet is empty: its arrival is the trigger, not its content.
    ticker->SendData(nullptr, 0, nullptr);
    EXPECT_TRUE(fs::exists(destination("wire") / "a.dat")) << "on a wire packet";

    auto* user = static_cast<CMirrorModule*>(tree.Find(L"OnUser"));
    // A command is an automatic reason, so an inactive module has to ignore it.
    user->StartMirroring(CMirrorModule::ReasonCommand);
    EXPECT_FALSE(fs::exists(destination("user") / "a.dat")) << "inactive";
    user->OnUserIfCommand(1);
    EXPECT_TRUE(fs::exists(destination("user") / "a.dat")) << "the user's request runs when inactive";

    EXPECT_FALSE(fs::exists(destination("shutdown") / "a.dat"));
    // Deletes the modules, so the pointers step, wired, ticker and user must not be used after
    // this line.
    tree.Shutdown();
    EXPECT_TRUE(fs::exists(destination("shutdown") / "a.dat")) << "at shutdown";
    EXPECT_EQ(sea->LookupGetString(L"OnUser-Mirror", 3, L""), CString(L"*.*")) << "settings written at shutdown";
}

// Counts the triggers that the hook below has sent, not passes.
int g_passesDuringCopy = 0;
// The hook sends nothing while this is null, so it is set just before the thread starts and
// cleared once the test has finished waiting.
CMirrorModule* g_triggered = nullptr;

// Sends a trigger from inside the copy, while the pass that does the copying is still running.
int TriggerDuringCopy(platform::AtomicWriteStep step) {
    if (step == platform::AtomicWriteStep::Write && g_triggered != nullptr) {
        g_triggered->OnTriggerCommand(0, nullptr, nullptr, reinterpret_cast<void const*>(intptr_t{2}));
        ++g_passesDuringCopy;
    }
    return 0;
}

// Three triggers come before the thread runs and one comes during its pass. Together they must
// lead to a single pass, so triggers are remembered as a request and not counted.
TEST_F(MirrorTest, OwnThreadRunsOnePassForTriggersBeforeItWakes) {
    Plant(m_folder / "src", {{"a.dat", "A"}});
    fs::create_directories(m_folder / "dst");
    Configure(L"Threaded", Folder(m_folder / "src"), Folder(m_folder / "dst"));
    CSeaBase::ApplicationSea()->LookupSetInt(L"Threaded-Mirror", 0, 4);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Threaded-Mirror", 1, 5);
    // Declared before the module, so it outlives it; the module is connected to it until
    // destroyed.
    CCommandDispatcher dispatcher;
    auto module = std::make_unique<CMirrorModule>();
    module->ConnectCommandDispatcher(&dispatcher);
    module->Create(L"Threaded", nullptr);
    for (int trigger = 0; trigger < 3; ++trigger)
        module->OnTriggerCommand(0, nullptr, nullptr, reinterpret_cast<void const*>(intptr_t{2}));
    // With its own thread configured, a trigger only leaves a request and must not copy in the
    // caller's thread.
    EXPECT_EQ(module->Passes(), 0u) << "the thread is not running yet";
    EXPECT_FALSE(fs::exists(m_folder / "dst" / "a.dat"));

    g_triggered = module.get();
    g_passesDuringCopy = 0;
    {
        // Installed before the thread is started, so the first write step cannot be missed.
        HookGuard const hook(&TriggerDuringCopy);
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, nullptr);
        // Waits at most 500 times 10 ms, which is 5 seconds, and stops as soon as the file is
        // there.
        for (int wait = 0; wait < 500 && !fs::exists(m_folder / "dst" / "a.dat"); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The file appears before the pass is over, so the end of the pass needs a wait of its
        // own.
        for (int wait = 0; wait < 500 && module->Busy(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Time for a second pass, which must not come.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    g_triggered = nullptr;
    EXPECT_TRUE(fs::exists(m_folder / "dst" / "a.dat"));
    // The source is a single byte and takes one write step, so the hook fires exactly once.
    // Without this check the test could pass although no trigger ever met a running pass.
    EXPECT_EQ(g_passesDuringCopy, 1) << "a trigger came during the pass";
    EXPECT_EQ(module->Passes(), 1u);
    // Sent while module and dispatcher both still exist, as the last thing before they are
    // destroyed.
    dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, nullptr);
}

// ---- Destination size at insert ----

TEST_F(MirrorTest, OversizedDestinationDeletesTheOldestAndReportsTheSize) {
    fs::create_directories(m_folder / "src");
    fs::path const share = m_folder / "share";
    fs::create_directories(share);
    // Twelve files of 10 MiB (sparse), the first the oldest.
    for (int i = 0; i < 12; ++i) {
        // The names run from f10 to f21 and the times rise by one second with them, so the order
        // by name is also the order by age.
        fs::path const file = share / ("f" + std::to_string(10 + i) + ".gtr");
        std::ofstream(file, std::ios::binary).close();
        // The size is set without writing data: 12 times 10 MiB are 120 MiB to the module but take
        // hardly any disk space.
        fs::resize_file(file, 10u << 20);
        utimbuf const times{kBaseTime + i, kBaseTime + i};
        ::utime(file.c_str(), &times);
    }
    // Step 3 is the function step; location 7 is flagged 0 of class 1.
    std::string const lake = "\xEF\xBB\xBF<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\n"
                             "<TModeProperty>: {\n\t2 -1 1 -1 0\n\t3 -1 256 -1 0\n}\n"
                             "<TLocationProperty>: {\n\t5 1 0 1\n\t7 0 0 1\n}\n";
    seatest::WriteBytes(m_folder.File("lake.sea"), lake);
    // The lake is shared between tests, so leftovers are dropped before the small one is read.
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(m_folder.File("lake.sea")));
    // Supplies the mode and location tables from which the key of the reported error is made, so
    // it has to be loaded before the insert command.
    CQtParamInstance instance;
    ASSERT_TRUE(instance.ReadTablesFromCandidateLake());

    Configure(L"Sized", Folder(m_folder / "src"), Folder(share));
    // The four values are the maximum in MiB, the report flag, the error code and the flag for
    // deleting the oldest files.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Sized-MaxTargetDirSize", 100, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Sized-MaxTargetDirSize", 1, 1);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Sized-MaxTargetDirSize", 4711, 2);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Sized-MaxTargetDirSize", 1, 3);
    // Stands in for the receiver of error entries. The entry is copied, because the pointer is
    // only known to be good during the call.
    struct Shop : CCommandDispatcherClient {
        long OnEntry(unsigned long, void const* data, wchar_t const*, void const*) {
            entries.push_back(*static_cast<QVErrorEntry const*>(data));
            return 0;
        }
        std::vector<QVErrorEntry> entries;
    } shop;
    CCommandDispatcher dispatcher;
    // Registered before the insert command, since the report is sent while that command is
    // processed.
    dispatcher.AddClient(mcAddErrorEntry, &shop, AsCommandHandler(&Shop::OnEntry), L"shop", nullptr);
    auto module = std::make_unique<CMirrorModule>();
    module->ConnectCommandDispatcher(&dispatcher);
    module->Create(L"Sized", nullptr);
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");

    ASSERT_EQ(shop.entries.size(), 1u);
    QVErrorEntry const& entry = shop.entries[0];
    // The mode 3 and the location 7 are the rows of the lake above that are marked for this
    // purpose, not the first rows of their tables.
    EXPECT_EQ(entry.Key, QClavis(3, 9500, 0, 7, 9500, 0));
    EXPECT_EQ(entry.ErrorCode, 4711);
    // The size as found before anything is deleted: 12 times 10 MiB. The second value is the
    // configured maximum.
    EXPECT_FLOAT_EQ(entry.Values[0], 120.0f);
    EXPECT_FLOAT_EQ(entry.Values[1], 100.0f);
    EXPECT_FLOAT_EQ(entry.Values[2], 0.0f);
    // Without f10 there are still 110 MiB; without f11 as well there are 100, which is no longer
    // above the maximum. So f12 must stay.
    EXPECT_FALSE(fs::exists(share / "f10.gtr"));
    EXPECT_FALSE(fs::exists(share / "f11.gtr"));
    EXPECT_TRUE(fs::exists(share / "f12.gtr"));
    size_t left = 0;
    for ([[maybe_unused]] auto const& entry : fs::directory_iterator(share))
        ++left;
    // Ten files make exactly 100 MiB: a folder that just reaches the maximum counts as within it.
    EXPECT_EQ(left, 10u);

    // Within the maximum now: nothing more.
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    // The count is still 1, so the second insert found nothing to report.
    EXPECT_EQ(shop.entries.size(), 1u);
    dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, nullptr);
    // The tables and the lake are shared with other tests and are emptied here.
    instance.PurgeTables();
    CParameterLake::Lake().clear();
}

// A maximum of 0 means no limit, even though reporting and deleting are both switched on.
TEST_F(MirrorTest, UnlimitedDestinationIsNotWatched) {
    fs::path const share = m_folder / "share";
    fs::create_directories(share);
    fs::path const file = share / "big.gtr";
    std::ofstream(file, std::ios::binary).close();
    // 200 MiB without written data, twice the limit of the test before. If 0 were taken as a real
    // maximum, this file would be deleted.
    fs::resize_file(file, 200u << 20);
    Configure(L"Unlimited", Folder(m_folder / "src"), Folder(share));
    int const values[] = {0, 1, 4711, 1};  // maximum 0, report, code, delete oldest
    for (unsigned index = 0; index < 4; ++index)
        CSeaBase::ApplicationSea()->LookupSetInt(L"Unlimited-MaxTargetDirSize", values[index], index);
    CCommandDispatcher dispatcher;
    auto module = std::make_unique<CMirrorModule>();
    module->ConnectCommandDispatcher(&dispatcher);
    module->Create(L"Unlimited", nullptr);
    dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"GBX");
    EXPECT_TRUE(fs::exists(file));
    dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, nullptr);
}

}  // namespace
