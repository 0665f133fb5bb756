// One paint of a mosaic of 400 tiles (20 x 20, two texts each) into an off-screen buffer: it has
// to fit into one 15 ms tick of the zoom animation.

#include "result-views/ui/MosaicView.h"

#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class Host : public CWnd {};

void BM_Paint400Tiles(benchmark::State& state) {
    platform::ui::StartForTests();
    Host host;
    host.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 1700, 1100, nullptr, nullptr);
    auto* view = static_cast<CMosaicView*>(RUNTIME_CLASS(CMosaicView)->CreateObject());
    view->Create(nullptr, L"mosaic", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1600, 1000), &host, 1, nullptr);
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 20; ++col) {
            const std::wstring text = L"T" + std::to_wstring(row * 20 + col);
            CMosaicView::Mosaikstein* s = view->NeuenSteinSetzen(col, row, text.c_str(), L"74.2 dB", 1, 0, nullptr);
            s->Farbe = (row + col) % 40;
        }
    {
        CClientDC screen(view);
        for (auto _ : state) {
            view->LayoutErneuern();
            view->OnDraw(&screen);
        }
    }
    state.SetLabel("400 tiles, 1600 x 1000 pixels");
    view->DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_Paint400Tiles)->Unit(benchmark::kMillisecond);

}  // namespace
