#pragma once
// The modules of the plug-in run on the main thread, whatever thread a port delivers its lines
// on: a line that arrives on another thread is copied and handled at a later pass of the main
// thread's message loop, in the order of arrival. A line that arrives on the main thread is
// handled at once, unless earlier lines still wait; then it waits behind them. The message
// service's queue bounds the lines that wait: a port's thread waits for room in it.

#include "platform/core/CString.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "command-centre/PluvetEngineExport.h"

class CBranch;

namespace pluvet {

class PLUVETENGINE_EXPORT CMainThreadLines {
public:
    // The handler gets the line's text (null as it came, on the main thread only). `owner` names
    // the module in the message of a line that cannot be handed over.
    CMainThreadLines(CBranch const& owner, std::function<void(wchar_t const*)> handler);
    // Lines still waiting are dropped; their calls find the module gone.
    ~CMainThreadLines();
    CMainThreadLines(CMainThreadLines const&) = delete;
    CMainThreadLines& operator=(CMainThreadLines const&) = delete;

    // Any thread; returns 0, as the wire handlers do.
    long Take(wchar_t const* text);
    // Lines taken and not yet handled.
    std::size_t Waiting() const;

private:
    struct Queue {
        std::mutex lock;
        std::deque<std::wstring> lines;
        bool alive = true;
    };
    void HandleNext();

    CBranch const& m_owner;
    std::function<void(wchar_t const*)> m_handler;
    std::shared_ptr<Queue> m_queue;
};

}  // namespace pluvet
