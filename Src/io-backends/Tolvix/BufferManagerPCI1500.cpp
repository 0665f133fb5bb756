/*
 * Exchanges two input and two output ports of one board with byte arrays in each cycle. PostCreate
 * runs Initialise, which finds the board's slot, takes a handle, tests the board and enables its
 * outputs; RefreshBuffers does nothing unless this succeeded. Checked library calls report success
 * as 0, except the slot search, which returns the number of boards. The library counts ports from
 * 1, the arrays from 0.
 */
#include "io-backends/Tolvix/BufferManagerPCI1500.h"

#include "io-backends/simcard/Apci1500.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CBufferManagerPCI1500, CBufferManager)

namespace {

constexpr uint16_t kAllOutputs = 0xFFFF;

template <class... Args>
void Internal(wchar_t const* format, Args... args) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, format, args...);
}

// The first failing call of a cycle names the failure.
template <class... Args>
void NoteFirst(CString& failed, wchar_t const* format, Args... args) {
    if (failed.IsEmpty())
        failed.Format(format, args...);
}

}  // namespace

CBufferManagerPCI1500::CBufferManagerPCI1500() {
    m_inputLength = kPorts;
    m_outputLength = kPorts;
}

CBufferManagerPCI1500::~CBufferManagerPCI1500() {
    if (m_initialised) {
        // The lines are reset first, then the outputs are disabled, and the handle goes last
        // because both calls need it.
        apci1500::APCI1500_OutputReset(m_handle, kAllOutputs);
        apci1500::APCI1500_OutputOff(m_handle);
        apci1500::APCI1500_CloseBoardHandle(m_handle);
    }
    m_handle = 0;
    m_initialised = false;
}

void CBufferManagerPCI1500::PostCreate() {
    CBufferManager::PostCreate();
    // The arrays hold kPorts bytes each, so no larger length may stay in force.
    m_inputLength = std::min(m_inputLength, static_cast<int>(kPorts));
    m_outputLength = std::min(m_outputLength, static_cast<int>(kPorts));
    CSeaBase::ApplicationSea()->LookupInt(lookup::readonly, Name() + L"_BoardNr", m_boardNr);
    m_initialised = Initialise();
}

// Gives the handle back when a start fails. m_initialised is then false, so the destructor does
// not close it a second time.
void CBufferManagerPCI1500::Release() {
    apci1500::APCI1500_CloseBoardHandle(m_handle);
    m_handle = 0;
}

// The steps build on each other: slot list, handle, tests, outputs. True is returned only with the
// outputs enabled and reset.
bool CBufferManagerPCI1500::Initialise() {
    if (int32_t const result = apci1500::APCI1500_InitCompiler(0); result != 0) {
        Internal(L"APCI1500_InitCompiler Error\n");
        return false;
    }
    uint8_t slots[8] = {};
    int32_t const found = apci1500::APCI1500_GetPCISlot(slots);
    if (found <= 0) {
        Internal(L"No PCI1500 board or GetPCISlot Error: %d\n", found);
        return false;
    }
    // The slot list has 8 entries, so the number found is capped before it limits the index: with
    // 2 boards 0 and 1 are accepted, with 10 only 0 to 7.
    if (m_boardNr < 0 || m_boardNr >= std::min(found, 8)) {
        Internal(L"PCI1500: board number %d, but %d boards found\n", m_boardNr, found);
        return false;
    }
    if (int32_t const result = apci1500::APCI1500_SetBoardInformation(slots[m_boardNr], &m_handle); result != 0) {
        Internal(L"Set Board Information Error: %d\n", result);
        Release();
        return false;
    }
    uint32_t baseAddress = 0;
    uint8_t irq = 0;
    uint8_t slot = 0;
    // The three values serve only the closing message, yet a failure here still ends the start.
    if (int32_t const result = apci1500::APCI1500_GetHardwareInformation(m_handle, &baseAddress, &irq, &slot);
        result != 0) {
        Internal(L"Get Hardware Information Error: %d\n", result);
        Release();
        return false;
    }
    uint32_t inputs = 0;
    // Only the success of the call counts; the input state it delivers is not used.
    if (int32_t const result = apci1500::APCI1500_TestInput(m_handle, &inputs); result != 0) {
        Internal(L"Test Input Error: %d\n", result);
        Release();
        return false;
    }
    if (int32_t const result = apci1500::APCI1500_OutputOn(m_handle); result != 0) {
        Internal(L"Output On Error: %d\n", result);
        Release();
        return false;
    }
    // Brings the lines to the state that the zeros in m_lastWritten stand for, so the first
    // cycle's comparison starts from the truth.
    if (int32_t const result = apci1500::APCI1500_OutputReset(m_handle, kAllOutputs); result != 0) {
        Internal(L"Output Reset Error: %d\n", result);
        // The outputs were enabled just above, so this path has to disable them as well, while the
        // handle is still valid.
        apci1500::APCI1500_OutputOff(m_handle);
        Release();
        return false;
    }
    Internal(L"PCI1500 initialisiert. BaseAddr: %X, IRQ: %d, Slot: %d\n", baseAddress, static_cast<int>(irq),
             static_cast<int>(slot));
    return true;
}

// A positive side means the inputs and a negative one the outputs; 0 is left to the base class.
char* CBufferManagerPCI1500::GetBuffer(int side) {
    if (side > 0)
        return m_input;
    if (side < 0)
        return m_output;
    return CBufferManager::GetBuffer(side);
}

// Both ports whatever the lengths: inputs first, then each output port switched off where it
// changed and on where it is 1.
void CBufferManagerPCI1500::RefreshBuffers() {
    if (!m_initialised)
        return;
    CString failed;
    for (int port = 0; port < kPorts; ++port) {
        uint8_t value = 0;
        // A port whose read fails keeps the byte of its last good read.
        if (apci1500::APCI1500_Read8DigitalInput(m_handle, static_cast<uint8_t>(port + 1), &value) != 0)
            NoteFirst(failed, L"read of port %d", port + 1);
        else
            m_input[port] = static_cast<char>(value);
    }
    for (int port = 0; port < kPorts; ++port) {
        auto const changed = static_cast<uint8_t>(m_output[port] ^ m_lastWritten[port]);
        if (apci1500::APCI1500_Set8DigitalOutputOff(m_handle, static_cast<uint8_t>(port + 1), changed) != 0)
            NoteFirst(failed, L"switching off port %d", port + 1);
    }
    for (int port = 0; port < kPorts; ++port) {
        // Takes the whole byte, not just the changes, so each line that should be on is set again
        // in each cycle. Both ports have had their off call by now.
        if (apci1500::APCI1500_Set8DigitalOutputOn(m_handle, static_cast<uint8_t>(port + 1),
                                                   static_cast<uint8_t>(m_output[port])) != 0)
            NoteFirst(failed, L"switching on port %d", port + 1);
    }
    std::copy_n(m_output, kPorts, m_lastWritten);
    // Called after good cycles too, then with an empty text.
    m_watch.Result(failed.IsEmpty(), UserIfName(), failed);
}
