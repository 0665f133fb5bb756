// The shift-force evaluator's plot window on the offscreen platform, over the shift lake with a
// learn store: each evaluated phase in the pane of its gear and the colour of its phase, the
// setpoint polygon and the limit rectangle of its key mirrored as the scheme and the phase say,
// a second instrument parameter of a gear and phase replacing the first, the background, the
// owner menu entry, and the window's state in the preference sea.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ShiftForceDialogs.h"
#include "evaluation-modules/ShiftForceEvaluator.h"
#include "evaluation-modules/ui/OstrelUiLibrary.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvStoreServer.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TestRunState.h"

#include "plot/ui/Scope.h"
#include "plot/ui/ScopeWnd9.h"
#include "plot/ui/ScopeView.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "FacettaTestSupport.h"

#include "Bellcove/SeaBase.h"

#include "platform/ui/GdiClasses.h"
#include "platform/ui/ImageFiles.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

namespace {

using namespace shifttest;

unsigned const kChannels = 5;
unsigned const kSamples = 200;

// The lever from -6 mm through 0 to +6 mm: the out phase on the negative side, the in phase on
// the positive side; the force a bump per phase, the select axis in the lane.
CSignalieee32 Recording(int from, int to) {
    CDescription description;
    description.XDims(1);
    description.YDims(kChannels);
    description.X(0).size(static_cast<int>(kSamples));
    description.X(0).delta(0.005f);
    int const ids[kChannels] = {31, 32, 33, 34, 40};
    for (unsigned c = 0; c < kChannels; ++c)
        description.Y(c).AppSigId(ids[c]);
    CSignalieee32 signal(description);
    signal.reshape_array();
    float* x = &*signal.begin();
    for (unsigned i = 0; i < kSamples; ++i) {
        float const t = static_cast<float>(i) / (kSamples - 1);
        x[i * kChannels] = -6.0f + 12.0f * t;
        x[i * kChannels + 1] = 30.0f * std::sin(6.2831853f * t);
        x[i * kChannels + 2] = 0.0f;
        x[i * kChannels + 3] = 2.0f;
        x[i * kChannels + 4] = 1000.0f;
    }
    signal.clavis().Channel(from);
    signal.clavis().Location(to);
    return signal;
}

using Points = std::vector<std::pair<float, float>>;

Points PointsOf(CVisDataItem const* item) {
    Points points;
    auto const* polygon = dynamic_cast<CVisDataPolygon const*>(item);
    if (polygon != nullptr)
        for (unsigned i = 0; i < polygon->NPoints(); ++i)
            points.emplace_back(polygon->Point(i), polygon->Value(i));
    return points;
}

class ShiftPlotWindow : public ShiftTree {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        facettatest::MainFrame::SetExiting(false);
        ASSERT_TRUE(m_main.Open(1000, 800));
        ShiftTree::SetUp();
        CEvStoreServer<CQEvLearnStore>::Object().RegisterDefault(nullptr, &m_learn);
        CSeaBase::MessagesSea()->LookupSetInt(L"CurrentShiftingModeId", 100, 0);
    }
    void TearDown() override {
        facettatest::MainFrame::SetExiting(false);
        ShiftTree::TearDown();
        CEvStoreServer<CQEvLearnStore>::Object().Release(-1);
        m_main.Close();
        platform::ui::PumpPending();
    }
    void BuildEvaluator() {
        Build(L"CSchaltkraftAuswerter", {{L"M-WegNull", L"0 0 0 1 0"},
                                         {L"M-AppSigIds", L"31 32 33"},
                                         {L"M-Clavis", L"-1 5000 1 -1 5001 -1 7"},
                                         {L"M-Gassenwahl", L"0 -1 0 0.1 -1"}});
    }
    CSchaltkraftAuswerter& Evaluator() { return *dynamic_cast<CSchaltkraftAuswerter*>(Module()); }
    void Evaluate(int from, int to) {
        CSignalieee32 signal = Recording(from, to);
        CTrain train;
        train.couple(signal);
        tree.Source().Send(train);
        Pump();
        platform::ui::PumpPending();
    }
    CStandaloneFrameWnd* PlotFrame() { return dynamic_cast<CStandaloneFrameWnd*>(m_main.Frame()->MDIGetActive()); }
    CnScope* Plot() {
        CStandaloneFrameWnd* frame = PlotFrame();
        auto* view = frame != nullptr ? dynamic_cast<CnScopeView*>(frame->GetActiveView()) : nullptr;
        return view != nullptr ? view->DasScope() : nullptr;
    }
    std::array<int, 4> Handles(int gear, bool in, int ip) {
        std::unique_ptr<SSchaltkraftKurve> record = Evaluator().Curve(gear, in, ip, 100);
        return record ? record->handles : std::array<int, 4>{-2, -2, -2, -2};
    }
    bool StoredOpen() { return CSeaBase::PreferenceSea()->LookupGetBool(L"M-DialogOffen", 0, false); }

    facettatest::MainFrame m_main;
    CQEvLearnStore m_learn{store, -1};
};

TEST_F(ShiftPlotWindow, EachPhaseLandsInItsGearsPaneWithItsLimitPieces) {
    BuildEvaluator();
    Evaluator().SetSchemeEntry(1, true, 0);
    Evaluator().SetSchemeEntry(2, false, 1);
    Evaluator().SetSchemeEntry(3, false, 2);
    Evaluator().OnPopupDialog();
    ASSERT_TRUE(Evaluator().PlotOpen());
    EXPECT_FALSE(Evaluator().SettingsDialog().displayed) << "the first pop-up opens the plot";
    CStandaloneFrameWnd* frame = PlotFrame();
    ASSERT_NE(frame, nullptr);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"M"));
    CnScope* scope = Plot();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Hintergrundfarbe, 0x3C0A1Eu);
    EXPECT_EQ(scope->Titel, CString(L"M"));
    EXPECT_EQ(scope->BesitzerMenuetext, CString(L"Settings..."));

    Evaluate(1, 2);
    std::array<int, 4> const out = Handles(1, false, 5001);
    std::array<int, 4> const in = Handles(2, true, 5001);
    ASSERT_GT(out[0], 0);
    ASSERT_GT(in[0], 0);
    EXPECT_EQ(scope->KurvenFarbe(static_cast<unsigned>(out[0])), 7);
    EXPECT_EQ(scope->KurvenPane(static_cast<unsigned>(out[0])), 0);
    EXPECT_EQ(scope->KurvenFarbe(static_cast<unsigned>(in[0])), 3);
    EXPECT_EQ(scope->KurvenPane(static_cast<unsigned>(in[0])), 1);

    // Gear 1 out: the setpoint polygon, mirrored in x (left) and y (out), and the track limit.
    ASSERT_GT(out[2], 0);
    EXPECT_EQ(out[1], -1) << "an upper limit only";
    ASSERT_GT(out[3], 0);
    EXPECT_EQ(scope->KurvenFarbe(static_cast<unsigned>(out[3])), 15);
    EXPECT_EQ(scope->FindeKurve(out[3])->Daten->Name(), CString(L"Gear 1  out lim"));
    EXPECT_EQ(scope->KurvenFarbe(static_cast<unsigned>(out[2])), 2);
    EXPECT_EQ(scope->KurvenPane(static_cast<unsigned>(out[2])), 0);
    CnScopeCurve const* setpoint = scope->FindeKurve(out[2]);
    ASSERT_NE(setpoint, nullptr);
    EXPECT_EQ(PointsOf(setpoint->Daten), (Points{{-1, 0}, {-1, -5}, {-2, -6}, {-2, 0}}));
    EXPECT_EQ(setpoint->Daten->Name(), CString(L"Gear 1  out s.r."));
    // With learned cells the track limit has points, mirrored and negated as the curve.
    QClavis const outKey(100, 5000, 1, 22, 5001, 32);
    auto& cells = m_learn.LearnedScalarTrack().Map()[store.TrackScalarStore().KeyOfQuinter(outKey)];
    for (int64_t cell : {2, 6, 10})
        cells[cell] = QEvLearnSValue(0, 10, 0, 20.0f, 404.0f);
    Evaluator().RefreshPlot();
    Points const limit = PointsOf(scope->FindeKurve(out[3])->Daten);
    ASSERT_EQ(limit.size(), 3u);
    for (auto const& [x, y] : limit) {
        EXPECT_LT(x, -1.0f);
        EXPECT_LT(y, -19.0f) << "the learned mean, negated for the out phase";
    }
    // Gear 2 in: the rectangle from x start to x end at the limits' mean.
    ASSERT_GT(in[3], 0);
    EXPECT_EQ(in[2], -1);
    EXPECT_EQ(scope->KurvenFarbe(static_cast<unsigned>(in[3])), 15);
    EXPECT_EQ(scope->KurvenPane(static_cast<unsigned>(in[3])), 1);
    CnScopeCurve const* upper = scope->FindeKurve(in[3]);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(PointsOf(upper->Daten), (Points{{2.5f, 0}, {2.5f, 20}, {7.5f, 20}, {7.5f, 0}}));
    EXPECT_EQ(upper->Daten->Name(), CString(L"Gear 2  in lim"));
    // The out curve is drawn negated and mirrored in x, as the evaluation left it.
    std::unique_ptr<SSchaltkraftKurve> const record = Evaluator().Curve(1, false, 5001, 100);
    CnScopeCurve const* shown = scope->FindeKurve(out[0]);
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->Daten->XRange().first, record->curve.XRange().first);
    EXPECT_LT(shown->Daten->XRange().second, 0.0f);

    scope->AutoscaleAusfuehren(1 | 2, -1);
    platform::ui::PumpPending();
    EXPECT_GT(facettatest::RenderPicture(*frame, "ostrel-shift-force-plot.png"), 0u);
    CnScopeWnd9* pane = scope->PaneWindow(0);
    ASSERT_NE(pane, nullptr);
    CString const file = facettatest::PicturePath("ostrel-shift-force-pane.png");
    ASSERT_TRUE(platform::ui::RenderToPng(*pane, file.GetString()));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(LoadBitmapFromFile(file.GetString())));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    CRect client;
    pane->GetClientRect(&client);
    int background = 0;
    for (int y = 0; y < client.Height(); y += 4)
        for (int x = 0; x < client.Width(); x += 4)
            background += dc.GetPixel(x, y) == 0x3C0A1E ? 1 : 0;
    dc.SelectObject(old);
    EXPECT_GT(background, client.Height() * client.Width() / 16 / 2) << "the pane shows the background";

    // A second instrument parameter of gear 3 in replaces the first in the plot.
    Evaluate(1, 3);
    std::array<int, 4> const first = Handles(3, true, 5001);
    ASSERT_GT(first[0], 0);
    EXPECT_EQ(scope->KurvenPane(static_cast<unsigned>(first[0])), 2);
    // Its key has a track limit, nothing learned: an upper polygon without points.
    ASSERT_GT(first[3], 0);
    CnScopeCurve const* track = scope->FindeKurve(first[3]);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->Daten->Name(), CString(L"Gear 3  in lim"));
    EXPECT_EQ(PointsOf(track->Daten), Points{});
    Evaluate(1, 0x183);
    std::array<int, 4> const second = Handles(3, true, 5003);
    ASSERT_GT(second[0], 0);
    EXPECT_EQ((Handles(3, true, 5001)), (std::array<int, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(scope->NumKurvenInPane(2), 1u) << "the old curve is gone from the pane";
    EXPECT_NE(scope->FindeKurve(second[0]), nullptr);

    // The owner entry runs the settings action; a pop-up with the plot open does too.
    scope->BesitzerFunktion();
    EXPECT_TRUE(Evaluator().SettingsDialog().displayed);
    Evaluator().SettingsDialog().Close();
    Evaluator().OnPopupDialog();
    EXPECT_TRUE(Evaluator().SettingsDialog().displayed);
}

TEST_F(ShiftPlotWindow, AnInsertRefreshesThePlotAndSetsThePrintTexts) {
    BuildEvaluator();
    Evaluator().OnPopupDialog();
    Evaluate(1, 2);
    std::array<int, 4> const before = Handles(1, false, 5001);
    ASSERT_GT(before[0], 0);
    CnScope* scope = Plot();
    ASSERT_NE(scope, nullptr);
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"");
    Pump();
    platform::ui::PumpPending();
    EXPECT_EQ(scope->Titel, CString(L"M"));
    EXPECT_EQ(scope->Untertitel1, McGetType());
    EXPECT_EQ(scope->Untertitel2, McGetSerial());
    // The freed record's curve stays registered, hidden, until its slot shows a phase again.
    EXPECT_TRUE(scope->KurveIstAusgeblendet(before[0]));
    Evaluate(1, 2);
    std::array<int, 4> const after = Handles(1, false, 5001);
    ASSERT_GT(after[0], 0);
    EXPECT_FALSE(scope->KurveIstAusgeblendet(after[0]));
}

TEST_F(ShiftPlotWindow, TheWindowStateFollowsThePreferenceSea) {
    BuildEvaluator();
    EXPECT_FALSE(Evaluator().PlotOpen()) << "not stored as open";
    Evaluator().OnPopupDialog();
    ASSERT_TRUE(Evaluator().PlotOpen());
    Evaluate(1, 2);
    ASSERT_GT(Handles(1, false, 5001)[0], 0);

    // Saving with the window open stores it as open, with the plot's settings.
    tree.Manager().DoCommand(mcPreferencesChanging, 0, nullptr, L"");
    EXPECT_TRUE(StoredOpen());
    CResourceEntry* stored = CSeaBase::PreferenceSea()->FindEntry(L"M-ScopeSettings-PaneOptionen");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(std::wcstoul(stored->Get(3).GetString(), nullptr, 16), 0x3C0A1Eul) << "the plot's background";

    // Closed by hand: stored as closed, the curves forgotten.
    PlotFrame()->DestroyWindow();
    platform::ui::PumpPending();
    EXPECT_FALSE(Evaluator().PlotOpen());
    EXPECT_FALSE(StoredOpen());
    EXPECT_EQ(Handles(1, false, 5001), (std::array<int, 4>{-1, -1, -1, -1}));
    tree.Manager().DoCommand(mcPreferencesChanging, 0, nullptr, L"");
    EXPECT_FALSE(StoredOpen());

    // A restore follows the stored state: open opens, closed closes.
    CSeaBase::PreferenceSea()->LookupSetBool(L"M-DialogOffen", true, 0);
    tree.Manager().DoCommand(mcPreferencesChanging, 1, nullptr, L"");
    ASSERT_TRUE(Evaluator().PlotOpen());
    CSeaBase::PreferenceSea()->LookupSetBool(L"M-DialogOffen", false, 0);
    tree.Manager().DoCommand(mcPreferencesChanging, 1, nullptr, L"");
    platform::ui::PumpPending();
    EXPECT_FALSE(Evaluator().PlotOpen());

    // Ending the program with the window open keeps it open for the next start.
    Evaluator().OnPopupDialog();
    ASSERT_TRUE(Evaluator().PlotOpen());
    facettatest::MainFrame::SetExiting(true);
    PlotFrame()->DestroyWindow();
    platform::ui::PumpPending();
    facettatest::MainFrame::SetExiting(false);
    EXPECT_TRUE(StoredOpen());
}

TEST_F(ShiftPlotWindow, AModuleStoredAsOpenOpensItsPlotWhenCreated) {
    CSeaBase::PreferenceSea()->LookupSetBool(L"M-DialogOffen", true, 0);
    BuildEvaluator();
    EXPECT_TRUE(Evaluator().PlotOpen());
    CnScope* scope = Plot();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->Hintergrundfarbe, 0x3C0A1Eu) << "whatever the stored settings say";
}

}  // namespace
