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
#include <vector>

class CDatenBoxInfo;
namespace pellion {
struct SchnittMarke;
}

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

    // The focus measurement's curve (or point list) of every source box, as values, distance to
    // the limit or distance to the learned mean, and their limits; then the arrays. The last
    // measurement becomes the focus when none has it; a distance to the mean over a single
    // measurement becomes a plain extraction for good; one to the mean without marked
    // measurements marks one (not the focus when there are two or more) and each source box
    // learns over the marked ones. The number of source boxes that gave data.
    int Extrahieren(CGtrExtraktor* extraktor, int flags) override;
    // The curves as the rows of datenArray on the grid of the smallest step over their united
    // valid ranges (resampled where a curve's step differs, never past the grid's end), the
    // limits as the rows of grenzArray on the same grid, row i of both from the same source box
    // (a source box without limit leaves its limit row at 0). Point lists are made curves of
    // 300 points for it.
    void ArraysBilden();
    // Curves and point lists under the source id of the module's key; no limits. 1.
    int SigCurvePlotBeliefern(CGSigCurvePlot* plot, int flags, CString schluessel) override;
    // "PlotArrayAndLimits" with datenArray, and grenzArray when flag 4 is on; 0 without rows.
    int ArrayVisualizerBeliefern(CGArrayVisualizer* anzeige, int flags, CString schluessel) override;
    // The base entries, then "Order source" (6003), checked while ordnungsMarken is on.
    int KontextMenueErgaenzen(CMenu* menue) override;
    // 3 toggles ordnungsMarken; others go to the base.
    bool KontextMenueKommando(int code) override;
    // Spectra with rows only: "SpektrogrammDatenpunktInfo" labels a data point,
    // "NeueArraySchnittKurve" puts the order marks on the section plot. Always 0.
    long OnMessageFromGraphMod(unsigned long nummer, void* daten, wchar_t const* meldung, CGraphMod* modul) override;

    // The extraction of a limit-curve box (type 4) over all test states: every box of its type
    // and subtype with data of its own whose key matches its key in any mode becomes a source of
    // the extraction box of that key in the extractions group (type 2, subtype 24), made when
    // there is none ("%s %s, %s" of mode, location and channel, mode string 299) and appended to
    // the root's box list; the box takes the kind and the order-marks switch, and the root's
    // callback is called. Null for another box, and, with a message, without the group.
    static CDatenBoxExtraktModeKurven* ExtraktionBilden(CDatenBox* box, int art, bool ordnungsMarken);

    // The direct sub-boxes of `box` that are order sources with a valid base order (info boxes of
    // subtype 35), at most `max`; their number.
    static unsigned OrdnungsgeberSammeln(CDatenBox* box, CDatenBoxInfo** liste, unsigned max);
    // The label of order x in row `zeile`: "O%5.1f", or the nearest harmonic (1 to 6) of an order
    // source within 2.0 ("%4.1f = %s H%d%+2.1f"; within 0.1 "%4.1f = %s H%d").
    void OrdnungsText(unsigned zeile, float x, CString& text) const;
    // The order marks of a section curve: each source's base order (at least 0.1) labelled with
    // its name in colour i, then its harmonics "H2", "H3", ... below the curve's x maximum.
    std::vector<pellion::SchnittMarke> SchnittMarken(CSigCurveExt const* schnitt) const;

    int32_t extraktionsArt = ArtWerte;
    bool ordnungsMarken = true;
    // The focus measurement's curves and point lists, one per source box, with their limits.
    CSigCurveList kurven;
    CSigCurveList grenzKurven;
    CSigPairsList paare;
    CSigPairsList grenzPaare;
    // One row per curve taken; with any limit, one limit row per row, from the same source box.
    CSigCurveArray datenArray;
    CSigCurveArray grenzArray;
};
