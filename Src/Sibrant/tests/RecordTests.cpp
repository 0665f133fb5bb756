#include "Sibrant/MeasuringResult.h"
#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/SetPoint.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <utility>

using sibranttest::Bytes;
using sibranttest::Golden;
using sibranttest::GoldenSetPoint;

namespace {

// The smallest concrete result: its description is always equal.
class PlainResult : public CMeasuringResultBase {
public:
    PlainResult() = default;
    explicit PlainResult(SMeasuringResultBasePOD& record) : CMeasuringResultBase(record) {}
    bool same_description(CMeasuringResultBase const& other) const { return description_eq(other); }

protected:
    bool _description_eq(CMeasuringResultBase const&) const override { return true; }
};

class OtherResult : public PlainResult {};

}  // namespace

TEST(RecordTags, IdsAreTheTagBytesLittleEndian) {
    EXPECT_EQ(MarshalingYard::ID<CResampInfo>::id(), 0x49617352u);
    EXPECT_EQ(std::string(MarshalingYard::ID<CResampInfo>::tag(), 4), "RsaI");
}

TEST(RecordOwner, AttachedReadOnlyViewReproducesTheBufferExactly) {
    std::vector<uint8_t> image = Golden("set_point.bin");
    ASSERT_EQ(image.size(), 128u);
    CSetPoint view;
    EXPECT_EQ(view.read(static_cast<void const*>(image.data())), 128);
    EXPECT_FALSE(view.ownmem());
    EXPECT_EQ(std::as_const(view)[0], 1500.0f);
    EXPECT_EQ(view.idx2id(15), 0);
    EXPECT_EQ(Bytes(view), image);
}

TEST(RecordOwner, AssignmentFollowsTheWritableView) {
    std::vector<uint8_t> image = Golden("set_point.bin");
    ASSERT_EQ(image.size(), 128u);
    std::vector<uint8_t> const original = image;
    CSetPoint fresh;

    CSetPoint writable;
    writable.read(static_cast<void*>(image.data()));
    writable = fresh;
    EXPECT_FALSE(writable.ownmem()) << "stays attached";
    EXPECT_EQ(image, Bytes(fresh)) << "the buffer receives the bytes";

    image = original;
    CSetPoint readOnly;
    readOnly.read(static_cast<void const*>(image.data()));
    readOnly = fresh;
    EXPECT_TRUE(readOnly.ownmem()) << "a read-only record takes a copy";
    EXPECT_EQ(image, original) << "the buffer is not touched";

    CSetPoint attached;
    attached.read(static_cast<void*>(image.data()));
    attached.unhitch();
    EXPECT_TRUE(attached.ownmem());
    attached.def(1, 5);
    EXPECT_EQ(image, original);
}

TEST(SetPoint, SlotsIdsAndGoldenImage) {
    CSetPoint sp;
    EXPECT_TRUE(sp.empty());
    EXPECT_EQ(sp.size(), 0u);
    EXPECT_EQ(sp.first_free(), 0);
    sp.def(3, 7);
    EXPECT_TRUE(sp.is_def(3));
    EXPECT_EQ(sp.size(), 1u);
    EXPECT_EQ(sp.id2idx(7), 3);
    EXPECT_EQ(sp.idx2id(3), 7);
    EXPECT_EQ(sp.first_free(), 0);
    EXPECT_EQ(sp.id2idx(-1), -1);
    sp.def(3, -2);
    EXPECT_FALSE(sp.is_def(3));
    sp[3] = 4.5f;
    sp.def(3, 1);
    sp.clear();
    EXPECT_TRUE(sp.empty());
    EXPECT_EQ(sp[3], 4.5f) << "clear keeps the values";
    for (unsigned slot = 0; slot < 16; ++slot)
        sp.def(slot, static_cast<int>(slot));
    EXPECT_EQ(sp.first_free(), -1);

    EXPECT_EQ(Bytes(GoldenSetPoint()), Golden("set_point.bin"));
    sibranttest::ExpectImageReadsBackAndCutsFail<CSetPoint>(Golden("set_point.bin"));
}

TEST(ResampInfo, DefaultsFieldsAndGoldenImages) {
    CResampInfo info;
    EXPECT_TRUE(info.IsFxResamp());
    EXPECT_EQ(info.RefRotLocId(), -1);
    EXPECT_EQ(info.RefSpeedId(), -1);
    EXPECT_EQ(Bytes(info), Golden("resamp_info_default.bin"));

    info.ResampType(SResampInfoPOD::angular);
    info.Ratio(0.5f);
    info.RevPerBlock(4.0f);
    info.AdvanceSamples(256.0f);
    info.RefRotLocId(3);
    info.RefRotRatio(1.25f);
    info.RefSpeedId(9);
    EXPECT_TRUE(info.IsAngularResamp());
    EXPECT_EQ(Bytes(info), Golden("resamp_info.bin"));
    sibranttest::ExpectImageReadsBackAndCutsFail<CResampInfo>(Golden("resamp_info.bin"));

    std::vector<uint8_t> received = Golden("resamp_info.bin");
    CResampInfo onRecord(*reinterpret_cast<SResampInfoPOD*>(received.data()));
    EXPECT_EQ(onRecord.RefSpeedId(), 9) << "nothing reset";
    onRecord.Ratio(2.0f);
    EXPECT_EQ(platform::le::GetF32(received.data() + 4), 2.0f);
}

TEST(MeasuringResult, DefaultsAndConsecutiveIds) {
    PlainResult a;
    PlainResult b;
    EXPECT_EQ(b.id(), a.id() + 1);
    EXPECT_TRUE(CClavis(a.clavis()).IsEmpty());
    EXPECT_EQ(a.context(), 22u);
    EXPECT_EQ(static_cast<int>(a.expire()), 1);
    EXPECT_EQ(a.trigger(), -1);
    EXPECT_EQ(a.cell(), 0);
    EXPECT_EQ(a.block_counter(), 0u);
    EXPECT_TRUE(a.set_point().empty());
    EXPECT_EQ(a.length(), 192u);

    a.reset_id();
    EXPECT_EQ(a.id(), 0u);
    unsigned before = CMeasuringResultBase::m_id;
    a.touch();
    EXPECT_EQ(a.id(), before);
}

TEST(MeasuringResult, BlockCounterCarriesInto64Bits) {
    PlainResult r;
    for (uint64_t i = 0; i < 3; ++i)
        r.increment_block_counter();
    EXPECT_EQ(r.block_counter(), 3u);
    std::vector<uint8_t> bytes = Bytes(r);
    platform::le::PutU64(bytes.data() + 160, 0xFFFFFFFFu);
    PlainResult view(*reinterpret_cast<SMeasuringResultBasePOD*>(bytes.data()));
    view.increment_block_counter();
    EXPECT_EQ(view.block_counter(), 0x100000000u);
    view.touch();
    EXPECT_EQ(view.block_counter(), 0u) << "a fresh id restarts the count";
}

TEST(MeasuringResult, GoldenHeadWritesAndReadsBack) {
    PlainResult r;
    sibranttest::FillGoldenHead(r);
    std::vector<uint8_t> const image = Golden("result_head.bin");
    EXPECT_EQ(Bytes(r), image);
    sibranttest::ExpectImageReadsBackAndCutsFail<PlainResult>(image);

    PlainResult reader;
    reader.read(static_cast<void const*>(image.data()));
    PlainResult const& view = reader;
    EXPECT_EQ(CClavis(view.clavis()), CClavis(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(view.set_point()[3], 12.5f);
    EXPECT_EQ(view.set_point().id2idx(2), 3);
    EXPECT_EQ(view.cell(), -2);
    EXPECT_EQ(view.id(), 0x01020304u);
}

TEST(MeasuringResult, CopyKeepsIdAndOwnsItsKey) {
    PlainResult source;
    source.clavis().Channel(4);
    PlainResult copy(source);
    EXPECT_EQ(copy.id(), source.id());
    copy.clavis().Channel(9);
    EXPECT_EQ(source.clavis().Channel(), 4);
    EXPECT_EQ(Bytes(copy)[8], 9) << "the key view writes the copy's record";

    std::vector<uint8_t> buffer = Bytes(source);
    PlainResult attached;
    attached.read(static_cast<void*>(buffer.data()));
    attached.clavis().Mode(42);
    attached.set_point().def(2, 11);
    EXPECT_EQ(buffer[0], 42) << "views follow the attachment";
    EXPECT_EQ(platform::le::GetU32(buffer.data() + 24 + 64 + 8), 11u);

    PlainResult readOnly;
    readOnly.read(static_cast<void const*>(buffer.data()));
    readOnly = copy;
    EXPECT_TRUE(readOnly.ownmem());
    readOnly.clavis().Mode(1);
    EXPECT_EQ(buffer[0], 42) << "the buffer stays untouched";
    EXPECT_EQ(Bytes(readOnly)[0], 1);
}

TEST(MeasuringResult, DescriptionEqualityNeedsTheSameClass) {
    PlainResult a;
    PlainResult b;
    OtherResult c;
    EXPECT_TRUE(a.same_description(b));
    EXPECT_FALSE(a.same_description(c));
}

TEST(MeasuringResult, IdsAreUniqueAcrossThreads) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<unsigned>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&ids, t] {
            PlainResult r;
            for (int i = 0; i < kPerThread; ++i) {
                r.touch();
                ids[t].push_back(r.id());
            }
        });
    for (std::thread& t : threads)
        t.join();
    std::set<unsigned> all;
    for (auto const& list : ids)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
}

TEST(RecordImages, SmallRecordsMatchTheirGoldenImages) {
    CClavisPODOwner key;
    CClavis(3, 12, 1, 4, -1, 0).Store(key.pod());
    EXPECT_EQ(Bytes(key), Golden("clavis.bin"));
    sibranttest::ExpectImageReadsBackAndCutsFail<CClavisPODOwner>(Golden("clavis.bin"));

    CMeasuringUnit unit(CMeasuringUnit::muHertz, 3, 1, 2e-5f, CMeasuringUnit::flagLog);
    EXPECT_EQ(Bytes(unit), Golden("unit_khz_log.bin"));
    sibranttest::ExpectImageReadsBackAndCutsFail<CMeasuringUnit>(Golden("unit_khz_log.bin"));
}
