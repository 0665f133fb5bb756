/*
 * Tests a wrapper around one plain record that either owns the record or is attached to a caller's
 * buffer, read-only or read-write. Which of these applies depends on the constness of what it is
 * given, and ownmem tells whether it owns. The tests follow a record through attaching, assigning,
 * copying and detaching, and check each time whether the buffer changed. A last test covers the
 * four-character tags kept per type.
 */
#include "Fundrel/PODs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Reading {
    int channel;
    double level;
};

class ReadingOwner : public CPODOwner<Reading> {
public:
    ReadingOwner() { pod() = Reading{0, 0.0}; }
    // Constness decides between these two constructors: a modifiable record is attached to, a
    // const one is copied.
    explicit ReadingOwner(Reading& record) : CPODOwner(record) {}
    explicit ReadingOwner(Reading const& record) : CPODOwner(record) {}
    ReadingOwner(ReadingOwner const& other) = default;
    // The assignments return the derived type and leave it to the base to write through to the
    // buffer or to switch to a record of its own.
    ReadingOwner& operator=(Reading const& record) {
        CPODOwner::operator=(record);
        return *this;
    }
    ReadingOwner& operator=(ReadingOwner const& other) {
        CPODOwner::operator=(other);
        return *this;
    }
    using CPODOwner::ownmem;
};

// Has no content, as it serves only as the type under which a tag is stored.
struct SyncKey {};

}  // namespace

// A specialization has to be declared before the first use that would instantiate it, hence its
// place ahead of the tests.
template <>
char const MarshalingYard::ID<SyncKey>::m_id[4] = {'T', 'S', 'O', ' '};

TEST(CPODOwner, OwnsAFreshOrCopiedRecord) {
    ReadingOwner fresh;
    EXPECT_TRUE(fresh.ownmem());
    Reading outside{3, 1.5};
    // The cast selects the copying constructor. Without it the owner would attach to the variable,
    // and the 9 assigned below would show through.
    ReadingOwner copy(static_cast<Reading const&>(outside));
    EXPECT_TRUE(copy.ownmem());
    outside.level = 9;
    EXPECT_EQ(copy.pod().level, 1.5);
    EXPECT_EQ(copy.length(), sizeof(Reading));
}

TEST(CPODOwner, ReadOnlyAttachmentWritesTheBufferAndCopiesOnAssignment) {
    Reading buffer{4, 2.5};
    ReadingOwner owner;
    // A pointer to const attaches read-only, and the result is the number of bytes the record
    // takes.
    EXPECT_EQ(owner.read(static_cast<void const*>(&buffer)), static_cast<int>(sizeof(Reading)));
    EXPECT_FALSE(owner.ownmem());
    // Equal addresses prove that the owner looks at the buffer itself and not at a copy.
    EXPECT_EQ(&static_cast<ReadingOwner const&>(owner).pod(), &buffer);

    Reading written{};
    EXPECT_EQ(owner.write(&written), static_cast<int>(sizeof(Reading)));
    EXPECT_EQ(written.channel, 4);
    EXPECT_EQ(written.level, 2.5);

    // The buffer may not be written, so the owner moves to a record of its own and the buffer
    // keeps channel 4.
    owner = Reading{5, 7.0};
    EXPECT_TRUE(owner.ownmem());
    EXPECT_EQ(buffer.channel, 4);
    EXPECT_EQ(owner.pod().channel, 5);
}

TEST(CPODOwner, ReadWriteAttachmentChangesTheBuffer) {
    Reading buffer{1, 1.0};
    ReadingOwner owner;
    // A pointer to non-const attaches read-write: both kinds of assignment and changes through
    // pod() reach the buffer, and the owner stays attached.
    owner.read(static_cast<void*>(&buffer));
    EXPECT_FALSE(owner.ownmem());
    owner = Reading{2, 2.0};
    EXPECT_EQ(buffer.channel, 2);
    owner.pod().level = 8.0;
    EXPECT_EQ(buffer.level, 8.0);

    ReadingOwner other(static_cast<Reading const&>(Reading{6, 6.0}));
    owner = other;
    EXPECT_EQ(buffer.channel, 6);
    EXPECT_FALSE(owner.ownmem());
}

TEST(CPODOwner, AssigningAnOwnerToAReadOnlyOwnerSwitchesToOwning) {
    Reading buffer{1, 1.0};
    ReadingOwner owner;
    owner.read(static_cast<void const*>(&buffer));
    ReadingOwner other(static_cast<Reading const&>(Reading{3, 3.0}));
    owner = other;
    EXPECT_TRUE(owner.ownmem());
    EXPECT_EQ(owner.pod().channel, 3);
    EXPECT_EQ(buffer.channel, 1);
}

TEST(CPODOwner, UnhitchMakesTheOwnerIndependentOfTheBuffer) {
    for (bool writable : {false, true}) {
        Reading buffer{7, 7.5};
        ReadingOwner owner;
        if (writable)
            owner.read(static_cast<void*>(&buffer));
        else
            owner.read(static_cast<void const*>(&buffer));
        // Copies the viewed record into memory of its own. Afterwards changes pass in neither
        // direction, whichever way it was attached.
        owner.unhitch();
        EXPECT_TRUE(owner.ownmem());
        buffer.channel = 99;
        EXPECT_EQ(owner.pod().channel, 7) << writable;
        owner.pod().level = 1.0;
        EXPECT_EQ(buffer.level, 7.5) << writable;
    }
}

TEST(CPODOwner, CopyOfAnAttachedOwnerOwnsTheViewedRecord) {
    Reading buffer{8, 8.5};
    ReadingOwner attached(buffer);
    EXPECT_FALSE(attached.ownmem());
    // Copies the record and not the attachment, so the copy does not depend on how long the buffer
    // lives.
    ReadingOwner copy(attached);
    EXPECT_TRUE(copy.ownmem());
    buffer.channel = 0;
    EXPECT_EQ(copy.pod().channel, 8);
}

TEST(CPODOwner, CopyOfAnOwningOwnerHasItsOwnRecord) {
    ReadingOwner original(static_cast<Reading const&>(Reading{1, 1.0}));
    ReadingOwner copy(original);
    original.pod().channel = 5;
    EXPECT_EQ(copy.pod().channel, 1);
    EXPECT_TRUE(copy.ownmem());
}

TEST(MarshalingYard, IdIsTheTagReadLittleEndian) {
    // T is 0x54 and becomes the lowest byte, S is 0x53, O is 0x4F, and the trailing blank 0x20
    // becomes the highest.
    EXPECT_EQ(MarshalingYard::ID<SyncKey>::id(), 0x204F5354ul);
    EXPECT_EQ(std::memcmp(MarshalingYard::ID<SyncKey>::tag(), "TSO ", 4), 0);
}
