#pragma once
// CGCoverSpekBereichPP, the "Wertebereich" page of a cover spectrogram: the x and y ranges the
// cover maps its area into, whether they follow the visualiser, and whether the values are in
// dB. Refused while the cover is locked, and for a range whose minimum is not below its maximum.

#include "spectrogram-3d/TrivoltExport.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"

class CGCoverSpektro;

class TRIVOLT_EXPORT CGCoverSpekBereichPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 156;
    static constexpr int IdXMin = 1008;
    static constexpr int IdXMax = 1017;
    static constexpr int IdYMin = 1009;
    static constexpr int IdYMax = 1018;
    static constexpr int IdAutomatic = 1010;
    static constexpr int IdDb = 1101;

    explicit CGCoverSpekBereichPP(CGCoverSpektro& module);
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;

private:
    void Enable();

    CGCoverSpektro& m_module;
    CString m_xMin, m_xMax, m_yMin, m_yMax;
    int m_automatic = 1, m_dB = 1;
};
