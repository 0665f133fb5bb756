// The simple, time, external and scaled control values on synthetic blocks: section values
// against numpy, the 10 ms time steps and their restarts, the held external value, the scaling
// with the rotor ratio per test step, and the refusal of a section length of 0.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "speed-and-resampling/FueGroeSignalRegistry.h"
#include "speed-and-resampling/control-values/FueGroeEinfach.h"
#include "speed-and-resampling/control-values/FueGroeSkaliert.h"

#include "Sibrant/Signalieee32.h"

#include "Dunmere/Lake.h"

#include "module-framework/RawDataWires.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace varnocktest {
namespace {

// RunReference passes this script the section length, calculation number and dB factor as text,
// and its output is read back as a flat row of pairs: sample count, then section value.
constexpr char kReference[] = "../../speed-and-resampling/testdata/control_values_reference.py";

// Two channels: signal 99 on channel 0, `signal` on channel 1, `frames` samples at `rate`.
CSignalieee32 TwoChannels(std::vector<float> const& second, unsigned frames, float rate, int signal = 21,
                          unsigned id = 50) {
    // The description must hold both sizes before the signal is built from it, since reshape_array
    // lays out the cells that the loop below fills as 2 * frames floats.
    CDescription description;
    description.XDims(1);
    description.YDims(2);
    description.X(0).size(static_cast<int>(frames));
    description.X(0).delta(1.0f / rate);
    description.Y(0).AppSigId(99);
    description.Y(1).AppSigId(signal);
    CSignalieee32 out(description);
    out.reshape_array();
    for (unsigned k = 0; k < frames; ++k) {
        // Frames are interleaved, so sample k of channel 0 is cell 2k and of channel 1 cell 2k +
        // 1. Channel 0 holds 1000 and more; a section value in that range means that the wrong
        // channel was read.
        out.begin()[2 * k] = 1000.0f + static_cast<float>(k);
        // `second` may be shorter than the block: the rest becomes 0, so an empty vector gives a
        // silent channel, as the time and external tests use it.
        out.begin()[2 * k + 1] = k < second.size() ? second[k] : 0.0f;
    }
    // The id stays the same from block to block unless a test passes another one; the time test
    // does so together with a new rate to get a new layout.
    out.set_id(id);
    return out;
}

struct Step {
    unsigned samples;
    float value;
};

// Returns copies of length and value, so a result remains comparable after the module has filled
// its list again with the next block.
std::vector<Step> Steps(CFueGroeHopListe const& list) {
    std::vector<Step> steps;
    for (CFueGroeHop const& hop : list.entries())
        steps.push_back({hop.NrSamples(), hop.Value()});
    return steps;
}

// The list coupled into the train; null when none.
CFueGroeHopListe const* Coupled(CTrain const& train) {
    // The first wagon with the id of the hop list decides: if it holds no live object, the cast
    // gives null and later wagons are not looked at.
    for (CTrain::SWagon const& wagon : train)
        if (wagon.id == MarshalingYard::ID<CFueGroeHopListe>::id())
            return dynamic_cast<CFueGroeHopListe const*>(wagon.object);
    return nullptr;
}

// Modules hang under the inherited root and read their settings from the application's sea. The
// signal registry is a singleton shared by the tests of the process, so the fixture has to clear
// it.
class ControlValueTest : public ResampTest {
protected:
    // Builds a module in the order its settings need: key written, name set, module created and
    // added, then Lookup. Other keys of the module, such as L"Level-Berechnung", must be in the
    // sea before this call, because the read happens here.
    template <class T>
    T* Add(wchar_t const* name, int signal) {
        // A signal of -2 leaves the key unwritten, so the module keeps its own default or whatever
        // the test has already put there.
        if (signal != -2)
            CSeaBase::ApplicationSea()->LookupSetInt(CString(name) + L"-ApplicationSignal", signal, 0);
        auto* module = new T;
        module->SetUserIfName(name);
        module->Create(name, &root);
        root.AddModule(module);
        // The keys start with the module's name, so reading before SetUserIfName would miss the
        // values written above.
        module->Lookup(lookup::read);
        return module;
    }
    // Signals still registered at the end of a test would be taken for the next one; a time value,
    // for instance, could then not get signal 100.
    ~ControlValueTest() override {
        for (auto const& entry : CFueGroeSignalRegistry::Instance().Snapshot())
            CFueGroeSignalRegistry::Instance().Unregister(entry.first);
    }
};

// The fixed seed makes repeated calls with the same arguments return the same samples. The exact
// sequence may differ between standard libraries, which does no harm where the reference script
// computes from these same samples.
std::vector<float> Noise(unsigned n, float scale, float offset) {
    std::mt19937 generator(7);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v)
        x = offset + scale * normal(generator);
    return v;
}

// Each of the 2500-sample inputs splits into sections of 1024, 1024 and 452 samples, so the short
// last section is checked for every calculation along with the full ones.
TEST_F(ControlValueTest, SectionValuesMatchNumpyForEveryCalculation) {
    std::vector<float> const noise = Noise(2500, 0.3f, -0.05f);
    // A unit sine of 50 samples a period: the last, shorter section of 452 samples averages near
    // 0 but has the RMS and peak of the others.
    std::vector<float> sine(2500);
    for (size_t k = 0; k < sine.size(); ++k)
        sine[k] = static_cast<float>(std::sin(2.0 * std::acos(-1.0) * static_cast<double>(k) / 50.0));
    // `samples` is a reference to one of the two vectors above, which must outlive the table. The
    // expected dB factor goes with the signal: 1e6 for signal 21, 1e5 for signal 12.
    struct Case {
        int calculation;
        int signal;
        float dbFactor;
        std::vector<float> const& samples;
    } const cases[] = {{0, 21, 1e6f, noise}, {1, 21, 1e6f, noise}, {2, 21, 1e6f, noise},
                       {3, 21, 1e6f, noise}, {3, 12, 1e5f, noise}, {4, 21, 1e6f, noise},
                       {2, 21, 1e6f, sine},  {4, 21, 1e6f, sine},  {1, 21, 1e6f, sine}};
    for (Case const& c : cases) {
        // Compares addresses, not contents; this works because the table refers to the vectors
        // instead of copying them.
        bool const isSine = &c.samples == &sine;
        SCOPED_TRACE("calculation " + std::to_string(c.calculation) + " signal " + std::to_string(c.signal) +
                     (isSine ? " sine" : " noise"));
        // Calculation 2 on the sine gives the key L"Level2S-Berechnung". The two noise cases of
        // calculation 3 share the name Level3, and Add overwrites the signal 21 there with 12.
        CString const name = L"Level" + CString(std::to_wstring(c.calculation).c_str()) + (isSine ? L"S" : L"");
        CSeaBase::ApplicationSea()->LookupSetInt(name + L"-Berechnung", c.calculation, 0);
        auto* level = Add<CFueGroeEinfach>(name, c.signal);
        std::vector<float> const& samples = c.samples;
        CSignalieee32 signal = TwoChannels(samples, 2500, kRate, c.signal);
        CTrain train;
        level->ProcessSignal(signal, train);
        // A pointer comparison: the train carries the module's own list, not a copy, so what is
        // read through it changes with the module's next block.
        ASSERT_EQ(Coupled(train), &level->List());
        EXPECT_FLOAT_EQ(level->DbReferenceFactor(), c.dbFactor);
        EXPECT_EQ(level->List().SignalId(), c.signal);
        EXPECT_FLOAT_EQ(level->List().TimeBase(), kRate);
        std::vector<float> const ref = tessiltest::RunReference(
            kReference, samples, {"1024", std::to_string(c.calculation), std::to_string(c.dbFactor)});
        std::vector<Step> const steps = Steps(level->List());
        // Three sections mean six reference numbers. The assertion also guards the indices 2i and
        // 2i + 1 in the loop.
        ASSERT_EQ(steps.size() * 2, ref.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].samples, static_cast<unsigned>(ref[2 * i])) << i;
            // The tolerance is relative above magnitude 1 and absolute below it: a reference of
            // -60 allows 0.012, one of 0.3 allows 0.0002.
            EXPECT_NEAR(steps[i].value, ref[2 * i + 1], 2e-4f * std::max(1.0f, std::fabs(ref[2 * i + 1]))) << i;
        }
        // Taken out of the root before the delete, so that the root keeps no pointer to a dead
        // module while the next case adds its own.
        root.RemoveModule(level);
        delete level;
    }
}

TEST_F(ControlValueTest, RawStreamCellsAreReadAsFloats) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Level-Berechnung", CFueGroeEinfach::Peak, 0);
    auto* level = Add<CFueGroeEinfach>(L"Level", 21);
    CSignalieee32 floats = TwoChannels(Noise(1024, 1.0f, 0.0f), 1024, kRate);
    CTypedSignal<uint32_t> raw(floats.description());
    raw.reshape_array();
    // Copies the bit patterns. Assigning cell by cell would convert the numbers instead and turn
    // 0.5 into 0.
    std::memcpy(raw.begin(), floats.begin(), floats.samples() * 4);
    raw.set_id(floats.id());
    CTrain first;
    level->ProcessSignal(floats, first);
    float const fromFloats = Steps(level->List())[0].value;
    CTrain second;
    level->ProcessSignal(raw, second);
    ASSERT_EQ(second.count(), 1);
    // Exact equality is justified here: both blocks hold the same bits, so the same arithmetic
    // must give the same peak.
    EXPECT_EQ(Steps(level->List())[0].value, fromFloats);
}

TEST_F(ControlValueTest, SilentChannelInDbReadsItsRms) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Level-Berechnung", CFueGroeEinfach::RmsDb, 0);
    auto* level = Add<CFueGroeEinfach>(L"Level", 12);
    // The RMS of a constant block is the sample's magnitude, so the expected value is the sample
    // itself. With 0 a logarithm would give minus infinity; the result must be 0.
    for (float const sample : {1e-7f, 0.0f}) {
        CSignalieee32 signal = TwoChannels(std::vector<float>(2048, sample), 2048, kRate, 12);
        CTrain train;
        level->ProcessSignal(signal, train);
        std::vector<Step> const steps = Steps(level->List());
        ASSERT_EQ(steps.size(), 2u);
        // Below 1e-5 the RMS itself, no dB value.
        for (Step const& s : steps)
            EXPECT_FLOAT_EQ(s.value, sample);
    }
}

TEST_F(ControlValueTest, NoChannelNoSignalAndTestMode) {
    // The block carries the signals 99 and 21, so a module set to 33 finds no channel.
    auto* level = Add<CFueGroeEinfach>(L"Level", 33);
    CSignalieee32 signal = TwoChannels(Noise(1500, 1.0f, 0.0f), 1500, kRate);
    CTrain train;
    level->ProcessSignal(signal, train);
    EXPECT_FALSE(level->HasInputChannel());
    EXPECT_EQ(train.count(), 0);
    // Test mode produces the test value without an input channel.
    level->SetTestMode(true, 4.5f);
    // The same, still empty train is used again, so the count of 1 below comes from test mode
    // alone. The 1500 samples are still cut into sections of 1024 and 476.
    level->ProcessSignal(signal, train);
    ASSERT_EQ(train.count(), 1);
    std::vector<Step> const steps = Steps(level->List());
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].samples, 1024u);
    EXPECT_EQ(steps[1].samples, 476u);
    EXPECT_EQ(steps[0].value, 4.5f);
    EXPECT_EQ(steps[1].value, 4.5f);
    // Without a signal nothing is produced.
    auto* silent = Add<CFueGroeEinfach>(L"Silent", -2);
    CTrain other;
    silent->ProcessSignal(signal, other);
    EXPECT_EQ(other.count(), 0);
}

TEST_F(ControlValueTest, SectionLengthZeroIsRefusedWithOneMessage) {
    CSeaBase::ApplicationSea()->LookupSetInt(L"Level-AbschnittLen", 512, 0);
    auto* level = Add<CFueGroeEinfach>(L"Level", 21);
    EXPECT_EQ(level->Settings().sectionLength, 512u);
    // Counted as a difference, because the report collection may already hold messages when this
    // point is reached.
    size_t const before = reports.Containing(L"section length of 0").size();
    CSeaBase::ApplicationSea()->LookupSetInt(L"Level-AbschnittLen", 0, 0);
    level->Lookup(lookup::read);
    // Read again, as when the tree is complete: still the one message.
    level->Lookup(lookup::read);
    EXPECT_EQ(level->Settings().sectionLength, 512u);
    SFueGroeEinfachSettings s = level->Settings();
    s.sectionLength = 0;
    EXPECT_FALSE(level->ApplySettings(s));
    EXPECT_EQ(level->Settings().sectionLength, 512u);
    // One message for the two reads of the same stored 0 and one for the refused ApplySettings
    // make two.
    EXPECT_EQ(reports.Containing(L"section length of 0").size(), before + 2);
    CSignalieee32 signal = TwoChannels(Noise(1200, 1.0f, 0.0f), 1200, kRate);
    CTrain train;
    level->ProcessSignal(signal, train);
    std::vector<Step> const steps = Steps(level->List());
    // The retained length of 512 is really the one in use: 1200 samples give 512, 512 and 176.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].samples, 176u);
}

// The settings keys are the module's name and a suffix, whatever the name's length.
TEST_F(ControlValueTest, SettingsOfALongModuleNameAreReadAndWritten) {
    CString const name(std::wstring(150, L'n').c_str());
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->LookupSetInt(name + L"-ApplicationSignal", 12, 0);
    // Column 1 of the signal's key is the enabled flag, column 0 the signal number.
    sea->LookupSetBool(name + L"-ApplicationSignal", false, 1);
    sea->LookupSetFloat(name + L"-TestWert", 2.5f, 0);
    auto* value = Add<CFueGroeEinfach>(name.GetString(), -2);
    EXPECT_EQ(value->AppSignal(), 12);
    EXPECT_FALSE(value->IsEnabled());
    // With the keys deleted, the values checked below can only come from the write; a key left
    // unwritten would show its default of -1 or 0.
    sea->Delete(name + L"-ApplicationSignal");
    sea->Delete(name + L"-TestWert");
    value->Lookup(lookup::write);
    EXPECT_EQ(sea->LookupGetInt(name + L"-ApplicationSignal", 0, -1), 12);
    EXPECT_FLOAT_EQ(sea->LookupGetFloat(name + L"-TestWert", 0, 0.0f), 2.5f);
}

TEST_F(ControlValueTest, TimeStepsOfTenMillisecondsRestartOnInsertAndNewLayout) {
    auto* time = Add<CFueGroeZeit>(L"Time", -2);
    EXPECT_EQ(time->AppSignal(), CFueGroeZeit::kTimeSignal);
    CSignalieee32 signal = TwoChannels({}, 1300, kRate);
    CTrain train;
    time->ProcessSignal(signal, train);
    // 10 ms at 51200 Hz are 512 samples.
    EXPECT_EQ(time->StepLength(), 512u);
    std::vector<Step> steps = Steps(time->List());
    ASSERT_EQ(steps.size(), 3u);
    unsigned const lengths[] = {512, 512, 276};
    // Each value is the time at the end of its step: 512 / 51200 = 0.01 s, and 1300 / 51200 =
    // 0.0253906 s for the shortened last one.
    float const values[] = {0.01f, 0.02f, 0.0253906f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(steps[i].samples, lengths[i]);
        EXPECT_NEAR(steps[i].value, values[i], 1e-7f);
    }
    // The next block counts on.
    time->ProcessSignal(signal, train);
    // Steps start afresh at the block's beginning while the time runs on: the first one ends at
    // sample 1812, which is 0.0354 s.
    EXPECT_NEAR(Steps(time->List())[0].value, (1300.0f + 512.0f) / kRate, 1e-6f);
    // An insertion restarts the time with the next block.
    tessiltest::States states;
    CThreadSynch::Key key = states.Command(L"InsertCandidate");
    CTrain stateTrain;
    stateTrain.couple(key);
    time->CheckTrainStates(stateTrain);
    time->ProcessSignal(signal, train);
    EXPECT_NEAR(Steps(time->List())[0].value, 0.01f, 1e-7f);
    // The time now stands at 2600 samples, about 0.051 s, so a first value of 0.01 in the next
    // block proves a restart.
    time->ProcessSignal(signal, train);
    // A new layout restarts it too.
    CSignalieee32 other = TwoChannels({}, 1300, 25600.0f, 21, 51);
    time->ProcessSignal(other, train);
    EXPECT_EQ(time->StepLength(), 256u);
    EXPECT_NEAR(Steps(time->List())[0].value, 0.01f, 1e-7f);
    // A second time value cannot take signal 100.
    auto* second = new CFueGroeZeit;
    EXPECT_EQ(second->AppSignal(), -1);
    // It was not added to the root, so the test deletes it directly.
    delete second;
}

TEST_F(ControlValueTest, ExternalValueIsHeldAndTestModeIgnoresTheInput) {
    auto* sender = new CModule;
    sender->Create(L"Sender2", &root);
    root.AddModule(sender);
    auto* out = new CModuleOutputWire;
    out->SetUserIfName(L"Values");
    out->Create(L"ValuesOut", sender);
    sender->AddModule(out);
    auto* external = new CFueGroeExtern;
    external->SetUserIfName(L"Extern");
    external->Create(L"Extern", &root);
    root.AddModule(external);
    auto* in = new CModuleInputWire;
    // Input and output wire meet through the shared name Values. The wire is added to the module
    // before OnSpecialCreate runs.
    in->SetUserIfName(L"Values");
    in->Create(L"ValueInput", external);
    external->AddModule(in);
    external->SetWindowSignal(40);
    external->OnSpecialCreate();
    float const sent = 7.25f;
    // Sent once, ahead of the block: all three sections have to show this one value.
    out->SendData(&sent, 0, nullptr);
    CSignalieee32 signal = TwoChannels({}, 2500, kRate);
    CTrain train;
    external->ProcessSignal(signal, train);
    EXPECT_EQ(external->AppSignal(), 40);
    std::vector<Step> steps = Steps(external->List());
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].samples, 1024u);
    EXPECT_EQ(steps[2].samples, 452u);
    for (Step const& s : steps)
        EXPECT_EQ(s.value, 7.25f);
    external->SetTestMode(true);
    external->SetTestValue(-3.0f);
    float const ignored = 99.0f;
    // A new input arrives while test mode is on; the sections must show -3 and neither 99 nor the
    // earlier 7.25.
    out->SendData(&ignored, 0, nullptr);
    external->ProcessSignal(signal, train);
    for (Step const& s : Steps(external->List()))
        EXPECT_EQ(s.value, -3.0f);
}

TEST_F(ControlValueTest, ScaledValueAppliesOffsetFactorAbsoluteAndRotorRatio) {
    CSeaBase::ApplicationSea()->LookupSetFloat(L"Scaled-Scaling", 2.0f, 0);
    CSeaBase::ApplicationSea()->LookupSetFloat(L"Scaled-Scaling", 3.0f, 1);
    CSeaBase::ApplicationSea()->LookupSetInt(L"Scaled-OutputSigId", 44, 0);
    auto* scaled = Add<CFueGroeSkaliert>(L"Scaled", 21);
    CSignalieee32 signal = TwoChannels(std::vector<float>(1024, -4.0f), 1024, kRate);
    CTrain train;
    scaled->ProcessSignal(signal, train);
    EXPECT_EQ(scaled->List().SignalId(), 44);
    // The offset is added before the factor applies: (-4 + 2) * 3 = -6. Scaling the input first
    // would give -10.
    EXPECT_FLOAT_EQ(Steps(scaled->List())[0].value, -6.0f);
    SFueGroeSkaliertSettings s = scaled->Scaling();
    s.absolute = true;
    scaled->ApplyScaling(s);
    scaled->ProcessSignal(signal, train);
    EXPECT_FLOAT_EQ(Steps(scaled->List())[0].value, 6.0f);

    // Rotor ratio of test step 3 in the derived lake: location 3 turns 2.5 times its source rotor.
    CParameterLake::Lake().clear();
    // The lake is cleared and filled before the tables are read from it; the ratios below depend
    // on both steps having succeeded.
    ASSERT_TRUE(
        CParameterLake::Lake().read(CString(platform::testing::TreePath(DUNMERE_TESTDATA "/derived.lake").c_str())));
    ASSERT_TRUE(params.ReadTablesFromCandidateLake());
    struct Case {
        int mode;
        bool use;
        int real, destination;
        float ratio;
    } const cases[] = {{3, true, -1, -1, 1.0f},
                       {3, true, 3, -1, 2.5f},
                       {3, true, -1, 3, 0.4f},
                       {3, false, 3, -1, 1.0f},
                       {-1, true, 3, -1, 1.0f}};
    for (Case const& c : cases) {
        // `s` still has the absolute option from above, which would turn the negative results
        // expected here positive.
        s.absolute = false;
        s.useRatio = c.use;
        s.realRotor = c.real;
        s.destinationRotor = c.destination;
        scaled->ApplyScaling(s);
        scaled->ReadModeTables(c.mode);
        EXPECT_FLOAT_EQ(scaled->Ratio(), c.ratio) << c.mode << " " << c.real << " " << c.destination;
        EXPECT_FLOAT_EQ(scaled->EffectiveFactor(), 3.0f * c.ratio);
        // The re-initialisation the apply asks for keeps the test step's ratio.
        scaled->ProcessSignal(signal, train);
        EXPECT_FLOAT_EQ(scaled->EffectiveFactor(), 3.0f * c.ratio);
        // With the ratio 2.5 the value is -15, with 0.4 it is -2.4.
        EXPECT_FLOAT_EQ(Steps(scaled->List())[0].value, -6.0f * c.ratio);
    }
}

}  // namespace
}  // namespace varnocktest
