#pragma once
// CDatenBox, a node of the data tree of the presentation's data page: type, subtype, name, six
// key texts, two keys, an owned data reference box with one reference per loaded measurement,
// and the graphic modules it is assigned to. Sub-boxes are not owned: the data page owns every
// box through the list the root's boxListe points to. CDatenBoxWurzel is the root. Main thread
// only.

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionExport.h"

#include "archive/QuinterMFC.h"
#include "graphic-modules/GraphMod.h"
#include "legacy/Delegates.h"

#include "platform/core/CString.h"
#include "platform/core/List.h"
#include "platform/core/Map.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <utility>
#include <vector>

class CAuswLinearkombiParametersatz;
class CUnicodeFile;
class CContainerProgress;
class CCurveStore;
class CDatenBox;
class CGtrMCCStore;
class CDarstellOptionen;
class CDatenReferenz;
class CDatenReferenzBox;
class CGArrayVisualizer;
class CGKeysTextBox;
class CGSigCurvePlot;
class CGTextBox;
class CGnScope;
class CGtrExtraktor;
class CMenu;
class CResourceSea;
class CMessungReferenz;
class CGtrArchivPresent;
class CMessungReferenzSammlung;
class CModule;
class CDatenBoxWurzel;

// What the presentation offers its data boxes: its archive extractor, the sort key of its list,
// and the colours curves and limits of measurements are drawn with (colour indexes), as its
// groups page (per group of measurements and a colouring mode) and layouts page (five colours)
// keep them. The data page hands its implementation to the root.
class PELLION_EXPORT CDatenBoxUmgebung {
public:
    enum Layoutfarbe {
        GrenzeNormal,
        GrenzeHervorgehoben,
        Fokus,
        Markierung,
        KurveNormal
    };

    virtual ~CDatenBoxUmgebung() = default;
    virtual CGtrExtraktor* Extraktor() const = 0;
    // The column the measurement list is sorted by.
    virtual int Sortierung() const = 0;
    // The data page's display options.
    virtual CDarstellOptionen* DarstellOptionen() const = 0;
    // 1: curves and limits always in their group's colours.
    virtual int Faerbungsmodus() const = 0;
    // The colour and the second colour of the group with that id.
    virtual int GruppenFarbe(int gruppenId) const = 0;
    virtual int GruppenZweitfarbe(int gruppenId) const = 0;
    // The colour table of the groups page.
    virtual int TabellenFarbe(int index) const = 0;
    virtual int LayoutFarbe(Layoutfarbe welche) const = 0;
    // The path of the archive file holding the measurement; false when it has none.
    virtual bool ArchivNamenNennen(CMessungReferenz const* messung, CString& pfad) const;
    // The measurement's value of the named additional information; empty when it has none.
    virtual CString ZusatzInfoWert(CMessungReferenz const* messung, CString const& name) const;
    // The data page's information boxes of a measurement below a limit-curve box: the channel
    // information of spectra and the store information of curves. A fetch asks whether the page
    // has one and, when not, hands it the store just read. Without a page there is nothing to add.
    virtual bool HatKanalInfoBox(CDatenBox const* box, CMessungReferenz const* messung) const;
    virtual void KanalInfoBoxHinzufuegen(CDatenBox* box, CGtrMCCStore const* speicher, CMessungReferenz* messung) const;
    virtual bool HatSpeicherInfoBox(CDatenBox const* box, CMessungReferenz const* messung) const;
    virtual void SpeicherInfoBoxHinzufuegen(CDatenBox* box, CCurveStore const* speicher,
                                            CMessungReferenz* messung) const;
    // Selections in plots: the list page's marks removed, and the result list of the database
    // query page (when one is open) emptied of its selection or given the row of a result id.
    virtual void ListeAlleMarkenLoeschen() const;
    virtual void ErgebnisAuswahlLoeschen() const;
    virtual void ErgebnisZeileWaehlen(int pkIdent) const;
    // The list page made the active page: true when that switched to it.
    virtual bool ZeigeListenSeite() const;
    // The list redrawn (only its marks with `nurMarken`); the marks of the list page and of the
    // presentation redrawn without the whole list.
    virtual void ListeNeuDarstellen(bool nurMarken) const;
    virtual void MarkenNeuDarstellen() const;
    // The list page's focus measurement (null: none); the page redrawn when it is shown.
    virtual void ListenFokusSetzen(CMessungReferenz* messung) const;
    // The layouts page's colour of a colour index; 0 without a page.
    virtual unsigned long FarbeZuIndex(int index) const;
    // The list page's columns (bit i shows info column i); every one without a list page.
    virtual unsigned ListenSpalten() const;
    // The data page's key filter of the single-value export shown; false without the page's window.
    virtual bool ExportFilterZeigen() const;
};

// Thrown by a box's evaluation after it has reported its reason.
class PELLION_EXPORT CDatenBoxException {
public:
    explicit CDatenBoxException(int32_t wert) : m_wert(wert) {}
    int32_t Wert() const { return m_wert; }

private:
    int32_t m_wert;
};

// The boxes' mark filter: flag 1 takes only marked measurements, flag 2 only unmarked ones.
inline bool MarkenfilterLaesstAus(bool markiert, int flags) {
    return ((flags & 1) != 0 && !markiert) || ((flags & 2) != 0 && markiert);
}

class PELLION_EXPORT CDatenBox : public CObject, public CGraphModUser {
    DECLARE_DYNAMIC(CDatenBox)
public:
    // Bits of datenquellenArten: the kinds of graphic modules that can show a box.
    enum Datenquelle : uint32_t {
        QuelleTextBox = 0x1,
        QuelleKeysTextBox = 0x2,
        QuelleArray = 0x4,
        QuelleKurven = 0x8,
        QuelleTabelle = 0x200,
        QuelleMehrfachwert = 0x400,
        QuelleScope = 0x1000
    };
    // Context-menu ids; the data page passes them on as the id minus MenueBasis.
    enum Menue : unsigned {
        MenueBasis = 6000,
        MenueExport = 6002,
        MenueOptionen = 6003,
        MenueAlleLaden = 6004,
        MenueExportFilter = 6007
    };
    // The type codes.
    enum Typ {
        TypWurzel = 1,
        TypGruppe = 2,
        TypInfo = 3,
        TypZKT = 4,
        TypEzakewe = 5,
        TypBerichte = 6
    };

    CDatenBox() = default;
    CDatenBox(CDatenBox const&) = delete;
    CDatenBox& operator=(CDatenBox const&) = delete;
    // Deletes the data reference box and unregisters from the assigned modules; sub-boxes and
    // assigned modules are not deleted.
    ~CDatenBox() override;

    // Sets type and subtype, detaches the box from any tree, makes its data reference box on
    // `sammlung` when it has none and clears geladen.
    virtual void Initialisieren(CMessungReferenzSammlung* sammlung, int typ, int untertyp);
    // Characters a SchluesselText buffer holds, the terminating zero included.
    static constexpr int SchluesselLaenge = 240;
    // "%d-%d" of type and subtype; `puffer` holds SchluesselLaenge characters.
    virtual void SchluesselText(wchar_t* puffer);
    // The summary of the references of the box and its subtree, ending in a full stop.
    virtual CString InfoText();
    virtual CString WertText();
    // A group box's entries: display options (id 6003), load all data (6004, with data), Excel
    // export (6002) and export filter (6007, with loaded data; else 6002 is greyed). Returns how
    // many were added; 0 for other boxes and without the window library.
    virtual int KontextMenueErgaenzen(CMenu* menu);
    // Runs an entry KontextMenueErgaenzen added, by its id minus 6000: 2 the export, 3 the
    // display options at the box's page, 4 load all data, 7 the data page's export filter (a
    // warning without a data page). False for other codes. A cancel on a progress bar comes out
    // as CUserInterruption.
    virtual bool KontextMenueKommando(int code);
    // Shows InfoText in a message box with the information icon.
    virtual void InfoZeigen();
    virtual bool HatDaten(bool rekursiv);
    virtual bool HatDatenGeladen(bool rekursiv);
    virtual void Leeren();
    // The measurement's reference, added when it has none; null when none could be had. Clears
    // geladen and ausgewertet.
    virtual CDatenReferenz* NeueReferenz(CMessungReferenz* messung, uint64_t startImFile);
    // Removes the measurement's references from this box and its subtree; returns this box.
    virtual CDatenBox* ReferenzEntfernen(CMessungReferenz* messung);
    virtual bool GrenzeVerletzt();
    // Sorts the references by the presentation's sort key, sets geladen and clears ausgewertet;
    // the box kinds read their data here. The number of measurements read.
    virtual int Extrahieren(CGtrExtraktor* extraktor, int flags);
    // The scope test of the drivers (filter required); clears ausgewertet when the box is out of
    // scope. The box kinds evaluate here and may throw CDatenBoxException.
    virtual bool Auswerten(CAuswLinearkombiParametersatz* satz, int flags, CQuinterMFC const* filter);
    virtual CString BeschreibungText();
    // Export formats and layouts.
    enum Exportformat {
        ExportText = 0,
        ExportHtml = 1,
        ExportCsv = 2
    };
    enum Exportanordnung {
        AnordnungSpalten = 4,
        AnordnungZeilen = 5
    };
    // The head of an export: maxSpalten from "ExcelExport-LimitedColumns", numeric locale "C",
    // the PfadName as a line (text, CSV) or the spreadsheet-HTML head (escaped, UTF-16
    // declared); false for any other format. The box kinds write their tables after it.
    virtual bool Exportieren(CUnicodeFile* datei, int format, int anordnung);

    // Drivers over the subtree. Data kinds in `flags`: 1 single values, 2 curves, 4 spectra,
    // 8 spectrograms. A box of type 4 or more is in scope when its datenQuinter matches the
    // filter and its kind's bit is set. `fortschritt` may be null.
    // The sum of the Extrahieren results of the boxes in scope (called with flags 0).
    int AlleExtrahieren(CGtrExtraktor* extraktor, int flags, CQuinterMFC const* filter,
                        CContainerProgress* fortschritt);
    // AlleExtrahieren with the presentation's extractor, flags 255 and the all-asterisks filter,
    // under a progress bar of the window library.
    int AlleLaden();
    // False when an evaluation returned false; each CDatenBoxException adds 1 to the counter.
    bool AlleAuswerten(CAuswLinearkombiParametersatz* satz, int flags, CQuinterMFC const* filter, int* fehlerZaehler,
                       CContainerProgress* fortschritt);
    // The boxes of the subtree (this one first, then each sub-box's subtree in list order) of
    // that type and subtype, with references of their own when `nurMitDaten`, and whose quinter
    // matches `filter` when one is given.
    void BoxenSammeln(CObList* liste, int typ, int untertyp, bool nurMitDaten, CQuinterMFC const* filter);
    // In the same order, the boxes with extracted data of their own when `nurGeladene`, whose
    // datenQuinter matches `filter` when one is given.
    void BoxenMitDatenSammeln(CObList* liste, bool nurGeladene, CQuinterMFC const* filter);
    // Sorts the references by the presentation's sort key, keeping the direction.
    void DatenSortieren();

    // Export. "StandardExportFormat": sets exportUnterformat, stores the layout (4 columns,
    // 5 rows) into *anordnung when given; returns 1.
    int ExportFormatLesen(int* anordnung);
    // The context-menu export: loads all data unless `datenGeladen`, asks for the file (in
    // "StandardExportPfad", else the user's documents folder) and writes it; a group box writes
    // a folder named after the chosen file instead.
    void ExcelExport(bool datenGeladen);
    // Every box of the subtree with extracted data into its own file in the folder `pfad`
    // without its extension; returns the number of files written.
    int ExportInVerzeichnis(CString const& pfad, int format, int anordnung);
    // The foot: string 7 when `keineDaten`, the closing tags for spreadsheet-HTML; true.
    bool ExportFuss(CUnicodeFile* datei, int format, int anordnung, bool keineDaten);
    // The names from below `bis` (or below the nearest group box) down to this box, joined
    // with "'".
    CString ExportPfadName(CDatenBox const* bis) const;
    // The box's ExportPfadName below `bezug`, safe as one file name (cut to 200 bytes in UTF-8,
    // room for extension, number and the atomic writer's temporary name), into `ziel` (MAX_PATH
    // characters).
    static void ExportDateiName(CDatenBox const* box, CDatenBox const* bezug, wchar_t* ziel);

    // Sets the subtype; a non-zero one also sets datenquellenArten: scopes for 11, else curve
    // plots and arrays.
    void UntertypSetzen(int untertyp);

    // Tree.
    // Inserts `neu` before the sibling `vor` (at the end when `vor` is null or no sub-box).
    void UnterboxEinfuegen(CDatenBox* neu, CDatenBox* vor);
    // The first sub-box whose key is greater than that of `neu`, or null.
    CDatenBox* Einfuegeposition(CDatenBox* neu) const;
    // The names from below the root (or below `bis`) down to this box, joined with " / ".
    CString PfadName(CDatenBox const* bis = nullptr) const;
    bool LiegtUnter(CDatenBox const* box) const;
    int GruppenUntertyp() const;
    bool IstTyp(int typ, int untertyp) const { return this->typ == typ && this->untertyp == untertyp; }
    bool IstTypImBereich(int typ, int von, int bis) const {
        return this->typ == typ && von <= untertyp && untertyp <= bis;
    }
    void BaumEintraegeVergessen();

    // Data references.
    unsigned AnzahlSichtbare(bool rekursiv) const;
    CDatenReferenz* DRefZurMessung(CMessungReferenz const* messung) const;
    // With `unterboxen`, a reference of a direct sub-box counts too.
    bool HatDatenZurMessung(CMessungReferenz const* messung, bool unterboxen) const;

    // Keys.
    void QuinterAusTexten();
    void TexteAusQuinter(CQuinterMFC const& schluessel);
    SQuinterTexte QuinterTexte() const { return texte; }

    // Asks with InfoText whether to show the data; true for Yes.
    bool DatenZeigenFragen();
    // The presentation's list page shown, the measurement made its focus, or marked or unmarked
    // (the marks redrawn). Without a presentation only the mark changes.
    void MessungFokussieren(CMessungReferenz* messung);
    void MessungMarkieren(CMessungReferenz* messung, bool markieren);

    // Graph assignments: graphZuordnungen holds the assigned modules under their position codes
    // in the layout tree below layoutWurzel, quellenIds the source id a box registered with a
    // module under the same key (-1: none).
    // Mode 2 writes "<schluessel>-GraphZuordnungen" (a line per assignment, its first value the
    // module's current position code; both entries deleted when there is none) and
    // "<schluessel>-GraphOptionen" (farbe, grenzFarbe); other modes release the current
    // assignments and read them, registering the box with every module found.
    void GraphZuordnungenSeaLookup(CResourceSea* sea, int modus, wchar_t const* schluessel);
    // GraphZuordnungenSeaLookup under SchluesselText; with `rekursiv` the sub-boxes too. Writing
    // a subtree, boxes of one key leave its entries to the first box with assignments; a later
    // one with assignments is reported in the output window.
    virtual void GraphZuordnungenLookup(CResourceSea* sea, int modus, bool rekursiv);

    // Feeding: the text box gets colour index farbe and the name; the keys text box the name.
    // Both return 1. The other feeders return 0 here; the box kinds that feed such modules
    // replace them.
    virtual int TextBoxBeliefern(CGTextBox* modul, int flags);
    virtual int KeysTextBoxBeliefern(CGKeysTextBox* modul, int flags);
    virtual int SigCurvePlotBeliefern(CGSigCurvePlot* modul, int flags, CString schluessel);
    virtual int ScopeBeliefern(CGnScope* modul, int flags, CString schluessel);
    virtual int ArrayVisualizerBeliefern(CGArrayVisualizer* modul, int flags, CString schluessel);
    virtual int WeiteresModulBeliefern(CGraphMod* modul, int flags, CString schluessel);

    // A module that goes: its first assignment and the source id under that key are removed.
    void OnGraphModDestruction(CGraphMod* modul) override;

    int QuellenId(CString const& schluessel) const;
    void QuellenIdSetzen(CString const& schluessel, int id);
    void QuellenIdEntfernen(CString const& schluessel);
    // Withdraws the box's data from one module: a curve plot's or multi-value display's source
    // (id above 0) is cancelled, a text box emptied; then optionally redrawn and the id forgotten.
    void QuelleFreigeben(CString const& schluessel, CGraphMod* modul, bool neuZeichnen, bool idVergessen);
    // QuelleFreigeben for every assignment of the subtree (redrawn when the module has a top
    // module, ids forgotten with `abmelden`); with `abmelden` the box unregisters too. The
    // assignments stay.
    void GraphDatenEntfernen(bool abmelden);
    // Withdraws the data from and unregisters from every assigned module, in the whole subtree,
    // and forgets the assignments and their source ids.
    void GraphZuordnungenLoesen();
    // The same for the modules on the named layout page (or on none); all for a null or empty
    // name.
    void GraphZuordnungenLoesenFuerLayout(wchar_t const* layoutName);
    // The same for every assignment to one module, in the subtree.
    void GraphZuordnungLoesen(CModule* modul);
    // The box or a box below it is assigned to the module.
    bool IstZugeordnet(CGraphMod const* modul) const;
    // Re-keys the assignments of the subtree, with their source ids, by the modules' current
    // position codes below `layoutWurzel`.
    void GraphZuordnungenNachfuehren(CModule* layoutWurzel);

    // Colour rules, by the root's presentation (without them, the box's own colour or 0).
    // A curve: focus colour, else marking colour, else the box colour `farbe` (a negative one
    // replaced by a non-negative `ersatzFarbe`) unless it is 0 or the colouring mode is 1, else
    // the measurement's group colour or, in no group, the default curve colour.
    int KurvenFarbe(CMessungReferenz const* messung, int farbe, int ersatzFarbe) const;
    // A limit: the group's second colour or the default limit colour (marked or focused: the
    // highlighted limit colour) when `hervorhebung` is set, `grenzFarbe` is 1 or the colouring
    // mode is 1; else `grenzFarbe`.
    int GrenzFarbe(CMessungReferenz const* messung, int grenzFarbe, int hervorhebung) const;
    int GruppenFarbe(int index) const;

    // Search, depth first from this box; null when nothing matches. Null or empty text criteria
    // are ignored by BoxSuchen; BoxSuchenGenau ignores only null ones. Type -1 and subtype 0 or
    // less match any.
    CDatenBox* BoxMitTyp(int typ, int untertyp);
    CDatenBox* BoxSuchen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                         wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor,
                         wchar_t const* name, int typ, int untertyp);
    CDatenBox* BoxSuchenGenau(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                              wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor,
                              wchar_t const* name, int typ, int untertyp);
    // This box when `texte` is null, else BoxSuchen with the six texts.
    CDatenBox* BoxSuchenNachTexten(SQuinterTexte const* texte, CString const& name, int typ, int untertyp);
    CDatenBox* BoxSuchenNachQuinter(CQuinterMFC const& schluessel, CString const& name, int typ, int untertyp);
    // The first direct sub-box of type 4 whose texts equal every non-null one given; else a new
    // limit-curve box (subtype 0) with these texts and its key, on this box's collection, inserted
    // in key order, appended to the root's boxListe and named after the first non-empty of
    // parameter, location, instrument, channel and mode.
    CDatenBox* ZKTBoxHolen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                           wchar_t const* parameter, wchar_t const* instrument);

    // The direct sub-box of type 5 whose key texts equal `schluessel`; else a new single-value
    // box on this box's collection, inserted in key order, with its column sub-boxes value, limit,
    // position, learned average, unit and, when `weitere` is above 0, further information, all
    // appended to the root's boxListe. Short naming when `weitere` is 0.
    CDatenBox* EzakeweBoxHolen(CQuinterMFC const& schluessel, int weitere);
    // The first direct sub-box of type 3, that subtype and exactly that name; else a new info box
    // with this box's key texts and keys (their parameter the name for subtypes 32 to 42, 48 and
    // 49), inserted in key order, appended to boxListe and kept out of the all-infos table.
    CDatenBox* InfoBoxHolen(CString const& name, int untertyp);

    // The display-options page for the box's group: 1 single values, 2 report texts or general
    // information, 3 spectrograms, else 0.
    int OptionenSeite() const;

    // The group subtype a leaf of this type and subtype belongs in, or -1.
    static int GruppenUntertypFuer(int typ, int untertyp);

    int32_t typ = 0;
    int32_t untertyp = 0;
    CString name;
    CQuinterMFC quinter;
    CQuinterMFC datenQuinter;
    CDatenReferenzBox* datenReferenzBox = nullptr;
    CDatenBox* eltern = nullptr;
    CDatenBoxWurzel* wurzel = nullptr;
    CObList unterboxen{10};
    bool geladen = false;
    uint32_t datenquellenArten = QuelleTextBox;
    CMapStringToPtr graphZuordnungen{10};
    CMapStringToPtr quellenIds{10};
    uint32_t farbe = 0;
    uint32_t grenzFarbe = 1;
    uint32_t zusatzFarbe = 2;
    uint32_t auswerteFarbe = 4;
    bool zusatzMerker = false;
    bool ausgewertet = false;
    SQuinterTexte texte;
    void* baumEintrag = nullptr;
    CModule* layoutWurzel = nullptr;
    CGtrArchivPresent* praesentation = nullptr;
    int32_t maxSpalten = 16000;
    int32_t exportUnterformat = -1;

protected:
    // Whether a sub-box's HatDaten (true) is.
    bool UnterboxHatDaten();
    // Adds the lines to a keys text box, each in its measurement's curve colour (KurvenFarbe with
    // farbe; the replacement colour is the line's index with `ersatzNachZeile`, else 0).
    void KeysZeilenAnfuegen(CGKeysTextBox* modul, std::vector<std::pair<CDatenReferenz*, CString>> const& zeilen,
                            bool ersatzNachZeile) const;

private:
    template <class Passt>
    CDatenBox* Suchen(Passt const& passt);
};

// The root of the data page's tree.
class PELLION_EXPORT CDatenBoxWurzel : public CDatenBox {
public:
    CDatenBoxWurzel() = default;
    ~CDatenBoxWurzel() override;

    // The data page's list of boxes, into which the getters append what they create.
    CObList* boxListe = nullptr;
    // The data page's rebuild of its tree view; code that adds boxes outside the getters calls it.
    CVoidDelegate rueckruf;
    // The presentation's services; not owned.
    CDatenBoxUmgebung const* umgebung = nullptr;
};
