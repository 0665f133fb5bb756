#pragma once
// What the XML tests share: the temporary folder of a test (PlatformTesting), whole-file access and
// parsed text.

#include "platform/testing/TempFolder.h"
#include "platform/xml/XmlTree.h"

#include <string>

void WriteFile(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// The document of the text, which must be well-formed.
platform::xml::DocPtr Parse(const std::string& text);
