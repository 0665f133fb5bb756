/*
 * Drives the archive reloader through whole reloads in a module tree and checks what reaches the
 * value store, the flow control, the sequencer clients, the reports and the dialog. The fixture
 * first archives a small test, then the tests empty the value store and send ReloadArchiveFile.
 * The reloader then advances one state per Tick or stays where it is: it waits for the insert if
 * no object is in, loads, finishes and is idle again. Tests therefore depend on the order of the
 * remove, purge, reload, tick and insert calls, and on the number of ticks.
 */
#include "ReloaderTestSupport.h"
#include "StorageTestSupport.h"

#include "archive/ArchiveReloader.h"
#include "archive/ManagerDialogs.h"

#include "evaluation/CommandCenterServer.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "platform/core/ComSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace cairnel_test;

namespace {

// The flow-control commands and the sequencer events of a reload, in one sequence:
// "fc<code>:<text>" and "se<event>:<mode>".
class ReloadRecorder : public CCommandDispatcherClient, public CCommandCenterClient {
public:
    // A null text leaves out the colon as well, so "fc10" and "fc10:" are different lines: the
    // first had no text, the second an empty one. Characters are narrowed one by one, which keeps
    // ASCII such as "GBX-1" readable but not wider characters.
    long OnFlow(unsigned long number, void const*, wchar_t const* text, void const*) {
        std::string line = "fc" + std::to_string(number);
        if (text != nullptr) {
            line += ":";
            for (; *text; ++text)
                line += char(*text);
        }
        calls.push_back(line);
        return 1;
    }
    // The event payload is read as an integer, the test step in these tests: event 8 for step 3
    // becomes "se8:3".
    void OnSequencerEvent(QEval::sequencer_events_t event, _variant_t payload) override {
        calls.push_back("se" + std::to_string(int(event)) + ":" + std::to_string(payload.intVal));
    }
    // Flow commands and sequencer events share this one list, so a test can check their order
    // relative to each other and not just within each kind.
    std::vector<std::string> calls;
};
// (The recorder registers with the command-centre server as it is made.)

class ArchiveReloaderTest : public StorageTest {
protected:
    // The storage module and the reloader in one tree.
    void BuildBoth() {
        // The tree has to stand before the reloader is added under its root. The recorder is
        // attached last and sees only flow-control commands sent from then on.
        Build();
        m_reloader = AddReloader(*m_root);
        m_dispatcher.AddClient(mcAblaufsteuerKommando, &m_recorder, AsCommandHandler(&ReloadRecorder::OnFlow),
                               L"Recorder", nullptr);
    }
    // An archived test of single values, spectra, a track and a spectrogram in test step 3
    // and a single value in test step 5.
    std::string WriteArchive() {
        // Makes five entries in the archive: one single value, one spectrum, one track and one
        // spectrogram for step 3, one single value for step 5. The points of a track and the
        // curves of a spectrogram do not count on their own, so adding a cell leaves the count of
        // 5 expected elsewhere, while adding a key changes it.
        SingleValue(SingleKey(3), 1.5f);
        SingleValue(SingleKey(5, 4), 2.5f);
        Spectrum(SpectrumKey(3), {1, 2, 3, 4}, true);
        Order(TrackKey1D(), 1);
        TrackPoint(TrackKey1D(), Cell(1), 2.0f);
        TrackPoint(TrackKey1D(), Cell(4), 3.0f);
        const QClavis gram = SpectrogramKey1D();
        Order(gram, 1);
        SpectrogramCurve(gram, Cell(2), {1, 2, 3});
        SpectrogramCurve(gram, Cell(3), {2, 3, 4});
        // The serial number and the type name given here come back in the tests as "fc8:4711" and
        // "fc1:GBX-1", and the returned path carries the serial number too. Changing one of them
        // means changing the expectations with it.
        Run(L"4711", L"GBX-1");
        return Path("Archive 4711.mzq");
    }
    // The reload of the archive into the emptied value store, with the insert the command
    // centre answers.
    void Reload(std::string const& path) {
        // Without the purge the old values would still be in the store, and a reload that loaded
        // nothing would look like a success.
        m_values.PurgeStore();
        // A failing ASSERT leaves only this helper, not the test that called it, so further
        // failures may follow from the same cause. No object may be inserted when this is called,
        // or the reloader would skip WaitingForInsert.
        ASSERT_EQ(Command(L"ReloadArchiveFile", 0, CString(path.c_str())), 1);
        EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::WaitingForInsert);
        // This tick passes while the insert is still missing and must not end the wait. The insert
        // follows, the next tick loads, and the last one takes Finishing to Idle.
        m_reloader->Tick();
        Command(mcInsertCandidate, 0, L"GBX-1");
        m_reloader->Tick();
        EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::Finishing);
        m_reloader->Tick();
        EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::Idle);
    }

    ReloadRecorder m_recorder;
    // Null until BuildBoth has run, so each test of this fixture calls that first. The fixture
    // does not delete it.
    CArchiveReloader* m_reloader = nullptr;
};

TEST_F(ArchiveReloaderTest, EmptyValueStoreRefilledWithTheArchivedValues) {
    // Uncompressed curves: the values come back exactly.
    CSeaBase::ApplicationSea()->LookupSetInt(L"Storage-VectorCompression", 0);
    BuildBoth();
    const std::string path = WriteArchive();
    // What the value store held, as the reload should give it back.
    const auto singles = m_values.SingleValueMap();
    // Like the single values above, this is a variable of its own and not a reference into the
    // map, because Reload purges the store before the comparison. It relies on WriteArchive having
    // stored a curve under this key.
    const auto curve = m_values.SigCurveLimitMap().find(SpectrumKey(3))->second;
    // Reload expects to wait for an insert. With GBX-1 still inserted the command would go to
    // Loading at once.
    Command(mcRemoveCandidate);
    Reload(path);

    // Equal sizes together with every old key being found mean that the key sets are the same,
    // with no extra value slipped in.
    ASSERT_EQ(m_values.SingleValueMap().size(), singles.size());
    for (auto const& [key, value] : singles) {
        const auto found = m_values.SingleValueMap().find(key);
        ASSERT_NE(found, m_values.SingleValueMap().end());
        EXPECT_EQ(found->second.Value, value.Value);
        EXPECT_EQ(found->second.Limit, value.Limit);
        EXPECT_EQ(found->second.Position, value.Position);
    }
    const auto reloaded = m_values.SigCurveLimitMap().find(SpectrumKey(3));
    ASSERT_NE(reloaded, m_values.SigCurveLimitMap().end());
    // Has to be fatal: the loop below indexes both curves up to the old size.
    ASSERT_EQ(reloaded->second.size(), curve.size());
    for (unsigned i = 0; i < curve.size(); ++i)
        EXPECT_EQ(reloaded->second.CurveData()[i], curve.CurveData()[i]);
    EXPECT_EQ(reloaded->second.delta(0), curve.delta(0));

    auto const& tracks = m_values.TrackScalarStore();
    ASSERT_EQ(tracks.ValueMap().size(), 1u);
    // The track store uses a key form of its own, so the key is turned back by QuinterOfKey before
    // it is compared.
    EXPECT_EQ(tracks.QuinterOfKey(tracks.ValueMap().begin()->first), TrackKey1D());
    auto const& points = tracks.ValueMap().begin()->second.Points();
    // Only cells 1 and 4 were written. Two points show that the gap between them stays empty
    // instead of being filled up.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points.begin()->first, Cell(1));
    EXPECT_EQ(points.begin()->second.Value, 2.0f);
    EXPECT_EQ(points.rbegin()->first, Cell(4));
    auto const& grams = m_values.TrackCurveStore();
    ASSERT_EQ(grams.ValueMap().size(), 1u);
    auto const& curves = grams.ValueMap().begin()->second.Points();
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves.begin()->first, Cell(2));
    // The last curve is that of cell 3, {2, 3, 4}, so index 2 holds 4.
    EXPECT_EQ(curves.rbegin()->second.CurveData()[2], 4.0f);

    EXPECT_TRUE(m_reloader->UnbekannteClavisse().empty());
    // Single values, the spectrum, the track and the spectrogram of step 3; the value of step 5.
    EXPECT_EQ(m_reloader->GeladeneEintraege(), 5u);
}

TEST_F(ArchiveReloaderTest, FlowControlAndSequencerEventsInOrder) {
    BuildBoth();
    const std::string path = WriteArchive();
    Command(mcRemoveCandidate);
    Reload(path);
    // Type name, serial number and "$Nil" come first, then all four events of step 3 before the
    // first one of step 5, and fc10 without text at the end. The whole list is compared, so a
    // repeated or additional call fails as well as a missing one.
    const std::vector<std::string> expected = {
        "fc1:GBX-1", "fc8:4711", "fc3:$Nil", "se8:3", "se5:3", "se6:3",
        "se9:3",     "se8:5",    "se5:5",    "se6:5", "se9:5", "fc10",
    };
    EXPECT_EQ(m_recorder.calls, expected);
    // One report for each of the steps 3 and 5, and a single summary for the whole reload.
    EXPECT_EQ(m_reports.Containing(L"data entries for test step").size(), 2u);
    EXPECT_EQ(m_reports.Containing(L"5 data entries loaded and re-evaluated.").size(), 1u);
}

// A reload asked for while one is under way is refused: the running one is not sent its
// insert and steps again.
TEST_F(ArchiveReloaderTest, AReloadWhileOneRunsIsRefused) {
    BuildBoth();
    const std::string path = WriteArchive();
    Command(mcRemoveCandidate);
    m_values.PurgeStore();
    ASSERT_EQ(Command(L"ReloadArchiveFile", 0, CString(path.c_str())), 1);
    // First refusal, while the reloader still waits for its insert. The second one below comes
    // after the load, in the Finishing state, which also counts as running.
    EXPECT_EQ(Command(L"ReloadArchiveFile", 0, CString(path.c_str())), -1);
    m_reloader->Tick();
    Command(mcInsertCandidate, 0, L"GBX-1");
    m_reloader->Tick();
    EXPECT_EQ(Command(L"ReloadArchiveFile", 0, CString(path.c_str())), -1);
    // The third tick must still reach Idle: neither refusal may set the running reload back or add
    // a tick to it.
    m_reloader->Tick();
    EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::Idle);
    const std::vector<std::string> expected = {
        "fc1:GBX-1", "fc8:4711", "fc3:$Nil", "se8:3", "se5:3", "se6:3",
        "se9:3",     "se8:5",    "se5:5",    "se6:5", "se9:5", "fc10",
    };
    EXPECT_EQ(m_recorder.calls, expected);
    EXPECT_EQ(m_reports.Containing(L"5 data entries loaded and re-evaluated.").size(), 1u);
}

TEST_F(ArchiveReloaderTest, PlaybackFlagsSetOnlyWhileLoading) {
    BuildBoth();
    const std::string path = WriteArchive();
    Command(mcRemoveCandidate);
    // Gives the flag a known value beforehand, so that the result does not depend on what other
    // code left in the sea.
    CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackNoLearning, false);
    Reload(path);
    // Starts as the opposite of what is expected, so a lookup that writes nothing cannot pass for
    // a flag that was reset.
    bool flag = true;
    CSeaBase::MessagesSea()->LookupBool(lookup::readonly, wpWavPlaybackNoLearning, flag);
    EXPECT_FALSE(flag);
}

// The data of an archive would be judged by the limits of the inserted object's type and give
// that object their verdict: a reload into an object of another type is refused, naming both.
TEST_F(ArchiveReloaderTest, InsertedObjectOfAnotherTypeIsNotReloadedInto) {
    BuildBoth();
    const std::string path = WriteArchive();
    Command(mcInsertCandidate, 0, L"OTHER");
    m_values.PurgeStore();
    EXPECT_EQ(Command(L"ReloadArchiveFile", 0, CString(path.c_str())), -1);
    EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::Idle);
    // Two ticks are enough to load into an object that is already inserted, so a reload that had
    // been started in spite of the refusal would show up in the store and in the recorder.
    m_reloader->Tick();
    m_reloader->Tick();
    EXPECT_TRUE(m_values.SingleValueMap().empty());
    EXPECT_TRUE(m_recorder.calls.empty()) << "no step, no measurement and no report request";
    const auto warnings = m_reports.Containing(L"currently inserted type name is different");
    ASSERT_EQ(warnings.size(), 1u);
    // The inserted type stands on the left, the archived one on the right.
    EXPECT_NE(warnings[0].text.find(L"OTHER \u2260 GBX-1"), std::wstring::npos);
    EXPECT_TRUE(m_reports.Containing(L"loaded and re-evaluated").empty());
}

TEST_F(ArchiveReloaderTest, InsertedObjectOfTheSameTypeIsReloadedWithoutInsert) {
    BuildBoth();
    const std::string path = WriteArchive();
    Command(mcInsertCandidate, 0, L"GBX-1");
    m_values.PurgeStore();
    ASSERT_EQ(Command(L"ReloadArchiveFile", 0, CString(path.c_str())), 1);
    // With the matching type in place there is nothing to wait for, so two ticks do what takes
    // three in Reload.
    EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::Loading);
    m_reloader->Tick();
    m_reloader->Tick();
    ASSERT_FALSE(m_recorder.calls.empty());
    // The calls start at "fc3:$Nil": the type name and serial number commands that precede it in a
    // reload with insert are left out.
    EXPECT_EQ(m_recorder.calls.front(), "fc3:$Nil");
    EXPECT_EQ(m_values.SingleValueMap().size(), 2u);
}

TEST_F(ArchiveReloaderTest, NoInsertWithinThirtyTicksLoadsNothing) {
    BuildBoth();
    const std::string path = WriteArchive();
    Command(mcRemoveCandidate);
    m_values.PurgeStore();
    ASSERT_EQ(Command(L"ReloadArchiveFile", 0, CString(path.c_str())), 1);
    // The limit is inclusive: after 30 ticks the reloader still waits, and the 31st gives up. A
    // tick more or less in the reloader breaks one of the two state checks.
    for (int i = 0; i < 30; ++i)
        m_reloader->Tick();
    EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::WaitingForInsert);
    m_reloader->Tick();
    EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::Idle);
    EXPECT_TRUE(m_values.SingleValueMap().empty());
    EXPECT_EQ(m_reloader->StatusText(), L"Errors occured while loading data.");
}

TEST_F(ArchiveReloaderTest, BadArchivesAreRefused) {
    BuildBoth();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the reloader opens it.
    std::ofstream(Path("empty.mzq")) << "";
    std::ofstream(Path("garbage.mzq")) << "not an archive at all, not even a chunk header";
    for (char const* name : {"missing.mzq", "empty.mzq", "garbage.mzq"}) {
        EXPECT_EQ(Command(L"ReloadArchiveFile", 0, CString(Path(name).c_str())), -1) << name;
        // A refused archive must leave no state behind, otherwise the next name in the loop would
        // be refused for being a second reload and not for its content.
        EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::Idle);
    }
    EXPECT_TRUE(m_recorder.calls.empty());
}

// The main chunk's data version set beyond the written one: the reader throws on it.
TEST_F(ArchiveReloaderTest, ArchiveOfANewerVersionIsRefused) {
    BuildBoth();
    const std::string path = WriteArchive();
    Command(mcRemoveCandidate);
    auto bytes = ReadBytes(path);
    // Built from the iterators, the string keeps zero bytes, so an offset found in it is valid in
    // the byte vector too.
    const std::string text(bytes.begin(), bytes.end());
    const size_t tag = text.find("Gtr ");
    ASSERT_NE(tag, std::string::npos);
    ASSERT_EQ(bytes[tag + 4], 0) << "version marker";
    // After the four tag characters comes the marker byte at offset 4, and the data version
    // follows at offset 5.
    bytes[tag + 5] = 99;
    const std::string newer = Path("newer.mzq");
    WriteBytes(newer, bytes);
    EXPECT_FALSE(m_reloader->ArchivPruefen(CString(newer.c_str())));
    EXPECT_EQ(Command(L"ReloadArchiveFile", 0, CString(newer.c_str())), -1);
    EXPECT_EQ(m_reloader->Zustand(), CArchiveReloader::Idle);
    // Loads directly, without the check that the command makes first, so the load itself has to
    // cope with the version and report failure.
    m_reloader->ArchivPfad(CString(newer.c_str()));
    EXPECT_FALSE(m_reloader->DatenEinladen());
    EXPECT_EQ(m_reloader->GeladeneEintraege(), 0u);
}

// A load that fails after one that loaded reports no entries of the one before.
TEST_F(ArchiveReloaderTest, FailedLoadCountsNoEntries) {
    BuildBoth();
    const std::string path = WriteArchive();
    Command(mcRemoveCandidate);
    Reload(path);
    // Makes sure that the count was 5 before, so that the 0 below is a reset and not merely the
    // starting value.
    ASSERT_EQ(m_reloader->GeladeneEintraege(), 5u);
    std::ofstream(Path("garbage.mzq")) << "not an archive at all, not even a chunk header";
    m_reloader->ArchivPfad(CString(Path("garbage.mzq").c_str()));
    EXPECT_FALSE(m_reloader->DatenEinladen());
    EXPECT_EQ(m_reloader->GeladeneEintraege(), 0u);
    EXPECT_TRUE(m_reloader->UnbekannteClavisse().empty());
}

TEST_F(ArchiveReloaderTest, UnknownKeysListed) {
    BuildBoth();
    const std::string path = WriteArchive();
    // The archive is already written with the old channel name; only the database changes from
    // here on.
    Command(mcRemoveCandidate);
    // The database no longer knows the channel "Input shaft" of the spectrum.
    auto bytes = ReadBytes(TempPath("storage.lake"));
    std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find("\"Input shaft\"");
    ASSERT_NE(at, std::string::npos);
    // The 13 characters are the name with both its quotes. Including them keeps longer names that
    // merely contain this text untouched.
    text.replace(at, 13, "\"Input\"");
    WriteBytes(TempPath("storage-renamed.lake"), std::vector<uint8_t>(text.begin(), text.end()));
    // The lake is emptied before the changed file is read, and the instance then rebuilds its
    // tables from it. Without that last step it would go on with the tables of the old name.
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(TempPath("storage-renamed.lake").c_str())));
    ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    Reload(path);
    ASSERT_EQ(m_reloader->UnbekannteClavisse().size(), 1u);
    auto const& unknown = m_reloader->UnbekannteClavisse()[0];
    EXPECT_EQ(unknown[0], L"Run up");
    EXPECT_EQ(unknown[3], L"Input shaft");
    // The spectrum is listed as unknown and not stored, while the reload as a whole still runs
    // through to Idle.
    EXPECT_EQ(m_values.SigCurveLimitMap().size(), 0u);
    EXPECT_EQ(m_reloader->UnbekannteText(), L"1 unknown value keys found:");
}

// What the reloader asks of its dialog, in order: "show", "changed", "busy", "idle".
class DialogRecorder : public cairnel::ManagerWindows {
public:
    DialogRecorder() { cairnel::RegisterManagerWindows(this); }
    // Takes the registration back, so that no call reaches the recorder after the test body has
    // ended.
    ~DialogRecorder() override { cairnel::RegisterManagerWindows(nullptr); }
    void ShowReloader(CArchiveReloader&) override { calls.push_back("show"); }
    void ReloaderChanged(CArchiveReloader&) override { calls.push_back("changed"); }
    void ReloaderBusy(CArchiveReloader&, bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
    void ForgetReloader(CArchiveReloader const&) override { calls.push_back("forget"); }
    int AskSearchFolder(CString const&, CString&) override { return 2; }
    std::vector<std::string> calls;
};

TEST_F(ArchiveReloaderTest, TheDialogShowsTheOutcome) {
    BuildBoth();
    const std::string path = WriteArchive();
    Command(mcRemoveCandidate);
    DialogRecorder dialog;
    m_reloader->OnPopupDialog();
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"show"}));
    // All keys known: the open dialog is told, not shown.
    dialog.calls.clear();
    Reload(path);
    // Busy and idle enclose the load, and the dialog is told afterwards. A "show" here would mean
    // that it pops up after a reload without problems.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"busy", "idle", "changed"}));
    EXPECT_EQ(m_reloader->StatusText(), L"5 data successfully loaded.");
    EXPECT_EQ(m_reloader->UnbekannteText(), L"No unknown value keys found.");
    // No insert: the dialog comes up with the failure.
    dialog.calls.clear();
    // Reload left GBX-1 inserted; it has to go again for the wait to run out.
    Command(mcRemoveCandidate);
    m_reloader->ArchivPfad(CString(path.c_str()));
    // True means only that the archive was checked and the reload started. The failure appears
    // later, through the ticks.
    EXPECT_TRUE(m_reloader->DatenLaden());
    EXPECT_EQ(m_reloader->StatusText(), L"Archive successfully checked.");
    // Runs kInsertTicks + 1 times, as the wait ends only on the tick after the last permitted one.
    for (int i = 0; i <= CArchiveReloader::kInsertTicks; ++i)
        m_reloader->Tick();
    // No busy or idle, because no load was ever begun.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"show", "changed"}));
    EXPECT_EQ(m_reloader->StatusText(), L"Errors occured while loading data.");
    EXPECT_TRUE(m_reloader->UnbekannteText().IsEmpty());
    // A path that names no archive cannot be started.
    m_reloader->ArchivPfad(CString(Path("missing.mzq").c_str()));
    EXPECT_FALSE(m_reloader->DatenLaden());
    EXPECT_EQ(m_reloader->StatusText(), L"Errors occured while checking archive.");
}

TEST_F(ArchiveReloaderTest, ANewPathShowsTheArchiveAndIsKept) {
    BuildBoth();
    const std::string path = WriteArchive();
    Run(L"4711", L"GBX-1");
    CResourceSea* sea = CSeaBase::ApplicationSea();
    // A value that differs from the path shows that PfadAendern really wrote the setting.
    sea->LookupSetString(L"Reloader-ArchiveFile", L"before");
    const CString information = m_reloader->PfadAendern(CString(path.c_str()));
    ASSERT_GT(m_reloader->AnzahlMessungen(), 1);
    CString expected;
    // Count and test bench are taken from the reloader itself, so the test fixes the wording and
    // order of the text but not these two values.
    expected.Format(L"%d measurements. Type: GBX-1, Serial number: 4711, %s", m_reloader->AnzahlMessungen(),
                    m_reloader->ArchivPruefstand().GetString());
    EXPECT_EQ(std::wstring(information), std::wstring(expected));
    CString kept;
    sea->LookupString(lookup::readonly, L"Reloader-ArchiveFile", kept);
    EXPECT_EQ(kept, CString(path.c_str()));
    // A path of no archive shows nothing and is not kept.
    for (std::string const& bad : {Path("missing.mzq"), Path("")}) {
        EXPECT_TRUE(m_reloader->PfadAendern(CString(bad.c_str())).IsEmpty()) << bad;
        sea->LookupString(lookup::readonly, L"Reloader-ArchiveFile", kept);
        EXPECT_EQ(kept, CString(path.c_str()));
    }
}

// A relative archive name, from the PLC or the setting, lies in the project folder, wherever the
// program was started.
TEST_F(ArchiveReloaderTest, ARelativeArchiveNameIsTakenFromTheProjectFolder) {
    BuildBoth();
    WriteArchive();
    // With the right type inserted the reload needs no wait, and the two ticks below complete the
    // load.
    Command(mcInsertCandidate, 0, L"GBX-1");
    // Appending the empty name gives the folder its trailing separator. The object has to live to
    // the end of the test, since PfadAendern resolves the relative name too.
    seatest::ScopedProjectFolder project(CString((m_folder / "").c_str()));
    m_values.PurgeStore();
    EXPECT_EQ(Command(L"ReloadArchiveFile", 0, L"Archive 4711.mzq"), 1);
    m_reloader->Tick();
    m_reloader->Tick();
    EXPECT_EQ(m_values.SingleValueMap().size(), 2u);
    EXPECT_FALSE(m_reloader->PfadAendern(L"Archive 4711.mzq").IsEmpty());
    EXPECT_EQ(m_reloader->ArchiveFile(), CString(Path("Archive 4711.mzq").c_str()));
}

TEST(ArchiveReloaderNames, LongNamesCutVisibly) {
    const CString name(std::wstring(300, L'n').c_str());
    const CString cut = CArchiveReloader::ListenName(name);
    // The dots count towards the 119, which leaves 116 characters for the name itself.
    EXPECT_EQ(cut.GetLength(), 119);
    EXPECT_EQ(cut.Right(3), L"...");
    EXPECT_EQ(CArchiveReloader::ListenName(L"short"), L"short");
    // The boundary case: exactly 119 characters still fit and get no dots.
    const CString exact(std::wstring(119, L'x').c_str());
    EXPECT_EQ(CArchiveReloader::ListenName(exact), exact);
}

}  // namespace
