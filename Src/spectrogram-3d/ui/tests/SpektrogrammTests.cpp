// The spectrogram module without windows: the layout of its extra elements, the colour-bar
// texts, the order and frequency lines' coordinates, the readout of the value under the mouse,
// the sections' callback, the mode the lines take from the data, and its settings.

#include "TrivoltTestSupport.h"

#include "spectrogram-3d/ui/GSpektrogramm.h"

#include "graphic-modules/GTextBox.h"
#include "graphic-modules/SettingsLookup.h"

#include "Bellcove/ResourceSea.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using trivolttest::Array;

// Each test gets an empty page with one spectrogram module named S; that name is also the prefix
// of its settings entries. The module has the section exporter's interface as well, and the tests
// use it for the value box and the section positions.
class Spektrogramm : public trivolttest::TrivoltPage {
protected:
    void SetUp() override {
        page = PageFromLines({});
        module = Make<CGSpektrogramm>(page, L"CGSpektrogramm", L"S");
        ASSERT_NE(module, nullptr);
    }
    // A text box as the module's value text box.
    CGTextBox* ValueBox() {
        // The box is bound through the section choice, as for a plain exporter. Loading the choice
        // first keeps its other fields unchanged.
        auto* box = Make<CGTextBox>(page, L"CGTextBox", L"V");
        CGArraySectionExporter::SectionChoice choice = module->LoadSectionChoice();
        choice.valueBox = box;
        module->ApplySectionChoice(choice);
        return box;
    }
    CLayoutViewContainer* page = nullptr;
    CGSpektrogramm* module = nullptr;
};

TEST_F(Spektrogramm, IsMadeByItsNameTransparentAndWithItsLinesPage) {
    EXPECT_EQ(module->ModuleName(), CString(L"CGSpektrogramm"));
    EXPECT_NE(module->Transparent(), 0);
    EXPECT_EQ(module->TransparentEnabled(), 0) << "the user may not make it opaque";
    EXPECT_EQ(module->LinesPage().Module(), module);
    EXPECT_NE(module->ScaleGrid(), nullptr);
}

TEST_F(Spektrogramm, TheExtraElementsAreLaidOutByTheirDistances) {
    // The sign of a distance selects the side and its size gives the gap. The three cases cover
    // both signs and 0 for each element, as 0 has to fall on a definite side.
    struct Case {
        float horizontal, vertical, bar;
    };
    CRect const r(100, 50, 1100, 850);  // 1000 wide: the bar 60, the section areas 70
    for (Case const c : {Case{0.3F, -0.3F, 0.3F}, Case{-0.3F, 0.3F, -0.3F}, Case{0.0F, 0.0F, 0.0F}}) {
        float h = c.horizontal, v = c.vertical, b = c.bar;
        // Abstaende takes its distances by reference and uses the last argument as direction, 1 to
        // set and 0 to read. That is why the constants of the case are copied into variables.
        module->Abstaende(h, v, b, 1);
        module->LayoutBerechnen(r);
        // P converts a distance to device units and keeps its sign, so the expectations below add
        // or subtract it without taking an absolute value.
        int const ph = module->P(c.horizontal), pv = module->P(c.vertical), pb = module->P(c.bar);
        EXPECT_EQ(module->MapRect(), r);
        CRect const bar = module->ColourBarRect();
        EXPECT_EQ(bar.top, r.top);
        EXPECT_EQ(bar.bottom, r.bottom);
        EXPECT_EQ(bar.Width(), 60);
        // With a negative distance pb is negative too, so r.left + pb lies to the left of the map
        // and leaves a gap of that size.
        if (c.bar < 0)
            EXPECT_EQ(bar.right, r.left + pb) << "left of the map";
        else
            EXPECT_EQ(bar.left, r.right + pb) << "right of the map, also at 0";
        EXPECT_EQ(module->LabelledBarRect(), bar);
        CRect const hs = module->HorizontalSectionRect();
        EXPECT_EQ(hs.left, r.left);
        EXPECT_EQ(hs.right, r.right);
        EXPECT_EQ(hs.Height(), 70);
        // Y grows downwards. Subtracting a positive ph moves the area up from the map's top edge,
        // and subtracting a negative one moves it down from the bottom edge.
        if (c.horizontal > 0)
            EXPECT_EQ(hs.bottom, r.top - ph) << "above";
        else
            EXPECT_EQ(hs.top, r.bottom - ph) << "below, also at 0";
        CRect const vs = module->VerticalSectionRect();
        EXPECT_EQ(vs.top, r.top);
        EXPECT_EQ(vs.Width(), 70);
        // Unlike the colour bar, which goes to the right at distance 0, the vertical section goes
        // to the left, so the comparison here is with greater than 0.
        if (c.vertical > 0)
            EXPECT_EQ(vs.left, r.right + pv) << "right";
        else
            EXPECT_EQ(vs.right, r.left + pv) << "left, also at 0";
    }
    float const h0 = module->P(0.3F);
    EXPECT_GT(h0, 0) << "distances are in the page's length unit";
}

TEST_F(Spektrogramm, ColourBarTextsAreRoundedHalfAwayFromZero) {
    // The value is multiplied by factor before it is rounded, and the prefix is put in front of
    // the unit: 0.5 with m and 1000 gives 500 mdB.
    struct Case {
        float value;
        int prefixIndex;
        wchar_t prefix;
        float factor;
        wchar_t const* text;
    };
    // Values below 100 keep two significant digits and larger ones their whole number: 3.14159
    // becomes 3.1, 0.123 becomes 0.12 and 123.4 becomes 123. 19.96 rounds up to 20 and must not
    // show as 20.0. -20.5 tells the rounding rules apart, as half to even would give -20 instead
    // of -21.
    for (Case const c : {Case{123.4F, 2, L' ', 1.0F, L"123 dB"}, Case{3.14159F, 2, L' ', 1.0F, L"3.1 dB"},
                         Case{0.123F, 2, L' ', 1.0F, L"0.12 dB"}, Case{0.5F, 1, L'm', 1e3F, L"500 mdB"},
                         Case{-60.0F, 2, L' ', 1.0F, L"-60 dB"}, Case{-3.14F, 2, L' ', 1.0F, L"-3.1 dB"},
                         Case{-0.123F, 2, L' ', 1.0F, L"-0.12 dB"}, Case{19.96F, 2, L' ', 1.0F, L"20 dB"},
                         Case{-20.5F, 2, L' ', 1.0F, L"-21 dB"}, Case{0.0F, 2, L' ', 1.0F, L"0 dB"}})
        EXPECT_EQ(CGSpektrogramm::LabelText(c.value, c.prefixIndex, c.prefix, c.factor, L"dB"), CString(c.text))
            << c.value;
}

TEST_F(Spektrogramm, LinesLieAtTheirOrderOrFrequencyOnEveryRow) {
    // Order 2 at 3000 per minute on a frequency axis; a fixed 100 on an order axis.
    EXPECT_FLOAT_EQ(CGSpektrogramm::LineCoordinate(2.0F, true, 3000.0F, false, 0.0F), 100.0F);
    // A fixed frequency on a frequency axis needs no conversion, so the speed has no influence.
    EXPECT_FLOAT_EQ(CGSpektrogramm::LineCoordinate(100.0F, false, 3000.0F, false, 0.0F), 100.0F);
    // An order is the frequency divided by the turns per second: 100 * 60 / 3000 = 2. The other
    // way round, order 2 lies at 2 * 3000 / 60 = 100 Hz.
    EXPECT_FLOAT_EQ(CGSpektrogramm::LineCoordinate(100.0F, false, 3000.0F, true, 64.0F), 2.0F);
    // At speed 0 the division is impossible and the last argument, here 64, is returned instead.
    // An order on an order axis does not depend on the speed, so the next line gets its 4 even at
    // a standstill.
    EXPECT_FLOAT_EQ(CGSpektrogramm::LineCoordinate(100.0F, false, 0.0F, true, 64.0F), 64.0F) << "speed 0";
    EXPECT_FLOAT_EQ(CGSpektrogramm::LineCoordinate(4.0F, true, 0.0F, true, 64.0F), 4.0F);
    // The run-up 600 .. 6000 per minute against numpy.
    std::string out;
    // The script prints five lines of ten numbers, first the orders 2, 4 and 8, then the
    // frequencies 100 and 400. The checks below read them as one stream and must run in this same
    // order.
    ASSERT_EQ(platform::testing::RunPythonScript(
                  "import numpy as np\n"
                  "p = np.linspace(600, 6000, 10, dtype=np.float32)\n"
                  "for o in (2, 4, 8): print(' '.join('%.6g' % v for v in np.float32(o) * p / np.float32(60)))\n"
                  "for f in (100, 400): print(' '.join('%.6g' % v for v in np.float32(f) * np.float32(60) / p))\n",
                  {}, out),
              0);
    std::istringstream lines(out);
    // Each call takes the next ten numbers from the stream. The speeds 600 + 600 * i are the same
    // ten that linspace yields in the script.
    auto check = [&](float value, bool order, bool yNotHz) {
        for (int i = 0; i < 10; ++i) {
            float const p = 600.0F + 600.0F * static_cast<float>(i);
            // If the output runs short, expected stays 0 and so does the tolerance, and the
            // comparison fails instead of passing unnoticed.
            float expected = 0.0F;
            lines >> expected;
            // The numbers come as text with six significant digits, which alone can shift them by
            // 5e-6 of their value; the relative tolerance of 1e-5 leaves room for that.
            EXPECT_NEAR(CGSpektrogramm::LineCoordinate(value, order, p, yNotHz, 0.0F), expected,
                        std::fabs(expected) * 1e-5F)
                << value << " at " << p;
        }
    };
    for (float order : {2.0F, 4.0F, 8.0F})
        check(order, true, false);
    for (float frequency : {100.0F, 400.0F})
        check(frequency, false, true);
}

TEST_F(Spektrogramm, TheLinesModeFollowsTheAbscissaUnit) {
    auto hz = Array({64, 64, 64}, 0.0F, 1000.0F, L"1/min");
    module->PlotSigCurveArray(hz.get(), nullptr);
    EXPECT_FALSE(module->YUnitNotHz()) << "values in Pa over Hz: a frequency spectrogram";
    EXPECT_EQ(module->LinesPage().QuantityShown(), 0);
    auto orders = Array({64, 64, 64}, 0.0F, 16.0F, L"1/min");
    // The unit has to be on the curves before they are plotted, because the mode is taken from the
    // data passed to PlotSigCurveArray.
    for (unsigned i = 0; i < orders->ALen(); ++i)
        (*orders)[i]->SetXUnit(CString(L"Ord"));
    module->PlotSigCurveArray(orders.get(), nullptr);
    EXPECT_TRUE(module->YUnitNotHz());
    EXPECT_EQ(module->LinesPage().QuantityShown(), 1);
}

TEST_F(Spektrogramm, TheReadoutFollowsTheStepOfTheRowsAbscissa) {
    CGTextBox* box = ValueBox();
    // Without a curve under the mouse the box shows a dash, whatever the three numbers are.
    module->NeuerDatenpunkt(1.0F, 2.0F, 3.0F, CSpectrogramWnd::kNoCurve);
    EXPECT_EQ(box->Text(), CString(L"\u2014"));
    struct Case {
        float x1;  // 100 points from 0
        wchar_t const* text;
    };
    module->OrientLiRe(0);
    // The step of the row decides the decimals of the second coordinate. 100 points up to 1000
    // give a step of 10 and no decimals, up to 60 a step of 0.6 and one decimal, up to 10 a step
    // of 0.1 and two. Shorter numbers are padded with blanks to keep the width.
    for (Case const c : {Case{1000.0F, L"(20.0,   457): -12.5"}, Case{60.0F, L"(20.0, 456.8): -12.5"},
                         Case{10.0F, L"(20.0, 456.78): -12.5"}}) {
        auto data = Array({100, 100}, 0.0F, c.x1);
        module->PlotSigCurveArray(data.get(), nullptr);
        module->OrientLiRe(0);
        ASSERT_EQ(module->Orientation(), 0);
        module->NeuerDatenpunkt(20.0F, 456.78F, -12.5F, 1);
        EXPECT_EQ(platform::ToUtf8(box->Text()), platform::ToUtf8(CString(c.text))) << c.x1;
        // The array ends with this pass of the loop, so the module is given no data before that
        // happens.
        module->PlotSigCurveArray(nullptr, nullptr);
    }
    // No data is plotted any more and row 7 does not exist, so there is no step to go by and the
    // coordinate is written without decimals.
    module->NeuerDatenpunkt(20.0F, 456.78F, -12.5F, 7);
    EXPECT_EQ(platform::ToUtf8(box->Text()), "(20.0,   457): -12.5") << "no such row";
    module->OrientLiRe(1);
    // In this orientation the first argument is the abscissa and the second the row's position.
    // The arguments are exchanged here, so the text must come out the same as before.
    module->NeuerDatenpunkt(456.78F, 20.0F, -12.5F, 7);
    EXPECT_EQ(platform::ToUtf8(box->Text()), "(20.0,   457): -12.5") << "lying rows exchange a and b";
}

// A user that answers the data-point question with its text, noting the records it was given.
class Answering : public CGraphModUser {
public:
    explicit Answering(wchar_t const* text) : m_text(text) {}
    long OnMessageFromGraphMod(unsigned long number, void* data, wchar_t const* text, CGraphMod*) override {
        // Other messages are answered with 0 and leave no trace in numbers and rows.
        if (CString(text) != L"SpektrogrammDatenpunktInfo")
            return 0;
        auto* info = static_cast<CGSpektrogramm::DatenpunktInfo*>(data);
        // The module joins the answers itself, so each user must find an empty string. A leftover
        // from the user before would appear twice in the text.
        EXPECT_TRUE(info->answer->IsEmpty()) << "emptied before each call";
        numbers.push_back(number);
        rows.push_back(info->row);
        *info->answer = m_text;
        return 1;
    }
    std::vector<unsigned long> numbers;
    std::vector<unsigned> rows;

private:
    CString m_text;
};

TEST_F(Spektrogramm, OnTestStepsTheUsersAnswersNameThePoint) {
    CGTextBox* box = ValueBox();
    // The unit "Mode" is a unit text of the project's own: the table learns it, as a host lets it.
    auto& units = CMeasuringUnit::UnitStrings::theStrings();
    bool const allowed = units.allowAddNewUnits(true);
    // The new unit has to be permitted while the array is being made, since Array sets it there;
    // afterwards the former permission is put back.
    auto data = Array({20, 20, 20}, 0.0F, 200.0F, L"Mode");
    units.allowAddNewUnits(allowed);
    (*data)[1]->SetExtName(CString(L"Step B"));
    module->PlotSigCurveArray(data.get(), nullptr);
    module->OrientLiRe(0);
    ASSERT_TRUE(module->ZIsTestStep());
    // The row's name replaces the first coordinate, so the 2.0 passed here is not shown. Row 1
    // carries the name Step B.
    module->NeuerDatenpunkt(2.0F, 55.5F, 7.25F, 1);
    EXPECT_EQ(platform::ToUtf8(box->Text()), "(Step B, 55.5):  7.25") << "no users";
    // The answers are joined in the order of registration with nothing added between them; the
    // separator is part of the second user's own text.
    Answering first(L"gear 3"), second(L" / 2nd run");
    module->RegisterGraphModUser(&first);
    module->RegisterGraphModUser(&second);
    module->NeuerDatenpunkt(2.0F, 55.5F, 7.25F, 1);
    EXPECT_EQ(platform::ToUtf8(box->Text()), "(Step B, gear 3 / 2nd run):  7.25");
    EXPECT_EQ(first.rows, std::vector<unsigned>{1});
    EXPECT_EQ(first.numbers, std::vector<unsigned long>{0});
    EXPECT_EQ(second.numbers, std::vector<unsigned long>{1});
    // The users are locals of this test, so they are taken off the module before they end.
    module->UnRegisterGraphModUser(&first);
    module->UnRegisterGraphModUser(&second);
}

TEST_F(Spektrogramm, AValueTextBoxThatLeftThePageIsForgotten) {
    CGTextBox* box = ValueBox();
    page->SubmodulLoeschen(box, true);
    // The next readout is where the module has to notice that its box is gone, even though there
    // is no curve to report. The local pointer box must not be used any more.
    module->NeuerDatenpunkt(1.0F, 2.0F, 3.0F, CSpectrogramWnd::kNoCurve);
    EXPECT_EQ(module->ValueTextBox(), nullptr);
}

TEST_F(Spektrogramm, MouseMovesInTheWindowGoToThePagesView) {
    EXPECT_EQ(module->Mausbewegung(4, 30, 40), 1) << "without a view";
    // The frames have to be permitted before ShowView, or the page would have no view to pass the
    // mouse on to.
    windows.opensFrames = true;
    page->ShowView();
    ASSERT_NE(page->View(), nullptr);
    // Opening the view may have written to the log, so it is emptied to leave just what the mouse
    // move adds.
    windows.frameLog.clear();
    CPoint screen(30, 40);
    // The view receives screen coordinates. When the module's window has no handle there is
    // nothing to convert and the point stays at 30, 40.
    if (module->Window()->GetSafeHwnd() != nullptr)
        module->Window()->ClientToScreen(&screen);
    EXPECT_EQ(module->Mausbewegung(4, 30, 40), 1);
    std::wstring const expected = L"mouse 4 " + std::to_wstring(screen.x) + L" " + std::to_wstring(screen.y) + L" L1";
    EXPECT_NE(std::find(windows.frameLog.begin(), windows.frameLog.end(), expected), windows.frameLog.end());
    page->CloseView();
}

TEST_F(Spektrogramm, HidingTheSectionsMovesBothBelowTheirRange) {
    auto data = Array({50, 50, 50, 50}, 0.0F, 500.0F);
    module->PlotSigCurveArray(data.get(), nullptr);
    module->OrientLiRe(0);
    // In orientation 0 the first number is the Z position and the second the X position; the last
    // argument 1 shows the sections.
    module->NeuerSchnitt(30.0F, 250.0F, 0, 1);
    EXPECT_FLOAT_EQ(module->XSectionPosition(), 250.0F);
    EXPECT_FLOAT_EQ(module->ZSectionPosition(), 30.0F);
    module->OrientLiRe(1);
    module->NeuerSchnitt(30.0F, 250.0F, 0, 1);
    EXPECT_FLOAT_EQ(module->XSectionPosition(), 30.0F) << "exchanged when lying";
    EXPECT_FLOAT_EQ(module->ZSectionPosition(), 250.0F);
    // The last argument 0 hides both sections, and the zeros in front are not taken as positions.
    // Z starts at 10, but X starts at 0, so a plain 0 would still lie inside the X range and keep
    // that section visible.
    module->NeuerSchnitt(0.0F, 0.0F, 0, 0);
    EXPECT_LT(module->XSectionPosition(), module->XMin());
    EXPECT_LT(module->ZSectionPosition(), module->ZMin());
    EXPECT_FALSE(module->Window()->TSectionShown());
    EXPECT_FALSE(module->Window()->XSectionShown());
}

TEST_F(Spektrogramm, SettingsAreWrittenReadAndRemoved) {
    // These are variables because the setters take references; the last argument 1 in the calls
    // below means set.
    int shown = 0, horizontal = 1, vertical = 1;
    float h = -0.5F, v = 0.7F, b = -0.2F, length = 0.25F, thickness = 0.08F;
    module->SkalaAnAus(shown, 1);
    module->SchnitteAnAus(horizontal, vertical, 1);
    module->Abstaende(h, v, b, 1);
    module->TickMarks(length, thickness, 1);
    module->SetDotSpacing(3);
    module->Window()->SetColourTables(2);
    module->LinesPage().LookupParams(L"X", lookup::remove, module->TheSea());
    module->Save();
    CResourceSea* sea = module->TheSea();
    ASSERT_NE(sea, nullptr);
    CString line;
    sea->GetLine(L"S_SchnitteAnAus", line);
    EXPECT_NE(line.Find(L"1 1"), -1) << platform::ToUtf8(line);
    // The second module has its own prefix, S2, so it can load the settings without touching those
    // of S.
    auto* copy = Make<CGSpektrogramm>(page, L"CGSpektrogramm", L"S2");
    ASSERT_NE(copy, nullptr);
    // The distances and the dot spacing checked below have no entry of their own in this list, so
    // they must arrive with one of these four.
    for (wchar_t const* suffix : {L"_SkalaAnAus", L"_SchnitteAnAus", L"_TickMarks", L"_Farbindex"}) {
        CString text;
        // An absent entry would be copied as empty text and the copy would then fall back on its
        // own values, so the test stops here instead.
        ASSERT_GT(sea->GetLine(CString(L"S") + suffix, text), 0) << platform::ToUtf8(CString(suffix));
        sea->SetLine(CString(L"S2") + suffix, text);
    }
    copy->LoadSettings(sea);
    // The variables start with values other than the expected ones, so a getter that writes
    // nothing is noticed.
    int s2 = 1, h2 = 0, v2 = 0;
    float hd = 0, vd = 0, bd = 0, l2 = 0, t2 = 0;
    copy->SkalaAnAus(s2, 0);
    copy->SchnitteAnAus(h2, v2, 0);
    copy->Abstaende(hd, vd, bd, 0);
    copy->TickMarks(l2, t2, 0);
    EXPECT_EQ(s2, 0);
    EXPECT_EQ(h2, 1);
    EXPECT_EQ(v2, 1);
    EXPECT_FLOAT_EQ(hd, -0.5F);
    EXPECT_FLOAT_EQ(vd, 0.7F);
    EXPECT_FLOAT_EQ(bd, -0.2F);
    EXPECT_FLOAT_EQ(l2, 0.25F);
    EXPECT_FLOAT_EQ(t2, 0.08F);
    EXPECT_EQ(copy->DotSpacing(), 3);
    EXPECT_EQ(copy->Window()->ColourTableKind(), 2);

    module->RemoveParams();
    // The last two entries belong to the lines page, and removing the module's settings has to
    // take them along.
    for (wchar_t const* key : {L"S_SkalaAnAus", L"S_SchnitteAnAus", L"S_TickMarks", L"S_Farbindex", L"S_Ordnungslinien",
                               L"S_OrdnungslinienOptionen"})
        EXPECT_FALSE(sea->HasEntry(key)) << platform::ToUtf8(CString(key));
}

TEST_F(Spektrogramm, AFloatSettingBeyondTheFloatRangeIsNotRead) {
    CResourceSea* sea = module->TheSea();
    // 1e300 is beyond the largest float, about 3.4e38, but well within a double. The second number
    // would fit either type.
    sea->SetLine(L"S_TickMarks", L"1e300 0.5");
    float length = 0.1F, thickness = 0.04F;
    EXPECT_FALSE(orbelle::EntryFitsFormat(*sea, L"S_TickMarks", L"%f %f"));
    EXPECT_TRUE(orbelle::EntryFitsFormat(*sea, L"S_TickMarks", L"%lf %lf")) << "a double holds it";
    // The entry is refused as a whole: the thickness keeps 0.04 although its 0.5 could have been
    // read.
    module->LoadSettings(sea);
    module->TickMarks(length, thickness, 0);
    EXPECT_FLOAT_EQ(length, 0.1F);
    EXPECT_FLOAT_EQ(thickness, 0.04F);
}

}  // namespace
