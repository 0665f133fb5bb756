/*
 * Checks the way of a report from PrWin::Output to the installed handler, directly or through a
 * hold, and two ways of carrying text to a window's thread: the queue of CPrWinHelper and the
 * texts posted by StatusBarInfo. The handler and the main window are shared by the whole process,
 * so a test that sets one puts it back before it ends. The window tests use message-only windows
 * created on the test thread, because posted messages land in the queue of the thread that created
 * the window. Several tests send from many threads and number their texts, so that a lost, doubled
 * or mixed-up one shows.
 */
#include "Bellcove/PrWin.h"
#include "Bellcove/StatusBarText.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Wnd.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Seen {
    PrWin::Category category;
    PrWin::Style style;
    // A copy, since the handler is given just a pointer to the text.
    std::wstring text;
};

// Installs a recording handler for the test's lifetime and removes it afterwards.
class PrWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler holds a pointer to this fixture, so it must be uninstalled before the
        // fixture is destroyed. The lock is needed because some tests report from other threads.
        PrWin::InstallOutputHandler([this](PrWin::Category c, PrWin::Style s, const wchar_t* text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back({c, s, text});
        });
    }
    void TearDown() override { PrWin::UninstallOutputHandler(); }

    // Returns a copy made under the lock, so a test can go through it without holding the mutex.
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

    std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

TEST_F(PrWinTest, CategoryOnlyFormReportsAsLineStyle) {
    PrWin::Output(PrWin::CatCommunication, L"x=%d", 5);
    auto reports = seen();
    ASSERT_EQ(reports.size(), 1u);
    // Plain numbers instead of the enumerators' names, so that a renumbering of the categories or
    // styles is noticed here.
    EXPECT_EQ(reports[0].category, 2);
    EXPECT_EQ(reports[0].style, 1);
    EXPECT_EQ(reports[0].text, L"x=5");
}

TEST_F(PrWinTest, FormattedFormsTakeStringObjectsAndPlainText) {
    CString name(L"Sea");
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"%s: %d of %u", name, -3, 7u);
    // With the text as first argument nothing is formatted, so the percent sign arrives as it is;
    // in the other form it would begin a conversion.
    PrWin::Output(L"plain 100%", PrWin::CatTestResults, PrWin::StyleAlarm);
    auto reports = seen();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].category, PrWin::CatDebugging);
    EXPECT_EQ(reports[0].style, PrWin::StyleWarning);
    EXPECT_EQ(reports[0].text, L"Sea: -3 of 7");
    EXPECT_EQ(reports[1].category, PrWin::CatTestResults);
    EXPECT_EQ(reports[1].style, PrWin::StyleAlarm);
    EXPECT_EQ(reports[1].text, L"plain 100%");
}

TEST_F(PrWinTest, ShowAndHideReachTheHandlerAsOneBlank) {
    PrWin::ShowOutputWindow(false);
    PrWin::ShowOutputWindow(true);
    auto reports = seen();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].category, 1);
    // Hiding and showing differ in the style alone: 0x80 for false, 0x40 for true. The single
    // blank is just a carrier.
    EXPECT_EQ(reports[0].style, 0x80);
    EXPECT_EQ(reports[0].text, L" ");
    EXPECT_EQ(reports[1].style, 0x40);
    EXPECT_EQ(reports[1].text, L" ");
}

TEST(PrWinHandler, InstallReturnsThePreviousHandlerAndUninstallDropsReports) {
    int first = 0;
    int second = 0;
    PrWin::OutputHandler previous =
        PrWin::InstallOutputHandler([&](PrWin::Category, PrWin::Style, const wchar_t*) { ++first; });
    // Holds only if the tests before this one have removed their handlers.
    EXPECT_FALSE(previous);

    previous = PrWin::InstallOutputHandler([&](PrWin::Category, PrWin::Style, const wchar_t*) { ++second; });
    ASSERT_TRUE(previous);
    // The replaced handler is handed back as a working function, so a caller can pass reports on
    // to it or install it again later.
    previous(PrWin::CatInternal, PrWin::StyleLine, L"direct");
    EXPECT_EQ(first, 1);

    PrWin::Output(PrWin::CatInternal, L"to second");
    EXPECT_EQ(second, 1);

    // Both handlers refer to local counters, so none may stay installed when the test returns.
    // From here on the counters must stand still, whichever form the report takes.
    PrWin::UninstallOutputHandler();
    PrWin::Output(PrWin::CatInternal, L"dropped %d", 1);
    PrWin::Output(L"dropped", PrWin::CatInternal, PrWin::StyleFatal);
    PrWin::ShowOutputWindow(true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(PrWin::InstallOutputHandler(nullptr));
}

// The text names the sending thread, from which the expected category and style are worked out
// again. Threads 0 and 5 share a category but have styles 0 and 1, so among these eight threads no
// two send the same pair, and a text delivered with another thread's pair is detected.
TEST_F(PrWinTest, ReportsFromManyThreadsArriveCompleteAndInOrderPerThread) {
    constexpr int kThreads = 8;
    constexpr int kReports = 2000;
    const PrWin::Category categories[] = {PrWin::CatInternal, PrWin::CatCommunication, PrWin::CatTestResults,
                                          PrWin::CatParameterDataBase, PrWin::CatDebugging};
    const PrWin::Style styles[] = {PrWin::StyleLine, PrWin::StyleStandard, PrWin::StyleWarning, PrWin::StyleAlarm};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kReports; ++i)
                PrWin::Output(categories[t % 5], styles[t % 4], L"%d:%d", t, i);
        });
    }
    for (auto& thread : threads)
        thread.join();

    auto reports = seen();
    ASSERT_EQ(reports.size(), static_cast<size_t>(kThreads * kReports));
    std::map<int, int> next;
    for (const Seen& report : reports) {
        int t = -1;
        int i = -1;
        ASSERT_EQ(swscanf(report.text.c_str(), L"%d:%d", &t, &i), 2) << report.text;
        EXPECT_EQ(report.category, categories[t % 5]);
        EXPECT_EQ(report.style, styles[t % 4]);
        // A thread's entry starts at 0 when first looked up and then holds the number due next. A
        // lost, repeated or overtaking report of that thread therefore fails at once, while the
        // threads may mix freely among each other.
        EXPECT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(next[t], kReports);
}

std::vector<std::wstring> Texts(const std::vector<Seen>& reports) {
    std::vector<std::wstring> texts;
    for (const Seen& report : reports)
        texts.push_back(report.text);
    return texts;
}

TEST_F(PrWinTest, AHoldReleasedHandsItsReportsOnInOrderAndOneEndedWithoutReleaseDropsThem) {
    PrWin::Output(L"before", PrWin::CatInternal, PrWin::StyleLine);
    {
        // This hold ends without Release, so its report must not appear in the final list.
        PrWin::HeldOutput held;
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleWarning, L"dropped %d", 1);
    }
    {
        PrWin::HeldOutput held;
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleAlarm, L"kept %d", 1);
        PrWin::Output(L"kept 2", PrWin::CatTestResults, PrWin::StyleStandard);
        // Until the release the handler has seen nothing but the report made before the holds.
        EXPECT_EQ(Texts(seen()), std::vector<std::wstring>{L"before"});
        held.Release();
        // Released, the hold holds nothing more.
        PrWin::Output(L"after", PrWin::CatInternal, PrWin::StyleLine);
        // A second release must not hand on the same reports again; the exact list below would
        // show them twice.
        held.Release();
    }
    const auto reports = seen();
    EXPECT_EQ(Texts(reports), (std::vector<std::wstring>{L"before", L"kept 1", L"kept 2", L"after"}));
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[1].category, PrWin::CatCommunication);
    EXPECT_EQ(reports[1].style, PrWin::StyleAlarm);
    EXPECT_EQ(reports[2].category, PrWin::CatTestResults);
    EXPECT_EQ(reports[2].style, PrWin::StyleStandard);
}

TEST_F(PrWinTest, AnInnerHoldReleasesIntoTheOuterOne) {
    struct Case {
        const char* what;
        bool releaseInner;
        bool releaseOuter;
        std::vector<std::wstring> seen;
    };
    // An inner release moves its reports into the outer hold at that point, hence "inner" between
    // "outer 1" and "outer 2". It does not get past the outer hold: if that one is dropped, the
    // released inner report is lost with it.
    const Case cases[] = {{"both released", true, true, {L"outer 1", L"inner", L"outer 2"}},
                          {"inner dropped", false, true, {L"outer 1", L"outer 2"}},
                          {"outer dropped", true, false, {}}};
    for (const Case& c : cases) {
        m_seen.clear();
        {
            PrWin::HeldOutput outer;
            PrWin::Output(L"outer 1", PrWin::CatInternal, PrWin::StyleLine);
            {
                PrWin::HeldOutput inner;
                PrWin::Output(L"inner", PrWin::CatInternal, PrWin::StyleLine);
                if (c.releaseInner)
                    inner.Release();
            }
            PrWin::Output(L"outer 2", PrWin::CatInternal, PrWin::StyleLine);
            // Checked in all three cases, after the inner hold has ended: even a released report
            // has not reached the handler yet.
            EXPECT_TRUE(seen().empty()) << c.what;
            if (c.releaseOuter)
                outer.Release();
        }
        EXPECT_EQ(Texts(seen()), c.seen) << c.what;
    }
}

TEST_F(PrWinTest, AHoldKeepsOnlyItsOwnThreadsReports) {
    PrWin::HeldOutput held;
    // Joined at once, so this report has been made before the next line runs. It goes straight to
    // the handler although a hold is open, and so comes first in the final order too.
    std::thread([] { PrWin::Output(L"other thread", PrWin::CatInternal, PrWin::StyleLine); }).join();
    PrWin::Output(L"own thread", PrWin::CatInternal, PrWin::StyleLine);
    EXPECT_EQ(Texts(seen()), std::vector<std::wstring>{L"other thread"});
    held.Release();
    EXPECT_EQ(Texts(seen()), (std::vector<std::wstring>{L"other thread", L"own thread"}));
}

// A message-only window on the test thread; posted messages are taken with PeekMessage.
class QueueWindow : public CWnd {
public:
    // EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion returns from the function, which
    // a constructor does not allow.
    QueueWindow() { EXPECT_TRUE(CreateEx(0, nullptr, L"queue", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr)); }
};

constexpr UINT kReportMessage = WM_APP + 7;

// Takes the waiting messages of one number without blocking and returns how many there were.
// Messages with other numbers stay queued, so a test can fetch them kind by kind. A null window
// stands for the messages of this whole thread, including those posted to no window.
int TakePosted(HWND window, UINT message, std::vector<MSG>* taken = nullptr) {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, window, message, message, PM_REMOVE)) {
        ++count;
        if (taken != nullptr)
            taken->push_back(msg);
    }
    return count;
}

TEST(CPrWinHelper, ReportsQueuedFromOtherThreadsPostOneMessageAndDrainInOrder) {
    QueueWindow window;
    CPrWinHelper helper(&window, kReportMessage);
    EXPECT_TRUE(helper.empty());

    std::thread([&] {
        helper.PostTextMessage(L"one", PrWin::CatCommunication, PrWin::StyleLine);
        helper.PostTextMessage(L"two", PrWin::CatTestResults, PrWin::StyleWarning);
        helper.PostTextMessage(L"three", PrWin::CatDebugging, PrWin::StyleAlarm);
    }).join();

    std::vector<MSG> posted;
    // Three reports, one message: the message merely says that something is waiting, which is why
    // both its parameters are zero. The texts are fetched from the helper.
    ASSERT_EQ(TakePosted(window.GetSafeHwnd(), kReportMessage, &posted), 1);
    EXPECT_EQ(posted[0].wParam, 0u);
    EXPECT_EQ(posted[0].lParam, 0);

    CPrWinHelper::Report report;
    const wchar_t* texts[] = {L"one", L"two", L"three"};
    const PrWin::Category categories[] = {PrWin::CatCommunication, PrWin::CatTestResults, PrWin::CatDebugging};
    const PrWin::Style styles[] = {PrWin::StyleLine, PrWin::StyleWarning, PrWin::StyleAlarm};
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(helper.empty());
        ASSERT_TRUE(helper.ReceiveTextMessage(report));
        EXPECT_EQ(std::get<0>(report), texts[i]);
        EXPECT_EQ(std::get<1>(report), categories[i]);
        EXPECT_EQ(std::get<2>(report), styles[i]);
    }
    EXPECT_TRUE(helper.empty());
    EXPECT_FALSE(helper.ReceiveTextMessage(report));
    // A receive from the empty queue returns false and leaves the caller's report as the last
    // successful call filled it.
    EXPECT_EQ(std::get<0>(report), L"three");
}

TEST(CPrWinHelper, AReportAfterTheQueueWasDrainedPostsAgain) {
    QueueWindow window;
    CPrWinHelper helper(&window, kReportMessage);
    CPrWinHelper::Report report;

    helper.PostTextMessage(L"first", PrWin::CatInternal, PrWin::StyleLine);
    EXPECT_EQ(TakePosted(window.GetSafeHwnd(), kReportMessage), 1);
    ASSERT_TRUE(helper.ReceiveTextMessage(report));
    ASSERT_TRUE(helper.empty());

    // The queue was drained, so the second report has to post a new message; the third finds the
    // second still waiting and adds none. Without the new post a receiver that sleeps until a
    // message comes would miss both.
    helper.PostTextMessage(L"second", PrWin::CatInternal, PrWin::StyleLine);
    helper.PostTextMessage(L"third", PrWin::CatInternal, PrWin::StyleLine);
    EXPECT_EQ(TakePosted(window.GetSafeHwnd(), kReportMessage), 1);
    ASSERT_TRUE(helper.ReceiveTextMessage(report));
    EXPECT_EQ(std::get<0>(report), L"second");
}

TEST(CPrWinHelper, ManyWritersReachAReceiverThatDrainsOnEachMessage) {
    constexpr int kThreads = 6;
    constexpr int kReports = 3000;
    QueueWindow window;
    CPrWinHelper helper(&window, kReportMessage);

    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < kReports; ++i) {
                CString text;
                text.Format(L"%d:%d", t, i);
                // The category is a single bit chosen by the thread: threads 0 to 5 give 1, 2, 4,
                // 8, 16 and 1 again. The receiver works it out anew from the text.
                helper.PostTextMessage(text, static_cast<PrWin::Category>(1 << (t % 5)), PrWin::StyleStandard);
            }
        });
    }

    std::map<int, int> next;
    int received = 0;
    while (received < kThreads * kReports) {
        MSG msg;
        // Blocks until a message comes. If a report added just as the queue ran empty posted none,
        // the test could wait here without end. The result is 0 for a quit message and -1 for an
        // error, hence the comparison with zero.
        ASSERT_GT(GetMessageW(&msg, window.GetSafeHwnd(), kReportMessage, kReportMessage), 0);
        CPrWinHelper::Report report;
        // One message can stand for many reports, so the queue is emptied before waiting again;
        // reports left behind would bring no message of their own. A message that finds the queue
        // already empty does no harm.
        while (!helper.empty()) {
            ASSERT_TRUE(helper.ReceiveTextMessage(report));
            int t = -1;
            int i = -1;
            ASSERT_EQ(swscanf(std::get<0>(report).GetString(), L"%d:%d", &t, &i), 2);
            EXPECT_EQ(std::get<1>(report), 1 << (t % 5));
            EXPECT_EQ(std::get<2>(report), PrWin::StyleStandard);
            EXPECT_EQ(i, next[t]);
            next[t] = i + 1;
            ++received;
        }
    }
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(received, kThreads * kReports);
    EXPECT_TRUE(helper.empty());
}

// Makes a message-only window the main window for the test and restores the previous one.
class MainWindowScope {
public:
    MainWindowScope() : m_previous(AfxGetMainWnd()) { AfxSetMainWnd(&m_window); }
    // Runs before the members are destroyed, so the main window pointer is set back while the
    // window still exists.
    ~MainWindowScope() { AfxSetMainWnd(m_previous); }
    HWND Hwnd() const { return m_window.GetSafeHwnd(); }

private:
    QueueWindow m_window;
    CWnd* m_previous;
};

TEST(StatusBarInfo, MessagesMapToTheirSlots) {
    // The table fits the message number less 0x8002, kept between 0 and 19: 0x800B gives 9, 0x8015
    // gives 19, and 0x8016 would give 20 but stays at 19. Numbers below 0x8002, such as 0x8001 and
    // 0, give 0.
    struct Case {
        unsigned int message;
        int slot;
    } cases[] = {{0x8001, 0},  {0x8002, 0},  {0x8003, 1},  {0x800B, 9},  {0x800C, 10},
                 {0x8015, 19}, {0x8016, 19}, {0x8065, 19}, {0x8067, 19}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StatusBarInfo::SlotIndex(c.message), c.slot) << std::hex << c.message;
}

// The text a posted message carries, taken as the main window does.
std::wstring Taken(const MSG& msg) {
    CString text;
    EXPECT_TRUE(StatusBarInfo::TakeText(msg.lParam, text));
    return std::wstring(text.GetString());
}

TEST(StatusBarInfo, EachPostCarriesItsOwnTextTakenOnce) {
    MainWindowScope mainWnd;
    StatusBarInfo::PostStatusBarInfo(0x8067, L"first", 3);
    // Shares slot 19 with 0x8067, and is posted twice: neither the other message nor the second
    // post may replace a text that is still waiting.
    StatusBarInfo::PostStatusBarInfo(0x8065, L"later", 4);
    StatusBarInfo::PostStatusBarInfo(0x8065, L"last", 5);
    StatusBarInfo::PostStatusBarInfo(0x8001, L"low", 0);
    StatusBarInfo::PostStatusBarInfo(0x8002, nullptr, 0);

    std::vector<MSG> posted;
    TakePosted(mainWnd.Hwnd(), 0x8065, &posted);
    TakePosted(mainWnd.Hwnd(), 0x8067, &posted);
    TakePosted(mainWnd.Hwnd(), 0x8001, &posted);
    TakePosted(mainWnd.Hwnd(), 0x8002, &posted);
    ASSERT_EQ(posted.size(), 5u);
    // In the order of the TakePosted calls, not of posting; the two posts of 0x8065 keep their own
    // order. The number given to the post arrives in wParam, and a null text arrives as an empty
    // one.
    const std::vector<std::pair<WPARAM, std::wstring>> expected = {
        {4, L"later"}, {5, L"last"}, {3, L"first"}, {0, L"low"}, {0, L""}};
    for (size_t i = 0; i < posted.size(); ++i) {
        EXPECT_EQ(posted[i].wParam, expected[i].first);
        EXPECT_EQ(Taken(posted[i]), expected[i].second);
    }
    // Taken once: a second take, a number or a text of the receiver's own are not posted texts.
    CString text = L"kept";
    // This copy has been freed by the first take, and 1 is no address at all, so TakeText has to
    // recognise its own texts without reading through the value. On refusal the caller's text
    // stays unchanged.
    EXPECT_FALSE(StatusBarInfo::TakeText(posted[0].lParam, text));
    EXPECT_FALSE(StatusBarInfo::TakeText(1, text));
    EXPECT_FALSE(StatusBarInfo::TakeText(reinterpret_cast<LPARAM>(L"own"), text));
    EXPECT_EQ(text, CString(L"kept"));
}

TEST(StatusBarInfo, TextsPostedFromManyThreadsWhileTheWindowReadsStayApart) {
    MainWindowScope mainWnd;
    constexpr int kThreads = 4;
    constexpr int kPosts = 200;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([t] {
            // The numbers run from 0 to 799 without repetition, thread 3 ending with 3 * 200 +
            // 199. Each one is sent both as number and within the text, which ties the two
            // together for the check at the end.
            for (int i = 0; i < kPosts; ++i)
                StatusBarInfo::PostStatusBarInfo(0x8067, (L"step " + std::to_wstring(t * kPosts + i)).c_str(),
                                                 static_cast<unsigned int>(t * kPosts + i));
        });
    std::map<WPARAM, std::wstring> seen;
    MSG msg;
    auto takeAll = [&] {
        while (PeekMessageW(&msg, mainWnd.Hwnd(), 0x8067, 0x8067, PM_REMOVE))
            seen[msg.wParam] = Taken(msg);
    };
    // Keeps taking until half of the 800 texts have come, so that reading and posting overlap; the
    // rest is collected once the senders have finished.
    while (static_cast<int>(seen.size()) < kThreads * kPosts / 2)
        takeAll();
    for (std::thread& sender : senders)
        sender.join();
    takeAll();
    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kPosts));
    for (const auto& [number, text] : seen)
        EXPECT_EQ(text, L"step " + std::to_wstring(number));
}

TEST(StatusBarInfo, LongTextIsCutTo255Characters) {
    MainWindowScope mainWnd;
    std::wstring text(300, L'x');
    // Index 254 is the 255th character. Finding the y at the end shows that the first 255
    // characters were kept, and not one fewer.
    text[254] = L'y';
    StatusBarInfo::PostStatusBarInfo(0x800B, text.c_str(), 0);
    std::vector<MSG> posted;
    ASSERT_EQ(TakePosted(mainWnd.Hwnd(), 0x800B, &posted), 1);
    const std::wstring shown = Taken(posted[0]);
    EXPECT_EQ(shown.size(), 255u);
    EXPECT_EQ(shown.back(), L'y');
}

TEST(StatusBarInfo, ProgressIsPostedAsMessage8003) {
    MainWindowScope mainWnd;
    StatusBarInfo::PostStatusBarProgress(42, 1);
    StatusBarInfo::PostStatusBarProgress(0, 0);
    std::vector<MSG> posted;
    // Two posts give two messages, unlike the reports of CPrWinHelper. Both parameters are plain
    // numbers here, with no text to take.
    ASSERT_EQ(TakePosted(mainWnd.Hwnd(), 0x8003, &posted), 2);
    EXPECT_EQ(posted[0].wParam, 42u);
    EXPECT_EQ(posted[0].lParam, 1);
    EXPECT_EQ(posted[1].wParam, 0u);
    EXPECT_EQ(posted[1].lParam, 0);
}

TEST(StatusBarInfo, WithoutALiveMainWindowNothingIsPosted) {
    CWnd* previous = AfxGetMainWnd();
    // A window object that was never created has no handle: the main window pointer is set, but
    // there is nothing to post to. The null pointer further down is the second case.
    CWnd notAWindow;
    AfxSetMainWnd(&notAWindow);
    StatusBarInfo::PostStatusBarInfo(0x8002, L"dropped", 0);
    StatusBarInfo::PostStatusBarProgress(1, 1);
    AfxSetMainWnd(nullptr);
    StatusBarInfo::PostStatusBarInfo(0x8002, L"dropped", 0);
    AfxSetMainWnd(previous);
    // Looks through the whole thread's queue, because a message posted to a null window handle
    // would end up there and not at a window.
    EXPECT_EQ(TakePosted(nullptr, 0x8002, nullptr) + TakePosted(nullptr, 0x8003, nullptr), 0);
}

}  // namespace
