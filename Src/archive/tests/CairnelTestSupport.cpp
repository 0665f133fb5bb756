/*
 * Builds a small archive tree in memory, writes it to a file, and gives the tests two outside
 * views of the result: the Python tool's output and a text dump of the measurement index. A test
 * fills an ArchiveTree, passes it to WriteTree with an open file under TempPath, and then compares
 * what comes back. The tool runs as a separate process through the shell, so it sees just the
 * bytes on disk. The tests share one temporary folder per process, which lives until the program
 * ends.
 */
#include "CairnelTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"
#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvValueStore.h"

#include "platform/core/CodePage.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace cairnel_test {

// The child chunks get their top module and parent before Create and join main's module list last.
// The struct itself deletes just main; the children are plain pointers handed over through
// AddModule.
ArchiveTree::ArchiveTree() {
    main->Create(L"MainChunkStore", nullptr);
    info->SetTopModule(main.get());
    info->SetParent(main.get());
    info->Create(L"InfoStore", main.get());
    main->AddModule(info);
    spectra->SetTopModule(main.get());
    spectra->SetParent(main.get());
    spectra->Create(L"MesskurvenStore", main.get());
    main->AddModule(spectra);
    tracks->SetTopModule(main.get());
    tracks->SetParent(main.get());
    tracks->Create(L"ValMonStore", main.get());
    main->AddModule(tracks);
}

CStoreModule* AddPlainChunk(CStoreModule* parent, wchar_t const* name, char const* type) {
    auto* chunk = new CStoreModule(type);
    // A parent without a top module is itself the root of its tree, so it becomes the top module
    // of the new chunk.
    chunk->SetTopModule(parent->TopModule() ? parent->TopModule() : parent);
    chunk->SetParent(parent);
    chunk->Create(name, parent);
    parent->AddModule(chunk);
    return chunk;
}

std::filesystem::path TempPath(std::string const& name) {
    // One folder per test program run, removed when the program ends.
    struct Folder {
        // The process id in the name keeps test programs that run at the same time out of each
        // other's files.
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("cairnel-tests-" + std::to_string(getpid()));
        // The error_code overload reports failure without throwing, because an exception leaving a
        // destructor during program exit would end the process.
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    // Being static, the folder object is made on the first call and destroyed at normal program
    // exit, so earlier paths stay usable for the whole run.
    static const Folder folder;
    std::filesystem::create_directories(folder.path);
    return folder.path / name;
}

void WriteBytes(std::filesystem::path const& path, std::vector<uint8_t> const& bytes) {
    platform::testing::WriteBytes(path, bytes);
}

std::vector<uint8_t> ReadBytes(std::filesystem::path const& path) {
    return platform::testing::ReadBytesAs<std::vector<uint8_t>>(path);
}

void WriteTree(ArchiveTree& tree, CFile& file) {
    tree.main->WriteChunk(file, 1);
    // The qualified name calls the base class's EndChunk directly, even where the derived class
    // has one of its own.
    tree.main->CStoreModule::EndChunk(file);
}

std::string RunTool(std::string const& arguments, int* exitCode) {
    char const* data = std::getenv("SONVARA_TESTDATA");
    // Quoting covers just the script path. The arguments reach the shell as they stand, so a
    // caller quotes its own paths, as ToolCatalogue does.
    std::string const command =
        "python3 " + platform::testing::ShellQuoted(std::string(data ? data : "testdata") + "/archive_tool.py") + " " +
        arguments;
    std::string output;
    int const status = platform::testing::RunCommand(command, output);
    if (exitCode)
        *exitCode = status;
    return output;
}

std::vector<std::vector<std::string>> ToolCatalogue(std::string const& path) {
    std::vector<std::vector<std::string>> entries;
    std::istringstream in(RunTool("catalogue " + platform::testing::ShellQuoted(path)));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("entry@", 0) != 0)
            continue;
        std::vector<std::string>& fields = entries.emplace_back();
        std::istringstream parts(line);
        // Empty fields in the middle are kept, so "entry@8|a||b" gives four fields, but a bar at
        // the very end adds no empty last field.
        for (std::string field; std::getline(parts, field, '|');)
            fields.push_back(field);
    }
    return entries;
}

void LearnSingleValue(CQEvValueStore& values, CQEvLearnStore& learn, QClavis const& key, float value, int mode) {
    values.DismissValues();
    values.InsertSValue(key, QEvStoreSValue(value, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f),
                        CMeasuringUnit(CMeasuringUnit::muPascal), 1);
    values.validated();
    learn.Learn(mode, QEval::seMeasurementEnd);
}

std::string IndexText(CMessungReferenzSammlung const& collection) {
    auto text = [](CString const& wide) { return platform::WideToUtf8(wide.GetString()); };
    // Numbers use the stream's default format, so a floating value such as 0.1234567 appears with
    // six significant digits as 0.123457.
    std::ostringstream out;
    for (unsigned i = 0; i < collection.Anzahl(); ++i) {
        CMessungReferenz const* m = collection.Messung(i);
        out << "measurement " << m->MRefId() << '|' << m->Zeitpunkt() << '|' << text(m->Seriennummer()) << '|'
            << text(m->TypName()) << '|' << text(m->BasTypName()) << '|' << text(m->PrfstdName()) << '|'
            << text(m->LinienName()) << '|' << m->BewertungCode() << '|' << m->MessArtCode() << '|'
            << m->TestPropsFlags() << '|' << m->ArchivId() << '|' << m->StartImFile() << '\n';
    }
    CDatenReferenzBoxContainer const& boxes = collection.DRefBoxenContainer();
    for (unsigned i = 0; i < boxes.Anzahl(); ++i) {
        CDatenReferenzBox const* box = boxes.Box(i);
        out << "box " << box->BoxTyp() << '|' << box->DatenTyp() << '|' << text(box->IdentName());
        for (unsigned element = 0; element < 6; ++element)
            out << '|' << box->Clavis()[element] << ':' << text(box->ClavisText(Clavis::qOrder(element)));
        out << '|' << text(box->Einheit().prefixunit(false)) << '\n';
        for (unsigned r = 0; r < box->Anzahl(); ++r) {
            CDatenReferenz const* reference = box->DReferenz(r);
            out << "  reference " << (reference->Messung() ? reference->Messung()->MRefId() : -1) << '|'
                << reference->StartImFile() << '|' << text(reference->TextWert()) << '|' << reference->FWert() << '|'
                << reference->FGrenze() << '|' << reference->FPosition() << '|' << reference->FLernMW() << '\n';
        }
    }
    return out.str();
}

}  // namespace cairnel_test
