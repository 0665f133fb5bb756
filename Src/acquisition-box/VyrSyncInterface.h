#pragma once
// CVyrSyncInterface, what another acquisition source (the CAN source) uses to put its samples on
// the box stream's time axis: a client entry in the box system's list of sync users, the
// request to synchronise the boxes to CAN, the two state queries, and two time capsules: the
// USB time (the master box's frame counter) and the frame time of the last demultiplexed block.
// Each capsule has one fixed reader installed when the library loads; what it reads is switched
// under a lock, so a capsule polled on a CAN thread never sees its reader replaced.

#include "Sibrant/TimeMachine.h"

#include <cstdint>
#include "acquisition-box/FenwickExport.h"

class FENWICK_EXPORT CVyrSyncInterface {
public:
    using Capsule = ZorTimeMachine::CTimeCapsule<unsigned long, 32, 3>;
    // 1 yes, 0 no, -1 no master box.
    using state_t = int;

    CVyrSyncInterface();
    ~CVyrSyncInterface();
    CVyrSyncInterface(CVyrSyncInterface const&) = delete;
    CVyrSyncInterface& operator=(CVyrSyncInterface const&) = delete;

    // This client wants synchronisation or not; the USB capsule reads the box system's time
    // source while on. Whether the box system is configured.
    bool enable_sync(bool on);
    state_t sync_enabled() const;
    state_t syncing() const;
    int ClientSlot() const { return m_slot; }

    static Capsule& usb_time_capsule();
    static Capsule& frame_time_capsule();

    // The frame capsule reads the USB time adjusted by the microframes passed since the box
    // stamped `syncWord` (its low 14 bits count microframes); the USB frame number it read.
    static long FrameTimeFromSyncWord(unsigned syncWord);
    // The microframes between `usbFrame` (its count modulo 2^14) and the stamp `syncWord`.
    static int64_t MicroframesSince(long usbFrame, unsigned syncWord);
    // What the frame capsule reads from now on: the sync word of the block, or (`linked`) the
    // USB time as the USB capsule does. Any thread.
    static void SetFrameSyncWord(unsigned syncWord);
    static void LinkFrameToUsbTime();
    // The frame capsule is reset at its next reading, on the thread that polls it.
    static void ResetFrameTimeCapsule();

private:
    int m_slot;
};
