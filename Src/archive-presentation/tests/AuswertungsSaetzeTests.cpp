// Evaluation parameter sets: the set, its formula text, the stored sets of a settings sea with
// the current one, and the mean / standard-deviation parameters.

#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"

#include "PellionTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Switches the process-wide resource language for one scope. The constructor remembers the
// language in force and the destructor puts it back, so a test can't leave its language to the
// tests that run after it, not even when an ASSERT returns early.
class SaetzeSprache {
public:
    // The old language is read in the initialiser list, before the body sets the new one. Read
    // afterwards, it would be the new language, and the destructor would restore nothing.
    explicit SaetzeSprache(LANGID sprache) : m_vorher(platform::GetResourceLanguage()) {
        platform::SetResourceLanguage(sprache);
    }
    ~SaetzeSprache() { platform::SetResourceLanguage(m_vorher); }

private:
    LANGID m_vorher;
};

LANGID const SaetzeDeutsch = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
LANGID const SaetzeEnglisch = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Builds a full set in one expression for the tables below. f needs at least seven elements, since
// the indexing is unchecked. The slope comes before the smoothing here, while a stored line has
// them the other way round. The widening is always assigned, because the constructor taking a name
// starts it at 1.
CAuswLinearkombiParametersatz SatzMit(wchar_t const* name, std::vector<float> f, float steigung, float glaettung,
                                      int aufweitung) {
    CAuswLinearkombiParametersatz satz(name);
    satz.FaktorenSetzen(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
    satz.steigung = steigung;
    satz.glaettung = glaettung;
    satz.aufweitung = aufweitung;
    return satz;
}

// Gives the formula as UTF-8, so that it can be compared with plain char literals, umlauts
// included. The text depends on the resource language at the time of the call, so the caller sets
// that first.
std::string Formel(CAuswLinearkombiParametersatz const& satz, bool lang) {
    CString text;
    satz.FormelText(text, lang);
    return platform::ToUtf8(text);
}

// Appends one stored set as raw text, bypassing the class's own saving, so that tests can also
// feed in lines it would not write. The columns are name, seven factors, smoothing, slope and
// widening: "Gut 1 2 3 4 5 6 7 8 9 10" has smoothing 8, slope 9 and widening 10.
void Zeile(CResourceSea& sea, wchar_t const* werte) {
    CResourceList liste(&sea, CAuswLinearkombiParametersaetze::ListenName);
    CResourceEntry* zeile = liste.AddLineTail();
    zeile->SetSeaLine(werte);
}

TEST(AuswertungsSaetze, ConstructorsAndComparison) {
    // The two constructors differ in the widening: 0 without a name, 1 with one.
    CAuswLinearkombiParametersatz leer;
    EXPECT_STREQ(leer.name, L"");
    for (float f : leer.faktoren)
        EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(leer.aufweitung, 0);
    CAuswLinearkombiParametersatz benannt(L"A");
    EXPECT_EQ(benannt.aufweitung, 1);
    EXPECT_EQ(benannt.glaettung, 0.0f);

    // Every number is different, so a copy that mixed up two fields would not compare equal.
    CAuswLinearkombiParametersatz const a = SatzMit(L"A", {1, 2, 3, 4, 5, 6, 7}, 8, 9, 10);
    CAuswLinearkombiParametersatz kopie(a);
    EXPECT_TRUE(kopie == a);
    CAuswLinearkombiParametersatz uebernommen;
    uebernommen.Uebernehmen(a);
    EXPECT_TRUE(uebernommen == a);
    // Each field alone makes the sets differ; names by letter case too.
    struct Fall {
        char const* was;
        void (*aendern)(CAuswLinearkombiParametersatz&);
    };
    Fall const faelle[] = {
        {"factor 6", [](CAuswLinearkombiParametersatz& s) { s.faktoren[6] = 7.5f; }},
        {"factor 0", [](CAuswLinearkombiParametersatz& s) { s.faktoren[0] = -1; }},
        {"slope", [](CAuswLinearkombiParametersatz& s) { s.steigung = 8.25f; }},
        {"smoothing", [](CAuswLinearkombiParametersatz& s) { s.glaettung = 0; }},
        {"widening", [](CAuswLinearkombiParametersatz& s) { s.aufweitung = 11; }},
        {"name case", [](CAuswLinearkombiParametersatz& s) { s.NameSetzen(L"a"); }},
    };
    for (Fall const& fall : faelle) {
        // A fresh copy for each case, so that b differs from a in just the one field the case
        // changes.
        CAuswLinearkombiParametersatz b(a);
        fall.aendern(b);
        EXPECT_FALSE(b == a) << fall.was;
    }
}

TEST(AuswertungsSaetze, NamesAreCutAt79Characters) {
    std::wstring const lang(100, L'x');
    // Of 100 characters 79 are kept, and the element at index 79 holds the terminator.
    CAuswLinearkombiParametersatz satz(lang.c_str());
    EXPECT_EQ(std::wstring(satz.name), std::wstring(79, L'x'));
    EXPECT_EQ(satz.name[79], L'\0');
    // Exactly 79 characters is the longest name that is kept whole.
    satz.NameSetzen(std::wstring(79, L'y').c_str());
    EXPECT_EQ(std::wstring(satz.name).size(), 79u);
    // A null name is accepted and clears the old one.
    satz.NameSetzen(nullptr);
    EXPECT_STREQ(satz.name, L"");
}

TEST(AuswertungsSaetze, FormulaTexts) {
    struct Fall {
        CAuswLinearkombiParametersatz satz;
        char const* deutschKurz;
        char const* deutschLang;
        char const* englischKurz;
        char const* englischLang;
    };
    // The factors stand for constant, mean, standard deviation, minimum, maximum, linear
    // regression and regression with fixed slope. A zero factor drops its term and a factor of 1
    // isn't written: {5, 1, 3} gives "5 + MW + 3 Std.Abw.". The fixed slope follows its term in
    // brackets. Smoothing and widening are appended after two blanks unless zero, so a widening of
    // 1 does show. Short and long forms differ only in the mean and the standard deviation.
    Fall const faelle[] = {
        {SatzMit(L"Standard", {5, 1, 3, 0, 0, 0, 0}, 0, 0, 0), "5 + MW + 3 Std.Abw.", "5 + Mittelwert + 3 Standardabw.",
         "5 + Mean + 3 Std.dev.", "5 + Mean value + 3 Std. deviation"},
        {SatzMit(L"m", {0, 1, 0, 0, 0, 0, 0}, 0, 0, 0), "MW", "Mittelwert", "Mean", "Mean value"},
        {SatzMit(L"0", {0, 0, 0, 0, 0, 0, 0}, 0, 0, 0), "", "", "", ""},
        {SatzMit(L"mm", {-2, 0, 0, 1, 1.5f, 0, 0}, 0, 0, 0), "-2 + Minimum + 1.5 Maximum", "-2 + Minimum + 1.5 Maximum",
         "-2 + Minimum + 1.5 Maximum", "-2 + Minimum + 1.5 Maximum"},
        {SatzMit(L"r", {0, 0, 0, 0, 0, 1, 0}, 0, 0, 0), "lineare Regression", "lineare Regression", "linear regression",
         "linear regression"},
        {SatzMit(L"rf", {0, 0, 0, 0, 0, 2, 1}, 0.5f, 0, 0),
         "2 lineare Regression + lin. Regression mit fester Steigung [0.5]",
         "2 lineare Regression + lin. Regression mit fester Steigung [0.5]",
         "2 linear regression + lin. regression with fixed slope [0.5]",
         "2 linear regression + lin. regression with fixed slope [0.5]"},
        {SatzMit(L"f", {0, 0, 0, 0, 0, 0, 3}, -1, 0, 0), "3 lin. Regression mit fester Steigung [-1]",
         "3 lin. Regression mit fester Steigung [-1]", "3 lin. regression with fixed slope [-1]",
         "3 lin. regression with fixed slope [-1]"},
        {SatzMit(L"g", {0, 1, 0, 0, 0, 0, 0}, 0, 2.5f, 3), "MW  <Glättung 2.5>  <Aufweitung 3>",
         "Mittelwert  <Glättung 2.5>  <Aufweitung 3>", "Mean  <smoothing 2.5>  <widening 3>",
         "Mean value  <smoothing 2.5>  <widening 3>"},
        {SatzMit(L"k", {7, 0, 0, 0, 0, 0, 0}, 0, 0, 1), "7  <Aufweitung 1>", "7  <Aufweitung 1>", "7  <widening 1>",
         "7  <widening 1>"},
    };
    for (Fall const& fall : faelle) {
        {
            // The inner block ends the German guard before the English one starts, so each guard
            // restores the language it found.
            SaetzeSprache sprache(SaetzeDeutsch);
            EXPECT_EQ(Formel(fall.satz, false), fall.deutschKurz);
            EXPECT_EQ(Formel(fall.satz, true), fall.deutschLang);
        }
        SaetzeSprache sprache(SaetzeEnglisch);
        EXPECT_EQ(Formel(fall.satz, false), fall.englischKurz);
        EXPECT_EQ(Formel(fall.satz, true), fall.englischLang);
    }
}

TEST(AuswertungsSaetze, AnEmptySeaGivesTheStandardSet) {
    seatest::ScopedSeas seen;
    CResourceSea sea;
    // The constructor already loads from the sea. With nothing stored, the standard set becomes
    // both the only list element and the current set.
    CAuswLinearkombiParametersaetze saetze(&sea);
    ASSERT_EQ(saetze.saetze.size(), 1u);
    CAuswLinearkombiParametersatz const standard = SatzMit(L"Standard", {5, 1, 3, 0, 0, 0, 0}, 0, 0, 0);
    EXPECT_TRUE(saetze.saetze[0] == standard);
    EXPECT_TRUE(saetze.m_Parametersatz == standard);
    // A null sea is allowed and also yields the standard set as the current one.
    CAuswLinearkombiParametersaetze ohneSea(nullptr);
    EXPECT_TRUE(ohneSea.m_Parametersatz == standard);
}

TEST(AuswertungsSaetze, StoredSetsRoundTripAsAPythonReaderSeesThem) {
    seatest::ScopedSeas seen;
    seatest::TempFolder ordner;
    CString const pfad = ordner.WidePath() + L"/Praesentation.sea";
    {
        CResourceSea sea;
        CAuswLinearkombiParametersaetze saetze(&sea);
        // All the fractions are exact in binary, such as 0.25 and 7.125, so the values can be
        // compared for equality after going through text.
        saetze.saetze = {SatzMit(L"Erster Satz", {5, 1, 3, 0, 0, 0, 0}, 0, 0, 0),
                         SatzMit(L"Zweiter \"Satz\"", {-1.5f, 0.25f, 2, 3, 4, 5, 6}, 7.125f, 2.5f, -3)};
        // The second set is chosen on purpose: the first is also the fallback, and would not show
        // that the choice was really read back.
        saetze.m_Parametersatz = saetze.saetze[1];
        // This only writes the sets and the chosen name into the sea. SaveAs then brings them to
        // the file, so the order matters.
        saetze.SaetzeSpeichern();
        ASSERT_TRUE(sea.SaveAs(pfad));
    }
    pelliontest::Eintraege const gelesen = pelliontest::SeeLesen(pfad);
    std::string const liste = platform::ToUtf8(CString(CAuswLinearkombiParametersaetze::ListenName));
    ASSERT_EQ(gelesen.count(liste + "[0]"), 1u);
    ASSERT_EQ(gelesen.count(liste + "[1]"), 1u);
    EXPECT_EQ(gelesen.count(liste + "[2]"), 0u);
    std::vector<std::string> const zweite = gelesen.at(liste + "[1]");
    ASSERT_EQ(zweite.size(), 11u);
    EXPECT_EQ(zweite[0], "Zweiter \"Satz\"");
    // Columns 1 to 9 are the seven factors, then smoothing 2.5 and slope 7.125, the reverse of the
    // order in which SatzMit takes those two.
    std::vector<double> const erwartet = {-1.5, 0.25, 2, 3, 4, 5, 6, 2.5, 7.125};
    for (size_t i = 0; i < erwartet.size(); ++i)
        EXPECT_DOUBLE_EQ(std::stod(zweite[1 + i]), erwartet[i]) << "column " << 1 + i;
    // Compared as text, because the widening is a whole number and has to be stored without a
    // fraction.
    EXPECT_EQ(zweite[10], "-3");
    EXPECT_EQ(gelesen.at(liste + "[0]")[0], "Erster Satz");
    // The choice is stored as the set's name under a key of its own, not as a position in the
    // list.
    EXPECT_EQ(gelesen.at("AuswertungLinearkobiParameterAuswahl"), std::vector<std::string>{"Zweiter \"Satz\""});

    CResourceSea wieder;
    ASSERT_TRUE(wieder.OpenFileBase(pfad));
    CAuswLinearkombiParametersaetze geladen(&wieder);
    ASSERT_EQ(geladen.saetze.size(), 2u);
    EXPECT_TRUE(geladen.saetze[1] == SatzMit(L"Zweiter \"Satz\"", {-1.5f, 0.25f, 2, 3, 4, 5, 6}, 7.125f, 2.5f, -3));
    EXPECT_TRUE(geladen.m_Parametersatz == geladen.saetze[1]);
}

// A set's name may hold any character: every one below 0x80 but the terminator (which ends the
// name), and some beyond (next line, no-break space, the section sign, the line separator, the
// byte-order mark, one that UTF-16 writes as a surrogate pair), alone and at the start, inside and
// at the end of a name. Stored and read again they are the same names, as the sets and as the
// Python reader of the file see them; the chosen set is found again by its name.
TEST(AuswertungsSaetze, NamesWithAnyCharacterReadBackAsThemselves) {
    seatest::ScopedSeas seen;
    seatest::TempFolder ordner;
    CString const pfad = ordner.WidePath() + L"/Namen.sea";
    std::vector<wchar_t> zeichen;
    for (wchar_t c = 1; c < 0x80; ++c)
        zeichen.push_back(c);
    // The last value needs a wchar_t wider than 16 bits to fit in one element.
    for (wchar_t c : {0x85, 0xA0, 0xA7, 0xB6, 0x2028, 0xFEFF, 0x1F600})
        zeichen.push_back(c);
    std::vector<std::wstring> namen;
    for (wchar_t c : zeichen) {
        // Each character gives two neighbouring names: the one for code c alone stands at index 2
        // * (c - 1), the longer one right after it. This holds for the codes below 0x80, which
        // come first and without gaps.
        std::wstring const eins(1, c);
        namen.push_back(eins);
        namen.push_back(eins + L"Satz" + eins + L"x" + eins);
    }
    {
        CResourceSea sea;
        CAuswLinearkombiParametersaetze saetze(&sea);
        // Removes the standard set that loading from an empty sea put in. Left there, it would
        // shift every index by one and spoil the count.
        saetze.saetze.clear();
        for (std::wstring const& name : namen)
            saetze.saetze.push_back(SatzMit(name.c_str(), {5, 1, 3, 0, 0, 0, 0}, 0, 0, 0));
        // For the vertical tab, code 0x0B, this is 2 * (11 - 1) + 1 = 21, the longer name
        // "\vSatz\vx\v" that is expected at the end of the test.
        saetze.m_Parametersatz = saetze.saetze[2 * (0x0B - 1) + 1];
        saetze.SaetzeSpeichern();
        ASSERT_TRUE(sea.SaveAs(pfad));
    }
    pelliontest::Eintraege const gelesen = pelliontest::SeeLesen(pfad, true);
    std::string const liste = platform::ToUtf8(CString(CAuswLinearkombiParametersaetze::ListenName));
    CResourceSea wieder;
    ASSERT_TRUE(wieder.OpenFileBase(pfad));
    CAuswLinearkombiParametersaetze geladen(&wieder);
    ASSERT_EQ(geladen.saetze.size(), namen.size());
    for (size_t i = 0; i < namen.size(); ++i) {
        // Many of these names can't be printed, so a failure shows the index and the code of the
        // first character instead.
        SCOPED_TRACE(testing::Message() << "set " << i << " U+" << std::hex << static_cast<unsigned>(namen[i][0]));
        EXPECT_EQ(std::wstring(geladen.saetze[i].name), namen[i]);
        std::string const zeile = liste + "[" + std::to_string(i) + "]";
        ASSERT_EQ(gelesen.count(zeile), 1u);
        // Eleven columns show that no blank, quote or line break in the name has split it or the
        // row.
        EXPECT_EQ(gelesen.at(zeile).size(), 11u);
        EXPECT_EQ(gelesen.at(zeile).front(), platform::ToUtf8(CString(namen[i].c_str())));
    }
    EXPECT_EQ(std::wstring(geladen.m_Parametersatz.name), L"\vSatz\vx\v");
    EXPECT_EQ(gelesen.at("AuswertungLinearkobiParameterAuswahl"), std::vector<std::string>{"\vSatz\vx\v"});
}

TEST(AuswertungsSaetze, TheChosenNameOrTheFirstSet) {
    seatest::ScopedSeas seen;
    struct Fall {
        wchar_t const* auswahl;
        wchar_t const* erwartet;
    };
    // The name must match exactly: "b" does not find "B" and falls back to the first set, as an
    // unknown name does. Null means that no choice is stored at all.
    Fall const faelle[] = {{L"B", L"B"}, {L"b", L"A"}, {L"fehlt", L"A"}, {nullptr, L"A"}, {L"A", L"A"}};
    for (Fall const& fall : faelle) {
        CResourceSea sea;
        Zeile(sea, L"A 1 0 0 0 0 0 0 0 0 0");
        // The two sets named B differ in the first factor, 2 and 3, which tells which of them was
        // picked.
        Zeile(sea, L"B 2 0 0 0 0 0 0 0 0 0");
        Zeile(sea, L"B 3 0 0 0 0 0 0 0 0 0");
        if (fall.auswahl != nullptr)
            sea.LookupSetString(CAuswLinearkombiParametersaetze::AuswahlName, fall.auswahl);
        // Created only once the sea is filled, because the sets are read in the constructor.
        CAuswLinearkombiParametersaetze saetze(&sea);
        ASSERT_EQ(saetze.saetze.size(), 3u);
        EXPECT_STREQ(saetze.m_Parametersatz.name, fall.erwartet);
        // Of two sets of one name the first is chosen.
        if (std::wstring(fall.erwartet) == L"B") {
            EXPECT_EQ(saetze.m_Parametersatz.faktoren[0], 2.0f);
        }
    }
}

TEST(AuswertungsSaetze, BadLinesAreLeftOutWithAMessageNamingListAndLine) {
    seatest::ScopedSeas seen;
    struct Fall {
        wchar_t const* zeile;
        char const* grund;
    };
    // Each line breaks one rule. 1e39 is a finite double but too large for a float, hence "out of
    // range", while 1e400 overflows even a double and counts as not finite. 4294967296 is 2 to the
    // power of 32, too large for a 32-bit int, and 2.5 is not whole. The line that is too short
    // has a name and nine numbers, so ten columns.
    Fall const faelle[] = {
        {L"N nan 0 0 0 0 0 0 0 0 0", "no finite number"},       {L"N 0 inf 0 0 0 0 0 0 0 0", "no finite number"},
        {L"N 0 0 -infinity 0 0 0 0 0 0 0", "no finite number"}, {L"N 0 0 0 1e39 0 0 0 0 0 0", "out of range"},
        {L"N 0 0 0 0 0 0 0 0 0 4294967296", "out of range"},    {L"N 0 0 0 0 0 0 0 0 0 2.5", "out of range"},
        {L"N 0 0 0 0 1x 0 0 0 0 0", "no finite number"},        {L"N 0 0 0 0 0 0 0 0 0", "fewer than eleven columns"},
        {L"N 0 0 0 0 0 0 0 1e400 0 0", "no finite number"},
    };
    for (Fall const& fall : faelle) {
        // Recording starts before the sets are loaded, since loading is what reports, and anew for
        // each case, so that one message per bad line can be counted.
        seatest::ReportRecorder berichte;
        CResourceSea sea;
        Zeile(sea, L"Gut 1 2 3 4 5 6 7 8 9 10");
        Zeile(sea, fall.zeile);
        CAuswLinearkombiParametersaetze saetze(&sea);
        ASSERT_EQ(saetze.saetze.size(), 1u) << platform::ToUtf8(CString(fall.zeile));
        EXPECT_STREQ(saetze.saetze[0].name, L"Gut");
        EXPECT_EQ(saetze.saetze[0].aufweitung, 10);
        EXPECT_EQ(saetze.saetze[0].steigung, 9.0f);
        EXPECT_EQ(saetze.saetze[0].glaettung, 8.0f);
        auto const meldungen = berichte.Containing(L"AuswertungLinearkobiParametersätze, line 2:");
        ASSERT_EQ(meldungen.size(), 1u) << platform::ToUtf8(CString(fall.zeile));
        EXPECT_NE(platform::ToUtf8(CString(meldungen[0].text.c_str())).find(fall.grund), std::string::npos)
            << platform::ToUtf8(CString(meldungen[0].text.c_str()));
    }
    // Only bad lines: the standard set stands in.
    CResourceSea sea;
    Zeile(sea, L"N nan 0 0 0 0 0 0 0 0 0");
    CAuswLinearkombiParametersaetze saetze(&sea);
    ASSERT_EQ(saetze.saetze.size(), 1u);
    EXPECT_STREQ(saetze.saetze[0].name, L"Standard");
}

TEST(AuswertungsSaetze, DeletingEverySetStoresAnEmptyListAndTheNextLoadMakesTheStandard) {
    seatest::ScopedSeas seen;
    CResourceSea sea;
    Zeile(sea, L"A 1 0 0 0 0 0 0 0 0 0");
    CAuswLinearkombiParametersaetze saetze(&sea);
    // Removing a set touches only the list. The current set still holds A, so the second call
    // looks for a set that is no longer there and returns false.
    EXPECT_TRUE(saetze.SatzEntfernen(saetze.saetze[0]));
    EXPECT_FALSE(saetze.SatzEntfernen(saetze.m_Parametersatz));
    saetze.SaetzeSpeichern();
    CResourceList liste(static_cast<CResourceSea const*>(&sea), CAuswLinearkombiParametersaetze::ListenName);
    EXPECT_EQ(liste.NrElements(), 0u);
    // The name of the current set is stored even though the list is empty. The fallback "?" would
    // show a missing entry.
    EXPECT_EQ(sea.LookupGetString(CAuswLinearkombiParametersaetze::AuswahlName, 0, L"?"), L"A");
    // The stored choice A matches no set now, and the empty list is filled with the standard set,
    // which becomes current.
    CAuswLinearkombiParametersaetze neu(&sea);
    ASSERT_EQ(neu.saetze.size(), 1u);
    EXPECT_STREQ(neu.m_Parametersatz.name, L"Standard");
}

TEST(AuswerteParameterMw, DefaultsStoredWithTheOffsetFirst) {
    seatest::ScopedSeas seen;
    CResourceSea sea;
    CAuswerteParameterMw werte;
    // Loading also writes: if the key is missing, it is created with the default values.
    werte.Laden(&sea);
    EXPECT_EQ(werte.faktor, 2.0f);
    EXPECT_EQ(werte.offset, 0.0f);
    EXPECT_EQ(werte.farbeMw, 4);
    EXPECT_EQ(werte.farbeSa, 5);
    ASSERT_TRUE(sea.HasEntry(CAuswerteParameterMw::SchluesselName)) << "a missing key is made holding the defaults";
    // Column 0 is the offset and column 1 the factor. The fallback of -1 differs from the default
    // factor, so a missing column could not pass for it.
    EXPECT_FLOAT_EQ(sea.LookupGetFloat(CAuswerteParameterMw::SchluesselName, 1, -1), 2.0f);

    werte.faktor = 3.5f;
    werte.offset = -0.25f;
    // Changed only to show that saving leaves the colours out: the newly loaded object has 4
    // again, not 9.
    werte.farbeMw = 9;
    werte.Speichern(&sea);
    EXPECT_FLOAT_EQ(sea.LookupGetFloat(CAuswerteParameterMw::SchluesselName, 0, 0), -0.25f);
    EXPECT_FLOAT_EQ(sea.LookupGetFloat(CAuswerteParameterMw::SchluesselName, 1, 0), 3.5f);
    CAuswerteParameterMw neu;
    neu.Laden(&sea);
    EXPECT_EQ(neu.faktor, 3.5f);
    EXPECT_EQ(neu.offset, -0.25f);
    EXPECT_EQ(neu.farbeMw, 4) << "colours are not kept";
    EXPECT_EQ(neu.farbeSa, 5);
}

TEST(AuswerteParameterMw, AStoredValueThatIsNoFiniteNumberKeepsTheDefaults) {
    seatest::ScopedSeas seen;
    seatest::ReportRecorder berichte;
    CResourceSea sea;
    // Only the offset is bad, the factor 4 would be readable. The factor still stays at 2, so the
    // entry is taken as a whole or not at all, with a single message.
    sea.SetLine(CAuswerteParameterMw::SchluesselName, L"nan 4");
    CAuswerteParameterMw werte;
    werte.Laden(&sea);
    EXPECT_EQ(werte.faktor, 2.0f);
    EXPECT_EQ(werte.offset, 0.0f);
    EXPECT_EQ(berichte.Containing(L"AuswerteParamsMwStdabw").size(), 1u);
}

TEST(AuswerteParameterMw, TheHelperStartsActive) {
    CAuswerteHelfer helfer;
    EXPECT_TRUE(helfer.aktiv);
}

}  // namespace
