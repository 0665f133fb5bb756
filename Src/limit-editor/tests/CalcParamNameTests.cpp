// The calculation-parameter vocabulary against the tables of its ids typed from the
// description of the editor: key names, display names, the five value lists, the fallback texts
// and the display of stored values (enumerated, named through the database's id/name tables,
// plain, float).

#include "KestrimTestSupport.h"

#include "limit-editor/CalcParamNameService.h"

#include "platform/core/UiLanguage.h"

#include <cmath>

namespace kestrimtest {
namespace {

// One expected row of the vocabulary. There is no id field because a row's position in the table
// below is the parameter's id.
struct Parameter {
    const char* key;
    const char* name;
    const char* german;
};

// The index is the id, so rows can't be reordered or inserted in the middle: kParameters[15] has
// to stay "StdDev", which a test also looks up as 15. The bound of 43 rejects a surplus row, but a
// missing one would compile and leave null pointers at the end, which the id loops would then
// read.
const Parameter kParameters[43] = {
    {"CalcMode", "Calculation", "Berechnung"},
    {"Trigger", "Trigger", "Trigger"},
    {"InterpretationO", "Interpretation", "Interpretation"},
    {"Definition", "Definition", "Definition"},
    {"BOLocationId", "Base order ref.", "Basisordnungsgeber"},
    {"X0", "x start", "x Start"},
    {"X1", "x end", "x Ende"},
    {"TrackInstrument", "Source instrument", "Quelle - Instrument"},
    {"TrackParameter", "Source parameter", "Quelle - Parameter"},
    {"InterpretationA", "Area interpretation", "Flächen-Interpretation"},
    {"PolygonId", "Polygon", "Polygon"},
    {"AverConst", "Avg. const.", "Mittelungskonstante"},
    {"TrackTransform", "Track transformation", "Track Transformation"},
    {"TrackTfParam", "Track transf. param.", "Track Transf. Param."},
    {"Offset", "Offset", "Offset"},
    {"StdDev", "Std.deviation", "Standardabweichung"},
    {"RegTime", "Reg. time", "Reg. time"},
    {"RegLink", "Reg. link", "Reg. link"},
    {"RegLinkSrc", "Reg. source", "Reg. source"},
    {"RegTransform", "Reg. transform.", "Reg. transform."},
    {"RegShowMode", "Reg. show mode", "Reg. show mode"},
    {"RegCalcMode", "Reg. calc mode", "Reg. calc mode"},
    {"RegSrcPId", "Reg. source id", "Reg. source id"},
    {"RegXParam1", "Reg. x param 1", "Reg. x param 1"},
    {"RegXParam2", "Reg. x param 2", "Reg. x param 2"},
    {"RegXParam3", "Reg. x param 3", "Reg. x param 3"},
    {"RegXParam4", "Reg. x param 4", "Reg. x param 4"},
    {"Modus", "Bin. op. calc. mode", "Binärop. Rechenmodus"},
    {"TrackInstrument2", "2nd source instrument", "Zweite Quelle - Instrument"},
    {"TrackParameter2", "2nd source parameter", "Zweite Quelle - Parameter"},
    {"SrcLocation", "Source location", "Quelle - Objekt"},
    {"Polygon2Id", "2nd Polygon", "Zweites Polygon"},
    {"Waelzkurve", "Composite Action Test", "Wälzkurve"},
    {"ExtCalcMode", "Calculation special", "erweiterte Berechnung"},
    {"ShiftEval", "Shifting Evaluation", "Schaltvorgangs-Auswertung"},
    {"ParamA", "Track parameter A", "Track-Parameter A"},
    {"ParamB", "Track parameter B", "Track-Parameter B"},
    {"ParamC", "Track parameter C", "Track-Parameter C"},
    {"ParamD", "Track parameter D", "Track-Parameter D"},
    {"ParamE", "Track parameter E", "Track-Parameter E"},
    {"Y0", "y start", "y Start"},
    {"Y1", "y end", "y Ende"},
    {"PolygonMode", "Polygon mode", "Polygon-Modus"},
};

// Keyed by parameter id, with the stored value as the position in the list: parameter 0 with value
// 3 is "Average". Parameter 2 has bracketed numbers such as "(3)" at some positions; they have to
// stay, or "Maximum" would no longer be value 6.
const std::map<int, std::vector<const char*>> kValues = {
    {0, {"not defined", "Minimum", "Maximum", "Average", "Log. average / RMS", "Sum", "Log. sum"}},
    {2, {"not defined", "(1)", "Points maximum", "(3)", "(4)", "(5)", "Maximum", "(7)", "Sum"}},
    {9, {"not defined", "Minimum", "Maximum", "Sum above", "Sum below"}},
    {27, {"invalid", "Addition", "Subtraction", "Multiplication", "Rel.Magn."}},
    {33, {"Standard", "Median", "Quantile 95%", "Quantile 90%"}},
};

// The German counterpart has the same ids and list lengths as kValues, so a value keeps its
// position in either language: parameter 0 with value 3 is "Mittelwert" here.
const std::map<int, std::vector<const char*>> kGermanValues = {
    {0,
     {"nicht definiert", "Minimum", "Maximum", "Mittelwert", "Log. Mittelwert / RMS", "Summe / Integral",
      "Log. Summe"}},
    {2, {"nicht definiert", "(1)", "Punkte Maximum", "(3)", "(4)", "(5)", "Maximum", "(7)", "Summe"}},
    {9, {"nicht definiert", "Minimum", "Maximum", "Summe oberhalb", "Summe unterhalb"}},
    {27, {"ungültig", "Addition", "Subtraktion", "Multiplikation", "Rel.Magn."}},
    {33, {"Standard", "Median", "Quantil 95%", "Quantil 90%"}},
};

// The vocabulary without a database: the service gets a null pointer in place of an id/name
// source, so ids that need a database name stay unknown in these tests.
class CalcParamNames : public ::testing::Test {
protected:
    void SetUp() override {
        // The user-interface language belongs to the thread and outlives the test, so the former
        // one is kept for TearDown. English has to be set before Fill, because Fill takes the
        // texts of the language current at that moment.
        m_language = GetThreadUILanguage();
        SetThreadUILanguage(0x0409);
        m_names.Fill();
    }
    void TearDown() override { SetThreadUILanguage(m_language); }
    // Builds a value as a load would leave it: the id and the text with its parsed numbers, but no
    // display text until ResolveDisplay is called.
    CCalcParamValue Value(int id, const char* text) {
        CCalcParamValue value;
        value.Id = id;
        value.SetText(Wide(text));
        return value;
    }

    LANGID m_language = 0;
    CCalcParamNameService m_names{nullptr};
};

TEST_F(CalcParamNames, KeyAndDisplayNamesOfTheFortyThreeParameters) {
    for (int id = 0; id < 43; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Narrow(m_names.GetKeyName(id)), kParameters[id].key);
        EXPECT_EQ(Narrow(m_names.GetName(id)), kParameters[id].name);
        // The way back from key name to id also shows that no two parameters share a key name,
        // since a duplicate could only return one of its ids.
        EXPECT_EQ(m_names.FindByKeyName(Wide(kParameters[id].key)), id);
    }
    // Ids just outside 0 to 42 give a fallback text that carries the id, so an unknown parameter
    // can still be told apart on screen. The key name has no such number and is a plain "-?-".
    EXPECT_EQ(Narrow(m_names.GetName(43)), "\u203C CalcParam \u2116 43");
    EXPECT_EQ(Narrow(m_names.GetName(-1)), "\u203C CalcParam \u2116 -1");
    EXPECT_EQ(Narrow(m_names.GetKeyName(43)), "-?-");
    EXPECT_EQ(m_names.FindByKeyName(L"StdDev"), 15);
    // The lookup is case-sensitive, and -1 means not found. An empty name is not found either,
    // rather than matching some parameter without a key.
    EXPECT_EQ(m_names.FindByKeyName(L"stddev"), -1);
    EXPECT_EQ(m_names.FindByKeyName(L""), -1);
    // Parameter 15 has no value list of its own; the map returned for it has as many entries as
    // there are parameters, so callers can't take a non-empty map as proof of a value list.
    EXPECT_EQ(m_names.GetChoiceMap(15).size(), 43u);
}

TEST_F(CalcParamNames, TheFiveValueLists) {
    for (const auto& [id, texts] : kValues) {
        SCOPED_TRACE(id);
        const std::map<int, CString>& choices = m_names.GetChoiceMap(id);
        // The loop below only visits the expected values, so an extra choice would go unnoticed
        // without this comparison of sizes.
        ASSERT_EQ(choices.size(), texts.size());
        for (size_t value = 0; value < texts.size(); ++value) {
            EXPECT_EQ(Narrow(m_names.GetEnumText(id, static_cast<int>(value))), texts[value]);
            EXPECT_EQ(Narrow(choices.at(static_cast<int>(value))), texts[value]);
        }
    }
    // Two different fallbacks: parameter 0 has a list, but it ends at 6, so the text names the
    // value 7; parameter 1 has no list at all and gives "-?-" whatever the value.
    EXPECT_EQ(Narrow(m_names.GetEnumText(0, 7)), "\u203C enum \u2116 7");
    EXPECT_EQ(Narrow(m_names.GetEnumText(1, 0)), "-?-");
    // Parameter 34 has value texts of its own, but none are loaded.
    EXPECT_EQ(Narrow(m_names.GetEnumText(34, 0)), "-?-");
}

// A stored text's numbers as the C library reads them: the leading integer (0 beyond 32 bits)
// and the float, negative zero, hexadecimal, exponents and rounding beyond 2^24 included.
TEST(CalcParamValueText, TheNumbersOfAStoredText) {
    // The two numbers are parsed from the text independently and may differ: "1e3" is the integer
    // 1, which stops at the "e", but the float 1000, and "99999999999" is too large for the
    // integer, which becomes 0, while the float keeps its size.
    struct Case {
        const char* text;
        int integer;
        float real;
    } const cases[] = {
        {"7", 7, 7.0f},
        {"-42", -42, -42.0f},
        {"+8", 8, 8.0f},
        {"0", 0, 0.0f},
        {"000012", 12, 12.0f},
        {"16777217", 16777217, 16777217.0f},
        {"123456789", 123456789, 123456789.0f},
        {"-999999999", -999999999, -999999999.0f},
        {"1234567890", 1234567890, 1234567890.0f},
        {"99999999999", 0, 99999999999.0f},
        {"0x10", 0, 16.0f},
        {"1e3", 1, 1000.0f},
        {"3.75", 3, 3.75f},
        {" 5", 5, 5.0f},
        {"12abc", 12, 12.0f},
        {"abc", 0, 0.0f},
        {"", 0, 0.0f},
        {"-", 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CCalcParamValue value;
        value.SetText(Wide(c.text));
        EXPECT_EQ(value.IntValue, c.integer);
        // Exact comparison is meant. 16777217 is 2^24 + 1, which a float can't hold; the expected
        // literal is rounded to 16777216 just as the parsed text has to be.
        EXPECT_EQ(value.FloatValue, c.real);
        // Negative zero equals zero in the comparison above, so the sign is looked at separately:
        // texts such as "-" and "abc" have to give a positive zero.
        EXPECT_FALSE(std::signbit(value.FloatValue) && c.real == 0.0f);
    }
    // "-0" stands apart from the table because it is the one text here whose zero has to keep its
    // minus sign, which the loop's sign check would reject.
    CCalcParamValue zero;
    zero.SetText(L"-0");
    EXPECT_EQ(zero.IntValue, 0);
    EXPECT_TRUE(std::signbit(zero.FloatValue));
}

// The parameter id decides how a text is shown: 0 and 27 look up their value lists by the leading
// integer ("3abc" is 3, so "Average"), 15 and 3 show the stored text itself, and 10 needs a name
// for its id.
TEST_F(CalcParamNames, StoredValuesAreShownByTheirParameter) {
    struct Case {
        int id;
        const char* text;
        bool resolved;
        const char* display;
        int integer;
    } cases[] = {
        {0, "3", true, "Average", 3},
        {0, "3abc", true, "Average", 3},
        {0, "", false, "(not set)", -1},
        {0, "9", true, "\u203C enum \u2116 9", 9},
        {27, "x", true, "invalid", 0},
        {15, "2.5e1", true, "2.5e1", 2},
        {3, "Some definition", true, "Some definition", 0},
        // Without the id/name service every name is unknown: not resolved.
        {10, "3", false, "-?-", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        CCalcParamValue value = Value(c.id, c.text);
        EXPECT_EQ(m_names.ResolveDisplay(value, false), c.resolved);
        EXPECT_EQ(Narrow(value.DisplayText), c.display);
        // Checked after resolving, because an empty text parses to 0 but is expected as -1 here.
        // That keeps "(not set)" apart from a stored "0", which is a real value of the list.
        EXPECT_EQ(value.IntValue, c.integer);
        EXPECT_EQ(value.DisplayResolved, c.resolved);
    }
    // A float column's value keeps its own text.
    CCalcParamValue real;
    real.Id = 14;
    // 0.125 is exact in binary, so its text has no rounding digits. SetFloat leaves the integer at
    // -1, as for a value that has none.
    real.SetFloat(0.125f);
    EXPECT_TRUE(m_names.ResolveDisplay(real, true));
    EXPECT_EQ(Narrow(real.DisplayText), "0.125");
    EXPECT_EQ(real.IntValue, -1);
    // A resolved value is left alone unless forced.
    CCalcParamValue mode = Value(0, "1");
    ASSERT_TRUE(m_names.ResolveDisplay(mode, false));
    // The text is assigned directly and not through SetText, so neither the parsed numbers nor the
    // resolved mark change. The unforced call therefore still gives "Minimum" for the old 1, and
    // the forced call has to read the text again to reach "Maximum" for 2.
    mode.Text = L"2";
    EXPECT_TRUE(m_names.ResolveDisplay(mode, false));
    EXPECT_EQ(Narrow(mode.DisplayText), "Minimum");
    EXPECT_TRUE(m_names.ResolveDisplay(mode, true));
    EXPECT_EQ(Narrow(mode.DisplayText), "Maximum");
}

TEST_F(CalcParamNames, ASecondFillTakesTheTextsOfTheLanguageThenAndKeepsTheKeyNames) {
    SetThreadUILanguage(0x0407);
    m_names.Fill();
    const std::string german = Narrow(m_names.GetName(0));
    EXPECT_NE(german, "Calculation");
    EXPECT_NE(Narrow(m_names.GetEnumText(0, 3)), "Average");
    EXPECT_EQ(Narrow(m_names.GetKeyName(0)), "CalcMode");
    // Key names don't depend on the language, so a second Fill must neither lose nor double them;
    // the lookup still has to find 15.
    EXPECT_EQ(m_names.FindByKeyName(L"StdDev"), 15);
    SetThreadUILanguage(0x0409);
    m_names.Fill();
    EXPECT_EQ(Narrow(m_names.GetName(0)), "Calculation");
}

TEST_F(CalcParamNames, InGermanEveryNameAndValueTextIsTheGermanOne) {
    SetThreadUILanguage(0x0407);
    m_names.Fill();
    for (int id = 0; id < 43; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Narrow(m_names.GetName(id)), kParameters[id].german);
        EXPECT_EQ(Narrow(m_names.GetKeyName(id)), kParameters[id].key);
    }
    for (const auto& [id, texts] : kGermanValues) {
        SCOPED_TRACE(id);
        const std::map<int, CString>& choices = m_names.GetChoiceMap(id);
        ASSERT_EQ(choices.size(), texts.size());
        for (size_t value = 0; value < texts.size(); ++value)
            EXPECT_EQ(Narrow(choices.at(static_cast<int>(value))), texts[value]);
    }
    // The text for an unset value also follows the language, although it belongs to no parameter's
    // list.
    CCalcParamValue empty = Value(0, "");
    EXPECT_FALSE(m_names.ResolveDisplay(empty, false));
    EXPECT_EQ(Narrow(empty.DisplayText), "(nicht gesetzt)");
}

// Names of polygons, instruments and parameters come from the database's id/name tables.
class CalcParamDisplay : public KestrimTest {};

// The parameter decides which kind of name an id stands for: 10 and 31 are polygons, 7 an
// instrument, 8 an instrument parameter and 4 a location. Instrument 55 has no name in the
// database, so it stays unresolved and is shown as "-?-".
TEST_F(CalcParamDisplay, IdsAreShownByTheirNamesInTheDatabase) {
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CCalcParamNameService& names = document.CalcParamNames();
    struct Case {
        int id;
        const char* text;
        bool resolved;
        const char* display;
    } cases[] = {
        {10, "10", true, "Upper"}, {31, "11", true, "Lower"}, {7, "2001", true, "Order"},
        {8, "78", true, "First"},  {4, "2", true, "Rear"},    {7, "55", false, "-?-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        CCalcParamValue value;
        value.Id = c.id;
        value.SetText(Wide(c.text));
        EXPECT_EQ(names.ResolveDisplay(value, false), c.resolved);
        EXPECT_EQ(Narrow(value.DisplayText), c.display);
    }
}

// The document's vocabulary follows a change of the user-interface language once reloaded.
TEST_F(CalcParamDisplay, ReloadingAfterALanguageChangeGivesTheOtherLanguagesTexts) {
    const LANGID before = GetThreadUILanguage();
    // The language has to be chosen before the document opens, since the texts are loaded with it
    // and not looked up on each call.
    SetThreadUILanguage(0x0409);
    const std::string db = WriteFixture("current");
    CKestrimDoc document;
    ASSERT_TRUE(document.OnOpenDocument(Wide(db)));
    CCalcParamNameService& names = document.CalcParamNames();
    EXPECT_EQ(Narrow(names.GetName(4)), "Base order ref.");
    CCalcParamValue mode;
    mode.Id = 0;
    mode.SetText(L"3");
    ASSERT_TRUE(names.ResolveDisplay(mode, false));
    EXPECT_EQ(Narrow(mode.DisplayText), "Average");

    SetThreadUILanguage(0x0407);
    EXPECT_EQ(Narrow(names.GetName(4)), "Base order ref.") << "texts change only when reloaded";
    document.ReloadCalcParamTexts();
    EXPECT_EQ(Narrow(names.GetName(4)), "Basisordnungsgeber");
    EXPECT_EQ(Narrow(names.GetEnumText(27, 2)), "Subtraktion");
    EXPECT_EQ(Narrow(names.GetKeyName(4)), "BOLocationId");
    // The value was already resolved as "Average" and keeps that text through a reload; only a
    // forced call replaces it with the new language's text.
    EXPECT_TRUE(names.ResolveDisplay(mode, true));
    EXPECT_EQ(Narrow(mode.DisplayText), "Mittelwert");

    SetThreadUILanguage(0x0409);
    document.ReloadCalcParamTexts();
    EXPECT_EQ(Narrow(names.GetName(4)), "Base order ref.");
    EXPECT_EQ(Narrow(names.GetEnumText(33, 2)), "Quantile 95%");
    SetThreadUILanguage(before);
}

}  // namespace
}  // namespace kestrimtest
