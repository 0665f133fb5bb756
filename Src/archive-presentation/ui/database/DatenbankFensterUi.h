#pragma once
// The windows of the database page: the connection list (the production database's dialog), the
// name extension, and the deletion dialog with its password field (template 13750). The
// library registers them with the page when it loads. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "archive-presentation/database/DatenbankSeite.h"

#include "dialog-toolkit/Dialog3d.h"

// "Messungen löschen": the number of measurements and the password; the text typed is handed
// back once and not kept after the dialog.
class PELLIONUI_EXPORT CMessungenLoeschenDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 13750;
    enum : int {
        IdText = 13751,
        IdPasswort = 13752,
    };
    CMessungenLoeschenDialog(int count, CWnd* parent = nullptr);
    ~CMessungenLoeschenDialog() override;
    CString m_passwort;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_anzahl;
};

class PELLIONUI_EXPORT CDatenbankFensterUi : public CDatenbankFenster {
public:
    void VerbindungWaehlen(CDatabaseConnectionDataList& list) override;
    std::unique_ptr<CDravikAbfrage> AbfrageDialogMachen(CDravikAbfrageAuftrag auftrag) override;
    bool NamenszusatzFragen(CString& extension) override;
    bool LoeschenBestaetigen(CTemporaryTable& table, CString& typed) override;
    bool DirektAbfragen(unsigned art, CTemporaryTable& aktuell,
                        std::function<void(CTemporaryTable&)> const& neu) override;
};
