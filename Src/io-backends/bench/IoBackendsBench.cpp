// One cycle of the cifX process image with 64 input and 64 output bytes on the simulated card
// (the aim: 50 us), and the text port's cycle on the same card. After timing, the card's log
// must hold exactly the exchanges of the timed cycles, all successful.
#include "io-backends/common/FieldbusPortModule.h"
#include "io-backends/simcard/SimCard.h"

#include "plc-port/BufferManager.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Prepares one simulated card, the loaded plug-in and in-memory settings, which both benchmarks
// share. Each benchmark builds its own module tree, starts its module with PostCreate, clears the
// card's log, times RegularCall alone and then has CheckLog compare the log. The environment
// variable is set before the plug-in is loaded and the card is created, and the card exists before
// a module is started.
struct Machine {
    Machine() {
        // The process number gives each running benchmark process its own value.
        setenv("SONVARA_SIMCARD", ("bench-" + std::to_string(getpid())).c_str(), 1);
        seas.InitMemoryOnly();
        // Loading runs the constructors of the plug-in's CModuleRegister objects, which makes its
        // classes available to Made by name. RTLD_NOW resolves function symbols at once, so a
        // missing one gives a null plug-in here and not a failure during timing.
        plugin = dlopen(platform::testing::BinPath(FIELDOR_PLUGIN).c_str(), RTLD_NOW | RTLD_GLOBAL);
        card = simcard::Card::Create(simcard::Family::Cifx, 0, 512, 512);
    }
    CSeaBase seas;
    void* plugin = nullptr;
    std::unique_ptr<simcard::Card> card;
    platform::testing::TempFolder folder{"io-backends-bench"};
};

Machine& TheMachine() {
    static Machine machine;
    return machine;
}

template <class T>
T* Made(wchar_t const* className, CModule& root, wchar_t const* name) {
    CRuntimeClass* runtimeClass = CRuntimeClass::FromName(className);
    // Null stands for an unknown class name as well as for an object of another type, so callers
    // need one check only.
    auto* module = runtimeClass != nullptr ? dynamic_cast<T*>(runtimeClass->CreateObject()) : nullptr;
    if (module != nullptr) {
        module->SetUserIfName(name);
        module->Create(name, &root);
        root.AddModule(module);
    }
    return module;
}

// Every logged call is one of the two expected, and there are two per cycle.
void CheckLog(benchmark::State& state, std::string const& read, std::string const& write) {
    std::vector<std::string> const log = simcard::TakeLog();
    // 20000 iterations need 40000 entries, with reads at even places and writes at odd ones. The
    // size is compared first, and the loop stops at the first mismatch.
    bool sound = log.size() == 2 * static_cast<std::size_t>(state.iterations());
    for (std::size_t i = 0; sound && i < log.size(); ++i)
        sound = log[i] == (i % 2 == 0 ? read : write);
    if (!sound)
        state.SkipWithError("the card's log does not show the timed exchanges");
}

void BM_CifxImageCycle64(benchmark::State& state) {
    Machine& machine = TheMachine();
    if (machine.plugin == nullptr || !machine.card) {
        state.SkipWithError("no plug-in or no simulated card");
        return;
    }
    std::filesystem::path const file = machine.folder.Path() / "ParIoConf.sea";
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before the module starts.
    std::ofstream(file, std::ios::binary) << "Image_BufferParams: 64 64\r\n";
    CSeaBase::ApplicationSea()->LookupSetString(L"Image-ParIoFile", CString(file.c_str()));
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    CBufferManager* image = Made<CBufferManager>(L"CBufferManagerCifx", root, L"Image");
    if (image == nullptr) {
        state.SkipWithError("CBufferManagerCifx is not registered");
        return;
    }
    image->PostCreate();
    // Drops what the start has logged, so the count in CheckLog covers the timed loop alone.
    simcard::ClearLog();
    for (auto _ : state)
        image->RegularCall();
    // The numbers mirror the driver's call: 0, start 0, 64 bytes and its timeout of 10. A change
    // to kTimeout in the driver has to be repeated here.
    CheckLog(state, "xChannelIORead(0,0,64,10)=0", "xChannelIOWrite(0,0,64,10)=0");
}
BENCHMARK(BM_CifxImageCycle64)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_CifxTextPortCycle(benchmark::State& state) {
    Machine& machine = TheMachine();
    if (machine.plugin == nullptr || !machine.card) {
        state.SkipWithError("no plug-in or no simulated card");
        return;
    }
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    auto* port = Made<CFieldbusPortModule>(L"CCifxPortModule", root, L"Port");
    if (port == nullptr) {
        state.SkipWithError("CCifxPortModule is not registered");
        return;
    }
    port->PostCreate();
    // The appended zero becomes part of the string, so the card receives six bytes: the text and
    // its terminator.
    machine.card->SetInput(0, std::string("START") + '\0');
    simcard::ClearLog();
    for (auto _ : state)
        port->RegularCall();
    // The text port moves 80 bytes each way, against 64 for the image.
    CheckLog(state, "xChannelIORead(0,0,80,10)=0", "xChannelIOWrite(0,0,80,10)=0");
}
BENCHMARK(BM_CifxTextPortCycle)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
