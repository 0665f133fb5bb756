/*
 * Checks that CTrain turns a list of wagons into one block of bytes and back. The block starts
 * with eight bytes, the tag MTRN and the total length; each wagon follows with its id, its length
 * including these eight bytes, and its payload. A wagon refers either to an object that serialises
 * itself or to raw bytes, and reading gives raw wagons that point into the block. The tests cover
 * the list operations, the round trip, damaged or cut-off input, and trains read in place from
 * both kinds of ring, whose block is released after use.
 */
#include "Runcible/Train.h"

#include "Runcible/ThreadPaternoster.h"
#include "Runcible/ThreadSynch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Four equal bytes each, so comparing the serialised id with memcmp does not depend on the byte
// order.
constexpr uint32_t IdA = 0x41414141;
constexpr uint32_t IdB = 0x42424242;

// An object payload that serialises to a fixed number of bytes, each its fill value.
class Blob : public CSerializable {
public:
    Blob(unsigned int size, unsigned char fill, int reportedWrite = -1)
        : m_size(size), m_fill(fill), m_reportedWrite(reportedWrite) {}
    unsigned int length() const override { return m_size; }
    int read(void const*) override { return 0; }
    // Fills the whole size in any case; a reported count of 0 or more changes just the return
    // value.
    int write(void* target) const override {
        std::memset(target, m_fill, m_size);
        return m_reportedWrite < 0 ? static_cast<int>(m_size) : m_reportedWrite;
    }

private:
    unsigned int m_size;
    unsigned char m_fill;
    int m_reportedWrite;
};

// The length stays 0 because the object itself tells its length when the train is measured or
// written.
CTrain::SWagon ObjectWagon(uint32_t id, CSerializable* object) { return CTrain::SWagon{id, 0, object, nullptr}; }

// The length includes the wagon's own 8 bytes, so 3 payload bytes give 11. The wagon points into
// the vector, which has to outlive it unchanged.
CTrain::SWagon RawWagon(uint32_t id, std::vector<unsigned char>& payload) {
    return CTrain::SWagon{id, static_cast<uint32_t>(payload.size() + 8), nullptr, payload.data()};
}

// Assembles the value byte by byte, whatever the host's byte order. The top byte is made unsigned
// first, since shifting a value of 0x80 or more by 24 would overflow an int.
uint32_t Le32(unsigned char const* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

std::vector<unsigned char> Serialise(CTrain const& train) {
    // The filler 0xEE makes a header byte that write leaves out stand out, where a zero could pass
    // for a correct one.
    std::vector<unsigned char> bytes(train.len(), 0xEE);
    EXPECT_EQ(train.write(bytes.data()), bytes.size());
    return bytes;
}

TEST(Train, EmptyTrainSerialisesToTheEightByteHeader) {
    CTrain train;
    EXPECT_TRUE(train.empty());
    EXPECT_EQ(train.len(), 8u);
    std::vector<unsigned char> bytes = Serialise(train);
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(std::memcmp(bytes.data(), "MTRN", 4), 0);
    EXPECT_EQ(Le32(bytes.data() + 4), 8u);
}

TEST(Train, ObjectWagonIsWrittenWithItsHeaderAndTheObjectsBytes) {
    Blob blob(20, 0x5A);
    CTrain train;
    CTrain::SWagon wagon = ObjectWagon(IdA, &blob);
    train.append(&wagon);
    // 8 bytes of train header, 8 of wagon header and 20 from the object.
    EXPECT_EQ(train.len(), 36u);

    std::vector<unsigned char> bytes = Serialise(train);
    EXPECT_EQ(Le32(bytes.data() + 4), 36u);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, &IdA, 4), 0);
    // The written length is 8 + 20 although the wagon in the list carries 0.
    EXPECT_EQ(Le32(bytes.data() + 12), 28u);
    for (size_t i = 16; i < 36; ++i)
        ASSERT_EQ(bytes[i], 0x5A) << i;
}

TEST(Train, WagonsOfOneIdAreFoundInOrderAndUncoupledTogether) {
    std::vector<unsigned char> p1{1}, p2{2, 2}, p3{3, 3, 3};
    CTrain train;
    // The loop variable is replaced on each pass, so the train has to keep its own copy of the
    // wagon. The payloads stay in the vectors.
    for (CTrain::SWagon w : {RawWagon(IdA, p1), RawWagon(IdB, p2), RawWagon(IdA, p3)})
        train.append(&w);
    EXPECT_EQ(train.count(), 3);
    EXPECT_EQ(train.count(IdA), 2);
    EXPECT_EQ(train.count(0x12345678), 0);

    // find_id leaves the cursor one past its hit, so repeated calls walk through the matches: hit
    // at 0 with the cursor at 1, hit at 2, then the end.
    CTrain::SWagon* cursor = train.begin();
    EXPECT_EQ(train.find_id(IdA, cursor), train.begin());
    EXPECT_EQ(cursor, train.begin() + 1);
    EXPECT_EQ(train.find_id(IdA, cursor), train.begin() + 2);
    EXPECT_EQ(train.find_id(IdA, cursor), train.end());
    EXPECT_EQ(cursor, train.end());

    CTrain const& constTrain = train;
    CTrain::SWagon const* constCursor = constTrain.begin();
    EXPECT_EQ(constTrain.find_id(IdB, constCursor)->data, p2.data());
    // The cursor now stands behind the wagon of IdB, and the one that remains has the other id.
    EXPECT_EQ(constTrain.find_id(IdB, constCursor), constTrain.end());

    EXPECT_EQ(train.uncouple_id(0x12345678), 0);
    // Returns how many wagons went. The two removed ones lay on either side of the wagon that
    // stays.
    EXPECT_EQ(train.uncouple_id(IdA), 2);
    ASSERT_EQ(train.count(), 1);
    EXPECT_EQ(train.begin()->id, IdB);
    EXPECT_EQ(train.begin()->data, p2.data());
}

TEST(Train, UncoupleRemovesOnlyItsOwnWagons) {
    std::vector<unsigned char> p1{1}, p2{2}, p3{3};
    CTrain train;
    for (CTrain::SWagon w : {RawWagon(1, p1), RawWagon(2, p2), RawWagon(3, p3)})
        train.append(&w);
    // Equal in content to the second wagon but not part of the train: uncouple goes by the
    // address, so nothing may be removed.
    CTrain::SWagon foreign = RawWagon(2, p2);
    train.uncouple(&foreign);
    EXPECT_EQ(train.count(), 3);

    train.uncouple(train.begin() + 1);
    ASSERT_EQ(train.count(), 2);
    // The wagons behind the removed one move up and keep their order.
    EXPECT_EQ(train.begin()[0].id, 1u);
    EXPECT_EQ(train.begin()[1].id, 3u);
    EXPECT_EQ(train.begin()[1].data, p3.data());

    train.uncouple_all();
    EXPECT_TRUE(train.empty());
    EXPECT_EQ(train.len(), 8u);
}

TEST(Train, ReadRebuildsRawWagonsThatWriteBackIdentically) {
    Blob blob(13, 0x77);
    std::vector<unsigned char> raw{9, 8, 7, 6, 5};
    std::vector<unsigned char> nothing;
    CTrain train;
    for (CTrain::SWagon w : {ObjectWagon(IdA, &blob), RawWagon(IdB, raw), RawWagon(IdA, nothing)})
        train.append(&w);
    std::vector<unsigned char> bytes = Serialise(train);

    // The rebuilt train points into the serialised bytes, so these must stay alive and in place as
    // long as it is used.
    CTrain rebuilt;
    EXPECT_EQ(rebuilt.read(bytes.data()), bytes.size());
    ASSERT_EQ(rebuilt.count(), 3);
    // Payloads of 13, 5 and 0 bytes plus 8 each. The wagons start at 8, 29 and 42, and the empty
    // last one has its data pointer at 50, exactly the end of the buffer.
    uint32_t const lengths[] = {21, 13, 8};
    uint32_t const ids[] = {IdA, IdB, IdA};
    size_t offset = 8;
    for (int i = 0; i < 3; ++i) {
        CTrain::SWagon const& w = rebuilt.begin()[i];
        EXPECT_EQ(w.id, ids[i]);
        EXPECT_EQ(w.len, lengths[i]);
        // The wagon written from an object comes back as raw bytes too; the format does not record
        // which kind it was.
        EXPECT_EQ(w.object, nullptr);
        EXPECT_EQ(w.data, bytes.data() + offset + 8) << "wagons point into the buffer, nothing is copied";
        offset += lengths[i];
    }
    EXPECT_EQ(Serialise(rebuilt), bytes);
}

TEST(Train, CopySharesPayloadsAndSurvivesClearingTheSource) {
    std::vector<unsigned char> p1{1, 2}, p2{3};
    // Lives on the heap so that it can be emptied and destroyed before the copy is looked at. The
    // copy must therefore have its own wagon list, while the payloads remain shared.
    auto* source = new CTrain;
    for (CTrain::SWagon w : {RawWagon(IdA, p1), RawWagon(IdB, p2)})
        source->append(&w);
    CTrain copy(*source);
    source->shipout();
    delete source;

    ASSERT_EQ(copy.count(), 2);
    EXPECT_EQ(copy.begin()[0].data, p1.data());
    EXPECT_EQ(copy.begin()[1].data, p2.data());
    EXPECT_EQ(copy.len(), 8u + 10u + 9u);
}

TEST(Train, AppendingGrowsPastTheFirstReservationKeepingOrder) {
    std::vector<unsigned char> payload{0};
    CTrain train;
    for (uint32_t i = 0; i < 40; ++i) {
        CTrain::SWagon w = RawWagon(i, payload);
        train.append(&w);
    }
    ASSERT_EQ(train.count(), 40);
    for (uint32_t i = 0; i < 40; ++i)
        EXPECT_EQ(train.begin()[i].id, i);
    // Emptying must also reset the place where wagons are added, so that the next one comes first.
    train.shipout();
    CTrain::SWagon w = RawWagon(99, payload);
    train.append(&w);
    EXPECT_EQ(train.count(), 1);
    EXPECT_EQ(train.begin()->id, 99u);
}

// Buffers that were not produced by write: the reader stays inside the announced total and
// never loops on a wagon shorter than its header.
TEST(Train, MalformedWagonLengthsStopTheReader) {
    struct Case {
        char const* name;
        uint32_t total;
        uint32_t wagonLength;
        int wagons;
    };
    // A total of 24 leaves 16 bytes for wagons. A length of 0 would never advance, 7 does not
    // cover the wagon's own header, 40 runs past the total, and 16 fits with 8 bytes of payload.
    Case const cases[] = {
        {"zero length", 24, 0, 0},
        {"below the header", 24, 7, 0},
        {"past the total", 24, 40, 0},
        {"exact fit", 24, 16, 1},
    };
    for (Case const& c : cases) {
        // Larger than the announced 24 bytes, so a reader that followed the length of 40 would
        // still stay inside the vector, and the wagon count would show it.
        std::vector<unsigned char> bytes(64, 0);
        std::memcpy(bytes.data(), "MTRN", 4);
        // The values are below 256, so the low byte is enough. The total starts at byte 4 and the
        // first wagon's length at 8 + 4.
        bytes[4] = static_cast<unsigned char>(c.total);
        bytes[12] = static_cast<unsigned char>(c.wagonLength);
        CTrain train;
        // For damaged input the exact number of bytes read is left open; it may not exceed the
        // total.
        EXPECT_LE(train.read(bytes.data()), c.total) << c.name;
        EXPECT_EQ(train.count(), c.wagons) << c.name;
    }
}

// Bytes from outside: the header's total is checked against the bytes there are before any
// wagon is taken, so a total past their end reads nothing (the reader without a count would
// take wagons behind the buffer).
TEST(Train, BoundedReadTakesOnlyATrainThatFitsItsBytes) {
    std::vector<unsigned char> payload = {1, 2, 3};
    CTrain source;
    CTrain::SWagon const wagon = RawWagon(0x41424344, payload);
    source.append(&wagon);
    std::vector<unsigned char> bytes = Serialise(source);
    unsigned int const whole = static_cast<unsigned int>(bytes.size());

    struct Case {
        char const* name;
        unsigned int available;
        uint32_t total;
        unsigned int taken;
    };
    // The whole train has 8 + 8 + 3 = 19 bytes. The huge total sits close to the 32-bit limit:
    // adding 16 to it gives 0, so a check that sums before it compares would let it pass.
    Case const cases[] = {
        {"whole train", whole, whole, whole},          {"more bytes than the train", whole + 5, whole, whole},
        {"total past the bytes", whole, whole + 1, 0}, {"total far past the bytes", whole, 0xFFFFFFF0u, 0},
        {"fewer bytes than a header", 7, whole, 0},
    };
    for (Case const& c : cases) {
        std::vector<unsigned char> buffer(bytes);
        // The buffer only grows here. In the case with 7 bytes it still holds the whole train, so
        // the count passed in is what must stop the reader.
        buffer.resize(std::max<size_t>(buffer.size(), c.available), 0);
        // Writes the total back with its lowest byte first.
        for (int i = 0; i < 4; ++i)
            buffer[4 + i] = static_cast<unsigned char>(c.total >> (8 * i));
        CTrain train;
        // An earlier wagon shows that read replaces the contents: one wagon after success and not
        // two, and none after a refusal.
        train.append(&wagon);
        EXPECT_EQ(train.read(buffer.data(), c.available), c.taken) << c.name;
        EXPECT_EQ(train.count(), c.taken == 0 ? 0 : 1) << c.name;
    }

    std::vector<unsigned char> untagged(bytes);
    untagged[0] = 'X';
    CTrain train;
    EXPECT_EQ(train.read(untagged.data(), whole), 0u);
    EXPECT_TRUE(train.empty());
}

TEST(Train, RingWithoutACompleteTrainGivesNull) {
    CThreadPaternoster ring(1024);
    CTrain train;
    EXPECT_EQ(train.read(ring), nullptr) << "empty ring";

    void* seven = ring.write(7);
    // Copies seven of the eight header bytes, leaving out the literal's closing zero.
    std::memcpy(seven, "MTRN\x08\x00\x00", 7);
    ring.commit_write();
    EXPECT_EQ(train.read(ring), nullptr);
    EXPECT_EQ(ring.to_read(), 7u) << "fewer than 8 bytes leave the ring untouched";
}

TEST(Train, HeaderAnnouncingMoreThanTheRingHoldsGivesNull) {
    CThreadPaternoster ring(1024);
    auto* block = static_cast<unsigned char*>(ring.write(16));
    std::memset(block, 0, 16);
    std::memcpy(block, "MTRN", 4);
    // Announces 100 bytes where the ring has 16.
    block[4] = 100;
    ring.commit_write();
    CTrain train;
    EXPECT_EQ(train.read(ring), nullptr);
    EXPECT_TRUE(train.empty());
}

TEST(Train, BlockWithoutTheTagGivesNull) {
    CThreadPaternoster ring(1024);
    auto* block = static_cast<unsigned char*>(ring.write(8));
    // The length of 8 is right for an empty train, so the tag alone causes the refusal.
    std::memcpy(block, "XTRN\x08\x00\x00\x00", 8);
    ring.commit_write();
    CTrain train;
    EXPECT_EQ(train.read(ring), nullptr);
}

TEST(Train, TrainsPassThroughBothKindsOfRingInPlace) {
    std::vector<unsigned char> payload(300);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<unsigned char>(i * 7);
    CTrain train;
    CTrain::SWagon w = RawWagon(IdA, payload);
    train.append(&w);
    std::vector<unsigned char> expected = Serialise(train);

    // The train takes 8 + 8 + 300 = 316 bytes and is written straight into the block reserved in
    // the ring.
    CThreadPaternoster fixed(4096);
    void* block = fixed.write(train.len());
    train.write(block);
    fixed.commit_write();
    CTrain received;
    void* address = received.read(fixed);
    ASSERT_EQ(address, block);
    // The payload lies behind the two headers of 8 bytes each.
    EXPECT_EQ(received.begin()->data, static_cast<unsigned char*>(block) + 16);
    EXPECT_EQ(Serialise(received), expected);
    // Releases the block only after the received train has been compared, because its wagons point
    // into the ring and the writer may reuse that room from here on.
    fixed.commit_read();
    EXPECT_EQ(fixed.to_read(), 0u);

    // The block of 316 bytes exceeds the first ring of 256. A maximum of 0 does not stop the ring
    // from growing.
    CGrowableThreadPaternoster growable(256, 0);
    block = growable.write(train.len(), false);
    ASSERT_NE(block, nullptr) << "larger than the first ring: the growable ring grows";
    train.write(block);
    growable.commit_write(block);
    address = received.read(growable);
    ASSERT_EQ(address, block);
    EXPECT_EQ(Serialise(received), expected);
    // Releases the block by the address that read returned.
    growable.commit_read(address);
    EXPECT_EQ(growable.to_read(), 0u);
}

}  // namespace

TEST(Train, CoupleAppendsTheObjectAndReplaceSwapsOnlyTheFirstWagonOfItsType) {
    using Key = CThreadSynch::Key;
    uint32_t const keyId = static_cast<uint32_t>(MarshalingYard::ID<Key>::id());
    Key second(3, 4), replacement(5, 6);
    std::vector<unsigned char> payload(second.length(), 0);
    CTrain train;
    // A failed replace must not add the object either; the count of 3 below would show it.
    EXPECT_FALSE(train.replace(replacement)) << "no wagon of the type";
    std::vector<unsigned char> other{7};
    CTrain::SWagon const raw = RawWagon(IdA, other);
    train.append(&raw);
    // A raw wagon that carries the id of the Key type, as reading would produce it. It comes
    // before the coupled object, so replace has to find it first.
    CTrain::SWagon const rawKey{keyId, static_cast<uint32_t>(payload.size() + 8), nullptr, payload.data()};
    train.append(&rawKey);
    // couple stores the object's address and leaves the length at 0, so the object must outlive
    // its use in the train.
    train.couple(second);
    ASSERT_EQ(train.count(), 3);
    EXPECT_EQ(train.begin()[2].id, keyId);
    EXPECT_EQ(train.begin()[2].object, &second);
    EXPECT_EQ(train.begin()[2].len, 0u);

    EXPECT_TRUE(train.replace(replacement));
    EXPECT_EQ(train.begin()[0].data, other.data()) << "other wagons untouched";
    // The raw wagon turns into an object wagon: its data pointer and length are cleared, so that
    // the old bytes are no longer used.
    EXPECT_EQ(train.begin()[1].object, &replacement);
    EXPECT_EQ(train.begin()[1].data, nullptr);
    EXPECT_EQ(train.begin()[1].len, 0u);
    EXPECT_EQ(train.begin()[2].object, &second) << "only the first wagon of the type";
}
