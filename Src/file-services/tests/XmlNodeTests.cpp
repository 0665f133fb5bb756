/*
 * Checks an XML tree class by parsing strings and files, building trees by hand, writing them out
 * and reading them back. The tests assert node counts, names, types, values and the message the
 * document keeps after each call. Text is a node of its own in a parsed tree, while a tree built
 * by hand holds it as the element's value, so counts differ between writing and reading. Where the
 * file itself matters, its raw text is searched or a Python XML parser reads it as an independent
 * judge. The last tests compare node addresses to show that emptied nodes go to a pool and are
 * handed out again.
 */
#include "file-services/XmlNode.h"

#include "TestFolder.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<CString> Names(CXmlNodeList& list) {
    std::vector<CString> names;
    // GetNextNode moves position on by reference and sets it to null after the last node, so the
    // loop needs no step of its own. An empty list starts at null and gives an empty vector.
    for (POSITION position = list.GetHeadPosition(); position != nullptr;)
        names.push_back(list.GetNextNode(position)->Name());
    return names;
}

}  // namespace

TEST(XmlNode, MixedContentBecomesTextNodesAndJoinedValue) {
    // The messages compared below are the English ones, so the language has to be set before the
    // document builds them.
    ResourceLanguage english(LANG_ENGLISH);
    CXmlDocument document;
    // Counted are a, "hello", b, "2" and "world", which makes 5. The attribute x is not counted.
    EXPECT_EQ(document.ParseXMLFromString(L"<a x=\"1\">hello<b>2</b>world</a>"), 5);
    EXPECT_EQ(document.ErrorMessage(), CString(L"<string>: 5 nodes read in."));

    CXmlNode* root = document.RootNode();
    EXPECT_EQ(root->Name(), CString(L"a"));
    EXPECT_EQ(root->Type(), CXmlNode::TypeElement);
    // The value joins the direct text children in order. The "2" belongs to b and is left out.
    EXPECT_EQ(root->Value(), CString(L"helloworld"));
    ASSERT_EQ(root->Attributes().GetCount(), 1);
    EXPECT_EQ(root->Attributes().GetFirstNode()->Type(), CXmlNode::TypeAttribute);
    EXPECT_EQ(root->GetAttributeValue(L"x"), CString(L"1"));
    EXPECT_EQ(Names(root->SubNodes()), (std::vector<CString>{L"#text", L"b", L"#text"}));
    EXPECT_EQ(root->SubNodes().GetFirstNode()->Type(), CXmlNode::TypeText);
    EXPECT_EQ(root->GetValueInt(L"b"), 2);
    // A missing name gives an empty string or 0, the same as an empty value or a real zero would.
    // GetAttribute tells the cases apart, since it returns null.
    EXPECT_EQ(root->GetValue(L"missing"), CString());
    EXPECT_EQ(root->GetAttributeValueInt(L"missing"), 0);
    EXPECT_EQ(root->GetAttribute(L"missing"), nullptr);
}

TEST(XmlNode, KindsOfNodesAndTypedValues) {
    CXmlDocument document;
    // The five are r, the comment, the CDATA section, p:e and its text. The XML declaration, the
    // attributes and the blanks between elements add nothing.
    ASSERT_EQ(
        document.ParseXMLFromString(L"<?xml version=\"1.0\"?>\n<r xmlns:p=\"urn:p\" p:k=\"2.5e3 rest\" n=\"-12x\">\n"
                                    L"  <!-- note -->\n  <![CDATA[<raw>]]>\n  <p:e>\u00E4&amp;&lt;</p:e>\n</r>"),
        5);
    CXmlNode* root = document.RootNode();
    // A namespace declaration is kept as an ordinary attribute, names keep their prefix, and the
    // order is that of the source.
    EXPECT_EQ(Names(root->Attributes()), (std::vector<CString>{L"xmlns:p", L"p:k", L"n"}));
    // Conversion reads the leading number and ignores what follows: "2.5e3 rest" gives 2500 and
    // "-12x" gives -12.
    EXPECT_FLOAT_EQ(root->GetAttributeValueFloat(L"p:k"), 2500.0f);
    EXPECT_EQ(root->GetAttributeValueInt(L"n"), -12);
    EXPECT_EQ(Names(root->SubNodes()), (std::vector<CString>{L"#comment", L"#cdata-section", L"p:e"}));
    POSITION position = root->SubNodes().GetHeadPosition();
    CXmlNode* comment = root->SubNodes().GetNextNode(position);
    EXPECT_EQ(comment->Type(), CXmlNode::TypeComment);
    EXPECT_EQ(comment->Value(), CString(L" note "));
    CXmlNode* cdata = root->SubNodes().GetNextNode(position);
    // A CDATA section has no type of its own, so it must be told apart by its name,
    // "#cdata-section".
    EXPECT_EQ(cdata->Type(), CXmlNode::TypeOther);
    EXPECT_EQ(cdata->Value(), CString(L"<raw>"));
    EXPECT_EQ(root->GetValue(L"p:e"), CString(L"\u00E4&<"));
    // Only text children make an element's value; the blanks between elements are dropped.
    EXPECT_EQ(root->Value(), CString());
}

TEST(XmlNode, ChildrenByNameFindsNestedMatchesOuterFirst) {
    CXmlDocument document;
    ASSERT_GT(document.ParseXMLFromString(L"<r><b id=\"outer\"><b id=\"inner\"/></b><c><b id=\"third\"/></c></r>"), 0);
    CXmlNodeList found;
    // The search goes down through all levels in document order. It enters an element that already
    // matched, so "inner" follows "outer" and comes before "third", which sits under c.
    EXPECT_EQ(document.RootNode()->GetChildrenByName(L"b", found), 3);
    std::vector<CString> ids;
    for (POSITION position = found.GetHeadPosition(); position != nullptr;)
        ids.push_back(found.GetNextNode(position)->GetAttributeValue(L"id"));
    EXPECT_EQ(ids, (std::vector<CString>{L"outer", L"inner", L"third"}));
    // Names are compared with case. The list still held three matches from the search before, so
    // this also shows that a search empties it first.
    EXPECT_EQ(document.RootNode()->GetChildrenByName(L"B", found), 0);
    EXPECT_TRUE(found.IsEmpty());
    // Attributes are not searched.
    EXPECT_EQ(document.RootNode()->GetChildrenByName(L"id", found), 0);
}

TEST(XmlNode, ValuesAndDescriptions) {
    CXmlNode node;
    EXPECT_EQ(node.Type(), CXmlNode::TypeEmpty);
    // The type words are expected in German here, and this test sets no resource language.
    EXPECT_EQ(node.ToString(), CString(L"<> (Leer): "));
    node.SetName(L"n");
    node.SetValue(1234567.0f);
    // Floats are written with six significant digits, so 1234567 loses its last digit and turns to
    // exponent form.
    EXPECT_EQ(node.Value(), CString(L"1.23457e+06"));
    node.SetValue(-42);
    EXPECT_EQ(node.Value(), CString(L"-42"));
    node.SetAttribute();
    EXPECT_EQ(node.ToString(), CString(L"<n> (Atrribut): -42"));
    node.SetValueB(_bstr_t(L"b"));
    EXPECT_EQ(node.BstrValue(), _bstr_t(L"b"));
    node.Reset();
    // Reset clears name and value but leaves the type as element, unlike a newly constructed node,
    // which is of the empty type.
    EXPECT_EQ(node.ToString(), CString(L"<> (Element): "));
    EXPECT_TRUE(RUNTIME_CLASS(CXmlNode)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
}

TEST(XmlNode, ParseErrorsAndMissingFilesAreExplained) {
    ResourceLanguage english(LANG_ENGLISH);
    TestFolder folder;
    CXmlDocument document;
    // The wrong end tag stands after the line feed, hence row 2 in the message. A failed parse
    // returns 0 nodes.
    EXPECT_EQ(document.ParseXMLFromString(L"<a>\n<b></a>"), 0);
    const CString message = document.ErrorMessage();
    // Find returning 0 means the message starts with this text. A parsed string has no file name,
    // so nothing stands between "parsing " and the colon; for a file the path stands there, as
    // checked below.
    EXPECT_EQ(message.Find(L"Error in parsing :\n'"), 0) << platform::ToUtf8(message);
    EXPECT_NE(message.Find(L"' in row 2, position "), -1) << platform::ToUtf8(message);

    const CString missing = folder / L"missing.xml";
    EXPECT_EQ(document.ReadDocument(missing), 0);
    EXPECT_EQ(document.ErrorMessage(), missing + L": File not found");

    const CString broken = folder / L"broken.xml";
    WriteText(broken, "<a><b></a>");
    EXPECT_EQ(document.ReadDocument(broken), 0);
    EXPECT_EQ(document.ErrorMessage().Find(CString(L"Error in parsing ") + broken + L":\n"), 0);
}

TEST(XmlNode, WrittenTreeReadsBackTheSame) {
    ResourceLanguage english(LANG_ENGLISH);
    TestFolder folder;
    const CString path = folder / L"out.xml";
    CXmlDocument document;
    document.StartNewDocument();
    // A new document has a root, but until it is given a name and content the tree counts as
    // having no nodes, and no file is created.
    EXPECT_EQ(document.WriteDocument(path, L""), 0);
    EXPECT_EQ(document.ErrorMessage(), CString(L"XML tree has no nodes."));
    EXPECT_FALSE(Exists(path));

    CXmlNode* root = document.RootNode();
    root->SetName(L"list");
    root->NewAttribute(L"version")->SetValue(3);
    CXmlNode* item = root->NewSubNode(L"item");
    item->SetValue(L"a < b & \"c\" \u00FC");
    item->NewAttribute(L"key")->SetValue(L"x'y");
    item->NewSubNode(L"child")->SetValue(1.5f);
    // The return value is 1 for success, not a count. The message gives the count: list, item and
    // child make 3, because their texts are values here and not nodes.
    ASSERT_EQ(document.WriteDocument(path, L""), 1);
    EXPECT_EQ(document.ErrorMessage(), path + L": 3 nodes written to file.");
    EXPECT_EQ(ReadText(path).find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0u);

    CXmlDocument reread;
    EXPECT_EQ(reread.ReadDocument(path), 5);  // list, item, its text, child, its text
    CXmlNode* list = reread.RootNode();
    EXPECT_EQ(list->Name(), CString(L"list"));
    EXPECT_EQ(list->GetAttributeValueInt(L"version"), 3);
    EXPECT_EQ(list->GetValue(L"item"), CString(L"a < b & \"c\" \u00FC"));
    // child lies under item, not directly under list, so the lookup by name reaches below the
    // first level.
    EXPECT_FLOAT_EQ(list->GetValueFloat(L"child"), 1.5f);
    CXmlNodeList items;
    ASSERT_EQ(list->GetChildrenByName(L"item", items), 1);
    EXPECT_EQ(items.GetFirstNode()->GetAttributeValue(L"key"), CString(L"x'y"));
    // The element's text comes before its child elements.
    EXPECT_EQ(Names(items.GetFirstNode()->SubNodes()), (std::vector<CString>{L"#text", L"child"}));
}

// Text, comments and sections are written as what they are, not as elements named after them.
TEST(XmlNode, MixedContentWritesBackAsRead) {
    TestFolder folder;
    const CString path = folder / L"mixed.xml";
    const wchar_t source[] = L"<a k=\"v\">one<b>2</b>two<!-- note --><![CDATA[<raw> & ]]><c/>three &lt;4&gt;</a>";
    CXmlDocument document;
    // The nine are a, "one", b, "2", "two", the comment, the CDATA section, c and the last text.
    ASSERT_EQ(document.ParseXMLFromString(source), 9);
    ASSERT_EQ(document.WriteDocument(path, L""), 1);
    EXPECT_NE(ReadText(path).find("<a k=\"v\">one<b>2</b>two<!-- note --><![CDATA[<raw> & ]]><c/>three &lt;4&gt;</a>"),
              std::string::npos)
        << ReadText(path);

    CXmlDocument reread;
    ASSERT_EQ(reread.ReadDocument(path), 9);
    CXmlNode* root = reread.RootNode();
    // The comment, the CDATA section and the "2" inside b stay out of the value, and the entities
    // are decoded.
    EXPECT_EQ(root->Value(), CString(L"onetwothree <4>"));
    EXPECT_EQ(Names(root->SubNodes()),
              (std::vector<CString>{L"#text", L"b", L"#text", L"#comment", L"#cdata-section", L"c", L"#text"}));
    EXPECT_EQ(root->GetValue(L"b"), CString(L"2"));
    EXPECT_EQ(root->GetValue(L"#cdata-section"), CString(L"<raw> & "));
    EXPECT_EQ(root->GetValue(L"#comment"), CString(L" note "));
}

TEST(XmlNode, NamespaceGoesToEveryElement) {
    TestFolder folder;
    const CString path = folder / L"ns.xml";
    CXmlDocument document;
    document.StartNewDocument();
    document.RootNode()->SetName(L"root");
    document.RootNode()->NewSubNode(L"one")->NewSubNode(L"two");
    ASSERT_EQ(document.WriteDocument(path, L"urn:test"), 1);
    // The namespace is written once, as the default on the root, and the elements below inherit
    // it.
    EXPECT_NE(ReadText(path).find("<root xmlns=\"urn:test\"><one><two/></one></root>"), std::string::npos)
        << ReadText(path);

    std::string output;
    const char script[] = R"(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, [e.tag for e in root.iter()][1:])
)";
    // Python expands each tag to its namespace and name, which proves the inheritance that the raw
    // text can only suggest. The [1:] drops the root, since iter() yields it first.
    ASSERT_EQ(RunPython(script, {platform::ToUtf8(path)}, output), 0) << output;
    EXPECT_EQ(output, "{urn:test}root ['{urn:test}one', '{urn:test}two']\n");
}

TEST(XmlNode, WriteFailureKeepsTheTreeAndExplains) {
    ResourceLanguage english(LANG_ENGLISH);
    TestFolder folder;
    CXmlDocument document;
    document.StartNewDocument();
    document.RootNode()->SetName(L"r");
    document.RootNode()->NewSubNode(L"s");
    // The subfolder "missing" does not exist, so the file cannot be opened for writing.
    EXPECT_EQ(document.WriteDocument(folder / L"missing/out.xml", L""), 0);
    EXPECT_EQ(document.ErrorMessage().Find(L"Error when writing to file"), 0);
    EXPECT_EQ(document.RootNode()->SubNodes().GetCount(), 1);
}

// A name or text that holds a character XML cannot hold is not written: the file that was there
// stays, and the message names the file and the character.
TEST(XmlNode, ACharacterXmlCannotHoldIsNotWritten) {
    struct Case {
        const wchar_t* text;
        bool inAttribute;
        LANGID language;
        const wchar_t* message;  // after the file name
    } const cases[] = {
        {L"Mic\u00011", false, LANG_ENGLISH,
         L": not written: a name or text holds the character U+0001, which XML cannot hold."},
        {L"a\u001Fb", true, LANG_GERMAN,
         L": nicht geschrieben: ein Name oder Text enth\u00e4lt das Zeichen U+001F, das XML nicht aufnehmen kann."},
        {L"x\uFFFEy", false, LANG_ENGLISH,
         L": not written: a name or text holds the character U+FFFE, which XML cannot hold."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.message).GetString());
        // The language lasts for one pass of the loop, so each case must set it before
        // WriteDocument builds the message.
        ResourceLanguage language(c.language);
        TestFolder folder;
        const CString path = folder / L"out.xml";
        // The old file is there to show that a refused write neither empties nor replaces it.
        WriteText(path, "<kept/>");
        CXmlDocument document;
        document.StartNewDocument();
        document.RootNode()->SetName(L"r");
        CXmlNode* node = document.RootNode()->NewSubNode(L"channel");
        if (c.inAttribute)
            node->NewAttribute(L"name")->SetValue(c.text);
        else
            node->SetValue(c.text);
        EXPECT_EQ(document.WriteDocument(path, L""), 0);
        EXPECT_EQ(document.ErrorMessage(), path + c.message);
        EXPECT_EQ(ReadText(path), "<kept/>");
    }
    // Tab, line feed and carriage return are characters XML holds.
    ResourceLanguage english(LANG_ENGLISH);
    TestFolder folder;
    const CString path = folder / L"out.xml";
    CXmlDocument document;
    document.StartNewDocument();
    document.RootNode()->SetName(L"r");
    document.RootNode()->NewSubNode(L"s")->SetValue(L"a\tb\nc");
    EXPECT_EQ(document.WriteDocument(path, L""), 1);
    std::string output;
    ASSERT_EQ(RunPython("import sys, xml.etree.ElementTree as ET; print(repr(ET.parse(sys.argv[1]).getroot()[0].text))",
                        {platform::ToUtf8(path)}, output),
              0)
        << output;
    // repr prints the tab and line feed as escapes, so the output is one line and the backslashes
    // are doubled here.
    EXPECT_EQ(output, "'a\\tb\\nc'\n");
}

namespace {

// Every node below the given one, attributes included.
void CollectNodes(CXmlNode* node, std::vector<const CXmlNode*>& nodes) {
    // Attributes come before child nodes, and each node is stored before its own descendants. The
    // starting node is not stored.
    for (CXmlNodeList* list : {&node->Attributes(), &node->SubNodes()}) {
        for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
            CXmlNode* child = list->GetNextNode(position);
            nodes.push_back(child);
            CollectNodes(child, nodes);
        }
    }
}

}  // namespace

TEST(XmlNode, RereadingReusesPooledNodes) {
    TestFolder folder;
    const CString path = folder / L"pool.xml";
    WriteText(path, "<r><a>1</a><b>2</b><c x=\"3\"/></r>");
    CXmlDocument document;
    // This 6 and the 6 below count different nodes: reading counts r but not the attribute x,
    // while CollectNodes leaves out r and includes x.
    ASSERT_EQ(document.ReadDocument(path), 6);
    std::vector<const CXmlNode*> first;
    CollectNodes(document.RootNode(), first);
    ASSERT_EQ(first.size(), 6u);  // a, its text, b, its text, c, attribute x

    ASSERT_EQ(document.ReadDocument(path), 6);
    std::vector<const CXmlNode*> second;
    CollectNodes(document.RootNode(), second);
    ASSERT_EQ(second.size(), 6u);
    // Membership is tested, not position, because a pooled node may come back in another role. The
    // addresses from the first read are compared but not dereferenced.
    for (const CXmlNode* node : second)
        EXPECT_NE(std::find(first.begin(), first.end(), node), first.end());
    EXPECT_EQ(document.RootNode()->GetValueInt(L"b"), 2);
    CXmlNodeList all;
    EXPECT_EQ(document.RootNode()->GetChildrenByName(L"c", all), 1);
    EXPECT_EQ(all.GetFirstNode()->GetAttributeValueInt(L"x"), 3);
}

TEST(XmlNode, ListWithoutPoolDeletesAndWithPoolKeeps) {
    // The pool is declared before the list that points to it, so it is destroyed after it.
    CXmlNodeList pool;
    CXmlNodeList list;
    list.SetPool(&pool);
    CXmlNode* node = list.NewNode();
    node->SetName(L"n");
    // With a pool set, emptying moves the nodes there instead of deleting them, so the pointer in
    // node stays valid for the checks below.
    list.EmptyList();
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_EQ(pool.GetCount(), 1);
    EXPECT_EQ(list.NewNode(), node);
    // The name "n" is gone, so a node taken from the pool comes back cleared.
    EXPECT_EQ(node->Name(), CString());
    EXPECT_TRUE(pool.IsEmpty());
    list.DeleteAll();

    CXmlException error(L"broken");
    // The constructor puts "XML " in front of the given text.
    EXPECT_EQ(error.m_message, CString(L"XML broken"));
}
