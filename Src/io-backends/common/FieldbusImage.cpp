/*
 * Keeps two byte images, inputs and outputs, and exchanges them with stretches of a fieldbus card
 * at each refresh. PostCreate reads the settings, checks the stretches, opens the board and only
 * then sizes the images; m_holdsCard records that success, and the later buffer calls go by it.
 * Results feed the exchange watch, and a loss of communication ends the running test once. The
 * destructor writes the outputs off before it gives the board back.
 */
#include "io-backends/common/FieldbusImage.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

namespace {

// Flow-control codes of the command centre, and the bits of its detailed status.
constexpr unsigned long kRemove = 2;
constexpr unsigned long kMeasureStop = 5;
constexpr unsigned long kStatus = 6;
constexpr unsigned long kSetExtError = 25;
constexpr long kInserted = 2;
constexpr long kMeasuring = 8;

}  // namespace

IMPLEMENT_DYNAMIC(CFieldbusImage, CBufferManager)

CFieldbusImage::~CFieldbusImage() {
    if (m_driver != nullptr && m_holdsCard) {
        // The card outlives the program: the PLC finds every output off (no life bit, no object,
        // no measurement, no result) instead of the last cycle's, which named a test under way.
        char const* const mask = GetMask(-1);
        // Off is the mask's byte where GetMask(-1) gives a mask, so a byte may be non-zero in its
        // off state.
        for (std::size_t i = 0; i < m_outputImage.size(); ++i)
            m_outputImage[i] = mask != nullptr ? mask[i] : 0;
        // Must run while m_holdsCard is still true and the board open, otherwise WriteOutputsNow
        // returns without writing.
        WriteOutputsNow();
        m_driver->CloseBoard(m_board);
    }
    m_holdsCard = false;
    m_inputImage.clear();
    m_outputImage.clear();
}

void CFieldbusImage::PostCreate() {
    CBufferManager::PostCreate();
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupInt(lookup::read, Name() + L"_CifStart", m_inputStart, 0);
    application->LookupInt(lookup::read, Name() + L"_CifStart", m_outputStart, 1);
    application->LookupInt(lookup::read, Name() + L"_CifBoard", m_board);
    application->LookupInt(lookup::read, Name() + L"_LinkLostError", m_linkLostError);
    m_driver = &CardDriver();
    // A return here or after a failed opening leaves m_holdsCard false, and GetBuffer then hands
    // out the base's buffers.
    if (!StretchesFit()) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"%s: the image (%d bytes from %d in, %d bytes from %d out) lies outside the card's areas\n",
                      UserIfName().GetString(), m_inputLength, m_inputStart, m_outputLength, m_outputStart);
        return;
    }
    if (m_driver->OpenBoard(m_board) != 0) {
        ReportNoConnection();
        return;
    }
    m_holdsCard = true;
    m_inputImage.assign(static_cast<std::size_t>(m_inputLength), 0);
    m_outputImage.assign(static_cast<std::size_t>(m_outputLength), 0);
}

// The sums are made in 64 bits so that huge settings cannot overflow: start 65530 with length 6
// ends at 65536 and fits, length 7 does not.
bool CFieldbusImage::StretchesFit() const {
    return m_inputStart >= 0 && m_outputStart >= 0 &&
           static_cast<long long>(m_inputStart) + m_inputLength <= kAreaLimit &&
           static_cast<long long>(m_outputStart) + m_outputLength <= kAreaLimit;
}

char* CFieldbusImage::GetBuffer(int side) {
    if (!m_holdsCard || side == 0)
        return CBufferManager::GetBuffer(side);
    std::vector<char>& image = side > 0 ? m_inputImage : m_outputImage;
    return image.empty() ? nullptr : image.data();
}

void CFieldbusImage::RefreshBuffers() {
    if (!m_holdsCard)
        return;
    int const result = m_driver->Exchange(
        static_cast<unsigned>(m_board), reinterpret_cast<unsigned char const*>(m_outputImage.data()), m_outputLength,
        m_outputStart, reinterpret_cast<unsigned char*>(m_inputImage.data()), m_inputLength, m_inputStart);
    bool const noCommunication = m_driver->NoCommunication(result);
    CString what;
    what.Format(L"result %x", static_cast<unsigned>(result));
    // Without communication the outputs were still written to the card, so the watch does not
    // count this as a failed exchange.
    m_watch.Result(result == 0 || noCommunication, UserIfName(), what);
    // Setting the flag first makes this happen once per loss, not in every cycle. Only a result of
    // 0 clears it; another error leaves it set.
    if (noCommunication && !m_noCommunication) {
        m_noCommunication = true;
        EndTestWithoutPlc();
    } else if (!noCommunication && m_noCommunication && result == 0) {
        m_noCommunication = false;
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"%s: the PLC on board %d communicates again\n",
                      UserIfName().GetString(), m_board);
    }
}

void CFieldbusImage::EndTestWithoutPlc() {
    long const status = ProcessMainCmd(mcAblaufsteuerKommando, kStatus, nullptr, L"Details");
    // A status of 10 has both bits, 2 for inserted and 8 for measuring; with 8 alone nothing is
    // ended.
    bool const inserted = (status & kInserted) != 0;
    PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning, L"%s: no communication with the PLC on board %d%s\n",
                  UserIfName().GetString(), m_board,
                  inserted ? L": the test under way ends by this fault and is archived as measured" : L"");
    if (!inserted)
        return;
    // The order is stop, error, remove: the error number is entered while the object is still
    // inserted.
    if ((status & kMeasuring) != 0)
        ProcessMainCmd(mcAblaufsteuerKommando, kMeasureStop, nullptr, L"Report");
    if (m_linkLostError > 0) {
        CString error;
        error.Format(L"%d", m_linkLostError);
        ProcessMainCmd(mcAblaufsteuerKommando, kSetExtError, nullptr, error);
    }
    ProcessMainCmd(mcAblaufsteuerKommando, kRemove, nullptr, nullptr);
}

void CFieldbusImage::WriteOutputsNow() {
    if (!m_holdsCard)
        return;
    int const result = m_driver->WriteOutputs(static_cast<unsigned>(m_board),
                                              reinterpret_cast<unsigned char const*>(m_outputImage.data()),
                                              m_outputLength, m_outputStart);
    CString what;
    what.Format(L"result %x", static_cast<unsigned>(result));
    m_watch.Result(result == 0, UserIfName(), what);
}
