// The box configuration document: the root check, the sorted save against xsltproc with the
// library's stylesheet, the queries and ClearTouched against a plain walk of the fixtures
// (testdata/make_config.py), and hostile documents.

#include "FenwickTestSupport.h"

#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrItem.h"
#include "acquisition-box/VyrSea.h"

#include "platform/core/CodePage.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using platform::testing::TempFolder;

fs::path Fixture(char const* name) { return fs::path(fenwicktest::TestData()) / "config" / name; }

using platform::testing::ReadBytes;

std::vector<std::string> Addresses(xmlnode& list) {
    std::vector<std::string> addresses;
    list.ResetListIterator();
    for (xmlnode node = list++; !!node; node = list++)
        addresses.push_back(platform::WideToUtf8(fenwick::AttributeText(node, L"Address").GetString()));
    return addresses;
}

// fixture and query -> addresses, from the walk.
std::map<std::string, std::vector<std::string>> Walked() {
    std::map<std::string, std::vector<std::string>> found;
    std::istringstream lines(ReadBytes(Fixture("queries.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string fixture, query, address;
        words >> fixture >> query;
        std::vector<std::string>& list = found[fixture + " " + query];
        while (words >> address)
            list.push_back(address);
    }
    return found;
}

std::string Written(xmldoc const& doc, fs::path const& path) {
    EXPECT_TRUE(doc.write(path.wstring().c_str()));
    return ReadBytes(path);
}

TEST(VyrSea, RootOtherThanVyrIsRefused) {
    CVyrSea sea;
    EXPECT_FALSE(sea.read(Fixture("other_root.xml").wstring().c_str()));
    EXPECT_TRUE(sea.read(Fixture("order_3_1_2.xml").wstring().c_str()));
    TempFolder folder;
    for (char const* root : {"VYRS", "Vyr", "Modules"}) {
        fs::path const path = folder.Path() / "root.xml";
        std::ofstream(path) << "<" << root << "><Modules/></" << root << ">";
        EXPECT_FALSE(sea.read(path.wstring().c_str())) << root;
    }
    EXPECT_FALSE(sea.read((folder.Path() / "missing.xml").wstring().c_str()));
}

TEST(VyrSea, SortedSaveEqualsXsltproc) {
    TempFolder folder;
    fs::path const sheet = folder.Path() / "sort.xsl";
    std::ofstream(sheet) << platform::WideToUtf8(fenwick::ModuleSortStylesheet());
    struct Case {
        char const* fixture;
        std::vector<std::string> order;
        std::vector<std::string> unsorted;
    };
    for (Case const& c : {Case{"order_3_1_2.xml", {"1", "2", "3"}, {"3", "1", "2"}},
                          Case{"order_10_9_2.xml", {"10", "2", "9"}, {"10", "9", "2"}}}) {
        CVyrSea sea;
        ASSERT_TRUE(sea.read(Fixture(c.fixture).wstring().c_str()));
        fs::path const ours = folder.Path() / (std::string("ours_") + c.fixture);
        ASSERT_TRUE(sea.write(ours.wstring().c_str()));

        fs::path const theirs = folder.Path() / (std::string("xsltproc_") + c.fixture);
        std::string const command = "xsltproc --nonet '" + sheet.string() + "' '" + Fixture(c.fixture).string() +
                                    "' > '" + theirs.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        xmldoc expected;
        ASSERT_TRUE(expected.read(theirs.wstring().c_str()));
        EXPECT_EQ(ReadBytes(ours), Written(expected, folder.Path() / "expected.xml")) << c.fixture;

        CVyrSea saved;
        ASSERT_TRUE(saved.read(ours.wstring().c_str()));
        xmlnode list = saved.ModulesElement();
        list.List();
        std::vector<std::string> ids;
        for (xmlnode node = list++; !!node; node = list++)
            if (fenwick::HasAttribute(node, L"Id"))
                ids.push_back(platform::WideToUtf8(fenwick::AttributeText(node, L"Id").GetString()));
        EXPECT_EQ(ids, c.order) << c.fixture;

        // The document itself keeps its order.
        xmlnode own = sea.ModulesElement();
        own.List();
        std::vector<std::string> before;
        for (xmlnode node = own++; !!node; node = own++)
            if (fenwick::HasAttribute(node, L"Id"))
                before.push_back(platform::WideToUtf8(fenwick::AttributeText(node, L"Id").GetString()));
        EXPECT_EQ(before, c.unsorted) << c.fixture;
    }
}

TEST(VyrSea, QueriesAndClearTouchedAgainstTheWalk) {
    auto const walked = Walked();
    for (char const* name : {"order_3_1_2.xml", "order_10_9_2.xml", "queries.xml"}) {
        CVyrSea sea;
        ASSERT_TRUE(sea.read(Fixture(name).wstring().c_str()));
        std::string const prefix = std::string(name) + " ";
        xmlnode list;
        sea.ActiveModules(list);
        EXPECT_EQ(Addresses(list), walked.at(prefix + "active")) << name;
        sea.UntouchedModules(list);
        EXPECT_EQ(Addresses(list), walked.at(prefix + "untouched")) << name;
        sea.UntouchedActiveModules(list);
        EXPECT_EQ(Addresses(list), walked.at(prefix + "untouched_active")) << name;
        sea.ClearTouched();
        sea.UntouchedModules(list);
        EXPECT_EQ(Addresses(list), walked.at(prefix + "after_clear_untouched")) << name;
        xmlnode touched = sea.ModulesElement();
        touched.Find(L".//*[@touched]");
        EXPECT_EQ(touched.ListLength(), 0) << name;
    }
}

TEST(VyrSea, DeleteNodesRemovesTheOrphans) {
    CVyrSea sea;
    ASSERT_TRUE(sea.read(Fixture("queries.xml").wstring().c_str()));
    xmlnode orphans;
    sea.UntouchedModules(orphans);
    CVyrSea::DeleteNodes(orphans);
    xmlnode rest = sea.ModulesElement();
    rest.Find(L"./*");
    EXPECT_EQ(Addresses(rest), (std::vector<std::string>{"A.1", "A.4", "A.0"}));
}

// Large, deep and entity-laden documents are read within bounds; no entity is fetched.
TEST(VyrSea, HostileDocuments) {
    TempFolder folder;
    fs::path const path = folder.Path() / "hostile.xml";
    {
        std::ofstream file(path);
        file << "<VYR><Modules>";
        // Ten thousand module elements, the first hundred with attributes of 10 000 characters.
        for (int i = 0; i < 10000; ++i)
            file << "<VyrAdc96 Address=\"A." << i << "\" Kind=\"0\" Id=\"" << i << "\" Note=\""
                 << std::string(i < 100 ? 10000 : 1, 'x') << "\"/>";
        file << "</Modules></VYR>";
    }
    CVyrSea sea;
    ASSERT_TRUE(sea.read(path.wstring().c_str()));
    xmlnode list;
    sea.UntouchedModules(list);
    EXPECT_EQ(list.ListLength(), 10000);
    sea.ClearTouched();
    ASSERT_TRUE(sea.write((folder.Path() / "hostile_out.xml").wstring().c_str()));

    fs::path const secret = folder.Path() / "secret.txt";
    std::ofstream(secret) << "SECRET";
    std::string const laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE VYR [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
        "<VYR><Modules><VyrAdc96 Address=\"A.1\" Kind=\"0\" Id=\"1\"><Active>&h;</Active></VyrAdc96></Modules></VYR>";
    std::string const external = "<?xml version=\"1.0\"?><!DOCTYPE VYR [<!ENTITY x SYSTEM \"file://" + secret.string() +
                                 "\"><!ENTITY y SYSTEM \"http://192.0.2.1/box.xml\">]>"
                                 "<VYR><Modules><VyrAdc96 Address=\"A.1\" Kind=\"0\" Id=\"1\"><Active>&x;&y;1</Active>"
                                 "</VyrAdc96></Modules></VYR>";
    for (std::string const& text : {laughs, external}) {
        std::ofstream(path, std::ios::trunc) << text;
        CVyrSea entities;
        if (!entities.read(path.wstring().c_str()))
            continue;
        fs::path const out = folder.Path() / "entities_out.xml";
        ASSERT_TRUE(entities.write(out.wstring().c_str()));
        std::string const written = ReadBytes(out);
        EXPECT_EQ(written.find("SECRET"), std::string::npos);
        EXPECT_LT(written.size(), 100000u);
    }
}

}  // namespace
