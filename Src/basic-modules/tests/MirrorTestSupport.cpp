/*
 * Sets up folders and module trees for the mirror tests and turns results into text that can be
 * compared. Plant writes files with fixed times, and Contents renders a folder so that two folders
 * match when their texts match. RunReference hands the same kind of folder pair to a Python script
 * and parses its one-line answer. Tree collects list lines first, builds the modules from them and
 * deletes them again, while Registered has to be alive so that the class names in those lines can
 * be resolved.
 */
#include "MirrorTestSupport.h"

#include "basic-modules/FileReaderMDlg.h"
#include "basic-modules/IntervalTimer.h"
#include "basic-modules/MirrorModule.h"
#include "basic-modules/MultiMirrorModule.h"
#include "basic-modules/RailroadSwitch.h"

#include "platform/core/CString.h"
#include "platform/testing/Processes.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <utime.h>

namespace mirrortest {

namespace fs = std::filesystem;

// An age of 50 gives the time 1699999950, and a negative age a time after kBaseTime. The order
// matters: the stream is closed at the end of its statement, then the time is set, because a later
// write would replace it, and the write permission goes last.
void Plant(fs::path const& folder, std::vector<FileSpec> const& files) {
    fs::create_directories(folder);
    for (FileSpec const& file : files) {
        fs::path const path = folder / file.name;
        std::ofstream(path, std::ios::binary) << file.content;
        utimbuf const times{kBaseTime - file.age, kBaseTime - file.age};
        ::utime(path.c_str(), &times);
        if (file.readOnly)
            fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
    }
}

// A file reads like "a.dat|A|1700000000", with "|ro" added when its owner may not write. A missing
// folder gives a text of its own, an empty one an empty string; subfolders are named but not
// entered.
std::string Contents(fs::path const& folder) {
    std::vector<std::string> lines;
    if (!fs::exists(folder))
        return "<missing>";
    for (auto const& entry : fs::directory_iterator(folder)) {
        std::string line = entry.path().filename().string();
        if (entry.is_directory()) {
            lines.push_back(line + "/");
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        struct stat st {};
        ::stat(entry.path().c_str(), &st);
        line += "|" + content.str() + "|" + std::to_string(st.st_mtim.tv_sec) + ((st.st_mode & S_IWUSR) ? "" : "|ro");
        lines.push_back(line);
    }
    // Directory iteration has no defined order, so unsorted texts could differ for equal folders.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (std::string const& line : lines)
        text += line + "\n";
    return text;
}

CString Folder(fs::path const& folder) { return platform::FromUtf8(folder.string() + "/"); }

std::string Utf8(CString const& text) { return platform::ToUtf8(text); }

// Without SONVARA_TESTDATA, or when the script exits with an error, the result comes back with ran
// still false. Callers must test that before using the other fields.
Reference RunReference(fs::path const& source, fs::path const& destination, std::string const& mask, bool move,
                       bool newer, bool obsolete) {
    Reference reference;
    char const* testdata = std::getenv("SONVARA_TESTDATA");
    if (testdata == nullptr)
        return reference;
    std::string const script = std::string(testdata) + "/mirror_reference.py";
    std::string command = "/usr/bin/python3 " + platform::testing::ShellQuoted(script);
    // Quoting keeps the shell from expanding a mask such as *.* before the script sees it.
    for (std::string const& argument :
         {source.string() + "/", destination.string() + "/", mask, std::string(move ? "1" : "0"),
          std::string(newer ? "1" : "0"), std::string(obsolete ? "1" : "0"), std::string("0")})
        command += " " + platform::testing::ShellQuoted(argument);
    std::string output;
    if (platform::testing::RunCommand(command, output) != 0)
        return reference;
    std::istringstream line(output);
    std::string code;
    std::string state;
    // The answer is code, state and subject, separated by tabs. An empty code counts as 0, but the
    // state must be a number, since stoi throws on an empty text.
    std::getline(line, code, '\t');
    std::getline(line, state, '\t');
    std::getline(line, reference.subject, '\n');
    reference.code = code.empty() ? 0 : std::stoi(code);
    reference.state = std::stoi(state);
    reference.ran = true;
    return reference;
}

Tree::Tree() { m_sea.Create(); }

Tree::~Tree() { Shutdown(); }

void Tree::Line(wchar_t const* list, wchar_t const* line) { m_sea.AddListLine(list, line); }

// The list lines must have been added by now, because the modules are created from them here.
bool Tree::Build() {
    m_manager = std::make_unique<CModuleTreeManager>();
    return m_manager->Create(&m_sea, L"Root.Modules") > 0;
}

// Can be called by a test and again by the destructor: the second call finds no manager. Module
// pointers obtained from Find are invalid afterwards.
void Tree::Shutdown() {
    if (m_manager && m_manager->RootModule() != nullptr)
        m_manager->DeleteModules();
    m_manager.reset();
}

CModule* Tree::Find(wchar_t const* name) { return m_manager ? m_manager->FindModule(name) : nullptr; }

CCommandDispatcher* Tree::Dispatcher() { return m_manager ? m_manager->CommandDispatcher() : nullptr; }

// The names must equal the class names used in the list lines.
Registered::Registered() {
    m_records.push_back(std::make_unique<CModuleRegister>(RUNTIME_CLASS(CMirrorModule), L"CMirrorModule"));
    m_records.push_back(std::make_unique<CModuleRegister>(RUNTIME_CLASS(CMultiMirrorModule), L"CMultiMirrorModule"));
    m_records.push_back(std::make_unique<CModuleRegister>(RUNTIME_CLASS(CRailroadSwitch), L"CRailroadSwitch"));
    m_records.push_back(std::make_unique<CModuleRegister>(RUNTIME_CLASS(CIntervalTimer), L"CIntervalTimer"));
    m_records.push_back(std::make_unique<CModuleRegister>(RUNTIME_CLASS(CFileReaderMDlg), L"CFileReaderMDlg"));
}

Registered::~Registered() = default;

}  // namespace mirrortest
