#pragma once
// The standard chunk tree of one archived test as the tests build it, and file helpers.

#include "archive/CurveStore.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"
#include "archive/ValMonStore.h"

#include "platform/core/File.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CMessungReferenzSammlung;
class CQEvLearnStore;
class CQEvValueStore;
class QClavis;

namespace cairnel_test {

// A main chunk "MainChunkStore" with the information chunk "InfoStore" and the end-spectra
// container "MesskurvenStore" below it.
struct ArchiveTree {
    std::unique_ptr<CGtrChunkStore> main = std::make_unique<CGtrChunkStore>();
    CGtrInfoStore* info = new CGtrInfoStore;
    CGtrCurveStore* spectra = new CGtrCurveStore;
    CGtrValMonStore* tracks = new CGtrValMonStore;

    ArchiveTree();
};

// Adds a plain chunk object of `type` named `name` below `parent`.
CStoreModule* AddPlainChunk(CStoreModule* parent, wchar_t const* name, char const* type);

std::filesystem::path TempPath(std::string const& name);
void WriteBytes(std::filesystem::path const& path, std::vector<uint8_t> const& bytes);
std::vector<uint8_t> ReadBytes(std::filesystem::path const& path);
// Writes the tree's main chunk with its nested chunks and completes it.
void WriteTree(ArchiveTree& tree, CFile& file);
// One measurement of a single value that the learn store learns in the mode.
void LearnSingleValue(CQEvValueStore& values, CQEvLearnStore& learn, QClavis const& key, float value, int mode);
// Runs the independent Python tool with the arguments; its standard output, empty on failure.
std::string RunTool(std::string const& arguments, int* exitCode = nullptr);
// The fields of every "entry@" line of the independent tool's catalogue of an archive.
std::vector<std::vector<std::string>> ToolCatalogue(std::string const& path);
// The measurement index as text, one line each: every measurement with its properties and origin,
// every box with its kinds, key, names and unit, and each box's references with their measurement,
// position and values; in the order they were made.
std::string IndexText(CMessungReferenzSammlung const& collection);

}  // namespace cairnel_test
