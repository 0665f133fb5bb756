// The value inspector's lookup against the model of tests/model/inspector_model.py: the report,
// the result, the result type and state, and what the scope is given, for every case of
// testdata/inspector_golden.txt over the store of testdata/inspector_store.txt.
#include "evaluation/ValueInspectorLookup.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "VerdanTestSupport.h"
#include "SeaTestSupport.h"

#include "Dunmere/QtParamServer.h"
#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using verdantest::Fixture;

// Writes down every call the lookup makes of its scope.
class ScopeRecorder : public verdan::InspectorScope {
public:
    void DismissAll() override { calls.emplace_back("dismiss"); }
    void EnsureVisible() override { calls.emplace_back("visible"); }
    void SetBackground(COLORREF c) override {
        calls.push_back("background " + std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " +
                        std::to_string(GetBValue(c)));
    }
    void Show(CVisDataItem const& item, unsigned colour, unsigned pane) override {
        std::string kind = dynamic_cast<CVisDataPolygon const*>(&item)  ? "polygon"
                           : dynamic_cast<CVisDataGrid const*>(&item)   ? "grid"
                           : dynamic_cast<CVisDataArray const*>(&item)  ? "array"
                           : dynamic_cast<CVisDataVector const*>(&item) ? "vector"
                                                                        : "other";
        // The store fills and names a spectrogram's array itself.
        std::string const name = kind == "array" ? "" : platform::WideToUtf8(item.Name()) + " ";
        calls.push_back("show " + name + kind + " " + std::to_string(colour));
        panes.push_back(pane);
        shown.push_back(&item);
    }
    void Autoscale() override { calls.emplace_back("autoscale"); }

    std::vector<std::string> calls;
    std::vector<unsigned> panes;
    std::vector<CVisDataItem const*> shown;
};

struct Case {
    std::string name;
    int key[6] = {};
    bool curves = true;
    int result = 0, type = 0, state = 0;
    std::vector<std::string> calls;
    std::wstring report;
};

std::vector<Case> ReadCases() {
    std::vector<Case> cases;
    std::ifstream in(Fixture("inspector_golden.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("== case ", 0) != 0)
            continue;
        Case c;
        c.name = line.substr(8);
        std::getline(in, line);
        std::istringstream(line.substr(4)) >> c.key[0] >> c.key[1] >> c.key[2] >> c.key[3] >> c.key[4] >> c.key[5];
        std::getline(in, line);
        c.curves = line == "curves 1";
        std::getline(in, line);
        std::string word;
        std::istringstream(line) >> word >> c.result >> word >> c.type >> word >> c.state;
        while (std::getline(in, line) && line != "== report")
            c.calls.push_back(line);
        std::string report;
        bool first = true;
        while (std::getline(in, line) && line != "== end") {
            report += (first ? "" : "\r\n") + line;
            first = false;
        }
        c.report = platform::Utf8ToWide(report);
        cases.push_back(c);
    }
    return cases;
}

QClavis ReadKey(std::istringstream& fields) {
    int k[6];
    for (int& part : k)
        fields >> part;
    return QClavis(k);
}

}  // namespace

class ValueInspectorLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(Fixture("inspector.lake").wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &m_values);
        m_lookup.NameItems(L"Measurement", L"Limit");
    }
    void TearDown() override {
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    void FillStore() {
        std::ifstream in(Fixture("inspector_store.txt"));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            QClavis const key = ReadKey(fields);
            if (kind == "svalue") {
                float v, p, l, m;
                int dir;
                fields >> v >> p >> dir >> l >> m;
                m_values.SingleValueMap()[key] = QEvStoreSValue(v, p, QVInstrumentParam::eval_mode_t(dir), l, m);
            } else if (kind == "track")
                FillTrack(key, fields);
            else if (kind == "spectrogram")
                FillSpectrogram(key, fields);
            else if (kind == "curve")
                FillCurve(key, fields);
        }
    }
    void FillTrack(QClavis const& key, std::istringstream& fields) {
        auto& tracks = m_values.TrackScalarStore();
        std::string point;
        bool any = false;
        while (fields >> point) {
            long long position;
            float value, upper;
            char colon;
            std::istringstream(point) >> position >> colon >> value >> colon >> upper;
            QEvStoreTrackPoint& p =
                tracks.InsertValue(key, position, value, CMeasuringUnit(), 22, SignalBase::measuring_expire_t(1), 1);
            p.LimitState = 2;
            p.UpperLimit = upper;
            any = true;
        }
        if (!any) {
            // A track without points: one point, then taken away.
            tracks.InsertValue(key, 0, 0.0f, CMeasuringUnit(), 22, SignalBase::measuring_expire_t(1), 1);
            tracks.ValueMap().find(tracks.KeyOfQuinter(key))->second.clear();
        }
    }
    void FillSpectrogram(QClavis const& key, std::istringstream& fields) {
        int count, points;
        float delta;
        fields >> count >> points >> delta;
        auto& tracks = m_values.TrackCurveStore();
        std::vector<float> values(static_cast<size_t>(points), 1.0f);
        for (int i = 0; i < count; ++i)
            tracks.InsertValue(key, 1000 + 100 * i, verdantest::MakeCurve(values, delta), 1);
        if (count == 0) {
            tracks.InsertValue(key, 0, verdantest::MakeCurve(values, delta), 1);
            tracks.ValueMap().find(tracks.KeyOfQuinter(key))->second.clear();
        }
    }
    void FillCurve(QClavis const& key, std::istringstream& fields) {
        int axes, limit;
        std::vector<std::pair<int, float>> sizes(2);
        fields >> axes;
        for (int a = 0; a < axes; ++a)
            fields >> sizes[a].first >> sizes[a].second;
        fields >> limit;
        int const n = axes >= 2 ? sizes[0].first * sizes[1].first : sizes[0].first;
        std::vector<float> values, bounds;
        for (int i = 0; i < n; ++i) {
            values.push_back(0.25f * static_cast<float>(i));
            bounds.push_back(values.back() + 1.0f);
        }
        QEvSigCurve curve = verdantest::MakeCurve(values, sizes[0].second);
        if (axes >= 2) {
            CDescription description = curve.description();
            description.XDims(2);
            description.X(0).size(sizes[0].first);
            description.X(0).delta(sizes[0].second);
            description.X(1).size(sizes[1].first);
            description.X(1).delta(sizes[1].second);
            curve = QEvSigCurve(values.data(), description);
        }
        QEvSigLimitCurve item = limit != 0 ? QEvSigLimitCurve(curve, verdantest::MakeCurve(bounds, sizes[0].second))
                                           : QEvSigLimitCurve(curve);
        if (limit != 0)
            item.LimitState(QVInstrumentParam::evalUpper);
        m_values.SigCurveLimitMap()[key] = item;
    }

    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    CQEvValueStore m_values;
    CQEvValueInspectorLookup m_lookup;
};

TEST_F(ValueInspectorLookupTest, ReportsMatchTheModel) {
    FillStore();
    auto const cases = ReadCases();
    ASSERT_EQ(cases.size(), 26u);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_lookup.Key() = CClavis(c.key);
        m_lookup.ShowCurves(c.curves);
        ScopeRecorder scope;
        bool const result = m_lookup.SearchData(&scope);
        EXPECT_EQ(result, c.result != 0);
        EXPECT_EQ(m_lookup.ResultType(), c.type);
        EXPECT_EQ(m_lookup.ResultState(), c.state);
        EXPECT_EQ(scope.calls, c.calls);
        EXPECT_EQ(std::wstring(m_lookup.ReportText().GetString()), c.report);
        for (unsigned pane : scope.panes)
            EXPECT_EQ(pane, 0u);
    }
}

TEST_F(ValueInspectorLookupTest, ALongReportEndsExactlyAtTheNinetyNinthCharacterOfItsThousand) {
    m_lookup.Key() = CClavis(3, 7777, 1, 1, 158, 7);
    EXPECT_TRUE(m_lookup.SearchData(nullptr));
    CString const section = m_lookup.CalcParamsText();
    EXPECT_EQ(section.GetLength(), 999);
    EXPECT_EQ(m_lookup.ReportText().GetLength(), 999);
    // The report is the parametrization line and the result type, then the start of the section.
    std::wstring const head = L"Measured value is parametrized.\r\nResult type 0, cannot display.";
    EXPECT_EQ(std::wstring(m_lookup.ReportText().GetString()),
              head + std::wstring(section.GetString()).substr(0, 999 - head.size()));
}

TEST_F(ValueInspectorLookupTest, WithoutAValueStoreTheTablesAreStillReportedAndTheStoreIsNot) {
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    verdantest::OutputCapture output;
    m_lookup.Key() = CClavis(1, 1001, 1, 1, 150, 7);
    ScopeRecorder scope;
    EXPECT_TRUE(m_lookup.SearchData(&scope));
    std::wstring const report = m_lookup.ReportText().GetString();
    EXPECT_EQ(report.find(L"Single value"), std::wstring::npos);
    EXPECT_NE(report.find(L"Calculation parameters (IpCalcParams):"), std::wstring::npos);
    EXPECT_NE(report.find(L"Min = -3.25, Max = 92.00"), std::wstring::npos);
    EXPECT_EQ(m_lookup.ResultState(), CQEvValueInspectorLookup::stateParametrized);
    EXPECT_EQ(scope.calls, std::vector<std::string>{"dismiss"});
    EXPECT_NE(output.text().find(L"no value store"), std::wstring::npos);
}

TEST_F(ValueInspectorLookupTest, TextsFollowTheUserInterfaceLanguageAndTheQuotedOnesDoNot) {
    platform::SetResourceLanguage(0x0407);
    m_lookup.Key() = CClavis(1, 1001, 1, 3, 160, 7);
    m_lookup.SearchData(nullptr);
    std::wstring const report = m_lookup.ReportText().GetString();
    m_lookup.Key() = CClavis(1, 1001, 9, 9, 150, 7);
    m_lookup.SearchData(nullptr);
    platform::SetResourceLanguage(0);
    EXPECT_EQ(report.substr(0, 29), L"Messgröße ist parametriert.\r\n");
    EXPECT_NE(
        report.find(L"Inkonsistenz im Instrument-Parameter:\r\n'Crest' [160] gehört eigentlich zu 'Peak' [1002]!"),
        std::wstring::npos);
    EXPECT_EQ(m_lookup.ReportText(), L"Messgröße ist nicht parametriert.\r\n");
}

TEST(ValueInspectorLookup, StateColours) {
    EXPECT_EQ(CQEvValueInspectorLookup::StateColour(1), RGB(255, 130, 130));
    EXPECT_EQ(CQEvValueInspectorLookup::StateColour(2), RGB(130, 255, 130));
    EXPECT_EQ(CQEvValueInspectorLookup::StateColour(3), RGB(255, 255, 100));
    EXPECT_EQ(CQEvValueInspectorLookup::StateColour(4), RGB(255, 100, 255));
    EXPECT_EQ(CQEvValueInspectorLookup::StateColour(5), RGB(100, 255, 255));
}
