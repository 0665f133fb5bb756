#pragma once
// The result-shop tests' fixture: a parameter database of six test steps built from a few lake
// sections per test, an inserted test object, and the default value store.

#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"

#include "VerdanTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdantest {

class ResultShopTest : public ::testing::Test {
protected:
    void TearDown() override {
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    // Test steps 1 to 6 and instrument parameter 150 (instrument 1001), then `sections`; the
    // shop then takes a new test object.
    void Load(std::string const& sections) {
        const std::string lake = "\xEF\xBB\xBF<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\n"
                                 "<TMode>: {\n\t1 One\n\t2 Two\n\t3 Three\n\t4 Four\n\t5 Five\n\t6 Six\n}\n"
                                 "<TInstrumentParam>: {\n\t150 1001 RMS 2 0 0\n}\n" +
                                 sections;
        WriteBytes(m_folder / "shop.lake", lake);
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(m_folder.File("shop.lake")));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
        Sequencer().OnInsertCandidate();
    }

    CResultShop_SequencerInterface& Sequencer() { return m_shop; }

    // Keys of the six parts; the instrument completes relative-limit keys of parameter 150.
    static QClavis Key(int mode, int location = 5, int sensor = -1, int instrument = 1001) {
        return QClavis(mode, instrument, 1, location, 150, sensor);
    }
    void Add(QClavis const& key, int code, float value = 2.0f, float limit = 1.0f) {
        m_shop.AddErrorEntry(key, code, value, limit, 0.5f, 100.0f);
    }
    std::vector<int> Codes(int mode = -1) const {
        std::vector<int> out;
        auto [first, last] = m_shop.FindErrorsForMode(mode);
        for (auto it = first; it != last; ++it)
            out.push_back(it->second.Code);
        return out;
    }
    std::vector<int> PlcCodes() const {
        std::vector<int> codes(CResultShop::BrisgocontrolFcListSize);
        codes.resize(m_shop.CopyBrisgocontrolErrcodes(codes.data(), static_cast<unsigned>(codes.size())));
        return codes;
    }
    void SetState(int mode, QEval::measure_state_t state) { Sequencer().ModeStateMap()[mode] = state; }
    void RegisterValueStore() { CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &m_values); }
    void StoreValue(QClavis const& key, uint64_t context = 22) {
        QEvStoreSValue value(1.0f, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f);
        value.context(context);
        m_values.InsertSValue(key, value, CMeasuringUnit(), 1);
    }

    TempFolder m_folder;
    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    CQEvValueStore m_values;
    CResultShop m_shop;
};

}  // namespace verdantest
