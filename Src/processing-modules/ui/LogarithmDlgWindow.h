#pragma once

#include "processing-modules/Logarithm.h"
#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "dialog-toolkit/XListCtrl.h"

#include "processing-modules/TessilUiExport.h"

// The logarithm module's settings window: one row per signal with its reference, over the
// dialog state the module holds.
class TESSILUI_EXPORT CLogarithmDlgWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2040;
    enum : int {
        IdList = 2144
    };
    // The columns of the list.
    enum : int {
        ColumnSignal = 0,
        ColumnReference = 1,
        ColumnActive = 2
    };

    explicit CLogarithmDlgWindow(CLogarithmDlg& state);
    CXListCtrl& List() { return m_list; }
    // The state's rows into the list.
    void FillRows();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { FillRows(); }
    void ReadControls() override;
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    CLogarithmDlg& m_state;
    CXListCtrl m_list;
};
