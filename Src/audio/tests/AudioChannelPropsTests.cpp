// Channel properties and the side records: defaults, signal ids of coded channels, orders, the
// record's own round trip, the sea list and the pools.
#include "audio/AudioChannelProps.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <gtest/gtest.h>

using AudioFile::CAudioChannelProps;
using AudioFile::CAudioChannelPropsList;
using AudioFile::CRecordPool;
using AudioFile::CuePointInfo;

// One call with 33 must turn three queries true at once: flag 2, ToAdd and ToChange. The closing
// comparison does not cover the Vyr name, since operator== passes over it, as the test of the
// comparisons shows.
TEST(AudioChannelProps, DefaultsAndReset) {
    CAudioChannelProps props;
    EXPECT_EQ(props.m_name, CString(L"?"));
    EXPECT_EQ(props.m_signalId, -1);
    EXPECT_EQ(props.m_unit.unit(), 12u);
    EXPECT_EQ(props.m_logRef, 1e-5f);
    EXPECT_EQ(props.m_dataType, 2);
    EXPECT_EQ(props.m_pulsesPerRev, 1);
    EXPECT_EQ(props.m_sourceIdx, -1);
    props.m_calibFactor = 3.0f;
    props.SetEditorBit(33, true);
    EXPECT_TRUE(props.HasEditorFlag(2));
    EXPECT_TRUE(props.ToAdd());
    EXPECT_TRUE(props.ToChange());
    props.Reset();
    EXPECT_TRUE(props == CAudioChannelProps());
}

// A coded channel, data type 3, packs two ids into one number: the main id in the high 16 bits and
// a partner in the low 16. AppSigId answers the partner, or the main id when the low half is
// 0xFFFF. With data type 2 nothing is unpacked, so (5 << 16) | 7 comes back whole as 327687.
TEST(AudioChannelProps, CodedChannelSignalIds) {
    struct Case {
        int dataType;
        int signalId;
        int appSigId;
    } const cases[] = {{3, (5 << 16) | 0xFFFF, 5}, {3, (5 << 16) | 7, 7}, {2, (5 << 16) | 7, (5 << 16) | 7}};
    for (Case const& c : cases) {
        CAudioChannelProps props;
        props.m_dataType = c.dataType;
        props.m_signalId = c.signalId;
        EXPECT_EQ(props.AppSigId(), c.appSigId) << c.signalId;
    }
    CAudioChannelProps props;
    // 0xFFFF0007 is negative as an int (-65529). The low word must still come out as a plain 7,
    // without the sign bits of the upper half.
    props.m_signalId = int(0xFFFF0007u);
    EXPECT_EQ(props.AppSigIdLW(), 7);
}

TEST(AudioChannelProps, FactorsPredicatesAndComparisons) {
    CAudioChannelProps a;
    // The absolute factor is the product of both factors: 2.0 * 0.5 = 1.0, and 0 as soon as the
    // scale factor is 0. These values are exact in binary, so EXPECT_EQ is enough for the floats.
    a.m_calibFactor = 2.0f;
    a.m_scaleFactor = 0.5f;
    EXPECT_EQ(a.ToAbsoluteFactor(), 1.0f);
    a.m_scaleFactor = 0.0f;
    EXPECT_EQ(a.ToAbsoluteFactor(), 0.0f);

    CAudioChannelProps b;
    // The field keeps 19 characters, so the cut falls right after the blank behind "than". The
    // name is no part of operator==, which is why b still equals a fresh object; tests that care
    // about it have to compare it on its own.
    b.SetVyrChannelName(L"a name longer than nineteen");
    EXPECT_EQ(std::wstring(b.VyrChannelName()), L"a name longer than ");
    EXPECT_TRUE(b == CAudioChannelProps());

    CAudioChannelProps speed, sensor;
    // In order 1 the channel of signal type 2 comes before the one of type 1, so this order does
    // not follow the bare number of the type.
    speed.m_signalType = 2;
    sensor.m_signalType = 1;
    sensor.m_kind = 2;
    EXPECT_TRUE(speed.IsLessThan(sensor, 1));
    EXPECT_FALSE(sensor.IsLessThan(speed, 1));
    EXPECT_TRUE(speed.IsLessOrEqual(sensor, 1));
    EXPECT_TRUE(speed.IsSpeedChannel());
    EXPECT_TRUE(sensor.IsAnalogChannel());
    EXPECT_TRUE(sensor.IsNormalChannel());
    sensor.m_kind = 1;
    EXPECT_FALSE(sensor.IsNormalChannel());

    CAudioChannelProps exportChannel;
    // The scale factor becomes the reciprocal of the first argument, 1 / 4 = 0.25. The flag
    // chooses between signal types 11 and 9. The second call works on the same object and has to
    // replace both values; its argument 0 gives the factor 1 instead of a division by zero.
    exportChannel.SetToFueGroeExportChannel(4.0f, true);
    EXPECT_EQ(exportChannel.m_signalType, 11);
    EXPECT_EQ(exportChannel.m_scaleFactor, 0.25f);
    exportChannel.SetToFueGroeExportChannel(0.0f, false);
    EXPECT_EQ(exportChannel.m_signalType, 9);
    EXPECT_EQ(exportChannel.m_scaleFactor, 1.0f);
}

TEST(AudioChannelProps, RecordReadsBackWithTheRangeOfAnAnalogChannel) {
    CAudioChannelProps props;
    props.SetProps(L"Mikrofon \u00E4", 12, CMeasuringUnit(CMeasuringUnit::muPascal, -3, 1, 1.0f, 0));
    props.m_kind = 2;
    props.m_dcOffset = 0.5f;
    props.SetVyrChannelName(L"AI 3");
    std::vector<uint8_t> bytes;
    platform::le::LeWriter out(bytes);
    props.WriteToFile(out);
    // The name has 10 characters of two bytes each, so the record takes 101 + 20 = 121 bytes. A
    // change in the layout of the record shows here first.
    EXPECT_EQ(bytes.size(), size_t(101 + 2 * 10));
    platform::le::LeReader in(bytes.data(), bytes.size());
    CAudioChannelProps back;
    ASSERT_TRUE(back.ReadFromFile(in));
    EXPECT_EQ(in.remaining(), 0u);
    // The range was not set before writing. The reader fills in 29.6 because the channel is of
    // kind 2, so the range is put back to 0 before the two records are compared.
    EXPECT_EQ(back.m_rangeValue, 29.6f);
    back.m_rangeValue = 0.0f;
    EXPECT_TRUE(back == props);
    // Each proper prefix of the record, from 0 to 120 bytes, must be refused. A reader that took a
    // short record would hand on fields it had not read.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        platform::le::LeReader shortReader(bytes.data(), cut);
        CAudioChannelProps partial;
        EXPECT_FALSE(partial.ReadFromFile(shortReader)) << cut;
    }
}

TEST(AudioChannelProps, SeaListKeepsItsSixValues) {
    CResourceSea sea;
    CResourceList list(&sea, L"Kanaele");
    CAudioChannelPropsList props;
    props.Resize(2);
    props.At(0)->m_name = L"A";
    props.At(1)->m_name = L"B";
    props.At(1)->m_signalId = 9;
    props.At(1)->m_editorFlags = 16;
    props.WriteToSeaList(list);
    CAudioChannelPropsList back;
    back.ReadFromSeaList(list);
    ASSERT_EQ(back.Count(), 2u);
    EXPECT_TRUE(back == props);
    // The editor flags get a check of their own, so that their round trip does not depend on what
    // operator== compares.
    EXPECT_EQ(back.At(1)->m_editorFlags, 16);

    // A line holding just a name in column 0 is still a valid entry: the missing columns leave the
    // defaults, such as signal id -1. Reading into a list that already holds two records replaces
    // them, hence the count of 1.
    CResourceList only(&sea, L"Nur");
    only.AddLineTail()->SetString(CString(L"name"), 0);
    back.ReadFromSeaList(only);
    ASSERT_EQ(back.Count(), 1u);
    EXPECT_EQ(back.At(0)->m_name, CString(L"name"));
    EXPECT_EQ(back.At(0)->m_signalId, -1);
}

TEST(AudioChannelProps, PoolsReuseTheirRecords) {
    // The third Next goes beyond the initial size of 2 and makes the pool grow. The addresses
    // handed out earlier have to survive this, because they are compared again at the end.
    CRecordPool<CuePointInfo> pool(2);
    CuePointInfo* first = pool.Next();
    CuePointInfo* second = pool.Next();
    CuePointInfo* third = pool.Next();
    EXPECT_GE(pool.Capacity(), 3u);
    EXPECT_TRUE(pool.Release(first));
    // A second release of the same record is refused and must not lower the count again: three
    // taken, one given back, two left.
    EXPECT_FALSE(pool.Release(first));
    EXPECT_EQ(pool.Count(), 2u);
    pool.Clear();
    // After Clear the records come back in the reverse of the order in which they were first
    // handed out. Code that holds a pointer across Clear would therefore share its record with a
    // new owner.
    EXPECT_EQ(pool.Next(), third);
    EXPECT_EQ(pool.Next(), second);
    EXPECT_EQ(pool.Next(), first);
}

TEST(AudioChannelProps, CueKindTextsAndColours) {
    EXPECT_STREQ(AudioFile::CueSourceText(4), L"SGW/EGW");
    EXPECT_STREQ(AudioFile::CueSourceText(9), L"(unknown)");
    // The colours of the scope colour indices 3, 7, 4, 11, 15, 5 and 28 (unknown kinds).
    const std::pair<int, unsigned long> colours[] = {{0, RGB(0x00, 0xFF, 0x00)},  {1, RGB(0x32, 0xC8, 0xFF)},
                                                     {2, RGB(0xFF, 0xFF, 0x00)},  {3, RGB(0x00, 0xA0, 0x00)},
                                                     {4, RGB(0xA0, 0x00, 0xBE)},  {5, RGB(0xFF, 0x96, 0x00)},
                                                     {-1, RGB(0xFF, 0xFF, 0xFF)}, {6, RGB(0xFF, 0xFF, 0xFF)}};
    // The kinds -1 and 6 lie just outside the known range 0 to 5 on either side and must both fall
    // back to white.
    for (const auto& [kind, colour] : colours)
        EXPECT_EQ(AudioFile::CueSourceColor(kind), colour) << kind;
}
