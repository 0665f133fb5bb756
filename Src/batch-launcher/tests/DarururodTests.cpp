// Darururod under Debian's libfaketime: the calendar arguments a recording script receives against
// Python's strftime; hostile script names, the exit status and the usage lines on the real clock
// (sanitizer builds run no program under libfaketime).

#include "platform/testing/FileBytes.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs a program with its arguments (each one word for the shell), standard input from
// /dev/null, and returns its exit code and standard output.
Outcome RunProgram(const std::vector<std::string>& arguments) {
    std::string command;
    // Each argument is quoted on its own, so blanks, ";" or "$(" in a name reach the program as
    // plain text. The redirection is added afterwards, outside the quotes, because the shell has
    // to act on it.
    for (const std::string& argument : arguments)
        command += platform::testing::ShellQuoted(argument) + " ";
    Outcome outcome;
    outcome.exitCode = platform::testing::RunCommand(command + "< /dev/null", outcome.output);
    return outcome;
}

// Strips every trailing newline, so callers that compare with a record add the last one back. The
// exit code is dropped: a failed Python run shows up as a wrong or empty text in the comparison
// that follows.
std::string Python(const std::string& code) {
    std::string out = RunProgram({"/usr/bin/python3", "-c", code}).output;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class Darururod : public ::testing::Test {
protected:
    // Child processes inherit both variables. TZ puts Python and Darururod on the same calendar
    // day, and DARURUROD_RECORD tells the recording script where to write. The start folder is
    // kept because some tests change into the temporary folder.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        m_record = m_folder / "record.txt";
        setenv("DARURUROD_RECORD", m_record.c_str(), 1);
        m_startFolder = fs::current_path();
    }
    // Runs before the fixture's members are destroyed, so the temporary folder is no longer the
    // current one when m_folder goes.
    void TearDown() override { fs::current_path(m_startFolder); }

    // A script that writes the number of its arguments and each argument on a line of its own.
    fs::path RecordingScript(const std::string& name, int exitCode = 0) {
        const fs::path path = m_folder / name;
        fs::create_directories(path.parent_path());
        // printf repeats its format for each argument, so four arguments give five lines, the
        // count first. Appending with ">>" makes a second run visible as a second record, which is
        // why tests remove the file before they run a script again.
        std::ofstream(path) << "printf '%s\\n' \"$#\" \"$@\" >> \"$DARURUROD_RECORD\"\nexit " << exitCode << "\n";
        return path;
    }
    // Darururod with its clock starting at `when`.
    Outcome At(const std::string& when, std::vector<std::string> arguments) {
        // Going through env gives the two variables to Darururod and what it starts, but not to
        // the shell that runs the whole command line.
        arguments.insert(arguments.begin(), {"env", "LD_PRELOAD=" + platform::testing::FakeClockLibrary(),
                                             "FAKETIME=@" + when, platform::testing::BinPath(DARURUROD_PATH)});
        return RunProgram(arguments);
    }
    // Darururod on the real clock.
    Outcome Now(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), platform::testing::BinPath(DARURUROD_PATH));
        return RunProgram(arguments);
    }
    // What the recording script writes for today.
    static std::string TodaysRecord() {
        // The leading '4' is the expected argument count. %j and %m keep their leading zeros,
        // while int() takes them off the week: 7 January 2019 gives 4, 007, 1, 01, 2019.
        return Python("import datetime; d = datetime.date.today(); print('4'); print(d.strftime('%j')); "
                      "print(int(d.strftime('%W'))); print(d.strftime('%m')); print(d.strftime('%Y'))") +
               "\n";
    }
    std::string Record() const { return platform::testing::ReadBytes(m_record); }

    platform::testing::TempFolder m_folder{"darururod"};
    fs::path m_record;
    fs::path m_startFolder;
};

TEST_F(Darururod, ScriptReceivesDayWeekMonthAndYearAsPythonFormatsThem) {
    if (const std::string refusal = platform::testing::FakeClockRefusal(); !refusal.empty())
        GTEST_SKIP() << refusal;
    // 1 January on every weekday (2018 Monday ... 2017 Sunday), the Monday after a Tuesday new
    // year, and 31 December of two leap years.
    const char* dates[] = {"2018-01-01", "2019-01-01", "2020-01-01", "2015-01-01", "2016-01-01", "2022-01-01",
                           "2017-01-01", "2019-01-07", "2020-12-31", "2024-12-31", "2023-06-15"};
    const fs::path script = RecordingScript("record.sh");
    for (const char* date : dates) {
        // Adds the date to the message of a failure inside this loop.
        SCOPED_TRACE(date);
        fs::remove(m_record);
        // Noon leaves twelve hours until the date changes, so the running fake clock can't reach
        // the next day.
        const Outcome outcome = At(std::string(date) + " 12:00:00", {script.string()});
        EXPECT_EQ(0, outcome.exitCode);
        // %W counts weeks from the first Monday, and days before it are week 0. 1 January 2018, a
        // Monday, is therefore in week 1, and 1 January 2017, a Sunday, in week 0.
        std::string expected =
            Python("import datetime; d = datetime.date.fromisoformat('" + std::string(date) +
                   "'); print('4'); print(d.strftime('%j')); print(int(d.strftime('%W'))); print(d.strftime('%m')); "
                   "print(d.strftime('%Y'))");
        EXPECT_EQ(expected + "\n", Record());
    }
    fs::remove(m_record);
    // Literal values that don't depend on Python. 1 January 2019 is a Tuesday, so no Monday has
    // come yet and the week is 0.
    At("2019-01-01 12:00:00", {script.string()});
    EXPECT_EQ("4\n001\n0\n01\n2019\n", Record());
    fs::remove(m_record);
    // In the leap year 2020 the last day is number 366. The first Monday is day 6, so the week is
    // (366 - 6) / 7 = 51 whole weeks plus 1, which makes 52.
    At("2020-12-31 12:00:00", {script.string()});
    EXPECT_EQ("4\n366\n52\n12\n2020\n", Record());
}

// If a shell took one of these names as code, its touch command would leave a pwned file behind. A
// single record with the count 4 shows that the script itself ran once.
TEST_F(Darururod, HostileScriptNamesRunOnceWithFourArgumentsAndNothingElse) {
    const char* names[] = {"dir with blanks/a; touch pwned-1.sh", "$(touch pwned-2).sh", "-x; touch pwned-3",
                           "`touch pwned-4` & | > out.sh"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        fs::remove(m_record);
        const fs::path script = RecordingScript(name);
        // The touch commands use relative names, so their files would appear in the current
        // folder, where the checks below look. The run by bare name further down needs this folder
        // too.
        fs::current_path(m_folder.Path());
        std::string today = TodaysRecord();
        // The two further words must not reach the script, or its record would start with another
        // count than 4.
        const Outcome outcome = Now({script.string(), "ignored", "arguments"});
        EXPECT_EQ(0, outcome.exitCode);
        // Midnight may pass during the run.
        if (Record() != today)
            today = TodaysRecord();
        EXPECT_EQ(today, Record());
        for (int n = 1; n <= 4; ++n)
            EXPECT_FALSE(fs::exists(m_folder / ("pwned-" + std::to_string(n)))) << n;
        // Would come from the "> out.sh" in the fourth name, if a shell took it as a redirection.
        EXPECT_FALSE(fs::exists(m_folder / "out.sh"));
        // A name beginning with '-' relative to the current folder is no option of the shell.
        if (name[0] == '-') {
            // The run above used the full path, which hides the dash behind the folder name. Here
            // the dash is the first character that Darururod and the shell see.
            fs::remove(m_record);
            EXPECT_EQ(0, Now({name}).exitCode);
            if (Record() != today)
                today = TodaysRecord();
            EXPECT_EQ(today, Record());
        }
    }
}

TEST_F(Darururod, TheScriptsExitStatusIsPassedOn) {
    // 3 differs from 0, from a general failure's 1 and from the 2 of an unknown option, so it can
    // only be taken over from the script.
    EXPECT_EQ(3, Now({RecordingScript("fails.sh", 3).string()}).exitCode);
    // Any value but 0 will do for a script that doesn't exist.
    EXPECT_NE(0, Now({(m_folder / "missing.sh").string()}).exitCode);
}

TEST_F(Darururod, UsageLinesWithoutArgumentOrOnARequestForHelp) {
    // The example names today: day in year, week, month and year, as a script receives them.
    const auto usage = [] {
        // Reading into strings keeps leading zeros such as "001". The count is read just to get
        // past it.
        std::istringstream record(TodaysRecord());
        std::string count, day, week, month, year;
        record >> count >> day >> week >> month >> year;
        return "call Darururod with a shell script's name as parameter;\n"
               "Darururod will then call the script with the following parameters:\n"
               "$1=day in year, $2=week in year, $3 = month, $4=year.\n"
               "e.g. 'script' " +
               day + " " + week + " " + month + " " + year +
               "\n"
               "Set up a cron job or a systemd timer to call Darururod regularly.\n"
               "-h, -help and --help show this text; -- before the name runs a script whose name begins with '-'.\n"
               ".\n";
    };
    std::string expected = usage();
    const Outcome none = Now({});
    EXPECT_EQ(0, none.exitCode);
    // Midnight may pass during the run.
    if (none.output.find(expected) == std::string::npos)
        expected = usage();
    // A missing name still ends with exit code 0. The message comes before the usage text, and all
    // of it goes to standard output.
    EXPECT_EQ("Darururod: missing command line parameter -- shell script name.\n-->\n" + expected, none.output);
    // The comparison covers the whole output, so it also proves that no prompt is printed while
    // standard input is /dev/null.
    for (const char* help : {"/?", "?x", "?", "-h", "-help", "--help"}) {
        const Outcome outcome = Now({help});
        EXPECT_EQ(0, outcome.exitCode) << help;
        if (outcome.output != expected)
            expected = usage();
        EXPECT_EQ(expected, outcome.output) << help;
    }
    EXPECT_FALSE(fs::exists(m_record));
}

// Darururod on a terminal that already holds the answer to a pause, Enter: what the terminal shows.
std::string OnATerminal(const std::vector<std::string>& arguments) {
    // pty.fork gives the child a pseudo-terminal for input, output and errors. The newline is
    // written before anything is read, so a pause finds its answer and can't hang the test. On
    // Linux, reading fails with an OSError once the child has closed its side, which ends the
    // loop. The terminal turns "\n" into "\r\n", so callers look for pieces of a line instead of
    // comparing whole texts.
    std::string code = "import os, pty, sys\n"
                       "pid, fd = pty.fork()\n"
                       "if pid == 0:\n"
                       "    os.execv(sys.argv[1], sys.argv[1:])\n"
                       "os.write(fd, b'\\n')\n"
                       "out = b''\n"
                       "while True:\n"
                       "    try:\n"
                       "        data = os.read(fd, 4096)\n"
                       "    except OSError:\n"
                       "        break\n"
                       "    if not data:\n"
                       "        break\n"
                       "    out += data\n"
                       "os.waitpid(pid, 0)\n"
                       "sys.stdout.write(out.decode())\n";
    // With -c, sys.argv[0] is "-c" itself, so the program to start is sys.argv[1] and its own
    // arguments follow.
    std::vector<std::string> command{"/usr/bin/python3", "-c", code, platform::testing::BinPath(DARURUROD_PATH)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command).output;
}

TEST_F(Darururod, TheUsageWaitsForAKeyWithoutArgumentAndAfterAQuestionMark) {
    const struct {
        std::vector<std::string> arguments;
        bool pauses;
    } cases[] = {{{}, true}, {{"/?"}, true}, {{"?"}, true}, {{"?x"}, true}, {{"-h"}, false}, {{"--help"}, false}};
    for (const auto& c : cases) {
        const std::string shown = OnATerminal(c.arguments);
        SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments[0]);
        EXPECT_NE(std::string::npos, shown.find("Set up a cron job or a systemd timer")) << shown;
        // Checks both directions: the prompt must appear where a pause is due and be absent for -h
        // and --help.
        EXPECT_EQ(c.pauses, shown.find("Press Enter to continue . . . ") != std::string::npos) << shown;
    }
}

TEST_F(Darururod, AnUnknownOptionIsNamedAndEndsWithExitCode2) {
    // The temporary folder holds no file called "-x". The existing script "-x; touch pwned-3" in
    // the test of hostile names is expected to run despite its dash.
    fs::current_path(m_folder.Path());
    const Outcome outcome = Now({"-x"});
    EXPECT_EQ(2, outcome.exitCode);
    EXPECT_EQ("", outcome.output);
    EXPECT_FALSE(fs::exists(m_record));
}

TEST_F(Darururod, AScriptWhoseNameBeginsWithADashRunsAfterTwoDashes) {
    const fs::path script = RecordingScript("-dash.sh");
    fs::current_path(m_folder.Path());
    std::string today = TodaysRecord();
    // The count 4 in the record also shows that "--" isn't handed on to the script.
    EXPECT_EQ(0, Now({"--", "-dash.sh"}).exitCode);
    if (Record() != today)
        today = TodaysRecord();
    EXPECT_EQ(today, Record()) << script;
}

}  // namespace
