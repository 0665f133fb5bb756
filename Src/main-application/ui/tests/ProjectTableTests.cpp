// The shared project table: slot operations in this process, and the decisions of start-up and
// shutdown between separate copies (probe processes), with the table's
// memory decoded by an independent Python reader.

#include "main-application/ProjectTable.h"
#include "main-application/SonvaraEngineStrings.h"

#include "MainTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SharedMemory.h"
#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <chrono>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace text = sonvara_engine_text;
using platform::testing::ChildProcess;

// A table name of its own for every test, so that no real copy of the program is disturbed.
CString UniqueName() {
    static std::atomic<int> counter{0};
    CString name;
    name.Format(L"Sonvara.Test.%d.%d", static_cast<int>(getpid()), counter++);
    return name;
}

using maintest::Narrow;

CString Normalized(const CString& path) {
    CString normalized;
    EXPECT_TRUE(CSonvaraExchange::NormalizedPath(path, normalized)) << Narrow(path);
    return normalized;
}

// ---- In this process ----------------------------------------------------------------------------

TEST(ProjectTable, CreatorZeroesAndSlotsFillFromTheLowest) {
    SonvaraIPO ipo(UniqueName());
    ASSERT_TRUE(ipo.Valid());
    EXPECT_TRUE(ipo.Generator());
    CSonvaraExchange table = ipo.Table();
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.FreeSlot(), 0);
    EXPECT_TRUE(table.SetSlot(0, L"/bench/a.bse"));
    EXPECT_TRUE(table.SetSlot(1, L"/bench/b.bse"));
    EXPECT_TRUE(table.SetSlot(2, L"/bench/a.bse"));
    EXPECT_FALSE(table.IsEmpty());
    EXPECT_EQ(table.FreeSlot(), 3);
    EXPECT_EQ(table.Find(L"/bench/a.bse"), 0);
    table.ClearSlot(0);
    EXPECT_EQ(table.FreeSlot(), 0);
    EXPECT_EQ(table.Find(L"/bench/a.bse"), 2);
    EXPECT_EQ(table.Slot(1), L"\\BENCH\\B.BSE");

    // Indexes outside the table change nothing.
    EXPECT_FALSE(table.SetSlot(16, L"/bench/c.bse"));
    EXPECT_FALSE(table.SetSlot(-1, L"/bench/c.bse"));
    table.ClearSlot(16);
    table.ClearSlot(-1);
    EXPECT_EQ(table.Find(L"/bench/b.bse"), 1);
}

TEST(ProjectTable, LaterOpenerTakesTheTableAsItIs) {
    const CString name = UniqueName();
    SonvaraIPO first(name);
    ASSERT_TRUE(first.Table().SetSlot(3, L"/bench/a.bse"));
    SonvaraIPO second(name);
    ASSERT_TRUE(second.Valid());
    EXPECT_FALSE(second.Generator());
    EXPECT_EQ(second.Table().Find(L"/bench/a.bse"), 3);
}

TEST(ProjectTable, SameProjectWhateverTheSpelling) {
    SonvaraIPO ipo(UniqueName());
    CSonvaraExchange table = ipo.Table();
    ASSERT_TRUE(table.SetSlot(5, L"/Bench/Line3/Project.bse"));
    struct Case {
        const wchar_t* path;
        int slot;
    };
    const Case cases[] = {
        {L"/Bench/Line3/Project.bse", 5},
        {L"/BENCH/LINE3/PROJECT.BSE", 5},
        {L"/bench/line3/project.bse", 5},
        {L"\\bench\\line3\\project.bse", 5},
        {L"/bench/line3/../line3/./project.bse", 5},
        {L"/bench/line3/project.bse2", -1},
        {L"/bench/line4/project.bse", -1},
        {L"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Find(c.path), c.slot) << Narrow(c.path);

    // Letters beyond ASCII are upper-cased alike whatever the process's locale.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        EXPECT_EQ(Normalized(L"/bench/müller/ölpumpe.bse"), L"\\BENCH\\MÜLLER\\ÖLPUMPE.BSE") << locale;
    }
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(ProjectTable, RelativeAndOverlongPaths) {
    SonvaraIPO ipo(UniqueName());
    CSonvaraExchange table = ipo.Table();
    wchar_t current[1024] = {};
    ASSERT_GT(GetCurrentDirectoryW(1024, current), 0u);
    ASSERT_TRUE(table.SetSlot(0, L"rel/project.bse"));
    EXPECT_EQ(table.Slot(0), Normalized(CString(current) + L"/rel/project.bse"));
    EXPECT_EQ(table.Slot(0).Left(1), L"\\");

    // 259 units fit with their terminator; longer paths are refused and leave the slot alone.
    const CString fits = L"/" + CString(L'x', 258);
    const CString tooLong = L"/" + CString(L'x', 259);
    EXPECT_TRUE(table.SetSlot(1, fits));
    EXPECT_EQ(table.Slot(1).GetLength(), 259);
    EXPECT_FALSE(table.SetSlot(1, tooLong));
    EXPECT_EQ(table.Slot(1).GetLength(), 259);
    EXPECT_EQ(table.Find(tooLong), -1);
}

TEST(ProjectTable, EnterAndLeaveInOneProcess) {
    SonvaraIPO ipo(UniqueName());
    maintest::BoxRecorder boxes;
    ASSERT_TRUE(EnterProject(ipo, L"/bench/a.bse", 1));
    ASSERT_TRUE(EnterProject(ipo, L"/bench/b.bse", 1));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(ipo.Table().Find(L"/bench/b.bse"), 1);
    LeaveProject(ipo, L"/bench/a.bse");
    LeaveProject(ipo, L"/bench/missing.bse");
    EXPECT_EQ(ipo.Table().FreeSlot(), 0);
    EXPECT_EQ(ipo.Table().Find(L"/bench/b.bse"), 1);
    LeaveProject(ipo, L"/bench/b.bse");
    EXPECT_TRUE(ipo.Table().IsEmpty());

    // A base file whose path does not fit a slot starts without one.
    const CString tooLong = L"/" + CString(L'x', 300);
    EXPECT_TRUE(EnterProject(ipo, tooLong, 1));
    EXPECT_TRUE(ipo.Table().IsEmpty());
    LeaveProject(ipo, tooLong);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(ProjectTable, LockHeldElsewhereGives127) {
    const CString name = UniqueName();
    SonvaraIPO ipo(name);
    ASSERT_TRUE(EnterProject(ipo, L"/bench/a.bse", 1));
    // Another holder of the mutex (a thread stands for the other copy: the mutex belongs to
    // the thread that took it).
    std::atomic<int> stage{0};
    std::thread other([&] {
        SonvaraIPO second(name);
        ProjectTableLock lock(second, ProjectTableLock::kTimeout);
        stage = lock.Locked() ? 1 : -1;
        while (stage == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    platform::testing::Eventually([&] { return stage != 0; });
    ASSERT_EQ(stage, 1);
    maintest::BoxRecorder boxes;
    EXPECT_FALSE(EnterProject(ipo, L"/bench/b.bse", 1));
    LeaveProject(ipo, L"/bench/a.bse");
    stage = 2;
    other.join();
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], SonvaraEngineLoadString(text::MutexNotLocked));
    EXPECT_EQ(boxes.Texts()[1], SonvaraEngineLoadString(text::MutexNotLocked));
    // The slot stayed when the lock could not be taken at shutdown.
    EXPECT_EQ(ipo.Table().Find(L"/bench/a.bse"), 0);
}

// ---- Between processes --------------------------------------------------------------------------

// A probe process with pipes to its standard input and output.
std::unique_ptr<ChildProcess> StartProbe(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{platform::testing::BinPath(PROJECT_TABLE_PROBE)};
    all.insert(all.end(), arguments.begin(), arguments.end());
    ChildProcess::Streams pipes;
    pipes.pipeInput = true;
    pipes.pipeOutput = true;
    return std::make_unique<ChildProcess>(all, pipes);
}

// What a copy reported while it tried to enter.
struct Entering {
    std::vector<unsigned int> boxes;
    bool entered = false;
};

class ProjectTableProcesses : public ::testing::Test {
protected:
    std::unique_ptr<ChildProcess> Start(const CString& file, int multiple, const char* answer = "default") {
        auto probe = StartProbe(
            std::vector<std::string>{Narrow(m_name), "enter", Narrow(file), std::to_string(multiple), answer});
        EXPECT_TRUE(probe->Started());
        return probe;
    }
    static Entering Outcome(ChildProcess& probe) {
        Entering result;
        for (std::string line = probe.ReadLine(); !line.empty(); line = probe.ReadLine()) {
            if (line.rfind("box ", 0) == 0) {
                result.boxes.push_back(static_cast<unsigned int>(std::stoul(line.substr(4))));
            } else if (line.rfind("entered ", 0) == 0) {
                result.entered = line == "entered 1";
                break;
            }
        }
        return result;
    }
    std::unique_ptr<ChildProcess> Enter(const CString& file, int multiple = 1) {
        auto probe = Start(file, multiple);
        const Entering result = Outcome(*probe);
        EXPECT_TRUE(result.entered) << Narrow(file);
        EXPECT_TRUE(result.boxes.empty());
        return probe;
    }
    Entering Refused(const CString& file, int multiple, const char* answer = "default") {
        auto probe = Start(file, multiple, answer);
        const Entering result = Outcome(*probe);
        probe->CloseInput();
        probe->Wait();
        return result;
    }
    // The used slots as a fresh copy sees them, and whether that copy created the table.
    std::vector<std::string> Dump(bool* generator = nullptr) {
        const auto probe = StartProbe({Narrow(m_name), "dump"});
        std::vector<std::string> usedSlots;
        const std::string first = probe->ReadLine();
        if (generator != nullptr)
            *generator = first == "generator 1";
        for (std::string line = probe->ReadLine(); !line.empty(); line = probe->ReadLine())
            usedSlots.push_back(line);
        EXPECT_EQ(probe->Wait(), 0);
        return usedSlots;
    }
    static std::string SlotLine(int slot, const CString& file) {
        return "slot " + std::to_string(slot) + " " + Narrow(Normalized(file));
    }
    // The shared memory object of the table, as the system names it.
    std::string MemoryFile() const {
        return "/dev/shm" + platform::MachineObjectName(CString(L"Local\\") + m_name + L".Mutex.Mem", "memory");
    }

    CString m_name = UniqueName();
};

TEST_F(ProjectTableProcesses, PythonDecodesTheSharedBytes) {
    auto a = Enter(L"/bench/Line3/Gearbox.bse");
    auto b = Enter(L"/bench/Line3/Müller Ölpumpe.vyrprj");
    std::string output;
    ASSERT_EQ(maintest::RunPython("project_table.py", {MemoryFile()}, output), 0) << output;
    EXPECT_EQ(output, SlotLine(0, L"/bench/Line3/Gearbox.bse") + "\n" +
                          SlotLine(1, L"/bench/Line3/Müller Ölpumpe.vyrprj") + "\n");
    EXPECT_EQ(SlotLine(1, L"/bench/Line3/Müller Ölpumpe.vyrprj"), "slot 1 \\BENCH\\LINE3\\MÜLLER ÖLPUMPE.VYRPRJ");
}

TEST_F(ProjectTableProcesses, SecondCopyDecisions) {
    auto first = Enter(L"/bench/a.bse");
    using Slots = std::vector<std::string>;
    const std::string a0 = SlotLine(0, L"/bench/a.bse");
    const std::string a1 = SlotLine(1, L"/bench/a.bse");
    const std::string b1 = SlotLine(1, L"/bench/b.bse");
    struct Case {
        const char* what;
        const wchar_t* file;
        int multiple;
        const char* answer;
        std::vector<unsigned int> boxes;
        bool entered;
        Slots running;  // the table while the second copy runs
        Slots after;    // and after it ended normally
    };
    const Case cases[] = {
        {"switch 0, other project", L"/bench/b.bse", 0, "default", {text::SingleInstance}, false, {a0}, {a0}},
        {"switch 0, same project", L"/BENCH/A.BSE", 0, "default", {text::SingleInstance}, false, {a0}, {a0}},
        {"same project, default No", L"/bench/a.bse", 1, "default", {text::ProjectRunning}, false, {a0}, {a0}},
        {"other project", L"/bench/b.bse", 1, "default", {}, true, {a0, b1}, {a0}},
        // The copy that ends clears the first slot of its project; the other copy keeps slot 1.
        {"same project, answered Yes", L"/bench/./a.bse", 1, "ask", {text::ProjectRunning}, true, {a0, a1}, {a1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto probe = Start(c.file, c.multiple, c.answer);
        Entering result;
        if (std::string(c.answer) == "ask") {
            ASSERT_EQ(probe->ReadLine(), "box " + std::to_string(text::ProjectRunning));
            EXPECT_TRUE(probe->WriteLine("yes"));
            result = Outcome(*probe);
            result.boxes.insert(result.boxes.begin(), text::ProjectRunning);
        } else {
            result = Outcome(*probe);
        }
        EXPECT_EQ(result.boxes, c.boxes);
        EXPECT_EQ(result.entered, c.entered);
        EXPECT_EQ(Dump(), c.running);
        probe->CloseInput();
        EXPECT_EQ(probe->Wait(), c.entered ? 0 : 1);
        EXPECT_EQ(Dump(), c.after);
    }
}

TEST_F(ProjectTableProcesses, FullTableLowestFreeSlotAndKilledCopies) {
    std::vector<std::unique_ptr<ChildProcess>> copies;
    for (int i = 0; i < 16; ++i)
        copies.push_back(Enter(CString(L"/bench/p") + CString(std::to_wstring(i).c_str()) + L".bse"));
    const Entering full = Refused(L"/bench/p16.bse", 1);
    EXPECT_FALSE(full.entered);
    EXPECT_EQ(full.boxes, std::vector<unsigned int>{text::TooManyProjects});

    // Two copies end normally; the next start takes the lower of their slots, then the other.
    for (int i : {9, 4}) {
        copies[i]->CloseInput();
        EXPECT_EQ(copies[i]->ReadLine(), "left");
        EXPECT_EQ(copies[i]->Wait(), 0);
    }
    copies[4] = Enter(L"/bench/late-a.bse");
    copies[9] = Enter(L"/bench/late-b.bse");
    const std::vector<std::string> usedSlots = Dump();
    ASSERT_EQ(usedSlots.size(), 16u);
    EXPECT_EQ(usedSlots[4], SlotLine(4, L"/bench/late-a.bse"));
    EXPECT_EQ(usedSlots[9], SlotLine(9, L"/bench/late-b.bse"));

    // Every copy dies without its shutdown: the next start finds a fresh table.
    for (auto& copy : copies)
        copy->Signal(SIGKILL);
    for (auto& copy : copies)
        EXPECT_EQ(copy->Wait(), 128 + SIGKILL);
    bool generator = false;
    EXPECT_TRUE(Dump(&generator).empty());
    EXPECT_TRUE(generator);
}

TEST_F(ProjectTableProcesses, OpenQuestionDoesNotBlockOtherCopies) {
    auto first = Enter(L"/bench/a.bse");
    // The second copy asks whether to start the running project again and waits for its user.
    auto asking = Start(L"/bench/a.bse", 1, "ask");
    ASSERT_EQ(asking->ReadLine(), "box " + std::to_string(text::ProjectRunning));
    // Meanwhile a third copy starts and a fourth ends: neither waits for the lock.
    auto third = Enter(L"/bench/b.bse");
    first->CloseInput();
    EXPECT_EQ(first->ReadLine(), "left");
    EXPECT_EQ(first->Wait(), 0);
    // The answer Yes is taken against the table as it is now: slot 0 is free again.
    EXPECT_TRUE(asking->WriteLine("yes"));
    const Entering late = Outcome(*asking);
    EXPECT_TRUE(late.entered);
    EXPECT_TRUE(late.boxes.empty());
    EXPECT_EQ(Dump(), (std::vector<std::string>{SlotLine(0, L"/bench/a.bse"), SlotLine(1, L"/bench/b.bse")}));
}

}  // namespace
