/*
 * Holds evaluation parameter sets as plain values, turns them into a readable formula and moves
 * them between memory and a settings sea. Loading checks each stored line completely before a set
 * is made from it, falls back to a built-in set when none remains, and then copies the chosen set
 * into m_Parametersatz. Saving writes the same columns in the same order, so the two methods have
 * to change together. The current set is a copy and is stored by name only: an edit to it survives
 * a reload only if it is also made in saetze. The quick evaluation's offset and factor are read
 * and written separately, as one pair.
 */
#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"

#include "archive-presentation/PellionStrings.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The formula's term names.
constexpr unsigned SatzTextMittelwertLang = 65;
constexpr unsigned SatzTextStandardAbwLang = 66;
constexpr unsigned SatzTextMittelwert = 198;
constexpr unsigned SatzTextStandardAbw = 199;
constexpr unsigned SatzTextMinimum = 202;
constexpr unsigned SatzTextMaximum = 203;
constexpr unsigned SatzTextRegression = 204;
constexpr unsigned SatzTextRegressionFest = 205;
constexpr unsigned SatzTextGlaettung = 206;
constexpr unsigned SatzTextAufweitung = 266;

// Columns of a stored line.
constexpr unsigned SatzSpalteGlaettung = 8;
// Column 0 is the name and columns 1 to 7 are the factors in enum order. Smoothing comes before
// slope here, the reverse of the order in which the class declares them.
constexpr unsigned SatzSpalteSteigung = 9;
constexpr unsigned SatzSpalteAufweitung = 10;
// Also the least number of values a line must have; further columns are ignored.
constexpr unsigned SatzSpalten = 11;

// A number column read as the whole text in the "C" notation; false for an empty text, trailing
// characters or a value that is not finite.
bool SatzZahlLesen(CString const& text, double& wert) {
    std::string zahl;
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t const c = text[i];
        // Beyond ASCII the cast to char would lose bits and could turn a foreign character into a
        // digit.
        if (c > 0x7F)
            return false;
        zahl += static_cast<char>(c);
    }
    size_t anfang = zahl.find_first_not_of(" \t");
    size_t ende = zahl.find_last_not_of(" \t");
    if (anfang == std::string::npos)
        return false;
    // from_chars accepts a minus but no leading plus, so the plus is stepped over. A text of
    // nothing but "+" then ends at the next test.
    if (zahl[anfang] == '+')
        ++anfang;
    if (anfang > ende)
        return false;
    char const* erstes = zahl.data() + anfang;
    char const* letztes = zahl.data() + ende + 1;
    auto const ergebnis = std::from_chars(erstes, letztes, wert);
    // from_chars also accepts "inf" and "nan", which is why isfinite is asked in addition to the
    // error code and the end position.
    return ergebnis.ec == std::errc() && ergebnis.ptr == letztes && std::isfinite(wert);
}

// Only reports; leaving the line out is up to the caller. The line number counts from 1.
void SatzZeileVerwerfen(unsigned zeile, wchar_t const* grund) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s, line %u: %s; the line is left out\n",
                  CAuswLinearkombiParametersaetze::ListenName, zeile, grund);
}

}  // namespace

CAuswLinearkombiParametersatz::CAuswLinearkombiParametersatz() {
    // Unlike the other numbers, the two arrays have no initialisers in the class, so they are
    // filled here.
    std::fill(std::begin(name), std::end(name), L'\0');
    std::fill(std::begin(faktoren), std::end(faktoren), 0.0f);
}

CAuswLinearkombiParametersatz::CAuswLinearkombiParametersatz(wchar_t const* neuerName)
    : CAuswLinearkombiParametersatz() {
    NameSetzen(neuerName);
    aufweitung = 1;
}

// Copying and assigning both go through Uebernehmen. A new member must be added there and in
// operator==, or copies lose it and differing sets compare equal.
CAuswLinearkombiParametersatz::CAuswLinearkombiParametersatz(CAuswLinearkombiParametersatz const& anderer) {
    Uebernehmen(anderer);
}

CAuswLinearkombiParametersatz& CAuswLinearkombiParametersatz::operator=(CAuswLinearkombiParametersatz const& anderer) {
    Uebernehmen(anderer);
    return *this;
}

CAuswLinearkombiParametersatz::~CAuswLinearkombiParametersatz() = default;

// neuerName must not point into this set's own name, because the buffer is cleared before it is
// read.
void CAuswLinearkombiParametersatz::NameSetzen(wchar_t const* neuerName) {
    std::fill(std::begin(name), std::end(name), L'\0');
    if (neuerName == nullptr)
        return;
    // Stops at index 78 at the latest, so the last element keeps its zero and the name stays
    // terminated. A text of 100 characters is cut to its first 79.
    for (int i = 0; i < NamensLaenge - 1 && neuerName[i] != L'\0'; ++i)
        name[i] = neuerName[i];
}

// Leaves slope, smoothing and widening as they are; callers that need other values set them
// separately.
void CAuswLinearkombiParametersatz::FaktorenSetzen(float konstante, float mittelwert, float standardAbw, float minimum,
                                                   float maximum, float regression, float regressionFest) {
    faktoren[Konstante] = konstante;
    faktoren[Mittelwert] = mittelwert;
    faktoren[StandardAbw] = standardAbw;
    faktoren[Minimum] = minimum;
    faktoren[Maximum] = maximum;
    faktoren[Regression] = regression;
    faktoren[RegressionFest] = regressionFest;
}

void CAuswLinearkombiParametersatz::Uebernehmen(CAuswLinearkombiParametersatz const& anderer) {
    if (&anderer == this)
        return;
    std::copy(std::begin(anderer.name), std::end(anderer.name), std::begin(name));
    std::copy(std::begin(anderer.faktoren), std::end(anderer.faktoren), std::begin(faktoren));
    steigung = anderer.steigung;
    glaettung = anderer.glaettung;
    aufweitung = anderer.aufweitung;
}

// The floats are compared without tolerance, so a set holding a NaN would not even equal itself
// and SatzEntfernen could not find it.
bool CAuswLinearkombiParametersatz::operator==(CAuswLinearkombiParametersatz const& anderer) const {
    for (int i = 0; i < AnzahlFaktoren; ++i)
        if (faktoren[i] != anderer.faktoren[i])
            return false;
    if (steigung != anderer.steigung || glaettung != anderer.glaettung || aufweitung != anderer.aufweitung)
        return false;
    return std::wcscmp(name, anderer.name) == 0;
}

// Terms with factor 0 are left out and a factor of 1 is not printed. A set whose numbers are all 0
// gives an empty text.
void CAuswLinearkombiParametersatz::FormelText(CString& out, bool langeNamen) const {
    out.Empty();
    if (faktoren[Konstante] != 0)
        out.Format(L"%g", static_cast<double>(faktoren[Konstante]));
    struct Term {
        int faktor;
        unsigned text;
    };
    // The order of this table is the order in the text. The constant has no name, and the
    // regression with a fixed slope also needs its slope, so both are handled outside the loop.
    Term const terme[] = {
        {Mittelwert, langeNamen ? SatzTextMittelwertLang : SatzTextMittelwert},
        {StandardAbw, langeNamen ? SatzTextStandardAbwLang : SatzTextStandardAbw},
        {Minimum, SatzTextMinimum},
        {Maximum, SatzTextMaximum},
        {Regression, SatzTextRegression},
    };
    CString teil;
    for (Term const& term : terme) {
        float const f = faktoren[term.faktor];
        if (f == 0)
            continue;
        if (!out.IsEmpty())
            out += L" + ";
        CString const termName = PellionLoadString(term.text);
        if (f == 1)
            teil = termName;
        else
            teil.Format(L"%g %s", static_cast<double>(f), termName.GetString());
        out += teil;
    }
    float const fest = faktoren[RegressionFest];
    if (fest != 0) {
        if (!out.IsEmpty())
            out += L" + ";
        CString const termName = PellionLoadString(SatzTextRegressionFest);
        // The slope stands in brackets behind the term: for a term name R and slope 0.5, factor 1
        // gives "R [0.5]" and factor 2 gives "2 R [0.5]".
        if (fest == 1)
            teil.Format(L"%s [%g]", termName.GetString(), static_cast<double>(steigung));
        else
            teil.Format(L"%g %s [%g]", static_cast<double>(fest), termName.GetString(), static_cast<double>(steigung));
        out += teil;
    }
    if (glaettung != 0) {
        // Smoothing and widening are no summands, so they follow without a plus. The loaded string
        // is a temporary that lives until the end of the statement, long enough for Format to read
        // it.
        teil.Format(L"  <%s %g>", PellionLoadString(SatzTextGlaettung).GetString(), static_cast<double>(glaettung));
        out += teil;
    }
    if (aufweitung != 0) {
        teil.Format(L"  <%s %d>", PellionLoadString(SatzTextAufweitung).GetString(), aufweitung);
        out += teil;
    }
}

// Both names are keys into the sea. With any other spelling, sets saved under these keys would no
// longer be found.
wchar_t const* const CAuswLinearkombiParametersaetze::ListenName = L"AuswertungLinearkobiParametersätze";
wchar_t const* const CAuswLinearkombiParametersaetze::AuswahlName = L"AuswertungLinearkobiParameterAuswahl";

CAuswLinearkombiParametersaetze::CAuswLinearkombiParametersaetze(CResourceSea* sea) : m_sea(sea) { SaetzeLaden(); }

CAuswLinearkombiParametersaetze::~CAuswLinearkombiParametersaetze() = default;

// Replaces saetze as a whole, which invalidates pointers obtained earlier from SatzMitNamen, and
// also overwrites m_Parametersatz.
void CAuswLinearkombiParametersaetze::SaetzeLaden() {
    saetze.clear();
    if (m_sea != nullptr && m_sea->IsListEntry(ListenName)) {
        CResourceList liste(static_cast<CResourceSea const*>(m_sea), ListenName);
        unsigned nummer = 0;
        for (bool weiter = liste.GotoHead(); weiter; weiter = liste.GotoNext()) {
            CResourceEntry* zeile = liste.GetCurrentLine();
            // Counted before any line can be skipped, so the number in a message is the line's
            // position in the list.
            ++nummer;
            if (zeile == nullptr)
                continue;
            if (zeile->NValues() < SatzSpalten) {
                SatzZeileVerwerfen(nummer, L"fewer than eleven columns");
                continue;
            }
            CAuswLinearkombiParametersatz satz;
            satz.NameSetzen(zeile->GetString(0).GetString());
            // Indexed by column, so element 0, the name's place, stays unused. The values are
            // collected here first; a line that fails halfway leaves no partial set behind.
            double werte[SatzSpalten] = {};
            bool gut = true;
            for (unsigned spalte = 1; spalte < SatzSpalten && gut; ++spalte) {
                if (!SatzZahlLesen(zeile->GetString(spalte), werte[spalte])) {
                    SatzZeileVerwerfen(nummer, L"a value is no finite number");
                    gut = false;
                } else if (spalte == SatzSpalteAufweitung
                               ? (werte[spalte] < std::numeric_limits<int32_t>::min() ||
                                  werte[spalte] > std::numeric_limits<int32_t>::max() ||
                                  werte[spalte] != std::trunc(werte[spalte]))
                               : std::fabs(werte[spalte]) > std::numeric_limits<float>::max()) {
                    // The widening must be a whole number within int32_t, so 2.5 is refused; the
                    // other columns must fit a float, so 1e39 is refused. This has to precede the
                    // casts below, since converting an out-of-range double to an integer is
                    // undefined.
                    SatzZeileVerwerfen(nummer, L"a value is out of range");
                    gut = false;
                }
            }
            if (!gut)
                continue;
            for (int i = 0; i < CAuswLinearkombiParametersatz::AnzahlFaktoren; ++i)
                satz.faktoren[i] = static_cast<float>(werte[1 + i]);
            satz.glaettung = static_cast<float>(werte[SatzSpalteGlaettung]);
            satz.steigung = static_cast<float>(werte[SatzSpalteSteigung]);
            satz.aufweitung = static_cast<int32_t>(werte[SatzSpalteAufweitung]);
            saetze.push_back(satz);
        }
    }
    // Also reached when every stored line was refused. From here on saetze has at least one
    // element, which the call to front() below relies on.
    if (saetze.empty()) {
        CAuswLinearkombiParametersatz standard(L"Standard");
        standard.FaktorenSetzen(5, 1, 3, 0, 0, 0, 0);
        // Undoes the widening of 1 that the constructor taking a name sets.
        standard.aufweitung = 0;
        saetze.push_back(standard);
    }
    CString auswahl;
    if (m_sea != nullptr)
        m_sea->LookupString(lookup::readonly, AuswahlName, auswahl);
    CAuswLinearkombiParametersatz const* gewaehlt = SatzMitNamen(auswahl);
    m_Parametersatz = gewaehlt != nullptr ? *gewaehlt : saetze.front();
}

// Without a sea nothing is stored. The old lines go first, so lines that SaetzeLaden refused are
// gone from the list after saving.
void CAuswLinearkombiParametersaetze::SaetzeSpeichern() {
    if (m_sea == nullptr)
        return;
    CResourceList liste(m_sea, ListenName);
    liste.RemoveAll();
    for (CAuswLinearkombiParametersatz const& satz : saetze) {
        CResourceEntry* zeile = liste.AddLineTail();
        if (zeile == nullptr)
            continue;
        zeile->SetString(CString(satz.name), 0);
        for (int i = 0; i < CAuswLinearkombiParametersatz::AnzahlFaktoren; ++i)
            zeile->SetFloat(satz.faktoren[i], 1 + static_cast<unsigned>(i));
        zeile->SetFloat(satz.glaettung, SatzSpalteGlaettung);
        zeile->SetFloat(satz.steigung, SatzSpalteSteigung);
        zeile->SetInt(satz.aufweitung, SatzSpalteAufweitung);
    }
    m_sea->LookupSetString(AuswahlName, m_Parametersatz.name);
}

// Compares whole sets, not just names. The current set is untouched even if it equals the removed
// one, and the list may become empty until the next SaetzeLaden.
bool CAuswLinearkombiParametersaetze::SatzEntfernen(CAuswLinearkombiParametersatz const& satz) {
    auto const gefunden = std::find(saetze.begin(), saetze.end(), satz);
    if (gefunden == saetze.end())
        return false;
    saetze.erase(gefunden);
    return true;
}

// The pointer leads into the vector, so adding or removing sets or loading again can invalidate
// it. A searched name of more than 79 characters finds nothing, because stored names are cut.
CAuswLinearkombiParametersatz* CAuswLinearkombiParametersaetze::SatzMitNamen(CString const& gesucht) {
    for (CAuswLinearkombiParametersatz& satz : saetze)
        if (gesucht == satz.name)
            return &satz;
    return nullptr;
}

wchar_t const* const CAuswerteParameterMw::SchluesselName = L"AuswerteParamsMwStdabw";

void CAuswerteParameterMw::Laden(CResourceSea* sea) {
    if (sea == nullptr)
        return;
    // Both values are read into copies that start with the present ones. If either is not finite,
    // neither is taken over, so offset and factor stay a matching pair.
    float gelesenOffset = offset;
    float gelesenFaktor = faktor;
    sea->Lookup(lookup::read, SchluesselName, L"%f %f", &gelesenOffset, &gelesenFaktor);
    if (std::isfinite(gelesenOffset) && std::isfinite(gelesenFaktor)) {
        offset = gelesenOffset;
        faktor = gelesenFaktor;
        return;
    }
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: a value is no finite number; the defaults stand\n",
                  SchluesselName);
}

void CAuswerteParameterMw::Speichern(CResourceSea* sea) const {
    if (sea == nullptr)
        return;
    // Lookup is given addresses to write through in its reading mode, and the members are const in
    // this method, so copies are passed.
    float o = offset;
    float f = faktor;
    sea->Lookup(lookup::write, SchluesselName, L"%f %f", &o, &f);
}

CAuswerteHelfer::~CAuswerteHelfer() = default;
