#include "archive-presentation/statistics/StatistikKennwert.h"

#include "Bellcove/ResourceList.h"

namespace {

constexpr unsigned kSchluesselLaenge = 500;

// Deep copy into a curve already present, a new one otherwise; a curve the source lacks stays.
template <class T>
void KurveKopieren(std::unique_ptr<T>& ziel, const std::unique_ptr<T>& quelle) {
    if (!quelle)
        return;
    if (ziel)
        *ziel = *quelle;
    else
        ziel = std::make_unique<T>(*quelle);
}

CString LeerAls(const CString& text, const wchar_t* ersatz) { return text.IsEmpty() ? CString(ersatz) : text; }

}  // namespace

// Any test step, instrument, channel, location and parameter.
CStatistikKennwert::CStatistikKennwert() : schluessel(L"*", L"*", L"*", L"*", L"*", L"") {}

CStatistikKennwert::CStatistikKennwert(const CQuinterMFC& key) : schluessel(key) {}

CStatistikKennwert::CStatistikKennwert(const CStatistikKennwert& o) { Kopieren(o); }

CStatistikKennwert& CStatistikKennwert::operator=(const CStatistikKennwert& o) {
    if (this != &o)
        Kopieren(o);
    return *this;
}

CStatistikKennwert::~CStatistikKennwert() = default;

void CStatistikKennwert::Kopieren(const CStatistikKennwert& o) {
    schluessel = o.schluessel;
    name = o.name;
    typFilter = o.typFilter;
    pruefstandFilter = o.pruefstandFilter;
    gezeigt = o.gezeigt;
    m_werteFarbe = o.m_werteFarbe;
    m_grenzenFarbe = o.m_grenzenFarbe;
    gueltig = o.gueltig;
    minimum = o.minimum;
    maximum = o.maximum;
    mittelwert = o.mittelwert;
    standardAbw = o.standardAbw;
    keineZahl = o.keineZahl;
    KurveKopieren(werteIndex, o.werteIndex);
    KurveKopieren(grenzenIndex, o.grenzenIndex);
    KurveKopieren(werteZeit, o.werteZeit);
    KurveKopieren(grenzenZeit, o.grenzenZeit);
    KurveKopieren(werteHistogramm, o.werteHistogramm);
    KurveKopieren(grenzenHistogramm, o.grenzenHistogramm);
    KurveKopieren(summenVerteilung, o.summenVerteilung);
}

void CStatistikKennwert::KurvenAnlegen() {
    if (!werteIndex)
        werteIndex = std::make_unique<CSigCurve>();
    if (!grenzenIndex)
        grenzenIndex = std::make_unique<CSigCurve>();
    if (!werteZeit)
        werteZeit = std::make_unique<CSigPairsTm>();
    if (!grenzenZeit)
        grenzenZeit = std::make_unique<CSigPairsTm>();
    if (!werteHistogramm)
        werteHistogramm = std::make_unique<CSigCurveExt>();
    if (!grenzenHistogramm)
        grenzenHistogramm = std::make_unique<CSigCurveExt>();
    if (!summenVerteilung)
        summenVerteilung = std::make_unique<CSigCurveExt>();
}

void CStatistikKennwert::SetWerteFarbe(int farbe) {
    m_werteFarbe = farbe;
    for (CSignal* kurve : {static_cast<CSignal*>(werteIndex.get()), static_cast<CSignal*>(werteZeit.get()),
                           static_cast<CSignal*>(werteHistogramm.get()), static_cast<CSignal*>(summenVerteilung.get())})
        if (kurve)
            kurve->SetColor(farbe);
}

void CStatistikKennwert::SetGrenzenFarbe(int farbe) {
    m_grenzenFarbe = farbe;
    for (CSignal* kurve : {static_cast<CSignal*>(grenzenIndex.get()), static_cast<CSignal*>(grenzenZeit.get()),
                           static_cast<CSignal*>(grenzenHistogramm.get())})
        if (kurve)
            kurve->SetColor(farbe);
}

void CStatistikKennwert::KennwertSchreiben(CResourceList& liste) const {
    CResourceEntry* zeile = liste.AddLineTail();
    if (zeile == nullptr)
        return;
    wchar_t text[kSchluesselLaenge + 1] = {};
    schluessel.BuildIdentificationString(text, kSchluesselLaenge);
    zeile->SetString(name, 0);
    zeile->SetString(CString(text), 1);
    zeile->SetString(LeerAls(typFilter, L"*"), 2);
    zeile->SetString(LeerAls(pruefstandFilter, L"*"), 3);
    zeile->SetString(LeerAls(einheit, L"-"), 4);
    zeile->SetInt(m_werteFarbe, 5);
    zeile->SetInt(m_grenzenFarbe, 6);
}

bool CStatistikKennwert::KennwertLesen(CResourceList& liste) {
    CResourceEntry* zeile = liste.GetCurrentLine();
    if (zeile == nullptr)
        return false;
    CQuinterMFC key;
    const CString text = zeile->GetString(1);
    // A line without a key text (cut or foreign) names no quantity.
    if (text.IsEmpty() || !key.ReadIdentificationString(text.GetString()))
        return false;
    schluessel = key;
    name = zeile->GetString(0);
    typFilter = zeile->GetString(2);
    pruefstandFilter = zeile->GetString(3);
    einheit = zeile->GetString(4);
    if (einheit == L"-")
        einheit.Empty();
    SetWerteFarbe(zeile->GetInt(5));
    SetGrenzenFarbe(zeile->GetInt(6));
    return true;
}
