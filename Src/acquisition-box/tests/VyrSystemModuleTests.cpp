// The box system module at the top of a headless tree (module → container → USB module on the
// simulated box, with a demultiplexer and a result shop): set-up at start with the firmware
// log, arming at insert, the FIFO overflow and data-flow codes at the end of a test, disarming
// at remove, the settings it reads and the fit flag it publishes.

#include "VyrSystemSupport.h"

#include "acquisition-box/VyrSystemModule.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Runcible/CentralMessageService.h"

#include "platform/core/CodePage.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fenwicktest {
namespace {

class ModuleFixture {
public:
    explicit ModuleFixture(wchar_t const* missingError = L"11 3 12 13") : box(SystemFixture::Described()) {
        CSeaBase::Table table = CSeaBase::TakeTable();
        table.defaultLocalsPath = CString(platform::Utf8ToWide(folder.Path().string() + "/").c_str());
        CSeaBase::PutTable(std::move(table));
        CResourceSea& sea = *CSeaBase::ApplicationSea();
        sea.SetLine(L"VyrMissingError", missingError);
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
        static_cast<CResultShop_SequencerInterface&>(shop).OnInsertCandidate();
        fenwick::SetBoxSystemLink(&system);
        system.Clear();
        box.BuildTree({{L"Root.Modules", L"CVyrSystemModule System System"},
                       {L"System.Modules", L"CVyrContainer Box Box"},
                       {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"},
                       {L"Box.Modules", L"CVyrDataToMux Demux Demux"}});
        module = dynamic_cast<CVyrSystemModule*>(box.Find(L"System"));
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
    void Activate() {
        CVyrBox& box0 = *system.FindBox(0);
        dynamic_cast<CVyrClock*>(box0.Child(0))->Setting().SetByName(L"ClockFrequency", L"48");
        dynamic_cast<CVyrAdcChannel*>(box0.Child(1)->Child(0))->SetByName(L"Active", L"true");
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
};

bool IsGlobalCommand(boxsim::Record const& record, uint8_t code) { return record[1] == code && record[0] == 1; }

TEST(VyrSystemModule, StartSetsTheBoxesUpAndWritesTheFirmwareLog) {
    ModuleFixture fixture;
    ASSERT_NE(fixture.module, nullptr);
    EXPECT_TRUE(fixture.module->SetupOk());
    ASSERT_NE(fixture.module->Container(), nullptr);
    ASSERT_NE(fixture.module->Container()->Box(), nullptr);
    EXPECT_TRUE(fixture.system.Configured());
    EXPECT_TRUE(fixture.module->ConfigurationDirty()) << "no XML file yet";
    EXPECT_NE(fixture.module->ConfigurationSea(), nullptr) << "the settings live in VyrConfiguration.sea";
    std::ifstream log(platform::WideToUtf8(fixture.module->FirmwareLogPath().GetString()));
    ASSERT_TRUE(log.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    std::string const dashes(60, '-');
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], dashes);
    EXPECT_EQ(lines[1], "VYR-Box 'A' (VYR 28) firmware versions:");
    EXPECT_EQ(lines[2], dashes);
    EXPECT_EQ(lines[3], "Box\tModule\tElement\tSlot\tKind of PIC\tVersion\t(Hex)\tDate");
    auto const setup = std::find(lines.begin(), lines.end(), "VYR-Box 'A' setup:");
    ASSERT_NE(setup, lines.end());
    EXPECT_EQ(*(setup - 1), dashes);
    EXPECT_EQ(*(setup + 1), dashes);
    std::string tail;
    for (auto line = setup + 2; line != lines.end(); ++line)
        tail += *line + "\n";
    EXPECT_EQ(tail, platform::WideToUtf8(fixture.module->Container()->Box()->SetupDescription().GetString()));
}

TEST(VyrSystemModule, AShortMissingErrorEntryGrowsToFourValues) {
    ModuleFixture fixture(L"11 3");
    EXPECT_EQ(fixture.module->MissingCode(), 11);
    EXPECT_EQ(fixture.module->ReportMode(), 3);
    EXPECT_EQ(fixture.module->OverflowCode(), -1);
    EXPECT_EQ(fixture.module->DataFlowCode(), -1);
    EXPECT_EQ(CSeaBase::ApplicationSea()->FindEntry(L"VyrMissingError")->NValues(), 4u);
}

TEST(VyrSystemModule, InsertArmsRemoveDisarmsAndAnOverflowIsEnteredAtTheEnd) {
    ModuleFixture fixture;
    fixture.Activate();
    fixture.box.Box().ClearLog();
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    EXPECT_FALSE(fixture.module->Disarmed());
    EXPECT_TRUE(fixture.box.Box().Running());
    auto log = fixture.box.Box().Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto const& r) { return IsGlobalCommand(r, 0xF4); }), 1);
    EXPECT_TRUE(fixture.module->Arm()) << "armed again: nothing new starts";
    log = fixture.box.Box().Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto const& r) { return IsGlobalCommand(r, 0xF4); }), 1);

    fixture.box.Box().SetRegister(0x00, 0xF5, {0x90});
    fixture.Send(&CVyrSystemModule::OnMilestone);
    fixture.box.Box().SetRegister(0x00, 0xF5, {0x10});
    fixture.Send(&CVyrSystemModule::OnEndOfTest);
    EXPECT_EQ(fixture.box.Texts(L"OnEndOfTest"),
              std::vector<std::wstring>{L"CVyrSystemModule::OnEndOfTest(): VYR ADC-FIFO overflow!\n"});
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{12});

    fixture.box.Box().ClearLog();
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
    EXPECT_TRUE(fixture.module->Disarmed());
    log = fixture.box.Box().Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto const& r) { return IsGlobalCommand(r, 0xF2); }), 1);
    EXPECT_FALSE(fixture.box.Box().Running());
}

TEST(VyrSystemModule, ARunWithoutDataEntersTheDataFlowCodeThoughTheBoxIsMaster) {
    ModuleFixture fixture;
    fixture.Activate();
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    ASSERT_TRUE(fixture.system.MasterBox() != nullptr);
    ASSERT_TRUE(
        platform::testing::PumpUntil([&] { return fixture.system.AnyErrorLatched(); }, std::chrono::seconds(5)));
    fixture.Send(&CVyrSystemModule::OnEndOfTest);
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{13});
}

TEST(VyrSystemModule, TheFitFlagFollowsTheSetup) {
    ModuleFixture fixture;
    bool ok = false;
    CSeaBase::MessagesSea()->LookupBool(1, mcVyrSystemOK, ok);
    EXPECT_TRUE(ok);
    fixture.module->OnUsbDeviceDisconnected();
    EXPECT_FALSE(fixture.module->SetupOk());
    CSeaBase::MessagesSea()->LookupBool(1, mcVyrSystemOK, ok);
    EXPECT_FALSE(ok) << "complain level 2 without a box";
    EXPECT_EQ(fixture.box.Texts(L"disconnected"),
              std::vector<std::wstring>{L"CVyrSystemModule: VYR USB device disconnected.\n"});
    fixture.module->SetConfigurationCheck(0);
    fixture.module->UpdateSystemOkFlag();
    CSeaBase::MessagesSea()->LookupBool(1, mcVyrSystemOK, ok);
    EXPECT_TRUE(ok) << "without the configuration check the boxes count as fit";
}

}  // namespace
}  // namespace fenwicktest
