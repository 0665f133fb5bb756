// The options sheet driven as the user drives it: pages opened, controls typed and clicked,
// Apply pressed; the settings are asserted on the scope.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/ScopePropertySheet.h"

#include "Bellcove/ResourceSea.h"
#include "dialog-toolkit/ui/Farbtabellen.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

class ScopeOptions : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            boxes.emplace_back(text.GetString());
            return IDOK;
        });
        ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    }
    void TearDown() override {
        scope.Options()->Schliessen();
        platform::SetMessageBoxHook(m_previous);
    }
    CnScopePropertySheet& Sheet() { return *scope.Options(); }
    // Opens the sheet on a page.
    void Open(CnScopePropertySheet::SheetPage page) {
        scope.OptionenDialogZeigen();
        Sheet().SelectPage(page);
        platform::ui::PumpPending();
    }
    void Apply() {
        Sheet().SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
        platform::ui::PumpPending();
    }
    static void TypeText(CWnd& page, int id, const wchar_t* text) { page.GetDlgItem(id)->SetWindowText(text); }
    struct PageText {
        CnScopePropertySheet::SheetPage page;
        int id;
        const wchar_t* text;
    };
    // Opens the sheet and compares the text of each control on its page.
    void ExpectPageTexts(std::initializer_list<PageText> texts) {
        scope.OptionenDialogZeigen();
        for (const PageText& t : texts) {
            Sheet().SelectPage(t.page);
            CString shown;
            Sheet().GetActivePage()->GetDlgItem(t.id)->GetWindowText(shown);
            EXPECT_EQ(CString(t.text), shown);
        }
    }
    static LRESULT Spin(CWnd& page, int id, int delta) {
        NMUPDOWN step{};
        step.hdr.hwndFrom = page.GetDlgItem(id)->GetSafeHwnd();
        step.hdr.idFrom = static_cast<UINT_PTR>(id);
        step.hdr.code = UDN_DELTAPOS;
        step.iDelta = delta;
        return page.SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&step));
    }
    std::vector<std::unique_ptr<CTestItem>> Curves(std::vector<unsigned> panes) {
        std::vector<std::unique_ptr<CTestItem>> items;
        for (unsigned pane : panes) {
            items.push_back(std::make_unique<CTestItem>(0, 10, 0, 1));
            const std::wstring name = L"curve " + std::to_wstring(items.size());
            items.back()->SetName(name.c_str());
            scope.NeueKurveAnmelden(items.back().get(), false, 2, pane, 0);
        }
        return items;
    }

    ScopeHost host;
    CnScope scope;
    std::vector<std::wstring> boxes;

private:
    platform::MessageBoxHook m_previous;
};

}  // namespace

TEST_F(ScopeOptions, CaptionCarriesTheScopesTitle) {
    scope.OptionenDialogZeigen();
    EXPECT_EQ(CString(L"Scope options"), Sheet().Titel());
    CString caption;
    Sheet().GetWindowText(caption);
    EXPECT_EQ(CString(L"Scope options"), caption);
    Sheet().Schliessen();
    scope.TitelSetzen(L"Drive");
    scope.OptionenDialogZeigen();
    Sheet().GetWindowText(caption);
    EXPECT_EQ(CString(L"Scope options Drive"), caption);
    EXPECT_EQ(6, Sheet().GetPageCount());
    EXPECT_EQ(&Sheet().Curves(), Sheet().GetPage(0));
    EXPECT_EQ(&Sheet().Scaling(), Sheet().GetPage(1));
    EXPECT_EQ(&Sheet().Help(), Sheet().GetPage(5));
    EXPECT_EQ(&Sheet().Scaling(), Sheet().GetActivePage());
}

TEST_F(ScopeOptions, CurvePageMovesCurvesBetweenPanes) {
    auto items = Curves({1, 0, 1, 0});
    Open(CnScopePropertySheet::PageCurves);
    CnScopePropsKurven& page = Sheet().Curves();
    CXListCtrl& list = page.Liste();
    // Grouped by pane, list order within a pane.
    ASSERT_EQ(4, list.GetItemCount());
    const int expectedOrder[] = {2, 4, 1, 3};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(expectedOrder[row], list.GetItemData(row)) << row;
    EXPECT_EQ(CString(L"curve 2"), list.GetItemText(0, 0));
    EXPECT_EQ(CString(L"2"), list.GetItemText(2, 2));
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(list.GetItemColors(2, 0, text, back));
    EXPECT_EQ(Farbtabellen::ScopeFarbe(27), back);  // odd pane index

    // Typed pane numbers: 0 and below into pane 1, 40 into pane 12, text refused.
    struct Case {
        const wchar_t* typed;
        unsigned pane;
    } const cases[] = {{L"0", 0}, {L"40", 11}, {L"-3", 0}, {L"7", 6}, {L"abc", 6}, {L"", 6}};
    host.Messages();
    for (const Case& c : cases) {
        const int row = list.FindDataItem(3);
        ASSERT_GE(row, 0);
        list.SetItemText(row, 2, c.typed);
        page.SendMessage(WM_XLISTCTRL_EDIT_END, static_cast<WPARAM>(row), 2);
        EXPECT_EQ(c.pane, scope.FindeKurve(3)->Pane) << c.typed;
    }
    // One message per accepted number: curve 3, its new pane.
    const auto messages = host.Messages();
    ASSERT_EQ(4u, messages.size());
    EXPECT_EQ(ScopeMessage(0x81FB, 3, 11), messages[1]);
    EXPECT_EQ(ScopeMessage(0x81FB, 3, 6), messages[3]);
    EXPECT_EQ(CString(L"7"), list.GetItemText(list.FindDataItem(3), 2)) << "the refused text is replaced";

    // The spin moves the chosen curve; stepping below pane 1 keeps it there.
    list.SetCurSel(list.FindDataItem(2));
    NMHDR click{list.GetSafeHwnd(), CnScopePropsKurven::IdList, NM_CLICK};
    page.SendMessage(WM_NOTIFY, CnScopePropsKurven::IdList, reinterpret_cast<LPARAM>(&click));
    ASSERT_NE(nullptr, page.SelectedCurve());
    EXPECT_EQ(2, page.SelectedCurve()->Id);
    Spin(page, CnScopePropsKurven::IdPaneSpin, 1);
    EXPECT_EQ(1u, scope.FindeKurve(2)->Pane);
    Spin(page, CnScopePropsKurven::IdPaneSpin, -1);
    Spin(page, CnScopePropsKurven::IdPaneSpin, -1);
    EXPECT_EQ(0u, scope.FindeKurve(2)->Pane);
}

TEST_F(ScopeOptions, CurvePageShowsHidesAndColoursCurves) {
    auto items = Curves({0, 0, 0});
    Open(CnScopePropertySheet::PageCurves);
    CnScopePropsKurven& page = Sheet().Curves();
    CXListCtrl& list = page.Liste();
    const int row = list.FindDataItem(1);
    list.SetCheckbox(row, 3, 0);
    page.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, static_cast<WPARAM>(row), 3);
    EXPECT_FALSE(scope.FindeKurve(1)->Sichtbar);
    EXPECT_EQ(1, scope.DieKurvenListe().Head()->Id) << "hiding keeps the place";
    list.SetCheckbox(list.FindDataItem(1), 3, 1);
    page.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, static_cast<WPARAM>(list.FindDataItem(1)), 3);
    EXPECT_TRUE(scope.FindeKurve(1)->Sichtbar);
    CnScopeCurve const* last = scope.DieKurvenListe().Head();
    while (CnScopeCurveList::Next(last))
        last = CnScopeCurveList::Next(last);
    EXPECT_EQ(1, last->Id) << "a curve shown again is drawn last";

    // A colour for the chosen curve: palette index and message to the view.
    list.SetCurSel(list.FindDataItem(2));
    NMHDR click{list.GetSafeHwnd(), CnScopePropsKurven::IdList, NM_CLICK};
    page.SendMessage(WM_NOTIFY, CnScopePropsKurven::IdList, reinterpret_cast<LPARAM>(&click));
    host.Messages();
    page.ColourButton().SetColor(Farbtabellen::ScopeFarbe(9));
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CnScopePropsKurven::IdColour, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page.ColourButton().GetSafeHwnd()));
    EXPECT_EQ(9, scope.KurvenFarbe(2));
    const auto messages = host.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(ScopeMessage(0x81FC, 2, 9), messages[0]);
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(list.GetItemColors(list.FindDataItem(2), 1, text, back));
    EXPECT_EQ(Farbtabellen::ScopeFarbe(9), back);
}

TEST_F(ScopeOptions, ScalingPageWritesSecondsAsMillisecondsAndRefusesText) {
    Open(CnScopePropertySheet::PageScaling);
    CnScopePropsScaling& page = Sheet().Scaling();
    CWnd* interval = page.GetDlgItem(CnScopePropsScaling::IdMinInterval);
    CWnd* seconds = page.GetDlgItem(CnScopePropsScaling::IdTimeConstant);
    EXPECT_FALSE(interval->IsWindowEnabled()) << "continuous scaling is off";
    static_cast<CButton*>(page.GetDlgItem(CnScopePropsScaling::IdDuration))->Click();
    EXPECT_TRUE(interval->IsWindowEnabled());
    EXPECT_TRUE(seconds->IsWindowEnabled());

    struct Case {
        const wchar_t* typed;
        unsigned ms;
    } const cases[] = {{L"2.5", 2500}, {L"0.3", 300}, {L"0.7", 700}, {L"5000", 5000000}, {L"1", 1000}};
    for (const Case& c : cases) {
        TypeText(page, CnScopePropsScaling::IdTimeConstant, c.typed);
        Apply();
        EXPECT_EQ(c.ms, scope.AutoscaleIntervall) << c.typed;
    }
    EXPECT_TRUE(scope.YDauerAutoscale);

    // Text that is no number is refused; nothing is written.
    TypeText(page, CnScopePropsScaling::IdTimeConstant, L"2.5");
    TypeText(page, CnScopePropsScaling::IdMinInterval, L"abc");
    boxes.clear();
    Apply();
    EXPECT_EQ(1000u, scope.AutoscaleIntervall);
    EXPECT_EQ(1u, boxes.size());
    // Nor is a negative time constant, which no millisecond count holds.
    TypeText(page, CnScopePropsScaling::IdMinInterval, L"0.5");
    TypeText(page, CnScopePropsScaling::IdTimeConstant, L"-1");
    boxes.clear();
    Apply();
    EXPECT_EQ(1000u, scope.AutoscaleIntervall);
    EXPECT_EQ(1u, boxes.size());

    // Unchecking disables both edits at once.
    TypeText(page, CnScopePropsScaling::IdTimeConstant, L"1");
    TypeText(page, CnScopePropsScaling::IdMinInterval, L"0.5");
    static_cast<CButton*>(page.GetDlgItem(CnScopePropsScaling::IdDuration))->Click();
    EXPECT_FALSE(interval->IsWindowEnabled());
    EXPECT_FALSE(seconds->IsWindowEnabled());
    static_cast<CButton*>(page.GetDlgItem(CnScopePropsScaling::IdGlobal))->Click();
    static_cast<CButton*>(page.GetDlgItem(CnScopePropsScaling::IdMitNull))->Click();
    Apply();
    EXPECT_FALSE(scope.YDauerAutoscale);
    EXPECT_EQ(0.5, scope.YMindestBereich);
    EXPECT_FALSE(scope.GlobaleYAchse);
    EXPECT_TRUE(scope.YAutoscaleImmerMitNull());
}

TEST_F(ScopeOptions, DisplayPageKeepsDivisionsInTheirRanges) {
    Open(CnScopePropertySheet::PageDisplay);
    CnScopePropsDarstellung& page = Sheet().Display();
    using D = CnScopePropsDarstellung;
    // Spin steps: x 4 ... 20 and z 5 ... 40 without a message, y 6 ... 12 with one.
    struct Step {
        int spin, edit;
        const wchar_t* start;
        int delta;
        bool taken;
        bool message;
    } const steps[] = {
        {D::IdXSpin, D::IdXDivision, L"20", 1, false, false}, {D::IdXSpin, D::IdXDivision, L"4", -1, false, false},
        {D::IdXSpin, D::IdXDivision, L"19", 1, true, false},  {D::IdZSpin, D::IdZDivision, L"40", 1, false, false},
        {D::IdZSpin, D::IdZDivision, L"5", -1, false, false}, {D::IdYSpin, D::IdYDivision, L"12", 1, false, true},
        {D::IdYSpin, D::IdYDivision, L"6", -1, false, true},  {D::IdYSpin, D::IdYDivision, L"8", 1, true, false},
    };
    for (const Step& s : steps) {
        TypeText(page, s.edit, s.start);
        page.UpdateData(TRUE);
        boxes.clear();
        const LRESULT refused = Spin(page, s.spin, s.delta);
        EXPECT_EQ(s.taken, refused == 0) << s.start << " " << s.delta;
        EXPECT_EQ(s.message ? 1u : 0u, boxes.size()) << s.start << " " << s.delta;
        if (s.message) {
            EXPECT_EQ(L"Division of y axis has to be in range 6 ... 12", boxes[0]);
        }
        const int shown = static_cast<int>(page.GetDlgItemInt(s.edit));
        EXPECT_EQ(std::stoi(s.start) + (s.taken ? s.delta : 0), shown) << s.start << " " << s.delta;
    }

    // Typed divisions outside the ranges are refused on Apply and never reach the scope.
    struct Typed {
        const wchar_t *x, *y, *z;
        bool taken;
    } const typed[] = {{L"25", L"8", L"20", false}, {L"10", L"13", L"20", false}, {L"10", L"5", L"20", false},
                       {L"10", L"8", L"41", false}, {L"x", L"8", L"20", false},   {L"12", L"8", L"30", true}};
    for (const Typed& t : typed) {
        TypeText(page, D::IdXDivision, t.x);
        TypeText(page, D::IdYDivision, t.y);
        TypeText(page, D::IdZDivision, t.z);
        boxes.clear();
        Apply();
        EXPECT_EQ(t.taken ? 0u : 1u, boxes.size()) << t.x << " " << t.y << " " << t.z;
    }
    EXPECT_EQ(12, scope.XTeilung);
    EXPECT_EQ(8, scope.YTeilung);
    EXPECT_EQ(30, scope.ZTeilung);
    TypeText(page, D::IdYDivision, L"13");
    boxes.clear();
    Apply();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"Division of y axis has to be in range 6 ... 12", boxes[0]);
    EXPECT_EQ(8, scope.YTeilung);

    // What was applied survives a save and a load.
    CResourceSea sea;
    ASSERT_TRUE(sea.Create());
    scope.EinstellungenSpeichern(&sea, L"Rig");
    CnScope again;
    again.EinstellungenLaden(&sea, L"Rig");
    EXPECT_EQ(12, again.XTeilung);
    EXPECT_EQ(8, again.YTeilung);
}

TEST_F(ScopeOptions, DisplayPageAppliesOnlyChangedColours) {
    Open(CnScopePropertySheet::PageDisplay);
    CnScopePropsDarstellung& page = Sheet().Display();
    const COLORREF background = scope.Hintergrundfarbe;
    Apply();
    EXPECT_EQ(0u, page.ColourCalls()) << "unchanged colours are not applied";
    EXPECT_EQ(background, scope.Hintergrundfarbe);
    // The automatic setting applies the automatic colour.
    page.BackgroundButton().SetColor(static_cast<COLORREF>(-1));
    page.GridButton().SetColor(RGB(10, 20, 30));
    Apply();
    EXPECT_EQ(1u, page.ColourCalls());
    EXPECT_EQ(0x501E00u, scope.Hintergrundfarbe);
    EXPECT_EQ(RGB(10, 20, 30), scope.Gitterfarbe);
    Apply();
    EXPECT_EQ(1u, page.ColourCalls());

    // The engine choice is hidden; checks reach the scope.
    EXPECT_FALSE(page.GetDlgItem(CnScopePropsDarstellung::IdEngine)->IsWindowVisible());
    static_cast<CButton*>(page.GetDlgItem(CnScopePropsDarstellung::IdSteps))->Click();
    static_cast<CButton*>(page.GetDlgItem(CnScopePropsDarstellung::IdZeroLine))->Click();
    const bool zeroLine = scope.NulllinieZeichnen;
    Apply();
    EXPECT_EQ(1, scope.Treppen);
    EXPECT_NE(zeroLine, scope.NulllinieZeichnen);
}

TEST_F(ScopeOptions, SpectrogramAndPrintingPages) {
    scope.SpektrogrammRichtung = 2;
    Open(CnScopePropertySheet::PageSpectrogram);
    CnScopePropsSpektrogramm& spectrogram = Sheet().Spectrogram();
    // Engine 0: only the pixels per curve are enabled.
    EXPECT_FALSE(spectrogram.GetDlgItem(CnScopePropsSpektrogramm::IdGeneral)->IsWindowEnabled());
    EXPECT_FALSE(spectrogram.GetDlgItem(CnScopePropsSpektrogramm::IdHorizontal)->IsWindowEnabled());
    EXPECT_TRUE(spectrogram.GetDlgItem(CnScopePropsSpektrogramm::IdPixel)->IsWindowEnabled());
    TypeText(spectrogram, CnScopePropsSpektrogramm::IdPixel, L"0");
    Apply();
    EXPECT_EQ(1, scope.PixelProKurve) << "at least one pixel";
    TypeText(spectrogram, CnScopePropsSpektrogramm::IdPixel, L"4");
    Apply();
    EXPECT_EQ(4, scope.PixelProKurve);
    EXPECT_EQ(2, scope.SpektrogrammRichtung);

    Sheet().SelectPage(CnScopePropertySheet::PagePrint);
    CnScopePropsPrinting& printing = Sheet().Drucken();
    TypeText(printing, CnScopePropsPrinting::IdTitle, L"Run 7");
    TypeText(printing, CnScopePropsPrinting::IdLine, L"3");
    static_cast<CButton*>(printing.GetDlgItem(CnScopePropsPrinting::IdWmf))->Click();
    static_cast<CButton*>(printing.GetDlgItem(CnScopePropsPrinting::IdLandscape))->Click();
    Apply();
    EXPECT_EQ(CString(L"Run 7"), scope.Titel);
    EXPECT_EQ(3, scope.Linienbreite);
    EXPECT_EQ(0, scope.GrafikExportFormat());
    EXPECT_EQ(2, scope.Papierformat);
    TypeText(printing, CnScopePropsPrinting::IdLine, L"11");
    boxes.clear();
    Apply();
    EXPECT_EQ(3, scope.Linienbreite);
    EXPECT_EQ(1u, boxes.size());
}

TEST_F(ScopeOptions, HelpListHasItsRows) {
    scope.OptionenDialogZeigen();
    Sheet().SetActivePage(&Sheet().Help());
    CXListCtrl& list = Sheet().Help().Liste();
    ASSERT_EQ(31, list.GetItemCount());
    EXPECT_EQ(CString(L"Home, NUM 5"), list.GetItemText(0, 0));
    EXPECT_EQ(CString(L"autoscale all axes"), list.GetItemText(0, 1));
    EXPECT_EQ(CString(L"shift y axis by on page"), list.GetItemText(3, 1));
    EXPECT_EQ(CString(L"Open functions"), list.GetItemText(30, 1));
    struct Shade {
        int row;
        COLORREF back;
    } const shades[] = {{12, 0xDDDDDD}, {14, 0xDDDDDD}, {17, 0xFFDDDD}, {22, 0xDDDDDD}, {28, 0xDDDDDD}};
    for (const Shade& s : shades) {
        COLORREF text = 0, back = 0;
        ASSERT_TRUE(list.GetItemColors(s.row, 1, text, back));
        EXPECT_EQ(s.back, back) << s.row;
    }
    COLORREF text = 0, plain = 0;
    ASSERT_TRUE(list.GetItemColors(13, 1, text, plain));
    EXPECT_NE(0xDDDDDDu, plain);
}

TEST_F(ScopeOptions, SheetFadesWhileInactive) {
    scope.OptionenDialogZeigen();
    CnScopePropertySheet& sheet = Sheet();
    ASSERT_EQ(255, sheet.Alpha());
    sheet.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    // 255 to 220 over 200 ms in 25 ms ticks: steps of -4, the last one ends at the target.
    std::vector<int> alphas;
    for (int tick = 0; tick < 12; ++tick) {
        sheet.SendMessage(WM_TIMER, CnScopePropertySheet::FadeTimer, 0);
        alphas.push_back(sheet.Alpha());
    }
    const std::vector<int> expected = {251, 247, 243, 239, 235, 231, 227, 223, 220, 220, 220, 220};
    EXPECT_EQ(expected, alphas);
    EXPECT_TRUE(sheet.GetExStyle() & WS_EX_LAYERED);
    sheet.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(255, sheet.Alpha());
    EXPECT_FALSE(sheet.GetExStyle() & WS_EX_LAYERED);
    // A step that truncates to 0 fades nothing: the first tick ends the timer.
    sheet.Ueberblenden(253, 200);
    EXPECT_EQ(0, sheet.FadeStep());
    sheet.SendMessage(WM_TIMER, CnScopePropertySheet::FadeTimer, 0);
    EXPECT_EQ(255, sheet.Alpha());
    // Nothing fades when the inactive alpha is opaque.
    sheet.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    sheet.SetInactiveAlpha(255);
    sheet.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    sheet.SendMessage(WM_TIMER, CnScopePropertySheet::FadeTimer, 0);
    EXPECT_EQ(255, sheet.Alpha());
}

TEST_F(ScopeOptions, PagesShowTheirTextsAsTheSystemSpellsThem) {
    ExpectPageTexts({
        {CnScopePropertySheet::PageScaling, CnScopePropsScaling::IdAbsX,
         L"Scale order spectra in resprect to reference rotor (\"absoulte x axis\")"},
        {CnScopePropertySheet::PageScaling, CnScopePropsScaling::IdMitNull, L"In automatic scaling always include y=0"},
        {CnScopePropertySheet::PageDisplay, CnScopePropsDarstellung::IdSteps,
         L"Plot curves as \"stairs\" / mark curve points"},
        {CnScopePropertySheet::PagePrint, CnScopePropsPrinting::IdWmf, L"Drawing (SVG)"},
    });
    // The label before the y division's edit.
    Sheet().SelectPage(CnScopePropertySheet::PageDisplay);
    CWnd* page = Sheet().GetActivePage();
    bool found = false;
    for (CWnd* child = page->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        CString text;
        child->GetWindowText(text);
        found = found || text == L"'Division of y ais:";
    }
    EXPECT_TRUE(found);
}

// The options' texts come from the library's string table, which holds English texts only: a
// German user sees the English ones.
TEST_F(ScopeOptions, PagesShowTheirEnglishTextsInGermanToo) {
    platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
    ExpectPageTexts({
        {CnScopePropertySheet::PageScaling, CnScopePropsScaling::IdCentred, L"Centered zoom for y axis scaling"},
        {CnScopePropertySheet::PageDisplay, CnScopePropsDarstellung::IdShade, L"Shade cursor area"},
        {CnScopePropertySheet::PageSpectrogram, CnScopePropsSpektrogramm::IdVertical, L"vertical"},
        {CnScopePropertySheet::PagePrint, CnScopePropsPrinting::IdGrey, L"Print in greyscale"},
    });
    platform::SetResourceLanguage(0);
}
