// Runs of reports against the test presentation, the output window compared line by line.
#include "archive-presentation/reports/tests/FakePraesentation.h"

#include <gtest/gtest.h>

#include <initializer_list>

using rapporttest::Ausgabe;
using rapporttest::FakePraesentation;
using Zeilen = std::vector<std::wstring>;

namespace {

// A line: text, then up to five argument texts and six key texts.
using Zeile = std::vector<CString>;

void Fuellen(CRapport& r, std::initializer_list<Zeile> zeilen) {
    r.AlleBefehleEntfernen();
    for (Zeile z : zeilen) {
        z.resize(12);
        r.NeuerBefehl()->Setzen(z[0], z[1], z[2], z[3], z[4], z[5], z[6], z[7], z[8], z[9], z[10], z[11]);
    }
}

struct Lauf : ::testing::Test {
    CCommandDispatcher dispatcher;
    FakePraesentation fake{dispatcher};
    CRapportListe liste;
    CRapport* r = liste.NeuerRapport(L"R");
    CRapportVariablenListe variablen;
    Ausgabe ausgabe;
};

TEST_F(Lauf, EachResultCodeIsReportedWithItsMessageAndTheRunGoesOn) {
    struct Fall {
        long code;
        wchar_t const* meldung;
    };
    Fall const faelle[] = {
        {1, nullptr},
        {2, L"Layouts:OnWipe: unable to execute."},
        {4, L"Layouts:OnWipe: target not found (P >> m k o i p)"},
        {8, L"Layouts:OnWipe: no data (P >> m k o i p)."},
        {16, L"Layouts:OnWipe: execution error (P O N >> m k o i p)"},
        {32, L"Layouts:OnWipe: user interruption (P O N >> m k o i p)"},
        {64, L"Layouts:OnWipe: layout page not found (P O ...)"},
        {128, L"Layouts:OnWipe: graphic object not found (P O N)"},
        {256, L"Layouts:OnWipe: macro too deeply nested"},
        {3, L"Impossible return code! Command 'Layouts:OnWipe' processed twice?"},
    };
    for (Fall const& f : faelle) {
        ausgabe.Leeren();
        fake.antworten[L"Layouts:OnWipe"] = f.code;
        Fuellen(*r, {{L"Layouts:OnWipe", L"P", L"O", L"N", L"", L"", L"m", L"k", L"o", L"i", L"p", L"s"},
                     {L"Layouts:WipeAll"}});
        fake.gesendet.clear();
        bool const gut = r->Ausfuehren(&dispatcher, variablen, 0);
        EXPECT_EQ(gut, f.code == 1) << f.code;
        EXPECT_EQ(fake.Texte(), (Zeilen{L"Layouts:OnWipe", L"Layouts:WipeAll"}));
        EXPECT_EQ(ausgabe.Zeilen(), f.meldung ? Zeilen{f.meldung} : Zeilen{}) << f.code;
    }
}

TEST_F(Lauf, UnknownCommandAndMissingDispatcher) {
    Fuellen(*r, {{L"Daten:Unbekannt"}, {L"Sonstwas"}});
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(ausgabe.Zeilen(), (Zeilen{L"Daten:Unbekannt: unknown command!", L"Sonstwas: unknown command!"}));
    ausgabe.Leeren();
    Fuellen(*r, {{L"Layouts:WipeAll"}});
    EXPECT_FALSE(r->Ausfuehren(nullptr, variablen, 0));
    EXPECT_EQ(ausgabe.Zeilen(), Zeilen{L"Impossible return code! Command 'Layouts:WipeAll' processed twice?"});
}

TEST_F(Lauf, TwoReceiversGiveTheImpossibleCode) {
    FakePraesentation zweiter(dispatcher);
    zweiter.antworten[L"Layouts:WipeAll"] = 4;
    Fuellen(*r, {{L"Layouts:WipeAll"}});
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(ausgabe.Zeilen(), Zeilen{L"Impossible return code! Command 'Layouts:WipeAll' processed twice?"});
}

TEST_F(Lauf, ShowSendsFourCommandsAndStopsAtTheFirstFailure) {
    Fuellen(*r, {{L"Show:Drehzahl", L"Seite 1", L"Plot", L"2003", L"4", L"7", L"m", L"k", L"o", L"i", L"p", L"s"}});
    ASSERT_TRUE(r->Ausfuehren(&dispatcher, variablen, 12));
    ASSERT_EQ(fake.Texte(), (Zeilen{L"Daten:OnGraphAuswahl", L"GraphMod:OnHinzunehmen", L"GraphMod:OnApply",
                                    L"Daten:OnDatenAnzeigen"}));
    auto const texte = [&](int i) {
        Zeilen t;
        for (int k = 1; k <= 5; ++k)
            t.push_back(fake.gesendet[i].texte.Text(k).GetString());
        return t;
    };
    EXPECT_EQ(texte(0), (Zeilen{L"Drehzahl", L"", L"", L"4", L"7"}));
    EXPECT_EQ(texte(1), (Zeilen{L"Seite 1", L"Plot", L"", L"", L""}));
    EXPECT_EQ(texte(2), (Zeilen{L"", L"", L"", L"2003", L""}));
    EXPECT_EQ(texte(3), (Zeilen{L"Drehzahl", L"12", L"", L"4", L"7"}));
    for (auto const& g : fake.gesendet)
        EXPECT_EQ(g.quinter.sensor, L"s");

    fake.gesendet.clear();
    EXPECT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(fake.gesendet[3].texte.Text(2), L"");

    fake.gesendet.clear();
    fake.antworten[L"GraphMod:OnHinzunehmen"] = 128;
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(fake.Texte(), (Zeilen{L"Daten:OnGraphAuswahl", L"GraphMod:OnHinzunehmen"}));
    EXPECT_EQ(ausgabe.Zeilen().back(), L"Show:Drehzahl: graphic object not found (Seite 1 Plot 2003)");
}

TEST_F(Lauf, WennAndSonstGovernOneLine) {
    variablen.Definieren(L"A", L"1");
    struct Fall {
        std::initializer_list<Zeile> zeilen;
        Zeilen gesendet;
    };
    Fall const faelle[] = {
        // Condition holds: A, not B.
        {{{L"Wenn:Def", L"A"}, {L"Layouts:OnWipe"}, {L"Sonst:"}, {L"Layouts:WipeAll"}}, {L"Layouts:OnWipe"}},
        {{{L"If:!def", L"A"}, {L"Layouts:OnWipe"}, {L"else:"}, {L"Layouts:WipeAll"}}, {L"Layouts:WipeAll"}},
        // A Sonst far behind its condition still refers to it.
        {{{L"Wenn:Def", L"X"}, {L"Layouts:OnWipe"}, {L"Layouts:OnPrint"}, {L"Sonst:"}, {L"Layouts:WipeAll"}},
         {L"Layouts:OnPrint", L"Layouts:WipeAll"}},
        // A Sonst without a condition passes its line over.
        {{{L"Sonst:"}, {L"Layouts:OnWipe"}, {L"Layouts:WipeAll"}}, {L"Layouts:WipeAll"}},
        // A false Wenn passes the next Wenn over unevaluated and the line behind it runs.
        {{{L"Wenn:Def", L"X"}, {L"Wenn:Daten"}, {L"Layouts:WipeAll"}}, {L"Layouts:WipeAll"}},
        // A false condition as the last line passes nothing over.
        {{{L"Layouts:WipeAll"}, {L"Wenn:Def", L"X"}}, {L"Layouts:WipeAll"}},
    };
    for (Fall const& f : faelle) {
        fake.gesendet.clear();
        Fuellen(*r, f.zeilen);
        r->Ausfuehren(&dispatcher, variablen, 0);
        EXPECT_EQ(fake.Texte(), f.gesendet) << f.zeilen.begin()->at(0).GetString();
    }
}

TEST_F(Lauf, ALinePassedOverByAFalseWennLeavesNoTrace) {
    r->Ablaufbericht = 1;
    Fuellen(*r, {{L"Wenn:Def", L"X"}, {L"Wenn:Daten"}, {L"Layouts:WipeAll"}});
    EXPECT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(fake.Texte(), Zeilen{L"Layouts:WipeAll"});
    // The start line, the condition with the variables searched, the end line.
    Zeilen const z = ausgabe.Zeilen();
    ASSERT_EQ(z.size(), 4u);
    EXPECT_EQ(z[0], L">>> 'R' ...");
    EXPECT_EQ(z[1], L"Bedingung Parameter \"X\" definiert: false");
    EXPECT_EQ(z[2].rfind(L"gesucht in: ", 0), 0u);
    EXPECT_EQ(z[3].rfind(L"Rapport 'R' processed without errors in ", 0), 0u);
}

TEST_F(Lauf, ReturnEndsTheRunAndCommentsAreSkipped) {
    Fuellen(*r, {{L"// Layouts:WipeAll"}, {L"Layouts:OnWipe"}, {L"Return Ende"}, {L"Layouts:WipeAll"}});
    EXPECT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(fake.Texte(), Zeilen{L"Layouts:OnWipe"});
    Fuellen(*r, {{L"Return"}, {L"Sonstwas"}});
    EXPECT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_TRUE(ausgabe.Zeilen().empty());
}

TEST_F(Lauf, StdoutPrintsTextAsWrittenAndSubstitutedTexts) {
    variablen.Definieren(L"S", L"4711");
    Fuellen(*r, {{L"Stdout:[S]", L"Serie [S]", L"b", L"", L"", L"", L"m", L"[S]", L"o", L"i", L"p"}});
    EXPECT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(ausgabe.Text(), L"Stdout:[S] \tSerie 4711 \tb \t \t \t \tm \t4711 \to \ti \tp\n");
    EXPECT_TRUE(fake.gesendet.empty());
}

TEST_F(Lauf, TraceLevels) {
    Fuellen(*r, {{L"Layouts:WipeAll"}});
    r->Ablaufbericht = 0;
    r->Ausfuehren(&dispatcher, variablen, 0);
    EXPECT_TRUE(ausgabe.Zeilen().empty());
    r->Ablaufbericht = 1;
    r->Ausfuehren(&dispatcher, variablen, 0);
    Zeilen z = ausgabe.Zeilen();
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0], L">>> 'R' ...");
    EXPECT_EQ(z[1].rfind(L"Rapport 'R' processed without errors in ", 0), 0u);
    ausgabe.Leeren();
    r->Ablaufbericht = 2;
    r->Ausfuehren(&dispatcher, variablen, 0);
    z = ausgabe.Zeilen();
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[1], L"Layouts:WipeAll \t \t \t \t \t \t \t \t \t \t");
    ausgabe.Leeren();
    fake.antworten[L"Layouts:WipeAll"] = 2;
    r->Ablaufbericht = 1;
    r->Ausfuehren(&dispatcher, variablen, 0);
    z = ausgabe.Zeilen();
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[2].rfind(L"Rapport 'R' produced errors -- see above. Processing time: ", 0), 0u);
    EXPECT_EQ(z[2].substr(z[2].size() - 2), L"s.");
}

TEST_F(Lauf, CancelStopsBeforeTheNextLineAndFailsTheRun) {
    fake.beiBefehl = [](rapporttest::Gesendet const& g) {
        if (g.text == L"Layouts:OnWipe")
            CRapport::Abbrechen();
    };
    r->Ablaufbericht = 1;
    Fuellen(*r, {{L"Layouts:OnWipe"}, {L"Layouts:WipeAll", L"x"}, {L"Layouts:OnPrint"}});
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(fake.Texte(), Zeilen{L"Layouts:OnWipe"});
    Zeilen const z = ausgabe.Zeilen();
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[1], L"Layouts:WipeAll: user interruption (x   >>     )");
    EXPECT_EQ(z[2].rfind(L"Rapport 'R' produced errors", 0), 0u);
    // The next run starts with the flag cleared.
    fake.beiBefehl = nullptr;
    EXPECT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
}

TEST_F(Lauf, CallRunsTheSubReportAndTakesItsValuesBack) {
    CRapport* unter = liste.NeuerRapport(L"Unter");
    Fuellen(*unter, {{L"Layouts:OnWipe", L"[P]", L"[Q]"}, {L"Call:Setzer", L"[Q]=neu"}});
    CRapport* setzer = liste.NeuerRapport(L"Setzer");
    Fuellen(*setzer, {{L"Layouts:OnPrint", L"[Q]"}});
    variablen.Definieren(L"Q", L"alt");
    Fuellen(*r, {{L"Call:Unter", L"[P]=von [Q]"}, {L"Layouts:WipeAll", L"[Q]"}});
    ASSERT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
    ASSERT_EQ(fake.gesendet.size(), 3u);
    EXPECT_EQ(fake.gesendet[0].texte.Text(1), L"von alt");
    EXPECT_EQ(fake.gesendet[0].texte.Text(2), L"alt");
    EXPECT_EQ(fake.gesendet[1].texte.Text(1), L"neu");
    // Setzer's Q came back through Unter to this run.
    EXPECT_EQ(fake.gesendet[2].texte.Text(1), L"neu");
    EXPECT_EQ(variablen.VariableSuchen(L"Q")->Wert(), L"neu");
    EXPECT_EQ(variablen.VariableSuchen(L"P"), nullptr);
}

TEST_F(Lauf, CallFailures) {
    Fuellen(*r, {{L"Call:Fehlt"}});
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(ausgabe.Zeilen(), Zeilen{L"Call:Fehlt: target not found ( >>     )"});
    ausgabe.Leeren();
    CRapport ohneListe;
    ohneListe.NamenSetzen(L"X");
    Fuellen(ohneListe, {{L"Call:R"}});
    EXPECT_FALSE(ohneListe.Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(ausgabe.Zeilen(), Zeilen{L"Call:R: unable to execute."});
    // A failed sub-report fails the Call line.
    ausgabe.Leeren();
    CRapport* unter = liste.NeuerRapport(L"U");
    Fuellen(*unter, {{L"Sonstwas"}});
    Fuellen(*r, {{L"Call:U"}});
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
    EXPECT_EQ(ausgabe.Zeilen(), (Zeilen{L"Sonstwas: unknown command!", L"Call:U: execution error (   >>     )"}));
}

TEST_F(Lauf, SelfCallRunsTwentyLevelsAndDepthTravelsWithTheRun) {
    Fuellen(*r, {{L"Layouts:WipeAll"}, {L"Call:R"}});
    for (int lauf = 0; lauf < 2; ++lauf) {
        fake.gesendet.clear();
        ausgabe.Leeren();
        EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
        EXPECT_EQ(fake.gesendet.size(), 21u);
        Zeilen const z = ausgabe.Zeilen();
        ASSERT_FALSE(z.empty());
        EXPECT_EQ(z.front(), L"Call:R: macro too deeply nested");
        EXPECT_EQ(std::count(z.begin(), z.end(), L"Call:R: macro too deeply nested"), 1);
        EXPECT_EQ(r->Tiefe, 0);
    }
    // Mutual calls: A calls B calls A ... 20 nested calls in all.
    CRapport* a = liste.NeuerRapport(L"A");
    CRapport* b = liste.NeuerRapport(L"B");
    Fuellen(*a, {{L"Layouts:OnWipe"}, {L"Call:B"}});
    Fuellen(*b, {{L"Layouts:OnPrint"}, {L"Call:A"}});
    fake.gesendet.clear();
    a->Ausfuehren(&dispatcher, variablen, 0);
    EXPECT_EQ(fake.gesendet.size(), 21u);
    fake.gesendet.clear();
    a->Ausfuehren(&dispatcher, variablen, 0);
    EXPECT_EQ(fake.gesendet.size(), 21u);
}

TEST_F(Lauf, ADefinitionServesTheLinesAfterItAndAnUnknownWordFailsTheRun) {
    Fuellen(*r, {{L"Layouts:WipeAll", L"[A]"},
                 {L"Def:Const", L"A", L"1"},
                 {L"Layouts:WipeAll", L"[A]"},
                 {L"Def:Nichts", L"B"},
                 {L"Layouts:WipeAll", L"[A]"}});
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, variablen, 0));
    ASSERT_EQ(fake.gesendet.size(), 3u);
    EXPECT_EQ(fake.gesendet[0].texte.text1, L"[A]");
    EXPECT_EQ(fake.gesendet[1].texte.text1, L"1");
    EXPECT_EQ(fake.gesendet[2].texte.text1, L"1");
    EXPECT_EQ(ausgabe.Zeilen(),
              (Zeilen{L"Unknown 'define' expression: Def:Nichts", L"Def:Nichts: execution error (B   >>     )"}));
}

TEST_F(Lauf, SubstitutionGrowthIsCapped) {
    CRapportVariablenListe v;
    CString wert = L"[B][B][B][B][B][B][B][B][B][B]";
    v.Definieren(L"A", wert);
    v.Definieren(L"B", L"[C][C][C][C][C][C][C][C][C][C]");
    v.Definieren(L"C", L"[D][D][D][D][D][D][D][D][D][D]");
    v.Definieren(L"D", L"[E][E][E][E][E][E][E][E][E][E]");
    v.Definieren(L"E", CString(L'x', 100));
    Fuellen(*r, {{L"Layouts:WipeAll", L"[A]"}, {L"Layouts:OnPrint"}});
    EXPECT_FALSE(r->Ausfuehren(&dispatcher, v, 0));
    EXPECT_EQ(fake.Texte(), Zeilen{L"Layouts:OnPrint"});
    Zeilen const z = ausgabe.Zeilen();
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0], L"Layouts:WipeAll: longer than 32000 characters after substitution");
}

TEST_F(Lauf, HostileTextsReachTheReceiverAsData) {
    CString const lang(L'A', 8000);
    wchar_t const* const texte[] = {L"../../etc/passwd", L"$(rm -rf ~)", L"a; ls", L"b | cat", L"%s%n%d"};
    for (wchar_t const* t : texte) {
        fake.gesendet.clear();
        variablen.Definieren(L"H", t);
        Fuellen(*r, {{L"Archive:ArchivLaden", L"[H]", lang}});
        EXPECT_TRUE(r->Ausfuehren(&dispatcher, variablen, 0));
        ASSERT_EQ(fake.gesendet.size(), 1u);
        EXPECT_EQ(fake.gesendet[0].texte.Text(1), t);
        EXPECT_EQ(fake.gesendet[0].texte.Text(2), lang);
    }
    ausgabe.Leeren();
    Fuellen(*r, {{L"%s%n: %d", L"%s"}});
    r->Ausfuehren(&dispatcher, variablen, 0);
    EXPECT_EQ(ausgabe.Zeilen(), Zeilen{L"%s%n: %d: unknown command!"});
}

}  // namespace

#include "platform/testing/Processes.h"

#include <dlfcn.h>

#include <regex>
#include <sstream>

namespace {

// No report line can start a process: the library imports none of the calls that do.
TEST(RapportSicherheit, TheLibraryImportsNoProcessCalls) {
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&CRapport::Abbrechen), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    std::string ausgabe;
    ASSERT_EQ(platform::testing::RunCommand("nm -D --undefined-only " + platform::testing::ShellQuoted(info.dli_fname),
                                            ausgabe),
              0)
        << ausgabe;
    EXPECT_NE(ausgabe.find("PrWin"), std::string::npos);  // the listing is the library's imports
    std::regex const verboten(R"(^\s*U (system|popen|fork|vfork|exec[a-z]*|posix_spawn[a-z]*)(@.*)?$)");
    std::istringstream zeilen(ausgabe);
    for (std::string zeile; std::getline(zeilen, zeile);)
        EXPECT_FALSE(std::regex_match(zeile, verboten)) << zeile;
}

}  // namespace
