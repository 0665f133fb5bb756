#pragma once
// The settings window of the slow sink: per source a row with its name, then per signal its
// name, application signal and whether it is shown and delivered. Apply writes the check boxes
// of the assigned signals back and lets the sink collect its signals again. Main thread only.

#include "speed-and-resampling/slow-sampling/SlowSink.h"

#include "dialog-toolkit/ui/Dialog3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "speed-and-resampling/VarnockUiExport.h"

class VARNOCKUI_EXPORT CSlowSinkDlg : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 2026;
    enum : int {
        IdList = 1205,
        IdApply = 1017
    };
    enum Column {
        ColumnName = 0,
        ColumnSignal = 1,
        ColumnShow = 2,
        ColumnDeliver = 3
    };

    explicit CSlowSinkDlg(CSlowSink& sink);
    ~CSlowSinkDlg() override;

    // Shows the window filled, or brings it to the front.
    void Show();
    bool IsShown() const { return IsWindow() != FALSE; }
    void Fill();
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    bool Apply();

    CSlowSink& m_sink;
    CXListCtrl m_list;
};
