/*
 * Counts the users of each board and passes only a board's first open and last close on to the CIF
 * library. Exchange needs a board whose count is above zero, so a successful OpenBoard has to come
 * first. Results are the library's own codes, with 0 for success.
 */
#include "io-backends/Fieldane/DrvCifBrenlo.h"

#include "io-backends/simcard/Cif.h"

namespace {

constexpr long long kSixteenBits = 65536;

// Start and length each fit in 16 bits, and so does the stretch's end.
bool Fits(int start, int length) {
    // A start or length of 65536 is refused, though a stretch may end there: start 65535 passes
    // with length 1 but not with length 2.
    return start >= 0 && length >= 0 && start < kSixteenBits && length < kSixteenBits &&
           static_cast<long long>(start) + length <= kSixteenBits;
}

}  // namespace

CDrvCifBrenlo& CDrvCifBrenlo::Instance() {
    static CDrvCifBrenlo driver;
    return driver;
}

int CDrvCifBrenlo::OpenBoard(int board) {
    if (board < 0 || board >= kBoards)
        return cif::DRV_USR_DEV_NUMBER_INVALID;
    if (m_counts[board] > 0) {
        ++m_counts[board];
        return 0;
    }
    if (!AnyOpen())
        if (int16_t const result = cif::DevOpenDriver(0); result != cif::DRV_NO_ERROR)
            return result;
    auto const number = static_cast<uint16_t>(board);
    if (int16_t const result = cif::DevInitBoard(number, 0); result != cif::DRV_NO_ERROR)
        return result;
    int16_t const result = cif::DevSetHostState(number, 1, 0);
    // The user is counted only once the host state is accepted; until then Exchange refuses the
    // board and CloseBoard does nothing.
    if (result == cif::DRV_NO_ERROR)
        ++m_counts[board];
    return result;
}

int CDrvCifBrenlo::CloseBoard(int board) {
    if (board < 0 || board >= kBoards || m_counts[board] <= 0)
        return 0;
    if (--m_counts[board] > 0)
        return 0;
    auto const number = static_cast<uint16_t>(board);
    int const state = cif::DevSetHostState(number, 0, 0);
    // Both calls run whatever the first one returns. The codes are OR-ed: 0 means both succeeded,
    // while another value may mix two codes.
    return state | cif::DevExitBoard(number);
}

int CDrvCifBrenlo::Exchange(unsigned board, unsigned char const* output, int outputLength, int outputStart,
                            unsigned char* input, int inputLength, int inputStart) {
    if (board >= static_cast<unsigned>(kBoards) || m_counts[board] <= 0)
        return cif::DRV_USR_DEV_NUMBER_INVALID;
    if (!Fits(outputStart, outputLength) || !Fits(inputStart, inputLength))
        return cif::DRV_USR_SIZE_TOO_LONG;
    return cif::DevExchangeIO(static_cast<uint16_t>(board), static_cast<uint16_t>(outputStart),
                              static_cast<uint16_t>(outputLength), output, static_cast<uint16_t>(inputStart),
                              static_cast<uint16_t>(inputLength), input, 0);
}
