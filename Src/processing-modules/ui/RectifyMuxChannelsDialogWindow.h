#pragma once

#include "processing-modules/RectifyMuxChannels.h"
#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "dialog-toolkit/XListCtrl.h"

#include "processing-modules/TessilUiExport.h"

// The rectifier's settings window: one row per signal with its processing checks, over the
// dialog state the module holds.
class TESSILUI_EXPORT CRectifyMuxChannelsDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 1027;
    enum : int {
        IdList = 1036
    };
    enum : int {
        ColumnRectify = 0,
        ColumnRemoveDc = 1,
        ColumnPeakHold = 2,
        ColumnClipPeak = 3,
        ColumnClipCenter = 4
    };

    explicit CRectifyMuxChannelsDialogWindow(CRectifyMuxChannelsDialog& state);
    CXListCtrl& List() { return m_list; }
    void FillRows();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { FillRows(); }
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void ShowChecks(int row);
    void OnCheckClicked(int row, int column);

    CRectifyMuxChannelsDialog& m_state;
    CXListCtrl m_list;
};
