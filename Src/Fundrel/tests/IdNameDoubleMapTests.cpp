/*
 * Tests a two-way map between integer ids and names, first in memory and then through its binary
 * file form. The in-memory tests fix what insert does to both directions, how pruning works and
 * when the change stamp moves. The file tests use a fixture that passes bytes through one
 * temporary file, so a test can write a map, alter the bytes and read them back. They rely on the
 * byte layout that WritesTheBinaryFormFieldByField pins down: a six-byte header, then an id, a
 * length byte and UTF-8 text for each entry.
 */
#include "Fundrel/IdNameDoubleMap.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Write and Read use the same path and each replaces its content, so a test has to work with the
// returned bytes and not with what an earlier call left on disk.
class IdNameFile : public ::testing::Test {
protected:
    void SetUp() override { m_path = m_folder / "map.bin"; }

    CString Path() const { return CString(m_path.c_str()); }

    // Returns the file's bytes even if to_file reports false; fits receives that result, so a test
    // can look at a shortened form as well.
    Bytes Write(CIdNameDoubleMap const& map, bool* fits = nullptr) {
        {
            // The inner scope closes this file before the stream below opens it, so the stream
            // sees all that was written.
            CFile file(Path(), CFile::modeCreate | CFile::modeWrite);
            bool ok = map.to_file(file);
            if (fits)
                *fits = ok;
        }
        std::ifstream in(m_path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Stores the bytes as the whole file and parses them. The position after parsing tells how
    // many bytes from_file consumed.
    bool Read(CIdNameDoubleMap& map, Bytes const& bytes, ULONGLONG* position = nullptr) {
        {
            // Truncation removes the rest of a longer earlier file, and the scope flushes and
            // closes the stream before CFile opens the path.
            std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        CFile file(Path(), CFile::modeRead);
        bool ok = map.from_file(file);
        if (position)
            *position = file.GetPosition();
        return ok;
    }

    platform::testing::TempFolder m_folder;
    std::filesystem::path m_path;
};

}  // namespace

TEST(CIdNameDoubleMap, SameNameUnderANewIdKeepsTheEarlierIdForLookup) {
    CIdNameDoubleMap map;
    map.insert(5, L"a");
    // Id 7 is new, so it is added beside id 5 and both carry the name, but the direction from name
    // to id holds one entry and keeps 5.
    map.insert(7, L"a");
    EXPECT_EQ(map.get_name(5), CString(L"a"));
    EXPECT_EQ(map.get_name(7), CString(L"a"));
    EXPECT_EQ(map.get_id(L"a"), 5);
    EXPECT_EQ(map.size(), 2u);
}

TEST(CIdNameDoubleMap, RenamingAnIdDropsItsOldName) {
    CIdNameDoubleMap map;
    map.insert(5, L"a");
    map.insert(5, L"b");
    EXPECT_EQ(map.get_id(L"a"), -1);
    EXPECT_EQ(map.get_id(L"b"), 5);
    EXPECT_EQ(map.TheNameIdMap().size(), 1u);
}

TEST(CIdNameDoubleMap, GivingAnIdAnotherIdsNameTakesTheNameAway) {
    CIdNameDoubleMap map;
    map.insert(5, L"a");
    map.insert(6, L"b");
    // Id 6 exists already, so this is a renaming. Unlike a new id, it takes the name over: id 5
    // vanishes altogether and the old name b with it.
    map.insert(6, L"a");
    EXPECT_FALSE(map.knows_id(5));
    EXPECT_EQ(map.get_id(L"a"), 6);
    EXPECT_EQ(map.get_id(L"b"), -1);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.TheNameIdMap().size(), 1u);
}

TEST(CIdNameDoubleMap, NewNamesGetTheSmallestFreeId) {
    CIdNameDoubleMap map;
    EXPECT_EQ(map.insert(L"x"), 0);
    EXPECT_EQ(map.insert(L"y"), 1);
    // Frees id 0, which the next unknown name gets. The known name y only returns the id it has.
    map.erase(0);
    EXPECT_EQ(map.insert(L"z"), 0);
    EXPECT_EQ(map.insert(L"y"), 1);
    EXPECT_EQ(map.size(), 2u);
    // Ids 0, 1 and 3 are now taken, so the next two new names fill the gap at 2 and then go on at
    // 4.
    map.insert(3, L"w");
    EXPECT_EQ(map.insert(L"v"), 2);
    EXPECT_EQ(map.insert(L"u"), 4);
}

TEST(CIdNameDoubleMap, UnknownIdsAndNamesGiveEmptyAndMinusOne) {
    CIdNameDoubleMap map;
    map.insert(1, L"Name");
    // An empty result does not by itself prove that the id is absent, since an empty name can be
    // stored too, as id 12 in a file test below.
    EXPECT_TRUE(map.get_name(2).IsEmpty());
    EXPECT_EQ(map.get_id(L"name"), -1);  // exact, case-sensitive
    EXPECT_EQ(map.get_id(L"Name "), -1);
}

TEST(CIdNameDoubleMap, IteratesInIdOrder) {
    CIdNameDoubleMap map;
    // The ids go in out of order and one is negative, so the expected sequence can come only from
    // signed ordering.
    map.insert(9, L"c");
    map.insert(-3, L"a");
    map.insert(4, L"b");
    std::vector<int> ids;
    std::wstring names;
    for (auto it = map.begin(); it != map.end(); ++it) {
        ids.push_back(CIdNameDoubleMap::get_id(it));
        names += CIdNameDoubleMap::get_name(it).GetString();
    }
    EXPECT_EQ(ids, (std::vector<int>{-3, 4, 9}));
    EXPECT_EQ(names, L"abc");
}

TEST(CIdNameDoubleMap, PruningRemovesOnlyUnconfirmedIds) {
    CIdNameDoubleMap map;
    for (int id = 0; id < 5; ++id)
        map.insert(id, CString(static_cast<wchar_t>(L'a' + id)));
    // Starts a pruning run in which every present id counts as unused until id_in_use confirms it.
    // remove_unused_ids then drops 0, 2 and 4 in both directions.
    map.collect_ids();
    map.id_in_use(1);
    map.id_in_use(3);
    // Confirming an id that the map does not hold neither adds it nor disturbs the run.
    map.id_in_use(42);
    map.remove_unused_ids();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_TRUE(map.knows_id(1));
    EXPECT_TRUE(map.knows_id(3));
    EXPECT_EQ(map.get_id(L"c"), -1);
    // Outside a pruning run nothing is pending.
    map.remove_unused_ids();
    EXPECT_EQ(map.size(), 2u);
}

TEST(CIdNameDoubleMap, CopiesAreIndependent) {
    CIdNameDoubleMap map;
    map.insert(1, L"a");
    CIdNameDoubleMap copy(map);
    copy.insert(1, L"b");
    EXPECT_EQ(map.get_id(L"a"), 1);
    EXPECT_EQ(copy.get_id(L"b"), 1);
    auto const& self = map;
    // An assignment that cleared its target before copying would lose the entry here.
    map = self;  // self-assignment
    EXPECT_EQ(map.get_name(1), CString(L"a"));
    map.reset();
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.TheNameIdMap().empty());
}

TEST(CIdNameDoubleMap, StampChangesWithEveryChangeAndIsNoOtherMaps) {
    CIdNameDoubleMap map, other;
    // Two empty maps already differ, so a stamp identifies one state of one map and says nothing
    // about equal content.
    EXPECT_NE(map.stamp(), other.stamp());
    // Runs one change and reports whether the stamp moved. The calls below build on each other: a
    // must still be known when it is inserted again, and is erased only after that.
    auto changes = [&](auto&& change) {
        const auto before = map.stamp();
        change();
        return map.stamp() != before;
    };
    EXPECT_TRUE(changes([&] { map.insert(1, L"a"); }));
    EXPECT_TRUE(changes([&] { map.insert(L"b"); }));
    EXPECT_FALSE(changes([&] { map.get_id(L"a"); }));
    EXPECT_FALSE(changes([&] { map.insert(L"a"); })) << "a known name changes nothing";
    EXPECT_TRUE(changes([&] { map.erase(1); }));
    // The assigned map gets a new stamp of its own and does not take over the one of its source,
    // so something remembered under a stamp cannot be mistaken for another map's.
    EXPECT_TRUE(changes([&] { map = other; }));
    EXPECT_NE(map.stamp(), other.stamp());
    CIdNameDoubleMap copy(map);
    EXPECT_NE(copy.stamp(), map.stamp());
    EXPECT_TRUE(changes([&] { map.reset(); }));
    // After the reset this is the only entry, and nothing confirms it, so the pruning below really
    // removes something.
    map.insert(2, L"c");
    map.collect_ids();
    EXPECT_TRUE(changes([&] { map.remove_unused_ids(); }));
}

TEST(CIdNameDoubleMap, DumpListsEntriesUnderTheTitle) {
    CIdNameDoubleMap map;
    map.insert(7, L"seven");
    map.insert(1234, L"big");
    CString out;
    map.DumpString(out, L"Keys");
    // Ids are right-aligned to three places and longer ones simply take more room, as 1234 does.
    EXPECT_EQ(out, CString(L"Keys\n\t  7 \tseven\n\t1234 \tbig\n"));

    CIdNameDoubleMap longName;
    longName.insert(1, CString(L'x', 600));
    longName.DumpString(out, L"");
    // The text starts afresh on each call: one line break after the empty title, then the entry.
    // That line would have 607 characters and is cut to 499.
    EXPECT_EQ(out.GetLength(), 1 + 499);
}

TEST_F(IdNameFile, EmptyMapIsSixZeroBytesAndReadingThemEmptiesAMap) {
    CIdNameDoubleMap empty;
    Bytes bytes = Write(empty);
    // Four zero bytes and a two-byte count of zero.
    EXPECT_EQ(bytes, Bytes(6, 0));
    CIdNameDoubleMap map;
    map.insert(3, L"d");
    EXPECT_TRUE(Read(map, bytes));
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.TheNameIdMap().empty());
}

TEST_F(IdNameFile, WritesTheBinaryFormFieldByField) {
    CIdNameDoubleMap map;
    map.insert(2, L"b");
    map.insert(-1, L"\u00e4");
    // After the header with count 2 comes id -1 as four 0xFF bytes, length 2 and the UTF-8 bytes
    // of the umlaut, then id 2 with length 1. Numbers are stored low byte first. Entries follow id
    // order and not insertion order, and the length counts bytes, not characters.
    Bytes expected{0, 0, 0, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0xC3, 0xA4, 2, 0, 0, 0, 1, 'b'};
    EXPECT_EQ(Write(map), expected);
}

TEST_F(IdNameFile, ReadingReplacesTheMapByTheFilesEntries) {
    CIdNameDoubleMap source;
    source.insert(1, L"a");
    source.insert(2, L"b");
    Bytes bytes = Write(source);
    CIdNameDoubleMap map;
    // Id 2 collides with an entry of the file and id 3 does not, so a merge instead of a
    // replacement would show in either.
    map.insert(2, L"c");
    map.insert(3, L"d");
    EXPECT_TRUE(Read(map, bytes));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.get_name(1), CString(L"a"));
    EXPECT_EQ(map.get_name(2), CString(L"b"));
    EXPECT_EQ(map.get_id(L"c"), -1);
    EXPECT_EQ(map.get_id(L"d"), -1);
    EXPECT_FALSE(map.knows_id(3));
}

TEST_F(IdNameFile, NonAsciiNamesComeBackUnchanged) {
    CIdNameDoubleMap source;
    source.insert(10, L"Drehzahl \u00fcber Grenzwert \u2264 5 \u00b5m/s\u00b2");
    // The first character lies outside the 16-bit range and takes four bytes in UTF-8.
    source.insert(11, L"\U0001F600 \u4e2d\u6587");
    source.insert(12, L"");
    CIdNameDoubleMap map;
    EXPECT_TRUE(Read(map, Write(source)));
    EXPECT_EQ(map.TheIdNameMap(), source.TheIdNameMap());
    EXPECT_EQ(map.TheNameIdMap(), source.TheNameIdMap());
}

// Found by the fuzz target: a name holding a NUL byte compared equal to its part before the
// NUL, so an id renamed to that part left the other direction of the map pointing elsewhere.
TEST_F(IdNameFile, NamesEndAtANulByte) {
    const Bytes bytes = {0, 0, 0, 0, 3, 0,                     // header, three entries
                         1, 0, 0, 0, 4, 0,   'x', 0xC3, 0x9F,  // id 1 "\0x\u00df"
                         9, 0, 0, 0, 2, 'n', 'n',              // id 9 "nn"
                         9, 0, 0, 0, 0};                       // id 9 renamed ""
    CIdNameDoubleMap map;
    ASSERT_TRUE(Read(map, bytes));
    // Checks that the two directions agree: the id found under a name must itself carry that name.
    for (auto const& [name, id] : map.TheNameIdMap())
        EXPECT_EQ(map.get_name(id), name) << id;
    // Holds whether id 1 is still there with an empty name or was dropped when id 9 took that
    // name, since both read as empty.
    EXPECT_EQ(map.get_name(1), CString());
    EXPECT_EQ(map.get_name(9), CString());
    CIdNameDoubleMap again;
    ASSERT_TRUE(Read(again, Write(map)));
    EXPECT_EQ(again.TheIdNameMap(), map.TheIdNameMap());
}

TEST_F(IdNameFile, ReadingStopsAtTheEndOfTheFormAndLeavesFollowingData) {
    CIdNameDoubleMap source;
    source.insert(4, L"four");
    Bytes bytes = Write(source);
    std::size_t formLength = bytes.size();
    bytes.push_back(0xAB);
    bytes.push_back(0xCD);
    CIdNameDoubleMap map;
    ULONGLONG position = 0;
    EXPECT_TRUE(Read(map, bytes, &position));
    // The two extra bytes remain unread, so the form can be followed by other data in the same
    // file.
    EXPECT_EQ(position, formLength);
    EXPECT_EQ(map.get_id(L"four"), 4);
}

TEST_F(IdNameFile, TruncatedOrOvercountedDataFailsAndLeavesTheMapUnchanged) {
    CIdNameDoubleMap source;
    source.insert(1, L"alpha");
    source.insert(2, L"beta");
    Bytes whole = Write(source);
    Bytes overcounted = whole;
    // Bytes 4 and 5 hold the count, low byte first.
    overcounted[4] = 0xFF;  // claims 255 entries
    overcounted[5] = 0x00;
    // The three-byte piece ends inside the header. The loop adds each length from a bare header up
    // to one byte short of the whole, so the data breaks off in ids, lengths and names alike.
    std::vector<Bytes> broken{overcounted, Bytes(whole.begin(), whole.begin() + 3)};
    for (std::size_t cut = 6; cut < whole.size(); ++cut)
        broken.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    for (Bytes const& bytes : broken) {
        CIdNameDoubleMap map;
        // This entry must survive each failed read, so from_file may not change the map before the
        // whole form has proved readable.
        map.insert(7, L"kept");
        EXPECT_FALSE(Read(map, bytes)) << bytes.size();
        EXPECT_EQ(map.size(), 1u) << bytes.size();
        EXPECT_EQ(map.get_id(L"kept"), 7) << bytes.size();
    }
}

TEST_F(IdNameFile, NamesLongerThanTheFormHoldAreCutAtACharacterBoundary) {
    CIdNameDoubleMap source;
    source.insert(1, CString(L'\u00e4', 200));  // 400 bytes of UTF-8
    bool fits = true;
    Bytes bytes = Write(source, &fits);
    EXPECT_FALSE(fits);
    // Byte 10 is the first length byte, after six header bytes and four of the id. One byte can
    // count up to 255, but each umlaut takes two, so 127 of them or 254 bytes fit and no character
    // is split.
    EXPECT_EQ(bytes[10], 254);
    CIdNameDoubleMap map;
    EXPECT_TRUE(Read(map, bytes));
    EXPECT_EQ(map.get_name(1), CString(L'\u00e4', 127));
}

TEST_F(IdNameFile, MoreEntriesThanTheCountHoldsWriteAReadableForm) {
    CIdNameDoubleMap source;
    // All ids can share one name because each of them is new when inserted.
    for (int id = 0; id < 65537; ++id)
        source.insert(id, L"n");
    bool fits = true;
    Bytes bytes = Write(source, &fits);
    EXPECT_FALSE(fits);
    // The count is held at 65535 and matches the entries written, ids 0 to 65534. Taken modulo
    // 65536, 65537 would have become 1.
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(bytes[5], 0xFF);
    CIdNameDoubleMap map;
    EXPECT_TRUE(Read(map, bytes));
    EXPECT_EQ(map.size(), 65535u);
    EXPECT_FALSE(map.knows_id(65535));
}
