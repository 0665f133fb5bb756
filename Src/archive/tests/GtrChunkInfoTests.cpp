/*
 * Checks which fields of chunk entries take part in copying, comparing, filtering and the exchange
 * with measurement references. Most tests start from one fully filled entry, change a single field
 * and look at whether equality or the merged result follows. The fields that count differ from one
 * operation to the next, and the tests pin down these differences.
 */
#include "archive/GtrChunkInfo.h"
#include "archive/MessungReferenz.h"

#include <gtest/gtest.h>

namespace {

// Every field differs from its default, so a field that is lost or reset shows up.
CGtrChunkInfo ChunkInfoTestEntry() {
    CGtrChunkInfo entry;
    entry.m_startInFile = 4711;
    entry.m_typeName = L"Typ";
    entry.m_baseType = L"Basis";
    entry.m_serial = L"S1";
    entry.m_bench = L"P1";
    entry.m_line = L"L1";
    entry.m_verdict = 1;
    entry.m_kind = 3;
    entry.m_testProperties = 5;
    entry.m_time = 1700000000;
    entry.m_runningNumber = 12;
    return entry;
}

}  // namespace

TEST(GtrChunkInfo, DefaultsCopiesAndComparison) {
    CGtrChunkInfo fresh;
    EXPECT_EQ(fresh.m_startInFile, 0u);
    EXPECT_EQ(fresh.m_verdict, 2);
    EXPECT_EQ(fresh.m_kind, 0);
    EXPECT_EQ(fresh.m_testProperties, 0u);
    EXPECT_EQ(fresh.m_runningNumber, -1);
    EXPECT_TRUE(fresh.m_typeName.IsEmpty() && fresh.m_serial.IsEmpty() && fresh.m_bench.IsEmpty());

    const CGtrChunkInfo entry = ChunkInfoTestEntry();
    CGtrChunkInfo copy(entry);
    EXPECT_TRUE(copy == entry);
    EXPECT_EQ(copy.m_runningNumber, 12);
    EXPECT_EQ(copy.m_startInFile, 4711u);
    // The bench does not count between two entries, unlike in the comparison with a measurement
    // reference further down.
    copy.m_bench = L"other bench";
    EXPECT_TRUE(copy == entry);
    // Each compared field, changed alone, makes the entries differ; case counts.
    copy = entry;
    copy.m_serial = L"s1";
    EXPECT_FALSE(copy == entry);
    copy = entry;
    copy.m_time += 1;
    EXPECT_FALSE(copy == entry);
    copy = entry;
    copy.m_baseType = L"B";
    EXPECT_FALSE(copy == entry);
}

TEST(GtrChunkInfo, FilterKeepsWhatEntriesShare) {
    CGtrChunkInfo filter = ChunkInfoTestEntry();
    CGtrChunkInfo other = ChunkInfoTestEntry();
    other.m_serial = L"S2";
    other.m_verdict = 0;
    other.m_testProperties = 1;
    other.m_startInFile = 1;
    // Fields that differ fall back to their defaults and are not combined: properties 5 and 1 give
    // 0, where a bitwise "and" would give 1. The start in the file takes no part and stays 4711.
    filter &= other;
    EXPECT_EQ(filter.m_typeName, L"Typ");
    EXPECT_TRUE(filter.m_serial.IsEmpty());
    EXPECT_EQ(filter.m_verdict, 2);
    EXPECT_EQ(filter.m_kind, 3);
    EXPECT_EQ(filter.m_testProperties, 0u);
    EXPECT_EQ(filter.m_startInFile, 4711u);
    EXPECT_EQ(filter.m_runningNumber, 12);

    // Clears only some fields: base type and time survive, so a filter used again still carries
    // them.
    filter.Empty();
    EXPECT_EQ(filter.m_baseType, L"Basis");
    EXPECT_EQ(filter.m_time, 1700000000);
    EXPECT_TRUE(filter.m_typeName.IsEmpty());
    EXPECT_EQ(filter.m_runningNumber, -1);
    EXPECT_EQ(filter.m_kind, 0);
}

TEST(GtrChunkInfo, TimeTexts) {
    CGtrChunkInfo entry = ChunkInfoTestEntry();
    setenv("TZ", "UTC0", 1);
    // The C library takes up the changed variable with this call. With UTC as local time the texts
    // no longer depend on the machine, and an offset of 3600 seconds moves 22:13 to 23:13.
    tzset();
    EXPECT_EQ(entry.ZeitTextIso(0), L"2023-11-14.22:13:20");
    EXPECT_EQ(entry.ZeitTextIso(3600), L"2023-11-14.23:13:20");
    // Taken back so that later tests in the same process do not run in UTC.
    unsetenv("TZ");
    tzset();
}

TEST(GtrDataChunkInfo, AssignmentKeepsTheContentWord) {
    CGtrDataChunkInfo source;
    source.m_startInFile = 99;
    source.m_kind = CGtrDataChunkInfo::Protocol;
    source.m_content = 7;
    source.m_mode = L"Drive";
    source.m_sensor = L"Mic";
    CGtrDataChunkInfo target;
    target.m_content = 3;
    // Assignment leaves the target's content word at 3 and takes the rest, while the copy
    // constructor checked below takes the 7 as well.
    target = source;
    EXPECT_EQ(target.m_content, 3);
    EXPECT_EQ(target.m_startInFile, 99u);
    EXPECT_TRUE(target == source);
    EXPECT_EQ(CGtrDataChunkInfo(source).m_content, 7);
    // The start in the file is copied but not compared.
    target.m_startInFile = 1;
    EXPECT_TRUE(target == source);
    target.m_location = L"x";
    EXPECT_FALSE(target == source);
}

TEST(GtrChunkInfo, EntriesAndMeasurementReferencesTakeEachOthersTest) {
    CMessungReferenzSammlung collection;
    // The collection hands out the reference and the test never deletes it, so the pointer is used
    // only while the collection lives.
    CMessungReferenz* reference = collection.NeueMessung();
    reference->EigenschaftenSetzen(1700000000, L"S1", L"Typ", L"Basis", L"P1", L"L1");
    reference->ErgebnisSetzen(0, 3, 5);
    // The first number arrives as the running number, the third as the start in the file.
    reference->HerkunftSetzen(-7, -1, 4096);
    CGtrChunkInfo entry;
    entry = static_cast<CMessungReferenz const*>(reference);
    EXPECT_EQ(entry.m_time, 1700000000);
    EXPECT_EQ(entry.m_typeName, L"Typ");
    EXPECT_EQ(entry.m_baseType, L"Basis");
    EXPECT_EQ(entry.m_serial, L"S1");
    EXPECT_EQ(entry.m_bench, L"P1");
    EXPECT_EQ(entry.m_line, L"L1");
    EXPECT_EQ(entry.m_verdict, 0);
    EXPECT_EQ(entry.m_kind, 3);
    EXPECT_EQ(entry.m_testProperties, 5u);
    EXPECT_EQ(entry.m_startInFile, 4096u);
    // The key is signed: a negative one stays negative.
    EXPECT_EQ(entry.m_runningNumber, -7);
    EXPECT_TRUE(entry == reference);
    EXPECT_FALSE(entry != reference);
    // The line, verdict and properties do not count; time, kind and the three texts do, with case.
    entry.m_line = L"L2";
    entry.m_verdict = 1;
    entry.m_testProperties = 0;
    EXPECT_TRUE(entry == reference);
    // The plus sign turns each lambda into a plain function pointer; without it they would have
    // five different types and could not share one list.
    for (auto change : {+[](CGtrChunkInfo& e) { e.m_time += 1; }, +[](CGtrChunkInfo& e) { e.m_kind = 1; },
                        +[](CGtrChunkInfo& e) { e.m_serial = L"s1"; }, +[](CGtrChunkInfo& e) { e.m_typeName = L"typ"; },
                        +[](CGtrChunkInfo& e) { e.m_bench = L"P2"; }}) {
        // Each change is made to a new copy, so every field is tested alone.
        CGtrChunkInfo changed = entry;
        change(changed);
        EXPECT_TRUE(changed != reference);
    }
    // Back to a reference of its own.
    CGtrChunkInfo other = ChunkInfoTestEntry();
    CMessungReferenz* fresh = collection.NeueMessung();
    // The transfer goes the other way and has to fill all the fields the comparison ignores too,
    // such as line and verdict.
    other.MRefTransfer(fresh);
    EXPECT_EQ(fresh->Zeitpunkt(), other.m_time);
    EXPECT_EQ(fresh->Seriennummer(), other.m_serial);
    EXPECT_EQ(fresh->TypName(), other.m_typeName);
    EXPECT_EQ(fresh->BasTypName(), other.m_baseType);
    EXPECT_EQ(fresh->PrfstdName(), other.m_bench);
    EXPECT_EQ(fresh->LinienName(), other.m_line);
    EXPECT_EQ(fresh->BewertungCode(), other.m_verdict);
    EXPECT_EQ(fresh->MessArtCode(), other.m_kind);
    EXPECT_EQ(fresh->TestPropsFlags(), other.m_testProperties);
    EXPECT_TRUE(other == fresh);
}
