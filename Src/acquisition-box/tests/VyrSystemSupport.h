#pragma once
// The process's box system over a container on the simulated box, for the tests of the box
// system and of the demultiplexer.

#include "FenwickTestSupport.h"

#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrSystem.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <string>
#include <utility>
#include <vector>

namespace fenwicktest {

// The process's box system serves the container for the test, and is emptied after it.
class SystemFixture {
public:
    using TreeLines = std::vector<std::pair<std::wstring, std::wstring>>;
    explicit SystemFixture(boxsim::BoxDescription const& description = Described(), TreeLines const& extra = {},
                           bool wholeTree = false)
        : box(description) {
        fenwick::SetBoxSystemLink(&system);
        system.Clear();
        // "UsbEndpoints" lines go to the application sea, the others make the tree.
        TreeLines tree;
        for (auto const& line : extra)
            if (line.first == L"UsbEndpoints")
                CSeaBase::ApplicationSea()->AddListLine(line.first.c_str(), line.second.c_str());
            else
                tree.push_back(line);
        if (wholeTree)
            box.BuildTree(tree);
        else
            box.Build(tree);
    }
    ~SystemFixture() {
        // The stream thread reads the boxes: it ends with the tree before they go.
        box.DestroyTree();
        system.Clear();
        fenwick::SetBoxSystemLink(&box.system);
    }

    // A VYR28 with a 96 kHz converter at 0x41 and a QRT24 at 0x80.
    static boxsim::BoxDescription Described() {
        boxsim::BoxDescription description;
        description.modules = {{0x41, 4, 2, 12}, {0x80, 1, 2, 5}};
        return description;
    }
    CVyrBox& Box0() { return *system.FindBox(0); }
    CVyrAdcChannel& Channel(unsigned slot, unsigned index) {
        auto* module = Box0().Child(slot);
        return *dynamic_cast<CVyrAdcChannel*>(module->Child(index));
    }
    // Channel `index` of the module in `slot` active, the clock at 48 kHz.
    void Activate(unsigned slot = 1, unsigned index = 0) {
        dynamic_cast<CVyrClock*>(Box0().Child(0))->Setting().SetByName(L"ClockFrequency", L"48");
        Channel(slot, index).SetByName(L"Active", L"true");
    }
    bool Connect() {
        bool const connected = box.Container().Connect();
        box.Box().ClearLog();
        box.reports.Reports();
        return connected;
    }

    BoxFixture box;
    CVyrSystem& system = CVyrSystem::Instance();
};

}  // namespace fenwicktest
