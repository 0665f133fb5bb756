// The seven derived modules created by class name from a configuration: the two generators in
// the raw stream ahead of the control-value container, the speed sources and the marker inside
// it, all on one block.

#include "TessilTestSupport.h"
#include "VarnockTestSupport.h"

#include "speed-and-resampling/FueGroeSignalRegistry.h"
#include "speed-and-resampling/control-values/FueGroeContainer.h"
#include "speed-and-resampling/speed-sources/DrehNullpulsTestGenerator.h"
#include "speed-and-resampling/speed-sources/DrehzahlNullpulsMarker.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleBerechnet.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleRotor.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleTester.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleVCO.h"
#include "speed-and-resampling/speed-sources/OTGenerator.h"

#include "Sibrant/Signalieee32.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>

namespace varnocktest {
namespace {

class DerivedContainerTest : public ResampTest {
protected:
    // Members are destroyed after this body, so the tree is torn down explicitly first. The
    // registry is then cleared with its modules already gone.
    ~DerivedContainerTest() override {
        tree.Destroy();
        for (auto const& entry : CFueGroeSignalRegistry::Instance().Snapshot())
            CFueGroeSignalRegistry::Instance().Unregister(entry.first);
    }
    tessiltest::Tree tree;
};

// Channels: 20 the crankshaft wheel (60 pulses per revolution, 10 per second), 41 the camshaft
// signal to generate, 42 the top-dead-centre target, 43 a VCO voltage of 3 V.
CSignalieee32 Stream(unsigned length, unsigned id) {
    CDescription description;
    description.XDims(1);
    description.YDims(4);
    description.X(0).size(static_cast<int>(length));
    description.X(0).delta(1.0f / kRate);
    // The position in this array is the cell's position in a frame, which the loop below and the
    // counts at the end of the test use as 0 to 3.
    int const signals[] = {20, 41, 42, 43};
    for (unsigned c = 0; c < 4; ++c) {
        description.Y(c).AppSigId(signals[c]);
        description.Y(c).kind(2);
    }
    CSignalieee32 signal(description);
    signal.reshape_array();
    for (unsigned k = 0; k < length; ++k) {
        // 60 pulses at 10 revolutions per second are 600 pulses per second, or 85.33 samples each
        // at 51200 Hz. The fractional part of the phase gives a half-high, half-low pulse.
        double const phase = k / (51200.0 / 600.0);
        float* frame = signal.begin() + 4 * static_cast<size_t>(k);
        frame[0] = phase - std::floor(phase) < 0.5 ? 5.0f : 0.0f;
        // -7 is neither of the two levels counted later, 5 and 0, so a cell that no generator
        // wrote is not mistaken for output.
        frame[1] = -7.0f;
        frame[2] = -7.0f;
        frame[3] = 3.0f;
    }
    signal.set_id(id);
    return signal;
}

TEST_F(DerivedContainerTest, EveryModuleIsMadeByNameAndRunsOnTheStream) {
    // Every settings line is in the sea before Build, since the modules have their values as soon
    // as the tree stands.
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->LookupSetInt(L"Tester-ApplicationSignal", 50, 0);
    // By position: mode 0 for constant speed, 20 revolutions per second, ramp from 10 to 60,
    // acceleration 0.3, direction 2. The ramp values play no part in mode 0.
    sea->SetLine(L"Tester-Params", L"0 20 10 60 0.3 2");
    sea->LookupSetInt(L"Vco-ApplicationSignal", 43, 0);
    // 1000 rpm per volt in windows of 512 samples: the 3 V channel means 3000 rpm, or 50
    // revolutions per second.
    sea->SetLine(L"Vco-Skalierung", L"1000 1 512");
    sea->LookupSetInt(L"Calc-ApplicationSignal", 51, 0);
    // Sources 50 and 43 without locations, each weighted 0.5: (20 + 50) / 2 = 35 revolutions per
    // second.
    sea->SetLine(L"Calc-Quellen", L"50 43 -1 -1 0.5 0.5");
    sea->LookupSetInt(L"Rotor-ApplicationSignal", 52, 0);
    sea->SetLine(L"Rotor-Quelle", L"1 1");
    sea->SetLine(L"Marker-NullpulsZiel", L"50 0");
    sea->SetLine(L"Marker-NullpulsQuelle", L"43 1");
    sea->SetLine(L"ZeroTest-Quellen", L"20 41 1");
    sea->SetLine(L"ZeroTest-Spezifikation", L"0 1 5 1 -10 0.5");
    sea->SetLine(L"Tdc-Signale", L"20 41 42");
    // Wires connect by name: Raw, Marked, Generated and Result chain source, zero-pulse generator,
    // top-dead-centre generator, container and sink. Inside the container, the tester and the VCO
    // are listed ahead of the calculated source and the marker, which use their lists.
    std::vector<std::pair<std::wstring, std::wstring>> const lines = {
        {L"Root.Modules", L"CTessilSource Source Source"},
        {L"Root.Modules", L"CDrehNullpulsTestGenerator ZeroTest ZeroTest"},
        {L"Root.Modules", L"COTGenerator Tdc Tdc"},
        {L"Root.Modules", L"CFueGroeContainer Values Values"},
        {L"Root.Modules", L"CTessilSink Sink Sink"},
        {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {L"ZeroTest.Modules", L"CtInputWire Input Raw 17"},
        {L"ZeroTest.Modules", L"CtOutputWire Output Marked 21"},
        {L"Tdc.Modules", L"CtInputWire Input Marked 17"},
        {L"Tdc.Modules", L"CtOutputWire Output Generated 21"},
        {L"Values.Modules", L"CtInputWire Input Generated 17"},
        {L"Values.Modules", L"CtOutputWire Output Result 21"},
        {L"Values.Modules", L"CDrehzahlQuelleTester Tester Tester"},
        {L"Values.Modules", L"CDrehzahlQuelleVCO Vco Vco"},
        {L"Values.Modules", L"CDrehzahlQuelleBerechnet Calc Calc"},
        {L"Values.Modules", L"CDrehzahlQuelleRotor Rotor Rotor"},
        {L"Values.Modules", L"CDrehzahlNullpulsMarker Marker Marker"},
        {L"Sink.Modules", L"CtInputWire In Result 17"},
    };
    tree.Build(lines);
    auto* container = dynamic_cast<CFueGroeContainer*>(tree.Find(L"Values"));
    ASSERT_NE(container, nullptr);
    // The two wires are not counted among the container's children, only the five speed modules.
    EXPECT_EQ(container->Children().size(), 5u);
    auto* tester = dynamic_cast<CDrehzahlQuelleTester*>(tree.Find(L"Tester"));
    auto* vco = dynamic_cast<CDrehzahlQuelleVCO*>(tree.Find(L"Vco"));
    auto* calc = dynamic_cast<CDrehzahlQuelleBerechnet*>(tree.Find(L"Calc"));
    auto* rotor = dynamic_cast<CDrehzahlQuelleRotor*>(tree.Find(L"Rotor"));
    auto* marker = dynamic_cast<CDrehzahlNullpulsMarker*>(tree.Find(L"Marker"));
    auto* zero = dynamic_cast<CDrehNullpulsTestGenerator*>(tree.Find(L"ZeroTest"));
    auto* tdc = dynamic_cast<COTGenerator*>(tree.Find(L"Tdc"));
    // A class name that could not be created, or a wrong type, ends the test here, before the
    // pointers are used.
    ASSERT_TRUE(tester && vco && calc && rotor && marker && zero && tdc);
    EXPECT_EQ(tester->AppSignal(), 50);
    EXPECT_EQ(calc->Settings().source2, 43);
    EXPECT_EQ(rotor->Settings().location, 1);
    EXPECT_EQ(marker->Settings().source, 43);
    EXPECT_EQ(zero->Settings().generatedSignal, 41);
    EXPECT_FLOAT_EQ(zero->Settings().offset, -10.0f);
    EXPECT_EQ(tdc->Settings().targetSignal, 42);

    CSignalieee32 signal = Stream(8192, 900);
    CTrain train;
    // The train refers to this signal, and the generators write into its cells; that is why the
    // test can count their output in `signal` afterwards.
    train.couple(signal);
    tree.Source().Send(train);
    ASSERT_EQ(tree.Sink().Trains().size(), 1u);
    // 1200 rpm from the tester, 3000 rpm from the VCO, their mean from the calculated source.
    EXPECT_NEAR(tester->CurrentSpeed(), 20.0f, 1e-3f);
    EXPECT_NEAR(vco->CurrentSpeed(), 50.0f, 1e-3f);
    EXPECT_NEAR(calc->CurrentSpeed(), 35.0f, 0.05f);
    EXPECT_FALSE(calc->Output().empty());
    // Before a test step the rotor has no reference.
    EXPECT_TRUE(rotor->Output().empty());
    // The marker's source list, 43, is attached to its target list, the tester's.
    EXPECT_EQ(tester->Output().AssociatedListId(), 43);
    // 50 against 20 revolutions per second is 250 percent.
    EXPECT_NEAR(marker->Percentage(), 250.0f, 0.5f);
    // The generators wrote their channels before the container saw the block.
    EXPECT_NEAR(zero->AverageSpeed(), 10.0f, 0.01f);
    unsigned camHigh = 0;
    unsigned target = 0;
    for (unsigned k = 0; k < 8192; ++k) {
        // The comparison adds 0 or 1. The bounds below ask for roughly a quarter to three quarters
        // of the 8192 samples at the high level, so a channel stuck at one level fails.
        camHigh += signal.begin()[4 * k + 1] == 5.0f;
        target += signal.begin()[4 * k + 2] == 0.0f;
    }
    EXPECT_GT(camHigh, 2000u);
    EXPECT_LT(camHigh, 6000u);
    EXPECT_EQ(target, 8192u) << "no tooth gap: the low level only";
}

}  // namespace
}  // namespace varnocktest
