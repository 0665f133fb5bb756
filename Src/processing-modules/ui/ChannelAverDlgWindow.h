#pragma once

#include "processing-modules/ChannelAverage.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "platform/ui/ComboBox.h"

#include "processing-modules/TessilUiExport.h"

// The channel averaging module's settings window: channel, signal and processing, over the
// dialog state the module holds.
class TESSILUI_EXPORT CChannelAverDlgWindow : public tessilui::StateDialogWindow<CChannelAverDlg> {
public:
    static constexpr UINT kTemplateId = 2022;
    enum : int {
        IdSquare = 2083,
        IdRoot = 2084,
        IdChannel = 2100,
        IdSignal = 2101
    };
    // The processing buttons, processing 0 to 4.
    static constexpr int kProcessingIds[5] = {2090, 2085, 2086, 2087, 2089};

    explicit CChannelAverDlgWindow(CChannelAverDlg& state);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    void Refresh() override;
    void ReadControls() override;

private:
    void FillBoxes();
    void ShowProcessing();
    void EnableOptions();

    CComboBox m_channel;
    CComboBox m_signal;
    int m_square = 0;
    int m_root = 0;
};
