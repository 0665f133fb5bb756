#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"

#include <algorithm>
#include <cwchar>

// ---- Commands ----

CControlSequencerCommand::CControlSequencerCommand(const CString& command, long numArg, long tag)
    : m_command(command), m_numArg(numArg), m_tag(static_cast<int>(tag)) {}

CControlSequencerCommand::CControlSequencerCommand(const wchar_t* command, long numArg, long tag)
    : m_command(command), m_numArg(numArg), m_tag(static_cast<int>(tag)) {}

CControlSequencerCommand::CControlSequencerCommand(const CSimpleDataPacket& packet)
    : m_command(packet.WStrArg() ? packet.WStrArg() : L""), m_numArg(packet.NumArg()), m_tag(packet.KeyArg()) {}

CControlSequencerCommand::CControlSequencerCommand(const CControlSequencerCommand& other) = default;

CControlSequencerCommand& CControlSequencerCommand::operator=(const CControlSequencerCommand& other) {
    if (&other == this)
        return *this;
    m_command = other.m_command;
    m_strArg = other.m_strArg;
    m_numArg = other.m_numArg;
    m_tag = other.m_tag;
    return *this;
}

CControlSequencerCommand::~CControlSequencerCommand() = default;

CSimpleDataPacket CControlSequencerCommand::MakePacket() const {
    CSimpleDataPacket packet(m_numArg, static_cast<const wchar_t*>(m_command));
    packet.SetKeyArg(m_tag);
    return packet;
}

CControlSequencerCommandPacket::CControlSequencerCommandPacket(const CControlSequencerCommand& command,
                                                               const Call& firstCall, const Call& lastCall)
    : m_command(command), m_firstCall(firstCall), m_lastCall(lastCall) {}

CControlSequencerCommandPacket::CControlSequencerCommandPacket(const CControlSequencerCommandPacket& other) = default;
CControlSequencerCommandPacket&
CControlSequencerCommandPacket::operator=(const CControlSequencerCommandPacket& other) = default;
CControlSequencerCommandPacket::~CControlSequencerCommandPacket() = default;

// ---- Command pool ----

CSequencerCommandPool::CSequencerCommandPool() = default;
CSequencerCommandPool::CSequencerCommandPool(const CSequencerCommandPool& other) = default;
CSequencerCommandPool& CSequencerCommandPool::operator=(const CSequencerCommandPool& other) = default;
CSequencerCommandPool::~CSequencerCommandPool() = default;

int CSequencerCommandPool::insert(const CControlSequencerCommand& command) {
    int index = static_cast<int>(m_entries.size());
    if (!m_free.empty())
        index = m_free.back();
    m_entries.emplace(index, command);
    if (!m_free.empty())
        m_free.pop_back();
    return index;
}

CControlSequencerCommand CSequencerCommandPool::remove(int index) {
    auto found = m_entries.find(index);
    ASSERT(found != m_entries.end());
    if (found == m_entries.end())
        return CControlSequencerCommand();
    CControlSequencerCommand command = found->second;
    m_entries.erase(found);
    m_free.push_back(index);
    return command;
}

const CControlSequencerCommand& CSequencerCommandPool::find(int index) const {
    static const CControlSequencerCommand none;
    const CControlSequencerCommand* command = entry(index);
    ASSERT(command != nullptr);
    return command ? *command : none;
}

const CControlSequencerCommand* CSequencerCommandPool::entry(int index) const {
    auto found = m_entries.find(index);
    return found == m_entries.end() ? nullptr : &found->second;
}

int CSequencerCommandPool::max_index() const { return m_entries.empty() ? -1 : m_entries.rbegin()->first; }

bool CSequencerCommandPool::empty() const { return m_entries.empty(); }

void CSequencerCommandPool::prwin_out() const {
    for (const auto& [index, command] : m_entries)
        PrWin::Output(PrWin::CatDebugging, L"%3d  %s  (%s %d)\n", index, command.Command(), command.StrArg(),
                      static_cast<int>(command.NumArg()));
}

void CSequencerCommandPool::trace_out() const {
    TRACE(L"Idx  Command (strArg numArg)\n");
    for ([[maybe_unused]] const auto& [index, command] : m_entries)
        TRACE(L"%3d  %s  (%s %d)\n", index, static_cast<const wchar_t*>(command.Command()),
              static_cast<const wchar_t*>(command.StrArg()), static_cast<int>(command.NumArg()));
}

// ---- Machine base ----

CStateMachineBase::CStateMachineBase(bool autoReset) : m_id(InvalidId), m_name{}, m_autoReset(autoReset) {
    SetMyName(L"StateMachineBase");
    m_id = CSCSManager::SCSManager().RegisterStateMachine(*this);
}

CStateMachineBase::~CStateMachineBase() = default;

void CStateMachineBase::OnPostPublish() {
    if (m_autoReset)
        SetState(0);
}

void CStateMachineBase::SetState(int state) {
    if (m_id != InvalidId)
        CSCSManager::SCSManager().SetState(m_id, state);
}

int CStateMachineBase::CurrentState() const {
    return m_id == InvalidId ? 0 : CSCSManager::SCSManager().CurrentState().state[m_id];
}

void CStateMachineBase::SetMyName(const wchar_t* name) {
    std::wcsncpy(m_name, name ? name : L"", std::size(m_name) - 1);
    m_name[std::size(m_name) - 1] = L'\0';
}

namespace {

// A state's text from a machine's table; a state outside it gets its number, never a read
// beyond the table.
template <size_t N>
CString TableText(const wchar_t* const (&table)[N], int state) {
    if (state >= 0 && static_cast<size_t>(state) < N)
        return CString(table[state]);
    CString text;
    text.Format(L"%d", state);
    return text;
}

// The position of the command's text among `texts`, or -1.
template <size_t N>
int Match(const CControlSequencerCommand& command, const wchar_t* const (&texts)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (command.Command() == texts[i])
            return static_cast<int>(i);
    return -1;
}

}  // namespace

// ---- Candidate ----

const wchar_t* const CCandidateMachine::Reset = L"Reset";
const wchar_t* const CCandidateMachine::InsertCandidate = L"InsertCandidate";
const wchar_t* const CCandidateMachine::RemoveCandidate = L"RemoveCandidate";
const wchar_t* const CCandidateMachine::AbortCandidate = L"AbortCandidate";
const wchar_t* const CCandidateMachine::Milestone = L"Milestone";
const wchar_t* const CCandidateMachine::EndOfTest = L"EndOfTest";
const wchar_t* const CCandidateMachine::statenames[6] = {L"invalid", L"inserted",  L"removed",
                                                         L"aborted", L"milestone", L"end_of_test"};

CCandidateMachine& CCandidateMachine::CandidateMachine() {
    static CCandidateMachine machine;
    return machine;
}

CCandidateMachine::CCandidateMachine() { SetMyName(L"Candidate"); }

CCandidateMachine::~CCandidateMachine() = default;

CString CCandidateMachine::StateText(int state) const {
    // End of test with a non-zero argument has no entry of its own.
    if (state == 6)
        return CString(statenames[5]);
    return TableText(statenames, state);
}

bool CCandidateMachine::ProcessCommand(const CControlSequencerCommand& command) {
    static const wchar_t* const texts[] = {Reset,          InsertCandidate, RemoveCandidate,
                                           AbortCandidate, Milestone,       EndOfTest};
    const int found = Match(command, texts);
    if (found < 0)
        return false;
    if (found == 5)
        SetState(command.NumArg() == 0 ? 5 : 6);
    else
        SetState(found);
    return true;
}

// ---- Measure ----

const wchar_t* const CMeasureMachine::StopAcousticMeasurement = L"StopAcousticMeasurement";
const wchar_t* const CMeasureMachine::StartAcousticMeasurement = L"StartAcousticMeasurement";
const wchar_t* const CMeasureMachine::CancelMeasurement = L"CancelMeasurement";
const wchar_t* const CMeasureMachine::ManualStopMeasurement = L"ManualStopMeasurement";
const wchar_t* const CMeasureMachine::ManualStartMeasurement = L"ManualStartMeasurement";
const wchar_t* const CMeasureMachine::ManualCancelMeasurement = L"ManualCancelMeasurement";
const wchar_t* const CMeasureMachine::statenames[7] = {L"invalid",    L"off",       L"on",           L"cancel",
                                                       L"manual_off", L"manual_on", L"manual_cancel"};

CMeasureMachine& CMeasureMachine::MeasureMachine() {
    static CMeasureMachine machine;
    return machine;
}

CMeasureMachine::CMeasureMachine() { SetMyName(L"Measure"); }

CMeasureMachine::~CMeasureMachine() = default;

CString CMeasureMachine::StateText(int state) const { return TableText(statenames, state); }

bool CMeasureMachine::ProcessCommand(const CControlSequencerCommand& command) {
    static const wchar_t* const texts[] = {StopAcousticMeasurement, StartAcousticMeasurement, CancelMeasurement,
                                           ManualStopMeasurement,   ManualStartMeasurement,   ManualCancelMeasurement};
    const int found = Match(command, texts);
    if (found < 0)
        return false;
    SetState(found + 1);
    return true;
}

// ---- Ratio test ----

const wchar_t* const CRatioTestMachine::Intermediate = L"RatioIntermediate";
const wchar_t* const CRatioTestMachine::StartRatioTest = L"StartRatioTest";
const wchar_t* const CRatioTestMachine::StartDifferentialTest = L"StartDifferentialTest";
const wchar_t* const CRatioTestMachine::TestFinished = L"RatioTestFinished";
const wchar_t* const CRatioTestMachine::TestCancelled = L"RatioTestCancelled";
const wchar_t* const CRatioTestMachine::statenames[5] = {L"intermediate", L"start_ratio", L"start_diff", L"finished",
                                                         L"cancelled"};

CRatioTestMachine& CRatioTestMachine::RatioTestMachine() {
    static CRatioTestMachine machine;
    return machine;
}

CRatioTestMachine::CRatioTestMachine() : CStateMachineBase(true) { SetMyName(L"Ratio"); }

CRatioTestMachine::~CRatioTestMachine() = default;

CString CRatioTestMachine::StateText(int state) const { return TableText(statenames, state); }

bool CRatioTestMachine::ProcessCommand(const CControlSequencerCommand& command) {
    static const wchar_t* const texts[] = {Intermediate, StartRatioTest, StartDifferentialTest, TestFinished,
                                           TestCancelled};
    const int found = Match(command, texts);
    if (found < 0)
        return false;
    SetState(found);
    return true;
}

// ---- Flow control ----

const wchar_t* const CFlowControlMachine::Neutral = L"FlowControlNeutral";
const wchar_t* const CFlowControlMachine::CutMark = L"FlowControlCutMark";
const wchar_t* const CFlowControlMachine::PauseMark = L"FlowControlPauseMark";
const wchar_t* const CFlowControlMachine::PlayMark = L"FlowControlPlayMark";

CFlowControlMachine& CFlowControlMachine::FlowControlMachine() {
    static CFlowControlMachine machine;
    return machine;
}

CFlowControlMachine::CFlowControlMachine() : CStateMachineBase(true) { SetMyName(L"FlowControl"); }

CFlowControlMachine::~CFlowControlMachine() = default;

CString CFlowControlMachine::StateText(int state) const {
    CString text;
    text.Format(L"%d", state);
    return text;
}

bool CFlowControlMachine::ProcessCommand(const CControlSequencerCommand& command) {
    static const wchar_t* const texts[] = {Neutral, CutMark, PauseMark, PlayMark};
    const int found = Match(command, texts);
    if (found < 0)
        return false;
    SetState(found);
    return true;
}

// ---- Mode ----

const wchar_t* const CModeMachine::BeginMode = L"BeginMode";
const wchar_t* const CModeMachine::EndMode = L"EndMode";

CModeMachine& CModeMachine::ModeMachine() {
    static CModeMachine machine;
    return machine;
}

CModeMachine::CModeMachine() { SetMyName(L"Mode"); }

CModeMachine::~CModeMachine() = default;

CString CModeMachine::StateText(int state) const {
    if (state == -1)
        return CString(L"($Nil)");
    CString text;
    text.Format(L"Mode-%d", state);
    return text;
}

bool CModeMachine::ProcessCommand(const CControlSequencerCommand& command) {
    if (command.Command() == BeginMode)
        SetState(static_cast<int>(command.NumArg()));
    else if (command.Command() == EndMode)
        SetState(-1);
    else
        return false;
    return true;
}

// ---- Gear shift ----

const wchar_t* const CSgwEgwMachine::SgwText = L"SGW";
const wchar_t* const CSgwEgwMachine::EgwText = L"EGW";
const int CSgwEgwMachine::SgwEgwMask = static_cast<int>(0x80000001u);

namespace {

constexpr uint32_t kNoMode = 0x4000;
constexpr uint32_t kModeBits = 0x3FFF;

uint32_t ModeField(int mode) { return mode < 0 ? kNoMode : static_cast<uint32_t>(mode) & kModeBits; }

uint32_t ShiftCode(bool sgw, int physMode1, int physMode2) {
    return (sgw ? 1u : 0u) | ModeField(physMode1) << 1 | ModeField(physMode2) << 16;
}

}  // namespace

CSgwEgwMachine& CSgwEgwMachine::SgwEgwMachine() {
    static CSgwEgwMachine machine;
    return machine;
}

CSgwEgwMachine::CSgwEgwMachine() : CStateMachineBase(true) { SetMyName(L"SgwEgw"); }

CSgwEgwMachine::~CSgwEgwMachine() = default;

CString CSgwEgwMachine::StateText(int state) const {
    CString text;
    text.Format(L"SGW/EGW-%d", state);
    return text;
}

void CSgwEgwMachine::OnPostPublish() { SetState(CodeForNil()); }

bool CSgwEgwMachine::ProcessCommand(const CControlSequencerCommand& command) {
    if (command.Command() != SgwText && command.Command() != EgwText)
        return false;
    SetState(static_cast<int>(command.NumArg()));
    return true;
}

int CSgwEgwMachine::CodeForSGW(int physMode1, int physMode2) {
    return static_cast<int>(ShiftCode(true, physMode1, physMode2));
}

int CSgwEgwMachine::CodeForEGW(int physMode1, int physMode2) {
    return static_cast<int>(ShiftCode(false, physMode1, physMode2));
}

int CSgwEgwMachine::CodeForNil() { return SgwEgwMask; }

bool CSgwEgwMachine::IsSGW(int code) { return (code & SgwEgwMask) == 1; }

bool CSgwEgwMachine::IsEGW(int code) { return (code & SgwEgwMask) == 0; }

bool CSgwEgwMachine::IsNil(int code) { return code == SgwEgwMask; }

int CSgwEgwMachine::PhysMode1FromCode(int code) {
    const uint32_t field = static_cast<uint32_t>(code) >> 1;
    return (field & kNoMode) ? -1 : static_cast<int>(field & kModeBits);
}

int CSgwEgwMachine::PhysMode2FromCode(int code) {
    const uint32_t field = static_cast<uint32_t>(code) >> 16;
    return (field & kNoMode) ? -1 : static_cast<int>(field & kModeBits);
}

// ---- Deliveries and receipts ----

CSCDelivery::CSCDelivery() : m_tag(-1) {}
CSCDelivery::CSCDelivery(const CSCDelivery& other) = default;
CSCDelivery::CSCDelivery(int tag, const Call& callback) : m_tag(tag), m_callback(callback) {}

CSCDelivery& CSCDelivery::operator=(const CSCDelivery& other) {
    if (&other == this)
        return *this;
    m_tag = other.m_tag;
    m_callback = other.m_callback;
    return *this;
}

CSCDelivery::~CSCDelivery() = default;

CSCReceipt::CSCReceipt(const CSCDelivery& delivery, int thread) : m_tag(delivery.Tag()), m_thread(thread) {}
CSCReceipt::CSCReceipt(const CSimpleDataPacket& packet) : m_tag(packet.NumArg()), m_thread(packet.KeyArg()) {}
CSCReceipt::CSCReceipt(const CSCReceipt& other) = default;

CSimpleDataPacket CSCReceipt::MakePacket() const {
    CSimpleDataPacket packet(m_tag, m_thread);
    return packet;
}

// ---- Manager ----

CSCSManager& CSCSManager::SCSManager() {
    static CSCSManager manager;
    return manager;
}

CSCSManager& CSCSManager::SystemControlStateManager() { return SCSManager(); }

CSCSManager::CSCSManager() : m_current{} { m_machines.reserve(CSCSVector::Width); }

CSCSManager::~CSCSManager() = default;

void CSCSManager::SetState(int machineId, int state) {
    m_current.state[machineId] = state;
    for (int id = 0; id < CSCSVector::Width; ++id)
        m_current.flags[id] = id == machineId ? (m_current.flags[id] | 1u) : (m_current.flags[id] & ~1u);
}

int CSCSManager::RegisterStateMachine(CStateMachineBase& machine) {
    auto listed = std::find(m_machines.begin(), m_machines.end(), &machine);
    ASSERT(listed == m_machines.end());
    if (listed != m_machines.end())
        return static_cast<int>(listed - m_machines.begin());
    ASSERT(m_machines.size() < static_cast<size_t>(CSCSVector::Width));
    if (m_machines.size() >= static_cast<size_t>(CSCSVector::Width))
        return CStateMachineBase::InvalidId;
    m_machines.push_back(&machine);
    return static_cast<int>(m_machines.size()) - 1;
}

int CSCSManager::ProcessCommand(const CControlSequencerCommand& command) {
    for (CStateMachineBase* machine : m_machines)
        if (machine->ProcessCommand(command))
            return machine->MyId();
    return -1;
}

void CSCSManager::OnPostPublish() {
    for (CStateMachineBase* machine : m_machines)
        machine->OnPostPublish();
}

void CSCSManager::Clear() {
    for (int32_t& state : m_current.state)
        state = 0;
}
