#pragma once
// The pages of a signal-curve plot: "Curves" with the plot type and, for the point types, the
// point style and size; "Caption" with the text boxes for the title and the legend. Apply writes
// into the plot and its settings at once.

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

class ORBELLEUI_EXPORT CGLegendePP : public CElementPage {
public:
    static constexpr unsigned int kTemplateId = 175;
    static constexpr int IdTitleBox = 1162, IdTitle = 1163, IdLegendBox = 1164, IdLegend = 1165, IdCondensed = 1180;

    explicit CGLegendePP(CGSigCurvePlot& plot);
    void Fill();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // "(no text box)" and the text boxes reachable from the plot (or from its parent).
    void FillBoxCombo(int id, CGraphMod* current, int fromParent);
    // The box chosen in the combo while it is still a text box reachable that way, else null.
    CGTextBox* Chosen(int id, int fromParent);

    CGSigCurvePlot& m_plot;
    int m_title = 0;
    int m_legend = 0;
    int m_condensed = 0;
};
