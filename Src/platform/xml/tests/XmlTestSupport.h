#pragma once
// What the XML tests share: a fresh folder below the system's temporary folder for one test,
// removed with everything in it when the test ends; whole-file access; parsed text.

#include "platform/xml/XmlTree.h"

#include <string>

class XmlTestFolder {
public:
    XmlTestFolder();
    ~XmlTestFolder();
    XmlTestFolder(const XmlTestFolder&) = delete;
    XmlTestFolder& operator=(const XmlTestFolder&) = delete;

    // The folder joined with a relative name by '/'.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void WriteFile(const std::string& path, const std::string& bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// The document of the text, which must be well-formed.
platform::xml::DocPtr Parse(const std::string& text);
