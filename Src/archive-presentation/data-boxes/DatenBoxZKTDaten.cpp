// The limit-curve box's extraction: curves, point lists and limits per measurement, their colours
// and states, the arrays a spectrogram shows, the limit check of the focus measurement, and the
// feed of a signal-curve plot (normal, marked, focus; ungrouped before grouped).

#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/PellionWindows.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"

#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"
#include "archive/ValMonStore.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "module-framework/Module.h"

#include "legacy/ResampleTool4SigCurve.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveAssistent.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

// Subtype 8 takes a curve without a point list as a point list below this many points.
constexpr unsigned KurveAlsPaareBis = 10000;
// Resampling of array rows: linear between neighbours, the ends held.
constexpr CResampleTool::InterpOpts ZeilenResampling = 5;

// Null stands for "no options"; callers then treat each option as switched off.
CDarstellOptionen const* Optionen(CDatenBoxWurzel const* wurzel) {
    return wurzel != nullptr && wurzel->umgebung != nullptr ? wurzel->umgebung->DarstellOptionen() : nullptr;
}

// The reference stored as ExtData is the key by which the lists find an entry again, for
// recolouring, for the limit check and for pairing a curve with its limit. An entry without it is
// lost to those lookups.
void Kennzeichnen(CSignal* signal, int farbe, unsigned zustand, CString const& legende, CDatenReferenz* referenz) {
    signal->SetColor(farbe);
    signal->SigType(zustand);
    signal->SetExtName(legende);
    signal->SetExtData(referenz);
}

bool HatKurven(CSigCurveArray const* array) { return array != nullptr && array->ALen() > 0; }

// A curve's copy takes its samples and axes; its date, colour and state come along here.
void Uebernehmen(CSigCurveExt& ziel, CSigCurveExt const& quelle) {
    ziel.Date(quelle.Date());
    ziel.SetColor(quelle.Color());
    ziel.SigType(quelle.SigType());
}

void ArrayKopieren(CSigCurveArray& ziel, CSigCurveArray const& quelle) {
    ziel = quelle;
    // Rows are matched by index after the assignment. Without this pass the rows would lack the
    // date, which ArrayVisualizerBeliefern uses as the position of the cut.
    for (unsigned i = 0; i < ziel.ALen(); ++i)
        if (CSigCurveExt* zeile = ziel.Kurve(i); zeile != nullptr && quelle.Kurve(i) != nullptr)
            Uebernehmen(*zeile, *quelle.Kurve(i));
}

// Empties an array's rows; their storage stays for the next fill.
void ZeilenLeeren(CSigCurveArray* array) {
    if (array != nullptr)
        array->Expandieren(0);
}

bool Endlich(CSigPairs const& paare) {
    // Tests the values and not the x positions; an empty list counts as finite.
    for (unsigned i = 0; i < paare.NPaare(); ++i)
        if (!std::isfinite(paare.Wert(i)))
            return false;
    return true;
}

bool Endlich(CSigCurveExt const& kurve) {
    // The curve's index range may reach beyond its storage, so it is clamped first. With IMin -3,
    // IMax 120 and 100 samples, the samples 0 to 99 are tested.
    int const von = std::max(kurve.IMin(), 0);
    int const bis = std::min(kurve.IMax(), int(kurve.DLen()) - 1);
    for (int i = von; i <= bis; ++i)
        if (!std::isfinite(kurve[i]))
            return false;
    return true;
}

// Flag 1 takes only marked measurements, flag 2 only unmarked ones; `gefiltert` remembers a skip.
bool Ausgefiltert(CMessungReferenz const* messung, int flags, bool& gefiltert) {
    // A missing measurement counts as unmarked. gefiltert is never set back here, so after the
    // loop it tells whether anything was left out, which turns a count of 0 into -1.
    bool const weg = MarkenfilterLaesstAus(messung != nullptr && messung->IstMarkiert(), flags);
    gefiltert = gefiltert || weg;
    return weg;
}

// The entry of the measurement's reference, and its limit entry when there is a place for it.
template <class Eintrag, class Finde>
bool EintragZurMessung(CDatenReferenzBox const* box, CMessungReferenz const* messung, Eintrag** eintrag,
                       Eintrag** grenze, Finde finde) {
    // The entry decides the result: without it both places stay untouched, even if a limit exists.
    // With it, the limit place is written in any case, with null when there is no limit.
    CDatenReferenz* referenz = box != nullptr ? box->DRefZurMessung(messung) : nullptr;
    Eintrag* gefunden = referenz != nullptr ? finde(referenz, false) : nullptr;
    if (gefunden == nullptr)
        return false;
    if (eintrag != nullptr)
        *eintrag = gefunden;
    if (grenze != nullptr)
        *grenze = finde(referenz, true);
    return true;
}

}  // namespace

// The mark wins over the focus. A measurement that has both gets state 1, so its entries go to a
// plot in the marked pass and not in the focus pass.
unsigned CDatenBoxZKT::ZustandVon(CMessungReferenz const* messung) {
    if (messung == nullptr)
        return ZustandNormal;
    if (messung->IstMarkiert())
        return ZustandMarkiert;
    return messung->HatFokus() ? ZustandFokus : ZustandNormal;
}

float CDatenBoxZKT::XFaktor() const {
    CDarstellOptionen const* optionen = Optionen(wurzel);
    bool const skalieren =
        optionen != nullptr && (optionen->LegendenFlags() & CDarstellOptionen::LegendeOrdnungenSkalieren);
    return skalieren ? xSkalierung : 1.0f;
}

CString CDatenBoxZKT::ArrayLegende(CMessungReferenz const* messung) const {
    return LegendeBilden(messung, nullptr, true);
}

bool CDatenBoxZKT::Kurve2Beschaffen(CGtrExtraktor*, CDatenReferenz*) { return false; }

bool CDatenBoxZKT::ArrayDatenBeschaffen(CGtrExtraktor* extraktor, CDatenReferenz* referenz, CSigCurveArray* ziel) {
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CString pfad;
    if (extraktor == nullptr || referenz == nullptr || umgebung == nullptr ||
        !umgebung->ArchivNamenNennen(referenz->Messung(), pfad))
        return false;
    // This fetch reopens every time, and what a curve fetch kept open is forgotten.
    ArchivVergessen(extraktor);
    // Closed before opening, because the extractor may still hold the archive of another
    // measurement.
    extraktor->ArchivSchliessen();
    if (!extraktor->ArchivOeffnen(pfad, nullptr))
        return false;
    CQuinterMFC const& k = datenQuinter;
    CGtrVMSStore* speicher = nullptr;
    bool gelesen = false;
    try {
        // A missing chunk or an unknown key leaves speicher null and gelesen false; the test after
        // closing then returns before speicher is used.
        if (extraktor->ValMonChunk() != nullptr)
            speicher = extraktor->ValMonChunk()->LiefereVmsZu(k.Mode().GetString(), k.Channel().GetString(),
                                                              k.Location().GetString(), k.Instrument().GetString(),
                                                              k.Parameter().GetString(), k.Sensor().GetString());
        if (speicher != nullptr) {
            // The request for the curves has to be made before the chunk is extracted, as that
            // call does the reading.
            speicher->SollKurvenAuslesen(1);
            gelesen = extraktor->DatenChunkExtrahieren(speicher, referenz->StartImFile());
        }
    } catch (...) {
        extraktor->ArchivSchliessen();
        throw;
    }
    extraktor->ArchivSchliessen();
    // gelesen can be true only with a store, so its test guards the access to speicher behind it.
    if (!gelesen || speicher->Kurven() == nullptr)
        return false;
    if (ziel != nullptr) {
        // Copied because the arrays belong to the store and the next read may replace them.
        ArrayKopieren(*ziel, *speicher->Kurven());
        return HatKurven(ziel);
    }
    if (datenArray == nullptr)
        datenArray = new CSigCurveArray;
    if (grenzArray == nullptr)
        grenzArray = new CSigCurveArray;
    ArrayKopieren(*datenArray, *speicher->Kurven());
    // grenzArray is left as it is when the store has no limits. Extrahieren empties it and clears
    // zusatzMerker beforehand, so limits of an earlier focus measurement do not show up again.
    if (HatKurven(speicher->Grenzen())) {
        ArrayKopieren(*grenzArray, *speicher->Grenzen());
        if (CSigCurveExt* erste = grenzArray->Kurve(0))
            erste->SetColor(int(grenzFarbe));
        zusatzMerker = true;
    }
    CString const legende = ArrayLegende(referenz->Messung());
    datenArray->Name() = legende;
    grenzArray->Name() = legende;
    return HatKurven(datenArray);
}

void CDatenBoxZKT::ArrayVorratAnlegen(unsigned anzahl) {
    // The pool grows and does not shrink. Going from 3 to 5 moves the three existing pointers over
    // and creates two arrays; deleting the old table frees the pointers' storage, not the arrays.
    if (arrayVorratGroesse < anzahl) {
        auto** neu = new CSigCurveArray*[anzahl];
        for (uint32_t i = 0; i < anzahl; ++i)
            neu[i] = i < arrayVorratGroesse ? arrayVorrat[i] : new CSigCurveArray;
        delete[] arrayVorrat;
        arrayVorrat = neu;
        arrayVorratGroesse = anzahl;
    }
    arrayVorratBenutzt = 0;
}

// Tries the cheap ways first: recolouring loaded curves, then showing a finished evaluation.
// Otherwise it empties the lists, reads the measurements and finally rebuilds the arrays from the
// new entries.
int CDatenBoxZKT::Extrahieren(CGtrExtraktor* extraktor, int flags) {
    if (untertyp == 0)
        return 1;
    if (datenReferenzBox == nullptr || datenReferenzBox->IsEmpty())
        return 0;
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CDarstellOptionen const* optionen = Optionen(wurzel);
    alleArrays = optionen != nullptr && optionen->AlleMessungenLaden();
    bool const spektrogramm = untertyp == 9 || untertyp == 11;
    // Spectrograms are excluded because FarbenNachfuehren does nothing for them and would return
    // 0.
    if ((flags & 0x20) && geladen && !spektrogramm)
        return FarbenNachfuehren(flags);
    // The evaluation is copied, so datenArray can be refilled later without touching
    // auswerteArray. The limits are emptied because they belong to the measurement shown before.
    if ((flags & 0x40) && ausgewertet && spektrogramm) {
        if (datenArray == nullptr)
            datenArray = new CSigCurveArray;
        if (auswerteArray != nullptr)
            ArrayKopieren(*datenArray, *auswerteArray);
        else
            ZeilenLeeren(datenArray);
        ZeilenLeeren(grenzArray);
        return 1;
    }
    CDatenBox::Extrahieren(extraktor, flags);
    if (umgebung != nullptr)
        zusatzFarbe = uint32_t(umgebung->LayoutFarbe(CDatenBoxUmgebung::Markierung));
    // Flag 0x10 spares curves and point lists, but the limits below are dropped regardless. A kept
    // curve whose measurement is not read again has no limit then, and KurvenArraysBilden puts the
    // curve itself in its place.
    if ((flags & 0x10) == 0) {
        kurven.AllesInDenVorrat();
        paare.AllesInDenVorrat();
    }
    grenzKurven.AllesInDenVorrat();
    grenzPaare.AllesInDenVorrat();
    kurvenName.Empty();
    zusatzMerker = false;
    xMaximum = 0.0f;
    // The call with nulls makes DatenBeschaffen forget which archives it left open. The first
    // fetch then opens its archive itself and does not rely on one that was closed in the
    // meantime.
    DatenBeschaffen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    float const xFaktor = XFaktor();

    int anzahl = 0;
    bool gefiltert = false;
    try {
        if (spektrogramm) {
            ZeilenLeeren(datenArray);
            ZeilenLeeren(grenzArray);
            CDatenReferenz* fokus = datenReferenzBox->FindeFokusMessung();
            // A spectrogram box shows the focus measurement's data. Without one both arrays stay
            // as just emptied, and the method ends early with 1.
            if (fokus == nullptr)
                return 1;
            if (untertyp == 9) {
                anzahl = ArrayDatenBeschaffen(extraktor, fokus, nullptr) ? 1 : 0;
                if (alleArrays) {
                    // One place per reference is enough, since each reference fills at most one
                    // array; the index below therefore stays inside the pool.
                    ArrayVorratAnlegen(datenReferenzBox->Anzahl());
                    for (int index = datenReferenzBox->ErsterSichtbarerIndex(); index >= 0;) {
                        CDatenReferenz* referenz = datenReferenzBox->NaechsteSichtbareReferenz(index);
                        if (referenz == fokus)
                            continue;
                        // The next free array is filled first and counted only on success, so a
                        // failed fetch leaves its place to the next measurement. If the second of
                        // three fails, places 0 and 1 are used and the count is 2.
                        CSigCurveArray* array = arrayVorrat[arrayVorratBenutzt];
                        if (!ArrayDatenBeschaffen(extraktor, referenz, array))
                            continue;
                        int const farbeDerKurven = KurvenFarbe(referenz->Messung(), int(farbe), 0);
                        for (unsigned i = 0; i < array->ALen(); ++i)
                            if (CSigCurveExt* zeile = array->Kurve(i))
                                zeile->SetColor(farbeDerKurven);
                        ++arrayVorratBenutzt;
                    }
                } else {
                    arrayVorratBenutzt = 0;
                }
            } else {
                anzahl = Kurve2Beschaffen(extraktor, fokus) ? 1 : 0;
                arrayVorratBenutzt = 0;
            }
        } else {
            for (int index = datenReferenzBox->ErsterSichtbarerIndex(); index >= 0;) {
                CDatenReferenz* referenz = datenReferenzBox->NaechsteSichtbareReferenz(index);
                CMessungReferenz* messung = referenz->Messung();
                if (Ausgefiltert(messung, flags, gefiltert))
                    continue;
                CSigCurveExt* kurve = nullptr;
                CSigCurveExt* grenze = nullptr;
                CSigPairs* punkte = nullptr;
                CSigPairs* polygon = nullptr;
                // A measurement that cannot be read is passed over without ending the extraction;
                // it does not count and uses up no colour number.
                if (!DatenBeschaffen(extraktor, referenz, &kurve, &grenze, &punkte, &polygon))
                    continue;
                // Counted before the colour is chosen, so the first measurement read has number 1.
                ++anzahl;
                bool const mitPunkten = punkte != nullptr && punkte->NPaare() > 0;
                // A filled point list takes precedence over the curve, and legend and name follow
                // the same choice so that they fit the entry on show.
                CSignal const* quelle = mitPunkten ? static_cast<CSignal const*>(punkte) : kurve;
                CString const legende = KurvenLegende(messung, quelle);
                if (kurvenName.IsEmpty() && quelle != nullptr)
                    kurvenName = quelle->Name();
                int const kurvenFarbe = KurvenFarbe(messung, int(farbe), anzahl);
                unsigned const zustand = ZustandVon(messung);
                int const grenzFarbeHier = GrenzFarbe(messung, int(grenzFarbe), int(zustand));

                CSigPairs* neuePaare = nullptr;
                // An empty point list counts as none. For subtype 8 a curve then takes its place
                // if it is short enough: 8000 points become a point list, 12000 stay a curve.
                if (mitPunkten) {
                    neuePaare = paare.NeuesObjekt(punkte);
                } else if (untertyp == 8 && kurve != nullptr && kurve->DLen() < KurveAlsPaareBis) {
                    neuePaare = paare.NeuesObjekt(0);
                    *neuePaare = *kurve;
                }
                if (neuePaare != nullptr)
                    Kennzeichnen(neuePaare, kurvenFarbe, zustand, legende, referenz);
                // A polygon displaces the limit curve, which is stored further down only when
                // there is no polygon. The limit bit keeps these entries from being selected in a
                // plot.
                if (polygon != nullptr)
                    Kennzeichnen(grenzPaare.NeuesObjekt(polygon), grenzFarbeHier, zustand | ZustandGrenze, legende,
                                 referenz);
                // Reached only when no point list was made, so a reading goes into one of the two
                // lists and is not drawn twice.
                if (neuePaare == nullptr && kurve != nullptr) {
                    CSigCurveExt* neu = kurven.NeueKurve(kurve);
                    if (neu != nullptr) {
                        // The factor is set before XMax is asked, so that xMaximum is taken from
                        // the curve as it will be shown.
                        neu->SetScaleFactor(xFaktor);
                        Kennzeichnen(neu, kurvenFarbe, zustand, legende, referenz);
                        xMaximum = std::max(xMaximum, neu->XMax());
                    }
                }
                if (polygon == nullptr && grenze != nullptr) {
                    CSigCurveExt* neu = grenzKurven.NeueKurve(grenze);
                    if (neu != nullptr) {
                        neu->SetScaleFactor(xFaktor);
                        Kennzeichnen(neu, grenzFarbeHier, zustand | ZustandGrenze, legende, referenz);
                    }
                }
            }
        }
    } catch (...) {
        // Closing and forgetting belong together: an archive that is closed but still remembered
        // would be taken as open by the next fetch.
        if (extraktor != nullptr)
            extraktor->ArchivSchliessen();
        DatenBeschaffen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        throw;
    }
    if (extraktor != nullptr)
        extraktor->ArchivSchliessen();
    DatenBeschaffen(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (anzahl > 0) {
        // The two kinds run in opposite directions. Curve boxes build their arrays from the lists,
        // while a spectrogram box fills its lists from the rows of the array, so a plot can be fed
        // from the lists in either case.
        if (untertyp != 9) {
            KurvenArraysBilden();
        } else if (ArraysInDieListen() && datenArray->ALen() < 5) {
            AfxMessageBox(PellionLoadString(pellion_text::WenigerAlsFuenfKurven), MB_ICONINFORMATION);
        }
    }
    // -1 needs both conditions: nothing read and something filtered. If no measurement was
    // filtered and none could be read, the result is 0.
    return anzahl == 0 && gefiltert ? -1 : anzahl;
}

// Works without an archive: the entries of the last extraction are found by their reference and
// get new colours and states. Spectrograms have no entry per measurement and are left out.
int CDatenBoxZKT::FarbenNachfuehren(int flags) {
    if (untertyp == 9 || untertyp == 11 || datenReferenzBox == nullptr)
        return 0;
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    bool const neuOrdnen = (flags & 8) != 0;
    // Has to happen before the loop, because the entries are put at the end of their lists in the
    // order in which the references are visited.
    if (neuOrdnen && umgebung != nullptr)
        datenReferenzBox->Sortieren(umgebung->Sortierung(), 1);
    if (umgebung != nullptr)
        zusatzFarbe = uint32_t(umgebung->LayoutFarbe(CDatenBoxUmgebung::Markierung));
    float const xFaktor = XFaktor();
    int nummer = 0;
    bool gefiltert = false;
    for (int index = datenReferenzBox->ErsterSichtbarerIndex(); index >= 0;) {
        CDatenReferenz* referenz = datenReferenzBox->NaechsteSichtbareReferenz(index);
        CMessungReferenz* messung = referenz->Messung();
        if (Ausgefiltert(messung, flags, gefiltert))
            continue;
        ++nummer;
        int const kurvenFarbe = KurvenFarbe(messung, int(farbe), nummer);
        unsigned const zustand = ZustandVon(messung);
        int const grenzFarbeHier = GrenzFarbe(messung, int(grenzFarbe), int(zustand));
        // Colour and state of an entry, and in the new order at the end of its list.
        auto nachfuehren = [&](auto& liste, auto* eintrag, int farbeHier, unsigned zustandHier) {
            // Null is the normal case, as a measurement has entries in just some of the four
            // lists.
            if (eintrag == nullptr)
                return;
            eintrag->SetColor(farbeHier);
            eintrag->SigType(zustandHier);
            // Only curves carry an x factor; for point lists this branch is not compiled.
            if constexpr (std::is_same_v<decltype(eintrag), CSigCurveExt*>)
                eintrag->SetScaleFactor(xFaktor);
            // Moving each visited entry to the end sorts the list in one pass. From A B C with the
            // new order C A B the steps give A B C, B C A and finally C A B. Entries that were
            // filtered out remain in front.
            if (neuOrdnen)
                liste.AnsEndeSetzen(eintrag);
        };
        nachfuehren(paare, paare.FindeObjektZuExtData(referenz), kurvenFarbe, zustand);
        nachfuehren(kurven, kurven.FindeKurveZuExtData(referenz), kurvenFarbe, zustand);
        nachfuehren(grenzPaare, grenzPaare.FindeObjektZuExtData(referenz), grenzFarbeHier, zustand | ZustandGrenze);
        nachfuehren(grenzKurven, grenzKurven.FindeKurveZuExtData(referenz), grenzFarbeHier, zustand | ZustandGrenze);
    }
    // A new order changes which curve belongs to which row, so the arrays are built anew from the
    // reordered lists.
    if (neuOrdnen)
        KurvenArraysBilden();
    else
        KurvenArraysAuffrischen();
    return nummer == 0 && gefiltert ? -1 : nummer;
}

bool CDatenBoxZKT::KurvenArraysBilden() {
    // Also ensures that the first and last time below come from at least one curve.
    if (untertyp == 8 || kurven.IstLeer())
        return false;
    if (datenArray == nullptr)
        datenArray = new CSigCurveArray;
    if (grenzArray == nullptr)
        grenzArray = new CSigCurveArray;
    // Both arrays get one row per curve, and row i of either belongs to the same curve; the limit
    // array relies on this even where a limit is missing.
    unsigned const anzahl = unsigned(kurven.Anzahl());
    datenArray->Expandieren(anzahl);
    grenzArray->Expandieren(anzahl);
    datenArray->SetTUnit(CString(L"n"));

    unsigned punkte = 0;
    for (POSITION position = kurven.GetHeadPosition(); position != nullptr;)
        punkte = std::max(punkte, kurven.GetNext(position)->DLen());

    // Row coordinates by time: the span from the earliest to the latest measurement, so that
    // references in another order than by time give no negative coordinates.
    CDarstellOptionen const* optionen = Optionen(wurzel);
    bool const nachZeit = optionen != nullptr && optionen->Zeitachse();
    auto zeitVon = [](CSigCurveExt const* kurve) -> int64_t {
        // A curve without a measurement has time 0 and so pulls the start of the span down to 0.
        auto const* referenz = static_cast<CDatenReferenz const*>(kurve->ExtData());
        return referenz != nullptr && referenz->Messung() != nullptr ? referenz->Messung()->Zeitpunkt() : 0;
    };
    int64_t frueheste = std::numeric_limits<int64_t>::max();
    int64_t spaeteste = std::numeric_limits<int64_t>::min();
    for (POSITION position = kurven.GetHeadPosition(); position != nullptr;) {
        int64_t const zeit = zeitVon(kurven.GetNext(position));
        frueheste = std::min(frueheste, zeit);
        spaeteste = std::max(spaeteste, zeit);
    }
    double const spanne = double(spaeteste - frueheste);
    // Scales the span to the number of curves. Four curves from time 1000 to 1600 give 4/600, so a
    // measurement at 1150 gets the coordinate 1 and the last one 4. With equal times the factor is
    // 1 and all coordinates are 0.
    double const massstab = spanne > 0 ? double(anzahl) / spanne : 1.0;

    // A row of the longest curve's length: the curve itself when it has it, else resampled into
    // `zeile`. The array copies the row.
    CResampleTool4SigCurve resampler;
    auto zeileBilden = [&](CSigCurveExt const* quelle, CSigCurveExt& zeile) -> CSigCurveExt const* {
        // The result points either to the source or into the caller's buffer, so the buffer has to
        // live until the array has taken the row. A curve of 300 points beside one of 400 is
        // resampled to 400.
        if (quelle->DLen() == punkte)
            return quelle;
        // The copy comes first for the axes and other properties; after that the storage is set to
        // the common length and filled by the resampling.
        zeile = *quelle;
        zeile.Malloc(punkte);
        zeile.SetVIMinMax(0, int(punkte) - 1);
        resampler.Resample1d(quelle, &zeile, ZeilenResampling);
        return &zeile;
    };
    auto kennzeichnen = [](CSigCurveExt* zeile, CSigCurveExt const* quelle, float koordinate, CString const& name) {
        zeile->SetColor(quelle->Color());
        zeile->SigType(quelle->SigType());
        zeile->SetExtData(const_cast<void*>(quelle->ExtData()));
        zeile->SetExtName(name);
        // The date of a row serves as its coordinate across the spectrogram and not as the
        // measurement's time. ArrayVisualizerBeliefern reads it back as the place of the cut.
        zeile->Date(koordinate);
    };
    unsigned i = 0;
    for (POSITION position = kurven.GetHeadPosition(); position != nullptr; ++i) {
        CSigCurveExt const* kurve = kurven.GetNext(position);
        // Matched by the reference, not by position, because grenzKurven may have fewer entries
        // than kurven.
        CSigCurveExt const* grenze = grenzKurven.FindeKurveZuExtData(kurve->ExtData());
        if (grenze == nullptr)
            grenze = kurve;
        CSigCurveExt datenPuffer;
        CSigCurveExt grenzPuffer;
        CSigCurveExt const* datenZeile = zeileBilden(kurve, datenPuffer);
        CSigCurveExt const* grenzZeile = zeileBilden(grenze, grenzPuffer);
        // The first row starts the array afresh, the others are appended, and KurvenKomplett
        // closes the row sequence after the loop.
        if (i == 0) {
            datenArray->ErsteKurve(datenZeile);
            grenzArray->ErsteKurve(grenzZeile);
        } else {
            datenArray->WeitereKurve(datenZeile, 0);
            grenzArray->WeitereKurve(grenzZeile, 0);
        }
        // Subtracted as whole numbers before the narrowing: a float holds whole numbers exactly
        // only up to 16777216, so large time values converted directly could fall together.
        float const koordinate = nachZeit ? float(double(zeitVon(kurve) - frueheste) * massstab) : float(i);
        auto const* referenz = static_cast<CDatenReferenz const*>(kurve->ExtData());
        CString const seriennummer =
            referenz != nullptr && referenz->Messung() != nullptr ? referenz->Messung()->Seriennummer() : CString();
        // Applied to the array's own row after insertion, since colour, state and reference have
        // to sit on the copy. A substitute limit row carries the curve's colour and state.
        kennzeichnen(datenArray->Kurve(i), kurve, koordinate, seriennummer);
        kennzeichnen(grenzArray->Kurve(i), grenze, koordinate, seriennummer);
    }
    datenArray->KurvenKomplett(0);
    grenzArray->KurvenKomplett(0);
    return true;
}

bool CDatenBoxZKT::KurvenArraysAuffrischen() {
    if (untertyp == 8)
        return false;
    // Filled rows are rebuilt completely, because they are copies and do not notice new colours or
    // states of the list entries. An array that exists but has been emptied stays empty.
    if (datenArray == nullptr || HatKurven(datenArray))
        return KurvenArraysBilden();
    return true;
}

bool CDatenBoxZKT::ArraysInDieListen() {
    // The lists are cleared before the array is tested, so a false result leaves them empty and
    // not with entries of the previous measurement.
    kurven.AllesInDenVorrat();
    grenzKurven.AllesInDenVorrat();
    paare.AllesInDenVorrat();
    grenzPaare.AllesInDenVorrat();
    if (!HatKurven(datenArray))
        return false;
    auto anhaengen = [](CSigCurveList& liste, CSigCurveArray const& array) {
        for (unsigned i = 0; i < array.ALen(); ++i)
            if (CSigCurveExt const* zeile = array.Kurve(i))
                if (CSigCurveExt* neu = liste.NeueKurve(zeile)) {
                    // Date, colour and state, then name and reference, are passed on explicitly,
                    // so that the lookups by reference work on these entries too, as far as the
                    // row has one.
                    Uebernehmen(*neu, *zeile);
                    neu->SetExtName(zeile->ExtName());
                    neu->SetExtData(const_cast<void*>(zeile->ExtData()));
                }
    };
    anhaengen(kurven, *datenArray);
    if (HatKurven(grenzArray))
        anhaengen(grenzKurven, *grenzArray);
    return true;
}

bool CDatenBoxZKT::KurvenZurMessung(CMessungReferenz const* messung, CSigCurveExt** kurve,
                                    CSigCurveExt** grenze) const {
    // Both lookups share the template; the lambda merely picks the data or the limit list.
    return EintragZurMessung(datenReferenzBox, messung, kurve, grenze, [this](void const* referenz, bool alsGrenze) {
        return (alsGrenze ? grenzKurven : kurven).FindeKurveZuExtData(referenz);
    });
}

bool CDatenBoxZKT::PaareZurMessung(CMessungReferenz const* messung, CSigPairs** punkte, CSigPairs** polygon) const {
    return EintragZurMessung(datenReferenzBox, messung, punkte, polygon, [this](void const* referenz, bool alsGrenze) {
        return (alsGrenze ? grenzPaare : paare).FindeObjektZuExtData(referenz);
    });
}

bool CDatenBoxZKT::GrenzeVerletzt() {
    if (datenReferenzBox == nullptr || datenReferenzBox->IsEmpty() || !geladen)
        return false;
    CDatenReferenz* fokus = datenReferenzBox->FindeFokusMessung();
    if (fokus == nullptr)
        return false;
    // Point lists are looked up first, as in the extraction; the curve is checked only when the
    // focus measurement has no list.
    if (CSigPairs const* punkte = paare.FindeObjektZuExtData(fokus)) {
        CSigPairs const* polygon = grenzPaare.FindeObjektZuExtData(fokus);
        CSigCurveExt const* grenze = polygon == nullptr ? grenzKurven.FindeKurveZuExtData(fokus) : nullptr;
        // Without a limit nothing can be violated, so this comes before the test for finite
        // values: a broken measurement without a limit reports false.
        if (polygon == nullptr && grenze == nullptr)
            return false;
        // Tested before the comparison, because comparisons with a NaN are false and a broken
        // value could slip through a minimum or maximum.
        if (!Endlich(*punkte))
            return true;
        if (polygon != nullptr)
            return !(*punkte < *polygon);
        // The limit curve less the point list, at its smallest: below 0 where the list passes it.
        float const abstand = punkte->MaxKurvenAbstand(grenze, nullptr, false);
        // Written as a negation so that a NaN distance counts as violated. 0 keeps the limit, -0.1
        // breaks it.
        return !(abstand >= 0.0f);
    }
    CSigCurveExt const* kurve = kurven.FindeKurveZuExtData(fokus);
    CSigCurveExt const* grenze = kurve != nullptr ? grenzKurven.FindeKurveZuExtData(fokus) : nullptr;
    // Covers a missing curve as well, since grenze is looked up only when there is one.
    if (grenze == nullptr)
        return false;
    if (!Endlich(*kurve))
        return true;
    // The sign is the reverse of the distance above: here a positive value means that the curve
    // exceeds its limit. The negated test again counts NaN as a violation.
    float const abweichung = CSigCurveAssistent::MaxAbweichung(kurve, grenze, nullptr);
    return !(abweichung <= 0.0f);
}

namespace {

// The passes of one list: 1 normal entries of ungrouped measurements (or none), 2 normal ones of
// grouped measurements, 3 marked, 4 focus.
bool InDurchgang(CSignal const* eintrag, int durchgang) {
    // The limit bit is masked out so that a limit runs in the same pass as its curve: 0x81 becomes
    // 1, the marked pass.
    unsigned const zustand = eintrag->SigType() & 0x7f;
    auto const* referenz = static_cast<CDatenReferenz const*>(eintrag->ExtData());
    CMessungReferenz const* messung = referenz != nullptr ? referenz->Messung() : nullptr;
    switch (durchgang) {
    case 1: return zustand == 0 && (messung == nullptr || messung->GruppenId() < 0);
    case 2: return zustand == 0 && messung != nullptr && messung->GruppenId() != -1;
    case 3: return zustand == 1;
    default: return zustand > 1;
    }
}

template <class Liste>
void Eintragen(CGSigCurvePlot* plot, Liste& liste, int id, int von, int bis) {
    // The list is walked once per pass, which keeps its order within a pass. Entries normal,
    // marked, normal, focus are entered as normal, normal, marked, focus.
    for (int durchgang = von; durchgang <= bis; ++durchgang)
        for (POSITION position = liste.GetHeadPosition(); position != nullptr;) {
            CSignal* eintrag = liste.GetNext(position);
            if (InDurchgang(eintrag, durchgang))
                plot->EnterCurveDirect(eintrag, id);
        }
}

template <class Liste>
void GrenzenEintragen(CGSigCurvePlot* plot, Liste& liste, int id, bool nurLetzte) {
    if (nurLetzte) {
        // The tail is the limit of the measurement handled last, so the choice follows the order
        // of the references.
        if (!liste.IsEmpty())
            plot->EnterCurveDirect(liste.GetAt(liste.GetTailPosition()), id);
    } else {
        Eintragen(plot, liste, id, 1, 3);
    }
    // The loop above stops at pass 3 because the focus limit is entered here for both variants.
    Eintragen(plot, liste, id, 4, 4);
}

}  // namespace

int CDatenBoxZKT::SigCurvePlotBeliefern(CGSigCurvePlot* plot, int flags, CString schluessel) {
    if (untertyp == 0 || plot == nullptr)
        return 0;
    int id = QuellenId(schluessel);
    // With a known id the plot already has entries of this box. They are removed first unless flag
    // 0x10 asks to add to them.
    if (id > 0) {
        if ((flags & 0x10) == 0)
            plot->ResetContent(id);
    } else {
        // A mere refresh must not bring the box into a plot that does not show it yet; it still
        // reports 1.
        if (flags & 0x20)
            return 1;
        id = plot->RegisterSource();
        QuellenIdSetzen(schluessel, id);
    }
    if (!kurven.IsEmpty())
        Eintragen(plot, kurven, id, 1, 4);
    if (!paare.IsEmpty())
        Eintragen(plot, paare, id, 1, 4);
    if (zusatzMerker && (flags & 4) && !(flags & 0x40)) {
        // Polygon or limit curve is decided for the whole box: a single polygon is enough for the
        // limit curves to be left out.
        bool const nurLetzte = (flags & 0x100) != 0;
        if (grenzPaare.IsEmpty())
            GrenzenEintragen(plot, grenzKurven, id, nurLetzte);
        else
            GrenzenEintragen(plot, grenzPaare, id, nurLetzte);
    }
    if (ausgewertet) {
        // For subtype 8 Auswerten has turned the curve into auswertePaare, so entering the curve
        // too would show the same result twice.
        if (auswerteKurve != nullptr && untertyp != 8)
            plot->EnterCurveDirect(auswerteKurve, id);
        if (auswertePaare != nullptr)
            plot->EnterCurveDirect(auswertePaare, id);
    }
    // Comes after the last entry, so that legend and scale can take in everything entered above.
    plot->SetPlotTitle(PlotTitel(), false);
    plot->LegendeAktualisieren();
    plot->PerformAutoscale();
    return 1;
}

int CDatenBoxZKT::ScopeBeliefern(CGnScope* scope, int flags, CString schluessel) {
    if (untertyp == 0 || scope == nullptr)
        return 0;
    int const id = QuellenId(schluessel);
    // As in the plot, a refresh of a scope without this box's source ends here without registering
    // it.
    if (id < 1 && (flags & 0x20))
        return 1;
    pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"CDatenBoxZKT::ScopeBeliefern");
    if (fenster == nullptr)
        return 0;
    std::vector<CSignal*> eintraege;
    for (POSITION position = kurven.GetHeadPosition(); position != nullptr;)
        eintraege.push_back(kurven.GetNext(position));
    for (POSITION position = paare.GetHeadPosition(); position != nullptr;)
        eintraege.push_back(paare.GetNext(position));
    int const neu = fenster->ScopeBeliefern(scope, id, eintraege);
    // The id returned is kept only when the box had none and the call gave a valid one; the next
    // delivery then uses the same source.
    if (id < 1 && neu > 0)
        QuellenIdSetzen(schluessel, neu);
    return 1;
}

int CDatenBoxZKT::ArrayVisualizerBeliefern(CGArrayVisualizer* modul, int flags, CString) {
    if (untertyp == 0 || modul == nullptr || !HatKurven(datenArray))
        return 0;
    pellion::PellionWindows* fenster = pellion::PellionWindowsOrReport(L"CDatenBoxZKT::ArrayVisualizerBeliefern");
    if (fenster == nullptr)
        return 0;
    // Replaces the name that ArrayDatenBeschaffen formed from the legend bits, so the visualizer
    // shows the plot title.
    datenArray->Name() = PlotTitel();
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    auto farbe = [umgebung](CDatenBoxUmgebung::Layoutfarbe welche) {
        return umgebung != nullptr ? umgebung->LayoutFarbe(welche) : 0;
    };
    pellion::SpektrogrammLieferung lieferung;
    // With further measurements on show, the cut of the focus measurement gets the focus and
    // highlighted limit colours to stand out from theirs; otherwise the normal colours do.
    if (arrayVorratBenutzt > 0) {
        lieferung.schnittFarben[0] = farbe(CDatenBoxUmgebung::Fokus);
        lieferung.schnittFarben[1] = farbe(CDatenBoxUmgebung::GrenzeHervorgehoben);
        // Just the first arrayVorratBenutzt places are handed over, since later ones may hold data
        // of an earlier extraction. The arrays remain the property of the box.
        for (uint32_t i = 0; i < arrayVorratBenutzt; ++i)
            lieferung.weitere.push_back(arrayVorrat[i]);
    } else {
        lieferung.schnittFarben[0] = farbe(CDatenBoxUmgebung::KurveNormal);
        lieferung.schnittFarben[1] = farbe(CDatenBoxUmgebung::GrenzeNormal);
    }
    lieferung.schnittFarben[2] = farbe(CDatenBoxUmgebung::KurveNormal);
    lieferung.daten = datenArray;
    lieferung.grenzen = zusatzMerker && (flags & 4) ? grenzArray : nullptr;
    // The row to cut: the last marked one, or the last one with the focus.
    CSigCurveExt const* markiert = nullptr;
    CSigCurveExt const* fokus = nullptr;
    for (unsigned i = 0; i < datenArray->ALen(); ++i)
        if (CSigCurveExt const* zeile = datenArray->Kurve(i)) {
            // Later rows overwrite earlier finds, and the focus is preferred afterwards. For
            // states 1, 2, 1 the last marked row is 2, but the cut goes through row 1, which has
            // the focus.
            unsigned const zustand = zeile->SigType() & 0x7f;
            if (zustand == ZustandMarkiert)
                markiert = zeile;
            else if (zustand == ZustandFokus)
                fokus = zeile;
        }
    CSigCurveExt const* schnitt = fokus != nullptr ? fokus : markiert;
    lieferung.mitSchnitt = schnitt != nullptr;
    // The value 0 without a row is not a position; mitSchnitt tells whether it counts.
    lieferung.schnitt = schnitt != nullptr ? schnitt->Date() : 0.0f;
    fenster->SpektrogrammBeliefern(modul, lieferung);
    return 1;
}

int CDatenBoxZKT::WeiteresModulBeliefern(CGraphMod*, int, CString) { return 0; }

long CDatenBoxZKT::OnMessageFromGraphMod(unsigned long nummer, void* daten, wchar_t const* text, CGraphMod* sender) {
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    if (text == nullptr || umgebung == nullptr)
        return 0;
    CString const nachricht(text);
    // The messages that open and close a selection carry number 0, whereas those in between carry
    // the source id of the box concerned.
    if (nachricht == L"BeginnKurvenPlotSelektion" && nummer == 0) {
        umgebung->ListeAlleMarkenLoeschen();
        umgebung->ErgebnisAuswahlLoeschen();
    }
    if (nachricht == L"KurvenPlotSelektion") {
        if (layoutWurzel == nullptr || sender == nullptr || daten == nullptr)
            return 0;
        int const id = QuellenId(layoutWurzel->SubModules().ModulePositionCode(sender));
        // The number must match the id this box has in the sending module; otherwise the entry
        // belongs to another source and must not be changed here.
        if (id < 1 || static_cast<unsigned long>(id) != nummer)
            return 0;
        auto* eintrag = static_cast<CSignal*>(daten);
        // Limits keep their colour and state and do not mark their measurement.
        if (eintrag->SigType() & ZustandGrenze)
            return 0;
        auto* referenz = static_cast<CDatenReferenz*>(eintrag->ExtData());
        if ((eintrag->IsSigCurveExt() || eintrag->IsSigPairs()) && referenz == nullptr)
            return 0;
        // Colour and state change on the entry at once, so the plot can show them without a new
        // extraction. The mark on the measurement below is what later recolouring goes by.
        eintrag->SetColor(int(zusatzFarbe));
        eintrag->SigType(ZustandMarkiert);
        if (CMessungReferenz* messung = referenz != nullptr ? referenz->Messung() : nullptr) {
            messung->Markieren(true);
            // A negative ident has no row in the result list to select.
            if (messung->PkIdent() >= 0)
                umgebung->ErgebnisZeileWaehlen(messung->PkIdent());
        }
    }
    if (nachricht == L"EndeKurvenPlotSelektion" && nummer == 0) {
        if (umgebung->ZeigeListenSeite())
            umgebung->ListeNeuDarstellen(true);
        else
            umgebung->MarkenNeuDarstellen();
    }
    if (nachricht == L"NeueArraySchnittKurve" && nummer == 0 && untertyp == 7) {
        auto const* kurve = static_cast<CSigCurveExt const*>(daten);
        // A null curve, or one without a reference, passes null on as the new list focus. The
        // reference comes from the row tags set in KurvenArraysBilden.
        auto const* referenz = kurve != nullptr ? static_cast<CDatenReferenz const*>(kurve->ExtData()) : nullptr;
        umgebung->ListenFokusSetzen(referenz != nullptr ? referenz->Messung() : nullptr);
    }
    return 0;
}
