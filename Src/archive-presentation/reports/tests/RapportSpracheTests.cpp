// The report lines of the corpus seas as the separate reader (testdata/report_language.py) sees
// them: kinds, arguments, texts, keys, placeholder flags and the fields written back; and the
// lines folded as loading folds them and substituted variable after variable.
#include "archive-presentation/reports/Rapport.h"
#include "archive-presentation/reports/tests/FakePraesentation.h"
#include "archive-presentation/reports/RapportSeeFelder.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "../../tests/PellionTestSupport.h"
#include "SeaTestSupport.h"
#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace sprachtest {

std::wstring Json(CString const& text) {
    std::wstring out = L"\"";
    for (wchar_t c : std::wstring(text.GetString())) {
        switch (c) {
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        case L'\b': out += L"\\b"; break;
        case L'\f': out += L"\\f"; break;
        default:
            if (c < 0x20) {
                wchar_t puffer[8];
                std::swprintf(puffer, 8, L"\\u%04x", static_cast<unsigned>(c));
                out += puffer;
            } else {
                out += c;
            }
        }
    }
    return out + L"\"";
}

template <class F>
std::wstring Liste(int n, F const& element) {
    std::wstring out = L"[";
    for (int i = 0; i < n; ++i)
        out += (i ? L"," : L"") + element(i);
    return out + L"]";
}

std::wstring Zeile(CRapportBefehl const& b) {
    CResourceSea sea;
    CResourceList liste(&sea, L"Z");
    b.ZeileSchreiben(liste);
    liste.GotoHead();
    CResourceEntry* zeile = liste.GetCurrentLine();
    std::wstring out = L"{\"kind\":" + std::to_wstring(b.Art) + L",\"argument\":" + Json(b.Argument);
    out += L",\"texts\":" + Liste(5, [&](int i) { return Json(b.Texte.Text(i + 1)); });
    out += L",\"key\":" + Liste(6, [&](int i) { return Json(rapport::Quinter(b.Quinter, i + 1)); });
    out += L",\"flags\":" + Liste(12, [&](int i) { return std::wstring(b.PlatzhalterIn[i] ? L"true" : L"false"); });
    out +=
        L",\"written\":" + Liste(static_cast<int>(zeile->NValues()), [&](int i) { return Json(zeile->GetString(i)); });
    return out + L"}";
}

std::wstring Bericht(CString const& pfad) {
    CResourceSea sea;
    EXPECT_TRUE(sea.Create(pfad));
    std::vector<std::wstring> berichte;
    if (sea.IsListEntry(L"Rapports")) {
        CResourceList namen(static_cast<CResourceSea const*>(&sea), L"Rapports");
        for (bool w = namen.GotoHead(); w; w = namen.GotoNext()) {
            CRapport r;
            r.NamenSetzen(rapport::SeeWert(namen.GetCurrentLine(), 0));
            if (sea.IsListEntry(r.Schluessel)) {
                CResourceList liste(static_cast<CResourceSea const*>(&sea), r.Schluessel);
                r.BefehleLesen(liste);
            }
            berichte.push_back(L"{\"name\":" + Json(r.Name) + L",\"lines\":" +
                               Liste(static_cast<int>(r.Befehle.size()), [&](int i) { return Zeile(*r.Befehle[i]); }) +
                               L"}");
        }
    }
    return Liste(static_cast<int>(berichte.size()), [&](int i) { return berichte[i]; });
}

// Per report of the sea: its lines as loading folds them, written back; each line as read with
// the global definitions substituted (null where a text would grow beyond the cap); and each
// condition line's question and result, as report_language.py --run prints them.
std::wstring Lauf(CString const& pfad) {
    CResourceSea sea;
    EXPECT_TRUE(sea.Create(pfad));
    CRapportVariablenListe variablen;
    if (sea.IsListEntry(L"GlobalDefs")) {
        CResourceList defs(static_cast<CResourceSea const*>(&sea), L"GlobalDefs");
        for (bool w = defs.GotoHead(); w; w = defs.GotoNext()) {
            CString const name = rapport::SeeWert(defs.GetCurrentLine(), 0);
            if (name.IsEmpty() || variablen.VariableSuchen(name) != nullptr)
                continue;
            CRapportVariable& v = variablen.variablen.emplace_back(name, rapport::SeeWert(defs.GetCurrentLine(), 2));
            v.aktuell.wert = rapport::SeeWert(defs.GetCurrentLine(), 1);
            v.aktuell.text = v.aktuell.wert;
        }
    }
    std::vector<std::wstring> berichte;
    if (sea.IsListEntry(L"Rapports")) {
        CResourceList namen(static_cast<CResourceSea const*>(&sea), L"Rapports");
        for (bool w = namen.GotoHead(); w; w = namen.GotoNext()) {
            CString const name = rapport::SeeWert(namen.GetCurrentLine(), 0);
            CRapport gefaltet;
            gefaltet.Laden(&sea, name);
            CResourceSea aus;
            CResourceList geschrieben(&aus, L"G");
            gefaltet.BefehleSchreiben(geschrieben);
            std::vector<std::wstring> zeilen;
            for (bool g = geschrieben.GotoHead(); g; g = geschrieben.GotoNext()) {
                CResourceEntry* z = geschrieben.GetCurrentLine();
                zeilen.push_back(Liste(static_cast<int>(z->NValues()), [&](int i) { return Json(z->GetString(i)); }));
            }
            CRapport gelesen;
            gelesen.NamenSetzen(name);
            if (sea.IsListEntry(gelesen.Schluessel)) {
                CResourceList liste(static_cast<CResourceSea const*>(&sea), gelesen.Schluessel);
                gelesen.BefehleLesen(liste);
            }
            // Conditions against a presentation that has no data for "Daten:DatenVorhanden", says
            // Ok to the other questions and has a measurement with the verdict OK in focus.
            CCommandDispatcher dispatcher;
            rapporttest::FakePraesentation fake(dispatcher);
            fake.antworten[L"Daten:DatenVorhanden"] = 8;
            fake.fokus = true;
            fake.bewertung = 1;
            gelesen.Praesentation = &fake;
            rapporttest::Ausgabe still;
            std::vector<std::wstring> eingesetzt;
            std::vector<std::wstring> bedingungen;
            for (CRapportBefehl const* b : gelesen.Befehle) {
                CRapportBefehl kopie = *b;
                if (!kopie.VariablenEinsetzen(variablen)) {
                    eingesetzt.push_back(L"null");
                    continue;
                }
                if (kopie.Art == Wenn) {
                    fake.gesendet.clear();
                    bool const wahr = gelesen.Bedingung(&dispatcher, kopie, variablen);
                    CString const frage =
                        fake.gesendet.empty() ? CString() : CString(fake.gesendet.back().text.c_str());
                    bedingungen.push_back(L"[" + Json(frage) + L"," + (wahr ? L"true" : L"false") + L"]");
                }
                eingesetzt.push_back(Liste(12, [&](int i) {
                    return Json(i == 0   ? kopie.Argument
                                : i <= 5 ? kopie.Texte.Text(i)
                                         : rapport::Quinter(kopie.Quinter, i - 5));
                }));
            }
            auto const alle = [](std::vector<std::wstring> const& v) {
                return Liste(static_cast<int>(v.size()), [&](int i) { return v[static_cast<size_t>(i)]; });
            };
            berichte.push_back(L"{\"name\":" + Json(name) + L",\"folded\":" + alle(zeilen) + L",\"substituted\":" +
                               alle(eingesetzt) + L",\"conditions\":" + alle(bedingungen) + L"}");
        }
    }
    return Liste(static_cast<int>(berichte.size()), [&](int i) { return berichte[static_cast<size_t>(i)]; });
}

}  // namespace sprachtest

namespace {

using namespace sprachtest;

// Writes the corpus seas and compares, sea by sea, what `cpp` makes of each with what
// report_language.py prints with `schalter` (if any) before the sea's path; the C++ texts.
std::vector<std::string> KorpusVergleichen(char const* schalter, std::wstring (*cpp)(CString const&)) {
    seatest::TempFolder ordner;
    std::string ausgabe;
    auto const python = [&](char const* skript, std::string const& argumente) {
        ausgabe.clear();
        return platform::testing::RunCommand(
            "/usr/bin/python3 " + platform::testing::ShellQuoted(pelliontest::TestDaten(skript)) + " " + argumente,
            ausgabe);
    };
    std::vector<std::string> texte;
    EXPECT_EQ(python("report_seas.py", platform::testing::ShellQuoted(ordner.Path().string())), 0) << ausgabe;
    for (char const* datei : {"german-english.sea", "recorder.sea", "templates.sea", "random-0.sea", "random-1.sea",
                              "random-2.sea", "random-3.sea", "random-4.sea", "random-5.sea"}) {
        std::string const pfad = (ordner.Path() / datei).string();
        EXPECT_EQ(python("report_language.py", std::string(schalter) + " " + platform::testing::ShellQuoted(pfad)), 0)
            << ausgabe;
        while (!ausgabe.empty() && (ausgabe.back() == '\n' || ausgabe.back() == '\r'))
            ausgabe.pop_back();
        std::string const text = platform::ToUtf8(CString(cpp(CString(pfad.c_str())).c_str()));
        size_t erste = 0;
        while (erste < text.size() && erste < ausgabe.size() && text[erste] == ausgabe[erste])
            ++erste;
        size_t const von = erste > 150 ? erste - 150 : 0;
        EXPECT_EQ(text, ausgabe) << datei << " from byte " << erste << ":\n  C++: " << text.substr(von, 300)
                                 << "\n  Python: " << ausgabe.substr(von, 300);
        texte.push_back(text);
    }
    return texte;
}

TEST(RapportSprache, CorpusLinesAgreeWithTheSeparateReader) {
    int gelesen = 0;
    for (std::string const& text : KorpusVergleichen("", Bericht))
        gelesen += text.size() > 200;
    EXPECT_EQ(gelesen, 9);
}

// Folding the recorded data displays, substituting variable after variable and the conditions,
// by both.
TEST(RapportSprache, CorpusFoldingSubstitutionAndConditionsAgreeWithTheSeparateReader) {
    int gefaltet = 0;
    int ersetzt = 0;
    int bedingungen = 0;
    for (std::string const& cpp : KorpusVergleichen("--run", Lauf)) {
        gefaltet += cpp.find("\"Show:") != std::string::npos;
        // "[A]" becomes A's value "[B]" and then B's "Wert".
        ersetzt += cpp.find("Wert") != std::string::npos;
        for (char const* frage : {"[\"\",true]", "[\"\",false]", "[\"Daten:DatenVorhanden\",false]"})
            bedingungen += cpp.find(frage) != std::string::npos;
    }
    // The recorder's sequences fold, the random seas' variables reach their lines, and conditions
    // of both outcomes, with and without a question, are met.
    EXPECT_GE(gefaltet, 2);
    EXPECT_GE(ersetzt, 3);
    EXPECT_GE(bedingungen, 6);
}

}  // namespace
