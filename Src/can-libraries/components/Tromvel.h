#pragma once
// The CAN-control shell of the CAN components: a component-side handle on a native CAN control
// (which its creator keeps alive), through which the OBD and sequencer components send frames
// and register read-backs; and the component-side CAN frame.

#include "can-libraries/Corvane/CanControl.h"
#include "can-libraries/Corvane/CanMessage.h"

#include <cstdint>
#include <vector>
#include "can-libraries/components/CanComponentsExport.h"

namespace Tromvel {

struct CANCOMPONENTS_EXPORT CanMessage {
    enum eDir : uint32_t {
        Unknown = 0,
        Input = 1,
        Output = 2,
    };
    uint32_t canId = 0;
    uint32_t length = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
    eDir dir = Unknown;
    std::vector<uint8_t> data = std::vector<uint8_t>(8, 0);
};

class CANCOMPONENTS_EXPORT CanControl {
public:
    // Throws a component error for a null control.
    explicit CanControl(ZorCanDriverKvaser::CanControl* native);
    CanControl(CanControl const&) = delete;
    CanControl& operator=(CanControl const&) = delete;

    ZorCanDriverKvaser::CanControl& Native() const { return *m_native; }
    // Queued for the channel's worker; false while no worker runs.
    bool Send(ZorCanDriverKvaser::CanMessage const& frame) const;
    ZorCanDriverKvaser::CallbackToken AddReadback(ZorCanDriverKvaser::CanMessageCallback callback) const;
    bool RemoveReadback(ZorCanDriverKvaser::CallbackToken token) const;

private:
    ZorCanDriverKvaser::CanControl* const m_native;
};

}  // namespace Tromvel
