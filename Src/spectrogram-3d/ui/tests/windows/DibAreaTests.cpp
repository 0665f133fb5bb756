// The colour-map area: the eight colour-table kinds against a numpy table of the published
// tables, user colour-table files, resizing within and beyond the buffer, the scale ramp and the
// test pattern, and the picture drawn in its colours.

#include "spectrogram-3d/ui/DibArea.h"
#include "platform/core/LibraryStrings.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder comes from the environment; without it the path is relative, so the test must then
// run from the directory that holds testdata.
std::string TestData(char const* file) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return std::string(folder != nullptr ? folder : "testdata") + "/" + file;
}

// Gives six hex digits in the order red, green, blue, although RGBQUAD stores blue first. Six
// digits and the terminator take 7 of the 8 bytes.
std::string Word(RGBQUAD const& c) {
    char word[8];
    std::snprintf(word, sizeof word, "%02X%02X%02X", c.rgbRed, c.rgbGreen, c.rgbBlue);
    return word;
}

// Joins the words with single blanks and none at either end, so the line can be compared whole
// with the script's output, and its first six characters are colour 0.
std::string Colours(CDibArea const& area) {
    std::string line;
    for (int k = 0; k < CDibArea::kColours; ++k)
        line += (k == 0 ? "" : " ") + Word(area.ColourTable()[k]);
    return line;
}

// An area that counts its size slots.
class CountingArea : public CDibArea {
public:
    using CDibArea::CDibArea;
    // Counts only and does not call the base, while FillContent below must call it, or the picture
    // bytes would not be written after a resize.
    void OnSizeChanged() override { ++sizeChanges; }
    void FillContent() override {
        ++fills;
        CDibArea::FillContent();
    }
    int sizeChanges = 0;
    int fills = 0;
};

// Runs each test with its own project folder, with the message box and file dialog replaced by
// hooks that record what was asked. CDibArea keeps its user table and the memory of having loaded
// it in static state, so both ends of a test reset that.
class DibArea : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        project.emplace(CString((folder.Path().wstring() + L"/").c_str()));
        CDibArea::ForgetUserTableLoad();
        // Answers every box with OK at once, so a warning can be checked without anyone pressing a
        // button.
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
            boxes.push_back({std::wstring(text.GetString()), type});
            return IDOK;
        });
        // The request is recorded before the answer is looked at, so a cancelled choice counts in
        // asked too.
        previousOpen = platform::SetOpenFileHook([this](platform::OpenFileRequest const& request, CString& path) {
            asked.push_back(request);
            if (answer.IsEmpty())
                return false;
            path = answer;
            return true;
        });
        // With no file named in the setting, choosing kind 7 leads to the file dialog. Tests that
        // want a file set the name themselves.
        CSeaBase::ApplicationSea()->LookupSetString(L"UserDefinedColorTableFile", L"");
    }
    // The hooks capture this fixture, so the previous ones must be back before it is destroyed.
    // The setting and the load memory outlive the test and would otherwise reach the next one.
    void TearDown() override {
        platform::SetMessageBoxHook(previousBox);
        platform::SetOpenFileHook(previousOpen);
        CSeaBase::ApplicationSea()->LookupSetString(L"UserDefinedColorTableFile", L"");
        CDibArea::ForgetUserTableLoad();
        project.reset();
    }
    // Writes a colour-table file of "key: red green blue" lines into the project folder and
    // returns its full path; tests may also name it by its bare file name.
    CString Clt(char const* name, std::vector<std::string> const& lines) {
        CString const path((folder.Path() / name).wstring().c_str());
        seatest::WriteBytes(path, seatest::SeaText(lines));
        return path;
    }

    // Declared before project, so the folder exists before the project is set to it and is removed
    // after the project object is gone.
    platform::testing::TempFolder folder{"dib-area"};
    std::optional<seatest::ScopedProjectFolder> project;
    struct Box {
        std::wstring text;
        UINT type;
    };
    std::vector<Box> boxes;
    std::vector<platform::OpenFileRequest> asked;
    // The path the file dialog hook hands back; empty stands for the user cancelling.
    CString answer;
    platform::MessageBoxHook previousBox;
    platform::OpenFileHook previousOpen;
};

TEST_F(DibArea, EachKindFillsTheColourIndicesAsTheNumpyTableDoes) {
    std::vector<std::string> const expected = platform::testing::CommandOutputLines(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData("colour_tables.py")));
    // Stops the test here if the script printed anything but one line per kind, since the loop
    // indexes expected by kind.
    ASSERT_EQ(expected.size(), 8u);
    answer.Empty();  // kind 7: the user cancels the file choice; the user table is the standard one
    CDibArea area(false);
    EXPECT_EQ(area.ColourTableKind(), CDibArea::Standard);
    for (int kind = 0; kind < 8; ++kind) {
        area.SetColourTable(kind);
        EXPECT_EQ(area.ColourTableKind(), kind);
        EXPECT_EQ(Colours(area), expected[static_cast<size_t>(kind)]) << "kind " << kind;
    }
    // Kind 7 was chosen last, so a table left unchanged could hide behind the standard colours
    // only because the user cancelled; the comparison is with the script's line for kind 1.
    area.SetColourTable(12);
    EXPECT_EQ(Colours(area), expected[1]) << "an unknown kind is the standard table";
    EXPECT_EQ(area.Bitmap().Header()->biClrUsed, 33u);
    EXPECT_EQ(area.Bitmap().Header()->biClrImportant, 33u);
    EXPECT_EQ(area.Bitmap().ColourEntries(), 33) << "the table as long as the header says";
    ASSERT_EQ(asked.size(), 1u) << "the user table is asked for once";
    EXPECT_EQ(asked[0].title, platform::LoadLibraryOwnString(TrivoltInstance(), trivolt_text::LoadColourTable));
    EXPECT_FALSE(asked[0].title.IsEmpty());
    EXPECT_NE(asked[0].filter.Find(L"*.clt"), -1);
    EXPECT_EQ(asked[0].initialFolder, CSeaBase::DefaultPath());
}

TEST_F(DibArea, AUserFileChangesTheEntriesOfItsKeysOnly) {
    // One usable key and four that must change nothing: 33 lies past the last entry, 32; Other is
    // no number; 5 and 6 each hold one value outside 0 to 255.
    Clt("lowest.clt", {"32: 1 2 3", "33: 9 9 9", "Other: 8 8 8", "5: 300 0 0", "6: 7 -1 7"});
    // Has to exist before the file is read, as it collects the reports made while reading.
    seatest::ReportRecorder reports;
    ASSERT_TRUE(CDibArea::ReadUserColourTable(L"lowest.clt")) << "relative to the project folder";
    CDibArea::Table const& user = CDibArea::UserTable();
    CDibArea::Table const& standard = CDibArea::KindTable(CDibArea::Standard);
    EXPECT_EQ(user[32].red, 1);
    EXPECT_EQ(user[32].green, 2);
    EXPECT_EQ(user[32].blue, 3);
    // The three parts are packed into one number, 1 2 3 giving 66051, so a single comparison
    // covers a whole entry. Entries 5 and 6 are included: one bad value leaves the whole entry
    // alone, not just that part.
    for (int n = 0; n < 32; ++n)
        EXPECT_EQ(user[n].red * 65536 + user[n].green * 256 + user[n].blue,
                  standard[n].red * 65536 + standard[n].green * 256 + standard[n].blue)
            << n;
    // Values outside a byte are reported, naming the file, the key and the value, and left.
    EXPECT_EQ(reports.Containing(L"colour 5 '300 0 0'").size(), 1u);
    EXPECT_EQ(reports.Containing(L"colour 6 '7 -1 7'").size(), 1u);
    // Exactly two reports in this form, so keys 33 and Other are passed over without one.
    EXPECT_EQ(reports.Containing(L"lowest.clt: colour").size(), 2u);
    // Kind 7 from the setting: colour index 0 (the lowest values) is key 32's.
    CSeaBase::ApplicationSea()->LookupSetString(L"UserDefinedColorTableFile", L"lowest.clt");
    CDibArea area(false);
    area.SetColourTable(CDibArea::User);
    EXPECT_EQ(Word(area.ColourTable()[0]), "010203");
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DibArea, AChosenFileIsStoredRelativeAndAMissingOneReportedOnce) {
    Clt("chosen.clt", {"0: 10 20 30"});
    // The dialog hands back a full path; the setting must end up with the part below the project
    // folder.
    answer = CString((folder.Path() / "chosen.clt").wstring().c_str());
    ASSERT_TRUE(CDibArea::AskUserColourTable());
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"UserDefinedColorTableFile", 0, L""),
              CString(L"chosen.clt"));
    EXPECT_EQ(CDibArea::UserTable()[0].blue, 30);

    // A setting naming a missing file: the warning once per process, whatever the kind is
    // chosen again.
    CDibArea::ForgetUserTableLoad();
    // The table loaded above would still count as loaded without the call before this, and the
    // missing file would never be looked for.
    CSeaBase::ApplicationSea()->LookupSetString(L"UserDefinedColorTableFile", L"gone.clt");
    CDibArea area(false);
    area.SetColourTable(CDibArea::User);
    // Going to another kind and back makes the second choice of the user table a real change,
    // which must not warn again.
    area.SetColourTable(CDibArea::Gold);
    area.SetColourTable(CDibArea::User);
    ASSERT_EQ(boxes.size(), 1u);
    // The setting holds only gone.clt, but the warning must show the full path that was tried.
    std::wstring const absolute = folder.Path().wstring() + L"/gone.clt";
    EXPECT_NE(boxes[0].text.find(absolute), std::wstring::npos)
        << std::string(boxes[0].text.begin(), boxes[0].text.end());
    // The mask keeps the icon bits of the box type, so the choice of buttons does not matter here.
    EXPECT_EQ(boxes[0].type & 0xF0u, static_cast<UINT>(MB_ICONWARNING));
    // RGBQUAD lists blue, green, red, so {80, 0, 30, 0} reads as 1E0050.
    EXPECT_EQ(Colours(area).substr(0, 6), Word(RGBQUAD{80, 0, 30, 0})) << "the standard table stays";

    // A cancelled choice leaves the setting.
    answer.Empty();
    CSeaBase::ApplicationSea()->LookupSetString(L"UserDefinedColorTableFile", L"kept.clt");
    EXPECT_FALSE(CDibArea::AskUserColourTable());
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupGetString(L"UserDefinedColorTableFile", 0, L""), CString(L"kept.clt"));
}

TEST_F(DibArea, ResizingStaysInTheBufferUnlessItMayGrow) {
    CountingArea area(false);
    EXPECT_EQ(area.Width(), 1000);
    EXPECT_EQ(area.MaximumHeight(), 1000);
    // The last argument allows the buffer to grow. A zero width is refused as a whole, even though
    // the height is usable.
    area.Resize(0, 10, true);
    area.Resize(1000, 1000, true);
    EXPECT_EQ(area.sizeChanges + area.fills, 0) << "nothing for a size below 1 or the current size";
    area.Resize(50, 20, false);
    // Rows are padded to a multiple of 4 bytes, so 50 pixels of one byte take 52.
    EXPECT_EQ(area.RowLength(), 52);
    EXPECT_EQ(area.Bitmap().Size(), CSize(50, 20));
    EXPECT_EQ(area.sizeChanges, 1);
    EXPECT_EQ(area.fills, 1);
    area.Resize(2000, 100, true);
    EXPECT_EQ(area.MaximumWidth(), 2000);
    EXPECT_EQ(area.MaximumHeight(), 1000) << "only the width grew";
    // The colour count in the header must survive the growth of the buffer.
    EXPECT_EQ(area.Bitmap().Header()->biClrUsed, 33u);
    // Height 1000 is exactly the buffer's, so no permission to grow is needed.
    area.Resize(2000, 1000, false);
    EXPECT_EQ(area.Height(), 1000);
    area.Resize(3000, 3000, false);
    EXPECT_EQ(area.Width(), 2000) << "cut to the buffer";
    EXPECT_EQ(area.Height(), 1000);
    area.ClearToExtraColour();
    // The last column of the last row shows that the fill reaches the far end of the enlarged
    // buffer.
    EXPECT_EQ(*area.Pixel(1999, 999), CDibArea::kExtraColour);

    CDibArea scale(true);
    EXPECT_EQ(scale.Width(), 50);
    EXPECT_EQ(scale.Height(), 100);
}

TEST_F(DibArea, TheScaleRampShowsEveryColourAndTheMapTheTestPattern) {
    CDibArea scale(true);
    scale.Resize(10, 100, false);
    // One slot for each value a byte can have, so a wrong index is counted rather than written
    // past the end.
    std::vector<int> seen(256, 0);
    for (int row = 0; row < 100; ++row) {
        int const index = *scale.Pixel(3, row);
        ++seen[static_cast<size_t>(index)];
        // Integer division gives each colour 3 or 4 rows: rows 0 to 3 are colour 0, row 4 is 128 /
        // 100 = 1, and row 99 is 3168 / 100 = 31.
        EXPECT_EQ(index, row * 32 / 100) << row;
    }
    for (int i = 0; i < 32; ++i)
        EXPECT_GT(seen[static_cast<size_t>(i)], 0) << "colour " << i << " shows";
    EXPECT_EQ(seen[255], 0) << "no byte outside the 33 colours";
    scale.Resize(64, 8, true);
    // The ramp now follows the column: 63 * 32 / 64 = 31, and column 0 stays colour 0 even in the
    // last row.
    EXPECT_EQ(*scale.Pixel(63, 0), 31) << "a wide bar runs along its width";
    EXPECT_EQ(*scale.Pixel(0, 7), 0);

    CDibArea map(false);
    map.Resize(30, 20, false);
    EXPECT_EQ(*map.Pixel(0, 0), 0);
    // The pattern grows with column plus row over width plus height: 29 + 19 = 48 gives 1536 / 50
    // = 30, and 10 + 5 = 15 gives 480 / 50 = 9.
    EXPECT_EQ(*map.Pixel(29, 19), 48 * 32 / 50 % 32);
    EXPECT_EQ(*map.Pixel(10, 5), 15 * 32 / 50);
}

TEST_F(DibArea, ThePictureIsDrawnInItsColours) {
    CDibArea scale(true);
    // With 32 rows each row has its own colour, row n being colour n, so a pixel's height tells
    // its colour.
    scale.Resize(4, 32, false);
    scale.SetColourTable(CDibArea::Gold);
    CDC dc;
    CBitmap surface;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(surface.CreateCompatibleBitmap(&dc, 40, 60));
    CBitmap* old = dc.SelectObject(&surface);
    // A background that can be told from the picture shows whether a pixel was drawn on at all.
    dc.FillSolidRect(0, 0, 40, 60, RGB(1, 2, 3));
    // The rectangle is 4 by 32, the size of the picture, so one picture element lands on one
    // pixel.
    scale.Draw(&dc, CRect(10, 10, 14, 42), true);
    // Row 0 (the lowest values, colour 0: the gold table's entry 32, black) is the bottom row.
    EXPECT_EQ(dc.GetPixel(11, 41), RGB(0, 0, 0));
    // The picture stands bottom up, so its top line, y = 10, is row 31.
    EXPECT_EQ(dc.GetPixel(11, 10), RGB(255, 255, 200)) << "colour 31: the table's entry 1";
    EXPECT_NE(dc.GetPixel(8, 25), RGB(1, 2, 3)) << "the sunken edge 2 pixels outside";
    // Twice the size both ways: each element covers 2 by 2 pixels, so (21, 1) still belongs to
    // column 0 of the top row.
    scale.DrawStretched(&dc, CRect(20, 0, 28, 64), false);
    EXPECT_EQ(dc.GetPixel(21, 1), RGB(255, 255, 200));
    // The surface is destroyed before the device context, and a bitmap cannot be deleted while it
    // is selected, so the old one goes back first.
    dc.SelectObject(old);
}

TEST_F(DibArea, AWrittenPictureCarriesTheColoursItsHeaderAnnounces) {
    CDibArea area(false);
    area.Resize(6, 3, false);
    // Every pixel gets its own value, 10 to 27, so a swapped row or column would show in the file.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 6; ++column)
            *area.Pixel(column, row) = static_cast<unsigned char>(row * 6 + column + 10);
    // Chosen after the pixels are written: changing the table must leave the picture bytes as they
    // are.
    area.SetColourTable(CDibArea::Gold);
    platform::testing::TempFolder folder("dib-area");
    fs::path const path = folder.Path() / "area.bmp";
    {
        // The inner block closes the file before the script opens it.
        CFile file;
        ASSERT_TRUE(file.Open(path.wstring().c_str(), CFile::modeCreate | CFile::modeWrite));
        ASSERT_TRUE(area.Bitmap().WriteToFile(file));
    }
    std::vector<std::string> const lines = platform::testing::CommandOutputLines(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData("bmp_tool.py")) + " read " +
        platform::testing::ShellQuoted(path.string()));
    // Six lines are the file header, the info header, the table and the three rows.
    ASSERT_EQ(lines.size(), 6u);
    // 14 + 40 + 33 x 4 = 186 bytes before the bits, 3 rows of 8 bytes after them.
    EXPECT_EQ(lines[0], "file BM 0 210 0 0 186") << "the size field holds 0";
    EXPECT_EQ(lines[1], "info 40 6 3 1 8 0 0 0 0 33 33") << "image size 0: the rows as they stand";
    std::string table = "table";
    for (int k = 0; k < 33; ++k)
        table += " " + Word(area.ColourTable()[k]);
    EXPECT_EQ(lines[2], table);
    // Each entry adds a blank and six digits, so 5 + 33 * 7 = 236 characters.
    EXPECT_EQ(lines[2].size(), 5u + 33u * 7u) << "33 entries";
    // Values 10 to 15 are 0a to 0f, followed by two zero bytes that pad the 6 pixels to 8. The
    // last row holds 22 to 27, which is 16 to 1b.
    EXPECT_EQ(lines[3], "row 0a0b0c0d0e0f0000");
    EXPECT_EQ(lines[5], "row 161718191a1b0000");
}

}  // namespace
