// The numbered commands of the hosts, directly and through "ArchivPresentControl".

#include "archive-presentation/tests/PraesentationTestSupport.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/Rapport.h"
#include "archive-presentation/tests/KombiProtokoll.h"
#include "archive-presentation/tests/PellionTestSupport.h"

#include "archive/MessungReferenz.h"

#include "ListeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

using pelliontest::PraesentationTest;

namespace {

class ExterneKommandos : public PraesentationTest {
protected:
    void SetUp() override {
        PraesentationTest::SetUp();
        Machen();
        for (char const* name : {"three.mzq", "two.mzq"})
            ASSERT_TRUE(m_modul->ArchivSeite()->ArchivEinlesen(Archiv(name), true, nullptr));
    }
    long Kommando(unsigned long code, wchar_t const* text, void const* data = nullptr) {
        return m_modul->OnExternesKommando(code, data, text, nullptr);
    }
    CMessungReferenz* Messung(wchar_t const* serial) {
        return listetest::MessungMitNummer(*m_modul->Messungen(), CString(serial));
    }
    std::vector<std::wstring> Markierte() {
        std::vector<std::wstring> out;
        CMessungReferenzSammlung& c = *m_modul->Messungen();
        c.Sortieren(1, 1);
        for (unsigned i = 0; i < c.Anzahl(); ++i)
            if (c.Messung(i)->IstMarkiert())
                out.emplace_back(c.Messung(i)->Seriennummer().GetString());
        return out;
    }
};

TEST_F(ExterneKommandos, TheHostsTableOfResults) {
    std::ifstream in(pelliontest::TestDaten("host_commands.tsv"));
    int faelle = 0;
    for (std::string zeile; std::getline(in, zeile);) {
        if (zeile.empty() || zeile[0] == '#')
            continue;
        std::vector<std::string> const f = pelliontest::Aufteilen(zeile, '\t');
        ASSERT_EQ(f.size(), 4u) << zeile;
        SCOPED_TRACE(zeile);
        CString const text(f[1].c_str());
        int const zeiger = 1;
        EXPECT_EQ(Kommando(std::stoul(f[0]), f[1] == "-" ? nullptr : text.GetString(), f[2] == "1" ? &zeiger : nullptr),
                  std::stol(f[3]));
        ++faelle;
    }
    EXPECT_GT(faelle, 10);
    // The dispatcher's name reaches the same handler.
    EXPECT_EQ(m_dispatcher.ProcessCommand(L"ArchivPresentControl", 5, nullptr, nullptr), 0);
    EXPECT_TRUE(m_modul->Unsichtbar());
    Kommando(6, nullptr);
    EXPECT_FALSE(m_modul->Unsichtbar());
    // 8 and unknown codes change nothing.
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 5u);
}

TEST_F(ExterneKommandos, MarkingBySerialArchiveAndTypeReachesHiddenMeasurements) {
    Messung(L"S3-1")->Verbergen(true);
    Kommando(21, L"S2-2");
    EXPECT_EQ(Markierte(), (std::vector<std::wstring>{L"S2-2"}));
    Kommando(23, L"Typ-T");
    EXPECT_EQ(Markierte(), (std::vector<std::wstring>{L"S2-2", L"S3-0", L"S3-1", L"S3-2"}));
    Kommando(22, Archiv("two.mzq").GetString());
    EXPECT_EQ(Markierte().size(), 5u);
    // Never cleared; a null text does nothing.
    Kommando(21, L"nichts");
    Kommando(21, nullptr);
    EXPECT_EQ(Markierte().size(), 5u);
}

TEST_F(ExterneKommandos, FocusByPointer) {
    CGtrArPrListe& liste = *m_modul->ListenSeite();
    liste.ListeFuellen(1, false);
    int const vorher = m_modul->Darstellungen(true);
    Kommando(24, nullptr, Messung(L"S3-0"));
    EXPECT_EQ(liste.Fokus(), Messung(L"S3-0"));
    EXPECT_EQ(m_modul->Darstellungen(true), vorher + 1);
    // Again: nothing.
    Kommando(24, nullptr, Messung(L"S3-0"));
    EXPECT_EQ(m_modul->Darstellungen(true), vorher + 1);
    // A measurement not listed: no focus.
    Messung(L"S2-1")->Verbergen(true);
    Kommando(24, nullptr, Messung(L"S2-1"));
    EXPECT_EQ(liste.Fokus(), nullptr);
    int const fremd = 0;
    Kommando(24, nullptr, &fremd);
    EXPECT_EQ(liste.Fokus(), nullptr);
    Kommando(24, nullptr, Messung(L"S2-2"));
    EXPECT_EQ(liste.Fokus(), Messung(L"S2-2"));
    Kommando(24, nullptr, nullptr);
    EXPECT_EQ(liste.Fokus(), nullptr);
}

TEST_F(ExterneKommandos, RemovingArchivesWithEmptyTextRemovesAll) {
    Kommando(12, Archiv("two.mzq").GetString());
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 3u);
    Kommando(11, Archiv("two.mzq").GetString());
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 5u);
    Kommando(12, L"");
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 0u);
    EXPECT_EQ(m_modul->ArchivSeite()->AnzahlArchive(), 0);
}

TEST_F(ExterneKommandos, PrintingSwitchAndAMissingReportSea) {
    Kommando(52, L"nein");
    EXPECT_EQ(m_modul->RapportSeite()->DruckenIgnorieren, 1);
    Kommando(52, L"ja");
    EXPECT_EQ(m_modul->RapportSeite()->DruckenIgnorieren, 0);
    Kommando(52, nullptr);
    EXPECT_EQ(m_modul->RapportSeite()->DruckenIgnorieren, 1);
    Kommando(7, L"1");
    // Without the report window the message goes to the output window.
    CString const fehlt((m_ordner.Path() / "fehlt.sea").wstring().c_str());
    CString const vorher = m_modul->RapportSeite()->RapportSeePfad;
    EXPECT_EQ(Kommando(53, fehlt.GetString()), 0);
    EXPECT_EQ(Meldungen(L"fehlt.sea"), 1u);
    EXPECT_EQ(m_modul->RapportSeite()->RapportSeePfad, vorher);
}

void const* Wert(intptr_t wert) { return reinterpret_cast<void const*>(wert); }

TEST_F(ExterneKommandos, LimitDisplayIsSetAndReadAsTheDataPageShowsIt) {
    pelliontest::DatenFensterProtokoll fenster;
    m_modul->DatenFensterSetzen(&fenster);
    CGtrArPrDatenKommandos& optionen = *m_modul->DatenKommandos();
    struct Fall {
        wchar_t const* text;
        intptr_t wert;
        long ergebnis;
        bool gezeigt;
        bool nurLetzte;
        int darstellFlags;
    } const faelle[] = {
        {L"Set", 5, 1, true, false, 0x4},  {L"Get", 0, 1, true, false, 0x4}, {L"Set", 2, 2, true, true, 0x104},
        {L"get", 0, 0, true, true, 0x104}, {L"Set", 1, 1, true, false, 0x4}, {L"Set", 0, 0, false, false, 0},
        {L"Set", -3, 0, false, false, 0},  {L"Set", 3, 1, true, false, 0x4}, {L"Gets", 0, 0, true, false, 0x4},
        {nullptr, 2, 0, true, false, 0x4},
    };
    int setzen = 0;
    for (Fall const& f : faelle) {
        SCOPED_TRACE(std::to_string(&f - faelle));
        int const marken = m_modul->Darstellungen(true);
        EXPECT_EQ(Kommando(31, f.text, Wert(f.wert)), f.ergebnis);
        EXPECT_EQ(optionen.grenzenZeigen, f.gezeigt);
        EXPECT_EQ(optionen.nurLetzteGrenze, f.nurLetzte);
        EXPECT_EQ(optionen.DarstellungsFlags(), f.darstellFlags);
        bool const gesetzt = f.text != nullptr && std::wstring(f.text) == L"Set";
        setzen += gesetzt ? 1 : 0;
        // Setting shows the controls and redraws the markings only.
        EXPECT_EQ(fenster.optionenGezeigt, setzen);
        EXPECT_EQ(m_modul->Darstellungen(true), marken + (gesetzt ? 1 : 0));
    }
    // The report command's option and the hosts' code share the state.
    SFernbedienungTexte texte;
    texte.text1 = L"ShowLimits";
    texte.text2 = L"2";
    optionen.Ausfuehren(L"Daten:OptionSetzen", SQuinterTexte(), texte);
    EXPECT_EQ(Kommando(31, L"Get"), 2);
    texte.text2 = L"0";
    optionen.Ausfuehren(L"Daten:OptionSetzen", SQuinterTexte(), texte);
    EXPECT_EQ(Kommando(31, L"Get"), 0);
    m_modul->DatenFensterSetzen(nullptr);
}

TEST_F(ExterneKommandos, ReportChoicesLeaveOutAuxiliaryReportsFilterByTheMaskAndSelectByPrefix) {
    CRapportListe& liste = m_modul->RapportSeite()->RapportListe;
    struct Bericht {
        wchar_t const* name;
        int merkmale;
    } const berichte[] = {{L"Hilfe", 1}, {L"Anlauf", 0}, {L"AB-Vergleich", 4}, {L"Ablauf lang", 6}, {L"Zusatz", 5}};
    std::vector<CRapport*> r;
    for (Bericht const& b : berichte) {
        r.push_back(liste.NeuerRapport(CString(b.name)));
        r.back()->Merkmale = b.merkmale;
    }
    pelliontest::KombiProtokoll protokoll;
    auto* const combo = reinterpret_cast<CComboBox*>(&protokoll);  // only passed through, never used
    struct Fall {
        wchar_t const* text;
        uintptr_t maske;
        std::vector<std::wstring> texte;
        std::vector<void*> daten;
        int auswahl;
    } const faelle[] = {
        // Mask 0: every report that is not auxiliary, in list order; the first item beginning with "Ab".
        {L"Ab", 0, {L"Anlauf", L"AB-Vergleich", L"Ablauf lang"}, {r[1], r[2], r[3]}, 1},
        {L"Abl", 0, {L"Anlauf", L"AB-Vergleich", L"Ablauf lang"}, {r[1], r[2], r[3]}, 2},
        {nullptr, 0, {L"Anlauf", L"AB-Vergleich", L"Ablauf lang"}, {r[1], r[2], r[3]}, -1},
        {L"", 0, {L"Anlauf", L"AB-Vergleich", L"Ablauf lang"}, {r[1], r[2], r[3]}, -1},
        {L"Hilfe", 0, {L"Anlauf", L"AB-Vergleich", L"Ablauf lang"}, {r[1], r[2], r[3]}, -1},
        // Every bit of the mask: 4 matches two; 6 one; 1 (the auxiliary bit) none, so all again.
        {L"Abl", 4, {L"AB-Vergleich", L"Ablauf lang"}, {r[2], r[3]}, 1},
        {nullptr, 6, {L"Ablauf lang"}, {r[3]}, -1},
        {L"An", 1, {L"Anlauf", L"AB-Vergleich", L"Ablauf lang"}, {r[1], r[2], r[3]}, 0},
        {L"An", 8, {L"Anlauf", L"AB-Vergleich", L"Ablauf lang"}, {r[1], r[2], r[3]}, 0},
    };
    for (Fall const& f : faelle) {
        SCOPED_TRACE(std::to_string(&f - faelle));
        protokoll.fuellungen.clear();
        EXPECT_EQ(m_modul->OnExternesKommando(59, combo, f.text, reinterpret_cast<void const*>(f.maske)), 0);
        ASSERT_EQ(protokoll.fuellungen.size(), 1u);
        EXPECT_EQ(protokoll.fuellungen[0].combo, combo);
        EXPECT_EQ(protokoll.fuellungen[0].texte, f.texte);
        EXPECT_EQ(protokoll.fuellungen[0].daten, f.daten);
        EXPECT_EQ(protokoll.fuellungen[0].auswahl, f.auswahl);
    }
    // Without a combo box nothing is filled; without the window library it is reported.
    protokoll.fuellungen.clear();
    EXPECT_EQ(Kommando(59, L"A"), 0);
    EXPECT_TRUE(protokoll.fuellungen.empty());
}

TEST_F(ExterneKommandos, ChoicesWithoutTheWindowLibraryAreReported) {
    CComboBox* const combo = reinterpret_cast<CComboBox*>(this);  // never used: no window library
    pellion::PellionWindows* const vorher = pellion::GetPellionWindows();
    pellion::RegisterPellionWindows(nullptr);
    m_modul->OnExternesKommando(59, combo, L"x", nullptr);
    m_modul->OnExternesKommando(49, combo, nullptr, nullptr);
    pellion::RegisterPellionWindows(vorher);
    EXPECT_EQ(Meldungen(L"no window library loaded"), 2u);
}

}  // namespace
