#pragma once
// The pages of a multi-value display: "Display" (orientation, scaling, what is shown, font,
// number format, reserved bars) and "Appearance" (the space of bars and labels, the bar width,
// the alignments of labels and values). An interval whose minimum is not below its maximum is
// refused with a message.

#include "graphic-modules/GMultiValueDisplay.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGMultiValuePP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 176;
    // Orientations 0, 1, 2.
    static constexpr int IdVertical = 1164, IdFlushLeft = 1165, IdFlushRight = 1173;
    static constexpr int IdAutomatic = 1166, IdFixed = 1167, IdFactor = 1168, IdInterval = 1172, IdIntervalMin = 1213,
                         IdIntervalMax = 1214;
    static constexpr int IdBars = 1169, IdValues = 1170, IdLimits = 1174, IdSeparator = 1175, IdGrid = 1176,
                         IdLabels = 1171, IdFont = 1015, IdFormat = 1004, IdReserved = 1216;

    explicit CGMultiValuePP(CGMultiValueDisplay& display);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    void OnReset() override;

    int Decimals() const { return m_style.decimals; }
    int Percent() const { return m_style.percent; }
    CToolTipCtrl& Tips() { return m_tips; }

private:
    void EnableScaling();

    CGMultiValueDisplay& m_display;
    CToolTipCtrl m_tips;
    CGMultiValueDisplay::Style m_style;
    LOGFONTW m_font{};
    CString m_factor, m_intervalMin, m_intervalMax;
};

class ORBELLEUI_EXPORT CGMultiValuePP2 : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 185;
    static constexpr int IdBarArea = 1172, IdLabelShare = 1173, IdBarWidth = 1174;
    // The alignments 0 to 3 of the labels and of the values.
    static constexpr int IdLabelAlignment[4] = {1212, 1213, 1214, 1218};
    static constexpr int IdValueAlignment[4] = {1215, 1216, 1217, 1219};

    explicit CGMultiValuePP2(CGMultiValueDisplay& display);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    void OnReset() override;
    CToolTipCtrl& Tips() { return m_tips; }

private:
    CGMultiValueDisplay& m_display;
    CToolTipCtrl m_tips;
    int m_labelAlignment = 3;
    int m_valueAlignment = 3;
};
