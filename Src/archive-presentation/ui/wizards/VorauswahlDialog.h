#pragma once
// "Messungen-Vorauswahl" (dialog 189): the measurement references of its own collection in a
// sortable table (hidden ones never listed); OK marks the selected rows' references. The sort
// column is shared by every instance and kept between runs.

#include "archive-presentation/PellionUiExport.h"

#include "archive/MessungReferenz.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ImageList.h"

#include <vector>

class PELLIONUI_EXPORT CVorauswahlDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 189;
    enum : int {
        IdListe = 1182
    };

    explicit CVorauswahlDialog(CWnd* parent);
    ~CVorauswahlDialog() override;

    // The marked count set to 0, then the modal run.
    INT_PTR DoModal() override;
    // Negative: the stored sort column, else it becomes the stored one; the list refilled. The
    // number of references in the collection.
    int ListeFuellen(int spalte);
    // The visible references in the order of the column: each placed before the first listed
    // one it compares less than or equal to (equal ones thus in reverse collection order).
    static std::vector<CMessungReferenz*> Reihenfolge(CMessungReferenzSammlung const& sammlung, int spalte);
    // a compares less than or equal to b in the column.
    static bool KleinerGleich(CMessungReferenz const& a, CMessungReferenz const& b, int spalte);
    static int Sortierspalte() { return s_spalte; }
    static void SortierspalteSetzen(int spalte) { s_spalte = spalte; }

    CMessungReferenzSammlung sammlung;
    CXListCtrl liste;
    int markiert = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSpalteGeklickt(NMHDR* kopf, LRESULT* ergebnis);
    DECLARE_MESSAGE_MAP()

private:
    static int s_spalte;
    CImageList m_bilder;
};
