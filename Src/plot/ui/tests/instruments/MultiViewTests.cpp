// The multi-instrument view: item ids, frames in the main frame's MDI area, dragging panes
// between frames, the persisted frame and item lists, the instance registry.

#include "InstrumentTestSupport.h"

#include "plot/ui/InstrumentMultiView.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Window.h"

#include <sstream>

namespace {

using namespace InstrumentMultiView;
using Pane = CAnalogAnzeigePane;

// Fixture with an MDI main frame for the view's frames, an empty preference sea and a record of
// the messages the view writes. The helpers add items by caption and read stored lists back as
// plain lines.
class MultiView : public instrumenttest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Views store their lists under their name, and several tests use the same name; without
        // this a later "Motor" would open with the frames of an earlier one.
        CSeaBase::PreferenceSea()->PurgeDataBase();
        // An MFC frame window deletes itself once its window is destroyed, so TearDown calls
        // DestroyWindow and there is no delete.
        m_main = new CMDIFrameWnd;
        ASSERT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1200, 900)));
        AfxSetMainWnd(m_main);
        m_previous =
            PrWin::InstallOutputHandler([this](PrWin::Category category, PrWin::Style style, wchar_t const* text) {
                // Only the view's own lines (the drawing run time reports once that it has no device).
                if (category == PrWin::CatInternal && style == PrWin::StyleLine &&
                    std::wstring(text).rfind(L"CInstrumentMultiView::", 0) == 0)
                    m_messages.push_back(text);
            });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it has to be replaced before the fixture
        // goes away.
        PrWin::InstallOutputHandler(m_previous);
        m_main->DestroyWindow();
        AfxSetMainWnd(nullptr);
    }

    static CValueItem Wert(wchar_t const* caption) {
        CValueItem item;
        item.caption = caption;
        return item;
    }

    // Binds the view to its name, adds one item per caption and shows its frames.
    static void Zeigen(CInstrumentMultiView& view, wchar_t const* name,
                       std::initializer_list<wchar_t const*> captions) {
        // Create comes first, as it reads the lists stored under the name. Update then gives the
        // new items a frame and a pane, and Display shows them.
        view.Create(name);
        for (wchar_t const* caption : captions)
            view.NewItem(Wert(caption));
        view.Update();
        view.Display();
    }

    // Gives the value part of each line in stored order. Empty lines are kept as empty strings, so
    // gaps in a list remain visible to the tests.
    static std::vector<CString> Rows(wchar_t const* key) {
        std::vector<CString> lines;
        CResourceList list(static_cast<CResourceSea const*>(CSeaBase::PreferenceSea()), key);
        for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
            CString text;
            list.GetCurrentLine()->GetLineValuePart(text);
            lines.push_back(text);
        }
        return lines;
    }

    CMDIFrameWnd* m_main = nullptr;
    PrWin::OutputHandler m_previous;
    std::vector<std::wstring> m_messages;
};

TEST_F(MultiView, NewItemsTakeTheFirstFreeIds) {
    CInstrumentMultiView view;
    view.Create(L"Ids");
    EXPECT_EQ(view.NewItem(Wert(L"a")), 0u);
    EXPECT_EQ(view.NewItem(Wert(L"b")), 1u);
    EXPECT_EQ(view.NewItem(Wert(L"c")), 2u);
    EXPECT_TRUE(view.DeleteItem(1));
    EXPECT_TRUE(view.DeleteItem(0));
    EXPECT_FALSE(view.DeleteItem(7));
    // Ids 0 and 1 are free again and 2 is still taken, so the next three items get 0, 1 and 3.
    EXPECT_EQ(view.NewItem(Wert(L"d")), 0u);
    EXPECT_EQ(view.NewItem(Wert(L"e")), 1u);
    EXPECT_EQ(view.NewItem(Wert(L"f")), 3u);
    EXPECT_TRUE(view.UpdateItem(3, 1.0f, true));  // not placed yet: nothing shown
    // An id that no item has is reported as false, unlike an item that merely has no pane yet.
    EXPECT_FALSE(view.UpdateItem(9, 1.0f, true));
    view.DeleteAll();
    EXPECT_TRUE(view.Items().empty());
    EXPECT_EQ(view.NewItem(Wert(L"g")), 0u);
}

TEST_F(MultiView, DisplayOpensFrameZeroWithDigitalPanesAndClosesIt) {
    CInstrumentMultiView view;
    view.Create(L"Motor");
    for (wchar_t const* caption : {L"Speed", L"Torque", L"Oil"})
        view.NewItem(Wert(caption));
    view.Update();
    // Update has entered a frame for the three items, but it opens no window by itself.
    ASSERT_EQ(view.Size(), 1u);
    EXPECT_FALSE(view.Visible());
    // Display is a toggle and returns the new state: true here after opening, false at the second
    // call below after closing.
    EXPECT_TRUE(view.Display());
    EXPECT_TRUE(view.Visible());
    CFrameItem const& frame = view.Frames()[0];
    ASSERT_TRUE(frame.FrameLebt());
    CString title;
    frame.frameWindow->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Motor-0"));
    EXPECT_EQ(frame.frameWindow->FensterManager().WhoAmI(), CString(L"Motor-0"));
    EXPECT_EQ(frame.frameWindow->GetStyle() & WS_CAPTION, 0u);
    CAnalogAnzeiger* container = view.Container(0);
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->Panes().size(), 3u);
    // Each item remembers the number of its frame and of its pane in that frame's container; this
    // pair is the way from an item to its instrument.
    for (auto const& [id, item] : view.Items()) {
        EXPECT_EQ(item.frame, 0);
        EXPECT_EQ(container->DisplayType(item.pane), Pane::digital);
        EXPECT_EQ(container->Pane(item.pane)->Names(), item.value.caption);
    }
    EXPECT_TRUE(view.UpdateItem(1, 12.5f, true));
    EXPECT_TRUE(container->WertOK(view.Items().at(1).pane));
    // The last argument says whether the value is valid; with false the number is not shown as a
    // reading of 0.
    EXPECT_TRUE(view.UpdateItem(1, 0.0f, false));
    EXPECT_FALSE(container->WertOK(view.Items().at(1).pane));
    EXPECT_FALSE(view.Display());
    EXPECT_FALSE(view.Visible());
    EXPECT_FALSE(view.Frames()[0].open);
    // The name is formed from the view's name and the number alone, so it works for 3 although the
    // view has a single frame.
    EXPECT_EQ(view.frame_name(3), CString(L"Motor-3"));
}

TEST_F(MultiView, DraggingTheOnlyPaneOfAFrameOntoAnotherFrameRenumbersTheFrames) {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    {
        CResourceList frames(sea, L"Motor-Frames");
        // One line per frame, where "1" means open. The item lines below hold view id, frame and
        // pane, so each of the three frames gets one item.
        for (wchar_t const* line : {L"1", L"1", L"1"})
            frames.AddLineTail()->SetSeaLine(line);
        CResourceList items(sea, L"Motor-ViewItems");
        for (wchar_t const* line : {L"0 0 0", L"1 1 0", L"2 2 0"})
            items.AddLineTail()->SetSeaLine(line);
    }
    CInstrumentMultiView view;
    view.Create(L"Motor");
    view.Update();
    ASSERT_EQ(view.Size(), 3u);
    // Marks the pane of frame 2 by its colour, so that it can be recognised once its frame has
    // another number.
    view.Container(2)->Pane(0)->FarbschemaSetzen(4);
    Pane* dragged = view.Container(1)->Pane(0);
    Pane* target = view.Container(0)->Pane(0);
    ASSERT_NE(dragged, nullptr);
    // Frame 1 loses its only pane and is removed. Frame 2 moves up to number 1, and with it the
    // window title, the stored names and the frame number in item 2 must change.
    view.drag_callback(dragged, target, CPoint(0, 0));
    ASSERT_EQ(view.Size(), 2u);
    EXPECT_EQ(view.Items().at(1).frame, 0);
    EXPECT_EQ(view.Items().at(2).frame, 1);
    EXPECT_EQ(view.Container(0)->Panes().size(), 2u);
    CString title;
    view.Frames()[1].frameWindow->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Motor-1"));
    EXPECT_EQ(view.Frames()[1].name, CString(L"Motor-1"));
    // The moved frame's container wrote its settings under its new name.
    EXPECT_EQ(Rows(L"Motor-1"), (std::vector<CString>{L"0 0"}));
    // Pane settings are stored under container name and pane number. The 4 set at frame 2 is now
    // found under Motor-1, pane 0.
    EXPECT_EQ(sea->LookupGetInt(L"Motor-1-0-Aussehen", 1, -1), 4);
    // The dragged pane went in front of the pane it was dropped on.
    EXPECT_EQ(view.Container(0)->Panes().front().second, view.Items().at(1).pane);
    view.Close();
}

TEST_F(MultiView, DroppingOnFreeSpaceOpensANewFrameOnlyForOneOfSeveralPanes) {
    CInstrumentMultiView view;
    Zeigen(view, L"Free", {L"a"});
    Pane* only = view.Container(0)->Pane(0);
    // A null target stands for a drop on free space. Moving the sole pane would just leave an
    // empty frame behind, so nothing happens.
    view.drag_callback(only, nullptr, CPoint(300, 200));
    EXPECT_EQ(view.Size(), 1u);  // the last value of a frame stays

    view.NewItem(Wert(L"b"));
    view.Update();
    // The frame is still open from Zeigen: the first call closes it and the second opens it again,
    // now with a pane for "b" too.
    view.Display();
    view.Display();
    ASSERT_EQ(view.Container(0)->Panes().size(), 2u);
    Pane* second = view.Container(0)->Pane(view.Items().at(1).pane);
    CRect paneRect;
    // Taken before the drag, because afterwards the pane is no longer in its old frame; the new
    // view must get this size.
    second->GetWindowRect(&paneRect);
    view.drag_callback(second, nullptr, CPoint(300, 200));
    ASSERT_EQ(view.Size(), 2u);
    EXPECT_EQ(view.Items().at(1).frame, 1);
    EXPECT_EQ(view.Items().at(0).frame, 0);
    CAnalogAnzeiger* target = view.Container(1);
    ASSERT_NE(target, nullptr);
    // The item's pane number is read again here, since the drag has given the item another frame.
    Pane* copy = target->Pane(view.Items().at(1).pane);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Names(), CString(L"b"));
    CWnd* newView = view.Frames()[1].frameWindow->GetActiveView();
    CRect client;
    newView->GetClientRect(&client);
    newView->ClientToScreen(&client);
    // The drop point fixes the client area of the new view and not the outer edge of the frame
    // around it.
    EXPECT_EQ(client.TopLeft(), CPoint(300, 200));
    EXPECT_EQ(client.Size(), paneRect.Size());
    EXPECT_FALSE(view.Frames()[1].open);
    // The source frame no longer shows the pane.
    EXPECT_EQ(view.Container(0)->WertOK(view.Items().at(1).pane), false);
    view.Close();
}

TEST_F(MultiView, APaneThatNoItemHoldsIsDismissedWhenDragged) {
    CInstrumentMultiView view;
    Zeigen(view, L"Stray", {L"a"});
    CAnalogAnzeiger* container = view.Container(0);
    // Registered at the container directly, past the view, so no item refers to this pane.
    int const stray = container->QuelleAnmelden(Pane::bar, true, false, false);
    view.drag_callback(container->Pane(stray), nullptr, CPoint(10, 10));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], L"CInstrumentMultiView::drag_callback(): Unknown Pane dragged, dismissing it.\n");
    // The stray pane is taken out of its container, and the pane that belongs to item 0 stays as
    // it was.
    EXPECT_EQ(container->DisplayType(stray), Pane::kNoInstrument);
    EXPECT_EQ(view.Size(), 1u);
    EXPECT_EQ(container->DisplayType(view.Items().at(0).pane), Pane::digital);
    view.Close();
}

TEST_F(MultiView, APlainDragOnTheBackgroundMovesTheFrame) {
    CInstrumentMultiView view;
    Zeigen(view, L"Move", {L"a"});
    CStandaloneFrameWnd* frame = view.Frames()[0].frameWindow;
    CWnd* gauge = frame->GetActiveView();
    CRect before;
    frame->GetWindowRect(&before);
    MSG msg{};
    // The messages are built by hand and given straight to PreTranslateMessage. True means that
    // the view has used the message up, false that it goes on to the pane.
    msg.hwnd = gauge->GetSafeHwnd();
    msg.message = WM_LBUTTONDOWN;
    msg.wParam = MK_LBUTTON | MK_SHIFT;
    msg.pt = POINT{100, 100};
    EXPECT_FALSE(gauge->PreTranslateMessage(&msg));  // with Shift the pane's own drag starts
    msg.wParam = MK_LBUTTON;
    EXPECT_TRUE(gauge->PreTranslateMessage(&msg));
    // The frame follows the difference of the screen positions: from 100, 100 to 130, 90 is 30 to
    // the right and 10 up.
    msg.message = WM_MOUSEMOVE;
    msg.pt = POINT{130, 90};
    EXPECT_TRUE(gauge->PreTranslateMessage(&msg));
    msg.message = WM_LBUTTONUP;
    EXPECT_TRUE(gauge->PreTranslateMessage(&msg));
    msg.message = WM_MOUSEMOVE;
    msg.pt = POINT{500, 500};
    // After the button is released a move must not be taken any more, or the frame would jump to
    // 500, 500.
    EXPECT_FALSE(gauge->PreTranslateMessage(&msg));
    CRect after;
    frame->GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(30, -10));
    EXPECT_EQ(after.Size(), before.Size());
    view.Close();
}

TEST_F(MultiView, AFrameClosedByTheUserStaysClosedAndKeepsItsPaneLooks) {
    {
        CInstrumentMultiView view;
        Zeigen(view, L"User", {L"a"});
        view.Container(0)->Pane(0)->FarbschemaSetzen(3);
        // Destroys the window behind the view's back, as a user closing the frame does. The view
        // has to notice this and drop the frame from what it counts as visible.
        view.Frames()[0].frameWindow->DestroyWindow();
        EXPECT_FALSE(view.Visible());
        view.WriteParams();
    }
    EXPECT_EQ(Rows(L"User-Frames"), (std::vector<CString>{L"0"}));
    EXPECT_EQ(Rows(L"User-0"), (std::vector<CString>{L"0 0"}));
    // The window was gone before WriteParams ran, so the colour must have been saved when the
    // frame closed.
    EXPECT_EQ(CSeaBase::PreferenceSea()->LookupGetInt(L"User-0-0-Aussehen", 1, -1), 3);
    CInstrumentMultiView again;
    again.Create(L"User");
    again.Update();
    // The stored "0" keeps the frame closed on Update. It takes Display to open it, and the pane
    // then returns with scheme 3.
    EXPECT_FALSE(again.Visible());
    EXPECT_TRUE(again.Display());
    EXPECT_EQ(again.Container(0)->Pane(0)->ColourScheme(), 3);
    again.Close();
}

TEST_F(MultiView, ItemListIsWrittenAndReadBackAndDuplicatesAreDropped) {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    {
        CResourceList frames(sea, L"Rig-Frames");
        for (wchar_t const* line : {L"0", L"0", L"0"})
            frames.AddLineTail()->SetSeaLine(line);
        CResourceList items(sea, L"Rig-ViewItems");
        // View id 5 claims frame 0, pane 2, which view id 0 already holds. The later line is
        // dropped with a message, as two items must not feed one pane.
        for (wchar_t const* line : {L"0 0 2", L"4 1 0", L"5 0 2", L"1 2 0"})
            items.AddLineTail()->SetSeaLine(line);
    }
    {
        CInstrumentMultiView view;
        view.Create(L"Rig");
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(
            m_messages[0],
            L"CInstrumentMultiView::Create(): dismissing duplicate view_item (view id 5, frame id 0, pane id 2)\n");
        EXPECT_EQ(view.Items().count(5), 0u);
        EXPECT_EQ(view.Size(), 3u);
        EXPECT_FALSE(view.Visible());
        EXPECT_TRUE(view.DeleteItem(1));
        view.WriteParams();
    }
    // Three frame lines remain although frame 2 lost its item: deleting an item does not remove
    // its frame.
    EXPECT_EQ(Rows(L"Rig-Frames"), (std::vector<CString>{L"0", L"0", L"0"}));
    // The deleted item 1 leaves an empty line between its neighbours, while the dropped id 5
    // leaves none.
    EXPECT_EQ(Rows(L"Rig-ViewItems"), (std::vector<CString>{L"0 0 2", L"", L"4 1 0"}));
    CInstrumentMultiView again;
    again.Create(L"Rig");
    // The empty line reads as view id 0 again, which the map already holds.
    ASSERT_EQ(again.Items().size(), 2u);
    EXPECT_EQ(again.Items().at(0).pane, 2);
    EXPECT_EQ(again.Items().at(4).frame, 1);
}

TEST_F(MultiView, FrameListIsWrittenAndReadBack) {
    DataSource::CPreferenceSeaContainerDataSource<std::vector<CFrameItem>> source(L"Rig-Frames");
    std::vector<CFrameItem> frames(3);
    // Returns false as nothing is stored yet, but the call is needed: Write stores nothing until
    // Read has been called once.
    EXPECT_FALSE(source.Read(frames));
    frames[0].open = true;
    frames[2].open = true;
    // A frame line carries the open flag alone, so this name must not come back.
    frames[1].name = L"kept out";
    source.Write(frames);
    EXPECT_EQ(Rows(L"Rig-Frames"), (std::vector<CString>{L"1", L"0", L"1"}));
    std::vector<CFrameItem> back;
    EXPECT_TRUE(source.Read(back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_TRUE(back[0].open);
    EXPECT_FALSE(back[1].open);
    EXPECT_TRUE(back[2].open);
    EXPECT_TRUE(back[1].name.IsEmpty());
}

TEST_F(MultiView, LineFormsOfFramesAndItems) {
    struct Fall {
        wchar_t const* line;
        unsigned id;
        int frame;
        int pane;
    };
    // Reading stops at the first part that is no number, and the parts from there on keep their
    // defaults. "3 x 2" therefore gives id 3 with frame and pane -1, although the 2 could be read.
    Fall const items[] = {
        {L"", 0, -1, -1}, {L"7", 7, -1, -1}, {L"3 0 2", 3, 0, 2}, {L"3 x 2", 3, -1, -1}, {L"-", 0, -1, -1}};
    for (Fall const& c : items) {
        std::wistringstream in(c.line);
        CViewItemEntry entry;
        in >> entry;
        EXPECT_EQ(entry.first, c.id) << c.line;
        // Even an empty or unreadable line gives an entry marked as in use.
        EXPECT_TRUE(entry.second.inUse);
        EXPECT_EQ(entry.second.frame, c.frame) << c.line;
        EXPECT_EQ(entry.second.pane, c.pane) << c.line;
    }
    // Just the number 1 means open; other numbers and text read as closed.
    for (auto [line, open] : {std::pair{L"1", true}, {L"0", false}, {L"2", false}, {L"yes", false}}) {
        std::wistringstream in(line);
        // Starts with a name to show that reading a line clears it.
        CFrameItem frame(L"x");
        in >> frame;
        EXPECT_EQ(frame.open, open) << line;
        EXPECT_TRUE(frame.name.IsEmpty());
    }
    CFrameItem open;
    open.open = true;
    std::wostringstream out;
    out << open;
    EXPECT_EQ(out.str(), L"1");
}

TEST_F(MultiView, ReadArmsWritingAndAMissingKeyKeepsTheContainer) {
    CResourceSea* sea = CSeaBase::PreferenceSea();
    DataSource::CPreferenceSeaContainerDataSource<std::vector<CFrameItem>> source(L"Fresh-Frames");
    std::vector<CFrameItem> frames(2);
    // Without a Read before it this stores nothing, so that a program that has not loaded its list
    // cannot overwrite it with defaults; the status -1 below is that of an absent list.
    source.Write(frames);
    CResourceList before(static_cast<CResourceSea const*>(sea), L"Fresh-Frames");
    EXPECT_EQ(before.Status(), -1);
    // The key is absent, so the two frames stay in the container, but from now on Write is
    // allowed.
    EXPECT_FALSE(source.Read(frames));
    EXPECT_EQ(frames.size(), 2u);
    // An empty container now does create the list, with status 1 and no lines, which differs from
    // a list that is absent.
    source.Write({});
    CResourceList after(static_cast<CResourceSea const*>(sea), L"Fresh-Frames");
    EXPECT_EQ(after.Status(), 1);
    EXPECT_EQ(after.NrElements(), 0u);
}

TEST_F(MultiView, TheRegistryListsLiveViewsAndDraggableReachesThem) {
    auto& registry = CInstanceRegistry<CInstrumentMultiView>::Object();
    EXPECT_EQ(&registry, &CInstanceRegistry<CInstrumentMultiView>::Object());
    // Compared as differences, so that views alive elsewhere do not disturb the counts.
    size_t const before = registry.instances.size();
    auto first = std::make_unique<CInstrumentMultiView>();
    CInstrumentMultiView second;
    EXPECT_EQ(registry.instances.size(), before + 2);
    {
        // A copy does not enter itself, and its end does not remove the view it was copied from;
        // both counts stay at two more than before.
        CInstrumentMultiView copy(second);
        EXPECT_EQ(registry.instances.size(), before + 2);
    }
    EXPECT_EQ(registry.instances.size(), before + 2);
    Zeigen(second, L"Reg", {L"v"});
    // The registry is the way to reach views without knowing them. A view passes the setting on to
    // the panes it is showing, and one without frames simply keeps it.
    for (CInstrumentMultiView* view : registry.instances)
        view->Draggable(false);
    EXPECT_FALSE(first->IsDraggable());
    EXPECT_FALSE(second.IsDraggable());
    EXPECT_FALSE(second.Container(0)->Pane(0)->IsDraggablePane());
    // Destroying a view must take its pointer out of the registry, or loops like the one above
    // would follow a dead one.
    first.reset();
    EXPECT_EQ(registry.instances.size(), before + 1);
    EXPECT_EQ(registry.instances.count(&second), 1u);
    second.Close();
}

TEST_F(MultiView, AViewDestroyedWithOpenFramesTakesThemAlong) {
    HWND frameWindow = nullptr;
    {
        CInstrumentMultiView view;
        Zeigen(view, L"Gone", {L"v"});
        // The plain handle is kept, since the frame object itself is gone once the view has been
        // destroyed.
        frameWindow = view.Frames()[0].frameWindow->GetSafeHwnd();
        EXPECT_TRUE(::IsWindow(frameWindow));
    }
    EXPECT_FALSE(::IsWindow(frameWindow));
    // There was no Close and no WriteParams, so the container has written no settings for its
    // frame.
    EXPECT_EQ(CSeaBase::PreferenceSea()->FindEntry(L"Gone-0"), nullptr);
}

}  // namespace
