#pragma once

#include "processing-modules/BlockZerteilerModul.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "processing-modules/TessilUiExport.h"

// The block splitter's settings window: block length and advance, segments, resolution and the
// sources received, over the dialog state the module holds.
class TESSILUI_EXPORT CBlockZerteilerDialogWindow : public tessilui::StateDialogWindow<CBlockZerteilerDialog> {
public:
    static constexpr UINT kTemplateId = 2044;
    enum : int {
        IdBlockLength = 2154,
        IdRevolutions = 2155,
        IdLength = 2108,
        IdAdvance = 2109,
        IdSegments = 2161,
        IdResolution = 2164,
        IdAbsolute = 2102,
        IdXFactor = 2165,
        IdSources = 2126,
        IdIgnore = 2090,
        IdIgnoreSpin = 2183
    };

    explicit CBlockZerteilerDialogWindow(CBlockZerteilerDialog& state);

    // A new combo selection: the selected L and A into the state and the texts refreshed.
    void OnSelectionChanged();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override;

private:
    void FillCombos();
    void ReadCombos();
    void FillTexts();
    void FillSources();

    int m_absolute = 0;
};
