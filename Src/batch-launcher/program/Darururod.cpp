// Darururod: runs a shell script with the day of the year, the week of the year (weeks begin on
// Monday; days before the first Monday are week 0), the month and the year of today, for a cron
// job or a systemd timer. Uses the C library only.
//
// The script is started through /bin/sh with an argument array, never through a command line:
// blanks and shell characters in its name stay inside one argument, and a name beginning with
// '-' is no option of the shell. The exit code is the script's, so the scheduler sees failures.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

struct Calendar {
    char day[8];    // %j: 001 to 366
    int week;       // %W as a number
    char month[8];  // %m: 01 to 12
    char year[16];  // %Y
};

Calendar Today() {
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    Calendar calendar{};
    char week[8];
    strftime(calendar.day, sizeof calendar.day, "%j", &local);
    strftime(week, sizeof week, "%W", &local);
    strftime(calendar.month, sizeof calendar.month, "%m", &local);
    strftime(calendar.year, sizeof calendar.year, "%Y", &local);
    calendar.week = atoi(week);
    return calendar;
}

int RunBatch(const char* batch, const Calendar& calendar) {
    char week[16];
    snprintf(week, sizeof week, "%d", calendar.week);
    char shell[] = "sh";
    char endOfOptions[] = "--";
    char* arguments[] = {shell,
                         endOfOptions,
                         const_cast<char*>(batch),
                         const_cast<char*>(calendar.day),
                         week,
                         const_cast<char*>(calendar.month),
                         const_cast<char*>(calendar.year),
                         nullptr};
    fflush(stdout);
    pid_t child = 0;
    const int error = posix_spawn(&child, "/bin/sh", nullptr, nullptr, arguments, environ);
    if (error != 0) {
        fprintf(stderr, "Darururod: cannot start /bin/sh: %s\n", strerror(error));
        return 127;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fprintf(stderr, "Darururod: lost the batch file: %s\n", strerror(errno));
            return 127;
        }
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
}

void Usage(const Calendar& calendar, bool pause) {
    puts("call Darururod with a shell script's name as parameter;");
    puts("Darururod will then call the script with the following parameters:");
    puts("$1=day in year, $2=week in year, $3 = month, $4=year.");
    printf("e.g. 'script' %s %d %s %s\n", calendar.day, calendar.week, calendar.month, calendar.year);
    puts("Set up a cron job or a systemd timer to call Darururod regularly.");
    puts("-h, -help and --help show this text; -- before the name runs a script whose name begins with '-'.");
    puts(".");
    // "pause" after the missing name and after "?" or "/?": only a person at a terminal can answer it.
    if (pause && isatty(STDIN_FILENO)) {
        fputs("Press Enter to continue . . . ", stdout);
        fflush(stdout);
        for (int ch = getchar(); ch != EOF && ch != '\n'; ch = getchar()) {
        }
    }
}

// "?" and "/?" show the usage as the missing name does, with its pause.
bool IsQuestion(const char* argument) { return argument[0] == '?' || strcmp(argument, "/?") == 0; }

bool IsHelp(const char* argument) {
    return strcmp(argument, "-h") == 0 || strcmp(argument, "-help") == 0 || strcmp(argument, "--help") == 0 ||
           IsQuestion(argument);
}

}  // namespace

int main(int argc, char** argv) {
    const Calendar calendar = Today();
    const char* batch = argc > 1 ? argv[1] : nullptr;
    if (batch && strcmp(batch, "--") == 0) {
        batch = argc > 2 ? argv[2] : nullptr;
        if (batch)
            return RunBatch(batch, calendar);
    } else if (batch && IsHelp(batch)) {
        Usage(calendar, IsQuestion(batch));
        return 0;
    } else if (batch && batch[0] == '-' && access(batch, F_OK) != 0) {
        // A script of that name runs; anything else beginning with '-' is an option it does not know.
        fprintf(stderr, "Darururod: unknown option '%s' (-h shows the usage)\n", batch);
        return 2;
    } else if (batch) {
        return RunBatch(batch, calendar);
    }
    puts("Darururod: missing command line parameter -- shell script name.");
    puts("-->");
    Usage(calendar, true);
    return 0;
}
