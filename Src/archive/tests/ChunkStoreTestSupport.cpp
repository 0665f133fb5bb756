/*
 * Turns the four nested chunks of a test into text lines that can be compared one to one with
 * those of the Python tool. ChunkReadAll loads an archive into fresh trees, ChunkLines prints one
 * tree, and ToolChunkLines cuts the tool's output into the same groups. Since the tests compare
 * the lists as strings, the order of lines, the order of columns and the number format are all
 * part of the contract with the tool. ChunkFixtures supplies archives which the tool wrote itself.
 */
#include "ChunkStoreTestSupport.h"

#include "CairnelTestSupport.h"

#include "platform/core/CodePage.h"

#include <sstream>

namespace cairnel_test {

namespace {

// Top module and parent are set before Create, and the chunk is added to main last, the same order
// as in ArchiveTree.
template <typename T>
T* ChunkTreeAdd(CGtrChunkStore* main, T* chunk, wchar_t const* name) {
    chunk->SetTopModule(main);
    chunk->SetParent(main);
    chunk->Create(name, main);
    main->AddModule(chunk);
    return chunk;
}

std::string Utf8(CString const& text) { return platform::WideToUtf8(text.GetString()); }

// Six significant digits without trailing zeros: 5.25f gives "5.25", 1200 gives "1200" and 1234567
// gives "1.23457e+06". The text must equal the tool's, so a change of format here breaks the
// comparisons.
std::string Number(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// Keeps a text with line breaks on one output line. Backslashes are doubled so that a real line
// feed, written as \n, differs from a backslash followed by the letter n, written as \\n.
std::string Escaped(std::string const& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Empty parts keep their place, so "a", "" and "b" become "a||b" and later columns do not shift.
std::string Join(std::vector<std::string> const& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "|" : "") + parts[i];
    return out;
}

}  // namespace

ChunkTree::ChunkTree() {
    main->Create(L"MainChunkStore", nullptr);
    ChunkTreeAdd(main.get(), values, L"EzakeweStore");
    ChunkTreeAdd(main.get(), report, L"ReportStore");
    ChunkTreeAdd(main.get(), protocol, L"ProtokollStore");
    ChunkTreeAdd(main.get(), defects, L"BerichtsStore");
}

// A failed test ends the loop and its tree is dropped, so a caller recognises failure by a result
// shorter than expected. With exceptions switched on, a CStorageException from ReadChunk can leave
// this function instead.
std::vector<std::unique_ptr<ChunkTree>> ChunkReadAll(std::filesystem::path const& path, bool exceptions) {
    std::vector<std::unique_ptr<ChunkTree>> trees;
    CFile file(CString(path.c_str()), CFile::modeRead);
    while (file.GetPosition() < file.GetLength()) {
        auto tree = std::make_unique<ChunkTree>();
        tree->main->ExceptionsWerfen(exceptions);
        const uint64_t start = file.GetPosition();
        if (tree->main->ReadChunk(file) != 1)
            break;
        // The read must stop exactly at the end of the main chunk: one that starts at 100 with
        // length 60 has to end at 160. Otherwise the next round would take bytes from the middle
        // of a chunk for a header.
        if (file.GetPosition() != start + tree->main->ChunkLength())
            break;
        trees.push_back(std::move(tree));
    }
    return trees;
}

std::filesystem::path ChunkFixtures() {
    // The lambda runs once per program, on the first call. Later calls return the same folder
    // without starting the tool again.
    static const std::filesystem::path folder = [] {
        const auto path = TempPath("chunk-fixtures");
        std::filesystem::create_directories(path);
        RunTool("chunkfixtures '" + path.string() + "'");
        return path;
    }();
    return folder;
}

std::vector<std::string> ChunkLines(ChunkTree const& tree) {
    std::vector<std::string> out;
    CEzakeweStore const& v = *tree.values;
    // Offset 0 belongs to the main chunk's header, so a zero start stands for a nested chunk that
    // was not read from a file, and its lines are left out. The three groups below follow the same
    // rule.
    if (v.StartImFile()) {
        out.push_back("ezkw.version=" + std::to_string(v.Version()));
        out.push_back("ezkw.count=" + std::to_string(v.Anzahl()));
        for (unsigned i = 0; i < v.Anzahl(); ++i) {
            CEzakeweStore::CEintrag const& e = v.Eintrag(i);
            out.push_back("ezkw." + std::to_string(i) + "=" +
                          Join({Utf8(v.EintragMode(i)), Utf8(v.EintragInstrument(i)), Utf8(v.EintragChannel(i)),
                                Utf8(v.EintragLocation(i)), Utf8(v.EintragParameter(i)), Utf8(v.EintragSensor(i)),
                                std::to_string(e.history), Number(e.value), Number(e.limit), Number(e.position),
                                Number(e.learnedMean), Utf8(v.EintragEinheit(i)), std::to_string(e.state)}));
            // The raw ids get a line of their own because names alone can hide a difference: an
            // entry without a sensor shows its -1 here.
            out.push_back("ezkw." + std::to_string(i) + ".ids=" + std::to_string(e.mode) + "," +
                          std::to_string(e.instrument) + "," + std::to_string(e.channel) + "," +
                          std::to_string(e.location) + "," + std::to_string(e.parameter) + "," +
                          std::to_string(e.sensor) + "," + std::to_string(e.unit));
        }
    }
    CReportStore const& r = *tree.report;
    if (r.StartImFile()) {
        out.push_back("rpst.version=" + std::to_string(r.Version()));
        out.push_back("rpst.count=" + std::to_string(r.Anzahl()));
        for (unsigned i = 0; i < r.Anzahl(); ++i) {
            CReportStore::CEintrag const& e = r.Eintrag(i);
            out.push_back("rpst." + std::to_string(i) + "=" +
                          Join({std::to_string(e.code), std::to_string(e.definition), Utf8(r.EintragMode(i)),
                                Utf8(r.EintragInstrument(i)), Utf8(r.EintragChannel(i)), Utf8(r.EintragLocation(i)),
                                Utf8(r.EintragParameter(i)), Utf8(r.EintragSensor(i)), Number(e.value), Number(e.limit),
                                Number(e.position), Number(e.learnedMean), Utf8(e.text), Utf8(r.EintragEinheit(i))}));
        }
    }
    CGtrProtocolStore const& p = *tree.protocol;
    if (p.StartImFile()) {
        out.push_back("gtps.version=" + std::to_string(p.Version()));
        out.push_back("gtps.count=" + std::to_string(p.Anzahl()));
        auto const& names = p.Namen();
        for (unsigned i = 0; i < p.Anzahl(); ++i) {
            auto const& e = p.Record(i);
            // The first argument of Name picks the name table, the second the id within it. Unlike
            // the two groups above, the columns here put channel and location before the
            // instrument.
            out.push_back(
                "gtps." + std::to_string(i) + "=" +
                Join({Utf8(names.Name(0, e.mode)), Utf8(names.Name(1, e.channel)), Utf8(names.Name(2, e.location)),
                      Utf8(names.Name(3, e.instrument)), Utf8(names.Name(4, e.parameter)), Number(e.value),
                      Number(e.limit), Number(e.position), Utf8(names.Name(5, e.unit)), Utf8(names.Name(6, e.label)),
                      Utf8(names.Name(7, e.specification))}));
        }
    }
    CGtrReportStore const& d = *tree.defects;
    if (d.StartImFile()) {
        out.push_back("gtrs.version=" + std::to_string(d.Version()));
        // The two sizes are printed from version 5 on, so for an older chunk the line is missing
        // rather than filled with zeros.
        if (d.Version() >= 5)
            out.push_back("gtrs.sizes=" + std::to_string(d.KurzBerichtGroesse()) + "," +
                          std::to_string(d.LangBerichtGroesse()));
        // The report texts are held as code page 1252 bytes. They go through wide characters to
        // UTF-8 and are then escaped, since they contain line breaks.
        out.push_back("gtrs.short=" + Escaped(platform::WideToUtf8(platform::Cp1252ToWide(d.KurzBericht()))));
        out.push_back("gtrs.long=" + Escaped(platform::WideToUtf8(platform::Cp1252ToWide(d.LangBericht()))));
        out.push_back("gtrs.count=" + std::to_string(d.FehlerAnzahl()));
        for (unsigned i = 0; i < d.FehlerAnzahl(); ++i) {
            std::vector<std::string> parts = {std::to_string(d.Fehlercode(i)),   std::to_string(d.FehlerExtern(i)),
                                              std::to_string(d.Fehlergruppe(i)), Number(d.FehlerWert(i)),
                                              Number(d.FehlerGrenze(i)),         Number(d.FehlerPosition(i))};
            // The accessors share one signature, so a loop over member pointers can call them in
            // turn. Their order in this list is the column order of the line.
            for (auto text : {&CGtrReportStore::FehlerGang, &CGtrReportStore::FehlerKanal, &CGtrReportStore::FehlerOrt,
                              &CGtrReportStore::FehlerText, &CGtrReportStore::FehlerInstrument,
                              &CGtrReportStore::FehlerParameter, &CGtrReportStore::FehlerEinheit})
                parts.push_back(platform::WideToUtf8((d.*text)(i)));
            out.push_back("gtrs." + std::to_string(i) + "=" + Join(parts));
        }
    }
    return out;
}

std::vector<std::vector<std::string>> ToolChunkLines(std::string const& output) {
    std::vector<std::vector<std::string>> tests;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // A new group starts even if no chunk line follows, so the index of a group stays equal to
        // the index of the test in the file. Lines before the first "test@" are dropped. The
        // length check below comes before the access to the fifth character, so short lines are
        // skipped without reading past their end.
        if (line.rfind("test@", 0) == 0)
            tests.emplace_back();
        else if (!tests.empty() && line.size() > 5 && line[4] == '.' &&
                 (line.rfind("ezkw", 0) == 0 || line.rfind("rpst", 0) == 0 || line.rfind("gtps", 0) == 0 ||
                  line.rfind("gtrs", 0) == 0))
            tests.back().push_back(line);
    }
    return tests;
}

}  // namespace cairnel_test
