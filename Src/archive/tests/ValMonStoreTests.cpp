/*
 * Puts the track, spectrum, spectrogram and single-value stores of an archive through writing and
 * reading and compares the outcome with the values put in. Files are also judged from outside:
 * RunTool's check command describes a written file line by line, and its fixtures command writes
 * archives that the stores must read. Damaged or old input is made by patching bytes, building
 * chunks in memory or cutting files short. A ReportRecorder catches messages and must exist before
 * the read that produces them. ReadChunk returns 1 for a whole read, and the tests build on that
 * value.
 */
#include "CairnelTestSupport.h"

#include "archive/EzakeweStore.h"
#include "archive/GtrChunkInfo.h"
#include "archive/InfoChunks.h"
#include "archive/ValMonStore.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "SeaTestSupport.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>

using namespace cairnel_test;

namespace {

// Compares whole lines, so vmc.flags=7 is not found in vmc.flags=71.
bool ValMonTestHasLine(std::string const& output, std::string const& line) {
    std::istringstream lines(output);
    for (std::string each; std::getline(lines, each);)
        if (each == line)
            return true;
    return false;
}

// The file object closes when the function returns, so the caller can open, patch or check the
// path at once.
std::filesystem::path ValMonTestWrite(ArchiveTree& tree, char const* name) {
    const auto path = TempPath(name);
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    WriteTree(tree, file);
    return path;
}

// The independent writer's fixtures in a folder of their own; an empty path when it failed.
std::filesystem::path ValMonTestFixtures(char const* name) {
    const auto folder = TempPath(name);
    std::filesystem::create_directories(folder);
    int exitCode = -1;
    RunTool("fixtures '" + folder.string() + "'", &exitCode);
    return exitCode == 0 ? folder : std::filesystem::path();
}

// A ramp whose value at index i is scale * i: 100 points at 0.5 run from 0 to 49.5, with 0 and 99
// passed as index limits. n must be at least 1, or the upper limit becomes -1.
CSigCurveExt ValMonTestCurve(unsigned n, float scale) {
    CSigCurveExt curve(n);
    for (unsigned i = 0; i < n; ++i)
        curve.FData()[i] = scale * float(i);
    curve.SetVIMinMax(0, int(n) - 1);
    return curve;
}

}  // namespace

// One track holds pairs, the other a curve with its limit curve. The tool's lines check the bytes
// themselves; reading back alone would miss an error made alike by writer and reader.
TEST(ValMonStore, TrackOfPairsAndTrackOfCurvesRoundTrip) {
    ArchiveTree written;
    CSigPairs pairs;
    for (unsigned i = 0; i < 5; ++i)
        pairs.NeuesPaar(float(1000 + 500 * i), float(i));
    CGtrVMCStore* byPairs = written.tracks->LiefereVmcZu(L"Run-up", L"Ch1", L"Loc");
    byPairs->FillDataContent(&pairs, nullptr, nullptr, nullptr);
    // The content mask has 4 for the pairs, while the two curves below give 3, that is bits 1 and
    // 2 together.
    EXPECT_EQ(byPairs->ContentMask(), 4u);
    EXPECT_EQ(byPairs->LoadedMask(), 1u);
    // The other 22 orders are zero. In the numbers the last element, index 23, is set, so an array
    // stored too short would show.
    const float orders[24] = {1.5f, 2.0f};
    int numbers[24] = {};
    numbers[23] = 9;
    byPairs->OrdnungenEingeben(3, 4, orders, numbers);

    const CSigCurveExt curve = ValMonTestCurve(100, 0.5f);
    const CSigCurveExt limit = ValMonTestCurve(100, 1.0f);
    CGtrVMCStore* byCurves = written.tracks->LiefereVmcZu(L"Run-up", L"Ch2", L"Loc", L"Pegel", L"RMS", L"");
    byCurves->FillDataContent(nullptr, nullptr, &curve, &limit);
    EXPECT_EQ(byCurves->ContentMask(), 3u);
    // The limits are set on the store's own curve, after filling. The range 10 to 20 is not that
    // of the data, 0 to 49.5, so finding it after the read means it came from the file and was not
    // worked out from the values.
    byCurves->Kurve()->SetXMinMax(0.0f, 99.0f);
    byCurves->Kurve()->SetVMinMax(10.0f, 20.0f);
    byCurves->Kurve()->Date(42.0f);
    const auto path = ValMonTestWrite(written, "tracks.mzq");
    EXPECT_EQ(byPairs->TrackFlagsOf(), 7u);

    int exitCode = -1;
    const std::string output = RunTool("check '" + path.string() + "'", &exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    // The orders line agrees with the first and last element of each array: 1.5 and 0 from orders,
    // 0 and 9 from numbers, then the 3 and 4 passed with them.
    for (char const* line :
         {"chunk=GtVS@114989", "curves.version=0", "chunk=GtVC@385", "vmc.version=2", "vmc.flags=7", "vmc.content=4",
          "vmc.flags=0", "vmc.content=3", "vmc.orders=1.5,0|0,9|3,4", "directory.1=Run-up|Ch2|Loc|||"})
        EXPECT_TRUE(ValMonTestHasLine(output, line)) << line << "\n" << output;

    ArchiveTree read;
    CFile file(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(read.main->ReadChunk(file), 1);
    ASSERT_EQ(read.tracks->KurvenAnzahl(), 2);
    CGtrVMCStore* first = read.tracks->FindeVmc(L"Run-up", L"Ch1", L"Loc");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ContentMask(), 4u);
    EXPECT_EQ(first->DieDaten()->NPaare(), 5u);
    EXPECT_EQ(first->Order(0), 1.5f);
    EXPECT_EQ(first->OrderNumber(23), 9);
    EXPECT_EQ(first->SecondValue(), 4);
    CGtrVMCStore* second = read.tracks->FindeVmc(L"Run-up", L"Ch2", L"Loc", L"Pegel", L"RMS");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ContentMask(), 3u);
    EXPECT_EQ(second->Kurve()->VMin(), 10.0f);
    EXPECT_EQ(second->Kurve()->VMax(), 20.0f);
    EXPECT_EQ(second->Kurve()->Date(), 42.0f);
    EXPECT_NE(second->TrackInfo(), nullptr);
    EXPECT_FALSE(second->HatTriggerInfo());
}

TEST(ValMonStore, TheSpectrogramTextInEachLanguage) {
    struct Case {
        LANGID language;
        wchar_t const* text;
    };
    const Case cases[] = {{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Spectra"},
                          {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Spektren"}};
    // The resource language outlives a tree, so it is put back at the end for tests that run
    // later. An ASSERT in the loop could return early and skip that.
    const LANGID before = platform::GetResourceLanguage();
    for (Case const& c : cases) {
        platform::SetResourceLanguage(c.language);
        ArchiveTree tree;
        EXPECT_EQ(tree.tracks->VmsName(), c.text) << c.language;
    }
    platform::SetResourceLanguage(before);
}

TEST(ValMonStore, SpectrogramArraysWithLimitsAndSkipped) {
    ArchiveTree written;
    CSigCurveArray curves(2);
    CSigCurveArray limits(1);
    curves.AlleKurvenAusstatten(64);
    limits.AlleKurvenAusstatten(64);
    for (unsigned j = 0; j < 64; ++j) {
        curves.WertSetzen(0, j, float(j));
        curves.WertSetzen(1, j, float(2 * j));
        limits.WertSetzen(0, j, 100.0f);
    }
    CGtrVMSStore* spectrogram = written.tracks->LiefereVmsZu(L"Run-up", L"Ch1", L"", L"", L"", L"");
    spectrogram->FillDataContent(&curves, &limits);
    const auto path = ValMonTestWrite(written, "spectrograms.mzq");

    const std::string output = RunTool("check '" + path.string() + "'");
    for (char const* line : {"curves.version=1", "spectrograms.count=1", "spectrogram.0=Run-up|Ch1", "chunk=GtVs@401",
                             "vms.flags=82", "vms.names=Run-up|Ch1||||", "vms.hasdata=1"})
        EXPECT_TRUE(ValMonTestHasLine(output, line)) << line << "\n" << output;

    ArchiveTree read;
    {
        CFile file(CString(path.c_str()), CFile::modeRead);
        ASSERT_EQ(read.main->ReadChunk(file), 1);
    }
    ASSERT_EQ(read.tracks->SpektrogrammAnzahl(), 1);
    POSITION pos = read.tracks->StartVMSs();
    CGtrVMSStore* back = read.tracks->NaechstesVMS(pos);
    EXPECT_TRUE(back->DatenErhalten());
    EXPECT_EQ(back->Kurven()->ALen(), 2u);
    EXPECT_EQ(back->Grenzen()->ALen(), 1u);
    CGtrDataChunkInfo info;
    back->ChunkInfoSetzen(&info);
    EXPECT_EQ(info.m_kind, 3);
    EXPECT_EQ(info.m_location, L"Spectrogram");
    EXPECT_EQ(read.tracks->FindeVms(&info), back);

    ArchiveTree skipping;
    // Has to precede ReadChunk, since it decides what that read keeps. The spectrogram is still
    // counted and listed, but it reports no data.
    skipping.tracks->SpektrenAuslesen(0);
    CFile file(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(skipping.main->ReadChunk(file), 1);
    ASSERT_EQ(skipping.tracks->SpektrogrammAnzahl(), 1);
    pos = skipping.tracks->StartVMSs();
    EXPECT_FALSE(skipping.tracks->NaechstesVMS(pos)->DatenErhalten());
}

// Arrays of the format before the array record had its magic word are left out with a message; the
// warning about them comes once until a spectrogram reads again, and the test still reads.
TEST(ValMonStore, SpectrogramArraysOfTheOldFormatAreLeftOut) {
    // Two spectrograms are written in the current format and then aged in place by overwriting the
    // first word of their array records; the rest of the file stays as it was.
    ArchiveTree written;
    CSigCurveArray curves(2);
    curves.AlleKurvenAusstatten(16);
    for (unsigned j = 0; j < 16; ++j)
        curves.WertSetzen(1, j, float(j));
    for (wchar_t const* channel : {L"Ch1", L"Ch2"})
        written.tracks->LiefereVmsZu(L"Run-up", channel, L"", L"", L"", L"")->FillDataContent(&curves, nullptr);
    const auto path = ValMonTestWrite(written, "old-spectrograms.mzq");
    auto readBack = [&path](ArchiveTree& tree) {
        CFile file(CString(path.c_str()), CFile::modeRead);
        return tree.main->ReadChunk(file);
    };
    {
        ArchiveTree current;
        ASSERT_EQ(readBack(current), 1);
    }
    // Header, marker, flags, six names and the data word stand before the array record.
    constexpr size_t kArrayAt = 16 + 4 + 4 + 6 * 40 + 4;
    std::vector<uint8_t> bytes = ReadBytes(path);
    int patched = 0;
    // The marker stands 12 bytes into a chunk, so the search starts there and at - 12 is the start
    // of the chunk; the array record follows 268 bytes after that. The bounds are written as sums
    // because size() - 4 would wrap round for a file shorter than 4 bytes.
    for (size_t at = 12; at + 4 <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, "GtVs", 4) == 0 && at - 12 + kArrayAt + 4 <= bytes.size()) {
            uint8_t* array = bytes.data() + at - 12 + kArrayAt;
            // Makes sure the offset still hits the magic word before anything is overwritten. A
            // change to the fields ahead of the array fails here and not in some later
            // expectation.
            ASSERT_EQ(platform::le::GetU32(array), CSigCurveArray::kMagic);
            platform::le::PutU32(array, 7);
            ++patched;
        }
    ASSERT_EQ(patched, 2);
    WriteBytes(path, bytes);

    seatest::ReportRecorder reports;
    ArchiveTree old;
    // Still 1: an array that is too old costs its spectrogram the curves, not the archive its
    // read.
    ASSERT_EQ(readBack(old), 1);
    ASSERT_EQ(old.tracks->SpektrogrammAnzahl(), 2);
    POSITION pos = old.tracks->StartVMSs();
    while (pos != nullptr) {
        CGtrVMSStore* spectrogram = old.tracks->NaechstesVMS(pos);
        // Unlike a spectrogram skipped with SpektrenAuslesen(0), one with an old array says its
        // data was received, yet has zero curves. DatenErhalten alone does not tell whether there
        // is anything to draw.
        EXPECT_TRUE(spectrogram->DatenErhalten());
        EXPECT_EQ(spectrogram->Kurven()->ALen(), 0u);
    }
    for (wchar_t const* channel : {L"Ch1", L"Ch2"}) {
        CString line;
        line.Format(L"The spectrogram 'Run-up %s' was not read because the data format is too old.", channel);
        EXPECT_EQ(reports.Containing(line.GetString()).size(), 1u) << channel;
    }
    EXPECT_EQ(reports.Containing(L"Some spectrograms were not read").size(), 1u);
}

TEST(ValMonStore, NdChunksAreSkippedWithOneWarning) {
    seatest::ReportRecorder reports;
    auto parent = std::make_unique<CStoreModule>("PARE");
    parent->Create(L"Parent", nullptr);
    for (int i = 0; i < 2; ++i) {
        auto* nd = new CSigNDChunkStore;
        nd->SetTopModule(parent.get());
        nd->SetParent(parent.get());
        nd->Create(L"NDData", parent.get());
        parent->AddModule(nd);
    }
    const uint32_t magic = uint32_t(CStoreModule::TextToMagic("NDData"));
    // 64 bytes: a parent header of 16 and two subchunks of 24, each a header of 16 and 8 bytes of
    // content. The content keeps the filler 0xAB, so the read must get past it without making
    // sense of it.
    std::vector<uint8_t> bytes(16 + 2 * 24, 0xAB);
    // A header takes 16 bytes: the size including the header, a second word, the magic made from
    // the module's name, and the four-character type. Name and type are those of the modules
    // created above.
    platform::le::PutU32(bytes.data(), uint32_t(bytes.size()));
    platform::le::PutU32(bytes.data() + 4, 16);
    platform::le::PutU32(bytes.data() + 8, uint32_t(CStoreModule::TextToMagic("Parent")));
    std::memcpy(bytes.data() + 12, "PARE", 4);
    for (int i = 0; i < 2; ++i) {
        uint8_t* header = bytes.data() + 16 + 24 * i;
        platform::le::PutU32(header, 24);
        platform::le::PutU32(header + 4, 0);
        platform::le::PutU32(header + 8, magic);
        std::memcpy(header + 12, "SNDC", 4);
    }
    const auto path = TempPath("nd.bin");
    WriteBytes(path, bytes);
    CFile file(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(parent->ReadChunk(file), 1);
    EXPECT_EQ(reports.Containing(L"ND data not supported").size(), 2u);
    EXPECT_EQ(reports.Containing(L"n-dimensional data").size(), 1u);
    const auto out = TempPath("nd-written.bin");
    CFile written(CString(out.c_str()), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(static_cast<CStoreModule*>(parent->SubModules().GetHead())->WriteChunk(written, 1), 0);
}

TEST(ValMonStore, ReadsCurvesTheIndependentWriterWrites) {
    const auto folder = ValMonTestFixtures("curve-fixtures");
    ASSERT_FALSE(folder.empty());
    ArchiveTree tree;
    tree.main->ExceptionsWerfen(true);
    CFile file(CString((folder / "curves.mzq").c_str()), CFile::modeRead);
    ASSERT_EQ(tree.main->ReadChunk(file), 1);

    ASSERT_EQ(tree.spectra->KurvenAnzahl(), 2);
    POSITION pos = tree.spectra->StartMCCs();
    CGtrMCCStore* first = tree.spectra->NaechstesMCC(pos);
    // The wstring makes the comparison go by text; EXPECT_EQ on two character pointers would
    // compare addresses.
    EXPECT_EQ(std::wstring(first->Chan()), L"Kanal-lang-12b");
    EXPECT_EQ(std::wstring(first->Sensor()), L"Mic");
    EXPECT_EQ(first->ContentMask(), 0u);
    EXPECT_EQ(first->CurveFileVersion(), 2u);
    EXPECT_EQ(first->ChanRatio(), 0.5f);
    EXPECT_TRUE(first->ChanIsSync());
    EXPECT_EQ(first->ChanNumRaeder(), 1u);
    EXPECT_EQ(first->ChanRadName(0), L"Rad");
    EXPECT_EQ(first->ChanRadH1(0), 17.0f);
    // Named by the directory alone: "Track" becomes the entry's number, no parameter "Max".
    CGtrMCCStore* second = tree.spectra->NaechstesMCC(pos);
    EXPECT_EQ(std::wstring(second->Location()), L"1");
    EXPECT_EQ(std::wstring(second->Parameter()), L"Max");
    EXPECT_FALSE(second->DatenErhalten());

    ASSERT_EQ(tree.tracks->KurvenAnzahl(), 1);
    CGtrVMCStore* track = tree.tracks->FindeVmc(L"Run", L"Ch1", L"Loc", L"Pegel", L"RMS");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->Order(0), 1.5f);
    EXPECT_EQ(track->OrderNumber(23), 9);
    EXPECT_TRUE(track->HatTrackInfo());
    EXPECT_TRUE(track->HatTriggerInfo());
    EXPECT_EQ(track->TInfoOrderDef(), L"H1-O0.5;H1+O0.5");
    EXPECT_TRUE(track->TInfoAlsIntervalle());
    EXPECT_EQ(track->TInfoOrdnungsWerteIK(), L" 2.00; ");
    EXPECT_EQ(track->TInfoBaseOderAbsolute(), 2.5f);
    EXPECT_EQ(track->TInfoRefRotor(), L"Motor");
    EXPECT_EQ(track->TInfoTriggerStart(), 5.0f);
    EXPECT_EQ(track->TInfoBaseOrderValue(), 2.0f);
}

TEST(ValMonStore, AnOldTrackKeepsItsEmptyParameterThroughReadAndRewrite) {
    // A track of version 0 has labels for mode, channel and location only: its own read leaves
    // instrument, parameter and sensor empty, though the directory gave the parameter "Max".
    const auto folder = ValMonTestFixtures("old-track-fixtures");
    ASSERT_FALSE(folder.empty());
    int exitCode = -1;
    const auto old = folder / "track-v0.mzq";
    ArchiveTree read;
    read.main->ExceptionsWerfen(true);
    {
        CFile file(CString(old.c_str()), CFile::modeRead);
        ASSERT_EQ(read.main->ReadChunk(file), 1);
    }
    ASSERT_EQ(read.tracks->KurvenAnzahl(), 1);
    CGtrVMCStore* track = read.tracks->FindeVmc(L"Hochlauf", L"Kanal 2", L"Getriebe");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->Version(), 0u);
    EXPECT_EQ(std::wstring(track->Parameter()), L"");
    EXPECT_EQ(std::wstring(track->Instrument()), L"");
    EXPECT_EQ(std::wstring(track->Sensor()), L"");
    EXPECT_EQ(track->ContentMask(), uint32_t(CCurveStore::BitPairs));
    const std::pair<float, float> pairs[] = {{1000.0f, 0.5f}, {1500.0f, 1.25f}, {2000.0f, 2.0f}, {3000.0f, 0.75f}};
    ASSERT_EQ(track->DieDaten()->NPaare(), 4u);
    // Exact comparison works here, since the expected values are sums of powers of two and are not
    // rounded in a float.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(track->DieDaten()->Point(i), pairs[i]) << i;
    EXPECT_EQ(track->Order(1), 4.5f);
    EXPECT_EQ(track->Order(23), 48.0f);
    EXPECT_EQ(track->OrderNumber(23), 0);
    EXPECT_EQ(track->SecondValue(), -1);
    // The description has to carry the empty parameter as well. Were "Max" from the directory to
    // survive in it, the lookup would ask for a label the track does not have.
    CGtrDataChunkInfo described;
    track->ChunkInfoSetzen(&described);
    EXPECT_EQ(std::wstring(described.m_parameter.GetString()), L"");
    EXPECT_EQ(read.tracks->FindeVmc(&described), track);

    // Written again (as version 2): the parameter's field holds zeros, and every other field is
    // what the independent model of the rewrite expects from the old track.
    const auto rewritten = ValMonTestWrite(read, "old-track-rewritten.mzq");
    const std::string compared =
        RunTool("track-rewrite '" + old.string() + "' '" + rewritten.string() + "'", &exitCode);
    EXPECT_EQ(exitCode, 0) << compared;
    EXPECT_EQ(compared, "track.0=same\n");
    const std::string output = RunTool("check '" + rewritten.string() + "'", &exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    for (char const* line :
         {"vmc.version=2", "vmc.labels=Hochlauf|Kanal 2|Getriebe|||", "vmc.flags=7", "vmc.content=4"})
        EXPECT_TRUE(ValMonTestHasLine(output, line)) << line << "\n" << output;
}

// Every archive the tests know, cut at every length: never read as a whole test, and only the
// framework's own exceptions.
TEST(ValMonStore, EveryFixtureCutAtEveryLengthFails) {
    const auto folder = ValMonTestFixtures("cut-fixtures");
    ASSERT_FALSE(folder.empty());
    ArchiveTree written;
    CSigCurveArray curves(1);
    curves.AlleKurvenAusstatten(32);
    written.tracks->LiefereVmsZu(L"Run", L"Ch1", L"", L"", L"", L"")->FillDataContent(&curves, nullptr);
    const CSigCurveExt spectrum = ValMonTestCurve(32, 1.0f);
    written.spectra->LiefereMccZu(L"Drive", L"Ch1", L"L", L"I", L"P", L"S")->FillDataContent(&spectrum, &spectrum);
    written.tracks->LiefereVmcZu(L"Run", L"Ch1", L"Loc")->FillDataContent(nullptr, nullptr, &spectrum, nullptr);
    // The returned path is dropped; the list below gets it again from TempPath, which must give
    // the same path for the same name.
    ValMonTestWrite(written, "all-kinds.mzq");
    // The codes a cut file may lead to. Another code thrown for short input makes the test fail
    // with that code in its message.
    const std::set<int> allowed = {CStorageException::UnexpectedEnd, CStorageException::FileError,
                                   CStorageException::ShortSubchunk, CStorageException::TypeMismatch};
    for (auto const& [path, name] :
         {std::pair{folder / "curves.mzq", "curves"}, std::pair{folder / "v1.mzq", "v1"},
          std::pair{folder / "v2_1252.mzq", "v2"}, std::pair{folder / "v3.mzq", "v3"},
          std::pair{folder / "track-v0.mzq", "old track"}, std::pair{TempPath("all-kinds.mzq"), "all kinds"}}) {
        const std::vector<uint8_t> whole = ReadBytes(path);
        const auto cutPath = TempPath("cut-any.mzq");
        // Stops one byte short, since the whole file would read as 1 and break the expectation.
        // Length 0 gives the empty file.
        for (size_t length = 0; length < whole.size(); ++length) {
            WriteBytes(cutPath, std::vector<uint8_t>(whole.begin(), whole.begin() + long(length)));
            for (bool exceptions : {false, true}) {
                // A fresh tree for each attempt, so nothing left by a half-finished read carries
                // over. Tree and file end with the iteration, so the cut file is closed before the
                // next length is written over it.
                ArchiveTree tree;
                tree.main->ExceptionsWerfen(exceptions);
                CFile file(CString(cutPath.c_str()), CFile::modeRead);
                try {
                    EXPECT_NE(tree.main->ReadChunk(file), 1) << name << " " << length;
                } catch (CStorageException const& error) {
                    // With exceptions off, a CStorageException is itself a failure: the read must
                    // then report by its return value.
                    EXPECT_TRUE(exceptions && allowed.count(error.m_code))
                        << name << " " << length << " code " << error.m_code;
                }
            }
        }
    }
}

// Entries are enough: none of the three is filled with data here, yet their modes are found, in
// spectra, tracks and spectrograms alike. The lookup minds case, so "drive" is unknown while
// "Drive" is not.
TEST(ValMonStore, MainChunkKnowsWhichModesHaveData) {
    ArchiveTree tree;
    EXPECT_FALSE(tree.main->HatDatenFuerMode(0, L"Drive"));
    tree.spectra->NeuesMcc(L"Drive", L"Ch1");
    tree.tracks->LiefereVmcZu(L"Run-up", L"Ch1", L"Loc");
    tree.tracks->LiefereVmsZu(L"Coast", L"Ch1", L"", L"", L"", L"");
    for (wchar_t const* mode : {L"Drive", L"Run-up", L"Coast"})
        EXPECT_TRUE(tree.main->HatDatenFuerMode(0, mode)) << mode;
    EXPECT_FALSE(tree.main->HatDatenFuerMode(0, L"drive"));
}

TEST(ValMonStore, MainChunkKnowsModesThatHoldOnlySingleValues) {
    ArchiveTree tree;
    // The single values sit one level deeper than the curves: found at any depth.
    CStoreModule* holder = AddPlainChunk(tree.main.get(), L"Holder", "Hold");
    auto* values = new CEzakeweStore;
    values->SetTopModule(tree.main.get());
    values->SetParent(holder);
    values->Create(L"EzakeweStore", holder);
    holder->AddModule(values);
    EXPECT_FALSE(tree.main->HatDatenFuerMode(7, L"Drive"));
    CEzakeweStore::CEintrag entry;
    // The entry is given a number and no name, so "Drive" plays no part in the hit: 7 is found and
    // 8 is not, both with the same name.
    entry.mode = 7;
    values->EintragEintragen(entry);
    EXPECT_TRUE(tree.main->HatDatenFuerMode(7, L"Drive"));
    EXPECT_FALSE(tree.main->HatDatenFuerMode(8, L"Drive"));
}
