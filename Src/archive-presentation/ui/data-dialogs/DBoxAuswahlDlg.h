#pragma once
// "Datenquellen wählen" (dialog 257): the data boxes of a list with check boxes, each ticked at
// opening; after OK the list holds only the ticked ones, and the flag says whether the export
// document is to be opened in Excel.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/core/List.h"

class CDatenBox;

class PELLIONUI_EXPORT CDBoxAuswahlDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 257;
    enum : int {
        IdListe = 1024,
        IdHinweis = 1573,
        IdExcel = 1575
    };

    // The list (not owned, changed in place) and the box at which path names stop (may be null).
    CDBoxAuswahlDlg(CObList* boxen, CDatenBox* bis, CWnd* parent = nullptr);

    int excelOeffnen = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CObList* m_boxen;
    CDatenBox* m_bis;
    CXListCtrl m_liste;
};
