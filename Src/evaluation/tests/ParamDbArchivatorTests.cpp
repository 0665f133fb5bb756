// The ratio archiver in a scripted test run over the type of testdata/inspector.lake, against the
// model of tests/model/archiver_model.py (testdata/archiver_golden.txt).
#include "evaluation/ParamDbArchivator.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "VerdanTestSupport.h"
#include "SeaTestSupport.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Golden {
    std::vector<std::string> header;
    std::vector<std::string> plain, reciprocal;
};

Golden ReadGolden() {
    Golden g;
    std::ifstream in(verdantest::Fixture("archiver_golden.txt"));
    std::string line;
    std::vector<std::string>* run = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("== run plain", 0) == 0)
            run = &g.plain;
        else if (line.rfind("== run reciprocal", 0) == 0)
            run = &g.reciprocal;
        else if (line == "== end")
            run = nullptr;
        else if (run != nullptr)
            run->push_back(line);
        else
            g.header.push_back(line);
    }
    return g;
}

std::string Figure(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(v));
    return text;
}

}  // namespace

class ParamDbArchivatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(verdantest::Fixture("inspector.lake").wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &m_values);
    }
    void TearDown() override {
        if (m_root) {
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.reset();
        }
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    void Build(wchar_t const* name = L"Archiv") {
        m_root = std::make_unique<CModule>();
        m_root->ConnectCommandDispatcher(&m_dispatcher);
        m_root->Create(L"Root", nullptr);
        m_archiver = new CParamDbArchivator;
        m_archiver->Create(name, m_root.get());
        m_root->AddModule(m_archiver);
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        m_root->PostCreate();
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
    }

    // Header lines of the golden file: factors into the property records, the Ratios unit's
    // settings into the application sea; returns the events.
    std::vector<std::string> Prepare(Golden const& g, int reciprocal) {
        std::vector<std::string> events;
        for (std::string const& line : g.header) {
            std::istringstream fields(line);
            std::string what;
            fields >> what;
            if (what == "factor") {
                int signal;
                float factor, offset;
                fields >> signal >> factor >> offset;
                auto& record = m_instance.AppSignalProperty().find(QIdx1(signal))->second;
                record.CalibrationFactor = factor;
                record.DcOffset = offset;
            } else if (what == "key") {
                CClavis key;
                for (unsigned i = 0; i < 6; ++i)
                    fields >> key[i];
                key.SeaLookup(lookup::write, L"Archiv\u306ERatios-Clavis");
            } else if (what == "locations") {
                std::set<int> locations;
                for (int id; fields >> id;)
                    locations.insert(id);
                CSeaBase::ApplicationSea()->LookupIntSet(lookup::write, L"Archiv\u306ERatios-Locations", locations);
            } else if (what == "events")
                for (std::string e; fields >> e;)
                    events.push_back(e);
        }
        CSeaBase::ApplicationSea()->LookupInt(lookup::write, L"Archiv\u306ERatios-Kehrwert", reciprocal, 0);
        return events;
    }

    void Send(std::string const& event) {
        auto const colon = event.find(':');
        std::string const name = event.substr(0, colon);
        auto const number =
            static_cast<unsigned long>(colon == std::string::npos ? 0 : std::stol(event.substr(colon + 1)));
        wchar_t const* command = name == "insert" ? mcInsertCandidate
                                 : name == "set"  ? mcSetNormalMode
                                 : name == "end"  ? mcEndNormalMode
                                                  : mcEndOfTest;
        m_dispatcher.ProcessCommand(command, number, nullptr, nullptr);
    }

    std::vector<std::string> StoreLines() const {
        std::vector<std::string> lines;
        auto const& listed = m_values.FinalScalarStore().ToValidateMap();
        for (auto const& [key, v] : m_values.SingleValueMap()) {
            std::ostringstream line;
            for (unsigned i = 0; i < 6; ++i)
                line << key.part[i] << (i < 5 ? " " : " | ");
            line << Figure(v.Value) << " " << Figure(v.Position) << " " << v.LimitState << " " << v.Extra << " "
                 << Figure(v.Limit) << " " << Figure(v.Reference) << " | unit " << m_values.GetMeasuringUnit(key).unit()
                 << " | history " << (listed.count(key) != 0 ? 1 : 0);
            lines.push_back(line.str());
        }
        return lines;
    }

    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    CQEvValueStore m_values;
    CCommandDispatcher m_dispatcher;
    std::unique_ptr<CModule> m_root;
    CParamDbArchivator* m_archiver = nullptr;
};

TEST_F(ParamDbArchivatorTest, AScriptedRunArchivesWhatTheModelSays) {
    Golden const g = ReadGolden();
    for (int reciprocal : {0, 1}) {
        SCOPED_TRACE(reciprocal);
        m_values.PurgeStore();
        auto const events = Prepare(g, reciprocal);
        Build();
        for (std::string const& e : events)
            Send(e);
        EXPECT_EQ(StoreLines(), reciprocal != 0 ? g.reciprocal : g.plain);
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
        m_root.reset();
    }
}

TEST_F(ParamDbArchivatorTest, NothingReachesTheUnitsForStepMinusOneOrBeforeTheFirstInsert) {
    Build();
    m_archiver->Ratios().Locations() = {1, 3};
    Send("end:3");
    for (auto const& [key, v] : m_values.SingleValueMap())
        EXPECT_NE(key.part[1], 9600) << "a ratio before the first insert";
    Send("insert:1");
    Send("set:4");
    EXPECT_EQ(m_archiver->Ratios().Step(), 4);
    EXPECT_EQ(m_archiver->Ratios().LastInsert(), 1);
    m_values.PurgeStore();
    Send("set:-1");
    Send("end:-1");
    EXPECT_EQ(m_archiver->Ratios().Step(), 4);
    EXPECT_TRUE(m_values.SingleValueMap().empty());
}

TEST_F(ParamDbArchivatorTest, SettingsKeysFollowTheModuleNameWithoutSeparator) {
    CClavis const stored(1, 9600, 2, 3, 9601, 20);
    CClavis(stored).SeaLookup(lookup::write, L"Other\u306ERatios-Clavis");
    std::set<int> locations{3};
    CSeaBase::ApplicationSea()->LookupIntSet(lookup::write, L"Other\u306ERatios-Locations", locations);
    Build(L"Other");
    EXPECT_EQ(m_archiver->Ratios().Key(), stored);
    EXPECT_EQ(m_archiver->Ratios().Locations(), locations);
    EXPECT_EQ(m_archiver->Ratios().Reciprocal(), 0);
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    m_root.reset();

    // Another name starts with the defaults.
    Build(L"Archiv");
    EXPECT_EQ(m_archiver->Ratios().Key(), CClavis(-1, 9600, -1, -1, 9600, -1));
    EXPECT_TRUE(m_archiver->Ratios().Locations().empty());
}

TEST_F(ParamDbArchivatorTest, ALongModuleNameMakesLongKeysWithoutReadingPastABuffer) {
    std::wstring const name(120, L'N');
    Build(name.c_str());
    m_archiver->Ratios().Reciprocal(1);
    m_archiver->SaveSettings();
    int reciprocal = 0;
    EXPECT_EQ(CSeaBase::ApplicationSea()->LookupInt(lookup::readonly, (name + L"\u306ERatios-Kehrwert").c_str(),
                                                    reciprocal, 0),
              lookup::existed);
    EXPECT_EQ(reciprocal, 1);
}

TEST_F(ParamDbArchivatorTest, RowsAreTheLocationsFlaggedAsRotors) {
    Build();
    auto const rows = m_archiver->Ratios().Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].location, 1);
    EXPECT_EQ(std::wstring(rows[0].name.GetString()), L"Rotor A");
    EXPECT_EQ(rows[1].location, 3);
    EXPECT_EQ(std::wstring(rows[1].name.GetString()), L"Rotor B");
}
