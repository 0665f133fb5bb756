// The evaluation of a limit-curve box's curves by a linear-combination parameter set.

#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "legacy/KurvenLernWerkzeug.h"

#include "Sibrant/SigCurveAssistent.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

namespace {

// The object made when missing, else the one there.
CSigCurveExt& ZKTErgebnis(CSigCurveExt*& kurve) {
    if (kurve == nullptr)
        kurve = new CSigCurveExt;
    return *kurve;
}

}  // namespace

bool CDatenBoxZKT::Auswerten(CAuswLinearkombiParametersatz* satz, int flags, CQuinterMFC const* filter) {
    if (untertyp == 0 || !CDatenBox::Auswerten(satz, flags, filter))
        return false;
    // Spectrograms and scopes are not evaluated here; point lists neither.
    if (untertyp == 11 || untertyp == 9 || satz == nullptr)
        return false;
    if ((untertyp == 8 && !paare.IsEmpty()) || kurven.IsEmpty())
        return false;
    using F = CAuswLinearkombiParametersatz;
    float const* f = satz->faktoren;
    POSITION position = kurven.GetHeadPosition();
    CSigCurveExt const* erste = static_cast<CSigCurveExt const*>(kurven.GetNext(position));
    if (lernWerkzeug == nullptr)
        lernWerkzeug = new CKurvenLernWerkzeug;
    lernWerkzeug->Vorlage(erste);
    lernWerkzeug->Neustart(-1);
    lernWerkzeug->NeueMessung(erste);
    CSigCurveExt& ergebnis = ZKTErgebnis(auswerteKurve);
    CSigCurveExt& regression = ZKTErgebnis(regressionsKurve);
    CSigCurveExt& regressionFest = ZKTErgebnis(regressionsKurveFest);
    ergebnis.MakeSameSize(*erste);
    regression.MakeSameSize(*erste);
    regressionFest.MakeSameSize(*erste);
    CSigCurveExt& minimum = ZKTErgebnis(minimumKurve);
    CSigCurveExt& maximum = ZKTErgebnis(maximumKurve);
    minimum = *erste;
    maximum = *erste;
    while (position != nullptr) {
        CSigCurveExt const* kurve = static_cast<CSigCurveExt const*>(kurven.GetNext(position));
        if (f[F::Mittelwert] != 0 || f[F::StandardAbw] != 0)
            lernWerkzeug->NeueMessung(kurve);
        if (f[F::Minimum] != 0)
            minimum.Maximize(kurve, 0);
        if (f[F::Maximum] != 0)
            maximum.Maximize(kurve, 1);
    }
    lernWerkzeug->StandardAbwBilden();
    ZKTErgebnis(mittelwertKurve) = *lernWerkzeug->Mittelwert();
    ZKTErgebnis(standardAbwKurve) = *lernWerkzeug->StandardAbw();
    regression = 0.0f;
    regressionFest = 0.0f;
    ergebnis = f[F::Konstante];
    ergebnis.AddWithWeight(*mittelwertKurve, f[F::Mittelwert]);
    ergebnis.AddWithWeight(*standardAbwKurve, f[F::StandardAbw]);
    ergebnis.AddWithWeight(minimum, f[F::Minimum]);
    ergebnis.AddWithWeight(maximum, f[F::Maximum]);
    ergebnis.AddWithWeight(regression, f[F::Regression]);
    ergebnis.AddWithWeight(regressionFest, f[F::RegressionFest]);
    ergebnis.SetColor(int(auswerteFarbe));
    CSigCurveAssistent assistent;
    if (satz->aufweitung != 0 && untertyp != 8)
        assistent.Glaetten(&ergebnis, satz->aufweitung, 0);
    if (untertyp == 8) {
        if (auswertePaare == nullptr)
            auswertePaare = new CSigPairs(ergebnis);
        else
            *auswertePaare = ergebnis;
        auswertePaare->SetColor(int(auswerteFarbe));
    }
    if (satz->glaettung > 0) {
        if (untertyp == 8)
            auswertePaare->Glaetten(satz->glaettung);
        else
            assistent.Glaetten(&ergebnis, ergebnis.GetIndexA(ergebnis.XMin() + satz->glaettung), 1);
    }
    ausgewertet = true;
    return untertyp != 8;
}
