#pragma once
// Evaluation parameter sets: a named linear combination of statistics over the measurements
// (constant, mean, standard deviation, minimum, maximum, regression, regression with a fixed
// slope) followed by a smoothing and a widening of curve results; the stored sets of a settings
// sea with the current one; and the mean / standard-deviation parameters of the quick curve
// evaluation.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

class CResourceSea;

class PELLION_EXPORT CAuswLinearkombiParametersatz {
public:
    // The factors' positions, the order every listing of them uses.
    enum Faktor {
        Konstante,
        Mittelwert,
        StandardAbw,
        Minimum,
        Maximum,
        Regression,
        RegressionFest,
        AnzahlFaktoren
    };
    static constexpr int NamensLaenge = 80;

    // Empty name, every number 0.
    CAuswLinearkombiParametersatz();
    // The name (cut as NameSetzen does), factors, slope and smoothing 0, widening 1.
    explicit CAuswLinearkombiParametersatz(wchar_t const* name);
    CAuswLinearkombiParametersatz(CAuswLinearkombiParametersatz const& anderer);
    CAuswLinearkombiParametersatz& operator=(CAuswLinearkombiParametersatz const& anderer);
    virtual ~CAuswLinearkombiParametersatz();

    // At most 79 characters; a null name empties it.
    void NameSetzen(wchar_t const* name);
    void FaktorenSetzen(float konstante, float mittelwert, float standardAbw, float minimum, float maximum,
                        float regression, float regressionFest);
    void Uebernehmen(CAuswLinearkombiParametersatz const& anderer);
    // Factors, slope, smoothing and widening equal exactly, then the names, letter case counting.
    bool operator==(CAuswLinearkombiParametersatz const& anderer) const;
    bool operator!=(CAuswLinearkombiParametersatz const& anderer) const { return !(*this == anderer); }
    // The formula in the user-interface language, "5 + MW + 3 Std.Abw."; long term names with
    // `langeNamen`.
    void FormelText(CString& out, bool langeNamen) const;

    wchar_t const* Name() const { return name; }

    wchar_t name[NamensLaenge];
    float faktoren[AnzahlFaktoren];
    float steigung = 0;
    float glaettung = 0;
    int32_t aufweitung = 0;
};

// The stored sets of a settings sea and the current one. A line of the list
// "AuswertungLinearkobiParametersätze" holds name, the seven factors, smoothing, slope and
// widening; "AuswertungLinearkobiParameterAuswahl" names the current set.
class PELLION_EXPORT CAuswLinearkombiParametersaetze {
public:
    static wchar_t const* const ListenName;
    static wchar_t const* const AuswahlName;

    // Keeps the sea (not owned, may be null) and loads.
    explicit CAuswLinearkombiParametersaetze(CResourceSea* sea);
    virtual ~CAuswLinearkombiParametersaetze();

    // The stored sets from the sea; "Standard" (5 + mean + 3 standard deviations) when none is
    // there. A line whose numbers are not finite, do not fit their type or are missing is left
    // out with a message naming the list and the line. The set named by the choice becomes
    // current, else the first.
    void SaetzeLaden();
    // The list rewritten from the stored sets, then the current set's name.
    void SaetzeSpeichern();

    // The first stored set equal to `satz` removed; false when there is none.
    bool SatzEntfernen(CAuswLinearkombiParametersatz const& satz);
    // The first stored set of exactly that name, or null.
    CAuswLinearkombiParametersatz* SatzMitNamen(CString const& name);

    CResourceSea* Sea() const { return m_sea; }

    std::vector<CAuswLinearkombiParametersatz> saetze;
    // The set an evaluation uses.
    CAuswLinearkombiParametersatz m_Parametersatz;

private:
    CResourceSea* m_sea;
};

// The parameters of the quick curve evaluation: mean curve and mean + f × standard deviation +
// offset, each in a colour index of its own. Offset and factor live in the application sea's
// "AuswerteParamsMwStdabw" ("%f %f", offset first); the colours are not kept.
struct PELLION_EXPORT CAuswerteParameterMw {
    static wchar_t const* const SchluesselName;

    // Offset and factor read; a missing entry is created holding the defaults. A stored value
    // that is not finite leaves its default with a message.
    void Laden(CResourceSea* sea);
    void Speichern(CResourceSea* sea) const;

    float faktor = 2.0f;
    int32_t farbeMw = 4;
    int32_t farbeSa = 5;
    float offset = 0.0f;
};

// A small helper of evaluations holding one flag, set after construction.
class PELLION_EXPORT CAuswerteHelfer {
public:
    CAuswerteHelfer() = default;
    virtual ~CAuswerteHelfer();
    bool aktiv = true;
};
