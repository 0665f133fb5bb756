/*
 * Tests reading, editing and writing filter group definition files through CFilterCollection, and
 * the XML document class CFilterSea. Small builders compose documents, which are written to a
 * temporary folder, read into a collection and checked by key, by name and as written text. The
 * collection holds its file name as state: a test sets the name, then reads, or calls Kick and
 * then writes, because a write without pending changes does nothing. The document last read is
 * kept as well, so elements the reader does not know return in the next write. Written files are
 * also validated against the schema by an external tool.
 */
#include "filters/FilterCollection.h"

#include "QuillonTestSupport.h"

#include "platform/core/FileSystem.h"
#include "platform/testing/WriteFaults.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Filter;

namespace {

// Items and groups are inserted as raw XML. The version and the root name can be varied to make
// documents that the reader must refuse.
std::string Document(const std::string& items, const std::string& groups, const std::string& version = "1",
                     const std::string& root = "Filter") {
    return "<?xml version=\"1.0\"?>\n<" + root + "><Version>" + version + "</Version><Items>" + items +
           "</Items><Groups>" + groups + "</Groups></" + root + ">\n";
}

// The family is plain text, so unknown ones can be written too. The extra elements go in before
// the section, where a test puts a polynomial or a file name.
std::string Item(const std::string& name, const std::string& family, const std::string& extra = "") {
    return "<Filter><Name>" + name + "</Name><Active>1</Active><Family>" + family +
           "</Family><Type>Lowpass</Type><Sections>1</Sections><OrderSource>-</OrderSource><Limit>1e-05</Limit>" +
           extra + "<Section><Frequency>100</Frequency><Width>1</Width></Section></Filter>";
}

// Members refer to filters by name, not by key, so a group can name a filter that does not exist.
std::string Group(const std::string& name, const std::vector<std::string>& members) {
    std::string text = "<GroupDef><Name>" + name + "</Name><Filters>";
    for (const std::string& m : members)
        text += "<Filter><Name>" + m + "</Name><Active>1</Active></Filter>";
    return text + "</Filters></GroupDef>";
}

// A collection read from the fixture file, with prototype files found beside it.
struct FixtureCollection {
    TestFolder folder;
    CFilterCollection collection;

    FixtureCollection() {
        collection.FilterGroupDefinitionFileName() = Fixture("filtergroups.xml");
        collection.BaseFolder() = Fixture("");
        // Passing true also recalculates the filters, which loads the prototype file from the base
        // folder set above. This is an EXPECT because the fatal ASSERT macros return from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(collection.ReadFilterGroupDefinitionFile(true));
    }
};

// Answers 0 when the file is valid. Anything else means it is invalid or that xmllint could not do
// its work, since the error output is discarded; a test that expects a refusal therefore also
// needs a file that passes.
int ValidateWithSchema(const CString& file) {
    const std::string command = "xmllint --noout --relaxng '" + platform::NativePath(Fixture("../filtergroups.rng")) +
                                "' '" + platform::NativePath(file) + "' 2>/dev/null";
    return std::system(command.c_str());
}

// The names come in the order of iteration, so comparing the result checks the order of the
// filters as well.
std::vector<std::wstring> Names(const filters_t& filters) {
    std::vector<std::wstring> names;
    for (const auto& [key, f] : filters)
        names.emplace_back(f->name().GetString());
    return names;
}

}  // namespace

TEST(FilterCollection, ReadsTheDefinitionFile) {
    FixtureCollection f;
    const filters_t& filters = f.collection.Filters();
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(Names(filters), (std::vector<std::wstring>{L"Hum", L"Anti-alias", L"Half", L"Tooth mesh"}));
    // Filters can be looked up by name or by key. Keys count from 0 in file order, so the second
    // filter has key 1.
    EXPECT_EQ(filters.find(L"Anti-alias")->first, 1);
    EXPECT_EQ(filters.find(1)->second->family(), family_polynomial);
    EXPECT_EQ(filters.find(2)->second->gain(), 0.5f) << "the prototype file was loaded by ReCalc";
    EXPECT_TRUE(filters.find(3)->second->synch());
    EXPECT_EQ(filters.find(3)->second->orders(), std::vector<float>{23.0f});

    const groups_t& groups = f.collection.FilterGroups();
    ASSERT_EQ(groups.size(), 2u);
    const CFilterGroup& acoustic = groups.find(L"Acoustic")->second;
    ASSERT_EQ(acoustic.filterset().size(), 3u);
    std::vector<int> ids;
    for (const auto& [key, e] : acoustic.filterset())
        ids.push_back(e.id);
    // The entries of a group keep the order of its members and not that of the filter keys, here
    // 1, 0, 2. Each id is the key of a filter in the collection.
    EXPECT_EQ(ids, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(groups.find(L"Orders")->first, 1);
}

TEST(FilterCollection, WrittenFileReadsBackEqualKeepsUnknownElementsAndPassesTheSchema) {
    FixtureCollection f;
    const CString copy = f.folder / L"copy.xml";
    f.collection.FilterGroupDefinitionFileName() = copy;
    // Reading leaves nothing to write, so without this call the write would succeed and create no
    // file.
    f.collection.Kick();
    ASSERT_TRUE(f.collection.WriteFilterGroupDefinitionFile());
    EXPECT_EQ(ValidateWithSchema(copy), 0) << ReadText(copy);
    const std::string text = ReadText(copy);
    // Neither element belongs to a filter the reader understands. They survive because the writer
    // starts from the document that was read instead of building a new one.
    EXPECT_NE(text.find("<Comment origin=\"test bench 3\">kept as it is</Comment>"), std::string::npos);
    EXPECT_NE(text.find("<Note>a note between the filters</Note>"), std::string::npos);
    EXPECT_NE(text.find("<Version>1</Version>"), std::string::npos);
    // The writer must leave no temporary file behind next to the finished one.
    EXPECT_FALSE(std::filesystem::exists(platform::NativePath(copy) + ".tmp"));

    CFilterCollection back;
    back.FilterGroupDefinitionFileName() = copy;
    // The filters are not recalculated here, so no base folder is needed to find the prototype
    // file.
    ASSERT_TRUE(back.ReadFilterGroupDefinitionFile(false));
    ASSERT_EQ(back.Filters().size(), 4u);
    for (const auto& [key, original] : f.collection.Filters()) {
        const CFilter& read = *back.Filters().find(key)->second;
        EXPECT_EQ(read.name(), original->name());
        EXPECT_EQ(read.family(), original->family());
        EXPECT_EQ(read.type(), original->type());
        EXPECT_EQ(read.size(), original->size());
        EXPECT_EQ(read.active(), original->active());
        EXPECT_EQ(read.frequencies(), original->frequencies());
        EXPECT_EQ(read.orders(), original->orders());
        EXPECT_EQ(read.limit(), original->limit());
    }
    // Section names and file names exist only in the derived classes. The cast to a reference
    // throws if a filter came back with the wrong family, which fails the test.
    EXPECT_EQ(dynamic_cast<const CParametricFilter&>(*back.Filters().find(0)->second).sectionname(0),
              CString(L"50 Hz"));
    EXPECT_EQ(dynamic_cast<const CFileFilter&>(*back.Filters().find(2)->second).filename(), L"halfgain.adt");
    ASSERT_EQ(back.FilterGroups().size(), 2u);
    for (const auto& [key, group] : f.collection.FilterGroups()) {
        const CFilterGroup& read = back.FilterGroups().find(key)->second;
        EXPECT_EQ(read.name(), group.name());
        ASSERT_EQ(read.filterset().size(), group.filterset().size());
        // Both iterators advance together while only the first is tested against its end, which is
        // why the sizes are asserted to be equal beforehand.
        for (auto a = read.filterset().begin(), b = group.filterset().begin(); a != read.filterset().end(); ++a, ++b) {
            EXPECT_EQ(a->second.id, b->second.id);
            EXPECT_EQ(a->second.on, b->second.on);
        }
    }
    // A second write of the read-back file gives the same text.
    const CString again = f.folder / L"again.xml";
    // Writing what was read back must be stable, byte for byte, or files would drift with each
    // save.
    back.FilterGroupDefinitionFileName() = again;
    back.Kick();
    ASSERT_TRUE(back.WriteFilterGroupDefinitionFile());
    EXPECT_EQ(ReadText(again), text);
}

TEST(FilterCollection, SchemaRejectsWhatTheLibraryRejects) {
    TestFolder folder;
    EXPECT_NE(ValidateWithSchema(WriteFile(folder, L"v2.xml", Document(Item("a", "File"), "", "2"))), 0);
    EXPECT_NE(ValidateWithSchema(WriteFile(folder, L"root.xml", Document(Item("a", "File"), "", "1", "Filters"))), 0);
    // The document is composed twice: one copy is changed and the other supplies the position.
    // Both have the same text, so the offset fits. The 11 characters replaced are "<Sections>" and
    // its digit.
    EXPECT_NE(ValidateWithSchema(
                  WriteFile(folder, L"count.xml",
                            Document(Item("a", "File"), "")
                                .replace(Document(Item("a", "File"), "").find("<Sections>1"), 11, "<Sections>x"))),
              0);
    // The counterpart that must pass. It shows that the refusals above come from the documents and
    // not from a tool that fails to run.
    EXPECT_EQ(ValidateWithSchema(WriteFile(folder, L"ok.xml", Document(Item("a", "File"), Group("g", {"a"})))), 0);
}

TEST(FilterCollection, RejectedFilesChangeNothing) {
    // Each text has one defect that makes the reader refuse the whole file. This differs from an
    // unknown family or a repeated name, where only the element concerned is dropped and the read
    // succeeds.
    struct Case {
        const char* label;
        std::string text;
    } cases[] = {
        {"other root", Document(Item("x", "Parametric"), "", "1", "Filters")},
        {"version 2", Document(Item("x", "Parametric"), "", "2")},
        {"not XML", "<Filter><Version>1</Version>"},
        {"letters for Active",
         Document(Item("x", "Parametric").replace(Item("x", "Parametric").find("<Active>1"), 9, "<Active>on"), "")},
        {"letters for Sections",
         Document(Item("x", "Polynomial").replace(Item("x", "Polynomial").find("<Sections>1"), 11, "<Sections>one"),
                  "")},
        {"a billion sections",
         Document(
             Item("x", "Parametric").replace(Item("x", "Parametric").find("<Sections>1"), 11, "<Sections>1000000000"),
             "")},
    };
    for (const Case& c : cases) {
        // A fresh collection per case, so that what must remain is the same four filters and two
        // groups each time.
        FixtureCollection f;
        const CString file = WriteFile(f.folder, L"bad.xml", c.text);
        f.collection.FilterGroupDefinitionFileName() = file;
        CapturedOutput output;
        // The new contents may replace the old ones only after the whole file has been accepted.
        EXPECT_FALSE(f.collection.ReadFilterGroupDefinitionFile(true)) << c.label;
        ASSERT_EQ(output.reports().size(), 1u) << c.label;
        EXPECT_EQ(output.reports()[0].style, PrWin::StyleAlarm);
        EXPECT_EQ(Names(f.collection.Filters()),
                  (std::vector<std::wstring>{L"Hum", L"Anti-alias", L"Half", L"Tooth mesh"}))
            << c.label;
        EXPECT_EQ(f.collection.FilterGroups().size(), 2u) << c.label;

        // The kept document is still the one read before: the next write keeps its elements.
        const CString out = f.folder / L"out.xml";
        // The collection still carries the name of the refused file, so the write needs another
        // target.
        f.collection.FilterGroupDefinitionFileName() = out;
        f.collection.Kick();
        ASSERT_TRUE(f.collection.WriteFilterGroupDefinitionFile()) << c.label;
        const std::string text = ReadText(out);
        EXPECT_NE(text.find("kept as it is"), std::string::npos) << c.label;
        EXPECT_EQ(text.find("<Filter>\n    <Name>x</Name>"), std::string::npos) << c.label;
        EXPECT_EQ(ValidateWithSchema(out), 0) << c.label;
    }
}

// A missing definition file is reported, while CAnalogBiquad::Read fails silently for a missing
// prototype file.
TEST(FilterCollection, ReadFailureMessageNamesTheFile) {
    TestFolder folder;
    CFilterCollection collection;
    collection.FilterGroupDefinitionFileName() = folder / L"absent.xml";
    CapturedOutput output;
    EXPECT_FALSE(collection.ReadFilterGroupDefinitionFile(false));
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_EQ(output.reports()[0].text,
              L"CFilterCollection::ReadFilterGroupDefinitionFile: Couldn't read filter group definitions from file '" +
                  std::wstring((folder / L"absent.xml").GetString()) + L"'\n");
}

TEST(FilterCollection, DuplicatesUnknownFamiliesAndUnknownMembersAreDropped) {
    TestFolder folder;
    // Of four items two remain. "odd" has no known family and the second "one" repeats a name,
    // where the first wins and stays parametric. Dropped items use up no key, so "two" gets key 1.
    const std::string items = Item("one", "Parametric") + Item("odd", "Elliptic") + Item("one", "Polynomial") +
                              Item("two", "Polynomial", "<Polynomial>Butterworth</Polynomial>");
    // In the first group "ghost" is left out and the ids become 1, 0. The second "g" is dropped as
    // a duplicate, while "h" is kept although it has no members and gets key 1.
    const std::string groups = Group("g", {"two", "ghost", "one"}) + Group("g", {"one"}) + Group("h", {});
    CFilterCollection collection;
    collection.FilterGroupDefinitionFileName() = WriteFile(folder, L"f.xml", Document(items, groups));
    CapturedOutput output;
    ASSERT_TRUE(collection.ReadFilterGroupDefinitionFile(false));
    // Dropping elements is silent; only a refused file is reported.
    EXPECT_TRUE(output.reports().empty());
    ASSERT_EQ(collection.Filters().size(), 2u);
    EXPECT_EQ(collection.Filters().find(0)->second->name(), L"one");
    EXPECT_EQ(collection.Filters().find(0)->second->family(), family_parametric);
    EXPECT_EQ(collection.Filters().find(1)->second->name(), L"two");
    ASSERT_EQ(collection.FilterGroups().size(), 2u);
    const CFilterGroup& g = collection.FilterGroups().find(0)->second;
    ASSERT_EQ(g.filterset().size(), 2u);
    EXPECT_EQ(g.filterset().begin()->second.id, 1);
    EXPECT_EQ(collection.FilterGroups().find(1)->second.name(), L"h");
}

// The reader takes any element of "Items" with a filter family; the writer must replace it, not
// keep it beside its "Filter" form, or the next read has the filter twice.
TEST(FilterCollection, FilterElementsUnderAnotherNameAreWrittenOnceAndReadBackTheSame) {
    TestFolder folder;
    CFilterCollection collection;
    collection.FilterGroupDefinitionFileName() =
        WriteFile(folder, L"note.xml",
                  "<Filter><Items><Filter> <Name>H</Name> <Family>Parametric</Family> </Filter>"
                  "<Note><Family>Parametric</Family> </Note><Other>kept</Other></Items>"
                  "<Version>1</Version></Filter>");
    ASSERT_TRUE(collection.ReadFilterGroupDefinitionFile(false));
    ASSERT_EQ(collection.Filters().size(), 2u);

    // Two writes from one collection, because the first changes the kept document and the second
    // starts from that. A leftover of the note would give three filters on reading back.
    for (const wchar_t* name : {L"first.xml", L"second.xml"}) {
        collection.FilterGroupDefinitionFileName() = folder / name;
        collection.Kick();
        ASSERT_TRUE(collection.WriteFilterGroupDefinitionFile());
        CFilterCollection back;
        back.FilterGroupDefinitionFileName() = folder / name;
        ASSERT_TRUE(back.ReadFilterGroupDefinitionFile(false));
        ASSERT_EQ(back.Filters().size(), 2u) << CStringA(name).GetString();
        EXPECT_EQ(back.Filters().find(0)->second->name(), L"H");
        EXPECT_EQ(back.Filters().find(1)->second->name(), L"");
    }
    const std::string written = ReadText(folder / L"second.xml");
    // The note now exists only in its "Filter" form, while the element without a family is still
    // there.
    EXPECT_EQ(written.find("<Note>"), std::string::npos);
    EXPECT_NE(written.find("<Other>kept</Other>"), std::string::npos);
}

TEST(FilterCollection, VersionOneWithoutItemsHasNoFilters) {
    FixtureCollection f;
    f.collection.FilterGroupDefinitionFileName() =
        WriteFile(f.folder, L"empty.xml", "<Filter><Version>1</Version></Filter>");
    // A file with nothing but a valid version is accepted, so unlike a refused file it does
    // replace the four filters and two groups of the fixture.
    ASSERT_TRUE(f.collection.ReadFilterGroupDefinitionFile(true));
    EXPECT_TRUE(f.collection.Filters().empty());
    EXPECT_TRUE(f.collection.FilterGroups().empty());
}

TEST(FilterCollection, WritesOnlyWhenKicked) {
    FixtureCollection f;
    const CString file = WriteFile(f.folder, L"kick.xml", ReadText(Fixture("filtergroups.xml")));
    f.collection.FilterGroupDefinitionFileName() = file;
    ASSERT_TRUE(f.collection.ReadFilterGroupDefinitionFile(false));
    // With the file gone, its return shows whether a write took place. The result cannot tell, as
    // it is true even when there was nothing to write.
    std::filesystem::remove(platform::NativePath(file));
    EXPECT_TRUE(f.collection.WriteFilterGroupDefinitionFile());
    EXPECT_FALSE(std::filesystem::exists(platform::NativePath(file)));
    f.collection.Kick();
    EXPECT_TRUE(f.collection.WriteFilterGroupDefinitionFile());
    EXPECT_TRUE(std::filesystem::exists(platform::NativePath(file)));
}

TEST(FilterCollection, WithoutFileNameSavesUnnamedFileAndKeepsTheName) {
    FixtureCollection f;
    const std::filesystem::path previous = std::filesystem::current_path();
    // The fallback name is relative, so the working directory moves to the temporary folder for
    // the write. It is restored before the first check, so that a failing assertion cannot leave
    // later tests in a deleted folder.
    std::filesystem::current_path(platform::NativePath(f.folder.Path()));
    f.collection.FilterGroupDefinitionFileName() = L"";
    f.collection.Kick();
    CapturedOutput output;
    const bool written = f.collection.WriteFilterGroupDefinitionFile();
    std::filesystem::current_path(previous);
    EXPECT_TRUE(written);
    // The fallback name is stored in the collection, so later writes go to the same file.
    EXPECT_EQ(f.collection.FilterGroupDefinitionFileName(), L"unnamed-filter.xml");
    EXPECT_TRUE(std::filesystem::exists(platform::NativePath(f.folder / L"unnamed-filter.xml")));
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_EQ(output.reports()[0].text,
              L"CRawFilter::WriteFilterGroupDefinitionFile: No filename given. Saving as 'unnamed-filter.xml'");
    EXPECT_EQ(output.reports()[0].style, PrWin::StyleWarning);
}

TEST(FilterCollection, FailedWriteIsReportedAndStaysDirty) {
    FixtureCollection f;
    // The writer does not create missing folders, so this path cannot be written.
    f.collection.FilterGroupDefinitionFileName() = f.folder / L"no/such/folder/x.xml";
    f.collection.Kick();
    CapturedOutput output;
    EXPECT_FALSE(f.collection.WriteFilterGroupDefinitionFile());
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_EQ(output.reports()[0].text.rfind(L"CRawFilter::WriteFilterGroupDefinitionFile: Couldn't write group "
                                             L"definitions to file '",
                                             0),
              0u);
    // There is no second call to Kick. The file appears only if the failed write left the changes
    // pending.
    f.collection.FilterGroupDefinitionFileName() = f.folder / L"x.xml";
    EXPECT_TRUE(f.collection.WriteFilterGroupDefinitionFile());
    EXPECT_TRUE(std::filesystem::exists(platform::NativePath(f.folder / L"x.xml")));
}

TEST(FilterCollection, FailedRecalculationLeavesOnlyTheFiltersOwnReportAndTheFileStillReads) {
    TestFolder folder;
    CFilterCollection collection;
    collection.FilterGroupDefinitionFileName() = WriteFile(
        folder, L"f.xml", Document(Item("gone", "File", "<File>missing.adt</File>") + Item("p", "Parametric"), ""));
    collection.BaseFolder() = folder.Path();
    CapturedOutput output;
    // Reading succeeds although one filter cannot be calculated, and that filter stays in the
    // collection. The failure shows in the filter's own report and in the result of ReCalc below.
    EXPECT_TRUE(collection.ReadFilterGroupDefinitionFile(true));
    EXPECT_EQ(collection.Filters().size(), 2u);
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_EQ(output.reports()[0].text.rfind(L"CFileFilter::load(): Unable to load filter file 'missing.adt'", 0), 0u);
    EXPECT_FALSE(collection.ReCalc());
}

// Success must be tested against -1 and not against zero, because 0 is the valid key of the first
// filter.
TEST(NamedObjectMaps, RenameAnswersKeyOrMinusOne) {
    FixtureCollection f;
    filters_t& filters = f.collection.Filters();
    EXPECT_EQ(filters.rename(L"Hum", L"Half"), -1) << "name taken";
    EXPECT_EQ(filters.rename(L"Nobody", L"New"), -1) << "unknown";
    ASSERT_NE(filters.find(0), filters.end());
    // A refused rename must leave the old name in place, both in the object and in the lookup.
    EXPECT_EQ(filters.find(0)->second->name(), L"Hum");
    // A filter's own name does not count as taken, so this succeeds and answers its key, 0.
    EXPECT_EQ(filters.rename(L"Hum", L"Hum"), 0);
    EXPECT_EQ(filters.rename(L"Half", L"Third"), 2);
    EXPECT_EQ(filters.find(L"Third")->first, 2);
    // The old name has to disappear from the lookup together with the rename, or it would still
    // lead to key 2.
    EXPECT_EQ(filters.find(L"Half"), filters.end());

    groups_t& groups = f.collection.FilterGroups();
    EXPECT_EQ(groups.rename(L"Acoustic", L"Orders"), -1);
    EXPECT_EQ(groups.rename(L"Orders", L"Speed"), 1);
    EXPECT_EQ(groups.find(1)->second.name(), L"Speed");
}

TEST(NamedObjectMaps, InsertEraseAndDeepCopies) {
    FixtureCollection f;
    filters_t& filters = f.collection.Filters();
    auto* twin = new CParametricFilter;
    twin->name(L"Hum");
    // Key 9 is free but the name is taken, so the insert is refused. The object stays with the
    // caller, which renames it and offers it again; insert must not delete what it refuses.
    EXPECT_FALSE(filters.insert({9, twin}).second);
    EXPECT_EQ(filters.find(9), filters.end());
    twin->name(L"Fresh");
    // Now the name is free but the key is taken. As with a standard map, the iterator points to
    // the element in the way, here "Hum".
    auto taken = filters.insert({0, twin});
    EXPECT_FALSE(taken.second);
    EXPECT_EQ(taken.first->second->name(), L"Hum");
    EXPECT_TRUE(filters.insert({9, twin}).second);
    EXPECT_EQ(filters.find(L"Fresh")->first, 9);

    CFilterCollection copy;
    copy = f.collection;
    ASSERT_EQ(copy.Filters().size(), 5u);
    // Copying a collection must create new filter objects. With shared pointers the new name given
    // to the copy's filter would show in the original too.
    EXPECT_NE(copy.Filters().find(0)->second, filters.find(0)->second);
    copy.Filters().find(0)->second->name(L"changed");
    EXPECT_EQ(filters.find(0)->second->name(), L"Hum");

    // Erasing answers the following element, here key 1, and must also remove the name from the
    // lookup.
    auto next = filters.erase(filters.find(0));
    EXPECT_EQ(next->first, 1);
    EXPECT_EQ(filters.find(L"Hum"), filters.end());
    filters.clear();
    EXPECT_TRUE(filters.empty());
    EXPECT_EQ(filters.find(L"Fresh"), filters.end());
}

// The second call finds no groups left and must change nothing else. An element accessor tests as
// false when the element is missing.
TEST(FilterSea, EraseSignalsRemovesGroupsOnly) {
    CFilterSea sea;
    ASSERT_TRUE(sea.read_string(L"<Filter><Version>1</Version><Groups><GroupDef/></Groups><Items/></Filter>"));
    sea.eraseSignals();
    EXPECT_TRUE(!sea[CFilterSea::eGroups]);
    EXPECT_FALSE(!sea[CFilterSea::eItems]);
    sea.eraseSignals();
    EXPECT_FALSE(!sea[CFilterSea::eItems]);
    EXPECT_EQ(CFilterSea::Version(), 1u);
    EXPECT_TRUE(CFilterSea::entryName(CFilterSea::eItems) == L"Items");
}

// Version 2 holds 2000 items, over 64 KB.
TEST(FilterSea, FilterFilesAreWrittenSafely) {
    // The version here selects the content and is not the one in the document, which stays 1. It
    // sets the number of items and is repeated in each Active element, so the two contents can be
    // told apart.
    const auto write = [](const std::string& path, int version) {
        std::wstring items;
        for (int i = 0; i < (version == 2 ? 2000 : 2); ++i)
            items += L"<Filter><Name>f" + std::to_wstring(i) + L"</Name><Active>" + std::to_wstring(version) +
                     L"</Active></Filter>";
        CFilterSea sea;
        // The write runs only if the text was parsed, and a failure of either step is passed on as
        // false.
        return sea.read_string((L"<Filter><Version>1</Version><Items>" + items + L"</Items></Filter>").c_str()) &&
               sea.write(platform::FromNativePath(path));
    };
    EXPECT_EQ(platform::testing::CheckStoredFileWriter(write, "filtergroups.xml"), "");
}

TEST(FilterCollection, NumbersAreWrittenWithAPointWhateverTheProcessLocale) {
    FixtureCollection f;
    const CString file = f.folder / L"locale.xml";
    f.collection.FilterGroupDefinitionFileName() = file;
    f.collection.Kick();
    // A null locale only queries the current setting. The answer is copied into a string at once,
    // since the next call to setlocale may overwrite the buffer it points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // German number format uses a decimal comma, so 0.1 would become "0,1" if the writer followed
    // the process locale. The test needs this locale to be installed.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    const bool written = f.collection.WriteFilterGroupDefinitionFile();
    // The locale belongs to the whole process, so it is restored before any check can end the
    // test.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(written);
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("<Limit>0.0001</Limit>"), std::string::npos);
    EXPECT_NE(text.find("<Width>0.1</Width>"), std::string::npos);
    EXPECT_EQ(text.find("0,1"), std::string::npos) << text;
}

// No file was read before, so there is no kept document to start from and the writer has to
// produce every element the schema asks for.
TEST(FilterCollection, NewCollectionWritesAFileThatReadsBack) {
    TestFolder folder;
    CFilterCollection collection;
    collection.FilterGroupDefinitionFileName() = folder / L"new.xml";
    auto* filter = new CPolynomialFilter;
    filter->name(L"bw");
    filter->type(type_highpass);
    filter->polynomial(poly_butterworth);
    // Although the size is 2, the high-pass has a single frequency, as the comparison after
    // reading back shows.
    filter->resize(2);
    filter->frequencies()[0] = 20.0f;
    collection.Filters().insert({0, filter});
    CFilterGroup group;
    group.name(L"all");
    // The 0 is the key under which the filter was inserted above. In the file the member is stored
    // by name and is turned back into a key on reading.
    group.insert({0, true});
    collection.FilterGroups().insert({0, group});
    collection.Kick();
    ASSERT_TRUE(collection.WriteFilterGroupDefinitionFile());
    EXPECT_EQ(ValidateWithSchema(folder / L"new.xml"), 0) << ReadText(folder / L"new.xml");

    CFilterCollection back;
    back.FilterGroupDefinitionFileName() = folder / L"new.xml";
    ASSERT_TRUE(back.ReadFilterGroupDefinitionFile(true));
    ASSERT_EQ(back.Filters().size(), 1u);
    EXPECT_EQ(back.Filters().find(0)->second->frequencies(), std::vector<float>{20.0f});
    ASSERT_EQ(back.FilterGroups().size(), 1u);
    // One entry means that the member's name was found among the filters; an unknown name would
    // have been dropped.
    EXPECT_EQ(back.FilterGroups().find(L"all")->second.filterset().size(), 1u);
}
