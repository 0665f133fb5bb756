// The sync clients' interface and the two time capsules with their fixed readers.

#include "acquisition-box/VyrSyncInterface.h"
#include "acquisition-box/VyrSystem.h"

#include <functional>
#include <mutex>

namespace {

// Provides two time capsules with fixed readers and lets clients switch what those readers take as
// their source. The setters only record a choice in one shared, locked state, and the reader picks
// it up at the capsule's next reading. Each interface object also holds a slot in the box system's
// list of sync users from construction to destruction, and enable_sync uses that slot to ask for
// synchronisation and to set or clear the USB source.
enum class FrameSource {
    None,
    SyncWord,
    UsbTime
};

// What the readers read; guarded by `lock`.
struct CapsuleState {
    std::mutex lock;
    std::function<long()> usbSource;
    FrameSource frame = FrameSource::None;
    unsigned syncWord = 0;
    bool frameResetPending = false;
};

CapsuleState& State() {
    static CapsuleState state;
    return state;
}

long UsbReading(CVyrSyncInterface::Capsule& capsule) {
    std::function<long()> source;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        // The source is copied under the lock and called after its release, so a slow source does
        // not block the setters.
        source = State().usbSource;
    }
    return source ? source() : static_cast<long>(capsule.Raw());
}

long FrameReading(CVyrSyncInterface::Capsule& capsule) {
    FrameSource frame;
    unsigned word;
    bool reset;
    std::function<long()> usb;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        frame = State().frame;
        word = State().syncWord;
        reset = State().frameResetPending;
        // Taken and cleared under one lock, so a request is consumed by one reading, and one made
        // later waits for the next.
        State().frameResetPending = false;
        usb = State().usbSource;
    }
    if (reset)
        capsule.Reset();
    switch (frame) {
    case FrameSource::SyncWord: {
        long const r = CVyrSystem::Instance().UsbTime();
        // Adjust gets the wanted offset less the present adjustment, so repeated readings do not
        // pile up offsets.
        capsule.Adjust(CVyrSyncInterface::MicroframesSince(r, word) - capsule.Adjustment());
        return r;
    }
    case FrameSource::UsbTime:
        // Cancels the adjustment left from sync word readings, since this source is used without
        // an offset.
        capsule.Adjust(-capsule.Adjustment());
        return usb ? usb() : static_cast<long>(capsule.Raw());
    default: return static_cast<long>(capsule.Raw());
    }
}

// The capsules count 32 bits: -1 (no master) is 0xFFFFFFFF.
unsigned long Counter(long value) { return static_cast<unsigned long>(static_cast<uint32_t>(value)); }

struct Capsules {
    Capsules() {
        // The reader captures this object's address, so the object must not be moved or copied;
        // the static in TheCapsules stays in place.
        usb.SetClockReader([this] { return Counter(UsbReading(usb)); });
        frame.SetClockReader([this] { return Counter(FrameReading(frame)); });
    }
    CVyrSyncInterface::Capsule usb{0};
    CVyrSyncInterface::Capsule frame{0};
};

Capsules& TheCapsules() {
    static Capsules capsules;
    return capsules;
}

// Made when the library loads.
[[maybe_unused]] Capsules const& g_capsules = TheCapsules();

}  // namespace

CVyrSyncInterface::CVyrSyncInterface() : m_slot(CVyrSystem::Instance().AddSyncUser()) {}

CVyrSyncInterface::~CVyrSyncInterface() { CVyrSystem::Instance().RemoveSyncUser(m_slot); }

bool CVyrSyncInterface::enable_sync(bool on) {
    CVyrSystem& system = CVyrSystem::Instance();
    system.EnableSyncUser(m_slot, on);
    {
        std::lock_guard<std::mutex> guard(State().lock);
        // Switching off stores an empty function, which makes UsbReading fall back to the
        // capsule's raw value.
        State().usbSource = on ? system.GetTimeSource() : std::function<long()>();
    }
    return system.Configured();
}

CVyrSyncInterface::state_t CVyrSyncInterface::sync_enabled() const { return CVyrSystem::Instance().CanSyncEnabled(); }

CVyrSyncInterface::state_t CVyrSyncInterface::syncing() const { return CVyrSystem::Instance().CanSyncing(); }

CVyrSyncInterface::Capsule& CVyrSyncInterface::usb_time_capsule() { return TheCapsules().usb; }

CVyrSyncInterface::Capsule& CVyrSyncInterface::frame_time_capsule() { return TheCapsules().frame; }

int64_t CVyrSyncInterface::MicroframesSince(long usbFrame, unsigned syncWord) {
    // One USB frame is 8 microframes, counted modulo 16384. Frame 100 gives 800, so a stamp of 790
    // is 10 microframes old.
    int64_t m = static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(usbFrame)) * 8u & 0x3FFFu);
    int64_t const w = static_cast<int64_t>(syncWord & 0xFFFFu);
    // The count has wrapped since the stamp: frame 2048 gives 0, and with a stamp of 16380 the
    // result is 16384 - 16380 = 4.
    if (m < w)
        m += 0x4000;
    return m - w;
}

long CVyrSyncInterface::FrameTimeFromSyncWord(unsigned syncWord) {
    long const r = CVyrSystem::Instance().UsbTime();
    Capsule& capsule = frame_time_capsule();
    // The same correction as in FrameReading, but made at once on the calling thread with the
    // given sync word.
    capsule.Adjust(MicroframesSince(r, syncWord) - capsule.Adjustment());
    return r;
}

void CVyrSyncInterface::SetFrameSyncWord(unsigned syncWord) {
    std::lock_guard<std::mutex> guard(State().lock);
    State().frame = FrameSource::SyncWord;
    State().syncWord = syncWord & 0xFFFFu;
}

void CVyrSyncInterface::LinkFrameToUsbTime() {
    std::lock_guard<std::mutex> guard(State().lock);
    State().frame = FrameSource::UsbTime;
}

void CVyrSyncInterface::ResetFrameTimeCapsule() {
    std::lock_guard<std::mutex> guard(State().lock);
    State().frameResetPending = true;
}
