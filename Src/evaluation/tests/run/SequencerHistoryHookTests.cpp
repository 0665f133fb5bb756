// What the evaluation sequencer asks of its history object: a recording stand-in installed as the
// factory before the tree is built.

#include "ScriptedRunFixture.h"

#include "evaluation/QEvSequencerHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace runtest;

class RecordingHistory : public CQEvSequencerHistory {
public:
    explicit RecordingHistory(std::vector<std::wstring>& calls) : m_calls(calls) {}
    void ReadParams() override { m_calls.push_back(L"ReadParams"); }
    void WriteParams() override { m_calls.push_back(L"WriteParams"); }
    void CreateMachines(bool learnSpectrograms) override {
        m_calls.push_back(learnSpectrograms ? L"CreateMachines spectrograms" : L"CreateMachines");
    }
    void Learn(int mode, QEval::sequencer_events_t event) override {
        m_calls.push_back(L"Learn " + std::to_wstring(mode) + L" " + std::to_wstring(static_cast<int>(event)));
    }
    bool SaveHistory() override {
        m_calls.push_back(L"SaveHistory");
        return true;
    }
    bool LoadHistory() override {
        m_calls.push_back(L"LoadHistory");
        return true;
    }
    long OnProject(unsigned long flags, void const*, wchar_t const* text) override {
        m_calls.push_back(L"OnProject " + std::to_wstring(flags) + L" " + text);
        return 0;
    }

private:
    std::vector<std::wstring>& m_calls;
};

class SequencerHistoryHook : public ScriptedRun {
protected:
    void Configure(CResourceSea& sea) override {
        sea.SetLine(L"Sequencer-Params", L"1 0 xxx 1");
        CQEvSequencerHistory::SetFactory([this](CQEvSequencer& sequencer) {
            m_owner = &sequencer;
            return std::make_unique<RecordingHistory>(m_calls);
        });
    }
    void TearDown() override {
        CQEvSequencerHistory::SetFactory({});
        ScriptedRun::TearDown();
    }

    std::vector<std::wstring> m_calls;
    CQEvSequencer* m_owner = nullptr;
};

TEST_F(SequencerHistoryHook, HistoryIsAskedAtCreationTypeChangesLearningAndProjectCommands) {
    EXPECT_EQ(m_owner, m_sequencer);
    EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"ReadParams", L"CreateMachines spectrograms"}));
    m_calls.clear();

    Run(RunObject::ScalarAboveBound);
    // The type changed from none to the lake's: saved, then loaded; every machine learns at each
    // evaluation step, errors or not.
    EXPECT_EQ(m_calls,
              (std::vector<std::wstring>{L"SaveHistory", L"LoadHistory", L"Learn 3 6", L"Learn 3 9", L"Learn 3 14"}));
    EXPECT_EQ(m_sequencer->Type(), m_instance.BaseType());
    m_calls.clear();

    Run(RunObject::Good);
    EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"Learn 3 6", L"Learn 3 9", L"Learn 3 14"})) << "the same type";
    m_calls.clear();

    EXPECT_EQ(m_sequencer->CommandDispatcher()->ProcessCommand(L"Project", 4, nullptr, L"/backup"), 0);
    m_sequencer->WriteParams();
    EXPECT_EQ(m_calls, (std::vector<std::wstring>{L"OnProject 4 /backup", L"WriteParams"}));
}

TEST_F(ScriptedRun, WithoutHistoryBackupAndRestoreFail) {
    EXPECT_EQ(m_sequencer->History(), nullptr);
    EXPECT_EQ(m_sequencer->CommandDispatcher()->ProcessCommand(L"Project", 4, nullptr, L"/backup"), 1);
    EXPECT_EQ(m_sequencer->CommandDispatcher()->ProcessCommand(L"Project", 8, nullptr, L"/backup"), 1);
    EXPECT_EQ(m_sequencer->CommandDispatcher()->ProcessCommand(L"Project", 1, nullptr, L"/backup"), 0);
}

}  // namespace
