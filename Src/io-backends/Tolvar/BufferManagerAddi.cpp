/*
 * Maps the digital lines of one board to two byte arrays, one byte per group. PostCreate opens the
 * board and trims both lengths to its complete groups; RefreshBuffers does nothing unless that
 * succeeded. Each cycle then reads into m_input and drives the lines from m_output, while
 * m_lastWritten keeps the previous outputs to find the lines that changed. The open call reports
 * success as 0, the other checked driver calls as nonzero.
 */
#include "io-backends/Tolvar/BufferManagerAddi.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CBufferManagerAddi, CBufferManager)

namespace {

void Internal(wchar_t const* text) { PrWin::Output(text, PrWin::CatInternal, PrWin::StyleLine); }

// The first failing call of a cycle names the failure.
template <class... Args>
void NoteFirst(CString& failed, wchar_t const* format, Args... args) {
    // An empty text at the end of a cycle therefore means that no call failed.
    if (failed.IsEmpty())
        failed.Format(format, args...);
}

}  // namespace

CBufferManagerAddi::CBufferManagerAddi() {
    m_inputLength = kMaxBytes;
    m_outputLength = kMaxBytes;
}

CBufferManagerAddi::~CBufferManagerAddi() {
    // The groups in use are switched off while the handle is still open. After a failed start
    // there is nothing to undo, and the driver is not called.
    if (m_initialised) {
        for (int group = 0; group < m_outputLength; ++group)
            addidata::ADDIDATA_Set8DigitalOutputsOff(m_handle, static_cast<uint8_t>(group), 0xFF);
        addidata::ADDIDATA_CloseWin32Driver(m_handle);
    }
    m_handle = nullptr;
    m_initialised = false;
}

void CBufferManagerAddi::PostCreate() {
    CBufferManager::PostCreate();
    // The arrays hold kMaxBytes each and the loops run to these lengths, so a larger value must
    // not get past this point.
    m_inputLength = std::min(m_inputLength, kMaxBytes);
    m_outputLength = std::min(m_outputLength, kMaxBytes);
    CSeaBase::ApplicationSea()->LookupInt(lookup::readonly, Name() + L"_BoardNr", m_boardNr);
    m_initialised = Initialise();
    if (m_initialised)
        PrWin::Output(L"ADDIDATA initialisiert.", PrWin::CatInternal, PrWin::StyleLine);
}

// Backs out of a start that failed after the open. m_initialised is then false, so the destructor
// does not close the handle again.
void CBufferManagerAddi::Close() {
    addidata::ADDIDATA_CloseWin32Driver(m_handle);
    m_handle = nullptr;
}

// The board number chooses the board; the driver knows boards 0 to 3.
bool CBufferManagerAddi::Initialise() {
    if (m_boardNr < 0 || m_boardNr > 3) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"ADDIDATA: board number %d outside 0 to 3\n", m_boardNr);
        return false;
    }
    if (addidata::ADDIDATA_OpenWin32Driver(m_boardNr, &m_handle) != 0) {
        m_handle = nullptr;
        Internal(L"ADDIDATA_OpenWin32Driver Error\n");
        return false;
    }
    uint16_t inputs = 0;
    if (addidata::ADDIDATA_GetNumberOfDigitalInputs(m_handle, &inputs) == 0) {
        Internal(L"ADDIDATA_GetNumberOfDigitalInputs Error\n");
        Close();
        return false;
    }
    uint16_t outputs = 0;
    if (addidata::ADDIDATA_GetNumberOfDigitalOutputs(m_handle, &outputs) == 0) {
        Internal(L"ADDIDATA_GetNumberOfDigitalOutputs Error\n");
        Close();
        return false;
    }
    // Incomplete groups are not exchanged.
    m_inputLength = std::min(m_inputLength, inputs / 8);
    // Integer division drops a partial group: 20 outputs give 2 bytes and the last 4 lines are
    // left alone. Fewer than 8 give length 0, and the output loops do nothing.
    m_outputLength = std::min(m_outputLength, outputs / 8);
    addidata::ADDIDATA_EnableDigitalIo(m_handle);
    // A trial read of each group; the values are thrown away. A group that cannot be read stops
    // the start here instead of failing in each cycle.
    for (int group = 0; group < m_inputLength; ++group) {
        uint8_t scratch = 0;
        if (addidata::ADDIDATA_Read8DigitalInputs(m_handle, static_cast<uint8_t>(group), &scratch) == 0) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"ADDIDATA_Read8DigitalInputs Error Byte %d\n",
                          group + 1);
            Close();
            return false;
        }
    }
    // Starts with the output groups off, which agrees with the zeros in m_lastWritten, so the
    // first cycle computes its changes from the real state.
    for (int group = 0; group < m_outputLength; ++group) {
        if (addidata::ADDIDATA_Set8DigitalOutputsOff(m_handle, static_cast<uint8_t>(group), 0xFF) == 0) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"ADDIDATA_Set8DigitalOutputsOff Error Byte %d\n",
                          group + 1);
            Close();
            return false;
        }
    }
    return true;
}

// A positive side means the inputs and a negative one the outputs; 0 is left to the base class.
char* CBufferManagerAddi::GetBuffer(int side) {
    if (side > 0)
        return m_input;
    if (side < 0)
        return m_output;
    return CBufferManager::GetBuffer(side);
}

// Inputs first, then each output group switched off where it changed and on where it is 1, so
// the group shows exactly its byte.
void CBufferManagerAddi::RefreshBuffers() {
    if (!m_initialised)
        return;
    CString failed;
    for (int group = 0; group < m_inputLength; ++group) {
        uint8_t value = 0;
        // After a failed read the group keeps the byte of its last good read.
        if (addidata::ADDIDATA_Read8DigitalInputs(m_handle, static_cast<uint8_t>(group), &value) == 0)
            NoteFirst(failed, L"ADDIDATA_Read8DigitalInputs Byte %d", group + 1);
        else
            m_input[group] = static_cast<char>(value);
    }
    for (int group = 0; group < m_outputLength; ++group) {
        auto const changed = static_cast<uint8_t>(m_output[group] ^ m_lastWritten[group]);
        if (addidata::ADDIDATA_Set8DigitalOutputsOff(m_handle, static_cast<uint8_t>(group), changed) == 0)
            NoteFirst(failed, L"ADDIDATA_Set8DigitalOutputsOff Byte %d", group + 1);
    }
    // A loop of its own, so the off calls of all groups come before the first on call.
    for (int group = 0; group < m_outputLength; ++group) {
        if (addidata::ADDIDATA_Set8DigitalOutputsOn(m_handle, static_cast<uint8_t>(group),
                                                    static_cast<uint8_t>(m_output[group])) == 0)
            NoteFirst(failed, L"ADDIDATA_Set8DigitalOutputsOn Byte %d", group + 1);
    }
    std::copy_n(m_output, kMaxBytes, m_lastWritten);
    m_watch.Result(failed.IsEmpty(), UserIfName(), failed);
}
