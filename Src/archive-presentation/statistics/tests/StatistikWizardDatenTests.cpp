// The statistics wizard's data: a Python script writes protocol rows on SQLite and PostgreSQL;
// numpy and scipy give from the same rows what the run and the classes must give.

#include "archive-presentation/statistics/StatistikWizardDaten.h"

#include "archive-presentation/data-boxes/DatenBox.h"

#include "production-database/TemporaryTable.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include "EigenerServer.h"
#include "SearchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::testing::ShellQuoted;

std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

// Keeps an empty last field, which getline alone would drop: "a|b|" gives a, b and an empty text.
// An empty line gives no field.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep))
        out.push_back(field);
    if (!line.empty() && line.back() == sep)
        out.emplace_back();
    return out;
}

// Returns the script's output by lines. A failing script is reported without ending the test, so
// callers take lines with at() or check the count before they use them.
std::vector<std::string> Fixture(const std::string& arguments) {
    std::string output;
    EXPECT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE)) +
                                                " " + arguments,
                                            output),
              0)
        << output;
    std::vector<std::string> lines = Split(output, '\n');
    // Split adds an empty entry after the final line end; only such entries at the end go, so the
    // positions of the other lines stay as printed.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Stops at the first word that cannot be read as a number. A short result therefore means
// unreadable output, which the caller notices by comparing the count.
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> out;
    std::istringstream in(line);
    for (double v; in >> v;)
        out.push_back(v);
    return out;
}

// The characteristics of the script, by name.
std::map<std::string, CStatistikKennwert> Kennwerte() {
    std::map<std::string, CStatistikKennwert> out;
    for (const std::string& line : Fixture("characteristics")) {
        // The fields are the name, five parts of the key, the type filter, the test bench filter
        // and the limit colour; lines with another count are skipped.
        const auto f = Split(line, '|');
        if (f.size() != 9)
            continue;
        auto w = [](const std::string& s) { return platform::Utf8ToWide(s); };
        // The converted strings are temporaries that live to the end of this statement, long
        // enough for the key's constructor to read them. The sixth part, the sensor, is not in the
        // script's line and stays empty.
        CStatistikKennwert c(
            CQuinterMFC(w(f[1]).c_str(), w(f[2]).c_str(), w(f[3]).c_str(), w(f[4]).c_str(), w(f[5]).c_str(), L""));
        c.name = w(f[0]).c_str();
        c.typFilter = w(f[6]).c_str();
        c.pruefstandFilter = w(f[7]).c_str();
        c.SetGrenzenFarbe(std::stoi(f[8]));
        // For a repeated name emplace keeps the first one.
        out.emplace(f[0], c);
    }
    return out;
}

struct Box {
    std::string text;
    UINT typ;
};

// Records message boxes for as long as it lives and answers them with their default button, so
// that nothing waits for a user. The hook holds a pointer to this object, which is why copying is
// ruled out.
class MessageBoxes {
public:
    MessageBoxes() {
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.push_back({Utf8(text), typ});
            return platform::DefaultMessageBoxAnswer(typ);
        });
    }
    // Puts back the hook found at construction, so nested objects must end in the reverse order of
    // their creation.
    ~MessageBoxes() { platform::SetMessageBoxHook(m_vorher); }
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;
    std::vector<Box> boxen;

private:
    platform::MessageBoxHook m_vorher;
};

// Runs its tests once per database backend. SetUp loads the script's rows into that database and
// binds the wizard data to it; a test then picks characteristics with Nehmen, calls Auswerten and
// compares with a Fixture call of the same names.
class StatistikDaten : public holletest::SearchTest {
protected:
    void SetUp() override {
        HolletTest::SetUp();
        // A fatal failure in a called function ends only that function, so it has to be asked for
        // here; otherwise the script would be run against a database that was not set up.
        if (HasFatalFailure())
            return;
        const std::string script = (m_database.Folder().Path() / "statistics.sql").string();
        // The SQL differs between the two servers, so the script is told which one it writes for.
        const std::string backend = GetParam() == holletest::Backend::Sqlite ? "sqlite" : "postgres";
        std::string output;
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE)) +
                          " make " + backend + " > " + ShellQuoted(script),
                      output),
                  0)
            << output;
        RunScript(script);
        m_daten.SeeSetzen(&m_sea);
        // The callback fills the temporary table with the idents the run may use and returns their
        // number. The table decides how many rows are read: 1000 idents give 1000 values for
        // "Pegel".
        m_daten.DatenbankAnbinden(m_settings, [](CTemporaryTable& table) {
            for (long ident = 1; ident <= 1000; ++ident)
                table.AddNewRow(ident);
            return 1000;
        });
    }
    // Replaces the characteristics by freshly read ones in the order given, which the tests rely
    // on when they use front() and back(). An unknown name throws from at().
    void Nehmen(const std::vector<std::string>& namen) {
        auto alle = Kennwerte();
        m_daten.kennwerte.clear();
        for (const std::string& name : namen)
            m_daten.kennwerte.push_back(alle.at(name));
    }
    // Returns the element in m_daten itself and not a copy. An unknown name throws, which fails
    // the test with the name in the message.
    CStatistikKennwert& Kennwert(const std::string& name) {
        for (CStatistikKennwert& c : m_daten.kennwerte)
            if (Utf8(c.name) == name)
                return c;
        throw std::runtime_error("no characteristic " + name);
    }
    // Each name is quoted on its own and preceded by a blank, because names such as "Pegel G-100"
    // contain blanks themselves.
    static std::string Namen(const std::vector<std::string>& namen) {
        std::string out;
        for (const std::string& n : namen)
            out += " " + ShellQuoted(n);
        return out;
    }

    // Declared before the data and so destroyed after them: a message from the data's own
    // destruction is still caught. The sea likewise outlives the data that hold a pointer to it.
    MessageBoxes m_boxen;
    CResourceSea m_sea;
    CStatistikWizardDaten m_daten;
};

const std::vector<std::string> kAlle{"Pegel", "Pegel G-100", "Pegel EOL 1", "Pegel unbekannt", "Lager", "Mit NaN",
                                     "Einer", "Zwei",        "Keiner",      "Frueh",           "Spaet"};

TEST_P(StatistikDaten, TheRunGivesWhatNumpyAndScipyGiveFromTheSameRows) {
    Nehmen(kAlle);
    // Set to false so that the last check shows it was the run that set it.
    m_daten.neueDaten = false;
    m_daten.Auswerten();
    const auto erwartet = Fixture("stats" + Namen(kAlle));
    // One line per characteristic in the order asked for, and a last one for the run as a whole.
    ASSERT_EQ(erwartet.size(), kAlle.size() + 1);
    for (size_t i = 0; i < kAlle.size(); ++i) {
        const auto f = Split(erwartet[i], '|');
        // Name, count, minimum, maximum, mean, standard deviation, unit, and the times of the
        // first and last row.
        ASSERT_EQ(f.size(), 9u) << erwartet[i];
        const CStatistikKennwert& c = Kennwert(f[0]);
        const unsigned n = unsigned(std::stoul(f[1]));
        SCOPED_TRACE(f[0]);
        ASSERT_TRUE(c.werteZeit);
        EXPECT_EQ(c.werteZeit->NPaare(), n);
        // Two measurements are the least that count; a single one leaves the characteristic
        // invalid and hidden.
        EXPECT_EQ(c.gueltig, n >= 2);
        EXPECT_EQ(c.gezeigt, n >= 2);
        // Without a value there is no minimum, mean or time to compare.
        if (n == 0)
            continue;
        // Minimum and maximum are values taken from the rows and must agree exactly. Mean and
        // deviation are computed and get a tolerance.
        EXPECT_EQ(double(c.minimum), std::stod(f[2]));
        EXPECT_EQ(double(c.maximum), std::stod(f[3]));
        const double mean = std::stod(f[4]), sd = std::stod(f[5]);
        // The tolerance follows single precision: at a mean of 80 it is 0.000016, about two steps
        // of a float there. The small constant covers a mean of zero.
        EXPECT_NEAR(c.mittelwert, mean, std::fabs(mean) * 2e-7 + 1e-9);
        EXPECT_NEAR(c.standardAbw, sd, sd * 1e-4 + 1e-9);
        EXPECT_EQ(Utf8(c.einheit), f[6]);
        // The rows' times exactly; every time of the series within a second of its row's (a
        // position in single precision over the run's 30 days).
        ASSERT_EQ(c.messwerte.size(), n);
        EXPECT_EQ(Utf8(CTime(time_t(c.messwerte.front().zeit)).Format(L"%Y-%m-%d %H:%M:%S")), f[7]);
        EXPECT_EQ(Utf8(CTime(time_t(c.messwerte.back().zeit)).Format(L"%Y-%m-%d %H:%M:%S")), f[8]);
        for (unsigned k = 0; k < n; ++k)
            ASSERT_LE(std::llabs(LONGLONG(c.werteZeit->Zeitpunkt(k).GetTime()) - c.messwerte[k].zeit), 1) << k;
        // The index curve holds the same values as the time series, by position instead of by
        // time.
        ASSERT_EQ(c.werteIndex->DLen(), n);
        EXPECT_EQ((*c.werteIndex)[0], c.werteZeit->Wert(0));
    }
    // The run's line has the number of axis points, the time span, the lower and upper bound and
    // two entries of the data range.
    const auto run = Split(erwartet.back(), '|');
    ASSERT_EQ(run.size(), 6u);
    EXPECT_EQ(m_daten.zeitachse.NPaare(), unsigned(std::stoul(run[0])));
    EXPECT_EQ(m_daten.zeitspanne, std::stod(run[1]));
    EXPECT_NEAR(m_daten.untereGrenze, std::stod(run[2]), 1e-4);
    EXPECT_NEAR(m_daten.obereGrenze, std::stod(run[3]), 1e-4);
    EXPECT_EQ(double(m_daten.datenBereich[1]), std::stod(run[4]));
    EXPECT_EQ(double(m_daten.datenBereich[3]), std::stod(run[5]));
    // The two without data are reported by name, nothing else.
    std::vector<std::string> texte;
    for (const Box& b : m_boxen.boxen)
        texte.push_back(b.text);
    EXPECT_EQ(texte, (std::vector<std::string>{"Einer contains no data or only one measurement.",
                                               "Keiner contains no data or only one measurement."}));
    EXPECT_TRUE(m_daten.neueDaten);
}

// A small spread about a large mean: numpy's σ, not the single-precision E[x²] − mean².
TEST_P(StatistikDaten, ASmallSpreadAboutALargeMeanKeepsItsStandardDeviation) {
    // Example of the loss: near a mean of 1000 the squares are near 1000000, where neighbouring
    // floats are 0.0625 apart. The variance of a spread of 0.0058 is about 0.00003 and would
    // vanish in that step.
    Nehmen({"Lager"});
    m_daten.Auswerten();
    const auto f = Split(Fixture("stats Lager").at(0), '|');
    const CStatistikKennwert& c = m_daten.kennwerte.front();
    EXPECT_NEAR(c.standardAbw, std::stod(f[5]), std::stod(f[5]) * 1e-4);
    // The bounds are mean ± 3σ inside the data range.
    EXPECT_NEAR(m_daten.untereGrenze, std::max(std::stod(f[4]) - 3 * std::stod(f[5]), std::stod(f[2])), 1e-4);
    // f[2] and f[3] are the smallest and largest value; they take over where three deviations
    // would reach past the data.
    EXPECT_NEAR(m_daten.obereGrenze, std::min(std::stod(f[4]) + 3 * std::stod(f[5]), std::stod(f[3])), 1e-4);
}

// Finish or Cancel keep the settings and drop the tables; the next opening reads them again and
// starts with an empty time axis.
TEST_P(StatistikDaten, EndingAndRestartingKeepTheCharacteristicsAndEmptyTheAxis) {
    Nehmen({"Pegel", "Zwei"});
    // A colour and a parameter set name that are not defaults, so that their return shows the
    // settings were stored and read.
    m_daten.kennwerte.back().SetWerteFarbe(5);
    m_daten.parametersaetze = {L"Serie"};
    m_daten.Auswerten();
    ASSERT_TRUE(m_daten.zeitachse.Gueltig());
    // Writes the settings to the sea bound in SetUp and gives up the temporary table; from here a
    // query needs DatenbankAnbinden again.
    m_daten.Beenden();
    EXPECT_EQ(m_daten.TemporaereTabelle(), nullptr);
    // A query without tables is a database error: shown, nothing read.
    m_boxen.boxen.clear();
    // The failed query gives 0 values and one message and does not throw.
    EXPECT_EQ(m_daten.KennwertAbfragen(m_daten.kennwerte.front()), 0u);
    EXPECT_EQ(m_boxen.boxen.size(), 1u);
    // Emptied by hand, so that what is there after Neustarten can only come from the stored
    // settings.
    m_daten.kennwerte.clear();
    m_daten.parametersaetze.clear();
    m_daten.Neustarten(nullptr);
    // The axis of the finished run must not survive, although the characteristics do.
    EXPECT_FALSE(m_daten.zeitachse.Gueltig());
    ASSERT_EQ(m_daten.kennwerte.size(), 2u);
    EXPECT_EQ(Utf8(m_daten.kennwerte.back().name), "Zwei");
    EXPECT_EQ(m_daten.kennwerte.back().WerteFarbe(), 5);
    EXPECT_EQ(m_daten.parametersaetze, (std::list<CString>{L"Serie"}));
    // Bound again, the run gives what it gave.
    m_daten.DatenbankAnbinden(m_settings, [](CTemporaryTable& table) {
        for (long ident = 1; ident <= 1000; ++ident)
            table.AddNewRow(ident);
        return 1000;
    });
    m_daten.Auswerten();
    EXPECT_EQ(m_daten.kennwerte.front().werteZeit->NPaare(), 1000u);
}

TEST_P(StatistikDaten, ValuesThatAreNoNumberOrNullAreLeftOutOnBothServers) {
    Nehmen({"Mit NaN"});
    m_daten.Auswerten();
    const CStatistikKennwert& c = m_daten.kennwerte.front();
    // 48 values and the 2 left out make up 50 delivered rows.
    EXPECT_EQ(c.werteZeit->NPaare(), 48u);
    // The NaN (NULL on SQLite) and the NULL are both delivered as NaN and counted.
    EXPECT_EQ(c.keineZahl, 2u);
    // A single NaN taken into the sums would make both results NaN.
    EXPECT_FALSE(std::isnan(c.mittelwert));
    EXPECT_FALSE(std::isnan(c.standardAbw));
    // Left-out values alone give no message, as long as two or more others remain.
    EXPECT_TRUE(m_boxen.boxen.empty());
}

TEST_P(StatistikDaten, ClassesAreNumpyHistogramBinsWithAndWithoutValuesOutside) {
    Nehmen({"Pegel", "Pegel G-100", "Zwei"});
    m_daten.Auswerten();
    struct Fall {
        float start, ende;
        int klassen;
        int weglassen;
    } const faelle[] = {
        {70, 90, 20, 1}, {70, 90, 20, 0}, {60, 100, 40, 1}, {75.5f, 84.25f, 7, 1}, {75.5f, 84.25f, 7, 0}};
    for (const Fall& fall : faelle) {
        // The order matters: the interval and the option are set first, KlassenEinteilen then lays
        // out the classes and may move the interval's ends, and VerteilungenBerechnen fills them.
        m_daten.intervallStart = fall.start;
        m_daten.intervallEnde = fall.ende;
        m_daten.optionen.ausserhalbWeglassen = fall.weglassen;
        const float breite = m_daten.KlassenEinteilen(fall.klassen);
        float maxProzent = 0;
        m_daten.VerteilungenBerechnen(maxProzent);
        const CStatistikKennwert& c = m_daten.kennwerte.front();
        char args[200];
        // numpy gets the ends and the class count that came out of the division and not the ones
        // asked for, so both sides use the same class edges.
        std::snprintf(args, sizeof args, " %.9g %.9g %u %d", double(m_daten.verteilungStart),
                      double(m_daten.verteilungEnde), c.werteHistogramm->DLen(), fall.weglassen);
        SCOPED_TRACE(args);
        EXPECT_GT(breite, 0.0f);
        // Count times width must give the whole interval, within a thousandth of a class.
        EXPECT_NEAR(double(c.werteHistogramm->DLen()) * breite, m_daten.verteilungEnde - m_daten.verteilungStart,
                    breite * 1e-3);
        const auto reference = Fixture("hist Pegel" + std::string(args));
        // The first line holds the percentages per class, the second their running sum.
        const auto prozent = Numbers(reference.at(0)), summe = Numbers(reference.at(1));
        ASSERT_EQ(prozent.size(), c.werteHistogramm->DLen());
        // The maximum returned covers the characteristics together, so it is looked for in each
        // histogram and not just in that of "Pegel".
        double groesste = 0;
        for (const CStatistikKennwert& k : m_daten.kennwerte)
            for (unsigned i = 0; i < k.werteHistogramm->DLen(); ++i)
                groesste = std::max(groesste, double((*k.werteHistogramm)[int(i)]));
        for (size_t i = 0; i < prozent.size(); ++i) {
            EXPECT_NEAR((*c.werteHistogramm)[int(i)], prozent[i], 1e-4) << i;
            // Ten times the tolerance of a single class, because the rounding errors of the
            // classes add up in the sum.
            EXPECT_NEAR((*c.summenVerteilung)[int(i)], summe[i], 1e-3) << i;
        }
        EXPECT_EQ(maxProzent, float(groesste));
        EXPECT_TRUE(c.werteHistogramm->YUnit() == CString(L"%")) << Utf8(c.werteHistogramm->YUnit().prefixunit());
        // Limit histograms only with a limit colour of 1 or more.
        auto summeVon = [](const CSigCurveExt& h) {
            double s = 0;
            for (unsigned i = 0; i < h.DLen(); ++i)
                s += h[int(i)];
            return s;
        };
        // Pegel's limits lie between 95 and 96.
        if (m_daten.verteilungEnde > 96 || fall.weglassen == 0) {
            // With an interval of 60 to 100 the limits fall inside. With 70 to 90 they lie above
            // the end, and only clipping brings them into the last class; where values outside are
            // left out, nothing is expected here.
            EXPECT_GT(summeVon(*c.grenzenHistogramm), 0.0);
        }
        // The counterpart without limit colour: its limit histogram exists but stays at zero.
        EXPECT_EQ(summeVon(*Kennwert("Pegel G-100").grenzenHistogramm), 0.0);
    }
}

TEST_P(StatistikDaten, TypeAndBenchFiltersWithStarOrUnknownNamesSkipNothing) {
    Nehmen({"Pegel", "Pegel G-100", "Pegel EOL 1", "Pegel unbekannt"});
    m_daten.Auswerten();
    const auto erwartet = Fixture("stats" + Namen({"Pegel", "Pegel G-100", "Pegel EOL 1", "Pegel unbekannt"}));
    for (size_t i = 0; i < 4; ++i) {
        const auto f = Split(erwartet[i], '|');
        EXPECT_EQ(Kennwert(f[0]).werteZeit->NPaare(), std::stoul(f[1])) << f[0];
    }
    // A test bench name that the database does not know acts like "*" and does not reduce the
    // result to nothing.
    EXPECT_EQ(Kennwert("Pegel unbekannt").werteZeit->NPaare(), Kennwert("Pegel").werteZeit->NPaare());
    // Shows that a known type does filter, so that the equality above cannot come from filters
    // being ignored altogether.
    EXPECT_LT(Kennwert("Pegel G-100").werteZeit->NPaare(), 400u);
}

TEST_P(StatistikDaten, TimeRangesWithoutOverlapWarnOnceAfterTheRun) {
    Nehmen({"Keiner", "Frueh", "Spaet"});
    m_daten.Auswerten();
    // The message about the characteristic without data comes during the run, the warning about
    // the time ranges after it.
    ASSERT_EQ(m_boxen.boxen.size(), 2u);
    EXPECT_EQ(m_boxen.boxen[0].text, "Keiner contains no data or only one measurement.");
    EXPECT_EQ(m_boxen.boxen[0].typ & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    // A "starts with" check, which leaves the rest of the wording open.
    EXPECT_EQ(m_boxen.boxen[1].text.rfind("Warning:\nThe time intervals", 0), 0u);
    EXPECT_EQ(m_boxen.boxen[1].typ & MB_ICONMASK, UINT(MB_ICONSTOP));
    // Without an overlap there is no common axis; the run completes with it empty.
    EXPECT_EQ(m_daten.zeitachse.NPaare(), 0u);
    // The first with data initialised: the earliest time is Frueh's first.
    const auto f = Split(Fixture("stats Frueh Spaet").at(2), '|');
    // The line of the run follows the two characteristics, hence index 2 above; its second field
    // is the time span.
    EXPECT_EQ(m_daten.zeitspanne, std::stod(f[1]));
}

// The generator gives the instances readable names in place of numbers.
INSTANTIATE_TEST_SUITE_P(Backends, StatistikDaten,
                         ::testing::Values(holletest::Backend::Sqlite, holletest::Backend::Postgres),
                         [](const auto& info) {
                             return info.param == holletest::Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

// ---- Without a database ----

CStatistikKennwert MitWerten(const std::vector<float>& werte) {
    // Fills the index curve alone: the distributions are computed from it, so these tests need
    // neither times nor a database.
    CStatistikKennwert c;
    // Creates the curves that the lines below reach through pointers.
    c.KurvenAnlegen();
    c.werteIndex->Resize(unsigned(werte.size()));
    for (size_t i = 0; i < werte.size(); ++i)
        c.werteIndex->SetAt(unsigned(i), werte[i]);
    // One unit of the x axis per value.
    c.werteIndex->SetXMinMax(0, float(werte.size()));
    return c;
}

TEST(StatistikKlassen, KlassenEinteilenDividesTheIntervalAsTheAutoscalerDoes) {
    MessageBoxes boxen;
    struct Fall {
        float start, ende;
        int n;
        float breite;
        unsigned klassen;
        float neuStart, neuEnde;
    } const faelle[] = {
        {0, 10, 10, 1.0f, 10, 0, 10},
        {0, 10, 100, 0.1f, 100, 0, 10},
        {5, 5, 100, 1.0f, 0, 5, 5},
        {0.3f, 9.7f, 10, 1.0f, 10, 0, 10},
    };
    // Each case gets its own data, since KlassenEinteilen changes the interval it is given.
    for (const Fall& f : faelle) {
        CStatistikWizardDaten d;
        d.kennwerte.push_back(MitWerten({1, 2, 3}));
        d.intervallStart = f.start;
        d.intervallEnde = f.ende;
        // For 0.3 to 9.7 in 10 classes the plain width would be 0.94. It becomes the round 1, and
        // the interval widens to 0 to 10 so that its ends fall on class edges. An interval without
        // extent keeps its ends and gets no class.
        EXPECT_FLOAT_EQ(d.KlassenEinteilen(f.n), f.breite) << f.start << " " << f.n;
        EXPECT_EQ(d.kennwerte.front().werteHistogramm->DLen(), f.klassen);
        EXPECT_FLOAT_EQ(d.intervallStart, f.neuStart);
        EXPECT_FLOAT_EQ(d.intervallEnde, f.neuEnde);
        float maxProzent = 0;
        d.VerteilungenBerechnen(maxProzent);
        // The values 1, 2 and 3 fall into three different classes, so each class holds a third.
        // Without classes the maximum is 0.
        EXPECT_EQ(maxProzent, f.klassen == 0 ? 0.0f : 100.0f / 3.0f) << f.n;
    }
    EXPECT_TRUE(boxen.boxen.empty());
}

TEST(StatistikKlassen, ValuesOutsideAreLeftOutOrClippedAndTheBelowShareStartsTheCumulativeCurve) {
    struct Fall {
        std::vector<float> werte;
        int weglassen;
        std::vector<float> klassen;  // the ten classes of [0, 10]
        float summeErste;
    } const faelle[] = {
        {{1, 2, 3, 20}, 1, {0, 25, 25, 25, 0, 0, 0, 0, 0, 0}, 0},
        {{1, 2, 3, 20}, 0, {0, 25, 25, 25, 0, 0, 0, 0, 0, 25}, 0},
        {{-5, 1, 2, 3}, 1, {0, 25, 25, 25, 0, 0, 0, 0, 0, 0}, 25},
        {{-5, 1, 2, 3}, 0, {25, 25, 25, 25, 0, 0, 0, 0, 0, 0}, 25},
        // The ends belong to the interval: 0 to the first class, 10 to the last.
        {{0, 9.99f, 10, 10}, 1, {25, 0, 0, 0, 0, 0, 0, 0, 0, 75}, 25},
        {{0.99f, 1, 9.5f, 0.49f}, 1, {50, 25, 0, 0, 0, 0, 0, 0, 0, 25}, 50},
    };
    for (const Fall& f : faelle) {
        CStatistikWizardDaten d;
        d.kennwerte.push_back(MitWerten(f.werte));
        d.optionen.ausserhalbWeglassen = f.weglassen;
        // Sets the edges directly, without the rounding of KlassenEinteilen: ten classes of width
        // 1.
        ASSERT_TRUE(d.VerteilungenVorbereiten(0, 10, 1));
        float maxProzent = 0;
        d.VerteilungenBerechnen(maxProzent);
        const CStatistikKennwert& c = d.kennwerte.front();
        std::vector<float> klassen;
        for (unsigned i = 0; i < c.werteHistogramm->DLen(); ++i)
            klassen.push_back((*c.werteHistogramm)[int(i)]);
        // The percentages refer to all four values, including those left out. So 1, 2, 3 and 20
        // give 25 three times and a total of 75, and with clipping the 20 adds its 25 to the last
        // class. A value on an inner edge belongs to the class above it: 1 is in the second class
        // and 0.99 in the first.
        EXPECT_EQ(klassen, f.klassen) << f.werte[0] << " " << f.weglassen;
        // With the -5 left out, its 25 percent form the start of the curve although the first
        // class is empty. With clipping they are already in the first class and must not be added
        // again.
        EXPECT_FLOAT_EQ((*c.summenVerteilung)[0], f.summeErste);
        float summe = 0;
        for (float k : f.klassen)
            summe += k;
        // The share below the interval is added to the sum, the share above it is not: with -5
        // left out the curve ends at 100, with 20 left out at 75.
        EXPECT_FLOAT_EQ((*c.summenVerteilung)[9], summe + (f.weglassen && f.werte[0] < 0 ? 25.0f : 0.0f));
    }
}

TEST(StatistikKlassen, ClassWidthsThatAreNotPositiveOrTooSmallAreRefusedAndChangeNothing) {
    MessageBoxes boxen;
    CStatistikWizardDaten d;
    d.kennwerte.push_back(MitWerten({1, 2, 3}));
    // A valid division first, so that there are ten classes a refused call could damage.
    ASSERT_TRUE(d.VerteilungenVorbereiten(0, 10, 1));
    // 1e-9 is positive but would give 10000000000 classes. NaN needs care in the check, because
    // every ordering comparison with it is false.
    const float falsche[] = {0.0f, -1.0f, 1e-9f, std::nanf(""), INFINITY};
    for (float breite : falsche) {
        EXPECT_FALSE(d.VerteilungenVorbereiten(0, 10, breite)) << breite;
        EXPECT_EQ(d.kennwerte.front().werteHistogramm->DLen(), 10u);
    }
    // One message for each refusal, and none for the valid call before the loop.
    ASSERT_EQ(boxen.boxen.size(), std::size(falsche));
    EXPECT_EQ(boxen.boxen[0].text,
              "The class width 0 cannot be used: it must be positive and give at most 100000 classes.");
    EXPECT_EQ(boxen.boxen[0].typ & MB_ICONMASK, UINT(MB_ICONERROR));
    // The largest count allowed.
    EXPECT_TRUE(d.VerteilungenVorbereiten(0, 10, 1e-4f));
    EXPECT_EQ(d.kennwerte.front().werteHistogramm->DLen(), 100000u);
}

// ---- Settings ----

class StatistikEinstellungen : public ::testing::Test {
protected:
    StatistikEinstellungen() { m_daten.SeeSetzen(&m_sea); }
    // The stored line as raw text, to check the format itself and not just that it can be read
    // back.
    std::string Zeile(const wchar_t* name) {
        CString text;
        m_sea.GetLine(name, text);
        return Utf8(text);
    }
    CResourceSea m_sea;
    CStatistikWizardDaten m_daten;
};

TEST_F(StatistikEinstellungen, AParameterSetWritesItsSixKeysWithTheSuffixAndIsDeletedWhole) {
    // The names without suffix, which are also the keys of the current settings.
    const wchar_t* schluessel[] = {L"StatistikWizard-GrafikOptionen", L"StatistikWizard-Tabellenspalten",
                                   L"StatistikWizard-Zeitreihe",      L"StatistikWizard-Verteilung",
                                   L"StatistikWizard-DatenOptionen",  L"StatistikWizard-Daten"};
    CStatistikKennwert c(CQuinterMFC(L"Drive", L"Mic", L"Gear", L"Spektrum", L"RMS", L"S1"));
    // Contains a colon, angle brackets, an ampersand and a letter outside ASCII, which must all
    // survive storing and reading.
    c.name = L"Pegel: <außen> & innen";
    c.typFilter = L"G-100";
    c.SetWerteFarbe(7);
    c.SetGrenzenFarbe(3);
    CStatistikKennwert ohne(CQuinterMFC(L"Coast", L"Acc1", L"Bearing", L"Ordnung", L"Peak", L""));
    ohne.einheit = L"mm";
    // An empty filter is read back as "*" further down, so both mean no restriction.
    ohne.pruefstandFilter.Empty();
    m_daten.kennwerte = {c, ohne};
    m_daten.kennwerte.back().einheit = L"mm";
    m_daten.optionen.klassen = 37;
    m_daten.optionen.ausserhalbWeglassen = 0;
    m_daten.optionen.spalten = 5;
    // The first argument chooses the operation: in these tests 2 writes, 3 reads and 7 deletes.
    // The suffix is appended to each key.
    ASSERT_TRUE(m_daten.ParametersatzLookup(2, L"-A"));
    for (const wchar_t* s : schluessel) {
        // The second half of the check matters as much: storing a named set must not write the
        // current settings.
        EXPECT_TRUE(m_sea.HasEntry(CString(s) + L"-A")) << Utf8(s);
        EXPECT_FALSE(m_sea.HasEntry(s)) << Utf8(s);
    }
    // The class count leads this line, and the column mask 5 the next.
    EXPECT_EQ(Zeile(L"StatistikWizard-Verteilung-A"), "37 1 0 0");
    EXPECT_EQ(Zeile(L"StatistikWizard-Tabellenspalten-A"), "5 1 0");
    // Read back into other values: the same characteristics, units empty.
    CStatistikWizardDaten zurueck;
    // A second object with default values, so that nothing found in it can be left over from
    // writing.
    zurueck.SeeSetzen(&m_sea);
    ASSERT_TRUE(zurueck.ParametersatzLookup(3, L"-A"));
    EXPECT_EQ(zurueck.optionen.klassen, 37);
    EXPECT_EQ(zurueck.optionen.ausserhalbWeglassen, 0);
    ASSERT_EQ(zurueck.kennwerte.size(), 2u);
    const CStatistikKennwert& a = zurueck.kennwerte.front();
    EXPECT_EQ(Utf8(a.name), "Pegel: <außen> & innen");
    EXPECT_EQ(Utf8(a.schluessel.Sensor()), "S1");
    EXPECT_EQ(Utf8(a.schluessel.Instrument()), "Spektrum");
    EXPECT_EQ(Utf8(a.typFilter), "G-100");
    EXPECT_EQ(a.WerteFarbe(), 7);
    EXPECT_EQ(a.GrenzenFarbe(), 3);
    // The unit is in the stored line but is not taken over on reading; Auswerten sets it from the
    // rows.
    EXPECT_TRUE(a.einheit.IsEmpty());
    EXPECT_EQ(Utf8(zurueck.kennwerte.back().pruefstandFilter), "*");
    EXPECT_TRUE(zurueck.kennwerte.back().einheit.IsEmpty());
    // The unit is stored, "-" when empty.
    CResourceList liste(&m_sea, L"StatistikWizard-Daten-A");
    ASSERT_TRUE(liste.GotoHead());
    EXPECT_EQ(Utf8(liste.GetCurrentLine()->GetString(4)), "-");
    ASSERT_TRUE(liste.GotoNext());
    EXPECT_EQ(Utf8(liste.GetCurrentLine()->GetString(4)), "mm");
    // Deleting removes all six.
    EXPECT_TRUE(m_daten.ParametersatzLookup(7, L"-A"));
    for (const wchar_t* s : schluessel)
        EXPECT_FALSE(m_sea.HasEntry(CString(s) + L"-A")) << Utf8(s);
    // Reading a deleted set fails and leaves the two characteristics read before in place.
    EXPECT_FALSE(zurueck.ParametersatzLookup(3, L"-A"));
    EXPECT_EQ(zurueck.kennwerte.size(), 2u);
}

TEST_F(StatistikEinstellungen, ALineWhoseKeyCannotBeReadIsSkippedAndTheNamesListFollowsTheCurrentSettings) {
    m_daten.kennwerte = {CStatistikKennwert(CQuinterMFC(L"M", L"C", L"L", L"I", L"P", L""))};
    m_daten.parametersaetze = {L"Serie", L"Nacht"};
    // Writes the current settings, that is, the keys without a suffix.
    m_daten.EinstellungenLookup(2);
    {
        CResourceList liste(&m_sea, L"StatistikWizard-Daten");
        // The new line gets a name and no key. It stands at the head, so the check also shows that
        // reading goes on behind a line it skips.
        CResourceEntry* zeile = liste.AddLineHead();
        ASSERT_NE(zeile, nullptr);
        zeile->SetString(CString(L"Kaputt"), 0);
    }
    CStatistikWizardDaten zurueck;
    zurueck.SeeSetzen(&m_sea);
    zurueck.EinstellungenLookup(3);
    ASSERT_EQ(zurueck.kennwerte.size(), 1u);
    EXPECT_EQ(Utf8(zurueck.kennwerte.front().schluessel.Mode()), "M");
    // The order of the names is kept as well.
    EXPECT_EQ(zurueck.parametersaetze, (std::list<CString>{L"Serie", L"Nacht"}));
}

TEST_F(StatistikEinstellungen, TheFiveDataBoxesAndTheirOutputSwitches) {
    struct Erwartet {
        CStatistikWizardDaten::Box box;
        const char* name;
        uint32_t quellen;
        const wchar_t* schluessel;
    } const boxen[] = {
        {CStatistikWizardDaten::BoxZeitreihe, "Time series", CDatenBox::QuelleKurven, L"StatistikWizardZeitreiheGM"},
        {CStatistikWizardDaten::BoxVerteilung, "Distribution", CDatenBox::QuelleKurven, L"StatistikWizardVerteilungGM"},
        {CStatistikWizardDaten::BoxSummenverteilung, "Distribution", CDatenBox::QuelleKurven,
         L"StatistikWizardSummenvertGM"},
        {CStatistikWizardDaten::BoxTabelle, "Table", CDatenBox::QuelleTextBox, L"StatistikWizardTabelleGM"},
        {CStatistikWizardDaten::BoxLegende, "Caption", CDatenBox::QuelleTextBox, L"StatistikWizardLegendeGM"},
    };
    // The entry is planted for each box before the settings are written, so that its absence
    // afterwards is the work of EinstellungenLookup.
    for (const Erwartet& e : boxen) {
        // An old assignment entry; the boxes have none, so writing removes it.
        m_sea.SetLine(CString(e.schluessel) + L"-GraphZuordnungen", L"1");
        const CDatenBox& box = m_daten.DatenBox(e.box);
        EXPECT_EQ(Utf8(box.name), e.name);
        EXPECT_EQ(box.typ, CDatenBox::TypInfo);
        EXPECT_EQ(box.datenquellenArten, e.quellen);
    }
    m_daten.EinstellungenLookup(2);
    // An outdated entry would otherwise bring back assignments that the box no longer has.
    for (const Erwartet& e : boxen)
        EXPECT_FALSE(m_sea.HasEntry(CString(e.schluessel) + L"-GraphZuordnungen")) << e.name;
    // Switches on, but no graphic module assigned: nothing is shown.
    EXPECT_FALSE(m_daten.ZeitreiheAnzeigen());
    EXPECT_FALSE(m_daten.VerteilungAnzeigen());
    EXPECT_FALSE(m_daten.SummenverteilungAnzeigen());
    EXPECT_FALSE(m_daten.TabelleAnzeigen());
    EXPECT_FALSE(m_daten.LegendeAnzeigen());
}

// ---- The server stopped during a run ----

TEST(StatistikServer, AServerStoppedDuringTheRunGivesAMessageAndTheDataStayUsable) {
    // Comes before the connection data, because these keep a sealed password and need its key.
    holletest::ScopedSecrets secrets;
    // A server of the test's own, since it is stopped in the middle and the other tests need
    // theirs running.
    pelliontest::EigenerServer server;
    CDatabaseConnectionData verbindung(L"Eigener");
    std::string fehler;
    ASSERT_TRUE(server.MitErgebnistabellen(verbindung, fehler)) << fehler;
    const std::string script = platform::testing::CommandOutput("mktemp /tmp/stat-XXXXXX.sql");
    // Cuts off the line end that the command prints after the file name.
    const std::string pfad = script.substr(0, script.find('\n'));
    std::string output;
    ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                ShellQuoted(platform::testing::TreePath(PELLION_STATISTICS_FIXTURE)) +
                                                " make postgres > " + ShellQuoted(pfad),
                                            output),
              0);
    {
        // The block ends this connection before the run opens its own. The script's lines are
        // executed one by one, so a statement must not extend over two lines.
        CDatabaseAccessor accessor(verbindung);
        std::ifstream in(pfad);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                accessor.ExecuteSqlCommand(CString(platform::Utf8ToWide(line).c_str()));
    }
    std::remove(pfad.c_str());
    MessageBoxes boxen;
    CStatistikWizardDaten daten;
    // Just 100 idents, which gives the 100 values expected for "Pegel" below.
    daten.DatenbankAnbinden(verbindung, [](CTemporaryTable& table) {
        for (long ident = 1; ident <= 100; ++ident)
            table.AddNewRow(ident);
        return 100;
    });
    auto alle = Kennwerte();
    daten.kennwerte = {alle.at("Pegel"), alle.at("Lager")};
    // Called after a characteristic has been evaluated. The server stops once "Pegel" is read, so
    // the query for "Lager" is the first to fail.
    daten.nachKennwert = [&server](const CStatistikKennwert&) { server.Anhalten(); };
    daten.Auswerten();
    // The database error comes first, without an icon, then the usual message for a characteristic
    // left without data.
    ASSERT_EQ(boxen.boxen.size(), 2u);
    EXPECT_EQ(boxen.boxen[0].typ & MB_ICONMASK, 0u);
    EXPECT_FALSE(boxen.boxen[0].text.empty());
    EXPECT_EQ(boxen.boxen[1].text, "Lager contains no data or only one measurement.");
    // What was read before the stop is kept complete and valid.
    EXPECT_EQ(daten.kennwerte.front().werteZeit->NPaare(), 100u);
    EXPECT_TRUE(daten.kennwerte.front().gueltig);
    EXPECT_FALSE(daten.kennwerte.back().gezeigt);
    // Usable afterwards: classes and another run.
    float maxProzent = 0;
    // Works without a new division, because the run has already laid out the classes despite the
    // error.
    daten.VerteilungenBerechnen(maxProzent);
    EXPECT_GT(maxProzent, 0.0f);
    // Removed so that the second run does not try to stop the server again.
    daten.nachKennwert = nullptr;
    boxen.boxen.clear();
    daten.Auswerten();
    // Now both queries fail, and each gives a database error and a message about the lack of data:
    // 2 × 2 = 4.
    EXPECT_EQ(boxen.boxen.size(), 4u);
}

}  // namespace
