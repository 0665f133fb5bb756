#pragma once
// "Balken Parameter", the page of the coloured bars: the range, the five preset colours and a
// slider that sets the bar's value at once. Leaving the page with a maximum not above the
// minimum takes the bar's range back with a message and keeps the page.

#include "graphic-modules/GColoredBar.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGColoredBarPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 106;
    static constexpr int IdSlider = 1047, IdMin = 1049, IdMax = 1050;
    // The swatches of the preset colours "OK", "ERR", "Warn", "Aux 1", "Aux 2".
    static constexpr int IdFirstColour = 1051;

    explicit CGColoredBarPP(CGColoredBar& bar);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnApply() override;
    void OnReset() override;

    COLORREF Colour(int index) const { return m_colours[index]; }

private:
    // The bar's value from the slider's place in the page's range.
    void ValueFromSlider();
    // The page's range read; false when an edit holds no number.
    bool ReadRange();

    CGColoredBar& m_bar;
    CString m_minText, m_maxText;
    double m_min = 0.0, m_max = 100.0;
    COLORREF m_colours[CGColoredBar::kPresetColours] = {};
};
