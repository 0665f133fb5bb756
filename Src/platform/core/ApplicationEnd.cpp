#include "platform/core/ApplicationEnd.h"

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Registry {
    std::mutex lock;
    ApplicationEndToken next = 1;
    std::vector<std::pair<ApplicationEndToken, std::function<void()>>> work;
};

// Never destroyed: static objects of other libraries forget their work while they go.
Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

}  // namespace

ApplicationEndToken AtApplicationEnd(std::function<void()> work) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    ApplicationEndToken const token = registry.next++;
    registry.work.emplace_back(token, std::move(work));
    return token;
}

void ForgetApplicationEnd(ApplicationEndToken token) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (auto it = registry.work.begin(); it != registry.work.end(); ++it)
        if (it->first == token) {
            registry.work.erase(it);
            return;
        }
}

void RunApplicationEnd() {
    Registry& registry = TheRegistry();
    std::vector<std::pair<ApplicationEndToken, std::function<void()>>> work;
    {
        std::lock_guard<std::mutex> guard(registry.lock);
        work.swap(registry.work);
    }
    // Outside the lock: the work may register or forget other work.
    for (auto it = work.rbegin(); it != work.rend(); ++it)
        it->second();
}

}  // namespace platform
