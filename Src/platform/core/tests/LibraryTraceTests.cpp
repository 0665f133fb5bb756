// The load and unload trace lines, as a library built for debugging writes them.
#ifndef _DEBUG
#define _DEBUG
#endif

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(LibraryTrace, NamesTheLibraryWhenLoadedAndWhenUnloaded) {
    testing::internal::CaptureStderr();
    {
        // The inner scope makes the trace object end before the captured text is read; otherwise
        // its closing line would be missing from the comparison.
        const platform::LibraryTrace trace(L"Sample.DLL");
        platform::TraceLibraryLoaded(L"Other.DLL");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Sample.DLL Initializing!\nOther.DLL Initializing!\nSample.DLL Terminating!\n");
}

// Starts unmarked and without a module handle; both are filled in while an ExtensionLibrary holds
// the record.
AFX_EXTENSION_MODULE g_sampleModule = {FALSE, nullptr, nullptr, nullptr, nullptr};

// Asks for the chain anew at each call, so the answer follows linking and unlinking.
bool LinkedIntoChain(HMODULE module) {
    const auto modules = platform::DynLinkLibraryModules();
    return std::find(modules.begin(), modules.end(), module) != modules.end();
}

TEST(ExtensionLibrary, TracesAndLinksTheLibraryHoldingTheRecordWhileItLives) {
    // The record is a variable of the test program, so its address leads to the program's own
    // module, the handle expected in the record and in the chain.
    const HMODULE program = platform::ModuleFromAddress(&g_sampleModule);
    ASSERT_NE(program, nullptr);
    testing::internal::CaptureStderr();
    {
        const platform::ExtensionLibrary start(g_sampleModule, L"Sample.DLL initialisieren ...\n",
                                               L"Sample.DLL beendet.\n");
        EXPECT_TRUE(start.Linked());
        EXPECT_TRUE(g_sampleModule.bInitialized);
        EXPECT_EQ(g_sampleModule.hModule, program);
        EXPECT_TRUE(LinkedIntoChain(program));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sample.DLL initialisieren ...\nSample.DLL beendet.\n");
    EXPECT_FALSE(g_sampleModule.bInitialized);
    EXPECT_FALSE(LinkedIntoChain(program));
}

}  // namespace
