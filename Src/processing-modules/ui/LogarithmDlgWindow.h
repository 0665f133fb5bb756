#pragma once

#include "processing-modules/Logarithm.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "processing-modules/TessilUiExport.h"

// The logarithm module's settings window: one row per signal with its reference, over the
// dialog state the module holds.
class TESSILUI_EXPORT CLogarithmDlgWindow : public tessilui::StateDialogWindow<CLogarithmDlg> {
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
    void Refresh() override { FillRows(); }
    void ReadControls() override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CXListCtrl m_list;
};
