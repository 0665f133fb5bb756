#pragma once
// Shared helpers of the calibration tests: the test-data folder and its Python references.

#include <string>
#include <vector>

namespace mensor_test {

// A file of the library's test data.
std::string TestData(std::string const& name);
// Runs a script of the test data with Debian's python3; its standard output. Fails the test when
// the script fails.
std::string RunReference(std::string const& script, std::vector<std::string> const& arguments);
// The float32 little-endian values of a file.
std::vector<float> ReadFloats(std::string const& path);

}  // namespace mensor_test
