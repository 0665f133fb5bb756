#pragma once

#include "processing-modules/PeakCog.h"
#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "processing-modules/TessilUiExport.h"

// The peak cog module's settings window: forward and offset of both edges, over the dialog state
// the module holds.
class TESSILUI_EXPORT CPeakCogDlgWindow : public CProcModuleDialogWindow {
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
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override { UpdateData(FALSE); }
    void ReadControls() override { UpdateData(TRUE); }
    void StateApply() override {}
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    CPeakCogDlg& m_state;
};
