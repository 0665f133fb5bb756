// One cycle of the process image ("Refresh" and "ThreadCall") over 500 configured objects: the
// main-road configuration of testdata/main_road.cycles with 484 more objects beside it. Before
// timing, the table's steps are replayed and every cycle's output bytes compared with it.
#include "parallel-plc/ParIoStatus.h"
#include "parallel-plc/PluvarRegistrations.h"

#include "plc-port/BufferManager.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Simulated tick count. It moves when a replayed "cycle" line sets it or the timed loop adds 25,
// so the status object's timing depends on the table and the iteration count rather than on the
// wall clock.
DWORD g_now = 0;
DWORD Now() { return g_now; }

class CBenchCentre : public CModule, public CCommandDispatcherClient {
public:
    // Codes for which the table has set no answer get 0; an answer once set stays in force until a
    // later "answer" line replaces it.
    long OnFlowControl(unsigned long code, void const*, wchar_t const*, void const*) {
        auto const found = answers.find(code);
        return found != answers.end() ? found->second : 0;
    }
    std::map<unsigned long, long> answers;
};

struct Table {
    std::vector<std::string> modules;
    std::vector<std::string> config;
    std::vector<std::string> steps;
};

// Sorts the lines by prefix and keeps their order; both prefixes are seven characters long, hence
// substr(7). The 237 pairs below make 474 objects and the bit objects 8, together 482, so the file
// has to supply 18 modules for the count of 500 that the benchmark demands.
Table ReadTable() {
    Table table;
    std::ifstream in(platform::testing::TreePath(PLUVAR_TESTDATA "/main_road.cycles"));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("module ", 0) == 0)
            table.modules.push_back(line.substr(7));
        else if (line.rfind("config ", 0) == 0)
            table.config.push_back(line.substr(7));
        else if (!line.empty() && line[0] != '#')
            table.steps.push_back(line);
    }
    // Beside the table's objects: pairs of a data object on an output bit and an inverter that
    // copies one of eight input bits into it in every cycle, and the eight bit objects.
    constexpr int kPairs = 237;
    // The pairs fill the output bits from byte 10 upwards: k = 0 takes Out_10#0 and k = 236 takes
    // Out_39#4, still inside the 40 output bytes configured in Bench(). A larger kPairs needs a
    // larger image. Inverter k reads bit object k % 8, so each input bit drives 29 or 30 pairs.
    for (int k = 0; k < kPairs; ++k) {
        std::string const n = std::to_string(k);
        table.modules.push_back("CDataInteger D" + n + " D" + n + " 0");
        table.modules.push_back("CInvertInteger V" + n + " V" + n + " 0");
        table.config.push_back("D" + n + "_Params: {");
        table.config.push_back("\tOut_" + std::to_string(10 + k / 8) + "#" + std::to_string(k % 8));
        table.config.push_back("} \t;-- D" + n + "_Params");
        table.config.push_back("V" + n + "_Object: B" + std::to_string(k % 8));
        table.config.push_back("V" + n + "_Response: D" + n);
        table.config.push_back("V" + n + "_InvertMask: 1");
    }
    // These eight objects sit on input byte 15, the byte the timed loop rewrites; moving them
    // would leave the inverters with an input that does not change.
    for (int k = 0; k < 8; ++k) {
        std::string const n = std::to_string(k);
        table.modules.push_back("CDataInteger B" + n + " B 0");
        table.config.push_back("B" + n + "_Params: {");
        table.config.push_back("\tIn_15#" + n);
        table.config.push_back("} \t;-- B" + n + "_Params");
    }
    return table;
}

class Bench {
public:
    Bench() {
        // Built once per process, because the benchmark library may call the function several
        // times and each call makes a new Bench. A deque keeps its records at their addresses
        // while it grows.
        static std::deque<CModuleRegister> const registrations = [] {
            std::deque<CModuleRegister> records;
            for (pluvar::Registration const& registration : pluvar::kRegistrations)
                records.emplace_back(CRuntimeClass::FromName(registration.className), registration.name);
            return records;
        }();
        static_cast<void>(registrations);
        seas.InitMemoryOnly();
        table = ReadTable();
        std::vector<std::string> const& modules = table.modules;
        // Binary mode keeps the written line ends as they are; in text mode Windows would turn
        // each "\r\n" into "\r\r\n".
        std::ofstream out(folder / "ParIoConf.sea", std::ios::binary);
        out << "\xEF\xBB\xBF"
            << "Image_BufferParams: 16 40\r\nImage_IoModules: {\r\n";
        for (std::string const& line : modules)
            out << "\t" << line << "\r\n";
        out << "} \t;-- Image_IoModules\r\n";
        for (std::string const& line : table.config)
            out << line << "\r\n";
        // Closing flushes the stream, so the whole configuration is on disk before the image below
        // is set up from it.
        out.close();
        objects = modules.size();
        // The key begins with "Image", the name the buffer manager gets in Create() below; the two
        // have to stay the same.
        CSeaBase::ApplicationSea()->LookupSetString(L"Image-ParIoFile", CString((folder / "ParIoConf.sea").c_str()));
        CParIoStatus::SetTickSource(&Now);
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        centre = new CBenchCentre;
        centre->Create(L"Centre", &root);
        root.AddModule(centre);
        dispatcher.AddClient(mcAblaufsteuerKommando, centre, AsCommandHandler(&CBenchCentre::OnFlowControl), L"Centre",
                             nullptr);
        image = new CBufferManager;
        image->Create(L"Image", &root);
        root.AddModule(image);
        image->PostCreate();
    }
    // Undoes what outlives or crosses this object: the centre leaves the dispatcher while both
    // still exist, and the static tick source is taken back.
    ~Bench() {
        dispatcher.RemoveClient(static_cast<CCommandDispatcherClient const*>(centre));
        CParIoStatus::SetTickSource(nullptr);
    }

    // The table's steps; the first cycle whose outputs differ, or -1.
    int Replay() {
        int cycle = -1;
        for (std::string const& step : table.steps) {
            std::istringstream words(step);
            std::string kind;
            words >> kind;
            if (kind == "cycle") {
                // A "cycle" line sets the number to report and the clock but runs nothing; the
                // cycle itself runs at the "calls" line, after the inputs between them have been
                // written.
                words >> cycle >> g_now;
            } else if (kind == "area") {
                int start = 0;
                std::string hex;
                words >> start >> hex;
                // Two hex digits make one byte: "area 4 0A1F" writes 0x0A to byte 4 and 0x1F to
                // byte 5. A single digit left at the end is ignored.
                for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                    image->WriteByte(start + static_cast<int>(i / 2),
                                     static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            } else if (kind == "bit") {
                int byte = 0, bit = 0, value = 0;
                words >> byte >> bit >> value;
                image->SetBit(byte, bit, value);
            } else if (kind == "byte") {
                int byte = 0, value = 0;
                words >> byte >> value;
                image->WriteByte(byte, static_cast<char>(value));
            } else if (kind == "answer") {
                unsigned long code = 0;
                long value = 0;
                words >> code >> value;
                centre->answers[code] = value;
            } else if (kind == "broadcast") {
                std::string command, text;
                words >> command >> text;
                std::wstring const wide = platform::Utf8ToWide(command);
                // Reading by words cannot yield an empty one, so the table writes "-" for an empty
                // text.
                std::wstring const wideText = platform::Utf8ToWide(text == "-" ? "" : text);
                dispatcher.ProcessCommand(wide.c_str(), 0, nullptr, wideText.c_str());
            } else if (kind == "muxvalue") {
                int value = 0;
                words >> value;
                static_cast<CParIoModule*>(image->IoModuleTree()->FindModule(L"Process.Mux"))->SetValue(value);
            } else if (kind == "calls") {
                image->RegularCall();
            } else if (kind == "out") {
                std::istringstream expected(step.substr(4));
                for (int byte = 1; byte <= 8; ++byte) {
                    std::string hex;
                    expected >> hex;
                    // Outputs have negative addresses. The cast matters because a plain char of
                    // 0x80 or more may be negative, while stoi gives 0 to 255.
                    if (static_cast<unsigned char>(image->ReadByte(-byte)) != std::stoi(hex, nullptr, 16))
                        return cycle;
                }
                // Checks the first eight generated pairs: output byte 10 holds D0 to D7, each the
                // inverse of the same bit of input byte 15. An input bit of 1 must give 0.
                for (int bit = 0; bit < 8; ++bit)
                    if (image->GetBit(-10, bit) != 1 - image->GetBit(15, bit))
                        return cycle;
            }
        }
        return -1;
    }

    // Members are destroyed in reverse order, so root goes before the dispatcher it is connected
    // to, and the folder and the sea base outlast both. Keep this order when adding members.
    CSeaBase seas;
    platform::testing::TempFolder folder{"pluvar-bench"};
    Table table;
    std::size_t objects = 0;
    CCommandDispatcher dispatcher;
    CModule root;
    CBenchCentre* centre = nullptr;
    CBufferManager* image = nullptr;
};

void BM_CycleOver500Objects(benchmark::State& state) {
    Bench bench;
    if (bench.objects != 500) {
        state.SkipWithError("the configuration holds no 500 objects");
        return;
    }
    // The replay also leaves the image and the clock in the state after the last table step, and
    // the timed loop continues from there.
    if (int const cycle = bench.Replay(); cycle >= 0) {
        state.SkipWithError(("outputs differ from the cycle table in cycle " + std::to_string(cycle)).c_str());
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // The low byte of the counter becomes the new input, so bit 0 changes in every iteration,
        // bit 1 in every second and so on; the inverters thus have real changes to carry.
        bench.image->WriteByte(15, static_cast<char>(step++));
        g_now += 25;
        bench.image->RegularCall();
    }
    state.counters["objects"] = static_cast<double>(bench.objects);
}
BENCHMARK(BM_CycleOver500Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
