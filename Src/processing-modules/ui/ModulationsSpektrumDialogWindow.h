#pragma once
// The window of the modulation spectrum module's dialog: the carrier interval, inside or outside,
// the result key and the received signals. Modeless, main thread only.

#include "processing-modules/ModulationsSpektrum.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "processing-modules/TessilUiExport.h"

class TESSILUI_EXPORT CModulationsSpektrumDlgWindow : public tessilui::StateDialogWindow<CModulationsSpektrumDlg> {
public:
    static constexpr UINT kTemplateId = 2047;
    enum : int {
        IdLower = 2090,
        IdUpper = 2091,
        IdInside = 2172,
        IdOutside = 2173,
        IdResultKey = 2130,
        IdReceived = 2126
    };

    explicit CModulationsSpektrumDlgWindow(CModulationsSpektrumDlg& state);
    CQuinterCtrl& ResultKeyControl() { return m_resultKey; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void Refresh() override;
    void ReadControls() override;

private:
    void FillReceived();

    CQuinterCtrl m_resultKey;
    int m_exclude = 0;
};
