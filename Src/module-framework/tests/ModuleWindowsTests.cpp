// The window hook of the windowless framework: without the window library every window call
// reports and does nothing; with an implementation registered, modules make their windows once
// and open them through it.

#include "NodaraTestSupport.h"

#include "module-framework/ModuleTreeManager.h"
#include "module-framework/ModuleWindows.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/ThreadHead.h"
#include "module-framework/TimerModule.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/SeaBase.h"

#include <gtest/gtest.h>

namespace {

// Stands in for both kinds of window the hook makes, since a timer window can also be handed out
// as a plain ModuleWindow. Nothing is drawn: it keeps an open flag and the last send-now state for
// the tests to read.
class FakeWindow : public CTimerModuleWindow {
public:
    // The counter belongs to the FakeWindows that made this window, so the opens of all its
    // windows add up in one number. Open writes through the reference, so that object must still
    // exist when a window is opened.
    explicit FakeWindow(int& opened) : m_opened(opened) {}
    // Counts each call, even on a window that is already open. That lets a test tell "opened
    // twice" from "made twice".
    void Open() override {
        ++m_opened;
        m_open = true;
    }
    bool IsOpen() const override { return m_open; }
    void Close() override { m_open = false; }
    void EnableSendNow(bool enable) override { sendNow = enable; }
    bool sendNow = false;

private:
    int& m_opened;
    bool m_open = false;
};

// Records what the framework asks of the window library.
class FakeWindows : public nodara::ModuleWindows {
public:
    // Shares its counter with the timer factory below, so `made` is the total over both kinds of
    // window. The head and the callback are ignored.
    std::unique_ptr<nodara::ModuleWindow> MakeThreadHeadStatistics(CThreadHead&, std::function<void()>) override {
        ++made;
        return std::make_unique<FakeWindow>(opened);
    }
    std::unique_ptr<CTimerModuleWindow> MakeTimerModuleWindow(CTimerModule&) override {
        ++made;
        return std::make_unique<FakeWindow>(opened);
    }
    CMenu* BuildModulePopupMenu(CMenu&, CModule*, int) override { return nullptr; }
    void TrackModulePopupMenu(CModule* module, CPoint point, CWnd*, int favouriteMode) override {
        tracked = module;
        trackedAt = point;
        lastFavouriteMode = favouriteMode;
    }
    int BuildWireMenu(CMenu*, bool) override { return 0; }
    void CopyToClipboard(CString const& text) override { copied = text; }

    int made = 0;
    int opened = 0;
    // Starts at a value no test passes, so a recorded mode shows that the call arrived.
    int lastFavouriteMode = -1;
    CModule* tracked = nullptr;
    CPoint trackedAt;
    CString copied;
};

class ModuleWindows : public ::testing::Test {
protected:
    // The tree is described as text before Create reads it: each line gives a class and a module
    // name, and "Timer.Modules" puts the output wire below the timer. Lines added after Create
    // would come too late for this tree.
    void SetUp() override {
        sea.AddListLine(L"Root.Modules", L"CThreadHead Head");
        sea.AddListLine(L"Root.Modules", L"CTimerModule Timer");
        sea.AddListLine(L"Timer.Modules", L"CModuleOutputWire TimerOutput Tick");
        manager.Create(&sea, L"Root.Modules");
        head = dynamic_cast<CThreadHead*>(manager.FindModule(L"Head"));
        timer = dynamic_cast<CTimerModule*>(manager.FindModule(L"Timer"));
        // A module of another class ends as null from the cast too. A fatal failure in SetUp keeps
        // the test body from running, so the tests use both pointers unchecked.
        ASSERT_NE(head, nullptr);
        ASSERT_NE(timer, nullptr);
    }
    void TearDown() override {
        manager.DeleteModules();
        // The hook and the application sea outlive a single test. Were the hook left registered,
        // the check for a null hook that opens the first test would fail when it ran after another
        // one.
        nodara::RegisterModuleWindows(nullptr);
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }

    seatest::ReportRecorder reports;
    // Declared before the manager, which gets its address in Create: members are destroyed in
    // reverse order, so the sea and the recorder outlast the manager.
    CResourceSea sea;
    CModuleTreeManager manager;
    // Borrowed from the manager's tree; both pointers are dead once TearDown has called
    // DeleteModules.
    CThreadHead* head = nullptr;
    CTimerModule* timer = nullptr;
};

TEST_F(ModuleWindows, WithoutTheWindowLibraryEveryWindowCallReportsAndDoesNothing) {
    ASSERT_EQ(nodara::GetModuleWindows(), nullptr);
    head->OnPopupDialog();
    timer->OnPopupDialog();
    manager.CallModulePopupMenu(head, CPoint(1, 2), nullptr, 0);
    CModuleOutputWire* wire = dynamic_cast<CModuleOutputWire*>(manager.FindModule(L"TimerOutput"));
    ASSERT_NE(wire, nullptr);
    // Command 2 copies the wire's name: here it ends in the "Copy name" report, in the last test
    // in the fake clipboard.
    wire->ProcessContextMenu(2);

    EXPECT_EQ(head->StatisticsWindow(), nullptr);
    EXPECT_EQ(timer->Dialog(), nullptr);
    // Each of the four calls above must leave its own text exactly once, so neither a silent
    // return nor a repeated report passes.
    EXPECT_EQ(reports.Containing(L"ThreadHead statistics: no window library loaded (NodaraUi)\n").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Timer settings: no window library loaded (NodaraUi)\n").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Module menu: no window library loaded (NodaraUi)\n").size(), 1u);
    EXPECT_EQ(reports.Containing(L"Copy name: no window library loaded (NodaraUi)\n").size(), 1u);
    timer->ApplyDialog();
    EXPECT_EQ(timer->Timing(), CTimerModule::TimingInterval) << "no window, nothing to apply";
}

TEST_F(ModuleWindows, ModulesMakeTheirWindowOnceAndOpenItThroughTheHook) {
    FakeWindows windows;
    nodara::RegisterModuleWindows(&windows);
    head->OnPopupDialog();
    head->OnPopupDialog();
    // The second popup reuses the window of the first: one made, two opened.
    EXPECT_EQ(windows.made, 1);
    EXPECT_EQ(windows.opened, 2);
    ASSERT_NE(head->StatisticsWindow(), nullptr);
    EXPECT_TRUE(head->StatisticsWindow()->IsOpen());

    timer->OnPopupDialog();
    // One window for the head plus one for the timer.
    EXPECT_EQ(windows.made, 2);
    ASSERT_NE(timer->Dialog(), nullptr);
    EXPECT_EQ(timer->Dialog()->m_timing, CTimerModule::TimingInterval) << "the window shows the settings";
    // The downcast holds because the fake factory makes nothing but FakeWindow. The flag starts
    // false, so true means the timer enabled it while opening.
    EXPECT_TRUE(static_cast<FakeWindow*>(timer->Dialog())->sendNow);

    // Plays the user's part: the fields of the window are changed first, and ApplyDialog then
    // carries them into the module.
    timer->Dialog()->m_timing = CTimerModule::TimingOff;
    timer->Dialog()->m_intervalCount = 7;
    timer->Dialog()->m_unitIndex = 0;
    timer->ApplyDialog();
    EXPECT_EQ(timer->Timing(), CTimerModule::TimingOff);
    EXPECT_EQ(timer->IntervalCount(), 7);
    // The window holds a position in the list of units, the module the unit itself: index 0 comes
    // out as 1.
    EXPECT_EQ(timer->IntervalUnit(), 1);
    EXPECT_TRUE(reports.Containing(L"no window library loaded").empty());
}

TEST_F(ModuleWindows, MenusAndTheClipboardGoToTheHook) {
    FakeWindows windows;
    nodara::RegisterModuleWindows(&windows);
    // Three different numbers, so swapped coordinates or a mixed-up mode would show.
    manager.CallModulePopupMenu(head, CPoint(4, 5), nullptr, 3);
    EXPECT_EQ(windows.tracked, head);
    EXPECT_EQ(windows.trackedAt.x, 4);
    EXPECT_EQ(windows.trackedAt.y, 5);
    EXPECT_EQ(windows.lastFavouriteMode, 3);

    CModuleOutputWire* wire = dynamic_cast<CModuleOutputWire*>(manager.FindModule(L"TimerOutput"));
    ASSERT_NE(wire, nullptr);
    wire->ProcessContextMenu(2);
    EXPECT_EQ(windows.copied, wire->UserIfName());
}

}  // namespace
