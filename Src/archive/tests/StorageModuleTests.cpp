/*
 * Drives the storage module through scripted test cycles and checks what reaches the disc: names
 * and bytes of the .mzq archives, the chunks in them, the reports and the post-processing
 * commands. Typically a test fills the value store, calls Build() to create the module, sends
 * commands through Run() or Command(), and reads the result back with CGtrExtraktor or with
 * ArchivedKeys() and ToolKeys(). Settings pass through the application and messages seas, which
 * tests and module share, so they are mostly entered before Build(); a test that needs a fresh
 * module drops m_root and builds again. Reports pile up in m_reports over the runs of a test, so a
 * count covers the earlier runs too.
 */
#include "StorageTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/MainChunkStore.h"
#include "archive/ValMonStore.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/testing/Environment.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

using namespace cairnel_test;

namespace {

// Receives the archive post-processing commands.
class PostProcessingRecorder : public CCommandDispatcherClient {
public:
    // The step number is no part of the command itself: it is the client data given at
    // registration in RecordPostProcessing(), an integer carried in the pointer and cast back
    // here. A null text is kept as an empty path, since a std::wstring cannot be built from null.
    long OnCommand(unsigned long number, void const*, wchar_t const* text, void const* step) {
        calls.push_back({int(reinterpret_cast<intptr_t>(step)), int(number), text ? text : L""});
        return 1;
    }
    // One received command. The vector keeps them in order of arrival, so a test can check the
    // sequence of the steps as well as their number.
    struct Call {
        int step;
        int number;
        std::wstring path;
    };
    std::vector<Call> calls;
};

// Another process that holds an exclusive lock on the file until it is ended.
class LockingProcess {
public:
    // Returns only after the child has tried to take the lock, so Locked() gives the final answer
    // at once. When pipe() fails no child exists; when fork() fails, the read below meets the end
    // of the pipe. In both cases Locked() stays false.
    explicit LockingProcess(std::string const& path) {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        // The child runs only the branch below and never leaves it, so it cannot return into the
        // test framework and run the remaining tests a second time.
        m_child = fork();
        if (m_child == 0) {
            // Another program's exclusive opening.
            CFile file;
            // The result crosses the pipe as one byte, 1 for opened and 0 for refused. The flags
            // create a missing file but keep the content of an existing one, so an archive already
            // there is not emptied by the locking.
            char done =
                file.Open(CString(platform::Utf8ToWide(path).c_str()),
                          CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive)
                    ? 1
                    : 0;
            (void)!write(ready[1], &done, 1);
            // The open file, and with it the lock, lasts as long as this process. pause() returns
            // after a handled signal, hence the loop.
            for (;;)
                pause();
        }
        // The parent's copy of the writing end has to be closed before the read. Otherwise a child
        // that died without writing would leave the read waiting for ever instead of giving it the
        // end of the pipe.
        close(ready[1]);
        char done = 0;
        // Both conditions count: a byte must have arrived, and it must say that the opening
        // succeeded.
        m_locked = read(ready[0], &done, 1) == 1 && done == 1;
        close(ready[0]);
    }
    ~LockingProcess() {
        // The test for a positive id matters: kill() with -1 would signal every process this user
        // may signal.
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            // Waiting collects the ended child and makes sure that it is gone, and its lock with
            // it, before the next statement of the test opens the file.
            waitpid(m_child, nullptr, 0);
        }
    }
    // Callers assert this before they rely on the lock; without it a test of the failure path
    // would meet a file that opens normally.
    bool Locked() const { return m_locked; }

private:
    // -1 means that there is no child; the destructor then has nothing to end.
    pid_t m_child = -1;
    bool m_locked = false;
};

// Fixture for the module's tests. It pins down the time, the base type and the platform name,
// which enter the archive names, so that expected names can be written out as plain text.
class StorageModuleTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        // Shows up in names as 2024-03-07.14-05-09 when the time is part of the composition.
        McSetInsertCandidateTime(CTime(2024, 3, 7, 14, 5, 9));
        McSetBaseType(L"GBX");
        McOverridePlatformName(L"P7", true);
    }
    void TearDown() override {
        // Undone before the base fixture is taken down, so that the platform name P7 does not
        // reach later tests.
        McOverridePlatformName(nullptr, true);
        StorageTest::TearDown();
    }
    // Enters the name parts as a setting, and so before Build() in the tests that use it. A module
    // already built takes the bits through NamensAufbau() instead.
    void SetComposition(unsigned bits) { CSeaBase::ApplicationSea()->LookupSetInt(L"Storage-NamensAufbau", int(bits)); }
    std::vector<std::wstring> Warnings(wchar_t const* fragment) {
        std::vector<std::wstring> out;
        for (auto const& report : m_reports.Containing(fragment))
            out.push_back(std::to_wstring(int(report.style)) + L":" + report.text);
        return out;
    }
    // Registers one handler for steps 1 to 5 with the step as client data. Step 5 is included on
    // purpose: only a registered step could show up in m_post if it were sent. Tests call this
    // after Build() and before the run they watch.
    void RecordPostProcessing() {
        for (unsigned step = 1; step <= 5; ++step)
            m_dispatcher.AddClient(mcArchivePostProcessing::CommandText(step), &m_post,
                                   AsCommandHandler(&PostProcessingRecorder::OnCommand), L"Recorder",
                                   reinterpret_cast<void*>(intptr_t(step)));
    }

    // The dispatcher is given this object's address. Calls of several runs add up here until a
    // test clears them.
    PostProcessingRecorder m_post;
};

// Builds names without writing archives. The cases show what the bits stand for: 1 base name, 2
// serial, 4 time, 16 test steps, 32 type, 64 and 128 bench and base type, which leaves 8 for the
// result. With no bit set the name is "X".
TEST_F(StorageModuleTest, FileNamesFollowTheNameComposition) {
    struct Case {
        unsigned bits;
        // Modes that get one single value each before the name is built. Mode 1 appears as "Idle",
        // 3 as "Run up" and 5 as "Drive"; with five modes the list is replaced by "multi".
        std::vector<int> modes;
        char const* name;
    };
    // The expected names, part by part in the order base name, bench, base type, type, serial,
    // time, test steps, result.
    const Case cases[] = {
        {3, {3}, "Archive 4711.mzq"},
        {0, {3}, "X.mzq"},
        {1, {}, "Archive.mzq"},
        {16, {}, " (-x-.mzq"},
        {16, {1, 3}, " (Idle Run up).mzq"},
        {16, {1, 2, 3, 4, 5}, " (multi).mzq"},
        {16 | 2, {3, 5}, "4711 (Run up Drive).mzq"},
        {64 | 128 | 32, {3}, "P7 GBX GBX-1.mzq"},
        {1 | 4, {3}, "Archive 2024-03-07.14-05-09.mzq"},
        {0xFF, {3}, "Archive P7 GBX GBX-1 4711 2024-03-07.14-05-09 (Run up) n.i.O..mzq"},
    };
    // The global result is the line number in this list: result 1 picks the second line, "n.i.O.".
    // Its own final dot meets the dot of the extension, which gives "n.i.O..mzq" in the last case.
    CResourceList results(CSeaBase::MessagesSea(), L"LongResultNames");
    results.AddLineTail()->WertNeuSetzen(L"i.O.", 0);
    results.AddLineTail()->WertNeuSetzen(L"n.i.O.", 0);
    McSetGlobalResult(1);
    McSetSerial(L"4711");
    McSetType(L"GBX-1");
    Build();
    Command(mcInsertCandidate, 0, L"GBX-1");
    for (Case const& c : cases) {
        m_storage->NamensAufbau(c.bits);
        // Without the purge the modes of the previous case would still be in the store and would
        // appear in this case's test steps.
        m_values.PurgeStore();
        for (int mode : c.modes)
            SingleValue(SingleKey(mode), 1.0f);
        // Has to come after the values are entered and before BuildFileName(), because the part in
        // parentheses follows from the modes found in the store.
        m_storage->VorhandeneClavisseSammeln();
        const std::filesystem::path built = NativePath(m_storage->BuildFileName(false));
        EXPECT_EQ(built.filename().string(), c.name) << "bits " << c.bits;
        EXPECT_EQ(built.parent_path(), m_folder) << "bits " << c.bits;
    }
}

// Quantities entered with strategy 1 are archived, those with strategy 2 are left out: of two
// single values one arrives, of three spectra two. The file is then read in three ways, which must
// agree: as keys, through the tool, and through CGtrExtraktor for the numbers.
TEST_F(StorageModuleTest, ScriptedRunArchivesWhatTheStrategyOrders) {
    SingleValue(SingleKey(3), 1.5f, 1);
    SingleValue(SingleKey(5), 2.5f, 2);
    // The flag asks for a limit curve. The limits checked below lie 1 above their values: the last
    // point 4 has the limit 5, the single value 1.5 has 2.5.
    Spectrum(SpectrumKey(3), {1, 2, 3, 4}, true, 1);
    Spectrum(SpectrumKey(5), {5, 6}, false, 1);
    Spectrum(SpectrumKey(1), {7, 8}, false, 2);
    Order(TrackKey(), 1);
    TrackPoint(TrackKey(), Cell(1), 2.0f);
    // Cell 2 is left out between the two points, so the track read back has two pairs rather than
    // three, and index 1 is the point of cell 3.
    TrackPoint(TrackKey(), Cell(3), 3.0f);
    Order(SpectrogramKey(), 1);
    SpectrogramCurve(SpectrogramKey(), Cell(1), {1, 2, 3});
    SpectrogramCurve(SpectrogramKey(), Cell(2), {2, 3, 4});
    Build();
    Run(L"4711");
    ASSERT_EQ(Files(), std::vector<std::string>{"Archive 4711.mzq"});
    const std::string path = Path("Archive 4711.mzq");
    EXPECT_EQ(MessagesString(L"ArchiveName"), m_storage->ArchivPfad());

    const auto keys = ArchivedKeys(path);
    ASSERT_EQ(keys.size(), 1u);

    // Beginnings of the keys in text order: "Drive" stands before "Run up" although the spectrum
    // of "Run up" was entered first. Only the beginning is compared, so what follows in a key is
    // free; the full key is printed when one differs.
    const std::vector<std::string> expected = {
        "mcc|Drive|Input shaft|Gear 1|Spectrum|Spectral|",
        "mcc|Run up|Input shaft|Gear 1|Spectrum|Spectral|",
        "vmc|Run up|Housing|Gear 1|Level track|Track max|Time",
        // The track runs over two trigger dimensions: its grid as well.
        "vms|Run up|Housing|Gear 1|Level track|Track max|Time",
        "vms|Run up|Housing|Gear 1||Track max|Time",
    };
    // An assertion, not an expectation, because the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(keys[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(keys[0][i].substr(0, expected[i].size()), expected[i]) << keys[0][i];

    // The independent reader sees the same spectra and tracks.
    auto tool = ToolKeys(path);
    ASSERT_EQ(tool.size(), 1u);
    // The tool's list has no "vms" entries, so these are dropped from the module's keys before the
    // two are compared.
    std::vector<std::string> curves;
    for (auto const& key : keys[0])
        if (key.rfind("vms", 0) != 0)
            curves.push_back(key);
    EXPECT_EQ(tool[0], curves);

    // Values and the limit curve named after location and channel.
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    ASSERT_TRUE(reader.ArchivOeffnen(CString(path.c_str()), nullptr));
    ASSERT_EQ(reader.ArchivBesichtigen(), 1);
    // Asked for before the chunk is extracted, since the checks below look at the points of the
    // curves and not only at their names.
    reader.KurvendatenSollenGelesenWerden(true, false);
    ASSERT_TRUE(reader.ChunkExtrahieren(reader.ErsterEintrag()));
    auto* values = reader.EzakeweChunk();
    ASSERT_EQ(values->Anzahl(), 1u) << "only the value of strategy 1";
    EXPECT_EQ(values->EintragWert(0), 1.5f);
    EXPECT_EQ(values->EintragGrenze(0), 2.5f);
    CCurveStore* spectrum =
        reader.CurveChunk()->FindeKurve(L"Run up", L"Input shaft", L"Gear 1", L"Spectrum", L"Spectral", L"");
    ASSERT_NE(spectrum, nullptr);
    ASSERT_TRUE(spectrum->KurveVorhanden(CCurveStore::BitLimit));
    EXPECT_EQ(CString(spectrum->Kurve()->Name()), L"Gear 1 Input shaft");
    EXPECT_EQ(CString(spectrum->Grenze()->Name()), L"Gear 1 Input shaft-lim");
    ASSERT_EQ(spectrum->Kurve()->DLen(), 4u);
    EXPECT_EQ((*spectrum->Grenze())[3], 5.0f);
    CCurveStore* plain =
        reader.CurveChunk()->FindeKurve(L"Drive", L"Input shaft", L"Gear 1", L"Spectrum", L"Spectral", L"");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->KurveVorhanden(CCurveStore::BitLimit));
    CGtrVMCStore* track = reader.ValMonChunk()->FindeVmc(L"Run up", L"Housing", L"Gear 1");
    ASSERT_NE(track, nullptr);
    ASSERT_NE(track->DieDaten(), nullptr);
    EXPECT_EQ(track->DieDaten()->NPaare(), 2u);
    EXPECT_EQ(track->DieDaten()->Wert(1), 3.0f);
}

// With Storage-Optionen at 1 the strategy no longer decides: the spectra with strategies 2 and 0
// both arrive. The single value is in the archive too but has no curve key, so two keys are
// expected.
TEST_F(StorageModuleTest, StoreAllTakesEveryQuantity) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Storage-Optionen", 1);
    SingleValue(SingleKey(3), 1.5f, 1);
    Spectrum(SpectrumKey(3), {1, 2}, false, 2);
    Spectrum(SpectrumKey(5), {1, 2}, false, 0);
    Build();
    Run(L"1");
    const auto keys = ArchivedKeys(Path("Archive 1.mzq"));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].size(), 2u);
}

// One file can hold several tests, each as a chunk of its own. The second run must extend the file
// and leave its beginning alone, which the comparison of the bytes shows.
TEST_F(StorageModuleTest, SecondTestOfTheSameNameIsAppended) {
    SingleValue(SingleKey(3), 1.0f);
    Spectrum(SpectrumKey(3), {1, 2, 3}, false);
    Build();
    Run(L"4711");
    const auto firstBytes = ReadBytes(Path("Archive 4711.mzq"));
    m_values.PurgeStore();
    SingleValue(SingleKey(5), 2.0f);
    Run(L"4711");
    const auto bytes = ReadBytes(Path("Archive 4711.mzq"));
    // Must hold before the comparison: std::equal reads as many bytes from the new content as the
    // old one has, and would run past the end of a shorter file.
    ASSERT_GT(bytes.size(), firstBytes.size());
    EXPECT_TRUE(std::equal(firstBytes.begin(), firstBytes.end(), bytes.begin())) << "the first test is untouched";
    const auto keys = ArchivedKeys(Path("Archive 4711.mzq"));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].size(), 1u);
    // The second test had a single value and no curve. Its chunk counts all the same, but its list
    // of keys is empty.
    EXPECT_TRUE(keys[1].empty());
    EXPECT_EQ(ToolKeys(Path("Archive 4711.mzq")).size(), 2u);

    // A damaged tail (an interrupted write) is replaced by the next test.
    {
        std::ofstream out(Path("Archive 4711.mzq"), std::ios::binary | std::ios::app);
        // The length is given because the text holds zero bytes at which a plain string would end:
        // 4 bytes and the 7 of "garbage" make 11.
        out.write("\x40\x00\x00\x00garbage", 11);
    }
    Run(L"4711");
    // Two earlier tests and the new one: the damaged bytes do not count as a test and do not hide
    // the chunk written in their place.
    EXPECT_EQ(ArchivedKeys(Path("Archive 4711.mzq")).size(), 3u);
    EXPECT_EQ(ToolKeys(Path("Archive 4711.mzq")).size(), 3u);
}

// A later test without data under the same name leaves the earlier tests' file as it was.
TEST_F(StorageModuleTest, TestWithoutDataKeepsTheEarlierTestsOfItsFile) {
    SingleValue(SingleKey(3), 1.0f);
    Spectrum(SpectrumKey(3), {1, 2, 3}, false);
    Build();
    RecordPostProcessing();
    Run(L"4711");
    const auto firstBytes = ReadBytes(Path("Archive 4711.mzq"));
    // Leaves nothing to archive, so the second run under the same name ends without data.
    m_values.PurgeStore();
    // Drops the calls of the first run, which did write an archive; what is left afterwards
    // belongs to the run without data.
    m_post.calls.clear();
    Run(L"4711");
    EXPECT_EQ(ReadBytes(Path("Archive 4711.mzq")), firstBytes);
    EXPECT_EQ(ArchivedKeys(Path("Archive 4711.mzq")).size(), 1u);
    EXPECT_EQ(ToolKeys(Path("Archive 4711.mzq")).size(), 1u);
    // "xxx" is the name entered when a test ends without an archive. It replaces the path of the
    // first run, so nobody takes the earlier file for this test's.
    EXPECT_EQ(MessagesString(L"ArchiveName"), L"xxx");
    EXPECT_TRUE(m_post.calls.empty());
    // The file holds an earlier test, so the message must speak of "not extended" and not of
    // "deleted".
    EXPECT_TRUE(m_reports.Containing(L"deleted (no data contained)").empty());
    EXPECT_EQ(m_reports.Containing(L"' not extended (no data contained).").size(), 1u);

    // The resource language holds for the whole process. It is changed for one run only and put
    // back before the checks, while the German message stays recorded in the reports.
    const LANGID before = platform::GetResourceLanguage();
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    Run(L"4711");
    platform::SetResourceLanguage(before);
    EXPECT_EQ(ReadBytes(Path("Archive 4711.mzq")), firstBytes);
    EXPECT_EQ(m_reports.Containing(L"' nicht erweitert (keine Daten enthalten).").size(), 1u);
}

// The empty archive is taken away while the test is written: gone already, it is as deleted; one
// that cannot be deleted is named with the reason, and the run goes on.
TEST_F(StorageModuleTest, AnEmptyArchiveThatCannotBeDeletedIsNamed) {
    struct Case {
        char const* name;
        // Chooses what the handler below leaves at the archive's path: nothing, or a folder that
        // stands in the way of the deletion.
        bool folderInItsPlace;
        size_t deletedLines;
        size_t warnings;
    };
    const Case cases[] = {
        {"removed by another program", false, 1, 0},
        {"a folder in its place", true, 0, 1},
    };
    Build();
    for (Case const& c : cases) {
        const std::string path = Path("Archive 4711.mzq");
        std::filesystem::remove_all(path);
        {
            // A tail with no whole chunk: the writer says so before it writes.
            std::ofstream out(path, std::ios::binary);
            out.write("\x40\x00\x00\x00garbage", 11);
        }
        PrWin::OutputHandler previous;
        // Uses the module's own report as the moment to step in: the file must vanish after the
        // run has found it but before the run tidies up. The handler holds "previous" by
        // reference, which is why that is declared first; it gets its value when
        // InstallOutputHandler() returns and is read only when a message comes.
        previous = PrWin::InstallOutputHandler([&](PrWin::Category category, PrWin::Style style, wchar_t const* text) {
            if (std::wstring(text).find(L"damaged bytes") != std::wstring::npos) {
                std::filesystem::remove(path);
                if (c.folderInItsPlace) {
                    std::filesystem::create_directory(path);
                    // The file inside matters: an empty folder could still be removed by a plain
                    // deletion, one with content cannot.
                    std::ofstream(path + "/inside").put('x');
                }
            }
            // Passing the message on keeps the reports recorded; without it the counts below would
            // miss everything said during the run.
            if (previous)
                previous(category, style, text);
        });
        // The reports of both cases add up, so each case compares the growth since this point.
        const size_t deletedBefore = m_reports.Containing(L"deleted (no data contained)").size();
        const size_t warningsBefore = m_reports.Containing(L"cannot be deleted").size();
        EXPECT_NO_THROW(Run(L"4711")) << c.name;
        // The handler refers to variables of this loop pass and has to be gone before they are.
        PrWin::InstallOutputHandler(previous);
        EXPECT_EQ(m_reports.Containing(L"deleted (no data contained)").size() - deletedBefore, c.deletedLines)
            << c.name;
        const auto warnings = m_reports.Containing(L"cannot be deleted");
        // Asserted because the line below takes the last warning, which needs a list that is not
        // empty.
        ASSERT_EQ(warnings.size() - warningsBefore, c.warnings) << c.name;
        if (c.warnings > 0) {
            EXPECT_EQ(warnings.back().style, PrWin::StyleWarning) << c.name;
        }
        EXPECT_EQ(MessagesString(L"ArchiveName"), L"xxx") << c.name;
        // remove_all, not remove, since the second case leaves a folder with a file in it.
        std::filesystem::remove_all(path);
    }
}

// A remove without an inserted test object (before the first, or repeated) writes nothing.
TEST_F(StorageModuleTest, RemoveWithoutInsertedObjectWritesNothing) {
    SingleValue(SingleKey(3), 1.0f);
    Build();
    RecordPostProcessing();
    Command(mcRemoveCandidate);
    EXPECT_TRUE(Files().empty());
    Run(L"4711");
    Command(mcRemoveCandidate);
    EXPECT_EQ(ArchivedKeys(Path("Archive 4711.mzq")).size(), 1u);
    EXPECT_EQ(m_reports.Containing(L"' written.").size(), 1u);
    EXPECT_EQ(m_post.calls.size(), 4u);
    Run(L"4711");
    EXPECT_EQ(ArchivedKeys(Path("Archive 4711.mzq")).size(), 2u);
    EXPECT_EQ(ToolKeys(Path("Archive 4711.mzq")).size(), 2u);
}

// Without "-Directory" the archives go to "Archives" of the project's mass storage; without a
// mass storage of its own (the drive's root) that is a folder of the user's.
TEST_F(StorageModuleTest, DefaultFolderOfTheArchives) {
    const auto data = TempPath("storage-user-data");
    std::filesystem::remove_all(data);
    // Points the user's data folder into the temporary area until the test ends, so the default
    // folder never touches the real one.
    platform::testing::ScopedEnv userData("XDG_DATA_HOME", data.c_str());
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Both settings have to be absent, or the module would take its folder from them instead of
    // from the default rule.
    application->Delete(L"Storage-Directory");
    application->Delete(L"MassStorage");
    CSeaBase::SetProjectName(L"Bench 7");
    SingleValue(SingleKey(3), 1.0f);
    Build();
    EXPECT_EQ(std::wstring(m_storage->Directory().GetString()),
              (data / "sonvara" / "Archives" / "Bench 7" / "").wstring());
    Run(L"4711");
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "sonvara" / "Archives" / "Bench 7" / "Archive 4711.mzq"));
    // A mass storage of the site's keeps its place.
    const auto site = TempPath("storage-mass-storage");
    application->LookupSetString(L"MassStorage", CString(site.c_str()));
    // A module already built keeps its folder. The tree is dropped and built again so that the new
    // MassStorage setting is taken up.
    m_root.reset();
    Build();
    // Here the folder is written with backslashes after the site's path, and the project name is
    // its last part.
    EXPECT_EQ(m_storage->Directory(), CString(site.c_str()) + L"\\Archives\\Bench 7\\");
    application->Delete(L"MassStorage");
    CSeaBase::SetProjectName(L"");
}

// Counterpart to the test that keeps earlier tests: here the file is the run's own and holds
// nothing else, so it is deleted and reported as such, and no post-processing starts for it.
TEST_F(StorageModuleTest, TestWithoutDataLeavesNoFile) {
    Build();
    RecordPostProcessing();
    Run(L"4711");
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(MessagesString(L"ArchiveName"), L"xxx");
    EXPECT_TRUE(m_post.calls.empty());
    EXPECT_EQ(m_reports.Containing(L"deleted (no data contained)").size(), 1u);
}

// Steps 1 to 4 arrive in rising order, each with the number 1 and the full path of the archive.
TEST_F(StorageModuleTest, PostProcessingCommandsCarryThePathInOrder) {
    SingleValue(SingleKey(3), 1.0f);
    Build();
    RecordPostProcessing();
    Run(L"4711");
    // Asserted because the loop indexes four calls; a fifth would mean that step 5 was sent.
    ASSERT_EQ(m_post.calls.size(), 4u) << "step 5 is not sent";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_post.calls[i].step, i + 1);
        EXPECT_EQ(m_post.calls[i].number, 1);
        EXPECT_EQ(m_post.calls[i].path, std::wstring(m_storage->ArchivPfad().GetString()));
    }
    // The message shows the path with the system's separators.
    const std::wstring shown =
        L"Storage: '" + std::filesystem::path(Path("Archive 4711.mzq")).wstring() + L"' written.\n";
    EXPECT_EQ(m_reports.Containing(shown.c_str()).size(), 1u) << m_storage->ArchivPfad().GetString();
}

TEST_F(StorageModuleTest, HistoryHoldsTheLatestEntriesNumbered) {
    // One setting with several numbers told apart by index: index 0 is set to 1 here, index 1 is
    // the depth, 3 entries. LookupSetInt takes the value first and then the index.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Storage-HistoryArchivieren", 1, 0);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Storage-HistoryArchivieren", 3, 1);
    // The store keeps up to 10 entries, more than the five made here, so it is the setting that
    // cuts the archive to 3.
    m_values.SetHistoryDepth(10);
    Order(SpectrumKey(3), 1);
    Order(TrackKey1D(), 1);
    for (int n = 1; n <= 5; ++n) {
        // Each pass starts from an empty current store, so a history entry holds the value n of
        // its own pass only.
        m_values.DismissValues();
        Spectrum(SpectrumKey(3), {float(n), float(n)}, false);
        TrackPoint(TrackKey1D(), Cell(1), float(n));
        m_values.CopyToHistoryStore();
    }
    Build();
    for (int byCounter = 0; byCounter < 2; ++byCounter) {
        // Switched on the built module between the runs. The two runs use different serials, so
        // each writes a file of its own with one test in it.
        m_storage->ArchivOptionen().historyByCounter = byCounter;
        Run(byCounter ? L"counter" : L"plain");
        CGtrExtraktor reader;
        reader.Initialisieren(true);
        ASSERT_TRUE(reader.ArchivOeffnen(m_storage->ArchivPfad(), nullptr));
        ASSERT_EQ(reader.ArchivBesichtigen(), 1);
        reader.KurvendatenSollenGelesenWerden(true, false);
        ASSERT_TRUE(reader.ChunkExtrahieren(reader.ErsterEintrag()));
        // Counters 0 to 4: [1] is the latest.
        for (int i = 1; i <= 3; ++i) {
            // Plain numbering counts back from the latest: [1] holds 5 and [3] holds 3. By counter
            // the five passes are 0 to 4, so the latest is [4] with 5 and the third latest is [2]
            // with 3.
            const int number = byCounter ? 5 - i : i;
            CString mode;
            mode.Format(L"Run up [%d]", number);
            CCurveStore* spectrum =
                reader.CurveChunk()->FindeKurve(mode, L"Input shaft", L"Gear 1", L"Spectrum", L"Spectral", L"");
            ASSERT_NE(spectrum, nullptr) << number;
            EXPECT_EQ((*spectrum->Kurve())[0], float(6 - i));
            CGtrVMCStore* track = reader.ValMonChunk()->FindeVmc(mode, L"Housing", L"Gear 1");
            ASSERT_NE(track, nullptr) << number;
            EXPECT_EQ(track->DieDaten()->Wert(0), float(6 - i));
        }
        CString fourth;
        // The entry just beyond the depth, holding the value 2: [4] in plain numbering, [1] by
        // counter. It must be missing.
        fourth.Format(L"Run up [%d]", byCounter ? 1 : 4);
        EXPECT_EQ(reader.CurveChunk()->FindeKurve(fourth, L"Input shaft", L"Gear 1", L"Spectrum", L"Spectral", L""),
                  nullptr);
    }
}

// Two causes with the same course: the first failure sets Aussetzer() to 99, each later test
// lowers it by one without archiving, and at 0 the next test tries again.
TEST_F(StorageModuleTest, FailuresSuspendArchivingWithTheirMessages) {
    struct Case {
        char const* what;
        wchar_t const* begins;
        wchar_t const* ends;
    };
    const Case cases[] = {
        {"folder", L"Storage: Can't create directory '", L"'! Writing of measurement archives is suspended!\n"},
        {"lock", L"Storage: Could not create '", L"Archive 4711.mzq'! Writing of measurement archives is suspended.\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        m_values.PurgeStore();
        SingleValue(SingleKey(3), 1.0f);
        // A new module for each case, so that no suspension or message of the case before is
        // carried over.
        m_root.reset();
        Build();
        // Held by pointer so that the lock can be given up in the middle of the case, before the
        // run that must succeed.
        std::unique_ptr<LockingProcess> locker;
        const std::string what = c.what;
        if (what == "folder") {
            std::ofstream(Path("plain-file")) << "x";
            // A path that leads through a plain file can never become a folder, so creating it
            // fails whatever rights the user has.
            m_storage->Directory(CString((m_folder / "plain-file" / "sub").c_str()));
        }
        if (what == "lock") {
            locker = std::make_unique<LockingProcess>(Path("Archive 4711.mzq"));
            ASSERT_TRUE(locker->Locked());
        }
        Run(L"4711");
        EXPECT_EQ(m_storage->Aussetzer(), 99);
        const std::wstring failure(m_storage->FehlerText().GetString());
        EXPECT_EQ(failure.rfind(c.begins, 0), 0u) << AsciiText(failure.c_str());
        EXPECT_TRUE(failure.ends_with(c.ends)) << AsciiText(failure.c_str());
        // A warning at the failure, then 99 objects pass with the message as a plain line; the
        // 100th tries again.
        for (int i = 0; i < 99; ++i)
            Run(L"4711");
        EXPECT_EQ(m_storage->Aussetzer(), 0);
        size_t repeated = 0;
        for (auto const& report : m_reports.Reports())
            if (report.text == failure) {
                // One warning at the failure and 99 plain lines for the tests passed over make the
                // 100 expected below. The texts of the two cases differ, so the earlier case does
                // not disturb the count.
                EXPECT_EQ(report.style, repeated == 0 ? PrWin::StyleWarning : PrWin::StyleLine) << repeated;
                ++repeated;
            }
        EXPECT_EQ(repeated, 100u);
        // Only the lock case may have a file here, the one the locking process created itself.
        EXPECT_FALSE(std::filesystem::exists(Path("Archive 4711.mzq")) && what != "lock");
        m_storage->Directory(CString(m_folder.c_str()));
        // Ends the other process, and with it the lock, before the run that must write again.
        locker.reset();
        Run(L"4711");
        EXPECT_EQ(m_storage->Aussetzer(), 0);
        EXPECT_EQ(ArchivedKeys(Path("Archive 4711.mzq")).size(), 1u);
        // Leaves the folder without an archive, so that the next case again ends with exactly one
        // test in the file.
        std::filesystem::remove(Path("Archive 4711.mzq"));
    }
}

// The disc is looked at again for every test: no test is lost once space came back.
TEST_F(StorageModuleTest, FullDiscIsCheckedAgainForEveryTest) {
    SingleValue(SingleKey(3), 1.0f);
    Build();
    // Nearly 4 PiB must stay free, more than a test machine offers, so the disc counts as full
    // without being filled.
    m_storage->MinFreeMiB(0xFFFFFFFFu);
    Run(L"1");
    Run(L"2");
    EXPECT_EQ(m_storage->Aussetzer(), 0);
    const std::wstring failure(m_storage->FehlerText().GetString());
    // The disc is named by the mount point of the folder's file system, never empty.
    wchar_t volume[4096] = {};
    ASSERT_TRUE(GetVolumePathName(CString(m_folder.c_str()), volume, 4096));
    std::wstring disc(volume);
    // The closing separator is not part of the message, except when the mount point is the root,
    // whose whole name is that one character.
    if (disc.size() > 1)
        disc.pop_back();
    EXPECT_EQ(failure, L"Storage: Disc '" + disc + L"' nearly full! Writing of measurement archives is suspended!\n")
        << AsciiText(failure.c_str());
    const auto reports = m_reports.Containing(L"nearly full");
    ASSERT_EQ(reports.size(), 2u) << "one warning for each test not archived";
    EXPECT_EQ(reports[0].style, PrWin::StyleWarning);
    EXPECT_EQ(reports[1].style, PrWin::StyleWarning);
    EXPECT_TRUE(Files().empty());
    m_storage->MinFreeMiB(0);
    Run(L"3");
    EXPECT_EQ(Files(), std::vector<std::string>{"Archive 3.mzq"});
}

// Correcting the folder is not enough: with the counter at 99 the next test would be passed over.
// Opening the settings clears it, so the very next run writes.
TEST_F(StorageModuleTest, OpeningTheSettingsEndsTheSuspension) {
    SingleValue(SingleKey(3), 1.0f);
    std::ofstream(Path("plain-file")) << "x";
    Build();
    m_storage->Directory(CString((m_folder / "plain-file" / "sub").c_str()));
    Run(L"1");
    EXPECT_EQ(m_storage->Aussetzer(), 99);
    m_storage->Directory(CString(m_folder.c_str()));
    m_storage->OnPopupDialog();
    Run(L"1");
    EXPECT_EQ(Files(), (std::vector<std::string>{"Archive 1.mzq", "plain-file"}));
}

TEST_F(StorageModuleTest, LockedFileReportedAsWarningOnceThenAsLine) {
    SingleValue(SingleKey(3), 1.0f);
    Build();
    LockingProcess locker(Path("Archive 4711.mzq"));
    ASSERT_TRUE(locker.Locked());
    for (int i = 0; i < 2; ++i) {
        // Clears the suspension before each run; otherwise the second would be passed over without
        // touching the locked file. That its message is still only a plain line shows that the
        // repeated failure is remembered across the dialog.
        m_storage->OnPopupDialog();
        Run(L"4711");
    }
    const auto reports = m_reports.Containing(L"Storage: Could not create '");
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[0].style, PrWin::StyleWarning);
    EXPECT_EQ(reports[1].style, PrWin::StyleLine);
}

// An intermediate archive that fails does more than suspend: the module switches itself off and
// notes this in a setting. Room on the disc does not end that state; opening the settings does.
TEST_F(StorageModuleTest, FailedIntermediateArchiveSwitchesOffForTheSession) {
    SingleValue(SingleKey(3), 1.0f);
    Build();
    m_storage->MinFreeMiB(0xFFFFFFFFu);
    McSetSerial(L"1");
    // No test object is inserted at this point; the intermediate archive is asked for directly and
    // fails for lack of room.
    Command(L"Storage-WriteArchiveNow");
    EXPECT_TRUE(m_storage->Abgeschaltet());
    bool stored = false;
    CSeaBase::ApplicationSea()->LookupBool(lookup::readonly, L"Storage-AusgeschaltetWeilDateiBlockiert", stored);
    EXPECT_TRUE(stored);
    m_storage->MinFreeMiB(0);
    Run(L"1");
    EXPECT_TRUE(Files().empty()) << "no archive while switched off";
    // Saving while switched off must not turn the module's own switching off into the user's
    // choice, so Storage-Aktiv has to stay true.
    Command(mcSetSpecialMode, 4, mcFileSave);
    bool active = false;
    CSeaBase::ApplicationSea()->LookupBool(lookup::readonly, L"Storage-Aktiv", active);
    EXPECT_TRUE(active) << "the user's setting is kept";
    m_storage->OnPopupDialog();
    Run(L"1");
    EXPECT_EQ(Files(), std::vector<std::string>{"Archive 1.mzq"});
}

TEST_F(StorageModuleTest, MilestoneWritesIntermediateArchives) {
    SetComposition(1 | 2 | 4);
    SingleValue(SingleKey(3), 1.0f);
    Build();
    McSetSerial(L"7");
    Command(L"Storage-WriteArchiveNow");
    ASSERT_EQ(Files().size(), 1u);
    // Only the beginning is checked: base name and serial, with the time part following the blank.
    EXPECT_EQ(Files()[0].rfind("Archive 7 ", 0), 0u);
    Command(mcMilestone, 0);
    EXPECT_GE(Files().size(), 1u);
}

// Serial and type come from outside and enter the file name. Separators, parent folders, absolute
// paths and overlong texts must all end as one plain name directly in the archive folder.
TEST_F(StorageModuleTest, PlcNamesStayInsideTheArchiveFolder) {
    SetComposition(1 | 2 | 32);
    SingleValue(SingleKey(3), 1.0f);
    // One level below the test's folder, so that a name that climbs up one level still lands where
    // the search at the end finds it.
    const std::filesystem::path inner = m_folder / "inner";
    CSeaBase::ApplicationSea()->LookupSetString(L"Storage-Directory", CString(inner.c_str()));
    Build();
    const std::wstring longSerial(400, L'7');
    // 300 characters but 600 bytes in UTF-8: a limit counted in characters alone would let a name
    // through that the file system refuses.
    const std::wstring umlauts(300, L'\u00e4');
    const std::wstring serials[] = {L"../../escape", L"a/b\\c:d", L"..", L"/etc/passwd", longSerial, umlauts};
    for (std::wstring const& serial : serials) {
        Run(serial.c_str(), L"../Typ:1");
        const std::filesystem::path written = NativePath(m_storage->ArchivPfad());
        EXPECT_EQ(written.parent_path(), inner);
        EXPECT_EQ(written.extension(), ".mzq");
        EXPECT_LE(m_storage->ArchivPfad().GetLength() - m_storage->Directory().GetLength(), 259);
        EXPECT_TRUE(std::filesystem::exists(written)) << written;
    }
    // Nothing beside the folder or above it.
    size_t outside = 0;
    size_t inside = 0;
    // Counts by the direct parent, so a file in a subfolder of the archive folder would count as
    // outside as well.
    for (auto const& entry : std::filesystem::recursive_directory_iterator(m_folder))
        if (entry.is_regular_file())
            ++(entry.path().parent_path() == inner ? inside : outside);
    EXPECT_EQ(outside, 0u);
    // Six serials give six files: no two of them may be reduced to the same name, which would put
    // one test into the other's archive.
    EXPECT_EQ(inside, std::size(serials));
}

TEST_F(StorageModuleTest, LimitedFileNamesKeepTheirExtension) {
    const CString name(std::wstring(300, L'x').c_str());
    // The 255 include the extension: 251 of the 300 characters stay, and ".mzq" is put after the
    // cut so that it is never lost.
    EXPECT_EQ(CStorageModule::LimitedFileName(name, L".mzq").GetLength(), 255);
    EXPECT_EQ(CStorageModule::LimitedFileName(name, L".mzq").Right(4), L".mzq");
    EXPECT_EQ(CStorageModule::LimitedFileName(L"short", L".mzq"), L"short.mzq");
    // Two bytes per character in UTF-8: at most 125 of them with the extension.
    const CString wide(std::wstring(200, L'\u00e4').c_str());
    // 125 characters of two bytes and the 4 of the extension make 254 bytes; one character more
    // would be 256, above the limit of 255.
    EXPECT_EQ(CStorageModule::LimitedFileName(wide, L".mzq").GetLength(), 125 + 4);
}

TEST_F(StorageModuleTest, AdditionalInfosResetByTheirFlags) {
    struct Case {
        wchar_t const* key;
        wchar_t const* selector;
        // Each of the values 1, 2, 4 and 8 keeps the entry through the reset; with 0 it is
        // removed.
        int flags;
        bool stays;
    };
    const Case cases[] = {
        {L"InfoA1", L"A", 1, true},   {L"InfoA2", L"App", 2, true},  {L"InfoM4", L"M", 4, true},
        {L"InfoS8", L"Sea", 8, true}, {L"InfoA0", L"App", 0, false}, {L"InfoM0", L"M", 0, false},
        {L"InfoX0", L"X", 0, false},
    };
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceSea* messages = CSeaBase::MessagesSea();
    // The list lies in the application sea and names one info per line: key in column 0, selector
    // in column 1, flags in column 2.
    CResourceList list(application, L"AdditionalArchiveInfos");
    for (Case const& c : cases) {
        CResourceEntry* line = list.AddLineTail();
        line->WertNeuSetzen(c.key, 0);
        line->WertNeuSetzen(c.selector, 1);
        line->WertNeuSetzen(std::to_wstring(c.flags).c_str(), 2);
        (c.selector[0] == L'A' || c.selector[0] == L'S' ? application : messages)->LookupSetString(c.key, L"v");
    }
    messages->LookupSetString(L"ArchiveInfosComment", L"comment");
    // The messages sea has a list of the same name. It is emptied by the reset along with the
    // comment, whatever the flags in the application's list say.
    CResourceList(messages, L"AdditionalArchiveInfos").AddLineTail()->WertNeuSetzen(L"x", 0);
    Build();
    m_storage->ResetAdditionalInfos();
    for (Case const& c : cases) {
        // Must choose the sea as the loop above did: selectors beginning with A or S mean the
        // application sea, others, "X" included, the messages sea.
        CResourceSea* sea = c.selector[0] == L'A' || c.selector[0] == L'S' ? application : messages;
        EXPECT_EQ(sea->FindEntry(c.key) != nullptr, c.stays) << std::wstring(c.key);
    }
    EXPECT_EQ(MessagesString(L"ArchiveInfosComment"), L"");
    EXPECT_TRUE(CResourceList(messages, L"AdditionalArchiveInfos").IsEmpty());
}

TEST_F(StorageModuleTest, FolderKeptWithinItsSize) {
    // Three old archives of 1 MiB and a small one.
    std::vector<char> mebibyte(1 << 20, 'x');
    for (char const* name : {"a.mzq", "b.mzq", "c.mzq"}) {
        std::ofstream(Path(name), std::ios::binary).write(mebibyte.data(), std::streamsize(mebibyte.size()));
        // Moves the files into the past, a.mzq by three hours and the other two by one, so that
        // a.mzq is clearly the oldest.
        std::filesystem::last_write_time(Path(name), std::filesystem::last_write_time(Path(name)) -
                                                         std::chrono::hours(name[0] == 'a' ? 3 : 1));
    }
    std::ofstream(Path("small.mzq")) << "tiny";
    std::ofstream(Path("other.txt")) << "tiny";
    Build();
    // A size of 0 means no limit, even with both flags set. The check runs at the insert of a test
    // object, which is why each setting is followed by that command.
    m_storage->MaxDirSize(0, true, 0, true);
    Command(mcInsertCandidate, 0, L"T");
    EXPECT_EQ(Files().size(), 5u) << "no limit: nothing deleted";
    m_storage->MaxDirSize(2, false, 0, true);
    Command(mcInsertCandidate, 0, L"T");
    // With 2 MiB allowed, deleting a.mzq leaves 2 MiB and the 4 bytes of small.mzq, still too
    // much, so that one goes as well. other.txt is no archive and is not touched.
    EXPECT_EQ(Files(), (std::vector<std::string>{"b.mzq", "c.mzq", "other.txt"}));
}

// Counterpart to the deletion: with the second argument true and the last false the files stay,
// and the code given as third argument is entered as an error, with the size found (2 MiB) as
// value and the allowed 1 MiB as limit.
TEST_F(StorageModuleTest, FolderTooLargeEntersAnError) {
    std::vector<char> mebibyte(1 << 20, 'x');
    for (char const* name : {"a.mzq", "b.mzq"})
        std::ofstream(Path(name), std::ios::binary).write(mebibyte.data(), std::streamsize(mebibyte.size()));
    Build();
    m_storage->MaxDirSize(1, true, 77, false);
    Command(mcInsertCandidate, 0, L"T");
    auto [first, last] = m_shop.FindErrorsForMode(-1);
    // An empty range would leave nothing to read the code, value and limit from.
    ASSERT_NE(first, last);
    EXPECT_EQ(first->second.Code, 77);
    EXPECT_EQ(first->second.Value, 2.0f);
    EXPECT_EQ(first->second.Limit, 1.0f);
    EXPECT_EQ(Files().size(), 2u);
}

// A test that cannot be archived gets the module's error code when its test step ends, before
// its verdict is asked, and only once; with room on the disc, or with no code set, none.
TEST_F(StorageModuleTest, TestThatCannotBeArchivedGetsTheErrorCodeBeforeItsVerdict) {
    SingleValue(SingleKey(3), 1.0f);
    Build();
    // Reads the error list afresh at each call, as the codes are wanted both after the insert and
    // after the end of the test.
    auto codes = [&] {
        std::vector<int> out;
        auto [first, last] = m_shop.FindErrorsForMode(-1);
        for (auto it = first; it != last; ++it)
            out.push_back(it->second.Code);
        return out;
    };
    struct Case {
        char const* what;
        unsigned minFree;
        int code;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"room", 0, 31, {}},
        {"full", 0xFFFFFFFFu, 31, {31}},
        {"full, no code", 0xFFFFFFFFu, 0, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors outlast a case; without this the code of the "full" case would still be there in
        // the one without a code.
        m_shop.DismissErrors();
        m_storage->MinFreeMiB(c.minFree);
        // With a size of 0 and both flags off only the error code is set, so an error cannot come
        // from the size of the folder.
        m_storage->MaxDirSize(0, false, c.code, false);
        McSetSerial(L"5");
        Command(mcInsertCandidate, 0, L"GBX-1");
        EXPECT_TRUE(codes().empty()) << "nothing at the insert";
        Command(mcEndNormalMode, 3, L"Run up");
        // The end of the step is sent twice, followed by the end of the test: the list must still
        // hold the code once.
        Command(mcEndNormalMode, 3, L"Run up");
        Command(mcEndOfTest);
        EXPECT_EQ(codes(), c.expected);
        auto [first, last] = m_shop.FindErrorsForMode(-1);
        if (first != last) {
            EXPECT_EQ(first->second.Limit, float(c.minFree));
            EXPECT_EQ(first->first.part[1], 9500);
        }
        Command(mcRemoveCandidate);
    }
    EXPECT_TRUE(Files().empty() || Files() == std::vector<std::string>{"Archive 5.mzq"});
    // Suspended by another failure, the tests that pass unarchived get the code too.
    m_shop.DismissErrors();
    m_storage->MinFreeMiB(0);
    m_storage->MaxDirSize(0, false, 31, false);
    std::ofstream(Path("plain-file")) << "x";
    m_storage->Directory(CString((m_folder / "plain-file" / "sub").c_str()));
    Run(L"6");
    ASSERT_EQ(m_storage->Aussetzer(), 99);
    // The run above may have entered the code itself. Cleared here, so that what is found below
    // comes from the test passed over during the suspension.
    m_shop.DismissErrors();
    Command(mcInsertCandidate, 0, L"GBX-1");
    Command(mcEndNormalMode, 3, L"Run up");
    EXPECT_EQ(codes(), std::vector<int>{31});
    Command(mcRemoveCandidate);
}

// A file system smaller than the room the archives must leave free is named once at start.
TEST_F(StorageModuleTest, SmallFileSystemIsNamedOnceAtStart) {
    ULARGE_INTEGER total{};
    ASSERT_TRUE(GetDiskFreeSpaceEx(CString(m_folder.c_str()), nullptr, &total, nullptr));
    Build();
    EXPECT_TRUE(m_reports.Containing(L"lies on a file system of").empty()) << "the default room fits";
    // The same module created on a disc whose size is below its room.
    m_root.reset();
    CSeaBase::ApplicationSea()->LookupSetString(L"Storage-Directory", CString((m_folder / "Archives").c_str()));
    // Created by hand because the room must be set before the module joins the tree: the warning
    // comes at start, and Build() would give no chance to set it earlier.
    auto* storage = new CStorageModule;
    // One MiB more than the whole size, rounded down: a file system of 1000.5 MiB gives 1000 + 1 =
    // 1001. So the demand cannot be met however much is free, and the warning does not depend on
    // how full the disc is.
    storage->MinFreeMiB(unsigned(total.QuadPart / 1048576) + 1);
    BuildTreeWith(storage, L"Storage");
    const auto said = m_reports.Containing(L"lies on a file system of");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].style, PrWin::StyleWarning);
    const std::wstring text = said[0].text;
    // Beginning and end of the text are checked apart; the mount point named between them depends
    // on the machine.
    EXPECT_EQ(text.rfind(L"Storage: the archive folder '" + (m_folder / "Archives").wstring() +
                             L"/' lies on a file "
                             L"system of " +
                             std::to_wstring(total.QuadPart / 1048576) + L" MiB ('",
                         0),
              0u)
        << AsciiText(text.c_str());
    EXPECT_TRUE(text.ends_with(L"'), less than the " + std::to_wstring(total.QuadPart / 1048576 + 1) +
                               L" MiB that must stay free on it: no measurement archive can be written there!\n"))
        << AsciiText(text.c_str());
}

TEST_F(StorageModuleTest, SettingsWrittenOnFileSave) {
    Build();
    m_storage->NamensAufbau(0x1FF);
    m_storage->ArchivOptionen().historyDepth = 4;
    m_storage->BaseName(L"Base");
    Command(mcSetSpecialMode, 4, mcFileSave);
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Of the nine bits given only the lower eight are saved: 0x1FF becomes 0xFF.
    EXPECT_EQ(application->LookupGetInt(L"Storage-NamensAufbau", 0, 0), 0xFF);
    // Reading takes the index before the default, the other way round than setting: index 1 is the
    // depth of the history.
    EXPECT_EQ(application->LookupGetInt(L"Storage-HistoryArchivieren", 1, 0), 4);
    EXPECT_EQ(application->LookupGetString(L"Storage-BaseName", 0, L""), L"Base");
}

TEST_F(StorageModuleTest, ShiftForceTracksMirroredOnOddLocations) {
    // Locations 3 (odd, mirrored) and 4; the polygon found through the calculation parameters
    // of the quantity of instrument 10001.
    for (int location : {3, 4}) {
        Order(TrackKey1D(location, 5000), 1);
        TrackPoint(TrackKey1D(location, 5000), Cell(1), 2.0f);
        TrackPoint(TrackKey1D(location, 5000), Cell(2), 3.0f);
        Order(QClavis(3, 10001, 1, location, 160, 7), 0);
    }
    // The limit is taken from the instance's own data, index 7, so the test follows the polygon
    // stored there instead of repeating its points.
    std::vector<std::pair<float, float>> polygon;
    for (auto const& [index, point] : m_instance.IpPolygonValues())
        if (index.first == 7)
            polygon.emplace_back(point.x, point.y);
    // front() and back() below need at least one point.
    ASSERT_FALSE(polygon.empty());
    Build();
    Run(L"SF");
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    ASSERT_TRUE(reader.ArchivOeffnen(m_storage->ArchivPfad(), nullptr));
    ASSERT_EQ(reader.ArchivBesichtigen(), 1);
    reader.KurvendatenSollenGelesenWerden(true, false);
    ASSERT_TRUE(reader.ChunkExtrahieren(reader.ErsterEintrag()));
    for (int location : {3, 4}) {
        SCOPED_TRACE(location);
        const float sign = location == 3 ? -1.0f : 1.0f;
        CString locationName = m_instance.LocationName(location);
        CGtrVMCStore* track = reader.ValMonChunk()->FindeVmc(L"Run up", L"Housing", locationName);
        ASSERT_NE(track, nullptr);
        ASSERT_EQ(track->DieDaten()->NPaare(), 2u);
        EXPECT_EQ(track->DieDaten()->Wert(0), 2.0f * sign);
        EXPECT_EQ(track->DieDaten()->Wert(1), 3.0f * sign);
        CSigPairs const* limit = track->GrenzPolygon();
        ASSERT_NE(limit, nullptr);
        // The two extra points lead down to zero at both ends. A polygon (1, 10), (2, 20) would
        // become (1, 0), (1, -10), (2, -20), (2, 0) at location 3. Only the heights change their
        // sign there, not the positions.
        ASSERT_EQ(limit->NPaare(), polygon.size() + 2);
        EXPECT_EQ(limit->Point(0), std::make_pair(polygon.front().first, 0.0f));
        for (size_t i = 0; i < polygon.size(); ++i)
            EXPECT_EQ(limit->Point(int(i) + 1), std::make_pair(polygon[i].first, polygon[i].second * sign));
        EXPECT_EQ(limit->Point(int(polygon.size()) + 1), std::make_pair(polygon.back().first, 0.0f));
    }
}

// Asks the module directly, without writing an archive. The result is 0 both when no parameter
// quantity is ordered and when one is ordered that leads to no polygon.
TEST_F(StorageModuleTest, ShiftForceTrackWithoutPolygonHasNoLimit) {
    Order(TrackKey1D(5, 5000), 1);
    TrackPoint(TrackKey1D(5, 5000), Cell(1), 2.0f);
    Build();
    CSigPairs limit;
    EXPECT_EQ(m_storage->SchaltkraftGrenzeBilden(TrackKey1D(5, 5000), limit, &m_values), 0u);
    Order(QClavis(3, 10001, 1, 5, 161, 7), 0);
    EXPECT_EQ(m_storage->SchaltkraftGrenzeBilden(TrackKey1D(5, 5000), limit, &m_values), 0u)
        << "a parameter without calculation parameters or track polygon adds nothing";
}

TEST_F(StorageModuleTest, HistoryOfTracksAndSpectrogramsOnlyWhenOrdered) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    // Store-all brings the current items of ordered and plain quantities alike, so a missing
    // history entry is due to the order and not to the item being left out altogether.
    application->LookupSetInt(L"Storage-Optionen", 1);
    application->LookupSetInt(L"Storage-HistoryArchivieren", 1, 0);
    // Depth 2 with three passes made below, so [1] and [2] are expected and a [3] must not appear.
    application->LookupSetInt(L"Storage-HistoryArchivieren", 2, 1);
    application->LookupSetInt(L"Storage-HistoryArchivieren", 0, 2);
    application->LookupSetInt(L"Storage-HistoryArchivieren", 1, 3);
    m_values.SetHistoryDepth(10);
    // Two tracks and two spectrograms; one of each is ordered.
    const QClavis orderedTrack = TrackKey1D(2), plainTrack = TrackKey1D(4);
    const QClavis orderedGram(3, 3500, 1, 2, 150, 7), plainGram(3, 3500, 1, 4, 150, 7);
    Order(orderedTrack, 1);
    Order(orderedGram, 1);
    for (int n = 1; n <= 3; ++n) {
        m_values.DismissValues();
        for (QClavis const& key : {orderedTrack, plainTrack})
            TrackPoint(key, Cell(1), float(n));
        for (QClavis const& key : {plainGram, orderedGram})
            SpectrogramCurve(key, Cell(1), {float(n), 1.0f});
        m_values.CopyToHistoryStore();
    }
    Build();
    Run(L"H");
    const auto keys = ArchivedKeys(Path("Archive H.mzq"));
    ASSERT_EQ(keys.size(), 1u);
    std::vector<std::string> history;
    for (auto const& key : keys[0])
        if (key.find("[") != std::string::npos)
            history.push_back(key);
    const std::vector<std::string> expected = {
        "vmc|Run up [1]|Housing|Gear 1|Level track|Track rms|Time",
        "vmc|Run up [2]|Housing|Gear 1|Level track|Track rms|Time",
        "vms|Run up [1]|Housing|Gear 1||RMS|Time",
        "vms|Run up [2]|Housing|Gear 1||RMS|Time",
    };
    EXPECT_EQ(history, expected);
    // Store-all: the current items of all four are there.
    EXPECT_EQ(keys[0].size(), expected.size() + 4);
}

}  // namespace
