// The listing page of a key text box offscreen: its controls enabled by their check boxes and
// the chosen style, Apply into the box with a maximum below 1 and an empty symbol mended, and
// Cancel taking the box's values back; pictured.

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/GModPropSheet.h"
#include "graphic-modules/ui/KeysTextPage.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/OrbelleUiWindows.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using facettatest::ControlText;

// Takes the listing page of a key text box through a session of clicking, typing, Apply and
// Cancel, and compares the controls with the box behind them. The box is made on an empty page,
// its sheet is opened and the listing page is taken as the last one. Values travel from the
// controls to the box with Apply, and some come back corrected. The steps build on each other, so
// their order matters.
class KeysTextPage : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        windows = dynamic_cast<orbelle::OrbelleUiWindows*>(orbelle::GetOrbelleWindows());
        ASSERT_NE(windows, nullptr);
        page = std::make_unique<CLayoutViewContainer>();
        page->TheSea(&sea);
        page->TheProjectSea(&sea);
        page->Create(L"L1", nullptr);
    }
    // The page is prepared for its end while it still exists. Messages left over are handled last,
    // while the sea, a member of the fixture, is still alive.
    void TearDown() override {
        page->PreDestroy();
        page.reset();
        platform::ui::PumpPending();
    }
    // Sends only the notice of a click and returns when the handler is done. It does not set a
    // check mark.
    static void Press(CWnd& window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static bool Enabled(CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    orbelle::OrbelleUiWindows* windows = nullptr;
};

TEST_F(KeysTextPage, EnablesItsControlsAndAppliesIntoTheBox) {
    auto* box = dynamic_cast<CGKeysTextBox*>(page->CreateSubModule(L"CGKeysTextBox", L"K", L"K", 12));
    ASSERT_NE(box, nullptr);
    CGModPropSheet* sheet = orbelleuitest::OpenSheet(*windows, *box);
    ASSERT_NE(sheet, nullptr);
    // The page is found by its position, so a page added behind it would break this lookup.
    CWnd* listing = sheet->GetPage(sheet->GetPageCount() - 1);
    ASSERT_NE(listing, nullptr);
    sheet->SetActivePage(sheet->GetPageCount() - 1);
    EXPECT_EQ(listing->IsDlgButtonChecked(CGKeysTextPP::IdColouredTexts), 1U);
    // With nothing checked and coloured texts as the style, none of these five has an effect yet,
    // so they start disabled.
    for (int id : {CGKeysTextPP::IdMaxColumns, CGKeysTextPP::IdGap, CGKeysTextPP::IdSeparators, CGKeysTextPP::IdSymbol,
                   CGKeysTextPP::IdSetOffRows})
        EXPECT_FALSE(Enabled(*listing, id)) << id;

    listing->CheckDlgButton(CGKeysTextPP::IdMultiColumn, BST_CHECKED);
    Press(*listing, CGKeysTextPP::IdMultiColumn);
    // Unlike the check boxes, the style is not marked by hand: the page's handler has to move the
    // choice, which the cleared coloured texts button shows below.
    Press(*listing, CGKeysTextPP::IdSymbolStyle);
    listing->CheckDlgButton(CGKeysTextPP::IdSetOff, BST_CHECKED);
    Press(*listing, CGKeysTextPP::IdSetOff);
    for (int id : {CGKeysTextPP::IdMaxColumns, CGKeysTextPP::IdGap, CGKeysTextPP::IdSeparators, CGKeysTextPP::IdSymbol,
                   CGKeysTextPP::IdSetOffRows})
        EXPECT_TRUE(Enabled(*listing, id)) << id;
    EXPECT_EQ(listing->IsDlgButtonChecked(CGKeysTextPP::IdColouredTexts), 0U);

    // The 0 and the empty symbol are values that Apply has to correct; the gap is typed with a
    // decimal comma.
    listing->SetDlgItemText(CGKeysTextPP::IdMaxColumns, L"0");
    listing->SetDlgItemText(CGKeysTextPP::IdGap, L"0,5");
    listing->SetDlgItemText(CGKeysTextPP::IdSymbol, L"");
    listing->SetDlgItemText(CGKeysTextPP::IdSetOffRows, L"2");
    std::filesystem::path const folder = platform::testing::PictureFolder("orbelle");
    std::filesystem::create_directories(folder);
    // Taken before Apply, so the picture shows the values as typed.
    EXPECT_TRUE(platform::ui::RenderToPng(*sheet, (folder / "keys-sheet.png").wstring().c_str()));
    Press(*sheet, ID_APPLY_NOW);
    EXPECT_EQ(box->MultiColumn(), 1);
    EXPECT_EQ(box->MaxColumns(), 1) << "a maximum below 1 becomes 1";
    EXPECT_FLOAT_EQ(box->ColumnGap(), 0.5F);
    EXPECT_EQ(box->KeyStyle(), 1);
    EXPECT_EQ(box->Symbol(), CString(L"\u2022")) << "an empty symbol becomes the bullet";
    EXPECT_EQ(box->SetOffRows(), 2);
    // The corrected symbol is also written back to the field, so the page and the box agree after
    // Apply.
    EXPECT_EQ(ControlText(*listing, CGKeysTextPP::IdSymbol), CString(L"\u2022"));
    ASSERT_NE(sea.FindEntry(L"K_CGKeysTextBox_Multicol"), nullptr);
    // Apply changes the box but not the sea: the entry exists and still holds 0 while the box
    // already answers 1.
    EXPECT_EQ(sea.FindEntry(L"K_CGKeysTextBox_Multicol")->GetInt(0), 0) << "written with the next Save";

    // Unchecked, the rows are no longer set off; Cancel takes the box's values back.
    listing->CheckDlgButton(CGKeysTextPP::IdSetOff, BST_UNCHECKED);
    Press(*sheet, ID_APPLY_NOW);
    // The check box decides, whatever number of rows was entered: the 2 applied before gives way
    // to 0.
    EXPECT_EQ(box->SetOffRows(), 0);
    // The bar style is chosen without Apply, so after Cancel the box must still have style 1, the
    // symbol.
    Press(*listing, CGKeysTextPP::IdBarStyle);
    Press(*sheet, IDCANCEL);
    platform::ui::PumpPending();
    EXPECT_EQ(box->KeyStyle(), 1);
}

}  // namespace
