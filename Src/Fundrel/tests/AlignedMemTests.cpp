/*
 * Checks the aligned sample container CAlignedMem and the wrapping counter CCounter. The typed
 * cases run over six sample types, and FlatForm builds the reference bytes by itself, so the
 * container's read and write are measured against a form they did not produce. kInPlace splits the
 * expectations: where a sample is as wide in the form as in memory, read views the caller's bytes,
 * otherwise it converts them into an owned copy. Whether read gets a const or a plain void pointer
 * decides if the samples may be changed afterwards, which is why the calls cast their argument.
 */
#include "Fundrel/AlignedMem.h"
#include "Fundrel/Counter.h"
#include "platform/core/ByteOrder.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Gives a different value for each index the tests use, and no zero: index 0 gives 1, index 9
// gives 28, which still fits an unsigned char.
template <class T>
T SampleValue(int i) {
    // Pointer samples are made-up addresses from 0x1000 in steps of 16. They are compared but not
    // followed, and they fit the form's 4 bytes, so nothing is lost when they are narrowed.
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(static_cast<uintptr_t>(0x1000 + 16 * i));
    else
        return static_cast<T>(i * 3 + 1);
}

// A null pointer passes as well, since 0 is a multiple of every alignment, so test for null first
// where it matters.
template <class T>
bool IsAligned(T const* p, unsigned int alignment) {
    return reinterpret_cast<uintptr_t>(p) % alignment == 0;
}

// Bytes of one sample in the flat form: `unsigned long` and pointers take 4, as they did where
// the form was defined; those are converted, the others are viewed in place.
template <class T>
constexpr unsigned int kFlatBytes = std::is_same_v<T, unsigned long> || std::is_pointer_v<T> ? 4 : sizeof(T);
// Depends on the platform: with an 8-byte unsigned long or 8-byte pointers those samples are
// converted, with 4-byte ones they are viewed in place like the rest.
template <class T>
constexpr bool kInPlace = kFlatBytes<T> == sizeof(T);

// A flat form: 32-bit little-endian count, then the samples, each little-endian in its form width.
template <class T>
std::vector<unsigned char> FlatForm(unsigned int count) {
    std::vector<unsigned char> flat;
    platform::le::LeWriter out(flat);
    out.U32(count);
    for (unsigned int i = 0; i < count; ++i) {
        T value = SampleValue<T>(static_cast<int>(i));
        // Every type goes through one 64-bit pattern so that a single loop can write it. A float's
        // four bytes land in the low half on a little-endian host, which the shifts below rely on.
        uint64_t bits = 0;
        if constexpr (std::is_pointer_v<T>)
            bits = reinterpret_cast<uintptr_t>(value);
        else if constexpr (std::is_floating_point_v<T>)
            std::memcpy(&bits, &value, sizeof value);
        else
            bits = static_cast<uint64_t>(value);
        // Lowest byte first and no more than the form width: the pointer sample 0x1020 becomes 20
        // 10 00 00, and the upper half of an 8-byte value is dropped.
        for (unsigned int b = 0; b < kFlatBytes<T>; ++b)
            out.U8(static_cast<uint8_t>(bits >> (8 * b)));
    }
    return flat;
}

}  // namespace

// The fixture holds no state; it exists so that each typed test is built once for every type in
// the list.
template <class T>
class AlignedMemTyped : public ::testing::Test {};
using SampleTypes = ::testing::Types<unsigned char, short, int, unsigned long, float, float*>;
TYPED_TEST_SUITE(AlignedMemTyped, SampleTypes);

TYPED_TEST(AlignedMemTyped, DefaultObjectIsEmpty) {
    CAlignedMem<TypeParam> mem;
    EXPECT_EQ(mem.size(), 0u);
    EXPECT_EQ(mem.data(), nullptr);
    EXPECT_EQ(std::as_const(mem).data(), nullptr);
    // Even an empty object has a flat form, the 4-byte count.
    EXPECT_EQ(mem.flat_len(), 4u);
}

TYPED_TEST(AlignedMemTyped, OwnedStorageIsAlignedAndGrowsWithItsContents) {
    CAlignedMem<TypeParam> mem(5);
    ASSERT_NE(mem.data(), nullptr);
    EXPECT_TRUE(IsAligned(mem.data(), 32));
    for (int i = 0; i < 5; ++i)
        mem.data()[i] = SampleValue<TypeParam>(i);
    // Asking for fewer samples lowers the size but keeps the block and its contents: after
    // alloc(2) and alloc(5) the fifth sample is still there at the same address.
    TypeParam* block = mem.data();
    EXPECT_TRUE(mem.alloc(2));
    EXPECT_EQ(mem.size(), 2u);
    EXPECT_EQ(mem.data(), block);
    EXPECT_TRUE(mem.alloc(5));
    EXPECT_EQ(mem.data(), block);
    EXPECT_EQ(mem.data()[4], SampleValue<TypeParam>(4));
    // Far more than the block was made for, so new storage is needed; it must be aligned again and
    // carry the old five samples over.
    mem.alloc(1000);
    EXPECT_TRUE(IsAligned(mem.data(), 32));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mem.data()[i], SampleValue<TypeParam>(i));

    // A null outside pointer means the object takes storage of its own, here with 64 instead of
    // the default 32 bytes of alignment.
    CAlignedMem<TypeParam> wide(3, nullptr, 64);
    EXPECT_TRUE(IsAligned(wide.data(), 64));
}

// A flat form from outside comes with the number of bytes there are: a count that claims more
// samples than they hold attaches nothing (also where count times the sample size overflows).
TYPED_TEST(AlignedMemTyped, BoundedReadAttachesOnlyAFormThatFitsItsBytes) {
    auto const flat = FlatForm<TypeParam>(3);
    unsigned int const whole = static_cast<unsigned int>(flat.size());
    struct Case {
        char const* name;
        uint32_t count;
        unsigned int available;
        unsigned int taken;
    };
    // With 4-byte samples the form has 4 + 3 * 4 = 16 bytes, and a count of 2 takes 12 of them.
    // For 0xFFFFFFFF the length 4 + count * 4 wraps to 0 in 32 bits, so a check on the wrapped
    // length would let it through.
    Case const cases[] = {
        {"exact", 3, whole, whole},
        {"bytes to spare", 2, whole, whole - kFlatBytes<TypeParam>},
        {"one sample short", 3, whole - 1, 0},
        {"count past the bytes", 4, whole, 0},
        {"count overflowing the length", 0xFFFFFFFFu, whole, 0},
        {"no room for the count", 0, 3, 0},
    };
    for (Case const& c : cases) {
        // Each case patches the count in a fresh copy; the sample bytes behind it stay as they
        // were.
        std::vector<unsigned char> bytes(flat);
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<unsigned char>(c.count >> (8 * i));
        // Starts with five samples, so a refused read must also empty the object: size 0 is
        // expected, not 5.
        CAlignedMem<TypeParam> mem(5);
        EXPECT_EQ(mem.read(static_cast<void const*>(bytes.data()), c.available), c.taken) << c.name;
        EXPECT_EQ(mem.size(), c.taken == 0 ? 0u : c.count) << c.name;
        if constexpr (kInPlace<TypeParam>) {
            if (c.taken != 0) {
                EXPECT_EQ(static_cast<void const*>(std::as_const(mem).data()), bytes.data() + 4) << c.name;
            }
        }
    }
}

TYPED_TEST(AlignedMemTyped, ReadOnlyAttachmentViewsTheFlatFormInPlace) {
    auto flat = FlatForm<TypeParam>(3);
    CAlignedMem<TypeParam> mem;
    // The const pointer selects the read-only attachment.
    void const* source = flat.data();
    EXPECT_EQ(mem.read(source), 4 + 3 * kFlatBytes<TypeParam>);
    EXPECT_EQ(flat.size(), 4 + 3 * kFlatBytes<TypeParam>);
    EXPECT_EQ(mem.size(), 3u);
    if constexpr (kInPlace<TypeParam>) {
        EXPECT_EQ(static_cast<void const*>(std::as_const(mem).data()), flat.data() + 4);
    } else {
        EXPECT_TRUE(IsAligned(std::as_const(mem).data(), 32)) << "converted into an owned copy";
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::as_const(mem).data()[i], SampleValue<TypeParam>(i));
    // Plain data() gives null for a read-only attachment, also where the samples were converted.
    // Code that wants to write must call unhitch() first; reading goes through the const data().
    EXPECT_EQ(mem.data(), nullptr);
    EXPECT_EQ(mem.flat_len(), 4 + 3 * kFlatBytes<TypeParam>);

    // Turns the view into an owned, writable copy. Flipping the first sample's byte in the form
    // afterwards proves that nothing is shared any more.
    mem.unhitch();
    ASSERT_NE(mem.data(), nullptr);
    EXPECT_NE(static_cast<void*>(mem.data()), flat.data() + 4);
    flat[4] ^= 0xFF;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mem.data()[i], SampleValue<TypeParam>(i));
}

TYPED_TEST(AlignedMemTyped, WriteAfterReadReproducesTheFlatForm) {
    auto flat = FlatForm<TypeParam>(4);
    CAlignedMem<TypeParam> mem;
    // The plain void pointer selects the writable attachment, so data() is not null here.
    mem.read(static_cast<void*>(flat.data()));
    if constexpr (kInPlace<TypeParam>) {
        EXPECT_EQ(static_cast<void*>(mem.data()), flat.data() + 4);
    }
    // Filled with 0xCC so that a byte write() leaves out shows up in the comparison.
    std::vector<unsigned char> out(mem.flat_len(), 0xCC);
    EXPECT_EQ(mem.write(out.data()), out.size());
    EXPECT_EQ(out, flat);
}

TYPED_TEST(AlignedMemTyped, ReadWriteAttachmentChangesTheOutsideSamples) {
    auto flat = FlatForm<TypeParam>(2);
    CAlignedMem<TypeParam> mem;
    mem.read(static_cast<void*>(flat.data()));
    mem.data()[1] = SampleValue<TypeParam>(7);
    if constexpr (kInPlace<TypeParam>) {
        // Copied out bytewise, because the second sample lies in a byte vector and not in an
        // object of its own type.
        TypeParam stored;
        std::memcpy(&stored, flat.data() + 4 + sizeof(TypeParam), sizeof(TypeParam));
        EXPECT_EQ(stored, SampleValue<TypeParam>(7));
    } else {
        // A converted copy is changed, not the form; writing gives a form with the change.
        EXPECT_EQ(flat, FlatForm<TypeParam>(2));
        std::vector<unsigned char> out(mem.flat_len());
        mem.write(out.data());
        CAlignedMem<TypeParam> again;
        again.read(static_cast<void const*>(out.data()));
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(std::as_const(again).data()[0], SampleValue<TypeParam>(0));
        EXPECT_EQ(std::as_const(again).data()[1], SampleValue<TypeParam>(7));
    }
}

// The flat form is the same on every platform: a fixed fixture for the 4-byte forms.
TEST(CAlignedMem, FourByteFormsOfUnsignedLongAndPointers) {
    // The count 2, then 0x11223344 as 44 33 22 11, then 7: 4 + 2 * 4 = 12 bytes, also where
    // unsigned long has 8.
    CAlignedMem<unsigned long> counts(2);
    counts.data()[0] = 0x11223344ul;
    counts.data()[1] = 7ul;
    std::vector<unsigned char> out(counts.flat_len());
    ASSERT_EQ(counts.write(out.data()), 12u);
    EXPECT_EQ(out, (std::vector<unsigned char>{2, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 7, 0, 0, 0}));

    CAlignedMem<float*> pointers(1);
    pointers.data()[0] = reinterpret_cast<float*>(uintptr_t{0x0A0B0C0D});
    out.assign(pointers.flat_len(), 0xEE);
    ASSERT_EQ(pointers.write(out.data()), 8u);
    EXPECT_EQ(out, (std::vector<unsigned char>{1, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}));
    CAlignedMem<float*> back;
    EXPECT_EQ(back.read(static_cast<void const*>(out.data())), 8u);
    EXPECT_EQ(std::as_const(back).data()[0], reinterpret_cast<float*>(uintptr_t{0x0A0B0C0D}));

    // An empty form is the count alone, read without taking storage.
    unsigned char const empty[4] = {0, 0, 0, 0};
    // The object held two samples before; reading the empty form must drop them.
    EXPECT_EQ(counts.read(static_cast<void const*>(empty)), 4u);
    EXPECT_EQ(counts.size(), 0u);
    EXPECT_EQ(std::as_const(counts).data(), nullptr);
}

TYPED_TEST(AlignedMemTyped, CopiesOwnTheirSamples) {
    TypeParam outside[3] = {SampleValue<TypeParam>(0), SampleValue<TypeParam>(1), SampleValue<TypeParam>(2)};
    // With an outside pointer the constructor attaches to the caller's array and copies nothing,
    // so the array must outlive the object.
    CAlignedMem<TypeParam> attached(3, outside);
    EXPECT_EQ(attached.data(), outside);
    CAlignedMem<TypeParam> copy(attached);
    EXPECT_NE(copy.data(), outside);
    EXPECT_TRUE(IsAligned(copy.data(), 32));
    // Changed after copying: the copy must still hold the old first sample.
    outside[0] = SampleValue<TypeParam>(9);
    EXPECT_EQ(copy.data()[0], SampleValue<TypeParam>(0));

    // Assigning to a larger object takes over the smaller size, and the two blocks stay separate.
    CAlignedMem<TypeParam> assigned(10);
    assigned = copy;
    EXPECT_EQ(assigned.size(), 3u);
    EXPECT_EQ(assigned.data()[2], SampleValue<TypeParam>(2));
    EXPECT_NE(assigned.data(), copy.data());
}

TYPED_TEST(AlignedMemTyped, MoveTakesTheBlockAndLeavesTheSourceOwningNothing) {
    CAlignedMem<TypeParam> source(4);
    source.data()[3] = SampleValue<TypeParam>(3);
    TypeParam* block = source.data();
    CAlignedMem<TypeParam> target(std::move(source));
    EXPECT_EQ(target.data(), block);
    EXPECT_EQ(target.size(), 4u);
    // The source still views the block but no longer owns it: ensuring storage takes a new one.
    EXPECT_EQ(source.data(), block);
    EXPECT_EQ(source.size(), 4u);
    // The size does not change, yet a new block is required. If the source kept the old one, a
    // write through it would alter the samples that now belong to the target.
    source.alloc(4);
    EXPECT_NE(source.data(), block);
    EXPECT_EQ(target.data()[3], SampleValue<TypeParam>(3));

    CAlignedMem<TypeParam> other(2);
    other = std::move(target);
    EXPECT_EQ(other.data(), block);
    EXPECT_EQ(other.size(), 4u);
}

TYPED_TEST(AlignedMemTyped, SalvageDumpAndAssign) {
    TypeParam outside[4];
    for (int i = 0; i < 4; ++i)
        outside[i] = SampleValue<TypeParam>(i);
    CAlignedMem<TypeParam> mem;
    // salvage() copies the outside samples, while assign() further down attaches to them.
    mem.salvage(outside, 4);
    EXPECT_NE(mem.data(), outside);
    EXPECT_EQ(mem.data()[3], SampleValue<TypeParam>(3));

    CAlignedMem<TypeParam> target;
    mem.dump(target);
    EXPECT_EQ(target.size(), 4u);
    EXPECT_EQ(target.data()[2], SampleValue<TypeParam>(2));

    // The plain array carries no length, so it must have room for all of the object's samples.
    TypeParam plain[4] = {};
    mem.dump(plain);
    EXPECT_EQ(plain[1], SampleValue<TypeParam>(1));

    mem.assign(2, outside);
    EXPECT_EQ(mem.data(), outside);
    EXPECT_EQ(mem.size(), 2u);
    // Assigning nothing detaches the object and leaves the outside array alone.
    mem.assign(0, nullptr);
    EXPECT_EQ(mem.size(), 0u);
    EXPECT_EQ(mem.data(), nullptr);

    target.free();
    EXPECT_EQ(target.size(), 0u);
    EXPECT_EQ(target.data(), nullptr);
}

TEST(CAlignedMem, FailedAllocationThrowsBadAllocationAndEmpties) {
    // An alignment that is no power of two cannot be served.
    float outside[2] = {1, 2};
    // Attached to outside memory, the object does not use its alignment of 48 yet; the failure
    // comes once alloc() needs storage of its own.
    CAlignedMem<float> mem(2, outside, 48);
    try {
        mem.alloc(4);
        FAIL() << "no exception";
    } catch (std::bad_alloc const& e) {
        // The text is checked too, as standard libraries word it differently.
        EXPECT_STREQ(e.what(), "bad allocation");
    }
    // A failed allocation gives up the outside attachment as well; the object does not fall back
    // to its two old samples.
    EXPECT_EQ(mem.data(), nullptr);
    EXPECT_EQ(std::as_const(mem).data(), nullptr);
    EXPECT_THROW(CAlignedMem<int>(3, nullptr, 48), std::bad_alloc);
}

// The high bound is exclusive: ten steps from 0 lead back to 0, and one step down from 0 gives 9.
// The postfix forms return the value before the step.
TEST(CCounter, WrapsAtBothEndsOfTheRange) {
    CCounter counter(0, 10);
    for (int i = 0; i < 10; ++i)
        ++counter;
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(--counter, 9);
    EXPECT_EQ(counter++, 9);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(counter--, 0);
    EXPECT_EQ(counter(), 9);
    EXPECT_EQ(counter.step(true), 0);
    EXPECT_EQ(counter.step(false), 9);
}

TEST(CCounter, SetCountIsLimitedToTheRange) {
    CCounter counter(0, 10);
    counter.set_count(25);
    EXPECT_EQ(counter(), 9);
    counter.set_count(-3);
    EXPECT_EQ(counter(), 0);
    // Reversed bounds are accepted, and the smaller one is the lower limit: 4 is raised to 5.
    counter.set_range(20, 5);
    counter.set_count(4);
    EXPECT_EQ(counter(), 5);
}

TEST(CCounter, AStepWiderThanTheRangeWrapsOnce) {
    CCounter counter(0, 10);
    // 0 + 15 = 15, less the width 10, gives 5. Then 5 + 25 = 30 gives 20, because the width is
    // subtracted once and not until the value fits.
    counter.set_step(15);
    EXPECT_EQ(++counter, 5);
    counter.set_step(25);
    EXPECT_EQ(++counter, 20);
}

TEST(CCounter, ReversedBoundsStartOnTheHighBound) {
    // The count starts on the first argument, here the high bound itself. One step gives 11, less
    // the width 10, which is 1.
    CCounter counter(10, 0);
    EXPECT_EQ(counter(), 10);
    EXPECT_EQ(++counter, 1);
    CCounter plain;
    EXPECT_EQ(plain(), 0);
    EXPECT_EQ(++plain, 1);  // empty range: the wrap subtracts nothing
}
