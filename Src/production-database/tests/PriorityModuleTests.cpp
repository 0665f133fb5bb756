// The priority module: the stored priority applied to the thread that runs the tree's start-up,
// read back with getpriority, a missing setting created with the thread's priority, a refused
// raise reported once with the setting kept. Each case runs the tree on a thread of its own, so
// the test process keeps its priority.

#include "production-database/PriorityModule.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/Thread.h"
#include "platform/testing/Privileges.h"
#include "platform/testing/WriteFaults.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// The nice value of the calling thread alone: on Linux each thread has its own, and PRIO_PROCESS
// accepts a thread id. getpid() here would give the value of the process's main thread instead.
int KernelNice() {
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

// The default of -999 is no thread priority, so a missing entry cannot pass for a stored one.
int StoredPriority(wchar_t const* key, int missing = -999) {
    return CSeaBase::ApplicationSea()->LookupGetInt(key, 0, missing);
}

// The sea, the reports and the dispatcher outlive the tree thread, so a case can set the stored
// value before the thread starts and check what is left after it has ended.
class PriorityModule : public ::testing::Test {
protected:
    // Makes the module by its class name under a root and runs "$Create" on a fresh thread,
    // then `after` on that same thread.
    void OnTreeThread(std::function<void(CPriorityModule&)> const& after) {
        // The lambda captures by reference, which holds because join() waits for the thread within
        // the same statement. A failed ASSERT returns from the lambda only, so `after` is skipped
        // and the case goes on behind the call.
        std::thread([&] {
            CModule root;
            root.ConnectCommandDispatcher(&dispatcher);
            root.Create(L"Root", nullptr);
            CModule* made =
                CModuleMaker::CreateModule(L"CPriorityModule", L"Prio", L"Priority", L"", 0, &root, &dispatcher);
            ASSERT_NE(made, nullptr);
            root.AddModule(made);
            auto* module = dynamic_cast<CPriorityModule*>(made);
            ASSERT_NE(module, nullptr);
            // The command goes out after the module has joined the tree, and `after` sees the
            // thread as the command left it.
            dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
            after(*module);
        }).join();
    }

    seatest::ScopedSeas seas;
    seatest::ReportRecorder reports;
    CCommandDispatcher dispatcher;
};

TEST_F(PriorityModule, AStoredPriorityIsAppliedToTheThreadAndReadsBackWithGetpriority) {
    struct Case {
        int stored;
        int nice;
    };
    // From -2 to 2 one step of priority is five steps of nice in the other direction, so 1 gives
    // -5. The two outer values 15 and -15 go to the ends of the nice range, -20 and 19. The
    // negative nice values need the right to raise a priority.
    const Case cases[] = {{-2, 10}, {-1, 5}, {0, 0}, {1, -5}, {2, -10}, {15, -20}, {-15, 19}};
    for (Case const& c : cases) {
        CSeaBase::ApplicationSea()->LookupSetInt(L"Prio_Priority", c.stored, 0);
        OnTreeThread([&](CPriorityModule& module) {
            EXPECT_EQ(module.Priority(), c.stored);
            EXPECT_EQ(KernelNice(), c.nice) << c.stored;
            EXPECT_EQ(::GetThreadPriority(GetCurrentThread()), c.stored);
        });
        EXPECT_EQ(StoredPriority(L"Prio_Priority"), c.stored);
    }
    EXPECT_TRUE(reports.Reports().empty());
}

TEST_F(PriorityModule, AMissingSettingIsCreatedWithThePriorityTheThreadHadSoNothingChanges) {
    // A thread started at nice 5 (below normal) by its starter.
    std::thread([&] {
        // Going from nice 0 up to 5 lowers the priority, which needs no special right.
        ASSERT_EQ(setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5), 0);
        CModule root;
        root.ConnectCommandDispatcher(&dispatcher);
        root.Create(L"Root", nullptr);
        auto* module = new CPriorityModule;
        module->Create(L"Prio", &root);
        root.AddModule(module);
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        // The table of the first case read backwards: nice 5 is priority -1.
        EXPECT_EQ(module->Priority(), -1);
        EXPECT_EQ(KernelNice(), 5);
    }).join();
    EXPECT_EQ(StoredPriority(L"Prio_Priority"), -1);
}

TEST_F(PriorityModule, TheCallbackAppliesStoresAndWritesTheSetting) {
    OnTreeThread([&](CPriorityModule& module) {
        // Both ways in, the callback and the direct call, must change the thread and the stored
        // setting together: -2 gives nice 10, then 1 gives nice -5.
        module.Callback().Call(THREAD_PRIORITY_LOWEST);
        EXPECT_EQ(module.Priority(), -2);
        EXPECT_EQ(KernelNice(), 10);
        EXPECT_EQ(StoredPriority(L"Prio_Priority"), -2);
        module.ApplyPriority(THREAD_PRIORITY_ABOVE_NORMAL);
        EXPECT_EQ(KernelNice(), -5);
        EXPECT_EQ(StoredPriority(L"Prio_Priority"), 1);
    });
}

TEST_F(PriorityModule, AHostileStoredValueIsReportedOnceAndKeptAndTheThreadStaysAsItWas) {
    // The suite may run niced: the tree thread starts where this one is.
    const int start = KernelNice();
    // 3 and -16 lie just outside the accepted values. The smallest int is written as a difference
    // because 2147483648 does not fit an int, and the list would then mix types.
    for (int hostile : {3, -16, 1000, -2147483647 - 1}) {
        CSeaBase::ApplicationSea()->LookupSetInt(L"Prio_Priority", hostile, 0);
        // The recorder keeps the reports of earlier rounds, so each round may add exactly one.
        const size_t before = reports.Reports().size();
        OnTreeThread([&](CPriorityModule& module) {
            EXPECT_EQ(module.Priority(), hostile);
            EXPECT_EQ(KernelNice(), start) << "unchanged";
        });
        EXPECT_EQ(reports.Containing(L"was refused").size(), before + 1) << hostile;
        EXPECT_EQ(StoredPriority(L"Prio_Priority"), hostile) << "kept as stored";
    }
}

TEST_F(PriorityModule, WithoutTheRightToRaiseOneMessageAndTheSettingIsKept) {
    // Run in a child process, so that the right given up there is still held by the cases that
    // follow. The exit code names the step that failed: 10 for giving up the right, 11 for the
    // thread, 12 for the reports, 13 for the setting.
    const int code = platform::testing::RunInChild([] {
        const int start = KernelNice();
        if (!platform::testing::GiveUpRaisingPriorities())
            return 10;
        seatest::ScopedSeas childSeas;
        seatest::ReportRecorder childReports;
        CCommandDispatcher childDispatcher;
        CSeaBase::ApplicationSea()->LookupSetInt(L"Prio_Priority", THREAD_PRIORITY_HIGHEST, 0);
        CModule root;
        root.ConnectCommandDispatcher(&childDispatcher);
        root.Create(L"Root", nullptr);
        auto* module = new CPriorityModule;
        module->Create(L"Prio", &root);
        root.AddModule(module);
        childDispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        if (KernelNice() != start)
            return 11;
        // One report in total, and it is the one that names the capability.
        if (childReports.Containing(L"CAP_SYS_NICE").size() != 1 || childReports.Reports().size() != 1)
            return 12;
        // The setting is read after the shutdown command, so a refused priority must also survive
        // what the tree does when it ends.
        childDispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
        if (CSeaBase::ApplicationSea()->LookupGetInt(L"Prio_Priority", 0, -999) != THREAD_PRIORITY_HIGHEST)
            return 13;
        return 0;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(PriorityModule, WithoutTheWindowLibraryTheDialogIsReportedMissing) {
    CPriorityModule module;
    module.Create(L"Prio", nullptr);
    module.OnPopupDialog();
    EXPECT_EQ(reports.Containing(L"no window library loaded").size(), 1U);
}

}  // namespace
