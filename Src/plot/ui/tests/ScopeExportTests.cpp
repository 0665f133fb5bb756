// Printing, picture export and spreadsheet tables of a scope and its panes, checked with
// Python (layout arithmetic, PNG and SVG files, html.parser with numpy) and poppler.

#include "plot/tests/PythonRunner.h"
#include "ScopeHost.h"

#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"

#include "file-services/ExcelFileHelper.h"
#include "file-services/UnicodeFile.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dc.h"
#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace scope_export_tests {

namespace fs = std::filesystem;

// Runs the checking script and returns what it prints, so the expected strings include the closing
// line break. The folder comes from the environment, or is testdata below the working directory.
// The arguments enter the shell command as written, so paths in them must need no quoting.
std::string Check(const std::string& arguments) {
    const char* dir = std::getenv("SONVARA_TESTDATA");
    return Shell("/usr/bin/python3 '" + std::string(dir ? dir : "testdata") + "/export_check.py' " + arguments);
}

CString Wide(fs::path const& p) { return CString(p.wstring().c_str()); }

// Writes the layout in the script's own text form: one line with the four page edges and the unit,
// then one line for each pane with its edges and a 1 if it has no x axis. The texts are compared
// as a whole, so spaces and line ends count.
std::string Rects(CnScope::PrintPage const& page, std::vector<CnScope::PanePrint> const& panes) {
    std::ostringstream out;
    const CRect& m = page.Rand;
    out << m.left << ' ' << m.top << ' ' << m.right << ' ' << m.bottom << ' ' << page.Einheit << '\n';
    for (auto const& p : panes)
        out << p.Rechteck.left << ' ' << p.Rechteck.top << ' ' << p.Rechteck.right << ' ' << p.Rechteck.bottom << ' '
            << (p.WithoutXAxis ? 1 : 0) << '\n';
    return out.str();
}

// Collects message box texts instead of showing them.
struct Boxes {
    Boxes() {
        // The hook holds the address of this object, so it must stay where it is until the
        // destructor puts the previous hook back. Returning IDOK lets the caller go on as if the
        // user had confirmed.
        previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            texts.push_back(text);
            return IDOK;
        });
    }
    ~Boxes() { platform::SetMessageBoxHook(previous); }
    std::vector<CString> texts;
    platform::MessageBoxHook previous;
};

TEST(ScopePrintLayout, MarginsUnitAndPaneRectanglesEqualTheReference) {
    struct Case {
        int w, h;
        bool printing;
        int panes;
        bool two;
        int top;
    };
    // Upright and wide pages with one to five panes, one or two columns. The last case is no
    // print: 1633 by 2300 is the area GraphicArea gives for format 1.
    for (Case c : {Case{2000, 2870, true, 1, true, 300}, Case{2000, 2870, true, 5, true, 300},
                   Case{2870, 2000, true, 5, true, 350}, Case{2870, 2000, true, 5, false, 350},
                   Case{2870, 2000, true, 3, true, 350}, Case{1633, 2300, false, 4, true, 0}}) {
        CnScope scope;
        scope.DruckLaeuft = c.printing;
        scope.AktivePanes = static_cast<unsigned>(c.panes);
        scope.ZweiSpalten = c.two;
        const auto page = scope.ComputePrintPage(CRect(0, 0, c.w, c.h));
        const std::string ours = Rects(page, scope.ComputePaneRects(page, c.top));
        // The stream writes the bool values as 1 and 0, the form in which the script receives
        // them.
        std::ostringstream args;
        args << "layout " << c.w << ' ' << c.h << ' ' << c.printing << ' ' << c.panes << ' ' << c.two << " 33 "
             << c.top;
        EXPECT_EQ(ours, Check(args.str())) << args.str();
    }
    // The page of the example: area 200, 100, 1950, 2770 and unit 39.
    CnScope scope;
    scope.DruckLaeuft = true;
    const auto page = scope.ComputePrintPage(CRect(0, 0, 2000, 2870));
    // Fixed numbers beside the script, so that a change made on both sides is still noticed. The
    // margins are 200 on the left, 50 on the right (2000 - 1950) and 100 above and below.
    EXPECT_EQ(page.Rand, CRect(200, 100, 1950, 2770));
    EXPECT_EQ(page.Einheit, 39);
}

TEST(ScopePictureArea, SizesByFormatPercentAndOrientation) {
    CnScope scope;
    scope.AktivePanes = 3;
    struct Case {
        int format, percent, paper;
        unsigned panes;
        int w, h;
    };
    // Three panes give an upright picture and two a wide one, unless the paper is set: 2 makes
    // three panes wide, 1 keeps a single pane upright. Half of 1633 is 816.5 and is rounded up to
    // 817. A million percent of 4686 by 6600 still gives 46860000 by 66000000, but twice that is
    // refused with an empty area, as is the largest int, whose product would not fit 32 bits.
    for (Case c : {Case{1, 100, 0, 3, 1633, 2300}, Case{2, 100, 0, 3, 4686, 6600}, Case{1, 50, 0, 3, 817, 1150},
                   Case{1, 100, 0, 2, 2300, 1633}, Case{1, 100, 2, 3, 2300, 1633}, Case{0, 100, 1, 1, 600, 845},
                   Case{2, 1000000, 0, 3, 46860000, 66000000}, Case{1, 2147483647, 0, 3, 0, 0},
                   Case{2, 2000000, 0, 3, 0, 0}}) {  // beyond a picture's frame
        scope.GrafikFormat = c.format;
        scope.Papierformat = c.paper;
        scope.AktivePanes = c.panes;
        const CRect area = scope.GraphicArea(c.percent);
        EXPECT_EQ(area.Width(), c.w) << c.format << " " << c.percent;
        EXPECT_EQ(area.Height(), c.h) << c.format << " " << c.percent;
    }
}

// A scope in a real window with one curve: 40 sine values on x from 0 to 20, in pane 0, with units
// for the axis labels.
class ScopeExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
        line.Prepare(40);
        for (unsigned i = 0; i < 40; ++i)
            line.SetAt(i, std::sin(i * 0.3f) * 4.f);
        line.SetXMinMax(0, 20);
        // The name holds the characters HTML must escape. Tables have to show them as entities,
        // while the proposed file name keeps them as they are.
        line.SetName(L"Run <7> & \"B\"");
        line.XUnit().set(L"Hz");
        line.YUnit().set(L"Pa");
        scope.NeueKurveAnmelden(&line, false, 3, 0, 1);
        scope.AutoscaleAusfuehren(7, -1);
    }
    // Declared before the scope, so the host with the parent window is destroyed after it.
    ScopeHost host{true};
    CnScope scope;
    CVisDataVector line;
};

TEST_F(ScopeExport, PanePicturesHaveTheirFormatSizes) {
    platform::testing::TempFolder folder;
    CnScopeWnd9* pane = scope.PaneWindow(0);
    ASSERT_NE(pane, nullptr);
    struct Case {
        int format;
        const char* name;
        std::string expected;
    };
    // All pane pictures are 16 to 9, and format 2 has three times the pixels of format 1 on each
    // side. The script only confirms the kind of an SVG file, so no size is expected there.
    for (Case c : {Case{1, "p1.png", "1600 900\n"}, Case{2, "p2.png", "4800 2700\n"}, Case{0, "p0.svg", "svg\n"}}) {
        scope.GrafikFormat = c.format;
        pane->GrafikExportieren(Wide(folder / c.name));
        ASSERT_TRUE(fs::exists(folder / c.name)) << c.name;
        EXPECT_EQ(Check(std::string(c.format ? "png " : "svg ") + (folder / c.name).string()), c.expected);
    }
    // A folder that does not exist: the error text, and nothing written.
    Boxes boxes;
    scope.GrafikFormat = 1;
    const fs::path bad = folder / "missing" / "p.png";
    pane->GrafikExportieren(Wide(bad));
    // Exactly one box: the failure is reported once, and the pane does not try again.
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], CString(L"Saving png picture to '") + Wide(bad) + L"' failed.");
    EXPECT_FALSE(fs::exists(bad));
}

// The format decides what lands on the clipboard: a PNG under its registered name for format 1, an
// enhanced metafile for format 0.
TEST_F(ScopeExport, CopyGraphicsPutsThePaneOnTheClipboard) {
    CnScopeWnd9* pane = scope.PaneWindow(0);
    platform::testing::TempFolder folder;
    scope.GrafikFormat = 1;
    pane->CopyGraphic();
    // Copying needs no file, so no export name is prepared.
    EXPECT_TRUE(pane->ExportName().IsEmpty());
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE png = GetClipboardData(RegisterClipboardFormatW(L"PNG"));
    ASSERT_NE(png, nullptr);
    {
        // The inner block closes the file at its end. Only then are all bytes written, and the
        // script can read a whole picture.
        std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen((folder / "c.png").c_str(), "wb"), std::fclose);
        std::fwrite(GlobalLock(png), 1, GlobalSize(png), out.get());
    }
    // The memory belongs to the clipboard, so it is read and saved before the clipboard is closed.
    CloseClipboard();
    EXPECT_EQ(Check("png " + (folder / "c.png").string()), "1600 900\n");

    scope.GrafikFormat = 0;
    pane->CopyGraphic();
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto picture = static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE));
    // Again 16 to 9: 720 by 405 is 1600 by 900 times 0.45.
    EXPECT_EQ(platform::ui::EnhMetaFileSize(picture), CSize(720, 405));
    EXPECT_NE(platform::ui::EnhMetaFileSvg(picture).find("<svg"), std::string::npos);
    CloseClipboard();
}

TEST_F(ScopeExport, PaneCommandsRunTheirExports) {
    CnScopeWnd9* pane = scope.PaneWindow(0);
    scope.GrafikFormat = 1;
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Emptied first, so that the PNG found later can only come from the command and not from an
    // earlier test.
    EmptyClipboard();
    CloseClipboard();
    ::SendMessage(pane->m_hWnd, WM_COMMAND, CnScopeWndBase::CommandCopyGraphic, 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_NE(GetClipboardData(RegisterClipboardFormatW(L"PNG")), nullptr);
    CloseClipboard();
    // Without curves both saving commands say so before asking for a file.
    scope.AlleKurvenAbmelden();
    // The hook has to be in place before the commands are sent: SendMessage returns only when the
    // handler has finished, and a real box would keep the test waiting.
    Boxes boxes;
    ::SendMessage(pane->m_hWnd, WM_COMMAND, CnScopeWndBase::CommandSaveGraphic, 0);
    ::SendMessage(pane->m_hWnd, WM_COMMAND, CnScopeWndBase::CommandSaveTable, 0);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], CString(L"No data present."));
    EXPECT_EQ(boxes.texts[1], CString(L"No data present."));
}

TEST_F(ScopeExport, PaneTablesOneCurvePlainSeveralAsChapters) {
    CnScopeWnd9* pane = scope.PaneWindow(0);
    platform::testing::TempFolder folder;
    ASSERT_TRUE(pane->WriteTable(Wide(folder / "one.htm")));
    // WriteTable makes a UTF-16 file, which is turned into UTF-8 here so that plain string
    // searches work.
    const std::string one = Shell("iconv -f UTF-16 -t UTF-8 '" + (folder / "one.htm").string() + "'");
    EXPECT_NE(one.find("Run &lt;7&gt; &amp; &quot;B&quot;"), std::string::npos);
    EXPECT_NE(one.find("</html>"), std::string::npos);
    size_t rows = 0;
    // Only rows opened with "<tr> " and its blank are counted. There is one for each of the 40
    // points.
    for (size_t at = one.find("<tr> "); at != std::string::npos; at = one.find("<tr> ", at + 1))
        ++rows;
    EXPECT_EQ(rows, 40u);

    CVisDataVector second(line);
    second.SetName(L"second");
    scope.NeueKurveAnmelden(&second, false, 4, 0, 2);
    ASSERT_TRUE(pane->WriteTable(Wide(folder / "two.htm")));
    const std::string two = Shell("iconv -f UTF-16 -t UTF-8 '" + (folder / "two.htm").string() + "'");
    const size_t first = two.find("Run &lt;7&gt;"), later = two.find(">second<");
    EXPECT_NE(first, std::string::npos);
    // This check is needed for the order below: npos is the largest size_t, so a missing second
    // name would pass as coming later.
    EXPECT_NE(later, std::string::npos);
    // The chapters follow the order in which the curves were registered.
    EXPECT_LT(first, later);
    // The table's title counts the panes from 0.
    EXPECT_NE(two.find("Scope Pane 0"), std::string::npos);

    // A file that cannot be made: reported by the file, nothing written.
    Boxes boxes;
    EXPECT_FALSE(pane->WriteTable(Wide(folder / "missing" / "t.htm")));
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// With one curve the export is called after the curve. Once a second one is in the pane, the
// pane's title is taken, and here pane 0 counts as 1, unlike in the table's title.
TEST_F(ScopeExport, SaveGraphicsNamesTheExportOrSaysThereIsNoData) {
    CnScopeWnd9* pane = scope.PaneWindow(0);
    ASSERT_TRUE(pane->PrepareSaveGraphic());
    EXPECT_EQ(std::wstring(pane->ExportName().GetString()), std::wstring(L"Run <7> & \"B\""));
    CVisDataVector second(line);
    second.SetName(L"");
    scope.NeueKurveAnmelden(&second, false, 4, 0, 2);
    ASSERT_TRUE(pane->PrepareSaveGraphic());
    EXPECT_EQ(pane->ExportName(), CString(L"Scope Pane 1"));
    scope.AlleKurvenAbmelden();
    Boxes boxes;
    EXPECT_FALSE(pane->PrepareSaveGraphic());
    platform::testing::TempFolder temp;
    // Saving a table makes the same check for data by itself, so each of the two calls adds one
    // box.
    EXPECT_FALSE(pane->WriteTable(Wide(temp / "t.htm")));
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[0], CString(L"No data present."));
    EXPECT_EQ(boxes.texts[1], CString(L"No data present."));
}

TEST_F(ScopeExport, ScopePicturesAndTheirErrors) {
    platform::testing::TempFolder folder;
    CString error;
    scope.GrafikFormat = 1;
    // One pane gives a wide page of 2300 by 1633. Half of it is 1150 by 816.5, rounded to 817.
    ASSERT_TRUE(scope.GrafikExport(Wide(folder / "half.png"), error, 50));
    EXPECT_EQ(Check("png " + (folder / "half.png").string()), "1150 817\n");  // one pane: landscape
    scope.GrafikFormat = 0;
    ASSERT_TRUE(scope.GrafikExport(Wide(folder / "s.svg"), error, 100));
    EXPECT_EQ(Check("svg " + (folder / "s.svg").string()), "svg\n");

    const fs::path bad = folder / "missing" / "s.svg";
    EXPECT_FALSE(scope.GrafikExport(Wide(bad), error, 100));
    // The error text depends on the format: a drawing fails when its metafile is made, a raster
    // picture when it is saved, and only the latter names the path.
    EXPECT_EQ(error, CString(L"Error creating Metafile!"));
    scope.GrafikFormat = 1;
    EXPECT_FALSE(scope.GrafikExport(Wide(folder / "missing" / "s.png"), error, 100));
    EXPECT_EQ(error, CString(L"Saving png picture to '") + Wide(folder / "missing" / "s.png") + L"' failed.");
    // Sizes no picture can have: refused, to a file or to the clipboard.
    for (int format : {0, 1}) {
        scope.GrafikFormat = format;
        // Emptied in each round, so that the text of the round before cannot satisfy the check.
        error.Empty();
        EXPECT_FALSE(scope.GrafikExport(Wide(folder / "huge.png"), error, 2147483647));
        EXPECT_EQ(error, CString(L"Graphic creation failed."));
    }
    error.Empty();
    // An empty path means the clipboard. 20000 percent is 460000 by 326600 pixels: GraphicArea
    // would still allow that size, but a raster picture of it cannot be made.
    EXPECT_FALSE(scope.GrafikExport(CString(), error, 20000));  // a frame too large for a raster
    EXPECT_EQ(error, CString(L"Graphic creation failed."));
    // Only half.png and s.svg are there. The failed exports left neither a file nor the missing
    // folder behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 2);
}

TEST_F(ScopeExport, PrintedPageIsOnePdfPageWithItsTitle) {
    platform::testing::TempFolder temp;
    const fs::path pdf = temp / "page.pdf";
    scope.DruckTexteSetzen(L"Gearbox run 17", L"Line 3", L"");
    scope.DruckZeitstempelSetzen(L"17-12-2026 09:30");
    CDC dc;
    ASSERT_TRUE(dc.CreateDC(nullptr, L"PDF", nullptr, nullptr));
    // DOCINFOW only points to the text, so the string needs a name and must live until StartDoc
    // has read it.
    const CString output = Wide(pdf);
    DOCINFOW doc{sizeof(DOCINFOW), L"Scope", output, nullptr, 0};
    ASSERT_GT(dc.StartDoc(&doc), 0);
    dc.StartPage();
    scope.Drucken(&dc);
    dc.EndPage();
    // The file is complete only after EndDoc, so the PDF tools must not run earlier.
    dc.EndDoc();
    std::istringstream info(Shell("pdfinfo '" + pdf.string() + "' | grep '^Pages:'"));
    std::string label;
    int pages = 0;
    // Reads a line such as "Pages: 1". If the tool prints nothing, the count stays 0 and the check
    // fails.
    info >> label >> pages;
    EXPECT_EQ(pages, 1);
    const std::string text = Shell("pdftotext '" + pdf.string() + "' -");
    EXPECT_NE(text.find("Gearbox run 17"), std::string::npos);
    EXPECT_NE(text.find("17-12-2026 09:30"), std::string::npos);
    EXPECT_NE(text.find("Line 3"), std::string::npos);
    // The texts above were set on the scope, but the units come from the curve, so finding them
    // shows that the axes were drawn too.
    EXPECT_NE(text.find("Hz"), std::string::npos) << "the x unit";
    EXPECT_NE(text.find("Pa"), std::string::npos) << "the y unit";
    // The printed page for a look.
    Shell("pdftoppm -png -r 60 -singlefile '" + pdf.string() + "' '" +
          (platform::testing::PictureFolder("traceon") / "printed-page").string() + "'");
    EXPECT_TRUE(fs::exists(platform::testing::PictureFolder("traceon") / "printed-page.png"));
}

// The orientation is set for the job alone: 0 leaves it open, 1 is upright and 2 is wide. The
// default printer is asked again after each job and must still give its first answer.
TEST(ScopeOrientation, PreparingAJobLeavesTheDefaultPrinterAlone) {
    CnScope scope;
    const short before = platform::ui::DefaultPrinterOrientation();
    for (auto [paper, expected] :
         {std::pair{0, short(0)}, std::pair{1, DMORIENT_PORTRAIT}, std::pair{2, DMORIENT_LANDSCAPE}}) {
        scope.DruckerPapierformatSetzen(paper, -1, -1);
        scope.DruckenVorbereiten();
        EXPECT_EQ(scope.PrintOrientation, expected) << paper;
        EXPECT_EQ(platform::ui::DefaultPrinterOrientation(), before);
    }
    // The job was last set to wide, yet a paper of -1 makes the answer follow the default printer:
    // 1 for upright, otherwise 2. The other two arguments are taken over as font size and column
    // choice.
    EXPECT_EQ(scope.DruckerPapierformatSetzen(-1, 40, 0), before == DMORIENT_PORTRAIT ? 1 : 2);
    EXPECT_EQ(scope.SchriftGroesse, 40);
    EXPECT_FALSE(scope.ZweiSpalten);
}

// Two vectors on 0 ... 9 and 5 ... 20 at 0.5: rows from 0 to 19.5, blanks outside each curve.
TEST(ScopeTable, TwoVectorsOverACommonXColumn) {
    CnScope scope;
    CVisDataVector a, b;
    a.Prepare(18);
    for (unsigned i = 0; i < 18; ++i)
        a.SetAt(i, (i * 0.5f) * (i * 0.5f));
    // The upper bound lies one step behind the last point: 9 / 18 gives the step 0.5, and the last
    // value is at 8.5.
    a.SetXMinMax(0, 9);
    a.SetName(L"a<b & \"c\"");
    b.Prepare(30);
    for (unsigned i = 0; i < 30; ++i)
        b.SetAt(i, 10.f * std::sin(5.f + i * 0.5f));
    // Here too the step is 15 / 30 = 0.5, so both curves fall on the same grid and can share one x
    // column. The last row is at 19.5.
    b.SetXMinMax(5, 20);
    b.SetName(L"second");
    scope.NeueKurveAnmelden(&a, false, 3, 0, 1);
    scope.NeueKurveAnmelden(&b, false, 4, 0, 2);
    platform::testing::TempFolder temp;
    const fs::path path = temp / "t.htm";
    CUnicodeFile file;
    ASSERT_TRUE(file.CreateForWrite(Wide(path), false));
    scope.ExcelHtmlExport(file, -1, 0);
    // Closed before the script opens it, so that nothing is left in a buffer.
    file.Close();
    // The script gets the name unescaped from its HTML parser. The 40 rows are 0 to 19.5 in steps
    // of 0.5, where the curves overlap from 5 to 8.5.
    EXPECT_EQ(Check("table " + path.string()), "a<b & \"c\"|second\n40 0\n");
}

TEST(ScopeTable, WithoutVisibleCurvesTheDocumentStillEnds) {
    CnScope scope;
    scope.Untertitel1 = L"<none>";
    platform::testing::TempFolder temp;
    const fs::path path = temp / "t.htm";
    CUnicodeFile file;
    ASSERT_TRUE(file.CreateForWrite(Wide(path), false));
    scope.ExcelHtmlExport(file, 0, 0);
    file.Close();
    // This file was created with false and can be searched as it is, while the one from WriteTable
    // had to be converted first.
    const std::string text = Shell("cat '" + path.string() + "'");
    EXPECT_NE(text.find("<h3>&lt;none&gt;</h3>"), std::string::npos);
    EXPECT_NE(text.find("</html>"), std::string::npos);
    // Without curves there is not even an empty table, only the headings and the end of the
    // document.
    EXPECT_EQ(text.find("<table"), std::string::npos);
}

TEST(ScopeTable, ArrayItemWithRangesAndKey) {
    CVisDataArray map;
    ASSERT_TRUE(map.Prepare(4, 3));
    for (unsigned j = 0; j < 3; ++j) {
        // Each value tells its place: row 2 holds 20, 21, 22, 23, and its key is 300. A swapped
        // row or column would show at once.
        const float row[] = {10.f * j, 10.f * j + 1, 10.f * j + 2, 10.f * j + 3};
        map.SetVector(j, row, 4, 100.f * (j + 1));
    }
    map.SetXDelta(0, 0.5f);
    // Called after the last vector is in, before the array is exported.
    map.ArrayCompleted();
    map.SetName(L"map");
    map.SetItemId(77);
    platform::testing::TempFolder temp;
    const fs::path path = temp / "i.htm";
    CUnicodeFile file;
    // The writer is bound to the file object and not to an open file, so it may be made before
    // CreateForWrite. Nothing is written until the export.
    CExcelFileHelper writer(file);
    ASSERT_TRUE(file.CreateForWrite(Wide(path), false));
    // Called on the class: a single item can be exported without any scope.
    CnScope::VisDataExcelExport(&map, &writer, 6);
    file.Close();
    EXPECT_EQ(Check("item " + path.string()), "True\nTrue True True\n");
}

TEST(ScopeTable, OnePolygonOnePointARow) {
    CnScope scope;
    CVisDataPolygon p;
    p.StartPolygon(3);
    p.AddPoint(1, 2);
    p.AddPoint(3, 5);
    p.AddPoint(7, -1);
    p.PolygonCompleted(0);
    scope.NeueKurveAnmelden(&p, false, 3, 0, 1);
    platform::testing::TempFolder temp;
    const fs::path path = temp / "p.htm";
    CUnicodeFile file;
    ASSERT_TRUE(file.CreateForWrite(Wide(path), false));
    // The last argument is 1 for a chapter of a larger document and 0 for a whole one, as in the
    // tests above.
    scope.ExcelHtmlExport(file, -1, 1);
    file.Close();
    const std::string text = Shell("cat '" + path.string() + "'");
    // The third point, 7 and -1, stands for the others: numbers are written with six decimals, and
    // the sign is kept.
    EXPECT_NE(text.find("x:num=\"7.000000\""), std::string::npos);
    EXPECT_NE(text.find("x:num=\"-1.000000\""), std::string::npos);
    EXPECT_EQ(text.find("</html>"), std::string::npos);  // a chapter: no document end
    size_t rows = 0;
    for (size_t at = text.find("<tr> "); at != std::string::npos; at = text.find("<tr> ", at + 1))
        ++rows;
    // One row for each point of the polygon, counted by the same "<tr> " mark as in the pane
    // tables.
    EXPECT_EQ(rows, 3u);
}

}  // namespace scope_export_tests
