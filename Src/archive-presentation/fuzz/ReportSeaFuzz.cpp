// Any bytes as a report sea: loaded as the report page loads it, every report run against a
// presentation that answers from the command table (reports with at most one Call line, and at
// most 10 000 commands a run), saved, and loaded again: the same reports and definitions; a
// second save gives the same bytes.
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/RapportVokabular.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "module-framework/CommandDispatcher.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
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
        CFernbedienung::TexteUebernehmen(daten, texte, quinter);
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

// A text that starts with "//" and holds no blank makes its report line a comment, read back
// as another kind of line.
bool Schreibbar(CString const& text) { return text.FindOneOf(L" \t") >= 0 || text.Left(2) != L"//"; }

// Names that share sea entries lose one another's entries when saved.
bool Eindeutig(CGtrArPrRapport const& seite) {
    for (CRapport const* r : seite.RapportListe.Rapporte) {
        if (!seite.RapportListe.NamensKonflikt(r->Name, r).IsEmpty() || !Schreibbar(r->Name))
            return false;
        for (CRapportBefehl const* b : r->Befehle) {
            bool gut = Schreibbar(b->Text);
            for (int i = 1; i <= 5; ++i)
                gut = gut && Schreibbar(b->Texte.Text(i));
            for (int i = 1; i <= 6; ++i)
                gut = gut && Schreibbar(rapport::Quinter(b->Quinter, i));
            if (!gut)
                return false;
        }
        std::set<std::wstring> namen;
        for (CRapportVariable const& p : r->Parameter.variablen) {
            if (!namen.insert(p.Name().GetString()).second || !Schreibbar(p.Name()) || !Schreibbar(p.Titel()) ||
                !Schreibbar(p.Wert()))
                return false;
            for (SRapportWert const& w : p.auswahl)
                if (!Schreibbar(w.wert) || !Schreibbar(w.text))
                    return false;
        }
    }
    for (CRapportVariable const& v : seite.GlobaleDefinitionen.variablen)
        if (!Schreibbar(v.Name()) || !Schreibbar(v.Wert()) || !Schreibbar(v.Titel()))
            return false;
    return true;
}

// Whether the sea kept lines it could not read.
bool Fehlerhaft(CResourceSea const& sea) {
    for (int i = 0; i < sea.NrLines(); ++i) {
        CResourceEntry* zeile = sea.GetLineAt(i);
        if (zeile->SyntaxError())
            return true;
        for (POSITION p = zeile->GetFirstListPosition(); p != nullptr;)
            if (zeile->NextListenZeile(p)->SyntaxError())
                return true;
    }
    return false;
}

// Names the first difference before the check fails.
bool Gleich(std::vector<std::wstring> const& a, std::vector<std::wstring> const& b) {
    auto const [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (x == a.end() && y == b.end())
        return true;
    auto const text = [](auto it, auto ende) {
        return it == ende ? std::string("(end)") : platform::ToUtf8(CString(it->c_str()));
    };
    for (auto i = x; i != a.end() && i < x + 3; ++i) {
        for (wchar_t c : *i)
            std::fprintf(stderr, "%04x ", static_cast<unsigned>(c));
        std::fprintf(stderr, "|\n");
    }
    std::fprintf(stderr, "at %d: '%s' against '%s'\n", static_cast<int>(x - a.begin()), text(x, a.end()).c_str(),
                 text(y, b.end()).c_str());
    return false;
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

    // Lines the sea could not read stay in it as comments and are written back as read; read
    // again they may mean something else. From the first save on the sea holds none such, so
    // the round trip is checked from the start when the input had none, else from the second
    // load on.
    std::vector<std::wstring> vorher;
    std::string vorherBytes;
    bool vergleichen = false;
    bool vonAnfangGeprueft = false;
    for (int runde = 0; runde < 3; ++runde) {
        CGtrArPrRapport seite;
        seite.Initialisieren(&praesentation);
        if (seite.RapportSee == nullptr) {
            FUZZ_CHECK(runde == 0);
            return 0;
        }
        std::vector<std::wstring> const inhalt = Inhalt(seite);
        if (vergleichen)
            FUZZ_CHECK(Gleich(inhalt, vorher));
        if (runde == 0)
            for (CRapport* r : seite.RapportListe.Rapporte) {
                if (std::count_if(r->Befehle.begin(), r->Befehle.end(),
                                  [](CRapportBefehl const* b) { return b->Art == Call; }) > 1)
                    continue;
                praesentation.befehle = 0;
                CRapportVariablenListe variablen = seite.GlobaleDefinitionen;
                r->Ablaufbericht = 2;
                r->Ausfuehren(&dispatcher, variablen, 3);
                r->Ablaufbericht = 0;
                FUZZ_CHECK(Gleich(Inhalt(seite), inhalt));
            }
        bool const eindeutig = Eindeutig(seite);
        bool const fehlerfrei = runde > 0 || !Fehlerhaft(*seite.RapportSee);
        seite.RapportSee->Touch(L"Rapports");
        seite.RapportSeeSpeichern();
        std::string const bytes = fuzz::ReadFile(datei);
        if (vergleichen)
            FUZZ_CHECK(bytes == vorherBytes);
        vergleichen = eindeutig && fehlerfrei;
        if (runde == 1 && vergleichen && vonAnfangGeprueft)
            break;
        vonAnfangGeprueft = vergleichen;
        vorher = inhalt;
        vorherBytes = bytes;
    }
    return 0;
}
