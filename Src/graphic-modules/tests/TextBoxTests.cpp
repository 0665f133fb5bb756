// The text box without windows: texts set and added by commands, the storage limits, font steps
// by Ctrl+wheel, scrolling and printing in pages, clearing by a data source, the clipboard and
// the HTML export read back by Python's html.parser.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GTextBox.h"

#include "Bellcove/ResourceList.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orbelletest::PageTest;

// SetUp gives each test a fresh page built from no stored lines, so a box shows its own defaults
// unless the test stores or sets something.
class TextBox : public PageTest {
protected:
    void SetUp() override { page = PageFromLines({}); }
    CGTextBox* Box(wchar_t const* name, CGraphMod* parent = nullptr) {
        auto* box = dynamic_cast<CGTextBox*>(
            (parent != nullptr ? parent : page)->CreateSubModule(L"CGTextBox", name, name, 12));
        EXPECT_NE(box, nullptr);
        return box;
    }
    // Lines of 10 units in a box 0.4 high: four lines fit.
    void Draw(CGTextBox* box) { box->OnDraw(windows.Dc()); }
    // Puts a line break between lines but none after the last one, so Lines(3) holds three lines
    // and two breaks. The exact comparisons of printed pages and clipboard text depend on this.
    static CString Lines(int count) {
        CString text;
        for (int i = 1; i <= count; ++i) {
            CString line;
            line.Format(i < count ? L"line %d\r\n" : L"line %d", i);
            text += line;
        }
        return text;
    }
    // Sends the command the way a caller outside the class would, with the text as its pointer
    // argument. The cast is needed because that field is not const. A null text goes through
    // unchanged, which lets a test send a command without its argument.
    static long Command(CGraphMod* box, wchar_t const* name, wchar_t const* text) {
        CGraphModCommand command(name, 0);
        command.pointerArgument = const_cast<wchar_t*>(text);
        return box->ProcessGMCommand(&command);
    }
    CLayoutViewContainer* page = nullptr;
};

TEST_F(TextBox, ANewBoxHasItsDefaultsAndNoStoredTextGivesAnEmptyOne) {
    CGTextBox* box = Box(L"T");
    EXPECT_FLOAT_EQ(box->Width(), 3.0F);
    EXPECT_FLOAT_EQ(box->Height(), 0.7F);
    EXPECT_EQ(box->Color(), RGB(192, 192, 220));
    EXPECT_EQ(box->Font().lfHeight, -14);
    EXPECT_EQ(box->SpecialMenuTextIDS(), 46U);
    EXPECT_EQ(box->Text(), CString());
    EXPECT_FALSE(box->ExportDatenAlsHtmlVerfuegbar());
}

// The literals hold a backslash followed by the letter n, not a line break. SetTextStr turns that
// pair into a stored CR LF, giving two lines, while AddTextStr keeps both characters, so the same
// input stays one line.
TEST_F(TextBox, SetTextStrBreaksLinesAndAddTextStrKeepsTheBackslash) {
    CGTextBox* box = Box(L"T");
    EXPECT_EQ(Command(box, L"SetTextStr", L"first\\nsecond"), 0);
    EXPECT_EQ(box->GetTextStr(), CString(L"first\r\nsecond"));
    EXPECT_EQ(box->LineCount(), 2U);
    // Empties the box first, so that what AddTextStr leaves is its own input alone.
    Command(box, L"SetTextStr", L"");
    Command(box, L"AddTextStr", L"first\\nsecond");
    EXPECT_EQ(box->GetTextStr(), CString(L"first\\nsecond"));
    EXPECT_EQ(box->LineCount(), 1U);
    // A command without its text changes nothing.
    EXPECT_EQ(Command(box, L"SetTextStr", nullptr), 0);
    EXPECT_EQ(box->GetTextStr(), CString(L"first\\nsecond"));
}

// The limit depends on whether the box is clearable: 239 characters are still stored whole for a
// clearable box and 240 are not, while other boxes keep 4095 and lose 4096. A text that is too
// long is replaced as a whole, not cut off.
TEST_F(TextBox, TextsAtTheLimitAreStoredAsADashAndReported) {
    struct Case {
        int clearable;
        int length;
        bool whole;
    };
    const Case cases[] = {{1, 239, true}, {1, 240, false}, {0, 240, true}, {0, 4095, true}, {0, 4096, false}};
    for (Case const& c : cases) {
        // A new recorder for each case keeps the reports of one case from counting in the next.
        seatest::ReportRecorder reports;
        CGTextBox* box = Box(L"T");
        box->SetClearable(c.clearable);
        // Line breaks count as the two characters they are stored as.
        CString const text = CString(L'a', c.length - 2) + L"\r\n";
        box->SetTextStr(text);
        box->Save();
        CString stored = page->TheSea()->FindEntry(L"T_CGTextBox_Text")->GetString(0);
        // A refused text is stored as the one-character dash, hence the length 1.
        EXPECT_EQ(stored.GetLength(), c.whole ? c.length : 1) << c.length;
        EXPECT_EQ(reports.Containing(L"T_CGTextBox_Text").empty(), c.whole) << c.length;
        // Saving leaves the text in the box alone even when storage refused it. The loss shows
        // once the settings are loaded again.
        EXPECT_EQ(box->Text(), text);
        box->LoadSettings(page->TheSea());
        EXPECT_EQ(box->Text(), c.whole ? text : CString(L"-"));
        // Removes the box so that the next case can create its own under the same name T.
        page->SubmodulLoeschen(box, true);
    }
}

// Two lines fit, so the five stored lines print as 2 + 2 + 1, which makes three pages. TextRollen
// then returns true because lines remain below the shown ones.
TEST_F(TextBox, AStoredTextOfSeveralLinesScrollsAndPrintsFromTheStart) {
    CLayoutViewContainer* stored =
        PageFromLines({"S_CGTextBox_Text: a\\nb\\nc\\nd\\ne", "S_CGRectangle: 0 0 0.2 3 0"}, L"L2");
    CGTextBox* box = Box(L"S", stored);
    EXPECT_EQ(box->LineCount(), 5U);
    Draw(box);
    EXPECT_EQ(box->DisplayLineCount(), 2U);
    EXPECT_EQ(box->PrintCountPages(), 3U);
    EXPECT_TRUE(box->TextRollen(1));
}

// 0x0008 is the Ctrl flag of the wheel message and 120 is one notch. A forward notch adds one to
// the negative height and so shrinks the font, from -6 to -5; a backward notch enlarges it.
TEST_F(TextBox, CtrlWheelStopsAtFivePoints) {
    CGTextBox* box = Box(L"T");
    LOGFONTW font = box->Font();
    font.lfHeight = -6;
    box->SetTextFont(font);
    EXPECT_EQ(box->OnMouseWheel(0x0008, 120, CPoint()), 1);
    EXPECT_EQ(box->Font().lfHeight, -5);
    box->OnMouseWheel(0x0008, 120, CPoint());
    // The second forward notch finds the font at the smallest size and leaves it there. The two
    // backward notches that follow count from -5 and reach -7.
    EXPECT_EQ(box->Font().lfHeight, -5);
    box->OnMouseWheel(0x0008, -120, CPoint());
    box->OnMouseWheel(0x0008, -120, CPoint());
    EXPECT_EQ(box->Font().lfHeight, -7);
    font.lfHeight = -1000;
    box->SetTextFont(font);
    box->OnMouseWheel(0x0008, -120, CPoint());
    // No stop is met at this size in the other direction: -1000 goes on to -1001.
    EXPECT_EQ(box->Font().lfHeight, -1001);
}

TEST_F(TextBox, ScrollsWithinItsLinesAndPrintsInPages) {
    CGTextBox* box = Box(L"T");
    box->SetSize(3.0F, 0.4F);
    box->SetTextStr(Lines(10));
    Draw(box);
    EXPECT_EQ(box->DisplayLineCount(), 4U);
    EXPECT_FALSE(box->OnMouseWheel(0, 120, CPoint()));
    // 0x23 is the End key. It makes the last four lines visible, so the first shown index is 10 -
    // 4 = 6.
    EXPECT_TRUE(box->OnArrowKey(0x23, 0));
    EXPECT_EQ(box->FirstShownLine(), 6U);
    EXPECT_EQ(box->OnMouseWheel(0, -120, CPoint()), 0);
    EXPECT_EQ(box->GetTextStr().Left(6), CString(L"line 7"));
    EXPECT_EQ(box->OnMouseWheel(0, 120, CPoint()), 1);
    EXPECT_EQ(box->FirstShownLine(), 5U);
    // 0x24 is the Home key.
    box->OnArrowKey(0x24, 0);
    EXPECT_EQ(box->FirstShownLine(), 0U);
    EXPECT_EQ(box->PrintCountPages(), 3U);
    // Pages count from 1 and start at line index (page - 1) * 4. Page 3 starts at index 8 and has
    // just two lines left; page 2 covers indexes 4 to 7 and keeps the break after its last line.
    box->PrintGotoPage(3);
    EXPECT_EQ(box->GetTextStr(), CString(L"line 9\r\nline 10"));
    box->PrintGotoPage(2);
    EXPECT_EQ(box->GetTextStr(), CString(L"line 5\r\nline 6\r\nline 7\r\nline 8\r\n"));
    // Everything fits: no scrolling, one page.
    box->SetTextStr(Lines(3));
    EXPECT_FALSE(box->TextRollen(1));
    EXPECT_EQ(box->PrintCountPages(), 1U);
}

// The outer box was never made clearable, so it keeps its text but still passes the command on.
// The inner box ends up with a dash, not with an empty text.
TEST_F(TextBox, TafelWischenClearsOnlyClearableBoxesButReachesTheirChildren) {
    CGTextBox* outer = Box(L"Outer");
    CGTextBox* inner = Box(L"Inner", outer);
    outer->SetTextStr(L"keep");
    inner->SetTextStr(L"wipe");
    inner->SetClearable(1);
    CGraphModCommand wipe(L"TafelWischen", 0);
    EXPECT_EQ(outer->ProcessGMCommand(&wipe, L"-"), 0);
    EXPECT_EQ(outer->Text(), CString(L"keep"));
    EXPECT_EQ(inner->Text(), CString(L"-"));
}

TEST_F(TextBox, CopiesItsWholeTextToTheClipboard) {
    CGTextBox* box = Box(L"T");
    box->SetSize(3.0F, 0.2F);
    box->SetTextStr(Lines(5));
    Draw(box);
    // Scrolls away from the start, so that copying just the visible lines would fail the
    // comparison.
    box->TextRollen(3);
    box->OnSpecial(CPoint());
    EXPECT_EQ(windows.clipboard, Lines(5));
    // A marker text shows that an empty box leaves the clipboard as it was, rather than emptying
    // it.
    windows.clipboard = L"untouched";
    box->SetTextStr(L"");
    box->OnSpecial(CPoint());
    EXPECT_EQ(windows.clipboard, CString(L"untouched"));
}

TEST_F(TextBox, ExportsItsTextAsEscapedHtml) {
    CGTextBox* box = Box(L"T");
    // The trailing break makes a third, empty line, which is why the expected output ends with an
    // empty text entry.
    box->SetTextStr(L"a <b> & c\\nzweite Zeile \u00e4\\n");
    CString const path = PathIn("T.htm");
    CString asked;
    // Stands in for the save dialog: notes the proposed file name and answers with a path of the
    // test. The lambda refers to local variables, so it must not be called after the test has
    // ended; the hook set further down replaces it and captures nothing.
    platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& chosen) {
        asked = request.fileName;
        chosen = path;
        return true;
    });
    ASSERT_TRUE(box->ExportDatenAlsHtmlAusfuehren());
    EXPECT_EQ(asked, CString(L"T.htm"));
    // Needs SONVARA_TESTDATA in the environment as the directory of the script, and python3 on the
    // path.
    std::string const script = std::string(std::getenv("SONVARA_TESTDATA")) + "/check_html_text.py";
    std::vector<std::string> const lines =
        platform::testing::CommandOutputLines("python3 " + platform::testing::ShellQuoted(script) + " " +
                                              platform::testing::ShellQuoted(CStringA(path).GetString()));
    // The parser gives back the angle brackets and the ampersand as plain text, which shows that
    // they were escaped in the file. The last two bytes of the second line are the UTF-8 form of
    // U+00E4.
    std::vector<std::string> const expected = {"charset utf-8", "breaks 3", "text a <b> & c",
                                               "text zweite Zeile \xc3\xa4", "text "};
    EXPECT_EQ(lines, expected);
    // Cancelled: nothing written, false.
    platform::SetSaveFileHook([](platform::SaveFileRequest const&, CString&) { return false; });
    EXPECT_FALSE(box->ExportDatenAlsHtmlAusfuehren());
    box->SetTextStr(L"");
    EXPECT_FALSE(box->ExportDatenAlsHtmlAusfuehren());
}

}  // namespace
