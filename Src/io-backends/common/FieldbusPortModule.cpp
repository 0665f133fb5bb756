/*
 * Carries text lines between a PLC and the module's wires by polling a fieldbus card. RegularCall
 * exchanges the output and input stretches with the card, and ExamineCommand waits until a command
 * has stood still before DeliverInput sends it on. Replies come back through OnInputKabel, which
 * only fills m_output; the next RegularCall takes them to the card. A non-empty m_output is the
 * sign that the card is open and the buffers exist, so OpenCard and FreeBuffers switch the cycle's
 * work on and off through it.
 */
#include "io-backends/common/FieldbusPortModule.h"
#include "io-backends/common/IoBackendsWindows.h"

#include "module-framework/RawDataWires.h"

#include "Runcible/CentralMessageService.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CFieldbusPortModule, CModule)

namespace {

// The stability the command must reach before it is taken: the read that shows a change and
// two more.
constexpr int kStable = 1;
// Replies are cut to this many bytes before anything else.
constexpr std::size_t kReplyBytes = 255;

}  // namespace

CFieldbusPortModule::CFieldbusPortModule() : CModule(L"", kDefaultBitmapId) {}

CFieldbusPortModule::~CFieldbusPortModule() {
    // The dialog was opened on this module, so it is closed before anything is taken down.
    if (iobackends::IoBackendsWindows* windows = iobackends::GetIoBackendsWindows())
        windows->ClosePortDialog(*this);
    if (m_driver != nullptr && m_holdsCard)
        m_driver->CloseBoard(m_board);
    m_holdsCard = false;
    // The registered callback captures `this` and must not outlive it.
    if (m_callbackId != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_callbackId);
    m_callbackId = 0;
    FreeBuffers();
}

void CFieldbusPortModule::OnPopupDialog() {
    if (iobackends::IoBackendsWindows* windows = iobackends::IoBackendsWindowsOrReport(ClassLabel()))
        windows->OpenPortDialog(*this);
}

void CFieldbusPortModule::PostCreate() {
    CModule::PostCreate();
    LookupParams(lookup::read);
    m_driver = &CardDriver();
    m_inputText.assign(static_cast<std::size_t>(std::clamp(m_inputLength, 0, kMaxStretch)) + 1, 0);
    OpenCard();
    if (m_callbackId == 0)
        m_callbackId = CCentralMessageService::RegisterRegularCallback([this] { RegularCall(); }, 25, true);
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CFieldbusPortModule::OnInputKabel), L"Input",
                                           nullptr, false);
    m_outputWire = CModuleOutputWire::FindAndConnectOutWire(this, L"Output", false);
}

// One routine loads and stores, depending on `mode`. Entries 0, 1 and 2 of each parameter list are
// start, length and counter mode, in the order of the arrays.
void CFieldbusPortModule::LookupParams(int mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupInt(mode, Name() + L"-Monitor", m_monitor);
    application->LookupInt(mode, Name() + L"-CifBoardNr", m_board);
    int* const input[] = {&m_inputStart, &m_inputLength, &m_inputCounterMode};
    int* const output[] = {&m_outputStart, &m_outputLength, &m_outputCounterMode};
    for (unsigned int i = 0; i < 3; ++i) {
        application->LookupInt(mode, Name() + L"-InputPars", *input[i], i);
        application->LookupInt(mode, Name() + L"-OutputPars", *output[i], i);
    }
}

bool CFieldbusPortModule::SettingsUsable() const {
    // A counter-mode stretch needs room for its counter and length bytes.
    int const inputMinimum = m_inputCounterMode != 0 ? 2 : 0;
    int const outputMinimum = m_outputCounterMode != 0 ? 2 : 0;
    // The lengths are bounded before they are subtracted, so nothing overflows. Start plus length
    // may reach 65536: a length of 80 allows a start up to 65456.
    return m_inputStart >= 0 && m_outputStart >= 0 && m_inputLength >= inputMinimum &&
           m_outputLength >= outputMinimum && m_inputLength <= kMaxStretch && m_outputLength <= kMaxStretch &&
           m_inputStart <= kMaxStretch + 1 - m_inputLength && m_outputStart <= kMaxStretch + 1 - m_outputLength;
}

void CFieldbusPortModule::OpenCard() {
    if (!SettingsUsable()) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"%s: stretches refused (input %d %d %d, output %d %d %d): a length is negative, too long for "
                      L"the card or too short for counter mode\n",
                      UserIfName().GetString(), m_inputStart, m_inputLength, m_inputCounterMode, m_outputStart,
                      m_outputLength, m_outputCounterMode);
        return;
    }
    if (m_driver->OpenBoard(m_board) != 0) {
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleWarning,
                      L"%s: Could not establish connection with Board Nr %d\n", UserIfName().GetString(), m_board);
        return;
    }
    m_holdsCard = true;
    // The extra byte takes the terminator that ExamineCommand writes behind a command filling the
    // whole stretch. For m_output it keeps the vector non-empty at length 0, which HasBuffers
    // relies on.
    m_current.assign(static_cast<std::size_t>(m_inputLength) + 1, 0);
    m_previous.assign(static_cast<std::size_t>(m_inputLength) + 1, 0);
    m_output.assign(static_cast<std::size_t>(m_outputLength) + 1, 0);
    m_inputText.assign(static_cast<std::size_t>(m_inputLength) + 1, 0);
}

void CFieldbusPortModule::FreeBuffers() {
    m_current.clear();
    m_previous.clear();
    m_output.clear();
}

void CFieldbusPortModule::ApplySettings(int board, int inputStart, int inputLength, int inputCounterMode,
                                        int outputStart, int outputLength, int outputCounterMode) {
    // The old board has to be given back before m_board is overwritten, or the wrong board would
    // lose a user.
    if (m_driver != nullptr && m_holdsCard)
        m_driver->CloseBoard(m_board);
    m_holdsCard = false;
    FreeBuffers();
    m_inputText.clear();
    m_board = board;
    m_inputStart = inputStart;
    m_inputLength = inputLength;
    m_inputCounterMode = inputCounterMode;
    m_outputStart = outputStart;
    m_outputLength = outputLength;
    m_outputCounterMode = outputCounterMode;
    LookupParams(lookup::write);
    // Before PostCreate there is no driver; the values are then only stored.
    if (m_driver != nullptr)
        OpenCard();
}

void CFieldbusPortModule::RegularCall() {
    // DeliverInput sends on a wire in the middle of the cycle. Should that lead back here, a
    // nested run would swap the buffers ExamineCommand is still using.
    if (m_cycleRunning)
        return;
    m_cycleRunning = true;
    if (HasBuffers()) {
        int const result = m_driver->Exchange(static_cast<unsigned>(m_board), m_output.data(), m_outputLength,
                                              m_outputStart, m_current.data(), m_inputLength, m_inputStart);
        CString what;
        what.Format(L"result %x", static_cast<unsigned>(result));
        m_watch.Result(result == 0, UserIfName(), what);
        // The exchange above has carried the reply's text under the old counter, and the new
        // counter follows with the next one, so it changes after the text. From counter 4, one
        // cycle writes the text and the next writes 5. After 255 comes 0.
        if (m_replyPending) {
            m_output[0] = ++m_outputCounter;
            m_replyPending = false;
        }
        ExamineCommand();
        std::swap(m_current, m_previous);
    }
    m_cycleRunning = false;
}

// A change sets m_stability to -1 and the same read raises it to 0; the second read makes it 1,
// the third takes the command and sets it to 2. There it stays until a new command shows.
void CFieldbusPortModule::ExamineCommand() {
    std::size_t const stretch = static_cast<std::size_t>(m_inputLength);
    unsigned char* text = m_current.data();
    unsigned char const* previousText = m_previous.data();
    std::size_t length = 0;
    if (m_inputCounterMode != 0) {
        uint8_t const counter = m_current[0];
        // The length byte is signed: 0x80 and above mean the whole stretch.
        unsigned int const stated = static_cast<unsigned int>(static_cast<int>(static_cast<int8_t>(m_current[1])));
        // A byte of 0x80 becomes -128 and, as unsigned, a huge number that the limit cuts to the
        // stretch less its two leading bytes: 78 of 80.
        length = std::min<std::size_t>(stated, stretch - 2);
        text += 2;
        previousText += 2;
        // A new counter alone makes a new command, so the same text can be sent twice in a row.
        if (counter != m_lastInputCounter) {
            m_lastInputCounter = counter;
            m_stability = -1;
        } else if (m_stability < kStable && std::memcmp(text, previousText, length) != 0) {
            m_stability = -1;
        }
    } else {
        length = strnlen(reinterpret_cast<char const*>(text), stretch);
        std::size_t const previousLength = strnlen(reinterpret_cast<char const*>(previousText), stretch);
        // The lengths are compared too, because "ABC" cut to "AB" still matches in the first two
        // bytes.
        if (length != previousLength || std::memcmp(text, previousText, length) != 0)
            m_stability = -1;
    }
    if (m_stability < kStable) {
        ++m_stability;
        return;
    }
    if (m_stability != kStable)
        return;
    if (text[0] != 0) {
        text[length] = 0;
        std::wstring const wide = platform::Cp1252ToWide(std::string_view(reinterpret_cast<char const*>(text), length));
        std::size_t const n = std::min(wide.size(), m_inputText.size() - 1);
        std::copy_n(wide.begin(), n, m_inputText.begin());
        m_inputText[n] = 0;
        DeliverInput(m_inputText.c_str());
    } else {
        if (m_monitor != 0) {
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"[%s: I]'\n", Name().GetString());
            PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"[%s: O]'\n", Name().GetString());
        }
        // An empty command clears the reply stretch. In counter mode this zeroes the counter and
        // length bytes as well, while m_outputCounter keeps its value: after 4 the card shows 0
        // and the next reply 5.
        std::fill_n(m_output.begin(), m_outputLength, 0);
    }
    // Marks the command as taken; left at kStable, it would be delivered again in the next cycle.
    m_stability = kStable + 1;
}

void CFieldbusPortModule::DeliverInput(wchar_t const* text) {
    if (m_monitor != 0)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"[%s: I]\t'%s'\n", Name().GetString(), text);
    if (m_outputWire != nullptr)
        m_outputWire->SendData(text, static_cast<unsigned long>(std::wcslen(text)), text);
}

long CFieldbusPortModule::OnInputKabel(unsigned long, void const* data, wchar_t const*, void const*) {
    auto const* reply = static_cast<wchar_t const*>(data);
    if (reply == nullptr || reply[0] == 0)
        return 0;
    std::string bytes = platform::WideToCp1252(reply);
    if (bytes.size() > kReplyBytes)
        bytes.resize(kReplyBytes);
    // Counted after the cut, so a reply of 300 bytes is reported as 255.
    int const n = static_cast<int>(bytes.size());
    if (m_monitor != 0)
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, L"[%s: O]\t'%s'\n", Name().GetString(), reply);
    if (n > m_outputLength || m_outputLength > static_cast<int>(kReplyBytes)) {
        CString format;
        // The doubled percent signs survive this first formatting and become the placeholders of
        // the second.
        format.Format(L"%s::OnInputKabel(): length %%d of reply '%%s' exceedes parameterized/possible maximum length "
                      L"%%d. Truncated.\n",
                      ClassLabel());
        PrWin::Output(PrWin::CatCommunication, PrWin::StyleLine, format.GetString(), n, reply, m_outputLength);
    }
    // Without a card the reply is still monitored and its length checked above, then dropped.
    if (!HasBuffers())
        return 0;
    std::size_t const stretch = static_cast<std::size_t>(m_outputLength);
    if (m_outputCounterMode != 0) {
        // The length byte tells what the stretch really holds, not what the reply had.
        std::size_t const written = std::min(bytes.size(), stretch - 2);
        m_replyPending = true;
        m_output[1] = static_cast<unsigned char>(written);
        // Clearing first keeps the tail of a longer earlier reply from remaining behind a shorter
        // one.
        std::fill(m_output.begin() + 2, m_output.begin() + static_cast<std::ptrdiff_t>(stretch), 0);
        std::copy_n(bytes.begin(), written, m_output.begin() + 2);
    } else {
        std::size_t const written = std::min(bytes.size(), stretch);
        std::fill(m_output.begin(), m_output.begin() + static_cast<std::ptrdiff_t>(stretch), 0);
        std::copy_n(bytes.begin(), written, m_output.begin());
    }
    return 0;
}
