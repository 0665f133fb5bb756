#pragma once
// A window library fills the window hook of its windowless library while it is loaded: a static
// HookRegistration holds the implementation, registers it on construction and removes it on
// destruction, unless another one has been registered since.

namespace platform {

template <class Interface, void (*Register)(Interface*), Interface* (*Get)()>
struct HookFunctions {
    static void Set(Interface* hook) { Register(hook); }
    static Interface* Current() { return Get(); }
};

template <class Implementation, class Functions>
class HookRegistration {
public:
    HookRegistration() { Functions::Set(&m_implementation); }
    ~HookRegistration() {
        if (Functions::Current() == &m_implementation)
            Functions::Set(nullptr);
    }
    HookRegistration(const HookRegistration&) = delete;
    HookRegistration& operator=(const HookRegistration&) = delete;

    Implementation& Hook() { return m_implementation; }

private:
    Implementation m_implementation;
};

}  // namespace platform
