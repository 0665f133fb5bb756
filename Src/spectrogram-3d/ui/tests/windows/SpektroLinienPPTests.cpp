// The "Ordnungslinien" page: its text grammar against a Python model of the C library's reading
// and writing, the stored list, and the page on Qt's offscreen platform (normalising the text,
// Apply, Cancel, refused rows).

#include "spectrogram-3d/ui/SpektroLinienPP.h"
#include "spectrogram-3d/ui/TrivoltLibrary.h"

#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Page = CGSpektroLinienPP;
using Lines = CGSpektroLinienPP::Lines;

// Without SONVARA_TESTDATA the path is relative, so the model script is then found only when the
// test runs from the folder that holds "testdata".
std::string TestData(char const* file) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return (std::filesystem::path(folder != nullptr ? folder : "testdata") / file).string();
}

std::string Utf8(CString const& text) { return platform::ToUtf8(text); }

// Two lowercase digits for each byte, so a case with line breaks or tabs still fits on one line of
// the file for the model: "2\r" becomes 320d. The loop variable is unsigned because a negative
// char would index in front of the digits.
std::string Hex(std::string const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Red lies in the lowest byte: Rgb(255, 0, 0) is 255 and Rgb(1, 2, 3) is 1 + 512 + 196608 =
// 197121. Black is 0, the same value a row without colours gets.
constexpr uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r + 256 * g + 65536 * b; }

TEST(OrderLinesText, RowsOfOrdersWithAndWithoutColours) {
    // A colour needs all three numbers: "6 10 20" has two, so the line keeps its position and gets
    // 0 rather than a partial colour.
    EXPECT_EQ(Page::ParseText(L"2\n4.5 255 0 0\n-1\n\n6 10 20"), (Lines{{2.0F, 0}, {4.5F, Rgb(255, 0, 0)}, {6.0F, 0}}));
    EXPECT_EQ(Page::ParseText(L"3\n7 0 0 255"), (Lines{{3.0F, 0}, {7.0F, Rgb(0, 0, 255)}}))
        << "no colour numbers from the next row";
    // The rest of the word after the number is skipped, and the colours are read from the next
    // word on.
    EXPECT_EQ(Page::ParseText(L"0.5x 1 2 3"), (Lines{{0.5F, Rgb(1, 2, 3)}}));
    EXPECT_EQ(Page::ParseText(L""), Lines{});
    // Each colour number is right-aligned in ten characters after a blank and a tab, hence seven
    // blanks before 255 and nine before 0.
    EXPECT_EQ(Page::WriteText({{4.5F, Rgb(255, 0, 0)}}), CString(L"4.5 \t       255 \t         0 \t         0\r\n"));
    // Colour 0 is written as the position alone, so a row typed as "2 0 0 0" comes back as "2".
    EXPECT_EQ(Page::WriteText({{2.0F, 0}, {0.125F, Rgb(1, 2, 3)}}),
              CString(L"2\r\n0.125 \t         1 \t         2 \t         3\r\n"));
}

TEST(OrderLinesText, NonFiniteNumbersAreRefusedAndNamedOtherRowsLeftOut) {
    std::vector<CString> refused;
    // 1e40 is a finite double but lies above the float range of about 3.4e38, so it counts as
    // infinite; 1e30 still fits. Refused rows are collected as typed, without their line ending.
    Lines const lines =
        Page::ParseText(L"nan\r\ninf 1 2 3\r\n-inf\r\n1e40\r\n0\r\n-2\r\n  \t\r\nabc\r\n5\r\n1e30\r\n", &refused);
    EXPECT_EQ(lines, (Lines{{5.0F, 0}, {1e30F, 0}}));
    EXPECT_EQ(refused, (std::vector<CString>{L"nan", L"inf 1 2 3", L"-inf", L"1e40"}))
        << "rows without a number or with one not above 0 are not valid and not named";
}

// Every case read and written back by the page and by the model, byte for byte.
TEST(OrderLinesText, ReadAndWrittenAsThePythonModelDoes) {
    // "0x 4 5 6" and "4e 1 2 3" begin like a longer number that breaks off, so they test where
    // reading goes on for the colours. Others have colour numbers outside 0 to 255, too many or
    // too few numbers, or a lone carriage return.
    std::vector<std::string> const cases = {
        "2\n4.5 255 0 0\n-1\n\n6 10 20",
        "3\n7 0 0 255",
        "0.5x 1 2 3",
        "4.5 255 0 0\r\n2\r\n",
        " \t 8\t1 2 3\r\n",
        "0x1p3 1 2 3",
        "+2.5e1 300 -1 256",
        "12abc",
        "2 1 2",
        ".5",
        "5 1.5 2 3",
        "2\r",
        "3 \r\n",
        "1e-3 7 8 9 10",
        "100000000 1 1 1\n123456.7\n0.000001234",
        "nan\ninf\n-3\n1e39\n7",
        "1.",
        "6 +1 -255 0x10",
        "9\t\t1\t2\t3",
        "0x 4 5 6",
        "4e 1 2 3",
    };
    platform::testing::TempFolder folder{"order-lines"};
    std::filesystem::path const file = folder / "cases.txt";
    {
        // The inner block closes the stream, which flushes it to disk before Python opens the
        // file.
        std::ofstream out(file);
        for (std::string const& text : cases)
            out << Hex(text) << "\n";
    }
    std::vector<std::string> const expected = platform::testing::CommandOutputLines(
        "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData("order_lines.py")) + " " +
        platform::testing::ShellQuoted(file.string()));
    // The loop indexes both lists by the same number, so a model that did not run or lost a line
    // must stop the test here.
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        CString const written = Page::WriteText(Page::ParseText(platform::FromUtf8(cases[i].c_str())));
        // The model's line for an empty result is "-", which keeps one visible line for each case.
        std::string const hex = written.IsEmpty() ? "-" : Hex(Utf8(written));
        EXPECT_EQ(hex, expected[i]) << "case " << i << ": " << cases[i];
        // The second pass starts from the written text, not from the case, so rows dropped in the
        // first pass do not matter here; only a text that changes again fails.
        EXPECT_EQ(Page::WriteText(Page::ParseText(written)), written) << "written text reads the same, case " << i;
    }
}

// Tests the stored settings alone: the pages here get no window and work directly on the sea.
class OrderLinesSettings : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        sea.Create();
    }
    seatest::ScopedSeas seas;
    CResourceSea sea;
};

TEST_F(OrderLinesSettings, WrittenAndReadIntoAFreshPage) {
    Page page;
    // Nothing is stored under this prefix yet, so the checks below show the defaults: no lines,
    // switched off, and -1 for no quantity.
    page.LookupParams(L"S", lookup::read, &sea);
    EXPECT_TRUE(page.AppliedLines().empty());
    EXPECT_EQ(page.LinesOn(), 0);
    EXPECT_EQ(page.QuantityShown(), -1);
    EXPECT_TRUE(sea.HasEntry(L"S_OrdnungslinienOptionen")) << "mode 1 creates the options";

    CResourceList list(&sea, L"S_Ordnungslinien");
    // Of the six rows three survive: 0, -3 and nan are no valid positions. In the row for 6 only
    // the low byte of each colour counts: 256 gives 0, 513 gives 1 and -1 gives 255.
    for (wchar_t const* row : {L"2 0 0 0", L"0 255 0 0", L"4.5 255 0 0", L"-3 1 1 1", L"6 256 513 -1", L"nan 1 2 3"}) {
        ASSERT_TRUE(sea.AddListLine(L"S_Ordnungslinien", row));
    }
    int on = 1, quantity = 1;
    sea.Lookup(lookup::write, L"S_OrdnungslinienOptionen", L"%d %d", &on, &quantity);
    page.LookupParams(L"S", lookup::readonly, &sea);
    EXPECT_EQ(page.AppliedLines(), (Lines{{2.0F, 0}, {4.5F, Rgb(255, 0, 0)}, {6.0F, Rgb(0, 1, 255)}}))
        << "positions not above 0 dropped, colours from the low bytes";
    EXPECT_EQ(page.EditedLines(), page.AppliedLines());
    EXPECT_EQ(page.LinesOn(), 1);
    EXPECT_EQ(page.QuantityShown(), 1);

    // The first argument is the prefix of the entry names, so writing under T makes a second set
    // and leaves the one under S as it was.
    page.LookupParams(L"T", lookup::write, &sea);
    CResourceList written(&sea, L"T_Ordnungslinien");
    ASSERT_EQ(written.NrElements(), 3u);
    CResourceEntry* third = written.GetLineByIndex(2);
    ASSERT_NE(third, nullptr);
    // The stored row holds the reduced colour 0 1 255, not the 256 513 -1 it was read from.
    EXPECT_FLOAT_EQ(third->GetFloat(0), 6.0F);
    EXPECT_EQ(third->GetInt(1), 0);
    EXPECT_EQ(third->GetInt(2), 1);
    EXPECT_EQ(third->GetInt(3), 255);
    Page fresh;
    fresh.LookupParams(L"T", lookup::readonly, &sea);
    EXPECT_EQ(fresh.AppliedLines(), page.AppliedLines());
    EXPECT_EQ(fresh.LinesOn(), 1);
    EXPECT_EQ(fresh.QuantityShown(), 1);

    // Removal takes both entries of the given prefix and no others.
    fresh.LookupParams(L"T", lookup::remove, &sea);
    EXPECT_FALSE(sea.HasEntry(L"T_Ordnungslinien"));
    EXPECT_FALSE(sea.HasEntry(L"T_OrdnungslinienOptionen"));
    EXPECT_TRUE(sea.HasEntry(L"S_Ordnungslinien"));
}

TEST_F(OrderLinesSettings, BadOptionsAreNotTaken) {
    // 7 is taken as switched on and stored as 1, whereas 5 is not mapped to a quantity and leaves
    // -1.
    sea.SetLine(L"S_OrdnungslinienOptionen", L"7 5");
    Page page;
    page.LookupParams(L"S", lookup::readonly, &sea);
    EXPECT_EQ(page.LinesOn(), 1);
    EXPECT_EQ(page.QuantityShown(), -1) << "no such quantity";
    sea.SetLine(L"S_OrdnungslinienOptionen", L"x nan");
    // A new page, so that values loaded above cannot pass for the defaults expected here.
    Page other;
    other.LookupParams(L"S", lookup::readonly, &sea);
    EXPECT_EQ(other.LinesOn(), 0);
    EXPECT_EQ(other.QuantityShown(), -1);
}

// Runs the page inside a property sheet on a real layout. The sheet gets a plain pointer to the
// page member, so it has to go before the page does.
class OrderLinesPage : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // Records the text and answers OK at once, so a message neither waits for a user nor goes
        // unnoticed. The hook captures this fixture and must therefore be taken out in TearDown.
        previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(text);
            return IDOK;
        });
        sea.Create();
        layout = std::make_unique<CLayoutViewContainer>();
        layout->TheSea(&sea);
        layout->TheProjectSea(&sea);
        layout->Create(L"L1", nullptr);
        // The module's name M becomes the prefix under which Apply stores the settings.
        module = layout->CreateSubModule(L"CGArrayManager", L"M", L"M", 12);
        ASSERT_NE(module, nullptr);
        page.Attach(module);
        sheet = std::make_unique<CPropertySheet3d>(L"Lines");
        sheet->AddPage(&page);
        // The call returns while the sheet stays open, which lets the tests send messages to its
        // controls.
        ASSERT_EQ(sheet->DisplayDialog(nullptr), 1);
        ASSERT_NE(page.GetSafeHwnd(), nullptr);
    }
    void TearDown() override {
        // After Cancel the window may already be gone.
        if (sheet->GetSafeHwnd() != nullptr)
            sheet->DestroyWindow();
        // Sheet first, then layout, since the page is attached to a module created by that layout.
        // Pending messages run before the hook is put back.
        sheet.reset();
        layout->PreDestroy();
        layout.reset();
        platform::ui::PumpPending();
        platform::SetMessageBoxHook(previousBox);
    }
    // Sends the notification an edit field gives on losing the focus, without depending on real
    // focus; the page normalises its text in response.
    void LoseFocus() { page.SendMessage(WM_COMMAND, MAKEWPARAM(Page::IdText, EN_KILLFOCUS), 0); }
    CString Shown() {
        CString text;
        page.GetDlgItemText(Page::IdText, text);
        return text;
    }

    seatest::ScopedSeas seas;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> layout;
    // Created by the layout and not deleted here.
    CGraphMod* module = nullptr;
    Page page;
    std::unique_ptr<CPropertySheet3d> sheet;
    std::vector<CString> boxes;
    platform::MessageBoxHook previousBox;
};

TEST_F(OrderLinesPage, TheTextIsNormalisedAppliedAndCancelled) {
    EXPECT_EQ(Shown(), CString(L""));
    page.SetDlgItemText(Page::IdText, L"  2\r\n4.5 255 0 0\r\n\r\n6 10 20\r\n");
    EXPECT_TRUE(page.IsPageModified()) << "a change of the text";
    LoseFocus();
    // The leading blanks, the empty row and the two stray colour numbers after 6 are gone.
    CString const normal = L"2\r\n4.5 \t       255 \t         0 \t         0\r\n6\r\n";
    EXPECT_EQ(Shown(), normal);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(page.EditedLines(), (Lines{{2.0F, 0}, {4.5F, Rgb(255, 0, 0)}, {6.0F, 0}}));
    EXPECT_TRUE(page.AppliedLines().empty()) << "not yet applied";

    // BM_SETCHECK changes the box without a click notification, so Apply has to pick up the state
    // from the controls.
    page.SendDlgItemMessage(Page::IdLinesOn, BM_SETCHECK, BST_CHECKED, 0);
    page.SendDlgItemMessage(Page::IdOrders, BM_SETCHECK, BST_CHECKED, 0);
    std::filesystem::path const pictures = platform::testing::PictureFolder("trivolt");
    std::filesystem::create_directories(pictures);
    EXPECT_TRUE(platform::ui::RenderToPng(*sheet, (pictures / "order-lines-page.png").wstring().c_str()));
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    EXPECT_EQ(page.AppliedLines(), page.EditedLines());
    EXPECT_EQ(page.LinesOn(), 1);
    EXPECT_EQ(page.QuantityShown(), 1);
    // A separate page reads the sea, so this shows what was stored and not merely what the first
    // page remembers.
    Page stored;
    stored.LookupParams(L"M", lookup::readonly, &sea);
    EXPECT_EQ(stored.AppliedLines(), page.AppliedLines()) << "Apply writes the module's settings";
    EXPECT_EQ(stored.LinesOn(), 1);

    // Losing the focus changes only the edited lines. Cancel then goes back to the last applied
    // list, not to the empty one the sheet opened with.
    page.SetDlgItemText(Page::IdText, L"9 1 2 3");
    LoseFocus();
    EXPECT_EQ(page.EditedLines(), (Lines{{9.0F, Rgb(1, 2, 3)}}));
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_EQ(page.EditedLines(), (Lines{{2.0F, 0}, {4.5F, Rgb(255, 0, 0)}, {6.0F, 0}})) << "Cancel restores";
    EXPECT_EQ(page.AppliedLines(), page.EditedLines());
}

TEST_F(OrderLinesPage, RefusedRowsAreNamedInAMessageAndLeftOut) {
    page.SetDlgItemText(Page::IdText, L"nan\r\n3\r\ninf 255 0 0\r\n1e30\r\n-1");
    LoseFocus();
    // 1e30 comes back as 1e+30, the same value in the form the writer uses. The row with -1
    // disappears without being named.
    EXPECT_EQ(Shown(), CString(L"3\r\n1e+30\r\n"));
    ASSERT_EQ(boxes.size(), 1u);
    // Both refused rows share one message, joined by a line break.
    EXPECT_EQ(boxes[0], TrivoltFormatString(trivolt_text::LineRowsRefused, L"nan\ninf 255 0 0"));
    EXPECT_NE(boxes[0].Find(L"nan"), -1);
    page.SendDlgItemMessage(Page::IdLinesOn, BM_SETCHECK, BST_CHECKED, 0);
    // Setting the check sends no notification, so the click is sent by hand.
    page.SendMessage(WM_COMMAND, MAKEWPARAM(Page::IdLinesOn, BN_CLICKED), 0);
    EXPECT_TRUE(page.IsPageModified());
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    EXPECT_EQ(page.AppliedLines(), (Lines{{3.0F, 0}, {1e30F, 0}}));
    EXPECT_EQ(boxes.size(), 1u) << "the normalised text is not refused again";
}

}  // namespace
