#pragma once

#include "processing-modules/MuxMittelungsModul.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "processing-modules/TessilUiExport.h"

// The averaging module's settings window: time constant, suppression and the sources received,
// over the dialog state the module holds.
class TESSILUI_EXPORT CMuxMittelungsDialogWindow : public tessilui::StateDialogWindow<CMuxMittelungsDialog> {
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
    void Refresh() override;
    void ReadControls() override { UpdateData(TRUE); }

private:
    void ShowByModule();
    void FillSources();

    int m_syncOnly = 0;
};
