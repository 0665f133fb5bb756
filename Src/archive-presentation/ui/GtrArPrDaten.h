#pragma once
// "Daten" (dialog 145), the data page: the tree of data boxes, showing, wiping and choosing the
// graphic modules of the selected box, the marking filter and the limit options, and the
// context menu 150 with the box's own entries and "Daten-Info". The engine's tree fills the
// boxes; the module's showing and wiping come in as functions. Made on a module, the page works
// on the module's tree, options and current association sea and is the window its data commands
// reach while it lives.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/data-page/DatenKommandos.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/TreeCtrl.h"

#include <functional>
#include <memory>
#include <vector>

class CCommandDispatcher;
class CDatenBox;
class CEzakeweClavisFilter;
class CGraphikZuordnenDialog;
class CGtrArPrDatenAuflistung;
class CGtrArchivPresent;
class CGtrArPrDatenBaum;
class CResourceSea;

class PELLIONUI_EXPORT CGtrArPrDaten : public CPropertyPage3d, public CDatenSeitenFenster {
public:
    static constexpr UINT kTemplateId = 145;
    static constexpr UINT kMenueId = 150;
    // The tree's pictures (15 x 15) and the state pictures (12 x 12).
    static constexpr UINT kBilderId = 131;
    static constexpr UINT kZustandsBilderId = 163;
    enum : int {
        IdBaum = 1002,
        IdGrenzen = 1033,
        IdWegwischen = 1034,
        IdDarstellenIn = 1053,
        IdAnzeigen = 1055,
        IdAlle = 1058,
        IdNurMarkierte = 1059,
        IdNurUnmarkierte = 1060,
        IdRekursiv = 1095,
        IdNurLetzteGrenze = 1516,
        IdFilterGruppe = 1540,
        IdAuswerten = 32786
    };
    enum : UINT {
        MenueAnzeigen = 32771,
        MenueDarstellenIn = 32783,
        MenueWegwischen = 32784,
        MenueDatenInfo = 6000
    };

    explicit CGtrArPrDaten(CGtrArPrDatenBaum& baum);
    explicit CGtrArPrDaten(CGtrArchivPresent& module);
    ~CGtrArPrDaten() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    // Shows the selected box, then the base.
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Rebuilds the tree control from the engine's tree.
    void BaumFuellen();
    // The box of the selected item, or null.
    CDatenBox* SelektierteBox();
    // Marking filter, plus 0x4 with limits shown, plus 0x100 with limits shown and only the last.
    int DarstellungsFlags() const;
    // The selected box shown with these extra flags (recursively when so set); false without one.
    bool SelektionAnzeigen(int extraFlags) override;

    // The data commands' way to the window.
    void ZeigeDatenSeite() override;
    bool FensterDa() const override;
    void BoxWaehlen(CDatenBox* box) override;
    void DarstellenIn() override { OnDarstellenIn(); }
    void Wegwischen() override { OnWegwischen(); }
    void OptionenZeigen() override;
    void AbsoluteOrdnungSetzen(bool an) override;
    void ExtraktionBilden(CDatenBox* box, int nummer) override;
    void BaumNeuZeichnen() override { BaumFuellen(); }
    void UnterboxenInBaum(CDatenBox* box) override;
    // The box's sub-boxes that have data and no tree item yet appended under `eltern` by the
    // sub-box rule (under the item of a shown box below it where there is one).
    void UnterboxenInBaum(HTREEITEM eltern, CDatenBox* box);
    CDatenBox* AktuelleBox() const override { return aktuelleBox; }
    void OptionenLesen() override;
    bool ExportFilterZeigen() override;

    // The graphic assignment dialog "darstellen in...", with the module's dispatcher (none on a
    // bare tree) and the tree's root box.
    CGraphikZuordnenDialog* ZuordnenDialog() const { return m_zuordnen.get(); }
    // The dialog's callback: after OK or Apply the tree writes its assignments into the current
    // association sea (not while a report runs), and the box is selected.
    static void OnGraphikZuordnung(int ereignis, CDatenBox* box, void* seite);

    // The listing: the list collected for a box (nothing while suppressed), the dialog, and its
    // comparison mode over the whole tree with "Zeitpunkt" standing for all measurements.
    void AuflistungSammeln(CDatenBox* box, bool alle);
    CGtrArPrDatenAuflistung& Auflistung() { return *m_auflistung; }
    std::vector<CDatenBox*> const& AuflistungListe() const { return m_auflistungListe; }
    void ArchivVergleichZeigen() override;
    // The single-value key filter, writing into the tree's filter quinter; owned.
    CEzakeweClavisFilter& EzakeweFilter() { return *m_ezakeweFilter; }
    int auflistungUnterdrueckt = 0;

    CTreeCtrl& Baum() { return m_baumCtrl; }
    CImageList& Bilder() { return m_bilder; }
    CImageList& ZustandsBilder() { return m_zustandsBilder; }
    CMenu& KontextMenue() { return m_menue; }
    CToolTipCtrl& Tips() { return m_tips; }

    bool aktiv = false;
    // "ZeigeAlleInfosImBaum".
    bool alleInfos = false;
    CDatenBox* aktuelleBox = nullptr;
    int grenzenZeigen = 0;
    int markierungsFilter = 0;
    int rekursiv = 1;
    int nurLetzteGrenze = 0;
    bool option16 = false;
    // The current association sea the boxes read their graph assignments from; not owned.
    CResourceSea* zuordnungsSee = nullptr;

    // On a bare tree (no module): what the module's showing (preparation and DatenZeigen) and
    // wiping of one box and its refresh would do, and "Daten-Info".
    std::function<void(CDatenBox*, int flags)> anzeigen;
    std::function<void(CDatenBox*)> wegwischen;
    std::function<void(int flags)> darstellungAktualisieren;
    std::function<void(CDatenBox*)> datenInfo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAnzeigen();
    void OnWegwischen();
    void OnDarstellenIn();
    void OnOptionGeaendert();
    void OnMarkierungsFilter();
    void OnSelchangedBaum(NMHDR* kopf, LRESULT* ergebnis);
    void OnDblclkBaum(NMHDR* kopf, LRESULT* ergebnis);
    void OnRclickBaum(NMHDR* kopf, LRESULT* ergebnis);
    void OnDatenMenue(UINT id);
    void OnAuswerten();
    DECLARE_MESSAGE_MAP()

private:
    void AnzeigenFreigeben();
    void ZuordnungenLesen(CDatenBox* box);
    void Wegwischen(CDatenBox* box);

    // The module's options into the page's members and back.
    void OptionenHolen();
    void BilderMachen();
    void AuflistungMachen();
    void ZuordnenMachen(CCommandDispatcher* dispatcher);
    // Tells the report recorder what the user did to the selected box (1 show, 2 wipe, 3 choose).
    void Ansagen(int aktion);
    // "%1: keine Daten vorhanden.": to the output window while a report runs, else a message box.
    void KeineDaten(CDatenBox* box);
    // One box shown: nothing without data; without assignments (read from the current sea
    // first) the assignment dialog with interaction; else the box prepares its data with the
    // module's reader and the module shows them. Messages only with interaction, except a load
    // error.
    void BoxAnzeigen(CDatenBox* box, int flags, bool interaktiv);
    void BoxRekursivAnzeigen(CDatenBox* box, int flags);
    void OptionenAbgeben();

    CGtrArchivPresent* m_module = nullptr;
    CGtrArPrDatenKommandos* m_kommandos = nullptr;
    CGtrArPrDatenBaum& m_baum;
    std::unique_ptr<CGraphikZuordnenDialog> m_zuordnen;
    // The listing dialog over the listing list; owned.
    std::vector<CDatenBox*> m_auflistungListe;
    std::unique_ptr<CGtrArPrDatenAuflistung> m_auflistung;
    std::unique_ptr<CEzakeweClavisFilter> m_ezakeweFilter;
    // The three buttons' captions and tool tips for this box name.
    void KnoepfeBenennen(CString const& name);

    CTreeCtrl m_baumCtrl;
    CToolTipCtrl m_tips;
    CImageList m_bilder;
    CImageList m_zustandsBilder;
    CMenu m_menue;
};
