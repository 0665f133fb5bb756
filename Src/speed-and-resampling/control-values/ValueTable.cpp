/*
 * Keeps the table of control values with their display, recording and export settings. Value-list
 * records come first, in the order of child modules and then sink signals; statistics records of
 * the input's channels follow. Light() ties the table to a stream by building m_lists,
 * m_statistics and m_exports, which TakeLists(), Statistics() and Export() then use per block. The
 * first two hold positions in m_records, so inserting or removing records makes them stale until
 * Light() rebuilds them or ClearLookups() empties them.
 */
#include "speed-and-resampling/control-values/ValueTable.h"

#include "speed-and-resampling/FueGroeBasis.h"
#include "speed-and-resampling/SeaLists.h"
#include "speed-and-resampling/VarnockStrings.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

CString KindName(int kind) {
    // Loaded once per process.
    static CString const names[3] = {VarnockLoadString(varnock_text::MeanMagnitude),
                                     VarnockLoadString(varnock_text::Rms), VarnockLoadString(varnock_text::Peak)};
    return kind >= 1 && kind <= 3 ? names[kind - 1] : CString();
}

QVAppSignalProperty const* PropertyOf(CQtParamInstance const& params, int signal) {
    if (signal == -1)
        return nullptr;
    auto const& table = params.AppSignalProperty();
    auto const found = table.find(QIdx1(signal));
    return found != table.end() ? &found->second : nullptr;
}

}  // namespace

CValueContainer::CValueContainer() : time(GetTickCount()) {}

// Writes the values in the order FromLine() reads them. Signal 12, scale 0.5, shown, not recorded,
// kind 1, source 0 and no export give "12 0.5 1 0 1 0 -1". The stream's default precision keeps
// six significant digits of the scale.
CString CValueContainer::Line() const {
    std::wostringstream out;
    out << signal << L' ' << scale << L' ' << (show ? 1 : 0) << L' ' << (record ? 1 : 0) << L' ' << kind << L' '
        << source << L' ' << exportTarget;
    return CString(out.str().c_str());
}

bool CValueContainer::FromLine(wchar_t const* line) {
    std::wistringstream in(line != nullptr ? line : L"");
    // Parsing into a copy leaves the record untouched when a line fails halfway, and keeps fields
    // the line doesn't carry, such as the name. A null line reads as empty and fails.
    CValueContainer r = *this;
    int shown = 0;
    int recorded = 0;
    if (!(in >> r.signal >> r.scale >> shown >> recorded >> r.kind >> r.source >> r.exportTarget))
        return false;
    r.show = shown != 0;
    r.record = recorded != 0;
    *this = r;
    return true;
}

void CFueGroeTable::Read(CResourceSea& sea, CString const& key) {
    bool exists = false;
    std::vector<CString> const lines = varnock::ReadListLines(sea, key, exists);
    // A missing key keeps the present records, while an existing but empty list clears them.
    if (!exists)
        return;
    std::vector<CValueContainer> records;
    unsigned bad = 0;
    for (CString const& line : lines) {
        CValueContainer record;
        if (record.FromLine(line))
            records.push_back(record);
        else
            ++bad;
    }
    if (bad > 0)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: %u line(s) without seven values ignored.\n",
                      key.GetString(), bad);
    auto lock = Lock();
    m_records = std::move(records);
}

void CFueGroeTable::Write(CResourceSea& sea, CString const& key) const {
    std::vector<CString> lines;
    {
        // The text is made under the lock and written after its release, so the sea access doesn't
        // hold up other users of the table.
        auto lock = Lock();
        for (CValueContainer const& r : m_records)
            lines.push_back(r.Line());
    }
    varnock::WriteListLines(sea, key, lines);
}

// Makes the record at a position belong to the given signal; BringInLine() calls it with the lock
// held. A match keeps its settings, otherwise a new record goes in and the old ones move back.
// With records for 5 and 7 and signals 5, 6, 7, the 6 is inserted at position 1 and 7 is found
// again at 2.
void CFueGroeTable::Place(size_t position, int signal, std::vector<CValueContainer>& records) const {
    if (position < records.size() && records[position].signal == signal) {
        if (signal == -1)
            records[position].record = false;
        return;
    }
    CValueContainer record;
    record.signal = signal;
    record.kind = CValueContainer::ValueList;
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(std::min(position, records.size())), record);
}

void CFueGroeTable::BringInLine(std::vector<CFueGroeBasis*> const& children, std::vector<int> const& sinkValues) {
    auto lock = Lock();
    size_t i = 0;
    for (CFueGroeBasis const* child : children)
        Place(i++, child->AppSignal(), m_records);
    for (int signal : sinkValues)
        Place(i++, signal, m_records);
    // Removes leftover value-list records; the first statistics record ends the loop.
    while (i < m_records.size() && m_records[i].kind == CValueContainer::ValueList)
        m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
}

void CFueGroeTable::RefreshNames(std::vector<CFueGroeBasis*> const& children, std::vector<int> const& sinkValues) {
    CQtParamInstance params(nullptr);
    std::vector<int> signals;
    for (CFueGroeBasis const* child : children)
        signals.push_back(child->AppSignal());
    signals.insert(signals.end(), sinkValues.begin(), sinkValues.end());
    auto lock = Lock();
    // Goes by position, children before sinks as in BringInLine(), and adds no records.
    for (size_t i = 0; i < signals.size() && i < m_records.size(); ++i) {
        CValueContainer& r = m_records[i];
        r.signal = signals[i];
        QVAppSignalProperty const* property = PropertyOf(params, r.signal);
        if (property == nullptr) {
            r.name = L"";
            r.unit = CMeasuringUnit();
            r.propertyCode = 0;
            r.factor = 1.0f;
            r.reference = 1.0f;
            continue;
        }
        r.name = params.ApplicationSignalName(r.signal);
        r.unit = property->Unit();
        r.propertyCode = property->SensorType;
        r.factor = property->CalibrationFactor;
        r.reference = property->DbReference;
    }
}

void CFueGroeTable::ClearLookups() {
    auto lock = Lock();
    // With the lookups empty, TakeLists() refuses any list and Statistics() finds nothing until
    // Light() has run.
    m_lists.clear();
    m_statistics.clear();
}

// Prepares the table for a stream: value lists, then statistics records, then the export channels
// in the output's description. It counts on the value-list records lying in the order
// BringInLine() leaves. Conflicts and missing targets go into the result without stopping the
// work.
CFueGroeTable::FirstLight CFueGroeTable::Light(std::vector<CFueGroeBasis*> const& children,
                                               std::vector<int> const& sinkValues, CSignalBase const& input,
                                               CSignalBase& output) {
    FirstLight result;
    CQtParamInstance params(nullptr);
    auto lock = Lock();
    m_description = input.description();
    m_lists.clear();
    size_t k = 0;
    auto addList = [&](int signal, bool use) {
        if (use && signal != -1) {
            // For a signal given twice the later position wins.
            auto const [entry, inserted] = m_lists.try_emplace(signal);
            if (!inserted)
                result.listConflict = true;
            entry->second.record = k;
        }
        // Counts disabled modules and -1 too, so k stays equal to the record position: a disabled
        // 5 followed by an enabled 7 puts 7 at position 1.
        ++k;
    };
    for (CFueGroeBasis const* child : children)
        addList(child->AppSignal(), child->IsEnabled());
    for (int signal : sinkValues)
        addList(signal, true);
    if (result.listConflict)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"CFueGroeContainer::first_light(): Conflicting sources. Check command variable modules' "
                      L"settings\n");
    m_channels.clear();
    m_statistics.clear();
    m_exports.clear();
    output.reshape_description(input, CSignalBase::all_channels);
    output.touch();
    // Without signal properties the old statistics records stay, but no lookup leads to them.
    if (params.AppSignalProperty().empty())
        return result;
    // k has passed the value lists, so it is the first statistics position; a shorter table starts
    // at its end.
    size_t q = std::min(k, m_records.size());
    for (unsigned j = 0; j < m_description.YDims(); ++j) {
        CYChannelDescription const& y = m_description.Y(j);
        int const s = y.AppSigId();
        QVAppSignalProperty const* property = y.kind() == 2 ? PropertyOf(params, s) : nullptr;
        if (property == nullptr)
            continue;
        m_channels[s] = j;
        for (int g = CValueContainer::Mean; g <= CValueContainer::Peak; ++g) {
            // A record already here for the same signal keeps its show, record and export
            // settings; otherwise a new one goes in before it. The fields below are refreshed
            // either way.
            if (q >= m_records.size() || m_records[q].signal != s)
                m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(q), CValueContainer());
            CValueContainer& r = m_records[q];
            r.signal = s;
            r.kind = g;
            r.name = CString(params.ApplicationSignalName(s)) + L" " + KindName(g);
            r.unit = property->Unit();
            r.propertyCode = property->SensorType;
            r.factor = property->CalibrationFactor;
            r.reference = property->DbReference;
            r.scale = property->CalibrationFactor * property->VyrFactor;
            // A second channel with the same signal gets records of its own, but the lookup keeps
            // the first channel's.
            if (!m_statistics.try_emplace({s, g}, StatisticsEntry{q, 0.0f}).second)
                result.statisticsConflict = true;
            ++q;
        }
    }
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(std::min(q, m_records.size())), m_records.end());
    if (result.statisticsConflict)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"CFueGroeContainer::first_light(): Conflicting sources. Check VYR-system's signal settings\n");
    for (CValueContainer const& r : m_records) {
        if (r.exportTarget == -1 || PropertyOf(params, r.signal) == nullptr)
            continue;
        int const channel = output.description().FindAppSigId(r.exportTarget);
        if (channel < 0) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"CFueGroeContainer::first_light(): Stream doesn't contains signal '%s' [%d] to export '%s' "
                          L"to\n",
                          params.ApplicationSignalName(r.exportTarget), r.exportTarget, r.name.GetString());
            result.missingTargets.push_back(r.name);
            continue;
        }
        auto& properties = params.AppSignalProperty();
        // PropertyOf() has just found this entry, so the iterator needs no test.
        auto const own = properties.find(QIdx1(r.signal));
        // Moves the whole scaling into the second factor. For a statistics record with factors 2
        // and 3 the scale is 6, so the pair becomes 1 and 6 and the product stays the same.
        own->second.CalibrationFactor = 1.0f;
        own->second.VyrFactor = r.scale;
        CYChannelDescription& y = output.description().Y(static_cast<unsigned>(channel));
        // The channel gives up the target's id here, so a later record with the same target no
        // longer finds this channel.
        y.AppSigId(r.signal);
        y.flags(2);
        y.unit() = own->second.Unit();
        m_exports.emplace_back(r.signal, static_cast<unsigned>(channel));
    }
    return result;
}

bool CFueGroeTable::TakeLists(CTrain const& train, unsigned now) {
    auto lock = Lock();
    // Emptied first, so a signal without a list in this block doesn't keep the previous one; its
    // record does keep value and time.
    for (auto& entry : m_lists)
        entry.second.list.SetEmpty();
    CFueGroeHopListe hopBuffer;
    for (CTrain::SWagon const& wagon : train) {
        if (wagon.id != MarshalingYard::ID<CFueGroeHopListe>::id())
            continue;
        CFueGroeHopListe const* hops = CWagonBuffer<CFueGroeHopListe>::Get(&wagon, hopBuffer);
        if (hops == nullptr)
            continue;
        auto const entry = m_lists.find(hops->SignalId());
        // A signal Light() didn't register ends the call: lists taken so far stay, later ones
        // aren't looked at.
        if (entry == m_lists.end())
            return false;
        entry->second.list.CopyFueGroeHopList(*hops);
        if (!hops->empty() && entry->second.record < m_records.size()) {
            m_records[entry->second.record].value = entry->second.list.AverSpeed();
            m_records[entry->second.record].time = now;
        }
    }
    // Pulse lists come second, so one for the same signal replaces the hop list.
    for (CTrain::SWagon const& wagon : train) {
        if (wagon.id != MarshalingYard::ID<CDzPulsListe>::id())
            continue;
        CDzPulsListe const* pulses = CWagonBuffer<CDzPulsListe>::Get(&wagon, m_pulseBuffer);
        if (pulses == nullptr)
            continue;
        auto const entry = m_lists.find(pulses->SignalId());
        if (entry == m_lists.end())
            return false;
        entry->second.list = *pulses;
        if (!pulses->empty() && entry->second.record < m_records.size()) {
            m_records[entry->second.record].value = entry->second.list.AverSpeed();
            m_records[entry->second.record].time = now;
        }
    }
    return true;
}

void CFueGroeTable::Statistics(float const* samples, CDescription const& description, unsigned now) {
    auto lock = Lock();
    int const count = description.X(0).count();
    unsigned const n = count > 0 ? static_cast<unsigned>(count) : 0u;
    unsigned const stride = description.YDims();
    for (unsigned j = 0; j < stride; ++j) {
        CYChannelDescription const& y = description.Y(j);
        int const s = y.AppSigId();
        if (s == -1 || y.kind() != 2)
            continue;
        for (int g = CValueContainer::Peak; g >= CValueContainer::Mean; --g) {
            auto const entry = m_statistics.find({s, g});
            // Light() enters the kinds of a signal together, so if one is missing the rest are
            // too.
            if (entry == m_statistics.end())
                break;
            float v = 0.0f;
            CValueContainer& r = m_records[entry->second.record];
            // Hidden records skip the sums and get 0, as does a block without samples; the time
            // moves on regardless.
            if (r.show && n > 0 && samples != nullptr) {
                double sum = 0.0;
                float peak = 0.0f;
                for (unsigned k = 0; k < n; ++k) {
                    // Samples are interleaved: with 4 channels, sample 2 of channel 1 lies at 2 *
                    // 4 + 1 = 9.
                    float const x = samples[static_cast<size_t>(k) * stride + j];
                    sum += g == CValueContainer::Rms ? static_cast<double>(x) * x : x;
                    peak = std::max(peak, std::fabs(x));
                }
                // Samples 3 and -4 give an RMS of sqrt(25 / 2), about 3.54, and a peak of 4.
                v = g == CValueContainer::Peak  ? peak
                    : g == CValueContainer::Rms ? static_cast<float>(std::sqrt(sum / n))
                                                : static_cast<float>(sum / n);
            }
            entry->second.value = v;
            r.value = v;
            r.time = now;
        }
    }
}

bool CFueGroeTable::Exports() const {
    auto lock = Lock();
    return !m_exports.empty();
}

int CFueGroeTable::ExportChannel(CValueContainer const& record) const {
    // Compares the signal alone, so records of one signal share the answer, whatever their kind.
    for (auto const& [signal, channel] : m_exports)
        if (signal == record.signal)
            return static_cast<int>(channel);
    return -1;
}

void CFueGroeTable::Export(float* samples, CDescription const& description) const {
    auto lock = Lock();
    int const count = description.X(0).count();
    unsigned const n = count > 0 ? static_cast<unsigned>(count) : 0u;
    unsigned const stride = description.YDims();
    for (auto const& [signal, channel] : m_exports) {
        // An exported signal without a value list leaves the channel's samples as they are.
        auto const entry = m_lists.find(signal);
        if (entry == m_lists.end() || channel >= stride)
            continue;
        CDzPulsListe const& list = entry->second.list;
        float const avg = list.AverSpeed();
        unsigned written = 0;
        for (unsigned e = 0; e < list.size() && written < n; ++e) {
            float const v = list.IsRealSpeedList() ? list.PulsSpeed(e) * 60.0f : list.entry(e).Value();
            // Each entry holds its value for its number of samples, cut at the block's end. In a
            // block of 10, entries of 4 and 3 fill samples 0 to 3 and 4 to 6, and the loop below
            // puts the average in 7 to 9.
            unsigned const run = std::min(list.entry(e).NrSamples(), n - written);
            for (unsigned k = 0; k < run; ++k)
                samples[static_cast<size_t>(written + k) * stride + channel] = v;
            written += run;
        }
        // An empty list gets its average over the whole block this way.
        for (; written < n; ++written)
            samples[static_cast<size_t>(written) * stride + channel] = avg;
    }
}
