// The report vocabulary against the presentation's own receivers: every spelling of every
// command sent to the windowless presentation module (its archive, data and layouts pages) and
// to the test presentation, answer by answer, then the same report run against both, line by
// line. Receivers this program does not have (the graphic assignment dialog of the window
// library) are answered by a stand-in that gives the table's answer without a window.
#include "archive-presentation/reports/tests/FakePraesentation.h"

#include "archive-presentation/tests/PraesentationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using rapporttest::Ausgabe;
using rapporttest::FakePraesentation;

namespace {

using rapport::Empfaenger;

// Receivers that only the window library has.
bool NurMitFenstern(Empfaenger e) { return e == Empfaenger::GraphMod; }

rapport::EmpfaengerRegel const& Regel(Empfaenger e) {
    auto const& regeln = rapport::EmpfaengerRegeln();
    return *std::find_if(regeln.begin(), regeln.end(), [e](auto const& r) { return r.empfaenger == e; });
}

// Answers the commands of receivers this program lacks as the table says they answer without a
// window, and records every command sent.
class Ersatz : public CCommandDispatcherClient {
public:
    explicit Ersatz(CCommandDispatcher& d) : m_d(d) {
        d.AddClient(rapport::FernbedienenBefehl, this, AsCommandHandler(&Ersatz::Befehl), L"ersatz", nullptr);
    }
    ~Ersatz() { m_d.RemoveClient(this); }
    long Befehl(unsigned long, void const*, wchar_t const* text, void const*) {
        gesendet.emplace_back(text);
        Empfaenger e{};
        if (!rapport::EmpfaengerVon(text, e) || !NurMitFenstern(e) || rapport::VokabelSuchen(text) == nullptr)
            return 0;
        return Regel(e).brauchtFenster ? 2 : 1;
    }
    std::vector<std::wstring> gesendet;

private:
    CCommandDispatcher& m_d;
};

SFernbedienungTexte Texte() {
    SFernbedienungTexte t;
    t.text1 = L"Box A";
    t.text2 = L"Plot";
    t.text3 = L"3";
    t.text4 = L"2003";
    t.text5 = L"1";
    return t;
}

SQuinterTexte Schluessel() { return SQuinterTexte(L"m", L"k", L"o", L"i", L"p", L""); }

class Konformitaet : public pelliontest::PraesentationTest {};

TEST_F(Konformitaet, EverySpellingGetsADocumentedAnswerFromTheRealReceivers) {
    Machen();
    Ersatz ersatz(m_dispatcher);
    CCommandDispatcher fakeDispatcher;
    FakePraesentation fake(fakeDispatcher);
    std::vector<std::wstring> ohneEmpfaenger;
    for (rapport::Vokabel const& v : rapport::Vokabular()) {
        rapport::EmpfaengerRegel const& regel = Regel(v.empfaenger);
        std::vector<long> erlaubt = v.antworten;
        if (regel.brauchtFenster)
            erlaubt.push_back(2);
        long ersteAntwort = -1;
        for (wchar_t const* name : v.namen) {
            std::string const n = platform::ToUtf8(CString(name));
            long const echt = CFernbedienung::Senden(&m_dispatcher, name, Texte(), Schluessel());
            EXPECT_NE(std::find(erlaubt.begin(), erlaubt.end(), echt), erlaubt.end()) << n << " answered " << echt;
            // No window is open: every receiver that needs one says so.
            if (regel.brauchtFenster) {
                EXPECT_EQ(echt, 2) << n;
            }
            if (ersteAntwort == -1)
                ersteAntwort = echt;
            EXPECT_EQ(echt, ersteAntwort) << n << ": spellings of one command answer alike";
            // The test presentation answers every spelling with its first documented code.
            EXPECT_EQ(CFernbedienung::Senden(&fakeDispatcher, name, Texte(), Schluessel()), v.antworten.front()) << n;
            if (NurMitFenstern(v.empfaenger)) {
                // Nothing of the module answers it: only the stand-in did.
                Ersatz allein(fakeDispatcher);
                fake.antworten[name] = 0;
                EXPECT_EQ(CFernbedienung::Senden(&fakeDispatcher, name, Texte(), Schluessel()), 2) << n;
                fake.antworten.erase(name);
                ohneEmpfaenger.emplace_back(name);
            }
        }
    }
    EXPECT_EQ(ohneEmpfaenger.size(), 10u) << "the graphic assignment's ten spellings";
    // Unknown texts are unknown to the test presentation; the real pages that need a window say
    // first that it is missing, whatever the command; a misspelt prefix reaches no receiver.
    struct {
        wchar_t const* name;
        long echt;
    } const unbekannt[] = {
        {L"Daten:Unbekannt", 2}, {L"Layouts:Nichts", 2}, {L"daten:DatenVorhanden", 0}, {L"Irgendwas", 0}};
    for (auto const& u : unbekannt) {
        std::string const n = platform::ToUtf8(CString(u.name));
        EXPECT_EQ(CFernbedienung::Senden(&m_dispatcher, u.name, Texte(), Schluessel()), u.echt) << n;
        EXPECT_EQ(CFernbedienung::Senden(&fakeDispatcher, u.name, Texte(), Schluessel()), 0) << n;
    }
}

TEST_F(Konformitaet, TheSameReportRunsAgainstBothAndEachLineReportsItsReceiversAnswer) {
    Machen();
    Ersatz ersatz(m_dispatcher);
    CCommandDispatcher fakeDispatcher;
    FakePraesentation fake(fakeDispatcher);
    CRapportListe liste;
    CRapport* r = liste.NeuerRapport(L"Konform");
    CRapportVariablenListe variablen;
    variablen.Definieren(L"Box", L"Box A");
    for (rapport::Vokabel const& v : rapport::Vokabular())
        for (wchar_t const* name : v.namen)
            r->NeuerBefehl()->Setzen(name, L"[Box]", L"Plot", L"3", L"2003", L"1", L"m", L"k", L"o", L"i", L"p", L"");
    r->NeuerBefehl()->Setzen(L"Show:[Box]", L"Seite", L"Plot", L"2003");
    r->NeuerBefehl()->Setzen(L"Wenn:Daten", L"[Box]");
    r->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
    r->NeuerBefehl()->Setzen(L"Stdout:", L"Ende [Box]");

    size_t const zeilen = r->Befehle.size() - 4;
    // The plain lines' messages from the answers their commands get when sent alone.
    std::vector<std::wstring> erwartet;
    for (size_t i = 0; i < zeilen; ++i) {
        CRapportBefehl z = *r->Befehle[i];
        ASSERT_TRUE(z.VariablenEinsetzen(variablen));
        ASSERT_EQ(z.Art, Fernbefehl);
        long const code = CFernbedienung::Senden(&m_dispatcher, z.Text, z.Texte, z.Quinter);
        CString const m = ErgebnisText(z, code);
        if (!m.IsEmpty())
            erwartet.emplace_back(m.Left(m.GetLength() - 1).GetString());
    }
    ersatz.gesendet.clear();

    Ausgabe echtAusgabe;
    EXPECT_FALSE(r->Ausfuehren(&m_dispatcher, variablen, 0)) << "the pages without windows refuse";
    std::vector<std::wstring> const echtZeilen = echtAusgabe.Zeilen();
    echtAusgabe.Leeren();
    EXPECT_TRUE(r->Ausfuehren(&fakeDispatcher, variablen, 0));
    std::vector<std::wstring> const fakeZeilen = echtAusgabe.Zeilen();

    // The plain lines reach both alike; then Show stops at its first step and the condition's
    // question fails against the real receivers, while the test presentation takes all.
    std::vector<std::wstring> const fakeTexte = fake.Texte();
    ASSERT_EQ(ersatz.gesendet.size(), zeilen + 2);
    ASSERT_EQ(fakeTexte.size(), zeilen + 6);
    EXPECT_TRUE(std::equal(ersatz.gesendet.begin(), ersatz.gesendet.begin() + zeilen, fakeTexte.begin()));
    EXPECT_EQ(std::vector<std::wstring>(ersatz.gesendet.begin() + zeilen, ersatz.gesendet.end()),
              (std::vector<std::wstring>{L"Daten:OnGraphAuswahl", L"Daten:DatenVorhanden"}));
    EXPECT_EQ(std::vector<std::wstring>(fakeTexte.begin() + zeilen, fakeTexte.end()),
              (std::vector<std::wstring>{L"Daten:OnGraphAuswahl", L"GraphMod:OnHinzunehmen", L"GraphMod:OnApply",
                                         L"Daten:OnDatenAnzeigen", L"Daten:DatenVorhanden", L"Layouts:WipeAll"}));
    // Against the real receivers: the plain lines' messages in order, then Show's first failure;
    // the condition fails without a window, so "Layouts:WipeAll" is skipped.
    // The receivers also write their own notes; the run's result lines are those naming a line.
    std::vector<std::wstring> ergebnisse;
    for (std::wstring const& z : echtZeilen) {
        std::wstring const kopf = z.substr(0, z.find(L": "));
        if (rapport::VokabelSuchen(kopf.c_str()) != nullptr || kopf.rfind(L"Show:", 0) == 0)
            ergebnisse.push_back(z);
    }
    ASSERT_EQ(ergebnisse.size(), erwartet.size() + 1);
    for (size_t i = 0; i < erwartet.size(); ++i)
        EXPECT_EQ(ergebnisse[i], erwartet[i]) << platform::ToUtf8(CString(erwartet[i].c_str()));
    EXPECT_EQ(ergebnisse.back().rfind(L"Show:", 0), 0u);
    EXPECT_NE(ergebnisse.back().find(L": unable to execute."), std::wstring::npos);
    // Stdout writes the same line against both.
    ASSERT_EQ(fakeZeilen.size(), 1u);
    EXPECT_NE(fakeZeilen[0].find(L"Ende Box A"), std::wstring::npos);
    EXPECT_EQ(echtZeilen.back(), fakeZeilen[0]);
}

}  // namespace
