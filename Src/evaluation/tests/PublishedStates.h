#pragma once
// The test-run state machines of the process with the synchronisation service initialised for
// one registered thread of the test program: each command changes a machine and is published,
// and the key of the published object comes back.

#include "Runcible/SystemControlState.h"
#include "Runcible/ThreadSynch.h"

#include <gtest/gtest.h>

namespace verdantest {

class PublishedStates {
public:
    PublishedStates() {
        static int const thread = CThreadSynch::ThreadSynch().RegisterThread(L"VerdanTests");
        m_thread = thread;
        CCandidateMachine::CandidateMachine();
        CMeasureMachine::MeasureMachine();
        CModeMachine::ModeMachine();
        CSCSManager::SCSManager().Clear();
        CThreadSynch::ThreadSynch().Initialize([](CSimpleCallbackDataPacket const& packet) { packet.CallDelegate(); });
    }
    ~PublishedStates() { CThreadSynch::ThreadSynch().Terminate(); }
    PublishedStates(PublishedStates const&) = delete;
    PublishedStates& operator=(PublishedStates const&) = delete;

    // "InsertCandidate", "BeginMode" (arg: the mode), "StartAcousticMeasurement", ...
    CThreadSynch::Key Command(wchar_t const* text, long arg = 0) {
        CSCSManager& manager = CSCSManager::SCSManager();
        EXPECT_GE(manager.ProcessCommand(CControlSequencerCommand(text, arg, -1)), 0);
        int const handle = CThreadSynch::ThreadSynch().Publish(manager.CurrentState(), CSCDelivery(), CSCDelivery());
        manager.OnPostPublish();
        return CThreadSynch::Key(handle, m_thread);
    }

private:
    int m_thread = -1;
};

}  // namespace verdantest
