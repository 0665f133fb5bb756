#pragma once
// ATFX files in the audio library's tests: read back through the XML service, element by
// element, and checked by xmllint and the independent checker of testdata.

#include "file-services/XmlNode.h"

#include "platform/core/CString.h"

#include <string>
#include <utility>
#include <vector>

namespace atfx_test {

class AtfxFile {
public:
    explicit AtfxFile(CString const& path);
    CXmlNode* Root() { return m_document.RootNode(); }
    // The instances of one element, in file order.
    std::vector<CXmlNode*> Instances(wchar_t const* element);
    // The first instance of that element with that "iname", or null.
    CXmlNode* Find(wchar_t const* element, CString const& name);
    // (identifier, filename) of the "files" block.
    std::vector<std::pair<CString, CString>> Files();

private:
    CXmlDocument m_document;
};

// The first direct child of that name, or null.
CXmlNode* Child(CXmlNode* node, wchar_t const* name);
// Its text; empty when there is no such child.
CString Value(CXmlNode* node, wchar_t const* name);
int Id(CXmlNode* node, wchar_t const* name);
std::vector<int> Ids(CString const& list);

// xmllint's verdict (a test failure when it complains), then the checker's whole output.
std::string CheckFile(CString const& path);

}  // namespace atfx_test
