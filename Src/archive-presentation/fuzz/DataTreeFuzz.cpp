// Any bytes as an archive, read into the data page's tree: the first byte picks the settings
// (exceptions of the reader, a name suffix, the "Max" option, the local-time correction), the
// next four the position of the measurement's chunk, the rest is the archive file. The
// measurement is read twice (the second time into a tree that already holds it); then the
// tree is walked, its listing rows are formed and the measurement is removed again.
#include "archive-presentation/data-page/DatenAuflistung.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

size_t DatenBaumFuzzZaehlen(CDatenBox* box) {
    size_t n = 1;
    for (POSITION p = box->unterboxen.GetHeadPosition(); p != nullptr;) {
        auto* unter = static_cast<CDatenBox*>(box->unterboxen.GetNext(p));
        if (unter->eltern != box)
            std::abort();
        n += DatenBaumFuzzZaehlen(unter);
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    static bool const stumm = [] {
        platform::SetMessageBoxHook([](CString const&, CString const&, UINT) { return IDOK; });
        return true;
    }();
    (void)stumm;
    uint8_t const wahl = data[0];
    uint32_t position = 0;
    std::memcpy(&position, data + 1, 4);
    CString const archiv(fuzz::WriteFile("input.mzq", data + 5, size - 5).c_str());

    CResourceSea sea;
    if (wahl & 4)
        sea.LookupSetBool(L"KurvenParameterMaxImmerZeigen", true);
    if (wahl & 8)
        sea.SetLine(L"ZeitzonenOrtszeitKorrektur", L"1 120");
    CGtrExtraktor extraktor;
    if (!extraktor.Initialisieren(true))
        return 0;
    CMessungReferenzSammlung sammlung;
    CGtrArPrDatenBaum baum;
    baum.Erzeugen(&sammlung, &extraktor, &sea);
    baum.extraktorExceptions = (wahl & 1) != 0;
    CMessungReferenz* messung = sammlung.NeueMessung();
    messung->HerkunftSetzen(-1, 0, position);
    int gelesen = 0;
    for (int runde = 0; runde < 2; ++runde)
        gelesen += baum.DatenInhaltEinlesen(messung, archiv, (wahl & 2) ? L"_S" : nullptr);
    if (extraktor.IstOffen())
        std::abort();
    size_t const boxen = DatenBaumFuzzZaehlen(&baum.wurzel);
    // Nothing read: the skeleton's 25 boxes alone.
    if (gelesen == 0 && boxen != 25)
        std::abort();
    std::vector<CDatenBox*> liste;
    CDatenAuflistung::Sammeln(baum.eigeneBoxen, &baum.wurzel, true, liste);
    for (CDatenBox* box : liste) {
        SDatenAuflistungZeile zeile;
        CDatenAuflistung::ZeileBilden(box, (wahl & 16) != 0, baum.zeitpunkt, zeile);
    }
    (void)baum.MessungHatDatenInMode(messung, L"Drive", 2);
    baum.MessungEntfernen(messung);
    if (baum.wurzel.HatDaten(true))
        std::abort();
    return 0;
}
