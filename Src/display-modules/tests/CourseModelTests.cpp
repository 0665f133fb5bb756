// The test course against testdata/course_model.py: every command script of
// testdata/course_cases.txt runs through the dispatcher on the module with a real result shop,
// and the tiles, group results and worst entries must read as the model prints them.

#include "CourseTestSupport.h"
#include "platform/testing/BuildPaths.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Time.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace panorettest {
namespace {

// Replays text scripts on a freshly built module and compares a printed dump of its state with
// what a Python program prints for the same script file. ReadCases splits the file into cases, Run
// makes the parameter tables, rebuilds the tree and hands the lines to Script, and Report prints
// the outcome. The cases share one fixture object, so Run has to clear what the case before left
// behind.
constexpr int64_t kBase = 1600000000;

struct Case {
    std::string name;
    std::vector<std::string> lines;
};

// A script line goes to the case begun last, so the file has to open with a case line. A file that
// cannot be read gives no cases, which the test's minimum of ten catches.
std::vector<Case> ReadCases(std::string const& path) {
    std::vector<Case> cases;
    std::ifstream source(path);
    for (std::string line; std::getline(source, line);) {
        line = line.substr(0, line.find('#'));
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        // Searching back from position 0 can match only at the start, so this is a prefix test; an
        // indented case line would count as a script line.
        if (line.rfind("case ", 0) == 0)
            cases.push_back({line.substr(5), {}});
        else if (!line.empty() && line != "end")
            cases.back().lines.push_back(line);
    }
    return cases;
}

std::vector<std::string> Words(std::string const& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Cuts each wide character to one char, which is faithful for ASCII names only. The text must not
// be null, as it is read up to its terminator.
std::string Narrow(wchar_t const* text) {
    std::string out;
    for (; *text != L'\0'; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

class CourseModel : public CourseTest {
protected:
    void Run(Case const& c) {
        // The parameter tables of the case, then a fresh tree.
        std::string codes = "<TErrorCode>: {\n", severities = "<TErrorGroup>: {\n";
        // Only code and sev lines count in this pass; Script has no branch for them and passes
        // over them. "code 31 5 2" becomes the row "31 31 Text31 5 2 0".
        for (std::string const& line : c.lines) {
            auto const w = Words(line);
            if (w[0] == "code")
                codes += "\t" + w[1] + " " + w[1] + " Text" + w[1] + " " + w[2] + " " + w[3] + " 0\n";
            else if (w[0] == "sev")
                severities += "\t" + w[1] + " " + w[2] + " " + w[3] + " S" + w[1] + " \"Severity " + w[1] + "\"\n";
        }
        if (m_root) {
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.reset();
        }
        // Both flags live in the shared messages sea and outlast the tree, so a script ending
        // after P without p would leave them set for the next case.
        CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, false, 0);
        CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackNoArchive, false, 0);
        Load(codes + "}\n" + severities + "}\n");
        RegisterValueStore();
        Build();
        // A module with nothing stored starts with an others group of its own; the script defines
        // all its groups itself.
        while (course->GroupCount() > 0)
            course->RemoveGroup(0);
        m_inserts = 0;
        Script(c.lines);
    }

    void Script(std::vector<std::string> const& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            auto const w = Words(lines[i]);
            std::string const& op = w[0];
            if (op == "loop") {
                size_t depth = 1, j = i + 1;
                for (; depth > 0; ++j) {
                    std::string const first = Words(lines[j])[0];
                    // The -1 wraps when converted to size_t, which still takes one off: 1 becomes
                    // 0.
                    depth += first == "loop" ? 1 : first == "endloop" ? -1 : 0;
                }
                std::vector<std::string> const body(lines.begin() + static_cast<long>(i) + 1,
                                                    lines.begin() + static_cast<long>(j) - 1);
                for (int n = std::stoi(w[1]); n > 0; --n)
                    Script(body);
                i = j - 1;
            } else if (op == "agg") {
                course->SetOkAggregation(static_cast<unsigned>(std::stoi(w[1])));
            } else if (op == "group") {
                CTestVerlaufsGruppe* group = course->AddGroup();
                group->name = CString(std::wstring(w[1].begin(), w[1].end()).c_str());
                group->others = w[2] == "1";
                for (size_t k = 3; k < w.size(); ++k)
                    group->codes.insert(std::stoi(w[k]));
            } else if (op == "I") {
                ++m_inserts;
                m_shop.PurgeShop();
                m_values.PurgeStore();
                // The first insert of a case gets kBase + 61 and the third kBase + 183, so no two
                // inserts of a case fall into the same minute.
                McSetInsertCandidateTime(CTime(static_cast<time_t>(kBase + 61 * m_inserts)));
                std::wstring const name(w[2].begin(), w[2].end());
                Command(mcInsertCandidate, static_cast<unsigned long>(std::stoi(w[1])), name.c_str());
            } else if (op == "E") {
                for (size_t k = 1; k < w.size(); ++k)
                    Add(Key(1), std::stoi(w[k]));
            } else if (op == "G") {
                StoreValue(Key(3));
                SetState(3, QEval::measure_done);
            } else if (op == "R") {
                Command(mcRefreshReport, 1);
            } else if (op == "X") {
                Command(mcRemoveCandidate, 0);
            } else if (op == "P" || op == "p") {
                CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackRunning, op == "P", 0);
                CSeaBase::MessagesSea()->LookupSetBool(wpWavPlaybackNoArchive, op == "P", 0);
            }
        }
    }

    std::string Report(std::string const& name) const {
        std::ostringstream out;
        out << "case " << name << "\n";
        // One past the highest tile printed, and the length of the history lines. With tiles 0 and
        // 2 printed it is 3, so the skipped tile 1 still has its history entry while the unused
        // tail is left out.
        unsigned last = 0;
        auto const& tiles = course->Tiles();
        for (unsigned i = 0; i < tiles.size(); ++i) {
            STestVerlaufsFeld const& t = tiles[i];
            if (t.state == QuarnDefs::result_not_evaluated && t.count == 0)
                continue;
            out << "tile " << i << " state " << t.state << " count " << t.count << " type " << t.typeChange << " time "
                << (t.time != 0 ? t.time - kBase : 0) << " text " << Narrow(t.text) << "\n";
            last = i + 1;
        }
        for (unsigned g = 0; g < course->GroupCount(); ++g) {
            CTestVerlaufsGruppe const& group = *course->GroupAt(g);
            std::string codes;
            for (int code : group.codes)
                codes += (codes.empty() ? "" : ",") + std::to_string(code);
            out << "group " << g << " " << Narrow(group.name) << " others " << group.others << " codes "
                << (codes.empty() ? "-" : codes) << " now " << group.currentResult << "/" << group.currentColour
                << " worst " << group.currentWorst.error.Code << "\n";
            out << "history " << g << " ";
            for (unsigned i = 0; i < last; ++i)
                out << (i > 0 ? " " : "") << group.resultHistory[i] << "/" << group.colourHistory[i] << "/"
                    << group.entryHistory[i].error.Code;
            out << "\n";
        }
        out << "current " << course->CurrentResult() << "/" << course->CurrentColour() << " worst "
            << course->CurrentWorst().error.Code << "\n";
        return out.str();
    }

    int m_inserts = 0;
};

TEST_F(CourseModel, EveryScriptShowsWhatTheModelShows) {
    std::string const cases = platform::testing::TreePath(PANORET_TESTDATA "/course_cases.txt");
    std::string const expectedPath = (m_folder / "expected.txt").string();
    std::string const command = "/usr/bin/python3 " + platform::testing::TreePath(PANORET_TESTDATA "/course_model.py") +
                                " " + cases + " > " + expectedPath;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream expectedFile(expectedPath);
    std::stringstream expected;
    expected << expectedFile.rdbuf();
    std::map<std::string, std::string> byCase;
    {
        std::string current, line;
        std::istringstream in(expected.str());
        while (std::getline(in, line)) {
            if (line.rfind("case ", 0) == 0)
                current = line.substr(5);
            byCase[current] += line + "\n";
        }
    }
    std::vector<Case> const all = ReadCases(cases);
    // Without a minimum, an empty script file would let the loop below pass with nothing compared.
    ASSERT_GE(all.size(), 10u);
    for (Case const& c : all) {
        Run(c);
        // A case the model did not print reads as an empty text here and fails. Case names must be
        // unique, since the model's outputs for equal names are joined in byCase.
        EXPECT_EQ(Report(c.name), byCase[c.name]) << c.name;
    }
}

}  // namespace
}  // namespace panorettest
