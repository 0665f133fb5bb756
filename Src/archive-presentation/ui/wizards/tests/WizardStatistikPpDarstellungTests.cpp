// The statistics wizard's presentation page offscreen, with signal-curve plots on a real layout
// page assigned to the sheet's data boxes: the time series over time, index and as a sequence,
// the histograms and cumulative curves against numpy from the rows the statistics tests' script
// writes on SQLite and PostgreSQL, the picture read back; the enabling rules, typed class widths
// and intervals refused, the class buttons, the pickers' buttons, Back and Finish and the stored
// settings over a characteristic made by hand.

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/statistics/StatistikWizardDaten.h"
#include "archive-presentation/ui/PellionUiLibrary.h"
#include "archive-presentation/ui/wizards/WizardStatistikPS.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "production-database/TemporaryTable.h"

#include "FacettaTestSupport.h"
#include "PageRendering.h"
#include "SearchTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace statistik_darstellung_tests {

using Seite = CWizardStatistikPpDarstellung;
using Daten = CStatistikWizardDaten;
using platform::testing::ShellQuoted;

// The wizard's Back and Finish buttons belong to the sheet, not to the page, so these ids go to
// BlattKlicken and not to Klicken.
constexpr int kZurueck = 0x3023, kFertig = 0x3025;

std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

// Empty fields between two separators are kept, but a separator at the very end adds no empty
// field and an empty line gives no fields: "a||b" gives three, "a|" gives one. Callers that check
// the number of fields depend on this.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep))
        out.push_back(field);
    return out;
}

// Runs the statistics script and returns its output line by line, without trailing empty lines.
// The arguments reach the shell as they are, so a caller must quote names with spaces itself, as
// in 'Pegel G-100'. A failing script only records a failure and the lines printed so far still
// come back, so callers assert the line count before they index.
std::vector<std::string> Fixture(const std::string& arguments) {
    std::string output;
    EXPECT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE)) +
                                                " " + arguments,
                                            output),
              0)
        << output;
    std::vector<std::string> lines = Split(output, '\n');
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Reading stops at the first token that is not a number, so a damaged line gives a shorter vector;
// callers compare the size before using the values.
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> out;
    std::istringstream in(line);
    for (double v; in >> v;)
        out.push_back(v);
    return out;
}

// Nine significant digits are enough to carry a float through text unchanged, so the script
// divides the same interval as the page and not one rounded at its ends.
std::string Zahl(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// The sheet with its presentation page, a 10 x 10 cm layout page with three plots and a text
// box, the boxes' layout root the page; the message boxes shown are collected.
class Aufbau {
public:
    // Windows and the seas start before anything else is built, and the resource language is set
    // to English because the tests compare message and control texts literally. The hook answers
    // each box with IDOK, so no modal box can stop a run, and the text lands in boxen for the test
    // to check.
    Aufbau() {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.push_back(Utf8(text));
            return IDOK;
        });
        // The page lies in seitenSea while the wizard's settings use see, so a test that looks for
        // a stored entry in see does not meet entries of the layout.
        layout = orbelleuitest::TenCentimetrePage(seitenSea, ordner.Path());
        zeitPlot = Machen<CGSigCurvePlot>(L"CGSigCurvePlot", L"Zeitreihe", 0.5f, 0.3f, 9.0f, 4.0f);
        histoPlot = Machen<CGSigCurvePlot>(L"CGSigCurvePlot", L"Verteilung", 0.5f, 4.7f, 4.2f, 4.6f);
        summePlot = Machen<CGSigCurvePlot>(L"CGSigCurvePlot", L"Summe", 4.9f, 4.7f, 4.6f, 4.6f);
        text = Machen<CGTextBox>(L"CGTextBox", L"Text", 9.6f, 0.5f, 0.3f, 0.3f);
        blatt = std::make_unique<CWizardStatistikPS>(L"Statistik");
        blatt->SetWizardMode();
        blatt->daten.SeeSetzen(&see);
    }
    // The order matters: the modules hold the sheet's data boxes as registered users, so the boxes
    // let go of them first, then the sheet goes, then the layout with its modules. The hook is put
    // back last, so a message shown while closing is still collected and does not open a real box.
    ~Aufbau() {
        if (blatt)
            for (int b = 0; b < Daten::BoxAnzahl; ++b)
                blatt->daten.DatenBox(Daten::Box(b)).GraphZuordnungenLoesen();
        blatt.reset();
        if (layout)
            layout->PreDestroy();
        layout.reset();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // The installed hook captures this object's address; a copy would leave it writing into the
    // original's boxen.
    Aufbau(const Aufbau&) = delete;
    Aufbau& operator=(const Aufbau&) = delete;

    // The module's resource handle is switched to the UI library while the sheet is created, so
    // that its dialog templates are found there, and put back directly afterwards. The layout root
    // is handed over once the sheet exists, and pending messages are worked off before a test
    // touches the controls.
    void Oeffnen() {
        HINSTANCE const vorher = AfxGetResourceHandle();
        AfxSetResourceHandle(PellionUiDLL.hResource);
        blatt->Create(AfxGetMainWnd());
        AfxSetResourceHandle(vorher);
        blatt->daten.LayoutWurzelSetzen(layout.get());
        platform::ui::PumpPending();
    }

    // Creates a module by its class name and casts it to the expected type. An unknown class or a
    // wrong type is recorded as a failure and gives null, so positioning is skipped; the
    // constructor stores that null and goes on. Position and size are in centimetres from the
    // page's corner.
    template <class T>
    T* Machen(wchar_t const* klasse, wchar_t const* name, float x, float y, float breite, float hoehe) {
        auto* modul = dynamic_cast<T*>(layout->CreateSubModule(klasse, name, name, 12));
        EXPECT_NE(modul, nullptr) << Utf8(name);
        if (modul != nullptr) {
            modul->SetPos(x, y);
            modul->SetSize(breite, hoehe);
        }
        return modul;
    }
    // An assignment has two halves: the entry in the box, keyed by the module's position code in
    // the layout, and the box's registration as a user of the module. Both are made here by hand,
    // in place of the user's choice on the sheet, and GraphZuordnungenLoesen undoes them.
    void Zuordnen(Daten::Box art, CGraphMod* modul) {
        CDatenBox& box = blatt->daten.DatenBox(art);
        box.graphZuordnungen.SetAt(layout->SubModules().ModulePositionCode(modul), modul);
        modul->RegisterGraphModUser(&box);
    }
    void AlleZuordnen() {
        // The cumulative curves take the plot's own scaling: switched on as a user would.
        summePlot->SetAutoscale(1, 1, 1);
        Zuordnen(Daten::BoxZeitreihe, zeitPlot);
        Zuordnen(Daten::BoxVerteilung, histoPlot);
        Zuordnen(Daten::BoxSummenverteilung, summePlot);
    }
    // Lets a test change the assignments midway: the boxes are emptied first, so that entries of
    // an earlier case do not remain beside the new ones.
    void ZuordnungenLoesen() {
        for (int b = 0; b < Daten::BoxAnzahl; ++b)
            blatt->daten.DatenBox(Daten::Box(b)).GraphZuordnungenLoesen();
    }

    Seite& Page() { return blatt->darstellungSeite; }
    Daten& D() { return blatt->daten; }
    // The page made active coming from the pre-evaluation page.
    void Zeigen() {
        // Going through the pre-evaluation page makes each call a real activation, even if the
        // presentation page is already showing. It also means that leaving the page takes its
        // typed fields first, so a test must have put invalid input right before it calls this
        // again.
        blatt->SetActivePage(&blatt->werteSeite);
        blatt->SetActivePage(&Page());
        platform::ui::PumpPending();
    }
    bool Klicken(int id) { return facettatest::ClickControl(Page(), id); }
    bool BlattKlicken(int id) { return facettatest::ClickControl(*blatt, id); }
    // Only the text of the control changes here. The page takes the value over when a button is
    // clicked or the page is left, and the tests on refused input rely on that.
    void Tippen(int id, const wchar_t* text) { Page().GetDlgItem(id)->SetWindowText(text); }
    CString Text(int id) { return facettatest::ControlText(Page(), id); }
    // A picker without a valid time counts as a failure, and the time returned then should not be
    // relied on. Date and clock time sit in two pickers, but each returns a full CTime.
    CTime Picker(int id) {
        CTime zeit;
        EXPECT_EQ(static_cast<CDateTimeCtrl*>(Page().GetDlgItem(id))->GetTime(zeit), DWORD(GDT_VALID)) << id;
        return zeit;
    }
    // The assertion leaves only this helper when it fails; the calling test continues with the
    // picker's old time.
    void PickerSetzen(int id, const CTime& zeit) {
        ASSERT_TRUE(static_cast<CDateTimeCtrl*>(Page().GetDlgItem(id))->SetTime(zeit)) << id;
    }
    // The tests compare these pointers with the characteristic's own curves, in order, so both a
    // second copy of a curve and a changed drawing order are noticed.
    static std::vector<CSignal*> Kurven(CGSigCurvePlot* plot) { return plot->GetMergedCurveList(); }

    // The folder and the two seas are declared ahead of the layout and the sheet and are therefore
    // destroyed after them, since both of those work on the seas.
    seatest::TempFolder ordner;
    CResourceSea seitenSea;
    CResourceSea see;
    std::unique_ptr<CLayoutViewContainer> layout;
    std::unique_ptr<CWizardStatistikPS> blatt;
    CGSigCurvePlot* zeitPlot = nullptr;
    CGSigCurvePlot* histoPlot = nullptr;
    CGSigCurvePlot* summePlot = nullptr;
    CGTextBox* text = nullptr;
    // One entry for each message box shown, in order. Tests clear it before a step whose messages
    // they count.
    std::vector<std::string> boxen;

private:
    platform::MessageBoxHook m_vorher;
};

// ---- Over a characteristic made by hand ----

// Five values 0, 2.5, 5, 7.5, 10 (limits 12) at 08:00, 09:10, 10:20, 11:30 and 12:40 of 2 March
// 2026, as a run leaves them: the common time axis, range [0, 12] and bounds [0, 10].
class StatistikDarstellungVonHand : public ::testing::Test {
protected:
    // The characteristic is filled directly, without a database or an evaluation run, and the
    // sheet is opened last so that the page meets finished data on its first activation.
    void SetUp() override {
        a = std::make_unique<Aufbau>();
        Daten& d = a->D();
        CStatistikKennwert c(CQuinterMFC(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L""));
        c.name = L"Hand";
        c.KurvenAnlegen();
        c.SetWerteFarbe(2);
        c.SetGrenzenFarbe(3);
        // The time curves are restarted over the whole span from 08:00 to 12:40 before the pairs
        // are added; the index curves get their length of five first and are then filled by
        // position.
        c.werteZeit->Neustart(Zeit(0), Zeit(4));
        c.grenzenZeit->Neustart(Zeit(0), Zeit(4));
        c.werteIndex->Resize(5);
        c.grenzenIndex->Resize(5);
        for (int i = 0; i < 5; ++i) {
            // The values rise by 2.5 from 0 to 10 and the limit stays at 12, so the data range [0,
            // 12] and the bounds [0, 10] differ and a test can tell which of the two a button
            // used.
            c.werteZeit->NeuesPaar(Zeit(i), 2.5f * float(i));
            c.grenzenZeit->NeuesPaar(Zeit(i), 12.0f);
            c.werteIndex->SetAt(unsigned(i), 2.5f * float(i));
            c.grenzenIndex->SetAt(unsigned(i), 12.0f);
        }
        // Five values lie on x from 0 to 5, so point i sits at x = i and the last one at 4, not at
        // 5. The label tests use this.
        c.werteIndex->SetXMinMax(0.0f, 5.0f);
        c.grenzenIndex->SetXMinMax(0.0f, 5.0f);
        c.gueltig = true;
        d.kennwerte.push_back(c);
        d.zeitachse = *d.kennwerte.front().werteZeit;
        // The span in seconds: 4 hours 40 minutes, which is 16800. The time axis later shows it as
        // x from 0 to 1.
        d.zeitspanne = double(Zeit(4).GetTime() - Zeit(0).GetTime());
        // Elements 1 and 3 hold the lower and the upper end of the data range, which the page
        // shows as "0  ...  12".
        d.datenBereich[1] = 0;
        d.datenBereich[3] = 12;
        d.untereGrenze = 0;
        d.obereGrenze = 10;
        d.verteilungStart = 0;
        d.verteilungEnde = 10;
        // Marks the data as new: on activation the page sets its pickers to the whole axis,
        // divides the interval into classes and then clears the flag.
        d.neueDaten = true;
        a->Oeffnen();
    }
    void TearDown() override { a.reset(); }
    // Point i is at 8 + i hours and 10 * i minutes, so neighbours are 70 minutes apart: Zeit(2) is
    // 10:20 and Zeit(4) is 12:40. Minutes stay valid up to i = 5.
    static CTime Zeit(int i) { return CTime(2026, 3, 2, 8 + i, 10 * i, 0); }
    CStatistikKennwert& Hand() { return a->D().kennwerte.front(); }

    std::unique_ptr<Aufbau> a;
};

TEST_F(StatistikDarstellungVonHand, TheTemplateHasItsIconsAndTooltipsAndActivationFillsTheTexts) {
    a->AlleZuordnen();
    a->Zeigen();
    Seite& s = a->Page();
    ASSERT_EQ(a->blatt->GetActivePage(), &s);
    CString titel;
    s.GetWindowText(titel);
    struct Tip {
        int id;
        unsigned text;
    } const tipps[] = {{Seite::IdZeitreiheZeigen, 62}, {Seite::IdVerteilungZeigen, 62}, {Seite::IdZeitreiheAuto, 215},
                       {Seite::IdVerteilungAuto, 215}, {Seite::IdKlassenZahl, 221},     {Seite::IdDurchN, 221},
                       {Seite::IdMinMax, 223},         {Seite::IdOptimal, 224}};
    for (const Tip& t : tipps) {
        CString tip;
        // The tip is fetched by its control and compared with the string resource. The check that
        // it is not empty is needed as well, because two missing texts would also be equal.
        s.tips.GetText(tip, s.GetDlgItem(t.id));
        EXPECT_EQ(Utf8(tip), Utf8(PellionLoadString(t.text))) << t.id;
        EXPECT_FALSE(tip.IsEmpty()) << t.id;
    }
    EXPECT_EQ(Utf8(PellionLoadString(215)), "Display data with auto-scale");
    for (int id :
         {Seite::IdZeitreiheZeigen, Seite::IdVerteilungZeigen, Seite::IdZeitreiheAuto, Seite::IdVerteilungAuto})
        EXPECT_NE(static_cast<CButton*>(s.GetDlgItem(id))->GetIcon(), nullptr) << id;
    // Drawing and auto-scaled drawing must be told apart by their icons; it would not be enough
    // for each button to have some icon.
    EXPECT_NE(static_cast<CButton*>(s.GetDlgItem(Seite::IdZeitreiheZeigen))->GetIcon(),
              static_cast<CButton*>(s.GetDlgItem(Seite::IdZeitreiheAuto))->GetIcon());
    EXPECT_EQ(Utf8(facettatest::ControlText(s, Seite::IdUeberFolge)), "Sequence");
    EXPECT_EQ(Utf8(facettatest::ControlText(s, Seite::IdAusserhalbWeglassen)), "Ignore values outside interval");
    EXPECT_EQ(Utf8(facettatest::ControlText(s, Seite::IdTagesende)), "<- 23:59");

    // The texts: the axis's ends and points; the data range, the bounds and the unit.
    EXPECT_EQ(Utf8(a->Text(Seite::IdZeitBereich)), "2026-03-02 08:00  ...  2026-03-02 12:40  [5]");
    EXPECT_EQ(Utf8(a->Text(Seite::IdWerteBereich)), "0  ...  12  (0 ... 10) -");
    // The new data set the pickers to the axis and divided the interval into the page's 10.
    EXPECT_FALSE(a->D().neueDaten);
    EXPECT_EQ(a->Picker(Seite::IdStartDatum).GetTime(), Zeit(0).GetTime());
    EXPECT_EQ(a->Picker(Seite::IdStartZeit).GetTime(), Zeit(0).GetTime());
    EXPECT_EQ(a->Picker(Seite::IdEndDatum).GetTime(), Zeit(4).GetTime());
    EXPECT_EQ(a->Picker(Seite::IdEndZeit).GetTime(), Zeit(4).GetTime());
    // The interval [0, 10] in the page's 10 classes gives a width of 10 / 10 = 1, and the
    // histogram is already built at this point, before any drawing button was used.
    EXPECT_FLOAT_EQ(a->D().klassenBreite, 1.0f);
    EXPECT_EQ(Utf8(a->Text(Seite::IdKlassenBreite)), "1");
    EXPECT_EQ(Utf8(a->Text(Seite::IdKlassenZahl)), "10");
    EXPECT_EQ(Utf8(a->Text(Seite::IdAuswertungVon)), "0");
    EXPECT_EQ(Utf8(a->Text(Seite::IdAuswertungBis)), "10");
    EXPECT_EQ(Hand().werteHistogramm->DLen(), 10u);
    // The streamed part runs only if the check fails, so front() is not called on an empty list.
    // The same pattern returns in the later tests.
    EXPECT_TRUE(a->boxen.empty()) << a->boxen.front();
    const std::filesystem::path bild = a->ordner.Path() / "statistik-darstellung-seite.png";
    ASSERT_TRUE(platform::ui::RenderToPng(*a->blatt, bild.wstring().c_str()));
    std::ifstream png(bild, std::ios::binary);
    // A PNG begins with one non-text byte followed by the letters PNG. The zeroed buffer makes an
    // empty or short file fail the comparison instead of leaving it to chance.
    char kopf[8] = {};
    png.read(kopf, 8);
    EXPECT_EQ(std::string(kopf + 1, 3), "PNG");
}

TEST_F(StatistikDarstellungVonHand, TheDrawingButtonsFollowTheSwitchesAndTheAssignments) {
    // Each row gives the stored switches and the assigned modules, then the expected state of the
    // buttons. The rule behind the rows: the time series buttons need the series switch and a plot
    // in its box; the histogram buttons and the cumulative switch both need the distribution
    // switch, and each needs a plot in its own box.
    struct Fall {
        int zeitreihe;
        bool zeitModul;
        int verteilung;
        bool histoModul, summeModul;
        bool zeit, histo, summe;
    } const faelle[] = {
        {1, true, 1, true, true, true, true, true},     {0, true, 1, true, true, false, true, true},
        {1, false, 1, true, false, false, true, false}, {1, true, 0, true, true, true, false, false},
        {1, true, 1, false, true, true, false, true},   {0, false, 1, false, false, false, false, false},
        {1, true, 1, false, false, true, false, false},
    };
    for (const Fall& f : faelle) {
        // The row's number comes from its address in the table, which works because the loop
        // variable is a reference and not a copy.
        SCOPED_TRACE(std::to_string(&f - faelle));
        a->ZuordnungenLoesen();
        if (f.zeitModul)
            a->Zuordnen(Daten::BoxZeitreihe, a->zeitPlot);
        if (f.histoModul)
            a->Zuordnen(Daten::BoxVerteilung, a->histoPlot);
        if (f.summeModul)
            a->Zuordnen(Daten::BoxSummenverteilung, a->summePlot);
        a->D().optionen.zeitreihe = f.zeitreihe;
        a->D().optionen.verteilung = f.verteilung;
        // The switches were changed behind the page's back, so it has to be activated again to
        // work out the enabled state.
        a->Zeigen();
        Seite& s = a->Page();
        EXPECT_EQ(facettatest::ControlEnabled(s, Seite::IdZeitreiheZeigen), f.zeit);
        EXPECT_EQ(facettatest::ControlEnabled(s, Seite::IdZeitreiheAuto), f.zeit);
        EXPECT_EQ(facettatest::ControlEnabled(s, Seite::IdVerteilungZeigen), f.histo);
        EXPECT_EQ(facettatest::ControlEnabled(s, Seite::IdVerteilungAuto), f.histo);
        EXPECT_EQ(facettatest::ControlEnabled(s, Seite::IdSummenhaeufigkeit), f.summe);
        // The other controls stay usable.
        EXPECT_TRUE(facettatest::ControlEnabled(s, Seite::IdDurchN));
        EXPECT_TRUE(facettatest::ControlEnabled(s, Seite::IdGrenzenVerteilung));
    }
}

TEST_F(StatistikDarstellungVonHand, TheSeriesOverTimeIndexAndSequenceWithTheirLabels) {
    a->AlleZuordnen();
    // A text box is added to the series box on purpose: drawing must drop a module that cannot
    // show curves, both from the box's list and from the module's users, and keep the plot.
    a->Zuordnen(Daten::BoxZeitreihe, a->text);
    a->Zeigen();
    const CString fuenf[] = {L"03-02\n08:00", L"03-02\n09:10", L"03-02\n10:20", L"03-02\n11:30", L"03-02\n12:40"};

    // Sequence: a label at each of the five points and nowhere else.
    ASSERT_TRUE(a->Klicken(Seite::IdUeberFolge));
    ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheZeigen));
    EXPECT_TRUE(a->boxen.empty()) << a->boxen.front();
    EXPECT_EQ(a->D().optionen.zeitachse, Seite::UeberFolge);
    EXPECT_TRUE(a->D().neueDaten) << "drawn: the flag is set";
    CStatistikKennwert& c = Hand();
    // Values come before limits, and both are the characteristic's index curves. The sequence and
    // the index view share them and differ in the labels.
    EXPECT_EQ(Aufbau::Kurven(a->zeitPlot), (std::vector<CSignal*>{c.werteIndex.get(), c.grenzenIndex.get()}));
    // The text box is no plot: its assignment went.
    CDatenBox& zeitBox = a->D().DatenBox(Daten::BoxZeitreihe);
    EXPECT_EQ(zeitBox.graphZuordnungen.GetCount(), 1);
    for (CGraphModUser* nutzer : a->text->Users())
        EXPECT_NE(nutzer, &zeitBox);
    const std::string bild = orbelleuitest::RenderPage(*a->layout, 1000, 1000, a->ordner.Path(), "folge.png");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Utf8(a->zeitPlot->TheXLabelStr(i)), Utf8(fuenf[i])) << i;
    // Positions between two points and beyond both ends must give no label. 5.0 is the tempting
    // one: it is the end of the curve's x range, but there is no sixth point.
    for (double x : {-1.0, 0.5, 2.5, 5.0, 6.0})
        EXPECT_TRUE(a->zeitPlot->TheXLabelStr(x).IsEmpty()) << x;
    double x1, x2, xs, y1, y2, ys;
    a->zeitPlot->GetXYScaling(x1, x2, xs, y1, y2, ys);
    EXPECT_LE(x1, 0.0);
    EXPECT_GE(x2, 4.0);
    float breite = 0;
    // The page is 10 cm wide and rendered 1000 pixels wide, so 1 cm is 100 pixels. The time plot
    // at 0.5, 0.3 with a size of 9 x 4 cm gives the rectangle 50, 30 to 950, 430.
    EXPECT_GT(orbelleuitest::CountColour(bild, RECT{50, 30, 950, 430},
                                         a->zeitPlot->GetCurveColor(c.werteIndex.get(), breite)),
              20);

    // Index: numbers, the same curves (their source reset, not a second one).
    ASSERT_TRUE(a->Klicken(Seite::IdUeberIndex));
    ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheZeigen));
    EXPECT_EQ(Aufbau::Kurven(a->zeitPlot), (std::vector<CSignal*>{c.werteIndex.get(), c.grenzenIndex.get()}));
    orbelleuitest::RenderPage(*a->layout, 1000, 1000, a->ordner.Path(), "index.png");
    // A time label has a line break between date and clock time. A label without one shows that
    // the sequence labels were taken off again and plain numbers are back.
    const CString zahl = a->zeitPlot->TheXLabelStr(2);
    EXPECT_FALSE(zahl.IsEmpty());
    EXPECT_EQ(zahl.Find(L'\n'), -1) << Utf8(zahl);

    // Time: x over the display interval, the whole axis here; labels are times.
    ASSERT_TRUE(a->Klicken(Seite::IdUeberZeit));
    ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheAuto));
    EXPECT_EQ(Aufbau::Kurven(a->zeitPlot), (std::vector<CSignal*>{c.werteZeit.get(), c.grenzenZeit.get()}));
    a->zeitPlot->GetXYScaling(x1, x2, xs, y1, y2, ys);
    EXPECT_DOUBLE_EQ(x1, 0.0);
    EXPECT_DOUBLE_EQ(x2, 1.0);
    // Auto-scaled: y covers the data range [0, 12].
    EXPECT_LE(y1, 0.0);
    EXPECT_GE(y2, 12.0);
    // Keeps the scaling from being merely large enough: an upper end of 20 or more for data that
    // reach 12 would also cover the range, but would squash the curves.
    EXPECT_LT(y2, 20.0);
    orbelleuitest::RenderPage(*a->layout, 1000, 1000, a->ordner.Path(), "zeit.png");
    EXPECT_EQ(Utf8(a->zeitPlot->TheXLabelStr(0.0)), Utf8(fuenf[0]));
    EXPECT_EQ(Utf8(a->zeitPlot->TheXLabelStr(1.0)), Utf8(fuenf[4]));
    // Half the span: 10:20.
    EXPECT_EQ(Utf8(a->zeitPlot->TheXLabelStr(0.5)), Utf8(fuenf[2]));
    EXPECT_TRUE(a->boxen.empty()) << a->boxen.front();

    // A display interval from 09:10 on: x starts at its place on the axis.
    a->PickerSetzen(Seite::IdStartZeit, Zeit(1));
    // The plain drawing button respects the pickers, whereas the auto-scaled one goes back to the
    // whole axis; an interval typed by the user can therefore only be tested with this one.
    ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheZeigen));
    a->zeitPlot->GetXYScaling(x1, x2, xs, y1, y2, ys);
    // 09:10 is 70 minutes after the start of a 280 minute axis, so x begins at 0.25.
    EXPECT_NEAR(x1, 70.0 / 280.0, 1e-6);
    EXPECT_DOUBLE_EQ(x2, 1.0);
    // Index: the last point at or before the start (1) and the first at or after the end (4).
    ASSERT_TRUE(a->Klicken(Seite::IdUeberIndex));
    // 09:30 lies between points 1 (09:10) and 2 (10:20), so the view opens at 1; 11:00 lies
    // between points 2 and 3 (11:30), so it closes at 3. The interval is widened to whole points
    // and does not cut the curve between them.
    a->PickerSetzen(Seite::IdStartZeit, CTime(2026, 3, 2, 9, 30, 0));
    a->PickerSetzen(Seite::IdEndZeit, CTime(2026, 3, 2, 11, 0, 0));
    ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheZeigen));
    a->zeitPlot->GetXYScaling(x1, x2, xs, y1, y2, ys);
    EXPECT_LE(x1, 1.0);
    EXPECT_GT(x1, 0.0 - xs);
    EXPECT_GE(x2, 3.0);
    // The plot may round its axis end outward, but by less than one scale step xs.
    EXPECT_LT(x2, 3.0 + xs);

    // Coming back after drawing: the pickers show the whole axis again.
    a->Zeigen();
    // Drawing had set the new data flag, so this activation treats the data as new and discards
    // the narrowed interval.
    EXPECT_EQ(a->Picker(Seite::IdStartZeit).GetTime(), Zeit(0).GetTime());
    EXPECT_EQ(a->Picker(Seite::IdEndZeit).GetTime(), Zeit(4).GetTime());
}

TEST_F(StatistikDarstellungVonHand, AnEmptyDisplayIntervalIsReportedAndNothingIsDrawn) {
    a->AlleZuordnen();
    a->Zeigen();
    // The start stays at 08:00. The first end equals it and the second lies an hour before it;
    // both are refused, so the end has to be later than the start. Date and clock pickers are both
    // set because the page combines them.
    for (CTime ende : {Zeit(0), CTime(2026, 3, 2, 7, 0, 0)}) {
        a->boxen.clear();
        a->PickerSetzen(Seite::IdEndDatum, ende);
        a->PickerSetzen(Seite::IdEndZeit, ende);
        ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheZeigen));
        ASSERT_EQ(a->boxen.size(), 1u);
        EXPECT_EQ(a->boxen.front(), "The time span is not valid.\nPlease change your settings.");
        EXPECT_TRUE(Aufbau::Kurven(a->zeitPlot).empty());
        // The flag was cleared by the activation, and drawing would set it. That it is still clear
        // shows that the refused click stopped before it counted as a drawing.
        EXPECT_FALSE(a->D().neueDaten) << "the flag stays clear";
    }
    // Auto-scaled takes the whole axis and draws.
    a->boxen.clear();
    // The pickers still hold the invalid interval here. Auto-scaling puts them back to the whole
    // axis before drawing, so no message appears and the end picker reads 12:40 again.
    ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheAuto));
    EXPECT_TRUE(a->boxen.empty()) << a->boxen.front();
    EXPECT_EQ(Aufbau::Kurven(a->zeitPlot).size(), 2u);
    EXPECT_EQ(a->Picker(Seite::IdEndZeit).GetTime(), Zeit(4).GetTime());
}

TEST_F(StatistikDarstellungVonHand, TheDayButtonsChangeOnlyTheClockTimes) {
    a->AlleZuordnen();
    a->Zeigen();
    ASSERT_TRUE(a->Klicken(Seite::IdTagesanfang));
    ASSERT_TRUE(a->Klicken(Seite::IdTagesende));
    const CTime startZeit = a->Picker(Seite::IdStartZeit), endZeit = a->Picker(Seite::IdEndZeit);
    // The day's end is 23:59:59, although the button's caption shows only hours and minutes; the
    // last minute of the day therefore belongs to the interval.
    EXPECT_EQ(Utf8(startZeit.Format(L"%H:%M:%S")), "00:00:00");
    EXPECT_EQ(Utf8(endZeit.Format(L"%H:%M:%S")), "23:59:59");
    // The date pickers keep even their own clock part, 08:00 and 12:40. That part has no effect on
    // the interval, which takes the day from one picker and the time from the other.
    EXPECT_EQ(a->Picker(Seite::IdStartDatum).GetTime(), Zeit(0).GetTime());
    EXPECT_EQ(a->Picker(Seite::IdEndDatum).GetTime(), Zeit(4).GetTime());
    // The display interval: the dates' days, the whole of them.
    ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheZeigen));
    EXPECT_EQ(a->Page().anzeigeStart.GetTime(), CTime(2026, 3, 2, 0, 0, 0).GetTime());
    EXPECT_EQ(a->Page().anzeigeEnde.GetTime(), CTime(2026, 3, 2, 23, 59, 59).GetTime());
}

TEST_F(StatistikDarstellungVonHand, TypedClassWidthsThatCannotClassAreRefusedAndNothingChanges) {
    a->AlleZuordnen();
    a->Zeigen();
    // The class count from the activation, 10 here, which each refused input below must leave as
    // it is.
    const unsigned klassen = Hand().werteHistogramm->DLen();
    // An empty message means that only the number of boxes is checked, not the wording. The width
    // 1e-9 is positive but would give 10 / 1e-9 = 10^10 classes, far above the limit of 100000;
    // 200000 classes exceed the same limit by way of the count field.
    struct Fall {
        int id;
        const wchar_t* text;
        std::string meldung;
    } const faelle[] = {
        {Seite::IdKlassenBreite, L"0",
         "The class width 0 cannot be used: it must be positive and give at most 100000 classes."},
        {Seite::IdKlassenBreite, L"-1",
         "The class width -1 cannot be used: it must be positive and give at most 100000 classes."},
        {Seite::IdKlassenBreite, L"1e-9",
         "The class width 1e-09 cannot be used: it must be positive and give at most 100000 classes."},
        {Seite::IdKlassenBreite, L"nan",
         "The class width nan cannot be used: it must be positive and give at most 100000 classes."},
        {Seite::IdAuswertungVon, L"nan",
         "The bound nan of the evaluation interval cannot be used: it must be a number."},
        {Seite::IdAuswertungBis, L"-inf", ""},
        {Seite::IdKlassenZahl, L"200000", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(Utf8(f.text));
        a->Zeigen();
        a->boxen.clear();
        a->Tippen(f.id, f.text);
        // Another field changed as well: it is not taken either.
        ASSERT_TRUE(a->Klicken(Seite::IdUeberFolge));
        // All four buttons must refuse, the time series button too, although it needs no class
        // width: the page takes its fields as a whole or not at all.
        for (int knopf :
             {Seite::IdVerteilungZeigen, Seite::IdVerteilungAuto, Seite::IdZeitreiheZeigen, Seite::IdDurch20}) {
            ASSERT_TRUE(a->Klicken(knopf)) << knopf;
            ASSERT_EQ(a->boxen.size(), 1u) << knopf;
            if (!f.meldung.empty()) {
                EXPECT_EQ(a->boxen.front(), f.meldung);
            }
            a->boxen.clear();
        }
        // Had the page stored the valid fields before reaching the bad one, the time axis option
        // would now be 2 from the sequence button. It is still 0, so checking comes before
        // storing.
        EXPECT_FLOAT_EQ(a->D().klassenBreite, 1.0f);
        EXPECT_EQ(a->D().optionen.zeitachse, 0);
        EXPECT_EQ(a->D().optionen.klassen, 10);
        EXPECT_FLOAT_EQ(a->D().intervallStart, 0.0f);
        EXPECT_FLOAT_EQ(a->D().intervallEnde, 10.0f);
        EXPECT_EQ(Hand().werteHistogramm->DLen(), klassen);
        EXPECT_TRUE(Aufbau::Kurven(a->histoPlot).empty());
        EXPECT_TRUE(Aufbau::Kurven(a->zeitPlot).empty());
        // Finish is refused: the wizard stays open and stores nothing.
        ASSERT_TRUE(a->BlattKlicken(kFertig));
        platform::ui::PumpPending();
        EXPECT_TRUE(a->blatt->Offen());
        EXPECT_FALSE(a->see.HasEntry(L"StatistikWizard-Verteilung"));
        EXPECT_EQ(a->boxen.size(), 1u);
        // Put right, the page goes on.
        a->Tippen(f.id, f.id == Seite::IdAuswertungBis ? L"10" : f.id == Seite::IdAuswertungVon ? L"0" : L"1");
        if (f.id == Seite::IdKlassenZahl)
            a->Tippen(f.id, L"10");
        a->boxen.clear();
        // Returns the axis choice to time, option 0, which the next pass expects to find unchanged
        // after its refusals.
        ASSERT_TRUE(a->Klicken(Seite::IdUeberZeit));
        ASSERT_TRUE(a->Klicken(Seite::IdVerteilungZeigen));
        EXPECT_TRUE(a->boxen.empty()) << a->boxen.front();
        EXPECT_EQ(Aufbau::Kurven(a->histoPlot).size(), 1u);
        // The histogram was just drawn, but the next pass expects empty plots after its refused
        // clicks, so the assignments are released and made anew.
        a->ZuordnungenLoesen();
        a->AlleZuordnen();
    }
    // A positive width that is small but usable: 20 000 classes.
    a->Zeigen();
    // 10 / 0.0005 = 20000 classes, well below the limit of 100000, so a small width is not refused
    // merely for being small.
    a->Tippen(Seite::IdKlassenBreite, L"0.0005");
    ASSERT_TRUE(a->Klicken(Seite::IdVerteilungZeigen));
    EXPECT_TRUE(a->boxen.empty()) << a->boxen.front();
    EXPECT_EQ(Hand().werteHistogramm->DLen(), 20000u);
}

TEST_F(StatistikDarstellungVonHand, TheClassButtonsDivideTheInterval) {
    a->AlleZuordnen();
    a->Zeigen();
    CStatistikKennwert& c = Hand();
    // The interval is [0, 10], so the widths are 10 / 20 = 0.5, 10 / 100 = 0.1 and 10 / 500 =
    // 0.02. The count field and the stored option follow the button, and the histogram is rebuilt
    // at once.
    struct Fall {
        int knopf;
        float breite;
        int n;
        unsigned klassen;
    } const faelle[] = {
        {Seite::IdDurch20, 0.5f, 20, 20}, {Seite::IdDurch100, 0.1f, 100, 100}, {Seite::IdDurch500, 0.02f, 500, 500}};
    for (const Fall& f : faelle) {
        ASSERT_TRUE(a->Klicken(f.knopf));
        EXPECT_NEAR(a->D().klassenBreite, f.breite, 1e-6) << f.n;
        EXPECT_EQ(a->D().optionen.klassen, f.n);
        EXPECT_EQ(Utf8(a->Text(Seite::IdKlassenZahl)), std::to_string(f.n));
        EXPECT_EQ(c.werteHistogramm->DLen(), f.klassen);
    }
    // 1/n with n of 1 or 0 changes nothing; with 4 it divides.
    for (const wchar_t* n : {L"1", L"0"}) {
        a->Tippen(Seite::IdKlassenZahl, n);
        ASSERT_TRUE(a->Klicken(Seite::IdDurchN));
        EXPECT_NEAR(a->D().klassenBreite, 0.02f, 1e-6);
        EXPECT_EQ(Utf8(a->Text(Seite::IdKlassenZahl)), Utf8(n));
        EXPECT_EQ(c.werteHistogramm->DLen(), 500u);
    }
    a->Tippen(Seite::IdKlassenZahl, L"4");
    ASSERT_TRUE(a->Klicken(Seite::IdDurchN));
    // 10 / 4 would be 2.5, but the width becomes 3. Four classes then cover 12 units, more than
    // the bounds, so the interval is widened; the checks below ask only that it still contains [0,
    // 10].
    EXPECT_NEAR(a->D().klassenBreite, 3.0f, 1e-6);
    EXPECT_EQ(c.werteHistogramm->DLen(), 4u);
    EXPECT_LE(a->D().intervallStart, 0.0f);
    EXPECT_GE(a->D().intervallEnde, 10.0f);
    // m/m: the data range [0, 12]; opt.: the bounds [0, 10]; both divided into n.
    a->Tippen(Seite::IdKlassenZahl, L"12");
    ASSERT_TRUE(a->Klicken(Seite::IdMinMax));
    EXPECT_FLOAT_EQ(a->D().intervallStart, 0.0f);
    EXPECT_FLOAT_EQ(a->D().intervallEnde, 12.0f);
    EXPECT_FLOAT_EQ(a->D().verteilungEnde, 12.0f);
    EXPECT_FLOAT_EQ(a->D().klassenBreite, 1.0f);
    EXPECT_EQ(Utf8(a->Text(Seite::IdAuswertungBis)), "12");
    a->Tippen(Seite::IdKlassenZahl, L"10");
    ASSERT_TRUE(a->Klicken(Seite::IdOptimal));
    EXPECT_FLOAT_EQ(a->D().intervallEnde, 10.0f);
    EXPECT_FLOAT_EQ(a->D().klassenBreite, 1.0f);

    // Typed bounds: the classes over them, n from the sheet's interval [0, 10].
    a->Tippen(Seite::IdAuswertungVon, L"2");
    a->Tippen(Seite::IdAuswertungBis, L"6");
    a->Tippen(Seite::IdKlassenBreite, L"0.5");
    ASSERT_TRUE(a->Klicken(Seite::IdVerteilungZeigen));
    EXPECT_EQ(c.werteHistogramm->DLen(), 8u);
    EXPECT_FLOAT_EQ(c.werteHistogramm->XMin(), 2.0f);
    EXPECT_FLOAT_EQ(c.werteHistogramm->XMax(), 6.0f);
    EXPECT_EQ(a->D().optionen.klassen, 20);
    EXPECT_EQ(Utf8(a->Text(Seite::IdKlassenZahl)), "20");
    EXPECT_TRUE(a->boxen.empty()) << a->boxen.front();
}

TEST_F(StatistikDarstellungVonHand, BackReturnsToThePreEvaluationPageAndFinishDrawsWhatIsNotCurrent) {
    a->AlleZuordnen();
    a->Zeigen();
    ASSERT_TRUE(a->BlattKlicken(kZurueck));
    EXPECT_EQ(a->blatt->GetActivePage(), &a->blatt->werteSeite);
    a->Zeigen();
    // The click switches the limits' histogram on. No drawing button is used before Finish, so the
    // curves found in the plots below were drawn by Finish itself.
    ASSERT_TRUE(a->Klicken(Seite::IdGrenzenVerteilung));
    ASSERT_TRUE(a->BlattKlicken(kFertig));
    platform::ui::PumpPending();
    // The sheet's window is closed, but the sheet object and its data still exist, so the curves
    // and the stored settings can be examined.
    EXPECT_FALSE(a->blatt->Offen());
    EXPECT_TRUE(a->boxen.empty()) << a->boxen.front();
    CStatistikKennwert& c = Hand();
    EXPECT_EQ(Aufbau::Kurven(a->zeitPlot), (std::vector<CSignal*>{c.werteZeit.get(), c.grenzenZeit.get()}));
    // The limit histogram first (its switch set), then the values' histogram.
    EXPECT_EQ(Aufbau::Kurven(a->histoPlot),
              (std::vector<CSignal*>{c.grenzenHistogramm.get(), c.werteHistogramm.get()}));
    EXPECT_EQ(Aufbau::Kurven(a->summePlot), (std::vector<CSignal*>{c.summenVerteilung.get()}));
    EXPECT_TRUE(a->see.HasEntry(L"StatistikWizard-Verteilung"));
}

TEST_F(StatistikDarstellungVonHand, FinishWithAnEmptyDisplayIntervalReportsItAndCloses) {
    a->AlleZuordnen();
    a->Zeigen();
    // With the start moved to the last point, start and end are equal and the interval is empty.
    a->PickerSetzen(Seite::IdStartDatum, Zeit(4));
    a->PickerSetzen(Seite::IdStartZeit, Zeit(4));
    ASSERT_TRUE(a->BlattKlicken(kFertig));
    platform::ui::PumpPending();
    ASSERT_EQ(a->boxen.size(), 1u);
    EXPECT_EQ(a->boxen.front(), "The time span is not valid.\nPlease change your settings.");
    // An empty display interval does not hold Finish up, unlike a class width that cannot be used:
    // it is reported once, the time series is left out, the histogram is still drawn and the
    // wizard closes.
    EXPECT_FALSE(a->blatt->Offen());
    EXPECT_TRUE(Aufbau::Kurven(a->zeitPlot).empty());
    EXPECT_EQ(Aufbau::Kurven(a->histoPlot).size(), 1u);
}

TEST_F(StatistikDarstellungVonHand, ThePagesStoredFieldsRoundTripThroughTheSettings) {
    // Only a cumulative module: its switch is usable, no histogram is drawn (n is not recounted).
    a->Zuordnen(Daten::BoxSummenverteilung, a->summePlot);
    a->Zeigen();
    ASSERT_TRUE(a->Klicken(Seite::IdUeberFolge));
    // 37 matches neither (7.25 - 1.5) / 0.25 = 23 nor 10 / 0.25 = 40 from the bounds and width
    // typed below, so a recount of the classes would be noticed.
    a->Tippen(Seite::IdKlassenZahl, L"37");
    // Each click turns a switch over from its initial state: the cumulative curve and the leaving
    // out of outside values go from 1 to 0, the limits' distribution from 0 to 1. All three thus
    // differ from the defaults when they are stored.
    ASSERT_TRUE(a->Klicken(Seite::IdSummenhaeufigkeit));
    ASSERT_TRUE(a->Klicken(Seite::IdGrenzenVerteilung));
    ASSERT_TRUE(a->Klicken(Seite::IdAusserhalbWeglassen));
    a->Tippen(Seite::IdAuswertungVon, L"1.5");
    a->Tippen(Seite::IdAuswertungBis, L"7.25");
    a->Tippen(Seite::IdKlassenBreite, L"0.25");
    // Leaving the page takes its fields; coming back (no new data) keeps them.
    ASSERT_TRUE(a->BlattKlicken(kZurueck));
    Daten& d = a->D();
    EXPECT_EQ(d.optionen.zeitachse, 2);
    EXPECT_EQ(d.optionen.klassen, 37);
    EXPECT_EQ(d.optionen.summenhaeufigkeit, 0);
    EXPECT_EQ(d.optionen.grenzenVerteilung, 1);
    EXPECT_EQ(d.optionen.ausserhalbWeglassen, 0);
    EXPECT_FLOAT_EQ(d.intervallStart, 1.5f);
    EXPECT_FLOAT_EQ(d.intervallEnde, 7.25f);
    EXPECT_FLOAT_EQ(d.klassenBreite, 0.25f);
    // The data are not new this time, so activation must show the stored fields and not divide the
    // interval again; otherwise 7.25 and 0.25 would be lost.
    a->Zeigen();
    EXPECT_EQ(Utf8(a->Text(Seite::IdAuswertungBis)), "7.25");
    EXPECT_EQ(Utf8(a->Text(Seite::IdKlassenBreite)), "0.25");
    EXPECT_EQ(Utf8(a->Text(Seite::IdKlassenZahl)), "37");
    // Finish stores them.
    ASSERT_TRUE(a->BlattKlicken(kFertig));
    platform::ui::PumpPending();
    EXPECT_FALSE(a->blatt->Offen());
    CString zeile;
    ASSERT_TRUE(a->see.HasEntry(L"StatistikWizard-Zeitreihe"));
    a->see.GetLine(L"StatistikWizard-Zeitreihe", zeile);
    EXPECT_EQ(Utf8(zeile), "2");
    a->see.GetLine(L"StatistikWizard-Verteilung", zeile);
    // The order in the line is class count, cumulative curve, limits' distribution, leaving out of
    // outside values. Existing settings are read by position, so a new field must not shift these
    // four.
    EXPECT_EQ(Utf8(zeile), "37 0 1 0");
    // A fresh data object reads the same sea, so the values must come from the stored lines and
    // not from the wizard's memory.
    Daten zurueck;
    zurueck.SeeSetzen(&a->see);
    zurueck.EinstellungenLookup(3);  // what exists
    EXPECT_EQ(zurueck.optionen.zeitachse, 2);
    EXPECT_EQ(zurueck.optionen.klassen, 37);
    EXPECT_EQ(zurueck.optionen.summenhaeufigkeit, 0);
    EXPECT_EQ(zurueck.optionen.grenzenVerteilung, 1);
    EXPECT_EQ(zurueck.optionen.ausserhalbWeglassen, 0);
}

// ---- Over the statistics tests' rows ----

class StatistikDarstellung : public holletest::SearchTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here; otherwise the test would go on without a usable database.
        if (HasFatalFailure())
            return;
        a = std::make_unique<Aufbau>();
        const std::string script = (a->ordner.Path() / "statistics.sql").string();
        const std::string backend = GetParam() == holletest::Backend::Sqlite ? "sqlite" : "postgres";
        std::string output;
        // The shell writes the script's standard output straight into the SQL file in the
        // temporary folder, so output holds nothing of the SQL itself.
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE)) +
                          " make " + backend + " > " + ShellQuoted(script),
                      output),
                  0)
            << output;
        RunScript(script);
        // The callback stands in for the user's search: it puts the idents 1 to 1000 into the
        // temporary table and returns their number.
        a->D().DatenbankAnbinden(m_settings, [](CTemporaryTable& tabelle) {
            for (long ident = 1; ident <= 1000; ++ident)
                tabelle.AddNewRow(ident);
            return 1000;
        });
        for (const std::string& line : Fixture("characteristics")) {
            // A line has nine fields: name, five parts of the identification, type filter, test
            // bench filter and the limit's colour. Lines with another number of fields or for
            // other characteristics are skipped, and the count of two after the loop catches a
            // script that no longer supplies both.
            const auto f = Split(line, '|');
            if (f.size() != 9 || (f[0] != "Pegel" && f[0] != "Pegel G-100"))
                continue;
            auto w = [](const std::string& s) { return platform::Utf8ToWide(s); };
            CStatistikKennwert c(
                CQuinterMFC(w(f[1]).c_str(), w(f[2]).c_str(), w(f[3]).c_str(), w(f[4]).c_str(), w(f[5]).c_str(), L""));
            c.name = w(f[0]).c_str();
            c.typFilter = w(f[6]).c_str();
            c.pruefstandFilter = w(f[7]).c_str();
            c.SetGrenzenFarbe(std::stoi(f[8]));
            // The size is read before the characteristic is added, so the first gets colour 4 and
            // the second 5. The picture test tells the two apart by colour and needs them to
            // differ.
            c.SetWerteFarbe(int(a->D().kennwerte.size()) + 4);
            a->D().kennwerte.push_back(c);
        }
        ASSERT_EQ(a->D().kennwerte.size(), 2u);
        a->Oeffnen();
    }
    void TearDown() override { a.reset(); }

    std::unique_ptr<Aufbau> a;
};

TEST_P(StatistikDarstellung, ThreePlotsShowTheSeriesTheHistogramsAndTheCumulativeCurvesNumpyGives) {
    Daten& d = a->D();
    d.Auswerten();
    ASSERT_TRUE(a->boxen.empty()) << a->boxen.front();
    a->AlleZuordnen();
    a->Zeigen();
    // Front and back rely on the script listing Pegel before Pegel G-100.
    CStatistikKennwert& pegel = d.kennwerte.front();
    CStatistikKennwert& g100 = d.kennwerte.back();

    // The texts against the script's statistics of the same rows.
    const auto stats = Fixture("stats Pegel 'Pegel G-100'");
    ASSERT_EQ(stats.size(), 3u);
    // The third line covers the whole run: its first field is the number of points, fields 2 and 3
    // are the bounds and 4 and 5 the data range. The first line supplies the start and end times.
    const auto lauf = Split(stats[2], '|');
    const auto erste = Split(stats[0], '|');
    // The script's times are cut to 16 characters, as in "2026-03-02 08:00", because the page
    // shows no seconds.
    EXPECT_EQ(Utf8(a->Text(Seite::IdZeitBereich)),
              erste[7].substr(0, 16) + "  ...  " + erste[8].substr(0, 16) + "  [" + lauf[0] + "]");
    double dmin = 0, dmax = 0, unten = 0, oben = 0;
    char einheit[8] = {};
    // The shown text is taken apart and not compared as a whole, because the page rounds its
    // numbers. All five parts must be read; the width 7 leaves room for the terminator in the
    // eight-byte buffer.
    ASSERT_EQ(std::sscanf(Utf8(a->Text(Seite::IdWerteBereich)).c_str(), "%lg  ...  %lg  (%lg ... %lg) %7s", &dmin,
                          &dmax, &unten, &oben, einheit),
              5)
        << Utf8(a->Text(Seite::IdWerteBereich));
    EXPECT_NEAR(dmin, std::stod(lauf[4]), 1e-3);
    EXPECT_NEAR(dmax, std::stod(lauf[5]), 1e-3);
    EXPECT_NEAR(unten, std::stod(lauf[2]), 1e-3);
    EXPECT_NEAR(oben, std::stod(lauf[3]), 1e-3);
    // The axis's unit as the series of the rows' "dB" shows it.
    EXPECT_EQ(Utf8(pegel.einheit), "dB");
    EXPECT_EQ(einheit, Utf8(d.zeitachse.YUnit().prefixunit(false)));

    // Time series over the sequence: every point of the axis labelled with its time.
    ASSERT_TRUE(a->Klicken(Seite::IdUeberFolge));
    ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheAuto));
    // Three curves, not four: Pegel G-100 adds its values but no limit curve. The same holds for
    // the time curves and the histograms below.
    EXPECT_EQ(Aufbau::Kurven(a->zeitPlot),
              (std::vector<CSignal*>{pegel.werteIndex.get(), pegel.grenzenIndex.get(), g100.werteIndex.get()}));
    const auto achse = Fixture("axis Pegel 'Pegel G-100'");
    ASSERT_EQ(achse.size(), d.zeitachse.NPaare());
    orbelleuitest::RenderPage(*a->layout, 1000, 1000, a->ordner.Path(), "statistik-folge.png");
    int geprueft = 0;
    // A sample of every seventh point. An axis line starts with eleven characters of date and
    // time, such as "03-02 08:00", and the seconds follow from position 12.
    for (size_t i = 0; i < achse.size(); i += 7) {
        // A time within a second of a full minute may show the next or the previous one.
        const int sekunde = std::stoi(achse[i].substr(12));
        if (sekunde < 2 || sekunde > 57)
            continue;
        CString label = a->zeitPlot->TheXLabelStr(double(i));
        label.Replace(L"\n", L" ");
        EXPECT_EQ(Utf8(label), achse[i].substr(0, 11)) << i;
        ++geprueft;
    }
    // Makes sure that the skipped times did not leave the loop with next to nothing to compare.
    EXPECT_GT(geprueft, 100);
    // Over time, with its first and last times as the x axis's ends.
    ASSERT_TRUE(a->Klicken(Seite::IdUeberZeit));
    ASSERT_TRUE(a->Klicken(Seite::IdZeitreiheAuto));
    EXPECT_EQ(Aufbau::Kurven(a->zeitPlot),
              (std::vector<CSignal*>{pegel.werteZeit.get(), pegel.grenzenZeit.get(), g100.werteZeit.get()}));

    // Histograms in 20 classes of the interval (widened by the division), limits shown too.
    ASSERT_TRUE(a->Klicken(Seite::IdDurch20));
    ASSERT_TRUE(a->Klicken(Seite::IdGrenzenVerteilung));
    ASSERT_TRUE(a->Klicken(Seite::IdVerteilungAuto));
    EXPECT_TRUE(a->boxen.empty()) << a->boxen.front();
    EXPECT_EQ(Aufbau::Kurven(a->histoPlot),
              (std::vector<CSignal*>{pegel.grenzenHistogramm.get(), pegel.werteHistogramm.get(),
                                     g100.werteHistogramm.get()}));
    EXPECT_EQ(Aufbau::Kurven(a->summePlot),
              (std::vector<CSignal*>{pegel.summenVerteilung.get(), g100.summenVerteilung.get()}));
    const unsigned n = pegel.werteHistogramm->DLen();
    EXPECT_EQ(n, 20u);
    double groesste = 0;
    for (CStatistikKennwert* c : {&pegel, &g100}) {
        SCOPED_TRACE(Utf8(c->name));
        // The script gets the interval and class count the page really uses after widening, so
        // both sides divide the values at the same edges. Its first line holds the percentages per
        // class, the second the cumulative ones.
        const auto numpy = Fixture("hist '" + Utf8(c->name) + "' " + Zahl(d.intervallStart) + " " +
                                   Zahl(d.intervallEnde) + " " + std::to_string(n) + " 1");
        ASSERT_EQ(numpy.size(), 3u);
        const auto prozent = Numbers(numpy[0]), summe = Numbers(numpy[1]);
        ASSERT_EQ(prozent.size(), n);
        ASSERT_EQ(c->summenVerteilung->DLen(), n);
        double abweichung = 0;
        for (unsigned k = 0; k < n; ++k) {
            // Deviations are added up over all classes. A value that lands on the other side of an
            // edge takes its share from one class and adds it to the next, so it counts twice here
            // but moves only one cumulative point once; hence 0.61 for the sum and 0.31 for each
            // point.
            abweichung += std::fabs((*c->werteHistogramm)[int(k)] - prozent[k]);
            EXPECT_NEAR((*c->summenVerteilung)[int(k)], summe[k], 0.31) << k;
            groesste = std::max(groesste, prozent[k]);
        }
        // A value right on a class edge may fall on its other side in single precision.
        EXPECT_LT(abweichung, 0.61);
    }
    // Auto-scaled: x covers the interval, y the largest class.
    double x1, x2, xs, y1, y2, ys;
    a->histoPlot->GetXYScaling(x1, x2, xs, y1, y2, ys);
    EXPECT_LE(x1, d.intervallStart);
    EXPECT_GE(x2, d.intervallEnde);
    EXPECT_LE(y1, 0.0);
    EXPECT_GE(y2, groesste - 0.31);
    // An upper limit as well, so that an axis far taller than the largest class does not pass as
    // auto-scaled.
    EXPECT_LT(y2, 2 * groesste + 1);

    // The picture: the curves drawn in each plot, in their colours.
    const std::string bild = orbelleuitest::RenderPage(*a->layout, 1000, 1000, a->ordner.Path(), "statistik-plots.png");
    float breite = 0;
    const COLORREF pegelFarbe = a->zeitPlot->GetCurveColor(pegel.werteZeit.get(), breite);
    const COLORREF g100Farbe = a->histoPlot->GetCurveColor(g100.werteHistogramm.get(), breite);
    // The pixel counts below prove something only if the two colours differ.
    ASSERT_NE(pegelFarbe, g100Farbe);
    EXPECT_GT(orbelleuitest::CountColour(bild, RECT{50, 30, 950, 430}, pegelFarbe), 100);
    // The rectangles are the plots' positions at 100 pixels per centimetre: the histogram plot at
    // 0.5, 4.7 with 4.2 x 4.6 cm gives 50, 470 to 470, 930. The colour read from the histogram is
    // also searched for in the cumulative plot, so both curves of a characteristic must be drawn
    // alike.
    EXPECT_GT(orbelleuitest::CountColour(bild, RECT{50, 470, 470, 930}, g100Farbe), 20);
    EXPECT_GT(orbelleuitest::CountColour(bild, RECT{490, 470, 950, 930}, g100Farbe), 20);
}

// Every test of the suite runs once per database, against the same script's expectations.
INSTANTIATE_TEST_SUITE_P(Backends, StatistikDarstellung,
                         ::testing::Values(holletest::Backend::Sqlite, holletest::Backend::Postgres),
                         [](const ::testing::TestParamInfo<holletest::Backend>& info) {
                             // The name becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores.
                             return info.param == holletest::Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace statistik_darstellung_tests
