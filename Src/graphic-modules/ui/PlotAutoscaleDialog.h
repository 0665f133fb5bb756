#pragma once
// "Plot Autoscale", the scale dialog of a signal-curve plot: per axis the scaling from/to, an
// arrow that takes the data interval as the scaling, and the data interval. Axes that follow
// another grid cannot be edited. OK refuses an empty or reversed range; an edited axis gets a
// new tick step.

#include "graphic-modules/OrbelleUiExport.h"
#include "graphic-modules/OrbelleWindows.h"

#include "dialog-toolkit/ui/Dialog3d.h"

class ORBELLEUI_EXPORT CPlotAutoscaleDialog : public CDialog3d {
public:
    static constexpr unsigned int kTemplateId = 166;
    static constexpr int IdXArrow = 1083;
    static constexpr int IdYArrow = 1084;
    static constexpr int IdXFrom = 1114;
    static constexpr int IdXTo = 1115;
    static constexpr int IdXDataFrom = 1116;
    static constexpr int IdXDataTo = 1117;
    static constexpr int IdYFrom = 1118;
    static constexpr int IdYTo = 1119;
    static constexpr int IdYDataFrom = 1120;
    static constexpr int IdYDataTo = 1121;

    explicit CPlotAutoscaleDialog(orbelle::PlotScaleValues& values, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    struct Row {
        int from, to, dataFrom, dataTo, arrow;
    };
    static constexpr Row kX{IdXFrom, IdXTo, IdXDataFrom, IdXDataTo, IdXArrow};
    static constexpr Row kY{IdYFrom, IdYTo, IdYDataFrom, IdYDataTo, IdYArrow};
    void Show(Row const& row, orbelle::PlotScaleValues::Axis const& axis);
    // The fields' numbers into the axis (the data interval only without `scaling`); false
    // when one is not a number.
    bool Read(Row const& row, orbelle::PlotScaleValues::Axis& axis, bool scaling);
    void TakeDataInterval(Row const& row, orbelle::PlotScaleValues::Axis& axis);

    orbelle::PlotScaleValues& m_values;
    orbelle::PlotScaleValues m_edit;
    bool m_xEdited = false;
    bool m_yEdited = false;
    bool m_showing = false;
};
