#pragma once

#include "processing-modules/PeakCog.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "processing-modules/TessilUiExport.h"

// The peak cog module's settings window: forward and offset of both edges, over the dialog state
// the module holds.
class TESSILUI_EXPORT CPeakCogDlgWindow : public tessilui::StateDialogWindow<CPeakCogDlg> {
public:
    static constexpr UINT kTemplateId = 2056;
    enum : int {
        IdForward0 = 1051,
        IdForward1 = 1053,
        IdOffset0 = 1023,
        IdOffset1 = 1022,
        IdActive = 1052
    };

    explicit CPeakCogDlgWindow(CPeakCogDlg& state);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void Refresh() override { UpdateData(FALSE); }
    void ReadControls() override { UpdateData(TRUE); }
};
