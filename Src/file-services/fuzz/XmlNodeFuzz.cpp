// The node-tree XML reader on any text (bytes taken as UTF-8): the tree is walked with its
// value conversions, written and read again, which must give the same tree, mixed content too.
#include "file-services/XmlNode.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <string_view>

namespace {

// Whether the tree below the node holds only what the writer writes as such: elements, text,
// comments and character data sections (processing instructions and entity references are not).
bool Writable(CXmlNode& node) {
    CXmlNodeList& children = node.SubNodes();
    bool afterSection = false;
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        CXmlNode* child = children.GetNextNode(pos);
        const bool section = child->Type() == CXmlNode::TypeOther && child->Name() == L"#cdata-section";
        if (child->Type() != CXmlNode::TypeElement && child->Type() != CXmlNode::TypeText &&
            child->Type() != CXmlNode::TypeComment && !section)
            return false;
        // Sections apart only by blanks (which are not kept) are written side by side, and the
        // engine reads sections side by side as one.
        if (section && afterSection)
            return false;
        afterSection = section;
        if (!Writable(*child))
            return false;
    }
    return true;
}

void Dump(CXmlNode& node, CString& out, int depth) {
    out.AppendFormat(L"%d<%s>%s", node.Type(), node.Name().GetString(), node.Value().GetString());
    if (depth > 64)
        return;
    static_cast<void>(node.GetAttributeValueInt(node.Name()));
    static_cast<void>(node.GetAttributeValueFloat(node.Name()));
    CXmlNodeList& attributes = node.Attributes();
    for (POSITION pos = attributes.GetHeadPosition(); pos != nullptr;) {
        CXmlNode* attribute = attributes.GetNextNode(pos);
        out.AppendFormat(L" @%s=%s", attribute->Name().GetString(), attribute->Value().GetString());
        static_cast<void>(node.GetAttributeValueInt(attribute->Name()));
        static_cast<void>(node.GetAttributeValueFloat(attribute->Name()));
    }
    CXmlNodeList& children = node.SubNodes();
    out += L"{";
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        CXmlNode* child = children.GetNextNode(pos);
        static_cast<void>(node.GetValueInt(child->Name()));
        static_cast<void>(node.GetValueFloat(child->Name()));
        Dump(*child, out, depth + 1);
    }
    out += L"}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString const text = platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    CXmlDocument document;
    if (document.ParseXMLFromString(text) == 0)
        return 0;
    CString shape;
    Dump(*document.RootNode(), shape, 0);
    // The writer refuses a tree of the root alone ("no nodes").
    if (!Writable(*document.RootNode()) || document.RootNode()->SubNodes().IsEmpty())
        return 0;

    CString const path((fuzz::ScratchFolder() / "nodes.xml").c_str());
    FUZZ_CHECK(document.WriteDocument(path, L"") == 1);
    CXmlDocument again;
    FUZZ_CHECK(again.ReadDocument(path) > 0);
    CString shapeAgain;
    Dump(*again.RootNode(), shapeAgain, 0);
    FUZZ_CHECK(shapeAgain == shape);
    return 0;
}
