// The component runtime link: the context set up in a data folder and its settings stored and
// read back; a data folder that cannot be written fails with the earlier steps kept; a failed
// store and every user-interface message reach the host's callback once; every registration
// attaches the monitor again.

#include "CormantTestSupport.h"

#include "can-libraries/Cormant/ComponentRuntime.h"

#include "platform/testing/TempFolder.h"

#include <fstream>

using namespace cormanttest;
using namespace Brenlo::Project;

namespace {

// The settings dictionary and the connection type are static, so a value left there by one test
// would be seen by the next. TearDown therefore clears both before the base fixture takes down its
// own part.
class Runtime : public Context {
protected:
    void TearDown() override {
        ApplicationFile::SeaDict().Replace({});
        ApplicationFile::PersistanceConnectionType(L"");
        Context::TearDown();
    }
};

TEST_F(Runtime, ContextSetUpStoredAndReadBack) {
    platform::testing::TempFolder folder;
    ApplicationFile::PersistanceConnectionType(L"");
    ASSERT_TRUE(ZorComponentRuntime::InitApplication(folder.WidePath(), L"JZ_CAN", L"Tester"));
    EXPECT_EQ(ProjectDataPath::ApplicationDataDir(), std::wstring(folder.WidePath().GetString()));
    EXPECT_EQ(ApplicationSeaBase::TheBaseApplicationSea().User(), L"Tester");
    EXPECT_EQ(ApplicationSeaBase::TheBaseApplicationSea().Project(), L"JZ_CAN");
    ApplicationFile::SeaDict().Set(L"DBC Decoder.FileName", L"/data/engine.dbc");
    ZorComponentRuntime::StoreSettingsToMedium();
    EXPECT_TRUE(std::filesystem::exists(folder / "Generic.xml"));
    // Emptying the dictionary leaves the stored file as the one source of the value. Without this
    // step the lookup below would pass on the entry still in memory.
    ApplicationFile::SeaDict().Replace({});
    ASSERT_TRUE(ZorComponentRuntime::InitApplication(folder.WidePath(), L"JZ_CAN", L"Tester"));
    std::wstring value;
    ASSERT_TRUE(ApplicationFile::SeaDict().Lookup(L"DBC Decoder.FileName", value));
    EXPECT_EQ(value, L"/data/engine.dbc");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Runtime, AFolderThatCannotBeWrittenFailsWithTheEarlierStepsKept) {
    platform::testing::TempFolder folder;
    ApplicationSeaBase::TheBaseApplicationSea().User(L"Before");
    // The temporary stream is closed at the end of this statement, so the plain file exists before
    // a path below it is used.
    std::ofstream(folder / "plain") << "a file, no folder";
    // No directory can be created under a regular file, whatever rights the test runs with, so the
    // failure does not depend on permissions.
    CString const below = folder.File("plain") + L"/data";
    EXPECT_FALSE(ZorComponentRuntime::InitApplication(below, L"JZ_CAN", L"Tester"));
    EXPECT_EQ(ProjectDataPath::ApplicationDataDir(), std::wstring(below.GetString())) << "step 1 stays done";
    EXPECT_EQ(ApplicationSeaBase::TheBaseApplicationSea().User(), L"Before") << "later steps are not done";
    EXPECT_FALSE(std::filesystem::exists(folder / "plain" / "data"));
}

TEST_F(Runtime, MessagesAndAFailedStoreReachTheCallbackOnce) {
    // Both callbacks hold a reference to this vector, so the registration has to be emptied again
    // before the test returns.
    std::vector<std::pair<std::wstring, int>> got;
    ZorComponentRuntime::RegisterOnUiMessageCb(
        [&](CString text, int style) { got.emplace_back(text.GetString(), style); });
    // A second registration replaces the callback; each message still arrives once.
    ZorComponentRuntime::RegisterOnUiMessageCb(
        [&](CString text, int style) { got.emplace_back(text.GetString(), style); });
    UiMessage::Raise(L"hello", 2);
    platform::testing::TempFolder folder;
    ApplicationFile::PersistanceConnectionType(L"");
    ASSERT_TRUE(ZorComponentRuntime::InitApplication(folder.WidePath(), L"JZ_CAN", L"Tester"));
    // The set-up has succeeded by now; removing its folder makes just the following store fail.
    std::filesystem::remove_all(folder.Path());
    ZorComponentRuntime::StoreSettingsToMedium();
    // One entry comes from the raised message and one from the failed store. Had the second
    // registration added a monitor next to the first, there would be four.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<std::wstring, int>{L"hello", 2}));
    EXPECT_EQ(got[1].second, 3);
    EXPECT_EQ(Messages().size(), 2u) << "the test's own monitor saw each once too";
    ZorComponentRuntime::RegisterOnUiMessageCb({});
}

TEST_F(Runtime, ASecondRegistrationAttachesTheMonitorAgain) {
    std::vector<std::wstring> first;
    std::vector<std::pair<std::wstring, int>> second;
    ZorComponentRuntime::RegisterOnUiMessageCb([&](CString text, int) { first.emplace_back(text.GetString()); });
    UiMessage::DetachAll();  // the service has dropped every handler, the first monitor too
    ZorComponentRuntime::RegisterOnUiMessageCb(
        [&](CString text, int style) { second.emplace_back(text.GetString(), style); });
    UiMessage::Raise(L"after", 1);
    // The replaced callback stays silent, and the single entry in the second list shows that
    // registering attached a monitor again after the handlers were dropped.
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], (std::pair<std::wstring, int>{L"after", 1}));
    // Unregisters the lambda before the local vector it refers to goes out of scope.
    ZorComponentRuntime::RegisterOnUiMessageCb({});
}

}  // namespace
