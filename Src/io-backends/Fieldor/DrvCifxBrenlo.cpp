/*
 * Shares one cifX driver handle and one channel per board among the modules that use them.
 * OpenBoard goes to the library only for a board's first user, and CloseBoard only for its last.
 * Exchange and WriteOutputs need a counted board and pass on the library's result code.
 */
#include "io-backends/Fieldor/DrvCifxBrenlo.h"

#include "Bellcove/PrWin.h"

#include <cstdio>

namespace {

constexpr uint32_t kInformationSize = 109;
constexpr uint32_t kTimeout = 10;

// Prints the code in hexadecimal and hands it back unchanged, so a failing step can report and
// return in one statement.
int Report(wchar_t const* format, int32_t result) {
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, format, static_cast<unsigned>(result));
    return result;
}

}  // namespace

CDrvCifxBrenlo& CDrvCifxBrenlo::Instance() {
    static CDrvCifxBrenlo driver;
    return driver;
}

int CDrvCifxBrenlo::OpenBoard(int board) {
    if (board < 0 || board >= kBoards)
        return cifx::CIFX_INVALID_BOARD;
    if (m_counts[board] > 0) {
        ++m_counts[board];
        return 0;
    }
    // Tested by handle, not by user count: a driver opened by an attempt that failed at a later
    // step is reused here.
    if (m_driver == nullptr) {
        if (int32_t const result = cifx::xDriverOpen(&m_driver); result != cifx::CIFX_NO_ERROR) {
            m_driver = nullptr;
            return Report(L"CifxDrv: xDriverOpen failed %x\n", result);
        }
    }
    // The enumeration only has to succeed; the bytes it fills in are not read.
    unsigned char information[kInformationSize] = {};
    if (int32_t const result =
            cifx::xDriverEnumBoards(m_driver, static_cast<uint32_t>(board), kInformationSize, information);
        result != cifx::CIFX_NO_ERROR)
        return Report(L"CifxDrv: xDriverEnumBoards failed %x\n", result);
    char name[10] = {};
    // Board 3 gives "cifX3". The number is a single character, so this form holds for boards 0 to
    // 9.
    std::snprintf(name, sizeof name, "cifX%c", static_cast<char>('0' + board));
    if (int32_t const result = cifx::xChannelOpen(m_driver, name, 0, &m_channels[board]);
        result != cifx::CIFX_NO_ERROR) {
        m_channels[board] = nullptr;
        return Report(L"CifxDrv: xChannelOpen failed %x\n", result);
    }
    // Counted only after the channel is open: a count above zero is what tells the exchange
    // methods that m_channels[board] can be used.
    ++m_counts[board];
    return 0;
}

int CDrvCifxBrenlo::CloseBoard(int board) {
    if (board < 0 || board >= kBoards || m_counts[board] <= 0)
        return 0;
    if (--m_counts[board] > 0)
        return 0;
    cifx::xChannelClose(m_channels[board]);
    m_channels[board] = nullptr;
    // This board's count has already dropped and its channel is closed, so the driver goes last,
    // after every channel.
    if (!AnyOpen() && m_driver != nullptr) {
        cifx::xDriverClose(m_driver);
        m_driver = nullptr;
    }
    return 0;
}

int CDrvCifxBrenlo::Exchange(unsigned board, unsigned char const* output, int outputLength, int outputStart,
                             unsigned char* input, int inputLength, int inputStart) {
    if (board >= static_cast<unsigned>(kBoards) || m_counts[board] <= 0)
        return cifx::CIFX_INVALID_BOARD;
    // Checked before the casts below, which would turn -1 into 4294967295.
    if (inputLength < 0 || outputLength < 0 || inputStart < 0 || outputStart < 0)
        return cifx::CIFX_INVALID_PARAMETER;
    // Inputs are read first, and the outputs are written even if that read failed. When both calls
    // fail, the caller gets the read's code.
    int32_t const read = cifx::xChannelIORead(m_channels[board], 0, static_cast<uint32_t>(inputStart),
                                              static_cast<uint32_t>(inputLength), input, kTimeout);
    int32_t const written = cifx::xChannelIOWrite(m_channels[board], 0, static_cast<uint32_t>(outputStart),
                                                  static_cast<uint32_t>(outputLength), output, kTimeout);
    return read != cifx::CIFX_NO_ERROR ? read : written;
}

int CDrvCifxBrenlo::WriteOutputs(unsigned board, unsigned char const* output, int outputLength, int outputStart) {
    if (board >= static_cast<unsigned>(kBoards) || m_counts[board] <= 0)
        return cifx::CIFX_INVALID_BOARD;
    if (outputLength < 0 || outputStart < 0)
        return cifx::CIFX_INVALID_PARAMETER;
    return cifx::xChannelIOWrite(m_channels[board], 0, static_cast<uint32_t>(outputStart),
                                 static_cast<uint32_t>(outputLength), output, kTimeout);
}
