// The polygon plot view offscreen beside the table view on a fixture database: the curves each
// update hint registers (colours, display modes, names), a scaling per instrument in the
// application sea, points dragged on the snap grid with the mouse and handed to the document
// (the table view shows them), a cancelled drag, the progress of the reference curves, one
// printed page, pictures.

#include "KestrimTestSupport.h"

#include "limit-editor/ui/PgScopeView.h"
#include "limit-editor/ui/PgTableView.h"

#include "plot/ui/ScopePane.h"
#include "plot/ui/ScopeWnd9.h"
#include "result-views/FortschrittAnzeiger.h"

#include "Bellcove/SeaBase.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataVector.h"

#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using kestrimtest::Narrow;
using kestrimtest::PointsText;
using kestrimtest::Wide;
using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

// The label and the bar of the progress window.
constexpr int kLabel = 1027;
constexpr int kBar = 1066;

// The exit status is dropped and only the output comes back, so callers must judge success by the
// text. A tool that fails shows up later, as text that is not found or numbers that do not parse.
std::string Shell(const std::string& command) {
    std::string output;
    RunCommand(command, output);
    return output;
}

// Both views are children of one host window and share one document. The document's update handler
// records each hint and passes it to the table first, then to the plot, so a test can check what
// was announced as well as what each view made of it.
class ScopeViewTest : public kestrimtest::KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        // Polygon 3 ("B": 10:1 20:2.5 30:3) of instrument 3, polygon 1 of instrument 5.
        m_db = WriteFixture("current");
        // The table goes before the script runs. The two updates after the script need IpPolygon
        // to exist again with rows 1 and 3.
        Rows(m_db, "DROP TABLE IpPolygon;");
        std::string output;
        // The script's error output is joined to its normal output, so a failed run prints its
        // reason with the assertion.
        ASSERT_EQ(RunCommand("python3 " +
                                 ShellQuoted(platform::testing::TreePath(KESTRIM_TESTDATA "/polygon_store_model.py")) +
                                 " make " + ShellQuoted(m_db) + " store 2>&1",
                             output),
                  0)
            << output;
        // Two different instruments are needed by the scaling test, which switches between
        // polygons 3 and 1 and expects the instrument to change from 3 to 5.
        Rows(m_db,
             "UPDATE IpPolygon SET InstrumentId = 3 WHERE Id = 3; UPDATE IpPolygon SET InstrumentId = 5 WHERE Id = 1;");
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1000, 520, nullptr, nullptr));
        m_table = static_cast<CPgTableView*>(RUNTIME_CLASS(CPgTableView)->CreateObject());
        ASSERT_TRUE(
            m_table->Create(nullptr, L"table", WS_CHILD | WS_VISIBLE, CRect(0, 0, 250, 500), &m_host, 1001, nullptr));
        m_table->SendMessage(WM_SIZE, 0, MAKELPARAM(250, 500));
        m_view = static_cast<CPgScopeView*>(RUNTIME_CLASS(CPgScopeView)->CreateObject());
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(
            m_view->Create(nullptr, L"plot", WS_CHILD | WS_VISIBLE, CRect(250, 0, 990, 500), &m_host, 1002, nullptr));
        m_table->SetDocument(&m_document);
        m_view->SetDocument(&m_document);
        // The hint is stored before the views see it, so m_hints keeps the order in which the
        // document sent them. The handler uses both view pointers without a check and must
        // therefore be removed before the views go.
        m_document.SetUpdateHandler([this](int hint) {
            m_hints.push_back(hint);
            m_table->OnDocumentUpdate(hint);
            m_view->OnDocumentUpdate(hint);
        });
        EXPECT_EQ(m_view->Scope(), nullptr) << "the control comes with the first initial update";
        // No frame window sends this message here, so the test does it. Scope() may be
        // dereferenced only from this point on.
        m_view->SendMessage(WM_INITIALUPDATE, 0, 0);
        ASSERT_NE(m_view->Scope(), nullptr);
        // The document is opened after the handler and the control are in place, so hints sent
        // while opening reach complete views. They are then cleared, and each test counts only its
        // own.
        ASSERT_TRUE(m_document.OnOpenDocument(Wide(m_db)));
        m_hints.clear();
    }
    // The handler goes first so that no late hint reaches a destroyed view, and the children go
    // before their host. The printer output is a setting outside the fixture and would otherwise
    // carry over into the next test.
    void TearDown() override {
        m_document.SetUpdateHandler(nullptr);
        m_view->DestroyWindow();
        m_table->DestroyWindow();
        m_host.DestroyWindow();
        platform::ui::SetDefaultPrinterOutput(CString());
        KestrimTest::TearDown();
    }
    CnScope& Scope() { return *m_view->Scope(); }
    // A snapshot by value: it stays readable after the control has replaced or dropped the curve
    // it was taken from.
    struct Curve {
        int colour;
        bool background;
        std::string name;
        std::string points;
    };
    // An unknown handle records a failure and gives an empty result, so the test goes on without
    // touching a null pointer. Points are read for polygons only; for a vector or the grid the
    // text stays empty, which says nothing about their data.
    Curve CurveOf(int handle) {
        const CnScopeCurve* curve = Scope().FindeKurve(handle);
        EXPECT_NE(curve, nullptr) << handle;
        if (!curve || !curve->Daten)
            return {};
        std::string points;
        if (curve->Daten->DtIsPolygon())
            points = PointsText(*static_cast<const CVisDataPolygon*>(curve->Daten));
        return {Scope().KurvenFarbe(static_cast<unsigned>(handle)),
                curve->Daten->HasDisplayMode(CVisDataItem::dmBackground), Narrow(CString(curve->Daten->Name())),
                points};
    }
    unsigned CurveCount() { return Scope().NumKurvenInPane(0); }
    // One text per row with the first two columns joined by a bar, such as "25|3.5". The table's
    // last row, which invites a new point, is included as "(add|point)".
    std::vector<std::string> TableRows() {
        std::vector<std::string> rows;
        CXListCtrl& list = m_table->GetListCtrl();
        for (int r = 0; r < list.GetItemCount(); ++r)
            rows.push_back(Narrow(list.GetItemText(r, 0)) + "|" + Narrow(list.GetItemText(r, 1)));
        return rows;
    }
    CnScopeWnd9& Pane() { return *Scope().PaneWindow(0); }
    // The view's client point of a plot value.
    CPoint At(float x, float y) {
        // The pane knows its own pixels, but Mouse() sends to the view, so the point goes from the
        // pane through screen coordinates to the view. Without this the offset of the pane inside
        // the view would shift every hit.
        CPoint p(Pane().PixelX(x), Pane().PixelY(y));
        Pane().ClientToScreen(&p);
        m_view->ScreenToClient(&p);
        return p;
    }
    // Sent, not posted: the view has handled the message when this returns, and a test can look at
    // the drag at once.
    void Mouse(UINT message, UINT flags, CPoint p) { m_view->SendMessage(message, flags, MAKELPARAM(p.x, p.y)); }
    // The plot over x 0 ... 50 and y 0 ... 5.
    void Range() {
        // Axis 1 is x and axis 2 is y. Call this after selecting a polygon, since a change of
        // instrument can bring in another scaling.
        Scope().SkalierungSetzen(1, 0, 50);
        Scope().SkalierungSetzen(2, 0, 5);
    }
    CVisDataPolygon Polygon(std::initializer_list<std::pair<float, float>> points, const wchar_t* name) {
        CVisDataPolygon polygon;
        polygon.StartPolygon(4);
        for (const auto& [x, y] : points)
            polygon.AddPoint(x, y);
        polygon.PolygonCompleted(1);
        polygon.SetName(name);
        return polygon;
    }
    // Each polygon lies one unit above the one before: the first is 0:1 50:1.5, the second 0:2
    // 50:2.5. Each vector is a flat line of 51 equal values, at 2.0, 2.1 and so on. Nothing is
    // drawn by this alone; the tests send hint 2 or 7 afterwards.
    void AddReferenceCurves(unsigned set, unsigned polygons, unsigned vectors) {
        for (unsigned i = 0; i < polygons; ++i) {
            const CVisDataPolygon p = Polygon({{0, 1.0f + i}, {50, 1.5f + i}}, L"ref");
            m_document.ReferencePolygonCurves(set).NewObject(&p);
        }
        for (unsigned i = 0; i < vectors; ++i) {
            CVisDataVector v;
            const std::vector<float> values(51, 2.0f + 0.1f * static_cast<float>(i));
            v.CopyCurve(values.data(), 51, 0, 1);
            v.SetName(L"curve");
            m_document.ReferenceVectorCurves(set).NewObject(&v);
        }
    }

    // Declared before the document and the host window, so it is constructed before them and
    // destroyed after them.
    seatest::ScopedSeas m_seas;
    std::string m_db;
    CKestrimDoc m_document;
    CWnd m_host;
    CPgTableView* m_table = nullptr;
    CPgScopeView* m_view = nullptr;
    // The hints since the last clear. Hints that a test gives directly to m_view->OnDocumentUpdate
    // do not pass the handler and are not in here.
    std::vector<int> m_hints;
};

TEST_F(ScopeViewTest, EachHintRegistersItsCurvesInTheirColours) {
    EXPECT_TRUE(Scope().InEditMode());
    EXPECT_TRUE(Scope().StatischeKurven());
    EXPECT_FALSE(Scope().AbsXAchseMoeglich);
    EXPECT_EQ(Scope().PopupMenueFunktion, 1);
    EXPECT_EQ(CurveCount(), 0u);

    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    EXPECT_EQ(m_view->CurrentInstrument(), 3);
    ASSERT_EQ(CurveCount(), 2u);
    const Curve working = CurveOf(m_view->WorkingHandle());
    EXPECT_EQ(working.colour, 4);
    EXPECT_FALSE(working.background);
    EXPECT_EQ(working.name, "B");
    EXPECT_EQ(working.points, "10:1 20:2.5 30:3");
    const Curve stored = CurveOf(m_view->StoredHandle());
    EXPECT_EQ(stored.colour, 17);
    EXPECT_TRUE(stored.background);
    EXPECT_EQ(stored.name, "B-orig");
    EXPECT_EQ(stored.points, "10:1 20:2.5 30:3");
    // The control draws the view's own polygon, not a copy.
    EXPECT_EQ(Scope().FindeKurvenDaten(m_view->WorkingHandle()), &m_view->WorkingPolygon());
    // The snap grid of the polygon's instrument (the document's default).
    EXPECT_FLOAT_EQ(Scope().EditGitterX, 10.0f);
    EXPECT_FLOAT_EQ(Scope().EditGitterY, 1.0f);

    // Hint 5: the reference polygon, registered once, then updated; removed; another one at once.
    m_document.ShowReferencePolygon(CKestrimDoc::KindGeneralPolygons, 1);
    const int reference = m_view->ReferenceHandle();
    ASSERT_NE(reference, -1);
    EXPECT_EQ(CurveOf(reference).colour, 6);
    EXPECT_TRUE(CurveOf(reference).background);
    EXPECT_EQ(CurveOf(reference).points, "0:5 100:6");
    // The id -1 takes the reference polygon away. The old handle was kept in a variable, so the
    // test can ask the control itself whether the curve is gone, not only the view.
    m_document.ShowReferencePolygon(CKestrimDoc::KindGeneralPolygons, -1);
    EXPECT_EQ(m_view->ReferenceHandle(), -1);
    EXPECT_EQ(Scope().FindeKurve(reference), nullptr);
    m_document.ShowReferencePolygon(CKestrimDoc::KindGeneralPolygons, 1);
    ASSERT_NE(m_view->ReferenceHandle(), -1);
    EXPECT_EQ(CurveOf(m_view->ReferenceHandle()).points, "0:5 100:6");

    // Hint 6: the preview as the control's own copy in colour 15, without display mode.
    CVisDataPolygon preview = Polygon({{10, 2}, {30, 4}}, L"preview");
    m_document.SetPreviewCurve(&preview);
    const int previewHandle = m_view->PreviewHandle();
    ASSERT_NE(previewHandle, -1);
    EXPECT_EQ(CurveOf(previewHandle).colour, 15);
    EXPECT_FALSE(CurveOf(previewHandle).background);
    EXPECT_NE(Scope().FindeKurvenDaten(previewHandle), &preview);
    // Moves the second point (index 1) from 30:4 to 30:4.5 in the test's own polygon. The drawing
    // holds a copy, so the change has to be handed over again, and it must then update the curve
    // under the same handle.
    preview.MovePoint(1, 30, 4.5f);
    m_document.SetPreviewCurve(&preview);
    EXPECT_EQ(m_view->PreviewHandle(), previewHandle);
    EXPECT_EQ(CurveOf(previewHandle).points, "10:2 30:4.5");
    m_document.SetPreviewCurve(nullptr);
    EXPECT_EQ(m_view->PreviewHandle(), -1);
    EXPECT_EQ(Scope().FindeKurve(previewHandle), nullptr);

    // Hint 7: the grid (3), the second set (10) while reference limits show, the first set (11);
    // names emptied, all in the background.
    CVisDataGrid& grid = m_document.ReferenceGrid();
    // The grid has to be valid to be drawn; the test of the reference limits leaves it unprepared
    // and gets no grid curve.
    ASSERT_TRUE(grid.Prepare(4, 3));
    grid.SetXRange(0, 40);
    grid.SetYRange(0, 5);
    ASSERT_TRUE(grid.IsValid());
    AddReferenceCurves(0, 1, 2);
    AddReferenceCurves(1, 2, 1);
    ASSERT_TRUE(m_document.ShowReferenceLimits());
    m_view->OnDocumentUpdate(7);
    // A reference to the view's own list, not a copy. The next hint 7 fills that list anew, so the
    // handles are not used through it after that.
    const std::vector<int>& handles = m_view->ReferenceCurveHandles();
    // One grid, three curves of set 1 (two polygons, one vector) and three of set 0 (one polygon,
    // two vectors) make seven. They are registered in that order, so index 1 is the first curve of
    // set 1 and index 4 the first of set 0.
    ASSERT_EQ(handles.size(), 7u);
    const int colours[] = {3, 10, 10, 10, 11, 11, 11};
    for (size_t i = 0; i < handles.size(); ++i) {
        const Curve c = CurveOf(handles[i]);
        EXPECT_EQ(c.colour, colours[i]) << i;
        EXPECT_TRUE(c.background) << i;
        // Index 0 is the grid, whose name is not checked.
        if (i > 0) {
            EXPECT_EQ(c.name, "") << i;
        }
    }
    EXPECT_EQ(Scope().FindeKurvenDaten(handles[0]), &grid) << "the grid is not copied";
    EXPECT_NE(Scope().FindeKurvenDaten(handles[4]), &m_document.ReferencePolygonCurves(0)[0]);
    EXPECT_EQ(CurveOf(handles[1]).points, "0:1 50:1.5");
    // Drawn again: the old reference curves go.
    m_view->OnDocumentUpdate(7);
    // Three curves besides the seven: the working polygon, its stored copy and the reference
    // polygon. The preview was removed above. Old reference curves left in place would make it 17.
    EXPECT_EQ(CurveCount(), 3u + 7u);

    // Hint 1 forgets every curve but keeps the instrument; hint 0 forgets it too.
    m_document.OnPolygonCommand(CKestrimDoc::CmdPolygonWizard);
    m_view->OnDocumentUpdate(1);
    EXPECT_EQ(CurveCount(), 0u);
    EXPECT_EQ(m_view->WorkingHandle(), -1);
    EXPECT_EQ(m_view->StoredHandle(), -1);
    EXPECT_TRUE(m_view->ReferenceCurveHandles().empty());
    EXPECT_EQ(m_view->CurrentInstrument(), 3);
    m_view->OnDocumentUpdate(0);
    EXPECT_EQ(m_view->CurrentInstrument(), -1);
    // Hint 8 and others change nothing.
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    const unsigned count = CurveCount();
    for (int hint : {8, 9, -1})
        m_view->OnDocumentUpdate(hint);
    EXPECT_EQ(CurveCount(), count);
}

TEST_F(ScopeViewTest, ReferenceLimitsAreDrawnOnlyWhenTheDocumentShowsThem) {
    // The document reads the setting only in LookupSettings, so it has to be in the application
    // sea before that call.
    CSeaBase::ApplicationSea()->LookupSetBool(L"ShowReferenceLimits", false);
    m_document.LookupSettings(lookup::readonly);
    ASSERT_FALSE(m_document.ShowReferenceLimits());
    // Selecting empties the reference curves; those added after it are drawn at hint 2.
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    AddReferenceCurves(0, 1, 1);
    // Set 1 gets six curves and set 0 only two, so a mix-up of the sets would show in the number
    // of curves as well as in the colours.
    AddReferenceCurves(1, 3, 3);
    m_view->OnDocumentUpdate(2);
    std::vector<int> colours;
    for (int handle : m_view->ReferenceCurveHandles())
        colours.push_back(CurveOf(handle).colour);
    EXPECT_EQ(colours, (std::vector<int>{11, 11})) << "no grid (not valid), no limits";
}

TEST_F(ScopeViewTest, SaveAndRevertMakeTheStoredCopyTheWorkingPolygon) {
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    // Only the middle point changes, from 20:2.5 to 20:4, so the working and the stored polygon
    // can be told apart until the save.
    m_document.ReplacePolygonPoints(Polygon({{10, 1}, {20, 4}, {30, 3}}, L"B"));
    EXPECT_EQ(CurveOf(m_view->WorkingHandle()).points, "10:1 20:4 30:3");
    EXPECT_EQ(CurveOf(m_view->StoredHandle()).points, "10:1 20:2.5 30:3") << "hint 3 leaves the stored copy";
    ASSERT_TRUE(m_document.OnPolygonCommand(CKestrimDoc::CmdStorePolygon));
    const Curve stored = CurveOf(m_view->StoredHandle());
    EXPECT_EQ(stored.points, "10:1 20:4 30:3");
    EXPECT_EQ(stored.name, "B-orig");
    EXPECT_TRUE(stored.background);
}

TEST_F(ScopeViewTest, EachInstrumentKeepsItsScaling) {
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    // The first polygon saved the display settings under the view's key before its scaling came.
    CResourceSea* sea = CSeaBase::ApplicationSea();
    EXPECT_TRUE(sea->FindEntry(L"PgScopeView-SkalierungAktuell") != nullptr);
    // A range unlike the one the polygon came with. It is saved for instrument 3 when the
    // selection moves on to instrument 5, and the range read back here is what must return later.
    Scope().SkalierungSetzen(1, 10, 30);
    const auto zoomed = Scope().Skalenbereich(1);
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 1);
    EXPECT_EQ(m_view->CurrentInstrument(), 5);
    EXPECT_TRUE(sea->FindEntry(L"PgScopeView-Instr.3-SkalierungAktuell") != nullptr);
    Scope().SkalierungSetzen(1, 0, 200);
    const auto wide = Scope().Skalenbereich(1);
    // The two ranges must differ, or the comparisons after each switch would hold even if no
    // scaling were restored.
    ASSERT_NE(wide, zoomed);
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    EXPECT_EQ(Scope().Skalenbereich(1), zoomed);
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 1);
    EXPECT_EQ(Scope().Skalenbereich(1), wide);
    // Another polygon of the same instrument keeps the scaling as it is.
    Scope().SkalierungSetzen(1, 0, 80);
    // Polygon 1 is selected a second time, so the instrument stays 5. If the selection loaded the
    // saved scaling again, the range would fall back to the one set as 0 ... 200 and the last
    // check would fail.
    const auto now = Scope().Skalenbereich(1);
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 1);
    EXPECT_EQ(Scope().Skalenbereich(1), now);
}

TEST_F(ScopeViewTest, ADragSnapsToTheGridAndReachesTheDocumentAndTheTable) {
    // Set before the selection, because the view gives the grid of the polygon's instrument to the
    // control when the polygon is selected.
    m_document.SetSnapGrid(3, 5.0f, 0.5f);
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    EXPECT_FLOAT_EQ(Scope().EditGitterX, 5.0f);
    EXPECT_FLOAT_EQ(Scope().EditGitterY, 0.5f);
    Range();
    m_hints.clear();
    // The button has to go down on an existing point, here the middle one, for a drag to begin.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, At(20, 2.5f));
    ASSERT_TRUE(Pane().IsDraggingPoint());
    // 23.6 / 5 = 4.72 rounds to 5 steps, which is 25; 3.38 / 0.5 = 6.76 rounds to 7 steps, which
    // is 3.5.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, At(23.6f, 3.38f));  // snaps to 25, 3.5
    EXPECT_EQ(PointsText(m_view->WorkingPolygon()), "10:1 25:3.5 30:3");
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "10:1 20:2.5 30:3") << "not before the drag ends";
    Mouse(WM_LBUTTONUP, 0, At(23.6f, 3.38f));
    EXPECT_FALSE(Pane().IsDraggingPoint());
    // Messages still waiting are handled first, so the checks below see the state after the
    // release has been dealt with completely.
    platform::ui::PumpPending();
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "10:1 25:3.5 30:3");
    EXPECT_TRUE(m_document.PolygonModified());
    // The whole drag gives a single hint: the mouse move changed only the drawing, and the
    // document heard of it once, at the end.
    EXPECT_EQ(m_hints, std::vector<int>{3});
    EXPECT_EQ(TableRows(), (std::vector<std::string>{"10|1", "25|3.5", "30|3", "(add|point)"}));
    EXPECT_EQ(CurveOf(m_view->StoredHandle()).points, "10:1 20:2.5 30:3");
    EXPECT_EQ(::GetFocus(), m_view->GetSafeHwnd()) << "the view takes the focus after the button goes up";

    // Ctrl at the release cancels: the document's points come back into the drawing.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, At(25, 3.5f));
    ASSERT_TRUE(Pane().IsDraggingPoint());
    // 40 lies on the grid and 1.1 snaps to 1. The point passes its neighbour at 30, and the
    // polygon shows it last, in order of x. Cancelling must therefore bring back the order of the
    // points as well as the values.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, At(40, 1.1f));
    EXPECT_EQ(PointsText(m_view->WorkingPolygon()), "10:1 30:3 40:1");
    Mouse(WM_LBUTTONUP, MK_CONTROL, At(40, 1.1f));
    platform::ui::PumpPending();
    EXPECT_EQ(PointsText(m_view->WorkingPolygon()), "10:1 25:3.5 30:3");
    EXPECT_EQ(CurveOf(m_view->WorkingHandle()).points, "10:1 25:3.5 30:3");
    // Still the one hint of the first drag: a cancelled drag does not update the document.
    EXPECT_EQ(m_hints, std::vector<int>{3});

    // The next finished drag stores exactly what it shows.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, At(10, 1));
    // 9.1 / 5 = 1.82 rounds to 2 steps, which is 10, and 1.9 / 0.5 = 3.8 rounds to 4 steps, which
    // is 2. The point moves only upwards, from 10:1 to 10:2.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, At(9.1f, 1.9f));
    Mouse(WM_LBUTTONUP, 0, At(9.1f, 1.9f));
    platform::ui::PumpPending();
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "10:2 25:3.5 30:3");
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), PointsText(m_view->WorkingPolygon()));
}

TEST_F(ScopeViewTest, EditMessagesOfOtherCurvesAreIgnored) {
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    m_hints.clear();
    // The answer is 1 for foreign curves and for the working curve alike, so the return value does
    // not tell whether a message was taken up. The recorded hints and the modified flag do.
    EXPECT_EQ(m_view->SendMessage(CPgScopeView::kCurveEditedMessage, static_cast<WPARAM>(m_view->StoredHandle()), 1),
              1);
    EXPECT_EQ(m_view->SendMessage(CPgScopeView::kCurveEditedMessage, 999, 1), 1);
    EXPECT_TRUE(m_hints.empty());
    EXPECT_FALSE(m_document.PolygonModified());
    EXPECT_EQ(m_view->SendMessage(CPgScopeView::kCurveEditedMessage, static_cast<WPARAM>(m_view->WorkingHandle()), 1),
              1);
    // The message alone makes the document send hint 3, although no point was moved before it.
    EXPECT_EQ(m_hints, std::vector<int>{3});
}

TEST_F(ScopeViewTest, TheProgressShowsFromTenReferenceCurvesAndCountsUp) {
    struct Case {
        unsigned polygons, vectors;
        bool shown;
    };
    // Nine curves stay just below the limit and ten just reach it. Polygons and vectors count
    // together.
    for (const Case c : {Case{4, 5, false}, Case{4, 6, true}}) {
        // Selecting empties the reference curves; those added after it are drawn at hint 2.
        m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
        for (unsigned set : {0u, 1u}) {
            m_document.ReferencePolygonCurves(set).Empty();
            m_document.ReferenceVectorCurves(set).Empty();
        }
        AddReferenceCurves(0, c.polygons, c.vectors);
        std::vector<int> positions;
        std::vector<bool> visible;
        std::vector<std::wstring> captions;
        // Called while the curves are being drawn, first at position 0 and then once after each
        // curve. The number of positions collected so far is therefore the position to expect now.
        m_view->SetProgressObserver([&](CFortschrittAnzeiger2& progress) {
            const HWND dialog = progress.DialogWindow();
            // The window's own thread takes the commands in turn.
            // The window's own thread takes the commands in turn; a hidden window shows nothing.
            visible.push_back(::IsWindowVisible(dialog) != FALSE);
            if (!visible.back()) {
                // Placeholders keep the three lists equally long, so one index names the same call
                // in all of them.
                positions.push_back(-1);
                captions.emplace_back();
                return;
            }
            const int expected = static_cast<int>(positions.size());
            const auto position = [&] {
                return static_cast<int>(::SendMessage(::GetDlgItem(dialog, kBar), PBM_GETPOS, 0, 0));
            };
            // The bar may lag behind the call, so the test waits for it. The position is read
            // again afterwards; if the wait ran out, the wrong value is stored and the comparison
            // below reports it.
            platform::testing::Eventually([&] { return position() == expected; });
            positions.push_back(position());
            wchar_t text[64] = {};
            platform::testing::Eventually([&] {
                ::GetWindowText(::GetDlgItem(dialog, kLabel), text, 64);
                return text[0] != 0;
            });
            captions.emplace_back(text);
        });
        m_view->OnDocumentUpdate(2);
        // The observer refers to the lists of this pass, so it has to be removed before they go
        // out of scope.
        m_view->SetProgressObserver(nullptr);
        const unsigned n = c.polygons + c.vectors;
        // One call more than there are curves: 10 calls for 9 curves, 11 for 10. It is an
        // assertion because the loop below indexes the lists up to n.
        ASSERT_EQ(positions.size(), n + 1) << n;
        for (unsigned i = 0; i <= n; ++i) {
            EXPECT_EQ(visible[i], c.shown) << n << " " << i;
            if (c.shown) {
                EXPECT_EQ(positions[i], static_cast<int>(i)) << n;
                EXPECT_EQ(captions[i], L"Preparing curves...");
            }
        }
        EXPECT_EQ(m_view->ReferenceCurveHandles().size(), n);
    }
}

TEST_F(ScopeViewTest, TheContextMenuIsEditsCutCopyAndPaste) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CPgScopeView::kEditMenuId));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // A separator would count as an item too, so this also rules out separators and keeps the loop
    // below within the menu.
    ASSERT_EQ(popup->GetMenuItemCount(), 3);
    const UINT ids[] = {57635, 57634, 57637};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(popup->GetMenuItemID(i), ids[i]) << i;
}

TEST_F(ScopeViewTest, PrintsOnePageAndPictures) {
    m_document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    AddReferenceCurves(0, 2, 3);
    m_document.ShowReferencePolygon(CKestrimDoc::KindGeneralPolygons, 1);
    m_view->OnDocumentUpdate(7);
    Range();
    const std::filesystem::path pdf = m_folder / "plot.pdf";
    // The print goes into a file in the test's folder, and the direct print command works without
    // a dialog that would wait for somebody.
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NE(Shell("pdfinfo " + ShellQuoted(pdf.string())).find("Pages:           1"), std::string::npos);
    // The working polygon (yellow, colour 4) is on the page below the legend, from x 10 to 30 of
    // the plot's 0 ... 50: its yellow pixels span about two fifths of the plot's width.
    const std::filesystem::path page = m_folder / "page";
    // At 50 dots per inch the page stays small. The tool adds the ending itself, so the picture is
    // page.ppm.
    Shell("pdftoppm -r 50 -singlefile " + ShellQuoted(pdf.string()) + " " + ShellQuoted(page.string()));
    // The script splits off the three header lines of the picture; the limit of three splits
    // leaves newline bytes in the pixel data alone. It cuts away the top quarter with the legend,
    // marks pixels with strong red and green and little blue, and prints their number and their
    // spread as a part of the page width. Without such pixels it prints 0 and 0, so there are
    // still two numbers to read.
    const std::string count = Shell("/usr/bin/python3 -c \"import sys, numpy as np\n"
                                    "h = open(sys.argv[1], 'rb').read().split(b'\\n', 3)\n"
                                    "w, n = map(int, h[1].split())\n"
                                    "a = np.frombuffer(h[3], np.uint8).reshape(n, w, 3).astype(int)[n // 4:]\n"
                                    "m = (a[:, :, 0] > 180) & (a[:, :, 1] > 180) & (a[:, :, 2] < 150)\n"
                                    "x = np.nonzero(m)[1]\n"
                                    "print(m.sum(), (x.max() - x.min()) / w if m.any() else 0)\" " +
                                    ShellQuoted(page.string() + ".ppm"));
    int pixels = 0;
    double span = 0;
    ASSERT_EQ(std::sscanf(count.c_str(), "%d %lf", &pixels, &span), 2) << count;
    EXPECT_GT(pixels, 50) << count;
    // From 10 to 30 of 50 is 0.4 of the plot, but the script divides by the width of the whole
    // page, margins included. The bounds leave room for that.
    EXPECT_GT(span, 0.25) << count;
    EXPECT_LT(span, 0.45) << count;
    const std::filesystem::path pictures = platform::testing::PictureFolder("kestrim");
    EXPECT_TRUE(platform::ui::RenderToPng(*m_view, Wide((pictures / "kestrim-plot-view.png").string())));
    EXPECT_TRUE(platform::ui::RenderToPng(m_host, Wide((pictures / "kestrim-plot-and-table.png").string())));
    // Same place and width as in SetUp (990 - 250 = 740), but only a quarter of the height, for a
    // picture of the plot when space is short.
    m_view->MoveWindow(250, 0, 740, 125);
    EXPECT_TRUE(platform::ui::RenderToPng(*m_view, Wide((pictures / "kestrim-plot-view-low.png").string())));
    Shell("cp " + ShellQuoted(page.string() + ".ppm") + " " +
          ShellQuoted((pictures / "kestrim-plot-page.ppm").string()));
}

}  // namespace
