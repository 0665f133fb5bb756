/*
 * Checks the thread load dialog against an independent source: the CPU times the kernel reports in
 * procfs for the same threads. Workers register with the thread registry, the dialog lists one row
 * for each, and its load figure comes from the CPU time used between two refreshes. The tick count
 * is faked, so the test has to advance it by the time it really slept. Stopping a worker takes it
 * out of the registry, and the next refresh drops its row.
 */
#include "MainTestSupport.h"

#include "main-application/ui/LoadDlg.h"

#include "Runcible/ThreadController.h"

#include "platform/core/Thread.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace {

// utime + stime of a task of this process from procfs, in 100-ns units.
uint64_t ProcfsTime(DWORD tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(in, line);
    // The thread name in parentheses may hold blanks or ')', so parsing starts behind the last
    // ')'. Skipping two characters lands on field 3, which is why the loop counts from 3. The
    // thread must still exist when this is called.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    uint64_t utime = 0;
    uint64_t stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    // With 100 clock ticks a second, one tick is 100000 units of 100 ns.
    return (utime + stime) * (10000000ull / static_cast<uint64_t>(::sysconf(_SC_CLK_TCK)));
}

// A registered worker that spins or sleeps until told to stop.
class Worker {
public:
    Worker(const wchar_t* name, bool busy) : m_busy(busy) {
        // Created suspended so that auto-delete is off before the body can run; otherwise the
        // thread object could delete itself while Stop still waits on its handle.
        m_thread = AfxBeginThread(&Worker::Body, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        m_thread->m_bAutoDelete = FALSE;
        m_thread->ResumeThread();
        platform::testing::Eventually([&] { return m_thread->m_nThreadID != 0 && m_running; });
        CThreadControllerRegistry::Object().Register(m_thread, name);
    }
    ~Worker() { Stop(); }
    void Stop() {
        if (m_thread == nullptr)
            return;
        // Released while the thread still runs, so the registry never holds a pointer to a deleted
        // thread object. The null pointer left at the end makes a second Stop, as from the
        // destructor, do nothing.
        CThreadControllerRegistry::Object().Release(m_thread);
        m_stop = true;
        WaitForSingleObject(m_thread->m_hThread, INFINITE);
        delete m_thread;
        m_thread = nullptr;
    }
    DWORD Id() const { return m_thread->m_nThreadID; }

private:
    static UINT Body(LPVOID self) {
        auto* worker = static_cast<Worker*>(self);
        worker->m_running = true;
        while (!worker->m_stop)
            if (!worker->m_busy)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return 0;
    }

    bool m_busy;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    CWinThread* m_thread = nullptr;
};

}  // namespace

TEST(ThreadLoad, BusyThreadAgreesWithProcfsAndEndedThreadsLoseTheirRows) {
    maintest::StartWindowsAndSeas();
    auto busy = std::make_unique<Worker>(L"busy", true);
    auto first = std::make_unique<Worker>(L"ends first", false);
    auto idle = std::make_unique<Worker>(L"idle", false);
    auto second = std::make_unique<Worker>(L"ends second", false);

    DWORD tick = 100000;
    CLoadDlg dialog;
    dialog.SetTickCount([&] { return tick; });
    dialog.Show();
    ASSERT_TRUE(dialog.IsDialogOpen());
    ASSERT_EQ(dialog.Records().size(), 4u);
    for (const auto& [id, record] : dialog.Records())
        EXPECT_EQ(dialog.LoadOfRow(record.row), 0) << "the first refresh shows no load";
    const uint64_t before = ProcfsTime(busy->Id());
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const uint64_t after = ProcfsTime(busy->Id());
    tick += 600;
    dialog.Refresh();
    // Percent of 600 ms, which is 6000000 units: a thread that used 3000000 of them gives 3000000
    // / 60000 = 50.
    const int expected = static_cast<int>((after - before) / (600u * 100u));
    const int busyRow = dialog.Records().at(static_cast<int>(busy->Id())).row;
    EXPECT_NEAR(dialog.LoadOfRow(busyRow), expected, 8);
    EXPECT_GT(dialog.LoadOfRow(busyRow), 0);
    const int busyLoad = dialog.LoadOfRow(busyRow);

    // A second refresh in the same millisecond changes nothing.
    dialog.Refresh();
    EXPECT_EQ(dialog.LoadOfRow(busyRow), busyLoad);

    first->Stop();
    second->Stop();
    // One millisecond has to pass, as a refresh at an unchanged tick count changes nothing.
    tick += 1;
    dialog.Refresh();
    ASSERT_EQ(dialog.Records().size(), 2u);
    EXPECT_EQ(dialog.List().GetItemCount(), 2);
    // Rows may have moved up after the removal, so each is taken anew from its record.
    for (const auto& [id, record] : dialog.Records()) {
        CString number;
        number.Format(L"%u", static_cast<unsigned>(id));
        EXPECT_EQ(dialog.List().GetItemText(record.row, 1), number);
        EXPECT_EQ(dialog.List().GetItemText(record.row, 0),
                  CString(id == static_cast<int>(busy->Id()) ? L"busy" : L"idle"));
    }
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, maintest::PicturePath("thread-load.png")));

    // Opening again only brings the dialog to the front.
    const unsigned int callback = dialog.CallbackId();
    dialog.Show();
    EXPECT_EQ(dialog.CallbackId(), callback);
    dialog.Close();
    EXPECT_FALSE(dialog.IsDialogOpen());
}
