#pragma once
// Pictures a test writes for a look: below the folder SONVARA_PICTURES names, in `group`, and
// kept; without it in a fresh temporary folder of this process, removed when the process ends.
// The folder exists on return, whichever test asks first.

#include <filesystem>
#include <string>
#include "platform/testing/PlatformTestingExport.h"

namespace platform::testing {

PLATFORMTESTING_EXPORT std::filesystem::path PictureFolder(const std::string& group);

}  // namespace platform::testing
