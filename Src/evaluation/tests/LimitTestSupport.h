#pragma once
// Runs of the limit references of testdata/: the input written to a file, the output lines
// "<kind> <name> rest" keyed by "<kind> <name>".

#include "LearnTestSupport.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace limittest {

inline std::map<std::string, std::string> RunLimitReference(learntest::TempFolder const& folder,
                                                            std::string const& script, std::string const& input) {
    const std::string path = (folder / (script + ".input")).string();
    std::ofstream(path) << input;
    const auto [status, out] = learntest::RunPython(script, {path});
    EXPECT_EQ(status, 0) << out;
    std::map<std::string, std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const size_t second = line.find(' ', line.find(' ') + 1);
        if (second == std::string::npos)
            lines[line] = "";
        else
            lines[line.substr(0, second)] = line.substr(second + 1);
    }
    return lines;
}

}  // namespace limittest
