// Any text as the start text of a report run for the presentation (command 51: the report's
// name, a blank, replacement texts) and as the page's two additional replacements, over a
// fixture report list: the variables of the "Start ... with:" line are those a separate reader
// of the assignments gives, only the page's and the report's own commands reach the
// presentation, the reports stay as they were and no run is left marked as running.
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/RapportVokabular.h"

#include "Bellcove/PrWin.h"
#include "module-framework/CommandDispatcher.h"

#include "platform/core/CString.h"
#include "platform/core/MessageBox.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class StartPraesentation : public CCommandDispatcherClient, public rapport::RapportPraesentation {
public:
    explicit StartPraesentation(CCommandDispatcher& d) {
        d.AddClient(rapport::FernbedienenBefehl, this, AsCommandHandler(&StartPraesentation::Befehl), L"fuzz", nullptr);
    }
    long Befehl(unsigned long, void const*, wchar_t const* text, void const*) {
        gesendet.emplace_back(text != nullptr ? text : L"");
        return rapport::VokabelSuchen(text) != nullptr ? 1 : 0;
    }
    bool FokusBewertung(int&) const override { return false; }
    CResourceSea* ApplicationSea() const override { return nullptr; }
    CResourceSea* MessagesSea() const override { return nullptr; }
    CString ProjektOrdner() const override { return CString(); }
    bool SeesAlsUtf16() const override { return true; }
    bool MitSedimentfilter() const override { return false; }
    int AnzahlMessungen() const override { return 2; }

    std::vector<std::wstring> gesendet;
};

// The assignments as the report page describes them, read apart from the engine: from each
// "[" or "{" to the next "=", the value up to the next ",", a name in brackets without them; a
// name read again takes the new value; reading stops at a bracket without "=" or with nothing
// behind it.
void ZuweisungenLesen(std::wstring const& text, std::vector<std::pair<std::wstring, std::wstring>>& liste) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t const anfang = text.find_first_of(L"[{", pos);
        if (anfang == std::wstring::npos)
            return;
        size_t const gleich = text.find(L'=', anfang);
        if (gleich == std::wstring::npos || gleich + 1 >= text.size())
            return;
        size_t const komma = text.find(L',', gleich + 1);
        size_t const ende = komma == std::wstring::npos ? text.size() : komma;
        std::wstring name = text.substr(anfang, gleich - anfang);
        if (name.size() >= 2 && name[0] == L'[')
            name = name.substr(1, name.size() - 2);
        std::wstring const wert = text.substr(gleich + 1, ende - gleich - 1);
        bool neu = true;
        for (auto& [n, w] : liste)
            if (n == name) {
                w = wert;
                neu = false;
            }
        if (neu)
            liste.emplace_back(name, wert);
        pos = komma == std::wstring::npos ? text.size() : komma + 1;
    }
}

std::vector<std::wstring> Befehle(CRapportListe const& liste) {
    std::vector<std::wstring> texte;
    for (CRapport const* r : liste.Rapporte) {
        texte.emplace_back(r->Name.GetString());
        for (CRapportBefehl const* b : r->Befehle)
            texte.emplace_back(b->Text.GetString() + std::wstring(L"|") + b->Texte.text1.GetString());
    }
    return texte;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    static std::wstring ausgabe;
    static bool const still = [] {
        PrWin::InstallOutputHandler([](PrWin::Category c, PrWin::Style, wchar_t const* t) {
            if (c == PrWin::CatInternal && t != nullptr)
                ausgabe += t;
        });
        platform::SetMessageBoxHook(
            [](CString const&, CString const&, UINT typ) { return platform::DefaultMessageBoxAnswer(typ); });
        return true;
    }();
    (void)still;
    ausgabe.clear();

    // Three lines: the start text and the two additional replacements.
    std::wstring const text =
        platform::FromUtf8(std::string_view(reinterpret_cast<char const*>(data), size)).GetString();
    std::wstring teile[3];
    size_t stueck = 0;
    for (wchar_t c : text) {
        if (c == L'\n' && stueck < 2)
            ++stueck;
        else
            teile[stueck] += c;
    }

    CCommandDispatcher dispatcher;
    StartPraesentation praesentation(dispatcher);
    CGtrArPrRapport seite;
    seite.Praesentation = &praesentation;
    seite.Dispatcher = &dispatcher;
    seite.SeiteAktiv = 1;
    seite.ZusatzErsetzung1An = 1;
    seite.ZusatzErsetzung1 = teile[1].c_str();
    seite.ZusatzErsetzung2An = 1;
    seite.ZusatzErsetzung2 = teile[2].c_str();
    seite.GlobaleDefinitionen.Definieren(L"Werk", L"Nord");
    CRapport* lauf = seite.RapportListe.NeuerRapport(L"Lauf");
    lauf->Praesentation = &praesentation;
    lauf->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"[Serie]");
    lauf->NeuerBefehl()->Setzen(L"Call:Unter", L"[Teil]=[Werk]");
    lauf->NeuerBefehl()->Setzen(L"Stdout:", L"[Serie] {Serie} {:Serie}");
    CRapportVariable serie(L"Serie", L"");
    serie.AuswahlHinzufuegen({L"1", L"1"});
    serie.AuswahlHinzufuegen({L"2", L"2"});
    lauf->Parameter.VariableEinfuegen(serie, true);
    CRapport* unter = seite.RapportListe.NeuerRapport(L"Unter");
    unter->Praesentation = &praesentation;
    unter->NeuerBefehl()->Setzen(L"Layouts:OnPrint", L"[Teil]");
    std::vector<std::wstring> const vorher = Befehle(seite.RapportListe);

    bool const gelungen = seite.StarteRapport(teile[0].c_str(), true, true, 0);

    // The reference: the name up to the first blank unless it starts the text.
    size_t const blank = teile[0].find(L' ');
    std::wstring const name = blank != std::wstring::npos && blank > 0 ? teile[0].substr(0, blank) : teile[0];
    std::wstring const ersetzungen = blank != std::wstring::npos && blank > 0 ? teile[0].substr(blank + 1) : L"";
    std::vector<std::pair<std::wstring, std::wstring>> fest = {
        {L"Werk", L"Nord"}, {L"#M", L"2"}, {L"$RapportName", name}};
    ZuweisungenLesen(ersetzungen, fest);
    if (!teile[1].empty())
        ZuweisungenLesen(teile[1], fest);
    if (!teile[2].empty())
        ZuweisungenLesen(teile[2], fest);
    bool serieGesetzt = false;
    for (auto const& [n, w] : fest)
        serieGesetzt = serieGesetzt || n == L"Serie";

    std::set<std::wstring> const erlaubt = {L"Daten:OnAlleZuordnungenAufAnfang", L"Layouts:DruckenIgnorieren",
                                            L"Daten:OnAlleZuordnungen\u00dcbertragen", L"Layouts:WipeAll",
                                            L"Layouts:OnPrint"};
    for (std::wstring const& b : praesentation.gesendet)
        FUZZ_CHECK(erlaubt.count(b) == 1);
    FUZZ_CHECK(!seite.RapportLaeuftFlag);
    FUZZ_CHECK(Befehle(seite.RapportListe) == vorher);

    bool const bekannt = name == L"Lauf" || name == L"Unter";
    if (!bekannt) {
        FUZZ_CHECK(!gelungen);
        FUZZ_CHECK(praesentation.gesendet.empty());
        return 0;
    }
    FUZZ_CHECK(seite.Ersetzungen == CString(ersetzungen.c_str()));
    if (name == L"Lauf" && !serieGesetzt) {
        // The query has no window here: the run is given up before the interpreter.
        FUZZ_CHECK(!gelungen);
        FUZZ_CHECK(ausgabe.find(L"Start Lauf with: ") == std::wstring::npos);
        return 0;
    }
    std::wstring zeile = L"Start " + name + L" with: ";
    for (size_t i = 0; i < fest.size(); ++i)
        zeile += (i ? L", [" : L"[") + fest[i].first + L"]=" + fest[i].second;
    zeile += L"\n";
    if (ausgabe.find(zeile) == std::wstring::npos)
        std::fprintf(stderr, "expected: %s\noutput: %s\n", platform::ToUtf8(CString(zeile.c_str())).c_str(),
                     platform::ToUtf8(CString(ausgabe.c_str())).c_str());
    FUZZ_CHECK(ausgabe.find(zeile) != std::wstring::npos);
    return 0;
}
