// Conditions of Wenn lines: the words, their operands, negation, questions to the presentation
// and their trace lines.
#include "archive-presentation/reports/tests/FakePraesentation.h"

#include <gtest/gtest.h>

using rapporttest::Ausgabe;
using rapporttest::FakePraesentation;
using Zeilen = std::vector<std::wstring>;

namespace {

// Common ground of the tests: A is "1", C is "3", and no other variable exists. The dispatcher is
// declared before the fake, because the fake signs off from it when destroyed.
struct Bedingung : ::testing::Test {
    CCommandDispatcher dispatcher;
    FakePraesentation fake{dispatcher};
    CRapport r;
    CRapportVariablenListe variablen;
    Ausgabe ausgabe;

    Bedingung() {
        variablen.Definieren(L"A", L"1");
        variablen.Definieren(L"C", L"3");
        r.Praesentation = &fake;
    }
    bool Wenn(std::vector<CString> z) {
        // Setzen takes twelve texts: the command, texts 1 to 5 and six key texts. Padding lets a
        // case list only the leading ones it needs.
        z.resize(12);
        CRapportBefehl b;
        b.Setzen(z[0], z[1], z[2], z[3], z[4], z[5], z[6], z[7], z[8], z[9], z[10], z[11]);
        // Placeholders are substituted before the condition is judged, as the cases with "[A]"
        // require.
        b.VariablenEinsetzen(variablen);
        return r.Bedingung(&dispatcher, b, variablen);
    }
};

TEST_F(Bedingung, DefinedVariablesWithPairsLeftToRight) {
    struct Fall {
        std::vector<CString> zeile;
        bool wahr;
    };
    // Names and connectors alternate: name in text 1, connector in text 2, name in text 3 and so
    // on. There is no precedence of && over ||: "A || B && X" is (true || false) && false and so
    // false, where precedence would give true. In the case with the single "&" A alone is true, so
    // the expected false shows that the evaluation does not stop there. Names are case-sensitive,
    // as "a" shows.
    Fall const faelle[] = {
        {{L"Wenn:Definiert", L"A"}, true},
        {{L"Wenn:def", L"B"}, false},
        {{L"Wenn:!Def", L"B"}, true},
        {{L"Wenn:Def", L"a"}, false},
        {{L"Wenn:Def", L"B", L"||", L"A", L"&&", L"C"}, true},
        {{L"Wenn:Def", L"A", L"||", L"B", L"&&", L"X"}, false},
        {{L"Wenn:Def", L"B", L"&&", L"A", L"||", L"C"}, true},
        {{L"Wenn:Def", L"A", L"&", L"B", L"&&", L"X"}, false},
        {{L"Wenn:!Def", L"A", L"&&", L"C"}, false},
    };
    for (Fall const& f : faelle)
        EXPECT_EQ(Wenn(f.zeile), f.wahr) << f.zeile[0].GetString() << " " << f.zeile[1].GetString();
}

TEST_F(Bedingung, TextsEqual) {
    struct Fall {
        std::vector<CString> zeile;
        bool wahr;
    };
    // Texts 1 and 2 are the first pair, text 3 a connector and texts 4 and 5 the second pair; mode
    // is the next connector, followed by channel and the third key text as the third pair. An
    // unknown connector such as "und" leaves its pair out, or "x" against "y" would make the line
    // false. An empty connector skips only its own pair: a = a, then "&&" with k and l, still
    // gives false.
    Fall const faelle[] = {
        {{L"Wenn:IstGleich", L"abc", L"abc"}, true},
        {{L"Wenn:IsEqual", L"abc", L"ABC"}, false},
        {{L"Wenn:IstGleich", L"[A]", L"1"}, true},
        {{L"Wenn:!IstGleich", L"[A]", L"1"}, false},
        {{L"Wenn:IstGleich", L"a", L"a", L"&&", L"x", L"y"}, false},
        {{L"Wenn:IstGleich", L"a", L"b", L"||", L"x", L"x"}, true},
        {{L"Wenn:IstGleich", L"a", L"a", L"und", L"x", L"y"}, true},
        {{L"Wenn:IstGleich", L"a", L"a", L"", L"", L"", L"&&", L"k", L"l"}, false},
        {{L"Wenn:IstGleich", L"a", L"b", L"", L"", L"", L"||", L"k", L"k"}, true},
    };
    for (Fall const& f : faelle)
        EXPECT_EQ(Wenn(f.zeile), f.wahr) << f.zeile[1].GetString() << " " << f.zeile[2].GetString();
}

TEST_F(Bedingung, QuestionsToThePresentation) {
    struct Fall {
        wchar_t const* wort;
        wchar_t const* befehl;
        long antwort;
        bool wahr;
    };
    // Just the answer 1 makes a question true; 0, 4 and 8 count as false, and the exclamation mark
    // turns that round. The command sent is the German spelling even for an English word.
    Fall const faelle[] = {
        {L"Daten", L"Daten:DatenVorhanden", 1, true},
        {L"data", L"Daten:DatenVorhanden", 8, false},
        {L"!Data", L"Daten:DatenVorhanden", 4, true},
        {L"IsVyrMeasurement", L"Daten:IstVyrMessung", 1, true},
        {L"DatenTextGleich", L"Daten:DatenTextGleich", 0, false},
        {L"DataValueEquals", L"Daten:DatenWertGleich", 1, true},
        {L"DataLimitNok", L"Daten:DatenGrenzeNio", 1, true},
        {L"!DatenGrenzeNio", L"Daten:DatenGrenzeNio", 8, true},
    };
    for (Fall const& f : faelle) {
        // Emptied per case, so that the count below proves that one condition asks exactly once.
        fake.gesendet.clear();
        fake.antworten[f.befehl] = f.antwort;
        EXPECT_EQ(Wenn({CString(L"If:") + f.wort, L"box", L"wert", L"", L"3", L"", L"m"}), f.wahr) << f.wort;
        ASSERT_EQ(fake.gesendet.size(), 1u);
        EXPECT_EQ(fake.gesendet[0].text, f.befehl);
        // The texts and the key travel with the question unchanged, at the same positions as in
        // the line.
        EXPECT_EQ(fake.gesendet[0].texte.Text(1), L"box");
        EXPECT_EQ(fake.gesendet[0].texte.Text(4), L"3");
        EXPECT_EQ(fake.gesendet[0].quinter.mode, L"m");
    }
}

TEST_F(Bedingung, VerdictOfTheMeasurementInFocus) {
    EXPECT_FALSE(Wenn({L"Wenn:BewertungIO"}));
    // Without a measurement in focus there is no verdict to negate, so the plain and the negated
    // word are both false.
    EXPECT_FALSE(Wenn({L"Wenn:!BewertungIO"}));
    fake.fokus = true;
    fake.bewertung = 1;
    EXPECT_TRUE(Wenn({L"Wenn:TestResultOK"}));
    fake.bewertung = 2;
    EXPECT_FALSE(Wenn({L"Wenn:BewertungIO"}));
    EXPECT_TRUE(Wenn({L"Wenn:!BewertungIO"}));
    // A missing presentation is treated like a missing focus: false, even when negated.
    r.Praesentation = nullptr;
    EXPECT_FALSE(Wenn({L"Wenn:!BewertungIO"}));
    // The verdict comes through FokusBewertung, not as a command, so nothing was sent.
    EXPECT_TRUE(fake.gesendet.empty());
}

TEST_F(Bedingung, UnknownWordsAreTrueWithTheirMessage) {
    // An unknown word lets the lines under it run, and the exclamation mark does not change that.
    // The message appears although no trace is switched on, and it quotes the word with its mark.
    EXPECT_TRUE(Wenn({L"Wenn:Irgendwas"}));
    EXPECT_TRUE(Wenn({L"Wenn:!Irgendwas"}));
    EXPECT_TRUE(Wenn({L"Wenn:!"}));
    EXPECT_EQ(ausgabe.Zeilen(),
              (Zeilen{L"Unknown conditional expression: Wenn:Irgendwas",
                      L"Unknown conditional expression: Wenn:!Irgendwas", L"Unknown conditional expression: Wenn:!"}));
}

TEST_F(Bedingung, TraceLines) {
    r.Ablaufbericht = 1;
    Wenn({L"Wenn:Def", L"A", L"||", L"B"});
    Wenn({L"Wenn:IstGleich", L"[A]", L"1", L"&&", L"x", L"y"});
    fake.antworten[L"Daten:DatenVorhanden"] = 8;
    Wenn({L"Wenn:Daten", L"box"});
    fake.antworten[L"Daten:DatenTextGleich"] = 0;
    Wenn({L"Wenn:DatenTextGleich", L"box", L"t"});
    fake.antworten[L"Daten:DatenWertGleich"] = 4;
    Wenn({L"Wenn:DatenWertGleich", L"box", L"2.5"});
    Wenn({L"Wenn:!IstVyrMessung"});
    fake.fokus = true;
    fake.bewertung = 1;
    Wenn({L"Wenn:!BewertungIO"});
    // The seven conditions give ten lines. A connected pair reports the result so far, not its
    // own: B is undefined, yet its line says true because A already was. Negation does not show
    // either: the line for "!IstVyrMessung" says true for the answer 1. The presence question
    // prints its code as a number, while the text comparison turns 0 into "verschieden" and the
    // value comparison leaves the place empty for 4.
    EXPECT_EQ(ausgabe.Zeilen(), (Zeilen{
                                    L"Bedingung Parameter \"A\" definiert: true",
                                    L"gesucht in: [A]=1, [C]=3",
                                    L"       || Parameter \"B\" definiert: true",
                                    L"Bedingung [A] = 1: true",
                                    L"       && x = y: false",
                                    L"Bedingung Daten:DatenVorhanden box: 8",
                                    L"Bedingung Daten:DatenTextGleich box = t: verschieden",
                                    L"Bedingung Daten:DatenWertGleich box = 2.5: ",
                                    L"Bedingung 'ist Vyr-Messung': true",
                                    L"Bedingung BewertungIO: 1",
                                }));
}

}  // namespace
