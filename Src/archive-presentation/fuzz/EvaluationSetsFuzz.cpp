// Evaluation parameter sets and the mean / deviation parameters from any sea file: every set
// read is finite with a name of at most 79 characters, the current set is one of them; stored
// into a fresh sea file and read again, the sets agree within the stored number format, and a
// second round gives them exactly.
#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

namespace {

void SaetzePruefen(CAuswLinearkombiParametersaetze const& s) {
    FUZZ_CHECK(!s.saetze.empty());
    bool aktuellDabei = false;
    for (CAuswLinearkombiParametersatz const& satz : s.saetze) {
        FUZZ_CHECK(std::wcslen(satz.name) <= 79);
        for (float f : satz.faktoren)
            FUZZ_CHECK(std::isfinite(f));
        FUZZ_CHECK(std::isfinite(satz.steigung) && std::isfinite(satz.glaettung));
        aktuellDabei = aktuellDabei || satz == s.m_Parametersatz;
    }
    FUZZ_CHECK(aktuellDabei);
}

// The stored form writes six decimals: a value comes back within half of the last one.
bool Nahe(float a, float b) {
    double const d = std::fabs(static_cast<double>(a) - static_cast<double>(b));
    return d <= 5e-7 + std::fabs(static_cast<double>(a)) * std::numeric_limits<float>::epsilon();
}

CString RundeSchreiben(CAuswLinearkombiParametersaetze& s, char const* datei) {
    CString const pfad(fuzz::ScratchFolder().string().c_str());
    CString const ziel = pfad + L"/" + CString(datei);
    CResourceSea sea;
    CAuswLinearkombiParametersaetze kopie(&sea);
    kopie.saetze = s.saetze;
    kopie.m_Parametersatz = s.m_Parametersatz;
    kopie.SaetzeSpeichern();
    FUZZ_CHECK(sea.SaveAs(ziel));
    return ziel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    static PrWin::OutputHandler const still =
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
    (void)still;
    CString const path(fuzz::WriteFile("input.sea", data, size).c_str());
    CResourceSea sea;
    if (!sea.Create(path))
        return 0;

    CAuswLinearkombiParametersaetze erste(&sea);
    SaetzePruefen(erste);
    CAuswerteParameterMw mw;
    mw.Laden(&sea);
    FUZZ_CHECK(std::isfinite(mw.faktor) && std::isfinite(mw.offset));

    CResourceSea zweiteSea;
    FUZZ_CHECK(zweiteSea.Create(RundeSchreiben(erste, "first.sea")));
    CAuswLinearkombiParametersaetze zweite(&zweiteSea);
    SaetzePruefen(zweite);
    FUZZ_CHECK(zweite.saetze.size() == erste.saetze.size());
    for (size_t i = 0; i < erste.saetze.size(); ++i) {
        CAuswLinearkombiParametersatz const& a = erste.saetze[i];
        CAuswLinearkombiParametersatz const& b = zweite.saetze[i];
        FUZZ_CHECK(std::wcscmp(a.name, b.name) == 0);
        for (int f = 0; f < CAuswLinearkombiParametersatz::AnzahlFaktoren; ++f)
            FUZZ_CHECK(Nahe(a.faktoren[f], b.faktoren[f]));
        FUZZ_CHECK(Nahe(a.steigung, b.steigung) && Nahe(a.glaettung, b.glaettung));
        FUZZ_CHECK(a.aufweitung == b.aufweitung);
    }
    FUZZ_CHECK(std::wcscmp(zweite.m_Parametersatz.name, erste.m_Parametersatz.name) == 0);

    CResourceSea dritteSea;
    FUZZ_CHECK(dritteSea.Create(RundeSchreiben(zweite, "second.sea")));
    CAuswLinearkombiParametersaetze dritte(&dritteSea);
    FUZZ_CHECK(dritte.saetze == zweite.saetze);
    FUZZ_CHECK(dritte.m_Parametersatz == zweite.m_Parametersatz);
    return 0;
}
