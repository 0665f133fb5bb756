// The command centre's small display on Qt's offscreen platform: the type and test-step fields,
// the lamps that only show state, the switch back to the normal display, pictured to PNGs.

#include "command-centre/ui/MeasureCourseDisplay.h"

#include "FacettaTestSupport.h"

#include "Dunmere/Lake.h"

#include "platform/ui/MFCButton.h"
#include "platform/ui/UiTesting.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using D = CMeasureCourseDisplay;

int ShownCourseDisplays() {
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QStringLiteral("Measure Control"))
            ++count;
    return count;
}

int LampCheck(CWnd& window, int id) { return static_cast<int>(window.IsDlgButtonChecked(id)); }

LRESULT LampImage(CWnd& window, int id) { return window.SendDlgItemMessage(id, BM_GETIMAGE, IMAGE_BITMAP, 0); }

class PluvetCourseDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        char const* folder = std::getenv("SONVARA_TESTDATA");
        std::filesystem::path const lake =
            std::filesystem::path(folder != nullptr ? folder : "testdata") / "REPORT.lake";
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(lake.string().c_str())));
        ASSERT_TRUE(m_tables.ReadTablesFromCandidateLake());
    }
    void TearDown() override {
        m_tables.PurgeTables();
        CParameterLake::Lake().clear();
    }
    CQtParamInstance m_tables;
};

TEST_F(PluvetCourseDisplay, FollowsAScriptedRun) {
    int switchedBack = 0;
    D display([&] { ++switchedBack; });
    // Set while closed: kept and shown when the window opens.
    display.SetType(L"GBX-200");
    EXPECT_FALSE(display.Opened());
    display.Open();
    ASSERT_TRUE(display.Opened());
    ASSERT_TRUE(display.IsWindow());
    display.Open();
    EXPECT_EQ(ShownCourseDisplays(), 1);
    EXPECT_EQ(facettatest::ControlText(display, D::IdType), CString(L"GBX-200"));
    EXPECT_EQ(facettatest::ControlText(display, D::IdReady), CString(L"Ready"));
    EXPECT_EQ(facettatest::ControlText(display, D::IdMeasuring), CString(L"Measurement"));
    EXPECT_EQ(display.NormalDisplayTooltip(), CString(L"Switch to normal display"));
    for (int id : {D::IdType, D::IdStep})
        EXPECT_NE(display.GetDlgItem(id)->GetStyle() & ES_READONLY, 0u) << id;
    EXPECT_EQ(LampCheck(display, D::IdReady), BST_UNCHECKED);
    LRESULT const off = LampImage(display, D::IdReady);
    EXPECT_NE(off, 0);
    EXPECT_EQ(LampImage(display, D::IdMeasuring), off);

    // Insert, test step, measurement: the step's name from the tables, the lamps on.
    display.SetReady(true);
    display.SetStep(1);
    display.SetMeasuring(true);
    EXPECT_EQ(facettatest::ControlText(display, D::IdStep), CString(L"Run1"));
    EXPECT_EQ(LampCheck(display, D::IdReady), BST_CHECKED);
    EXPECT_EQ(LampCheck(display, D::IdMeasuring), BST_CHECKED);
    LRESULT const green = LampImage(display, D::IdReady);
    LRESULT const yellow = LampImage(display, D::IdMeasuring);
    EXPECT_NE(green, off);
    EXPECT_NE(yellow, off);
    EXPECT_NE(green, yellow);
    EXPECT_GT(facettatest::RenderPicture(display, "measure-control-measuring.png"), 2000u);

    // A click on a lamp changes nothing.
    ASSERT_TRUE(facettatest::ClickControl(display, D::IdMeasuring));
    EXPECT_EQ(LampCheck(display, D::IdMeasuring), BST_CHECKED);
    EXPECT_EQ(display.Measuring(), 1);

    // Measurement stopped, end of the step: the step field empties.
    display.SetMeasuring(false);
    display.SetStep(-1);
    display.SetStepText(display.StepText());
    EXPECT_EQ(facettatest::ControlText(display, D::IdStep), CString());
    EXPECT_EQ(LampCheck(display, D::IdMeasuring), BST_UNCHECKED);
    EXPECT_EQ(LampImage(display, D::IdMeasuring), off);
    EXPECT_GT(facettatest::RenderPicture(display, "measure-control-ready.png"), 2000u);

    // The switch-back button closes the window and calls the action.
    ASSERT_TRUE(facettatest::ClickControl(display, D::IdNormalDisplay));
    platform::ui::PumpPending();
    EXPECT_FALSE(display.Opened());
    EXPECT_FALSE(display.IsWindow());
    EXPECT_EQ(switchedBack, 1);
    EXPECT_EQ(ShownCourseDisplays(), 0);
    // The close box closes it too, without switching back.
    display.Open();
    display.SendMessage(WM_CLOSE, 0, 0);
    platform::ui::PumpPending();
    EXPECT_FALSE(display.Opened());
    EXPECT_EQ(switchedBack, 1);
}

}  // namespace
