/*
 * Forwards each string lookup to the platform layer, caching nothing itself.
 */
#include "filters/QuillonStrings.h"

#include "platform/core/LibraryStrings.h"

namespace Filter {

CString LoadOwnString(unsigned id) { return platform::LoadLibraryOwnString(id); }

}  // namespace Filter
