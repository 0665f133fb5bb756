// The polygon wizard's window offscreen: its controls per rule, the preview, the apply with its
// question above 200 points, the regression's line shown back, the modal use and pictures.

#include "limit-editor/ui/PolygonWizardDlg.h"

#include "FacettaTestSupport.h"
#include "KestrimTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Dlg = CPolygonWizardDlg;

class PolygonWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        m_previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            m_boxes.push_back(text);
            m_boxTypes.push_back(type);
            return m_answer;
        });
        m_document.SetUpdateHandler([this](int hint) { m_hints.push_back(hint); });
        m_document.SetSnapGrid(0, 10.0f, 1.0f);
    }
    void TearDown() override {
        m_wizard.Close();
        m_document.SetPreviewCurve(nullptr);
        platform::SetMessageBoxHook(std::move(m_previousBox));
    }
    // Curves of the given length at a constant level, one sample a unit.
    void AddVectors(unsigned samples, std::initializer_list<float> levels) {
        for (float level : levels) {
            std::vector<float> values(samples, level);
            m_document.ReferenceVectorCurves(0).NewObject(nullptr)->CopyCurve(values.data(), samples, 0.0f, 1.0f);
        }
    }
    CString Item(UINT id) {
        CString text;
        m_wizard.GetDlgItemText(id, text);
        return text;
    }
    bool Visible(UINT id) { return m_wizard.GetDlgItem(id)->IsWindowVisible() != FALSE; }
    void Click(UINT id) {
        m_wizard.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(m_wizard.GetDlgItem(id)->GetSafeHwnd()));
        platform::ui::PumpPending();
    }
    void ChooseRule(UINT id) {
        m_wizard.CheckRadioButton(Dlg::IdRuleMean, Dlg::IdRuleMaximized, id);
        Click(id);
    }

    CKestrimDoc m_document;
    CPolygonWizardDlg m_wizard{m_document};
    std::vector<CString> m_boxes;
    std::vector<UINT> m_boxTypes;
    std::vector<int> m_hints;
    int m_answer = IDNO;

private:
    platform::MessageBoxHook m_previousBox;
};

TEST_F(PolygonWizardTest, ShowsTheControlsOfEachRule) {
    AddVectors(100, {20.0f});
    m_wizard.Show();
    ASSERT_TRUE(m_wizard.Shown());
    ASSERT_TRUE(::IsWindow(m_wizard.GetSafeHwnd()));
    EXPECT_FALSE(m_wizard.Modal());
    EXPECT_TRUE(Visible(Dlg::IdPreview));
    // The defaults, the grid from the snap grid of the polygon's instrument.
    EXPECT_EQ(Item(Dlg::IdFactor), L"3");
    EXPECT_EQ(Item(Dlg::IdOffset), L"5");
    EXPECT_EQ(Item(Dlg::IdMaximum), L"500");
    EXPECT_EQ(Item(Dlg::IdGridX), L"10");
    EXPECT_EQ(Item(Dlg::IdGridY), L"1");
    EXPECT_TRUE(m_wizard.IsDlgButtonChecked(Dlg::IdIntervalAverage));
    struct Case {
        UINT button;
        std::vector<UINT> shown, hidden;
        const char* picture;
    };
    const Case cases[] = {
        {Dlg::IdRuleMean,
         {Dlg::IdFactorLabel, Dlg::IdFactor, Dlg::IdOffsetLabel, Dlg::IdOffset, Dlg::IdIntervalLabel,
          Dlg::IdIntervalMax, Dlg::IdIntervalAverage},
         {Dlg::IdFixedSlope, Dlg::IdSlope, Dlg::IdFixedPoint, Dlg::IdPointX, Dlg::IdPointXLabel, Dlg::IdPointYLabel,
          Dlg::IdPointY, Dlg::IdOverallOffset, Dlg::IdOverallOffsetLabel, Dlg::IdAdditional, Dlg::IdAdditionalLabel},
         "mean"},
        {Dlg::IdRuleRegression,
         {Dlg::IdFixedSlope, Dlg::IdSlope, Dlg::IdFixedPoint, Dlg::IdPointX, Dlg::IdPointXLabel, Dlg::IdPointYLabel,
          Dlg::IdPointY, Dlg::IdOverallOffset, Dlg::IdOverallOffsetLabel},
         {Dlg::IdFactorLabel, Dlg::IdFactor, Dlg::IdOffsetLabel, Dlg::IdOffset, Dlg::IdIntervalLabel,
          Dlg::IdIntervalMax, Dlg::IdIntervalAverage, Dlg::IdAdditional, Dlg::IdAdditionalLabel},
         "regression"},
        {Dlg::IdRuleMaximized,
         {Dlg::IdOverallOffset, Dlg::IdOverallOffsetLabel, Dlg::IdIntervalLabel, Dlg::IdIntervalMax,
          Dlg::IdIntervalAverage, Dlg::IdAdditional, Dlg::IdAdditionalLabel},
         {Dlg::IdFactorLabel, Dlg::IdFactor, Dlg::IdOffsetLabel, Dlg::IdOffset, Dlg::IdFixedSlope, Dlg::IdSlope,
          Dlg::IdFixedPoint, Dlg::IdPointX, Dlg::IdPointY},
         "maximized"},
    };
    for (const Case& c : cases) {
        ChooseRule(c.button);
        for (UINT id : c.shown)
            EXPECT_TRUE(Visible(id)) << c.picture << " " << id;
        for (UINT id : c.hidden)
            EXPECT_FALSE(Visible(id)) << c.picture << " " << id;
        const std::wstring picture = kestrimtest::Picture(L"kestrim-polygon-wizard-") +
                                     std::wstring(c.picture, c.picture + std::strlen(c.picture)) + L".png";
        EXPECT_TRUE(platform::ui::RenderToPng(m_wizard, picture.c_str()));
    }
    // The edits of the line follow their check boxes.
    ChooseRule(Dlg::IdRuleRegression);
    EXPECT_FALSE(m_wizard.GetDlgItem(Dlg::IdSlope)->IsWindowEnabled());
    EXPECT_FALSE(m_wizard.GetDlgItem(Dlg::IdPointX)->IsWindowEnabled());
    m_wizard.CheckDlgButton(Dlg::IdFixedSlope, BST_CHECKED);
    Click(Dlg::IdFixedSlope);
    EXPECT_TRUE(m_wizard.GetDlgItem(Dlg::IdSlope)->IsWindowEnabled());
    EXPECT_FALSE(m_wizard.GetDlgItem(Dlg::IdPointY)->IsWindowEnabled());
    m_wizard.CheckDlgButton(Dlg::IdFixedPoint, BST_CHECKED);
    Click(Dlg::IdFixedPoint);
    EXPECT_TRUE(m_wizard.GetDlgItem(Dlg::IdPointX)->IsWindowEnabled());
    EXPECT_TRUE(m_wizard.GetDlgItem(Dlg::IdPointY)->IsWindowEnabled());
    EXPECT_EQ(m_document.WizardValues().rule, 1);
    EXPECT_TRUE(m_document.WizardValues().fixedSlope);
    // Shown again: to the front, the preview cleared.
    m_wizard.Show();
    EXPECT_TRUE(m_wizard.Shown());
    m_wizard.Close();
    EXPECT_FALSE(m_wizard.Shown());
    EXPECT_FALSE(::IsWindow(m_wizard.GetSafeHwnd()));
}

// Preview: the computed polygon is the document's preview; Cancel removes it.
TEST_F(PolygonWizardTest, PreviewThenCancel) {
    AddVectors(100, {20.0f, 30.0f});
    m_wizard.Show();
    Click(Dlg::IdPreview);
    ASSERT_EQ(m_document.PreviewCurve(), &m_wizard.Result());
    // mean 25, deviation 5: 25 + 5 + 3 x 5 on eleven borders
    ASSERT_EQ(m_wizard.Result().NPoints(), 11u);
    for (unsigned i = 0; i < 11; ++i)
        EXPECT_EQ(m_wizard.Result().Value(i), 45.0f) << i;
    EXPECT_EQ(m_hints, std::vector<int>{6});
    EXPECT_TRUE(
        platform::ui::RenderToPng(m_wizard, kestrimtest::Picture(L"kestrim-polygon-wizard-preview.png").c_str()));
    Click(IDCANCEL);
    EXPECT_EQ(m_document.PreviewCurve(), nullptr);
    EXPECT_FALSE(m_wizard.Shown());
    EXPECT_EQ(m_hints, (std::vector<int>{6, 6}));
    EXPECT_EQ(m_document.CurrentPolygon().NPoints(), 0u);
}

// Rule 2 on the samples' grid: n samples give n + 1 points; 200 apply at once, 201 ask.
TEST_F(PolygonWizardTest, AppliesAtOnceUpTo200PointsAndAsksAbove) {
    struct Case {
        unsigned samples;
        int answer;
        bool asked, applied;
    };
    const Case cases[] = {{199, IDNO, false, true}, {200, IDNO, true, false}, {200, IDYES, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        m_document.ReferenceVectorCurves(0).Empty();
        AddVectors(c.samples, {40.0f});
        m_boxes.clear();
        m_answer = c.answer;
        CVisDataPolygon none;
        m_document.ApplyWizardPolygon(none);
        m_wizard.Show();
        ChooseRule(Dlg::IdRuleMaximized);
        m_wizard.SetDlgItemText(Dlg::IdGridX, L"0");
        m_wizard.SetDlgItemText(Dlg::IdOverallOffset, L"0");
        Click(IDOK);
        ASSERT_EQ(m_wizard.Result().NPoints(), c.samples + 1);
        EXPECT_EQ(m_boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(m_boxes[0], L"The generated polygon has 201 points. Do you really want to apply it?");
            EXPECT_EQ(m_boxTypes[0], static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        }
        EXPECT_EQ(m_document.CurrentPolygon().NPoints(), c.applied ? c.samples + 1 : 0u);
        EXPECT_EQ(m_wizard.Shown(), !c.applied);
        EXPECT_EQ(m_document.PreviewCurve(), c.applied ? nullptr : &m_wizard.Result());
        if (c.applied) {
            EXPECT_TRUE(m_document.PolygonModified());
        }
        m_wizard.Close();
    }
}

// The regression's line comes back into the edits; a failing computation leaves all as it was.
TEST_F(PolygonWizardTest, RegressionShowsTheLineFoundAndFailuresChangeNothing) {
    std::vector<float> rising(100);
    for (unsigned i = 0; i < rising.size(); ++i)
        rising[i] = 10.0f + 0.5f * static_cast<float>(i);
    m_document.ReferenceVectorCurves(0).NewObject(nullptr)->CopyCurve(rising.data(), 100, 0.0f, 1.0f);
    m_wizard.Show();
    ChooseRule(Dlg::IdRuleRegression);
    m_wizard.SetDlgItemText(Dlg::IdSlope, L"7");
    Click(Dlg::IdPreview);
    EXPECT_EQ(Item(Dlg::IdSlope), L"0.5");
    EXPECT_EQ(Item(Dlg::IdPointX), L"0");
    EXPECT_EQ(Item(Dlg::IdPointY), L"15");  // intercept 10 + overall offset 5
    // A curve that is not finite: nothing computed, nothing applied, the dialog stays.
    rising[50] = std::numeric_limits<float>::quiet_NaN();
    m_document.ReferenceVectorCurves(0).Empty();
    m_document.ReferenceVectorCurves(0).NewObject(nullptr)->CopyCurve(rising.data(), 100, 0.0f, 1.0f);
    m_document.SetPreviewCurve(nullptr);
    Click(IDOK);
    EXPECT_TRUE(m_wizard.Shown());
    EXPECT_EQ(m_document.CurrentPolygon().NPoints(), 0u);
    EXPECT_EQ(m_document.PreviewCurve(), nullptr);
}

// Modal: no Preview, Apply only takes the values into the generator.
TEST_F(PolygonWizardTest, ModalApplyTransfersTheValues) {
    INT_PTR answer = 0;
    bool previewShown = true;
    const size_t steps = facettatest::DuringModal([&] { answer = m_wizard.DoModal(); },
                                                  {[&] {
                                                       ASSERT_TRUE(m_wizard.Modal());
                                                       previewShown = Visible(Dlg::IdPreview);
                                                       ChooseRule(Dlg::IdRuleMaximized);
                                                       m_wizard.SetDlgItemText(Dlg::IdAdditional, L"10");
                                                   },
                                                   [&] { Click(IDOK); }});
    EXPECT_EQ(steps, 2u);
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(previewShown);
    EXPECT_FALSE(m_wizard.Modal());
    EXPECT_EQ(m_document.PolygonGenerator().GetRule(), 2);
    EXPECT_FLOAT_EQ(m_document.PolygonGenerator().AdditionalFraction(), 0.1f);
    EXPECT_EQ(m_document.PreviewCurve(), nullptr);
}

}  // namespace
