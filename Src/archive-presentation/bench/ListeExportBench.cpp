// The list's fast export of 2 000 measurements from two archives, in the collection's order, against copying
// the same byte ranges through the same safe writer; the two files must be equal. Target: the
// export runs at 0.7 times the copy's speed or better (its time at most 1/0.7 of the copy's).
// The interleaved form changes archive at every measurement: the export and the copy keep a
// stream open for each archive.
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/MessungReferenz.h"

#include "BenchArchive.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kArchive = 2;
constexpr int kMessungen = 1000;

std::string Lesen(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Sekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The same ranges read from the archives and written through the safe writer.
bool Kopieren(std::vector<CMessungReferenz*> const& liste, CGtrArchivPresent& modul, CString const& ziel) {
    platform::AtomicFileWriter writer(ziel.GetString());
    if (!writer.Begin())
        return false;
    std::vector<char> puffer;
    std::map<CString, std::ifstream> offen;
    for (CMessungReferenz* m : liste) {
        CString datei;
        if (!modul.ArchivNamenNennen(m, datei))
            return false;
        auto [eintrag, neu] = offen.try_emplace(datei);
        std::ifstream& in = eintrag->second;
        if (neu)
            in.open(std::filesystem::path(datei.GetString()), std::ios::binary);
        unsigned char kopf[4];
        in.seekg(std::streamoff(m->StartImFile()));
        in.read(reinterpret_cast<char*>(kopf), 4);
        uint32_t const laenge =
            uint32_t(kopf[0]) | uint32_t(kopf[1]) << 8 | uint32_t(kopf[2]) << 16 | uint32_t(kopf[3]) << 24;
        puffer.resize(laenge);
        in.seekg(std::streamoff(m->StartImFile()));
        in.read(puffer.data(), std::streamsize(laenge));
        if (!in || !writer.Write(puffer.data(), puffer.size()))
            return false;
    }
    return writer.Commit();
}

// Interleaved (state.range(0) = 1): the archives' measurements taken in turns, A, B, A, B, ...,
// so that both the export and the copy change archive at every measurement.
void BM_SchnellExportGegenKopie(benchmark::State& state) {
    static pellionbench::Archive const archive("pellion-export-bench", kArchive, kMessungen);
    if (archive.pfade.size() != size_t(kArchive)) {
        state.SkipWithError("the archives could not be written");
        return;
    }
    platform::MessageBoxHook const vorher =
        platform::SetMessageBoxHook([](CString const&, CString const&, UINT) { return IDOK; });
    CResourceSea sea;
    CGtrArchivPresent modul;
    modul.AttachApplicationSea(&sea, CString(archive.ordner.c_str()));
    modul.Create(L"ArchivPresent", nullptr);
    for (CString const& pfad : archive.pfade)
        modul.ArchivSeite()->ArchivEinlesen(pfad, false, nullptr);
    // All marked, in the collection's order by serial number (archive after archive), as
    // "Markierte exportieren" takes them.
    CMessungReferenzSammlung& messungen = *modul.Messungen();
    messungen.Sortieren(1, 1);
    std::vector<CMessungReferenz*> liste;
    for (unsigned i = 0; i < messungen.Anzahl(); ++i)
        liste.push_back(messungen.Messung(i));
    if (state.range(0) != 0) {
        std::vector<CMessungReferenz*> verschraenkt;
        size_t const haelfte = liste.size() / 2;
        for (size_t i = 0; i < haelfte; ++i) {
            verschraenkt.push_back(liste[i]);
            verschraenkt.push_back(liste[haelfte + i]);
        }
        if (liste[0]->ArchivId() == liste[1]->ArchivId() && liste[0]->ArchivId() == liste[haelfte]->ArchivId()) {
            state.SkipWithError("the halves are not of two archives");
            return;
        }
        liste = std::move(verschraenkt);
    }
    CString const export_((archive.ordner / "export.mzq").c_str());
    CString const kopie((archive.ordner / "copy.mzq").c_str());
    double exportZeit = 0.0;
    double kopieZeit = 0.0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        int const geschrieben = modul.ListenSeite()->ArchivExportierenNach(liste, export_);
        auto const mitte = std::chrono::steady_clock::now();
        bool const kopiert = Kopieren(liste, modul, kopie);
        auto const ende = std::chrono::steady_clock::now();
        exportZeit += Sekunden(mitte - start);
        kopieZeit += Sekunden(ende - mitte);
        state.PauseTiming();
        if (geschrieben != kArchive * kMessungen || !kopiert ||
            Lesen(archive.ordner / "export.mzq") != Lesen(archive.ordner / "copy.mzq"))
            loopFailure.Note("the export differs from the copied ranges");
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    platform::SetMessageBoxHook(vorher);
    state.counters["export_s"] = exportZeit / double(state.iterations());
    state.counters["kopie_s"] = kopieZeit / double(state.iterations());
    state.counters["geschwindigkeit"] = exportZeit > 0 ? kopieZeit / exportZeit : 0.0;
    state.counters["ziel"] = 0.7;
}

}  // namespace

BENCHMARK(BM_SchnellExportGegenKopie)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
