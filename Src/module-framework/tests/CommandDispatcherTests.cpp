// The command dispatcher: call order, combined results, child dispatchers, removal and traces.

#include "NodaraTestSupport.h"

#include "module-framework/CommandDispatcher.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// A client that logs its calls and answers with a fixed result.
class Client : public CCommandDispatcherClient {
public:
    // The log is held by reference, so it has to outlive the client. The tests declare it first,
    // and clients that share one log show their relative call order in it.
    Client(std::vector<std::string>& log, std::string name, long result)
        : m_log(log), m_name(std::move(name)), m_result(result) {}

    // Each call adds "name:number:user data", with the user data pointer as a decimal integer:
    // client b called with number 3 and user data 7 logs "b:3:7". The two unnamed arguments leave
    // no trace in the log.
    long Handle(unsigned long number, void const*, wchar_t const*, void const* userData) {
        m_log.push_back(m_name + ":" + std::to_string(number) + ":" +
                        std::to_string(reinterpret_cast<uintptr_t>(userData)));
        // Runs after the call is logged and before the result is returned, so a test can change
        // the dispatcher in the middle of a dispatch. It is empty unless a test sets it.
        if (onCall)
            onCall();
        return m_result;
    }
    std::function<void()> onCall;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    long m_result;
};

CommandHandler Handler() { return AsCommandHandler(&Client::Handle); }

TEST(CommandDispatcher, ClientsRunInRegistrationOrderFrontFirstAndTheirResultsAreOred) {
    std::vector<std::string> log;
    Client a(log, "a", 1), b(log, "b", 4), front(log, "front", 0), other(log, "other", 2);
    CCommandDispatcher dispatcher;
    dispatcher.AddClient(L"Go", &a, Handler(), L"A", nullptr);
    dispatcher.AddClient(L"Go", &b, Handler(), L"B", reinterpret_cast<void*>(7));
    dispatcher.AddClientFront(L"Go", &front, Handler(), L"Front", nullptr);
    dispatcher.AddClient(L"Other", &other, Handler(), L"Other", nullptr);

    // 0 | 1 | 4 gives 5. Had the client of "Other" been called too, its 2 would have made it 7.
    EXPECT_EQ(dispatcher.ProcessCommand(L"Go", 3, nullptr, nullptr), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"front:3:0", "a:3:0", "b:3:7"}));
    EXPECT_EQ(dispatcher.ProcessCommand(L"go", 3, nullptr, nullptr), 0) << "names are case-sensitive";
    EXPECT_EQ(dispatcher.NrClients(L"Go"), 3);
    EXPECT_EQ(dispatcher.NrClients(L"Never"), 0);

    // A client that answers 0 gives the same result as a name without clients, so the result alone
    // does not tell whether anything ran.
    Client zero(log, "zero", 0);
    dispatcher.AddClient(L"Zero", &zero, Handler(), L"Zero", nullptr);
    EXPECT_EQ(dispatcher.ProcessCommand(L"Zero", 0, nullptr, nullptr), 0);
}

TEST(CommandDispatcher, ChildDispatchersRunFirstAndTheirResultsAreDropped) {
    std::vector<std::string> log;
    Client parentClient(log, "parent", 2), childClient(log, "child", 8);
    CCommandDispatcher parent, child;
    parent.AddChildDispatcher(&child);
    child.AddClient(L"OnlyChild", &childClient, Handler(), L"C", nullptr);
    // The parent has no client of its own under this name, so the result is 0 although the child's
    // client ran and answered 8.
    EXPECT_EQ(parent.ProcessCommand(L"OnlyChild", 1, nullptr, nullptr), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"child:1:0"}));

    log.clear();
    child.AddClient(L"Both", &childClient, Handler(), L"C", nullptr);
    parent.AddClient(L"Both", &parentClient, Handler(), L"P", nullptr);
    // Only the parent's 2 comes back; with the child's 8 combined in, it would be 10.
    EXPECT_EQ(parent.ProcessCommand(L"Both", 2, nullptr, nullptr), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"child:2:0", "parent:2:0"}));
}

TEST(CommandDispatcher, RemovingAClientKeepsTheOthersInOrderAndTheNameStays) {
    std::vector<std::string> log;
    Client a(log, "a", 1), b(log, "b", 1), c(log, "c", 1);
    CCommandDispatcher dispatcher;
    // The list becomes a, b, a, c. Removing a by name must take out both entries, which leaves 2.
    for (Client* client : {&a, &b, &a, &c})
        dispatcher.AddClient(L"X", client, Handler(), L"", nullptr);
    dispatcher.AddClient(L"Y", &a, Handler(), L"", nullptr);
    dispatcher.RemoveClient(L"X", &a);
    EXPECT_EQ(dispatcher.NrClients(L"X"), 2);
    EXPECT_EQ(dispatcher.NrClients(L"Y"), 1);
    dispatcher.ProcessCommand(L"X", 0, nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b:0:0", "c:0:0"}));

    // This overload takes no command name. Clients b and c are the last two under "X", so its
    // count falls to 0.
    dispatcher.RemoveClient(&b);
    dispatcher.RemoveClient(&c);
    EXPECT_EQ(dispatcher.NrClients(L"X"), 0);
    // The list is built before it is read. It holds "X", now without clients, and "Y", which still
    // has a.
    dispatcher.BuildCmdList();
    EXPECT_EQ(dispatcher.CommandList().GetCount(), 2) << "an emptied name stays listed";
}

TEST(CommandDispatcher, AClientRemovedDuringADispatchIsNotCalledByIt) {
    std::vector<std::string> log;
    Client first(log, "first", 1), second(log, "second", 2);
    CCommandDispatcher dispatcher;
    dispatcher.AddClient(L"X", &first, Handler(), L"", nullptr);
    dispatcher.AddClient(L"X", &second, Handler(), L"", nullptr);
    // Client first is registered ahead of second, so the removal happens while second is still
    // waiting for its turn.
    first.onCall = [&] { dispatcher.RemoveClient(&second); };
    // The result is 1 and not 1 | 2 = 3, since the removed client adds nothing.
    EXPECT_EQ(dispatcher.ProcessCommand(L"X", 0, nullptr, nullptr), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first:0:0"}));
}

TEST(CommandDispatcher, TraceLevelsWriteCommandsClientsAndMissingClients) {
    std::vector<std::string> log;
    Client client(log, "a", 1);
    CCommandDispatcher dispatcher;
    dispatcher.AddClient(L"Go", &client, Handler(), L"Module A (CRec)", nullptr);

    struct Case {
        int level;
        // The expected reports in order, with durations already replaced by "N ms". Level 4
        // differs from level 2 only in the deeper indent of the client line.
        std::vector<std::wstring> lines;
    } const cases[] = {
        {0, {}},
        {1, {L"Go (7 0x0, '\"\"')\n"}},
        {2, {L"Go (7 0x0, '\"\"')\n", L"    Module A (CRec);  N ms\n", L"Missing -- no clients\n"}},
        {4, {L"Go (7 0x0, '\"\"')\n", L"        Module A (CRec);  N ms\n", L"Missing -- no clients\n"}},
    };
    for (Case const& c : cases) {
        // A new recorder for each level keeps the reports of the previous level out of the
        // comparison.
        seatest::ReportRecorder reports;
        dispatcher.Verbose(c.level);
        EXPECT_EQ(dispatcher.Verbose(), c.level);
        dispatcher.ProcessCommand(L"Go", 7, nullptr, nullptr);
        // A name without clients gets no command line at any of these levels, only the "no
        // clients" line at 2 and 4.
        dispatcher.ProcessCommand(L"Missing", 0, nullptr, L"t");
        std::vector<std::wstring> texts;
        for (auto const& report : reports.Reports()) {
            EXPECT_EQ(report.category, PrWin::CatDebugging);
            // The duration of a call depends on the machine.
            texts.push_back(std::regex_replace(report.text, std::wregex(L"[0-9]+ ms"), L"N ms"));
        }
        EXPECT_EQ(texts, c.lines) << "level " << c.level;
    }
    seatest::ReportRecorder reports;
    dispatcher.Verbose(1);
    dispatcher.ProcessCommand(L"Go", 1, nullptr, L"text");
    // A given text stands between the single quotes, where a null text shows as two double quotes.
    EXPECT_EQ(reports.Reports().at(0).text, L"Go (1 0x0, 'text')\n");
}

TEST(CommandDispatcher, PrintoutListsEveryCommandWithItsClients) {
    std::vector<std::string> log;
    Client client(log, "a", 1);
    CCommandDispatcher dispatcher;
    dispatcher.AddClient(L"Alpha", &client, Handler(), L"first", nullptr);
    // The same client again under another description: the printout has a line for each
    // registration, while the header counts command names, here 1.
    dispatcher.AddClient(L"Alpha", &client, Handler(), L"second", nullptr);
    seatest::ReportRecorder reports;
    dispatcher.Printout();
    std::vector<std::wstring> texts;
    for (auto const& report : reports.Reports())
        texts.push_back(report.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Command Dispatcher: 1 Kommandos\n", L"Alpha:\n", L"\tfirst\n",
                                                L"\tsecond\n", L"-------- Command Dispatcher ---------\n"}));
}

}  // namespace
