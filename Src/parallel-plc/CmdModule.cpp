/*
 * Turns changes of PLC bits and masked bytes into "Process." commands, and passes a main-tree call
 * on to data objects. In CCmdModule, ReadParams builds the records, ThreadCall compares each
 * reading with lastValue, and RunCommand finds the handler and writes the response bit. A control
 * object that finishes later comes back through OnCallCmd into the same RunCommand.
 * CCDCallReceiver works in two steps: OnCall stores number and text and answers at once, and its
 * ThreadCall later hands the changes to the target objects.
 */
#include "parallel-plc/CmdModule.h"

#include "Bellcove/ResourceList.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CCmdModule, CParIoModule)
IMPLEMENT_DYNCREATE(CCDCallReceiver, CParIoModule)

// ---- CCmdModule ----

CPoint CCmdModule::CommandPlace(CString const& identifier) {
    // A too long identifier yields the unknown place instead of dropping the line, so the command
    // keeps its record.
    if (identifier.GetLength() > kNameChars) {
        Report(L": Identifier %s longer than %d characters\n", identifier, kNameChars);
        return pluvar::UnknownPlace();
    }
    return LookupIdentifier(identifier);
}

void CCmdModule::ReadParams() {
    CResourceList lines(Image()->ConfigurationSea(), Name() + L"_Commands");
    for (bool more = lines.GotoHead(); more; more = lines.GotoNext()) {
        CResourceEntry* line = lines.GetCurrentLine();
        auto record = std::make_unique<CCallCmd>();
        record->name = line->GetString(0);
        record->responseName = line->GetString(4);
        if (record->name.GetLength() > kNameChars || record->responseName.GetLength() > kNameChars) {
            Report(L": Command name %s longer than %d characters, line ignored\n",
                   record->name.GetLength() > kNameChars ? record->name : record->responseName, kNameChars);
            continue;
        }
        CString const identifier = line->GetString(1);
        record->place = CommandPlace(identifier);
        record->levelOrMask = line->GetInt(2);
        record->resetFlag = line->GetInt(3);
        record->finishValue = line->GetInt(6);

        int const byte = pluvar::ByteOf(record->place);
        int bit = pluvar::BitOf(record->place);
        // A bit number of 0 or more is a single bit, -1 a whole byte, and -n an area of n bytes.
        // ReadCommand reads just one byte, so an area of -4 is cut down to -1.
        if (bit < -1) {
            Report(L": Identifier %s is an Area. Only first byte used for command %s\n", identifier, record->name);
            bit = -1;
            record->place.y = -1;
        }
        if (bit >= 0) {
            Image()->SetParDlgFunc(byte, bit, record->name);
        } else {
            // For a masked byte the command name goes to each bit in the mask: a mask of 5 labels
            // bits 0 and 2.
            for (int b = 0; b <= 7; ++b)
                if ((record->levelOrMask >> b) & 1)
                    Image()->SetParDlgFunc(byte, b, record->name);
        }

        record->responsePlace = CPoint(0, 0);
        CString const response = line->GetString(5);
        if (!response.IsEmpty()) {
            record->responsePlace = CommandPlace(response);
            Image()->SetParDlgFunc(pluvar::ByteOf(record->responsePlace), pluvar::BitOf(record->responsePlace),
                                   record->responseName);
        }
        m_commands.push_back(std::move(record));
    }
    AddOwn(L"CallCmd", &CCmdModule::OnCallCmd);
    AddOwn(L"CmdLock", &CCmdModule::OnCmdLock);
}

int CCmdModule::ReadCommand(CCallCmd const& record) {
    int const byte = pluvar::ByteOf(record.place);
    int const bit = pluvar::BitOf(record.place);
    if (bit >= 0)
        return Image()->GetBit(byte, bit);
    // The result is the masked number, not 0 or 1: byte 0xF0 with mask 0x30 gives 48. A step from
    // 0x10 to 0x30 under that mask is therefore a change to a non-zero value and fires the command
    // again.
    return static_cast<int>(static_cast<signed char>(Image()->ReadByte(byte))) & record.levelOrMask;
}

void CCmdModule::ThreadCall(void*) {
    if (m_commands.empty() || m_lock)
        return;
    for (std::unique_ptr<CCallCmd> const& record : m_commands) {
        int const value = ReadCommand(*record);
        bool const changed = value != record->lastValue;
        bool fire = false;
        bool reset = false;
        if (pluvar::BitOf(record->place) >= 0) {
            // For a single bit levelOrMask is the active level: 1 fires on the rise, 0 on the
            // fall. Since lastValue starts at 0, a bit already set in the first cycle fires with
            // level 1, while a clear bit does not fire with level 0.
            fire = changed && value == record->levelOrMask;
            reset = changed && value != record->levelOrMask && record->resetFlag != 0;
        } else {
            fire = changed && value != 0;
            reset = changed && value == 0 && record->resetFlag != 0;
        }
        // The first cycle sends a release for commands with a reset flag even without an edge,
        // which brings their response bits to the idle state. A command that fires in the same
        // cycle takes precedence.
        if (m_firstCycle && record->resetFlag != 0)
            reset = true;
        if (fire)
            RunCommand(record->name, 0, record.get());
        else if (reset)
            RunCommand(record->name, 1, record.get());
        record->lastValue = value;
    }
    m_firstCycle = false;
}

long CCmdModule::RunCommand(CString const& name, int phase, CCallCmd* record) {
    // "Process." and the name fill a field of kCommandChars; a longer name reaches nobody.
    int constexpr kCallNameChars = kCommandChars - 8;
    // The limit is 49 - 8 = 41 characters. Configured names end at 39, so only a name arriving
    // from outside the records can exceed it.
    if (name.GetLength() > kCallNameChars) {
        Report(L": Command name %s longer than %d characters refused\n", name, kCallNameChars);
        return 0;
    }
    CString const command = L"Process." + name;
    // The own command is tried first. A result of 0 moves the search to a module whose name is the
    // full "Process." text, which is how CReadObject can be reached.
    long result = DoOwnCommand(command, static_cast<unsigned long>(phase), record, nullptr);
    if (result == 0)
        if (CParIoModule* object = FindParIoModule(command))
            result = object->ExecuteCommand(phase, record);
    // A negative finishValue means that no response is written. A release writes the opposite
    // level, so a finishValue of 1 gives 0 and 0 gives 1. In the other phases a result of 2 or
    // more leaves the bit alone until phase 2 arrives.
    if (record != nullptr && record->finishValue >= 0) {
        int const byte = pluvar::ByteOf(record->responsePlace);
        int const bit = pluvar::BitOf(record->responsePlace);
        if (phase == 1)
            Image()->SetBit(byte, bit, record->finishValue == 0 ? 1 : 0);
        else if (result < 2)
            Image()->SetBit(byte, bit, record->finishValue);
    }
    return result;
}

long CCmdModule::OnCallCmd(unsigned long phase, void const* data, wchar_t const* text, void const*) {
    if (Image() == nullptr)
        return 0;
    return RunCommand(CString(text != nullptr ? text : L""), static_cast<int>(phase),
                      static_cast<CCallCmd*>(const_cast<void*>(data)));
}

long CCmdModule::OnCmdLock(unsigned long number, void const*, wchar_t const*, void const*) {
    // Clearing lastValue makes a bit that is still set count as a new edge after unlocking: with
    // level 1 and the bit at 1, the next ThreadCall sees 0 become 1 and fires.
    m_lock = number != 0;
    if (m_lock)
        for (std::unique_ptr<CCallCmd> const& record : m_commands)
            record->lastValue = 0;
    return 0;
}

// Reads the image afresh instead of showing lastValue, so the rows keep following the PLC while
// the lock stops ThreadCall.
void CCmdModule::Refresh(void*) {
    for (std::unique_ptr<CCallCmd> const& record : m_commands) {
        CString value;
        value.Format(L"%d", ReadCommand(*record));
        int const byte = pluvar::ByteOf(record->place);
        // A command on the internal byte (an unknown identifier too) has no row of the window.
        float const position = byte == 0 ? 0.0f : pluvar::RowPosition(record->place);
        if (Image()->SetDialogRow(position, record->name, value) != 0)
            Image()->ShowParDlg(byte);
        int const responseByte = pluvar::ByteOf(record->responsePlace);
        if (responseByte == 0)
            continue;
        value.Format(L"%d", Image()->GetBit(responseByte, pluvar::BitOf(record->responsePlace)));
        if (Image()->SetDialogRow(pluvar::RowPosition(record->responsePlace), record->responseName, value) != 0)
            Image()->ShowParDlg(responseByte);
    }
}

// ---- CCDCallReceiver ----

void CCDCallReceiver::ReadParams() {
    // Each partner is optional and checked before use; only the lack of all four is reported.
    m_numberObject = FindPartner(L"_NumObject", L"_NumOb");
    m_textObject = FindPartner(L"_StrObject", L"_StrOb");
    m_numberGetObject = FindPartner(L"_NumGetObject", L"_NumGetOb");
    m_textGetObject = FindPartner(L"_StrGetObject", L"_StrGetOb");
    if (m_numberObject == nullptr && m_textObject == nullptr && m_numberGetObject == nullptr &&
        m_textGetObject == nullptr)
        Report(L": No Objects defined\n");
    AddMain(Name(), &CCDCallReceiver::OnCall);
}

long CCDCallReceiver::OnCall(unsigned long number, void const*, wchar_t const* text, void const*) {
    int const n = static_cast<int>(std::min<unsigned long>(number, INT_MAX));
    // The flags stay set until ThreadCall runs. Of several calls in between, only the last number
    // and text are passed on.
    if (n != m_lastNumber)
        m_numberChanged = true;
    // The caller's buffer holds n characters: the text is read no further.
    CString const given =
        text != nullptr ? CString(text, static_cast<int>(::wcsnlen(text, static_cast<std::size_t>(std::max(n, 0)))))
                        : CString();
    if (given != m_lastText)
        m_textChanged = true;
    // The text must be copied before the answer is written below, because both use the caller's
    // buffer.
    m_lastText = given;
    m_lastNumber = n;
    if (text != nullptr && n > 0 && m_textGetObject != nullptr) {
        // The caller's buffer holds n characters: a text that fills them has no terminator.
        auto* buffer = const_cast<wchar_t*>(text);
        CString const answer = m_textGetObject->GetValueString();
        // With n = 5 the answer "ABCDEFG" is cut to "ABCDE" without a terminator, and "AB" is
        // followed by three zeros.
        int const length = std::min(answer.GetLength(), n);
        std::fill(buffer, buffer + n, L'\0');
        std::copy_n(answer.GetString(), length, buffer);
    }
    return m_numberGetObject != nullptr ? m_numberGetObject->GetValue() : 0;
}

void CCDCallReceiver::ThreadCall(void*) {
    if (m_textChanged && m_textObject != nullptr)
        m_textObject->SetValueString(m_lastText);
    if (m_numberChanged && m_numberObject != nullptr)
        m_numberObject->SetValue(m_lastNumber);
    // Both flags are cleared even if no target object exists, so a change without a receiver is
    // dropped.
    m_textChanged = false;
    m_numberChanged = false;
}
