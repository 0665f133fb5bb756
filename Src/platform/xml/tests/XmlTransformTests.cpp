#include "platform/xml/XmlText.h"
#include "platform/xml/XmlTransform.h"
#include "platform/xml/XmlTree.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace xml = platform::xml;

namespace {

std::string Sheet(const std::string& body, const std::string& output = "") {
    return "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
           " xmlns:exsl='http://exslt.org/common' xmlns:str='http://exslt.org/strings'"
           " extension-element-prefixes='exsl' exclude-result-prefixes='str'>" +
           output + "<xsl:template match='/'>" + body + "</xsl:template></xsl:stylesheet>";
}

// The transformation with the console captured; the engine must print nothing.
xml::TransformResult TransformQuietly(const xml::DocPtr& doc, const std::string& sheet) {
    xml::DocPtr stylesheet = Parse(sheet);
    testing::internal::CaptureStderr();
    xml::TransformResult result = xml::Transform(doc.get(), stylesheet.get());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return result;
}

}  // namespace

TEST(XmlTransform, ResultAndItsDeclarationWithExsltFunctions) {
    xml::DocPtr doc = Parse("<r><v>a,b</v></r>");
    xml::TransformResult result = TransformQuietly(doc, Sheet("<out n='{count(str:tokenize(r/v, \",\"))}'/>"));
    ASSERT_NE(result.document, nullptr);
    EXPECT_TRUE(result.declaration);
    EXPECT_EQ(xml::Serialize(result.document.get()), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<out n=\"2\"/>\n");

    result = TransformQuietly(doc, Sheet("<out/>", "<xsl:output omit-xml-declaration='yes'/>"));
    ASSERT_NE(result.document, nullptr);
    EXPECT_FALSE(result.declaration);
}

TEST(XmlTransform, FailsForNoStyleSheetAnErrorOrAResultWithoutElement) {
    xml::DocPtr doc = Parse("<r>text</r>");
    struct Case {
        const char* name;
        std::string sheet;
    };
    const Case cases[] = {
        {"no style sheet", "<r/>"},
        {"error", Sheet("<xsl:message terminate='yes'>stop</xsl:message><out/>")},
        {"text only", Sheet("<xsl:value-of select='r'/>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TransformQuietly(doc, c.sheet).document, nullptr);
    }
}

TEST(XmlTransform, StyleSheetsReadFilesButNeverWriteNorReachTheNetwork) {
    platform::testing::TempFolder folder;
    WriteFile(folder / "other.xml", "<o>read</o>");
    xml::DocPtr doc = Parse("<r/>");

    xml::TransformResult read = TransformQuietly(
        doc, Sheet("<out><xsl:value-of select=\"document('" + (folder / "other.xml").string() + "')/o\"/></out>"));
    ASSERT_NE(read.document, nullptr);
    EXPECT_EQ(xml::TextContent(xml::RootElement(read.document.get())), "read");

    const std::string written = folder / "written.xml";
    EXPECT_EQ(TransformQuietly(doc, Sheet("<exsl:document href='" + written + "'><w/></exsl:document><out/>")).document,
              nullptr);
    EXPECT_FALSE(std::filesystem::exists(written));

    EXPECT_EQ(TransformQuietly(doc, Sheet("<out><xsl:copy-of select=\"document('http://127.0.0.1:9/x.xml')\"/></out>"))
                  .document,
              nullptr);
}
