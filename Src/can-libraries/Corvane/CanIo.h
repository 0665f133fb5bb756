#pragma once
// One CAN channel: open with a predefined bus rate, bus on and off with the time reference of
// the channel clock, single frames read and written, the error frames counted. One thread at a
// time drives a channel; State, Channel, OnBusTime, TimeStamp and ErrorFrameCount may be called
// from any thread. Failures give false and one line on the diagnostic trace; nothing throws.

#include "can-libraries/Corvane/CanMessage.h"
#include "platform/can/CanLib.h"
#include "platform/core/CString.h"

#include <atomic>
#include <cstdint>
#include "can-libraries/Corvane/CorvaneExport.h"

namespace ZorCanDriverKvaser {

enum bitrate_t : int {
    BITRATE_1M = canBITRATE_1M,
    BITRATE_500K = canBITRATE_500K,
    BITRATE_250K = canBITRATE_250K,
    BITRATE_125K = canBITRATE_125K,
    BITRATE_100K = canBITRATE_100K,
    BITRATE_62K = canBITRATE_62K,
    BITRATE_50K = canBITRATE_50K,
    BITRATE_83K = canBITRATE_83K,
    BITRATE_10K = canBITRATE_10K,
};

enum fd_arbitrationrate_t : int {
    FD_ARBITRATION_500K = canFD_BITRATE_500K_80P,
    FD_ARBITRATION_1M = canFD_BITRATE_1M_80P,
};

enum fd_datarate_t : int {
    FD_DATA_1M = canFD_BITRATE_1M_80P,
    FD_DATA_2M = canFD_BITRATE_2M_80P,
    FD_DATA_4M = canFD_BITRATE_4M_80P,
    FD_DATA_8M = canFD_BITRATE_8M_60P,
};

// The library's text of a status (at most 99 characters); empty when it has none.
CORVANE_EXPORT CString CanErrorText(canStatus status);

class CORVANE_EXPORT CanIo {
public:
    enum eState {
        eClosed = 0,
        eOpen = 1,
        eOnBus = 2,
    };

    CanIo(CString const& name, int channel);
    ~CanIo();
    CanIo(CanIo const&) = delete;
    CanIo& operator=(CanIo const&) = delete;

    // Opens the channel (with CAN FD frames when `fd`) and sets the arbitration rate when `fd`,
    // else the classic rate; the data-phase rate is not applied. A refused rate closes the
    // channel again.
    bool Open(bool fd, bitrate_t bitrate, fd_arbitrationrate_t arbitration, fd_datarate_t data);
    // Off bus first when on bus; true also when already closed or still on bus.
    bool Close();
    // Sets the clock to 125 µs ticks from 0 and takes the on-bus time. A refused bus-on leaves
    // the channel open and off bus; a refused clock scale still goes on bus. True when both
    // were done.
    bool GoOnBus();
    bool GoOffBus();
    // One frame of the receive queue; false when none, off bus or refused. Error frames are
    // returned marked by their flag, and counted.
    bool Read(CanMessage& message) const;
    // Sends the frame (marked as sent); identifiers from 0x2000 go with the extended flag.
    bool Write(CanMessage& message) const;

    eState State() const { return m_state.load(); }
    // Whether the channel is on bus (`onBus`), or not, within `ms` milliseconds: another thread
    // carries the change out; the state is looked at every millisecond.
    bool WaitOnBus(bool onBus, unsigned ms) const;
    int Channel() const { return m_channel; }
    CString const& Name() const { return m_name; }
    // The system millisecond clock times 8 at the last bus-on.
    uint32_t OnBusTime() const { return m_onBusTime.load(); }
    // The channel clock now.
    int32_t TimeStamp() const;
    // The receive event of the open channel; null while closed.
    HANDLE WaitHandle() const { return m_event.load(); }
    // Error frames read since the last call.
    unsigned ErrorFrameCount() { return m_errorFrames.exchange(0); }

private:
    // The line names the source file and line of the call.
    void LogError(wchar_t const* text, canStatus status, char const* file = __builtin_FILE(),
                  unsigned line = __builtin_LINE()) const;

    std::atomic<CanHandle> m_handle{-1};
    int const m_channel;
    CString const m_name;
    std::atomic<eState> m_state{eClosed};
    mutable std::atomic<unsigned> m_errorFrames{0};
    std::atomic<HANDLE> m_event{nullptr};
    std::atomic<uint32_t> m_onBusTime{0};
};

}  // namespace ZorCanDriverKvaser
