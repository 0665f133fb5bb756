#pragma once
// "Graphik zuordnen" (dialog 134): in which graphic modules of the loaded layout pages one data
// box is shown, and with which two colours. The tree of layouts and the modules that can show
// the box's data type, the list of modules that show it, ">>" and "X", the colours, Apply and
// OK. Shown modeless by the data page or run modally; report macros drive it with "GraphMod:"
// commands, and it announces the user's actions in that form.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/layouts/GraphikZuordnung.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "module-framework/CommandDispatcher.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/TreeCtrl.h"

class CDatenBox;
class CModule;

class PELLIONUI_EXPORT CGraphikZuordnenDialog : public CDialog3d, public CCommandDispatcherClient {
public:
    static constexpr UINT kTemplateId = 134;
    // Tree pictures (15 x 15) and state pictures (13 wide), magenta transparent.
    static constexpr UINT kBilderId = 135;
    static constexpr UINT kZustandsBilderId = 244;
    enum : int {
        IdListe = 1024,
        IdBaum = 1025,
        IdHinzunehmen = 1026,
        IdEntfernen = 1027,
        IdTitel = 1029,
        IdFarbe = 1031,
        IdFarbeSpin = 1032,
        IdGfarbe = 1033,
        IdGfarbeSpin = 1034,
        IdExpandieren = 1111,
        IdZusammenfalten = 1112,
        IdAnwenden = 1154,
        IdFarbKombi = 1260,
        IdGfarbKombi = 1261,
        IdModulLabel = 1359,
        IdDarstellungLabel = 1360,
        IdFarbGruppe = 1361
    };
    // Callback events.
    enum : int {
        Uebernommen = 1,
        Abgebrochen = 2
    };
    using Rueckruf = void (*)(int ereignis, CDatenBox* box, void* daten);

    CGraphikZuordnenDialog(CCommandDispatcher* dispatcher, Rueckruf rueckruf, void* daten, CWnd* eltern);
    ~CGraphikZuordnenDialog() override;

    // Shows the dialog for the box (to the top with a non-zero second argument).
    void AufDenSchirm(CDatenBox* box, int nachOben);
    void Vorgabe(CDatenBox* box);
    void UnsichtbarMachen(bool verbergen);
    void FensterSchliessen();
    void RapportModus(bool an) { m_zuordnung.RapportModus(an); }
    INT_PTR DoModal() override;
    long OnFernbedienung(unsigned long, void const* daten, wchar_t const* text, void const*);

    void LayoutWurzel(CModule* wurzel) { m_zuordnung.layoutWurzel = wurzel; }
    void WurzelBox(CDatenBox* box) { m_zuordnung.wurzelBox = box; }
    CGraphikZuordnung& Zuordnung() { return m_zuordnung; }
    bool Offen() const { return m_offen; }
    bool Modal() const { return m_modal; }

    CTreeCtrl& Baum() { return m_baum; }
    CListBox& Liste() { return m_liste; }
    CComboBox& FarbKombi() { return m_farbKombi; }
    CComboBox& GfarbKombi() { return m_gfarbKombi; }
    CImageList& Bilder() { return m_bilder; }
    CImageList& ZustandsBilder() { return m_zustandsBilder; }
    CToolTipCtrl& Tips() { return m_tips; }

    // The handlers.
    void OnHinzunehmen();
    void OnEntfernen();
    void OnApply();
    void OnOK() override;
    void OnCancel() override;
    void OnSelchangeListe();
    void OnExpandieren();
    void OnZusammenfalten();
    void OnSelchangeFarbCombo();
    void OnSelchangeGfarbCombo();
    // The colour boxes' items: 14 high, 30 wide, filled with the table colour.
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    // Entry i of the 29-colour table; black outside it.
    COLORREF Farbe(int index) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    DECLARE_MESSAGE_MAP()

private:
    void FarbtabelleLesen();
    void BaumBauen();
    void BaumFortsetzen(HTREEITEM eltern, CGraphikZuordnung::Knoten const& knoten);
    HTREEITEM FindeImBaum(CGraphMod const* modul, HTREEITEM ab) const;
    void BlattStatusSetzen(HTREEITEM item, CGraphMod const* modul);
    void ListeBauen();
    void ListenZeileAnhaengen(CGraphMod* modul);
    void SteuerungenSetzen();
    void AlleLayouts(UINT wie);
    void Schliessen(int ergebnis);
    bool FensterDa() const { return GetSafeHwnd() != nullptr; }

    CGraphikZuordnung m_zuordnung;
    CCommandDispatcher* m_dispatcher = nullptr;
    Rueckruf m_rueckruf = nullptr;
    void* m_daten = nullptr;
    bool m_modal = false;
    bool m_offen = false;
    bool m_verborgen = false;
    unsigned m_baumTyp = 0;

    CTreeCtrl m_baum;
    CListBox m_liste;
    CComboBox m_farbKombi;
    CComboBox m_gfarbKombi;
    CImageList m_bilder;
    CImageList m_zustandsBilder;
    CToolTipCtrl m_tips;
    COLORREF m_farben[CGraphikZuordnung::kFarben] = {};
};
