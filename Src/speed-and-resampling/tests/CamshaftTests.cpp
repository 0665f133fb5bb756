// The camshaft source: the pulse pattern ('.' short, '-' long, '*' any) over pulse widths, the
// zero mark and the status, the dialog's check, and the source on a square-wave sensor signal
// with its 0° list.

#include "VarnockTestSupport.h"

#include "speed-and-resampling/FueGroeSignalRegistry.h"
#include "speed-and-resampling/speed-checks/DrehzahlNockenwelle.h"

#include <cmath>

namespace varnocktest {
namespace {

// High phases of the given widths, each followed by a low phase of `low` samples. An entry's
// value is its width times the pulses per revolution (4), as the detector writes it.
void CamPulses(CDzPulsListe& list, std::vector<unsigned> const& highs, unsigned low = 200) {
    list.Reset();
    list.SetSignalId(30);
    for (unsigned w : highs) {
        list.AddEntry(w, 4.0f * static_cast<float>(w)).SetHiFlank(false);
        list.AddEntry(low, 4.0f * static_cast<float>(low)).SetHiFlank(true);
    }
    list.CompletePulsList(0);
    list.CalcAverPulsF(kRate);
}

std::vector<unsigned> CamZeroMarks(CDzPulsListe const& list) {
    std::vector<unsigned> marks;
    for (unsigned i = 0; i < list.size(); ++i)
        if (list.entry(i).IsGapCorrected())
            marks.push_back(i);
    return marks;
}

TEST(CamPattern, ShortShortLongLongSynchronisesOnTheFourthPulse) {
    CamPatternMatcher m;
    m.SetPattern(L"..--", 4);
    ASSERT_TRUE(m.Valid());
    EXPECT_EQ(CamPatternMatcher::StatusText(m.Valid(), m.Synchronised()), CString(L"~~"));
    CDzPulsListe list;
    CamPulses(list, {100, 100, 300, 300});
    EXPECT_EQ(m.Process(list, true), CString(L". . - - "));
    EXPECT_TRUE(m.Synchronised());
    EXPECT_EQ(CamPatternMatcher::StatusText(m.Valid(), m.Synchronised()), CString(L"OK"));
    EXPECT_EQ(CamZeroMarks(list), (std::vector<unsigned>{6})) << "the fourth high pulse";
    EXPECT_FLOAT_EQ(m.MeanWidth(), 800.0f);
    // The next revolution keeps it; the limit weighs the previous one twice.
    CamPulses(list, {100, 100, 300, 300});
    m.Process(list, true);
    EXPECT_TRUE(m.Synchronised());
    EXPECT_NEAR(m.MeanWidth(), 800.0f * 0.99999f, 0.05f);
    // A long pulse where a short one belongs breaks it.
    CamPulses(list, {300, 100});
    EXPECT_EQ(m.Process(list, true), CString(L"- . "));
    EXPECT_FALSE(m.Synchronised());
    EXPECT_TRUE(CamZeroMarks(list).empty());
    EXPECT_EQ(CamPatternMatcher::StatusText(m.Valid(), m.Synchronised()), CString(L"~~"));
    // Low pulses are read when the source works on low pulses.
    CamPatternMatcher low;
    low.SetPattern(L"..--", 4);
    CDzPulsListe lows;
    lows.Reset();
    for (unsigned w : {100u, 100u, 300u, 300u}) {
        lows.AddEntry(200, 200.0f).SetHiFlank(false);
        lows.AddEntry(w, static_cast<float>(w)).SetHiFlank(true);
    }
    lows.CompletePulsList(0);
    lows.CalcAverPulsF(kRate);
    EXPECT_EQ(low.Process(lows, false), CString(L" . . - -"));
    EXPECT_TRUE(low.Synchronised());
}

TEST(CamPattern, WildcardAndRestartAfterAMismatch) {
    struct Case {
        wchar_t const* pattern;
        int pulses;
        std::vector<unsigned> highs;
        bool synchronised;
        std::vector<unsigned> marks;
    };
    Case const cases[] = {
        {L".*-", 3, {100, 300, 300}, true, {4}},
        {L".*-", 3, {100, 100, 300}, true, {4}},
        {L".*-", 3, {300, 100, 300, 300}, true, {6}},
        {L".*-", 3, {100, 300, 100}, false, {}},
        // A mismatch that is itself the pattern's first symbol starts a new match.
        {L"..--", 4, {100, 300, 100, 100, 300, 300}, true, {10}},
        {L"-.", 2, {300, 100, 300, 100}, true, {2, 6}},
    };
    for (Case const& c : cases) {
        CamPatternMatcher m;
        m.SetPattern(c.pattern, c.pulses);
        CDzPulsListe list;
        CamPulses(list, c.highs);
        m.Process(list, true);
        EXPECT_EQ(m.Synchronised(), c.synchronised) << c.pattern << " " << c.highs.size();
        EXPECT_EQ(CamZeroMarks(list), c.marks) << c.pattern << " " << c.highs.size();
    }
}

TEST(CamPattern, InvalidPatternsDisableRecognitionAndTheDialogRefusesThem) {
    CamPatternMatcher m;
    m.SetPattern(L".", 1);
    EXPECT_FALSE(m.Valid());
    m.SetPattern(L"..-", 4);
    EXPECT_FALSE(m.Valid());
    CDzPulsListe list;
    CamPulses(list, {100, 100, 300, 300});
    EXPECT_TRUE(m.Process(list, true).IsEmpty());
    EXPECT_FALSE(m.Synchronised());
    EXPECT_TRUE(CamPatternMatcher::StatusText(m.Valid(), m.Synchronised()).IsEmpty());
    struct Case {
        wchar_t const* pattern;
        int pulses;
        bool ok;
    };
    for (Case const& c : {Case{L"..--", 4, true}, Case{L"....", 4, false}, Case{L"----", 4, false},
                          Case{L".*-", 3, true}, Case{L"..-", 4, false}, Case{L".x-", 3, false}, Case{L"", 0, false}})
        EXPECT_EQ(CamPatternMatcher::Acceptable(c.pattern, c.pulses), c.ok) << c.pattern;
}

class CamshaftSourceTest : public ResampTest {
protected:
    CDrehzahlNockenwelleNp* Make() {
        auto* source = new CDrehzahlNockenwelleNp;
        source->SetUserIfName(L"Cam");
        source->Create(L"Cam", &root);
        root.AddModule(source);
        return source;
    }
};

// A square wave with high pulses of 2, 2, 6, 6 ms per camshaft revolution and lows of 4 ms.
TEST_F(CamshaftSourceTest, SquareWaveGivesTheZeroListOncePerRevolution) {
    CDrehzahlNockenwelleNp* source = Make();
    CamshaftSettings s;
    s.sensor = 12;
    s.target = 21;
    s.pattern = L"..--";
    s.pulsesPerRev = 4;
    s.lower = 0.3f;
    s.upper = 0.7f;
    source->ApplySettings(s);
    EXPECT_EQ(CFueGroeSignalRegistry::Instance().Generator(21), source);
    CDescription description = InputDescription(kBlock, kRate);
    CSignalieee32 block(description);
    block.reshape_array();
    block.set_id(3);
    unsigned const highs[] = {102, 102, 307, 307};
    unsigned const low = 205;
    std::vector<float> wave;
    while (wave.size() < 20 * kBlock)
        for (unsigned h : highs) {
            wave.insert(wave.end(), h, 1.0f);
            wave.insert(wave.end(), low, 0.0f);
        }
    int synchronisedBlocks = 0;
    size_t zeroPulses = 0;
    for (unsigned b = 0; b < 20; ++b) {
        std::copy(wave.begin() + b * kBlock, wave.begin() + (b + 1) * kBlock, block.begin());
        CTrain train;
        source->ProcessSignal(block, train);
        ASSERT_EQ(train.count(MarshalingYard::ID<CDzPulsListe>::id()), 2) << "camshaft and 0° lists";
        EXPECT_FALSE(reports.Containing((source->LastSymbols() + L"\n").GetString()).empty())
            << "the block's symbols are told";
        if (source->Synchronised()) {
            ++synchronisedBlocks;
            zeroPulses += CamZeroMarks(source->CamList()).size();
            EXPECT_GT(source->ZeroList().NrRealPulses(), 0u);
            EXPECT_EQ(source->ZeroList().SignalId(), 21);
        } else {
            EXPECT_EQ(source->ZeroList().NrRealPulses(), 0u);
        }
    }
    EXPECT_GE(synchronisedBlocks, 15);
    // One revolution is 1638 samples: 20 blocks hold 50 of them, the first one before the pattern
    // was recognised.
    EXPECT_GE(zeroPulses, 45u);
    EXPECT_LE(zeroPulses, 50u);
    // Both edges count: half the list's pulse frequency is the camshaft's revolutions per second.
    EXPECT_NEAR(source->CurrentSpeed(), kRate / 1638.0f, 3.0f);
    // A second module cannot make the same 0° signal.
    CDrehzahlNockenwelleNp* other = Make();
    EXPECT_FALSE(other->SetTarget(21));
    EXPECT_EQ(other->Target(), -1);
}

TEST_F(CamshaftSourceTest, NonAnalogSensorChannelIsTold) {
    CDrehzahlNockenwelleNp* source = Make();
    CamshaftSettings s;
    s.sensor = 12;
    source->ApplySettings(s);
    CDescription description = InputDescription(kBlock, kRate);
    description.Y(0).kind(3);
    CSignalieee32 block(description);
    block.reshape_array();
    CTrain train;
    wchar_t const told[] = L"Cam: Der ausgew\u00e4hlte Sensorkanal enth\u00e4lt keine Analog-Daten, sondern "
                           L"QRT-codierte Drehzahl(en). Verarbeitung nicht m\u00f6glich.\n";
    source->ProcessSignal(block, train);
    source->ProcessSignal(block, train);
    EXPECT_EQ(train.count(), 0);
    EXPECT_EQ(reports.Containing(told).size(), 1u) << "told once per restart";
    // A new test object restarts the detection.
    source->OnInsertCandidate(L"Type");
    source->ProcessSignal(block, train);
    EXPECT_EQ(reports.Containing(told).size(), 2u);
}

}  // namespace
}  // namespace varnocktest
