// Any bytes as a report sea: loaded as the report page loads it, every report run against a
// presentation that answers from the command table (reports with at most one Call line, and at
// most 10 000 commands a run), saved, and loaded again: the same reports and definitions; a
// second save gives the same bytes.
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/RapportVokabular.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "module-framework/CommandDispatcher.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class Praesentation : public CCommandDispatcherClient, public rapport::RapportPraesentation {
public:
    explicit Praesentation(CCommandDispatcher& d) {
        d.AddClient(rapport::FernbedienenBefehl, this, AsCommandHandler(&Praesentation::Befehl), L"fuzz", nullptr);
    }
    long Befehl(unsigned long, void const* daten, wchar_t const* text, void const*) {
        SFernbedienungTexte texte;
        SQuinterTexte quinter;
        rapport::TexteUebernehmen(daten, texte, quinter);
        if (++befehle >= 10000)
            CRapport::Abbrechen();
        rapport::Vokabel const* v = rapport::VokabelSuchen(text);
        return v == nullptr ? 0 : v->antworten[befehle % v->antworten.size()];
    }
    bool FokusBewertung(int& code) const override {
        code = 1;
        return befehle % 2 == 0;
    }
    CResourceSea* ApplicationSea() const override { return app; }
    CResourceSea* MessagesSea() const override { return nullptr; }
    CString ProjektOrdner() const override { return ordner; }
    bool SeesAlsUtf16() const override { return true; }
    bool MitSedimentfilter() const override { return false; }

    CResourceSea* app = nullptr;
    CString ordner;
    int befehle = 0;
};

std::vector<std::wstring> Inhalt(CGtrArPrRapport const& seite) {
    std::vector<std::wstring> inhalt;
    auto const feld = [&](CString const& t) { inhalt.emplace_back(t.GetString()); };
    for (CRapport const* r : seite.RapportListe.Rapporte) {
        feld(r->Name);
        inhalt.push_back(std::to_wstring(r->Optionen) + L" " + std::to_wstring(r->Merkmale));
        for (CRapportBefehl const* b : r->Befehle) {
            feld(b->Text);
            for (int i = 1; i <= 5; ++i)
                feld(b->Texte.Text(i));
            for (int i = 1; i <= 6; ++i)
                feld(rapport::Quinter(b->Quinter, i));
        }
        for (CRapportVariable const& p : r->Parameter.variablen) {
            feld(p.Name());
            feld(p.Titel());
            feld(p.Wert());
        }
    }
    for (CRapportVariable const& v : seite.GlobaleDefinitionen.variablen) {
        feld(v.Name());
        feld(v.Wert());
        feld(v.Titel());
    }
    return inhalt;
}

// Names that share sea entries lose one another's entries when saved.
bool Eindeutig(CGtrArPrRapport const& seite) {
    for (CRapport const* r : seite.RapportListe.Rapporte) {
        if (!seite.RapportListe.NamensKonflikt(r->Name, r).IsEmpty())
            return false;
        std::set<std::wstring> namen;
        for (CRapportVariable const& p : r->Parameter.variablen)
            if (!namen.insert(p.Name().GetString()).second)
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    static bool const still = [] {
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        return true;
    }();
    (void)still;
    auto const datei = fuzz::WriteFile("Rapports.sea", data, size);
    CCommandDispatcher dispatcher;
    Praesentation praesentation(dispatcher);
    CResourceSea app;
    praesentation.app = &app;
    praesentation.ordner = CString(fuzz::ScratchFolder().c_str()) + L"/";

    std::vector<std::wstring> erst;
    bool eindeutig = false;
    {
        CGtrArPrRapport seite;
        seite.Initialisieren(&praesentation);
        if (seite.RapportSee == nullptr)
            return 0;
        erst = Inhalt(seite);
        eindeutig = Eindeutig(seite);
        for (CRapport* r : seite.RapportListe.Rapporte) {
            if (std::count_if(r->Befehle.begin(), r->Befehle.end(),
                              [](CRapportBefehl const* b) { return b->Art == Call; }) > 1)
                continue;
            praesentation.befehle = 0;
            CRapportVariablenListe variablen = seite.GlobaleDefinitionen;
            r->Ablaufbericht = 2;
            r->Ausfuehren(&dispatcher, variablen, 3);
            r->Ablaufbericht = 0;
        }
        FUZZ_CHECK(Inhalt(seite) == erst);
        seite.RapportSee->Touch(L"Rapports");
        seite.RapportSeeSpeichern();
    }
    std::string const erste = fuzz::ReadFile(datei);
    {
        CGtrArPrRapport seite;
        seite.Initialisieren(&praesentation);
        FUZZ_CHECK(seite.RapportSee != nullptr);
        if (eindeutig)
            FUZZ_CHECK(Inhalt(seite) == erst);
        seite.RapportSee->Touch(L"Rapports");
        seite.RapportSeeSpeichern();
    }
    if (eindeutig)
        FUZZ_CHECK(fuzz::ReadFile(datei) == erste);
    return 0;
}
