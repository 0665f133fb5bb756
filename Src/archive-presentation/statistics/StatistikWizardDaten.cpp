#include "archive-presentation/statistics/StatistikWizardDaten.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DatenBox.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/MainDataQueries.h"
#include "production-database/ProtocolTable.h"
#include "production-database/TemporaryTable.h"

#include "graphic-modules/GAutoscaler.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned TextUeberschneidung = 248;
constexpr unsigned TextKeineDaten = 254;
constexpr unsigned TextKlassenBreite = 2620;
const wchar_t ListeParametersaetze[] = L"StatistikWizard-Parametersätze";

bool FilterAktiv(const CString& filter, const CIdNamePair& paar) { return filter != L"*" && paar.ID() > 0; }

CSignal::Range BereichVon(const CSigPairs& paare) { return paare.YRange(); }

struct BoxArt {
    unsigned name;
    uint32_t quellen;
    const wchar_t* schluessel;
};
// Name (string id), the kinds of graphic modules fed, the settings key of the assignments.
const BoxArt kBoxen[CStatistikWizardDaten::BoxAnzahl] = {
    {211, CDatenBox::QuelleKurven, L"StatistikWizardZeitreiheGM"},
    {212, CDatenBox::QuelleKurven, L"StatistikWizardVerteilungGM"},
    {212, CDatenBox::QuelleKurven, L"StatistikWizardSummenvertGM"},
    {213, CDatenBox::QuelleTextBox, L"StatistikWizardTabelleGM"},
    {214, CDatenBox::QuelleTextBox, L"StatistikWizardLegendeGM"},
};

}  // namespace

CStatistikWizardDaten::CStatistikWizardDaten() {
    for (int i = 0; i < BoxAnzahl; ++i) {
        m_boxen[i] = std::make_unique<CDatenBox>();
        m_boxen[i]->Initialisieren(nullptr, CDatenBox::TypInfo, 0);
        m_boxen[i]->name = PellionLoadString(kBoxen[i].name);
        m_boxen[i]->datenquellenArten = kBoxen[i].quellen;
    }
}

CStatistikWizardDaten::~CStatistikWizardDaten() {
    // Detached from every graphic module before they go.
    for (auto& box : m_boxen)
        box->GraphZuordnungenLoesen();
}

void CStatistikWizardDaten::Neustarten(CModule* layoutWurzel) {
    GraphikenLoesen();
    zeitachse.CSigPairs::Neustart();
    LayoutWurzelSetzen(layoutWurzel);
    EinstellungenLookup(lookup::readonly);
}

void CStatistikWizardDaten::Beenden() {
    EinstellungenLookup(lookup::write);
    TabellenLoeschen();
}

void CStatistikWizardDaten::GraphikenLoesen() {
    for (auto& box : m_boxen)
        box->GraphDatenEntfernen(false);
}

void CStatistikWizardDaten::LayoutWurzelSetzen(CModule* wurzel) {
    for (auto& box : m_boxen)
        box->layoutWurzel = wurzel;
}

bool CStatistikWizardDaten::ZeitreiheAnzeigen() const {
    return optionen.zeitreihe != 0 && !m_boxen[BoxZeitreihe]->graphZuordnungen.IsEmpty();
}

bool CStatistikWizardDaten::VerteilungAnzeigen() const {
    return optionen.verteilung != 0 && !m_boxen[BoxVerteilung]->graphZuordnungen.IsEmpty();
}

bool CStatistikWizardDaten::SummenverteilungAnzeigen() const {
    return optionen.verteilung != 0 && !m_boxen[BoxSummenverteilung]->graphZuordnungen.IsEmpty();
}

bool CStatistikWizardDaten::TabelleAnzeigen() const {
    return optionen.tabelle != 0 && !m_boxen[BoxTabelle]->graphZuordnungen.IsEmpty();
}

bool CStatistikWizardDaten::HatZuordnungen() const {
    return ZeitreiheAnzeigen() || VerteilungAnzeigen() || SummenverteilungAnzeigen() || TabelleAnzeigen();
}

std::vector<std::pair<CString, CGraphMod*>> CStatistikWizardDaten::Zuordnungen(const CDatenBox& box) {
    std::vector<std::pair<CString, CGraphMod*>> liste;
    for (POSITION p = box.graphZuordnungen.GetStartPosition(); p != nullptr;) {
        CString schluessel;
        void* modul = nullptr;
        box.graphZuordnungen.GetNextAssoc(p, schluessel, modul);
        liste.emplace_back(schluessel, static_cast<CGraphMod*>(modul));
    }
    return liste;
}

void CStatistikWizardDaten::ZuordnungEntfernen(CDatenBox& box, const CString& schluessel, CGraphMod* modul) {
    if (modul != nullptr) {
        box.GraphZuordnungLoesen(modul);
    } else {
        box.graphZuordnungen.RemoveKey(schluessel);
        box.QuellenIdEntfernen(schluessel);
    }
}

bool CStatistikWizardDaten::LegendeAnzeigen() const {
    return optionen.legende != 0 && !m_boxen[BoxLegende]->graphZuordnungen.IsEmpty();
}

int CStatistikWizardDaten::DatenbankAnbinden(const CDatabaseConnectionData& verbindung,
                                             const std::function<int(CTemporaryTable&)>& fuellen) {
    TabellenLoeschen();
    m_verbindung = verbindung;
    m_hauptDaten = std::make_unique<CMainDataTable>(m_verbindung);
    m_protokoll = std::make_unique<CProtocolTable>(m_verbindung);
    m_temporaer = std::make_unique<CTemporaryTable>(m_verbindung, L"StatistikWizard");
    return fuellen ? fuellen(*m_temporaer) : 0;
}

void CStatistikWizardDaten::TabellenLoeschen() {
    m_temporaer.reset();
    m_protokoll.reset();
    m_hauptDaten.reset();
}

// ---- Settings ----

bool CStatistikWizardDaten::ParametersatzLookup(int modus, const wchar_t* suffix) {
    if (m_see == nullptr)
        return false;
    const CString s = suffix ? suffix : L"";
    Optionen& o = optionen;
    auto key = [&s](const wchar_t* format) {
        CString name;
        name.Format(format, s.GetString());
        return name;
    };
    m_see->Lookup(modus, key(L"StatistikWizard-GrafikOptionen%s"), L"%d %d %d %d", &o.zeitreihe, &o.verteilung,
                  &o.tabelle, &o.legende);
    m_see->Lookup(modus, key(L"StatistikWizard-Tabellenspalten%s"), L"%d %d %d", &o.spalten, &o.ueberschrift,
                  &o.legendenSpalte);
    m_see->Lookup(modus, key(L"StatistikWizard-Zeitreihe%s"), L"%d", &o.zeitachse);
    m_see->Lookup(modus, key(L"StatistikWizard-Verteilung%s"), L"%d %d %d %d", &o.klassen, &o.summenhaeufigkeit,
                  &o.grenzenVerteilung, &o.ausserhalbWeglassen);
    m_see->Lookup(modus, key(L"StatistikWizard-DatenOptionen%s"), L"%d", &o.abhaengigkeiten);
    const CString listenName = key(L"StatistikWizard-Daten%s");
    if (modus == lookup::readonly && !m_see->IsListEntry(listenName))
        return false;
    if (modus == lookup::remove) {
        m_see->Delete(listenName);
        return true;
    }
    CResourceList liste(m_see, listenName);
    if (modus == lookup::write) {
        liste.RemoveAll();
        for (const CStatistikKennwert& c : kennwerte)
            c.KennwertSchreiben(liste);
        return true;
    }
    kennwerte.clear();
    for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext()) {
        CStatistikKennwert gelesen;
        // The list holds copies: the unit comes again from the next query.
        if (gelesen.KennwertLesen(liste))
            kennwerte.push_back(CStatistikKennwert(gelesen));
    }
    return true;
}

void CStatistikWizardDaten::EinstellungenLookup(int modus) {
    ParametersatzLookup(modus, L"");
    if (m_see == nullptr)
        return;
    for (int i = 0; i < BoxAnzahl; ++i)
        m_boxen[i]->GraphZuordnungenSeaLookup(m_see, modus, kBoxen[i].schluessel);
    CResourceList liste(m_see, ListeParametersaetze);
    if (modus == lookup::write) {
        liste.RemoveAll();
        for (const CString& name : parametersaetze)
            if (CResourceEntry* zeile = liste.AddLineTail())
                zeile->SetString(name, 0);
        return;
    }
    parametersaetze.clear();
    for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext())
        if (CResourceEntry* zeile = liste.GetCurrentLine())
            parametersaetze.push_back(zeile->GetString(0));
}

// ---- The run ----

unsigned CStatistikWizardDaten::KennwertAbfragen(CStatistikKennwert& c) {
    KennwertLesen(c);
    return SerienBilden(c);
}

unsigned CStatistikWizardDaten::KennwertLesen(CStatistikKennwert& c) {
    c.KurvenAnlegen();
    c.keineZahl = 0;
    c.messwerte.clear();
    try {
        if (!m_hauptDaten || !m_protokoll || !m_temporaer)
            throw CDatabaseAccessorException(L"The statistics wizard has no database connection.", L"08003");
        const CIdNamePair typ = m_hauptDaten->GetType(c.typFilter);
        const CIdNamePair stand = m_hauptDaten->GetBench(c.pruefstandFilter);
        const CQuinterMFC& k = c.schluessel;
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"StatisticsWizard: querying for Mode %s Instrument %s Location %s Channel %s Parameter %s "
                      L"Sensor %s, Type %s Bench %s...\n",
                      k.Mode().GetString(), k.Instrument().GetString(), k.Location().GetString(),
                      k.Channel().GetString(), k.Parameter().GetString(), k.Sensor().GetString(),
                      c.typFilter.GetString(), c.pruefstandFilter.GetString());
        auto leser = m_protokoll->GetProtocolReader(k, *m_temporaer);
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%d entries found.\n", int(leser->Rows()));
        c.messwerte.reserve(size_t(std::max(leser->Rows(), 0L)));
        for (; !leser->Empty(); leser->MoveNext()) {
            if (FilterAktiv(c.typFilter, typ) && leser->Type() != typ.ID())
                continue;
            if (FilterAktiv(c.pruefstandFilter, stand) && leser->Bench() != stand.ID())
                continue;
            // A value that is no number would make every statistic and class meaningless.
            if (std::isnan(leser->Value())) {
                ++c.keineZahl;
                continue;
            }
            c.messwerte.push_back({LONGLONG(leser->Time().GetTime()), leser->Value(), leser->UpperLimit()});
            if (c.einheit.IsEmpty())
                c.einheit = leser->Unit();
        }
    } catch (const CDatabaseAccessorException& fehler) {
        AfxMessageBox(fehler.ErrorMessage(), MB_OK);
    }
    if (c.keineZahl > 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%u values are no number and were left out.\n",
                      c.keineZahl);
    std::stable_sort(
        c.messwerte.begin(), c.messwerte.end(),
        [](const CStatistikKennwert::Messwert& a, const CStatistikKennwert::Messwert& b) { return a.zeit < b.zeit; });
    return unsigned(c.messwerte.size());
}

unsigned CStatistikWizardDaten::SerienBilden(CStatistikKennwert& c) {
    c.KurvenAnlegen();
    CSigPairsTm& werte = *c.werteZeit;
    CSigPairsTm& grenzen = *c.grenzenZeit;
    // Emptied with room for the rows; the time frame stays.
    werte.NeueGroesse(unsigned(c.messwerte.size()));
    grenzen.NeueGroesse(unsigned(c.messwerte.size()));
    for (const CStatistikKennwert::Messwert& m : c.messwerte) {
        werte.NeuesPaar(m.zeit, m.wert);
        grenzen.NeuesPaar(m.zeit, m.grenze);
    }
    werte.SetColor(c.WerteFarbe());
    grenzen.SetColor(c.GrenzenFarbe());
    werte.SetXUnit(CString(L"t"));
    grenzen.SetXUnit(CString(L"t"));
    werte.SetYUnit(c.einheit);
    grenzen.SetYUnit(c.einheit);
    const unsigned n = werte.NPaare();
    float lo = 0, hi = 0;
    werte.YBereich(lo, hi, 1);
    c.minimum = n > 0 ? lo : 0.0f;
    c.maximum = n > 0 ? hi : 0.0f;
    float sd = 0;
    c.mittelwert = werte.Mittelwert(&sd);
    c.standardAbw = n > 1 ? sd : 0.0f;
    auto nachIndex = [&c, n](const CSigPairsTm& quelle, CSigCurve& ziel, int farbe) {
        ziel.Resize(n);
        if (!quelle.Gueltig())
            return;
        for (unsigned i = 0; i < n; ++i)
            ziel.SetAt(i, quelle.Wert(i));
        ziel.SetXMinMax(0.0f, float(n));
        ziel.SetXUnit(CString(L"n"));
        ziel.SetYUnit(c.werteZeit->YUnit());
        ziel.SetColor(farbe);
    };
    nachIndex(werte, *c.werteIndex, c.WerteFarbe());
    nachIndex(grenzen, *c.grenzenIndex, c.GrenzenFarbe());
    c.gueltig = n >= 2;
    return n;
}

void CStatistikWizardDaten::Auswerten() {
    const CTime anfang(2000, 1, 1, 0, 0, 0);
    // The queries first; the series are then built in the frame of the times read, so that
    // their single-precision positions keep fractions of a second.
    std::vector<CStatistikKennwert*> mitDaten;
    bool zeiten = false;
    LONGLONG frueheste = 0, spaeteste = 0;
    for (CStatistikKennwert& c : kennwerte) {
        const unsigned n = KennwertLesen(c);
        if (nachKennwert)
            nachKennwert(c);
        if (n <= 1) {
            AfxMessageBox(PellionFormatString(TextKeineDaten, c.name), MB_OK | MB_ICONINFORMATION);
            c.gezeigt = false;
            continue;
        }
        mitDaten.push_back(&c);
        const LONGLONG erste = c.messwerte.front().zeit, letzte = c.messwerte.back().zeit;
        frueheste = zeiten ? std::min(frueheste, erste) : erste;
        spaeteste = zeiten ? std::max(spaeteste, letzte) : letzte;
        zeiten = true;
    }
    if (mitDaten.empty()) {
        // No characteristic with data: nothing to divide; the series from 2000 to now.
        for (CStatistikKennwert& c : kennwerte) {
            const CTime jetzt = CTime::GetCurrentTime();
            c.werteZeit->Neustart(anfang, jetzt);
            c.grenzenZeit->Neustart(anfang, jetzt);
            SerienBilden(c);
        }
        zeitachse.CSigPairs::Neustart();
        neueDaten = true;
        return;
    }
    bool warnung = false;
    bool ohneUeberschneidung = false;
    CSignal::Range bereich{{0, 0}, {0, 0}};
    for (CStatistikKennwert* c : mitDaten) {
        c->werteZeit->Neustart(frueheste, spaeteste);
        c->grenzenZeit->Neustart(frueheste, spaeteste);
        SerienBilden(*c);
        CSignal::Range eigener = BereichVon(*c->werteZeit);
        if (c->GrenzenFarbe() >= 1)
            CSignal::ExpandRange(eigener, BereichVon(*c->grenzenZeit));
        const float unten = c->mittelwert - 3.0f * c->standardAbw;
        const float oben = c->mittelwert + 3.0f * c->standardAbw;
        if (c == mitDaten.front()) {
            zeitachse = *c->werteZeit;
            bereich = eigener;
            untereGrenze = unten;
            obereGrenze = oben;
            continue;
        }
        // Sibrant's union keeps both series when their times do not overlap: the overlap is judged
        // here, and without one there is no common axis (an empty axis stays empty).
        if (!ohneUeberschneidung) {
            const float ersteAchse = zeitachse.Punkt(0), letzteAchse = zeitachse.Punkt(zeitachse.NPaare() - 1);
            const float erste = c->werteZeit->Punkt(0), letzte = c->werteZeit->Punkt(c->werteZeit->NPaare() - 1);
            ohneUeberschneidung = letzte < ersteAchse || erste > letzteAchse;
        }
        if (ohneUeberschneidung) {
            warnung = true;
            zeitachse.Neustart(frueheste, spaeteste);
        } else {
            zeitachse |= *c->werteZeit;
            if (!zeitachse.Gueltig())
                warnung = true;
        }
        CSignal::ExpandRange(bereich, eigener);
        untereGrenze = std::min(untereGrenze, unten);
        obereGrenze = std::max(obereGrenze, oben);
    }
    if (warnung)
        AfxMessageBox(PellionLoadString(TextUeberschneidung), MB_OK | MB_ICONSTOP);
    datenBereich[0] = bereich.first.first;
    datenBereich[1] = bereich.first.second;
    datenBereich[2] = bereich.second.first;
    datenBereich[3] = bereich.second.second;
    zeitachse.ZeitraumAendern(frueheste, spaeteste);
    for (CStatistikKennwert& c : kennwerte) {
        if (!c.werteZeit)
            continue;
        if (std::find(mitDaten.begin(), mitDaten.end(), &c) == mitDaten.end()) {
            // Those without enough data get the same frame from their exact times.
            c.werteZeit->Neustart(frueheste, spaeteste);
            c.grenzenZeit->Neustart(frueheste, spaeteste);
            SerienBilden(c);
        }
        if (!c.werteZeit->Gueltig())
            continue;
        const float von = float(zeitachse.IndexZu(c.werteZeit->ErsteZeit(), 2));
        const float bis = float(zeitachse.IndexZu(c.werteZeit->LetzteZeit(), 2) + 1);
        c.werteIndex->SetXMinMax(von, bis);
        c.grenzenIndex->SetXMinMax(von, bis);
    }
    zeitspanne = double(spaeteste - frueheste);
    untereGrenze = std::max(untereGrenze, datenBereich[1]);
    obereGrenze = std::min(obereGrenze, datenBereich[3]);
    verteilungStart = untereGrenze;
    verteilungEnde = obereGrenze;
    intervallStart = verteilungStart;
    intervallEnde = verteilungEnde;
    klassenBreite = KlassenEinteilen(100);
    neueDaten = true;
}

// ---- Distribution classes ----

float CStatistikWizardDaten::KlassenEinteilen(int n) {
    verteilungStart = intervallStart;
    verteilungEnde = intervallEnde;
    const float breite = CGAutoscaler::DivideInterval(verteilungStart, verteilungEnde, unsigned(std::max(n, 0)));
    VerteilungenVorbereiten(verteilungStart, verteilungEnde, breite);
    intervallStart = verteilungStart;
    intervallEnde = verteilungEnde;
    return breite;
}

namespace {

// In single precision 10 / 0.1f rounds above 100 and its ceiling makes a 101st class: a
// quotient a millionth above a whole number is that number.
double KlassenZahl(float start, float ende, float breite) {
    return std::ceil(double(ende - start) / double(breite) * (1.0 - 1e-6));
}

}  // namespace

bool CStatistikWizardDaten::KlassenBreitePruefen(float start, float ende, float breite, bool melden) {
    const double ganz = KlassenZahl(start, ende, breite);
    // A width that is no positive number, or one giving more classes than a plot can show.
    if (breite > 0.0f && std::isfinite(breite) && std::isfinite(ganz) && ganz <= kMaxKlassen)
        return true;
    if (!melden)
        return false;
    CString zahl;
    zahl.Format(L"%g", double(breite));
    AfxMessageBox(PellionFormatString(TextKlassenBreite, zahl), MB_OK | MB_ICONERROR);
    return false;
}

bool CStatistikWizardDaten::VerteilungenVorbereiten(float start, float ende, float breite) {
    // Refused before anything is sized.
    if (!KlassenBreitePruefen(start, ende, breite))
        return false;
    const double ganz = KlassenZahl(start, ende, breite);
    const unsigned anzahl = ganz > 0.0 ? unsigned(ganz) : 0u;
    for (CStatistikKennwert& c : kennwerte) {
        c.KurvenAnlegen();
        for (CSigCurveExt* kurve : {c.werteHistogramm.get(), c.grenzenHistogramm.get(), c.summenVerteilung.get()}) {
            kurve->Resize(anzahl);
            *kurve = 0.0f;
            kurve->SetXMinMax(start, ende);
            kurve->ResetVMinMax();
        }
    }
    return true;
}

void CStatistikWizardDaten::HistogrammBilden(const CSigCurve& quelle, CSigCurveExt& histogramm,
                                             CSigCurveExt* summe) const {
    const unsigned punkte = quelle.DLen();
    const unsigned klassen = histogramm.DLen();
    if (punkte == 0 || klassen == 0)
        return;
    const double start = histogramm.XMin(), ende = histogramm.XMax();
    if (!(ende > start))
        return;
    std::vector<double> zaehler(klassen, 0.0);
    double unterhalb = 0;
    const bool weglassen = optionen.ausserhalbWeglassen != 0;
    const double faktor = double(klassen) / (ende - start);
    const float* werte = quelle.FData();
    for (unsigned i = 0; i < punkte; ++i) {
        const double v = werte[i];
        if (std::isnan(v))
            continue;
        if (weglassen && v < start) {
            unterhalb += 1;
            continue;
        }
        if (weglassen && v > ende)
            continue;
        // numpy.histogram's bins: [e_i, e_i+1), the last one closed.
        const double stelle = std::floor((v - start) * faktor);
        const long klasse = stelle < 0 ? 0 : stelle >= double(klassen) ? long(klassen) - 1 : long(stelle);
        zaehler[size_t(klasse)] += 1;
    }
    const double prozent = 100.0 / double(punkte);
    float* h = histogramm.FData();
    for (unsigned k = 0; k < klassen; ++k)
        h[k] = float(zaehler[k] * prozent);
    histogramm.SetXUnit(quelle.YUnit());
    histogramm.SetYUnit(CString(L"%"));
    if (summe == nullptr)
        return;
    summe->Resize(klassen);
    summe->SetXMinMax(histogramm.XMin(), histogramm.XMax());
    double laufend = unterhalb * prozent;
    float* s = summe->FData();
    for (unsigned k = 0; k < klassen; ++k) {
        laufend += zaehler[k] * prozent;
        s[k] = float(laufend);
    }
    summe->SetXUnit(quelle.YUnit());
    summe->SetYUnit(CString(L"%"));
}

void CStatistikWizardDaten::VerteilungenBerechnen(float& maxProzent) {
    for (CStatistikKennwert& c : kennwerte) {
        c.KurvenAnlegen();
        HistogrammBilden(*c.werteIndex, *c.werteHistogramm, c.summenVerteilung.get());
        if (c.GrenzenFarbe() > 0)
            HistogrammBilden(*c.grenzenIndex, *c.grenzenHistogramm, nullptr);
        float lo = 0, hi = 0;
        if (c.werteHistogramm->DLen() > 0) {
            c.werteHistogramm->CSigCurve::GetYRange(lo, hi);
            maxProzent = std::max(maxProzent, hi);
        }
        c.werteHistogramm->SetColor(c.WerteFarbe());
        c.summenVerteilung->SetColor(c.WerteFarbe());
        c.grenzenHistogramm->SetColor(c.GrenzenFarbe());
    }
}
