#pragma once
// CResponseBalloon: a small plot window of frequency responses, one curve per filter or section
// and one for the whole cascade (curve 0), over a logarithmic or linear frequency axis from
// 0.5 Hz to half the sample rate. The Signal and Filter group pages of the raw filter editor
// and the filter design dialogs plot through it. Main thread only.

#include "processing-modules/RawFilterEditor.h"

#include "plot/ui/ScopeContainer.h"

#include "Sibrant/VisDataVector.h"

#include <set>
#include <vector>
#include "processing-modules/TessilUiExport.h"

class CStandaloneFrameUser;

class TESSILUI_EXPORT CResponseBalloon {
public:
    // `colours`: the colour set of group plots (empty for the design dialogs, which pick their own).
    explicit CResponseBalloon(CStandaloneFrameUser* user, std::set<int> colours = {});

    void Show(CString const& name);
    void SetTitle(CString const& name);
    void SetLog(bool log);
    void SetInterval(float interval) { m_interval = interval; }
    void SetCurveName(CString const& name);
    void ComputeResponse(CBiquad const& cascade);
    void ComputeSectionResponse(CBiquad const& cascade, unsigned section);
    void ShowCurve(int index, unsigned colour);
    // Curves from `first` to `last` (-1: to the end) go.
    void DismissCurves(int first, int last);
    void AutoscaleIfPending();
    bool OnScreen() const { return m_balloon.OnScreen(); }
    void Close() { m_balloon.Close(); }
    // The group's active filters (curves 1 on) and its cascade (curve 0, colour 18).
    void ShowGroupResponse(Filter::CFilterGroup& group, Filter::filters_t const& filters, float interval, bool log);
    CnScopeBalloon& Balloon() { return m_balloon; }
    size_t Curves() const { return m_curves.size(); }
    int Curve(size_t i) const { return m_curves[i]; }
    CVisDataVector const& Data() const { return m_data; }

private:
    bool m_autoscalePending = true;
    bool m_log = true;
    float m_interval = 0.0f;
    CnScopeBalloon m_balloon;
    CVisDataVector m_data;
    std::vector<int> m_curves;
    std::set<int> m_colours;
};
