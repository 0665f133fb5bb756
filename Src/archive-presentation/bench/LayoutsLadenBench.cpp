// Loading 50 layout files of 40 graphic modules each through the layouts page (names checked,
// pages named and listed, carbon copies linked), against the graphic-module framework's own
// build of the same pages. Target: the page's loading takes at most 1.2 times the framework's.
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/Module.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/secrets/SealedSecret.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDateien = 50;
constexpr int kModule = 40;

// Writes the layout files into a folder of its own and removes them again. It also changes two
// settings of the whole process, the output handler and the key file, and puts the key file back
// at the end.
struct Layouts {
    std::filesystem::path ordner;
    std::vector<CString> pfade;
    std::wstring schluesselVorher;

    // The process id in the folder's name keeps two runs at the same time from writing into each
    // other's files.
    Layouts() : ordner(std::filesystem::temp_directory_path() / ("pellion-layouts-bench-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(ordner);
        for (int d = 0; d < kDateien; ++d) {
            std::string const name = "Layout-" + std::to_string(d) + ".sea";
            std::ofstream out(ordner / name, std::ios::binary);
            out << "\xEF\xBB\xBF"
                << "LayoutName: \"Seite " << d << "\"\r\nPage.Modules: {\r\n";
            for (int m = 0; m < kModule; ++m)
                out << "\tCGFrame F" << m << " F" << m << " 12\r\n";
            out << "}\r\n";
            // Sets the modules out in a grid of eight columns and five rows with a step of 3: m =
            // 10 gives 6 3 and m = 39 gives 21 12. No two modules of a page share a place.
            for (int m = 0; m < kModule; ++m)
                out << "F" << m << "_CGRectangle: " << (m % 8) * 3 << " " << (m / 8) * 3 << " 2 2 0\r\n";
            // Just the file name is kept. The layouts page gets the folder through
            // AttachApplicationSea, while the reference build puts it in front of the name itself.
            pfade.emplace_back(CString(name.c_str()));
        }
        // Swallows the messages, so that printing them does not count as loading time.
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        // The module's database page seals its first login: the key stays in this folder.
        schluesselVorher = platform::secrets::SetKeyFile((ordner / "secret.key").wstring());
    }
    ~Layouts() {
        // The earlier key file is set again before the folder that holds the temporary one is
        // deleted.
        platform::secrets::SetKeyFile(schluesselVorher);
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not let out.
        std::error_code ignored;
        std::filesystem::remove_all(ordner, ignored);
    }
};

// The files are written on the first call and stay until the program ends, so repeated runs of the
// benchmark share them.
Layouts const& Dateien() {
    static Layouts const layouts;
    return layouts;
}

double Sekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

size_t Module(std::vector<CLayoutViewContainer*> const& pages) {
    size_t n = 0;
    for (CLayoutViewContainer* page : pages)
        n += page->GraphSubModules().size();
    return n;
}

void BM_LayoutsLadenGegenRahmenwerk(benchmark::State& state) {
    Layouts const& layouts = Dateien();
    double seite = 0.0;
    double rahmen = 0.0;
    // Failures are noted inside the loop and reported after it, so a bad round does not cut the
    // loop short.
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        state.PauseTiming();
        CResourceSea sea;
        for (CString const& pfad : layouts.pfade)
            sea.AddListLine(L"ArchivPresent-LayoutListe", pfad);
        CResourceSea leer;
        // Each round starts with a new module and a new root, made while the timing is paused, so
        // that no page is left over from the round before.
        auto modul = std::make_unique<CGtrArchivPresent>();
        modul->AttachApplicationSea(&leer, CString(layouts.ordner.c_str()));
        modul->Create(L"ArchivPresent", nullptr);
        // The pages hold plain pointers to these seas. The vector stands before wurzel and is
        // therefore destroyed after it, and the unique_ptrs keep each sea at its address when the
        // vector grows.
        std::vector<std::unique_ptr<CResourceSea>> seen;
        CModule wurzel;
        wurzel.Create(L"Layouts", nullptr);
        std::vector<CLayoutViewContainer*> eigene;
        state.ResumeTiming();

        auto const start = std::chrono::steady_clock::now();
        // This one call loads all 50 files listed in sea; the loop after it builds the same pages
        // one by one.
        modul->LayoutSeite()->SeaLookup(3, L"ArchivPresent", &sea, false);
        auto const mitte = std::chrono::steady_clock::now();
        for (CString const& pfad : layouts.pfade) {
            seen.push_back(std::make_unique<CResourceSea>(4001));
            seen.back()->Create(CString(layouts.ordner.c_str()) + L"/" + pfad);
            auto* page = new CLayoutViewContainer();
            page->TheSea(seen.back().get());
            page->TheProjectSea(&leer);
            // The name has to be set before Create, which forms the module's name from it: "Seite
            // 7" in the file becomes "Layout-Seite 7".
            page->SetLayoutName(seen.back()->LookupGetString(L"LayoutName", 0, CString()));
            page->Create(CString(L"Layout-") + page->LayoutName(), &wurzel);
            page->PostCreate();
            wurzel.AddModule(page);
            eigene.push_back(page);
        }
        auto const ende = std::chrono::steady_clock::now();
        seite += Sekunden(mitte - start);
        rahmen += Sekunden(ende - mitte);

        state.PauseTiming();
        // 50 x 40 = 2000 modules are expected on both sides, so that a page that failed to load
        // cannot pass for a fast one.
        size_t const erwartet = size_t(kDateien) * kModule;
        if (modul->LayoutSeite()->AnzahlSeiten() != kDateien || Module(modul->LayoutSeite()->Seiten()) != erwartet ||
            Module(eigene) != erwartet)
            loopFailure.Note("not every page with every module was built");
        // The reference pages are taken down by hand while their seas and their root still exist.
        // The module goes next, before the seas it was given.
        for (CLayoutViewContainer* page : eigene)
            page->PreDestroy();
        modul.reset();
        // What is left of the round is destroyed after this line, within the library's time but
        // outside seite and rahmen, from which the counters are formed.
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    state.counters["seite_s"] = seite / double(state.iterations());
    state.counters["rahmen_s"] = rahmen / double(state.iterations());
    state.counters["verhaeltnis"] = rahmen > 0 ? seite / rahmen : 0.0;
    state.counters["ziel"] = 1.2;
}

}  // namespace

BENCHMARK(BM_LayoutsLadenGegenRahmenwerk)->Unit(benchmark::kMillisecond)->Iterations(5);
