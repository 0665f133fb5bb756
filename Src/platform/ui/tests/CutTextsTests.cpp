// Texts that do not show whole in their controls: labels, buttons, check boxes, group titles and
// list headings too narrow for their texts, a label under another control; the property sheet's
// buttons and a list's header in the language's texts and the list's font.

#include "platform/core/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A dialog built from an in-memory template mixes controls that are too narrow, covered, hidden or
// wide enough, and CutTexts is asked which of them do not show their whole text. The fixture
// creates the dialog, fills the list's columns, shows the window and pumps pending events before
// anything is measured. One test then makes room for the texts and expects an empty answer, and
// another compares the fonts of list and header. The property sheet test stands apart from the
// fixture and builds a new sheet for each language.
constexpr UINT IDD_CUT = 32041;
constexpr UINT IDD_CUT_PAGE = 32042;
constexpr wchar_t kLong[] = L"A text far longer than its place";

// Label 1007 has room for its own text, but edit 1008 starts at x 20, y 84 and lies over it.
// Button 1010 is too narrow as well but lacks WS_VISIBLE, so it must not be reported.
const DialogTemplate kCut{
    WS_POPUP | WS_CAPTION,
    0,
    0,
    0,
    300,
    200,
    L"Cut",
    nullptr,
    8,
    {
        {WC_STATIC, 1001, kLong, WS_VISIBLE | SS_LEFTNOWORDWRAP, 5, 5, 30, 10},
        {WC_STATIC, 1002, kLong, WS_VISIBLE, 5, 20, 30, 10},
        {WC_STATIC, 1003, L"Fits", WS_VISIBLE, 5, 35, 100, 10},
        {WC_BUTTON, 1004, kLong, WS_VISIBLE | BS_PUSHBUTTON, 5, 50, 30, 14},
        {WC_BUTTON, 1005, kLong, WS_VISIBLE | BS_AUTOCHECKBOX, 5, 70, 30, 10},
        {WC_BUTTON, 1006, kLong, WS_VISIBLE | BS_GROUPBOX, 150, 5, 30, 40},
        {WC_STATIC, 1007, L"Covered", WS_VISIBLE, 5, 85, 100, 10},
        {WC_EDIT, 1008, L"", WS_VISIBLE | WS_BORDER, 20, 84, 100, 12},
        {WC_LISTVIEW, 1009, L"", WS_VISIBLE | WS_BORDER | LVS_REPORT, 5, 100, 200, 60},
        {WC_BUTTON, 1010, L"Hidden, and far longer than its place", BS_PUSHBUTTON, 5, 170, 20, 14},
    }};
const DialogTemplate kPage{WS_CHILD | DS_CONTROL, 0, 0, 0, 120, 60, L"Page", nullptr, 8, {}};
platform::ui::DialogTemplateRegistration g_cut(IDD_CUT, kCut);
platform::ui::DialogTemplateRegistration g_page(IDD_CUT_PAGE, kPage);

// The ids at the start of the lines.
std::vector<int> Ids(const std::vector<std::wstring>& lines) {
    std::vector<int> ids;
    // std::stoi reads the leading digits and ignores the rest. A line without a number at its
    // start throws and so fails the test.
    for (const std::wstring& line : lines)
        ids.push_back(std::stoi(line));
    return ids;
}

class CutTexts : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(dialog.Create(IDD_CUT));
        auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(1009));
        // The first column is too narrow for its heading and the second is not, so list 1009 is
        // reported for one heading alone.
        list->InsertColumn(0, kLong, LVCFMT_LEFT, 40);
        list->InsertColumn(1, L"Fits", LVCFMT_LEFT, 120);
        dialog.ShowWindow(SW_SHOW);
        platform::ui::PumpPending();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        platform::ui::PumpPending();
    }
    // Resizes a control and keeps its upper left corner. GetWindowRect answers in screen
    // coordinates while MoveWindow takes the parent's client coordinates, hence the conversion
    // between them.
    void Widen(int id, int width, int height) {
        CWnd* control = dialog.GetDlgItem(id);
        CRect rect;
        control->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        control->MoveWindow(rect.left, rect.top, width, height);
    }
    CDialog dialog;
};

TEST_F(CutTexts, NamesEveryControlWhoseTextDoesNotShowWhole) {
    EXPECT_EQ(Ids(platform::ui::CutTexts(dialog)), (std::vector<int>{1001, 1002, 1004, 1005, 1006, 1007, 1009}));
    for (int id : {1001, 1002, 1004, 1005, 1006})
        Widen(id, 400, id == 1006 ? 60 : 24);
    dialog.GetDlgItem(1001)->MoveWindow(5, 285, 400, 24);
    // Moving the edit away uncovers label 1007, which needs no widening.
    dialog.GetDlgItem(1008)->MoveWindow(5, 250, 100, 20);
    static_cast<CListCtrl*>(dialog.GetDlgItem(1009))->SetColumnWidth(0, 400);
    platform::ui::PumpPending();
    EXPECT_EQ(platform::ui::CutTexts(dialog), std::vector<std::wstring>{});
}

TEST_F(CutTexts, AListsHeaderDrawsInTheListsFont) {
    auto* list = static_cast<CListCtrl*>(dialog.GetDlgItem(1009));
    ASSERT_NE(list->GetFont(), nullptr);
    CHeaderCtrl* header = list->GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    // Equal handles mean the very same font, not just a similar one. The check above rules out
    // that both are null.
    EXPECT_EQ(header->SendMessage(WM_GETFONT), list->SendMessage(WM_GETFONT));
}

TEST(CutTextsSheet, TheSheetsButtonsHoldTheirTextsInEveryLanguage) {
    platform::ui::StartForTests();
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        // The language is set before the sheet exists, so that its buttons are created under it.
        platform::SetResourceLanguage(language);
        CPropertyPage page(IDD_CUT_PAGE);
        CPropertySheet sheet(L"Sheet");
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
        sheet.ShowWindow(SW_SHOW);
        platform::ui::PumpPending();
        EXPECT_EQ(platform::ui::CutTexts(sheet), std::vector<std::wstring>{}) << language;
        sheet.DestroyWindow();
        platform::ui::PumpPending();
    }
    // The setting outlives the sheets, so it goes back to 0 for the tests that follow.
    platform::SetResourceLanguage(0);
}

}  // namespace
