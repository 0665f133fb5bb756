// The PLC as a Python script on a pseudo-terminal, behind the serial text port: a whole test run
// from the PLC's table, every reply checked by the script.

#include "CentreRig.h"

#include "plc-port/serial/SerPortModule.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr int kSerialPeerPort = 11;

// Runs the script with the master side of a pseudo-terminal and collects its output.
class SerialPeer {
public:
    SerialPeer(int master, std::string const& table) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> words{"python3", pluvettest::TestData("plc_peer.py"), std::to_string(master), table};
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
            char buffer[1024];
            ssize_t count = 0;
            while ((count = ::read(fd, buffer, sizeof buffer)) > 0) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_output.append(buffer, static_cast<size_t>(count));
            }
            ::close(fd);
        });
    }
    ~SerialPeer() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_reader.join();
    }
    std::string Output() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_output;
    }

private:
    pid_t m_pid = -1;
    std::thread m_reader;
    mutable std::mutex m_lock;
    std::string m_output;
};

TEST(PluvetSerialPeer, PlcTableThroughTheSerialPort) {
    int master = -1;
    int slave = -1;
    char path[256] = {};
    ASSERT_EQ(openpty(&master, &slave, path, nullptr, nullptr), 0);
    // The peer inherits the master.
    fcntl(master, F_SETFD, 0);
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->Delete(L"SerialPortDevices");
    CString device;
    device.Format(L"%d %S", kSerialPeerPort, path);
    application->AddListLine(L"SerialPortDevices", device);
    for (wchar_t const* key : {L"Port%ComSetting", L"Port%ComNewLine", L"Port%ComMonitor"})
        application->Delete(key);
    application->LookupSetString(L"Port%ComSetting", L"9600,N,8,1", 0);
    application->LookupSetInt(L"Port%ComSetting", kSerialPeerPort, 1);
    application->LookupSetInt(L"Port%ComSetting", 0, 2);
    application->LookupSetInt(L"Port%ComNewLine", 1, 0);
    {
        pluvettest::CentreRig rig(true, true, false, true);
        static_cast<CResultShop_SequencerInterface&>(rig.shop).SetNotEvalInterpretation(QEval::not_eval_good);
        std::string const table = (std::filesystem::temp_directory_path() /
                                   ("pluvet-plc-" + std::to_string(getpid()) + ".txt"))
                                      .string();
        std::ofstream(table) << "Status\t1\n"
                                "Insert:GBX-200|SN4711|P7|2\t1\n"
                                "Mode:Run1\t1\n"
                                "Measure:On\t1\n"
                                "Measure:Off\t1\n"
                                "Mode:$Nil\t1\n"
                                "Result\t1\n"
                                "EndOfTest\t1\n"
                                "Remove\t1\n"
                                "status\t?\n"
                                "Ping:done\tdone\n";
        auto* serial = static_cast<CSerPortModule*>(rig.root.FindModuleByName(L"Port"));
        ASSERT_NE(serial, nullptr);
        ASSERT_EQ(serial->State(), 2) << "the port is open";
        SerialPeer peer(master, table);
        EXPECT_TRUE(platform::testing::PumpUntil([&] { return peer.Output().find("DONE") != std::string::npos; }, 60s))
            << peer.Output();
        EXPECT_NE(peer.Output().find("DONE 11 0"), std::string::npos) << peer.Output();
        std::filesystem::remove(table);
    }
    ::close(master);
    ::close(slave);
    application->Delete(L"SerialPortDevices");
}

}  // namespace
