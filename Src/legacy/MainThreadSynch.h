#pragma once
// Hands calls from any thread to the main thread: Send runs a delegate there and waits until it
// has run, Post queues an independent copy and returns at once. The main thread serves both from
// a regular callback of the central message service (every 25 ms), so it must run a message loop
// with the service alive. Cancel (at shutdown) releases every waiting sender with false and drops
// the call it waited for; UnCancel makes Send work again. Posts do not look at the cancel state;
// destroying the object drops the posts still queued.
//
// The main thread is the thread that constructs the first CMainThreadSynch. Construction,
// destruction, Cancel and UnCancel belong to it; called elsewhere they report an assertion
// failure and go on.
//
// CSelfSynch: a base whose SendDataToApp, from any thread, runs the derived class's
// ReceiveDataInApp on the main thread with the same arguments while the caller waits; 1 when the
// synchronisation is cancelled. The arguments are handed over as they are, not copied.

#include "legacy/Delegates.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include "legacy/AntrelExport.h"

class ANTREL_EXPORT CMainThreadSynch {
public:
    CMainThreadSynch();
    ~CMainThreadSynch();
    CMainThreadSynch(const CMainThreadSynch&) = delete;
    CMainThreadSynch& operator=(const CMainThreadSynch&) = delete;

    // True once the delegate has run on the main thread; false when cancelled before or while
    // waiting (the delegate then never runs). On the main thread it runs at once.
    bool Send(const CVoidDelegate& call);
    // Queues a clone for the next regular callback, also from the main thread.
    void Post(const CVoidDelegate& call);
    void Cancel();
    void UnCancel();

    // True on the main thread (the first caller of this function fixes it).
    static bool IsMainThread();

private:
    void Receive();
    void RoRoCall();
    bool Cancelled() const;

    CVoidDelegate m_pending;
    // Re-entrant: a call run under it may cancel.
    std::recursive_mutex m_pendingLock;
    std::mutex m_senderLock;
    std::deque<CVoidDelegate> m_posts;
    std::mutex m_postLock;
    // The three events: cancel (manual reset), done and request (auto reset).
    mutable std::mutex m_eventLock;
    std::condition_variable m_eventChanged;
    bool m_cancel = false;
    // Cancels so far, so that a sender notices one that was undone before it woke.
    unsigned long m_cancels = 0;
    bool m_done = false;
    bool m_request = false;
    unsigned int m_callbackId = 0;
    bool m_cancelledDuringCall = false;
};

class ANTREL_EXPORT CSelfSynch {
public:
    struct SelfSynchData {
        unsigned long length;
        void const* data;
        wchar_t const* text;
        void const* extra;
        long result;
    };

    CSelfSynch();
    virtual ~CSelfSynch();
    CSelfSynch(const CSelfSynch&) = delete;
    CSelfSynch& operator=(const CSelfSynch&) = delete;

    // Note the order: the length comes first here, the data first in ReceiveDataInApp.
    long SendDataToApp(unsigned long length, void const* data, wchar_t const* text, void const* extra);
    void OnShutdown();
    void CancelShutdown();

protected:
    // Runs on the main thread.
    virtual long ReceiveDataInApp(void const* data, unsigned long length, wchar_t const* text, void const* extra) = 0;

private:
    void _ReceiveDataInApp(SelfSynchData& record);

    CMainThreadSynch m_synch;
};
