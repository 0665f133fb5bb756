/*
 * Builds typed signals from a described shape, sends them through their byte image and compares
 * samples, description and counts afterwards. An image is a head of 2636 bytes, whose last four
 * bytes are the sample count, followed by the samples with the channels interleaved. Reading
 * attaches a signal to the given bytes instead of copying them, so the buffer has to outlive the
 * signal, and writing through the signal changes the buffer. The channel operations are checked
 * against samples numbered in sequence, where the value itself tells its point and channel. The
 * last tests send signals as wagons of a train and refuse wagons of the wrong class or length.
 */
#include "Sibrant/Signal.h"

#include "SibrantTestSupport.h"

#include "Runcible/Train.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <cstring>
#include <numeric>
#include <utility>

using sibranttest::Bytes;
using sibranttest::FillGoldenHead;
using sibranttest::Golden;
using sibranttest::Shape;
using MU = CMeasuringUnit;

namespace {

// Declared without a body, so a sample type added to the list below does not compile until it has
// its own file and samples.
template <class T>
struct GoldenSignal;
template <>
struct GoldenSignal<short> {
    static constexpr char const* file = "signal_i16.bin";
    static constexpr short samples[3] = {1, -2, 32767};
};
template <>
struct GoldenSignal<int> {
    static constexpr char const* file = "signal_i32.bin";
    // The smallest int is written as a difference because 2147483648 does not fit an int and the
    // minus sign would be applied afterwards.
    static constexpr int samples[3] = {-2147483647 - 1, 0, 7};
};
template <>
struct GoldenSignal<uint32_t> {
    static constexpr char const* file = "signal_u32.bin";
    static constexpr uint32_t samples[3] = {0xFFFFFFFFu, 1, 0x80000000u};
};
template <>
struct GoldenSignal<float> {
    static constexpr char const* file = "signal_f32.bin";
    static constexpr float samples[3] = {0.5f, -1.25f, 3.0e6f};
};

template <class T>
class TypedSignal : public testing::Test {};

using SampleTypes = testing::Types<short, int, uint32_t, float>;
TYPED_TEST_SUITE(TypedSignal, SampleTypes);

}  // namespace

// Runs once per sample type. A signal built in memory must match the stored image byte for byte,
// and a second signal attached to that image must show the same content. Then the image is damaged
// in its length and its count.
TYPED_TEST(TypedSignal, GoldenImageWritesReadsInPlaceAndRefusesCuts) {
    using Golden_ = GoldenSignal<TypeParam>;
    CDescription d;
    d.XDims(1);
    d.X(0).size(3);
    d.X(0).delta(0.25f);
    d.X(0).unit() = MU(MU::muSecond, -3);
    d.YDims(1);
    d.Y(0).AppSigId(12);
    d.Y(0).unit() = MU(MU::muVolt);
    CTypedSignal<TypeParam> s(d);
    FillGoldenHead(s);
    std::copy(std::begin(Golden_::samples), std::end(Golden_::samples), s.begin());

    std::vector<uint8_t> image = Golden(Golden_::file);
    ASSERT_EQ(image.size(), 2636 + 3 * sizeof(TypeParam));
    EXPECT_EQ(s.length(), image.size());
    EXPECT_EQ(Bytes(s), image);

    CTypedSignal<TypeParam> view;
    // The return value is the number of bytes used, or -1 on refusal. From here on view points
    // into image, which must stay alive and unmoved.
    ASSERT_EQ(ReadBounded(view, image.data(), image.size()), static_cast<int>(image.size()));
    EXPECT_EQ(view.data(), image.data() + 2636) << "samples viewed in place";
    // Reads go through a const reference, which selects the const accessors.
    CTypedSignal<TypeParam> const& v = view;
    EXPECT_EQ(v.description(), s.description());
    EXPECT_EQ(v.id(), 0x01020304u);
    EXPECT_EQ(CClavis(v.clavis()), CClavis(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(v.elements(), 3u);
    EXPECT_EQ(0, std::memcmp(v.begin(), Golden_::samples, sizeof(Golden_::samples)));
    EXPECT_EQ(Bytes(view), image);

    sibranttest::ExpectImageReadsBackAndCutsFail<CTypedSignal<TypeParam>>(image);

    // A count larger than the buffer holds is refused, a smaller one is taken as it is.
    std::vector<uint8_t> lying = image;
    // The last field of the head is the sample count. Four samples would need one more than the
    // bytes behind the head hold.
    platform::le::PutU32(lying.data() + 2632, 4);
    EXPECT_EQ(ReadBounded(view, lying.data(), lying.size()), -1);
    // Times four bytes this count is 2 to the power of 32, which becomes 0 in 32-bit arithmetic;
    // the size check must not be fooled by that.
    platform::le::PutU32(lying.data() + 2632, 0x40000000u);
    EXPECT_EQ(ReadBounded(view, lying.data(), lying.size()), -1);
    platform::le::PutU32(lying.data() + 2632, 2);
    EXPECT_EQ(ReadBounded(view, lying.data(), lying.size()), static_cast<int>(2636 + 2 * sizeof(TypeParam)));
    EXPECT_EQ(std::as_const(view).elements(), 2u) << "the stream's count decides";
}

TEST(Signal, TagsAndLengths) {
    EXPECT_EQ(MarshalingYard::ID<CTypedSignal<short>>::id(), 0x36316653u);
    EXPECT_EQ(MarshalingYard::ID<CTypedSignal<int>>::id(), 0x32336953u);
    EXPECT_EQ(MarshalingYard::ID<CTypedSignal<uint32_t>>::id(), 0x32337853u);

    CTypedSignal<float> empty;
    // Without samples the image is just the head, with a count of 0.
    EXPECT_EQ(empty.length(), 2636u);
    std::vector<uint8_t> bytes = Bytes(empty);
    EXPECT_EQ(platform::le::GetU32(bytes.data() + 2632), 0u);
    EXPECT_EQ(empty.elements(), 0u);

    CTypedSignal<float> two(Shape(1024, 2));
    EXPECT_EQ(two.elements(), 2048u);
    // 2636 + 2048 * 4 = 10828.
    EXPECT_EQ(two.length(), 10828u);
    EXPECT_EQ(two.stride(1), 2048u);
    EXPECT_EQ(two.channels(), 2u);

    CTypedSignal<short> odd(Shape(3, 1));
    // 2636 + 3 * 2 = 2642: the samples are not padded to a multiple of four.
    EXPECT_EQ(odd.length(), 2642u);
}

TEST(Signal, DemuxTransmuxAndMaskedCopies) {
    CTypedSignal<int> four(Shape(5, 4));
    // The channels are interleaved, so the sample of channel c at point k is c + 4 * k, and a
    // wrong channel or stride shows in the value.
    std::iota(four.begin(), four.begin() + four.elements(), 0);

    CTypedSignal<int> one;
    // With true the output takes its shape and channel description from the source; with false it
    // keeps its own and just receives samples.
    four.demux(1, one, true);
    ASSERT_EQ(one.channels(), 1u);
    EXPECT_EQ(one.description().Y(0).AppSigId(), 101);
    EXPECT_EQ(one.description().Y(0).unit(), MU(MU::muPascal, 3));
    ASSERT_EQ(one.elements(), 5u);
    for (unsigned k = 0; k < 5; ++k)
        EXPECT_EQ(one.begin()[k], static_cast<int>(1 + 4 * k));

    CTypedSignal<int> two;
    // Bits 1 and 2 select two channels, which are packed next to each other in the output from
    // channel 0 on, not at their old places.
    four.transmux(0b0110, two, 0, true);
    ASSERT_EQ(two.channels(), 2u);
    EXPECT_EQ(two.description().Y(0).AppSigId(), 101);
    EXPECT_EQ(two.description().Y(1).AppSigId(), 102);
    for (unsigned k = 0; k < 5; ++k) {
        EXPECT_EQ(two.begin()[2 * k], static_cast<int>(1 + 4 * k));
        EXPECT_EQ(two.begin()[2 * k + 1], static_cast<int>(2 + 4 * k));
    }

    CTypedSignal<int> none(Shape(5, 3));
    none.begin()[0] = 77;
    // An empty mask leaves the output without channels and samples; its former content does not
    // survive.
    four.transmux(0, none, 0, true);
    EXPECT_EQ(none.channels(), 0u);
    EXPECT_EQ(none.elements(), 0u);

    CTypedSignal<int> all(four);
    EXPECT_EQ(all.id(), four.id());
    EXPECT_EQ(0, std::memcmp(all.begin(), four.begin(), 20 * sizeof(int)));
    // The copy owns its samples, unlike a signal attached to a buffer.
    EXPECT_NE(all.begin(), four.begin());
    CTypedSignal<int> first(four, 0b0001);
    EXPECT_EQ(first.channels(), 1u);
    EXPECT_EQ(first.begin()[1], 4);

    // Into the middle of a wider output.
    CTypedSignal<int> wide(Shape(5, 4));
    std::fill(wide.begin(), wide.begin() + 20, -1);
    // Channels 0 and 3 go to the output channels 1 and 2. Channels 0 and 3 of the output keep
    // their -1, and index 5 is point 1 of output channel 1, holding source value 4.
    four.transmux(0b1001, wide, 1, false);
    EXPECT_EQ(wide.begin()[0], -1);
    EXPECT_EQ(wide.begin()[1], 0);
    EXPECT_EQ(wide.begin()[2], 3);
    EXPECT_EQ(wide.begin()[3], -1);
    EXPECT_EQ(wide.begin()[5], 4);

    // Samples whose description names no channel (a record from outside) split into nothing.
    CTypedSignal<int> channelless(Shape(5, 4));
    channelless.description().YDims(0);
    CTypedSignal<int> untouched(Shape(5, 1));
    std::fill(untouched.begin(), untouched.begin() + 5, -1);
    channelless.demux(0, untouched, false);
    channelless.transmux(0b1, untouched, 0, false);
    EXPECT_EQ(std::count(untouched.begin(), untouched.begin() + 5, -1), 5);

    // A channel the signal does not have, within the mask's bits or past them, gives no channel.
    for (unsigned channel : {4u, 31u, 32u, 33u, 40u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(channel);
        CTypedSignal<int> out(Shape(5, 1));
        four.demux(channel, out, true);
        EXPECT_EQ(out.channels(), 0u);
        EXPECT_EQ(out.elements(), 0u);
        std::fill(untouched.begin(), untouched.begin() + 5, -1);
        four.demux(channel, untouched, false);
        EXPECT_EQ(std::count(untouched.begin(), untouched.begin() + 5, -1), 5);
    }
}

TEST(Signal, IteratorsWalkChannelsAndAxes) {
    CTypedSignal<short> s(Shape(4, 2));
    std::iota(s.begin(), s.begin() + 8, short(0));
    std::vector<short> channel1;
    CTypedSignal<short> const& c = s;
    // The arguments are axis and channel. The iterator advances by the two interleaved channels at
    // a time, so channel 1 yields the odd values.
    for (auto it = c.begin(0, 1); it < c.end(0, 1); ++it)
        channel1.push_back(*it);
    EXPECT_EQ(channel1, (std::vector<short>{1, 3, 5, 7}));
    auto it = c.begin(0, 0);
    EXPECT_EQ(*(it + 3), 6);
    EXPECT_EQ(it.step(), 2u);
    // The end is reached after exactly the four points of the axis, for each channel with its own
    // offset.
    EXPECT_TRUE(it + 4 == c.end(0, 0));
}

TEST(Signal, AssignmentAndReshape) {
    CTypedSignal<float> a(Shape(3, 2));
    std::iota(a.begin(), a.begin() + 6, 1.0f);
    a.description().Y(1).parametric(true);
    EXPECT_TRUE(a.parametric());

    CTypedSignal<float> b;
    // The target was empty, so assignment has to bring storage as well as description and id.
    b = a;
    EXPECT_EQ(b.elements(), 6u);
    EXPECT_EQ(b.begin()[5], 6.0f);
    EXPECT_EQ(b.id(), a.id());

    // An empty array with a described shape copies nothing it does not hold.
    CTypedSignal<float> shapeOnly;
    // Changes the shape alone: elements() reports 3 * 2 = 6 although no sample was ever stored,
    // and a copy must not read six samples from the source.
    shapeOnly.description() = Shape(3, 2);
    EXPECT_EQ(shapeOnly.elements(), 6u);
    CTypedSignal<float> copy(shapeOnly);
    EXPECT_EQ(copy.samples(), 6u);
    CTypedSignal<float> channel;
    shapeOnly.demux(1, channel, true);
    EXPECT_EQ(channel.samples(), 3u);

    CTypedSignal<float> reshaped;
    // Keeps channel 1 alone: three samples, and the parametric mark comes along because it was set
    // on that channel.
    reshaped.reshape(a, 0b10);
    EXPECT_EQ(reshaped.samples(), 3u);
    EXPECT_TRUE(reshaped.parametric());
}

TEST(Signal, TravelsAsAWagonAndIsRebuiltInPlace) {
    CTypedSignal<int> sent(Shape(4, 1));
    std::iota(sent.begin(), sent.begin() + 4, 10);
    sent.clavis().Channel(3);

    CTrain train;
    // Before sending, the wagon points to the live object; the bytes are produced by write.
    CTrain::SWagon wagon{static_cast<uint32_t>(MarshalingYard::ID<CTypedSignal<int>>::id()), 0, &sent, nullptr};
    train.append(&wagon);
    std::vector<uint8_t> buffer(train.len());
    ASSERT_EQ(train.write(buffer.data()), buffer.size());

    CTrain received;
    ASSERT_EQ(received.read(buffer.data()), buffer.size());
    CTrain::SWagon const* cursor = received.begin();
    CTrain::SWagon const* found = received.find_id(MarshalingYard::ID<CTypedSignal<int>>::id(), cursor);
    ASSERT_NE(found, received.end());
    CTypedSignal<int> scratch;
    // Attaches scratch to the bytes of the wagon and returns its address. The signal is therefore
    // valid only as long as both scratch and buffer exist.
    CTypedSignal<int>* signal = CWagonBuffer<CTypedSignal<int>>::Get(found, scratch);
    ASSERT_EQ(signal, &scratch);
    CTypedSignal<int> const& got = *signal;
    EXPECT_EQ(CClavis(got.clavis()).Channel(), 3);
    EXPECT_EQ(got.description(), sent.description());
    EXPECT_EQ(got.begin()[3], 13);
    EXPECT_GE(reinterpret_cast<uint8_t const*>(got.begin()), buffer.data());
    EXPECT_LT(reinterpret_cast<uint8_t const*>(got.begin()), buffer.data() + buffer.size()) << "not copied";
    // Attached writable: the samples and the record can be changed in the wagon's bytes.
    ASSERT_EQ(signal->begin(), got.begin());
    signal->begin()[0] = 99;
    signal->clavis().Channel(5);
    // A second train over the same buffer sees the changed sample and channel, which proves that
    // the writes reached the bytes.
    CTrain again;
    ASSERT_EQ(again.read(buffer.data()), buffer.size());
    CTypedSignal<int> second;
    CTypedSignal<int> const* reread = CWagonBuffer<CTypedSignal<int>>::Get(again.begin(), second);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->begin()[0], 99);
    EXPECT_EQ(CClavis(reread->clavis()).Channel(), 5);

    // A live object of another class yields nothing, even under the right id.
    CTypedSignal<short> other;
    CTrain::SWagon wrong{static_cast<uint32_t>(MarshalingYard::ID<CTypedSignal<int>>::id()), 0, &other, nullptr};
    EXPECT_EQ(CWagonBuffer<CTypedSignal<int>>::Get(&wrong, scratch), nullptr);
    CTrain::SWagon live{static_cast<uint32_t>(MarshalingYard::ID<CTypedSignal<int>>::id()), 0, &sent, nullptr};
    // A live object of the right class is returned itself, and scratch is not needed.
    EXPECT_EQ(CWagonBuffer<CTypedSignal<int>>::Get(&live, scratch), &sent);
}

TEST(Signal, AWagonShorterThanItsRecordCountsIsNotRead) {
    CTypedSignal<int> sent(Shape(4096, 1));
    CTrain train;
    train.couple(sent);
    std::vector<uint8_t> whole(train.len());
    ASSERT_EQ(train.write(whole.data()), whole.size());
    // The wagon's own length cut to its record header and a few samples; the header still
    // counts 4096. The cut bytes are a block of their own, so a read past them is seen.
    unsigned const kept = CTrain::headlen + sent.length() - 4000 * sizeof(int);
    std::unique_ptr<uint8_t[]> cut(new uint8_t[kept]);
    // The copy starts behind the head of the train, so the block begins with the head of the
    // wagon.
    std::memcpy(cut.get(), whole.data() + CTrain::headlen, kept);
    // The length in the wagon's head is adjusted to the cut, so the wagon is consistent in itself
    // and contradicts just the count inside its record.
    std::memcpy(cut.get() + 4, &kept, 4);
    CTrain received;
    received.append(cut.get());
    CTypedSignal<int> scratch;
    EXPECT_EQ(CWagonBuffer<CTypedSignal<int>>::Get(received.begin(), scratch), nullptr);
    // Whole, it is read.
    std::unique_ptr<uint8_t[]> full(new uint8_t[whole.size() - CTrain::headlen]);
    std::memcpy(full.get(), whole.data() + CTrain::headlen, whole.size() - CTrain::headlen);
    CTrain complete;
    complete.append(full.get());
    // The counterpart to the refusal: the same steps without the cut succeed, so the null above
    // comes from the length and not from how the wagon was assembled.
    CTypedSignal<int>* signal = CWagonBuffer<CTypedSignal<int>>::Get(complete.begin(), scratch);
    ASSERT_EQ(signal, &scratch);
    EXPECT_EQ(signal->samples(), 4096u);
}
