#pragma once
// The dialog of the default key of external errors: shows the key of the ExternalError row with
// Id 0 in a key selector, proposes and writes one when the row is missing and a type is loaded,
// stores an edited key (Apply, OK), prints the table and writes hints for preparing the database
// into the output window. Modeless; the table is read when the window is made.

#include "basic-modules/ExternalErrorTable.h"
#include "basic-modules/StemwoodWindows.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "basic-modules/StemwoodUiExport.h"

class STEMWOODUI_EXPORT CParameterDbExtErrorDialog : public CDialog3d, public stemwood::StemwoodDialog {
public:
    static constexpr UINT kTemplateId = 1015;
    enum : int {
        IdApply = 1017,
        IdKey = 1078,
        IdPrint = 1080,
        IdHelp = 1081
    };

    CParameterDbExtErrorDialog();
    ~CParameterDbExtErrorDialog() override;

    void Show() override;
    void SetDatabaseFile(const CString& path) override { m_table.SetDatabasePath(path); }

    void OnApply();
    void OnPrintTable();
    void OnHelp();
    stemwood::CExternalErrorTable& Table() { return m_table; }
    CQuinterCtrl& KeySelector() { return m_key; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    stemwood::CExternalErrorTable m_table;
    CQuinterCtrl m_key;
    bool m_typeLoaded = false;
};
