// The playback decoder: loading (and reloading after a save of) a playback file of 100 000
// lines, against one second; one step of the 100 ms cycle over such a list with a recording
// centre, against one millisecond of the main thread.

#include "../tests/DecoderRig.h"

#include "command-centre/drivers/PlaybackDecoder.h"

#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class FlowSink : public CCommandDispatcherClient {
public:
    long OnFlow(unsigned long, void const*, wchar_t const*, void const*) { return 1; }
};

struct PlaybackBenchRig {
    explicit PlaybackBenchRig(int lines) {
        seas.InitMemoryOnly();
        path = "/tmp/playback-bench-" + std::to_string(::getpid()) + ".txt";
        std::ofstream file(path, std::ios::binary);
        file << "\xef\xbb\xbf";
        char const* const pattern[] = {"Mode: Run1",
                                       "Measure: On",
                                       "Measure: Off",
                                       "Text: Pr\xc3\xbc"
                                       "fung l\xc3\xa4uft",
                                       "Serial: $auto",
                                       "; comment",
                                       "Dispatch: PlaybackProbe 7 hello world",
                                       "EndMode"};
        for (int i = 0; i < lines; ++i)
            file << pattern[i % 8] << "\r\n";
        file.close();
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        dispatcher.AddClient(mcAblaufsteuerKommando, &sink, AsCommandHandler(&FlowSink::OnFlow), L"sink", nullptr);
        decoder = pluvettest::AddModule<CPlaybackDecoder>(root, L"Playback", L"Playback");
        decoder->SetEcho(false);
    }
    ~PlaybackBenchRig() {
        std::remove(path.c_str());
        seas.Cleanup();
    }
    CSeaBase seas;
    CCommandDispatcher dispatcher;
    CModule root;
    FlowSink sink;
    CPlaybackDecoder* decoder = nullptr;
    std::string path;
};

void BM_PlaybackLoad100k(benchmark::State& state) {
    PlaybackBenchRig rig(100000);
    CString const path(rig.path.c_str());
    for (auto _ : state)
        if (!rig.decoder->Load(path) || rig.decoder->Commands().size() != 87500) {
            state.SkipWithError("not loaded");
            break;
        }
}

// A save while the playback runs: the whole file again, and the playback starts over.
void BM_PlaybackReload100k(benchmark::State& state) {
    PlaybackBenchRig rig(100000);
    rig.decoder->Load(CString(rig.path.c_str()));
    for (auto _ : state) {
        rig.decoder->StartButton(true);
        rig.decoder->Reload();
        if (!rig.decoder->Running()) {
            state.SkipWithError("not running after reload");
            break;
        }
    }
}

void BM_PlaybackStep(benchmark::State& state) {
    PlaybackBenchRig rig(100000);
    rig.decoder->Load(CString(rig.path.c_str()));
    rig.decoder->StartButton(true);
    for (auto _ : state)
        rig.decoder->Step();
}

BENCHMARK(BM_PlaybackLoad100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaybackReload100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaybackStep)->Unit(benchmark::kMicrosecond);

}  // namespace
