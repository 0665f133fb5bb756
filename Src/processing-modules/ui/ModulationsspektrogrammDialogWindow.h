#pragma once
// The window of the modulation spectrogram module's dialog: the last captured input, FFT length
// and advance for its block length, the resolution they give, the window, DC and modulation
// index, the result key and the received signals. Apply and OK refuse lengths that do not fit the
// block, with an error box. Modeless, main thread only.

#include "processing-modules/Modulationsspektrogramm.h"
#include "processing-modules/ui/DialogWindowSupport.h"

#include "Dunmere/ui/QuinterCtrl.h"

#include "processing-modules/TessilUiExport.h"

class TESSILUI_EXPORT CModulationsspktgDialogWindow : public tessilui::StateDialogWindow<CModulationsspktgDialog> {
public:
    static constexpr UINT kTemplateId = 2045;
    enum : int {
        IdInfo1 = 2090,
        IdInfo2 = 2091,
        IdInfo3 = 2163,
        IdFftLength = 2167,
        IdAdvance = 2109,
        IdResolution = 2169,
        IdWindowing = 1225,
        IdZeroDc = 2102,
        IdModulationIndex = 2103,
        IdOffsetLabel = 2185,
        IdOffset = 2186,
        IdResultKey = 2130,
        IdReceived = 2126
    };

    explicit CModulationsspktgDialogWindow(CModulationsspktgDialog& state);

    // The check boxes exclude each other; the offset shows with the modulation index.
    void OnSwitch(int id);
    // The resolution line for the chosen FFT length.
    void UpdateResolution();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    bool OnButton(int id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Refresh() override;
    void ReadControls() override;
    void StateApply() override;
    void StateOk() override {}

private:
    void FillCombos();
    void FillInfo();
    void FillReceived();
    void ShowOffset(bool show);
    void WriteControls();

    CQuinterCtrl m_resultKey;
    unsigned m_blockLength = 0;
    float m_d0 = 0.0f;
    bool m_angle = false;
};
