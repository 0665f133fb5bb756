// Report lines: kinds, arguments, placeholders, substitution and the stored form, this last as
// the separate sea reader (testdata/read_sea.py) sees it.
#include "archive-presentation/reports/Rapport.h"
#include "archive-presentation/reports/RapportVokabular.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "../../tests/PellionTestSupport.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using pelliontest::Eintraege;
using pelliontest::SeeLesen;

namespace {

TEST(RapportBefehl, KindAndArgumentFollowTheText) {
    struct Fall {
        wchar_t const* text;
        int art;
        wchar_t const* argument;
    };
    // The kind comes from the start of the text, the argument from what follows the first colon.
    // Only the words of Wenn and Sonst, with their English forms, ignore case; "stdout:x" and
    // "call:R" are commands for the presentation. Slashes win over the word behind them. The colon
    // must follow the word directly, so "Stdout :Hallo" is no output line, whereas Return needs no
    // colon and matches as a mere beginning, as "Returnieren: x" shows. A colon in first place
    // gives no argument.
    Fall const faelle[] = {
        {L"Daten:OnGraphAuswahl", Fernbefehl, L"OnGraphAuswahl"},
        {L"//Stdout:x", Kommentar, L"x"},
        {L"// Call:R", Kommentar, L"R"},
        {L"Stdout:Hallo", Stdout, L"Hallo"},
        {L"Stdout :Hallo", Fernbefehl, L"Hallo"},
        {L"stdout:x", Fernbefehl, L"x"},
        {L"call:R", Fernbefehl, L"R"},
        {L"Show:Drehzahl", Show, L"Drehzahl"},
        {L"Call:(Rapport-Name)", Call, L"(Rapport-Name)"},
        {L"Wenn:IstGleich", Wenn, L"IstGleich"},
        {L"IF:Def", Wenn, L"Def"},
        {L"wenn:!Daten", Wenn, L"!Daten"},
        {L"Sonst:", Sonst, L""},
        {L"eLsE:", Sonst, L""},
        {L"Def:Const", Def, L"Const"},
        {L"def:Const", Fernbefehl, L"Const"},
        {L"Return", Return, L""},
        {L"Returnieren: x", Return, L" x"},
        {L":nur", Fernbefehl, L""},
        {L"Ende:", Fernbefehl, L""},
        {L"", Fernbefehl, L""},
        {L"/", Fernbefehl, L""},
    };
    for (Fall const& f : faelle) {
        CRapportBefehl b;
        b.Setzen(f.text, L"");
        EXPECT_EQ(b.Art, f.art) << f.text;
        EXPECT_EQ(b.Argument, f.argument) << f.text;
    }
    // After new texts the kind follows only the new text.
    CRapportBefehl b;
    // For a Call line Setzen also reads text 1 as a parameter definition, so "[A]=1" yields one
    // variable.
    b.Setzen(L"Call:R", L"[A]=1");
    EXPECT_EQ(b.AufrufParameter.GetCount(), 1);
    b.Setzen(L"Layouts:AlleSchliessen", L"");
    EXPECT_EQ(b.Art, Fernbefehl);
}

TEST(RapportBefehl, FlagsMarkTheTextsWithBrackets) {
    CRapportBefehl frisch;
    // A command that has not been given texts yet has all flags set, so none of its texts counts
    // as free of placeholders.
    EXPECT_TRUE(frisch.HatPlatzhalter);
    for (bool f : frisch.PlatzhalterIn)
        EXPECT_TRUE(f);
    CRapportBefehl b;
    b.Setzen(L"Daten:X", L"a", L"[b]", L"c", L"", L"", L"", L"{k}", L"", L"", L"", L"s[");
    // Index 0 is the command text, 1 to 5 are the texts and 6 to 11 the key texts from mode to
    // sensor. A single bracket is enough, as "s[" shows; a closed pair is not required.
    bool const erwartet[12] = {false, false, true, false, false, false, false, true, false, false, false, true};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(b.PlatzhalterIn[i], erwartet[i]) << i;
    EXPECT_TRUE(b.HatPlatzhalter);
    b.Setzen(L"Daten:[X]", L"");
    EXPECT_TRUE(b.PlatzhalterIn[0]);
    // Setzen works out all flags again, so the bracket of the line before leaves no trace.
    b.Setzen(L"Daten:X", L"");
    EXPECT_FALSE(b.HatPlatzhalter);
}

TEST(RapportBefehl, SubstitutionFollowsTheVariablesInListOrder) {
    // The same two variables in both orders. Substitution goes through the list once, so a value
    // may bring in a placeholder for a later variable but not for an earlier one. With A first,
    // "x[A]y" becomes "x[B]y" and then "xbeey"; with B first, it stops at "x[B]y".
    CRapportVariablenListe ab;
    ab.Definieren(L"A", L"[B]");
    ab.Definieren(L"B", L"bee");
    CRapportVariablenListe ba;
    ba.Definieren(L"B", L"bee");
    ba.Definieren(L"A", L"[B]");
    CRapportBefehl b;
    b.Setzen(L"Daten:[A]", L"x[A]y", L"{A}", L"{:A}", L"", L"", L"[A]", L"", L"", L"", L"", L"[A]");
    // Works on a copy, because substitution changes Texte, Quinter and Argument and the second
    // order needs the same start.
    CRapportBefehl erst = b;
    ASSERT_TRUE(erst.VariablenEinsetzen(ab));
    EXPECT_EQ(erst.Argument, L"bee");
    EXPECT_EQ(erst.Texte.Text(1), L"xbeey");
    EXPECT_EQ(erst.Texte.Text(2), L"A");  // the title of A
    EXPECT_EQ(erst.Texte.Text(3), L"bee");
    EXPECT_EQ(erst.Quinter.mode, L"bee");
    EXPECT_EQ(erst.Quinter.sensor, L"bee");
    // The line as written survives: TexteWieGeschrieben and Text keep their placeholders, and only
    // the argument is substituted for the command.
    EXPECT_EQ(erst.TexteWieGeschrieben.Text(1), L"x[A]y");
    EXPECT_EQ(erst.Text, L"Daten:[A]");
    CRapportBefehl dann = b;
    ASSERT_TRUE(dann.VariablenEinsetzen(ba));
    EXPECT_EQ(dann.Texte.Text(1), L"x[B]y");
    // Text 1 of Def and Call lines is left alone.
    CRapportBefehl def;
    def.Setzen(L"Def:Const", L"[A]", L"[A]", L"");
    def.VariablenEinsetzen(ab);
    EXPECT_EQ(def.Texte.Text(1), L"[A]");
    EXPECT_EQ(def.Texte.Text(2), L"bee");
    // Case-sensitive.
    CRapportBefehl klein;
    klein.Setzen(L"Daten:X", L"[a]");
    klein.VariablenEinsetzen(ab);
    EXPECT_EQ(klein.Texte.Text(1), L"[a]");
}

TEST(RapportBefehl, TextErsetzenIgnoresTheFlags) {
    CRapportBefehl b;
    // No brackets anywhere, so all flags are off; a replacement that relied on them would change
    // nothing. Text is left alone here as well, although the argument changes.
    b.Setzen(L"Daten:Alt", L"Alt", L"", L"", L"", L"", L"Alt", L"", L"", L"", L"", L"");
    b.TextErsetzen(L"Alt", L"Neu");
    EXPECT_EQ(b.Argument, L"Neu");
    EXPECT_EQ(b.Texte.Text(1), L"Neu");
    EXPECT_EQ(b.Quinter.mode, L"Neu");
    EXPECT_EQ(b.Text, L"Daten:Alt");
}

TEST(RapportBefehl, CallParameters) {
    struct Fall {
        wchar_t const* text;
        std::vector<std::pair<std::wstring, std::wstring>> variablen;
    };
    // A value runs up to the comma and keeps its blanks, so "1 " has one at the end. Square
    // brackets are dropped from a name, curly ones stay part of it. A variable with an empty
    // value, or without an equals sign, is not defined at all.
    Fall const faelle[] = {
        {L"[A]=1,[B]=zwei", {{L"A", L"1"}, {L"B", L"zwei"}}},
        {L"[A]=1 ,{B}=2", {{L"A", L"1 "}, {L"{B}", L"2"}}},
        {L"ohne Klammern", {}},
        {L"[A]=1,[B]=", {{L"A", L"1"}}},
        {L"[A]=1,[B]", {{L"A", L"1"}}},
    };
    for (Fall const& f : faelle) {
        CRapportVariablenListe liste;
        // An entry from before the call: no expected list contains it, so reading replaces the
        // content instead of adding to it, even when the text defines nothing.
        liste.Definieren(L"alt", L"x");
        ParameterDefinitionLesen(f.text, liste, false);
        std::vector<std::pair<std::wstring, std::wstring>> ist;
        for (CRapportVariable const& v : liste.variablen)
            ist.emplace_back(v.Name().GetString(), v.Wert().GetString());
        EXPECT_EQ(ist, f.variablen) << f.text;
    }
}

TEST(RapportBefehl, ResultMessages) {
    CRapportBefehl b;
    b.Setzen(L"Daten:X", L"t1", L"t2", L"t3", L"t4", L"t5", L"m", L"k", L"o", L"i", L"p", L"s");
    // Success has no message, so a caller can test for an empty text.
    EXPECT_EQ(ErgebnisText(b, 1), L"");
    EXPECT_EQ(ErgebnisText(b, 0), L"Daten:X: unknown command!\n");
    // The message names text 1 and five key texts; texts 2 to 5 and the sensor are not in it.
    EXPECT_EQ(ErgebnisText(b, 4), L"Daten:X: target not found (t1 >> m k o i p)\n");
    EXPECT_EQ(ErgebnisText(b, -1), L"Impossible return code! Command 'Daten:X' processed twice?\n");
    EXPECT_EQ(ErgebnisText(b, 5), L"Impossible return code! Command 'Daten:X' processed twice?\n");
}

// Fixture for tests that go through a real file in a temporary folder. Felder saves the sea and
// lets the separate reader take it apart, so an error shared by the writing and reading code would
// still show.
class Gespeichert : public ::testing::Test {
protected:
    seatest::TempFolder ordner;
    // The stored fields of each line of the list, as the separate reader sees them.
    std::vector<std::vector<std::string>> Felder(CResourceSea& sea, wchar_t const* liste) {
        CString const pfad = ordner.File("Zeilen.sea");
        EXPECT_TRUE(sea.SaveAs(pfad));
        Eintraege const alle = SeeLesen(pfad);
        std::vector<std::vector<std::string>> zeilen;
        // Lines are stored as "R[0]", "R[1]" and so on. The loop ends at the first missing index,
        // so a list that does not exist gives an empty result.
        for (int i = 0;; ++i) {
            auto const it = alle.find(platform::ToUtf8(CString(liste)) + "[" + std::to_string(i) + "]");
            if (it == alle.end())
                break;
            zeilen.push_back(it->second);
        }
        return zeilen;
    }
};

TEST_F(Gespeichert, LinesKeepCommasForEmptyFieldsAndDropTrailingEmpties) {
    CResourceSea sea;
    CRapport r;
    r.NamenSetzen(L"R");
    r.NeuerBefehl()->Setzen(L"Layouts:AlleSchliessen", L"");
    r.NeuerBefehl()->Setzen(L"Layouts:OnWipe", L"Seite 1");
    r.NeuerBefehl()->Setzen(L"Daten:DatenVorhanden", L"", L"", L"", L"3", L"");
    r.NeuerBefehl()->Setzen(L"Daten:X", L"n", L"", L"", L"", L"", L"m", L"k", L"", L"", L"", L"s");
    r.NeuerBefehl()->Setzen(L"Daten:Y", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"p", L"");
    {
        CResourceList liste(&sea, L"R");
        r.BefehleSchreiben(liste);
    }
    // A comma stands for an empty field that has a filled one after it, and empty fields at the
    // end are not stored. Texts 4 and 5 are written as "0" instead when a key text follows. The
    // sensor has no field of its own: it is joined to the channel with a middle dot, whose two
    // UTF-8 bytes are spelled out here. A line therefore needs eleven fields at most.
    std::vector<std::vector<std::string>> const erwartet = {
        {"Layouts:AlleSchliessen"},
        {"Layouts:OnWipe", "Seite 1"},
        {"Daten:DatenVorhanden", ",", ",", ",", "3"},
        {"Daten:X", "n", ",", ",", "0", "0", "m", "k\xc2\xb7s"},
        {"Daten:Y", ",", ",", ",", "0", "0", ",", ",", ",", ",", "p"},
    };
    EXPECT_EQ(Felder(sea, L"R"), erwartet);

    // Read back: the same texts, "0" numbers empty, channel and sensor apart again.
    CRapport wieder;
    CResourceList liste(&sea, L"R");
    ASSERT_EQ(wieder.BefehleLesen(liste), 5);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(wieder.Befehle[i]->Text, r.Befehle[i]->Text);
        EXPECT_TRUE(wieder.Befehle[i]->Texte == r.Befehle[i]->Texte) << i;
        EXPECT_TRUE(rapport::QuinterGleich(wieder.Befehle[i]->Quinter, r.Befehle[i]->Quinter)) << i;
    }
    EXPECT_EQ(wieder.Befehle[3]->Quinter.channel, L"k");
    EXPECT_EQ(wieder.Befehle[3]->Quinter.sensor, L"s");
}

TEST_F(Gespeichert, ReadingTreatsCommaBlankAndZeroAsEmpty) {
    CResourceSea sea;
    CResourceList liste(&sea, L"R");
    CResourceEntry* zeile = liste.AddLineTail();
    // Field 0 is the command, 1 to 5 are the texts, 6 to 10 the key texts. The twelfth field lies
    // beyond a line's layout and must not turn up as the sensor, which is checked to be empty
    // below.
    wchar_t const* felder[] = {L"Daten:X", L",",       L" ", L"a", L"0", L"0",
                               L"m",       L"\u00b7s", L"o", L"i", L"p", L"zu viel"};
    for (unsigned i = 0; i < 12; ++i)
        zeile->SetString(felder[i], i);
    // ZeileLesen reads the line the list stands on, so the list is put on its first line before.
    ASSERT_TRUE(liste.GotoHead());
    CRapportBefehl b;
    b.ZeileLesen(liste);
    EXPECT_EQ(b.Texte.Text(1), L"");
    EXPECT_EQ(b.Texte.Text(2), L"");
    EXPECT_EQ(b.Texte.Text(3), L"a");
    EXPECT_EQ(b.Texte.Text(4), L"");
    EXPECT_EQ(b.Texte.Text(5), L"");
    // A dot at the start is part of the channel.
    EXPECT_EQ(b.Quinter.channel, L"\u00b7s");
    EXPECT_EQ(b.Quinter.sensor, L"");
    EXPECT_EQ(b.Quinter.parameter, L"p");
}

TEST_F(Gespeichert, ReportsLoadAndSaveTheirEntries) {
    CResourceSea sea;
    CRapportListe liste;
    CRapport* r = liste.NeuerRapport(L"Test A:1");
    // The key replaces characters of the name: the blank becomes an underscore and the colon a
    // dash. All entries of the report are stored under names that begin with this key.
    EXPECT_EQ(r->Schluessel, L"Test_A-1");
    r->Optionen = 1;
    r->Merkmale = 6;
    r->NeuerBefehl()->Setzen(L"Layouts:OnWipe", L"S");
    CRapportVariable p(L"[Serie]", L"Seriennummer");
    p.AuswahlHinzufuegen({L"1", L"eins"});
    p.AuswahlHinzufuegen({L"2", L"zwei"});
    // Comes after the choices, because a value can be selected only if it is one of them.
    p.WertWaehlen(L"2");
    r->Parameter.variablen.push_back(p);
    r->Speichern(&sea);
    CString const pfad = ordner.File("R.sea");
    ASSERT_TRUE(sea.SaveAs(pfad));
    Eintraege const e = SeeLesen(pfad);
    // Four kinds of entries hang on the key: the options with the flags, the command lines, the
    // parameters with name, title and value, and one list of choices per parameter. The brackets
    // of "[Serie]" are gone from the names.
    EXPECT_EQ(e.at("Test_A-1-Optionen"), (std::vector<std::string>{"1", "6"}));
    EXPECT_EQ(e.at("Test_A-1[0]"), (std::vector<std::string>{"Layouts:OnWipe", "S"}));
    EXPECT_EQ(e.at("Test_A-1_Params[0]"), (std::vector<std::string>{"Serie", "Seriennummer", "2"}));
    EXPECT_EQ(e.at("Test_A-1_Param_Serie[1]"), (std::vector<std::string>{"2", "zwei"}));

    CResourceSea gelesen;
    ASSERT_TRUE(gelesen.Create(pfad));
    CRapport w;
    EXPECT_EQ(w.Laden(&gelesen, L"Test A:1"), 1);
    EXPECT_EQ(w.Optionen, 1);
    EXPECT_EQ(w.Merkmale, 6);
    ASSERT_EQ(w.Parameter.GetCount(), 1);
    EXPECT_EQ(w.Parameter.variablen[0].Titel(), L"Seriennummer");
    // The parameter's line stores only the value "2"; the text "zwei" has to be found again
    // through the list of choices.
    EXPECT_EQ(w.Parameter.variablen[0].WertText(), L"zwei");
    EXPECT_EQ(w.Parameter.variablen[0].auswahl.size(), 2u);

    // An auxiliary report without parameters loses its parameter list.
    r->Parameter.Leeren();
    r->Merkmale = 1;
    r->Speichern(&sea);
    EXPECT_FALSE(sea.HasEntry(L"Test_A-1_Params"));
    r->Loeschen(&sea);
    EXPECT_FALSE(sea.HasEntry(L"Test_A-1"));
    EXPECT_FALSE(sea.HasEntry(L"Test_A-1-Optionen"));
    // Deleting a report takes its lines and options but leaves the choices of its parameters in
    // the sea.
    EXPECT_TRUE(sea.HasEntry(L"Test_A-1_Param_Serie"));
    // Missing entries: no commands, no parameters.
    EXPECT_EQ(w.Laden(&sea, L"Test A:1"), 0);
    // w still held a command and a parameter from the first load, so loading empties the report
    // even when it finds nothing.
    EXPECT_TRUE(w.Befehle.empty());
    EXPECT_TRUE(w.Parameter.IsEmpty());
}

TEST(Rapport, KeysAndTheirClashes) {
    EXPECT_EQ(rapport::RapportSchluessel(L" :=|;"), L"_--~,");
    CRapportListe liste;
    liste.NeuerRapport(L"A=B");
    liste.NeuerRapport(L"Z");
    // Names clash when their keys do: "A=B", "A-B" and "A:B" all become "A-B". The answer is the
    // name of the report that is in the way.
    EXPECT_EQ(liste.NamensKonflikt(L"A-B"), L"A=B");
    EXPECT_EQ(liste.NamensKonflikt(L"A:B"), L"A=B");
    // These two names are taken even in a list without such a report, and are answered with
    // themselves.
    EXPECT_EQ(liste.NamensKonflikt(L"Rapports"), L"Rapports");
    EXPECT_EQ(liste.NamensKonflikt(L"GlobalDefs"), L"GlobalDefs");
    // No report has this name, but Z stores its parameters under it; the same goes for the options
    // and the choices below.
    EXPECT_EQ(liste.NamensKonflikt(L"Z_Params"), L"Z");
    EXPECT_EQ(liste.NamensKonflikt(L"Z-Optionen"), L"Z");
    EXPECT_EQ(liste.NamensKonflikt(L"Z_Param_X"), L"Z");
    EXPECT_EQ(liste.NamensKonflikt(L"Y"), L"");
    // An empty name, or one with a tab or line break, is answered with a pair of quotation marks,
    // since an empty answer means that the name is free.
    EXPECT_EQ(liste.NamensKonflikt(L""), L"\"\"");
    EXPECT_EQ(liste.NamensKonflikt(L"\tA"), L"\"\"");
    EXPECT_EQ(liste.NamensKonflikt(L"A\nB"), L"\"\"");
    // The second argument leaves a report out of the comparison, so that it does not clash with
    // itself.
    EXPECT_EQ(liste.NamensKonflikt(L"Z", liste.RapportSuchen(L"Z")), L"");
}

TEST(Rapport, EditingOperations) {
    CRapport r;
    CRapportBefehl* a = r.NeuerBefehl();
    CRapportBefehl* b = r.NeuerBefehl();
    CRapportBefehl* c = r.NeuerBefehl();
    using V = std::vector<CRapportBefehl*>;
    // At the ends of the list a move answers false. Successful moves keep the pointers valid and
    // change only their order: a, b, c becomes b, a, c, then c, b, a, then b, a, c again.
    EXPECT_FALSE(r.BefehlHoch(a));
    EXPECT_FALSE(r.BefehlRunter(c));
    EXPECT_TRUE(r.BefehlRunter(a));
    EXPECT_EQ(r.Befehle, (V{b, a, c}));
    EXPECT_TRUE(r.BefehlNachOben(c));
    EXPECT_EQ(r.Befehle, (V{c, b, a}));
    EXPECT_TRUE(r.BefehlNachUnten(c));
    EXPECT_EQ(r.Befehle, (V{b, a, c}));
    CRapportBefehl fremd;
    // A command that is not in the list cannot be moved.
    EXPECT_FALSE(r.BefehlNachOben(&fremd));
    r.BefehlEntfernen(a);
    EXPECT_EQ(r.Befehle, (V{b, c}));
    // The removed command still exists: the report holds it in reserve, and the next insertion
    // hands out the same object. A pointer kept after removal may therefore come to stand for a
    // different line.
    a->Setzen(L"Alt", L"x");
    // Inserts behind the given command, here between b and c.
    CRapportBefehl* neu = r.BefehlEinfuegen(b);
    EXPECT_EQ(neu, a);  // re-used, emptied
    EXPECT_TRUE(neu->Text.IsEmpty());
    EXPECT_EQ(r.Befehle, (V{b, a, c}));
    // With a command from elsewhere there is no place to insert behind, so the new one goes to the
    // end.
    CRapportBefehl* ende = r.BefehlEinfuegen(&fremd);
    EXPECT_EQ(r.Befehle.back(), ende);
}

// No length limit: a recorded display of a 300-character data name folds into its whole "Show:"
// line, and a report whose key has 200 characters keeps its options.
TEST_F(Gespeichert, LongDataNamesFoldWholeAndLongKeysKeepTheirOptions) {
    std::wstring const daten(300, L'd');
    std::wstring const name(200, L'n');
    CResourceSea sea;
    CRapportListe liste;
    CRapport* r = liste.NeuerRapport(name.c_str());
    r->Optionen = 1;
    r->Merkmale = 6;
    SQuinterTexte const q(L"m", L"k", L"o", L"i", L"p", L"");
    SFernbedienungTexte t;
    // t.text1 is taken from daten, and the four steps carry the same key q, as a recorded display
    // does.
    t.text1 = daten.c_str();
    // Select, add to the plot, apply and display make one complete sequence. By the time the
    // report is read back, the four steps are the single line "Show:" plus the name, 305
    // characters long.
    r->BefehlAnhaengen(L"Daten:OnGraphAuswahl", t, q);
    r->BefehlAnhaengen(L"GraphMod:OnHinzunehmen", SFernbedienungTexte(), q);
    r->BefehlAnhaengen(L"GraphMod:OnApply", SFernbedienungTexte(), q);
    r->BefehlAnhaengen(L"Daten:OnDatenAnzeigen", t, q);
    r->Speichern(&sea);
    CString const pfad = ordner.File("Lang.sea");
    ASSERT_TRUE(sea.SaveAs(pfad));
    CResourceSea gelesen;
    ASSERT_TRUE(gelesen.Create(pfad));
    CRapport w;
    EXPECT_EQ(w.Laden(&gelesen, name.c_str()), 1);
    ASSERT_EQ(w.Befehle.size(), 1u);
    EXPECT_EQ(w.Befehle[0]->Text, CString((L"Show:" + daten).c_str()));
    EXPECT_EQ(w.Befehle[0]->Art, Show);
    // The options lie under the key plus "-Optionen", 209 characters here; a cut key would lose
    // them and leave the defaults.
    EXPECT_EQ(w.Optionen, 1);
    EXPECT_EQ(w.Merkmale, 6);
}

TEST(Rapport, RecordedSequencesFoldIntoShowLines) {
    // Appends a recorded step with the same key every time. Text 3 is left out, as no step in this
    // test sets it.
    auto const zeile = [](CRapport& r, wchar_t const* text, wchar_t const* t1 = L"", wchar_t const* t2 = L"",
                          wchar_t const* t4 = L"", wchar_t const* t5 = L"") {
        SFernbedienungTexte t;
        t.Text(1) = t1;
        t.Text(2) = t2;
        t.Text(4) = t4;
        t.Text(5) = t5;
        SQuinterTexte q(L"m", L"k", L"o", L"i", L"p", L"s");
        r.BefehlAnhaengen(text, t, q);
    };
    CRapport r;
    zeile(r, L"Data:OnOptions", L"", L"", L"4");
    zeile(r, L"Daten:OnGraphAuswahl", L"Drehzahl", L"", L"4", L"7");
    zeile(r, L"Stdout:zwischen");
    zeile(r, L"GraphMod:OnShowIn", L"Seite", L"Plot");
    zeile(r, L"GraphMod:OnApply", L"", L"", L"2003");
    zeile(r, L"Daten:OnOptionen", L"", L"", L"4");
    zeile(r, L"Data:OnDisplayData", L"Drehzahl", L"", L"4", L"7");
    zeile(r, L"GraphMod:OnApply", L"", L"", L"5");
    zeile(r, L"Daten:OnOptionen", L"", L"", L"5");
    // Nine steps become five lines. Selection, addition, first apply, the options between them and
    // the display merge into one Show line; German and English spellings may be mixed. The Stdout
    // line inside the sequence survives and comes before the Show line. The last apply and options
    // have no display behind them and stay.
    r.AltBefehleZusammenfassen();
    std::vector<std::wstring> texte;
    for (CRapportBefehl const* b : r.Befehle)
        texte.emplace_back(b->Text.GetString());
    EXPECT_EQ(texte, (std::vector<std::wstring>{L"Data:OnOptions", L"Stdout:zwischen", L"Show:Drehzahl",
                                                L"GraphMod:OnApply", L"Daten:OnOptionen"}));
    CRapportBefehl const& show = *r.Befehle[2];
    EXPECT_EQ(show.Art, Show);
    EXPECT_EQ(show.Argument, L"Drehzahl");
    // The Show line gathers its texts from several steps: page and object from the addition, text
    // 3 from text 4 of the apply, texts 4 and 5 from the selection and display.
    EXPECT_EQ(show.Texte.Text(1), L"Seite");
    EXPECT_EQ(show.Texte.Text(2), L"Plot");
    EXPECT_EQ(show.Texte.Text(3), L"2003");
    EXPECT_EQ(show.Texte.Text(4), L"4");
    EXPECT_EQ(show.Texte.Text(5), L"7");
    EXPECT_EQ(show.Quinter.sensor, L"s");
    // Five steps became one line, so four commands went into the reserve for later use.
    EXPECT_EQ(r.Vorrat.size(), 4u);

    // Steps that fold into nothing keep their places, so folding again changes nothing.
    CRapport z;
    // A is selected but replaced by B before anything is displayed. The display of B folds with
    // the selection of B; the later display of A finds no selection to go with it, and the
    // selection of C is followed by no display.
    zeile(z, L"Daten:OnGraphAuswahl", L"A");
    zeile(z, L"Daten:OnGraphAuswahl", L"B");
    zeile(z, L"Stdout:zwischen");
    zeile(z, L"GraphMod:OnHinzunehmen", L"Seite", L"Plot");
    zeile(z, L"GraphMod:OnApply", L"", L"", L"7");
    zeile(z, L"Daten:OnDatenAnzeigen", L"B");
    zeile(z, L"GraphMod:OnHinzunehmen", L"Seite", L"Plot");
    zeile(z, L"GraphMod:OnApply", L"", L"", L"7");
    zeile(z, L"Daten:OnDatenAnzeigen", L"A");
    zeile(z, L"Daten:OnGraphAuswahl", L"C");
    zeile(z, L"Layouts:WipeAll");
    // Renders a line as its text and text 1, so that both the order and the page can be compared.
    // Lines without text 1 end in a blank.
    auto const folge = [](CRapport const& x) {
        std::vector<std::wstring> t;
        for (CRapportBefehl const* b : x.Befehle)
            t.emplace_back((b->Text + L" " + b->Texte.Text(1)).GetString());
        return t;
    };
    z.AltBefehleZusammenfassen();
    std::vector<std::wstring> const einmal = folge(z);
    EXPECT_EQ(einmal,
              (std::vector<std::wstring>{L"Daten:OnGraphAuswahl A", L"Stdout:zwischen ", L"Show:B Seite",
                                         L"GraphMod:OnHinzunehmen Seite", L"GraphMod:OnApply ",
                                         L"Daten:OnDatenAnzeigen A", L"Daten:OnGraphAuswahl C", L"Layouts:WipeAll "}));
    z.AltBefehleZusammenfassen();
    EXPECT_EQ(folge(z), einmal);
}

TEST(RapportVokabular, OneTableForBothSpellings) {
    using rapport::Empfaenger;
    EXPECT_EQ(rapport::ZuordnungsNummern(2003), std::make_pair(3, 2));
    EXPECT_EQ(rapport::ZuordnungsNummern(65539), std::make_pair(3, 1));
    EXPECT_EQ(rapport::ZuordnungsNummern(7), std::make_pair(7, 1));
    // The limits belong to the lower range: 1000 is still a plain number, and 65535 is still split
    // in decimal, as 65 * 1000 + 535.
    EXPECT_EQ(rapport::ZuordnungsNummern(1000), std::make_pair(1000, 1));
    EXPECT_EQ(rapport::ZuordnungsNummern(65535), std::make_pair(535, 65));
    EXPECT_EQ(rapport::ZuordnungsNummern(0x50003), std::make_pair(3, 5));
    ASSERT_NE(rapport::VokabelSuchen(L"Data:DataLimitNOK"), nullptr);
    // Compares addresses, which works because both spellings belong to one entry of the static
    // table.
    EXPECT_EQ(rapport::VokabelSuchen(L"Data:DataLimitNOK"), rapport::VokabelSuchen(L"Daten:DatenGrenzeNio"));
    // The lookup is case-sensitive: "Nok" does not match the "NOK" of the table.
    EXPECT_EQ(rapport::VokabelSuchen(L"Data:DataLimitNok"), nullptr);
    EXPECT_NE(rapport::VokabelSuchen(L"Layouts:Minmieren"), nullptr);
    EXPECT_EQ(rapport::VokabelSuchen(L"Layouts:Minimieren"), nullptr);
    EXPECT_EQ(rapport::VokabelSuchen(L"Daten:DataTextEquals"), rapport::VokabelSuchen(L"Data:DataTextEquals"));
    // Every spelling starts with its receiver's prefix, and no spelling is listed twice.
    std::set<std::wstring> alle;
    for (rapport::Vokabel const& v : rapport::Vokabular())
        for (wchar_t const* n : v.namen) {
            Empfaenger e{};
            // The answer is what counts here: e starts out as the first receiver, so its value
            // alone could not tell a missing prefix from a match.
            ASSERT_TRUE(rapport::EmpfaengerVon(n, e)) << n;
            EXPECT_EQ(e, v.empfaenger) << n;
            EXPECT_TRUE(alle.insert(n).second) << n;
        }
    // Counts spellings, not commands, so a command with four spellings adds four. The number has
    // to follow whenever a spelling is added or removed.
    EXPECT_EQ(alle.size(), 81u);
}

}  // namespace

namespace {

// Texts the sea writes quoted, or that its reader takes as values where they stand.
TEST_F(Gespeichert, QuotedAndBracketTextsSurviveTheFile) {
    CResourceSea sea;
    CRapport r;
    r.NamenSetzen(L"R");
    // Besides quotes and brackets the list holds an empty command, which remains a line only
    // because its channel and sensor are filled.
    wchar_t const* const texte[] = {L"", L"\"q\"", L"\u00a7", L"a b", L"{", L"// Kommentar", L"x;y", L"a:b"};
    for (wchar_t const* t : texte)
        r.NeuerBefehl()->Setzen(t, L"", L"", L"", L"", L"", L"", L"k", L"", L"", L"", L"x");
    {
        CResourceList liste(&sea, L"R");
        r.BefehleSchreiben(liste);
    }
    CString const pfad = ordner.File("Z.sea");
    ASSERT_TRUE(sea.SaveAs(pfad));
    CResourceSea gelesen;
    // Read by the sea itself this time, not by the separate reader, so writing and reading must
    // agree on the quoting.
    ASSERT_TRUE(gelesen.Create(pfad));
    CRapport w;
    CResourceList liste(&gelesen, L"R");
    // A line lost on the way would shift the ones behind it, so the count is settled before the
    // texts are compared by index.
    ASSERT_EQ(w.BefehleLesen(liste), static_cast<int>(std::size(texte)));
    for (size_t i = 0; i < std::size(texte); ++i) {
        // The section sign too: the sea writes it escaped, where it stands for a double quote bare.
        EXPECT_EQ(w.Befehle[i]->Text, CString(texte[i])) << i;
        // The sensor sits at the end of the last stored field; finding it shows that the odd
        // command text did not upset the rest of the line.
        EXPECT_EQ(w.Befehle[i]->Quinter.sensor, L"x") << i;
    }
}

}  // namespace
