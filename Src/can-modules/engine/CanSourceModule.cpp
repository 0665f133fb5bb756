#include "can-modules/engine/CanSourceModule.h"

#include "can-modules/KorvidWindows.h"
#include "can-modules/engine/CanObdSources.h"
#include "can-modules/engine/CanRates.h"
#include "can-modules/engine/ComponentRuntimeGuard.h"

#include "speed-and-resampling/slow-sampling/SlowSource.h"

#include "acquisition-box/GridParameter.h"
#include "acquisition-box/VyrSyncInterface.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Runcible/CentralMessageService.h"

#include "Sibrant/CanMessageFinder.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/can/CanLib.h"

#include <algorithm>
#include <climits>
#include <cmath>

using ZorCanDriverKvaser::bitrate_t;
using ZorCanDriverKvaser::CanIo;
using ZorCanDriverKvaser::CanMessage;
using ZorCanDriverKvaser::fd_arbitrationrate_t;
using ZorCanDriverKvaser::fd_datarate_t;

namespace korvid {

namespace {

class BoxSyncLink : public SyncLink {
public:
    bool enable_sync(bool on) override { return m_interface.enable_sync(on); }
    BoxCapsule& usb_time_capsule() override { return CVyrSyncInterface::usb_time_capsule(); }
    BoxCapsule& frame_time_capsule() override { return CVyrSyncInterface::frame_time_capsule(); }

private:
    CVyrSyncInterface m_interface;
};

constexpr wchar_t kSourcesList[] = L"CAN-Sources";
constexpr wchar_t kParams[] = L"CanSource-Params";
constexpr uint32_t kCanClockMask = (uint32_t{1} << 25) - 1;

int64_t RoundDown4(int64_t n) { return n >= 0 ? n & ~int64_t{3} : -((-n + 3) & ~int64_t{3}); }

// A byte offset of a tick in the block, truncated: far ticks give a value past any capacity.
int64_t TickBytes(int64_t ticks, double bytesPerTick) {
    double const bytes = static_cast<double>(ticks) * bytesPerTick;
    if (!(bytes < 9.0e15))
        return INT64_MAX / 2;
    return static_cast<int64_t>(bytes);
}

void WriteRecord(async_mux_iterator& it, CanMessage const& frame) {
    unsigned const n = std::min<unsigned>(frame.dlc, CanMessage::message_len);
    unsigned const size = RecordSize(frame);
    // An extended frame's identifier carries bit 31, so that readers keep it apart from a
    // standard one of the same number.
    uint32_t const id =
        static_cast<uint32_t>(frame.id) | ((frame.flags & canMSG_EXT) != 0 ? CanMessageBlock_s::extended_flag : 0u);
    unsigned char const head[8] = {0x55,
                                   static_cast<unsigned char>(frame.channel & 0xff),
                                   static_cast<unsigned char>(n),
                                   0xAA,
                                   static_cast<unsigned char>(id),
                                   static_cast<unsigned char>(id >> 8),
                                   static_cast<unsigned char>(id >> 16),
                                   static_cast<unsigned char>(id >> 24)};
    for (unsigned char byte : head) {
        *it = byte;
        ++it;
    }
    for (unsigned k = 0; k < size - 8; ++k) {
        *it = k < n ? frame.data[k] : 0;
        ++it;
    }
}

// A strict element of a source line: the text of element i when the line has it.
bool ElementText(CResourceEntry& line, unsigned i, CString& text) {
    if (i >= line.NValues())
        return false;
    wchar_t const* value = line.EintragText(i);
    text = value != nullptr ? value : L"";
    return true;
}

template <size_t N>
bool InTable(RateEntry const (&table)[N], long long value) {
    for (RateEntry const& entry : table)
        if (entry.value == value)
            return true;
    return false;
}

}  // namespace

std::unique_ptr<SyncLink> MakeBoxSyncLink() { return std::make_unique<BoxSyncLink>(); }

int64_t BlockEnd(BlockGeometry const& g) {
    if (g.capacity <= 0 || !(g.bytesPerTick > 0.0))
        return BlockGeometry::kNoBlockBefore;
    // The first tick whose position, as the alignment takes it, is at or past the capacity.
    double const ticks = std::ceil(static_cast<double>(g.capacity) / g.bytesPerTick);
    if (!(ticks < 9.0e15))
        return BlockGeometry::kNoBlockBefore;
    int64_t d = std::max<int64_t>(static_cast<int64_t>(ticks), 1);
    while (d > 1 && RoundDown4(TickBytes(d - 1, g.bytesPerTick)) >= g.capacity)
        --d;
    while (RoundDown4(TickBytes(d, g.bytesPerTick)) < g.capacity)
        ++d;
    return g.blockTime + d;
}

unsigned RecordSize(CanMessage const& frame) {
    unsigned const n = std::min<unsigned>(frame.dlc, CanMessage::message_len);
    return 8 + ((n + 3) & ~3u);
}

}  // namespace korvid

using korvid::AlignCounts;
using korvid::PendingFrame;

IMPLEMENT_DYNCREATE(CCanSourceModule, CSlowAsyncSourcePlugin)

CCanSourceModule::CCanSourceModule()
    : m_sync(korvid::MakeBoxSyncLink()), m_clock(std::make_unique<CanIo>(L"CCanSourceModule", 0)) {}

CCanSourceModule::~CCanSourceModule() {
    if (m_callback != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(this);
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->ForgetModule(*this);
    if (m_machineReady)
        m_sync->frame_time_capsule().SetOnReset(nullptr);
    m_clock->Close();
}

void CCanSourceModule::Create(CString const& name, CModule* parent) {
    CSlowAsyncSourcePlugin::Create(name, parent);
    m_clock = std::make_unique<CanIo>(name, 0);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcStartAudioSources, this, AsCommandHandler(&CCanSourceModule::OnStartAudioSources),
                              Name(), nullptr);
        dispatcher->AddClient(mcStopAudioSources, this, AsCommandHandler(&CCanSourceModule::OnStopAudioSources), Name(),
                              nullptr);
    }
}

void CCanSourceModule::set_sync_link(std::unique_ptr<korvid::SyncLink> link) {
    ASSERT(!m_machineReady);
    if (link && !m_machineReady)
        m_sync = std::move(link);
}

void CCanSourceModule::OnPopupDialog() {
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->OpenModuleDialog(*this);
    else
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"The dialog of '%s' needs the window library of Korvid.\n", Name().GetString());
}

long CCanSourceModule::OnSpecialShutdown() {
    if (m_callback != 0) {
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
        m_callback = 0;
    }
    m_clock->GoOffBus();
    m_clock->Close();
    return CSlowAsyncSourcePlugin::OnSpecialShutdown();
}

void CCanSourceModule::create(CSlowSourceContainer* container) {
    m_canClock.SetClockReader([this] { return static_cast<unsigned long>(read_can_clock()); });
    CSlowAsyncSourcePlugin::create(container);
    if (!m_machineReady) {
        std::lock_guard<std::mutex> guard(m_clockLock);
        ZorTimeMachine::CTimeMachine::CCapsuleItem usb(&m_sync->usb_time_capsule(), true);
        [[maybe_unused]] int const usbIndex = m_machine.add(usb);
        ASSERT(usbIndex == 0);
        m_sync->frame_time_capsule().SetOnReset([this] { m_syncWanted.store(true); });
        ZorTimeMachine::CTimeMachine::CCapsuleItem frame(&m_sync->frame_time_capsule(), false);
        [[maybe_unused]] int const frameIndex = m_machine.add(frame);
        ASSERT(frameIndex == 1);
        m_canClock.SetDelay(m_delay);
        ZorTimeMachine::CTimeMachine::CCapsuleItem can(&m_canClock, false);
        [[maybe_unused]] int const canIndex = m_machine.add(can);
        ASSERT(canIndex == 2);
        m_machineReady = true;
    }
    open_clock_channel();
    m_clock->GoOnBus();
    update_sync();
}

void CCanSourceModule::read_params() {
    CSlowAsyncSourcePlugin::read_params();
    bool empty = false;
    {
        std::lock_guard<std::mutex> guard(m_sourcesLock);
        empty = m_sources.empty();
    }
    if (empty)
        ReadSourceLines();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // Whether the entry is there; its line is not formed (a value may be longer than a line).
    if (!sea->HasEntry(korvid::kParams)) {
        m_delay = 0;
        return;
    }
    CString const value = sea->LookupGetString(korvid::kParams, 0, L"0");
    long long delay = 0;
    if (!fenwick::ParseWholeNumber(value, delay) || delay < INT_MIN || delay > INT_MAX) {
        // The settings are read at creation and again at each lookup: one report per value.
        if (value != m_refusedDelay)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CCanSourceModule: '%s' is not a whole number of ticks: '%s'; the CAN bus delay stays %d.\n",
                          korvid::kParams, value.GetString(), m_delay);
        m_refusedDelay = value;
        return;
    }
    m_refusedDelay.Empty();
    m_delay = static_cast<int>(delay);
}

void CCanSourceModule::ReadSourceLines() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CResourceList list(sea, korvid::kSourcesList);
    if (list.Status() != 1)
        return;
    unsigned number = 0;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        ++number;
        CResourceEntry* line = list.GetCurrentLine();
        if (line == nullptr)
            continue;
        CString const name = line->NValues() > 0 ? line->GetString(0) : CString(L"unnamed");
        // Elements 1 to 7 as numbers; 4 to 7 are added with their defaults when they are the
        // next missing ones.
        static constexpr long long kDefaults[8] = {0, 0, -1, 0, -2, 0, -1000, -1001};
        static constexpr wchar_t const* kNames[8] = {
            L"name",        L"active", L"channel", L"type", L"bit rate", L"FD channel", L"FD arbitration rate",
            L"FD data rate"};
        long long values[8] = {};
        CString bad;
        for (unsigned i = 1; i < 8 && bad.IsEmpty(); ++i) {
            CString text;
            if (!korvid::ElementText(*line, i, text)) {
                values[i] = kDefaults[i];
                if (i >= 4 && i == line->NValues())
                    line->SetInt(static_cast<int>(kDefaults[i]), i);
                continue;
            }
            long long v = 0;
            bool const isBool = i == 1 || i == 5;
            bool ok = fenwick::ParseWholeNumber(text, v);
            if (ok && isBool)
                ok = v == 0 || v == 1;
            else if (ok && i == 2)
                ok = v >= -1 && v <= 255;
            else if (ok && i == 3)
                ok = v >= 0 && v < korvid::kSourceTypeCount;
            else if (ok && i == 4)
                ok = korvid::InTable(korvid::kClassicRates, v);
            else if (ok && i == 6)
                ok = korvid::InTable(korvid::kArbitrationRates, v);
            else if (ok && i == 7)
                ok = korvid::InTable(korvid::kDataRates, v);
            if (!ok)
                bad.Format(L"%s '%s'", kNames[i], text.GetString());
            values[i] = v;
        }
        if (!bad.IsEmpty()) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CCanSourceModule: line %u of '%s' has an invalid %s; the source is left out.\n", number,
                          korvid::kSourcesList, bad.GetString());
            continue;
        }
        create(static_cast<int>(values[3]), name, static_cast<int>(values[2]), values[5] != 0,
               static_cast<int>(values[4]), static_cast<int>(values[6]), static_cast<int>(values[7]), values[1] != 0);
    }
}

void CCanSourceModule::write_params() const {
    CSlowAsyncSourcePlugin::write_params();
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea != nullptr) {
        CResourceList list(sea, korvid::kSourcesList);
        list.RemoveAll();
        std::lock_guard<std::mutex> guard(m_sourcesLock);
        for (auto const& entry : m_sources) {
            CCanSource const& source = *entry.second;
            CResourceEntry* line = list.AddLineTail();
            if (line == nullptr)
                continue;
            line->SetString(source.name(), 0);
            line->SetBool(source.active(), 1);
            line->SetInt(source.channel(), 2);
            line->SetInt(source.type(), 3);
            line->SetInt(source.bitrate(), 4);
            line->SetBool(source.fd(), 5);
            line->SetInt(source.arbitration_rate(), 6);
            line->SetInt(source.data_rate(), 7);
        }
    }
    // The components' settings go to their own file.
    korvid::ensure_component_runtime();
    korvid::store_component_settings();
    if (sea != nullptr && m_machine.size() > 2) {
        CString text;
        text.Format(L"%I64d", static_cast<long long>(m_canClock.Delay()));
        sea->LookupSetString(korvid::kParams, text);
    }
}

unsigned CCanSourceModule::byte_rate() {
    std::lock_guard<std::mutex> guard(m_sourcesLock);
    unsigned sum = 0;
    for (auto const& entry : m_sources)
        if (entry.second->active())
            sum += entry.second->byte_rate();
    return sum;
}

CCanSource* CCanSourceModule::create(int type, CString const& name, int channel, bool fd, int bitrate,
                                     int arbitration_rate, int data_rate, bool active) {
    bool const reopen = channel == 0 && m_clock->State() != CanIo::eClosed;
    if (reopen)
        m_clock->Close();
    CCanSource* source = nullptr;
    switch (type) {
    case 0: source = new CCanStandardSource(this, type, name, channel, fd, bitrate, arbitration_rate, data_rate); break;
    // Vehicle simulation and sequencer sources run classic CAN.
    case 1: source = new CCanVehicleSender(this, type, name, channel, bitrate); break;
    case 2: source = new CCanObdProbe(this, type, name, channel, bitrate); break;
    default:
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CCanSourceModule::create(): source type %d of '%s' is not available\n", type, name.GetString());
        break;
    }
    if (source != nullptr && SlowSampling::CSourceInfo::SourceInfo().signin(*source) == nullptr) {
        PrWin::Output(L"CCanSourceModule::create(): Couldn't register\n", PrWin::CatInternal, PrWin::StyleWarning);
        delete source;
        source = nullptr;
    }
    if (source != nullptr) {
        CCanSource* replaced = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_sourcesLock);
            auto& slot = m_sources[source->id()];
            replaced = slot;
            slot = source;
        }
        // The registry holds the new source under the identifier now.
        delete replaced;
        source->activate(active);
        source->set_debug(static_cast<unsigned>(debug_level()));
    }
    if (reopen)
        OpenClockChannelWith(fd, bitrate, arbitration_rate, data_rate);
    return source;
}

void CCanSourceModule::remove_source(SlowSampling::CAsyncSource* source) {
    if (source == nullptr)
        return;
    CCanSource* found = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_sourcesLock);
        for (auto it = m_sources.begin(); it != m_sources.end(); ++it)
            if (it->second == source) {
                found = it->second;
                m_sources.erase(it);
                break;
            }
    }
    if (found == nullptr)
        return;
    SlowSampling::CSourceInfo::SourceInfo().release(*found);
    delete found;
}

CCanSource* CCanSourceModule::rename_source(CCanSource& source, CString const& name) {
    if (source.name() == name)
        return &source;
    auto& registry = SlowSampling::CSourceInfo::SourceInfo();
    std::lock_guard<std::mutex> guard(m_sourcesLock);
    auto const it = m_sources.find(source.id());
    if (it == m_sources.end() || it->second != &source)
        return nullptr;
    // Released under the old name, signed in under the new one: the registry's names and the
    // map follow; another source of the new name is replaced as at its creation.
    registry.release(source);
    m_sources.erase(it);
    source.name(name);
    if (registry.signin(source) == nullptr) {
        PrWin::Output(L"CCanSourceModule::create(): Couldn't register\n", PrWin::CatInternal, PrWin::StyleWarning);
        delete &source;
        return nullptr;
    }
    auto& slot = m_sources[source.id()];
    CCanSource* const replaced = slot;
    slot = &source;
    delete replaced;
    source.renamed();
    return &source;
}

void CCanSourceModule::OpenClockChannelWith(bool fd, int bitrate, int arbitration_rate, int data_rate) {
    m_clock->Open(fd, static_cast<bitrate_t>(bitrate), static_cast<fd_arbitrationrate_t>(arbitration_rate),
                  static_cast<fd_datarate_t>(data_rate));
    m_clock->GoOnBus();
}

bool CCanSourceModule::open_clock_channel() {
    bool fd = false;
    int bitrate = 0;
    int arbitration = 0;
    int data = 0;
    {
        std::lock_guard<std::mutex> guard(m_sourcesLock);
        auto const it = std::find_if(m_sources.begin(), m_sources.end(),
                                     [&](auto const& entry) { return entry.second->channel() == m_clock->Channel(); });
        if (it == m_sources.end())
            return false;
        fd = it->second->fd();
        bitrate = it->second->bitrate();
        arbitration = it->second->arbitration_rate();
        data = it->second->data_rate();
    }
    return m_clock->Open(fd, static_cast<bitrate_t>(bitrate), static_cast<fd_arbitrationrate_t>(arbitration),
                         static_cast<fd_datarate_t>(data));
}

void CCanSourceModule::update_sync() {
    bool any = false;
    {
        std::lock_guard<std::mutex> guard(m_sourcesLock);
        for (auto const& entry : m_sources)
            any = any || entry.second->active();
    }
    m_syncEnabled.store(m_sync->enable_sync(any));
}

void CCanSourceModule::apply_delay() {
    {
        std::lock_guard<std::mutex> guard(m_clockLock);
        // Signed: a negative delay moves the CAN clock the other way.
        m_canClock.SetDelay(m_delay);
    }
    update_sync();
}

uint32_t CCanSourceModule::read_can_clock() const {
    // The capsule counts 25 bits: the channel clock is read modulo 2^25 and unwrapped there.
    return static_cast<uint32_t>(m_clock->TimeStamp()) & korvid::kCanClockMask;
}

std::map<int, CCanSource*> CCanSourceModule::sources() const {
    std::lock_guard<std::mutex> guard(m_sourcesLock);
    return m_sources;
}

CCanSource* CCanSourceModule::source(int id) const {
    std::lock_guard<std::mutex> guard(m_sourcesLock);
    auto const it = m_sources.find(id);
    return it != m_sources.end() ? it->second : nullptr;
}

std::vector<PendingFrame> CCanSourceModule::pending() const {
    std::lock_guard<std::mutex> guard(m_sourcesLock);
    return m_pending;
}

int64_t CCanSourceModule::frame_base() const {
    // The capsule's time at the unwrapped raw value 0, on the host-clock base of the pending
    // times: stamps count from the clock channel's bus-on.
    return m_canClock.GetTime() - m_canClock.Extended() - static_cast<int64_t>(m_clock->OnBusTime());
}

void CCanSourceModule::set_pos(int pos) {
    CSlowAsyncSourcePlugin::set_pos(pos);
    std::lock_guard<std::mutex> guard(m_sourcesLock);
    for (auto const& entry : m_sources)
        entry.second->set_pos(pos);
}

void CCanSourceModule::set_debug() {
    std::lock_guard<std::mutex> guard(m_sourcesLock);
    for (auto const& entry : m_sources)
        entry.second->set_debug(static_cast<unsigned>(debug_level()));
}

bool CCanSourceModule::WavPlaybackRunning() {
    CResourceSea* messages = CSeaBase::MessagesSea();
    return messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false);
}

void CCanSourceModule::signal_change(float sample_period, unsigned samples_per_block, unsigned width) {
    CSlowAsyncSourcePlugin::signal_change(sample_period, samples_per_block, width);
    std::lock_guard<std::mutex> sourcesGuard(m_sourcesLock);
    unsigned active = 0;
    unsigned rate = 0;
    for (auto const& entry : m_sources)
        if (entry.second->active()) {
            ++active;
            rate += entry.second->byte_rate();
        }
    m_channels = active;
    bool const usable = std::isfinite(sample_period) && sample_period > 0.0f;
    if (width != 0) {
        m_laneWidth = std::min(width, CSlowSourceContainer::kMaxColumns);
    } else if (usable) {
        // As the container computes its share.
        double const cells = std::ceil(static_cast<double>(static_cast<float>(rate) * sample_period / 4.0f));
        m_laneWidth = std::isfinite(cells) && cells > 0.0
                          ? static_cast<unsigned>(std::min(cells, double{CSlowSourceContainer::kMaxColumns}))
                          : 0u;
    } else {
        m_laneWidth = 0;
    }
    m_samplesPerTick = usable ? kResolution / sample_period : 0.0f;
    if (!std::isfinite(m_samplesPerTick))
        m_samplesPerTick = 0.0f;
    m_ticksPerBlock = m_samplesPerTick > 0.0f ? static_cast<float>(samples_per_block) / m_samplesPerTick : 0.0f;
    if (!std::isfinite(m_ticksPerBlock))
        m_ticksPerBlock = 0.0f;
    m_tickCarry = 0.0f;
    m_lastBlockEnd = korvid::BlockGeometry::kNoBlockBefore;
    for (auto const& entry : m_sources)
        entry.second->set_width(static_cast<int>(m_laneWidth));
    // The container's flag: the messages sea belongs to the main thread.
    bool const playback = container() != nullptr && container()->playback();
    if (m_syncEnabled.load() && !playback) {
        std::lock_guard<std::mutex> clockGuard(m_clockLock);
        korvid::BoxCapsule& usb = m_sync->usb_time_capsule();
        usb.Poll();
        if (usb.GetTime() == m_startTime)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"CCanSourceModule::signal_change(): USB-Time not running\n");
    }
    m_pending.clear();
}

bool CCanSourceModule::start() {
    if (WavPlaybackRunning())
        return true;
    m_frameCount.store(0);
    if (!m_syncEnabled.load())
        m_syncEnabled.store(m_sync->enable_sync(true));
    m_clock->GoOffBus();
    m_clock->Close();
    open_clock_channel();
    {
        std::lock_guard<std::mutex> guard(m_clockLock);
        korvid::BoxCapsule& usb = m_sync->usb_time_capsule();
        usb.Poll();
        m_startTime = m_syncEnabled.load() ? usb.GetTime() : 0;
        m_clock->GoOnBus();
        // The channel clock starts from 0 at the bus-on: the capsule starts there too, keeping
        // its delay, with the start time as its base.
        int64_t const delay = m_canClock.Delay();
        m_canClock.Init(0);
        m_canClock.SetDelay(delay);
        m_canClock.SetOffset(m_startTime);
        if (!m_syncEnabled.load())
            m_sync->frame_time_capsule().Init(0);
    }
    bool ok = true;
    for (auto const& entry : sources())
        if (entry.second->active())
            ok = entry.second->start() && ok;
    if (m_callback == 0)
        m_callback = CCentralMessageService::RegisterRegularCallback([this] { m_syncWanted.store(true); }, 1000, true);
    return ok;
}

bool CCanSourceModule::stop() {
    if (WavPlaybackRunning())
        return true;
    if (m_callback != 0) {
        CCentralMessageService::UnRegisterRegularCallback(m_callback);
        m_callback = 0;
    }
    bool ok = true;
    for (auto const& entry : sources())
        ok = entry.second->stop() && ok;
    if (debug_level() != 0)
        PrWin::Output(PrWin::CatDebugging, L"CCanSourceModule::stop(): %u messages sent\n", m_frameCount.load());
    return ok;
}

bool CCanSourceModule::mux() {
    std::lock_guard<std::mutex> sourcesGuard(m_sourcesLock);
    if (m_sources.empty())
        return true;
    CSlowAsyncSourcePlugin::fill();
    CSlowSourceContainer* const c = container();
    if (c == nullptr)
        return true;
    async_mux_iterator it(*c, pos(), m_laneWidth);
    int const at = pos();
    if (at >= 0 && static_cast<unsigned>(at) + m_laneWidth <= c->raw_channels()) {
        float* const data = c->data();
        unsigned const total = c->total_channels();
        for (unsigned s = 0; s < c->length(); ++s)
            std::fill_n(data + static_cast<size_t>(s) * total + static_cast<unsigned>(at), m_laneWidth, 0.0f);
    }

    std::lock_guard<std::mutex> clockGuard(m_clockLock);
    if (m_syncWanted.exchange(false))
        m_machine.sync_request();
    m_machine.poll();
    bool ok = true;
    size_t total = m_pending.size();
    for (auto const& entry : m_sources) {
        ok = entry.second->collect() && ok;
        total += entry.second->prepared().size();
    }
    m_pending.reserve(total);
    auto const byTime = [](PendingFrame const& a, PendingFrame const& b) { return a.time < b.time; };
    for (auto const& entry : m_sources) {
        std::vector<PendingFrame>& prepared = entry.second->prepared();
        if (prepared.empty())
            continue;
        size_t const middle = m_pending.size();
        m_pending.insert(m_pending.end(), prepared.begin(), prepared.end());
        auto const mid = m_pending.begin() + static_cast<std::ptrdiff_t>(middle);
        if (!std::is_sorted(mid, m_pending.end(), byTime))
            std::stable_sort(mid, m_pending.end(), byTime);
        std::inplace_merge(m_pending.begin(), mid, m_pending.end(), byTime);
    }
    m_machine.capsule_set();
    fill(it);
    if (!m_syncEnabled.load()) {
        // The frame capsule's raw value counts 8 ticks: the advance goes into its adjustment.
        float const whole = std::floor(m_ticksPerBlock);
        m_tickCarry += m_ticksPerBlock - whole;
        int64_t advance = static_cast<int64_t>(whole);
        if (m_tickCarry > 1.0f) {
            ++advance;
            m_tickCarry -= 1.0f;
        }
        m_sync->frame_time_capsule().Adjust(advance);
    }
    return ok;
}

bool CCanSourceModule::fill(async_mux_iterator& it) {
    CSlowSourceContainer* const c = container();
    korvid::BlockGeometry geometry;
    geometry.capacity = static_cast<int64_t>(c != nullptr ? c->length() : 0) * 4 * m_laneWidth;
    geometry.bytesPerTick = static_cast<double>(static_cast<float>(it.width()) * m_samplesPerTick);
    geometry.blockTime = m_sync->frame_time_capsule().GetTime();
    geometry.frameBase = frame_base();
    geometry.endBefore = m_lastBlockEnd;
    int64_t const grace = static_cast<int64_t>(std::ceil(m_ticksPerBlock)) + 1;
    AlignCounts const counts = Align(m_pending, it, geometry, grace, static_cast<unsigned>(debug_level()));
    m_lastBlockEnd = korvid::BlockEnd(geometry);
    m_frameCount.fetch_add(counts.written);
    return true;
}

AlignCounts CCanSourceModule::Align(std::vector<PendingFrame>& pending, async_mux_iterator& it,
                                    korvid::BlockGeometry const& g, int64_t grace, unsigned debug) {
    AlignCounts counts;
    if (pending.empty())
        return counts;
    ASSERT(it.is_aligned());
    int64_t const Tb = g.blockTime;
    int64_t const B = g.frameBase;
    auto const byTime = [](PendingFrame const& e, int64_t t) { return e.time < t; };

    // Old frames: before the block start, but within the grace a carried rest and the frames the
    // block before left over from its end on (this block began later than that end); those are
    // carried now, written first.
    auto const oldEnd = std::lower_bound(pending.begin(), pending.end(), Tb - B, byTime);
    auto const kept = std::stable_partition(pending.begin(), oldEnd, [&](PendingFrame const& e) {
        int64_t const box = e.time + B;
        return box >= Tb - grace && (e.carried || box >= g.endBefore);
    });
    for (auto k = pending.begin(); k != kept; ++k)
        k->carried = true;
    counts.old = static_cast<unsigned>(oldEnd - kept);
    pending.erase(kept, oldEnd);
    if (counts.old > 0 && debug >= 2) {
        long long const first = pending.empty() ? 0 : static_cast<long long>(pending.front().time + B);
        PrWin::Output(PrWin::CatDebugging,
                      L"CCanSourceModule::fill(): %d alte CAN-Messages verworfen. Erste Message-Time %I64d, "
                      L"Block-Time %I64d, Diff: %I64d\n",
                      static_cast<int>(counts.old), first, static_cast<long long>(Tb),
                      first - static_cast<long long>(Tb));
    }

    int64_t const C = g.capacity;
    int64_t pos = 0;
    size_t i = 0;
    while (pos < C && i < pending.size()) {
        size_t j = i;
        int64_t const t = pending[i].time;
        int64_t S = 0;
        while (j < pending.size() && pending[j].time == t)
            S += korvid::RecordSize(pending[j++].message);
        int64_t const box = t + B;
        int64_t const d = std::max<int64_t>(box - Tb, 0);
        int64_t const D = korvid::RoundDown4(korvid::TickBytes(d, g.bytesPerTick));
        if (D >= C) {
            if (debug >= 2)
                PrWin::Output(PrWin::CatDebugging,
                              L"CCanSourceModule::fill(): %u Zukunfts-Objekte aufgeschoben. Message-Time %I64d, "
                              L"Block-Time %I64d, Diff: %I64d\n",
                              static_cast<unsigned>(pending.size() - i), static_cast<long long>(box),
                              static_cast<long long>(Tb), static_cast<long long>(d));
            break;
        }
        // Records carried in before may cover the start of the group's slot: the slot moves on
        // by as much, so that they push the block's first frames back instead of crowding them
        // out of their slots.
        int64_t const pushed = pending[i].carried ? 0 : std::max<int64_t>(pos - D, 0);
        int64_t const limit =
            pending[i].carried ? C : std::min(C, korvid::RoundDown4(korvid::TickBytes(d + 1, g.bytesPerTick)) + pushed);
        int64_t const H = pending[i].carried ? 0 : limit - S - pos;
        auto const write = [&](size_t k) {
            if (debug >= 3)
                PrWin::Output(PrWin::CatDebugging,
                              L"CCanSourceModule::fill(): Bus %d, Objekt bei Position %u eingefuellt. Message-Time "
                              L"%I64d, Block-Time %I64d, Diff: %I64d\n",
                              pending[k].message.channel, static_cast<unsigned>(pos), static_cast<long long>(box),
                              static_cast<long long>(Tb), static_cast<long long>(d));
            korvid::WriteRecord(it, pending[k].message);
            pos += korvid::RecordSize(pending[k].message);
            ++counts.written;
        };
        if (pending[i].carried) {
            // A postponed rest: back to back from where the block's writing stands.
            size_t k = i;
            while (k < j && pos + korvid::RecordSize(pending[k].message) <= limit)
                write(k++);
            if (k < j) {
                counts.postponed += static_cast<unsigned>(j - k);
                i = k;
                break;
            }
            i = j;
            continue;
        }
        if (H >= 0) {
            it += static_cast<int>(H);
            pos += H;
            for (size_t k = i; k < j; ++k)
                write(k);
            i = j;
            continue;
        }
        // The group does not fit into what is left of its slot: from its own position (or where
        // the last group ended) the records are taken while they end at or before the slot's end.
        if (D > pos) {
            it += static_cast<int>(D - pos);
            pos = D;
        }
        size_t k = i;
        while (k < j && pos + korvid::RecordSize(pending[k].message) <= limit)
            write(k++);
        unsigned const rest = static_cast<unsigned>(j - k);
        if (rest == 0) {
            i = j;
            continue;
        }
        bool const postpone = limit == C;
        if (debug >= 2)
            PrWin::Output(PrWin::CatDebugging,
                          postpone ? L"CCanSourceModule::fill(): %u Objekte bei Position %u aufgeschoben. Message-Time "
                                     L"%I64d, Block-Time %I64d, Diff: %I64d\n"
                                   : L"CCanSourceModule::fill(): Kanal voll: %u Objekte bei Position %u verworfen. "
                                     L"Message-Time %I64d, Block-Time %I64d, Diff: %I64d\n",
                          rest, static_cast<unsigned>(pos), static_cast<long long>(box), static_cast<long long>(Tb),
                          static_cast<long long>(d));
        if (postpone) {
            for (size_t r = k; r < j; ++r)
                pending[r].carried = true;
            counts.postponed += rest;
            i = k;
            break;
        }
        counts.full += rest;
        i = j;
    }
    ASSERT(pos <= C);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i));
    if (debug >= 2)
        PrWin::Output(PrWin::CatDebugging, L"CCanSourceModule::fill(): %u eingefuellt, %u alte Objekte verworfen\n",
                      counts.written, counts.old);

    auto const future =
        std::lower_bound(pending.begin(), pending.end(), Tb + CCanSourceModule::kFutureTicks - B, byTime);
    counts.future = static_cast<unsigned>(pending.end() - future);
    pending.erase(future, pending.end());
    if (counts.future > 0 && debug >= 2)
        PrWin::Output(PrWin::CatDebugging, L"CCanSourceModule::fill(): %u Zukunftsobjekte verworfen\n", counts.future);
    return counts;
}

long CCanSourceModule::OnStartAudioSources(unsigned long, void const*, wchar_t const*, void const*) {
    m_audioRunning.store(true);
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->SetModuleButtonsEnabled(*this, false);
    return 0;
}

long CCanSourceModule::OnStopAudioSources(unsigned long, void const*, wchar_t const*, void const*) {
    m_audioRunning.store(false);
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->SetModuleButtonsEnabled(*this, true);
    return 0;
}
