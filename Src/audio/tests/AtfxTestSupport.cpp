#include "AtfxTestSupport.h"

#include "SondrelTestSupport.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace atfx_test {

AtfxFile::AtfxFile(CString const& path) {
    EXPECT_GT(m_document.ReadDocument(path), 0) << sondrel_test::Utf8(m_document.ErrorMessage());
}

std::vector<CXmlNode*> AtfxFile::Instances(wchar_t const* element) {
    std::vector<CXmlNode*> out;
    CXmlNode* data = Child(Root(), L"instance_data");
    if (data == nullptr)
        return out;
    for (POSITION position = data->SubNodes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* node = data->SubNodes().GetNextNode(position);
        if (node->Name() == element)
            out.push_back(node);
    }
    return out;
}

CXmlNode* AtfxFile::Find(wchar_t const* element, CString const& name) {
    for (CXmlNode* node : Instances(element))
        if (Value(node, L"iname") == name)
            return node;
    return nullptr;
}

std::vector<std::pair<CString, CString>> AtfxFile::Files() {
    std::vector<std::pair<CString, CString>> out;
    CXmlNode* files = Child(Root(), L"files");
    if (files == nullptr)
        return out;
    for (POSITION position = files->SubNodes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* component = files->SubNodes().GetNextNode(position);
        out.emplace_back(Value(component, L"identifier"), Value(component, L"filename"));
    }
    return out;
}

CXmlNode* Child(CXmlNode* node, wchar_t const* name) {
    if (node == nullptr)
        return nullptr;
    for (POSITION position = node->SubNodes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* child = node->SubNodes().GetNextNode(position);
        if (child->Name() == name)
            return child;
    }
    return nullptr;
}

CString Value(CXmlNode* node, wchar_t const* name) {
    CXmlNode* child = Child(node, name);
    return child != nullptr ? child->Value() : CString();
}

int Id(CXmlNode* node, wchar_t const* name) { return std::stoi(sondrel_test::Utf8(Value(node, name))); }

std::vector<int> Ids(CString const& list) {
    std::istringstream in(sondrel_test::Utf8(list));
    std::vector<int> out;
    for (int id = 0; in >> id;)
        out.push_back(id);
    return out;
}

std::string CheckFile(CString const& path) {
    std::string const file = sondrel_test::Utf8(path);
    std::string lint;
    EXPECT_EQ(platform::testing::RunCommand("xmllint --noout " + platform::testing::ShellQuoted(file) + " 2>&1", lint),
              0)
        << lint;
    EXPECT_EQ(lint, "");
    int code = 0;
    std::string const report = sondrel_test::RunScript("atfx_check.py", {file}, &code);
    EXPECT_EQ(code, 0) << report;
    return report;
}

}  // namespace atfx_test
