#include "Runcible/SimpleDataPacket.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SimpleDataPacket, NarrowTextWithoutLengthTakesItsTerminator) {
    CSimpleDataPacket packet(7, "abc");
    EXPECT_EQ(packet.NumArg(), 7);
    EXPECT_EQ(packet.KeyArg(), 0);
    EXPECT_EQ(packet.DataLen(), 4u);
    EXPECT_STREQ(packet.StrArg(), "abc");
}

TEST(SimpleDataPacket, ConstructorsFillNumberKeyAndBuffer) {
    unsigned char const bytes[] = {0, 1, 0, 2, 0};
    CSimpleDataPacket raw(1, bytes, 5);
    ASSERT_EQ(raw.DataLen(), 5u);
    EXPECT_EQ(std::memcmp(raw.Data(), bytes, 5), 0);

    CSimpleDataPacket wide(2, L"wä");
    EXPECT_EQ(wide.DataLen(), 3 * sizeof(wchar_t));
    EXPECT_STREQ(wide.WStrArg(), L"wä");

    CSimpleDataPacket keyed(3, 44);
    EXPECT_EQ(keyed.KeyArg(), 44);
    EXPECT_EQ(keyed.DataLen(), 0u);
    EXPECT_EQ(keyed.Data(), nullptr);

    CSimpleDataPacket none(4, static_cast<char const*>(nullptr));
    EXPECT_EQ(none.Data(), nullptr);
    EXPECT_EQ(none.DataLen(), 0u);
}

TEST(SimpleDataPacket, BufferOnlyGrowsAndCopiesCarryTheWholeBuffer) {
    CSimpleDataPacket packet;
    packet.AdjustStrArgBuffer(31);
    std::memset(packet.Data(), 0x11, 31);
    packet.SetData("xy", 2);
    EXPECT_EQ(packet.DataLen(), 31u);
    EXPECT_EQ(packet.Data()[0], 'x');
    EXPECT_EQ(packet.Data()[30], 0x11);

    packet.SetNumArg(-5);
    packet.SetKeyArg(9);
    CSimpleDataPacket copy(packet);
    EXPECT_EQ(copy.DataLen(), 31u);
    EXPECT_EQ(std::memcmp(copy.Data(), packet.Data(), 31), 0);
    EXPECT_NE(copy.Data(), packet.Data());
    EXPECT_EQ(copy.NumArg(), -5);
    EXPECT_EQ(copy.KeyArg(), 9);

    char const longer[] = "a text longer than thirty-one characters";
    CSimpleDataPacket assigned(1, longer);
    assigned = packet;
    EXPECT_EQ(assigned.DataLen(), sizeof longer) << "the larger buffer stays";
    EXPECT_EQ(std::memcmp(assigned.Data(), packet.Data(), 31), 0);

    auto const& self = assigned;
    assigned = self;  // self-assignment
    EXPECT_EQ(assigned.NumArg(), -5);

    assigned.SetData(nullptr, 0);
    EXPECT_EQ(assigned.Data(), nullptr);
    EXPECT_EQ(assigned.DataLen(), 0u);
}

TEST(SimpleCallbackDataPacket, CallDelegateHandsThePacketToItsFunction) {
    int calls = 0;
    long seen = 0;
    CSimpleCallbackDataPacket packet(
        [&](CSimpleDataPacket const& p) {
            ++calls;
            seen = p.NumArg();
        },
        12, "x");
    CSimpleCallbackDataPacket copy;
    copy = packet;
    copy.CallDelegate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, 12);
    EXPECT_STREQ(copy.StrArg(), "x");

    CSimpleCallbackDataPacket empty;
    empty.CallDelegate();
    empty.SetDelegate(packet.GetDelegate());
    empty.CallDelegate();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seen, 0);
}

TEST(SimpleParameterPacket, WritingViewLaysOutTheRecord) {
    CSimpleDataPacket packet;
    CSimpleParameterPacket writer(packet, 2, 1, 8);
    EXPECT_EQ(packet.DataLen(), 31u);
    unsigned char const* record = packet.Data();
    EXPECT_EQ(record[0], 2);
    EXPECT_EQ(record[1], 1);
    EXPECT_EQ(record[2], 8);
    for (unsigned int i = 3; i < 31; ++i)
        ASSERT_EQ(record[i], 0) << i;

    writer.SetFloat(1, 2.5f);
    writer.SetInt(0, -7);
    writer.SetNumArg(42);
    writer.SetKeyArg(3);
    EXPECT_EQ(writer.NumArg(), 0) << "a writing view reads no number";
    EXPECT_EQ(packet.NumArg(), 42);

    float f;
    std::memcpy(&f, record + 3 + 4, 4);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(record[11], 0xF9);
    EXPECT_EQ(record[14], 0xFF);
}

TEST(SimpleParameterPacket, AnEmptyTextReplacesAnEarlierOne) {
    CSimpleDataPacket packet;
    CSimpleParameterPacket writer(packet, 0, 1, 8);
    writer.SetText(L"abc");
    writer.SetText(L"");
    CSimpleParameterPacket reader(packet);
    EXPECT_EQ(reader.WText(), CString(L""));
}

TEST(SimpleParameterPacket, ReadingViewReadsWhatTheWriterWrote) {
    CSimpleDataPacket packet;
    CSimpleParameterPacket writer(packet, 3, 2, 16);
    writer.SetFloat(0, 1.0f);
    writer.SetFloat(2, -3.25f);
    writer.SetInt(1, 123456);
    writer.SetText(L"Grüße");
    writer.SetNumArg(5);

    CSimpleDataPacket received(packet);
    CSimpleParameterPacket reader(received);
    EXPECT_EQ(reader.NFloats(), 3u);
    EXPECT_EQ(reader.NInts(), 2u);
    EXPECT_EQ(reader.FValue(0), 1.0f);
    EXPECT_EQ(reader.FValue(2), -3.25f);
    EXPECT_EQ(reader.IValue(1), 123456);
    EXPECT_EQ(reader.NumArg(), 5);
    EXPECT_EQ(reader.TText(), CString(L"Grüße"));
    EXPECT_EQ(reader.Content(), &received);

    reader.SetText("ignored");
    reader.SetNumArg(9);
    EXPECT_EQ(received.NumArg(), 5) << "a reading view writes nothing";
}

TEST(SimpleParameterPacket, TextIsCutAtTheCapacity) {
    CSimpleDataPacket packet;
    CSimpleParameterPacket writer(packet, 0, 0, 8);
    writer.SetText("abcdefghijklmnopqrst");
    EXPECT_STREQ(writer.Text(), "abcdefg");
    writer.SetText(L"ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(writer.WText(), CString(L"ABCDEFG"));
    writer.SetText(static_cast<char const*>(nullptr));
    EXPECT_STREQ(writer.Text(), "");

    CSimpleDataPacket noText;
    CSimpleParameterPacket none(noText, 1, 0, 0);
    none.SetText("x");
    EXPECT_STREQ(none.Text(), "");
}

TEST(SimpleParameterPacket, ReadingViewOverUnfitBuffersIsEmpty) {
    CSimpleDataPacket empty;
    CSimpleParameterPacket onEmpty(empty);
    EXPECT_EQ(onEmpty.NFloats(), 0u);
    EXPECT_EQ(onEmpty.NInts(), 0u);
    EXPECT_EQ(onEmpty.FValues(), nullptr);
    EXPECT_EQ(onEmpty.IValues(), nullptr);
    EXPECT_STREQ(onEmpty.Text(), "");

    // Counts announcing more than the buffer holds.
    unsigned char const shortRecord[] = {4, 4, 4, 0, 0};
    CSimpleDataPacket truncated(0, shortRecord, sizeof shortRecord);
    CSimpleParameterPacket onTruncated(truncated);
    EXPECT_EQ(onTruncated.NFloats(), 0u);
    EXPECT_EQ(onTruncated.FValues(), nullptr);

    // A text area without its closing zeros.
    unsigned char const unterminated[] = {0, 0, 2, 'a', 'b', 'c', 'd'};
    CSimpleDataPacket open(0, unterminated, sizeof unterminated);
    CSimpleParameterPacket onOpen(open);
    EXPECT_STREQ(onOpen.Text(), "");
    EXPECT_EQ(onOpen.WText(), CString());
}

}  // namespace
