#pragma once
// "Curves", the page of a signal-curve plot: the plot type and, for the point types, the point
// style and size. Apply writes them into the plot and its settings at once.

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

class ORBELLEUI_EXPORT CGSigCurvePlotPP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 143;
    static constexpr int IdPlotType = 1039, IdSize = 1127, IdCross = 1129, IdCircle = 1130, IdSquare = 1131;

    explicit CGSigCurvePlotPP(CGSigCurvePlot& plot);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Enable();

    CGSigCurvePlot& m_plot;
    int m_plotType = -1;
    CString m_size;
    int m_pointStyle = 0;
};
