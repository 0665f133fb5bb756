#pragma once
// Helpers of the learn-store tests: the parameter database of testdata/learn.lake (or another
// lake) read for the process, a value store with a learn store over it, test objects fed in
// one at a time, and runs of Debian's python3 over the references of testdata/.

#include "VerdanTestSupport.h"
#include "SeaTestSupport.h"

#include "evaluation/QEvLearnStore.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace learntest {

using namespace verdantest;

// Keys of learn.lake: single values of instrument 1001 learn by the procedure numbered like
// their sensor (1: 3 values, T 0.9; 2: endless, T 10000; 3: none to learn; 4: 500, T 20;
// 5: endless, T 37.5); sensor 6 names a missing procedure, sensor 9 has no assignment.
inline QClavis SingleKey(int sensor, int mode = 3) { return QClavis(mode, 1001, 1, 5, 150, sensor); }
inline QClavis CurveKey(int sensor) { return QClavis(3, 2100, 1, 5, 170, sensor); }
const QClavis kLearnTrack(3, 2001, 1, 2, 152, 7);           // procedure 4, with a trigger interval
const QClavis kLearnMinimum(3, 5000, 1, 2, 160, 7);         // lower limit: running minimum, endless
const QClavis kLearnMaximum(3, 5000, 1, 2, 161, 7);         // upper limit: running maximum, endless
const QClavis kLearnCurveTrack(3, 3500, 1, 5, 180, 1);      // procedure 4
const QClavis kLearnCurveTrackNone(3, 3500, 1, 5, 180, 2);  // procedure 3: 0 to learn

// "<dir>/<script>" args, its exit status and standard output.
inline std::pair<int, std::string> RunPython(std::string const& script, std::vector<std::string> const& args) {
    std::string command = "/usr/bin/python3 " + platform::testing::ShellQuoted(Fixture(script).string());
    for (auto const& arg : args)
        command += " " + platform::testing::ShellQuoted(arg);
    std::string out;
    int const status = platform::testing::RunCommand(command, out);
    return {status, out};
}

// A database, a value store and a learn store (default procedure -1).
class LearnFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LoadLake("learn.lake");
        m_values = std::make_unique<CQEvValueStore>();
        m_learn = std::make_unique<CQEvLearnStore>(*m_values, -1);
    }
    void TearDown() override {
        m_learn.reset();
        m_values.reset();
        m_instance.PurgeTables();
        CParameterLake::Lake().clear();
    }

    void LoadLake(std::string const& name) {
        CParameterLake::Lake().clear();
        ASSERT_TRUE(CParameterLake::Lake().read(CString(Fixture(name).wstring().c_str())));
        ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    }

    // One test object of mode 3 holding the single values, learned at the end of measurement.
    unsigned LearnValues(std::vector<std::pair<QClavis, float>> const& values, int mode = 3) {
        m_values->DismissValues();
        for (auto const& [key, value] : values)
            m_values->InsertSValue(key, QEvStoreSValue(value, 0.0f, QVInstrumentParam::evalNone, 0.0f, 0.0f), Pa(), 1);
        m_values->validated();
        return m_learn->Learn(mode, QEval::seMeasurementEnd);
    }
    unsigned LearnCurve(QClavis const& key, std::vector<float> const& points, float delta = 0.5f) {
        m_values->DismissValues();
        m_values->InsertSigCurve(key, MakeCurve(points, delta), 1);
        m_values->validated();
        return m_learn->Learn(key.part[0], QEval::seMeasurementEnd);
    }
    // Positions 1, 2, ... get the values.
    unsigned LearnTrack(QClavis const& key, std::vector<float> const& values) {
        m_values->DismissValues();
        for (size_t i = 0; i < values.size(); ++i)
            m_values->TrackScalarStore().InsertValue(key, int64_t(i + 1), values[i], Pa(), 22,
                                                     SignalBase::measuring_expire_t(1), 1);
        m_values->validated();
        return m_learn->Learn(key.part[0], QEval::seMeasurementEnd);
    }
    unsigned LearnCurveTrack(QClavis const& key, std::vector<std::vector<float>> const& curves) {
        m_values->DismissValues();
        for (size_t i = 0; i < curves.size(); ++i)
            m_values->TrackCurveStore().InsertValue(key, int64_t(i + 1), MakeCurve(curves[i]), 1);
        m_values->validated();
        return m_learn->Learn(key.part[0], QEval::seMeasurementEnd);
    }

    seatest::ScopedSeas m_seas;
    CQtParamInstance m_instance;
    std::unique_ptr<CQEvValueStore> m_values;
    std::unique_ptr<CQEvLearnStore> m_learn;
};

}  // namespace learntest
