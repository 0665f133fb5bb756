// The pages of a table offscreen: counts, lines, colours and fonts applied (counts below 1 and
// above 1000 refused), the cell chosen by the sliders shown and its entry applied or hidden, the
// 21st weight for columns beyond; the table drawn with weighted columns and its lines and text
// rows found by an independent PNG reader.

#include "graphic-modules/GTabelle.h"
#include "graphic-modules/ui/TablePages.h"

#include "PageRendering.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/SliderCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using facettatest::ControlText;

class TablePages : public ::testing::Test {
protected:
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        frame = std::make_unique<orbelleuitest::MainFrameAndBoxes>();
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        table = dynamic_cast<CGTabelle*>(page->CreateSubModule(L"CGTabelle", L"T", L"T", 12));
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        frame.reset();
    }
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The slider moved to the position as the user would, and its move told to the page.
    static void Slide(CWnd& content, int id, int position) {
        auto* slider = static_cast<CSliderCtrl*>(content.GetDlgItem(id));
        ASSERT_NE(slider, nullptr);
        slider->SetPos(position);
        UINT const message = id == CGTabelleInhaltPP::IdRowSlider ? WM_VSCROLL : WM_HSCROLL;
        content.SendMessage(message, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider->m_hWnd));
    }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    std::unique_ptr<orbelleuitest::MainFrameAndBoxes> frame;
    orbelle::OrbelleUiWindows* windows = nullptr;
    CGTabelle* table = nullptr;
};

TEST_F(TablePages, TheTablePageShowsAndAppliesCountsLinesAndColours) {
    orbelleuitest::TextLanguage german(true);
    using P = CGTabellenPP;
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *table);
    ASSERT_NE(sheet, nullptr);
    auto* form = orbelleuitest::ActivatePage<P>(*sheet);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->TabText(), CString(L"Tabelle"));
    EXPECT_EQ(ControlText(*form, P::IdRows), CString(L"4"));
    EXPECT_EQ(ControlText(*form, P::IdColumns), CString(L"4"));
    EXPECT_EQ(ControlText(*form, P::IdWidth), CString(L"0.05"));
    EXPECT_EQ(form->IsDlgButtonChecked(P::IdHeaderRow), 1U);
    EXPECT_EQ(orbelleuitest::ControlColour(*form, P::IdGridSample), "128 128 128");
    EXPECT_EQ(orbelleuitest::ControlColour(*form, P::IdTextSample), "0 0 0");
    EXPECT_EQ(orbelleuitest::ControlColour(*form, P::IdHighlightSample), "255 0 255");

    struct Refused {
        wchar_t const* rows;
        wchar_t const* columns;
        wchar_t const* message;  // null: the data exchange's own
    };
    Refused const refused[] = {
        {L"0", L"4", L"Zeilen, Spalten > 0!"},
        {L"3", L"-2", L"Zeilen, Spalten > 0!"},
        {L"1001", L"4", nullptr},
        {L"3", L"1000000", nullptr},
    };
    for (Refused const& r : refused) {
        SCOPED_TRACE(CStringA(r.rows).GetString());
        frame->boxes.clear();
        form->SetDlgItemText(P::IdRows, r.rows);
        form->SetDlgItemText(P::IdColumns, r.columns);
        Press(*sheet, ID_APPLY_NOW);
        ASSERT_EQ(frame->boxes.size(), 1U);
        if (r.message != nullptr) {
            EXPECT_EQ(frame->boxes[0], CString(r.message));
        }
        EXPECT_EQ(table->NrZeilen(), 4);
        EXPECT_EQ(table->NrSpalten(), 4);
        EXPECT_TRUE(sheet->IsOpen());
    }

    form->SetDlgItemText(P::IdRows, L"3");
    form->SetDlgItemText(P::IdColumns, L"25");
    form->CheckDlgButton(P::IdHeaderRow, BST_UNCHECKED);
    form->SetDlgItemText(P::IdWidth, L"0,1");
    frame->boxes.clear();
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_TRUE(frame->boxes.empty());
    EXPECT_EQ(table->NrZeilen(), 3);
    EXPECT_EQ(table->NrSpalten(), 25);
    EXPECT_EQ(table->GridFlags(), 5);
    EXPECT_FLOAT_EQ(table->GridWidth(), 0.1F);
    CResourceEntry* stored = sea.FindEntry(L"T_CGTabelle_Form");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Get(0) + L" " + stored->Get(1) + L" " + stored->Get(2), CString(L"3 25 5")) << "written at once";

    // A width that is no number of at least 0 is refused; Cancel takes the table's values back.
    frame->boxes.clear();
    form->SetDlgItemText(P::IdWidth, L"-1");
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(frame->boxes.size(), 1U);
    EXPECT_FLOAT_EQ(table->GridWidth(), 0.1F);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    EXPECT_FLOAT_EQ(table->GridWidth(), 0.1F);
}

TEST_F(TablePages, TheSlidersChooseTheCellWhoseEntryThePageShowsAndApplies) {
    using P = CGTabelleInhaltPP;
    ASSERT_TRUE(table->SetzeGroesse(3, 25));
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *table);
    ASSERT_NE(sheet, nullptr);
    auto* content = orbelleuitest::ActivatePage<P>(*sheet);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->TabText(), CString(L"Inhalt"));
    auto* rows = static_cast<CSliderCtrl*>(content->GetDlgItem(P::IdRowSlider));
    auto* columns = static_cast<CSliderCtrl*>(content->GetDlgItem(P::IdColumnSlider));
    EXPECT_EQ(rows->GetRangeMax(), 2);
    EXPECT_EQ(columns->GetRangeMax(), 24);

    Slide(*content, P::IdRowSlider, 2);
    Slide(*content, P::IdColumnSlider, 22);
    EXPECT_EQ(ControlText(*content, P::IdRowLabel), CString(L"Zeile: 2"));
    EXPECT_EQ(ControlText(*content, P::IdColumnLabel), CString(L"Spalte: 22"));
    EXPECT_EQ(ControlText(*content, P::IdWeight), CString(L"0")) << "no entry yet";
    content->SetDlgItemText(P::IdText, L"Drehmoment <Nm> & mehr");
    content->SendDlgItemMessage(P::IdAlignment, CB_SETCURSEL, 2, 0);
    content->SetDlgItemText(P::IdWeight, L"20");
    content->CheckDlgButton(P::IdTitle, BST_CHECKED);
    content->CheckDlgButton(P::IdSave, BST_CHECKED);
    Press(*content, P::IdApplyEntry);
    CGTabellenEintrag* entry = table->FindeEintrag(2, 22);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Text(), CString(L"Drehmoment <Nm> & mehr"));
    EXPECT_EQ(entry->Titel(), 1);
    EXPECT_EQ(entry->Hervorgehoben(), 0);
    EXPECT_EQ(entry->Speichern(), 1);
    EXPECT_EQ(entry->Eingenschaften() & CGTabellenEintrag::kAlignment, 2U);
    EXPECT_EQ(table->Breiten()[20], 20) << "columns from the 21st on share its weight";
    EXPECT_EQ(table->Breiten()[19], 10);

    // Another cell shows empty; back again, the entry with the shared weight.
    Slide(*content, P::IdColumnSlider, 3);
    EXPECT_EQ(ControlText(*content, P::IdText), CString());
    EXPECT_EQ(content->IsDlgButtonChecked(P::IdTitle), 0U);
    Slide(*content, P::IdColumnSlider, 24);
    EXPECT_EQ(ControlText(*content, P::IdWeight), CString(L"0")) << "column 24 has no entry";
    Slide(*content, P::IdColumnSlider, 22);
    EXPECT_EQ(ControlText(*content, P::IdText), CString(L"Drehmoment <Nm> & mehr"));
    EXPECT_EQ(ControlText(*content, P::IdWeight), CString(L"20"));
    EXPECT_EQ(content->SendDlgItemMessage(P::IdAlignment, CB_GETCURSEL, 0, 0), 2);

    // An empty text hides the entry; the next new entry takes it again.
    content->SetDlgItemText(P::IdText, L"");
    Press(*content, P::IdApplyEntry);
    EXPECT_EQ(table->FindeEintrag(2, 22), nullptr);
    std::size_t const entries = table->Inhalt().size();
    Slide(*content, P::IdRowSlider, 0);
    content->SetDlgItemText(P::IdText, L"x");
    Press(*content, P::IdApplyEntry);
    EXPECT_EQ(table->Inhalt().size(), entries);

    // A smaller table: the current cell moves back into it when the page is shown again.
    ASSERT_TRUE(table->SetzeGroesse(2, 2));
    Slide(*content, P::IdRowSlider, 2);
    sheet->SetActivePage(0);
    orbelleuitest::ActivatePage<P>(*sheet);
    EXPECT_EQ(content->Row(), 1);
    EXPECT_EQ(content->Column(), 1);
    EXPECT_EQ(rows->GetRangeMax(), 1);
}

TEST_F(TablePages, TheTableIsDrawnWithItsWeightedColumnsAndTextRows) {
    table->SetPos(1, 1);
    table->SetSize(8, 3);
    ASSERT_TRUE(table->SetzeGroesse(3, 3));
    int* weights = table->Breiten();
    weights[0] = 10;
    weights[1] = 20;
    weights[2] = 10;
    table->BreitenNormalisieren();
    for (int r = 0; r < 3; ++r)
        table->TabellenEintrag(r, 0, 1)->Eintragen(L"Zeile");
    std::string const png = orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), "table.png");
    COLORREF const grey = RGB(128, 128, 128);
    // Columns of 2, 4 and 2 cm: the inner lines at 3 and 7 cm, none in the middle of the wide one.
    EXPECT_GT(orbelleuitest::CountColour(png, RECT{290, 320, 312, 330}, grey), 0);
    EXPECT_GT(orbelleuitest::CountColour(png, RECT{690, 320, 712, 330}, grey), 0);
    EXPECT_EQ(orbelleuitest::CountColour(png, RECT{480, 320, 520, 330}, grey), 0);
    // One line of text in each row of the first column.
    EXPECT_EQ(orbelleuitest::RunCheck("text_bands.py", png, "110,110,290,390").substr(0, 2), "3:");
}

}  // namespace
