// The pages of text-box grid groups and grids offscreen: the group's buttons arrange its members
// (the rules' own examples), kind and number editable only for a group of its own; the grid's
// table page inserts rows and columns through the name dialog and deletes them, the arrange page
// checks its range with its messages, the style page stores the grid lines; bad tolerances and
// widths refused with a message.

#include "graphic-modules/GTextBoxGrid.h"
#include "graphic-modules/GTextBoxGridGroup.h"
#include "graphic-modules/ui/GridGroupPage.h"
#include "graphic-modules/ui/GridPages.h"
#include "graphic-modules/ui/LayoutView.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/TextGridGruppeNeuDialog.h"

#include "PageRendering.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using facettatest::ControlText;

// Drives the property pages of text-box grids and their groups through window messages, with no
// user present, and compares the controls, the module behind them and in places the stored
// entries. A test builds its modules on a fresh page, opens their property sheet, brings one page
// to the front, fills its fields and presses a button. Message box texts collect in the main
// frame's list, which a test empties before an action whose messages it counts. Dialogs and popup
// menus hold up the press that opens them, so their answers are arranged beforehand. Lengths are
// centimetres, and a box is its left and upper edge, width and height.
struct Box {
    float x, y, width, height;
};

// Holds the page, the main frame and the helpers that build groups and grids. A fatal failure in
// SetUp skips the test body but still runs TearDown, so the page is made first.
class GridPages : public ::testing::Test {
protected:
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        frame = std::make_unique<orbelleuitest::MainFrameAndBoxes>();
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
    }
    // The page goes before the main frame. Left to the destructors it would be the other way
    // round, because members are destroyed in reverse order of declaration and the frame is
    // declared after the page.
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        frame.reset();
    }
    // Sends the notice of a click, not the click itself: the handler has finished when this
    // returns, so checks can follow at once. The mark of a check box is not changed by the
    // message, so tests set it first with CheckDlgButton.
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The id must belong to a control of this very window, since the result of GetDlgItem is used
    // without a test. For a property page that means passing the page, not the sheet.
    static bool Enabled(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // A group of its own with its boxes below it, gathered.
    CGTextBoxGridGroup* Group(bool row, std::vector<Box> const& boxes, float tolerance) {
        // The names are fixed, so a page can hold one such group at a time; a test that needs
        // another deletes the first.
        auto* group =
            dynamic_cast<CGTextBoxGridGroup*>(page->CreateSubModule(L"CGTextBoxGridGroup", L"Grp", L"Grp", 12));
        // Fatal assertions work only in functions that return void, so the helpers that return a
        // module use the EXPECT form.
        EXPECT_NE(group, nullptr);
        group->SetOrientierung(row);
        group->SetToleranz(tolerance);
        // The boxes become sub-modules of the group, named B0, B1 and so on, but are not its
        // members until the group is rebuilt.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            CString name;
            name.Format(L"B%d", static_cast<int>(i));
            auto* box = dynamic_cast<CGTextBox*>(group->CreateSubModule(L"CGTextBox", name, name, 12));
            EXPECT_NE(box, nullptr);
            CGTextBoxGridGroup::Place(*box, boxes[i].x, boxes[i].y, boxes[i].width, boxes[i].height);
        }
        // Members are chosen by position, so kind, tolerance and the places of the boxes have to
        // be set before this call.
        group->NeuAufbauen();
        return group;
    }
    // A grid of rows x columns cells of 1 x 1 cm side by side from (1, 1).
    CGTextBoxGrid* Grid(int rows, int columns) {
        // The cells are named by row and column, C01 being row 0, column 1. Indexes stay below 10
        // in these tests, which keeps the names distinct.
        auto* grid = dynamic_cast<CGTextBoxGrid*>(page->CreateSubModule(L"CGTextBoxGrid", L"G", L"G", 12));
        EXPECT_NE(grid, nullptr);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                CString name;
                name.Format(L"C%d%d", r, c);
                // Cells hang below the grid's cell container, not below the grid itself; the test
                // that deletes a cell looks for it there.
                auto* box =
                    dynamic_cast<CGTextBox*>(grid->CellsContainer()->CreateSubModule(L"CGTextBox", name, name, 12));
                EXPECT_NE(box, nullptr);
                // Cell C21 of a 3 x 2 grid comes to x = 1 + 1 = 2 and y = 1 + 2 = 3. Neighbours
                // touch without a gap.
                CGTextBoxGridGroup::Place(*box, 1 + static_cast<float>(c), 1 + static_cast<float>(r), 1, 1);
            }
        // The rows and columns are formed from the places of the cells, so this comes after the
        // last one is placed.
        grid->NeuAufbauen();
        return grid;
    }
    // Reads one measure of the members in the group's own order, so a comparison checks which
    // boxes belong and how they are ordered in one go.
    static std::vector<float> Edges(CGTextBoxGridGroup const& group, float (CGRectangle::*edge)() const) {
        std::vector<float> values;
        for (CGRectangle* box : group.Elemente())
            values.push_back((box->*edge)());
        return values;
    }
    CGModPropSheet* Sheet(CGraphMod& module) { return orbelleuitest::OpenSheet(*windows, module); }

    // The order of these members matters: the sea and the folder are handed to the page when it is
    // made, and being declared earlier they outlive it.
    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::unique_ptr<orbelleuitest::MainFrameAndBoxes> frame;
    // Borrowed from the library, not owned, hence no clean-up in TearDown.
    orbelle::OrbelleUiWindows* windows = nullptr;
};

TEST_F(GridPages, EachGroupButtonArrangesTheMembersOfTheRange) {
    using P = CGTextBoxGridGroupPP;
    struct Case {
        char const* what;
        int button;
        bool row;
        std::vector<Box> boxes;
        // Places in the group counted from 0, both included; -1 as the upper one stands for the
        // last member.
        int from, to;
        std::vector<Box> expected;  // in member order
    };
    // Maximum size stretches a member up to the next one: from 0 to 2 gives width 2, from 2 to 5
    // width 3, and the last keeps 1. Distribute leaves the sizes and makes the gaps equal: widths
    // 2, 2 and 5 with gaps of 1 start at 0, 3 and 6. The halves cut across the row, so height 4
    // from 2 becomes height 2 from 4 or from 2. Align and same size copy from the first member of
    // the range, which is why aligning places 1 to 2 gives 1.2 and not 1.
    std::vector<Case> const cases = {
        {"maximum size",
         P::IdMaxSize,
         true,
         {{0, 1, 1, 1}, {2, 1, 1, 1}, {5, 1, 1, 1}},
         0,
         -1,
         {{0, 1, 2, 1}, {2, 1, 3, 1}, {5, 1, 1, 1}}},
        {"distribute",
         P::IdDistribute,
         true,
         {{0, 1, 2, 1}, {1, 1, 2, 1}, {5, 1, 5, 1}},
         0,
         -1,
         {{0, 1, 2, 1}, {3, 1, 2, 1}, {6, 1, 5, 1}}},
        {"second half", P::IdSecondHalf, true, {{1, 2, 1, 4}}, 0, -1, {{1, 4, 1, 2}}},
        {"first half", P::IdFirstHalf, true, {{1, 2, 1, 4}}, 0, -1, {{1, 2, 1, 2}}},
        {"align places 1 to 2",
         P::IdAlign,
         true,
         {{0, 1, 1, 1}, {2, 1.2F, 1, 1}, {4, 1.4F, 1, 1}},
         1,
         2,
         {{0, 1, 1, 1}, {2, 1.2F, 1, 1}, {4, 1.2F, 1, 1}}},
        {"same size in a column",
         P::IdSameSize,
         false,
         {{1, 0, 2, 1}, {1, 2, 3, 3}},
         0,
         -1,
         {{1, 0, 2, 1}, {1, 2, 2, 1}}},
        {"a range beyond the members",
         P::IdAlign,
         true,
         {{0, 1, 1, 1}, {2, 1.2F, 1, 1}},
         5,
         -1,
         {{0, 1, 1, 1}, {2, 1.2F, 1, 1}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        CGTextBoxGridGroup* group = Group(c.row, c.boxes, 0.5F);
        // Shows that the boxes were all gathered before anything is arranged. In the align case
        // the third box lies 1.4 - 1 = 0.4 below the first, still within the tolerance of 0.5.
        ASSERT_EQ(group->Elemente().size(), c.boxes.size());
        CGModPropSheet* sheet = Sheet(*group);
        ASSERT_NE(sheet, nullptr);
        auto* groupPage = orbelleuitest::ActivatePage<P>(*sheet);
        ASSERT_NE(groupPage, nullptr);
        groupPage->SetDlgItemInt(P::IdFrom, static_cast<UINT>(c.from));
        // The cases use just two upper bounds, open and 2, and the text is chosen between those; a
        // case with another bound needs more than a new entry in the list.
        groupPage->SetDlgItemText(P::IdTo, c.to < 0 ? L"-1" : L"2");
        Press(*groupPage, static_cast<UINT>(c.button));
        ASSERT_EQ(group->Elemente().size(), c.expected.size());
        // Position and size are both compared, so a button that moves a box it should only resize,
        // or the reverse, fails too.
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            CGRectangle const* box = group->Elemente()[i];
            EXPECT_NEAR(box->XPos(), c.expected[i].x, 1e-5) << i;
            EXPECT_NEAR(box->YPos(), c.expected[i].y, 1e-5) << i;
            EXPECT_NEAR(box->Width(), c.expected[i].width, 1e-5) << i;
            EXPECT_NEAR(box->Height(), c.expected[i].height, 1e-5) << i;
        }
        // The next case makes a group and boxes of the same names, so this one has to leave the
        // page first. Pending messages are then handled before a new sheet opens.
        page->SubmodulLoeschen(group, true);
        platform::ui::PumpPending();
    }
}

TEST_F(GridPages, RebuildingTakesTheToleranceAndShowsTheCount) {
    // The refusal is expected in German below, so the language has to be set before the sheet is
    // opened and stay set for the whole test.
    orbelleuitest::TextLanguage german(true);
    using P = CGTextBoxGridGroupPP;
    CGTextBoxGridGroup* group = Group(true, {{0, 1, 1, 1}, {2, 1.1F, 1, 1}, {4, 1.3F, 1, 1}}, 0.5F);
    CGModPropSheet* sheet = Sheet(*group);
    ASSERT_NE(sheet, nullptr);
    auto* groupPage = orbelleuitest::ActivatePage<P>(*sheet);
    ASSERT_NE(groupPage, nullptr);
    EXPECT_EQ(ControlText(*groupPage, P::IdCount), CString(L"3"));
    EXPECT_TRUE(Enabled(*groupPage, P::IdRow)) << "a group of its own";
    EXPECT_TRUE(Enabled(*groupPage, P::IdNumber));
    // The decimal comma is accepted as well as the point.
    groupPage->SetDlgItemText(P::IdTolerance, L"0,25");
    Press(*groupPage, P::IdRebuild);
    EXPECT_FLOAT_EQ(group->Toleranz(), 0.25F);
    // The third box is only 0.2 from the second but 0.3 from the first, and 0.25 leaves it out:
    // being close to the nearest member is not enough.
    EXPECT_EQ(Edges(*group, &CGRectangle::YPos), (std::vector<float>{1.0F, 1.1F})) << "1.3 stays outside";
    EXPECT_EQ(ControlText(*groupPage, P::IdCount), CString(L"2"));

    // A test for values below 0 alone would let nan through, since it compares false with any
    // number, and the C library's number parsers accept the word.
    for (wchar_t const* bad : {L"-0.1", L"nan", L"x"}) {
        frame->boxes.clear();
        groupPage->SetDlgItemText(P::IdTolerance, bad);
        Press(*groupPage, P::IdRebuild);
        ASSERT_EQ(frame->boxes.size(), 1U) << CStringA(bad).GetString();
        EXPECT_EQ(frame->boxes[0], CString(L"Pos.-Toleranz: bitte eine Zahl ab 0 eingeben."));
        EXPECT_FLOAT_EQ(group->Toleranz(), 0.25F);
        // After a refusal the field shows the value still in force, written with a point although
        // it was typed with a comma.
        EXPECT_EQ(ControlText(*groupPage, P::IdTolerance), CString(L"0.25"));
    }
    // Kind and number are the page's to set for a group of its own.
    groupPage->CheckDlgButton(P::IdRow, BST_UNCHECKED);
    // CheckDlgButton changes one button and leaves the others of its set alone, so row was cleared
    // by hand and column is set here.
    groupPage->CheckDlgButton(P::IdColumn, BST_CHECKED);
    groupPage->SetDlgItemText(P::IdNumber, L"4");
    // Apply belongs to the sheet, so the message goes there and not to the page.
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_FALSE(group->Orientierung());
    EXPECT_EQ(group->Nummer(), 4);
}

TEST_F(GridPages, AGroupInAGridKeepsTheKindAndNumberTheGridGave) {
    CGTextBoxGrid* grid = Grid(2, 2);
    CGTextBoxGridGroup* row = grid->ZeileNr(1);
    ASSERT_NE(row, nullptr);
    CGModPropSheet* sheet = Sheet(*row);
    ASSERT_NE(sheet, nullptr);
    auto* groupPage = orbelleuitest::ActivatePage<CGTextBoxGridGroupPP>(*sheet);
    ASSERT_NE(groupPage, nullptr);
    for (int id : {CGTextBoxGridGroupPP::IdRow, CGTextBoxGridGroupPP::IdColumn, CGTextBoxGridGroupPP::IdNumber})
        EXPECT_FALSE(Enabled(*groupPage, id)) << id;
    // Text can be set in a disabled field too. The 7 therefore does reach the control, and it is
    // up to Apply to leave the group's number at 1.
    groupPage->SetDlgItemText(CGTextBoxGridGroupPP::IdNumber, L"7");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(row->Nummer(), 1);
    EXPECT_TRUE(row->Orientierung());
}

// The new and delete buttons show the library's icons (a green plus, a red cross), not captions.
TEST_F(GridPages, TheNewAndDeleteButtonsShowTheirIcons) {
    using P = CGTextBoxGridPP;
    CGTextBoxGrid* grid = Grid(3, 2);
    CGModPropSheet* sheet = Sheet(*grid);
    ASSERT_NE(sheet, nullptr);
    auto* table = orbelleuitest::ActivatePage<P>(*sheet);
    ASSERT_NE(table, nullptr);
    std::string const picture = (folder.Path() / "table.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*table, CString(picture.c_str())));
    // The temporary folder is the test's own, so a copy goes to the picture folder, replacing that
    // of an earlier run.
    std::filesystem::copy_file(picture, platform::testing::PictureFolder("orbelle") / "grid-table-page.png",
                               std::filesystem::copy_options::overwrite_existing);
    COLORREF const green = RGB(0x20, 0x80, 0x20);
    COLORREF const red = RGB(0xC0, 0x20, 0x20);
    struct Case {
        int id;
        unsigned int icon;
        COLORREF shown;
        COLORREF absent;
    };
    // Each button is checked for the colour of its own icon and for the absence of the other one,
    // so swapped icons fail as surely as missing ones.
    for (Case const& c : {Case{P::IdNewColumn, orbelle_images::NewIcon, green, red},
                          Case{P::IdNewRow, orbelle_images::NewIcon, green, red},
                          Case{P::IdDeleteColumn, orbelle_images::DeleteIcon, red, green},
                          Case{P::IdDeleteRow, orbelle_images::DeleteIcon, red, green}}) {
        SCOPED_TRACE(c.id);
        auto* button = static_cast<CButton*>(table->GetDlgItem(c.id));
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetStyle() & BS_ICON, 0U);
        ASSERT_NE(orbelle_images::Icon(c.icon), nullptr);
        EXPECT_EQ(button->GetIcon(), orbelle_images::Icon(c.icon));
        // GetWindowRect answers in screen coordinates while the picture shows the page, so the
        // area is converted before its pixels are counted.
        CRect area;
        button->GetWindowRect(&area);
        table->ScreenToClient(&area);
        EXPECT_GT(orbelleuitest::CountColour(picture, area, c.shown), 40);
        EXPECT_EQ(orbelleuitest::CountColour(picture, area, c.absent), 0);
    }
}

TEST_F(GridPages, TheTablePageMakesAndDeletesRowsAndColumnsByName) {
    using P = CGTextBoxGridPP;
    CGTextBoxGrid* grid = Grid(3, 2);
    CGModPropSheet* sheet = Sheet(*grid);
    ASSERT_NE(sheet, nullptr);
    auto* table = orbelleuitest::ActivatePage<P>(*sheet);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ControlText(*table, P::IdColumnCount), CString(L"2"));
    EXPECT_EQ(ControlText(*table, P::IdRowCount), CString(L"3"));
    EXPECT_EQ(ControlText(*table, P::IdRowPosition), CString(L"-1"));
    CString tip;
    table->Tips().GetText(tip, table->GetDlgItem(P::IdResort));
    EXPECT_EQ(tip, CString(L"Re-sort sub-textboxes into rows and columns"));

    // A new row at 0, named in the dialog, which offers "NewGroup".
    bool asked = false;
    // Arranged before the button is pressed, because the checks after Press expect the dialog to
    // have been answered already. The flag proves that it came up at all.
    orbelleuitest::WhenShown(CTextGridGruppeNeuDialog::IdName, [&](CWnd& dialog) {
        asked = true;
        EXPECT_EQ(ControlText(dialog, CTextGridGruppeNeuDialog::IdName), CString(L"NewGroup"));
        dialog.SetDlgItemText(CTextGridGruppeNeuDialog::IdName, L"Extra");
        Press(dialog, IDOK);
    });
    table->SetDlgItemText(P::IdRowPosition, L"0");
    Press(*table, P::IdNewRow);
    EXPECT_TRUE(asked);
    EXPECT_EQ(grid->NrZeilen(), 4);
    EXPECT_EQ(ControlText(*table, P::IdRowCount), CString(L"4"));
    ASSERT_NE(grid->ZeileNr(1), nullptr);
    // Position 0 puts the new row after row 0, so the former rows 1 and 2 are now 2 and 3. It has
    // one cell for each of the 2 columns.
    EXPECT_EQ(grid->ZeileNr(1)->Elemente().size(), 2U) << "the new row lies between the former rows 0 and 1";

    // A name the page has, or none: the grid's message, nothing made; Cancel: nothing either.
    for (wchar_t const* taken : {L"C00", L""}) {
        // Emptied in each round, so that the count of 1 below is this round's message alone.
        frame->boxes.clear();
        orbelleuitest::WhenShown(CTextGridGruppeNeuDialog::IdName, [&](CWnd& dialog) {
            // C00 is the name of a cell, not of a group: a name used by another kind of module is
            // refused as well. The empty name gets the same message.
            dialog.SetDlgItemText(CTextGridGruppeNeuDialog::IdName, taken);
            Press(dialog, IDOK);
        });
        Press(*table, P::IdNewColumn);
        ASSERT_EQ(frame->boxes.size(), 1U);
        EXPECT_EQ(frame->boxes[0], CString(L"Group already exists"));
        EXPECT_EQ(grid->NrSpalten(), 2);
    }
    orbelleuitest::WhenShown(CTextGridGruppeNeuDialog::IdName, [&](CWnd& dialog) { Press(dialog, IDCANCEL); });
    Press(*table, P::IdNewColumn);
    EXPECT_EQ(grid->NrSpalten(), 2);

    // A new column of 4 cells, then the last column and the last row deleted.
    orbelleuitest::WhenShown(CTextGridGruppeNeuDialog::IdName, [&](CWnd& dialog) {
        dialog.SetDlgItemText(CTextGridGruppeNeuDialog::IdName, L"Side");
        Press(dialog, IDOK);
    });
    Press(*table, P::IdNewColumn);
    EXPECT_EQ(grid->NrSpalten(), 3);
    // No column position was typed, and the new column comes last, at index 2. It has 4 cells
    // because the row added above counts.
    ASSERT_NE(grid->SpalteNr(2), nullptr);
    EXPECT_EQ(grid->SpalteNr(2)->Elemente().size(), 4U);
    Press(*table, P::IdDeleteColumn);
    EXPECT_EQ(grid->NrSpalten(), 2);
    Press(*table, P::IdDeleteRow);
    EXPECT_EQ(grid->NrZeilen(), 3);
    EXPECT_EQ(ControlText(*table, P::IdRowCount), CString(L"3"));
}

TEST_F(GridPages, TheTablePageTakesTolerancesOfAtLeastZeroOnly) {
    using P = CGTextBoxGridPP;
    CGTextBoxGrid* grid = Grid(2, 2);
    CGModPropSheet* sheet = Sheet(*grid);
    ASSERT_NE(sheet, nullptr);
    auto* table = orbelleuitest::ActivatePage<P>(*sheet);
    ASSERT_NE(table, nullptr);
    // One value with a comma and one with a point; both forms have to be read.
    table->SetDlgItemText(P::IdRowTolerance, L"0,3");
    table->SetDlgItemText(P::IdColumnTolerance, L"0.4");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_FLOAT_EQ(grid->ZeilenToleranz(), 0.3F);
    EXPECT_FLOAT_EQ(grid->SpaltenToleranz(), 0.4F);
    // The word inf is a number to the C library's parsers and not below 0, so it needs a refusal
    // of its own. An empty field is refused too, not read as 0.
    for (wchar_t const* bad : {L"-1", L"inf", L""}) {
        frame->boxes.clear();
        table->SetDlgItemText(P::IdColumnTolerance, bad);
        Press(*sheet, ID_APPLY_NOW);
        EXPECT_EQ(frame->boxes.size(), 1U) << CStringA(bad).GetString();
        EXPECT_FLOAT_EQ(grid->SpaltenToleranz(), 0.4F);
        EXPECT_EQ(ControlText(*table, P::IdColumnTolerance), CString(L"0.4"));
    }
    // The entry is looked up after an explicit Save; its value 0 is the tolerance of the rows and
    // value 1 that of the columns.
    grid->Save();
    CResourceEntry* stored = sea.FindEntry(L"G_CGTextBoxGrid_Toleranzen");
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(std::wcstod(stored->Get(0).GetString(), nullptr), 0.3, 1e-6);
    EXPECT_NEAR(std::wcstod(stored->Get(1).GetString(), nullptr), 0.4, 1e-6);
}

TEST_F(GridPages, TheArrangePageChecksItsChoiceAndRangeBeforeItArranges) {
    using P = CGTextBoxGridOrdnenPP;
    CGTextBoxGrid* grid = Grid(3, 2);
    // Row 1's second cell lower than its first, row 2's too.
    CGRectangle* moved1 = grid->ZeileNr(1)->Elemente()[1];
    CGRectangle* moved2 = grid->ZeileNr(2)->Elemente()[1];
    // The cells are moved after the grid has gathered them and it is not rebuilt, so they stay in
    // their rows: C11 goes from 2 to 2.1 and C21 from 3 to 3.1.
    CGTextBoxGridGroup::Place(*moved1, moved1->XPos(), moved1->YPos() + 0.1F, 1, 1);
    CGTextBoxGridGroup::Place(*moved2, moved2->XPos(), moved2->YPos() + 0.1F, 1, 1);
    CGModPropSheet* sheet = Sheet(*grid);
    ASSERT_NE(sheet, nullptr);
    auto* arrange = orbelleuitest::ActivatePage<P>(*sheet);
    ASSERT_NE(arrange, nullptr);
    CString tip;
    arrange->Tips().GetText(tip, arrange->GetDlgItem(P::IdAlign));
    EXPECT_EQ(tip, CString(L"Align all fields in the row/column to the first field"));

    struct Step {
        int kind;  // -1 none
        wchar_t const* from;
        wchar_t const* to;
        int button;
        wchar_t const* message;  // null: none
    };
    // The first step has a valid range and fails for the missing choice alone. The others have
    // rows chosen and fail by the range: reversed, starting below 0, or a single row where there
    // is nothing to distribute.
    Step const refused[] = {
        {-1, L"0", L"-1", P::IdAlign, L"Please choose 'row(s)' or 'column(s)'."},
        {0, L"2", L"1", P::IdAlign, L"Please enter a valid interval (from - to)."},
        {0, L"-1", L"1", P::IdSameSize, L"Please enter a valid interval (from - to)."},
        {0, L"1", L"1", P::IdDistribute, L"Please enter a valid interval (from - to)."},
    };
    for (Step const& s : refused) {
        frame->boxes.clear();
        // Both buttons are set in each round, as the choice of the round before would otherwise
        // remain.
        arrange->CheckDlgButton(P::IdRows, s.kind == 0 ? BST_CHECKED : BST_UNCHECKED);
        arrange->CheckDlgButton(P::IdColumns, s.kind == 1 ? BST_CHECKED : BST_UNCHECKED);
        arrange->SetDlgItemText(P::IdFrom, s.from);
        arrange->SetDlgItemText(P::IdTo, s.to);
        Press(*arrange, static_cast<UINT>(s.button));
        ASSERT_EQ(frame->boxes.size(), 1U);
        EXPECT_EQ(frame->boxes[0], CString(s.message));
        EXPECT_FLOAT_EQ(moved1->YPos(), 2.1F) << "nothing arranged";
    }

    // Rows 1 to the last (an empty upper bound becomes the last row): their cells line up.
    frame->boxes.clear();
    // Rows is still chosen from the last refused step, so only the range has to be typed.
    arrange->SetDlgItemText(P::IdFrom, L"1");
    arrange->SetDlgItemText(P::IdTo, L"-1");
    Press(*arrange, P::IdAlign);
    EXPECT_TRUE(frame->boxes.empty());
    EXPECT_EQ(ControlText(*arrange, P::IdTo), CString(L"2"));
    // Each row aligns to its own first cell, not to the first row of the range: row 1 returns to 2
    // and row 2 to 3.
    EXPECT_FLOAT_EQ(moved1->YPos(), 2.0F);
    EXPECT_FLOAT_EQ(moved2->YPos(), 3.0F);
    // Saved with all sub-modules: the moved cell's place is in the sea.
    CResourceEntry* place = sea.FindEntry(moved2->Name() + L"_CGRectangle");
    ASSERT_NE(place, nullptr);
    EXPECT_NEAR(std::wcstod(place->Get(1).GetString(), nullptr), 3.0, 1e-6);
}

TEST_F(GridPages, TheStylePageStoresTheGridLinesAndCancelTakesThemBack) {
    using P = CGTextBoxGridStylePP;
    CGTextBoxGrid* grid = Grid(2, 2);
    CGModPropSheet* sheet = Sheet(*grid);
    ASSERT_NE(sheet, nullptr);
    auto* style = orbelleuitest::ActivatePage<P>(*sheet);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(ControlText(*style, P::IdWidth), CString(L"0.05"));
    EXPECT_EQ(orbelleuitest::ControlColour(*style, P::IdSample), "128 128 128");
    CString tip;
    style->Tips().GetText(tip, style->GetDlgItem(P::IdBackground));
    EXPECT_EQ(tip, CString(L"Copies this style from this text box to all attached text boxes"));

    style->CheckDlgButton(P::IdLines, BST_CHECKED);
    style->CheckDlgButton(P::IdFirstColumn, BST_CHECKED);
    style->SetDlgItemText(P::IdWidth, L"0,1");
    // Setting the marks sent the page no click, so one is sent here for its handler to run. Lines
    // stays checked through it, as the flags after Apply show.
    Press(*style, P::IdLines);
    EXPECT_TRUE(style->IsPageModified());
    Press(*sheet, ID_APPLY_NOW);
    // Lines and first column together make 5; the header row, left unchecked, adds nothing.
    EXPECT_EQ(grid->GridFlags(), 5);
    EXPECT_FLOAT_EQ(grid->GridWidth(), 0.1F);
    // Nothing calls Save in this test: Apply itself has to bring the entry into the sea.
    CResourceEntry* stored = sea.FindEntry(L"G_CGTextBoxGrid_Gitter");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Get(0), CString(L"5"));
    EXPECT_NEAR(std::wcstod(stored->Get(1).GetString(), nullptr), 0.1, 1e-6);

    frame->boxes.clear();
    style->SetDlgItemText(P::IdWidth, L"-0.1");
    Press(*sheet, ID_APPLY_NOW);
    ASSERT_EQ(frame->boxes.size(), 1U);
    EXPECT_FLOAT_EQ(grid->GridWidth(), 0.1F);

    // Checked but never applied, so Cancel has to leave the flags at 5, the value of the last
    // Apply.
    style->CheckDlgButton(P::IdHeaderRow, BST_CHECKED);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    EXPECT_EQ(grid->GridFlags(), 5);
}

TEST_F(GridPages, ACellDeletedFromTheViewsMenuLeavesItsGroupsBeforeTheNextDrawingAndText) {
    CGTextBoxGrid* grid = Grid(2, 2);
    CGRectangle* cell = grid->ZeileNr(0)->Elemente()[0];
    ASSERT_EQ(cell->Name(), CString(L"C00"));
    page->ShowView();
    page->SetEditMode(1);
    auto* view = dynamic_cast<CLayoutView*>(page->View());
    ASSERT_NE(view, nullptr);
    platform::ui::PumpPending();
    // The middle of cell C00 at (1, 1) cm with 1 cm sides, in logical units of 1/100 cm.
    CPoint const middle = view->PunktUmrechnen(CPoint(150, 150), false);
    // The answer for the question that deleting asks, set ahead because the deletion runs inside
    // the handling of the click.
    frame->answer = IDYES;
    bool chosen = false;
    // Also arranged before the click: an open popup menu runs its own message loop, and the choice
    // has to be made from within it.
    platform::ui::WhenPopupMenuOpens(
        [&] { chosen = platform::ui::ChooseFromOpenPopupMenu(CLayoutView::IdDeleteModule); });
    platform::ui::SendRightClick(view->m_hWnd, middle.x, middle.y);
    platform::ui::PumpPending();
    // Without this, a menu that never opened would show up only as a cell that is still there.
    ASSERT_TRUE(chosen);
    ASSERT_EQ(grid->CellsContainer()->FindModuleByName(L"C00"), nullptr) << "the cell is gone";
    // The cell belonged to row 0 and to column 0, each with 2 members. Both must drop it, or they
    // would go on using a module that no longer exists.
    for (CGTextBoxGridGroup* group : {grid->ZeileNr(0), grid->SpalteNr(0)}) {
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->Elemente().size(), 1U) << CStringA(group->Name()).GetString();
    }
    // Drawn again (the groups fit their members) and sent a text: the remaining cells take it.
    orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), "grid-after-delete.png");
    CGraphModCommand text(L"SetTextStr", 0);
    // The argument is a pointer to non-const characters, hence the cast for the literal.
    text.pointerArgument = const_cast<wchar_t*>(L"after");
    grid->ProcessGMCommand(&text, nullptr);
    // One cell is left in row 0 and two are in row 1, and the command sent to the grid has to
    // reach these three.
    for (CGTextBoxGridGroup* row : {grid->ZeileNr(0), grid->ZeileNr(1)})
        for (CGRectangle* rest : row->Elemente())
            EXPECT_EQ(dynamic_cast<CGTextBox*>(rest)->GetTextStr(), CString(L"after"));
}

}  // namespace
