#include "speed-and-resampling/ResampChannel.h"

#include "Sibrant/DownsamplingFilter.h"
#include "Sibrant/DzPulsListArray.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/MeasuringUnit.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/TrainWires.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNAMIC(CResampChannel, CObject)

namespace {

constexpr int kResampInstrument = 2600;

void ResampChannelSetAxisUnit(CXChannelDescription& axis, unsigned unit) { axis.unit().set(unit, 0, 1, 1.0f, 0); }

}  // namespace

TriggerRecordPool::TriggerRecordPool(unsigned records) : m_records(std::max(1u, records)) {
    for (auto& record : m_records)
        record = std::make_unique<CTriggerInfo>();
}

CTriggerInfo* TriggerRecordPool::Acquire() {
    if (m_top == m_records.size())
        m_records.resize(2 * m_records.size());
    std::unique_ptr<CTriggerInfo>& record = m_records[m_top++];
    if (!record)
        record = std::make_unique<CTriggerInfo>();
    return record.get();
}

bool TriggerRecordPool::Release(CTriggerInfo* record) {
    if (m_top == 0)
        return false;
    // The record lent last is the usual one and needs no search.
    unsigned const top = m_top - 1;
    if (m_records[top].get() != record) {
        unsigned i = 0;
        while (i < top && m_records[i].get() != record)
            ++i;
        if (i == top)
            return false;
        std::swap(m_records[i], m_records[top]);
    }
    m_top = top;
    return true;
}

CResampChannel::CResampChannel(int jobId, CtOutputWire const* ownWire, int index, CDownsamplingFilter const& filter)
    : m_jobId(jobId), m_index(index), m_ownWire(ownWire), m_filter(filter), m_work(kInitialCapacity, 0.0f) {
    CDescription& description = m_output.description();
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(4096);
    description.X(0).origin(0.0f);
    description.X(0).delta(1.0f / 4096.0f);
    ResampChannelSetAxisUnit(description.X(0), CMeasuringUnit::muRevolution);
    m_output.reshape_array();
    m_xTemplate.origin(0.0f);
    m_zeroPositions.reserve(kInitialCapacity);
    for (auto& list : m_triggerLists)
        list.reserve(kTriggerRecords);
    m_pending.reserve(kTriggerRecords);
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        m_debugGroup = sea->LookupGetInt(L"Resampling-DebugGroup", 0, -1);
        m_debugChannel = sea->LookupGetInt(L"Resampling-DebugChannel", 0, 0);
    }
}

CResampChannel::~CResampChannel() = default;

void CResampChannel::SetOptions(SResampOptions const& options) {
    m_stats.ExtremeDownsampling = options.ExtremeDownsampling;
    m_stats.MinSpeed = options.MinSpeed;
    m_stats.AllowUpsampling = options.AllowUpsampling;
    m_stats.WarnRatio = options.WarnRatio;
}

void CResampChannel::FindSignal() {
    m_appSignal = -1;
    int const group = m_job->Definition.SensorGroupId;
    if (group == -1)
        return;
    CQtParamInstance params(nullptr);
    int count = 0;
    for (auto const& row : params.SensorGroupList()) {
        if (row.first.part[0] != group)
            continue;
        if (count++ == m_index) {
            m_appSignal = row.second.SensorId;
            break;
        }
    }
    if (m_appSignal != -1)
        FindInputChannel();
}

bool CResampChannel::FindInputChannel() {
    m_inputChannel = 0;
    if (!m_haveDescription || m_appSignal == -1)
        return false;
    for (unsigned i = 0; i < m_inputChannels; ++i) {
        // Analog channels only: coded speed and CAN channels carry no samples to resample.
        if (m_inputDescription.Y(i).AppSigId() == m_appSignal && m_inputDescription.Y(i).kind() == 2) {
            m_inputChannel = i;
            return true;
        }
    }
    m_appSignal = -1;
    return false;
}

void CResampChannel::SetJob(SResampJobParams const* job, bool full, int mode) {
    int const previous = m_appSignal;
    m_job = job;
    if (!JobValid()) {
        m_appSignal = -1;
        return;
    }
    FindSignal();
    CQtParamInstance params(nullptr);
    CString jobName = params.Initialized() ? CString(params.ResamplingJobName(m_jobId)) : CString();
    CString signalName =
        params.Initialized() && m_appSignal != -1 ? CString(params.ApplicationSignalName(m_appSignal)) : CString();
    m_name.Format(L"%s|%s", jobName.GetString(), signalName.GetString());
    if (mode != -2)
        m_modeName = mode == -1 ? CString(L"$Nil") : CString(params.ModeName(mode));
    if (!full && m_appSignal == previous) {
        SetOutputKey();
        return;
    }
    QVResampling const& definition = m_job->Definition;
    m_blockLength = definition.BlockLength;
    float const b = definition.RevsPerBlock;
    bool const synchronous = m_job->IsSpeedSynchronous();
    if (synchronous && b > 0.0f && b < 1.0f) {
        // Less than one revolution per block leaves no whole revolution to divide the block by.
        CString text;
        text.Format(L"Resampling channel %s: %g revolutions per block are too few, at least 1 is needed!\n",
                    m_name.GetString(), static_cast<double>(b));
        ReportOnce(text);
        m_appSignal = -1;
        return;
    }
    // A fixed-frequency advance below one block leaves fewer than one whole revolution.
    unsigned const wholeRevs = b >= 1.0f ? static_cast<unsigned>(b) : 0u;
    m_samplesPerRev = wholeRevs > 0 ? m_blockLength / wholeRevs : kDefaultSamplesPerRev;
    m_zeroSync = m_job->IsZeroDegreeSync();
    if (m_zeroSync)
        if (CResourceSea* messages = CSeaBase::MessagesSea())
            m_zeroSync = messages->LookupGetBool(L"Resamp-NullGradSync", 0, true);
    m_zeroTolerance = std::max(2u, m_samplesPerRev / 128);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea != nullptr)
        m_zeroTolerance = static_cast<unsigned>(
            std::max(0, sea->LookupGetInt(L"Resamp-NullpulsTolerance", 0, static_cast<int>(m_zeroTolerance))));
    m_zeroTest = sea != nullptr && sea->LookupGetBool(L"Resamp-NullpulsTest", 0, false);
    m_testOffset = 0;
    if (m_zeroTest) {
        m_testAngle = sea->LookupGetFloat(L"Resamp-NullpulsTest", 1, 0.0f);
        float const spr = static_cast<float>(m_samplesPerRev);
        m_testOffset = 360.0f / spr > m_testAngle ? 0u : static_cast<unsigned>(spr * (1.0f - m_testAngle / 360.0f));
    }
    m_xTemplate.size(static_cast<int>(m_blockLength));
    auto const n = static_cast<float>(m_blockLength);
    if (!synchronous) {
        float const g = definition.FixFs;
        if (g > 0.0f) {
            m_ratio = m_fs / (1000.0f * g);
            m_xTemplate.delta(1.0f / (1000.0f * g));
        } else {
            m_ratio = g >= -1.0f ? 1.0f : -g;
            m_xTemplate.delta(m_fs > 0.0f ? m_ratio / m_fs : 0.0f);
        }
        ResampChannelSetAxisUnit(m_xTemplate, CMeasuringUnit::muSecond);
    } else {
        float const perBlock = b > 0.0f ? b : n / static_cast<float>(kDefaultSamplesPerRev);
        if (m_job->IsAngular()) {
            ResampChannelSetAxisUnit(m_xTemplate, CMeasuringUnit::muDegree);
            m_xTemplate.delta(360.0f / (n / perBlock));
        } else {
            ResampChannelSetAxisUnit(m_xTemplate, CMeasuringUnit::muRevolution);
            m_xTemplate.delta(1.0f / (n / perBlock));
        }
    }
    m_advance = std::max(1.0f, m_job->AdvanceSamples());
    m_delay = 0;
    if (sea != nullptr && sea->LookupGetBool(L"Resampling-F\u00fcGr\u00f6LaufzeitKorrektur", 0, false))
        m_delay = std::min(kDelaySlots - 1, static_cast<unsigned>((n / m_advance) * 0.5f + 0.499f));
    Reset();
    ClearTriggerLists();
    m_descriptionChanged = true;
}

void CResampChannel::SetInputDescription(CDescription const* description, bool force) {
    if (description == nullptr)
        return;
    float const dt = description->X(0).delta();
    bool const changed = force || dt != m_dt;
    m_inputDescription = *description;
    m_haveDescription = true;
    m_inputChannels = description->YDims();
    int const length = description->X(0).count();
    m_inputLength = length > 0 ? static_cast<unsigned>(length) : 0u;
    m_dt = dt;
    m_fs = dt > 0.0f && std::isfinite(dt) ? 1.0f / dt : 0.0f;
    if (3u * m_inputLength > m_capacity) {
        m_capacity = 3u * m_inputLength;
        m_work.assign(m_capacity, 0.0f);
    }
    m_minRatio = static_cast<float>(m_inputLength) / static_cast<float>(m_capacity - 1);
    if (m_zeroPositions.capacity() < m_inputLength)
        m_zeroPositions.reserve(m_inputLength);
    if (m_job == nullptr)
        return;
    if (changed)
        SetJob(m_job, true, -2);
    FindInputChannel();
    Reset();
}

void CResampChannel::Reset() {
    m_phase = m_average = m_minMax = 0.0f;
    m_fill = 0;
    m_advanceRemainder = 0.0f;
    m_inputSamples = 0;
    m_filled = 0;
    m_zeroPositions.clear();
    m_told.clear();
    CQtParamInstance params(nullptr);
    m_timeSignal = params.Initialized() ? params.TimeSignalId() : -1;
    if (m_job == nullptr)
        return;
    m_info.AdvanceSamples(m_advance);
    if (!m_job->IsSpeedSynchronous())
        m_info.RevPerBlock(m_job->AdvanceFraction());
    CDescription& out = m_output.description();
    out.Y(0).AppSigId(m_appSignal);
    if (m_haveDescription && m_inputChannel < m_inputChannels)
        out.Y(0).unit() = m_inputDescription.Y(m_inputChannel).unit();
    SetOutputKey();
    std::fill(m_work.begin(), m_work.end(), 0.0f);
    m_available = 0;
}

void CResampChannel::SetOutputKey() {
    if (m_job == nullptr)
        return;
    CClavisPODOwner& key = m_output.clavis();
    key.Mode(m_job->Mode);
    key.Instrument(kResampInstrument);
    key.Channel(m_job->Definition.ChannelId);
    key.Location(m_job->Definition.RotorId);
    key.Parameter(-1);
    key.Sensor(m_appSignal);
    m_output.description().Y(0).AppSigId(m_appSignal);
    m_output.touch();
}

void CResampChannel::ReportOnce(CString const& text) {
    if (std::find(m_told.begin(), m_told.end(), text) != m_told.end()) {
        PrWin::Output(text.GetString(), PrWin::CatDebugging, PrWin::StyleLine);
        return;
    }
    m_told.push_back(text);
    PrWin::Output(text.GetString(), PrWin::CatInternal, PrWin::StyleWarning);
}

void CResampChannel::ProcessInput(float const* const* channels, CDzPulsListArray const* pulseLists) {
    m_available = 0;
    if (!IsActive() || !JobValid() || channels == nullptr)
        return;
    unsigned const length = m_inputLength;
    if (length == 0) {
        CString text;
        text.Format(L"Resampling channel %s: the input block is empty, no output!\n", m_name.GetString());
        ReportOnce(text);
        return;
    }
    if (!(m_fs > 0.0f)) {
        CString text;
        text.Format(L"Resampling channel %s: the input has no sample rate, no output!\n", m_name.GetString());
        ReportOnce(text);
        return;
    }
    float const* input = channels[m_inputChannel];
    if (input == nullptr)
        return;
    unsigned produced = 0;
    if (!DVL::VectorAllFinite(input, length, 1)) {
        CString text;
        text.Format(L"Resampling channel %s: input samples that are not numbers, block left out!\n",
                    m_name.GetString());
        ReportOnce(text);
    } else if (!m_job->IsSpeedSynchronous()) {
        produced = ResampleByRatio(input);
    } else {
        CDzPulsListe const* list = pulseLists != nullptr ? pulseLists->ListeZuAppSignal(m_job->SpeedSourceId) : nullptr;
        if (list != nullptr) {
            CDzPulsListe const* zeroList = pulseLists->ListeZuAppSignal(list->AssociatedListId());
            produced = ResampleByPulses(input, *list, zeroList);
        }
    }
    m_available = produced;
    m_inputSamples += length;
}

unsigned CResampChannel::ResampleByPulses(float const* input, CDzPulsListe const& list, CDzPulsListe const* zeroList) {
    unsigned const length = m_inputLength;
    uint64_t covered = 0;
    for (PulsEntry const& e : list.entries())
        covered += e.NrSamples();
    m_zeroPositions.clear();
    // A list that ends early leaves the rest of the block unresampled; one that reaches past the
    // block would read beyond its samples.
    if (covered > length) {
        CString text;
        text.Format(L"Resampling channel %s: the speed list covers %llu of %u samples, block left out!\n",
                    m_name.GetString(), static_cast<unsigned long long>(covered), length);
        ReportOnce(text);
        return 0;
    }
    float const c = std::abs(m_job->RotorRatio);
    float const b = m_job->Definition.RevsPerBlock > 0.0f
                        ? m_job->Definition.RevsPerBlock
                        : static_cast<float>(m_blockLength) / static_cast<float>(kDefaultSamplesPerRev);
    float const k = b / (c * static_cast<float>(m_blockLength));
    float const minSpeed = std::max(m_stats.MinSpeed, 1e-6f);
    float const stop = std::min(b * m_fs / (static_cast<float>(m_blockLength) * minSpeed), static_cast<float>(length));
    m_zeroPresent = m_zeroSync && zeroList != nullptr;
    auto zero = zeroList != nullptr ? zeroList->entries().begin() : list.entries().end();
    auto const zeroEnd = zeroList != nullptr ? zeroList->entries().end() : list.entries().end();
    float* const out = m_work.data();
    unsigned produced = 0;
    unsigned start = 0;
    for (PulsEntry const& e : list.entries()) {
        unsigned const count = e.NrSamples();
        float const r = std::abs(e.Value() * k);
        int mode = ResampOverflow;
        if (!std::isfinite(r) || r > stop)
            mode = ResampStop;
        else if (r > m_filter.MaxRatio())
            mode = ResampAverage;
        else if (r > 1.0f)
            mode = ResampNormal;
        else if (r > m_minRatio && m_stats.AllowUpsampling)
            mode = ResampUpsampling;
        // The work buffer holds C samples; an interval that would overrun it produces nothing.
        if (mode != ResampStop && static_cast<float>(count) / r + 2.0f > static_cast<float>(m_capacity - produced))
            mode = ResampOverflow;
        unsigned made = 0;
        switch (mode) {
        case ResampAverage:
            if (m_stats.ExtremeDownsampling)
                made = CDownsamplingFilter::SimpleDownsamplingMean(out + produced, input + start, count, 1, r, m_phase,
                                                                   m_average, 1.0f, false);
            else
                mode = ResampStop;
            break;
        case ResampNormal:
            made = m_filter.Downsampling(out + produced, 1, input + start, count, r, m_phase, 1.0f);
            m_average = 0.0f;
            break;
        case ResampUpsampling:
            made = CDownsamplingFilter::DummDownsampling(out + produced, input + start, count, r, m_phase, 1.0f, false);
            break;
        default: break;
        }
        m_stats.Record(r, mode);
        if (m_zeroPresent) {
            unsigned const end = start + count;
            while (zero != zeroEnd && !zero->IsFiller()) {
                unsigned const p = zero->SamplePos() + zero->NrSamples() - 1;
                if (p >= end)
                    break;
                if (p >= start && r > 0.0f) {
                    unsigned const position = static_cast<unsigned>(static_cast<float>(p - start) / r) + produced;
                    m_zeroPositions.push_back(position);
                    if (m_zeroTest && position + m_testOffset < m_capacity)
                        out[position + m_testOffset] = 100.0f;
                }
                ++zero;
            }
        }
        start += count;
        produced += made;
    }
    m_ratio = list.AverPulsT() * k;
    return std::min(produced, m_capacity);
}

unsigned CResampChannel::ResampleByRatio(float const* input) {
    m_zeroPositions.clear();
    unsigned const length = m_inputLength;
    float const r = m_ratio;
    float* const out = m_work.data();
    // In place of a const input the simple routines take a copy-free view; they only read it.
    float* const in = const_cast<float*>(input);
    int mode = ResampNormal;
    unsigned produced = 0;
    if (!std::isfinite(r) || r <= 0.0f) {
        mode = ResampStop;
    } else if (r == 1.0f) {
        produced = CDownsamplingFilter::KeinDownsampling(out, in, length, r, m_phase, 1.0f);
    } else if (r > m_filter.MaxRatio()) {
        if (m_stats.ExtremeDownsampling) {
            mode = ResampAverage;
            produced =
                CDownsamplingFilter::SimpleDownsamplingMean(out, input, length, 1, r, m_phase, m_average, 1.0f, false);
        } else {
            mode = ResampStop;
        }
    } else if (r > 1.0f) {
        switch (m_downsamplingMethod) {
        case 0: produced = CDownsamplingFilter::DummDownsampling(out, input, length, r, m_phase, 1.0f, false); break;
        case 1: produced = m_filter.DownsamplingCpp(out, input, length, r, m_phase, 1.0f); break;
        case 3:
            produced =
                CDownsamplingFilter::SimpleDownsamplingMean(out, input, length, 1, r, m_phase, m_average, 1.0f, false);
            break;
        case 4:
            produced = CDownsamplingFilter::SimpleDownsamplingMinMax(out, in, length, 1, 2.0f * r, m_phase, m_average,
                                                                     m_minMax, 1.0f, false);
            break;
        case 5: produced = CDownsamplingFilter::KeinDownsampling(out, in, length, r, m_phase, 1.0f); break;
        default: produced = m_filter.Downsampling(out, 1, input, length, r, m_phase, 1.0f); break;
        }
    } else if (r > m_minRatio && m_stats.AllowUpsampling) {
        mode = ResampUpsampling;
        produced = CDownsamplingFilter::DummDownsampling(out, input, length, r, m_phase, 1.0f, false);
    } else {
        mode = ResampOverflow;
    }
    if (m_stats.First)
        m_stats.Record(r, mode);
    return std::min(produced, m_capacity);
}

void CResampChannel::AddFractionalAdvance() {
    m_advanceRemainder += m_advance - std::trunc(m_advance);
    if (m_advanceRemainder >= 1.0f && m_nextAdvance < m_blockLength) {
        ++m_nextAdvance;
        m_advanceRemainder -= 1.0f;
    }
}

void CResampChannel::GiveBackTriggers(std::vector<CTriggerInfo*>& list) {
    for (CTriggerInfo* record : list)
        m_pool.Release(record);
    list.clear();
}

void CResampChannel::ClearTriggerLists() {
    for (auto& list : m_triggerLists)
        list.clear();
    m_pending.clear();
    m_pool.ReleaseAll();
    if (m_train)
        m_train->uncouple_id(MarshalingYard::ID<CTriggerInfo>::id());
}

void CResampChannel::CollectTriggers(std::vector<CTriggerInfo*>& into, int64_t limit) {
    if (m_triggers == nullptr)
        return;
    for (; m_triggerNext < m_triggers->size(); ++m_triggerNext) {
        CTriggerInfo const& incoming = (*m_triggers)[m_triggerNext];
        if (static_cast<int64_t>(incoming.Position()) > limit)
            return;
        if (into.size() >= m_blockLength) {
            m_pool.Release(into.front());
            into.erase(into.begin());
        }
        CTriggerInfo* record = m_pool.Acquire();
        *record = incoming;
        into.push_back(record);
    }
}

void CResampChannel::PrepareOutput(std::vector<CTriggerInfo> const* triggers) {
    if (!IsActive())
        return;
    if (!m_train) {
        m_train = std::make_unique<CTrain>();
        m_train->couple(m_output);
        m_train->couple(m_info);
    }
    if (m_descriptionChanged) {
        m_descriptionChanged = false;
        m_output.description().X(0) = m_xTemplate;
        m_output.reshape_array();
        m_output.touch();
        m_output.reset_block_counter();
        std::fill(m_output.begin(), m_output.begin() + m_output.samples(), 0.0f);
        m_fill = 0;
        m_advanceRemainder = 0.0f;
        for (CSetPoint& point : m_setPoints)
            point.clear();
        m_filled = 0;
        ClearTriggerLists();
        m_holdBack = false;
    }
    m_read = 0;
    m_consumed = 0;
    m_nextAdvance = static_cast<unsigned>(m_advance);
    AddFractionalAdvance();
    m_triggers = triggers;
    m_triggerNext = 0;
}

void CResampChannel::ComputeSetPoint(CSetPoint& point, unsigned m, CDzPulsListArray const* pulseLists) const {
    point.clear();
    point.def(0, m_timeSignal);
    point[0] = static_cast<float>((static_cast<double>(m) + static_cast<double>(m_inputSamples)) * m_dt);
    if (pulseLists == nullptr)
        return;
    // Every list of the array has its quantity, the last one included.
    unsigned const lists = pulseLists->Anzahl();
    for (unsigned i = 1; i <= lists && i < 16; ++i) {
        CDzPulsListe const& list = pulseLists->Liste(i - 1);
        if (list.SignalId() <= 0)
            continue;
        point.def(i, list.SignalId());
        point[i] = 0.0f;
        auto const found = list.FindPulsForSample(m, nullptr, nullptr);
        if (found == list.entries().end())
            continue;
        float const speed = list.PulsSpeed(found);
        if (list.IsRealSpeedList())
            point[i] = speed * 60.0f;
        else if (speed != 0.0f)
            point[i] = list.TimeBase() / speed;
    }
}

bool CResampChannel::EmitBlock(CtOutputWire const* wire, CDzPulsListArray const* pulseLists,
                               std::vector<CTriggerInfo> const* triggers) {
    if (!IsActive() || !JobValid() || !m_train)
        return true;
    if (wire == nullptr)
        wire = m_ownWire;
    if (wire == nullptr)
        return true;
    if (triggers != nullptr)
        m_triggers = triggers;
    unsigned const n = m_blockLength;
    float* const block = m_output.begin();
    if (m_output.samples() < n)
        return true;
    if (m_zeroPresent && !m_zeroPositions.empty() && m_zeroPositions.back() > m_consumed) {
        auto ahead = m_zeroPositions.end() - 1;
        while (ahead != m_zeroPositions.begin() && *(ahead - 1) > m_consumed)
            --ahead;
        unsigned const d = *ahead - m_consumed;
        unsigned const s = m_samplesPerRev;
        if (static_cast<float>(d) <= m_advance && s > 0) {
            unsigned const phase = m_fill % s;
            unsigned const p = (phase + d) % s;
            unsigned const gap = s - p;
            if (p > m_available || gap <= m_zeroTolerance) {
                unsigned const target = std::min(m_fill + gap, n - 1);
                std::fill(block + m_fill, block + target, 0.0f);
                m_fill = target;
                m_holdBack = gap >= m_zeroTolerance;
            } else if (p > 0 && d < s) {
                m_read += p;
                m_consumed += p;
                m_available -= p;
                m_holdBack = p >= m_zeroTolerance;
            }
        }
    }
    if (m_available + m_fill < n) {
        std::memcpy(block + m_fill, m_work.data() + m_read, sizeof(float) * m_available);
        m_fill += m_available;
        m_read += m_available;
        m_consumed += m_available;
        m_available = 0;
        CollectTriggers(m_pending, kAllTriggers);
        return true;
    }
    unsigned const take = n - m_fill;
    std::memcpy(block + m_fill, m_work.data() + m_read, sizeof(float) * take);
    m_fill = n;
    for (unsigned i = m_delay; i >= 1; --i) {
        m_setPoints[i] = m_setPoints[i - 1];
        std::swap(m_triggerLists[i], m_triggerLists[i - 1]);
    }
    // The records collected while the block was forming belong to it, not to the block before.
    GiveBackTriggers(m_triggerLists[0]);
    std::swap(m_triggerLists[0], m_pending);
    auto const m = static_cast<unsigned>(std::lround(static_cast<double>(take / 2 + m_consumed) * m_ratio));
    ComputeSetPoint(m_setPoints[0], m, pulseLists);
    CollectTriggers(m_triggerLists[0], m);
    unsigned const slot = std::min(m_filled, m_delay);
    if (m_filled < m_delay)
        ++m_filled;
    m_output.set_point() = m_setPoints[slot];
    for (CTriggerInfo* record : m_triggerLists[slot])
        m_train->couple(*record);
    if (!m_holdBack) {
        m_output.increment_block_counter();
        wire->SendData(*m_train);
        ++m_blocksSent;
    }
    m_holdBack = false;
    m_train->uncouple_id(MarshalingYard::ID<CTriggerInfo>::id());
    GiveBackTriggers(m_triggerLists[slot]);
    m_available -= take;
    m_read += take;
    m_consumed += take;
    m_zeroPositions.erase(m_zeroPositions.begin(),
                          std::lower_bound(m_zeroPositions.begin(), m_zeroPositions.end(), m_consumed));
    if (m_nextAdvance < n) {
        std::memmove(block, block + m_nextAdvance, sizeof(float) * (n - m_nextAdvance));
        m_fill = n - m_nextAdvance;
    } else {
        m_fill = 0;
    }
    m_nextAdvance = static_cast<unsigned>(m_advance);
    AddFractionalAdvance();
    return false;
}

void CResampChannel::ReportMode(bool start) {
    if (start) {
        m_stats.Reset();
        m_blocksSent = 0;
        if (IsDebugChannel())
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"Resampling channel %s: Messung Start in %s\n",
                          m_name.GetString(), m_modeName.GetString());
        return;
    }
    if (!JobValid() || !IsActive())
        return;
    wchar_t const* name = m_name.GetString();
    wchar_t const* mode = m_modeName.GetString();
    if (m_blocksSent == 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"Resampling channel %s: no output generated during mode %s!\n", name, mode);
    else if (m_blocksSent < 10)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"Resampling channel %s: only %d output generated during mode %s.\n", name,
                      static_cast<int>(m_blocksSent), mode);
    switch (m_stats.MaxKind) {
    case ResampStop:
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Resampling channel %s too slow during mode %s!\n", name,
                      mode);
        break;
    case ResampAverage:
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Resampling channel %s below 1:200 during mode %s!\n",
                      name, mode);
        break;
    case ResampUpsampling: {
        float const x = m_stats.MaxRatio > 0.0f ? 1.0f / m_stats.MaxRatio : 1.0f;
        if (x > m_stats.WarnRatio)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"Resampling channel %s reached %3.0f%% upsampling during mode %s!\n", name,
                          static_cast<double>((x - 1.0f) * 100.0f), mode);
        break;
    }
    case ResampOverflow:
        if (m_stats.AllowUpsampling)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"Resampling channel %s beyond max. upsampling speed in mode %s!\n", name, mode);
        else
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"Resampling channel %s beyond max. speed in mode %s!\n", name, mode);
        break;
    default: break;
    }
    if (IsDebugChannel())
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine,
                      L"Resampling channel %s: %u output blocks generated during mode %s!\n", name, m_blocksSent, mode);
}

void CResampChannel::EndMeasurement() {
    if (m_train) {
        m_train->shipout();
        m_train.reset();
    }
    m_appSignal = -1;
}

void CResampChannel::SelectForDebug(bool on) {
    if (on) {
        m_debugGroup = m_jobId;
        m_debugChannel = m_index;
    } else if (IsDebugChannel()) {
        m_debugGroup = -1;
        m_debugChannel = 0;
    }
}
