#pragma once
// "Alle Messdaten" (dialog 253), the modeless listing of data boxes of the data page's tree: one
// row per box with its category, key parts, count and value; in comparison mode the boxes not
// every measurement has, with the measurements that have them. The data page collects the boxes
// and owns the dialog.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrlT.h"

#include "platform/core/CString.h"

#include <functional>
#include <vector>

class CDatenBox;

class PELLIONUI_EXPORT CGtrArPrDatenAuflistung : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 253;
    enum : int {
        IdListe = 1024,
        IdAktualisieren = 1242,
        IdZusammenfassung = 1569
    };

    // The data page's listing list; not owned.
    explicit CGtrArPrDatenAuflistung(std::vector<CDatenBox*>* liste);
    ~CGtrArPrDatenAuflistung() override;

    // Shown: to the front; else made. Then filled.
    void AuflistungZeigen();
    void AuflistungSchliessen();
    // Filled again while shown.
    void AuflistungAuffrischen();
    void AuflistungFuellen();
    // The box of the first selected row, or null.
    CDatenBox* SelektierteZeilenBox() const;

    bool gezeigt = false;
    bool vergleich = false;
    // Comparison mode: its visible references stand for all measurements.
    CDatenBox* referenzBox = nullptr;
    int sortierSpalte = 0;
    int referenzAnzahl = 0;
    // Set by the data page: collects the listing list again for its selected box when it is the
    // active page ("Aktualisieren"); false when it is not.
    std::function<bool()> seiteSammeln;

    CXListCtrlT<CDatenBox> liste;
    CString zusammenfassung;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(UINT type, int cx, int cy);
    void OnAktualisieren();
    void OnSpalteGeklickt(NMHDR* kopf, LRESULT* ergebnis);
    DECLARE_MESSAGE_MAP()

private:
    void SpaltenAnpassen();
    static int Vergleich(LPARAM a, LPARAM b, LPARAM daten);

    std::vector<CDatenBox*>* m_boxen = nullptr;
};
