// Every presentation module makes its database page, whose first connection seals the default
// login: the programs keep the key file in a folder of their own, never in the user's home.
#include "platform/secrets/SealedSecret.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class SchluesselOrdner : public ::testing::Environment {
public:
    void SetUp() override {
        m_ordner = std::make_unique<platform::testing::TempFolder>("pellion-keys");
        m_vorher = platform::secrets::SetKeyFile((m_ordner->Path() / "secret.key").wstring());
    }
    void TearDown() override {
        platform::secrets::SetKeyFile(m_vorher);
        m_ordner.reset();
    }

private:
    std::unique_ptr<platform::testing::TempFolder> m_ordner;
    std::wstring m_vorher;
};

[[maybe_unused]] ::testing::Environment* const g_schluessel = ::testing::AddGlobalTestEnvironment(new SchluesselOrdner);

}  // namespace
