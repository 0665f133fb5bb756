// The block alignment against a Python model: tables of lane count, samples per tick, block
// length and pending frames give the lane bytes of each block, and a Python parser of the
// bytes recovers every record (its identifier and extended flag) and the tick of its slot.

#include "KorvidTestSupport.h"

#include "platform/can/CanLib.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace korvidtest {
namespace {

using korvid::PendingFrame;

struct Pending {
    int64_t time;  // box ticks (the frame base is 0)
    int id;
    unsigned dlc;
    bool extended = false;
};

// One row of the table: the geometry of a run of blocks, the frames pending before the first of
// them, and what has to come out. An identifier may stand only once in a row, because the test
// looks up the extended flag by it.
struct Case {
    char const* what;
    unsigned lanes;
    float samplesPerTick;
    // In samples. 64 samples at 4 samples per tick are 16 ticks, which is the step of those rows,
    // so their blocks join without a gap.
    unsigned length;
    int64_t blockTime;
    int64_t step;  // ticks from block to block
    // The records need one entry for each block, an empty one where nothing is found, since the
    // test indexes them by block number.
    unsigned blocks;
    // In ascending time, the order in which the module merges the frames of its sources.
    std::vector<Pending> frames;
    // Per block the records the parser finds: id and tick; then the ids left pending.
    std::vector<std::vector<std::pair<int, int>>> records;
    // In the order they keep in the pending list after the last block.
    std::vector<int> left;
    // Ticks block b begins after its place on the steps (the USB frame's millisecond moves it).
    std::vector<int64_t> late = {};
};

// A lane count, samples per tick and a block length, and pending frames: the lane bytes of
// every block as the model gives them.
std::vector<Case> const& Cases() {
    // With one lane at 4 samples per tick a tick's slot has 16 bytes, and a frame with 8 data
    // bytes takes 8 + 8 = 16. A group may reach back into free bytes: ids 7 and 8 take 12 bytes
    // each and fill bytes 24 to 47, up to the end of tick 2. Where an earlier record is in the
    // way, as id 1 is for ids 20 to 22, only what fits the slot is written and the rest is lost.
    // In the block's last slot the rest is postponed instead, so ids 51 and 52 lead the next
    // block.
    static std::vector<Case> const cases = {
        {"a frame at the block time", 1, 4.0f, 64, 1000, 16, 1, {{1000, 0x101, 8}}, {{{0x101, 0}}}, {}},
        {"a frame a tick earlier is old",
         1,
         4.0f,
         64,
         1000,
         16,
         1,
         {{999, 0x102, 8}, {1003, 0x103, 0}},
         {{{0x103, 3}}},
         {}},
        {"a group ends at its slot's end",
         1,
         4.0f,
         64,
         1000,
         16,
         1,
         {{1002, 7, 4}, {1002, 8, 4}},
         {{{7, 2}, {8, 2}}},
         {}},
        {"a group over its slot: the rest is lost",
         1,
         4.0f,
         64,
         0,
         16,
         1,
         {{0, 1, 8}, {2, 20, 8}, {2, 21, 8}, {2, 22, 8}, {6, 30, 0}},
         {{{1, 0}, {20, 2}, {30, 6}}},
         {}},
        {"a group over its slot: a record that ends short of the slot's end is written, the next is lost",
         1,
         4.0f,
         64,
         0,
         16,
         1,
         {{0, 1, 8}, {2, 20, 4}, {2, 21, 4}, {2, 22, 4}, {6, 30, 0}},
         {{{1, 0}, {20, 2}, {30, 6}}},
         {}},
        {"the 16-byte slot with one 8-byte frame", 1, 4.0f, 16, 0, 4, 1, {{1, 40, 8}}, {{{40, 1}}}, {}},
        {"two 8-byte frames in a 16-byte slot: the first ends at the slot's end and is written",
         1,
         4.0f,
         64,
         0,
         16,
         1,
         {{0, 41, 8}, {0, 42, 8}, {5, 43, 8}},
         {{{41, 0}, {43, 5}}},
         {}},
        {"the last slot's rest goes first into the next block",
         1,
         4.0f,
         16,
         0,
         4,
         2,
         {{2, 49, 8}, {3, 50, 8}, {3, 51, 8}, {3, 52, 8}, {7, 53, 0}},
         {{{49, 2}, {50, 3}}, {{51, 0}, {52, 1}, {53, 3}}},
         {}},
        {"frames of later blocks wait, two seconds ahead they go",
         2,
         2.0f,
         32,
         0,
         16,
         1,
         {{4, 60, 8}, {40, 61, 3}, {15999, 62, 1}, {16000, 63, 1}},
         {{{60, 4}}},
         {61, 62}},
        {"three lanes at 1.5 samples per tick: a full slot",
         3,
         1.5f,
         20,
         100,
         13,
         2,
         {{100, 70, 2}, {101, 71, 5}, {101, 72, 6}, {110, 73, 8}, {114, 74, 8}},
         {{{70, 0}, {71, 1}, {73, 10}}, {{74, 1}}},
         {}},
        {"no frames", 1, 4.0f, 16, 0, 4, 1, {}, {{}}, {}},
        {"extended frames carry bit 31 in the record's identifier, standard ones do not",
         1,
         4.0f,
         64,
         0,
         16,
         1,
         {{0, 0x123, 8, true}, {2, 0x124, 4}, {5, 0x1ABCDEF, 2, true}, {9, 0x7FF, 0, true}},
         {{{0x123, 0}, {0x124, 2}, {0x1ABCDEF, 5}, {0x7FF, 9}}},
         {}},
        {"what a block left past its end goes first into a block that begins later and pushes its first frame "
         "back; beyond the grace it is old",
         2,
         4.0f,
         16,
         0,
         4,
         3,
         {{1, 89, 0}, {3, 90, 8}, {4, 91, 8}, {5, 92, 0}, {6, 93, 0}, {8, 94, 8}, {10, 96, 0}, {12, 97, 0}},
         {{{89, 1}, {90, 3}}, {{91, 0}, {92, 0}, {93, 1}, {94, 2}}, {{97, 0}}},
         {},
         {0, 2, 8}},
    };
    return cases;
}

// Each row is checked twice: the lane bytes against the model's, and the records parsed back from
// those bytes against the table. The table thus also catches an error that the model and Align
// have in common.
TEST(CanBlockAlignment, LaneBytesAgreeWithThePythonModelAndParse) {
    platform::testing::TempFolder folder;
    std::string const casesFile = (folder.Path() / "cases.txt").string();
    {
        // The inner scope closes the file, so that its lines are on disk before Python reads them.
        std::ofstream file(casesFile);
        for (Case const& c : Cases()) {
            // One line per case: seven numbers, the last of them the grace, which has to be the
            // value handed to Align below. Then come the late ticks joined by commas, if there are
            // some, a bar, and each frame as time:id:dlc:extended.
            file << c.lanes << ' ' << c.samplesPerTick << ' ' << c.length << ' ' << c.blockTime << ' ' << c.step << ' '
                 << c.blocks << ' ' << c.step + 1;
            for (size_t b = 0; b < c.late.size(); ++b)
                file << (b == 0 ? ' ' : ',') << c.late[b];
            file << " |";
            for (Pending const& p : c.frames)
                file << ' ' << p.time << ':' << p.id << ':' << p.dlc << ':' << (p.extended ? 1 : 0);
            file << '\n';
        }
    }
    std::vector<std::string> const model = Python("align_model.py", {"model", casesFile});
    // The model gives one line per case, and the loop indexes them by case number.
    ASSERT_EQ(model.size(), Cases().size());
    for (size_t n = 0; n < Cases().size(); ++n) {
        Case const& c = Cases()[n];
        SCOPED_TRACE(c.what);
        ContainerRig rig;
        rig.Add(new LanePlugin(c.lanes), L"Lanes");
        // The sample period that gives the wanted samples per tick: 125 microseconds / 4 = 31.25
        // microseconds.
        float const delta = CCanSourceModule::kResolution / c.samplesPerTick;
        rig.Lay(c.length, delta);
        ASSERT_EQ(rig.container->raw_channels(), c.lanes);
        std::vector<PendingFrame> pending;
        std::map<int, bool> extended;
        for (Pending const& p : c.frames) {
            ZorCanDriverKvaser::CanMessage frame = Frame(p.id, p.dlc);
            frame.flags = p.extended ? canMSG_EXT : 0u;
            pending.push_back({p.time, frame, false});
            extended[p.id] = p.extended;
        }
        // One word per block, read off as the blocks go by.
        std::istringstream expected(model[n]);
        // The first block has none before it, so a frame ahead of its start is old, as id 0x102 at
        // 999 is for the block at 1000.
        int64_t endBefore = korvid::BlockGeometry::kNoBlockBefore;
        for (unsigned b = 0; b < c.blocks; ++b) {
            // The blocks share one buffer; without this, records of the block before could be
            // compared and parsed again.
            std::fill_n(rig.container->data(), rig.container->length() * rig.container->total_channels(), 0.0f);
            async_mux_iterator it(*rig.container, 0, c.lanes);
            korvid::BlockGeometry geometry;
            geometry.capacity = int64_t{c.length} * 4 * c.lanes;
            geometry.bytesPerTick = static_cast<double>(static_cast<float>(it.width()) * c.samplesPerTick);
            // In the last case the blocks begin at 0, 4 + 2 = 6 and 8 + 8 = 16. The first ends at
            // 4, so ids 91 and 92 at 4 and 5 are carried into the second. The second ends at 10,
            // and at 16 id 96 is 6 ticks old, beyond the grace of 5, while id 97 at 12 is still
            // carried.
            geometry.blockTime = c.blockTime + static_cast<int64_t>(b) * c.step + (b < c.late.size() ? c.late[b] : 0);
            geometry.endBefore = endBefore;
            CCanSourceModule::Align(pending, it, geometry, c.step + 1, 0);
            endBefore = korvid::BlockEnd(geometry);
            std::string const lanes = Hex(rig.Lanes(0, c.lanes));
            std::string block;
            expected >> block;
            // Only what stands before a slash is compared; without a slash it is the whole word.
            EXPECT_EQ(lanes, block.substr(0, block.find('/'))) << "block " << b;

            std::string const dump = (folder.Path() / "dump.txt").string();
            // The temporary stream closes at the end of the statement, before the parser opens the
            // file.
            std::ofstream(dump) << lanes << '\n';
            std::ostringstream bytesPerTick;
            bytesPerTick << geometry.bytesPerTick;
            std::vector<std::pair<int, int>> found;
            for (std::string const& line : Python("align_model.py", {"parse", dump, bytesPerTick.str()})) {
                std::istringstream fields(line);
                int id = 0;
                // Neither of the two valid values, so a line that ends after the identifier fails
                // the check.
                int flag = -1;
                unsigned dlc = 0;
                int tick = 0;
                // Stays empty for a frame without data, as does the string it is compared with.
                std::string data;
                fields >> id >> flag >> dlc >> tick >> data;
                found.emplace_back(id, tick);
                EXPECT_EQ(flag, extended[id] ? 1 : 0) << "bit 31 of the identifier of " << id;
                // The data bytes as the frame had them.
                std::string want;
                for (unsigned k = 0; k < dlc; ++k)
                    want += Hex({static_cast<unsigned char>(id + static_cast<int>(k))});
                EXPECT_EQ(data, want) << id;
            }
            EXPECT_EQ(found, c.records[b]) << "block " << b;
        }
        std::vector<int> left;
        for (PendingFrame const& p : pending)
            left.push_back(p.message.id);
        EXPECT_EQ(left, c.left);
    }
}

TEST(CanBlockAlignment, CountsOfOldFullPostponedAndFutureFrames) {
    ContainerRig rig;
    rig.Add(new LanePlugin(1), L"Lanes");
    rig.Lay(16, CCanSourceModule::kResolution / 4.0f);
    // Frame 1 lies before the block. Frames 2 and 3 want the same 16 bytes of tick 0, so 3 finds
    // it full. Frame 7 fills tick 2, which keeps the pair at tick 3 from reaching back: 4 is
    // written and 5 postponed, tick 3 being the last of the block. Frame 6 is exactly kFutureTicks
    // ahead and is dropped.
    std::vector<PendingFrame> pending = {{-1, Frame(1, 8), false},   {0, Frame(2, 8), false}, {0, Frame(3, 8), false},
                                         {2, Frame(7, 8), false},    {3, Frame(4, 8), false}, {3, Frame(5, 8), false},
                                         {16000, Frame(6, 0), false}};
    async_mux_iterator it(*rig.container, 0, 1);
    korvid::BlockGeometry geometry{64, 16.0, 0, 0};
    korvid::AlignCounts const counts = CCanSourceModule::Align(pending, it, geometry, 5, 0);
    EXPECT_EQ(counts.old, 1u);
    EXPECT_EQ(counts.written, 3u);
    EXPECT_EQ(counts.full, 1u);
    EXPECT_EQ(counts.postponed, 1u);
    EXPECT_EQ(counts.future, 1u);
    // The dropped, old and lost frames are gone from the list; only the postponed one stays,
    // marked for the next block.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(pending[0].carried);
    EXPECT_EQ(pending[0].message.id, 5);
}

// The block before ended at tick 8 (16 bytes a tick, 64 bytes a block), this one begins at 10:
// what lies from 8 on is carried, what lies before is old, and so is what lies beyond the grace
// of 3 ticks however the block before ended. The carried records come first, back to back; the
// block's own frame ends its slot, moved on by what they cover of it.
TEST(CanBlockAlignment, FramesTheBlockBeforeLeftOverAreCarriedNotOld) {
    ContainerRig rig;
    rig.Add(new LanePlugin(1), L"Lanes");
    rig.Lay(16, CCanSourceModule::kResolution / 4.0f);
    korvid::BlockGeometry const before{64, 16.0, 4, 0};
    ASSERT_EQ(korvid::BlockEnd(before), 8);
    struct Run {
        int64_t endBefore;
        unsigned old;
        std::vector<std::pair<int, size_t>> written;  // id and byte
    } const runs[] = {
        {8, 2, {{3, 0}, {4, 8}, {5, 24}}},
        {9, 3, {{4, 0}, {5, 16}}},
        {6, 1, {{2, 0}, {3, 8}, {4, 16}, {5, 32}}},
        {korvid::BlockGeometry::kNoBlockBefore, 4, {{5, 8}}},
    };
    for (Run const& run : runs) {
        SCOPED_TRACE(run.endBefore);
        std::vector<PendingFrame> pending = {{6, Frame(1, 0), false},
                                             {7, Frame(2, 0), false},
                                             {8, Frame(3, 0), false},
                                             {9, Frame(4, 0), false},
                                             {10, Frame(5, 0), false}};
        std::fill_n(rig.container->data(), rig.container->length() * rig.container->total_channels(), 0.0f);
        async_mux_iterator it(*rig.container, 0, 1);
        korvid::BlockGeometry geometry{64, 16.0, 10, 0, run.endBefore};
        korvid::AlignCounts const counts = CCanSourceModule::Align(pending, it, geometry, 3, 0);
        EXPECT_EQ(counts.old, run.old);
        EXPECT_EQ(counts.written, run.written.size());
        EXPECT_TRUE(pending.empty());
        std::vector<unsigned char> const lanes = rig.Lanes(0, 1);
        std::vector<std::pair<int, size_t>> found;
        // Records are padded to 4 bytes, so each begins at a multiple of 4. The bound keeps the
        // identifier's low byte, at offset 4, inside the lanes; that byte is the whole identifier
        // for ids this small.
        for (size_t at = 0; at + 8 <= lanes.size(); at += 4)
            if (lanes[at] == 0x55 && lanes[at + 3] == 0xAA)
                found.emplace_back(lanes[at + 4], at);
        EXPECT_EQ(found, run.written);
    }
    EXPECT_EQ(korvid::BlockEnd({0, 16.0, 4, 0}), korvid::BlockGeometry::kNoBlockBefore) << "no room";
    // A tick begun counts as a whole one: 240 / 18 rounds up to 14, and 100 + 14 = 114. This is
    // the three-lane case, where the frame at 114 goes to the second block, which begins at 113,
    // and is found at tick 1.
    EXPECT_EQ(korvid::BlockEnd({240, 18.0, 100, 0}), 114) << "13 1/3 ticks of room";
}

}  // namespace
}  // namespace korvidtest
