// Scripted runs of the evaluation sequencer over testdata/verdict_run.lake, step by step against
// the independent model of the verdict rules (tests/model/verdict_model.py): after every step
// the severity, the verdict and the number of entries of every mode and of the test object agree.

#include "ScriptedRunFixture.h"

#include "LearnTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace runtest;

constexpr char kVerdictMeasureStart[] = "insert\nbegin_mode 3\nbegin_measurement 3\n";
constexpr char kVerdictMeasureEnd[] = "send\nend_measurement 3\nend_mode 3\nend_of_test\n";

// One test object measured once with these results.
std::string VerdictObject(std::string const& results) { return kVerdictMeasureStart + results + kVerdictMeasureEnd; }

// Everything requested but the second single value, each within its limit.
std::string const kVerdictAllButB =
    "scalar 3 1001 1 5 150 1 50\nspectrum 3 2500 2 5 170 1 1 2 3 4\ntrack 3 2001 1 2 152 7 1 70 2 71\n";
std::string const kVerdictAll = kVerdictAllButB + "scalar 3 1001 1 5 150 2 60\n";

struct VerdictCase {
    char const* name;
    // Rows the case adds to the lake, one per line: the section's tag, a blank and the row.
    char const* additions;
    // One step per line; see verdict_model.py.
    std::string script;
};

// An order track integrated once over a speed axis whose first cell lies at 0 rpm.
constexpr char kVerdictOrderIntegration[] = "<TInstrument> 11000 Integrated\n"
                                            "<TInstrumentParam> 190 2001 Acceleration 2 0 0\n"
                                            "<TInstrumentParam> 751 11000 Velocity 2 0 0\n"
                                            "<TTrigger> 4 Speed 0\n"
                                            "<TTriggerParam> 3 4 1 20 2 -100 1000 100 0 2 0 -1 0\n"
                                            "<TIpCalcParameter> 190 1 4\n"
                                            "<TIpCalcParameter> 190 2 2\n"
                                            "<TIpCalcParameter> 190 3 O2;O4\n"
                                            "<TIpCalcParameter> 190 4 -1\n"
                                            "<TIpCalcParameter> 751 1 4\n"
                                            "<TIpCalcParameter> 751 8 190\n"
                                            "<TIpCalcParameter> 751 12 1\n"
                                            "<TIpParamAndStore> 3 2001 1 1 190 7 12 0.5 3 5 10\n"
                                            "<TIpParamAndStore> 3 11000 1 1 751 7 12 0.5 3 5 10\n"
                                            "<TLimCValue> 3 11000 1 1 751 7 1 -1 -1 0 -1\n";

VerdictCase const kVerdictCases[] = {
    {"MissingMeasurementWithARelativeLimitOfOffset0", "<TGrex15> 3 -1 1 5 150 2 0 10", VerdictObject(kVerdictAllButB)},
    {"MissingMeasurementWithARelativeLimitOfOffset2", "<TGrex15> 3 -1 1 5 150 2 2 10", VerdictObject(kVerdictAllButB)},
    // 111 lies within 10 % and 2 of the bound 100, 113 beyond.
    {"ValuesInAndBeyondTheirRelativeBand", "<TGrex15> 3 -1 1 5 150 1 2 10",
     VerdictObject(kVerdictAll + "scalar 3 1001 1 5 150 1 111\n") +
         VerdictObject(kVerdictAll + "scalar 3 1001 1 5 150 1 113\n")},
    {"RepeatedMeasurementWithoutTheKeyTheFirstFailed", "",
     kVerdictMeasureStart + kVerdictAll +
         "scalar 3 1001 1 5 150 1 150\nsend\nend_measurement 3\nbegin_measurement 3\n" +
         "scalar 3 1001 1 5 150 2 60\n" + kVerdictMeasureEnd},
    {"NotANumberAtLine0AndMidSpectrum", "",
     VerdictObject(kVerdictAll + "spectrum 3 2500 2 5 170 1 nan 1 12 3 2\n") +
         VerdictObject(kVerdictAll + "spectrum 3 2500 2 5 170 1 1 12 nan -inf 14 1\n")},
    // Plus infinity is an upper violation (error code 13, shadow group 4), minus infinity a
    // lower one (12, group 3, which shadows group 4).
    {"InfinitiesInATrackUnderShadowGroups", "",
     VerdictObject(kVerdictAll + "track 3 2001 1 2 152 7 1 70 2 inf 3 71 4 -inf\n")},
    {"ReferenceValue0InAnOrderBand", kVerdictOrderIntegration,
     VerdictObject(kVerdictAll + "track 3 2001 1 1 190 7 0 5 1 5 2 6\n")},
};

void PrintTo(VerdictCase const& c, std::ostream* out) { *out << c.name; }

class VerdictModelRun : public ScriptedRun, public ::testing::WithParamInterface<VerdictCase> {
protected:
    void SetUp() override {
        std::string lake = verdantest::ReadBytes(verdantest::Fixture("verdict_run.lake"));
        std::istringstream additions(GetParam().additions);
        for (std::string line; std::getline(additions, line);) {
            size_t const blank = line.find(' ');
            std::string const open = line.substr(0, blank) + ": {\n";
            size_t const at = lake.find(open);
            ASSERT_NE(at, std::string::npos) << line;
            lake.insert(at + open.size(), "\t" + line.substr(blank + 1) + "\n");
        }
        verdantest::WriteBytes(m_folder / "verdict.lake", lake);
        ScriptedRun::SetUp();
        // Played back: nothing is learned, so every limit stays that of a quantity never learned.
        CSeaBase::MessagesSea()->SetLine(L"WavPlaybackNoLearning", L"1");
    }
    std::filesystem::path LakeFile() const override { return m_folder / "verdict.lake"; }

    // The shop's answer in the model's words.
    std::string Line(size_t step, int mode) {
        auto const [first, last] = Shop().FindErrorsForMode(mode);
        std::ostringstream out;
        out << "step " << step << " mode " << mode << " severity " << Shop().GetSeverityForMode(mode) << " result "
            << Shop().GetResultForMode(mode, nullptr, nullptr, nullptr) << " entries " << std::distance(first, last);
        return out.str();
    }

    void Step(std::string const& line) {
        std::istringstream in(line);
        std::string what;
        in >> what;
        int mode = 0;
        if (what == "insert") {
            Event(QEval::se_insert_automatic);
            SendKey(CCandidateMachine::InsertCandidate, 0);
            Event(QEval::se_insert_candidate);
        } else if (what == "begin_mode" && in >> mode) {
            SendKey(CModeMachine::BeginMode, mode);
            Event(QEval::se_begin_mode, mode);
        } else if (what == "begin_measurement" && in >> mode) {
            SendKey(CMeasureMachine::StartAcousticMeasurement, 0);
            Event(QEval::se_begin_measurement, mode);
        } else if (what == "end_measurement" && in >> mode) {
            SendKey(CMeasureMachine::StopAcousticMeasurement, 0);
            Event(QEval::se_end_measurement, mode);
        } else if (what == "end_mode" && in >> mode) {
            Event(QEval::se_end_mode, mode);
            SendKey(CModeMachine::EndMode, 0);
        } else if (what == "end_of_test") {
            SendKey(CCandidateMachine::EndOfTest, 0);
            Event(QEval::se_end_of_test);
        } else if (what == "send") {
            CTrain finals;
            for (auto& scalar : m_scalars)
                finals.couple(scalar);
            for (auto& spectrum : m_spectra)
                finals.couple(spectrum);
            Send(finals);
            CTrain tracks;
            for (auto& point : m_points)
                tracks.couple(point);
            Send(tracks, true);
            m_scalars.clear();
            m_spectra.clear();
            m_points.clear();
        } else {
            QClavis key;
            for (int& part : key.part)
                in >> part;
            std::vector<float> numbers;
            std::string word;
            while (in >> word)
                numbers.push_back(std::strtof(word.c_str(), nullptr));
            ASSERT_FALSE(numbers.empty()) << line;
            if (what == "scalar")
                m_scalars.push_back(MakeScalar(key, numbers[0]));
            else if (what == "spectrum")
                m_spectra.push_back(MakeSpectrum(key, numbers));
            else if (what == "track")
                for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
                    m_points.push_back(MakeScalar(key, numbers[i + 1], 3, static_cast<int64_t>(numbers[i])));
                    m_points.back().unit() = CMeasuringUnit(CMeasuringUnit::muAcceleration);
                }
            else
                FAIL() << "unknown step " << line;
        }
    }

    static void Event(QEval::sequencer_events_t event, int mode = 0) {
        CCommandCenterServer::Server().Message(event, _variant_t(mode));
    }

    std::deque<CMeasuringResultScalar> m_scalars;
    std::deque<CSignalieee32> m_spectra;
    std::deque<CMeasuringResultScalar> m_points;
};

TEST_P(VerdictModelRun, EveryStepAgreesWithTheModel) {
    std::string const& script = GetParam().script;
    verdantest::WriteBytes(m_folder / "script.txt", script);
    auto const [status, out] = learntest::RunPython("../tests/model/verdict_model.py",
                                                    {LakeFile().string(), (m_folder / "script.txt").string(), "1"});
    ASSERT_EQ(status, 0) << out;
    // The model's lines of each step, in its order of modes.
    std::vector<std::vector<std::string>> expected;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        size_t step = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "step %zu", &step), 1) << line;
        expected.resize(step + 1);
        expected[step].push_back(line);
    }
    verdantest::OutputCapture output;
    std::istringstream steps(script);
    size_t step = 0;
    for (std::string line; std::getline(steps, line); ++step) {
        Step(line);
        ASSERT_LT(step, expected.size());
        std::vector<std::string> actual;
        for (std::string const& want : expected[step]) {
            int mode = 0;
            ASSERT_EQ(std::sscanf(want.c_str(), "step %*u mode %d", &mode), 1);
            actual.push_back(Line(step, mode));
        }
        ASSERT_EQ(actual, expected[step]) << "after '" << line << "'; the output window:\n" << output.text();
    }
    EXPECT_EQ(step, expected.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, VerdictModelRun, ::testing::ValuesIn(kVerdictCases),
                         [](::testing::TestParamInfo<VerdictCase> const& info) { return info.param.name; });

}  // namespace
