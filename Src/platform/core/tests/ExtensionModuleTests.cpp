// Extension-module records and the chain of extension libraries.

#include "platform/core/ExtensionModule.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The handle is only a distinct number with no library behind it: FakeModule(3) is 0x1003. Each
// test uses its own numbers, so a link from one cannot pass for a link from another.
HMODULE FakeModule(int n) { return reinterpret_cast<HMODULE>(static_cast<intptr_t>(0x1000 + n)); }

bool InChain(HMODULE module) {
    const auto modules = platform::DynLinkLibraryModules();
    return std::find(modules.begin(), modules.end(), module) != modules.end();
}

TEST(ExtensionModule, InitFillsHandlesOnceAndRefusesNoModule) {
    AFX_EXTENSION_MODULE none{};
    EXPECT_FALSE(AfxInitExtensionModule(none, nullptr));
    EXPECT_FALSE(none.bInitialized);

    AFX_EXTENSION_MODULE state{};
    ASSERT_TRUE(AfxInitExtensionModule(state, FakeModule(1)));
    EXPECT_TRUE(state.bInitialized);
    EXPECT_EQ(state.hModule, FakeModule(1));
    EXPECT_EQ(state.hResource, FakeModule(1));
    // A second call on a filled record still reports success, but it keeps the first handle.
    EXPECT_TRUE(AfxInitExtensionModule(state, FakeModule(2)));
    EXPECT_EQ(state.hModule, FakeModule(1));
}

TEST(ExtensionModule, LinksJoinTheChainNewestFirstAndLeaveIt) {
    AFX_EXTENSION_MODULE first{};
    AFX_EXTENSION_MODULE second{};
    AfxInitExtensionModule(first, FakeModule(3));
    AfxInitExtensionModule(second, FakeModule(4));
    {
        CDynLinkLibrary a(first);
        CDynLinkLibrary b(second);
        const auto modules = platform::DynLinkLibraryModules();
        // The chain belongs to the whole process, so it may hold further links. The check must
        // stop the test here, because the next lines index the first two entries.
        ASSERT_GE(modules.size(), 2u);
        EXPECT_EQ(modules[0], FakeModule(4));
        EXPECT_EQ(modules[1], FakeModule(3));
        // The record is ended while its link object b is still alive, so b is destroyed after its
        // module has left the chain.
        AfxTermExtensionModule(second);
        EXPECT_FALSE(second.bInitialized);
        EXPECT_FALSE(InChain(FakeModule(4)));
        EXPECT_TRUE(InChain(FakeModule(3)));
    }
    EXPECT_FALSE(InChain(FakeModule(3)));
}

}  // namespace
