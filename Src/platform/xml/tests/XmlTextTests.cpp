/*
 * Exercises parsing and saving through the public calls: error reasons and positions,
 * declarations, encodings, file writing, and external content that must stay unread. Text input
 * goes through ParseQuietly, which also checks that stderr stays empty; file input is first
 * written to a temporary folder. ASSERT ends a test before a later line can use a null document or
 * a missing error.
 */
#include "platform/xml/XmlText.h"
#include "platform/xml/XmlTree.h"

#include "XmlTestSupport.h"

#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <string>

namespace xml = platform::xml;

namespace {

// Parses the text with the console captured; the engine must print nothing either way.
xml::ParseResult ParseQuietly(const std::string& text) {
    testing::internal::CaptureStderr();
    xml::ParseResult result = xml::ParseText(text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    return result;
}

}  // namespace

TEST(XmlText, FailuresGiveTheParsersReasonAndPlaceWithoutALineBreak) {
    struct Case {
        const char* text;
        const char* message;
        int line;
        int column;
    };
    const Case cases[] = {
        {"<a></b>", "Opening and ending tag mismatch: a line 1 and b", 1, 8},
        {"<a><b></a>", "Premature end of data in tag a line 1", 1, 11},
        {"<a>\n  <b>&missing;</b></a>", "Entity 'missing' not defined", 2, 15},
        {"<a/><b/>", "Extra content at the end of the document", 1, 5},
        {"", "Document is empty", 1, 1},
        {"<a x='1' x='2'/>", "Attribute x redefined", 1, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        xml::ParseResult result = ParseQuietly(c.text);
        EXPECT_EQ(result.document, nullptr);
        EXPECT_FALSE(result.outOfMemory);
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->message, c.message);
        EXPECT_EQ(result.error->line, c.line);
        EXPECT_EQ(result.error->column, c.column);
    }
}

TEST(XmlText, AFileThatCannotBeOpenedIsExplainedAndNothingIsPrinted) {
    platform::testing::TempFolder folder;
    const std::string path = folder / "missing.xml";
    testing::internal::CaptureStderr();
    xml::ParseResult result = xml::ParseFile(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(result.document, nullptr);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_NE(result.error->message.find(path), std::string::npos) << result.error->message;
    EXPECT_NE(result.error->message.back(), '\n');
}

TEST(XmlText, TheDeclarationIsTold) {
    // libxml2 sets standalone to -2 for a declaration without that attribute and to -1 for no
    // declaration, so this text still counts as declared.
    EXPECT_TRUE(ParseQuietly("<?xml version='1.0'?><a/>").declaration);
    EXPECT_FALSE(ParseQuietly("<a/>").declaration);
}

TEST(XmlText, FilesAreReadInTheEncodingTheyDeclareOrMark) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // All three hold the same letter: E9 in Latin-1, C3 A9 in UTF-8, E9 00 in UTF-16LE. The last
    // needs an explicit length because its zero bytes would end a C string: 2 bytes of mark plus 8
    // characters of 2 bytes make 18.
    const Case cases[] = {
        {"latin1", std::string("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>")},
        {"utf8 without declaration", std::string("<a>\xC3\xA9</a>")},
        {"utf16le with byte-order mark", std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18)},
    };
    platform::testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "encoded.xml";
        WriteFile(path, c.bytes);
        xml::ParseResult result = xml::ParseFile(path);
        ASSERT_NE(result.document, nullptr);
        EXPECT_EQ(xml::TextContent(xml::RootElement(result.document.get())), "\xC3\xA9");
    }
}

TEST(XmlText, TextIsUtf8WhateverItsDeclarationSays) {
    // Decoded as the declaration says, these two bytes would become two characters, and
    // TextContent would return four bytes.
    xml::ParseResult result = ParseQuietly("<?xml version='1.0' encoding='ISO-8859-1'?><a>\xC3\xA9</a>");
    ASSERT_NE(result.document, nullptr);
    EXPECT_EQ(xml::TextContent(xml::RootElement(result.document.get())), "\xC3\xA9");
}

TEST(XmlText, DocumentsAreWrittenAsUtf8WithTheirDeclaration) {
    xml::ParseResult result =
        ParseQuietly("<?xml version='1.0' encoding='ISO-8859-1'?><a b='\xC3\xA9'>&lt;\xE2\x82\xAC</a>");
    ASSERT_NE(result.document, nullptr);
    // The encoding name is replaced, quotes become double, and a line break follows both the
    // declaration and the root. The escaped "<" stays escaped, while the euro sign is written as
    // its UTF-8 bytes.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a b=\"\xC3\xA9\">&lt;\xE2\x82\xAC</a>\n";
    EXPECT_EQ(xml::Serialize(result.document.get()), expected);

    platform::testing::TempFolder folder;
    const std::string path = folder / "saved.xml";
    ASSERT_TRUE(xml::SaveFile(result.document.get(), path));
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_FALSE(xml::SaveFile(result.document.get(), folder / "no-such-folder/saved.xml"));
}

// Version 2 holds 5000 elements, over 64 KB.
TEST(XmlText, DocumentsAreWrittenSafely) {
    // Each element takes 12 bytes plus the digits of i, so 5000 of them come to 78890 bytes. Any
    // other version writes two elements, so the files differ in length as well as content.
    const auto write = [](const std::string& path, int version) {
        std::string text = "<a>";
        for (int i = 0; i < (version == 2 ? 5000 : 2); ++i)
            text += "<b>" + std::to_string(version) + " of " + std::to_string(i) + "</b>";
        xml::ParseResult result = ParseQuietly(text + "</a>");
        return result.document != nullptr && xml::SaveFile(result.document.get(), path);
    };
    EXPECT_EQ(platform::testing::CheckStoredFileWriter(write, "saved.xml"), "");
}

TEST(XmlText, EntitiesStayReferencesAndExternalOnesAreNeverRead) {
    platform::testing::TempFolder folder;
    // The file exists beside the document, so the absence of its text below is not explained by a
    // missing file.
    WriteFile(folder / "secret.txt", "SECRET");
    WriteFile(folder / "entities.xml", "<!DOCTYPE r [<!ENTITY out SYSTEM 'secret.txt'><!ENTITY in 'inner'>]>"
                                       "<r><e>&out;</e><i>&in;</i></r>");
    xml::ParseResult result = xml::ParseFile(folder / "entities.xml");
    ASSERT_NE(result.document, nullptr);
    xml::Node* root = xml::RootElement(result.document.get());
    EXPECT_EQ(xml::TextContent(root).find("SECRET"), std::string::npos);

    xml::Node* external = xml::FirstChild(xml::FirstChild(root));
    ASSERT_NE(external, nullptr);
    EXPECT_EQ(xml::Kind(external), xml::NodeKind::EntityReference);
    EXPECT_EQ(xml::DomName(external), "out");

    // The first child of r is e, its sibling is i, and the reference is the child of i. Its text
    // comes from the entity's declaration, so "inner" can be read although nothing was
    // substituted.
    xml::Node* internal = xml::FirstChild(xml::NextSibling(xml::FirstChild(root)));
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(xml::Kind(internal), xml::NodeKind::EntityReference);
    EXPECT_EQ(xml::TextContent(internal), "inner");
}

TEST(XmlText, AnExternalDocumentTypeDefinitionIsNotLoaded) {
    platform::testing::TempFolder folder;
    WriteFile(folder / "defaults.dtd", "<!ATTLIST r a CDATA 'from the definition'>");
    // The document itself gives r no attribute; one could come only from the default in
    // defaults.dtd.
    WriteFile(folder / "typed.xml", "<!DOCTYPE r SYSTEM 'defaults.dtd'><r/>");
    xml::ParseResult result = xml::ParseFile(folder / "typed.xml");
    ASSERT_NE(result.document, nullptr);
    EXPECT_EQ(xml::FirstAttribute(xml::RootElement(result.document.get())), nullptr);
}
