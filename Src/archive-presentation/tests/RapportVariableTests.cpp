// Report variables: the edge cases of choices and values, the placeholders, sea lists as the
// separate sea reader (testdata/read_sea.py) sees them, substitution in report lines, and random
// sequences of operations against the Python model (testdata/report_variables.py).
#include "archive-presentation/RapportVariable.h"
#include "archive-presentation/reports/Rapport.h"
#include "archive-presentation/reports/RapportBefehl.h"
#include "archive-presentation/reports/tests/FakePraesentation.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "PellionTestSupport.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using pelliontest::SeeLesen;

namespace {

// Each row gives a name and title, then the stored name, the resulting title and the three
// placeholders. The constructor takes one enclosing pair of square brackets off the name, while an
// empty title takes the name as it was given: "[Serie]" is stored as "Serie" but titled "[Serie]".
// Braces are not removed, and a lone "[" is no pair and stays.
TEST(RapportVariable, BracketsAndTitles) {
    struct Fall {
        wchar_t const* name;
        wchar_t const* titel;
        wchar_t const* gespeichert;
        wchar_t const* titelDanach;
        wchar_t const* wert;
        wchar_t const* titelPh;
        wchar_t const* textPh;
    };
    Fall const faelle[] = {
        {L"[Serie]", L"", L"Serie", L"[Serie]", L"[Serie]", L"{Serie}", L"{:Serie}"},
        {L"Serie", L"Die Serie", L"Serie", L"Die Serie", L"[Serie]", L"{Serie}", L"{:Serie}"},
        {L"{Serie}", L"", L"{Serie}", L"{Serie}", L"[{Serie}]", L"{{Serie}}", L"{:{Serie}}"},
        {L"[]", L"", L"", L"[]", L"[]", L"{}", L"{:}"},
        {L"[", L"", L"[", L"[", L"[[]", L"{[}", L"{:[}"},
        {L"", L"", L"", L"", L"[]", L"{}", L"{:}"},
    };
    for (Fall const& f : faelle) {
        SCOPED_TRACE(f.name);
        CRapportVariable v(f.name, f.titel);
        EXPECT_EQ(v.Name(), f.gespeichert);
        EXPECT_EQ(v.Titel(), f.titelDanach);
        EXPECT_EQ(v.art, 0);
        EXPECT_TRUE(v.auswahl.empty());
        EXPECT_TRUE(v.Wert().IsEmpty() && v.WertText().IsEmpty());
        EXPECT_EQ(v.WertPlatzhalter(), f.wert);
        EXPECT_EQ(v.TitelPlatzhalter(), f.titelPh);
        EXPECT_EQ(v.WertTextPlatzhalter(), f.textPh);
    }
    // Unlike the constructor, NameUndTitelSetzen stores the name with its brackets; the empty
    // title again takes the name as given.
    CRapportVariable v(L"[A]", L"T");
    v.NameUndTitelSetzen(L"[B]", L"");
    EXPECT_EQ(v.Name(), L"[B]");
    EXPECT_EQ(v.Titel(), L"[B]");
}

TEST(RapportVariable, PlaceholdersAreStringsOfTheirOwnForAnyLength) {
    CRapportVariable a(L"A", L""), b(L"B", L"");
    // Two placeholders in one expression stay distinct.
    CString const beide =
        a.WertPlatzhalter() + L"/" + b.WertPlatzhalter() + L"/" + a.TitelPlatzhalter() + L"/" + b.WertTextPlatzhalter();
    EXPECT_EQ(beide, L"[A]/[B]/{A}/{:B}");
    // Long names must come out whole, with nothing cut off between the brackets.
    for (int laenge : {500, 501, 502, 3000}) {
        CString const name(L'n', laenge);
        CRapportVariable lang(name, L"");
        EXPECT_EQ(lang.WertPlatzhalter(), L"[" + name + L"]");
        EXPECT_EQ(lang.TitelPlatzhalter(), L"{" + name + L"}");
        EXPECT_EQ(lang.WertTextPlatzhalter(), L"{:" + name + L"}");
    }
}

// With art 0 a value has to be one of the choices, and the flag of WertSetzen decides whether an
// unknown pair is added or refused. With art 1 any value is taken and the choices are left alone.
TEST(RapportVariable, ValuesMustBeChoicesUnlessFree) {
    CRapportVariable v(L"V", L"");
    // A refused value changes neither the choices nor the current value.
    EXPECT_FALSE(v.WertSetzen({L"1", L"eins"}, false));
    EXPECT_TRUE(v.auswahl.empty());
    EXPECT_TRUE(v.Wert().IsEmpty());
    EXPECT_TRUE(v.WertSetzen({L"1", L"eins"}, true));
    EXPECT_EQ(v.auswahl, (std::vector<SRapportWert>{{L"1", L"eins"}}));
    EXPECT_EQ(v.WertText(), L"eins");
    // The pair counts, not the value alone.
    EXPECT_FALSE(v.WertSetzen({L"1", L"one"}, false));
    EXPECT_EQ(v.WertText(), L"eins");
    EXPECT_FALSE(v.WertWaehlen(L"2"));
    EXPECT_EQ(v.Wert(), L"1");
    // A choice without a text takes its value as the text, so this one is stored as "2"/"2".
    v.AuswahlHinzufuegen({L"2", L""});
    EXPECT_EQ(v.auswahl.back(), (SRapportWert{L"2", L"2"}));
    EXPECT_EQ(v.Wert(), L"1");  // not the only choice
    EXPECT_TRUE(v.WertWaehlen(L"2"));
    EXPECT_EQ(v.WertText(), L"2");
    // Replacing finds the choice by its whole pair, which is why the text is given as "2" and not
    // as the empty string it was added with.
    v.AuswahlErsetzen({L"2", L"2"}, {L"3", L"drei"});
    EXPECT_EQ(v.auswahl.back(), (SRapportWert{L"3", L"drei"}));
    EXPECT_EQ(v.Wert(), L"2");  // the current value is a copy
    v.AuswahlEntfernen({L"1", L"eins"});
    EXPECT_EQ(v.auswahl, (std::vector<SRapportWert>{{L"3", L"drei"}}));
    EXPECT_TRUE(CRapportVariable::IstAuswahl({L"a", L"b"}, {L"a", L"b"}));
    // The texts are compared with regard to case.
    EXPECT_FALSE(CRapportVariable::IstAuswahl({L"a", L"b"}, {L"a", L"B"}));

    CRapportVariable frei(L"F", L"");
    frei.art = 1;
    EXPECT_TRUE(frei.WertSetzen({L"x", L"y"}, false));
    EXPECT_TRUE(frei.auswahl.empty());
    // Adding a choice to a free variable does not bind it to the list: choosing "1" below gives
    // the text "1", not the "eins" of the matching choice.
    frei.AuswahlHinzufuegen({L"1", L"eins"});
    EXPECT_TRUE(frei.WertWaehlen(L"1"));
    EXPECT_EQ(frei.WertText(), L"1");  // any text: value and text alike
}

// When the current choice is removed, the first one left takes its place, and with none left the
// value and text become empty.
TEST(RapportVariable, RemovingChoices) {
    CRapportVariable v(L"V", L"");
    for (wchar_t const* w : {L"1", L"2", L"3"})
        v.AuswahlHinzufuegen({w, w});
    // The first choice added to an empty list becomes the current one, and the later two do not
    // displace it.
    EXPECT_EQ(v.Wert(), L"1");
    EXPECT_TRUE(v.WertWaehlen(L"2"));
    CRapportVariable andere(L"V", L"");
    andere.AuswahlHinzufuegen({L"2", L"2"});
    // "9" is no choice of v, so removing it has no effect; only "2" goes, leaving "1" and "3".
    andere.AuswahlHinzufuegen({L"9", L"9"});
    v.AuswahlenEntfernen(andere);
    EXPECT_EQ(v.auswahl, (std::vector<SRapportWert>{{L"1", L"1"}, {L"3", L"3"}}));
    EXPECT_EQ(v.Wert(), L"1");
    // The variable is its own argument here, so the list being walked is also the list being
    // emptied. Removal has to cope with that and still reach the last choice.
    v.AuswahlenEntfernen(v);
    EXPECT_TRUE(v.auswahl.empty());
    EXPECT_TRUE(v.Wert().IsEmpty() && v.WertText().IsEmpty());
    CRapportVariable frei(L"F", L"");
    frei.AuswahlHinzufuegen({L"1", L"1"});
    // art is set after the choice was added, so there is something to remove, and a free variable
    // keeps it.
    frei.art = 1;
    frei.AuswahlenEntfernen(frei);
    EXPECT_EQ(frei.auswahl.size(), 1u);
}

// Writes six choices to a sea file, checks them with the separate reader and then reads them back
// through AuswahlLesen. An empty value is stored as "," so that the line still has a first field.
TEST(RapportVariable, SeaListsWriteTheEmptyValueAsAComma) {
    platform::testing::TempFolder ordner("rapportvariable");
    CRapportVariable v(L"V", L"");
    v.AuswahlHinzufuegen({L"", L"keiner"});
    // Value and text are both empty here: only the value turns into a comma, the text stays empty
    // in the file.
    v.AuswahlHinzufuegen({L"", L""});
    v.AuswahlHinzufuegen({L"a b", L"mit \"Leer\""});
    v.AuswahlHinzufuegen({L"\u00e4", L"\u00fc"});
    v.AuswahlHinzufuegen({L",", L"Komma"});
    v.AuswahlHinzufuegen({L"z z", L"\x7e"});
    CString const pfad = ordner.File("Variablen.sea");
    {
        // The inner block ends the writing sea before the file is read again by others.
        CResourceSea sea;
        CResourceList liste(&sea, L"Auswahl");
        // This old line must be gone after writing: the reader finds "," at index 0 and nothing at
        // index 6, so the list is replaced and not appended to.
        liste.AddLineTail()->SetString(L"alt", 0);
        v.AuswahlSchreiben(liste);
        ASSERT_TRUE(sea.SaveAs(pfad));
    }
    auto const e = SeeLesen(pfad);
    EXPECT_EQ(e.at("Auswahl[0]"), (std::vector<std::string>{",", "keiner"}));
    EXPECT_EQ(e.at("Auswahl[1]"), (std::vector<std::string>{",", ""}));
    EXPECT_EQ(e.at("Auswahl[2]"), (std::vector<std::string>{"a b", "mit \"Leer\""}));
    // The separate reader gives UTF-8, so each umlaut shows as two bytes.
    EXPECT_EQ(e.at("Auswahl[3]"), (std::vector<std::string>{"\xc3\xa4", "\xc3\xbc"}));
    EXPECT_EQ(e.at("Auswahl[5]"), (std::vector<std::string>{"z z", "~"}));
    EXPECT_EQ(e.count("Auswahl[6]"), 0u);

    CResourceSea gelesen;
    ASSERT_TRUE(gelesen.OpenFileBase(pfad));
    CResourceList liste(&gelesen, L"Auswahl");
    CRapportVariable zurueck(L"V", L"");
    // Set to free beforehand to show that reading a list with lines binds the variable to its
    // choices again.
    zurueck.art = 1;
    zurueck.AuswahlLesen(liste);
    EXPECT_EQ(zurueck.art, 0);
    ASSERT_EQ(zurueck.auswahl.size(), 6u);
    EXPECT_EQ(zurueck.auswahl[5], (SRapportWert{L"z z", L"~"}));
    EXPECT_EQ(zurueck.auswahl[0], (SRapportWert{L"", L"keiner"}));
    EXPECT_EQ(zurueck.auswahl[1], (SRapportWert{L"", L""}));
    EXPECT_EQ(zurueck.auswahl[2], (SRapportWert{L"a b", L"mit \"Leer\""}));
    EXPECT_EQ(zurueck.auswahl[3], (SRapportWert{L"\u00e4", L"\u00fc"}));
    // A value that is a comma itself reads back as the empty value: the sea list cannot tell.
    EXPECT_EQ(zurueck.auswahl[4], (SRapportWert{L"", L"Komma"}));
    // After reading, the first choice is the current one, here the empty value with the text
    // "keiner".
    EXPECT_EQ(zurueck.aktuell, zurueck.auswahl[0]);

    // Other control characters cannot stand in a sea line: nothing is written, the list stays.
    for (wchar_t const* boese : {L"a\nb", L"a\rb", L"a\tb", L"\x01", L"x\x1f", L"\x7f"}) {
        // PrintToString writes the control characters as escapes, so a failure names the string
        // readably.
        SCOPED_TRACE(testing::PrintToString(std::wstring(boese)));
        for (bool alsText : {false, true}) {
            // A fresh copy for each case: it grows to seven choices, while the six lines from the
            // file must stay as they are. The bad character is tried once in the value and once in
            // the text.
            CRapportVariable b = zurueck;
            b.AuswahlHinzufuegen(alsText ? SRapportWert{L"w", boese} : SRapportWert{boese, L"t"});
            EXPECT_FALSE(b.AuswahlSchreiben(liste));
            EXPECT_EQ(liste.NrElements(), 6u);
            EXPECT_EQ(b.auswahl.size(), 7u);
        }
    }

    // An empty list frees the variable.
    CResourceSea leer;
    // The variable still holds six choices and a current value; reading the empty list has to
    // clear both.
    CResourceList keine(&leer, L"Auswahl");
    zurueck.AuswahlLesen(keine);
    EXPECT_EQ(zurueck.art, 1);
    EXPECT_TRUE(zurueck.auswahl.empty());
    EXPECT_TRUE(zurueck.Wert().IsEmpty());
}

// A line with a single field gives that field as value and text. For "," the comma is turned into
// the empty value first, so the text is empty as well and not a comma.
TEST(RapportVariable, LinesWithOneValueTakeItAsText) {
    CResourceSea sea;
    CResourceList liste(&sea, L"A");
    liste.AddLineTail()->SetString(L"nur", 0);
    liste.AddLineTail()->SetString(L",", 0);
    CRapportVariable v(L"V", L"");
    v.AuswahlLesen(liste);
    EXPECT_EQ(v.auswahl, (std::vector<SRapportWert>{{L"nur", L"nur"}, {L"", L""}}));
}

// Definieren on a known name adds the new value as a further choice, makes it current and takes
// over the new title. Names are stored without brackets, so "[S]" and "S" meet in one variable.
TEST(RapportVariablenListe, DefiningTwiceMergesAndUnknownNamesAreNone) {
    CRapportVariablenListe liste;
    liste.Definieren(L"[S]", L"1");
    liste.Definieren(L"S", L"2");
    ASSERT_EQ(liste.GetCount(), 1);
    CRapportVariable const* s = liste.Variable(L"S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->auswahl, (std::vector<SRapportWert>{{L"1", L"1"}, {L"2", L"2"}}));
    EXPECT_EQ(s->Wert(), L"2");
    EXPECT_EQ(s->Titel(), L"S");  // the second definition's title
    // Lookup is by the bare name and with regard to case, so neither "s" nor "[S]" finds the
    // variable.
    EXPECT_EQ(liste.Variable(L"s"), nullptr);
    EXPECT_EQ(liste.VariableSuchen(L"[S]"), nullptr);
    // Defined as free, F takes "x" as its value without listing it as a choice.
    liste.Definieren(L"F", L"x", 1);
    EXPECT_EQ(liste.Variable(L"F")->art, 1);
    EXPECT_TRUE(liste.Variable(L"F")->auswahl.empty());
    EXPECT_EQ(liste.ErsteOhneWert(), nullptr);
    // Einfuegen returns the list, which allows the chain. Of the two variables without a value,
    // the one inserted first is found.
    liste.Einfuegen(CRapportVariable(L"Leer", L"")).Einfuegen(CRapportVariable(L"Leer2", L""));
    ASSERT_NE(liste.ErsteOhneWert(), nullptr);
    EXPECT_EQ(liste.ErsteOhneWert()->Name(), L"Leer");

    CRapportVariablenListe ohne;
    ohne.Definieren(L"Q", L"9");
    // Q is unknown to the list and is not added; the count of 3 further down, after S is removed,
    // confirms it.
    liste.WerteUebernehmen(ohne);
    EXPECT_EQ(liste.Variable(L"S")->Wert(), L"2");
    ohne.Definieren(L"S", L"7");
    liste.WerteUebernehmen(ohne);
    EXPECT_EQ(liste.Variable(L"S")->Wert(), L"7");
    // The value 7 taken over from the other list was no choice of S, so it joins 1 and 2 as the
    // third.
    EXPECT_EQ(liste.Variable(L"S")->auswahl.size(), 3u);
    liste.AlleEntfernen(ohne);
    EXPECT_EQ(liste.Variable(L"S"), nullptr);
    EXPECT_EQ(liste.GetCount(), 3);
    // The list is its own argument, so it must not lose its place while it removes its own
    // entries.
    liste.AlleEntfernen(liste);
    EXPECT_TRUE(liste.IsEmpty());
}

// An empty list still writes its heading and line end. Otherwise the variables follow as
// [name]=value, separated by commas, and one without a value ends at the equals sign.
TEST(RapportVariablenListe, AusgebenWritesPiecesOfOneLine) {
    rapporttest::Ausgabe ausgabe;
    CRapportVariablenListe liste;
    liste.Ausgeben(L"Kopf: ", L"\n");
    liste.Definieren(L"A", L"1");
    liste.Definieren(L"[B C]", L"");
    liste.Ausgeben(L"Start with: ", L"\n");
    EXPECT_EQ(ausgabe.Zeilen(), (std::vector<std::wstring>{L"Kopf: ", L"Start with: [A]=1, [B C]="}));
}

// A report's parameters keep their stored choices when a new one cannot be stored, and say so.
TEST(RapportVariable, AReportKeepsStoredChoicesThatCannotBeReplaced) {
    // Made before anything is written, so that it records the output of the whole test.
    rapporttest::Ausgabe ausgabe;
    CResourceSea sea;
    CRapport rapport;
    rapport.Name = L"R";
    rapport.Schluessel = L"R";
    CRapportVariable v(L"P", L"Titel");
    v.AuswahlHinzufuegen({L"1", L"eins"});
    rapport.Parameter.Einfuegen(v);
    // The first save succeeds silently and leaves the choice "1" in the sea for the failed save to
    // preserve.
    rapport.ParameterSpeichern(&sea, L"R_Params");
    ASSERT_TRUE(ausgabe.Zeilen().empty());
    // The line break in the text cannot be stored. The second save must report this and leave out
    // the new choice along with any change to the old one.
    rapport.Parameter.Variable(L"P")->AuswahlHinzufuegen({L"2", L"zwei\nZeilen"});
    rapport.ParameterSpeichern(&sea, L"R_Params");
    EXPECT_EQ(ausgabe.Zeilen(), (std::vector<std::wstring>{L"Rapport 'R': a choice of parameter 'P' holds a control "
                                                           L"character; its stored choices stay as they were"}));
    // A new report starts without parameters, so what it holds after loading comes from the sea.
    CRapport gelesen;
    gelesen.Schluessel = L"R";
    gelesen.ParameterLaden(&sea, L"R_Params");
    ASSERT_EQ(gelesen.Parameter.GetCount(), 1);
    EXPECT_EQ(gelesen.Parameter.variablen[0].auswahl, (std::vector<SRapportWert>{{L"1", L"eins"}}));
    EXPECT_EQ(gelesen.Parameter.variablen[0].art, 0);
}

// Substitution of report lines takes the values, titles and texts, also of over-long names and
// of values holding brackets and control characters.
TEST(RapportVariablenListe, ReportLinesTakeValuesTitlesAndTexts) {
    CString const lang(L'x', 600);
    CRapportVariablenListe liste;
    CRapportVariable serie(L"[Serie]", L"Die Serie");
    serie.WertSetzen({L"12", L"Serie zw\u00f6lf"}, true);
    liste.Einfuegen(serie);
    liste.Definieren(lang, L"lang");
    // Made free so that a value with a tab, a line break and another variable's placeholder is
    // accepted.
    liste.Definieren(L"S", L"a\tb\r\n[Serie]", 1);
    CRapportBefehl b;
    // The first text is the command with its argument after the colon, and the following ones are
    // read back as Text(1) onwards. Square brackets take the value, braces the title, and braces
    // with a colon the value's text.
    b.Setzen(L"Daten:[Serie]", L"[Serie]-{Serie}-{:Serie}", L"[" + lang + L"]", L"{S}|[S]", L"[Unbekannt]", L"", L"",
             L"", L"", L"", L"", L"");
    ASSERT_TRUE(b.VariablenEinsetzen(liste));
    EXPECT_EQ(b.Argument, L"12");
    EXPECT_EQ(b.Texte.Text(1), L"12-Die Serie-Serie zw\u00f6lf");
    // The name of 600 characters has to be matched in full for its placeholder to be replaced.
    EXPECT_EQ(b.Texte.Text(2), L"lang");
    // S comes after Serie in the list: its value's placeholder stays.
    EXPECT_EQ(b.Texte.Text(3), L"S|a\tb\r\n[Serie]");
    // A placeholder whose name is not in the list stays in the line unchanged.
    EXPECT_EQ(b.Texte.Text(4), L"[Unbekannt]");
}

// Random sequences of operations on two lists give the states the Python model gives.
TEST(RapportVariablenListe, RandomSequencesFollowTheModel) {
    platform::testing::TempFolder ordner("rapportvariable");
    // The pools are small so that names and values often collide, which is where merging and
    // removing matter. None of the strings holds a tab, line break, bar, colon or semicolon, since
    // those separate the fields in the lines below.
    wchar_t const* namen[] = {L"A", L"B", L"[A]", L"[C]", L"C"};
    wchar_t const* werte[] = {L"", L"1", L"2", L"x"};
    wchar_t const* texte[] = {L"", L"t", L"1"};
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        // The generator's sequence is fixed by the C++ standard, so a failing seed fails the same
        // way again. The remainder is used instead of a standard distribution, whose results may
        // differ between libraries.
        std::mt19937 zufall(seed);
        auto const eins = [&](auto const& feld) { return feld[zufall() % std::size(feld)]; };
        CRapportVariablenListe l, o;
        std::wstring befehle;
        std::wstring erwartet;
        // Spells out a list in the form the model prints, so any change here needs the same change
        // in the script. After defining A with value 1 in l, the state is "L", a tab and
        // "A|A|0|1|1|1:1": name, title, art, value, text and then the choices.
        auto const zustand = [](wchar_t const* tag, CRapportVariablenListe const& liste) {
            std::wstring z = tag;
            for (CRapportVariable const& v : liste.variablen) {
                z += L"\t";
                z += std::wstring(v.Name()) + L"|" + v.Titel().GetString() + L"|" + std::to_wstring(v.art) + L"|" +
                     v.Wert().GetString() + L"|" + v.WertText().GetString() + L"|";
                for (size_t i = 0; i < v.auswahl.size(); ++i)
                    z += (i > 0 ? L";" : L"") + std::wstring(v.auswahl[i].wert) + L":" + v.auswahl[i].text.GetString();
            }
            return z;
        };
        // Lookups need the bare name, so "[A]" becomes "A". Definieren gets the name as drawn,
        // because taking off the brackets is part of what it is tested for.
        auto const kurz = [](CString const& n) {
            return n.GetLength() >= 2 && n[0] == L'[' ? n.Mid(1, n.GetLength() - 2) : n;
        };
        for (int schritt = 0; schritt < 300; ++schritt) {
            bool const aufL = zufall() % 2 == 0;
            CRapportVariablenListe& ziel = aufL ? l : o;
            std::wstring const tag = aufL ? L"L" : L"O";
            // The three draws are separate statements, which fixes their order; as arguments of
            // one call they could be drawn in any order.
            CString const name = eins(namen);
            CString const wert = eins(werte);
            CString const text = eins(texte);
            std::wstring antwort;
            std::wstring zeile;
            switch (zufall() % 10) {
            case 0:
            case 1: {
                // About one definition in three makes the variable free.
                int const art = zufall() % 3 == 0 ? 1 : 0;
                ziel.Definieren(name, wert, art);
                zeile =
                    L"D\t" + tag + L"\t" + name.GetString() + L"\t" + wert.GetString() + L"\t" + std::to_wstring(art);
                break;
            }
            case 2: {
                bool const add = zufall() % 2 == 0;
                CRapportVariable* v = ziel.Variable(kurz(name));
                // A missing variable answers "-", which keeps it apart from a refused value, "0".
                antwort = v == nullptr ? L"-" : (v->WertSetzen({wert, text}, add) ? L"1" : L"0");
                zeile = L"S\t" + tag + L"\t" + kurz(name).GetString() + L"\t" + wert.GetString() + L"\t" +
                        text.GetString() + L"\t" + (add ? L"1" : L"0");
                break;
            }
            case 3:
            case 4: {
                bool const hinzu = zufall() % 2 == 0;
                // If the variable is missing nothing happens, but the line is still written, so
                // the model must skip it in the same way.
                if (CRapportVariable* v = ziel.Variable(kurz(name))) {
                    if (hinzu)
                        v->AuswahlHinzufuegen({wert, text});
                    else
                        v->AuswahlEntfernen({wert, text});
                }
                zeile = (hinzu ? L"A\t" : L"X\t") + tag + L"\t" + kurz(name).GetString() + L"\t" + wert.GetString() +
                        L"\t" + text.GetString();
                break;
            }
            case 5:
                if (CRapportVariable* v = l.Variable(kurz(name))) {
                    CRapportVariable const* andere = o.Variable(kurz(name));
                    // Without a counterpart in o the variable is subtracted from itself, which
                    // covers the self-removal case here too.
                    v->AuswahlenEntfernen(andere != nullptr ? *andere : *v);
                }
                zeile = L"R\t" + std::wstring(kurz(name).GetString());
                break;
            case 6: {
                bool const take = zufall() % 2 == 0;
                // Copies from o into l only; the flag is passed on to the model unchanged.
                if (CRapportVariable const* v = o.Variable(kurz(name)))
                    l.VariableEinfuegen(*v, take);
                zeile = L"I\t" + std::wstring(kurz(name).GetString()) + L"\t" + (take ? L"1" : L"0");
                break;
            }
            case 7:
                l.WerteUebernehmen(o);
                zeile = L"W";
                break;
            case 8:
                if (zufall() % 2 == 0) {
                    l.VariableEntfernen(CRapportVariable(kurz(name), L""));
                    zeile = L"E\t" + std::wstring(kurz(name).GetString());
                } else {
                    l.AlleEntfernen(o);
                    zeile = L"N";
                }
                break;
            default: {
                // A pure query: the lists stay as they are and only the answer is compared.
                CRapportVariable const* k = ziel.ErsteOhneWert();
                antwort = k == nullptr ? L"-" : std::wstring(k->Name());
                zeile = L"K\t" + tag;
                break;
            }
            }
            befehle += zeile + L"\n";
            // One line per step in both texts keeps operation, own state and model state at the
            // same line number.
            erwartet += antwort + L"\t" + zustand(L"L", l) + L"\t" + zustand(L"O", o) + L"\n";
        }
        std::string const datei = (ordner / ("ops" + std::to_string(seed) + ".txt")).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the script reads it.
        std::ofstream(datei, std::ios::binary) << platform::ToUtf8(CString(befehle.c_str()));
        std::string ausgabe;
        int const code = platform::testing::RunCommand(
            "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("report_variables.py")) + " " +
                platform::testing::ShellQuoted(datei),
            ausgabe);
        ASSERT_EQ(code, 0) << ausgabe;
        std::istringstream modell(ausgabe);
        std::istringstream eigen(platform::ToUtf8(CString(erwartet.c_str())));
        std::istringstream ops(platform::ToUtf8(CString(befehle.c_str())));
        std::string a, b, op;
        int n = 0;
        while (std::getline(eigen, a)) {
            // Read in step with the states so that a mismatch can name the operation that led to
            // it.
            std::getline(ops, op);
            ASSERT_TRUE(std::getline(modell, b)) << "line " << n;
            ASSERT_EQ(a, b) << "after step " << n << ": " << op;
            ++n;
        }
        // Confirms that all 300 steps were compared and the loop did not end early.
        EXPECT_EQ(n, 300);
    }
}

}  // namespace
