// Definitions, parameters and the preparation of a run from the report page: Def lines, the
// collectors of automatic and called reports' parameters, narrowing (against the separate model
// testdata/report_params.py), the scripted parameter query with repetition, and the page's own
// operations with recording.
#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/RapportDefinitionen.h"
#include "archive-presentation/reports/RapportEditieren.h"
#include "archive-presentation/reports/RapportFenster.h"
#include "archive-presentation/reports/tests/FakePraesentation.h"

#include "../../tests/PellionTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using rapporttest::Ausgabe;
using Zeilen = std::vector<std::wstring>;

namespace {

std::string Utf8(CString const& text) { return platform::ToUtf8(text); }

// The presentation as a run from the page sees it, with data the tests set.
class ParamPraesentation : public rapporttest::FakePraesentation {
public:
    using FakePraesentation::FakePraesentation;
    // Shows up in the start line of a run: the default of 3 is traced there as [#M]=3.
    int AnzahlMessungen() const override { return anzahl; }
    // Answers from the map under subtype and name together. False leaves the caller's text
    // untouched, while an entry holding an empty text still answers true, so tests can tell "not
    // there" from "there but empty".
    bool InfoWertText(int untertyp, CString const& name, SQuinterTexte const&, CString& wert) override {
        auto const it = infoWerte.find({untertyp, std::wstring(name.GetString())});
        if (it == infoWerte.end())
            return false;
        wert = it->second.c_str();
        return true;
    }
    // Has a value only for the mode "Zug", and only once a test has set one. Def lines with the
    // mode "Lauf" use the refusal to reach the path without a box, where the default or ZielFehlt
    // comes out.
    bool EinzelwertLesen(int untertyp, SQuinterTexte const& schluessel, Einzelwert& wert) override {
        if (!einzelwert || schluessel.mode != L"Zug")
            return false;
        gelesenerUntertyp = untertyp;
        wert = *einzelwert;
        return true;
    }
    // Knows a single box: type 3, subtype 6, name "Typ". Other requests, and an empty list, answer
    // false, which is how the Def line named "Fehlt" ends up as a parameter without choices.
    bool InfoTexteSammeln(int typ, int untertyp, CString const& name, SQuinterTexte const&,
                          std::vector<CString>& texte) override {
        if (typ != 3 || untertyp != 6 || name != L"Typ" || typen.empty())
            return false;
        texte = typen;
        return true;
    }
    // Assigns rather than appends, so whatever the caller had in the two lists is gone, also when
    // the test set no modes or channels.
    void ModesUndKanaeleSammeln(std::vector<CString>& m, std::vector<CString>& k) override {
        m = modes;
        k = kanaele;
    }
    void RapportListeGeaendert() override { ++listeGeaendert; }

    int anzahl = 3;
    std::map<std::pair<int, std::wstring>, std::wstring> infoWerte;
    std::optional<Einzelwert> einzelwert;
    int gelesenerUntertyp = -1;
    std::vector<CString> typen;
    std::vector<CString> modes;
    std::vector<CString> kanaele;
    int listeGeaendert = 0;
};

// Scripted parameter queries: each answers from the list in turn (false: Cancel).
class AbfrageFenster : public rapport::RapportFenster {
public:
    // The default is OK without repetition and without new values, so a test names only what
    // differs.
    struct Antwort {
        bool ok = true;
        int wiederholen = 0;
        std::map<std::wstring, std::wstring> werte;
    };
    void FensterNachrichten() override {}
    void MalNachrichten() override {}
    // Answers no to questions put through this window. Message boxes do not come here; the hook of
    // the fixture answers those.
    bool JaNeinFrage(CString const&) override { return false; }
    // Collects texts reported through the window, such as the syntax error of an assignment list.
    // They are kept apart from the texts in the fixture's boxen, so a test sees which of the two
    // ways a message took.
    void Meldung(CString const& text, Symbol) override { meldungen.emplace_back(text.GetString()); }
    // Records the question before changing anything, then writes the scripted answer into the
    // caller's query. A variable is noted as its name, a colon and its choices, so "Kanal: A1 B1"
    // was asked with two values and "Serie:" as free text without choices.
    bool ParameterAbfragen(rapport::ParameterAbfrage& abfrage) override {
        Zeilen gefragt;
        for (CRapportVariable const& v : abfrage.parameter->variablen) {
            std::wstring zeile = std::wstring(v.Name().GetString()) + L":";
            for (SRapportWert const& w : v.auswahl)
                zeile += std::wstring(L" ") + w.wert.GetString();
            gefragt.push_back(zeile);
        }
        abfragen.push_back(gefragt);
        // Has to be noted before the answer overwrites the flag below; it shows what state of the
        // repeat switch the query was opened with.
        eingangWiederholen.push_back(abfrage.wiederholen);
        schluessel = abfrage.positionsSchluessel.GetString();
        // Running out of answers counts as Cancel. With the repeat flag set, this ends the loop of
        // queries instead of letting a test run on for ever.
        if (antworten.empty())
            return false;
        // Taken as a copy, because erasing the first element would leave a reference to it
        // dangling.
        Antwort const a = antworten.front();
        antworten.erase(antworten.begin());
        // Written for a cancelled answer too; the return value alone carries the Cancel.
        abfrage.wiederholen = a.wiederholen;
        // Names the query does not hold are skipped without an error, and variables the answer
        // does not name keep the value they came in with. The repetition test relies on the
        // latter.
        for (auto const& [name, wert] : a.werte)
            if (CRapportVariable* v = abfrage.parameter->VariableSuchen(name.c_str()))
                v->WertSetzen({wert.c_str(), wert.c_str()}, v->art == 1);
        return a.ok;
    }
    std::vector<Antwort> antworten;
    std::vector<Zeilen> abfragen;
    std::vector<int> eingangWiederholen;
    std::wstring schluessel;
    Zeilen meldungen;
};

Zeilen Namen(CRapportVariablenListe const& liste) {
    Zeilen namen;
    for (CRapportVariable const& v : liste.variablen)
        namen.push_back(v.Name().GetString());
    return namen;
}

// Wires a page to the fake presentation, with scripted queries and scripted message boxes, and
// gives it one empty report "Test". The window and the box hook are process-wide settings that
// point into this object, so they are installed in the constructor and have to be taken back in
// the destructor.
class Parameter : public ::testing::Test {
protected:
    Parameter() {
        // The message texts the tests compare are German, so the language is set first, ahead of
        // the page's initialisation.
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Notes the text of a box and answers it from antwortenBox, first in, first out. Once that
        // list is empty a yes/no box gets No and other boxes get OK, so tests script only the
        // answers that differ from this.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT art) {
            boxen.emplace_back(text.GetString());
            int antwort = IDOK;
            if (!antwortenBox.empty()) {
                antwort = antwortenBox.front();
                antwortenBox.erase(antwortenBox.begin());
            } else if ((art & MB_TYPEMASK) == MB_YESNO) {
                // The mask leaves just the button type; icon and default-button bits in the same
                // value would otherwise spoil the comparison with MB_YESNO.
                antwort = IDNO;
            }
            return antwort;
        });
        rapport::RapportFensterSetzen(&fenster);
        fake.messagesSea = &meldungen;
        fake.applicationSea = &app;
        seite.Initialisieren(&fake);
        seite.BearbeitenErlaubt = true;
        seite.Dispatcher = &dispatcher;
        seite.SeiteAktiv = 1;
        seite.ZuordnungenAufAnfang = 0;
        // The pointer comes from the page's list, and the fixture never deletes it. Tests that
        // remove or rename reports therefore work on others made for the purpose.
        rapport = seite.RapportListe.NeuerRapport(L"Test");
        rapport->Praesentation = &fake;
        // Drops whatever the set-up has traced, so a test finds only its own lines.
        ausgabe.Leeren();
    }
    // The body runs before the members are destroyed, so the window and the hook are released
    // while fenster and the captured object still exist.
    ~Parameter() override {
        rapport::RapportFensterSetzen(nullptr);
        platform::SetMessageBoxHook(m_vorher);
        SetThreadUILanguage(0x0400);
    }
    // Builds a parameter whose choices have the same text as value and as title. The current value
    // is then the first one given, as the narrowing cases show: Variable(L"Serie", {L"1", L"2"})
    // reports "1".
    static CRapportVariable Variable(wchar_t const* name, std::initializer_list<wchar_t const*> werte, int art = 0) {
        CRapportVariable v(name, L"");
        v.art = art;
        for (wchar_t const* w : werte)
            v.AuswahlHinzufuegen({w, w});
        return v;
    }
    // Mode and channel stand behind the five texts. A line with only a channel therefore needs six
    // empty texts after the command, and one too few would put the channel text into the mode.
    static CRapportBefehl* Zeile(CRapport* r, wchar_t const* text, wchar_t const* t1 = L"", wchar_t const* t2 = L"",
                                 wchar_t const* t3 = L"", wchar_t const* t4 = L"", wchar_t const* t5 = L"",
                                 wchar_t const* mode = L"", wchar_t const* kanal = L"") {
        CRapportBefehl* b = r->NeuerBefehl();
        b->Setzen(text, t1, t2, t3, t4, t5, mode, kanal, L"", L"", L"", L"");
        return b;
    }
    // Gives first text and channel of the sent commands with this name, in sending order, as
    // "text1|channel". A line with [Serie] in its text and [Kanal] in its channel yields "777|A1"
    // once both are replaced.
    Zeilen Gesendet(wchar_t const* befehl) const {
        Zeilen z;
        for (rapporttest::Gesendet const& g : fake.gesendet)
            if (g.text == befehl)
                z.push_back(std::wstring(g.texte.text1.GetString()) + L"|" + g.quinter.channel.GetString());
        return z;
    }

    // Members are built in the order written here. The fake takes the dispatcher in its
    // constructor, so the dispatcher has to stand before it; the page comes after the objects it
    // is given pointers to and is destroyed before them.
    CCommandDispatcher dispatcher;
    ParamPraesentation fake{dispatcher};
    CResourceSea meldungen;
    CResourceSea app;
    AbfrageFenster fenster;
    Ausgabe ausgabe;
    CGtrArPrRapport seite;
    CRapport* rapport = nullptr;
    Zeilen boxen;
    std::vector<int> antwortenBox;

private:
    platform::MessageBoxHook m_vorher;
};

// ---- Def lines ----

TEST_F(Parameter, DefLinesDefineConstantsAndValuesOfTheData) {
    fake.infoWerte[{6, L"Typ"}] = L"G7";
    // An entry that exists but is empty. The case "Leer" expects ZielFehlt for it, so an empty
    // value found in the data defines nothing when the line has no default.
    fake.infoWerte[{6, L"Leer"}] = L"";
    rapport->Ablaufbericht = 1;
    // One Def line with its texts, the expected answer code, the one variable expected in the list
    // and the trace. A null zeile leaves the output unchecked for that case.
    struct Fall {
        wchar_t const* wort;
        wchar_t const* t1;
        wchar_t const* t2;
        wchar_t const* t3;
        wchar_t const* t4;
        wchar_t const* t5;
        wchar_t const* mode;
        long code;
        wchar_t const* name;  // empty: nothing defined
        wchar_t const* wert;
        wchar_t const* titel;
        wchar_t const* zeile;
    };
    // Each field has its own recognisable content, so a result shows which one was read: in the
    // cases below subtypes 0 and 25 give wert, 26 grenze, 27 position, 28 einheit and 29
    // zusatzText. The last two are texts, and a number format on the line does not alter them.
    rapport::RapportPraesentation::Einzelwert ew;
    ew.wert = 3.14159;
    ew.grenze = 4.5;
    ew.position = 1250;
    ew.einheit = L"dB";
    ew.zusatzText = L"Ordnung 2";
    fake.einzelwert = ew;
    // The two large numbers are 2^32 + 3 and 2^32 + 6: cut to 32 bits they would become the valid
    // pair 3 and 6 and find "G7". A leading blank or plus sign is accepted, as " 3" and "+6" show.
    // "Auto" answers Ok but defines nothing here, because its value comes from the query before
    // the run.
    Fall const faelle[] = {
        {L"Const", L"Serie", L"12", L"Die Serie", L"", L"", L"", Ok, L"Serie", L"12", L"Die Serie",
         L"New definition: Serie (Die Serie) = 12"},
        // Without a title the title is the name as written, brackets and all.
        {L"const", L"[Werk]", L"Nord", L"", L"", L"", L"", Ok, L"Werk", L"Nord", L"[Werk]",
         L"New definition: Werk ([Werk]) = Nord"},
        {L"CONST", L"Leer", L"", L"", L"", L"", L"", Ok, L"Leer", L"", L"Leer", L"New definition: Leer (Leer) = "},
        {L"Var", L"T", L"Typ", L"", L"3", L"6", L"", Ok, L"T", L"G7", L"T", L"New definition: T = G7"},
        {L"var", L"T", L"Fehlt", L"X", L"3", L"6", L"", Ok, L"T", L"X", L"T", L"New definition: T = X (default)"},
        {L"Var", L"T", L"Leer", L"", L"3", L"6", L"", ZielFehlt, L"", L"", L"", nullptr},
        {L"Var", L"E", L"", L"%.2f", L"5", L"0", L"Zug", Ok, L"E", L"3.14", L"E", L"New definition: E = 3.14"},
        {L"Var", L"E", L"", L"", L"5", L"25", L"Zug", Ok, L"E", L"3.14159", L"E", L"New definition: E = 3.14159"},
        {L"Var", L"E", L"", L"%5.1e", L"5", L"26", L"Zug", Ok, L"E", L"4.5e+00", L"E", nullptr},
        {L"Var", L"E", L"", L"%g", L"5", L"27", L"Zug", Ok, L"E", L"1250", L"E", nullptr},
        {L"Var", L"E", L"", L"%.2f", L"5", L"28", L"Zug", Ok, L"E", L"dB", L"E", nullptr},
        {L"Var", L"E", L"", L"", L"5", L"29", L"Zug", Ok, L"E", L"Ordnung 2", L"E", nullptr},
        // Formats that are not one floating-point conversion fall back to %g.
        {L"Var", L"E", L"", L"%d", L"5", L"0", L"Zug", Ok, L"E", L"3.14159", L"E", nullptr},
        {L"Var", L"E", L"", L"%s", L"5", L"0", L"Zug", Ok, L"E", L"3.14159", L"E", nullptr},
        {L"Var", L"E", L"", L"%f %f", L"5", L"0", L"Zug", Ok, L"E", L"3.14159", L"E", nullptr},
        {L"Var", L"E", L"", L"%100.2f", L"5", L"0", L"Zug", Ok, L"E", L"3.14159", L"E", nullptr},
        {L"Var", L"E", L"", L"%.2f %%", L"5", L"0", L"Zug", Ok, L"E", L"3.14 %", L"E", nullptr},
        {L"Var", L"E", L"", L"%.2lf", L"5", L"0", L"Zug", Ok, L"E", L"3.14", L"E", nullptr},
        {L"Var", L"E", L"", L"%.3E", L"5", L"0", L"Zug", Ok, L"E", L"3.142E+00", L"E", nullptr},
        // No box: a plain default is taken, a format is not.
        {L"Var", L"E", L"", L"7", L"5", L"0", L"Lauf", Ok, L"E", L"7", L"E", L"New definition: E = 7 (default)"},
        {L"Var", L"E", L"", L"%.2f", L"5", L"0", L"Lauf", ZielFehlt, L"", L"", L"", nullptr},
        {L"Var", L"E", L"", L"7", L"4", L"0", L"Zug", ZielFehlt, L"", L"", L"", nullptr},
        // A type or subtype beyond the range of a number is no number (not one wrapped round).
        {L"Var", L"T", L"Typ", L"", L"4294967299", L"6", L"", ZielFehlt, L"", L"", L"", nullptr},
        {L"Var", L"T", L"Typ", L"", L"3", L"4294967302", L"", ZielFehlt, L"", L"", L"", nullptr},
        {L"Var", L"T", L"Typ", L"", L" 3", L"+6", L"", Ok, L"T", L"G7", L"T", nullptr},
        {L"Auto", L"A", L"Titel", L"", L"3", L"6", L"", Ok, L"", L"", L"", nullptr},
        {L"Konstante", L"A", L"1", L"", L"", L"", L"", Ausfuehrungsfehler, L"", L"", L"",
         L"Unknown 'define' expression: Def:Konstante"},
    };
    for (Fall const& f : faelle) {
        SCOPED_TRACE(std::wstring(f.wort) + L" " + f.t1 + L" " + f.t3 + L" " + f.t5);
        CRapportBefehl befehl;
        befehl.Setzen(CString(L"Def:") + f.wort, f.t1, f.t2, f.t3, f.t4, f.t5, f.mode, L"", L"", L"", L"", L"");
        CRapportVariablenListe liste;
        // The output is shared by the whole loop; without clearing it a case would also see the
        // trace lines of those before it.
        ausgabe.Leeren();
        EXPECT_EQ(rapport->Definieren(befehl, liste), f.code);
        if (*f.name == 0) {
            EXPECT_TRUE(liste.IsEmpty());
        } else {
            // Ends the test if the count is wrong, since the checks below index the first element.
            ASSERT_EQ(liste.GetCount(), 1);
            EXPECT_EQ(liste.variablen[0].Name(), f.name);
            EXPECT_EQ(liste.variablen[0].Wert(), f.wert);
            EXPECT_EQ(liste.variablen[0].WertText(), f.wert);
            EXPECT_EQ(liste.variablen[0].Titel(), f.titel);
        }
        if (f.zeile != nullptr) {
            EXPECT_EQ(ausgabe.Zeilen(), Zeilen{f.zeile});
        }
    }
    // Without a presentation "Var" is an unknown word; traces only at level 1.
    rapport->Praesentation = nullptr;
    // With tracing off, the error for the unknown word is still printed, whereas the successful
    // "Const" after it prints nothing. The single line expected at the end checks both.
    rapport->Ablaufbericht = 0;
    CRapportBefehl befehl;
    befehl.Setzen(L"Def:Var", L"E", L"", L"7", L"5", L"0", L"Zug", L"", L"", L"", L"", L"");
    CRapportVariablenListe liste;
    ausgabe.Leeren();
    EXPECT_EQ(rapport->Definieren(befehl, liste), Ausfuehrungsfehler);
    befehl.Setzen(L"Def:Const", L"A", L"1", L"", L"", L"", L"", L"", L"", L"", L"", L"");
    EXPECT_EQ(rapport->Definieren(befehl, liste), Ok);
    EXPECT_EQ(ausgabe.Zeilen(), Zeilen{L"Unknown 'define' expression: Def:Var"});
}

// Pins the rule for formats taken from a report: they are handed to a printf-style conversion
// together with one double, so a conversion that reads another type, or a second argument, has to
// be refused beforehand.
TEST_F(Parameter, NumberFormatsAreOneFloatingPointConversionOfAtMostNineteenCharacters) {
    // Width and precision may have two digits at most: "%99.99g" passes, "%100f" and "%.100f" do
    // not. Text may follow the conversion, as in "%lg dB", but "Wert %6.3f dB" with text in front
    // is refused. Of the length modifiers only a single l is accepted, which changes nothing for a
    // double, while L would read a long double.
    struct Fall {
        wchar_t const* format;
        bool gut;
    } const faelle[] = {{L"%g", true},
                        {L"%.2f", true},
                        {L"%-+ #012.10e", true},
                        {L"Wert %6.3f dB", false},
                        {L"%99.99g", true},
                        {L"%100f", false},
                        {L"%.100f", false},
                        {L"%f%%", true},
                        {L"%%", false},
                        {L"%d", false},
                        {L"%s", false},
                        {L"%n", false},
                        {L"%ls", false},
                        {L"%f%f", false},
                        {L"%", false},
                        {L"", false},
                        {L"f", false},
                        {L"%*f", false},
                        {L"%12345678901234567f", false},
                        {L"%.2f              ", true},
                        {L"%.3E", true},
                        {L"%G", true},
                        {L"%F", true},
                        {L"%a", true},
                        {L"%.2lf", true},
                        {L"%lg dB", true},
                        {L"%Lf", false},
                        {L"%llf", false},
                        {L"%hf", false},
                        {L"%l", false}};
    for (Fall const& f : faelle)
        EXPECT_EQ(rapport::ZahlenFormatGueltig(f.format), f.gut) << CString(f.format).GetString();
    EXPECT_EQ(rapport::ZahlFormatieren(L"%.2f", 2.0 / 3.0), L"0.67");
    // A refused format is replaced by %g, not by an empty text. The case with "%Lf" further down
    // tells the two apart: %f would have written 1.500000, the fallback writes 1.5.
    EXPECT_EQ(rapport::ZahlFormatieren(L"%n", 1.5), L"1.5");
    EXPECT_EQ(rapport::ZahlFormatieren(L"%.2lf", 2.0 / 3.0), L"0.67");
    // 1260 is 1.26E+03, which rounds up to 1.3 with one decimal.
    EXPECT_EQ(rapport::ZahlFormatieren(L"%.1E", 1260.0), L"1.3E+03");
    EXPECT_EQ(rapport::ZahlFormatieren(L"%Lf", 1.5), L"1.5");
    // The width asks for 99 characters, mostly blanks; the result is held to the length of a
    // definition's text.
    EXPECT_EQ(rapport::ZahlFormatieren(L"%99.2f", 1.5).GetLength(), rapport::MaxDefinitionsText);
}

// ---- collectors ----

TEST_F(Parameter, AutomaticParametersTakeTheirChoicesAndTheLastSelection) {
    // The empty name and the one beginning with a dot must not be offered: of the four modes the
    // expected choices are "Zug" and "Schub". The channels likewise lose their empty entry.
    fake.modes = {L"Zug", L".intern", L"", L"Schub"};
    fake.kanaele = {L"K1", L"", L"K2"};
    fake.typen = {L"G7", L"G9"};
    Zeile(rapport, L"Def:Auto", L"$Mode", L"Betriebsart");
    Zeile(rapport, L"Def:Auto", L"$Channel", L"Kanal");
    Zeile(rapport, L"Def:Auto", L"$Sonst", L"Anderes");
    Zeile(rapport, L"Def:Auto", L"Typ", L"Getriebetyp", L"", L"3", L"6");
    Zeile(rapport, L"Def:Auto", L"Fehlt", L"Ohne Box", L"", L"3", L"6");
    // The collector compares the word exactly, so this sixth line adds no parameter and the count
    // below is five. Definieren is less strict and accepts it.
    Zeile(rapport, L"Def:auto", L"Klein", L"nicht gesammelt");
    // Set to the second choice on purpose: G7 would be current without a remembered selection, so
    // finding G9 proves the entry was read.
    meldungen.LookupSetString(L"AutoParam_Typ_Selektion", L"G9");
    CRapportVariablenListe liste;
    rapport->AutoParameterSammeln(liste);
    ASSERT_EQ(liste.GetCount(), 5);
    auto werte = [](CRapportVariable const& v) {
        Zeilen z;
        for (SRapportWert const& w : v.auswahl)
            z.push_back(w.wert.GetString());
        return z;
    };
    EXPECT_EQ(liste.variablen[0].Name(), L"$Mode");
    EXPECT_EQ(liste.variablen[0].Titel(), L"Betriebsart");
    EXPECT_EQ(werte(liste.variablen[0]), (Zeilen{L"Zug", L"Schub"}));
    EXPECT_EQ(werte(liste.variablen[1]), (Zeilen{L"K1", L"K2"}));
    EXPECT_TRUE(liste.variablen[2].auswahl.empty());
    EXPECT_EQ(werte(liste.variablen[3]), (Zeilen{L"G7", L"G9"}));
    EXPECT_EQ(liste.variablen[3].Wert(), L"G9");
    EXPECT_EQ(liste.variablen[4].Name(), L"Fehlt");
    EXPECT_TRUE(liste.variablen[4].auswahl.empty());
    // Reading the remembered choice creates no entry.
    CString leer;
    EXPECT_EQ(meldungen.LookupString(lookup::readonly, L"AutoParam_$Mode_Selektion", leer), lookup::none);
    // The run accepts the lower-case word.
    CRapportBefehl klein = *rapport->Befehle.back();
    EXPECT_EQ(rapport->Definieren(klein, liste), Ok);
}

// The query remembers a choice under the variable's name, which has no brackets: a bracketed
// name finds it there.
TEST_F(Parameter, AutomaticParameterWithABracketedNameTakesTheSelectionTheQueryRemembered) {
    fake.typen = {L"G7", L"G8", L"G9"};
    Zeile(rapport, L"Def:Auto", L"[Typ]", L"Getriebetyp", L"", L"3", L"6");
    // Both spellings of the key are stored with different values, and neither is the first choice.
    // G9 means the key without brackets was used, G8 the bracketed one, and G7 that no selection
    // was found.
    meldungen.LookupSetString(L"AutoParam_Typ_Selektion", L"G9");
    meldungen.LookupSetString(L"AutoParam_[Typ]_Selektion", L"G8");
    CRapportVariablenListe liste;
    rapport->AutoParameterSammeln(liste);
    ASSERT_EQ(liste.GetCount(), 1);
    EXPECT_EQ(liste.variablen[0].Name(), L"Typ");
    EXPECT_EQ(liste.variablen[0].Wert(), L"G9");
}

// The editor's text replacement changes the texts a report runs and saves; the collector and the
// narrowing read those, not the texts as the report was loaded.
TEST_F(Parameter, CollectorAndNarrowingReadTheTextsTheEditorReplaced) {
    fake.typen = {L"G7", L"G9"};
    Zeile(rapport, L"Def:Auto", L"Alt", L"Getriebetyp", L"", L"3", L"6");
    Zeile(rapport, L"Layouts:OnWipe", L"", L"", L"", L"", L"", L"", L"[Alt]");
    // Two places are changed: the name on the Def line and the bracket in the channel. The fake
    // has choices for "Typ" but none for "Alt", so the two choices found below can only come from
    // the replaced text.
    ASSERT_EQ(rapport::TextErsetzen(*rapport, L"Alt=Typ"), 2);
    CRapportVariablenListe liste;
    rapport->AutoParameterSammeln(liste);
    ASSERT_EQ(liste.GetCount(), 1);
    EXPECT_EQ(liste.variablen[0].Name(), L"Typ");
    ASSERT_EQ(liste.variablen[0].auswahl.size(), 2u);
    CRapportVariablenListe const fest;
    // No variables are fixed and no modes are loaded. The channel "[Typ]" becomes G7 and G9 in
    // turn; only G9 is a loaded channel, so G7 is dropped.
    ASSERT_TRUE(rapport::ParameterWerteEinschraenken(liste, fest, *rapport, {}, {L"G9"},
                                                     CGtrArPrRapport::StandardKombinationsGrenze));
    ASSERT_EQ(liste.variablen[0].auswahl.size(), 1u);
    EXPECT_EQ(liste.variablen[0].Wert(), L"G9");
}

// Three reports that call each other and themselves. The collectors must end in spite of the
// cycles, take a report's parameters once, and keep them in the order in which the calls reach
// them.
TEST_F(Parameter, CollectorsFollowCallsOnceThroughChainsCyclesAndSelfCalls) {
    CRapport* b = seite.RapportListe.NeuerRapport(L"B");
    CRapport* c = seite.RapportListe.NeuerRapport(L"C");
    for (CRapport* r : {rapport, b, c})
        r->Praesentation = &fake;
    // Test -> B -> C, B -> Test (a cycle), C -> C (itself).
    Zeile(rapport, L"Def:Auto", L"$Sonst", L"A-Auto");
    Zeile(rapport, L"Call:B", L"[Gesetzt]=1");
    Zeile(rapport, L"Call:Test");
    Zeile(b, L"Def:Auto", L"$Sonst2", L"B-Auto");
    Zeile(b, L"Call:C");
    Zeile(b, L"Call:Test");
    Zeile(c, L"Def:Auto", L"$Sonst3", L"C-Auto");
    Zeile(c, L"Call:C");
    b->Parameter.VariableEinfuegen(Variable(L"Gesetzt", {L"9"}), true);
    b->Parameter.VariableEinfuegen(Variable(L"BWert", {L"1", L"2"}), true);
    c->Parameter.VariableEinfuegen(Variable(L"CWert", {L"x"}), true);
    // A parameter of the starting report itself. It is missing when the called reports' parameters
    // are collected from "Test", but appears when the collection starts at B, which calls "Test".
    rapport->Parameter.VariableEinfuegen(Variable(L"Eigener", {L"e"}), true);

    CRapportVariablenListe auto_;
    rapport->AutoParameterSammeln(auto_);
    // The report's own Def line comes first, then those of B and then of C, following the depth of
    // the calls.
    EXPECT_EQ(Namen(auto_), (Zeilen{L"$Sonst", L"$Sonst2", L"$Sonst3"}));

    CRapportVariablenListe unter;
    rapport->AufrufParameterSammeln(unter);
    Zeilen namen = Namen(unter);
    // The call sets "Gesetzt"; B's call back to Test is passed over (Test is being collected).
    EXPECT_EQ(namen, (Zeilen{L"BWert", L"CWert"}));
    // From B: C's, then Test's own parameters (Test's call back to B is passed over).
    CRapportVariablenListe vonB;
    b->AufrufParameterSammeln(vonB);
    EXPECT_EQ(Namen(vonB), (Zeilen{L"CWert", L"Eigener"}));
    // From C alone: nothing (it calls only itself).
    CRapportVariablenListe nurC;
    c->AufrufParameterSammeln(nurC);
    EXPECT_TRUE(nurC.IsEmpty());
}

// ---- narrowing ----

struct NarrowFall {
    // One narrowing problem: the parameters to be asked, the name and value pairs already fixed,
    // the mode and channel texts of the report's lines, and what is loaded. Built by hand for the
    // table and by random for the comparison with the model.
    std::vector<CRapportVariable> parameter;
    std::vector<std::pair<std::wstring, std::wstring>> fest;
    std::vector<std::pair<std::wstring, std::wstring>> befehle;
    std::vector<CString> modes;
    std::vector<CString> kanaele;
};

// Joins with a bar, the list notation of the model's input.
std::string Liste(std::vector<CString> const& texte) {
    std::string out;
    for (size_t i = 0; i < texte.size(); ++i)
        out += (i ? "|" : "") + Utf8(texte[i]);
    return out;
}

// Puts the problem into a report of its own, narrows it, and writes each parameter as name,
// remaining values and current value separated by tabs. The form equals the model's output lines,
// so the two can be compared as text. ok receives the answer of the narrowing.
Zeilen Eingeschraenkt(NarrowFall const& f, bool& ok, long long grenze = CGtrArPrRapport::StandardKombinationsGrenze) {
    CRapport r;
    for (auto const& [mode, kanal] : f.befehle)
        r.NeuerBefehl()->Setzen(L"Layouts:OnWipe", L"", L"", L"", L"", L"", mode.c_str(), kanal.c_str(), L"", L"", L"",
                                L"");
    CRapportVariablenListe gefragt;
    gefragt.variablen = f.parameter;
    CRapportVariablenListe fest;
    for (auto const& [name, wert] : f.fest)
        fest.Definieren(name.c_str(), wert.c_str());
    ok = rapport::ParameterWerteEinschraenken(gefragt, fest, r, f.modes, f.kanaele, grenze);
    Zeilen out;
    for (CRapportVariable const& v : gefragt.variablen) {
        // Kind 1 has no choices to report, and the model is told of it only as "free".
        if (v.art == 1)
            continue;
        std::wstring zeile = std::wstring(v.Name().GetString()) + L"\t";
        for (size_t i = 0; i < v.auswahl.size(); ++i)
            zeile += (i ? L"|" : L"") + std::wstring(v.auswahl[i].wert.GetString());
        out.push_back(zeile + L"\t" + v.Wert().GetString());
    }
    return out;
}

TEST_F(Parameter, NarrowingKeepsTheValuesThatFitTheLoadedModesAndChannels) {
    struct Fall {
        char const* was;
        NarrowFall fall;
        Zeilen erwartet;
    };
    // Values that matched are gathered text by text. In the case with [K]1 and [K]2, the first
    // text finds A1 and C1 and keeps A|C; the second finds only B2 and appends B. A and C stay
    // although A2 and C2 are not loaded, giving A|C|B.
    Fall const faelle[] = {
        {"A2 is not loaded",
         {{Variable(L"Kanal", {L"A1", L"A2", L"B1"})}, {}, {{L"", L"[Kanal]"}}, {}, {L"A1", L"B1"}},
         {L"Kanal\tA1|B1\tA1"}},
        {"the current value goes, the first remaining takes its place",
         {{Variable(L"Kanal", {L"A2", L"B1"})}, {}, {{L"", L"[Kanal]"}}, {}, {L"B1"}},
         {L"Kanal\tB1\tB1"}},
        {"not mentioned: all values stay",
         {{Variable(L"Kanal", {L"A1", L"A2"}), Variable(L"Serie", {L"1", L"2"})}, {}, {{L"", L"[Kanal]"}}, {}, {L"A1"}},
         {L"Kanal\tA1\tA1", L"Serie\t1|2\t1"}},
        {"fixed variables are replaced first, modes tested against modes",
         {{Variable(L"Ort", {L"Nord", L"Sued"})}, {{L"Werk", L"W1"}}, {{L"[Werk]-[Ort]", L""}}, {L"W1-Sued"}, {}},
         {L"Ort\tSued\tSued"}},
        {"a value that matched once survives a miss elsewhere (appended at the end)",
         {{Variable(L"K", {L"A", L"B", L"C"})}, {}, {{L"", L"[K]1"}, {L"", L"[K]2"}}, {}, {L"A1", L"C1", L"B2"}},
         {L"K\tA|C|B\tA"}},
        {"nothing matches: no values, an empty current pair",
         {{Variable(L"K", {L"X", L"Y"})}, {}, {{L"", L"[K]"}}, {}, {L"A1"}},
         {L"K\t\t"}},
        {"kind 1 is never narrowed; a parameter without values stops the narrowing of every text",
         {{Variable(L"Frei", {}, 1), Variable(L"K", {L"A1", L"Z"}), Variable(L"Leer", {})},
          {},
          {{L"", L"[K]"}},
          {},
          {L"A1"}},
         {L"K\tA1|Z\tA1", L"Leer\t\t"}},
        {"a text without a bracket is passed over",
         {{Variable(L"K", {L"A1"})}, {}, {{L"K", L"K"}}, {}, {}},
         {L"K\tA1\tA1"}},
    };
    for (Fall const& f : faelle) {
        SCOPED_TRACE(f.was);
        bool ok = false;
        EXPECT_EQ(Eingeschraenkt(f.fall, ok), f.erwartet);
        EXPECT_TRUE(ok);
    }
}

// Random cases, the C++ narrowing against the model that visits every combination.
TEST_F(Parameter, NarrowingAgreesWithTheSeparateModel) {
    platform::testing::TempFolder ordner("narrow");
    // A fixed seed, and plain remainders instead of the library's distributions: the standard
    // prescribes the generator's numbers but leaves the distributions' results open. The cases are
    // therefore the same on every run, and "case 17" can be looked up again.
    std::mt19937 zufall(20240611);
    // A small alphabet, so that random texts hit a loaded mode or channel often enough to matter.
    wchar_t const* const teile[] = {L"A", L"B", L"C", L"1", L"2"};
    auto wort = [&](int laenge) {
        std::wstring w;
        for (int i = 0; i < laenge; ++i)
            w += teile[zufall() % 5];
        return w;
    };
    std::vector<NarrowFall> faelle;
    std::ostringstream eingabe;
    for (int n = 0; n < 150; ++n) {
        NarrowFall f;
        int const anzahl = 1 + int(zufall() % 3);
        for (int p = 0; p < anzahl; ++p) {
            CRapportVariable v(CString(L"P") + wchar_t(L'0' + p), L"");
            // Between none and three values; a parameter without values is wanted too, since it
            // stops the narrowing.
            int const werte = int(zufall() % 4);
            for (int i = 0; i < werte; ++i) {
                CString const w = wort(1).c_str();
                v.AuswahlHinzufuegen({w, w});
            }
            if (!v.auswahl.empty())
                v.aktuell = v.auswahl[zufall() % v.auswahl.size()];
            if (zufall() % 9 == 0)
                v.art = 1;
            f.parameter.push_back(v);
        }
        // F gets a value in about a third of the cases, while the texts may name [F] in others as
        // well. A bracket that nothing replaces is covered that way.
        if (zufall() % 3 == 0)
            f.fest.push_back({L"F", wort(1)});
        int const befehle = int(zufall() % 4);
        // Draws zero to two pieces: a parameter in brackets, [F], or a literal. With two
        // parameters, 0 and 1 name them, 4 gives [F], and 2, 3 and 5 give a literal. Names beyond
        // anzahl never appear.
        auto text = [&] {
            std::wstring t;
            int const stuecke = int(zufall() % 3);
            for (int i = 0; i < stuecke; ++i) {
                int const w = int(zufall() % 6);
                if (w < anzahl)
                    t += std::wstring(L"[P") + wchar_t(L'0' + w) + L"]";
                else if (w == 4)
                    t += L"[F]";
                else
                    t += wort(1);
            }
            return t;
        };
        for (int b = 0; b < befehle; ++b)
            f.befehle.push_back({text(), text()});
        for (int i = 0; i < 6; ++i) {
            f.modes.push_back(wort(1 + int(zufall() % 2)).c_str());
            f.kanaele.push_back(wort(1 + int(zufall() % 2)).c_str());
        }
        // Writes the case as tab-separated lines between "case" and "end", which is what the model
        // script reads.
        eingabe << "case\n";
        for (CRapportVariable const& v : f.parameter) {
            if (v.art == 1) {
                eingabe << "free\t" << Utf8(v.Name()) << "\n";
                continue;
            }
            // Read back from the variable instead of being kept from the drawing, so the model
            // gets the list exactly as the narrowing will see it, also when a value was drawn
            // twice.
            std::vector<CString> werte;
            for (SRapportWert const& w : v.auswahl)
                werte.push_back(w.wert);
            eingabe << "param\t" << Utf8(v.Name()) << "\t" << Liste(werte) << "\t" << Utf8(v.Wert()) << "\n";
        }
        for (auto const& [name, wert] : f.fest)
            eingabe << "fixed\t" << Utf8(name.c_str()) << "\t" << Utf8(wert.c_str()) << "\n";
        for (auto const& [mode, kanal] : f.befehle)
            eingabe << "cmd\t" << Utf8(mode.c_str()) << "\t" << Utf8(kanal.c_str()) << "\n";
        eingabe << "modes\t" << Liste(f.modes) << "\nchannels\t" << Liste(f.kanaele) << "\nend\n";
        faelle.push_back(f);
    }
    std::filesystem::path const datei = ordner.Path() / "cases.txt";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the script opens it.
    std::ofstream(datei) << eingabe.str();
    std::string ausgabeText;
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("report_params.py")) +
                      " " + platform::testing::ShellQuoted(datei.string()),
                  ausgabeText),
              0)
        << ausgabeText;
    // The script closes a case with "--", and each such line opens the next list. One empty list
    // is thus left over at the end: 150 cases give 151 lists, which the check after the loop
    // expects.
    std::vector<Zeilen> modell(1);
    std::istringstream zeilen(ausgabeText);
    for (std::string zeile; std::getline(zeilen, zeile);) {
        if (zeile == "--") {
            modell.emplace_back();
            continue;
        }
        // Widening byte by byte is right for ASCII only. That suffices here, as names and values
        // are made of letters and digits of the small alphabet and P0 to P2.
        modell.back().emplace_back(zeile.begin(), zeile.end());
    }
    // Also protects the loop below from indexing past the end if the script printed too few cases.
    ASSERT_EQ(modell.size(), faelle.size() + 1);
    for (size_t i = 0; i < faelle.size(); ++i) {
        bool ok = false;
        EXPECT_EQ(Eingeschraenkt(faelle[i], ok), modell[i]) << "case " << i;
    }
}

// Parameter assignments as the model reads them: the cases of the description and a few more.
TEST_F(Parameter, AssignmentsAreReadAsTheSeparateModelReadsThem) {
    platform::testing::TempFolder ordner("assign");
    // Besides regular lists there are blanks around the comma, both kinds of bracket, missing
    // equals signs, repeated names, empty names and equals signs inside values. The reading of
    // them is not spelled out here; the model's answer is the expectation.
    wchar_t const* const texte[] = {L"[A]=1,[B]=2",   L"[A]=1 ,[B]=2",    L"[A]=",
                                    L"[A]",           L"kein Klammer",    L"",
                                    L"{A}=x, [B]=y",  L"[A]=1,[A]=2",     L"vor [A]=1 nach",
                                    L"[A]=1,[B]",     L"[A=1]=2",         L"[]=3",
                                    L"[A]==,[B]=,",   L"[{A}]=1,{[B]}=2", L"[Ä]=ü",
                                    L"[A]=1,,,[B]=2", L"x=1,[A]=a=b",     L"[Serie]=12,[Typ]=A",
                                    L"=[A]=1"};
    std::ostringstream eingabe;
    for (wchar_t const* t : texte)
        eingabe << "read\t" << Utf8(t) << "\n";
    std::filesystem::path const datei = ordner.Path() / "read.txt";
    std::ofstream(datei) << eingabe.str();
    std::string ausgabeText;
    ASSERT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten("report_params.py")) +
                      " " + platform::testing::ShellQuoted(datei.string()),
                  ausgabeText),
              0)
        << ausgabeText;
    std::istringstream zeilen(ausgabeText);
    for (wchar_t const* t : texte) {
        SCOPED_TRACE(Utf8(t));
        std::string modell;
        std::string trenner;
        // Two lines belong to one text: the reading and a separator. The separator has to be
        // consumed, or the next text would be compared with it.
        ASSERT_TRUE(std::getline(zeilen, modell));
        ASSERT_TRUE(std::getline(zeilen, trenner));
        fenster.meldungen.clear();
        CRapportVariablenListe liste;
        // Put in beforehand so that a list that is not emptied shows up: with false as the last
        // argument only the assignments of the text may remain, and "Alt" would be a surplus entry
        // against the model.
        liste.Definieren(L"Alt", L"weg");
        int const anzahl = ParameterDefinitionLesen(t, liste, false);
        std::string gelesen;
        for (CRapportVariable const& v : liste.variablen)
            gelesen += (gelesen.empty() ? "" : "\t") + Utf8(v.Name()) + "=" + Utf8(v.Wert());
        if (!fenster.meldungen.empty()) {
            // The model marks a text it cannot read with a last field "error" after whatever it
            // did read. The reported message is turned into the same mark, so assignments read
            // before the error are compared too.
            gelesen += (gelesen.empty() ? "" : "\t") + std::string("error");
            EXPECT_EQ(fenster.meldungen[0], std::wstring(L"Syntax-Fehler in Rapport-Parameter-Definition:\n") + t);
        }
        // Compared as UTF-8 bytes, without widening as in the random cases, because one of the
        // texts contains umlauts.
        EXPECT_EQ(gelesen, modell);
        EXPECT_EQ(anzahl, liste.GetCount());
    }
}

TEST_F(Parameter, NarrowingOfItsUsualSizeKeepsTheMatchingValuesAndIsCapped) {
    // Three parameters of ten values over 200 lines naming all three in the channel.
    NarrowFall f;
    for (wchar_t const* name : {L"X", L"Y", L"Z"}) {
        CRapportVariable v(name, L"");
        for (int i = 0; i < 10; ++i) {
            CString w;
            w.Format(L"%d", i);
            v.AuswahlHinzufuegen({w, w});
        }
        f.parameter.push_back(v);
    }
    for (int i = 0; i < 200; ++i)
        f.befehle.push_back({L"[X]", L"K[X][Y][Z]"});
    // The mode text [X] matches with 3 and 4. The channel K[X][Y][Z] matches with 1, 2, 3 and with
    // 9, 9, 9, which gives X the values 1 and 9, Y 2 and 9, and Z 3 and 9.
    f.modes = {L"3", L"4"};
    f.kanaele = {L"K123", L"K999"};
    // Its speed is PellionReportBench's.
    bool ok = false;
    Zeilen const ergebnis = Eingeschraenkt(f, ok);
    EXPECT_TRUE(ok);
    // X misses somewhere with every value: what matched comes back in the order it matched,
    // the mode text first.
    EXPECT_EQ(ergebnis, (Zeilen{L"X\t3|4|1|9\t3", L"Y\t2|9\t2", L"Z\t3|9\t3"}));

    // Beyond the cap nothing changes and the answer is false.
    ok = true;
    // The channel text names three parameters of ten values, 10 * 10 * 10 = 1000 combinations, one
    // more than this limit allows. ok was set to true just before, so the false is known to come
    // from the call.
    Zeilen const gekappt = Eingeschraenkt(f, ok, 999);
    EXPECT_FALSE(ok);
    EXPECT_EQ(gekappt[0], L"X\t0|1|2|3|4|5|6|7|8|9\t0");
}

// ---- preparation and query ----

TEST_F(Parameter, PreparationNarrowsAsksAndRuns) {
    Zeile(rapport, L"Layouts:OnWipe", L"[Kanal]", L"", L"", L"", L"", L"", L"[Kanal]");
    rapport->Parameter.VariableEinfuegen(Variable(L"Kanal", {L"A1", L"A2", L"B1"}), true);
    // A2 is not loaded, so the query must offer only A1 and B1.
    fake.kanaele = {L"A1", L"B1"};
    fenster.antworten.push_back({true, 0, {{L"Kanal", L"B1"}}});
    EXPECT_TRUE(seite.StarteRapport(L"Test", true, true, 0));
    ASSERT_EQ(fenster.abfragen.size(), 1u);
    EXPECT_EQ(fenster.abfragen[0], Zeilen{L"Kanal: A1 B1"});
    EXPECT_EQ(fenster.schluessel, L"RapportParamDialog");
    EXPECT_EQ(Gesendet(L"Layouts:OnWipe"), Zeilen{L"B1|B1"});
    // The report offers the chosen value first next time.
    EXPECT_EQ(rapport->Parameter.VariableSuchen(L"Kanal")->Wert(), L"B1");

    // Only A1 loaded: taken unasked; the run counts, but no query means no repetition.
    fake.kanaele = {L"A1"};
    fake.gesendet.clear();
    seite.Wiederholen = 1;
    EXPECT_TRUE(seite.StarteRapport(L"Test", true, true, 0));
    EXPECT_EQ(fenster.abfragen.size(), 1u);
    EXPECT_EQ(Gesendet(L"Layouts:OnWipe"), Zeilen{L"A1|A1"});

    // Nothing loaded fits: string 32813, no run, the closing commands follow.
    fake.kanaele = {L"C7"};
    fake.gesendet.clear();
    EXPECT_FALSE(seite.StarteRapport(L"Test", true, true, 0));
    EXPECT_EQ(boxen, Zeilen{L"Zum Rapport-Parameter \"Kanal\" sind nur Werte konfiguriert, die nicht zu den geladenen "
                            L"Messungen passen. Der Rapport wird nicht ausgef\u00fchrt."});
    // The first command belongs to the opening of the round and is sent although nothing is run;
    // the two after it are the closing commands.
    EXPECT_EQ(fake.Texte(), (Zeilen{L"Layouts:DruckenIgnorieren", L"Daten:OnAlleZuordnungen\u00dcbertragen",
                                    L"Layouts:DruckenIgnorieren"}));

    // A replacement sets it: not asked, not narrowed.
    fake.gesendet.clear();
    boxen.clear();
    // The loaded channel is still C7, which Q9 does not fit. The run goes ahead all the same,
    // since a parameter that a replacement sets is no longer part of the narrowing or of the
    // query.
    EXPECT_TRUE(seite.StarteRapport(L"Test [Kanal]=Q9", true, true, 0));
    EXPECT_EQ(Gesendet(L"Layouts:OnWipe"), Zeilen{L"Q9|Q9"});
    EXPECT_EQ(ausgabe.Zeilen().back(), L"Start Test with: [#M]=3, [$RapportName]=Test, [Kanal]=Q9");
}

TEST_F(Parameter, TheStartLineListsTheGlobalDefinitionsTheBuiltInsAndTheReplacements) {
    Zeile(rapport, L"Layouts:OnWipe");
    seite.GlobaleDefinitionen.Definieren(L"Werk", L"Nord");
    seite.GlobaleDefinitionen.Definieren(L"Linie", L"3");
    ausgabe.Leeren();
    EXPECT_TRUE(seite.StarteRapport(L"Test [Serie]=12", true, true, 0));
    // The order is the point here: global definitions as they were entered, then the built-in
    // ones, then the replacements given with the call.
    EXPECT_EQ(ausgabe.Zeilen()[0], L"Start Test with: [Werk]=Nord, [Linie]=3, [#M]=3, [$RapportName]=Test, [Serie]=12");
}

TEST_F(Parameter, KindOneParametersAreAskedAsFreeTextAndRepetitionFollowsTheQuery) {
    Zeile(rapport, L"Layouts:OnWipe", L"[Serie]", L"", L"", L"", L"", L"", L"[Kanal]");
    rapport->Parameter.VariableEinfuegen(Variable(L"Serie", {}, 1), true);
    rapport->Parameter.VariableEinfuegen(Variable(L"Kanal", {L"A1", L"B1"}), true);
    fake.kanaele = {L"A1", L"B1"};
    seite.Wiederholen = 1;
    // The third answer leaves out "Kanal", so that run keeps B1 from the second one and sends
    // "779|B1". The fourth answer must never be fetched, because the third one has switched the
    // repetition off.
    fenster.antworten = {{true, 1, {{L"Serie", L"777"}, {L"Kanal", L"A1"}}},
                         {true, 1, {{L"Serie", L"778"}, {L"Kanal", L"B1"}}},
                         {true, 0, {{L"Serie", L"779"}}},
                         {true, 1, {}}};
    EXPECT_TRUE(seite.StarteRapport(L"Test", true, true, 0));
    // Three runs: the third query cleared the repeat flag.
    EXPECT_EQ(Gesendet(L"Layouts:OnWipe"), (Zeilen{L"777|A1", L"778|B1", L"779|B1"}));
    EXPECT_EQ(fenster.abfragen.size(), 3u);
    EXPECT_EQ(fenster.abfragen[0], (Zeilen{L"Serie:", L"Kanal: A1 B1"}));
    // The first 1 is the page's setting; the other two are what the answer before had left behind.
    EXPECT_EQ(fenster.eingangWiederholen, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(seite.Wiederholen, 0);

    // Cancel ends the repetition after a good run: the result is the runs'; the closing
    // commands come once, after the cancelled query.
    seite.Wiederholen = 1;
    fake.gesendet.clear();
    // Replaces the list, which also removes the unused answer of the first part; otherwise it
    // would be taken as the first query's answer.
    fenster.antworten = {{true, 1, {{L"Serie", L"1"}}}, {false, 1, {}}};
    EXPECT_TRUE(seite.StarteRapport(L"Test", true, true, 0));
    // A round opens with the print command before its query. The second one here belongs to the
    // round that was cancelled, and the last two commands are the closing ones.
    EXPECT_EQ(fake.Texte(), (Zeilen{L"Layouts:DruckenIgnorieren", L"Layouts:OnWipe", L"Layouts:DruckenIgnorieren",
                                    L"Daten:OnAlleZuordnungen\u00dcbertragen", L"Layouts:DruckenIgnorieren"}));
    // Cancel at the first query: nothing ran, false.
    fenster.antworten = {{false, 0, {}}};
    EXPECT_FALSE(seite.StarteRapport(L"Test", true, true, 0));
    EXPECT_EQ(seite.Wiederholen, 0);
}

TEST_F(Parameter, SubReportParametersWithoutValuesStopTheRunWithTheirOwnMessage) {
    CRapport* unter = seite.RapportListe.NeuerRapport(L"Unter");
    Zeile(unter, L"Layouts:OnWipe");
    // A parameter without values cannot be asked, so the run must stop. The message names "Test",
    // the report that was started, and not "Unter", where the parameter is defined.
    unter->Parameter.VariableEinfuegen(Variable(L"Lager", {}), true);
    Zeile(rapport, L"Call:Unter");
    EXPECT_FALSE(seite.StarteRapport(L"Test", true, true, 0));
    EXPECT_EQ(boxen, Zeilen{L"Zum Parameter \"Lager\" eines Unterrapports von \"Test\" sind keine Werte konfiguriert. "
                            L"Der Rapport wird nicht ausgef\u00fchrt."});
    // Set by the replacements: no longer asked, the run goes.
    boxen.clear();
    // The replacement is given to the calling report and also settles the parameter of the called
    // one.
    EXPECT_TRUE(seite.StarteRapport(L"Test [Lager]=5", true, true, 0));
    EXPECT_TRUE(boxen.empty());
}

TEST_F(Parameter, FailuresGiveFalseAndTheFlagIsClearedWhateverEndsTheRun) {
    Zeile(rapport, L"Layouts:OnWipe");
    Zeile(rapport, L"Show:Daten", L"", L"", L"", L"5", L"0");
    // Makes the first line fail. The show line after it is still carried out in this run, which is
    // why the result is false and the display command can nevertheless be checked below.
    fake.antworten[L"Layouts:OnWipe"] = 16;
    seite.KeineFehlermeldungen = 1;
    EXPECT_FALSE(seite.StarteRapport(L"Test", true, true, 0x40));
    EXPECT_TRUE(boxen.empty());
    // The display flags reach the show step.
    ASSERT_FALSE(Gesendet(L"Daten:OnDatenAnzeigen").empty());
    for (rapporttest::Gesendet const& g : fake.gesendet)
        if (g.text == L"Daten:OnDatenAnzeigen") {
            EXPECT_EQ(g.texte.text2, L"64");
        }
    // The same failing run with messages allowed: the result stays false, and now exactly one box
    // appears.
    seite.KeineFehlermeldungen = 0;
    EXPECT_FALSE(seite.StarteRapport(L"Test", true, true, 0));
    EXPECT_EQ(boxen.size(), 1u);

    // A receiver that throws: the flag is clear, the closing commands went, the exception passes.
    fake.antworten.clear();
    fake.gesendet.clear();
    // Throws from inside the sending of the command, in the middle of the run, so the clean-up has
    // to happen while the exception travels up to the caller.
    fake.beiBefehl = [](rapporttest::Gesendet const& g) {
        if (g.text == L"Layouts:OnWipe")
            throw std::runtime_error("receiver failed");
    };
    EXPECT_THROW(seite.StarteRapport(L"Test", true, true, 0), std::runtime_error);
    EXPECT_FALSE(seite.RapportLaeuftFlag);
    EXPECT_EQ(fake.Texte().back(), L"Layouts:DruckenIgnorieren");
    EXPECT_EQ(fake.Texte()[fake.Texte().size() - 2], L"Daten:OnAlleZuordnungen\u00dcbertragen");
}

TEST_F(Parameter, TheCapRefusesTheRunWithItsMessage) {
    Zeile(rapport, L"Layouts:OnWipe", L"", L"", L"", L"", L"", L"", L"[X][Y]");
    rapport->Parameter.VariableEinfuegen(Variable(L"X", {L"1", L"2", L"3"}), true);
    rapport->Parameter.VariableEinfuegen(Variable(L"Y", {L"1", L"2"}), true);
    // X has three values and Y two, and the channel [X][Y] names both: 3 * 2 = 6 combinations
    // against a limit of 5. The refusal comes before the query, so nobody is asked in vain.
    seite.KombinationsGrenze = 5;
    EXPECT_FALSE(seite.StarteRapport(L"Test", true, true, 0));
    EXPECT_EQ(boxen,
              Zeilen{L"Die Parameterwerte des Rapports \"Test\" ergeben in einem Mode- oder Kanaltext mehr als 5 "
                     L"Kombinationen. Der Rapport wird nicht ausgef\u00fchrt."});
    EXPECT_TRUE(fenster.abfragen.empty());
}

// ---- page operations ----

TEST_F(Parameter, NewRenameAndDeleteRefuseBadNamesAndRunsMeanwhile) {
    // A null box stands for a refusal or success without a message: the empty name is turned down
    // silently. "Rapports" is refused as if taken although the page has no report of that name.
    struct Fall {
        wchar_t const* name;
        bool angelegt;
        wchar_t const* box;
    } const faelle[] = {
        {L"Test 1", false,
         L"Bitte w\u00e4hlen Sie einen Namen, der keine \nLeerzeichen oder Doppelpunkte enth\u00e4lt."},
        {L"A:B", false, L"Bitte w\u00e4hlen Sie einen Namen, der keine \nLeerzeichen oder Doppelpunkte enth\u00e4lt."},
        {L"Test", false, L"Es existiert bereits ein Rapport mit Namen \"Test\"."},
        {L"Rapports", false, L"Es existiert bereits ein Rapport mit Namen \"Rapports\"."},
        {L"", false, nullptr},
        {L"Test_1", true, nullptr},
    };
    for (Fall const& f : faelle) {
        SCOPED_TRACE(CString(f.name).GetString());
        boxen.clear();
        CRapport* neu = seite.NeuerRapportAnlegen(f.name);
        EXPECT_EQ(neu != nullptr, f.angelegt);
        EXPECT_EQ(boxen, f.box ? Zeilen{f.box} : Zeilen{});
        if (f.angelegt) {
            EXPECT_EQ(seite.AktuellerRapport, neu);
        }
    }
    // Only the one successful creation may announce a changed list; the five refusals must not.
    EXPECT_EQ(fake.listeGeaendert, 1);
    EXPECT_EQ(seite.RapportListe.Rapporte.size(), 2u);

    // Rename: same name true, a used name 72, a new one moves the keys.
    seite.RapportWaehlen(L"Test_1");
    boxen.clear();
    // Renaming to the present name succeeds without a message, although that name is of course in
    // use.
    EXPECT_TRUE(seite.RapportUmbenennen(L"Test_1"));
    EXPECT_FALSE(seite.RapportUmbenennen(L"Test"));
    EXPECT_EQ(boxen, Zeilen{L"Es existiert bereits ein Rapport mit Namen \"Test\"."});
    EXPECT_TRUE(seite.RapportUmbenennen(L"Neu"));
    EXPECT_EQ(seite.AktuellerRapport->Name, L"Neu");
    EXPECT_NE(seite.RapportListe.RapportSuchen(L"Neu"), nullptr);
    EXPECT_EQ(seite.RapportListe.RapportSuchen(L"Test_1"), nullptr);

    // Deleting leaves no current report and does not move on to a neighbour, so a second delete
    // has nothing to work on and answers false.
    EXPECT_TRUE(seite.AktuellenRapportLoeschen());
    EXPECT_EQ(seite.AktuellerRapport, nullptr);
    EXPECT_EQ(seite.RapportListe.RapportSuchen(L"Neu"), nullptr);
    EXPECT_FALSE(seite.AktuellenRapportLoeschen());

    // While a report runs, the page's operations are refused.
    Zeile(rapport, L"Layouts:OnWipe");
    std::vector<bool> waehrend;
    // Runs while the report's only line is being sent, which puts the five calls inside a running
    // report. They must be turned away, also the nested start; if that one ran, the line would be
    // sent again and the list would grow beyond five entries.
    fake.beiBefehl = [&](rapporttest::Gesendet const& g) {
        if (g.text != L"Layouts:OnWipe")
            return;
        waehrend.push_back(seite.NeuerRapportAnlegen(L"Zwischen") != nullptr);
        waehrend.push_back(seite.AktuellenRapportLoeschen());
        waehrend.push_back(seite.RapportUmbenennen(L"Anders"));
        waehrend.push_back(seite.AufnahmeBeginnen(false));
        waehrend.push_back(seite.StarteRapport(L"Test", true, true, 0));
    };
    EXPECT_TRUE(seite.StarteRapport(L"Test", true, true, 0));
    EXPECT_EQ(waehrend, (std::vector<bool>(5, false)));
    // There was no current report after the deletion above, so it is the start by name that made
    // "Test" current, and the refused calls have not changed it.
    EXPECT_EQ(seite.AktuellerRapport, rapport);
    EXPECT_EQ(rapport->Befehle.size(), 1u);
}

// The list keeps removed reports for re-use: one taken again starts as a new report would, by
// name (the page's New) or read from a sea that holds no options for it (switching seas).
TEST_F(Parameter, AReportTakenFromTheStoreKeepsNothingOfTheRemovedOne) {
    CResourceSea sea;
    // Both ways of taking a report are checked, as the name is set at a different point in each:
    // with the taking, or later by Laden.
    for (bool gelesen : {false, true}) {
        SCOPED_TRACE(gelesen ? "read" : "by name");
        CRapportListe liste;
        CRapport* alt = liste.NeuerRapport(L"Alt");
        alt->Optionen = 1;
        alt->Merkmale = 5;
        alt->Ablaufbericht = 2;
        alt->Parameter.VariableEinfuegen(Variable(L"Serie", {L"1", L"2"}), true);
        Zeile(alt, L"Layouts:OnWipe");
        liste.RapportEntfernen(L"Alt");
        CRapport* neu = gelesen ? liste.NeuerRapport() : liste.NeuerRapport(L"Neu");
        if (gelesen) {
            EXPECT_EQ(neu->Laden(&sea, L"Neu"), 0);
        }
        // The same address shows that the removed object was really used again. With a fresh one
        // the checks below would hold without proving anything.
        ASSERT_EQ(neu, alt);
        EXPECT_EQ(neu->Name, L"Neu");
        EXPECT_EQ(neu->Optionen, 0);
        EXPECT_EQ(neu->Merkmale, 0);
        EXPECT_EQ(neu->Ablaufbericht, 0);
        EXPECT_EQ(neu->Parameter.GetCount(), 0);
        EXPECT_TRUE(neu->Befehle.empty());
    }
}

TEST_F(Parameter, TheCancelQuestionPrintingAndTheNameLists) {
    // With no report running the answer is IDNO and no question is put.
    EXPECT_EQ(seite.RapportLaeuftAbbruchFragen(), IDNO);
    EXPECT_TRUE(boxen.empty());
    Zeile(rapport, L"Layouts:OnWipe");
    Zeile(rapport, L"Layouts:OnWipe");
    Zeile(rapport, L"Layouts:OnWipe");
    std::vector<int> antworten;
    fake.beiBefehl = [&](rapporttest::Gesendet const& g) {
        if (g.text == L"Layouts:OnWipe")
            antworten.push_back(seite.RapportLaeuftAbbruchFragen());
    };
    // The return value is not the button pressed. No in the box lets the run go on and gives
    // IDYES, Yes breaks it off and gives IDCANCEL. Two answers for three lines show that the third
    // command was no longer sent; the third box follows the break and gets the default answer.
    antwortenBox = {IDNO, IDYES};
    EXPECT_FALSE(seite.StarteRapport(L"Test", true, true, 0));
    EXPECT_EQ(antworten, (std::vector<int>{IDYES, IDCANCEL}));
    ASSERT_EQ(boxen.size(), 3u);
    EXPECT_EQ(boxen[0], L"Soll die Ausf\u00fchrung des derzeit laufenden Rapports \nabgebrochen werden?");

    seite.RapportSollDrucken(false);
    EXPECT_EQ(seite.DruckenIgnorieren, 1);
    seite.RapportSollDrucken(true);
    EXPECT_EQ(seite.DruckenIgnorieren, 0);

    seite.RapportListe.NeuerRapport(L"Hilfe")->Merkmale = 1;
    seite.RapportListe.NeuerRapport(L"Zwei")->Merkmale = 4;
    // Starts with an entry so that it shows whether the list is replaced or extended: "alt" must
    // be gone. The report with Merkmale 1 is left out, those with 0 and 4 are listed.
    std::vector<CString> namen{L"alt"};
    EXPECT_EQ(seite.RapportNamenSammeln(namen), 2);
    EXPECT_EQ(namen, (std::vector<CString>{L"Test", L"Zwei"}));
}

TEST_F(Parameter, TheOptionsRoundTripThroughTheApplicationSea) {
    seite.DruckenIgnorieren = 1;
    seite.ZuordnungenAufAnfang = 0;
    seite.KeineFehlermeldungen = 1;
    seite.DialogeUnsichtbar = 0;
    seite.Wiederholen = 1;
    seite.Verbose = 2;
    seite.ZusatzErsetzung1An = 1;
    seite.ZusatzErsetzung1 = L"[Werk]=Nord, [Linie]=3";
    // The text is set but its switch is not. Both must come back as they were, so a text that is
    // switched off is not lost on saving.
    seite.ZusatzErsetzung2 = L"[Leer]=x";
    seite.SeaLookup(lookup::write, L"Praes", &app);
    // Filled with 9, which none of the options has, so a number that was not read would be
    // noticed.
    int f[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(app.Lookup(lookup::readonly, L"Praes-RapportOptionen", L"%d %d %d %d %d %d", &f[0], &f[1], &f[2], &f[3],
                         &f[4], &f[5]),
              lookup::existed);
    // The order in the stored text is print, assignments, messages, dialogs, repetition, verbose.
    // Options stored earlier are read by position, so the order must not change.
    EXPECT_EQ(std::vector<int>(f, f + 6), (std::vector<int>{1, 0, 1, 0, 1, 2}));
    CGtrArPrRapport andere;
    andere.SeaLookup(lookup::read, L"Praes", &app);
    EXPECT_EQ(andere.DruckenIgnorieren, 1);
    EXPECT_EQ(andere.ZuordnungenAufAnfang, 0);
    EXPECT_EQ(andere.KeineFehlermeldungen, 1);
    EXPECT_EQ(andere.DialogeUnsichtbar, 0);
    EXPECT_EQ(andere.Wiederholen, 1);
    EXPECT_EQ(andere.Verbose, 2);
    EXPECT_EQ(andere.ZusatzErsetzung1An, 1);
    EXPECT_EQ(andere.ZusatzErsetzung1, L"[Werk]=Nord, [Linie]=3");
    EXPECT_EQ(andere.ZusatzErsetzung2An, 0);
    EXPECT_EQ(andere.ZusatzErsetzung2, L"[Leer]=x");
    // Missing keys keep the defaults.
    CGtrArPrRapport frisch;
    // No entries exist under this prefix. The page just built keeps its initial 1 for both
    // options, whereas the reading above had to turn them to 0.
    frisch.SeaLookup(lookup::read, L"Anderes", &app);
    EXPECT_EQ(frisch.ZuordnungenAufAnfang, 1);
    EXPECT_EQ(frisch.DialogeUnsichtbar, 1);
    // Before a report sea is loaded, reports may be made.
    EXPECT_TRUE(frisch.BearbeitenErlaubt);
    EXPECT_NE(frisch.NeuerRapportAnlegen(L"Neu"), nullptr);
}

TEST_F(Parameter, RecordingAppendsTheAnnouncedActionsBetweenRecordAndStop) {
    // Recording writes into the current report, so one has to be chosen first.
    seite.RapportWaehlen(L"Test");
    Zeile(rapport, L"Layouts:OnWipe");
    Zeile(rapport, L"Layouts:OnWipe");
    Zeile(rapport, L"Layouts:OnWipe");
    // Cancel keeps the three commands and starts nothing.
    antwortenBox = {IDCANCEL};
    EXPECT_FALSE(seite.AufnahmeBeginnen(false));
    EXPECT_EQ(boxen, Zeilen{L"Achtung: das Rapport \"Test\" existiert bereits und besteht aus 3 Befehlen. Diese werden "
                            L"bei einer Aufnahme gel\u00f6scht."});
    EXPECT_EQ(rapport->Befehle.size(), 3u);
    EXPECT_FALSE(seite.AufnahmeAngemeldet);
    EXPECT_TRUE(fake.gesendet.empty());

    seite.DruckenIgnorieren = 1;
    // The box script is used up, so the warning is answered with OK this time and the three old
    // commands are removed.
    EXPECT_TRUE(seite.AufnahmeBeginnen(false));
    EXPECT_TRUE(rapport->Befehle.empty());
    ASSERT_EQ(fake.Texte(), (Zeilen{L"Daten:OnAlleZuordnungenAufAnfang", L"Layouts:DruckenIgnorieren"}));
    // The print command carries the page's DruckenIgnorieren in its fourth text; on stopping it is
    // sent with empty texts instead.
    EXPECT_EQ(fake.gesendet[1].texte.text4, L"1");
    // The presentation announces what the user does.
    struct Aktion {
        wchar_t const* befehl;
        SFernbedienungTexte texte;
        SQuinterTexte quinter;
    };
    SFernbedienungTexte auswahl;
    auswahl.text1 = L"Pegel";
    auswahl.text4 = L"1";
    auswahl.text5 = L"0";
    SFernbedienungTexte drucken;
    drucken.text1 = L"Seite 1";
    // Among them is the same command twice with different texts, and one without texts at all.
    // They must be recorded one by one, neither merged nor left out.
    std::vector<Aktion> const aktionen = {
        {L"Daten:OnGraphAuswahl", auswahl, SQuinterTexte(L"Zug", L"K1", L"", L"", L"")},
        {L"GraphMod:OnHinzunehmen", SFernbedienungTexte{L"Layout1", L"Plot 2", L"", L"", L""}, SQuinterTexte()},
        {L"GraphMod:OnApply", SFernbedienungTexte(), SQuinterTexte()},
        {L"Daten:OnDatenAnzeigen", auswahl, SQuinterTexte(L"Zug", L"K1", L"", L"", L"")},
        {L"Daten:OnOptionen", SFernbedienungTexte{L"", L"", L"", L"3", L""}, SQuinterTexte()},
        {L"Daten:OnOptionen", SFernbedienungTexte{L"", L"", L"", L"4", L""}, SQuinterTexte()},
        {L"Layouts:Drucken", drucken, SQuinterTexte()},
    };
    for (Aktion const& a : aktionen)
        CFernbedienung::TutEtwasMelden(&dispatcher, a.befehl, &a.texte, &a.quinter);
    // Leaves only what stopping sends for the comparison below.
    fake.gesendet.clear();
    seite.AufnahmeBeenden();
    EXPECT_FALSE(seite.AufnahmeAngemeldet);
    ASSERT_EQ(fake.Texte(), (Zeilen{L"Daten:OnAlleZuordnungen\u00dcbertragen", L"Layouts:DruckenIgnorieren"}));
    EXPECT_EQ(fake.gesendet[1].texte, SFernbedienungTexte());
    // After Stop nothing more is recorded.
    CFernbedienung::TutEtwasMelden(&dispatcher, L"Layouts:Drucken", &drucken, nullptr);
    // The exact count proves two things: the announcement made after Stop was ignored, and the
    // commands the page itself sends around a recording did not get into the report.
    ASSERT_EQ(rapport->Befehle.size(), aktionen.size());
    for (size_t i = 0; i < aktionen.size(); ++i) {
        EXPECT_EQ(rapport->Befehle[i]->Text, aktionen[i].befehl);
        EXPECT_EQ(rapport->Befehle[i]->Texte, aktionen[i].texte);
        // The six texts are compared one by one, so a failure names the differing field.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(rapport->Befehle[i]->Quinter.Text(k), aktionen[i].quinter.Text(k));
    }

    // Continue keeps the lines and does not reset the assignments.
    fake.gesendet.clear();
    EXPECT_TRUE(seite.AufnahmeBeginnen(true));
    EXPECT_EQ(fake.Texte(), Zeilen{L"Layouts:DruckenIgnorieren"});
    CFernbedienung::TutEtwasMelden(&dispatcher, L"Layouts:Drucken", &drucken, nullptr);
    // One more than before: the earlier lines are kept and the new one stands behind them.
    EXPECT_EQ(rapport->Befehle.size(), aktionen.size() + 1);
    // The window ends while recording.
    boxen.clear();
    // Ends the recording like Stop but tells the user with a box, and the lines recorded so far
    // are not asked about.
    seite.AufnahmeAbgebrochen();
    EXPECT_FALSE(seite.AufnahmeAngemeldet);
    EXPECT_EQ(boxen, Zeilen{L"Makroaufzeichnung wurde abgebrochen."});
    // Without a current report an announcement answers 2.
    seite.AufnahmeAnmelden();
    // An empty name leaves the page without a current report while it is still signed on for
    // announcements, the one state in which the answer 2 is expected here.
    seite.RapportWaehlen(CString());
    EXPECT_EQ(seite.OnPraesentationTutEtwas(0, nullptr, L"X", nullptr), 2);
    seite.AufnahmeAbmelden();
}

}  // namespace
