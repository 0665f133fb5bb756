// Tables of delimited row texts and the value table: columns, keyed rows, pictures, the
// alphabetical insert and its sort key, number formats, and printing every row to PDF.

#include "PdfText.h"
#include "RavelinTestSupport.h"

#include <QImage>

#include "result-views/ui/WerteTablView4.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Reaches the direct print command.
class PrintableTabellenView : public CTabellenView {
public:
    void PrintNow() { OnDruckeJetzt(); }
};

// The mask asks for the picture index alone. The item starts zeroed, so its sub-item is 0, the
// first column.
int PictureOf(CListCtrl& list, int row) {
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    list.GetItem(&item);
    return item.iImage;
}

// Keeps only the alignment bits, as a column's format may carry other flags that would spoil a
// comparison with LVCFMT_LEFT or LVCFMT_RIGHT.
int Format(CListCtrl& list, int column) {
    LVCOLUMN c{};
    c.mask = LVCF_FMT;
    list.GetColumn(column, &c);
    return c.fmt & LVCFMT_JUSTIFYMASK;
}

// Fixture for either table class: View has to offer GetThisClass and the row methods used here.
// The aliases below give each class its own fixture, whose name also becomes the name of its test
// suite.
template <class View>
class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ravelintest::StartWindowsAndSeas();
        ASSERT_TRUE(host.Make(700, 500));
        view = static_cast<View*>(View::GetThisClass()->CreateObject());
        ASSERT_TRUE(host.Place(view, 600, 400));
    }
    void TearDown() override {
        view->DestroyWindow();
        host.DestroyWindow();
    }
    // ZeileEinfuegen takes writable text, so the literal is copied into a buffer that lives for
    // the length of the call. Change does the same for ZeileAendern.
    void Insert(const wchar_t* row, int image, unsigned long data) {
        std::wstring buffer(row);
        view->ZeileEinfuegen(buffer.data(), image, data);
    }
    void Change(const wchar_t* row, int image) {
        std::wstring buffer(row);
        view->ZeileAendern(buffer.data(), image);
    }
    CListCtrl& List() { return view->GetListCtrl(); }
    ravelintest::Host host;
    View* view = nullptr;
};

using TabellenView = TableTest<CTabellenView>;
using WerteTablView4 = TableTest<CWerteTablView4>;

TEST_F(TabellenView, TitlesMakeColumnsWithWidthsByTheirLength) {
    // The empty title between the two bars still makes a column, so the count is 3.
    view->SetzeSpaltentitel(L"A||C");
    EXPECT_EQ(3, view->ColumnCount());
    EXPECT_STREQ(L"", view->ColumnTitle(1));
    view->SetzeSpaltentitel(L"Name|Value|Unit");
    view->BildeSpalten();
    ASSERT_EQ(3, List().GetHeaderCtrl()->GetItemCount());
    // The widths follow the titles at 20 for each character: four letters give 80, five give 100.
    EXPECT_EQ(80, view->Spaltenbreite(0));
    EXPECT_EQ(100, view->Spaltenbreite(1));
    EXPECT_EQ(80, view->Spaltenbreite(2));
    EXPECT_EQ(LVCFMT_LEFT, Format(List(), 0));
    EXPECT_EQ(LVCFMT_RIGHT, Format(List(), 1));
    EXPECT_EQ(LVCFMT_RIGHT, Format(List(), 2));
}

TEST_F(TabellenView, RowsAreKeyedByTheirFirstColumn) {
    view->SetzeSpaltentitel(L"Name|Value|Unit");
    view->BildeSpalten();
    Insert(L"Speed|1200|rpm", 1, 7);
    Insert(L"Torque|85|Nm", 2, 8);
    // Torque was inserted last and stands first: this table puts a new row on top and does not
    // sort. The picture and data of Speed move down with it to row 1.
    EXPECT_EQ(CString(L"Torque"), List().GetItemText(0, 0));
    EXPECT_EQ(CString(L"Speed"), List().GetItemText(1, 0));
    EXPECT_EQ(1, PictureOf(List(), 1));
    EXPECT_EQ(DWORD_PTR(7), List().GetItemData(1));
    EXPECT_EQ(1, view->ZeileFinden(L"speed"));
    EXPECT_EQ(-1, view->ZeileFinden(L"Power"));

    // Only the elements given are replaced: the unit stays "rpm", and picture -1 means keep the
    // present one.
    Change(L"Speed|1300", -1);
    EXPECT_EQ(CString(L"1300"), List().GetItemText(1, 1));
    EXPECT_EQ(CString(L"rpm"), List().GetItemText(1, 2));
    EXPECT_EQ(1, PictureOf(List(), 1));
    Change(L"Torque||Nm2", 3);  // an empty element stops the filling
    // Filling stops at the empty element, so the value stays 85 and "Nm2" after it is never
    // reached. The picture is set all the same.
    EXPECT_EQ(CString(L"85"), List().GetItemText(0, 1));
    EXPECT_EQ(CString(L"Nm"), List().GetItemText(0, 2));
    EXPECT_EQ(3, PictureOf(List(), 0));
    // Changing an unknown key does not add a row, and deleting one removes nothing; the count
    // stays at 2.
    Change(L"Power|1", 2);  // unknown key
    view->ZeileLoeschen(L"Power");
    EXPECT_EQ(2, List().GetItemCount());

    // A key without further elements makes a row with empty cells, while an empty key is refused.
    Insert(L"Solo", 0, 0);
    EXPECT_EQ(3, List().GetItemCount());
    EXPECT_EQ(CString(L""), List().GetItemText(0, 1));
    Insert(L"", 0, 0);
    EXPECT_EQ(3, List().GetItemCount());
    view->ZeileLoeschen(L"SOLO");
    EXPECT_EQ(2, List().GetItemCount());
    view->AllesLoeschen();
    EXPECT_EQ(0, List().GetItemCount());
}

TEST_F(TabellenView, WithoutColumnsNothingIsInserted) {
    Insert(L"Speed|1200", 1, 0);
    EXPECT_EQ(0, List().GetItemCount());
}

TEST(TabellenViewPrinting, EveryRowReachesThePdfOnFurtherPages) {
    ravelintest::StartWindowsAndSeas();
    ravelintest::Host host;
    ASSERT_TRUE(host.Make(700, 500));
    // A view of the printing class itself (a view deletes itself when its window goes).
    auto* view = new PrintableTabellenView;
    ASSERT_TRUE(host.Place(view, 600, 400));
    view->SetzeSpaltentitel(L"Kanal|Pegel|Einheit");
    const int widths[] = {120, 80, 60};
    view->BildeSpalten(widths);
    const int count = 900;
    // Inserts from the highest number down: as each new row goes on top, the finished table reads
    // K0, K1 and so on to K899.
    for (int i = count - 1; i >= 0; --i) {
        std::wstring row = L"K" + std::to_wstring(i) + L"|" + std::to_wstring(i * 3) + L"|dB";
        view->ZeileEinfuegen(row.data(), 1, 0);
    }
    platform::testing::TempFolder temp;
    const std::string pdf = (temp / "table.pdf").string();
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf));
    view->PrintNow();
    platform::ui::SetDefaultPrinterOutput(L"");
    const std::string text = ravelintest::PdfText(pdf);
    // The blank after the number matters: without it "K1" would also be found in "K10" and a lost
    // row could pass unnoticed.
    for (int i = 0; i < count; ++i)
        ASSERT_NE(std::string::npos, text.find("K" + std::to_string(i) + " ")) << i;
    EXPECT_NE(std::string::npos, text.find("Einheit"));
    EXPECT_GE(ravelintest::PdfPages(pdf), 2);
    view->DestroyWindow();
    host.DestroyWindow();
}

TEST_F(WerteTablView4, ColumnsAreFilledUpToFour) {
    view->SpaltenEinrichten(L"Quantity|Value", 120, 80, 80, 200);
    ASSERT_EQ(4, List().GetHeaderCtrl()->GetItemCount());
    int w0 = 0, w1 = 0, w2 = 0, w3 = 0;
    view->Spaltenbreiten(w0, w1, w2, w3);
    EXPECT_EQ(120, w0);
    EXPECT_EQ(80, w1);
    // Only two titles are given, so the columns filled up to four get a width of 50, whatever was
    // asked for them (80 and 200).
    EXPECT_EQ(50, w2);
    EXPECT_EQ(50, w3);
    EXPECT_EQ(LVCFMT_LEFT, Format(List(), 0));
    for (int c : {1, 2, 3})
        EXPECT_EQ(LVCFMT_RIGHT, Format(List(), c));
}

TEST_F(WerteTablView4, ValuesMakeRowsInAlphabeticalPlace) {
    view->SpaltenEinrichten(L"Name|X|Y|Comment", 100, 80, 80, 120);
    view->NeuerWert(L"Level", 12.5f, 3.25f, 1);
    ASSERT_EQ(1, List().GetItemCount());
    // Values of this size are padded to eight characters with two decimals, which lines up the
    // points in the column.
    EXPECT_EQ(CString(L"   12.50"), List().GetItemText(0, 1));
    EXPECT_EQ(CString(L"    3.25"), List().GetItemText(0, 2));
    EXPECT_EQ(1, PictureOf(List(), 0));
    // 25000 appears without decimals. This form takes a single value, so the second cell is reset
    // to a blank; -1 keeps the picture.
    view->NeuerWert(L"level", 25000.0f, -1);  // the same row: keys ignore letter case
    ASSERT_EQ(1, List().GetItemCount());
    EXPECT_EQ(CString(L"25000"), List().GetItemText(0, 1));
    EXPECT_EQ(CString(L" "), List().GetItemText(0, 2));
    EXPECT_EQ(1, PictureOf(List(), 0));
    // The comment is shown as it stands: its percent sign must not be read as the start of a
    // format conversion.
    view->NeuerWert(L"Level", -12000.0f, L"5% over", 2);
    EXPECT_EQ(CString(L"-12000"), List().GetItemText(0, 1));
    EXPECT_EQ(CString(L"5% over"), List().GetItemText(0, 3));
    view->NeuerWert(L"Level", L"n/a", -1);
    EXPECT_EQ(CString(L"n/a"), List().GetItemText(0, 1));

    view->AllesLoeschen();
    // The order goes by character code, so capitals come before small letters and "alpha" lands
    // after "Gamma". NeuerEintrag gives "Alpha" and "alpha" a row each, unlike NeuerWert, which
    // found "Level" under "level".
    for (const wchar_t* name : {L"Beta", L"Alpha", L"Gamma", L"alpha"})
        view->NeuerEintrag(name);
    const wchar_t* order[] = {L"Alpha", L"Beta", L"Gamma", L"alpha"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CString(order[i]), List().GetItemText(i, 0));
    EXPECT_EQ(DWORD_PTR(0x41424344u), static_cast<DWORD_PTR>(static_cast<uint32_t>(CWerteTablView4::SortKey(L"ABCD"))));
}

TEST(WerteTablView4Keys, SortKeysPackTheFirstFourCharacters) {
    // The first character takes the highest byte ('A' is 0x41), and missing ones count as zero, so
    // "AB" sorts before "ABC". From the fifth character on, differences have no effect on the key.
    EXPECT_EQ(0x41420000, CWerteTablView4::SortKey(L"AB"));
    EXPECT_EQ(0x41424344, CWerteTablView4::SortKey(L"ABCDE"));
    EXPECT_EQ(0, CWerteTablView4::SortKey(L""));
    EXPECT_EQ(-1, CWerteTablView4::Vergleichsfunktion(1, 2, 0));
    // The result is the sign of a signed comparison, 1 and not the difference of 12.
    EXPECT_EQ(1, CWerteTablView4::Vergleichsfunktion(5, -7, 0));
    EXPECT_EQ(0, CWerteTablView4::Vergleichsfunktion(3, 3, 0));
}

TEST_F(WerteTablView4, SortingFollowsTheKeys) {
    view->SpaltenEinrichten(L"Name", 100, 0, 0, 0);
    for (const wchar_t* name : {L"Delta", L"Alpha", L"Charlie"})
        view->NeuerEintrag(name);
    // The names already stand in order, so row 0 is Alpha. The largest int as its key puts it
    // behind Charlie and Delta, which shows that sorting uses the stored keys and not the texts.
    List().SetItemData(0, 0x7FFFFFFF);  // Alpha moves to the end
    view->ZeilenSortieren(0);
    EXPECT_EQ(CString(L"Charlie"), List().GetItemText(0, 0));
    EXPECT_EQ(CString(L"Delta"), List().GetItemText(1, 0));
    EXPECT_EQ(CString(L"Alpha"), List().GetItemText(2, 0));
}

TEST_F(WerteTablView4, OnlyFormatsOfOneFloatingConversionAreTaken) {
    view->SpaltenEinrichten(L"Name|X|Y", 100, 80, 80, 0);
    // The accepted format replaces the padded default: 1.26 becomes "1.3" with no blanks in front.
    ASSERT_TRUE(view->SetzeFloatFormat(L"%.1f"));
    view->NeuerWert(L"P", 1.26f, 0.5f, -1);
    EXPECT_EQ(CString(L"1.3"), List().GetItemText(0, 1));
    EXPECT_EQ(CString(L"0.5"), List().GetItemText(0, 2));
    // Text and integer conversions, two conversions, none at all or an unfinished one are refused,
    // and the format set before stays in force.
    for (const wchar_t* bad : {L"%s", L"%d", L"%f %f", L"abc", L"%n", L"%.1f and far too long text", L"%"}) {
        EXPECT_FALSE(view->SetzeFloatFormat(bad)) << CString(bad).GetString();
        EXPECT_STREQ(L"%.1f", view->FloatFormat());
    }
    // Flags, width, precision and exponent form are allowed, and "%%" does not count as a second
    // conversion.
    EXPECT_TRUE(view->SetzeFloatFormat(L"%+08.3e %%"));
    const std::wstring longName(120, L'N');
    view->NeuerWert(longName.c_str(), 1.0f, -1);
    // The first column keeps 79 of the 120 characters, so the row is looked up by the shortened
    // name.
    EXPECT_EQ(79, List().GetItemText(view->ZeileFinden(longName.substr(0, 79).c_str()), 0).GetLength());
}

}  // namespace
