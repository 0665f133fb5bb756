#pragma once
// The modal dialog that manages a list of named connection settings (dialog 3004): new, copy,
// rename, delete, edit and activate. Every change writes the sea at once; the dialog ends only
// through Close, which needs an active configuration (Escape does nothing). The connection dialog
// is opened through the library's window hook. Main thread.

#include "production-database/ui/HolletUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class CDatabaseConnectionData;
class CDatabaseConnectionDataList;

class HOLLETUI_EXPORT CDatabaseConnectionListDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 3004;
    enum : int {
        IdDelete = 3016,
        IdNew = 3023,
        IdCopy = 3025,
        IdRename = 3026,
        IdEdit = 3030,
        IdNames = 3031,
        IdLabel = 3032,
        IdActivate = 3033,
        IdActiveName = 3039,
        IdActiveLabel = 3040
    };

    explicit CDatabaseConnectionListDialog(CDatabaseConnectionDataList& list, CWnd* parent = nullptr);
    ~CDatabaseConnectionListDialog() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Asks for a name starting from the initial one; false when the user cancels.
    virtual bool AskName(const CString& initial, CString& name);

private:
    void OnAddNew();
    void OnRemove();
    void OnCopy();
    void OnRename();
    void OnEdit();
    void OnActivate();
    void EnableButtons();
    void BuildList();
    void SetupDialogLayout();
    // The selected name; false when none is selected.
    bool Selected(CString& name) const;
    // 1 Apply, 2 Cancel.
    int RunConnectionDialog(CDatabaseConnectionData& settings);
    void Enable(int id, bool on);

    CDatabaseConnectionDataList& m_list;
};
