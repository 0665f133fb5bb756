// The CAN-control shell.

#include "can-libraries/components/Tromvel.h"

#include "can-libraries/components/ApplicationContext.h"

namespace Tromvel {

CanControl::CanControl(ZorCanDriverKvaser::CanControl* native) : m_native(native) {
    if (native == nullptr)
        throw Brenlo::Project::ComponentError("a CAN-control shell needs a CAN control");
}

bool CanControl::Send(ZorCanDriverKvaser::CanMessage const& frame) const { return m_native->Send(frame); }

ZorCanDriverKvaser::CallbackToken CanControl::AddReadback(ZorCanDriverKvaser::CanMessageCallback callback) const {
    return m_native->AddCanReadback(std::move(callback));
}

bool CanControl::RemoveReadback(ZorCanDriverKvaser::CallbackToken token) const {
    return token != 0 && m_native->RemoveCanReadback(token);
}

}  // namespace Tromvel
