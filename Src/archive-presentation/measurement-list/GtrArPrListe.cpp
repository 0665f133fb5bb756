#include "archive-presentation/measurement-list/GtrArPrListe.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"
#include "archive/MessungReferenz.h"
#include "archive/StoreModule.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "file-services/FileErrors.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Errors.h"
#include "platform/core/MemFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

#include "result-views/ProgressWindow.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kBreiten[CGtrArPrListe::kInformationen] = {120, 80, 40, 40, 80, 40, 30, 50, 40, 50, 40, 100, 50, 50, 50};

bool GleicheDatei(CString const& a, CString const& b) {
    std::error_code error;
    std::filesystem::path const pa(platform::NativePath(a));
    std::filesystem::path const pb(platform::NativePath(b));
    if (std::filesystem::equivalent(pa, pb, error))
        return true;
    return pa.lexically_normal() == pb.lexically_normal();
}

// The source archives of a fast export, each opened once and kept open while the export changes
// between them; at most kOffen at a time, the one used longest ago closing first.
class QuellArchive {
public:
    // The reader of the archive, opened; none when the file cannot be opened.
    CGtrExtraktor* Leser(CString const& pfad) {
        ++m_zeit;
        for (Quelle& q : m_quellen)
            if (q.pfad == pfad) {
                q.zuletzt = m_zeit;
                return q.offen ? q.leser.get() : nullptr;
            }
        if (m_quellen.size() >= kOffen) {
            auto const alt = std::min_element(m_quellen.begin(), m_quellen.end(),
                                              [](Quelle const& a, Quelle const& b) { return a.zuletzt < b.zuletzt; });
            m_quellen.erase(alt);
        }
        Quelle q{pfad, std::make_unique<CGtrExtraktor>(), m_zeit, false};
        q.leser->ExceptionsWerfen(false);
        q.offen = q.leser->ArchivOeffnen(pfad, nullptr);
        m_quellen.push_back(std::move(q));
        return m_quellen.back().offen ? m_quellen.back().leser.get() : nullptr;
    }

private:
    static constexpr size_t kOffen = 16;
    struct Quelle {
        CString pfad;
        std::unique_ptr<CGtrExtraktor> leser;
        unsigned zuletzt = 0;
        bool offen = false;
    };
    std::vector<Quelle> m_quellen;
    unsigned m_zeit = 0;
};

}  // namespace

// The collection's focus when that measurement holds it: cleared, the collection names its
// first measurement without giving it the focus.
CMessungReferenz* CGtrArPrListe::Fokus() const {
    CMessungReferenz* m = m_messungen != nullptr ? m_messungen->FokusMessung() : nullptr;
    return m != nullptr && m->HatFokus() ? m : nullptr;
}

int& CGtrArPrListe::LetzterKopfKlick() {
    static int letzter = -1;
    return letzter;
}

void CGtrArPrListe::PraesentationSetzen(CGtrArchivPresent* module) {
    m_module = module;
    m_messungen = module != nullptr ? module->Messungen() : nullptr;
}

void CGtrArPrListe::Aktiv(bool active) {
    m_aktiv = active;
    if (active)
        ListeFuellen(-1, false);
}

CString CGtrArPrListe::InformationsText(CMessungReferenz const* measurement, int information) {
    if (measurement == nullptr || information < 0 || information >= kInformationen)
        return CString();
    if (information == 9 && measurement->Gruppe() == nullptr)
        return L"-";
    if (information == 11 && measurement->ArchivId() >= 0) {
        CString path;
        if (measurement->ArchivNamenNennen(path))
            return path;
    }
    return measurement->InfoWert(information);
}

int CGtrArPrListe::SpaltenBreite(int information) {
    return information >= 0 && information < kInformationen ? kBreiten[information] : 50;
}

void CGtrArPrListe::SpaltenAnlegen() {
    m_spaltenInfo.clear();
    for (int i = 0; i < kInformationen; ++i) {
        if (m_spalten & (1u << i)) {
            m_spalte[i] = int(m_spaltenInfo.size());
            m_spaltenInfo.push_back(i);
        } else {
            m_spalte[i] = -1;
        }
    }
}

int CGtrArPrListe::InformationDerSpalte(int column) const {
    return column >= 0 && column < int(m_spaltenInfo.size()) ? m_spaltenInfo[size_t(column)] : -1;
}

CString CGtrArPrListe::SpaltenTitel(int column) const {
    int const information = InformationDerSpalte(column);
    if (information < 0 || m_messungen == nullptr)
        return CString();
    CMessungReferenz const probe(m_messungen);
    return probe.InfoTitel(information);
}

void CGtrArPrListe::ListeFuellen(int information, bool toggle) {
    m_aufsteigend = !(information == m_sortInfo && toggle && m_aufsteigend);
    if (information >= 0)
        m_sortInfo = information;
    Aufbauen();
}

void CGtrArPrListe::NeuAufbauen() {
    ListeFuellen(-1, false);
    ZeilenZeigen();
}

void CGtrArPrListe::Aufbauen() {
    m_zeilen.clear();
    m_selektion.clear();
    m_sichtbar = -1;
    if (m_messungen != nullptr) {
        m_messungen->Sortieren(m_sortInfo, m_aufsteigend ? 1 : 0);
        m_zeilen.reserve(m_messungen->Anzahl());
        for (int index = m_messungen->ErsterSichtbarerIndex(); index >= 0;) {
            CMessungReferenz* m = m_messungen->NaechsteSichtbareMessung(index);
            if (m == nullptr)
                break;
            if (m->HatFokus())
                m_sichtbar = int(m_zeilen.size());
            m_zeilen.push_back(m);
        }
    }
    m_anzahlText.Format(PellionLoadString(85).GetString(), int(m_zeilen.size()));
}

int CGtrArPrListe::KopfKlick(int column) {
    int information = InformationDerSpalte(column);
    if (information < 0)
        information = 0;
    int& letzter = LetzterKopfKlick();
    if (information != letzter) {
        ListeFuellen(information, false);
        letzter = information;
    } else {
        ListeFuellen(information, true);
    }
    if (m_module != nullptr)
        m_module->DarstellungAktualisierenNurMarken(8);
    return m_messungen != nullptr && !m_messungen->SortierRichtung() ? 6 : 5;
}

CMessungReferenz* CGtrArPrListe::MessungInZeile(int row) const {
    return row >= 0 && row < int(m_zeilen.size()) ? m_zeilen[size_t(row)] : nullptr;
}

int CGtrArPrListe::ZeileDerMessung(CMessungReferenz const* measurement) const {
    auto const found = std::find(m_zeilen.begin(), m_zeilen.end(), measurement);
    return found == m_zeilen.end() || measurement == nullptr ? -1 : int(found - m_zeilen.begin());
}

CString CGtrArPrListe::ZeilenText(int row, int column) const {
    return InformationsText(MessungInZeile(row), InformationDerSpalte(column));
}

int CGtrArPrListe::ZeilenBild(int row) const {
    CMessungReferenz const* m = MessungInZeile(row);
    if (m == nullptr)
        return 0;
    if (m->HatFokus())
        return 2;
    return m->IstMarkiert() ? 1 : 0;
}

CGtrArPrListe::Farben CGtrArPrListe::ZellenFarben(int row, int column) const {
    Farben farben;
    CMessungReferenz const* m = MessungInZeile(row);
    int const information = InformationDerSpalte(column);
    if (m == nullptr)
        return farben;
    if (information == 6) {
        static constexpr COLORREF kHintergrund[] = {0x6464FF, 0x78FF78, 0, 0xDC64FF};
        int const code = m->BewertungCode();
        if (code == 0 || code == 1 || code == 3) {
            farben = {true, 0, kHintergrund[code]};
        }
    } else if (information == 9 && m_gruppen != nullptr) {
        if (CMessungGruppe const* gruppe = m_gruppen->GruppeZuId(m->GruppenId())) {
            COLORREF const c = m_gruppen->FarbeZuIndex(gruppe->m_farbe);
            unsigned const summe = GetRValue(c) + GetGValue(c) + GetBValue(c);
            farben = {true, summe >= 120 ? COLORREF(0) : COLORREF(0xDCDCDC), c};
        }
    }
    return farben;
}

std::vector<CMessungReferenz*> CGtrArPrListe::SelektierteMessungen() const {
    std::vector<CMessungReferenz*> out;
    for (int row : m_selektion)
        if (CMessungReferenz* m = MessungInZeile(row))
            out.push_back(m);
    return out;
}

// ---- focus and marks -------------------------------------------------------------------------

void CGtrArPrListe::Hervorheben() {
    m_doppelKlick = 0;
    std::vector<CMessungReferenz*> const selected = SelektierteMessungen();
    if (selected.empty() || m_messungen == nullptr)
        return;
    CMessungReferenz* const vorher = Fokus();
    if (vorher != nullptr) {
        vorher->FokusSetzen(false);
        m_messungen->FokusMessungSetzen(nullptr);
    }
    if (selected.front() != vorher) {
        m_messungen->FokusMessungSetzen(selected.front());
        KurzinfoAn(selected.front(), false);
    }
    if (m_module != nullptr)
        m_module->DarstellungAktualisierenNurMarken(0);
}

bool CGtrArPrListe::MessungHervorheben(CMessungReferenz* measurement) {
    if (m_messungen == nullptr || (measurement != nullptr && Fokus() == measurement))
        return false;
    if (CMessungReferenz* vorher = Fokus())
        vorher->FokusSetzen(false);
    m_messungen->FokusMessungSetzen(nullptr);
    if (m_bilderFenster)
        m_bilderFenster();
    if (measurement != nullptr) {
        bool gelistet = false;
        for (unsigned i = 0; i < m_messungen->Anzahl() && !gelistet; ++i)
            gelistet = m_messungen->Messung(i) == measurement && !measurement->IstVerborgen();
        if (!gelistet)
            return false;
        m_messungen->FokusMessungSetzen(measurement);
        if (m_bilderFenster)
            m_bilderFenster();
        KurzinfoAn(measurement, false);
    }
    if (m_module != nullptr)
        m_module->DarstellungAktualisierenNurMarken(0);
    return true;
}

void CGtrArPrListe::MarkenUmschalten() {
    m_doppelKlick = 1;
    for (CMessungReferenz* m : SelektierteMessungen())
        m->Markieren(!m->IstMarkiert());
    MarkenAuffrischen();
}

void CGtrArPrListe::NurSelektierteMarkieren() {
    if (m_messungen == nullptr)
        return;
    std::vector<CMessungReferenz*> const selected = SelektierteMessungen();
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        m_messungen->Messung(i)->Markieren(false);
    for (CMessungReferenz* m : selected)
        m->Markieren(true);
    ListeFuellen(-1, false);
    MarkenAuffrischen();
}

void CGtrArPrListe::SelektierteZuMarken() {
    for (CMessungReferenz* m : SelektierteMessungen())
        m->Markieren(true);
    MarkenAuffrischen();
}

void CGtrArPrListe::AlleMarken(int how) {
    if (m_messungen == nullptr)
        return;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i) {
        CMessungReferenz* m = m_messungen->Messung(i);
        m->Markieren(how == 2 ? !m->IstMarkiert() : how == 1);
    }
    ListeFuellen(-1, false);
    MarkenAuffrischen();
}

void CGtrArPrListe::MarkenAuffrischen() {
    if (m_bilderFenster)
        m_bilderFenster();
    if (m_module != nullptr)
        m_module->DarstellungAktualisierenNurMarken(0);
}

bool CGtrArPrListe::MessungMarkieren(CMessungReferenz* measurement, bool mark) {
    if (measurement != nullptr)
        measurement->Markieren(mark);
    if (m_aktiv && m_bilderFenster)
        m_bilderFenster();
    if (m_module != nullptr)
        m_module->DarstellungAktualisierenNurMarken(0);
    return true;
}

int CGtrArPrListe::MessungenMarkierenNach(CString const& text, int criterion, int mark) {
    if (m_messungen == nullptr)
        return 0;
    int matched = 0;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i) {
        CMessungReferenz* m = m_messungen->Messung(i);
        bool passt = true;
        if (criterion == 0) {
            passt = m->Seriennummer() == text;
        } else if (criterion == 1) {
            CString file;
            if (m_module == nullptr || !m_module->ArchivNamenNennen(m, file))
                continue;
            passt = file == text;
        } else if (criterion == 2) {
            passt = m->TypName() == text;
        }
        if (!passt)
            continue;
        m->Markieren(mark == 1);
        ++matched;
    }
    if (m_aktiv && m_bilderFenster)
        m_bilderFenster();
    return matched;
}

int CGtrArPrListe::MitFilterMarkieren(MarkenFilter const& filter) {
    if (m_messungen == nullptr || m_module == nullptr)
        return 0;
    CGtrChunkInfo spezifikation;
    spezifikation.m_typeName = filter.typ;
    spezifikation.m_serial = filter.seriennummer;
    spezifikation.m_bench = filter.pruefstand;
    spezifikation.m_verdict = filter.bewertung;
    spezifikation.m_time = filter.von;
    CTime const bis(filter.bis);
    int passend = 0;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i) {
        CMessungReferenz* m = m_messungen->Messung(i);
        CGtrChunkInfo eigenschaften;
        eigenschaften = m;
        if (!CGtrExtraktor::FilterPasst(&eigenschaften, &spezifikation, bis, filter.zeitFilter))
            continue;
        bool passt = true;
        for (int k = 0; k < 3 && passt; ++k)
            if (!filter.infoTitel[k].IsEmpty())
                passt = m_module->DatenMessungHatEigenschaft(m, filter.infoTitel[k], filter.infoWert[k]);
        if (passt && !filter.pruefzustand.IsEmpty())
            passt = m_module->DatenMessungHatDatenInMode(m, filter.pruefzustand, filter.datenArt);
        if (!passt)
            continue;
        m->Markieren(!m->IstMarkiert());
        ++passend;
    }
    MarkenAuffrischen();
    return passend;
}

void CGtrArPrListe::FokusBewegen(int step) {
    if (m_messungen != nullptr) {
        CMessungReferenz* const alt = Fokus();
        int const row = ZeileDerMessung(alt);
        CMessungReferenz* neu = row >= 0 ? MessungInZeile(row + step) : nullptr;
        if (neu != nullptr) {
            alt->FokusSetzen(false);
            m_messungen->FokusMessungSetzen(neu);
            m_selektion = {row + step};
        }
    }
    if (m_module != nullptr)
        m_module->DarstellungAktualisierenNurMarken(0);
}

void CGtrArPrListe::DoppelKlick(int row) {
    if (MessungInZeile(row) == nullptr)
        return;
    m_selektion = {row};
    switch (m_doppelKlick) {
    case 0: Hervorheben(); break;
    case 1: MarkenUmschalten(); break;
    default: Kurzinformation(); break;
    }
}

void CGtrArPrListe::Kurzinformation() {
    m_doppelKlick = 2;
    std::vector<CMessungReferenz*> const selected = SelektierteMessungen();
    if (!selected.empty())
        KurzinfoAn(selected.front(), true);
}

void CGtrArPrListe::KurzinfoAn(CMessungReferenz* measurement, bool zeigen) {
    if (zeigen && m_module != nullptr)
        m_module->KurzinfoZeigen(measurement);
    if (m_kurzinfoFenster)
        m_kurzinfoFenster(measurement, zeigen);
}

// ---- hiding, removing, groups ----------------------------------------------------------------

void CGtrArPrListe::SelektierteAusblenden() {
    for (CMessungReferenz* m : SelektierteMessungen())
        m->Verbergen(true);
    ListeFuellen(-1, false);
    if (m_module != nullptr)
        m_module->DarstellungAktualisieren(128);
}

void CGtrArPrListe::MarkierteAusblenden() {
    if (m_messungen == nullptr)
        return;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->IstMarkiert())
            m_messungen->Messung(i)->Verbergen(true);
    ListeFuellen(-1, false);
    if (m_module != nullptr)
        m_module->DarstellungAktualisieren(128);
}

void CGtrArPrListe::AusblendenAufheben() {
    if (m_messungen == nullptr)
        return;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        m_messungen->Messung(i)->Verbergen(false);
    ListeFuellen(-1, false);
    if (m_module != nullptr)
        m_module->DarstellungAktualisieren(128);
}

void CGtrArPrListe::AusListeLoeschen() {
    if (m_module == nullptr)
        return;
    for (CMessungReferenz* m : SelektierteMessungen()) {
        int const archiv = m->ArchivId();
        m_module->MessungEntfernen(m);
        if (archiv >= 0)
            m_module->ArchivListeBereinigen(archiv);
    }
    ListeFuellen(-1, false);
}

void CGtrArPrListe::GruppeLoesen() {
    for (CMessungReferenz* m : SelektierteMessungen())
        m->GruppeSetzen(-1);
    ListeFuellen(-1, false);
    MarkenAuffrischen();
}

void CGtrArPrListe::NeueGruppe() {
    if (m_gruppen == nullptr)
        return;
    std::vector<CMessungReferenz*> const selected = SelektierteMessungen();
    CMessungGruppe* gruppe = m_gruppen->NeueGruppe();
    if (gruppe == nullptr)
        return;
    for (CMessungReferenz* m : selected)
        m->GruppeSetzen(gruppe->Id());
    ListeFuellen(9, false);
    MarkenAuffrischen();
}

void CGtrArPrListe::ZuGruppe(int n) {
    if (m_messungen == nullptr || n < 1 || unsigned(n) > m_messungen->GruppenAnzahl())
        return;
    int const id = m_messungen->GruppeNr(unsigned(n - 1))->m_id;
    for (CMessungReferenz* m : SelektierteMessungen())
        m->GruppeSetzen(id);
    ListeFuellen(9, false);
    MarkenAuffrischen();
}

void CGtrArPrListe::MarkierteGruppieren() {
    if (m_gruppen == nullptr || m_messungen == nullptr)
        return;
    CMessungGruppe* gruppe = m_gruppen->GruppeMarkierteMessungen();
    if (gruppe == nullptr)
        return;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
        if (m_messungen->Messung(i)->IstMarkiert())
            m_messungen->Messung(i)->GruppeSetzen(gruppe->Id());
    ListeFuellen(9, false);
    if (m_module != nullptr)
        m_module->ZeigeGruppenSeite(gruppe);
    m_gruppen->GruppeSelektieren(gruppe);
}

void CGtrArPrListe::AutomatischGruppieren() {
    if (m_messungen == nullptr || m_messungen->IsEmpty() || m_messungen->GruppenAnzahl() == 0)
        return;
    unsigned const gruppen = m_messungen->GruppenAnzahl();
    unsigned gruppe = 0;
    CString vorher;
    for (unsigned i = 0; i < m_messungen->Anzahl(); ++i) {
        CMessungReferenz* m = m_messungen->Messung(i);
        CString const text = InformationsText(m, m_sortInfo);
        if (i > 0 && text != vorher)
            gruppe = (gruppe + 1) % gruppen;
        m->GruppeSetzen(m_messungen->GruppeNr(gruppe)->m_id);
        vorher = text;
    }
    ListeFuellen(-1, false);
    MarkenAuffrischen();
}

void CGtrArPrListe::Woher() {
    std::vector<CMessungReferenz*> const selected = SelektierteMessungen();
    if (selected.empty() || m_module == nullptr)
        return;
    CMessungReferenz* m = selected.front();
    KurzinfoAn(m, true);
    if (m->ArchivId() >= 0) {
        m_module->ArchivInfo(m->ArchivId());
        return;
    }
    if (m->PkIdent() < 1) {
        AfxMessageBox(PellionLoadString(pellion_text::KeineInformation), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString file;
    m_module->ArchivNamenNennen(m, file);
    CString text;
    text.Format(L"%s.\n%s:\n%s", PellionLoadString(56).GetString(), PellionLoadString(113).GetString(),
                file.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CGtrArPrListe::DatenUebertragen() {
    if (m_messungen == nullptr || m_module == nullptr)
        return;
    CMessungReferenz* quelle = nullptr;
    for (unsigned i = 0; i < m_messungen->Anzahl() && quelle == nullptr; ++i)
        if (m_messungen->Messung(i)->IstMarkiert())
            quelle = m_messungen->Messung(i);
    if (quelle == nullptr) {
        AfxMessageBox(PellionLoadString(pellion_text::QuelleMarkieren), MB_OK);
        return;
    }
    CMessungReferenz* ziel = Fokus();
    if (ziel == nullptr) {
        AfxMessageBox(PellionLoadString(pellion_text::ZielHervorheben), MB_OK);
        return;
    }
    if (ziel == quelle) {
        AfxMessageBox(PellionLoadString(pellion_text::QuelleGleichZiel), MB_OK);
        return;
    }
    m_module->SpezialDatenTransfer(ziel, quelle);
    ListeFuellen(-1, false);
    AfxMessageBox(PellionLoadString(130), MB_OK | MB_ICONINFORMATION);
}

void CGtrArPrListe::BasisEigenschaftenAendern() {
    if (m_module == nullptr || m_messungen == nullptr)
        return;
    std::vector<CMessungReferenz*> archiv;
    int datenbank = 0;
    CGtrChunkInfo gemeinsam;
    for (CMessungReferenz* m : SelektierteMessungen()) {
        if (m->PkIdent() >= 0) {
            ++datenbank;
            continue;
        }
        CGtrChunkInfo eintrag;
        eintrag = m;
        if (archiv.empty())
            gemeinsam = eintrag;
        else
            gemeinsam &= eintrag;
        archiv.push_back(m);
    }
    if (archiv.empty() && datenbank == 0)
        return;
    if (datenbank > 0)
        AfxMessageBox(PellionLoadString(pellion_text::EigenschaftenAusDatenbank), MB_OK | MB_ICONWARNING);
    if (archiv.empty())
        return;
    CGtrExtraktor& reader = *m_module->Extraktor();
    if (reader.DoChunkInfoDialog(&gemeinsam) != IDOK || !reader.ChunkInfoDialogHasChanges())
        return;
    bool const vorher = reader.ExceptionsWerfen(false);
    for (CMessungReferenz* m : archiv) {
        CGtrChunkInfo eintrag;
        eintrag = m;
        reader.ChunkInfoDialogApplyChanges(&eintrag);
        CString file;
        bool geschrieben = false;
        if (m_module->ArchivNamenNennen(m, file)) {
            try {
                geschrieben = reader.ArchivSetzen(file) && reader.ChunkEigenschaftenManipulieren(&eintrag);
            } catch (CStorageException const& failure) {
                PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", failure.m_message.GetString(),
                              failure.m_origin.GetString());
            }
            reader.ArchivSchliessen();
        }
        if (!geschrieben) {
            // The reader refuses properties that would not keep the test's length in the file.
            AfxMessageBox(PellionFormatString2(pellion_text::EigenschaftenNichtGeschrieben,
                                               m->Seriennummer().GetString(), file.GetString()),
                          MB_OK | MB_ICONERROR);
            continue;
        }
        m->EigenschaftenSetzen(eintrag.m_time, eintrag.m_serial, eintrag.m_typeName, eintrag.m_baseType,
                               eintrag.m_bench, eintrag.m_line);
        m->ErgebnisSetzen(eintrag.m_verdict, eintrag.m_kind, int(eintrag.m_testProperties));
    }
    reader.ExceptionsWerfen(vorher);
    m_messungen->SortierungInvalidieren();
    m_messungen->Sortieren(-1, 1);
    ListeFuellen(-1, false);
    MarkenAuffrischen();
}

void CGtrArPrListe::ZusatzInfosBearbeiten() {
    std::vector<CMessungReferenz*> const selected = SelektierteMessungen();
    if (!selected.empty() && m_module != nullptr && m_module->ZusatzInfosEditieren(selected.front()))
        AfxMessageBox(PellionLoadString(130), MB_OK | MB_ICONINFORMATION);
}

// ---- export and deletion ---------------------------------------------------------------------

void CGtrArPrListe::MarkierteExportieren() {
    std::vector<CMessungReferenz*> marked;
    if (m_messungen != nullptr)
        for (unsigned i = 0; i < m_messungen->Anzahl(); ++i)
            if (m_messungen->Messung(i)->IstMarkiert())
                marked.push_back(m_messungen->Messung(i));
    if (marked.empty()) {
        AfxMessageBox(PellionLoadString(258), MB_OK | MB_ICONERROR);
        return;
    }
    ArchivExportieren(marked);
}

void CGtrArPrListe::SelektierteExportieren() {
    std::vector<CMessungReferenz*> const selected = SelektierteMessungen();
    if (selected.empty()) {
        AfxMessageBox(PellionLoadString(37), MB_OK | MB_ICONERROR);
        return;
    }
    ArchivExportieren(selected);
}

void CGtrArPrListe::ArchivExportieren(std::vector<CMessungReferenz*> const& measurements) {
    CString file;
    if (m_module == nullptr || !m_module->ArchivSpeichernDateinamenFragen(44, file, L"export.mzq"))
        return;
    ArchivExportierenNach(measurements, file);
}

bool CGtrArPrListe::IstGeladenesArchiv(CString const& file) const {
    CGtrArPrArchive const* archive = m_module != nullptr ? m_module->ArchivSeite() : nullptr;
    if (archive == nullptr)
        return false;
    for (int i = 0; i < archive->AnzahlArchive(); ++i) {
        CString const name = m_module->ArchivNameZu(archive->Archiv(i).archivId);
        if (!name.IsEmpty() && GleicheDatei(name, file))
            return true;
    }
    return false;
}

int CGtrArPrListe::ArchivExportierenNach(std::vector<CMessungReferenz*> const& measurements, CString const& file) {
    if (m_module == nullptr)
        return -1;
    // The new file replaces its target only when complete: a loaded archive would be lost.
    if (IstGeladenesArchiv(file)) {
        AfxMessageBox(PellionFormatString(pellion_text::ExportZielGeladen, file.GetString()), MB_OK | MB_ICONERROR);
        return -1;
    }
    platform::AtomicFileWriter writer(file.GetString());
    if (!writer.Begin()) {
        AfxMessageBox(FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::CreateError, file, true),
                      MB_OK | MB_ICONERROR);
        return -1;
    }
    std::unique_ptr<ravelin::Fortschritt> progress;
    if (measurements.size() > 5)
        if (ravelin::FortschrittFenster* windows = ravelin::GetFortschrittFenster()) {
            progress = windows->Neu(false);
            progress->BereichIst(int(measurements.size()));
            progress->Beschriftung(PellionLoadString(12));
            progress->AufDenSchirm();
        }
    int schnell = 1;
    if (CResourceSea* sea = m_module->ApplicationSea())
        sea->Lookup(3, L"FastArchiveExport", L"%d", &schnell);
    CGtrExtraktor& reader = *m_module->Extraktor();
    bool const vorher = reader.ExceptionsWerfen(false);
    int size = 5000;
    unsigned char* buffer = new unsigned char[size_t(size)];
    CString offen;
    bool istOffen = false;
    int geschrieben = 0;
    bool fehler = false;
    // The fast form reads every source archive through a reader of its own kept open; the
    // other form extracts through the module's reader, opening the archive at each change.
    QuellArchive quellen;
    // Each archive's name is asked once (database measurements, without an archive id, each time).
    std::map<int, std::optional<CString>> namen;
    for (CMessungReferenz* m : measurements) {
        if (m == nullptr)
            continue;
        auto nennen = [&](std::optional<CString>& ziel) {
            CString gefunden;
            if (m_module->ArchivNamenNennen(m, gefunden))
                ziel = gefunden;
        };
        std::optional<CString> ohneId;
        std::optional<CString>* name = &ohneId;
        if (m->ArchivId() >= 0) {
            auto const [eintrag, neu] = namen.try_emplace(m->ArchivId());
            name = &eintrag->second;
            if (neu)
                nennen(*name);
        } else {
            nennen(ohneId);
        }
        if (!name->has_value())
            continue;
        CString const& archiv = **name;
        if (schnell != 0) {
            CGtrExtraktor* quelle = quellen.Leser(archiv);
            if (quelle == nullptr)
                continue;
            int length = 0;
            try {
                length = quelle->InSpeicherKopieren(m->StartImFile(), buffer, size);
            } catch (int failure) {
                if (failure == 1)
                    AfxMessageBox(PellionLoadString(pellion_text::ExtraktionsDateiNichtOffen), MB_OK);
                else
                    AfxMessageBox(archiv + PellionLoadString(pellion_text::Lesefehler), MB_OK);
                continue;
            }
            if (length <= 0)
                continue;
            if (!writer.Write(buffer, size_t(length))) {
                fehler = true;
                break;
            }
        } else {
            if (!istOffen || archiv != offen) {
                reader.ArchivSchliessen();
                offen = archiv;
                istOffen = reader.ArchivOeffnen(archiv, nullptr);
            }
            if (!istOffen)
                continue;
            CGtrChunkInfo eintrag;
            eintrag = m;
            CStoreModule* chunk = reader.MainChunk();
            bool extrahiert = false;
            try {
                chunk->ResetContent();
                reader.KurvendatenSollenGelesenWerden(true, true);
                if (reader.InfoChunk() != nullptr)
                    reader.InfoChunk()->AllesAuslesen(1);
                extrahiert = reader.ChunkExtrahieren(&eintrag);
            } catch (CStorageException const& failure) {
                PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", failure.m_message.GetString(),
                              failure.m_origin.GetString());
            }
            if (!extrahiert)
                continue;
            CMemFile memory;
            chunk->WriteChunk(memory, 1);
            chunk->EndChunk(memory);
            std::vector<unsigned char> bytes(size_t(memory.GetLength()));
            memory.SeekToBegin();
            bool const ok = memory.Read(bytes.data(), UINT(bytes.size())) == bytes.size() &&
                            writer.Write(bytes.data(), bytes.size());
            if (!ok) {
                fehler = true;
                break;
            }
        }
        ++geschrieben;
        if (progress)
            progress->Inkrement(1);
    }
    reader.ArchivSchliessen();
    reader.ExceptionsWerfen(vorher);
    delete[] buffer;
    if (progress)
        progress->Verschwinden();
    if (fehler || !writer.Commit()) {
        DWORD const error = GetLastError();
        writer.Discard();
        SetLastError(error);
        AfxMessageBox(FileIO::FormatFileErrorMessage(FileIO::CFileErrorText::WriteError, file, true),
                      MB_OK | MB_ICONERROR);
        return -1;
    }
    return geschrieben;
}

void CGtrArPrListe::LoeschenAusArchiven() {
    if (m_module == nullptr)
        return;
    std::vector<CMessungReferenz*> archiv;
    int datenbank = 0;
    for (CMessungReferenz* m : SelektierteMessungen()) {
        if (m->PkIdent() < 0)
            archiv.push_back(m);
        else
            ++datenbank;
    }
    if (datenbank > 0)
        AfxMessageBox(PellionLoadString(pellion_text::LoeschenAusAbfrage), MB_OK | MB_ICONWARNING);
    if (archiv.empty()) {
        AfxMessageBox(PellionLoadString(37), MB_OK | MB_ICONERROR);
        return;
    }
    if (AfxMessageBox(PellionLoadString(48), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CGtrExtraktor& reader = *m_module->Extraktor();
    bool const vorher = reader.ExceptionsWerfen(false);
    for (CMessungReferenz* m : archiv) {
        CString file;
        if (!m_module->ArchivNamenNennen(m, file))
            continue;
        bool geloescht = false;
        try {
            if (reader.ArchivOeffnenLS(file, false)) {
                CGtrChunkInfo eintrag;
                eintrag = m;
                geloescht = reader.ChunkLoeschen(&eintrag, 0);
            }
        } catch (CStorageException const& failure) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s [%s]\n", failure.m_message.GetString(),
                          failure.m_origin.GetString());
        }
        reader.ArchivSchliessen();
        if (!geloescht)
            continue;
        int const id = m->ArchivId();
        m_module->MessungEntfernen(m);
        if (id >= 0)
            m_module->ArchivListeBereinigen(id);
    }
    reader.ArchivSchliessen();
    reader.ExceptionsWerfen(vorher);
    ListeFuellen(-1, false);
    m_module->DarstellungAktualisieren(128);
}

// ---- settings --------------------------------------------------------------------------------

bool CGtrArPrListe::ZusatzTitelSetzen(int i, CString const& title) {
    if (i < 1 || i > 2)
        return false;
    if (title.Find(L' ') >= 0 || title.Find(L'\t') >= 0 || title.GetLength() >= kTitelPuffer) {
        CString laenge;
        laenge.Format(L"%d", kTitelPuffer - 1);
        AfxMessageBox(PellionFormatString2(pellion_text::TitelAbgelehnt, title.Left(kTitelPuffer).GetString(),
                                           laenge.GetString()),
                      MB_OK | MB_ICONERROR);
        return false;
    }
    if (title != m_zusatzTitel[i - 1]) {
        m_zusatzTitel[i - 1] = title;
        if (m_module != nullptr)
            m_module->DatenMessungenZusatzInfosSetzen(title, i);
    }
    return true;
}

void CGtrArPrListe::LookupParams(int mode, CString const& prefix, CResourceSea* sea) {
    if (sea == nullptr)
        return;
    int spalten = int(m_spalten);
    CString titel[2];
    for (int i = 0; i < 2; ++i)
        titel[i] = m_zusatzTitel[i].IsEmpty() ? CString(L"-") : m_zusatzTitel[i].Left(kTitelPuffer - 1);
    if (sea->Lookup(mode, prefix + L"-Liste-WelcheSpalten", L"%d %s %s", &spalten, &titel[0], &titel[1]) <= 0 ||
        mode == 2 || mode == 7)
        return;
    m_spalten = unsigned(spalten);
    for (int i = 0; i < 2; ++i) {
        CString t = titel[i].Left(kTitelPuffer - 1);
        m_zusatzTitel[i] = t == L"-" ? CString() : t;
    }
}

// ---- menu and keys ---------------------------------------------------------------------------

std::vector<CGtrArPrListe::MenueEintrag> CGtrArPrListe::KontextMenue(bool extended) const {
    CString const markieren = PellionLoadString(pellion_text::MenueMarkierenAllgemeines);
    CString const gruppieren = PellionLoadString(pellion_text::MenueGruppieren);
    CString const archiv = PellionLoadString(pellion_text::MenueArchivArbeiten);
    std::vector<MenueEintrag> menu{
        {L"", 32788, PellionLoadString(pellion_text::MenueNurDieseMarkieren)},
        {L"", 32775, PellionLoadString(pellion_text::MenueZuMarkiertenHinzu)},
        {L"", 32780, PellionLoadString(pellion_text::MenueMarkierungenAufheben)},
        {markieren, 32779, PellionLoadString(pellion_text::MenueAlleMarkieren)},
        {markieren, 32793, PellionLoadString(pellion_text::MenueMitFilterMarkieren)},
        {markieren, 32778, PellionLoadString(pellion_text::MenueMarkierungUmkehren)},
        {markieren, 32810, PellionLoadString(pellion_text::MenueMarkierteGruppieren)},
        {markieren, 32782, PellionLoadString(pellion_text::MenueMarkierteAusblenden)},
        {markieren, 32829, PellionLoadString(pellion_text::MenueMarkierteExportieren)},
        {gruppieren, 32802, PellionLoadString(pellion_text::MenueLoesen)},
        {gruppieren, 32803, PellionLoadString(pellion_text::MenueNeuGruppe)},
    };
    unsigned gruppen = 0;
    if (m_messungen != nullptr)
        for (; gruppen < m_messungen->GruppenAnzahl() && gruppen < 12; ++gruppen)
            menu.push_back({gruppieren, 30101 + gruppen, m_messungen->GruppeNr(gruppen)->m_name});
    if (gruppen >= 2) {
        menu.push_back({gruppieren, 0, L""});
        menu.push_back({gruppieren, 30113, PellionLoadString(313)});
    }
    menu.push_back({L"", 32776, PellionLoadString(pellion_text::MenueSelektierteAusblenden)});
    menu.push_back({L"", 32781, PellionLoadString(pellion_text::MenueAusblendenAufheben)});
    menu.push_back({L"", 32785, PellionLoadString(pellion_text::MenueAusListeLoeschen)});
    menu.push_back({archiv, 32787, PellionLoadString(pellion_text::MenueArchivExport)});
    menu.push_back({archiv, 32789, PellionLoadString(pellion_text::MenueLoeschenAusArchiven)});
    menu.push_back({archiv, 32795, PellionLoadString(pellion_text::MenueWeitereInfosBearbeiten)});
    if (extended) {
        menu.push_back({archiv, 32791, PellionLoadString(pellion_text::MenueDatenUebertragen)});
        menu.push_back({archiv, 23100, PellionLoadString(pellion_text::MenueBasisEigenschaften)});
    }
    menu.push_back({L"", 32777, PellionLoadString(pellion_text::MenueWoher)});
    menu.push_back({L"", 23101, PellionLoadString(pellion_text::MenueListenExport)});
    menu.push_back({L"", 32830, PellionLoadString(pellion_text::MenueKurzinformation)});
    return menu;
}

bool CGtrArPrListe::MenueBefehl(UINT id) {
    if (id >= 30101 && id <= 30112) {
        ZuGruppe(int(id - 30100));
        return true;
    }
    switch (id) {
    case 32788: NurSelektierteMarkieren(); break;
    case 32775: SelektierteZuMarken(); break;
    case 32780: AlleMarken(0); break;
    case 32779: AlleMarken(1); break;
    case 32778: AlleMarken(2); break;
    case 32810: MarkierteGruppieren(); break;
    case 32782: MarkierteAusblenden(); break;
    case 32829: MarkierteExportieren(); break;
    case 32802: GruppeLoesen(); break;
    case 32803: NeueGruppe(); break;
    case 30113: AutomatischGruppieren(); break;
    case 32776: SelektierteAusblenden(); break;
    case 32781: AusblendenAufheben(); break;
    case 32785: AusListeLoeschen(); break;
    case 32787: SelektierteExportieren(); break;
    case 32789: LoeschenAusArchiven(); break;
    case 32795: ZusatzInfosBearbeiten(); break;
    case 32791: DatenUebertragen(); break;
    case 23100: BasisEigenschaftenAendern(); break;
    case 32777: Woher(); break;
    case 23101:
        if (m_module != nullptr)
            m_module->ListenExport();
        break;
    case 32830: Kurzinformation(); break;
    default: return false;
    }
    return true;
}

bool CGtrArPrListe::Taste(UINT key) {
    // Virtual-key codes of the keys the list knows.
    constexpr UINT kLeer = 0x20, kLinks = 0x25, kRechts = 0x27, kEntf = 0x2E;
    switch (key) {
    case kLeer: Hervorheben(); return true;
    case kEntf: AusListeLoeschen(); return true;
    case 'A':
    case 'H': SelektierteAusblenden(); return true;
    case 'M': SelektierteZuMarken(); return true;
    case 'X': AlleMarken(0); return true;
    case kLinks: FokusBewegen(-1); return false;
    case kRechts: FokusBewegen(+1); return false;
    default: return false;
    }
}
