#pragma once
// A window library fills the window hook of its windowless library while it is loaded: a static
// HookRegistration holds the implementation, registers it on construction and removes it on
// destruction, unless another one has been registered since. At the application's end, while
// the window system still stands, the implementation and the windows it keeps are destroyed and
// the hook is removed; Hook() then gives a fresh implementation that nothing calls through.

#include "platform/core/ApplicationEnd.h"

#include <optional>

namespace platform {

template <class Interface, void (*Register)(Interface*), Interface* (*Get)()>
struct HookFunctions {
    static void Set(Interface* hook) { Register(hook); }
    static Interface* Current() { return Get(); }
};

template <class Implementation, class Functions>
class HookRegistration {
public:
    HookRegistration() : m_implementation(std::in_place) {
        Functions::Set(&*m_implementation);
        m_end = AtApplicationEnd([this] { End(); });
    }
    ~HookRegistration() {
        ForgetApplicationEnd(m_end);
        Unregister();
    }
    HookRegistration(const HookRegistration&) = delete;
    HookRegistration& operator=(const HookRegistration&) = delete;

    Implementation& Hook() { return *m_implementation; }
    bool Ended() const { return m_ended; }

private:
    void Unregister() {
        if (Functions::Current() == &*m_implementation)
            Functions::Set(nullptr);
    }
    void End() {
        Unregister();
        m_implementation.reset();
        m_implementation.emplace();
        m_ended = true;
    }

    std::optional<Implementation> m_implementation;
    ApplicationEndToken m_end = 0;
    bool m_ended = false;
};

}  // namespace platform
