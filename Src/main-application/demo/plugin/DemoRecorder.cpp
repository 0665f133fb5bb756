// The demo project's plug-in: the module class CDemoRecorder, registered when the plug-in loader
// loads the library. The module writes one line per event to its log file (UTF-8, appended):
//   Create NAME                    the module was made
//   COMMAND NUMBER TEXT            a dispatcher command reached it: "SetSpecialMode",
//                                  "AblaufSteuerKommando", "Project" and the names listed under
//                                  NAME-Commands
//   Timer SECONDS                  a signal arrived on its input wire "TimerInput"
//   Status MESSAGE WPARAM TEXT     it posted a status message to the main window
//   Progress POSITION ON           it posted a progress message
//   Deleted NAME                   the module was deleted
// After "$PostCreate" a worker thread posts a short test run of status messages (insert, step,
// measurement with progress, remove) to the main window.
//
// Settings in the application sea: NAME-LogFile (default NAME.log in the project folder),
// NAME-StatusRun (1: post the test run), NAME-StatusInterval (milliseconds between posts),
// NAME-Commands (further command names to record).

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/LifeCycleClient.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/SeaBase.h"

#include "file-services/FileNames.h"

#include "platform/core/CodePage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The status messages of the test run: message, word parameter, text. Message 0 is a progress
// post (position, on).
struct StatusPost {
    unsigned int message;
    unsigned int wParam;
    const wchar_t* text;
    unsigned int on = 0;
};

constexpr unsigned int kProgress = 0;
const StatusPost kTestRun[] = {
    {32770, 0, L"Demo test run"},
    {32778, 2, nullptr},
    {32772, 0, L"DemoGearbox"},
    {32773, 0, L"SN-0001"},
    {32774, 0, L"Step 1"},
    {32775, 2, nullptr},
    {kProgress, 0, nullptr, 1},
    {kProgress, 50, nullptr, 1},
    {kProgress, 100, nullptr, 1},
    {32775, 1, nullptr},
    {kProgress, 0, nullptr, 0},
    {32779, 4, nullptr},
    {32780, 0, nullptr},
    {32772, 0, L""},
    {32770, 0, L"Demo test run finished"},
};

std::string Utf8(const CString& text) { return platform::WideToUtf8(text.GetString()); }

}  // namespace

class CDemoRecorder : public CSpecialModeClient {
    DECLARE_DYNCREATE(CDemoRecorder)
public:
    ~CDemoRecorder() override {
        StopStatusRun();
        Log("Deleted " + Utf8(Name()));
    }

    void Create(CString const& name, CModule* parent) override {
        CSpecialModeClient::Create(name, parent);
        ReadSettings();
        Log("Create " + Utf8(name));
        if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
            std::vector<CString> commands{mcAblaufsteuerKommando, mcProject};
            commands.insert(commands.end(), m_extraCommands.begin(), m_extraCommands.end());
            for (const CString& command : commands) {
                m_names.push_back(command);
                dispatcher->AddClient(command, this, AsCommandHandler(&CDemoRecorder::OnCommand), UserIfName(),
                                      &m_names.back());
            }
        }
    }

    long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* userData) override {
        Log(Line(mcSetSpecialMode, code, text));
        return CSpecialModeClient::OnSpecialMode(code, data, text, userData);
    }

    long OnSpecialPostCreate() override {
        if (auto* wire = dynamic_cast<CModuleInputWire*>(FindModuleByName(L"TimerInput")))
            wire->Connect(this, AsCommandHandler(&CDemoRecorder::OnTimer), UserIfName(), nullptr);
        if (m_statusRun)
            StartStatusRun();
        return 0;
    }

    long OnSpecialShutdown() override {
        StopStatusRun();
        return CSpecialModeClient::OnSpecialShutdown();
    }

    long OnCommand(unsigned long number, void const*, wchar_t const* text, void const* userData) {
        Log(Line(*static_cast<const CString*>(userData), number, text));
        return 0;
    }

    long OnTimer(unsigned long, void const* data, wchar_t const*, void const*) {
        Log("Timer " + std::to_string(data != nullptr ? *static_cast<int const*>(data) : -1));
        return 0;
    }

private:
    std::string Line(const CString& command, unsigned long number, const wchar_t* text) const {
        return Utf8(command) + " " + std::to_string(static_cast<long>(number)) + " " +
               (text != nullptr ? Utf8(text) : std::string("(none)"));
    }

    void ReadSettings() {
        m_logFile = Name() + L".log";
        CResourceSea* sea = CSeaBase::ApplicationSea();
        if (sea != nullptr) {
            m_logFile = sea->LookupGetString(Name() + L"-LogFile", 0, m_logFile);
            m_statusRun = sea->LookupGetInt(Name() + L"-StatusRun", 0, 1) != 0;
            m_interval = sea->LookupGetInt(Name() + L"-StatusInterval", 0, 200);
            if (CResourceEntry* entry = sea->FindEntry(Name() + L"-Commands")) {
                for (unsigned int i = 0; i < entry->NValues(); ++i) {
                    const CString command = entry->GetString(i);
                    if (!command.IsEmpty())
                        m_extraCommands.push_back(command);
                }
            }
        }
        if (!FileIO::isAbsolutePath(m_logFile))
            FileIO::makePathAbsolute(m_logFile, CSeaBase::DefaultPath());
    }

    void Log(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_logLock);
        CString path(m_logFile);
        path.Replace(L'\\', L'/');
        std::ofstream out(Utf8(path), std::ios::app | std::ios::binary);
        out << line << "\n";
    }

    void StartStatusRun() {
        StopStatusRun();
        m_stop = false;
        m_thread = std::thread([this] {
            for (const StatusPost& post : kTestRun) {
                {
                    std::unique_lock<std::mutex> lock(m_waitLock);
                    if (m_wake.wait_for(lock, std::chrono::milliseconds(m_interval), [this] { return m_stop.load(); }))
                        return;
                }
                if (post.message == kProgress) {
                    StatusBarInfo::PostStatusBarProgress(post.wParam, post.on);
                    Log("Progress " + std::to_string(post.wParam) + " " + std::to_string(post.on));
                } else {
                    StatusBarInfo::PostStatusBarInfo(post.message, post.text, post.wParam);
                    Log("Status " + std::to_string(post.message) + " " + std::to_string(post.wParam) + " " +
                        (post.text != nullptr ? Utf8(post.text) : std::string("(none)")));
                }
            }
        });
    }

    void StopStatusRun() {
        {
            std::lock_guard<std::mutex> lock(m_waitLock);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    CString m_logFile;
    bool m_statusRun = true;
    int m_interval = 200;
    std::vector<CString> m_extraCommands;
    // The registrations point at these names: a list, whose elements never move.
    std::list<CString> m_names;
    std::mutex m_logLock;
    std::mutex m_waitLock;
    std::condition_variable m_wake;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
IMPLEMENT_DYNCREATE(CDemoRecorder, CSpecialModeClient)

namespace {

CModuleRegister g_demoRecorder(RUNTIME_CLASS(CDemoRecorder), L"CDemoRecorder");

}  // namespace
