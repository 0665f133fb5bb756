#include "Runcible/SCSClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Key = CThreadSynch::Key;

CSCSManager& Manager() { return CSCSManager::SCSManager(); }

CCandidateMachine& Candidate() { return CCandidateMachine::CandidateMachine(); }
CMeasureMachine& Measure() { return CMeasureMachine::MeasureMachine(); }
CModeMachine& Mode() { return CModeMachine::ModeMachine(); }

// The process's synchronisation service with one registered thread, initialized per test.
class SCSClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const int thread = CThreadSynch::ThreadSynch().RegisterThread(L"ClientTests");
        m_thread = thread;
        CCandidateMachine::CandidateMachine();
        CMeasureMachine::MeasureMachine();
        CRatioTestMachine::RatioTestMachine();
        CFlowControlMachine::FlowControlMachine();
        CModeMachine::ModeMachine();
        CSgwEgwMachine::SgwEgwMachine();
        Manager().Clear();
        Service().Initialize([](const CSimpleCallbackDataPacket& packet) { packet.CallDelegate(); });
    }
    void TearDown() override { Service().Terminate(); }

    static CThreadSynch& Service() { return CThreadSynch::ThreadSynch(); }

    // The key of an object published with the manager's state after the command.
    Key PublishCommand(const wchar_t* text, long numArg = 0) {
        EXPECT_GE(Manager().ProcessCommand(CControlSequencerCommand(text, numArg, -1)), 0) << text;
        return PublishVector(Manager().CurrentState());
    }
    Key PublishVector(const CSCSVector& state) {
        const int handle = Service().Publish(state, CSCDelivery(), CSCDelivery());
        Manager().OnPostPublish();
        return Key(handle, m_thread);
    }

    int m_thread = -1;
};

void ExpectResult(const CSCSClient::result_t& result, bool valid, int state, bool changed) {
    EXPECT_EQ(result.valid, valid);
    EXPECT_EQ(result.state, state);
    EXPECT_EQ(result.changed, changed);
}

TEST_F(SCSClientTest, NewClientKnowsNothing) {
    CSCSClient client;
    for (CStateMachineBase* machine :
         {static_cast<CStateMachineBase*>(&Candidate()), static_cast<CStateMachineBase*>(&Measure()),
          static_cast<CStateMachineBase*>(&Mode())})
        ExpectResult(client.State(*machine), false, 0, false);
    EXPECT_FALSE(client.Changed());
    EXPECT_EQ(client.ToString(), CString());
}

TEST_F(SCSClientTest, FollowedMachineIsValidOnlyInTheObjectThatChangedIt) {
    CSCSClient client;
    client.Register(Measure());

    EXPECT_TRUE(client.Process(PublishCommand(L"StartAcousticMeasurement")));
    ExpectResult(client.State(Measure()), true, 2, true);
    EXPECT_TRUE(client.Changed());

    EXPECT_FALSE(client.Process(PublishCommand(L"BeginMode", 5)));
    ExpectResult(client.State(Measure()), false, 2, false);
    // Not followed: nothing taken although the object changed it.
    ExpectResult(client.State(Mode()), false, 0, false);
    EXPECT_FALSE(client.Changed());
}

TEST_F(SCSClientTest, RepeatedStateIsValidButNotChanged) {
    CSCSClient client;
    client.Register(Measure());
    EXPECT_TRUE(client.Process(PublishCommand(L"StartAcousticMeasurement")));
    EXPECT_FALSE(client.Process(PublishCommand(L"StartAcousticMeasurement")));
    ExpectResult(client.State(Measure()), true, 2, false);
}

TEST_F(SCSClientTest, ClientFollowingNothingNeverReportsAChange) {
    CSCSClient client;
    EXPECT_FALSE(client.Process(PublishCommand(L"InsertCandidate")));
    ExpectResult(client.State(Candidate()), false, 0, false);
}

TEST_F(SCSClientTest, RegisterAllFollowsEveryMachine) {
    CSCSClient client;
    client.RegisterAll();
    EXPECT_TRUE(client.Process(PublishCommand(L"BeginMode", 9)));
    ExpectResult(client.State(Mode()), true, 9, true);
    EXPECT_TRUE(client.Process(PublishCommand(L"InsertCandidate")));
    ExpectResult(client.State(Candidate()), true, 1, true);
    ExpectResult(client.State(Mode()), false, 9, false);
}

TEST_F(SCSClientTest, KeyWithoutObjectLeavesTheClientAsItWas) {
    CSCSClient client;
    client.Register(Candidate());
    EXPECT_TRUE(client.Process(PublishCommand(L"InsertCandidate")));
    EXPECT_FALSE(client.Process(Key(CThreadSynch::TsInvalidHandle, m_thread)));
    EXPECT_FALSE(client.Process(Key(0, -1)));
    EXPECT_TRUE(client.Changed());
    ExpectResult(client.State(Candidate()), true, 1, true);

    const Key key = PublishCommand(L"RemoveCandidate");
    Service().Terminate();
    EXPECT_FALSE(client.Process(key));
    ExpectResult(client.State(Candidate()), true, 1, true);
    Service().Initialize([](const CSimpleCallbackDataPacket&) {});
}

TEST_F(SCSClientTest, ShortListShowsInvalidChangedAndUnchangedMachines) {
    // One crafted object: machine 0 changed to 1, machine 1 not valid, machine 2 valid at 0.
    CSCSClient client;
    client.RegisterAll();
    CSCSVector state{};
    state.state[0] = 1;
    state.flags[0] = 1;
    state.flags[2] = 1;
    client.Process(PublishVector(state));
    wchar_t buffer[200];
    client.ToString(buffer, 3);
    EXPECT_STREQ(buffer, L"*1 x 0 ");
    client.ToString(buffer, 0);
    EXPECT_STREQ(buffer, L"");
    client.ToString(buffer, 100);
    EXPECT_EQ(std::wstring(buffer).size(), 7u + 2u * (CSCSClient::Width - 3));
}

TEST_F(SCSClientTest, TextNamesTheChangedMachinesBackToBack) {
    CSCSClient client;
    client.RegisterAll();
    CSCSVector state{};
    state.state[Candidate().MyId()] = 1;
    state.flags[Candidate().MyId()] = 1;
    state.state[Measure().MyId()] = 2;
    state.flags[Measure().MyId()] = 1;
    client.Process(PublishVector(state));
    const CString candidate = CString(L"Candidate: inserted");
    const CString measure = CString(L"Measure: on");
    const CString expected = Candidate().MyId() < Measure().MyId() ? candidate + measure : measure + candidate;
    EXPECT_EQ(client.ToString(), expected);
}

TEST_F(SCSClientTest, CopyTakesTheWholeClient) {
    CSCSClient client;
    client.Register(Mode());
    client.Process(PublishCommand(L"BeginMode", 2));
    CSCSClient copy;
    copy = client;
    ExpectResult(copy.State(Mode()), true, 2, true);
    EXPECT_FALSE(copy.Process(PublishCommand(L"BeginMode", 2)));
}

// A machine that knows no command, to fill the manager's machine list.
class SpareMachine : public CStateMachineBase {
public:
    CString StateText(int state) const override {
        CString text;
        text.Format(L"spare-%d", state);
        return text;
    }

private:
    bool ProcessCommand(const CControlSequencerCommand&) override { return false; }
};

TEST_F(SCSClientTest, MachineBeyondTheVectorWidthIsRefusedByManagerAndClient) {
    // Filled once per process: the list holds these machines until the process ends.
    static SpareMachine* lastAccepted = nullptr;
    static SpareMachine* refused = nullptr;
    for (int i = 0; i < CSCSVector::Width + 1 && !refused; ++i) {
        auto* machine = new SpareMachine;
        if (machine->MyId() == CStateMachineBase::InvalidId)
            refused = machine;
        else
            lastAccepted = machine;
    }
    ASSERT_NE(refused, nullptr);
    ASSERT_NE(lastAccepted, nullptr);
    EXPECT_EQ(lastAccepted->MyId(), CSCSVector::Width - 1);
    EXPECT_EQ(Manager().ProcessCommand(CControlSequencerCommand(L"Reset", 0, -1)), Candidate().MyId());

    CSCSClient client;
    for (const std::function<void()>& use :
         std::vector<std::function<void()>>{[&] { client.Register(*refused); }, [&] { client.State(*refused); }}) {
        try {
            use();
            ADD_FAILURE() << "no out-of-range failure";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "invalid bitset<N> position");
        }
    }

    // The last id the manager gives is followed like any other.
    client.RegisterAll();
    CSCSVector state{};
    state.state[lastAccepted->MyId()] = 5;
    state.flags[lastAccepted->MyId()] = 1;
    EXPECT_TRUE(client.Process(PublishVector(state)));
    ExpectResult(client.State(*lastAccepted), true, 5, true);
    EXPECT_EQ(client.ToString(), CString(L"StateMachineBase: spare-5"));
}

}  // namespace
