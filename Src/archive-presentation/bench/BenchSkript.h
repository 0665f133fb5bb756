#pragma once
// The benchmarks' scripts, found as the tests find them: in SONVARA_TESTDATA when it is set, else
// in the library's testdata folder of the tree the program was built from.

#include "platform/testing/BuildPaths.h"

#include <cstdlib>
#include <string>

namespace pellionbench {

inline std::string TestDatenSkript(char const* name) {
    char const* daten = std::getenv("SONVARA_TESTDATA");
    std::string const ordner =
        daten != nullptr ? std::string(daten) : platform::testing::TreePath("Src/archive-presentation/testdata");
    return ordner + "/" + name;
}

}  // namespace pellionbench
