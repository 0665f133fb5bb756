#pragma once
// CDatenBoxExtraktion, an extraction box: it draws its data from other boxes of the tree, its
// source boxes, which it does not own. CDatenBoxExtraktModeKurven, the mode-curve extraction box:
// the focus measurement's curves of its source boxes, one per test step, as the rows of an array.
// Both share CDatenBox's run-time class.

#include "archive-presentation/data-boxes/DatenBox.h"

#include "legacy/SigCurveList.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigPairsList.h"

#include <cstdint>

class PELLION_EXPORT CDatenBoxExtraktion : public CDatenBox {
public:
    CDatenBoxExtraktion();
    ~CDatenBoxExtraktion() override;

    // True with source boxes; else, with `rekursiv`, when a sub-box has data.
    bool HatDaten(bool rekursiv) override;
    // Forgets the source boxes, then empties the sub-boxes.
    void Leeren() override;
    // The source boxes become those of `liste`, in its order.
    void QuellBoxenSetzen(CObList const& liste);

    CObList quellBoxen{10};
};

class PELLION_EXPORT CDatenBoxExtraktModeKurven : public CDatenBoxExtraktion {
public:
    // What an extraction takes of each source box's focus curve.
    enum Art : int32_t {
        ArtWerte = 0,
        ArtAbstandGrenze = 1,
        ArtAbstandMittelwert = 2
    };

    // Shown on curve plots and array views; order marks on.
    CDatenBoxExtraktModeKurven();
    ~CDatenBoxExtraktModeKurven() override;

    int32_t extraktionsArt = ArtWerte;
    bool ordnungsMarken = true;
    // The focus measurement's curves and point lists, one per source box, with their limits.
    CSigCurveList kurven;
    CSigCurveList grenzKurven;
    CSigPairsList paare;
    CSigPairsList grenzPaare;
    // One row per source box; one limit row per limit curve.
    CSigCurveArray datenArray;
    CSigCurveArray grenzArray;
};
