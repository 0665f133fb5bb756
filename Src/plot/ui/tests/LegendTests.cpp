// The legends of a scope on Qt's offscreen platform: entries of the named curves of a pane, the
// hidden-curve form, tooltips, line colours in the painted picture and the double click that
// opens the curve information dialog.

#include "PictureFolder.h"
#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/Legend.h"
#include "plot/ui/Scope.h"
#include "plot/ui/KurvenInfoDialog.h"
#include "plot/ui/ScopePropertySheet.h"

#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageFiles.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Items = std::vector<std::unique_ptr<CTestItem>>;

// Registers named vector curves on a pane; returns their numbers.
std::vector<int> Named(CnScope& scope, Items& items, unsigned pane, int count, unsigned colour = 2) {
    std::vector<int> numbers;
    for (int n = 0; n < count; ++n) {
        items.push_back(std::make_unique<CTestItem>(0, 100, 0, 12));
        CString name;
        name.Format(L"Curve %u.%d", pane, n + 1);
        items.back()->SetName(name);
        numbers.push_back(scope.NeueKurveAnmelden(items.back().get(), false, colour, pane, 0));
    }
    return numbers;
}

CString Tip(CnLegende& legend, UINT_PTR tool) {
    CString text;
    legend.Tooltip().GetText(text, &legend, tool);
    return text;
}

int Distance(COLORREF a, COLORREF b) {
    return std::max({std::abs(int(GetRValue(a)) - int(GetRValue(b))), std::abs(int(GetGValue(a)) - int(GetGValue(b))),
                     std::abs(int(GetBValue(a)) - int(GetBValue(b)))});
}

}  // namespace

TEST(Legend, ListsAtMostTwentyNamedCurvesOfItsPane) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 600)));
    Items items;
    items.push_back(std::make_unique<CTestItem>(0, 100, 0, 12));  // unnamed: not listed
    scope.NeueKurveAnmelden(items.back().get(), false, 2, 0, 0);
    const std::vector<int> first = Named(scope, items, 0, 22);
    Named(scope, items, 1, 2);
    items[3]->SetExtName(CString(L"left bearing"));
    CnLegende& legend = *scope.Legend(0);
    legend.Aktualisieren();
    ASSERT_EQ(20u, legend.EntryCount());
    EXPECT_EQ(20 * 14 + 4, legend.Hoehe());
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(first[n], legend.Entry(n)->Id) << n;
    EXPECT_EQ(CString(L"Curve 0.1"), Tip(legend, 1));
    EXPECT_EQ(CString(L"Curve 0.3, left bearing"), Tip(legend, 3));
    EXPECT_EQ(CString(L"Curve 0.20"), Tip(legend, 20));

    CnLegende& second = *scope.Legend(1);
    second.Aktualisieren();
    EXPECT_EQ(2u, second.EntryCount());
    EXPECT_EQ(CString(L""), Tip(second, 3));

    scope.KurveAusblenden(static_cast<unsigned>(first[1]), true);
    EXPECT_EQ(CString(L"{- Curve 0.2 -}"), legend.LineText(1));
    EXPECT_EQ(CString(L"Curve 0.1"), legend.LineText(0));
}

TEST(Legend, EntryTextIsCutTo199Characters) {
    CTestItem item(0, 100, 0, 12);
    item.SetName(CString(L'n', 150));
    item.SetExtName(CString(L'e', 100));
    wchar_t text[260];
    std::wmemset(text, L'#', 260);
    EXPECT_EQ(text, CnLegende::EintragText(&item, text));
    const std::wstring expected = std::wstring(150, L'n') + L", " + std::wstring(47, L'e');
    ASSERT_EQ(L'\0', text[199]);
    EXPECT_EQ(expected, std::wstring(text));

    item.SetName(L"Level");
    item.SetExtName(CString());
    EXPECT_EQ(std::wstring(L"Level"), std::wstring(CnLegende::EintragText(&item, text)));
}

TEST(Legend, EmptyPaneKeepsOnlyTheFirstTooltipCleared) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    Items items;
    CnLegende& legend = *scope.Legend(0);
    EXPECT_EQ(CString(L"Kurve 1"), Tip(legend, 1));
    Named(scope, items, 0, 3);
    legend.Aktualisieren();
    EXPECT_EQ(3 * 14 + 4, legend.Hoehe());
    for (auto& item : items)
        item->SetName(L"");
    legend.Aktualisieren();
    EXPECT_EQ(0u, legend.EntryCount());
    EXPECT_EQ(4, legend.Hoehe());
    EXPECT_EQ(CString(L""), Tip(legend, 1));
    EXPECT_EQ(CString(L"Curve 0.2"), Tip(legend, 2));  // the rest keep their texts
    EXPECT_EQ(CString(L"Kurve 5"), Tip(legend, 5));
}

TEST(Legend, LinesArePaintedInTheirCurvesColours) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    Items items;
    const unsigned colours[] = {2, 3, 22};  // red, green, blue: far apart and from the background
    for (unsigned c : colours)
        Named(scope, items, 0, 1, c);
    CnLegende& legend = *scope.Legend(0);
    legend.Aktualisieren();
    scope.OnSize(scope.GesamtRect);
    platform::ui::PumpPending();
    const std::filesystem::path file = PictureFolder() / "legend.png";
    ASSERT_TRUE(platform::ui::RenderToPng(legend, file.wstring().c_str()));
    // The whole scope for a look.
    platform::ui::RenderToPng(*host.parent, (PictureFolder() / "scope-with-legend.png").wstring().c_str());

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(LoadBitmapFromFile(file.wstring().c_str())));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    CRect client;
    legend.GetClientRect(&client);
    // Each line band holds pixels near its own colour and none near the others'.
    for (int line = 0; line < 3; ++line) {
        for (int other = 0; other < 3; ++other) {
            const COLORREF colour = CnScope::RgbFarbe(static_cast<int>(colours[other]));
            int near = 0;
            for (int y = line * 14; y < line * 14 + 13; ++y)
                for (int x = 2; x < client.right - 2; ++x)
                    near += Distance(dc.GetPixel(x, y), colour) < 48 ? 1 : 0;
            if (other == line)
                EXPECT_GT(near, 3) << line;
            else
                EXPECT_EQ(0, near) << line << " " << other;
        }
    }
    // Between the lines and below them: the scope's background.
    EXPECT_EQ(scope.Hintergrundfarbe, dc.GetPixel(client.right - 3, client.bottom - 3));
    dc.SelectObject(old);
}

// A new colour or name shows without the caller asking for a repaint.
TEST(Legend, ColourAndNameChangesRepaintTheLegend) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    Items items;
    const int id = Named(scope, items, 0, 1, 2)[0];
    CnLegende& legend = *scope.Legend(0);
    legend.Aktualisieren();
    scope.OnSize(scope.GesamtRect);
    platform::ui::PumpPending();
    // Pixels of the first line near the colour, as the window shows them now.
    const auto shown = [&legend](COLORREF colour) {
        CClientDC dc(&legend);
        CRect client;
        legend.GetClientRect(&client);
        int near = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 2; x < client.right - 2; ++x)
                near += Distance(dc.GetPixel(x, y), colour) < 48 ? 1 : 0;
        return near;
    };
    const COLORREF red = CnScope::RgbFarbe(2), green = CnScope::RgbFarbe(3);
    ASSERT_GT(shown(red), 3);

    scope.KurvenFarbeSetzen(static_cast<unsigned>(id), 3);
    platform::ui::PumpPending();
    EXPECT_EQ(0, shown(red));
    const int longName = shown(green);
    EXPECT_GT(longName, 3);

    // The legend column is narrow: a shorter name is what shows a change.
    scope.KurvenNamenSetzen(id, L"C");
    platform::ui::PumpPending();
    EXPECT_LT(shown(green), longName / 2);
    EXPECT_GT(shown(green), 3);
}

TEST(Legend, DoubleClickOpensTheCurveInformation) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    Items items;
    const std::vector<int> numbers = Named(scope, items, 0, 3);
    scope.KurvenZusatzNamenSetzen(numbers[1], L"run 4");
    CnLegende& legend = *scope.Legend(0);
    legend.Aktualisieren();
    CnKurvenInfoDialog& info = *scope.CurveInfo();
    ::SendMessage(legend.GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 14 * 3 + 2));  // below the lines
    EXPECT_FALSE(info.IstSichtbar());
    ::SendMessage(legend.GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 14 + 3));
    ASSERT_TRUE(info.IstSichtbar());
    EXPECT_EQ(numbers[1], info.Curve());
    EXPECT_EQ(items[1].get(), info.Daten());
    EXPECT_EQ(CString(L"run 4"), info.ZusatzName());
    // The curve's facts, not a point: the first field is the scaling factor.
    EXPECT_FALSE(info.IsPointMode());
    CString label;
    info.GetDlgItemText(CnKurvenInfoDialog::IdText1, label);
    EXPECT_EQ(CString(L"Scaling:"), label);
}

// New data with another name: the legend lists the curve under its new name at once.
TEST(Legend, NewDataWithAnotherNameRefreshTheLegend) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CTestItem unnamed(0, 100, 0, 12), named(0, 100, 0, 12);
    const int id = scope.NeueKurveAnmelden(&unnamed, false, 2, 0, 0);
    CnLegende& legend = *scope.Legend(0);
    ASSERT_EQ(0u, legend.EntryCount());
    named.SetName(L"Bearing");
    scope.NeueDaten(id, &named, true);
    ASSERT_EQ(1u, legend.EntryCount());
    EXPECT_EQ(CString(L"Bearing"), legend.LineText(0));
}

namespace {

// Six pixels a character.
int Monospaced(CString const& text) { return 6 * text.GetLength(); }

}  // namespace

TEST(Legend, ShortFormKeepsWhatTellsTheLinesApart) {
    const std::vector<CString> lines = {L"Housing Rotor A Order spectrum", L"Housing Rotor A Order spectrum limit",
                                        L"Speed", L"Housing Rotor B Order spectrum"};
    struct Case {
        size_t line;
        int width;
        const wchar_t* shown;
    } const cases[] = {
        {2, 60, L"Speed"},                            // fits
        {0, 180, L"Housing Rotor A Order spectrum"},  // fits exactly
        {1, 180, L"\u2026spectrum limit"},            // the shared words give way
        {0, 120, L"\u2026spectrum"},                  // parts from the limit at its end
        {3, 120, L"\u2026B Order spectrum"},          // parts from rotor A at "B"
        {3, 60, L"\u2026B Order \u2026"},             // cut, still past where it parts
        {1, 60, L"\u2026rum limit"},                  // the end that tells it apart
        {0, 36, L"\u2026ctrum"},
        {2, 24, L"Spe\u2026"},     // nothing shared: cut at its end
        {1, 0, L"\u2026 \u2026"},  // no room: the parting character
    };
    for (Case const& c : cases)
        EXPECT_EQ(std::wstring(c.shown),
                  std::wstring(CnLegende::ShortForm(lines, c.line, c.width, Monospaced).GetString()))
            << c.line << " in " << c.width;
    // Lines that differ never read the same, at any width.
    for (int width = 0; width <= 200; width += 3)
        for (size_t a = 0; a < lines.size(); ++a)
            for (size_t b = a + 1; b < lines.size(); ++b)
                EXPECT_NE(CnLegende::ShortForm(lines, a, width, Monospaced),
                          CnLegende::ShortForm(lines, b, width, Monospaced))
                    << a << " and " << b << " in " << width;
    // Two equal lines read the same, as they are.
    const std::vector<CString> twins = {L"Level", L"Level"};
    EXPECT_EQ(CString(L"Le\u2026"), CnLegende::ShortForm(twins, 1, 20, Monospaced));
    EXPECT_EQ(CString(), CnLegende::ShortForm(twins, 2, 20, Monospaced));
}

TEST(Legend, TakesTheWidthItsNamesNeedWhereTheScopeHasRoom) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 1200, 340)));
    Items items;
    std::vector<int> numbers;
    for (const wchar_t* name : {L"Housing Rotor A Order spectrum", L"Housing Rotor A Order spectrum limit"}) {
        items.push_back(std::make_unique<CTestItem>(0, 100, 0, 12));
        items.back()->SetName(name);
        numbers.push_back(scope.NeueKurveAnmelden(items.back().get(), false, 2, 0, 0));
    }
    CnLegende& legend = *scope.Legend(0);
    // Wide: the legend grows past its layout width and shows both names whole.
    CRect place;
    legend.GetWindowRect(&place);
    EXPECT_GT(scope.LegendenBreite, 55);
    EXPECT_GE(place.Width(), legend.WidestLine());
    EXPECT_EQ(scope.YSkalaBreite + scope.LegendenBreite, scope.YsaBreite());
    EXPECT_EQ(1200 - scope.YsaBreite(), scope.PanesRect.right);
    for (int n = 0; n < 2; ++n)
        EXPECT_EQ(legend.LineText(n), legend.ShownText(n)) << n;
    // Narrow: a quarter of the scope at most, the lines short but apart.
    scope.OnSize(CRect(0, 0, 300, 340));
    EXPECT_EQ(75, scope.LegendenBreite);
    EXPECT_NE(legend.ShownText(0), legend.ShownText(1));
    EXPECT_NE(legend.LineText(1), legend.ShownText(1));
    // Never narrower than the layout's width.
    for (size_t n = 0; n < items.size(); ++n) {
        items[n]->SetName(n ? L"B" : L"A");
        scope.NeueDaten(numbers[n], items[n].get(), false);
    }
    scope.OnSize(CRect(0, 0, 1200, 340));
    EXPECT_EQ(55, scope.LegendenBreite);
}
