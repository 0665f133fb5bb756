// The spectrogram areas module in a module tree on the main thread: jobs from the parameter data
// with sensor binding and a clone, the running, track, section, exclusion and final outputs over
// a measurement, trains without a spectrogram, and the bound of the result pools.

#include "TessilTestSupport.h"

#include "processing-modules/SpektrogrammFlaechenModul.h"

#include "Fundrel/Formatting.h"
#include "Sibrant/DzPLExpAverFacGenerator.h"
#include "Sibrant/TriggerInfo.h"

#include "module-framework/CommandNames.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"
#include "platform/testing/FileBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

namespace {

using namespace tessiltest;

constexpr unsigned kN1 = 20;  // first axis: 0.5 per point, extent 10
constexpr unsigned kN2 = 32;  // second axis: 10 per point, extent 320
constexpr float kD1 = 0.5f;
constexpr float kD2 = 10.0f;

using platform::testing::ReadBytes;

// Index ranges [i0, i1] and [j0, j1] of an area, inclusive.
struct Area {
    unsigned i0, i1, j0, j1;
};

std::vector<float> Values(CSignalieee32 const& signal) {
    return std::vector<float>(signal.begin(), signal.begin() + signal.samples());
}

// Ends are inclusive, and point (i, j) sits at j * kN1 + i, so (2, 1) is v[22]. The start value
// lies far below the generated levels.
float AreaMax(std::vector<float> const& v, Area a) {
    float m = -1e30f;
    for (unsigned j = a.j0; j <= a.j1; ++j)
        for (unsigned i = a.i0; i <= a.i1; ++i)
            m = std::max(m, v[j * kN1 + i]);
    return m;
}

// Sums in double, so the expected value adds little rounding of its own even over several hundred
// floats.
double AreaSum(std::vector<float> const& v, Area a) {
    double s = 0.0;
    for (unsigned j = a.j0; j <= a.j1; ++j)
        for (unsigned i = a.i0; i <= a.i1; ++i)
            s += v[j * kN1 + i];
    return s;
}

// The lake of the fixture, written to a fresh folder, with extra lines in two of its tables.
class AreaLake {
public:
    // Extra rows go in directly before the closing line of their table, so each must be a complete
    // line with its leading tab and newline. If a closing line is absent from the text, find
    // returns npos and insert throws. A lake must exist before Build, whose insertion command
    // makes the module read its jobs from these tables.
    AreaLake(std::string const& parameters = "", std::string const& calc = "") {
        std::string text = ReadBytes(TestData() + "/spectrogram_areas.lake");
        text.insert(text.find("}\t; <TInstrumentParam>"), parameters);
        text.insert(text.find("}\t; <TIpCalcParameter>"), calc);
        // The test's name is part of the folder name, which keeps tests with different names
        // apart.
        m_folder = std::filesystem::temp_directory_path() /
                   ("tessil-areas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        std::string const path = (m_folder / "areas.lake").string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the lake reads it.
        std::ofstream(path, std::ios::binary) << text;
        // The lake is shared by the whole process and is emptied first, so no rows of an earlier
        // test remain. The checks are EXPECT because a constructor cannot use the returning ASSERT
        // macros.
        CParameterLake::Lake().clear();
        EXPECT_TRUE(CParameterLake::Lake().read(CString(path.c_str())));
        EXPECT_TRUE(m_params.ReadTablesFromCandidateLake());
    }
    // Each test holds its AreaLake as a local, so the tables and the folder are gone before the
    // fixture's TearDown destroys the tree.
    ~AreaLake() {
        m_params.PurgeTables();
        CParameterLake::Lake().clear();
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_folder;
    CQtParamInstance m_params{nullptr};
};

class AreaModule : public ::testing::Test {
protected:
    // The application's sea outlives a single test, so its data base is purged here, after the
    // tree is gone.
    void TearDown() override {
        tree.Destroy();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
    // The order of the output names fixes the sink numbers used below: Sink1 running, Sink2 final,
    // Sink3 track, Sink4 section, Sink5 exclusion.
    void Build() {
        tree.Build(ChannelTree(L"CSpektrogrammFlaechen", L"Areas",
                               {L"RunningOutput", L"FinalOutput", L"TrackOutput", L"SchnittOutput", L"ExcludeOutput"}));
        module = dynamic_cast<CSpektrogrammFlaechen*>(tree.Find(L"Areas"));
        ASSERT_NE(module, nullptr);
        // The insertion makes the module read its jobs from the parameter tables; sending it again
        // replaces them.
        tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"Type A;1");
    }
    // A spectrogram of parameter 60 of instrument 3700 for the sensor, with seeded values.
    CSignalieee32 Spectrogram(int sensor, unsigned seed, int parameter = 60) {
        // The same seed gives the same values, so a test can resend a spectrogram or build several
        // different ones by seed.
        std::vector<float> values(kN1 * kN2);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> level(0.1f, 2.0f);
        for (float& v : values)
            v = level(random);
        CSignalieee32 signal = MakeSignal(values, kN1, kD1, CMeasuringUnit::muOrder, kN2);
        signal.description().X(1).delta(kD2);
        signal.description().X(1).unit() = CMeasuringUnit(CMeasuringUnit::muHertz, 0, 1, 1.0f, 0);
        // The sensor goes into the channel description as well as the key. Together with the
        // parameter it decides which jobs the spectrogram reaches.
        signal.description().Y(0).AppSigId(sensor);
        signal.clavis().Instrument(3700);
        signal.clavis().Parameter(parameter);
        signal.clavis().Sensor(sensor);
        // The id follows from the sensor, 2020 for sensor 20, and the results are expected to
        // carry it on.
        signal.set_id(2000 + static_cast<unsigned>(sensor));
        return signal;
    }
    // Builds and sends one train from optional parts: a null signal gives a train without one, a
    // null command a train without a key. The train gets a pointer to the key, so the local
    // optional has to live until Send is done.
    void Send(CSignalieee32* signal, wchar_t const* command = nullptr, std::vector<CTriggerInfo>* triggers = nullptr) {
        std::optional<CThreadSynch::Key> key;
        // Converting one side to wstring compares the text; two plain pointers would be compared
        // by address. BeginMode passes 3, the other commands 0.
        if (command != nullptr)
            key.emplace(states.Command(command, command == std::wstring(L"BeginMode") ? 3 : 0));
        CTrain train = MakeTrain({signal, nullptr, key ? &*key : nullptr});
        if (triggers != nullptr)
            for (CTriggerInfo& info : *triggers)
                train.couple(info);
        tree.Source().Send(train);
    }
    std::vector<ReceivedTrain> Received(wchar_t const* sink) { return tree.Sink(sink).Trains(); }
    // Returns the first result of the parameter, or null if the train has none. The pointer leads
    // into the train, so callers keep the list from Received in a local.
    static CMeasuringResultScalar const* Scalar(ReceivedTrain const& train, int parameter) {
        for (CMeasuringResultScalar const& scalar : train.scalars)
            if (scalar.clavis().Parameter() == parameter)
                return &scalar;
        return nullptr;
    }

    States states;
    seatest::ReportRecorder reports;
    Tree tree;
    // Found in the tree by Build and no longer valid once TearDown has destroyed the tree.
    CSpektrogrammFlaechen* module = nullptr;
};

// Follows the jobs from the tables to their sensors. An unbound job has sensor -1, takes the
// sensor of the first matching spectrogram and is cloned when a second sensor appears.
TEST_F(AreaModule, JobsFromTheParameterDataBindTheirSensorAndCloneForASecondOne) {
    AreaLake lake;
    Build();
    auto jobs = module->Jobs();
    std::vector<int> parameters;
    for (auto const& job : jobs)
        parameters.push_back(job.key.InstrParam());
    EXPECT_EQ(parameters, (std::vector<int>{500, 501, 502, 503, 504})) << "505 has no definition";
    EXPECT_EQ(
        reports.Containing(L"Areas: IpCalcParameter for Area value No definition: 'definition' [3] missing").size(),
        1u);
    EXPECT_EQ(reports.Containing(L"Areas found invalid parameter set").size(), 1u);
    EXPECT_EQ(jobs[1].hold_kind, 1) << "a lower limit holds the minimum";
    EXPECT_EQ(jobs[2].trigger, 2);
    EXPECT_DOUBLE_EQ(jobs[4].averaging, 10.0);

    // The source is the right instrument and sensor but parameter 61, where the jobs ask for 60.
    CSignalieee32 other = Spectrogram(20, 1, 61);
    Send(&other);
    for (auto const& job : module->Jobs())
        EXPECT_EQ(job.sensor, -1) << "another source parameter binds nothing";

    // Verbose output is switched on before the matching spectrograms arrive, since a job is bound
    // only once and the messages are counted below.
    module->ProcessContextMenu(1);
    EXPECT_TRUE(module->DebugVerbose());
    CSignalieee32 left = Spectrogram(20, 1);
    CSignalieee32 right = Spectrogram(21, 2);
    // The first send binds the five jobs to sensor 20 and the second adds five clones for 21. The
    // two repeats must add nothing, hence five messages of each kind and ten jobs.
    Send(&left);
    Send(&right);
    Send(&right);
    Send(&left);
    EXPECT_EQ(reports.Containing(L"Auftrag Sensor zugeordnet: ").size(), 5u);
    EXPECT_EQ(reports.Containing(L"Neuen Auftrag angelegt: ").size(), 5u);
    jobs = module->Jobs();
    ASSERT_EQ(jobs.size(), 10u) << "one clone per job for the second sensor, once";
    // Clones are appended in the order of their originals, so job i + 5 is the clone of job i.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(jobs[i].sensor, 20);
        EXPECT_EQ(jobs[i + 5].sensor, 21);
        EXPECT_EQ(jobs[i + 5].key.InstrParam(), jobs[i].key.InstrParam());
        EXPECT_EQ(jobs[i + 5].rectangles.size(), jobs[i].rectangles.size());
    }
    auto const running = Received(L"Sink1");
    ASSERT_EQ(running.size(), 4u);
    EXPECT_EQ(running[1].scalars[0].clavis().Sensor(), 21) << "the clone evaluated the second sensor";

    // Another insertion drops the clones too: ten jobs become five.
    tree.Manager().DoCommand(mcInsertCandidate, 0, nullptr, L"Type A;1");
    EXPECT_EQ(module->Jobs().size(), 5u) << "a new insertion reads the jobs afresh";
}

TEST_F(AreaModule, OutputsOverAMeasurement) {
    AreaLake lake;
    Build();
    // Chooses job 501, the one with an exclusion area, as the source of the Sink5 output.
    module->ExcludeJob(501);
    std::vector<CSignalieee32> spectrograms;
    for (unsigned s = 0; s < 4; ++s)
        spectrograms.push_back(Spectrogram(20, 10 + s));
    // The expected results are computed from copies taken before any spectrogram enters the
    // module.
    std::vector<std::vector<float>> values;
    for (auto const& s : spectrograms)
        values.push_back(Values(s));

    // The order of sends matters: the measurement starts with the first spectrogram and stops with
    // the fourth, so the fourth does not count for the final values.
    Send(nullptr, L"BeginMode");
    // This train carries a cell of trigger 1, whereas the track job has trigger 2, so it must give
    // no track value.
    std::vector<CTriggerInfo> otherTrigger{CTriggerInfo(1, STriggerInfoPOD::enter, 5)};
    Send(&spectrograms[0], L"StartAcousticMeasurement", &otherTrigger);
    // The cell number is 12884901895 and uses bits above the lower 32, so a cut to 32 bits on the
    // way would show in the track result.
    uint64_t const cell = 7u | (uint64_t{3} << 32);
    std::vector<CTriggerInfo> trigger{CTriggerInfo(2, STriggerInfoPOD::enter, cell)};
    Send(&spectrograms[1], nullptr, &trigger);
    Send(&spectrograms[2]);
    Send(&spectrograms[3], L"StopAcousticMeasurement");

    // Indices are coordinates divided by the steps. For the middle area, 2 / 0.5 = 4 and 6 / 0.5 =
    // 12, 100 / 10 = 10 and 200 / 10 = 20, both ends included.
    Area const band{0, 8, 0, 5};        // (0, 0)(4, 50)
    Area const middle{4, 12, 10, 20};   // (2, 100)(6, 200)
    Area const excluded{6, 8, 12, 15};  // (3, 120)(4, 150)
    std::vector<float> maxima, means, smooth;
    for (unsigned s = 0; s < 4; ++s) {
        maxima.push_back(AreaMax(values[s], band));
        // The middle area has 9 * 11 = 99 points. The 12 excluded ones add nothing to the sum but
        // stay in the divisor, so it is 99 and not 87.
        double const sum = AreaSum(values[s], middle) - AreaSum(values[s], excluded);
        means.push_back(static_cast<float>(sum / (9.0 * 11.0)));
    }
    // Smoothing starts from the first maximum itself. After that f weighs the old average and 1 -
    // f the new maximum, with the count going in as 2 and then 3, and 10.0 being the averaging
    // read from job 504.
    smooth.push_back(maxima[0]);
    for (unsigned s = 1; s < 3; ++s) {
        float const f = CExpAverFacGenerator::GetFactor(static_cast<long>(s + 1), 10.0);
        smooth.push_back((1.0f - f) * maxima[s] + f * smooth.back());
    }

    // Running values: every spectrogram; the smoothed job not for the first of the measurement.
    auto const running = Received(L"Sink1");
    ASSERT_EQ(running.size(), 4u);
    // The train of the fourth spectrogram is counted above, but only the values of the first three
    // are compared.
    for (unsigned s = 0; s < 3; ++s) {
        SCOPED_TRACE("spectrogram " + std::to_string(s));
        CMeasuringResultScalar const* max = Scalar(running[s], 500);
        CMeasuringResultScalar const* mean = Scalar(running[s], 501);
        ASSERT_TRUE(max && mean);
        EXPECT_FLOAT_EQ(max->value(), maxima[s]);
        EXPECT_NEAR(mean->value(), means[s], 1e-5f) << "exclusion elements count as zeros";
        // The result's key joins the job's instrument and parameter with the sensor of the
        // spectrogram.
        EXPECT_EQ(CClavis(max->clavis()), CClavis(3, 1700, 4, 5, 500, 20));
        EXPECT_EQ(max->id(), spectrograms[s].id());
        CMeasuringResultScalar const* smoothed = Scalar(running[s], 504);
        if (s == 0) {
            EXPECT_EQ(smoothed, nullptr);
        } else {
            ASSERT_NE(smoothed, nullptr);
            EXPECT_NEAR(smoothed->value(), smooth[s], 1e-5f);
        }
    }

    // Final values: the held ones before the stop train's spectrogram, minimum hold for 501.
    auto const finals = Received(L"Sink2");
    ASSERT_EQ(finals.size(), 1u);
    // Jobs 500, 501 and 504 have final values; the track job 502 and the section job 503 add none.
    ASSERT_EQ(finals[0].scalars.size(), 3u);
    EXPECT_EQ(CClavis(finals[0].scalars[0].clavis()), CClavis(3, 1700, 4, 5, 500, 20));
    // Stopping at begin() + 3 leaves out the spectrogram that came with the stop command.
    EXPECT_FLOAT_EQ(Scalar(finals[0], 500)->value(), *std::max_element(maxima.begin(), maxima.begin() + 3));
    EXPECT_NEAR(Scalar(finals[0], 501)->value(), *std::min_element(means.begin(), means.begin() + 3), 1e-5f);
    // The list includes the smoothing's start value, so it takes part in the held maximum although
    // the running output left it out.
    EXPECT_NEAR(Scalar(finals[0], 504)->value(), *std::max_element(smooth.begin(), smooth.end()), 1e-5f);

    // Track: only the spectrogram whose train carries a cell of the job's trigger.
    auto const tracks = Received(L"Sink3");
    ASSERT_EQ(tracks.size(), 1u);
    ASSERT_EQ(tracks[0].scalars.size(), 1u);
    CMeasuringResultScalar const& track = tracks[0].scalars[0];
    EXPECT_EQ(track.trigger(), 2);
    EXPECT_EQ(track.cell(), static_cast<int64_t>(cell));
    // The area covers the full first axis and rows 0 to 30, leaving out the last row. The
    // tolerance is wider because 620 values are added.
    EXPECT_NEAR(track.value(), AreaSum(values[1], {0, kN1 - 1, 0, 30}), 1e-3);
    EXPECT_EQ(CClavis(track.clavis()), CClavis(3, 2070, 4, 5, 502, 20));

    // Section: the train without spectrogram first, then one curve per spectrogram.
    auto const sections = Received(L"Sink4");
    // The BeginMode train has no spectrogram and passes through here, so the curve of spectrogram
    // s is in train s + 1.
    ASSERT_EQ(sections.size(), 5u);
    EXPECT_TRUE(sections[0].hasKey);
    EXPECT_FALSE(sections[0].signal);
    for (unsigned s = 0; s < 4; ++s) {
        ReceivedTrain const& train = sections[s + 1];
        ASSERT_TRUE(train.signal);
        CSignalieee32 const& curve = *train.signal;
        EXPECT_EQ(CClavis(curve.clavis()), CClavis(3, 2700, 4, 5, 503, 20));
        EXPECT_EQ(curve.description().XDims(), 1u);
        ASSERT_EQ(curve.samples(), kN1);
        // Each curve point is the mean of rows 10 to 20 at one first-axis position, hence the
        // division by 11.
        for (unsigned i = 0; i < kN1; ++i)
            EXPECT_NEAR(curve.begin()[i], AreaSum(values[s], {i, i, 10, 20}) / 11.0, 1e-5);
        // Only the first and fourth spectrograms were sent with a command, so only their section
        // trains have a key.
        EXPECT_EQ(train.hasKey, s == 0 || s == 3) << "the other wagons travel with the section";
    }

    // The chosen job's spectrogram as evaluated: its exclusion area blanked.
    auto const excludedOut = Received(L"Sink5");
    ASSERT_EQ(excludedOut.size(), 4u);
    // Only the 3 * 4 excluded points turn to zero. The comparison is exact, so every other value
    // must come out unchanged.
    std::vector<float> blanked = values[2];
    for (unsigned j = excluded.j0; j <= excluded.j1; ++j)
        for (unsigned i = excluded.i0; i <= excluded.i1; ++i)
            blanked[j * kN1 + i] = 0.0f;
    EXPECT_EQ(Values(*excludedOut[2].signal), blanked);
}

// The final values of a source whose latest spectrogram gave only track values: an empty train.
// Sections are no results: a source of sections alone sends none.
TEST_F(AreaModule, FinalTrainsCountTrackResultsButNotSections) {
    std::string const parameters = "\t610 2070 \"Track only\" 2 0 0\n\t611 2700 \"Section only\" 2 0 0\n";
    std::string calc;
    // In these rows number 7 gives the source instrument, 8 the source parameter and 3 the
    // definition text. Source parameters 62 and 63 differ from the 60 of the other jobs, so each
    // spectrogram below reaches just one job.
    for (std::string const line : {" 7 3700", " 8 62", " 0 5", " 1 2", " 3 \"[(0, 0)(10, 300)]\""})
        calc += "\t610" + line + "\n";
    for (std::string const line : {" 7 3700", " 8 63", " 0 3", " 3 \"[100, 200]\""})
        calc += "\t611" + line + "\n";
    AreaLake lake(parameters, calc);
    Build();
    CSignalieee32 track = Spectrogram(20, 4, 62);
    CSignalieee32 section = Spectrogram(21, 5, 63);
    std::vector<CTriggerInfo> trigger{CTriggerInfo(2, STriggerInfoPOD::enter, 7u | (uint64_t{3} << 32))};
    Send(nullptr, L"BeginMode");
    Send(&track, L"StartAcousticMeasurement", &trigger);
    Send(&section);
    ASSERT_EQ(Received(L"Sink3").size(), 1u);
    ASSERT_EQ(Received(L"Sink4").size(), 2u) << "the train without spectrogram and the section";
    // A source is looked up by the key of the spectrogram, with its instrument 3700, and not by
    // the key of a job.
    auto const trackSource = module->FindSource(CSpektrogrammFlaechen::SourceKey(CClavis(-1, 3700, 4, 5, 62, 20)));
    auto const sectionSource = module->FindSource(CSpektrogrammFlaechen::SourceKey(CClavis(-1, 3700, 4, 5, 63, 21)));
    ASSERT_TRUE(trackSource && sectionSource);
    // The track value counts as a result in n. The section value does not, yet it is stored in
    // entries[0], where the dialog finds it.
    EXPECT_EQ(trackSource->n, 1u);
    EXPECT_EQ(sectionSource->n, 0u);
    // The dialog's value column still shows the section job's value.
    module->Dialog().SelectSource(CSpektrogrammFlaechen::SourceKey(CClavis(-1, 3700, 4, 5, 63, 21)));
    auto const rows = module->Dialog().JobRows();
    auto const texts = module->Dialog().ValueTexts(rows);
    auto const row = std::find_if(rows.begin(), rows.end(), [](auto const& r) { return r.parameter == 611; });
    // The value texts run parallel to the rows, so the position of row 611 is also the index of
    // its text.
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(std::wstring(texts[static_cast<size_t>(row - rows.begin())].GetString()),
              std::wstring(Formatting::format(sectionSource->entries[0].value, 3, 6).GetString()));
    EXPECT_EQ(sectionSource->entries[0].parameter, 611);

    Send(nullptr, L"StopAcousticMeasurement");
    auto const finals = Received(L"Sink2");
    // Two sources saw spectrograms but only the track source sends a final train. It is empty
    // because track values are not held for the end.
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_TRUE(finals[0].scalars.empty());
}

TEST_F(AreaModule, TrainsWithoutASpectrogramLeaveWithTheirOtherWagons) {
    AreaLake lake;
    Build();
    // Two kinds of signal that are not evaluated: a spectrum with a single axis, and a spectrogram
    // that is ordinary except for its parametric flag.
    CSignalieee32 spectrum = MakeSignal(std::vector<float>(kN1, 1.0f), kN1, kD1, CMeasuringUnit::muOrder);
    CSignalieee32 parametric = Spectrogram(20, 1);
    parametric.description().Y(0).parametric(true);
    Send(&spectrum, L"BeginMode");
    Send(&parametric, L"StartAcousticMeasurement");
    Send(&spectrum);
    auto const trains = Received(L"Sink4");
    // Three trains go in. The first two lose their signal and leave with the key; the third has
    // nothing left and is dropped.
    ASSERT_EQ(trains.size(), 2u) << "a train of nothing but the signal is not sent";
    for (ReceivedTrain const& train : trains) {
        EXPECT_TRUE(train.hasKey);
        EXPECT_FALSE(train.signal);
    }
    EXPECT_EQ(Received(L"Sink1").size(), 0u);
}

TEST_F(AreaModule, ResultsBeyondThePoolsAreReportedNotOverflowed) {
    std::string parameters;
    std::string calc;
    // Adds 60 jobs on the same source as the lake's own five, which makes the 65 checked below.
    for (int p = 600; p < 660; ++p) {
        parameters += "\t" + std::to_string(p) + " 1700 \"Extra " + std::to_string(p) + "\" 2 0 0\n";
        for (std::string const line : {" 7 3700", " 8 60", " 0 2", " 3 \"[(0, 0)(4, 50)]\""})
            calc += "\t" + std::to_string(p) + line + "\n";
    }
    AreaLake lake(parameters, calc);
    Build();
    ASSERT_EQ(module->Jobs().size(), 65u);
    CSignalieee32 spectrogram = Spectrogram(20, 3);
    Send(&spectrogram);
    // The second spectrogram exceeds the bound again, but the message must still appear only once.
    Send(&spectrogram);
    auto const running = Received(L"Sink1");
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0].scalars.size(), CSpektrogrammFlaechen::kResults);
    EXPECT_EQ(reports.Containing(L"Areas: more than 50 results of one spectrogram; the others are left out").size(),
              1u);
    auto const source = module->FindSource(CSpektrogrammFlaechen::SourceKey(CClavis(-1, 3700, 4, 5, 60, 20)));
    ASSERT_TRUE(source);
    // The list kept per source has its own bound, and n must stop at it.
    EXPECT_EQ(source->n, CSpektrogrammQuelle::kEntries);
}

}  // namespace
