#pragma once
// The CAN sources of the CAN source module. A CCanSource owns one CAN channel and the worker
// thread that reads it; the worker appends the frames it receives under the source's lock, and
// once per block the module's block thread moves them to the prepared frames, each stamped with
// its time stamp plus the channel's on-bus time (64 bits: a time on the host-clock base in
// 125 µs ticks). A CCanStandardSource filters by identifier ranges kept in the application sea
// and counts the frames of every identifier it sees.

#include "can-modules/engine/CanFilters.h"

#include "can-libraries/Corvane/CanControl.h"
#include "can-libraries/Corvane/CanIo.h"
#include "can-libraries/Corvane/CanMessage.h"

#include "speed-and-resampling/slow-sampling/SlowSampling.h"

#include "Bellcove/SeaDataSource.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "can-modules/KorvidEngineExport.h"

namespace korvid {

// A frame on its way into the blocks: its time on the host-clock base and the frame.
struct PendingFrame {
    int64_t time = 0;
    ZorCanDriverKvaser::CanMessage message;
    // The rest of a group that did not fit into the end of the last block: written first in
    // the next block, though its time lies before that block's start.
    bool carried = false;
};

}  // namespace korvid

class KORVIDENGINE_EXPORT CCanSource : public SlowSampling::CAsyncSource {
public:
    using CanMessage = ZorCanDriverKvaser::CanMessage;

    CCanSource(CSlowAsyncSourcePlugin* module, int type, CString const& name, int channel, bool fd, int bitrate,
               int arbitration_rate, int data_rate);
    ~CCanSource() override;
    CCanSource(CCanSource const&) = delete;
    CCanSource& operator=(CCanSource const&) = delete;

    bool start() override;
    bool stop() override;
    // Moves the received frames to the prepared frames (the block thread).
    bool collect() override;
    virtual bool has_settings() const { return false; }
    virtual void open_settings() {}
    // The name changed in place (the module keeps the registry in step).
    virtual void renamed() {}

    // A received frame (the worker thread); kept while the source is active. Always true.
    bool store(CanMessage const& frame);

    int type() const { return m_type; }
    int channel() const { return m_channel.load(); }
    void set_channel(int channel) { m_channel.store(channel); }
    bool fd() const { return m_fd; }
    int bitrate() const { return m_bitrate; }
    int arbitration_rate() const { return m_arbitrationRate; }
    int data_rate() const { return m_dataRate; }
    // The bytes per second the source takes on its bus: of the data rate for FD, else of the
    // bit rate; 0 for a rate not in the tables.
    unsigned byte_rate() const;
    std::vector<korvid::PendingFrame>& prepared() { return m_prepared; }
    unsigned received_count() const { return m_receivedCount.load(); }
    ZorCanDriverKvaser::CanIo const& io() const { return m_io; }
    ZorCanDriverKvaser::CanControl& control() { return m_control; }

protected:
    // Off bus, the worker released and ended; once (both destructors call it).
    void Shutdown();
    // The received frames dropped (under the source's lock).
    void discard_received();

    int const m_type;
    std::atomic<int> m_channel;
    bool const m_fd;
    int const m_bitrate;
    int const m_arbitrationRate;
    int const m_dataRate;
    ZorCanDriverKvaser::CanIo m_io;
    ZorCanDriverKvaser::CanControl m_control;

private:
    std::vector<CanMessage> m_received;
    std::mutex m_lock;
    std::vector<korvid::PendingFrame> m_prepared;
    std::atomic<unsigned> m_receivedCount{0};
    bool m_registered = false;
    bool m_shutdown = false;
};

class KORVIDENGINE_EXPORT CCanStandardSource : public CCanSource {
public:
    struct IdEntry {
        unsigned count = 0;
        bool pass = true;
    };
    using IdTable = std::map<int, IdEntry>;

    CCanStandardSource(CSlowAsyncSourcePlugin* module, int type, CString const& name, int channel, bool fd, int bitrate,
                       int arbitration_rate, int data_rate);
    ~CCanStandardSource() override;

    bool collect() override;
    bool has_settings() const override { return true; }
    void open_settings() override;
    void renamed() override;

    // The read monitor (the worker thread). Always true.
    bool on_message(CanMessage const& frame);
    bool filter_lookup(int id) const;
    // The pass flags of the table anew from the filter list, and the list into the sea.
    void apply_filters();

    // The filter list (main thread).
    korvid::FilterList filters() const;
    void set_filters(korvid::FilterList const& filters);
    // The sea list that keeps the filters: name, hyphen, channel.
    CString filter_key() const;
    // A copy of the identifier table (any thread).
    IdTable identifiers() const;
    void request_reset() { m_resetRequested.store(true); }
    bool reset_requested() const { return m_resetRequested.load(); }

private:
    void ReadFilters();

    DataSource::CApplicationSeaContainerDataSource<std::list<korvid::FilterLine>> m_store;
    // The list and its copy for the lookups of the worker thread, both under m_idLock.
    korvid::FilterList m_filters;
    std::vector<korvid::FilterRange> m_lookup;
    IdTable m_ids;
    mutable std::mutex m_idLock;
    std::atomic<bool> m_resetRequested{false};
    uint32_t m_lastRefresh;
    // Held by refreshes scheduled on the main thread: gone with the source, so a late refresh
    // finds nothing to show.
    std::shared_ptr<CCanStandardSource*> m_alive;
    ZorCanDriverKvaser::CallbackToken m_monitor = 0;
};
