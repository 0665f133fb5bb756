#pragma once
// The list of the loaded measurements: one row per visible measurement of the module's
// collection with the chosen information columns, sorted by a clicked column, with the marks,
// the focus, hiding, removing and grouping of measurements, the fast export into a new archive,
// the deletion from archives and the settings of the columns. The list page's window (PellionUi)
// shows the rows and hands over the selection and the user's commands. Main thread only.

#include "archive-presentation/PellionExport.h"

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CGtrArchivPresent;
class CGtrArPrGruppen;
class CMessungReferenz;
class CMessungReferenzSammlung;
class CResourceSea;

class PELLION_EXPORT CGtrArPrListe {
public:
    static constexpr int kInformationen = 15;
    // Titles are exchanged with the settings through buffers of this size.
    static constexpr int kTitelPuffer = 200;

    struct Farben {
        bool gesetzt = false;
        COLORREF text = 0;
        COLORREF hintergrund = 0;
    };

    CGtrArPrListe() = default;
    virtual ~CGtrArPrListe() = default;
    CGtrArPrListe(CGtrArPrListe const&) = delete;
    CGtrArPrListe& operator=(CGtrArPrListe const&) = delete;

    void PraesentationSetzen(CGtrArchivPresent* module);
    // The groups page whose colours and groups the list uses (may be null).
    void GruppenSeiteSetzen(CGtrArPrGruppen* groups) { m_gruppen = groups; }
    void LookupParams(int mode, CString const& prefix, CResourceSea* sea);

    // Columns and rows.
    void SpaltenAnlegen();
    void ListeFuellen(int information, bool toggle);
    // A header click on the list column; the sort mark it gets (5 ascending, 6 descending).
    int KopfKlick(int column);
    int AnzahlSpalten() const { return int(m_spaltenInfo.size()); }
    int InformationDerSpalte(int column) const;
    int SpalteDerInformation(int information) const { return m_spalte[information]; }
    CString SpaltenTitel(int column) const;
    static int SpaltenBreite(int information);
    int AnzahlZeilen() const { return int(m_zeilen.size()); }
    CMessungReferenz* MessungInZeile(int row) const;
    int ZeileDerMessung(CMessungReferenz const* measurement) const;
    CString ZeilenText(int row, int column) const;
    // 2 focus, 1 marked, 0 otherwise.
    int ZeilenBild(int row) const;
    Farben ZellenFarben(int row, int column) const;
    CString const& AnzahlText() const { return m_anzahlText; }
    // The row scrolled into view after a rebuild (the focus), -1 without.
    int SichtbareZeile() const { return m_sichtbar; }

    // Selection, set by the window: rows in selection order.
    void Selektion(std::vector<int> rows) { m_selektion = std::move(rows); }
    std::vector<int> const& Selektion() const { return m_selektion; }
    std::vector<CMessungReferenz*> SelektierteMessungen() const;

    // Commands of the page (buttons, keys, menu).
    void Hervorheben();
    void MarkenUmschalten();
    void NurSelektierteMarkieren();
    void SelektierteZuMarken();
    // 0 clear, 1 mark, 2 invert every measurement of the collection.
    void AlleMarken(int how);
    void SelektierteAusblenden();
    void MarkierteAusblenden();
    void AusblendenAufheben();
    void AusListeLoeschen();
    void GruppeLoesen();
    void NeueGruppe();
    // Group n of the collection, from 1.
    void ZuGruppe(int n);
    void MarkierteGruppieren();
    void AutomatischGruppieren();
    void Woher();
    void Kurzinformation();
    // The window of the short information (the page's): called with true to show it for a
    // measurement, with false to bring it up to date when it is shown. Empty: none.
    using KurzinfoFenster = std::function<void(CMessungReferenz*, bool)>;
    void KurzinfoFensterSetzen(KurzinfoFenster fenster) { m_kurzinfoFenster = std::move(fenster); }
    // The page's window (set by the page): answers whether the window exists and, with true,
    // shows the rows again. Empty: none.
    using ZeilenFenster = std::function<bool(bool zeigen)>;
    void ZeilenFensterSetzen(ZeilenFenster fenster) { m_zeilenFenster = std::move(fenster); }
    bool FensterDa() const { return m_zeilenFenster && m_zeilenFenster(false); }
    // The page's window shows the rows' images (marks and focus) again. Empty: none.
    using BilderFenster = std::function<void()>;
    void BilderFensterSetzen(BilderFenster fenster) { m_bilderFenster = std::move(fenster); }
    void ZeilenZeigen() {
        if (m_zeilenFenster)
            m_zeilenFenster(true);
    }
    // The rows rebuilt with the current sorting and shown again in the window.
    void NeuAufbauen();
    // The double-click action on the row (-1: beside every row, nothing).
    void DoppelKlick(int row);
    int DoppelKlickAktion() const { return m_doppelKlick; }
    // Left (-1) or right (+1): the focus moves to the row above or below.
    void FokusBewegen(int step);
    void MarkierteExportieren();
    void SelektierteExportieren();
    void LoeschenAusArchiven();
    void DatenUebertragen();
    void BasisEigenschaftenAendern();
    void ZusatzInfosBearbeiten();

    // The context menu as it opens: each entry with the popup it sits in ("" the top level) and
    // its command (0 a separator). The extended form (Ctrl and Shift held) adds the data transfer
    // and the change of base properties.
    struct MenueEintrag {
        CString popup;
        UINT id = 0;
        CString text;
    };
    std::vector<MenueEintrag> KontextMenue(bool extended) const;
    // Runs a command of the menu; false for one it does not know.
    bool MenueBefehl(UINT id);
    // A key on the list: true when a command ran (the key is consumed). Left and Right move the
    // focus and are not consumed.
    bool Taste(UINT key);

    // "Mit Filter markieren...": what the filter dialog gives, as on the archive page (verdict
    // 1, 0 or 2 for any; times as time_t).
    struct MarkenFilter {
        CString typ;
        CString seriennummer;
        CString pruefstand;
        int bewertung = 2;
        int64_t von = 0;
        int64_t bis = 0;
        bool zeitFilter = false;
        CString infoTitel[3];
        CString infoWert[3];
        CString pruefzustand;
        int datenArt = 0;
    };
    // Each measurement that passes changes its mark; the number that passed.
    int MitFilterMarkieren(MarkenFilter const& filter);

    // Operations for the module and the data boxes.
    void MarkenAuffrischen();
    bool MessungHervorheben(CMessungReferenz* measurement);
    bool MessungMarkieren(CMessungReferenz* measurement, bool mark);
    int MessungenMarkierenNach(CString const& text, int criterion, int mark);
    void ArchivExportieren(std::vector<CMessungReferenz*> const& measurements);
    // The export into a chosen file; the number of measurements written, -1 when the file was
    // refused or could not be written (reported; no file left behind).
    int ArchivExportierenNach(std::vector<CMessungReferenz*> const& measurements, CString const& file);

    // Columns shown and the two extra-information titles. A title with a blank or of more than
    // 199 characters cannot be stored: refused with a message (false).
    unsigned WelcheSpalten() const { return m_spalten; }
    void WelcheSpalten(unsigned bits) { m_spalten = bits; }
    CString const& ZusatzTitel(int i) const { return m_zusatzTitel[i - 1]; }
    bool ZusatzTitelSetzen(int i, CString const& title);
    // The column dialog's partial serial sort: on, its 0-based first character and its length.
    // Kept for the dialog only: neither stored nor used by the sorting.
    struct TeilSortierung {
        bool an = false;
        int anfang = 0;
        int laenge = -1;
    };
    TeilSortierung const& SerienTeilSortierung() const { return m_teil; }
    void SerienTeilSortierung(TeilSortierung const& teil) { m_teil = teil; }

    void Aktiv(bool active);
    bool Aktiv() const { return m_aktiv; }
    int SortierInformation() const { return m_sortInfo; }
    bool Aufsteigend() const { return m_aufsteigend; }
    // The text of a measurement's information as the list shows it.
    static CString InformationsText(CMessungReferenz const* measurement, int information);
    // The previous header click's information, shared by every list of the process.
    static int& LetzterKopfKlick();
    // The measurement with the focus, null without.
    CMessungReferenz* Fokus() const;

private:
    void Aufbauen();
    bool IstGeladenesArchiv(CString const& file) const;
    void KurzinfoAn(CMessungReferenz* measurement, bool zeigen);

    bool m_aktiv = false;
    CGtrArchivPresent* m_module = nullptr;
    CMessungReferenzSammlung* m_messungen = nullptr;
    CGtrArPrGruppen* m_gruppen = nullptr;
    int m_spalte[kInformationen] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<int> m_spaltenInfo;
    unsigned m_spalten = 31;
    CString m_zusatzTitel[2];
    TeilSortierung m_teil;
    int m_sortInfo = 0;
    bool m_aufsteigend = true;
    int m_doppelKlick = 0;
    KurzinfoFenster m_kurzinfoFenster;
    BilderFenster m_bilderFenster;
    ZeilenFenster m_zeilenFenster;
    std::vector<CMessungReferenz*> m_zeilen;
    std::vector<int> m_selektion;
    CString m_anzahlText;
    int m_sichtbar = -1;
};
