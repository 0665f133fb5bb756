#pragma once
// Measurement groups: a display object per group of the collection (colour, limit colour, keep
// and hidden flags) in a pool that reuses forgotten objects, the palette of 29 colours, the
// settings of the groups, merging and the HTML list of a group. The groups page's window
// (PellionUi) shows the groups and runs the group dialog through the hook. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGtrArchivPresent;
class CMessungGruppenInfo;
class CMessungReferenzSammlung;
class CResourceSea;

class PELLION_EXPORT CMessungGruppe {
public:
    CMessungGruppe() = default;
    CString Name() const;
    void Zuordnen(CMessungGruppenInfo* record);
    void EigenschaftenSetzen(int colour, int limit, bool keep);
    CMessungGruppenInfo* Info() const { return m_info; }
    int Id() const;

    CMessungGruppenInfo* m_info = nullptr;
    int m_farbe = 0;
    int m_grenze = 1;
    bool m_beibehalten = true;
    bool m_verborgen = false;
};

class PELLION_EXPORT CGtrArPrGruppen {
public:
    static constexpr int kPalettenPlaetze = 100;
    static constexpr int kPalettenFarben = 29;

    // What the group dialog edits; the hook answers true on OK.
    struct DialogWerte {
        CMessungGruppe* gruppe = nullptr;
        CString name;
        int farbe = 0;
        int grenze = 1;
        int anzahl = 0;
        bool beibehalten = true;
    };
    using GruppenDialog = std::function<bool(CGtrArPrGruppen& page, DialogWerte& values)>;
    static GruppenDialog SetGruppenDialog(GruppenDialog dialog);

    CGtrArPrGruppen();
    virtual ~CGtrArPrGruppen();
    CGtrArPrGruppen(CGtrArPrGruppen const&) = delete;
    CGtrArPrGruppen& operator=(CGtrArPrGruppen const&) = delete;

    void PraesentationSetzen(CGtrArchivPresent* module);
    void LookupParams(int mode, CString const& prefix, CResourceSea* sea);

    CMessungGruppe* GruppeDefinieren(CString const& name, int colour, int limit, bool keep);
    CMessungGruppe* NeueGruppe();
    CMessungGruppe* GruppeZuName(CString const& name) const;
    CMessungGruppe* GruppeZuId(int id) const;
    CMessungGruppe* GruppeMarkierteMessungen();
    void GruppeAendern(CMessungGruppe* group, CString const& name, int colour, int limit);
    void GruppeEntfernen(CMessungGruppe* group, bool forget);
    void GruppenSortieren();
    int MitgliederAnzahl(CMessungGruppe const* group) const;
    void GruppenFarbeUebersteuern(bool on) { m_uebersteuert = on ? 1 : 0; }
    bool GruppenFarbeUebersteuert() const { return m_uebersteuert == 1; }
    COLORREF FarbeZuIndex(int index) const;
    int PalettenAnzahl() const { return m_palettenAnzahl; }
    // The dialog's check: empty name, or a name another pooled group has; the message shown.
    bool NameGueltig(CString const& name, CMessungGruppe const* edited) const;
    // The dialog's values put on the edited group (name, colour, limit, keep).
    void DialogUebernehmen(DialogWerte const& values);

    // The pool in list order.
    int Anzahl() const { return m_anzahl; }
    CMessungGruppe* Gruppe(int i) const { return m_pool[size_t(i)].get(); }

    // Page commands on a group.
    void Verbergen(CMessungGruppe* group, bool hide);
    void Markieren(CMessungGruppe* group, bool mark);
    // The group moves forward (true) or back; true when the order changed. The re-sort follows
    // when the timer fires (NachSortieren).
    bool Verschieben(CMessungGruppe* group, bool forward);
    void NachSortieren();
    // Every member of the group joins the k-th pooled group (from 1); false when there is none.
    bool Vereinigen(CMessungGruppe* group, int k);
    // The merge menu: the entries (up to 12) and whether each is enabled; empty with fewer than
    // two groups.
    std::vector<std::pair<CString, bool>> VereinigenMenue(CMessungGruppe const* selected) const;
    // The HTML list of the group's members in the collection's order (windows-1252 bytes).
    std::string ListenExportText(CMessungGruppe const* group) const;
    // Writes it to the file; false (reported) when the group is empty or the file fails.
    bool ListenExportNach(CMessungGruppe const* group, CString const& file);
    // Text colour on a group colour: black or white.
    static COLORREF TextFarbe(COLORREF colour);

    // The group the page's window is to select. The window (set by the page) selects it and
    // answers true; without one, or when it cannot, the group waits for the window's next list.
    using AuswahlFenster = std::function<bool(CMessungGruppe const* group)>;
    void AuswahlFensterSetzen(AuswahlFenster fenster) { m_auswahlFenster = std::move(fenster); }
    void GruppeSelektieren(CMessungGruppe* group);
    // The waiting group, taken (null when none).
    CMessungGruppe* AuswahlNehmen();

    void Aktiv(bool active) { m_aktiv = active; }
    bool Aktiv() const { return m_aktiv; }
    int m_exklusiv = 1;
    int m_uebersteuert = 0;

private:
    CMessungGruppe* Hinzufuegen();
    void PoolEntfernen(CMessungGruppe* group);
    void PaletteFuellen();

    bool m_aktiv = false;
    CGtrArchivPresent* m_module = nullptr;
    CMessungReferenzSammlung* m_messungen = nullptr;
    std::vector<std::unique_ptr<CMessungGruppe>> m_pool;
    int m_anzahl = 0;
    COLORREF m_palette[kPalettenPlaetze] = {};
    int m_palettenAnzahl = 0;
    CMessungGruppe* m_auswahl = nullptr;
    AuswahlFenster m_auswahlFenster;
};
