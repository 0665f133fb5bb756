#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signal.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using sibranttest::Bytes;
using sibranttest::Golden;
using MU = CMeasuringUnit;

namespace {

template <class Scalar>
Scalar GoldenScalar() {
    Scalar s;
    sibranttest::FillGoldenHead(s);
    s.value() = -3.5f;
    s.unit() = MU(MU::muPascal, 3, 1, 2e-5f, MU::flagLog);
    return s;
}

// Gives tests the protected description comparison.
struct Compare : CMeasuringResultScalar {
    static bool Equal(CMeasuringResultBase const& a, CMeasuringResultBase const& b) {
        return (a.*(&Compare::description_eq))(b);
    }
};

}  // namespace

TEST(ScalarResult, DefaultsTagsAndLengths) {
    CMeasuringResultScalar s;
    EXPECT_EQ(std::as_const(s).value(), 0.0f);
    EXPECT_EQ(s.unit(), MU());
    EXPECT_EQ(std::as_const(s).trigger(), -1);
    EXPECT_EQ(s.length(), 216u);
    EXPECT_EQ(s.values(), 1u);
    CMeasuringResultScalar next;
    EXPECT_EQ(next.id(), s.id() + 1);

    CMeasuringResultScalarTarget t;
    EXPECT_EQ(t.length(), 224u);
    EXPECT_EQ(t.target(), 0u);
    EXPECT_EQ(Bytes(t).size(), 224u);

    EXPECT_EQ(MarshalingYard::ID<CMeasuringResultScalar>::id(), 0x5753524Du);
    EXPECT_EQ(MarshalingYard::ID<CMeasuringResultScalarTarget>::id(), 0x5453524Du);
}

TEST(ScalarResult, GoldenImagesWriteAndReadBack) {
    EXPECT_EQ(Bytes(GoldenScalar<CMeasuringResultScalar>()), Golden("scalar.bin"));
    sibranttest::ExpectImageReadsBackAndCutsFail<CMeasuringResultScalar>(Golden("scalar.bin"));

    CMeasuringResultScalarTarget t = GoldenScalar<CMeasuringResultScalarTarget>();
    t.target(0xDEADBEEF);
    EXPECT_EQ(Bytes(t), Golden("scalar_target.bin"));
    sibranttest::ExpectImageReadsBackAndCutsFail<CMeasuringResultScalarTarget>(Golden("scalar_target.bin"));

    std::vector<uint8_t> image = Golden("scalar_target.bin");
    CMeasuringResultScalarTarget reader;
    reader.read(static_cast<void const*>(image.data()));
    CMeasuringResultScalarTarget const& r = reader;
    EXPECT_EQ(r.value(), -3.5f);
    EXPECT_EQ(r.unit().prefixunit(), CString(L"dB(kPa)"));
    EXPECT_EQ(r.target(), 0xDEADBEEFu);
    EXPECT_EQ(r.cell(), -2);
}

TEST(ScalarResult, ConstructionOnACallersRecordGivesItTheDefaults) {
    std::vector<uint8_t> image = Golden("scalar.bin");
    CMeasuringResultScalar before;
    CMeasuringResultScalar onRecord(*reinterpret_cast<SMeasuringResultScalarPOD*>(image.data()));
    EXPECT_FALSE(onRecord.ownmem());
    EXPECT_EQ(onRecord.id(), before.id() + 1) << "a fresh id";
    EXPECT_EQ(platform::le::GetU32(image.data() + 152), onRecord.id());
    EXPECT_EQ(platform::le::GetF32(image.data() + 192), 0.0f);
    EXPECT_EQ(static_cast<int32_t>(platform::le::GetU32(image.data() + 180)), -1) << "trigger";
    EXPECT_EQ(platform::le::GetU64(image.data() + 168), 22u) << "context";
    EXPECT_EQ(std::as_const(onRecord).unit(), MU());
    EXPECT_EQ(CClavis(std::as_const(onRecord).clavis()), CClavis());
    onRecord.value() = 8.0f;
    EXPECT_EQ(platform::le::GetF32(image.data() + 192), 8.0f);
    onRecord.unit().exponent(3);
    EXPECT_EQ(platform::le::GetU16(image.data() + 196 + 4), 3u);

    // Inside a target result the scalar part is only viewed: copies keep the record.
    CMeasuringResultScalarTarget t = GoldenScalar<CMeasuringResultScalarTarget>();
    t.target(7);
    CMeasuringResultScalarTarget copy(t);
    EXPECT_EQ(Bytes(copy), Bytes(t));
    std::vector<uint8_t> targetImage = Bytes(t);
    CMeasuringResultScalarTarget onTarget(*reinterpret_cast<SMeasuringResultScalarTargetPOD*>(targetImage.data()));
    EXPECT_EQ(Bytes(onTarget), Bytes(t));
    EXPECT_EQ(std::as_const(onTarget).value(), -3.5f);
}

TEST(ScalarResult, DescriptionsCompareUnitsOfTheSameClass) {
    CMeasuringResultScalar a;
    CMeasuringResultScalar b;
    a.value() = 1.0f;
    b.value() = 2.0f;
    a.unit() = MU(MU::muVolt);
    b.unit() = MU(MU::muVolt);
    EXPECT_TRUE(Compare::Equal(a, b));
    b.unit().exponent(-3);
    EXPECT_FALSE(Compare::Equal(a, b));

    CMeasuringResultScalarTarget t;
    t.unit() = MU(MU::muVolt);
    EXPECT_FALSE(Compare::Equal(a, t)) << "different classes";
    CTypedSignal<float> signal;
    EXPECT_FALSE(Compare::Equal(a, signal));
}

TEST(ScalarResult, CopiesAndAssignmentsOwnTheirRecords) {
    CMeasuringResultScalar a = GoldenScalar<CMeasuringResultScalar>();
    CMeasuringResultScalar b(a);
    b.value() = 4.0f;
    b.unit().exponent(0);
    EXPECT_EQ(std::as_const(a).value(), -3.5f);
    EXPECT_EQ(a.unit().exponent(), 3);

    std::vector<uint8_t> image = Golden("scalar.bin");
    CMeasuringResultScalar readOnly;
    readOnly.read(static_cast<void const*>(image.data()));
    readOnly = b;
    EXPECT_TRUE(readOnly.ownmem());
    readOnly.unit().exponent(6);
    EXPECT_EQ(platform::le::GetU16(image.data() + 196 + 4), 3u);
    EXPECT_EQ(std::as_const(readOnly).value(), 4.0f);
}
