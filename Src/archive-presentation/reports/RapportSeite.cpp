// The report page's own operations without its window: new, delete and rename, the services to
// the presentation, the report options in the application sea, and recording.
#include "archive-presentation/reports/GtrArPrRapport.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/reports/RapportFenster.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"

namespace {

constexpr unsigned TextUngeeigneterName = 253;
constexpr unsigned TextNameVergeben = 72;
constexpr unsigned TextAbbruchFrage = 249;
constexpr unsigned TextAufnahmeUeberschreibt = 82;
constexpr unsigned TextAufnahmeAbgebrochen = 32827;

bool SeiteNameUngeeignet(CString const& name) { return name.Find(L' ') >= 0 || name.Find(L':') >= 0; }

}  // namespace

CRapport* CGtrArPrRapport::NeuerRapportAnlegen(CString const& name) {
    if (WaehrendLauf(L"New") || !BearbeitenErlaubt || name.IsEmpty())
        return nullptr;
    if (SeiteNameUngeeignet(name)) {
        AfxMessageBox(PellionLoadString(TextUngeeigneterName), MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    if (RapportListe.RapportSuchen(name) != nullptr || !RapportListe.NamensKonflikt(name).IsEmpty()) {
        AfxMessageBox(PellionFormatString(TextNameVergeben, name), MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    CRapport* rapport = RapportListe.NeuerRapport(name);
    rapport->Praesentation = Praesentation;
    RapportWaehlen(name);
    if (Praesentation != nullptr)
        Praesentation->RapportListeGeaendert();
    return rapport;
}

bool CGtrArPrRapport::AktuellenRapportLoeschen() {
    if (AktuellerRapport == nullptr || WaehrendLauf(L"Delete") || !BearbeitenErlaubt)
        return false;
    CString const name = AktuellerRapport->Name;
    AktuellerRapport->Loeschen(RapportSee.get());
    RapportListe.RapportEntfernen(name);
    RapportWaehlen(CString());
    if (Praesentation != nullptr)
        Praesentation->RapportListeGeaendert();
    return true;
}

bool CGtrArPrRapport::RapportUmbenennen(CString const& neuerName) {
    if (AktuellerRapport == nullptr || WaehrendLauf(L"Rename") || !BearbeitenErlaubt)
        return false;
    if (neuerName == AktuellerRapport->Name)
        return true;
    if (neuerName.IsEmpty() || SeiteNameUngeeignet(neuerName)) {
        AfxMessageBox(PellionLoadString(TextUngeeigneterName), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CRapport* anderer = RapportListe.RapportSuchen(neuerName);
    if ((anderer != nullptr && anderer != AktuellerRapport) ||
        !RapportListe.NamensKonflikt(neuerName, AktuellerRapport).IsEmpty()) {
        AfxMessageBox(PellionFormatString(TextNameVergeben, neuerName), MB_OK);
        return false;
    }
    AktuellerRapport->Loeschen(RapportSee.get());
    AktuellerRapport->NamenSetzen(neuerName);
    RapportWaehlen(neuerName);
    if (UmbenennungZeigen)
        UmbenennungZeigen();
    if (Praesentation != nullptr)
        Praesentation->RapportListeGeaendert();
    return true;
}

int CGtrArPrRapport::RapportLaeuftAbbruchFragen() {
    if (!RapportLaeuftFlag || AktuellerRapport == nullptr)
        return IDNO;
    if (AfxMessageBox(PellionLoadString(TextAbbruchFrage), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return IDYES;
    CRapport::Abbrechen();
    return IDCANCEL;
}

void CGtrArPrRapport::RapportSollDrucken(bool drucken) {
    DruckenIgnorieren = drucken ? 0 : 1;
    if (SeiteAktiv != 0 && DruckenZeigen)
        DruckenZeigen();
}

int CGtrArPrRapport::RapportNamenSammeln(std::vector<CString>& namen) const {
    namen.clear();
    if (Praesentation != nullptr && Praesentation->GelieheneRapportSchluessel(namen))
        return static_cast<int>(namen.size());
    for (CRapport const* rapport : RapportListe.Rapporte)
        if ((rapport->Merkmale & 1) == 0)
            namen.push_back(rapport->Name);
    return static_cast<int>(namen.size());
}

void CGtrArPrRapport::SeaLookup(int modus, CString const& modulName, CResourceSea* sea) {
    if (sea == nullptr)
        return;
    sea->Lookup(modus, modulName + L"-RapportOptionen", L"%d %d %d %d %d %d", &DruckenIgnorieren, &ZuordnungenAufAnfang,
                &KeineFehlermeldungen, &DialogeUnsichtbar, &Wiederholen, &Verbose);
    sea->Lookup(modus, modulName + L"-ZusatzErsetzung1", L"%d %s", &ZusatzErsetzung1An, &ZusatzErsetzung1);
    sea->Lookup(modus, modulName + L"-ZusatzErsetzung2", L"%d %s", &ZusatzErsetzung2An, &ZusatzErsetzung2);
    if (modus == lookup::write)
        RapportSeeSpeichern();
}

bool CGtrArPrRapport::AufnahmeBeginnen(bool fortsetzen) {
    if (AktuellerRapport == nullptr || WaehrendLauf(L"Record") || !BearbeitenErlaubt || AufnahmeAngemeldet)
        return false;
    if (!fortsetzen && !AktuellerRapport->Befehle.empty()) {
        CString anzahl;
        anzahl.Format(L"%d", static_cast<int>(AktuellerRapport->Befehle.size()));
        if (AfxMessageBox(PellionFormatString2(TextAufnahmeUeberschreibt, AktuellerRapport->Name, anzahl),
                          MB_OKCANCEL) != IDOK)
            return false;
        AktuellerRapport->AlleBefehleEntfernen();
    }
    AufnahmeAnmelden();
    if (!fortsetzen)
        Senden(L"Daten:OnAlleZuordnungenAufAnfang", SFernbedienungTexte());
    SFernbedienungTexte drucken;
    drucken.text4.Format(L"%d", DruckenIgnorieren);
    Senden(L"Layouts:DruckenIgnorieren", drucken);
    if (Praesentation != nullptr)
        Praesentation->RapportSeiteZeigen();
    return true;
}

void CGtrArPrRapport::AufnahmeBeenden() {
    AufnahmeAbmelden();
    Senden(L"Daten:OnAlleZuordnungen\u00dcbertragen", SFernbedienungTexte());
    Senden(L"Layouts:DruckenIgnorieren", SFernbedienungTexte());
    if (Praesentation != nullptr)
        Praesentation->RapportSeiteZeigen();
}

void CGtrArPrRapport::AufnahmeAbgebrochen() {
    if (!AufnahmeAngemeldet)
        return;
    AufnahmeAbmelden();
    AfxMessageBox(PellionLoadString(TextAufnahmeAbgebrochen), MB_OK);
}

void CGtrArPrRapport::AufnahmeAnmelden() {
    if (Dispatcher != nullptr && !AufnahmeAngemeldet)
        Dispatcher->AddClient(pellion::kTutEtwas, this, AsCommandHandler(&CGtrArPrRapport::OnPraesentationTutEtwas),
                              CString(), nullptr);
    AufnahmeAngemeldet = true;
}

void CGtrArPrRapport::AufnahmeAbmelden() {
    if (Dispatcher != nullptr && AufnahmeAngemeldet)
        Dispatcher->RemoveClient(pellion::kTutEtwas, this);
    AufnahmeAngemeldet = false;
}

long CGtrArPrRapport::OnPraesentationTutEtwas(unsigned long, void const* daten, wchar_t const* text, void const*) {
    if (AktuellerRapport == nullptr)
        return 2;
    SFernbedienungTexte texte;
    SQuinterTexte quinter;
    CFernbedienung::TexteUebernehmen(daten, texte, quinter);
    AktuellerRapport->BefehlAnhaengen(CString(text != nullptr ? text : L""), texte, quinter);
    return 1;
}
