#pragma once
// CGtrArPrDatenBaum, the data page's tree of data boxes without its window: the fixed boxes of
// the skeleton, the owned boxes the filling creates, and the filling of the tree from a
// measurement's archive chunk (general data, information, reports and the key levels of
// spectra, curves and spectrograms) with the local-time correction. Main thread only.

#include "archive-presentation/PellionExport.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxAlleInfos.h"
#include "archive-presentation/data-boxes/DatenBoxBerichte.h"

#include "archive/QuinterMFC.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class _ProgressContainer;
class CAdditionalInfoTable;
class CArchiveDataTable;
class CCurveStore;
class CDatenReferenz;
class CDatenSeitenFenster;
class CEzakeweStore;
class CGtrMCCStore;
class CGtrProtocolStore;
class CGtrVMCStore;
class CGtrExtraktor;
class CGtrInfoStore;
class CGtrVMSStore;
class CMainDataTable;
class CMessungReferenz;
class CMessungReferenzSammlung;
class CModule;
class CProtocolTable;
class CResourceSea;
class CTemporaryTable;

// What an import from the result database reads: the database page's main-data, protocol,
// additional-information and archive-data tables, and the archive file of a measurement.
struct PELLION_EXPORT CDatenbankQuellen {
    CMainDataTable* hauptDaten = nullptr;
    CProtocolTable* protokoll = nullptr;
    CAdditionalInfoTable* zusatzInfos = nullptr;
    CArchiveDataTable* archivDaten = nullptr;
    std::function<bool(CMessungReferenz const*, CString&)> archivName;
};

class PELLION_EXPORT CGtrArPrDatenBaum {
public:
    CGtrArPrDatenBaum();
    ~CGtrArPrDatenBaum();
    CGtrArPrDatenBaum(CGtrArPrDatenBaum const&) = delete;
    CGtrArPrDatenBaum& operator=(CGtrArPrDatenBaum const&) = delete;

    // Builds the skeleton once on the collection, with the reader the filling reads through and
    // the application sea of "AdditionalInfoOrder", "ZeitzonenOrtszeitKorrektur" and
    // "KurvenParameterMaxImmerZeigen" (may be null). The list flags come from "AdditionalInfoOrder".
    void Erzeugen(CMessungReferenzSammlung* sammlung, CGtrExtraktor* extraktor, CResourceSea* sea,
                  CModule* layoutWurzel = nullptr);

    // "ZeitzonenOrtszeitKorrektur": value 0 switches the correction, value 1 the fixed recording
    // bias; each keeps its value when absent.
    void ZeitzonenEinstellungenLesen();
    // Every reference of the tree removed, the boxes kept; the time-zone settings read again.
    void KomplettEntleeren();
    void MessungEntfernen(CMessungReferenz* messung);

    // Reads the measurement's main chunk (from the reader's open archive, else from `archiv`) and
    // adds its content; 1 read, 0 not read (the tree unchanged). `suffix` (may be null) is appended
    // to every channel text. A storage exception is shown and written to the output window.
    int DatenInhaltEinlesen(CMessungReferenz* messung, CString const& archiv, wchar_t const* suffix);
    // Adds the content of the query's measurements (registered in the collection before; other
    // idents are skipped) from the database: information, single values (from the protocol
    // table, or with `mitDaten` and no protocol rows from the archives; without `mitDaten` a
    // reference in "(nicht geladen)") and the curves of the archive-data rows. Database errors
    // are thrown (CDatabaseAccessorException), a progress interruption too. 1.
    int DatenbankInhaltEinlesen(CDatenbankQuellen const& quellen, CTemporaryTable const& messungen,
                                _ProgressContainer& fortschritt, bool mitDaten, wchar_t const* suffix);
    // The boxes below "weitere Informationen" for every additional information of the chunk.
    void ZusatzInfosEinlesen(CMessungReferenz* messung, CGtrInfoStore* info);
    // One information value of a database row: the box below "weitere Informationen" of that name,
    // or a new one of that subtype placed by "AdditionalInfoOrder", gets a reference at position 0
    // with the value as its text.
    void ZusatzInfoEintragen(CMessungReferenz* messung, CString const& name, CString const& wert, int untertyp);
    // The single values of the protocol chunk (both formats) and of the single-value chunk below
    // "Einzahlkennwerte"; `suffix` (may be null) appended to every channel.
    void ProtokollEinlesen(CMessungReferenz* messung, CGtrProtocolStore* speicher, wchar_t const* suffix);
    void EzakeweEinlesen(CMessungReferenz* messung, CEzakeweStore* speicher, wchar_t const* suffix);
    // The channel information of a spectrum and the track and trigger information of a curve as
    // information boxes below the curve box.
    void KanalInfoEinlesen(CGtrMCCStore* speicher, CDatenBox* kurvenBox, CMessungReferenz* messung);
    void SpurInfoEinlesen(CGtrVMCStore* speicher, CDatenBox* kurvenBox, CMessungReferenz* messung);
    // The sibling a new information box goes before (null: at the end) and its list flag, from
    // and into "AdditionalInfoOrder".
    CDatenBox* ZusatzInfoEinordnen(CString const& name, bool& flag);
    // Empty mode: true. Category 0 spectrograms, 1 curves, 2 the whole tree, 3 gear-shift forces:
    // the first box below it whose mode text equals the mode holds data for the measurement.
    bool MessungHatDatenInMode(CMessungReferenz* messung, CString const& mode, int kategorie);

    // Empty key: true; else the information box of that name below "weitere Informationen" holds
    // that value for the measurement (the stored value without surrounding blanks).
    bool MessungHatEigenschaft(CMessungReferenz* messung, CString const& name, CString const& wert);
    // The measurement's value of the named information, empty when it has none; without such an
    // information box "Zusatzinformation '%1' nicht vorhanden." in a message box and empty.
    CString ZusatzInfoText(CMessungReferenz* messung, CString const& name);
    // An existing information box's values become the measurements' extra label of the column:
    // true; otherwise that label is cleared: false.
    bool ZusatzInfosSetzen(CString const& name, int spalte);
    // The first channel information box (subtype 32, else 43), or track information box (35),
    // found from the box holds data for the measurement.
    bool HatKanalInfo(CDatenBox* box, CMessungReferenz* messung);
    bool HatSpurInfo(CDatenBox* box, CMessungReferenz* messung);

    // For single values, curves, spectra, spectrograms and gear-shift forces: the mode texts of
    // the first-level and the channel texts of the second-level sub-boxes with data, each once,
    // in tree order.
    void ModesUndKanaeleSammeln(std::vector<CString>& modes, std::vector<CString>& kanaele);
    // The root of the layout pages, in which the boxes find their graphic modules: set on every
    // box of the tree (boxes made later take it from their parent).
    void LayoutWurzelSetzen(CModule* layoutWurzel);
    // The distinct values the type box, or the test-bench box, holds for the visible measurements.
    void TypenSammeln(std::set<CString>& typen) const;
    void PruefstaendeSammeln(std::set<CString>& pruefstaende) const;

    // The list flag of an information box (the general-data tables take part only with it).
    bool ListenFlag(CDatenBox const* box) const;
    void ListenFlagSetzen(CDatenBox const* box, bool an);

    // The local bias (minutes, standard time) and the two settings.
    int lokalerBias = 0;
    bool zeitzonenKorrektur = true;
    int festerAufnahmeBias = -1;
    // The reader's exception mode during an import.
    bool extraktorExceptions = false;
    // The data page's window (may be null): information boxes that join a curve box the tree
    // already shows are added to the tree through it.
    CDatenSeitenFenster* fenster = nullptr;

    // The fixed boxes, in the order of the skeleton.
    CDatenBoxWurzel wurzel;
    CDatenBoxAlleInfos allgemeineDaten;
    CDatenBox* zeitpunkt = nullptr;
    CDatenBox* seriennummer = nullptr;
    CDatenBox* typBox = nullptr;
    CDatenBox* pruefstand = nullptr;
    CDatenBox* bewertung = nullptr;
    CDatenBox weitereInfos;
    CDatenBox* basistyp = nullptr;
    CDatenBox* projekt = nullptr;
    CDatenBox* dateiname = nullptr;
    CDatenBox* messArt = nullptr;
    CDatenBox* eigenschaften = nullptr;
    CDatenBox berichtsTexte;
    CDatenBoxBerichte* messBericht = nullptr;
    CDatenBoxBerichte* alleBerichte = nullptr;
    CDatenBoxBerichte* langerBericht = nullptr;
    CDatenBoxBerichte* fehlerBerichte = nullptr;
    CDatenBox einzahlKennwerte;
    CDatenBox nichtGeladen;
    CDatenBox spektren;
    CDatenBox messKurven;
    CDatenBox spektrogramme;
    CDatenBox schaltKraefte;
    CDatenBox extraktionen;
    // Every heap box of the tree, in the order of creation; owned.
    CObList eigeneBoxen;
    // Reset to all asterisks before each import.
    CQuinterMFC filterQuinter;

private:
    CDatenBox* FesteBox(CDatenBox* box, CDatenBox* eltern, int typ, int untertyp, CString const& name);
    template <class Box>
    Box* NeueFesteBox(CDatenBox* eltern, int typ, int untertyp, CString const& name);
    void ListenFlagsAusSea();
    CDatenBox* InfoBox(CString const& name);
    // The box below "weitere Informationen" of that name; a new information box of that subtype
    // placed by "AdditionalInfoOrder" when there is none.
    CDatenBox* ZusatzInfoBox(CString const& name, int untertyp);
    void Ortszeit(CMessungReferenz* messung, CGtrInfoStore* info);
    // The correction from a recorded "{LocalTimeZone}" text (the local bias when it does not parse).
    void OrtszeitAusText(CMessungReferenz* messung, CString const& text);
    // The parts of a database import.
    void DatenbankZusatzInfos(CDatenbankQuellen const& quellen, CTemporaryTable const& messungen,
                              _ProgressContainer& abfrage, _ProgressContainer& lesen);
    void DatenbankEinzahlwerte(CDatenbankQuellen const& quellen, CTemporaryTable const& messungen,
                               _ProgressContainer& abfrage, _ProgressContainer& lesen, bool mitDaten,
                               CString const& suffix);
    void DatenbankKurven(CDatenbankQuellen const& quellen, CTemporaryTable const& messungen,
                         _ProgressContainer& abfrage, _ProgressContainer& lesen, CString const& suffix);
    // After information boxes were added below a curve box, `erste` the first of them: when the
    // tree shows the curve box but not `erste`, its sub-boxes go into the tree.
    void BaumErgaenzen(CDatenBox* kurvenBox, CDatenBox const* erste);
    // The "{SoftwareVersion}" information box, null when there is none.
    CDatenBox* SoftwareVersionBox();
    // The key levels of one store below its category; the deepest box.
    CDatenBox* SpektrumEinordnen(CCurveStore* speicher, CString const& suffix, bool neu, bool maxImmer,
                                 unsigned gleiche);
    CDatenBox* KurveEinordnen(CCurveStore* speicher, CString const& suffix, bool neu, bool maxImmer, unsigned gleiche);
    CDatenBox* SpektrogrammEinordnen(CGtrVMSStore* speicher, CString const& suffix, bool neu, bool maxImmer);
    CDatenReferenz* Referenz(CDatenBox* box, CMessungReferenz* messung, uint64_t position);
    // The information box below `eltern` with a reference of the measurement and that text.
    CDatenBox* InfoEintragen(CDatenBox* eltern, CString const& name, int untertyp, CString const& text,
                             CMessungReferenz* messung, uint64_t position);
    void EzakeweEintragen(CDatenBox* eltern, CQuinterMFC const& schluessel, int weitere, CMessungReferenz* messung,
                          uint64_t position, float wert, float grenze, float pos, float lernMw, CString const& einheit,
                          CString const& zusatz);
    static bool EinfacheBox(CDatenBox const* box);
    void BlattSetzen(CDatenBox* box, int untertyp, CQuinterMFC const& schluessel, wchar_t const* ort,
                     CMessungReferenz* messung, uint64_t position);

    CMessungReferenzSammlung* m_sammlung = nullptr;
    CGtrExtraktor* m_extraktor = nullptr;
    CResourceSea* m_sea = nullptr;
    std::map<CDatenBox const*, bool> m_listenFlags;
    bool m_erzeugt = false;
    // The import under way: its measurement had no reference in the tree, and the boxes given
    // one so far.
    bool m_frisch = false;
    std::unordered_set<CDatenBox*> m_diesmal;
    // The information boxes below "weitere Informationen" by name: the first of any subtype and
    // the first additional one (subtype 6), gathered again when the number of sub-boxes moved.
    // Thousands of names made every lookup a walk through all of them.
    CDatenBox* InfoBoxNamens(wchar_t const* name, bool nurZusatz);
    void InfoBoxMerken(CDatenBox* box);
    std::unordered_map<std::wstring, CDatenBox*> m_infoBoxen;
    std::unordered_map<std::wstring, CDatenBox*> m_zusatzBoxen;
    INT_PTR m_infoBoxenBei = -1;
};
