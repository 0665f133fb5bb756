// The item tree of a box: names, address paths and mux codes, stream order, descriptions, the
// "Signal Source" list, change consequences, and the register writes of every module family
// on a simulated box against a table worked out from the register descriptions
// (testdata/make_register_writes.py).

#include "VyrModelSupport.h"
#include "platform/testing/BuildPaths.h"

#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSpdif.h"

#include "SeaTestSupport.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using fenwicktest::ExpectedWrites;
using fenwicktest::ModelFixture;

// Checks the item tree of a box in two ways. Tests of names, paths and lists hang modules under a
// plain CVyrBox with Attached(), which keeps a reference before the box takes ownership and does
// not read the parameters. Tests of register writes use ModelFixture, whose Add() also reads them
// and whose simulated box logs what arrives. There a test changes parameters, calls SendSettings()
// and compares the log with a named case of the table, clearing the log between steps so that each
// case covers only its own sends.
template <class T>
T& Attached(CVyrBox& box, std::unique_ptr<T> module) {
    T& added = *module;
    box.AddChild(std::move(module));
    added.Attach(&box);
    return added;
}

TEST(VyrModel, NamesAddressPathsAndMuxCodes) {
    seatest::ScopedSeas seas;
    CVyrBox box(1);
    unsigned counter = 0;
    auto& adc = Attached(box, std::make_unique<CVyrAdc96>(nullptr, 3, 0x41, counter, true));
    auto& qrt = Attached(box, std::make_unique<CVyrRpmQrt24>(nullptr, 4, 0x80, false));
    EXPECT_EQ(adc.Name(), L"B.3");
    EXPECT_EQ(adc.Child(0)->Name(), L"B.3.1");
    EXPECT_EQ(adc.Child(1)->Name(), L"B.3.2");
    std::vector<std::wstring> speed;
    for (unsigned n = 0; n < 4; ++n)
        speed.push_back(qrt.TableChannel(n)->Name().GetString());
    EXPECT_EQ(speed, (std::vector<std::wstring>{L"B.4.1", L"B.4.2", L"B.4.3", L"B.4.4"}));

    unsigned const adcPath = adc.AddressPath();
    // Each level of the path is 16 minus the item's number: box 1 gives 15 and module 3 gives 13,
    // so the path is 0xFD. The speed module in slot 4 ends in 12 instead.
    EXPECT_EQ(adcPath, (15u << 4) | 13u);
    auto* first = dynamic_cast<CVyrMuxSrc*>(adc.Child(0));
    auto* second = dynamic_cast<CVyrMuxSrc*>(adc.Child(1));
    // In these four codes bit 16 is set for the analog channels and clear for the speed sets,
    // while bit 20 is set for the first of each pair and clear for the second. The address path
    // fills the low bits.
    EXPECT_EQ(first->StoredMuxCode(), 0x00110000u | adcPath);
    EXPECT_EQ(second->StoredMuxCode(), 0x00010000u | adcPath);
    unsigned const qrtPath = qrt.AddressPath();
    EXPECT_EQ(qrt.Set(0)->StoredMuxCode(), 0x00100000u | qrtPath);
    EXPECT_EQ(qrt.Set(1)->StoredMuxCode(), qrtPath);

    // A box numbered 0 gives 16, which no longer fits four bits. Box 2 under it gives (16 << 4) |
    // 14 = 0x10E, so the parent's part takes a fifth bit.
    CVyrBox root(0);
    EXPECT_EQ(root.AddressPath(), 16u);
    CVyrBox child(2);
    child.Attach(&root);
    EXPECT_EQ(child.AddressPath(), 0x10Eu);

    // First analog channels, first speed sets, second analog channels, second speed sets.
    std::vector<CVyrMuxSrc*> const expected = {first, qrt.Set(0), second, qrt.Set(1)};
    EXPECT_EQ(box.StreamSources(), expected);
    // The key joins the channel's type name and its address name, so a module in another slot gets
    // other keys.
    EXPECT_EQ(first->KeyPrefix(), L"VyrAdc96Channel.B.3.1");
}

TEST(VyrModel, StreamAddressesFollowTheChannelCounter) {
    seatest::ScopedSeas seas;
    CVyrBox box(0);
    unsigned counter = 7;
    auto& adc = Attached(box, std::make_unique<CVyrAdc96>(nullptr, 1, 0x40, counter, false));
    // The constructor takes the counter by reference and moves it on by its two channels, so the
    // order in which modules are created decides their stream addresses.
    EXPECT_EQ(counter, 9u);
    // Channel 7 gets 7 * 8 = 56, but channel 8 gets 128 and not 64: the address does not grow by a
    // fixed step, so it cannot be worked out by adding 8 per channel.
    EXPECT_EQ(dynamic_cast<CVyrAdcBaseChannel*>(adc.Child(0))->StreamAddress(), 56);
    EXPECT_EQ(dynamic_cast<CVyrAdcBaseChannel*>(adc.Child(1))->StreamAddress(), 128);
}

TEST(VyrModel, DescriptionsAndTypeNames) {
    seatest::ScopedSeas seas;
    CVyrBox box(0);
    unsigned counter = 0;
    auto& sporx = Attached(box, std::make_unique<CVyrSporx>(nullptr, 1, 0x40, counter));
    auto& ads = Attached(box, std::make_unique<CVyrADS127>(nullptr, 2, 0x41, counter, false));
    auto& dac = Attached(box, std::make_unique<CVyrDac>(nullptr, 3, 0x42));
    // The qualified call picks the base class text even where a module overrides Description().
    // For the first two modules that text is just the address and a colon; the DAC adds its model
    // name.
    EXPECT_EQ(sporx.CVyrModule::Description(), L"A.1: ");
    EXPECT_EQ(ads.CVyrModule::Description(), L"A.2: ");
    EXPECT_EQ(dac.CVyrModule::Description(), L"A.3: VDA 96");
    EXPECT_TRUE(ads.Description().Find(L"A.2: \t") == 0);
    EXPECT_EQ(dac.TypeName(), L"VyrDac");
    EXPECT_EQ(dac.Child(0)->TypeName(), L"DacChannel");
}

TEST(VyrModel, SignalSourceHoldsOnlyTheDashWithoutSignals) {
    seatest::ScopedSeas seas;
    CVyrBox box(0);
    unsigned counter = 0;
    auto& adc = Attached(box, std::make_unique<CVyrAdc96>(nullptr, 1, 0x40, counter, false));
    auto& qrt = Attached(box, std::make_unique<CVyrRpmQrt26>(nullptr, 2, 0x80));
    adc.ReadParams();
    qrt.ReadParams();
    // The two channel types meet only in CVyrSourceChannel, so both pointers are cast to it to fit
    // one list. With no signals loaded, -1 is the source that belongs to "-".
    for (CVyrSourceChannel* channel : {static_cast<CVyrSourceChannel*>(dynamic_cast<CVyrAdcBaseChannel*>(adc.Child(0))),
                                       static_cast<CVyrSourceChannel*>(qrt.TableChannel(3))}) {
        auto const& entries = channel->SignalParameter().Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->text, L"-");
        EXPECT_EQ(channel->SignalSource(), -1);
    }
}

// With the application signals of a lake (Speed of type 2, Clock and Time of type 4): analog
// channels and rotary QRT26 channels list Speed only; a QRT26 channel in mode "-" accepts
// nothing and lists only "-".
TEST(VyrModel, SignalSourceListsTheMatchingSignals) {
    seatest::ScopedSeas seas;
    // The lake is shared beyond this test, so it is emptied before the known file is read;
    // otherwise signals left in it could appear in the lists below.
    CParameterLake::Lake().clear();
    ASSERT_TRUE(
        CParameterLake::Lake().read(CString(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake").c_str())));
    CQtParamInstance params(nullptr);
    ASSERT_TRUE(params.ReadTablesFromCandidateLake());
    CVyrBox box(0);
    unsigned counter = 0;
    auto& adc = Attached(box, std::make_unique<CVyrAdc96>(nullptr, 1, 0x40, counter, false));
    auto& qrt = Attached(box, std::make_unique<CVyrRpmQrt26>(nullptr, 2, 0x80));
    adc.ReadParams();
    qrt.ReadParams();
    auto texts = [](CVyrSourceChannel& channel) {
        std::vector<std::wstring> list;
        for (auto const& entry : channel.SignalParameter().Entries())
            list.push_back(entry->text.GetString());
        return list;
    };
    auto& analog = *dynamic_cast<CVyrAdcBaseChannel*>(adc.Child(0));
    EXPECT_EQ(texts(analog), (std::vector<std::wstring>{L"-", L"Speed"}));
    EXPECT_EQ(texts(*qrt.TableChannel(1)), (std::vector<std::wstring>{L"-", L"Speed"}));
    // The source is chosen here by the signal's number as text, not by the name shown in the list.
    // The choice also marks the layout as changed, which TakeLayoutChanged() reports.
    analog.SetByName(L"Signal Source", L"20");
    EXPECT_EQ(analog.SignalSource(), 20);
    EXPECT_TRUE(analog.TakeLayoutChanged());
    // The mode is set on channel 0 but the list is read from channel 2: the mode belongs to the
    // module, and a change on one channel alters what the others accept.
    qrt.TableChannel(0)->Mode().SetListValue(CVyrRpmQrt26::NoMode);
    EXPECT_EQ(texts(*qrt.TableChannel(2)), (std::vector<std::wstring>{L"-"}));
    // Tables and lake are emptied again because SignalSourceHoldsOnlyTheDashWithoutSignals expects
    // that no signals are loaded, whatever the order of the tests.
    params.PurgeTables();
    CParameterLake::Lake().clear();
}

// The six groups of an analog channel's text.
TEST(VyrModel, ParameterTextOfA96kHzChannel) {
    seatest::ScopedSeas seas;
    CVyrBox box(0);
    unsigned counter = 0;
    auto& adc = Attached(box, std::make_unique<CVyrAdc96>(nullptr, 1, 0x40, counter, false));
    // Attached() does not read the parameters, so these are the values a module is constructed
    // with. They are not those of RevertToDefaults(), which a later test shows as Single Ended and
    // 10V. Each group ends in a tab, the last one too.
    EXPECT_EQ(dynamic_cast<CVyrAdcBaseChannel*>(adc.Child(0))->ParamText(),
              L"Active: False\tSignal Source: -\tInput: Differential\tCoupling: AC\tSensitivity: 1V\t"
              L"ICP operation: Standard\t");
}

// ---- consequences ----

TEST(VyrModel, ConsequencesOfEachChange) {
    ModelFixture model(fenwicktest::EveryFamily());
    unsigned counter = 0;
    auto& adc = model.Add<CVyrAdc96>(1, 0x40, counter, true);
    auto& clock = model.Add<CVyrClock>(0, 16);
    auto& qrt = model.Add<CVyrRpmQrt26>(6, 0x82);
    // A new module has changes pending. Taking its consequences into a record that is thrown away
    // and then sending the settings leaves nothing pending, without which the "nothing" case would
    // report flags.
    auto settle = [&](CVyrModule& module) {
        CVyrChangeConsequence drop;
        module.ChangeConsequences(drop);
        module.SendSettings();
    };
    for (CVyrModule* module :
         {static_cast<CVyrModule*>(&adc), static_cast<CVyrModule*>(&clock), static_cast<CVyrModule*>(&qrt)})
        settle(*module);
    auto* channel = dynamic_cast<CVyrAdcChannel*>(adc.Child(0));
    struct Case {
        char const* what;
        std::function<void()> change;
        CVyrModule* module;
        unsigned box;
        unsigned system;
    };
    // The expected numbers are masks: a new range sets system flag 5 (32), switching a channel on
    // sets system flag 6 (64), and a new clock frequency sets system flag 6 together with box flag
    // 0.
    std::vector<Case> const cases = {
        {"nothing", [] {}, &adc, 0, 0},
        {"range", [&] { channel->SetByName(L"Sensitivity", L"5V"); }, &adc, 0, 1u << 5},
        {"active", [&] { channel->SetByName(L"Active", L"true"); }, &adc, 0, 1u << 6},
        {"clock", [&] { clock.Setting().SetByName(L"ClockFrequency", L"48"); }, &clock, 1u, 1u << 6},
        {"speed active", [&] { qrt.TableChannel(1)->ActiveParameter().SetFlag(true); }, &qrt, 0, 1u << 6},
        {"qrt26 mode", [&] { qrt.TableChannel(0)->Mode().SetListValue(2); }, &qrt, 0, 1u << 6},
    };
    // The cases share the same modules and build on each other, so their order matters and each
    // one has to leave its module settled.
    for (Case const& c : cases) {
        c.change();
        CVyrChangeConsequence consequence;
        // The return value tells whether the call added a flag to the record; since the record
        // starts empty, it must agree with the masks being nonzero.
        bool const added = c.module->ChangeConsequences(consequence);
        EXPECT_EQ(added, c.box != 0 || c.system != 0) << c.what;
        EXPECT_EQ(consequence.BoxFlags(), c.box) << c.what;
        EXPECT_EQ(consequence.SystemFlags(), c.system) << c.what;
        // Sending makes the change the known state, so that the next case for this module sees
        // only its own change.
        c.module->SendSettings();
    }
}

TEST(VyrModel, ConsequenceRecordMerges) {
    CVyrChangeConsequence a;
    CVyrChangeConsequence b;
    // Setting a flag returns true only when it was clear before, and Merge() likewise returns true
    // only when it brings a new flag. A second identical call therefore returns false.
    EXPECT_TRUE(a.SetBoxFlag(0));
    EXPECT_FALSE(a.SetBoxFlag(0));
    EXPECT_TRUE(b.SetSystemFlag(6));
    EXPECT_TRUE(a.Merge(b));
    EXPECT_FALSE(a.Merge(b));
    EXPECT_EQ(a.SystemFlags(), 1u << 6);
    a.ClearSystemFlag(6);
    EXPECT_FALSE(a.SystemFlag(6));
}

// ---- register writes ----

class Writes : public ::testing::Test {
protected:
    ModelFixture model{fenwicktest::EveryFamily()};
    unsigned counter = 0;
    // Compares the text of all writes to one address since the log was last cleared, order
    // included. ClearLog() takes no address, so writes to other modules are dropped as well and
    // must be checked before the next Expect().
    void Expect(uint8_t address, char const* name) {
        EXPECT_EQ(model.Writes(address), ExpectedWrites(name)) << name;
        model.ClearLog();
    }
};

// Follows one module that can run the ICP test and one that cannot. On the first, choosing the
// test overrides coupling, input and range; on the second, the choice falls back to Standard and
// the coupling stays.
TEST_F(Writes, AnalogModules) {
    auto& capable = model.Add<CVyrAdc96>(1, 0x40, counter, true);
    capable.SendSettings();
    Expect(0x40, "adc_first_send");
    auto* channel = dynamic_cast<CVyrAdcChannel*>(capable.Child(0));
    channel->SetByName(L"Coupling", L"DC");
    channel->SetByName(L"Input", L"Differential");
    channel->SetByName(L"Sensitivity", L"1V");
    capable.SendSettings();
    // DC, Differential and 1V are sent and dropped from the log first. They differ from what the
    // test mode imposes, so the next case shows the writes caused by the mode alone.
    model.ClearLog();
    EXPECT_TRUE(channel->IcpParameter().SetListValue(CVyrAdcChannel::IcpTest));
    EXPECT_EQ(channel->CouplingParameter().ValueText(), L"ICP");
    EXPECT_EQ(channel->InputParameter().ValueText(), L"Single Ended");
    EXPECT_EQ(channel->SensitivityParameter().ValueText(), L"30V");
    EXPECT_EQ(channel->RegisterFlags(), 0x19);
    EXPECT_EQ(channel->GainCode(), 0);
    capable.SendSettings();
    Expect(0x40, "adc_icp_test_capable");
    // Under the test the coupling, input and range return.
    EXPECT_TRUE(channel->CouplingParameter().SetText(L"AC"));
    EXPECT_EQ(channel->CouplingParameter().ValueText(), L"ICP");
    // SetText() returns true although the value does not stay: the range goes back to 30V. A
    // caller cannot take the return value as proof that the new text is in effect.
    EXPECT_TRUE(channel->SensitivityParameter().SetText(L"5V"));
    EXPECT_EQ(channel->SensitivityParameter().ValueText(), L"30V");

    auto& plain = model.Add<CVyrAdc96>(2, 0x41, counter, false);
    plain.SendSettings();
    model.ClearLog();
    auto* other = dynamic_cast<CVyrAdcChannel*>(plain.Child(0));
    other->SetByName(L"Coupling", L"DC");
    plain.SendSettings();
    model.ClearLog();
    // By name, the refused test mode gives false; by list value, the parameter simply shows
    // Standard again. Either way the DC coupling set before must survive.
    EXPECT_FALSE(other->SetByName(L"ICP Check Op", L"Test"));
    other->IcpParameter().SetListValue(CVyrAdcChannel::IcpTest);
    EXPECT_EQ(other->IcpParameter().ValueText(), L"Standard");
    EXPECT_EQ(other->CouplingParameter().ValueText(), L"DC");
    plain.SendSettings();
    Expect(0x41, "adc_icp_test_not_capable");

    other->SetByName(L"Sensitivity", L"100mV");
    other->SetByName(L"Input", L"Differential");
    EXPECT_EQ(other->RegisterFlags(), 0x04);
    EXPECT_EQ(other->GainCode(), 253);
    plain.SendSettings();
    Expect(0x41, "adc_dc_differential_100mv");

    // The second channel is switched on alone before the first, so the table has one case with
    // only the second channel active and one with both.
    dynamic_cast<CVyrAdcChannel*>(plain.Child(1))->SetByName(L"Active", L"true");
    plain.SendSettings();
    Expect(0x41, "adc_second_active");
    other->SetByName(L"Active", L"true");
    plain.SendSettings();
    Expect(0x41, "adc_both_active");
}

TEST_F(Writes, RevertedAndInvalidatedModulesSendEverything) {
    auto& adc = model.Add<CVyrAdc96>(1, 0x40, counter, true);
    auto* channel = dynamic_cast<CVyrAdcChannel*>(adc.Child(1));
    channel->SetByName(L"Coupling", L"DC");
    channel->SetByName(L"Active", L"true");
    adc.SendSettings();
    model.ClearLog();
    adc.RevertToDefaults();
    EXPECT_EQ(channel->ParamText(), L"Active: False\tSignal Source: -\tInput: Single Ended\tCoupling: AC\t"
                                    L"Sensitivity: 10V\tICP operation: Standard\t");
    // The log is read once after three sends, so the case covers them in order: after the revert,
    // with nothing changed since, and after the invalidation.
    adc.SendSettings();
    adc.SendSettings();
    adc.InvalidateSettings();
    adc.SendSettings();
    Expect(0x40, "adc_reverted_and_invalidated");
}

TEST_F(Writes, HighEndAds127OffersNo2V) {
    auto& ads = model.Add<CVyrADS127>(5, 0x44, counter, true);
    ads.SendSettings();
    model.ClearLog();
    auto* channel = dynamic_cast<CVyrAdcChannel*>(ads.Child(0));
    for (auto const& entry : channel->SensitivityParameter().Entries())
        EXPECT_NE(entry->text, L"2V");
    // Flags and gain are noted before the attempts, because a refused range must leave both as
    // they were, whether it was given as text or as a list value.
    uint8_t const flags = channel->RegisterFlags();
    uint8_t const gain = channel->GainCode();
    EXPECT_FALSE(channel->SensitivityParameter().SetText(L"2V"));
    EXPECT_FALSE(channel->SensitivityParameter().SetListValue(5));
    EXPECT_EQ(channel->RegisterFlags(), flags);
    EXPECT_EQ(channel->GainCode(), gain);
    ads.SendSettings();
    Expect(0x44, "ads127_he_2v_refused");
    EXPECT_FLOAT_EQ(channel->DelayValue(), 42.0f);
}

TEST_F(Writes, DigitalAudioModules) {
    // With a master frequency of 0 the box runs on its own clock, so the frequency set on the
    // clock module below is the one that counts.
    model.box.system.masterFrequency = 0;
    auto& clock = model.Add<CVyrClock>(0, 16);
    clock.Setting().SetByName(L"ClockFrequency", L"48");
    auto& spdif = model.Add<CVyrSpdif>(3, 0x42, counter, true);
    spdif.SendSettings();
    auto* left = dynamic_cast<CVyrSpdifBaseChannel*>(spdif.Child(0));
    auto* right = dynamic_cast<CVyrSpdifBaseChannel*>(spdif.Child(1));
    // Termination is set on the right channel and read back on the left: the two channels share
    // one setting.
    EXPECT_TRUE(right->TerminationParameter().SetFlag(true));
    EXPECT_TRUE(left->TerminationParameter().FlagValue());
    spdif.SendSettings();
    spdif.SendSettings();
    Expect(0x42, "spdif_termination");
    // The delay depends on the clock: 28.7 at 48 and 49.4 at 96. Only the clock setting changes
    // between the two readings.
    EXPECT_NEAR(left->DelayValue(), 28.7, 1e-4);
    clock.Setting().SetByName(L"ClockFrequency", L"96");
    spdif.SendSettings();
    EXPECT_NEAR(right->DelayValue(), 49.4, 1e-4);
    model.ClearLog();

    auto& sporx = model.Add<CVyrSporx>(4, 0x43, counter);
    sporx.SendSettings();
    Expect(0x43, "sporx_first_send");
}

// The receiver status of register 203, 205 and 206; identification only when it differs from
// the status bytes; nothing, and no command, when the status is not readable.
TEST_F(Writes, DigitalAudioStatus) {
    auto& readable = model.Add<CVyrSpdif>(3, 0x42, counter, true);
    std::optional<SpdifStatus> status = readable.ReadStatus();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->receiver, 1);
    EXPECT_EQ(status->error, 0);
    // The voltage comes as two bytes, high byte first: 1 * 256 + 0x2C = 300, and the two factors
    // scale that to about 4.06.
    EXPECT_NEAR(status->voltage, (1 * 256 + 0x2C) * 5.5454545 * 0.00244140625, 1e-5);
    EXPECT_EQ(status->uptime, 10);
    EXPECT_EQ(std::vector<uint8_t>(status->identification, status->identification + 5),
              (std::vector<uint8_t>{3, 1, 2, 3, 4}));

    auto& same = model.Add<CVyrSporx>(4, 0x43, counter);
    // Registers 205 and 206 get the same bytes, so the identification has to stay all zero. The
    // first byte is the error, 4, and the last two are the uptime, high byte first: 0x0102 = 258.
    model.box.Box().SetRegister(0x43, 205, {4, 0x10, 0x00, 0x01, 0x02});
    model.box.Box().SetRegister(0x43, 206, {4, 0x10, 0x00, 0x01, 0x02});
    status = same.ReadStatus();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->error, 4);
    EXPECT_EQ(status->uptime, 0x0102);
    EXPECT_EQ(std::vector<uint8_t>(status->identification, status->identification + 5), std::vector<uint8_t>(5, 0));

    auto& closed = model.Add<CVyrSpdif>(5, 0x44, counter, false);
    // The log still holds entries from the steps above, so its size is compared instead of
    // expecting it to be empty.
    size_t const before = model.box.Box().Log().size();
    EXPECT_FALSE(closed.ReadStatus().has_value());
    EXPECT_EQ(model.box.Box().Log().size(), before);
}

TEST_F(Writes, ClockFrequencies) {
    auto& clock = model.Add<CVyrClock>(0, 16);
    EXPECT_EQ(clock.Setting().Frequency().Entries().size(), 7u);
    // The frequency list depends on the largest clock the system allows when the module is set up:
    // 7 entries before and 9 with 200. The first clock keeps its short list, which is why "200" is
    // unknown to it below.
    model.box.system.maxClock = 200;
    CVyrClock wide(nullptr);
    wide.Attach(&model.Box());
    EXPECT_EQ(wide.Setting().Frequency().Entries().size(), 9u);
    wide.Clear();
    model.box.system.maxClock = 100;
    // A value outside the short list selects nothing.
    clock.Setting().SetByName(L"ClockFrequency", L"200");
    EXPECT_EQ(clock.SelectedFrequency(), 0);

    clock.Setting().SetByName(L"ClockFrequency", L"48");
    model.box.system.masterFrequency = 96;
    clock.SendSettings();
    Expect(0x40, "clock_slave_48_master_96");
    model.box.system.masterFrequency = 0;
    // The master frequency is changed in the system, not through a parameter of the clock; the
    // invalidation makes the next send write its settings again.
    clock.InvalidateSettings();
    clock.SendSettings();
    Expect(0x82, "clock_master_off_own_48");
    // Two sends with nothing changed must leave no write at 0x40. The log is not cleared
    // afterwards, so the case for 0x10 covers these two sends and the two after the invalidations.
    clock.SendSettings();
    clock.SendSettings();
    EXPECT_EQ(model.Writes(0x40), "");
    clock.InvalidateSettings();
    clock.SendSettings();
    clock.InvalidateSettings();
    clock.SendSettings();
    Expect(0x10, "clock_twice_then_invalidated");
}

TEST_F(Writes, SpeedModuleDividerAndLeds) {
    model.box.system.masterFrequency = 48;
    auto& qrt = model.Add<CVyrRpmQrt24>(5, 0x80, false);
    qrt.SendSettings();
    Expect(0x80, "qrt24_first_send");
    CVyrRpmQrtChannel& first = *qrt.TableChannel(0);
    // An odd divider is accepted but lowered to the next even number, 7 to 6. The control word
    // holds half of it, 3, in the low bits, and bit 15 is set for the rising edge and clear for
    // the falling one.
    EXPECT_TRUE(first.PulsDivider().SetText(L"7"));
    EXPECT_EQ(first.PulsDivider().IntValue(), 6);
    EXPECT_EQ(first.ControlWord(), 0x8003);
    qrt.SendSettings();
    Expect(0x80, "qrt24_divider_rising");
    first.EdgeDetect().SetListValue(1);
    EXPECT_EQ(first.ControlWord(), 0x0003);
    qrt.SendSettings();
    Expect(0x80, "qrt24_divider_falling");
    EXPECT_FALSE(qrt.TableChannel(1)->PulsDivider().SetText(L"1"));
    EXPECT_EQ(qrt.TableChannel(1)->PulsDivider().IntValue(), 1);

    // Collects the text that all four channels show for one LED. The channels share the LED: the
    // one that set a fraction shows it and the others show "-", while "Off" shows on all of them.
    auto shown = [&](int led) {
        std::vector<std::wstring> texts;
        for (unsigned n = 0; n < 4; ++n)
            texts.push_back(qrt.TableChannel(n)->Led(led).ValueText().GetString());
        return texts;
    };
    EXPECT_TRUE(qrt.TableChannel(2)->Led(0).SetText(L"1/8"));
    EXPECT_EQ(qrt.LedByte(0), 0x23);
    EXPECT_EQ(shown(0), (std::vector<std::wstring>{L"-", L"-", L"1/8", L"-"}));
    qrt.SendSettings();
    Expect(0x80, "qrt24_led_a_eighth_channel_2");
    // "-" on the owner puts its value back.
    EXPECT_TRUE(qrt.TableChannel(2)->Led(0).SetText(L"-"));
    EXPECT_EQ(shown(0), (std::vector<std::wstring>{L"-", L"-", L"1/8", L"-"}));
    EXPECT_EQ(qrt.LedByte(0), 0x23);
    qrt.TableChannel(0)->Led(0).SetText(L"Off");
    EXPECT_EQ(qrt.LedByte(0), 0x40);
    EXPECT_EQ(shown(0), (std::vector<std::wstring>(4, L"Off")));
    qrt.SendSettings();
    Expect(0x80, "qrt24_led_a_off");

    // Without dead-time support the dead times take only 0 and nothing reaches 208 to 223.
    EXPECT_TRUE(first.DeadTimePositive().SetText(L"10"));
    EXPECT_EQ(first.DeadTimePositive().RealValue(), 0.0f);
    // The invalidation forces a complete send, so the loop looks at every register the module
    // writes and not just at those changed last.
    qrt.InvalidateSettings();
    qrt.SendSettings();
    for (boxsim::Write const& write : model.box.Box().Writes(0x80))
        EXPECT_FALSE(write.reg >= 208 && write.reg <= 223) << int(write.reg);
}

TEST_F(Writes, SpeedModuleDeadTimes) {
    for (int khz : {48, 50, 0}) {
        model.box.system.masterFrequency = khz;
        auto& qrt = model.Add<CVyrRpmQrt25>(6, 0x81, true);
        qrt.SendSettings();
        model.ClearLog();
        CVyrRpmQrtChannel& channel = *qrt.TableChannel(1);
        channel.DeadTimePositive().SetText(L"10");
        // The words fit 6400 divided by the clock: 6400 / 48 = 133.3 gives 133 and 6400 / 50 gives
        // 128. Without a clock the word stays 0, and the send must then write nothing.
        EXPECT_EQ(channel.DeadTimePositiveWord(), khz == 48 ? 133 : khz == 50 ? 128 : 0) << khz;
        qrt.SendSettings();
        if (khz != 0)
            Expect(0x81, ("qrt25_dead_time_" + std::to_string(khz)).c_str());
        else
            EXPECT_EQ(model.Writes(0x81), "");
        model.ClearLog();
        // Removes this round's module so that the next one can be added at the same address. The
        // references qrt and channel must not be used after this.
        model.Box().Clear();
    }
}

// After an invalidation (a box reset) every speed module sends each channel's three words again.
TEST_F(Writes, InvalidatedSpeedModulesSendEveryChannelAgain) {
    model.box.system.masterFrequency = 48;
    CVyrRpmQrtBase* modules[] = {&model.Add<CVyrRpmQrt24>(5, 0x80, true), &model.Add<CVyrRpmQrt25>(6, 0x81, true),
                                 &model.Add<CVyrRpmQrt26>(7, 0x82)};
    for (CVyrRpmQrtBase* qrt : modules) {
        SCOPED_TRACE(qrt->Address());
        qrt->SendSettings();
        // The first send is dropped from the log, so the registers found below can come only from
        // the send after the invalidation.
        model.ClearLog();
        qrt->InvalidateSettings();
        qrt->SendSettings();
        // A set drops repeats and order: the check is that each register was written at all. For
        // channel 1 those are 195, 210 and 218, from 193, 208 and 216 plus 2 * n.
        std::set<int> written;
        for (boxsim::Write const& write : model.box.Box().Writes(static_cast<uint8_t>(qrt->Address())))
            written.insert(write.reg);
        for (int n = 0; n < 4; ++n)
            for (int first : {193, 208, 216})
                EXPECT_EQ(written.count(first + 2 * n), 1u) << first + 2 * n;
        model.ClearLog();
    }
}

// The warning belongs to a send that has something to write: the first send in linear mode at 25
// adds one message, and a repeat without changes adds neither message nor write. The signal mask
// of -5 has every bit set except the one worth 4, the type of the time signal.
TEST_F(Writes, Qrt26LinearModeWarnsBelow50kHz) {
    model.box.system.masterFrequency = 0;
    auto& clock = model.Add<CVyrClock>(0, 16);
    clock.Setting().SetByName(L"ClockFrequency", L"25");
    auto& qrt = model.Add<CVyrRpmQrt26>(7, 0x82);
    qrt.SendSettings();
    model.ClearLog();
    qrt.TableChannel(0)->Mode().SetListValue(CVyrRpmQrt26::LinearMode);
    qrt.TableChannel(3)->ErrorHandling().SetListValue(1);
    EXPECT_EQ(qrt.TableChannel(2)->Mode().ValueText(), L"Linear encoder");
    // The messages are counted before the send, so that one already present from the set-up does
    // not disturb the check for exactly one more.
    size_t const before = model.box.Texts(L"at least 50kHz").size();
    qrt.SendSettings();
    EXPECT_EQ(model.box.Texts(L"at least 50kHz").size(), before + 1);
    Expect(0x82, "qrt26_linear_25");
    qrt.SendSettings();
    EXPECT_EQ(model.box.Texts(L"at least 50kHz").size(), before + 1);
    EXPECT_EQ(model.Writes(0x82), "");
    // In linear mode the channels accept every type but the time signal.
    EXPECT_EQ(qrt.TableChannel(0)->SignalKindMask(), -5);
    // The pulse is two writes to register 206 in this order: 31 and 29 differ only in bit 1, which
    // is set first and then cleared. The other bits keep the same value in both.
    qrt.ResetPulse();
    EXPECT_EQ(model.Writes(0x82), "206:31 206:29");
}

}  // namespace
