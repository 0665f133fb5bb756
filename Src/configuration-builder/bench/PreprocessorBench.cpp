// The preprocessor on a large source tree, on one long text through many definitions, on a long
// name that repeats its own beginning, and on a file that includes itself with a doubled parameter
// until the definitions limit stops it.
#include "configuration-builder/ParseException.h"
#include "configuration-builder/Preprocessor.h"
#include "configuration-builder/ReplaceList.h"
#include "platform/core/FileSystem.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A fresh folder of source files, removed with the object.
class SourceTree {
public:
    SourceTree() {
        m_folder = std::filesystem::temp_directory_path() / ("setwright-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    ~SourceTree() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    SourceTree(const SourceTree&) = delete;
    SourceTree& operator=(const SourceTree&) = delete;

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }

    // One run as the builder does it; returns the size of the result file, or 0 after an error.
    size_t Run() const {
        const std::filesystem::path result = m_folder / "result.sea";
        CReplaceList root;
        root.Add(L"$EMPTY", L"");
        try {
            CPreprocessor preprocessor;
            preprocessor.OpenOutput(platform::FromNativePath(result.string()), &root);
            preprocessor.SetSearchFolders(platform::FromNativePath(m_folder.string()), L"");
            CReplaceList base(&root);
            preprocessor.ProcessFile(platform::FromNativePath((m_folder / "base.sea").string()), base);
            preprocessor.CloseOutput();
        } catch (const CParseException&) {
            return 0;
        }
        return static_cast<size_t>(std::filesystem::file_size(result));
    }

private:
    std::filesystem::path m_folder;
};

// 20 definitions and 200 includes of a module of 100 lines: about 1.5 MB of result.
void BM_LargeSourceTree(benchmark::State& state) {
    SourceTree tree;
    std::string base = "<# global SITE = Plant7 #>\n";
    for (int i = 0; i < 20; ++i)
        base += "<# local VALUE" + std::to_string(i) + " = " + std::to_string(i * 37) + " #>\n";
    for (int i = 0; i < 200; ++i)
        base +=
            "<# include module.sea (P = Module" + std::to_string(i) + ", Q = VALUE" + std::to_string(i % 20) + ") #>\n";
    tree.Write("base.sea", base);
    std::string module = "<# param P \"the module\" #>\n<# option Q \"a value\" #>\n[P]\n";
    for (int i = 0; i < 100; ++i)
        module += "Key" + std::to_string(i) + "=P at SITE with Q ; line " + std::to_string(i) + "\n";
    tree.Write("module.sea", module);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = tree.Run();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LargeSourceTree)->Unit(benchmark::kMillisecond);

// A text of 900000 characters holding a few of the names, through 30 definitions.
void BM_LongTextThroughManyDefinitions(benchmark::State& state) {
    CReplaceList root;
    root.Add(L"$EMPTY", L"");
    CReplaceList list(&root);
    for (int i = 0; i < 30; ++i)
        list.Add(CString(L"NAME") + CString(static_cast<wchar_t>(L'A' + i)), L"value");
    CString source(L'x', 900000);
    for (int at = 0; at < 900000; at += 9000)
        source.SetAt(at, L'$');
    source.Insert(450000, L"NAMEC NAMEQ $EMPTY");
    for (auto _ : state) {
        CString text = source;
        list.Expand(text);
        benchmark::DoNotOptimize(text.GetLength());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.GetLength() *
                            static_cast<int64_t>(sizeof(wchar_t)));
}
BENCHMARK(BM_LongTextThroughManyDefinitions)->Unit(benchmark::kMillisecond);

// A name grown by expansion repeats its own beginning: a name of 131073 characters over a text of
// 262146 that holds it twice, most of it a run of the name's first character.
void BM_LongNameRepeatingItsBeginning(benchmark::State& state) {
    const CString name = CString(L'N', 131072) + L"!";
    const CReplaceItem item(name, L"x");
    const CString source = CString(L'N', 131072) + name + name.Left(131072) + L"!";
    for (auto _ : state) {
        CString text = source;
        benchmark::DoNotOptimize(item.Replace(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * source.GetLength() *
                            static_cast<int64_t>(sizeof(wchar_t)));
}
BENCHMARK(BM_LongNameRepeatingItsBeginning)->Unit(benchmark::kMillisecond);

// Every level defines its parameter twice more and passes it on doubled: the run ends at the
// definitions limit, about twenty files deep.
void BM_SelfIncludeUntilTheDefinitionsLimit(benchmark::State& state) {
    SourceTree tree;
    tree.Write("base.sea", "<# include self.sea (P = x) #>\n");
    tree.Write("self.sea", "<# local A = P #>\n<# local B = P #>\nA\n<# include self.sea (P = PP) #>\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.Run());
}
BENCHMARK(BM_SelfIncludeUntilTheDefinitionsLimit)->Unit(benchmark::kMillisecond);

}  // namespace
