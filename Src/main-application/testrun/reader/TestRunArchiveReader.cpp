// Reads the test run's archives with the archive library's reader and prints, per test, one
// JSON object: serial, type, verdict, the single values and the end spectra with their limit
// curves. check_testrun.py compares it with numpy and with the Python reader.
//     TestRunArchiveReader FILE...
// With --reload, the archive reloader (command "ReloadArchiveFile") reloads the file's test into
// an empty value store, with the parameters of the type's lake, and the program prints what the
// store then holds: its single values and final curves as one JSON object.
//     TestRunArchiveReader --reload FILE LAKE
// Exit code 0; 1 when a file cannot be opened or read, or the reload does not finish.

#include "archive/ArchiveReloader.h"
#include "archive/CurveStore.h"
#include "archive/EzakeweStore.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/Module.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/core/CString.h"
#include "platform/core/CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The text as the contents of a JSON string: UTF-8, quotes and backslashes escaped.
std::string Utf8(CString const& text) {
    // Works byte by byte on the UTF-8 text. Bytes of a multi-byte character are 0x80 or higher, so
    // none of them can be taken for a quote or a backslash. The text a"b comes out as a\"b.
    std::string out;
    for (char c : platform::ToUtf8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Needs a non-null curve, which is dereferenced at once. The x range goes through std::to_string
// with six decimals, the values through %.7g with seven significant digits: 0.5 appears as
// 0.500000 in xmin but as 0.5 among the values. A curve of length 0 gives an empty array.
std::string Curve(CSigCurveExt const* curve) {
    std::string out = "{\"xmin\": " + std::to_string(curve->XMin()) + ", \"xmax\": " + std::to_string(curve->XMax()) +
                      ", \"values\": [";
    float const* values = curve->FData();
    for (unsigned i = 0; i < curve->DLen(); ++i) {
        // The longest number, such as ", -1.234567e-38", takes 15 characters and the terminator,
        // so 32 bytes are enough.
        char number[32];
        std::snprintf(number, sizeof number, "%s%.7g", i ? ", " : "", static_cast<double>(values[i]));
        out += number;
    }
    return out + "]}";
}

// Opens the archive again with a reader of its own and extracts the one test that entry describes.
// False is returned before anything is printed, so a test that cannot be read leaves no
// half-written object on standard output.
bool PrintTest(char const* path, CGtrChunkInfo const& entry) {
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    if (!reader.ArchivOeffnen(CString(path), nullptr) || !reader.ChunkExtrahieren(&entry))
        return false;
    std::printf("{\"file\": \"%s\", \"serial\": \"%s\", \"typename\": \"%s\", \"verdict\": %d, \"values\": [",
                Utf8(CString(path)).c_str(), Utf8(entry.m_serial).c_str(), Utf8(entry.m_typeName).c_str(),
                entry.m_verdict);
    // A test without a value chunk still prints its object, with an empty "values" array.
    if (auto* values = reader.EzakeweChunk())
        for (unsigned i = 0; i < values->Anzahl(); ++i)
            std::printf("%s{\"key\": \"%s|%s|%s|%s|%s|%s\", \"value\": %.7g, \"limit\": %.7g, \"position\": %.7g}",
                        i ? ", " : "", Utf8(values->EintragMode(i)).c_str(), Utf8(values->EintragInstrument(i)).c_str(),
                        Utf8(values->EintragChannel(i)).c_str(), Utf8(values->EintragLocation(i)).c_str(),
                        Utf8(values->EintragParameter(i)).c_str(), Utf8(values->EintragSensor(i)).c_str(),
                        static_cast<double>(values->EintragWert(i)), static_cast<double>(values->EintragGrenze(i)),
                        static_cast<double>(values->EintragPosition(i)));
    std::printf("], \"spectra\": [");
    bool first = true;
    // NaechstesMCC moves pos on to the next spectrum; a null pos ends the loop. The position is no
    // index, hence the separate flag for the comma.
    for (POSITION pos = reader.CurveChunk()->StartMCCs(); pos;) {
        CGtrMCCStore const* spectrum = reader.CurveChunk()->NaechstesMCC(pos);
        // The key order differs from that of the values above: here the instrument is the fourth
        // part, there it is the second. A comparison has to keep the two apart.
        std::printf("%s{\"key\": \"%s|%s|%s|%s|%s|%s\", \"curve\": %s, \"limit\": %s}", first ? "" : ", ",
                    Utf8(spectrum->Mode()).c_str(), Utf8(spectrum->Channel()).c_str(),
                    Utf8(spectrum->Location()).c_str(), Utf8(spectrum->Instrument()).c_str(),
                    Utf8(spectrum->Parameter()).c_str(), Utf8(spectrum->Sensor()).c_str(),
                    Curve(spectrum->Kurve()).c_str(), Curve(spectrum->Grenze()).c_str());
        first = false;
    }
    std::printf("]}\n");
    reader.ArchivSchliessen();
    return true;
}

// The reloader in a tree of its own over an empty value store; the insert it asks for is answered
// as the command centre answers it.
int Reload(char const* path, char const* lake) {
    // The set-up goes seas, lake, parameter tables, stores, module tree; the end of the function
    // takes it down in the opposite order.
    CSeaBase seas;
    if (!seas.InitMemoryOnly())
        return 1;
    // The lake object is shared through Lake(), so it is emptied first and then holds just the
    // content of the given file.
    CParameterLake::Lake().clear();
    CQtParamInstance instance;
    if (!CParameterLake::Lake().read(CString(lake)) || !instance.ReadTablesFromCandidateLake()) {
        std::fprintf(stderr, "%s: cannot read the lake\n", lake);
        return 1;
    }
    CQEvValueStore values;
    CResultShop shop;
    static_cast<CResultShop_SequencerInterface&>(shop).OnInsertCandidate();
    // The servers get the addresses of two local objects. Both registrations must be released
    // before this function returns, which the Release calls at the end do.
    CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &values);
    CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &shop);
    CCommandDispatcher dispatcher;
    // Stays 1 until the reload has proved complete. From here on there is no early return, so the
    // teardown below is reached on failure too.
    int code = 1;
    {
        // The inner block makes the module tree end while the dispatcher, the shop and the value
        // store it works with still exist.
        CModule root;
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        // Handed to the root by AddModule and not deleted here. The plain pointer is used further
        // down to tick the reloader and to ask for its state.
        auto* reloader = new CArchiveReloader;
        reloader->SetUserIfName(L"Reloader");
        reloader->Create(L"Reloader", &root);
        root.AddModule(reloader);
        // The start-up commands frame PostCreate: mode 1 once the modules are created, mode 2
        // after PostCreate. Mode 3 is sent at the end of the block, while the modules are still
        // there.
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        root.PostCreate();
        dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
        CString type;
        {
            // Looks up the type name to answer the insert with. The reader has its own block, so
            // it is gone before the reloader turns to the same file. Just the first entry counts;
            // with no entry or an archive that does not open, the type stays empty.
            CGtrExtraktor reader;
            reader.Initialisieren(true);
            if (reader.ArchivOeffnen(CString(path), nullptr)) {
                reader.ArchivBesichtigen();
                POSITION pos = reader.StartEintraege();
                if (pos)
                    type = reader.NaechsterEintrag(pos)->m_typeName;
                reader.ArchivSchliessen();
            }
        }
        // A result other than 1 means that the reload did not start; the code then stays 1, but
        // the store is printed all the same.
        if (dispatcher.ProcessCommand(L"ReloadArchiveFile", 0, nullptr, CString(path)) == 1) {
            // One tick comes before the insert command, since the reloader has to ask for the
            // insert before it can be answered.
            reloader->Tick();
            dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, type);
            // The limit of 50 ticks lets a reloader that never becomes idle end in exit code 1
            // instead of an endless loop.
            for (int i = 0; i < 50 && reloader->Zustand() != CArchiveReloader::Idle; ++i)
                reloader->Tick();
            // Being idle is not enough: a reloader that is idle with no entry loaded also counts
            // as a failure.
            if (reloader->Zustand() == CArchiveReloader::Idle && reloader->GeladeneEintraege() > 0)
                code = 0;
        }
        std::printf("{\"loaded\": %u, \"values\": [", reloader->GeladeneEintraege());
        bool first = true;
        for (auto const& [key, value] : values.SingleValueMap()) {
            std::printf("%s{\"key\": [%d, %d, %d, %d, %d, %d], \"value\": %.7g, \"position\": %.7g}", first ? "" : ", ",
                        key.part[0], key.part[1], key.part[2], key.part[3], key.part[4], key.part[5],
                        static_cast<double>(value.Value), static_cast<double>(value.Position));
            first = false;
        }
        std::printf("], \"curves\": [");
        first = true;
        for (auto const& [key, curve] : values.SigCurveLimitMap()) {
            std::printf("%s{\"key\": [%d, %d, %d, %d, %d, %d], \"delta\": %.7g, \"values\": [", first ? "" : ", ",
                        key.part[0], key.part[1], key.part[2], key.part[3], key.part[4], key.part[5],
                        static_cast<double>(curve.delta(0)));
            for (unsigned i = 0; i < curve.size(); ++i)
                std::printf("%s%.7g", i ? ", " : "", static_cast<double>(curve.CurveData()[i]));
            std::printf("]}");
            first = false;
        }
        std::printf("]}\n");
        dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    }
    // Lets go of the stores registered above before the local objects behind them are destroyed.
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    CEvStoreServer<CResultShop>::Object().Release(-1);
    instance.PurgeTables();
    CParameterLake::Lake().clear();
    seas.Cleanup();
    return code;
}

}  // namespace

constexpr const char* kUsage =
    "Usage: TestRunArchiveReader FILE...\n"
    "       TestRunArchiveReader --reload FILE LAKE\n"
    "\n"
    "Reads the test run's archives FILE... with the archive library's reader and prints, per test,\n"
    "one JSON object: serial, type, verdict, the single values and the end spectra with their limit\n"
    "curves. With --reload the archive reloader reloads the file's test into an empty value store,\n"
    "with the parameters of the type's lake LAKE, and it prints what the store then holds.\n"
    "\n"
    "  -h, -help, --help  show this text and exit\n"
    "\n"
    "Exit code 0; 1 when a file cannot be opened or read, or the reload does not finish; 2 for\n"
    "wrong arguments.\n";

int main(int argc, char** argv) {
    // A result of 0 or more is the exit code to end with; a negative one means to carry on.
    // --reload is passed in so that it is not rejected as unknown.
    if (const int code = platform::HelpOrUnknownOption(argc, argv, "TestRunArchiveReader", kUsage, {"--reload"});
        code >= 0)
        return code;
    const bool reload = argc > 1 && std::string(argv[1]) == "--reload";
    // With --reload, argc must be exactly 4: the program, the option, FILE and LAKE.
    if (argc == 1 || (reload && argc != 4)) {
        std::fprintf(stderr, "TestRunArchiveReader: %s\n%s",
                     reload ? "--reload needs a file and a lake" : "no archive named", kUsage);
        return 2;
    }
    if (argc == 4 && std::string(argv[1]) == "--reload")
        return Reload(argv[2], argv[3]);
    int code = 0;
    // Each file is first listed in full and closed, then its tests are read one by one. A failure
    // sets the code to 1 but does not stop the remaining files or tests.
    for (int a = 1; a < argc; ++a) {
        CGtrExtraktor reader;
        reader.Initialisieren(true);
        if (!reader.ArchivOeffnen(CString(argv[a]), nullptr)) {
            std::fprintf(stderr, "%s: cannot open the archive\n", argv[a]);
            code = 1;
            continue;
        }
        reader.ArchivBesichtigen();
        // Holds copies of the entries, which stay usable after the reader that listed them is
        // closed.
        std::vector<CGtrChunkInfo> entries;
        for (POSITION pos = reader.StartEintraege(); pos;)
            entries.push_back(*reader.NaechsterEintrag(pos));
        reader.ArchivSchliessen();
        for (CGtrChunkInfo const& entry : entries)
            if (!PrintTest(argv[a], entry)) {
                std::fprintf(stderr, "%s: cannot read the test at %llu\n", argv[a],
                             static_cast<unsigned long long>(entry.m_startInFile));
                code = 1;
            }
    }
    return code;
}
