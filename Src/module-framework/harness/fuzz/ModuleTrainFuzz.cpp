// Trains another module made, for the processing modules (the classes Tessil and Varnock register,
// and the measuring station): the first byte picks the class, the rest are up to four trains of
// wagons whose kinds, shapes, result ids and samples the bytes choose. Each input gets a fresh
// tree with default settings; whatever the trains, no module reads or writes outside its data,
// allocates without bound or ends the process.
#include "../HarnessRig.h"
#include "platform/testing/BuildPaths.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace moduleharness;

std::vector<std::wstring>& Subjects() {
    static std::vector<std::wstring> subjects;
    return subjects;
}

// Loads the libraries once, as the harness does, and picks the classes.
bool Initialize() {
    platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    static CSeaBase seas;
    if (!seas.InitMemoryOnly() || !LoadLibraries(platform::testing::BuildPath(MODULE_HARNESS_LIBRARIES))) {
        std::fprintf(stderr, "ModuleTrainFuzz: the libraries of %s did not load\n",
                     platform::testing::BuildPath(MODULE_HARNESS_LIBRARIES).c_str());
        std::abort();
    }
    for (RegisteredClass const& registered : RegisteredClasses())
        if ((registered.library == L"Tessil" || registered.library == L"Varnock" ||
             registered.name == L"CMainStation") &&
            NeededPeer(registered.name) == nullptr)
            Subjects().push_back(registered.name);
    if (Subjects().empty())
        std::abort();
    // What the modules write into the working folder stays in the scratch folder.
    std::filesystem::current_path(fuzz::ScratchFolder());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool const ready = Initialize();
    if (!ready || size < 1 || size > 65536)
        return 0;
    std::wstring const& subject = Subjects()[data[0] % Subjects().size()];
    MessageRecorder quiet;
    Rig rig(subject);
    rig.DiscoverWires();
    if (!rig.Build())
        return 0;
    size_t at = 1;
    for (int train = 0; train < 4 && at < size; ++train) {
        // Each train takes its share of the bytes, its first byte telling how long the share is.
        size_t const share = std::min<size_t>(size - at, 1 + (static_cast<size_t>(data[at]) << 6));
        HostileTrain const fuzzed = TrainFromBytes(data + at + 1, share - 1);
        rig.Feed(fuzzed.train);
        at += share;
    }
    rig.Shutdown();
    quiet.Take();
    return 0;
}
