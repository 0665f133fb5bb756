#include "platform/ui/Beep.h"

#include <mutex>
#include <utility>

namespace platform::ui {
namespace {

std::mutex g_lock;
BeepHook g_hook;

}  // namespace

BeepHook SetBeepHook(BeepHook hook) {
    std::lock_guard guard(g_lock);
    return std::exchange(g_hook, std::move(hook));
}

bool BeepToHook(UINT type) {
    BeepHook hook;
    {
        std::lock_guard guard(g_lock);
        hook = g_hook;
    }
    if (!hook)
        return false;
    hook(type);
    return true;
}

}  // namespace platform::ui
