#pragma once
// The pages of a signal-curve plot: "Curves" with the plot type and, for the point types, the
// point style and size; "Caption" with the text boxes for the title and the legend; "Values"
// with the cursor position and each curve's value there. Apply writes into the plot and its
// settings at once.

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/ui/ElementPages.h"

#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/ToolTip.h"

#include <memory>

class CComboBox;

// "(no text box)" and the text boxes below `searcher` (with `fromTop` below its top module; none
// without a searcher), each with the box as item data; `current` selected, else the first entry.
ORBELLEUI_EXPORT void FillTextBoxCombo(CComboBox& combo, CGraphMod* searcher, int fromTop, CGraphMod* current);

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

// "Values": the cursor position, the box that takes the readout, frozen X and harmonic lines,
// and the list of the curves with their values at the cursor X. The plot keeps the cursor; a
// mouse move over it posts the page `kUpdateValues`, which brings the controls up to date.
class ORBELLEUI_EXPORT CGPlotCursorPP : public CPropertyPage3d {
public:
    static constexpr unsigned int kTemplateId = 221;
    static constexpr UINT kUpdateValues = WM_USER + 597;
    static constexpr int IdValues = 1191, IdX = 1343, IdY = 1344, IdShowInBox = 1346, IdBox = 1347, IdFreezeX = 1348,
                         IdHarmonics = 1355;
    // The value list's columns.
    static constexpr int ColumnCurve = 0, ColumnColour = 1, ColumnValue = 2;

    explicit CGPlotCursorPP(CGSigCurvePlot& plot);
    // The plot's values, and into the controls when the page is open.
    void Fill();
    void TakePlotValues();
    bool IsShown() const { return m_shown; }
    CXListCtrl& ValueList() { return m_values; }
    CToolTipCtrl& Tips() { return m_tips; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnReset() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CGSigCurvePlot* Plot() const { return m_link->plot; }
    // The check boxes and, when X is frozen, the typed X into the fields and the plot.
    void ReadControls();
    void EnableControls();
    // The text boxes of the page, the plot's cursor box chosen.
    void FillBoxCombo();
    void UpdateValues(bool rebuildOnly);
    void RebuildList();
    void ComputeValues();
    void Post(WPARAM rebuildOnly);

    std::shared_ptr<CGSigCurvePlot::CursorPageLink> m_link;
    bool m_stale = false;
    bool m_shown = false;
    CXListCtrl m_values;
    CToolTipCtrl m_tips;
    float m_cursorX = 0.0F;
    float m_cursorY = 0.0F;
    int m_showInBox = 0;
    int m_xFrozen = 0;
    int m_harmonics = 0;
};
