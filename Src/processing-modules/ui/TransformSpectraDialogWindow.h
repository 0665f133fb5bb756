#pragma once

#include "processing-modules/TransformSpectraModule.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "Dunmere/ui/ClavisCtrl.h"
#include "Dunmere/ui/QuinterCtrl.h"

#include "platform/ui/GdiClasses.h"

#include "processing-modules/TessilUiExport.h"

// The spectrum transform's settings window: orders, frequencies or bands, their resolution, the
// reference speed and the result key, over the dialog state the module holds.
class TESSILUI_EXPORT CTransformSpectraDialogWindow : public tessilui::StateDialogWindow<CTransformSpectraDialog> {
public:
    static constexpr UINT kTemplateId = 2050;
    enum : int {
        IdActive = 2102,
        IdOrders = 2189,
        IdFrequencies = 2190,
        IdBands = 2191,
        IdHighestOrder = 2090,
        IdOrderResolution = 2197,
        IdHighestFrequency = 2091,
        IdFrequencyResolution = 2199,
        IdReferenceSpeed = 2204,
        IdBandWidth = 2195,
        IdResultKey = 2130,
        IdReceived = 2126
    };

    explicit CTransformSpectraDialogWindow(CTransformSpectraDialog& state);
    CQuinterCtrl& ResultKeyControl() { return m_resultKey; }
    CClavisComboBox& ReferenceSpeedControl() { return m_referenceSpeed; }

    // Reads the check box and the radio buttons back and enables the controls to match.
    void OnSwitch();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnButton(int id) override;
    void Refresh() override;
    void ReadControls() override;

private:
    void EnableControls();
    void Enable(int id, bool enable);
    void FillReceived();

    CQuinterCtrl m_resultKey;
    CClavisComboBox m_referenceSpeed;
    CFont m_receivedFont;
    int m_active = 0;
};
