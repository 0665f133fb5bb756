/*
 * Tests the index over measurement archives, from writing small archives to loading the curves
 * back. Indexing gives every archive an id and every measurement a running number, resolves the
 * stored names to keys, and files one entry per curve under its key, type and bench. Names that
 * are not known go to the assign dialogs, which the tests answer by script. A filter then selects
 * the entries whose curves or spectrogram are read from the archives. Message boxes, progress
 * windows and reports are caught by helper objects that work for as long as they are in scope.
 */
#include "ArchivIndexTestSupport.h"
#include "CairnelTestSupport.h"
#include "FortschrittTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/ArchivIndexAssistent.h"
#include "archive/ClavisZuordnung.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataItemCollection.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

using namespace cairnel_test;

namespace {

// The protected operations, for the tests.
class Assistent : public CArchivIndexAssistent {
public:
    // Gives the name service the ids that the test names resolve to. This has to happen before
    // indexing, or every name would count as unknown.
    Assistent() { InitIndexDatabase(IdNameService()); }
    using CArchivIndexAssistent::MessungVergessen;
};

// The parts are written in key order, so the arguments must come as mode, instrument, channel,
// location, parameter, sensor.
CClavis Key(int mode, int instrument, int channel, int location, int parameter, int sensor) {
    CClavis key;
    for (unsigned i = 0; auto part : {mode, instrument, channel, location, parameter, sensor})
        key[i++] = part;
    return key;
}
// The ids that the default spectrum names resolve to; the tests look up indexed curves with it.
const CClavis kSpectrumKey = Key(3, 2100, 1, 2, 152, 7);
const CClavis kTrackKey = Key(3, 2001, 1, 2, 153, 7);

// Puts type and bench in front of the six key parts. A type or bench of -1 matches any.
QIdx8 Ids(int type, int bench, CClavis const& key) {
    return QIdx8(type, bench, key[0], key[1], key[2], key[3], key[4], key[5]);
}

// A test with one spectrum (values = `base`, `base` + 1, ...), one track and one spectrogram.
IndexedTest FullTest(float base, std::wstring const& serial) {
    IndexedTest test;
    test.serial = serial;
    // Stored with 8 bits over the range of the curve: values whole steps of it read back exactly.
    test.spectra.push_back({SpectrumNames(), {base, base + 1, base + 255}, true});
    // The first track value equals the first spectrum value, which lets a test see that both came
    // from the same measurement. The second list is the limit curve, 50 and 60.
    test.tracks.push_back({TrackNames(), {{1000, base}, {2000, base + 1}}, {{1000, 50}, {2000, 60}}});
    // One inner list per curve, one value per line. Each curve runs from 0 to 255, the same span
    // as the spectrum above.
    test.spectrograms.push_back({SpectrogramNames(), {{0, 1, 2, 255}, {0, 5, 6, 255}, {0, 9, 10, 255}}});
    return test;
}

CString PathText(std::filesystem::path const& path) { return CString(path.c_str()); }

// Answers every message box with `answer` and keeps the texts asked.
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(int answer) {
        // The hook captures this object, so it must stay in place while the hook is set. The
        // earlier hook is kept for the destructor.
        m_previous = platform::SetMessageBoxHook([this, answer](CString const& text, CString const&, UINT type) {
            texts.push_back(std::wstring(text.GetString()));
            types.push_back(type);
            return answer;
        });
    }
    ~MessageBoxAnswers() { platform::SetMessageBoxHook(m_previous); }

    std::vector<std::wstring> texts;
    std::vector<UINT> types;

private:
    platform::MessageBoxHook m_previous;
};

// Index entries per measurement number.
std::map<int64_t, unsigned> EntriesPerMeasurement(CArchivIndexAssistent const& assistant) {
    // A measurement without entries gets no element here, so a count of 0 for its number means
    // that it has none.
    std::map<int64_t, unsigned> counts;
    for (auto const& [key, entry] : assistant.ArchivIndex())
        ++counts[entry.measurement];
    return counts;
}

}  // namespace

// Indexes two archives of three and two tests and compares positions and curve counts with the
// output of a separate tool, so that an error shared by writer and index would still show.
TEST(ArchivIndexAssistent, ArchivesIndexedAsTheIndependentReaderListsThem) {
    const auto first = TempPath("assistant-first.mzq");
    const auto second = TempPath("assistant-second.mzq");
    WriteIndexedArchive(first, {FullTest(0, L"A"), FullTest(10, L"B"), FullTest(20, L"C")});
    WriteIndexedArchive(second, {FullTest(30, L"D"), FullTest(40, L"E")});
    seatest::ReportRecorder reports;
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(first)));
    EXPECT_EQ(reports.Containing(L"3 measurements loaded.\n").size(), 1u);
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(second)));
    // The report counts the measurements of this archive, not the running total, which is 5 by
    // now.
    EXPECT_EQ(reports.Containing(L"2 measurements loaded.\n").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Loading ").size(), 2u);

    // Numbers 0 to 4 across both archives, the directory holding each test's catalogue entry.
    ASSERT_EQ(assistant.AnzahlMessungen(), 5u);
    std::vector<int64_t> numbers;
    for (auto const& [number, info] : assistant.MessungenVerzeichnis()) {
        numbers.push_back(number);
        EXPECT_EQ(info->m_runningNumber, number);
    }
    EXPECT_EQ(numbers, (std::vector<int64_t>{0, 1, 2, 3, 4}));
    // Numbering goes on across archives: the first holds 0 to 2, so number 3 is the first test of
    // the second archive.
    EXPECT_EQ(std::wstring(assistant.MessungenVerzeichnis().at(3)->m_serial), L"D");
    EXPECT_EQ(assistant.ArchivId(PathText(first)), 0);
    EXPECT_EQ(assistant.ArchivId(PathText(second)), 1);
    CString name;
    ASSERT_TRUE(assistant.ArchivNameNachschlagen(1, name));
    EXPECT_EQ(name, PathText(second));
    // Two archives have the ids 0 and 1, so 2 names none.
    EXPECT_FALSE(assistant.ArchivNameNachschlagen(2, name));

    // Per test: the positions and the curves, tracks and spectrograms the independent tool finds.
    std::vector<uint64_t> toolPositions;
    std::vector<unsigned> toolCurves;
    for (auto const& path : {first, second}) {
        // The tool prints a line with the position for each test, followed by one line per curve,
        // track or spectrogram. Both archives are read in indexing order, so the vector positions
        // equal the running numbers.
        std::istringstream lines(RunTool("check " + platform::testing::ShellQuoted(path.string())));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("test@", 0) == 0) {
                // The position starts after the five characters of the prefix. A new counter is
                // opened with it, which the label lines that follow add to.
                toolPositions.push_back(std::stoull(line.substr(5)));
                toolCurves.push_back(0);
            } else if (line.rfind("mcc.labels=", 0) == 0 || line.rfind("vmc.labels=", 0) == 0 ||
                       line.rfind("vms.names=", 0) == 0)
                ++toolCurves.back();
    }
    // Stops the test here if the tool saw a different number of tests, since the loop below
    // indexes both vectors up to 4.
    ASSERT_EQ(toolPositions.size(), 5u);
    const auto entries = EntriesPerMeasurement(assistant);
    for (int64_t number = 0; number < 5; ++number) {
        const CGtrChunkInfo* info = assistant.MessungenVerzeichnis().at(number);
        EXPECT_EQ(info->m_startInFile, toolPositions[size_t(number)]) << number;
        EXPECT_EQ(entries.at(number), toolCurves[size_t(number)]) << number;
        EXPECT_EQ(toolCurves[size_t(number)], 3u);
    }
    // Every entry under its key, with its kind, type and bench.
    EXPECT_EQ(assistant.HatDaten(kSpectrumKey), 5u);
    EXPECT_EQ(assistant.HatDaten(kTrackKey), 5u);
    EXPECT_EQ(assistant.HatDaten(Key(3, 3500, 2, 2, 154, 7)), 5u);
    std::set<int> kinds;
    for (auto const& [key, entry] : assistant.ArchivIndex()) {
        kinds.insert(entry.dataType);
        EXPECT_EQ(entry.type, 1);
        EXPECT_EQ(entry.bench, 1);
        EXPECT_EQ(entry.archive, entry.measurement < 3 ? 0 : 1);
    }
    // Spectrum, track and spectrogram each have their own kind number, and no others occur.
    EXPECT_EQ(kinds, (std::set<int>{4, 5, 6}));
    EXPECT_TRUE(assistant.ClavisSet().contains(kSpectrumKey));
    EXPECT_EQ(assistant.ClavisSet().TypeSet(), (std::set<int>{1}));
}

TEST(ArchivIndexAssistent, ReindexingAnArchiveNeedsYes) {
    const auto path = TempPath("assistant-again.mzq");
    WriteIndexedArchive(path, {FullTest(0, L"A"), FullTest(10, L"B")});
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(path)));
    // A copy, because the index itself is replaced further down.
    const auto before = assistant.ArchivIndex();
    {
        // The answer holds until the end of this block, where the destructor puts the earlier hook
        // back; the next block can then answer differently.
        MessageBoxAnswers no(IDNO);
        EXPECT_FALSE(assistant.ArchivIndizieren(PathText(path)));
        ASSERT_EQ(no.texts.size(), 1u);
        EXPECT_NE(no.texts[0].find(L"is already loaded. Do you want to re-load it?"), std::wstring::npos);
        EXPECT_NE(no.texts[0].find(path.wstring()), std::wstring::npos);
        EXPECT_EQ(no.types[0], UINT(MB_YESNO | MB_ICONQUESTION));
    }
    // After "no" the loaded set stays as it was, under its old archive id.
    EXPECT_EQ(assistant.ArchivIndex().size(), before.size());
    EXPECT_EQ(assistant.ArchivId(PathText(path)), 0);
    {
        MessageBoxAnswers yes(IDYES);
        EXPECT_TRUE(assistant.ArchivIndizieren(PathText(path)));
    }
    // The first set is gone; the new one has a new archive id and new numbers.
    EXPECT_EQ(assistant.ArchivIndex().size(), before.size());
    // Ids are not given out twice: the archive had 0 and now has 1, and its two measurements go
    // from 0 and 1 to 2 and 3.
    EXPECT_EQ(assistant.ArchivId(PathText(path)), 1);
    EXPECT_EQ(assistant.AnzahlMessungen(), 2u);
    for (auto const& [key, entry] : assistant.ArchivIndex()) {
        EXPECT_EQ(entry.archive, 1);
        EXPECT_GE(entry.measurement, 2);
    }
}

TEST(ArchivIndexAssistent, DataCountedByKeyAndByIds) {
    const auto path = TempPath("assistant-count.mzq");
    // The second test differs in type and bench alone, so the key is the same for all three and
    // the ids tell them apart.
    IndexedTest other = FullTest(0, L"B");
    other.type = L"GBX-2";
    other.bench = L"PS2";
    WriteIndexedArchive(path, {FullTest(0, L"A"), other, FullTest(0, L"C")});
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(path)));
    EXPECT_EQ(assistant.HatDaten(kSpectrumKey), 3u);
    EXPECT_EQ(assistant.HatDaten(Ids(-1, -1, kSpectrumKey)), assistant.HatDaten(kSpectrumKey));
    // Tests A and C are of type 1, and the open bench takes both.
    EXPECT_EQ(assistant.HatDaten(Ids(1, -1, kSpectrumKey)), 2u);
    EXPECT_EQ(assistant.HatDaten(Ids(2, 2, kSpectrumKey)), 1u);
    // Type and bench must match in the same entry: type 2 exists and bench 1 exists, but no test
    // has both.
    EXPECT_EQ(assistant.HatDaten(Ids(2, 1, kSpectrumKey)), 0u);
    // Exactly the key: a wildcard part is no part of an index key.
    EXPECT_EQ(assistant.HatDaten(Key(3, 2100, 1, 2, 152, -1)), 0u);
    EXPECT_EQ(assistant.ClavisSet().TypeSet(), (std::set<int>{1, 2}));
    EXPECT_EQ(assistant.ClavisSet().BenchSet(), (std::set<int>{1, 2}));
}

TEST(ArchivIndexAssistent, CurvesLoadedPerKeyUpToTheMaximum) {
    const auto path = TempPath("assistant-maximum.mzq");
    std::vector<IndexedTest> tests;
    for (int i = 0; i < 5; ++i)
        tests.push_back(FullTest(float(10 * i), L"S" + std::to_wstring(i)));
    WriteIndexedArchive(path, tests);
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(path)));
    struct Case {
        unsigned maximum;
        unsigned perKey;
    };
    // The maximum counts per key. 0 means no limit, and 9 is more than the five tests there are,
    // so both load all five.
    for (Case const c : {Case{1, 1}, Case{3, 3}, Case{0, 5}, Case{9, 5}}) {
        CVisDataPolygonCollection polygons, limitPolygons;
        CVisDataVectorCollection vectors, limitVectors;
        // An empty filter accepts every key, type and bench, which leaves the maximum as the one
        // thing that restricts the load.
        assistant.LadeFilterSetzen(QIdx8(), c.maximum);
        // Spectrum and track of every loaded test; spectrograms are not curves.
        EXPECT_EQ(assistant.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors), 2 * c.perKey) << c.maximum;
        ASSERT_EQ(vectors.Count(), c.perKey);
        EXPECT_EQ(limitVectors.Count(), c.perKey);
        ASSERT_EQ(polygons.Count(), c.perKey);
        EXPECT_EQ(limitPolygons.Count(), c.perKey);
        // Each test's curve once, in the order of the index, with the values written.
        std::set<float> firstValues;
        for (unsigned i = 0; i < vectors.Count(); ++i) {
            ASSERT_EQ(vectors[i].DLen(), 3u);
            EXPECT_EQ(vectors[i][1], vectors[i][0] + 1);
            // The limit curve lies 10 above the measured one, so this shows that the limit at
            // position i belongs to the spectrum at position i.
            EXPECT_EQ(limitVectors[i][0], vectors[i][0] + 10);
            firstValues.insert(vectors[i][0]);
            ASSERT_EQ(polygons[i].NPoints(), 2u);
            // Track and spectrum of a test start with the same value; equality here means that
            // both collections list the tests in the same order.
            EXPECT_EQ(polygons[i].Value(0), vectors[i][0]);
            EXPECT_EQ(limitPolygons[i].Value(1), 60.0f);
        }
        // As many different first values as curves: no test was loaded twice.
        EXPECT_EQ(firstValues.size(), c.perKey);
        // The test with base 0 is among them even for a maximum of 1, so loading begins with the
        // measurement indexed first.
        EXPECT_EQ(*firstValues.begin(), 0.0f);
    }
}

TEST(ArchivIndexAssistent, LoadFilterByKeyTypeAndBench) {
    const auto path = TempPath("assistant-filter.mzq");
    // A base of 100 against 0 tells from the first value which of the two tests was loaded.
    IndexedTest other = FullTest(100, L"B");
    other.type = L"GBX-2";
    other.spectra[0].limit = false;
    WriteIndexedArchive(path, {FullTest(0, L"A"), other});
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(path)));
    // Returns the number of curves loaded and hands out the spectra; tracks and limits are dropped
    // with the local collections.
    auto load = [&assistant](CVisDataVectorCollection& vectors) {
        CVisDataPolygonCollection polygons, limitPolygons;
        CVisDataVectorCollection limitVectors;
        return assistant.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors);
    };
    {
        // By ids: the spectrum of type 2 only.
        CVisDataVectorCollection vectors;
        assistant.LadeFilterSetzen(Ids(2, -1, kSpectrumKey), 0);
        EXPECT_EQ(load(vectors), 1u);
        ASSERT_EQ(vectors.Count(), 1u);
        EXPECT_EQ(vectors[0][0], 100.0f);
    }
    {
        // By a set of keys whose type set holds -1: every type.
        CQIdx8Set set;
        // The set filters by keys, types and benches together, and an entry has to pass all three.
        set += kSpectrumKey;
        set.TypeSet().insert(-1);
        set.BenchSet().insert(1);
        CVisDataVectorCollection vectors;
        assistant.LadeFilterSetzen(&set, 0);
        EXPECT_EQ(load(vectors), 2u);
        // The second spectrum has no limit: none is taken over from the first one read.
        CVisDataPolygonCollection polygons, limitPolygons;
        // Loaded again without the helper, because the limits are needed here.
        CVisDataVectorCollection measured, limits;
        EXPECT_EQ(assistant.MesskurvenLaden(polygons, limitPolygons, measured, limits), 2u);
        EXPECT_EQ(measured.Count(), 2u);
        EXPECT_EQ(limits.Count(), 1u);
        // Type 1 alone.
        set.TypeSet() = {1};
        // The filter is set again after each change of the set, so that the test does not depend
        // on whether the assistant looks at the set or at a copy.
        assistant.LadeFilterSetzen(&set, 0);
        CVisDataVectorCollection typeOne;
        EXPECT_EQ(load(typeOne), 1u);
        ASSERT_EQ(typeOne.Count(), 1u);
        EXPECT_EQ(typeOne[0][0], 0.0f);
        // A bench of none of the tests.
        set.TypeSet() = {-1};
        // Both tests ran on bench 1. The type is open and the key matches, yet the bench alone
        // shuts them out.
        set.BenchSet() = {2};
        assistant.LadeFilterSetzen(&set, 0);
        CVisDataVectorCollection none;
        EXPECT_EQ(load(none), 0u);
    }
}

TEST(ArchivIndexAssistent, SpectrogramGridHoldsTheValuesWritten) {
    const auto path = TempPath("assistant-spectrogram.mzq");
    WriteIndexedArchive(path, {FullTest(0, L"A")});
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(path)));
    CVisDataGrid grid;
    assistant.LadeFilterSetzen(Ids(-1, -1, Key(3, 3500, 2, 2, 154, 7)), 0);
    ASSERT_EQ(assistant.SpektrogrammLaden(grid), 1u);
    // One column per curve, one row per line.
    ASSERT_EQ(grid.XLen(), 3u);
    ASSERT_EQ(grid.YLen(), 4u);
    const float written[3][4] = {{0, 1, 2, 255}, {0, 5, 6, 255}, {0, 9, 10, 255}};
    for (unsigned curve = 0; curve < 3; ++curve)
        for (unsigned line = 0; line < 4; ++line)
            EXPECT_EQ(grid.Vector(line)[curve], written[curve][line]) << curve << " " << line;

    // No spectrogram among the keys the filter takes: 0 and the grid as it was.
    assistant.LadeFilterSetzen(Ids(-1, -1, kSpectrumKey), 0);
    EXPECT_EQ(assistant.SpektrogrammLaden(grid), 0u);
    EXPECT_EQ(grid.XLen(), 3u);
    EXPECT_EQ(grid.Vector(1)[2], 9.0f);
    Assistent empty;
    EXPECT_EQ(empty.SpektrogrammLaden(grid), 0u);
}

TEST(ArchivIndexAssistent, ForgettingMeasurementsAndArchives) {
    const auto first = TempPath("assistant-forget-1.mzq");
    const auto second = TempPath("assistant-forget-2.mzq");
    WriteIndexedArchive(first, {FullTest(0, L"A"), FullTest(10, L"B")});
    // The second archive holds one spectrum under mode 5, so its key is shared with nothing in the
    // first archive.
    IndexedTest other = FullTest(20, L"C");
    other.spectra[0].names = SpectrumNames(L"Coast");
    other.tracks.clear();
    other.spectrograms.clear();
    WriteIndexedArchive(second, {other});
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(first)));
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(second)));
    const auto index = assistant.ArchivIndex();

    // An unknown number changes nothing.
    assistant.MessungVergessen(17);
    EXPECT_EQ(assistant.ArchivIndex().size(), index.size());
    EXPECT_EQ(assistant.AnzahlMessungen(), 3u);
    // Removes test B. Its entries go with it, so the spectrum key falls from two measurements to
    // one.
    assistant.MessungVergessen(1);
    EXPECT_EQ(assistant.AnzahlMessungen(), 2u);
    EXPECT_EQ(EntriesPerMeasurement(assistant).count(1), 0u);
    EXPECT_EQ(assistant.HatDaten(kSpectrumKey), 1u);

    // The first archive goes with its measurements; the key set stays until it is rebuilt.
    const CClavis coast = Key(5, 2100, 1, 2, 152, 7);
    assistant.ArchivVergessen(0);
    EXPECT_EQ(assistant.ArchivId(PathText(first)), -1);
    EXPECT_EQ(assistant.AnzahlMessungen(), 1u);
    EXPECT_EQ(assistant.HatDaten(kSpectrumKey), 0u);
    EXPECT_EQ(assistant.HatDaten(coast), 1u);
    // Mode 3 has no entry left in the index, but the set still lists it next to 5. Callers that
    // need the exact set must refresh it first.
    EXPECT_EQ(assistant.ClavisSet().ElementSet(0), (std::set<int>{3, 5}));
    assistant.RefreshClavisSet();
    EXPECT_EQ(assistant.ClavisSet().ElementSet(0), (std::set<int>{5}));
    EXPECT_EQ(assistant.ClavisSet().ElementSet(1), (std::set<int>{2100}));
    EXPECT_TRUE(assistant.ClavisSet().contains(coast));
    EXPECT_EQ(assistant.ClavisSet().TypeSet(), (std::set<int>{1}));

    // Numbers and archive ids go on, until everything is forgotten.
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(first)));
    // The ids 0 and 1 were used before, so the archive returns as 2, although 0 is free again.
    EXPECT_EQ(assistant.ArchivId(PathText(first)), 2);
    // Test C of the second archive kept number 2; the two tests read again got 3 and 4.
    EXPECT_EQ(assistant.MessungenVerzeichnis().begin()->first, 2);
    EXPECT_EQ(assistant.MessungenVerzeichnis().rbegin()->first, 4);
    assistant.AlleMessungenVergessen();
    EXPECT_TRUE(assistant.ArchivIndex().empty());
    EXPECT_EQ(assistant.AnzahlMessungen(), 0u);
    EXPECT_TRUE(assistant.ClavisSet().TypeSet().empty());
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(second)));
    // Forgetting everything also sets both counters back, so ids and numbers start from 0 again.
    EXPECT_EQ(assistant.ArchivId(PathText(second)), 0);
    EXPECT_EQ(assistant.MessungenVerzeichnis().begin()->first, 0);
}

TEST(ArchivIndexAssistent, OneMeasurementByItsPosition) {
    const auto path = TempPath("assistant-one.mzq");
    WriteIndexedArchive(path, {FullTest(0, L"A"), FullTest(10, L"B")});
    Assistent probe;
    ASSERT_TRUE(probe.ArchivIndizieren(PathText(path)));
    // A first assistant indexes the whole archive just to learn where test B starts in the file.
    const uint64_t second = probe.MessungenVerzeichnis().at(1)->m_startInFile;

    Assistent assistant;
    // Reads the one test that starts at this position. It is the first of this assistant, so it
    // gets number 0 although it is the second in the file.
    EXPECT_TRUE(assistant.MessungIndizieren(PathText(path), second));
    ASSERT_EQ(assistant.AnzahlMessungen(), 1u);
    EXPECT_EQ(std::wstring(assistant.MessungenVerzeichnis().at(0)->m_serial), L"B");
    EXPECT_EQ(assistant.ArchivIndex().size(), 3u);
    // The archive keeps its id; a position that starts no test indexes nothing.
    EXPECT_FALSE(assistant.MessungIndizieren(PathText(path), second + 1));
    EXPECT_EQ(assistant.ArchivId(PathText(path)), 0);
    EXPECT_EQ(assistant.AnzahlMessungen(), 1u);
    EXPECT_FALSE(assistant.MessungIndizieren(PathText(TempPath("assistant-missing.mzq")), 0));
}

TEST(ArchivIndexAssistent, BadArchivesIndexNothing) {
    seatest::ReportRecorder reports;
    Assistent assistant;
    const auto garbage = TempPath("assistant-garbage.mzq");
    WriteBytes(garbage, {'n', 'o', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'});
    EXPECT_FALSE(assistant.ArchivIndizieren(PathText(TempPath("assistant-missing.mzq"))));
    // A missing file fails silently, while a file that exists without measurements is reported.
    EXPECT_TRUE(reports.Reports().empty());
    EXPECT_FALSE(assistant.ArchivIndizieren(PathText(garbage)));
    EXPECT_EQ(reports.Containing(L"does not contain valid measurements.\n").size(), 1u);
    // An archive that yields nothing does not keep an id.
    EXPECT_EQ(assistant.ArchivId(PathText(garbage)), -1);

    // A test cut off in the middle: the tests before it stay.
    const auto damaged = TempPath("assistant-damaged.mzq");
    WriteIndexedArchive(damaged, {FullTest(0, L"A"), FullTest(10, L"B"), FullTest(20, L"C")});
    Assistent probe;
    ASSERT_TRUE(probe.ArchivIndizieren(PathText(damaged)));
    std::vector<uint8_t> bytes = ReadBytes(damaged);
    // The start of the third test, taken from the intact archive, decides where to cut.
    const uint64_t third = probe.MessungenVerzeichnis().at(2)->m_startInFile;
    // Keeps half of what follows that start. With a start at 200 and 300 bytes in all, 250 would
    // remain, so the third test begins but does not end.
    bytes.resize(size_t(third + (bytes.size() - third) / 2));
    WriteBytes(damaged, bytes);
    EXPECT_TRUE(assistant.ArchivIndizieren(PathText(damaged)));
    EXPECT_EQ(assistant.AnzahlMessungen(), 2u);
    // Two whole tests of three entries each; the broken third one leaves no entries behind.
    EXPECT_EQ(assistant.ArchivIndex().size(), 6u);
}

TEST(ArchivIndexAssistent, UnknownTypeAndBenchAskedOfTheUser) {
    const auto path = TempPath("assistant-type.mzq");
    IndexedTest unknown = FullTest(0, L"B");
    unknown.type = L"GBX-9";
    unknown.bench = L"Bench 9";
    WriteIndexedArchive(path, {FullTest(0, L"A"), unknown});
    {
        // Declined (and without the window library): the measurement counts, without entries.
        Assistent assistant;
        ASSERT_TRUE(assistant.ArchivIndizieren(PathText(path)));
        EXPECT_EQ(assistant.AnzahlMessungen(), 2u);
        EXPECT_EQ(EntriesPerMeasurement(assistant).count(1), 0u);
        ScriptedAssignDialogs dialogs;
        Assistent asked;
        ASSERT_TRUE(asked.ArchivIndizieren(PathText(path)));
        // The unscripted dialog declines, and the question is put once for the one test with
        // unknown names.
        EXPECT_EQ(dialogs.typeBenchCalls, 1);
        EXPECT_EQ(asked.ArchivIndex().size(), 3u);
    }
    // Answered: a first OK that leaves the bench open is asked again; the names are kept.
    ScriptedAssignDialogs dialogs;
    // Records the ids that each dialog call was opened with, to show what is carried over from one
    // call to the next.
    std::vector<std::pair<int, int>> offered;
    dialogs.typeBench = [&](CArchivIdNameService&, cairnel::TypBankZuordnung& choice) {
        offered.emplace_back(choice.typeId, choice.benchId);
        EXPECT_EQ(std::wstring(choice.typeName), L"GBX-9");
        EXPECT_EQ(std::wstring(choice.benchName), L"Bench 9");
        choice.typeId = 2;
        // The first answer leaves the bench open, the second fills it. An answer with -1 in it is
        // not accepted as complete.
        choice.benchId = offered.size() == 1 ? -1 : 1;
        return IDOK;
    };
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(path)));
    // The second call opens with type 2 from the first answer, so the user has to supply just the
    // missing bench.
    EXPECT_EQ(offered, (std::vector<std::pair<int, int>>{{-1, -1}, {2, -1}}));
    EXPECT_EQ(assistant.HatDaten(Ids(2, 1, kSpectrumKey)), 1u);
    EXPECT_EQ(assistant.IdNameService().GetId(6, L"GBX-9"), 2);
    EXPECT_EQ(assistant.IdNameService().GetId(7, L"Bench 9"), 1);
}

TEST(ArchivIndexAssistent, UnknownKeysAssignedSkippedOrCancelled) {
    const auto path = TempPath("assistant-keys.mzq");
    // Three curves with known names plus two spectra at unknown locations, five per test.
    auto unknownTest = [](std::wstring const& serial) {
        IndexedTest test = FullTest(0, serial);
        test.spectra.push_back({SpectrumNames(L"Drive", L"Gear X"), {7, 8, 9}, false});
        test.spectra.push_back({SpectrumNames(L"Drive", L"Gear Y"), {7, 8, 9}, false});
        return test;
    };
    WriteIndexedArchive(path, {unknownTest(L"A"), unknownTest(L"B")});
    struct Case {
        char const* name;
        std::function<int(CClavisZuordnung&)> answer;
        unsigned measurements;
        size_t entries;
        // Entries expected under location 3, the one the first case assigns to both unknown
        // locations.
        unsigned gearX;
        int asked;
    };
    // Two tests of five curves give 10 entries when all are taken and 6 when the unknown ones are
    // left out. A plain skip is not remembered, so it asks for both locations in both tests, 4
    // times; skipping all asks once per test.
    const Case cases[] = {
        // Assigned to location 3: both locations (X once, then known) under "Gear 2".
        {"assign",
         [](CClavisZuordnung& a) {
             // Changes the location alone; the other parts were already resolved from their names
             // when the dialog opened.
             a.Clavis().Location(3);
             return IDOK;
         },
         2, 10, 4, 2},
        {"skip", [](CClavisZuordnung& a) { return a.m_ignorieren = true, IDCANCEL; }, 2, 6, 0, 4},
        // Gear Y, the next spectrum, is not asked; tracks and spectrograms are.
        {"skip all", [](CClavisZuordnung& a) { return a.m_alleIgnorieren = true, IDCANCEL; }, 2, 6, 0, 2},
        // The first test is cut short after its first spectrum and keeps it; the second is not read.
        {"cancel", [](CClavisZuordnung& a) { return a.m_abbrechen = true, IDCANCEL; }, 1, 1, 0, 1},
        // Closed without a choice: the key as the dialog opened it is taken, here with the location
        // of the last assignment ("Gear 1"), and the names are known from then on.
        {"closed", [](CClavisZuordnung&) { return IDCANCEL; }, 2, 10, 0, 2},
    };
    for (Case const& c : cases) {
        ScriptedAssignDialogs dialogs;
        dialogs.key = c.answer;
        Assistent assistant;
        // Even the cancelled run succeeds, because a measurement has been indexed by then.
        EXPECT_TRUE(assistant.ArchivIndizieren(PathText(path))) << c.name;
        EXPECT_EQ(assistant.AnzahlMessungen(), c.measurements) << c.name;
        EXPECT_EQ(assistant.ArchivIndex().size(), c.entries) << c.name;
        EXPECT_EQ(assistant.HatDaten(Key(3, 2100, 1, 3, 152, 7)), c.gearX) << c.name;
        EXPECT_EQ(dialogs.keyCalls, c.asked) << c.name;
        // Whatever stays in the index belongs to a registered measurement and is forgotten with it.
        for (auto const& [key, entry] : assistant.ArchivIndex())
            EXPECT_EQ(assistant.MessungenVerzeichnis().count(entry.measurement), 1u) << c.name;
        assistant.ArchivVergessen(0);
        EXPECT_TRUE(assistant.ArchivIndex().empty()) << c.name;
    }
}

TEST(ArchivIndexAssistent, OlderArchivesNameTheirCurvesByFiveNameKeys) {
    const auto path = TempPath("assistant-quarn.mzq");
    IndexedTest older;
    // Leaves out the software entry, which makes the index treat the names as an older archive's
    // and look them up as a whole.
    older.software = false;
    older.spectra.push_back({{L"Drive", L"Spectrum", L"Ch1", L"S1@P2", L"Max", L"Mic"}, {1, 2}, false});
    WriteIndexedArchive(path, {older, older});
    ScriptedAssignDialogs dialogs;
    // First closed without a key, then assigned completely.
    dialogs.key = [&dialogs](CClavisZuordnung& a) {
        EXPECT_TRUE(a.IstQuarn());
        // The counter already includes the current call, so the first one sees 1. It leaves the
        // key incomplete, and the same names are asked again for the second test.
        if (dialogs.keyCalls == 1)
            return IDCANCEL;
        for (unsigned i = 0; auto part : {3, 2100, 1, 2, 152, 7})
            a.Clavis()[i++] = part;
        return IDOK;
    };
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(path)));
    EXPECT_EQ(dialogs.keyCalls, 2);
    // The incomplete key was not kept: the complete one answers the names from then on.
    EXPECT_EQ(assistant.HatDaten(kSpectrumKey), 1u);
    CClavis known;
    CStringClavis names;
    names.Assign(L"Drive", L"Spectrum", L"Ch1", L"S1@P2", L"Max", L"Mic");
    // The names now resolve from the service without a dialog.
    EXPECT_TRUE(assistant.IdNameService().GetQuarnClavis(known, names));
    EXPECT_EQ(known, kSpectrumKey);
    EXPECT_EQ(assistant.IdNameService().QuarnKeys().size(), 1u);
}

TEST(ArchivIndexAssistent, ProgressWindowsOfLongWorkAndTheirCancel) {
    const auto small = TempPath("assistant-small.mzq");
    const auto large = TempPath("assistant-large.mzq");
    std::vector<IndexedTest> tests(12, FullTest(0, L"A"));
    WriteIndexedArchive(large, tests);
    // Nine tests stay below the size from which indexing shows a progress window; the twelve of
    // the large archive are above it.
    WriteIndexedArchive(small, {tests.begin(), tests.begin() + 9});
    RecordedProgress progress;
    Assistent assistant;
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(small)));
    EXPECT_TRUE(progress.windows.empty());
    progress.cancelAfter = 4;
    // A cancelled run still returns true, since four measurements were indexed before it stopped.
    ASSERT_TRUE(assistant.ArchivIndizieren(PathText(large)));
    ASSERT_EQ(progress.windows.size(), 1u);
    EXPECT_TRUE(progress.windows[0].cancellable);
    EXPECT_EQ(progress.windows[0].caption, L"assistant-large.mzq: Building archive index...");
    // The window counts measurements here, whereas the one for loading counts index entries.
    EXPECT_EQ(progress.windows[0].range, 12);
    EXPECT_TRUE(progress.windows[0].shown && progress.windows[0].hidden);
    // Cancelled after four measurements: those stay.
    EXPECT_EQ(assistant.AnzahlMessungen(), 9u + 4u);

    // Loading shows its window from 100 entries on: 13 measurements of 3 entries are not enough.
    CVisDataPolygonCollection polygons, limitPolygons;
    CVisDataVectorCollection vectors, limitVectors;
    assistant.LadeFilterSetzen(QIdx8(), 0);
    progress.windows.clear();
    // Turns the cancelling off again, so that the next load runs to its end.
    progress.cancelAfter = -1;
    // 13 measurements with a spectrum and a track each make 26 curves. Their spectrograms are
    // among the 39 entries but are not loaded.
    EXPECT_EQ(assistant.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors), 26u);
    EXPECT_TRUE(progress.windows.empty());
    for (int i = 0; i < 3; ++i) {
        const auto more = TempPath("assistant-large-" + std::to_string(i) + ".mzq");
        WriteIndexedArchive(more, tests);
        ASSERT_TRUE(assistant.ArchivIndizieren(PathText(more)));
    }
    // Three more archives of twelve make 49 measurements, and 49 times 3 entries is 147, enough
    // for the window.
    ASSERT_EQ(assistant.ArchivIndex().size(), 147u);
    // Cancelled after 50 entries: the 49 tracks come first in key order, then one spectrum.
    progress.windows.clear();
    progress.cancelAfter = 50;
    // The keys agree in the mode and are then ordered by instrument: tracks with 2001, spectra
    // with 2100, spectrograms with 3500. Up to the cancel every entry is a curve, so 50 entries
    // are 50 loaded curves.
    EXPECT_EQ(assistant.MesskurvenLaden(polygons, limitPolygons, vectors, limitVectors), 50u);
    ASSERT_EQ(progress.windows.size(), 1u);
    EXPECT_TRUE(progress.windows[0].cancellable);
    EXPECT_EQ(progress.windows[0].caption, L"Reading data...");
    EXPECT_EQ(progress.windows[0].range, 147);
    EXPECT_TRUE(progress.windows[0].shown && progress.windows[0].hidden);
    // One step per entry, and none after the cancel.
    EXPECT_EQ(progress.windows[0].steps, 50);
}
