#pragma once

#include "processing-modules/ProcModuleBaseDialog.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "processing-modules/TessilUiExport.h"

// The generic parameter list of a processing module, over the dialog state the module holds.
class TESSILUI_EXPORT CProcModuleBaseDialogWindow : public tessilui::StateDialogWindow<CProcModuleBaseDialog> {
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
    void Refresh() override { FillRows(); }
    void StateApply() override { m_state.OnBnClickedApply(); }

private:
    void OnCellEdited(int row, int column);

    CXListCtrl m_list;
};
