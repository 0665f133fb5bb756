/*
 * Starts the shared Windows and sea layers once for the whole test program and builds the module
 * tree on a dispatcher of its own. Broadcasts go out through that dispatcher, while a receiver
 * takes its data from a handler registered on an input wire.
 */
#include "NodaraWindowTestSupport.h"

#include <gtest/gtest.h>

namespace nodarawindowtest {

namespace {

class Environment : public ::testing::Environment {
public:
    void SetUp() override { facettatest::StartWindowsAndSeas(); }
};

// Googletest takes ownership of the registered environment, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

ModuleTree::ModuleTree() {
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
}

ModuleTree::~ModuleTree() = default;

void ModuleTree::Broadcast(unsigned long code) { dispatcher.ProcessCommand(L"SetSpecialMode", code, nullptr, nullptr); }

void IntReceiver::Listen(CModuleInputWire* wire) {
    wire->Connect(this, AsCommandHandler(&IntReceiver::OnData), L"receiver", nullptr);
}

long IntReceiver::OnData(unsigned long, void const* data, wchar_t const*, void const*) {
    // The value is recorded before the hook runs, so a delivery nested inside `during` is appended
    // after this one.
    values.push_back(*static_cast<int const*>(data));
    if (during)
        during();
    return 1;
}

}  // namespace nodarawindowtest
