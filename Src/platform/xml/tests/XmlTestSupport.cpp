/*
 * Wraps the byte-level file helpers and ParseText for tests, turning failures into test failures.
 */
#include "XmlTestSupport.h"

#include "platform/testing/FileBytes.h"
#include "platform/xml/XmlText.h"

#include <gtest/gtest.h>

void WriteFile(const std::string& path, const std::string& bytes) {
    // ASSERT_TRUE returns from this function only, so the calling test carries on after a failed
    // write.
    ASSERT_TRUE(platform::testing::WriteBytes(path, bytes)) << path;
}

std::string ReadFile(const std::string& path) { return platform::testing::ReadBytes(path); }

platform::xml::DocPtr Parse(const std::string& text) {
    platform::xml::ParseResult result = platform::xml::ParseText(text);
    EXPECT_NE(result.document, nullptr) << text;
    return std::move(result.document);
}
