/*
 * Gathers curves or point lists of the focus measurement from several source boxes and stacks them
 * as rows of an array, with a second array for their limits. ExtraktionBilden finds or makes the
 * box and gives it its sources; Extrahieren copies the values, subtracts limit or learned mean
 * when the kind asks for it, and has ArraysBilden put the rows on one grid. The copies carry their
 * source box as ext data; this pointer pairs rows with limits and leads to the orders for labels
 * and section marks. Plot and array view show what the last extraction left.
 */
#include "archive-presentation/data-boxes/DatenBoxExtraktion.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GSigCurvePlot.h"

#include "Bellcove/PrWin.h"
#include "Sibrant/ResampleTool.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Resampling of rows onto the common grid: linear between neighbours.
constexpr CResampleTool::InterpOpts kRasterResampling = 5;
// Point lists become curves of this many points for the arrays.
constexpr int kPaarPunkte = 300;
// Size of the stack arrays that OrdnungsgeberSammeln fills; further order sources are left out.
constexpr unsigned kMaxOrdnungsgeber = 30;
constexpr unsigned TextKeineExtraktionsGruppe = 315;

// Stores the bare pointer to the source box. ArraysBilden finds the matching limit by it, and
// OrdnungsText and SchnittMarken cast it back, so the box must outlive the curve.
void Kennzeichnen(CSignal* signal, CDatenBox* quelle) {
    signal->SetExtData(quelle);
    signal->SetExtName(quelle->QuinterTexte().mode);
}

// Row `zeile` of `array` from `kurve` on the grid of n points from `start` with `schritt`: the
// curve's valid part from the grid index of its start, resampled when its step differs, never
// past the grid's end.
void ZeileSetzen(CSigCurveArray& array, unsigned zeile, CSigCurveExt const& kurve, unsigned n, float start, float ende,
                 float schritt) {
    // The row starts as zeros over the whole grid, so the parts the curve does not cover stay 0.
    CSigCurveExt raster(n);
    raster.SetXMinMax(start, ende);
    raster.ResetVMinMax();
    raster.Nullsetzen();
    int const erster = std::max(kurve.IMin(), 0);
    // The valid length is cut to the points really held after `erster`, so the copy below cannot
    // read past the curve's data.
    int const laenge = std::min(kurve.ILen(), static_cast<int>(kurve.DLen()) - erster);
    if (laenge > 0) {
        unsigned const ab = std::min(raster.GetIndex(kurve.VMin()), n);
        float const eigener = kurve.XDelta();
        // Number of grid points for the same x range, rounded: 100 points of step 2 on a grid of
        // step 1 give 200. With equal steps the count is taken over without arithmetic.
        int ziel = eigener == schritt ? laenge : static_cast<int>(float(laenge) * (eigener / schritt) + 0.5f);
        ziel = std::min(ziel, static_cast<int>(n - ab));
        if (ziel > 0) {
            // Equal counts are copied so that the values stay exactly as they are. `ziel` was cut
            // to the space left before this, so the copy ends within the row.
            if (ziel == laenge)
                std::memcpy(raster.FData() + ab, kurve.FData() + erster, size_t(laenge) * sizeof(float));
            else
                CResampleTool::Resample1d(kurve.FData() + erster, laenge, raster.FData() + ab, ziel, kRasterResampling);
        }
    }
    raster.SetXUnit(kurve.XUnit());
    raster.SetYUnit(kurve.YUnit());
    raster.SetName(kurve.Name());
    // The first row goes in by another call than the later ones, so rows have to be set in
    // ascending order from 0.
    if (zeile == 0)
        array.ErsteKurve(&raster);
    else
        array.WeitereKurve(&raster, 1);
    // Row number, signal type, colour and source are set on the array's own row, not on the
    // temporary `raster`.
    if (CSigCurveExt* neu = array.Kurve(zeile)) {
        neu->Date(float(zeile));
        neu->SigType(kurve.SigType());
        neu->SetColor(kurve.Color());
        neu->SetExtData(const_cast<void*>(kurve.ExtData()));
        neu->SetExtName(kurve.ExtName());
    }
}

}  // namespace

// The same 7 under which ExtraktionBilden searches for and initialises its box.
CDatenBoxExtraktion::CDatenBoxExtraktion() { typ = 7; }

// The list only points to boxes of the tree; emptying it deletes none of them.
CDatenBoxExtraktion::~CDatenBoxExtraktion() { quellBoxen.RemoveAll(); }

// Having sources counts as having data, even before anything was extracted from them.
bool CDatenBoxExtraktion::HatDaten(bool rekursiv) { return !quellBoxen.IsEmpty() || (rekursiv && UnterboxHatDaten()); }

void CDatenBoxExtraktion::Leeren() {
    quellBoxen.RemoveAll();
    CDatenBox::Leeren();
}

// Handing the box its own list must not reach RemoveAll, which would empty the argument before it
// is copied.
void CDatenBoxExtraktion::QuellBoxenSetzen(CObList const& liste) {
    if (&liste == &quellBoxen)
        return;
    quellBoxen.RemoveAll();
    quellBoxen.AddTail(&liste);
}

CDatenBoxExtraktModeKurven::CDatenBoxExtraktModeKurven() { datenquellenArten = QuelleArray | QuelleKurven; }

// The lists and arrays free their curves with themselves, the pools included.
CDatenBoxExtraktModeKurven::~CDatenBoxExtraktModeKurven() = default;

// Runs in two passes: the first loads the sources and learns the mean where needed, the second
// copies values and limits. Returns the number of sources that gave values for the focus
// measurement, 0 without sources or measurements.
int CDatenBoxExtraktModeKurven::Extrahieren(CGtrExtraktor* extraktor, int flags) {
    CMessungReferenzSammlung* sammlung = datenReferenzBox != nullptr ? datenReferenzBox->DieMRefSammlung() : nullptr;
    if (quellBoxen.IsEmpty() || sammlung == nullptr || sammlung->Anzahl() == 0)
        return 0;
    CDatenBox::Extrahieren(extraktor, flags);
    // The results of the last run go to the pools for reuse, so pointers to those curves must not
    // be kept across an extraction.
    kurven.AllesInDenVorrat();
    grenzKurven.AllesInDenVorrat();
    paare.AllesInDenVorrat();
    grenzPaare.AllesInDenVorrat();
    CMessungReferenz* fokus = sammlung->FokusMessung();
    // Without a focus the last measurement gets it. This changes the shared collection, so other
    // users of it see the new focus as well.
    if (fokus == nullptr) {
        sammlung->FokusMessungSetzen(sammlung->Messung(sammlung->Anzahl() - 1));
        fokus = sammlung->FokusMessung();
    }
    if (fokus == nullptr)
        return 0;
    // A single measurement has no others to form a mean from, so its plain values are shown. The
    // change stays in extraktionsArt until ExtraktionBilden sets the kind again.
    if (extraktionsArt == ArtAbstandMittelwert && sammlung->Anzahl() == 1)
        extraktionsArt = ArtWerte;

    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    // The layout colours come from the root's environment; 0 and 1 stand in when there is none.
    int const kurvenFarbe = umgebung != nullptr ? umgebung->LayoutFarbe(CDatenBoxUmgebung::KurveNormal) : 0;
    int const grenzenFarbe = umgebung != nullptr ? umgebung->LayoutFarbe(CDatenBoxUmgebung::GrenzeNormal) : 1;
    for (POSITION p = quellBoxen.GetHeadPosition(); p != nullptr;) {
        auto* quelle = dynamic_cast<CDatenBoxZKT*>(static_cast<CDatenBox*>(quellBoxen.GetNext(p)));
        if (quelle == nullptr)
            continue;
        // Sources that are already loaded are left as they are, so their data is not read a second
        // time.
        if (!quelle->geladen)
            quelle->Extrahieren(extraktor, flags);
        // The mean is learned anew unless bit 0x20 is set; with the bit the second pass uses what
        // the source learned earlier.
        if (extraktionsArt == ArtAbstandMittelwert && (flags & 0x20) == 0) {
            bool markiert = false;
            for (unsigned i = 0; i < sammlung->Anzahl() && !markiert; ++i)
                markiert = sammlung->Messung(i)->IstMarkiert();
            // Learning needs a marked measurement. If none is marked, the first one is, or the
            // second when the first has the focus, so that the focus is not compared with itself.
            // The mark stays afterwards.
            if (!markiert) {
                CMessungReferenz* erste = sammlung->Messung(0);
                (erste == fokus && sammlung->Anzahl() > 1 ? sammlung->Messung(1) : erste)->Markieren(true);
            }
            quelle->GrenzeLernen(1.0f, 0.0f, kurvenFarbe, grenzenFarbe, 1);
        }
    }

    int anzahl = 0;
    for (POSITION p = quellBoxen.GetHeadPosition(); p != nullptr;) {
        auto* quelle = dynamic_cast<CDatenBoxZKT*>(static_cast<CDatenBox*>(quellBoxen.GetNext(p)));
        if (quelle == nullptr)
            continue;
        // Subtype 8 consists of point lists, the other subtypes of curves. Both ways skip a source
        // without values, and such a source is not counted.
        if (untertyp == 8) {
            CSigPairs* werte = nullptr;
            CSigPairs* grenze = nullptr;
            if (!quelle->PaareZurMessung(fokus, &werte, &grenze) || werte == nullptr)
                continue;
            // The subtraction works on this copy, so the values in the source box stay unchanged
            // for its other uses.
            CSigPairs* kopie = paare.NeuesObjekt(werte);
            if (extraktionsArt == ArtAbstandGrenze && grenze != nullptr)
                *kopie -= *grenze;
            Kennzeichnen(kopie, quelle);
            if (grenze != nullptr)
                Kennzeichnen(grenzPaare.NeuesObjekt(grenze), quelle);
        } else {
            CSigCurveExt* werte = nullptr;
            CSigCurveExt* grenze = nullptr;
            if (!quelle->KurvenZurMessung(fokus, &werte, &grenze) || werte == nullptr)
                continue;
            CSigCurveExt* kopie = kurven.NeueKurve(werte);
            if (kopie == nullptr)
                continue;
            if (extraktionsArt == ArtAbstandGrenze && grenze != nullptr)
                *kopie -= *grenze;
            CSigCurveExt const* mittel = quelle->GelernterMittelwert();
            // The mean is subtracted only when it fits the curve; otherwise the row keeps its
            // absolute values.
            if (extraktionsArt == ArtAbstandMittelwert && mittel != nullptr && kopie->FitTogether(mittel))
                *kopie -= *mittel;
            Kennzeichnen(kopie, quelle);
            if (grenze != nullptr) {
                CSigCurveExt* grenzKopie = grenzKurven.NeueKurve(grenze);
                // The values are now distances to the limit, so the limit itself lies at zero: a
                // value of 72 against a limit of 70 becomes 2 against 0.
                if (extraktionsArt == ArtAbstandGrenze)
                    grenzKopie->Nullsetzen();
                grenzKopie->SetColor(static_cast<int>(grenzFarbe));
                Kennzeichnen(grenzKopie, quelle);
            }
        }
        ++anzahl;
    }
    ArraysBilden();
    return anzahl;
}

// Puts the curves on a common grid: from the smallest start to the largest end in the finest step
// found. Row i of the limit array belongs to row i of the data array.
void CDatenBoxExtraktModeKurven::ArraysBilden() {
    bool const ausPaaren = untertyp == 8;
    if (ausPaaren) {
        if (paare.IstLeer())
            return;
        CopyToCurveList(paare, &kurven, kPaarPunkte, true);
        CopyToCurveList(grenzPaare, &grenzKurven, kPaarPunkte, true);
    }
    // For subtype 8 the curve lists are only intermediate. This guard empties them on every way
    // out below, early returns included; otherwise the plot would draw them beside the point
    // lists.
    struct Aufraeumen {
        CDatenBoxExtraktModeKurven& box;
        bool an;
        ~Aufraeumen() {
            if (an) {
                box.kurven.AllesInDenVorrat();
                box.grenzKurven.AllesInDenVorrat();
            }
        }
    } aufraeumen{*this, ausPaaren};

    unsigned const zeilen = static_cast<unsigned>(kurven.Anzahl());
    // Sized before the test for an empty list, so a run without curves asks for zero rows and does
    // not keep the old number.
    datenArray.Expandieren(zeilen);
    // Either no limit rows at all or as many as data rows, even when only some sources have a
    // limit.
    grenzArray.Expandieren(grenzKurven.IstLeer() ? 0 : zeilen);
    if (kurven.IstLeer())
        return;
    float start = FLT_MAX, ende = -FLT_MAX, schritt = FLT_MAX;
    for (POSITION p = kurven.GetHeadPosition(); p != nullptr;) {
        CSigCurveExt const* kurve = kurven.GetNext(p);
        start = std::min(start, kurve->VMin());
        ende = std::max(ende, kurve->VMax());
        schritt = std::min(schritt, kurve->XDelta());
    }
    // Written as negations so that a NaN step or range is refused too, before it is used as a
    // divisor.
    if (!(schritt > 0) || !std::isfinite(start) || !std::isfinite(ende) || !(ende > start))
        return;
    // From 0 to 100 in steps of 0.5 this gives 200.5, cut to 200 points below. The range is tested
    // while the number is still a double, since the cast to unsigned is undefined for values that
    // do not fit.
    double const punkte = double(ende - start) / double(schritt) + 0.5;
    if (punkte < 1.0 || punkte > double(kKurveMaxPunkte))
        return;
    auto const n = static_cast<unsigned>(punkte);
    datenArray.AlleKurvenAusstatten(n);
    grenzArray.AlleKurvenAusstatten(n);
    // "Mode" is a unit text of the project's own: the unit table takes it for this call.
    auto& einheiten = CMeasuringUnit::UnitStrings::theStrings();
    bool const erlaubt = einheiten.allowAddNewUnits(true);
    datenArray.SetTUnit(CString(L"Mode"));
    grenzArray.SetTUnit(CString(L"-"));
    einheiten.allowAddNewUnits(erlaubt);
    // Worked out from the whole number of points, so start, end and step agree even when the range
    // is no multiple of the step.
    float const rasterEnde = start + float(n) * schritt;
    unsigned i = 0;
    for (POSITION p = kurven.GetHeadPosition(); p != nullptr; ++i) {
        CSigCurveExt const* kurve = kurven.GetNext(p);
        ZeileSetzen(datenArray, i, *kurve, n, start, rasterEnde, schritt);
        if (grenzKurven.IstLeer())
            continue;
        // The limit row of the same source box, placed as its curve is; none leaves it at 0.
        CSigCurveExt const* grenze = grenzKurven.FindeKurveZuExtData(kurve->ExtData());
        // A source without limit still gets a row of zeros with its ext data; leaving it out would
        // shift the later limit rows against their data rows.
        CSigCurveExt leer(n);
        leer.SetXMinMax(start, rasterEnde);
        leer.ResetVMinMax();
        leer.Nullsetzen();
        leer.SetExtData(const_cast<void*>(kurve->ExtData()));
        ZeileSetzen(grenzArray, i, grenze != nullptr ? *grenze : leer, n, start, rasterEnde, schritt);
        // Real limits got this colour in Extrahieren; the zero row has to be given it here.
        if (grenze == nullptr)
            if (CSigCurveExt* zeile = grenzArray.Kurve(i))
                zeile->SetColor(static_cast<int>(grenzFarbe));
    }
    // Called once all rows are in place, and for the limits only when there are some.
    datenArray.KurvenKomplett(0);
    if (!grenzKurven.IstLeer())
        grenzArray.KurvenKomplett(0);
}

// The plot knows this box's curves by one id per key. A known id is cleared and filled again; an
// unknown one is registered, unless bit 0x20 is set, which then returns 1 without drawing.
int CDatenBoxExtraktModeKurven::SigCurvePlotBeliefern(CGSigCurvePlot* plot, int flags, CString schluessel) {
    if (plot == nullptr)
        return 0;
    int id = QuellenId(schluessel);
    if (id > 0) {
        plot->ResetContent(id);
    } else {
        if (flags & 0x20)
            return 1;
        id = plot->RegisterSource();
        QuellenIdSetzen(schluessel, id);
    }
    // Both lists can be entered without duplicates, because ArraysBilden leaves `kurven` empty for
    // subtype 8. Limits are not entered.
    for (POSITION p = kurven.GetHeadPosition(); p != nullptr;)
        plot->EnterCurveDirect(kurven.GetNext(p), id);
    for (POSITION p = paare.GetHeadPosition(); p != nullptr;)
        plot->EnterCurveDirect(paare.GetNext(p), id);
    plot->SetPlotTitle(PfadName(nullptr), false);
    plot->LegendeAktualisieren();
    plot->PerformAutoscale();
    return 1;
}

// Bit 4 adds the limit array to the view. The result tells whether there are rows, and is 1 even
// when no window or view took them.
int CDatenBoxExtraktModeKurven::ArrayVisualizerBeliefern(CGArrayVisualizer* anzeige, int flags, CString) {
    if (datenArray.ALen() == 0)
        return 0;
    datenArray.Name() = PfadName(nullptr);
    if (pellion::PellionWindows* fenster =
            pellion::PellionWindowsOrReport(L"CDatenBoxExtraktModeKurven::ArrayVisualizerBeliefern"))
        if (anzeige != nullptr)
            fenster->ArrayMitGrenzenZeigen(anzeige, &datenArray, (flags & 4) ? &grenzArray : nullptr);
    return 1;
}

// Adds the switch for the order marks, ticked when they are on, and returns the number of added
// entries.
int CDatenBoxExtraktModeKurven::KontextMenueErgaenzen(CMenu* menue) {
    int const basis = CDatenBox::KontextMenueErgaenzen(menue);
    pellion::PellionWindows* fenster =
        pellion::PellionWindowsOrReport(L"CDatenBoxExtraktModeKurven::KontextMenueErgaenzen");
    if (fenster == nullptr || menue == nullptr)
        return basis;
    int const letzter = fenster->MenuCount(menue) - 1;
    // When the base added nothing, the entry goes before the last item: in a menu of five that is
    // index 4. The max keeps an empty menu at 0.
    fenster->InsertMenuEntry(menue, basis > 0 ? -1 : std::max(letzter, 0), MenueOptionen, PellionLoadString(268));
    fenster->CheckMenuEntry(menue, MenueOptionen, ordnungsMarken);
    return basis + 1;
}

// Only flips the flag; the new state takes effect the next time SchnittMarken is asked.
bool CDatenBoxExtraktModeKurven::KontextMenueKommando(int code) {
    if (code == 3) {
        ordnungsMarken = !ordnungsMarken;
        return true;
    }
    return CDatenBox::KontextMenueKommando(code);
}

// Takes the direct sub-boxes of type info, subtype 35, that hold a valid number, at most `max` of
// them. The list gets pointers to boxes that stay in the tree.
unsigned CDatenBoxExtraktModeKurven::OrdnungsgeberSammeln(CDatenBox* box, CDatenBoxInfo** liste, unsigned max) {
    unsigned anzahl = 0;
    if (box == nullptr || liste == nullptr)
        return 0;
    for (POSITION p = box->unterboxen.GetHeadPosition(); p != nullptr && anzahl < max;) {
        auto* unter = static_cast<CDatenBox*>(box->unterboxen.GetNext(p));
        if (!unter->IstTyp(TypInfo, 35))
            continue;
        auto* info = dynamic_cast<CDatenBoxInfo*>(unter);
        if (info != nullptr && info->zahlGueltig)
            liste[anzahl++] = info;
    }
    return anzahl;
}

// Labels the order x by the nearest multiple, 1 to 6, of an order source below the row's source
// box. Without a source box the caller's text stays untouched.
void CDatenBoxExtraktModeKurven::OrdnungsText(unsigned zeile, float x, CString& text) const {
    CSigCurveExt const* reihe = zeile < datenArray.ALen() ? datenArray.Kurve(zeile) : nullptr;
    auto* quelle = reihe != nullptr ? static_cast<CDatenBox*>(const_cast<void*>(reihe->ExtData())) : nullptr;
    if (quelle == nullptr)
        return;
    text.Format(L"O%5.1f", double(x));
    CDatenBoxInfo* geber[kMaxOrdnungsgeber];
    unsigned const anzahl = OrdnungsgeberSammeln(quelle, geber, kMaxOrdnungsgeber);
    float bester = 100.0f;
    for (unsigned k = 0; k < anzahl; ++k) {
        float const basis = geber[k]->zahlenWert;
        for (int h = 1; h <= 6; ++h) {
            float const d = x - float(h) * basis;
            // Within 0.1 the first match wins and ends the search: with a base of 2.5, x = 7.5
            // gives " 7.5 = name H3".
            if (std::fabs(d) < 0.1f) {
                text.Format(L"%4.1f = %s H%d", double(x), geber[k]->summenText.GetString(), h);
                return;
            }
            if (std::fabs(d) < bester) {
                // Otherwise the nearest multiple is kept with its offset: x = 8.0 and base 2.5 end
                // as " 8.0 = name H3+0.5". When none is within 2.0, the plain "O" text remains.
                bester = std::fabs(d);
                if (bester <= 2.0f)
                    text.Format(L"%4.1f = %s H%d%+2.1f", double(x), geber[k]->summenText.GetString(), h, double(d));
            }
        }
    }
}

// Returns no marks when they are switched off or the section curve has no source box; the caller
// passes on the empty list.
std::vector<pellion::SchnittMarke> CDatenBoxExtraktModeKurven::SchnittMarken(CSigCurveExt const* schnitt) const {
    std::vector<pellion::SchnittMarke> marken;
    auto* quelle = schnitt != nullptr ? static_cast<CDatenBox*>(const_cast<void*>(schnitt->ExtData())) : nullptr;
    if (!ordnungsMarken || quelle == nullptr)
        return marken;
    CDatenBoxInfo* geber[kMaxOrdnungsgeber];
    unsigned const anzahl = OrdnungsgeberSammeln(quelle, geber, kMaxOrdnungsgeber);
    for (unsigned i = 0; i < anzahl; ++i) {
        float const basis = geber[i]->zahlenWert;
        // Leaves out zero, negative and NaN bases. With a base of 0 the loop below would never
        // reach XMax.
        if (!(basis >= 0.1f))
            continue;
        marken.push_back({basis, geber[i]->summenText, int(i)});
        // Multiples strictly below the end of the section: base 2.5 and XMax 10 give H2 at 5 and
        // H3 at 7.5, but no H4 at 10. The index i ties them to their base mark.
        for (int h = 2; float(h) * basis < schnitt->XMax(); ++h) {
            CString text;
            text.Format(L"H%d", h);
            marken.push_back({float(h) * basis, text, int(i)});
        }
    }
    return marken;
}

// Handles two messages of the array view, told apart by their text and only for subtype 7: one
// wants a label for a data point, the other marks for a new section curve. The result is 0 in each
// case.
long CDatenBoxExtraktModeKurven::OnMessageFromGraphMod(unsigned long, void* daten, wchar_t const* meldung,
                                                       CGraphMod* modul) {
    if (untertyp != 7 || datenArray.ALen() == 0 || meldung == nullptr)
        return 0;
    CString const text(meldung);
    if (text == L"SpektrogrammDatenpunktInfo" && daten != nullptr) {
        // One leading word, then the order, the row and the label to fill.
        struct Datenpunkt {
            int32_t kopf;
            float x;
            int32_t zeile;
            CString* text;
        };
        // The struct has to match the sender's layout field by field, since the pointer arrives
        // untyped. A negative row is refused before the cast to unsigned would make it huge.
        auto const* punkt = static_cast<Datenpunkt const*>(daten);
        if (punkt->text != nullptr && punkt->zeile >= 0)
            OrdnungsText(static_cast<unsigned>(punkt->zeile), punkt->x, *punkt->text);
    } else if (text == L"NeueArraySchnittKurve" && modul != nullptr) {
        // A null `daten` gives an empty list, which is still handed to the module.
        if (pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"NeueArraySchnittKurve"))
            fenster->SchnittMarkenSetzen(modul, SchnittMarken(static_cast<CSigCurveExt const*>(daten)));
    }
    return 0;
}

// Finds or makes the extraction box for the place and channel of `box` and gives it all boxes of
// that subtype that differ only in mode. Returns null for other types or without the extraction
// group. Nothing is extracted here.
CDatenBoxExtraktModeKurven* CDatenBoxExtraktModeKurven::ExtraktionBilden(CDatenBox* box, int art, bool ordnungsMarken) {
    if (box == nullptr || box->typ != TypZKT)
        return nullptr;
    CDatenBoxWurzel* wurzel = box->wurzel;
    CDatenBox* gruppe = wurzel != nullptr ? wurzel->BoxMitTyp(TypGruppe, 24) : nullptr;
    if (gruppe == nullptr) {
        // The data page always makes the group; a tree without it cannot take extractions.
        AfxMessageBox(PellionFormatString(TextKeineExtraktionsGruppe, box->PfadName().GetString()),
                      MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    CQuinterMFC schluessel = box->quinter;
    // The wildcard mode makes the search below match every mode of the same key.
    schluessel.Mode(L"*");
    CObList gesammelt;
    wurzel->BoxenSammeln(&gesammelt, TypZKT, box->untertyp, true, &schluessel);
    CString const modus = PellionLoadString(299);
    CQuinterMFC datenSchluessel = box->datenQuinter;
    datenSchluessel.Mode(modus);
    // The wildcard is replaced by the fixed text 299, so each call for the same place and channel
    // leads to the same extraction box.
    schluessel.Mode(modus);
    // A box of another class under this key gives null in the cast and is treated as not found.
    auto* extraktion = dynamic_cast<CDatenBoxExtraktModeKurven*>(
        gruppe->BoxSuchenNachQuinter(schluessel, CString(), 7, box->untertyp));
    if (extraktion == nullptr) {
        extraktion = new CDatenBoxExtraktModeKurven;
        extraktion->Initialisieren(wurzel->datenReferenzBox != nullptr ? wurzel->datenReferenzBox->DieMRefSammlung()
                                                                       : nullptr,
                                   7, box->untertyp);
        extraktion->name.Format(L"%s %s, %s", datenSchluessel.Mode().GetString(),
                                datenSchluessel.Location().GetString(), datenSchluessel.Channel().GetString());
        extraktion->TexteAusQuinter(schluessel);
        extraktion->datenQuinter = datenSchluessel;
        gruppe->UnterboxEinfuegen(extraktion, nullptr);
        if (wurzel->boxListe != nullptr)
            wurzel->boxListe->AddTail(extraktion);
    }
    // Done for found boxes as well as new ones, so a repeated call renews sources, kind and marks.
    extraktion->QuellBoxenSetzen(gesammelt);
    extraktion->extraktionsArt = art;
    extraktion->ordnungsMarken = ordnungsMarken;
    // Called last, when the box is in the tree and has its sources and kind, so the callback meets
    // a complete box.
    wurzel->rueckruf();
    return extraktion;
}
