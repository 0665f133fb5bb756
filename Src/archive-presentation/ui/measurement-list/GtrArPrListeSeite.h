#pragma once
// "Liste" (dialog 144): the window of the measurement list. The rows, sorting, marks and commands
// are the engine's list (CGtrArPrListe); the page shows its rows with the verdict and group
// colours, hands over the selection, header clicks, double clicks, keys and the context menu.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XListCtrlT.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/ToolTip.h"

#include <memory>
#include <vector>

class CGtrArchivPresent;
class CListenSpaltenauswahlDlg;
class CMessungKurzinfoDialog;
class CGtrArPrListe;
class CMessungReferenz;

class PELLIONUI_EXPORT CGtrArPrListeSeite : public CPropertyPage3d {
public:
    static constexpr UINT kTemplateId = 144;
    enum : int {
        IdAnzahl = 1137,
        IdAktualisieren = 1089,
        IdHervorheben = 1062,
        IdMarkieren = 1061,
        IdMarkenLoeschen = 1063,
        IdOptionen = 1008,
        IdListe = 1024
    };
    explicit CGtrArPrListeSeite(CGtrArchivPresent& module);
    ~CGtrArPrListeSeite() override;
    CGtrArPrListeSeite(CGtrArPrListeSeite const&) = delete;
    CGtrArPrListeSeite& operator=(CGtrArPrListeSeite const&) = delete;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    // OK redraws the display first; Apply takes the dialog data first.
    void OnOK() override;
    BOOL OnApply() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Columns and rows from the engine's list.
    void SpaltenAufbauen();
    void ZeilenAufbauen();
    // The columns sized to their texts, the free width shared out (after rows and resizes).
    void SpaltenBreitenSetzen();
    // Row images and the marking column after a change of marks or focus.
    void MarkenZeigen();
    // The header of the list column was clicked: the engine sorts, the header shows the mark.
    void KopfGeklickt(int column);
    // A key on the list; true when consumed.
    bool TasteGedrueckt(UINT key);
    // The context menu at the screen point; the extended form with Ctrl and Shift. The chosen
    // command runs.
    void KontextMenue(CPoint point, bool extended);
    // "Mit Filter markieren...": the filter dialog, then the marks of what passes change.
    static constexpr UINT kMitFilter = 32793;
    void MitFilterMarkieren();
    // "Optionen": the column dialog; after OK the list takes its columns, titles and partial
    // serial sort and the columns and rows are rebuilt. True after OK.
    bool SpaltenWaehlen();
    // The column dialog while it runs, else null.
    CListenSpaltenauswahlDlg* SpaltenDialog() const { return m_spaltenDialog; }
    // The header's sort mark of the column (0 none, 5 ascending, 6 descending).
    int SortMarke(int column) const;

    // The short-information window (made with the page, shown on demand).
    CMessungKurzinfoDialog& Kurzinfo() const { return *m_kurzinfo; }
    // The state images of the list's rows.
    CImageList& ZustandsBilder() { return m_zustandsBilder; }
    CToolTipCtrl& Tips() { return m_tips; }

    CXListCtrlT<CMessungReferenz> liste;
    CString anzahlText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The module's list (made when the module is created, which may follow this page).
    CGtrArPrListe& Liste();
    void SelektionUebergeben();
    void NachBefehl();
    // The row of a click; right of the last column the row at that height.
    int ZeileDesKlicks(int row, CPoint point);
    // The module's list shows and updates the short-information window and shows its rebuilt rows
    // through this page.
    void KurzinfoVerbinden();
    CGtrArchivPresent& m_module;
    CToolTipCtrl m_tips;
    std::vector<int> m_sortMarken;
    CListenSpaltenauswahlDlg* m_spaltenDialog = nullptr;
    CImageList m_zustandsBilder;
    std::unique_ptr<CMessungKurzinfoDialog> m_kurzinfo;
    bool m_kurzinfoVerbunden = false;
};
