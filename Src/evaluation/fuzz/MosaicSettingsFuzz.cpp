// The mosaic window module with any application-sea text as its settings, over the type of the
// test fixture with a few stored results: the tree and the mosaic are built, every tile is
// zoomed into and clicked, Home is pressed; the level order stays within its ten entries, the
// sensitivity above 0, every text within its capacity, and every rated tile gets a colour code.
#include "evaluation/DiggerWindowModule.h"
#include "evaluation/QEvValueStore.h"
#include "platform/testing/BuildPaths.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"

#include "platform/core/fuzz/FuzzSupport.h"

#include <cmath>

namespace {

// The window library's part: always open, selections and zooms come back at once.
class FuzzWindows : public verdan::DiggerWindows {
public:
    bool Open(CDiggerWindowModule&) override { return true; }
    bool IsOpen(CDiggerWindowModule const&) const override { return true; }
    void BringToFront(CDiggerWindowModule&) override {}
    void Close(CDiggerWindowModule&) override {}
    void ShowTree(CDiggerWindowModule&) override { selection = -1; }
    void SelectTreeItem(CDiggerWindowModule& module, int item) override {
        if (item == selection || ++depth > 64)
            return;
        selection = item;
        module.FrameEreignis(0, static_cast<unsigned long>(item), nullptr, nullptr);
        --depth;
    }
    void ShowMosaic(CDiggerWindowModule&) override {}
    void ShowErrorList(CDiggerWindowModule&) override {}
    void ZoomTile(CDiggerWindowModule& module, int tile) override { module.SteinEreignis(tile, 1, 0); }
    void ShowSettings(CDiggerWindowModule&) override {}
    void SavePosition(CDiggerWindowModule&) override {}
    void LoadPosition(CDiggerWindowModule&) override {}
    void SetCheck(CCmdUI*, bool) override {}
    bool NowExit() const override { return false; }
    void Forget(CDiggerWindowModule const&) override {}

    int selection = -1;
    int depth = 0;
};

struct Fixture {
    CSeaBase seas;
    CQtParamInstance instance;
    CQEvValueStore values;
    FuzzWindows windows;
};

Fixture& TheFixture() {
    static Fixture fixture;
    static const bool loaded = [] {
        fixture.seas.InitMemoryOnly();
        if (!CParameterLake::Lake().read(CString(platform::testing::TreePath(SONVARA_MOSAIC_LAKE).c_str())) ||
            !fixture.instance.ReadTablesFromCandidateLake())
            return false;
        auto& singles = fixture.values.SingleValueMap();
        singles[QClavis(1, 1001, 1, 1, 150, 7)] = QEvStoreSValue(8, 0, QVInstrumentParam::evalUpper, 10, 6);
        singles[QClavis(2, 1001, 1, 1, 151, 7)] = QEvStoreSValue(9, 0, QVInstrumentParam::evalUpper, 10, 6);
        singles[QClavis(3, 1001, 2, 2, 150, 8)] = QEvStoreSValue(NAN, 0, QVInstrumentParam::evalLower, 10, 6);
        QEvSigLimitCurve curve;
        curve.SetMinLimDist(-2.0f, 0);
        fixture.values.SigCurveLimitMap()[QClavis(3, 1002, 1, 1, 160, 7)] = curve;
        verdan::RegisterDiggerWindows(&fixture.windows);
        return true;
    }();
    FUZZ_CHECK(loaded);
    return fixture;
}

void CheckTiles(CDiggerWindowModule const& module) {
    for (verdan::DiggerTile const& tile : module.Tiles()) {
        FUZZ_CHECK(tile.text.GetLength() < verdan::kDiggerTileTextSize);
        FUZZ_CHECK(tile.text2.GetLength() < verdan::kDiggerTileTextSize);
        FUZZ_CHECK(tile.tip.GetLength() < verdan::kDiggerTipSize);
        FUZZ_CHECK(tile.colour >= 0 && tile.colour <= verdan::digger_colour::kNoDirection);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024)
        return 0;
    Fixture& fixture = TheFixture();
    CResourceSea input;
    if (!input.Create(CString(fuzz::WriteFile("settings.sea", data, size).c_str())))
        return 0;
    CResourceSea& application = *CSeaBase::ApplicationSea();
    CDiggerWindowModule module;
    module.SetName(L"Fuzz");
    module.Lookup(lookup::remove);
    application.MergeContent(&input);
    module.SetStores(&fixture.values, nullptr);
    module.Lookup(lookup::read);
    FUZZ_CHECK(module.LevelCount() >= 0 && module.LevelCount() <= verdan::kDiggerLevelSlots);
    FUZZ_CHECK(module.UsedLevels().size() <= verdan::kDiggerLevelSlots);
    FUZZ_CHECK(module.Options().sensitivity > 0.0f && std::isfinite(module.Options().sensitivity));
    FUZZ_CHECK(module.FensterOeffnen());
    for (verdan::DiggerTreeItem const& item : module.Tree())
        FUZZ_CHECK(item.text.GetLength() < verdan::kDiggerNameSize);
    CheckTiles(module);
    // Down into every tile of the top, then Home; clicks on every tile of each mosaic.
    size_t const tiles = module.Tiles().size();
    for (size_t i = 0; i < tiles && i < 64; ++i) {
        module.MenueKommando(0);
        if (i >= module.Tiles().size())
            break;
        module.SteinEreignis(static_cast<int>(i), 0, 0);
        CheckTiles(module);
        for (size_t j = 0; j < module.Tiles().size(); ++j)
            module.SteinEreignis(static_cast<int>(j), 2, 0);
        module.WerteEintragen();
        CheckTiles(module);
        if (!module.Tiles().empty())
            module.SteinEreignis(0, 0, 0);
        CheckTiles(module);
    }
    module.Lookup(lookup::write);
    module.Lookup(lookup::remove);
    // The next input starts from an application sea without this one's entries.
    POSITION pos = input.GetEntriesStartPosition();
    while (pos != nullptr) {
        CString name;
        input.GetNextEntry(name, pos);
        application.Delete(name);
    }
    return 0;
}
