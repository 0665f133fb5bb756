#pragma once
// What the framework's window tests share: the windowed layer and the memory-only seas, a small
// module tree on a dispatcher of its own, and a raw-data receiver that records the ints it gets.

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"
#include "module-framework/RawDataWires.h"

#include <functional>
#include <vector>

namespace nodarawindowtest {

class ModuleTree {
public:
    ModuleTree();
    virtual ~ModuleTree();

    // Creates the module under `parent` (root when null) with its name and display name.
    template <class T = CModule>
    T* Add(wchar_t const* name, wchar_t const* display, CModule* parent = nullptr, T* module = nullptr) {
        if (module == nullptr)
            module = new T;
        CModule& container = parent != nullptr ? *parent : root;
        module->SetUserIfName(display);
        module->Create(name, &container);
        container.AddModule(module);
        return module;
    }
    // "SetSpecialMode" with the code, as the tree manager broadcasts it.
    void Broadcast(unsigned long code);

    CCommandDispatcher dispatcher;
    CModule root;
};

// A module with an input wire of the given display name that records every int it receives;
// `during` runs inside each delivery.
class IntReceiver : public CModule, public CCommandDispatcherClient {
public:
    void Listen(CModuleInputWire* wire);
    long OnData(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    std::vector<int> values;
    std::function<void()> during;
};

}  // namespace nodarawindowtest
