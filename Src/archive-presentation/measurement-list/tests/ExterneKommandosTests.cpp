// The numbered commands of the hosts, directly and through "ArchivPresentControl".

#include "archive-presentation/tests/PraesentationTestSupport.h"

#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/tests/PellionTestSupport.h"

#include "archive/MessungReferenz.h"

#include "ListeTestSupport.h"

#include <gtest/gtest.h>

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

}  // namespace
