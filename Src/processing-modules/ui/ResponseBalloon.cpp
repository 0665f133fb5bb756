#include "processing-modules/ui/ResponseBalloon.h"

#include "processing-modules/FilterDesignModel.h"
#include "processing-modules/TessilStrings.h"

#include <cassert>
#include <cmath>

namespace {

constexpr unsigned kTotalColour = 18;

}  // namespace

CResponseBalloon::CResponseBalloon(CStandaloneFrameUser* user, std::set<int> colours)
    : m_balloon(TessilLoadString(tessil_text::Filter), false, user), m_colours(std::move(colours)) {
    m_data.FormatCurve(filterresponse::kPoints, 0.0f, 0.00048828125f);
    m_data.XUnit().set(6, 0, 1, 1.0f, 0);
    m_data.YUnit().set(6, 0, 1, 1.0f, CMeasuringUnit::flagLog);
}

void CResponseBalloon::Show(CString const& name) {
    m_curves.clear();
    SetTitle(name);
    if (!OnScreen())
        m_autoscalePending = true;
    m_balloon.EnsureVisible();
}

void CResponseBalloon::SetTitle(CString const& name) {
    m_balloon.SetTitle(TessilLoadString(tessil_text::FrequencyResponse) + L": " + name);
}

void CResponseBalloon::SetLog(bool log) {
    if (log != m_log)
        m_autoscalePending = true;
    m_log = log;
}

void CResponseBalloon::SetCurveName(CString const& name) { m_data.SetName(name); }

void CResponseBalloon::ComputeResponse(CBiquad const& cascade) {
    std::vector<float> const dB = filterresponse::Cascade(cascade, m_interval, m_log);
    for (unsigned i = 0; i < dB.size(); ++i)
        m_data.SetAt(i, dB[i]);
}

void CResponseBalloon::ComputeSectionResponse(CBiquad const& cascade, unsigned section) {
    std::vector<float> const dB = filterresponse::Section(cascade, section, m_interval, m_log);
    for (unsigned i = 0; i < dB.size(); ++i)
        m_data.SetAt(i, dB[i]);
}

void CResponseBalloon::ShowCurve(int index, unsigned colour) {
    if (index < 0)
        return;
    if (m_curves.size() <= static_cast<size_t>(index))
        m_curves.resize(static_cast<size_t>(index) + 1, -1);
    float const first = 0.5f, last = 0.5f / m_interval;
    CMeasuringUnit x;
    x.set(8, 0, 1, 1.0f, m_log ? CMeasuringUnit::flagLog : 0);
    if (m_log)
        m_data.SetXMinMax(std::log10(first), std::log10(last));
    else
        m_data.SetXMinMax(first, last);
    m_data.XUnit() = x;
    int& handle = m_curves[static_cast<size_t>(index)];
    if (handle == -1)
        handle = m_balloon.Show(&m_data, colour, 0);
    else
        m_balloon.Update(handle, &m_data);
}

void CResponseBalloon::DismissCurves(int first, int last) {
    if (first < 0)
        first = 0;
    size_t const end = last < 0 || static_cast<size_t>(last) >= m_curves.size() ? m_curves.size() : size_t(last) + 1;
    if (static_cast<size_t>(first) >= end)
        return;
    for (size_t i = static_cast<size_t>(first); i < end; ++i)
        if (m_curves[i] != -1)
            m_balloon.Dismiss(m_curves[i]);
    m_curves.erase(m_curves.begin() + first, m_curves.begin() + static_cast<std::ptrdiff_t>(end));
}

void CResponseBalloon::AutoscaleIfPending() {
    if (!m_autoscalePending)
        return;
    m_balloon.Autoscale();
    m_autoscalePending = false;
}

void CResponseBalloon::ShowGroupResponse(Filter::CFilterGroup& group, Filter::filters_t const& filters, float interval,
                                         bool log) {
    group.fill(filters, true);
    if (!group.defined())
        return;
    if (OnScreen())
        SetTitle(group.name());
    else
        Show(group.name());
    SetLog(log);
    SetInterval(interval);
    auto colour = m_colours.begin();
    int count = 0;
    for (auto const& [index, entry] : group.filterset()) {
        if (!entry.on)
            continue;
        auto const filter = filters.find(entry.id);
        assert(filter != filters.end());
        if (filter == filters.end())
            continue;
        SetCurveName(filter->second->name());
        ComputeResponse(filter->second->biquad());
        ShowCurve(++count, colour != m_colours.end() ? static_cast<unsigned>(*colour) : 10u);
        if (colour != m_colours.end() && ++colour == m_colours.end())
            colour = m_colours.begin();
    }
    SetCurveName(TessilLoadString(tessil_text::Total));
    ComputeResponse(group.biquad());
    ShowCurve(0, kTotalColour);
    DismissCurves(count + 1, -1);
    AutoscaleIfPending();
}
