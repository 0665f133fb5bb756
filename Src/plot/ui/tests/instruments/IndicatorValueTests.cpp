// The value arithmetic of the indicators against an independent single-precision reference
// (testdata/instrument_reference.py): normalised positions, clamping, number formats, prefixes.

#include "InstrumentTestSupport.h"

#include "plot/tests/PythonRunner.h"

#include "plot/ui/BarIndicator.h"
#include "plot/ui/DigitalIndicator.h"
#include "plot/ui/EyeIndicator.h"
#include "plot/ui/PointerIndicator.h"
#include "plot/ui/TrendIndicator.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Runs the reference script and keeps the lines that begin with the given word and a blank,
// without that prefix: for bar, a line "bar 0.5 0.5" gives "0.5 0.5". A word that matches nothing
// gives an empty list, which the size checks on the position and format lines catch.
std::vector<std::string> Rows(std::string const& kind) {
    std::istringstream all(RunPython("instrument_reference.py"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(all, line);)
        if (line.rfind(kind + " ", 0) == 0)
            lines.push_back(line.substr(kind.size() + 1));
    return lines;
}

// Writes one byte below 0x80 and two bytes otherwise, which holds for characters below U+0800. The
// micro sign U+00B5 becomes C2 B5: 0xB5 >> 6 is 2, and its low six bits are 0x35.
std::string Utf8(CString const& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t const c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(IndicatorValues, PositionsFollowTheReferenceWithScaleOneForAnEmptyRange) {
    auto const lines = Rows("position");
    ASSERT_EQ(lines.size(), 8u);
    for (auto const& line : lines) {
        std::istringstream in(line);
        float lo, hi, v, expected;
        in >> lo >> hi >> v >> expected;
        CAnalogAnzeigePane pane(CAnalogAnzeigePane::bar);
        pane.WertebereichSetzen(lo, hi, false);
        // The range is set once on the pane and has to reach the indicator of every type, not just
        // the bar that is being displayed.
        for (int type = 0; type < CAnalogAnzeigePane::kDisplayTypeCount; ++type) {
            CWertAnzeigerBasis& indicator = *pane.Anzeiger(type);
            indicator.WertSetzen(v, true);
            EXPECT_FLOAT_EQ(indicator.Position(), expected) << line << " type " << type;
        }
    }
}

TEST(IndicatorValues, EachIndicatorClampsWhereItDraws) {
    for (auto const& line : Rows("needle")) {
        std::istringstream in(line);
        float p, angle;
        in >> p >> angle;
        // Here the caller clamps the position before it asks for the angle. The functions of the
        // eye and the bar below are given the raw position and have to deal with values outside 0
        // to 1 themselves.
        EXPECT_NEAR(CWertAnzeigerZeiger::Angle(traceon::Clamped(p)), angle, 1e-4) << line;
    }
    for (auto const& line : Rows("eye")) {
        std::istringstream in(line);
        float p, sweep, extra;
        in >> p >> sweep >> extra;
        EXPECT_NEAR(CWertAnzeigerAuge::Opening(p), sweep, 1e-3) << line;
        // The eye splits its position into two angles, one for the range itself and one for what
        // goes beyond it, so both are checked for each position.
        EXPECT_NEAR(CWertAnzeigerAuge::ExtraOpening(p), extra, 1e-3) << line;
    }
    for (auto const& line : Rows("bar")) {
        std::istringstream in(line);
        float p, share;
        in >> p >> share;
        EXPECT_FLOAT_EQ(CWertAnzeigerBalken::Filling(p), share) << line;
    }
}

TEST(IndicatorValues, NumberFormatsAndPrefixesMatchTheReference) {
    auto const lines = Rows("format");
    ASSERT_EQ(lines.size(), 7u);
    for (auto const& line : lines) {
        std::istringstream in(line);
        unsigned width, decimals;
        int prefix;
        float v;
        in >> width >> decimals >> prefix >> v;
        std::string rest;
        std::getline(in, rest);
        // Reading the number stops at the blank behind it. Exactly one character is removed,
        // because further blanks are the padding of the expected text and belong to the
        // comparison.
        rest = rest.substr(1);
        // The rest holds three texts separated by bars: the full number, the short form and the
        // prefix.
        auto const bar1 = rest.find('|');
        auto const bar2 = rest.find('|', bar1 + 1);
        std::string const base = rest.substr(0, bar1);
        std::string const shortForm = rest.substr(bar1 + 1, bar2 - bar1 - 1);
        std::string const prefixText = rest.substr(bar2 + 1);

        CWertAnzeigerDigital digital;
        CWertAnzeigerBalken bar;
        CWertAnzeigerVerlauf trend;
        for (CWertAnzeigerBasis* indicator : std::initializer_list<CWertAnzeigerBasis*>{&digital, &bar, &trend}) {
            indicator->WertFormatSetzen(width, decimals, prefix);
            indicator->WertSetzen(v, true);
            EXPECT_EQ(Utf8(indicator->PrefixText()), prefixText) << line;
        }
        // The digital display pads its number to the full width, while bar and trend use the short
        // form; the prefix is the same for all three.
        EXPECT_EQ(Utf8(digital.ValueText()), base) << line;
        EXPECT_EQ(Utf8(bar.ValueText()), shortForm) << line;
        EXPECT_EQ(Utf8(trend.ValueText()), shortForm) << line;
    }
}

TEST(IndicatorValues, WithoutAValidValueTheTextIsThreeDashes) {
    CWertAnzeigerDigital digital;
    EXPECT_EQ(digital.ValueText(), CString(L"---"));
    digital.WertFormatSetzen(4, 2, 2);
    digital.WertSetzen(12.5f, true);
    // The width of 4 counts the places before the point: two blanks and 12, then the point and two
    // decimals, seven characters in all.
    EXPECT_EQ(digital.ValueText(), CString(L"  12.50"));
    // The flag alone decides; the same number marked as invalid gives the dashes again.
    digital.WertSetzen(12.5f, false);
    EXPECT_EQ(digital.ValueText(), CString(L"---"));
}

TEST(IndicatorValues, ColourSchemesDeriveTheirColoursAndOutOfRangeFallsBackToSchemeZero) {
    CWertAnzeigerBalken bar;
    bar.FarbschemaSetzen(2);
    // Pure red in both notations: COLORREF has red in the low byte, ARGB above green and blue.
    EXPECT_EQ(bar.PaletteColourOf(0), COLORREF(0x0000FF));
    EXPECT_EQ(bar.FillColour(0), 0xFFFF0000u);  // red, ARGB
    EXPECT_EQ(bar.TranslucentSecondary(), 0x96C00000u);
    // Worked out per channel: 0xFF gives 127 + 127 = 0xFE, and 0 gives 0x7F.
    EXPECT_EQ(bar.LightColour(), 0xFFFE7F7Fu);  // (c >> 1) + 127
    // (0xC0 >> 1) + (0x50 >> 1), (0 >> 1) + (0x14 >> 1), (0 >> 1) + (0x05 >> 1)
    EXPECT_EQ(bar.MidColour12(), Gdiplus::Color::MakeARGB(255, 0x88, 0x0A, 0x02));
    // The schemes run from 0 to 6, so 7 is the first one past the end. The scheme number itself is
    // reset too, not just the colours.
    for (int bad : {-1, 7, 1000}) {
        bar.FarbschemaSetzen(bad);
        EXPECT_EQ(bar.Schema(), 0);
        EXPECT_EQ(bar.PaletteColourOf(3), COLORREF(0x501E00));
    }
}

TEST(IndicatorValues, ThresholdsAreNormalisedWithTheRangeOfTheirCall) {
    CWertAnzeigerBalken bar;
    // The range has to be in place before the thresholds are set. The scaling is the reciprocal of
    // the width, so 10 to 50 gives 1 / 40.
    bar.RangeMinimum = 10;
    bar.RangeScaling = 1.0f / 40;
    // The order is upper mark, upper limit, lower mark, lower limit. The upper mark becomes (30 -
    // 10) / 40 = 0.5, the lower one (20 - 10) / 40 = 0.25.
    bar.GrenzenSetzen(30, 50, 20, 10);
    EXPECT_FLOAT_EQ(bar.UpperMark(), 0.5f);
    EXPECT_FLOAT_EQ(bar.UpperLimit(), 1.0f);
    EXPECT_FLOAT_EQ(bar.LowerMark(), 0.25f);
    EXPECT_FLOAT_EQ(bar.LowerLimit(), 0.0f);
}

}  // namespace

namespace {

// The bar's layout rules: a name too long for the trough shrinks its font by 2 down to 7 or 8
// pixels; a unit without room beside "18888" is dropped and the number centred; the column
// centres its number when no unit is shown.
TEST(IndicatorValues, BarFitsItsNameAndMakesRoomForItsUnit) {
    struct Case {
        bool column;
        int w, h;
        wchar_t const* name;
        wchar_t const* unit;  // null: no unit shown
        bool nameShrinks;
        unsigned valueFormat;
    };
    // The third and the last case both end without a unit, but only the dropped one centres the
    // number in a bar; a bar that never had a unit keeps it uncentred, unlike the column.
    Case const cases[] = {
        {false, 400, 80, L"P", L"V", false, DT_SINGLELINE},
        {false, 120, 80, L"A name far too long for the trough", L"V", true, DT_SINGLELINE},
        {false, 120, 80, L"P", L"kilonewton metres per second", false, DT_SINGLELINE | DT_CENTER},
        {true, 120, 240, L"P", nullptr, false, DT_SINGLELINE | DT_CENTER},
        {false, 120, 80, L"P", nullptr, false, DT_SINGLELINE},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.column);
        instrumenttest::Canvas canvas(c.w, c.h);
        std::unique_ptr<CWertAnzeigerBalken> bar(c.column ? new CWertAnzeigerSaeule : new CWertAnzeigerBalken);
        bar->DisplayFlags = 0x04;
        bar->NamenSetzen(c.name);
        if (c.unit)
            bar->EinheitSetzen(c.unit);
        // Drawing the background does the layout, so font height and number format can only be
        // read after this call.
        bar->HintergrundZeichnen(&canvas.Dc(), canvas.Area(), true);
        // The unshrunk height depends on the shape: 80 / 4 for the bars and 240 / 12 for the
        // column, 20 pixels in either case.
        int const mainHeight = c.column ? c.h / 12 : c.h / 4;
        if (c.nameShrinks) {
            EXPECT_GE(bar->NameFontHeight(), 7);
            EXPECT_LE(bar->NameFontHeight(), 8);
        } else {
            EXPECT_EQ(bar->NameFontHeight(), mainHeight);
        }
        EXPECT_EQ(bar->ValueFormat(), c.valueFormat);
    }
}

}  // namespace
