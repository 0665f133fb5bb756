#include "can-modules/engine/CanSink.h"

#include "can-modules/KorvidWindows.h"
#include "can-modules/engine/CanSource.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

IMPLEMENT_DYNCREATE(CCanSink, CSlowSinkPlugin)

namespace {

constexpr int kCanLaneCoding = 8;
constexpr unsigned kHeaderBytes = 8;
constexpr unsigned kMaxData = 8;

}  // namespace

CCanSink::CCanSink() { korvid::decoder_classes().insert(RUNTIME_CLASS(CCanDbcDecoder)); }

CCanSink::~CCanSink() {
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->ForgetSink(*this);
    for (auto& entry : m_decoders)
        delete entry.second;
    m_decoders.clear();
}

std::unique_lock<std::recursive_mutex> CCanSink::SinkLock() const {
    return m_sink != nullptr ? m_sink->Lock() : std::unique_lock<std::recursive_mutex>();
}

void CCanSink::OnPopupDialog() {
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->OpenSinkDialog(*this);
    else
        PrWin::Output(L"CCanSink: no dialogs are loaded\n", PrWin::CatInternal, PrWin::StyleWarning);
}

bool CCanSink::accepts(SlowSampling::CAsyncSource* source) { return dynamic_cast<CCanSource*>(source) != nullptr; }

bool CCanSink::add_src(SlowSampling::CAsyncSource* source) {
    if (!CSlowSinkPlugin::add_src(source))
        return false;
    auto* can = dynamic_cast<CCanSource*>(source);
    if (can == nullptr)
        return false;
    set_decoder(can->channel(), nullptr);
    return true;
}

void CCanSink::read_params() {
    CSlowSinkPlugin::read_params();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const key = Name() + L"-Busses";
    CResourceList list(static_cast<CResourceSea const*>(sea), key.GetString());
    std::vector<std::pair<int, CString>> lines;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr)
            continue;
        wchar_t const* text = line->NValues() > 1 ? line->EintragText(1) : nullptr;
        lines.emplace_back(line->GetIntFb(0, -1), text != nullptr ? CString(text) : CString(L"-"));
    }
    for (auto& [channel, name] : lines) {
        if (name == L"DBC Decoder")
            name = CString(platform::Utf8ToWide(RUNTIME_CLASS(CCanDbcDecoder)->m_lpszClassName).c_str());
        if (CRuntimeClass* decoderClass = korvid::decoder_class(name))
            set_decoder(channel, decoderClass);
    }
    update_signals();
    if (sea->HasEntry(kParams)) {
        int const seconds = sea->LookupGetInt(kParams, 0, m_timeout);
        if (seconds >= 0)
            m_timeout = seconds;
        else
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CCanSink::read_params(): time-out %d s refused, %d s kept\n", seconds, m_timeout);
    }
    m_dialogTimeout = m_timeout;
}

void CCanSink::write_params() const {
    CSlowSinkPlugin::write_params();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    sea->LookupSetInt(kParams, m_timeout, 0);
    CString const key = Name() + L"-Busses";
    CResourceList list(sea, key.GetString());
    list.RemoveAll();
    for (auto const& [channel, decoder] : m_decoders) {
        CResourceEntry* line = list.AddLineTail();
        if (line == nullptr)
            continue;
        line->SetInt(channel, 0);
        line->SetString(decoder != nullptr ? decoder->class_name() : CString(L"-"), 1);
    }
}

void CCanSink::set_decoder(int channel, CRuntimeClass* decoderClass) {
    if (channel < 0)
        return;
    auto const guard = SinkLock();
    auto make = [decoderClass]() -> CCanDecoder* {
        if (decoderClass == nullptr || !decoderClass->IsDerivedFrom(RUNTIME_CLASS(CCanDecoder)))
            return nullptr;
        CObject* object = decoderClass->CreateObject();
        auto* decoder = dynamic_cast<CCanDecoder*>(object);
        if (decoder == nullptr)
            delete object;
        return decoder;
    };
    CCanDecoder* made = nullptr;
    auto const found = m_decoders.find(channel);
    if (found == m_decoders.end()) {
        made = make();
        m_decoders.emplace(channel, made);
    } else {
        if (decoderClass == nullptr || (found->second != nullptr && found->second->GetRuntimeClass() == decoderClass))
            return;
        delete found->second;
        found->second = made = make();
    }
    if (made != nullptr)
        attach_decoder(channel, made);
}

bool CCanSink::attach_decoder(int channel, CCanDecoder* decoder) {
    decoder->set_callback([this](int id, float value, int frame) { callback(id, value, frame); });
    decoder->set_modified_callback([this] { on_settings_changed(); });
    auto* dbc = dynamic_cast<CCanDbcDecoder*>(decoder);
    if (dbc == nullptr)
        return false;
    try {
        dbc->init(channel);
    } catch (std::exception const& error) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"CCanSink: the decoder of bus %d failed: %s\n", channel,
                      CString(platform::Utf8ToWide(error.what()).c_str()).GetString());
        return false;
    }
    publish_decoder_file(channel, decoder);
    return true;
}

bool CCanSink::publish_decoder_file(int channel, CCanDecoder* decoder) {
    CString file;
    if (decoder == nullptr || !decoder->file_name(file))
        return false;
    CResourceSea* messages = CSeaBase::MessagesSea();
    if (messages == nullptr)
        return false;
    CResourceList list(messages, kDecoderFiles);
    CResourceEntry* line = nullptr;
    for (list.GotoHead(); list.IsValid(); list.GotoNext())
        if (CResourceEntry* candidate = list.GetCurrentLine();
            candidate != nullptr && candidate->GetIntFb(0, -1) == channel) {
            line = candidate;
            break;
        }
    if (line == nullptr)
        line = list.AddLineTail();
    if (line == nullptr)
        return false;
    line->SetInt(channel, 0);
    line->SetString(file, 1);
    return true;
}

void CCanSink::update_signals() {
    auto const guard = SinkLock();
    for (SlowSampling::CAsyncSource* source : m_sources) {
        auto const* can = dynamic_cast<CCanSource const*>(source);
        if (can == nullptr)
            continue;
        ASSERT(can->channel() >= 0);
        auto const decoder = m_decoders.find(can->channel());
        std::vector<SlowSampling::CSignal>* list = signals(source->id());
        if (decoder == m_decoders.end() || decoder->second == nullptr || list == nullptr)
            continue;
        std::map<int, CString> const& map = decoder->second->signals();
        std::vector<SlowSampling::CSignal> kept;
        std::set<int> ids;
        for (SlowSampling::CSignal signal : *list) {
            auto const named =
                std::find_if(map.begin(), map.end(), [&](auto const& e) { return e.second == signal.name; });
            if (named == map.end())
                continue;
            signal.id = named->first;
            ids.insert(signal.id);
            kept.push_back(signal);
        }
        for (auto const& [id, name] : map)
            if (ids.count(id) == 0) {
                SlowSampling::CSignal signal;
                signal.name = name;
                signal.id = id;
                kept.push_back(signal);
            }
        *list = std::move(kept);
    }
}

void CCanSink::on_settings_changed() {
    auto const guard = SinkLock();
    m_timeout = m_dialogTimeout;
    update_signals();
    write_params();
    for (auto const& [channel, decoder] : m_decoders)
        if (dynamic_cast<CCanDbcDecoder*>(decoder) != nullptr)
            publish_decoder_file(channel, decoder);
    update_container();
}

CString CCanSink::SignalName(int id) const {
    CQtParamInstance params(nullptr);
    wchar_t const* name = params.Initialized() ? params.ApplicationSignalName(id) : nullptr;
    if (name != nullptr)
        return name;
    CString text;
    text.Format(L"%d", id);
    return text;
}

void CCanSink::process(CTypedSignal<uint32_t> const& stream, int source) {
    CDescription const& d = stream.description();
    if (d.XDims() == 0)
        return;
    float const delta = d.X(0).delta();
    if (!(delta > 0.0f) || !std::isfinite(delta))
        return;
    m_sampleRate = 1.0f / delta;
    CCanSource* can = nullptr;
    for (SlowSampling::CAsyncSource* s : m_sources)
        if (s->id() == source) {
            can = dynamic_cast<CCanSource*>(s);
            break;
        }
    ASSERT(can != nullptr ||
           std::none_of(m_sources.begin(), m_sources.end(), [&](auto* s) { return s->id() == source; }));
    if (can == nullptr)
        return;
    auto const record = m_records.find(source);
    if (record == m_records.end())
        return;
    if (d.YDims() == 0 || d.Y(0).kind() != kCanLaneCoding)
        return;
    m_current = source;
    // One reading of the clock stamps every value of the block and times the held ones out.
    m_blockTick = m_ticks ? m_ticks() : GetTickCount();
    std::map<int, Entry>& entries = m_entries[source];
    // The block's lists by signal, found once for all its values; a speed list takes the place
    // of a value list of the same signal.
    m_targets.clear();
    for (auto& [id, list] : record->second.speeds) {
        list->Reset();
        Entry& e = entries[id];
        e.lastFrame = -1;
        m_targets.push_back({id, list.get(), nullptr, &e});
    }
    for (auto& [id, list] : record->second.values) {
        list->Reset();
        Entry& e = entries[id];
        e.lastFrame = -1;
        if (record->second.speeds.count(id) == 0)
            m_targets.push_back({id, nullptr, list.get(), &e});
    }
    std::sort(m_targets.begin(), m_targets.end(), [](Target const& a, Target const& b) { return a.id < b.id; });
    Scan(stream, can->channel(), d.YDims());
    int const frames = d.X(0).count();
    Complete(source, frames > 0 ? static_cast<unsigned>(frames) : 0u, m_blockTick);
    m_targets.clear();
    m_current = -1;
}

void CCanSink::Scan(CTypedSignal<uint32_t> const& stream, int channel, unsigned lanes) {
    auto const* bytes = reinterpret_cast<unsigned char const*>(stream.begin());
    size_t const total = static_cast<size_t>(stream.samples()) * 4;
    if (lanes == 0)
        return;
    auto const decoder = m_decoders.find(channel);
    CanMessageBlock_s message{};
    size_t pos = 0;
    while (pos + kHeaderBytes <= total) {
        if (bytes[pos] != CCanMessageFinder::start_magic || bytes[pos + 3] != CCanMessageFinder::data_magic) {
            pos += 4;
            continue;
        }
        unsigned const length = bytes[pos + 2];
        // A length above 8 is no record of ours: the search goes on at the next word.
        if (length > kMaxData) {
            pos += 4;
            continue;
        }
        size_t const size = kHeaderBytes + length;
        // A record cut by the end of the block cannot be read: the scan ends.
        if (pos + size > total)
            break;
        message.words[0] = static_cast<uint32_t>(bytes[pos]) | static_cast<uint32_t>(bytes[pos + 1]) << 8 |
                           static_cast<uint32_t>(length) << 16 | static_cast<uint32_t>(bytes[pos + 3]) << 24;
        message.words[1] = static_cast<uint32_t>(bytes[pos + 4]) | static_cast<uint32_t>(bytes[pos + 5]) << 8 |
                           static_cast<uint32_t>(bytes[pos + 6]) << 16 | static_cast<uint32_t>(bytes[pos + 7]) << 24;
        message.words[2] = 0;
        message.words[3] = 0;
        for (unsigned k = 0; k < length; ++k)
            message.words[2 + k / 4] |= static_cast<uint32_t>(bytes[pos + kHeaderBytes + k]) << (8 * (k % 4));
        if (message.Bus() == static_cast<uint8_t>(channel)) {
            ASSERT(decoder != m_decoders.end());
            if (decoder != m_decoders.end() && decoder->second != nullptr) {
                unsigned const frame = static_cast<unsigned>(pos / 4 / lanes);
                decoder->second->decode(message, frame);
                if (m_debug >= 2)
                    PrWin::Output(PrWin::CatDebugging,
                                  L"CCanSink::process(): received message on bus %d, at frame %u\n", channel, frame);
            }
        }
        pos = (pos + size + 3) & ~size_t{3};
    }
}

void CCanSink::callback(int id, float value, int frame) {
    if (id == -1 || m_current < 0 || frame < 0)
        return;
    auto const target = std::lower_bound(m_targets.begin(), m_targets.end(), id,
                                         [](Target const& t, int wanted) { return t.id < wanted; });
    if (target == m_targets.end() || target->id != id)
        return;
    CDzPulsListe* speed = target->speed;
    CFueGroeHopListe* cv = target->cv;
    Entry& e = *target->entry;
    // Neither a value that is no number nor a speed below 0 is learned.
    if (!std::isfinite(value) || (speed != nullptr && value < 0.0f)) {
        if (m_debug != 0)
            PrWin::Output(PrWin::CatDebugging, L"CCanSink::callback(): '%s' value %g at frame %d dropped\n",
                          SignalName(id).GetString(), static_cast<double>(value), frame);
        return;
    }
    int delta = frame;
    if (e.lastFrame >= 0) {
        delta = frame - e.lastFrame;
        if (delta == 0) {
            PrWin::Output(PrWin::CatDebugging, L"CCanSink::callback(): '%s' received twice for frame %u\n",
                          SignalName(id).GetString(), static_cast<unsigned>(frame));
            return;
        }
        if (delta < 0)
            return;
    }
    float d = value;
    if (speed != nullptr) {
        double const duration = value == 0.0f ? DBL_MAX : 60.0 * static_cast<double>(m_sampleRate) / value;
        d = duration >= static_cast<double>(FLT_MAX) ? FLT_MAX : static_cast<float>(duration);
    }
    // A value at the block's first frame covers no frame of its own; it is held from there.
    if (delta > 0) {
        if (speed != nullptr)
            speed->AddEntry(static_cast<unsigned>(delta), d);
        else
            cv->AddEntry(static_cast<unsigned>(delta), d);
    }
    if (m_debug != 0)
        PrWin::Output(PrWin::CatDebugging, L"CCanSink::callback(): '%s' %g at frame %d, %d frames on\n",
                      SignalName(id).GetString(), static_cast<double>(d), frame, delta);
    e.lastFrame = frame;
    e.lastValue = d;
    e.tick = m_blockTick;
    e.received = true;
}

void CCanSink::Complete(int source, unsigned frames, uint32_t now) {
    auto const record = m_records.find(source);
    if (record == m_records.end())
        return;
    std::map<int, Entry>& entries = m_entries[source];
    auto held = [&](Entry& e, int id) {
        if (!e.received)
            return false;
        if (m_timeout == 0 || static_cast<uint64_t>(now - e.tick) < static_cast<uint64_t>(m_timeout) * 1000u)
            return true;
        if (m_debug != 0 && e.tick != 0) {
            e.tick = 0;
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"CCanSink::process(): timed out on signal '%s'\n",
                          SignalName(id).GetString());
        }
        return false;
    };
    std::set<int> ids;
    for (auto const& entry : record->second.speeds)
        ids.insert(entry.first);
    for (auto const& entry : record->second.values)
        ids.insert(entry.first);
    for (int id : ids) {
        Entry& e = entries[id];
        if (CDzPulsListe* list = writable_speed_list(source, id)) {
            if (list->empty()) {
                if (held(e, id))
                    list->AddEntry(frames, e.lastValue);
            } else {
                unsigned sum = 0;
                for (PulsEntry const& p : list->entries())
                    sum += p.NrSamples();
                if (frames > sum)
                    list->CompletePulsList(frames - sum);
            }
            list->CalcAverPulsF(m_sampleRate);
        } else if (CFueGroeHopListe* values = writable_cv_list(source, id)) {
            if (values->empty()) {
                if (held(e, id))
                    values->AddEntry(frames, e.lastValue);
            } else {
                unsigned sum = 0;
                for (CFueGroeHop const& h : values->entries())
                    sum += h.NrSamples();
                if (frames > sum)
                    values->AddEntry(frames - sum, e.lastValue);
            }
            if (!values->empty())
                values->ListeAbschliessen(frames);
        }
        e.lastFrame = -1;
    }
}
