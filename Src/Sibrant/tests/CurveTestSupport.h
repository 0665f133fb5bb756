#pragma once
// Shared helpers of the curve tests: file records through real files, numpy reference lines.

#include "Sibrant/SigCurve.h"
#include "Sibrant/SigPairs.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace curvetest {

using Pairs = std::vector<std::pair<float, float>>;

// A pair curve appended pair by pair, and its pairs.
CSigPairs MakePairs(Pairs const& pairs);
Pairs PairsOf(CSigPairs const& p);

// The values of a curve.
std::vector<float> Values(CSigCurve const& c);
// The bytes a signal writes for a file version.
std::vector<uint8_t> WriteBytes(CSignal const& s, unsigned version);
// Reads a signal from a file holding exactly these bytes.
bool ReadBytes(CSignal& s, std::vector<uint8_t> const& bytes, unsigned version);
// A file holding exactly these bytes, opened for reading.
std::string FileOf(std::vector<uint8_t> const& bytes);
// The lines of a reference text in the test data folder by their first word ('#' lines skipped).
std::multimap<std::string, std::string> Reference(char const* name);

}  // namespace curvetest
