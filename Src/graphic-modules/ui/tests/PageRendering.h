#pragma once
// Pages of the window tests drawn into a white bitmap and written as PNG files: into the test's
// folder and, for a look, into the picture folder of the build.

#include "graphic-modules/LayoutViewContainer.h"

#include <filesystem>
#include <string>

namespace orbelleuitest {

// The page drawn at that size; the path of the PNG written into `folder`.
std::string RenderPage(CLayoutViewContainer& page, int width, int height, std::filesystem::path const& folder,
                       char const* name);

// What the Python script in the test data prints for the arguments (quoted for the shell).
std::string RunCheck(char const* script, std::string const& first, std::string const& second = std::string());

}  // namespace orbelleuitest
