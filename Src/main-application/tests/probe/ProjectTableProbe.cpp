// A copy of the main program as far as the project table goes, driven by the tests through its
// standard input and output:
//   ProjectTableProbe NAME enter BASEFILE MULTIPLE ANSWER
//     enters the project as start-up does (MULTIPLE: the registry switch), prints "box ID" for
//     every message box (ANSWER "default": the box's default button; "ask": a line "yes" or "no"
//     read from standard input), then "entered 1" or "entered 0"; a project that entered stays
//     until standard input ends, then leaves as shutdown does and prints "left".
//   ProjectTableProbe NAME dump
//     prints "generator 0|1" and "slot N TEXT" for every used slot.

#include "main-application/ProjectTable.h"
#include "main-application/SonvaraEngineStrings.h"

#include "platform/core/CodePage.h"
#include "platform/core/CommandLine.h"
#include "platform/core/MessageBox.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

std::string Narrow(const CString& text) { return platform::WideToUtf8(text.GetString()); }

unsigned int BoxId(const CString& text) {
    for (unsigned int id : {sonvara_engine_text::ProjectRunning, sonvara_engine_text::SingleInstance,
                            sonvara_engine_text::MutexNotLocked, sonvara_engine_text::TooManyProjects}) {
        if (SonvaraEngineLoadString(id) == text)
            return id;
    }
    return 0;
}

int Enter(SonvaraIPO& table, const CString& baseFile, DWORD multiple, bool ask) {
    platform::SetMessageBoxHook([ask](const CString& text, const CString&, UINT type) {
        std::cout << "box " << BoxId(text) << std::endl;
        if (!ask)
            return platform::DefaultMessageBoxAnswer(type);
        std::string answer;
        std::getline(std::cin, answer);
        return answer == "yes" ? IDYES : IDNO;
    });
    const bool entered = EnterProject(table, baseFile, multiple);
    std::cout << "entered " << (entered ? 1 : 0) << std::endl;
    if (!entered)
        return 1;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    LeaveProject(table, baseFile);
    std::cout << "left" << std::endl;
    return 0;
}

int Dump(SonvaraIPO& table) {
    std::cout << "generator " << (table.Generator() ? 1 : 0) << std::endl;
    ProjectTableLock lock(table, ProjectTableLock::kTimeout);
    if (!lock.Locked())
        return 2;
    CSonvaraExchange exchange = table.Table();
    for (int slot = 0; slot < CSonvaraExchange::kSlots; ++slot) {
        if (!exchange.Slot(slot).IsEmpty())
            std::cout << "slot " << slot << " " << Narrow(exchange.Slot(slot)) << std::endl;
    }
    return 0;
}

}  // namespace

constexpr const char* kUsage =
    "Usage: ProjectTableProbe NAME enter BASEFILE MULTIPLE ANSWER\n"
    "       ProjectTableProbe NAME dump\n"
    "\n"
    "A copy of the main program as far as its project table NAME goes, for the tests. enter: enters\n"
    "the project BASEFILE as start-up does (MULTIPLE: the registry switch), prints \"box ID\" for\n"
    "every message box (ANSWER default: its default button; ask: a line yes or no read from the\n"
    "standard input), then \"entered 1\" or \"entered 0\"; an entered project stays until the\n"
    "standard input ends, then leaves as shutdown does and prints \"left\". dump: prints\n"
    "\"generator 0|1\" and \"slot N TEXT\" for every used slot.\n"
    "\n"
    "  -h, -help, --help  show this text and exit\n"
    "\n"
    "Exit code 2 for an option it does not know, 3 for other wrong arguments, 4 when the table\n"
    "cannot be opened.\n";

int main(int argc, char** argv) {
    if (const int code = platform::HelpOrUnknownOption(argc, argv, "ProjectTableProbe", kUsage); code >= 0)
        return code;
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 3;
    }
    const CString name(platform::Utf8ToWide(argv[1]).c_str());
    SonvaraIPO table(name);
    if (!table.Valid())
        return 4;
    if (std::strcmp(argv[2], "dump") == 0)
        return Dump(table);
    if (std::strcmp(argv[2], "enter") == 0 && argc == 6)
        return Enter(table, CString(platform::Utf8ToWide(argv[3]).c_str()), std::strtoul(argv[4], nullptr, 10),
                     std::strcmp(argv[5], "ask") == 0);
    return 3;
}
