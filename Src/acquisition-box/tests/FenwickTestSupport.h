#pragma once
// What the box library's tests share: fresh seas and a fresh simulated bus per test with one box
// that interprets commands, a module tree "container → USB interface module" over it, and a box
// system stand-in that hands out box 0 and records what the container asks of it.

#include "acquisition-box/FenwickWindows.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrContainer.h"
#include "acquisition-box/VyrSystemLink.h"

#include "usb-interface/UsbInterfaceModule.h"
#include "usb-interface/simulator/BoxCommands.h"

#include "LinkwellTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fenwicktest {

// The box system as the container sees it: box 0 with the given identification, configured
// when `configures` is set; every call is noted by name.
class BoxSystemStandIn : public fenwick::BoxSystemLink {
public:
    BoxSystemStandIn();
    ~BoxSystemStandIn() override;

    CVyrBox* Box(unsigned index) override;
    CVyrBox* GetBox0() override;
    void DeleteBox0() override;
    CResourceSea* ConfigurationSea() override { return sea; }
    bool ConfigureBox(CVyrBox& box, CVyrBoxModuleInterface& container) override;
    void ReadBoxSettings(CVyrBox&) override { calls.push_back(L"ReadBoxSettings"); }
    void WriteBoxSettings(CVyrBox&) override { calls.push_back(L"WriteBoxSettings"); }
    void ApplyBoxSettings(CVyrBox&) override { calls.push_back(L"ApplyBoxSettings"); }
    void ApplyChanges(CVyrBox&) override { calls.push_back(L"ApplyChanges"); }
    bool StartConversion() override;
    bool StopConversion() override;
    int MasterSamplingFrequency() override { return masterFrequency; }
    int MaxClockFrequency() override { return maxClock; }

    int modelCode = 2;
    int masterVersion = 7;
    bool configures = true;
    bool makesBox = true;
    CResourceSea* sea = nullptr;
    int masterFrequency = 0;
    int maxClock = 100;
    std::unique_ptr<CVyrBox> box;
    std::vector<std::wstring> calls;
};

// A box "S1" on a fresh bus with its interpreter, and the tree over it.
class BoxFixture {
public:
    explicit BoxFixture(boxsim::BoxDescription const& description = StandardBox());
    ~BoxFixture();

    static boxsim::BoxDescription StandardBox();
    // The container with its USB module, and the further list lines.
    void Build(std::vector<std::pair<std::wstring, std::wstring>> const& extra = {});
    CModule* Find(wchar_t const* name) { return m_tree.Find(name); }
    // The tree goes (its threads end); the box and its log stay.
    void DestroyTree() { m_tree.Destroy(); }
    // A tree of the given lines only, with a container "Box" and a USB module "Usb" somewhere.
    void BuildTree(std::vector<std::pair<std::wstring, std::wstring>> const& lines);
    // The USB module opened with the command endpoints only.
    void OpenCommands();
    // The box leaves the bus; replugged, a box of the same description and serial comes back
    // with a fresh register file and log.
    void Unplug();
    void Replug();
    CVyrContainer& Container() { return *m_container; }
    CUsbInterfaceModule& Usb() { return *m_usb; }
    boxsim::BoxCommandInterpreter& Box() { return *m_interpreter; }
    boxsim::SimulatedBox& Device() { return *m_device; }
    // The fixture's bus, for further boxes.
    boxsim::SimulatedBus& Bus() { return m_bus.Bus(); }
    std::vector<std::wstring> Texts(wchar_t const* fragment) { return linkwelltest::ReportTexts(reports, fragment); }

    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    BoxSystemStandIn system;

private:
    boxsim::ScopedSimulatedBus m_bus;
    std::shared_ptr<boxsim::SimulatedBox> m_device;
    std::unique_ptr<boxsim::BoxCommandInterpreter> m_interpreter;
    boxsim::BoxDescription m_description;
    linkwelltest::Tree m_tree;
    CVyrContainer* m_container = nullptr;
    CUsbInterfaceModule* m_usb = nullptr;
};

// The window library as a user who picks `answer` in every file choice and watches the
// transfers' progress: each step is noted in `events` ("caption <text>", "range <n>", "show",
// "at <n>", "+<n>"), as are the waits a container is given `Wait` for ("wait <ms>"). The other
// windows are none. Installed for its lifetime.
class FileChooser : public fenwick::FenwickWindows {
public:
    FileChooser();
    ~FileChooser() override;

    unsigned MenuBase(CMenu*) override { return 0; }
    void AddMenuEntries(CMenu*, std::vector<fenwick::MenuEntry> const&) override {}
    std::unique_ptr<fenwick::SettingsSheet> MakeSettingsSheet(CVyrContainer&, CString const&) override { return {}; }
    std::unique_ptr<fenwick::SystemDialog> MakeSystemDialog(CVyrSystemModule&) override { return {}; }
    std::unique_ptr<fenwick::DemuxDialog> MakeDemuxDialog(CVyrDataToMux&) override { return {}; }
    std::unique_ptr<fenwick::StatusDialog> MakeStatusDialog(CVyrBoxModuleInterface&) override { return {}; }
    std::unique_ptr<fenwick::ModuleStatusDialog> MakeModuleStatusDialog(fenwick::ModuleStatusKind,
                                                                        CVyrModule&) override {
        return {};
    }
    CString ChooseFile(CString const& title, wchar_t const* filter, CString const& folder) override;
    std::unique_ptr<fenwick::FlashProgress> MakeFlashProgress() override;
    int QueryBootSector() override {
        events.push_back(L"boot sector");
        return bootSector;
    }
    // The container's waits go to `events` and pass at once.
    void Wait(CVyrContainer& container);

    struct Question {
        std::wstring title, filter, folder;
    };
    std::vector<Question> asked;
    CString answer;
    int bootSector = 0x102;
    std::vector<std::wstring> events;

private:
    fenwick::FenwickWindows* m_previous;
};

// Hexadecimal of the records, one group of 22 digits per record, groups separated by a blank.
std::string Hex(std::vector<boxsim::Record> const& records);
std::string TestData();

}  // namespace fenwicktest
