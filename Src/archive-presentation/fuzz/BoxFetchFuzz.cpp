// Any bytes as an archive, fetched by a limit-curve box: the first byte picks the subtype (7 to
// 10), the next four the position of the measurement's chunk, the rest is the archive file. The
// fetch is run twice (the second reuses the open archive); what it hands back is read through.
// Then the box extracts (spectrogram arrays for subtype 9), checks its limit and its entries and
// arrays are read through.
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"
#include "archive/StoreModule.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/MessageBox.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

class Praesentation : public CDatenBoxUmgebung {
public:
    CGtrExtraktor* Extraktor() const override { return nullptr; }
    int Sortierung() const override { return 0; }
    CDarstellOptionen* DarstellOptionen() const override { return nullptr; }
    int Faerbungsmodus() const override { return 0; }
    int GruppenFarbe(int) const override { return 0; }
    int GruppenZweitfarbe(int) const override { return 0; }
    int TabellenFarbe(int) const override { return 0; }
    int LayoutFarbe(Layoutfarbe) const override { return 0; }
    bool ArchivNamenNennen(CMessungReferenz const*, CString& pfad) const override {
        pfad = archiv;
        return true;
    }
    CString archiv;
};

float Durchlesen(CSigCurveExt const* kurve, CSigPairs const* paare) {
    float summe = 0;
    if (kurve != nullptr)
        for (unsigned i = 0; i < kurve->DLen(); ++i)
            summe += kurve->FData()[i];
    if (paare != nullptr)
        for (unsigned i = 0; i < paare->NPaare(); ++i)
            summe += paare->Punkt(i) + paare->Wert(i);
    return summe;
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
    int const untertyp = 7 + data[0] % 4;
    uint32_t position = 0;
    std::memcpy(&position, data + 1, 4);

    Praesentation praesentation;
    praesentation.archiv = CString(fuzz::WriteFile("input.mzq", data + 5, size - 5).c_str());
    CDatenBoxWurzel wurzel;
    wurzel.umgebung = &praesentation;
    CMessungReferenzSammlung sammlung;
    CDatenBoxZKT box;
    box.Initialisieren(&sammlung, CDatenBox::TypZKT, untertyp);
    box.wurzel = &wurzel;
    box.TexteSetzen(L"Drive", L"Spec", L"Ch1", L"Loc", L"Max");
    box.datenQuinter = box.quinter;
    CDatenReferenz* referenz = box.NeueReferenz(sammlung.NeueMessung(), position);
    CGtrExtraktor extraktor;
    if (!extraktor.Initialisieren(true))
        return 0;
    volatile float summe = 0;
    for (int runde = 0; runde < 2; ++runde) {
        CSigCurveExt* kurve = nullptr;
        CSigCurveExt* grenze = nullptr;
        CSigPairs* paare = nullptr;
        CSigPairs* grenzPaare = nullptr;
        try {
            if (box.DatenBeschaffen(&extraktor, referenz, &kurve, &grenze, &paare, &grenzPaare))
                summe = summe + Durchlesen(kurve, paare) + Durchlesen(grenze, grenzPaare);
        } catch (CStorageException const&) {
            // The reader's report of a damaged chunk; the box has closed the archive.
            if (extraktor.IstOffen())
                std::abort();
        }
    }
    box.DatenBeschaffen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    extraktor.ArchivSchliessen();
    try {
        box.Extrahieren(&extraktor, 0);
    } catch (CStorageException const&) {
        if (extraktor.IstOffen())
            std::abort();
    }
    if (extraktor.IstOffen())
        std::abort();
    summe = summe + (box.GrenzeVerletzt() ? 1.0f : 0.0f);
    for (CSigCurveList const* liste : {&box.kurven, &box.grenzKurven})
        for (POSITION position = liste->GetHeadPosition(); position != nullptr;)
            summe = summe + Durchlesen(liste->GetNext(position), nullptr);
    for (CSigPairsList const* liste : {&box.paare, &box.grenzPaare})
        for (POSITION position = liste->GetHeadPosition(); position != nullptr;)
            summe = summe + Durchlesen(nullptr, liste->GetNext(position));
    for (CSigCurveArray const* array : {box.datenArray, box.grenzArray})
        if (array != nullptr)
            for (unsigned i = 0; i < array->ALen(); ++i)
                summe = summe + Durchlesen(array->Kurve(i), nullptr);
    return 0;
}
