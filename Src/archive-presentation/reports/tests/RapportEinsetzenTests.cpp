// Substitution of a line's placeholders against replacing variable after variable in list order
// ("[name]" by the value, "{name}" by the title, "{:name}" by the value's text, each left to
// right), written here on plain strings: chosen cases and random lines and lists whose names and
// values hold brackets, pairs that name nothing, stray brackets and lengths near the cap.
#include "archive-presentation/reports/tests/FakePraesentation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Var {
    std::wstring name, titel, wert, text;
};

void Ersetzen(std::wstring& s, std::wstring const& alt, std::wstring const& neu) {
    std::wstring aus;
    size_t von = 0;
    for (size_t p; (p = s.find(alt, von)) != std::wstring::npos; von = p + alt.size())
        aus += s.substr(von, p - von) + neu;
    s = aus + s.substr(von);
}

// The twelve working texts (argument, five texts, six key texts) after substitution; false when
// one grows beyond the cap on the way.
// The argument counts when the line's text holds a bracket.
bool Erwartet(std::vector<std::wstring>& texte, std::vector<Var> const& vars, std::wstring const& text,
              bool ohneText1) {
    std::vector<bool> mit(12);
    for (size_t i = 0; i < 12; ++i)
        mit[i] = (i == 0 ? text : texte[i]).find_first_of(L"[{") != std::wstring::npos && !(i == 1 && ohneText1);
    for (Var const& v : vars)
        for (auto const& [alt, neu] :
             {std::pair{L"[" + v.name + L"]", v.wert}, std::pair{L"{" + v.name + L"}", v.titel},
              std::pair{L"{:" + v.name + L"}", v.text}})
            for (size_t i = 0; i < 12; ++i) {
                if (!mit[i])
                    continue;
                Ersetzen(texte[i], alt, neu);
                if (texte[i].size() > static_cast<size_t>(CRapportBefehl::MaxErsetzt))
                    return false;
            }
    return true;
}

struct Fall {
    std::wstring befehl;
    std::vector<std::wstring> texte;  // eleven: five texts, six key texts
    std::vector<Var> vars;
};

// Runs a case both ways; the working texts must agree whenever the substitution succeeds.
void Pruefen(Fall const& f, std::string const& wo) {
    std::vector<CString> t(11);
    for (size_t i = 0; i < 11 && i < f.texte.size(); ++i)
        t[i] = f.texte[i].c_str();
    CRapportBefehl b;
    b.Setzen(f.befehl.c_str(), t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10]);
    CRapportVariablenListe liste;
    for (Var const& v : f.vars) {
        CRapportVariable& r = liste.variablen.emplace_back(CString(v.name.c_str()), CString(v.titel.c_str()));
        r.aktuell.wert = v.wert.c_str();
        r.aktuell.text = v.text.c_str();
    }
    std::vector<Var> vars;
    for (CRapportVariable const& v : liste.variablen)
        vars.push_back({v.Name().GetString(), v.Titel().GetString(), v.Wert().GetString(), v.WertText().GetString()});
    std::vector<std::wstring> erwartet = {b.Argument.GetString()};
    for (int i = 1; i <= 5; ++i)
        erwartet.emplace_back(b.Texte.Text(i).GetString());
    for (int i = 1; i <= 6; ++i)
        erwartet.emplace_back(rapport::Quinter(b.Quinter, i).GetString());
    bool const gut = Erwartet(erwartet, vars, b.Text.GetString(), b.Art == Def || b.Art == Call);
    ASSERT_EQ(b.VariablenEinsetzen(liste), gut) << wo;
    if (!gut)
        return;
    std::vector<std::wstring> ist = {b.Argument.GetString()};
    for (int i = 1; i <= 5; ++i)
        ist.emplace_back(b.Texte.Text(i).GetString());
    for (int i = 1; i <= 6; ++i)
        ist.emplace_back(rapport::Quinter(b.Quinter, i).GetString());
    EXPECT_EQ(ist, erwartet) << wo;
}

TEST(Einsetzen, ChosenCasesAgreeWithReplacingVariableAfterVariable) {
    std::wstring const lang(20000, L'x');
    std::wstring viele;
    for (int i = 0; i < 20; ++i)
        viele += L"[A]{B}-";
    Fall const faelle[] = {
        {L"Layouts:OnWipe", {L"Seite [A]", L"{A} und {:A}"}, {{L"A", L"Titel", L"1", L"eins"}}},
        // A value naming a later variable is replaced again; an earlier one's is not.
        {L"Layouts:OnWipe", {L"[A] [B]"}, {{L"A", L"t", L"[B]", L""}, {L"B", L"t", L"2", L""}}},
        {L"Layouts:OnWipe", {L"[A] [B]"}, {{L"B", L"t", L"2", L""}, {L"A", L"t", L"[B]", L""}}},
        // Replacing makes a name between brackets outside any placeholder.
        {L"Layouts:OnWipe", {L"[x[A]y]"}, {{L"A", L"t", L"v", L""}, {L"xvy", L"t", L"neu", L""}}},
        // A name holding brackets takes several pairs at once when it comes first.
        {L"Layouts:OnWipe",
         {L"[c]z[d]"},
         {{L"c]z[d", L"t", L"ganz", L""}, {L"c", L"t", L"1", L""}, {L"d", L"t", L"2", L""}}},
        {L"Layouts:OnWipe",
         {L"[c]z[d]"},
         {{L"c", L"t", L"1", L""}, {L"c]z[d", L"t", L"ganz", L""}, {L"d", L"t", L"2", L""}}},
        // "{:A}" is A's text or the title of ":A", whichever comes first.
        {L"Layouts:OnWipe", {L"{:A}"}, {{L":A", L"Titel", L"w", L""}, {L"A", L"t", L"w", L"Text"}}},
        {L"Layouts:OnWipe", {L"{:A}"}, {{L"A", L"t", L"w", L"Text"}, {L":A", L"Titel", L"w", L""}}},
        // Pairs that name nothing, stray and mismatched brackets stay.
        {L"Layouts:OnWipe",
         {L"[AutoTitle] [A] ] { [A}", L"{:}", L"[]"},
         {{L"A", L"t", L"1", L""}, {L"", L"leer", L"0", L"nichts"}}},
        {L"Layouts:OnWipe",
         {L"[A]]", L"[[A]"},
         {{L"A", L"t", L"1", L""}, {L"A]", L"t", L"2", L""}, {L"[A", L"t", L"3", L""}}},
        // Text 1 of a call or a definition is not substituted.
        {L"Call:Unter", {L"[A]=[B]", L"[B]"}, {{L"B", L"t", L"2", L""}}},
        {L"Def:Const", {L"[A]", L"[A]"}, {{L"A", L"t", L"2", L""}}},
        {L"Stdout:[A]", {L"[A]"}, {{L"A", L"t", L"2", L""}}},
        // The cap: growing past it fails, also when a later variable would shrink the text again.
        {L"Layouts:OnWipe", {L"[A][A]"}, {{L"A", L"t", lang, L""}}},
        {L"Layouts:OnWipe", {L"[A]"}, {{L"A", L"t", lang, L""}}},
        {L"Layouts:OnWipe",
         {L"[A][B][B]"},
         {{L"A", L"t", lang + lang.substr(0, 11000) + L"[C]", L""}, {L"B", L"t", L"", L""}, {L"C", L"t", L"", L""}}},
        // Forty placeholders in one text, with and without a bracket in a replacement.
        {L"Layouts:OnWipe", {viele, viele + L"[C]"}, {{L"A", L"t", L"1", L""}, {L"B", L"Titel B", L"2", L""}}},
        {L"Layouts:OnWipe",
         {viele},
         {{L"A", L"t", L"1", L""}, {L"B", L"Titel B", L"2", L""}, {L"C", L"t", L"[A]", L""}}},
        // An empty title, and a title of the empty name that holds a bracket.
        {L"Layouts:OnPrint",
         {L"", L"", L"", L"", L"", L"", L"{A}[AB][V1]"},
         {{L"", L"{:A}", L"", L"1234567"}, {L"A", L"", L"A", L"v"}}},
        {L"Layouts:OnWipe",
         {L"", L"", L"", L"", L"", L"m", L"K[A]", L"o{A}", L"i", L"p[A]", L"s{:A}"},
         {{L"A", L"T", L"1", L"eins"}}},
    };
    int n = 0;
    for (Fall const& f : faelle)
        Pruefen(f, "case " + std::to_string(n++));
}

TEST(Einsetzen, RandomLinesAgreeWithReplacingVariableAfterVariable) {
    std::wstring const namen[] = {L"A", L"B", L"AB", L":A", L"A]", L"[B", L"", L"x", L"V1", L"V10"};
    std::wstring const werte[] = {L"", L"v", L"[B]", L"{A}", L"ww", L"]", L"[", L"{:A}", L"A", L"1234567"};
    std::wstring const teile[] = {L"[A]", L"{A}", L"{:A}", L"[B]", L"[AB]", L"{:}", L"[]", L"[V1]", L"[V10]",
                                  L"[",   L"]",   L"{",    L"}",   L"A",    L"x",   L":",  L" "};
    std::wstring const befehle[] = {L"Layouts:OnWipe", L"Call:R", L"Def:Const", L"Show:[A]", L"Wenn:IstGleich"};
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rnd(seed);
        auto const zahl = [&](size_t n) { return static_cast<size_t>(rnd() % n); };
        for (int fall = 0; fall < 4000; ++fall) {
            Fall f;
            f.befehl = befehle[zahl(std::size(befehle))];
            f.texte.resize(11);
            for (std::wstring& t : f.texte)
                for (size_t k = zahl(5); k > 0; --k)
                    t += teile[zahl(std::size(teile))];
            std::vector<std::wstring> frei(std::begin(namen), std::end(namen));
            for (size_t k = zahl(5); k > 0 && !frei.empty(); --k) {
                size_t const w = zahl(frei.size());
                f.vars.push_back({frei[w], werte[zahl(std::size(werte))], werte[zahl(std::size(werte))],
                                  werte[zahl(std::size(werte))]});
                frei.erase(frei.begin() + static_cast<std::ptrdiff_t>(w));
            }
            Pruefen(f, "seed " + std::to_string(seed) + " case " + std::to_string(fall));
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A run substitutes each presentation command on its own way (only the records with
// placeholders copied, the variables found by name): what the receiver gets, and the message of a
// failing line, must be what replacing variable after variable gives.
TEST(Einsetzen, RunsSendWhatReplacingVariableAfterVariableGives) {
    std::wstring const namen[] = {L"A", L"B", L"AB", L":A", L"A]", L"V1", L"V10", L""};
    std::wstring const werte[] = {L"", L"v", L"[B]", L"{A}", L"ww", L"]", L"{:A}", L"A", L"1234567"};
    std::wstring const teile[] = {L"[A]",   L"{A}", L"{:A}", L"[B]", L"[AB]", L"{:}", L"[]", L"[V1]",
                                  L"[V10]", L"[",   L"]",    L"}",   L"A",    L"x",   L" "};
    // Answered 1, answered 4 (target not found, its message naming text 1 and the key), and one
    // whose argument holds a placeholder (unknown: answered 0).
    std::wstring const befehle[] = {L"Layouts:OnWipe", L"Layouts:OnPrint", L"Layouts:OnWipe[A]"};
    rapporttest::Ausgabe ausgabe;
    for (unsigned seed : {7u, 8u}) {
        std::mt19937 rnd(seed);
        auto const zahl = [&](size_t n) { return static_cast<size_t>(rnd() % n); };
        for (int lauf = 0; lauf < 60; ++lauf) {
            std::vector<Var> vars;
            std::vector<std::wstring> frei(std::begin(namen), std::end(namen));
            // Names with brackets only now and then: they switch the one pass off for the run.
            if (zahl(4) != 0)
                frei.erase(frei.begin() + 4);
            for (size_t k = zahl(5); k > 0 && !frei.empty(); --k) {
                size_t const w = zahl(frei.size());
                vars.push_back({frei[w], werte[zahl(std::size(werte))], werte[zahl(std::size(werte))],
                                werte[zahl(std::size(werte))]});
                frei.erase(frei.begin() + static_cast<std::ptrdiff_t>(w));
            }
            CRapportVariablenListe liste;
            for (Var const& v : vars) {
                CRapportVariable& r = liste.variablen.emplace_back(CString(v.name.c_str()), CString(v.titel.c_str()));
                r.aktuell.wert = v.wert.c_str();
                r.aktuell.text = v.text.c_str();
            }
            // As the list holds them (an empty title is the name).
            vars.clear();
            for (CRapportVariable const& v : liste.variablen)
                vars.push_back(
                    {v.Name().GetString(), v.Titel().GetString(), v.Wert().GetString(), v.WertText().GetString()});
            CRapport rapport;
            std::vector<std::vector<std::wstring>> erwartet;
            std::vector<std::wstring> meldungen;
            for (int z = 0; z < 40; ++z) {
                std::wstring const befehl = befehle[zahl(std::size(befehle))];
                std::vector<std::wstring> texte(11);
                for (std::wstring& t : texte)
                    if (zahl(3) == 0)
                        for (size_t k = zahl(4); k > 0; --k)
                            t += teile[zahl(std::size(teile))];
                std::vector<CString> t(11);
                for (size_t i = 0; i < 11; ++i)
                    t[i] = texte[i].c_str();
                rapport.NeuerBefehl()->Setzen(befehl.c_str(), t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8],
                                              t[9], t[10]);
                std::vector<std::wstring> soll = {L""};
                soll.insert(soll.end(), texte.begin(), texte.end());
                ASSERT_TRUE(Erwartet(soll, vars, befehl, false));
                soll.erase(soll.begin());
                erwartet.push_back(soll);
                if (befehl == L"Layouts:OnPrint")
                    meldungen.push_back(befehl + L": target not found (" + soll[0] + L" >> " + soll[5] + L" " +
                                        soll[6] + L" " + soll[7] + L" " + soll[8] + L" " + soll[9] + L")");
                else if (befehl != L"Layouts:OnWipe")
                    meldungen.push_back(befehl + L": unknown command!");
            }
            CCommandDispatcher dispatcher;
            rapporttest::FakePraesentation fake(dispatcher);
            fake.antworten[L"Layouts:OnPrint"] = 4;
            ausgabe.Leeren();
            rapport.Ausfuehren(&dispatcher, liste, 0);
            std::string const wo = "seed " + std::to_string(seed) + " run " + std::to_string(lauf);
            ASSERT_EQ(fake.gesendet.size(), erwartet.size()) << wo;
            for (size_t z = 0; z < erwartet.size(); ++z) {
                std::vector<std::wstring> ist;
                for (int i = 1; i <= 5; ++i)
                    ist.emplace_back(fake.gesendet[z].texte.Text(i).GetString());
                for (int i = 1; i <= 6; ++i)
                    ist.emplace_back(rapport::Quinter(fake.gesendet[z].quinter, i).GetString());
                ASSERT_EQ(ist, erwartet[z]) << wo << " line " << z;
            }
            ASSERT_EQ(ausgabe.Zeilen(), meldungen) << wo;
        }
    }
}

// Definitions and calls change the run's variables: the lines after them see the new ones.
TEST(Einsetzen, LinesAfterADefinitionOrACallSeeTheirValues) {
    CCommandDispatcher dispatcher;
    rapporttest::FakePraesentation fake(dispatcher);
    CRapportListe rapporte;
    CRapport* r = rapporte.NeuerRapport(L"R");
    CRapport* unter = rapporte.NeuerRapport(L"U");
    unter->NeuerBefehl()->Setzen(L"Def:Const", L"A", L"drei", L"");
    for (wchar_t const* zeile : {L"", L"Def:Const", L"", L"Def:Const", L"", L"Call:U", L""}) {
        if (*zeile == 0)
            r->NeuerBefehl()->Setzen(L"Layouts:OnWipe", L"[A]|[B]", L"", L"", L"", L"", L"m", L"{B}", L"", L"", L"",
                                     L"");
        else if (r->Befehle.size() == 1)
            r->NeuerBefehl()->Setzen(zeile, L"B", L"zwei", L"Titel B");
        else if (r->Befehle.size() == 3)
            r->NeuerBefehl()->Setzen(zeile, L"A", L"neu", L"");
        else
            r->NeuerBefehl()->Setzen(zeile, L"");
    }
    CRapportVariablenListe variablen;
    variablen.Definieren(L"A", L"eins");
    ASSERT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
    std::vector<std::wstring> ist;
    for (rapporttest::Gesendet const& g : fake.gesendet)
        ist.push_back(std::wstring(g.texte.Text(1).GetString()) + L" " + g.quinter.channel.GetString());
    EXPECT_EQ(ist, (std::vector<std::wstring>{L"eins|[B] {B}", L"eins|zwei Titel B", L"neu|zwei Titel B",
                                              L"drei|zwei Titel B"}));
}

}  // namespace
