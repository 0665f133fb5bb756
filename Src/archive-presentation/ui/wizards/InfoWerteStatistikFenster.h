#pragma once
// "Statistik" (dialog 4020), the modeless window of an info list's value statistics: per value
// its count with the not-OK count and its share as a coloured bar; a click on the first or second
// column heading sorts by name or by count. The info list's statistics own it.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/data-boxes/dRefInfoList.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

class PELLIONUI_EXPORT CInfoWerteStatistikFensterUi : public CDialog3d, public CInfoWerteStatistikFenster {
public:
    static constexpr UINT kTemplateId = 4020;
    enum : int {
        IdListe = 1001
    };

    explicit CInfoWerteStatistikFensterUi(CInfoWerteStatistikDlg& statistik);
    ~CInfoWerteStatistikFensterUi() override;

    void Zeigen() override;
    void Fuellen() override;

    bool gezeigt = false;
    CXListCtrl liste;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnSpalteGeklickt(NMHDR* kopf, LRESULT* ergebnis);
    DECLARE_MESSAGE_MAP()

private:
    CInfoWerteStatistikDlg& m_statistik;
};
