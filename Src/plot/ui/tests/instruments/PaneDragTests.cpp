// Dragging panes with the mouse: press, move and release on a pane of a gauge view reorder the
// view's panes; the drag picture follows the mouse meanwhile. Drawing falls back to GDI when
// the Direct3D run time has no device.

#include "InstrumentTestSupport.h"

#include "plot/ui/Direct3DHelper.h"
#include "plot/ui/GaugeContainer.h"

#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Window.h"

namespace {

using Pane = CAnalogAnzeigePane;

class PaneDrag : public instrumenttest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_frame = new CFrameWnd;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CAnalogAnzeigeView);
        ASSERT_TRUE(m_frame->Create(nullptr, L"Gauges", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 840, 360),
                                    nullptr, nullptr, 0, &context));
        m_frame->InitialUpdateFrame(nullptr, TRUE);
        m_view = dynamic_cast<CAnalogAnzeigeView*>(m_frame->GetActiveView());
        ASSERT_NE(m_view, nullptr);
        for (int i = 0; i < 4; ++i)
            m_view->Anzeiger().QuelleAnmelden(Pane::bar, true, false, false);
        CRect client;
        m_view->GetClientRect(&client);
        m_view->Anzeiger().OnSize(client);
        platform::ui::PumpPending();
    }
    void TearDown() override { m_frame->DestroyWindow(); }

    std::vector<int> Order() const {
        std::vector<int> ids;
        for (auto const& element : m_view->Anzeiger().Panes())
            ids.push_back(element.second);
        return ids;
    }

    // Press on one pane, move in steps to the centre of another and release there.
    void Drag(Pane* pane, Pane* target) {
        CRect to;
        target->GetWindowRect(&to);
        CPoint drop = to.CenterPoint();
        pane->ScreenToClient(&drop);
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 12));
        POINT at{}, hotspot{};
        m_dragging = ImageList_GetDragImage(&at, &hotspot) != nullptr;
        m_hotspot = hotspot;
        pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(drop.x, drop.y));
        ImageList_GetDragImage(&at, nullptr);
        m_pictureAt = at;
        pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(drop.x, drop.y));
    }

    CFrameWnd* m_frame = nullptr;
    CAnalogAnzeigeView* m_view = nullptr;
    bool m_dragging = false;
    POINT m_hotspot{};
    POINT m_pictureAt{};
};

TEST_F(PaneDrag, DroppingThePaneOfIdThreeOnIdZeroPutsItFirst) {
    CAnalogAnzeiger& gauges = m_view->Anzeiger();
    gauges.SetDraggable(true, nullptr);
    Pane* dragged = gauges.Pane(3);
    Drag(dragged, gauges.Pane(0));
    EXPECT_TRUE(m_dragging);
    EXPECT_EQ(m_hotspot.x, 20);
    EXPECT_EQ(m_hotspot.y, 12);
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);  // the picture is gone
    EXPECT_EQ(Order(), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(dragged->DragState(), 0);
    CRect first;
    dragged->GetWindowRect(&first);
    m_view->ScreenToClient(&first);
    EXPECT_EQ(first.TopLeft(), CPoint(0, 0));
}

TEST_F(PaneDrag, PanesThatAreNotDraggableStayPut) {
    CAnalogAnzeiger& gauges = m_view->Anzeiger();
    gauges.SetDraggable(false, nullptr);
    Drag(gauges.Pane(3), gauges.Pane(0));
    EXPECT_FALSE(m_dragging);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(PaneDrag, WithoutADeviceThePanePaintsThroughGdi) {
    Pane* pane = m_view->Anzeiger().Pane(0);
    pane->NeuerWert(50);
    pane->UpdateWindow();
    platform::ui::PumpPending();
    EXPECT_TRUE(CDirect3DHelper::Direct3DNotAvailable());
    EXPECT_NE(pane->Direct3D().State(), CDirect3DHelper::StateReady);
    EXPECT_TRUE(pane->Direct3DVerwenden());
    auto const file = instrumenttest::PictureFolder() / "gauge-view.png";
    EXPECT_TRUE(platform::ui::RenderToPng(*m_frame, file.wstring().c_str()));
}

}  // namespace
