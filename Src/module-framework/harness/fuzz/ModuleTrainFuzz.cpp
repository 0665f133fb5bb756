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
    return true;
}

bool Ready() {
    static bool const ready = Initialize();
    return ready;
}

// The command line with the paths it names made absolute, and findings written to the folder the
// run started in unless -artifact_prefix says where.
void Anchor(int* argc, char*** argv) {
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    bool prefixed = false;
    for (int i = 0; i < *argc; ++i) {
        std::string argument = (*argv)[i];
        if (i > 0 && !argument.empty() && argument[0] != '-')
            argument = std::filesystem::absolute(argument).string();
        for (std::string const option : {"-dict=", "-artifact_prefix=", "-exact_artifact_path="}) {
            if (argument.rfind(option, 0) != 0 || argument.size() == option.size())
                continue;
            argument = option + std::filesystem::absolute(argument.substr(option.size())).string();
            prefixed = prefixed || option == "-artifact_prefix=";
        }
        arguments.push_back(argument);
    }
    if (!prefixed)
        arguments.push_back("-artifact_prefix=" + (std::filesystem::current_path() / "").string());
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();
}

}  // namespace

// Before the first input: the libraries load, so that the fuzzer sees their code from the start,
// and the run moves to the scratch folder, so that what the modules write into the working folder
// stays there. The fuzzer reads the corpus after this, so the paths it is given are made absolute.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Ready();
    Anchor(argc, argv);
    std::filesystem::current_path(fuzz::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!Ready() || size < 1 || size > 65536)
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
