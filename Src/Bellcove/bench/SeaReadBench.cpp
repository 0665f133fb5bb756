// Reading a sea of about 10 MB, in UTF-8 and in UTF-16: its lines through the text file reader,
// and the whole sea (lines read and parsed into entries), against a plain read of the same file
// (standard stream lines converted to wide text) and its bare bytes.

#include "Bellcove/ResourceSea.h"
#include "Bellcove/ResourceEntry.h"
#include "file-services/UnicodeFile.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kSeaBytes = 10u << 20;

// Entries of every kind, with a few characters beyond ASCII: plain values, lists and comments.
std::string SeaText() {
    std::string text;
    for (int n = 0; text.size() < kSeaBytes; ++n) {
        text += "; Prüfstand block " + std::to_string(n) + "\n";
        text += "Drehzahl-" + std::to_string(n) + ":\t" + std::to_string(n * 7 % 6000) + " 1.25 \"Hochlauf Süd\"\n";
        text += "Kanal-" + std::to_string(n) + ": {\n\tLinks " + std::to_string(n) + "\n\tRechts\n}\n";
        text += "Pfad-" + std::to_string(n) + ":\t\"/daten/messung/lauf_" + std::to_string(n) + ".wav\"\n";
    }
    return text;
}

std::filesystem::path SeaFile(bool utf16) {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("sonvara-sea-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    const std::filesystem::path file = folder / (utf16 ? "big16.sea" : "big8.sea");
    if (std::filesystem::exists(file))
        return file;
    const std::string text = SeaText();
    std::ofstream out(file, std::ios::binary);
    if (!utf16) {
        out << "\xEF\xBB\xBF" << text;
        return file;
    }
    const std::vector<uint8_t> bytes = platform::WideToUtf16LE(platform::Utf8ToWide(text));
    out << "\xFF\xFE";
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

void Count(benchmark::State& state, const std::filesystem::path& file) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}

// The file's bytes in blocks of 64 KiB.
void BM_PlainBytes(benchmark::State& state) {
    const auto file = SeaFile(state.range(0) != 0);
    std::vector<char> block(1 << 16);
    for (auto _ : state) {
        std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
        size_t total = 0;
        while (size_t n = std::fread(block.data(), 1, block.size(), in.get()))
            total += n;
        benchmark::DoNotOptimize(total);
    }
    Count(state, file);
}

// Lines of the standard stream, converted to wide text: the least a line reader has to do.
void BM_PlainLines(benchmark::State& state) {
    const bool utf16 = state.range(0) != 0;
    const auto file = SeaFile(utf16);
    for (auto _ : state) {
        size_t characters = 0;
        if (utf16) {
            // The file at once, its units into wide lines (the sea has no surrogate pairs).
            std::vector<char> bytes(std::filesystem::file_size(file));
            std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.get()));
            std::wstring line;
            for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
                const wchar_t c =
                    static_cast<wchar_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
                if (c != L'\n') {
                    line += c;
                    continue;
                }
                characters += line.size();
                line.clear();
            }
        } else {
            std::ifstream in(file, std::ios::binary);
            std::string line;
            while (std::getline(in, line))
                characters += platform::Utf8ToWide(line).size();
        }
        benchmark::DoNotOptimize(characters);
    }
    Count(state, file);
}

// The lines through the text file reader, as wide text.
void BM_TextFileLines(benchmark::State& state) {
    const auto file = SeaFile(state.range(0) != 0);
    std::unique_ptr<wchar_t[]> buffer(new wchar_t[CResourceEntry::kFileLineBuffer]);
    const CString path = platform::FromNativePath(file.string());
    for (auto _ : state) {
        CUnicodeFile in;
        if (!in.OpenForRead(path, false)) {
            state.SkipWithError("cannot open the sea");
            return;
        }
        size_t lines = 0;
        while (in.ReadNextLine(buffer.get(), CResourceEntry::kFileLineBuffer))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    Count(state, file);
}

// The whole sea: lines read and parsed into entries.
void BM_SeaRead(benchmark::State& state) {
    const auto file = SeaFile(state.range(0) != 0);
    const CString path = platform::FromNativePath(file.string());
    for (auto _ : state) {
        CResourceSea sea;
        if (!sea.Create(path)) {
            state.SkipWithError("cannot read the sea");
            return;
        }
        benchmark::DoNotOptimize(sea.NrEntries());
    }
    Count(state, file);
}

}  // namespace

// Argument: 0 UTF-8, 1 UTF-16.
BENCHMARK(BM_PlainBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextFileLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeaRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
