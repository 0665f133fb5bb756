#pragma once

#include "processing-modules/ProcModuleBaseDialog.h"
#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "dialog-toolkit/XListCtrl.h"

#include "processing-modules/TessilUiExport.h"

// The generic parameter list of a processing module, over the dialog state the module holds.
class TESSILUI_EXPORT CProcModuleBaseDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2002;
    enum : int {
        IdList = 1000,
        IdNew = 1001,
        IdRemove = 1002
    };

    explicit CProcModuleBaseDialogWindow(CProcModuleBaseDialog& state);

    // The state's rows into the list.
    void FillRows();
    CXListCtrl& List() { return m_list; }

    void OnNeu();
    void OnEntfernen();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { FillRows(); }
    void StateApply() override { m_state.OnBnClickedApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void OnCellEdited(int row, int column);

    CProcModuleBaseDialog& m_state;
    CXListCtrl m_list;
};
