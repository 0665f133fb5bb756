#pragma once
// What the statistics wizard's window tests share: the fields of a line and the lines a Python
// script of the tests prints.

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace statistiktest {

// The fields of a line; with `leerAmEnde` a separator at the end gives a last, empty field.
inline std::vector<std::string> Felder(const std::string& zeile, char trenner, bool leerAmEnde = false) {
    std::vector<std::string> felder;
    std::string feld;
    std::istringstream in(zeile);
    while (std::getline(in, feld, trenner))
        felder.push_back(feld);
    if (leerAmEnde && !zeile.empty() && zeile.back() == trenner)
        felder.emplace_back();
    return felder;
}

// The lines the script prints for the arguments, without empty lines at the end; a script that
// fails fails the test.
inline std::vector<std::string> SkriptZeilen(const std::string& skript, const std::string& argumente) {
    std::string ausgabe;
    EXPECT_EQ(platform::testing::RunCommand(
                  "/usr/bin/python3 " + platform::testing::ShellQuoted(skript) + " " + argumente, ausgabe),
              0)
        << ausgabe;
    std::vector<std::string> zeilen = Felder(ausgabe, '\n');
    while (!zeilen.empty() && zeilen.back().empty())
        zeilen.pop_back();
    return zeilen;
}

}  // namespace statistiktest
