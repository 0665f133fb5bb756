/*
 * Supplies the engine tests with a presentation that writes down what it is asked to do, and with
 * a fixture that answers dialogs and writes small projects to disk. The presentations made for one
 * fixture share its Recording, so the log runs on across a project switch and shows the old one's
 * end and the new one's beginning in order. Tests queue answers and set results before a call,
 * then compare the log, the boxes and the file requests after it. The fixture puts its hooks in
 * place before an engine exists and restores the former ones at the end.
 */
#include "EngineTestSupport.h"

#include "module-framework/CommandNames.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/UiLanguage.h"
#include "platform/ui/ComboBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace revoraraduzotest {

// Keeps a reference, so the Recording must outlive the presentation, whose destructor still writes
// to it.
RecordingPresentation::RecordingPresentation(Recording& recording) : m_recording(recording) {
    m_recording.calls.push_back("made");
    // Saves arrive through the dispatcher and not by a direct call, so the recorder has to
    // register to see them.
    m_dispatcher.AddClient(mcSetSpecialMode, this, AsCommandHandler(&RecordingPresentation::OnSpecialMode), L"",
                           nullptr);
}

RecordingPresentation::~RecordingPresentation() { m_recording.calls.push_back("deleted"); }

// Loading succeeds every time. The log line holds the path and, when adding, a last word, as in
// "ArchivLaden /x/1.mzq add".
bool RecordingPresentation::ArchivLaden(CString const& path, bool add) {
    m_recording.calls.push_back("ArchivLaden " + platform::ToUtf8(path) + (add ? " add" : ""));
    return true;
}

void RecordingPresentation::ArchivLadenAbschliessen() { m_recording.calls.push_back("ArchivLadenAbschliessen"); }

namespace {
// The combo-box messages of the list windows the codes fill (the engine links no window layer).
constexpr UINT kListEintrag = 0x0143;
// Sent before each filling, so that a second one does not double the entries.
constexpr UINT kListLeeren = 0x014B;
// Ties a pointer to one entry, addressed by the index that adding it returned.
constexpr UINT kListDaten = 0x0151;
}  // namespace

// Each code is logged with its text, as in "code 51 Pruefung". The extra number is added for the
// language alone, and the data pointer is never logged, so tests of other codes can't see a change
// in either.
long RecordingPresentation::ExternesKommando(unsigned long code, void const* data, wchar_t const* text, long extra) {
    // A null text becomes an empty one, which is why some expected lines end in a blank, such as
    // "code 44 ".
    CString const word(text ? text : L"");
    m_recording.calls.push_back("code " + std::to_string(code) + " " + platform::ToUtf8(word) +
                                (code == kLanguage ? " " + std::to_string(extra) : std::string()));
    // The mode travels as the pointer's own value and points to no memory, so it must not be
    // followed. Any other text with this code is a plain query.
    if (code == kLimitsMode && word == L"Set")
        m_recording.limitsMode = static_cast<int>(reinterpret_cast<intptr_t>(data));
    // Gives back the stored mode after a set as well as on a query, so a test can make the engine
    // see a mode of its choice by writing the field.
    if (code == kLimitsMode)
        return m_recording.limitsMode;
    if (code == kStartRapport)
        m_recording.rapportItem = data;
    if ((code == kFillLayouts || code == kFillRapports) && data != nullptr) {
        // The combo box the program hands over; its messages keep these tests free of the window library.
        HWND const list = static_cast<CWnd*>(static_cast<CComboBox*>(const_cast<void*>(data)))->m_hWnd;
        // A reference and not a copy, because the addresses of these strings become the data of
        // the entries. They hold only while the vector is left unchanged.
        std::vector<std::wstring>& names = code == kFillLayouts ? m_recording.layouts : m_recording.rapports;
        ::SendMessageW(list, kListLeeren, 0, 0);
        for (std::wstring& name : names) {
            // A sorted list may put the entry elsewhere than last, so the data goes to the index
            // the window returns and not to a counter.
            auto const index = ::SendMessageW(list, kListEintrag, 0, reinterpret_cast<LPARAM>(name.c_str()));
            ::SendMessageW(list, kListDaten, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&name));
        }
    }
    return code == kStartRapport ? m_recording.rapportResult : 0;
}

void RecordingPresentation::DialogZeigen() { m_recording.calls.push_back("DialogZeigen"); }

bool RecordingPresentation::ZeigeArchivSeite() {
    m_recording.calls.push_back("ZeigeArchivSeite");
    return true;
}

bool RecordingPresentation::ZeigeListenSeite() {
    m_recording.calls.push_back("ZeigeListenSeite");
    return true;
}

bool RecordingPresentation::ZeigeLayoutSeite() {
    m_recording.calls.push_back("ZeigeLayoutSeite");
    return true;
}

bool RecordingPresentation::ZeigeRapportSeite() {
    m_recording.calls.push_back("ZeigeRapportSeite");
    return true;
}

// The page is the address of a name that the filling above tied to its entry. The cast is right
// only for such a pointer, and null is not allowed.
void RecordingPresentation::LayoutSeiteZeigen(void* page) {
    m_recording.calls.push_back("LayoutSeiteZeigen " + platform::ToUtf8(static_cast<std::wstring*>(page)->c_str()));
}

void RecordingPresentation::LayoutSeiteWischen(void* page) {
    m_recording.calls.push_back("LayoutSeiteWischen " + platform::ToUtf8(static_cast<std::wstring*>(page)->c_str()));
}

// The attempt is logged before the result is known, so a layout that fails to load still shows in
// the calls.
bool RecordingPresentation::LayoutLaden(CString const& path) {
    m_recording.calls.push_back("LayoutLaden " + platform::ToUtf8(path));
    return m_recording.layoutLoads;
}

// Leaves no trace in the log, so lists of expected calls need not mention the question.
int RecordingPresentation::RapportLaeuftAbbruchFragen() { return m_recording.abortAnswer; }

// Counts saves apart from the log. The text is compared by content, and other special modes are
// ignored.
long RecordingPresentation::OnSpecialMode(unsigned long number, void const*, wchar_t const* text, void const*) {
    if (number == 4 && CString(text) == mcFileSave)
        ++m_recording.saves;
    return 0;
}

// The registry folder is taken from m_folder during initialisation, so m_folder must stay declared
// before m_registry. Settings stored by one test thus stay under its own folder.
EngineTest::EngineTest() : m_registry("SONVARA_REGISTRY_DIR", (m_folder.Path() / "registry").c_str()) {
    std::filesystem::create_directories(m_folder.Path() / "registry");
    // The engine makes the seas of its projects: none stand before.
    m_seas.Seas().Cleanup();
    // Gives each test the same language to start from, since the engine changes it for the whole
    // thread.
    SetThreadUILanguage(0x0400);
    // The box is noted before it is answered, so it counts even when no answer is queued. Each box
    // uses up one answer whatever its type, so a test that sets any must count error boxes too.
    m_previousBox = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT type) {
        m_boxes.push_back({std::wstring(text.GetString()), type});
        if (m_answers.empty())
            return platform::DefaultMessageBoxAnswer(type);
        int const answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
    // An empty queue reads as a cancelled dialog and leaves the path untouched.
    m_previousOpen = platform::SetOpenFileHook([this](platform::OpenFileRequest const& request, CString& path) {
        m_fileRequests.push_back(request);
        if (m_chosenFiles.empty())
            return false;
        path = m_chosenFiles.front();
        m_chosenFiles.pop_front();
        return true;
    });
}

// Both hooks hold a pointer to this fixture, so they must be gone before its members are.
EngineTest::~EngineTest() {
    platform::SetMessageBoxHook(m_previousBox);
    platform::SetOpenFileHook(m_previousOpen);
    SetThreadUILanguage(0x0400);
}

// Writes the four files a start needs, linked by name: the base file names the application and
// configuration files, and the application file names the preferences. Further lines go into the
// application file after that link. The path of the base file is the result, ready for StartUp.
CString EngineTest::Project(std::string const& folder, std::vector<std::string> const& applicationLines) {
    std::filesystem::create_directories(Path(folder));
    seatest::WriteBytes(Wide(folder + "/Revoraraduzo.bse"),
                        seatest::SeaText({"ApplicationFile: Application.sea", "ConfigurationFile: Config.sea"}));
    std::vector<std::string> application = {"PreferenceFile: Preferences.sea"};
    application.insert(application.end(), applicationLines.begin(), applicationLines.end());
    seatest::WriteBytes(Wide(folder + "/Application.sea"), seatest::SeaText(application));
    seatest::WriteBytes(Wide(folder + "/Preferences.sea"), seatest::SeaText({"Fenster: 1 2 3 4"}));
    seatest::WriteBytes(Wide(folder + "/Config.sea"), seatest::SeaText({"C: 1"}));
    return Wide(folder + "/Revoraraduzo.bse");
}

// The engine comes back not yet started. Its factory runs again at each project switch and uses
// the fixture, so the engine must not outlive it.
std::unique_ptr<CRevoraraduzoEngine> EngineTest::Engine() {
    auto engine = std::make_unique<CRevoraraduzoEngine>();
    engine->SetPresentationFactory(
        [this](CResourceSea*, CString const&) { return std::make_unique<RecordingPresentation>(m_recording); });
    engine->SetProgramFile(L"/opt/sonvara/bin/Revoraraduzo");
    return engine;
}

// Reads the file through a Python script and not through the engine's own code, so an error shared
// by writing and reading can't hide. Should a name occur twice, the last value stays.
std::map<std::string, std::string> EngineTest::ReadSea(std::string const& relative) const {
    std::map<std::string, std::string> entries;
    std::string const output = platform::testing::CommandOutput(
        std::string(SONVARA_PYTHON) + " " + platform::testing::ShellQuoted(platform::testing::TreePath(READ_SEA)) +
        " " + platform::testing::ShellQuoted(Path(relative).string()));
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first tab, so a value may hold further ones. A line without a tab becomes
        // a name with an empty value.
        size_t const tab = line.find('\t');
        entries[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return entries;
}

// The time of the last change in nanoseconds, so that two writes within one second can still
// differ: 2 s and 5 ns give 2000000005. A file that can't be read gives -1, which is no error to
// the caller.
long long EngineTest::Stamp(std::filesystem::path const& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return -1;
    return static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
}

std::vector<std::wstring> EngineTest::BoxTexts() const {
    std::vector<std::wstring> texts;
    for (Box const& box : m_boxes)
        texts.push_back(box.text);
    return texts;
}

}  // namespace revoraraduzotest
