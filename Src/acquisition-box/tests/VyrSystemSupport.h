#pragma once
// The process's box system over a container on the simulated box, for the tests of the box
// system, its module and window, and of the demultiplexer.

#include "FenwickTestSupport.h"

#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrDataToMux.h"
#include "acquisition-box/VyrSystem.h"
#include "acquisition-box/VyrSystemModule.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"
#include "module-framework/TrainWires.h"
#include "Runcible/CentralMessageService.h"
#include "Runcible/Train.h"
#include "Sibrant/Signal.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fenwicktest {

// The supply bits of register 0xE0, the line each adds to the box's report and the style it asks.
struct SupplyCase {
    uint8_t bit;
    wchar_t const* line;
    PrWin::Style style;
};
inline SupplyCase const kSupplyCases[] = {
    {0x01, L"Too many modules! USB-Power supports not more than 4 Modules.\n", PrWin::StyleWarning},
    {0x02, L"Too many ICP channels! USB-Power supports not more than 5 Channels.\n", PrWin::StyleWarning},
    {0x04, L"Failure on 5V ADC power supply/reference\n", PrWin::StyleAlarm},
    {0x08, L"Failure on 24V ICP power supply\n", PrWin::StyleAlarm},
    {0x10, L"Temperature in VYR exceeds 55\u00B0C\n", PrWin::StyleWarning},
    {0x20, L"Failure on 3.3V main power supply\n", PrWin::StyleWarning},
    {0x40, L"Failure on 1.2V FPGA power supply\n", PrWin::StyleWarning},
    {0x80, L"Failure on 2.7V/12V ADC power supply\n", PrWin::StyleWarning},
};

// The blocks the demultiplexer sent, copied as they came.
class Sink {
public:
    void Take(CTrain const& train) {
        CTrain::SWagon const* cursor = train.begin();
        CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id(), cursor);
        if (wagon == nullptr || wagon == train.end())
            return;
        auto const* signal = dynamic_cast<CTypedSignal<uint32_t> const*>(wagon->object);
        if (signal == nullptr)
            return;
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_count;
        if (m_blocks.size() < kKept)
            m_blocks.emplace_back(*signal);
    }
    size_t Count() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_count;
    }
    std::vector<CTypedSignal<uint32_t>> Blocks() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_blocks;
    }

private:
    static constexpr size_t kKept = 64;
    std::mutex m_lock;
    size_t m_count = 0;
    std::vector<CTypedSignal<uint32_t>> m_blocks;
};

// The process's box system serves the container for the test, and is emptied after it.
class SystemFixture {
public:
    using TreeLines = std::vector<std::pair<std::wstring, std::wstring>>;
    explicit SystemFixture(boxsim::BoxDescription const& description = Described(), TreeLines const& extra = {},
                           bool wholeTree = false)
        : box(description) {
        fenwick::SetBoxSystemLink(&system);
        system.Clear();
        // Settings lines ("UsbEndpoints", a module's "-Serial") go to the application sea, the
        // "….Modules" lines make the tree.
        TreeLines tree;
        for (auto const& line : extra)
            if (line.first == L"UsbEndpoints")
                CSeaBase::ApplicationSea()->AddListLine(line.first.c_str(), line.second.c_str());
            else if (line.first.find(L".Modules") == std::wstring::npos)
                CSeaBase::ApplicationSea()->SetLine(line.first.c_str(), line.second.c_str());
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

// The box system module at the top of a headless tree: module, container, USB module on the
// simulated box and a demultiplexer, with a result shop; the settings in a fresh locals folder.
class ModuleFixture {
public:
    // `xml`, when given, is the saved box configuration "VyrConfiguration.xml" beside a
    // "VyrConfiguration.sea" that the settings name; with `sea` that sea is there without XML.
    explicit ModuleFixture(wchar_t const* missingError = L"11 3 12 13", std::string const& xml = {},
                           bool streaming = false, bool sea = false)
        : box(SystemFixture::Described()) {
        bool const named = !xml.empty() || sea;
        if (!xml.empty())
            std::ofstream(folder.Path() / "VyrConfiguration.xml") << xml;
        if (named)
            std::ofstream(folder.Path() / "VyrConfiguration.sea") << "";
        CSeaBase::Table table = CSeaBase::TakeTable();
        table.defaultLocalsPath = CString(platform::Utf8ToWide(folder.Path().string() + "/").c_str());
        CSeaBase::PutTable(std::move(table));
        CResourceSea& settings = *CSeaBase::ApplicationSea();
        settings.SetLine(L"VyrMissingError", missingError);
        if (named)
            settings.SetLine(L"VyrSystemConfigurationSea", L"VyrConfiguration.sea");
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
        static_cast<CResultShop_SequencerInterface&>(shop).OnInsertCandidate();
        fenwick::SetBoxSystemLink(&system);
        system.Clear();
        if (streaming) {
            // Below a thread head, the demultiplexer on the USB module's stream endpoint and a
            // sink on its blocks.
            settings.AddListLine(L"UsbEndpoints", L"6 2 In 8 8192 Stream Out");
            box.Box().EnableStream(true);
            SystemFixture::TreeLines lines = StreamingLines();
            lines.push_back({L"Root.Modules", L"CtInputWire Sink Blocks"});
            box.BuildTree(lines);
            auto* wire = dynamic_cast<CtInputWire*>(box.Find(L"Sink"));
            if (wire != nullptr)
                wire->Connect([this](CTrain const& train) { sink.Take(train); });
        } else {
            box.BuildTree({{L"Root.Modules", L"CVyrSystemModule System System"},
                           {L"System.Modules", L"CVyrContainer Box Box"},
                           {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"},
                           {L"Box.Modules", L"CVyrDataToMux Demux Demux"}});
        }
        module = dynamic_cast<CVyrSystemModule*>(box.Find(L"System"));
    }
    // Below a thread head the box system module, its container with the USB module and the
    // demultiplexer on the stream endpoint, whose blocks leave on the output wire "Blocks".
    static SystemFixture::TreeLines StreamingLines() {
        return {
            {L"Root.Modules", L"CThreadHead Head Head"},          {L"Head.Modules", L"CVyrSystemModule System System"},
            {L"System.Modules", L"CVyrContainer Box Box"},        {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"},
            {L"Usb.Modules", L"CModuleOutputWire Stream Stream"}, {L"Box.Modules", L"CVyrDataToMux Demux Demux"},
            {L"Demux.Modules", L"CModuleInputWire Input Stream"}, {L"Demux.Modules", L"CtOutputWire Output Blocks"}};
    }
    ~ModuleFixture() {
        box.DestroyTree();
        system.Clear();
        fenwick::SetBoxSystemLink(&box.system);
        CEvStoreServer<CResultShop>::Object().Release(-1);
    }
    std::vector<int> Codes(int mode) const {
        std::vector<int> codes;
        auto [first, last] = shop.FindErrorsForMode(mode);
        for (auto it = first; it != last; ++it)
            codes.push_back(it->second.Code);
        return codes;
    }
    // The first `channels` channels of the converter active, the clock at 48 kHz.
    void Activate(unsigned channels = 1) {
        CVyrBox& box0 = *system.FindBox(0);
        dynamic_cast<CVyrClock*>(box0.Child(0))->Setting().SetByName(L"ClockFrequency", L"48");
        for (unsigned i = 0; i < channels; ++i)
            dynamic_cast<CVyrAdcChannel*>(box0.Child(1)->Child(i))->SetByName(L"Active", L"true");
    }
    // On the streaming tree: two channels active, a test object inserted and the demultiplexer
    // sending blocks.
    CVyrDataToMux* InsertAndStream() {
        auto* demux = dynamic_cast<CVyrDataToMux*>(box.Find(L"Demux"));
        if (demux == nullptr)
            return nullptr;
        Activate(2);
        Send(&CVyrSystemModule::OnInsertCandidate);
        demux->SetActive(true);
        return demux;
    }
    void Send(long (CVyrSystemModule::*handler)(unsigned long, void const*, wchar_t const*, void const*),
              unsigned long number = 0) {
        (module->*handler)(number, nullptr, nullptr, nullptr);
    }

    CCentralMessageService service;
    seatest::TempFolder folder;
    BoxFixture box;
    CResultShop shop;
    CVyrSystem& system = CVyrSystem::Instance();
    CVyrSystemModule* module = nullptr;
    Sink sink;
};

}  // namespace fenwicktest
