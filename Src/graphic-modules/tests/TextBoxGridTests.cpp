// The text-box grid and its row and column groups: gathering by position within a tolerance,
// arranging, halving, new and deleted rows and columns, the grid saved and read again, and
// cells that go away by other means than the grid.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GTextBoxGrid.h"
#include "graphic-modules/GTextBoxGridGroup.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orbelletest::PageTest;

// Lays text boxes on a page from lists of Cell, lets a grid or a single group sort and arrange
// them, and compares membership, places and sizes with expected ones. Grid fills the grid's cell
// container and rebuilds it, after which Layout reads the rows or columns back as box names. Group
// only prepares a group and its candidates; the test itself calls Einsammeln before it arranges
// anything. Coordinates are the left and top edge, with y growing downwards. The last test sends
// random layouts and their results to a Python script that checks them on its own.
struct Cell {
    float x, y, width, height;
};

class TextBoxGrid : public PageTest {
protected:
    // Tolerances are read while the grid is created, so a test that needs special ones passes a
    // page that already holds their lines.
    CGTextBoxGrid* Grid(std::vector<Cell> const& cells, CLayoutViewContainer* on = nullptr) {
        CLayoutViewContainer* page = on != nullptr ? on : PageFromLines({});
        auto* grid = dynamic_cast<CGTextBoxGrid*>(page->CreateSubModule(L"CGTextBoxGrid", L"G", L"G", 12));
        EXPECT_NE(grid, nullptr);
        // The expectation above does not end the function, and the loop below would use the null
        // pointer.
        if (grid == nullptr)
            return nullptr;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            CString name;
            // The number in the name is the index into cells; the random test reads it back from
            // the text after the "C".
            name.Format(L"C%d", static_cast<int>(i));
            CGraphMod* made = grid->CellsContainer()->CreateSubModule(L"CGTextBox", name, name, 12);
            auto* box = dynamic_cast<CGTextBox*>(made);
            EXPECT_NE(box, nullptr);
            CGTextBoxGridGroup::Place(*box, cells[i].x, cells[i].y, cells[i].width, cells[i].height);
        }
        // The boxes were added to the container behind the grid's back; this sorts them into rows
        // and columns.
        grid->NeuAufbauen();
        return grid;
    }
    // The cells of each group in number order, by cell name.
    static std::vector<std::vector<std::wstring>> Layout(CGTextBoxGrid* grid, bool rows) {
        std::vector<std::vector<std::wstring>> result;
        int const count = rows ? grid->NrZeilen() : grid->NrSpalten();
        for (int n = 0; n < count; ++n) {
            CGTextBoxGridGroup* group = rows ? grid->ZeileNr(n) : grid->SpalteNr(n);
            std::vector<std::wstring> names;
            // A missing group yields an empty list, so that an index in the result is still the
            // group's number.
            if (group != nullptr)
                for (CGRectangle* box : group->Elemente())
                    names.emplace_back(box->Name().GetString());
            result.push_back(names);
        }
        return result;
    }
    // One group without a grid: a row gathers by top edge, a column by left edge. The group is
    // returned empty, with the boxes waiting in candidates.
    CGTextBoxGridGroup* Group(bool row, std::vector<Cell> const& cells, float tolerance) {
        CLayoutViewContainer* page = PageFromLines({});
        auto* group =
            dynamic_cast<CGTextBoxGridGroup*>(page->CreateSubModule(L"CGTextBoxGridGroup", L"Grp", L"Grp", 12));
        EXPECT_NE(group, nullptr);
        group->SetOrientierung(row);
        group->SetToleranz(tolerance);
        CGTextBoxGridGroup::Boxes boxes;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            CString name;
            name.Format(L"B%d", static_cast<int>(i));
            auto* box = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", name, name, 12));
            CGTextBoxGridGroup::Place(*box, cells[i].x, cells[i].y, cells[i].width, cells[i].height);
            boxes.push_back(box);
        }
        // Keeps the order of creation, so that candidates[i] belongs to cells[i] however the group
        // sorts its members.
        candidates = boxes;
        return group;
    }
    // The candidates, in the order they were made, at the expected places and sizes.
    void ExpectPlaces(std::vector<Cell> const& expected, int label) const {
        // Runs over the expected cells, so there must be at least as many candidates.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            CGRectangle const* box = candidates[i];
            EXPECT_FLOAT_EQ(box->XPos(), expected[i].x) << label << " " << i;
            EXPECT_FLOAT_EQ(box->YPos(), expected[i].y) << label << " " << i;
            EXPECT_FLOAT_EQ(box->Width(), expected[i].width) << label << " " << i;
            EXPECT_FLOAT_EQ(box->Height(), expected[i].height) << label << " " << i;
        }
    }
    using Names = std::vector<std::vector<std::wstring>>;
    // Plain pointers to boxes on the page. After pages.clear() they are not read again until the
    // next Group call replaces them.
    CGTextBoxGridGroup::Boxes candidates;
};

TEST_F(TextBoxGrid, AGroupGathersAroundItsFirstCandidateAndThenAroundItsMean) {
    CGTextBoxGridGroup* row = Group(true, {{0, 1.0F, 1, 1}, {2, 1.1F, 1, 1}, {4, 1.3F, 1, 1}}, 0.25F);
    // A copy, because Einsammeln takes gathered boxes out of the list it is given when its second
    // argument is true.
    CGTextBoxGridGroup::Boxes left = candidates;
    // Measured from the first top edge, 1.0: 1.1 is 0.1 away and joins, 1.3 is 0.3 away and stays
    // in the list.
    EXPECT_TRUE(row->Einsammeln(left, true));
    ASSERT_EQ(row->AnzahlElemente(), 2);
    EXPECT_EQ(row->Elemente()[1], candidates[1]);
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0], candidates[2]);
    // The mean of 1.0 and 1.1 is 1.05: 1.3 lies within 0.25 of it.
    EXPECT_TRUE(row->Einsammeln(left, false));
    // The second call adds to the two members already held. With false as second argument the list
    // keeps its box, though the group has taken it.
    EXPECT_EQ(row->AnzahlElemente(), 3);
    EXPECT_EQ(left.size(), 1U);
    // The group encloses its members.
    EXPECT_FLOAT_EQ(row->XPos(), 0.0F);
    EXPECT_FLOAT_EQ(row->YPos(), 1.0F);
    // Left edges 0 to 4 and widths of 1 span 0 to 5. The tops start at 1.0 and the lowest bottom
    // is 2.3, hence the height of 1.3.
    EXPECT_FLOAT_EQ(row->Width(), 5.0F);
    EXPECT_FLOAT_EQ(row->Height(), 1.3F);
    EXPECT_FALSE(row->SetToleranz(-1.0F));
    // NaN needs a case of its own: every ordering comparison with it is false, so a test for less
    // than 0 lets it through.
    EXPECT_FALSE(row->SetToleranz(std::nanf("")));
    EXPECT_FLOAT_EQ(row->Toleranz(), 0.25F);
}

TEST_F(TextBoxGrid, GroupsDistributeStretchAndHalveTheirMembers) {
    struct Case {
        std::vector<Cell> cells;
        int operation;  // 0 MaxGroesse, 1 Verteilen, 2 first half, 3 second half
        std::vector<Cell> expected;
    };
    // MaxGroesse widens each box to the left edge of the next, 0 to 2 and 2 to 5, while the last
    // keeps its width. All take the common top 0.5 and bottom 3.5, so height 3. Verteilen moves
    // the left edges to 0, 3 and 6 and leaves sizes alone. Halving a row cuts heights: 2 to 6
    // becomes 2 to 4 or 4 to 6.
    const Case cases[] = {
        {{{0, 1, 1, 1}, {2, 1.5F, 1, 2}, {5, 0.5F, 1, 1}}, 0, {{0, 0.5F, 2, 3}, {2, 0.5F, 3, 3}, {5, 0.5F, 1, 3}}},
        {{{0, 0, 2, 1}, {1, 0, 2, 1}, {5, 0, 5, 1}}, 1, {{0, 0, 2, 1}, {3, 0, 2, 1}, {6, 0, 5, 1}}},
        {{{0, 2, 1, 4}}, 2, {{0, 2, 1, 2}}},
        {{{0, 2, 1, 4}}, 3, {{0, 4, 1, 2}}},
    };
    for (const Case& c : cases) {
        CGTextBoxGridGroup* row = Group(true, c.cells, 10.0F);
        // Passing false leaves candidates whole; ExpectPlaces needs it afterwards.
        row->Einsammeln(candidates, false);
        ASSERT_EQ(row->AnzahlElemente(), static_cast<int>(c.cells.size()));
        if (c.operation == 0)
            row->MaxGroesse(row->Elemente());
        else if (c.operation == 1)
            row->Verteilen(row->Elemente());
        else
            row->Halbieren(c.operation == 3);
        ExpectPlaces(c.expected, c.operation);
        pages.clear();
    }
    // Arranging nothing changes nothing.
    CGTextBoxGridGroup* empty = Group(false, {}, 0.0F);
    empty->MaxGroesse({});
    empty->Verteilen({});
    empty->Halbieren(true);
    EXPECT_EQ(empty->AnzahlElemente(), 0);
}

TEST_F(TextBoxGrid, ARangeIsTakenInPositionOrderAlongTheGroup) {
    // Gathered out of order: a row takes its range by left edge, a column by top edge.
    struct Case {
        bool row;
        std::vector<Cell> cells;
        std::vector<Cell> expected;
    };
    // In order of position the edges are 0, 2 and 5, so the sizes become 2, 3 and an unchanged 1.
    // The expected cells stand in creation order, which is why the box at 5 comes first.
    const Case cases[] = {
        {true, {{5, 1, 1, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}}, {{5, 1, 1, 1}, {0, 1, 2, 1}, {2, 1, 3, 1}}},
        {false, {{1, 5, 1, 1}, {1, 0, 1, 1}, {1, 2, 1, 1}}, {{1, 5, 1, 1}, {1, 0, 1, 2}, {1, 2, 1, 3}}},
    };
    for (const Case& c : cases) {
        CGTextBoxGridGroup* group = Group(c.row, c.cells, 10.0F);
        group->Einsammeln(candidates, false);
        ASSERT_EQ(group->AnzahlElemente(), 3);
        // Bereich puts the members in order; its first is the box at 0, made second.
        CGTextBoxGridGroup::Boxes const range = group->Bereich();
        ASSERT_EQ(range.size(), 3U);
        EXPECT_EQ(range.front(), candidates[1]) << c.row;
        group->MaxGroesse(range);
        ExpectPlaces(c.expected, c.row);
        pages.clear();
    }
}

TEST_F(TextBoxGrid, TheGridArrangesEachRowInLeftToRightOrder) {
    // Row 0's tops rise from left to right within the tolerance: a sort by top edge would stretch
    // the cells to the wrong neighbours.
    CGTextBoxGrid* grid = Grid({{0, 0.1F, 1, 1}, {2, 0, 1, 1}, {5, 0.05F, 1, 1}, {0, 3, 1, 1}});
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->NrZeilen(), 2);
    grid->SetBereich(0, 0);
    grid->MaxGroesse(false);
    std::vector<float> widths;
    for (CGRectangle* box : grid->ZeileNr(0)->Elemente())
        widths.push_back(box->Width());
    // The widths are 2 for the box at 0, 3 for the one at 2 and 1 for the last. Sorting them makes
    // the check independent of the order in which the row lists its members.
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<float>{1, 2, 3}));
}

TEST_F(TextBoxGrid, AMemberDeletedByItsParentLeavesTheGroupAtOnce) {
    CGTextBoxGridGroup* row = Group(true, {{0, 1, 1, 1}, {2, 1, 1, 1}}, 0.2F);
    row->Einsammeln(candidates, false);
    ASSERT_EQ(row->AnzahlElemente(), 2);
    auto* parent = dynamic_cast<CGraphMod*>(candidates[0]->ContainerModule());
    // Goes through the container, not the group, which has to learn of the deletion by itself.
    parent->SubmodulLoeschen(candidates[0], true);
    EXPECT_EQ(row->AnzahlElemente(), 1);
    // Writes to every member; a pointer left over from the deleted box would be followed here.
    row->SetTextStr(L"after");
    row->AdaptSizeAndPosition();
    // Only the box at 2 is left, so the group's left edge moves from 0 to 2. The test now goes
    // through Elemente(), as candidates still holds the old pointer.
    EXPECT_FLOAT_EQ(row->XPos(), 2.0F);
    EXPECT_EQ(dynamic_cast<CGTextBox*>(row->Elemente()[0])->Text(), CString(L"after"));
}

TEST_F(TextBoxGrid, CellsSortIntoRowsAndColumnsByTheirCorners) {
    // Left edges 1 and 1.15 share a column, tops 1 and 1.1 share a row; the grid's default
    // tolerance covers both distances.
    CGTextBoxGrid* grid = Grid({{1, 1, 1, 1}, {1.15F, 3, 1, 1}, {3, 1.1F, 1, 1}});
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Layout(grid, true), (Names{{L"C0", L"C2"}, {L"C1"}}));
    EXPECT_EQ(Layout(grid, false), (Names{{L"C0", L"C1"}, {L"C2"}}));
    // The grid encloses every cell; its frame is the text box's (no width, no border).
    windows.ClearDrawing();
    grid->OnDraw(windows.Dc());
    EXPECT_FLOAT_EQ(grid->XPos(), 1.0F);
    EXPECT_FLOAT_EQ(grid->YPos(), 1.0F);
    // The rightmost edge is C2's, 3 + 1 = 4, and the lowest is C1's, 3 + 1 = 4; from 1 that makes
    // 3 each way.
    EXPECT_FLOAT_EQ(grid->Width(), 3.0F);
    EXPECT_FLOAT_EQ(grid->Height(), 3.0F);
}

TEST_F(TextBoxGrid, TheToleranceBoundIsIncluded) {
    struct Case {
        float second;
        int columns;
    };
    // All these values are exact in binary, so 1.25 - 1 is exactly the tolerance of 0.25 and the
    // middle case really tests the bound.
    const Case cases[] = {{1.0F, 1}, {1.25F, 1}, {1.5F, 2}};
    for (const Case& c : cases) {
        CLayoutViewContainer* page = PageFromLines({"G_CGTextBoxGrid_Toleranzen: 0.25 0.25"});
        CGTextBoxGrid* grid = Grid({{1, 0, 0.2F, 1}, {c.second, 2, 0.2F, 1}}, page);
        EXPECT_EQ(grid->NrSpalten(), c.columns) << c.second;
        EXPECT_EQ(grid->NrZeilen(), 2);
    }
}

TEST_F(TextBoxGrid, BadTolerancesAreRefusedAndTheSortEnds) {
    // Set up before the grid, whose creation and sorting produce the reports.
    seatest::ReportRecorder reports;
    CLayoutViewContainer* page =
        PageFromLines({"G_CGTextBoxGrid_Toleranzen: -1 0.2", "Row_1_CGTextBoxGridGroup_Toleranz: -3"});
    CGTextBoxGrid* grid = Grid({{0, 0, 1, 1}, {2, 0, 1, 1}, {0, 2, 1, 1}}, page);
    EXPECT_FLOAT_EQ(grid->ZeilenToleranz(), 0.2F);
    EXPECT_EQ(grid->NrZeilen(), 2);
    EXPECT_EQ(grid->NrSpalten(), 2);
    EXPECT_FALSE(reports.Containing(L"'G_CGTextBoxGrid_Toleranzen'").empty());
    EXPECT_FALSE(reports.Containing(L"'Row_1_CGTextBoxGridGroup_Toleranz'").empty());
    EXPECT_FALSE(grid->SetToleranzen(std::nanf(""), 0.2F));
}

// Rows 0, 1, 2 of two cells each, one unit high, two wide.
std::vector<Cell> ThreeByTwo() {
    // Row by row, so C0 and C1 form row 0; even numbers lie in column 0, odd ones in column 1.
    return {{0, 0, 2, 1}, {2, 0, 2, 1}, {0, 1, 2, 1}, {2, 1, 2, 1}, {0, 2, 2, 1}, {2, 2, 2, 1}};
}

TEST_F(TextBoxGrid, ANewRowTakesTheUpperHalfOfTheRowAfterIt) {
    CGTextBoxGrid* grid = Grid(ThreeByTwo());
    ASSERT_EQ(grid->NrZeilen(), 3);
    // Position 0 means after row 0. Row 1 spans 1 to 2: the new cells get 1 to 1.5 and C2 and C3
    // shrink to 1.5 to 2, so no other row moves.
    ASSERT_TRUE(grid->NeueZeile(0, L"N"));
    EXPECT_EQ(grid->NrZeilen(), 4);
    EXPECT_EQ(grid->NrSpalten(), 2);
    // The new cells are called after the given name plus their number along the row.
    EXPECT_EQ(Layout(grid, true), (Names{{L"C0", L"C1"}, {L"N0", L"N1"}, {L"C2", L"C3"}, {L"C4", L"C5"}}));
    CGTextBoxGridGroup* added = grid->ZeileNr(1);
    ASSERT_NE(added, nullptr);
    for (CGRectangle* cell : added->Elemente()) {
        EXPECT_FLOAT_EQ(cell->YPos(), 1.0F);
        EXPECT_FLOAT_EQ(cell->Height(), 0.5F);
        EXPECT_FLOAT_EQ(cell->Width(), 2.0F);
    }
    EXPECT_FLOAT_EQ(added->Elemente()[1]->XPos(), 2.0F);
    CGTextBoxGridGroup* halved = grid->ZeileNr(2);
    EXPECT_FLOAT_EQ(halved->Elemente()[0]->YPos(), 1.5F);
    EXPECT_FLOAT_EQ(halved->Elemente()[0]->Height(), 0.5F);

    // A name taken is refused.
    int questions = 0;
    // Answers in place of a message box, which would otherwise wait for a user, and counts how
    // often one was asked for.
    platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT) {
        EXPECT_EQ(text, CString(L"Group already exists"));
        ++questions;
        return IDOK;
    });
    EXPECT_FALSE(grid->NeueZeile(0, L"C0"));
    // An empty name is turned down with the same message as a taken one.
    EXPECT_FALSE(grid->NeueZeile(0, L""));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(grid->NrZeilen(), 4);
}

TEST_F(TextBoxGrid, ANewLastRowAndANewColumnTakeTheLowerAndRightHalves) {
    CGTextBoxGrid* grid = Grid(ThreeByTwo());
    // After the last row there is none to take space from, so row 2 itself, 2 to 3, is split: it
    // keeps the upper half, and the new row starts at 2.5.
    ASSERT_TRUE(grid->NeueZeile(-1, L"M"));
    EXPECT_EQ(Layout(grid, true).back(), (std::vector<std::wstring>{L"M0", L"M1"}));
    EXPECT_FLOAT_EQ(grid->ZeileNr(3)->Elemente()[0]->YPos(), 2.5F);
    EXPECT_FLOAT_EQ(grid->ZeileNr(2)->Elemente()[0]->Height(), 0.5F);

    CGTextBoxGrid* other = Grid(ThreeByTwo());
    // A position past the last column counts as the last. Column 1 spans 2 to 4, so the new one
    // gets 3 to 4.
    ASSERT_TRUE(other->NeueSpalte(7, L"K"));
    ASSERT_EQ(other->NrSpalten(), 3);
    std::vector<std::wstring> const column = Layout(other, false)[2];
    EXPECT_EQ(column, (std::vector<std::wstring>{L"K0", L"K1", L"K2"}));
    // Each new cell keeps the top and height of the row it was split from; only left edge and
    // width change.
    for (int i = 0; i < 3; ++i) {
        CGRectangle const* cell = other->SpalteNr(2)->Elemente()[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(cell->XPos(), 3.0F);
        EXPECT_FLOAT_EQ(cell->Width(), 1.0F);
        EXPECT_FLOAT_EQ(cell->YPos(), static_cast<float>(i));
        EXPECT_FLOAT_EQ(cell->Height(), 1.0F);
    }
}

TEST_F(TextBoxGrid, DeletingWithoutAPositionRemovesTheLastRowAndItsCells) {
    CGTextBoxGrid* grid = Grid(ThreeByTwo());
    grid->ZeileLoeschen(-1);
    EXPECT_EQ(Layout(grid, true), (Names{{L"C0", L"C1"}, {L"C2", L"C3"}}));
    // The boxes themselves are gone from the container, not just the row that grouped them: 6 - 2
    // = 4.
    EXPECT_EQ(grid->CellsContainer()->GraphSubModules().size(), 4U);
    // Unlike the insertion of a column, deletion does not take a position past the end for the
    // last one; nothing happens.
    grid->ZeileLoeschen(9);
    EXPECT_EQ(grid->NrZeilen(), 2);
    grid->SpalteLoeschen(0);
    EXPECT_EQ(Layout(grid, false), (Names{{L"C1", L"C3"}}));
    // Deleting a column also takes its cells out of the rows, which stay as long as they have a
    // cell left.
    EXPECT_EQ(Layout(grid, true), (Names{{L"C1"}, {L"C3"}}));
}

TEST_F(TextBoxGrid, TextsReachEveryCellOnlyWhenTheGridsTextChanges) {
    CGTextBoxGrid* grid = Grid(ThreeByTwo());
    grid->SetTextStr(L"all");
    for (CGraphMod* cell : grid->CellsContainer()->GraphSubModules())
        EXPECT_EQ(dynamic_cast<CGTextBox*>(cell)->Text(), CString(L"all"));
    dynamic_cast<CGTextBox*>(grid->CellsContainer()->GraphSubModules()[0])->SetTextStr(L"own");
    // The grid compares with its own last text, which is still "all", and so passes nothing on;
    // the cell's own text survives.
    grid->SetTextStr(L"all");
    EXPECT_EQ(dynamic_cast<CGTextBox*>(grid->CellsContainer()->GraphSubModules()[0])->Text(), CString(L"own"));
    grid->SetAlignment(2);
    for (CGraphMod* cell : grid->CellsContainer()->GraphSubModules())
        EXPECT_EQ(dynamic_cast<CGTextBox*>(cell)->Alignment(), 2U);
}

TEST_F(TextBoxGrid, ACellDeletedFromTheViewLeavesItsGroupsBeforeTheNextDrawing) {
    CGTextBoxGrid* grid = Grid(ThreeByTwo());
    // C3, the cell in row 1 and column 1, so one group of each kind has to let go of it.
    CGraphMod* cell = grid->CellsContainer()->GraphSubModules()[3];
    grid->CellsContainer()->SubmodulLoeschen(cell, true);
    EXPECT_EQ(grid->ZeileNr(1)->AnzahlElemente(), 1);
    EXPECT_EQ(grid->SpalteNr(1)->AnzahlElemente(), 2);
    windows.ClearDrawing();
    grid->OnDraw(windows.Dc());
    // The same text change as a direct call, but sent as a named command, which the grid must pass
    // on to the cells that are left.
    CGraphModCommand command(L"SetTextStr", 0);
    command.pointerArgument = const_cast<wchar_t*>(L"after");
    grid->ProcessGMCommand(&command);
    EXPECT_EQ(dynamic_cast<CGTextBox*>(grid->CellsContainer()->GraphSubModules()[0])->Text(), CString(L"after"));
}

TEST_F(TextBoxGrid, ASavedGridComesBackWithTheSameRowsAndColumns) {
    CLayoutViewContainer* page = PageFromLines({});
    CGTextBoxGrid* grid = Grid(ThreeByTwo(), page);
    // Makes the columns uneven before saving: column 1 spans 2 to 4, so the new one gets 2 to 3
    // and the old one is left with 3 to 4.
    ASSERT_TRUE(grid->NeueSpalte(0, L"K"));
    Names const rows = Layout(grid, true);
    Names const columns = Layout(grid, false);
    // Writes the modules' settings into the page's resource file in memory; the next call puts
    // that file on disk, from where the second page is opened.
    page->SaveAll(0);
    ASSERT_TRUE(page->SaveSeaFileToDisk(false, false, 1));
    CLayoutViewContainer* again = OpenPage(page->TheSea()->Filename(), L"L2");
    ASSERT_NE(again, nullptr);
    auto* reloaded = dynamic_cast<CGTextBoxGrid*>(again->FindModuleByName(L"G"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Layout(reloaded, true), rows);
    EXPECT_EQ(Layout(reloaded, false), columns);
    // The loaded groups matched already; sorting afresh by position must give the same, so stored
    // groups and stored places agree.
    reloaded->NeuAufbauen();
    EXPECT_EQ(Layout(reloaded, true), rows);
    EXPECT_EQ(Layout(reloaded, false), columns);
}

// Random cells on a grid of eighths sorted by the grid, and random rows and columns arranged by
// a group, against an independent model of the rules.
TEST_F(TextBoxGrid, SortingAndArrangingAgreeWithAnIndependentModel) {
    // A fixed seed repeats the same cells on every run with the same library. Another standard
    // library may draw others, since the distribution's method is not laid down.
    std::mt19937 random(20261220);
    // Eighths are exact in a float, and so are their sums and differences at this size, so that
    // rounding does not decide whether an edge lies on the tolerance.
    auto eighths = [&](int from, int to) {
        return static_cast<float>(std::uniform_int_distribution<int>(from, to)(random)) / 8;
    };
    auto const boxJson = [](CGRectangle const* box) {
        std::ostringstream out;
        // Nine significant digits bring any float back unchanged when it is read again.
        out.precision(9);
        out << "[" << box->XPos() << "," << box->YPos() << "," << box->Width() << "," << box->Height() << "]";
        return out.str();
    };
    std::ostringstream json;
    json.precision(9);
    json << "{\"sorts\": [";
    float const tolerances[] = {0.0F, 0.125F, 0.25F, 0.5F};
    // 20 rounds over 4 tolerances give each of them 5 layouts.
    for (int n = 0; n < 20; ++n) {
        float const tolerance = tolerances[n % 4];
        std::vector<Cell> cells(static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 12)(random)));
        // Values in braces are evaluated from left to right, so the draws always go to x, y, width
        // and height in that order.
        for (Cell& cell : cells)
            cell = {eighths(0, 32), eighths(0, 32), eighths(1, 8), eighths(1, 8)};
        std::ostringstream setting;
        setting << "G_CGTextBoxGrid_Toleranzen: " << tolerance << " " << tolerance;
        CGTextBoxGrid* grid = Grid(cells, PageFromLines({setting.str()}));
        ASSERT_NE(grid, nullptr);
        json << (n > 0 ? "," : "") << "{\"tolerance\": " << tolerance << ", \"cells\": [";
        for (std::size_t i = 0; i < cells.size(); ++i)
            json << (i > 0 ? "," : "") << "[" << cells[i].x << "," << cells[i].y << "," << cells[i].width << ","
                 << cells[i].height << "]";
        json << "]";
        for (bool rows : {true, false}) {
            json << ", \"" << (rows ? "rows" : "cols") << "\": [";
            Names const layout = Layout(grid, rows);
            for (std::size_t g = 0; g < layout.size(); ++g) {
                json << (g > 0 ? "," : "") << "[";
                // Turns a name such as "C11" back into 11, the cell's index in the list written
                // above.
                for (std::size_t m = 0; m < layout[g].size(); ++m)
                    json << (m > 0 ? "," : "") << std::stoi(layout[g][m].substr(1));
                json << "]";
            }
            json << "]";
        }
        json << "}";
        pages.clear();
    }
    json << "], \"ops\": [";
    char const* const operations[] = {"Verteilen", "MaxGroesse", "Halbieren1", "Halbieren2"};
    for (int n = 0; n < 24; ++n) {
        // n % 2 picks row or column and n / 2 the operation, so each of the 8 pairings comes up 3
        // times in 24 rounds.
        bool const row = n % 2 == 0;
        std::string const op = operations[(n / 2) % 4];
        std::vector<Cell> cells(static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 5)(random)));
        for (Cell& cell : cells)
            cell = {eighths(0, 32), eighths(0, 32), eighths(1, 16), eighths(1, 16)};
        // Edges lie between 0 and 4, so a tolerance of 100 gathers every box.
        CGTextBoxGridGroup* group = Group(row, cells, 100.0F);
        json << (n > 0 ? "," : "") << "{\"row\": " << (row ? "true" : "false") << ", \"op\": \"" << op
             << "\", \"boxes\": [";
        // Must be written before the operation, which changes the same boxes in place.
        for (std::size_t i = 0; i < candidates.size(); ++i)
            json << (i > 0 ? "," : "") << boxJson(candidates[i]);
        // Gathering matters for Halbieren, which takes no list and works on the group's members;
        // the other two are given the boxes in creation order.
        CGTextBoxGridGroup::Boxes gathered = candidates;
        ASSERT_TRUE(group->Einsammeln(gathered, false));
        if (op == "Verteilen")
            group->Verteilen(candidates);
        else if (op == "MaxGroesse")
            group->MaxGroesse(candidates);
        else
            group->Halbieren(op == "Halbieren2");
        json << "], \"result\": [";
        // In the same order as before the operation, so that the script can pair each box with its
        // result.
        for (std::size_t i = 0; i < candidates.size(); ++i)
            json << (i > 0 ? "," : "") << boxJson(candidates[i]);
        json << "]}";
        pages.clear();
    }
    json << "]}";
    // Needs python3 and the variable SONVARA_TESTDATA, which names the directory of the script.
    std::string const script = std::string(std::getenv("SONVARA_TESTDATA")) + "/grid_model.py";
    // The whole JSON text travels as one quoted argument, and any output other than "ok" and a
    // line break fails the test.
    EXPECT_EQ(platform::testing::CommandOutput("python3 " + platform::testing::ShellQuoted(script) + " " +
                                               platform::testing::ShellQuoted(json.str())),
              "ok\n");
}

}  // namespace
