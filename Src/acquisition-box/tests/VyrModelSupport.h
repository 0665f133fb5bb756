#pragma once
// The box model on a simulated box: the container connected, the box the box system stand-in
// made, its command I/O, modules added and attached under it, and the writes each module got.

#include "FenwickTestSupport.h"

#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrItem.h"

#include <memory>
#include <string>

namespace fenwicktest {

class ModelFixture {
public:
    // A box with the given modules; `sea` set before any module exists.
    explicit ModelFixture(boxsim::BoxDescription const& description, bool withSea = false);

    template <class Module, class... Args>
    Module& Add(Args&&... args) {
        auto module = std::make_unique<Module>(&io, std::forward<Args>(args)...);
        Module& added = *module;
        Box().AddChild(std::move(module));
        added.Attach(&Box());
        added.ReadParams();
        return added;
    }
    CVyrBox& Box() { return *box.system.box; }
    // "register:byte,byte ..." of the writes that reached the module since the log was cleared.
    std::string Writes(uint8_t address);
    void ClearLog() { box.Box().ClearLog(); }

    BoxFixture box;
    CVyrCommandIo io{nullptr};
};

// A box with a module of every family: 96 kHz converters at 0x40 and 0x41, S/PDIF at 0x42,
// SPORX at 0x43, ADS127 HE at 0x44, QRT24, QRT25 and QRT26 at 0x80 to 0x82.
boxsim::BoxDescription EveryFamily();

// The expected writes of a case, from register_writes.txt.
std::string ExpectedWrites(std::string const& name);

}  // namespace fenwicktest
