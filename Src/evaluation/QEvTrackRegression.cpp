#include "evaluation/QEvTrackRegression.h"

#include "evaluation/QEvInstrumentFrame.h"

#include "Bellcove/PrWin.h"
#include "numeric/VectorStatistics.h"

std::pair<float, float> LinearRegression(std::vector<float> const& x, std::vector<float> const& y) {
    const unsigned n = static_cast<unsigned>(x.size());
    const float mx = DVL::VectorMean(x.data(), n, 1);
    const float my = DVL::VectorMean(y.data(), n, 1);
    const float sxy = DVL::VectorSkalarprodukt(x.data(), 1, y.data(), 1, n) - mx * my * static_cast<float>(n);
    const float sxx = DVL::VectorSkalarprodukt(x.data(), 1, x.data(), 1, n) - mx * mx * static_cast<float>(n);
    const float slope = sxy / sxx;
    return {slope, my - slope * mx};
}

CTrackRegression::CTrackRegression(CQtParamInstance* params, CQEvValueStore* store)
    : C2ndLevelInstrument(kInstrument, params, store), m_sourceParameter(8, kInstrument), m_time(16, kInstrument),
      m_link(17, kInstrument), m_source(18, kInstrument), m_transform(19, kInstrument), m_showMode(20, kInstrument) {}

void CTrackRegression::OnInsertCandidate() {
    C2ndLevelInstrument::OnInsertCandidate();
    m_sourceParameter.Reset();
    m_time.Reset();
    m_link.Reset();
    m_source.Reset();
    m_transform.Reset();
    m_showMode.Reset();
}

bool CTrackRegression::process(int pass) {
    bool stored = false;
    auto const& parameters = m_params->InstrumentParam();
    for (QClavis const& key : m_keys) {
        if (parameters.find(QIdx1(key.part[4])) == parameters.end()) {
            QInstrumentFrame::Report(*m_params, L"CTrackRegression::process(): No Instrument Parameters for", key);
            continue;
        }
        RegressionRequest request;
        if (!m_sourceParameter.Get(request.sourceParameter, key.part[4]) || !m_link.Get(request.result, key.part[4])) {
            QInstrumentFrame::Report(*m_params, L"CTrackRegression::process(): No IpTrackRegression for", key);
            continue;
        }
        const auto sourceParameter = parameters.find(QIdx1(request.sourceParameter));
        if (sourceParameter == parameters.end()) {
            QInstrumentFrame::Report(*m_params, L"CTrackRegression::process(): No Source-Instrument Parameters for",
                                     key);
            continue;
        }
        QClavis source(key);
        source.part[1] = sourceParameter->second.InstrumentId;
        source.part[4] = request.sourceParameter;
        if (m_store->TrackScalarStore().KeyOfQuinter(source).part[0] < 0)
            continue;
        stored = Regression(pass, request, key, source) || stored;
    }
    return stored;
}

bool CTrackRegression::Regression(int pass, RegressionRequest const& request, QClavis const& output,
                                  QClavis const& sourceKey) {
    QInstrumentFrame::Source source;
    if (!QInstrumentFrame::ChangedTrack(*m_store, sourceKey, pass, source) || source.track->Points().empty())
        return false;
    m_x.clear();
    m_y.clear();
    for (auto const& [position, point] : source.track->Points()) {
        m_x.push_back(QInstrumentFrame::Reference(source, position));
        m_y.push_back(point.Value);
    }
    const auto [slope, intercept] = LinearRegression(m_x, m_y);
    float value = 0.0f;
    switch (request.result) {
    case resIntercept: value = intercept; break;
    case resSlope: value = slope; break;
    default:
        // No value rather than a 0 that would be judged as measured.
        PrWin::Output(L"CTrackRegression::Regression -- unknown calculation requested\n", PrWin::CatParameterDataBase,
                      PrWin::StyleWarning);
        return false;
    }
    // All points on one reference value give the infinite or undefined quotients of the division.
    QInstrumentFrame::StoreSingle(*m_store, output, value, 0.0f, *source.track, pass);
    return true;
}
