// The multi-instrument view of a control-value container on Qt's offscreen platform: one item
// per value marked for display, removed when the mark goes, magnitudes shown positive, values
// older than a second not sent on; a picture.

#include "VarnockTestSupport.h"
#include "windows/VarnockWindowTesting.h"

#include "speed-and-resampling/control-values/FueGroeContainer.h"
#include "speed-and-resampling/ui/FueGroeContainerView.h"

#include "FacettaTestSupport.h"

#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace varnocktest;

class ContainerViewTest : public VarnockWindowsTest {
protected:
    ContainerViewTest() {
        // The view's frames live in the main frame's MDI area.
        m_main = new CMDIFrameWnd;
        EXPECT_TRUE(m_main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
        AfxSetMainWnd(m_main);
        container = new CFueGroeContainer;
        container->SetUserIfName(L"Values");
        container->Create(L"Values", &root);
        root.AddModule(container);
        auto entry = [](wchar_t const* name, bool show, float value, int code, unsigned time) {
            CValueContainer e;
            e.name = name;
            e.show = show;
            e.value = value;
            e.propertyCode = code;
            e.time = time;
            return e;
        };
        auto lock = container->Table().Lock();
        container->Table().Records() = {entry(L"Speed", true, 1500.0f, 2, 10000),
                                        entry(L"Torque", false, 12.0f, 0, 10000),
                                        entry(L"Magnitude", true, -3.5f, 3, 8000)};
    }
    // The value an entry's pane shows; NaN without a pane.
    float Shown(CFueGroeContainerView& view, size_t entry) {
        int const id = view.ItemOf(entry);
        auto const& items = view.View().Items();
        auto const found = items.find(static_cast<unsigned>(id));
        if (id == -1 || found == items.end())
            return std::nanf("");
        CAnalogAnzeiger* frame = view.View().Container(static_cast<unsigned>(found->second.frame));
        CAnalogAnzeigePane* pane = frame != nullptr ? frame->Pane(found->second.pane) : nullptr;
        return pane != nullptr ? pane->Wert() : std::nanf("");
    }
    ~ContainerViewTest() override {
        m_main->DestroyWindow();
        AfxSetMainWnd(nullptr);
    }
    CFueGroeContainer* container = nullptr;
    CMDIFrameWnd* m_main = nullptr;
};

TEST_F(ContainerViewTest, ItemsFollowTheDisplayMarks) {
    CFueGroeContainerView view(*container);
    view.Create();
    view.Show();
    platform::ui::PumpPending();
    EXPECT_NE(view.ItemOf(0), -1);
    EXPECT_EQ(view.ItemOf(1), -1);
    EXPECT_NE(view.ItemOf(2), -1);
    EXPECT_EQ(view.View().Items().size(), 2u);
    {
        auto lock = container->Table().Lock();
        container->Table().Records()[0].value = 1620.0f;
        container->Table().Records()[2].value = -4.25f;
        container->Table().Records()[2].time = 10400;
    }
    view.Refresh(false, 10500);
    EXPECT_FLOAT_EQ(Shown(view, 0), 1620.0f);
    EXPECT_FLOAT_EQ(Shown(view, 2), 4.25f) << "a magnitude is shown positive";
    ASSERT_NE(view.View().Frames()[0].frameWindow, nullptr);
    EXPECT_GT(facettatest::RenderPicture(*view.View().Frames()[0].frameWindow, "varnock-control-value-view.png"),
              1000u);
    // A value a second old is not sent on: the instant gauge shows no value.
    {
        auto lock = container->Table().Lock();
        container->Table().Records()[0].value = 1700.0f;
    }
    view.Refresh(false, 11000);
    EXPECT_NE(Shown(view, 0), 1700.0f);
    auto const& item = view.View().Items().at(static_cast<unsigned>(view.ItemOf(0)));
    EXPECT_FALSE(view.View().Container(static_cast<unsigned>(item.frame))->WertOK(item.pane));
    ASSERT_NE(view.View().Container(0), nullptr);
    // The mark goes: the item goes at the next refresh; a new mark brings one.
    {
        auto lock = container->Table().Lock();
        container->Table().Records()[0].show = false;
        container->Table().Records()[1].show = true;
    }
    view.Refresh(false, 10600);
    EXPECT_EQ(view.ItemOf(0), -1);
    EXPECT_NE(view.ItemOf(1), -1);
    EXPECT_EQ(view.View().Items().size(), 2u);
    view.Close();
}

}  // namespace
