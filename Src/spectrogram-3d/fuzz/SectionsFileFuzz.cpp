// Any bytes as the sections file of a cover spectrogram: every listed area loads with finite
// points sorted by x, at most the limit of them, or is refused; a loaded area saved into a fresh
// file loads again with the same points.
#include "spectrogram-3d/ui/GCoverSpektro.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cmath>
#include <filesystem>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::MessageBoxHook const previous =
        platform::SetMessageBoxHook([](CString const&, CString const&, UINT) { return IDOK; });
    std::filesystem::path const input = fuzz::WriteFile("sections.sea", data, size);
    std::filesystem::path const copy = fuzz::ScratchFolder() / "copy.sea";
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    CGCoverSpektro cover;
    if (!cover.KurvenSeeWechseln(platform::FromNativePath(input.string())))
        return 0;
    struct Point {
        float x, y, w;
    };
    for (CString const& name : cover.Flaechen()) {
        if (name.IsEmpty() || name.GetLength() >= CGCoverSpektro::kNameField || name.Find(L'\n') >= 0 ||
            name.Find(L'\r') >= 0 || name == L"0")
            continue;
        if (!cover.KurvenSeeWechseln(platform::FromNativePath(input.string())) || !cover.TypDatenLaden(name))
            continue;
        FUZZ_CHECK(cover.NPunkte() <= CGCoverSpektro::kMaxPoints);
        std::vector<Point> points;
        for (unsigned i = 0; i < cover.NPunkte(); ++i) {
            Point const p{cover.PunktX(i), cover.PunktY(i), cover.HalbeBreite(i)};
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.w));
            FUZZ_CHECK(i == 0 || points.back().x <= p.x);
            points.push_back(p);
        }
        if (!cover.KurvenSeeWechseln(platform::FromNativePath(copy.string())) || !cover.TypDatenSpeichern())
            continue;
        FUZZ_CHECK(cover.TypDatenLaden(name));
        FUZZ_CHECK(cover.NPunkte() == points.size());
        for (unsigned i = 0; i < cover.NPunkte() && i < points.size(); ++i) {
            // Stored with six decimals: as near as that, or moved by 0.05 where two x came closer
            // than 0.01 in the text.
            auto near = [](float a, float b) {
                return std::fabs(static_cast<double>(a) - b) <= 1e-6 + 1e-6 * std::fabs(b);
            };
            Point const& p = points[i];
            FUZZ_CHECK(near(cover.PunktX(i), p.x) || std::fabs(cover.PunktX(i) - p.x - 0.05F) < 1e-4F);
            FUZZ_CHECK(near(cover.PunktY(i), p.y));
            FUZZ_CHECK(near(cover.HalbeBreite(i), p.w));
        }
    }
    (void)previous;
    return 0;
}
