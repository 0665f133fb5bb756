#pragma once
// The window of the maximum module's dialog: blocks skipped after a restart, the result key, the
// test steps that average, the time constant, whether the parameter data lead, and the received
// signals. Turns translucent while inactive. Modeless, main thread only.

#include "processing-modules/MuxMaximierungsModul.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "Dunmere/ui/ClavisCtrl.h"
#include "Dunmere/ui/QuinterCtrl.h"

#include "processing-modules/TessilUiExport.h"

class TESSILUI_EXPORT CMuxMaximierungsDialogWindow : public tessilui::StateDialogWindow<CMuxMaximierungsDialog> {
public:
    static constexpr UINT kTemplateId = 2032;
    enum : int {
        IdSkip = 2025,
        IdResultKey = 2130,
        IdAverageModes = 2128,
        IdTimeConstant = 2023,
        IdFollowDatabase = 2177,
        IdReceived = 2126
    };

    explicit CMuxMaximierungsDialogWindow(CMuxMaximierungsDialog& state);
    CClavisListCtrl& AverageModesControl() { return m_averageModes; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void Refresh() override;
    void ReadControls() override;

private:
    void FillLists();

    CQuinterCtrl m_resultKey;
    CClavisListCtrl m_averageModes;
    int m_follow = 0;
};
