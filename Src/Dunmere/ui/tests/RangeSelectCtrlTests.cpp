// The range-select controls: columns of key-part entries, marked with clicks, Ctrl+clicks,
// Shift+clicks and header clicks on Qt's offscreen platform.

#include "ControlTestSupport.h"

#include "Dunmere/ui/RangeSelectCtrl.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace controltest;

namespace {

using List = std::set<std::pair<int, CString>>;

// Entries of a part: ids from first on, named "<prefix><id>".
List Entries(int first, int count, const wchar_t* prefix) {
    List list;
    for (int id = first; id < first + count; ++id) {
        CString name;
        name.Format(L"%ls%d", prefix, id);
        // The set sorts by id first, so entry k of a list is the one expected in row k of its
        // column: Entries(7, 2, L"Sensor ") puts "Sensor 7" in row 0 and "Sensor 8" in row 1.
        list.emplace(id, name);
    }
    return list;
}

// The call's parentheses keep the commas of a braced list together; written bare inside EXPECT_EQ,
// they would split the macro's arguments.
std::map<int, bool> Map(std::initializer_list<std::pair<const int, bool>> entries) {
    return std::map<int, bool>(entries);
}

}  // namespace

// Fixture around one control. The lists go in first and the window is attached afterwards, an
// order all tests with a window keep; the clicks need the window, since they go to its handle.
class RangeSelectTest : public ControlsTest {
protected:
    // Lists of 6, 3, 0, 0, 0 and 2 entries.
    void Lists() {
        // The lengths differ on purpose: the longest list gives six rows, so column 1 has empty
        // cells from row 3 on, column 5 from row 2 on, and columns 2 to 4 hold nothing but empty
        // cells.
        const List lists[6] = {Entries(1, 6, L"Step "),  Entries(1001, 3, L"Instr "), {}, {}, {},
                               Entries(7, 2, L"Sensor ")};
        m_range.send_quinter_list(lists);
    }
    // A failed ASSERT leaves just this helper, not the test that called it; the same holds in
    // Click().
    void Attach() { ASSERT_TRUE(m_range.SubclassDlgItem(kSecondListId, &m_host)); }
    // Marked rows of a shown column.
    std::vector<int> Marked(int column) {
        std::vector<int> rows;
        // Goes over all rows of the control, not just the column's own entries, so a wrongly
        // marked empty cell would show up in the result.
        for (int row = 0; row < m_range.GetItemCount(); ++row)
            if (m_range.selected({row, column}))
                rows.push_back(row);
        return rows;
    }
    void Click(int row, int column, std::initializer_list<UINT> held = {}) {
        CRect rect;
        ASSERT_TRUE(m_range.GetSubItemRect(row, column, LVIR_BOUNDS, rect));
        platform::ui::SendClickWithKeys(m_range.m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y, held);
        // The click's messages have to be handled before the test looks at the marks.
        platform::ui::PumpPending();
    }
    void TearDown() override {
        // The control's window goes before the base class tears down its part; the member object
        // itself lives on until the fixture is destroyed.
        m_range.DestroyWindow();
        ControlsTest::TearDown();
    }

    CQuinterRangeSelectCtrl m_range;
};

TEST_F(RangeSelectTest, ColumnsListTheirPartsFromTheTop) {
    const List lists[6] = {Entries(1, 3, L"Step "), Entries(1001, 1, L"Instr "), {}, {}, {}, Entries(7, 2, L"Sensor ")};
    m_range.send_quinter_list(lists);
    Attach();
    ASSERT_EQ(m_range.GetColumnCount(), 6);
    const wchar_t* const titles[] = {L"Test steps", L"Instruments", L"Channels",
                                     L"Locations",  L"Parameters",  L"Sensors"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(HeaderText(m_range, c), titles[c]);
    ASSERT_EQ(m_range.GetItemCount(), 3);
    EXPECT_EQ(S(m_range.GetItemText(0, 0)), L"Step 1");
    EXPECT_EQ(S(m_range.GetItemText(2, 0)), L"Step 3");
    EXPECT_EQ(S(m_range.GetItemText(0, 1)), L"Instr 1001");
    EXPECT_TRUE(m_range.GetItemText(1, 1).IsEmpty());
    EXPECT_EQ(S(m_range.GetItemText(1, 5)), L"Sensor 8");
    EXPECT_NE(m_range.GetItemDataPtr(1), nullptr) << "each row points at its ids";
    // The mask looks at two style bits only: 0x8000 must be set and 0x20 clear, while other
    // extended styles may change freely.
    EXPECT_EQ(m_range.GetExtendedStyle() & 0x8020u, 0x8000u) << "border select, no full-row select";

    std::map<int, bool> marks[6];
    m_range.retrieve(marks);
    // Three entries fill all three rows, so part 0 has no empty cell and no -1 key. Part 1 has one
    // entry, and its two empty cells share the single key -1.
    EXPECT_EQ(marks[0], Map({{1, false}, {2, false}, {3, false}}));
    EXPECT_EQ(marks[1], Map({{-1, false}, {1001, false}}));
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(marks[c], Map({{-1, false}})) << c;
    EXPECT_EQ(marks[5], Map({{-1, false}, {7, false}, {8, false}}));

    // A mask of test steps and sensors: two columns with the plural names.
    m_range.set_mask(std::bitset<6>("100001"));
    // The rightmost character of the mask string is bit 0, so "100001" shows parts 0 and 5. The
    // new columns are checked only after fill().
    m_range.fill();
    ASSERT_EQ(m_range.GetColumnCount(), 2);
    EXPECT_EQ(HeaderText(m_range, 0), L"Test steps");
    EXPECT_EQ(HeaderText(m_range, 1), L"Sensors");
    m_range.full_selection();
    // Results are packed by shown column, not by part: the sensors, part 5, now come back in
    // marks[1].
    m_range.retrieve(marks);
    EXPECT_EQ(marks[0], Map({{1, true}, {2, true}, {3, true}}));
    EXPECT_EQ(marks[1], Map({{-1, false}, {7, true}, {8, true}})) << "the empty cell is never marked";
    // The first retrieve() left a -1 entry in marks[2] to marks[4], so this also shows that maps
    // without a column are emptied.
    for (int c = 2; c < 6; ++c)
        EXPECT_TRUE(marks[c].empty()) << c;

    // Another mask of as many parts keeps the columns and their titles.
    m_range.set_mask(std::bitset<6>("000011"));
    m_range.fill();
    ASSERT_EQ(m_range.GetColumnCount(), 2);
    EXPECT_EQ(HeaderText(m_range, 1), L"Sensors") << "the old title";
    EXPECT_EQ(S(m_range.GetItemText(0, 1)), L"Instr 1001");
}

TEST_F(RangeSelectTest, ClicksMarkCellsOfTheirOwnColumn) {
    Lists();
    Attach();
    m_range.full_selection();
    ASSERT_EQ(Marked(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // All three instruments are marked here, so the click must reduce the column to this one cell
    // and not switch it off.
    Click(1, 1);  // plain click on a marked cell
    EXPECT_EQ(Marked(1), std::vector<int>{1});
    EXPECT_EQ(Marked(0).size(), 6u) << "other columns are untouched";
    EXPECT_EQ(Marked(5), (std::vector<int>{0, 1}));

    Click(1, 0);
    Click(4, 0, {VK_SHIFT});
    EXPECT_EQ(Marked(0), (std::vector<int>{1, 2, 3, 4}));
    // The range runs from the anchor in row 1 to row 2, and rows 3 and 4 lose their marks. Had the
    // previous Shift+click moved the anchor to row 4, rows 2 to 4 would be marked.
    Click(2, 0, {VK_SHIFT});
    EXPECT_EQ(Marked(0), (std::vector<int>{1, 2})) << "the anchor stays";
    EXPECT_EQ(m_range.anchor(0), 1);

    Click(2, 0, {VK_CONTROL});
    EXPECT_EQ(Marked(0), std::vector<int>{1}) << "Ctrl+click inverts one cell";
    // The anchor moves to the Ctrl+clicked cell even though that click took its mark away.
    EXPECT_EQ(m_range.anchor(0), 2);
    Click(5, 0, {VK_CONTROL});
    EXPECT_EQ(Marked(0), (std::vector<int>{1, 5}));

    // Shift+click where nothing was clicked yet acts as a plain click.
    ASSERT_EQ(m_range.anchor(5), -1);
    // full_selection() marked this column without giving it an anchor, and the clicks in columns 0
    // and 1 set only their own.
    Click(1, 5, {VK_SHIFT});
    EXPECT_EQ(Marked(5), std::vector<int>{1});
    EXPECT_EQ(m_range.anchor(5), 1);

    // A click below a column's last entry changes nothing.
    Click(4, 1);
    // Row 4 exists because column 0 has six entries, but column 1 ends at row 2.
    EXPECT_EQ(Marked(1), std::vector<int>{1});
    EXPECT_EQ(m_range.anchor(1), 1);

    std::map<int, bool> marks[6];
    m_range.retrieve(marks);
    // Marks are returned by id, not by row: rows 1 and 5 of the first column are ids 2 and 6, and
    // row 1 of the second is id 1002.
    EXPECT_EQ(marks[0], Map({{1, false}, {2, true}, {3, false}, {4, false}, {5, false}, {6, true}}));
    EXPECT_EQ(marks[1], Map({{-1, false}, {1001, false}, {1002, true}, {1003, false}}));
    EXPECT_TRUE(platform::ui::RenderToPng(m_range, PicturePath("range-select.png")));
}

TEST_F(RangeSelectTest, HeaderClickMarksTheColumnAndReachesTheParent) {
    Lists();
    Attach();
    // Gives the column an anchor and a single mark, so that the header click has something to
    // change in both.
    Click(0, 1);
    CRect item;
    m_range.Header().GetItemRect(1, &item);
    platform::ui::SendClick(m_range.Header().m_hWnd, item.CenterPoint().x, item.CenterPoint().y);
    PumpFor(30ms);
    EXPECT_EQ(Marked(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(m_range.anchor(1), -1);
    EXPECT_TRUE(Marked(0).empty());
    bool reached = false;
    // Other notices may come before or after it, so the whole record is searched.
    for (UINT code : m_host.notices)
        reached = reached || code == LVN_COLUMNCLICK;
    EXPECT_TRUE(reached) << "the parent still receives the column-click notice";
}

TEST_F(RangeSelectTest, InvertAndFocusColours) {
    Lists();
    Attach();
    Click(0, 0);
    Click(2, 0, {VK_CONTROL});
    // Works on each column by itself: rows 0 and 2 were marked in column 0, leaving 1, 3, 4 and 5,
    // while the untouched column 1 becomes fully marked.
    m_range.invert_selection();
    EXPECT_EQ(Marked(0), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(Marked(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Marked(2), std::vector<int>{}) << "empty cells stay unmarked";
    m_range.invert_selection();
    EXPECT_EQ(Marked(0), (std::vector<int>{0, 2}));
    EXPECT_TRUE(Marked(1).empty());

    // Without the focus the marks turn to the button face and are still marks.
    m_range.SetFocus();
    PumpFor(30ms);
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(m_range.GetItemColors(0, 0, text, back));
    EXPECT_EQ(back, ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(text, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    m_host.GetDlgItem(kComboId)->SetFocus();
    PumpFor(30ms);
    // Rows 0 and 2 both carry a mark at this point, so either may be used to read the colours.
    ASSERT_TRUE(m_range.GetItemColors(2, 0, text, back));
    EXPECT_EQ(back, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(text, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(Marked(0), (std::vector<int>{0, 2}));
    EXPECT_TRUE(platform::ui::RenderToPng(m_range, PicturePath("range-select-unfocused.png")));
}

TEST_F(RangeSelectTest, ActiveListReplacesTheMarks) {
    Lists();
    Attach();
    m_range.full_selection();
    const std::map<int, bool> marks[6] = {
        Map({{2, true}, {3, false}, {99, true}}), Map({{1003, true}}), {}, {}, {}, Map({{8, true}, {-1, true}})};
    // The maps are keyed by id: 2 is row 1, 1003 is row 2 and 8 is row 1. Id 3 is passed as
    // unmarked, 99 matches no entry, and -1 must not mark the empty cells. Everything was marked
    // before, so ids that are not named must lose their marks.
    m_range.send_active_list(marks);
    EXPECT_EQ(Marked(0), std::vector<int>{1});
    EXPECT_EQ(Marked(1), std::vector<int>{2});
    EXPECT_EQ(Marked(5), std::vector<int>{1});
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(m_range.anchor(c), -1);
}

TEST_F(RangeSelectTest, WithoutWindowNothingIsReturned) {
    Lists();
    std::map<int, bool> marks[6] = {Map({{1, true}})};
    // marks[0] starts with an entry, so the check proves that the caller's maps are emptied and
    // not merely left alone.
    m_range.retrieve(marks);
    for (const auto& map : marks)
        EXPECT_TRUE(map.empty());
}

TEST(RangeSelectClasses, RunTimeClasses) {
    // Both sizes carry the same class name, so the name cannot tell them apart; the checks below
    // compare runtime class pointers instead.
    EXPECT_STREQ(CRangeSelectCtrl<6>::GetThisClass()->m_lpszClassName, "CRangeSelectCtrl< N >");
    EXPECT_STREQ(CRangeSelectCtrl<7>::GetThisClass()->m_lpszClassName, "CRangeSelectCtrl< N >");
    EXPECT_EQ(CRangeSelectCtrl<7>::m_size, 7u);
    EXPECT_EQ(CRangeSelectCtrl<6>::GetThisClass()->m_pBaseClass, RUNTIME_CLASS(CXListCtrl));
    // CreateObject() hands the new object to the caller, hence the unique_ptr.
    std::unique_ptr<CObject> object(RUNTIME_CLASS(CQuinterRangeSelectCtrl)->CreateObject());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsKindOf(CRangeSelectCtrl<6>::GetThisClass()));
    EXPECT_EQ(CRangeSelectCtrl<6>::GetThisClass()->CreateObject(), nullptr) << "abstract";
}
