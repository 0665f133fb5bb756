#pragma once

#include "processing-modules/ChannelDifference.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "processing-modules/TessilUiExport.h"

// The channel difference module's settings window: the two sources, the result key, the relay
// and the log, over the dialog state the module holds.
class TESSILUI_EXPORT CChannelDiffDialogWindow : public tessilui::StateDialogWindow<CChannelDiffDialog> {
public:
    static constexpr UINT kTemplateId = 2043;
    enum : int {
        IdActive = 2045,
        IdDescription = 2151,
        IdSource1 = 2146,
        IdSource2 = 2147,
        IdResult = 2145,
        IdRelay = 2102,
        IdLog = 2152
    };

    explicit CChannelDiffDialogWindow(CChannelDiffDialog& state);
    CQuinterCtrl& Source1Control() { return m_source1; }
    CQuinterCtrl& Source2Control() { return m_source2; }
    CQuinterCtrl& ResultControl() { return m_result; }
    // The state's log into the list box, newest line first.
    void FillLog();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    void OnOK() override;
    void Refresh() override;
    void ReadControls() override;

private:
    void EnableByActive();

    CQuinterCtrl m_source1;
    CQuinterCtrl m_source2;
    CQuinterCtrl m_result;
    int m_active = 1;
    int m_relay = 0;
};
