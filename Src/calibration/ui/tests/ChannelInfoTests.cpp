// The channel-information window on Qt's offscreen platform: the calibrator's fixture with
// numpy's calibrator signals, blocks fed and ticks run as the box and the main thread do.

#include "CalibratorTestSupport.h"

#include "calibration/ui/CalibNodeInfo.h"
#include "calibration/ui/MensorUiLibrary.h"

#include "FacettaTestSupport.h"

#include "result-views/ui/XListView.h"

#include "Dunmere/QtParamInstance.h"
#include "Fundrel/Formatting.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace mensor_test;
using U = CCalibNodeInfoFrameUser;

// Fixture for the tests of this window. The constructor opens the main frame and leaves a
// calibrator that has seen one block and one tick. Open shows the window for a signal, Feed moves
// on through the generated blocks, and Cell and Back read the table as the user sees it.
class ChannelInfoWindow : public ::testing::Test {
public:
    // Runs once before the first fixture is constructed, so the UI platform is up before the
    // constructor opens the main frame.
    static void SetUpTestSuite() { platform::ui::StartForTests(); }

protected:
    ChannelInfoWindow() {
        EXPECT_TRUE(main.Open());
        rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
        rig.Generate(120);
        rig.Create();
        rig.Feed(m_next++, 1);
        rig.calibrator->OnRegularCallback();
    }
    // The destructor body runs before the members are destroyed, so the calibrator goes while the
    // rest of the rig and the main frame still exist.
    ~ChannelInfoWindow() override { rig.calibrator.reset(); }

    // The signal is selected before the window is shown. The checks are EXPECT because gtest's
    // ASSERT macros return without a value and so fit only void functions.
    U& Open(int signal) {
        rig.calibrator->SelectSignal(signal);
        rig.calibrator->ShowNodeInfo();
        U* user = mensorui::NodeInfoOf(rig.calibrator.get());
        EXPECT_NE(user, nullptr);
        EXPECT_TRUE(user != nullptr && user->IsOpen());
        return *user;
    }
    // Blocks and ticks until the window shows the selected signal's figures.
    void Feed(unsigned blocks) {
        // 120 is the number of blocks generated in the constructor, so the loop stops quietly when
        // they are used up. m_next is 1 when a test body starts: a first Feed(40) runs blocks 1 to
        // 40, a second one 41 to 80.
        for (unsigned i = 0; i < blocks && m_next < 120; ++i, ++m_next) {
            rig.Feed(m_next, 1);
            rig.calibrator->OnRegularCallback();
            platform::ui::PumpPending();
        }
    }
    // Column 0 holds the row's label, 1 the measured value, 2 the source's value to compare with
    // and 3 the unit, whose text starts with a space.
    static std::wstring Cell(U& user, int row, int column) {
        return user.Table()->GetListCtrl().GetItemText(row, column).GetString();
    }
    static COLORREF Back(U& user, int row, int column) {
        COLORREF text = 0, back = 0;
        user.Table()->GetListCtrl().GetItemColors(row, column, text, back);
        return back;
    }
    // Reads the curve value by value, so the caller holds the curve lock meanwhile, as the
    // spectrum test below does.
    static double Sum(CVisDataVector const& curve) {
        double sum = 0;
        for (unsigned i = 0; i < curve.DLen(); ++i)
            sum += curve[i];
        return sum;
    }

    // Declared before the rig and therefore destroyed after it, as members are destroyed in
    // reverse order.
    facettatest::MainFrame main;
    CalibratorRig rig;

private:
    unsigned m_next = 0;
};

TEST_F(ChannelInfoWindow, ThreePanesWithTableAndCurves) {
    U& user = Open(kMic94);
    Feed(40);
    ASSERT_NE(user.Table(), nullptr);
    ASSERT_NE(user.TimePlot(), nullptr);
    ASSERT_NE(user.SpectrumPlot(), nullptr);
    CString caption;
    user.Frame()->GetWindowText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), L"Channel information: Source: Box channel, Mic 94");
    EXPECT_GE(user.TimeHandle(), 1) << "the time curve registered";
    EXPECT_GE(user.SpectrumHandle(), 1);
    EXPECT_EQ(rig.calibrator->TimeCurve().DLen(), 1024u);
    // Half as many points as the time curve has: 1024 / 2 = 512.
    EXPECT_EQ(user.DisplayedSpectrum().DLen(), 512u);
    EXPECT_GT(std::fabs(rig.calibrator->TimeCurve()[10]), 0.0f) << "the time signal arrived";
    CXListCtrl& list = user.Table()->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), U::rowCount);
    EXPECT_EQ(std::wstring(list.GetItemText(U::rowAmplitude, 0).GetString()), L"Signal amplitude");
    EXPECT_EQ(std::wstring(list.GetItemText(U::rowDate, 0).GetString()), L"Date");
    // The expected text is formatted from the calibrator's own record with the same call, so the
    // check holds for whatever amplitude was measured.
    SSignalInfo const record = rig.calibrator->Records().at(kMic94);
    EXPECT_EQ(Cell(user, U::rowAmplitude, 1), std::wstring(Formatting::format(record.amplitude, 3, 6).GetString()));
    EXPECT_EQ(Cell(user, U::rowFrequency, 2), L"1000");
    EXPECT_EQ(Cell(user, U::rowFrequency, 3), L" Hz");
    EXPECT_EQ(Back(user, U::rowFrequency, 1), U::kGood) << "a clean signal at the calibrator frequency";
    EXPECT_EQ(Back(user, U::rowAmplitude, 1), RGB(255, 255, 255));
    // Without new values the factor and the change show the dash in normal colours.
    EXPECT_EQ(Cell(user, U::rowFactor, 1), L"\u2014");
    EXPECT_EQ(Cell(user, U::rowChange, 1), L"\u2014");
    EXPECT_EQ(Back(user, U::rowChange, 1), RGB(255, 255, 255));
    EXPECT_EQ(Cell(user, U::rowChange, 3), L" dB");
    EXPECT_GT(facettatest::RenderPicture(*user.Frame(), "mensor-channel-info.png"), 2000u);
}

// A level in dB divides by the reference, so a zero reference leaves none to show. The window then
// changes the calibrator's view itself and puts dashes in the dB rows.
TEST_F(ChannelInfoWindow, ReferenceZeroSwitchesToLinearForGood) {
    // View 0 is logarithmic, 1 linear and 2 power, the order of the list in the options window.
    // Starting from 0 makes the switch to 1 visible.
    rig.calibrator->SetSpecView(0);
    CQtParamInstance().AppSignalProperty().find(QIdx1(kMic94))->second.DbReference = 0.0f;
    U& user = Open(kMic94);
    Feed(40);
    EXPECT_EQ(rig.calibrator->SpecView(), 1);
    EXPECT_EQ(Cell(user, U::rowAmplitudeDb, 1), L"\u2014");
    EXPECT_EQ(Cell(user, U::rowNarrowBandDb, 1), L"\u2014");
    // Linear: the square root of the power spectrum.
    CVisDataVector const& power = rig.calibrator->SpectrumCurve();
    unsigned const peak = 100;
    // A failed lock ends the test here, so UnlockCurves runs only after a lock that was obtained.
    // One value is copied out and the lock is released before the comparison.
    ASSERT_TRUE(rig.calibrator->TryLockCurves());
    float const expected = std::sqrt(power[peak]);
    rig.calibrator->UnlockCurves();
    // The tolerance has an absolute and a relative part, so a value near zero can pass too. For an
    // expected 0.01 it is 1e-6 + 1e-6 = 2e-6.
    EXPECT_NEAR(user.DisplayedSpectrum()[peak], expected, 1e-6f + expected * 1e-4f);
    // 2e-5 Pa is the usual reference for sound pressure. A level in dB is possible again, and
    // twenty more blocks show that the view does not go back by itself.
    CQtParamInstance().AppSignalProperty().find(QIdx1(kMic94))->second.DbReference = 2e-5f;
    Feed(20);
    EXPECT_EQ(rig.calibrator->SpecView(), 1) << "stays linear";
}

TEST_F(ChannelInfoWindow, DcSourceShowsDashes) {
    U& user = Open(kDc);
    Feed(40);
    for (int row : {U::rowAmplitudeDb, U::rowNarrowBandDb, U::rowDistortion})
        EXPECT_EQ(Cell(user, row, 1), L"\u2014") << row;
    // Column 2 is the source's side of the table: a DC source has no level, frequency,
    // signal-to-noise ratio or distortion to compare with.
    for (int row : {U::rowAmplitudeDb, U::rowFrequency, U::rowSnr, U::rowDistortion})
        EXPECT_EQ(Cell(user, row, 2), L"\u2014") << row;
    // For a DC source the change is given in percent, where the microphone's row above has dB.
    EXPECT_EQ(Cell(user, U::rowChange, 3), L" %");
    EXPECT_EQ(Back(user, U::rowSnr, 1), RGB(255, 255, 255)) << "no spectral check for DC";
}

TEST_F(ChannelInfoWindow, SpectrumHalvedWithoutPeakAmplitude) {
    U& user = Open(kMic94);
    Feed(40);
    ASSERT_TRUE(rig.calibrator->TryLockCurves());
    double const peakForm = Sum(rig.calibrator->SpectrumCurve());
    rig.calibrator->UnlockCurves();
    SCalibrationSpec source;
    ASSERT_TRUE(rig.calibrator->FindSource(L"Pistonphone 94", source));
    source.IsPeakAmplitude = false;
    // The edited copy has no effect until it is handed back here. The 40 blocks after it let the
    // spectrum be computed with the changed source before it is summed.
    rig.calibrator->OnSourceChanged(source);
    Feed(40);
    ASSERT_TRUE(rig.calibrator->TryLockCurves());
    double const effectiveForm = Sum(rig.calibrator->SpectrumCurve());
    rig.calibrator->UnlockCurves();
    // The effective value is the peak value divided by the square root of 2, and power goes with
    // the square, so the ratio is 1/2. The tolerance accepts 0.48 to 0.52.
    EXPECT_NEAR(effectiveForm / peakForm, 0.5, 0.02);
    EXPECT_TRUE(user.IsOpen());
}

// A source whose calibrator frequency misses the tone finds the noise above the signal: the
// frequency row shows the error, white on red.
TEST_F(ChannelInfoWindow, NoiseAboveTheSignalShowsTheFrequencyRowAsError) {
    U& user = Open(kMic94);
    SCalibrationSpec source;
    ASSERT_TRUE(rig.calibrator->FindSource(L"Pistonphone 94", source));
    // The tone is at 1000 Hz, the frequency this source has in the first test, so 400 Hz looks for
    // it in the wrong place.
    source.CalibratorFrequency = 400.0f;
    rig.calibrator->OnSourceChanged(source);
    Feed(40);
    // Checked first, so that the colours below are judged only when the calibrator has really set
    // the error.
    ASSERT_TRUE(rig.calibrator->Records().at(kMic94).errors.test(ceOtherComponent));
    EXPECT_EQ(Cell(user, U::rowFrequency, 2), L"400");
    for (int column : {1, 2, 3}) {
        COLORREF text = 0, back = 0;
        user.Table()->GetListCtrl().GetItemColors(U::rowFrequency, column, text, back);
        EXPECT_EQ(back, U::kError) << column;
        EXPECT_EQ(text, RGB(255, 255, 255)) << column;
    }
}

// The curves take the block's units; the table's amplitudes are in the time curve's unit, also
// where the signal's properties name another.
TEST_F(ChannelInfoWindow, CurvesAndTableInTheBlocksUnits) {
    // Signal numbers start at 1 and this array at 0, hence the - 1.
    rig.signalUnits[kMic94 - 1] = L"mPa";
    // Drops the block the rig has held since the constructor's Feed, which ran before the unit was
    // changed.
    rig.block.reset();
    U& user = Open(kMic94);
    Feed(40);
    ASSERT_TRUE(rig.calibrator->TryLockCurves());
    // The unit texts are copied into strings under the lock, so the comparisons can follow after
    // it is released.
    std::wstring const timeX = rig.calibrator->TimeCurve().XUnit().prefixunit().GetString();
    std::wstring const timeY = rig.calibrator->TimeCurve().YUnit().prefixunit().GetString();
    std::wstring const spectrumX = rig.calibrator->SpectrumCurve().XUnit().prefixunit().GetString();
    std::wstring const spectrumY = rig.calibrator->SpectrumCurve().YUnit().prefixunit().GetString();
    rig.calibrator->UnlockCurves();
    EXPECT_EQ(timeX, L"s");
    EXPECT_EQ(timeY, L"mPa");
    EXPECT_EQ(spectrumX, L"Hz");
    // The unit's power of ten is squared with it: (10^-3 Pa)^2 = 10^-6 Pa^2.
    EXPECT_EQ(spectrumY, L"\u00b5Pa\u00b2");
    EXPECT_EQ(Cell(user, U::rowAmplitude, 3), L" mPa");
    // The source's effective amplitude of 1.0024 Pa is 1002.4 in mPa, so the source's value is
    // converted to the block's unit as well.
    EXPECT_EQ(Cell(user, U::rowAmplitude, 2), std::wstring(Formatting::format(1002.4f, 3, 6).GetString()));
    EXPECT_EQ(Cell(user, U::rowNarrowBand, 3), L" mPa");
    EXPECT_EQ(Cell(user, U::rowFactor, 3), L" V/mPa");
}

}  // namespace

namespace {

// The sizes are read when the window opens and stored when it closes, so the test closes it,
// plants its own sizes, opens it again and closes it once more.
TEST_F(ChannelInfoWindow, SplitterSizesFromAndToThePreferences) {
    U& user = Open(kMic94);
    // Taken as a copy while the frame exists, since the name is still needed for the preference
    // entries after the frame is destroyed.
    CString const name = user.Frame()->FensterManager().WhoAmI();
    ASSERT_FALSE(name.IsEmpty());
    user.Frame()->DestroyWindow();
    platform::ui::PumpPending();
    ASSERT_FALSE(user.IsOpen());
    CResourceSea* sea = CSeaBase::PreferenceSea();
    ASSERT_NE(sea, nullptr);
    // Closing the window above stores sizes too, and AddListLine adds to a list, so the old
    // entries go first.
    sea->Delete(name + L"-SplitterColSizes");
    sea->Delete(name + L"-SplitterRowSizes");
    for (wchar_t const* line : {L"200", L"150"})
        sea->AddListLine(name + L"-SplitterColSizes", line);
    for (wchar_t const* line : {L"120", L"90"})
        sea->AddListLine(name + L"-SplitterRowSizes", line);
    // No new SelectSignal is needed. The same user object gets a new frame, which is why the
    // reference from Open stays usable.
    rig.calibrator->ShowNodeInfo();
    ASSERT_TRUE(user.IsOpen());
    int width = 0, minimum = 0;
    user.Frame()->Splitter().GetColumnInfo(0, width, minimum);
    EXPECT_EQ(width, 200);
    user.Frame()->Splitter().GetColumnInfo(1, width, minimum);
    EXPECT_EQ(width, 150);
    // Closing stores one line per column and per row, the widths in order.
    user.Frame()->DestroyWindow();
    platform::ui::PumpPending();
    CResourceEntry* columns = sea->FindEntry(name + L"-SplitterColSizes");
    ASSERT_NE(columns, nullptr);
    // Two lines were planted and three are found, one per pane, so closing replaces the list;
    // adding to it would give five. The third width is not checked.
    EXPECT_EQ(columns->NListLines(), 3);
    POSITION pos = columns->GetFirstListPosition();
    // Each call moves pos to the next line, so the two calls must stay separate statements in this
    // order.
    EXPECT_EQ(columns->NextListenZeile(pos)->GetIntFb(0, -1), 200);
    EXPECT_EQ(columns->NextListenZeile(pos)->GetIntFb(0, -1), 150);
    CResourceEntry* rows = sea->FindEntry(name + L"-SplitterRowSizes");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->NListLines(), 1) << "a splitter with one row";
}

}  // namespace
