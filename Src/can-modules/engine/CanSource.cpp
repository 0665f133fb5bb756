#include "can-modules/engine/CanSource.h"

#include "can-modules/KorvidWindows.h"
#include "can-modules/engine/CanRates.h"

#include "Runcible/CentralMessageService.h"
#include "Runcible/ThreadController.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

#include <algorithm>

using ZorCanDriverKvaser::bitrate_t;
using ZorCanDriverKvaser::CanIo;
using ZorCanDriverKvaser::fd_arbitrationrate_t;
using ZorCanDriverKvaser::fd_datarate_t;

// ---- CCanSource ----

CCanSource::CCanSource(CSlowAsyncSourcePlugin* module, int type, CString const& name, int channel, bool fd, int bitrate,
                       int arbitration_rate, int data_rate)
    : CAsyncSource(module, name), m_type(type), m_channel(channel), m_fd(fd), m_bitrate(bitrate),
      m_arbitrationRate(arbitration_rate), m_dataRate(data_rate), m_io(name, channel), m_control(name, m_io) {
    // A source without a channel has nothing to open.
    if (channel < 0)
        return;
    m_control.Start(fd, static_cast<bitrate_t>(bitrate), static_cast<fd_arbitrationrate_t>(arbitration_rate),
                    static_cast<fd_datarate_t>(data_rate));
    if (m_control.Thread() != nullptr) {
        CThreadControllerRegistry::Object().Register(m_control.Thread(), name);
        m_registered = true;
    }
}

CCanSource::~CCanSource() { Shutdown(); }

void CCanSource::Shutdown() {
    if (m_shutdown)
        return;
    m_shutdown = true;
    CCanSource::stop();
    if (m_registered && m_control.Thread() != nullptr)
        CThreadControllerRegistry::Object().Release(m_control.Thread());
    m_control.Stop();
}

unsigned CCanSource::byte_rate() const {
    return m_fd ? korvid::BytesPerSecond(korvid::kDataRates, m_dataRate)
                : korvid::BytesPerSecond(korvid::kClassicRates, m_bitrate);
}

bool CCanSource::start() {
    if (m_channel.load() < 0)
        return false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_received.clear();
    }
    m_receivedCount.store(0);
    bool const wasOn = m_io.State() == CanIo::eOnBus;
    bool const done = m_control.GoOnBus();
    if (m_io.State() != CanIo::eOnBus) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CAN source '%s': channel %d did not go on bus; the source receives nothing.\n",
                      name().GetString(), m_channel.load());
        return false;
    }
    if (!done && !wasOn)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CAN source '%s': the clock of channel %d could not be set to 125 us ticks; its frame times "
                      L"are not those of the box.\n",
                      name().GetString(), m_channel.load());
    if (!wasOn && debug() != 0)
        PrWin::Output(PrWin::CatDebugging, L"CCanSource::start(): on bus %d\n", m_channel.load());
    return true;
}

bool CCanSource::stop() {
    bool const wasOn = m_io.State() == CanIo::eOnBus;
    if (m_control.GoOffBus() && wasOn && debug() != 0)
        PrWin::Output(PrWin::CatDebugging, L"CCanSource::stop(): off bus %d, received %u messages\n", m_channel.load(),
                      m_receivedCount.load());
    return true;
}

bool CCanSource::store(CanMessage const& frame) {
    ASSERT(frame.channel == m_io.Channel());
    if (!active())
        return true;
    std::lock_guard<std::mutex> guard(m_lock);
    m_received.push_back(frame);
    // Counted once it is there to collect: a block that saw the count finds the frame.
    m_receivedCount.fetch_add(1);
    return true;
}

void CCanSource::discard_received() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_received.clear();
}

bool CCanSource::collect() {
    if (debug() > 3)
        TRACE(L"Bus %d, new block\n", m_channel.load());
    m_prepared.clear();
    int64_t const onBus = static_cast<int64_t>(m_io.OnBusTime());
    std::lock_guard<std::mutex> guard(m_lock);
    m_prepared.reserve(m_received.size());
    for (CanMessage const& frame : m_received)
        m_prepared.push_back({static_cast<int64_t>(frame.time) + onBus, frame});
    m_received.clear();
    return true;
}

// ---- CCanStandardSource ----

CCanStandardSource::CCanStandardSource(CSlowAsyncSourcePlugin* module, int type, CString const& name, int channel,
                                       bool fd, int bitrate, int arbitration_rate, int data_rate)
    : CCanSource(module, type, name, channel, fd, bitrate, arbitration_rate, data_rate),
      m_lastRefresh(static_cast<uint32_t>(GetTickCount())), m_alive(std::make_shared<CCanStandardSource*>(this)) {
    m_store.m_key = filter_key();
    ReadFilters();
    m_monitor = m_control.AddCanReadMonitor([this](CanMessage const& frame) { return on_message(frame); });
}

CCanStandardSource::~CCanStandardSource() {
    if (m_monitor != 0)
        m_control.RemoveCanReadMonitor(m_monitor);
    // The worker ends before the table it writes goes.
    Shutdown();
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->ForgetSource(*this);
}

CString CCanStandardSource::filter_key() const {
    CString key;
    key.Format(L"%s-%d", name().GetString(), channel());
    return key;
}

void CCanStandardSource::ReadFilters() {
    std::list<korvid::FilterLine> lines;
    // Reading also arms the store for writing.
    m_store.Read(lines);
    std::vector<std::wstring> texts;
    texts.reserve(lines.size());
    for (korvid::FilterLine const& line : lines)
        texts.push_back(line.text);
    korvid::FilterList const filters = korvid::ReadFilterLines(texts, m_store.m_key);
    std::lock_guard<std::mutex> guard(m_idLock);
    m_filters = filters;
    m_lookup.assign(filters.begin(), filters.end());
}

void CCanStandardSource::renamed() {
    m_store.m_key = filter_key();
    apply_filters();
}

bool CCanStandardSource::on_message(CanMessage const& frame) {
    bool pass = true;
    {
        std::lock_guard<std::mutex> guard(m_idLock);
        auto entry = m_ids.find(frame.id);
        if (entry == m_ids.end())
            entry = m_ids.emplace(frame.id, IdEntry{0, korvid::FilterLookup(m_lookup, frame.id)}).first;
        ++entry->second.count;
        pass = entry->second.pass;
    }
    if (pass)
        store(frame);
    return true;
}

bool CCanStandardSource::filter_lookup(int id) const {
    std::lock_guard<std::mutex> guard(m_idLock);
    return korvid::FilterLookup(m_lookup, id);
}

void CCanStandardSource::apply_filters() {
    std::list<korvid::FilterLine> lines;
    {
        std::lock_guard<std::mutex> guard(m_idLock);
        for (auto& entry : m_ids)
            entry.second.pass = korvid::FilterLookup(m_lookup, entry.first);
        for (korvid::FilterRange const& range : m_filters)
            lines.push_back({korvid::FilterLineText(range)});
    }
    m_store.Write(lines);
}

korvid::FilterList CCanStandardSource::filters() const {
    std::lock_guard<std::mutex> guard(m_idLock);
    return m_filters;
}

void CCanStandardSource::set_filters(korvid::FilterList const& filters) {
    std::lock_guard<std::mutex> guard(m_idLock);
    m_filters = filters;
    m_lookup.assign(filters.begin(), filters.end());
}

CCanStandardSource::IdTable CCanStandardSource::identifiers() const {
    std::lock_guard<std::mutex> guard(m_idLock);
    return m_ids;
}

void CCanStandardSource::open_settings() {
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->OpenSourceSettings(*this);
    else
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"The settings of '%s' need the window library of Korvid.\n", name().GetString());
}

bool CCanStandardSource::collect() {
    CCanSource::collect();
    uint64_t sum = 0;
    {
        std::lock_guard<std::mutex> guard(m_idLock);
        if (m_resetRequested.exchange(false))
            for (auto& entry : m_ids)
                entry.second.count = 0;
        for (auto const& entry : m_ids)
            sum += entry.second.count;
    }
    uint32_t const now = static_cast<uint32_t>(GetTickCount());
    if (sum > 100 && now - m_lastRefresh > 1000) {
        std::weak_ptr<CCanStandardSource*> const alive = m_alive;
        CCentralMessageService::ScheduleMessage([alive] {
            if (auto const source = alive.lock())
                if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
                    windows->RefreshSourceSettings(**source);
        });
        m_lastRefresh = now;
    }
    return true;
}
