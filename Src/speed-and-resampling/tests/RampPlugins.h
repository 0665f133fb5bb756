#pragma once
// The slow-sampling test plug-ins (tests/plugin), loaded through the plug-in loader from a folder
// of their own while a RampPlugins lives, the source plug-in's settings and a tree that uses them.

#include "Bellcove/LoadDll.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace varnocktest {

#ifdef _DEBUG
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

// The test plug-ins (tests/plugin), loaded through the plug-in loader from a folder of their own
// while the object lives: the "LoadDll" list names them, as a configuration names its plug-ins.
class RampPlugins {
public:
    explicit RampPlugins(bool listed = true) {
        std::string const file = std::string("libVarnockTestPlugins") + (kDebugBuild ? "D" : "") + ".so";
        std::filesystem::copy_file(platform::testing::BinPath(VARNOCK_TEST_PLUGINS), m_folder / file);
        CResourceSea* configuration = CSeaBase::ConfigurationSea();
        configuration->Delete(L"LoadDll");
        if (listed)
            configuration->AddListLine(L"LoadDll", L"VarnockTestPlugins");
        configuration->LookupSetString(L"LoadDllPath", m_folder.File(""));
        m_loaded = LoadDll(kDebugBuild);
    }
    ~RampPlugins() {
        UnloadDll();
        CSeaBase::ConfigurationSea()->Delete(L"LoadDll");
    }
    bool Loaded() const { return m_loaded; }

private:
    platform::testing::TempFolder m_folder;
    bool m_loaded = false;
};

// The source plug-in's settings: byte rate, channels and bytes written per block (0: all).
inline void RampSettings(unsigned rate, unsigned channels, long limit = 0) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->LookupSetInt(L"Ramp-Ramp", static_cast<int>(rate), 0);
    sea->LookupSetInt(L"Ramp-Ramp", static_cast<int>(channels), 1);
    sea->LookupSetInt(L"Ramp-Ramp", static_cast<int>(limit), 2);
}

// A tree of a source, the slow-source container with the source plug-in "Ramp", the control-value
// container with the slow sink and its plug-in "RampSink", and a sink, wired in that order.
inline std::vector<std::pair<std::wstring, std::wstring>> SlowTreeLines() {
    return {
        {L"Root.Modules", L"CTessilSource Source Source"},
        {L"Root.Modules", L"CSlowSourceContainer Slow Slow"},
        {L"Root.Modules", L"CFueGroeContainer Values Values"},
        {L"Root.Modules", L"CTessilSink Sink Sink"},
        {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {L"Slow.Modules", L"CtInputWire Input Raw 17"},
        {L"Slow.Modules", L"CtOutputWire Output Mux 21"},
        {L"Slow.Modules", L"CRampSourcePlugin Ramp Ramp"},
        {L"Values.Modules", L"CtInputWire Input Mux 17"},
        {L"Values.Modules", L"CtOutputWire Output Result 21"},
        {L"Values.Modules", L"CSlowSink SlowSink SlowSink"},
        {L"SlowSink.Modules", L"CRampSinkPlugin RampSink RampSink"},
        {L"Sink.Modules", L"CtInputWire In Result 17"},
    };
}

}  // namespace varnocktest
