#pragma once
// Helpers of the library's tests: the test-data folder and a sea file as a separate reader
// (testdata/read_sea.py) sees it.

#include "platform/core/CString.h"

#include <map>
#include <string>
#include <vector>

namespace pelliontest {

// Entry name (a list's lines as "name[i]") to its values.
using Eintraege = std::map<std::string, std::vector<std::string>>;

std::string TestDaten(char const* datei);
Eintraege SeeLesen(CString const& pfad);
// The entries whose names start with the prefix.
Eintraege MitPraefix(Eintraege const& alle, std::string const& praefix);

}  // namespace pelliontest
