/*
 * Runs measured curves through memory, file and back. The tests fill an archive tree, write it to
 * a temporary file, and then either inspect the bytes, have the external tool check them, or read
 * them into a second tree. Two bit masks carry much of the checking: the content mask tells which
 * curves an entry has, the loaded mask which of them are in memory. Switches such as lazy loading
 * act during ReadChunk and so are set before it.
 */
#include "CairnelTestSupport.h"
#include "SeaTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/CurveWindows.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"

#include "Bellcove/PrWin.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace cairnel_test;

namespace {

CSigCurveExt CurveTestSpectrum(unsigned lines, float scale, wchar_t const* yUnit) {
    CSigCurveExt curve(lines);
    for (unsigned i = 0; i < lines; ++i)
        curve.FData()[i] = scale * float(i % 97);
    curve.SetVIMinMax(0, int(lines) - 1);
    curve.SetName(L"Spektrum");
    curve.SetXUnit(CString(L"Hz"));
    curve.SetYUnit(CString(yUnit));
    return curve;
}

// The file object is local and closes on return, so a caller can open the path for reading at
// once.
std::filesystem::path CurveTestWrite(ArchiveTree& tree, char const* name) {
    const auto path = TempPath(name);
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    WriteTree(tree, file);
    return path;
}

// Compares whole lines, not parts of them: "curves.count=2" is not found in "curves.count=20".
bool CurveTestHasLine(std::string const& output, std::string const& line) {
    std::istringstream lines(output);
    for (std::string each; std::getline(lines, each);)
        if (each == line)
            return true;
    return false;
}

}  // namespace

// A text shorter than the field width is stored in a field of exactly that width, terminator
// included. Otherwise comes a byte 1, a length byte that counts the terminator, and then the text.
// "Kanal-12-abc" has 12 characters, so in width 12 it becomes 1, 13 and 13 bytes of text, 15 in
// all; the 11 characters of "Kanal-11-ab" still fit.
TEST(QuinterStore, QuantityTextFields) {
    struct Case {
        std::wstring text;
        unsigned width;
        std::vector<uint8_t> start;  // the first bytes written
        size_t size;
    };
    const Case cases[] = {
        {L"Drive", 12, {'D', 'r', 'i', 'v', 'e', 0}, 12},
        {L"Kanal-12-abc", 12, {1, 13, 'K', 'a'}, 15},
        {L"Kanal-11-ab", 12, {'K', 'a'}, 12},
        {std::wstring(39, L'l'), 40, {'l'}, 40},
        {std::wstring(40, L'l'), 40, {1, 41, 'l'}, 43},
    };
    for (Case const& c : cases) {
        const auto path = TempPath("qtext.bin");
        {
            CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
            ASSERT_TRUE(CQuinterStore::WriteQText(file, c.text.c_str(), c.width));
            // A marker byte behind the field. The file is then one byte longer than the field, and
            // a reader that took too much would end beyond c.size.
            file.Write("\x7F", 1);
        }
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_EQ(bytes.size(), c.size + 1);
        EXPECT_TRUE(std::equal(c.start.begin(), c.start.end(), bytes.begin()));
        CFile file(CString(path.c_str()), CFile::modeRead);
        wchar_t text[255];
        char tail = 0;
        ASSERT_TRUE(CQuinterStore::ReadQText(file, text, c.width, 255, true, &tail));
        EXPECT_EQ(std::wstring(text), c.text);
        EXPECT_EQ(file.GetPosition(), c.size);
    }
    const auto path = TempPath("qtext-long.bin");
    CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    // The length byte has to hold the text and its terminator. 255 characters need 256 and fail.
    // The limit counts encoded bytes: 128 times "ä", at two bytes each in UTF-8, is 256 before the
    // terminator. In both cases nothing at all may reach the file, which the length of 0 proves.
    EXPECT_FALSE(CQuinterStore::WriteQText(file, std::wstring(255, L'x').c_str(), 40));
    EXPECT_FALSE(CQuinterStore::WriteQText(file, std::wstring(128, L'ä').c_str(), 40));
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CurveStore, EndSpectraWithAndWithoutLimitsRoundTrip) {
    ArchiveTree written;
    written.main->MessungDatenSetzen(1700000000, L"Typ", L"", L"", L"S");
    const CSigCurveExt spectrum = CurveTestSpectrum(512, 0.5f, L"m/s²");
    const CSigCurveExt limit = CurveTestSpectrum(512, 2.0f, L"m/s²");
    CGtrMCCStore* withLimit = written.spectra->LiefereMccZu(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"");
    withLimit->FillDataContent(&spectrum, &limit);
    // This channel name of 22 characters comes back whole, but the sensor name is cut to its first
    // 13, "Mic-Sensor-Na". After reading, the curve can only be recognised by the shortened
    // sensor.
    CGtrMCCStore* without = written.spectra->LiefereMccZu(L"Coast", L"Channel-with-long-name", L"Loc", L"Spec", L"RMS",
                                                          L"Mic-Sensor-Name-Long");
    without->FillDataContent(&spectrum, nullptr);
    // Bit 0 stands for the curve and bit 1 for its limit: 3 is both, 1 the curve alone.
    EXPECT_EQ(withLimit->ContentMask(), 3u);
    EXPECT_EQ(without->ContentMask(), 1u);
    // Without a limit the limit object still has the curve's 512 lines, so its length does not
    // tell whether a limit exists; only the mask does.
    EXPECT_EQ(without->Grenze()->DLen(), 512u);
    const auto path = CurveTestWrite(written, "spectra.mzq");

    // Starts at -1 so that a run which sets no exit code cannot pass for success.
    int exitCode = -1;
    const std::string output = RunTool("check '" + path.string() + "'", &exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    for (char const* line :
         {"chunk=GtCS@1725485", "curves.count=2", "curves.version=1", "directory.0=Drive|Ch1|Loc|Spec|Max|",
          "chunk=GtMC@497", "mcc.version=1", "mcc.labels=Drive|Ch1|Loc|Spec|Max|", "mcc.content=3",
          "mcc.curvefileversion=2", "mcc.content=1", "mcc.xunit=Hz",
          "mcc.labels=Coast|Channel-with-long-name|Loc|Spec|RMS|Mic-Sensor-Na"})
        EXPECT_TRUE(CurveTestHasLine(output, line)) << line << "\n" << output;

    // A fresh tree, so all that is found below must have come from the file.
    ArchiveTree read;
    CFile file(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(read.main->ReadChunk(file), 1);
    ASSERT_EQ(read.spectra->KurvenAnzahl(), 2);
    // A null name leaves that part open; mode and channel are enough to tell the two curves apart.
    CCurveStore* first = read.spectra->FindeKurve(L"Drive", L"Ch1", nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ContentMask(), 3u);
    EXPECT_EQ(first->LoadedMask(), 3u);
    EXPECT_TRUE(first->KurvenWirklichVorhanden());
    EXPECT_EQ(first->Kurve()->DLen(), 512u);
    EXPECT_NEAR(first->Grenze()->FData()[96], 192.0f, 0.2f);
    EXPECT_EQ(first->Kurve()->YUnit().prefixunit(false), spectrum.YUnit().prefixunit(false));
    CCurveStore* second =
        read.spectra->FindeKurve(L"Coast", L"Channel-with-long-name", nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->ContentMask(), 1u);
    EXPECT_EQ(std::wstring(second->Sensor()), L"Mic-Sensor-Na");
    EXPECT_EQ(std::wstring(second->Parameter()), L"RMS");
}

TEST(CurveStore, ShowingTheCurvesWithoutTheWindowLibrarySaysSo) {
    ArchiveTree tree;
    const CSigCurveExt spectrum = CurveTestSpectrum(64, 1.0f, L"dB");
    CGtrMCCStore* curve = tree.spectra->LiefereMccZu(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"");
    curve->FillDataContent(&spectrum, nullptr);
    ASSERT_EQ(cairnel::GetCurveWindows(), nullptr);
    seatest::ReportRecorder reports;
    std::vector<UINT> boxes;
    // Stands in for the message box: it notes the type of each box and answers yes, so the call
    // goes on to the point where the curve would be shown.
    auto const previous = platform::SetMessageBoxHook([&boxes](CString const&, CString const&, UINT type) {
        boxes.push_back(type);
        return IDYES;
    });
    curve->OnPopupDialog();
    // Restored before the first ASSERT, which may leave the test early; the hook refers to the
    // local vector and must not outlive it.
    platform::SetMessageBoxHook(previous);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0] & MB_YESNO, UINT(MB_YESNO));
    const auto said = reports.Containing(L"no window library loaded");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, L"Curve display: no window library loaded (CairnelUi)\n");
    EXPECT_EQ(said[0].style, PrWin::StyleWarning);
}

TEST(CurveStore, LazyLoadingLeavesCurveDataUnread) {
    ArchiveTree written;
    const CSigCurveExt spectrum = CurveTestSpectrum(256, 1.0f, L"dB");
    written.spectra->LiefereMccZu(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"")
        ->FillDataContent(&spectrum, &spectrum);
    written.spectra->LiefereMccZu(L"Drive", L"Ch2", L"Loc", L"Spec", L"Max", L"")->FillDataContent(&spectrum, nullptr);
    const auto path = CurveTestWrite(written, "lazy.mzq");

    ArchiveTree read;
    // Has to come before ReadChunk: the entries are then read with their labels and content mask
    // but without curve data.
    read.spectra->SollKurvenDatenLesen(false);
    CFile file(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(read.main->ReadChunk(file), 1);
    std::vector<CGtrDataChunkInfo> infos;
    for (POSITION pos = read.spectra->StartKurven(); pos;) {
        CCurveStore* curve = read.spectra->NaechsteKurve(pos);
        // The curve is known to exist in the file although the loaded mask is 0, so existing and
        // being loaded have to be asked separately.
        EXPECT_TRUE(curve->KurveVorhanden(0));
        EXPECT_EQ(curve->LoadedMask(), 0u);
        EXPECT_FALSE(curve->DatenErhalten());
        infos.emplace_back();
        curve->ChunkInfoSetzen(&infos.back());
    }
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[1].m_channel, L"Ch2");
    EXPECT_EQ(infos[1].m_kind, 1);
    EXPECT_EQ(infos[1].m_content, 1);

    // Later: one curve read by its recorded start.
    CCurveStore* curve = read.spectra->FindeKurve(&infos[1]);
    ASSERT_NE(curve, nullptr);
    // The container was told to skip curve data, so this one curve has to be switched to reading
    // before its chunk is read again.
    curve->SollKurvenAuslesen(true);
    // m_startInFile is an absolute position, and ReadChunk reads from wherever the file stands.
    // Without the seek it would go on behind the container.
    file.Seek(LONGLONG(infos[1].m_startInFile), CFile::begin);
    ASSERT_EQ(curve->ReadChunk(file), 1);
    // Only bit 0 is set, as Ch2 was written without a limit.
    EXPECT_EQ(curve->LoadedMask(), 1u);
    EXPECT_EQ(curve->Kurve()->DLen(), 256u);
}

TEST(CurveStore, ContainerFindsCountsAndRecycles) {
    ArchiveTree tree;
    CGtrCurveStore& spectra = *tree.spectra;
    CCurveStore* a = spectra.NeueKurve(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"Mic");
    CCurveStore* b = spectra.NeueKurve(L"Drive", L"Ch1", L"Loc", L"Spec", L"RMS", L"");
    EXPECT_EQ(spectra.FindeKurve(L"Drive", L"Ch1", L"", nullptr, L"RMS", nullptr), b);
    EXPECT_EQ(spectra.FindeKurve(L"Drive", L"Ch2", nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(spectra.KurvenZaehlen(L"Drive", L"Ch1", nullptr, nullptr, nullptr, nullptr), 2u);
    EXPECT_EQ(spectra.KurvenZaehlen(L"Drive", L"Ch1", nullptr, nullptr, nullptr, L""), 1u);
    // The name is put together in another order than the arguments: instrument, mode, location,
    // channel, parameter, then the sensor after an @.
    EXPECT_EQ(a->Bezeichnung(), L"Spec für Drive, Loc, Ch1, Max @ Mic");
    EXPECT_EQ(b->Bezeichnung(), L"Spec für Drive, Loc, Ch1, RMS");
    EXPECT_EQ(b->UserIfName(), b->Bezeichnung());
    EXPECT_EQ(a->StandardTitel(), L"Spec, Loc (Max) @ Mic");
    EXPECT_EQ(spectra.LiefereKurveZu(CQuinterMFC(L"Drive", L"Ch1", L"Loc", L"Spec", L"Max", L"Mic")), a);
    // Only three fields are set. The others do not narrow the search, and "RMS" alone separates b
    // from a.
    CGtrDataChunkInfo info;
    info.m_mode = L"Drive";
    info.m_channel = L"Ch1";
    info.m_parameter = L"RMS";
    EXPECT_EQ(spectra.FindeKurve(&info), b);
    // Being filled counts, even with null curves: b stays in the list, while a, which was never
    // filled, is taken out by InhaltBereinigen.
    static_cast<CGtrMCCStore*>(b)->FillDataContent(nullptr, nullptr);
    spectra.InhaltBereinigen();
    EXPECT_EQ(spectra.KurvenAnzahl(), 1);
    EXPECT_EQ(spectra.StartKurven() != nullptr, true);
    // The entry taken out is used again for the next new curve. A pointer kept to a removed curve
    // may therefore suddenly name another one, here Coast, Ch9.
    CCurveStore* reused = spectra.NeueKurve(L"Coast", L"Ch9", L"", L"", L"", L"");
    EXPECT_EQ(reused, a);
    // Emptying the list also removes the curves from the container's submodules; both counts must
    // fall to 0.
    spectra.ListeLeeren();
    EXPECT_EQ(spectra.KurvenAnzahl(), 0);
    EXPECT_EQ(spectra.SubModules().GetCount(), 0);
}

TEST(CurveStore, ReadingTwiceReusesOrDoublesCurves) {
    ArchiveTree written;
    const CSigCurveExt spectrum = CurveTestSpectrum(16, 1.0f, L"dB");
    written.spectra->LiefereMccZu(L"Drive", L"Ch1", L"Loc", L"Spec", L"", L"")->FillDataContent(&spectrum, nullptr);
    // All six names given: matched to the curve read before by its names alone.
    written.spectra->LiefereMccZu(L"Drive", L"Ch2", L"Loc", L"Spec", L"RMS", L"Mic")
        ->FillDataContent(&spectrum, nullptr);
    const auto path = CurveTestWrite(written, "twice.mzq");
    // By default the second pass finds the curves of the first and fills them again, so 2 remain.
    // With LadeAllesUnbesehen(true) nothing is matched and each pass adds its own 2, which makes
    // 4, with Ch2 present twice.
    for (bool unseen : {false, true}) {
        ArchiveTree read;
        read.spectra->LadeAllesUnbesehen(unseen);
        for (int pass = 0; pass < 2; ++pass) {
            // Opened anew in each pass, so that reading starts at the beginning of the file again.
            CFile file(CString(path.c_str()), CFile::modeRead);
            ASSERT_EQ(read.main->ReadChunk(file), 1);
        }
        EXPECT_EQ(read.spectra->KurvenAnzahl(), unseen ? 4 : 2) << unseen;
        EXPECT_EQ(read.spectra->KurvenZaehlen(L"Drive", L"Ch2", L"Loc", L"Spec", L"RMS", L"Mic"), unseen ? 2u : 1u);
        POSITION pos = read.spectra->StartKurven();
        CCurveStore* curve = read.spectra->NaechsteKurve(pos);
        // The chunk's own label set names the curve as it was written, "Max" for the empty parameter.
        EXPECT_EQ(std::wstring(curve->Parameter()), L"Max");
    }
}

TEST(CurveStore, TheStorageDebugSwitchReportsTheContainerRead) {
    ArchiveTree written;
    const CSigCurveExt spectrum = CurveTestSpectrum(16, 1.0f, L"dB");
    written.spectra->LiefereMccZu(L"Drive", L"Ch1", L"Loc", L"Spec", L"", L"Mic")->FillDataContent(&spectrum, nullptr);
    written.spectra->LiefereMccZu(L"Coast", L"Ch2", L"Track", L"Ord", L"RMS", L"")->FillDataContent(&spectrum, nullptr);
    const auto path = CurveTestWrite(written, "debug.mzq");
    struct Said {
        std::wstring text;
        std::vector<PrWin::Category> categories;
    };
    // Reads the file once with the debug switch as given and returns all text put out meanwhile,
    // together with the container's display name, which the expected lines begin with.
    auto readWith = [&](bool verbose) {
        Said said;
        const bool before = CGtrExtraktor::StorageDebugVerbose();
        CGtrExtraktor::SetStorageDebugVerbose(verbose);
        PrWin::OutputHandler previous =
            PrWin::InstallOutputHandler([&](PrWin::Category category, PrWin::Style, wchar_t const* text) {
                said.text += text;
                said.categories.push_back(category);
            });
        ArchiveTree read;
        CFile file(CString(path.c_str()), CFile::modeRead);
        EXPECT_EQ(read.main->ReadChunk(file), 1);
        // The handler refers to the local "said", so it has to be gone before the lambda returns.
        // The read check above is an EXPECT and cannot skip this step.
        PrWin::InstallOutputHandler(previous);
        CGtrExtraktor::SetStorageDebugVerbose(before);
        return std::make_pair(said, std::wstring(read.spectra->UserIfName().GetString()));
    };
    // With the switch off the read puts out nothing at all.
    EXPECT_EQ(readWith(false).first.text, L"");
    const auto [said, container] = readWith(true);
    // The directory's "Track" location becomes the entry's number, an empty parameter "Max".
    const std::wstring expected = container +
                                  L": Lese 2 Kurven...\n"
                                  L"[#0] Daten zu Drive / Spec Max / Loc Ch1 / Mic gelesen.\n"
                                  L"[#1] Daten zu Coast / Ord RMS / 1 Ch2 /  gelesen.\n" +
                                  container + L": Alle Kurven eingelesen.\n";
    // The other containers of the tree (value monitors) follow with their own lines.
    EXPECT_EQ(said.text.substr(0, expected.size()), expected);
    for (PrWin::Category category : said.categories)
        EXPECT_EQ(category, PrWin::CatDebugging);
}

namespace {

// Opens the unit fields of a curve chunk to the test.
class CurveTestUnitChunk : public CGtrMCCStore {
public:
    using CCurveStore::ReadUnitField;
    using CCurveStore::WriteUnitField;
};

}  // namespace

// A unit field is always 10 bytes: up to 9 characters and a terminator. A longer unit goes to the
// tree's table and the field holds "$" and its index. A chunk without a tree has no table and cuts
// instead: "0123456789" becomes "012345678".
TEST(CurveStore, LongUnitsGoToTheUnitTable) {
    struct Case {
        wchar_t const* unit;
        bool withTable;
        char const* field;
        wchar_t const* readBack;
    };
    // The order counts, since the table lives through the whole loop: the first long unit gets 0,
    // the second 1, and the repeated first one must find its 0 again instead of a new entry.
    const Case cases[] = {
        {L"123456789", true, "123456789", L"123456789"},        {L"first-long-unit", true, "$0", L"first-long-unit"},
        {L"second-long-unit", true, "$1", L"second-long-unit"}, {L"first-long-unit", true, "$0", L"first-long-unit"},
        {L"m/s\u00B2", true, "m/s\xB2", L"m/s\u00B2"},          {L"0123456789", false, "012345678", L"012345678"},
    };
    ArchiveTree tree;
    // Becomes part of the tree through the calls below, which is how it reaches the unit table.
    // The other chunk gets no parent, so a unique_ptr keeps it.
    auto* chunk = new CurveTestUnitChunk;
    chunk->SetTopModule(tree.main.get());
    chunk->SetParent(tree.main.get());
    chunk->Create(L"UnitProbe", tree.main.get());
    tree.main->AddModule(chunk);
    auto* bare = new CurveTestUnitChunk;
    bare->Create(L"BareProbe", nullptr);
    std::unique_ptr<CurveTestUnitChunk> bareOwner(bare);
    for (Case const& c : cases) {
        CurveTestUnitChunk* probe = c.withTable ? chunk : bare;
        const auto path = TempPath("unit.bin");
        {
            CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
            probe->WriteUnitField(file, c.unit);
        }
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_EQ(bytes.size(), 10u);
        // Built from the bytes up to the first zero, so whatever fills the rest of the field is
        // not compared.
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(bytes.data())), c.field) << c.field;
        CFile file(CString(path.c_str()), CFile::modeRead);
        CString unit;
        probe->ReadUnitField(file, unit);
        EXPECT_EQ(unit, c.readBack) << c.field;
    }
    // The table gives the same index that the field held as "$1".
    EXPECT_EQ(tree.main->QuinTabStore()->EinheitId(L"second-long-unit"), 1);
}

TEST(CurveStore, AnOldEndSpectrumKeepsItsEmptyParameter) {
    // Version 0 carries mode and location only: the names it has no label for stay empty,
    // whatever the directory gave, and the channel keeps the directory's.
    const auto folder = TempPath("old-spectrum-fixtures");
    // The tool is given this folder to put its sample files in, so it is created first.
    std::filesystem::create_directories(folder);
    RunTool("fixtures " + folder.string());
    ArchiveTree read;
    {
        CFile file(CString((folder / "spectrum-v0.mzq").c_str()), CFile::modeRead);
        ASSERT_EQ(read.main->ReadChunk(file), 1);
    }
    ASSERT_EQ(read.spectra->KurvenAnzahl(), 1);
    CCurveStore* curve = read.spectra->FindeKurve(L"Drive", L"Ch1", nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(std::wstring(curve->Location()), L"Loc");
    EXPECT_EQ(std::wstring(curve->Parameter()), L"");
    EXPECT_EQ(std::wstring(curve->Instrument()), L"");
    // Written again, the label holds no "Max" either.
    const auto path = CurveTestWrite(read, "old-spectrum-rewritten.mzq");
    int exitCode = -1;
    const std::string output = RunTool("check '" + path.string() + "'", &exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    // The channel, which the old chunk lacked, is now in the label, since the curve had kept the
    // one from the directory. The names after the location stay empty.
    EXPECT_TRUE(CurveTestHasLine(output, "mcc.labels=Drive|Ch1|Loc|||")) << output;
}
