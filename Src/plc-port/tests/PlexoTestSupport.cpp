#include "PlexoTestSupport.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/Resources.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plexotest {

namespace {

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        platform::SetDefaultResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        ASSERT_TRUE(m_seas.InitMemoryOnly());
    }
    void TearDown() override { m_seas.Cleanup(); }

private:
    CSeaBase m_seas;
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

std::string Fixture(char const* name) {
    char const* folder = std::getenv("SONVARA_TESTDATA");
    return (std::filesystem::path(folder != nullptr ? folder : "testdata") / name).string();
}

std::string Hex(std::string const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

std::string Unhex(std::string const& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string StepsArgument(std::string const& steps) {
    static platform::testing::TempFolder const folder("plexo-steps");
    static int counter = 0;
    auto const file = folder / ("steps-" + std::to_string(++counter) + ".json");
    std::ofstream(file, std::ios::binary) << steps;
    return "@" + file.string();
}

void OpenDictionary(std::vector<std::string> const& lines) {
    static platform::testing::TempFolder const folder("plexo-dict");
    static std::filesystem::path const file = folder / "Dictionary.sea";
    {
        std::ofstream out(file, std::ios::binary);
        out << "\xEF\xBB\xBF";
        for (std::string const& line : lines)
            out << line << "\r\n";
    }
    CSeaBase seas;
    seas.CreateNewSea(L"Dictionary", CString(file.c_str()), nullptr, true);
}

PtyPair::PtyPair(int port) {
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    m_path = name;
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"SerialPortDevices");
    CString line;
    line.Format(L"%d %S", port, m_path.c_str());
    application->AddListLine(L"SerialPortDevices", line);
}

PtyPair::~PtyPair() {
    ::close(m_master);
    ::close(m_slave);
    CSeaBase::ApplicationSea()->Delete(L"SerialPortDevices");
}

std::string PtyPair::ReadMaster(int milliseconds) {
    std::string bytes;
    auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (true) {
        auto const left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return bytes;
        pollfd in{m_master, POLLIN, 0};
        if (::poll(&in, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[4096];
        ssize_t const count = ::read(m_master, buffer, sizeof buffer);
        if (count > 0)
            bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

PythonPeer::PythonPeer(std::string const& script, std::vector<std::string> const& arguments) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> words{"python3", Fixture(script.c_str())};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int const result = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (result != 0) {
        ::close(out[0]);
        throw std::runtime_error("python3 could not be started");
    }
    m_reader = std::thread([this, fd = out[0]] {
        char buffer[4096];
        while (true) {
            ssize_t const count = ::read(fd, buffer, sizeof buffer);
            if (count <= 0)
                break;
            std::lock_guard<std::mutex> lock(m_lock);
            m_output.append(buffer, static_cast<std::size_t>(count));
        }
        ::close(fd);
        std::lock_guard<std::mutex> lock(m_lock);
        m_done = true;
    });
}

PythonPeer::~PythonPeer() { Wait(); }

bool PythonPeer::Finished() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_done;
}

std::string PythonPeer::Output() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_output;
}

std::string PythonPeer::Wait() {
    if (m_reader.joinable())
        m_reader.join();
    if (m_pid > 0) {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    return m_output;
}

RecordingDecoder::RecordingDecoder() {
    SetupInput(AsCommandHandler(&RecordingDecoder::OnLine), L"In", true);
    SetupOutput(L"Out", true);
}

long RecordingDecoder::OnLine(unsigned long length, void const*, wchar_t const* text, void const*) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_lines.emplace_back(text != nullptr ? text : L"");
    m_lengths.push_back(length);
    m_threads.push_back(std::this_thread::get_id());
    return 0;
}

void RecordingDecoder::Answer(wchar_t const* text) {
    OutWire(0)->SendData(text, static_cast<unsigned long>(std::wcslen(text)), nullptr);
}

std::vector<std::wstring> RecordingDecoder::Lines() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lines;
}

std::vector<unsigned long> RecordingDecoder::Lengths() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lengths;
}

std::vector<std::thread::id> RecordingDecoder::Threads() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_threads;
}

std::size_t RecordingDecoder::Count() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lines.size();
}

Tree::Tree() {
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
}

Tree::~Tree() { Send(3, mcShutdown); }

void Tree::Start() {
    Send(1, mcCreate);
    root.PostCreate();
    Send(2, mcPostCreate);
}

void Tree::Send(unsigned long code, wchar_t const* text) {
    dispatcher.ProcessCommand(mcSetSpecialMode, code, nullptr, text);
}

}  // namespace plexotest
