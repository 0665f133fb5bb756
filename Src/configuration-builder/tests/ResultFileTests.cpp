// The preprocessor's result file is written safely: beside its path, in its place only when the
// run is closed.

#include "SetwrightTestSupport.h"

#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

using namespace setwrighttest;

namespace {

// Version 2 is a base file of 3000 lines, over 64 KB of result.
TEST(ResultFile, ResultsAreWrittenSafely) {
    TempFolder sources;
    for (int version = 0; version < 3; ++version) {
        std::vector<std::string> lines;
        for (int i = 0; i < (version == 2 ? 3000 : 2); ++i)
            lines.push_back("Line" + std::to_string(i) + ": " + std::string(20, static_cast<char>('a' + version)));
        WriteBytes(sources / ("base" + std::to_string(version) + ".sea"), ResultBytes(lines));
    }
    const auto write = [&](const std::string& path, int version) {
        const RunOutcome outcome = RunPreprocessor(path, sources / ("base" + std::to_string(version) + ".sea"),
                                                   sources / "", sources / "", "");
        return outcome.produced && !outcome.failed;
    };
    EXPECT_EQ(platform::testing::CheckStoredFileWriter(write, "result.sea"), "");
}

}  // namespace
