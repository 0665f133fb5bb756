#pragma once

#include "processing-modules/MuxMittelungsModul.h"
#include "processing-modules/ui/ProcModuleDialogWindow.h"

#include "processing-modules/TessilUiExport.h"

// The averaging module's settings window: time constant, suppression and the sources received,
// over the dialog state the module holds.
class TESSILUI_EXPORT CMuxMittelungsDialogWindow : public CProcModuleDialogWindow {
public:
    static constexpr UINT kTemplateId = 2031;
    enum : int {
        IdTimeConstant = 2023,
        IdSuppress = 2024,
        IdIgnore = 2025,
        IdSyncOnly = 2102,
        IdDiffSuppressLabel = 2210,
        IdDiffSuppress = 2090,
        IdSources = 2126
    };

    explicit CMuxMittelungsDialogWindow(CMuxMittelungsDialog& state);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    CString StateTitle() const override { return m_state.DialogTitle(); }
    void Refresh() override;
    void ReadControls() override { UpdateData(TRUE); }
    void StateApply() override { m_state.OnApply(); }
    void StateOk() override { m_state.OnOK(); }
    void StateCancel() override { m_state.OnCancel(); }

private:
    void ShowByModule();
    void FillSources();

    CMuxMittelungsDialog& m_state;
    int m_syncOnly = 0;
};
