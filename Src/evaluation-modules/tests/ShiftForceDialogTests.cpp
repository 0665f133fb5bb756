// What the shift-force evaluator's settings dialog holds and decides: one row per gear with its
// side and its pane counted from 1, the lane row while the lane is measured, and Apply: a pane
// column edited to 3 puts the gear into pane 2, text that is no number keeps the pane, the lane
// width halved.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ShiftForceDialogs.h"
#include "evaluation-modules/ShiftForceParameters.h"

namespace {

using namespace shifttest;

class EvaluatorDialogTest : public ShiftTree {
protected:
    void BuildEvaluator(wchar_t const* lane = L"1 30 0.5 0.2 -1") {
        Build(L"CSchaltkraftAuswerter", {{L"M-WegNull", L"0.4 0 0 1 0"},
                                         {L"M-AppSigIds", L"31 32 33"},
                                         {L"M-Clavis", L"-1 5000 1 -1 5001 -1 7"},
                                         {L"M-Gassenwahl", lane}});
    }
    CSchaltkraftAuswerter& Evaluator() { return *dynamic_cast<CSchaltkraftAuswerter*>(Module()); }
};

TEST_F(EvaluatorDialogTest, RowsGoBackToTheScheme) {
    BuildEvaluator();
    CSchaltkraftAuswerterSettingsDlg dialog(Evaluator());
    dialog.Load();
    std::vector<CSchaltkraftAuswerterSettingsDlg::Row>& rows = dialog.Rows();
    ASSERT_TRUE(Evaluator().CurrentSettings().laneActive);
    ASSERT_EQ(rows.size(), 4u) << "gears 1 to 3 of the lake and the lane";
    EXPECT_EQ(rows[3].gear, -1);
    EXPECT_EQ(rows[3].name, CString(L"Lane"));
    EXPECT_EQ(rows[0].gear, 1);
    EXPECT_EQ(rows[0].name, CString(L"Gear 1"));
    int const before = ostrel::SchemePane(Evaluator().Scheme(), 1);
    EXPECT_EQ(rows[0].pane, [&] {
        CString text;
        text.Format(L"%d", before + 1);
        return text;
    }());
    rows[1].pane = L"3";
    rows[1].left = true;
    rows[0].pane = L"left of it";
    dialog.LaneWidth() = 0.5f;
    dialog.Apply();
    ostrel::ShiftingScheme const scheme = Evaluator().Scheme();
    EXPECT_EQ(ostrel::SchemePane(scheme, 2), 2) << "the pane column's 3 is pane 2";
    EXPECT_TRUE(ostrel::SchemeLeft(scheme, 2));
    EXPECT_EQ(ostrel::SchemePane(scheme, 1), before) << "no number: the pane stays";
    EXPECT_FLOAT_EQ(Evaluator().CurrentSettings().laneHalfWidth, 0.25f);
    dialog.Load();
    EXPECT_EQ(dialog.Rows()[1].pane, CString(L"3"));
}

}  // namespace
