/*
 * Checks the XML document wrapper xmldoc and its node handle xmlnode: lookup by XPath, creation on
 * write, text and number conversions, files and XSLT. A lookup gives a handle that may stand for a
 * node that is not there yet; writing a value through it creates the node, unless the handle came
 * from a const lookup or its path is no element name. Documents are shared between copies until
 * one of them is changed. SettingsDoc supplies a root name, so its documents come into being on
 * first use, while a plain xmldoc stays without a root until something is read. Handles are also
 * the iterators: List or Find fills a list in the handle, and the postfix ++ hands out its nodes
 * until a missing one ends the loop.
 */
#include "Fundrel/DescriptionTree.h"

#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A settings store: documents it makes have the root element "Settings".
class SettingsDoc : public xmldoc {
public:
    using xmldoc::root;

protected:
    // Returned by reference, so the name is static and outlives the call.
    const _bstr_t& rootname() const override {
        static const _bstr_t name(L"Settings");
        return name;
    }
};

using platform::testing::TempFolder;

// An environment variable can name the folder; without it the testdata folder one level above this
// source file is used, which needs the source tree to be present at run time.
fs::path TestData(const char* name) {
    const char* folder = std::getenv("SONVARA_TESTDATA");
    fs::path base = folder ? fs::path(folder) : fs::path(__FILE__).parent_path().parent_path() / "testdata";
    return base / name;
}

using platform::testing::ReadBytes;

// The explicit length keeps the whole string, and a null string becomes an empty one.
std::wstring Text(const xmlnode& node) {
    _bstr_t text(static_cast<_variant_t>(node));
    return text.GetBSTR() ? std::wstring(text.GetBSTR(), text.length()) : std::wstring();
}

// The whole document as written to a file.
std::string Written(const xmldoc& doc, const TempFolder& folder, const char* name = "out.xml") {
    // Writing indents the document in memory although it is const here, so child counts taken
    // afterwards can differ.
    fs::path path = folder / name;
    EXPECT_TRUE(doc.write(path.wstring().c_str()));
    return ReadBytes(path);
}

// Expected at the start of a written file, also when the text that was read had no declaration.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The declaration followed by `rest` (appended, not added with +: GCC 12 warns wrongly there).
std::string Declared(const char* rest) {
    std::string text = kDeclaration;
    text += rest;
    return text;
}

// ---- Document and node model ---------------------------------------------------------------

TEST(XmlDocument, WritingThroughAnAbsentChildCreatesItLastUnderTheRoot) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><first>1</first></Settings>"));
    // The lookup finds nothing and the assignment creates the element. In the next line one
    // assignment creates both levels.
    doc[L"second"] = L"2";
    doc[L"outer"][L"inner"] = 7;

    xmlnode root = doc.root();
    root.List();
    std::vector<std::wstring> names;
    for (xmlnode child = root++; !!child; child = root++)
        names.push_back(static_cast<const wchar_t*>(child.Name()));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"first", L"second", L"outer"}));
    EXPECT_EQ(static_cast<int>(doc[L"outer/inner"]), 7);
}

TEST(XmlDocument, ATwoStepPathIsNoElementNameAndCreatesNothing) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><a><b>old</b></a></Settings>"));
    // The missing handle would have to use its path as the element name, and a name cannot hold a
    // slash. For an existing node, as with a/b below, the same kind of path can be written.
    doc[L"a/c"] = L"new";
    EXPECT_TRUE(!doc[L"a/c"]);
    EXPECT_TRUE(!doc[L"a"][L"c"]);
    doc[L"a/b"] = L"changed";
    EXPECT_EQ(Text(doc[L"a/b"]), L"changed");
}

TEST(XmlDocument, APlainDocumentHasNoRootAndIgnoresWrites) {
    xmldoc doc;
    xmlnode node = doc[L"anything"];
    EXPECT_TRUE(!node);
    node = 5;
    EXPECT_TRUE(!doc[L"anything"]);
    // The lookup has given the object a document, though one without a root.
    EXPECT_EQ(doc.RefCount(), 1);
}

TEST(XmlDocument, ConstLookupsNeverCreateNodes) {
    SettingsDoc doc;
    // The const view selects the const lookup, whose handles ignore writes when the node is
    // missing.
    const SettingsDoc& view = doc;
    xmlnode missing = view[L"absent"];
    missing = L"x";
    EXPECT_TRUE(!doc[L"absent"]);

    doc[L"present"] = L"1";
    // Constness of the handle counts as well: a child looked up through a const handle cannot be
    // created, even if the child handle itself is not const.
    const xmlnode present = view[L"present"];
    xmlnode child = present[L"child"];
    child = L"y";
    EXPECT_TRUE(!doc[L"present/child"]);
}

TEST(XmlDocument, NonConstAttributeLookupAddsTheAttributeTheConstOneDoesNot) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><a x=\"1\"/></Settings>"));
    // The const reference selects the const Attribute(), which leaves the element as it is.
    const xmlnode& constA = doc[L"a"];
    EXPECT_TRUE(!constA.Attribute(L"y"));
    EXPECT_TRUE(!doc[L"a/@y"]);

    xmlnode a = doc[L"a"];
    // Merely asking through a non-const handle adds an empty y, so use a const handle to test
    // whether an attribute exists.
    EXPECT_EQ(Text(a.Attribute(L"y")), L"");
    EXPECT_FALSE(!doc[L"a/@y"]);
    EXPECT_EQ(Text(constA.Attribute(L"x")), L"1");

    a.Attribute(L"z") = 3;
    EXPECT_EQ(static_cast<int>(doc[L"a/@z"]), 3);
    a.DeleteAttribute(L"x");
    // Deleting an attribute that is not there is allowed.
    a.DeleteAttribute(L"never");
    EXPECT_TRUE(!doc[L"a/@x"]);
}

TEST(XmlDocument, AttributeOfAMissingElementCreatesTheElementFirst) {
    SettingsDoc doc;
    doc[L"channel"].Attribute(L"id") = 4;
    EXPECT_EQ(static_cast<int>(doc[L"channel/@id"]), 4);
}

TEST(XmlDocument, DeleteByNameRemovesAllDirectChildrenOfThatName) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><a/><b/><a><a/></a><!--c--></Settings>"));
    xmlnode root = doc.root();
    // Both a elements go, the nested one along with its parent. The result tells whether anything
    // was removed, so the second call gives false.
    EXPECT_TRUE(root.Delete(L"a"));
    EXPECT_TRUE(!doc[L"a"]);
    EXPECT_FALSE(!doc[L"b"]);
    EXPECT_FALSE(root.Delete(L"a"));
    EXPECT_TRUE(root.Delete(L"#comment"));
    root.List();
    EXPECT_EQ(root.ListLength(), 1);
    // An attribute's value is its text child.
    doc[L"b"].Attribute(L"id") = 4;
    xmlnode id = doc[L"b"].Attribute(L"id");
    // Removing the text child empties the attribute but leaves it on the element.
    EXPECT_TRUE(id.Delete(L"#text"));
    EXPECT_EQ(Text(id), L"");
    EXPECT_FALSE(id.Delete(L"#text"));
    EXPECT_FALSE(!doc[L"b"].Attribute(L"id"));
}

TEST(XmlDocument, DeleteByNameOnAMissingNodeCreatesItEmpty) {
    SettingsDoc doc;
    // False because there was no item, yet the call has changed the document by creating the
    // group.
    EXPECT_FALSE(doc[L"group"].Delete(L"item"));
    EXPECT_FALSE(!doc[L"group"]);
}

TEST(XmlDocument, DeletedHandleIsMissingAndAWriteAppendsItAgain) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><a>1</a><b/></Settings>"));
    xmlnode a = doc[L"a"];
    EXPECT_TRUE(a.Delete());
    EXPECT_TRUE(!a);
    EXPECT_TRUE(!doc[L"a"]);
    // The handle still knows its parent and name, so the write makes a new element. It goes to the
    // end, after b, and not back to its old place.
    a = L"2";
    EXPECT_EQ(Text(doc[L"a"]), L"2");
    EXPECT_FALSE(!doc[L"b/following-sibling::a"]);
}

TEST(XmlDocument, DeleteOnTheRootHandleRemovesNothing) {
    SettingsDoc doc;
    doc[L"a"] = 1;
    xmlnode root = doc.root();
    // The document keeps its root, but this handle counts as missing from here on; a new one has
    // to be fetched.
    EXPECT_FALSE(root.Delete());
    EXPECT_TRUE(!root);
    EXPECT_EQ(static_cast<int>(doc[L"a"]), 1);
}

TEST(XmlDocument, ListIteratesChildrenInDocumentOrder) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><a>1</a>t<b>2</b><?pi x?></Settings>"));
    xmlnode root = doc.root();
    root.List();
    // Text and processing instructions count as children too: a, the text t, b and the
    // instruction.
    EXPECT_EQ(root.ListLength(), 4);
    EXPECT_EQ(static_cast<const wchar_t*>((root++).Name()), std::wstring(L"a"));
    EXPECT_EQ(static_cast<const wchar_t*>((root++).Name()), std::wstring(L"#text"));
    // Starts the same list again from its first node.
    root.ResetListIterator();
    std::vector<std::wstring> values;
    for (xmlnode child = root++; !!child; child = root++)
        values.push_back(Text(child));
    EXPECT_EQ(values, (std::vector<std::wstring>{L"1", L"t", L"2", L"x"}));
    // Running past the end drops the list, so the length is 0 and further steps give missing
    // nodes. Call List() again for another pass.
    EXPECT_EQ(root.ListLength(), 0);
    EXPECT_TRUE(!(root++));
}

TEST(XmlDocument, FindIteratesTheMatchesOfAPath) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><ch id='1'><g>5</g></ch><ch id='2'><g>6</g></ch><ch id='3'/></Settings>"));
    xmlnode root = doc.root();
    // The filter keeps elements with a g child, so the third ch is left out. The handles stand for
    // the attributes themselves and convert straight to numbers.
    root.Find(L"ch[g]/@id");
    EXPECT_EQ(root.ListLength(), 2);
    std::vector<int> ids;
    for (xmlnode id = root++; !!id; id = root++)
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));

    // A path that cannot be parsed gives an empty list and no exception.
    root.Find(L"ch[");
    EXPECT_EQ(root.ListLength(), 0);
    EXPECT_TRUE(!(root++));
}

// A bound name is compared as a text, whatever quotes or brackets it holds.
TEST(XmlDocument, FindTakesVariablesAsStrings) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(
        L"<Settings><ch id='1'><n>a'b\"]</n></ch><ch id='2'><n>b</n></ch><ch><n>' or '1'='1</n></ch></Settings>"));
    xmlnode root = doc.root();
    // The id picks the second element and the name the first; the results come in document order,
    // not in the order of the conditions.
    root.Find(L"ch[@id=$id or n=$n]", {{L"id", L"2"}, {L"n", L"a'b\"]"}});
    std::vector<std::wstring> names;
    for (xmlnode ch = root++; !!ch; ch = root++)
        names.push_back(Text(ch[L"n"]));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a'b\"]", L"b"}));

    // Pasted into the path this value would make the condition true for each ch. Bound as a
    // variable it is one string that equals no name.
    root.Find(L"ch[n=$n]", {{L"n", L"x' or 'a'='a"}});
    EXPECT_EQ(root.ListLength(), 0);
    EXPECT_TRUE(!(root++));
}

TEST(XmlDocument, IteratedHandlesWriteIntoTheirOwnNode) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><v>1</v><v>2</v><v>3</v></Settings>"));
    xmlnode root = doc.root();
    root.Find(L"v");
    // The two assignments differ: v = root++ makes the handle stand for another node, while
    // assigning a number in the body writes into the current node.
    for (xmlnode v = root++; !!v; v = root++)
        v = static_cast<int>(v) * 10;
    EXPECT_EQ(Text(doc[L"v[3]"]), L"30");
    EXPECT_EQ(Text(doc[L"v[1]"]), L"10");
}

TEST(XmlDocument, PathsFollowXPath) {
    SettingsDoc doc;
    ASSERT_TRUE(
        doc.read_string(L"<Settings><group name='a'><v>1</v></group><group name='b'><v>2</v></group></Settings>"));
    EXPECT_EQ(static_cast<int>(doc[L"group[@name='b']/v"]), 2);
    EXPECT_EQ(static_cast<int>(doc[L"group[2]/v"]), 2);
    // A path is evaluated from the handle's own node, and the first match counts, here the v in
    // group a.
    EXPECT_EQ(Text(doc[L"group/v"][L"../@name"]), L"a");
    // A leading slash starts at the document again, whatever node the handle stands for.
    EXPECT_EQ(Text(doc[L"group[2]/v"][L"/Settings/group[1]/v"]), L"1");
    EXPECT_EQ(static_cast<int>(doc[L"count(group)"]), 0) << "a number is no node";
    EXPECT_TRUE(!doc[L"group[@name='c']"]);
}

TEST(XmlDocument, CopiesShareTheDocumentUntilOneChanges) {
    SettingsDoc original;
    original[L"value"] = 1;
    SettingsDoc copy(original);
    // Copying does not duplicate the tree; both objects count the same document.
    EXPECT_EQ(original.RefCount(), 2);
    EXPECT_EQ(copy.RefCount(), 2);

    // This write separates the two, and each then has a document of its own with a count of 1.
    copy[L"value"] = 2;
    EXPECT_EQ(original.RefCount(), 1);
    EXPECT_EQ(copy.RefCount(), 1);
    EXPECT_EQ(static_cast<int>(original[L"value"]), 1);
    EXPECT_EQ(static_cast<int>(copy[L"value"]), 2);
}

TEST(XmlDocument, AHandleTakenBeforeCopyingFollowsItsOwnDocumentAfterSeparation) {
    SettingsDoc original;
    original[L"a"][L"b"] = 1;
    xmlnode b = original[L"a"][L"b"];
    SettingsDoc copy;
    copy = original;
    // The handle was taken before the copy, so its write must land in the original and not in the
    // tree the copy keeps.
    b = 5;
    EXPECT_EQ(static_cast<int>(original[L"a/b"]), 5);
    EXPECT_EQ(static_cast<int>(copy[L"a/b"]), 1);
}

TEST(XmlDocument, AppendAddsElementsAndAMissingParentCreatesBothOnWrite) {
    SettingsDoc doc;
    xmlnode list = doc[L"list"];
    // Writing an empty text creates the element, so the appends below have a real parent.
    list = L"";
    list.Append(L"item") = 1;
    list.Append(L"item") = 2;
    EXPECT_EQ(static_cast<int>(doc[L"list/item[2]"]), 2);

    xmlnode absent = doc[L"absent"];
    // Nothing is created yet, as the parent is missing; writing the value below creates parent and
    // child together.
    xmlnode child = absent.Append(L"child");
    EXPECT_TRUE(!child);
    child = 3;
    EXPECT_EQ(static_cast<int>(doc[L"absent/child"]), 3);
    // A name with a blank is no element name, so the handle is missing.
    EXPECT_TRUE(!doc.root().Append(L"bad name"));
}

TEST(XmlDocument, NameIsTheStoredPathAndCanBeReplaced) {
    SettingsDoc doc;
    xmlnode node = doc[L"planned"];
    EXPECT_TRUE(node.Name() == L"planned");
    // For a missing node the name is what a later write will create, so changing it redirects that
    // write.
    node.Name(L"renamed");
    node = 1;
    EXPECT_TRUE(!doc[L"planned"]);
    EXPECT_EQ(static_cast<int>(doc[L"renamed"]), 1);
    EXPECT_TRUE(doc.root().Name() == L"Settings");
}

TEST(XmlDocument, HandlesOnRemovedNodesStayUsable) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><a><b>inner</b></a></Settings>"));
    xmlnode b = doc[L"a/b"];
    xmlnode a = doc[L"a"];
    // Replaces the children of a, which takes b out of the tree. The handle to b must keep its
    // node alive, and the same holds for a once it is deleted below.
    a = L"text only";
    EXPECT_EQ(Text(b), L"inner");
    doc.root().Delete(L"a");
    EXPECT_EQ(Text(a), L"text only");
    b = L"still writable";
    EXPECT_EQ(Text(b), L"still writable");
}

TEST(XmlDocument, NodesReadFromATextKnowTheirLineAndMadeOnesDoNot) {
    SettingsDoc doc;
    ASSERT_TRUE(
        doc.read_string(L"<?xml version=\"1.0\"?>\n<Settings>\n  <a/>\n\n  <b\n     key=\"x\">text</b>\n</Settings>"));
    EXPECT_EQ(doc.root().Line(), 2);
    EXPECT_EQ(doc[L"a"].Line(), 3);
    EXPECT_EQ(doc[L"b"].Line(), 6) << "where its start tag ends";
    EXPECT_EQ(doc[L"missing"].Line(), 0);
    doc.root().Append(L"c") = 1;
    EXPECT_EQ(doc[L"c"].Line(), 0);
    SettingsDoc copy(doc);
    // The write forces the copy to get its own tree, which must take the line numbers along.
    copy[L"d"] = 2;
    EXPECT_EQ(copy[L"b"].Line(), 6) << "a separated copy keeps the lines";
}

// ---- Values -----------------------------------------------------------------------------------

TEST(XmlValues, AMissingNodeReadsAsEmptyZeroAndFalse) {
    SettingsDoc doc;
    xmlnode missing = doc[L"missing"];
    EXPECT_EQ(static_cast<_variant_t>(missing).vt, VT_EMPTY);
    // A missing node reads as 0, while an existing node with an empty text makes the integer reads
    // throw.
    EXPECT_EQ(static_cast<int>(missing), 0);
    EXPECT_EQ(static_cast<unsigned long long>(missing), 0u);
    EXPECT_EQ(static_cast<double>(missing), 0.0);
    EXPECT_EQ(static_cast<float>(missing), 0.0f);
    EXPECT_FALSE(static_cast<bool>(missing));
    EXPECT_TRUE(missing == L"");
    // A null text compares like an empty one.
    EXPECT_TRUE(missing == static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(missing == _bstr_t());
}

// One write and the text it must leave. A function is stored and not a value, because the type of
// the assigned value selects the overload.
struct WriteCase {
    const char* what;
    void (*write)(xmlnode&);
    const wchar_t* text;
};

TEST(XmlValues, WritesStoreTheValueAsText) {
    // Floating-point values keep six significant digits, so 3.1415927 becomes 3.14159 and a
    // million 1e+06; do not store values this way that need more. Narrow strings are taken as
    // UTF-8. Markup characters and &amp; are stored as plain text and not interpreted.
    const WriteCase cases[] = {
        {"true", [](xmlnode& n) { n = true; }, L"1"},
        {"false", [](xmlnode& n) { n = false; }, L"0"},
        {"int", [](xmlnode& n) { n = -5; }, L"-5"},
        {"unsigned max", [](xmlnode& n) { n = std::numeric_limits<unsigned int>::max(); }, L"4294967295"},
        {"short", [](xmlnode& n) { n = static_cast<short>(-7); }, L"-7"},
        {"float", [](xmlnode& n) { n = 3.1415927f; }, L"3.14159"},
        {"double", [](xmlnode& n) { n = 3.1415927; }, L"3.14159"},
        {"million", [](xmlnode& n) { n = 1000000.0; }, L"1e+06"},
        {"small", [](xmlnode& n) { n = 0.00005; }, L"5e-05"},
        {"zero", [](xmlnode& n) { n = 0.0; }, L"0"},
        {"wide", [](xmlnode& n) { n = L"caf\u00e9 & <tag>"; }, L"caf\u00e9 & <tag>"},
        {"narrow", [](xmlnode& n) { n = "caf\xc3\xa9"; }, L"caf\u00e9"},
        {"CString", [](xmlnode& n) { n = CString(L"text"); }, L"text"},
        {"variant", [](xmlnode& n) { n = _variant_t(5000000000LL); }, L"5000000000"},
        {"entity-like", [](xmlnode& n) { n = L"&amp;"; }, L"&amp;"},
    };
    for (const WriteCase& c : cases) {
        SettingsDoc doc;
        xmlnode node = doc[L"v"];
        c.write(node);
        EXPECT_EQ(Text(doc[L"v"]), c.text) << c.what;
    }
}

TEST(XmlValues, FloatsAreWrittenWithAPointWhateverTheProcessLocale) {
    // Copied into a string at once, because a later setlocale() may overwrite the text the pointer
    // leads to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    SettingsDoc doc;
    doc[L"v"] = 0.25;
    doc[L"w"] = 1.5f;
    // Restored before the checks, so a failing one cannot leave the German decimal comma to the
    // tests after it.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(Text(doc[L"v"]), L"0.25");
    EXPECT_EQ(Text(doc[L"w"]), L"1.5");
    EXPECT_EQ(static_cast<float>(doc[L"w"]), 1.5f);
}

TEST(XmlValues, BooleanWrittenTrueReadsBackTrue) {
    SettingsDoc doc;
    doc[L"flag"] = true;
    EXPECT_TRUE(static_cast<bool>(doc[L"flag"]));
    doc[L"flag"] = false;
    EXPECT_FALSE(static_cast<bool>(doc[L"flag"]));
}

TEST(XmlValues, FloatReadsTakeTheLeadingNumberAndNeverThrow) {
    SettingsDoc doc;
    doc[L"v"] = L"12.5abc";
    EXPECT_EQ(static_cast<double>(doc[L"v"]), 12.5);
    EXPECT_EQ(static_cast<float>(doc[L"v"]), 12.5f);
    // Reading stops at the comma, so the result is 1 and not 1.5. Leading blanks and an exponent
    // are accepted, as the last value shows.
    doc[L"v"] = L"1,5";
    EXPECT_EQ(static_cast<double>(doc[L"v"]), 1.0);
    doc[L"v"] = L"no number";
    EXPECT_EQ(static_cast<double>(doc[L"v"]), 0.0);
    doc[L"v"] = L"  -2e3";
    EXPECT_EQ(static_cast<float>(doc[L"v"]), -2000.0f);
}

// A text that integer reads must refuse, with the error code expected in the exception.
struct ThrowCase {
    const wchar_t* text;
    HRESULT hr;
};

// Integer reads need the whole text to be a number, unlike the float reads, which take 12.5 from
// 12.5abc.
TEST(XmlValues, IntegerAndBooleanReadsThrowComErrorForTextThatIsNoFittingNumber) {
    const ThrowCase cases[] = {
        {L"12abc", DISP_E_TYPEMISMATCH},
        {L"", DISP_E_TYPEMISMATCH},
        {L"1.5.2", DISP_E_TYPEMISMATCH},
        {L"99999999999", DISP_E_OVERFLOW},
    };
    for (const ThrowCase& c : cases) {
        SettingsDoc doc;
        // Written first so that the empty text in the table replaces real content instead of
        // meeting a missing node.
        doc[L"v"] = L"placeholder";
        doc[L"v"] = c.text;
        xmlnode v = doc[L"v"];
        // The same text is read as int, long and unsigned int. 99999999999 must overflow in all
        // three, so long is held to 32 bits even where the platform's long is wider.
        for (int kind = 0; kind < 3; ++kind) {
            try {
                if (kind == 0)
                    static_cast<void>(static_cast<int>(v));
                else if (kind == 1)
                    static_cast<void>(static_cast<long>(v));
                else
                    static_cast<void>(static_cast<unsigned int>(v));
                ADD_FAILURE() << "no exception for " << kind;
            } catch (const _com_error& e) {
                EXPECT_EQ(e.Error(), c.hr) << kind;
            }
        }
    }
    SettingsDoc doc;
    doc[L"b"] = L"maybe";
    EXPECT_THROW(static_cast<void>(static_cast<bool>(doc[L"b"])), _com_error);
}

TEST(XmlValues, IntegerReadsCheckEachWidth) {
    SettingsDoc doc;
    // Above 32767 and 65535, so both 16-bit reads throw while int takes it.
    doc[L"v"] = 70000;
    EXPECT_THROW(static_cast<void>(static_cast<short>(doc[L"v"])), _com_error);
    EXPECT_THROW(static_cast<void>(static_cast<unsigned short>(doc[L"v"])), _com_error);
    EXPECT_EQ(static_cast<int>(doc[L"v"]), 70000);
    doc[L"v"] = -1;
    EXPECT_THROW(static_cast<void>(static_cast<unsigned long>(doc[L"v"])), _com_error);
    EXPECT_EQ(static_cast<long long>(doc[L"v"]), -1);
    // The largest 64-bit value, 2^64 - 1, fits the unsigned type but not the signed one.
    doc[L"v"] = L"18446744073709551615";
    EXPECT_EQ(static_cast<unsigned long long>(doc[L"v"]), std::numeric_limits<unsigned long long>::max());
    EXPECT_THROW(static_cast<void>(static_cast<long long>(doc[L"v"])), _com_error);
    // Blanks around the number are ignored, and a number other than 0 is true.
    doc[L"v"] = L" 2 ";
    EXPECT_TRUE(static_cast<bool>(doc[L"v"]));
    doc[L"v"] = L"0";
    EXPECT_FALSE(static_cast<bool>(doc[L"v"]));
}

TEST(XmlValues, ComparisonsAreTextual) {
    SettingsDoc doc;
    doc[L"n"] = L"7";
    // The number is turned into text before comparing. It equals 7 but not 007, and 2.5 differs
    // from 2.50 in the same way; convert the node first to compare by value.
    EXPECT_TRUE(doc[L"n"] == 7L);
    EXPECT_TRUE(doc[L"n"] != 8L);
    doc[L"n"] = L"007";
    EXPECT_FALSE(doc[L"n"] == 7L);
    doc[L"f"] = L"2.5";
    EXPECT_TRUE(doc[L"f"] == 2.5f);
    doc[L"f"] = L"2.50";
    EXPECT_FALSE(doc[L"f"] == 2.5f);
    doc[L"s"] = L"Text";
    EXPECT_TRUE(doc[L"s"] == L"Text");
    EXPECT_FALSE(doc[L"s"] == L"text");
    EXPECT_TRUE(doc[L"s"] == _bstr_t(L"Text"));
    EXPECT_TRUE(doc[L"s"] == "Text");
    EXPECT_TRUE(doc[L"s"] != "Tex");
}

TEST(XmlValues, WritingTextToAnElementWithChildrenLeavesTheTextAlone) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><g><a>1</a><b>2</b>tail</g></Settings>"));
    // The value of an element is the text of everything below it, joined in document order: 1, 2
    // and tail.
    EXPECT_EQ(Text(doc[L"g"]), L"12tail");
    // Writing removes the child elements and leaves a single text node, so writing to a group
    // loses its contents.
    doc[L"g"] = L"plain";
    xmlnode g = doc[L"g"];
    g.List();
    EXPECT_EQ(g.ListLength(), 1);
    EXPECT_EQ(Text(g), L"plain");
    EXPECT_TRUE(!doc[L"g/a"]);
}

TEST(XmlValues, WritingThroughAMissingTwoStepPathChangesNothing) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><a/></Settings>"));
    xmlnode target = doc[L"a/b"];
    // The write is dropped silently; a caller that must know has to look the node up again.
    EXPECT_NO_THROW(target = 5);
    EXPECT_TRUE(!doc[L"a/b"]);
    EXPECT_TRUE(!doc[L"a/*"]);
}

TEST(XmlValues, InstructionsAndAttributesCarryTheirValues) {
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<?style href='x'?><Settings id=\"12\"/>"));
    EXPECT_EQ(static_cast<int>(doc[L"@id"]), 12);
    // The instruction stands outside the root, hence the path from the document. Its value is the
    // data without the target name.
    EXPECT_EQ(Text(doc[L"/processing-instruction('style')"]), L"href='x'");
    doc[L"@id"] = 13;
    EXPECT_EQ(static_cast<int>(doc.root().Attribute(L"id")), 13);
}

// ---- Reading, writing, transforming ------------------------------------------------------------

TEST(XmlFiles, ADocumentMadeFromItsRootNameWritesDeclarationAndEmptyRoot) {
    TempFolder folder;
    SettingsDoc doc;
    // The lookup is needed: it brings the document with its root into being, although x itself is
    // not created. Without it the write would fail, as the next test shows.
    EXPECT_TRUE(!doc[L"x"]);
    EXPECT_EQ(Written(doc, folder), Declared("<Settings/>\n"));
}

TEST(XmlFiles, WriteOnAnUnusedDocumentFailsAndCreatesNoFile) {
    TempFolder folder;
    SettingsDoc doc;
    fs::path path = folder / "never.xml";
    EXPECT_FALSE(doc.write(path.wstring().c_str()));
    EXPECT_FALSE(fs::exists(path));
}

TEST(XmlFiles, WrittenDocumentsAreIndentedByDepth) {
    TempFolder folder;
    SettingsDoc doc;
    doc[L"channel"].Attribute(L"id") = 1;
    doc[L"channel"][L"name"] = L"Mic & <front>";
    doc[L"channel"][L"gain"] = 1.5;
    doc[L"empty"] = L"";
    // Added last, yet it is written right after the declaration and before the root.
    ASSERT_TRUE(doc.add_processing_instruction(L"xml-stylesheet", L"href=\"cal.xsl\""));
    // Two blanks per level; markup characters in texts are escaped, and an element with an empty
    // text is written in the short form.
    EXPECT_EQ(Written(doc, folder), Declared("<?xml-stylesheet href=\"cal.xsl\"?>\n"
                                             "<Settings>\n"
                                             "  <channel id=\"1\">\n"
                                             "    <name>Mic &amp; &lt;front&gt;</name>\n"
                                             "    <gain>1.5</gain>\n"
                                             "  </channel>\n"
                                             "  <empty/>\n"
                                             "</Settings>\n"));
}

TEST(XmlFiles, AWrittenFileReadsBackEqualAndWritesBackIdentically) {
    TempFolder folder;
    SettingsDoc doc;
    // Holds what indenting could damage: mixed content, blanks around a text, a CDATA section and
    // a comment.
    ASSERT_TRUE(doc.read_string(L"<Settings><!-- note --><a x='1'>caf\u00e9 \u20ac</a><b><c><![CDATA[<raw> & ]]></c>"
                                L"<d>mixed <e>content</e> kept</d></b><f>  spaced  </f></Settings>"));
    std::string first = Written(doc, folder, "first.xml");

    SettingsDoc again;
    ASSERT_TRUE(again.read((folder / "first.xml").wstring().c_str()));
    EXPECT_EQ(Text(again[L"a"]), L"caf\u00e9 \u20ac");
    EXPECT_EQ(static_cast<int>(again[L"a/@x"]), 1);
    EXPECT_EQ(Text(again[L"b/c"]), L"<raw> & ");
    EXPECT_EQ(Text(again[L"b/d"]), L"mixed content kept");
    EXPECT_EQ(Text(again[L"f"]), L"  spaced  ");
    EXPECT_EQ(Text(again[L"comment()"]), L" note ");
    // Equal bytes show that the second write does not add indentation on top of the first.
    EXPECT_EQ(Written(again, folder, "second.xml"), first);
    EXPECT_NE(first.find("<d>mixed <e>content</e> kept</d>"), std::string::npos);
}

TEST(XmlFiles, WriteReformatsTheSharedDocumentInMemory) {
    TempFolder folder;
    SettingsDoc doc;
    ASSERT_TRUE(doc.read_string(L"<Settings><a>1</a></Settings>"));
    SettingsDoc copy(doc);
    Written(doc, folder);
    // Writing does not separate the copies, so the added indentation is visible through both.
    EXPECT_EQ(copy.RefCount(), 2);
    xmlnode root = copy.root();
    root.List();
    EXPECT_EQ(root.ListLength(), 3) << "indentation text around the element";
}

TEST(XmlFiles, AMalformedFileFailsAndLeavesAFreshDocumentBehind) {
    TempFolder folder;
    fs::path path = folder / "bad.xml";
    std::ofstream(path) << "<Settings><a>1</b></Settings>";

    SettingsDoc doc;
    doc[L"old"] = 1;
    // Shares the old document; the failed read lets go of doc's share without touching this one.
    SettingsDoc earlier(doc);
    EXPECT_FALSE(doc.read(path.wstring().c_str()));
    // No document is attached after the failure. The next lookup makes an empty one with the usual
    // root, so old settings are gone rather than kept.
    EXPECT_EQ(doc.RefCount(), 0);
    EXPECT_TRUE(!doc[L"old"]);
    EXPECT_FALSE(!doc.root());
    EXPECT_TRUE(doc.root().Name() == L"Settings");
    EXPECT_EQ(static_cast<int>(earlier[L"old"]), 1);
}

TEST(XmlFiles, AMissingFileFails) {
    TempFolder folder;
    SettingsDoc doc;
    EXPECT_FALSE(doc.read((folder / "absent.xml").wstring().c_str()));
    EXPECT_EQ(doc.RefCount(), 0);
}

TEST(XmlFiles, ReadStringOfMalformedTextFails) {
    SettingsDoc doc;
    EXPECT_FALSE(doc.read_string(L"<a><b></a>"));
    // A document needs exactly one root: the empty text has none and the one after it has two.
    EXPECT_FALSE(doc.read_string(L""));
    EXPECT_FALSE(doc.read_string(L"<a/><b/>"));
    // The encoding in the declaration is ignored, as the wide string is already decoded; otherwise
    // the accented letter would come out wrong.
    EXPECT_TRUE(doc.read_string(L"<?xml version='1.0' encoding='ISO-8859-1'?><a>\u00e9</a>"));
    EXPECT_EQ(Text(doc.root()), L"\u00e9");
}

TEST(XmlFiles, ReadingReplacesTheContentAndCopiesKeepTheOld) {
    TempFolder folder;
    fs::path path = folder / "in.xml";
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<Other><v>2</v></Other>\n";
    SettingsDoc doc;
    doc[L"v"] = 1;
    SettingsDoc copy(doc);
    ASSERT_TRUE(doc.read(path.wstring().c_str()));
    // The root name comes from the file; rootname() applies to documents the class makes itself.
    EXPECT_TRUE(doc.root().Name() == L"Other");
    EXPECT_EQ(static_cast<int>(doc[L"v"]), 2);
    EXPECT_TRUE(copy.root().Name() == L"Settings");
    EXPECT_EQ(static_cast<int>(copy[L"v"]), 1);
    EXPECT_EQ(doc.RefCount(), 1);
}

TEST(XmlFiles, AnInstructionIsAddedOnceForTheSameTargetAndData) {
    TempFolder folder;
    SettingsDoc doc;
    EXPECT_TRUE(doc.add_processing_instruction(L"style", L"a"));
    // Repeating target and data succeeds without adding a second instruction. Different data
    // counts as a new one and goes in front, so b is written before a.
    EXPECT_TRUE(doc.add_processing_instruction(L"style", L"a"));
    EXPECT_TRUE(doc.add_processing_instruction(L"style", L"b"));
    EXPECT_FALSE(doc.add_processing_instruction(L"bad target", L"a"));
    EXPECT_EQ(Written(doc, folder), Declared("<?style b?>\n<?style a?>\n<Settings/>\n"));

    xmldoc plain;
    // A plain document without a root can hold an instruction and be written.
    EXPECT_TRUE(plain.add_processing_instruction(L"p", L"1"));
    EXPECT_TRUE(plain.add_processing_instruction(L"p", L"1"));
    EXPECT_EQ(Written(plain, folder), Declared("<?p 1?>\n"));
}

TEST(XmlFiles, WithoutDeclarationAnInstructionFollowsTheRoot) {
    TempFolder folder;
    SettingsDoc doc;
    // Without a declaration there is no place to insert after, so the instruction goes to the end,
    // behind the root. With one, as below, it follows the declaration directly, even before a
    // comment.
    ASSERT_TRUE(doc.read_string(L"<Settings/>"));
    ASSERT_TRUE(doc.add_processing_instruction(L"late", L"x"));
    EXPECT_EQ(Written(doc, folder), Declared("<Settings/>\n<?late x?>\n"));

    SettingsDoc declared;
    ASSERT_TRUE(declared.read_string(L"<?xml version='1.0'?><!--c--><Settings/>"));
    ASSERT_TRUE(declared.add_processing_instruction(L"early", L"y"));
    EXPECT_EQ(Written(declared, folder), Declared("<?early y?>\n<!--c-->\n<Settings/>\n"));
}

TEST(XmlFiles, TransformGivesWhatXsltprocGives) {
    TempFolder folder;
    fs::path input = TestData("catalog.xml");
    fs::path sheetPath = TestData("catalog.xsl");
    fs::path expectedPath = folder / "xsltproc.xml";
    // Needs xsltproc on the search path. The single quotes let the paths contain blanks.
    std::string command =
        "xsltproc '" + sheetPath.string() + "' '" + input.string() + "' > '" + expectedPath.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    xmldoc expected;
    ASSERT_TRUE(expected.read(expectedPath.wstring().c_str()));
    xmldoc doc;
    xmldoc sheet;
    ASSERT_TRUE(doc.read(input.wstring().c_str()));
    ASSERT_TRUE(sheet.read(sheetPath.wstring().c_str()));
    // Shares the document before the transformation, to show that the result replaces doc's
    // content and leaves other copies alone.
    xmldoc before(doc);
    ASSERT_TRUE(doc.transform(sheet));

    // Both results go through the same writer, so differences in layout do not count.
    EXPECT_EQ(Written(doc, folder, "ours.xml"), Written(expected, folder, "theirs.xml"));
    EXPECT_EQ(Text(doc[L"@count"]), L"2");
    EXPECT_EQ(Text(doc[L"channel[2]/total"]), L"3");
    EXPECT_EQ(Text(before[L"channel[1]/name"]), L"Mic & front");
}

TEST(XmlFiles, TransformNeedsBothDocuments) {
    SettingsDoc doc;
    doc[L"a"] = 1;
    xmldoc unloaded;
    EXPECT_FALSE(doc.transform(unloaded));
    EXPECT_EQ(static_cast<int>(doc[L"a"]), 1);
    xmldoc notASheet;
    // Well-formed XML but no stylesheet. As with the unloaded document, the transformation fails
    // and doc keeps its content.
    ASSERT_TRUE(notASheet.read_string(L"<nothing/>"));
    EXPECT_FALSE(doc.transform(notASheet));
    EXPECT_EQ(static_cast<int>(doc[L"a"]), 1);
}

}  // namespace
