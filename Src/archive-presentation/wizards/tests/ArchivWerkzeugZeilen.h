#pragma once
// The archive tool's view of a result archive for the evaluation wizard's tests: its "check"
// lines and their fields. Needs PELLION_ARCHIVE_TOOL.

#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace auswertungtest {

inline std::vector<std::string> Teile(std::string const& text, char trenner) {
    std::vector<std::string> teile;
    std::istringstream felder(text);
    for (std::string feld; std::getline(felder, feld, trenner);)
        teile.push_back(feld);
    return teile;
}

inline std::string Python(std::string const& skript) {
    return "/usr/bin/python3 " + platform::testing::ShellQuoted(skript);
}

// The archive tool's lines of a file.
inline std::vector<std::string> Pruefen(std::string const& datei) {
    std::string ausgabe;
    EXPECT_EQ(platform::testing::RunCommand(Python(platform::testing::TreePath(PELLION_ARCHIVE_TOOL)) + " check " +
                                                platform::testing::ShellQuoted(datei),
                                            ausgabe),
              0)
        << ausgabe;
    return Teile(ausgabe, '\n');
}

// The value of the first line "name=value"; "<none>" without one.
inline std::string Feld(std::vector<std::string> const& zeilen, std::string const& name) {
    for (std::string const& zeile : zeilen)
        if (zeile.rfind(name + "=", 0) == 0)
            return zeile.substr(name.size() + 1);
    return "<none>";
}

}  // namespace auswertungtest
