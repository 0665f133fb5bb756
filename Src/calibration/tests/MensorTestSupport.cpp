/*
 * Builds paths to the test data, runs Python scripts from there through the shell and reads raw
 * float files, which gives tests reference values to compare with.
 */
#include "MensorTestSupport.h"

#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace mensor_test {

std::string TestData(std::string const& name) { return platform::testing::TreePath(MENSOR_TESTDATA) + "/" + name; }

std::string RunReference(std::string const& script, std::vector<std::string> const& arguments) {
    std::string command = "/usr/bin/python3 " + platform::testing::ShellQuoted(TestData(script));
    for (std::string const& argument : arguments)
        command += " " + platform::testing::ShellQuoted(argument);
    std::string output;
    // Standard error is merged in, so a script's traceback appears in the failure message below.
    int const rc = platform::testing::RunCommand(command + " 2>&1", output);
    EXPECT_EQ(rc, 0) << output;
    return output;
}

std::vector<float> ReadFloats(std::string const& path) {
    std::string const bytes = platform::testing::ReadBytes(path);
    // The division drops an incomplete last value: 10 bytes give 2 floats.
    std::vector<float> values(bytes.size() / sizeof(float));
    if (!values.empty())
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

}  // namespace mensor_test
