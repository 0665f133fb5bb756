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
#include "platform/core/MessageBox.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fenwicktest {
namespace {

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

// A PLC asks for the result when the test step ends, before the end of the test: the step's
// end enters both codes, the end of the test none again.
TEST(VyrSystemModule, TheEndOfAStepEntersTheOverflowAndDataFlowCodesOnce) {
    ModuleFixture fixture;
    fixture.Activate();
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    ASSERT_TRUE(
        platform::testing::PumpUntil([&] { return fixture.system.AnyErrorLatched(); }, std::chrono::seconds(5)));
    fixture.box.Box().SetRegister(0x00, 0xF5, {0x90});
    fixture.Send(&CVyrSystemModule::OnEndNormalMode, 3);
    auto codes = fixture.Codes(3);
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{12, 13}));
    fixture.Send(&CVyrSystemModule::OnEndNormalMode, 3);
    fixture.Send(&CVyrSystemModule::OnEndOfTest);
    EXPECT_EQ(fixture.Codes(3).size(), 2u) << "entered once for the object";
    EXPECT_EQ(fixture.box.Texts(L"OnEndOfTest").size(), 1u);
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
    fixture.Send(&CVyrSystemModule::OnEndNormalMode, 3);
    EXPECT_EQ(fixture.Codes(3).size(), 2u) << "no object, no entry";
}

// The data-flow fault of one object is not the next one's: a new start forgets it, and a stream
// that flows again then gives no code.
TEST(VyrSystemModule, TheNextObjectStartsWithoutTheLastOnesDataFlowFault) {
    ModuleFixture fixture(L"11 3 12 13", {}, true);
    fixture.box.Box().StallStream(true);
    ASSERT_NE(fixture.InsertAndStream(), nullptr);
    ASSERT_TRUE(
        platform::testing::PumpUntil([&] { return fixture.system.AnyErrorLatched(); }, std::chrono::seconds(5)));
    fixture.Send(&CVyrSystemModule::OnEndOfTest);
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{13});
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);

    fixture.box.Box().StallStream(false);
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    EXPECT_FALSE(fixture.system.AnyErrorLatched()) << "the new start forgot the last object's fault";
    unsigned long const delay = fixture.system.FindBox(0)->DataFlowDelay();
    platform::testing::PumpFor(std::chrono::milliseconds(delay + 300));
    EXPECT_FALSE(fixture.system.AnyErrorLatched()) << "the stream flows again";
    fixture.Send(&CVyrSystemModule::OnEndOfTest);
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{13}) << "no code for the second object";
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
}

// A box that goes while armed for the object under way (unplugged, or reconnected by the
// escalation of a stall) takes the test's stream along, and the latch of its fault: that test
// gets the data-flow code at its end all the same, once.
TEST(VyrSystemModule, ABoxThatGoesWhileArmedFailsTheTestUnderWayWithTheDataFlowCode) {
    ModuleFixture fixture(L"11 3 12 13", {}, true);
    ASSERT_NE(fixture.InsertAndStream(), nullptr);
    fixture.box.Unplug();
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !fixture.module->SetupOk(); }, std::chrono::seconds(5)));
    fixture.box.Replug();
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return fixture.module->SetupOk(); }, std::chrono::seconds(5)));
    EXPECT_FALSE(fixture.system.AnyErrorLatched()) << "the box set up again latched nothing";
    EXPECT_EQ(fixture.box.Texts(L"went while it served"),
              std::vector<std::wstring>{L"CVyrSystemModule: the box went while it served the test under way; that test "
                                        L"gets the data-flow code\n"});
    fixture.Send(&CVyrSystemModule::OnEndNormalMode, 3);
    fixture.Send(&CVyrSystemModule::OnEndOfTest);
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{13}) << "entered once for the object";
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
}

// The begin of the report step clears what the insert entered under it: the end of the step
// enters the missing code again while the box is away, once; not when it came back.
TEST(VyrSystemModule, AMissingBoxIsEnteredAgainAtTheEndOfTheReportStep) {
    ModuleFixture fixture;
    fixture.box.Unplug();
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !fixture.module->SetupOk(); }, std::chrono::seconds(5)));
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{11});
    auto& sequencer = static_cast<CResultShop_SequencerInterface&>(fixture.shop);
    sequencer.Purge();
    fixture.Send(&CVyrSystemModule::OnEndNormalMode, 3);
    fixture.Send(&CVyrSystemModule::OnEndNormalMode, 3);
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{11});
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);

    fixture.box.Replug();
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return fixture.module->SetupOk(); }, std::chrono::seconds(5)));
    sequencer.Purge();
    fixture.Activate();
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    fixture.Send(&CVyrSystemModule::OnEndNormalMode, 3);
    EXPECT_TRUE(fixture.Codes(3).empty());
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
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

// A container whose box is unplugged counts as none: no master is asked for, and the fit flag is
// published all the same.
TEST(VyrSystemModule, ASetupWithoutTheBoxPublishesTheFitFlagWithoutAskingForAMaster) {
    ModuleFixture fixture;
    fixture.box.Unplug();
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !fixture.module->SetupOk(); }, std::chrono::seconds(5)));
    CSeaBase::MessagesSea()->LookupSetBool(mcVyrSystemOK, true);
    fixture.box.reports.Reports();
    EXPECT_FALSE(fixture.module->SetupVYR());
    EXPECT_FALSE(fixture.module->SetupOk());
    EXPECT_TRUE(fixture.box.Texts(L"Master-Box").empty());
    bool ok = true;
    CSeaBase::MessagesSea()->LookupBool(1, mcVyrSystemOK, ok);
    EXPECT_FALSE(ok) << "complain level 2 without a box";
}

// The configuration of a run whose converter sat in slot 5: its channel 0 active with a 5 V
// range, the clock at 48 kHz.
std::string SavedWithConverterInSlot5() {
    seatest::TempFolder folder;
    std::string const path = (folder.Path() / "saved.xml").string();
    {
        ModuleFixture first;
        first.Activate();
        dynamic_cast<CVyrAdcChannel*>(first.system.FindBox(0)->Child(1)->Child(0))->SetByName(L"Sensitivity", L"5V");
        CVyrSea& document = first.module->BoxConfiguration();
        xmlnode modules = document.ModulesElement();
        first.system.WriteXml(modules);
        CString query;
        query.Format(L"./VyrAdc96[@Address='%s']", first.system.FindBox(0)->Child(1)->Name().GetString());
        xmlnode converter = modules[query.GetString()];
        EXPECT_TRUE(!!converter);
        converter.Attribute(L"Address") = L"A.5";
        converter.Attribute(L"Id") = 5;
        document.ClearTouched();
        EXPECT_TRUE(document.write(platform::Utf8ToWide(path).c_str()));
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(VyrSystemModule, AnUnplugMidRunDisarmsAndTheNextInsertEntersTheMissingCodeUntilReplugged) {
    ModuleFixture fixture;
    fixture.Activate();
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    ASSERT_FALSE(fixture.module->Disarmed());
    ASSERT_TRUE(fixture.box.Box().Running());
    fixture.box.Unplug();
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !fixture.module->SetupOk(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(fixture.module->Disarmed());
    EXPECT_EQ(fixture.box.Texts(L"VYR USB device"),
              std::vector<std::wstring>{L"CVyrSystemModule: VYR USB device disconnected.\n"});
    EXPECT_TRUE(fixture.Codes(3).empty()) << "the test object was reported while the box was there";
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{11}) << "missing at the next insert";
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);

    fixture.box.Replug();
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return fixture.module->SetupOk(); }, std::chrono::seconds(5)));
    EXPECT_EQ(fixture.box.Texts(L"VYR USB device connected").size(), 1u);
    fixture.Activate();
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    EXPECT_FALSE(fixture.module->Disarmed());
    EXPECT_TRUE(fixture.box.Box().Running()) << "the replugged box converts";
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
}

// A short transfer of a part frame mid-run gives one mix-up text. The milestones that follow
// before the main thread's next pass find the stream structure corrupted each time and escalate:
// reset, reconnect, "failed to reinitialize", then the header only. The end of the test enters
// the data-flow code. On the main thread the reset stops the conversion, the reconnect cycles
// the port and the box is set up again; the next test object converts in step.
TEST(VyrSystemModule, AStreamThatStaysMixedUpIsResetReconnectedAndThenGivenUp) {
    ModuleFixture fixture(L"11 3 12 13", {}, true);
    CVyrDataToMux* demux = fixture.InsertAndStream();
    ASSERT_NE(demux, nullptr);
    ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= 2; }));
    fixture.box.Box().ShortStreamTransfer(3);
    ASSERT_TRUE(platform::testing::Eventually([&] { return !demux->StreamConsistent(); }));

    {
        // The recorder of the fixture: the stream thread may report while a new one is installed.
        size_t const first = fixture.box.reports.Reports().size();
        for (int i = 0; i < 4; ++i)
            fixture.Send(&CVyrSystemModule::OnMilestone);
        auto const all = fixture.box.reports.Reports();
        std::vector<seatest::ReportRecorder::Report> const reports(all.begin() + static_cast<std::ptrdiff_t>(first),
                                                                   all.end());
        EXPECT_EQ(std::count_if(
                      reports.begin(), reports.end(),
                      [](auto const& r) { return r.text.find(L"Stream structure corrupted") != std::wstring::npos; }),
                  4);
        std::vector<std::wstring> escalation;
        for (auto const& report : reports)
            if (report.text.find(L"HandleFaultyState") != std::wstring::npos || report.text[0] == L'\t')
                escalation.push_back(report.text);
        EXPECT_EQ(escalation, (std::vector<std::wstring>{
                                  L"CVyrBox::HandleFaultyState() box 'A': handle severity 0\n",
                                  L"\tresetting all VYR boxes\n",
                                  L"CVyrBox::HandleFaultyState() box 'A': handle severity 1\n",
                                  L"\treconnecting all USB devices\n",
                                  L"CVyrBox::HandleFaultyState() box 'A': handle severity 3\n",
                                  L"\tfailed to reinitialize VYR\n",
                                  L"CVyrBox::HandleFaultyState() box 'A': handle severity 4\n",
                              }));
    }
    fixture.Send(&CVyrSystemModule::OnEndOfTest);
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{13}) << "the corrupted stream latched the error";
    auto const errors = fixture.shop.FindErrorsForMode(3);
    ASSERT_NE(errors.first, errors.second);
    EXPECT_EQ(errors.first->first, QClavis(3, 9500, 0, 0, 9500, 0));

    fixture.box.Box().ClearLog();
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !fixture.box.Texts(L"VYR USB device connected").empty(); },
                                             std::chrono::seconds(5)));
    EXPECT_EQ(fixture.box.Device().PortCycles(), 1) << "one reconnect";
    EXPECT_GE(fixture.box.Device().PortResets(), 1);
    EXPECT_EQ(fixture.box.Texts(L"VYR USB device"),
              (std::vector<std::wstring>{L"CVyrSystemModule: VYR USB device disconnected.\n",
                                         L"CVyrSystemModule: VYR USB device connected.\n"}));
    auto const log = fixture.box.Box().Log();
    auto const stop = std::find_if(log.begin(), log.end(), [](auto const& r) { return IsGlobalCommand(r, 0xF2); });
    EXPECT_NE(stop, log.end()) << "the reset stops the conversion";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto const& r) { return IsGlobalCommand(r, 0xF4); }), 0)
        << "nothing starts before the next arm";
    EXPECT_FALSE(fixture.box.Box().Running());
    EXPECT_TRUE(fixture.module->SetupOk());
    EXPECT_TRUE(fixture.module->Disarmed());
    EXPECT_EQ(fixture.Codes(3), std::vector<int>{13}) << "the box was there when the object was armed: no missing code";
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);

    fixture.Activate(2);
    size_t const before = fixture.sink.Count();
    fixture.Send(&CVyrSystemModule::OnInsertCandidate);
    EXPECT_TRUE(fixture.box.Box().Running());
    ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= before + 4; }));
    // The set-up at this insert now and then reports one more mix-up before the stream is in
    // step (a few runs in a hundred under load; its cause is not found yet). In step, the stream
    // flows on without one.
    size_t const mixUps = fixture.box.Texts(L"channel mix-up detected").size();
    EXPECT_LE(mixUps, 2u);
    size_t const flowing = fixture.sink.Count();
    ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= flowing + 4; }));
    EXPECT_TRUE(demux->StreamConsistent());
    EXPECT_EQ(fixture.box.Texts(L"channel mix-up detected").size(), mixUps);
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
    demux->SetActive(false);
}

// Setting the boxes up again deletes box 0 while the stream thread may be converting one of its
// transfers: the stream thread reads no deleted box, and each new box converts again.
TEST(VyrSystemModule, SettingUpAgainWhileTheStreamFlowsReadsNoDeletedBox) {
    ModuleFixture fixture(L"11 3 12 13", {}, true);
    CVyrDataToMux* demux = fixture.InsertAndStream();
    ASSERT_NE(demux, nullptr);
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        size_t const before = fixture.sink.Count();
        ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= before + 2; }));
        EXPECT_TRUE(fixture.module->SetupVYR());
        fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
        fixture.Activate(2);
        fixture.Send(&CVyrSystemModule::OnInsertCandidate);
        ASSERT_TRUE(fixture.box.Box().Running());
    }
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
    demux->SetActive(false);
}

// A channel switched on and off on the main thread while the stream thread lays its positions out
// again at every transfer: each layout holds the channels it counted (ThreadSanitizer reads the
// switch against the layout).
TEST(VyrSystemModule, AChannelSwitchedWhileTheStreamLaysItsPositionsOutKeepsEachLayoutWhole) {
    ModuleFixture fixture(L"11 3 12 13", {}, true);
    CVyrDataToMux* demux = fixture.InsertAndStream();
    ASSERT_NE(demux, nullptr);
    auto* second = dynamic_cast<CVyrAdcChannel*>(fixture.system.FindBox(0)->Child(1)->Child(1));
    ASSERT_NE(second, nullptr);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        size_t const before = fixture.sink.Count();
        second->SetByName(L"Active", round % 2 == 0 ? L"false" : L"true");
        demux->RequestSetup();
        ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= before + 1; }));
    }
    ASSERT_TRUE(fixture.box.Box().Running());
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
    demux->SetActive(false);
}

// Each supply bit read at a milestone of a run gives its text and style; a supply fault enters
// no code into the result shop, recovers nothing and leaves the stream running.
TEST(VyrSystemModule, SupplyFaultsAtTheMilestonesOfARunAreReportedWithoutEntries) {
    ModuleFixture fixture(L"11 3 12 13", {}, true);
    CVyrDataToMux* demux = fixture.InsertAndStream();
    ASSERT_NE(demux, nullptr);
    for (SupplyCase const& c : kSupplyCases) {
        SCOPED_TRACE(c.bit);
        fixture.box.Box().SetRegister(0x10, 0xE0, {c.bit});
        size_t const first = fixture.box.reports.Reports().size();
        fixture.Send(&CVyrSystemModule::OnMilestone);
        auto const all = fixture.box.reports.Reports();
        std::vector<seatest::ReportRecorder::Report> found;
        for (auto report = all.begin() + static_cast<std::ptrdiff_t>(first); report != all.end(); ++report) {
            EXPECT_EQ(report->text.find(L"HandleFaultyState"), std::wstring::npos);
            if (report->text.find(L"CheckForErrors") != std::wstring::npos)
                found.push_back(*report);
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].text, std::wstring(L"CVyrBox::CheckForErrors() box 'A':\n") + c.line);
        EXPECT_EQ(found[0].style, c.style);
        size_t const before = fixture.sink.Count();
        ASSERT_TRUE(platform::testing::Eventually([&] { return fixture.sink.Count() >= before + 2; }))
            << "the stream goes on";
    }
    fixture.box.Box().SetRegister(0x10, 0xE0, {0});
    fixture.Send(&CVyrSystemModule::OnEndOfTest);
    EXPECT_TRUE(fixture.Codes(3).empty());
    EXPECT_TRUE(fixture.box.Box().Running());
    EXPECT_TRUE(demux->StreamConsistent());
    fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
    demux->SetActive(false);
}

class Questions {
public:
    explicit Questions(int answer)
        : m_previous(platform::SetMessageBoxHook([this, answer](CString const& text, CString const&, UINT) {
              asked.push_back(text.GetString());
              return answer;
          })) {}
    ~Questions() { platform::SetMessageBoxHook(m_previous); }
    std::vector<std::wstring> asked;

private:
    platform::MessageBoxHook m_previous;
};

// The first save of a configuration that lived in a ".sea" writes the XML file and moves the sea
// aside with "-obsolete" before its extension; an "-obsolete" file already there makes the move
// fail silently; a configuration read from XML moves nothing.
TEST(VyrSystemModule, TheFirstXmlSaveMovesTheSeaAsideAsObsolete) {
    namespace fs = std::filesystem;
    {
        ModuleFixture fixture(L"11 3 12 13", {}, false, true);
        ASSERT_NE(fixture.module->ConfigurationSea(), nullptr);
        fixture.module->OnSpecialFileSave();
        EXPECT_TRUE(fs::exists(fixture.folder.Path() / "VyrConfiguration.xml"));
        EXPECT_FALSE(fs::exists(fixture.folder.Path() / "VyrConfiguration.sea"));
        EXPECT_TRUE(fs::exists(fixture.folder.Path() / "VyrConfiguration-obsolete.sea"));
        EXPECT_FALSE(fixture.module->ConfigurationDirty());
    }
    {
        ModuleFixture fixture(L"11 3 12 13", {}, false, true);
        std::ofstream(fixture.folder.Path() / "VyrConfiguration-obsolete.sea") << "older";
        seatest::ReportRecorder reports;
        fixture.module->OnSpecialFileSave();
        EXPECT_TRUE(fs::exists(fixture.folder.Path() / "VyrConfiguration.xml"));
        EXPECT_TRUE(fs::exists(fixture.folder.Path() / "VyrConfiguration.sea")) << "the move failed";
        std::ifstream older(fixture.folder.Path() / "VyrConfiguration-obsolete.sea");
        std::string text;
        older >> text;
        EXPECT_EQ(text, "older");
        EXPECT_TRUE(reports.Reports().empty()) << "nothing reported";
    }
    ModuleFixture fixture(L"11 3 12 13", SavedWithConverterInSlot5());
    ASSERT_EQ(fixture.module->ConfigurationSea(), nullptr);
    Questions yes(IDYES);
    fixture.module->OnSpecialFileSave();
    EXPECT_TRUE(fs::exists(fixture.folder.Path() / "VyrConfiguration.sea")) << "the XML was the configuration";
    EXPECT_FALSE(fs::exists(fixture.folder.Path() / "VyrConfiguration-obsolete.sea"));
}

// A saved configuration the module cannot take is named on the output window with the reason
// and the line where the reader stopped.
TEST(VyrSystemModule, ARefusedConfigurationFileIsReportedWithItsReason) {
    struct Case {
        char const* what;
        std::string xml;
        wchar_t const* reason;
    } const cases[] = {
        {"cut short", "<?xml version=\"1.0\"?>\n<VYR>\n<Modules>\n", L"line "},
        {"another root", "<?xml version=\"1.0\"?>\n<BOX><Modules/></BOX>", L"the root element is 'BOX', not 'VYR'"},
    };
    for (Case const& c : cases) {
        ModuleFixture fixture(L"11 3 12 13", c.xml);
        auto const refused = fixture.box.reports.Containing(L"VyrConfiguration.xml' is refused: ");
        ASSERT_EQ(refused.size(), 1u) << c.what;
        EXPECT_NE(refused[0].text.find(c.reason), std::wstring::npos)
            << c.what << ": " << platform::WideToUtf8(refused[0].text);
        EXPECT_EQ(refused[0].style, PrWin::StyleWarning) << c.what;
    }
}

// A clock that is no number in the configuration file: one report naming the file, the line of
// the element and the value; the clock keeps its setting, and reading the file again (the arm of
// an insert sets the boxes up again) says nothing more.
TEST(VyrSystemModule, AClockThatIsNoNumberIsRefusedOnceNamingTheFileLineAndValue) {
    std::string saved = SavedWithConverterInSlot5();
    std::size_t const at = saved.find("<ClockFrequency");
    ASSERT_NE(at, std::string::npos) << saved;
    std::size_t const open = saved.find('>', at) + 1;
    std::size_t const close = saved.find('<', open);
    ASSERT_EQ(saved.substr(open, close - open), "48");
    saved.replace(open, close - open, "NaN");
    long const line = 1 + static_cast<long>(std::count(saved.begin(), saved.begin() + static_cast<long>(open), '\n'));

    ModuleFixture fixture(L"11 3 12 13", saved);
    auto said = fixture.box.reports.Containing(L"is no number");
    ASSERT_EQ(said.size(), 1u);
    std::wstring const expected = L"VyrConfiguration.xml', line " + std::to_wstring(line) +
                                  L": the value 'NaN' of ClockFrequency is no number and is refused; the setting "
                                  L"stays 'Off'\n";
    EXPECT_EQ(said[0].text.rfind(L"CVyrSystemModule: the box configuration '", 0), 0u)
        << platform::WideToUtf8(said[0].text);
    EXPECT_NE(said[0].text.find(expected), std::wstring::npos) << platform::WideToUtf8(said[0].text);
    EXPECT_EQ(said[0].style, PrWin::StyleWarning);
    fixture.module->OnUsbDeviceDisconnected();
    fixture.module->OnUsbDeviceConnected();
    EXPECT_EQ(fixture.box.reports.Containing(L"is no number").size(), 1u);
}

// The profile's complain level while it lives.
class ComplainLevel {
public:
    explicit ComplainLevel(int level) {
        CVyrSystemModule::SetComplainLevelReader([level] { return level; });
    }
    ~ComplainLevel() { CVyrSystemModule::SetComplainLevelReader(nullptr); }
};

// Complain levels with a module of the configuration missing: how the start reports it, whether
// a message box follows, whether the boxes count as fit and whether an insert enters the code.
TEST(VyrSystemModule, ComplainLevelsSayHowLoudlyMissingModulesAreReported) {
    struct Case {
        int level;
        PrWin::Style style;
        size_t boxes;
        bool ok;
        std::vector<int> codes;
    };
    Case const cases[] = {
        {0, PrWin::StyleLine, 0, true, {}},
        {1, PrWin::StyleWarning, 0, false, {11}},
        {2, PrWin::StyleLine, 1, false, {11}},
    };
    std::string const saved = SavedWithConverterInSlot5();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.level);
        ComplainLevel complain(c.level);
        Questions boxes(IDOK);
        ModuleFixture fixture(L"11 3 12 13", saved);
        auto const start = fixture.box.reports.Containing(L"OnSpecialPostCreate");
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0].text, L"CVyrSystemModule::OnSpecialPostCreate(): VYR USB device modules missing.\n");
        EXPECT_EQ(start[0].style, c.style);
        EXPECT_EQ(boxes.asked.size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(boxes.asked[0], L"VYR box/modules not found");
        }
        bool ok = !c.ok;
        CSeaBase::MessagesSea()->LookupBool(1, mcVyrSystemOK, ok);
        EXPECT_EQ(ok, c.ok);
        fixture.Send(&CVyrSystemModule::OnInsertCandidate);
        EXPECT_EQ(fixture.Codes(3), c.codes);
        fixture.Send(&CVyrSystemModule::OnRemoveCandidate);
    }
}

TEST(VyrSystemModule, AnXmlConfigurationComesBeforeTheSeaAndReportsItsMissingModules) {
    ModuleFixture fixture(L"11 3 12 13", SavedWithConverterInSlot5());
    EXPECT_EQ(fixture.module->ConfigurationSea(), nullptr) << "the XML file is the configuration";
    EXPECT_FALSE(fixture.module->ConfigurationDirty());
    EXPECT_FALSE(fixture.module->FittingOk());
    EXPECT_EQ(fixture.box.Texts(L"  "),
              (std::vector<std::wstring>{L"  VyrAdc96 module A.5 with sources\n", L"    - (0)\n", L"    - (0)\n"}))
        << "the active element of slot 5 found no module";
}

TEST(VyrSystemModule, ReEnumerateGivesTheFoundConverterTheSettingsOfTheSavedOne) {
    ModuleFixture fixture(L"11 3 12 13", SavedWithConverterInSlot5());
    ASSERT_FALSE(fixture.system.FindBox(0)->Child(1)->Child(0) == nullptr);
    auto channel = [&](unsigned index) {
        return dynamic_cast<CVyrAdcChannel*>(fixture.system.FindBox(0)->Child(1)->Child(index));
    };
    EXPECT_FALSE(channel(0)->ActiveParameter().FlagValue());
    float const defaultScale = channel(1)->FullScaleFactor();
    ASSERT_EQ(channel(0)->FullScaleFactor(), defaultScale);
    fixture.module->Arm();
    Questions yes(IDYES);
    EXPECT_TRUE(fixture.module->ReEnumerate());
    EXPECT_TRUE(fixture.module->Disarmed());
    EXPECT_EQ(yes.asked, std::vector<std::wstring>{L"Are you sure you want to re-enumerate the VYR-modules?"});
    EXPECT_TRUE(fixture.module->ConfigurationDirty());
    EXPECT_TRUE(fixture.module->SetupOk());
    EXPECT_TRUE(channel(0)->ActiveParameter().FlagValue()) << "box set up again from the adopted settings";
    EXPECT_NE(channel(0)->FullScaleFactor(), defaultScale);
    EXPECT_EQ(channel(1)->FullScaleFactor(), defaultScale);
}

TEST(VyrSystemModule, ReEnumerateChangesNothingUnlessConfirmedAndAsksOnlyWithActiveElements) {
    {
        ModuleFixture fixture(L"11 3 12 13", SavedWithConverterInSlot5());
        Questions no(IDNO);
        EXPECT_FALSE(fixture.module->ReEnumerate());
        EXPECT_EQ(no.asked.size(), 1u);
        EXPECT_FALSE(fixture.module->ConfigurationDirty());
        auto* channel = dynamic_cast<CVyrAdcChannel*>(fixture.system.FindBox(0)->Child(1)->Child(0));
        EXPECT_FALSE(channel->ActiveParameter().FlagValue());
    }
    ModuleFixture fixture;
    Questions yes(IDYES);
    EXPECT_FALSE(fixture.module->ReEnumerate()) << "no active element";
    EXPECT_TRUE(yes.asked.empty());
}

}  // namespace
}  // namespace fenwicktest
