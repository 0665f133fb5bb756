// The table: column widths from weights, entries with alignment, highlight, title and save flag,
// saving and reading the entries, the grid lines, and bad settings refused by their key.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GTabelle.h"

#include "Bellcove/ResourceList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using orbelletest::PageTest;

// Puts a CGTabelle on a page, works it through its own calls and compares the results with numbers
// worked out by hand. Make creates the table, which takes up any setting lines the page holds
// under its name. Draw then records one drawing in windows, where the tests look up texts, lines
// and fills. Sizes are set in page units, and the recorded coordinates come out at 100 to the
// unit. Within a test the steps build on each other, so their order matters.
class Table : public PageTest {
protected:
    // Without a page the table gets a fresh one with no setting lines, so it starts from its
    // defaults. The name is also the prefix of its keys: a table "A" reads "A_CGTabelle_Form".
    CGTabelle* Make(CLayoutViewContainer* on = nullptr, wchar_t const* name = L"T") {
        auto* table = dynamic_cast<CGTabelle*>(
            (on != nullptr ? on : PageFromLines({}))->CreateSubModule(L"CGTabelle", name, name, 12));
        // ASSERT_NE can't stand here, since it returns without a value; a failed cast is reported
        // and null goes back to the caller.
        EXPECT_NE(table, nullptr);
        return table;
    }
    void Draw(CGTabelle* table) {
        // Clearing first keeps texts and lines of an earlier drawing out of the counts.
        windows.ClearDrawing();
        table->OnDraw(windows.Dc());
    }
};

// Other tests lean on these defaults: the width of 6 and the 4 columns give the 1.5 expected of
// table D below.
TEST_F(Table, ANewTableHasItsDefaults) {
    CGTabelle* table = Make();
    EXPECT_EQ(table->NrZeilen(), 4);
    EXPECT_EQ(table->NrSpalten(), 4);
    EXPECT_EQ(table->GridFlags(), 7);
    EXPECT_FLOAT_EQ(table->Width(), 6.0F);
    EXPECT_FLOAT_EQ(table->Height(), 3.0F);
    EXPECT_FLOAT_EQ(table->FrameWidth(), 0.05F);
    EXPECT_FLOAT_EQ(table->Border(), 0.05F);
    EXPECT_EQ(table->Color(), RGB(255, 255, 255));
    EXPECT_EQ(table->HeaderFont().lfWeight, 700);
    // A negative lfHeight asks for a character height, not a cell height.
    EXPECT_EQ(table->NormalFont().lfHeight, -12);
    for (int i = 0; i < CGTabelle::kWeights; ++i)
        EXPECT_EQ(table->Breiten()[i], 10);
}

TEST_F(Table, ColumnsTakeTheirShareOfTheWidthByWeight) {
    CGTabelle* table = Make();
    table->SetSize(8.0F, 3.0F);
    // Weights 10, 20 and 10 make 40 parts of a width of 8: 8 * 10 / 40 = 2, then 4, then 2.
    ASSERT_TRUE(table->SetzeGroesse(3, 3));
    table->Breiten()[1] = 20;
    // Breiten() hands out the raw weights for writing, so each change here is followed by this
    // call before widths are read.
    table->BreitenNormalisieren();
    float const widths[] = {2, 4, 2};
    float const lefts[] = {0, 2, 6};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(table->SpaltenBreite(c), widths[c], 1e-5) << c;
        EXPECT_NEAR(table->SpaltenLinks(c), lefts[c], 1e-5) << c;
    }
    // The vertical grid lines stand at the inner edges.
    Draw(table);
    // A vertical line has the same x at both ends; pen width 5 is the 0.05 grid line at 100 to the
    // unit.
    std::vector<LONG> xs;
    for (auto const& line : windows.lines)
        if (line.segment.first.x == line.segment.second.x && line.penWidth == 5)
            xs.push_back(line.segment.first.x);
    // Three columns have two inner edges, at 2 and 6 units. The outer edges, 0 and 800, must not
    // appear among the grid lines.
    EXPECT_EQ(xs, (std::vector<LONG>{200, 600}));

    // The weight of 20 left at index 1 must go first, or the sum of 300 parts below would be
    // wrong.
    ASSERT_TRUE(table->SetzeGroesse(3, 25));
    for (int i = 0; i < CGTabelle::kWeights; ++i)
        table->Breiten()[i] = 10;
    table->Breiten()[20] = 20;
    table->BreitenNormalisieren();
    // 20 columns of 10 and five of 20 share the width: 300 parts.
    EXPECT_NEAR(table->SpaltenBreite(0), 8.0F * 10 / 300, 1e-5);
    // Columns 20 to 24 all follow the one weight at index 20.
    for (int c = 20; c < 25; ++c)
        EXPECT_NEAR(table->SpaltenBreite(c), 2 * table->SpaltenBreite(0), 1e-5) << c;
    EXPECT_NEAR(table->SpaltenLinks(24) + table->SpaltenBreite(24), 8.0F, 1e-4);

    // Weights that sum to 0 give equal columns.
    for (int i = 0; i < CGTabelle::kWeights; ++i)
        table->Breiten()[i] = 0;
    // A plain share would divide by the sum of 0 here; instead each of the 25 columns gets 8 / 25
    // = 0.32.
    table->BreitenNormalisieren();
    for (int c = 0; c < 25; ++c)
        EXPECT_NEAR(table->SpaltenBreite(c), 8.0F / 25, 1e-5) << c;
}

TEST_F(Table, EntriesDrawWithTheirAlignmentHighlightAndFont) {
    CGTabelle* table = Make();
    table->SetSize(4.0F, 2.0F);
    CGTabellenEintrag* entry = table->TabellenEintrag(1, 2, 1);
    // With a null second argument the number is written with six decimals.
    entry->Eintragen(2.5, nullptr);
    struct Case {
        int alignment;
        UINT horizontal;
    };
    // Only 1 and 2 set a flag. 0 and the unknown 3 leave both out, which means left, as DT_LEFT is
    // 0.
    const Case cases[] = {{1, DT_CENTER}, {2, DT_RIGHT}, {0, 0}, {3, 0}};
    for (const Case& c : cases) {
        entry->Ausrichtung(c.alignment);
        Draw(table);
        // Must stop the test on failure, because texts[0] is read next.
        ASSERT_EQ(windows.texts.size(), 1U);
        EXPECT_EQ(windows.texts[0].text, CString(L"2.500000"));
        EXPECT_EQ(windows.texts[0].format & (DT_CENTER | DT_RIGHT), c.horizontal) << c.alignment;
        EXPECT_EQ(windows.texts[0].format & (DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX),
                  UINT(DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX));
    }
    // The cell of row 1, column 2 in a 4 x 4 table of 4 x 2 units, less the grid-line width.
    RECT const cell = windows.texts[0].rect;
    // Columns are 100 wide and rows 50 high, so the cell spans 200 to 300 and 50 to 100; taking 5
    // off each side gives 205, 55, 295, 95.
    EXPECT_EQ(cell.left, 205);
    EXPECT_EQ(cell.top, 55);
    EXPECT_EQ(cell.right, 295);
    EXPECT_EQ(cell.bottom, 95);
    EXPECT_EQ(windows.texts[0].fontWeight, 400);

    entry->WirdMehrzeilig(1);
    entry->WirdTitel(1);
    entry->Hervorheben(1);
    Draw(table);
    // DT_VCENTER works only together with DT_SINGLELINE, so a multi-line entry drops both.
    EXPECT_EQ(windows.texts[0].format & (DT_SINGLELINE | DT_VCENTER), 0U);
    EXPECT_EQ(windows.texts[0].fontWeight, 700);
    bool highlighted = false;
    // The highlight fills the whole cell, 200 to 300 by 50 to 100, without the 5 taken off for the
    // text. Other fills may be recorded too, hence the search.
    for (auto const& fill : windows.fills)
        highlighted = highlighted || (fill.colour == RGB(255, 0, 255) && fill.rect.left == 200 && fill.rect.top == 50 &&
                                      fill.rect.right == 300 && fill.rect.bottom == 100);
    EXPECT_TRUE(highlighted);

    // An entry beyond the counts is drawn at its computed place all the same: row 7 of rows
    // 50 units high, below the table; a cell no table can have is left out.
    table->TabellenEintrag(7, 0, 1)->Eintragen(L"below");
    table->TabellenEintrag(CGTabelle::kMaxCount, 0, 1)->Eintragen(L"never");
    Draw(table);
    ASSERT_EQ(windows.texts.size(), 2U);
    EXPECT_EQ(windows.texts[1].text, CString(L"below"));
    EXPECT_EQ(windows.texts[1].rect.top, 7 * 50 + 5);
    EXPECT_EQ(windows.texts[1].rect.left, 5);
    // With 8 rows, row 7 lies inside the table; its entry must still be drawn just once, and the
    // one at kMaxCount still not at all.
    ASSERT_TRUE(table->SetzeGroesse(8, 4));
    Draw(table);
    EXPECT_EQ(windows.texts.size(), 2U);
}

TEST_F(Table, ClearedEntriesAreReusedAndEmptiedByRowAndColumn) {
    CGTabelle* table = Make();
    // The last argument decides what happens when the cell has no entry: 1 makes one, 0 gives
    // null, as for cell (3, 3) below.
    CGTabellenEintrag* a = table->TabellenEintrag(0, 0, 1);
    CGTabellenEintrag* b = table->TabellenEintrag(0, 1, 1);
    table->TabellenEintrag(1, 1, 1);
    EXPECT_EQ(table->TabellenEintrag(0, 1, 1), b);
    EXPECT_EQ(table->TabellenEintrag(3, 3, 0), nullptr);
    // The second argument spares what lies before it: column 0 of the row keeps its entry.
    table->ZeileLeeren(0, 1);
    EXPECT_EQ(table->FindeEintrag(0, 1), nullptr);
    EXPECT_EQ(table->FindeEintrag(0, 0), a);
    // The same pointer comes back, so clearing frees the entry for reuse and does not destroy it.
    EXPECT_EQ(table->NeuerEintrag(), b);
    table->SpalteLeeren(1, 1);
    EXPECT_EQ(table->FindeEintrag(1, 1), nullptr);
    table->InhaltLeeren();
    EXPECT_EQ(table->FindeEintrag(0, 0), nullptr);
    EXPECT_EQ(table->TabellenEintrag(2, 2, 1), a);
    // Cleared entries stay in the list: cell (2, 2) took over the first of them, and the size is
    // still 3.
    EXPECT_EQ(table->Inhalt().size(), 3U);
}

TEST_F(Table, SavedEntriesComeBackWithTheirCellFlagsAndWholeText) {
    CLayoutViewContainer* page = PageFromLines({});
    CGTabelle* table = Make(page);
    // Lengths around 200 and well above it, then characters that a text format could take as its
    // own; the last text ends in a backslash and an n, not a line break.
    std::vector<CString> const texts = {CString(L'a', 199), CString(L'b', 200), CString(L'c', 1000),
                                        L"quote \" and <&> and \\n"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        CGTabellenEintrag* entry = table->TabellenEintrag(static_cast<int>(i), 1, 1);
        entry->Eintragen(texts[i]);
        entry->Ausrichtung(2);
        entry->Hervorheben(1);
        entry->SollSpeichern(1);
    }
    // Without SollSpeichern the entry is left out of the saved list, so the count below stays at
    // 4.
    table->TabellenEintrag(3, 3, 1)->Eintragen(L"not saved");
    table->SetColors(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9));
    table->Breiten()[20] = 33;
    ASSERT_TRUE(table->SetzeGroesse(6, 5));
    table->Save();
    EXPECT_EQ(CResourceList(page->TheSea(), L"T_CGTabelle_Inhalt").NrElements(), texts.size());

    // Overwrites what was saved, so that the values checked after LoadSettings can only come from
    // the stored entries.
    table->SetzeGroesse(1, 1);
    table->Breiten()[20] = 1;
    table->SetColors(0, 0, 0);
    table->LoadSettings(page->TheSea());
    EXPECT_EQ(table->NrZeilen(), 6);
    EXPECT_EQ(table->NrSpalten(), 5);
    EXPECT_EQ(table->Breiten()[20], 33);
    EXPECT_EQ(table->GridColor(), RGB(4, 5, 6));
    EXPECT_EQ(table->HighlightColor(), RGB(7, 8, 9));
    // The unsaved entry was still in memory before the load, so loading replaces the contents and
    // does not add to them.
    EXPECT_EQ(table->FindeEintrag(3, 3), nullptr);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        CGTabellenEintrag* entry = table->FindeEintrag(static_cast<int>(i), 1);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->Text(), texts[i]) << i;
        // The alignment, here 2, shares one number with the flag bits.
        EXPECT_EQ(entry->Eingenschaften(), 2U | CGTabellenEintrag::kHighlighted | CGTabellenEintrag::kSaved);
    }
    table->RemoveParams();
    for (wchar_t const* key : {L"T_CGTabelle_Form", L"T_CGTabelle_Farben", L"T_CGTabelle_Breiten1",
                               L"T_CGTabelle_Breiten3", L"T_CGTabelle_Inhalt", L"T_CGTabelle_NormalFont_Sizes"})
        EXPECT_FALSE(page->TheSea()->HasEntry(key)) << CStringA(key).GetString();
}

TEST_F(Table, BadSettingsAreReportedByTheirKeyAndNotTaken) {
    // Must exist before the tables are made, as their settings are read during creation.
    seatest::ReportRecorder reports;
    CLayoutViewContainer* page = PageFromLines(
        {"A_CGTabelle_Form: 0 3 7 0.05", "B_CGTabelle_Form: 1000000 3 7 0.05", "C_CGTabelle_Form: 3 3 7 nan",
         "C_CGTabelle_Breiten1: 10 -5 10 10 10 10 10", "D_CGTabelle_Breiten1: 0 0 0 0 0 0 0",
         "D_CGTabelle_Breiten2: 0 0 0 0 0 0 0", "D_CGTabelle_Breiten3: 0 0 0 0 0 0 0", "D_CGTabelle_Inhalt: {",
         "\t-1 0 1 32 minus", "\t0 0 1 32", "\t2 1 1 32 kept", "}"});
    for (wchar_t const* name : {L"A", L"B"}) {
        CGTabelle* table = Make(page, name);
        // A's row count of 0 spoils its whole line: the 3 columns, fine by themselves, are not
        // taken either.
        EXPECT_EQ(table->NrZeilen(), 4);
        EXPECT_EQ(table->NrSpalten(), 4);
    }
    CGTabelle* c = Make(page, L"C");
    EXPECT_FLOAT_EQ(c->GridWidth(), 0.05F);
    EXPECT_EQ(c->Breiten()[1], 10);
    CGTabelle* d = Make(page, L"D");
    // Weights of 0 are valid, unlike the -5 of table C, and give equal columns: 6 / 4 = 1.5.
    EXPECT_EQ(d->Breiten()[0], 0);
    EXPECT_NEAR(d->SpaltenBreite(0), 6.0F / 4, 1e-5);
    // A bad list line costs only itself: row -1 and the line without a text are dropped, the one
    // after them is kept.
    ASSERT_NE(d->FindeEintrag(2, 1), nullptr);
    EXPECT_EQ(d->FindeEintrag(2, 1)->Text(), CString(L"kept"));
    EXPECT_EQ(d->FindeEintrag(0, 0), nullptr);
    Draw(d);
    EXPECT_EQ(windows.texts.size(), 1U);
    for (wchar_t const* key : {L"'A_CGTabelle_Form'", L"'B_CGTabelle_Form'", L"'C_CGTabelle_Form'",
                               L"'C_CGTabelle_Breiten1'", L"'D_CGTabelle_Inhalt'"})
        EXPECT_FALSE(reports.Containing(key).empty()) << CStringA(key).GetString();
}

}  // namespace
