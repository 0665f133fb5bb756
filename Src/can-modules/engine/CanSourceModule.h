#pragma once
// CCanSourceModule, the slow-sampling source plug-in that brings CAN traffic into the sample
// stream: it owns CAN sources, one per configured channel, ties the clock of its own channel 0
// to the box clock through a time machine, and at every block collects the frames of its active
// sources, merges them in time order and writes each into its lanes at the byte of its box time.
// Its sources and the CAN bus delay are kept in the application sea.
//
// Threads: create, read_params, write_params, the dialog and the command handlers on the main
// thread; signal_change and mux on the container's worker thread; each source's CAN worker
// stores its frames under that source's lock. The source map is changed on the main thread
// under its lock, which mux holds while it reads the sources.

#include "can-modules/engine/CanSource.h"

#include "can-libraries/Corvane/CanIo.h"

#include "speed-and-resampling/slow-sampling/SlowSampling.h"

#include "Sibrant/TimeMachine.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "can-modules/KorvidEngineExport.h"

class CSlowSourceContainer;

namespace korvid {

using BoxCapsule = ZorTimeMachine::CTimeCapsule<unsigned long, 32, 3>;
using CanCapsule = ZorTimeMachine::CTimeCapsule<unsigned long, 25, 0>;

// The module's hold on the synchronisation of the box clock: the box system's sync interface,
// or a stand-in of a test.
class KORVIDENGINE_EXPORT SyncLink {
public:
    virtual ~SyncLink() = default;
    // Asks for synchronisation or not; whether the box system is there to give it.
    virtual bool enable_sync(bool on) = 0;
    virtual BoxCapsule& usb_time_capsule() = 0;
    virtual BoxCapsule& frame_time_capsule() = 0;
};

// The box system's sync interface.
KORVIDENGINE_EXPORT std::unique_ptr<SyncLink> MakeBoxSyncLink();

// The geometry of one block for the alignment: capacity in bytes, bytes per tick, the block's box
// time and the base that turns a frame's host-clock time into box time; and the end of the block
// before (see BlockEnd), none when this block is the first of its stream.
struct BlockGeometry {
    static constexpr int64_t kNoBlockBefore = INT64_MAX;
    int64_t capacity = 0;
    double bytesPerTick = 0.0;
    int64_t blockTime = 0;
    int64_t frameBase = 0;
    int64_t endBefore = kNoBlockBefore;
};

// The first box time a block has no room for: frames from there on are left to later blocks.
// Block times come at the USB frame's millisecond, so the next block may begin a few ticks
// after it; none for a block without room.
KORVIDENGINE_EXPORT int64_t BlockEnd(BlockGeometry const& geometry);

// Counts of one alignment.
struct AlignCounts {
    unsigned written = 0;
    unsigned old = 0;
    unsigned full = 0;
    unsigned postponed = 0;
    unsigned future = 0;
};

// Size of the stream record of a frame: 8 bytes and the data, padded to 4. The record holds 0x55,
// the channel, the data length, 0xAA, the identifier (32 bits, little-endian, bit 31 set for an
// extended frame), then the data.
KORVIDENGINE_EXPORT unsigned RecordSize(ZorCanDriverKvaser::CanMessage const& frame);

}  // namespace korvid

class KORVIDENGINE_EXPORT CCanSourceModule : public CSlowAsyncSourcePlugin {
    DECLARE_DYNCREATE(CCanSourceModule)
public:
    // One tick of the CAN clocks, in seconds.
    static constexpr float kResolution = 1.25e-4f;
    // Frames this far ahead of a block are dropped (2 s).
    static constexpr int64_t kFutureTicks = 16000;

    CCanSourceModule();
    ~CCanSourceModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    long OnSpecialShutdown() override;

    void create(CSlowSourceContainer* container) override;
    void read_params() override;
    void write_params() const override;
    unsigned byte_rate() override;
    void signal_change(float sample_period, unsigned samples_per_block, unsigned width) override;
    bool start() override;
    bool stop() override;
    bool mux() override;
    void set_pos(int pos) override;
    std::pair<int, int> coding() override { return {8, 8}; }

    // Writes the pending frames into the block (the block thread).
    bool fill(async_mux_iterator& it);

    CCanSource* create(int type, CString const& name, int channel, bool fd, int bitrate, int arbitration_rate,
                       int data_rate, bool active);
    void remove_source(SlowSampling::CAsyncSource* source);
    // A source renamed in place: the registry and the map follow (main thread). The source, or
    // null when it could not be signed in again (it is destroyed then).
    CCanSource* rename_source(CCanSource& source, CString const& name);
    bool open_clock_channel();
    void update_sync();
    void apply_delay();
    uint32_t read_can_clock() const;

    // The sources by identifier (main thread).
    std::map<int, CCanSource*> sources() const;
    CCanSource* source(int id) const;
    // The CAN bus delay of the dialog, in ticks.
    int delay() const { return m_delay; }
    void set_delay(int delay) { m_delay = delay; }
    bool audio_sources_running() const { return m_audioRunning.load(); }
    bool sync_is_enabled() const { return m_syncEnabled.load(); }
    unsigned lane_width() const { return m_laneWidth; }
    float samples_per_tick() const { return m_samplesPerTick; }
    float ticks_per_block() const { return m_ticksPerBlock; }
    unsigned frame_count() const { return m_frameCount.load(); }
    int64_t start_time() const { return m_startTime; }
    ZorCanDriverKvaser::CanIo const& clock_channel() const { return *m_clock; }
    std::vector<korvid::PendingFrame> pending() const;
    ZorTimeMachine::CTimeMachine& time_machine() { return m_machine; }
    korvid::CanCapsule& can_capsule() { return m_canClock; }
    // The box time of the frame base: what a pending time plus it gives on the box clock.
    int64_t frame_base() const;
    // A stand-in for the box system's sync interface, before create (tests).
    void set_sync_link(std::unique_ptr<korvid::SyncLink> link);
    korvid::SyncLink& sync_link() { return *m_sync; }

    // The block alignment on its own: writes the pending frames into the lanes at `it` and keeps
    // in `pending` the postponed rest (marked carried) and the frames of later blocks. Frames
    // before the block start are old, but those the block before left over (from its end on) are
    // carried, written first; a carried frame older than the block start by more than `grace`
    // ticks is dropped as old.
    static korvid::AlignCounts Align(std::vector<korvid::PendingFrame>& pending, async_mux_iterator& it,
                                     korvid::BlockGeometry const& geometry, int64_t grace, unsigned debug);

protected:
    void set_debug() override;

private:
    long OnStartAudioSources(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    long OnStopAudioSources(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    static bool WavPlaybackRunning();
    void ReadSourceLines();
    void OpenClockChannelWith(bool fd, int bitrate, int arbitration_rate, int data_rate);

    std::map<int, CCanSource*> m_sources;
    mutable std::mutex m_sourcesLock;
    std::unique_ptr<korvid::SyncLink> m_sync;
    korvid::CanCapsule m_canClock;
    ZorTimeMachine::CTimeMachine m_machine{kResolution};
    // Guards the time machine and its capsules between the main thread and the block thread.
    mutable std::mutex m_clockLock;
    std::atomic<bool> m_syncEnabled{true};
    // A synchronisation asked for by the main thread, handed to the machine on the block thread.
    std::atomic<bool> m_syncWanted{false};
    unsigned m_callback = 0;
    unsigned m_laneWidth = 0;
    float m_samplesPerTick = 0.0f;
    float m_ticksPerBlock = 0.0f;
    float m_tickCarry = 0.0f;
    std::vector<korvid::PendingFrame> m_pending;
    // The end of the last block (block thread), none at a new stream shape.
    int64_t m_lastBlockEnd = korvid::BlockGeometry::kNoBlockBefore;
    std::unique_ptr<ZorCanDriverKvaser::CanIo> m_clock;
    int m_delay = 0;
    // The last refused CAN bus delay text (main thread).
    CString m_refusedDelay;
    std::atomic<bool> m_audioRunning{false};
    std::atomic<unsigned> m_frameCount{0};
    int64_t m_startTime = 0;
    bool m_machineReady = false;
};
