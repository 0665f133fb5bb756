// The report page's run for the presentation: the report named by the text with the rest as
// replacements, the start and closing commands around it, the variables of the start line, the
// presentation's windows and notifications, the refusals, the failure message and the report's
// parameters that need no query; the run's result is the interpreter's.
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/tests/FakePraesentation.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rapporttest::Ausgabe;
using Zeilen = std::vector<std::wstring>;

namespace {

class SeitenPraesentation : public rapporttest::FakePraesentation {
public:
    using FakePraesentation::FakePraesentation;
    int AnzahlMessungen() const override { return anzahl; }
    void FensterVerbergen(bool verbergen) override { ereignisse.push_back(verbergen ? L"verbergen" : L"zeigen"); }
    void RapportGestartet() override { ereignisse.push_back(L"gestartet"); }
    void RapportBeendet() override { ereignisse.push_back(L"beendet"); }
    void RapportSeiteZeigen() override { ereignisse.push_back(L"seite"); }
    int anzahl = 3;
    std::vector<std::wstring> ereignisse;
};

class SeitenLauf : public ::testing::Test {
protected:
    SeitenLauf() {
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.emplace_back(text.GetString());
            fake.ereignisse.push_back(L"box");
            return IDOK;
        });
        seite.Initialisieren(&fake);
        seite.Dispatcher = &dispatcher;
        seite.SeiteAktiv = 1;
        rapport = seite.RapportListe.NeuerRapport(L"Auswertung");
        rapport->NeuerBefehl()->Setzen(L"Layouts:OnWipe", L"[Serie]", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"");
        ausgabe.Leeren();
    }
    ~SeitenLauf() override {
        platform::SetMessageBoxHook(m_vorher);
        SetThreadUILanguage(0x0400);
    }
    CRapportVariable Variable(wchar_t const* name, std::initializer_list<wchar_t const*> werte, int art = 0) {
        CRapportVariable v(name, L"");
        v.art = art;
        for (wchar_t const* w : werte)
            v.AuswahlHinzufuegen({w, w});
        return v;
    }

    CCommandDispatcher dispatcher;
    SeitenPraesentation fake{dispatcher};
    Ausgabe ausgabe;
    CGtrArPrRapport seite;
    CRapport* rapport = nullptr;
    std::vector<std::wstring> boxen;

private:
    platform::MessageBoxHook m_vorher;
};

constexpr wchar_t kSeitenLaufUebertragen[] = L"Daten:OnAlleZuordnungen\u00dcbertragen";

}  // namespace

TEST_F(SeitenLauf, TheNamedReportRunsWithItsReplacementsBetweenTheStartAndClosingCommands) {
    seite.GlobaleDefinitionen.Definieren(L"Werk", L"Nord");
    bool lief = false;
    fake.beiBefehl = [&](rapporttest::Gesendet const& g) {
        if (g.text == L"Layouts:OnWipe")
            lief = seite.RapportLaeuftFlag;
    };
    EXPECT_TRUE(seite.StarteRapport(L"Auswertung [Serie]=12,[Typ]=A", true, true, 0));
    EXPECT_EQ(fake.Texte(), (Zeilen{L"Daten:OnAlleZuordnungenAufAnfang", L"Layouts:DruckenIgnorieren",
                                    L"Layouts:OnWipe", kSeitenLaufUebertragen, L"Layouts:DruckenIgnorieren"}));
    ASSERT_EQ(fake.gesendet.size(), 5u);
    EXPECT_EQ(fake.gesendet[1].texte.text4, L"0");
    EXPECT_EQ(fake.gesendet[2].texte.text1, L"12");
    EXPECT_EQ(fake.gesendet[4].texte, SFernbedienungTexte());
    EXPECT_TRUE(lief);
    EXPECT_FALSE(seite.RapportLaeuftFlag);
    EXPECT_EQ(seite.Ersetzungen, L"[Serie]=12,[Typ]=A");
    ASSERT_FALSE(ausgabe.Zeilen().empty());
    EXPECT_EQ(ausgabe.Zeilen()[0],
              L"Start Auswertung with: [Werk]=Nord, [#M]=3, [$RapportName]=Auswertung, [Serie]=12, [Typ]=A");
    EXPECT_EQ(fake.ereignisse, (Zeilen{L"verbergen", L"gestartet", L"beendet", L"seite", L"zeigen"}));
    EXPECT_TRUE(boxen.empty());

    // A bare name clears the replacements; printing suppressed shows in the start command; not
    // shown again when not asked.
    fake.gesendet.clear();
    fake.ereignisse.clear();
    seite.DruckenIgnorieren = 1;
    EXPECT_TRUE(seite.StarteRapport(L"Auswertung", true, false, 0));
    EXPECT_EQ(seite.Ersetzungen, L"");
    ASSERT_EQ(fake.gesendet.size(), 5u);
    EXPECT_EQ(fake.gesendet[1].texte.text4, L"1");
    EXPECT_EQ(fake.gesendet[2].texte.text1, L"[Serie]");
    EXPECT_EQ(fake.ereignisse, (Zeilen{L"verbergen", L"gestartet", L"beendet", L"seite"}));

    // A leading blank: the whole text is the name, no such report.
    fake.gesendet.clear();
    EXPECT_FALSE(seite.StarteRapport(L" Auswertung", true, true, 0));
    EXPECT_TRUE(fake.gesendet.empty());
}

TEST_F(SeitenLauf, RefusedOnAnInactivePageWithoutCommandsOrWithoutMeasurements) {
    seite.SeiteAktiv = 0;
    EXPECT_FALSE(seite.StarteRapport(L"Auswertung", true, true, 0));
    seite.SeiteAktiv = 1;
    EXPECT_FALSE(seite.StarteRapport(L"Unbekannt", true, true, 0));
    EXPECT_TRUE(boxen.empty());
    seite.RapportListe.NeuerRapport(L"Leer");
    EXPECT_FALSE(seite.StarteRapport(L"Leer", true, true, 0));
    fake.anzahl = 0;
    EXPECT_FALSE(seite.StarteRapport(L"Auswertung", true, true, 0));
    EXPECT_EQ(boxen,
              (Zeilen{L"Der aktuelle Rapport enth\u00e4lt keine Befehle!", L"Es sind keine Messungen geladen."}));
    EXPECT_TRUE(fake.gesendet.empty());
    EXPECT_EQ(fake.ereignisse, (Zeilen{L"box", L"box"}));
}

TEST_F(SeitenLauf, TheReportEditorIsLetGoOnceTheRunPassesItsRefusals) {
    seite.EditorLoslassen = [this] { fake.ereignisse.push_back(L"editor"); };
    fake.anzahl = 0;
    EXPECT_FALSE(seite.StarteRapport(L"Auswertung", true, true, 0));
    EXPECT_EQ(fake.ereignisse, (Zeilen{L"box"}));
    fake.ereignisse.clear();
    fake.anzahl = 3;
    EXPECT_TRUE(seite.StarteRapport(L"Auswertung", true, true, 0));
    EXPECT_EQ(fake.ereignisse, (Zeilen{L"editor", L"verbergen", L"gestartet", L"beendet", L"seite", L"zeigen"}));
}

TEST_F(SeitenLauf, AFailedRunIsReportedUnlessMessagesAreOffAndTheClosingCommandsFollow) {
    fake.antworten[L"Layouts:OnWipe"] = 16;
    seite.ZuordnungenAufAnfang = 0;
    EXPECT_FALSE(seite.StarteRapport(L"Auswertung", true, true, 0));
    EXPECT_EQ(boxen, Zeilen{L"Bei der Ausf\u00fchrung des Rapports\n'Auswertung' sind Fehler aufgetreten.\nDetails im "
                            L"Stdout-Fenster."});
    // The windows come back before the message.
    EXPECT_EQ(fake.ereignisse,
              (Zeilen{L"verbergen", L"gestartet", L"zeigen", L"box", L"beendet", L"seite", L"zeigen"}));
    EXPECT_EQ(fake.Texte(), (Zeilen{L"Layouts:DruckenIgnorieren", L"Layouts:OnWipe", kSeitenLaufUebertragen,
                                    L"Layouts:DruckenIgnorieren"}));

    boxen.clear();
    fake.gesendet.clear();
    seite.KeineFehlermeldungen = 1;
    seite.ZuordnungenAufAnfang = 1;
    rapport->Optionen = 1;  // the report keeps its assignments
    EXPECT_FALSE(seite.StarteRapport(L"Auswertung", true, true, 0));
    EXPECT_TRUE(boxen.empty());
    EXPECT_EQ(fake.Texte(), (Zeilen{L"Layouts:DruckenIgnorieren", L"Layouts:OnWipe", kSeitenLaufUebertragen,
                                    L"Layouts:DruckenIgnorieren"}));
}

TEST_F(SeitenLauf, ParametersWithOneValueAreTakenAndOnesWithoutValuesStopTheRun) {
    rapport->AlleBefehleEntfernen();
    rapport->NeuerBefehl()->Setzen(L"Layouts:OnWipe", L"[Kanal]", L"[Serie]", L"", L"", L"", L"", L"", L"", L"", L"",
                                   L"");
    // One value: taken without a query; set by the replacements: not asked; the run gives false,
    // so repeating does not repeat.
    rapport->Parameter.VariableEinfuegen(Variable(L"Kanal", {L"A1"}), true);
    rapport->Parameter.VariableEinfuegen(Variable(L"Serie", {L"1", L"2"}), true);
    seite.Wiederholen = 1;
    EXPECT_TRUE(seite.StarteRapport(L"Auswertung [Serie]=7", true, true, 0));
    ASSERT_EQ(fake.gesendet.size(), 5u);
    EXPECT_EQ(fake.gesendet[2].texte.text1, L"A1");
    EXPECT_EQ(fake.gesendet[2].texte.text2, L"7");
    EXPECT_EQ(ausgabe.Zeilen()[0], L"Start Auswertung with: [#M]=3, [$RapportName]=Auswertung, [Serie]=7, [Kanal]=A1");
    EXPECT_TRUE(boxen.empty());

    // Two values need the query, which nothing can show here: the run stops before the
    // interpreter, closing commands follow.
    fake.gesendet.clear();
    EXPECT_FALSE(seite.StarteRapport(L"Auswertung", true, true, 0));
    EXPECT_EQ(fake.Texte(), (Zeilen{L"Daten:OnAlleZuordnungenAufAnfang", L"Layouts:DruckenIgnorieren",
                                    kSeitenLaufUebertragen, L"Layouts:DruckenIgnorieren"}));

    // No value at all: string 32842 with report and parameter.
    fake.gesendet.clear();
    rapport->Parameter.VariableEinfuegen(Variable(L"Lager", {}), true);
    EXPECT_FALSE(seite.StarteRapport(L"Auswertung [Serie]=7", true, true, 0));
    EXPECT_EQ(boxen, Zeilen{L"Zum Parameter \"Lager\" des Rapports \"Auswertung\" sind keine Werte konfiguriert. Der "
                            L"Rapport wird nicht ausgef\u00fchrt."});
    EXPECT_EQ(fake.Texte(), (Zeilen{L"Daten:OnAlleZuordnungenAufAnfang", L"Layouts:DruckenIgnorieren",
                                    kSeitenLaufUebertragen, L"Layouts:DruckenIgnorieren"}));
    EXPECT_FALSE(seite.RapportLaeuftFlag);
}
