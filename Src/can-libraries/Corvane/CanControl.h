#pragma once
// One CAN channel run by a worker thread of its own. The worker opens the channel at Start,
// executes bus requests, callback changes and the stop for the other threads, writes the frames
// queued by Send and hands every received frame to the callbacks:
// - read monitors see every received frame (their result is ignored);
// - read-backs are offered each received frame in registration order until one returns true;
// - write monitors see every frame taken from the output queue.
// Error frames reach no callback; the channel counts them. Callbacks run on the worker (write
// monitors of a SendDirect drain on its caller), one frame at a time; they return quickly and
// call no Start, Stop, bus request or callback change of their own control.
//
// Every wait for the worker is bounded (kWorkerWaitMs): a worker held up in a callback or in
// opening the channel makes the call give false with a trace line instead of hanging its
// caller (a bus request whose mailbox stayed busy is dropped with the line). A worker that
// outlives such a wait is waited for before the control is destroyed.

#include "can-libraries/Corvane/CanIo.h"
#include "can-libraries/Corvane/CanMessage.h"

#include <cstdint>
#include <atomic>
#include <functional>
#include <memory>
#include "can-libraries/Corvane/CorvaneExport.h"

class CWinThread;

namespace ZorCanDriverKvaser {

class CanThreadData;

using CanMessageCallback = std::function<bool(CanMessage const&)>;
// Names one registered callback for its removal; 0 names none.
using CallbackToken = uint64_t;

class CORVANE_EXPORT CanControl {
public:
    enum eStatus {
        eOffBus = 0,
        eOnBus = 1,
    };
    static constexpr unsigned kWorkerWaitMs = 3000;

    // The channel is not owned; it outlives the control.
    CanControl(CString const& name, CanIo& io);
    ~CanControl();
    CanControl(CanControl const&) = delete;
    CanControl& operator=(CanControl const&) = delete;

    // Starts the worker, which opens the channel (open and off bus afterwards); true when it
    // runs. While a worker runs, true at once (the arguments are not used).
    bool Start(bool fd, bitrate_t bitrate, fd_arbitrationrate_t arbitration, fd_datarate_t data);
    // The worker closes the channel and ends; the status is off bus afterwards. False when the
    // worker did not end in time.
    bool Stop();
    // Executed by the worker and waited for; true when the channel did it. The status follows
    // the channel: a refused bus-on leaves it off bus, a refused bus-off on bus.
    bool GoOnBus();
    bool GoOffBus();
    // Queues a copy for the worker; false (nothing queued) while no worker runs.
    bool Send(CanMessage const& message);
    // Queues a copy (only while the worker runs) and drains the output queue on this thread.
    void SendDirect(CanMessage const& message);
    unsigned QueueSize() const;
    // The channel's error frames since the last call.
    unsigned ErrorFrameCount() const;
    // Wakes the worker.
    void Pump();

    eStatus Status() const;
    // The running worker's thread object (kept after the thread ends, until Stop); null when
    // no worker runs.
    CWinThread* Thread() const { return m_thread; }
    CString const& Name() const { return m_name; }

    // Changes of the callback lists, applied by the worker (at once while none runs). An add
    // returns the new callback's token, 0 for an empty callback or when the worker did not take
    // the change in time; a removal takes the one callback of the token.
    CallbackToken AddCanReadback(CanMessageCallback callback);
    CallbackToken AddCanReadMonitor(CanMessageCallback callback);
    CallbackToken AddCanWriteMonitor(CanMessageCallback callback);
    bool RemoveCanReadback(CallbackToken token);
    bool RemoveCanReadMonitor(CallbackToken token);
    bool RemoveCanWriteMonitor(CallbackToken token);

private:
    std::atomic<eStatus> m_status{eOffBus};
    std::unique_ptr<CanThreadData> m_data;
    CWinThread* m_thread = nullptr;
    // A worker that did not end within a bounded wait; waited for before a new one starts and
    // before the control goes.
    CWinThread* m_lingering = nullptr;
    CString const m_name;
};

}  // namespace ZorCanDriverKvaser
