#pragma once
// The state of a test run: the commands that drive it and the pool of commands still waiting for
// their receipts, the six state machines (one per aspect of the run), and the manager that owns
// the state vector, routes commands to the machines and carries receipts back to the sender.

#include "Runcible/SimpleDataPacket.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include "Runcible/RuncibleExport.h"

// A named test-run command with a numeric argument and the sender's tag (-1: none yet).
class RUNCIBLE_EXPORT CControlSequencerCommand {
public:
    CControlSequencerCommand(const CString& command = CString(), long numArg = 0, long tag = -1);
    CControlSequencerCommand(const wchar_t* command, long numArg, long tag);
    // Text, numeric argument and tag from the packet; the string argument does not travel.
    explicit CControlSequencerCommand(const CSimpleDataPacket& packet);
    CControlSequencerCommand(const CControlSequencerCommand& other);
    CControlSequencerCommand& operator=(const CControlSequencerCommand& other);
    ~CControlSequencerCommand();

    // NumArg = numeric argument, wide text = command text, KeyArg = tag.
    CSimpleDataPacket MakePacket() const;

    const CString& Command() const { return m_command; }
    const CString& StrArg() const { return m_strArg; }
    long NumArg() const { return m_numArg; }
    int& Tag() { return m_tag; }
    int Tag() const { return m_tag; }

private:
    CString m_command;
    CString m_strArg;
    long m_numArg;
    int m_tag;
};

// A command with the calls its sender wants for the first and for the final receipt.
class RUNCIBLE_EXPORT CControlSequencerCommandPacket {
public:
    using Call = std::function<void(CSimpleDataPacket const&)>;

    CControlSequencerCommandPacket(const CControlSequencerCommand& command, const Call& firstCall,
                                   const Call& lastCall);
    CControlSequencerCommandPacket(const CControlSequencerCommandPacket& other);
    CControlSequencerCommandPacket& operator=(const CControlSequencerCommandPacket& other);
    ~CControlSequencerCommandPacket();

    const CControlSequencerCommand& Command() const { return m_command; }
    const Call& FirstCall() const { return m_firstCall; }
    const Call& LastCall() const { return m_lastCall; }

private:
    CControlSequencerCommand m_command;
    Call m_firstCall;
    Call m_lastCall;
};

// The open commands by index; the index freed last is reused first, otherwise the pool grows
// by one at the end. Belongs to one thread.
class RUNCIBLE_EXPORT CSequencerCommandPool {
public:
    CSequencerCommandPool();
    CSequencerCommandPool(const CSequencerCommandPool& other);
    CSequencerCommandPool& operator=(const CSequencerCommandPool& other);
    ~CSequencerCommandPool();

    int insert(const CControlSequencerCommand& command);
    // An index not in the pool is a failed assertion; remove then returns an empty command and
    // changes nothing, find returns an empty command.
    CControlSequencerCommand remove(int index);
    const CControlSequencerCommand& find(int index) const;
    // Null when the index is not in the pool.
    const CControlSequencerCommand* entry(int index) const;
    int max_index() const;
    bool empty() const;

    // One line per entry, in ascending index order: to the output window (Debugging) ...
    void prwin_out() const;
    // ... or to the debugger trace, under a header line.
    void trace_out() const;

private:
    std::map<int, CControlSequencerCommand> m_entries;
    std::vector<int> m_free;
};

// The whole test-run state: one state and one flag word per machine id. Bit 0 of a flag word
// marks the machine whose state was set last.
struct RUNCIBLE_EXPORT CSCSVector {
    static constexpr int Width = 20;
    int32_t state[Width];
    uint32_t flags[Width];
};
static_assert(sizeof(CSCSVector) == 160, "the state vector is copied byte for byte");

class CSCSManager;

// Base of the six machines. The state value lives in the manager's vector at the machine's id.
class RUNCIBLE_EXPORT CStateMachineBase {
public:
    static constexpr int InvalidId = -1;

    virtual CString StateText(int state) const = 0;
    // After every publication: an auto-reset machine returns to 0.
    virtual void OnPostPublish();

    int MyId() const { return m_id; }
    const wchar_t* MachineName() const { return m_name; }
    bool IsAutoReset() const { return m_autoReset; }

protected:
    // Registers the machine with the manager, which gives the id.
    explicit CStateMachineBase(bool autoReset = false);
    virtual ~CStateMachineBase();

    void SetState(int state);
    void SetMyName(const wchar_t* name);
    // The machine's state in the manager's current vector.
    int CurrentState() const;

private:
    friend class CSCSManager;
    // True when the command's text is one of this machine's; its state is then set.
    virtual bool ProcessCommand(const CControlSequencerCommand& command) = 0;

    int m_id;
    wchar_t m_name[64];
    bool m_autoReset;
};

// The test object: inserted, removed, aborted, milestone, end of test.
class RUNCIBLE_EXPORT CCandidateMachine : public CStateMachineBase {
public:
    static CCandidateMachine& CandidateMachine();
    ~CCandidateMachine() override;

    static const wchar_t* const Reset;
    static const wchar_t* const InsertCandidate;
    static const wchar_t* const RemoveCandidate;
    static const wchar_t* const AbortCandidate;
    static const wchar_t* const Milestone;
    static const wchar_t* const EndOfTest;

    CString StateText(int state) const override;

private:
    CCandidateMachine();
    bool ProcessCommand(const CControlSequencerCommand& command) override;

    static const wchar_t* const statenames[6];
};

// The acoustic measurement, automatic or manual.
class RUNCIBLE_EXPORT CMeasureMachine : public CStateMachineBase {
public:
    static CMeasureMachine& MeasureMachine();
    ~CMeasureMachine() override;

    static const wchar_t* const StopAcousticMeasurement;
    static const wchar_t* const StartAcousticMeasurement;
    static const wchar_t* const CancelMeasurement;
    static const wchar_t* const ManualStopMeasurement;
    static const wchar_t* const ManualStartMeasurement;
    static const wchar_t* const ManualCancelMeasurement;

    CString StateText(int state) const override;

private:
    CMeasureMachine();
    bool ProcessCommand(const CControlSequencerCommand& command) override;

    static const wchar_t* const statenames[7];
};

// The ratio and differential tests; auto-reset.
class RUNCIBLE_EXPORT CRatioTestMachine : public CStateMachineBase {
public:
    static CRatioTestMachine& RatioTestMachine();
    ~CRatioTestMachine() override;

    static const wchar_t* const Intermediate;
    static const wchar_t* const StartRatioTest;
    static const wchar_t* const StartDifferentialTest;
    static const wchar_t* const TestFinished;
    static const wchar_t* const TestCancelled;

    CString StateText(int state) const override;

private:
    CRatioTestMachine();
    bool ProcessCommand(const CControlSequencerCommand& command) override;

    static const wchar_t* const statenames[5];
};

// Cut, pause and play marks of the flow control; auto-reset.
class RUNCIBLE_EXPORT CFlowControlMachine : public CStateMachineBase {
public:
    static CFlowControlMachine& FlowControlMachine();
    ~CFlowControlMachine() override;

    static const wchar_t* const Neutral;
    static const wchar_t* const CutMark;
    static const wchar_t* const PauseMark;
    static const wchar_t* const PlayMark;

    CString StateText(int state) const override;

private:
    CFlowControlMachine();
    bool ProcessCommand(const CControlSequencerCommand& command) override;
};

// The test step: its number, or -1 for none.
class RUNCIBLE_EXPORT CModeMachine : public CStateMachineBase {
public:
    static CModeMachine& ModeMachine();
    ~CModeMachine() override;

    static const wchar_t* const BeginMode;
    static const wchar_t* const EndMode;

    CString StateText(int state) const override;

private:
    CModeMachine();
    bool ProcessCommand(const CControlSequencerCommand& command) override;
};

// Gear shifts: the start (SGW) or end (EGW) of a shift between two physical modes, as a code.
// Bit 0: SGW; bits 1-14: first mode, bit 15: no first mode; bits 16-29: second mode, bit 30: no
// second mode; bit 31 only in the nil code.
class RUNCIBLE_EXPORT CSgwEgwMachine : public CStateMachineBase {
public:
    static CSgwEgwMachine& SgwEgwMachine();
    ~CSgwEgwMachine() override;

    static const wchar_t* const SgwText;
    static const wchar_t* const EgwText;

    CString StateText(int state) const override;
    // Returns to the nil code after every publication.
    void OnPostPublish() override;

    static int CodeForSGW(int physMode1, int physMode2);
    static int CodeForEGW(int physMode1, int physMode2);
    static int CodeForNil();
    static bool IsSGW(int code);
    static bool IsEGW(int code);
    static bool IsNil(int code);
    static int PhysMode1FromCode(int code);
    static int PhysMode2FromCode(int code);

private:
    CSgwEgwMachine();
    bool ProcessCommand(const CControlSequencerCommand& command) override;

    static const int SgwEgwMask;
};

// The tag and callback with which a sender wants to hear of its command.
class RUNCIBLE_EXPORT CSCDelivery {
public:
    using Call = std::function<void(CSimpleDataPacket const&)>;

    CSCDelivery();
    CSCDelivery(const CSCDelivery& other);
    CSCDelivery(int tag, const Call& callback);
    CSCDelivery& operator=(const CSCDelivery& other);
    ~CSCDelivery();

    int Tag() const { return m_tag; }
    Call Callback() const { return m_callback; }

private:
    int m_tag;
    Call m_callback;
};

// What comes back: the delivery's tag and the thread that held the object last (-1: closed,
// -2: no machine handled the command).
class RUNCIBLE_EXPORT CSCReceipt {
public:
    CSCReceipt(const CSCDelivery& delivery, int thread);
    // Tag from NumArg, thread from KeyArg.
    explicit CSCReceipt(const CSimpleDataPacket& packet);
    CSCReceipt(const CSCReceipt& other);

    CSimpleDataPacket MakePacket() const;
    int Tag() const { return m_tag; }
    int LastThread() const { return m_thread; }

private:
    int m_tag;
    int m_thread;
};

// The one owner of the test-run state. Main thread only; other threads read the copies that
// synchronisation objects carry.
class RUNCIBLE_EXPORT CSCSManager {
public:
    static CSCSManager& SCSManager();
    static CSCSManager& SystemControlStateManager();
    ~CSCSManager();

    CSCSVector& CurrentState() { return m_current; }
    // Stores the state and marks this machine, and no other, in the flag words.
    void SetState(int machineId, int state);
    // Appends the machine and returns its id. A machine already listed keeps its id; a machine
    // beyond the vector's width is refused with InvalidId.
    int RegisterStateMachine(CStateMachineBase& machine);
    // The id of the first machine, in registration order, that accepts the command; -1 when none.
    int ProcessCommand(const CControlSequencerCommand& command);
    void OnPostPublish();
    void Clear();

private:
    friend class CSCSClient;

    CSCSManager();
    CSCSManager(const CSCSManager&) = delete;
    CSCSManager& operator=(const CSCSManager&) = delete;

    const std::vector<CStateMachineBase*>& Machines() const { return m_machines; }

    std::vector<CStateMachineBase*> m_machines;
    CSCSVector m_current;
};
