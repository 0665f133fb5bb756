// The box system and its box on the simulated box: identification and the modules made from it,
// the order of settings, FIFO reset, start and stop, the checks of supplies, FIFO and sync, the
// escalating recovery and the delayed data-flow check.

#include "VyrSystemSupport.h"

#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSystem.h"

#include "Runcible/CentralMessageService.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fenwicktest {
namespace {

using Records = std::vector<boxsim::Record>;

// Byte 1 holds the code in a global command but the module address in a register write, so byte 0
// must be 1 as well before a record counts.
bool IsGlobal(boxsim::Record const& record, uint8_t code) { return record[1] == code && record[0] == 1; }
// A register write carries the module address in byte 1, the register in byte 3 and its data from
// byte 4 on.
bool IsWrite(boxsim::Record const& record, uint8_t module, uint8_t reg) {
    return record[1] == module && record[2] == 0x03 && record[3] == reg;
}

// The positions in the log of the records that `match` accepts.
template <class Match>
std::vector<size_t> Where(Records const& log, Match match) {
    // The positions come out ascending, so front() is the first match and back() the last; the
    // order checks below rely on that. Without a match the result is empty, so a test has to
    // assert on it before it calls back().
    std::vector<size_t> at;
    for (size_t i = 0; i < log.size(); ++i)
        if (match(log[i]))
            at.push_back(i);
    return at;
}

TEST(VyrSystem, ConnectIdentifiesTheBoxAndMakesItsModulesFromTheRegisters) {
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    CVyrBox& box = fixture.Box0();
    // Described() sets nothing but the module list, so the kind and the host, master, USB logic
    // and power versions expected here are the defaults of the simulated box. A change of those
    // defaults shows up here first.
    EXPECT_EQ(box.Info().kind, 2);
    EXPECT_EQ(box.Info().host.version, 9);
    EXPECT_EQ(box.Info().master.version, 7);
    EXPECT_EQ(box.Info().usbLogic.version, 13);
    EXPECT_EQ(box.Info().power.version, 5);
    ASSERT_EQ(box.Info().moduleCount, 2);
    EXPECT_EQ(box.Info().modules[0].moduleClass, 4);
    EXPECT_EQ(box.Info().modules[0].controller.version, 12);
    EXPECT_EQ(box.Info().modules[1].controller.firmwareKind, 2);
    EXPECT_TRUE(box.IsMaster());
    EXPECT_TRUE(box.NumberedAcknowledgeSupported());
    // Two modules give three children because child 0 is the clock. A module's slot therefore
    // equals its place in the description plus one, which is why Activate() takes slot 1 for the
    // converter.
    ASSERT_EQ(box.Children().size(), 3u);
    EXPECT_NE(dynamic_cast<CVyrClock*>(box.Child(0)), nullptr);
    EXPECT_NE(dynamic_cast<CVyrAdc96*>(box.Child(1)), nullptr);
    EXPECT_NE(dynamic_cast<CVyrRpmQrt24*>(box.Child(2)), nullptr);
    EXPECT_EQ(std::wstring(box.Child(1)->Name().GetString()), L"A.0");
    EXPECT_EQ(box.MaxClockFrequency(), 100);
    EXPECT_EQ(fixture.system.MaxClockFrequency(), 100);
    EXPECT_TRUE(fixture.system.Configured());
}

TEST(VyrSystem, IdentificationCases) {
    struct Case {
        char const* name;
        boxsim::BoxDescription description;
        // Counts the clock too: 1 means that no module was made, 2 that the clock and one module
        // were.
        size_t children;
        wchar_t const* message;
    };
    boxsim::BoxDescription empty;
    boxsim::BoxDescription dac;
    dac.modules = {{0x20, 3, 1, 1}};
    boxsim::BoxDescription unknownAdc;
    unknownAdc.modules = {{0x41, 4, 9, 1}};
    boxsim::BoxDescription unknownRpm;
    unknownRpm.modules = {{0x81, 1, 7, 1}};
    // The outdated logic is reported but does not stop the configuration, so the converter is
    // still made. Version 14 is 0x0e, one below the 0x0f in the text. The limit depends on the
    // kind: the default box of kind 2 has version 13 and the "empty list" case expects no report
    // from it.
    boxsim::BoxDescription oldLogic;
    oldLogic.kind = 1;
    oldLogic.usbLogicVersion = 14;
    oldLogic.modules = {{0x41, 4, 2, 12}};
    Case const cases[] = {
        {"empty list: the clock only", empty, 1, nullptr},
        {"converter address 32: nothing", dac, 1, nullptr},
        {"unknown ADC type", unknownAdc, 1, L"CVyrBox::Configure() box 'A': Unknown ADC module of type '9' ignored\n"},
        {"unknown RPM type", unknownRpm, 1, L"CVyrBox::Configure() box 'A': Unknown RPM module of type '7' ignored\n"},
        {"outdated USB logic", oldLogic, 2,
         L"CVyrBox::Configure() box 'A': USB-FPGA version '0x0e' < '0x0f' is outdated.\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SystemFixture fixture(c.description);
        // Connects the container directly, since SystemFixture::Connect() would clear the command
        // log and read out the reports afterwards, and what the configuration reported is compared
        // here.
        ASSERT_TRUE(fixture.box.Container().Connect());
        EXPECT_EQ(fixture.Box0().Children().size(), c.children);
        // The whole list is compared, so a second Configure() report would fail the case as well
        // as a wrong text.
        if (c.message != nullptr)
            EXPECT_EQ(fixture.box.Texts(L"CVyrBox::Configure()"), std::vector<std::wstring>{c.message});
        else
            EXPECT_TRUE(fixture.box.Texts(L"CVyrBox::Configure()").empty());
    }
    SystemFixture fixture(empty);
    ASSERT_TRUE(fixture.box.Container().Connect());
    // The log has to reach back to the identification, so this box too is connected without the
    // fixture's Connect(), which clears it.
    Records const log = fixture.box.Box().Log();
    EXPECT_TRUE(Where(log, [](auto const& r) { return r[1] == 0x10 && r[3] == 0xC2; }).empty())
        << "a box without module slots has no power controller to ask";
    EXPECT_EQ(fixture.Box0().Status().statusByte, 0);
}

TEST(VyrSystem, ANotReadyBoxIsNotConfigured) {
    SystemFixture fixture;
    // Set before the connect, because the configuration reads the ready state while connecting.
    // The zero makes Connect() return false, and the container reports the failure.
    fixture.box.Box().SetRegister(0x00, 0xF3, {0});
    EXPECT_FALSE(fixture.box.Container().Connect());
    EXPECT_EQ(fixture.box.Texts(L"could not initialize"),
              std::vector<std::wstring>{L"CVyrContainer::Configure() could not initialize VYR-box\n"});
}

TEST(VyrSystem, AVyr28WithNewUsbLogicStartsWithoutFifoReset) {
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    fixture.Activate();
    ASSERT_TRUE(fixture.system.StartConversion());
    Records const log = fixture.box.Box().Log();
    auto const starts = Where(log, [](auto const& r) { return IsGlobal(r, 0xF4); });
    ASSERT_EQ(starts.size(), 1u);
    // Writes to register 8 of the converter mark the moment the channel setting went out; the last
    // of them is the border between changing settings and starting.
    auto const active = Where(log, [](auto const& r) { return IsWrite(r, 0x41, 8); });
    ASSERT_FALSE(active.empty());
    // A FIFO reset after the last channel write would belong to the start, which this kind of box
    // must do without. The loop also passes when register 0xF2 was not written at all.
    for (size_t at : Where(log, [](auto const& r) { return IsWrite(r, 0x00, 0xF2); }))
        EXPECT_LT(at, active.back()) << "only the reset of the clock change clears the FIFO";
}

TEST(VyrSystem, StartWritesTheSettingsFirstThenResetsTheFifoAndStartsAndStopStops) {
    boxsim::BoxDescription description = SystemFixture::Described();
    // Kind 4 takes the other path than the default kind 2 of the test before: its FIFO is reset
    // between the settings and the start.
    description.kind = 4;
    SystemFixture fixture(description);
    ASSERT_TRUE(fixture.Connect());
    fixture.Activate();
    ASSERT_TRUE(fixture.system.StartConversion());
    EXPECT_TRUE(fixture.box.Box().Running());
    EXPECT_TRUE(fixture.Box0().IsConverting());
    Records const log = fixture.box.Box().Log();
    auto const starts = Where(log, [](auto const& r) { return IsGlobal(r, 0xF4); });
    ASSERT_EQ(starts.size(), 1u);
    auto const active = Where(log, [](auto const& r) { return IsWrite(r, 0x41, 8); });
    ASSERT_FALSE(active.empty());
    EXPECT_LT(active.back(), starts[0]) << "settings go out before the start";
    // Register 0xF2 of module 0 counts here just when the value written is 0; other values sent to
    // the same register are left out.
    auto const fifo = Where(log, [](auto const& r) { return IsWrite(r, 0x00, 0xF2) && r[4] == 0; });
    ASSERT_FALSE(fifo.empty());
    EXPECT_LT(fifo.back(), starts[0]);
    // Together with the line above this fixes the order: channel setting, FIFO reset, start
    // command. With a reset ahead of the settings the last reset would lie before active.back()
    // and fail here.
    EXPECT_GT(fifo.back(), active.back());
    EXPECT_EQ(fixture.box.Box().Register(0x41, 8), (std::vector<uint8_t>{1}));

    EXPECT_TRUE(fixture.system.StartConversion()) << "a second start does nothing";
    // The log was not cleared since the first start, so a count that is still 1 proves that the
    // second call sent no command.
    EXPECT_EQ(Where(fixture.box.Box().Log(), [](auto const& r) { return IsGlobal(r, 0xF4); }).size(), 1u);

    fixture.box.Box().ClearLog();
    EXPECT_TRUE(fixture.system.StopConversion());
    Records const stop = fixture.box.Box().Log();
    // As a global command 0xF2 is the stop, while as a register of module 0 the same number is the
    // FIFO reset. IsGlobal and IsWrite keep the two apart.
    EXPECT_EQ(Where(stop, [](auto const& r) { return IsGlobal(r, 0xF2); }).size(), 1u);
    EXPECT_TRUE(Where(stop, [](auto const& r) { return IsGlobal(r, 0xF4); }).empty());
    EXPECT_FALSE(fixture.box.Box().Running());
    EXPECT_FALSE(fixture.system.Running());
    EXPECT_TRUE(fixture.box.Texts(L"Fifo not empty").empty());
}

TEST(VyrSystem, AStartNeedsAMasterWithAnActiveInput) {
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    // The box is connected and is the master, but no channel was activated, so the start is
    // refused inside ApplyChanges(), which StartConversion() runs through.
    EXPECT_FALSE(fixture.system.StartConversion());
    EXPECT_EQ(fixture.box.Texts(L"CVyrSystem::ApplyChanges()"),
              std::vector<std::wstring>{L"CVyrSystem::ApplyChanges(): Master has no active inputs\n"});
    EXPECT_TRUE(fixture.system.PendingConsequence().SystemFlag(CVyrChangeConsequence::SystemStart))
        << "the start waits for the next application";
    EXPECT_FALSE(fixture.box.Box().Running());

    // Channel 1 is used instead of channel 0: one active input is enough, whichever it is.
    // StartConversion() is not called again, so the start that follows can come from nothing but
    // the kept request.
    fixture.Activate(1, 1);
    EXPECT_TRUE(fixture.system.ApplyChanges()) << "the kept start request starts now";
    EXPECT_TRUE(fixture.box.Box().Running());
}

// Two boxes converting, the master moved from box 0 to box 1: the master/slave change while
// converting stops both with the old master last, writes each box's new mode and starts both
// again with the new master last.
TEST(VyrSystem, AMasterChangeWhileConvertingStopsTheOldMasterLastAndStartsTheNewOneLast) {
    // The serial line goes to the application sea, where the second USB module finds which device
    // is its own; the two "Modules" lines extend the tree. Without its own serial the module could
    // not be told apart from the first one.
    SystemFixture fixture(SystemFixture::Described(), {{L"Usb2-Serial", linkwelltest::S(L"S2").GetString()},
                                                       {L"Root.Modules", L"CVyrContainer Second Second"},
                                                       {L"Second.Modules", L"CUsbInterfaceModule Usb2 Usb2"}});
    // Plugged into the same bus under the serial S2 before the USB module opens its device. It is
    // declared after the fixture and so is destroyed before it, which is why the test removes box
    // 1 itself at the end.
    boxsim::BoxCommandInterpreter second(fixture.box.Bus().Plug(linkwelltest::U(L"S2")), SystemFixture::Described());
    ASSERT_TRUE(fixture.Connect());
    auto* container = dynamic_cast<CVyrContainer*>(fixture.box.Find(L"Second"));
    auto* usb = dynamic_cast<CUsbInterfaceModule*>(fixture.box.Find(L"Usb2"));
    ASSERT_TRUE(container != nullptr && usb != nullptr);
    // The second box is brought up by hand in the order its commands need: device, endpoints,
    // running transfers, and then Configure(), which talks to the box over them.
    ASSERT_TRUE(usb->open_usb_device());
    ASSERT_EQ(usb->serial(), linkwelltest::S(L"S2"));
    ASSERT_TRUE(usb->open_endpoints(0x7FFE));
    ASSERT_TRUE(usb->start_io());
    CVyrBox* box1 = fixture.system.GetOrCreateBox(1);
    ASSERT_TRUE(box1->Configure(container));
    box1->BindContainer(container);
    // As a container does after configuring its box: its settings read and applied.
    fixture.system.ReadBoxSettings(*box1);
    // The roles are settled and applied before the first start, so that the later SetMaster(1) is
    // a real change made while both boxes convert.
    fixture.system.SetMaster(0);
    ASSERT_TRUE(fixture.system.ApplyChanges());
    CVyrBox& box0 = fixture.Box0();
    for (CVyrBox* box : {&box0, box1}) {
        dynamic_cast<CVyrClock*>(box->Child(0))->Setting().SetByName(L"ClockFrequency", L"48");
        dynamic_cast<CVyrAdcChannel*>(box->Child(1)->Child(0))->SetByName(L"Active", L"true");
    }
    // Where a global command of a box went in the order of both boxes' records.
    auto at = [](boxsim::BoxCommandInterpreter& box, uint8_t code) {
        // Positions in one box's log cannot be compared with those in the other's. LogOrder()
        // gives each record a number that runs over both boxes, and order[i] belongs to log[i].
        Records const log = box.Log();
        std::vector<uint64_t> const order = box.LogOrder();
        std::vector<uint64_t> found;
        for (size_t i = 0; i < log.size(); ++i)
            if (IsGlobal(log[i], code))
                found.push_back(order[i]);
        return found;
    };
    // The mode register reads 0 on the master and 1 on a slave.
    auto mode = [](boxsim::BoxCommandInterpreter& box) { return box.Register(0x01, 0xD1); };

    ASSERT_TRUE(fixture.system.StartConversion());
    ASSERT_EQ(at(fixture.box.Box(), 0xF4).size(), 1u);
    ASSERT_EQ(at(second, 0xF4).size(), 1u);
    EXPECT_LT(at(second, 0xF4)[0], at(fixture.box.Box(), 0xF4)[0]) << "the slave starts before the master";
    EXPECT_EQ(mode(fixture.box.Box()), (std::vector<uint8_t>{0}));
    EXPECT_EQ(mode(second), (std::vector<uint8_t>{1}));

    // Both logs are emptied, so the single stop and single start expected of each box below belong
    // to the master change and not to the first start.
    fixture.box.Box().ClearLog();
    second.ClearLog();
    fixture.system.SetMaster(1);
    // One application does the whole change: it stops both boxes, writes the modes and starts both
    // again, without a call to StopConversion() or StartConversion() by the test.
    ASSERT_TRUE(fixture.system.ApplyChanges());
    EXPECT_EQ(fixture.system.MasterBox(), box1);
    auto const stops0 = at(fixture.box.Box(), 0xF2);
    auto const stops1 = at(second, 0xF2);
    auto const starts0 = at(fixture.box.Box(), 0xF4);
    auto const starts1 = at(second, 0xF4);
    ASSERT_EQ(stops0.size(), 1u);
    ASSERT_EQ(stops1.size(), 1u);
    ASSERT_EQ(starts0.size(), 1u);
    ASSERT_EQ(starts1.size(), 1u);
    EXPECT_LT(stops1[0], stops0[0]) << "the old master stops last";
    EXPECT_LT(starts0[0], starts1[0]) << "the new master starts last";
    // This links the last stop to the first start, so the three comparisons give one full order:
    // stop box 1, stop box 0, start box 0, start box 1.
    EXPECT_LT(stops0[0], starts0[0]);
    EXPECT_EQ(mode(fixture.box.Box()), (std::vector<uint8_t>{1})) << "box 0 follows now";
    EXPECT_EQ(mode(second), (std::vector<uint8_t>{0}));
    EXPECT_TRUE(fixture.box.Box().Running());
    EXPECT_TRUE(second.Running());
    fixture.system.StopConversion();
    // The system is one object for the whole process. Box 1 has to leave it while its simulated
    // device still exists, and before the next test counts boxes.
    fixture.system.RemoveBox(1);
}

TEST(VyrSystem, WithoutBoxesOnlyAnApplicationWithoutStartSucceeds) {
    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    CVyrSystem& system = CVyrSystem::Instance();
    // No fixture empties the system here, so the test clears it itself, before and after;
    // otherwise boxes or flags of another test could decide the result.
    system.Clear();
    EXPECT_TRUE(system.ApplyChanges());
    EXPECT_TRUE(system.Configured());
    // Without a box the clock limit is 0, while the sync state and the USB time answer -1.
    EXPECT_EQ(system.MaxClockFrequency(), 0);
    EXPECT_EQ(system.CanSyncEnabled(), -1);
    EXPECT_EQ(system.UsbTime(), -1);
    // An empty application succeeds, but a start needs a master box. The report differs from the
    // one for a master without active inputs, so the two refusals can be told apart.
    EXPECT_FALSE(system.StartConversion());
    EXPECT_EQ(linkwelltest::ReportTexts(reports, L"ApplyChanges"),
              std::vector<std::wstring>{L"CVyrSystem::ApplyChanges(): No master box found\n"});
    system.Clear();
    EXPECT_FALSE(system.Configured());
}

TEST(VyrSystem, FreedSyncUserSlotsAreReusedAndAnEnabledUserAsksForSync) {
    CVyrSystem& system = CVyrSystem::Instance();
    system.Clear();
    int const a = system.AddSyncUser();
    int const b = system.AddSyncUser();
    EXPECT_EQ(b, a + 1);
    system.RemoveSyncUser(a);
    // The index -1 stands for no slot and has to be ignored: the next line still expects the slot
    // freed before it.
    system.RemoveSyncUser(-1);
    EXPECT_EQ(system.AddSyncUser(), a);
    // Clears what adding and removing users may have left pending, so the flags checked next come
    // from EnableSyncUser() alone.
    system.PendingConsequence().Clear();
    system.EnableSyncUser(b, true);
    EXPECT_TRUE(system.PendingConsequence().SystemFlag(CVyrChangeConsequence::SystemSyncOn));
    EXPECT_TRUE(system.PendingConsequence().SystemFlag(CVyrChangeConsequence::SystemLayoutChanged));
    system.PendingConsequence().Clear();
    system.EnableSyncUser(b, false);
    EXPECT_TRUE(system.PendingConsequence().SystemFlag(CVyrChangeConsequence::SystemSyncOff));
    EXPECT_FALSE(system.PendingConsequence().SystemFlag(CVyrChangeConsequence::SystemSyncOn));
    system.RemoveSyncUser(a);
    system.RemoveSyncUser(b);
    system.Clear();
}

// ---- the box's checks ----

TEST(VyrBox, HandleFaultyStateEscalatesAndFallsBackOnACleanReport) {
    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    CVyrBox box(0);
    // 0x11 combines the bits 0x01 and 0x10. Neither of them starts a recovery, so the level stays
    // 0 and nothing is reported.
    EXPECT_EQ(box.HandleFaultyState(0x11, 0), 0);
    EXPECT_TRUE(reports.Reports().empty()) << "power and sync alone are only reported";
    std::vector<std::vector<std::wstring>> const expected = {
        {L"CVyrBox::HandleFaultyState() box 'A': handle severity 0\n", L"\tresetting all VYR boxes\n"},
        {L"CVyrBox::HandleFaultyState() box 'A': handle severity 1\n", L"\treconnecting all USB devices\n"},
        {L"CVyrBox::HandleFaultyState() box 'A': handle severity 3\n", L"\tfailed to reinitialize VYR\n"},
        {L"CVyrBox::HandleFaultyState() box 'A': handle severity 4\n"},
    };
    // The report names the level found on entry, the return value is the level left behind: 0
    // gives 1, 1 gives 3, 3 gives 4, and 4 stays 4. Level 2 does not occur on this path.
    int const levels[] = {1, 3, 4, 4};
    for (size_t round = 0; round < expected.size(); ++round) {
        SCOPED_TRACE(round);
        // A recorder of its own for each round, so that the comparison sees the texts of this step
        // without those of the steps before.
        seatest::ReportRecorder step;
        EXPECT_EQ(box.HandleFaultyState(2, 0), levels[round]);
        std::vector<std::wstring> texts;
        for (auto const& report : step.Reports())
            texts.push_back(report.text);
        EXPECT_EQ(texts, expected[round]);
    }
    EXPECT_EQ(box.SeverityLevel(1), 0) << "each caller has its own level";
    // A report without faults takes the level from 4 back to 0. The next fault therefore returns
    // 1, the first step again, instead of staying at 4.
    EXPECT_EQ(box.HandleFaultyState(0, 0), 0);
    EXPECT_EQ(box.HandleFaultyState(4, 0), 1);
}

std::vector<uint8_t> BigEndianWords(std::string const& text) {
    std::vector<uint8_t> bytes;
    std::stringstream words(text);
    for (std::string word; std::getline(words, word, ',');) {
        // Each number becomes two bytes, high byte first: 2500 gives 9 and 196, as 9 * 256 + 196 =
        // 2500. The casts keep 16 bits, so a number above 65535 would lose its upper part. An
        // empty text gives no bytes, and a word that is no number makes stoul throw.
        unsigned long const value = std::stoul(word);
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

TEST(VyrBox, SupplyValuesAgainstThePythonTable) {
    std::ifstream file(TestData() + "/supplies.txt");
    ASSERT_TRUE(file.good());
    int cases = 0;
    for (std::string line; std::getline(file, line);) {
        SCOPED_TRACE(line);
        std::stringstream fields(line);
        int kind = 0;
        // Read as int and converted later, because >> into a uint8_t takes a single character: "5"
        // would arrive as 53.
        int power = 0;
        fields >> kind >> power;
        boxsim::BoxDescription description = SystemFixture::Described();
        description.kind = kind;
        description.powerVersion = static_cast<uint8_t>(power);
        // 15 is the 0x0f that the outdated-logic report compares with, so the version does not get
        // in the way whatever kind the line names.
        description.usbLogicVersion = 15;
        SystemFixture fixture(description);
        ASSERT_TRUE(fixture.Connect());
        // A line holds the kind, the power version, four comma lists for the registers 0xCA to
        // 0xCD and then one expected value for each supply. The registers are set after the
        // connect, so ReadSupplyStatus() has to be called to fetch them.
        for (int reg = 0xCA; reg <= 0xCD; ++reg) {
            std::string words;
            fields >> words;
            fixture.box.Box().SetRegister(0x10, static_cast<uint8_t>(reg), BigEndianWords(words));
        }
        fixture.Box0().ReadSupplyStatus();
        fenwick::BoxStatus const& status = fixture.Box0().Status();
        for (int i = 0; i < fenwick::BoxStatus::kSupplies; ++i) {
            std::string expected;
            fields >> expected;
            // A dash marks a supply that this kind and power version do not deliver; its value is
            // then not compared.
            if (expected == "-") {
                EXPECT_FALSE(status.delivered[i]) << i;
            } else {
                EXPECT_TRUE(status.delivered[i]) << i;
                // The comparison is exact, without a tolerance, so the table needs enough digits
                // for strtof to give the very same float.
                EXPECT_EQ(status.supply[i], std::strtof(expected.c_str(), nullptr)) << i;
            }
        }
        ++cases;
    }
    // Guards against a file that is empty or cut short, with which the loop would pass without
    // checking much. A line added to the table has to be counted here.
    EXPECT_EQ(cases, 5);
}

TEST(VyrBox, PowerFaultTextsAndStyles) {
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    for (SupplyCase const& c : kSupplyCases) {
        SCOPED_TRACE(c.bit);
        // The register is overwritten in each round, so exactly one supply bit is set and the
        // returned state is PowerFault with no other flag.
        fixture.box.Box().SetRegister(0x10, 0xE0, {c.bit});
        seatest::ReportRecorder reports;
        EXPECT_EQ(fixture.Box0().CheckForErrors(), CVyrBox::PowerFault);
        auto const found = reports.Containing(L"CheckForErrors");
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].text, std::wstring(L"CVyrBox::CheckForErrors() box 'A':\n") + c.line);
        EXPECT_EQ(found[0].style, c.style);
        EXPECT_EQ(fixture.Box0().Status().powerFlags, c.bit);
        // A supply fault is reported but does not enter the recovery, in line with
        // HandleFaultyState() leaving level 0 alone for power and sync.
        EXPECT_TRUE(reports.Containing(L"HandleFaultyState").empty());
    }
    // 0x0A is 0x02 plus 0x08, a warning and an alarm. Their lines follow in the order of the bits
    // under one heading, and the alarm sets the style of the whole text.
    fixture.box.Box().SetRegister(0x10, 0xE0, {0x0A});
    seatest::ReportRecorder reports;
    fixture.Box0().CheckForErrors();
    auto const both = reports.Containing(L"CheckForErrors");
    ASSERT_EQ(both.size(), 1u) << "one text for all set bits";
    EXPECT_EQ(both[0].text, L"CVyrBox::CheckForErrors() box 'A':\n"
                            L"Too many ICP channels! USB-Power supports not more than 5 Channels.\n"
                            L"Failure on 24V ICP power supply\n");
    EXPECT_EQ(both[0].style, PrWin::StyleAlarm);
}

TEST(VyrBox, FifoOverflowIsLatchedReportedAndHandled) {
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    CVyrBox& box = fixture.Box0();
    EXPECT_FALSE(box.HasFifoOverflow());
    fixture.box.Box().SetRegister(0x00, 0xF5, {0x80});
    EXPECT_EQ(box.CheckForErrors(), CVyrBox::FifoOverflow);
    EXPECT_EQ(fixture.box.Texts(L"FIFO"),
              std::vector<std::wstring>{L"CVyrBox::CheckForErrors() box 'A': VYR ADC-FIFO overflow!\n"});
    // The overflow goes on to HandleFaultyState(), whose first step is the reset of the boxes.
    EXPECT_EQ(fixture.box.Texts(L"resetting").size(), 1u);
    // The overflow bit 0x80 is gone from the register, so the overflow still seen next can come
    // from nothing but the box's own latch.
    fixture.box.Box().SetRegister(0x00, 0xF5, {0x10});
    EXPECT_TRUE(box.HasFifoOverflow()) << "the latch holds until the next start";
    EXPECT_TRUE(fixture.system.AnyFifoOverflow());
    fixture.Activate();
    ASSERT_TRUE(fixture.system.StartConversion());
    EXPECT_FALSE(box.HasFifoOverflow());
}

TEST(VyrBox, ASlaveIsInSyncWithinSevenCounts) {
    struct Case {
        uint8_t rate;
        int count;
        bool ok;
    };
    // The count may differ by 7 from 53686 at 24, 48 and 96 kHz and from 55923 at 25, 50 and 100
    // kHz. So 53693 passes and 53694 fails, 53679 passes and 53678 fails. At 192 and 200 kHz these
    // counts do not pass, while a count of 0 at 192 kHz does.
    Case const cases[] = {{48, 53686, true},   {48, 53693, true},   {48, 53694, false}, {96, 53678, false},
                          {24, 53679, true},   {50, 55923, true},   {100, 55930, true}, {25, 55915, false},
                          {192, 53686, false}, {200, 55923, false}, {192, 0, true}};
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    CVyrBox& box = fixture.Box0();
    EXPECT_TRUE(box.SyncOk()) << "the master is in sync with itself";
    // Needed for the cases to mean anything: a master counts as in sync whatever the register
    // says.
    box.SetMaster(false);
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " kHz, count " + std::to_string(c.count));
        // The block holds the mode, the count with its high byte first, a 1 and the rate in kHz.
        // For 53686 the count bytes are 209 and 182.
        fixture.box.Box().SetRegister(
            0x01, 0xD1, {0, static_cast<uint8_t>(c.count >> 8), static_cast<uint8_t>(c.count), 1, c.rate});
        EXPECT_EQ(box.SyncOk(), c.ok);
    }
    fixture.box.Box().SetRegister(0x01, 0xD1, {0, 0, 0, 0, 48});
    EXPECT_TRUE(box.SyncOk()) << "no count yet";
    fixture.box.Box().SetRegister(0x01, 0xD1, {0});
    EXPECT_TRUE(box.SyncOk()) << "no sync block";
}

TEST(VyrBox, ASlaveEightCountsOffLatchesTheErrorWhileConverting) {
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    fixture.Activate();
    ASSERT_TRUE(fixture.system.StartConversion());
    CVyrBox& box = fixture.Box0();
    // Made a slave after the start, because a start needs a master with an active input, and a
    // master's sync count would not be judged.
    box.SetMaster(false);
    // One count beyond the tolerance of 7. As a const with a constant value it may stand in the
    // braces below without a cast, since the compiler sees that both bytes fit.
    int const count = 53686 + 8;
    fixture.box.Box().SetRegister(0x01, 0xD1, {0, count >> 8, count & 0xFF, 1, 48});
    // Masked, because the returned state may carry other flags beside the lost sync.
    EXPECT_EQ(box.CheckForErrors() & CVyrBox::SyncLost, CVyrBox::SyncLost);
    EXPECT_EQ(fixture.box.Texts(L"synchronicity"),
              std::vector<std::wstring>{L"CVyrBox::CheckForErrors() box 'A': VYR boxes lost synchronicity!\n"});
    EXPECT_TRUE(box.ErrorLatched());
    EXPECT_TRUE(fixture.system.AnyErrorLatched());
}

// ---- recovery on the main thread ----

TEST(VyrBox, AResetPostedByTheFifoCheckStopsAndResetsTheBoxes) {
    // Carries the posted recovery to the main thread. It is declared before the fixture and so
    // outlives the boxes that post to it.
    CCentralMessageService service;
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    fixture.Activate();
    ASSERT_TRUE(fixture.system.StartConversion());
    // The start itself sent a start command and channel writes; without clearing, the checks below
    // would count them as part of the recovery.
    fixture.box.Box().ClearLog();
    fixture.box.Box().SetRegister(0x00, 0xF5, {0x90});
    fixture.Box0().CheckForErrors();
    EXPECT_TRUE(fixture.system.Running()) << "the recovery runs later on the main thread";
    // CheckForErrors() merely posts the reset, which runs while messages are pumped here.
    // Running() turning false is the sign that it has.
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return !fixture.system.Running(); }));
    Records const log = fixture.box.Box().Log();
    auto const stops = Where(log, [](auto const& r) { return IsGlobal(r, 0xF2); });
    ASSERT_FALSE(stops.empty());
    auto const resends = Where(log, [](auto const& r) { return IsWrite(r, 0x41, 8); });
    ASSERT_FALSE(resends.empty()) << "the reset invalidates the settings, which are written again";
    EXPECT_GT(resends.back(), stops[0]);
    EXPECT_TRUE(Where(log, [](auto const& r) { return IsGlobal(r, 0xF4); }).empty())
        << "the conversion starts again only at the next arm";
    EXPECT_FALSE(fixture.box.Box().Running());
}

TEST(VyrBox, WithoutDataTheDelayedCheckFailsAfterTheBlockTimePlus200Ms) {
    CCentralMessageService service;
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    fixture.Activate();
    ASSERT_TRUE(fixture.system.StartConversion());
    int const f = fixture.system.MasterSamplingFrequency();
    ASSERT_GT(f, 0);
    // The frequency is in kHz, so 4096 samples divided by it are milliseconds. At 48 this is 85.3,
    // rounded up to 86, plus 200 gives 286. The 4096.0 matters: an integer division would give 85
    // before ceil could round up.
    EXPECT_EQ(fixture.Box0().DataFlowDelay(), static_cast<unsigned long>(std::ceil(4096.0 / f)) + 200);
    ASSERT_TRUE(platform::testing::PumpUntil([&] { return fixture.Box0().ErrorLatched(); }, std::chrono::seconds(5)));
    EXPECT_EQ(fixture.box.Texts(L"check_data_flow_delayed"),
              std::vector<std::wstring>{L"CVyrBox::check_data_flow_delayed() box 'A': failed\n"});
    // The data-flow check escalates as caller 1, apart from the level of caller 0, and its first
    // failure takes the level from 0 to 1.
    EXPECT_EQ(fixture.Box0().SeverityLevel(1), 1);
}

TEST(VyrBox, ABoxDeletedBeforeItsDataFlowCheckIsLeftAlone) {
    CCentralMessageService service;
    SystemFixture fixture;
    ASSERT_TRUE(fixture.Connect());
    fixture.Activate();
    ASSERT_TRUE(fixture.system.StartConversion());
    // Read before the disconnect, which deletes the box; Box0() dereferences what FindBox(0)
    // returns and must not be used after that.
    unsigned long const delay = fixture.Box0().DataFlowDelay();
    fixture.box.Container().Disconnect();
    EXPECT_EQ(fixture.system.FindBox(0), nullptr);
    // Pumps 200 ms beyond the delay, so the check falls due while messages are handled. It has to
    // find the box gone and end without a report.
    platform::testing::PumpFor(std::chrono::milliseconds(delay + 200));
    EXPECT_TRUE(fixture.box.Texts(L"check_data_flow_delayed").empty());
}

}  // namespace
}  // namespace fenwicktest
