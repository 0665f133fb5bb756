// Linked into every test program: when the tests have run, and before main returns, the
// libraries' kept windows go while the window system still stands (see ApplicationEnd.h).

#include "platform/core/ApplicationEnd.h"

#include <gtest/gtest.h>

namespace {

class ApplicationEndEnvironment : public ::testing::Environment {
public:
    void TearDown() override { platform::RunApplicationEnd(); }
};

::testing::Environment* const g_applicationEnd = ::testing::AddGlobalTestEnvironment(new ApplicationEndEnvironment);

}  // namespace
