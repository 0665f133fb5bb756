#include "evaluation-modules/OrdMon.h"

#include "evaluation/QEvalHelpers.h"

#include "numeric/NumericFunctions.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <bitset>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

constexpr int kSpectralInstrument = 2001;
constexpr int kResidualInstrument = 2007;
constexpr int kResidualSourceInstrument = 1001;
constexpr float kLn10Over10 = 0.2302585f;
constexpr double kSqrt2 = 1.4142135623730951;

// The records of the parameter-and-store table from `from` up to, not including, `to`.
template <class Visit>
void ForRecords(CQtParamInstance const& instance, QClavis const& from, QClavis const& to, Visit visit) {
    auto const& table = instance.IpParamAndStore();
    for (auto it = table.lower_bound(from), last = table.lower_bound(to); it != last; ++it)
        visit(it->first);
}

QClavis KeyOf(CSignalieee32 const& spectrum) { return QClavis(CClavis(spectrum.clavis()).Field()); }

int ReferenceOf(QEval::SvOfSpecIterator definition, QClavis const& record) {
    return definition->second.reference != -1 ? definition->second.reference : record.part[3];
}

CString FullText(CQtParamInstance const& instance, QClavis const& key) {
    return instance.FormatClavisText(key, std::bitset<6>().set());
}

}  // namespace

// ---- COrdMonCore ----

COrdMonCore::COrdMonCore(CQtParamInstance const* instance, CSCSClient const* client)
    : m_instance(instance), m_client(client), m_interval(*instance) {
    Reset(true);
}

COrdMonCore::~COrdMonCore() = default;

int COrdMonCore::Prepare(CSignalieee32 const&) { return m_mixed ? 0 : 1; }

QClavis COrdMonCore::Key() const { return QClavis(CClavis(m_result.clavis()).Field()); }

int COrdMonCore::UnitKind(CSignalieee32 const& spectrum) {
    if (spectrum.description().YDims() == 0)
        return 0;
    CMeasuringUnit const& unit = spectrum.description().Y(0).unit();
    if (unit.is_log())
        return 3;
    return unit.power() == 1 ? 1 : unit.power() == 2 ? 2 : 0;
}

void COrdMonCore::Init(CSignalieee32 const& spectrum, QClavis const& key, bool rmsGauge) {
    CMeasuringUnit unit = spectrum.description().YDims() > 0 ? spectrum.description().Y(0).unit() : CMeasuringUnit();
    if (UnitKind(spectrum) == 2)
        unit.root(2);
    m_result.unit() = unit;
    m_result.clavis() = CClavis(key.part).Base();
    int const p = key.part[4];
    auto const& parameters = m_instance->InstrumentParam();
    auto const parameter = parameters.find(QIdx1(p));
    bool const known = parameter != parameters.end();
    if (!known) {
        m_result.trigger() = -1;
        m_result.context() = CMeasuringResultBase::default_context;
        m_result.expire() = static_cast<CMeasuringResultBase::measuring_expire_t>(1);
    } else {
        m_result.trigger() = m_instance->TriggerId(p);
        uint32_t const context = parameter->second.ResultContext;
        uint32_t const expire = parameter->second.ResultExpire;
        m_result.context() = context != 0 ? context : CMeasuringResultBase::default_context;
        m_result.expire() = static_cast<CMeasuringResultBase::measuring_expire_t>(expire != 0 ? expire : 1);
    }
    m_signalId = spectrum.id();
    m_lines =
        spectrum.description().XDims() > 0 ? static_cast<unsigned>(std::max(0, spectrum.description().X(0).size())) : 0;
    m_rmsGauge = rmsGauge;
    m_kind = kNone;
    auto const& definitions = m_instance->IpSvOfSpec();
    auto const definition = definitions.find(QIdx1(known ? p : -1));
    if (definition == definitions.end()) {
        if (key.part[1] == kResidualInstrument)
            m_kind = kBandMaximum;
        else
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"COrdMonCore::Init(): Calculation definition not found for item %s\n",
                          FullText(*m_instance, key).GetString());
        return;
    }
    int k = definition->second.interpretation;
    if (k <= 0 || k >= 9)
        return;
    k = k == 2 ? kBandMaximum : k == 4 ? kBandEnergy : k;
    if (k == kBandMaximum || k == kBandEnergy)
        m_kind = k;
    else
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"COrdMonCore::Init(): Requested calculation not supported on item %s\n",
                      FullText(*m_instance, key).GetString());
}

void COrdMonCore::Reset(bool force) {
    if (!force && (m_client == nullptr || !CInstrumentTimesliceAssociator::state_starts(m_result.expire(), *m_client)))
        return;
    m_result.touch();
    m_result.trigger() = -1;
    m_signalId = 0;
}

void COrdMonCore::ReportError(CQtParamInstance const& instance, QClavis const& key, int reference, int parameter,
                              wchar_t const* message, int style) {
    auto name = [](wchar_t const* text) { return text != nullptr ? text : L""; };
    CString text;
    text.Format(L"COrdMonCore::ReportError(), parameter error: '%s' for mode '%s', channel '%s', location '%s', "
                L"reference location '%s' and instrument parameter '%s'\n",
                message, name(instance.ModeName(key.part[0])), name(instance.ChannelName(key.part[2])),
                name(instance.LocationName(key.part[3])), name(instance.LocationName(reference)),
                name(instance.InstrumentParamName(parameter)));
    PrWin::Output(text, PrWin::CatParameterDataBase, static_cast<PrWin::Style>(style));
}

bool COrdMonCore::SetupIntervals(QClavis const& key, int reference, int parameter, float d, unsigned n, float speed) {
    m_interval.LoadTransformParams(key.part[0], key.part[3], reference);
    auto const [first, last] = m_instance->SpecIntervalRange(static_cast<unsigned>(parameter));
    bool appended = false, beyond = false, firstLevel = false, secondLevel = false;
    auto fail = [&](int code) {
        wchar_t const* message = code == 1   ? L"Spectral band out of bounds"
                                 : code == 2 ? L"Base order missing"
                                 : code == 3 ? L"Relative speed missing"
                                 : code == 4 ? L"Invalid bounds"
                                             : L"Unknown parameter error";
        ReportError(*m_instance, key, reference, parameter, message,
                    code == 1 ? PrWin::StyleLine : PrWin::StyleWarning);
        m_valid = false;
    };
    for (auto it = first; it != last; ++it) {
        Band band;
        int const r = m_interval.IndexRange(it->second, band, n, d, speed);
        if (r == CQtSpecInterval::range_ok) {
            m_bands.push_back(band);
            appended = true;
            int const level = it->second.domain();
            firstLevel = firstLevel || level == 1 || level == 3;
            secondLevel = secondLevel || level == 2 || level == 3;
        } else if (r == CQtSpecInterval::range_beyond_spectrum)
            beyond = true;
        else
            fail(r);
    }
    if (!appended && beyond)
        fail(1);
    m_mixed = m_mixed || (firstLevel && secondLevel);
    if (m_mixed && !m_instance->ChannelIsFix(key.part[2])) {
        ReportError(*m_instance, key, reference, parameter, L"Not a pure order/frequency definition",
                    PrWin::StyleWarning);
        m_valid = false;
    }
    return m_valid;
}

float COrdMonCore::BandSum(CSignalieee32 const& spectrum, int unitKind, float reference) const {
    float const* lines = spectrum.begin();
    float sum = 0.0f;
    // Not a number and the infinities fail the comparison; the loops stay free of branches.
    bool finite = true;
    for (Band const& band : m_bands) {
        if (band.stopLine < band.startLine)
            continue;
        float const* x = lines + band.startLine;
        uint32_t const n = band.stopLine - band.startLine + 1;
        float value = 0.0f;
        if (m_kind == kBandMaximum) {
            for (uint32_t i = 0; i < n; ++i) {
                float const a = std::fabs(x[i]);
                finite &= a <= FLT_MAX;
                value = a > value ? a : value;
            }
            sum = value > sum ? value : sum;
            continue;
        }
        if (unitKind == 1)
            for (uint32_t i = 0; i < n; ++i) {
                finite &= std::fabs(x[i]) <= FLT_MAX;
                value += x[i] * x[i];
            }
        else if (unitKind == 2)
            for (uint32_t i = 0; i < n; ++i) {
                finite &= std::fabs(x[i]) <= FLT_MAX;
                value += x[i];
            }
        else if (unitKind == 3)
            for (uint32_t i = 0; i < n; ++i) {
                finite &= std::fabs(x[i]) <= FLT_MAX;
                value += std::exp(x[i] * kLn10Over10) / reference;
            }
        else
            for (uint32_t i = 0; i < n; ++i)
                finite &= std::fabs(x[i]) <= FLT_MAX;
        sum += value;
    }
    return finite ? sum : std::numeric_limits<float>::quiet_NaN();
}

COrdMonCore::Status COrdMonCore::Calculate(CSignalieee32 const& spectrum) {
    if (!m_valid || m_bands.empty())
        return kNotComputed;
    unsigned const lines = spectrum.description().XDims() > 0 && spectrum.description().YDims() == 1
                               ? static_cast<unsigned>(std::max(0, spectrum.description().X(0).size()))
                               : 0;
    if (spectrum.id() != m_signalId || lines != m_lines || spectrum.elements() < lines)
        return kOtherSignal;
    if (m_client == nullptr || !CInstrumentTimesliceAssociator::state_matches(m_result.expire(), *m_client))
        return kNotComputed;
    if (m_kind == kNone)
        return kNoCalculation;
    int const k = UnitKind(spectrum);
    float const r = k == 3 ? std::exp(spectrum.begin()[0] * kLn10Over10) : 0.0f;
    int const s = Prepare(spectrum);
    if (s != 1)
        return static_cast<Status>(s);
    float v = BandSum(spectrum, k, r);
    float const f = spectrum.description().Y(0).gauge_factor() * static_cast<float>(m_rmsGauge ? 1.0 : kSqrt2);
    if (m_kind == kBandMaximum) {
        if (k == 1)
            v = v * f;
        else if (k == 2)
            v = std::sqrt(v) * f;
        else if (k == 3)
            v = v + numeric::todB(f, 1.0, -144.0f);
    } else if (m_kind == kBandEnergy) {
        if (k == 1 || k == 2)
            v = std::sqrt(v) * f;
        else if (k == 3)
            v = std::log(f * f * v * r) / kLn10Over10;
    } else
        return kNoCalculation;
    m_result.value() = v;
    m_result.set_point() = spectrum.set_point();
    return kComputed;
}

// ---- CSpectralTrack ----

CSpectralTrack::~CSpectralTrack() = default;

int CSpectralTrack::Prepare(CSignalieee32 const& spectrum) {
    if (!m_mixed)
        return kComputed;
    QClavis const key = KeyOf(spectrum);
    int const a = m_instance->RotorSpeedSourceAppId(key.part[0], key.part[3]);
    int const i = spectrum.set_point().id2idx(a);
    if (i < 0)
        return kNoSpeed;
    auto const& properties = m_instance->AppSignalProperty();
    auto const property = properties.find(QIdx1(a));
    if (property == properties.end() || (property->second.SensorType & 2) == 0)
        return kNoSpeed;
    CMeasuringUnit unit = property->second.Unit();
    float const speed =
        spectrum.set_point()[static_cast<unsigned>(i)] * m_interval.RatioAssembly2SpeedSrc() * unit.normalize();
    m_bands.clear();
    m_valid = true;
    bool const valid = SetupIntervals(key, m_reference, Key().part[4], spectrum.description().X(0).delta(),
                                      static_cast<unsigned>(std::max(0, spectrum.description().X(0).size())), speed);
    return valid ? kComputed : kNoBands;
}

// ---- CResidualTrack ----

CResidualTrack::~CResidualTrack() = default;

void CResidualTrack::BuildResidualBands(CSignalieee32 const& spectrum) {
    QClavis const key = KeyOf(spectrum);
    int const base = CQtParamInstance::VirtMode2BaseMode(key.part[0]);
    unsigned const n = static_cast<unsigned>(std::max(0, spectrum.description().X(0).size()));
    float const d = spectrum.description().X(0).delta();
    std::vector<QClavis> records;
    ForRecords(*m_instance, QClavis(base, kResidualSourceInstrument, 0, 0, 0, 0),
               QClavis(base, kResidualSourceInstrument + 1, 0, 0, 0, 0),
               [&](QClavis const& record) { records.push_back(record); });
    m_bands.clear();
    m_bands.reserve(records.size() + 1);
    m_valid = n > 0;
    if (n == 0)
        return;
    m_bands.push_back({0.0f, static_cast<float>(n - 1) * d, 0, n - 1});
    for (QClavis const& record : records) {
        auto const [match, definition] = QEval::SpectralHatMatches(*m_instance, record, key);
        if (match == QEval::shmNoMatch || definition->second.interpretation != kBandMaximum)
            continue;
        SetupIntervals(key, ReferenceOf(definition, record), record.part[4], d, n, 0.0f);
    }
    if (m_mixed)
        m_valid = false;
    std::sort(m_bands.begin() + 1, m_bands.end(),
              [](Band const& a, Band const& b) { return a.startLine < b.startLine; });
    CQtSpecInterval::InvertIndexIntervalCollection(m_bands);
}

// ---- COrdMon ----

void COrdMon::Build(CSignalieee32 const& spectrum, bool rmsGauge) {
    m_tracks.clear();
    QClavis q = KeyOf(spectrum);
    int const base = CQtParamInstance::VirtMode2BaseMode(q.part[0]);
    q.part[0] = base;
    bool const shaped = spectrum.description().XDims() > 0;
    float const d = shaped ? spectrum.description().X(0).delta() : 0.0f;
    unsigned const n = shaped ? static_cast<unsigned>(std::max(0, spectrum.description().X(0).size())) : 0;
    std::vector<QClavis> spectral, residual;
    ForRecords(*m_instance, QClavis(base, kSpectralInstrument, q.part[2], 0, 0, 0),
               QClavis(base, kSpectralInstrument, q.part[2] + 1, 0, 0, 0),
               [&](QClavis const& record) { spectral.push_back(record); });
    ForRecords(*m_instance, QClavis(base, kResidualInstrument, q.part[2], q.part[3], 0, 0),
               QClavis(base, kResidualInstrument, q.part[2], q.part[3] + 1, 0, 0), [&](QClavis const& record) {
                   if (record.part[5] == q.part[5])
                       residual.push_back(record);
               });
    QClavis const own = KeyOf(spectrum);
    for (QClavis const& record : spectral) {
        auto const [match, definition] = QEval::SpectralHatMatches(*m_instance, record, q);
        if (match != QEval::shmMatch)
            continue;
        auto track = std::make_unique<CSpectralTrack>(m_instance, m_client);
        track->Reference(ReferenceOf(definition, record));
        track->Bands().clear();
        track->Valid(true);
        track->SetupIntervals(own, track->Reference(), record.part[4], d, n, 0.0f);
        track->Init(spectrum, record, rmsGauge);
        m_tracks.push_back(std::move(track));
    }
    for (QClavis const& record : residual) {
        auto track = std::make_unique<CResidualTrack>(m_instance, m_client);
        track->BuildResidualBands(spectrum);
        track->Init(spectrum, record, rmsGauge);
        m_tracks.push_back(std::move(track));
    }
    m_initialised = true;
    m_reported = false;
}

bool COrdMon::Process(CTrain& train, CSignalieee32 const& spectrum, CTriggerInfo const& trigger) {
    int const id = trigger.TriggerId();
    bool appended = false;
    for (auto& track : m_tracks) {
        if (track->Result().trigger() != id)
            continue;
        COrdMonCore::Status const status = track->Calculate(spectrum);
        if (status == COrdMonCore::kComputed) {
            track->Result().cell() = static_cast<int64_t>(trigger.Cell());
            train.couple(track->Result());
            appended = true;
        } else if (status == COrdMonCore::kNoSpeed && !m_reported) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning, L"COrdMon::Process(): %s%s\n",
                          L"Can't calculate speed for mixed definition level track ",
                          FullText(*m_instance, track->Key()).GetString());
            m_reported = true;
        }
    }
    return appended;
}

void COrdMon::ResetCores(bool force) {
    for (auto& track : m_tracks)
        track->Reset(force);
    m_initialised = false;
}
