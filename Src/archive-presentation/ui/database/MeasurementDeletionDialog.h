#pragma once
// "Messungen wirklich löschen?": lists the measurements of a selection table and lets the user
// confirm their deletion only with the deletion password. The dialog deletes nothing: IDOK
// (possible only while the edit holds the password of the expected hash) or IDCANCEL; the
// caller deletes on IDOK. Modal, main thread only.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/ui/database/PasswordSecuredDialog.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "legacy/ui/ListControlAssistant.h"

#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"

class CTemporaryTable;

class PELLIONUI_EXPORT CMeasurementDeletionDialog : public CDialog3d, public CPasswordSecuredDialog {
public:
    static constexpr UINT kTemplateId = 223;
    enum : int {
        IdListe = 1366,
        IdText = 1367,
        IdPasswort = 1368,
        IdPasswortText = 1369,
    };

    // The expected password is the stored hash the caller holds; the table stays the caller's.
    CMeasurementDeletionDialog(CTemporaryTable& table, CString const& password, CWnd* parent = nullptr);
    ~CMeasurementDeletionDialog() override;

    CListCtrl& Liste() { return m_liste; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter reaches here even while "&Löschen" is disabled: nothing happens then.
    void OnOK() override;
    void OnPasswortGeaendert();
    DECLARE_MESSAGE_MAP()

private:
    CButton m_ok;
    CListCtrl m_liste;
    CListControlAssistant m_assistent{m_liste};
    CEdit m_passwort;
    CTemporaryTable* m_table;
};
