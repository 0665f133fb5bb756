// The windows of these tests live on Qt's offscreen platform unless the caller names another.

#include <cstdlib>

namespace {

const bool offscreen = (setenv("QT_QPA_PLATFORM", "offscreen", 0), true);

}  // namespace
