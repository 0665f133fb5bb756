#include "evaluation/CommandCenterServer.h"
#include "evaluation/RemoteControl.h"

#include "VerdanTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace verdantest;

namespace {

// What one client saw of each event; it then spoils its copy of the payload.
struct CentreSeen {
    int client;
    int event;
    VARTYPE kind;
    std::vector<LONG> values;
    std::wstring text;
};

class CentreRecordingClient : public CCommandCenterClient {
public:
    CentreRecordingClient(int id, std::vector<CentreSeen>& log, bool throws = false)
        : m_id(id), m_log(log), m_throws(throws) {}

    void OnSequencerEvent(QEval::sequencer_events_t event, _variant_t payload) override {
        CentreSeen seen{m_id, event, payload.vt, {}, {}};
        if (payload.vt == (VT_BYREF | VT_I4)) {
            seen.values.assign(payload.plVal, payload.plVal + 3);
            payload.plVal[0] = -1;
            payload.plVal[2] = -1;
        } else if (payload.vt == VT_BSTR)
            seen.text = payload.bstrVal;
        else if (payload.vt != VT_EMPTY)
            seen.values.push_back(static_cast<int>(payload));
        m_log.push_back(seen);
        payload = _variant_t(L"spoilt");
        if (m_throws)
            throw std::runtime_error("client broke");
    }

private:
    int m_id;
    std::vector<CentreSeen>& m_log;
    bool m_throws;
};

_variant_t CentreIntPayload(int value) {
    _variant_t payload;
    payload.vt = VT_INT;
    payload.intVal = value;
    return payload;
}

}  // namespace

TEST(CommandCenter, EveryClientGetsEveryEventInRegistrationOrderWithItsOwnPayload) {
    std::vector<CentreSeen> log;
    LONG triple[3] = {5, 2, 3};
    {
        CentreRecordingClient first(1, log);
        CentreRecordingClient second(2, log);
        CCommandCenterServer& server = CCommandCenterServer::Server();
        server.Message(QEval::se_begin_mode, CentreIntPayload(4));
        _variant_t shiftLane;
        shiftLane.vt = VT_BYREF | VT_I4;
        shiftLane.plVal = triple;
        server.Message(QEval::se_end_shiftlane, shiftLane);
        server.Message(QEval::se_insert_candidate, _variant_t(L"SN-42"));
        server.Message(QEval::sequencer_events_t(1), _variant_t());
        server.Message(QEval::sequencer_events_t(18), CentreIntPayload(0));
    }
    ASSERT_EQ(log.size(), 10u);
    const int events[] = {8, 4, 13, 1, 18};
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].client, 1 + static_cast<int>(i % 2)) << i;
        EXPECT_EQ(log[i].event, events[i / 2]) << i;
        EXPECT_EQ(log[i].kind, log[i - i % 2].kind) << i;
    }
    EXPECT_EQ(log[1].kind, VT_INT);
    EXPECT_EQ(log[1].values, std::vector<LONG>({4}));
    EXPECT_EQ(log[3].kind, VT_BYREF | VT_I4);
    EXPECT_EQ(log[3].values, std::vector<LONG>({5, 2, 3})) << "the first client's changes do not reach the second";
    EXPECT_EQ(triple[0], 5) << "nor the sender's triple";
    EXPECT_EQ(log[5].text, L"SN-42");

    log.clear();
    CCommandCenterServer::Server().Message(QEval::se_reset, CentreIntPayload(0));
    EXPECT_TRUE(log.empty()) << "destroyed clients are released";
}

TEST(CommandCenter, AThrowingClientIsReportedAndTheNextStillServed) {
    std::vector<CentreSeen> log;
    CentreRecordingClient first(1, log, true);
    CentreRecordingClient second(2, log);
    OutputCapture output;
    CCommandCenterServer::Server().Message(QEval::se_end_of_test, CentreIntPayload(0));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].client, 2);
    EXPECT_EQ(output.text(), L"CCommandCenterServer::Message(): a client failed on event 14: client broke\n");
}

TEST(CommandCenter, ReleaseKeepsTheOrderOfTheOthersAndCopiesKeepTheList) {
    std::vector<CentreSeen> log;
    CentreRecordingClient a(1, log);
    auto b = std::make_unique<CentreRecordingClient>(2, log);
    CentreRecordingClient c(3, log);
    CCommandCenterServer copy(CCommandCenterServer::Server());
    b.reset();
    CCommandCenterServer::Server().Message(QEval::se_end_mode, CentreIntPayload(3));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].client, 1);
    EXPECT_EQ(log[1].client, 3);

    CCommandCenterServer::Server().Release(a);
    CCommandCenterServer::Server().Release(a);
    CCommandCenterServer::Server().Register(a);
    log.clear();
    CCommandCenterServer::Server().Message(QEval::se_end_mode, CentreIntPayload(3));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].client, 3);
    EXPECT_EQ(log[1].client, 1);
    copy.Release(a);
    copy.Release(c);
}

namespace {

template <int N>
class CentreReceiver : public CCommandReceiver<CRemoteControl<N>> {
public:
    explicit CentreReceiver(bool answer) : m_answer(answer) {}
    bool OnRemoteMessage(wchar_t const* command) override {
        m_commands.push_back(command);
        return m_answer;
    }
    std::vector<std::wstring> m_commands;

private:
    bool m_answer;
};

}  // namespace

TEST(RemoteControl, ReceiversReplaceAndRelease) {
    EXPECT_FALSE(CRemoteControl<0>::Object().Message(L"SetVyr 1")) << "nothing registered";
    auto first = std::make_unique<CentreReceiver<1>>(true);
    EXPECT_TRUE(CRemoteControl<1>::Object().Message(L"SetCalib 3"));
    EXPECT_EQ(first->m_commands, std::vector<std::wstring>({L"SetCalib 3"}));
    EXPECT_FALSE(CRemoteControl<2>::Object().Message(L"CtrlCalib")) << "each slot has its own receiver";

    CentreReceiver<1> second(false);
    EXPECT_FALSE(CRemoteControl<1>::Object().Message(L"SetCalib 4")) << "the later receiver replaces the first";
    first.reset();
    EXPECT_FALSE(CRemoteControl<1>::Object().Message(L"SetCalib 5"));
    EXPECT_EQ(second.m_commands, std::vector<std::wstring>({L"SetCalib 4", L"SetCalib 5"}))
        << "releasing the first leaves the second registered";
    {
        CentreReceiver<3> apply(true);
        EXPECT_TRUE(CRemoteControl<3>::Object().Message(L"ApplyCalib"));
    }
    EXPECT_FALSE(CRemoteControl<3>::Object().Message(L"ApplyCalib"));
}
