#pragma once
// Helpers of the Korvid tests: the rigs, and a module over a sync double on fresh seas and
// loopback buses.

#include "KorvidRigs.h"

#include "SeaTestSupport.h"

#include "platform/can/Loopback.h"
#include "platform/can/tests/CanTestEnvironment.h"
#include "platform/testing/Waiting.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <memory>
#include <string>

namespace korvidtest {

// Which sync interface the module uses: a double, or the box system's.
enum class Sync {
    Double,
    Box
};

// Fresh seas and CAN buses (channel n on loopback bus n), a container with the CAN source
// module over a sync double (or the box system's sync interface), the sources read from the
// given "CAN-Sources" lines.
class ModuleRig {
public:
    explicit ModuleRig(std::vector<std::wstring> const& lines, bool grants = true, Sync kind = Sync::Double) {
        for (int channel = 0; channel < 4; ++channel)
            env.MapChannel(channel, (L"loopback:" + std::to_wstring(channel)).c_str());
        for (std::wstring const& line : lines)
            CSeaBase::ApplicationSea()->AddListLine(L"CAN-Sources", line.c_str());
        module = new CCanSourceModule;
        if (kind == Sync::Double) {
            auto double_ = std::make_unique<SyncDouble>();
            double_->grants = grants;
            sync = double_.get();
            module->set_sync_link(std::move(double_));
        }
        rig.Add(module, L"Can");
    }
    ~ModuleRig() {
        if (module != nullptr)
            module->stop();
    }
    ModuleRig(ModuleRig const&) = delete;
    ModuleRig& operator=(ModuleRig const&) = delete;

    // The sources made (create of the module), then the stream shape.
    void Lay(unsigned length, float delta) { rig.Lay(length, delta); }
    // The module's source of that name (identifiers follow the registry's names of earlier tests).
    CCanSource* Named(wchar_t const* name) const {
        for (auto const& entry : module->sources())
            if (entry.second->name() == name)
                return entry.second;
        return nullptr;
    }
    std::vector<unsigned char> Lanes() const { return rig.Lanes(module->pos(), module->lane_width()); }
    // The host's milliseconds between the clock channel's bus-on and the source's: the on-bus
    // times count them while a test's clocks stand, so a test's box clocks follow by as much (a
    // slow CAN worker would carry a frame past its block).
    unsigned long LateBusOn(CCanSource const& source) const {
        return static_cast<uint32_t>(source.io().OnBusTime() - module->clock_channel().OnBusTime()) / 8;
    }
    // The module started and its clocks tied by a first block, with what a clock model needs of
    // that moment; no source when a step failed (or the source went on bus a second late).
    struct Tie {
        CCanSource* source = nullptr;
        unsigned long late = 0;
        uint32_t canRaw = 0;
    };
    Tie StartAndTie(wchar_t const* name) {
        Tie tie;
        CCanSource* const source = module->start() ? Named(name) : nullptr;
        if (source == nullptr)
            return tie;
        tie.late = LateBusOn(*source);
        if (tie.late >= 1000 || !module->mux())
            return tie;
        tie.canRaw = module->read_can_clock();
        tie.source = source;
        return tie;
    }
    // As StartAndTie, from known clocks: those of buses 0 and 1 at 1 s, the USB and frame counters
    // at 5000, blocks of 64 ticks (256 samples at 4 samples per tick).
    Tie StartAndTieOnKnownClocks(wchar_t const* name) {
        for (int bus : {0, 1})
            platform::can::SetLoopbackClock(bus, 1000000);
        sync->usbRaw = 5000;
        sync->frameRaw = 5000;
        Lay(256, CCanSourceModule::kResolution / 4.0f);
        return StartAndTie(name);
    }
    // A frame of identifier 0x123 with three data bytes a1 00 00 comes on the source's bus and
    // is received.
    static bool LoneFrameArrives(CCanSource const& source) {
        platform::can::Frame frame;
        frame.id = 0x123;
        frame.dlc = 3;
        frame.data[0] = 0xA1;
        unsigned const before = source.received_count();
        return platform::can::InjectLoopbackFrames(source.channel(), {frame}) &&
               platform::testing::Eventually([&] { return source.received_count() == before + 1; });
    }
    // The byte of that frame's record in the lanes, as text (empty when it is not there).
    std::string LoneFrameByte() const {
        std::string const hex = Hex(Lanes());
        size_t const at = hex.find("550103aa23010000a1");
        return at == std::string::npos || at % 2 != 0 ? std::string() : std::to_string(at / 2);
    }
    // The lines of a list of the application sea.
    static std::vector<std::wstring> SeaLines(wchar_t const* name) {
        std::vector<std::wstring> lines;
        CResourceList list(CSeaBase::ApplicationSea(), name);
        for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
            CString text;
            list.GetCurrentLine()->GetLineValuePart(text);
            lines.emplace_back(text.GetString());
        }
        return lines;
    }

    platform::can::testing::CanTestEnvironment env;
    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    ContainerRig rig;
    SyncDouble* sync = nullptr;
    CCanSourceModule* module = nullptr;
};

}  // namespace korvidtest
