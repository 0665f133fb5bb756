#include "XmlTestSupport.h"

#include "platform/xml/XmlText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

platform::xml::DocPtr Parse(const std::string& text) {
    platform::xml::ParseResult result = platform::xml::ParseText(text);
    EXPECT_NE(result.document, nullptr) << text;
    return std::move(result.document);
}
