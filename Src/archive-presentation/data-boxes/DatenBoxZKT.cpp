/*
 * Identifies boxes of type TypZKT by five texts (mode, instrument, channel, location, parameter)
 * and fetches their curves from the archives. ZKTBoxHolen finds or creates a box for such texts,
 * and the same texts feed the key, the plot titles and the legends. DatenBeschaffen chooses a
 * store by subtype, opens the archive of the reference if need be, reads the chunk and hands out
 * curves, pairs and limits. Which archive an extractor has open is remembered in one map shared by
 * all boxes, so opening, closing and forgetting must keep that map in step.
 */
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"
#include "archive/ValMonStore.h"

#include "legacy/KurvenLernWerkzeug.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigRaw.h"

#include "platform/core/MessageBox.h"

#include <cwchar>
#include <map>

IMPLEMENT_DYNAMIC(CDatenBoxZKT, CDatenBox)

namespace {

// The archive each extractor last opened for a fetch.
std::map<CGtrExtraktor const*, CString>& OffeneArchive() {
    // Keyed by the address of the extractor, without owning it. An entry is only a hint, which
    // DatenBeschaffen checks against the path and IstOffen before relying on it.
    static std::map<CGtrExtraktor const*, CString> archive;
    return archive;
}

void TextSetzen(CString& ziel, wchar_t const* text) { ziel = text != nullptr ? CString(text) : CString(); }

// A null criterion matches any text; otherwise the texts must be equal, including case.
bool Passt(CString const& text, wchar_t const* kriterium) { return kriterium == nullptr || text == kriterium; }

}  // namespace

CDatenBoxZKT::CDatenBoxZKT() { typ = TypZKT; }

CDatenBoxZKT::~CDatenBoxZKT() {
    // The extractor may go with the box's presentation, and a new one may take its address:
    // forgetting costs only a reopen.
    OffeneArchive().clear();
    delete datenArray;
    delete grenzArray;
    delete lernWerkzeug;
    // The box owns these curves and lists. Those never created are null, which delete ignores.
    for (CSigCurveExt* kurve : {auswerteKurve, regressionsKurve, regressionsKurveFest, mittelwertKurve,
                                standardAbwKurve, minimumKurve, maximumKurve})
        delete kurve;
    for (CSigPairs* liste : {auswertePaare, mittelwertPaare, quadratSummePaare, minimumPaare, maximumPaare})
        delete liste;
    delete auswerteArray;
    // The entries go before the array that holds them. All arrayVorratGroesse slots are deleted,
    // so an unused slot has to be null.
    for (uint32_t i = 0; i < arrayVorratGroesse; ++i)
        delete arrayVorrat[i];
    delete[] arrayVorrat;
}

// Appends to the key of the base, so the buffer needs room for that key plus SchluesselTexteLaenge
// characters, terminator included. Mode "A B", channel "C" and location "D" give "_A_B_C_D"; a
// parameter follows as a further part. The instrument does not enter the key.
void CDatenBoxZKT::SchluesselText(wchar_t* puffer) {
    CDatenBox::SchluesselText(puffer);
    CString teil;
    teil.Format(L"_%s_%s_%s", texte.mode.GetString(), texte.channel.GetString(), texte.location.GetString());
    if (!texte.parameter.IsEmpty())
        teil += L"_" + texte.parameter;
    teil.Replace(L' ', L'_');
    // One character is left for the terminator that wcscat writes. A long key loses its end, which
    // is where the parameter stands.
    if (teil.GetLength() > SchluesselTexteLaenge - 1)
        teil = teil.Left(SchluesselTexteLaenge - 1);
    std::wcscat(puffer, teil.GetString());
}

CString CDatenBoxZKT::BeschreibungText() {
    CString text;
    text.Format(L"%s %s %s %s", name.GetString(), texte.mode.GetString(), texte.location.GetString(),
                texte.channel.GetString());
    return text;
}

// Null texts are stored as empty. QuinterAusTexten runs after all five are set, so that the key is
// not built from a mix of old and new texts, and an evaluation made under the old texts no longer
// counts.
void CDatenBoxZKT::TexteSetzen(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel,
                               wchar_t const* location, wchar_t const* parameter) {
    TextSetzen(texte.mode, mode);
    TextSetzen(texte.instrument, instrument);
    TextSetzen(texte.channel, channel);
    TextSetzen(texte.location, location);
    TextSetzen(texte.parameter, parameter);
    QuinterAusTexten();
    ausgewertet = false;
}

bool CDatenBoxZKT::PasstZuTexten(wchar_t const* mode, wchar_t const* instrument, wchar_t const* channel,
                                 wchar_t const* location, wchar_t const* parameter) const {
    return Passt(texte.mode, mode) && Passt(texte.instrument, instrument) && Passt(texte.channel, channel) &&
           Passt(texte.location, location) && Passt(texte.parameter, parameter);
}

// Spectra (subtype 7) show the curve name and subtype 8 its texts, both only when the legend
// option puts curve names into the title. In all other cases, and for spectra without a curve
// name, the path name is the title.
CString CDatenBoxZKT::PlotTitel() const {
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CDarstellOptionen const* optionen = umgebung != nullptr ? umgebung->DarstellOptionen() : nullptr;
    bool const kurvenNameImTitel =
        optionen != nullptr && (optionen->LegendenFlags() & CDarstellOptionen::LegendeKurvenNameImTitel) != 0;
    if (untertyp == 7) {
        // A report or protocol level of spectra stands for its parent.
        auto const* elternBox = dynamic_cast<CDatenBoxZKT const*>(eltern);
        // elternBox is null when the parent is missing or not a CDatenBoxZKT, and then the box
        // speaks for itself even under one of the two names.
        CDatenBoxZKT const* box =
            elternBox != nullptr && (name == L"SpecReport" || name == L"SpecProtocol") ? elternBox : this;
        if (!kurvenNameImTitel || box->kurvenName.IsEmpty())
            return box->PfadName();
        return box->kurvenName;
    }
    if (untertyp == 8 && kurvenNameImTitel) {
        CString titel;
        titel.Format(L"%s / %s / %s", texte.mode.GetString(), texte.channel.GetString(), texte.location.GetString());
        if (!texte.parameter.IsEmpty())
            titel += L" / " + texte.parameter;
        return titel;
    }
    return PfadName();
}

CString CDatenBoxZKT::KurvenLegende(CMessungReferenz const* messung, CSignal const* signal) const {
    return LegendeBilden(messung, signal, false);
}

// Strings the parts chosen in the options together in a fixed order, each followed by a space.
// Without options or a measurement the legend is empty.
CString CDatenBoxZKT::LegendeBilden(CMessungReferenz const* messung, CSignal const* signal,
                                    bool titelAlsUrsprung) const {
    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CDarstellOptionen const* optionen = umgebung != nullptr ? umgebung->DarstellOptionen() : nullptr;
    CString text;
    if (optionen == nullptr || messung == nullptr)
        return text;
    uint32_t const flags = optionen->LegendenFlags();
    auto teil = [&text](CString const& wert) { text += wert + L" "; };
    // The origin is the plot title if the caller asks for it, otherwise the channel. For a Qmr73
    // measurement the name of the signal takes the channel's place, and without a signal the part
    // is left out.
    if (flags & CDarstellOptionen::LegendeUrsprung) {
        if (titelAlsUrsprung)
            teil(PlotTitel());
        else if (!messung->IstQmr73Messung())
            teil(texte.channel);
        else if (signal != nullptr)
            teil(CString(signal->Name()));
    }
    if (flags & CDarstellOptionen::LegendeDatenName)
        teil(name);
    if (flags & CDarstellOptionen::LegendeSeriennummer)
        teil(messung->Seriennummer());
    if (flags & CDarstellOptionen::LegendeZeitpunkt)
        teil(messung->ZeitText());
    if (flags & CDarstellOptionen::LegendeTyp)
        teil(messung->TypName());
    if (flags & CDarstellOptionen::LegendePruefstand)
        teil(messung->PrfstdName());
    // umgebung needs no check here, because optionen was obtained from it and is not null. This
    // last part gets no space after it.
    if (flags & CDarstellOptionen::LegendeZusatzInfo)
        text += umgebung->ZusatzInfoWert(messung, optionen->ZusatzText());
    return text;
}

// Drops only the memory and does not close the archive. The next fetch with this extractor closes
// and opens again.
void CDatenBoxZKT::ArchivVergessen(CGtrExtraktor const* extraktor) { OffeneArchive().erase(extraktor); }

// Returns the first direct sub-box matching the texts, or creates one; deeper levels are not
// searched. A null text matches anything in the search but becomes empty in a new box. The order
// of the arguments differs from PasstZuTexten and TexteSetzen, where the instrument comes second.
// All are plain strings, so the compiler does not notice a swap.
CDatenBox* CDatenBox::ZKTBoxHolen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                  wchar_t const* parameter, wchar_t const* instrument) {
    for (POSITION position = unterboxen.GetHeadPosition(); position != nullptr;) {
        auto* box = static_cast<CDatenBox*>(unterboxen.GetNext(position));
        auto* zkt = box->typ == TypZKT ? dynamic_cast<CDatenBoxZKT*>(box) : nullptr;
        if (zkt != nullptr && zkt->PasstZuTexten(mode, instrument, channel, location, parameter))
            return zkt;
    }
    auto* neu = new CDatenBoxZKT;
    neu->Initialisieren(datenReferenzBox != nullptr ? datenReferenzBox->DieMRefSammlung() : nullptr, TypZKT, 0);
    neu->TexteSetzen(mode, instrument, channel, location, parameter);
    // The name is the first non-empty text in this order: with only mode "M" and channel "C"
    // given, the box is called "C". It is set before Einfuegeposition is asked, which thus sees
    // the finished box.
    for (wchar_t const* text : {parameter, location, instrument, channel, mode})
        if (text != nullptr && *text != L'\0') {
            neu->name = text;
            break;
        }
    UnterboxEinfuegen(neu, Einfuegeposition(neu));
    if (wurzel != nullptr && wurzel->boxListe != nullptr)
        wurzel->boxListe->AddTail(neu);
    return neu;
}

// Reads the data of one reference and hands out what the caller has a pointer for; null output
// pointers are skipped. On false no output has been written. A null extractor fetches nothing: it
// empties the memory of open archives and returns true.
bool CDatenBoxZKT::DatenBeschaffen(CGtrExtraktor* extraktor, CDatenReferenz* referenz, CSigCurveExt** kurve,
                                   CSigCurveExt** grenze, CSigPairs** paare, CSigPairs** grenzPaare) {
    if (extraktor == nullptr) {
        OffeneArchive().clear();
        return true;
    }
    CQuinterMFC const& k = datenQuinter;
    CCurveStore* speicher = nullptr;
    CGtrMCCStore* spektren = nullptr;
    if (untertyp == 7) {
        // spektren is set only here, so further down it also tells that the store is one of
        // spectra.
        if (extraktor->CurveChunk() != nullptr)
            speicher = spektren = extraktor->CurveChunk()->LiefereMccZu(
                k.Mode().GetString(), k.Channel().GetString(), k.Location().GetString(), k.Instrument().GetString(),
                k.Parameter().GetString(), k.Sensor().GetString());
    } else if (untertyp == 8) {
        if (extraktor->ValMonChunk() != nullptr)
            speicher = extraktor->ValMonChunk()->LiefereVmcZu(k.Mode().GetString(), k.Channel().GetString(),
                                                              k.Location().GetString(), k.Instrument().GetString(),
                                                              k.Parameter().GetString(), k.Sensor().GetString());
    } else {
        AfxMessageBox(PellionLoadString(pellion_text::ZktUnbekannterSubtyp), MB_ICONSTOP);
        return false;
    }
    if (speicher == nullptr)
        return false;
    // Requested before the chunk is read, since the curves handed out below come from that
    // reading.
    speicher->SollKurvenAuslesen(true);

    CDatenBoxUmgebung const* umgebung = wurzel != nullptr ? wurzel->umgebung : nullptr;
    CString pfad;
    if (referenz == nullptr || umgebung == nullptr || !umgebung->ArchivNamenNennen(referenz->Messung(), pfad))
        return false;
    auto& offene = OffeneArchive();
    auto const offen = offene.find(extraktor);
    // The open archive is reused only if it is remembered for this extractor, has the same path
    // and is still open. Successive references from one file therefore cost a single opening.
    if (offen == offene.end() || offen->second != pfad || !extraktor->IstOffen()) {
        // Erased before the attempt and entered again only after success, so a failed opening
        // leaves no entry claiming an open archive.
        offene.erase(extraktor);
        extraktor->ArchivSchliessen();
        if (!extraktor->ArchivOeffnen(pfad, nullptr))
            return false;
        offene[extraktor] = pfad;
    }
    bool gelesen = false;
    try {
        gelesen = extraktor->DatenChunkExtrahieren(speicher, referenz->StartImFile());
    } catch (...) {
        // The archive is closed before the error reaches the caller.
        extraktor->ArchivSchliessen();
        offene.erase(extraktor);
        throw;
    }
    if (!gelesen) {
        // After a failed read the archive is closed and forgotten, so that the next fetch starts
        // with a fresh opening.
        extraktor->ArchivSchliessen();
        offene.erase(extraktor);
        return false;
    }
    // The read itself worked and merely brought no curves, so the archive stays open and
    // remembered for the next reference.
    if (!speicher->KurvenWirklichVorhanden())
        return false;
    if (kurve != nullptr)
        *kurve = speicher->Kurve();
    if (untertyp == 8 && paare != nullptr)
        *paare = speicher->DieDaten();
    // For subtype 8 a limit polygon takes precedence: if there is one, a limit curve is not looked
    // at and *grenze stays untouched. zusatzMerker records that a limit exists even when the
    // caller did not ask for it, and is not cleared here.
    if (untertyp == 8 && speicher->KurveVorhanden(CCurveStore::BitLimitPolygon)) {
        if (grenzPaare != nullptr)
            *grenzPaare = speicher->GrenzPolygon();
        zusatzMerker = true;
    } else if (speicher->KurveVorhanden(CCurveStore::BitLimit)) {
        if (grenze != nullptr)
            *grenze = speicher->Grenze();
        zusatzMerker = true;
    }
    CMessungReferenz* messung = referenz->Messung();
    // The presentation is asked first, so that repeated fetches for the same measurement do not
    // add a second info box. Channel infos come with spectra only, store infos with subtype 8
    // only.
    if (spektren != nullptr && spektren->HatChannelInfo() && !umgebung->HatKanalInfoBox(this, messung))
        umgebung->KanalInfoBoxHinzufuegen(this, spektren, messung);
    if (untertyp == 8 && !umgebung->HatSpeicherInfoBox(this, messung))
        umgebung->SpeicherInfoBoxHinzufuegen(this, speicher, messung);
    return true;
}
