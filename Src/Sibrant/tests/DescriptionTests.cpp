/*
 * Checks the description of a measurement, its axes (X) and channels (Y), against golden byte
 * images and by its own rules. One fixture, built by GoldenDescription, matches the image
 * description.bin, so tests can start from either the object or the bytes. A description may own
 * its memory or work on a buffer of the caller, and the last test checks which writes reach that
 * buffer.
 */
#include "Sibrant/Description.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using sibranttest::Bytes;
using sibranttest::Golden;
using MU = CMeasuringUnit;

namespace {

// The description of the golden image: two axes, two channels.
CDescription GoldenDescription() {
    CDescription d;
    d.XDims(2);
    d.X(0).size(1024);
    d.X(0).delta(0.5f);
    d.X(0).unit() = MU(MU::muHertz);
    d.X(1).size(10);
    d.X(1).begin(2);
    d.X(1).end(5);
    d.X(1).origin(1.0f);
    d.X(1).delta(2.0f);
    d.X(1).AppSigId(4);
    d.X(1).unit() = MU(MU::muSecond);
    d.YDims(2);
    d.Y(0).kind(3);
    d.Y(0).flags(CYChannelDescription::flagNotNamedByAppSig);
    d.Y(0).gauge_factor(1.5f);
    d.Y(0).AppSigId(5);
    d.Y(0).unit() = MU(MU::muPascal, -3);
    d.Y(1).parametric(true);
    d.Y(1).flags(CYChannelDescription::flagTwoAppSigIds);
    d.Y(1).AppSigId(0x00070008);
    d.Y(1).unit() = MU(MU::muPascal, 0, 1, 2e-5f, MU::flagLog);
    return d;
}

}  // namespace

TEST(Description, GoldenImagesWriteAndReadBack) {
    EXPECT_EQ(Bytes(CDescription()), Golden("description_default.bin"));
    EXPECT_EQ(Bytes(GoldenDescription()), Golden("description.bin"));
    sibranttest::ExpectImageReadsBackAndCutsFail<CDescription>(Golden("description.bin"));

    std::vector<uint8_t> image = Golden("description.bin");
    CDescription view;
    view.read(static_cast<void const*>(image.data()));
    // Going through a const reference makes the checks below use the const accessors.
    CDescription const& d = view;
    EXPECT_EQ(d, GoldenDescription());
    // The count is end minus begin, 5 - 2 = 3, not the size of 10.
    EXPECT_EQ(d.X(1).count(), 3);
    EXPECT_EQ(d.Y(1).unit().prefixunit(), CString(L"dB(Pa)"));
    EXPECT_TRUE(d.Y(1).parametric());
    EXPECT_EQ(d.Y(0).flags(), 8);
}

TEST(Description, DefaultsAndSampleLayout) {
    CDescription d;
    EXPECT_EQ(d.XDims(), 0u);
    EXPECT_EQ(d.YDims(), 0u);
    EXPECT_EQ(d.elements(), 0u);
    // The length is not zero without axes and channels: the image has room for slots that are not
    // in use.
    EXPECT_EQ(d.length(), 2440u);

    d.YDims(2);
    EXPECT_EQ(d.elements(), 2u) << "one value per channel without axes";
    d.XDims(1);
    d.X(0).size(1024);
    // Channels vary fastest: a step along axis 0 passes 2 values, a step along axis 1 passes 2 *
    // 1024 = 2048.
    EXPECT_EQ(d.stride(0), 2u);
    EXPECT_EQ(d.stride(1), 2048u);
    EXPECT_EQ(d.elements(), 2048u);
    d.XDims(2);
    d.X(1).size(10);
    d.X(1).begin(4);
    // Axis 1 runs from begin 4 to its size 10, as no end was given, so 6 positions count.
    EXPECT_EQ(d.elements(), 2u * 1024u * 6u);
}

TEST(Description, AxisRulesAndEquality) {
    CXChannelDescription a;
    a.size(1024);
    a.begin(100);
    a.end(300);
    EXPECT_EQ(a.count(), 200);
    a.delta(0.5f);
    // Setting the first value moves the origin so that position begin reads 60: 60 - 100 * 0.5 =
    // 10.
    a.first_value(60.0f);
    EXPECT_FLOAT_EQ(a.origin(), 10.0f);
    EXPECT_FLOAT_EQ(a.value(100), 60.0f);

    CXChannelDescription b(a);
    b.begin(0);
    b.end(10);
    b.AppSigId(77);
    EXPECT_EQ(a, b) << "begin, end and the application signal do not count";
    b.unit() = MU(MU::muHertz);
    EXPECT_NE(a, b);
    b = a;
    b.origin(std::numeric_limits<float>::quiet_NaN());
    a.origin(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NE(a, b) << "a NaN compares unequal";

    CDescription d1 = GoldenDescription();
    CDescription d2 = GoldenDescription();
    EXPECT_TRUE(d1 == d2);
    // A changed unit exponent in one channel is enough to make the descriptions differ.
    d2.Y(1).unit().exponent(3);
    EXPECT_TRUE(d1 != d2);
    d2 = d1;
    d2.Y(0).kind(99);
    // Slot 5 lies beyond the two axes in use.
    d2.X(5).size(3);
    EXPECT_EQ(d1, d2) << "kind and unused slots do not count";
}

TEST(Description, InsertAndRemoveMoveSlotBytes) {
    CDescription d = GoldenDescription();
    // Inserting shifts the later slots up without clearing the gap, so the caller has to fill the
    // new slot.
    d.XInsert(0, 1);
    EXPECT_EQ(d.XDims(), 3u);
    EXPECT_EQ(d.X(1).size(), 1024) << "former axis 0 moved to slot 1";
    EXPECT_EQ(d.X(0).size(), 1024) << "slot 0 keeps its old bytes";
    EXPECT_EQ(d.X(2).AppSigId(), 4);
    d.X(0).size(7);
    EXPECT_EQ(d.X(1).size(), 1024) << "views still point at their own slots";
    d.XRemove(0, 1);
    EXPECT_EQ(d, GoldenDescription());

    // Two slots inserted at 1 push the former channel 1 to slot 3; removing the same two brings it
    // back.
    d.YInsert(1, 2);
    EXPECT_EQ(d.YDims(), 4u);
    EXPECT_EQ(d.Y(3).AppSigId(), 0x00070008);
    d.YRemove(1, 2);
    EXPECT_EQ(d.Y(1).AppSigId(), 0x00070008);
    // Inserting or removing zero slots changes nothing.
    d.XInsert(1, 0);
    d.YRemove(0, 0);
    EXPECT_EQ(d, GoldenDescription());
}

TEST(Description, FindAppSigId) {
    CDescription d = GoldenDescription();
    EXPECT_EQ(d.FindAppSigId(5, 0), 0);
    // The second argument is where the search starts: channel 0 holds the 5, so a search from 1
    // misses it.
    EXPECT_EQ(d.FindAppSigId(5, 1), -1);
    // An id made of two halves is compared as a whole.
    EXPECT_EQ(d.FindAppSigId(0x00070008, 0), 1);
    EXPECT_EQ(d.FindAppSigId(-1, 0), -1);
    d.YDims(3);
    d.Y(2).AppSigId(5);
    EXPECT_EQ(d.FindAppSigId(5, 1), 2);
    EXPECT_EQ(d.FindAppSigId(5, 2), 2);
}

TEST(Description, AttachedWritableChangesTheBufferAndCopiesOwn) {
    std::vector<uint8_t> image = Golden("description.bin");
    CDescription attached(*reinterpret_cast<SDescriptionPOD*>(image.data()));
    EXPECT_FALSE(attached.ownmem());
    // The change must arrive in the attached buffer, where the exponent is a little-endian 16-bit
    // value.
    attached.Y(0).unit().exponent(6);
    EXPECT_EQ(platform::le::GetU16(image.data() + 1288 + 16 + 4 + 4), 6);

    CDescription copy(attached);
    EXPECT_TRUE(copy.ownmem());
    // A copy has memory of its own, so the axis size in the image stays 1024.
    copy.X(0).size(5);
    EXPECT_EQ(platform::le::GetU32(image.data() + 8), 1024u);

    CDescription readOnly;
    readOnly.read(static_cast<void const*>(image.data()));
    // Assigning to a description that reads from an image must give it its own memory instead of
    // writing into the image.
    readOnly = GoldenDescription();
    EXPECT_TRUE(readOnly.ownmem());
    readOnly.X(0).size(3);
    EXPECT_EQ(platform::le::GetU32(image.data() + 8), 1024u);
}
