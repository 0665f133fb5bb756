#pragma once
// CGArraySettingsPP, the "Datenverarbeitung" page of an array manager: whole arrays or single
// curves, the row count, the curve length and the X and Z ranges of owned arrays. Loading and
// Cancel copy the manager's values; Apply hands them to the manager.

#include "spectrogram-3d/ui/GArrayManager.h"

#include "graphic-modules/ui/ElementPages.h"

class TRIVOLT_EXPORT CGArraySettingsPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 173;
    static constexpr int IdWholeArray = 1145;
    static constexpr int IdSingleCurve = 1146;
    static constexpr int IdAutoLength = 1147;
    static constexpr int IdLength = 1148;
    static constexpr int IdCount = 1149;
    static constexpr int IdAutoX = 1150;
    static constexpr int IdXMin = 1008;
    static constexpr int IdXMax = 1017;
    static constexpr int IdZMin = 1010;
    static constexpr int IdZMax = 1019;

    explicit CGArraySettingsPP(CGArrayManager& manager);
    // The manager's values, and into the controls when the page is open.
    void Fill();
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;

private:
    void Enable();

    CGArrayManager& m_manager;
    CGArrayManager::ArrayParams m_values;
    CString m_length, m_count, m_xMin, m_xMax, m_zMin, m_zMax;
};
