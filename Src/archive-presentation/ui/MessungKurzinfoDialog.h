#pragma once
// "Messung-Kurzinformation" (dialog 251): beside the measurement list, the additional
// information the data tree holds for one measurement and the short report of its test. A
// modeless window of an object that outlives it.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/core/CString.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GdiClasses.h"

class CDatenBox;
class CGtrArchivPresent;
class CMessungReferenz;

class PELLIONUI_EXPORT CMessungKurzinfoDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 251;
    enum : int {
        IdText = 1553,
        IdListe = 1554
    };

    CMessungKurzinfoDialog(CGtrArchivPresent* owner, CWnd* parent = nullptr);
    ~CMessungKurzinfoDialog() override;

    // The measurement and its report; shown, the window follows and comes to the front, else it
    // is made; then the list is filled.
    void Zeigen(CMessungReferenz* measurement);
    // The measurement; only while shown are report, list and window brought up to date.
    void Aktualisieren(CMessungReferenz* measurement);
    // The root box whose information boxes the list shows (the data page's tree).
    void DatenWurzelSetzen(CDatenBox const* root) { m_wurzel = root; }

    bool m_gezeigt = false;
    CGtrArchivPresent* m_owner = nullptr;
    CMessungReferenz* m_messung = nullptr;
    CEdit m_text;
    CXListCtrl m_liste;
    CString m_berichtText;
    CFont m_schrift;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void ListeFuellen();
    void SpaltenAnpassen();
    CDatenBox const* m_wurzel = nullptr;
};
