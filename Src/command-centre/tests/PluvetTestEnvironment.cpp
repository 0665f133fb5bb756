// The test program's environment: memory-only seas and English texts.

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

namespace {

// Registered during static initialisation, so googletest runs SetUp once before the first test and
// TearDown after the last; settings that a test leaves in the seas are visible to later ones.
class PluvetEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        ASSERT_TRUE(m_seas.InitMemoryOnly());
    }
    void TearDown() override { m_seas.Cleanup(); }

private:
    CSeaBase m_seas;
};

::testing::Environment* const g_pluvetEnvironment = ::testing::AddGlobalTestEnvironment(new PluvetEnvironment);

}  // namespace
