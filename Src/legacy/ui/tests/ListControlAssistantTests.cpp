// The list-control assistant on a real report-view list on the offscreen platform: columns,
// rows and tags, selection, cells, sorting, clipboard text, iteration, editing and styles.

#include "FacettaTestSupport.h"

#include "legacy/ui/ListControlAssistant.h"

#include "dialog-toolkit/ui/Clipboard.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kListId = 3101;

// A fixture object is made per test, so each test starts with an empty list and an assistant whose
// column count has not been touched by another test.
class ListAssistantTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"List host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 520, 300,
                                  nullptr, nullptr));
        // The styles matter to the tests: LVS_REPORT gives columns, LVS_EDITLABELS allows the
        // label editor of the edit test, and leaving out LVS_SINGLESEL allows several selected
        // rows. The styles test later checks that LVS_SHOWSELALWAYS survives a change of view.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS,
                                CRect(5, 5, 505, 260), &host, kListId));
    }
    void TearDown() override {
        // The child goes before its parent. Pumping afterwards handles messages still queued for
        // the two windows, so that they do not run into the next test.
        list.DestroyWindow();
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    // Columns "A", "B", "C" and one row per text triple, tagged 10, 20, 30, ...
    void Fill(std::vector<std::vector<const wchar_t*>> const& rows) {
        // Three columns are appended whatever the rows hold, so a test that fills twice must call
        // DeleteContentAndColumns in between.
        for (const wchar_t* name : {L"A", L"B", L"C"})
            assistant.AddColumn(name, LVCFMT_LEFT, L"wide enough");
        long tag = 10;
        for (auto const& cells : rows) {
            // The first text goes in with the row itself, so each row needs at least one; the loop
            // below starts at column 1 for the others.
            const int row = assistant.AddRow(tag, cells[0], -1);
            for (size_t column = 1; column < cells.size(); ++column)
                assistant.SetValueC(row, static_cast<int>(column), cells[column]);
            tag += 10;
        }
    }
    // Takes its row count from the control and its texts from the assistant, top to bottom.
    std::vector<std::wstring> Column(int column) {
        std::vector<std::wstring> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.emplace_back(assistant.GetValue(row, column).GetString());
        return texts;
    }
    // Walks the assistant's own begin and end, so a comparison of tags also exercises the
    // iterator.
    std::vector<long> Tags() {
        std::vector<long> tags;
        for (long tag : assistant)
            tags.push_back(tag);
        return tags;
    }

    CWnd host;
    CListCtrl list;
    // Declared after the list because members are built in this order. It is constructed before
    // SetUp creates the window, so it must not need a window handle at construction.
    CListControlAssistant assistant{list};
};

TEST_F(ListAssistantTest, AColumnWithoutSizeTextIsSizedByItsNameAndOneSpaceAndTheFirstBecomesColumnZero) {
    assistant.AddColumn(L"Name", LVCFMT_LEFT, L"");
    EXPECT_EQ(assistant.GetColumnCount(), 1);
    EXPECT_EQ(assistant.GetColumnName(0), L"Name");
    CClientDC dc(&list);
    // No font is selected into the context, so the expected width is that of the context's current
    // font and not necessarily that of the list.
    EXPECT_EQ(list.GetColumnWidth(0), dc.GetTextExtent(L"Name ").cx) << "measured in a context of the window";
    EXPECT_GT(dc.GetTextExtent(L"Name ").cx, dc.GetTextExtent(L"Name").cx) << "the space counts";

    assistant.AddColumn(L"Wert", LVCFMT_RIGHT, L"-1234.5678");
    EXPECT_EQ(assistant.GetColumnName(1), L"Wert") << "appended after the first";
    EXPECT_EQ(list.GetColumnWidth(1), dc.GetTextExtent(L"-1234.5678 ").cx);
    LVCOLUMN info{};
    // GetColumn fills in just the fields named in the mask; without LVCF_FMT the alignment would
    // stay at zero.
    info.mask = LVCF_FMT;
    ASSERT_TRUE(list.GetColumn(1, &info));
    EXPECT_EQ(info.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
    EXPECT_EQ(assistant.GetColumnName(7), L"") << "a column that does not exist";
}

TEST_F(ListAssistantTest, ColumnWidthsFromATextAndFittedToContentsOrHeading) {
    assistant.AddColumn(L"A rather long heading", LVCFMT_LEFT, L"x");
    assistant.AddRow(1, L"short", -1);
    assistant.SetColumnWidth(0, L"0123456789");
    // This width comes from the control's own string measure plus 12 pixels, unlike AddColumn,
    // which measures the text and a space in a device context.
    EXPECT_EQ(list.GetColumnWidth(0), list.GetStringWidth(L"0123456789") + 12);

    assistant.FitColumnWidth(0);
    // The expected width is worked out by hand, once with the heading and once from the contents.
    // The second leaves the column at the narrower width, so the FitColumnWidth that follows has
    // to widen it again.
    list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    const int withHeading = list.GetColumnWidth(0);
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    const int contents = list.GetColumnWidth(0);
    assistant.FitColumnWidth(0);
    EXPECT_EQ(list.GetColumnWidth(0), std::max(contents, withHeading));
    EXPECT_GT(withHeading, contents) << "the heading is the wider here";

    const int before = list.GetColumnWidth(0);
#ifndef _DEBUG
    // The list has one column, so index 1 is the first one past the count. The two calls are made
    // in builds without _DEBUG; elsewhere the width is compared with itself untouched.
    assistant.SetColumnWidth(1, L"much much wider than before");
    assistant.FitColumnWidth(1);
#endif
    EXPECT_EQ(list.GetColumnWidth(0), before) << "a column index at or past the count leaves the control alone";
}

TEST_F(ListAssistantTest, RowsCarryTagsAndARowWithImageMinusOneGetsNoImage) {
    assistant.AddColumn(L"Name", LVCFMT_LEFT, L"");
    // The tags cover a negative number and the largest 32-bit one, to show that the full signed
    // range comes back unchanged.
    EXPECT_EQ(assistant.AddRow(-7, L"first", -1), 0);
    EXPECT_EQ(assistant.AddRowC(2147483647, L"second", 3), 1) << "the row count before the call";
    EXPECT_EQ(assistant.size(), 2U);
    // A row inserted without an image beside them for comparison.
    ASSERT_EQ(list.InsertItem(2, L"plain"), 2);
    auto image = [&](int row) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        // The preset 99 shows whether GetItem really filled the field in.
        item.iImage = 99;
        EXPECT_TRUE(list.GetItem(&item));
        return item.iImage;
    };
    // Compared with the plainly inserted row instead of a fixed number, so the test does not
    // depend on what the control reports for a row without an image.
    EXPECT_EQ(image(0), image(2)) << "image -1 sets none";
    EXPECT_EQ(image(1), 3);
    list.DeleteItem(2);

    EXPECT_EQ(assistant.GetTag(0), -7);
    EXPECT_EQ(assistant.GetTag(1), 2147483647);
    // Zero is also a possible tag, so the result alone does not tell a missing row from a row
    // tagged 0.
    EXPECT_EQ(assistant.GetTag(5), 0) << "a row that does not exist";
    assistant.SetTag(0, 42);
    EXPECT_EQ(assistant.GetTag(0), 42);
    assistant.SetImage(0, 5);
    EXPECT_EQ(image(0), 5);
    assistant.RemoveRow(0);
    EXPECT_EQ(assistant.size(), 1U);
    // Removing row 0 moved the second row up; row numbers held across a removal are stale, while
    // tags stay with their rows.
    EXPECT_EQ(assistant.GetValue(0, 0), L"second");
}

TEST_F(ListAssistantTest, NoSelectionThrowsOrGivesZeroAndTheFirstSelectedRowCounts) {
    Fill({{L"a"}, {L"b"}, {L"c"}});
    EXPECT_EQ(assistant.GetSelectedRow(), -1);
    EXPECT_THROW(assistant.GetSelectedTag(), CNoSelection);
    // The variant that does not throw gives 0, which a caller cannot tell from a selected row
    // tagged 0.
    EXPECT_EQ(assistant.GetSelectedTagNE(), 0);

    list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    // Row 2 is selected before row 1, so the answer 1 below shows that the search goes by position
    // and not by the order of selecting.
    assistant.SetSelectedRow(2);
    assistant.SetSelectedRow(1);
    EXPECT_EQ(assistant.GetSelectedRow(), 1) << "the first selected from the top";
    EXPECT_EQ(assistant.GetSelectedTag(), 20);
    EXPECT_EQ(assistant.GetSelectedTagNE(), 20);
    EXPECT_EQ(list.GetSelectedCount(), 2U) << "selecting adds, it does not replace";
    EXPECT_EQ(list.GetItemState(1, LVIS_FOCUSED), LVIS_FOCUSED) << "the focus stays";
}

TEST_F(ListAssistantTest, DeleteSelectedRowsRemovesThreeSelectedRowsWhereverTheyAre) {
    Fill({{L"r0"}, {L"r1"}, {L"r2"}, {L"r3"}, {L"r4"}, {L"r5"}});
    // First, middle and last row. Deleting from the top by the old numbers would go wrong: once
    // row 0 is gone, r3 stands at 2 and r4 at 3.
    for (int row : {0, 3, 5})
        assistant.SetSelectedRow(row);
    assistant.DeleteSelectedRows();
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"r1", L"r2", L"r4"}));
    EXPECT_EQ(Tags(), (std::vector<long>{20, 30, 50}));
    assistant.DeleteSelectedRows();
    EXPECT_EQ(assistant.size(), 3U) << "nothing selected: nothing deleted";
}

TEST_F(ListAssistantTest, CellsReadBackCutTo499CharactersAndMissingCellsAreEmpty) {
    Fill({{L"a", L"b", L"c"}});
    const std::wstring long600(600, L'x');
    std::wstring marked = long600;
    // E at index 498 is the last character that fits into 499 and F at 499 the first that is lost,
    // so a cut one too early or too late shows up.
    marked[498] = L'E';
    marked[499] = L'F';
    assistant.SetValue(0, 1, marked.c_str());
    const CString back = assistant.GetValue(0, 1);
    EXPECT_EQ(back.GetLength(), 499);
    EXPECT_EQ(std::wstring(back.GetString()), marked.substr(0, 499));
    EXPECT_EQ(assistant.GetValue(0, 7), L"");
    EXPECT_EQ(assistant.GetValue(3, 0), L"");
    EXPECT_EQ(assistant.GetValue(0, 2), L"c");
}

TEST_F(ListAssistantTest, SortIsAscendingByCharacterCodeAndAColumnPastTheCountChangesNothing) {
    struct Case {
        std::vector<const wchar_t*> texts;
        std::vector<std::wstring> sorted;
    };
    // By character code, capitals come before small letters, the underscore (0x5F) between Z
    // (0x5A) and a (0x61), and ü (0xFC) after z (0x7A). Digits compare as characters, so "10"
    // comes before "9".
    const Case cases[] = {
        {{L"b", L"B", L"a"}, {L"B", L"a", L"b"}},
        {{L"Zeta", L"alpha", L"Alpha", L"_x", L"10", L"9"}, {L"10", L"9", L"Alpha", L"Zeta", L"_x", L"alpha"}},
        {{L"ü", L"u", L"z"}, {L"u", L"z", L"ü"}},
    };
    for (Case const& c : cases) {
        assistant.DeleteContentAndColumns();
        std::vector<std::vector<const wchar_t*>> rows;
        for (const wchar_t* text : c.texts)
            rows.push_back({L"row", text});
        Fill(rows);
        // The count itself is the smallest index past the columns, the edge where a check off by
        // one would let the sort through.
        assistant.Sort(assistant.GetColumnCount());
        EXPECT_EQ(Column(1), std::vector<std::wstring>(c.texts.begin(), c.texts.end())) << "column past the count";
        assistant.Sort(1);
        EXPECT_EQ(Column(1), c.sorted);
        // A sort that toggled its direction on a repeated call would fail here.
        assistant.Sort(1);
        EXPECT_EQ(Column(1), c.sorted) << "sorting twice keeps the ascending order";
    }
}

TEST_F(ListAssistantTest, RowsSharingATagAreSortedByTheirOwnTexts) {
    assistant.AddColumn(L"Name", LVCFMT_LEFT, L"");
    // The tag 5 is shared by the four rows, so a sort that looked a row up by its tag would find
    // the same text for each and could not order them.
    for (const wchar_t* text : {L"c", L"a", L"d", L"b"})
        assistant.AddRow(5, text, -1);
    assistant.Sort(0);
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
}

TEST_F(ListAssistantTest, ColumnsGoToTheClipboardTabSeparatedWithCrLfAfterEveryRow) {
    Fill({{L"a", L"b", L"c"}, {L"d", L"e", L"f"}});
    // The end column is exclusive: 1 to 3 takes columns 1 and 2, here b and c of the first row.
    assistant.ColumnsToClipboard(1, 3, false);
    CString text;
    ASSERT_TRUE(Clipboard::StringFromClipboard(text));
    EXPECT_EQ(text, L"b\tc\r\ne\tf\r\n");

    assistant.SetSelectedRow(1);
    // The last argument limits the copy to selected rows, so just the second row arrives, with
    // columns 0 and 1.
    assistant.ColumnsToClipboard(0, 2, true);
    ASSERT_TRUE(Clipboard::StringFromClipboard(text));
    EXPECT_EQ(text, L"d\te\r\n");

    assistant.ColumnsToClipboard(2, 2, false);
    ASSERT_TRUE(Clipboard::StringFromClipboard(text));
    EXPECT_EQ(text, L"\r\n\r\n") << "first not below end: an empty line per row";
}

TEST_F(ListAssistantTest, NoRowTakenLeavesTheClipboardEmpty) {
    // The flag decides both whether there is a row and whether the copy is limited to selected
    // ones, so the two passes reach an empty result in different ways.
    for (bool withRows : {false, true}) {
        assistant.DeleteContentAndColumns();
        if (withRows)
            Fill({{L"a", L"b"}});
        // Puts a known text there first. The failing read below then shows that the copy emptied
        // the clipboard and did not merely leave it alone.
        ASSERT_TRUE(Clipboard::StringToClipboard(L"before"));
        assistant.ColumnsToClipboard(0, 2, withRows);
        CString text = L"unchanged";
        EXPECT_FALSE(Clipboard::StringFromClipboard(text)) << (withRows ? "nothing selected" : "no rows");
        EXPECT_EQ(text, L"unchanged");
    }
}

TEST_F(ListAssistantTest, IterationYieldsTheTagsFromTheTopAndNothingForAnEmptyList) {
    assistant.AddColumn(L"Name", LVCFMT_LEFT, L"");
    EXPECT_TRUE(assistant.begin() == assistant.end());
    int steps = 0;
    for (long tag : assistant) {
        (void)tag;
        ++steps;
    }
    EXPECT_EQ(steps, 0);

    assistant.AddRow(7, L"x", -1);
    assistant.AddRow(-3, L"y", -1);
    assistant.AddRow(11, L"z", -1);
    EXPECT_EQ(Tags(), (std::vector<long>{7, -3, 11}));
    auto it = assistant.begin();
    auto earlier = it++;
    EXPECT_EQ(*earlier, 7) << "postfix gives the earlier value";
    EXPECT_EQ(*it, -3);
    // The assignment goes through a reference to the same iterator, which must keep its row and
    // its owner.
    auto& same = it;
    it = same;
    EXPECT_EQ(*it, -3) << "self-assignment changes nothing";
    ++it;
    // The iterator stands on row 2 after the step before; this prefix step takes it to 3, the row
    // count, which equals the end.
    EXPECT_TRUE(++it == assistant.end()) << "past the last row is the end";
    EXPECT_TRUE(CListControlAssistant::iterator() != assistant.end()) << "no owner is another iterator";
}

TEST_F(ListAssistantTest, DeleteColumnLowersTheCountEvenWithoutSuchAColumnAndContentAndColumnsGoAll) {
    Fill({{L"a", L"b", L"c"}});
    assistant.DeleteColumn(1);
    EXPECT_EQ(assistant.GetColumnCount(), 2);
    EXPECT_EQ(assistant.GetValue(0, 1), L"c") << "the later column moved down";
    // The control still has A and C, but the assistant's count falls from 2 to 1, so the two no
    // longer agree from here on.
    assistant.DeleteColumn(40);
    EXPECT_EQ(assistant.GetColumnCount(), 1);

    // The assistant trusts its own count: of the two columns left it deletes one, the first.
    assistant.DeleteContentAndColumns();
    EXPECT_EQ(assistant.GetColumnCount(), 0);
    EXPECT_EQ(assistant.size(), 0U);
    EXPECT_EQ(assistant.GetColumnName(0), L"C");
    EXPECT_EQ(assistant.GetColumnName(1), L"");
}

TEST_F(ListAssistantTest, DeleteAllRowsKeepsTheColumnsAndContentAndColumnsRemovesBothFromTheLast) {
    // Two texts per row leave the third column's cells empty; the column itself still counts.
    Fill({{L"p", L"q"}, {L"r", L"s"}});
    assistant.DeleteAllRows();
    EXPECT_EQ(assistant.size(), 0U);
    EXPECT_EQ(assistant.GetColumnCount(), 3) << "columns stay";
    EXPECT_EQ(assistant.GetColumnName(2), L"C");
    assistant.AddRow(1, L"again", -1);
    assistant.DeleteContentAndColumns();
    EXPECT_EQ(assistant.size(), 0U);
    EXPECT_EQ(assistant.GetColumnCount(), 0);
    EXPECT_EQ(assistant.GetColumnName(0), L"") << "no column left";
}

TEST_F(ListAssistantTest, BeginEditOpensTheLabelEditorOverTheCellWithItsText) {
    // The second pass repeats everything with check boxes, which shift the cells to the right.
    for (bool checkBoxes : {false, true}) {
        assistant.DeleteContentAndColumns();
        Fill({{L"label", L"middle", L"right cell"}});
        if (checkBoxes)
            assistant.SetWithCheckboxes();
        // Fixed widths make the expected editor position a plain sum.
        list.SetColumnWidth(0, 90);
        list.SetColumnWidth(1, 70);
        list.SetColumnWidth(2, 120);
        platform::ui::PumpPending();
        // Where the control opens the label's own editor.
        CEdit* plain = list.EditLabel(0);
        ASSERT_NE(plain, nullptr);
        CRect labelBox;
        plain->GetWindowRect(&labelBox);
        list.ScreenToClient(&labelBox);
        list.CancelEditLabel();
        platform::ui::PumpPending();

        assistant.BeginEdit(0, 2);
        EXPECT_EQ(assistant.GetEditColumn(), 2);
        CEdit* edit = list.GetEditControl();
        ASSERT_NE(edit, nullptr);
        CString text;
        edit->GetWindowText(text);
        EXPECT_EQ(text, L"right cell");
        int start = -1;
        int end = -1;
        edit->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, text.GetLength()) << "all of it selected";
        CRect box;
        edit->GetWindowRect(&box);
        list.ScreenToClient(&box);
        // The cell starts after columns 0 and 1, so the editor stands 90 + 70 = 160 pixels right
        // of the label's, or 175 with check boxes.
        EXPECT_EQ(box.left, labelBox.left + 90 + 70 + (checkBoxes ? 15 : 0));
        EXPECT_EQ(box.Width(), 120) << "the edit column's width";
        EXPECT_EQ(box.top, labelBox.top);
        list.CancelEditLabel();
        platform::ui::PumpPending();
    }
    // Row 9 does not exist, so the 2 left by the loop must survive; the column may be taken over
    // only once an editor has opened.
    assistant.BeginEdit(9, 1);
    EXPECT_EQ(assistant.GetEditColumn(), 2) << "no editor: the edit column stays";
}

TEST_F(ListAssistantTest, StylesAreAddedNeverRemovedAndTheViewTypeIsReplaced) {
    // A style that none of the assistant's calls below sets, to show that they add to the existing
    // bits.
    list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    assistant.SetFullRowSelect();
    assistant.SetHoverSelection();
    assistant.SetWithCheckboxes();
    assistant.SetWithGridlines();
    // The whole mask is compared, so a setter that dropped an earlier bit or brought in an extra
    // one would fail.
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_HEADERDRAGDROP | 0x20 | 0x80 | 0x04 | 0x01));
    EXPECT_EQ(list.GetExtendedStyle() & LVS_EX_TRACKSELECT, 0U);

    assistant.SetDisplayStyle(LVS_LIST);
    EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, LVS_LIST);
    EXPECT_NE(list.GetStyle() & LVS_SHOWSELALWAYS, 0U) << "other style bits stay";
    // Going back to the report view shows that the old type bits are cleared first and not merely
    // combined with the new ones.
    assistant.SetDisplayStyle(LVS_REPORT);
    EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, LVS_REPORT);
}

TEST_F(ListAssistantTest, PictureOfAFilledSortedList) {
    assistant.SetFullRowSelect();
    assistant.SetWithGridlines();
    assistant.AddColumn(L"Serial", LVCFMT_LEFT, L"SN-000000000");
    assistant.AddColumn(L"Type", LVCFMT_LEFT, L"Gearbox 7");
    assistant.AddColumn(L"Result", LVCFMT_RIGHT, L"Result");
    const wchar_t* rows[][3] = {{L"SN-104", L"Gearbox 5", L"OK"},
                                {L"SN-101", L"Gearbox 7", L"NOK"},
                                {L"SN-103", L"Gearbox 5", L"OK"},
                                {L"SN-102", L"Engine 2", L"OK"}};
    long tag = 1;
    for (auto const& row : rows) {
        const int index = assistant.AddRow(tag++, row[0], -1);
        assistant.SetValue(index, 1, row[1]);
        assistant.SetValue(index, 2, row[2]);
    }
    // Sorting comes before selecting because the selection is given by row number: row 1 is SN-102
    // after the sort, but SN-101 before it.
    assistant.Sort(0);
    assistant.SetSelectedRow(1);
    EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"SN-101", L"SN-102", L"SN-103", L"SN-104"}));
    platform::ui::PumpPending();
    // The check asks for a result above zero and does not compare the picture with a stored one.
    EXPECT_GT(facettatest::RenderPicture(host, "antrel-list-assistant.png"), 0U);
}

}  // namespace
