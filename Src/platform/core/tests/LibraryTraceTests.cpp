// The load and unload trace lines, as a library built for debugging writes them.
#ifndef _DEBUG
#define _DEBUG
#endif

#include "platform/core/LibraryTrace.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LibraryTrace, NamesTheLibraryWhenLoadedAndWhenUnloaded) {
    testing::internal::CaptureStderr();
    {
        const platform::LibraryTrace trace(L"Sample.DLL");
        platform::TraceLibraryLoaded(L"Other.DLL");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Sample.DLL Initializing!\nOther.DLL Initializing!\nSample.DLL Terminating!\n");
}

}  // namespace
