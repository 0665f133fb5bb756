// The limit-curve box's evaluation: a proposed limit as a weighted sum of the measurements'
// point-wise mean, deviation, minimum and maximum, for curves, point lists and spectrograms;
// and the learned limit, mean plus a factor times the deviation plus an offset.

#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive-presentation/PellionStrings.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"
#include "legacy/KurvenLernWerkzeug.h"
#include "legacy/SigCurveAssistent4Sca.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveAssistent.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <vector>

namespace {

using F = CAuswLinearkombiParametersatz;

// An owned result: assigned when it exists, else created as a copy.
template <class T, class Quelle>
T* Zuweisen(T*& ziel, Quelle const& quelle) {
    // Assigning keeps the object's address, so a pointer taken from the member after an earlier
    // evaluation still points to a living object, now with the new values.
    if (ziel == nullptr)
        ziel = new T(quelle);
    else
        *ziel = quelle;
    return ziel;
}

template <class T>
T* Anlegen(T*& ziel) {
    // An object that exists already comes back with its old contents, so the caller has to size,
    // restart or overwrite it before use.
    if (ziel == nullptr)
        ziel = new T;
    return ziel;
}

bool Markiert(CSignal const* kurve) {
    // ExtData has to hold the CDatenReferenz that the extraction put there. A curve without
    // reference or measurement counts as unmarked, so selection 2 of GrenzeLernen accepts it.
    auto const* referenz = static_cast<CDatenReferenz const*>(kurve->ExtData());
    return referenz != nullptr && referenz->Messung() != nullptr && referenz->Messung()->IstMarkiert();
}

// The owned arrays of a spectrogram evaluation, freed together.
struct ArrayListe {
    CObList liste;
    ~ArrayListe() {
        // Runs on an exception too, so arrays fetched before a later fetch throws are freed. The
        // cast requires that nothing but CSigCurveArray objects from new enters the list.
        for (POSITION p = liste.GetHeadPosition(); p != nullptr;)
            delete static_cast<CSigCurveArray*>(liste.GetNext(p));
    }
};

}  // namespace

CSigCurveExt const* CDatenBoxZKT::GelernterMittelwert() const {
    // The curve belongs to lernWerkzeug. Auswerten and GrenzeLernen restart that same tool, so the
    // mean comes from whichever of them ran last.
    return lernWerkzeug != nullptr && lernWerkzeug->HatGelernt() != 0 ? lernWerkzeug->Mittelwert() : nullptr;
}

bool CDatenBoxZKT::Auswerten(CAuswLinearkombiParametersatz* satz, int flags, CQuinterMFC const* filter) {
    // The order of the tests matters: the base runs before satz is tested for null, so it is also
    // called with a null set.
    if (untertyp == 0 || !CDatenBox::Auswerten(satz, flags, filter) || satz == nullptr)
        return false;
    if (untertyp == 11)
        return false;
    if (untertyp == 9)
        return ArraysAuswerten(satz);
    float const* f = satz->faktoren;
    // A subtype 8 box can hold curves without any point list, because Extrahieren leaves a curve
    // of 10000 points or more as a curve. Such a box is evaluated by the curve step.
    bool const kurvenSchritt = untertyp == 7 || untertyp == 10 || (untertyp == 8 && paare.IstLeer());
    if (!kurvenSchritt && untertyp != 8)
        return false;
    if (kurvenSchritt) {
        if (kurven.IstLeer())
            return false;
        // GetNext moves p on to the second curve. The first serves as the template and is fed to
        // the tool by hand, so the loop below must not meet it again: with three curves it runs
        // twice.
        POSITION p = kurven.GetHeadPosition();
        CSigCurveExt const* erste = kurven.GetNext(p);
        Anlegen(lernWerkzeug);
        lernWerkzeug->Vorlage(erste);
        lernWerkzeug->Neustart(-1);
        lernWerkzeug->NeueMessung(erste);
        for (CSigCurveExt** k : {&auswerteKurve, &regressionsKurve, &regressionsKurveFest})
            Anlegen(*k)->MakeSameSize(*erste);
        // Both extremes start from the first curve and not from zero. For samples 3, 5 and 4 this
        // gives 3 and 5, where a start at zero would drag the minimum down to 0.
        Zuweisen(minimumKurve, *erste);
        Zuweisen(maximumKurve, *erste);
        while (p != nullptr) {
            CSigCurveExt const* kurve = kurven.GetNext(p);
            if (f[F::Mittelwert] != 0 || f[F::StandardAbw] != 0)
                lernWerkzeug->NeueMessung(kurve);
            if (f[F::Minimum] != 0)
                minimumKurve->Maximize(kurve, 0);
            if (f[F::Maximum] != 0)
                maximumKurve->Maximize(kurve, 1);
        }
        lernWerkzeug->StandardAbwBilden();
        // Without a mean or deviation factor the tool has seen just the first curve. These copies
        // are then no statistics of the box, which is harmless to the sum because their terms are
        // skipped below.
        Zuweisen(mittelwertKurve, *lernWerkzeug->Mittelwert());
        Zuweisen(standardAbwKurve, *lernWerkzeug->StandardAbw());
        regressionsKurve->Nullsetzen();
        regressionsKurveFest->Nullsetzen();

        *auswerteKurve = f[F::Konstante];
        // The order of this table has to follow the factor enum from Mittelwert on, since factor i
        // takes entry i - 1. A new factor needs an entry at the same place.
        CSigCurveExt const* terme[] = {mittelwertKurve, standardAbwKurve, minimumKurve,
                                       maximumKurve,    regressionsKurve, regressionsKurveFest};
        for (int i = F::Mittelwert; i < F::AnzahlFaktoren; ++i)
            if (f[i] != 0)
                auswerteKurve->AddWithWeight(*terme[i - 1], f[i]);
        auswerteKurve->SetColor(static_cast<int>(auswerteFarbe));
        CSigCurveAssistent assistent;
        if (satz->aufweitung != 0 && untertyp != 8)
            assistent.Glaetten(auswerteKurve, satz->aufweitung, 0);
        if (untertyp == 8) {
            // The list is made from the finished sum but before smoothing, because point lists are
            // smoothed in x units by their own method.
            Zuweisen(auswertePaare, CSigPairs(*auswerteKurve));
            auswertePaare->SetColor(static_cast<int>(auswerteFarbe));
        }
        // The width is given in x units. For a curve that starts at 0 with a step of 0.5, a
        // smoothing of 2 reaches the sample with index 4.
        if (satz->glaettung > 0) {
            if (untertyp == 8) {
                auswertePaare->Glaetten(satz->glaettung);
            } else {
                // The width in x units as a number of points of the curve's step.
                int const punkte = auswerteKurve->GetIndexA(auswerteKurve->XMin() + satz->glaettung);
                assistent.Glaetten(auswerteKurve, punkte, 1);
            }
        }
        ausgewertet = true;
        // A point-list box whose data are curves keeps this result but reports no point lists.
        if (untertyp != 8)
            return true;
    }

    // Point lists.
    if (paare.IstLeer())
        return false;
    bool const sortiert = paare.AlleSortiert();
    auto const [gemeinsam, gesamt] = paare.XMinMaxBereich();
    // A point of the sum lies on another when closer than a 250th of the whole range.
    float const toleranz = (gesamt.second - gesamt.first) / 250.0f;
    bool const statistik = f[F::Mittelwert] != 0 || f[F::StandardAbw] != 0 || f[F::Minimum] != 0 || f[F::Maximum] != 0;
    // Point-wise statistics need sorted lists and an x range that all of them share. Lists over 0
    // to 10 and 20 to 30 have the common range 20 to 10, whose start lies past its end, and are
    // refused.
    if (statistik && (!sortiert || gemeinsam.first > gemeinsam.second)) {
        CString const meldung = PellionFormatString(255, PfadName());
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", meldung.GetString());
        ausgewertet = false;
        throw CDatenBoxException(255);
    }
    // The first term replaces the result of an earlier evaluation: added to it, the sum would keep
    // the points and the range of lists that may have changed since.
    bool ersterTerm = true;
    auto addieren = [&](CSigPairs const& teil, float faktor) {
        // The weight goes onto a copy, so minimumPaare, maximumPaare and the other stored terms
        // keep their unweighted values.
        CSigPairs summand(teil);
        summand *= faktor;
        if (ersterTerm && auswertePaare != nullptr) {
            *auswertePaare = summand;
            auswertePaare->PunktgleichheitToleranz(toleranz);
        } else {
            GrenzPaareAddieren(summand, toleranz);
        }
        ersterTerm = false;
    };
    if (f[F::Minimum] != 0)
        addieren(*Zuweisen(minimumPaare, paare.Minimum()), f[F::Minimum]);
    if (f[F::Maximum] != 0)
        addieren(*Zuweisen(maximumPaare, paare.Maximum()), f[F::Maximum]);
    // The mean is also needed when just the deviation has a factor, because its square is
    // subtracted below.
    if (f[F::Mittelwert] != 0 || f[F::StandardAbw] != 0)
        Zuweisen(mittelwertPaare, paare.Mittelwert());
    if (f[F::Mittelwert] != 0)
        addieren(*mittelwertPaare, f[F::Mittelwert]);
    if (f[F::StandardAbw] != 0) {
        // Deviation as the root of the mean square less the squared mean. For values 2 and 4 the
        // sum of squares is 20, halved 10, less 9 gives 1, and the root is 1.
        Zuweisen(quadratSummePaare, paare.QuadratSumme());
        *quadratSummePaare /= static_cast<float>(paare.Anzahl());
        quadratSummePaare->SubtractSquared(*mittelwertPaare);
        quadratSummePaare->WurzelZiehen();
        addieren(*quadratSummePaare, f[F::StandardAbw]);
    }
    if (ersterTerm && auswertePaare != nullptr)
        *auswertePaare = 0.0f;
    if (auswertePaare != nullptr) {
        // The head exists here, since an empty list of point lists has already returned. Name and
        // units come from it because the sum has none of its own.
        CSigPairs const* erste = paare.GetAt(paare.GetHeadPosition());
        auswertePaare->SetName(erste->Name());
        auswertePaare->SetXUnit(erste->XUnit());
        auswertePaare->SetYUnit(erste->YUnit());
        auswertePaare->SetColor(static_cast<int>(auswerteFarbe));
    }
    ausgewertet = true;
    return true;
}

void CDatenBoxZKT::GrenzPaareAddieren(CSigPairs const& summand, float toleranz) {
    // Also reached with the first term of a box that has no result yet; the summand then becomes
    // the result.
    if (auswertePaare == nullptr)
        auswertePaare = new CSigPairs(summand);
    else
        *auswertePaare += summand;
    auswertePaare->PunktgleichheitToleranz(toleranz);
}

bool CDatenBoxZKT::ArraysAuswerten(CAuswLinearkombiParametersatz* satz) {
    // The old result is reset before fetching, so it does not survive as a result when no
    // measurement delivers an array.
    if (auswerteArray != nullptr)
        auswerteArray->VonAnfangAn();
    else
        auswerteArray = new CSigCurveArray;
    ArrayListe arrays;
    CGtrExtraktor* extraktor =
        wurzel != nullptr && wurzel->umgebung != nullptr ? wurzel->umgebung->Extraktor() : nullptr;
    if (datenReferenzBox != nullptr && extraktor != nullptr) {
        // NaechsteSichtbareReferenz moves i on itself, which is why the loop has no step; a
        // negative index ends it.
        for (int i = datenReferenzBox->ErsterSichtbarerIndex(); i >= 0;) {
            CDatenReferenz* referenz = datenReferenzBox->NaechsteSichtbareReferenz(i);
            auto neu = std::make_unique<CSigCurveArray>();
            // With a target given, the fetch leaves datenArray and grenzArray alone, so the
            // spectrogram on show is not disturbed. A failed fetch frees its array with the
            // unique_ptr.
            if (ArrayDatenBeschaffen(extraktor, referenz, neu.get()))
                arrays.liste.AddTail(neu.release());
        }
    }
    return ArraysKombinieren(arrays.liste, satz);
}

bool CDatenBoxZKT::ArraysKombinieren(CObList& arrays, CAuswLinearkombiParametersatz* satz) {
    if (auswerteArray == nullptr)
        auswerteArray = new CSigCurveArray;
    if (arrays.IsEmpty() || satz == nullptr)
        return false;
    float const* f = satz->faktoren;
    CSigCurveAssistent4Sca assistent;
    CSigPairs raster;
    // Has to come first: the combining steps below work on the raster prepared here.
    if (!assistent.ScaOperationVorbereiten(arrays, raster, true))
        return false;
    CSigCurveArray ersatz;
    bool teilsumme = false;
    // The mean is kept unweighted in ersatz because the deviation needs it; its own factor is
    // applied after that.
    if (f[F::Mittelwert] != 0 || f[F::StandardAbw] != 0)
        assistent.ScaMittelwert(arrays, raster, &ersatz);
    if (f[F::StandardAbw] != 0) {
        assistent.ScaQuadratMittel(arrays, raster, auswerteArray);
        // Mean square less squared mean: for cells 1 and 5 that is 13 - 9 = 4, and the root gives
        // a deviation of 2.
        auswerteArray->QuadratAddieren(ersatz, -1);
        auswerteArray->WurzelZiehen();
        *auswerteArray *= f[F::StandardAbw];
        teilsumme = true;
    }
    if (f[F::Mittelwert] != 0) {
        ersatz *= f[F::Mittelwert];
        // teilsumme tells whether auswerteArray already holds a term of this run. If not, the term
        // replaces whatever an earlier run left there.
        if (teilsumme)
            *auswerteArray += ersatz;
        else
            *auswerteArray = ersatz;
        teilsumme = true;
    }
    for (int i : {int(F::Minimum), int(F::Maximum)}) {
        if (f[i] == 0)
            continue;
        // By now the mean is part of the sum, so ersatz is free to serve as the buffer for the
        // extremes.
        CSigCurveArray* ziel = teilsumme ? &ersatz : auswerteArray;
        if (i == F::Minimum)
            assistent.ScaMinimum(arrays, raster, ziel);
        else
            assistent.ScaMaximum(arrays, raster, ziel);
        *ziel *= f[i];
        if (teilsumme)
            *auswerteArray += ersatz;
        teilsumme = true;
    }
    if (teilsumme)
        *auswerteArray += f[F::Konstante];
    assistent.ScaGlaettung(*auswerteArray, satz->aufweitung, satz->glaettung);
    ausgewertet = true;
    return true;
}

bool CDatenBoxZKT::GrenzeLernen(float faktor, float versatz, int mittelwertFarbe, int grenzFarbe, int auswahl) {
    if (untertyp == 0)
        return false;
    // A box without data counts as done, whereas data of which the selection accepts nothing give
    // false below.
    if (kurven.IstLeer() && paare.IstLeer())
        return true;
    CSigCurveList aushilfe;
    CSigCurveList const* liste = &kurven;
    if (kurven.IstLeer()) {
        // The tool learns from curves, so point lists are first turned into curves of 240 points.
        // aushilfe has to outlive gewaehlt, which holds plain pointers into it.
        CopyToCurveList(paare, &aushilfe, 240, true);
        liste = &aushilfe;
    }
    auto angenommen = [auswahl](CSigCurveExt const* kurve) {
        return auswahl == 0 || (auswahl == 1 && Markiert(kurve)) || (auswahl == 2 && !Markiert(kurve));
    };
    std::vector<CSigCurveExt const*> gewaehlt;
    for (POSITION p = liste->GetHeadPosition(); p != nullptr;)
        if (CSigCurveExt const* kurve = liste->GetNext(p); angenommen(kurve))
            gewaehlt.push_back(kurve);
    if (gewaehlt.empty())
        return false;
    Anlegen(lernWerkzeug);
    lernWerkzeug->Vorlage(gewaehlt.front());
    lernWerkzeug->Neustart(-1);
    for (CSigCurveExt const* kurve : gewaehlt)
        lernWerkzeug->NeueMessung(kurve);
    // The rule takes the offset before the factor, the reverse of this method's parameters. With
    // mean 10, deviation 1, factor 3 and offset 2 the limit is 15.
    lernWerkzeug->Bildungsregel(versatz, faktor, 0);
    lernWerkzeug->GrenzeBilden();
    // The box gets its copy before the tool's own curves are coloured, so the two limits can
    // differ in colour.
    Zuweisen(auswerteKurve, *lernWerkzeug->Grenzkurve());
    auswerteKurve->SetColor(static_cast<int>(auswerteFarbe));
    lernWerkzeug->Mittelwert()->SetColor(mittelwertFarbe);
    lernWerkzeug->Grenzkurve()->SetColor(grenzFarbe);
    ausgewertet = true;
    return true;
}
