// The index's quick walk over the end spectra against the full reader: the same index from usual
// archives (where the walk must be taken), from cut and damaged ones and from the independent
// tool's archives of every version (where it may give up).
#include "ArchivIndexTestSupport.h"
#include "CairnelTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/ArchivInhaltsManager.h"
#include "archive/CurveStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/IndexSchnellweg.h"
#include "archive/MessungReferenz.h"

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace cairnel_test;

namespace {

// A manager with the quick walk and one without, each on a collection of its own, emptied
// before every file.
class QuickAndFull {
public:
    QuickAndFull() { m_full.SchnellwegNutzen(false); }

    // Indexes the file with both, the quick one first (`between` runs after it); how many tests
    // the walk read.
    unsigned ExpectSameIndex(std::filesystem::path const& path, std::string const& what,
                             std::function<void()> const& between = {}) {
        m_quickCollection.Neustart(false);
        m_fullCollection.Neustart(false);
        const unsigned before = m_quick.SchnellGelesen();
        const bool quick = m_quick.ArchivIndizieren(CString(path.c_str()));
        if (between)
            between();
        const bool full = m_full.ArchivIndizieren(CString(path.c_str()));
        EXPECT_EQ(quick, full) << what;
        EXPECT_EQ(IndexText(m_quickCollection), IndexText(m_fullCollection)) << what;
        EXPECT_EQ(m_full.SchnellGelesen(), 0u) << what;
        return m_quick.SchnellGelesen() - before;
    }

private:
    CMessungReferenzSammlung m_quickCollection, m_fullCollection;
    CArchivInhaltsManager m_quick{m_quickCollection, false}, m_full{m_fullCollection, false};
};

std::filesystem::path FreshFolder(std::string const& name) {
    const std::filesystem::path folder = TempPath(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

IndexedTest::Spectrum Spectrum(KeyNames names, bool limit = true) {
    return {std::move(names), {1.0f, 2.0f, 3.0f, 2.0f}, limit};
}

// Two tests: spectra with and without limit and sensor, tracks and a spectrogram.
std::vector<IndexedTest> RichTests() {
    IndexedTest first;
    first.spectra = {Spectrum(SpectrumNames()), Spectrum(SpectrumNames(L"Coast"), false),
                     Spectrum(SpectrumNames(L"Drive", L"Gear 2"))};
    first.tracks = {{TrackNames(), {{1, 2}, {2, 3}}, {{1, 5}, {2, 5}}}};
    first.spectrograms = {{SpectrogramNames(), {{1, 2}, {3, 4}}}};
    IndexedTest second = first;
    second.serial = L"SN-2";
    second.software = false;
    second.spectra.push_back(Spectrum({L"Drive", L"Spectrum", L"Ch2", L"Gear 1", L"Max", L""}));
    return {first, second};
}

TEST(IndexSchnellweg, UsualArchivesAreWalkedAndIndexedAsTheFullReaderDoes) {
    const std::filesystem::path folder = FreshFolder("index-quick-usual");
    struct Case {
        char const* what;
        std::vector<IndexedTest> tests;
    };
    IndexedTest spectraOnly;
    spectraOnly.spectra = {Spectrum(SpectrumNames()), Spectrum(SpectrumNames(L"Coast"))};
    IndexedTest names;
    // Names beyond their fields' width take the long form; others are not ASCII.
    names.spectra = {
        Spectrum({L"Hochlauf mit Last", L"Spectrum", L"Kanal-Überlänge", L"Gänge 1 und 2", L"Max", L"Mic"}),
        Spectrum({L"Drive", L"Spectrum", L"Ch1", L"Gear 1", L"Pegel über alles", L"Sensor-lang-123"})};
    IndexedTest noSpectra;
    noSpectra.tracks = {{TrackNames(), {{1, 2}}, {}}};
    IndexedTest empty;
    // The catalogue reads a deleted test's own data after the last test's: the walk must not
    // take them for the last test's.
    IndexedTest deleted = RichTests().back();
    deleted.deleted = true;
    deleted.serial = L"SN-deleted";
    const std::vector<Case> cases = {{"rich", RichTests()},
                                     {"spectra only", {spectraOnly}},
                                     {"long and wide names", {names}},
                                     {"tracks only", {noSpectra}},
                                     {"nothing but the information", {empty}},
                                     {"a deleted test behind the last", {spectraOnly, deleted}},
                                     {"a deleted test in front", {deleted, names}}};
    QuickAndFull managers;
    for (Case const& c : cases) {
        const std::filesystem::path path = folder / (std::string(c.what) + ".mzq");
        WriteIndexedArchive(path, c.tests);
        const auto walked = size_t(
            std::count_if(c.tests.begin(), c.tests.end(), [](IndexedTest const& test) { return !test.deleted; }));
        EXPECT_EQ(managers.ExpectSameIndex(path, c.what), walked) << c.what;
    }
}

// Each report of the chunk objects, as text.
std::vector<std::wstring> ReportTexts(seatest::ReportRecorder& recorder) {
    std::vector<std::wstring> texts;
    for (auto const& report : recorder.Reports())
        texts.push_back(report.text);
    return texts;
}

// The chunk objects' reports while each manager indexes the archive, with the readers' debug
// lines on.
struct IndexReports {
    std::vector<std::wstring> quick, full;
};

IndexReports ReportsWhileIndexing(QuickAndFull& managers, std::filesystem::path const& path, std::string const& what,
                                  unsigned& walked) {
    const bool verbose = CGtrExtraktor::StorageDebugVerbose();
    CGtrExtraktor::SetStorageDebugVerbose(true);
    IndexReports reports;
    {
        seatest::ReportRecorder recorder;
        walked = managers.ExpectSameIndex(path, what, [&] { reports.quick = ReportTexts(recorder); });
        reports.full = ReportTexts(recorder);
    }
    CGtrExtraktor::SetStorageDebugVerbose(verbose);
    // The full reader's reports follow the walk's.
    reports.full.erase(reports.full.begin(), reports.full.begin() + long(reports.quick.size()));
    return reports;
}

TEST(IndexSchnellweg, WhatTheChunkObjectsReportDuringTheWalkIsReportedOnce) {
    const std::filesystem::path folder = FreshFolder("index-quick-reports");
    // The tracks before the end spectra: their container reports while the walk reads it, and
    // a spectrum at the location "Track" (which the full reader renames) makes the walk give up
    // after that.
    struct Case {
        char const* what;
        wchar_t const* location;
        unsigned walked;
    };
    const Case cases[] = {{"the walk goes through", L"Gear 1", 1}, {"the walk gives up", L"Track", 0}};
    QuickAndFull managers;
    for (Case const& c : cases) {
        ArchiveTree tree;
        tree.main->MessungDatenSetzen(1700000000, L"GBX-1", L"", L"PS1", L"SN");
        CSigPairs pairs;
        pairs.NeuesPaar(1, 2);
        pairs.NeuesPaar(2, 3);
        KeyNames const track = TrackNames();
        tree.tracks
            ->LiefereVmcZu(track[0].c_str(), track[2].c_str(), track[3].c_str(), track[1].c_str(), track[4].c_str(),
                           track[5].c_str())
            ->FillDataContent(&pairs, nullptr, nullptr, nullptr);
        CSigCurveExt spectrum(4);
        for (unsigned i = 0; i < 4; ++i)
            spectrum.FData()[i] = float(i);
        spectrum.SetVIMinMax(0, 3);
        tree.spectra->LiefereMccZu(L"Drive", L"Ch1", c.location, L"Spectrum", L"Max", L"Mic")
            ->FillDataContent(&spectrum, nullptr);
        tree.main->SubModules().RemoveModule(tree.spectra);
        tree.main->SubModules().AddModule(tree.spectra);
        const std::filesystem::path path = folder / (std::string(c.what) + ".mzq");
        {
            CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
            WriteTree(tree, file);
        }
        unsigned walked = 0;
        const IndexReports reports = ReportsWhileIndexing(managers, path, c.what, walked);
        EXPECT_EQ(walked, c.walked) << c.what;
        // The full reader reads the tracks first, as they stand in the file, then the spectra.
        const auto spectra = std::find_if(reports.full.begin(), reports.full.end(), [](std::wstring const& text) {
            return text.rfind(L"End Spectra: ", 0) == 0;
        });
        ASSERT_NE(spectra, reports.full.end()) << c.what;
        const std::vector<std::wstring> tracks(reports.full.begin(), spectra);
        EXPECT_EQ(tracks.size(), 3u) << c.what;
        // A walk that goes through reports what it read; one that gives up leaves the reports to
        // the full reader.
        EXPECT_EQ(reports.quick, c.walked != 0 ? tracks : reports.full) << c.what;
    }
}

// The spectra of every test of the archive as text: from the walk, or from the full reader's
// end-spectra container (those with content, as the index takes them).
std::string WalkedSpectra(std::filesystem::path const& path, bool whole, bool walk) {
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    reader.ExceptionsWerfen(true);
    reader.DateiGanzLesen(whole);
    CIndexSchnellweg quick(reader);
    std::string out;
    if (!reader.ArchivOeffnen(CString(path.c_str()), nullptr) || reader.ArchivBesichtigen() <= 0)
        return "not opened";
    std::vector<uint64_t> starts;
    for (POSITION pos = reader.StartEintraege(); pos;)
        starts.push_back(reader.NaechsterEintrag(pos)->m_startInFile);
    auto line = [&out](std::wstring const* names, uint64_t start) {
        for (unsigned n = 0; n < 6; ++n)
            out += platform::WideToUtf8(names[n]) + "|";
        out += std::to_string(start) + "\n";
    };
    for (uint64_t start : starts) {
        reader.MainChunk()->ResetContent();
        reader.KurvendatenSollenGelesenWerden(false, true);
        out += "test " + std::to_string(start) + "\n";
        if (walk) {
            if (!quick.Lesen(start))
                return "walk gave up";
            for (size_t i = 0; i < quick.SpektrenAnzahl(); ++i)
                if (quick.Spektren()[i].content != 0)
                    line(quick.Spektren()[i].names, quick.Spektren()[i].start);
            continue;
        }
        CGtrChunkInfo entry;
        entry.m_startInFile = start;
        if (!reader.ChunkExtrahieren(&entry))
            return "not read";
        for (POSITION pos = reader.CurveChunk()->StartKurven(); pos;) {
            CCurveStore const* curve = reader.CurveChunk()->NaechsteKurve(pos);
            const std::wstring names[6] = {curve->Mode(),       curve->Channel(),   curve->Location(),
                                           curve->Instrument(), curve->Parameter(), curve->Sensor()};
            if (curve->KurveVorhanden(0))
                line(names, curve->StartImFile());
        }
    }
    return out;
}

TEST(IndexSchnellweg, TheWalkFindsTheSpectraOfTheFullReaderReadWholeOrInBlocks) {
    const std::filesystem::path folder = FreshFolder("index-quick-walk");
    const std::filesystem::path path = folder / "rich.mzq";
    WriteIndexedArchive(path, RichTests());
    const std::string full = WalkedSpectra(path, false, false);
    // Three spectra of the first test, four of the second.
    EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 2 + 3 + 4) << full;
    for (bool whole : {true, false})
        EXPECT_EQ(WalkedSpectra(path, whole, true), full) << (whole ? "read whole" : "read in blocks");
}

TEST(IndexSchnellweg, CutAndDamagedArchivesIndexAsTheFullReaderDoes) {
    const std::filesystem::path folder = FreshFolder("index-quick-damaged");
    const std::filesystem::path whole = folder / "whole.mzq";
    WriteIndexedArchive(whole, RichTests());
    const std::vector<uint8_t> bytes = ReadBytes(whole);
    ASSERT_GT(bytes.size(), 1000u);
    const std::filesystem::path path = folder / "damaged.mzq";
    QuickAndFull managers;
    unsigned walked = 0;
    for (size_t cut = 0; cut < bytes.size(); cut += 37) {
        WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        walked += managers.ExpectSameIndex(path, "cut at " + std::to_string(cut));
    }
    // A kind of damage at every fifth byte, the kinds in turn: lengths, offsets, magics, types,
    // versions and texts of every chunk are hit.
    struct Damage {
        char const* what;
        uint8_t (*change)(uint8_t);
    };
    const Damage damages[] = {{"zero", [](uint8_t) { return uint8_t(0); }},
                              {"inverted", [](uint8_t b) { return uint8_t(~b); }},
                              {"plus one", [](uint8_t b) { return uint8_t(b + 1); }},
                              {"one", [](uint8_t) { return uint8_t(1); }}};
    for (size_t at = 0; at < bytes.size(); at += 5) {
        Damage const& damage = damages[at / 5 % std::size(damages)];
        std::vector<uint8_t> changed = bytes;
        changed[at] = damage.change(changed[at]);
        WriteBytes(path, changed);
        walked += managers.ExpectSameIndex(path, std::string(damage.what) + " at " + std::to_string(at));
    }
    // Most damage leaves a test the walk reads whole.
    EXPECT_GT(walked, 0u);
}

TEST(IndexSchnellweg, ToolArchivesOfEveryVersionIndexAsTheFullReaderDoes) {
    const std::filesystem::path folder = FreshFolder("index-quick-tool");
    int status = -1;
    RunTool("fixtures " + folder.string(), &status);
    ASSERT_EQ(status, 0);
    RunTool("chunkfixtures " + folder.string(), &status);
    ASSERT_EQ(status, 0);
    QuickAndFull managers;
    unsigned files = 0;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        managers.ExpectSameIndex(entry.path(), entry.path().filename().string());
        ++files;
    }
    EXPECT_GT(files, 10u);
}

}  // namespace
