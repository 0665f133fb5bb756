// Loaded as a plug-in by a program whose configuration names it, the simulator takes the USB bus
// of the process: a simulated bus with the boxes of the application sea (SimulatedBoxes: one for
// each serial of "SimulatedVyrBoxes", answering commands, streaming) replaces libusb's. Without
// that entry (a test program that links the library, a configuration without boxes) loading
// changes nothing.

#include "usb-interface/simulator/SimulatedBoxes.h"
#include "usb-interface/simulator/SimulatedBus.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <memory>
#include <string>

namespace {

class PluginBus {
public:
    PluginBus() {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        CResourceEntry* entry = sea != nullptr ? sea->FindEntry(L"SimulatedVyrBoxes") : nullptr;
        if (entry == nullptr || entry->NValues() == 0)
            return;
        m_bus = std::make_shared<boxsim::SimulatedBus>();
        m_boxes = std::make_unique<boxsim::SimulatedBoxes>(*m_bus, *sea);
        if (CResourceEntry* log = sea->FindEntry(L"SimulatedVyrBoxes-Log"); log != nullptr && log->NValues() > 0)
            m_logFile = boxsim::InProjectFolder(log->GetString(0).GetString());
        if (CResourceEntry* streamed = sea->FindEntry(L"SimulatedVyrBoxes-Streamed");
            streamed != nullptr && streamed->NValues() > 0)
            m_streamedFile = boxsim::InProjectFolder(streamed->GetString(0).GetString());
        if (CResourceEntry* faults = sea->FindEntry(L"SimulatedVyrBoxes-Faults");
            faults != nullptr && faults->NValues() > 0)
            m_boxes->WatchFaults(boxsim::InProjectFolder(faults->GetString(0).GetString()));
        m_previous = platform::usb::InstallBus(m_bus);
    }
    ~PluginBus() {
        if (m_boxes && !m_logFile.empty())
            m_boxes->WriteLog(m_logFile);
        if (m_boxes && !m_streamedFile.empty())
            m_boxes->WriteStreamed(m_streamedFile);
        m_boxes.reset();
        if (m_bus)
            platform::usb::InstallBus(std::move(m_previous));
    }
    PluginBus(PluginBus const&) = delete;
    PluginBus& operator=(PluginBus const&) = delete;

private:
    std::shared_ptr<boxsim::SimulatedBus> m_bus;
    std::unique_ptr<boxsim::SimulatedBoxes> m_boxes;
    std::wstring m_logFile;
    std::wstring m_streamedFile;
    std::shared_ptr<platform::usb::Bus> m_previous;
};

const PluginBus g_pluginBus;

}  // namespace
