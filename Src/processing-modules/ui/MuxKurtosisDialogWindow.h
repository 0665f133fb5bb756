#pragma once
// The window of the kurtosis module's dialog: one row per channel with its gear or segmentation
// (a combo cell) and its window length in periods (an edit cell). Modeless, main thread only.

#include "processing-modules/MuxKurtosis.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "processing-modules/TessilUiExport.h"

class TESSILUI_EXPORT CMuxKurtosisDialogWindow : public tessilui::StateDialogWindow<CMuxKurtosisDialog> {
public:
    static constexpr UINT kTemplateId = 2034;
    enum : int {
        IdRestart = 2095,
        IdList = 2098
    };

    explicit CMuxKurtosisDialogWindow(CMuxKurtosisDialog& state);
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override { return id == IdRestart; }
    void Refresh() override { FillRows(); }
    void ReadControls() override;

private:
    void FillRows();

    CXListCtrl m_list;
};
