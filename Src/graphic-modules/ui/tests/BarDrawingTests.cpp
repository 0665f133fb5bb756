// The four coloured bars drawn offscreen on a page: the bar colour fills the share of the range
// the value gives, blocks are kept inside the bar, a marker stripe stands at its value; the
// pixels are counted by an independent PNG reader.

#include "graphic-modules/GColoredBar.h"

#include "PageRendering.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BarDrawing, EachKindFillsItsShareOfTheBarInItsColour) {
    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
    struct Bar {
        wchar_t const* className;
        wchar_t const* name;
        float x;
        double value;
    };
    const Bar bars[] = {{L"CGColoredBar", L"V", 1, 25},
                        {L"CGColoredHBar", L"H", 3, 25},
                        {L"CGColoredLRBar", L"LR", 5, 150},
                        {L"CGColoredUDBar", L"UD", 7, -5}};
    for (const Bar& b : bars) {
        auto* bar = dynamic_cast<CGColoredBar*>(page->CreateSubModule(b.className, b.name, b.name, 12));
        ASSERT_NE(bar, nullptr);
        // 99 logical units each way, 100 with the widening of the usable rectangle.
        bar->SetPos(b.x, 1);
        bar->SetSize(0.995F, 0.995F);
        bar->SetColor(RGB(128, 128, 128));
        CGraphModCommand value(L"SetBarValue", 0);
        value.SetValues(b.value, 0, 0);
        bar->ProcessGMCommand(&value);
    }
    double marker = 50;
    dynamic_cast<CGColoredBar*>(page->GraphSubModules()[0])->SetMarkers(1, &marker);
    std::string const png = orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), "bars.png");
    EXPECT_EQ(orbelleuitest::RunCheck("check_bars.py", png), "ok\n");
    page->PreDestroy();
}

}  // namespace
