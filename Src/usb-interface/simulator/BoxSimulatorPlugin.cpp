// Loaded as a plug-in by a program whose configuration names it, the simulator takes the USB bus
// of the process: a simulated bus with one box for each serial of the application sea's
// "SimulatedVyrBoxes" replaces libusb's. Without that entry (a test program that links the
// library, a configuration without boxes) loading changes nothing.

#include "usb-interface/simulator/SimulatedBus.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

#include <memory>

namespace {

class PluginBus {
public:
    PluginBus() {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        CResourceEntry* entry = sea != nullptr ? sea->FindEntry(L"SimulatedVyrBoxes") : nullptr;
        if (entry == nullptr || entry->NValues() == 0)
            return;
        m_bus = std::make_shared<boxsim::SimulatedBus>();
        for (unsigned i = 0; i < entry->NValues(); ++i)
            m_bus->Plug(platform::WideToUtf16(entry->GetString(i).GetString()));
        m_previous = platform::usb::InstallBus(m_bus);
    }
    ~PluginBus() {
        if (m_bus)
            platform::usb::InstallBus(std::move(m_previous));
    }
    PluginBus(PluginBus const&) = delete;
    PluginBus& operator=(PluginBus const&) = delete;

private:
    std::shared_ptr<boxsim::SimulatedBus> m_bus;
    std::shared_ptr<platform::usb::Bus> m_previous;
};

const PluginBus g_pluginBus;

}  // namespace
