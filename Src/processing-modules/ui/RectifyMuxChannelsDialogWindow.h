#pragma once

#include "processing-modules/RectifyMuxChannels.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "processing-modules/TessilUiExport.h"

// The rectifier's settings window: one row per signal with its processing checks, over the
// dialog state the module holds.
class TESSILUI_EXPORT CRectifyMuxChannelsDialogWindow : public tessilui::StateDialogWindow<CRectifyMuxChannelsDialog> {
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
    void Refresh() override { FillRows(); }

private:
    void ShowChecks(int row);
    void OnCheckClicked(int row, int column);

    CXListCtrl m_list;
};
