// The test course's tile view painting 120 tiles of 15 groups (tiles per row 120) into a bitmap
// of its client size, against the bare squares filled on the same bitmap. The counters give the
// milliseconds per painting (target below 20) and the ratio to the bare squares; the run stops
// with an error when the newest and the oldest tile of the last group are not painted red.

#include "display-modules/course/TestVerlaufsModul.h"
#include "display-modules/ui/CourseWindow.h"
#include "display-modules/ui/SchogettenView.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "evaluation/QEvStoreServer.h"

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Builds the whole scene before the first measurement: main window, default result store, a module
// with all groups, and enough failed candidates to fill each row. The view stays null when the
// module has no window, which the benchmark checks.
struct CourseSetup {
    CourseSetup() {
        platform::ui::StartForTests();
        main.Open(1400, 900);
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
        course.Create(L"CourseBench", nullptr);
        course.PostCreate();
        course.SetTilesPerRow(120);
        // Group g holds the single code 900 + g, so the last group (g = 14) holds 914, the code
        // reported for each candidate below.
        for (unsigned g = 0; g < CTestVerlaufsModul::kMaxGroups; ++g)
            course.AddGroup()->codes = {static_cast<int>(900 + g)};
        // Five candidates more than the 120 tiles of a row, so that no tile is left empty.
        for (int i = 0; i < 125; ++i) {
            course.OnInsertCandidate(1, nullptr, L"TypeA", nullptr);
            // Emptied for each candidate, so that the refresh below finds just this candidate's
            // one error.
            shop.PurgeShop();
            // An unknown code: severity 9, no error group, so failed and red.
            shop.AddErrorEntry(QClavis(1, 1001, 1, 1, 150, -1), 914, 2.0f, 1.0f, 0.5f, 0.0f);
            course.OnRefreshReport(1, nullptr, nullptr, nullptr);
            course.OnRemoveCandidate(0, nullptr, nullptr, nullptr);
        }
        course.ViewZeigen();
        if (CStandaloneFrameWnd* frame = panoretui::CourseFrame(course))
            frame->MoveWindow(0, 0, 1300, 800);
        // Handles the messages of showing and resizing, so that the client size read later is the
        // final one.
        platform::ui::PumpPending();
        view = panoretui::CourseViewOf(course);
    }
    seatest::ScopedSeas seas;
    facettatest::MainFrame main;
    CResultShop shop;
    CTestVerlaufsModul course;
    CSchogettenView* view = nullptr;
};

// Built on the first call and kept until the process ends. The benchmark library may call the
// function below several times while it looks for an iteration count, and the costly setup is then
// reused.
CourseSetup& SharedCourse() {
    static CourseSetup* setup = new CourseSetup;
    return *setup;
}

void TileViewPaintsTheCourse(benchmark::State& state) {
    CourseSetup& setup = SharedCourse();
    if (setup.view == nullptr) {
        state.SkipWithError("no tile view");
        return;
    }
    CRect client;
    setup.view->GetClientRect(&client);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    using Clock = std::chrono::steady_clock;
    Clock::duration view{}, bare{};
    long paintings = 0;
    Gdiplus::SolidBrush red(Gdiplus::Color(CSchogettenView::BrushColour(4)));
    for (auto _ : state) {
        // Cleared before the clock is read, so the fill counts for neither side.
        dc.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 255, 255));
        auto const start = Clock::now();
        setup.view->OnDraw(&dc);
        auto const middle = Clock::now();
        {
            // The inner scope destroys the Graphics object before the end time is taken, so its
            // cleanup belongs to the time of the bare squares.
            Gdiplus::Graphics g(dc.GetSafeHdc());
            g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
            // The layout's lengths are millimetres, so they can be used here without conversion.
            g.SetPageUnit(Gdiplus::UnitMillimeter);
            CSchogettenView::Layout const& l = setup.view->CurrentLayout();
            for (unsigned row = 0; row < CTestVerlaufsModul::kMaxGroups; ++row)
                for (unsigned e = 0; e <= CTestVerlaufsModul::kTiles; ++e)
                    g.FillRectangle(&red, l.nameWidth + e * l.columnWidth, row * l.rowHeight, l.tileSize, l.tileSize);
        }
        auto const end = Clock::now();
        view += middle - start;
        bare += end - middle;
        ++paintings;
    }
    // What the view painted: the last group's newest and oldest tile.
    dc.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 255, 255));
    // The timed loop ends with bare red squares on the bitmap, which could pass the check below by
    // themselves. On the fresh white ground, red can come from the view alone.
    setup.view->OnDraw(&dc);
    CSchogettenView::Layout const& l = setup.view->CurrentLayout();
    // Pixels per millimetre at 96 dpi, about 3.78; a length of 10 mm is about 38 pixels.
    double const perMm = 96.0 / 25.4;
    // Row index 14 is the last of the 15 groups; half a row height leads to its middle.
    double const y = (14 * l.rowHeight + l.rowHeight / 2) * perMm;
    // The newest tile is in column 1, one column width after the names; the gap and half a tile
    // lead to its centre, away from the smoothed edges.
    double const first = (l.nameWidth + l.columnWidth + l.gap + l.tileSize / 2) * perMm;
    // The oldest of 120 tiles lies 119 columns to the right of the newest.
    double const last = first + 119 * l.columnWidth * perMm;
    COLORREF const newest = dc.GetPixel(static_cast<int>(first), static_cast<int>(y));
    COLORREF const oldest = dc.GetPixel(static_cast<int>(last), static_cast<int>(y));
    // The bitmap must be out of the device context before both are destroyed on return.
    dc.SelectObject(old);
    if (newest != RGB(255, 0, 0) || oldest != RGB(255, 0, 0)) {
        state.SkipWithError("the course was not painted");
        return;
    }
    double const ms = std::chrono::duration<double, std::milli>(view).count() / static_cast<double>(paintings);
    double const bareMs = std::chrono::duration<double, std::milli>(bare).count() / static_cast<double>(paintings);
    state.counters["ms_per_painting"] = ms;
    state.counters["view_over_bare_squares"] = bareMs > 0 ? ms / bareMs : 0.0;
    state.SetItemsProcessed(paintings * CTestVerlaufsModul::kMaxGroups * CTestVerlaufsModul::kTiles);
}
BENCHMARK(TileViewPaintsTheCourse)->Unit(benchmark::kMillisecond);

}  // namespace
