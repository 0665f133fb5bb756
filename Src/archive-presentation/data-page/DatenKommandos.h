#pragma once
// The data commands of report scripts and remote controllers ("Daten:..." and "Data:..."):
// describing a box by its two records and finding it again, and the command table with its
// result codes, on the data page's tree. What needs the page's window (selecting a tree item,
// showing, wiping, the graphic assignment dialog, the controls) goes through CDatenSeitenFenster.

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"

class CCommandDispatcher;
class CDatenBox;
class CGtrArPrDatenBaum;
class CMessungReferenzSammlung;
class CResourceSea;

// The page's window as the commands use it.
class PELLION_EXPORT CDatenSeitenFenster {
public:
    virtual ~CDatenSeitenFenster() = default;
    // The module makes the data page the shown page.
    virtual void ZeigeDatenSeite() = 0;
    virtual bool FensterDa() const = 0;
    // Selects the box's tree item (the page's selection handling runs) and paints.
    virtual void BoxWaehlen(CDatenBox* box) = 0;
    // The page's showing of its selected box with extra display flags; false when it failed.
    virtual bool SelektionAnzeigen(int extraFlags) = 0;
    virtual void DarstellenIn() = 0;
    virtual void Wegwischen() = 0;
    // The controls show the options' current values.
    virtual void OptionenZeigen() = 0;
    // The display options' absolute-order option set and applied.
    virtual void AbsoluteOrdnungSetzen(bool an) = 0;
    // A curve key box forms its extraction with that number.
    virtual void ExtraktionBilden(CDatenBox* box, int nummer) = 0;
    // The tree shows the boxes anew (after their assignments changed).
    virtual void BaumNeuZeichnen() {}
    // The box's sub-boxes that have data and no tree item yet appended under its tree item by the
    // tree's rules; only for a box the tree shows.
    virtual void UnterboxenInBaum(CDatenBox* /*box*/) {}
    // The page's current box (null for none) and, while the page is active, its controls read
    // into the options.
    virtual CDatenBox* AktuelleBox() const { return nullptr; }
    virtual void OptionenLesen() {}
    // The key filter of the single-value export shown; false when the page has no window for it.
    virtual bool ExportFilterZeigen() { return false; }
    // The listing of every box that not all measurements have, over the whole tree.
    virtual void ArchivVergleichZeigen() {}
};

class PELLION_EXPORT CGtrArPrDatenKommandos {
public:
    // Result codes.
    enum Ergebnis : long {
        KeinDatenbefehl = 0,
        Erledigt = 1,
        KeinFenster = 2,
        NichtGefunden = 4,
        BedingungFalsch = 8,
        AnzeigenFehlgeschlagen = 32
    };

    CGtrArPrDatenKommandos(CGtrArPrDatenBaum& baum, CDatenSeitenFenster& fenster);

    // The handler of "PräsentationFernbedienen"; `records` points to a pair of record pointers
    // (key record, parameter record), either may be null.
    long OnFernbedienung(void const* records, wchar_t const* command);
    long Ausfuehren(CString const& befehl, SQuinterTexte const& schluessel, SFernbedienungTexte const& parameter);

    // The box's key texts (the location cleared for a spectrum box), type and subtype in texts 4
    // and 5, its name, or its category's name below the general level, in text 1.
    static void BoxBeschreiben(CDatenBox* box, SQuinterTexte& schluessel, SFernbedienungTexte& parameter);
    CDatenBox* BoxFinden(SQuinterTexte const& schluessel, SFernbedienungTexte const& parameter);
    // The box a report command names: subtype 6 the box of that type and name below "Allgemeine
    // Daten" (key ignored); subtypes 1 to 5 the first of that type and subtype from "Allgemeine
    // Daten"; any other subtype the first of that type and subtype matching the key in the whole
    // tree (name ignored). Null when there is none.
    CDatenBox* DatenBoxSuchen(int typ, int untertyp, wchar_t const* name, SQuinterTexte const& schluessel);
    // BoxFinden; a found box with a tree item is selected: true.
    bool BoxSelektieren(SQuinterTexte const& schluessel, SFernbedienungTexte const& parameter);

    // Describes the selected box and sends "PräsentationTutEtwas" with the German or English
    // command text of the action (1 show, 2 wipe, 3 choose graphic modules).
    void Ansagen(CCommandDispatcher* dispatcher, int aktion, CDatenBox* box) const;
    static CString AnsageText(int aktion, bool deutsch);

    // Display flags: the marking filter, 0x4 limits shown, 0x100 with only the last limit.
    int DarstellungsFlags() const;

    // The page's options the commands change.
    bool grenzenZeigen = false;
    bool nurLetzteGrenze = false;
    int markierungsFilter = 0;
    bool optionBit16 = false;
    // Showing a box shows its sub-boxes too.
    int rekursivAnzeigen = 1;
    // Raised while the commands switch to the page; the listing is not rebuilt meanwhile.
    int auflistungsSperre = 0;
    // Raised while the graphic assignment dialog is driven by a command.
    int fernZaehler = 0;
    // The graph-association seas: the file's, the scratch sea and the current one.
    CResourceSea* dateiSee = nullptr;
    CResourceSea* schmierSee = nullptr;
    CResourceSea* aktuelleSee = nullptr;
    // The collection whose focus measurement "IstVyrMessung" asks about.
    CMessungReferenzSammlung* sammlung = nullptr;

private:
    // The found box when it has a tree item, selected; else null.
    CDatenBox* Waehlen(SQuinterTexte const& schluessel, SFernbedienungTexte const& parameter);

    CGtrArPrDatenBaum& m_baum;
    CDatenSeitenFenster& m_fenster;
};
