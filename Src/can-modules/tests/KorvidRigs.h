#pragma once
// Rigs of the Korvid tests and benchmark: a slow-source container with a plug-in of a chosen
// lane count laid out for one block shape, the lane bytes of a block, frames, a stand-in for the
// box system's sync interface, and Python runs.

#include "can-modules/engine/CanSourceModule.h"

#include "speed-and-resampling/slow-sampling/SlowSource.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Sibrant/Signal.h"

#include "platform/testing/Processes.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace korvidtest {

inline std::string TestData() {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return folder != nullptr ? folder : "testdata";
}

// The lines a Python script of the test data printed.
inline std::vector<std::string> Python(std::string const& script, std::vector<std::string> const& arguments) {
    std::string command = "python3 " + platform::testing::ShellQuoted(TestData() + "/" + script);
    for (std::string const& argument : arguments)
        command += " " + platform::testing::ShellQuoted(argument);
    return platform::testing::CommandOutputLines(command);
}

// A plug-in that only reserves `lanes` lanes.
class LanePlugin : public CSlowAsyncSourcePlugin {
public:
    explicit LanePlugin(unsigned lanes) : m_lanes(lanes) {}
    unsigned byte_rate() override {
        // Half a lane short of the count: the container's ceiling gives the count.
        return m_delta > 0.0f ? static_cast<unsigned>((static_cast<float>(m_lanes) - 0.5f) * 4.0f / m_delta) : 0u;
    }
    void signal_change(float delta, unsigned length, unsigned width) override {
        CSlowAsyncSourcePlugin::signal_change(delta, length, width);
        m_channels = 1;
    }
    bool mux() override { return true; }

private:
    unsigned m_lanes;
};

// A block of one standard channel of `length` samples with `delta` seconds per sample.
inline CTypedSignal<uint32_t> Block(unsigned length, float delta, unsigned id = 1) {
    CDescription d;
    d.XDims(1);
    d.YDims(1);
    d.X(0).size(static_cast<int>(length));
    d.X(0).delta(delta);
    d.Y(0).kind(2);
    CTypedSignal<uint32_t> s(d);
    s.reshape_array();
    s.set_id(id);
    return s;
}

// The slow-source container under a root with one plug-in, laid out for a block shape.
class ContainerRig {
public:
    ContainerRig() {
        root.ConnectCommandDispatcher(&dispatcher);
        container = new CSlowSourceContainer;
        container->SetUserIfName(L"Slow");
        container->Create(L"Slow", &root);
        root.AddModule(container);
    }
    // The container goes with the root and deletes the sources signed in.
    ~ContainerRig() = default;
    ContainerRig(ContainerRig const&) = delete;
    ContainerRig& operator=(ContainerRig const&) = delete;

    template <class Plugin>
    Plugin* Add(Plugin* plugin, wchar_t const* name) {
        plugin->SetUserIfName(name);
        plugin->Create(name, container);
        container->AddModule(plugin);
        return plugin;
    }
    void Lay(unsigned length, float delta) {
        container->PostCreate();
        block = Block(length, delta);
        container->first_light(block);
        container->init_output();
    }
    // The plug-in's lanes of the current block, as one byte sequence.
    std::vector<unsigned char> Lanes(int pos, unsigned width) const {
        std::vector<unsigned char> bytes;
        auto const* data = reinterpret_cast<unsigned char const*>(container->data());
        unsigned const total = container->total_channels();
        for (unsigned s = 0; s < container->length(); ++s)
            for (unsigned k = 0; k < 4 * width; ++k)
                bytes.push_back(data[(static_cast<size_t>(s) * total + static_cast<unsigned>(pos)) * 4 + k]);
        return bytes;
    }

    CCommandDispatcher dispatcher;
    CModule root;
    CSlowSourceContainer* container = nullptr;
    CTypedSignal<uint32_t> block;
};

inline std::string Hex(std::vector<unsigned char> const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

// A frame on channel 1 with `dlc` data bytes id + k.
inline ZorCanDriverKvaser::CanMessage Frame(int id, unsigned dlc, uint32_t time = 0) {
    ZorCanDriverKvaser::CanMessage m;
    m.channel = 1;
    m.id = id;
    m.dlc = dlc;
    m.time = time;
    for (unsigned k = 0; k < 8; ++k)
        m.data[k] = static_cast<uint8_t>(id + static_cast<int>(k));
    return m;
}

// Stands in for the box system's sync interface: both capsules read counters of the test, and
// the answer to a request for synchronisation is chosen.
class SyncDouble : public korvid::SyncLink {
public:
    SyncDouble() {
        m_usb.SetClockReader([this] { return usbRaw.load(); });
        m_frame.SetClockReader([this] { return frameRaw.load(); });
    }
    bool enable_sync(bool on) override {
        ++requests;
        wanted = on;
        return grants;
    }
    korvid::BoxCapsule& usb_time_capsule() override { return m_usb; }
    korvid::BoxCapsule& frame_time_capsule() override { return m_frame; }

    std::atomic<unsigned long> usbRaw{0};
    std::atomic<unsigned long> frameRaw{0};
    bool grants = true;
    bool wanted = false;
    int requests = 0;

private:
    korvid::BoxCapsule m_usb;
    korvid::BoxCapsule m_frame;
};

}  // namespace korvidtest
