#pragma once
// "Grafik" (dialog 147), the layouts page's window: the list of layout pages with the file of
// the selected one, the buttons that load, remove, clone, create, switch, save, raise, wipe and
// print pages and release assignments, the printer choice and the five curve colours with
// their spins and colour boxes. The engine (CGtrArPrLayouts) does the work.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ToolTip.h"

class CGtrArPrLayouts;
class CLayoutViewContainer;

class PELLIONUI_EXPORT CGtrArPrLayoutsSeite : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 147;
    enum : int {
        IdListe = 1049,
        IdLaden = 1050,
        IdEntfernen = 1051,
        IdKlonen = 1052,
        IdNeu = 1163,
        IdVariante = 1164,
        IdSpeichernAls = 1165,
        IdVordergrund = 1134,
        IdWischen = 1138,
        IdDrucken = 1133,
        IdAlleDrucken = 1136,
        IdZuordnungen = 1139,
        IdDruckerwahl = 1213,
        IdDatei = 1166,
        IdSeiten = 1300,
        IdFarben = 1301
    };
    // The five colour rows in the engine's colour order: number field, spin, colour box.
    static constexpr int kZahl[5] = {1090, 1098, 1091, 1092, 1093};
    static constexpr int kSpin[5] = {1094, 1099, 1095, 1096, 1097};
    static constexpr int kKombi[5] = {1270, 1274, 1271, 1272, 1273};
    // The page buttons in their rows: id, picture (the library's icon) and tool tip (string).
    struct Knopf {
        int id;
        UINT bild;
        unsigned tip;
    };
    static constexpr Knopf kKnoepfe[11] = {
        {IdLaden, 173, 87},         {IdEntfernen, 175, 15},    {IdKlonen, 174, 41},       {IdNeu, 178, 104},
        {IdSpeichernAls, 179, 103}, {IdVariante, 177, 107},    {IdVordergrund, 170, 100}, {IdWischen, 171, 101},
        {IdDrucken, 172, 102},      {IdAlleDrucken, 193, 133}, {IdZuordnungen, 224, 185}};
    static constexpr unsigned kDruckerwahlTip = 134;

    explicit CGtrArPrLayoutsSeite(CGtrArPrLayouts& layouts);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Rebuilds the list box from the layout list.
    void ListeFuellen();
    // The page of the selection; null without one (after the message when `ask`).
    CLayoutViewContainer* SelektiertesLayout(bool ask);

    CListBox& Liste() { return m_liste; }
    CComboBox& Kombi(int which) { return m_kombi[which]; }
    CToolTipCtrl& Tips() { return m_tips; }
    bool aktiv = false;
    CString dateiText;

    void OnLaden();
    void OnEntfernen();
    void OnKlonen();
    void OnNeu();
    void OnVariante();
    void OnSpeichernAls();
    void OnVordergrund();
    void OnWischen();
    void OnDrucken();
    void OnAlleDrucken();
    void OnZuordnungen();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSelchangeListe();
    void OnDblclkListe();
    void OnDruckerwahl();
    void OnKombi(UINT id);
    // The colour boxes' items: 14 high and 30 wide, filled with the table colour.
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    DECLARE_MESSAGE_MAP()

private:
    // The naming dialog until a title no page has, or cancelled (false).
    bool NamenFragen(CString const& title, bool keepTitle, CString& file, CString& pageTitle);
    void Steuerungen();

    CGtrArPrLayouts& m_layouts;
    CListBox m_liste;
    CComboBox m_kombi[5];
    CToolTipCtrl m_tips;
    int m_farben[5] = {};
    int m_druckerAuswahl = 1;
};
