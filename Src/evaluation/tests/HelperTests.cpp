#include "evaluation/QEvalHelpers.h"
#include "evaluation/QEvInstrumentFrame.h"

#include "PublishedStates.h"
#include "SeaTestSupport.h"
#include "VerdanTestSupport.h"

#include "Bellcove/SeaBase.h"
#include "Runcible/SCSClient.h"
#include "Sibrant/VisDataPolygon.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace verdantest;

namespace {

using Expire = SignalBase::measuring_expire_t;
using Associator = CInstrumentTimesliceAssociator;

}  // namespace

TEST(Timeslices, EventRulesTruthTable) {
    const int events[] = {0, 3, 4, 6, 9, 14, 17, 1};
    // Per context bit 1 to 4: the events it matches (event 0 always).
    const std::vector<int> matchesOfBit[5] = {{0}, {0, 6}, {0, 9}, {0, 4}, {0, 14, 17}};
    for (int bit = 0; bit < 5; ++bit)
        for (int event : events) {
            const bool expected =
                std::find(matchesOfBit[bit].begin(), matchesOfBit[bit].end(), event) != matchesOfBit[bit].end();
            EXPECT_EQ(Associator::context_matches(1ull << bit, QEval::sequencer_events_t(event)), expected)
                << bit << " " << event;
        }
    EXPECT_FALSE(Associator::context_matches(22ull, QEval::seShiftLaneEnd));
    EXPECT_TRUE(Associator::context_matches(22ull, QEval::seAny));
    EXPECT_FALSE(Associator::context_matches(0ull, QEval::seMeasurementEnd));
    EXPECT_TRUE(Associator::context_matches(std::bitset<5>(22), QEval::seCandidateEndOther));
    EXPECT_FALSE(Associator::context_matches(22ull | (1ull << 40), QEval::seShiftLaneEnd)) << "five bits only";

    const std::pair<int, int> pairs[] = {{1, 6}, {2, 9}, {3, 4}, {4, 14}, {4, 17}};
    for (int expire = 0; expire <= 5; ++expire)
        for (int event : events) {
            const bool expected =
                std::find(std::begin(pairs), std::end(pairs), std::make_pair(expire, event)) != std::end(pairs);
            EXPECT_EQ(Associator::expire_matches(Expire(expire), QEval::sequencer_events_t(event)), expected)
                << expire << " " << event;
        }
}

namespace {

// The process's synchronisation service with one registered thread, as the machines need it.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_states = std::make_unique<verdantest::PublishedStates>();
        m_client.RegisterAll();
    }
    void TearDown() override { m_states.reset(); }

    void Command(const wchar_t* text, long arg = 0) { m_client.Process(m_states->Command(text, arg)); }

    std::unique_ptr<verdantest::PublishedStates> m_states;
    CSCSClient m_client;
};

}  // namespace

TEST_F(StateTest, SlicesFollowTheMachines) {
    struct Case {
        const wchar_t* command;
        long arg;
        bool measurement, mode, candidate;  // state_matches of expiry 1, 2, 4 afterwards
        bool startsMeasurement;
    } const cases[] = {
        {L"InsertCandidate", 0, false, false, true, false},
        {L"BeginMode", 5, false, true, true, false},
        {L"ManualStartMeasurement", 0, true, true, true, true},
        {L"BeginMode", 6, true, true, true, false},
        {L"StopAcousticMeasurement", 0, false, true, true, false},
        {L"StartAcousticMeasurement", 0, true, true, true, true},
        {L"EndMode", 0, true, false, true, false},
        {L"RemoveCandidate", 0, true, false, false, false},
        {L"Milestone", 0, true, false, true, false},
    };
    for (Case const& c : cases) {
        Command(c.command, c.arg);
        const std::string what = platform::ToUtf8(CString(c.command));
        EXPECT_EQ(Associator::state_matches(Expire(1), m_client), c.measurement) << what;
        EXPECT_EQ(Associator::state_matches(Expire(2), m_client), c.mode) << what;
        EXPECT_EQ(Associator::state_matches(Expire(4), m_client), c.candidate) << what;
        EXPECT_FALSE(Associator::state_matches(Expire(3), m_client)) << what;
        EXPECT_EQ(Associator::state_starts(Expire(1), m_client), c.startsMeasurement) << what;
        EXPECT_EQ(Associator::context_matches(1ull << 2, m_client), c.mode) << what;
        EXPECT_EQ(Associator::context_matches(1ull << 3, m_client), false) << what;
        EXPECT_EQ(Associator::context_matches(22ull, m_client), c.measurement || c.mode || c.candidate) << what;
    }
    Command(L"StopAcousticMeasurement");
    EXPECT_FALSE(Associator::state_ends(Expire(2), m_client)) << "the mode machine did not change with this key";
    EXPECT_TRUE(Associator::state_ends(Expire(1), m_client));
    Command(L"BeginMode", 2);
    Command(L"EndMode");
    EXPECT_TRUE(Associator::state_ends(Expire(2), m_client));
    EXPECT_FALSE(Associator::state_starts(Expire(2), m_client));
    EXPECT_FALSE(Associator::state_ends(Expire(3), m_client));
}

// A key that sets a machine to the state it already has neither starts nor ends its slice.
TEST_F(StateTest, RepeatedStateNeitherStartsNorEnds) {
    struct Step {
        const wchar_t* command;
        long arg;
        int expire;
        bool starts, ends;
    } const steps[] = {
        {L"StartAcousticMeasurement", 0, 1, true, false},
        {L"StartAcousticMeasurement", 0, 1, false, false},
        {L"StopAcousticMeasurement", 0, 1, false, true},
        {L"StopAcousticMeasurement", 0, 1, false, false},
        {L"BeginMode", 5, 2, true, false},
        {L"BeginMode", 5, 2, false, false},
        {L"EndMode", 0, 2, false, true},
        {L"EndMode", 0, 2, false, false},
    };
    for (Step const& s : steps) {
        Command(s.command, s.arg);
        const std::string what = platform::ToUtf8(CString(s.command));
        EXPECT_EQ(Associator::state_starts(Expire(s.expire), m_client), s.starts) << what;
        EXPECT_EQ(Associator::state_ends(Expire(s.expire), m_client), s.ends) << what;
    }
}

namespace {

// Dunmere's derived-lookup lake with calculation parameter 8 (hat target) for two parameters.
class HelperLakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string lake = ReadBytes(Fixture("../../Dunmere/testdata/derived.lake"));
        const size_t at = lake.find('\n', lake.find("<TIpCalcParameter>: {"));
        ASSERT_NE(at, std::string::npos);
        lake.insert(at + 1, "\t150 8 12abc\n\t151 8 abc\n");
        const size_t polygons = lake.find('\n', lake.find("<TIpPolygonValue>: {"));
        ASSERT_NE(polygons, std::string::npos);
        lake.insert(polygons + 1, "\t2147483647 1 10\n\t2147483647 2 20\n");
        WriteBytes(m_folder / "hat.lake", lake);
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(m_folder.File("hat.lake")));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    }
    void TearDown() override {
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    TempFolder m_folder;
    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
};

}  // namespace

TEST_F(HelperLakeTest, SpectralHatMatches) {
    auto const end = m_instance.IpSvOfSpec().end();
    // Parameter 150: letters H and M, reference 7, hat target 12. Parameter 152: "O3", reference -1.
    struct Case {
        const char* what;
        QClavis limit, value;
        int match;
        bool found;
    } const cases[] = {
        {"sensors differ", {3, 1001, 1, 2, 152, 7}, {3, 1001, 1, 2, 152, 8}, 0, false},
        {"no spectral entry", {3, 1001, 1, 2, 4711, 7}, {3, 1001, 1, 2, 152, 7}, 0, false},
        {"hat target differs", {3, 1001, 1, 2, 150, 7}, {3, 1001, 1, 2, 152, 7}, 0, false},
        {"H/M with reference, same location", {3, 1001, 1, 2, 150, 7}, {3, 1001, 1, 2, 12, 7}, 1, true},
        {"H/M with reference, other location", {3, 1001, 1, 2, 150, 7}, {3, 1001, 1, 3, 12, 7}, 0, true},
        {"plain, same location", {3, 1001, 3, 2, 152, 7}, {3, 1001, 3, 2, 40, 7}, 1, true},
        {"plain, synchronous channel, rotor of the order source",
         {3, 1001, 1, 3, 152, 7},
         {3, 1001, 1, 2, 40, 7},
         1,
         true},
        {"plain, mixed channel only", {3, 1001, 3, 3, 152, 7}, {3, 1001, 3, 2, 40, 7}, 0, true},
    };
    for (Case const& c : cases) {
        const auto [match, entry] = QEval::SpectralHatMatches(m_instance, c.limit, c.value);
        EXPECT_EQ(match, c.match) << c.what;
        EXPECT_EQ(entry != end, c.found) << c.what;
    }
    EXPECT_EQ(QEval::HatTargetParameter(m_instance, QClavis(3, 1001, 1, 2, 150, 7)), 12);
    EXPECT_EQ(QEval::HatTargetParameter(m_instance, QClavis(3, 1001, 1, 2, 151, 7)), -1);
    EXPECT_EQ(QEval::HatTargetParameter(m_instance, QClavis(3, 1001, 1, 2, 152, 7)), -1);
}

TEST_F(HelperLakeTest, SpectralHatLimitsPolygonsAndMessages) {
    auto const& limits = m_instance.LimSValue();
    const auto hat = limits.find(QClavis(1, 1001, 1, 5, 150, -1));
    ASSERT_NE(hat, limits.end());
    EXPECT_TRUE(QEval::IsSpectralHatLimit(m_instance, 2, hat));
    EXPECT_TRUE(QEval::IsSpectralHatLimit(m_instance, 6, hat));
    EXPECT_FALSE(QEval::IsSpectralHatLimit(m_instance, 3, hat));
    EXPECT_FALSE(QEval::IsSpectralHatLimit(m_instance, 2, limits.find(QClavis(3, 2, 1, 5, 40, -1))));
    EXPECT_FALSE(QEval::IsSpectralHatLimit(m_instance, 2, limits.end()));

    CVisDataPolygon polygon;
    EXPECT_EQ(QEval::GeneratePolygonCurve(m_instance, -1, polygon), 0u);
    EXPECT_EQ(QEval::GeneratePolygonCurve(m_instance, 99, polygon), 0u);
    ASSERT_EQ(QEval::GeneratePolygonCurve(m_instance, INT_MAX, polygon), 2u) << "the largest polygon id";
    EXPECT_EQ(polygon.Point(0), 1.0f);
    EXPECT_EQ(polygon.Point(1), 2.0f);
    EXPECT_EQ(QInstrumentFrame::PolygonPoints(m_instance, INT_MAX).size(), 2u);
    std::vector<std::pair<float, float>> expected;
    for (auto const& [key, point] : m_instance.IpPolygonValues())
        if (key.first == 7)
            expected.emplace_back(point.x, point.y);
    std::sort(expected.begin(), expected.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    ASSERT_EQ(QEval::GeneratePolygonCurve(m_instance, 7, polygon), expected.size());
    ASSERT_FALSE(expected.empty());
    for (unsigned i = 0; i < expected.size(); ++i)
        EXPECT_EQ(polygon.Point(i), expected[i].first) << i;

    const CString message = QEval::FormatClavisMessage(L"Limit missing", m_instance, QClavis(3, 1001, 1, 2, 150, 7));
    const std::wstring text = message.GetString();
    EXPECT_EQ(text.rfind(L"Limit missing Clavis ", 0), 0u);
    EXPECT_EQ(text.back(), L'\n');
    EXPECT_NE(text.find(L"Run up"), std::wstring::npos);
}
