// The all-infos table of a loaded archive against a Python model (testdata/all_infos.py): the
// list layout by the list's columns, the info layout with and without summary head, numbers,
// mark filters, groups and the marks of the table text.

#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxAlleInfos.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "PellionTestSupport.h"
#include "PraesentationTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GTextBox.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string U(CString const& text) { return platform::ToUtf8(text); }
std::string J(CString const& text) { return pelliontest::JsonText(text); }

class AlleInfos : public pelliontest::PraesentationTest {
protected:
    void SetUp() override {
        pelliontest::PraesentationTest::SetUp();
        pelliontest::PythonZeilen("make_reports.py", {m_ordner.Path().string()});
        Machen();
        ASSERT_TRUE(m_modul->ArchivLaden(Archiv("berichte.mzq"), true));
        baum = m_modul->DatenBaum();
        box = &baum->allgemeineDaten;
        optionen = box->wurzel->umgebung->DarstellOptionen();
        ASSERT_NE(optionen, nullptr);
        CMessungReferenzSammlung& sammlung = *m_modul->Messungen();
        ASSERT_EQ(sammlung.Anzahl(), 5u);
        CMessungGruppenInfo* gruppe = sammlung.GruppeAnlegen();
        gruppe->m_name = L"Nachtschicht mit einem recht langen Gruppennamen";
        sammlung.Messung(1)->GruppeSetzen(gruppe->m_id);
        sammlung.Messung(2)->Markieren(true);
        sammlung.Messung(3)->FokusSetzen(true);
        sammlung.Messung(3)->Markieren(true);
        sammlung.Messung(0)->FokusSetzen(false);
    }

    // The case for the model: the inputs as the box sees them, and its results.
    std::string Fall(char const* name, bool liste, bool kopf, bool nummern, int flags, unsigned maske) {
        optionen->allgDatenSeite.tabellenSpalten = liste ? 0 : kopf ? 2 : 1;
        optionen->allgDatenSeite.laufendeNummer = nummern ? 1 : 0;
        m_modul->ListenSeite()->WelcheSpalten(maske);
        int const ergebnis = box->Extrahieren(nullptr, flags);
        auto const* zeilenBox = static_cast<CDatenBox const*>(box->unterboxen.GetHead());
        CDatenReferenzBox const* refs = zeilenBox->datenReferenzBox;
        std::ostringstream j;
        j << "{\"name\":\"" << name << "\",\"layout\":\"" << (liste ? "list" : "info")
          << "\",\"head\":" << (kopf ? "true" : "false") << ",\"numbers\":" << (nummern ? "true" : "false")
          << ",\"flags\":" << flags << ",\"mask\":" << maske << ",\"first_titles\":[";
        for (int i = 0; i < 15; ++i)
            j << (i ? "," : "") << J(refs->DReferenz(0)->Messung()->InfoTitel(i));
        j << "],\"rows\":[";
        std::vector<CMessungReferenz const*> reihen;
        for (int i = refs->ErsterSichtbarerIndex(); i >= 0;) {
            CMessungReferenz const* m = refs->NaechsteSichtbareReferenz(i)->Messung();
            j << (reihen.empty() ? "" : ",") << "{\"marked\":" << (m->IstMarkiert() ? "true" : "false")
              << ",\"focus\":" << (m->HatFokus() ? "true" : "false")
              << ",\"group\":" << (m->GruppenId() != -1 ? J(m->GruppenName()) : std::string("null")) << ",\"values\":[";
            for (int c = 0; c < 15; ++c)
                j << (c ? "," : "") << J(m->InfoWert(c));
            j << "],\"titles\":[";
            for (int c = 0; c < 15; ++c)
                j << (c ? "," : "") << J(m->InfoTitel(c));
            j << "]}";
            reihen.push_back(m);
        }
        j << "],\"boxes\":[";
        bool erste = true;
        auto boxen = [&](CDatenBox const* gruppe) {
            for (POSITION pos = gruppe->unterboxen.GetHeadPosition(); pos != nullptr;) {
                auto const* info =
                    dynamic_cast<CDatenBoxInfo const*>(static_cast<CDatenBox const*>(gruppe->unterboxen.GetNext(pos)));
                if (info == nullptr || !info->inTabelle)
                    continue;
                j << (erste ? "" : ",") << "{\"name\":" << J(info->name) << ",\"texts\":[";
                erste = false;
                for (size_t r = 0; r < reihen.size(); ++r) {
                    CDatenReferenz const* ref = info->DRefZurMessung(reihen[r]);
                    j << (r ? "," : "") << (ref != nullptr ? J(ref->TextWert()) : std::string("null"));
                }
                j << "],\"own\":[";
                bool e = true;
                for (int i = info->datenReferenzBox->ErsterSichtbarerIndex(); i >= 0;) {
                    CDatenReferenz const* ref = info->datenReferenzBox->NaechsteSichtbareReferenz(i);
                    j << (e ? "" : ",") << "[" << J(ref->TextWert()) << "," << (ref->IstMarkiert() ? "true" : "false")
                      << "]";
                    e = false;
                }
                j << "]}";
            }
        };
        boxen(box);
        boxen(&baum->weitereInfos);
        j << "],\"strings\":{\"time\":\"Time\",\"number\":\"No.\",\"group\":\"Group\",\"nodata\":"
          << J(box->PfadName() + L": no data found.") << "},\"got\":{\"ret\":" << ergebnis
          << ",\"text\":" << J(box->TabellenText()) << "}}";
        return j.str();
    }

    CGtrArPrDatenBaum* baum = nullptr;
    CDatenBoxAlleInfos* box = nullptr;
    CDarstellOptionen* optionen = nullptr;
};

TEST_F(AlleInfos, BothLayoutsAgreeWithTheModel) {
    pelliontest::SpracheFuerTest sprache(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    std::vector<std::string> faelle;
    // List layout: the time alone, a few columns, all; numbers; only marked, only unmarked.
    for (unsigned maske : {0u, 0x16u, 0x7FFEu})
        for (bool nummern : {false, true})
            for (int flags : {0, 1, 2, 8})
                faelle.push_back(Fall("list", true, false, nummern, flags, maske));
    for (bool kopf : {false, true})
        for (bool nummern : {false, true})
            for (int flags : {0, 1, 2, 9})
                faelle.push_back(Fall("info", false, kopf, nummern, flags, 0));
    // No marked measurement with flag 1.
    for (unsigned i = 0; i < m_modul->Messungen()->Anzahl(); ++i)
        m_modul->Messungen()->Messung(i)->Markieren(false);
    faelle.push_back(Fall("list none marked", true, false, false, 1, 0x16));
    faelle.push_back(Fall("info none marked", false, true, true, 1, 0));
    std::string json = "[";
    for (size_t i = 0; i < faelle.size(); ++i)
        json += (i ? ",\n" : "") + faelle[i];
    json += "]";
    std::string const datei = (m_ordner.Path() / "alle.json").string();
    std::ofstream(datei) << json;
    EXPECT_EQ(pelliontest::PythonZeilen("all_infos.py", {"check", datei}),
              std::vector<std::string>{"checked " + std::to_string(faelle.size())});
}

TEST_F(AlleInfos, TheTableInTextAndKeysBoxes) {
    pelliontest::SpracheFuerTest sprache(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    optionen->allgDatenSeite.tabellenSpalten = 1;
    ASSERT_GT(box->Extrahieren(nullptr, 0), 1);
    box->farbe = 0;
    CGTextBox text;
    EXPECT_EQ(box->TextBoxBeliefern(&text, 0), 1);
    EXPECT_EQ(text.GetTextStr(), box->TabellenText());
    // The focus measurement's line marked "*" only when it is not marked; marked ones ">".
    std::string const t = U(box->TabellenText());
    EXPECT_NE(t.find("\r\n>"), std::string::npos);
    EXPECT_EQ(t.rfind(" ", 0), 0u) << "the head line has no measurement";
    CGKeysTextBox keys;
    EXPECT_EQ(box->KeysTextBoxBeliefern(&keys, 0), 1);
    ASSERT_EQ(keys.Keys().size(), box->zeilen.size());
    for (size_t i = 0; i < box->zeilen.size(); ++i) {
        CString zeile = box->zeilen[i].second;
        zeile.TrimRight();
        EXPECT_EQ(U(keys.Keys()[i].text), U(zeile));
    }
    // With the summary head: the common type as a head line, the column head with the group.
    optionen->allgDatenSeite.tabellenSpalten = 2;
    box->Extrahieren(nullptr, 0);
    std::string const mitKopf = U(box->TabellenText());
    EXPECT_NE(mitKopf.find(": Typ-A\r\n"), std::string::npos) << mitKopf;
    EXPECT_NE(mitKopf.find("Group"), std::string::npos) << mitKopf;
    EXPECT_NE(mitKopf.find("Nachtschicht mit einem"), std::string::npos) << mitKopf;
    // No measurement left: the no-data text.
    for (unsigned i = 0; i < m_modul->Messungen()->Anzahl(); ++i)
        m_modul->Messungen()->Messung(i)->Markieren(false);
    // Only marked ones with the summary head: the common type and the column head, no row.
    optionen->allgDatenSeite.tabellenSpalten = 2;
    box->Extrahieren(nullptr, 1);
    std::string const ohneZeile = U(box->TabellenText());
    EXPECT_NE(ohneZeile.find(": Typ-A\r\n"), std::string::npos) << ohneZeile;
    EXPECT_EQ(box->zeilen.back().first, nullptr) << ohneZeile;
    optionen->allgDatenSeite.tabellenSpalten = 0;
    EXPECT_EQ(box->Extrahieren(nullptr, 1), -1);
    EXPECT_EQ(U(box->TabellenText()), U(box->PfadName()) + ": no data found.");
    EXPECT_TRUE(box->HatDaten(false));
}

// The info texts reach the Python models as JSON strings: Python's json reads the same text back,
// characters beyond U+FFFF included.
TEST(JsonTextForTheModels, PythonReadsTheSameText) {
    CString const text(L"A \"q\" \\ \t\r\n\u00e9\u20ac\U0001F600\U00010000\U0010FFFF z");
    std::string aus;
    ASSERT_EQ(platform::testing::RunPythonScript(
                  "import json, sys\nsys.stdout.buffer.write(json.loads(sys.argv[1]).encode('utf-8'))",
                  {pelliontest::JsonText(text)}, aus),
              0)
        << aus;
    EXPECT_EQ(aus, U(text));
}

}  // namespace
