#include "platform/xml/XmlPath.h"
#include "platform/xml/XmlText.h"
#include "platform/xml/XmlTree.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xml = platform::xml;

namespace {

std::string Written(const xml::DocPtr& doc) { return xml::Serialize(doc.get()).value_or("(nothing)"); }

}  // namespace

TEST(XmlTree, EveryKindOfNodeHasItsNamesAndText) {
    xml::DocPtr doc = Parse("<!DOCTYPE p:a [<!ENTITY e 'ent'>]><?top data?>"
                            "<p:a xmlns:p='urn:p' xmlns='urn:d' p:x='1' y='2'>"
                            "<!--note--><![CDATA[<raw>]]>text&e;<?pi more?><b>in</b></p:a>");
    struct Expected {
        xml::NodeKind kind;
        const char* domName;
        const char* qualifiedName;
        const char* text;
    };
    // The top level, then the root's attributes, then the root's children (an element's text
    // leaves out comments and instructions).
    const Expected expected[] = {
        {xml::NodeKind::DocumentType, "p:a", "p:a", ""},
        {xml::NodeKind::ProcessingInstruction, "top", "top", "data"},
        {xml::NodeKind::Element, "p:a", "p:a", "<raw>textentin"},
        {xml::NodeKind::Attribute, "p:x", "p:x", "1"},
        {xml::NodeKind::Attribute, "y", "y", "2"},
        {xml::NodeKind::Comment, "#comment", "comment", "note"},
        {xml::NodeKind::CData, "#cdata-section", "", "<raw>"},
        {xml::NodeKind::Text, "#text", "text", "text"},
        {xml::NodeKind::EntityReference, "e", "e", "ent"},
        {xml::NodeKind::ProcessingInstruction, "pi", "pi", "more"},
        {xml::NodeKind::Element, "b", "b", "in"},
    };
    std::vector<xml::Node*> nodes;
    for (xml::Node* n = xml::FirstChild(xml::DocumentNode(doc.get())); n; n = xml::NextSibling(n))
        nodes.push_back(n);
    xml::Node* root = xml::RootElement(doc.get());
    for (xml::Node* n = xml::FirstAttribute(root); n; n = xml::NextSibling(n))
        nodes.push_back(n);
    for (xml::Node* n = xml::FirstChild(root); n; n = xml::NextSibling(n))
        nodes.push_back(n);
    ASSERT_EQ(nodes.size(), std::size(expected));
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(expected[i].domName);
        EXPECT_EQ(xml::Kind(nodes[i]), expected[i].kind);
        EXPECT_EQ(xml::DomName(nodes[i]), expected[i].domName);
        EXPECT_EQ(xml::QualifiedName(nodes[i]), expected[i].qualifiedName);
        EXPECT_EQ(xml::TextContent(nodes[i]), expected[i].text);
        EXPECT_EQ(xml::Parent(nodes[i]), i < 3 ? xml::DocumentNode(doc.get()) : root);
    }
    EXPECT_EQ(xml::DomName(xml::DocumentNode(doc.get())), "#document");
    EXPECT_EQ(xml::OwnerDocument(root), doc.get());
}

TEST(XmlTree, NamespaceDeclarationsInDocumentOrder) {
    xml::DocPtr doc = Parse("<a xmlns:p='urn:p' xmlns='urn:d' p:x='1'/>");
    std::vector<xml::NamespaceDeclaration> declared = xml::NamespaceDeclarations(xml::RootElement(doc.get()));
    ASSERT_EQ(declared.size(), 2u);
    EXPECT_EQ(declared[0].prefix, "p");
    EXPECT_EQ(declared[0].uri, "urn:p");
    EXPECT_EQ(declared[1].prefix, "");
    EXPECT_EQ(declared[1].uri, "urn:d");
    // Declarations are no attributes.
    EXPECT_EQ(xml::NextSibling(xml::FirstAttribute(xml::RootElement(doc.get()))), nullptr);
}

TEST(XmlTree, AppendedTextStaysLiteralAndApartWhereAppendChildMerges) {
    xml::DocPtr doc = xml::NewDocument();
    ASSERT_NE(doc, nullptr);
    xml::Node* root = xml::NewElement(doc.get(), "r");
    xml::SetRootElement(doc.get(), root);

    xml::Node* first = xml::AppendText(root, "a&amp;");
    xml::Node* second = xml::AppendText(root, "<b>");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(xml::NextSibling(first), second);
    EXPECT_EQ(xml::TextContent(root), "a&amp;<b>");

    xml::Node* merged = xml::AppendChild(root, xml::NewText(doc.get(), "c"));
    EXPECT_EQ(merged, second);
    EXPECT_EQ(xml::TextContent(second), "<b>c");

    xml::Node* attribute = xml::NewAttribute(root, "at", "");
    ASSERT_NE(xml::AppendText(attribute, "v&"), nullptr);
    EXPECT_EQ(xml::TextContent(attribute), "v&");
    xml::Node* comment = xml::NewComment(doc.get(), "x");
    EXPECT_EQ(xml::AppendText(comment, "y"), nullptr);
    xml::FreeNode(comment);

    EXPECT_EQ(Written(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r at=\"v&amp;\">a&amp;amp;&lt;b&gt;c</r>\n");
}

TEST(XmlTree, BuiltDocumentsWriteTheirNamespaceSectionsAndInstructions) {
    xml::DocPtr doc = xml::NewDocument();
    xml::Node* root = xml::NewElement(doc.get(), "r");
    xml::Namespace* ns = xml::DeclareNamespace(root, "urn:n");
    xml::SetNamespace(root, ns);
    xml::SetRootElement(doc.get(), root);
    xml::Node* child = xml::AppendChild(root, xml::NewElement(doc.get(), "c", ns));
    xml::AddContent(child, "1 < 2");
    xml::AppendChild(root, xml::NewCData(doc.get(), "]]"));
    xml::AppendChild(root, xml::NewComment(doc.get(), "c"));
    xml::InsertBefore(root, xml::NewProcessingInstruction(doc.get(), "first", "1"));
    xml::InsertAfter(root, xml::NewProcessingInstruction(doc.get(), "last", "2"));
    EXPECT_EQ(Written(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?first 1?>\n"
                            "<r xmlns=\"urn:n\"><c>1 &lt; 2</c><![CDATA[]]]]><!--c--></r>\n<?last 2?>\n");

    xml::DeclareStandaloneUtf8(doc.get());
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    EXPECT_EQ(Written(doc).substr(0, declaration.size()), declaration);
}

TEST(XmlTree, UnlinkedNodesLeaveTheTreeAndCopiesAreDeep) {
    xml::DocPtr doc = Parse("<r><a>1</a><b>2</b></r>");
    xml::Node* a = xml::FirstChild(xml::RootElement(doc.get()));
    xml::DocPtr copy = xml::CopyDocument(doc.get());
    xml::Unlink(a);
    EXPECT_EQ(xml::Parent(a), nullptr);
    xml::FreeNode(a);
    EXPECT_EQ(xml::TextContent(xml::RootElement(doc.get())), "2");
    EXPECT_EQ(xml::TextContent(xml::RootElement(copy.get())), "12");
}

TEST(XmlTree, QualifiedNamesAreChecked) {
    for (const char* name : {"a", "p:a", "_x-1.2"})
        EXPECT_TRUE(xml::IsQualifiedName(name)) << name;
    for (const char* name : {"", "1a", "a b", "p:", ":a", "a:b:c", "a/b"})
        EXPECT_FALSE(xml::IsQualifiedName(name)) << name;
}

TEST(XmlPath, SelectionGivesNodesInDocumentOrderOrNothingForNoNodeSet) {
    xml::DocPtr doc = Parse("<r xmlns:p='urn:p'><a n='1'/><b/><a n='2'/></r>");
    xml::Node* root = xml::RootElement(doc.get());

    std::optional<std::vector<xml::Node*>> as = xml::Select(root, "a/@n");
    ASSERT_TRUE(as.has_value());
    ASSERT_EQ(as->size(), 2u);
    EXPECT_EQ(xml::TextContent((*as)[0]), "1");
    EXPECT_EQ(xml::TextContent((*as)[1]), "2");

    std::optional<std::vector<xml::Node*>> none = xml::Select(root, "c");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    // Namespace nodes are no nodes of the tree.
    std::optional<std::vector<xml::Node*>> namespaces = xml::Select(root, "namespace::*");
    ASSERT_TRUE(namespaces.has_value());
    EXPECT_TRUE(namespaces->empty());

    testing::internal::CaptureStderr();
    for (const char* expression : {"", "a[", "count(a)", "1 +"})
        EXPECT_FALSE(xml::Select(root, expression).has_value()) << expression;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    xml::Node* unlinked = xml::NewElement(nullptr, "free");
    EXPECT_FALSE(xml::Select(unlinked, ".").has_value());
    xml::FreeNode(unlinked);
}

// A variable's value is a string operand: quotes, brackets and operators in it select only an
// equal text.
TEST(XmlPath, VariablesEnterAsStringValues) {
    xml::DocPtr doc =
        Parse("<r><s><Name>a'b\"c]</Name></s><s id='7'><Name>x</Name></s><s><Name>' or '1'='1</Name></s></r>");
    xml::Node* root = xml::RootElement(doc.get());
    struct Case {
        const char* value;
        size_t matches;
    } const cases[] = {{"a'b\"c]", 1}, {"x", 1}, {"' or '1'='1", 1}, {"x' or 'a'='a", 0}, {"", 0}, {"]", 0}};
    for (const Case& c : cases) {
        std::optional<std::vector<xml::Node*>> found = xml::Select(root, "s[Name=$name]", {{"name", c.value}});
        ASSERT_TRUE(found.has_value()) << c.value;
        EXPECT_EQ(found->size(), c.matches) << c.value;
    }
    std::optional<std::vector<xml::Node*>> both =
        xml::Select(root, "s[@id=$id or Name=$name]", {{"id", "7"}, {"name", "a'b\"c]"}});
    ASSERT_TRUE(both.has_value());
    ASSERT_EQ(both->size(), 2u);
    EXPECT_EQ(xml::TextContent((*both)[1]), "x");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(xml::Select(root, "s[Name=$missing]", {{"name", "x"}}).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
