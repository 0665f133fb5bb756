#pragma once
// "Zusatzinfos editieren": sets the value of one additional-information key for every
// measurement of a selection at once. The key choice holds every key of the database, the value
// choice the values used with the chosen key; the list shows the selection's measurements with
// the chosen key's values as its last column. "&Eintragen" writes while the password edit holds
// the password of the expected hash; "Neuer Schlüssel" and "Neuer Wert" enter a typed text in the
// key or value table, also only with the right password. Every write is done at once in one
// transaction; a database failure is shown and leaves nothing written. The last chosen key is
// remembered in the application sea. Modal, main thread only.

#include "archive-presentation/PellionUiExport.h"
#include "archive-presentation/data-queries/ZusatzInfoSchreiben.h"
#include "archive-presentation/ui/data-dialogs/ComboBoxAssistant.h"
#include "archive-presentation/ui/database/PasswordSecuredDialog.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "legacy/ui/ListControlAssistant.h"

#include "production-database/MainDataQueries.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"

class CTemporaryTable;

class PELLIONUI_EXPORT CAddInfoEditorDialog : public CDialog3d, public CPasswordSecuredDialog {
public:
    static constexpr UINT kTemplateId = 234;
    static constexpr wchar_t kSchluesselEintrag[] = L"CAddInfoEditorDialog_Key";
    enum : int {
        IdWert = 1457,
        IdPasswort = 1368,
        IdNeuerSchluessel = 1285,
        IdNeuerWert = 1286,
        IdEintragen = 1198,
        IdListe = 1366,
        IdSchluessel = 1425,
        IdWerte = 1426,
        IdText = 1367,
        IdSchluesselText = 1427,
        IdWertText = 1428,
        IdPasswortText = 1369,
    };

    // The expected password is the stored hash the caller holds; the selection stays the
    // caller's and outlives the dialog.
    CAddInfoEditorDialog(CTemporaryTable& selection, CString const& password, CWnd* parent = nullptr);
    ~CAddInfoEditorDialog() override;

    CListCtrl& Liste() { return m_liste; }
    CComboBoxAssistant& Schluessel() { return m_schluesselAssistent; }
    CComboBoxAssistant& Werte() { return m_werteAssistent; }
    // The list column that shows the chosen key's values (the columns of the filling before).
    int SchluesselSpalte() const { return m_schluesselSpalte; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSchluesselGewaehlt();
    void OnWertGewaehlt();
    void OnSchluesselGeaendert();
    void OnWertGeaendert();
    void OnPasswortGeaendert();
    void OnEintragen();
    void OnNeuerSchluessel();
    void OnNeuerWert();
    DECLARE_MESSAGE_MAP()

private:
    void NeuesElement(CMember member);
    void SpalteZeigen(CIdNamePair const& key);
    void SchluesselMerken(bool speichern);
    // "&Eintragen" with a chosen value and the right password.
    void EintragenFreigeben();
    // The new-text buttons after an edit of their text, with the right password.
    void NeuKnoepfeFreigeben();
    static void Fehler(CDatabaseAccessorException const& fehler);

    CTemporaryTable* m_table;
    CMainDataTable m_main;
    CZusatzInfoSchreiber m_schreiber;
    CButton m_eintragen;
    CButton m_neuerSchluessel;
    CButton m_neuerWert;
    CEdit m_passwort;
    CEdit m_wert;
    CComboBox m_schluessel;
    CComboBox m_werte;
    CListCtrl m_liste;
    CListControlAssistant m_assistent{m_liste};
    CComboBoxAssistant m_schluesselAssistent{&m_schluessel};
    CComboBoxAssistant m_werteAssistent{&m_werte};
    int m_schluesselSpalte = -1;
    // A text edited since its entry was chosen or entered.
    bool m_schluesselEditiert = false;
    bool m_wertEditiert = false;
};
