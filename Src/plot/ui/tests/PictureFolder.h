#pragma once
// Pictures written for a look (see platform/testing/PictureFolder.h).

#include "platform/testing/PictureFolder.h"

#include <filesystem>

inline std::filesystem::path PictureFolder() { return platform::testing::PictureFolder("traceon"); }
