#include "command-centre/decoders/MainThreadLines.h"

#include "module-framework/Module.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"

#include "platform/core/Thread.h"

#include <utility>

namespace pluvet {

CMainThreadLines::CMainThreadLines(CBranch const& owner, std::function<void(wchar_t const*)> handler)
    : m_owner(owner), m_handler(std::move(handler)), m_queue(std::make_shared<Queue>()) {}

CMainThreadLines::~CMainThreadLines() {
    std::lock_guard<std::mutex> lock(m_queue->lock);
    m_queue->alive = false;
    m_queue->lines.clear();
}

long CMainThreadLines::Take(wchar_t const* text) {
    bool const mainThread = platform::IsMainThread();
    if (!mainThread && text != nullptr && !CCentralMessageService::Available()) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"%s: line dropped, no message service to hand it to the main thread: %s\n",
                      m_owner.Name().GetString(), text);
        return 0;
    }
    bool now = false;
    {
        std::lock_guard<std::mutex> lock(m_queue->lock);
        now = mainThread && m_queue->lines.empty();
        if (!now) {
            if (text == nullptr)
                return 0;
            m_queue->lines.emplace_back(text);
        }
    }
    if (now) {
        // Outside the lock: the handler may wait in a message loop and take further lines.
        m_handler(text);
        return 0;
    }
    // One call per line; once the service has stopped, lines wait until the module ends.
    std::shared_ptr<Queue> const queue = m_queue;
    CCentralMessageService::ScheduleMessage([this, queue] {
        // The main thread also ends the module, so a living queue still has its owner.
        bool alive = false;
        {
            std::lock_guard<std::mutex> lock(queue->lock);
            alive = queue->alive;
        }
        if (alive)
            HandleNext();
    });
    return 0;
}

std::size_t CMainThreadLines::Waiting() const {
    std::lock_guard<std::mutex> lock(m_queue->lock);
    return m_queue->lines.size();
}

void CMainThreadLines::HandleNext() {
    std::wstring line;
    {
        std::lock_guard<std::mutex> lock(m_queue->lock);
        if (m_queue->lines.empty())
            return;
        line = std::move(m_queue->lines.front());
        m_queue->lines.pop_front();
    }
    m_handler(line.c_str());
}

}  // namespace pluvet
