// The gauge container: grid layout, ids, registration, drag reorder, the persisted (id, index)
// list and its repair; the instrument control's double click.

#include "InstrumentTestSupport.h"

#include "plot/ui/GaugeContainer.h"
#include "plot/ui/InstrumentDialog.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/ui/Window.h"

#include <memory>

namespace {

using instrumenttest::UiTest;
using Pane = CAnalogAnzeigePane;

// A top-level window that holds the panes of a container.
class Halter {
public:
    // The frame is a plain top-level window and the container fills its whole client area, so
    // rectangles in the tests can be given from the origin 0, 0.
    Halter(int width, int height) {
        m_wnd.CreateEx(0, L"STATIC", L"Gauges", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0);
        gauge.Create(&m_wnd, CRect(0, 0, width, height));
    }
    // Destroying the frame takes the panes' child windows with it. This happens in the destructor
    // body, while the gauge member is still alive.
    ~Halter() { m_wnd.DestroyWindow(); }
    CWnd& Wnd() { return m_wnd; }
    CAnalogAnzeiger gauge;

private:
    CWnd m_wnd;
};

// Gives the pane's rectangle in the client coordinates of its parent, the system in which the grid
// places it. The pane must exist and have a parent window.
CRect Window(Pane* pane) {
    CRect rect;
    pane->GetWindowRect(&rect);
    pane->GetParent()->ScreenToClient(&rect);
    return rect;
}

class GaugeContainer : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The preference sea is reached through a static call and outlives a test, so a list such
        // as Rig or Bad would otherwise still be there for the next one.
        CSeaBase::PreferenceSea()->PurgeDataBase();
    }
};

TEST_F(GaugeContainer, GridFollowsTheNumberOfPanesAndTheArea) {
    struct Fall {
        int panes, width, height;
        unsigned columns, rows;
        int cellW, cellH;
    };
    // The rows follow from the columns: 4 panes in 3 columns need 2 rows, the second one only
    // partly filled. Cell sizes are truncated, so 800 / 3 gives 266.
    Fall const cases[] = {{4, 800, 300, 3, 2, 266, 150},
                          {4, 400, 300, 2, 2, 200, 150},
                          {3, 300, 300, 1, 3, 300, 100},
                          {2, 100, 600, 1, 2, 100, 300},
                          {1, 500, 200, 1, 1, 500, 200}};
    for (Fall const& c : cases) {
        Halter holder(c.width, c.height);
        std::vector<int> ids;
        for (int i = 0; i < c.panes; ++i)
            ids.push_back(holder.gauge.QuelleAnmelden(Pane::bar, true, false, false));
        holder.gauge.OnSize(CRect(0, 0, c.width, c.height));
        EXPECT_EQ(holder.gauge.Spalten(), c.columns) << c.panes << " in " << c.width << "x" << c.height;
        EXPECT_EQ(holder.gauge.Rows(), c.rows);
        EXPECT_EQ(holder.gauge.PaneRect().Width(), c.cellW);
        EXPECT_EQ(holder.gauge.PaneRect().Height(), c.cellH);
        // The last pane sits in its column and row of the running count.
        int const last = c.panes - 1;
        CRect const place = Window(holder.gauge.Pane(ids.back()));
        // The product is formed before it is truncated, so positions do not add up the rounding of
        // the cell width. For 4 panes in 800x300 the last index 3 falls in column 3 % 3 = 0 and
        // row 3 / 3 = 1, hence left 0 and top 150.
        EXPECT_EQ(place.left, int(float(last % int(c.columns)) * float(c.width) / float(c.columns)));
        EXPECT_EQ(place.top, int(float(last / int(c.columns)) * float(c.height) / float(c.rows)));
        EXPECT_EQ(place.Width(), c.cellW);
    }
}

TEST_F(GaugeContainer, IdsAreTheSmallestFreeAndPanesAreReused) {
    Halter holder(400, 300);
    CAnalogAnzeiger& a = holder.gauge;
    EXPECT_EQ(a.QuelleAnmelden(Pane::bar, true, false, false), 0);
    EXPECT_EQ(a.QuelleAnmelden(Pane::eye, true, false, false), 1);
    EXPECT_EQ(a.QuelleAnmelden(Pane::trend, true, false, false), 2);
    // Unregistering frees the id but keeps the pane in the list. Until it is taken again it has no
    // type to report and refuses data.
    a.QuelleAbmelden(1);
    EXPECT_FALSE(a.WertOK(1));
    EXPECT_EQ(a.DisplayType(1), Pane::kNoInstrument);
    EXPECT_FALSE(a.NeueDaten(1.0f, 1));
    // The free pane is taken with its own type, whatever is asked for.
    EXPECT_EQ(a.QuelleAnmelden(Pane::column, true, false, false), 1);
    EXPECT_EQ(a.DisplayType(1), Pane::eye);
    EXPECT_TRUE(a.NeueDaten(42.0f, 1));
    EXPECT_TRUE(a.WertOK(1));
    // Ids 1 and 2 show that the answer depends on the pane's type: the trend says no, the eye says
    // yes.
    EXPECT_FALSE(a.IsInstantDisplay(2));
    EXPECT_TRUE(a.IsInstantDisplay(1));
    EXPECT_EQ(a.get_id(nullptr), -1);
    EXPECT_EQ(a.DisplayType(99), Pane::kNoInstrument);
    // The overload with a single number claims a pane by its id and creates none when the id is
    // unknown.
    EXPECT_FALSE(a.QuelleAnmelden(99));
    // With ids 0 to 2 in use these are one below, one above and one far above the range. The count
    // after the loop shows that refused calls neither add nor remove a pane.
    for (int bad : {-1, 3, 1 << 30}) {
        EXPECT_FALSE(a.KeineDaten(bad));
        EXPECT_FALSE(a.NameSetzen(L"x", bad));
        EXPECT_FALSE(a.ZahlenformatSetzen(3, 1, bad));
        a.QuelleAbmelden(bad);
    }
    EXPECT_EQ(a.Panes().size(), 3u);
}

// Lists the ids in display order; the second half of each element is the id, the first the pane.
std::vector<int> Order(CAnalogAnzeiger const& a) {
    std::vector<int> ids;
    for (auto const& element : a.Panes())
        ids.push_back(element.second);
    return ids;
}

TEST_F(GaugeContainer, DroppingAPaneOnAnotherMovesItThere) {
    Halter holder(800, 300);
    CAnalogAnzeiger& a = holder.gauge;
    for (int i = 0; i < 4; ++i)
        a.QuelleAnmelden(Pane::bar, true, false, false);
    a.OnSize(CRect(0, 0, 800, 300));
    int calls = 0;
    a.SetDraggable(true, [&](Pane*, CWnd*, CPoint const&) { ++calls; });
    // A pane dropped on itself leaves the order alone.
    a.PaneDrag(a.Pane(3), a.Pane(3), CPoint(0, 0));
    EXPECT_EQ(Order(a), (std::vector<int>{0, 1, 2, 3}));
    // The dragged pane takes the place of its target and the others move up by one. Pane 2 thereby
    // goes from index 2 to 3, which in three columns is the start of the second row, at 150.
    a.PaneDrag(a.Pane(3), a.Pane(0), CPoint(0, 0));
    EXPECT_EQ(Order(a), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(Window(a.Pane(3)).left, 0);
    EXPECT_EQ(Window(a.Pane(2)).top, 150);
    // Going forward the pane also ends at the target's index, behind it: from 0 to 3, not to 2.
    a.PaneDrag(a.Pane(3), a.Pane(2), CPoint(0, 0));
    EXPECT_EQ(Order(a), (std::vector<int>{0, 1, 2, 3}));
    // An id stays with its pane through every move, so a source can go on sending to id 3.
    EXPECT_TRUE(a.NeueDaten(5.0f, 3));
    EXPECT_EQ(calls, 0);
    // The callback runs only for a target that is no pane of the container; the frame window
    // stands for such a place here.
    a.PaneDrag(a.Pane(1), &holder.Wnd(), CPoint(10, 20));
    EXPECT_EQ(calls, 1);
}

TEST_F(GaugeContainer, WrittenListKeepsPanesInUseAndReadingRestoresThem) {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    {
        // The first container is gone before the list is read back, so what the second one shows
        // can only come from the sea.
        Halter holder(400, 300);
        CAnalogAnzeiger& a = holder.gauge;
        a.QuelleAnmelden(Pane::bar, true, false, false);
        a.QuelleAnmelden(Pane::eye, true, false, false);
        a.QuelleAnmelden(Pane::trend, true, false, false);
        a.Pane(2)->FarbschemaSetzen(2);
        a.QuelleAbmelden(1);
        EXPECT_TRUE(a.WriteSettings(sea, L"Rig"));
    }
    CResourceList list(static_cast<CResourceSea const*>(sea), L"Rig");
    ASSERT_EQ(list.Status(), 1);
    std::vector<CString> lines;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CString text;
        list.GetCurrentLine()->GetLineValuePart(text);
        lines.push_back(text);
    }
    // Each line holds id and index. The freed pane 1 is left out and the indices close up, so id 2
    // moves from index 2 to 1 while keeping its id.
    EXPECT_EQ(lines, (std::vector<CString>{L"0 0", L"2 1"}));

    Halter holder(400, 300);
    CAnalogAnzeiger& a = holder.gauge;
    EXPECT_TRUE(a.ReadSettings(sea, L"Rig"));
    ASSERT_EQ(a.Panes().size(), 2u);
    // Restored panes start out free and without a value; a source has to claim them, here by id,
    // before they report their type.
    EXPECT_FALSE(a.WertOK(0));
    EXPECT_TRUE(a.QuelleAnmelden(2));
    EXPECT_EQ(a.DisplayType(2), Pane::trend);
    EXPECT_EQ(a.Pane(2)->ColourScheme(), 2);
    // Id 1 is free again.
    EXPECT_EQ(a.QuelleAnmelden(Pane::digital, true, false, false), 0);
    EXPECT_EQ(a.QuelleAnmelden(Pane::digital, true, false, false), 1);
}

TEST_F(GaugeContainer, BadIndicesInTheListAreRepaired) {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    struct Fall {
        std::vector<wchar_t const*> lines;
        std::vector<int> order;
    };
    // A line with a usable index gets its place first, and the others fill the gaps. In the first
    // case ids 1 and 2 keep 0 and 1, and id 0 with index 5 gets the remaining 2. In the last, x
    // reads as id 0 at index 0, the lone 3 also asks for index 0 and has to move to 2, and the
    // negative id is kept.
    Fall const cases[] = {
        {{L"0 5", L"1 0", L"2 1"}, {1, 2, 0}},  // index past the end
        {{L"0 0", L"1 0", L"2 1"}, {0, 2, 1}},  // index taken twice
        {{L"4 1", L"4 0", L"7 0"}, {7, 4}},     // the first line of an id wins
        {{L"x", L"3", L"-2 1"}, {0, -2, 3}},    // malformed lines read with defaults
    };
    for (Fall const& c : cases) {
        // Without this the lines of the previous case would still be in the list when the new ones
        // are appended.
        sea->Delete(L"Bad");
        {
            CResourceList list(sea, L"Bad");
            for (wchar_t const* line : c.lines)
                list.AddLineTail()->SetSeaLine(line);
        }
        Halter holder(300, 300);
        holder.gauge.ReadSettings(sea, L"Bad");
        EXPECT_EQ(Order(holder.gauge), c.order) << c.lines.front();
        for (auto const& element : holder.gauge.Panes())
            EXPECT_NE(element.first, nullptr);
    }
}

TEST_F(GaugeContainer, AMissingListRemovesAllPanes) {
    Halter holder(300, 300);
    // A pane is registered first so that the empty result shows a removal and not just a container
    // that never had any.
    holder.gauge.QuelleAnmelden(Pane::bar, true, false, false);
    holder.gauge.ReadSettings(CSeaBase::PreferenceSea(), L"Nothing");
    EXPECT_TRUE(holder.gauge.Panes().empty());
}

TEST_F(GaugeContainer, ControlDoubleClickRunsTheActionOrOpensOrClosesTheDialog) {
    CWnd host;
    host.CreateEx(0, L"STATIC", L"Module dialog", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    auto* control = new CAnalogAnzeigeCtrl(Pane::bar);
    ASSERT_TRUE(control->Create(CRect(10, 10, 210, 160), &host));
    EXPECT_TRUE(control->MayCloseContainer());
    int actions = 0;
    control->OnLButtonDblClk(0, CPoint(5, 5));
    EXPECT_TRUE(control->SettingsDialog().IsOpen());
    // Closed again so that the next check on the dialog starts from the closed state.
    control->EinstellDialogZeigen(false);
    control->DoubleClickAction = [&] { ++actions; };
    control->OnLButtonDblClk(0, CPoint(5, 5));
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(control->SettingsDialog().IsOpen());
    // With Ctrl the double click passes over the action and opens the dialog even though an action
    // is set.
    control->OnLButtonDblClk(MK_CONTROL, CPoint(5, 5));
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(control->SettingsDialog().IsOpen());
    // The handle is kept because the window object no longer holds it once the window has been
    // destroyed.
    HWND const hostWindow = host.GetSafeHwnd();
    control->OnLButtonDblClk(MK_SHIFT, CPoint(5, 5));
    EXPECT_EQ(actions, 1);
    // The close request is only carried out when the waiting messages are handled.
    platform::ui::PumpPending();
    // The dialog that holds the control was asked to close.
    EXPECT_FALSE(::IsWindow(hostWindow));
    // Closing the host destroys the control's window but not the C++ object, which belongs to the
    // test.
    delete control;
}

}  // namespace
