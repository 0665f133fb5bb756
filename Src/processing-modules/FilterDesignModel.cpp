#include "processing-modules/FilterDesignModel.h"

#include "numeric/ScaleSampler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cwchar>

// ---- slider scales ----

CDesignSliderScale::CDesignSliderScale(float lo, float hi, int steps)
    : m_lo(lo), m_hi(hi), m_steps(steps), m_e(static_cast<double>(steps) / (static_cast<double>(hi) - lo)) {}

CDesignSliderScale::CDesignSliderScale(float lo, float hi, int steps, float y0, float y1)
    : CDesignSliderScale(lo, hi, steps) {
    m_log = true;
    m_y0 = y0;
    m_y1 = y1;
}

int CDesignSliderScale::Minimum() const { return static_cast<int>(m_lo * m_e); }

int CDesignSliderScale::Maximum() const { return static_cast<int>(m_hi * m_e); }

int CDesignSliderScale::Position(float value) const {
    double slider = value;
    if (m_log)
        slider = numeric::CLogScaleSampler(m_lo, m_hi, m_y0, m_y1).x(value);
    return static_cast<int>(slider * m_e + 0.5);
}

float CDesignSliderScale::Value(int position) const {
    int const span = std::max(Maximum() - Minimum(), 1);
    auto const slider = static_cast<float>(position * (static_cast<double>(m_hi) - m_lo) / span);
    return m_log ? numeric::CLogScaleSampler(m_lo, m_hi, m_y0, m_y1).y(slider) : slider;
}

CDesignSliderScale CDesignSliderScale::Frequency(float interval, bool log) {
    // A spacing of 0 counts as 10 µs.
    float const half = 0.5f / (interval == 0.0f ? 0.00001f : interval);
    return log ? CDesignSliderScale(0.1f, half, 10000, 0.1f, half) : CDesignSliderScale(0.1f, half, 10000);
}

CDesignSliderScale CDesignSliderScale::Order() { return CDesignSliderScale(0.1f, 1000.0f, 10000); }

CDesignSliderScale CDesignSliderScale::Width() { return CDesignSliderScale(1.0f, 100.0f, 1000, 0.01f, 5.0f); }

CDesignSliderScale CDesignSliderScale::Gain() { return CDesignSliderScale(-75.0f, 75.0f, 151); }

float DesignNumber(CString const& text) { return static_cast<float>(std::wcstod(text.GetString(), nullptr)); }

// ---- responses ----

namespace filterresponse {
namespace {

// Normalised frequencies (1 = half the sample rate) from 0.5 Hz on.
std::unique_ptr<numeric::CScaleSampler> Sampler(float interval, bool log) {
    if (log)
        return std::make_unique<numeric::CLogScaleSampler>(0.0f, float(kPoints), interval, 1.0f);
    return std::make_unique<numeric::CLinScaleSampler>(0.0f, float(kPoints), interval, 1.0f);
}

}  // namespace

std::vector<float> Frequencies(float interval, bool log) {
    auto sampler = Sampler(interval, log);
    std::vector<float> hertz(kPoints);
    for (float& f : hertz)
        f = (*sampler)++ * 0.5f / interval;
    return hertz;
}

std::vector<float> Cascade(CBiquad const& cascade, float interval, bool log) {
    std::vector<float> dB(kPoints);
    auto sampler = Sampler(interval, log);
    Filter::z2f(cascade, *sampler, dB.data());
    return dB;
}

std::vector<float> Section(CBiquad const& cascade, unsigned i, float interval, bool log) {
    std::vector<float> dB(kPoints);
    auto sampler = Sampler(interval, log);
    Filter::z2f(cascade.ZCoefs(i), cascade.factor(), *sampler, dB.data());
    return dB;
}

}  // namespace filterresponse

// ---- the design of one filter ----

CFilterDesignModel::CFilterDesignModel(CRawFilterEditor& editor, bool sectionMode, int ownSlot)
    : m_editor(editor), m_sectionMode(sectionMode), m_ownSlot(ownSlot) {}

bool CFilterDesignModel::SetFilter(int key) {
    auto const found = m_editor.WorkingFilters().find(key);
    m_key = found == m_editor.WorkingFilters().end() ? -1 : key;
    return m_key != -1;
}

Filter::CFilter* CFilterDesignModel::Filter() const {
    auto const found = m_editor.WorkingFilters().find(m_key);
    return found == m_editor.WorkingFilters().end() ? nullptr : found->second;
}

void CFilterDesignModel::Select(std::vector<unsigned> const& rows) {
    m_selection = rows.empty() ? -1 : rows.size() > 1 ? -2 : static_cast<int>(rows[0]);
}

int CFilterDesignModel::SectionUsed() const {
    Filter::CFilter const* filter = Filter();
    if (filter == nullptr || filter->size() == 0)
        return -1;
    if (!m_sectionMode)
        return 0;
    return m_selection >= 0 && static_cast<unsigned>(m_selection) < filter->size() ? m_selection : -1;
}

bool CFilterDesignModel::FrequencyRowEnabled() const {
    Filter::CFilter const* filter = Filter();
    if (m_sectionMode)
        return m_selection >= 0;
    return (filter != nullptr && filter->size() > 0) || m_selection >= 0;
}

namespace {

float At(std::vector<float> const& values, unsigned i) { return i < values.size() ? values[i] : 0.0f; }

void Put(std::vector<float>& values, unsigned i, float value) {
    if (values.size() <= i)
        values.resize(i + 1);
    values[i] = value;
}

}  // namespace

float CFilterDesignModel::Frequency(unsigned section) const {
    Filter::CFilter const* filter = Filter();
    if (filter == nullptr)
        return 0.0f;
    return At(filter->synch() ? filter->orders() : filter->frequencies(), section);
}

void CFilterDesignModel::SetFrequency(unsigned section, float value) {
    if (Filter::CFilter* filter = Filter())
        Put(filter->synch() ? filter->orders() : filter->frequencies(), section, value);
}

float CFilterDesignModel::Width(unsigned section) const {
    auto const* filter = dynamic_cast<Filter::CParametricFilter const*>(Filter());
    return filter != nullptr ? At(filter->widths(), section) : 0.0f;
}

void CFilterDesignModel::SetWidth(unsigned section, float value) {
    if (auto* filter = dynamic_cast<Filter::CParametricFilter*>(Filter()))
        Put(filter->widths(), section, value);
}

float CFilterDesignModel::Gain(unsigned section) const {
    auto const* filter = dynamic_cast<Filter::CParametricFilter const*>(Filter());
    return filter != nullptr ? At(filter->gains(), section) : 0.0f;
}

void CFilterDesignModel::SetGain(unsigned section, float value) {
    if (auto* filter = dynamic_cast<Filter::CParametricFilter*>(Filter()))
        Put(filter->gains(), section, value);
}

CDesignSliderScale CFilterDesignModel::FrequencyScale() const {
    Filter::CFilter const* filter = Filter();
    if (filter != nullptr && filter->synch())
        return CDesignSliderScale::Order();
    return CDesignSliderScale::Frequency(m_editor.SampleInterval(), m_editor.LogLogPlots());
}

void CFilterDesignModel::AddSection() {
    Filter::CFilter* filter = Filter();
    if (filter == nullptr)
        return;
    filter->resize(filter->size() + 1);
    Recompute();
    MarkChanged();
}

void CFilterDesignModel::DeleteSections(std::vector<unsigned> rows) {
    Filter::CFilter* filter = Filter();
    if (filter == nullptr)
        return;
    std::sort(rows.begin(), rows.end());
    unsigned erased = 0;
    for (unsigned row : rows)
        if (row - erased < filter->size())
            filter->erase(row - erased++);
    m_selection = -1;
    Recompute();
    MarkChanged();
}

void CFilterDesignModel::SetType(Filter::type_t type) {
    if (Filter::CFilter* filter = Filter()) {
        filter->type(type);
        Recompute();
        MarkChanged();
    }
}

void CFilterDesignModel::SetPolynomial(int entry) {
    auto* filter = dynamic_cast<Filter::CPolynomialFilter*>(Filter());
    if (filter == nullptr)
        return;
    assert(entry == 0);
    filter->polynomial(entry == 0 ? Filter::poly_butterworth : static_cast<Filter::poly_t>(2));
    filter->changed(true);
    Recompute();
    MarkChanged();
}

void CFilterDesignModel::ToggleActive() {
    if (Filter::CFilter* filter = Filter()) {
        filter->active(!filter->active());
        MarkAdiabaticallyChanged();
    }
}

void CFilterDesignModel::RenameSection(unsigned section, CString const& name) {
    auto* filter = dynamic_cast<Filter::CParametricFilter*>(Filter());
    if (filter == nullptr || section >= filter->size())
        return;
    filter->sectionname(section) = name;
    MarkChanged();
}

void CFilterDesignModel::Recompute() {
    if (Filter::CFilter* filter = Filter())
        m_editor.Recompute(*filter);
}

void CFilterDesignModel::MarkChanged() {
    Filter::CFilter* filter = Filter();
    if (filter == nullptr)
        return;
    filter->adiabatic(false);
    filter->changed(true);
    m_editor.FilterNotifier().Notify({6, m_key}, m_ownSlot);
}

void CFilterDesignModel::MarkAdiabaticallyChanged() {
    Filter::CFilter* filter = Filter();
    if (filter == nullptr)
        return;
    filter->adiabatic(true);
    m_editor.FilterNotifier().Notify({5, m_key}, m_ownSlot);
}

bool CFilterDesignModel::Live() const {
    Filter::CFilter const* filter = Filter();
    return filter != nullptr && !filter->changed();
}
