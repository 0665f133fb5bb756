/*
 * Checks the archive's store of named additional items: the text for a time zone, changes within a
 * reserved width, the stored form and the collection from the configuration. A reserved width
 * keeps room for later changes, so a longer text can take the place of a shorter one without
 * altering the chunk's length. Setting an item anew drops its width, which is why the tests set
 * the text first and the width after it. Reading a chunk replaces what the store held before,
 * while FillDataContent gathers items from two configuration seas and publishes the collected
 * list.
 */
#include "CairnelTestSupport.h"

#include "archive/GtrInfoStore.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

using namespace cairnel_test;

// The bias is in minutes and counts against the UTC offset, so -60 becomes +1h. Whatever is left
// beyond whole hours shows as a half: -345 is 5 hours and 45 minutes and still reads +5½h. A bias
// of 30 has no whole hour but keeps its sign, as -0½h.
TEST(InfoStore, TimeZoneTexts) {
    struct Case {
        int bias;
        wchar_t const* text;
    };
    // Half-hour zones keep their bias; the text gives the whole hours and a half.
    const Case cases[] = {{-60, L"-60 (UTC +1h)"},    {0, L"0 (UTC +0h)"},      {120, L"120 (UTC -2h)"},
                          {-330, L"-330 (UTC +5½h)"}, {210, L"210 (UTC -3½h)"}, {-345, L"-345 (UTC +5½h)"},
                          {-570, L"-570 (UTC +9½h)"}, {30, L"30 (UTC -0½h)"}};
    for (Case const& c : cases)
        EXPECT_EQ(CGtrInfoStore::TimeZoneText(c.bias), c.text) << c.bias;
}

TEST(InfoStore, ChangingItemsWithinTheirReservedWidth) {
    ArchiveTree tree;
    CGtrInfoStore& info = *tree.info;
    info.ZusatzInfoSetzen(L"Note", L"12345");
    info.SetReservedWidth(L"Note", 5);
    EXPECT_TRUE(info.ZusatzInfoAendern(L"Note", L"abcde", false));
    // Six bytes do not fit into five. Without leave to cut, the change is refused and the old text
    // stays.
    EXPECT_FALSE(info.ZusatzInfoAendern(L"Note", L"abcdef", false));
    EXPECT_EQ(info.ZusatzInfo(L"Note"), L"abcde");
    // The last argument allows cutting: the text loses its sixth letter and the call still
    // succeeds.
    EXPECT_TRUE(info.ZusatzInfoAendern(L"Note", L"uvwxyz", true));
    EXPECT_EQ(info.ZusatzInfo(L"Note"), L"uvwxy");
    // Widths count bytes of the stored form: "ääa" takes five.
    EXPECT_TRUE(info.ZusatzInfoAendern(L"Note", L"ääa", false));
    EXPECT_FALSE(info.ZusatzInfoAendern(L"Note", L"äää", false));
    // Three times two bytes make six. A cut at five would split the last letter, so it goes as a
    // whole and four bytes remain.
    EXPECT_TRUE(info.ZusatzInfoAendern(L"Note", L"äää", true));
    EXPECT_EQ(info.ZusatzInfo(L"Note"), L"ää");
    // Changing never creates an item, not even with cutting allowed.
    EXPECT_FALSE(info.ZusatzInfoAendern(L"Missing", L"x", true));
    info.ZusatzInfoSetzen(L"Note", L"longer than five");
    // Setting the item anew has dropped the width of five, so the following changes meet an item
    // without one.
    EXPECT_EQ(info.ReservedWidth(L"Note"), 0u);
    // Without a reserved width an item cannot be changed in place, cut or not; only emptied.
    EXPECT_FALSE(info.ZusatzInfoAendern(L"Note", L"x", false));
    EXPECT_FALSE(info.ZusatzInfoAendern(L"Note", L"x", true));
    EXPECT_EQ(info.ZusatzInfo(L"Note"), L"longer than five");
    EXPECT_TRUE(info.ZusatzInfoAendern(L"Note", L"", false));
    EXPECT_EQ(info.ZusatzInfo(L"Note"), L"");
}

// Writes two comments of different length, the second with letters of more than one byte, both
// well within the 40 reserved bytes. The chunk must come out equally long, or a comment could not
// be replaced in place.
TEST(InfoStore, NonAsciiCommentKeepsTheChunkLength) {
    std::vector<uint32_t> lengths;
    for (wchar_t const* comment : {L"abc", L"äöüß€ in full"}) {
        ArchiveTree tree;
        tree.info->ZusatzInfoSetzen(L"Comment", comment);
        tree.info->SetReservedWidth(L"Comment", 40);
        const auto path = TempPath("comment.mzq");
        {
            CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
            WriteTree(tree, file);
        }
        // Taken after writing, when the chunk has its length on file.
        lengths.push_back(tree.info->ChunkLength());
        ArchiveTree read;
        CFile file(CString(path.c_str()), CFile::modeRead);
        ASSERT_EQ(read.main->ReadChunk(file), 1);
        EXPECT_EQ(read.info->ReservedWidth(L"Comment"), 40u);
        // The text read back only has to begin with the comment; what fills the reserved width may
        // follow it.
        EXPECT_TRUE(read.info->ZusatzInfo(L"Comment").Find(comment) == 0);
    }
    EXPECT_EQ(lengths[0], lengths[1]);
}

TEST(InfoStore, ReadingMirrorsTheFile) {
    ArchiveTree writer;
    // The colon at the end is not part of the name: the item is found below as "Kept".
    writer.info->ZusatzInfoSetzen(L"Kept:", L"1");
    const auto path = TempPath("mirror.mzq");
    {
        CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
        WriteTree(writer, file);
    }
    ArchiveTree read;
    // An item the file does not have, put in before reading to show that reading clears the store
    // and does not merge.
    read.info->ZusatzInfoSetzen(L"Stale", L"x");
    CFile file(CString(path.c_str()), CFile::modeRead);
    ASSERT_EQ(read.main->ReadChunk(file), 1);
    EXPECT_FALSE(read.info->HatZusatzInfo(L"Stale"));
    EXPECT_EQ(read.info->ZusatzInfo(L"Kept"), L"1");
    EXPECT_EQ(read.info->ZusatzInfos()->GetCount(), 1);

    ArchiveTree empty;
    const auto emptyPath = TempPath("no-items.mzq");
    {
        CFile out(CString(emptyPath.c_str()), CFile::modeCreate | CFile::modeWrite);
        WriteTree(empty, out);
    }
    CFile in(CString(emptyPath.c_str()), CFile::modeRead);
    // Reads into the same tree, which still holds "Kept" from the first file. A file without items
    // must empty the store as well.
    ASSERT_EQ(read.main->ReadChunk(in), 1);
    EXPECT_EQ(read.info->ZusatzInfos()->GetCount(), 0);
}

namespace {

// Members are built in this order and destroyed in reverse, so the recorder is already there when
// the seas are set up and still there when they go.
class InfoStoreSeaTest : public ::testing::Test {
protected:
    seatest::ReportRecorder reports;
    seatest::ScopedSeas seas;
};

}  // namespace

TEST_F(InfoStoreSeaTest, ItemsCollectedFromTheConfiguration) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    CResourceSea* application = CSeaBase::ApplicationSea();
    messages->LookupSetString(L"ArchiveInfosComment", L"abc");
    messages->LookupSetInt(L"ArchiveInfosCommentReservedLen", 80);
    messages->LookupSetInt(L"GeneralDbVersion", 4);
    application->LookupSetString(L"Software-Version", L"1.2");
    application->SetLine(L"Shift", L"\"Early\"");
    // A line in the application's list names an item and the sea to take its value from. Colons
    // around a name are dropped and one inside becomes a dot, so ":Bench:Name:" is the item
    // "Bench.Name".
    application->AddListLine(L"AdditionalArchiveInfos", L"\"Serial:\" Messages");
    application->AddListLine(L"AdditionalArchiveInfos", L"\":Bench:Name:\" Application");
    application->AddListLine(L"AdditionalArchiveInfos", L"Shift Application");
    application->SetLine(L"Blank", L"");
    application->AddListLine(L"AdditionalArchiveInfos", L"Blank Application");
    application->AddListLine(L"AdditionalArchiveInfos", L"Absent Application");
    // A line in the messages' list brings its own value and a reserved width. "Shift" meets a
    // different value from the application here, while "Bench.Name" has none there to conflict
    // with.
    messages->AddListLine(L"AdditionalArchiveInfos", L"Bench.Name \"Prüfstand 7\" 0");
    messages->AddListLine(L"AdditionalArchiveInfos", L"Shift Late 12");
    messages->AddListLine(L"AdditionalArchiveInfos", L"Empty {-} 0");

    // Setting up has reported nothing, so the reports checked below come from the filling.
    EXPECT_TRUE(reports.Reports().empty());
    ArchiveTree tree;
    tree.info->FillDataContent();
    CGtrInfoStore& info = *tree.info;
    EXPECT_FALSE(info.DatenErhalten());
    EXPECT_EQ(info.InfoLayout(), 2u);
    EXPECT_EQ(info.ZusatzInfo(L"Comment"), L"abc");
    EXPECT_EQ(info.ReservedWidth(L"Comment"), 80u);
    EXPECT_EQ(info.ZusatzInfo(L"{SoftwareVersion}"), L"Sonvara 1.2");
    EXPECT_EQ(info.ZusatzInfo(L"{GeneralDbVersion}"), L"4");
    // No such version was configured, which gives -1 instead of leaving the item out.
    EXPECT_EQ(info.ZusatzInfo(L"{CandidateDbVersion}"), L"-1");
    EXPECT_TRUE(info.HatZusatzInfo(L"{LocalTimeZone}"));
    EXPECT_FALSE(info.HatZusatzInfo(L"Serial"));
    EXPECT_EQ(info.ZusatzInfo(L"Bench.Name"), L"Prüfstand 7");
    // The application's value wins over "Late", yet the width of 12 is taken from the losing line,
    // and the conflict is reported once.
    EXPECT_EQ(info.ZusatzInfo(L"Shift"), L"Early");
    EXPECT_EQ(info.ReservedWidth(L"Shift"), 12u);
    EXPECT_TRUE(info.ZusatzInfo(L"Blank").IsEmpty());
    EXPECT_EQ(info.ReservedWidth(L"Blank"), 0u);
    // A missing value gives a dash of width 1, unlike "Blank", whose line exists but is empty and
    // which stays empty with width 0.
    EXPECT_EQ(info.ZusatzInfo(L"Absent"), L"-");
    EXPECT_EQ(info.ReservedWidth(L"Absent"), 1u);
    EXPECT_TRUE(info.HatZusatzInfo(L"Empty"));
    // The braces with a dash in the list line stand for an empty text.
    EXPECT_TRUE(info.ZusatzInfo(L"Empty").IsEmpty());
    EXPECT_EQ(reports.Containing(L"conflicting entries for 'Shift'").size(), 1u);
    EXPECT_TRUE(reports.Containing(L"conflicting entries for 'Bench.Name'").empty());
    CResourceList published(messages, L"CollectedAdditionalArchiveInfos");
    EXPECT_EQ(published.NrElements(), unsigned(info.ZusatzInfos()->GetCount()));
}
