#pragma once
// Helpers of the Korvid tests: the rigs, and a module over a sync double on fresh seas and
// loopback buses.

#include "KorvidRigs.h"

#include "SeaTestSupport.h"

#include "platform/can/Loopback.h"
#include "platform/can/tests/CanTestEnvironment.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <memory>

namespace korvidtest {

// Fresh seas and CAN buses (channel n on loopback bus n), a container with the CAN source
// module over a sync double, the sources read from the given "CAN-Sources" lines.
class ModuleRig {
public:
    explicit ModuleRig(std::vector<std::wstring> const& lines, bool grants = true) {
        for (int channel = 0; channel < 4; ++channel)
            env.MapChannel(channel, (L"loopback:" + std::to_wstring(channel)).c_str());
        for (std::wstring const& line : lines)
            CSeaBase::ApplicationSea()->AddListLine(L"CAN-Sources", line.c_str());
        auto double_ = std::make_unique<SyncDouble>();
        double_->grants = grants;
        sync = double_.get();
        module = new CCanSourceModule;
        module->set_sync_link(std::move(double_));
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
