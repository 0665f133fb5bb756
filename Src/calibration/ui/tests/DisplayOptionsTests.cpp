// The calibrator's options window on Qt's offscreen platform, driven through its controls on the
// engine's calibrator fixture.

#include "CalibratorTestSupport.h"

#include "calibration/MensorWindows.h"
#include "calibration/ui/DisplayOptions.h"
#include "calibration/ui/MensorUiLibrary.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace mensor_test;
using facettatest::ClickControl;
using facettatest::ControlText;
using DO = CDisplayOptions;

// Fixture for the options window. Message boxes go to a hook that records their text, so none
// waits for a user. The tests open the window, work its controls through Type, ClickControl or
// messages, and then ask the calibrator what has changed.
class DisplayOptionsWindow : public ::testing::Test {
public:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }

protected:
    DisplayOptionsWindow() {
        // Set before the calibrator is created, so boxes shown during its creation are caught too.
        // The lambda holds this, so it must not stay in place longer than the fixture.
        m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(text.GetString());
            return IDOK;
        });
        rig.WriteCalibrationFile(0.05f, 0.025f, 0.1f);
        rig.Create();
    }
    // The calibrator goes first, while the hook still catches any box it may raise. Then the
    // previous hook returns, before the boxes vector that the lambda writes to is destroyed.
    ~DisplayOptionsWindow() override {
        rig.calibrator.reset();
        platform::SetMessageBoxHook(m_previousBox);
    }

    // Calling it with the window already open gives the same window with its fields untouched, as
    // the test of opening again shows.
    DO& Open() {
        rig.calibrator->ShowOptions();
        DO* window = mensorui::OptionsOf(rig.calibrator.get());
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window != nullptr && window->IsShown());
        return *window;
    }
    // Blocks into the calibrator, analysed as for an open window, until the box thread has rebuilt
    // its filters; false when it never does.
    bool FeedUntilRebuilt() {
        rig.calibrator->SetWindowsOpen(true);
        // Each call starts again at block 0 and feeds at most four, so a test must have generated
        // that many first. It stops at the first block after which the filters are no longer
        // stale.
        for (unsigned i = 0; i < 4; ++i) {
            rig.Feed(i, 1);
            rig.calibrator->OnRegularCallback();
            if (!rig.calibrator->FiltersStale())
                return true;
        }
        return false;
    }
    // Types the text into the field (its change notification follows) and, when asked, leaves it.
    static void Type(DO& window, int id, wchar_t const* text, bool leave) {
        CWnd* field = window.GetDlgItem(id);
        ASSERT_NE(field, nullptr);
        field->SetWindowText(text);
        platform::ui::PumpPending();
        // The message is sent by hand because setting the text moves no focus. The threshold
        // applies while it is typed; the analysis rate, the calibration file and the style sheet
        // are tested as fields that apply on leaving.
        if (leave)
            window.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(field->m_hWnd));
    }
    static bool Checked(DO& window, int id) {
        return static_cast<CButton*>(window.GetDlgItem(id))->GetCheck() == BST_CHECKED;
    }

    CalibratorRig rig;
    // Texts of the boxes in the order shown; an empty vector means no message came up.
    std::vector<std::wstring> boxes;

private:
    platform::MessageBoxHook m_previousBox;
};

TEST_F(DisplayOptionsWindow, OpensWithTheCalibratorsOptions) {
    CCalibrator& calibrator = *rig.calibrator;
    // The options are set before Open because the controls are filled at opening.
    calibrator.SetHoldLevels(true);
    calibrator.SetShowAllChannels(false);
    calibrator.SetSpecView(2);
    DO& window = Open();
    // The calibrator keeps a fraction and the field shows percent: 0.01 * 100 = 1.
    EXPECT_EQ(ControlText(window, DO::IdThreshold), L"1") << "the default minimum amplitude 0.01 in percent";
    EXPECT_EQ(ControlText(window, DO::IdAnalysisRate), L"5000");
    EXPECT_EQ(ControlText(window, DO::IdCalibrationFile), calibrator.CalibrationFile());
    EXPECT_EQ(ControlText(window, DO::IdStyleSheet), calibrator.StyleSheet());
    EXPECT_FALSE(Checked(window, DO::IdShowAllChannels));
    EXPECT_TRUE(Checked(window, DO::IdHoldLevels));
    EXPECT_FALSE(Checked(window, DO::IdLogScale));
    EXPECT_TRUE(Checked(window, DO::IdWarnings));
    EXPECT_FALSE(Checked(window, DO::IdAutoInsertRemove));
    auto* view = static_cast<CComboBox*>(window.GetDlgItem(DO::IdSpecView));
    ASSERT_EQ(view->GetCount(), 3);
    std::vector<std::wstring> entries;
    for (int i = 0; i < 3; ++i) {
        CString text;
        view->GetLBText(i, text);
        entries.emplace_back(text.GetString());
    }
    // The position in the list is the view number itself, so SetSpecView(2) above selects "power".
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"logarithmical", L"linear", L"power"}));
    EXPECT_EQ(view->GetCurSel(), 2);
    EXPECT_TRUE(boxes.empty());
    EXPECT_GT(facettatest::RenderPicture(window, "mensor-options.png"), 1000u);
}

TEST_F(DisplayOptionsWindow, ThresholdInPercentAndOutOfRangeKeepsTheValue) {
    DO& window = Open();
    Type(window, DO::IdThreshold, L"5", false);
    // 5 percent becomes 5 / 100 = 0.05 on the change notification alone, without leaving the
    // field.
    EXPECT_FLOAT_EQ(rig.calibrator->MinimumAmplitude(), 0.05f);
    EXPECT_TRUE(boxes.empty());
    Type(window, DO::IdThreshold, L"150", false);
    EXPECT_EQ(boxes.size(), 1u) << "the range message";
    EXPECT_FLOAT_EQ(rig.calibrator->MinimumAmplitude(), 0.05f) << "a refused threshold is not applied";
    // The upper end of the range is still accepted: 100 percent gives 1.0, and the count of boxes
    // stays at one.
    Type(window, DO::IdThreshold, L"100", false);
    EXPECT_FLOAT_EQ(rig.calibrator->MinimumAmplitude(), 1.0f);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(DisplayOptionsWindow, CheckBoxesSetTheirOptionAtOnce) {
    // Pairs each check box with the getter of its option, so one loop can test them all.
    struct Case {
        int id;
        bool (CCalibrator::*option)() const;
    } const cases[] = {
        {DO::IdShowAllChannels, &CCalibrator::ShowAllChannels},
        {DO::IdHoldLevels, &CCalibrator::HoldLevels},
        {DO::IdLogScale, &CCalibrator::LogScale},
        {DO::IdWarnings, &CCalibrator::Warnings},
        {DO::IdAutoInsertRemove, &CCalibrator::AutoInsertRemove},
    };
    DO& window = Open();
    for (Case const& c : cases) {
        // Compared with the state before the click, so the test does not depend on the defaults.
        // The second click restores the option before the next case.
        bool const before = (rig.calibrator.get()->*c.option)();
        ASSERT_TRUE(ClickControl(window, c.id));
        EXPECT_NE((rig.calibrator.get()->*c.option)(), before) << c.id;
        EXPECT_EQ(Checked(window, c.id), (rig.calibrator.get()->*c.option)()) << c.id;
        ASSERT_TRUE(ClickControl(window, c.id));
        EXPECT_EQ((rig.calibrator.get()->*c.option)(), before) << c.id;
    }
}

TEST_F(DisplayOptionsWindow, SpectralViewFollowsTheSelection) {
    DO& window = Open();
    auto* view = static_cast<CComboBox*>(window.GetDlgItem(DO::IdSpecView));
    // Mode 0 comes after 2, so its check also needs a real change.
    for (int mode : {1, 2, 0}) {
        view->SetCurSel(mode);
        // Selecting an entry from code sends no CBN_SELCHANGE, so the notification a user's choice
        // would cause is sent here.
        window.SendMessage(WM_COMMAND, MAKEWPARAM(DO::IdSpecView, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(view->m_hWnd));
        EXPECT_EQ(rig.calibrator->SpecView(), mode);
    }
}

TEST_F(DisplayOptionsWindow, AnalysisRateMarksFiltersStaleOnlyWhenItChanges) {
    rig.Generate(4);
    // Starts with filters that are up to date; if they were stale already, the checks below could
    // not tell which entry marked them.
    ASSERT_TRUE(FeedUntilRebuilt());
    DO& window = Open();
    Type(window, DO::IdAnalysisRate, L"5000", true);
    EXPECT_FALSE(rig.calibrator->FiltersStale()) << "the same rate";
    Type(window, DO::IdAnalysisRate, L"4000", true);
    EXPECT_TRUE(rig.calibrator->FiltersStale());
    EXPECT_EQ(rig.calibrator->AnalysisRate(), 4000u);
    // Rebuilt once more, so that a refused rate which marked the filters stale would show.
    ASSERT_TRUE(FeedUntilRebuilt());
    for (wchar_t const* refused : {L"1", L"0", L"99999999"}) {
        // Earlier reports stay in the list, so each refused entry is counted against the number
        // before it and must add exactly one.
        size_t const before = rig.reports.Containing(L"analysis rate").size();
        Type(window, DO::IdAnalysisRate, refused, true);
        EXPECT_EQ(rig.calibrator->AnalysisRate(), 4000u) << refused;
        EXPECT_FALSE(rig.calibrator->FiltersStale()) << refused;
        EXPECT_EQ(rig.reports.Containing(L"analysis rate").size(), before + 1) << refused;
        // The refused text is replaced by the rate still in force.
        EXPECT_EQ(ControlText(window, DO::IdAnalysisRate), L"4000") << refused;
    }
}

TEST_F(DisplayOptionsWindow, NewCalibrationFileIsReadAndRestartsTheCalibrator) {
    namespace fs = std::filesystem;
    fs::path const other = rig.folder / "Other.xml";
    // The copy keeps the factor 0.05 while Calibration.xml is rewritten with 0.5 next, so the
    // factor in the records tells which file was read.
    fs::copy_file(rig.folder / "Calibration.xml", other);
    rig.WriteCalibrationFile(0.5f, 0.025f, 0.1f);
    rig.calibrator->Restart();
    ASSERT_TRUE(rig.calibrator->Read());
    rig.calibrator->Restart();
    ASSERT_FLOAT_EQ(rig.calibrator->Records().at(kMic94).factor, 0.5f);
    CString const first = rig.calibrator->CalibrationFile();
    DO& window = Open();
    // Leaving the field with the same path must not count as a new file; the factor stays 0.5.
    Type(window, DO::IdCalibrationFile, first, true);
    EXPECT_EQ(rig.calibrator->CalibrationFile(), first) << "an unchanged path changes nothing";
    EXPECT_FLOAT_EQ(rig.calibrator->Records().at(kMic94).factor, 0.5f);
    // Only the end of this path is compared below: ten characters, the backslash and the nine of
    // Other.xml.
    CString const path = rig.folder.File("Other.xml");
    Type(window, DO::IdCalibrationFile, path, true);
    // The configuration gives the path back with its own separator.
    EXPECT_EQ(rig.calibrator->CalibrationFile().Right(10), L"\\Other.xml");
    EXPECT_FLOAT_EQ(rig.calibrator->Records().at(kMic94).factor, 0.05f) << "the new file's factor";
    EXPECT_TRUE(fs::exists(rig.folder / "Calibration.xml"));
    Type(window, DO::IdStyleSheet, L"Report.xsl", true);
    EXPECT_EQ(rig.calibrator->StyleSheet(), L"Report.xsl");
}

TEST_F(DisplayOptionsWindow, OpeningAgainKeepsTheFieldsAndCancelCloses) {
    DO& window = Open();
    // Typed but not left, so the calibrator keeps 5000 while the field shows 1234.
    Type(window, DO::IdAnalysisRate, L"1234", false);
    rig.calibrator->ShowOptions();
    EXPECT_EQ(mensorui::OptionsOf(rig.calibrator.get()), &window);
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(ControlText(window, DO::IdAnalysisRate), L"1234") << "the value being edited";
    EXPECT_EQ(rig.calibrator->AnalysisRate(), 5000u);
    // Cancel destroys the window but not the C++ object, so the reference stays valid and the same
    // object opens again below.
    window.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(window.IsShown());
    EXPECT_EQ(window.GetSafeHwnd(), nullptr);
    rig.calibrator->ShowOptions();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(ControlText(window, DO::IdAnalysisRate), L"5000") << "filled from the calibrator again";
}

TEST_F(DisplayOptionsWindow, EndsWithTheCalibrator) {
    Open();
    // Kept only as the key for the lookup after the reset; the object behind it is gone by then
    // and must not be used.
    CCalibrator const* calibrator = rig.calibrator.get();
    rig.calibrator.reset();
    EXPECT_EQ(mensorui::OptionsOf(calibrator), nullptr);
}

// The caption follows the user-interface language; the controls' texts are English in both.
TEST_F(DisplayOptionsWindow, CaptionInTheUserInterfaceLanguage) {
    struct Case {
        LANGID language;
        wchar_t const* caption;
    } const cases[] = {{MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Optionen"},
                       {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"Options"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.caption);
        // Set before Open, because the caption is expected in the language in force at opening.
        // Each round also closes the window, so the next one opens it anew.
        platform::SetResourceLanguage(c.language);
        DO& window = Open();
        CString caption;
        window.GetWindowText(caption);
        EXPECT_EQ(caption, CString(c.caption));
        EXPECT_EQ(ControlText(window, DO::IdShowAllChannels), CString(L"Show all channels"));
        window.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        // The language is set through a free function, outside the fixture, so it is put back
        // before another round or test runs.
        platform::SetResourceLanguage(0);
    }
}

}  // namespace
