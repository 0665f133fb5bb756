// The spectrogram module on a page (Qt's offscreen platform). Target: new data of 1 000
// spectra of 2 048 points redrawn by the module with 20 lines (BM_SpectrogramModuleRedraw:
// the map rendered, the window laid over it, colour bar and lines drawn; a line's pixel checked)
// in at most 1.3 times its window's Render alone (BM_SpectrogramModuleRenderAlone).

#include "spectrogram-3d/ui/GSpektrogramm.h"
#include "spectrogram-3d/ui/SpectrogramWnd.h"

#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr unsigned kModuleSpectra = 1000;
constexpr unsigned kModulePoints = 2048;
constexpr COLORREF kLineColour = RGB(255, 0, 0);

class BenchPage : public CLayoutViewContainer {
public:
    CWnd* PageWindow() override { return window; }
    CWnd* window = nullptr;
};

struct SpectrogramPage {
    SpectrogramPage() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        platform::ui::StartForTests();
        if (CSeaBase().BaseSea() == nullptr)
            CSeaBase().InitMemoryOnly();
        host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 900), nullptr, 0);
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.window = &host;
        page.Create(L"L1", nullptr);
        module = dynamic_cast<CGSpektrogramm*>(page.CreateSubModule(L"CGSpektrogramm", L"S", L"S", 12));
        if (module == nullptr)
            return;
        module->SetPos(0.5F, 0.5F);
        module->SetSize(10.0F, 7.0F);
        // 20 lines, 95 to 1 995 Hz, in one colour (on this frequency axis the lines are frequencies).
        CResourceSea* settings = module->TheSea();
        settings->SetLine(L"S_OrdnungslinienOptionen", L"1 0");
        for (int line = 0; line < 20; ++line)
            settings->AddListLine(L"S_Ordnungslinien", (std::to_wstring(95 + 100 * line) + L" 255 0 0").c_str());
        module->LinesPage().LookupParams(L"S", lookup::readonly, settings);
        // A run-up: row t at 600 + 5.4 t per minute, a frequency axis up to 2 000 Hz.
        data = std::make_unique<CSigCurveArray>(static_cast<int>(kModuleSpectra));
        data->Expandieren(kModuleSpectra);
        for (unsigned row = 0; row < kModuleSpectra; ++row) {
            CSigCurveExt curve(kModulePoints);
            for (unsigned i = 0; i < kModulePoints; ++i)
                curve.SetAt(i, 40.0F + 30.0F * static_cast<float>(std::sin(0.004 * i * (1.0 + 0.001 * row))));
            curve.SetXMinMax(0.0F, 2000.0F);
            curve.SetXUnit(CString(L"Hz"));
            curve.ResetVMinMax();
            curve.Date(600.0F + 5.4F * static_cast<float>(row));
            data->KurveSetzen(row, &curve);
        }
        data->TBereich(600.0F, 600.0F + 5.4F * (kModuleSpectra - 1), 5.4F);
        module->PlotSigCurveArray(data.get(), nullptr);
        module->Window()->SetData(0);
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 1200, 900);
        dc.SelectObject(&bitmap);
    }
    ~SpectrogramPage() {
        page.PreDestroy();
        page.window = nullptr;
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    void Redraw() {
        module->Window()->Render(0);
        module->DrawMe(&dc);
        dc.SetWindowOrg(0, 0);
    }
    // Whether the 395 Hz line is drawn at the middle row, and nothing at 445 Hz.
    bool LineDrawn() {
        dc.FillSolidRect(0, 0, 1200, 900, RGB(255, 255, 255));
        Redraw();
        CGScaleGrid* grid = module->ScaleGrid();
        if (grid == nullptr)
            return false;
        float const t = 600.0F + 5.4F * 500.0F;
        CPoint const corner = grid->GetUsableRect().TopLeft() + CPoint(module->P(0.5F), module->P(0.5F));
        CPoint const at = grid->ScalePoint(t, 395.0, true) + corner;
        CPoint const between = grid->ScalePoint(t, 445.0, true) + corner;
        return dc.GetPixel(at.x, at.y) == kLineColour && dc.GetPixel(between.x, between.y) != kLineColour;
    }

    CWnd host;
    CResourceSea sea;
    BenchPage page;
    CGSpektrogramm* module = nullptr;
    std::unique_ptr<CSigCurveArray> data;
    CDC dc;
    CBitmap bitmap;
};

void BM_SpectrogramModuleRedraw(benchmark::State& state) {
    SpectrogramPage page;
    if (page.module == nullptr || page.module->Window()->GetSafeHwnd() == nullptr) {
        state.SkipWithError("no spectrogram window");
        return;
    }
    for (auto _ : state)
        page.Redraw();
    if (!page.LineDrawn())
        state.SkipWithError("the 395 Hz line is not where the scale puts it");
}
BENCHMARK(BM_SpectrogramModuleRedraw)->Unit(benchmark::kMillisecond);

void BM_SpectrogramModuleRenderAlone(benchmark::State& state) {
    SpectrogramPage page;
    if (page.module == nullptr || page.module->Window()->GetSafeHwnd() == nullptr) {
        state.SkipWithError("no spectrogram window");
        return;
    }
    page.Redraw();
    for (auto _ : state) {
        page.module->Window()->Render(0);
        benchmark::DoNotOptimize(page.module->Window()->Row(0));
    }
}
BENCHMARK(BM_SpectrogramModuleRenderAlone)->Unit(benchmark::kMillisecond);

}  // namespace
