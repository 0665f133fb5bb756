// The plug-in's load and unload lines, as a debugging build traces them.
#ifndef _DEBUG
#define _DEBUG
#endif

#include "can-modules/ui/KorvidStartup.h"

#include "platform/core/ExtensionLibrary.h"

#include <gtest/gtest.h>

namespace {

AFX_EXTENSION_MODULE g_startupRecord = {FALSE, nullptr, nullptr, nullptr, nullptr};

TEST(KorvidStartup, TracesTheLibraryNameWhenLoadedAndWhenUnloaded) {
    testing::internal::CaptureStderr();
    {
        const platform::ExtensionLibrary start(g_startupRecord, korvid::kLoadTrace, korvid::kUnloadTrace);
        EXPECT_TRUE(start.Linked());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Korvid.DLL Initializing!\nKorvid.DLL Terminating!\n");
}

}  // namespace
