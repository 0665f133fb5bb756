#pragma once
// The slot through which a window library lends a component its settings dialog: filled and
// emptied from any thread; a component without a dialog says so as a user-interface message.

#include "can-libraries/components/ApplicationContext.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace Brenlo::ZorCanLib {

template <class Subject>
class DialogHookSlot {
public:
    // True when the user confirmed the dialog.
    using Hook = std::function<bool(Subject&)>;

    void Set(Hook hook) {
        std::lock_guard<std::mutex> const guard(m_lock);
        m_hook = std::move(hook);
    }
    // The dialog's answer; none, with the message, when no dialog is loaded.
    std::optional<bool> Show(Subject& subject, std::wstring const& instance) {
        Hook hook;
        {
            std::lock_guard<std::mutex> const guard(m_lock);
            hook = m_hook;
        }
        if (!hook) {
            Project::UiMessage::Raise(instance + L": no settings dialog is loaded", 3);
            return std::nullopt;
        }
        return hook(subject);
    }

private:
    std::mutex m_lock;
    Hook m_hook;
};

}  // namespace Brenlo::ZorCanLib
