// The key text box without windows: keys added and removed by owner, the header key, keys cut
// from a text, columns and pages, the three key styles as drawn, scrolling, clearing, the
// settings and the HTML export read back by Python's html.parser; the plot's legend in a key box.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GSigCurvePlot.h"

#include "Sibrant/SigCurve.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using orbelletest::PageTest;

constexpr COLORREF kPalette3 = 0x040404;  // the test hook's palette colour 3

class KeysTextBox : public PageTest {
protected:
    void SetUp() override { page = PageFromLines({}); }
    CGKeysTextBox* Box(wchar_t const* name = L"K", CLayoutViewContainer* on = nullptr) {
        auto* box = dynamic_cast<CGKeysTextBox*>(
            (on != nullptr ? on : page)->CreateSubModule(L"CGKeysTextBox", name, name, 12));
        EXPECT_NE(box, nullptr);
        return box;
    }
    // Lines of 10 units: a box 0.4 high shows four.
    void Draw(CGKeysTextBox* box) {
        windows.ClearDrawing();
        box->OnDraw(windows.Dc());
    }
    static void AddKeys(CGKeysTextBox* box, int count, void const* owner = nullptr) {
        for (int i = 0; i < count; ++i) {
            CString text;
            text.Format(L"key %d", i);
            box->AddKey(text, RGB(i, 0, 0), owner, false);
        }
    }
    std::vector<CString> DrawnTexts() const {
        std::vector<CString> texts;
        for (auto const& text : windows.texts)
            texts.push_back(text.text);
        return texts;
    }
    CLayoutViewContainer* page = nullptr;
};

TEST_F(KeysTextBox, IsRegisteredAndTakesKeysFromSources) {
    CGKeysTextBox* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ModuleName(), CString(L"CGTextBox"));
    EXPECT_EQ(box->SupportedDataSource(), 3U);
    EXPECT_EQ(box->Capacity(), 50U);
    int owner = 0;
    box->AddKey(L"red \t\r\n", RGB(255, 0, 0), &owner, false);
    box->AddColorIndexKey(L"index  ", 3, &owner, false);
    ASSERT_EQ(box->Keys().size(), 2U);
    EXPECT_EQ(box->Keys()[0].text, CString(L"red")) << "trailing blanks, tabs and line breaks go";
    EXPECT_EQ(box->Keys()[0].colourIndex, -1);
    EXPECT_EQ(box->EffectiveColour(box->Keys()[0]), RGB(255, 0, 0));
    EXPECT_EQ(box->Keys()[1].text, CString(L"index"));
    EXPECT_EQ(box->Keys()[1].colour, box->TextColor());
    EXPECT_EQ(box->EffectiveColour(box->Keys()[1]), kPalette3);
    // An index past the table wraps round it (29 palette colours).
    EXPECT_EQ(box->EffectiveColour({L"", 0, 29 + 3, nullptr}), kPalette3);
    // The list grows by doubling.
    AddKeys(box, 49);
    EXPECT_EQ(box->Keys().size(), 51U);
    EXPECT_EQ(box->Capacity(), 100U);
}

TEST_F(KeysTextBox, ClearingByOwnerKeepsTheOthersInOrderAndNullLeavesTheHeader) {
    CGKeysTextBox* box = Box();
    int a = 0, b = 0;
    box->AddKey(L"a1", 1, &a, false);
    box->AddKey(L"b1", 2, &b, false);
    box->AddKey(L"a2", 3, &a, false);
    box->AddKey(L"b2", 4, &b, false);
    box->ClearKeys(&a);
    ASSERT_EQ(box->Keys().size(), 2U);
    EXPECT_EQ(box->Keys()[0].text, CString(L"b1"));
    EXPECT_EQ(box->Keys()[1].text, CString(L"b2"));
    box->ClearKeys(&a);
    EXPECT_EQ(box->Keys().size(), 2U) << "an owner without keys removes nothing";

    box->CGTextBox::SetTextStr(L"Header");
    box->SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(box->UeberschriftVerwenden(1), 0);
    box->ClearKeys(nullptr);
    ASSERT_EQ(box->Keys().size(), 1U);
    EXPECT_EQ(box->Keys()[0].text, CString(L"Header"));
    EXPECT_EQ(box->Keys()[0].colour, RGB(1, 2, 3));
    EXPECT_EQ(box->Keys()[0].owner, nullptr);
    EXPECT_EQ(box->UeberschriftVerwenden(0), 1);
    box->ClearKeys(nullptr);
    EXPECT_TRUE(box->Keys().empty());
}

TEST_F(KeysTextBox, SetKeysTextCutsLinesAtRunsOfLineBreaks) {
    struct Case {
        wchar_t const* text;
        std::vector<CString> keys;
    };
    const Case cases[] = {
        {L"first\r\n\r\nsecond", {L"first", L"second"}},
        {L"\r\nafter  ", {L"", L"after  "}},
        {L"one\n\rtwo\r\n", {L"one", L"two"}},
        {L"", {}},
    };
    CGKeysTextBox* box = Box();
    int owner = 0;
    for (Case const& c : cases) {
        box->SetKeysText(c.text, 3, &owner);
        ASSERT_EQ(box->Keys().size(), c.keys.size()) << CStringA(c.text).GetString();
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(box->Keys()[i].text, c.keys[i]);
            EXPECT_EQ(box->Keys()[i].colourIndex, 3 + static_cast<int>(i));
            EXPECT_EQ(box->Keys()[i].owner, &owner);
        }
    }
}

TEST_F(KeysTextBox, TwelveKeysFillTwoColumnsAndOnlyTheFirstEightArePrinted) {
    CGKeysTextBox* box = Box();
    box->SetSize(3.0F, 0.4F);
    box->SetColumns(1, 2, 0, 0.2F);
    AddKeys(box, 12);
    Draw(box);
    EXPECT_EQ(box->DisplayLineCount(), 4U);
    EXPECT_EQ(box->Columns(), 2U);
    ASSERT_EQ(windows.texts.size(), 12U) << "on screen the rest goes on below the last column";
    int const columnWidth = box->GetUsableRect().Width() / 2;
    for (int k = 0; k < 12; ++k) {
        RECT const& rect = windows.texts[static_cast<size_t>(k)].rect;
        int const column = k < 4 ? 0 : 1;
        int const row = k < 4 ? k : k - 4;
        EXPECT_EQ(rect.left, column * columnWidth) << k;
        EXPECT_EQ(rect.right, column * columnWidth + columnWidth - 20) << k;
        EXPECT_EQ(rect.top, row * 10) << k;
        EXPECT_EQ(windows.texts[static_cast<size_t>(k)].colour, RGB(k, 0, 0)) << k;
    }
    EXPECT_EQ(box->PrintCountPages(), 1U);
    windows.printing = true;
    Draw(box);
    EXPECT_EQ(windows.texts.size(), 8U);

    // One column: three pages of four.
    windows.printing = false;
    box->SetColumns(0, 2, 0, 0.2F);
    Draw(box);
    EXPECT_EQ(box->Columns(), 1U);
    EXPECT_EQ(box->PrintCountPages(), 3U);
    box->PrintGotoPage(3);
    EXPECT_EQ(box->FirstShownRow(), 8U);
    AddKeys(box, 1);
    EXPECT_EQ(box->PrintCountPages(), 4U);
}

TEST_F(KeysTextBox, TheThreeKeyStylesDrawTextsSymbolsAndBars) {
    CGKeysTextBox* box = Box();
    box->SetSize(3.0F, 0.4F);
    box->SetTextColor(RGB(9, 9, 9));
    box->AddKey(L"A", RGB(200, 0, 0), nullptr, false);
    box->AddKey(L"B", RGB(0, 200, 0), nullptr, false);

    Draw(box);
    EXPECT_EQ(DrawnTexts(), (std::vector<CString>{L"A", L"B"}));
    EXPECT_EQ(windows.texts[1].colour, RGB(0, 200, 0));

    // A bullet and a blank, 12 units wide in the hook, in the key's colour; the text behind it.
    box->SetKeyStyle(1, L"");
    EXPECT_EQ(box->Symbol(), CString(L"\u2022"));
    Draw(box);
    ASSERT_EQ(DrawnTexts(), (std::vector<CString>{L"\u2022 ", L"A", L"\u2022 ", L"B"}));
    EXPECT_EQ(windows.texts[0].colour, RGB(200, 0, 0));
    EXPECT_EQ(windows.texts[1].colour, RGB(9, 9, 9));
    EXPECT_EQ(windows.texts[1].rect.left, windows.texts[0].rect.left + 12);
    EXPECT_EQ(windows.texts[3].rect.top, 10);

    // A bar of the symbol's size, 2 in from the left and a third of the line on the other sides.
    box->SetKeyStyle(2, L"\u2022");
    Draw(box);
    EXPECT_EQ(DrawnTexts(), (std::vector<CString>{L"A", L"B"}));
    EXPECT_EQ(windows.texts[0].colour, RGB(9, 9, 9));
    EXPECT_EQ(windows.texts[0].rect.left, 12);
    // The background is filled first.
    std::erase_if(windows.fills, [box](auto const& fill) { return fill.colour == box->Color(); });
    ASSERT_EQ(windows.fills.size(), 2U);
    EXPECT_EQ(CRect(windows.fills[0].rect), CRect(2, 3, 9, 7));
    EXPECT_EQ(windows.fills[0].colour, RGB(200, 0, 0));
    EXPECT_EQ(CRect(windows.fills[1].rect), CRect(2, 13, 9, 17));
    // Centred, the bar starts half a text width in.
    box->SetAlignment(1);
    Draw(box);
    std::erase_if(windows.fills, [box](auto const& fill) { return fill.colour == box->Color(); });
    ASSERT_EQ(windows.fills.size(), 2U);
    EXPECT_EQ(windows.fills[0].rect.left, 2 + (box->GetUsableRect().Width() - 20) / 2);
}

TEST_F(KeysTextBox, SetOffRowsAndColumnSeparatorsAreLines) {
    CGKeysTextBox* box = Box();
    box->SetSize(3.0F, 0.4F);
    box->SetFrameWidth(0.02F);
    box->SetColumns(1, 3, 1, 0.2F);
    box->ErsteZeileAbsetzen(2);
    AddKeys(box, 10);
    Draw(box);
    EXPECT_EQ(box->Columns(), 3U);
    CRect const usable = box->GetUsableRect();
    int const columnWidth = usable.Width() / 3;
    std::vector<orbelle::LineSegment> expected = {
        {CPoint(usable.left, 20), CPoint(usable.left + columnWidth - 20, 20)},
        {CPoint(usable.left - 10 + columnWidth, usable.top), CPoint(usable.left - 10 + columnWidth, usable.bottom)},
        {CPoint(usable.left - 10 + 2 * columnWidth, usable.top),
         CPoint(usable.left - 10 + 2 * columnWidth, usable.bottom)},
    };
    ASSERT_EQ(windows.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(windows.lines[i].segment, expected[i]) << i;
    // Scrolled past the set-off rows: no line under them.
    EXPECT_TRUE(box->TextRollenKeys(1, 2));
    Draw(box);
    EXPECT_EQ(windows.lines.size(), 2U);
}

TEST_F(KeysTextBox, ScrollsByRowsAndPagesWithinItsKeys) {
    CGKeysTextBox* box = Box();
    box->SetSize(3.0F, 0.4F);
    AddKeys(box, 10);
    Draw(box);
    struct Step {
        UINT key;
        unsigned int row;
    };
    // The last first row is count - lines + 1 = 7; Page Down moves three rows.
    const Step steps[] = {{0x22, 3}, {0x22, 6}, {0x22, 7}, {0x28, 7}, {0x26, 6},
                          {0x21, 3}, {0x21, 0}, {0x23, 7}, {0x24, 0}};
    for (Step const& step : steps) {
        EXPECT_TRUE(box->OnArrowKey(step.key, 0));
        EXPECT_EQ(box->FirstShownRow(), step.row) << step.key;
    }
    EXPECT_FALSE(box->OnArrowKey(0x41, 0));
    EXPECT_EQ(box->OnMouseWheel(0, -120, CPoint()), 1);
    EXPECT_EQ(box->FirstShownRow(), 1U);
    EXPECT_FALSE(box->TextRollenKeys(1, 0));
    box->ClearKeys(nullptr);
    AddKeys(box, 3);
    EXPECT_FALSE(box->TextRollenKeys(1, 1)) << "fewer keys than lines";
}

TEST_F(KeysTextBox, TafelWischenKeepsTheHeaderAndSetTextStrRemovesEveryKey) {
    CGKeysTextBox* box = Box();
    box->CGTextBox::SetTextStr(L"Header");
    box->UeberschriftVerwenden(1);
    box->ClearKeys(nullptr);
    AddKeys(box, 3);
    CGraphModCommand wipe(L"TafelWischen", 0);
    EXPECT_EQ(box->ProcessGMCommand(&wipe, nullptr), 0);
    ASSERT_EQ(box->Keys().size(), 1U) << "not clearable: the text and so the header stay";
    EXPECT_EQ(box->Keys()[0].text, CString(L"Header"));

    box->SetClearable(1);
    AddKeys(box, 3);
    box->ProcessGMCommand(&wipe, nullptr);
    EXPECT_TRUE(box->Text().IsEmpty());
    EXPECT_TRUE(box->Keys().empty());

    AddKeys(box, 3);
    CGraphModCommand set(L"SetTextStr", 0);
    set.pointerArgument = const_cast<wchar_t*>(L"plain");
    box->ProcessGMCommand(&set, nullptr);
    EXPECT_TRUE(box->Keys().empty());
    Draw(box);
    EXPECT_EQ(DrawnTexts(), (std::vector<CString>{L"plain"})) << "without keys it is a text box";
}

TEST_F(KeysTextBox, CopiesEveryKeyToTheClipboard) {
    CGKeysTextBox* box = Box();
    AddKeys(box, 2);
    box->OnSpecial(CPoint());
    EXPECT_EQ(windows.clipboard, CString(L"key 0\r\nkey 1\r\n"));
}

TEST_F(KeysTextBox, ItsSettingsGoRoundTheSeaAndALongSymbolIsCut) {
    CGKeysTextBox* box = Box();
    box->SetColumns(1, 5, 0, 0.5F);
    box->ErsteZeileAbsetzen(2);
    box->UeberschriftVerwenden(1);
    box->SetKeyStyle(1, L"\u25A0");
    box->Save();
    CLayoutViewContainer* other = PageFromLines(
        {"K_CGKeysTextBox_Multicol: 1 0 1 nan", "K_CGKeysTextBox_FarbSchluessel: 2 abcdefghijklmnopqrstuvwxyz"}, L"L2");
    seatest::ReportRecorder reports;
    CGKeysTextBox* read = Box(L"K", other);
    EXPECT_EQ(read->MultiColumn(), 0) << "an entry with a value that is not finite is not read";
    EXPECT_EQ(read->KeyStyle(), 2);
    EXPECT_EQ(read->Symbol(), CString(L"abcdefghijklmnopqrst"));
    EXPECT_FALSE(reports.Containing(L"K_CGKeysTextBox_FarbSchluessel").empty());

    box->SetKeyStyle(0, L"x");
    box->SetColumns(0, 12, 1, 0.2F);
    box->LoadSettings(page->TheSea());
    EXPECT_EQ(box->MultiColumn(), 1);
    EXPECT_EQ(box->MaxColumns(), 5);
    EXPECT_EQ(box->ColumnSeparators(), 0);
    EXPECT_FLOAT_EQ(box->ColumnGap(), 0.5F);
    EXPECT_EQ(box->SetOffRows(), 2);
    EXPECT_EQ(box->UseHeader(), 1);
    EXPECT_EQ(box->KeyStyle(), 1);
    EXPECT_EQ(box->Symbol(), CString(L"\u25A0"));
    box->RemoveParams();
    EXPECT_EQ(page->TheSea()->FindEntry(L"K_CGKeysTextBox_Multicol"), nullptr);
    EXPECT_EQ(page->TheSea()->FindEntry(L"K_CGKeysTextBox_ErsteZeileAbsetzen"), nullptr);
    EXPECT_EQ(page->TheSea()->FindEntry(L"K_CGKeysTextBox_FarbSchluessel"), nullptr);
}

TEST_F(KeysTextBox, ExportsItsKeysAsEscapedHtmlRows) {
    CGKeysTextBox* box = Box();
    box->SetTextColor(0);
    box->AddKey(L"a <b> & c", RGB(0x12, 0x34, 0x56), nullptr, false);
    box->AddKey(L"black", 0, nullptr, false);
    box->AddColorIndexKey(L"\u00e4 index", 3, nullptr, false);
    CString const path = PathIn("K.htm");
    CString asked;
    platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& chosen) {
        asked = request.fileName;
        chosen = path;
        return true;
    });
    EXPECT_TRUE(box->ExportDatenAlsHtmlVerfuegbar());
    ASSERT_TRUE(box->ExportDatenAlsHtmlAusfuehren());
    EXPECT_EQ(asked, CString(L"K.htm"));
    std::string const script = std::string(std::getenv("SONVARA_TESTDATA")) + "/check_html_keys.py";
    std::vector<std::string> const lines =
        platform::testing::CommandOutputLines("python3 " + platform::testing::ShellQuoted(script) + " " +
                                              platform::testing::ShellQuoted(CStringA(path).GetString()));
    std::vector<std::string> const expected = {"charset utf-8", "row #123456 1000 a <b> & c", "row - 1000 black",
                                               "row #040404 1000 \xc3\xa4 index"};
    EXPECT_EQ(lines, expected);
    platform::SetSaveFileHook([](platform::SaveFileRequest const&, CString&) { return false; });
    EXPECT_FALSE(box->ExportDatenAlsHtmlAusfuehren());
}

TEST_F(KeysTextBox, ThePlotPutsItsLegendIntoAKeyBoxAsColourIndexKeys) {
    CLayoutViewContainer* withPlot = PageFromLines({"P_CGSigCurvePlot_Legende: 1 1 - Legend"}, L"L3");
    CGKeysTextBox* legend = Box(L"Legend", withPlot);
    auto* plot = dynamic_cast<CGSigCurvePlot*>(withPlot->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
    ASSERT_NE(plot, nullptr);
    plot->PostCreate();
    ASSERT_EQ(plot->LegendBox(), legend);
    int other = 0;
    legend->AddKey(L"foreign", 1, &other, false);
    std::vector<std::unique_ptr<CSigCurve>> curves;
    for (auto const& [name, colour] : {std::pair{L"A", 5}, std::pair{L"B", 7}}) {
        curves.push_back(std::make_unique<CSigCurve>(2U));
        curves.back()->SetXMinMax(0.0F, 1.0F);
        curves.back()->SetName(name);
        curves.back()->SetColor(colour);
        plot->EnterCurve(curves.back().get(), 0);
    }
    ASSERT_EQ(legend->Keys().size(), 3U);
    EXPECT_EQ(legend->Keys()[0].text, CString(L"foreign"));
    EXPECT_EQ(legend->Keys()[1].text, CString(L"A"));
    EXPECT_EQ(legend->Keys()[1].colourIndex, 5);
    EXPECT_EQ(legend->Keys()[1].owner, plot);
    EXPECT_EQ(legend->Keys()[2].text, CString(L"B"));
    EXPECT_EQ(legend->Keys()[2].colourIndex, 7);
    plot->ResetContent(-1);
    ASSERT_EQ(legend->Keys().size(), 1U) << "only the plot's keys go";
    // Handed another box, the plot takes its keys from the old one.
    plot->EnterCurve(curves[0].get(), 0);
    EXPECT_EQ(legend->Keys().size(), 2U);
    plot->SetLegendenBox(nullptr);
    EXPECT_EQ(legend->Keys().size(), 1U);
}

}  // namespace
