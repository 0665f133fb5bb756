#pragma once
// A main chunk with the single-value, report store, protocol and defect report chunks below it,
// and the lines the independent tool prints for those chunks, made from the C++ objects.

#include "archive/EzakeweStore.h"
#include "archive/GtrProtocolStore.h"
#include "archive/GtrReportStore.h"
#include "archive/MainChunkStore.h"
#include "archive/ReportStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cairnel_test {

struct ChunkTree {
    std::unique_ptr<CGtrChunkStore> main = std::make_unique<CGtrChunkStore>();
    CEzakeweStore* values = new CEzakeweStore;
    CReportStore* report = new CReportStore;
    CGtrProtocolStore* protocol = new CGtrProtocolStore;
    CGtrReportStore* defects = new CGtrReportStore;

    ChunkTree();
};

// Reads the tests of a file one after the other, each into a fresh tree, up to the first that
// fails.
std::vector<std::unique_ptr<ChunkTree>> ChunkReadAll(std::filesystem::path const& path, bool exceptions = false);
// The folder of the archives that the independent tool writes ("chunkfixtures").
std::filesystem::path ChunkFixtures();

// Lines of the tool's "check" that describe the four chunks ("ezkw.", "rpst.", "gtps.", "gtrs.").
std::vector<std::string> ChunkLines(ChunkTree const& tree);
// The tool's lines of those chunks, test by test.
std::vector<std::vector<std::string>> ToolChunkLines(std::string const& output);

}  // namespace cairnel_test
