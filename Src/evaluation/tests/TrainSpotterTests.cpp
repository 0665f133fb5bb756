// The train spotter: one traced message per train, a line per wagon type enabled by the mask,
// unknown tags always, and the details of float signals, synchronisation objects and triggers,
// from carried objects and from serialised wagons alike.
#include "LearnTestSupport.h"

#include "evaluation/TrainSpotter.h"

#include "Runcible/SCSClient.h"
#include "Runcible/SystemControlState.h"
#include "Runcible/ThreadSynch.h"
#include "Runcible/Train.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"
#include "Sibrant/ResampInfo.h"
#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include <vector>

namespace {

using namespace learntest;

// A wagon type that no table knows: it carries a trigger record under the tag "Zq9!".
constexpr uint32_t kUnknownId = 'Z' | 'q' << 8 | '9' << 16 | '!' << 24;

class TrainSpotterTest : public LearnFixture {
protected:
    void SetUp() override {
        LearnFixture::SetUp();
        static const int thread = CThreadSynch::ThreadSynch().RegisterThread(L"TrainSpotterTests");
        m_thread = thread;
        // The spotter's client follows the machines that exist when the first spotter is made.
        CCandidateMachine::CandidateMachine();
        CMeasureMachine::MeasureMachine();
        CRatioTestMachine::RatioTestMachine();
        CFlowControlMachine::FlowControlMachine();
        CModeMachine::ModeMachine();
        CSgwEgwMachine::SgwEgwMachine();
        CSCSManager::SCSManager().Clear();
        CThreadSynch::ThreadSynch().Initialize([](const CSimpleCallbackDataPacket& packet) { packet.CallDelegate(); });
        m_spotterObject = std::make_unique<CTrainSpotter>();
        m_signal.clavis().Mode(3);
        m_signal.clavis().Instrument(1001);
        m_signal.clavis().Channel(1);
        m_signal.clavis().Location(5);
        m_signal.clavis().Parameter(150);
        m_signal.clavis().Sensor(2);
        ForgetEarlierStates();
    }
    void TearDown() override {
        CThreadSynch::ThreadSynch().Terminate();
        LearnFixture::TearDown();
    }

    // Every spotter shares one state-machine client for the whole process, which remembers the
    // states of the objects an earlier test spotted: show it one object that marks every machine
    // at state 0, so that each test starts from the cleared manager's view.
    void ForgetEarlierStates() {
        CSCSVector cleared{};
        for (uint32_t& flags : cleared.flags)
            flags = 1;
        const int handle = CThreadSynch::ThreadSynch().Publish(cleared, CSCDelivery(), CSCDelivery());
        CTrain train;
        CThreadSynch::Key key(handle, m_thread);
        train.couple(key);
        OutputCapture output;
        (*m_spotterObject)(train, 0x20);
    }

    // The key of an object published with the state after the command.
    CThreadSynch::Key Publish(const wchar_t* command, long number = 0) {
        EXPECT_GE(CSCSManager::SCSManager().ProcessCommand(CControlSequencerCommand(command, number, -1)), 0);
        const int handle =
            CThreadSynch::ThreadSynch().Publish(CSCSManager::SCSManager().CurrentState(), CSCDelivery(), CSCDelivery());
        CSCSManager::SCSManager().OnPostPublish();
        return CThreadSynch::Key(handle, m_thread);
    }

    // A train of every wagon type (the key given) and one of an unknown tag.
    CTrain EveryWagon(CThreadSynch::Key& key) {
        CTrain train;
        train.couple(m_scalar);
        train.couple(m_target);
        train.couple(m_raw);
        train.couple(m_signal);
        train.couple(m_resamp);
        train.couple(key);
        train.couple(m_speed);
        train.couple(m_slow);
        train.couple(m_trigger);
        const CTrain::SWagon unknown{kUnknownId, 0, &m_trigger, nullptr};
        train.append(&unknown);
        return train;
    }

    // The body of the one message the spotter traces for the train.
    std::wstring Spot(CTrain const& train, int mask) {
        OutputCapture output;
        (*m_spotterObject)(train, mask);
        auto const reports = output.reports();
        EXPECT_EQ(reports.size(), 1u);
        if (reports.empty())
            return L"";
        EXPECT_EQ(reports[0].category, PrWin::CatDebugging);
        const std::wstring& text = reports[0].text;
        const size_t body = text.find(L") : ");
        EXPECT_NE(text.find(L"TrainSpotter.cpp("), std::wstring::npos) << text;
        return body == std::wstring::npos ? text : text.substr(body + 4);
    }

    std::wstring KeyText() {
        return std::wstring(
            m_instance.FormatClavisText(QClavis(3, 1001, 1, 5, 150, 2), std::bitset<6>().set()).GetString());
    }

    int m_thread = -1;
    std::unique_ptr<CTrainSpotter> m_spotterObject;
    CMeasuringResultScalar m_scalar;
    CMeasuringResultScalarTarget m_target;
    CTypedSignal<uint32_t> m_raw;
    CSignalieee32 m_signal;
    CResampInfo m_resamp;
    CDzPulsListe m_speed;
    CFueGroeHopListe m_slow;
    CTriggerInfo m_trigger{2, STriggerInfoPOD::leave, 4294967301ll};
};

TEST_F(TrainSpotterTest, EveryWagonTypeHasItsLine) {
    CThreadSynch::Key key = Publish(L"InsertCandidate");
    CSCSClient reference;
    reference.RegisterAll();
    ASSERT_TRUE(reference.Process(key));
    const std::wstring tso = reference.ToString().GetString();
    ASSERT_FALSE(tso.empty());

    EXPECT_EQ(Spot(EveryWagon(key), 0x1FF), L"<train>\n"
                                            L"  scalar result\n"
                                            L"  scalar target\n"
                                            L"  raw signal\n"
                                            L"  Float signal: " +
                                                KeyText() +
                                                L"\n"
                                                L"  resampling info\n"
                                                L"  TSO " +
                                                tso +
                                                L"\n"
                                                L"  speed list\n"
                                                L"  slow cv list\n"
                                                L"  Trigger 'Torque': 'leave' at cell 4294967301\n"
                                                L"  wagon with Unknown ID 'Zq9!'\n"
                                                L"</train>\n");
}

TEST_F(TrainSpotterTest, TheMaskChoosesTypesAndUnknownTagsAlwaysShow) {
    CThreadSynch::Key key(-1, m_thread);
    const struct {
        int mask;
        const wchar_t* body;
    } cases[] = {
        {0, L"<train>\n  wagon with Unknown ID 'Zq9!'\n</train>\n"},
        {0x1, L"<train>\n  scalar result\n  wagon with Unknown ID 'Zq9!'\n</train>\n"},
        {0x4 | 0x10 | 0x40 | 0x80,
         L"<train>\n  raw signal\n  resampling info\n  speed list\n  slow cv list\n  wagon with Unknown ID "
         L"'Zq9!'\n</train>\n"},
        {0x100, L"<train>\n  Trigger 'Torque': 'leave' at cell 4294967301\n  wagon with Unknown ID 'Zq9!'\n</train>\n"},
        {0x20, L"<train>\n  wagon with Unknown ID 'Zq9!'\n</train>\n"},  // a key of no object
    };
    for (auto const& c : cases)
        EXPECT_EQ(Spot(EveryWagon(key), c.mask), c.body) << c.mask;
}

TEST_F(TrainSpotterTest, AnEmptyTrainOrNothingToShowIsAnEmptyTrain) {
    EXPECT_EQ(Spot(CTrain(), 0x1FF), L"<train/>\n");
    CTrain scalars;
    scalars.couple(m_scalar);
    EXPECT_EQ(Spot(scalars, 0x1FE), L"<train/>\n");
}

TEST_F(TrainSpotterTest, SerialisedWagonsAreReadInPlace) {
    CTrain train;
    train.couple(m_signal);
    train.couple(m_trigger);
    std::vector<uint8_t> bytes(train.len());
    train.write(bytes.data());
    CTrain received;
    ASSERT_EQ(received.read(bytes.data()), bytes.size());
    ASSERT_EQ(received.begin()->object, nullptr);
    EXPECT_EQ(Spot(received, 0x1FF), L"<train>\n  Float signal: " + KeyText() +
                                         L"\n  Trigger 'Torque': 'leave' at cell 4294967301\n</train>\n");
}

TEST_F(TrainSpotterTest, AWagonWhoseObjectIsNotOfItsTypeHasNoLine) {
    CTrain train;
    const CTrain::SWagon wrong{static_cast<uint32_t>(MarshalingYard::ID<CTriggerInfo>::id()), 0, &m_resamp, nullptr};
    train.append(&wrong);
    EXPECT_EQ(Spot(train, 0x1FF), L"<train/>\n");
}

TEST_F(TrainSpotterTest, ASynchronisationObjectIsShownOnlyWhenItChangesTheClientsView) {
    // The spotters' client is process-wide: an earlier spotter may have shown this state already.
    CThreadSynch::Key first = Publish(L"InsertCandidate");
    CTrain train;
    train.couple(first);
    Spot(train, 0x20);
    EXPECT_EQ(Spot(train, 0x20), L"<train/>\n") << "the same object again changes nothing";

    CThreadSynch::Key second = Publish(L"StartAcousticMeasurement");
    CTrain next;
    next.couple(second);
    CSCSClient reference;
    reference.RegisterAll();
    reference.Process(first);
    ASSERT_TRUE(reference.Process(second));
    EXPECT_EQ(Spot(next, 0x20), L"<train>\n  TSO " + std::wstring(reference.ToString().GetString()) + L"\n</train>\n");
    EXPECT_EQ(Spot(next, 0x20), L"<train/>\n");
}

TEST_F(TrainSpotterTest, CopiesShareOneTable) {
    CTrainSpotter copy(*m_spotterObject);
    CTrainSpotter other;
    other = copy;
    CTrain train;
    train.couple(m_resamp);
    OutputCapture output;
    other(train, 0x10);
    ASSERT_EQ(output.reports().size(), 1u);
    EXPECT_NE(output.reports()[0].text.find(L"<train>\n  resampling info\n</train>\n"), std::wstring::npos);
}

}  // namespace
